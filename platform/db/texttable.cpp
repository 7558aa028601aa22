/*
 * Loads a whole text file into memory and lets a caller walk its rows through a cursor. Opening
 * reads the bytes, takes the column layout from a companion .SCH file or, without one, from the
 * first line, then cuts, decodes and converts every line into typed values. The cursor methods
 * afterwards only move a position and two end flags over the loaded rows and do not touch the file
 * again. The table counts as active only once all rows have converted.
 */
#include "platform/db/texttable.h"

#include <fstream>
#include <iterator>

#include "platform/fs/fs.h"
#include "platform/ini/ini.h"

namespace platform::db {

namespace {

// Binary mode keeps carriage returns and the 0x1A mark in the bytes, which the line splitting
// relies on. An empty file gives an empty string; one that cannot be opened raises DbError.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DbError(file.string() + ": soubor nelze číst.");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Blank lines inside the text are kept, so index + 1 is the line number in error messages; only
// trailing blank ones are dropped. "A\r\nB\n\x1a" gives "A" and "B".
std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    std::size_t end = bytes.find('\x1a');  // end-of-file mark of DOS files
    if (end == std::string::npos) end = bytes.size();
    while (start < end) {
        auto nl = bytes.find('\n', start);
        // A newline beyond the end mark must not count: the line is cut at the mark, and start
        // then passes end and stops the loop.
        if (nl == std::string::npos || nl > end) nl = end;
        std::string line = bytes.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        start = nl + 1;
    }
    while (!out.empty() && text::trim(out.back()).empty()) out.pop_back();
    return out;
}

// Splits a line of separated fields; texts may be enclosed in the delimiter
// (a doubled delimiter inside stands for one).
std::vector<std::string> splitLine(const std::string& line, char separator, char delimiter) {
    // A zero delimiter turns quoting off. Delimited fields keep their blanks, others are trimmed:
    // "a ""b""", c , splits into a "b", then c, then an empty field. The last field is pushed
    // after the loop, so an empty line still yields one empty field.
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (delimiter && c == delimiter) {
            if (quoted && i + 1 < line.size() && line[i + 1] == delimiter) {
                cur += c;
                ++i;
            } else {
                quoted = !quoted;
                wasQuoted = true;
            }
        } else if (c == separator && !quoted) {
            out.push_back(wasQuoted ? cur : text::trim(cur));
            cur.clear();
            wasQuoted = false;
        } else {
            cur += c;
        }
    }
    out.push_back(wasQuoted ? cur : text::trim(cur));
    return out;
}

// An unknown type name is no error; the field becomes a Memo.
FieldType typeOf(const std::string& name) {
    std::string t = upperName(text::trim(name));
    if (t == "NUMBER" || t == "FLOAT" || t == "NUMERIC") return FieldType::Float;
    if (t == "LONGINT" || t == "INTEGER" || t == "INT") return FieldType::Integer;
    if (t == "SHORTINT" || t == "SHORT" || t == "SMALLINT") return FieldType::Short;
    if (t == "BOOL" || t == "BOOLEAN" || t == "LOGICAL") return FieldType::Logical;
    if (t == "DATE") return FieldType::Date;
    if (t == "TIME") return FieldType::Time;
    if (t == "TIMESTAMP" || t == "DATETIME") return FieldType::Timestamp;
    if (t == "CHAR" || t == "ALPHA" || t == "TEXT") return FieldType::Alpha;
    return FieldType::Memo;
}

// Accepts the character bare or in quotes, so ; and ';' both give a semicolon. Blank text gives 0,
// which the caller reads as "none".
char schemaChar(const std::string& v) {
    std::string t = text::trim(v);
    if (t.empty()) return 0;
    if (t.size() == 3 && t.front() == t.back() && (t[0] == '\'' || t[0] == '"')) return t[1];
    return t[0];
}

// The schema is an INI file in Windows-1250: a byte without a character
// there is reported with the line it stands on.
void checkSchemaText(const std::filesystem::path& schema) {
    // The converted text is thrown away; the conversion runs only for the error it raises on a bad
    // byte.
    const std::string bytes = readAll(schema);
    std::size_t start = 0, line = 1;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        try {
            text::from1250(std::string_view(bytes).substr(start, end - start));
        } catch (const text::TextError& e) {
            throw DbError(schema.string() + ", řádek " + std::to_string(line) + ": " + e.what());
        }
        start = end + 1;
        ++line;
    }
}

}  // namespace

void TextTable::open(std::string_view path) {
    // Closing first means that an open which fails later leaves the table inactive, with value()
    // returning null.
    close();
    std::filesystem::path file = nativePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw DbError(file.string() + ": textová tabulka neexistuje.");
    path_ = file;
    auto dataLines = lines(readAll(file));

    std::filesystem::path schema =
        fs::findNoCase(file.parent_path(), file.stem().string() + ".SCH");
    text::CodePage cp = text::CodePage::Cp1250;
    bool fixed = false;
    char separator = ',', delimiter = '"';
    std::size_t firstRow = 0;
    fields_.clear();
    offsets_.clear();
    // cp is captured by reference, so a CHARSET found later in the schema applies to the rows
    // decoded after it.
    auto decode = [&](const std::string& bytes, std::size_t line) {
        try {
            return text::fromCodePage(bytes, cp);
        } catch (const text::TextError& e) {
            throw DbError(file.string() + ", řádek " + std::to_string(line) + ": " + e.what());
        }
    };

    if (!schema.empty()) {
        try {
            checkSchemaText(schema);
            platform::ini::IniFile ini(schema.string());
            auto sections = ini.sections();
            if (sections.empty())
                throw DbError(schema.string() + ": soubor popisu textové tabulky nemá žádnou sekci.");
            // Only the first section counts, whatever its name.
            const std::string& sec = sections.front();
            fixed = upperName(text::trim(ini.readString(sec, "FILETYPE", "VARYING"))) == "FIXED";
            std::string charset = upperName(ini.readString(sec, "CHARSET", "ANSI"));
            if (charset.find("OEM") != std::string::npos || charset.find("DOS") != std::string::npos ||
                charset.find("852") != std::string::npos)
                cp = text::CodePage::Cp852;
            delimiter = schemaChar(ini.readString(sec, "DELIMITER", "\""));
            separator = schemaChar(ini.readString(sec, "SEPARATOR", ","));
            // A missing separator falls back to a comma, while a missing delimiter stays 0 and
            // switches quoting off.
            if (!separator) separator = ',';
            // Fields are numbered from Field1 without gaps; the first missing number ends the
            // list.
            for (int i = 1;; ++i) {
                std::string key = "Field" + std::to_string(i);
                if (!ini.valueExists(sec, key)) break;
                // The parts are name, type, size, decimals and offset, as in "ID,LongInt,11,0,0".
                // The last three may be left out and then count as 0.
                auto parts = splitLine(ini.readString(sec, key), ',', 0);
                if (parts.size() < 2 || parts[0].empty())
                    throw DbError(schema.string() + ": pole " + key + " je popsáno chybně.");
                FieldDef f;
                f.name = parts[0];
                f.type = typeOf(parts[1]);
                f.size = parts.size() > 2 ? std::atoi(parts[2].c_str()) : 0;
                f.decimals = parts.size() > 3 ? std::atoi(parts[3].c_str()) : 0;
                offsets_.push_back(parts.size() > 4 ? std::atoi(parts[4].c_str()) : 0);
                // Fixed columns are cut by these numbers: a negative offset would turn into a huge
                // unsigned position below.
                if (fixed && (f.size <= 0 || offsets_.back() < 0))
                    throw DbError(schema.string() + ": pole " + f.name + " nemá šířku nebo posun.");
                fields_.push_back(std::move(f));
            }
            if (fields_.empty()) throw DbError(schema.string() + ": popis neuvádí žádná pole.");
        } catch (const DbError&) {
            // Errors raised above already name the schema file, so they pass unchanged instead of
            // getting the path a second time.
            throw;
        } catch (const std::runtime_error& e) {
            // The schema file cannot be read (or changed while it was read).
            throw DbError(schema.string() + ": " + e.what());
        }
    } else {
        if (dataLines.empty()) throw DbError(file.string() + ": chybí řádek se jmény polí.");
        for (auto& name : splitLine(dataLines[0], separator, delimiter)) {
            FieldDef f;
            f.name = decode(name, 1);
            f.type = FieldType::Memo;
            fields_.push_back(std::move(f));
        }
        firstRow = 1;
    }
    rebuildFieldIndex();

    for (std::size_t n = firstRow; n < dataLines.size(); ++n) {
        const std::string& line = dataLines[n];
        std::vector<std::string> raw;
        if (fixed) {
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                // Offsets and widths count bytes of the file, since decoding comes after the cut.
                // A short line is allowed: offset 10 and width 5 on a 12-byte line give 2 bytes,
                // and an offset past the end gives an empty text.
                auto off = static_cast<std::size_t>(offsets_[i]);
                raw.push_back(off < line.size() ? text::trimRight(line.substr(off, static_cast<std::size_t>(fields_[i].size)))
                                                : std::string());
            }
        } else {
            raw = splitLine(line, separator, delimiter);
        }
        // Each row gets one value per field, which value() relies on when it indexes. Fields
        // missing at the end of a line stay null, and surplus ones are ignored.
        std::vector<Value> row(fields_.size());
        std::string where = file.string() + ", řádek " + std::to_string(n + 1);
        for (std::size_t i = 0; i < fields_.size() && i < raw.size(); ++i) {
            std::string v = decode(raw[i], n + 1);
            // A copy, so that fields_ keeps the declared size.
            FieldDef def = fields_[i];
            def.size = 0;  // the file's widths are not checked on reading
            row[i] = toFieldValue(Value(v), def, where);
        }
        rows_.push_back(std::move(row));
    }
    active_ = true;
    first();
}

// Field definitions stay until the next open replaces them.
void TextTable::close() {
    active_ = false;
    rows_.clear();
    pos_ = 0;
    eof_ = bof_ = true;
}

void TextTable::first() {
    pos_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

// eof_ is set at once although pos_ stands on the last row, which remains readable. An empty table
// has both flags set.
void TextTable::last() {
    pos_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

// At the last row the position stays and only eof_ is raised: with three rows, the third call from
// the first row does so. Comparing pos_ + 1 also works for an empty table, where size() - 1 would
// wrap around.
void TextTable::next() {
    if (pos_ + 1 < rows_.size()) {
        ++pos_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void TextTable::prior() {
    if (pos_ > 0) {
        --pos_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

// The static null gives failed lookups a reference that stays valid; a reference to a stored value
// lasts only until the rows are cleared by close() or the next open().
const Value& TextTable::value(int index) const {
    static const Value null;
    if (!active_ || rows_.empty() || index < 0 || static_cast<std::size_t>(index) >= fields_.size())
        return null;
    return rows_[pos_][static_cast<std::size_t>(index)];
}

}  // namespace platform::db
