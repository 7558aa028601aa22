/*
 * Runs the application's root tool: it sets up the world, routes framework messages and keeps what
 * the program installs for it. The arguments, program folder, callbacks and cursor list are shared
 * by the whole process, so they must be installed before the method that uses them runs.
 * HandleMessage passes messages to ToolDone, TextMessage, the progress monitor or StartExternal
 * and leaves the rest to the base class. The protocol device and the progress monitor are made on
 * first need, held weakly, and forgotten once they report that they have finished.
 */
#include "programs/quellan/T_maintl.h"

#include <filesystem>
#include <memory>

#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "framework/ProgressMonitor.h"
#include "framework/T_loader.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "framework/e_SysReg.h"
#include "graphics/Devices.h"
#include "graphics/WCS.h"
#include "platform/fs/fs.h"
#include "platform/os/os.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace stdfs = std::filesystem;
namespace text = platform::text;

namespace quellan {

namespace {
// These function-local statics are built on first use, so the settings can be installed at any
// point of the startup, whatever the initialization order of the source files.
std::vector<std::string>& arguments() {
    static std::vector<std::string> a;
    return a;
}
std::function<void()>& ending() {
    static std::function<void()> f;
    return f;
}
std::function<TDevice*()>& protocolMaker() {
    static std::function<TDevice*()> f;
    return f;
}
stdfs::path& programFolder() {
    static stdfs::path p;
    return p;
}
std::vector<std::pair<int, std::string>>& cursors() {
    static std::vector<std::pair<int, std::string>> c;
    return c;
}
// Directories and missing files give false. The error code takes the file system's errors, the
// catch those of converting the path.
bool fileExists(const std::string& path) {
    std::error_code ec;
    try {
        return stdfs::is_regular_file(platform::fs::toNative(path), ec);
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

stdfs::path AdresarProgramu() { return programFolder().empty() ? platform::fs::programDir() : programFolder(); }
void NastavAdresarProgramu(stdfs::path adresar) { programFolder() = std::move(adresar); }

void NastavArgumenty(std::vector<std::string> a) { arguments() = std::move(a); }
const std::vector<std::string>& Argumenty() { return arguments(); }

// Only the argument's extension is upper-cased, so the caller must pass an upper-case extension
// with its dot: "plan.ini" matches ".INI" but not "INI". A matching argument whose file is missing
// is passed over and the search goes on.
std::string ArgumentSPriponou(const std::string& extension) {
    for (const std::string& a : arguments()) {
        const auto dot = a.find_last_of('.');
        if (dot == std::string::npos || text::asciiUpper(a.substr(dot)) != extension) continue;
        if (fileExists(a)) return a;
    }
    return {};
}

void NastavUkonceniAplikace(std::function<void()> ukonci) { ending() = std::move(ukonci); }
void NastavTvurceProtokolu(std::function<TDevice*()> tvurce) { protocolMaker() = std::move(tvurce); }

}  // namespace quellan

FP_DEFINE_CLASS(TOldMainTool)

TOldMainTool::~TOldMainTool() {
    // A device that has owners is left to them; only one without an owner is deleted here.
    if (TDevice* device = protocol_.get(); device && device->GetOwnersCount() == 0) delete device;
}

void TOldMainTool::Create1() {
    auto* world = new TWCSWorld();
    SetWorld(world);
    world->SetMainTool(this);
    // The hooks come last: once the application's messages reach the world, it already has its
    // main tool.
    world->InstallApplicationHooks();
}

std::string TOldMainTool::WorkingDirectory() { return quellan::AdresarProgramu().string() + "/"; }

std::string TOldMainTool::IniFileName() {
    const std::string named = quellan::ArgumentSPriponou(".INI");
    if (!named.empty()) return named;
    return WorkingDirectory() + Application().GetTitle() + ".INI";
}

const std::vector<std::pair<int, std::string>>& TOldMainTool::LoadedCursors() { return quellan::cursors(); }

void TOldMainTool::LoadCursors() {
    TWorld* world = World();
    if (!world) return;
    TStringListElement* list = world->GetSystemRegister()->Cursors();
    for (int i = 0; i < list->GetCount(); ++i) {
        // The path may stand as the entry's name or, when that is empty, as its value. An entry
        // with neither is skipped.
        std::string file = list->GetNameAt(i);
        if (file.empty()) file = list->GetValueAt(i);
        if (file.empty()) continue;
        // A colon, as in a drive letter, or a leading slash marks a full path; other paths are
        // taken from the program folder.
        if (file.find(':') == std::string::npos && file.front() != '/')
            file = quellan::AdresarProgramu().string() + "/" + file;
        // The cursor number follows the position in the list, not the count of files loaded: when
        // the second entry is missing, the third is still cursor 3.
        if (quellan::fileExists(file))
            quellan::cursors().emplace_back(i + 1, file);
        else
            PostTextMessage(fw::msg::ErrorText, "Cursor file: " + file + " not found");
    }
}

void TOldMainTool::PackageNotLoaded(const std::string& file) {
    if (quellan::fileExists(file))
        PostTextMessage(fw::msg::ErrorText, "Plug-In file: " + file + " se nenahrává: balíčky se nenačítají.");
    else
        PostTextMessage(fw::msg::ErrorText, "Plug-In file: " + file + " not found!");
}

void TOldMainTool::LoadPlugins() {
    TWorld* world = World();
    if (!world) return;
    PostTextMessage(44, "Inicializace Plug - Ins");
    const std::string file = quellan::AdresarProgramu().string() + "/Plugin.VMR";
    // A missing plug-in file is no error. A file that cannot be read gives a message and ends the
    // step before the list is handled.
    if (quellan::fileExists(file)) {
        try {
            TVamirLoader loader(file);
            loader.Execute();
            if (TElement* root = loader.GetOutput()) {
                // The name lets the lookup below find this root. A root that is not a string list
                // still joins the world but names no packages.
                root->SetName("PLUGIN");
                world->AddElement(root);
            }
        } catch (const std::exception&) {
            platform::ui::message("Chyba inicializace Plug Ins: " + file);
            return;
        }
    }
    // The lookup goes through the world, so a list of this name that was already there is reported
    // even without the file.
    if (auto* list = dynamic_cast<TStringListElement*>(world->FindByName("PLUGIN")))
        for (int i = 0; i < list->GetCount(); ++i) {
            std::string name = list->GetNameAt(i);
            if (name.empty()) name = list->GetValueAt(i);
            PackageNotLoaded(name);
        }
}

void TOldMainTool::LoadPackage(const std::string& name) {
    std::string file = name;
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of("/\\");
    // Only a dot after the last slash starts an extension: "map.dll" becomes "map.BPL", while
    // "tools.v2/map" keeps its folder and becomes "tools.v2/map.BPL".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.erase(dot);
    PackageNotLoaded(file + ".BPL");
}

void TOldMainTool::StartExternal() {
    const stdfs::path dir = quellan::AdresarProgramu();
    // The first name that exists decides: "Skorel.exe" is not tried when "Skorel" is there but
    // fails to start.
    for (const char* name : {"Skorel", "Skorel.exe"}) {
        std::error_code ec;
        if (!stdfs::is_regular_file(dir / name, ec)) continue;
        try {
            platform::os::startProcess(dir / name, {Application().ExeName(), "1"}, dir);
        } catch (const std::exception&) {
            // A companion that cannot be started is not reported.
        }
        return;
    }
}

TDevice* TOldMainTool::Protocol() {
    // Made on the first request and again after ToolDone has dropped it. The result is null while
    // no maker is installed or the maker gives none, so callers must check it.
    if (!protocol_ && quellan::protocolMaker()) protocol_ = quellan::protocolMaker()();
    return protocol_.get();
}

TProgressMonitor* TOldMainTool::ProgressMonitor() {
    if (!monitor_) {
        auto* monitor = new TProgressMonitor();
        // The tool tree holds the monitor; monitor_ only refers to it.
        AddTool(monitor);
        monitor_ = monitor;
    }
    return monitor_.get();
}

void TOldMainTool::TextMessage(TVamirMessage* message) {
    auto* textMessage = dynamic_cast<TVamirTextMessage*>(message);
    // Other message types and empty texts are dropped here, before they could cause the protocol
    // device to be made.
    if (!textMessage || textMessage->Text.empty()) return;
    if (TDevice* device = Protocol()) device->WriteLine(textMessage->Text);
}

void TOldMainTool::ToolDone(TVamirMessage* message) {
    TElement* sender = message->GetSender();
    if (!sender) return;
    // The finished sender is only compared and forgotten, not used; the next text or progress
    // message makes a new one.
    if (sender == protocol_.get()) protocol_.reset();
    if (sender == monitor_.get()) monitor_.reset();
}

void TOldMainTool::Close() {
    // No and Cancel both keep the application running.
    if (platform::ui::ask("Opravdu ukončit aplikaci ?", platform::ui::YesNoCancel) != platform::ui::Yes) return;
    if (quellan::ending()) quellan::ending()();
}

void TOldMainTool::HandleMessage(TVamirMessage*& message, bool& handled) {
    if (!message) return;
    const std::int32_t code = message->GetMessage();
    switch (code) {
        case fw::msg::WorkFinished:
            ToolDone(message);
            handled = true;
            return;
        case fw::msg::ErrorText:
            TextMessage(message);
            handled = true;
            return;
        case 10:
        case 11:
        case 12:
        case 13:
            ProgressMonitor()->HandleMessage(message, handled);
            // Set after the call, so the message counts as handled whatever the monitor left in
            // the flag.
            handled = true;
            return;
        case 29:
            StartExternal();
            handled = true;
            return;
        default:
            TTechnology::HandleMessage(message, handled);
    }
}
