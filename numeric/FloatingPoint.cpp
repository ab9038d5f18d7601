/*
 * Keeps a per-thread chain of scopes, each holding its caller's exception flags, so that a check
 * inside a scope sees the flags of that computation. Faults are found by testing the flags and
 * leave as exceptions, while math errors are only noted in the innermost scope. Scopes must end in
 * the reverse order of their start, since each one puts its outer scope back.
 */
#include "numeric/FloatingPoint.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <utility>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace numeric {
namespace {
thread_local FloatingPointScope* innermost = nullptr;
}  // namespace

FloatingPointScope::FloatingPointScope() : outer_(innermost)
{
    std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    innermost = this;
}

FloatingPointScope::~FloatingPointScope()
{
    innermost = outer_;
    std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);
}

void InitFloatingPoint()
{
    std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
    fpu_control_t cw;
    _FPU_GETCW(cw);
    cw = static_cast<fpu_control_t>((cw & ~_FPU_EXTENDED & ~_FPU_DOUBLE & ~_FPU_SINGLE) | _FPU_EXTENDED);
    cw |= _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(cw);
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}

void CheckFloatingPoint()
{
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    if (raised == 0)
        return;
    // Cleared before the throw, so that the flags just reported are not found again by the next
    // check.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_OVERFLOW)
        throw FloatingPointError(kOverflowMessage);
    if (raised & FE_DIVBYZERO)
        throw FloatingPointError(kDivideByZeroMessage);
    throw FloatingPointError(kInvalidOperationMessage);
}

void ReportMathError(const char* function, const char* kind)
{
    if (innermost)
        innermost->mathErrors_.push_back(std::string(function) + ": " + kind + " error");
}

double CheckedSqrt(double x)
{
    // Negative zero is no domain error, its root being -0, and a NaN passes through unreported.
    if (!std::isnan(x) && std::signbit(x) && x != 0) {
        ReportMathError("sqrt", "DOMAIN");
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::sqrt(x);
}

}  // namespace numeric
