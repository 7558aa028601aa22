/*
 * Opens the data, management and code-list tables and keeps the rules that run when their rows are
 * edited. The constructor names and links the tables, attaches the table rules, then settles the
 * folders, opens the data and afterwards attaches the field events. Moving the cursor of a parent
 * table changes the rows its child tables show, so appenders and proposal rules work on the
 * current rows of the chain above them. Callers can hang their own reactions into Haky, replace
 * NastavRozsahy, and take off the saving rules of species, thinning and felling rows for a time.
 */
#include "forest/db/Sp_ovr.h"

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/db/PravidlaTabulek.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/Dreviny.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace stdfs = std::filesystem;

namespace {

// Rounds the field with its change event detached, so the rounding does not
// count as a change of the value.
void zaokrouhliBezUdalosti(db::Table& t, const char* pole) {
    // The previous handler is taken out and put back on both ways out. Without this, rounding
    // N_Plocha before a post would run its handler and set ZpZadTV to "2" even when the percentage
    // had been typed last.
    db::Table::FieldEvent udalost = t.setOnFieldChange(pole, {});
    try {
        ZaokrouhliPoleNaSetiny(t, pole);
    } catch (...) {
        t.setOnFieldChange(pole, std::move(udalost));
        throw;
    }
    t.setOnFieldChange(pole, std::move(udalost));
}


// The code-list folder: "C:\KEV97\CISELNIK" where a folder "C:\RQL\CISELNIK"
// exists (both through the drive map), else "CISELNIK" beside the programs.
std::string slozkaCiselniku() {
    bool rql = false;
    try {
        rql = stdfs::is_directory(platform::fs::toNative("C:\\RQL\\CISELNIK"));
    } catch (const std::exception&) {
        rql = false;  // an unmapped drive holds no such folder
    }
    if (rql) return "C:\\KEV97\\CISELNIK";
    const stdfs::path program = AdresarProgramu();
    const stdfs::path nalezena = platform::fs::findNoCase(program, "CISELNIK");
    return (nalezena.empty() ? program / "CISELNIK" : nalezena).string();
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------

TOvr::TOvr() {
    // The order matters: the rules need the tables set up, and the afterOpen rules must be
    // attached before vytvor() opens the tables, or the proposal views would miss them.
    pripravTabulky();
    pripojPravidla();
    vytvor();
}

TOvr::~TOvr() {
    // An exception must not leave a destructor, so failures on closing are dropped.
    try {
        ZavriVse();
    } catch (...) {
    }
}

void TOvr::pripravTabulky() {
    auto data = [](db::Table& t, const char* soubor, const char* poradi = "") {
        // Only alias names are stored here; the folders behind them are defined in vytvor(), so no
        // table may be opened before that.
        t.setDatabaseName(JmenoDat);
        t.setTableName(soubor);
        if (*poradi) t.setIndexFieldNames(poradi);
    };
    data(Tb_LHC, "LHC.DB");
    data(TB_ODD, "ODDELENI.DB", "VAZBA;ID");
    data(TB_DL, "DILEC.DB", "VAZBA;ID");
    data(TB_Porost, "POROST.DB", "VAZBA;ID");
    data(TB_POR_POZN, "POR_POZN.DB", "VAZBA;ID");
    data(TB_PREKRYV, "PREKRYV.DB", "VAZBA;ID");
    data(Tb_BZL, "BEZLESI.DB", "VAZBA;ID");
    data(TB_SK, "PS.DB", "VAZBA;ID");
    data(TB_PS_POZN, "PS_POZN.DB", "VAZBA;ID");
    data(TB_ETAZ, "ETAZ.DB", "VAZBA;ID");
    data(TB_DR, "DREVINA.DB", "VAZBA;ID");
    data(Tb_Poskoz, "POSKOZ.DB", "VAZBA;Druh_poskozeni");
    // The kind views order by kind first, so a range on the kind alone holds
    // every row of that kind of the current storey, whatever its ID.
    for (db::Table* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL}) data(*t, "NAVRH.DB", "N_Druh_vykonu;VAZBA;ID");
    // This cursor runs over the same table without a range, so it shows the current storey's
    // proposals of every kind.
    data(Tb_navrh1, "navrh.db", "VAZBA;ID");
    data(Tb_jine, "JINE_POZ.DB", "VAZBA;ID");
    data(Tb_ost, "OST_POZ.DB", "VAZBA;ID");
    data(TB_ID, "ID.DB");

    auto mrv = [](db::Table& t, const char* soubor) {
        t.setDatabaseName(JmenoMRV);
        t.setTableName(soubor);
    };
    mrv(TB_Majetky, "MAJETKY.DB");
    mrv(Tb_katastry, "KATASTRY.DB");
    mrv(TB_OLH, "OLH.DB");
    mrv(TB_HS, "TAB_HS.DB");
    mrv(TB_porKTG, "KATEGPOR.DB");
    mrv(TB_OrgUr1, "ORGUR1.DB");
    mrv(TB_OrgUr2, "ORGUR2.DB");
    mrv(TB_MEL_DREV, "MEL_DREV.DB");
    mrv(Table2, "TAB_HS.DB");
    // The HS event looks rows up here by CISLO_HS with findNearest(), which needs this order.
    TB_HS.setIndexFieldNames("CISLO_HS");

    auto cis = [](db::Table& t, const char* soubor) {
        t.setDatabaseName(JmenoCis);
        t.setTableName(soubor);
    };
    cis(TB_HZ, "ZPUSOB.DB");
    cis(TB_ZJZ, "CIS_ZJZ.DB");
    cis(Tb_Zvl_Stat, "ZVL_STAT.DB");
    cis(Tb_DRUH_VLA, "DRUH_VLA.DB");
    cis(Tb_paoh, "CIS_PAOH.DB");
    cis(Tb_leob, "CIS_LEOB.DB");
    cis(Tb_sdr_por, "SDR_POR.DB");
    cis(Tb_druh_poz, "DRUH_POZ.DB");
    cis(Tb_pot_vla, "POT_VLA.DB");
    cis(Tb_LT, "CIS_LT.DB");
    cis(Tb_SLT, "Cis_SLT.DB");
    cis(Tb_tety, "CIS_TETY.DB");
    cis(TB_LDU, "CIS_LDU.DB");
    cis(Tb_kval_p, "KVAL_P.DB");
    cis(Tb_duv_tezb, "DUV_TEZB.DB");
    cis(Tb_druh_zal, "DRUH_ZAL.DB");
    cis(Tb_dan, "CIS_DAN.DB");
    cis(Tb_tvar, "TVAR.DB");
    cis(Tb_Nal, "CIS_NALE.DB");
    cis(TB_GenKL, "GEN_KLAS.DB");
    cis(tb_imise, "IMISE.DB");
    cis(Tb_Puvod, "PUVOD_DR.DB");
    cis(TB_POSK, "CISPOSK1.DB");
    cis(Tb_kategorie, "KATEGORI.DB");
    cis(Tb_DrevCis, "CIS_DREV.DB");
    cis(TB_Cis_Jine, "Cis_jine.db");
    cis(Tb_CIS_BEZL, "CIS_BEZL.DB");
    cis(Tb_ZP_TEZBY, "ZP_TEZBY.DB");

    // The child tables show the rows of their parent's current row.  Other
    // land and remaining areas hang under the compartment.
    TB_DL.setMaster(&TB_ODD);
    TB_Porost.setMaster(&TB_DL);
    for (db::Table* t : {&TB_POR_POZN, &TB_PREKRYV, &Tb_BZL, &TB_SK}) t->setMaster(&TB_Porost);
    TB_PS_POZN.setMaster(&TB_SK);
    TB_ETAZ.setMaster(&TB_SK);
    TB_DR.setMaster(&TB_ETAZ);
    for (db::Table* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL, &Tb_navrh1}) t->setMaster(&TB_ETAZ);
    Tb_Poskoz.setMaster(&TB_DR);
    Tb_jine.setMaster(&TB_ODD);
    Tb_ost.setMaster(&TB_ODD);
}

void TOvr::vytvor() {
    const std::string qdn = (AdresarProgramu() / "qdn.ini").string();
    std::string zaznam = CtiZIni(qdn, "DATABASE", "DATA", "path=\\rql\\data\\zdroj");
    const std::string manager = CtiZIni(qdn, "DATABASE", "MANAGER", "ANO");
    // A folder the forest unit has just classified is not asked for again.
    if (manager != "NE" && !Ovr98Nastaveni().AdresarZadan) {
        // Cuts off the five characters of "path=", so with the default entry the dialog is given
        // \rql\data\zdroj to start from.
        const std::string start = zaznam.size() > 5 ? zaznam.substr(5) : std::string();
        const std::string vybrany = VyberAdresar(false, start, "Vyhledej adresář dat kevu97.", "*.DB", false, true);
        if (vybrany == NicSeNevybralo) {
            ui::message("Neuspěšné otevření souboru s údaji.");
            // Thrown out of the constructor, so no TOvr comes into being and its destructor does
            // not run.
            throw KonecProgramu("Neuspěšné otevření souboru s údaji.");
        }
        zaznam = "PATH=" + vybrany;
        ZapisDoIni(qdn, "DATABASE", "DATA", zaznam);
    }

    // The management-set folder "MRV" beside the data folder: the entry up to
    // its last separator; an entry without one gives the bare "MRV".
    const auto oddelovac = zaznam.find_last_of("\\/");
    const std::string zaznamMRV =
        oddelovac == std::string::npos ? std::string("MRV") : zaznam.substr(0, oddelovac + 1) + "MRV";
    // The default entry path=\rql\data\zdroj gives \rql\data\zdroj for the data and \rql\data\MRV
    // for the management set. An entry without "=" is taken whole.
    auto zaRovnitkem = [](const std::string& z) {
        const auto rovna = z.find('=');
        return rovna == std::string::npos ? z : z.substr(rovna + 1);
    };
    adresarDat_ = zaRovnitkem(zaznam);
    adresarMRV_ = zaRovnitkem(zaznamMRV);
    adresarCis_ = slozkaCiselniku();
    // The aliases must exist before OtevriData() and otevriOrgUr(), which open databases and
    // tables through them.
    db::defineDatabase(JmenoDat, adresarDat_);
    db::defineDatabase(JmenoMRV, adresarMRV_);
    db::defineDatabase(JmenoCis, adresarCis_);

    // Set before the data is opened, because the afterOpen rules call it. It is a replaceable
    // hook, so the views can also be restricted in another way.
    NastavRozsahy = [](TOvr& m) { m.NastavRozsahyNavrhu(); };
    OtevriData();
    otevriOrgUr(TB_OrgUr1, "ORGUR1", "Zapiš čiselník správ( lesních závodů ).");
    otevriOrgUr(TB_OrgUr2, "ORGUR2", "Zapiš čiselník revírů");
    for (db::Table* t : {&Tb_Nal, &Tb_tvar, &TB_HZ, &TB_ZJZ, &Tb_Zvl_Stat, &Tb_DRUH_VLA, &Tb_paoh, &Tb_leob,
                         &Tb_sdr_por, &Tb_druh_poz, &Tb_pot_vla, &Tb_LT, &Tb_SLT, &Tb_tety, &TB_LDU, &Tb_kval_p,
                         &Tb_duv_tezb, &Tb_druh_zal, &Tb_dan, &TB_Majetky, &Tb_katastry, &TB_OLH, &TB_HS,
                         &TB_MEL_DREV, &TB_GenKL, &tb_imise, &Tb_kategorie, &Tb_Puvod, &TB_POSK, &Tb_DrevCis,
                         &TB_Cis_Jine, &Tb_CIS_BEZL, &Tb_ZP_TEZBY})
        t->open();
    // Reads the field definitions of the data tables, so it comes after OtevriData().
    pripojUdalostiPoli();

    auto nastav = [](TKSekvenFind& h, db::Table& t) {
        h.DataSource = &t;
        h.DataField = "N_Zkratka_Dreviny";
        h.FindStyle = TFindStyle::FromTop;
    };
    nastav(HledejNavrh, TB_NAVRH);
    nastav(HledejTezbu, TB_TEZOB);
}

// Organisation levels: a missing table is made and offered for entry.
void TOvr::otevriOrgUr(db::Table& t, const char* tabulka, const char* popis) {
    auto mrv = db::Database::open(JmenoMRV);
    if (!mrv->tableExists(tabulka)) {
        db::TableDef def;
        def.fields = {{"KOD", db::FieldType::Integer, 0, 0, true}, {"POPIS", db::FieldType::Alpha, 20, 0, true}};
        def.primaryKey = {"KOD"};
        mrv->createTable(tabulka, def);
        t.open();
        ZadejTabulku(t, popis);
        return;
    }
    t.open();
}

// Can be called again after some tables were closed, since a table already open is skipped. The
// opening runs the afterOpen rules, which set the ranges of the proposal views that are active by
// then.
void TOvr::OtevriData() {
    for (db::Table* t : {&TB_SK, &TB_ETAZ, &TB_DR, &TB_NAVRH, &Tb_navrh1, &TB_TEZOB, &TB_ZAL, &TB_Pror, &Tb_Poskoz,
                         &Tb_LHC, &TB_ODD, &TB_DL, &TB_Porost, &TB_POR_POZN, &TB_PS_POZN, &TB_PREKRYV})
        if (!t->active()) t->open();

    // Old data sets lack Vyuziti (and other land Kategorie): the columns are
    // added in place, each with its message.
    auto data = db::Database::open(JmenoDat);
    auto chybi = [&](const char* tabulka, const char* sloupec) {
        // A missing table answers false, so no column is added to a table that is not there.
        return data->tableExists(tabulka) && !data->tableDef(tabulka).field(sloupec);
    };
    // The column is checked and added while this cursor is still closed, so it opens with the full
    // set of fields.
    if (!Tb_BZL.active()) {
        if (chybi("BEZLESI", "Vyuziti")) {
            ui::message("V tabulce bezlesí vyplňte kolonku Vyuziti. Použijte program Vovira.");
            data->addFields("BEZLESI", {{"Vyuziti", db::FieldType::Alpha, 2}});
        }
        Tb_BZL.open();
    }
    if (!Tb_jine.active()) {
        if (chybi("JINE_POZ", "Vyuziti")) {
            data->addFields("JINE_POZ", {{"Vyuziti", db::FieldType::Alpha, 2}});
            ui::message("V tabulce jiné vyplňte kolonku Vyuziti.Použijte program Vovira.");
        }
        if (chybi("JINE_POZ", "Kategorie")) {
            data->addFields("JINE_POZ", {{"Kategorie", db::FieldType::Alpha, 14}});
            ui::message("V tabulce jiné vyplňte kolonku Katgorie. Použijte program Vovira.");
        }
        Tb_jine.open();
    }
    if (!Tb_ost.active()) {
        if (chybi("OST_POZ", "Vyuziti")) {
            ui::message("V tabulce ostatní vyplňte kolonku Vyuziti. Použijte program Vovira.");
            data->addFields("OST_POZ", {{"Vyuziti", db::FieldType::Alpha, 2}});
        }
        Tb_ost.open();
    }
    if (!TB_ID.active()) TB_ID.open();
}

// --- Tables ------------------------------------------------------------------------------------

std::vector<db::Table*> TOvr::datoveTabulky() {
    // SmazVsechnaOddeleni_db() saves and refreshes exactly these cursors, and ZavriVse() reaches
    // them through vsechnyTabulky(), so a new data table has to be listed here.
    return {&TB_SK,    &TB_ETAZ,     &TB_DR,      &TB_NAVRH,   &Tb_navrh1, &TB_TEZOB, &TB_ZAL,
            &TB_Pror,  &Tb_Poskoz,   &Tb_LHC,     &TB_ODD,     &TB_DL,     &TB_Porost, &TB_POR_POZN,
            &TB_PS_POZN, &TB_PREKRYV, &Tb_BZL,    &Tb_jine,    &Tb_ost,    &TB_ID};
}

std::vector<db::Table*> TOvr::vsechnyTabulky() {
    std::vector<db::Table*> v = datoveTabulky();
    for (db::Table* t : {&TB_Majetky, &Tb_katastry, &TB_OLH, &TB_HS, &TB_porKTG, &TB_OrgUr1, &TB_OrgUr2,
                         &TB_MEL_DREV, &Table2, &TB_HZ, &TB_ZJZ, &Tb_Zvl_Stat, &Tb_DRUH_VLA, &Tb_paoh, &Tb_leob,
                         &Tb_sdr_por, &Tb_druh_poz, &Tb_pot_vla, &Tb_LT, &Tb_SLT, &Tb_tety, &TB_LDU, &Tb_kval_p,
                         &Tb_duv_tezb, &Tb_druh_zal, &Tb_dan, &Tb_tvar, &Tb_Nal, &TB_GenKL, &tb_imise, &Tb_Puvod,
                         &TB_POSK, &Tb_kategorie, &Tb_DrevCis, &TB_Cis_Jine, &Tb_CIS_BEZL, &Tb_ZP_TEZBY})
        v.push_back(t);
    return v;
}

void TOvr::ZavriVse() {
    for (db::Table* t : vsechnyTabulky()) {
        if (!t->active()) continue;
        // A row that cannot be saved is given up, so that one bad row does not keep the remaining
        // tables open.
        try {
            ZapisRozpracovany(*t);
        } catch (const std::exception&) {
        }
        t->close();
    }
}

void TOvr::NastavRozsahyNavrhu() { NastavRozsahyPohledu(TB_Pror, TB_TEZOB, TB_NAVRH, TB_ZAL); }

// Opens the table if needed and leaves it open. A row being edited is saved first, then rows are
// deleted from the end until isEmpty() holds.
void VyprazdniTabulku(db::Table& tabulka) {
    if (!tabulka.active()) tabulka.open();
    ZapisRozpracovany(tabulka);
    if (tabulka.isEmpty()) return;
    tabulka.last();
    while (!tabulka.isEmpty()) tabulka.deleteRecord();
}

void TOvr::SmazVsechnaOddeleni_db() {
    // Rows still being edited are stored first, so the SQL deletes reach them too and no cursor
    // later posts a row that is gone.
    for (db::Table* t : datoveTabulky())
        if (t->active()) ZapisRozpracovany(*t);
    auto data = db::Database::open(JmenoDat);
    db::Query q(JmenoDat);
    auto smaz = [&](const std::string& tabulka, const std::string& rodice) {
        q.setSql("DELETE FROM \"" + tabulka + "\" WHERE VAZBA IN (" + rodice + ")");
        q.execSql();
    };
    // Every row reachable from a compartment, level by level from the bottom.
    const std::string odd = "SELECT ID FROM \"ODDELENI\"";
    const std::string dil = "SELECT ID FROM \"DILEC\" WHERE VAZBA IN (" + odd + ")";
    const std::string por = "SELECT ID FROM \"POROST\" WHERE VAZBA IN (" + dil + ")";
    const std::string psk = "SELECT ID FROM \"PS\" WHERE VAZBA IN (" + por + ")";
    const std::string etaz = "SELECT ID FROM \"ETAZ\" WHERE VAZBA IN (" + psk + ")";
    const std::string dr = "SELECT ID FROM \"DREVINA\" WHERE VAZBA IN (" + etaz + ")";
    {
        db::Transaction tx(*data);
        // Children go before parents because the subqueries read the parent tables. If PS were
        // emptied first, the list of its IDs for ETAZ would be empty and the storeys would stay
        // behind.
        smaz("POSKOZ", dr);
        smaz("DREVINA", etaz);
        smaz("NAVRH", etaz);
        smaz("ETAZ", psk);
        smaz("PS_POZN", psk);
        for (const char* t : {"PS", "BEZLESI", "POR_POZN", "PREKRYV"}) smaz(t, por);
        smaz("POROST", dil);
        smaz("DILEC", odd);
        smaz("JINE_POZ", odd);
        smaz("OST_POZ", odd);
        q.setSql("DELETE FROM \"ODDELENI\"");
        q.execSql();
        tx.commit();
    }
    // The SQL went past the open cursors, which have to be refreshed to stop showing the old rows.
    for (db::Table* t : datoveTabulky())
        if (t->active()) t->refresh();
    if (TB_ODD.active()) TB_ODD.first();
}

// --- Appenders ---------------------------------------------------------------------------------

void TOvr::pridejRadek(db::Table& tabulka, db::Table& rodic, std::string_view citac) {
    // The parent must stand on the row that is to own the new one. The row is saved as soon as it
    // has VAZBA and its ID, so child rows can already refer to it, then put back into edit for the
    // caller to fill. The table's insert and post rules run on this nearly empty row; for TB_SK a
    // blank PSK becomes "vv" here.
    tabulka.insert();
    tabulka.field("VAZBA").setValue(rodic.field("ID").value());
    if (!citac.empty()) NoveID(TB_ID, tabulka, citac);
    ZapisRozpracovany(tabulka);
    tabulka.edit();
}

void TOvr::PridejOddeleni_db() { pridejRadek(TB_ODD, Tb_LHC, "ODDELENI"); }
void TOvr::PridejDilec_db() { pridejRadek(TB_DL, TB_ODD, "DILEC"); }
void TOvr::PridejPorost_db() { pridejRadek(TB_Porost, TB_DL, "POROST"); }
void TOvr::PridejPSK_db() { pridejRadek(TB_SK, TB_Porost, "PS"); }
void TOvr::PridejPorPozn_db() { pridejRadek(TB_POR_POZN, TB_Porost, "POR_POZN"); }
void TOvr::PridejPsPozn_db() { pridejRadek(TB_PS_POZN, TB_SK, "PS_POZN"); }
void TOvr::PridejEtaz_db() { pridejRadek(TB_ETAZ, TB_SK, "ETAZ"); }
void TOvr::PridejDrevinu_db() { pridejRadek(TB_DR, TB_ETAZ, "DREVINA"); }
// Goes through Tb_navrh1, which has no insert rules and no range on the kind, so the caller can
// fill in whatever kind it needs.
void TOvr::PridejNavrh_db() { pridejRadek(Tb_navrh1, TB_ETAZ, "NAVRH"); }
void TOvr::PridejPrekryv_db() { pridejRadek(TB_PREKRYV, TB_Porost, "PREKRYV"); }
// The empty counter name means the damage row is given no ID; these rows are ordered by VAZBA and
// Druh_poskozeni instead.
void TOvr::PridejPoskozeni_db() { pridejRadek(Tb_Poskoz, TB_DR, {}); }
void TOvr::PridejJP_db() { pridejRadek(Tb_jine, TB_ODD, "JINE_POZ"); }
void TOvr::PridejOST_db() { pridejRadek(Tb_ost, TB_ODD, "OST_POZ"); }
void TOvr::PridejBZL_db() { pridejRadek(Tb_BZL, TB_Porost, "BEZLESI"); }

// --- Rules -------------------------------------------------------------------------------------

void TOvr::pripojPravidla() {
    auto rozsahy = [this](db::Table&) {
        if (NastavRozsahy) NastavRozsahy(*this);
    };
    // With the default hook, views that already have a range are skipped, so these repeated calls
    // just catch views that have none yet.
    TB_ETAZ.beforeEdit = rozsahy;
    TB_ETAZ.afterEdit = rozsahy;
    TB_ETAZ.afterPost = rozsahy;
    TB_ETAZ.beforePost = [](db::Table& t) {
        ZaokrouhliPoleNaSetiny(t, "ETAZ_PP");
        ZaokrouhliPoleNaSetiny(t, "ETAZ_PS");
    };
    TB_SK.beforePost = [](db::Table& t) {
        if (PrazdnePole(t, "PSK")) t.field("PSK").setString("vv");
        ZaokrouhliPoleNaSetiny(t, "PSK_P0");
        ZaokrouhliPoleNaSetiny(t, "PSK_V");
        // PSK_P carries the Haky.PlochaPSK event, so it is rounded with the event detached; PSK_P0
        // and PSK_V are given no field event here.
        zaokrouhliBezUdalosti(t, "PSK_P");
    };
    TB_ZAL.afterOpen = rozsahy;
    TB_ZAL.afterInsert = [this](db::Table& t) {
        if (Haky.NoveZalesneni) Haky.NoveZalesneni(t);
    };
    TB_ZAL.beforePost = [this](db::Table& t) {
        zaokrouhliBezUdalosti(t, "N_Plocha");
        const std::int64_t druh = t.field("N_Druh_vykonu").asInteger();
        // The view also holds kinds 0, 6 and 7, which are stored without the species check.
        if (druh < 1 || druh > 5) return;
        const std::string zkratka = t.field("N_Zkratka_dreviny").asString();
        if (platform::text::trim(zkratka).empty() || SkupinaDreviny(zkratka) != 14) return;
        // A species that cannot be planted: the change is discarded.
        ui::message("Chybně zales.dřevina " + TB_ODD.field("ODD").asString() + TB_DL.field("DIL").asString() +
                    TB_Porost.field("POR").asString() + " " + TB_ETAZ.field("ETAZ").asString() + " \"" + zkratka +
                    "\"");
        t.cancel();
        // If rows remain, the current one goes back into edit, and Abort then stops the post that
        // called this rule.
        if (!t.isEmpty()) t.edit();
        throw db::Abort();
    };
    Tb_Poskoz.beforePost = [this](db::Table& t) { ZapisPoskozeniBezDvojic(t, kontrolaPoskozeni_); };
    PripojPravidlaUkladani();
}

void TOvr::PripojPravidlaUkladani() {
    auto rozsahy = [this](db::Table&) {
        if (NastavRozsahy) NastavRozsahy(*this);
    };
    TB_DR.afterOpen = rozsahy;
    TB_DR.beforeInsert = [](db::Table& t) { SmazPrazdnyRadek(t, "DR_ZKR", false); };
    TB_DR.afterInsert = [this](db::Table& t) {
        if (Haky.NovaDrevina) Haky.NovaDrevina(t);
    };
    // A saved species row can start a proposal row: the insert in a view first drops its blank
    // current row, then the afterInsert rule below fills the defaults. One call adds at most one
    // row to each view.
    TB_DR.afterPost = [this](db::Table&) { NavrhyZaDrevinami(TB_DR, TB_NAVRH, TB_TEZOB); };
    TB_TEZOB.afterOpen = rozsahy;
    TB_NAVRH.afterOpen = rozsahy;
    TB_TEZOB.beforeInsert = [](db::Table& t) { SmazPrazdnyRadek(t, "N_Zkratka_dreviny", false); };
    TB_NAVRH.beforeInsert = [](db::Table& t) { SmazPrazdnyRadek(t, "N_Zkratka_dreviny", false); };
    // With 3 species rows, a view that counts 2 accepts the new row and one that counts 3 refuses
    // it: the insert is cancelled and the current row, if there is one, goes back into edit.
    auto vychozi = [this](db::Table& t, int druh) {
        // No more proposal rows than the storey has species rows.
        if (t.recordCount() >= TB_DR.recordCount()) {
            ui::message("Nelze přidávat, chybí další dřevina.");
            t.cancel();
            if (!t.isEmpty()) t.edit();
            return;
        }
        VychoziRadekNavrhu(t, druh, TB_ETAZ, TB_DR, TB_ID);
    };
    TB_TEZOB.afterInsert = [vychozi](db::Table& t) { vychozi(t, 10); };
    TB_NAVRH.afterInsert = [vychozi](db::Table& t) { vychozi(t, 11); };
    TB_TEZOB.afterPost = nullptr;
    TB_NAVRH.afterPost = nullptr;
}

void TOvr::OdpojPravidlaUkladani() {
    // beforePost is left alone, and so are the other tables. With afterOpen gone too, reopening
    // one of these tables does not set the ranges.
    for (db::Table* t : {&TB_DR, &TB_NAVRH, &TB_TEZOB}) {
        t->beforeInsert = nullptr;
        t->afterInsert = nullptr;
        t->afterOpen = nullptr;
        t->afterPost = nullptr;
    }
}

// Field events: the management set's values follow a storey's HS, an
// afforestation row's way of entry follows which of its values was typed,
// and the change hooks hear of every other edit of the species, damage and
// proposal rows.
void TOvr::pripojUdalostiPoli() {
    // The hook is captured by reference and tested at the moment of the event, so one assigned to
    // Haky later takes effect without attaching the fields again.
    auto hak = [](db::Table::Event& h) {
        return [&h](db::Table& t) {
            if (h) h(t);
        };
    };
    for (const db::FieldDef& f : TB_DR.fieldDefs())
        if (!db::sameName(f.name, "DR_ZKR")) TB_DR.setOnFieldChange(f.name, hak(Haky.Drevina));
    for (const db::FieldDef& f : Tb_Poskoz.fieldDefs()) Tb_Poskoz.setOnFieldChange(f.name, hak(Haky.Poskozeni));
    // Covers all fields of TB_ZAL too; its N_Procento and N_Plocha get their own handlers further
    // down, which must come later because they replace the ones set here.
    for (db::Table* pohled : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL})
        for (const db::FieldDef& f : pohled->fieldDefs()) pohled->setOnFieldChange(f.name, hak(Haky.Navrh));
    TB_SK.setOnFieldChange("PSK_P", hak(Haky.PlochaPSK));
    TB_ETAZ.setOnFieldChange("ZAKM", hak(Haky.Zakmeneni));

    TB_ETAZ.setOnFieldChange("HS", [this](db::Table& t) {
        if (!TB_HS.active() || t.field("HS").isNull()) return;
        const std::int64_t hs = t.field("HS").asInteger();
        // findNearest() can stop at a neighbour: if 45 is missing it may land on 47, and the
        // comparison below then leaves the storey unchanged.
        TB_HS.findNearest({db::Value(hs)});
        // Only the management set's own row gives its values.
        if (TB_HS.eof() || TB_HS.isEmpty() || TB_HS.field("CISLO_HS").asInteger() != hs) return;
        for (const char* pole : {"OBMYTI", "OBN_DOBA", "POC_OBNOVY"})
            t.field(pole).setValue(TB_HS.field(pole).value());
        t.field("MZD").setValue(TB_HS.field("POD_MEL_DR").value());
    });
    TB_ZAL.setOnFieldChange("N_Procento", [this](db::Table& t) {
        // Whichever of the two was typed last decides ZpZadTV: "1" for the percentage, "2" for the
        // area. Haky.Navrh is called from here because this handler replaced the general one.
        t.field("ZpZadTV").setString("1");
        if (Haky.Navrh) Haky.Navrh(t);
    });
    TB_ZAL.setOnFieldChange("N_Plocha", [this](db::Table& t) {
        t.field("ZpZadTV").setString("2");
        if (Haky.Navrh) Haky.Navrh(t);
    });
}

}  // namespace forest
