#pragma once
// INI files with the Windows profile semantics the programs rely on: sections
// and keys case-insensitive, values read raw (no quoting, no escapes,
// surrounding blanks trimmed), the first of duplicate sections and keys wins
// on read, comment lines (";") and malformed lines (no "=", an empty key, lines
// before the first section) passed over.  A missing file reads as empty.
// Files are Windows-1250 with CR LF on disk and UTF-8 in memory.  A bare file
// name (no folder) means a file in the "Windows directory".  Every write
// rewrites the file atomically (temporary file and rename) and keeps every
// other line and comment as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ini {

class IniFile {
public:
    // A Windows or native path; mapped through platform::fs.
    explicit IniFile(std::string_view path);
    // A native path taken as it stands (no drive map, no Windows directory).
    static IniFile atNativePath(const std::filesystem::path& file);

    const std::filesystem::path& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // Decimal or "$"/"0x" hexadecimal; the default when absent or not a number.
    long readInteger(std::string_view section, std::string_view key, long defaultValue) const;
    // An integer other than 0 is true (written as "1" and "0"); the default
    // when absent or not a number.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    // Section names / keys of a section / "key=value" lines of a section, in file order.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>> values(std::string_view section) const;

    // Reading throws std::runtime_error naming the file when it exists but
    // cannot be read, or holds bytes without a mapping in Windows-1250.

    // Creates file and section as needed: a new key goes after the section's
    // last line that is not blank, a new section at the end of the file.  The
    // first of duplicate keys is replaced; eraseKey and eraseSection remove
    // every occurrence.  Throws std::runtime_error naming the file when it
    // cannot be written; the old file is then unchanged.  A line break in a
    // section, key or value, "=" in a key or "]" in a section name would
    // change the file's structure and raise std::invalid_argument.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, long value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void eraseKey(std::string_view section, std::string_view key);
    void eraseSection(std::string_view section);

private:
    IniFile() = default;
    std::filesystem::path path_;
};

}  // namespace platform::ini
