#pragma once
// The data module of a generation-98 data set: the three databases of one data
// set (its plan tables, the management-set folder "MRV" beside it and the code
// lists in "ciselnik" beside the programs), every table over them with the
// links between parent and child rows, the table rules, the schema upgrades,
// the ID counters and the row finders and appenders the loaders and savers use.
//
// Creating a module decides where the data set lies (asking the user when
// qdn.ini says so), reads qdn.ini and the management-set folder's mrv.ini,
// opens the tables and upgrades an older data set in place.  A program keeps
// its module for as long as it runs; a program with two data sets makes two and
// gives the second one's databases names of their own (PresmerujDatabazi).
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/base/KSekvenFind.h"
#include "platform/db/table.h"

namespace forest {

// Raised where the program is to end (the user left the choice of the data
// folder, or asked to end in the wipe question); main() turns it into an
// orderly exit.  The message has been shown already.
class KonecProgramu : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module settings: set by the program before it creates a module, they
// hold for every module created afterwards.
struct NastaveniOvr98 {
    bool ZdrojNacitani = false;      // the folder is kept under "DataNacist", not "DATA"
    bool JenCteni = false;           // every table read-only, nothing upgraded
    bool AdresarZadan = false;       // never ask for the folder
    bool NabizetNovyAdresar = false; // the chooser offers founding a new data set
};
NastaveniOvr98& Ovr98Nastaveni();

// One row of the table of minimum shares of soil-improving species.
struct RadekMZD {
    int oHS = 0;
    std::string LT;
    std::string hDR;
    int p = 0;
    std::string DR;
};

// Settings of the plan tree that a module hands over as it is created: the
// cadastre mode, the thinning-from-tables switch and the loaded MZD table (an
// empty list with `prazdna` set: take the built-in rows).  The plan tree
// installs these at start-up; until then the module only remembers them.
struct NastaveniModelu98 {
    std::function<void(const std::string&)> katastrovyRezim;
    std::function<void(bool)> probirkyZTabulky;
    std::function<void(const std::vector<RadekMZD>& radky, bool prazdna)> tabulkaMZD;
};
void NastavModelu98(NastaveniModelu98 nastaveni);

// The most rows of the MZD table.
inline constexpr int PocetRadkuMZD = 87;

class UpravaSchematu;

class TOvr98 {
public:
    // Builds the module (see the file's head).  Raises KonecProgramu when the
    // user leaves the choice of the folder; other failures to open or upgrade
    // a table reach the caller naming the table and folder.
    TOvr98();
    ~TOvr98();
    TOvr98(const TOvr98&) = delete;
    TOvr98& operator=(const TOvr98&) = delete;

    enum class Databaze { Data, MRV, Ciselnik };
    // The database name a database goes by now.
    const std::string& JmenoDatabaze(Databaze d) const;
    // Gives the module's database a new name and moves every table of the
    // module that used the old name to it (open tables are reopened).  Raises
    // platform::db::DbError when the name cannot be taken: a second module
    // must never go on writing into the first one's data set.
    void PresmerujDatabazi(Databaze d, std::string_view noveJmeno);

    // The data folder and the management-set folder as the INI entry gave them.
    const std::string& AdresarDat() const { return adresarDat_; }
    const std::string& AdresarMRV() const { return adresarMRV_; }

    // --- Data tables ------------------------------------------------------------------
    platform::db::Table TB_LHC, TB_ODD, TB_DL, TB_Porost, TB_SK, TB_ETAZ, TB_DR;
    // Views of NAVRH.DB over the current storey: kind 10, 11, 12, 0 to 7, every row.
    platform::db::Table TB_TEZOB, TB_NAVRH, TB_Pror, TB_ZAL, Tb_navrh1;
    platform::db::Table Tb_Poskoz, TB_PREKRYV1, Tb_ZvlSt, TB_POR_POZN, TB_PS_POZN;
    platform::db::Table Tb_BZL, Tb_jine, Tb_OST, TB_ID;

    // --- Code lists (folder "ciselnik") -------------------------------------------------
    platform::db::Table TB_HZ, TB_ZJZ, Tb_Zvl_Stat, Tb_DRUH_VLA, Tb_paoh, Tb_leob98, Tb_leob99,
        Tb_sdr_por, Tb_druh_poz, Tb_pot_vla, Tb_LT, Tb_SLT, Tb_tety1, TB_LDU, Tb_kval_p, Tb_duv_tezb,
        Tb_druh_zal, Tb_dan, Tb_tvar, Tb_Nal, TB_GenKL, tb_imise98, TB_Imise99, Tb_Puvod, TB_POSK,
        Tb_kategorie, Tb_DrevCis, Tb_CIS_BEZL, TB_Cis_Jine, Tb_ZP_TEZBY, Tb_ODVOZ_TEZ, Tb_RustTab;
    platform::db::Table Tb9_6Win, TbKU, TbObce, TbORP, Tb_KU6, TbKU6, TbObce6, tb2001ku3q852;

    // --- Management-set tables (folder "MRV") --------------------------------------------
    platform::db::Table TB_Majetky, TB_KATAStry, TB_OLH, TB_HS, Table2, TB_porKTG1, TB_OrgUr1,
        TB_OrgUr2, Tb_OrgUr3, TB_MEL_DREV, Tb_porZvlSt, Tb_probir, Tb_PLT_LT, Tb_cisSchu;

    // Edition switches from mrv.ini.
    bool VerzeProTremaly = false, VerzeProLomnava = false, VerzeProKarben = false,
         VerzeProDolmansko = false;

    // Sequential finders of a row by designation among the current parent's rows.
    TKSekvenFind HledejOddeleni, HledejDilec, HledejPorost, HledejPSK, HledejDrevinu, HledejNavrh,
        HledejTezbu, HledejPoskozeni, HledejBZL, HledejOST, HledejJP, HledejKategorii, HledejZvlSt;

    // The routine that keeps the proposal views on the current storey; the
    // table rules and loaders call it through the module.
    std::function<void(TOvr98&)> NastavRozsahy;

    // --- Operations ---------------------------------------------------------------------
    // Posts pending edits and closes every data table.
    void ZavriData();
    // Closes the code-list and management-set tables.
    void ZavriCiselniky();
    // Restricts each open kind view of NAVRH.DB to its kind; the views follow
    // the current storey through their link to the storey table.
    void NastavRozsahyNavrhu();
    // Every table of the module read-only.
    void NastavJenCteni();

    // Schema upgrades: every data table checked for the columns and tables
    // later versions added, and what is missing added in place (each table in
    // one transaction).  Ends with every data table and ID.DB open; a
    // read-only module only opens them.
    void DoplnSloupce();
    void PridejSloupceBarev();
    void PridejSloupceOchrany();
    void PridejPROC_HS();
    void VytvorZvlSt();
    void VytvorCisSchu();

    // Empties every data table of the data set (ID.DB keeps its counters),
    // asking first when `zeptat` and the data set holds compartments.
    void VymazZdroj(bool zeptat);
    // The unit's compartment of that number (blanks removed) becomes current.
    bool JeOddeleniVLHC(std::string_view oddeleni);

    // Row finders: the element's row (by Vazba, designation and RId) becomes
    // current; searched in the finder's own index whatever order the table has.
    bool NajdiRadekOddeleni(TObecnyLesniPrvek& prvek);
    bool NajdiRadekDilce(TObecnyLesniPrvek& prvek);
    bool NajdiRadekPorostu(TObecnyLesniPrvek& prvek);
    bool NajdiRadekPSK(TObecnyLesniPrvek& prvek);
    bool NajdiRadekEtaze(TObecnyLesniPrvek& prvek);
    bool NajdiRadekDreviny(TObecnyLesniPrvek& prvek);
    bool NajdiRadekBZL(TObecnyLesniPrvek& prvek);
    bool NajdiRadekJP(TObecnyLesniPrvek& prvek);
    bool NajdiRadekOST(TObecnyLesniPrvek& prvek);
    bool NajdiRadekPoskozeni(TObecnyLesniPrvek& prvek);
    bool NajdiRadekKategorie(TObecnyLesniPrvek& prvek);
    bool NajdiRadekZvlSt(TObecnyLesniPrvek& prvek);
    bool NajdiRadekZalesneni(TObecnyLesniPrvek& prvek);
    // The thinning (kind 11) / regeneration-felling (kind 10) row of the
    // species (its DR_ZKR) in the current storey's view.
    bool NajdiNavrhDreviny(TObecnyLesniPrvek& drevina);
    bool NajdiTezbuDreviny(TObecnyLesniPrvek& drevina);

    // Storey cleaners: every row of the storey's view of kind 10, 11, 12.
    void SmazTezbyEtaze();
    void SmazNavrhyEtaze();
    void SmazProrezavkyEtaze();

    // Row appenders: a new row under the parent's current row with a new ID,
    // left in edit for the caller to fill and post.
    void PridejRadekOddeleni();
    void PridejRadekDilce();
    void PridejRadekPorostu();
    void PridejRadekPSK();
    void PridejRadekPorPozn();
    void PridejRadekPsPozn();
    void PridejRadekEtaze();
    void PridejRadekDreviny();
    void PridejRadekNavrhu1();
    void PridejRadekNavrhu();
    void PridejRadekTezby();
    void PridejRadekKategorie();
    void PridejZvlSt();
    void PridejRadekPoskozeni();
    void PridejRadekJP();
    void PridejRadekOST();
    void PridejRadekBZL();
    // For a writer that fills a new row whole: a new row of one of the tables
    // above under the parent's current row, its
    // counter advanced and written and its ID set, left in insert, so that
    // the caller's post writes it once.
    void NovyRadek(platform::db::Table& tabulka);

    // Cascade deletions: the current row of the level's table goes after every
    // row under it (the rows of each child table deleted from the last).  A
    // storey takes its proposals of every kind, its species rows and their
    // damages; a stand its groups, land rows, notes, categories and special
    // statuses.  The caller holds the transaction.
    void SmazOddeleni();
    void SmazDilec();
    void SmazPorost();
    void SmazSkupinu();
    void SmazEtaz();

    // The rules of the data tables (table events), attached at creation.  The
    // saver detaches the rules of TB_DR, TB_NAVRH and TB_TEZOB while it writes
    // a compartment and attaches them again afterwards.
    void PripojPravidla();
    void OdpojPravidlaUkladani();
    void PripojPravidlaUkladani();

private:
    void vytvor();
    void pripravTabulky();
    void otevriCiselniky();
    void otevriMRV();
    void otevriDatoveTabulky();
    void pripojVazby();
    void vytvorHledace();
    void ctiMrvIni();
    void NactiMelDRVyhl();
    void doplnBarvy(UpravaSchematu& u);
    void doplnOchranu(UpravaSchematu& u);
    std::vector<platform::db::Table*> datoveTabulky();
    std::vector<platform::db::Table*> vsechnyTabulky();
    // The parent, the counter and the kind of a new row of the table.
    struct NovyRadekTabulky {
        platform::db::Table* rodic;
        std::string_view citac;
        int druhVykonu;
    };
    NovyRadekTabulky novyRadekTabulky(platform::db::Table& tabulka);
    void pridejRadek(platform::db::Table& tabulka);
    void pridejRadek(platform::db::Table& tabulka, platform::db::Table* rodic, std::string_view citac,
                     int druhVykonu = -1);
    bool najdi(platform::db::Table& tabulka, std::string_view index, const std::vector<platform::db::Value>& klic,
               const std::function<bool(platform::db::Table&)>& shoda);
    bool najdiNavrh(platform::db::Table& pohled, TObecnyLesniPrvek& drevina, std::string_view druh);

    std::string jmenoDat_ = "DB_KV98", jmenoMRV_ = "DB_MRV98", jmenoCis_ = "DB_CIS98";
    std::string adresarDat_, adresarMRV_;
    bool kontrolaPoskozeni_ = false;  // the damage rule is posting its row
};

// Posts the dataset when it is being edited or inserted into.
void ZapisRozpracovany(platform::db::Table& tabulka);
// Deletes every row of the table (opening it when closed).
void SmazVsechnyRadky(platform::db::Table& tabulka);
// A new ID for the target's current row from the counter of the table name
// (cut to 8 characters): the counter is advanced and written first, then the
// target row takes the number and is posted, and is put into edit again.
void NoveID(platform::db::Table& citace, platform::db::Table& cil, std::string_view tabulka);
// The counter of the table name advanced and written; its new value.  While
// an OdlozeneCitace of the counter table lives, the counter is advanced in
// memory only (see there).
std::int64_t DalsiID(platform::db::Table& citace, std::string_view tabulka);

// For a writer that holds a transaction of the data folder: while it lives,
// DalsiID reads each counter of the table once and advances it in memory, and
// Zapis writes every counter advanced (inside the transaction, before its
// commit).  Destroyed without Zapis, it forgets them, as the writer's rollback
// forgets the rows that took the numbers.
class OdlozeneCitace {
public:
    explicit OdlozeneCitace(platform::db::Table& citace);
    ~OdlozeneCitace();
    OdlozeneCitace(const OdlozeneCitace&) = delete;
    OdlozeneCitace& operator=(const OdlozeneCitace&) = delete;
    void Zapis();

private:
    friend std::int64_t DalsiID(platform::db::Table&, std::string_view);
    struct Citac {
        std::string klic;
        std::int64_t hodnota = 0;
        bool zmenen = false;
    };
    platform::db::Table& citace_;
    std::vector<Citac> hodnoty_;
    OdlozeneCitace* predchozi_;
};
// The current row's ID and VAZBA into the element's RId and Vazba; a missing
// column leaves the element as it was.
void ZkopirujIdAVazbu(TObecnyLesniPrvek& prvek, platform::db::Table& tabulka);

// Registers the classes of the module folder (the list of recent data sources).
void registerForestDb();

}  // namespace forest
