#pragma once
// The loaded forest management unit: the one object of a program that knows
// where the plan data come from, what kind of source that is, and how to
// deliver the unit's compartments one at a time into the plan tree.
//
// A consumer creates it, lets it choose and classify the source
// (OtevriZdroj), prepares it (Priprav: the compartment list and the first
// compartment), works on the current compartment of LHC and, while JeKonec
// is false, reads the next one (NactiDalsiOddeleni).  The plan tree holds one
// compartment at a time.
//
// The reading of each source kind is a NacitacZdroje that the library which
// reads that kind registers here (RegistrujNacitac); the unit dispatches to
// it.  Kinds without a registered reader read nothing and are at their end at
// once, as are kinds 6 and 7.  Kinds 5 and 9 identify their unit first and
// read their first compartment only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/base/ERozhodnuti.h"
#include "forest/base/LesniSeznamy.h"
#include "forest/unit/SeznamyCelku.h"

namespace forest {

class TCiselVamir;
class TFOraKPV;
class TFU_DTB_LES;
class TLHC;
class TOvr;
class TOvr98;
class TOddeleni;
class TTransforDleMajiteleMN;
class TextovePole;
class tciselnik;

// The source kinds.
inline constexpr std::uint8_t ZdrojLHP160 = 0;      // old 160-character plan records
inline constexpr std::uint8_t ZdrojKev97 = 1;       // data set of generation 97
inline constexpr std::uint8_t ZdrojKev98 = 2;       // data set of generation 98
inline constexpr std::uint8_t ZdrojIS97 = 3;        // standard files IS 97
inline constexpr std::uint8_t ZdrojIS98 = 4;        // standard files IS 98
inline constexpr std::uint8_t ZdrojVIZ = 5;         // the institute's plan database
inline constexpr std::uint8_t ZdrojExport2000 = 6;  // set before the standard-2000 export
inline constexpr std::uint8_t ZdrojZadny = 7;       // none
inline constexpr std::uint8_t ZdrojIS2000 = 8;      // standard files of the 2000 standard
inline constexpr std::uint8_t ZdrojKPV = 9;         // the customer enterprise's schema

class TLesniCelek;

// The reader of one source kind.
class NacitacZdroje {
public:
    virtual ~NacitacZdroje();
    // Kinds 5 and 9: finds which unit to read (sets LHC_KOD and LHC_KOD_ID of
    // the root); false when none was chosen, and nothing is read then.
    virtual bool IdentifikujCelek(TLesniCelek&) { return true; }
    // The compartment numbers of the source; kinds whose first-compartment
    // step fills the list (PridejDoSeznamuOddeleni) give none here.
    virtual std::vector<std::int32_t> CislaOddeleni(TLesniCelek&) { return {}; }
    // The first compartment, read afresh from the start of the source; null
    // when there is none.  The unit adds it to the plan tree.
    virtual TOddeleni* NactiPrvni(TLesniCelek& celek) = 0;
    // The next compartment; null when there is none.
    virtual TOddeleni* NactiDalsi(TLesniCelek& celek, bool ukazatPrubeh) = 0;
    // No further compartment can be read.
    virtual bool JeKonec(TLesniCelek& celek) = 0;
};
using TovarnaNacitace = std::function<std::unique_ptr<NacitacZdroje>()>;
// Registers the reader of a kind for every unit created afterwards; null
// removes it.
void RegistrujNacitac(std::uint8_t druh, TovarnaNacitace tovarna);

// The kind of the standard files in a folder that holds PP.FST (3, 4 or 8),
// registered by the library that reads them; errors reading the files raise.
using RozpoznaniStandardu = std::function<std::uint8_t(const std::filesystem::path& adresar)>;
void NastavRozpoznaniStandardu(RozpoznaniStandardu rozpoznani);

class TLesniCelek : public TObecnyLesniPrvek {
    FP_CLASS(TLesniCelek, TObecnyLesniPrvek)
public:
    TLesniCelek();
    ~TLesniCelek() override;

    // --- published
    // The root of the plan tree, made on first read and added as a member;
    // the write replaces the reference only.
    TLHC* GetLHC();
    void SetLHC(TLHC* lhc);
    // "Kev97-Paradox", "Kev98-Paradox", "LHP160" or empty.
    std::string JakBylNacten;
    std::string adresarObecnychDatLHP;
    std::string AdresarStandardu;
    std::string AdrStandardIniFile;
    // AdresarStandardu + "\ISHULKPV" when AdrStandardIniFile contains
    // "\KPV.INI" (exactly so), else + "\ISHUL".
    std::string AdresarIshulu() const;
    // The bound list entry's map folder when one is bound, else the unit's.
    std::string GetAdresarMapy() const;
    void SetAdresarMapy(const std::string& adresar);
    // The previously current compartment's number; -1 without one.
    std::int32_t stareOddeleni();

    // The column choices of the standard files PP, BZL, CPP, CPB, CPJ, JP,
    // OST and LHC: section "PolozkyStandardu<X>_FST" of AdrStandardIniFile,
    // made once as the member "SeznamStandard<X>_FST".  Only for a data set
    // of either generation; otherwise none, and the lists of PP, JP, OST and
    // LHC say "Nevím jak byl načten lesní celek.".
    TLesniStringListElement* SeznamStandardPP_FST() { return SeznamStandardu("PP", true); }
    TLesniStringListElement* SeznamStandardBZL_FST() { return SeznamStandardu("BZL", false); }
    TLesniStringListElement* SeznamStandardCPP_FST() { return SeznamStandardu("CPP", false); }
    TLesniStringListElement* SeznamStandardCPB_FST() { return SeznamStandardu("CPB", false); }
    TLesniStringListElement* SeznamStandardCPJ_FST() { return SeznamStandardu("CPJ", false); }
    TLesniStringListElement* SeznamStandardJP_FST() { return SeznamStandardu("JP", true); }
    TLesniStringListElement* SeznamStandardOST_FST() { return SeznamStandardu("OST", true); }
    TLesniStringListElement* SeznamStandardLHC_FST() { return SeznamStandardu("LHC", true); }

    // The code-list hub over "ciselnik" beside the programs, made on first
    // use and added as a member.
    tciselnik* Ciselnik() override;
    // The unit's own code-list container "CiselVamir", made on first use
    // with the document types of "ciselnik\CisDokum.DB" read into it.
    TCiselVamir* CiselVamir();
    TOwnerEntity* ciselVamirOwnEnt() override;

    // --- the forms of the sources, made on first use and kept while the unit
    // lives
    // The generation-97 data module over the data set qdn.ini names; making
    // it sets JakBylNacten to "Kev97-Paradox", whatever the kind.
    TOvr& Ovr();
    bool MaOvr() const { return ovr_ != nullptr; }
    // The generation-98 data module over the data set qdn.ini names; making
    // it sets JakBylNacten to "Kev98-Paradox", whatever the kind.
    TOvr98& Ovr98();
    bool MaOvr98() const { return ovr98_ != nullptr; }
    // A module made by the caller becomes the unit's (the previous one is
    // freed); JakBylNacten becomes "Kev98-Paradox".
    void NastavOvr98(std::unique_ptr<TOvr98> modul);
    // The plan database form; its progress texts go to the progress control.
    TFU_DTB_LES& DtbLes();
    // The customer-schema form (disconnected before it is freed).
    TFOraKPV& OraKPV();

    // The data set's folder (the module's data database) for a data set of
    // either generation, else "Pěkná blbost".
    std::string ZdrojNazev();
    // The management-set folder of a data set (the module's management-set
    // database; the bound entry's auxiliary-data folder when that is
    // empty), else empty.
    std::string MRVNazev();
    // For kinds 1, 2 and 6: ZdrojNazev + "/TBSepMaj.DB"; else empty.
    std::string AdresarTabulky_TBSepMaj();
    // The column choice of the export to the standard, made once as the
    // member "SeznamExportStandard": section
    // "PolozkyStandardu_ExportDoStandardu" of UnivExp.ini beside the programs,
    // else of AdrStandardIniFile (upper-cased) when it is a "\KPV.INI", else
    // of MRV.INI in the management-set folder.  Only for a data set of either
    // generation; otherwise "Nevím jak byl načten lesní celek." and none.
    TLesniStringListElement* SeznamExportStandard();

    // The open steps of a data set: JakBylNacten, the unit header, the
    // code-list hub over the module's tables, the edition switches (copied
    // from the generation-98 module; off for generation 97),
    // AdresarStandardu.
    void OtevriKev97();
    void OtevriKev98();
    // The open step of old record files: JakBylNacten "LHP160", the edition
    // switches off.
    void OtevriLHP160();

    // --- not published
    // The readers of the generation-98 tables skip the colour columns.
    bool PreskocitBarvy = true;
    // The control the loaders show their progress in (none by default).
    TextovePole* PolePrubehu = nullptr;
    // The unit number of the old record files OtevriZdroj found ("<unit>.
    // <version>V"); -1 when it found none.  The records' own header may give
    // the unit another code, so the files are not found through LHC_KOD.
    std::int32_t LhcStarychZaznamu = -1;
    // The bound entry of the list of units (none unless a program binds one).
    TpolozkaSeznamuCelku* VazanaPolozka() const { return polozka_.get(); }
    void NavazPolozku(TpolozkaSeznamuCelku* polozka) { polozka_ = polozka; }
    // The bound entry's auxiliary-data folder and shared auxiliary-data
    // folder; empty without an entry.
    std::string AdresarPomDat() const;
    std::string AdresarSpolecnychPomDat() const;

    // --- derived lists kept in model files of the bound entry's folders
    // (without an entry nothing is read or written and they are empty)
    // The owner-transformation rows of "TransMaj.VMR" in the shared folder,
    // sorted and without contradicting pairs; an empty set without the file.
    TTransforDleMajiteleMN* TransforDleMajiteleMN();
    // Lines "<compartment padded to 3>=<map block folder>" ("OddBlMap.VMR",
    // else built from the P0110.DBF files under the map folder); held as the
    // member "OddeleniABlokMapy_elem".
    TStringListElement* OddeleniABlokMapy();
    // The block folder of the compartment (looked up unpadded, then padded);
    // empty when it is not listed.
    std::string BlokMapyOddeleni(std::int32_t odd);
    // The stands' map blocks ("OddSkBlMap.VMR" for maps of type VAMIR,
    // "OddSkBlMapTP.VMR" for FERUM, else built from the P0110.DBF files).
    TOddDilPorSkABlokMapyMN* OddDilPorSkABlokMapy();
    // The standard files' compartment list and row offsets of PP, BZL and JP
    // ("OddSezn.VMR", "PPFST.VMR", "BZLFST.VMR", "JPFST.VMR"); false unless
    // all four were read.
    bool NactiSeznamyStandardu(std::vector<std::string>& oddeleni, std::vector<std::string>& pp,
                               std::vector<std::string>& bzl, std::vector<std::string>& jp);
    void UlozSeznamyStandardu(const std::vector<std::string>& oddeleni, const std::vector<std::string>& pp,
                              const std::vector<std::string>& bzl, const std::vector<std::string>& jp);

    // --- choosing and classifying the source
    // Lets the user choose a folder when `cesta` is empty, classifies it and
    // records it in qdn.ini beside the programs.  Database errors reading
    // the folder's LHC table end the step; the kind keeps the value reached.
    void OtevriZdroj(bool novyAdresar, std::string cesta, bool zapsatManager);

    // --- the compartment protocol
    void Priprav();
    // The padded compartment numbers in numeric order (built on first use).
    const std::vector<std::string>& SeznamOddeleni();
    void ObnovSeznamOddeleni();
    // Adds a number (padded to 3) unless listed, keeping the order.
    void PridejDoSeznamuOddeleni(std::int32_t cislo);
    void NactiPrvniOddeleni();
    void NactiDalsiOddeleni(bool ukazatPrubeh);
    bool JeKonec();

    // Applies the owner transformations of the compartment's stands and
    // stores each stand's forest manager.
    void ZmenMajiteleDleTransformace(TOddeleni* oddeleni);

private:
    NacitacZdroje* Nacitac();
    TLesniStringListElement* SeznamStandardu(std::string_view x, bool hlasit);
    void PridejOddeleni(TOddeleni* oddeleni);
    std::string SouborPomDat(std::string_view jmeno) const;
    void VytvorOddeleniABlokMapy();
    void VytvorOddDilPorSkABlokMapy();
    void UpravTransforDleMajitele(TTransforDleMajiteleMN* radky);

    fw::Weak<TLHC> lhc_;
    fw::Weak<tciselnik> ciselnik_;
    fw::Weak<TCiselVamir> ciselVamir_;
    fw::Weak<TpolozkaSeznamuCelku> polozka_;
    std::unique_ptr<TTransforDleMajiteleMN> bezTransformaci_;
    fw::Weak<TTransforDleMajiteleMN> transformace_;
    bool transformaceNacteny_ = false;
    fw::Weak<TStringListElement> oddBlMapy_;
    std::unique_ptr<TStringListElement> bezBlokuMapy_;
    fw::Weak<TOddDilPorSkABlokMapyMN> oddSkBlMapy_;
    std::unique_ptr<TOddDilPorSkABlokMapyMN> bezBlokuPorostu_;
    std::string adresarMapy_;
    std::optional<std::vector<std::string>> seznam_;
    std::unique_ptr<NacitacZdroje> nacitac_;
    std::unique_ptr<TOvr> ovr_;
    std::unique_ptr<TOvr98> ovr98_;
    std::unique_ptr<TFU_DTB_LES> dtbLes_;
    std::unique_ptr<TFOraKPV> oraKPV_;
    std::uint8_t druhNacitace_ = ZdrojZadny;
    // Kinds 5 and 9: the first compartment was read, or no unit was chosen.
    bool jedinyPrecten_ = false;
};

void registerLesniCelek();

}  // namespace forest
