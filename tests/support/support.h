#pragma once
// Helpers shared by the test suites.
#include <filesystem>
#include <string>

namespace fptest {

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whole file as bytes; empty when the file is missing.
std::string readFile(const std::filesystem::path& file);
// Writes the bytes as given, creating or replacing the file.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// The folder of the project's shared test fixtures (tests/fixtures).
std::filesystem::path fixturesDir();

}  // namespace fptest
