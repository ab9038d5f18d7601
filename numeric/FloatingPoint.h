// Floating-point faults and math-library errors, raised by the computing
// code and turned into error boxes by the window.
//
// Hardware traps are not used: a computation clears the status flags when
// it starts (FloatingPointScope) and calls CheckFloatingPoint() after each
// step that may fault; a raised overflow, division-by-zero or invalid flag
// throws FloatingPointError and so ends the handler, as a trap would.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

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

void ClearFloatingPointFlags();

// Throws FloatingPointError for a raised overflow, division-by-zero or
// invalid-operation flag (in that order of precedence) and clears the flags.
void CheckFloatingPoint();

// Clears the flags on entry so that faults of earlier work are not blamed
// on this computation.
struct FloatingPointScope {
    FloatingPointScope() { ClearFloatingPointFlags(); }
};

// Math-library errors ("sqrt: DOMAIN error"): the handler shows them (a
// modal box in the program), then the computation goes on with the special
// value. Without a handler they are ignored.
using MathErrorHandler = std::function<void(const std::string& message)>;
void SetMathErrorHandler(MathErrorHandler handler);
void ReportMathError(const char* function, const char* kind);

// Square root that reports a negative argument as "sqrt: DOMAIN error" and
// then yields a quiet NaN without raising the invalid-operation flag.
double CheckedSqrt(double x);

}  // namespace numeric
