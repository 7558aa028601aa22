// The libFuzzer entry of one target, named by FP_FUZZ_TARGET at build time
// (scripts/fuzz builds one such program per target with clang).
//
// With FP_FUZZ_SEEDS=<folder> in the environment the program writes the
// target's seeds into the folder and ends instead.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz.h"

namespace {

const fuzz::Target* target = nullptr;

// The folders libFuzzer writes into: its corpus folders and the folder of
// its artifacts.
std::vector<std::filesystem::path> libFuzzerFolders(int argc, char** argv) {
    std::vector<std::filesystem::path> folders;
    auto parentOf = [](const std::string& prefix) {
        const std::filesystem::path p(prefix);
        return prefix.empty() || prefix.back() == '/' ? p : p.parent_path();
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::error_code ec;
        if (arg.rfind("-artifact_prefix=", 0) == 0) {
            folders.push_back(std::filesystem::absolute(parentOf(arg.substr(17)), ec));
        } else if (arg.rfind("-exact_artifact_path=", 0) == 0) {
            folders.push_back(std::filesystem::absolute(parentOf(arg.substr(21)), ec));
        } else if (arg[0] != '-' && std::filesystem::is_directory(arg, ec)) {
            folders.push_back(std::filesystem::absolute(arg, ec));
        }
    }
    folders.push_back(std::filesystem::current_path());  // artifacts without a prefix
    return folders;
}

}  // namespace

FP_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    target = fuzz::findTarget(FP_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target %s\n", FP_FUZZ_TARGET);
        std::exit(1);
    }
    std::vector<std::filesystem::path> writable = libFuzzerFolders(*argc, *argv);
    const char* seedsVariable = std::getenv("FP_FUZZ_SEEDS");
    const std::filesystem::path seeds = seedsVariable ? std::filesystem::absolute(seedsVariable) : std::filesystem::path();
    if (!seeds.empty()) {
        std::filesystem::create_directories(seeds);
        writable.push_back(seeds);
    }
    if (!target->init(writable)) {
        std::fprintf(stderr, "the fuzz target %s cannot run here (no Landlock to confine it)\n", FP_FUZZ_TARGET);
        std::exit(1);
    }
    if (!seeds.empty()) {
        target->seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
