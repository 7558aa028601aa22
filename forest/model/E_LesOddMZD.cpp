// Soil-improving and stabilising species (MZD) of a storey from the
// management-set table MEL_DREV of the code lists, and the export forms of
// the storey's urgency, MZD and afforestation codes.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ObjemoveRovnice.h"
#include "framework/StrHelpers.h"
#include "platform/db/table.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace forest {

namespace txt = platform::text;
namespace db = platform::db;

namespace {

// The rows of MEL_DREV read by management-set ranges.  A table without a
// column answers as if the column were empty.
class MelioracniDreviny {
public:
    // Null without a hub or table; the table is opened and ordered by
    // ("Cislo_HS", "Mel_dr1") when it is not.
    static std::unique_ptr<MelioracniDreviny> Otevri(TObecnyLesniPrvek& prvek) {
        tciselnik* hub = prvek.Ciselnik();
        TTabulka tabulka = hub ? hub->TB_Mel_Drev() : TTabulka{};
        if (!tabulka) return nullptr;
        try {
            if (!tabulka->active()) tabulka->open();
            const std::vector<std::string> poradi = tabulka->orderFields();
            if (poradi.size() < 2 || txt::upper(poradi[0]) != "CISLO_HS" || txt::upper(poradi[1]) != "MEL_DR1")
                tabulka->setIndexFieldNames("Cislo_HS;Mel_dr1");
        } catch (const std::exception&) {
            return nullptr;
        }
        return std::unique_ptr<MelioracniDreviny>(new MelioracniDreviny(std::move(tabulka)));
    }

    // Restricts the rows to the management sets od..do; true when a row is in range.
    bool Rozsah(std::int32_t od, std::int32_t po) {
        t_->setRange({db::Value(od), db::Value("AAA")}, {db::Value(po), db::Value("ZZZ")});
        return !t_->eof();
    }

    // The three passes over the rows of the present range: the rows listing
    // the forest type, the rows listing its first two characters and a
    // blank, the rows for any type (LT empty or "X").  `kazdy` is called for
    // every row of a pass; a pass runs only while `dalsi` answers true.
    template <class Radek, class Dalsi>
    void Pruchody(const std::string& lesniTyp, Radek kazdy, Dalsi dalsi) {
        const std::string dvaZnaky = txt::substr(lesniTyp, 0, 2) + " ";
        for (int pruchod = 1; pruchod <= 3 && dalsi(); ++pruchod)
            for (t_->first(); !t_->eof(); t_->next()) {
                const std::string lt = Text(lt_);
                bool plati;
                if (pruchod == 1) plati = !lesniTyp.empty() && lt.find(lesniTyp) != std::string::npos;
                else if (pruchod == 2) plati = lt.find(dvaZnaky) != std::string::npos;
                else {
                    const std::string bez = BezMezer(lt);
                    plati = bez.empty() || bez == "X";
                }
                if (plati) kazdy(*this);
            }
    }

    // The species of the row's ten columns, blanks removed, upper-cased.
    std::vector<std::string> Dreviny() const {
        std::vector<std::string> dreviny;
        for (int sloupec : dreviny_)
            if (sloupec >= 0) dreviny.push_back(txt::upper(BezMezer(Text(sloupec))));
        return dreviny;
    }
    std::int32_t MZD() const { return mzd_ >= 0 ? CeleCisloZTextu(Text(mzd_)) : 0; }

private:
    explicit MelioracniDreviny(TTabulka tabulka) : t_(std::move(tabulka)) {
        lt_ = t_->fieldIndex("LT");
        mzd_ = t_->fieldIndex("MZD");
        for (int i = 0; i < 10; ++i) dreviny_[i] = t_->fieldIndex("Mel_dr" + std::to_string(i + 1));
    }
    std::string Text(int sloupec) const { return sloupec >= 0 ? t_->value(sloupec).text() : std::string(); }

    TTabulka t_;
    int lt_ = -1;
    int mzd_ = -1;
    int dreviny_[10] = {};
};

std::string lesniTypSkupiny(TEtaz& etaz) {
    TPorostniSkupina* psk = etaz.OwnerPorostniSkupina();
    return psk ? psk->LT.str() : std::string();
}

bool obsahuje(const std::vector<std::string>& dreviny, const std::string& drevina) {
    for (const std::string& d : dreviny)
        if (d == drevina) return true;
    return false;
}

}  // namespace

// --- Afforestation row ----------------------------------------------------------------------

bool TZalesneni::ZAL_DRjeMelioracni() {
    TEtaz* etaz = OwnerEtaz();
    if (!etaz) return false;
    try {
        auto tabulka = MelioracniDreviny::Otevri(*this);
        if (!tabulka) return false;
        const std::string lt = lesniTypSkupiny(*etaz);
        const std::string drevina = BezMezer(zalDr_);
        if (!tabulka->Rozsah(-1, 1000)) return JeMelioracniDrevinou(zalDr_, lt, etaz->DrevinaSMaxZast());
        tabulka->Rozsah(etaz->HS, etaz->HS);
        bool je = false;
        tabulka->Pruchody(
            lt, [&](MelioracniDreviny& r) { je = je || obsahuje(r.Dreviny(), drevina); }, [&] { return !je; });
        return je;
    } catch (const std::exception&) {
        return false;
    }
}

// --- Storey ----------------------------------------------------------------------------------

std::int32_t TEtaz::MZDzeZales() {
    TZalesneniMN* radky = ZalesneniMN();
    if (radky->MemberCount() == 0) return 100;
    std::int32_t soucet = 0;
    for (TElement* clen : radky->Members())
        if (auto* z = JakoTrida<TZalesneni>(clen); z && z->ZAL_DRjeMelioracni()) soucet += z->ZAL_DR_P;
    return soucet;
}

std::string TEtaz::VsechnyMZDr() {
    try {
        auto tabulka = MelioracniDreviny::Otevri(*this);
        if (!tabulka) return {};
        tabulka->Rozsah(HS, HS);
        std::string vysledek;
        tabulka->Pruchody(
            lesniTypSkupiny(*this),
            [&](MelioracniDreviny& r) {
                for (const std::string& d : r.Dreviny())
                    if (!d.empty()) vysledek += (vysledek.empty() ? "" : ",") + d;
            },
            [] { return true; });
        return vysledek;
    } catch (const std::exception&) {
        return {};
    }
}

std::int32_t TEtaz::MZDDleHS() {
    try {
        auto tabulka = MelioracniDreviny::Otevri(*this);
        if (!tabulka) return 0;
        const std::string lt = lesniTypSkupiny(*this);
        if (!tabulka->Rozsah(-10000, 10000)) return MZDPodleLesnihoTypu(lt, DrevinaSMaxZast()).procento;
        tabulka->Rozsah(HS, HS);
        std::int32_t mzd = 999;
        tabulka->Pruchody(lt, [&](MelioracniDreviny& r) { mzd = r.MZD(); }, [&] { return mzd == 999; });
        return mzd == 999 ? 0 : mzd;
    } catch (const std::exception&) {
        return 0;
    }
}

bool TEtaz::MusiBytMZD() {
    bool r = TO_P > 0.004 || VEK >= 81;
    if (POC_OBNOVY >= 1 && VEK >= POC_OBNOVY) r = true;
    if (PROC_HS() > 0) {
        auto* lhc = JakoTrida<TLHC>(NajdiVlastnikaTridy(TLHC::staticClass()));
        r = r || (lhc && lhc->VypMzdDlePlosek1);
    }
    if (VEK != 0 || DrevinaMN()->MemberCount() > 0) return r;
    const std::string druh = BezMezer(ZAL_DRUH_Cteni());
    return druh == "1" || r || druh == "4";
}

bool TEtaz::MusiBytDTO() {
    bool r = false;
    if (VEK <= 79) r = Etaz_TO() >= 1 || TO_P > 0.001;
    const std::int32_t duvod = CeleCisloZTextu(TO_DUVOD);
    if (duvod > 0) r = r || duvod < 7;
    return r;
}

std::string TEtaz::MZDs() const { return MZD == -1 ? std::string() : std::to_string(MZD); }

void TEtaz::SetMZDs(const std::string& text) {
    const std::string hodnota = txt::trim(text);
    if (hodnota.empty()) {
        MZD = -1;
        return;
    }
    const auto n = txt::textToInt(hodnota);
    if (!n || *n < INT32_MIN || *n > INT32_MAX)
        throw std::invalid_argument("'" + hodnota + "' is not a valid integer value");
    MZD = static_cast<std::int32_t>(*n);
}

std::string TEtaz::MZD_xml() {
    if (!MusiBytMZD()) return {};
    return MZD == -1 ? "0" : std::to_string(MZD);
}

std::string TEtaz::ZAL_DRUH_Vresna() {
    const std::string druh = BezMezer(ZAL_DRUH_Cteni());
    if (druh == "1") return "H";
    if (druh == "2") return "V";
    if (druh == "3") return "HP";
    if (druh == "5") return "P";
    return {};
}

std::string TEtaz::ZAL_DRUH_xml() {
    const std::string druh = ZAL_DRUH_Cteni();
    return druh == "-" ? std::string() : druh;
}

void TEtaz::SetZAL_DRUH_xml(const std::string& druh) {
    if (!BezMezer(druh).empty()) SetZAL_DRUH(druh);
}

std::string TEtaz::ZAL_P_xml() {
    const double plocha = ZAL_P();
    if (plocha == 0) return {};
    return BezMezer(CarkyNaTecky(FormatFloatWidth(6, 2, plocha)));
}

// The urgency of a stored code in the XML scale and in the management scale.
std::string NalehavostXml(std::string_view ulozena) {
    static constexpr const char* Xml[] = {"0", "1", "0", "0", "1", "0"};
    return ulozena.size() == 1 && ulozena[0] >= '0' && ulozena[0] <= '5' ? Xml[ulozena[0] - '0'] : "";
}

std::string NalehavostHosp(std::string_view ulozena) {
    static constexpr const char* Hosp[] = {"3", "1", "2", "3", "2", "1"};
    return ulozena.size() == 1 && ulozena[0] >= '0' && ulozena[0] <= '5' ? Hosp[ulozena[0] - '0'] : "";
}

}  // namespace forest
