/*
 * Presents files, folders and drives as elements whose properties read and change the disk, and
 * gives file-based models their path handling. Paths are kept as written, in Windows or native
 * form, and turned into native ones just before a disk call. File details live in a search record,
 * filled by a folder listing or by SetReadInfo, so getters such as GetFileSize show that snapshot.
 * Setting a folder's name lists it recursively, and activating a drive does the same from its
 * root.
 */
#include "framework/E_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "framework/E_Class.h"
#include "platform/fs/fs.h"
#include "platform/fs/settings.h"
#include "platform/ini/ini.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace stdfs = std::filesystem;
using platform::text::DateTime;

namespace {

// Either slash counts, so mixed paths such as C:\data/maps split at the last one of either kind.
std::size_t lastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

// The separator a path uses: "\" for Windows paths, "/" for native ones.
char separatorOf(std::string_view path) {
    // A backslash or a drive letter decides for Windows: "C:" has no separator yet but still gets
    // a backslash. A bare name such as "maps" also falls back to the backslash.
    const bool windows = path.find('\\') != std::string_view::npos ||
                         (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])));
    if (windows) return '\\';
    return path.find('/') != std::string_view::npos ? '/' : '\\';
}

// Leaves a path that already ends in either slash alone: "data/maps" becomes "data/maps/", while
// "data/maps/" is unchanged.
std::string withSeparator(const std::string& path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path;
    return path + separatorOf(path);
}

// A path ending in a separator gives an empty name.
std::string namePart(std::string_view path) {
    const std::size_t sep = lastSeparator(path);
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// The native path of a Windows or native path; nothing when it cannot be mapped.
std::optional<stdfs::path> native(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // A mapping failure is turned into an empty result, so callers have one case to test and
    // property access does not raise.
    try {
        return platform::fs::toNative(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Whole days plus the fraction of the day: 06:00 is 21600 of 86400 seconds and adds 0.25.
double toSerial(const DateTime& t) {
    return platform::text::dateToSerial(t.date) +
           ((t.hour * 60 + t.minute) * 60 + t.second + t.millisecond / 1000.0) / 86400.0;
}

DateTime fromSerial(double serial) {
    DateTime t;
    // Floor rather than truncation keeps the day fraction positive before day zero: -1.25 splits
    // into day -2 and 0.75, which is 18:00.
    const double days = std::floor(serial);
    t.date = platform::text::serialToDate(days);
    auto ms = static_cast<std::int64_t>(std::llround((serial - days) * 86400000.0));
    // Rounding can reach a full day, which would give hour 24. A fraction of 0.999999999 rounds to
    // 86400000 ms and is held at 23:59:59.999 of the same day.
    if (ms >= 86400000) ms = 86399999;
    t.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    t.second = static_cast<int>(ms % 60);
    ms /= 60;
    t.minute = static_cast<int>(ms % 60);
    t.hour = static_cast<int>(ms / 60);
    return t;
}

// The attribute bits this system has: read-only, hidden, directory.
std::uint8_t attributesOf(unsigned platformAttributes) {
    // Other bits are dropped, so a record filled from the disk never carries the archive bit.
    return static_cast<std::uint8_t>(platformAttributes & (platform::fs::AttrReadOnly | platform::fs::AttrHidden |
                                                           platform::fs::AttrDirectory));
}

TSearchRec recordOf(const platform::fs::Entry& e) {
    TSearchRec rec;
    rec.Name = e.name;
    rec.Size = static_cast<std::int64_t>(e.size);
    rec.Attr = attributesOf(e.attributes);
    // A default time value stands for unknown and leaves the record's Time at its initial value.
    if (e.time != stdfs::file_time_type{}) rec.Time = toSerial(platform::fs::toDateTime(e.time));
    return rec;
}

// The search record of one path, as a listing of its folder gives it.
std::optional<TSearchRec> recordOfPath(const stdfs::path& file) {
    std::error_code ec;
    // Links are followed, so the record describes the target under the link's own name. A missing
    // target gives no record.
    const stdfs::file_status st = stdfs::status(file, ec);
    if (ec || !stdfs::exists(st)) return std::nullopt;
    platform::fs::Entry e;
    e.name = file.filename().string();
    e.path = file;
    e.isDirectory = stdfs::is_directory(st);
    e.attributes = e.isDirectory ? platform::fs::AttrDirectory : 0u;
    // Hidden comes from a leading dot in the name, which is why the attribute cannot be switched
    // on its own later.
    if (!e.name.empty() && e.name[0] == '.') e.attributes |= platform::fs::AttrHidden;
    // Only the owner's write bit counts; a file writable by the group alone is still reported as
    // read-only.
    if ((st.permissions() & stdfs::perms::owner_write) == stdfs::perms::none) e.attributes |= platform::fs::AttrReadOnly;
    if (!e.isDirectory) {
        const auto size = stdfs::file_size(file, ec);
        // A failed size query gives 0 instead of losing the whole record.
        e.size = ec ? 0 : size;
    }
    const auto time = stdfs::last_write_time(file, ec);
    if (!ec) e.time = time;
    return recordOf(e);
}

// Never returns, so setters call it before changing the record and the old attributes stay intact.
[[noreturn]] void refuse(std::string_view attribute, const std::string& file) {
    throw fw::PropertyError("Atribut " + std::string(attribute) + " souboru " + file +
                            " nemá na tomto systému obdobu a nelze jej nastavit.");
}

// The directories being listed, as device and inode: a link back to one of
// them is not listed again.
std::set<std::pair<dev_t, ino_t>>& listing() {
    static std::set<std::pair<dev_t, ino_t>> active;
    return active;
}

}  // namespace

// --- TFileElement ------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TFileElement,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName"),
    fw::ro<&Self::GetExists>("Exists").notStored(),
    fw::ro<&Self::GetFilePath>("FilePath").notStored(),
    fw::prop<&Self::GetFileExt, &Self::SetFileExt>("FileExt").notStored(),
    fw::ro<&Self::GetFileSize>("FileSize").notStored(),
    fw::prop<&Self::GetFileTime, &Self::SetFileTime>("FileTime").ofType(fw::types::DateTime()).notStored(),
    fw::prop<&Self::GetFileTimeString, &Self::SetFileTimeString>("FileTimeString").notStored(),
    fw::prop<&Self::GetAttributes, &Self::SetAttributes>("Attributes").notStored(),
    fw::prop<&Self::GetAttrReadOnly, &Self::SetAttrReadOnly>("AttrReadOnly").notStored(),
    fw::prop<&Self::GetAttrHidden, &Self::SetAttrHidden>("AttrHidden").notStored(),
    fw::prop<&Self::GetAttrSysFile, &Self::SetAttrSysFile>("AttrSysFile").notStored(),
    fw::ro<&Self::GetAttrVolumeID>("AttrVolumeID").notStored(),
    fw::ro<&Self::GetAttrDirectory>("AttrDirectory").notStored(),
    fw::prop<&Self::GetAttrArchive, &Self::SetAttrArchive>("AttrArchive").notStored(),
    fw::wo<&Self::SetReadInfo>("ReadInfo").notStored())

void TFileElement::SetFileName(const std::string& name) { fileName_ = name; }

// True for regular files only, so an existing folder gives false. Errors end up in ec and also
// read as false.
bool TFileElement::GetExists() const {
    const auto file = native(fileName_);
    std::error_code ec;
    return file && stdfs::is_regular_file(*file, ec);
}

std::string TFileElement::GetFilePath() const {
    const std::size_t sep = lastSeparator(fileName_);
    // The result keeps its trailing separator; a bare file name gives "\" rather than an empty
    // string.
    return sep == std::string::npos ? std::string("\\") : fileName_.substr(0, sep + 1);
}

std::string TFileElement::GetFileExt() const {
    // Only the name part is searched, so a dot in a folder name is never taken for an extension.
    // "a.tar.gz" gives "gz".
    const std::string name = namePart(fileName_);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Renames the file on disk through SetName and is refused under the same conditions. With
// "plan.txt", both "bak" and ".bak" lead to "plan.bak".
void TFileElement::SetFileExt(const std::string& ext) {
    std::string name = namePart(fileName_);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    SetName(name + (ext.empty() || ext[0] != '.' ? "." : "") + ext);
}

std::int32_t TFileElement::GetFileSize() const {
    // The property is 32-bit: a file of 3000000000 bytes reads as 2147483647 instead of wrapping
    // to a negative number.
    return static_cast<std::int32_t>(std::min<std::int64_t>(rec_.Size, INT32_MAX));
}

void TFileElement::SetFileTime(double time) {
    // The record takes the time even when the path cannot be mapped or the disk refuses it; disk
    // errors are not raised.
    rec_.Time = time;
    if (const auto file = native(fileName_)) {
        std::error_code ec;
        stdfs::last_write_time(*file, platform::fs::toFileTime(fromSerial(time)), ec);
    }
}

std::string TFileElement::GetFileTimeString() const { return platform::text::dateTimeToText(fromSerial(rec_.Time)); }

// Accepts a date, optionally followed by a blank and hours:minutes or hours:minutes:seconds. Any
// part that does not parse ends the call with the file time unchanged.
void TFileElement::SetFileTimeString(const std::string& text) {
    const std::string trimmed = platform::text::trim(text);
    const std::size_t blank = trimmed.find(' ');
    const auto date = platform::text::textToDate(trimmed.substr(0, blank));
    if (!date) return;
    DateTime t;
    t.date = *date;
    if (blank != std::string::npos) {
        int parts[3] = {0, 0, 0};
        int count = 0;
        std::string_view rest = std::string_view(trimmed).substr(blank + 1);
        // Takes up to three numbers between colons: "14:05" fills 14 and 5 and leaves the seconds
        // at 0.
        while (!rest.empty() && count < 3) {
            const std::size_t colon = rest.find(':');
            const auto value = platform::text::textToInt(rest.substr(0, colon));
            if (!value || *value < 0) return;
            parts[count++] = static_cast<int>(*value);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        // Text left after three numbers, a lone hour or an out-of-range part is rejected, so 24:00
        // is not accepted.
        if (!rest.empty() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return;
        t.hour = parts[0];
        t.minute = parts[1];
        t.second = parts[2];
    }
    SetFileTime(toSerial(t));
}

void TFileElement::SetAttributes(std::uint8_t attributes) {
    // Directory and volume-label bits are not set on a file; the others must
    // exist here.
    const std::uint8_t now = rec_.Attr;
    using namespace fw::fileattr;
    // Only a change of the hidden bit is refused, so attributes read from a hidden file can be
    // written back. All refusals come before the record is touched.
    if ((attributes ^ now) & Hidden) refuse("skrytý (Hidden)", fileName_);
    if (attributes & SysFile) refuse("systémový (SysFile)", fileName_);
    if (attributes & Archive) refuse("archivovat (Archive)", fileName_);
    // Just the read-only bit is taken from the argument. A hidden record given Hidden and ReadOnly
    // ends with both; a directory bit already present stays.
    rec_.Attr = static_cast<std::uint8_t>((now & ~ReadOnly) | (attributes & ReadOnly));
    ApplyAttributes(rec_.Attr);
}

void TFileElement::SetAttrReadOnly(bool on) {
    rec_.Attr = static_cast<std::uint8_t>(on ? rec_.Attr | fw::fileattr::ReadOnly : rec_.Attr & ~fw::fileattr::ReadOnly);
    ApplyAttributes(rec_.Attr);
}

void TFileElement::SetAttrHidden(bool on) {
    // Writing the current state back is accepted; only a real change raises.
    if (on != GetAttrHidden()) refuse("skrytý (Hidden)", fileName_);
}

void TFileElement::SetAttrSysFile(bool on) {
    if (on) refuse("systémový (SysFile)", fileName_);
}

void TFileElement::SetAttrArchive(bool on) {
    if (on) refuse("archivovat (Archive)", fileName_);
}

// Maps the read-only bit to write permissions and leaves the read and execute bits alone. Disk
// errors are not raised.
void TFileElement::ApplyAttributes(std::uint8_t attributes) {
    const auto file = native(fileName_);
    if (!file) return;
    std::error_code ec;
    constexpr auto writeBits = stdfs::perms::owner_write | stdfs::perms::group_write | stdfs::perms::others_write;
    if (attributes & fw::fileattr::ReadOnly) {
        stdfs::permissions(*file, writeBits, stdfs::perm_options::remove, ec);
    } else {
        // The process mask can be read only by setting it, so it is put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // Write access returns only where the mask permits it, but always for the owner: mask 022
        // gives 0200, mask 002 gives 0220.
        const auto allowed = static_cast<stdfs::perms>(0222 & ~mask) | stdfs::perms::owner_write;
        stdfs::permissions(*file, allowed, stdfs::perm_options::add, ec);
    }
}

// Works as a trigger: writing true re-reads the record from disk, writing false does nothing. A
// file that is gone or cannot be mapped resets the record, so old details do not linger.
void TFileElement::SetReadInfo(bool refresh) {
    if (!refresh) return;
    const auto file = native(fileName_);
    const auto rec = file ? recordOfPath(*file) : std::nullopt;
    rec_ = rec ? *rec : TSearchRec{};
}

std::string TFileElement::GetName() const {
    std::string name = namePart(fileName_);
    // Without a file name, or with a path ending in a separator, the ordinary element name is used
    // instead.
    return name.empty() ? TOwnerEntity::GetName() : name;
}

// Renames the file on disk as well as the element. If any check or the rename itself fails, the
// record and the stored path keep the old name.
void TFileElement::SetName(const std::string& name) {
    // Only a plain file name: the file stays in its folder.
    if (fileName_.empty() || name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\/") != std::string::npos)
        return;
    const std::size_t sep = lastSeparator(fileName_);
    const std::string newPath = (sep == std::string::npos ? std::string() : fileName_.substr(0, sep + 1)) + name;
    const auto from = native(fileName_);
    const auto to = native(newPath);
    if (!from || !to) return;
    std::error_code ec;
    if (stdfs::exists(*to, ec)) return;  // never over another file
    stdfs::rename(*from, *to, ec);
    if (ec) return;
    rec_.Name = name;
    SetFileName(newPath);
}

// --- TDirectoryElement ----------------------------------------------------------------------------

FP_DEFINE_CLASS(TDirectoryElement,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName").notStored(),
    fw::field<&Self::DirOnly>("DirOnly").def(0))

void TDirectoryElement::SetFileName(const std::string& name) {
    // A folder inside another folder element takes no new name here, so the tree is re-rooted only
    // from its top.
    if (FindOwnerByClass(TDirectoryElement::staticClass())) return;
    // Setting the same name again does not refresh the listing; the stored name has to change or
    // be cleared first.
    if (platform::text::equalNoCase(name, GetFileName())) return;
    StoreFileName(name);
    FreeAll();

    const auto folder = native(name);
    // The path is followed through links to a device and inode, so the same folder is recognised
    // under any name.
    struct stat st {};
    if (!folder || ::stat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    // If /a/b is a link to /a, b resolves to the pair already in the set and stays without
    // children; otherwise the recursion would not end.
    if (!listing().insert(id).second) return;
    // The destructor removes the pair even if listing throws; a pair left behind would make later
    // listings of that folder come out empty.
    struct Done {
        std::pair<dev_t, ino_t> id;
        ~Done() { listing().erase(id); }
    } done{id};

    using namespace platform::fs;
    const unsigned mask = DirOnly ? AttrDirectory : AttrDirectory | AttrHidden | AttrArchive | AttrReadOnly;
    const std::string prefix = withSeparator(name);
    for (const Entry& entry : list(*folder, "*", mask)) {
        std::unique_ptr<TFileElement> child;
        if (entry.isDirectory) {
            auto directory = std::make_unique<TDirectoryElement>();
            // Must precede SetFileName, which lists the subfolder at once and reads this flag.
            directory->DirOnly = DirOnly;
            child = std::move(directory);
        } else if (DirOnly) {
            continue;
        } else {
            child = std::make_unique<TFileElement>();
        }
        child->SetSearchRec(recordOf(entry));
        // Not a member yet: a subdirectory lists itself.
        child->SetFileName(prefix + entry.name);
        // The extension must be in capitals. The swap happens before AddElement, so the parent
        // receives only the final object.
        if (child->GetFileExt() == "VLM") {
            auto unit = std::make_unique<TVelmarUnitElement>();
            unit->SetFileName(child->GetFileName());
            child = std::move(unit);
        }
        AddElement(child.release());
    }
}

// --- Drives ------------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TLogicalDriveElement,
    fw::prop<&Self::GetActive, &Self::SetActive>("Active").notStored(),
    fw::ro<&Self::GetDriveType>("DriveType").notStored(),
    fw::ro<&Self::GetDriveTypeString>("DriveTypeString").notStored(),
    fw::field<&Self::RootName>("RootName"))

void TLogicalDriveElement::SetActive(bool active) {
    // Acts on changes only: activating drive D sets "D:\" and lists it, and activating it again
    // does nothing.
    if (active != active_) {
        if (active) {
            SetFileName(std::string(1, RootName) + ":\\");
        } else {
            // The listing is freed explicitly because StoreFileName only replaces the name. With
            // the old root still stored, SetFileName would see an equal name and return early.
            FreeAll();
            StoreFileName({});  // so that activating lists the drive again
        }
    }
    active_ = active;
}

// A drive is a letter mapped to a folder in the settings. It counts as a hard disk while that
// folder exists; otherwise it is reported as missing. The letter is looked up in upper case.
TDriveType TLogicalDriveElement::GetDriveType() const {
    const auto& drives = platform::SuiteSettings::current().drives;
    const auto it = drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(RootName))));
    std::error_code ec;
    if (it == drives.end() || !stdfs::is_directory(it->second, ec)) return TDriveType::DontExists;
    return TDriveType::HardDisk;
}

std::string TLogicalDriveElement::GetDriveTypeString() const {
    switch (GetDriveType()) {
    case TDriveType::Unknown: return "UnKnown";
    case TDriveType::DontExists: return "not found ";
    case TDriveType::Floppy: return "FD";
    case TDriveType::HardDisk: return "HD";
    case TDriveType::Network: return "REMOTE disk";
    case TDriveType::CDROM: return "CDROM";
    case TDriveType::RAM: return "RAM Disk";
    }
    return {};
}

FP_DEFINE_CLASS(TLocalComputerElement)

TLocalComputerElement::TLocalComputerElement() {
    // Adds one drive element per letter mapped in the settings. None is activated here, so
    // building the tree lists no folders.
    for (const auto& [letter, folder] : platform::SuiteSettings::current().drives) {
        (void)folder;
        if (letter < 'A' || letter > 'Z') continue;
        auto* drive = new TLogicalDriveElement;
        // Has to be set before GetDriveTypeString, which looks the drive up by this letter; a
        // mapped and existing C gives the text "C HD".
        drive->RootName = letter;
        drive->SetName(std::string(1, letter) + " " + drive->GetDriveTypeString());
        AddElement(drive);
    }
}

// --- Other files and file models ---------------------------------------------------------------

FP_DEFINE_CLASS(TTextFileElement)

FP_DEFINE_CLASS(TVelmarUnitElement,
    fw::prop<&Self::GetDescription, &Self::Ignore>("Description").notStored(),
    fw::prop<&Self::GetVersion, &Self::Ignore>("Version").notStored(),
    fw::prop<&Self::GetAdmin, &Self::Ignore>("Admin").notStored(),
    fw::prop<&Self::GetTechTopic, &Self::Ignore>("TechTopic").notStored(),
    fw::prop<&Self::GetTopic, &Self::Ignore>("Topic").notStored())

std::string TVelmarUnitElement::Read(std::string_view key) const {
    const std::string file = GetFileName();
    if (file.empty()) return {};
    try {
        return platform::ini::IniFile(file).readString("Unit_Description", key);
    } catch (const std::exception&) {
        return {};
    }
}

FP_DEFINE_CLASS(TVelmarUnits,
    fw::ro<&Self::Admins>("Admins").notStored(),
    fw::ro<&Self::TechTopics>("TechTopics").notStored(),
    fw::ro<&Self::Topics>("Topics").notStored(),
    fw::ro<&Self::Units>("Units").notStored(),
    fw::wo<&Self::SetNextUnit>("NextUnit").notStored())

TOwnerEntity* TVelmarUnits::Member(const std::string& name) {
    if (auto* found = dynamic_cast<TOwnerEntity*>(FindByName(name))) return found;
    auto* created = new TOwnerEntity(name);
    AddElement(created);
    return created;
}

FP_DEFINE_CLASS(TFileModel,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName"),
    fw::prop<&Self::GetPath, &Self::SetPath>("Path").notStored())

std::string TFileModel::GetPath() const {
    const std::string name = GetFileName();
    const std::size_t sep = lastSeparator(name);
    return sep == std::string::npos ? std::string() : name.substr(0, sep + 1);
}

// Moves the name to another folder and keeps its last part: C:\a\x.txt with path D:\b becomes
// D:\b\x.txt, and an empty path leaves just x.txt.
void TFileModel::SetPath(const std::string& path) {
    const std::string file = namePart(GetFileName());
    SetFileName(path.empty() ? file : withSeparator(path) + file);
}

FP_DEFINE_CLASS(TFilePathModel, fw::field<&Self::Path1>("Path1"))

FP_DEFINE_CLASS(TFileBasedEntity,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName").notStored(),
    fw::field<&Self::Error>("Error").def(0))

void TFileBasedEntity::SetFileName(const std::string& name) {
    fileName_ = name;
    // Cleared before the checks so a failure from an earlier file does not remain.
    Error = 0;
    if (name.empty()) {
        Error = 11;
        return;
    }
    const auto file = native(name);
    std::error_code ec;
    if (!file || !stdfs::exists(*file, ec)) {
        Error = 12;
        return;
    }
    try {
        LoadFromFile(name);
    } catch (...) {
        Error = 13;
    }
}

// Loads nothing here, so an existing path ends with Error 0. A loader reports failure by throwing,
// which SetFileName turns into 13.
void TFileBasedEntity::LoadFromFile(const std::string&) {}

namespace fw {
// Makes these classes available to CreateElementByClassName. Meant to run once, since each call
// would add another set of entries to the registry.
void registerFileElements() {
    for (const ClassInfo* cls :
         {&TFileElement::staticClass(), &TDirectoryElement::staticClass(), &TLogicalDriveElement::staticClass(),
          &TLocalComputerElement::staticClass(), &TTextFileElement::staticClass(), &TFileModel::staticClass(),
          &TFilePathModel::staticClass(), &TFileBasedEntity::staticClass(), &TVelmarUnitElement::staticClass(),
          &TVelmarUnits::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace fw
