// Saves with numbered backups killed at every step: the next save leaves the
// file and every backup number whole, newest first.
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forest/base/SouborModelu.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

// The file-system calls that change names go through here in this test
// program.  Armed in a child, the n-th of them reports through a pipe and
// waits, not done, until the parent kills the child.
namespace {

int stopAtCall = 0;  // 0: never
int callsSoFar = 0;
int stopPipe = -1;

void stopHereWhenArmed() {
    if (stopAtCall == 0 || ++callsSoFar < stopAtCall) return;
    (void)!write(stopPipe, "s", 1);
    for (;;) pause();
}

template <class F>
F realCall(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    stopHereWhenArmed();
    static auto real = realCall<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" int link(const char* from, const char* to) noexcept {
    stopHereWhenArmed();
    static auto real = realCall<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

extern "C" int unlink(const char* name) noexcept {
    stopHereWhenArmed();
    static auto real = realCall<int (*)(const char*)>("unlink");
    return real(name);
}

namespace {

// Saves the bytes in a child that is killed just before its n-th change of a
// name; answers false when the save finished first.
bool saveKilledAtCall(const fs::path& file, int backups, const std::string& bytes, int n) {
    int stop[2];
    if (pipe(stop) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(stop[0]);
        stopPipe = stop[1];
        stopAtCall = n;
        std::string step;
        try {
            forest::detail::ZapisSeZalohami(file, backups, bytes, step);
        } catch (...) {
        }
        _exit(0);
    }
    close(stop[1]);
    char c = 0;
    const bool stopped = read(stop[0], &c, 1) == 1;
    close(stop[0]);
    if (stopped) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return stopped;
}

std::string version(int k) { return "version " + std::to_string(k) + std::string(4096, 'v'); }

}  // namespace

TEST(ZalohyPoPadu, DalsiUlozeniZaplniVsechnaCisla) {
    for (int backups = 1; backups <= 3; ++backups) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE("backups " + std::to_string(backups) + ", killed before call " + std::to_string(n));
            fptest::TempDir dir;
            const fs::path file = dir / "Hs.Mrv.Vmr";
            const std::string name = file.string();
            // The file holds version 0, backup k version k.
            fptest::writeFile(file, version(0));
            for (int k = 1; k <= backups; ++k) fptest::writeFile(forest::JmenoZalohy(name, k), version(k));

            const std::string killed = "killed save" + std::string(4096, 'k');
            const bool stopped = saveKilledAtCall(file, backups, killed, n);
            const std::string main = fptest::readFile(file);
            ASSERT_TRUE(main == version(0) || main == killed);

            std::string step;
            forest::detail::ZapisSeZalohami(file, backups, "next save", step);
            std::vector<std::string> expected;
            if (main == killed) expected.push_back(killed);
            for (int k = 0; static_cast<int>(expected.size()) < backups; ++k) expected.push_back(version(k));
            EXPECT_EQ(fptest::readFile(file), "next save");
            for (int k = 1; k <= backups; ++k)
                EXPECT_EQ(fptest::readFile(forest::JmenoZalohy(name, k)), expected[k - 1]) << "backup " << k;
            EXPECT_FALSE(fs::exists(forest::JmenoZalohy(name, backups + 1)));
            // Nothing else is left: no temporary file of the killed save.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), backups + 1);
            if (!stopped) break;
            ASSERT_LT(n, 10) << "the save never finishes";
        }
    }
}
