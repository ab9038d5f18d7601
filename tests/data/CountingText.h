// A text for the natural order's comparison that counts the characters it
// reads, so that a test or a fuzz target can bound them.
#pragma once

#include <cstddef>
#include <string>

struct CountingText {
    const std::string* s;
    std::size_t* reads;
    signed char operator[](std::size_t i) const
    {
        ++*reads;
        return static_cast<signed char>((*s)[i]);
    }
};
