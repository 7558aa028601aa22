#pragma once
// The data module of a generation-97 data set, the older of the two data
// generations: the three databases of one data set (its plan tables, the
// management-set folder "MRV" beside it and the code lists in "CISELNIK"
// beside the programs), every table over them with the links between parent
// and child rows, the table and field rules, the ID counters, the row
// appenders and the wipe of a whole data set.
//
// A generation-97 data set differs from a generation-98 one: no colour
// columns, no special-status table, no schema upgrades beyond three repairs
// of old data sets (a missing Vyuziti or Kategorie column), other land and
// remaining areas under the compartment, damage rows without ID.
//
// Creating a module reads qdn.ini (asking for the data folder unless MANAGER
// is "NE"), opens the tables and repairs an old data set in place.  Leaving
// the choice of the folder raises KonecProgramu (Sp_ovr98.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forest/base/KSekvenFind.h"
#include "forest/db/Sp_ovr98.h"
#include "platform/db/table.h"

namespace forest {

class TOvr {
public:
    // Builds the module (see the file's head).  Failures to connect a
    // database or open a table reach the caller naming the table and folder.
    TOvr();
    ~TOvr();
    TOvr(const TOvr&) = delete;
    TOvr& operator=(const TOvr&) = delete;

    // The database names of the module (every module of the process shares them).
    static constexpr const char* JmenoDat = "DB_KV";
    static constexpr const char* JmenoMRV = "DB_MRV";
    static constexpr const char* JmenoCis = "DB_CIS";

    // The data folder, the management-set folder and the code-list folder.
    const std::string& AdresarDat() const { return adresarDat_; }
    const std::string& AdresarMRV() const { return adresarMRV_; }
    const std::string& AdresarCiselniku() const { return adresarCis_; }

    // --- Data tables --------------------------------------------------------------------
    platform::db::Table Tb_LHC, TB_ODD, TB_DL, TB_Porost, TB_POR_POZN, TB_PREKRYV, Tb_BZL, TB_SK,
        TB_PS_POZN, TB_ETAZ, TB_DR, Tb_Poskoz;
    // Views of NAVRH.DB over the current storey: kind 10, 11, 12, 0 to 7, every row.
    platform::db::Table TB_TEZOB, TB_NAVRH, TB_Pror, TB_ZAL, Tb_navrh1;
    // Other land and remaining areas of the current compartment; the counters.
    platform::db::Table Tb_jine, Tb_ost, TB_ID;

    // --- Management-set tables (folder "MRV") -----------------------------------------
    // TB_porKTG and Table2 are never opened by the module.
    platform::db::Table TB_Majetky, Tb_katastry, TB_OLH, TB_HS, TB_porKTG, TB_OrgUr1, TB_OrgUr2,
        TB_MEL_DREV, Table2;

    // --- Code lists (folder "CISELNIK") -----------------------------------------------
    platform::db::Table TB_HZ, TB_ZJZ, Tb_Zvl_Stat, Tb_DRUH_VLA, Tb_paoh, Tb_leob, Tb_sdr_por,
        Tb_druh_poz, Tb_pot_vla, Tb_LT, Tb_SLT, Tb_tety, TB_LDU, Tb_kval_p, Tb_duv_tezb,
        Tb_druh_zal, Tb_dan, Tb_tvar, Tb_Nal, TB_GenKL, tb_imise, Tb_Puvod, TB_POSK,
        Tb_kategorie, Tb_DrevCis, TB_Cis_Jine, Tb_CIS_BEZL, Tb_ZP_TEZBY;

    // The species finders of the thinning and regeneration-felling views.
    TKSekvenFind HledejNavrh, HledejTezbu;

    // The routine that keeps the proposal views on the current storey; the
    // table rules, loaders and the wipe call it through the module.
    std::function<void(TOvr&)> NastavRozsahy;

    // Change hooks, empty after creation: called by the field events of the
    // species, damage and proposal tables (any field), of PSK_P and ZAKM, and
    // after a species or afforestation row is inserted.
    struct HakyZmen {
        platform::db::Table::Event Drevina, Poskozeni, Navrh, PlochaPSK, Zakmeneni, NovaDrevina,
            NoveZalesneni;
    } Haky;

    // --- Operations ---------------------------------------------------------------------
    // Opens the data tables, repairing a data set that lacks Vyuziti (non-
    // stocked, other and remaining land) or Kategorie (other land) with a
    // message each.  Tables already open stay as they are.
    void OtevriData();
    // Restricts each open kind view of NAVRH.DB to its kind; the views follow
    // the current storey through their link to the storey table.
    void NastavRozsahyNavrhu();
    // Posts pending edits and closes every table of the module.
    void ZavriVse();

    // Deletes every compartment with everything below it, its other land,
    // remaining areas and the stands' categories, in one transaction.
    void SmazVsechnaOddeleni_db();

    // Row appenders: a new row under the parent's current row with a new ID
    // (damage rows take none), posted and left in edit for the caller to fill.
    void PridejOddeleni_db();
    void PridejDilec_db();
    void PridejPorost_db();
    void PridejPSK_db();
    void PridejPorPozn_db();
    void PridejPsPozn_db();
    void PridejEtaz_db();
    void PridejDrevinu_db();
    void PridejNavrh_db();
    void PridejPrekryv_db();
    void PridejPoskozeni_db();
    void PridejJP_db();
    void PridejOST_db();
    void PridejBZL_db();

    // The table events of the species and proposal tables (after insert,
    // after open, after post, before insert of TB_DR, TB_NAVRH, TB_TEZOB):
    // the compartment saver detaches them while it writes.
    void OdpojPravidlaUkladani();
    void PripojPravidlaUkladani();

private:
    void pripravTabulky();
    void vytvor();
    void otevriOrgUr(platform::db::Table& t, const char* tabulka, const char* popis);
    void pripojPravidla();
    void pripojUdalostiPoli();
    std::vector<platform::db::Table*> datoveTabulky();
    std::vector<platform::db::Table*> vsechnyTabulky();
    void pridejRadek(platform::db::Table& tabulka, platform::db::Table& rodic, std::string_view citac);

    std::string adresarDat_, adresarMRV_, adresarCis_;
    bool kontrolaPoskozeni_ = false;  // the damage rule is posting its row
};

// Deletes the rows the table shows (those of the current parent row or
// range), opening the table when closed and posting a pending edit first.
void VyprazdniTabulku(platform::db::Table& tabulka);

}  // namespace forest
