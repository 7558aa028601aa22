#pragma once
// The file system as elements: files, directories and drives that the tree
// walkers, conditions, the explorer and scripts reach through their
// published properties like any other element.
//
// Paths (FileName) are Windows paths ("C:\mapy\P0110.DBF", the drive letter
// mapped through the suite's drive map) or native paths ("/srv/mapy/..."); a
// listed directory names its entries with the separator its own path uses.
//
// Attributes on this system: read-only is the owner's write permission,
// hidden a name starting with ".", directory a directory.  The system,
// archive and volume-label attributes have no counterpart: they read as not
// set, and writing them (or hidden) raises fw::PropertyError naming the
// attribute and the file.
//
// What is stored in model files: the paths of files and file models and the
// flags of directories and drives.  Properties whose writing renames a file,
// changes its attributes or date, lists a directory or reads a file are not
// stored, so loading a model never touches the disk.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Elements.h"

// The search record of a file: what the last listing or refresh found.
struct TSearchRec {
    double Time = 0;            // the file's date and time (days since 30.12.1899)
    std::int64_t Size = 0;
    std::uint8_t Attr = 0;      // the attribute bits below
    std::string Name;
};

namespace fw::fileattr {
inline constexpr std::uint8_t ReadOnly = 1;
inline constexpr std::uint8_t Hidden = 2;
inline constexpr std::uint8_t SysFile = 4;
inline constexpr std::uint8_t VolumeID = 8;
inline constexpr std::uint8_t Directory = 16;
inline constexpr std::uint8_t Archive = 32;
inline constexpr std::uint8_t AnyFile = 63;
}  // namespace fw::fileattr

class TFileElement : public TOwnerEntity {
    FP_CLASS(TFileElement, TOwnerEntity)
public:
    TFileElement() = default;

    // The full path.
    virtual std::string GetFileName() const { return fileName_; }
    virtual void SetFileName(const std::string& name);

    // A regular file of that name exists (false for a directory).
    bool GetExists() const;
    // The directory part of FileName with its separator; "\" without one.
    std::string GetFilePath() const;
    // The extension without its point; empty without one.
    std::string GetFileExt() const;
    // Renames the file to the new extension (a point is put in front when
    // missing), as writing Name does.
    void SetFileExt(const std::string& ext);
    std::int32_t GetFileSize() const;
    double GetFileTime() const { return rec_.Time; }
    // Records the time and dates the file (when it can; else only the record).
    void SetFileTime(double time);
    // "d.m.yyyy h:mm:ss"; a text that does not read as a date is ignored.
    std::string GetFileTimeString() const;
    void SetFileTimeString(const std::string& text);
    std::uint8_t GetAttributes() const { return rec_.Attr; }
    void SetAttributes(std::uint8_t attributes);
    bool GetAttrReadOnly() const { return rec_.Attr & fw::fileattr::ReadOnly; }
    void SetAttrReadOnly(bool on);
    bool GetAttrHidden() const { return rec_.Attr & fw::fileattr::Hidden; }
    void SetAttrHidden(bool on);
    bool GetAttrSysFile() const { return rec_.Attr & fw::fileattr::SysFile; }
    void SetAttrSysFile(bool on);
    bool GetAttrVolumeID() const { return rec_.Attr & fw::fileattr::VolumeID; }
    bool GetAttrDirectory() const { return rec_.Attr & fw::fileattr::Directory; }
    bool GetAttrArchive() const { return rec_.Attr & fw::fileattr::Archive; }
    void SetAttrArchive(bool on);
    // true refreshes the search record from the file system.
    void SetReadInfo(bool refresh);

    // The file-name part of FileName.
    std::string GetName() const override;
    // Renames the file on disk; only a successful rename changes the element.
    void SetName(const std::string& name) override;
    bool IsNameStored() const override { return false; }

    const TSearchRec& SearchRec() const { return rec_; }
    void SetSearchRec(const TSearchRec& rec) { rec_ = rec; }

protected:
    // The path as stored, without the virtual writer.
    void StoreFileName(const std::string& name) { fileName_ = name; }

private:
    void ApplyAttributes(std::uint8_t attributes);
    TSearchRec rec_;
    std::string fileName_;
};

class TDirectoryElement : public TFileElement {
    FP_CLASS(TDirectoryElement, TFileElement)
public:
    // Only subdirectories are listed.
    bool DirOnly = false;

    // Lists the directory: its files and subdirectories become members, each
    // subdirectory listed in turn.  Ignored in a member of a listed directory
    // and for the current path in other letter case.
    void SetFileName(const std::string& name) override;
};

enum class TDriveType : std::uint8_t { Unknown, DontExists, Floppy, HardDisk, Network, CDROM, RAM };
FP_ENUM(TDriveType, "TDriveType", "Unknown", "DontExists", "Floppy", "HardDisk", "Network", "CDROM", "RAM")

// A drive of the suite's drive map; activating it lists its whole folder.
class TLogicalDriveElement : public TDirectoryElement {
    FP_CLASS(TLogicalDriveElement, TDirectoryElement)
public:
    bool GetActive() const { return active_; }
    void SetActive(bool active);
    // HardDisk when the letter is mapped to an existing folder, else DontExists.
    TDriveType GetDriveType() const;
    std::string GetDriveTypeString() const;
    char RootName = 'C';

    // An ordinary name, not derived from FileName.
    std::string GetName() const override { return TOwnerEntity::GetName(); }
    void SetName(const std::string& name) override { TOwnerEntity::SetName(name); }
    bool IsNameStored() const override { return TOwnerEntity::IsNameStored(); }

private:
    bool active_ = false;
};

// One drive element per drive of the drive map, named "<letter> <type>".
class TLocalComputerElement : public TOwnerEntity {
    FP_CLASS(TLocalComputerElement, TOwnerEntity)
public:
    TLocalComputerElement();
};

class TTextFileElement : public TFileElement {
    FP_CLASS(TTextFileElement, TFileElement)
};

// A source-unit file: its description is read from the file, an INI file,
// section "Unit_Description".
class TVelmarUnitElement : public TFileElement {
    FP_CLASS(TVelmarUnitElement, TFileElement)
public:
    std::string GetDescription() const { return Read("Description"); }
    std::string GetVersion() const { return Read("Version"); }
    std::string GetAdmin() const { return Read("Admin"); }
    std::string GetTechTopic() const { return Read("TechTopic"); }
    std::string GetTopic() const { return Read("Topic"); }
    void Ignore(const std::string&) {}

private:
    std::string Read(std::string_view key) const;
};

// A catalogue of source units with four member entities created on first use.
class TVelmarUnits : public TOwnerEntity {
    FP_CLASS(TVelmarUnits, TOwnerEntity)
public:
    TOwnerEntity* Admins() { return Member("Admins"); }
    TOwnerEntity* TechTopics() { return Member("Tech topics"); }
    TOwnerEntity* Topics() { return Member("Topics"); }
    TOwnerEntity* Units() { return Member("Units"); }
    void SetNextUnit(TFileElement*) {}

private:
    TOwnerEntity* Member(const std::string& name);
};

// A model that records a file name.
class TFileModel : public TOwnerEntity {
    FP_CLASS(TFileModel, TOwnerEntity)
public:
    virtual std::string GetFileName() const { return fileName_; }
    // The directory part of FileName with its separator.
    virtual std::string GetPath() const;
    virtual void SetFileName(const std::string& name) { fileName_ = name; }
    // The value with a separator, followed by the file-name part of FileName.
    virtual void SetPath(const std::string& path);

private:
    std::string fileName_;
};

class TFilePathModel : public TFileModel {
    FP_CLASS(TFilePathModel, TFileModel)
public:
    std::string Path1;
};

// An entity filled from a file when its FileName is written; Error records
// what failed: 11 an empty name, 12 a missing file, 13 the load raised.
class TFileBasedEntity : public TOwnerEntity {
    FP_CLASS(TFileBasedEntity, TOwnerEntity)
public:
    std::int32_t Error = 0;
    virtual std::string GetFileName() const { return fileName_; }
    virtual void SetFileName(const std::string& name);
    // Fills the entity; nothing here.
    virtual void LoadFromFile(const std::string& name);

private:
    std::string fileName_;
};

namespace fw {
void registerFileElements();
}  // namespace fw
