/*
 * Implements the INI access by loading and parsing the whole file on each call. load decodes the
 * bytes and splits them into a Document, where the raw text and the classified form of a line
 * share one index; readers search the classified form. Writers edit both, or build a new Document
 * from the lines they keep, and save joins the raw text again, so untouched lines keep their
 * spelling. Apart from the path nothing is held between calls, so a change on disk is seen by the
 * next call.
 */
#include "platform/ini/ini.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace platform::ini {

namespace {

namespace text = platform::text;

enum class Kind { Other, Section, Key };

struct Line {
    Kind kind = Kind::Other;
    std::string name;   // section name or key
    std::string value;  // the value of a key
};

// Sorts a line by its first character that is not blank. Only the first "=" splits, so "a = b=c"
// is the key "a" with the value "b=c". Whatever fits no form stays Other, which lookups pass over
// but save still writes back.
Line classify(std::string_view raw) {
    Line l;
    const std::string t = text::trim(raw);
    if (t.empty() || t[0] == ';') return l;
    if (t[0] == '[') {
        const std::size_t close = t.find(']');
        l.kind = Kind::Section;
        // The name ends at the first "]", and text after it is ignored. Without a "]" the rest of
        // the line is the name, so "[Grid" opens the section Grid too. As t[0] is the "[", close -
        // 1 is the length between the brackets.
        l.name = text::trim(std::string_view(t).substr(
            1, close == std::string::npos ? std::string::npos : close - 1));
        return l;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) return l;
    l.name = text::trim(std::string_view(t).substr(0, eq));
    if (l.name.empty()) return l;
    l.kind = Kind::Key;
    l.value = text::trim(std::string_view(t).substr(eq + 1));
    return l;
}

// The lines of a file (UTF-8, without line ends) with what each one is.
struct Document {
    // Index i means the same line in raw and in lines. Writers edit raw at indexes found through
    // lines, so every insertion must go into both at the same place.
    std::vector<std::string> raw;
    std::vector<Line> lines;

    void add(std::string line) {
        // classify has to see the line before the move below hands its text over.
        lines.push_back(classify(line));
        raw.push_back(std::move(line));
    }

    // [begin, end) of the body of each occurrence of the section.
    std::vector<std::pair<std::size_t, std::size_t>> bodies(std::string_view section) const {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind != Kind::Section || !text::equalNoCase(lines[i].name, section))
                continue;
            // The body runs to the next header of whatever name and may be empty. With headers at
            // 0 and 3 of five lines the bodies are [1, 3) and [4, 5). begin - 1 is the header
            // itself, which eraseSection relies on.
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != Kind::Section) ++end;
            out.emplace_back(i + 1, end);
        }
        return out;
    }

    // Index of the first key line of the first occurrence of the section.
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const {
        // Later sections of the same name are not searched: a key that stands only there counts as
        // absent, and writeString then adds it to the first one.
        const auto b = bodies(section);
        if (b.empty()) return std::nullopt;
        for (std::size_t i = b[0].first; i < b[0].second; ++i)
            if (lines[i].kind == Kind::Key && text::equalNoCase(lines[i].name, key)) return i;
        return std::nullopt;
    }
};

std::string inQuotes(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

Document load(const std::filesystem::path& path) {
    Document doc;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return doc;
    // Binary mode leaves the line ends as they are on disk; the loop below removes them itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the file " + inQuotes(path) + ": " +
                                 std::strerror(errno));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read the file " + inQuotes(path));
    std::string content;
    try {
        // The error is caught only to put the file's name in front of its message.
        content = text::from1250(bytes);
    } catch (const text::TextError& e) {
        throw text::TextError("the file " + inQuotes(path) + ": " + e.what());
    }
    std::size_t pos = 0;
    // A line end at the very end adds no empty line, because pos then equals the size:
    // "a\r\nb\r\n" and "a\nb" both give two lines.
    while (pos < content.size()) {
        std::size_t nl = content.find('\n', pos);
        if (nl == std::string::npos) nl = content.size();
        std::string line = content.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        doc.add(std::move(line));
        pos = nl + 1;
    }
    return doc;
}

void save(const std::filesystem::path& path, const Document& doc) {
    std::string content;
    // Each line gets CR LF, the last one too, so a file with bare line feeds or an unfinished last
    // line is brought to this form by its first write.
    for (const std::string& line : doc.raw) {
        content += line;
        content += "\r\n";
    }
    std::string bytes;
    try {
        // The whole text is encoded before the file is touched, so a character that cannot be
        // converted leaves the old file as it was.
        bytes = text::to1250(content);
    } catch (const text::TextError& e) {
        throw text::TextError("the file " + inQuotes(path) + ": " + e.what());
    }
    fs::writeFileAtomic(path, bytes);
}

// Values are written without escapes, so a structural character would change how the line reads
// back: the key "a=b" with the value "1" would return as the key "a" with the value "b=1".
void checkPart(std::string_view what, std::string_view s, std::string_view forbidden) {
    if (s.find_first_of(forbidden) != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " \"" + std::string(s) +
                                    "\" cannot be written to an INI file");
}

bool isBlankLine(const std::string& raw) { return text::trim(raw).empty(); }

}  // namespace

IniFile::IniFile(std::string_view path) {
    if (path.find_first_of("\\/:") == std::string_view::npos && !path.empty()) {
        const std::filesystem::path dir = fs::windowsDir();
        // An existing file found under another spelling is used as it is; otherwise the given name
        // is kept for the file that a later write creates. An empty path does not come here but
        // goes to fs::toNative.
        const std::filesystem::path found = fs::findNoCase(dir, path);
        path_ = found.empty() ? dir / std::string(path) : found;
    } else {
        path_ = fs::toNative(path);
    }
}

IniFile IniFile::atNativePath(const std::filesystem::path& file) {
    IniFile f;
    f.path_ = file;
    return f;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const Document doc = load(path_);
    const auto i = doc.findKey(section, key);
    // A key that is present with nothing after "=" returns the empty string, not the default.
    return i ? doc.lines[*i].value : std::string(defaultValue);
}

long IniFile::readInteger(std::string_view section, std::string_view key, long defaultValue) const {
    const Document doc = load(path_);
    const auto i = doc.findKey(section, key);
    if (!i) return defaultValue;
    const auto v = text::textToInt(doc.lines[*i].value);
    return v ? static_cast<long>(*v) : defaultValue;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default travels through readInteger as 1 or 0 and so comes back unchanged when the key
    // is absent. Text such as "true" is not a number and gives the default as well.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(std::string_view section) const {
    return !load(path_).bodies(section).empty();
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
    return load(path_).findKey(section, key).has_value();
}

std::vector<std::string> IniFile::sections() const {
    const Document doc = load(path_);
    std::vector<std::string> out;
    for (const Line& l : doc.lines) {
        if (l.kind != Kind::Section) continue;
        bool seen = false;
        // Repeated sections are listed once, under the spelling of the first: [A], [b], [a] give
        // "A" and "b".
        for (const std::string& s : out) seen = seen || text::equalNoCase(s, l.name);
        if (!seen) out.push_back(l.name);
    }
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    for (const auto& [key, value] : values(section)) out.push_back(key);
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::values(std::string_view section) const {
    const Document doc = load(path_);
    std::vector<std::pair<std::string, std::string>> out;
    const auto b = doc.bodies(section);
    if (b.empty()) return out;
    // Repeated keys are all listed here, and so in keys() too, although readString returns only
    // the first.
    for (std::size_t i = b[0].first; i < b[0].second; ++i)
        if (doc.lines[i].kind == Kind::Key) out.emplace_back(doc.lines[i].name, doc.lines[i].value);
    return out;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    checkPart("the section name", section, "\r\n]");
    checkPart("the key", key, "\r\n=");
    checkPart("the value", value, "\r\n");
    // A key starting with ";" or "[" would be read back as a comment or a header, and an empty key
    // as a malformed line, so the value could never be found again.
    if (text::trim(section).empty() || text::trim(key).empty() || key.front() == ';' ||
        key.front() == '[')
        throw std::invalid_argument("the key \"" + std::string(key) + "\" in the section \"" +
                                    std::string(section) + "\" cannot be written to an INI file");
    Document doc = load(path_);
    // The line is rebuilt without blanks around the "=": "Size = 3" set to 4 becomes "Size=4".
    if (const auto i = doc.findKey(section, key)) {
        // Keep the key as the file spells it.
        doc.raw[*i] = doc.lines[*i].name + "=" + std::string(value);
        // Trimmed to match what classify would make of the new line.
        doc.lines[*i].value = text::trim(value);
    } else if (const auto b = doc.bodies(section); !b.empty()) {
        // Steps back over the blank lines that close the section, so the new key joins the others
        // and the gap before the next header stays. A body of blank lines only takes the key
        // directly below its header.
        std::size_t at = b[0].second;
        while (at > b[0].first && isBlankLine(doc.raw[at - 1])) --at;
        const std::string line = std::string(key) + "=" + std::string(value);
        doc.raw.insert(doc.raw.begin() + static_cast<long>(at), line);
        doc.lines.insert(doc.lines.begin() + static_cast<long>(at), classify(line));
    } else {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!doc.raw.empty() && !isBlankLine(doc.raw.back())) doc.add("");
        doc.add("[" + std::string(section) + "]");
        doc.add(std::string(key) + "=" + std::string(value));
    }
    save(path_, doc);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, long value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseKey(std::string_view section, std::string_view key) {
    Document doc = load(path_);
    std::vector<bool> drop(doc.raw.size(), false);
    bool any = false;
    for (const auto& [begin, end] : doc.bodies(section))
        for (std::size_t i = begin; i < end; ++i)
            if (doc.lines[i].kind == Kind::Key && text::equalNoCase(doc.lines[i].name, key))
                drop[i] = any = true;
    // Without a match the file is neither rewritten nor created.
    if (!any) return;
    Document out;
    for (std::size_t i = 0; i < doc.raw.size(); ++i)
        if (!drop[i]) out.add(doc.raw[i]);
    save(path_, out);
}

void IniFile::eraseSection(std::string_view section) {
    Document doc = load(path_);
    const auto bodies = doc.bodies(section);
    if (bodies.empty()) return;
    std::vector<bool> drop(doc.raw.size(), false);
    // Starts at begin - 1 to take the header along; comments and blank lines in the body go with
    // it.
    for (const auto& [begin, end] : bodies)
        for (std::size_t i = begin - 1; i < end; ++i) drop[i] = true;
    Document out;
    for (std::size_t i = 0; i < doc.raw.size(); ++i)
        if (!drop[i]) out.add(doc.raw[i]);
    save(path_, out);
}

}  // namespace platform::ini
