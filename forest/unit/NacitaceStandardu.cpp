/*
 * Assembles forest compartments one at a time from a folder of standard files, as a merge of PP,
 * BZL and JP rows by compartment number. Opening the folder makes a reader and an import walk per
 * file and an index of row positions. The first load moves the three readers to the least indexed
 * compartment. Later loads go on from wherever the readers stand, so they only work after the
 * first. Each load builds a new element inside the unit's own set, because the walks write to its
 * current elements, then takes it out, restores the set and hands the element to the caller.
 */
#include "forest/unit/NacitaceStandardu.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/RutinyNacitani.h"
#include "framework/T_grp.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// Compartment numbers in the files have to lie below this value, since the merge compares it with
// them directly.
constexpr std::int32_t vycerpany = 30000;  // an exhausted file in the merge

// The end is tested first, so the number is taken only from a reader that still has a row.
std::int32_t cisloNebo30000(const TPrenasecZeStandarduData& r) { return r.Konec() ? vycerpany : r.CisloOddeleni(); }

std::string souborVe(const std::string& adresar, std::string_view jmeno) { return adresar + "\\" + std::string(jmeno); }

// Answers false for an empty name, for a name that cannot be turned into a native path and for a
// failing file system query; the error code form of the query keeps the last case from throwing.
bool existujeAdresar(const std::string& adresar) {
    std::error_code ec;
    try {
        return !adresar.empty() && std::filesystem::is_directory(platform::fs::toNative(adresar), ec);
    } catch (const platform::fs::PathError&) {
        return false;
    }
}

}  // namespace

// --- Choosing and recognising -------------------------------------------------------------------

std::string VyberAdresarStandardu() {
    const std::string ini = (AdresarProgramu() / "qdn.ini").string();
    std::string start = CtiZIni(ini, "DATABASE", "IS_HUL", "C:\\");
    if (!existujeAdresar(start)) start = "C:\\";
    const std::string vybrany = VyberAdresarJednoduse(start, "Vyhledej adresář IS DIZ .", "*.FST", false);
    // A cancelled choice is not written, so the key keeps the last folder that was really chosen.
    if (vybrany != NicSeNevybralo) ZapisDoIni(ini, "DATABASE", "IS_HUL", vybrany);
    return vybrany;
}

// The empty answer is the only sign of failure, and the message has been shown by then, so callers
// just stop.
std::string AdresarStandarduNeboZprava(std::string adresar) {
    if (adresar == VyberSiSam) adresar = VyberAdresarStandardu();
    if (!existujeAdresar(adresar)) {
        platform::ui::message("Adresář ISHÚL \"" + adresar + "\" neexistuje.");
        return {};
    }
    return adresar;
}

// The header of JP.FST is enough to tell 97 from the rest; no data row is read. A header without
// any columns also gives 97.
std::uint8_t RozpoznejStandard(const std::filesystem::path& adresar) {
    TPrenasecZeStandarduData jp((adresar / "JP.FST").string());
    bool maPOR = false;
    for (int i = 0; i < jp.PocetHodnotHlavicky; ++i) maPOR = maPOR || jp.JmenoSloupce(i) == "POR";
    if (!maPOR) return ZdrojIS97;
    const std::filesystem::path katalog = platform::fs::findNoCase(adresar, "KATALOG.FST");
    if (katalog.empty())
        throw ChybaStandardu("Soubor standardu \"" + (adresar / "KATALOG.FST").string() + "\" neexistuje.");
    // Only the first line counts, looked for in the first 256 bytes. A shorter file leaves the
    // rest of the buffer unused, hence the cut to the count really read. A file starting "2000 "
    // and a line end is cut there, trimmed to "2000" and gives kind 8; other text gives kind 4.
    std::ifstream in(katalog, std::ios::binary);
    std::string obsah(256, '\0');
    in.read(obsah.data(), static_cast<std::streamsize>(obsah.size()));
    obsah.resize(static_cast<std::size_t>(in.gcount()));
    obsah = obsah.substr(0, obsah.find_first_of("\r\n"));
    return txt::trim(ZeStandardu(obsah)) == "2000" ? ZdrojIS2000 : ZdrojIS98;
}

// --- Code lists -----------------------------------------------------------------------------------

void NactiCiselnikyStandardu(TLesniCelek& celek, const std::string& adresar, bool jenPrazdne) {
    TCiselVamir* c = celek.CiselVamir();
    const std::pair<const char*, TLesniMnozina*> ciselniky[] = {
        {"Cis_051.FST", c->CisHsMN()},      {"Cis_052.FST", c->OrgUrMN(1)}, {"Cis_053.FST", c->OrgUrMN(2)},
        {"Cis_054.FST", c->SeznamOLH()},    {"Cis_055.FST", c->KatastryMN()},
    };
    // A run reads every file of the folder into its set, in place of what the
    // set held, so a second run does not write every code twice.
    auto nacti = [&](const std::string& soubor, TLesniMnozina* mnozina, auto cteni) {
        // The file's existence is tested before the set is emptied below, so a missing file leaves
        // the codes already held in place.
        if (!mnozina || (jenPrazdne && mnozina->MemberCount() > 0) || !ExistujeSouborStandardu(soubor)) return;
        if (!jenPrazdne) mnozina->FreeAll();
        cteni(soubor, mnozina);
    };
    for (const auto& [jmeno, mnozina] : ciselniky)
        nacti(souborVe(adresar, jmeno), mnozina,
              [](const std::string& soubor, TLesniMnozina* m) { NactiCiselnikZeStandardu(soubor, *m); });
    nacti(souborVe(adresar, "Maj.FST"), c->MajetkyMN(), [](const std::string& soubor, TLesniMnozina* m) {
        // The helper passes the general set type; the cast back holds because the set handed in is
        // the one from MajetkyMN.
        NactiMajetkyZeStandardu(soubor, static_cast<TmajetkyMN&>(*m));
    });
}

// --- The readers of a folder ------------------------------------------------------------------------

void SouboryStandardu::Otevri(const std::string& adresar, TLesniCelek& celek, bool sLHC, const std::string& puvod) {
    // The check comes before the reader is made, and the walk takes its value separator from that
    // reader, so the three steps keep this order.
    auto otevri = [&](const char* jmeno, std::unique_ptr<TPrenasecZeStandarduData>& ctenar,
                      std::unique_ptr<TImportStandardPP_FST>& walk) {
        const std::string soubor = souborVe(adresar, jmeno);
        ZkontrolujSouborStandardu(soubor);
        ctenar = std::make_unique<TPrenasecZeStandarduData>(soubor);
        walk = std::make_unique<TImportStandardPP_FST>();
        walk->NastavCelek(&celek);
        walk->Oddelovac = ctenar->OddelovacMeziNasobnymiHodnotami;
        walk->JmenoTextFile = jmeno;
        walk->PUVOD_DAT_PP = puvod;
    };
    otevri("PP.FST", pp, iPP);
    otevri("BZL.FST", bzl, iBZL);
    otevri("JP.FST", jp, iJP);
    // Without sLHC both lhc and iLHC stay null, and users of the structure test lhc before
    // touching either.
    if (sLHC) otevri("LHC.FST", lhc, iLHC);
}

// With all three files exhausted the result is 30000, so callers ask VsechnyNaKonci first.
std::int32_t SouboryStandardu::NejmensiOddeleni() const {
    return std::min({cisloNebo30000(*pp), cisloNebo30000(*bzl), cisloNebo30000(*jp)});
}

// LHC.FST takes no part in the merge, so its reader is not asked.
bool SouboryStandardu::VsechnyNaKonci() const { return pp->Konec() && bzl->Konec() && jp->Konec(); }

// Does nothing when the current PP row belongs to another compartment. On return the reader stands
// on the first row of the next number or at the end, which the BZL and JP methods rely on.
void SouboryStandardu::NactiRadkyPP(std::int32_t n, TextovePole* pole, fw::GaugeForm* gauge) {
    if (pp->Konec() || pp->CisloOddeleni() != n) return;
    ZobrazPrubehStandardu("Z IS DIZ načítám oddělení " + std::to_string(n), pole);
    while (!pp->Konec() && pp->CisloOddeleni() == n) {
        const std::string oznaceni = OznaceniRadkuStandardu(*pp);
        ZobrazPrubehStandardu("Z IS DIZ nastavuju PP \"" + oznaceni + "\"", pole);
        iPP->Nastavuj = true;
        iPP->ZpracujRadek(*pp);
        ZobrazPrubehStandardu("Z IS DIZ načítám PP \"" + oznaceni + "\"", pole);
        iPP->Nastavuj = false;
        iPP->ZpracujRadek(*pp);
        // The reader moves on only after both passes, as they work on the same current row.
        pp->NactiRadek();
        if (gauge && pp->CisloNactenehoRadku % 10 == 0) gauge->SetProgress(pp->CisloNactenehoRadku);
    }
}

namespace {

// Leaves the reader on the first row with another number, as the PP loop does. The text in co
// brings its own opening quote.
void radkyJine(TPrenasecZeStandarduData& r, TImportStandardPP_FST& walk, std::int32_t n, int sloupec,
               const std::string& co, TextovePole* pole) {
    while (!r.Konec() && r.CisloOddeleni() == n) {
        const std::string oznaceni = OznaceniRadkuStandardu(r, sloupec);
        ZobrazPrubehStandardu("Z IS DIZ nastavuju " + co + oznaceni, pole);
        walk.Nastavuj = true;
        walk.ZpracujRadek(r);
        ZobrazPrubehStandardu("Z IS DIZ načítám " + co + oznaceni, pole);
        walk.Nastavuj = false;
        walk.ZpracujRadek(r);
        r.NactiRadek();
    }
}

}  // namespace

void SouboryStandardu::NactiRadkyBZL(std::int32_t n, TextovePole* pole) {
    const std::int32_t b = cisloNebo30000(*bzl);
    // BZL rows wait until PP has moved past n. With 12 current in all three files, BZL is refused;
    // once PP stands on 13, 12 is below 13 and not above JP's 12, so the rows are read. Equality
    // with JP is allowed because BZL goes before JP.
    if (bzl->Konec() || b != n || b >= cisloNebo30000(*pp) || b > cisloNebo30000(*jp)) return;
    radkyJine(*bzl, *iBZL, n, SloupecBZL, "BZL\"", pole);
}

void SouboryStandardu::NactiRadkyJP(std::int32_t n, TextovePole* pole) {
    const std::int32_t j = cisloNebo30000(*jp);
    // Here equality with BZL refuses too, so JP comes last: with PP on 13 and BZL still on 12,
    // JP's 12 is held back until the BZL rows are read.
    if (jp->Konec() || j != n || j >= cisloNebo30000(*pp) || j >= cisloNebo30000(*bzl)) return;
    radkyJine(*jp, *iJP, n, SloupecJP, "JINY POZ \"", pole);
}

namespace {

// --- Kinds 3, 4 and 8 ---------------------------------------------------------------------------------

class NacitacStandardu : public NacitacZdroje {
public:
    // Marks the fresh opening so that a following NactiPrvni uses the same readers and index
    // instead of opening and scanning again.
    std::vector<std::int32_t> CislaOddeleni(TLesniCelek& celek) override {
        if (!Otevri(celek)) return {};
        cerstvy_ = true;
        return cisla_;
    }

    TOddeleni* NactiPrvni(TLesniCelek& celek) override {
        if (!cerstvy_ && !Otevri(celek)) return nullptr;
        // The opening serves one first load only. A repeated call opens anew, which also puts
        // LHC.FST back before its first row for the read below.
        cerstvy_ = false;
        if (!s_.pp) return nullptr;
        if (s_.lhc) s_.lhc->NactiRadek();
        if (cisla_.empty()) return nullptr;
        return PrejdiNa(celek, cisla_.front());
    }

    TOddeleni* NactiDalsi(TLesniCelek& celek, bool ukazatPrubeh) override {
        // The null test must stay first, as VsechnyNaKonci dereferences all three readers.
        if (!s_.pp || s_.VsechnyNaKonci()) return nullptr;
        return Sestav(celek, ukazatPrubeh);
    }

    bool JeKonec(TLesniCelek&) override { return !s_.pp || s_.VsechnyNaKonci(); }

private:
    // Opens the folder's files and indexes them; false when the folder is missing.
    bool Otevri(TLesniCelek& celek) {
        // Dropping the old readers first means that a failed opening leaves pp null, the state the
        // public methods test for.
        s_ = {};
        cisla_.clear();
        cerstvy_ = false;
        const std::string adresar = AdresarStandarduNeboZprava(celek.AdresarStandardu);
        if (adresar.empty()) return false;
        // Once a folder has been chosen it replaces the literal that asks, so opening this unit
        // again does not ask again.
        celek.AdresarStandardu = adresar;
        // Kind 97 goes without the code lists and LHC.FST; kinds 98 and 2000 share one path and
        // the origin "IS 98".
        const bool is97 = celek.DruhZdroje() == ZdrojIS97;
        if (!is97) NactiCiselnikyStandardu(celek, adresar, true);
        s_.Otevri(adresar, celek, !is97, is97 ? "IS 97" : "IS 98");
        Indexuj(celek);
        return true;
    }

    void Indexuj(TLesniCelek& celek) {
        std::vector<std::string> oddeleni, pp, bzl, jp;
        // Lists kept by the unit spare the scan of all rows. When they are refused, anything
        // partly filled in is cleared before the files are scanned.
        if (!celek.NactiSeznamyStandardu(oddeleni, pp, bzl, jp)) {
            oddeleni.clear();
            pp.clear();
            bzl.clear();
            jp.clear();
            auto gauge = fw::CreateGaugeForm();
            gauge->SetCaption("Načítám seznam oddělení v ISHUL");
            gauge->SetMaxValue(s_.pp->PocetDatovychRadku);
            TPrenasecZeStandarduData* ctenari[] = {s_.pp.get(), s_.bzl.get(), s_.jp.get()};
            std::vector<std::string>* seznamy[] = {&pp, &bzl, &jp};
            std::int32_t posledni[] = {-1, -1, -1};
            for (auto* r : ctenari) {
                r->cistJenPoODD = true;
                r->konecJenDleRadku = true;
                r->NactiRadek();
            }
            // Each round takes one row from every file not yet at its end. A position is noted
            // only where the number changes: rows 5, 5, 7 at positions 100, 180, 260 give "5=100"
            // and "7=260".
            for (;;) {
                bool nekdo = false;
                for (int i = 0; i < 3; ++i) {
                    TPrenasecZeStandarduData& r = *ctenari[i];
                    if (r.Konec()) continue;
                    nekdo = true;
                    const std::int32_t n = r.CisloOddeleni();
                    if (n != posledni[i]) {
                        PridejHodnotuNeni(*seznamy[i], std::to_string(n), std::to_string(r.SeekRadku));
                        posledni[i] = n;
                    }
                    r.NactiRadek();
                }
                if (!nekdo) break;
                if (s_.pp->CisloNactenehoRadku % 50 == 0) {
                    gauge->SetProgress(s_.pp->CisloNactenehoRadku);
                    platform::ui::processEvents();
                }
            }
            // The readers go back to full rows before any import; otherwise the walks would get
            // rows read only up to the compartment column.
            for (auto* r : ctenari) {
                r->cistJenPoODD = false;
                r->konecJenDleRadku = false;
            }
            // The list is the union of the three files, so a compartment found only in JP.FST is
            // listed as well.
            for (const auto* seznam : {&pp, &jp, &bzl})
                for (const std::string& radek : *seznam) PridejNeni(oddeleni, radek.substr(0, radek.find('=')));
            // Compared as numbers, since as text "10" would come before "9".
            std::sort(oddeleni.begin(), oddeleni.end(), [](const std::string& a, const std::string& b) {
                return std::stoi(a) < std::stoi(b);
            });
            celek.UlozSeznamyStandardu(oddeleni, pp, bzl, jp);
        }
        // Turns "12=4096" into 12 with position 4096. Lines without "=" or with a part that is not
        // a number are passed over, and the first position of a repeated number is kept.
        auto mapa = [](const std::vector<std::string>& seznam) {
            std::map<std::int32_t, std::int64_t> m;
            for (const std::string& radek : seznam) {
                const auto rovnase = radek.find('=');
                if (rovnase == std::string::npos) continue;
                const auto odd = txt::textToInt(radek.substr(0, rovnase));
                const auto pozice = txt::textToInt(radek.substr(rovnase + 1));
                if (odd && pozice) m.emplace(static_cast<std::int32_t>(*odd), *pozice);
            }
            return m;
        };
        pozice_[0] = mapa(pp);
        pozice_[1] = mapa(bzl);
        pozice_[2] = mapa(jp);
        for (const std::string& o : oddeleni)
            if (const auto n = txt::textToInt(o)) cisla_.push_back(static_cast<std::int32_t>(*n));
    }

    TOddeleni* PrejdiNa(TLesniCelek& celek, std::int32_t n) {
        TPrenasecZeStandarduData* ctenari[] = {s_.pp.get(), s_.bzl.get(), s_.jp.get()};
        // Each file is placed on its own: with 3, 8 and 12 indexed and n = 5, reading starts at 8,
        // and those rows wait until the merge reaches 8.
        for (int i = 0; i < 3; ++i) {
            TPrenasecZeStandarduData& r = *ctenari[i];
            // A file without compartment n starts at its next compartment
            // above n, so its later rows are still read.
            const auto it = pozice_[i].lower_bound(n);
            if (it != pozice_[i].end()) {
                r.NactiBlok(it->second);
                r.CisloNactenehoRadku = 0;
            } else {
                // Nothing at or above n is indexed in this file, so the largest position is asked
                // for, beyond any row.
                r.NactiBlok(std::numeric_limits<std::int64_t>::max());
            }
            r.NactiRadek();
        }
        if (s_.lhc) {
            s_.iLHC->Nastavuj = true;
            s_.iLHC->ZpracujRadek(*s_.lhc);
        }
        // Sestav needs at least one current row, otherwise it would build a compartment numbered
        // 30000.
        if (s_.VsechnyNaKonci()) return nullptr;
        return Sestav(celek, true);
    }

    // One compartment from the PP, BZL and JP rows of the least number.
    TOddeleni* Sestav(TLesniCelek& celek, bool ukazatPrubeh) {
        TOddeleniMN* mnozina = celek.GetLHC()->OddeleniMN();
        // The unit's current compartment is taken out of the set while the new one is filled, and
        // is remembered through a weak reference.
        fw::Weak<TOddeleni> puvodni = mnozina->Oddeleni();
        if (puvodni) mnozina->RemoveElement(puvodni.get());
        // The new compartment is created below, so the column ODD must only number it; otherwise
        // the walks could start another one and the rows would miss the element returned.
        for (auto* walk : {s_.iPP.get(), s_.iBZL.get(), s_.iJP.get()}) walk->NevytvaretNoveOddeleni = true;
        const std::int32_t n = s_.NejmensiOddeleni();
        mnozina->NovyPrvekVzdy(std::to_string(n));
        fw::Weak<TOddeleni> nove = mnozina->Oddeleni();
        // Takes the new compartment out of the set without deleting it, then puts the former one
        // back as current. Used on success and on failure, so the unit's set ends as it was.
        auto vrat = [&] {
            if (nove) mnozina->RemoveElement(nove.get());
            if (TOddeleni* p = puvodni.get()) {
                mnozina->AddElement(p);
                mnozina->SetAktualniPrvek(p);
            }
        };
        try {
            if (nove) nove->SetODD(n);
            std::unique_ptr<fw::GaugeForm> gauge;
            if (ukazatPrubeh) {
                gauge = fw::CreateGaugeForm();
                gauge->SetCaption("Načítám  z ISHUL98 oddělení " + std::to_string(n));
                gauge->SetMaxValue(1000);
            }
            s_.NactiRadkyPP(n, celek.PolePrubehu, gauge.get());
            s_.NactiRadkyBZL(n, celek.PolePrubehu);
            s_.NactiRadkyJP(n, celek.PolePrubehu);
        } catch (...) {
            // The set is restored before the half-filled compartment is deleted, so it holds no
            // reference to a dead element when the exception goes on.
            vrat();
            delete nove.get();
            throw;
        }
        vrat();
        if (nove) PrvniClenyAktualni(nove.get());
        // No set owns the compartment any more, so the caller takes it over.
        return nove.get();
    }

    SouboryStandardu s_;
    std::vector<std::int32_t> cisla_;
    std::map<std::int32_t, std::int64_t> pozice_[3];
    bool cerstvy_ = false;
};

}  // namespace

void RegistrujNacitaceStandardu() {
    // One class serves all three kinds; it asks the unit for its kind at each opening.
    for (std::uint8_t druh : {ZdrojIS97, ZdrojIS98, ZdrojIS2000})
        RegistrujNacitac(druh, [] { return std::make_unique<NacitacStandardu>(); });
    NastavRozpoznaniStandardu(RozpoznejStandard);
}

}  // namespace forest
