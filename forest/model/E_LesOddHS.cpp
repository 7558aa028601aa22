// The management set of a storey decided from the management-set decision
// tables of the code-list container: per species the row chosen by the
// stand's categories, statuses and nature protection, the column of the
// group's forest type; the storey takes the set of the largest share.
#include "forest/model/E_LesOddHS.h"

#include <vector>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamMrv.h"
#include "forest/base/LesniFunkce.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// The pieces of a list separated by '/'; `alespon` gives one empty piece for
// an empty list.
std::vector<std::string> kusy(const std::string& seznam, bool alespon) {
    // "a/b" gives two pieces and "a/" gives "a" and an empty one, because a trailing slash still
    // opens a piece.
    std::vector<std::string> v;
    if (seznam.empty()) {
        if (alespon) v.emplace_back();
        return v;
    }
    std::size_t od = 0;
    while (true) {
        const auto lomitko = seznam.find('/', od);
        v.push_back(seznam.substr(od, lomitko == std::string::npos ? std::string::npos : lomitko - od));
        if (lomitko == std::string::npos) return v;
        od = lomitko + 1;
    }
}

bool vsechnyV(TLesniMnozina* mnozina, std::string_view jmeno, const std::vector<std::string>& hledane) {
    // With nothing to look for the answer is true even for a null set; with at least one piece a
    // null set fails. An empty category column, split with `alespon`, therefore still asks for an
    // element with an empty value.
    for (const std::string& kus : hledane)
        if (!mnozina || !JePrvekSHodnotouProperty(mnozina, jmeno, kus)) return false;
    return true;
}

bool vyhovujeSeznamu(TNasobny_LongIntMN* kody, const std::string& sloupec) {
    // Every piece must be met, so "12/34" needs both codes in the set. "V" accepts any code but
    // needs at least one member, and an empty column sets no condition.
    for (const std::string& kus : kusy(sloupec, false)) {
        if (kus == "V") {
            if (kody->MemberCount() == 0) return false;
            continue;
        }
        bool je = false;
        for (TElement* clen : kody->Members())
            if (auto* k = JakoTrida<TNasobny_LongInt>(clen); k && std::to_string(k->GetCISLO_LongInt()) == kus) je = true;
        if (!je) return false;
    }
    return true;
}

bool vyhovujeKodu(std::int32_t kod, const std::string& sloupec) {
    // The column holds a single code here and is not split at '/'. Empty accepts everything, "V"
    // any code but 0, and other text must equal the decimal form exactly, so "012" does not match
    // 12.
    if (sloupec.empty()) return true;
    if (sloupec == "V") return kod != 0;
    return sloupec == std::to_string(kod);
}

bool radekPlati(TDrKtgMrv& r, bool dohromady, TPorost& por, TPorostniSkupina& p, const std::string& zkratka,
                bool podpurna) {
    if (dohromady) {
        // In the joined form "a/b:c" asks for categories a and b and status c. Without a colon the
        // whole text is categories and the status sets no condition. Protection columns are not
        // consulted in this mode.
        const auto dvojtecka = r.Ktg_ZvlSt.find(':');
        const std::string ktg = r.Ktg_ZvlSt.substr(0, dvojtecka);
        const std::string zvl = dvojtecka == std::string::npos ? std::string() : r.Ktg_ZvlSt.substr(dvojtecka + 1);
        if (!vsechnyV(por.Kategorie1MN(), "KATEGORIE", kusy(ktg, true))) return false;
        if (!vsechnyV(por.ZvlStMN(), "ZVL_STATUT", kusy(zvl, false))) return false;
        return r.ObsahujeDrevinu(zkratka, podpurna);
    }
    if (!vsechnyV(por.Kategorie1MN(), "KATEGORIE", kusy(r.KtgMrv, true))) return false;
    if (!vsechnyV(por.ZvlStMN(), "ZVL_STATUT", kusy(r.ZvlStMRV, false))) return false;
    if (!vyhovujeSeznamu(p.EVL_KODmn(), r.Ochrana(TDrKtgMrv::EVL)) ||
        !vyhovujeSeznamu(p.NPP_KODmn(), r.Ochrana(TDrKtgMrv::NPP)) ||
        !vyhovujeSeznamu(p.NPR_KODmn(), r.Ochrana(TDrKtgMrv::NPR)))
        return false;
    if (!vyhovujeKodu(p.PO_KOD, r.Ochrana(TDrKtgMrv::PO)) || !vyhovujeKodu(p.CHKO_KOD, r.Ochrana(TDrKtgMrv::CHKO)) ||
        !vyhovujeKodu(p.NP_KOD, r.Ochrana(TDrKtgMrv::NP)) || !vyhovujeKodu(p.PP_KOD, r.Ochrana(TDrKtgMrv::PP)) ||
        !vyhovujeKodu(p.PR_KOD, r.Ochrana(TDrKtgMrv::PR)) || !vyhovujeKodu(p.SCHU_KOD, r.Ochrana(TDrKtgMrv::SCHU)))
        return false;
    return r.ObsahujeDrevinu(zkratka, podpurna);
}

// One candidate set number with its summed shares: s0 from the main species lookup, s1 from the
// supporting one. The number -1 gathers shares whose main lookup failed.
struct Slot {
    std::int32_t cislo;
    std::int32_t s0 = 0;
    std::int32_t s1 = 0;
};

// What the decision reads of a storey's place in the tree: the code-list
// container and the storey's group and stand.  Each is a walk up the owners,
// so a storey finds them once for all its species rather than once per
// species and list.
struct MistoEtaze {
    TCiselVamir* kontejner;
    // Must stay declared before por, whose initialiser reads it. Both are null when the storey has
    // no group, and hsProDrevinu then finds no row.
    TPorostniSkupina* p;
    TPorost* por;
    MistoEtaze(TEtaz& e, TCiselVamir* kontejner)
        : kontejner(kontejner), p(e.OwnerPorostniSkupina()), por(p ? p->OwnerPorost() : nullptr) {}
};

VysledekHS hsProDrevinu(const MistoEtaze& misto, const std::string& zkratka, bool podpurna) {
    auto [kontejner, p, por] = misto;
    TDrKtgMrvMN* radky = kontejner ? kontejner->DrKtgMrvMN() : nullptr;
    TDrKtgMrv* nalezeny = nullptr;
    if (radky && p && por) {
        const std::string bez = BezMezer(zkratka);
        const bool dohromady = radky->GetKTGaZvlStDohromady();
        // Goes from the last row to the first and stops at a match, so of several fitting rows the
        // one latest in the table decides.
        for (std::size_t i = radky->MemberCount(); i-- > 0 && !nalezeny;)
            if (auto* r = JakoTrida<TDrKtgMrv>(radky->Member(i)); r && radekPlati(*r, dohromady, *por, *p, bez, podpurna))
                nalezeny = r;
    }
    // Past this return the container and the group are known to be non-null, since a row is found
    // only when both exist; the code below uses them unchecked.
    if (!nalezeny) return {0, "V MORVIK jsem nenašel odpovídající řádek pro kategorii, zvl.st. a ochranu přírody."};
    TLesTypMrvMN* typy = kontejner->LesTypMrvMN();
    if (!typy || typy->MemberCount() == 0) return {0, "Chybí údaje v MORVIK(LesTypMrvMN)."};
    const int sloupec = typy->SloupecLesnihoTypu(p->LT);
    if (sloupec == -1) return {0, "Lesni typ \"" + p->LT + "\" neni v Morvik."};
    THospSoubMrvMN* soubory = kontejner->HospSoubMrvMN();
    const int i = soubory ? soubory->RadekPodleCisla(nalezeny->CisRadku) : -1;
    THospSoubMrv* radek = soubory && i >= 0 ? soubory->Radek(i) : nullptr;
    if (!radek) return {0, "V Morvik neexistuje řádek číslo " + std::to_string(nalezeny->CisRadku)};
    const std::int32_t n = CeleCisloZTextu(radek->HodnotaSloupce(sloupec));
    // The 9999 comes with an error text, so callers must test chyba before using the number. A
    // plain 0 is returned without an error.
    if (n < 0 || n > 9999) return {9999, "  Hosp.soub=" + std::to_string(n) + ". Příliš vysoké číslo."};
    return {n, {}};
}

VysledekHS hsDleSlozeniDrevin(TEtaz& e, TCiselVamir* kontejner) {
    std::vector<std::pair<std::string, std::int32_t>> podily;
    for (TElement* clen : e.DrevinaMN()->Members())
        if (auto* d = JakoTrida<TDrevina>(clen)) podily.emplace_back(d->DR_ZKR(), d->ZAST);
    // Afforestation rows count only when the storey has no species row at all; the two are never
    // mixed.
    if (podily.empty())
        for (TElement* clen : e.ZalesneniMN()->Members())
            if (auto* z = JakoTrida<TZalesneni>(clen)) podily.emplace_back(z->ZAL_DR(), z->ZAL_DR_P);
    if (podily.empty()) return {0, {}};
    std::vector<Slot> sloty;
    std::string chyby;
    // The slot of the number; null when the table is full (the marker -1 always has one).
    const auto slot = [&sloty](std::int32_t cislo) -> Slot* {
        // The returned pointer is good only until the next call, because push_back may move the
        // slots.
        for (Slot& s : sloty)
            if (s.cislo == cislo) return &s;
        std::size_t obsazeno = 0;
        for (const Slot& s : sloty) obsazeno += s.cislo != -1;
        if (cislo != -1 && obsazeno >= static_cast<std::size_t>(MaxHospodarskychSouboru)) return nullptr;
        sloty.push_back({cislo});
        return &sloty.back();
    };
    const MistoEtaze misto(e, kontejner);
    for (const auto& [zkratka, podil] : podily) {
        VysledekHS hlavni = hsProDrevinu(misto, zkratka, false);
        // A failed species keeps its weight under -1, so failures can outweigh the numbers found.
        if (!hlavni.chyba.empty()) {
            chyby += hlavni.chyba + " ";
            hlavni.cislo = -1;
        }
        Slot* s = slot(hlavni.cislo);
        if (!s) {
            chyby += "U dřeviny " + zkratka + " je v etáži více než " + std::to_string(MaxHospodarskychSouboru) +
                     " hospodářských souborů. ";
            s = slot(-1);
        }
        // Must come before the supporting lookup, whose slot call may invalidate s.
        s->s0 += podil;
        const VysledekHS podpurny = hsProDrevinu(misto, zkratka, true);
        if (podpurny.chyba.empty())
            if (Slot* t = slot(podpurny.cislo)) t->s1 += podil;
    }
    const Slot* vybrany = nullptr;
    // The strict comparison keeps the earlier slot on a tie.
    for (const Slot& s : sloty)
        if (!vybrany || s.s0 > vybrany->s0) vybrany = &s;
    // Below 50 the supporting shares count too. Slots with s0 40, s1 0 and s0 30, s1 30 compare as
    // 40 to 60, so the second wins; equal sums go to the larger s0.
    if (vybrany && vybrany->s0 < 50) {
        vybrany = nullptr;
        for (const Slot& s : sloty)
            if (!vybrany || s.s0 + s.s1 > vybrany->s0 + vybrany->s1 ||
                (s.s0 + s.s1 == vybrany->s0 + vybrany->s1 && s.s0 > vybrany->s0))
                vybrany = &s;
    }
    // Collected errors are returned only when no number wins; otherwise they are dropped.
    if (!vybrany || vybrany->cislo == -1) return {0, chyby};
    return {vybrany->cislo, {}};
}

}  // namespace

VysledekHS HSProDrevinu(TEtaz& e, const std::string& zkratka, bool podpurna) {
    return hsProDrevinu(MistoEtaze(e, e.ciselVamir()), zkratka, podpurna);
}

VysledekHS HSdleSlozeniDrevin(TEtaz& e) { return hsDleSlozeniDrevin(e, e.ciselVamir()); }

std::int32_t HSdleMorvikNas(TEtaz& e) { return HSdleMorvikNas(e, e.ciselVamir()); }

std::int32_t HSdleMorvikNas(TEtaz& e, TCiselVamir* kontejner) {
    VysledekHS v;
    if (kontejner) v = hsDleSlozeniDrevin(e, kontejner);
    if (v.cislo > 0) return v.cislo;
    // A caller that wants the error text instead of a message sets this field to the marker first.
    // The text, possibly empty, replaces the marker, so it must be set again before another call;
    // a positive result leaves it in place.
    if (e.ChybaHSDleMrv == "ZAPIS CHYBU") e.ChybaHSDleMrv = v.chyba;
    else if (!v.chyba.empty()) platform::ui::message(e.CeleOznaceni() + " : " + v.chyba);
    return v.cislo;
}

std::string zasahDleMRV(TEtaz& e) {
    TCiselVamir* kontejner = e.ciselVamir();
    // Without a container the text comes back as an ordinary result, so a caller can tell it apart
    // only by comparing the string.
    return kontejner ? kontejner->DoporucenyZasah(e.HS, e.VEK) : "neni CiselVamir";
}

}  // namespace forest
