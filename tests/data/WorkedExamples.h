// The answers of the scale page's worked examples H1 and H6, shared by the
// core and the window tests: each value and how many gave it.
#pragma once

#include <utility>

namespace worked_examples {

using Run = std::pair<const char*, int>;

inline constexpr Run kH1[] = {{"1", 10}, {"2", 20}, {"3", 30}, {"4", 25}, {"5", 15}};
inline constexpr Run kH6[] = {{"0", 2},  {"1", 1},  {"2", 1},  {"3", 2},  {"4", 3},  {"5", 6},
                              {"6", 10}, {"7", 30}, {"8", 45}, {"9", 60}, {"10", 40}};

}  // namespace worked_examples
