/*
 * Provides clocks, the beep, process start and memory figures on top of POSIX calls and Linux's
 * /proc. Both ways of starting a program use spawn to launch it and waitFor to collect it; they
 * differ in whether a detached thread or the caller waits. The installed beep handler is the state
 * kept between calls, and beepMutex guards it.
 */
#include "platform/os/os.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/text/regional.h"

extern char** environ;

namespace platform::os {

namespace {

// Hold this while using the reference that beepHandler() returns.
std::mutex beepMutex;
BeepHandler& beepHandler() {
    static BeepHandler handler;
    return handler;
}

// Values of "Name: number" lines of a /proc file, in the file's units.
std::uint64_t procValue(const char* file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The colon must follow directly, so that a name which only begins a longer one does not
        // match. A missing file, line or number gives 0.
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
            line[name.size()] == ':') {
            std::istringstream rest(line.substr(name.size() + 1));
            std::uint64_t v = 0;
            rest >> v;
            return v;
        }
    }
    return 0;
}

pid_t spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
            const std::filesystem::path& workingDir) {
    std::vector<std::string> argvStore;
    argvStore.push_back(program.string());
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    // Pointers are taken only once argvStore is complete, since its growth could move the strings
    // and leave them dangling. The list must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of folder happens in the child; our own working folder stays.
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = 0;
    const std::string name = program.string();
    const bool search = name.find('/') == std::string::npos;
    const int err = search
                        ? posix_spawnp(&pid, name.c_str(), &actions, nullptr, argv.data(), environ)
                        : posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (err != 0) throw OsError("cannot start the program \"" + name + "\": " + std::strerror(err));
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handled by this process can interrupt the wait, which is then resumed; other
        // errors give -1.
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program killed by signal 9 returns 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::uint64_t tickCount64() {
    timespec ts{};
    // The monotonic clock does not jump when the date or time is set.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

std::uint32_t tickCount() { return static_cast<std::uint32_t>(tickCount64()); }

double timeOfDay() {
    const text::DateTime t = text::now();
    // 18:00 is 64800000 of 86400000 milliseconds, hence 0.75.
    return (((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond) / 86400000.0;
}

double nowSerial() {
    // Date and time come from one reading, so midnight cannot fall between them.
    const text::DateTime t = text::now();
    const double time =
        (((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond) / 86400000.0;
    return text::dateToSerial(t.date) + time;
}

void beep() {
    // The handler is copied under the lock and called after its release, so it may itself call
    // beep or setBeepHandler without a deadlock.
    BeepHandler handler;
    {
        std::lock_guard lock(beepMutex);
        handler = beepHandler();
    }
    if (handler) {
        handler();
    } else if (isatty(STDERR_FILENO)) {
        [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, "\a", 1);
    }
}

BeepHandler setBeepHandler(BeepHandler handler) {
    std::lock_guard lock(beepMutex);
    BeepHandler old = std::move(beepHandler());
    beepHandler() = std::move(handler);
    return old;
}

int startProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& workingDir) {
    // Started before the thread exists, so a failure to start still reaches the caller as an
    // exception.
    const pid_t pid = spawn(program, args, workingDir);
    // Collect the process when it ends, so it does not linger as a zombie.
    std::thread([pid] { waitFor(pid); }).detach();
    return static_cast<int>(pid);
}

int runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& workingDir) {
    return waitFor(spawn(program, args, workingDir));
}

MemoryStatus memoryStatus() {
    MemoryStatus m;
    const std::uint64_t kB = 1024;
    m.totalPhys = procValue("/proc/meminfo", "MemTotal") * kB;
    m.availPhys = procValue("/proc/meminfo", "MemAvailable") * kB;
    // Keeps the unsigned subtraction for memoryLoad from wrapping.
    if (m.availPhys > m.totalPhys) m.availPhys = m.totalPhys;
    m.totalPageFile = m.totalPhys + procValue("/proc/meminfo", "SwapTotal") * kB;
    m.availPageFile = m.availPhys + procValue("/proc/meminfo", "SwapFree") * kB;
    if (m.totalPhys > 0)
        m.memoryLoad = static_cast<unsigned>((m.totalPhys - m.availPhys) * 100 / m.totalPhys);

    rlimit as{};
    m.totalVirtual = std::uint64_t(1) << 47;  // the user address space of x86-64
    // A limit set on the process lowers the total; an unlimited one leaves the full address space.
    if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY &&
        as.rlim_cur < m.totalVirtual)
        m.totalVirtual = as.rlim_cur;
    const std::uint64_t used = procValue("/proc/self/status", "VmSize") * kB;
    // Gives 0 instead of wrapping when more is mapped than the limit allows.
    m.availVirtual = used < m.totalVirtual ? m.totalVirtual - used : 0;
    return m;
}

}  // namespace platform::os
