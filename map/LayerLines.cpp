/*
 * Edits the rows of a layer script as plain strings, with no state kept between calls. Most edits
 * of one row split it with Read, change the name or the value and build it again, which also drops
 * the blanks around the value. The edits of the whole grid change the vector in place, and Place
 * and the two moves answer the row to select next.
 */
#include "map/LayerLines.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "map/ModelScript.h"

namespace map::layerlines {

namespace {
// Only spaces and tabs are cut. Text made of nothing else gives an empty string.
std::string trimBlanks(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// Changes a to z only, independent of the locale; other bytes stay as they are.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string withoutPlus(const std::string& value) { return !value.empty() && value[0] == '+' ? value.substr(1) : value; }

// The extension of the file part with its dot; empty when it has none.
std::string extensionOf(std::string_view path) {
    // Taking the file part first keeps a dot in a folder name from counting. The last dot decides:
    // "a.tar.gz" gives ".gz".
    const std::string file = FilePart(path);
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot);
}
}  // namespace

Line Read(const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return {line, {}};
    // Later "=" signs belong to the value and the name is not trimmed: "A= b=c " gives "A" and
    // "b=c".
    return {line.substr(0, eq), trimBlanks(std::string_view(line).substr(eq + 1))};
}

// Always writes the "=", so a line read without one gains it: "ABC" becomes "ABC=".
std::string Join(const Line& line) { return line.name + "=" + line.value; }

std::string ForFile(const std::string& path) {
    const std::string extension = upper(extensionOf(path));
    std::string target = IsBlockFileExtension(extension) ? DirectoryPart(path) : path;
    // A path that is nothing but a separator is kept, as removing it would leave no path.
    if (!target.empty() && (target.back() == '\\' || target.back() == '/') && target.size() > 1) target.pop_back();
    return KindForExtension(extension) + "=" + target;
}

// Empty rows above the selected one are not used: in "A", "", "B", "" with row 2 selected the line
// goes to row 3. A selection past the end appends.
std::size_t Place(std::vector<std::string>& rows, std::size_t selected, const std::string& line) {
    for (std::size_t i = selected; i < rows.size(); ++i)
        if (rows[i].empty()) {
            rows[i] = line;
            return i;
        }
    rows.push_back(line);
    return rows.size() - 1;
}

void InsertRow(std::vector<std::string>& rows, std::size_t selected) {
    if (selected > rows.size()) selected = rows.size();
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(selected), std::string());
}

void DeleteRow(std::vector<std::string>& rows, std::size_t selected) {
    // The last remaining row is cleared and not erased, so deleting never leaves the grid without
    // rows.
    if (rows.size() <= 1) {
        if (!rows.empty()) rows[0].clear();
        return;
    }
    if (selected < rows.size()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(selected));
}

std::size_t MoveUp(std::vector<std::string>& rows, std::size_t selected) {
    if (selected == 0 || selected >= rows.size()) return selected;
    std::swap(rows[selected], rows[selected - 1]);
    return selected - 1;
}

std::size_t MoveDown(std::vector<std::string>& rows, std::size_t selected) {
    // Adding to the index, not subtracting from the size, keeps this right for an empty vector,
    // where size() - 1 would wrap around.
    if (selected + 1 >= rows.size()) return selected;
    std::swap(rows[selected], rows[selected + 1]);
    return selected + 1;
}

std::string ShortenPath(const std::string& line) {
    const Line l = Read(line);
    const bool plus = !l.value.empty() && l.value[0] == '+';
    return l.name + "=" + (plus ? "+" : "") + FilePart(withoutPlus(l.value));
}

std::string TogglePlus(const std::string& line) {
    Line l = Read(line);
    l.value = !l.value.empty() && l.value[0] == '+' ? l.value.substr(1) : "+" + l.value;
    return Join(l);
}

// The "+" is lost on the way: "LIN=+maps/roads.lin" becomes "LIN=*.lin". A value without an
// extension becomes "*".
std::string Wildcard(const std::string& line) {
    Line l = Read(line);
    l.value = "*" + extensionOf(withoutPlus(l.value));
    return Join(l);
}

// The given sign matters only for an empty name. A line with another name comes back untouched,
// blanks included.
std::string ToggleListSign(const std::string& line, char sign) {
    Line l = Read(line);
    if (l.name.empty())
        l.name = std::string(1, sign);
    else if (l.name[0] == '!')
        l.name[0] = '-';
    else if (l.name[0] == '-')
        l.name[0] = '!';
    else
        return line;
    return Join(l);
}

std::string Rename(const std::string& line, const std::string& name) {
    Line l = Read(line);
    l.name = name;
    return Join(l);
}

std::string ToggleUse(const std::string& line, const std::string& name) {
    const Line l = Read(line);
    return Join({name, upper(l.value) == "TRUE" ? "FALSE" : "TRUE"});
}

std::string Symbol(const std::string&) { return "@SYMBOL=0"; }

std::int32_t ColorOf(const std::string& line) {
    const std::string value = Read(line).value;
    std::int32_t color = 0;
    // The whole value has to be a number in range: "12x" stops before the end and gives 0.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), color);
    return ec == std::errc() && end == value.data() + value.size() ? color : 0;
}

std::string Color(std::int32_t color) { return "@COLOR=" + std::to_string(color); }

}  // namespace map::layerlines
