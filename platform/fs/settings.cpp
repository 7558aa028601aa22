/*
 * Finds the suite's INI file through environment variables and turns it into one settings object
 * for the process. current() loads it on its first call and then hands out the same mutable
 * object, so the environment must be set before that call. load() starts from the built-in
 * defaults and overrides them section by section.
 */
#include "platform/fs/settings.h"

#include <cctype>
#include <cstdlib>

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace platform {

SuiteSettings& SuiteSettings::current() {
    static SuiteSettings settings = load(defaultFile());
    return settings;
}

std::filesystem::path SuiteSettings::configDir() {
    // A relative XDG_CONFIG_HOME is ignored, and HOME decides instead.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "forestplan";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "forestplan";
    return std::filesystem::temp_directory_path() / "forestplan";
}

std::filesystem::path SuiteSettings::defaultFile() {
    if (const char* file = std::getenv("FP_SETTINGS"); file && *file) return file;
    return configDir() / "suite.ini";
}

SuiteSettings SuiteSettings::load(const std::filesystem::path& file) {
    SuiteSettings s;
    const ini::IniFile ini = ini::IniFile::atNativePath(file);
    // Folders written relative are taken from the settings file's folder.
    const std::filesystem::path here = file.parent_path();
    auto folder = [&](const std::string& value) {
        const std::filesystem::path p(value);
        return p.is_relative() ? here / p : p;
    };
    // The first non-empty entry for a letter wins, whatever its case. In /srv/fp/suite.ini,
    // "c=data" maps C to /srv/fp/data; a key "C:" has two characters, so letter becomes 0 and the
    // entry is skipped.
    for (const auto& [key, value] : ini.values("Drives")) {
        const char letter =
            key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))
                            : 0;
        if (letter >= 'A' && letter <= 'Z' && !value.empty() && !s.drives.count(letter))
            s.drives[letter] = folder(value);
    }
    if (const std::string dir = ini.readString("Paths", "WindowsDir"); !dir.empty())
        s.windowsDir = folder(dir);
    for (const auto& [key, value] : ini.values("Aliases")) {
        const std::string name = text::upper(key);
        if (!s.aliases.count(name)) s.aliases[name] = value;
    }
    // Tests for the key rather than for text, so an entry present but empty replaces the default,
    // unlike WindowsDir above.
    auto loginValue = [&](const char* key, std::string& value) {
        if (ini.valueExists("Login", key)) value = ini.readString("Login", key);
    };
    loginValue("PlanUser", s.login.planUser);
    loginValue("PlanAlias", s.login.planAlias);
    loginValue("PlanPassword", s.login.planPassword);
    loginValue("CustomerUser", s.login.customerUser);
    loginValue("CustomerAlias", s.login.customerAlias);
    loginValue("CustomerPassword", s.login.customerPassword);
    return s;
}

std::optional<std::string> SuiteSettings::alias(const std::string& name) const {
    // Keys were upper-cased by load(), so the name must be too.
    const auto it = aliases.find(text::upper(text::trim(name)));
    if (it == aliases.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform
