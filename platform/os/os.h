#pragma once
// The operating-system services the programs use besides files: the tick
// counter, the clock, the beep, starting other programs and the memory status.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::os {

// Raised when a program cannot be started; the message names it.
class OsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- Time ----------------------------------------------------------------------

// Milliseconds since the system started; the 32-bit counter wraps after
// 49.7 days as the platform's did, the 64-bit one does not.
std::uint32_t tickCount();
std::uint64_t tickCount64();

// The local date and time as a date serial (days since 30.12.1899, the time
// of day as the fraction), and the time of day alone (0 <= t < 1).
double nowSerial();
double timeOfDay();

// --- Beep ----------------------------------------------------------------------

// Sounds the system beep through the installed handler; without one, rings
// the terminal bell when standard error is a terminal.
void beep();
// Installs the handler (an empty one restores the default) and returns the
// previous one.  The window backend installs its own; tests count beeps.
using BeepHandler = std::function<void()>;
BeepHandler setBeepHandler(BeepHandler handler);

// --- Processes -------------------------------------------------------------------

// Starts the program with the arguments as they are, without a shell (no
// word splitting, no wildcards, no quotes taken apart).  A program name
// without "/" is looked up in PATH.  An empty working folder keeps ours.
// startProcess returns at once with the process id and does not wait (the
// finished process is collected in the background); runProcess waits and
// returns the exit code (128 + the signal when the process was killed).
// Both throw OsError naming the program when it cannot be started.
int startProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& workingDir = {});
int runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& workingDir = {});

// --- Memory ----------------------------------------------------------------------

// The memory status of the machine in bytes.  The page file is the physical
// memory and the swap together; virtual is the address space of this process.
struct MemoryStatus {
    unsigned memoryLoad = 0;  // percent of physical memory in use
    std::uint64_t totalPhys = 0, availPhys = 0;
    std::uint64_t totalPageFile = 0, availPageFile = 0;
    std::uint64_t totalVirtual = 0, availVirtual = 0;
};
MemoryStatus memoryStatus();

}  // namespace platform::os
