#pragma once
// The version information of a program file.  The suite's own programs carry
// it in the section ".fpversion" that the build puts into every executable
// linking the framework (product name and version from the build); any other
// file reads as a file without version information ("InfoSize=0").
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "framework/TypInfo.h"

class TFileVersion : public TPersistent {
    FP_CLASS(TFileVersion, TPersistent)
public:
    TFileVersion();
    explicit TFileVersion(const std::string& fileName) : TFileVersion() { SetFileName(fileName); }

    const std::string& GetFileName() const { return fileName_; }
    // Reads the file's version information.
    void SetFileName(const std::string& fileName);
    // Empty after a successful read, else the reason; "Empty FileName" at first.
    const std::string& Error() const { return error_; }

    std::uint16_t MajorVersion() const { return error_.empty() ? version_[0] : 0; }
    std::uint16_t MinorVersion() const { return error_.empty() ? version_[1] : 0; }
    std::uint16_t Release() const { return error_.empty() ? version_[2] : 0; }
    std::uint16_t Build() const { return error_.empty() ? version_[3] : 0; }
    std::uint32_t FileFlags() const { return error_.empty() ? fileFlags_ : 0; }
    std::uint32_t FileFlagsMask() const { return error_.empty() ? fileFlagsMask_ : 0; }
    // The display name of the language of the version texts.
    std::string Language() const;
    // The version text of that name: empty when absent (or after an error),
    // "No <name>" when present but empty.
    std::string InfoString(std::string_view name) const;

    std::string CompanyName() const { return InfoString("CompanyName"); }
    std::string FileDescription() const { return InfoString("FileDescription"); }
    std::string FileVersion() const { return InfoString("FileVersion"); }
    std::string InternalName() const { return InfoString("InternalName"); }
    std::string LegalCopyright() const { return InfoString("LegalCopyright"); }
    std::string OriginalFilename() const { return InfoString("OriginalFilename"); }
    std::string ProductName() const { return InfoString("ProductName"); }
    std::string ProductVersion() const { return InfoString("ProductVersion"); }

private:
    void Drop(const std::string& error);

    std::string fileName_;
    std::string error_ = "Empty FileName";
    std::map<std::string, std::string> strings_;
    std::uint16_t version_[4] = {0, 0, 0, 0};
    std::uint32_t fileFlags_ = 0;
    std::uint32_t fileFlagsMask_ = 0;
    std::uint16_t language_ = 0;
};

namespace fw {
// The version information of this build, as it is put into the executables.
std::string_view buildVersionResource();
}  // namespace fw
