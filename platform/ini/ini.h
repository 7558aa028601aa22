#pragma once
// INI files with the Windows profile semantics the programs rely on: sections
// and keys case-insensitive, values read raw (no quoting, no escapes,
// surrounding blanks trimmed), the first of duplicate keys wins on read,
// malformed lines passed over.  Files are Windows-1250 with CR LF on disk and
// UTF-8 in memory.  A bare file name (no folder) means a file in the "Windows
// directory".  Every write rewrites the file atomically (temporary file and
// rename) and keeps every other line and comment as it was.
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

    const std::filesystem::path& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    long readInteger(std::string_view section, std::string_view key, long defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    // Section names / keys of a section / "key=value" lines of a section, in file order.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>> values(std::string_view section) const;

    // Creates file and section as needed.  Throws std::runtime_error naming
    // the file when it cannot be written; the old file is then unchanged.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, long value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void eraseKey(std::string_view section, std::string_view key);
    void eraseSection(std::string_view section);

private:
    std::filesystem::path path_;
};

}  // namespace platform::ini
