// The data list's validation on any pasted text:
//  - no visible character is lost (characters above the blank, apart from
//    the marks, come out in the same order), and it reports a new mark
//    exactly when marks were added;
//  - each line is validated on its own (the window validates only the
//    lines that changed), and validating again changes nothing;
//  - every line left is either marked or a number (or a lone sign or
//    point), and the count of valid lines is the number of entries read.
#include "Check.h"

#include "numeric/Numeric.h"
#include "stats/DataList.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string_view kMarker = "* ";

std::string Visible(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines)
        for (char c : line)
            if (static_cast<unsigned char>(c) > 32 && c != '*')
                s += c;
    return s;
}

std::size_t Marks(const std::vector<std::string>& lines)
{
    std::size_t n = 0;
    for (const std::string& line : lines)
        n += static_cast<std::size_t>(std::count(line.begin(), line.end(), '*'));
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = stats::SplitLines(text);
    std::vector<std::string> out = lines;
    const bool marked = stats::ValidateDataList(out, kMarker);

    FUZZ_CHECK(Visible(out) == Visible(lines));
    FUZZ_CHECK(Marks(out) >= Marks(lines) && Marks(out) - Marks(lines) <= out.size());
    FUZZ_CHECK(marked == (Marks(out) > Marks(lines)));

    std::vector<std::string> oneByOne;
    for (const std::string& line : lines) {
        std::vector<std::string> single{line};
        stats::ValidateDataList(single, kMarker);
        oneByOne.insert(oneByOne.end(), single.begin(), single.end());
    }
    FUZZ_CHECK(oneByOne == out);

    std::vector<std::string> again = out;
    FUZZ_CHECK(!stats::ValidateDataList(again, kMarker));
    FUZZ_CHECK(again == out);

    std::size_t valid = 0;
    for (const std::string& line : out) {
        FUZZ_CHECK(stats::IsValidatedLine(line, kMarker));
        const std::string_view t = numeric::Trim(line);
        FUZZ_CHECK(!t.empty());
        const bool isMarked = t.front() == kMarker.front();
        const bool isNumber = numeric::IsNumericText(t) || t == "." || t == "-" || t == "+";
        FUZZ_CHECK(isMarked != isNumber);
        FUZZ_CHECK(stats::IsValidDataLine(line, kMarker) == !isMarked);
        valid += isMarked ? 0 : 1;
    }
    FUZZ_CHECK(stats::ReadDataEntries(out, kMarker).size() == valid);
    return 0;
}
