/*
 * Draws point symbols, each a single character of a numbered symbol font. TFerumSymbols::Load
 * reads the font list into one entry per usable line and makes one stroke drawer with one text
 * object. DrawSymbol splits a code into font and character, has the drawer load that font, sets up
 * the pen and the text, and strokes it. The drawer and its text serve all symbols in turn, so each
 * call must set whatever it depends on.
 */
#include "map/E_psymb.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "framework/E_Class.h"
#include "platform/text/text.h"

namespace stdfs = std::filesystem;

FP_DEFINE_CLASS(TBGIFontFile,
    fw::field<&Self::FontNumber>("FontNumber"),
    fw::field<&Self::Mode>("Mode"),
    fw::field<&Self::Size>("Size"),
    fw::field<&Self::PenWidth>("PenWidth"))
FP_DEFINE_CLASS(TBGISymbol)
FP_DEFINE_CLASS(TFerumSymbols)

bool TBGISymbol::Load(int number, const stdfs::path& path) {
    if (number == number_ || path == path_) return Loaded();
    ForgetBlock();
    // The attempt is remembered, so a missing or unsigned file is not reopened for every symbol.
    number_ = number;
    path_ = path;
    SetName(path.string());
    return LoadFile(path, true);
}

bool TBGISymbol::LoadPath(const stdfs::path& path) {
    if (path == path_) return Loaded();
    ForgetBlock();
    // Entries have numbers above 0, so -1 keeps a later Load from taking this font for one of them
    // by number.
    number_ = -1;
    path_ = path;
    SetName(path.string());
    return LoadFile(path, true);
}

namespace {

// A cursor over one line of Fonty.txt.
struct Fields {
    std::string_view s;
    std::size_t p = 0;

    void SkipBlanks() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    }
    // Skips to the first sign or digit and reads a signed digit run; 0 when it fails.
    std::int32_t Integer() {
        while (p < s.size() && !std::isdigit(static_cast<unsigned char>(s[p])) && s[p] != '-' && s[p] != '+') ++p;
        std::size_t start = p;
        if (p < s.size() && (s[p] == '-' || s[p] == '+')) ++p;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
        std::int32_t value = 0;
        const char* begin = s.data() + start;
        // from_chars accepts a minus but not a plus, so "+12" is read from its first digit. A lone
        // sign or a number too large for 32 bits gives 0.
        if (begin < s.data() + p && *begin == '+') ++begin;
        if (std::from_chars(begin, s.data() + p, value).ec != std::errc()) return 0;
        return value;
    }
    std::string Word() {
        SkipBlanks();
        // A blank ends the word, so a font file name in the list cannot contain one.
        const std::size_t start = p;
        while (p < s.size() && s[p] != ' ' && s[p] != '\t') ++p;
        return platform::text::trim(s.substr(start, p - start));
    }
    char Char() {
        SkipBlanks();
        return p < s.size() ? s[p++] : '\0';
    }
    // Sign, digits and a point; 0 when nothing reads.
    double Real() {
        SkipBlanks();
        const std::size_t start = p;
        if (p < s.size() && (s[p] == '-' || s[p] == '+')) ++p;
        while (p < s.size() && (std::isdigit(static_cast<unsigned char>(s[p])) || s[p] == '.')) ++p;
        return ferum::ParseDecimal(s.substr(start, p - start));
    }
};

}  // namespace

TFerumSymbols::TFerumSymbols() = default;

TFerumSymbols::TFerumSymbols(const stdfs::path& fonty) {
    std::ifstream in(fonty, std::ios::binary);
    // When the file does not open, neither the drawer nor the text is made, and DrawSymbol returns
    // without drawing.
    if (!in) return;
    std::ostringstream data;
    data << in.rdbuf();
    Load(data.str());
}

void TFerumSymbols::Load(std::string_view bytes) {
    // Made on the first call only; a further Load adds entries to those already there.
    if (!symbol_) {
        auto* symbol = new TBGISymbol(GetDevice());
        auto* text = new TBGIText();
        symbol->SetText(text, false);
        AddElement(symbol);
        AddElement(text);
        symbol_ = symbol;
        text_ = text;
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view raw = bytes.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string line = platform::text::fromCodePage(raw, platform::text::CodePage::Cp1250,
                                                              platform::text::Unmapped::C1Control);
        if (platform::text::trim(line).empty()) continue;
        Fields f{line};
        const std::int32_t number = f.Integer();
        std::string name = f.Word();
        const char mode = static_cast<char>(std::toupper(static_cast<unsigned char>(f.Char())));
        const double size = f.Real();
        const double pen = f.Real();
        // Text without a number reads as 0, so headings and remarks without digits drop out here,
        // along with entries that have no usable size.
        if (number <= 0 || size < 0.0001) continue;
        auto* entry = new TBGIFontFile(std::move(name));
        entry->FontNumber = number;
        // A letter other than D or M, or none at all, means points.
        entry->Mode = mode == 'D' ? smWorld : mode == 'M' ? smMapMm : smPoints;
        entry->Size = size;
        entry->PenWidth = pen;
        AddElement(entry);
    }
}

void TFerumSymbols::SetDevice(TDevice* device) {
    device_ = device;
    // The drawer got its device when it was made, so a later change has to be passed on to it.
    if (TBGISymbol* symbol = symbol_.get()) symbol->SetDevice(device);
}

TBGIFontFile* TFerumSymbols::Entry(int fontNumber) {
    // The first entry with the number wins; a later duplicate is never reached.
    for (TElement* member : Members())
        if (auto* entry = dynamic_cast<TBGIFontFile*>(member); entry && entry->FontNumber == fontNumber) return entry;
    return nullptr;
}

int TFerumSymbols::EntryCount() {
    int n = 0;
    // The drawer and its text are members too, so only the font entries are counted.
    for (TElement* member : Members()) n += dynamic_cast<TBGIFontFile*>(member) != nullptr;
    return n;
}

void TFerumSymbols::DrawSymbol(int code, double x, double y, double angle, std::optional<int> colorNumber) {
    // Code 12065 is character 65 of font 12. A code below 1000 gives font 0 or less, which no
    // entry has, and nothing is drawn.
    TBGIFontFile* entry = Entry(code / 1000);
    TBGISymbol* symbol = symbol_.get();
    TBGIText* text = text_.get();
    TDevice* device = GetDevice();
    if (!entry || !symbol || !text || !device) return;
    if (!symbol->Load(entry->FontNumber, ferum::SymbolFile(entry->GetName()))) return;
    if (platform::gfx::Pen* pen = device->Pen()) {
        // Without a colour number the pen keeps the colour it has.
        if (colorNumber) pen->color = ferum::GisColor(*colorNumber);
        TPageProjection* projection = device->Projection();
        pen->width = projection ? projection->WorldLengthToPixels(ferum::MapMillimetres(device, entry->PenWidth)) : 0;
    }
    // The fields are all set again, since the text object still holds the previous symbol's
    // values.
    text->Start = {x, y};
    text->H = entry->Size;
    text->W = 1;
    text->Direction = angle;
    text->Slope = 0;
    text->D = 0;
    text->Atrib = txt::T30;
    text->Mode = entry->Mode;
    // Only the low eight bits are kept, so 300 would select character 44.
    text->Veta.assign(1, static_cast<char>(static_cast<std::uint8_t>((code % 1000) & 0xFF)));
    symbol->Stroke();
}

namespace map {
void registerPointSymbols() {
    for (const fw::ClassInfo* cls :
         {&TBGIFontFile::staticClass(), &TBGISymbol::staticClass(), &TFerumSymbols::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
