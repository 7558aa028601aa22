// Checks of storeys: the management set entered against the one computed
// and against its row of the management-set table, the proposed cleaning,
// thinning and regeneration felling, and the soil-improving share.
#include "forest/base/ELesObec.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/model/EKolDot.h"
#include "platform/db/table.h"
#include "programs/brandel/KontrolyKatalogu.h"

namespace brandel {

using namespace forest;

namespace {

// Every question of the shared dialogs answered "Ano" without being shown
// for as long as the object lives; the dialogs in force before come back
// however the scope is left.
class OdpovedAnoBezDotazu {
public:
    OdpovedAnoBezDotazu() : puvodni_(NastavDialogy(std::make_shared<Ano>())) {}
    ~OdpovedAnoBezDotazu() { NastavDialogy(puvodni_); }
    OdpovedAnoBezDotazu(const OdpovedAnoBezDotazu&) = delete;
    OdpovedAnoBezDotazu& operator=(const OdpovedAnoBezDotazu&) = delete;

private:
    struct Ano : SdileneDialogy {
        OdpovedF1 dotazF1(const DotazF1&) override { return {true, false}; }
    };
    std::shared_ptr<SdileneDialogy> puvodni_;
};

constexpr const char* kZapisChybu = "ZAPIS CHYBU";

}  // namespace

// The management set computed through the record facade without asking
// (the computed one taken); the entered set, its field state and the edit
// mark are put back whatever the outcome.
void Etaz10(Kontext& k) {
    TEtaz& e = *k.etaz;
    struct Navrat {
        TEtaz& e;
        std::int32_t hs;
        TColor barva;
        bool editovana;
        ~Navrat() {
            e.HS = hs;
            if (VlastnostiPrvku(&e)) NastavBarvuVlastnosti(&e, "HS", barva);
            e.SetBylEditovan(editovana);
        }
    } navrat{e, e.HS, BarvaVlastnosti(&e, "HS"), e.GetBylEditovan()};
    OdpovedAnoBezDotazu bezDotazu;
    TLHCPrezCele prez(k.oddeleni.OwnerLHC());
    const std::string zadany = prez.GetPropertyValue("HS");
    e.ChybaHSDleMrv = kZapisChybu;
    prez.SetPropertyValue("VypoctiHospSoub", "True");
    const std::string vypocteny = prez.GetPropertyValue("HS");
    if (zadany == vypocteny) return;
    // An empty text means the computation found no error: the set simply differs.
    if (e.ChybaHSDleMrv != kZapisChybu && !e.ChybaHSDleMrv.empty()) k.Zapis(e.ChybaHSDleMrv);
    else
        k.Zapis(Sablona("Hospodářský soubor zadaný \"{}\" je různý od souboru vypočteného \"{}\" dle MRV.",
                        {zadany, vypocteny}));
}

namespace {

// An urgency without passes, and passes without an area, of one intervention.
void NalehavostAPocet(Kontext& k, const char* pole, std::int32_t pocet, double plocha, const char* zasah) {
    const std::string nal = Hodnota(k.etaz, pole);
    if (!nal.empty() && pocet == 0)
        k.Zapis(Sablona("Naléhavost {} je \"{}\" a pocet zásahů je \"0\".", {zasah, nal}));
    if (pocet != 0 && plocha < 0.005) k.Zapis(Sablona("Naléhavost {} je \"{}\" a plocha zásahu je 0.", {zasah, nal}));
}

}  // namespace

void Etaz62(Kontext& k) { NalehavostAPocet(k, "TV_NAL", k.etaz->TV_POC, k.etaz->TV_P, "těžby výchovné"); }
void Etaz63(Kontext& k) { NalehavostAPocet(k, "PRO_NAL", k.etaz->PRO_POC, k.etaz->PRO_P, "prořezávky"); }

void Etaz64(Kontext& k) {
    if (k.etaz->PRO_POC != 0 && k.etaz->VEK == 0) k.Zapis("Prořezávka na holině");
}

// The storey's set positioned in the management-set table, its rotation and
// regeneration values compared where the table has the field.
void Etaz41(Kontext& k) {
    TEtaz& e = *k.etaz;
    const std::string hs = Hodnota(&e, "HS");
    struct Pole {
        const char* jmeno;
        std::int32_t hodnota;
        const char* sablona;
    };
    const Pole pole[] = {
        {"OBMYTI", e.OBMYTI, "Hospodářský soubor \"{}\" má v MRV obmýtí {} ,ale v zápisníku je {}"},
        {"OBN_DOBA", e.OBN_DOBA, "Hospodářský soubor \"{}\" má v MRV obnovní dobu {} ,ale v zápisníku je {}"},
        {"POC_OBNOVY", e.POC_OBNOVY, "Hospodářský soubor \"{}\" má v MRV obnovní dobu {} ,ale v zápisníku je {}"},
    };
    using Radek = std::optional<std::array<std::optional<std::int64_t>, 3>>;
    // Looked up here, not through the code-list answers, so that the table
    // stands on the set's row when its values are read; kept for the run.
    auto radek = [&]() -> Radek {
        tciselnik* hub = k.oddeleni.Ciselnik();
        TTabulka tabulka = hub ? hub->Tb_HS() : nullptr;
        if (!tabulka || !JeHodnotaVTabulce(tabulka, "CISLO_HS", hs, true, false)) return std::nullopt;
        std::array<std::optional<std::int64_t>, 3> hodnoty;
        for (std::size_t i = 0; i < hodnoty.size(); ++i)
            if (tabulka->hasField(pole[i].jmeno)) hodnoty[i] = tabulka->field(pole[i].jmeno).asInteger();
        return hodnoty;
    };
    Radek hodnoty;
    if (k.pamet) {
        auto it = k.pamet->radkyHS.find(hs);
        if (it == k.pamet->radkyHS.end()) it = k.pamet->radkyHS.emplace(hs, radek()).first;
        hodnoty = it->second;
    } else {
        hodnoty = radek();
    }
    if (!hodnoty) return;
    for (std::size_t i = 0; i < hodnoty->size(); ++i) {
        const std::optional<std::int64_t>& vTabulce = (*hodnoty)[i];
        if (vTabulce && *vTabulce != pole[i].hodnota)
            k.Zapis(Sablona(pole[i].sablona, {hs, std::to_string(*vTabulce), std::to_string(pole[i].hodnota)}));
    }
}

void Etaz57(Kontext& k) {
    TEtaz& e = *k.etaz;
    if (e.VEK > 30 && !ShodneNaDesetinna(2, e.PRO_P, 0))
        k.Zapis(Sablona("Věk etáže {} neodpovídá návrhu prořezávky.", {std::to_string(e.VEK)}));
}

void Etaz67(Kontext& k) {
    TEtaz& e = *k.etaz;
    const std::string pro = Hodnota(&e, "PRO_NAL");
    const std::string tv = Hodnota(&e, "TV_NAL");
    if (e.PRO_POC > 1 && pro != "1") k.Zapis("Násobná prořezávka musí mít naléhavost 1");
    if (e.TV_POC > 1 && tv != "1") k.Zapis("Násobná probírka musí mít naléhavost 1");
    if (e.TV_POC > 0 && e.PRO_POC > 0 && pro != "1") k.Zapis("Navržena proř. i TV. Proř. musí mít naléhavost 1");
}

// Felling codes without a felling area or volumes, and volumes without an
// area (the storey label is part of the message).
void Etaz104(Kontext& k) {
    TEtaz& e = *k.etaz;
    const std::int32_t kubiky = e.Etaz_TO();
    const bool bezPlochy = e.TO_P < 0.001;
    for (const char* pole : {"TO_NAL", "TO_DUVOD", "TO_ZPUSOB"}) {
        const std::string hodnota = Hodnota(&e, pole);
        if (!BezMezer(hodnota).empty() && bezPlochy && kubiky == 0)
            k.Zapis(Sablona(" V etáži \"{}\" je {}=\"{}\" a není tam DR_TO ani TO_P.", {e.GetETAZ(), pole, hodnota}));
    }
    if (bezPlochy && kubiky > 0) k.Zapis(Sablona(" V etáži \"{}\" je DR_TO a není TO_P.", {e.GetETAZ()}));
}

void Etaz89(Kontext& k) {
    TEtaz& e = *k.etaz;
    if (e.PRO_POC != 1 && e.PRO_P > 0.004)
        k.Zapis(Sablona("Nasobnost prořezávky \"{}\" je různá od 1.", {std::to_string(e.PRO_POC)}));
    if (e.TV_POC != 1 && e.TV_P > 0.004)
        k.Zapis(Sablona("Nasobnost probírky \"{}\" je různá od 1.", {std::to_string(e.TV_POC)}));
}

void Etaz91(Kontext& k) {
    if (Hodnota(k.etaz, "TO_NAL") == "1") k.Zapis("V etáži se vyskytuje naléhavá mýtní těžba.");
}

void Etaz90(Kontext& k) {
    if (k.etaz->Etaz_TV() > 0) k.Zapis("V probírce jsou zadány kubíky.");
}

void Etaz93(Kontext& k) {
    if (k.etaz->PRO_P > 0.004 && k.etaz->TV_P > 0.004) k.Zapis("V etáži se vyskytuje prořezávka i probírka.");
}

void Etaz92(Kontext& k) {
    TEtaz& e = *k.etaz;
    const bool musi = e.MusiBytMZD();
    const bool zadano = !e.MZDs().empty();
    if (musi && !zadano) k.Zapis("V etáži musí být MZD a není zadáno.");
    if (!musi && zadano) k.Zapis("V etáži se vyskytuje MZD a nemá být.");
}

namespace {

// The storey's MZD by its management set, kept for the run by what the
// look-up reads (the set, the group's forest type, the species of the
// largest share) when the storey reaches the run's hub.
std::int32_t MZDDleHS(Kontext& k, TEtaz& e) {
    PametBehu* pamet = k.pamet;
    if (!pamet || !pamet->ciselnik || e.Ciselnik() != pamet->ciselnik) return e.MZDDleHS();
    TPorostniSkupina* psk = e.OwnerPorostniSkupina();
    auto klic = std::make_tuple(e.HS, psk ? psk->LT.str() : std::string(), e.DrevinaSMaxZast());
    if (auto it = pamet->mzdDleHS.find(klic); it != pamet->mzdDleHS.end()) return it->second;
    const std::int32_t mzd = e.MZDDleHS();
    pamet->mzdDleHS.emplace(std::move(klic), mzd);
    return mzd;
}

}  // namespace

void Etaz112(Kontext& k) {
    TEtaz& e = *k.etaz;
    if (e.MusiBytMZD() && (e.MZDs() == "999" || MZDDleHS(k, e) == 999))
        k.Zapis("V etáži se vyskytuje MZD 999, nebo tam bylo vloženo dle Morvik a přepsáno.");
}

void Etaz118(Kontext& k) {
    if (k.etaz->MZDzeZales() < k.etaz->MZD) k.Zapis("Dřeviny k zalesnění nesplňují požedované procento MZD.");
}

}  // namespace brandel
