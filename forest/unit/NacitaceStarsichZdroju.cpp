// The readers of the two older source kinds: a data set of generation 97
// (kind 1) and the old 160-character plan records (kind 0).
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Dtb_les.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/NacitaceZdroju.h"
#include "forest/unit/RutinyNacitani.h"
#include "framework/E_type.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace stdfs = std::filesystem;

namespace {

// --- Kind 1: a data set of generation 97 ---------------------------------------------------------

class NacitacKev97 : public NacitacZdroje {
public:
    std::vector<std::int32_t> CislaOddeleni(TLesniCelek& celek) override {
        return CislaOddeleniTabulky(celek.Ovr().TB_ODD, "Načítám  seznam oddělení z kevu97");
    }

    TOddeleni* NactiPrvni(TLesniCelek& celek) override {
        celek.OtevriKev97();
        db::Table& odd = celek.Ovr().TB_ODD;
        if (!odd.active()) odd.open();
        odd.first();
        TOddeleni* oddeleni = NactiDalsi(celek, false);
        if (oddeleni)
            ZobrazPrubeh("Z kevu 97 načteno oddělení " + std::to_string(oddeleni->GetODD()), celek.PolePrubehu);
        return oddeleni;
    }

    // The compartment of the table's current row; the reader steps the
    // table on.
    TOddeleni* NactiDalsi(TLesniCelek& celek, bool) override {
        TOvr& modul = celek.Ovr();
        if (modul.TB_ODD.eof()) return nullptr;
        return NactiOddeleni_db(modul, celek.PolePrubehu).release();
    }

    bool JeKonec(TLesniCelek& celek) override {
        const db::Table& odd = celek.Ovr().TB_ODD;
        return !odd.active() || odd.eof();
    }
};

// --- Kind 0: old record files "<unit>.<version>V" -------------------------------------------------

// The compartment number of the reader's current record.
std::int32_t oddeleniZaznamu(const TUnivStareLHP& zdroj) { return CeleCisloZTextu(zdroj.D(7)); }

class NacitacLHP160 : public NacitacZdroje {
public:
    // Scans the record files, opens the lowest version, reads the unit
    // header from its first record and reads the first listed compartment.
    TOddeleni* NactiPrvni(TLesniCelek& celek) override {
        celek.OtevriLHP160();
        zdroj_ = std::make_unique<TUnivStareLHP>();
        VytvorSeznamLHP160(celek);
        if (soubory_.empty()) return nullptr;
        otevri(0);
        if (!zdroj_->Eof()) NactiLHC_LHP160(*celek.GetLHC(), *zdroj_);
        const std::vector<std::string>& seznam = celek.SeznamOddeleni();
        if (seznam.empty()) return nullptr;
        return PrejdiNaOddeleni(celek, CeleCisloZTextu(seznam.front()));
    }

    // The next compartment of the record stream, going on into the next
    // version file that holds records.
    TOddeleni* NactiDalsi(TLesniCelek& celek, bool) override {
        if (!zdroj_ || soubory_.empty()) return nullptr;
        while (zdroj_->Eof()) {
            const std::size_t dalsi = dalsiSZaznamy();
            if (dalsi >= soubory_.size()) return nullptr;
            otevri(dalsi);
        }
        return nactiOddeleni(celek);
    }

    // The reader is at the end of its file and no later version holds a
    // record (also when there are no files at all).
    bool JeKonec(TLesniCelek&) override {
        return !zdroj_ || soubory_.empty() || (zdroj_->Eof() && dalsiSZaznamy() >= soubory_.size());
    }

private:
    struct Soubor {
        std::int32_t verze = 0;
        std::string text;  // the version as the file name writes it
        stdfs::path cesta;
        std::int64_t zaznamu = 0;
    };

    // Every "<unit>.<digits>V" of the data folder by version, the
    // compartment list, and "<compartment padded to 3>=<version>" of the
    // first file that holds each compartment, published as the unit's
    // member "SeznamLHP160_elem".
    void VytvorSeznamLHP160(TLesniCelek& celek) {
        soubory_.clear();
        verze_.clear();
        const std::int32_t lhc =
            celek.LhcStarychZaznamu >= 0 ? celek.LhcStarychZaznamu : celek.GetLHC()->LHC_KOD;
        const std::string predpona = std::to_string(lhc) + ".";
        stdfs::path adresar;
        try {
            adresar = platform::fs::toNative(celek.adresarObecnychDatLHP);
        } catch (const std::exception&) {
            return;
        }
        for (const platform::fs::Entry& e : platform::fs::list(adresar, "*.*V")) {
            if (e.name.compare(0, predpona.size(), predpona) != 0) continue;
            const JmenoLHP160 jmeno = RozdelJmenoLHP160(e.name);
            const std::string text = e.name.substr(predpona.size(), e.name.size() - predpona.size() - 1);
            if (!jmeno.ok || text.empty() || JenCislice(text) != text) continue;
            soubory_.push_back({jmeno.verze, text, e.path, 0});
        }
        std::stable_sort(soubory_.begin(), soubory_.end(),
                         [](const Soubor& a, const Soubor& b) { return a.verze < b.verze; });
        for (Soubor& s : soubory_) {
            TUnivStareLHP zdroj;
            zdroj.JmenoSouboru = s.cesta.string();
            zdroj.Open();
            std::int32_t predchozi = -1;
            for (; !zdroj.Eof(); zdroj.Next()) {
                ++s.zaznamu;
                const std::int32_t odd = oddeleniZaznamu(zdroj);
                if (odd == predchozi) continue;
                predchozi = odd;
                celek.PridejDoSeznamuOddeleni(odd);
                verze_.emplace(odd, s.text);  // the first file wins
            }
        }
        if (TElement* stary = celek.FindByName("SeznamLHP160_elem")) delete stary;
        auto* seznam = new TStringListElement();
        for (const auto& [odd, verze] : verze_)
            seznam->AddElement(TStringElement::CreateNamed(Doplnene3(std::to_string(odd)), verze));
        seznam->SetName("SeznamLHP160_elem");
        celek.AddElement(seznam);
    }

    // Opens the version file of compartment n and reads the compartment
    // from its first record of that number; null when no file holds it.
    TOddeleni* PrejdiNaOddeleni(TLesniCelek& celek, std::int32_t n) {
        const auto verze = verze_.find(n);
        if (verze == verze_.end()) return nullptr;
        const auto soubor = std::find_if(soubory_.begin(), soubory_.end(),
                                         [&](const Soubor& s) { return s.text == verze->second; });
        otevri(static_cast<std::size_t>(soubor - soubory_.begin()));
        while (!zdroj_->Eof() && oddeleniZaznamu(*zdroj_) != n) zdroj_->Next();
        return nactiOddeleni(celek);
    }

    TOddeleni* nactiOddeleni(TLesniCelek& celek) {
        std::unique_ptr<TOddeleni> oddeleni = NactiOddeleni_LHP160(*zdroj_, celek.PolePrubehu);
        if (!oddeleni) return nullptr;
        // With a bound entry the map block's table orders the stand groups.
        if (celek.VazanaPolozka()) {
            const std::string blok = celek.BlokMapyOddeleni(oddeleni->GetODD());
            if (!blok.empty()) {
                const stdfs::path det = platform::fs::findNoCase(blok, "DET.BLK");
                const stdfs::path tabulka = det.empty() ? det : platform::fs::findNoCase(det, "P0110.DBF");
                if (!tabulka.empty()) NactiPoradiSkupin(tabulka.string(), *oddeleni);
            }
        }
        return oddeleni.release();
    }

    void otevri(std::size_t i) {
        aktualni_ = i;
        zdroj_->JmenoSouboru = soubory_[i].cesta.string();
        zdroj_->Open();
    }

    // The first later file that holds records; the file count when none.
    std::size_t dalsiSZaznamy() const {
        std::size_t i = aktualni_ + 1;
        while (i < soubory_.size() && soubory_[i].zaznamu == 0) ++i;
        return i;
    }

    std::unique_ptr<TUnivStareLHP> zdroj_;
    std::vector<Soubor> soubory_;
    std::size_t aktualni_ = 0;
    std::map<std::int32_t, std::string> verze_;
};

}  // namespace

void RegistrujNacitaceStarsichZdroju() {
    RegistrujNacitac(ZdrojLHP160, [] { return std::make_unique<NacitacLHP160>(); });
    RegistrujNacitac(ZdrojKev97, [] { return std::make_unique<NacitacKev97>(); });
}

}  // namespace forest
