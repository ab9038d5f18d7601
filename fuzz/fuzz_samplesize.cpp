// The planner's two questions on arbitrary field texts: no crash and no
// sanitizer report; a fault comes back with an empty text and leaves no
// flag raised; a result is empty, a whole number of at least 1 (page 1) or
// a number with two decimals (page 2, "+NAN" after the square root's
// domain error, reported as such); the same texts give the same result.
#include "Check.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"
#include "samplesize/SampleSize.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cfenv>
#include <cstdint>
#include <string>

namespace {

std::string Field(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeRandomLengthString(32);
    case 1: return std::to_string(in.ConsumeIntegralInRange(-10, 2000000));
    default: return numeric::Format("%.*f", in.ConsumeIntegralInRange(0, 4), in.ConsumeFloatingPoint<double>());
    }
}

template <typename F>
std::string Run(F compute)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    const samplesize::Result r = compute();
    FUZZ_CHECK(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == 0);
    FUZZ_CHECK(!r.faults.Failed() || r.text.empty());
    FUZZ_CHECK(r.faults.Failed() || (r.text.find("NAN") != std::string::npos) == !r.faults.mathErrors.empty());
    return r.faults.Failed() ? "fault: " + r.faults.fault : r.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = (numeric::InitFloatingPoint(), true);
    (void)initialised;
    FuzzedDataProvider in(data, size);
    const bool needed = in.ConsumeBool();
    const std::string a = Field(in), population = Field(in), percentage = Field(in);
    const std::string z = in.ConsumeBool() ? Field(in) : "1.96";
    const auto compute = [&] {
        return needed ? samplesize::ComputeSampleSizeNeeded(a, population, percentage, z)
                      : samplesize::ComputeResultingConfidenceInterval(a, population, percentage, z);
    };
    const std::string result = Run(compute);
    if (!result.empty() && result.rfind("fault: ", 0) != 0) {
        if (needed) {
            FUZZ_CHECK(numeric::IsNumericText(result) && result.find('.') == std::string::npos && result[0] != '-'
                       && result != "0");
        } else {
            FUZZ_CHECK(result.find("NAN") != std::string::npos
                       || (numeric::IsNumericText(result) && result.size() >= 3 && result[result.size() - 3] == '.'));
        }
    }
    FUZZ_CHECK(Run(compute) == result);
    return 0;
}
