/*
 * Local keys are loaded into TBKonISH first, together with the unit code found in the first
 * record. That code selects the unit in VIZ, whose keys are then laid out in a table of the same
 * folder. The check finally walks both tables side by side in key order, as in a merge, and copies
 * rows without a partner into one of two result tables. Each stage needs the one before it, and a
 * failed stage ends the check before the result tables are remade.
 */
#include "programs/tessaro/KontrolaKlice.h"

#include <memory>

#include "exchange/fst/I_lhcstd.h"
#include "forest/base/LesniFunkce.h"
#include "forest/db/Dtb_les.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/UDtb_Les.h"
#include "forest/unit/NacitaceStandardu.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/StareVety.h"

namespace tessaro {

namespace db = platform::db;
namespace stdfs = std::filesystem;

namespace {

// The designation columns in the order of the key.
constexpr const char* kTexty[] = {"DIL", "POR", "PSK", "ETAZ", "DR_ZKR"};

// A key table made afresh.
void ZalozTabulku(const stdfs::path& slozka, const char* jmeno) {
    db::Database::openFolder(slozka)->createTable(jmeno, forest::TabulkaKliceDrevin(), true);
}

// One key on its way into a table. An empty drZkr stands for a row without a species; id is
// carried along but takes no part in the comparison.
struct Klic {
    std::int64_t odd = 0;
    std::string dil, por, psk, etaz, drZkr;
    double id = 0;
};

void PridejRadek(db::Table& t, const Klic& k) {
    t.append();
    t.field("ODD").setValue(db::Value(k.odd));
    t.field("DIL").setString(k.dil);
    t.field("POR").setString(k.por);
    t.field("PSK").setString(k.psk);
    t.field("ETAZ").setString(k.etaz);
    t.field("DR_ZKR").setString(k.drZkr);
    t.field("ID").setFloat(k.id);
    t.post();
}

// The current row copied into the other table.
void Zkopiruj(db::Table& z, db::Table& do_) {
    Klic k;
    k.odd = z.field("ODD").asInteger();
    k.dil = z.field("DIL").asString();
    k.por = z.field("POR").asString();
    k.psk = z.field("PSK").asString();
    k.etaz = z.field("ETAZ").asString();
    k.drZkr = z.field("DR_ZKR").asString();
    k.id = z.field("ID").asFloat();
    PridejRadek(do_, k);
}

bool existuje(const std::string& soubor) {
    // A path that cannot be converted or queried counts as a missing file instead of ending the
    // check with an exception.
    try {
        return stdfs::is_regular_file(platform::fs::toNative(soubor));
    } catch (const std::exception&) {
        return false;
    }
}

std::int64_t cislice(std::string_view text) {
    return platform::text::textToInt(forest::JenCislice(text)).value_or(0);
}

// The storey or group piece of a record: normalised without a leading zero,
// spaces removed.
std::string kusOznaceni(std::string_view text) { return forest::BezMezer(forest::NormalizujCastBezNuly(text)); }

// The keys of the old record files; the unit code of the first record.
bool KliceStarychLHP(KontrolaKlice& k, db::Table& tab, std::string& lhcKod) {
    std::vector<std::string> soubory = k.soubory.empty() ? VyberSouboryStareVety() : k.soubory;
    if (soubory.empty()) return false;  // none chosen
    bool prvni = true;
    for (const std::string& soubor : soubory) {
        // A bad file ends the check even when earlier files were read. Their rows are in TBKonISH
        // by then, but false keeps them from being compared.
        if (!existuje(soubor)) {
            platform::ui::message("Soubor \"" + soubor + "\"starého LHP byl špatně vybrán.");
            return false;
        }
        forest::TUnivStareLHP zdroj;
        zdroj.JmenoSouboru = soubor;
        zdroj.Open();
        double id = 0;
        for (; !zdroj.Eof(); zdroj.Next()) {
            // The flag lives outside the file loop, so only the first record of the first
            // non-empty file names the unit. Without any record the code stays empty.
            if (prvni) {
                lhcKod = platform::text::trim(zdroj.D(2) + zdroj.D(3) + zdroj.D(4) + zdroj.D(5));
                prvni = false;
            }
            forest::ZobrazPrubehOra(k.prubeh, "Kontrola starého LHP \"" + soubor + "\" " + zdroj.D(7) + zdroj.D(8) +
                                                  " " + zdroj.D(16));
            Klic r;
            r.odd = cislice(zdroj.D(7));
            r.dil = platform::text::trim(zdroj.D(8));
            // The old record gives no separate stand here, so a constant "a" takes its place in
            // the key, and the single piece D(16) fills both the group and the storey.
            r.por = "a";
            r.psk = r.etaz = kusOznaceni(zdroj.D(16));
            // A species share without digits counts as no species.
            if (platform::text::textToInt(platform::text::trim(zdroj.D(18))).value_or(0) > 0)
                r.drZkr = platform::text::trim(zdroj.D(23));
            r.id = ++id;
            PridejRadek(tab, r);
        }
    }
    return true;
}

// The keys of PP.FST; the unit code and LHP_OD of its first row.
bool KliceStandardu(KontrolaKlice& k, db::Table& tab, std::string& lhcKod, std::string& lhpOd) {
    // The special value asks the user for the folder; any other text is taken as the folder
    // itself.
    std::string adresar = k.adresar == forest::VyberSiSam ? forest::VyberAdresarStandardu() : k.adresar;
    try {
        if (!stdfs::is_directory(platform::fs::toNative(adresar))) return false;
    } catch (const std::exception&) {
        return false;
    }
    forest::TPrenasecZeStandarduData pp(adresar + "\\PP.FST");
    int n = 0;
    // A row is read before the end is tested, both at the start and after each pass, so an empty
    // file adds nothing and leaves n at 0.
    for (pp.NactiRadek(); !pp.Konec(); pp.NactiRadek()) {
        ++n;
        forest::ZobrazPrubehOra(k.prubeh, "Kontroluji radek " + std::to_string(n));
        auto hodnota = [&](int sloupec) { return forest::ZeStandardu(pp.HodnotaZnamehoSloupce(sloupec)); };
        // The first row names the unit for the whole file. lhpOd is used just for the message when
        // VIZ holds a different unit.
        if (n == 1) {
            lhcKod = forest::BezMezer(hodnota(0));
            lhpOd = platform::text::trim(hodnota(2));
        }
        Klic r;
        // A compartment that is blank or not a number becomes 0, so the row still takes part in
        // the comparison.
        r.odd = platform::text::textToInt(forest::BezMezerNeboNula(hodnota(7))).value_or(0);
        r.dil = hodnota(8);
        r.por = hodnota(9);
        r.psk = forest::BezMezer(hodnota(22));
        r.etaz = forest::BezMezer(hodnota(37));
        r.drZkr = forest::BezMezer(hodnota(62));
        // The ID is the row's position in PP.FST, which lets a reported row be found again in the
        // source.
        r.id = n;
        PridejRadek(tab, r);
    }
    forest::ZobrazPrubehOra(k.prubeh, "Zkontrolovano radku " + std::to_string(n));
    return true;
}

// Text of a field in the current row of the unit list, for messages. An unknown field, a closed or
// exhausted list and a null all give an empty text. Only the first ten characters are tried as a
// date, so "2020-01-31 00:00:00" is shown as a date without its time.
std::string poleSeznamu(forest::TFU_DTB_LES& viz, std::string_view pole) {
    db::ServerQuery& q = viz.QuLHC();
    const int i = q.fieldIndex(pole);
    if (i < 0 || !q.active() || q.eof()) return {};
    const db::Value& v = q.value(i);
    if (v.isNull()) return {};
    if (auto d = db::parseIsoDate(v.text().substr(0, 10))) return platform::text::dateToText(*d);
    return v.text();
}

}  // namespace

// Defined here because the header only declares TFU_DTB_LES, and the unique_ptr member needs the
// complete type to destroy it.
KontrolaKlice::KontrolaKlice() = default;
KontrolaKlice::~KontrolaKlice() = default;

int PorovnejKlicRadku(db::Table& mistni, db::Table& viz) {
    // With the local table exhausted this gives 1 + 0 = 1 while VIZ still has rows, and 1 + 2 = 3
    // when both are at their end.
    if (mistni.eof()) return 1 + 2 * static_cast<int>(viz.eof());
    if (viz.eof()) return 2;
    const std::int64_t a = mistni.field("ODD").asInteger(), b = viz.field("ODD").asInteger();
    // The smaller key is the unmatched one, because the other table has already moved past it:
    // local 12 against VIZ 15 gives 2. This holds only while both tables are sorted in the order
    // used here, the number first and then the texts of kTexty, where the first difference
    // decides.
    if (a != b) return a < b ? 2 : 1;
    for (const char* pole : kTexty)
        if (const int c = platform::text::compare(mistni.field(pole).asString(), viz.field(pole).asString()); c != 0)
            return c < 0 ? 2 : 1;
    return 3;
}

bool KontrolaKliceProtiVIZ(ZdrojKontroly zdroj, KontrolaKlice& k) {
    const stdfs::path slozka = k.slozka.empty() ? forest::AdresarProgramu() : k.slozka;
    const bool stare = zdroj == ZdrojKontroly::StareLHP;
    ZalozTabulku(slozka, "TBKonISH");
    std::string lhcKod, lhpOd;
    {
        // The inner block closes the table after loading, before it is opened again for the
        // comparison.
        db::Table mistni(slozka.string(), "TBKonISH.DB");
        mistni.open();
        if (!(stare ? KliceStarychLHP(k, mistni, lhcKod) : KliceStandardu(k, mistni, lhcKod, lhpOd))) return false;
    }

    // The form made here is owned by k, so k.viz stays valid after the return and a later check
    // with the same k reuses it with its connection.
    if (!k.viz) {
        k.vlastniViz = std::make_unique<forest::TFU_DTB_LES>();
        k.viz = k.vlastniViz.get();
    }
    forest::TFU_DTB_LES& viz = *k.viz;
    viz.EditPrubehu = k.prubeh;
    if (!viz.LHP_DATABASE().Pripojena() && !viz.PripojDatabazi()) return false;
    if (!viz.OtevriSeznamLHC()) return false;
    // The search may stop on another unit, so the code it landed on is compared with the one
    // wanted. Old records are matched by code alone; a standard also requires the unit's
    // LHC_KOD_ID to be "0".
    viz.NajdiLHC(lhcKod, "0");
    const std::string nalezeny = viz.LHC_KOD();
    if (stare && nalezeny != lhcKod) {
        platform::ui::message("hledam lhc :" + lhcKod + " ale nasel jsem lhc :" + nalezeny);
        return false;
    }
    if (!stare && (nalezeny != lhcKod || viz.LHC_KOD_ID() != "0")) {
        platform::ui::message("hledam lhc :" + lhcKod + ": OD :" + lhpOd + " ale nasel jsem lhc :" + nalezeny +
                              ": OD :" + poleSeznamu(viz, "LHP_OD"));
        return false;
    }

    // Has to follow the search, since it works on the unit found there, and has to precede the
    // opening of TBKoVIZ1.DB below.
    viz.tabulkaDrevinychRad1(slozka);
    forest::ZobrazPrubehOra(k.prubeh, "Tvořím tbNeniVViz");
    ZalozTabulku(slozka, "NeniVViz");
    forest::ZobrazPrubehOra(k.prubeh, "Tvořím TbNeniVIsh ");
    ZalozTabulku(slozka, "NeniVIsh");
    {
        db::Table mistni(slozka.string(), "TBKonISH.DB"), vizKlice(slozka.string(), "TBKoVIZ1.DB");
        db::Table neniVViz(slozka.string(), "NeniVViz.DB"), neniVIsh(slozka.string(), "NeniVIsh.DB");
        for (db::Table* t : {&mistni, &vizKlice, &neniVViz, &neniVIsh}) t->open();
        mistni.first();
        vizKlice.first();
        int citac = 0;
        // Runs until both tables end, so the rest of the longer one is reported too. With local
        // compartments 1, 2, 2 and VIZ 2, 3, all else equal: 1 goes to NeniVViz, 2 pairs with 2,
        // the second local 2 meets 3 and goes to NeniVViz, then 3 goes to NeniVIsh.
        while (!mistni.eof() || !vizKlice.eof()) {
            forest::ZobrazPrubehOra(k.prubeh, "Kontrola průniku " + std::to_string(++citac));
            switch (PorovnejKlicRadku(mistni, vizKlice)) {
                case 1:
                    Zkopiruj(vizKlice, neniVIsh);
                    vizKlice.next();
                    break;
                case 2:
                    Zkopiruj(mistni, neniVViz);
                    mistni.next();
                    break;
                default:
                    // Both sides step together, so a repeated key is paired one for one and a
                    // surplus copy on either side is reported.
                    mistni.next();
                    vizKlice.next();
                    break;
            }
        }
    }
    forest::ZobrazPrubehOra(k.prubeh, "Připravuje se kontrolní okno 1.");
    // The block above has closed all four tables, so the grid can open the result on its own.
    // Without a zobraz the results stay in the tables only.
    if (k.zobraz)
        k.zobraz(slozka, "NeniVViz.DB",
                 stare ? "Zobrazené řádky jsou ve starém LHP, ale nejsou v VIZ"
                       : "Zobrazené řádky jsou v IS DIZ, ale nejsou v VIZ");
    forest::ZobrazPrubehOra(k.prubeh, "Připravuje se kontrolní okno 2.");
    if (k.zobraz)
        k.zobraz(slozka, "NeniVIsh.DB",
                 stare ? "Zobrazené řádky jsou v VIZ, ale nejsou ve starém LHP"
                       : "Zobrazené řádky jsou v VIZ, ale nejsou v IS DIZ");
    forest::ZobrazPrubehOra(k.prubeh, "Připravuje se kontroly provedeny.");
    // True means that the comparison ran to its end, not that the keys agree; differences are
    // found in the two result tables.
    return true;
}

}  // namespace tessaro
