/*
 * Gives tests scratch folders, byte-exact file reading and writing, and the fixtures path. A
 * TempDir claims its folder on construction and tries to delete it on destruction, so files
 * written under it should not be needed after the object ends.
 */
#include "tests/support/support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fptest {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("fptest-" + std::to_string(rd()));
        // False means the folder already exists, so another number is drawn; other failures throw
        // filesystem_error at once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The error_code overloads report failures without throwing, since an exception leaving a
    // destructor ends the program.
    std::error_code ec;
    // Folders made read-only by a test must be writable again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Runs before the increment, which is what descends into a subfolder and needs read access
        // to it.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // After a failed open the first iterator already equals the end, giving an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path fixturesDir() {
#ifdef FP_FIXTURES_DIR
    return FP_FIXTURES_DIR;
#else
    // Relative, so it resolves against the working directory of the test run.
    return "tests/fixtures";
#endif
}

}  // namespace fptest
