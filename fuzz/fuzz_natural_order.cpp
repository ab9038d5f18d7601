// The natural order on three texts from the input:
//  - a strict weak ordering: antisymmetric, transitive, ties transitive;
//  - two texts tie exactly when they read the same apart from blanks
//    (blanks between digits still part two runs), so distinct numeric
//    texts never tie;
//  - the same answers as the plain step-by-step rule (each digit of a tied
//    run compared again), for texts short enough for it;
//  - the characters read stay within a fixed multiple of the lengths, also
//    for long equal runs of digits built from the input;
//  - the frequency entries come out sorted by it.
#include "Check.h"

#include "numeric/Numeric.h"
#include "stats/Frequency.h"
#include "stats/NaturalOrder.h"

#include "../tests/data/CountingText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The rule as first written: after a tied digit run it steps one character
// and compares the rest of the run again (quadratic, the same answers).
int StepByStep(const char* a, const char* b)
{
    using namespace stats::natural;
    const CText x{a}, y{b};
    std::size_t ai = 0, bi = 0;
    for (;;) {
        signed char ca = x[ai], cb = y[bi];
        while (IsBlank(ca))
            ca = x[++ai];
        while (IsBlank(cb))
            cb = y[++bi];
        if (IsDigit(ca) && IsDigit(cb)) {
            std::size_t length = 0;
            const int r = CompareDigitRuns(x, ai, y, bi, ca == '0' || cb == '0', length);
            if (r != 0)
                return r;
        }
        if (ca == 0 && cb == 0)
            return 0;
        if (ca < cb)
            return -1;
        if (ca > cb)
            return +1;
        ++ai;
        ++bi;
    }
}

int Counted(const std::string& a, const std::string& b)
{
    std::size_t reads = 0;
    const int r = stats::natural::Compare(CountingText{&a, &reads}, CountingText{&b, &reads});
    // Up to its first zero character, as the C string it is compared as.
    const std::size_t la = a.find('\0') == std::string::npos ? a.size() : a.find('\0');
    const std::size_t lb = b.find('\0') == std::string::npos ? b.size() : b.find('\0');
    FUZZ_CHECK(reads <= 2 * (la + lb + 2));
    return r;
}

// The text as the order reads it: blanks dropped, except that blanks
// between two digits still end the first digit run ("22 1" is the runs 22
// and 1, not 221), so they stand as one separator.
std::string AsRead(const std::string& s)
{
    using stats::natural::IsBlank;
    using stats::natural::IsDigit;
    std::string out;
    bool blanksAfterDigit = false;
    for (char ch : s) {
        const auto c = static_cast<signed char>(ch);
        if (c == 0)
            break;
        if (IsBlank(c)) {
            blanksAfterDigit = blanksAfterDigit || (!out.empty() && IsDigit(out.back()));
            continue;
        }
        if (blanksAfterDigit && IsDigit(c))
            out += ' ';
        blanksAfterDigit = false;
        out += ch;
    }
    return out;
}

int Cmp(const std::string& a, const std::string& b)
{
    const int r = stats::CompareNaturalOrder(a.c_str(), b.c_str());
    FUZZ_CHECK(r == -1 || r == 0 || r == 1);
    FUZZ_CHECK(Counted(a, b) == r);
    if (a.size() + b.size() <= 512)
        FUZZ_CHECK(StepByStep(a.c_str(), b.c_str()) == r);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string t[3];
    for (std::string& s : t)
        s = in.ConsumeRandomLengthString(64);

    int c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = Cmp(t[i], t[j]);
    for (int i = 0; i < 3; ++i) {
        FUZZ_CHECK(c[i][i] == 0);
        for (int j = 0; j < 3; ++j) {
            FUZZ_CHECK(c[i][j] == -c[j][i]);
            for (int k = 0; k < 3; ++k) {
                if (c[i][j] < 0 && c[j][k] < 0)
                    FUZZ_CHECK(c[i][k] < 0);
                if (c[i][j] == 0 && c[j][k] == 0)
                    FUZZ_CHECK(c[i][k] == 0);
                if (c[i][j] == 0 && c[j][k] < 0)
                    FUZZ_CHECK(c[i][k] < 0);
            }
            FUZZ_CHECK((c[i][j] == 0) == (AsRead(t[i]) == AsRead(t[j])));
            if (t[i] != t[j] && numeric::IsNumericText(t[i]) && numeric::IsNumericText(t[j]))
                FUZZ_CHECK(c[i][j] != 0);
        }
    }

    // Long equal runs: the same digits between the texts' own pieces.
    const std::size_t run = in.ConsumeIntegralInRange<std::size_t>(1, 100000);
    const char digit = static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9));
    const std::string middle(run, digit);
    const std::string a = t[0] + middle + t[1], b = t[0] + middle + t[2];
    const int r = Counted(a, b);
    FUZZ_CHECK(r == stats::CompareNaturalOrder(a.c_str(), b.c_str()));
    FUZZ_CHECK(r == -Counted(b, a));

    // The frequency entries' sort.
    std::vector<stats::FrequencyEntry> entries;
    for (const std::string& s : t)
        entries.push_back({s, 1, 0});
    entries.push_back({a, 1, 0});
    stats::SortFrequencyEntries(entries, 0, entries.size() - 1);
    for (std::size_t k = 1; k < entries.size(); ++k)
        FUZZ_CHECK(stats::CompareNaturalOrder(entries[k - 1].text.c_str(), entries[k].text.c_str()) <= 0);
    return 0;
}
