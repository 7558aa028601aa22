// Old plan records: the record reader with the loader of the unit header and
// compartments, and the reader of the stand description files.  Any bytes
// load into compartments or are reported, every compartment consumes at
// least one record, and the walk ends.
#include <algorithm>

#include "forest/base/ELesObec.h"
#include "forest/db/Dtb_les.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

namespace {

// A record of compartment 12 with the sub-compartment, the owner (D10), the
// group label (D16) and the species (D23); the other fields as given.
std::string zaznam(char dil, const char* vlastnik, const char* skupina, const char* drevina) {
    std::string r(160, ' ');
    auto pole = [&](std::size_t od, std::string_view text) { r.replace(od - 1, text.size(), text); };
    pole(1, "ZKUS1");
    pole(6, "123456");
    pole(14, " 12");
    r[16] = dil;
    pole(20, vlastnik);
    pole(34, skupina);
    pole(37, " 250");
    pole(41, " 60");
    pole(52, "5B3");
    pole(57, drevina);
    pole(60, " 50");
    pole(81, "  120");
    pole(86, "05 3");
    pole(121, "3  50");
    pole(126, "012 40");
    return r;
}

// The bytes of a description block naming compartment 12 and the letter.
std::string blok(char dil, std::string_view popis) {
    std::string b(forest::TUnivStareLHP::DelkaBloku, '\0');
    b[0] = 12;
    b.replace(1, 12, std::string("         12") + dil);
    b[89] = static_cast<char>(popis.size());
    b.replace(90, popis.size(), popis);
    return b;
}

}  // namespace

bool initForest(const std::vector<std::filesystem::path>& writable) {
    initPlain(writable);
    fw::registerFramework();
    forest::registerELesObec();
    forest::registerForestModel();
    // The unit list is looked up beside the "program": in the scratch
    // folder, where there is none.
    forest::NastavAdresarProgramu(scratch());
    return true;
}

void runOldRecords(std::string_view bytes) {
    const std::filesystem::path soubor = scratch() / "LHC.01X";
    writeFile(soubor, bytes);
    std::filesystem::remove(scratch() / "LHC01.tlh");
    forest::TUnivStareLHP z;
    z.JmenoSouboru = soubor.string();
    z.Open();
    forest::TLHC lhc;
    if (!z.Eof()) forest::NactiLHC_LHP160(lhc, z);
    // Each compartment takes at least one record; there are no more records
    // than line ends plus one.
    const auto radku = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    std::int64_t oddeleni = 0;
    while (!z.Eof()) {
        const std::int64_t pred = z.PocetPrectenych();
        auto odd = forest::NactiOddeleni_LHP160(z);
        if (!odd) fail("no compartment before the end");
        if (z.PocetPrectenych() == pred && !z.Eof()) fail("a compartment consumed no record");
        if (++oddeleni > radku) fail("more compartments than records");
    }
    for (int n = 1; n <= 65; ++n)
        if (!z.D(n).empty()) fail("a field after the end");
    dropPostedMessages();
}

void seedsOldRecords(const std::filesystem::path& folder) {
    writeSeed(folder, "oldrecords-1",
              zaznam('a', "101", "  1", "SM ") + "\r\n" + zaznam('a', "101", "  1", "BK ") + "\r\n" +
                  zaznam('a', "202", "  2", "SM ") + "\r\n" + zaznam('a', "101", "  3", "JD ") + "\r\n" +
                  zaznam('b', "101", "  1", "DB ") + "\r\n" + zaznam('a', "101", "  1", "SM ") + "\r\n");
    writeSeed(folder, "oldrecords-2", zaznam('c', "101", "1a ", "\xe8\x81 ") + "\n" + std::string(500, 'x') + "\n" +
                                          zaznam('c', "101", "1a ", "SM ").substr(0, 40));
}

// The description file of a source with three changes of sub-compartment:
// any bytes give descriptions or the message of a missing one.
void runTlh(std::string_view bytes) {
    const std::filesystem::path soubor = scratch() / "LHC.01X";
    writeFile(soubor, zaznam('a', "101", "  1", "SM ") + "\n" + zaznam('b', "101", "  1", "SM ") + "\n" +
                          zaznam('a', "101", "  2", "SM ") + "\n");
    writeFile(scratch() / "LHC01.tlh", bytes);
    forest::TUnivStareLHP z;
    z.JmenoSouboru = soubor.string();
    z.Open();
    for (int i = 0; i < 3; ++i) {
        if (z.Eof()) fail("fewer records than written");
        if (z.MaPopis())
            for (const std::string& text : z.Popis())
                if (text.size() > 88 * 3) fail("a description text longer than its field");
        z.Next();
    }
    if (!z.Eof()) fail("more records than written");
    for (std::size_t i = 0; i + forest::TUnivStareLHP::DelkaBloku <= bytes.size();
         i += forest::TUnivStareLHP::DelkaBloku)
        forest::TUnivStareLHP::TextyBloku(reinterpret_cast<const unsigned char*>(bytes.data() + i));
    dropPostedMessages();
}

void seedsTlh(const std::filesystem::path& folder) {
    writeSeed(folder, "tlh-1", blok('a', "Smrkov\xe1 ty\xe8ovina") + blok('b', "Bukov\xe1 kmenovina"));
    std::string dlouhy = blok('a', std::string(88, 'z'));
    dlouhy[89] = static_cast<char>(255);
    writeSeed(folder, "tlh-2", dlouhy + blok('b', "\x81\x83\x88\x90\x98").substr(0, 400));
}

}  // namespace fuzz
