#pragma once
// Fuzz targets: one per reader of outside input.  Each target is a plain
// function over bytes, so the same code runs under libFuzzer (scripts/fuzz,
// built with clang) and in the ordinary tests, which replay the corpus
// tests/fuzz/corpus/<target>/ and the target's fresh seeds through it.
//
// A target reads the bytes as its reader's callers would and lets through
// only the errors the reader promises; anything else escaping, a crash, a
// hang or a leak is a finding.  A later reader adds its target to the table
// in targets.cpp and its seeds to the corpus the same way.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;
    // Prepares the process once; `writable` lists folders besides the
    // target's scratch folder that the process must still be able to write
    // (libFuzzer's corpus and artifacts).  False when the target cannot run
    // on this machine (the script target without Landlock).
    bool (*init)(const std::vector<std::filesystem::path>& writable);
    // Reads one input.
    void (*run)(std::string_view bytes);
    // Writes seed inputs, made by the project's own writers, into the folder.
    void (*seeds)(const std::filesystem::path& folder);
};

// Every target, by name.
const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

// --- Helpers of the targets ----------------------------------------------------------

// A private folder of this process, created on first use and emptied by
// clearScratch.
const std::filesystem::path& scratch();
void clearScratch();
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// Installs a dialog backend that answers every dialog with its default
// button (cancel for inputs and choosers) and keeps nothing, and drops every
// posted framework message.
void quietDialogs();
void dropPostedMessages();
// The bytes as Windows-1250 text in UTF-8; false when a byte has no
// character there (the program's readers refuse such text first).
bool from1250(std::string_view bytes, std::string& text);
// A seed file.
void writeSeed(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);
// A target's own check failed: reported and the process aborted (a finding).
[[noreturn]] void fail(const std::string& what);

// Lets the process write (create, change, remove, rename) only beneath the
// given folders, for good: Linux Landlock, without privileges.  False when
// the kernel offers no Landlock.
bool confineWrites(const std::vector<std::filesystem::path>& writable);

// The targets.
bool initFramework(const std::vector<std::filesystem::path>&);
bool initPlain(const std::vector<std::filesystem::path>&);
bool initScript(const std::vector<std::filesystem::path>& writable);
void runModelFile(std::string_view bytes);
void seedsModelFile(const std::filesystem::path& folder);
void runIni(std::string_view bytes);
void seedsIni(const std::filesystem::path& folder);
void runCondition(std::string_view bytes);
void seedsCondition(const std::filesystem::path& folder);
void runTokenizer(std::string_view bytes);
void seedsTokenizer(const std::filesystem::path& folder);
void runDbf(std::string_view bytes);
void seedsDbf(const std::filesystem::path& folder);
bool initMap(const std::vector<std::filesystem::path>& writable);
void runGisBlock(std::string_view bytes);
void seedsGisBlock(const std::filesystem::path& folder);
void runTextTable(std::string_view bytes);
void seedsTextTable(const std::filesystem::path& folder);
void runScript(std::string_view bytes);
void seedsScript(const std::filesystem::path& folder);
void runFontBlock(std::string_view bytes);
void seedsFontBlock(const std::filesystem::path& folder);
void runStyly(std::string_view bytes);
void seedsStyly(const std::filesystem::path& folder);
void runFonty(std::string_view bytes);
void seedsFonty(const std::filesystem::path& folder);
void runKeywords(std::string_view bytes);
void seedsKeywords(const std::filesystem::path& folder);
void runRtf(std::string_view bytes);
void seedsRtf(const std::filesystem::path& folder);
void runDtd(std::string_view bytes);
void seedsDtd(const std::filesystem::path& folder);
bool initXmlImport(const std::vector<std::filesystem::path>& writable);
void runXmlImport(std::string_view bytes);
void seedsXmlImport(const std::filesystem::path& folder);
bool initForest(const std::vector<std::filesystem::path>& writable);
void runOldRecords(std::string_view bytes);
void seedsOldRecords(const std::filesystem::path& folder);
void runTlh(std::string_view bytes);
void seedsTlh(const std::filesystem::path& folder);
void runFstData(std::string_view bytes);
void seedsFstData(const std::filesystem::path& folder);
void runFstCiselnik(std::string_view bytes);
void seedsFstCiselnik(const std::filesystem::path& folder);
bool initMrv(const std::vector<std::filesystem::path>& writable);
void runMrvPom(std::string_view bytes);
void seedsMrvPom(const std::filesystem::path& folder);
void runVbk(std::string_view bytes);
void seedsVbk(const std::filesystem::path& folder);

}  // namespace fuzz

// Leaks the leak checker does not report in the fuzz programs: elements a
// script makes that belong to nothing (CREATE) or that a tool it calls
// leaves as its output (Load), which live as long as the program unless the
// script adds them somewhere.
#define FP_FUZZ_LSAN_SUPPRESSIONS \
    extern "C" const char* __lsan_default_suppressions() { \
        return "leak:NewUnownedElement\nleak:TCommandLine::CallTool\n"; \
    }
