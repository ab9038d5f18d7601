// A text file dropped on the data list gives its values as a paste of them
// would: one value a line. A table gives its first column.
//
// Which files are tables is decided from the file's name and first line:
// - a first line holding a tab (outside quotes) makes a tab-separated table,
//   whatever the name;
// - a file named *.csv is a table separated by semicolons when its first
//   line holds one (spreadsheets in comma-decimal locales write these), by
//   commas otherwise;
// - any other file gives its lines as they stand, so a list with decimal
//   commas stays visible as such (the validation marks it) instead of
//   silently losing its decimals.
// Fields follow the common CSV quoting: a field that opens with a double
// quote (blanks before it allowed) runs to the matching quote, may hold
// separators and line breaks (read as blanks) and writes a quote as two.
// When the file ends inside a quoted field, quotes are honoured only within
// a line, so one stray quote cannot swallow the rest of the file.
// A table's first row is taken for a header and left out when its first
// field is not a number while the next row's first field (the next one not
// blank) is: a spreadsheet's export then goes in without a line the
// validation would mark. A plain list keeps every line, as a paste would.
#pragma once

#include <string>
#include <string_view>

namespace stats {

enum class DroppedFileLayout { Lines, TabSeparated, CommaSeparated, SemicolonSeparated };

// The layout of a file's text (UTF-8; a byte-order mark is allowed).
DroppedFileLayout LayoutOfDroppedFile(std::string_view fileName, std::string_view text);

// The text to insert: the values, one a line, joined by "\n" with no line
// break at the end; an empty file gives an empty text. Line breaks of any
// convention (CR LF, LF, CR) are read; a UTF-8 byte-order mark is dropped.
std::string ValuesOfDroppedFile(std::string_view fileName, std::string_view text);

}  // namespace stats
