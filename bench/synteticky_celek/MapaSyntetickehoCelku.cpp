/*
 * Generates the side files of a synthetic forest unit: map blocks with attribute tables, two DBF
 * tables of areas per stand group, and the MRV settings with their framed text tables. The map and
 * the DBF tables are both derived from the same list of group labels, while the MRV files have
 * fixed content apart from the list of export columns. The three public functions share no
 * changing state and can be called in any order. The output depends on the arguments alone, so
 * equal input gives equal data.
 */
#include "bench/synteticky_celek/MapaSyntetickehoCelku.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "exchange/ExportyStandardu.h"
#include "platform/db/dbf.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "tests/support/gisblock.h"

namespace forest {

namespace stdfs = std::filesystem;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

namespace {

// Cell size and origin of the grid. The other map coordinates are offsets from this origin, so
// moving it moves the whole map together.
constexpr double kBunka = 100;
constexpr double kPocatek1 = 600000;
constexpr double kPocatek2 = 1100000;

// The column order must match the values RadekDET returns, since rows are matched to fields by
// position.
const std::vector<FieldDef>& PoleDET() {
    static const std::vector<FieldDef> pole{{"CISLO", FieldType::Integer, 11}, {"LHC", FieldType::Alpha, 6},
                                            {"ODDELENI", FieldType::Alpha, 3},  {"DILEC", FieldType::Alpha, 2},
                                            {"POROST", FieldType::Alpha, 2},    {"SKUPINA", FieldType::Alpha, 8}};
    return pole;
}

// The labels without their blanks, as a map's attribute table holds them
// (a group " 2 / 9 " as "2/9").
std::vector<Value> RadekDET(int cislo, std::int32_t lhcKod, const OznaceniSkupiny98& s) {
    // Only the text labels pass through here; the numbers come from to_string and have no blanks.
    const auto t = [](std::string v) {
        std::erase(v, ' ');
        return Value(v);
    };
    return {Value(cislo), Value(std::to_string(lhcKod)), Value(std::to_string(s.odd)), t(s.dil), t(s.por), t(s.psk)};
}

// Area 1 (half-size 20) lies as a hole in area 2 (half-size 45) around (c1, c2).
gisfix::BlockWriter SDirou(double c1, double c2) {
    gisfix::BlockWriter blok;
    for (int i = 1; i <= 2; ++i) {
        const double h = i == 1 ? 20 : 45;
        gisfix::Line l;
        l.Cislo = i;
        l.Druh = 1;
        // The ring is closed by repeating its first corner as the fifth point.
        l.Coords = {{c1 - h, c2 - h}, {c1 - h, c2 + h}, {c1 + h, c2 + h}, {c1 + h, c2 - h}, {c1 - h, c2 - h}};
        // Each ring is a single line bounding the area of the same number. The inner ring has area
        // 2 on its other side, the outer ring has 0, meaning no area.
        l.LeftArea = i;
        l.RightArea = i == 1 ? 2 : 0;
        // With one line per ring, the line is its own successor in both directions.
        l.NextForward = l.NextReversed = i;
        l.NextForwardDir = true;
        blok.AddLine(l);
        // The reference point lies 1 inside the edge at c1 + h, not in the centre. For area 2 that
        // is c1 + 44, clear of the hole, which ends at c1 + 20; the centre would fall into area 1.
        blok.AddArea({.Cislo = i, .Druh = 1, .LineNo = i, .PaterNo = i == 1 ? 2 : 0,
                      .Ref = {c1 + h - 1, c2}, .Bounds = {c1 - h, c2 - h, c1 + h, c2 + h}});
    }
    return blok;
}

}  // namespace

// Places all groups but the last two in a grid of at most ten columns, and the last two in a
// separate map with a hole. For 25 groups the grid takes 23, giving 10 columns and (23 + 9) / 10 =
// 3 rows. For exactly two groups no grid is written, only the hole map and the other objects.
void VytvorMapuSyntetickehoCelku(const stdfs::path& slozkaMapy, std::int32_t lhcKod,
                                 const std::vector<OznaceniSkupiny98>& skupiny) {
    // Must come first: the subtraction below and the access to the last two groups rely on it.
    if (skupiny.size() < 2) throw std::runtime_error("Mapa potřebuje aspoň dvě porostní skupiny.");
    const int vMrizce = static_cast<int>(skupiny.size()) - 2;
    // Kept at 1 or more even for an empty grid, because the next line divides by it.
    const int sloupcu = vMrizce < 10 ? (vMrizce > 0 ? vMrizce : 1) : 10;
    const int radku = (vMrizce + sloupcu - 1) / sloupcu;

    if (vMrizce > 0) {
        gisfix::BlockWriter det;
        gisfix::GridOptions mrizka{.Nx = sloupcu, .Ny = radku, .Cell = kBunka, .Origin1 = kPocatek1,
                                   .Origin2 = kPocatek2};
        gisfix::AddGrid(det, mrizka);
        det.Write(slozkaMapy / "DET.BLK");
        std::vector<std::vector<Value>> radky;
        // Rows are numbered from 1 in the order of `skupiny`. The table ends with the last group,
        // even when the grid's last row has cells left over.
        for (int i = 0; i < vMrizce; ++i) radky.push_back(RadekDET(i + 1, lhcKod, skupiny[static_cast<std::size_t>(i)]));
        gisfix::WriteAttributeTable(slozkaMapy / "DET.BLK" / "P0001.DBF", PoleDET(), radky);
    }

    // The hole map stands clear of the grid: its outer ring reaches 45 from the centre, so it
    // begins 15 past the grid's last column. With 10 columns the centre is 601060 and the ring
    // starts at 601015.
    const double stred1 = kPocatek1 + kBunka * sloupcu + 60;
    const double stred2 = kPocatek2 + 50;
    SDirou(stred1, stred2).Write(slozkaMapy / "DIRA" / "DET.BLK");
    // Row 1 gives the last group but one to the hole, row 2 gives the last group to the area
    // around it, matching the numbers set in SDirou.
    gisfix::WriteAttributeTable(slozkaMapy / "DIRA" / "DET.BLK" / "P0001.DBF", PoleDET(),
                                {RadekDET(1, lhcKod, skupiny[skupiny.size() - 2]),
                                 RadekDET(2, lhcKod, skupiny.back())});

    gisfix::BlockWriter objekty;
    objekty.AddPoint({.Cislo = 1, .Druh = 1, .Barva = 4, .Znacka = 12, .Axis1 = kPocatek1 + 30, .Axis2 = kPocatek2 + 30});
    objekty.AddPoint({.Cislo = 2, .Druh = 1, .Barva = 2, .Znacka = 7, .Axis1 = kPocatek1 + 70, .Axis2 = kPocatek2 + 60});
    gisfix::Line cesta;
    cesta.Cislo = 1;
    cesta.Druh = 1;
    cesta.Barva = 6;
    // The line starts in the first cell and ends at offset 150, so it crosses the cell boundary at
    // 100.
    cesta.Coords = {{kPocatek1 + 5, kPocatek2 + 5}, {kPocatek1 + 95, kPocatek2 + 40}, {kPocatek1 + 150, kPocatek2 + 90}};
    objekty.AddLine(cesta);
    gisfix::Text nazev;
    nazev.Cislo = 1;
    nazev.Druh = 1;
    nazev.Start1 = kPocatek1 + 20;
    nazev.Start2 = kPocatek2 + 80;
    nazev.Height = 8;
    nazev.Bytes = "U cesty";
    objekty.AddText(nazev);
    objekty.Write(slozkaMapy / "OBJ.BLK");

    gisfix::BlockWriter slu;
    gisfix::Line znacka;
    znacka.Cislo = 1;
    znacka.Druh = 1;
    znacka.Symbol = 1002;
    znacka.Coords = {{kPocatek1 + 40, kPocatek2 + 10}, {kPocatek1 + 60, kPocatek2 + 10}};
    slu.AddLine(znacka);
    slu.Write(slozkaMapy / "SLU.BLK");
}

namespace {

std::string Opakuj(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Pads with blanks on the left to `sirka` bytes: ("1", 4) gives three blanks and "1". Longer text
// is returned whole, not cut, and would push a table's frame out of line.
std::string Vpravo(const std::string& s, std::size_t sirka) {
    return s.size() >= sirka ? s : std::string(sirka - s.size(), ' ') + s;
}

// Every column of the standard files chosen for the export, each once, in
// the order of the files' columns.
std::string SekceExportuDoStandardu() {
    std::vector<std::string> jmena;
    for (auto soubor : {forest::SouborStandardu::PP, forest::SouborStandardu::LHC, forest::SouborStandardu::BZL,
                        forest::SouborStandardu::JP, forest::SouborStandardu::OST, forest::SouborStandardu::CPP,
                        forest::SouborStandardu::CPB, forest::SouborStandardu::CPJ})
        for (const std::string& j : forest::SloupceSouboruStandardu(soubor))
            if (std::find(jmena.begin(), jmena.end(), j) == jmena.end()) jmena.push_back(j);
    // The leading line break leaves a blank line after the settings this is appended to. Entries
    // are numbered from 1 in the form "1=NAME=ANO".
    std::string sekce = "\r\n[PolozkyStandardu_ExportDoStandardu]\r\n";
    for (std::size_t i = 0; i < jmena.size(); ++i) sekce += std::to_string(i + 1) + "=" + jmena[i] + "=ANO\r\n";
    return sekce;
}

}  // namespace

// Writes one P0110 row for each group, two more for every eighth group, and a P0135 row for every
// third. Returns the number of P0110 rows only: ten groups give 10 + 2 * 2 = 14, while P0135 gets
// 4. The folder is created if needed.
int VytvorTabulkyFerumu(const stdfs::path& slozka, const std::vector<OznaceniSkupiny98>& skupiny,
                        std::uint32_t seed) {
    using platform::db::DbfFile;
    // Both tables share the first six columns and differ in the name of the last, so one `radek`
    // can fill either by column index.
    auto pole = [](const char* posledni) {
        std::vector<FieldDef> f(7);
        f[0] = {"ODDELENI", FieldType::Integer, 5};
        f[1] = {"DILEC", FieldType::Alpha, 3};
        f[2] = {"POROST", FieldType::Alpha, 3};
        f[3] = {"SKUPINA", FieldType::Alpha, 8};
        f[4] = {"CISLO", FieldType::Integer, 8};
        f[5] = {"PLOCHA", FieldType::Float, 10, 2};
        f[6] = {posledni, FieldType::Integer, 6};
        return f;
    };
    stdfs::create_directories(slozka);
    DbfFile::create((slozka / "P0110.DBF").string(), pole("VLASTNIK"));
    DbfFile::create((slozka / "P0135.DBF").string(), pole("KOD_SRF"));
    DbfFile p0110, p0135;
    p0110.open((slozka / "P0110.DBF").string(), false);
    p0135.open((slozka / "P0135.DBF").string(), false);
    std::uint32_t x = seed * 2654435761u + 1;
    // Returns 0 to n - 1 from a sequence fixed by `seed`; the unsigned arithmetic wraps by
    // definition. The low eight bits are dropped because they repeat with short periods in such a
    // generator. An added or reordered call changes all values drawn after it.
    auto nahoda = [&](std::uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    int radku = 0, cislo = 0;
    // Appends and posts one record. CISLO runs on across both tables, so a number occurs once in
    // the pair. Labels keep their blanks here, unlike in the map's tables.
    auto radek = [&](DbfFile& t, const OznaceniSkupiny98& s, const std::string& skupina, double plocha,
                     std::int64_t posledni) {
        t.append();
        t.setValue(0, Value(s.odd));
        t.setValue(1, Value(s.dil));
        t.setValue(2, Value(s.por));
        t.setValue(3, Value(skupina));
        t.setValue(4, Value(++cislo));
        t.setValue(5, Value(plocha));
        t.setValue(6, Value(static_cast<long long>(posledni)));
        t.post();
    };
    // Indexed by nahoda(4) below, so the bound must follow the number of entries.
    static const int kody[] = {1, 31002, 31006, 31004};
    std::string stand;
    int vPorostu = 0;
    for (std::size_t i = 0; i < skupiny.size(); ++i) {
        const OznaceniSkupiny98& s = skupiny[i];
        const std::string klic = std::to_string(s.odd) + s.dil + s.por;
        // Counts the groups within a stand, starting again at 1 when the key changes. This relies
        // on the groups of one stand being adjacent in `skupiny`.
        vPorostu = klic == stand ? vPorostu + 1 : 1;
        stand = klic;
        // Areas run from 0.50 to 3.49.
        const double plocha = 0.5 + static_cast<double>(nahoda(300)) / 100.0;
        const std::int64_t vlastnik = 100000 + nahoda(50);
        radek(p0110, s, s.psk, plocha, vlastnik);
        ++radku;
        // Every eighth group also gets a small row with the next VLASTNIK number, and a row under
        // a SKUPINA made from its position in the stand: the first group yields "101".
        if (i % 8 == 0) {
            radek(p0110, s, s.psk, 0.1, vlastnik + 1);
            radek(p0110, s, std::to_string(100 + vPorostu), 0.2, vlastnik);
            radku += 2;
        }
        if (i % 3 == 0) radek(p0135, s, s.psk, plocha / 2, kody[nahoda(4)]);
    }
    return radku;
}

// Writes mrv.ini and MRV.POM. The second is a set of fixed-width framed tables gathered in `f` and
// written in one go; each row must keep the column widths of its frame lines.
void VytvorSouboryMRV(const stdfs::path& slozkaMRV) {
    stdfs::create_directories(slozkaMRV);
    platform::fs::writeFileAtomic(slozkaMRV / "mrv.ini",
                                  "[ObecneParametry]\r\n"
                                  "VerzeProTremaly=NE\r\n"
                                  "VerzeProLomnava=NE\r\n"
                                  "VerzeProKarben=NE\r\n"
                                  "Katastr6mist9Mist=dleDat\r\n"
                                  "VerzeProDolmansko=NE\r\n"
                                  "probirky_Z_Tabulky=NE\r\n" +
                                      SekceExportuDoStandardu());

    // Code page 852 frame characters.
    const std::string H = "\xC4", V = "\xB3";
    const auto car = [&](int n) { return Opakuj(H, n); };
    std::string f;
    const auto radek = [&](const std::string& s) { f += s + "\r\n"; };
    radek("           Pestebni a tezebni zasahy na jednotlivych hospodarskych souborech");
    radek("");
    // The 21 numbered columns are 9 wide, and each is split below into two of 4 with a bar between
    // them, so 42 narrow columns line up under this frame.
    radek("\xDA" + car(5) + "\xC2" + car(7) + Opakuj("\xC2" + car(9), 21) + "\xBF");
    std::string hlava = V + "hosp." + V + " forma " + V;
    for (int k = 1; k <= 21; ++k) {
        const std::string c = std::to_string(k);
        std::string bunka;
        // All three forms fill 9 characters: 4 + 1 + 4 for one digit, 4 + 2 + 3 or 3 + 2 + 4 for
        // two.
        if (k <= 9) bunka = "    " + c + "    ";
        else if (k <= 13 || k == 18) bunka = "    " + c + "   ";
        else bunka = "   " + c + "    ";
        hlava += bunka + V;
    }
    radek(hlava);
    radek(V + "soub." + V + "hosp.zp" + V + Opakuj("    " + V, 42));
    // One management set: 01, form of management 1, a thinning (1) up to 40
    // years and a regeneration felling (5) from 100 years.
    radek("\xC3" + car(5) + "\xC5" + car(7) + Opakuj("\xC5" + car(4), 42) + "\xB4");
    std::string data = V + Vpravo("1", 5) + V + Vpravo("1", 4) + "   ";
    for (int j = 1; j <= 42; ++j) {
        // Gives each column an age five years after the one before, from 3 to 208. Columns 1 to 8
        // (3 to 38) get "1", 9 to 20 (43 to 98) stay blank, and 21 to 42 (103 to 208) get "5".
        const int vek = 5 * j - 2;
        data += V + Vpravo(vek <= 40 ? "1" : vek >= 100 ? "5" : "", 4);
    }
    radek(data + V);
    radek("\xC0" + car(5) + "\xC1" + car(7) + Opakuj("\xC1" + car(4), 42) + "\xD9");
    radek("");

    radek("                            Prehled hospodarskych souboru");
    radek("\xDA" + car(11) + "\xC2" + car(9) + "\xC2" + car(19) + "\xC2" + car(19) + "\xC2" + car(19) + "\xC2" + car(14) +
          "\xC2" + car(9) + "\xC2" + car(9) + "\xBF");
    radek(V + "Stanovistni" + V + "extremni " + V + "    exponovana     " + V + "      kysela       " + V +
          "       zivna       " + V + "   oglejena   " + V + "podmacena" + V + "  luzni  " + V);
    radek(V + "   rada    " + V + " J,X,Y,Z " + V + "    C/W/,N,A,F     " + V + "      M,K,I        " + V +
          "       S,B,H,D     " + V + "    V,O,P,Q   " + V + "  T,G,R  " + V + "   L,U   " + V);
    std::string skupiny = "\xC3" + car(11);
    // Numbers of narrow columns under the seven headings, 21 in total. A group of g takes 4g + g -
    // 1 characters, so 2, 3 and 4 give the 9, 14 and 19 used in the frame above.
    for (int g : {2, 4, 4, 4, 3, 2, 2}) {
        skupiny += "\xC5";
        for (int i = 0; i < g; ++i) skupiny += (i ? "\xC2" : "") + car(4);
    }
    radek(skupiny + "\xB4");
    radek("\xC3" + car(11) + Opakuj("\xC5" + car(4), 21) + "\xB4");
    std::string rozhodnuti = V + Vpravo("1", 6) + "     ";
    // k counts from 0, so "01" lands in the tenth column, the last one under "kysela".
    for (int k = 0; k < 21; ++k) rozhodnuti += V + Vpravo(k == 9 ? "01" : "", 4);
    radek(rozhodnuti + V);
    radek("\xC0" + car(11) + Opakuj("\xC1" + car(4), 21) + "\xD9");
    radek("");

    radek("       Dreviny  a  kategorie  pro jednotlive kolonky  prehledu hosp. souboru");
    radek("\xDA" + car(2) + "\xC2" + car(29) + "\xC2" + car(134) + "\xBF");
    std::string druhy = "SM,BO,BK";
    // The "10" refers to the tenth column filled with "01" above, so the two must change together.
    // `druhy` must not exceed 134 characters, because the padding length is an unsigned
    // subtraction.
    radek(V + Vpravo("1", 2) + V + Vpravo("10", 29) + V + druhy + std::string(134 - druhy.size(), ' ') + V);
    radek("\xC0" + car(2) + "\xC1" + car(29) + "\xC1" + car(134) + "\xD9");
    platform::fs::writeFileAtomic(slozkaMRV / "MRV.POM", f);
}

}  // namespace forest
