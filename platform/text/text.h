#pragma once
// Text inside the suite is UTF-8 in std::string.  These helpers count in
// characters (code points), know the Czech alphabet for case and collation,
// and convert to and from the single-byte code pages of the files the suite
// reads and writes.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::text {

// Raised when text cannot be converted; the message names the offending bytes
// in hex (e.g. "bytes 0x81 have no mapping in code page 1250").
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- UTF-8 counted in characters ---------------------------------------------

std::size_t length(std::string_view utf8);
// Characters [start, start+count) of the text; clipped at its end.
std::string substr(std::string_view utf8, std::size_t start, std::size_t count = std::string::npos);
// Pads with the fill character up to width characters; longer text is kept whole.
std::string padRight(std::string_view utf8, std::size_t width, char32_t fill = U' ');
std::string padLeft(std::string_view utf8, std::size_t width, char32_t fill = U' ');
// Trims blanks (space, tab, CR, LF) at both ends / the left / the right.
std::string trim(std::string_view utf8);
std::string trimLeft(std::string_view utf8);
std::string trimRight(std::string_view utf8);
// The same as trim, as a view into the text.
std::string_view trimmed(std::string_view utf8);
bool isValidUtf8(std::string_view bytes);
// Code points of the text (a byte of broken UTF-8 gives U+FFFD), and back.
std::u32string toUtf32(std::string_view utf8);
std::string fromUtf32(std::u32string_view text);

// --- Czech case and collation ------------------------------------------------

// Upper / lower case of every letter of the Czech and Slovak alphabets (and the
// rest of Latin-1/Latin-2), other characters unchanged.
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);
// Letters a to z folded only (the comparison of property names).
std::string asciiUpper(std::string_view text);
bool equalAsciiNoCase(std::string_view a, std::string_view b);

// Czech collation: "ch" sorts after "h", letters with diacritics after their
// base letter (á after a, č after c, ...), digits before letters.  compare is
// case-sensitive only as a last tie-break (so it is a total order usable for
// keys); compareNoCase ignores case altogether.  Result <0, 0, >0.
int compare(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);
bool equalNoCase(std::string_view a, std::string_view b);  // locale-aware, Czech letters folded

// --- Code pages ----------------------------------------------------------------

enum class CodePage {
    Cp1250,  // Windows-1250: INI files, model files, name/value lists, the XML export
    Cp852,   // code page 852: the institute's standard files, box-drawn overviews
};

// What a conversion does with a byte or character the code page has no
// mapping for: raise TextError naming it, or (C1Control) take the byte as the
// C1 control character of the same number (byte 0x81 of code page 1250 reads
// as U+0081) and write such a control back as that byte, so a text read from
// a file and written again keeps every byte.
enum class Unmapped { Raise, C1Control };

// Single-byte text in the code page to UTF-8, and back.  With Raise, a byte or
// character without a mapping raises TextError naming it; nothing is
// silently replaced.
std::string fromCodePage(std::string_view bytes, CodePage cp, Unmapped unmapped = Unmapped::Raise);
std::string toCodePage(std::string_view utf8, CodePage cp, Unmapped unmapped = Unmapped::Raise);

// Shorthands for the common case.
inline std::string from1250(std::string_view bytes) {
    return fromCodePage(bytes, CodePage::Cp1250);
}
inline std::string to1250(std::string_view utf8) { return toCodePage(utf8, CodePage::Cp1250); }

}  // namespace platform::text
