/*
 * Maps Windows paths to native ones, finds and lists folder entries without regard to case, and
 * replaces files so that the old content stays in place until the new one is complete. toNative
 * takes a drive's root from the suite's settings and walks the path by component, asking
 * findNoCase where the spelling differs. A ReplacementFile is built, written to as often as needed
 * and committed once; destroyed without a commit, it discards its temporary file. The lock on that
 * file tells a working writer from a leftover, which the next writer of the same name removes.
 * Path mapping and writing throw, while the size, time and listing queries show failure in their
 * results.
 */
#include "platform/fs/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/fs/settings.h"
#include "platform/text/text.h"

namespace platform::fs {

namespace {

// The entry itself is examined, not what a link leads to, so a dangling link counts as present. An
// error counts as absent.
bool entryExists(const stdfs::path& p) {
    std::error_code ec;
    return stdfs::symlink_status(p, ec).type() != stdfs::file_type::not_found && !ec;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Splits at "/" and resolves "." and ".." (".." at the floor is dropped).
std::vector<std::string> components(std::string_view rest) {
    // The work is on the text alone; links are not followed before "..". "a/./b//../c" gives a and
    // c: "b" is taken in and removed again.
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        // A search that finds no "/" gives npos, which min turns into the end of the text; pos
        // then steps past the end and the loop stops.
        const std::size_t next = std::min(rest.find('/', pos), rest.size());
        const std::string_view c = rest.substr(pos, next - pos);
        if (c == "..") {
            if (!out.empty()) out.pop_back();
        } else if (!c.empty() && c != ".") {
            out.emplace_back(c);
        }
        pos = next + 1;
    }
    return out;
}

// Wildcard match of one mask against a name, both already folded to upper case.
bool glob(std::u32string_view mask, std::u32string_view name) {
    // On a mismatch the last star takes in one more character and matching resumes behind it, so
    // no recursion is needed. For "*.TXT" and "A.B.TXT" the star first covers "A", fails at "B",
    // and grows until it covers "A.B".
    std::size_t m = 0, n = 0;
    std::size_t starM = std::u32string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == U'*') {
            starM = m++;
            starN = n;
        } else if (starM != std::u32string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    // Trailing stars may match nothing; anything else left in the mask asks for a character the
    // name no longer has.
    return m == mask.size();
}

// umask() can be read only by setting it, which would disturb other threads creating files at that
// moment, so the value is taken from /proc. The number there is octal; 022 serves when it is not
// found.
mode_t currentUmask() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

// The error is passed in because errno may be changed by clean-up calls made before this one.
[[noreturn]] void writeError(const stdfs::path& file, int err) {
    throw std::runtime_error("cannot write the file " + inQuotes(file.string()) + ": " +
                             std::strerror(err));
}

}  // namespace

stdfs::path toNative(std::string_view path, const stdfs::path& base) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    const auto& settings = SuiteSettings::current();

    stdfs::path root;
    std::string rest;
    // Looks at the path as given: after the replacement above "\\server" and "//server" would be
    // alike, and only the first is a network path here.
    if (p.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        throw PathError("the network path " + inQuotes(path) + " cannot be mapped to a folder");
    } else if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        // The keys are looked up as capital letters, so "d:" and "D:" lead to the same folder.
        const auto it = settings.drives.find(letter);
        if (it == settings.drives.end())
            throw PathError("the drive " + std::string(1, letter) + ": of the path " +
                            inQuotes(path) + " is not mapped to a folder in the suite's settings");
        root = it->second;
        // "D:data" and "D:\data" mean the same, both counted from the drive's root, as components
        // ignores the empty piece before a slash.
        rest = p.substr(2);
    } else if (!path.empty() && path[0] == '\\') {
        // A path from the root of no named drive belongs to C, or to "/" where C is not mapped.
        const auto it = settings.drives.find('C');
        root = it != settings.drives.end() ? it->second : stdfs::path("/");
        rest = p;
    } else if (!p.empty() && p[0] == '/') {
        root = "/";
        rest = p;
    } else {
        // Relative: ".." may climb out of the base folder, up to "/".
        stdfs::path b = base.empty() ? stdfs::current_path() : base;
        // The base must be absolute because the walk starts at "/". Base and path are resolved as
        // one text: "..\b" from "/data/a" gives "/data/b".
        if (b.is_relative()) b = stdfs::current_path() / b;
        root = "/";
        rest = b.generic_string() + "/" + p;
    }

    stdfs::path out = root;
    // Below a component that does not exist there is nothing to look up, so the rest is appended
    // as written. A file about to be created thus keeps the caller's spelling.
    bool missing = false;
    // components sees only the part after the root, so ".." cannot climb above a mapped drive's
    // folder.
    for (const std::string& c : components(rest)) {
        if (missing) {
            out /= c;
            continue;
        }
        const stdfs::path exact = out / c;
        // An exact spelling wins over one differing in case and saves reading the folder.
        if (entryExists(exact)) {
            out = exact;
            continue;
        }
        const stdfs::path found = findNoCase(out, c);
        if (found.empty()) {
            missing = true;
            out = exact;
        } else {
            out = found;
        }
    }
    // components loses a closing slash, and appending an empty name puts it back. A path without a
    // file name, such as "/", already ends in one.
    if (!p.empty() && p.back() == '/' && out.has_filename()) out /= "";
    return out;
}

stdfs::path programDir() {
    std::error_code ec;
    const stdfs::path exe = stdfs::read_symlink("/proc/self/exe", ec);
    // Without the link in /proc the current folder stands in.
    if (ec) return stdfs::current_path();
    return exe.parent_path();
}

stdfs::path windowsDir() {
    stdfs::path dir = SuiteSettings::current().windowsDir;
    if (dir.empty()) dir = SuiteSettings::configDir();
    std::error_code ec;
    // A failure is not reported here; the folder is returned anyway, and using it will show the
    // error.
    stdfs::create_directories(dir, ec);
    return dir;
}

std::string computerName() {
    char buf[256] = {};
    // A name that is too long may be cut without a terminator; the zeroed last byte, kept out of
    // the call, supplies one.
    if (gethostname(buf, sizeof buf - 1) != 0) return "localhost";
    std::string name(buf);
    const std::size_t dot = name.find('.');
    // Keeps the host part: "pc7.office" becomes "pc7". A dot in first place is left alone, as
    // cutting there would leave an empty name.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

stdfs::path findNoCase(const stdfs::path& folder, std::string_view name) {
    if (name.empty()) return {};
    const stdfs::path exact = folder / stdfs::path(std::string(name));
    if (entryExists(exact)) return exact;
    std::error_code ec;
    std::string best;
    // A folder that cannot be read ends the loop at once and gives the same answer as no match.
    for (auto it = stdfs::directory_iterator(folder, ec); !ec && it != stdfs::directory_iterator();
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Folder order is arbitrary, so among several matches the smallest in byte order is taken:
        // "DATA" before "Data".
        if (text::equalNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    if (best.empty()) return {};
    return folder / best;
}

bool matchesMask(std::string_view name, std::string_view masks) {
    // Folded once for all masks, and widened so that "?" stands for one code point and not for one
    // byte of a UTF-8 letter.
    const std::u32string folded = text::toUtf32(text::upper(name));
    std::size_t pos = 0;
    bool any = false;
    while (pos <= masks.size()) {
        const std::size_t next = std::min(masks.find(';', pos), masks.size());
        const std::string mask = text::trim(masks.substr(pos, next - pos));
        pos = next + 1;
        if (mask.empty()) continue;
        any = true;
        // As on Windows, "*.*" also takes names without a dot, which glob would refuse.
        if (mask == "*.*" || mask == "*") return true;
        if (glob(text::toUtf32(text::upper(mask)), folded)) return true;
    }
    return !any;  // no mask at all matches every name
}

std::vector<Entry> list(const stdfs::path& folder, std::string_view masks, unsigned attributes) {
    std::vector<Entry> out;
    std::error_code ec;
    for (auto it = stdfs::directory_iterator(folder, ec); !ec && it != stdfs::directory_iterator();
         it.increment(ec)) {
        Entry e;
        e.path = it->path();
        e.name = e.path.filename().string();
        // Names are sifted first, which spares the status call for entries that are not wanted.
        if (!matchesMask(e.name, masks)) continue;
        // Kept apart from ec so that trouble with one entry does not end the walk; a dangling link
        // is still listed, with size 0.
        std::error_code sec;
        const stdfs::file_status st = it->status(sec);
        e.isDirectory = st.type() == stdfs::file_type::directory;
        e.attributes = e.isDirectory ? AttrDirectory : AttrArchive;
        if (!e.name.empty() && e.name[0] == '.') e.attributes |= AttrHidden;
        // Reflects the owner's permission bit, not whether this process may write the file.
        if ((st.permissions() & stdfs::perms::owner_write) == stdfs::perms::none)
            e.attributes |= AttrReadOnly;
        // Folders and hidden names appear only when asked for; the other attributes are reported
        // but do not filter.
        if (e.isDirectory && !(attributes & AttrDirectory)) continue;
        if ((e.attributes & AttrHidden) && !(attributes & AttrHidden)) continue;
        if (!e.isDirectory) {
            const auto size = it->file_size(sec);
            e.size = sec ? 0 : size;
        }
        const auto time = it->last_write_time(sec);
        if (!sec) e.time = time;
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return text::compare(a.name, b.name) < 0; });
    return out;
}

bool isWritable(const stdfs::path& folder) {
    // Making a real file settles what permission bits alone cannot, such as a read-only mount.
    // mkstemp writes the final name into `name`, which the unlink below relies on.
    std::string name = (folder / "testZapi.XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    close(fd);
    return unlink(name.c_str()) == 0;
}

std::optional<std::uintmax_t> fileSize(const stdfs::path& file) {
    std::error_code ec;
    const auto size = stdfs::file_size(file, ec);
    // A failure gives nullopt, which keeps 0 for a file that really is empty.
    if (ec) return std::nullopt;
    return size;
}

std::optional<stdfs::file_time_type> fileTime(const stdfs::path& file) {
    std::error_code ec;
    const auto time = stdfs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return time;
}

text::DateTime toDateTime(stdfs::file_time_type time) {
    using namespace std::chrono;
    const auto sys = time_point_cast<milliseconds>(file_clock::to_sys(time));
    const auto secs = time_point_cast<seconds>(sys);
    auto ms = (sys - secs).count();
    std::time_t tt = system_clock::to_time_t(secs);
    // Casts round toward zero, so times before 1970 leave a negative rest. -1500 ms splits into -1
    // s and -500 ms, corrected here to -2 s and 500 ms.
    if (ms < 0) {
        ms += 1000;
        --tt;
    }
    std::tm local{};
    localtime_r(&tt, &local);
    text::DateTime t;
    t.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // The C library allows 60 for a leap second, which the clock parser of the database code would
    // refuse.
    t.second = std::min(local.tm_sec, 59);
    t.millisecond = static_cast<int>(ms);
    return t;
}

stdfs::file_time_type toFileTime(const text::DateTime& time) {
    using namespace std::chrono;
    std::tm local{};
    local.tm_year = time.date.year - 1900;
    local.tm_mon = time.date.month - 1;
    local.tm_mday = time.date.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    // -1 lets mktime work out whether daylight saving time applies on that date; a fixed 0 would
    // shift summer times by an hour.
    local.tm_isdst = -1;
    const std::time_t tt = std::mktime(&local);
    const auto sys = system_clock::from_time_t(tt) + milliseconds(time.millisecond);
    return file_clock::from_sys(time_point_cast<file_clock::duration>(sys));
}

namespace {

// Takes (F_WRLCK) or tests for (F_RDLCK) a lock of the whole file, held by the
// open file description: it conflicts with every other open of the file,
// also in this process, and goes when the description is closed.  Answers
// errno, 0 when taken.
int lockWholeFile(int fd, short type) {
    // The fields left at zero matter: length 0 reaches to the end of the file however far it
    // grows, and this kind of lock demands a zero process id.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    // The call does not wait for a lock held elsewhere but fails at once; just an interruption by
    // a signal is tried again.
    while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Inode numbers repeat between file systems, so the device has to match as well.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ".<name>." followed by the six letters and digits of mkstemp.
bool isTemporaryOf(std::string_view entry, std::string_view prefix) {
    // The exact length keeps similar names apart: ".a.txt.Qw12er", a temporary of "a.txt", also
    // begins with ".a." but is too long to be one of "a".
    if (entry.size() != prefix.size() + 6 || entry.substr(0, prefix.size()) != prefix) return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of `name` in the folder that no writer holds.
// One is removed only while this program holds it and only when the name
// still leads to the file it holds, so a writer that has just made its file
// and not yet locked it either loses the race here and makes another, or
// wins it and keeps its file.  Where record locks are not supported nothing
// is removed.
void removeStaleTemporaries(const stdfs::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    // Names are gathered first and removed later, so the folder does not change while it is being
    // read.
    std::vector<std::string> candidates;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            if (isTemporaryOf(e->d_name, prefix)) candidates.emplace_back(e->d_name);
        }
        closedir(dir);
    }
    for (const std::string& candidate : candidates) {
        const stdfs::path path = folder / candidate;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // The order of these tests matters: the name is compared after the lock is taken, so the
        // answer holds while the file is removed. A read lock is enough to clash with a writer's
        // lock and is what a descriptor open for reading permits.
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockWholeFile(fd, F_RDLCK) == 0 &&
            lstat(path.c_str(), &named) == 0 && sameFile(held, named))
            unlink(path.c_str());
        // Closing gives up the lock, so it must follow the unlink.
        close(fd);
    }
}

}  // namespace

ReplacementFile::ReplacementFile(const stdfs::path& file) : file_(file) {
    stdfs::path folder = file_.parent_path();
    // A bare file name has no parent path. The temporary file belongs in the target's own folder
    // because rename cannot cross file systems.
    if (folder.empty()) folder = ".";
    const std::string name = file_.filename().string();
    removeStaleTemporaries(folder, name);

    const std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    for (int attempt = 0;; ++attempt) {
        // mkstemp overwrites the X's in place, so another attempt needs a fresh copy of the
        // pattern.
        std::string temp = pattern;
        const int fd = mkstemp(temp.data());
        if (fd < 0) writeError(file_, errno);
        const int err = lockWholeFile(fd, F_WRLCK);
        struct stat held {}, named {};
        // Without record locks (some network file systems) the file is kept
        // unlocked; no other writer removes it then either.
        const bool noLocks = err == EINVAL || err == ENOLCK || err == EOPNOTSUPP;
        // The lock alone proves little: a cleaner may have removed the name between mkstemp and
        // the lock, leaving a file no path leads to. Hence the check that the name still leads to
        // the held file.
        if (noLocks || (err == 0 && fstat(fd, &held) == 0 && lstat(temp.c_str(), &named) == 0 &&
                        sameFile(held, named))) {
            fd_ = fd;
            temp_ = temp;
            break;
        }
        // Another writer cleaning up took the new file for a leftover: it
        // removes it, and this writer makes another.
        close(fd);
        // Gives up after 17 tries. err is 0 when the lock was taken but the name was gone, which
        // is reported as ENOENT.
        if (attempt == 16) writeError(file_, err ? err : ENOENT);
    }

    // A constructor that throws gets no destructor call, so the descriptor and the temporary file
    // are cleared away here.
    auto fail = [&](int err) {
        close(fd_);
        fd_ = -1;
        unlink(temp_.c_str());
        writeError(file_, err);
    };
    // mkstemp makes the file private to its owner, so the mode has to be set either way: copied
    // from the file being replaced, or for a new one 0666 less the umask, 0644 with a umask of
    // 022.
    struct stat old {};
    if (stat(file_.c_str(), &old) == 0) {
        if (fchmod(fd_, old.st_mode & 07777) != 0) fail(errno);
        // Only root may give a file away; for other users the new file belongs to whoever writes
        // it.
        if (geteuid() == 0 && fchown(fd_, old.st_uid, old.st_gid) != 0) fail(errno);
    } else if (fchmod(fd_, 0666 & ~currentUmask()) != 0) {
        fail(errno);
    }
}

ReplacementFile::~ReplacementFile() {
    // Already committed: the temporary name has become the target and there is nothing to remove.
    if (fd_ < 0) return;
    unlink(temp_.c_str());  // still holding the lock, so nobody else removes it meanwhile
    close(fd_);
}

void ReplacementFile::write(std::string_view bytes) {
    if (fd_ < 0) writeError(file_, EBADF);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The system may take fewer bytes than offered, so the loop goes on from `done`. On
        // failure the target is untouched and the destructor removes the partial file.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            writeError(file_, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void ReplacementFile::commit() {
    if (fd_ < 0) writeError(file_, EBADF);
    // The content must reach the disk before the name does, or a crash could leave the target name
    // on an empty or partial file.
    if (fsync(fd_) != 0) writeError(file_, errno);
    // Renamed while still locked: the file is complete on disk, so closing it
    // afterwards has nothing left to report.
    if (rename(temp_.c_str(), file_.c_str()) != 0) writeError(file_, errno);
    close(fd_);
    // Tells the destructor that the work is done, and makes a later write or commit fail with
    // EBADF.
    fd_ = -1;
    stdfs::path folder = file_.parent_path();
    // The rename is a change of the folder, which needs its own sync to survive a power failure.
    syncFolder(folder.empty() ? stdfs::path(".") : folder);
}

void writeFileAtomic(const stdfs::path& file, std::string_view bytes) {
    std::error_code ec;
    stdfs::path target = file;
    // Renaming onto a link would replace the link itself, so its target is replaced instead and
    // the link stays. weakly_canonical also accepts a target that does not exist yet.
    if (stdfs::is_symlink(stdfs::symlink_status(file, ec))) {
        target = stdfs::weakly_canonical(file, ec);
        if (ec) writeError(file, ec.value());
    }
    // If a later step throws, the destructor discards the temporary file and the old content
    // remains.
    ReplacementFile replacement(target);
    replacement.write(bytes);
    replacement.commit();
}

void syncFolder(const stdfs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures are passed over here and at fsync: by this time the file is in place, and only its
    // durability across a crash is less certain.
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace platform::fs
