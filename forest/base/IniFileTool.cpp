/*
 * Gives access to one INI file through properties, in single values or whole sections. Every
 * access maps the stored name to a native path and opens the file again, so no content is kept
 * between calls. Reads and the single-value write stop when the file is absent, while the list
 * write does not check.
 */
#include "forest/base/IniFileTool.h"

#include "framework/E_Class.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"

#include <system_error>

namespace forest {

namespace {

// True for "data.ini", false for "sub/data.ini" or "C:data.ini", so only a plain name is looked up
// in the Windows directory.
bool jeHoleJmeno(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos;
}

// The error_code overload turns a failed query into false instead of an exception; a directory is
// false too.
bool existuje(const std::filesystem::path& cesta) {
    std::error_code ec;
    return std::filesystem::is_regular_file(cesta, ec);
}

}  // namespace

FP_DEFINE_CLASS(TIniFileTool,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName"),
    fw::field<&Self::Section>("Section"),
    fw::field<&Self::Ident>("Ident"),
    fw::field<&Self::DefaultValue>("DefaultValue"),
    fw::prop<&Self::GetPreSetStringListElement, &Self::SetPreSetStringListElement>("PreSetStringListElement")
        .notStored(),
    fw::prop<&Self::GetValue, &Self::SetValue>("Value").notStored(),
    fw::ro<&Self::GetIdentsElement>("IdentsElement").notStored(),
    fw::prop<&Self::GetValuesElement, &Self::SetValuesElement>("ValuesElement").notStored())

void TIniFileTool::SetFileName(const std::string& name) {
    fileName_ = name;
    if (!jeHoleJmeno(name)) return;
    // The current folder goes first: a file there keeps its bare name even if the Windows
    // directory has one too.
    if (existuje(std::filesystem::current_path() / name)) return;
    const std::filesystem::path ve = platform::fs::findNoCase(platform::fs::windowsDir(), name);
    if (!ve.empty() && existuje(ve)) fileName_ = ve.string();
}

std::filesystem::path TIniFileTool::soubor() const {
    if (fileName_.empty()) return {};
    try {
        return platform::ini::IniFile(fileName_).path();
    } catch (const std::exception&) {
        return {};  // a path that cannot be mapped names no file
    }
}

bool TIniFileTool::SouborExistuje() const {
    const auto cesta = soubor();
    return !cesta.empty() && existuje(cesta);
}

std::string TIniFileTool::GetValue() const {
    if (!SouborExistuje()) return {};
    return platform::ini::IniFile::atNativePath(soubor()).readString(Section, Ident, DefaultValue);
}

void TIniFileTool::SetValue(const std::string& value) {
    if (!SouborExistuje()) return;
    platform::ini::IniFile::atNativePath(soubor()).writeString(Section, Ident, value);
}

TStringListElement* TIniFileTool::cilovySeznam() {
    if (TStringListElement* preset = preSet_.get()) return preset;
    return new TStringListElement;
}

TStringListElement* TIniFileTool::GetIdentsElement() {
    if (!SouborExistuje()) return nullptr;
    const auto ini = platform::ini::IniFile::atNativePath(soubor());
    const std::vector<std::string> klice = ini.keys(Section);
    if (klice.empty()) return nullptr;
    // Taken only after the empty checks, so a null result neither creates a list nor touches the
    // preset one.
    TStringListElement* seznam = cilovySeznam();
    for (const std::string& klic : klice) seznam->NextName(klic);
    const int pocet = seznam->GetCount();
    // The index runs from 0, so members that a preset list held before are also read from this
    // section by name.
    for (int i = 0; i < pocet; ++i) seznam->SetValueAt(i, ini.readString(Section, seznam->GetNameAt(i)));
    return seznam;
}

TStringListElement* TIniFileTool::GetValuesElement() {
    if (!SouborExistuje()) return nullptr;
    const auto hodnoty = platform::ini::IniFile::atNativePath(soubor()).values(Section);
    if (hodnoty.empty()) return nullptr;
    std::vector<std::string> radky;
    // The INI key is dropped: an entry "1=Oak=5" passes on the line "Oak=5".
    for (const auto& [klic, hodnota] : hodnoty) radky.push_back(hodnota);
    TStringListElement* seznam = cilovySeznam();
    seznam->NextStringList(radky);
    return seznam;
}

void TIniFileTool::SetValuesElement(TStringListElement* list) {
    if (!list || fileName_.empty()) return;
    // Opened by the stored name without the existence test, which is what lets a missing file be
    // created.
    auto ini = platform::ini::IniFile(fileName_);
    const int pocet = list->GetCount();
    for (int i = 0; i < pocet; ++i) ini.writeString(Section, list->GetNameAt(i), list->GetValueAt(i));
}

void registerIniFileTool() { RegisterElementClass(TIniFileTool::staticClass()); }

}  // namespace forest
