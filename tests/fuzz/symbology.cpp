// The readers of the symbology files: stroke font files, text styles
// (Styly.txt), the symbol-font library (Fonty.txt), the keyword files of
// line and area symbols (linzn.txt, Srafy.txt).
#include <string>

#include "fontwriter/fontwriter.h"
#include "graphics/Devices.h"
#include "map/E_Space.h"
#include "map/E_bgi.h"
#include "map/E_linzn.h"
#include "map/E_plzn.h"
#include "map/E_psymb.h"
#include "platform/gfx/recording.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

// Loads the block and walks all 256 character codes, whether or not the font defines them. Input
// that gives no block counts as refused.
void runFontBlock(std::string_view bytes) {
    const auto block = ferum::FontBlock::FromFile(bytes);
    if (!block) return;
    long strokes = 0;
    for (int code = 0; code < 256; ++code) {
        if (block->Width(code) < 0) fail("negative width");
        block->Walk(code, [&](int x, int y, bool) {
            // Seven bits with a sign hold -64 to 63, so a value such as 64 means the decoding went
            // wrong.
            if (x < -64 || x > 63 || y < -64 || y > 63) fail("stroke coordinate outside 7 bits");
            ++strokes;
        });
    }
    // The count runs over all codes together. A walk that kept going round, or characters that
    // decoded the same bytes again and again, would push it past the input's size.
    if (strokes > static_cast<long>(bytes.size())) fail("more strokes than bytes");
}

void seedsFontBlock(const std::filesystem::path& folder) {
    using fontwriter::CodePage;
    writeSeed(folder, "simp_chr", fontwriter::Write(fontwriter::Simple(CodePage::IBM)));
    writeSeed(folder, "simp_lvf", fontwriter::Write(fontwriter::Simple(CodePage::Latin2)));
    writeSeed(folder, "symboly", fontwriter::Write(fontwriter::Symbols()));
}

// Dialogs are silenced before loading, so that a complaint about bad input cannot stop the run.
// Kinds 0 to 3 are then looked up whether the file has them or not.
void runStyly(std::string_view bytes) {
    quietDialogs();
    TTextStyles styles;
    styles.Load(bytes, "Styly.txt");
    for (int druh = 0; druh < 4; ++druh) styles.Find(druh);
}

void seedsStyly(const std::filesystem::path& folder) {
    // The two blocks differ on purpose in letter case, line ends (CRLF and LF) and decimal mark
    // (2,5 and 0.5), and the second leaves most keys out.
    writeSeed(folder, "two_styles",
              "[STYL]\r\nNAZEV=Popis\r\nDRUH=1\r\nREZIM=M\r\nFONT=0\r\nVYSKA=2,5\r\nSIRKA=1\r\nSKLON=-30\r\n"
              "ROZESTUPY=0.5\r\nBARVA=13\r\nDRUHCARY=0\r\nSILAPERA=0.18\r\n[END]\r\n[styl]\nDRUH=2\nREZIM=s\n[END]\n");
    // A good style comes before the one with a non-numeric colour, so the error is met after
    // something has already been loaded.
    writeSeed(folder, "bad_integer", "[STYL]\nDRUH=1\n[END]\n[STYL]\nBARVA=x\n[END]\n");
}

// Entries 0 to 19 are asked for regardless of the input. With the seed below, 1, 7 and 12 are
// named by the file and the others are gaps.
void runFonty(std::string_view bytes) {
    TFerumSymbols library;
    library.Load(bytes);
    for (int number = 0; number < 20; ++number) library.Entry(number);
}

void seedsFonty(const std::filesystem::path& folder) {
    writeSeed(folder, "entries", "1 SYMBOLY.CHR M 3 0.18\r\n12 SYMBOLY.CHR D 4 0.25\r\n\r\n7 TINY.CHR S 0.00005 1\n");
}

}  // namespace fuzz

namespace fuzz {

// The keyword files: the input is read as linzn.txt and as Srafy.txt, every
// symbol code it names looked up and drawn on a recording canvas.
void runKeywords(std::string_view bytes) {
    quietDialogs();
    // The canvas and the device are declared before the symbol readers that use them, so they are
    // destroyed after them.
    platform::gfx::RecordingCanvas canvas(200, 200, 254);
    TCanvasDevice device;
    device.Projection()->Setup({100, 100}, nullptr, 10000);
    device.Projection()->SetVirtualScale(1000);
    device.SetCanvas(&canvas);
    // Four fixed codes are tried even if the input names none. The scan below adds each KOD it
    // meets, repeats included, until there are 40, so at most 36 come from the input and the
    // drawing work stays bounded.
    std::vector<int> codes{1000, 1001, 1002, 1003};
    ferum::KeywordReader reader(bytes);
    for (ferum::KeywordItem item = reader.Next(); item.kind != ferum::KeywordItem::End && codes.size() < 40;
         item = reader.Next())
        if (item.kind == ferum::KeywordItem::Keyword && item.name == "KOD") codes.push_back(reader.Integer(item.value));
    // The path is only a placeholder that nothing here writes; the definitions come from the input
    // bytes handed to Read below.
    TLinioveZnacky lines(scratch() / "none.txt", &device, device.Projection()->VisiblePageRect());
    TPlosneZnacky areas(scratch() / "none.txt", &device);
    TPolyLineElement line;
    // The point 150, 180 is given twice, which puts a segment of zero length into the line.
    for (auto [x, y] : {std::pair{20.0, 20.0}, {180.0, 40.0}, {150.0, 180.0}, {150.0, 180.0}, {30.0, 120.0}})
        line.AddAndExtend(new T2DCoordinate(x, y));
    TAreaElement area;
    for (auto [x, y] : {std::pair{20.0, 20.0}, {180.0, 40.0}, {150.0, 180.0}, {30.0, 120.0}})
        area.AddAndExtend(new T2DCoordinate(x, y));
    // Every code is tried both as a line symbol and as an area symbol, whichever file the input
    // resembles; a null result means there is nothing to draw.
    for (int code : codes) {
        if (std::unique_ptr<TLiniovaZnacka> symbol = lines.Read(bytes, code)) lines.Draw(*symbol, line, -1, 13);
        if (std::unique_ptr<TPlosnaZnacka> symbol = areas.Read(bytes, code)) areas.Hatch(*symbol, &area);
    }
}

void seedsKeywords(const std::filesystem::path& folder) {
    // Its code 1001 is among the fixed ones, as is 1002 in the next seed, so both symbols are
    // looked up even if a mutation damages the scan for KOD.
    writeSeed(folder, "linzn",
              "[LINIOVAZNACKA]\r\nKOD=1001\r\nNAZEV=Carkovana\r\n[RETEZ]\r\nSILA=0.25\r\nBARVA=13\r\n[CLANEK]\r\n"
              "VELIKOST=2\r\nVZDALENOST=1\r\nUHEL=30\r\nLAMATZNACKU=0\r\nKRESLITPOSLEDNI=1\r\n[END]\r\n[END]\r\n"
              "[RETEZ]\r\nVZDALENOST=0.6\r\nSTRANA=L\r\nHARMONIKA=1\r\n[CLANEK]\r\nVELIKOST=1\r\nVZDALENOST=0.5\r\n[END]\r\n"
              "[CLANEK]\r\nVELIKOST=3\r\nVZDALENOST=0.5\r\nLOMBOD1=1\r\n[END]\r\n[END]\r\n[END]\r\n");
    writeSeed(folder, "srafy",
              "[PLOSNAZNACKA]\r\nKOD=1002\r\nPODKLAD=15\r\n[VRSTVASRAF]\r\nUHEL=45\r\n[SRAFA]\r\nSIRKA=2\r\nBARVA=1\r\n"
              "VZDALENOST=2\r\n[END]\r\n[END]\r\n[VRSTVASRAF]\r\nUHEL=0\r\n[SRAFA]\r\nSIRKA=1\r\nBARVA=2\r\nVZDALENOST=3\r\n"
              "D1=1\r\nDELKAVZORU=2\r\nD2=1\r\n[END]\r\n[END]\r\n[END]\r\n");
}

}  // namespace fuzz
