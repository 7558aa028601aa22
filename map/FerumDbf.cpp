/*
 * Finds and edits records of DBF attribute tables by the number in their CISLO field. SetTable
 * only notes the name; Activate opens the file in the mode held in readOnly_, and LocateByCislo
 * looks the number up in an .IND file of record numbers, checks the record itself and rebuilds the
 * index when the two disagree. OpenForNumber and OpenForObject chain these steps and leave the
 * found record current for FieldValue and SetFieldValue. WriteField opens the table for writing
 * for one change and then returns to read-only. SetTransferScript separately reads pairs of names
 * from a text file.
 */
#include "map/FerumDbf.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>

#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace ferum {

std::string AttributeTableName(std::string_view block, char letter, int kind) {
    char digits[16];
    // The number is padded to four digits: block "MAPA", letter B and 12 give "MAPA\B0012.DBF". A
    // number above 9999 is written in full.
    std::snprintf(digits, sizeof digits, "%4.4d", kind);
    std::string name(block);
    name += '\\';
    name += letter;
    name += digits;
    name += ".DBF";
    return name;
}

}  // namespace ferum

namespace {

fs::path NativeOf(std::string_view file) {
    if (file.empty()) return {};
    try {
        return platform::fs::toNative(file);
    } catch (const std::exception&) {
        // A name that cannot be converted becomes an empty path, which Exists reports as missing,
        // so callers need no handler for it.
        return {};
    }
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

// The integer of a text; nullopt when it is none.
std::optional<std::int64_t> IntegerOf(std::string_view text) {
    const std::string t = platform::text::trim(text);
    if (t.empty()) return std::nullopt;
    std::int64_t v = 0;
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    // The whole text must be used up. "12.0" stops at the point and goes on to the reading as a
    // real, which gives 12, while "12.5" ends as nullopt.
    if (ec == std::errc() && end == t.data() + t.size()) return v;
    // A number field may give a real such as "12.0".
    double d = 0;
    const auto [end2, ec2] = std::from_chars(begin, t.data() + t.size(), d);
    if (ec2 == std::errc() && end2 == t.data() + t.size() && d == static_cast<double>(static_cast<std::int64_t>(d)) &&
        d > -9e18 && d < 9e18)
        return static_cast<std::int64_t>(d);
    return std::nullopt;
}

}  // namespace

TFerumDBFTable::TFerumDBFTable() = default;
TFerumDBFTable::~TFerumDBFTable() = default;

std::string TFerumDBFTable::ShortTableName() const {
    std::string name = tableName_;
    const auto slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // Cuts at the first dot after the folders, so "C:\MAPA\B0012.DBF" and "B0012.OLD.DBF" both
    // give "B0012".
    const auto dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

void TFerumDBFTable::Activate() {
    // An open file is left as it is, so a change of readOnly_ takes effect only after Deactivate.
    // A missing file brings no error here; callers test file_.active().
    if (!file_.active() && Exists(native_)) file_.open(native_.string(), readOnly_);
}

void TFerumDBFTable::SetTable(std::string_view file) {
    Deactivate();
    readOnly_ = true;
    tableName_ = std::string(file);
    native_ = NativeOf(file);
    // The index belongs to the former table; if it stayed open, OpenIndex would go on using it.
    index_.Close();
}

bool TFerumDBFTable::IsOpenTable(std::string_view file) const {
    // Two spellings that lead to the same native path count as one table. Names that cannot be
    // converted all give an empty path, so an empty native_ is kept out of the comparison.
    return !tableName_.empty() && (tableName_ == file || (!native_.empty() && native_ == NativeOf(file)));
}

bool TFerumDBFTable::TableExists() const { return Exists(native_); }

std::int64_t TFerumDBFTable::CurrentCislo() {
    // The result is also 0 when the table is closed, no record is current, or the field is missing
    // or not a whole number, so a caller cannot tell these cases from a stored 0.
    if (!file_.active() || !file_.hasField("CISLO") || file_.recordNumber() < 1) return 0;
    try {
        return IntegerOf(file_.field("CISLO").asString()).value_or(0);
    } catch (const std::exception&) {
        return 0;
    }
}

bool TFerumDBFTable::HasField(std::string_view name) {
    std::string_view field = name;
    const auto dot = name.find('.');
    if (dot != std::string_view::npos) {
        // A name such as "B0012.CISLO" counts only while B0012 is the selected table; without a
        // prefix just the field is looked up.
        if (!platform::text::equalNoCase(name.substr(0, dot), ShortTableName())) return false;
        field = name.substr(dot + 1, 255);
    }
    return file_.active() && file_.hasField(field);
}

namespace {
std::string_view FieldPart(std::string_view name) {
    // Splits the name the way HasField does. The callers ask HasField first, so the prefix has
    // already been matched here.
    const auto dot = name.find('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1, 255);
}
}  // namespace

std::string TFerumDBFTable::FieldValue(std::string_view name) {
    if (!HasField(name)) return {};
    try {
        return file_.field(FieldPart(name)).asString();
    } catch (const std::exception&) {
        return {};
    }
}

void TFerumDBFTable::SetFieldValue(std::string_view name, std::string_view value) {
    if (!HasField(name)) return;
    try {
        // Sets the field without edit() or post(), which WriteField puts around its own change.
        // The caller is not told of a failure.
        file_.field(FieldPart(name)).setString(value);
    } catch (const std::exception&) {
    }
}

bool TFerumDBFTable::OpenTable(std::string_view file) {
    try {
        if (IsOpenTable(file) && TableExists()) {
            Activate();
            return file_.active();
        }
        // Checked before SetTable, so a missing file leaves the former table selected.
        if (!Exists(NativeOf(file))) return false;
        SetTable(file);
        Activate();
        return file_.active();
    } catch (const std::exception&) {
        Deactivate();
        return false;
    }
}

bool TFerumDBFTable::OpenForNumber(std::string_view file, std::int32_t number) {
    if (!OpenTable(file)) {
        if (!IsOpenTable(file)) return false;
        // The requested table is the selected one but did not open, so the selection is cleared. A
        // different selected table is left alone by the return above.
        SetTable({});
        return false;
    }
    lastNumber_ = number;
    return LocateByCislo(number);
}

bool TFerumDBFTable::OpenForObject(std::string_view block, char letter, int tableNumber,
                                   std::int32_t number) {
    const std::string file = ferum::AttributeTableName(block, letter, tableNumber);
    if (!Exists(NativeOf(file))) return false;
    // SetTable closes the index, so it is skipped for the same table and successive lookups reuse
    // the open one.
    if (!IsOpenTable(file)) SetTable(file);
    try {
        Activate();
    } catch (const std::exception&) {
        return false;
    }
    if (!file_.active()) return false;
    lastNumber_ = number;
    return LocateByCislo(number);
}

std::string TFerumDBFTable::IndexName() const {
    std::string name = tableName_;
    const auto slash = name.find_last_of("\\/");
    const auto dot = name.rfind('.');
    // A dot counts only after the last separator, so "C:\A.B\T" gives "C:\A.B\T.IND". The name is
    // used here in messages; the file itself is found through IndexFile.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + ".IND";
}

namespace {
// The index file on this machine: the existing file whose name matches
// case-insensitively, else the name as given.
fs::path IndexFile(const fs::path& table) {
    fs::path wanted = table;
    wanted.replace_extension(".IND");
    const fs::path found = platform::fs::findNoCase(wanted.parent_path(), wanted.filename().string());
    return found.empty() ? wanted : found;
}
}  // namespace

bool TFerumDBFTable::OpenIndex() {
    if (index_.IsOpen()) return true;
    lastRecord_ = 0;
    if (native_.empty()) return false;
    const fs::path file = IndexFile(native_);
    if (Exists(file) || RebuildIndex()) {
        // The path is looked up again because RebuildIndex may just have created the file. The 4
        // matches the bytes per entry written there.
        if (index_.Open(IndexFile(native_), 4)) return true;
        ui::message("Index " + IndexName() + " nelze vytvořit", ui::Kind::Warning);
        return false;
    }
    ui::message("Index " + IndexName() + " je nepřístupný", ui::Kind::Warning);
    return false;
}

bool TFerumDBFTable::RebuildIndex() {
    // Closed first because the file is about to be replaced. Each return from this method comes
    // after Deactivate, so a caller must call Activate before it uses the table again.
    index_.Close();
    const fs::path file = IndexFile(native_);
    const fs::path temp = file.string() + ".tmp";
    // Entries: physical record numbers by object number, -1 for none.
    std::vector<std::int32_t> entries;
    std::int64_t outside = 0, firstRecord = 0, firstValue = 0;
    try {
        Activate();
        if (!file_.active()) throw std::runtime_error("table");
        for (file_.first(); !file_.eof(); file_.next()) {
            const std::int64_t n = CurrentCislo();
            const int record = file_.recordNumber();
            // Numbers out of range are counted and skipped, which also bounds the size of the
            // index. The first one is kept for the warning at the end, and the rebuild still
            // succeeds.
            if (n < 0 || n > ferum::kMaxCislo) {
                if (outside++ == 0) firstRecord = record, firstValue = n;
                continue;
            }
            if (entries.size() <= static_cast<std::size_t>(n)) entries.resize(static_cast<std::size_t>(n) + 1, -1);
            // The last record with a number wins. Records 1, 2 and 3 with CISLO 5, 2 and 5 give
            // the entries -1, -1, 2, -1, -1, 3.
            entries[static_cast<std::size_t>(n)] = record;
        }
    } catch (const std::exception&) {
        ui::message("Chyba práce s DBF " + tableName_ + " při čtení záznamu pro CISLO = " +
                        std::to_string(CurrentCislo()),
                    ui::Kind::Error);
        Deactivate();
        return false;
    }
    std::string bytes(entries.size() * 4, '\0');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto u = static_cast<std::uint32_t>(entries[i]);
        // Entries are written low byte first whatever the machine, as LocateByCislo puts them
        // together: record 300 becomes 2C 01 00 00 and -1 becomes four FF bytes. The entry of
        // number n starts at byte 4 * n.
        for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        std::error_code ec;
        // The stream is tested after close, once the last bytes have been flushed. Writing to a
        // second file and renaming it keeps an incomplete index from taking the place of the old
        // one.
        if (!out || (fs::rename(temp, file, ec), ec)) {
            fs::remove(temp, ec);
            ui::message("Index " + IndexName() + " nelze vytvorit", ui::Kind::Warning);
            Deactivate();
            return false;
        }
    }
    Deactivate();
    if (outside > 0) {
        std::string text = "Tabulka " + tableName_ + ": záznam " + std::to_string(firstRecord) +
                           " má CISLO " + std::to_string(firstValue) + " mimo rozsah 0 až " +
                           std::to_string(ferum::kMaxCislo) + ", není v indexu";
        if (outside > 1) text += " (takových záznamů je " + std::to_string(outside) + ")";
        ui::message(text, ui::Kind::Warning);
    }
    return true;
}

bool TFerumDBFTable::LocateByCislo(std::int32_t number) {
    // Runs at most twice: a failed lookup rebuilds the index and tries again, and a second failure
    // finds the path already in rebuilt_ and returns false.
    for (;;) {
        if (!OpenIndex()) return false;
        Activate();
        if (!file_.active()) return false;
        const std::int64_t count = file_.recordCount();
        if (number < 0 || number > ferum::kMaxCislo) return false;
        std::int32_t r = -1;
        if (const unsigned char* p = index_.Read(number))
            r = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                          std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        bool found = false;
        if (r >= 1 && r <= count) {
            file_.gotoRecord(r);
            // The index entry is only a hint. The table may have changed since it was written, so
            // the record must still exist, not be deleted and carry the number.
            found = !file_.isDeleted() && CurrentCislo() == number;
        }
        if (found) {
            lastRecord_ = r;
            return true;
        }
        // A stale index is rebuilt once per table file.
        if (!rebuilt_.insert(native_).second) return false;
        if (!RebuildIndex()) return false;
        Activate();
    }
}

bool TFerumDBFTable::WriteField(std::string_view file, std::int32_t number, std::string_view name,
                                std::string_view value) {
    bool written = false;
    try {
        Deactivate();
        // OpenTable keeps the mode only for the table already selected. For another one it calls
        // SetTable, which sets readOnly_ again, so that table opens read-only and is reopened for
        // writing below.
        if (IsOpenTable(file)) readOnly_ = false;
        if (OpenTable(file)) {
            if (file_.readOnly()) {
                Deactivate();
                readOnly_ = false;
                Activate();
            }
            if (HasField(name) && LocateByCislo(number)) {
                file_.edit();
                try {
                    file_.field(FieldPart(name)).setString(value);
                    file_.post();
                    written = true;
                } catch (const std::exception&) {
                    file_.cancel();
                }
            }
        }
    } catch (const std::exception&) {
    }
    // Whether or not the write succeeded, the table is deactivated and the mode goes back to
    // read-only, so the next use has to open it and find its record again.
    Deactivate();
    readOnly_ = true;
    return written;
}

void TFerumDBFTable::SetTransferScript(const std::string& file) {
    // A script that is already loaded is not read again, even if its file has changed. Setting an
    // empty name clears the pairs, and the same script can then be read anew.
    if (file == transferScript_ && !file.empty()) return;
    transferScript_ = file;
    pairs_.clear();
    if (file.empty()) return;
    ferum::TextLineFile in(NativeOf(file));
    std::string line;
    while (in.NextLine(line)) {
        std::size_t p = 0;
        while (p < line.size() && line[p] == ' ') ++p;
        const std::size_t start = p;
        while (p < line.size() && line[p] != ' ') ++p;
        std::string source = line.substr(start, p - start);
        // The first word is the source and the rest of the line, spaces included, is the target: "
        // druh  Typ linie" gives "DRUH" and "TYP LINIE". A line with one word has no target and is
        // skipped.
        std::string target = platform::text::trim(std::string_view(line).substr(p).substr(0, 255));
        if (source.empty() || target.empty()) continue;
        pairs_.emplace_back(platform::text::asciiUpper(source), platform::text::asciiUpper(target));
    }
}
