#pragma once
// The INI-file tool: one value, the keys of a section or the values of a
// section of an INI file, as text or as framework string lists.
#include <filesystem>
#include <string>

#include "framework/E_type.h"
#include "framework/Tools.h"

namespace forest {

class TIniFileTool : public TTool {
    FP_CLASS(TIniFileTool, TTool)
public:
    using TTool::TTool;

    // A Windows or native path; a bare name is a file in the Windows
    // directory.  A bare name of a file that is not in the current folder but
    // is in the Windows directory becomes that file's full path.
    const std::string& GetFileName() const { return fileName_; }
    void SetFileName(const std::string& name);
    std::string Section;
    std::string Ident;
    std::string DefaultValue;
    // The list IdentsElement and ValuesElement fill instead of a new one (not owned).
    TStringListElement* GetPreSetStringListElement() const { return preSet_.get(); }
    void SetPreSetStringListElement(TStringListElement* list) { preSet_ = list; }

    // Whether the file exists.
    bool SouborExistuje() const;

    // Section/Ident, DefaultValue when absent; empty when the file does not
    // exist.  Writing writes only into a file that exists.
    std::string GetValue() const;
    void SetValue(const std::string& value);
    // The section's key names as members, each with the key's value; null
    // when the file does not exist or the section has no key.  The members
    // go into PreSetStringListElement (appended) or into a new list, which
    // then belongs to the caller.
    TStringListElement* GetIdentsElement();
    // The section's values read as "name=value" lines (empty ones skipped, a
    // line without "=" a member of that name); null likewise; into
    // PreSetStringListElement or a new list as above.
    TStringListElement* GetValuesElement();
    // Writes every member of the list into the section as key = its name,
    // value = its value (the file is created when missing).
    void SetValuesElement(TStringListElement* list);

private:
    std::filesystem::path soubor() const;
    TStringListElement* cilovySeznam();

    std::string fileName_;
    fw::Weak<TStringListElement> preSet_;
};

// Registers the classes of this module.
void registerIniFileTool();

}  // namespace forest
