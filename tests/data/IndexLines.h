// What the line index is checked with, by its core test and its fuzz
// target alike: lines a list often holds, and a statistics computation's
// texts captured with its fault.
#pragma once

#include "stats/Statistics.h"

#include <string>
#include <vector>

namespace index_checks {

// Signs alone, zeros and leading zeros, values equal but written
// differently, marked lines, blanks around a value, values at and beyond
// the double range.
inline const std::vector<std::string>& OddLines()
{
    static const std::vector<std::string> lines{"-",
                                                ".",
                                                "+",
                                                "0",
                                                "-0",
                                                "0.0",
                                                "-0.0",
                                                "007",
                                                "07",
                                                "7",
                                                "+4",
                                                "-4",
                                                "1.50",
                                                "1.5",
                                                "1.05",
                                                "1.125",
                                                "* abc",
                                                "*5",
                                                "* 1,5",
                                                " 3 ",
                                                "10",
                                                "2",
                                                "9",
                                                "1" + std::string(400, '0'),
                                                "-1" + std::string(400, '0'),
                                                "17" + std::string(307, '0')};
    return lines;
}

struct Outcome {
    stats::StatisticsTexts texts;
    std::string error;
};

template <typename F>
Outcome Capture(F compute)
{
    Outcome o;
    o.error = compute(o.texts).fault;
    return o;
}

}  // namespace index_checks
