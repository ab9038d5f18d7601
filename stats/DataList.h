// The data list: one value per line, as the user typed or pasted it.
// Validation rewrites the list (blank lines out, tab-separated rows split,
// non-numbers marked); every computation then reads the valid data lines.
// Texts are UTF-8; the marker's first byte is what recognises a marked line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stats {

// A valid data line: its trimmed text is not empty and does not start with
// the marker's first character.
bool IsValidDataLine(std::string_view line, std::string_view marker);

// The prefix that marks an invalid line.
inline constexpr std::string_view kInvalidMarker = "* ";

// The non-empty tab-separated fields of a text, as they stand (not trimmed).
// A text without a tab gives no fields.
std::vector<std::string> SplitTabbedLine(std::string_view text);

// Validates the list in place, in one pass: blank lines are deleted, lines
// holding tabs are replaced by their fields (each then validated in turn),
// lines that are not numbers get the marker in front of their trimmed text.
// Already marked lines and the lone texts ".", "-", "+" are left alone.
// Returns true when this run marked at least one line.
bool ValidateDataList(std::vector<std::string>& lines, std::string_view marker);

// True when the validation leaves the line exactly as it is: a marked line,
// a lone ".", "-" or "+", or a number (blanks around it allowed).
bool IsValidatedLine(std::string_view line, std::string_view marker);

// One valid data line, parsed once: its trimmed text and its value.
struct DataEntry {
    std::string text;
    double value = 0;
};

// The valid data lines of a list, in list order.
std::vector<DataEntry> ReadDataEntries(const std::vector<std::string>& lines, std::string_view marker);

// The lines of a text: a line break at the very end begins no further line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace stats
