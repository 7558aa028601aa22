#pragma once
// The code-list hub: the one object through which the forest programs reach
// the code tables.
//
// Most tables live in the folder "ciselnik" beside the programs and are
// opened lazily, once, when their property is first read; a table that fails
// to open is reported once and never tried again.  A data set's data module
// puts its own tables into the properties (SetTabulka), so that the data
// set's code lists take precedence over the ones beside the programs; eleven
// properties are filled only that way.
//
// Look-ups answer marker texts instead of failing: "*zz1*" + value when the
// table is absent, "*zz2*" + value when no row holds the value, and a step
// marker ("i1" .. "i5") + "*zz3*" + value when reading the row failed.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Elements.h"

namespace platform::db {
class Table;
}

namespace forest {

class TDatabaseClass;

// A reference to a table component.  The components outlive the hub; the
// hub never closes them.
using TTabulka = std::shared_ptr<platform::db::Table>;

// The table properties of the hub: property name, the table file in the
// code-list folder (nullptr: filled only by a data set's data module) and the
// file used instead when that one is missing.
#define FP_TABULKY_CISELNIKU(X)                                  \
    X(Tb_LT, "Cis_LT.db", nullptr)                               \
    X(Tb_SLT, "Cis_SLT.db", nullptr)                             \
    X(Tb_Ktg, "Kategori.db", nullptr)                            \
    X(tb_nal, "Cis_nale.db", nullptr)                            \
    X(tb_tvar, "tvar.db", nullptr)                               \
    X(tb_HZ, "Zpusob.db", nullptr)                               \
    X(tb_ZJZ, "CIS_ZJZ.DB", nullptr)                             \
    X(tb_ZVL_Stat, "ZVL_STAT.DB", nullptr)                       \
    X(tb_ZVL_StatZkr, "ZVL_St_Zkr.DB", "ZVL_STAT.DB")            \
    X(tb_Druh_vla, "DRUH_VLA.DB", nullptr)                       \
    X(Tb_RustTab, "RustTab.DB", nullptr)                         \
    X(Tb_PaOh, "CIS_PAOH.DB", nullptr)                           \
    X(tb_LeOb98, "Cis_LeOb.db", nullptr)                         \
    X(tb_LeOb99, "CisLeOb99.db", nullptr)                        \
    X(tb_Podob, "Cis_Podob.db", nullptr)                         \
    X(tb_sdr_por, "SDR_POR.DB", nullptr)                         \
    X(tb_Druh_poz, "DRUH_POZ.DB", nullptr)                       \
    X(tb_Pot_vla, "POT_VLA.DB", nullptr)                         \
    X(tb_TeTy1, "CIS_TETY.DB", nullptr)                          \
    X(tb_PLT, "CIS_PLT.DB", nullptr)                             \
    X(tb_EVL, "C_OCHR_EVL.DB", nullptr)                          \
    X(tb_ZONA, "C_OCHR_ZONY.DB", nullptr)                        \
    X(tb_PO, "C_OCHR_PO.DB", nullptr)                            \
    X(tb_CHKO, "C_OCHR_CHKO.DB", nullptr)                        \
    X(tb_NP, "C_OCHR_NP.DB", nullptr)                            \
    X(tb_NPP, "C_OCHR_NPP.DB", nullptr)                          \
    X(tb_NPR, "C_OCHR_NPR.DB", nullptr)                          \
    X(tb_PP, "C_OCHR_PP.DB", nullptr)                            \
    X(tb_PR, "C_OCHR_PR.DB", nullptr)                            \
    X(tb_TypManag, "CISManag.DB", nullptr)                       \
    X(tb_TechTyp, "technTyp.DB", nullptr)                        \
    X(tb_LDU, "CIS_LDU.DB", nullptr)                             \
    X(tb_ORP, "ORP.DB", nullptr)                                 \
    X(tbObce6, "Obce.db", nullptr)                               \
    X(Tb9_6Win, "9_6_WIN.db", nullptr)                           \
    X(tb_KU6a, "KU6.DB", nullptr)                                \
    X(tb_KU6b, "KU.DB", nullptr)                                 \
    X(tb_Kval_P, "Kval_P.db", nullptr)                           \
    X(tb_Duv_tezb, "Duv_Tezb.db", nullptr)                       \
    X(tb_Druh_Zal, "Druh_Zal.db", nullptr)                       \
    X(tb_Dan, "Cis_Dan.db", nullptr)                             \
    X(tb_genKl, "Gen_Klas.db", nullptr)                          \
    X(tb_imise98, "Imise.db", nullptr)                           \
    X(tb_imise99, "Imise99.db", nullptr)                         \
    X(TB_Cis_Ost, "Cis_ost.db", nullptr)                         \
    X(TB_Cis_Jine, "Cis_Jine.db", nullptr)                       \
    X(TB_Cis_Bezl, "Cis_Bezl.db", nullptr)                       \
    X(tb_posk, "Cis_Posk.DB", nullptr)                           \
    X(Tb_puvod, "PUVOD_DR.DB", nullptr)                          \
    X(tb_DrevCis, "CIS_DREV.DB", nullptr)                        \
    X(TB_Zp_TEZBY, "Zp_TEZBY.db", nullptr)                       \
    X(TB_ODVOZ_TEZ, "ODV_TEZ.db", nullptr)                       \
    X(Tb_HS, nullptr, nullptr)                                   \
    X(Tb_PorKtg1, nullptr, nullptr)                              \
    X(tb_PLT_LT, nullptr, nullptr)                               \
    X(Tb_PorZvlSt, nullptr, nullptr)                             \
    X(tb_Majetky, nullptr, nullptr)                              \
    X(tb_Katastry, nullptr, nullptr)                             \
    X(tb_OLH, nullptr, nullptr)                                  \
    X(Tb_OrgUr1, nullptr, nullptr)                               \
    X(Tb_OrgUr2, nullptr, nullptr)                               \
    X(Tb_OrgUr3, nullptr, nullptr)                               \
    X(TB_Mel_Drev, nullptr, nullptr)

// The table properties by position.
enum class TabulkaCiselniku : int {
#define FP_X(name, file, fallback) name,
    FP_TABULKY_CISELNIKU(FP_X)
#undef FP_X
};
inline constexpr int PocetTabulekCiselniku = 63;

struct PopisTabulkyCiselniku {
    const char* vlastnost;       // the property's name
    const char* soubor;          // the table file in the code-list folder; nullptr: data set only
    const char* nahradniSoubor;  // used when `soubor` does not exist; nullptr: none
};
const PopisTabulkyCiselniku& PopisTabulky(TabulkaCiselniku tabulka);

// The script wrappers of the hub: wrapper property, the table property it
// wraps, the wrapper's element name, its key field and its name field.
#define FP_OBALY_CISELNIKU(Y)                                                          \
    Y(Tb_LTClass, Tb_LT, "LT", "KOD", "KOD")                                           \
    Y(Tb_SLTClass, Tb_SLT, "SLT", "KOD", "KOD")                                        \
    Y(Tb_KTGClass, Tb_Ktg, "KATEGORIE", "KOD", "KOD")                                  \
    Y(Tb_NalClass, tb_nal, "NALEHAVOST", "KOD", "KOD")                                 \
    Y(Tb_TvarClass, tb_tvar, "HOSP_TV", "KOD", "KOD")                                  \
    Y(Tb_HZClass, tb_HZ, "HOSP_ZP", "KOD", "KOD")                                      \
    Y(Tb_ZJZClass, tb_ZJZ, "ZJZ", "KOD", "KOD")                                        \
    Y(Tb_ZVL_StatClass, tb_ZVL_Stat, "ZVL_STATUT", "KOD", "KOD")                       \
    Y(Tb_ZVL_StatZkrClass, tb_ZVL_StatZkr, "ZVL_STATUT", "KOD", "KOD")                 \
    Y(Tb_Druh_vlaClass, tb_Druh_vla, "DRUH_VLAST", "KOD", "KOD")                       \
    Y(Tb_RustTabClass, Tb_RustTab, "", "", "")                                         \
    Y(Tb_PaOhClass, Tb_PaOh, "PASMA_OHR", "KOD", "KOD")                                \
    Y(Tb_LeOb98Class, tb_LeOb98, "LES_OBL", "KOD", "KOD")                              \
    Y(Tb_LeOb99Class, tb_LeOb99, "LES_OBL", "KOD", "KOD")                              \
    Y(Tb_PodobClass, tb_Podob, "LES_OBL", "KOD", "KOD")                                \
    Y(Tb_Sdr_porClass, tb_sdr_por, "Sdr_Por", "KOD", "KOD")                            \
    Y(Tb_Druh_pozClass, tb_Druh_poz, "DRUH_POZ", "KOD", "KOD")                         \
    Y(Tb_Pot_vlaClass, tb_Pot_vla, "Pot_Vla", "KOD", "KOD")                            \
    Y(Tb_TetyClass, tb_TeTy1, "TER_TYPY", "KOD", "KOD")                                \
    Y(Tb_TypManagClass, tb_TypManag, "TypManag", "KOD", "KOD")                         \
    Y(Tb_LDUClass, tb_LDU, "LES_URADY", "KOD", "KOD")                                  \
    Y(Tb_Kval_PClass, tb_Kval_P, "KVAL_P", "KOD", "KOD")                               \
    Y(Tb_Duv_tezbClass, tb_Duv_tezb, "DUV_TEZBY", "KOD", "KOD")                        \
    Y(Tb_Druh_zalClass, tb_Druh_Zal, "DRUH_ZAL", "KOD", "KOD")                         \
    Y(Tb_DanClass, tb_Dan, "Dan", "KOD", "KOD")                                        \
    Y(Tb_GenKLClass, tb_genKl, "GEN_KLAS", "KOD", "KOD")                               \
    Y(Tb_Imise98Class, tb_imise98, "IMISE", "KOD", "KOD")                              \
    Y(Tb_Imise99Class, tb_imise99, "IMISE", "KOD", "KOD")                              \
    Y(TB_Cis_OstClass, TB_Cis_Ost, "Cis_ost", "KOD", "KOD")                            \
    Y(TB_Cis_JineClass, TB_Cis_Jine, "Cis_Jine", "KOD", "KOD")                         \
    Y(TB_Cis_BezlClass, TB_Cis_Bezl, "Cis_bezl", "KOD", "KOD")                         \
    Y(Tb_PoskClass, tb_posk, "SKODY", "KOD", "KOD")                                    \
    Y(Tb_PuvodClass, Tb_puvod, "PUVOD_DR", "KOD", "KOD")                               \
    Y(Tb_DrevCisClass, tb_DrevCis, "DREVINY", "", "CKOD")                              \
    Y(TB_Zp_TEZBYClass, TB_Zp_TEZBY, "Zp_TEZBY", "KOD", "KOD")                         \
    Y(TB_ODVOZ_TEZClass, TB_ODVOZ_TEZ, "ODVOZ_TEZ", "KOD", "KOD")                      \
    Y(Tb_HSClass, Tb_HS, "HS", "CISLO_HS", "CISLO_HS")                                 \
    Y(Tb_PorKtgClass, Tb_PorKtg1, "PorKtg", "ID", "ID")                                \
    Y(Tb_MAjetkyClass, tb_Majetky, "Majetky", "MAJ_KOD", "MAJ_KOD")                    \
    Y(Tb_KatastryClass, tb_Katastry, "Katastry", "KOD", "KOD")                         \
    Y(Tb_OLHClass, tb_OLH, "OLH", "KOD", "KOD")                                        \
    Y(Tb_OrgUr1Class, Tb_OrgUr1, "OrgUr1", "KOD", "KOD")                               \
    Y(Tb_OrgUr2Class, Tb_OrgUr2, "OrgUr2", "KOD", "KOD")                               \
    Y(Tb_OrgUr3Class, Tb_OrgUr3, "OrgUr3", "KOD", "KOD")                               \
    Y(Tb_Mel_DrevClass, TB_Mel_Drev, "Mel_Drev", "Cislo_HS", "Cislo_HS")

enum class ObalCiselniku : int {
#define FP_Y(wrapper, table, element, key, nameField) wrapper,
    FP_OBALY_CISELNIKU(FP_Y)
#undef FP_Y
};
inline constexpr int PocetObaluCiselniku = 45;

class tciselnik : public TOwnerEntity {
    FP_CLASS(tciselnik, TOwnerEntity)
public:
    // The hub over the folder "ciselnik" beside the running program.
    tciselnik();
    // The hub over the given code-list folder.
    explicit tciselnik(std::filesystem::path slozkaCiselniku);
    ~tciselnik() override;

    // Whether a hub sits in the member list of the entity.  The hubs alive
    // are few and each knows the lists that hold it, so a walk up the tree
    // looking for the nearest hub reads the member lists of the entities
    // that hold one only, instead of every member of every level.
    static bool DrziCiselnik(const TEntity& entity);

    const std::filesystem::path& SlozkaCiselniku() const { return slozka_; }

    // The table of the property, opening it first when it has a file of its
    // own and has not been tried; empty when it cannot be opened or only a
    // data set can fill it.
    TTabulka Tabulka(TabulkaCiselniku tabulka);
    // Stores the reference (a data set's data module); nothing is opened.
    void SetTabulka(TabulkaCiselniku tabulka, TTabulka reference);
    // The reference as it stands, without opening anything.
    const TTabulka& NastavenaTabulka(TabulkaCiselniku tabulka) const;
    // Whether opening the property's file has been attempted.
    bool OtevreniZkouseno(TabulkaCiselniku tabulka) const;

    // One read and one write accessor per table property.
#define FP_X(name, file, fallback)                                                  \
    TTabulka name() { return Tabulka(TabulkaCiselniku::name); }                     \
    void Set##name(TTabulka reference) { SetTabulka(TabulkaCiselniku::name, std::move(reference)); }
    FP_TABULKY_CISELNIKU(FP_X)
#undef FP_X

    // The script wrapper of a table: created on first request and added to the
    // hub as a member, so that scripts reach the table by its element name.
    // It takes the database and table name of the table the property holds
    // (nothing is opened for it); while the property is empty the request
    // fails with an error and leaves no wrapper behind.
    TDatabaseClass* Obal(ObalCiselniku obal);
    TDatabaseClass* ObalPodleCisla(int obal) { return Obal(static_cast<ObalCiselniku>(obal)); }
#define FP_Y(wrapper, table, element, key, nameField) \
    TDatabaseClass* wrapper() { return Obal(ObalCiselniku::wrapper); }
    FP_OBALY_CISELNIKU(FP_Y)
#undef FP_Y

private:
    TTabulka Otevri(TabulkaCiselniku tabulka);
    void OhlasChybu(const PopisTabulkyCiselniku& popis, const std::string& chyba);

    std::filesystem::path slozka_;
    std::array<TTabulka, PocetTabulekCiselniku> tabulky_;
    std::array<bool, PocetTabulekCiselniku> zkouseno_{};
    std::array<fw::Weak<TDatabaseClass>, PocetObaluCiselniku> obaly_;
    bool chybiSlozkaOhlasena_ = false;
};

// The result field of the first row whose search field equals the value, or
// a marker text (see above).  A table that is present but closed is opened;
// a failure to open it reaches the caller.  The table stays on the found row.
std::string HodnotaZCiselniku(const TTabulka& table, std::string_view searchField,
                              std::string_view value, std::string_view resultField,
                              bool caseSensitive = false);

// Whether some row's field equals the value; `resultForEmpty` for an empty
// value (nothing is opened then), false for an absent table.
bool JeHodnotaVTabulce(const TTabulka& table, std::string_view field, std::string_view value,
                       bool caseSensitive, bool resultForEmpty);

// A forest-category code as a number: "32a" gives 321, "10" gives 100.
std::int32_t KategorieNaCislo(std::string_view code);

// --- Look-ups by stand, forest type, growth table and cadastre -------------------------

// The categories of a stand in the stand-category table, joined by "/": its own
// rows, else those of its sub-compartment, its compartment or the whole unit
// (compartment "0"); "10" when the unit has none.  Empty without a table.
std::string KategoriePorostu(std::string_view odd, std::string_view dil, std::string_view por,
                             const TTabulka& table);
// Whether the compartment has rows of its own in the stand-category table;
// without them every stand of it takes the unit's rows.
bool MaOddeleniRadkyPorostu(std::string_view odd, const TTabulka& table);
// The notes of a stand, each ending with ";".
std::string PoznamkaPorostu(std::string_view odd, std::string_view dil, std::string_view por,
                            const TTabulka& table);
// The organisation levels of a stand, joined by "/".
std::string OrgUrovenPorostu(std::string_view odd, std::string_view dil, std::string_view por,
                             const TTabulka& table);

// The stand type (PLT) a forest type implies: the row listing the whole code,
// else the row listing its first two characters; "***" when none does or the
// code is too short; empty when the table cannot be opened or is empty.
std::string PLTPodleLesnihoTypu(std::string_view code, const TTabulka& table);

// What the growth-table look-up needs to know of a species; the plan-tree
// library supplies it (growth class 0 to 4, the volume without bark).
struct DrevinyRustoveTabulky {
    int (*RustovaTrida)(std::string_view zkratka) = nullptr;
    int (*ObjemBezKury)(double objem, std::string_view zkratka) = nullptr;
};
void NastavDrevinyRustoveTabulky(const DrevinyRustoveTabulky& dreviny);

struct PrirustkyRustoveTabulky {
    int beznyPrirust = 0;              // current annual increment
    int prumernyPrirustVysky = 0;      // mean increment of the total height production
    int prumernaCelkovaProdukce = 0;   // mean total production
};
// The increments of the growth table for a species at an age, absolute site
// index and rotation.  A species group the table has no rows for gives zeros.
PrirustkyRustoveTabulky PrirustkyZRustoveTabulky(const TTabulka& table, std::string_view species,
                                                 int age, int siteIndex, int rotation,
                                                 bool withoutBark);

struct NalezenyKatastr {
    bool presne = false;       // the nearest row holds the number
    std::int32_t orp = 0;      // the municipality's district + 200000, 0 without a municipality table
    std::int32_t identifikace = 0;
};
// The cadastral table positioned on the nearest "KATUZ"; the municipality
// table is read at its current row.
NalezenyKatastr NajdiKatastr(std::int32_t number, platform::db::Table& cadastre,
                             platform::db::Table* municipalities);
// "KATUZ" of the row whose "N_KATUZ" is the number, -1 when none.
std::int32_t KatastrPodleCisla(std::int32_t number, platform::db::Table& cadastre);
// The administrative district (+ 200000) of a six-digit cadastral code through
// its municipality; 0 when the municipality is missing.
std::int32_t ORPKatastru(std::int32_t code, platform::db::Table& cadastre,
                         platform::db::Table& municipalities);

}  // namespace forest
