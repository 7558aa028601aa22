// The unit's derived lists kept in model files of the bound list entry's
// folders: the standard files' lists, the compartments' and stands' map
// blocks, and the owner transformations.
#include <algorithm>
#include <memory>
#include <set>

#include "forest/base/ERozhodnuti.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/SouborModelu.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/RutinyNacitani.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/SeznamyVmr.h"
#include "framework/E_type.h"
#include "platform/db/database.h"
#include "platform/db/dbf.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_util.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace txt = platform::text;

// The entry is held through a weak reference, so it is asked for anew on each call. A unit whose
// entry is gone answers the same way as one that never had any.
std::string TLesniCelek::AdresarPomDat() const {
    const TpolozkaSeznamuCelku* p = polozka_.get();
    return p ? p->AdresarPomDat_SC : std::string();
}

std::string TLesniCelek::AdresarSpolecnychPomDat() const {
    const TpolozkaSeznamuCelku* p = polozka_.get();
    return p ? p->AdresarSpolecnychPomDat_SC : std::string();
}

// An empty result means that there is nowhere to read or write. Callers test for it with a dummy
// name such as "x" before they touch the real files, because joining a name to an empty folder
// would give a path starting with a backslash.
std::string TLesniCelek::SouborPomDat(std::string_view jmeno) const {
    const std::string adresar = AdresarPomDat();
    if (!polozka_.get() || adresar.empty()) return {};
    return adresar + "\\" + std::string(jmeno);
}

// --- The standard files' lists -------------------------------------------------------------

bool TLesniCelek::NactiSeznamyStandardu(std::vector<std::string>& oddeleni, std::vector<std::string>& pp,
                                        std::vector<std::string>& bzl, std::vector<std::string>& jp) {
    if (SouborPomDat("x").empty()) return false;
    // All four files are tried even when an earlier one failed. Each list that was read replaces
    // the caller's, and the others keep their old content, so after a false result the four lists
    // may be a mixture and must not be used together.
    auto o = NactiSeznamZeSouboru(SouborPomDat("OddSezn.VMR"));
    auto p = NactiSeznamZeSouboru(SouborPomDat("PPFST.VMR"));
    auto b = NactiSeznamZeSouboru(SouborPomDat("BZLFST.VMR"));
    auto j = NactiSeznamZeSouboru(SouborPomDat("JPFST.VMR"));
    if (o) oddeleni = std::move(*o);
    if (p) pp = DoplnJmenaSeznamu(std::move(*p));
    if (b) bzl = DoplnJmenaSeznamu(std::move(*b));
    if (j) jp = DoplnJmenaSeznamu(std::move(*j));
    // Moving the contents out leaves each optional engaged, so this still tells which files were
    // read. An empty list that was read counts as success.
    return o && p && b && j;
}

void TLesniCelek::UlozSeznamyStandardu(const std::vector<std::string>& oddeleni, const std::vector<std::string>& pp,
                                       const std::vector<std::string>& bzl, const std::vector<std::string>& jp) {
    if (SouborPomDat("x").empty()) return;
    UlozSeznamDoSouboru(oddeleni, SouborPomDat("OddSezn.VMR"));
    UlozSeznamDoSouboru(pp, SouborPomDat("PPFST.VMR"));
    UlozSeznamDoSouboru(bzl, SouborPomDat("BZLFST.VMR"));
    UlozSeznamDoSouboru(jp, SouborPomDat("JPFST.VMR"));
}

// --- Map blocks --------------------------------------------------------------------------------

namespace {

// Every P0110.DBF under the map folder (names compared in capitals), in
// path order, with its block folder two levels above it.
struct TabulkaBloku {
    // Path of the table itself. It is also the sort key, and so decides which block comes first
    // when a compartment turns up in two.
    std::filesystem::path soubor;
    std::string blok;
};

// Walks the whole tree under the map folder. A folder name that cannot be converted, a missing
// folder or an error during the walk raises nothing: the caller gets the tables found until then,
// possibly none.
std::vector<TabulkaBloku> tabulkyP0110(const std::string& adresarMapy) {
    std::vector<TabulkaBloku> tabulky;
    std::filesystem::path koren;
    try {
        koren = platform::fs::toNative(adresarMapy);
    } catch (const std::exception&) {
        return tabulky;
    }
    std::error_code ec;
    const auto volby = std::filesystem::directory_options::skip_permission_denied;
    for (std::filesystem::recursive_directory_iterator it(koren, volby, ec), konec; !ec && it != konec;
         it.increment(ec)) {
        // An error from the file test does not end the walk, because the increment sets ec afresh
        // before the loop condition looks at it. Such an item is merely passed over.
        if (!it->is_regular_file(ec) || txt::upper(it->path().filename().string()) != "P0110.DBF") continue;
        // The first parent is the folder holding the table, the second is the block: for
        // maps/B1/data/P0110.DBF the block is maps/B1.
        tabulky.push_back({it->path(), it->path().parent_path().parent_path().string()});
    }
    // Directory iteration has no guaranteed order. Sorting makes the result repeatable, which
    // matters because the first block found for a compartment is the one that is kept.
    std::sort(tabulky.begin(), tabulky.end(), [](const auto& a, const auto& b) { return a.soubor < b.soubor; });
    return tabulky;
}

// Turns "name=value" lines into a named list, cutting at the first "=" so that a folder containing
// "=" stays whole: "012=D:\B1" gives the name "012" and the value "D:\B1". A line without "="
// becomes a name with an empty value. The list belongs to nobody yet, so the caller has to add it
// to the unit.
TStringListElement* seznamBloku(const std::vector<std::string>& radky) {
    auto* seznam = new TStringListElement();
    for (const std::string& radek : radky) {
        const std::size_t rovnitko = radek.find('=');
        seznam->AddElement(TStringElement::CreateNamed(radek.substr(0, rovnitko),
                                                       rovnitko == std::string::npos ? "" : radek.substr(rovnitko + 1)));
    }
    seznam->SetName("OddeleniABlokMapy_elem");
    return seznam;
}

std::string radekBloku(TStringListElement* seznam, int i) {
    return seznam->GetNameAt(i) + "=" + seznam->GetValueAt(i);
}

}  // namespace

TStringListElement* TLesniCelek::OddeleniABlokMapy() {
    if (TStringListElement* s = oddBlMapy_.get()) return s;
    // Without an entry the unit hands out an empty list it owns itself, not added as a member and
    // not stored in the weak reference. An entry bound later therefore still gets its real list on
    // the next call.
    if (!polozka_.get()) {
        if (!bezBlokuMapy_) bezBlokuMapy_ = std::make_unique<TStringListElement>();
        return bezBlokuMapy_.get();
    }
    if (auto radky = NactiSeznamZeSouboru(SouborPomDat("OddBlMap.VMR"))) {
        auto* seznam = seznamBloku(DoplnJmenaSeznamu(std::move(*radky)));
        AddElement(seznam);
        oddBlMapy_ = seznam;
        return seznam;
    }
    // The build always leaves a list in the weak reference, even when no table was found, so the
    // tables are not walked again while that list lives.
    VytvorOddeleniABlokMapy();
    return oddBlMapy_.get();
}

void TLesniCelek::VytvorOddeleniABlokMapy() {
    // The old member has to go before the new one is added, otherwise two members would carry the
    // same name and a search by name could return the outdated one.
    if (TElement* stary = FindByName("OddeleniABlokMapy_elem")) delete stary;
    std::vector<std::string> radky;  // "<compartment>=<block>", sorted
    const std::string adresarMapy = GetAdresarMapy();
    for (const TabulkaBloku& t : adresarMapy.empty() ? std::vector<TabulkaBloku>{} : tabulkyP0110(adresarMapy)) {
        // A fresh file object for each table, with the try around opening and reading. A damaged
        // table costs only its remaining rows: those already taken stay, and the next table is
        // still read.
        db::DbfFile tabulka;
        try {
            tabulka.open(t.soubor.string(), true);
            for (tabulka.first(); !tabulka.eof(); tabulka.next()) {
                const std::string oddeleni = txt::trim(tabulka.field("ODDELENI").asString());
                const std::string odd = Doplnene3(oddeleni);
                // The lines are kept sorted, so searching for the number with its "=" lands on the
                // compartment's line if there is one. For "012" the search text "012=" sorts just
                // before "012=D:\B1". Including the "=" in the comparison keeps a longer number
                // with the same beginning from matching.
                const auto misto = std::lower_bound(radky.begin(), radky.end(), odd + "=");
                if (misto != radky.end() && misto->compare(0, odd.size() + 1, odd + "=") == 0) {
                    const std::string jiny = misto->substr(odd.size() + 1);
                    // The block found first wins. Repeated rows of the same block pass silently,
                    // while a row from a different block is reported and dropped, so the list
                    // holds one line per compartment.
                    if (jiny != t.blok)
                        platform::ui::message("Oddeleni " + oddeleni + " je zároveň v bloku " + t.blok + " i v bloku " +
                                              jiny);
                    continue;
                }
                radky.insert(misto, odd + "=" + t.blok);
            }
        } catch (const db::DbError& e) {
            platform::ui::message(e.what());
        }
    }
    // Without a map folder nothing is saved. A stored empty list would be read by later runs in
    // place of building the real one.
    if (!adresarMapy.empty()) UlozSeznamDoSouboru(radky, SouborPomDat("OddBlMap.VMR"));
    auto* seznam = seznamBloku(radky);
    AddElement(seznam);
    oddBlMapy_ = seznam;
}

std::string TLesniCelek::BlokMapyOddeleni(std::int32_t odd) {
    TStringListElement* seznam = OddeleniABlokMapy();
    // The whole list is searched for the plain number before the padded one is tried: for 7 first
    // "7", then "007". Files that list compartments unpadded are thus served too, and an unpadded
    // line takes precedence.
    for (const std::string& jmeno : {std::to_string(odd), Doplnene3(std::to_string(odd))})
        for (int i = 0; i < static_cast<int>(seznam->MemberCount()); ++i)
            if (seznam->GetNameAt(i) == jmeno) return seznam->GetValueAt(i);
    return {};
}

TOddDilPorSkABlokMapyMN* TLesniCelek::OddDilPorSkABlokMapy() {
    if (TOddDilPorSkABlokMapyMN* s = oddSkBlMapy_.get()) return s;
    TpolozkaSeznamuCelku* polozka = polozka_.get();
    if (!polozka) {
        if (!bezBlokuPorostu_) bezBlokuPorostu_ = std::make_unique<TOddDilPorSkABlokMapyMN>();
        return bezBlokuPorostu_.get();
    }
    // The map type selects the stored file. For a type other than these two there is no file to
    // read, and the set is built from the tables.
    const std::string typ = txt::upper(BezMezer(polozka->TypMapyLHP_St_SC));
    const char* soubor = typ == "VAMIR" ? "OddSkBlMap.VMR" : typ == "FERUM" ? "OddSkBlMapTP.VMR" : nullptr;
    if (soubor && platform::fs::fileSize(platform::fs::toNative(SouborPomDat(soubor)))) {
        TElement* koren = NactiSouborModelu(SouborPomDat(soubor), false);
        if (auto* mnozina = dynamic_cast<TOddDilPorSkABlokMapyMN*>(koren)) {
            AddElement(mnozina);
            oddSkBlMapy_ = mnozina;
            return mnozina;
        }
        // A file whose root is of another type is not used. Its tree is released first and the
        // root afterwards, then the set is built as if the file were missing.
        if (auto* entita = dynamic_cast<TEntity*>(koren)) UvolniStromPrvku(entita);
        delete koren;
    }
    VytvorOddDilPorSkABlokMapy();
    return oddSkBlMapy_.get();
}

namespace {

// The temporary table the stands' rows are sorted through; deleted however
// the build ends.
class DocasnaTabulka {
public:
    explicit DocasnaTabulka(std::shared_ptr<db::Database> databaze) : databaze_(std::move(databaze)) {
        db::TableDef def;
        def.fields = {{"ODD", db::FieldType::Integer},    {"DIL", db::FieldType::Alpha, 2},
                      {"POR", db::FieldType::Alpha, 2},   {"PSK", db::FieldType::Alpha, 20},
                      {"DirFer", db::FieldType::Alpha, 500}, {"ID", db::FieldType::Integer},
                      {"DirVmr", db::FieldType::Alpha, 500}};
        // ID is part of the key so that two otherwise equal rows do not collide. ODD stands first
        // so that the rows of one compartment come out next to each other, which the merging later
        // depends on.
        def.primaryKey = {"ODD", "DIL", "POR", "PSK", "DirFer", "ID"};
        databaze_->createTable(Jmeno, def);
    }
    // An exception leaving a destructor would end the program, so a failed deletion is ignored.
    ~DocasnaTabulka() {
        try {
            databaze_->deleteTable(Jmeno);
        } catch (const std::exception&) {
        }
    }
    // A copy would delete the table in its own destructor while the original still needs it.
    DocasnaTabulka(const DocasnaTabulka&) = delete;
    DocasnaTabulka& operator=(const DocasnaTabulka&) = delete;
    static constexpr std::string_view Jmeno = "OddBlMap";

private:
    std::shared_ptr<db::Database> databaze_;
};

// Compartment 12 with "A", "b" and "3" gives "OddSkBlMap 0012Ab3", and its merged row gives
// "OddSkBlMap 0012***". The name is built from the fields, so it must be set again whenever one of
// them changes.
std::string jmenoRadkuBloku(const TOddDilPorSkABlokMapy& r) {
    return "OddSkBlMap " + DoplnZleva(std::to_string(r.SOdd), 4, U'0') + r.SDil + r.SPor + r.SPsk;
}

// Names every row; a compartment whose rows all lie in one block keeps its
// first row only, with "*" for the sub-compartment, stand and group.
void SlucBlokyOddeleni(TOddDilPorSkABlokMapyMN& mnozina) {
    for (TElement* e : mnozina.Members())
        if (auto* r = dynamic_cast<TOddDilPorSkABlokMapy*>(e)) r->SetName(jmenoRadkuBloku(*r));
    std::size_t i = 0;
    while (i < mnozina.MemberCount()) {
        auto* prvni = dynamic_cast<TOddDilPorSkABlokMapy*>(mnozina.Member(i));
        std::size_t konec = i + 1;
        bool jedenBlok = true;
        // Collects the run of neighbouring rows with the same compartment; konec ends one past it.
        // This finds whole compartments only if the rows are already ordered by number. A member
        // of another type ends the run.
        while (konec < mnozina.MemberCount()) {
            auto* r = dynamic_cast<TOddDilPorSkABlokMapy*>(mnozina.Member(konec));
            if (!prvni || !r || r->SOdd != prvni->SOdd) break;
            jedenBlok = jedenBlok && r->SDirFerumu == prvni->SDirFerumu;
            ++konec;
        }
        if (prvni && jedenBlok) {
            // Deleting from the back keeps the lower indexes valid, since a deleted member leaves
            // the set. With i = 0 and konec = 3, members 2 and 1 go, and the next compartment
            // moves to index 1, which is why konec is set back to i + 1. A compartment with a
            // single row also gets the "*" marks.
            for (std::size_t k = konec; k-- > i + 1;) delete mnozina.Member(k);
            prvni->SDil = prvni->SPor = prvni->SPsk = "*";
            prvni->SetName(jmenoRadkuBloku(*prvni));
            konec = i + 1;
        }
        i = konec;
    }
}

}  // namespace

void TLesniCelek::VytvorOddDilPorSkABlokMapy() {
    if (TOddDilPorSkABlokMapyMN* stara = oddSkBlMapy_.get()) {
        UvolniStromPrvku(stara);
        delete stara;
    }
    if (TElement* stary = FindByName("OddDilPorSkABlokMapy")) delete stary;
    auto* mnozina = new TOddDilPorSkABlokMapyMN();
    mnozina->SetName("OddDilPorSkABlokMapy");
    AddElement(mnozina);
    // The set is registered while still empty, so the early return below leaves a valid empty set
    // in place and saves no file.
    oddSkBlMapy_ = mnozina;
    const std::string adresarMapy = GetAdresarMapy();
    const std::string adresarPomDat = AdresarPomDat();
    if (adresarMapy.empty() || adresarPomDat.empty()) return;

    auto databaze = db::Database::openFolder(platform::fs::toNative(adresarPomDat));
    {
        // Declared before the table object, so it is destroyed after it: the table is closed by
        // the time its file is deleted, also when an exception leaves this block.
        DocasnaTabulka docasna(databaze);
        db::Table tabulka(databaze->folder().string(), "OddBlMap.DB");
        tabulka.setExclusive(true);
        tabulka.open();
        std::int32_t id = 0;
        for (const TabulkaBloku& t : tabulkyP0110(adresarMapy)) {
            db::Query dotaz;
            const std::string odkud = " FROM " + db::detail::quoteIdent(t.soubor.string());
            // Tells which of the two table layouts was opened. The four-column query is tried
            // first, and its failure is taken as a sign that DILEC is absent. A table that fails
            // both queries is reported and left out.
            bool ctyri = true;
            try {
                dotaz.setSql("SELECT distinct ODDELENI,DILEC,POROST,SKUPINA" + odkud);
                dotaz.open();
            } catch (const db::DbError&) {
                ctyri = false;
                try {
                    dotaz.setSql("SELECT distinct ODDELENI,POROST,SKUPINA" + odkud);
                    dotaz.open();
                } catch (const db::DbError&) {
                    platform::ui::message("Nelze otevrit P0110.");
                    continue;
                }
            }
            for (dotaz.first(); !dotaz.eof(); dotaz.next()) {
                const std::string odd = dotaz.field("ODDELENI").asString();
                // In the three-column layout the stand's mark moves up into DIL and POR gets "-":
                // POROST "A" is stored as DIL "A", POR "-".
                const std::string dil = ctyri ? dotaz.field("DILEC").asString() : dotaz.field("POROST").asString();
                const std::string por = ctyri ? dotaz.field("POROST").asString() : std::string("-");
                const std::string psk = BezMezer(dotaz.field("SKUPINA").asString());
                try {
                    tabulka.append();
                    tabulka.field("ODD").setInteger(CeleCisloZTextu(odd));
                    tabulka.field("DIL").setString(dil);
                    tabulka.field("POR").setString(por);
                    tabulka.field("PSK").setString(psk);
                    tabulka.field("DirFer").setString(t.blok);
                    tabulka.field("ID").setInteger(id++);
                    tabulka.post();
                } catch (const db::DbError&) {
                    try {
                        // Drops the half-filled row so that the next append starts from a clean
                        // state. One bad row is reported and the remaining ones still go in.
                        tabulka.cancel();
                    } catch (const db::DbError&) {
                    }
                    platform::ui::message("Nejdou uložit data z P0110 - ODD=" + odd + " Dil=" + dil + " Por=" + por +
                                          " PSK=" + psk);
                }
            }
        }
        for (tabulka.first(); !tabulka.eof(); tabulka.next()) {
            auto* r = new TOddDilPorSkABlokMapy();
            r->SOdd = static_cast<std::int32_t>(tabulka.field("ODD").asInteger());
            r->SDil = tabulka.field("DIL").asString();
            r->SPor = tabulka.field("POR").asString();
            r->SPsk = tabulka.field("PSK").asString();
            r->SDirFerumu = tabulka.field("DirFer").asString();
            r->SetName(jmenoRadkuBloku(*r));
            mnozina->AddElement(r);
        }
        tabulka.close();
    }
    // Merging comes before saving, so the stored file already holds the "*" rows and the reading
    // path does not need to merge.
    SlucBlokyOddeleni(*mnozina);
    UlozSouborModelu(mnozina, SouborPomDat("OddSkBlMapTP.VMR"), 0);
}

// --- Owner transformations -------------------------------------------------------------------------

TTransforDleMajiteleMN* TLesniCelek::TransforDleMajiteleMN() {
    if (TTransforDleMajiteleMN* t = transformace_.get()) return t;
    if (!transformaceNacteny_) {
        // Set before the attempt, so the file is looked for once in the unit's life. After a
        // missing or foreign file, or a first call without an entry, later calls get the empty set
        // without trying again.
        transformaceNacteny_ = true;
        const std::string sdileny = AdresarSpolecnychPomDat();
        const std::string soubor = sdileny + "\\TransMaj.VMR";
        if (polozka_.get() && !sdileny.empty() && platform::fs::fileSize(platform::fs::toNative(soubor))) {
            TElement* koren = NactiSouborModelu(soubor, false);
            if (auto* radky = dynamic_cast<TTransforDleMajiteleMN*>(koren)) {
                AddElement(radky);
                transformace_ = radky;
                // The contradictions are removed in memory only; the shared file is not rewritten.
                UpravTransforDleMajitele(radky);
                return radky;
            }
            if (auto* entita = dynamic_cast<TEntity*>(koren)) UvolniStromPrvku(entita);
            delete koren;
        }
    }
    if (!bezTransformaci_) bezTransformaci_ = std::make_unique<TTransforDleMajiteleMN>();
    return bezTransformaci_.get();
}

void TLesniCelek::UpravTransforDleMajitele(TTransforDleMajiteleMN* radky) {
    // Sorting puts rows of the same stand side by side. The loop below compares neighbours only
    // and would miss pairs lying apart.
    radky->SetridPodleProperty("OddDilPor", true);
    TCiselVamir* kontejner = CiselVamir();
    TmajetkyMN* majetky = kontejner ? kontejner->MajetkyMN() : nullptr;
    std::size_t i = 0;
    while (i + 1 < radky->MemberCount()) {
        auto* a = dynamic_cast<TTransforDleMajitele*>(radky->Member(i));
        auto* b = dynamic_cast<TTransforDleMajitele*>(radky->Member(i + 1));
        if (!a || !b || a->ODD != b->ODD || a->DIL != b->DIL || a->POR != b->POR) {
            ++i;
            continue;
        }
        // Of two rows for one stand, the one kept is decided by the stand's owner in the property
        // list. If the earlier row carries that owner's kind and code it stays, otherwise it goes.
        // Three rows shrink step by step to one: the first that matches the owner, or the last
        // when none does or no owner is found.
        Tmajetky* vlastnik = majetky ? majetky->NajdiMajetekPorostu(a->ODD, a->DIL, a->POR, "").second : nullptr;
        // The codes are compared as text after trimming, so " 20" equals 20 but "020" does not.
        const bool prvniPlati = vlastnik && txt::trim(vlastnik->MAJ_DRUH_C) == std::to_string(a->MAJ_DRUH) &&
                                txt::trim(vlastnik->MAJ_KOD_C) == std::to_string(a->MAJ_KOD);
        // The index stays put because the deletion itself shortens the set, which also brings the
        // loop to its end. The surviving row is then compared with its new neighbour.
        delete (prvniPlati ? b : a);  // the comparison goes on at the same place
    }
}

}  // namespace forest
