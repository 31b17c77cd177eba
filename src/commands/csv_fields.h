#pragma once
// Fields of the command-line tables' CSV rows, appended to a row being built.

#include <string>
#include <string_view>

// The number in its shortest form that reads back to the same double.
void append_csv_double(std::string& row, double value);

// The text as it is, or quoted with its quotes doubled when it holds a separator, a quote or a
// line end.
void append_csv_text(std::string& row, std::string_view text);
