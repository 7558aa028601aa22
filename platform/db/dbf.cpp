/*
 * Presents the records of a dBase file as dataset rows, with shapelib doing the file access.
 * Opening checks the header, picks the text encoding, builds the field definitions and goes to the
 * first record not marked deleted. Each move loads the whole record into row_, and value() answers
 * from that copy. A change starts with edit() or append(), setValue() checks it and stores it in
 * row_, and post() writes the fields marked in changed_. Pending changes are dropped by first(),
 * last() and close(), but posted by next(), prior(), gotoRecord() and append().
 */
#include "platform/db/dbf.h"

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/fs/fs.h"

namespace platform::db {

namespace {

DBFHandle H(void* h) { return static_cast<DBFHandle>(h); }

// shapelib builds the file names itself (the base name with ".dbf" or
// ".DBF", ".cpg" or ".CPG"); these hooks open the file that was actually
// found (in whatever case) and keep shapelib's messages for our errors.
thread_local std::filesystem::path tlTarget;
thread_local std::string tlError;

// Only the last four characters of the requested name matter. ".dbf" in any case opens the target
// itself; another extension is looked up beside it under the target's stem, so for Ceny.DBF a
// request for ".cpg" finds CENY.CPG too.
SAFile hookOpen(const char* filename, const char* access) {
    std::string f = filename ? filename : "";
    std::string ext = f.size() >= 4 ? upperName(f.substr(f.size() - 4)) : std::string();
    std::filesystem::path p;
    if (ext == ".DBF") {
        p = tlTarget;
    } else {
        p = fs::findNoCase(tlTarget.parent_path(), tlTarget.stem().string() + f.substr(f.size() - 4));
        if (p.empty()) {
            // A missing companion is an ordinary result when reading. For other access modes a new
            // name is built next to the target.
            if (access && access[0] == 'r') return nullptr;
            p = tlTarget.parent_path() / (tlTarget.stem().string() + f.substr(f.size() - 4));
        }
    }
    return reinterpret_cast<SAFile>(std::fopen(p.c_str(), access));
}

void hookError(const char* message) { tlError = message ? message : ""; }

// The hooks get no context argument, so the target travels through tlTarget. Call this on the same
// thread right before the open or create that uses the result: the next call replaces the target
// and clears the message.
SAHooks hooksFor(const std::filesystem::path& target) {
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = hookOpen;
    h.Error = hookError;
    tlTarget = target;
    tlError.clear();
    return h;
}

std::string shapelibMessage() { return tlError.empty() ? std::string() : " (" + tlError + ")"; }

std::uint32_t le32(const unsigned char* p) {
    // Built byte by byte, so the host's byte order does not matter: 01 02 00 00 gives 513. The top
    // byte is widened to unsigned first, because shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

std::string ltrim(std::string s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

}  // namespace

DbfFile::~DbfFile() { close(); }

std::string DbfFile::displayName() const { return path_.string(); }

// Compares the header's own figures with each other and with the real file length, so that a
// truncated or foreign file is refused before shapelib opens it.
void DbfFile::checkHeader(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DbError(file.string() + ": soubor nelze číst.");
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    // Builds the error without throwing it; each check below throws the result itself.
    auto damaged = [&](const std::string& why) {
        return DbError(file.string() + ": poškozená hlavička souboru dBase (" + why + ").");
    };
    unsigned char h[32];
    if (size < 32 || !in.read(reinterpret_cast<char*>(h), 32)) throw damaged("soubor je příliš krátký");
    static const unsigned char versions[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
                                             0x63, 0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    if (std::find(std::begin(versions), std::end(versions), h[0]) == std::end(versions))
        throw damaged("neznámá verze");
    std::uint32_t records = le32(h + 4);
    std::uint16_t headerLen = le16(h + 8);
    std::uint16_t recordLen = le16(h + 10);
    // 32 bytes of fixed header and at least one more for the end mark of the field list.
    if (headerLen < 33 || headerLen > size) throw damaged("délka hlavičky");
    if (recordLen < 1) throw damaged("délka záznamu");
    // Starts at 1 for the deletion flag in front of every record: fields of widths 10 and 8 need a
    // record length of 19.
    std::uint32_t widths = 1;
    int fields = 0;
    // The first byte of a descriptor is read alone, because the 0x0D end mark may be the last byte
    // of the header. With one field and a header of 65 bytes the mark stands at offset 64, where
    // 32 more bytes would not fit.
    for (std::uint32_t off = 32; off + 1 <= headerLen; off += 32) {
        unsigned char d[32];
        in.seekg(off);
        if (!in.read(reinterpret_cast<char*>(d), 1)) throw damaged("popis polí");
        if (d[0] == 0x0D) break;
        if (off + 32 > headerLen || !in.read(reinterpret_cast<char*>(d) + 1, 31))
            throw damaged("popis polí");
        if (d[0] == 0) throw damaged("pole bez jména");
        widths += d[16];
        ++fields;
    }
    if (fields == 0) throw damaged("žádná pole");
    if (widths != recordLen) throw damaged("délky polí neodpovídají délce záznamu");
    // Computed in 64 bits, since records times length can exceed 32. A longer file is accepted, so
    // bytes after the last record do no harm.
    if (static_cast<std::uint64_t>(headerLen) + static_cast<std::uint64_t>(records) * recordLen > size)
        throw damaged("soubor je kratší, než uvádí hlavička");
}

void DbfFile::open(std::string_view path, bool readOnly) {
    // The old file is closed first, so when the checks or the opening below fail, the object is
    // left closed and not on its former file.
    close();
    std::filesystem::path native = nativePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(native, ec))
        throw DbError(native.string() + ": soubor dBase neexistuje.");
    checkHeader(native);
    SAHooks hooks = hooksFor(native);
    DBFHandle h = DBFOpenLL(native.c_str(), readOnly ? "rb" : "rb+", &hooks);
    if (!h) throw DbError(native.string() + ": soubor dBase nelze otevřít" +
                          std::string(readOnly ? "" : " pro zápis") + shapelibMessage() + ".");
    handle_ = h;
    path_ = native;
    readOnly_ = readOnly;

    // The code page: the language driver byte or a .cpg file beside it.
    codePage_ = text::CodePage::Cp1250;
    utf8_ = false;
    // Without a code page, or with one not recognised below, Cp1250 stays in force.
    if (const char* cp = DBFGetCodePage(h)) {
        std::string c = upperName(cp);
        if (c == "LDID/100" || c == "LDID/2" || c.find("852") != std::string::npos)
            codePage_ = text::CodePage::Cp852;
        else if (c.find("UTF-8") != std::string::npos || c.find("UTF8") != std::string::npos)
            utf8_ = true;
    }

    fields_.clear();
    int n = DBFGetFieldCount(h);
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, name, &width, &decimals);
        FieldDef f;
        f.name = rtrim(name);
        // A name that cannot be decoded keeps its raw bytes; it does not stop the file from
        // opening.
        try {
            f.name = utf8_ ? f.name : text::fromCodePage(f.name, codePage_);
        } catch (const text::TextError&) {
        }
        f.size = width;
        f.decimals = decimals;
        // Numeric columns are split by their decimals: width 8 with 0 decimals becomes Integer,
        // width 12 with 2 becomes Float. Native types without a case of their own are handled as
        // text.
        switch (DBFGetNativeFieldType(h, i)) {
            case 'C': f.type = FieldType::Alpha; break;
            case 'N':
            case 'F': f.type = decimals == 0 ? FieldType::Integer : FieldType::Float; break;
            case 'L': f.type = FieldType::Logical; break;
            case 'D': f.type = FieldType::Date; break;
            default: f.type = FieldType::Memo; break;
        }
        fields_.push_back(std::move(f));
    }
    // Needed even when the new file has as many fields as the last one, because fieldIndex() would
    // not notice the change by itself.
    rebuildFieldIndex();
    row_.assign(fields_.size(), Value());
    changed_.assign(fields_.size(), false);
    state_ = State::Browse;
    first();
}

// Can be called repeatedly. The field definitions and the path stay, the latter serving later
// error messages, while the row is blanked.
void DbfFile::close() {
    if (handle_) DBFClose(H(handle_));
    handle_ = nullptr;
    state_ = State::Inactive;
    current_ = -1;
    eof_ = bof_ = true;
    row_.assign(fields_.size(), Value());
}

// Makes an empty table and closes it again; open() must follow before rows can be added.
void DbfFile::create(std::string_view path, const std::vector<FieldDef>& fields,
                     text::CodePage codePage) {
    std::filesystem::path native = nativePath(path);
    if (fields.empty()) throw DbError(native.string() + ": soubor dBase musí mít aspoň jedno pole.");
    // The names are checked before the file is touched: a refused definition
    // leaves a file of that name as it was.
    std::vector<std::string> names;
    for (const auto& f : fields) {
        std::string name;
        try {
            name = text::toCodePage(f.name, codePage);
        } catch (const text::TextError& e) {
            throw DbError(native.string() + ": jméno pole " + f.name + ": " + e.what());
        }
        if (name.empty()) throw DbError(native.string() + ": pole bez jména.");
        // The length is counted in bytes of the target code page, where an accented letter takes
        // one byte and not the two of UTF-8.
        if (name.size() > 10)
            throw DbError(native.string() + ": jméno pole " + f.name + " je delší než 10 znaků.");
        names.push_back(std::move(name));
    }
    SAHooks hooks = hooksFor(native);
    // open() recognises "LDID/100" as Cp852, while "LDID/200" falls to its Cp1250 default, so both
    // choices are read back as they were written.
    DBFHandle h = DBFCreateLL(native.c_str(),
                              codePage == text::CodePage::Cp852 ? "LDID/100" : "LDID/200", &hooks);
    if (!h) throw DbError(native.string() + ": soubor dBase nelze vytvořit" + shapelibMessage() + ".");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        const std::string& name = names[i];
        int rc = -1;
        // A size that is not positive selects the default width, and for Float and Money the
        // default 4 decimals as well. The format keeps fewer types than FieldType has: an AutoInc
        // column reopens as Integer, a Timestamp or Time column as Date without its time.
        switch (f.type) {
            case FieldType::Alpha:
            case FieldType::Memo:
                rc = DBFAddField(h, name.c_str(), FTString, f.size > 0 ? f.size : 254, 0);
                break;
            case FieldType::Short:
            case FieldType::Integer:
            case FieldType::AutoInc:
                rc = DBFAddField(h, name.c_str(), FTInteger, f.size > 0 ? f.size : 10, 0);
                break;
            case FieldType::Float:
            case FieldType::Money:
                rc = DBFAddField(h, name.c_str(), FTDouble, f.size > 0 ? f.size : 15,
                                 f.size > 0 ? f.decimals : 4);
                break;
            case FieldType::Logical: rc = DBFAddField(h, name.c_str(), FTLogical, 1, 0); break;
            case FieldType::Date:
            case FieldType::Timestamp:
            case FieldType::Time: rc = DBFAddField(h, name.c_str(), FTDate, 8, 0); break;
        }
        if (rc < 0) {
            // Closed before the throw, as nothing else owns this handle.
            DBFClose(h);
            throw DbError(native.string() + ": pole " + f.name + " nelze vytvořit.");
        }
    }
    DBFClose(h);
}

void DbfFile::requireOpen() const {
    if (!handle_) throw DbError((path_.empty() ? std::string("dBase") : path_.string()) +
                                ": soubor není otevřen.");
}

// Errors name the record by current_ + 1, so current_ must already be set to the record being
// read.
std::string DbfFile::decode(const char* bytes, int field) const {
    std::string raw = bytes ? bytes : "";
    if (utf8_) return raw;
    try {
        return text::fromCodePage(raw, codePage_);
    } catch (const text::TextError& e) {
        throw DbError(path_.string() + ": pole " + fields_[static_cast<std::size_t>(field)].name +
                      " záznamu " + std::to_string(current_ + 1) + ": " + e.what());
    }
}

// Replaces the row and clears the change marks, so unposted values are lost. A value that does not
// parse is left null and raises no error; only undecodable text throws.
void DbfFile::readCurrent() {
    row_.assign(fields_.size(), Value());
    changed_.assign(fields_.size(), false);
    if (current_ < 0) return;
    DBFHandle h = H(handle_);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        int f = static_cast<int>(i);
        const char* raw = DBFReadStringAttribute(h, current_, f);
        // Numbers, logicals and dates use this copy trimmed on both sides. Text starts again from
        // raw, because its leading spaces are data and only the padding on the right is removed.
        std::string s = rtrim(ltrim(raw ? raw : ""));
        const auto& def = fields_[i];
        switch (def.type) {
            case FieldType::Alpha:
            case FieldType::Memo: {
                std::string t = rtrim(decode(raw, f));
                if (!t.empty()) row_[i] = Value(std::move(t));
                break;
            }
            case FieldType::Integer:
            case FieldType::Short:
            case FieldType::AutoInc: {
                // dBase fills a numeric field with asterisks when the number did not fit, so that
                // reads as null.
                if (s.empty() || s[0] == '*') break;
                char* end = nullptr;
                long long v = std::strtoll(s.c_str(), &end, 10);
                // The number counts only if the whole text was consumed. "12.5" stops the integer
                // parse at the point, and the second attempt stores it as the real 12.5.
                if (end && *end == '\0') {
                    row_[i] = Value(v);
                } else {
                    double d = std::strtod(s.c_str(), &end);
                    if (end && *end == '\0') row_[i] = Value(d);
                }
                break;
            }
            case FieldType::Float:
            case FieldType::Money: {
                if (s.empty() || s[0] == '*') break;
                char* end = nullptr;
                double d = std::strtod(s.c_str(), &end);
                if (end && *end == '\0') row_[i] = Value(d);
                break;
            }
            case FieldType::Logical: {
                if (s.empty()) break;
                char c = s[0];
                // Other characters, such as the '?' of an unset logical, leave the value null.
                if (c == 'T' || c == 't' || c == 'Y' || c == 'y') row_[i] = Value(true);
                else if (c == 'F' || c == 'f' || c == 'N' || c == 'n') row_[i] = Value(false);
                break;
            }
            case FieldType::Date:
            case FieldType::Time:
            case FieldType::Timestamp: {
                // A date is exactly eight digits, YYYYMMDD: "20240131" is cut into 2024, 01 and
                // 31.
                if (s.size() != 8) break;
                text::Date d{std::atoi(s.substr(0, 4).c_str()), std::atoi(s.substr(4, 2).c_str()),
                             std::atoi(s.substr(6, 2).c_str())};
                if (d.valid()) row_[i] = Value(isoDate(d));
                break;
            }
        }
    }
}

void DbfFile::first() {
    requireOpen();
    // Cancelled and not posted, unlike in next() and prior().
    if (state_ != State::Browse) cancel();
    int n = DBFGetRecordCount(H(handle_));
    current_ = -1;
    for (int r = 0; r < n; ++r)
        if (!DBFIsRecordDeleted(H(handle_), r)) {
            current_ = r;
            break;
        }
    // bof_ is set even though a record is current, so a loop going backwards from here ends at
    // once. eof_ is set only when no live record was found.
    bof_ = true;
    eof_ = current_ < 0;
    readCurrent();
}

void DbfFile::last() {
    requireOpen();
    if (state_ != State::Browse) cancel();
    int n = DBFGetRecordCount(H(handle_));
    current_ = -1;
    for (int r = n - 1; r >= 0; --r)
        if (!DBFIsRecordDeleted(H(handle_), r)) {
            current_ = r;
            break;
        }
    eof_ = true;
    bof_ = current_ < 0;
    readCurrent();
}

void DbfFile::next() {
    requireOpen();
    // Posting an appended row moves current_ to the new last record, so the search below continues
    // from there.
    if (state_ != State::Browse) post();
    int n = DBFGetRecordCount(H(handle_));
    for (int r = current_ + 1; r < n; ++r)
        if (!DBFIsRecordDeleted(H(handle_), r)) {
            current_ = r;
            bof_ = eof_ = false;
            readCurrent();
            return;
        }
    // Past the end only the flag changes: current_ and row_ stay on the last record, and value()
    // still returns its data.
    eof_ = true;
}

void DbfFile::prior() {
    requireOpen();
    if (state_ != State::Browse) post();
    for (int r = current_ - 1; r >= 0; --r)
        if (!DBFIsRecordDeleted(H(handle_), r)) {
            current_ = r;
            bof_ = eof_ = false;
            readCurrent();
            return;
        }
    // As at the end, the row stays loaded and only the flag tells that there was nothing before
    // it.
    bof_ = true;
}

// Looks for a live record, so a file holding nothing but deleted ones is empty here although
// recordCount() is above zero.
bool DbfFile::isEmpty() const {
    if (!handle_) return true;
    int n = DBFGetRecordCount(H(handle_));
    for (int r = 0; r < n; ++r)
        if (!DBFIsRecordDeleted(H(handle_), r)) return false;
    return true;
}

std::int64_t DbfFile::recordCount() {
    requireOpen();
    // Deleted records are included: five records with two deleted give 5, while first() and next()
    // visit three.
    return DBFGetRecordCount(H(handle_));
}

// Takes the physical number counted from 1 and does not skip deleted records; isDeleted() tells
// whether it landed on one.
void DbfFile::gotoRecord(int n) {
    requireOpen();
    if (state_ != State::Browse) post();
    int count = DBFGetRecordCount(H(handle_));
    if (n < 1 || n > count)
        throw DbError(path_.string() + ": záznam číslo " + std::to_string(n) + " neexistuje (" +
                      std::to_string(count) + " záznamů).");
    current_ = n - 1;
    bof_ = eof_ = false;
    readCurrent();
}

bool DbfFile::isDeleted() const {
    return handle_ && current_ >= 0 && DBFIsRecordDeleted(H(handle_), current_);
}

// The reference points into row_, which later moves and edits overwrite, so copy the value if it
// must last. An index out of range gives one shared null.
const Value& DbfFile::value(int index) const {
    static const Value null;
    if (index < 0 || static_cast<std::size_t>(index) >= row_.size()) return null;
    return row_[static_cast<std::size_t>(index)];
}

void DbfFile::setValue(int index, const Value& v) {
    requireOpen();
    if (state_ != State::Edit && state_ != State::Append)
        throw DbError(path_.string() + ": záznam není upravován (chybí edit nebo append).");
    const auto& def = fields_[static_cast<std::size_t>(index)];
    Value converted = toFieldValue(v, def, path_.string());
    if (!converted.isNull()) {
        if (isTextType(def.type)) {
            std::string bytes = converted.text();
            if (!utf8_) {
                try {
                    bytes = text::toCodePage(bytes, codePage_);
                } catch (const text::TextError& e) {
                    throw DbError(path_.string() + ": pole " + def.name + ": " + e.what());
                }
            }
            // The width is counted in bytes as stored: "Šárka" takes 5 in Cp1250 but 7 in UTF-8.
            if (static_cast<int>(bytes.size()) > def.size)
                throw DbError(path_.string() + ": hodnota pole " + def.name + " má " +
                              std::to_string(bytes.size()) + " znaků, pole jich pojme nejvýše " +
                              std::to_string(def.size) + ".");
        } else if (def.type == FieldType::Float || def.type == FieldType::Money ||
                   isIntegerType(def.type)) {
            // The number is printed with the field's decimals to measure it, sign and point
            // included. Width 6 with 2 decimals takes 999.99 but refuses 1000.00, which needs 7.
            char buf[64];
            if (isIntegerType(def.type))
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(converted.integer()));
            else
                std::snprintf(buf, sizeof buf, "%.*f", def.decimals, converted.real());
            if (static_cast<int>(std::strlen(buf)) > def.size)
                throw DbError(path_.string() + ": číslo " + buf + " se nevejde do pole " +
                              def.name + " (šířka " + std::to_string(def.size) + ").");
        }
    }
    // Reached only after all checks have passed, so a refused value leaves the row and its change
    // marks as they were.
    row_[static_cast<std::size_t>(index)] = std::move(converted);
    changed_[static_cast<std::size_t>(index)] = true;
}

void DbfFile::edit() {
    requireOpen();
    if (readOnly_) throw DbError(path_.string() + ": soubor je otevřen jen pro čtení.");
    // A second edit(), or one during an append, keeps the pending values and state.
    if (state_ != State::Browse) return;
    if (current_ < 0) throw DbError(path_.string() + ": není žádný záznam k úpravě.");
    state_ = State::Edit;
}

void DbfFile::append() {
    requireOpen();
    if (readOnly_) throw DbError(path_.string() + ": soubor je otevřen jen pro čtení.");
    if (state_ != State::Browse) post();
    // Taken after the post above, so that cancel() returns to the row just posted. current_ itself
    // does not move until the new record is written.
    savedCurrent_ = current_;
    row_.assign(fields_.size(), Value());
    // All fields are marked, so post() writes the ones never set as nulls.
    changed_.assign(fields_.size(), true);
    state_ = State::Append;
}

void DbfFile::cancel() {
    if (state_ == State::Edit || state_ == State::Append) {
        if (state_ == State::Append) current_ = savedCurrent_;
        state_ = State::Browse;
        // Reloading from the file discards the changes; an append has written nothing yet, so
        // there is no record to remove.
        readCurrent();
    }
}

void DbfFile::post() {
    requireOpen();
    if (state_ != State::Edit && state_ != State::Append) return;
    DBFHandle h = H(handle_);
    // Records count from 0 in shapelib, and writing to the index one past the last adds a record:
    // with five records the new one is 5.
    int record = state_ == State::Append ? DBFGetRecordCount(h) : current_;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Untouched fields keep their stored bytes, including those readCurrent() could not parse
        // and shows as null.
        if (!changed_[i]) continue;
        int f = static_cast<int>(i);
        const auto& def = fields_[i];
        const Value& v = row_[i];
        int ok = 1;
        if (v.isNull()) {
            ok = DBFWriteNULLAttribute(h, record, f);
        } else {
            switch (def.type) {
                case FieldType::Alpha:
                case FieldType::Memo: {
                    std::string bytes = utf8_ ? v.text() : text::toCodePage(v.text(), codePage_);
                    ok = DBFWriteStringAttribute(h, record, f, bytes.c_str());
                    break;
                }
                case FieldType::Integer:
                case FieldType::Short:
                case FieldType::AutoInc: {
                    char buf[64];
                    // Padded on the left to the field width, because the text is written without
                    // further formatting: 42 in width 5 becomes three spaces and "42".
                    std::snprintf(buf, sizeof buf, "%*lld", def.size, static_cast<long long>(v.integer()));
                    ok = DBFWriteAttributeDirectly(h, record, f, buf);
                    break;
                }
                case FieldType::Float:
                case FieldType::Money:
                    ok = DBFWriteDoubleAttribute(h, record, f, v.real());
                    break;
                case FieldType::Logical:
                    ok = DBFWriteLogicalAttribute(h, record, f, v.integer() ? 'T' : 'F');
                    break;
                case FieldType::Date:
                case FieldType::Time:
                case FieldType::Timestamp: {
                    auto d = parseIsoDate(v.text());
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d ? d->year : 0, d ? d->month : 0,
                                  d ? d->day : 0);
                    // shapelib would format a date as a number: written as it stands.
                    ok = DBFWriteAttributeDirectly(h, record, f, buf);
                    break;
                }
            }
        }
        // The state is still Edit or Append at this point, so the caller can correct the value and
        // post again, or cancel.
        if (!ok)
            throw DbError(path_.string() + ": pole " + def.name + " záznamu " +
                          std::to_string(record + 1) + " nelze zapsat.");
    }
    // Brings the record count in the file's header up to date after each post, without waiting for
    // close().
    DBFUpdateHeader(h);
    current_ = record;
    state_ = State::Browse;
    bof_ = eof_ = false;
    // The row is read back so that it shows what was stored: 1.239 in a field with two decimals
    // comes back as 1.24.
    readCurrent();
}

}  // namespace platform::db
