// Replays every file of a target's corpus (tests/fuzz/corpus/<target>/: the
// seeds and every input that once failed) and the target's fresh seeds
// through the target, so a mended fault stays mended.  Each target runs in
// a process of its own (ctest runs each test apart); the script target
// confines that process to its scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/fuzz/fuzz.h"

FP_FUZZ_LSAN_SUPPRESSIONS

namespace {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files of a folder in name order, as bytes.
std::vector<std::pair<std::string, std::string>> inputs(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) out.emplace_back(entry.path().filename().string(), bytesOf(entry.path()));
    std::sort(out.begin(), out.end());
    return out;
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, Replays) {
    const fuzz::Target& target = *fuzz::findTarget(GetParam());
    const std::filesystem::path corpus = std::filesystem::path(FP_FUZZ_CORPUS_DIR) / target.name;
    if (!target.init({}))
        GTEST_SKIP() << "the target cannot be confined here (no Landlock); not run";
    const std::filesystem::path seeds = fuzz::scratch() / "seeds";
    target.seeds(seeds);
    auto files = inputs(seeds);
    ASSERT_FALSE(files.empty()) << "no seeds";
    const auto committed = inputs(corpus);
    EXPECT_FALSE(committed.empty()) << corpus;
    files.insert(files.end(), committed.begin(), committed.end());
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        target.run(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Corpus, testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const fuzz::Target& t : fuzz::targets()) names.push_back(t.name);
                             return names;
                         }()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
