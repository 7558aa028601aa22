// The unit header: the single row of LHC.DB.  Columns later versions added
// are read and written in a fixed order up to the first one the table lacks
// (an older data set); any other failure reaches the caller.
#include "forest/base/LesniFunkce.h"
#include "forest/db/dtbles98.h"
#include "forest/db/dtbles98Sloupce.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
using gen98::Cele;
using gen98::Realne;
using gen98::Text;

namespace {

// One column of the header: its name and how it goes into and out of the unit.
struct PoleLHC {
    const char* sloupec;
    // An entry has one of the three pointers set, and that choice fixes the column's type. Readers
    // and writers test the integer first, then the text, and take whatever is left as the real
    // number, so an entry must not come with all three null.
    std::int32_t TLHC::*cislo = nullptr;
    std::string TLHC::*text = nullptr;
    double TLHC::*realne = nullptr;
};

// Short makers for the column lists below: c makes an integer column, t a text column and r a
// floating-point one.
PoleLHC c(const char* s, std::int32_t TLHC::*p) { return {s, p, nullptr, nullptr}; }
PoleLHC t(const char* s, std::string TLHC::*p) { return {s, nullptr, p, nullptr}; }
PoleLHC r(const char* s, double TLHC::*p) { return {s, nullptr, nullptr, p}; }

// Moves one column of the current row into the member its entry points to. Integers are narrowed
// to 32 bits. The callers test that the column exists before they come here.
void cti(TLHC& lhc, db::Table& tab, const PoleLHC& p) {
    if (p.cislo)
        lhc.*p.cislo = static_cast<std::int32_t>(Cele(tab, p.sloupec));
    else if (p.text)
        lhc.*p.text = tab.field(p.sloupec).asString();
    else
        lhc.*p.realne = Realne(tab, p.sloupec);
}

// The reverse of cti. The row must already be in edit or insert state, which UlozLHC_DB98 sees to
// before it walks its list.
void zapis(TLHC& lhc, db::Table& tab, const PoleLHC& p) {
    auto f = tab.field(p.sloupec);
    if (p.cislo)
        f.setInteger(lhc.*p.cislo);
    else if (p.text)
        f.setString(lhc.*p.text);
    else
        f.setFloat(lhc.*p.realne);
}

// Columns in order up to the first the table lacks.
template <class F>
void poPrvniChybejici(db::Table& tab, std::initializer_list<PoleLHC> pole, F&& krok) {
    // The order of the list matters: with ETAT_TO and ETAT_TV present but ETAT missing, two
    // columns are handled and the rest are left alone, even those the table has.
    for (const PoleLHC& p : pole) {
        if (!tab.hasField(p.sloupec)) return;
        krok(p);
    }
}

}  // namespace

// Reads the row the table stands on. The columns up to LHP_DO are read without asking whether they
// exist; the later ones go through one of the two tests below.
void NactiLHC_DB98(TLHC& lhc, TOvr98& modul) {
    db::Table& tab = modul.TB_LHC;
    lhc.RId = static_cast<std::int32_t>(Cele(tab, "ID"));
    lhc.LHC_KOD = static_cast<std::int32_t>(Cele(tab, "LHC_KOD"));
    lhc.LHC_NAZ = Text(tab, "LHC_NAZ");
    lhc.LHP_OD = Text(tab, "LHP_OD");
    lhc.LHP_DO = Text(tab, "LHP_DO");
    poPrvniChybejici(tab,
                     {c("ETAT_TO", &TLHC::ETAT_TO), c("ETAT_TV", &TLHC::ETAT_TV), c("ETAT", &TLHC::ETAT),
                      c("ETAT_TVYB", &TLHC::ETAT_TVYB), t("LHP_Z_OD", &TLHC::LHP_Z_OD), t("LHP_Z_DO", &TLHC::LHP_Z_DO),
                      t("LHP_Z_KEV", &TLHC::LHP_Z_KEV), t("LHP_KEV", &TLHC::LHP_KEV), c("TEZ_PROC", &TLHC::TEZ_PROC),
                      c("NOR_PAS", &TLHC::NOR_PAS), c("LHC_PN_PRO", &TLHC::LHC_PN_PRO), c("LHC_IND", &TLHC::LHC_IND),
                      c("LHC_MAX", &TLHC::LHC_MAX)},
                     [&](const PoleLHC& p) { cti(lhc, tab, p); });
    // A table without the LHO column counts as "N".
    lhc.SetPropertyValue("LHO", tab.hasField("LHO") ? Text(tab, "LHO") : std::string("N"));
    // These are tested one by one, so a missing column does not stop those after it.
    for (const PoleLHC& p : {t("LHP_LIC", &TLHC::LHP_LIC), t("LHP_Z_LIC", &TLHC::LHP_Z_LIC),
                             r("MVYCH_DO40", &TLHC::MVYCH_DO40), c("LHC_IND_TV", &TLHC::LHC_IND_TV),
                             c("LHC_IND_TO", &TLHC::LHC_IND_TO), t("KU_DATUM", &TLHC::KU_DATUM)})
        if (tab.hasField(p.sloupec)) cti(lhc, tab, p);
    // The origin is judged with its spaces removed but kept as stored: " 0 " and a blank become
    // "KEV 98", while other text goes through with its spaces.
    const std::string puvod = Text(tab, "Puv_Dat");
    const std::string bez = BezMezer(puvod);
    lhc.PUVOD_DAT = bez.empty() || bez == "0" ? std::string("KEV 98") : puvod;
}

void UlozLHC_DB98(TLHC& lhc, TOvr98& modul) {
    db::Table& tab = modul.TB_LHC;
    if (!tab.active()) tab.open();
    if (!tab.hasField("LHO")) {
        // The column is added in place; a row being inserted is stored first
        // and taken up again.
        const bool vkladani = tab.state() == db::TableState::Insert;
        // The pending row has to be stored before the bookmark is taken, and the table closed
        // before its structure changes.
        ZapisRozpracovany(tab);
        const db::Bookmark radek = tab.bookmark();
        tab.close();
        try {
            db::Database::open(modul.JmenoDatabaze(TOvr98::Databaze::Data))
                ->addFields("LHC", {{"LHO", db::FieldType::Alpha, 1}});
        } catch (const std::exception&) {
            // A failed change is only reported. Saving goes on, because LHO is the last name in
            // the write list and a table without it still gets the columns before it.
            platform::ui::message("Nejde přidat LHO do tabulky LHC");
        }
        tab.open();
        // The bookmark was taken before the table was closed, so it is tested against the reopened
        // table before use.
        if (radek.valid && tab.bookmarkValid(radek)) tab.gotoBookmark(radek);
        if (vkladani) tab.edit();
    }
    if (tab.state() != db::TableState::Insert) tab.edit();
    try {
        tab.field("ID").setInteger(lhc.RId);
    } catch (const db::DbError&) {
        // a header without its ID column keeps what it has
    }
    tab.field("LHC_KOD").setInteger(lhc.LHC_KOD);
    tab.field("LHC_NAZ").setString(lhc.LHC_NAZ);
    tab.field("LHP_OD").setString(lhc.LHP_OD);
    tab.field("LHP_DO").setString(lhc.LHP_DO);
    tab.field("Puv_Dat").setString(lhc.PUVOD_DAT);
    // One run covers the optional columns here, so the first missing one ends the writing of this
    // part.
    poPrvniChybejici(
        tab,
        {c("ETAT_TO", &TLHC::ETAT_TO), c("ETAT_TV", &TLHC::ETAT_TV), c("ETAT", &TLHC::ETAT),
         c("ETAT_TVYB", &TLHC::ETAT_TVYB), t("LHP_Z_OD", &TLHC::LHP_Z_OD), t("LHP_Z_DO", &TLHC::LHP_Z_DO),
         t("LHP_Z_KEV", &TLHC::LHP_Z_KEV), t("LHP_KEV", &TLHC::LHP_KEV), c("TEZ_PROC", &TLHC::TEZ_PROC),
         c("NOR_PAS", &TLHC::NOR_PAS), c("LHC_PN_PRO", &TLHC::LHC_PN_PRO), c("LHC_IND", &TLHC::LHC_IND),
         c("LHC_MAX", &TLHC::LHC_MAX), t("LHP_LIC", &TLHC::LHP_LIC), t("LHP_Z_LIC", &TLHC::LHP_Z_LIC),
         c("LHP_NEZDAR", &TLHC::LHP_NEZDAR), r("MVYCH_DO40", &TLHC::MVYCH_DO40), t("KU_DATUM", &TLHC::KU_DATUM),
         c("LHC_IND_TO", &TLHC::LHC_IND_TO), c("LHC_IND_TV", &TLHC::LHC_IND_TV), c("LHC_KOD_ID", &TLHC::LHC_KOD_ID),
         t("LHO", &TLHC::LHO)},
        [&](const PoleLHC& p) { zapis(lhc, tab, p); });
    tab.post();
}

}  // namespace forest
