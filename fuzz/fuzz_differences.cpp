// The four difference and interval pages and the lines under the
// two-sample tests on arbitrary field texts and choices: no crash, no
// sanitizer report, no flag left raised for the caller; each output is
// empty or a plain number (a sign-less zero); interval bounds are ordered
// and the same texts give the same result.
#include "Check.h"

#include "differences/Differences.h"
#include "numeric/Numeric.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const differences::Page kPages[] = {
    differences::kDifferenceNeeded,   differences::kSubgroupPercentages,  differences::kSubgroupMeans,
    differences::kMarginOfDifference, differences::kIntervalOfPercentage,
};

// Mostly numbers, so that the formulas are reached.
std::string Field(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return in.ConsumeRandomLengthString(24);
    case 1: return std::to_string(in.ConsumeIntegralInRange(-5, 2000));
    case 2: return "";
    default: return numeric::Format("%.*f", in.ConsumeIntegralInRange(0, 6), in.ConsumeFloatingPoint<double>());
    }
}

bool PlainNumber(const std::string& t)
{
    const bool negativeZero = t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos;
    return numeric::IsNumericText(t) && !negativeZero;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    differences::Choices choices;
    const int powers[] = {50, 80, 90};
    choices.level = numeric::kConfidenceLevels[in.ConsumeIntegralInRange<std::size_t>(0, 3)];
    choices.tails = in.ConsumeBool() ? numeric::Tails::Two : numeric::Tails::One;
    choices.powerPercent = powers[in.ConsumeIntegralInRange(0, 2)];
    choices.samples = in.ConsumeIntegralInRange(0, 2);
    const std::size_t which = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPages));
    std::vector<std::string> fields;
    const std::size_t count = which < std::size(kPages) ? kPages[which].inputs : 4;
    for (std::size_t k = 0; k < count; ++k)
        fields.push_back(Field(in));

    std::feclearexcept(FE_ALL_EXCEPT);
    if (which == std::size(kPages)) {
        // The lines under the two independent-samples tests.
        const std::string p = differences::NeedLineForPercentages(fields[0], fields[1], fields[2]);
        const std::string m = differences::NeedLineForMeans(fields[0], fields[1], fields[2], fields[3]);
        FUZZ_CHECK(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == 0);
        FUZZ_CHECK(p.empty() || p.rfind("Significant", 0) == 0 || p.rfind("Not significant", 0) == 0);
        FUZZ_CHECK(m.empty() || m.rfind("Significant", 0) == 0);
        FUZZ_CHECK(p.find("nan") == std::string::npos && p.find("inf") == std::string::npos);
        FUZZ_CHECK(m.find("nan") == std::string::npos && m.find("inf") == std::string::npos);
        return 0;
    }
    const differences::Page& page = kPages[which];
    const differences::PageResult result = page.compute(fields, choices);
    FUZZ_CHECK(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == 0);
    FUZZ_CHECK(result.texts.size() == page.outputs);
    for (const std::string& t : result.texts) {
        if (!t.empty() && !PlainNumber(t))
            std::fprintf(stderr, "output [%s]\n", t.c_str());
        FUZZ_CHECK(t.empty() || PlainNumber(t));
    }
    if (page.compute == differences::ComputeIntervalOfPercentage) {
        // Wilson, Clopper-Pearson, Wald: lower at most upper, the first two within 0-100 %.
        for (std::size_t k : {2u, 4u, 6u})
            if (!result.texts[k].empty() && !result.texts[k + 1].empty())
                FUZZ_CHECK(numeric::PrefixToDouble(result.texts[k]) <= numeric::PrefixToDouble(result.texts[k + 1]));
        for (std::size_t k : {2u, 3u, 4u, 5u})
            if (!result.texts[k].empty()) {
                const double bound = numeric::PrefixToDouble(result.texts[k]);
                FUZZ_CHECK(bound >= 0 && bound <= 100);
            }
    }
    const differences::PageResult again = page.compute(fields, choices);
    FUZZ_CHECK(again.texts == result.texts && again.note == result.note);
    return 0;
}
