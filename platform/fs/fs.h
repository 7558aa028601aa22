#pragma once
// Paths and the file system.  Paths in INI files, scripts and built-in
// defaults are Windows paths ("C:\RQL\DATA\ZDROJ", "\ciselnik\LHC_KPV.DB");
// toNative turns them into paths of this machine.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/regional.h"

namespace platform::fs {

namespace stdfs = std::filesystem;

// Raised when a path cannot be mapped (an unmapped drive letter, ...); the
// message names the path.
class PathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Windows or native path to a native path: backslashes become "/", a drive
// letter maps to the folder the suite's settings give for it, a path without
// a drive that starts with "\" is taken from the root of the default drive
// (the drive "C" mapping, else "/"), a path starting with "/" is native, a
// relative path is taken from `base` (the current folder when empty), so the
// result is absolute; "." and ".." are resolved (".." stops at the drive's
// folder); each component that exists is matched case-insensitively against
// the folder's entries, and the first missing component and the rest are kept
// as written.  A trailing separator is kept.  An unmapped drive letter or a
// network path ("\\server\share") raises PathError naming the path.
stdfs::path toNative(std::string_view path, const stdfs::path& base = {});

// The folder of the running executable.
stdfs::path programDir();
// The "Windows directory": the folder the suite's settings name, by default
// the suite's configuration folder.  Created when missing.
stdfs::path windowsDir();
// The computer's network name (the host name).
std::string computerName();

// An existing file or folder whose name matches case-insensitively, in the
// given folder; empty when none.
stdfs::path findNoCase(const stdfs::path& folder, std::string_view name);

enum Attr : unsigned {
    AttrReadOnly = 1,
    AttrHidden = 2,  // a name starting with "."
    AttrDirectory = 16,
    AttrArchive = 32,  // every regular file
    AttrAny = 0xffff,
};

struct Entry {
    std::string name;  // as on disk (UTF-8)
    stdfs::path path;
    bool isDirectory = false;
    std::uintmax_t size = 0;
    stdfs::file_time_type time;
    unsigned attributes = 0;
};

// Entries of a folder whose names match one of the masks (case-insensitive
// wildcards "*" and "?"; several masks separated by ";", e.g. "tn.are;tn.pnt";
// "*.*" and "*" match every name) and whose attributes pass the filter: a
// directory is listed only when AttrDirectory is in `attributes`, a hidden
// entry only with AttrHidden.  "." and ".." are never listed.  Sorted by name.
std::vector<Entry> list(const stdfs::path& folder, std::string_view masks,
                        unsigned attributes = AttrArchive | AttrReadOnly);
bool matchesMask(std::string_view name, std::string_view masks);

// True when a file can be created in the folder (tries, then removes it).
bool isWritable(const stdfs::path& folder);

// Size and last write time of a file; nullopt when it does not exist.
std::optional<std::uintmax_t> fileSize(const stdfs::path& file);
std::optional<stdfs::file_time_type> fileTime(const stdfs::path& file);
// A file time as local date and time, and back.
text::DateTime toDateTime(stdfs::file_time_type time);
stdfs::file_time_type toFileTime(const text::DateTime& time);

// The new contents of a file, written beside it and then put in its place in
// one step, so that readers, a crash or a power loss find the old file or the
// new one, never a mix.  The bytes go to a hidden temporary file
// ".<name>.XXXXXX" in the file's folder (with the file's permissions), and
// commit() flushes it, renames it over the file and flushes the folder.
//
// The writer holds a record lock on its temporary file until it is renamed or
// removed, and the kernel drops the lock when a writer dies: a temporary file
// of the name that nobody holds was left by a writer that was killed.  Making
// a new one removes such leftovers of the same file first, and never touches
// one that a running writer holds.
//
// The file is taken as named: a symbolic link is replaced, not followed.
// Failures throw std::runtime_error naming the file; the file is then as it
// was, and the temporary file is removed when the object goes.
class ReplacementFile {
public:
    explicit ReplacementFile(const stdfs::path& file);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const stdfs::path& file() const { return file_; }
    const stdfs::path& temporary() const { return temp_; }
    // Appends the bytes to the new contents.
    void write(std::string_view bytes);
    // The new contents are flushed to disk and take the file's place; the
    // folder is flushed, so the replacement survives a power loss once this
    // returns.
    void commit();

private:
    stdfs::path file_;
    stdfs::path temp_;
    int fd_ = -1;
};

// Replaces the file's contents with the bytes through a ReplacementFile; a
// symbolic link is followed (the file it points to is replaced) and the
// file's permissions are kept.  Throws std::runtime_error naming the file (the
// one pointed to) when that fails; the old file is then as it was.
void writeFileAtomic(const stdfs::path& file, std::string_view bytes);

// Flushes a folder's entries (names created, renamed or removed) to disk.
// Best effort: a folder that cannot be opened or flushed is left as it is.
void syncFolder(const stdfs::path& folder);

}  // namespace platform::fs
