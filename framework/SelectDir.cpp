/*
 * Asks for a folder through a replaceable chooser and keeps the answer in the dialog tool.
 * DoExecute works out the start folder, asks the chooser in force and stores the result; the
 * chooser is one shared object for the whole program, swapped by InstallFolderChooser.
 * CreateSubfolder stands apart and reports failure by an exception.
 */
#include "framework/SelectDir.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "framework/E_Class.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"

FP_DEFINE_CLASS(TSelectDirDialog,
    fw::field<&Self::Directory>("Directory"),
    fw::field<&Self::Caption>("Caption"))

namespace fw {

FolderChooser::~FolderChooser() = default;

std::optional<std::filesystem::path> FolderChooser::choose(std::string_view caption,
                                                           const std::filesystem::path& start) {
    return platform::ui::chooseFolder(caption.empty() ? std::string_view("Výběr složky") : caption, start);
}

namespace {
std::shared_ptr<FolderChooser>& installedChooser() {
    static std::shared_ptr<FolderChooser> chooser = std::make_shared<FolderChooser>();
    return chooser;
}
}  // namespace

FolderChooser& CurrentFolderChooser() { return *installedChooser(); }

std::shared_ptr<FolderChooser> InstallFolderChooser(std::shared_ptr<FolderChooser> chooser) {
    // The slot must not hold null, since CurrentFolderChooser dereferences it without a test.
    if (!chooser) chooser = std::make_shared<FolderChooser>();
    return std::exchange(installedChooser(), std::move(chooser));
}

std::filesystem::path CreateSubfolder(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path path = folder / name;
    auto fail = [&path](int error) {
        throw std::runtime_error(std::error_code(error, std::generic_category()).message() + ": " +
                                 path.string());
    };
    // One folder inside this one, nothing above or below it.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        fail(EINVAL);
    std::error_code error;
    // create_directory answers false without an error when the folder already exists, so EEXIST is
    // supplied for that case.
    if (!std::filesystem::create_directory(path, error)) fail(error ? error.value() : EEXIST);
    return path;
}

void registerSelectDir() { RegisterElementClass(TSelectDirDialog::staticClass()); }

}  // namespace fw

void TSelectDirDialog::DoExecute() {
    MarkRun();
    try {
        // Inside the try because current_path can throw as well. A cancelled choice leaves
        // Directory as it was.
        const std::filesystem::path start =
            Directory.empty() ? std::filesystem::current_path() : platform::fs::toNative(Directory);
        if (auto chosen = fw::CurrentFolderChooser().choose(Caption, start)) Directory = chosen->string();
    } catch (const std::exception& error) {
        // Shown before Directory is cleared, because the text includes it.
        platform::ui::message(std::string(error.what()) + ": " + Directory, platform::ui::Kind::Error);
        Directory.clear();
    }
}
