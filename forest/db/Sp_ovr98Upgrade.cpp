// Schema upgrades of a generation-98 data set: the columns and tables later
// versions added are added in place to an older data set when it is opened.
// A column or table is added only when the table says it is missing; every
// change of one table runs in one transaction, so a failure leaves that table
// as it was.  A table another program has open is neither altered nor
// re-created: the lock error reaches the module's creator, naming the table.
#include <initializer_list>

#include "forest/db/Sp_ovr98.h"
#include "forest/db/Sp_vyhso.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

using FT = db::FieldType;

// Shorthand for a character column; the second argument is its width in characters, so text("PLT",
// 5) holds at most five.
db::FieldDef text(const char* jmeno, int sirka) { return {jmeno, FT::Alpha, sirka}; }
db::FieldDef cislo(const char* jmeno) { return {jmeno, FT::Integer}; }

// The columns of the list that the table lacks.
std::vector<db::FieldDef> chybejici(const db::TableDef& def, const std::vector<db::FieldDef>& pole) {
    // The result keeps the order of the wanted list. Only the name is compared, so a column that
    // exists with another type or width counts as present and is left alone; widening is the work
    // of rozsir.
    std::vector<db::FieldDef> v;
    for (const auto& f : pole)
        if (!def.field(f.name)) v.push_back(f);
    return v;
}

// Every colour column of a list of names.
std::vector<db::FieldDef> barvy(std::initializer_list<const char*> jmena) {
    std::vector<db::FieldDef> v;
    for (const char* j : jmena) v.push_back(cislo(j));
    return v;
}

}  // namespace

// The changes of one database's tables, each made only when missing.
class UpravaSchematu {
public:
    // The object shares ownership of the database, so it stays available for as long as the
    // upgrade object lives.
    explicit UpravaSchematu(std::shared_ptr<db::Database> databaze) : db_(std::move(databaze)) {}

    bool ma(const char* tabulka) { return db_->tableExists(tabulka); }
    // The table is asked for first, so no definition is read of a table that does not exist. False
    // therefore means either a missing table or a missing column; a caller that acts on false must
    // test ma() as well.
    bool maPole(const char* tabulka, const char* pole) {
        return ma(tabulka) && db_->tableDef(tabulka).field(pole) != nullptr;
    }
    // When the table lacks the marker column, the listed columns it lacks are added.
    void kdyzChybi(const char* tabulka, const char* znacka, const std::vector<db::FieldDef>& pole) {
        // The marker answers for the whole list: once it is there, nothing else is looked at. A PS
        // table with TXTNEPIS but without TXTNEPIS_br is skipped here. A column added to one of
        // these lists later would not reach data sets that already have the marker, so it needs a
        // call with a marker of its own.
        if (!ma(tabulka) || maPole(tabulka, znacka)) return;
        pridej(tabulka, pole);
    }
    // Tests every column by itself and adds the lacking ones in one call, so a repeated run
    // changes nothing. The table must exist; callers check that with ma() or know it.
    void pridej(const char* tabulka, const std::vector<db::FieldDef>& pole) {
        auto nove = chybejici(db_->tableDef(tabulka), pole);
        if (!nove.empty()) db_->addFields(tabulka, nove);
    }
    // The same, errors ignored: the column stays missing until the next opening.
    void kdyzChybiTise(const char* tabulka, const char* znacka, const std::vector<db::FieldDef>& pole) {
        try {
            kdyzChybi(tabulka, znacka, pole);
        } catch (const std::exception&) {
        }
    }
    // Widens a use column to 70 characters keeping its values: a temporary
    // column takes the values, the column is made again 70 wide and takes
    // them back; all in one transaction.  A failure leaves the table as it was.
    void rozsir(const char* tabulka, const char* sloupec) {
        if (!ma(tabulka)) return;
        // The definition is held as a local copy because f points into it while the table is being
        // rebuilt. The name is taken from the definition, so the new column keeps the stored
        // spelling. A column that is missing, not of character type, or already 70 or wider needs
        // no work, which also ends the matter on every later opening.
        const db::TableDef def = db_->tableDef(tabulka);
        const db::FieldDef* f = def.field(sloupec);
        if (!f || f->type != FT::Alpha || f->size >= 70) return;
        const std::string jmeno = f->name, pom = jmeno + "_pom";
        try {
            // The order protects the values: they are in the temporary column before the old one
            // is dropped, and back in the new one before the temporary one goes. For BZL_VYUZ the
            // temporary column is BZL_VYUZ_pom. Both new columns are 70 wide and the old one was
            // narrower, so no value is cut on the way.
            db_->atomically([&] {
                db_->addFields(tabulka, {{pom, FT::Alpha, 70}});
                uprav(tabulka, pom, jmeno);
                db_->dropFields(tabulka, {jmeno});
                db_->addFields(tabulka, {{jmeno, FT::Alpha, 70}});
                uprav(tabulka, jmeno, pom);
                db_->dropFields(tabulka, {pom});
            });
        } catch (const std::exception&) {
        }
    }
    // Every row's column `cil` takes the value of column `zdroj`.
    void uprav(const char* tabulka, const std::string& cil, const std::string& zdroj) {
        // The target comes first and the source second, as in an assignment. There is no WHERE
        // clause, so whatever the target held is overwritten in every row.
        db::Query q(db_->folder().string());
        q.setSql("UPDATE \"" + std::string(tabulka) + "\" SET \"" + cil + "\" = \"" + zdroj + "\"");
        q.execSql();
    }
    // Lets a caller put several changes, also of different tables, into one transaction.
    db::Database& databaze() { return *db_; }

private:
    std::shared_ptr<db::Database> db_;
};

namespace {

// Both lists are built once, at the first call. The full one has 24 columns, twelve values and a
// _BR column for each; the other is derived from it by leaving out PLT and PLT_BR, which gives 22.
// A column added to the first list thus reaches the tables using either one.
const std::vector<db::FieldDef>& ochrana(bool plt) {
    static const std::vector<db::FieldDef> s{
        text("PLT", 5), text("EVL_KOD", 25), cislo("PO_KOD"), cislo("CHKO_KOD"), cislo("CHKO_Z_KOD"),
        cislo("NP_KOD"), cislo("NP_Z_KOD"), text("NPP_KOD", 25), text("NPR_KOD", 25), cislo("PP_KOD"),
        cislo("PR_KOD"), cislo("SCHU_KOD"), cislo("PLT_BR"), cislo("EVL_KOD_BR"), cislo("PO_KOD_BR"),
        cislo("CHKO_KOD_BR"), cislo("CHKO_Z_KOD_BR"), cislo("NP_KOD_BR"), cislo("NP_Z_KOD_BR"),
        cislo("NPP_KOD_BR"), cislo("NPR_KOD_BR"), cislo("PP_KOD_BR"), cislo("PR_KOD_BR"), cislo("SCHU_KOD_BR")};
    static const std::vector<db::FieldDef> bez = [] {
        std::vector<db::FieldDef> v;
        for (const auto& f : s)
            if (f.name != "PLT" && f.name != "PLT_BR") v.push_back(f);
        return v;
    }();
    return plt ? s : bez;
}

}  // namespace

void TOvr98::DoplnSloupce() {
    const bool jenCteni = Ovr98Nastaveni().JenCteni;
    if (!jenCteni) {
        UpravaSchematu u(db::Database::open(jmenoDat_));
        // The module's own tables are closed before any definition changes, since a table in use
        // cannot be altered; the last call of the method opens them again.
        ZavriData();
        // One transaction for the whole upgrade: a failure leaves every table as it was.
        u.databaze().atomically([&] {

        // The only columns added quietly are this one and IZVL_STAT below: the upgrade goes on
        // without them. An error in the other additions ends it.
        u.kdyzChybiTise("PS", "CISLO_TEL", {text("CISLO_TEL", 80)});
        u.kdyzChybi("PS", "TXTNEPIS", {text("TXTNEPIS", 255), cislo("TXTNEPIS_br")});
        if (VerzeProTremaly) u.kdyzChybi("PS", "MNG_REZIM", {text("MNG_REZIM", 4), cislo("MNG_REZIM_br")});

        // The error is caught only to name the table and the step, and is thrown on so that it
        // also leaves the surrounding transaction.
        try {
            u.kdyzChybi("ETAZ", "PROC_HS", {cislo("PROC_HS")});
        } catch (const std::exception& e) {
            throw db::DbError(std::string("Nemohu otevřít tabulku ETAZ.DB. Chyba na BB5: ") + e.what());
        }
        try {
            u.kdyzChybi("ETAZ", "KVAL_HS", {cislo("KVAL_HS"), cislo("KVAL_HS_BR")});
        } catch (const std::exception& e) {
            throw db::DbError(std::string("Nemohu otevřít tabulku ETAZ.DB chyba \"ADD KVAL_HS INTEGER\" CC6: ") +
                              e.what());
        }
        if (VerzeProDolmansko) u.kdyzChybi("PS", "TYPMANAG", {text("TYPMANAG", 12)});
        // The values are copied only in the run that adds the column. On later openings STR_VRS
        // exists and is not touched, so entries made in it since are not overwritten from
        // EKOL_HOD. Without an EKOL_HOD column the new one stays unfilled. ma() is needed beside
        // maPole(), which is false for a missing table too.
        if (VerzeProTremaly && u.ma("ETAZ") && !u.maPole("ETAZ", "STR_VRS")) {
            // Every storey takes its EKOL_HOD as STR_VRS, in the same transaction.
            u.databaze().atomically([&] {
                u.pridej("ETAZ", {text("STR_VRS", 3)});
                if (u.maPole("ETAZ", "EKOL_HOD")) u.uprav("ETAZ", "STR_VRS", "EKOL_HOD");
            });
        }
        // No marker is used here, so each column is judged by itself: a POROST with ZONACE but no
        // CISLO_ZONY still gets the second one.
        if (VerzeProTremaly) u.pridej("POROST", {text("ZONACE", 3), cislo("CISLO_ZONY")});

        u.kdyzChybi("LHC", "KU_DATUM",
                    {cislo("LHC_KOD_ID"), {"KU_DATUM", FT::Date}, cislo("LHC_IND_TV"), cislo("LHC_IND_TO")});
        u.kdyzChybi("POROST", "LES_PODOBL", {text("LES_PODOBL", 4), cislo("LES_PODOBL_br")});

        // Creation comes before the column check, so a table just made is also examined for
        // IZVL_STAT. An existing table is never created again, which keeps its rows.
        if (!u.ma("ZvlSt")) VytvorZvlSt();
        u.kdyzChybiTise("ZvlSt", "IZVL_STAT", {cislo("IZVL_STAT")});

        for (const char* t : {"BEZLESI", "JINE_POZ", "OST_POZ"}) {
            // pridej expects the table to exist, so a missing one is passed over here.
            if (!u.ma(t)) continue;
            u.pridej(t, {text("CISLO_TEL", 80), text("Vyuziti", 2)});
            u.kdyzChybi(t, "INV_CIS", {text("INV_CIS", 6), cislo("INV_CIS_br")});
        }
        u.rozsir("BEZLESI", "BZL_VYUZ");
        u.rozsir("JINE_POZ", "JP_VYUZ");
        u.rozsir("OST_POZ", "OST_VYUZ");
        if (VerzeProTremaly)
            for (const char* t : {"BEZLESI", "JINE_POZ"})
                u.kdyzChybi(t, "MNG_REZIM", {text("MNG_REZIM", 4), cislo("MNG_REZIM_br")});

        doplnBarvy(u);
        doplnOchranu(u);
        });
    }
    // Runs for a read-only module too, which skips everything above and only needs its tables
    // open.
    otevriDatoveTabulky();
}

void TOvr98::otevriDatoveTabulky() {
    // Tables already open are left as they are, so the method can be called in any mixture of open
    // and closed ones.
    for (db::Table* t : {&TB_SK, &TB_ETAZ, &TB_DR, &TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL, &Tb_navrh1, &Tb_Poskoz,
                         &TB_LHC, &TB_ODD, &TB_DL, &TB_Porost, &TB_POR_POZN, &TB_PS_POZN, &TB_PREKRYV1, &Tb_BZL,
                         &Tb_jine, &Tb_OST, &TB_ID})
        if (!t->active()) t->open();
    // ZvlSt stands apart because a data set may lack it, as when a read-only module opens an older
    // one and nothing was created. It then simply stays closed.
    if (!Tb_ZvlSt.active()) {
        auto data = db::Database::open(jmenoDat_, Ovr98Nastaveni().JenCteni);
        if (data->tableExists("ZvlSt")) Tb_ZvlSt.open();
    }
    // Comes last because the restriction is put only on views that are open.
    NastavRozsahyNavrhu();
}

void TOvr98::PridejSloupceOchrany() {
    if (Ovr98Nastaveni().JenCteni) return;
    // Must be read before ZavriData, after which it would be false every time. TB_ODD stands for
    // all data tables: if it was open, all of them are opened again.
    const bool bylyOtevrene = TB_ODD.active();
    ZavriData();
    UpravaSchematu u(db::Database::open(jmenoDat_));
    u.databaze().atomically([&] { doplnOchranu(u); });
    if (bylyOtevrene) otevriDatoveTabulky();
}

// The marker has to be a column of the list being added. JINE_POZ and OST_POZ get the list without
// PLT, so EVL_KOD marks them; with PLT as the marker they would look unfinished at every opening.
// LT and SLT have markers of their own and are added independently of the protection columns.
void TOvr98::doplnOchranu(UpravaSchematu& u) {
    u.kdyzChybi("PS", "PLT", ochrana(true));
    u.kdyzChybi("BEZLESI", "PLT", ochrana(true));
    u.kdyzChybi("BEZLESI", "LT", {text("LT", 5), cislo("LT_BR")});
    u.kdyzChybi("BEZLESI", "SLT", {text("SLT", 3), cislo("SLT_BR")});
    u.kdyzChybi("JINE_POZ", "EVL_KOD", ochrana(false));
    u.kdyzChybi("JINE_POZ", "LT", {text("LT", 5), cislo("LT_BR")});
    u.kdyzChybi("OST_POZ", "EVL_KOD", ochrana(false));
}

// Works like PridejSloupceOchrany, with the open state noted before closing and the tables
// reopened only if they were open.
void TOvr98::PridejSloupceBarev() {
    if (Ovr98Nastaveni().JenCteni) return;
    const bool bylyOtevrene = TB_ODD.active();
    ZavriData();
    UpravaSchematu u(db::Database::open(jmenoDat_));
    u.databaze().atomically([&] { doplnBarvy(u); });
    if (bylyOtevrene) otevriDatoveTabulky();
}

// Two markers speak for groups of tables: POR_br in POROST also for BEZLESI, OST_POZ and JINE_POZ,
// and ETAZ_br in ETAZ also for DREVINA, NAVRH, POSKOZ, PREKRYV and ZvlSt. The marker is added
// first, so the caller must hold a transaction around the whole method, as both callers do.
// Otherwise a failure at a later table would leave the marker behind and the rest of its group
// would not be tried again.
void TOvr98::doplnBarvy(UpravaSchematu& u) {
    u.kdyzChybi("ODDELENI", "ODD_br", barvy({"ODD_br"}));
    u.kdyzChybi("DILEC", "DIL_br", barvy({"DIL_br"}));
    if (u.ma("POROST") && !u.maPole("POROST", "POR_br")) {
        u.pridej("POROST", barvy({"POR_br", "KATEGORIE_br", "PAS_OHR_br", "LES_OBL_br", "KAT_SPEC_br",
                                  "ZVL_STATUT_br", "MAJ_KOD_br", "OLH_br", "MAJ_DRUH_br", "KTG_STR_br",
                                  "ORG_UROVEN1_br", "ORG_UROVEN2_br", "ORG_UROVEN3_br", "SDR_POR_br",
                                  "DRUH_POZ_br"}));
        // This is an initializer list whose strings' array lives until the end of the block, long
        // enough for the lambda that reads it.
        const auto spolecne = {"MAJ_KOD_br", "MAJ_DRUH_br", "KU_KOD_br", "LES_URAD_br"};
        // Joins the table's own columns, the four common ones and the further ones, in that order,
        // and adds those missing. BEZLESI gets 1 + 4 + 10 = 15 at most, JINE_POZ 2 + 4 + 10 = 16.
        auto plosne = [&](const char* t, std::initializer_list<const char*> vlastni,
                          std::initializer_list<const char*> dalsi) {
            if (!u.ma(t)) return;
            std::vector<db::FieldDef> v = barvy(vlastni);
            for (const char* s : spolecne) v.push_back(cislo(s));
            for (const auto& f : barvy(dalsi)) v.push_back(f);
            u.pridej(t, v);
        };
        plosne("BEZLESI", {"BZL_br"},
               {"BZL_P0_br", "BZL_P_br", "BZL_V_br", "KVAL_P_br", "DRUH_POZ_br", "BZL_VYUZ_br", "POT_VLAST_br",
                "SKUPPARC_br", "BZL_DRUH_br", "VYUZITI_br"});
        plosne("OST_POZ", {"OST_br"},
               {"OST_P0_br", "OST_P_br", "OST_V_br", "KVAL_P_br", "DRUH_POZ_br", "OST_VYUZ_br", "POT_VLAST_br",
                "SKUPPARC_br", "VYUZITI_br"});
        plosne("JINE_POZ", {"JP_br", "JP_PUPFL_br"},
               {"JP_P0_br", "JP_P_br", "JP_V_br", "KVAL_P_br", "DRUH_POZ_br", "JP_VYUZ_br", "POT_VLAST_br",
                "SKUPPARC_br", "JP_DRUH_br", "VYUZITI_br"});
    }
    u.kdyzChybi("PS", "PSK_br",
                barvy({"PSK_br", "PSK_P_br", "MAJ_KOD_br", "KU_KOD_br", "LES_URAD_br", "LT_br", "SLT_br",
                       "PRIB_VZD_br", "HOSP_TVAR_br", "HOSP_ZP_br", "TER_TYP_br", "Terenni_skupina_br",
                       "Uzivatel_br", "OLH_br", "PSK_P0_br", "PSK_V_br", "KVAL_P_br", "POT_VLAST_br",
                       "SKUPPARC_br", "DAN_br"}));
    // The tables below are reached only while ETAZ lacks its marker; each is tested with ma()
    // because pridej needs an existing table.
    if (u.ma("ETAZ") && !u.maPole("ETAZ", "ETAZ_br")) {
        u.pridej("ETAZ", barvy({"ETAZ_br", "HS_br", "ETAZ_PP_br", "ETAZ_PS_br", "OBMYTI_br", "OBN_DOBA_br",
                                "POC_OBNOVY_br", "HOSP_ZP_br", "VEK_br", "ZAKM_br", "Metoda_zjisteni_zasoby_br",
                                "Rok_zjisteni_zasoby_br", "MZD_br", "TO_ZPUSOB_br", "HOSP_TV_br", "EKOL_HOD_br",
                                "PROC_HS_br", "ZAL_P_KEV_br"}));
        if (u.ma("DREVINA"))
            u.pridej("DREVINA",
                     barvy({"DR_ZKR_br", "ZAST_br", "VYSKA_br", "TLOUSTKA_br", "Vi_br", "ZAS_TAB_HA_br",
                            "DR_ZAS_HA_br", "DR_ZAS_CELK_br", "POCET_KMENU_br", "VYCETNI_ZAKLADNA_br", "BON_A_br",
                            "BON_R_br", "GEN_KLAS_br", "PLOCHA_DREVINY_br", "IMISE_br", "DR_KVAL_br",
                            "PROC_SOUS_br", "VYB_STR_br", "PUVOD_DR_br", "POC_JEHL_br", "STAV_ZPRAC_br"}));
        if (u.ma("NAVRH"))
            u.pridej("NAVRH", barvy({"N_Druh_vykonu_br", "N_Zkratka_dreviny_br", "N_Nalehavost_br", "N_Objem_br",
                                     "N_Plocha_br", "N_Procento_br", "N_ObjemHa_br", "Pocet_Zasahu_br",
                                     "Duvod_br", "Druh_br"}));
        if (u.ma("POSKOZ")) u.pridej("POSKOZ", barvy({"Druh_poskozeni_br", "Stupen_poskozeni_br"}));
        if (u.ma("PREKRYV")) u.pridej("PREKRYV", barvy({"Ktg_str_br"}));
        if (u.ma("ZvlSt")) {
            // Never made anew: that would lose every special status.
            try {
                u.pridej("ZvlSt", barvy({"ZVL_STATUT_br"}));
            } catch (const std::exception& e) {
                // Thrown on rather than ignored: the transaction then takes ETAZ_br back as well,
                // and the next opening tries the whole group again.
                throw db::DbError(std::string("Do tabulky ZvlSt.DB nelze přidat sloupec ZVL_STATUT_br: ") +
                                  e.what());
            }
        }
    }
    u.kdyzChybi("POR_POZN", "Poznamka_br", barvy({"POZNAMKA_br"}));
    u.kdyzChybi("PS_POZN", "Poznamka_br", barvy({"Poznamka_br"}));
}

// Adds the one column while the module is in use: the storey table is closed for the change,
// opened again and returned to the row it stood on.
void TOvr98::PridejPROC_HS() {
    if (Ovr98Nastaveni().JenCteni) return;
    const bool otevrena = TB_ETAZ.active();
    db::Bookmark zalozka;
    if (otevrena && !TB_DL.isEmpty()) zalozka = TB_ETAZ.bookmark();
    if (otevrena) {
        // A pending edit is posted first so that closing does not lose it.
        ZapisRozpracovany(TB_ETAZ);
        TB_ETAZ.close();
    }
    try {
        UpravaSchematu u(db::Database::open(jmenoDat_));
        u.kdyzChybi("ETAZ", "PROC_HS", {cislo("PROC_HS")});
    } catch (const std::exception&) {
        // Unlike the same step in DoplnSloupce, a failure here is only reported; control goes on
        // so that the storey table is opened again.
        ui::message("Do tabulky etaz nelze přidat kolonku PROC_HS.");
    }
    // A table that was closed on entry stays closed.
    if (!otevrena) return;
    TB_ETAZ.open();
    // The bookmark is not valid when none was taken, that is when TB_DL was empty. Otherwise the
    // row is left in edit, whether or not it was being edited before, so the caller has to post or
    // cancel it.
    if (zalozka.valid && TB_ETAZ.bookmarkValid(zalozka)) {
        TB_ETAZ.gotoBookmark(zalozka);
        TB_ETAZ.edit();
    }
}

// Does not ask whether the table exists; DoplnSloupce does so before calling. The database is
// opened by its present name, so after PresmerujDatabazi the table is made in the redirected data
// set.
void TOvr98::VytvorZvlSt() {
    try {
        VytvorTabulkuZeSablony(db::Database::open(jmenoDat_), "ZvlSt", "ZDROJ");
    } catch (const std::exception& e) {
        throw db::DbError(std::string("nemuzu vytvorit tabulku \"ZvlSt.DB\": ") + e.what());
    }
}

// The counterpart for the management-set database, hence the other database name and the "MRV"
// argument.
void TOvr98::VytvorCisSchu() {
    try {
        VytvorTabulkuZeSablony(db::Database::open(jmenoMRV_), "CisSCHU", "MRV");
    } catch (const std::exception& e) {
        throw db::DbError(std::string("nemuzu vytvorit tabulku \"CisSchu.DB\": ") + e.what());
    }
}

}  // namespace forest
