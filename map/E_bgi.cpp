/*
 * Draws text with stroke fonts and reads the text styles that go with them. Draw is the main path:
 * it may copy a style into the text, loads the font file that the text names, sets the pen and
 * strokes the characters through the device. Sizes from the text become world units in
 * ComputeUnits, which both measuring and stroking use, so the two agree on scale. The order
 * matters, because a style can change the font and the units need a loaded font block. The symbol
 * and font directories are settings shared by all callers and guarded by one mutex.
 */
#include "map/E_bgi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <numbers>
#include <sstream>

#include "framework/E_Class.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;
namespace stdfs = std::filesystem;

// --- ferum helpers ---------------------------------------------------------------------------------

namespace ferum {

namespace {
// The mutex and the settings live inside functions so that each is built on first use; code
// running during static initialisation elsewhere can already call them. The directory accessors
// return references, so the lock must be held while they are used.
std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}
std::string& symbolDirectory() {
    static std::string dir = "C:\\TBRIMEL";
    return dir;
}
std::optional<stdfs::path>& fontDirectory() {
    static std::optional<stdfs::path> dir;
    return dir;
}
// Low byte first: the bytes 34 12 (hexadecimal) give 0x1234. Going through an unsigned byte keeps
// values above 127 from turning negative. The caller must make sure that at + 1 is inside the
// view.
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}
}  // namespace

std::string SymbolDirectory() {
    std::lock_guard lock(settingsMutex());
    return symbolDirectory();
}

void SetSymbolDirectory(std::string directory) {
    std::lock_guard lock(settingsMutex());
    symbolDirectory() = std::move(directory);
}

// An empty path means the name could not be turned into a native one. The TBGIFont constructor
// checks for that before loading styles.
stdfs::path SymbolFile(std::string_view name) {
    try {
        return platform::fs::toNative(SymbolDirectory() + "\\" + std::string(name));
    } catch (const std::exception&) {
        return {};
    }
}

stdfs::path FontDirectory() {
    {
        // The lock covers just the look at the setting and the copy made of it; the program
        // directory is fetched after it is released.
        std::lock_guard lock(settingsMutex());
        if (fontDirectory()) return *fontDirectory();
    }
    return platform::fs::programDir();
}

// An empty directory clears the setting, after which FontDirectory falls back to the program
// directory.
void SetFontDirectory(stdfs::path directory) {
    std::lock_guard lock(settingsMutex());
    if (directory.empty())
        fontDirectory().reset();
    else
        fontDirectory() = std::move(directory);
}

std::string FontName(int number) {
    switch (number) {
    case 1: return "Bold";
    case 2: return "Euro";
    case 3: return "Goth";
    case 4: return "Lcom";
    case 5: return "Litt";
    case 6: return "Sans";
    case 7: return "Scri";
    case 9: return "Trip";
    case 10: return "Tscr";
    // Number 8 has no case of its own and lands here with all other numbers outside the list.
    default: return "Simp";
    }
}

std::string FontExtension(int codePage) {
    switch (codePage) {
    case cpIBM: return ".CHR";
    case cpLatin2: return ".LVF";
    default: return ".KVF";
    }
}

// Numbers from 0 to 15 pick from the palette and larger ones give black. A negative number carries
// the colour itself, five bits each for red, green and blue from the top down.
gfx::TColor GisColor(int number) {
    static constexpr gfx::TColor palette[16] = {0xFFFFFF, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                0x404080, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                                0xFF00FF, 0x000000, 0x00FFFF, 0xC0C0C0};
    if (number >= 0) return number <= 15 ? palette[number] : 0x000000;
    // Widened before negating, because the smallest 32-bit value has no positive counterpart in 32
    // bits.
    const std::int64_t v = -static_cast<std::int64_t>(number);
    // Steps of 8 would end at 248, so 31 is mapped to 255 to reach full intensity. For -31744 the
    // value is 31 shifted left by 10, giving red 255 and the result 0x0000FF; -1 gives blue 8 and
    // 0x080000.
    auto component = [](std::int64_t c) -> gfx::TColor { return c == 31 ? 255 : static_cast<gfx::TColor>(c * 8); };
    const gfx::TColor red = component((v >> 10) & 31), green = component((v >> 5) & 31), blue = component(v & 31);
    return red + green * 256 + blue * 65536;
}

// Millimetres become metres and are multiplied by the virtual scale: 5 mm at a scale of 1000 gives
// 5. Without a device or a projection the length is 0.
double MapMillimetres(TDevice* device, double mm) {
    TPageProjection* projection = device ? device->Projection() : nullptr;
    return projection ? mm / 1000 * projection->GetVirtualScale() : 0;
}

// Accepts a comma or a point, and the whole trimmed text must be a number: "2,5" gives 2.5, while
// "2,5 mm" and "1,234.5" give 0. The plus sign is stepped over because from_chars does not take
// one, and the finite test is needed because it does accept inf and nan. A failure cannot be told
// from a real 0.
double ParseDecimal(std::string_view text) {
    std::string t = platform::text::trim(text);
    std::replace(t.begin(), t.end(), ',', '.');
    double value = 0;
    const char* begin = t.data();
    if (!t.empty() && t[0] == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return 0;
    return value;
}

// Checks everything the other methods index by, so they can read the block without checks of their
// own. A refusal returns nothing and puts the reason in why, which may be null.
std::optional<FontBlock> FontBlock::FromFile(std::string_view file, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<FontBlock> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (file.size() > kMaxFileSize) return refuse("file too large");
    if (file.size() < kHeaderSize + kBlockHead) return refuse("truncated header");
    FontBlock font;
    font.block_.assign(file.substr(kHeaderSize));
    // This is a view into the font's own copy of the data, without the file header, so the offsets
    // below count from the start of the block.
    const std::string_view b = font.block_;
    font.count_ = U16(b, 1);
    font.first_ = static_cast<std::uint8_t>(b[4]);
    font.strokes_ = U16(b, 5);
    font.capital_ = static_cast<std::uint8_t>(b[8]);
    const std::size_t n = static_cast<std::size_t>(font.count_);
    // Each character takes two bytes in the offset table and one in the width table behind it,
    // hence three: 100 characters need 300 bytes after the block head.
    if (kBlockHead + 3 * n > b.size()) return refuse("character table past the end");
    if (font.strokes_ > b.size()) return refuse("stroke data past the end");
    for (std::size_t i = 0; i < n; ++i) {
        // Offsets count from the start of the stroke data. The scan goes in pairs and just a zero
        // pair on a pair boundary ends a character: 05 00 00 07 does not. With an end proven for
        // each one, a walk that stops at that pair stays inside the block.
        std::size_t p = font.strokes_ + U16(b, kBlockHead + 2 * i);
        bool ended = false;
        for (; p + 1 < b.size(); p += 2)
            if (b[p] == 0 && b[p + 1] == 0) {
                ended = true;
                break;
            }
        if (!ended) return refuse("character without its end");
    }
    return font;
}

int FontBlock::Width(int code) const {
    if (!HasCode(code)) return 0;
    // The width table starts after the two-byte offsets of all count_ characters, one byte each. A
    // code outside the font was answered with 0 above.
    return static_cast<std::uint8_t>(block_[kBlockHead + 2 * static_cast<std::size_t>(count_) + (code - first_)]);
}

// Does no range check: the code must be one the font has, otherwise the index falls outside the
// offset table.
std::size_t FontBlock::StrokeStart(int code) const {
    return strokes_ + U16(block_, kBlockHead + 2 * static_cast<std::size_t>(code - first_));
}

}  // namespace ferum

// --- elements ----------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TBGIBaseElement,
    fw::field<&Self::Cislo>("Cislo"),
    fw::field<&Self::Druh>("Druh"),
    fw::field<&Self::Barva>("Barva"),
    fw::field<&Self::Znacka>("Znacka"),
    fw::field<&Self::Presnost>("Presnost"))
FP_DEFINE_CLASS(TRectBGIElement)
FP_DEFINE_CLASS(TBGIText,
    fw::field<&Self::CodePage>("CodePage"),
    fw::field<&Self::Veta>("Veta"),
    fw::field<&Self::Font>("Font"),
    fw::field<&Self::H>("H"),
    fw::field<&Self::W>("W"),
    fw::field<&Self::Direction>("Direction"),
    fw::field<&Self::Slope>("Slope"),
    fw::field<&Self::D>("D"),
    fw::field<&Self::Atrib>("Atrib"),
    fw::field<&Self::Mode>("Mode"))
FP_DEFINE_CLASS(TTextStyle,
    fw::field<&Self::Druh>("DRUH"),
    fw::field<&Self::Mode>("REZIM"),
    fw::field<&Self::Font>("FONT"),
    fw::field<&Self::Height>("VYSKA"),
    fw::field<&Self::Width>("SIRKA"),
    fw::field<&Self::Slope>("SKLON"),
    fw::field<&Self::Spacing>("ROZESTUPY"),
    fw::field<&Self::Color>("BARVA"),
    fw::field<&Self::LineKind>("DRUHCARY"),
    fw::field<&Self::PenWidth>("SILAPERA"))
FP_DEFINE_CLASS(TTextStyles,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName"))
FP_DEFINE_CLASS(TBGIFont)

namespace {

// The lines of a Windows-1250 text file as UTF-8, CR LF or LF.
std::vector<std::string> TextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A last line without a line end is still returned, while a final line end adds no empty line.
    // Blank lines are kept, so index plus one is the line number that Load puts in its error
    // message.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(platform::text::fromCodePage(line, platform::text::CodePage::Cp1250,
                                                     platform::text::Unmapped::C1Control));
        start = end + 1;
    }
    return lines;
}

// A whole integer (optional sign, digits) or nothing.
std::optional<std::int32_t> StrictInt(std::string_view text) {
    // Strict where a lenient parser would take the leading digits: "5x", " 5", an empty text and a
    // number beyond 32 bits all give nothing. "+5" is accepted by stepping over the sign, which
    // from_chars would refuse.
    std::int32_t value = 0;
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double ToRadians0To2Pi(double degrees) {
    // fmod keeps the sign of its input, so a negative angle needs one more turn: -90 degrees
    // becomes -pi/2 and then 3 pi/2.
    double r = std::fmod(degrees * std::numbers::pi / 180, 2 * std::numbers::pi);
    if (r < 0) r += 2 * std::numbers::pi;
    return r;
}

}  // namespace

// The old styles are freed before the file is opened, so a file that cannot be opened leaves an
// empty list, without a message. Reading in binary hands the line ends to TextLines unchanged.
void TTextStyles::SetFileName(const std::string& path) {
    fileName_ = path;
    FreeAll();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::ostringstream data;
    data << in.rdbuf();
    const std::string error = Load(data.str(), path);
    if (!error.empty()) platform::ui::message(error, platform::ui::Kind::Error);
}

// Runs through the lines with at most one style open, from its [STYL] marker to [END]. A new
// [STYL] or the end of the text discards an unfinished style, and lines with '=' outside a style
// are skipped. An error ends the load at once; styles completed before it stay in the list. An
// empty result means success.
std::string TTextStyles::Load(std::string_view bytes, const std::string& fileName) {
    const std::vector<std::string> lines = TextLines(bytes);
    std::unique_ptr<TTextStyle> open;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            const std::string marker = platform::text::asciiUpper(platform::text::trim(line));
            if (marker == "[STYL]") {
                open = std::make_unique<TTextStyle>();
            } else if (marker == "[END]" && open) {
                // The list takes the style over here. Until then the unique_ptr holds it, which is
                // what frees it when a later line ends the load with an error.
                AddElement(open.release());
            }
            continue;
        }
        if (!open) continue;
        const std::string key = platform::text::asciiUpper(platform::text::trim(std::string_view(line).substr(0, eq)));
        const std::string value = platform::text::trim(std::string_view(line).substr(eq + 1));
        // Writes the field just when the whole value is an integer, so a bad value leaves it
        // untouched and the caller learns of it from the result.
        auto integer = [&](std::int32_t& field) -> bool {
            const auto v = StrictInt(value);
            if (!v) return false;
            field = *v;
            return true;
        };
        bool ok = true;
        std::int32_t number = 0;
        if (key == "NAZEV") {
            open->SetName(value);
        } else if (key == "DRUH") {
            ok = integer(open->Druh);
        } else if (key == "REZIM") {
            const std::string mode = platform::text::asciiUpper(value);
            // Anything other than S or M, including an empty value, selects world units.
            open->Mode = mode == "S" ? smPoints : mode == "M" ? smMapMm : smWorld;
        } else if (key == "FONT") {
            ok = integer(number);
            open->Font = static_cast<std::uint8_t>(number);
        } else if (key == "VYSKA") {
            open->Height = ferum::ParseDecimal(value);
        } else if (key == "SIRKA") {
            open->Width = ferum::ParseDecimal(value);
        } else if (key == "SKLON") {
            open->Slope = ferum::ParseDecimal(value);
        } else if (key == "ROZESTUPY") {
            open->Spacing = ferum::ParseDecimal(value);
        } else if (key == "BARVA") {
            ok = integer(open->Color);
        } else if (key == "DRUHCARY") {
            ok = integer(open->LineKind);
        } else if (key == "SILAPERA") {
            open->PenWidth = ferum::ParseDecimal(value);
        }
        // Just the keys read as integers can fail. A malformed decimal has already become 0 in
        // ParseDecimal and the load goes on; an unknown key is ignored.
        if (!ok)
            return "Chyba převodu v souboru " + fileName + " na řádku " + std::to_string(i + 1) + ": \"" + value +
                   "\" není celé číslo";
    }
    return {};
}

// When several styles share a number, the first one read wins. The list keeps ownership, so the
// pointer does not outlast the next SetFileName, which frees all styles.
TTextStyle* TTextStyles::Find(int druh) {
    for (TElement* member : Members())
        if (auto* style = dynamic_cast<TTextStyle*>(member); style && style->Druh == druh) return style;
    return nullptr;
}

// --- TBGIFont ------------------------------------------------------------------------------------------

TBGIFont::TBGIFont() : styles_(std::make_unique<TTextStyles>()) {}

TBGIFont::TBGIFont(TDevice* device, bool loadStyles) : TBGIFont() {
    device_ = device;
    if (loadStyles) {
        const stdfs::path styles = ferum::SymbolFile("Styly.txt");
        if (!styles.empty()) styles_->SetFileName(styles.string());
    }
}

TBGIFont::~TBGIFont() {
    if (ownsText_) delete text_;
}

void TBGIFont::SetText(TBGIText* text, bool owns) {
    // Setting the same text again must not free it; such a call just changes who owns it. A text
    // that is not owned is left to its owner, here and in the destructor.
    if (ownsText_ && text_ != text) delete text_;
    text_ = text;
    ownsText_ = owns;
}

double TBGIFont::DrawScale() {
    TDevice* device = GetDevice();
    return device && device->Projection() ? device->Projection()->GetScale() : 0;
}

// P follows the projection's drawing scale, M its virtual scale. At a drawing scale of 1000, P(10)
// is 3.76. Without a projection both give 0, so text sized through them has no extent.
double TBGIFont::P(double x) { return x * 0.000376 * DrawScale(); }
double TBGIFont::M(double x) { return ferum::MapMillimetres(GetDevice(), x); }

// Copies the style into the text object itself, so the change outlives the drawing. With no
// matching style, or no text, nothing changes, the pen width included.
void TBGIFont::ApplyStyle(int druh) {
    TTextStyle* style = styles_->Find(druh);
    if (!style || !text_) return;
    text_->Mode = style->Mode;
    text_->Font = style->Font;
    text_->H = style->Height;
    text_->W = style->Width;
    // Styles give the slope in degrees, while Transform needs radians.
    text_->Slope = ToRadians0To2Pi(style->Slope);
    text_->D = style->Spacing;
    text_->Barva = static_cast<std::int16_t>(style->Color);
    text_->Znacka = static_cast<std::int16_t>(style->LineKind);
    TDevice* device = GetDevice();
    // The pen width takes two steps, from map millimetres to world length and from there to device
    // pixels. Without a projection it is 0.
    StylePenWidth = device && device->Projection() ? device->Projection()->WorldLengthToPixels(M(style->PenWidth)) : 0;
}

// Kinds 2 and 4 each set a flag of their own and stay silent while it is set, so a faulty font
// does not raise a message for each text drawn. Kind 3 is shown each time and unknown kinds are
// ignored.
void TBGIFont::ReportError(int kind, const std::string& text) {
    switch (kind) {
    case 2:
        if (openReported_) return;
        openReported_ = true;
        platform::ui::message("Nelze otevřít soubor vektorového fontu: " + text, platform::ui::Kind::Error);
        break;
    case 3: platform::ui::message("Nedostatečná velikost paměti", platform::ui::Kind::Error); break;
    case 4:
        if (badReported_) return;
        badReported_ = true;
        platform::ui::message("Chyba v načtení vektorového fontu " + text, platform::ui::Kind::Error);
        break;
    default: break;
    }
}

// The stored block is replaced just at the end, once the new one has been checked, so a failed
// load leaves it as it was. Callers that want no font after a failure must clear it first, as
// LoadTextFont does.
bool TBGIFont::LoadFile(const stdfs::path& path, bool symbol) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportError(2, path.string());
        return false;
    }
    std::string data;
    std::error_code ec;
    const auto size = stdfs::file_size(path, ec);
    // The size is checked before any data is read, so an oversized file is not pulled into memory.
    // A size that cannot be determined is reported the same way.
    if (!ec && size <= ferum::FontBlock::kMaxFileSize) {
        std::ostringstream all;
        all << in.rdbuf();
        data = all.str();
    } else {
        ReportError(4, path.string());
        return false;
    }
    // A symbol file must begin with these four bytes. A mismatch returns false without a message,
    // unlike the other failures here.
    if (symbol && (data.size() < 4 || data.compare(0, 4, "\x50\x4B\x08\x08") != 0)) return false;
    std::string why;
    std::optional<ferum::FontBlock> block = ferum::FontBlock::FromFile(data, &why);
    if (!block) {
        ReportError(4, path.string());
        return false;
    }
    block_ = std::move(block);
    return true;
}

bool TBGIFont::LoadTextFont() {
    if (!text_) return false;
    const int font = text_->Font, codePage = text_->CodePage;
    // The font number and code page together are the key. A repeated pair returns the earlier
    // outcome, success or failure. The folder is not part of the key, so changing the font
    // directory does not by itself reload a font.
    if (font == loadedFont_ && codePage == loadedCodePage_) return Loaded();
    // The pair counts as tried from here on, so a missing file is not opened for every text.
    block_.reset();
    loadedFont_ = font;
    loadedCodePage_ = codePage;
    const std::string name = ferum::FontName(font) + ferum::FontExtension(codePage);
    const stdfs::path folder = ferum::FontDirectory();
    stdfs::path path = platform::fs::findNoCase(folder, name);
    // If no name matches, the expected path is still tried, so that the error message can name the
    // file that was wanted.
    if (path.empty()) path = folder / name;
    return LoadFile(path, false);
}

// In the result, a scales a font's y units and b, which is a times W, its x units; s is the gap
// between characters and h the text height. Without a text or a font block the default Units come
// back.
TBGIFont::Units TBGIFont::ComputeUnits() {
    Units u;
    if (!text_ || !block_) return u;
    const double c = block_->CapitalHeight();
    const double H = text_->H, W = text_->W, D = text_->D;
    const std::size_t n = std::min<std::size_t>(text_->Veta.size(), 255);
    double w = 0;
    for (std::size_t i = 0; i < n; ++i) w += block_->Width(static_cast<std::uint8_t>(text_->Veta[i]));
    // Gaps lie between characters, so n characters have n - 1 of them; the test keeps an empty
    // text from wrapping the unsigned subtraction.
    const double gaps = n > 0 ? static_cast<double>(n - 1) * D : 0;
    // In world mode the flag changes what H means. With it, H is the capital height: H = 3 and a
    // font height of 30 give a scale of 0.1. Without it, H is the scale itself: 0.1 gives a height
    // of 0.1 * 30 = 3.
    const bool t30 = (text_->Atrib & txt::T30) != 0;
    const int mode = text_->Mode;
    // The other cases divide by the capital height, so a font that gives 0 is refused there. World
    // mode without the flag multiplies by it and can go on.
    if (c == 0 && !(!t30 && mode == smWorld)) {
        ReportError(4, "");
        return u;
    }
    if (t30) {
        switch (mode) {
        case smPoints: u = {P(H) / c, 0, P(D), P(H), 0}; u.width = w * u.a * W + P(gaps); break;
        case smMapMm: u = {M(H) / c, 0, M(D), M(H), 0}; u.width = w * u.a * W + M(gaps); break;
        default: u = {H / c, 0, D, H, 0}; u.width = w * u.a * W + gaps; break;
        }
    } else {
        switch (mode) {
        case smPoints: u = {P(H) / c, 0, P(D), P(H), 0}; u.width = w * u.a * W + P(gaps); break;
        case smMapMm: u = {P(H) / c, 0, P(D), P(H), 0}; u.width = w * H * W + gaps; break;
        default: u = {H, 0, D, H * c, 0}; u.width = w * H * W + gaps; break;
        }
    }
    u.b = u.a * W;
    return u;
}

// Slants first and rotates second, so the slant is relative to the text's own baseline. With slope
// pi/4 and direction pi/2, the offset (0, 2) becomes (2, 2) and then (-2, 2). It reads text_
// without a check, so callers must have made sure there is one.
TWorldPoint TBGIFont::Transform(TWorldPoint origin, double dx, double dy) const {
    const double slope = text_->Slope, direction = text_->Direction;
    if (slope != 0) dx += dy * std::sin(slope) / std::cos(slope);
    if (direction == 0) return {origin.x + dx, origin.y + dy};
    const double c = std::cos(direction), s = std::sin(direction);
    return {origin.x + dx * c - dy * s, origin.y + dx * s + dy * c};
}

void TBGIFont::Measure() {
    if (!text_) return;
    const Units u = ComputeUnits();
    // All four corners are needed because a turned or slanted text has no fixed lowest corner.
    // Width 4 and height 2 at (0, 0), turned by pi/2, give a box from (-2, 0) to (0, 4). The font
    // block already loaded is used; nothing is loaded here.
    const TWorldPoint corners[4] = {Transform(text_->Start, 0, 0), Transform(text_->Start, u.width, 0),
                                    Transform(text_->Start, 0, u.h), Transform(text_->Start, u.width, u.h)};
    TWorldBox box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const TWorldPoint& p : corners) {
        box.MinX = std::min(box.MinX, p.x);
        box.MinY = std::min(box.MinY, p.y);
        box.MaxX = std::max(box.MaxX, p.x);
        box.MaxY = std::max(box.MaxY, p.y);
    }
    text_->Box = box;
}

void TBGIFont::Stroke() {
    TDevice* device = GetDevice();
    if (!text_ || !block_ || !device) return;
    const Units u = ComputeUnits();
    TWorldPoint origin = text_->Start;
    device->MoveTo(origin.x, origin.y);
    const std::size_t n = std::min<std::size_t>(text_->Veta.size(), 255);
    for (std::size_t i = 0; i < n; ++i) {
        // Starts at the origin so that a character whose walk yields no points still has a defined
        // end, and the next one moves on by the gap alone.
        TWorldPoint last = origin;
        // The cast to an unsigned byte matters for codes above 127, which a signed char would make
        // negative. Pen-up steps also update the last point.
        block_->Walk(static_cast<std::uint8_t>(text_->Veta[i]), [&](int x, int y, bool draw) {
            last = Transform(origin, x * u.b, y * u.a);
            if (draw)
                device->LineTo(last.x, last.y);
            else
                device->MoveTo(last.x, last.y);
        });
        // The next character begins at the last point walked plus the gap along the text
        // direction, not at a position from the width table.
        origin = Transform(last, u.s, 0);
    }
}

void TBGIFont::Draw() {
    TDevice* device = GetDevice();
    if (!text_ || !device) return;
    // A style applies to texts that carry T30 without Zmena, and just when some style is loaded.
    // Other texts keep their own values.
    const bool styled = (text_->Atrib & txt::T30) && !(text_->Atrib & txt::Zmena) && styles_->MemberCount() > 0;
    if (styled) {
        // Cleared first because ApplyStyle leaves the width alone when it finds no style;
        // otherwise the previous text's pen would carry over.
        StylePenWidth = 0;
        ApplyStyle(text_->Druh);
    }
    // Comes after the style, which may have changed the font, and before the pen, whose width
    // needs the loaded block. A failed load needs no branch here, since Stroke returns when there
    // is no block.
    LoadTextFont();
    if (gfx::Pen* pen = device->Pen()) {
        if (styled) {
            pen->width = static_cast<int>(StylePenWidth);
        } else {
            TPageProjection* projection = device->Projection();
            // An unstyled text gets a pen a tenth of its height: 3 world units high means 0.3
            // units, converted to pixels.
            pen->width = projection ? projection->WorldLengthToPixels(ComputeUnits().h / 10) : 0;
        }
    }
    Stroke();
}

namespace map {
// Registers each of the element classes defined here, TBGIFont among them, by its class
// information.
void registerFonts() {
    for (const fw::ClassInfo* cls : {&TBGIBaseElement::staticClass(), &TRectBGIElement::staticClass(),
                                     &TBGIText::staticClass(), &TTextStyle::staticClass(),
                                     &TTextStyles::staticClass(), &TBGIFont::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
