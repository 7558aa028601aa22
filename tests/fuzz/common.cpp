// The table of targets and the helpers they share.
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "tests/fuzz/fuzz.h"

#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
// Kernel headers older than this right lack the macro; confineWrites uses it only after asking the
// running kernel for its ABI.
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace fuzz {

// Built on the first call and kept until exit, so the pointers findTarget hands out stay valid. A
// row is name, init, run, seeds; targets with the same needs share an init.
const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"modelfile", initFramework, runModelFile, seedsModelFile},
        {"ini", initPlain, runIni, seedsIni},
        {"condition", initFramework, runCondition, seedsCondition},
        {"tokenizer", initPlain, runTokenizer, seedsTokenizer},
        {"dbf", initPlain, runDbf, seedsDbf},
        {"texttable", initPlain, runTextTable, seedsTextTable},
        {"script", initScript, runScript, seedsScript},
        {"gisblock", initMap, runGisBlock, seedsGisBlock},
        {"fontblock", initMap, runFontBlock, seedsFontBlock},
        {"styly", initMap, runStyly, seedsStyly},
        {"fonty", initMap, runFonty, seedsFonty},
        {"keywords", initMap, runKeywords, seedsKeywords},
        {"rtf", initPlain, runRtf, seedsRtf},
        {"dtd", initPlain, runDtd, seedsDtd},
        {"xmlimport", initXmlImport, runXmlImport, seedsXmlImport},
        {"oldrecords", initForest, runOldRecords, seedsOldRecords},
        {"tlh", initForest, runTlh, seedsTlh},
        {"fstdata", initForest, runFstData, seedsFstData},
        {"fstciselnik", initForest, runFstCiselnik, seedsFstCiselnik},
        {"mrvpom", initMrv, runMrvPom, seedsMrvPom},
        {"vbk", initPlain, runVbk, seedsVbk},
    };
    return all;
}

// Compares the whole name, case included; an unknown name gives null, which the caller has to
// check.
const Target* findTarget(std::string_view name) {
    for (const Target& t : targets())
        if (name == t.name) return &t;
    return nullptr;
}

const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
        // They must stay at the end of the string.
        std::string pattern = (std::filesystem::temp_directory_path() / "fp-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fail("no scratch folder");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Empties the folder but keeps it, since scratch() goes on returning the same path. An entry that
// cannot be removed is passed over.
void clearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// Replaces any file left by the previous input. The parent folder must exist already.
void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write " + file.string());
}

namespace {

// Never fires: createTimer drops the callback, so a run does not depend on elapsed time.
class NoTimer : public platform::ui::TimerImpl {
public:
    void start(int) override {}
    void stop() override {}
};

// Answers every dialog at once with its default and keeps nothing, so that
// millions of inputs do not pile up what they showed.
class QuietBackend : public platform::ui::Backend {
public:
    void message(platform::ui::Kind, std::string_view, std::string_view) override {}
    platform::ui::Button ask(platform::ui::Kind, std::string_view, std::string_view, platform::ui::Buttons,
                             platform::ui::Button defaultButton) override {
        return defaultButton;
    }
    int choose(platform::ui::Kind, std::string_view, std::string_view, const std::vector<std::string>&,
               int defaultIndex, int) override {
        return defaultIndex;
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<platform::ui::FileChoice> chooseOpenFile(const platform::ui::FileDialog&) override {
        return std::nullopt;
    }
    std::optional<platform::ui::FileChoice> chooseSaveFile(const platform::ui::FileDialog&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFolder(std::string_view, const std::filesystem::path&) override {
        return std::nullopt;
    }
    void setBusyCursor(bool) override {}
    void beep() override {}
    // The one place where this backend delivers posted messages; messagePosted ignores the notice,
    // so they wait for this call or for dropPostedMessages.
    void processEvents() override { platform::ui::runPending(); }
    void messagePosted(std::uint64_t) override {}
    std::unique_ptr<platform::ui::TimerImpl> createTimer(std::function<void()>) override {
        return std::make_unique<NoTimer>();
    }
};

}  // namespace

void quietDialogs() {
    platform::ui::installBackend(std::make_shared<QuietBackend>());
    platform::ui::setMessageHandler(nullptr);
}

// The predicate accepts every message, so the queue is emptied without delivery and nothing posted
// for one input reaches the next.
void dropPostedMessages() {
    platform::ui::discardPosted([](const platform::ui::Message&) { return true; });
}

// Only TextError becomes false; another exception escapes and counts as a finding. On failure text
// keeps its old value, because the conversion throws before the assignment.
bool from1250(std::string_view bytes, std::string& text) {
    try {
        text = platform::text::from1250(bytes);
        return true;
    } catch (const platform::text::TextError&) {
        return false;
    }
}

void writeSeed(const std::filesystem::path& folder, const std::string& name, std::string_view bytes) {
    std::filesystem::create_directories(folder);
    writeFile(folder / name, bytes);
}

// Aborts instead of throwing, so a catch block in a target cannot swallow the failure and
// libFuzzer sees a crash.
void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz target check failed: %s\n", what.c_str());
    std::abort();
}

// A right that the ruleset handles is denied everywhere except beneath folders with a rule
// granting it. Reading is not among the handled rights and stays possible. The restriction cannot
// be lifted, and it covers the calling thread and whatever that starts later, so call this before
// starting threads.
bool confineWrites(const std::vector<std::filesystem::path>& writable) {
    // With a null attribute and the version flag this returns the ABI number, not a descriptor; it
    // is negative where Landlock is absent or disabled.
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) return false;
    std::uint64_t writes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                           LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                           LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                           LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    // The kernel rejects a ruleset with rights it does not know, so the mask grows with the ABI: 2
    // adds moves between folders but not truncation, 3 adds both.
    if (abi >= 2) writes |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) writes |= LANDLOCK_ACCESS_FS_TRUNCATE;
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = writes;
    const int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) return false;
    for (const std::filesystem::path& folder : writable) {
        // O_PATH gives a handle that only identifies the folder, which is enough for a rule.
        const int fd = open(folder.c_str(), O_PATH | O_CLOEXEC | O_DIRECTORY);
        // A folder that cannot be opened gets no rule, so writing beneath it stays denied even if
        // it is created later. Create the folders before this call.
        if (fd < 0) continue;
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = writes;
        beneath.parent_fd = fd;
        const long added = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
        // The rule holds its own reference to the folder, so the descriptor can go at once.
        close(fd);
        if (added != 0) {
            close(ruleset);
            return false;
        }
    }
    // Without privileges the kernel accepts the restriction only after no_new_privs is set, hence
    // the order. Closing the ruleset afterwards does not undo it.
    const bool confined = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                          syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return confined;
}

// Needs nothing special from the machine, so it cannot refuse. The bare scratch() call creates the
// folder now instead of during the first input.
bool initPlain(const std::vector<std::filesystem::path>&) {
    quietDialogs();
    scratch();
    return true;
}

}  // namespace fuzz
