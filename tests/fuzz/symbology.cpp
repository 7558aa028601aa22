// The readers of the symbology files: stroke font files, text styles
// (Styly.txt), the symbol-font library (Fonty.txt).
#include <string>

#include "fontwriter/fontwriter.h"
#include "map/E_bgi.h"
#include "map/E_psymb.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

void runFontBlock(std::string_view bytes) {
    const auto block = ferum::FontBlock::FromFile(bytes);
    if (!block) return;
    long strokes = 0;
    for (int code = 0; code < 256; ++code) {
        if (block->Width(code) < 0) fail("negative width");
        block->Walk(code, [&](int x, int y, bool) {
            if (x < -64 || x > 63 || y < -64 || y > 63) fail("stroke coordinate outside 7 bits");
            ++strokes;
        });
    }
    if (strokes > static_cast<long>(bytes.size())) fail("more strokes than bytes");
}

void seedsFontBlock(const std::filesystem::path& folder) {
    using fontwriter::CodePage;
    writeSeed(folder, "simp_chr", fontwriter::Write(fontwriter::Simple(CodePage::IBM)));
    writeSeed(folder, "simp_lvf", fontwriter::Write(fontwriter::Simple(CodePage::Latin2)));
    writeSeed(folder, "symboly", fontwriter::Write(fontwriter::Symbols()));
}

void runStyly(std::string_view bytes) {
    quietDialogs();
    TTextStyles styles;
    styles.Load(bytes, "Styly.txt");
    for (int druh = 0; druh < 4; ++druh) styles.Find(druh);
}

void seedsStyly(const std::filesystem::path& folder) {
    writeSeed(folder, "two_styles",
              "[STYL]\r\nNAZEV=Popis\r\nDRUH=1\r\nREZIM=M\r\nFONT=0\r\nVYSKA=2,5\r\nSIRKA=1\r\nSKLON=-30\r\n"
              "ROZESTUPY=0.5\r\nBARVA=13\r\nDRUHCARY=0\r\nSILAPERA=0.18\r\n[END]\r\n[styl]\nDRUH=2\nREZIM=s\n[END]\n");
    writeSeed(folder, "bad_integer", "[STYL]\nDRUH=1\n[END]\n[STYL]\nBARVA=x\n[END]\n");
}

void runFonty(std::string_view bytes) {
    TFerumSymbols library;
    library.Load(bytes);
    for (int number = 0; number < 20; ++number) library.Entry(number);
}

void seedsFonty(const std::filesystem::path& folder) {
    writeSeed(folder, "entries", "1 SYMBOLY.CHR M 3 0.18\r\n12 SYMBOLY.CHR D 4 0.25\r\n\r\n7 TINY.CHR S 0.00005 1\n");
}

}  // namespace fuzz
