#pragma once
// The suite's own settings on this machine: what stands in for the Windows
// installation the programs were written for.  They live in an INI file,
// "$FP_SETTINGS" if set, else "$XDG_CONFIG_HOME/forestplan/suite.ini"
// (~/.config/forestplan/suite.ini):
//
//   [Drives]     C=/srv/lhp          drive letter -> folder
//   [Paths]      WindowsDir=/...     the "Windows directory"
//   [Aliases]    VIZ=postgresql://host=... dbname=...   server aliases -> SOCI
//                                    connection strings (without login)
//   [Login]      PlanUser=LHP  PlanAlias=LHP  PlanPassword=zvx
//                CustomerUser=KPV  CustomerAlias=KPV  CustomerPassword=ZVX
//                                    the login values of the plan database and
//                                    of the customer schema
//
// Tests replace the whole object through SuiteSettings::current().
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

// The login values of the plan database server: the plan database's user
// name, alias and default password (offered by its login dialog), and the
// customer schema's, with which it logs in without asking.
struct ServerLogin {
    std::string planUser = "LHP";
    std::string planAlias = "LHP";
    std::string planPassword = "zvx";
    std::string customerUser = "KPV";
    std::string customerAlias = "KPV";
    std::string customerPassword = "ZVX";
};

struct SuiteSettings {
    std::map<char, std::filesystem::path> drives;   // upper-case letter -> folder
    std::filesystem::path windowsDir;               // empty: the configuration folder
    std::map<std::string, std::string> aliases;     // upper-case alias -> connection string
    ServerLogin login;

    // The settings of the process, loaded from the settings file on first use.
    static SuiteSettings& current();
    // Loads the settings file; a missing file gives the defaults.
    static SuiteSettings load(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();
    static std::filesystem::path configDir();

    std::optional<std::string> alias(const std::string& name) const;  // case-insensitive
};

}  // namespace platform
