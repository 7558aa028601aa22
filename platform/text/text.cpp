/*
 * Walks UTF-8 text character by character, with decode and encode as the common base for counting,
 * cutting, padding, case mapping and Czech ordering. A byte that does not decode counts as one
 * character: case mapping copies it, the UTF-32 form replaces it, and conversion to a code page
 * throws. For ordering, nextKey turns text into weights from a table built on first use, and
 * collate compares them for compare and compareNoCase. Code page conversion runs on per-thread
 * iconv descriptors; fromCodePage and toCodePage loop around Converter::run, deal with the place
 * where it stopped, and resume behind it.
 */
#include "platform/text/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform::text {

namespace {

// Lies above 0x10FFFF, so it cannot collide with a character that decode accepts, U+0000 included.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one character at pos; an invalid sequence yields kInvalid and
// advances by one byte, so broken text is still walked byte by byte.
char32_t decode(std::string_view s, std::size_t& pos) {
    // Precondition: pos < s.size(); callers test it first. The cast keeps bytes from 0x80 up
    // positive where char is signed.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this sequence length; the check after the loop uses it to
    // refuse overlong forms, such as C0 80 for U+0000.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kInvalid;
    }
    // The sequence would run past the end. Only the lead byte is consumed, so each continuation
    // byte left over is then reported as invalid by itself.
    if (pos + extra >= s.size()) {
        ++pos;
        return kInvalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and UTF-16 surrogates. A good example
    // is C4 8D: 0x04 << 6 | 0x0D gives U+010D, which is at least 0x80 and passes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kInvalid;
    }
    pos += extra + 1;
    return cp;
}

// Appends the shortest UTF-8 form of cp without checking it, so callers must keep kInvalid and
// surrogates out. U+010D gives 0xC0 | 4 and 0x80 | 0x0D, that is C4 8D.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte offset of the character with the given index (the end when past it).
std::size_t offsetOf(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    while (index > 0 && pos < s.size()) {
        decode(s, pos);
        --index;
    }
    return pos;
}

// Tests ASCII blanks only. UTF-8 lead and continuation bytes are 0x80 or more, so a match is a
// whole character even when scanning backwards from the end.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// --- case ------------------------------------------------------------------

char32_t toUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 32;  // Latin-1 (not the division sign)
    if (c == 0xFF) return 0x178;
    // Latin Extended-A pairs upper and lower case as neighbours, but which of them is even changes
    // between blocks, hence the alternating tests. Here upper case is even (U+010D to U+010C);
    // from 0x139 to 0x148 and from 0x179 it is odd (U+017E to U+017D).
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    return c;
}

char32_t toLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // Latin-1 (not the multiplication sign)
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return 'i';
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c : c + 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c : c + 1;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    return c;
}

// Applies f to each character, one to one, so the count of characters stays the same although the
// byte length may change. Invalid bytes are copied as they are. f must map ASCII to ASCII, because
// the fast path stores its result as a single byte.
template <class F>
std::string mapChars(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        // A plain ASCII byte is its own character and maps to an ASCII one:
        // no decoding or encoding is needed (most names are plain ASCII).
        if (const auto b = static_cast<unsigned char>(s[pos]); b < 0x80) {
            out.push_back(static_cast<char>(f(b)));
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t c = decode(s, pos);
        if (c == kInvalid)
            out.append(s.substr(start, pos - start));
        else
            encode(f(c), out);
    }
    return out;
}

// --- collation ---------------------------------------------------------------

// The letters in alphabet order, lower case, each group beginning with its
// base letter; "ch" has its own slot after "h".  Letters of the groups
// follow the Czech alphabet first, then the rest of Latin-1/Latin-2.
constexpr std::u32string_view kAlphabet[] = {
    U"aáäâăąàãå", U"b",     U"cčćç", U"dďđ",     U"eéěëęèê", U"f",    U"g",        U"h",
    U"",  // "ch"
    U"iíîìï",     U"j",     U"k",    U"lĺľł",    U"m",       U"nňńñ", U"oóöôőòõø", U"p",   U"q",
    U"rřŕ",       U"sšśşß", U"tťţ",  U"uúůüűùû", U"v",       U"w",    U"x",        U"yýÿ", U"zžźż",
};

// The bases are spaced so that the classes cannot overlap: blanks sort before symbols, then
// digits, alphabet letters and the rest. Symbols reach at most 0x17E, below the digits at 0x200.
constexpr std::uint32_t kBlankWeight = 1;       // space and the like
constexpr std::uint32_t kPunctBase = 0x100;     // other ASCII symbols: by code
constexpr std::uint32_t kDigitBase = 0x200;     // digits
constexpr std::uint32_t kLetterBase = 0x300;    // letters of the alphabet above
constexpr std::uint32_t kOtherBase = 0x100000;  // everything else: by code point

// Letters index the table directly by code point, so a letter added to kAlphabet must lie below
// 0x180 or the vector must grow.
struct Collation {
    // Weight of every lower-case letter of the alphabet (0: not a letter there).
    std::vector<std::uint32_t> letter = std::vector<std::uint32_t>(0x180, 0);
    std::uint32_t chWeight = 0;

    Collation() {
        std::uint32_t w = kLetterBase;
        // Weights run on through all groups, so an accented letter gets its own weight right after
        // its base: a is 0x300, á 0x301, b 0x309. The empty group takes one number for "ch", which
        // comes to 0x31B, between h at 0x31A and i at 0x31C.
        for (auto group : kAlphabet) {
            if (group.empty()) {
                chWeight = w++;
                continue;
            }
            for (char32_t c : group) letter[c] = w++;
        }
    }
};

// Built once on first use; the language makes that initialisation thread-safe, and the table is
// only read afterwards.
const Collation& collation() {
    static const Collation c;
    return c;
}

struct Key {
    std::uint32_t primary;   // alphabet position, case folded
    std::uint32_t tertiary;  // 0 lower case, 1 upper case / other
    std::uint32_t code;      // the characters themselves, the last tie-break
};

// Reads one collation element at pos (a character, or the digraph "ch").
Key nextKey(std::string_view s, std::size_t& pos) {
    const std::size_t start = pos;
    const char32_t c = decode(s, pos);
    // Undecodable bytes are ordered by value above every valid character, since 0x110000 is one
    // past the last code point.
    if (c == kInvalid)
        return {kOtherBase + 0x110000 + static_cast<unsigned char>(s[start]), 0,
                static_cast<unsigned char>(s[start])};
    const auto& col = collation();
    const char32_t lo = toLower(c);
    const std::uint32_t upperCase = (lo != c) ? 1 : 0;
    // Any c directly followed by h is taken as the digraph and both bytes are consumed, so "chata"
    // sorts after "cihla": 0x31B against 0x30A for c.
    if (lo == 'c' && pos < s.size() && (s[pos] == 'h' || s[pos] == 'H')) {
        const std::uint32_t upperH = s[pos] == 'H' ? 1 : 0;
        ++pos;
        // The case rank orders the four spellings as ch 0, cH 1, Ch 2, CH 3. Single letters use 0
        // and 2 on the same scale.
        return {col.chWeight, upperCase * 2 + upperH,
                (c << 8) | static_cast<unsigned char>(s[pos - 1])};
    }
    // Accents belong to the primary weight, so even compareNoCase tells e (0x311) from é (0x312),
    // and "éa" sorts after "ez".
    if (lo < col.letter.size() && col.letter[lo] != 0) return {col.letter[lo], upperCase * 2, c};
    if (c >= '0' && c <= '9') return {kDigitBase + (c - '0'), 0, c};
    // Control characters, the space and the no-break space share one weight; only the code field
    // separates them, and only when case counts.
    if (c <= ' ' || c == 0xA0) return {kBlankWeight, 0, c};
    if (c < 0x80) return {kPunctBase + c, 0, c};
    return {kOtherBase + c, 0, c};
}

int sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Compares a and b by primary weights, then (when withCase) by case, then by
// the characters themselves.
int collate(std::string_view a, std::string_view b, bool withCase) {
    // Only the first case and code differences are remembered, because a primary difference
    // further on outranks them: "Ab" sorts before "ac" despite its capital.
    int caseDiff = 0;
    int codeDiff = 0;
    std::size_t pa = 0, pb = 0;
    while (pa < a.size() && pb < b.size()) {
        const Key ka = nextKey(a, pa);
        const Key kb = nextKey(b, pb);
        if (ka.primary != kb.primary) return ka.primary < kb.primary ? -1 : 1;
        if (caseDiff == 0 && ka.tertiary != kb.tertiary)
            caseDiff = ka.tertiary < kb.tertiary ? -1 : 1;
        if (codeDiff == 0 && ka.code != kb.code) codeDiff = ka.code < kb.code ? -1 : 1;
    }
    // All shared elements had equal weights, so the text with something left is the greater; this
    // too outranks any case difference.
    if (pa < a.size()) return 1;
    if (pb < b.size()) return -1;
    if (!withCase) return 0;
    if (caseDiff != 0) return caseDiff;
    if (codeDiff != 0) return codeDiff;
    return sign(static_cast<long long>(a.compare(b)));
}

// --- code pages --------------------------------------------------------------

const char* pageName(CodePage cp) { return cp == CodePage::Cp1250 ? "1250" : "852"; }

std::string hexBytes(std::string_view bytes) {
    std::string out;
    char buf[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s0x%02X", i ? " " : "",
                      static_cast<unsigned char>(bytes[i]));
        out += buf;
    }
    return out;
}

// One iconv descriptor per direction and code page, per thread.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // If this throws, the destructor does not run, so iconv_close is not called on a failed
        // descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw TextError(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the chunk; returns false with `bad` set to the length of the
    // offending sequence at *consumed when it cannot be converted.
    bool run(std::string_view in, std::string& out, std::size_t& consumed) {
        // Puts the descriptor back in its initial state, since an earlier run may have stopped in
        // the middle of its input.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char buf[1024];
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            // E2BIG only means that buf is full: its content is already appended and the loop goes
            // on with the remaining input. Other errors stop at the first unconverted byte, with
            // everything before it already in out.
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                consumed = in.size() - left;
                return false;
            }
        }
        consumed = in.size();
        return true;
    }

private:
    iconv_t cd_;
};

// An iconv descriptor carries conversion state, so threads must not share one. The first call on a
// thread opens all four, and a TextError from any of them comes out here whichever page was asked
// for.
Converter& converter(CodePage cp, bool toUtf8) {
    thread_local Converter from1250("UTF-8", "CP1250"), to1250("CP1250", "UTF-8"),
        from852("UTF-8", "CP852"), to852("CP852", "UTF-8");
    if (cp == CodePage::Cp1250) return toUtf8 ? from1250 : to1250;
    return toUtf8 ? from852 : to852;
}

}  // namespace

// --- UTF-8 counted in characters -------------------------------------------

std::size_t length(std::string_view utf8) {
    std::size_t n = 0, pos = 0;
    while (pos < utf8.size()) {
        decode(utf8, pos);
        ++n;
    }
    return n;
}

// Both arguments count characters. A start past the end gives an empty string, and a count that is
// too large stops at the end.
std::string substr(std::string_view utf8, std::size_t start, std::size_t count) {
    const std::size_t from = offsetOf(utf8, start);
    const std::string_view rest = utf8.substr(from);
    return std::string(rest.substr(0, offsetOf(rest, count)));
}

// Width is in characters, not bytes; text that is already wide enough comes back uncut.
std::string padRight(std::string_view utf8, std::size_t width, char32_t fill) {
    std::string out(utf8);
    for (std::size_t n = length(utf8); n < width; ++n) encode(fill, out);
    return out;
}

std::string padLeft(std::string_view utf8, std::size_t width, char32_t fill) {
    std::string out;
    for (std::size_t n = length(utf8); n < width; ++n) encode(fill, out);
    out += utf8;
    return out;
}

std::string trimLeft(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size() && isBlank(utf8[i])) ++i;
    return std::string(utf8.substr(i));
}

std::string trimRight(std::string_view utf8) {
    std::size_t n = utf8.size();
    while (n > 0 && isBlank(utf8[n - 1])) --n;
    return std::string(utf8.substr(0, n));
}

// Returns a view into the caller's bytes, which must outlive it; trim makes the owning copy.
std::string_view trimmed(std::string_view utf8) {
    while (!utf8.empty() && isBlank(utf8.front())) utf8.remove_prefix(1);
    while (!utf8.empty() && isBlank(utf8.back())) utf8.remove_suffix(1);
    return utf8;
}

std::string trim(std::string_view utf8) { return std::string(trimmed(utf8)); }

bool isValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size())
        if (decode(bytes, pos) == kInvalid) return false;
    return true;
}

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = decode(utf8, pos);
        // One replacement character per undecodable byte keeps the indices in step with length and
        // substr.
        out += c == kInvalid ? U'\uFFFD' : c;
    }
    return out;
}

std::string fromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    // encode does not check its input, so surrogates and values past 0x10FFFF are replaced first.
    for (char32_t c : text)
        encode(c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? U'\uFFFD' : c, out);
    return out;
}

// --- Czech case and collation -------------------------------------------------

std::string upper(std::string_view utf8) { return mapChars(utf8, toUpper); }
std::string lower(std::string_view utf8) { return mapChars(utf8, toLower); }

// Changes a to z only; bytes of multibyte characters fall outside that range and stay intact.
std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

bool equalAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

int compare(std::string_view a, std::string_view b) { return collate(a, b, true); }
int compareNoCase(std::string_view a, std::string_view b) { return collate(a, b, false); }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size() && a == b) return true;
    // Upper case keeps ASCII letters in ASCII and every other letter out of
    // it, so with one side plain ASCII folding a to z decides, without copies.
    auto ascii = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(a) || ascii(b)) return equalAsciiNoCase(a, b);
    // Compares folded text, not collation weights, so accents count as differences.
    return upper(a) == upper(b);
}

// --- Code pages -----------------------------------------------------------------

std::string fromCodePage(std::string_view bytes, CodePage cp, Unmapped unmapped) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    // Collects each unmapped byte once, so the exception can name them all instead of just the
    // first.
    std::string bad;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        std::size_t consumed = 0;
        if (converter(cp, true).run(rest, out, consumed)) break;
        const char b = rest[consumed];
        // The byte becomes the code point of the same number: 0x81 turns into U+0081, written as
        // C2 81. toCodePage with the same option turns it back into 0x81.
        if (unmapped == Unmapped::C1Control)
            encode(static_cast<unsigned char>(b), out);
        else if (bad.find(b) == std::string::npos)
            bad += b;
        // Skips the offending byte and converts the rest in a new run, which appends to the same
        // out.
        rest.remove_prefix(consumed + 1);
    }
    if (!bad.empty())
        throw TextError("bytes " + hexBytes(bad) + " have no mapping in code page " + pageName(cp));
    return out;
}

std::string toCodePage(std::string_view utf8, CodePage cp, Unmapped unmapped) {
    std::string out;
    out.reserve(utf8.size());
    std::string_view rest = utf8;
    while (!rest.empty()) {
        std::size_t consumed = 0;
        if (converter(cp, false).run(rest, out, consumed)) break;
        // run stopped at the start of a character; decoding it again tells broken UTF-8 from a
        // valid character that the page lacks. Unlike fromCodePage, this direction throws at the
        // first such place.
        std::size_t pos = consumed;
        const char32_t c = decode(rest, pos);
        const std::string_view seq = rest.substr(consumed, pos - consumed);
        if (c == kInvalid) throw TextError("bytes " + hexBytes(seq) + " are not valid UTF-8 text");
        if (unmapped == Unmapped::C1Control && c >= 0x80 && c <= 0x9F) {
            out += static_cast<char>(c);
            rest.remove_prefix(pos);
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        throw TextError("character " + std::string(seq) + " (" + name + ", bytes " + hexBytes(seq) +
                        ") has no mapping in code page " + pageName(cp));
    }
    return out;
}

}  // namespace platform::text
