/*
 * Adjusts one compartment's plan tree in memory and builds the MZD rows of the code-list
 * container. The compartment functions walk down through ZaKazdyPorost, ZaKazdouEtaz or Cleny
 * itself, going over copied pointer lists so that rows can be freed on the way. The MZD rows take
 * two steps: PridejKombinaceHSaLT gathers one row per key from the storeys, then RozvinMZDHospSoub
 * replaces the gathered rows by species rows. Expansion belongs after the last compartment is
 * gathered, because it ends the sorted, one-row-per-key state that gathering relies on.
 */
#include "programs/quellan/XmlPriprava.h"

#include <charconv>
#include <vector>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ObjemoveRovnice.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace quellan {

using namespace forest;

namespace {

// The members of a set as they stand (the walk may free some).
template <class T>
std::vector<T*> Cleny(TLesniMnozina* mnozina) {
    // A null set gives an empty list, and members of another class are left out. The pointers are
    // borrowed: once a caller frees a member, its entry here dangles and must not be used again.
    std::vector<T*> out;
    if (!mnozina) return out;
    for (TElement* e : mnozina->Members())
        if (auto* t = JakoTrida<T>(e)) out.push_back(t);
    return out;
}

template <class F>
void ZaKazdyPorost(TOddeleni& odd, F&& f) {
    for (TDilec* dil : Cleny<TDilec>(odd.DilecMN()))
        for (TPorost* por : Cleny<TPorost>(dil->PorostMN())) f(*por);
}

// The callback also gets the stand group, because LT is kept there while HS is kept on the storey.
template <class F>
void ZaKazdouEtaz(TOddeleni& odd, F&& f) {
    ZaKazdyPorost(odd, [&](TPorost& por) {
        for (TPorostniSkupina* psk : Cleny<TPorostniSkupina>(por.PorostniSkupinaMN()))
            for (TEtaz* et : Cleny<TEtaz>(psk->EtazMN())) f(*psk, *et);
    });
}

// Merges the rows of one number and one cadastral area into the first.
template <class T, class Cislo>
void SlucRadky(TLesniMnozina* mnozina, Cislo cislo) {
    if (!mnozina) return;
    // k moves on only when its row has no partner left, so one row can absorb several. The partner
    // lies behind k, so freeing it leaves the index valid. Numbers 1, 2, 1 in one KU_KOD with
    // areas 3, 4, 5 become 1 with 8 and 2 with 4.
    std::size_t k = 0;
    while (k < mnozina->MemberCount()) {
        auto* prvni = JakoTrida<T>(mnozina->Member(k));
        T* dalsi = nullptr;
        if (prvni)
            for (std::size_t j = k + 1; j < mnozina->MemberCount(); ++j) {
                auto* r = JakoTrida<T>(mnozina->Member(j));
                if (r && cislo(*r) == cislo(*prvni) && r->KU_KOD == prvni->KU_KOD) dalsi = r;
            }
        if (!dalsi) {
            ++k;
            continue;
        }
        prvni->SetPlocha(prvni->Plocha() + dalsi->Plocha());
        prvni->Plocha0 += dalsi->Plocha0;
        prvni->Vymera += dalsi->Vymera;
        mnozina->FreeElement(dalsi);
    }
}

// A whole number, or 0 when the text is none.
int CisloNeboNula(const std::string& text) {
    const std::string t = platform::text::trim(text);
    int n = 0;
    // The whole trimmed text must be a number: " 12 " gives 12, "12a" gives 0, and so does a value
    // too large for an int.
    const auto [konec, chyba] = std::from_chars(t.data(), t.data() + t.size(), n);
    return chyba == std::errc() && konec == t.data() + t.size() ? n : 0;
}

// 0, which CisloNeboNula gives for text that is no number, is not listed, so such rows are kept.
bool ZrusenyStatut(int kod) {
    switch (kod) {
    case 2: case 3: case 4: case 6: case 7: case 8: case 10: case 11: case 12: case 13:
    case 29: case 30: case 55: case 56: case 57:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Rows of OstatniMN get no parcel part here, although SlucStejnePlochy does merge them.
void ZajistiCastiParcel(TOddeleni& odd) {
    ZaKazdyPorost(odd, [](TPorost& por) {
        for (TPorostniSkupina* psk : Cleny<TPorostniSkupina>(por.PorostniSkupinaMN())) psk->ZajistiCastParcely();
        for (TBezlesi* b : Cleny<TBezlesi>(por.BezlesiMN())) b->ZajistiCastParcely();
        for (TJinyPozemek* j : Cleny<TJinyPozemek>(por.JinyPozemekMN())) j->ZajistiCastParcely();
    });
}

void SlucStejnePlochy(TOddeleni& odd) {
    ZaKazdyPorost(odd, [](TPorost& por) {
        SlucRadky<TBezlesi>(por.BezlesiMN(), [](const TBezlesi& r) { return r.GetBZL(); });
        SlucRadky<TJinyPozemek>(por.JinyPozemekMN(), [](const TJinyPozemek& r) { return r.GetJP(); });
        SlucRadky<TOstatni>(por.OstatniMN(), [](const TOstatni& r) { return r.GetOST(); });
    });
}

void DoplnVychoziKategorii(TOddeleni& odd) {
    ZaKazdyPorost(odd, [](TPorost& por) {
        // A stand that already has a category is left alone, so a second run adds nothing.
        if (por.Kategorie1MN()->MemberCount() == 0) por.Kategorie1MN()->SetNovaKategorieVcetnePrekryvu("10");
    });
}

void SmazPrazdneZalesneni(TOddeleni& odd) {
    ZaKazdouEtaz(odd, [](TPorostniSkupina&, TEtaz& et) {
        TZalesneniMN* radky = et.ZalesneniMN();
        for (TZalesneni* z : Cleny<TZalesneni>(radky))
            if (BezMezer(z->GetZAL_DR()).empty()) radky->FreeElement(z);
    });
}

void SmazVybraneZvlSt(TPorost& por) {
    TZvlStMN* radky = por.ZvlStMN();
    // The copied list stays complete while rows are freed from the set, here from the last to the
    // first.
    const std::vector<TZvlSt*> statuty = Cleny<TZvlSt>(radky);
    for (auto it = statuty.rbegin(); it != statuty.rend(); ++it)
        if (ZrusenyStatut(CisloNeboNula((*it)->GetZVL_STATUT()))) radky->FreeElement(*it);
}

void SmazVybraneZvlSt(TOddeleni& odd) {
    ZaKazdyPorost(odd, [](TPorost& por) { SmazVybraneZvlSt(por); });
}

// Works from the bottom up, so a sub-compartment that loses its last stand is seen as empty in the
// same pass. The compartment itself stays, even with no sub-compartment left.
void SmazPrazdnePorosty(TOddeleni& odd) {
    TDilecMN* dilce = odd.DilecMN();
    for (TDilec* dil : Cleny<TDilec>(dilce)) {
        TPorostMN* porosty = dil->PorostMN();
        for (TPorost* por : Cleny<TPorost>(porosty)) {
            if (por->PorostniSkupinaMN()->MemberCount() || por->BezlesiMN()->MemberCount() ||
                por->JinyPozemekMN()->MemberCount())
                continue;
            TOstatniMN* ostatni = por->OstatniMN();
            for (TOstatni* o : Cleny<TOstatni>(ostatni)) ostatni->FreeElement(o);
            porosty->FreeElement(por);
        }
        if (porosty->MemberCount() == 0) dilce->FreeElement(dil);
    }
}

// The fixed widths make text order follow the number first: 5 with "1K" gives "000051K " and sorts
// before 45 with "1K", "000451K ".
std::string KlicHSaLT(int hs, const std::string& lt) {
    return DoplnZleva(std::to_string(hs), 5, U'0') + DoplnZprava(lt, 3, U' ');
}

void PridejKombinaceHSaLT(TOddeleni& odd, TCiselVamir& ciselnik) {
    TMZDHospSoubMN* mzd = ciselnik.MZDHospSoubMN();
    if (!mzd) return;
    ZaKazdouEtaz(odd, [&](TPorostniSkupina& psk, TEtaz& et) {
        const std::string klic = KlicHSaLT(et.HS, psk.LT);
        // The rows are kept sorted by their keys: the first row not below.
        std::size_t i = 0;
        // An equal key ends the work for this storey; a greater one marks the place for the new
        // row, and running off the end appends it. Stopping at the first greater key is right only
        // while the rows stay sorted. A member of another class gives an empty key and is passed
        // over.
        while (i < mzd->MemberCount()) {
            auto* r = JakoTrida<TMZDHospSoub>(mzd->Member(i));
            const std::string k = r ? r->CISLOHS_LTSLT() : std::string();
            if (k == klic) return;
            if (k > klic) break;
            ++i;
        }
        auto* novy = new TMZDHospSoub();
        novy->CISLO_HS = et.HS;
        novy->LT_SLT = psk.LT;
        novy->SetName(mzd->PredponaName + " " + klic);
        mzd->InsertElement(static_cast<int>(i), novy);
    });
}

namespace {

bool ObsahujeText(const char* kde, const std::string& co) {
    return !co.empty() && std::string_view(kde).find(co) != std::string_view::npos;
}

// The main-species class of a management set by its last digit.
std::string TridaHlavniDreviny(int hs) {
    // 43 gives BO and 45 gives DB; 41 gives an empty class, which selects the class-less table
    // rows. The number must not be negative: -43 % 10 is -3 and would match no case.
    switch (hs % 10) {
    case 3: return "BO";
    case 5: return "DB";
    case 6: return "BK";
    default: return {};
    }
}

}  // namespace

void RozvinMZDHospSoub(TCiselVamir& ciselnik) {
    TMZDHospSoubMN* mzd = ciselnik.MZDHospSoubMN();
    if (!mzd) return;
    const std::span<const RadekTabulkyMZD> tabulka = TabulkaMZD();
    const int pocet = static_cast<int>(tabulka.size());
    // New rows wait here until the old ones are freed, so the loop never expands its own output. A
    // row that finds no table entry adds nothing and disappears with the old ones.
    std::vector<TMZDHospSoub*> nove;
    for (TMZDHospSoub* r : Cleny<TMZDHospSoub>(mzd)) {
        // The table row of the forest type, else of its first two characters.
        std::string lt = r->LT_SLT;
        // A type "3K1" is sought as "3K1," and then as "3K,"; the comma keeps "3K," from matching
        // inside "3K1,". The last matching table row wins, and lt keeps the form that was found
        // for the new rows.
        int t = -1;
        for (int i = 0; i < pocet; ++i)
            if (ObsahujeText(tabulka[i].lesniTypy, lt + ",")) t = i;
        if (t < 0) {
            lt = platform::text::substr(r->LT_SLT, 0, 2);
            for (int i = 0; i < pocet; ++i)
                if (ObsahujeText(tabulka[i].lesniTypy, lt + ",")) t = i;
        }
        if (t < 0) continue;
        // The row of the main-species class near it, else the class-less one.
        std::string h = TridaHlavniDreviny(r->CISLO_HS < 0 ? -r->CISLO_HS : r->CISLO_HS);
        int f = -1;
        // Looks at rows with the same type text from t - 8 to t + 8, clipped to the table. If the
        // class has none, one more round runs with h empty, so there are at most two.
        for (;;) {
            for (int i = std::max(0, t - 8); i <= std::min(pocet - 1, t + 8); ++i)
                if (std::string_view(tabulka[i].lesniTypy) == tabulka[t].lesniTypy && tabulka[i].hlavniDrevina == h)
                    f = i;
            if (f >= 0 || h.empty()) break;
            h.clear();
        }
        if (f < 0) {
            platform::ui::message("pro hlRozvin=" + std::to_string(t + 1) + "  LT=" + tabulka[t].lesniTypy +
                                  "  ssHDR=\"" + h + "\" nebylo nalezeno ir");
            continue;
        }
        std::string_view dreviny = tabulka[f].dreviny;
        // The first character is dropped and the rest split at commas, skipping empty pieces:
        // ",BK,LP," gives BK and LP.
        if (!dreviny.empty()) dreviny.remove_prefix(1);
        while (!dreviny.empty()) {
            const std::size_t carka = dreviny.find(',');
            const std::string_view kus = dreviny.substr(0, carka);
            // Without a further comma the whole rest is removed; npos + 1 would wrap to 0 and the
            // loop would never end.
            dreviny.remove_prefix(carka == std::string_view::npos ? dreviny.size() : carka + 1);
            if (kus.empty()) continue;
            auto* novy = new TMZDHospSoub();
            novy->CISLO_HS = r->CISLO_HS;
            novy->MZD = tabulka[f].procento;
            novy->LT_SLT = lt;
            novy->DR_ZKR = std::string(kus);
            nove.push_back(novy);
        }
    }
    // The collected rows give way to the expanded ones.
    for (TMZDHospSoub* r : Cleny<TMZDHospSoub>(mzd)) mzd->FreeElement(r);
    int n = 0;
    for (TMZDHospSoub* novy : nove) {
        // Names use a running number from 1, since the species rows of one (HS, LT) pair would all
        // share the same key.
        novy->SetName(mzd->PredponaName + " " + std::to_string(++n));
        mzd->AddElement(novy);
    }
}

}  // namespace quellan
