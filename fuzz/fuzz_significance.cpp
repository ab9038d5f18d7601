// The seven z-tests on arbitrary field texts: no crash and no sanitizer
// report; an outcome is a message with nothing shown, nothing, or the
// page's full set of texts, each a plain number with three decimals (F4
// also its further outputs); the same texts give the same outcome.
#include "Check.h"

#include "numeric/Numeric.h"
#include "significance/Significance.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Page {
    significance::TestOutcome (*compute)(std::span<const std::string>);
    std::size_t inputs;
};

const Page kPages[] = {
    {significance::ComputeTwoCategoriesTest, 3},           {significance::ComputeTwoIndependentPercentagesTest, 4},
    {significance::ComputeProportionVsTheoreticalTest, 3}, {significance::ComputeTwoMatchedPercentagesTest, 4},
    {significance::ComputeTwoIndependentAveragesTest, 6},  {significance::ComputeAverageVsTheoreticalTest, 4},
    {significance::ComputeTwoMatchedAveragesTest, 6},
};

// Mostly numbers, so that the formulas are reached.
std::string Field(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeRandomLengthString(40);
    case 1: return std::to_string(in.ConsumeIntegralInRange(-5, 1000));
    default: return numeric::Format("%.*f", in.ConsumeIntegralInRange(0, 6), in.ConsumeFloatingPoint<double>());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const Page& page = kPages[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPages) - 1)];
    std::vector<std::string> fields;
    for (std::size_t k = 0; k < page.inputs; ++k)
        fields.push_back(Field(in));
    const significance::TestOutcome outcome = page.compute(fields);
    if (!outcome.message.empty())
        FUZZ_CHECK(outcome.texts.empty());
    if (!outcome.texts.empty()) {
        const std::size_t expected = page.compute == significance::ComputeTwoMatchedPercentagesTest ? 5u : 0u;
        FUZZ_CHECK(outcome.texts.size() >= 5 && (expected == 0 ? outcome.texts.size() == 5 : true));
        for (std::size_t k = outcome.texts.size() - 5; k < outcome.texts.size(); ++k) {
            const std::string& t = outcome.texts[k];
            FUZZ_CHECK(numeric::IsNumericText(t));
            FUZZ_CHECK(t.size() >= 4 && t[t.size() - 4] == '.');
        }
        // The four levels are fractions.
        for (std::size_t k = outcome.texts.size() - 4; k < outcome.texts.size(); ++k) {
            const double level = numeric::PrefixToDouble(outcome.texts[k]);
            FUZZ_CHECK(level >= 0 && level <= 1);
        }
    }
    const significance::TestOutcome again = page.compute(fields);
    FUZZ_CHECK(again.message == outcome.message && again.texts == outcome.texts);
    return 0;
}
