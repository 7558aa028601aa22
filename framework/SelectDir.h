#pragma once
// Choosing a folder: the tool TSelectDirDialog and the chooser it asks.
//
// The chooser in force decides how the question is shown: by default through
// platform::ui (so the scripted backend answers it in tests and unattended
// runs); a program with windows installs the form Tf_SelectDir
// (framework/ui/F_seldir.h).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Tools.h"

namespace fw {

class FolderChooser {
public:
    virtual ~FolderChooser();
    // The chosen folder; nothing when the user cancelled.  An empty caption
    // gives "Výběr složky"; an empty start the current folder.
    virtual std::optional<std::filesystem::path> choose(std::string_view caption,
                                                        const std::filesystem::path& start);
};

// The chooser in force, and installing another (null restores the default);
// answers the previous one.
FolderChooser& CurrentFolderChooser();
std::shared_ptr<FolderChooser> InstallFolderChooser(std::shared_ptr<FolderChooser> chooser);

// Creates the folder `name` inside `folder` and answers its path.  A name
// that is empty, "." or "..", or holds "/" or "\", and a folder that cannot
// be created (it exists, no rights ...) raise std::runtime_error with the
// system's error text + ": " + the path.
std::filesystem::path CreateSubfolder(const std::filesystem::path& folder, const std::string& name);

}  // namespace fw

// Asks for a folder: the chooser starts at Directory (the current folder when
// it is empty) under Caption; OK writes the chosen folder into Directory.  An
// error is shown as its text + ": " + Directory, and Directory becomes empty.
class TSelectDirDialog : public TTool {
    FP_CLASS(TSelectDirDialog, TTool)
public:
    using TTool::TTool;

    std::string Directory;
    std::string Caption;

protected:
    void DoExecute() override;
};

namespace fw {
void registerSelectDir();
}  // namespace fw
