/*
 * Turns a path or a named source into a filled forest unit. OtevriZdroj finds the kind of source;
 * Priprav then takes the reader registered for it, lets a single-compartment source name its unit,
 * fills the list of numbers and loads the first compartment, after which NactiDalsiOddeleni can be
 * called until JeKonec. Both loading methods hand the result to PridejOddeleni, which applies the
 * owner rows. Forms and registers are made on first request. JakBylNacten is kept apart from the
 * kind and steers the path and list getters, so it must be set before ZdrojNazev is used.
 */
#include "forest/unit/E_lesCel.h"

#include <algorithm>
#include <map>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/base/Lescisel.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/SpOraKPV.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/RutinyNacitani.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/SeznamyVmr.h"
#include "framework/E_Class.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

// A function-local static exists from its first use, so registering works even from static
// initialisers of other files.
std::map<std::uint8_t, TovarnaNacitace>& nacitace() {
    static std::map<std::uint8_t, TovarnaNacitace> tovarny;
    return tovarny;
}

RozpoznaniStandardu& rozpoznaniStandardu() {
    static RozpoznaniStandardu rozpoznani;
    return rozpoznani;
}

std::string qdnIni() { return (AdresarProgramu() / "qdn.ini").string(); }

bool jeParadox(const std::string& jak) { return jak == "Kev97-Paradox" || jak == "Kev98-Paradox"; }

// The kinds treated as yielding a single compartment; for them the unit keeps its own end flag,
// jedinyPrecten_, instead of asking the reader.
bool jedinyOddil(std::uint8_t druh) { return druh == ZdrojVIZ || druh == ZdrojKPV; }

std::int32_t cisloOddeleni(const std::string& klic) {
    const std::string cislice = JenCislice(klic);
    // Nine digits at most: 999999999 fits the integer, while ten digits might not and std::stoi
    // would throw. -1 marks a key without a usable number.
    return cislice.empty() || cislice.size() > 9 ? -1 : std::stoi(cislice);
}

// "<digits>.<digits><one character>".
bool jenCislice(std::string_view jmeno) {
    const auto cislice = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t tecka = jmeno.find('.');
    // Asks for at least one character after the dot. This also keeps the unsigned size - tecka - 2
    // below from wrapping, as it would for "12.".
    if (tecka == std::string_view::npos || jmeno.size() < tecka + 2) return false;
    // For "12.345V" the dot is at 2 and the parts tested are "12" and "345". The last character is
    // not looked at, and "12.V" fails because its middle part is empty.
    return cislice(jmeno.substr(0, tecka)) && cislice(jmeno.substr(tecka + 1, jmeno.size() - tecka - 2));
}

}  // namespace

NacitacZdroje::~NacitacZdroje() = default;

void RegistrujNacitac(std::uint8_t druh, TovarnaNacitace tovarna) {
    // An empty factory withdraws the kind, and a second registration replaces the first. A reader
    // a TLesniCelek has already made stays in use until its kind changes.
    if (tovarna)
        nacitace()[druh] = std::move(tovarna);
    else
        nacitace().erase(druh);
}

// An empty function switches off step 5 of OtevriZdroj.
void NastavRozpoznaniStandardu(RozpoznaniStandardu rozpoznani) { rozpoznaniStandardu() = std::move(rozpoznani); }

// --- The unit -------------------------------------------------------------------------------

TLesniCelek::TLesniCelek() = default;

TLesniCelek::~TLesniCelek() {
    nacitac_.reset();  // a reader may still refer to the plan tree and the forms
    ovr_.reset();
    ovr98_.reset();
    dtbLes_.reset();
    if (oraKPV_) {
        // An exception leaving a destructor ends the program, so a failed disconnect is swallowed
        // and the form is freed regardless.
        try {
            oraKPV_->KPV_Database().Odpoj();
        } catch (...) {
        }
        oraKPV_.reset();
    }
}

TLHC* TLesniCelek::GetLHC() {
    if (TLHC* lhc = lhc_.get()) return lhc;
    // AddElement puts the new header into this element's tree; lhc_ remembers it so that later
    // calls return the same object.
    auto* lhc = new TLHCMoje();
    AddElement(lhc);
    lhc_ = lhc;
    return lhc;
}

// Changes the remembered pointer without calling AddElement, so putting the given TLHC into the
// tree is up to the caller.
void TLesniCelek::SetLHC(TLHC* lhc) { lhc_ = lhc; }

std::string TLesniCelek::AdresarIshulu() const {
    // The search is case-sensitive: an upper-case \KPV.INI in the path selects ISHULKPV, anything
    // else ISHUL.
    const bool kpv = AdrStandardIniFile.find("\\KPV.INI") != std::string::npos;
    return AdresarStandardu + (kpv ? "\\ISHULKPV" : "\\ISHUL");
}

std::string TLesniCelek::GetAdresarMapy() const {
    // The list entry, when there is one, takes precedence over the unit's own copy.
    if (TpolozkaSeznamuCelku* p = polozka_.get()) return p->AdresarMapy_SC;
    return adresarMapy_;
}

void TLesniCelek::SetAdresarMapy(const std::string& adresar) {
    // Written to both places, so the getter still has the value when there is no list entry.
    adresarMapy_ = adresar;
    if (TpolozkaSeznamuCelku* p = polozka_.get()) p->AdresarMapy_SC = adresar;
}

std::int32_t TLesniCelek::stareOddeleni() {
    // Reads lhc_ directly, since GetLHC would create a header just to answer this getter.
    TLHC* lhc = lhc_.get();
    if (!lhc) return -1;
    const std::string jmeno = platform::text::trim(lhc->OddeleniMN()->JmenoStarehoPrvku);
    // "12" passes; an empty name, one with other characters or one of ten digits gives -1. The
    // length limit keeps std::stoi in range.
    if (jmeno.empty() || jmeno.size() > 9 || JenCislice(jmeno) != jmeno) return -1;
    return std::stoi(jmeno);
}

TLesniStringListElement* TLesniCelek::SeznamStandardu(std::string_view x, bool hlasit) {
    // hlasit decides about the message alone; the result is null either way.
    if (!jeParadox(JakBylNacten)) {
        if (hlasit) platform::ui::message("Nevím jak byl načten lesní celek.");
        return nullptr;
    }
    // Later calls find the list by this name, so it is built from the ini once. "PP" gives the
    // name SeznamStandardPP_FST and asks the ini for PolozkyStandarduPP_FST.
    const std::string jmeno = "SeznamStandard" + std::string(x) + "_FST";
    if (auto* seznam = dynamic_cast<TLesniStringListElement*>(FindByName(jmeno))) return seznam;
    TLesniStringListElement* seznam = VytvorSeznamZIni(AdrStandardIniFile, "PolozkyStandardu" + std::string(x) + "_FST");
    seznam->SetName(jmeno);
    AddElement(seznam);
    return seznam;
}

tciselnik* TLesniCelek::Ciselnik() {
    if (tciselnik* c = ciselnik_.get()) return c;
    auto* c = new tciselnik(AdresarProgramu() / "ciselnik");
    AddElement(c);
    ciselnik_ = c;
    return c;
}

TCiselVamir* TLesniCelek::CiselVamir() {
    if (TCiselVamir* c = ciselVamir_.get()) return c;
    auto* c = new TCiselVamir();
    c->SetName("CiselVamir");
    AddElement(c);
    // Remembered before the types are read, so if reading throws, the next call returns this
    // register and does not add a second one.
    ciselVamir_ = c;
    NactiTypyRozhodnuti(c, (AdresarProgramu() / "ciselnik" / "CisDokum.DB").string());
    return c;
}

TOwnerEntity* TLesniCelek::ciselVamirOwnEnt() { return CiselVamir(); }

// --- The forms --------------------------------------------------------------------------------

TOvr& TLesniCelek::Ovr() {
    // JakBylNacten changes here only when the module is made. A caller that needs the mark while
    // the module already exists must set it, as OtevriKev97 does.
    if (!ovr_) {
        ovr_ = std::make_unique<TOvr>();
        JakBylNacten = "Kev97-Paradox";
    }
    return *ovr_;
}

TOvr98& TLesniCelek::Ovr98() {
    if (!ovr98_) {
        ovr98_ = std::make_unique<TOvr98>();
        JakBylNacten = "Kev98-Paradox";
    }
    return *ovr98_;
}

void TLesniCelek::NastavOvr98(std::unique_ptr<TOvr98> modul) {
    // Frees the module held before, so references taken from Ovr98 earlier are no longer valid.
    ovr98_ = std::move(modul);
    JakBylNacten = "Kev98-Paradox";
}

TFU_DTB_LES& TLesniCelek::DtbLes() {
    if (!dtbLes_) {
        dtbLes_ = std::make_unique<TFU_DTB_LES>();
        // PolePrubehu is read at each call, so it may be set or cleared after the form is made.
        // The lambda holds this, so the form must not outlive the unit.
        dtbLes_->EditPrubehu = [this](std::string_view text) {
            if (PolePrubehu) PolePrubehu->zobrazText(text);
        };
    }
    return *dtbLes_;
}

TFOraKPV& TLesniCelek::OraKPV() {
    if (!oraKPV_) oraKPV_ = std::make_unique<TFOraKPV>();
    return *oraKPV_;
}

std::string TLesniCelek::ZdrojNazev() {
    // Ovr and Ovr98 make their module when it is missing, so this getter can have that side
    // effect. Any other mark gives the fixed text below, which is no directory.
    if (JakBylNacten == "Kev97-Paradox") return Ovr().AdresarDat();
    if (JakBylNacten == "Kev98-Paradox") return Ovr98().AdresarDat();
    return "Pěkná blbost";
}

std::string TLesniCelek::MRVNazev() {
    if (!jeParadox(JakBylNacten)) return {};
    std::string mrv = JakBylNacten == "Kev98-Paradox" ? Ovr98().AdresarMRV() : Ovr().AdresarMRV();
    // A module without an MRV directory falls back to AdresarPomDat.
    if (mrv.empty()) mrv = AdresarPomDat();
    return mrv;
}

std::string TLesniCelek::AdresarTabulky_TBSepMaj() {
    const std::uint8_t druh = DruhZdroje();
    if (druh != ZdrojKev97 && druh != ZdrojKev98 && druh != ZdrojExport2000) return {};
    return ZdrojNazev() + "/TBSepMaj.DB";
}

TLesniStringListElement* TLesniCelek::SeznamExportStandard() {
    if (!jeParadox(JakBylNacten)) {
        platform::ui::message("Nevím jak byl načten lesní celek.");
        return nullptr;
    }
    // Once built, the list is kept under its name, and a later change of the ini path does not
    // alter it.
    if (auto* seznam = dynamic_cast<TLesniStringListElement*>(FindByName("SeznamExportStandard"))) return seznam;
    std::string ini;
    // Order of preference: UnivExp.ini in the program directory, then AdrStandardIniFile if it is
    // a KPV.INI, then MRV.INI under MRVNazev.
    if (const auto univ = platform::fs::findNoCase(AdresarProgramu(), "UnivExp.ini"); !univ.empty()) {
        ini = univ.string();
    } else {
        // The member itself is upper-cased, not a copy. That makes the search below independent of
        // case and also affects what AdresarIshulu finds afterwards.
        AdrStandardIniFile = platform::text::upper(AdrStandardIniFile);
        if (AdrStandardIniFile.find("\\KPV.INI") != std::string::npos)
            ini = AdrStandardIniFile;
        else
            ini = MRVNazev() + "\\MRV.INI";
    }
    TLesniStringListElement* seznam = VytvorSeznamZIni(ini, "PolozkyStandardu_ExportDoStandardu");
    seznam->SetName("SeznamExportStandard");
    AddElement(seznam);
    return seznam;
}

void TLesniCelek::OtevriKev97() {
    TOvr& modul = Ovr();
    // Ovr sets the mark only when it makes the module; without this line ZdrojNazev below could
    // follow the mark of an earlier opening.
    JakBylNacten = "Kev97-Paradox";
    TLHC* lhc = GetLHC();
    if (!modul.Tb_LHC.active()) modul.Tb_LHC.open();
    modul.Tb_LHC.first();
    NactiLHC_db(*lhc, modul);
    PripojCiselnik97(*Ciselnik(), modul);
    AdresarStandardu = ZdrojNazev();
    // Clears flags that an earlier OtevriKev98 may have taken from its module.
    lhc->VerzeProPark1 = lhc->VerzeProLomnava = lhc->VerzeProKarben = lhc->VerzeProDolmsk1 = false;
}

void TLesniCelek::OtevriLHP160() {
    // No table module goes with this mark, so MRVNazev is empty and the standard lists are
    // refused.
    JakBylNacten = "LHP160";
    TLHC* lhc = GetLHC();
    lhc->VerzeProPark1 = lhc->VerzeProLomnava = lhc->VerzeProKarben = lhc->VerzeProDolmsk1 = false;
}

void TLesniCelek::OtevriKev98() {
    TOvr98& modul = Ovr98();
    JakBylNacten = "Kev98-Paradox";
    TLHC* lhc = GetLHC();
    modul.TB_LHC.first();
    NactiLHC_DB98(*lhc, modul);
    PripojCiselnik98(*Ciselnik(), modul);
    // Two flags change their name on the way: VerzeProPark1 takes VerzeProTremaly and
    // VerzeProDolmsk1 takes VerzeProDolmansko.
    lhc->VerzeProPark1 = modul.VerzeProTremaly;
    lhc->VerzeProLomnava = modul.VerzeProLomnava;
    lhc->VerzeProKarben = modul.VerzeProKarben;
    lhc->VerzeProDolmsk1 = modul.VerzeProDolmansko;
    AdresarStandardu = ZdrojNazev();
}

// --- Choosing and classifying -----------------------------------------------------------------

void TLesniCelek::OtevriZdroj(bool novyAdresar, std::string cesta, bool zapsatManager) {
    const std::string ini = qdnIni();
    // 1. The chooser.
    if (cesta.empty()) {
        // The chooser starts in the folder remembered from an earlier recognised source, with C:
        // as the default.
        const std::string start = CtiZIni(ini, "DATABASE", "DATA_OBECNE", "C:");
        cesta = VyberAdresar(novyAdresar, start, "Obecné hledání", "*.*", true, false);
    }
    // 2. One trailing separator off.
    cesta = platform::text::trim(cesta);
    // "D:/DATA/" becomes "D:/DATA", the form written to qdn.ini below.
    if (!cesta.empty() && (cesta.back() == '\\' || cesta.back() == '/')) cesta.pop_back();

    // 3. The kinds named by the answer.
    std::uint8_t druh = ZdrojZadny;
    // Cleared before the cancel test, so a cancelled choice leaves neither a kind nor an
    // LhcStarychZaznamu from an earlier source.
    NastavDruhZdroje(druh);
    LhcStarychZaznamu = -1;
    if (cesta == NicSeNevybralo) return;
    if (cesta == VybranAlias) druh = ZdrojVIZ;
    if (cesta.find("KPV-Oracle") != std::string::npos) druh = ZdrojKPV;
    NastavDruhZdroje(druh);

    std::filesystem::path adresar;
    bool jeAdresar = false;
    // The answer for ZdrojVIZ is an alias, so it is not tried as a folder.
    if (druh != ZdrojVIZ) {
        try {
            adresar = platform::fs::toNative(cesta);
            // The error_code overload reports an unreachable folder as false instead of throwing;
            // a path refused by toNative ends the same way in the catch.
            std::error_code ec;
            jeAdresar = std::filesystem::is_directory(adresar, ec);
        } catch (const platform::fs::PathError&) {
            jeAdresar = false;
        }
    }

    // The folder tests run in turn and a later match overwrites the kind found before: old record
    // files beside a table OST_POZ end as a Kev kind.
    if (jeAdresar) {
        // 4. Old record files "<unit>.<version>V": the first unit is read.
        std::int32_t prvni = -1;
        for (const platform::fs::Entry& e : platform::fs::list(adresar, "*.*V")) {
            const JmenoLHP160 jmeno = RozdelJmenoLHP160(e.name);
            // The pattern also lets through other names ending in V, so both the split and the
            // digit test must accept the name.
            if (!jmeno.ok || !jenCislice(e.name)) continue;
            druh = ZdrojLHP160;
            NastavDruhZdroje(druh);
            // The first accepted file fixes the unit. Further files of that unit change nothing,
            // and one of another unit brings the message.
            if (prvni < 0) {
                prvni = jmeno.lhc;
                GetLHC()->LHC_KOD = prvni;
                LhcStarychZaznamu = prvni;
            } else if (jmeno.lhc != prvni) {
                platform::ui::message("V adresáři " + cesta + " jsou data lhc č." + std::to_string(prvni) +
                                      " i lhc č." + std::to_string(jmeno.lhc) + ". Načítám pouze lhc č." +
                                      std::to_string(prvni) + " .");
            }
        }
        // 5. Standard files, read by the library that reads them.
        if (!platform::fs::findNoCase(adresar, "PP.FST").empty() && rozpoznaniStandardu()) {
            // The answer is taken as it comes. If it is ZdrojZadny and step 6 finds nothing, the
            // folder is not remembered below.
            druh = rozpoznaniStandardu()(adresar);
            NastavDruhZdroje(druh);
            AdresarStandardu = cesta;
        }
        // 6. A data set: its table store answers, read-only.
        auto databaze = platform::db::Database::openFolder(adresar, true);
        if (databaze->exists() && databaze->tableExists("OST_POZ")) {
            const platform::db::TableDef lhcDef = databaze->tableDef("LHC");
            platform::db::Table lhc(adresar.string(), "LHC.DB");
            // Opened read-only and shared, so that others working with the data set are not locked
            // out.
            lhc.setReadOnly(true);
            lhc.setExclusive(false);
            lhc.open();
            lhc.first();
            // An empty table gives an empty text, which becomes LHC_KOD 0 below, as does a number
            // of more than nine digits.
            const std::string kod = lhc.eof() ? std::string() : JenCislice(lhc.field("LHC_KOD").asString());
            lhc.close();
            // One column tells the two formats apart: an LHC table with LHC_PN_PRO is Kev98.
            druh = lhcDef.field("LHC_PN_PRO") ? ZdrojKev98 : ZdrojKev97;
            NastavDruhZdroje(druh);
            GetLHC()->LHC_KOD = kod.empty() || kod.size() > 9 ? 0 : std::stoi(kod);
            // With zapsatManager the choice is written to the ini and so outlasts this run;
            // otherwise a flag in memory is set.
            if (zapsatManager)
                ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
            else
                Ovr98Nastaveni().AdresarZadan = true;
            ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + cesta);
            ZapisDoIni(ini, "DATABASE", "DATA_OBECNE", cesta);
        }
    }

    // 7. Every recognised folder is remembered; "ALIAS" is no folder.
    if (druh != ZdrojZadny && druh != ZdrojVIZ) {
        ZapisDoIni(ini, "DATABASE", "DATA_OBECNE", cesta);
        adresarObecnychDatLHP = cesta;
    }
    // 8. The data sets.
    if (druh == ZdrojKev97 || druh == ZdrojKev98 || druh == ZdrojExport2000)
        ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + cesta);
}

// --- The compartment protocol -------------------------------------------------------------------

NacitacZdroje* TLesniCelek::Nacitac() {
    const std::uint8_t druh = DruhZdroje();
    // The reader is kept while the kind stays the same. After a change the old one is dropped
    // before the new one is made. A kind without a factory leaves null, and the lookup is repeated
    // at the next call.
    if (!nacitac_ || druhNacitace_ != druh) {
        nacitac_.reset();
        druhNacitace_ = druh;
        const auto tovarna = nacitace().find(druh);
        if (tovarna != nacitace().end() && druh != ZdrojExport2000 && druh != ZdrojZadny)
            nacitac_ = tovarna->second();
    }
    return nacitac_.get();
}

void TLesniCelek::Priprav() {
    jedinyPrecten_ = false;
    NacitacZdroje* nacitac = Nacitac();
    // Identification comes first, because the KPV reader looks up the list and the first
    // compartment by the number it stores in the TLHC.
    if (nacitac && jedinyOddil(DruhZdroje()) && !nacitac->IdentifikujCelek(*this)) {
        jedinyPrecten_ = true;  // no unit chosen: nothing to read
        // An empty list, not an unset one: SeznamOddeleni then returns it without trying the cache
        // file or the reader.
        seznam_.emplace();
        return;
    }
    ObnovSeznamOddeleni();
    NactiPrvniOddeleni();
}

const std::vector<std::string>& TLesniCelek::SeznamOddeleni() {
    if (seznam_) return *seznam_;
    // Set before anything is read, so a failed read leaves an empty list that is not retried until
    // ObnovSeznamOddeleni.
    seznam_.emplace();
    const std::string cache = SouborPomDat("OddSezn.VMR");
    if (!cache.empty()) {
        // A readable cache file takes the place of the reader. Its lines go through
        // PridejDoSeznamuOddeleni, so they end up sorted and unique, and lines without a number
        // are dropped.
        if (auto radky = NactiSeznamZeSouboru(cache)) {
            for (const std::string& radek : *radky)
                if (const std::int32_t cislo = cisloOddeleni(radek); cislo >= 0) PridejDoSeznamuOddeleni(cislo);
            return *seznam_;
        }
    }
    NacitacZdroje* nacitac = Nacitac();
    if (!nacitac) {
        platform::ui::message("Neumím načíst seznam oddělení.");
        return *seznam_;
    }
    for (std::int32_t cislo : nacitac->CislaOddeleni(*this)) PridejDoSeznamuOddeleni(cislo);
    // An empty list is not saved, so a later attempt asks the reader again instead of finding an
    // empty cache.
    if (!cache.empty() && !seznam_->empty()) UlozSeznamDoSouboru(*seznam_, cache);
    return *seznam_;
}

void TLesniCelek::ObnovSeznamOddeleni() {
    // Drops the list in memory, not the cache file: if OddSezn.VMR can be read, the new list comes
    // from it again.
    seznam_.reset();
    SeznamOddeleni();
}

void TLesniCelek::PridejDoSeznamuOddeleni(std::int32_t cislo) {
    if (!seznam_) seznam_.emplace();
    const std::string klic = Doplnene3(std::to_string(cislo));
    // Numeric order: as text "1000" would come before "123".
    const auto misto = std::lower_bound(seznam_->begin(), seznam_->end(), klic, [](const std::string& a, const std::string& b) {
        return cisloOddeleni(a) < cisloOddeleni(b);
    });
    // lower_bound stops at the first entry that is not smaller, so a duplicate would stand exactly
    // here.
    if (misto != seznam_->end() && *misto == klic) return;
    seznam_->insert(misto, klic);
}

void TLesniCelek::PridejOddeleni(TOddeleni* oddeleni) {
    // Both loading methods come through here, so no compartment enters the tree without the owner
    // rows being applied.
    GetLHC()->OddeleniMN()->AddElement(oddeleni);
    ZmenMajiteleDleTransformace(oddeleni);
}

void TLesniCelek::NactiPrvniOddeleni() {
    jedinyPrecten_ = false;
    NacitacZdroje* nacitac = Nacitac();
    if (!nacitac) return;
    if (TOddeleni* oddeleni = nacitac->NactiPrvni(*this)) PridejOddeleni(oddeleni);
    // Set even when the reader returned null, so JeKonec also ends the loop for a source with
    // nothing in it.
    if (jedinyOddil(DruhZdroje())) jedinyPrecten_ = true;
}

void TLesniCelek::NactiDalsiOddeleni(bool ukazatPrubeh) {
    NacitacZdroje* nacitac = Nacitac();
    // Single-compartment kinds stop here without asking the reader, since NactiPrvniOddeleni has
    // already read all there is.
    if (!nacitac || jedinyOddil(DruhZdroje()) || nacitac->JeKonec(*this)) return;
    if (TOddeleni* oddeleni = nacitac->NactiDalsi(*this, ukazatPrubeh)) {
        PridejOddeleni(oddeleni);
        PrvniClenyAktualni(oddeleni);
    }
}

bool TLesniCelek::JeKonec() {
    NacitacZdroje* nacitac = Nacitac();
    // No reader counts as the end; otherwise a loop around NactiDalsiOddeleni, which does nothing
    // without one, would not stop.
    if (!nacitac) return true;
    if (jedinyOddil(DruhZdroje())) return jedinyPrecten_;
    return nacitac->JeKonec(*this);
}

// --- Owner transformations ------------------------------------------------------------------------

namespace {

TPorost* porostJmenem(TDilec* dilec, const std::string& por) {
    TPorostMN* porosty = dilec->PorostMN();
    if (!porosty) return nullptr;
    // Members are matched by their whole name, prefix, space and designation, so "1" does not
    // match "10".
    const std::string jmeno = porosty->PredponaName + " " + por;
    for (TElement* clen : porosty->Members())
        if (clen->GetName() == jmeno) return dynamic_cast<TPorost*>(clen);
    return nullptr;
}

}  // namespace

void TLesniCelek::ZmenMajiteleDleTransformace(TOddeleni* oddeleni) {
    if (!oddeleni) return;
    const std::int32_t odd = oddeleni->GetODD();
    // 1.-2. The rows of the compartment, per sub-compartment in order.
    TTransforDleMajiteleMN* radky = TransforDleMajiteleMN();
    // The range is walked as one block, so rows of one ODD must be adjacent in the set: od 4 and
    // pocet 3 give members 4, 5 and 6.
    const auto [od, pocet] = RozsahClenu(radky, "ODD", odd);
    std::vector<std::pair<TDilec*, std::vector<TTransforDleMajitele*>>> poDilcich;
    for (int i = od; i < od + pocet; ++i) {
        auto* radek = dynamic_cast<TTransforDleMajitele*>(radky->Member(static_cast<std::size_t>(i)));
        if (!radek) continue;
        TDilec* dilec = oddeleni->DilecJmenem(radek->DIL);
        if (!dilec) {
            platform::ui::message("V oddělení " + std::to_string(odd) + " neexistuje dílec \"" + radek->DIL + "\"");
            // Ends the collecting, not the method: the rows gathered so far and step 4 are still
            // carried out.
            break;
        }
        // A vector with a linear search keeps the groups in the order of the rows, which a map
        // keyed by pointer would not.
        auto skupina = std::find_if(poDilcich.begin(), poDilcich.end(), [&](const auto& p) { return p.first == dilec; });
        if (skupina == poDilcich.end()) skupina = poDilcich.insert(poDilcich.end(), {dilec, {}});
        skupina->second.push_back(radek);
    }
    // 3. The owners of the named stands.
    for (auto& [dilec, radkyDilce] : poDilcich) {
        for (TTransforDleMajitele* radek : radkyDilce) {
            // A row with a blank POR names no stand, so it is passed over without a message.
            if (platform::text::trim(radek->POR).empty()) continue;
            TPorost* porost = porostJmenem(dilec, radek->POR);
            if (!porost) {
                platform::ui::message("V dílci " + dilec->CeleOznaceni() + " chybí porost \"" + radek->POR + "\"");
                continue;
            }
            // Must be set before step 4, which looks the manager up by these two values.
            porost->MAJ_KOD = radek->MAJ_KOD;
            porost->MAJ_DRUH = radek->MAJ_DRUH;
        }
        // Only sub-compartments that had rows get their first stand made current again.
        if (TPorostMN* porosty = dilec->PorostMN(); porosty && porosty->MemberCount() > 0)
            porosty->SetAktualniPrvek(porosty->Member(0));
    }
    // 4. The forest manager of every stand from the owners register.
    TCiselVamir* kontejner = dynamic_cast<TCiselVamir*>(oddeleni->ciselVamirOwnEnt());
    // A missing register is tolerated until a stand turns up: a compartment without stands passes
    // silently, otherwise the first stand shows the message and ends the method.
    TmajetkyMN* majetky = kontejner ? kontejner->MajetkyMN() : nullptr;
    TDilecMN* dilce = oddeleni->DilecMN();
    if (!dilce) return;
    for (TElement* d : dilce->Members()) {
        auto* dilec = dynamic_cast<TDilec*>(d);
        TPorostMN* porosty = dilec ? dilec->PorostMN() : nullptr;
        if (!porosty) continue;
        for (TElement* p : porosty->Members()) {
            auto* porost = dynamic_cast<TPorost*>(p);
            if (!porost) continue;
            if (!majetky) {
                platform::ui::message("číselník chybí");
                return;
            }
            const std::string olh =
                majetky->OLHProPorost(std::to_string(porost->MAJ_DRUH), std::to_string(porost->MAJ_KOD), odd,
                                      dilec->GetDIL(), porost->GetPOR(), "");
            // A blank answer keeps the OLH_98 the stand already has, for instance the one
            // NactiPorost read from the OLH column.
            if (!BezMezer(olh).empty()) porost->OLH_98 = olh;
        }
    }
}

// --- Published properties --------------------------------------------------------------------------

FP_DEFINE_CLASS(TLesniCelek,
    fw::prop<&Self::GetLHC, &Self::SetLHC>("LHC").notStored(),
    fw::ro<&Self::Ciselnik>("Ciselnik").notStored(),
    fw::field<&Self::JakBylNacten>("JakBylNacten"),
    fw::field<&Self::adresarObecnychDatLHP>("adresarObecnychDatLHP"),
    fw::field<&Self::AdresarStandardu>("AdresarStandardu"),
    fw::ro<&Self::AdresarIshulu>("AdresarIshulu").notStored(),
    fw::field<&Self::AdrStandardIniFile>("AdrStandardIniFile"),
    fw::ro<&Self::TransforDleMajiteleMN>("TransforDleMajiteleMN").notStored(),
    fw::prop<&Self::GetAdresarMapy, &Self::SetAdresarMapy>("AdresarMapy"),
    fw::ro<&Self::stareOddeleni>("stareOddeleni").notStored(),
    fw::ro<&Self::OddeleniABlokMapy>("OddeleniABlokMapy").notStored(),
    fw::ro<&Self::SeznamStandardPP_FST>("SeznamStandardPP_FST").notStored(),
    fw::ro<&Self::SeznamStandardBZL_FST>("SeznamStandardBZL_FST").notStored(),
    fw::ro<&Self::SeznamStandardCPP_FST>("SeznamStandardCPP_FST").notStored(),
    fw::ro<&Self::SeznamStandardCPB_FST>("SeznamStandardCPB_FST").notStored(),
    fw::ro<&Self::SeznamStandardCPJ_FST>("SeznamStandardCPJ_FST").notStored(),
    fw::ro<&Self::SeznamStandardJP_FST>("SeznamStandardJP_FST").notStored(),
    fw::ro<&Self::SeznamStandardOST_FST>("SeznamStandardOST_FST").notStored(),
    fw::ro<&Self::SeznamStandardLHC_FST>("SeznamStandardLHC_FST").notStored(),
    fw::ro<&Self::OddDilPorSkABlokMapy>("OddDilPorSkABlokMapy").notStored(),
    fw::ro<&Self::ZdrojNazev>("ZdrojNazev").notStored(),
    fw::ro<&Self::MRVNazev>("MRVNazev").notStored(),
    fw::ro<&Self::AdresarTabulky_TBSepMaj>("AdresarTabulky_TBSepMaj").notStored(),
    fw::ro<&Self::SeznamExportStandard>("SeznamExportStandard").notStored())

void registerLesniCelek() { RegisterElementClass(TLesniCelek::staticClass()); }

}  // namespace forest
