// Standard files: the data-file reader (whole rows, rows read up to the
// compartment and a return to a remembered row, the checks of the imports)
// and the code-list reader with the code-list import.  Any bytes give rows
// or a refusal naming the file; the rows end, and never more rows than
// there are bytes.
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/LesCisVam.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

namespace {

std::string hlava(const std::string& sloupce, int pocet, int radku) {
    return "@\r\n&\r\n" + std::to_string(pocet) + "\r\n" + sloupce + std::to_string(radku) + "\r\n";
}

}  // namespace

void runFstData(std::string_view bytes) {
    const std::string soubor = (scratch() / "PP.FST").string();
    writeFile(soubor, bytes);
    const auto mez = static_cast<std::int32_t>(bytes.size()) + 1;
    try {
        forest::TPrenasecZeStandarduData r(soubor);
        std::vector<std::int64_t> zacatky;
        for (r.NactiRadek(); !r.Konec(); r.NactiRadek()) {
            if (r.CisloNactenehoRadku > mez) fail("more rows than bytes");
            zacatky.push_back(r.SeekRadku);
            for (int i = 0; i < r.PocetHodnotHlavicky; ++i)
                if (r.Hodnota(i).size() > forest::MaxDelkaHodnoty) fail("a value past the cap");
            (void)r.CisloOddeleni();
        }
        if (r.CisloOddeleni() != forest::OddeleniNaKonci) fail("no end marker at the end");
        if (!zacatky.empty()) {
            // Up to the compartment, then back to the first row.
            forest::TPrenasecZeStandarduData s(soubor);
            s.cistJenPoODD = true;
            s.konecJenDleRadku = true;
            for (s.NactiRadek(); !s.Konec(); s.NactiRadek())
                if (s.CisloNactenehoRadku > mez) fail("more rows than bytes up to the compartment");
            s.cistJenPoODD = false;
            s.NactiBlok(zacatky.front());
            s.CisloNactenehoRadku = 0;
            s.NactiRadek();
        }
        forest::ZkontrolujSouborStandardu(soubor);
    } catch (const forest::ChybaStandardu&) {
    }
}

void seedsFstData(const std::filesystem::path& folder) {
    forest::ZapisovacDatStandardu pp({"LHC_KOD", "ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "KATEGORIE", "PSK_P"});
    pp.Radek({"123", "1", "a", "1", "1", "1", "SM", "10a&32b", forest::RealDoStandardu(2.5)});
    pp.Radek({"123", "1", "a", "1", "1", "1", "BK", "10a", forest::RealDoStandardu(1234567.891)});
    pp.Radek({"123", "2", "b", "1", "2", "2", "", "", "0.00"});
    writeSeed(folder, "fst-data-1", pp.Obsah());
    writeSeed(folder, "fst-data-2",
              hlava("odd\r\nDIL\r\nLHC_NAZ\r\n", 3, 9) + "1@a@" + forest::DoStandardu852("Lesní správa") +
                  "@\r\n2@b\r\nc@x\r\n30000@a@b\r\n");
    writeSeed(folder, "fst-data-3", "@\r\n\r\n1\r\nODD\r\n1\r\n1\r\n");
}

void runFstCiselnik(std::string_view bytes) {
    const std::string soubor = (scratch() / "cis_051.FST").string();
    writeFile(soubor, bytes);
    try {
        forest::TKodPopisMN mnozina;
        forest::NactiCiselnikZeStandardu(soubor, mnozina);
        if (static_cast<std::size_t>(mnozina.PocetPrvku()) > bytes.size() + 1) fail("more rows than bytes");
    } catch (const forest::ChybaStandardu&) {
    }
}

void seedsFstCiselnik(const std::filesystem::path& folder) {
    writeSeed(folder, "fst-ciselnik-1",
              forest::ObsahCiselnikuStandardu("Katastry", {"Kod", "Popis"},
                                              {{"1", forest::DoStandardu852("Ždánice")}, {"2", "B"}}));
    writeSeed(folder, "fst-ciselnik-2", "HS\r\n2\r\nKod\r\nPopis\r\n@\r\n4\r\nA@B@\r\nC@D\r\n");
}

}  // namespace fuzz
