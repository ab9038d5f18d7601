// The planner's two questions on arbitrary field texts: no crash and no
// sanitizer report; a fault ends the computation as the floating-point
// error the window reports; a result is empty, a whole number (page 1) or
// a number with two decimals (page 2, "+NAN" after the square root's
// domain error); the same texts give the same result.
#include "Check.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"
#include "samplesize/SampleSize.h"

#include <fuzzer/FuzzedDataProvider.h>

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
    numeric::FloatingPointScope scope;
    try {
        return compute();
    } catch (const numeric::FloatingPointError& e) {
        return std::string("fault: ") + e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = (numeric::InitFloatingPoint(), true);
    (void)initialised;
    FuzzedDataProvider in(data, size);
    const bool needed = in.ConsumeBool();
    const std::string a = Field(in), population = Field(in), percentage = Field(in);
    // The z-score field holds at most twelve characters.
    const std::string z = in.ConsumeBool() ? Field(in).substr(0, 12) : "1.96";
    const auto compute = [&] {
        return needed ? samplesize::ComputeSampleSizeNeeded(a, population, percentage, z)
                      : samplesize::ComputeResultingConfidenceInterval(a, population, percentage, z);
    };
    const std::string result = Run(compute);
    if (!result.empty() && result.rfind("fault: ", 0) != 0) {
        if (needed) {
            FUZZ_CHECK(numeric::IsNumericText(result) && result.find('.') == std::string::npos);
        } else {
            FUZZ_CHECK(result.find("NAN") != std::string::npos ||
                       (numeric::IsNumericText(result) && result.size() >= 3 && result[result.size() - 3] == '.'));
        }
    }
    FUZZ_CHECK(Run(compute) == result);
    return 0;
}
