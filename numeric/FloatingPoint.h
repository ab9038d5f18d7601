// Floating-point faults and math-library errors, raised by the computing
// code and turned into error boxes by the window.
//
// Hardware traps are not used: a computation runs in a FloatingPointScope
// of its own and calls CheckFloatingPoint() after each step that may fault;
// a raised overflow, division-by-zero or invalid flag throws
// FloatingPointError, which the computation returns as its fault
// (RunChecked). The window shows it after the computation has finished, so
// nothing the window system does (painting, a modal box) is ever taken for
// a fault of the computation.
#pragma once

#include <cfenv>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace numeric {

class FloatingPointError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kOverflowMessage = "Floating point overflow";
inline constexpr const char* kDivideByZeroMessage = "Floating point division by zero";
inline constexpr const char* kInvalidOperationMessage = "Invalid floating point operation";

// Rounding to nearest, 64-bit significand for x87 intermediates, hardware
// traps left masked (the flags are checked instead). Called once at start.
void InitFloatingPoint();

// Throws FloatingPointError for a raised overflow, division-by-zero or
// invalid-operation flag (in that order of precedence) and clears the flags.
void CheckFloatingPoint();

// A computation's own floating-point status. On entry the caller's flags
// are saved and cleared, so that CheckFloatingPoint() inside sees exactly
// what this computation raised; on exit the caller's flags come back as
// they were, whatever the computation raised or however it ended. The
// math-library errors reported meanwhile are collected here (the innermost
// scope of the thread takes them), never shown from inside a computation.
class FloatingPointScope {
public:
    FloatingPointScope();
    ~FloatingPointScope();
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

    std::vector<std::string> TakeMathErrors() { return std::move(mathErrors_); }

private:
    friend void ReportMathError(const char* function, const char* kind);
    std::fexcept_t saved_{};
    FloatingPointScope* outer_ = nullptr;
    std::vector<std::string> mathErrors_;
};

// What a computation reports besides its results, for the window to show
// once it has computed: math-library errors ("sqrt: DOMAIN error"), each in
// its own box, and the floating-point fault that ended it, if any.
struct ComputationFaults {
    std::vector<std::string> mathErrors;
    std::string fault;  // kOverflowMessage ... ; empty when none

    bool Failed() const { return !fault.empty(); }
};

// Runs a computation in a scope of its own; a FloatingPointError it throws
// becomes the returned fault.
template <typename Computation>
ComputationFaults RunChecked(Computation&& computation)
{
    ComputationFaults faults;
    FloatingPointScope scope;
    try {
        computation();
    } catch (const FloatingPointError& e) {
        faults.fault = e.what();
    }
    faults.mathErrors = scope.TakeMathErrors();
    return faults;
}

// A page's output texts and the faults its computation reported. A fault
// leaves every text empty; the page shows no box for it.
template <typename Texts>
struct CheckedTexts {
    Texts texts;
    ComputationFaults faults;
};

// Runs compute(texts) as RunChecked does, emptying the texts on a fault.
template <typename Texts, typename Compute>
CheckedTexts<Texts> RunCheckedTexts(Compute&& compute)
{
    CheckedTexts<Texts> result;
    result.faults = RunChecked([&] { compute(result.texts); });
    if (result.faults.Failed())
        result.texts = {};
    return result;
}

// Math-library errors ("sqrt: DOMAIN error"): recorded in the innermost
// FloatingPointScope; the computation goes on with the special value.
// Outside any scope they are ignored.
void ReportMathError(const char* function, const char* kind);

// An intermediate carried in 80-bit extended precision, rounded to the
// double it is stored as. The volatile store pins the rounding (and the
// overflow flag it may raise) before the next CheckFloatingPoint().
inline double Stored(long double x)
{
    volatile double stored = static_cast<double>(x);
    return stored;
}

// Stored, then checked: a fault at a stored quantity ends the computation.
inline double StoredChecked(long double x)
{
    const double stored = Stored(x);
    CheckFloatingPoint();
    return stored;
}

// A library routine (Boost.Math) raises flags of its own on its way to a
// correct result (an underflow in a series, an overflow it recovers from);
// they are not the computation's faults, so the caller's flags are put back
// after it. An error it throws gives no value.
template <typename Call>
std::optional<double> CallKeepingFlags(Call call)
{
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    std::optional<double> value;
    try {
        value = call();
    } catch (const std::exception&) {
    }
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    return value;
}

// Square root that reports a negative argument as "sqrt: DOMAIN error" and
// then yields a quiet NaN without raising the invalid-operation flag.
double CheckedSqrt(double x);

}  // namespace numeric
