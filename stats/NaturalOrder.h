// The natural order's comparison, written over any text that gives one
// signed character per index (a zero character ends it), so that a test
// or a fuzz target can count how many characters a comparison reads.
// `CompareNaturalOrder` (Frequency.h) is this over plain C strings.
#pragma once

#include <cstddef>

namespace stats::natural {

inline bool IsDigit(signed char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsBlank(signed char c)
{
    return (c >= 9 && c <= 13) || c == 32;
}

// A C string read as signed characters.
struct CText {
    const char* s;
    signed char operator[](std::size_t i) const { return static_cast<signed char>(s[i]); }
};

// The digit runs starting at a[ai] and b[bi], as integers (the longer run
// is the larger; equal lengths by their first differing digit) or as
// fractions (digit by digit; a run that ends first is the smaller).
// Either rule answers 0 only for two runs of the same digits, and then
// sets `length` to their length.
template <class Text>
int CompareDigitRuns(const Text& a, std::size_t ai, const Text& b, std::size_t bi, bool asFractions,
                     std::size_t& length)
{
    int bias = 0;
    for (std::size_t k = 0;; ++k) {
        const signed char x = a[ai + k], y = b[bi + k];
        const bool dx = IsDigit(x), dy = IsDigit(y);
        if (!dx && !dy) {
            length = k;
            return bias;
        }
        if (!dx)
            return -1;
        if (!dy)
            return +1;
        if (x != y) {
            if (asFractions)
                return x < y ? -1 : +1;
            if (bias == 0)
                bias = x < y ? -1 : +1;
        }
    }
}

// Blanks are skipped, digit runs compare by their rule (as fractions when
// either starts with "0"), other characters one by one. Two runs of the
// same digits are stepped over whole: comparing the rest of the run again
// after each digit gives the same answer at a cost of the square of the
// run's length, which froze the window on a pasted line of digits.
template <class Text>
int Compare(const Text& a, const Text& b)
{
    std::size_t ai = 0, bi = 0;
    for (;;) {
        signed char ca = a[ai], cb = b[bi];
        while (IsBlank(ca))
            ca = a[++ai];
        while (IsBlank(cb))
            cb = b[++bi];
        if (IsDigit(ca) && IsDigit(cb)) {
            std::size_t length = 0;
            const int r = CompareDigitRuns(a, ai, b, bi, ca == '0' || cb == '0', length);
            if (r != 0)
                return r;
            ai += length;
            bi += length;
            continue;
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

}  // namespace stats::natural
