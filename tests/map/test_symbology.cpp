// Stroked fonts, text styles, point symbols and the symbology renderers,
// drawn on a recording canvas where one pixel is one world metre.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "map/E_psymb.h"
#include "map/FerumText.h"
#include "map/I_fer.h"
#include "platform/text/text.h"
#include "tests/map/symbology_fixture.h"

namespace {

using symtest::SymbologyTest;
using devtest::Op;
namespace gfx = platform::gfx;

// A text element of a text layer with its GIS text attributes.
TTextElement* GisText(const std::string& text, double x, double y, std::uint8_t codePage = cpIBM) {
    auto* element = new TTextElement();
    element->Text = text;
    auto* props = new TFerumTextProps();
    props->CodePage = codePage;
    props->GetStartPoint()->SetX(x);
    // The position is held twice, as the start point of the attributes and as the element's own
    // coordinates, and both are set to the same place to keep them in step.
    props->GetStartPoint()->SetY(y);
    props->Height = 2;
    props->WidthCoef = 1;
    props->Distance = 1;
    props->TextAtrib = txt::T30;
    props->TextMode = smMapMm;
    // Colour 13 is black in the GIS palette, which the colour checks below rely on.
    props->Barva = 13;
    element->SetProperties(props);
    element->SetX(x);
    element->SetY(y);
    return element;
}

// Runs one complete drawing pass. Detaching at the end lets the same renderer or device be used
// again for the next pass with other data.
void Draw(TInterpret& interpret, TDevice* device, TElement* element) {
    interpret.AttachDevice(device);
    interpret.SetInput(element);
    interpret.Execute();
    interpret.DetachDevice();
}

// --- the font block ------------------------------------------------------------------------------

TEST(FontBlock, SevenBitCoordinatesAndNames) {
    // Bit 6 is the sign of a seven-bit number in two's complement: 0x41 is 65, and 65 - 128 = -63.
    EXPECT_EQ(ferum::Signed7(0x41), -63);
    EXPECT_EQ(ferum::Signed7(0x3F), 63);
    EXPECT_EQ(ferum::Signed7(0xC1), -63);  // bit 7 is the op bit, not part of the value
    EXPECT_EQ(ferum::FontName(8), "Simp");
    // Numbers 0 and 8 both mean the same font, so a change between them is not a change of file.
    EXPECT_EQ(ferum::FontName(0), "Simp");
    EXPECT_EQ(ferum::FontName(1), "Bold");
    EXPECT_EQ(ferum::FontExtension(cpLatin2), ".LVF");
    EXPECT_EQ(ferum::FontExtension(cpWindows), ".KVF");
    EXPECT_EQ(ferum::FontExtension(cpIBM), ".CHR");
}

TEST(FontBlock, ReadsStrokesWidthsAndRange) {
    const auto block = ferum::FontBlock::FromFile(fontwriter::Write(symtest::TwoLetters()));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->First(), 'A');
    EXPECT_EQ(block->Count(), 2);
    EXPECT_EQ(block->CapitalHeight(), 10);
    EXPECT_EQ(block->Width('A'), 4);
    // The font holds two characters from A, so C is just past its range and has width 0 rather
    // than raising an error.
    EXPECT_EQ(block->Width('C'), 0);
    std::vector<std::tuple<int, int, bool>> strokes;
    block->Walk('A', [&](int x, int y, bool draw) { strokes.emplace_back(x, y, draw); });
    // Walk reports running positions from the character's origin, and the flag tells whether the
    // pen draws on the way there. A is one vertical stroke of 10, then a move with the pen up to
    // its width, 4.
    EXPECT_EQ(strokes, (std::vector<std::tuple<int, int, bool>>{{0, 0, false}, {0, 10, true}, {4, 0, false}}));
    int outside = 0;
    // The character @ comes directly before A, and for a character outside the range the callback
    // is not called at all.
    block->Walk('@', [&](int, int, bool) { ++outside; });
    EXPECT_EQ(outside, 0);
}

TEST(FontBlock, DamagedFilesAreRefused) {
    const std::string good = fontwriter::Write(symtest::TwoLetters());
    std::string pastEnd = good;
    // The offset is stored low byte first, so these two bytes make 0x7FF0, or 32752, far more than
    // the file holds.
    pastEnd[128 + 16] = static_cast<char>(0xF0);  // offset of 'A' far beyond the strokes
    pastEnd[128 + 17] = 0x7F;
    std::string noEnd = good.substr(0, good.size() - 2);  // 'B' loses its two zero bytes
    std::string countPastEnd = good;
    // Both bytes set to 0xFF make a count of 65535 characters, whose tables could not fit in the
    // file.
    countPastEnd[128 + 1] = static_cast<char>(0xFF);
    countPastEnd[128 + 2] = static_cast<char>(0xFF);
    std::string strokesPastEnd = good;
    // The same is done to the position where the stroke data begins.
    strokesPastEnd[128 + 5] = static_cast<char>(0xFF);
    strokesPastEnd[128 + 6] = static_cast<char>(0xFF);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated header", good.substr(0, 140)},
        {"offset past the end", pastEnd},
        {"missing terminator", noEnd},
        {"count past the end", countPastEnd},
        {"stroke data past the end", strokesPastEnd},
        {"over 1 MiB", good + std::string(1u << 20, '\0')},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(ferum::FontBlock::FromFile(bytes)) << what;
    // The undamaged bytes still load, so each refusal above comes from its own change.
    EXPECT_TRUE(ferum::FontBlock::FromFile(good));
}

TEST(Palette, GisColours) {
    EXPECT_EQ(ferum::GisColor(0), 0xFFFFFFu);
    EXPECT_EQ(ferum::GisColor(2), 0x008000u);
    EXPECT_EQ(ferum::GisColor(13), 0x000000u);
    EXPECT_EQ(ferum::GisColor(15), 0xC0C0C0u);
    // The palette has the numbers 0 to 15; one past the end gives black.
    EXPECT_EQ(ferum::GisColor(16), 0x000000u);
    // A negative number holds a colour directly in its magnitude, five bits a channel with blue
    // lowest. 32767 has all fifteen bits set, which is white.
    EXPECT_EQ(ferum::GisColor(-32767), 0xFFFFFFu);
    // Magnitude 1 is the lowest step of blue. It becomes 8 in the high byte of the result, where
    // blue is kept.
    EXPECT_EQ(ferum::GisColor(-1), 0x080000u);
    EXPECT_EQ(ferum::GisColor(-(1 << 10)), 0x000008u);  // red in the low byte
}

TEST(Latin2, OnlyTheCzechLettersChange) {
    const std::string bytes = platform::text::to1250("ab ů cd Ö ef");
    // The conversion replaces bytes one for one, so positions in the text do not move. This is why
    // the letters can be checked at indexes 3 and 8.
    const std::string converted = ferum::WindowsToLatin2(bytes);
    ASSERT_EQ(converted.size(), bytes.size());
    int changed = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) changed += bytes[i] != converted[i];
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(static_cast<unsigned char>(converted[3]), 0x85);  // ů in 852
    EXPECT_EQ(static_cast<unsigned char>(converted[8]), 0x99);  // Ö in 852
}

// --- stroking texts ------------------------------------------------------------------------------

TEST_F(SymbologyTest, SecondLetterStartsAfterTheSpacing) {
    writeFont("Simp.CHR", symtest::TwoLetters());
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TBGIFont font(device.get(), false);
    TBGIText text;
    font.SetText(&text, false);
    text.Veta = "AB";
    text.Start = {100, 100};
    text.H = 2;  // 2 mm at 1:5000 = 10 m; the capital height is 10 units: a unit is 1 m
    text.D = 1;  // 1 mm = 5 m
    text.Atrib = txt::T30;
    text.Mode = smMapMm;
    font.Draw();
    // World y = 100 is pixel row 600 - 100 = 500, and rows count downwards. A is 4 m wide and the
    // spacing is 5 m, so B starts at 100 + 4 + 5 = 109 and its stroke of 5 ends at 114.
    EXPECT_EQ(lines(canvas), (std::vector<std::array<int, 4>>{{100, 500, 100, 490}, {109, 500, 114, 500}}));
    font.Measure();
    // Width: 9 units of width at 1 m, plus one spacing of 5 m; height 10 m.
    EXPECT_NEAR(text.Box.MinX, 100, 1e-9);
    EXPECT_NEAR(text.Box.MaxX, 114, 1e-9);
    EXPECT_NEAR(text.Box.MaxY, 110, 1e-9);
}

TEST_F(SymbologyTest, DirectionAndSlopeTurnTheStrokes) {
    writeFont("Simp.CHR", symtest::TwoLetters());
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TBGIFont font(device.get(), false);
    TBGIText text;
    font.SetText(&text, false);
    text.Veta = "A";
    text.Start = {100, 100};
    text.H = 1;  // world units per font unit (own values, mode 1)
    text.Mode = smWorld;
    // Directions are in radians and turn counter-clockwise, so a quarter turn takes up to the
    // left.
    text.Direction = std::numbers::pi / 2;
    font.Draw();
    // The vertical stroke of 10 now runs to the left.
    EXPECT_EQ(lines(canvas), (std::vector<std::array<int, 4>>{{100, 500, 90, 500}}));
    canvas.calls.clear();
    text.Direction = 0;
    // The slope shifts each point sideways by its height times the tangent. At 45 degrees the top
    // of the stroke, 10 up, moves 10 to the right, while the height stays 10.
    text.Slope = std::numbers::pi / 4;
    font.Draw();
    EXPECT_EQ(lines(canvas), (std::vector<std::array<int, 4>>{{100, 500, 110, 490}}));
}

TEST_F(SymbologyTest, OutsideCharactersAndLongTexts) {
    writeFont("Simp.CHR", symtest::TwoLetters());
    // The long text below is 1783 pixels wide and starts at 10, so this canvas is made wide enough
    // to hold it.
    gfx::RecordingCanvas canvas(2000, 600);
    auto device = metreDevice(canvas);
    TBGIFont font(device.get(), false);
    TBGIText text;
    font.SetText(&text, false);
    text.Start = {10, 100};
    text.H = 1;
    text.D = 2;
    text.Mode = smWorld;
    text.Veta = "ZB";  // Z is outside the font: no strokes, the origin moves by the spacing only
    font.Draw();
    ASSERT_EQ(lines(canvas).size(), 1u);
    // The start is 10, Z adds width 0 and the spacing adds 2, so B begins at 12.
    EXPECT_EQ(lines(canvas)[0][0], 12);
    canvas.calls.clear();
    // Only the first 255 characters of a text are used; the other 45 are neither drawn nor
    // measured.
    text.Veta = std::string(300, 'B');
    font.Draw();
    EXPECT_EQ(lines(canvas).size(), 255u);
    font.Measure();
    // 255 widths of 5 and 254 spacings of 2.
    EXPECT_NEAR(text.Box.MaxX - text.Box.MinX, 255 * 5 + 254 * 2, 1e-9);
}

TEST_F(SymbologyTest, FontFileErrorsAreReportedOncePerFont) {
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TBGIFont font(device.get(), false);
    TBGIText text;
    font.SetText(&text, false);
    text.Veta = "AB";
    text.Font = 1;
    text.CodePage = cpLatin2;
    // No font file has been written, so each call fails to open Bold.LVF. The font object
    // remembers that it has reported this, and the second call adds no message.
    font.Draw();
    font.Draw();
    ASSERT_EQ(ui->texts().size(), 1u);
    EXPECT_EQ(ui->texts()[0], "Nelze otevřít soubor vektorového fontu: " + (dir / "Bold.LVF").string());
    EXPECT_TRUE(font.OpenErrorReported());

    // A damaged font is refused once, naming its file; nothing is drawn.
    ui->clearShown();
    std::string bad = fontwriter::Write(symtest::TwoLetters());
    bad.resize(bad.size() - 2);
    writeFile("Simp.CHR", bad);
    // A new font object is needed, because the first one has already marked its error as reported.
    TBGIFont other(device.get(), false);
    other.SetText(&text, false);
    text.Font = 0;
    text.CodePage = cpIBM;
    // The font number goes 0, 8, 0, and both name the same file. Neither the changed number nor
    // the two attempts in each round may bring a second message.
    for (int i = 0; i < 3; ++i) {
        other.LoadTextFont();
        other.Draw();
        text.Font = static_cast<std::uint8_t>(8 - text.Font);  // Simp again under another number
    }
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"Chyba v načtení vektorového fontu " + (dir / "Simp.CHR").string()});
    EXPECT_TRUE(lines(canvas).empty());
}

// --- text styles ---------------------------------------------------------------------------------

TEST_F(SymbologyTest, StylesApplyByKind) {
    writeFile("Styly.txt",
              "[STYL]\r\nNAZEV=Popis\r\nDRUH=7\r\nREZIM=m\r\nFONT=0\r\nVYSKA=2,5\r\nSIRKA=1.5\r\nSKLON=-30\r\n"
              "ROZESTUPY=0,5\r\nBARVA=4\r\nDRUHCARY=2\r\nSILAPERA=0.4\r\n[END]\r\n"
              "[STYL]\r\nDRUH=8\r\n");  // not closed: dropped
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TBGIFont font(device.get());
    // A style is added only when its closing line is reached.
    ASSERT_EQ(font.Styles()->MemberCount(), 1u);
    TBGIText text;
    font.SetText(&text, false);
    // No style has kind 8, so the text keeps its values, here the initial height 0.
    font.ApplyStyle(8);
    EXPECT_EQ(text.H, 0);
    font.ApplyStyle(7);
    EXPECT_EQ(text.Mode, smMapMm);
    // The file may use either a comma or a point as the decimal mark: the height is written 2,5
    // and the width 1.5.
    EXPECT_DOUBLE_EQ(text.H, 2.5);
    EXPECT_DOUBLE_EQ(text.W, 1.5);
    // Degrees become radians in the range of a full turn: -30 is 330 degrees, or 11 * pi / 6.
    EXPECT_NEAR(text.Slope, 5.759586, 1e-6);
    EXPECT_DOUBLE_EQ(text.D, 0.5);
    EXPECT_EQ(text.Barva, 4);
    EXPECT_EQ(text.Znacka, 2);
    EXPECT_EQ(font.StylePenWidth, 2);  // 0.4 mm at 1:5000 is 2 m
}

TEST_F(SymbologyTest, StyleConversionErrorKeepsWhatWasRead) {
    writeFile("Styly.txt", "[STYL]\nDRUH=1\n[END]\n[STYL]\nDRUH=x2\n[END]\n[STYL]\nDRUH=3\n[END]\n");
    // Styles are read even without a device.
    TBGIFont font(nullptr);
    // The bad number in the second style ends the reading: the first style stays, and the correct
    // third one is not read either. The message names the file and the line, counted from 1.
    EXPECT_EQ(font.Styles()->MemberCount(), 1u);
    ASSERT_EQ(ui->texts().size(), 1u);
    EXPECT_NE(ui->texts()[0].find((dir / "Styly.txt").string()), std::string::npos);
    EXPECT_NE(ui->texts()[0].find("řádku 5"), std::string::npos);
}

// --- the text renderer ---------------------------------------------------------------------------

TEST_F(SymbologyTest, TextLayerColoursAndCodePages) {
    fontwriter::Font latin2 = symtest::TwoLetters();
    latin2.first = 'A';
    // The range must reach 0x85, so it has 0x86 - 0x41 = 69 characters.
    latin2.count = 0x86 - 'A';  // up to ů (0x85 in 852)
    latin2.glyphs[0x85] = latin2.glyphs['B'];
    writeFont("Simp.LVF", latin2);
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TTextString layer;
    // The text is in the Windows code page, but the only font file written is the Latin 2 one. Two
    // drawn letters therefore show that the text was converted and the .LVF file chosen;
    // unconverted, ů would be 0xF9, outside the font.
    layer.AddElement(GisText("Aů", 100, 100, cpWindows));
    TInterpretFerTextu renderer;
    Draw(renderer, device.get(), &layer);
    ASSERT_EQ(lines(canvas).size(), 2u);  // ů drawn with the 852 character
    EXPECT_EQ(canvas.callsOf(Op::Line)[0]->pen.color, 0x000000u);

    canvas.calls.clear();
    // The layer's colour replaces that of its texts only when USECOLOR is set. COLOR is a decimal
    // number with red in the low byte.
    layer.SetPropertyValue("USECOLOR", "1");
    layer.SetPropertyValue("COLOR", std::to_string(0x0000FF));
    Draw(renderer, device.get(), &layer);
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.callsOf(Op::Line)[0]->pen.color, 0x0000FFu);

    // A text outside the visible page is not drawn.
    canvas.calls.clear();
    layer.AddElement(GisText("A", 5000, 5000, cpWindows));
    // The first text is emptied so that a recorded line could come only from the text off the
    // page.
    static_cast<TTextElement*>(layer.Member(0))->Text = "";
    Draw(renderer, device.get(), &layer);
    EXPECT_TRUE(lines(canvas).empty());
}

TEST_F(SymbologyTest, MissingFontSendsTheErrorTextForEveryText) {
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TTextString layer;
    layer.AddElement(GisText("A", 100, 100));
    layer.AddElement(GisText("B", 120, 100));
    layer.AddElement(GisText("A", 140, 100));
    TInterpretFerTextu renderer;
    Draw(renderer, device.get(), &layer);
    // Waiting work is run before the messages are counted.
    platform::ui::runPending();
    // One message reaches the user for the font, however many texts need it. The ErrorText
    // messages are counted separately, and there are two for these three texts.
    EXPECT_EQ(ui->texts().size(), 1u);
    EXPECT_EQ(texts(graphics::msg::ErrorText),
              (std::vector<std::string>{"Ferum Text interpret - FontError !", "Ferum Text interpret - FontError !"}));
}

// --- point symbols -------------------------------------------------------------------------------

TEST_F(SymbologyTest, FontyEntries) {
    TFerumSymbols library;
    library.Load("12 SYMB.CHR M 3 0.25\r\n\r\n12 OTHER.CHR D 5 0.1\r\n  7 TINY.CHR s 0.00005 1\r\n"
                 "-3 NEG.CHR D 1 1\r\nx13 X.CHR d 2.5 0\r\n");
    EXPECT_EQ(library.EntryCount(), 3);
    TBGIFontFile* twelve = library.Entry(12);
    ASSERT_TRUE(twelve);
    // When a number occurs twice, the first entry stays.
    EXPECT_EQ(twelve->GetName(), "SYMB.CHR");
    EXPECT_EQ(twelve->Mode, smMapMm);
    EXPECT_DOUBLE_EQ(twelve->Size, 3);
    EXPECT_DOUBLE_EQ(twelve->PenWidth, 0.25);
    EXPECT_FALSE(library.Entry(7));
    ASSERT_TRUE(library.Entry(13));
    // The letter before the number is passed over, so x13 is entry 13, and the mode letter counts
    // in lower case too.
    EXPECT_EQ(library.Entry(13)->Mode, smWorld);
}

class PointSymbolTest : public SymbologyTest {
protected:
    void SetUp() override {
        SymbologyTest::SetUp();
        writeFont("SYMBOLY.CHR", fontwriter::Symbols());
        // Each line gives the font number, file, size mode, size and pen width. Both entries use
        // one file in world units, so the same character is twice as high through font 12 as
        // through font 1.
        writeFile("Fonty.txt", "1 SYMBOLY.CHR D 10 0\r\n12 SYMBOLY.CHR D 20 0\r\n");
    }
    static TPointElement* Point(int znacka, double x, double y) {
        auto* point = new TPointElement();
        auto* props = new TFerumPointProps();
        props->Znacka = static_cast<std::int16_t>(znacka);
        props->Barva = 2;
        point->SetProperties(props);
        point->SetX(x);
        point->SetY(y);
        return point;
    }
};

TEST_F(PointSymbolTest, CodesChooseCrossOrSymbol) {
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TInterpretFerBodu renderer;
    struct Case {
        int code;
        std::size_t lines;  // lines recorded
    } cases[] = {{999, 2}, {1000, 12}, {12044, 4}, {12300, 4}, {12001, 3}, {13000, 0}, {12005, 0}};
    for (const Case& c : cases) {
        canvas.calls.clear();
        TPointString layer;
        layer.AddElement(Point(c.code, 200, 200));
        Draw(renderer, device.get(), &layer);
        EXPECT_EQ(lines(canvas).size(), c.lines) << c.code;
    }
    // Code 12300 is character 44 of font 12, a star 20 m high: its vertical stroke.
    canvas.calls.clear();
    TPointString layer;
    layer.AddElement(Point(12300, 200, 200));
    Draw(renderer, device.get(), &layer);
    // The symbol is centred on its point: row 600 - 200 = 400, with 10 pixels of the 20 above and
    // below.
    EXPECT_EQ(lines(canvas).front(), (std::array<int, 4>{200, 390, 200, 410}));
    // The point's own colour, 2, is dark green in the GIS palette.
    EXPECT_EQ(canvas.callsOf(Op::Line)[0]->pen.color, 0x008000u);
    // The cross of code 999: 2 pixels each side.
    canvas.calls.clear();
    TPointString crossLayer;
    crossLayer.AddElement(Point(999, 200, 200));
    Draw(renderer, device.get(), &crossLayer);
    EXPECT_EQ(lines(canvas), (std::vector<std::array<int, 4>>{{198, 400, 202, 400}, {200, 398, 200, 402}}));
}

TEST_F(PointSymbolTest, LayerOverridesAndVisibility) {
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TInterpretFerBodu renderer;
    TPointString layer;
    TPointElement* point = Point(999, 200, 200);
    layer.AddElement(point);
    layer.AddElement(Point(1000, 801, 200));  // just outside the page
    layer.SetPropertyValue("USESYMBOL", "1");
    layer.SetPropertyValue("SYMBOL", "12002");
    layer.SetPropertyValue("USECOLOR", "1");
    layer.SetPropertyValue("COLOR", std::to_string(0x123456));
    Draw(renderer, device.get(), &layer);
    // The layer's symbol replaces code 999, which would have given the two lines of a cross. The
    // point outside the page adds none.
    EXPECT_EQ(lines(canvas).size(), 4u);  // one square
    EXPECT_EQ(canvas.callsOf(Op::Line)[0]->pen.color, 0x123456u);
    // Drawing writes the layer's symbol into the point's attributes, so its own code 999 is gone
    // afterwards. Anything that needs the original must read it before the layer is drawn.
    EXPECT_EQ(static_cast<TFerumProps*>(point->GetProperties())->Znacka, 12002);
}

TEST_F(PointSymbolTest, MissingSymbolFontReportedOnce) {
    writeFile("Fonty.txt", "5 NONE.CHR D 10 0\r\n");
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TInterpretFerBodu renderer;
    TPointString layer;
    layer.AddElement(Point(5001, 200, 200));
    layer.AddElement(Point(5002, 300, 200));
    Draw(renderer, device.get(), &layer);
    // An entry whose font file cannot be opened draws nothing at all; there is no cross in its
    // place. Both points use font 5, so the failure is reported once.
    EXPECT_TRUE(lines(canvas).empty());
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"Nelze otevřít soubor vektorového fontu: " + (dir / "NONE.CHR").string()});
}

TEST_F(PointSymbolTest, WithoutFontyEveryPointIsACross) {
    // The fixture has already written the list, so it has to go before the renderer looks for it.
    std::filesystem::remove(dir / "Fonty.txt");
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TInterpretFerBodu renderer;
    TPointString layer;
    layer.AddElement(Point(12044, 200, 200));
    Draw(renderer, device.get(), &layer);
    // With the list, code 12044 gives a symbol of four lines; two lines mean the cross.
    EXPECT_EQ(lines(canvas).size(), 2u);
}

}  // namespace
