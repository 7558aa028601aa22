#pragma once
// The general application main tool: the technology at the root of the tool
// tree.  It creates the single world (TWCSWorld), becomes its main tool,
// makes the world the application's message and exception handler, and
// handles the framework messages no other receiver takes: close (2), tool
// finished (3), texts (8), progress (10 to 13, through its progress
// monitor), and the start of the companion program (29).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/Tools.h"

class TDevice;
class TProgressMonitor;

namespace quellan {
// The program's command-line arguments (without the program itself).
void NastavArgumenty(std::vector<std::string> arguments);
const std::vector<std::string>& Argumenty();
// The first argument whose extension (upper-cased) is `extension` (".INI")
// and whose file exists; empty when none.
std::string ArgumentSPriponou(const std::string& extension);
// The program's folder: platform::fs::programDir() unless set (tests set
// another one; an empty path restores it).
std::filesystem::path AdresarProgramu();
void NastavAdresarProgramu(std::filesystem::path adresar);
// Ends the application (the base tool's close asks first); installed by the
// program, none by default.
void NastavUkonceniAplikace(std::function<void()> ukonci);
// Makes the protocol device (a text window) of the tools that show their
// texts; installed by the program's windows, none by default.
void NastavTvurceProtokolu(std::function<TDevice*()> tvurce);
}  // namespace quellan

class TOldMainTool : public TTechnology {
    FP_CLASS(TOldMainTool, TTechnology)
public:
    using TTechnology::TTechnology;
    ~TOldMainTool() override;

    // The program's constructor: the world, this as its main tool, the
    // application's hooks.  The world belongs to the caller.
    void Create1();

    virtual void ReadOptions() {}
    virtual void WriteOptions() {}
    virtual void InitOptions() { ReadOptions(); }
    // The first argument with the extension ".INI" that exists, else
    // WorkingDirectory + the program's name with ".INI".
    virtual std::string IniFileName();
    // The program's folder with a trailing separator.
    virtual std::string WorkingDirectory();
    virtual TElement* GetOptions() { return nullptr; }
    virtual void SetOptions(TElement*) {}
    // The system register's cursor files, each loaded as cursor i + 1.
    virtual void LoadCursors();
    // Reads "Plugin.VMR" of the program folder; no code is loaded.
    virtual void LoadPlugins();
    // A run-time package named `name` with the extension ".BPL": no code is
    // loaded, a text message names the file.
    void LoadPackage(const std::string& name);
    // Starts the companion program "Skorel" of the program folder.
    virtual void StartExternal();
    virtual void TextMessage(TVamirMessage* message);
    virtual void ToolDone(TVamirMessage* message);

    // Asks "Opravdu ukončit aplikaci ?" and ends the application on "Ano".
    void Close() override;
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

    TProgressMonitor* ProgressMonitor();
    TDevice* Protocol();
    // The screen cursors loaded (number → file), for the windows.
    static const std::vector<std::pair<int, std::string>>& LoadedCursors();

protected:
    // The text message of a package that is not loaded.
    void PackageNotLoaded(const std::string& file);

private:
    fw::Weak<TDevice> protocol_;
    fw::Weak<TProgressMonitor> monitor_;
};
