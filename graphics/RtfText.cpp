/*
 * Converts UTF-8 text to a small RTF document and extracts the plain text of an RTF document as
 * UTF-8. Write escapes the text line by line into ASCII. Read hands the input to a Reader, whose
 * run() tracks the groups and passes each backslash sequence to controlWord(). Plain bytes collect
 * in bytes_ as code page 1250 and must be flushed to out_ before a Unicode character is appended,
 * or the text would change order. Malformed input ends in an RtfError.
 */
#include "graphics/RtfText.h"

#include <cstdint>
#include <vector>

#include "platform/text/text.h"

namespace graphics::rtf {

namespace {

void appendUtf8(std::string& out, char32_t c) { out += platform::text::fromUtf32(std::u32string_view(&c, 1)); }

// The escaped form of a font name or a text run.
void appendEscaped(std::string& out, std::u32string_view text) {
    for (char32_t c : text) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            // The space ends the control word and is not text; controlWord() swallows it again.
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // Other control characters carry no text.
        } else if (c <= 0xFFFF) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(c))) + "?";
        } else {
            // Characters above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00, written as -10179 and -8704.
            const char32_t v = c - 0x10000;
            const auto hi = static_cast<std::uint16_t>(0xD800 + (v >> 10));
            const auto lo = static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF));
            out += "\\u" + std::to_string(static_cast<std::int16_t>(hi)) + "?";
            out += "\\u" + std::to_string(static_cast<std::int16_t>(lo)) + "?";
        }
    }
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose text is not part of the document.
bool isSkippedDestination(std::string_view word) {
    for (std::string_view d : {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl",
                               "headerr", "headerf", "footerl", "footerr", "footerf", "object", "listtable",
                               "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl", "themedata",
                               "colorschememapping", "latentstyles", "datastore", "fldinst", "filetbl", "bkmkstart",
                               "bkmkend", "field_inst"})
        if (word == d) return true;
    return false;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : s_(bytes) {}

    std::string run() {
        // This test also guarantees that the first character opens a group.
        if (s_.substr(0, 5) != "{\\rtf") throw RtfError("není to soubor RTF");
        struct Group {
            bool skip;
            int uc;
        };
        std::vector<Group> groups;
        int pendingSkip = 0;  // fallback characters still to skip after \uN
        bool groupStart = false;
        char16_t highSurrogate = 0;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '{') {
                if (static_cast<int>(groups.size()) >= kMaxDepth) throw RtfError("příliš hluboko vnořené skupiny");
                // A nested group starts with a copy of its parent's state, and popping it restores
                // the parent's. That is how everything inside a skipped destination is skipped
                // too.
                groups.push_back(groups.empty() ? Group{false, 1} : groups.back());
                ++pos_;
                // Stays true only for the very next item, since a destination word counts as one
                // only directly after the brace.
                groupStart = true;
                pendingSkip = 0;
                continue;
            }
            // Keeps groups.back() valid on an empty stack.
            if (groups.empty()) throw RtfError("text mimo skupinu");
            Group& g = groups.back();
            if (c == '}') {
                groups.pop_back();
                ++pos_;
                groupStart = false;
                pendingSkip = 0;
                // Closing the outermost group ends the document; whatever follows it is ignored.
                if (groups.empty()) return finish();
                continue;
            }
            if (c == '\\') {
                const bool first = groupStart;
                groupStart = false;
                controlWord(g, first, pendingSkip, highSurrogate);
                continue;
            }
            groupStart = false;
            ++pos_;
            // Raw line breaks only lay out the file. They are not text and do not count as
            // fallback characters.
            if (c == '\r' || c == '\n') continue;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (!g.skip) text(static_cast<unsigned char>(c));
        }
        throw RtfError("neuzavřená skupina");
    }

private:
    std::string finish() {
        flushBytes();
        // Write ends the last line with \par too, so one final line break is dropped: "a\nb" is
        // read as "a\nb\n" and returned as "a\nb".
        if (!out_.empty() && out_.back() == '\n') out_.pop_back();
        return out_;
    }

    void text(unsigned char byte) { bytes_ += static_cast<char>(byte); }

    void flushBytes() {
        if (bytes_.empty()) return;
        out_ += platform::text::fromCodePage(bytes_, platform::text::CodePage::Cp1250,
                                             platform::text::Unmapped::C1Control);
        bytes_.clear();
    }

    // Handles one sequence starting at the backslash and leaves pos_ behind it. g is the innermost
    // group, so changes to it end with that group.
    void controlWord(auto& g, bool groupStart, int& pendingSkip, char16_t& highSurrogate) {
        ++pos_;  // the backslash
        if (pos_ >= s_.size()) throw RtfError("neúplné řídicí slovo");
        const char c = s_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            if (c == '\'') {
                if (pos_ + 2 > s_.size()) throw RtfError("neúplný znak \\'");
                const int hi = hexValue(s_[pos_]);
                const int lo = hexValue(s_[pos_ + 1]);
                if (hi < 0 || lo < 0) throw RtfError("chybný znak \\'");
                pos_ += 2;
                // An escaped byte counts as one fallback character, however many characters spell
                // it.
                if (pendingSkip > 0) {
                    --pendingSkip;
                } else if (!g.skip) {
                    text(static_cast<unsigned char>(hi * 16 + lo));
                }
            } else if (c == '*') {
                g.skip = true;
            } else if (c == '\\' || c == '{' || c == '}') {
                if (pendingSkip > 0)
                    --pendingSkip;
                else if (!g.skip)
                    text(static_cast<unsigned char>(c));
            } else if (c == '~') {
                if (!g.skip) appendText(U'\u00A0');
            } else if (c == '\n' || c == '\r') {
                // A backslash directly before a line break means a new paragraph, unlike a bare
                // line break.
                if (!g.skip) appendText(U'\n');
            }
            // Other control symbols (\- \_ \:) carry no text.
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() && isLetter(s_[pos_]) && pos_ - start < 32) ++pos_;
        if (pos_ < s_.size() && isLetter(s_[pos_])) throw RtfError("příliš dlouhé řídicí slovo");
        const std::string_view word = s_.substr(start, pos_ - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (pos_ < s_.size() && s_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        const std::size_t digits = pos_;
        while (pos_ < s_.size() && isDigit(s_[pos_])) {
            if (pos_ - digits >= 10) throw RtfError("příliš dlouhý parametr");
            param = param * 10 + (s_[pos_] - '0');
            ++pos_;
        }
        hasParam = pos_ > digits;
        if (negative && !hasParam) throw RtfError("chybný parametr");
        if (negative) param = -param;
        // One space after a control word belongs to the word; a second one would be text.
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;

        if (groupStart && isSkippedDestination(word)) {
            g.skip = true;
            return;
        }
        if (word == "uc") {
            // A missing count or one outside 0 to 16 falls back to 1, the same value the outermost
            // group starts with.
            g.uc = hasParam && param >= 0 && param <= 16 ? static_cast<int>(param) : 1;
        } else if (word == "u" && hasParam) {
            pendingSkip = g.uc;
            if (g.skip) return;
            // Masking undoes the signed form: -10179 becomes 0xD83D again.
            const auto unit = static_cast<char16_t>(static_cast<std::uint16_t>(param & 0xFFFF));
            if (unit >= 0xD800 && unit < 0xDC00) {
                highSurrogate = unit;
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                // Joins the halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. A low half without a high one before it is dropped.
                if (highSurrogate) appendText(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
                highSurrogate = 0;
            } else {
                highSurrogate = 0;
                appendText(unit);
            }
        } else if (!g.skip) {
            if (word == "par" || word == "line" || word == "sect" || word == "page")
                appendText(U'\n');
            else if (word == "tab")
                appendText(U'\t');
        }
    }

    void appendText(char32_t c) {
        flushBytes();
        appendUtf8(out_, c);
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string out_;
    std::string bytes_;
};

}  // namespace

std::string Write(std::string_view utf8, const Font& font) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset238 ";
    appendEscaped(out, platform::text::toUtf32(font.name));
    // \fs counts half points, so 10 points are written as \fs20.
    out += ";}}\r\n\\f0\\fs" + std::to_string(font.pointSize * 2) + " ";
    std::string_view rest = utf8;
    bool firstLine = true;
    while (true) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // Removes the carriage return of a Windows line end, so both kinds of line end produce the
        // same RTF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!firstLine) out += "\\par\r\n";
        firstLine = false;
        appendEscaped(out, platform::text::toUtf32(line));
        // Tested after the line is written, so empty text still gives one paragraph, and a final
        // line break gives an empty last line that survives reading back.
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    out += "\\par\r\n}\r\n";
    return out;
}

std::string Read(std::string_view bytes) { return Reader(bytes).run(); }

}  // namespace graphics::rtf
