#pragma once
// Rich text files of the text window: a small writer of plain text in one
// font (characters outside ASCII as \uN escapes, lines as \par) and a reader
// that takes the text runs of any RTF file, skipping control words and the
// groups that hold no text (font and colour tables, pictures, "\*" groups).
// An opened RTF file is outside input: the reader checks every bound and
// refuses damaged files with RtfError.
#include <stdexcept>
#include <string>
#include <string_view>

namespace graphics::rtf {

class RtfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Groups nested deeper are refused.
inline constexpr int kMaxDepth = 64;

struct Font {
    std::string name = "Courier New";
    int pointSize = 10;
};

// The UTF-8 text (lines separated by "\n", a "\r" before it dropped) as an
// RTF document in the font.
std::string Write(std::string_view utf8, const Font& font = {});

// The text of an RTF document as UTF-8, paragraphs and line breaks as "\n"
// (a final paragraph mark gives no empty last line).  Raises RtfError for a
// file that is not RTF, has unbalanced groups, nests deeper than kMaxDepth
// or holds a malformed control word.
std::string Read(std::string_view bytes);

}  // namespace graphics::rtf
