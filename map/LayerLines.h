#pragma once
// The edits of the layer import dialog on the lines of a model script
// ("name=value" rows of its grid).  A line is read as name and value split
// at the first "="; the value is trimmed of blanks.  Every edit is a pure
// function: the dialog applies them to its grid.
#include <cstdint>
#include <string>
#include <vector>

namespace map::layerlines {

struct Line {
    std::string name;
    std::string value;
};
// A line without "=" is all name.
Line Read(const std::string& line);
std::string Join(const Line& line);

// The layer line for a picked file: the kind of its upper-cased extension,
// "=", and for block files the block directory (the file's directory),
// otherwise the file itself; one trailing separator is removed.
std::string ForFile(const std::string& path);

// --- edits of the rows; `selected` is the grid's selected row
// The line goes into the selected row when it is empty, else into the first
// empty row below it, else into a new row at the end; answers the row used.
std::size_t Place(std::vector<std::string>& rows, std::size_t selected, const std::string& line);
// A row is added at the end, the rows from the selected one down move down
// one, and the selected row becomes empty.
void InsertRow(std::vector<std::string>& rows, std::size_t selected);
// The rows below move up one and the last is removed; a single row is emptied.
void DeleteRow(std::vector<std::string>& rows, std::size_t selected);
// Swaps with the row above (below); answers the new selected row (unchanged
// at the first (last) row).
std::size_t MoveUp(std::vector<std::string>& rows, std::size_t selected);
std::size_t MoveDown(std::vector<std::string>& rows, std::size_t selected);

// --- edits of one line
// name=("+" when the value begins with one) + the file part of the value.
std::string ShortenPath(const std::string& line);
// Removes a leading "+" of the value or adds one.
std::string TogglePlus(const std::string& line);
// The value (without a leading "+") becomes "*" and its extension.
std::string Wildcard(const std::string& line);
// "!" or "-": a name beginning with "!" gets "-" instead and one with "-"
// gets "!"; an empty name becomes the sign; other lines stay.
std::string ToggleListSign(const std::string& line, char sign);
// The name becomes the given one; the value stays ("@", "!DRUH", "@CONDITION").
std::string Rename(const std::string& line, const std::string& name);
// The name becomes the given one ("@USECOLOR", "@USESYMBOL") and the value
// "FALSE" when it was "TRUE" (any case), otherwise "TRUE".
std::string ToggleUse(const std::string& line, const std::string& name);
// "@SYMBOL=0".
std::string Symbol(const std::string& line);
// The colour the colour dialog starts with: the value as an integer, 0 when
// it is none.
std::int32_t ColorOf(const std::string& line);
// "@COLOR=" and the chosen colour (0 when the dialog was cancelled).
std::string Color(std::int32_t color);

}  // namespace map::layerlines
