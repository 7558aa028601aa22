// Build step: writes the stroke fonts shipped with the suite.
//
//   fp_fonty <program folder> <symbol folder>
//
// The text font "Simp" in its three code-page files goes into the program
// folder, the symbol font SYMBOLY.CHR into the symbol folder.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "fontwriter/fontwriter.h"

namespace stdfs = std::filesystem;

namespace {
bool Save(const stdfs::path& file, const std::string& bytes) {
    const stdfs::path work = file.string() + ".tmp";
    {
        std::ofstream out(work, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    stdfs::rename(work, file, ec);
    return !ec;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "použití: fp_fonty <složka programů> <složka značek>\n";
        return 2;
    }
    const stdfs::path program = argv[1], symbols = argv[2];
    std::error_code ec;
    stdfs::create_directories(program, ec);
    stdfs::create_directories(symbols, ec);
    using fontwriter::CodePage;
    const bool ok = Save(program / "Simp.CHR", fontwriter::Write(fontwriter::Simple(CodePage::IBM))) &&
                    Save(program / "Simp.LVF", fontwriter::Write(fontwriter::Simple(CodePage::Latin2))) &&
                    Save(program / "Simp.KVF", fontwriter::Write(fontwriter::Simple(CodePage::Kamenicky))) &&
                    Save(symbols / "SYMBOLY.CHR", fontwriter::Write(fontwriter::Symbols()));
    if (!ok) {
        std::cerr << "fp_fonty: fonty nelze zapsat\n";
        return 1;
    }
    return 0;
}
