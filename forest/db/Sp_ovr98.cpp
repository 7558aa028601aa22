/*
 * Builds and runs the TOvr98 data module: binds its table members to files in three databases
 * (plan data, management sets, code lists), links child tables to their parents, connects the
 * folders and later closes or redirects the tables. Construction has a fixed order: names and
 * links first, then the rules, then the folders from qdn.ini, the switches from mrv.ini, and only
 * then the opening of tables. The settings from Ovr98Nastaveni and the callbacks given to
 * NastavModelu98 are read during construction, so both must be in place before a module is
 * created. Closing, read-only mode and redirection all walk the lists from datoveTabulky and
 * vsechnyTabulky.
 */
#include "forest/db/Sp_ovr98.h"

#include <algorithm>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/ParadoxDatabaze.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/db/Dtb_les.h"
#include "forest/db/PravidlaTabulek.h"
#include "forest/db/SpOraKPV.h"
#include "forest/db/Sp_vyhso.h"
#include "platform/db/database.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace stdfs = std::filesystem;

// One settings object for the whole process. The caller changes it through the reference before
// creating a module; vytvor works on a copy, but NactiMelDRVyhl and otevriMRV read JenCteni here
// again, so it must not change while a module is being built.
NastaveniOvr98& Ovr98Nastaveni() {
    static NastaveniOvr98 nastaveni;
    return nastaveni;
}

namespace {

// Built at the first call, so NastavModelu98 may run during static initialisation of another unit
// without depending on its order.
NastaveniModelu98& modelu98() {
    static NastaveniModelu98 n;
    return n;
}

// A folder of the program's folder, its name matched without regard to case.
stdfs::path slozkaProgramu(std::string_view jmeno) {
    // When no entry matches, the path with the name as asked is still returned, so the result may
    // name a folder that does not exist and the trouble shows only when it is used.
    const stdfs::path program = AdresarProgramu();
    stdfs::path nalezena = platform::fs::findNoCase(program, jmeno);
    return nalezena.empty() ? program / std::string(jmeno) : nalezena;
}

// Opens the table, or leaves it closed and answers false when it cannot be opened.
bool otevriTise(db::Table& t) {
    try {
        t.open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Replaces the whole set of callbacks at once. A callback left empty is skipped where it would be
// called, so a program without the model can create a module too.
void NastavModelu98(NastaveniModelu98 nastaveni) { modelu98() = std::move(nastaveni); }

void registerForestDb() {
    registerSpVyhso();
    registerDtbLes();
    registerSpOraKPV();
}

// --- Creation ------------------------------------------------------------------------------

TOvr98::TOvr98() {
    // The rules are attached while the tables are still closed, because vytvor opens tables. If
    // vytvor throws, for example KonecProgramu, the destructor does not run and only the members
    // are destroyed.
    pripravTabulky();
    PripojPravidla();
    vytvor();
}

TOvr98::~TOvr98() {
    // Posting a pending row can throw, and an exception leaving a destructor ends the process, so
    // whatever fails during closing is swallowed here.
    try {
        ZavriCiselniky();
        ZavriData();
    } catch (...) {
    }
}

void TOvr98::pripravTabulky() {
    // An empty order leaves the index fields unset, as for LHC.DB, ODDELENI.DB and ID.DB, which
    // also have no master table.
    auto data = [&](db::Table& t, const char* soubor, const char* poradi = "") {
        t.setDatabaseName(jmenoDat_);
        t.setTableName(soubor);
        if (*poradi) t.setIndexFieldNames(poradi);
    };
    data(TB_LHC, "LHC.DB");
    data(TB_ODD, "ODDELENI.DB");
    data(TB_DL, "DILEC.DB", "VAZBA;ID");
    data(TB_Porost, "POROST.DB", "VAZBA;ID");
    data(TB_SK, "PS.DB", "VAZBA;ID");
    data(TB_ETAZ, "ETAZ.DB", "VAZBA;ID");
    data(TB_DR, "DREVINA.DB", "VAZBA;ID");
    // The kind views order by kind first, so a range on the kind alone holds
    // every row of that kind of the current storey, whatever its ID.
    for (db::Table* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL}) data(*t, "NAVRH.DB", "N_Druh_vykonu;VAZBA;ID");
    // The same file as the kind views but without the kind in its order; NastavRozsahyNavrhu does
    // not touch it, so it is not narrowed to one kind.
    data(Tb_navrh1, "navrh.db", "VAZBA;ID");
    // Ordered by the kind of damage within VAZBA, where the other child tables use ID.
    data(Tb_Poskoz, "POSKOZ.DB", "VAZBA;Druh_poskozeni");
    data(TB_PREKRYV1, "PREKRYV.DB", "VAZBA;ID");
    data(Tb_ZvlSt, "ZvlSt.DB", "VAZBA;ID");
    data(TB_POR_POZN, "POR_POZN.DB", "VAZBA;ID");
    data(TB_PS_POZN, "PS_POZN.DB", "VAZBA;ID");
    data(Tb_BZL, "BEZLESI.DB", "VAZBA;ID");
    data(Tb_jine, "JINE_POZ.DB", "VAZBA;ID");
    data(Tb_OST, "OST_POZ.DB", "VAZBA;ID");
    data(TB_ID, "ID.DB");

    auto cis = [&](db::Table& t, const char* soubor) {
        t.setDatabaseName(jmenoCis_);
        t.setTableName(soubor);
    };
    cis(TB_HZ, "ZPUSOB.DB");
    cis(TB_ZJZ, "CIS_ZJZ.DB");
    cis(Tb_Zvl_Stat, "ZVL_STAT.DB");
    cis(Tb_DRUH_VLA, "DRUH_VLA.DB");
    cis(Tb_paoh, "CIS_PAOH.DB");
    cis(Tb_leob98, "CIS_LEOB.DB");
    cis(Tb_leob99, "CISLOB99.DB");
    cis(Tb_sdr_por, "SDR_POR.DB");
    cis(Tb_druh_poz, "DRUH_POZ.DB");
    cis(Tb_pot_vla, "POT_VLA.DB");
    cis(Tb_LT, "CIS_LT.DB");
    cis(Tb_SLT, "Cis_SLT.DB");
    cis(Tb_tety1, "CIS_TETY.DB");
    cis(TB_LDU, "CIS_LDU.DB");
    cis(Tb_kval_p, "KVAL_P.DB");
    cis(Tb_duv_tezb, "DUV_TEZB.DB");
    cis(Tb_druh_zal, "DRUH_ZAL.DB");
    cis(Tb_dan, "CIS_DAN.DB");
    cis(Tb_tvar, "TVAR.DB");
    cis(Tb_Nal, "CIS_NALEKomb.DB");
    cis(TB_GenKL, "GEN_KLAS.DB");
    cis(tb_imise98, "IMISE.DB");
    cis(TB_Imise99, "IMISE99.DB");
    cis(Tb_Puvod, "PUVOD_DR.DB");
    cis(TB_POSK, "CISPOSK1.DB");
    cis(Tb_kategorie, "KATEGORI.DB");
    cis(Tb_DrevCis, "CIS_DREV.DB");
    cis(Tb_CIS_BEZL, "CIS_BEZL.DB");
    cis(TB_Cis_Jine, "Cis_jine.db");
    cis(Tb_ZP_TEZBY, "ZP_TEZBY.DB");
    cis(Tb_ODVOZ_TEZ, "ODV_TEZ.DB");
    cis(Tb_RustTab, "RustTab.db");
    cis(Tb9_6Win, "9_6_WIN.db");
    cis(TbKU, "KU.db");
    cis(TbObce, "Obce.db");
    cis(TbORP, "Orp.db");
    cis(Tb_KU6, "KU6.DB");
    // TbKU6 and TbObce6 are second table objects over the files of TbKU and TbObce, so each keeps
    // a current row of its own. TbKU is ordered by IDENTCIS, TbKU6 is not.
    cis(TbKU6, "KU.db");
    cis(TbObce6, "Obce.db");
    cis(tb2001ku3q852, "2001ku3q852.DB");
    TbKU.setIndexFieldNames("IDENTCIS");
    TbObce.setIndexFieldNames("KODOB");
    TbObce6.setIndexFieldNames("KODOB");

    auto mrv = [&](db::Table& t, const char* soubor) {
        t.setDatabaseName(jmenoMRV_);
        t.setTableName(soubor);
    };
    mrv(TB_Majetky, "MAJETKY.DB");
    mrv(TB_KATAStry, "KATASTRY.DB");
    mrv(TB_OLH, "OLH.DB");
    mrv(TB_HS, "TAB_HS.DB");
    // A second table object over the file of TB_HS. otevriMRV does not open it, nor TB_porKTG1,
    // Tb_porZvlSt, Tb_probir and Tb_PLT_LT.
    mrv(Table2, "TAB_HS.DB");
    mrv(TB_porKTG1, "KATEGPOR.DB");
    mrv(TB_OrgUr1, "ORGUR1.DB");
    mrv(TB_OrgUr2, "ORGUR2.DB");
    mrv(Tb_OrgUr3, "ORGUR3.DB");
    mrv(TB_MEL_DREV, "MEL_DREV.DB");
    mrv(Tb_porZvlSt, "ZvlStPOR.DB");
    mrv(Tb_probir, "Probir.DB");
    mrv(Tb_PLT_LT, "PLT_LT.DB");
    mrv(Tb_cisSchu, "CisSCHU.db");
    pripojVazby();
}

// The child tables show the rows of their parent's current row.
void TOvr98::pripojVazby() {
    // The links form one chain from TB_ODD through TB_DL, TB_Porost, TB_SK, TB_ETAZ and TB_DR to
    // Tb_Poskoz, so moving the row at one level changes what every level below it shows.
    TB_DL.setMaster(&TB_ODD);
    TB_Porost.setMaster(&TB_DL);
    // Here other land and remaining areas hang on the stand, while a generation-97 set keeps them
    // under the compartment. Code shared by both generations cannot assume the same parent.
    for (db::Table* t : {&TB_SK, &TB_POR_POZN, &TB_PREKRYV1, &Tb_ZvlSt, &Tb_BZL, &Tb_jine, &Tb_OST})
        t->setMaster(&TB_Porost);
    TB_PS_POZN.setMaster(&TB_SK);
    TB_ETAZ.setMaster(&TB_SK);
    TB_DR.setMaster(&TB_ETAZ);
    for (db::Table* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL, &Tb_navrh1}) t->setMaster(&TB_ETAZ);
    Tb_Poskoz.setMaster(&TB_DR);
}

void TOvr98::vytvor() {
    // Finds the folders, connects the databases and opens the management-set tables and code
    // lists. Each step relies on the ones before it, so check what a step reads before moving it.
    const NastaveniOvr98 nastaveni = Ovr98Nastaveni();
    const std::string qdn = (AdresarProgramu() / "qdn.ini").string();
    // The source of a loading run has its own key, so choosing its folder does not overwrite the
    // remembered working folder.
    const char* klic = nastaveni.ZdrojNacitani ? "DataNacist" : "DATA";
    std::string zaznam = CtiZIni(qdn, "DATABASE", klic, "path=\\rql\\data\\zdroj");
    const std::string manager = CtiZIni(qdn, "DATABASE", "MANAGER", "ANO");

    if (manager != "NE" && !nastaveni.AdresarZadan) {
        // Drops the five characters of "path=": "path=\rql\data\zdroj" offers "\rql\data\zdroj" as
        // the starting folder. A record of five characters or fewer gives an empty start.
        const std::string start = zaznam.size() > 5 ? zaznam.substr(5) : std::string();
        const std::string titulek = nastaveni.ZdrojNacitani
                                        ? "Vyhledej adresář dat kevu ze kterého budeš načítat."
                                        : "Vyhledej adresář dat kevu.";
        const std::string vybrany = VyberAdresarDat(nastaveni.NabizetNovyAdresar, start, titulek, false);
        // Leaving the choice ends creation before qdn.ini is written and before a database is
        // defined, so the folder remembered earlier stays.
        if (vybrany == NicSeNevybralo) {
            ui::message("Neúspěšné otevření souboru s údaji.");
            throw KonecProgramu("Neúspěšné otevření souboru s údaji.");
        }
        zaznam = "PATH=" + vybrany;
        ZapisDoIni(qdn, "DATABASE", klic, zaznam);
    }

    // The management-set folder "MRV" beside the data folder.
    const auto oddelovac = zaznam.find_last_of("\\/");
    // Only the last part of the path is replaced, and the prefix stays: "path=\rql\data\zdroj"
    // gives "path=\rql\data\MRV", which becomes "\rql\data\MRV" below. A record with no separator,
    // such as "path=zdroj", gives plain "MRV" with no prefix to strip.
    std::string zaznamMRV =
        (oddelovac == std::string::npos ? std::string() : zaznam.substr(0, oddelovac + 1)) + "MRV";
    if (oddelovac == std::string::npos) zaznamMRV = "MRV";
    // Cuts at the first equals sign only, so a folder name that contains one survives: "path=a=b"
    // gives "a=b".
    auto zaRovnitkem = [](const std::string& z) {
        const auto rovna = z.find('=');
        return rovna == std::string::npos ? z : z.substr(rovna + 1);
    };
    adresarDat_ = zaRovnitkem(zaznam);
    adresarMRV_ = zaznamMRV.find('=') == std::string::npos ? zaznamMRV : zaRovnitkem(zaznamMRV);

    // Has to come before any table of the module is opened, so that each one opens read-only.
    if (nastaveni.JenCteni) NastavJenCteni();
    db::defineDatabase(jmenoDat_, adresarDat_, nastaveni.JenCteni);
    db::defineDatabase(jmenoMRV_, adresarMRV_, nastaveni.JenCteni);
    if (nastaveni.JenCteni) {
        PripravParadoxDatabazi(jmenoDat_);
        PripravParadoxDatabazi(jmenoMRV_);
    } else {
        db::Database::open(jmenoDat_);
        db::Database::open(jmenoMRV_);
    }

    // Needs adresarMRV_, and sets VerzeProLomnava, which decides below which file Tb_tety1 uses.
    // That name must be changed before otevriCiselniky opens the table.
    ctiMrvIni();
    NactiMelDRVyhl();
    if (VerzeProLomnava) Tb_tety1.setTableName("TechnTyp.db");

    // The code-list database must be defined before otevriMRV, which already looks into it for
    // ORGUR3.
    db::defineDatabase(jmenoCis_, slozkaProgramu("ciselnik").string(), nastaveni.JenCteni);
    if (nastaveni.JenCteni) PripravParadoxDatabazi(jmenoCis_);

    NastavRozsahy = [](TOvr98& m) { m.NastavRozsahyNavrhu(); };
    otevriMRV();
    otevriCiselniky();
    DoplnSloupce();
    vytvorHledace();
}

void TOvr98::ctiMrvIni() {
    const std::string ini = (db::nativePath(adresarMRV_) / "mrv.ini").string();
    auto ano = [&](const char* klic) {
        // A missing key reads as "CHYB" and so counts as no. Letter case does not matter: "Ano"
        // becomes "ANO" and switches the option on.
        return BezMezer(platform::text::upper(CtiZIni(ini, "ObecneParametry", klic, "CHYB"))) == "ANO";
    };
    VerzeProTremaly = ano("VerzeProTremaly");
    VerzeProLomnava = ano("VerzeProLomnava");
    VerzeProKarben = ano("VerzeProKarben");
    // Passed on as written in the file, without the upper-casing used for the yes/no keys; a
    // missing key passes "dleDat".
    const std::string katastr = CtiZIni(ini, "ObecneParametry", "Katastr6mist9Mist", "dleDat");
    if (modelu98().katastrovyRezim) modelu98().katastrovyRezim(katastr);
    VerzeProDolmansko = ano("VerzeProDolmansko");
    const bool probirky = ano("probirky_Z_Tabulky");
    if (modelu98().probirkyZTabulky) modelu98().probirkyZTabulky(probirky);
}

void TOvr98::NactiMelDRVyhl() {
    auto databaze = db::Database::open(jmenoMRV_, Ovr98Nastaveni().JenCteni);
    std::vector<RadekMZD> radky;
    // The second argument of the callback tells a missing table (true) from one that was read
    // (false), since the row list can be empty in both cases.
    if (!databaze->exists() || !databaze->tableExists("MelDRVyhl")) {
        if (modelu98().tabulkaMZD) modelu98().tabulkaMZD(radky, true);
        return;
    }
    db::Table t(jmenoMRV_, "MelDRVyhl.DB");
    t.setReadOnly(true);
    t.open();
    // Reads at most PocetRadkuMZD rows; further rows in the table are ignored without a message.
    for (t.first(); !t.eof() && static_cast<int>(radky.size()) < PocetRadkuMZD; t.next()) {
        RadekMZD r;
        r.oHS = static_cast<int>(t.field("oHS").asInteger());
        r.LT = t.field("LT").asString();
        r.hDR = t.field("hDR").asString();
        r.p = static_cast<int>(t.field("p").asInteger());
        r.DR = t.field("DR").asString();
        radky.push_back(std::move(r));
    }
    if (modelu98().tabulkaMZD) modelu98().tabulkaMZD(radky, false);
}

namespace {

}  // namespace

void TOvr98::otevriMRV() {
    const bool jenCteni = Ovr98Nastaveni().JenCteni;
    auto mrv = db::Database::open(jmenoMRV_, jenCteni);

    // Organisation levels 1 and 2: created when missing and offered for entry.
    auto orgUr = [&](db::Table& t, const char* jmeno, const char* popis) {
        // A missing table is created from a template and offered for entry, already open. In
        // read-only mode nothing may be created, so the table stays closed and creation of the
        // module goes on.
        if (!mrv->tableExists(jmeno)) {
            if (jenCteni) return;
            VytvorTabulkuZeSablony(mrv, jmeno, "MRV");
            t.open();
            ZadejTabulku(t, popis);
            return;
        }
        t.open();
    };
    orgUr(TB_OrgUr1, "ORGUR1", "Zapiš čiselník správ( lesních závodů ).");
    orgUr(TB_OrgUr2, "ORGUR2", "Zapiš čiselník revírů");
    {
        auto ciselnik = db::Database::open(jmenoCis_, jenCteni);
        if (ciselnik->exists() && ciselnik->tableExists("ORGUR3")) otevriTise(Tb_OrgUr3);
    }

    TB_Majetky.open();
    // The column is added before the table is opened, so the open table already has it. If adding
    // fails, the table opens below without ORP.
    if (!jenCteni && mrv->tableExists("KATASTRY") && !mrv->tableDef("KATASTRY").field("ORP")) {
        try {
            mrv->addFields("KATASTRY", {{"ORP", db::FieldType::Integer}});
        } catch (const std::exception&) {
            // tried again at the next opening
        }
    }
    TB_KATAStry.open();

    // Stays true when nothing had to be added and in read-only mode, where the columns are not
    // even checked. It turns false only when extending fails; TB_OLH then stays closed, so code
    // using it must test whether it is open.
    bool olhRozsirena = true;
    if (!jenCteni && mrv->tableExists("OLH")) {
        const db::TableDef olh = mrv->tableDef("OLH");
        // Collects just the absent columns: a table that has ICO_RC but not the other two gets
        // OKR_URAD and CIS_LIC.
        std::vector<db::FieldDef> chybi;
        for (const db::FieldDef& f : {db::FieldDef{"ICO_RC", db::FieldType::Alpha, 12},
                                      db::FieldDef{"OKR_URAD", db::FieldType::Alpha, 4},
                                      db::FieldDef{"CIS_LIC", db::FieldType::Alpha, 12}})
            if (!olh.field(f.name)) chybi.push_back(f);
        if (!chybi.empty()) {
            try {
                mrv->addFields("OLH", chybi);
                ui::message("V tabulce OLH vyplňte kolonky ICO_RC,OKR_URAD,CIS_LIC(číslo licence).Použijte program KEV98.");
            } catch (const std::exception&) {
                ui::message("Nelze rozšířit tabulku OLH");
                olhRozsirena = false;
            }
        }
    }
    if (olhRozsirena) TB_OLH.open();

    // Unlike the two extensions above, a failure here is not caught and ends the creation of the
    // module.
    if (!jenCteni && mrv->tableExists("TAB_HS") && !mrv->tableDef("TAB_HS").field("ODVOZ_TEZ"))
        mrv->addFields("TAB_HS", {{"ODVOZ_TEZ", db::FieldType::Alpha, 1}});
    TB_HS.open();

    if (!mrv->tableExists("CisSCHU") && !jenCteni) VytvorCisSchu();
    Tb_cisSchu.open();
}

void TOvr98::otevriCiselniky() {
    // A failure to open a table of this group or of the last one reaches the caller; only the
    // cadastral group between them may stay closed.
    for (db::Table* t : {&Tb_Nal, &Tb_tvar, &TB_HZ, &TB_ZJZ, &Tb_Zvl_Stat, &Tb_DRUH_VLA, &Tb_paoh, &Tb_leob98,
                         &Tb_leob99, &Tb_sdr_por, &Tb_druh_poz, &Tb_pot_vla, &Tb_LT, &Tb_SLT, &Tb_tety1, &TB_LDU,
                         &Tb_kval_p, &Tb_duv_tezb, &Tb_druh_zal, &Tb_dan})
        t->open();
    // The cadastral tables: the first one missing leaves the rest closed.
    for (db::Table* t : {&Tb9_6Win, &TbKU, &TbObce, &TbORP, &Tb_KU6, &TbKU6, &TbObce6})
        if (!otevriTise(*t)) break;
    // TB_MEL_DREV belongs to the management-set database though it is opened among the code lists,
    // so that database must be connected by now.
    for (db::Table* t : {&TB_MEL_DREV, &TB_GenKL, &tb_imise98, &TB_Imise99, &Tb_kategorie, &Tb_Puvod, &TB_POSK,
                         &Tb_DrevCis, &Tb_CIS_BEZL, &TB_Cis_Jine, &Tb_ZP_TEZBY, &Tb_ODVOZ_TEZ, &Tb_RustTab})
        t->open();
}

void TOvr98::vytvorHledace() {
    // A finder keeps the address of a table member, so it is usable only as long as the module
    // lives. Child tables show just the rows of the current parent, so a search goes from the top
    // down: compartment with HledejOddeleni, then HledejDilec, then HledejPorost.
    auto nastav = [](TKSekvenFind& h, db::Table& t, const char* pole) {
        h.DataSource = &t;
        h.DataField = pole;
        h.FindStyle = TFindStyle::FromTop;
    };
    nastav(HledejOddeleni, TB_ODD, "ODD");
    nastav(HledejDilec, TB_DL, "DIL");
    nastav(HledejPorost, TB_Porost, "POR");
    nastav(HledejPSK, TB_SK, "PSK");
    nastav(HledejDrevinu, TB_DR, "DR_ZKR");
    nastav(HledejNavrh, TB_NAVRH, "N_Zkratka_Dreviny");
    nastav(HledejTezbu, TB_TEZOB, "N_Zkratka_Dreviny");
    nastav(HledejPoskozeni, Tb_Poskoz, "POSKOZ_D");
    nastav(HledejBZL, Tb_BZL, "BZL");
    nastav(HledejOST, Tb_OST, "OST");
    nastav(HledejJP, Tb_jine, "JP");
    nastav(HledejKategorii, TB_PREKRYV1, "Ktg_Str");
    nastav(HledejZvlSt, Tb_ZvlSt, "ZVL_STATUT");
}

// --- Databases and tables -------------------------------------------------------------------

const std::string& TOvr98::JmenoDatabaze(Databaze d) const {
    // Returns a reference to the member itself, so a caller holding it sees the new name after
    // PresmerujDatabazi.
    switch (d) {
        case Databaze::Data: return jmenoDat_;
        case Databaze::MRV: return jmenoMRV_;
        case Databaze::Ciselnik: break;
    }
    return jmenoCis_;
}

void TOvr98::PresmerujDatabazi(Databaze d, std::string_view noveJmeno) {
    // A reference, so the assignment below renames the module's own member. The old name is copied
    // first because the loop still needs it to recognise the tables to move.
    std::string& jmeno = d == Databaze::Data ? jmenoDat_ : d == Databaze::MRV ? jmenoMRV_ : jmenoCis_;
    const std::string stare = jmeno;
    db::renameDatabase(stare, noveJmeno);
    jmeno = platform::text::trim(noveJmeno);
    for (db::Table* t : vsechnyTabulky()) {
        // Tables are chosen by their present database name, not by their group, so one that was
        // pointed at another database stays there.
        if (!db::sameName(t->databaseName(), stare)) continue;
        const bool otevrena = t->active();
        if (otevrena) t->close();
        t->setDatabaseName(jmeno);
        // Only tables that were open are reopened, and one that cannot be opened under the new
        // name stays closed without a message.
        if (otevrena) otevriTise(*t);
    }
}

std::vector<db::Table*> TOvr98::datoveTabulky() {
    // Being in this list is what makes a table a data table: ZavriData closes these and
    // ZavriCiselniky skips them. Each view of NAVRH.DB is listed separately because each can hold
    // a pending edit of its own.
    return {&TB_SK,    &TB_ETAZ,   &TB_DR,       &TB_NAVRH,    &Tb_navrh1,   &TB_TEZOB, &TB_ZAL,
            &TB_Pror,  &Tb_Poskoz, &TB_LHC,      &TB_ODD,      &TB_DL,       &TB_Porost, &TB_POR_POZN,
            &TB_PS_POZN, &TB_PREKRYV1, &Tb_ZvlSt, &Tb_BZL,     &Tb_jine,     &Tb_OST,   &TB_ID};
}

std::vector<db::Table*> TOvr98::vsechnyTabulky() {
    // Starts from the data tables and adds the rest. A new table member must be entered in one of
    // the two lists, or read-only mode, redirection and closing will pass it by.
    std::vector<db::Table*> v = datoveTabulky();
    for (db::Table* t : {&TB_HZ, &TB_ZJZ, &Tb_Zvl_Stat, &Tb_DRUH_VLA, &Tb_paoh, &Tb_leob98, &Tb_leob99, &Tb_sdr_por,
                         &Tb_druh_poz, &Tb_pot_vla, &Tb_LT, &Tb_SLT, &Tb_tety1, &TB_LDU, &Tb_kval_p, &Tb_duv_tezb,
                         &Tb_druh_zal, &Tb_dan, &Tb_tvar, &Tb_Nal, &TB_GenKL, &tb_imise98, &TB_Imise99, &Tb_Puvod,
                         &TB_POSK, &Tb_kategorie, &Tb_DrevCis, &Tb_CIS_BEZL, &TB_Cis_Jine, &Tb_ZP_TEZBY,
                         &Tb_ODVOZ_TEZ, &Tb_RustTab, &Tb9_6Win, &TbKU, &TbObce, &TbORP, &Tb_KU6, &TbKU6, &TbObce6,
                         &tb2001ku3q852, &TB_Majetky, &TB_KATAStry, &TB_OLH, &TB_HS, &Table2, &TB_porKTG1,
                         &TB_OrgUr1, &TB_OrgUr2, &Tb_OrgUr3, &TB_MEL_DREV, &Tb_porZvlSt, &Tb_probir, &Tb_PLT_LT,
                         &Tb_cisSchu})
        v.push_back(t);
    return v;
}

void TOvr98::ZavriData() {
    // Pending rows are posted before closing. A failed post of Tb_ZvlSt is ignored and the table
    // closes anyway; with any other table the exception leaves the loop, and that table and those
    // after it stay open.
    for (db::Table* t : datoveTabulky()) {
        if (!t->active()) continue;
        if (t == &Tb_ZvlSt) {
            try {
                ZapisRozpracovany(*t);
            } catch (const std::exception&) {
            }
        } else {
            ZapisRozpracovany(*t);
        }
        t->close();
    }
}

void TOvr98::ZavriCiselniky() {
    const auto data = datoveTabulky();
    for (db::Table* t : vsechnyTabulky()) {
        // Whatever is not a data table is closed, which takes in the management-set tables as well
        // as the code lists.
        if (std::find(data.begin(), data.end(), t) != data.end()) continue;
        if (t->active()) t->close();
    }
}

void TOvr98::NastavJenCteni() {
    for (db::Table* t : vsechnyTabulky()) t->setReadOnly(true);
}

// The four views have the same type, so the compiler will not notice swapped arguments; the order
// must match the parameters of NastavRozsahyPohledu.
void TOvr98::NastavRozsahyNavrhu() { NastavRozsahyPohledu(TB_Pror, TB_TEZOB, TB_NAVRH, TB_ZAL); }

void ZapisRozpracovany(db::Table& tabulka) {
    // Does nothing in any other state, so it can be called on a table that is only being browsed.
    if (tabulka.state() == db::TableState::Edit || tabulka.state() == db::TableState::Insert) tabulka.post();
}

}  // namespace forest
