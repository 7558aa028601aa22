/*
 * Runs the operating-system layer against the real machine: tick counter, beep hook, child
 * processes and memory figures. Real time and real memory cannot be predicted, so those checks use
 * bounds and relations, while exit codes and beep counts are exact. The beep handler outlives a
 * single call, so the test that replaces it puts the old one back.
 */
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/text/regional.h"
#include "tests/support/support.h"

namespace os = platform::os;

TEST(Os, TickCounterAndClock) {
    const std::uint64_t t0 = os::tickCount64();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint64_t t1 = os::tickCount64();
    // sleep_for never returns early, so 30 is a firm lower bound; the upper one leaves room for a
    // busy machine.
    EXPECT_GE(t1 - t0, 30u);
    EXPECT_LT(t1 - t0, 5000u);
    const std::uint32_t low = os::tickCount();
    // Unsigned subtraction stays right when the low word wraps between the calls: 3 - 0xFFFFFFFE
    // is 5.
    EXPECT_LE(static_cast<std::uint32_t>(os::tickCount64()) - low, 1000u);  // the same counter

    const double serial = os::nowSerial();
    const double day = platform::text::dateToSerial(platform::text::today());
    EXPECT_GE(serial, day - 1);  // the date may turn over between the two calls
    EXPECT_LT(serial, day + 1);
    const double time = os::timeOfDay();
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 1);
}

TEST(Os, BeepGoesToTheInstalledHandler) {
    int beeps = 0;
    const os::BeepHandler old = os::setBeepHandler([&] { ++beeps; });
    for (int i = 0; i < 32; ++i) os::beep();
    EXPECT_EQ(beeps, 32);
    // The handler holds a reference to the local counter, so it must not stay installed after the
    // test.
    os::setBeepHandler(old);
    os::beep();
    EXPECT_EQ(beeps, 32);
}

TEST(Os, ProcessesGetTheirArgumentsAsTheyAre) {
    fptest::TempDir dir;
    // No shell: the name stays one argument with its blank, ";" and "$(...)".
    const std::string odd = "a b;c $(rm -rf x) *";
    EXPECT_EQ(os::runProcess("touch", {odd}, dir.path()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / odd));
    // A single entry proves that touch received one name and did not create several files from its
    // parts.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);

    EXPECT_EQ(os::runProcess("/bin/sh", {"-c", "exit 3"}), 3);
    // Death by a signal is reported the way shells do it, as 128 plus the signal number, here 137.
    EXPECT_EQ(os::runProcess("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);

    // startProcess returns at once; the program runs on its own.
    const int pid =
        os::startProcess("/bin/sh", {"-c", "sleep 0.1; : > \"$1\"", "sh", (dir / "done").string()});
    EXPECT_GT(pid, 0);
    // Polling ends as soon as the file appears; the ten seconds are spent only when the child
    // fails.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(dir / "done") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(dir / "done"));

    // A program that cannot be started is reported by the call itself, with its name in the
    // message.
    try {
        os::startProcess(dir / "Skorel.exe", {"1"});
        FAIL() << "no error";
    } catch (const os::OsError& e) {
        EXPECT_NE(std::string(e.what()).find("Skorel.exe"), std::string::npos) << e.what();
    }
    EXPECT_THROW(os::runProcess("no-such-program-here", {}), os::OsError);
}

TEST(Os, MemoryStatus) {
    const os::MemoryStatus m = os::memoryStatus();
    EXPECT_GT(m.totalPhys, 0u);
    EXPECT_LE(m.availPhys, m.totalPhys);
    EXPECT_LE(m.memoryLoad, 100u);
    EXPECT_GE(m.totalPageFile, m.totalPhys);
    EXPECT_GE(m.availPageFile, m.availPhys);
    EXPECT_GT(m.totalVirtual, 0u);
    EXPECT_LT(m.availVirtual, m.totalVirtual);
}
