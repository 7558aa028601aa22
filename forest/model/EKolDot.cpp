/*
 * Presents the current branch of a forest plan as one flat object, whose readers and writers reach
 * the tree through PrvekVzdy and PrvekKdyzJe by level. What a name yields therefore depends on
 * which elements are current, and navigation or the bulk edit works by moving them.
 * NastavVlastnostDlePodminky walks the tree, makes each visited row current, and evaluates a
 * condition and sets a property through the same facade. The query column classes at the end stand
 * apart: they hold a column's name, condition, export flag and type code for the property system.
 */
#include "forest/model/EKolDot.h"

#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "forest/base/ERozhodnuti.h"
#include "forest/base/LesPodminky.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/LHEvidence.h"
#include "framework/E_props.h"
#include "framework/T_Oper.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace forest {

namespace txt = platform::text;
using U = TUrovenPrezentace;

// The switch has no default, so a compiler can warn when a new level is left out; a value outside
// the enumeration falls through to the common base class TElement.
const fw::ClassInfo& TridaUrovne(TUrovenPrezentace uroven) {
    switch (uroven) {
    case U::LHC: return TLHC::staticClass();
    case U::Oddeleni: return TOddeleni::staticClass();
    case U::Dilec: return TDilec::staticClass();
    case U::Porost: return TPorost::staticClass();
    case U::ZvlSt: return TZvlSt::staticClass();
    case U::PorostniSkupina: return TPorostniSkupina::staticClass();
    case U::Etaz: return TEtaz::staticClass();
    case U::Drevina: return TDrevina::staticClass();
    case U::Poskozeni: return TPoskozeni::staticClass();
    case U::Zalesneni: return TZalesneni::staticClass();
    case U::RadekLHEvidence: return TRadekLHEvidence::staticClass();
    case U::Bezlesi: return TBezlesi::staticClass();
    case U::JinyPozemek: return TJinyPozemek::staticClass();
    case U::Ostatni: return TOstatni::staticClass();
    }
    return TElement::staticClass();
}

// --- Levels -------------------------------------------------------------------------------

TElement* TLHCPrezCele::PrvekVzdy(TUrovenPrezentace uroven) {
    // With no plan attached every level yields null, and the readers below turn that into an empty
    // text or 0.
    TLHC* lhc = lhc_.get();
    if (!lhc) return nullptr;
    switch (uroven) {
    case U::LHC: return lhc;
    case U::Oddeleni: return lhc->AktualniOddeleniVzdy();
    case U::Dilec: return lhc->AktualniDilecVzdy();
    case U::Porost: return lhc->AktualniPorostVzdy();
    case U::ZvlSt: return lhc->AktualniZvlStVzdy();
    case U::PorostniSkupina: return lhc->AktualniPorostniSkupinaVzdy();
    case U::Etaz: return lhc->AktualniEtazVzdy();
    case U::Drevina: return lhc->AktualniDrevinaVzdy();
    case U::Poskozeni: return lhc->AktualniPoskozeniVzdy();
    case U::Zalesneni: return lhc->AktualniZalesneniVzdy();
    // This level goes through the facade's own method, because the plan's method of the same name
    // returns the set of rows, not a row.
    case U::RadekLHEvidence: return AktualniRadekLHEvidenceVzdy();
    case U::Bezlesi: return lhc->AktualniBezlesiVzdy();
    case U::JinyPozemek: return lhc->AktualniJinyPozemekVzdy();
    case U::Ostatni: return lhc->AktualniOstatniVzdy();
    }
    return nullptr;
}

// Counterpart of PrvekVzdy for callers that must not add elements. Null means that there is no
// plan or no current element at that level, so the result has to be tested before use.
TElement* TLHCPrezCele::PrvekKdyzJe(TUrovenPrezentace uroven) {
    TLHC* lhc = lhc_.get();
    if (!lhc) return nullptr;
    switch (uroven) {
    case U::LHC: return lhc;
    case U::Oddeleni: return lhc->AktualniOddeleniKdyzJe();
    case U::Dilec: return lhc->AktualniDilecKdyzJe();
    case U::Porost: return lhc->AktualniPorostKdyzJe();
    case U::ZvlSt: {
        // Reached through the current stand, so without a current stand there is no answer.
        TPorost* por = lhc->AktualniPorostKdyzJe();
        return por ? por->ZvlStMN()->AktualniPrvekKdyzJe() : nullptr;
    }
    case U::PorostniSkupina: return lhc->AktualniPorostniSkupinaKdyzJe();
    case U::Etaz: return lhc->AktualniEtazKdyzJe();
    case U::Drevina: return lhc->AktualniDrevinaKdyzJe();
    case U::Poskozeni: return lhc->AktualniPoskozeniKdyzJe();
    case U::Zalesneni: return lhc->AktualniZalesneniKdyzJe();
    case U::RadekLHEvidence: {
        // The evidence rows hang on the storey, so they are looked up through the current storey
        // and its set.
        TEtaz* etaz = lhc->AktualniEtazKdyzJe();
        return etaz ? etaz->RadekLHEvidenceMN()->AktualniPrvekKdyzJe() : nullptr;
    }
    case U::Bezlesi: return lhc->AktualniBezlesiKdyzJe();
    case U::JinyPozemek: return lhc->AktualniJinyPozemekKdyzJe();
    case U::Ostatni: return lhc->AktualniOstatniKdyzJe();
    }
    return nullptr;
}

// Returns the current evidence row, or lets the set supply one. The row is marked with
// OznacNaZadost only if the member count grew during the call, that is, if it was really added; an
// existing row that merely became current stays unmarked.
TRadekLHEvidence* TLHCPrezCele::AktualniRadekLHEvidenceVzdy() {
    TLHC* lhc = lhc_.get();
    if (!lhc) return nullptr;
    TRadekLHEvidenceMN* radky = lhc->AktualniRadekLHEvidenceVzdy();
    if (auto* aktualni = JakoTrida<TRadekLHEvidence>(radky->AktualniPrvek())) return aktualni;
    // Has to be taken before AktualniPrvekVzdy, which may add a row; afterwards the two cases
    // could not be told apart.
    const std::size_t pred = radky->MemberCount();
    auto* radek = JakoTrida<TRadekLHEvidence>(radky->AktualniPrvekVzdy());
    if (radek && radky->MemberCount() > pred) radek->OznacNaZadost();
    return radek;
}

// --- Readers of their own ----------------------------------------------------------------

namespace {

// Length of one part of the owner's name. The three readers below cut the name at multiples of it:
// a name of 600 characters gives positions 0 to 254, 255 to 509 and 510 to 599.
constexpr std::size_t DilNazvu = 255;

std::string nazevMajetku(TLHCPrezCele& f) {
    auto* por = static_cast<TPorost*>(f.PrvekVzdy(U::Porost));
    return por ? por->MAJ_NAZ() : std::string();
}

}  // namespace

std::string TLHCPrezCele::MAJ_NAZ1() {
    const std::string nazev = nazevMajetku(*this);
    // A name of exactly 255 characters fits whole in the first part, and the second one is then
    // empty.
    return txt::length(nazev) <= DilNazvu ? nazev : txt::substr(nazev, 0, DilNazvu);
}

std::string TLHCPrezCele::MAJ_NAZ2() {
    const std::string nazev = nazevMajetku(*this);
    return txt::length(nazev) <= DilNazvu ? std::string() : txt::substr(nazev, DilNazvu, DilNazvu);
}

std::string TLHCPrezCele::MAJ_NAZ3() {
    const std::string nazev = nazevMajetku(*this);
    // The third part begins at 510, so names up to that length leave it empty.
    return txt::length(nazev) <= 2 * DilNazvu ? std::string() : txt::substr(nazev, 2 * DilNazvu, DilNazvu);
}

// Builds a key from the compartment number, padded on the left with '-' to four characters, and
// the codes of the four levels below it as they stand. Compartment 12 contributes "--12", so that
// the codes after it begin at a fixed position.
std::string TLHCPrezCele::OddDilPorPskEtMinus() {
    auto* odd = static_cast<TOddeleni*>(PrvekVzdy(U::Oddeleni));
    if (!odd) return {};
    std::string klic = DoplnZleva(std::to_string(odd->GetODD()), 4, U'-');
    klic += static_cast<TDilec*>(PrvekVzdy(U::Dilec))->GetDIL();
    klic += static_cast<TPorost*>(PrvekVzdy(U::Porost))->GetPOR();
    klic += static_cast<TPorostniSkupina*>(PrvekVzdy(U::PorostniSkupina))->GetPSK();
    klic += static_cast<TEtaz*>(PrvekVzdy(U::Etaz))->GetETAZ();
    return klic;
}

std::string TLHCPrezCele::PSK_CELEOZNACENI() {
    auto* psk = static_cast<TPorostniSkupina*>(PrvekVzdy(U::PorostniSkupina));
    if (!psk) return {};
    // The prefix comes from the owners of the group itself, not from the current stand, so it
    // matches the group even if the two were to differ.
    TPorost* por = psk->OwnerPorost();
    TDilec* dil = por ? por->OwnerDilec() : nullptr;
    const std::string cele = (dil ? dil->CeleOznaceni() : std::string()) + psk->GetPSK();
    // The first four characters are cut before the blanks are removed; the other way round the cut
    // would take a varying part of the designation.
    return BezMezer(txt::substr(cele, 4));
}

// Damage of one kind over the whole storey, in percent, weighted by the share of each species. It
// is reported only while the first species carrying that kind is current and is 0 for later ones,
// so adding it up over the species counts it once. Only existing elements are read, and a missing
// group, species or damage row gives 0.
std::int32_t TLHCPrezCele::POSKOZ_RZaEtaz() {
    TLHC* lhc = lhc_.get();
    if (!lhc || !lhc->AktualniPorostniSkupinaKdyzJe()) return 0;
    TDrevina* aktualni = lhc->AktualniDrevinaKdyzJe();
    TPoskozeni* poskozeni = aktualni ? lhc->AktualniPoskozeniKdyzJe() : nullptr;
    TEtaz* etaz = aktualni ? aktualni->OwnerEtaz() : nullptr;
    if (!poskozeni || !etaz) return 0;
    const std::int32_t druh = poskozeni->GetPOSKOZ_D();
    double podil = 0;
    // True until the walk reaches the current species; a matching row found before that means that
    // an earlier species already reports the total.
    bool pred = true;
    for (TElement* clen : etaz->DrevinaMN()->Members()) {
        auto* dr = JakoTrida<TDrevina>(clen);
        if (!dr) continue;
        // Cleared before the damage rows are read, so the current species' own rows are counted.
        if (dr == aktualni) pred = false;
        for (TElement* radek : dr->PoskozeniMN()->Members()) {
            auto* p = JakoTrida<TPoskozeni>(radek);
            if (!p || p->GetPOSKOZ_D() != druh) continue;
            // The total belongs to the first species that carries the code.
            if (pred) return 0;
            // Both values are percentages. Damage 40 on a species with share 50 gives 0.4 * 0.5 =
            // 0.2, damage 20 on another with share 50 adds 0.1, and the result is 30.
            podil += (p->POSKOZ_R / 100.0) * (dr->ZAST / 100.0);
        }
    }
    return static_cast<std::int32_t>(txt::roundHalfEvenToInt(podil * 100));
}

std::string TLHCPrezCele::ZkrUznDr() {
    TEntity* radky = zkratky_.get();
    // Without a set of abbreviations the text is the word "nil", not an empty string; callers that
    // test for emptiness must know this.
    return radky ? SpojRuzneZkratky(radky) : std::string("nil");
}

std::string TLHCPrezCele::KategorieVcetnePrekryvu() {
    auto* por = static_cast<TPorost*>(PrvekVzdy(U::Porost));
    return por ? por->Kategorie1MN()->KategorieVcetnePrekryvu() : std::string();
}

void TLHCPrezCele::SetKategorieVcetnePrekryvu(const std::string& text) {
    auto* por = static_cast<TPorost*>(PrvekVzdy(U::Porost));
    if (!por) return;
    por->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu(text);
    por->Zhmotni();
}

std::int32_t TLHCPrezCele::MusiBytMZDi() {
    // The flag is an integer, 1 or 0, and a missing storey reads as 0.
    auto* etaz = static_cast<TEtaz*>(PrvekVzdy(U::Etaz));
    return etaz && etaz->MusiBytMZD() ? 1 : 0;
}

std::int32_t TLHCPrezCele::MusiBytDTOi() {
    auto* etaz = static_cast<TEtaz*>(PrvekVzdy(U::Etaz));
    return etaz && etaz->MusiBytDTO() ? 1 : 0;
}

// --- Species navigation and switches --------------------------------------------------------

void TLHCPrezCele::NastavNaPrvniDrevinu() {
    TLHC* lhc = lhc_.get();
    TEtaz* etaz = lhc ? lhc->AktualniEtazKdyzJe() : nullptr;
    TDrevinaMN* dreviny = etaz ? etaz->DrevinaMN() : nullptr;
    // An empty set is left alone, so the current species changes only when there is a first one to
    // move to.
    if (dreviny && dreviny->MemberCount() > 0) dreviny->SetAktualniPrvek(dreviny->Member(0));
}

void TLHCPrezCele::NastavNaDalsiDrevinu() {
    TLHC* lhc = lhc_.get();
    if (TEtaz* etaz = lhc ? lhc->AktualniEtazKdyzJe() : nullptr) etaz->DrevinaMN()->NaDalsiPrvek();
}

std::int32_t TLHCPrezCele::PosledniDrevina() {
    TLHC* lhc = lhc_.get();
    TEtaz* etaz = lhc ? lhc->AktualniEtazKdyzJe() : nullptr;
    if (!etaz) return 0;
    TDrevinaMN* dreviny = etaz->DrevinaMN();
    // The position counts from 0: with three species, position 2 gives 3 == 3 and the answer 1,
    // position 1 gives 0.
    return static_cast<std::int32_t>(dreviny->MemberCount()) == dreviny->PoradiAktualnihoPrvku() + 1 ? 1 : 0;
}

std::int32_t TLHCPrezCele::ProvadetDrevinaExit() { return Stav().ProvadetExitDreviny; }
std::int32_t TLHCPrezCele::ZobrazovatPoskozeni() { return Stav().ZobrazovatPoskozeni; }
std::int32_t TLHCPrezCele::NabizetZast100() { return Stav().NabizetZast100; }

// --- The conditional bulk edit ------------------------------------------------------------

namespace {

// Visits the members of the set by index, each made current first.  The
// count is taken at the start; the walk ends at the set's end when the set
// shrinks on the way, and ends at once when the set itself is freed.
template <class T, class F>
void projdi(TLesniMnozina* mnozina, F&& navstiv) {
    if (!mnozina) return;
    // The visitor may change the tree and free this very set, so the raw pointer is not used after
    // the first visit; each round asks the weak one again.
    const fw::Weak<TLesniMnozina> ziva(mnozina);
    const std::size_t pocet = mnozina->MemberCount();
    for (std::size_t i = 0; i < pocet; ++i) {
        TLesniMnozina* m = ziva.get();
        // The count from the start bounds the walk, so members appended by a visit are not
        // visited; this test covers a set that has become shorter.
        if (!m || i >= m->MemberCount()) return;
        T* prvek = JakoTrida<T>(m->Member(i));
        // Members of another class are passed over without becoming current.
        if (!prvek) continue;
        // Must precede the visit, because the condition and the property reach the row through the
        // current elements.
        m->SetAktualniPrvek(prvek);
        // Handed over as a weak pointer so that the visitor can find out whether its own row
        // outlived a change.
        navstiv(fw::Weak<T>(prvek));
    }
}

// Whether the current element of level `u` lies on the branch of the row
// of level `radek` that is tested: its own level, the levels above it, and
// the rows the stand and the storey keep beside their main chain.  Any other
// level's current element belongs to some other row.
bool naVetvi(U radek, U u) {
    auto jeden = [radek](std::initializer_list<U> urovne) {
        for (U x : urovne)
            if (x == radek) return true;
        return false;
    };
    switch (u) {
    case U::LHC:
    case U::Oddeleni:
    case U::Dilec:
    case U::Porost:
    case U::ZvlSt: return true;
    // A group is on the branch of everything below it, but not of a non-stocked-land row, which
    // hangs on the stand beside the groups.
    case U::PorostniSkupina: return jeden({U::PorostniSkupina, U::Etaz, U::Drevina, U::Poskozeni});
    case U::Etaz:
    case U::Zalesneni:
    // Planting and evidence rows belong to the storey, so they count as on the branch wherever the
    // storey does.
    case U::RadekLHEvidence: return jeden({U::Etaz, U::Drevina, U::Poskozeni});
    case U::Drevina: return jeden({U::Drevina, U::Poskozeni});
    case U::Poskozeni:
    case U::Bezlesi:
    case U::JinyPozemek:
    // These rows have nothing tested beneath them, so only a row of the same level may use their
    // names.
    case U::Ostatni: return radek == u;
    }
    return false;
}

// The level of a data name of the facade (letters a to z folded); none for
// the actions and other names outside the table.
std::optional<U> urovenJmena(std::string_view jmeno) {
    auto stejne = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            auto mala = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            if (mala(a[i]) != mala(b[i])) return false;
        }
        return true;
    };
    // Only properties and special items have a level that matters here; the first entry with the
    // name decides.
    for (const TPolozkaPrezentace& p : SlovnikPrezentace())
        if (p.druh == TPolozkaPrezentace::Druh::Vlastnost || p.druh == TPolozkaPrezentace::Druh::Zvlastni)
            if (stejne(p.jmeno, jmeno)) return p.uroven;
    return std::nullopt;
}

// The levels of the facade's data names that the condition text names
// (words outside quotes; operators and functions are no data names).
std::vector<U> urovnePodminky(std::string_view text) {
    // A level named several times is stored several times, which only repeats the same test later.
    std::vector<U> urovne;
    auto pismeno = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto cislice = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            // Quoted text is skipped whole: in X1 = 'Y2' only X1 is looked up. A quote that is
            // never closed runs to the end of the text.
            const std::size_t konec = text.find(c, i + 1);
            i = konec == std::string_view::npos ? text.size() : konec + 1;
        } else if (pismeno(c)) {
            std::size_t j = i;
            while (j < text.size() && (pismeno(text[j]) || cislice(text[j]))) ++j;
            // Words unknown to the table, such as operators, add no level and so do not restrict
            // where the condition is tested.
            if (const auto u = urovenJmena(text.substr(i, j - i))) urovne.push_back(*u);
            i = j;
        } else {
            ++i;
        }
    }
    return urovne;
}

}  // namespace

// Sets the property to the given value on the rows of the compartment that meet the condition.
// Rows are tested at the lowest level that exists: a stand without groups stands for itself, a
// storey with species is tested once per species, or per damage row where there are some. A storey
// property is thus written as soon as one of its species matches, and again for each further
// match. The walk moves the current elements and does not put them back.
void TLHCPrezCele::NastavVlastnostDlePodminky(std::string_view podminka, std::string_view jmeno,
                                              std::string_view hodnota) {
    TLHC* lhc = lhc_.get();
    TOddeleni* odd = lhc ? lhc->Oddeleni() : nullptr;
    if (!odd) return;
    // Built once and evaluated for every row; the unique_ptr releases the tree on each way out.
    const std::unique_ptr<TCondition> strom = VytvorPodminku(podminka);
    // Null for a name the facade does not have; then nothing is set on any row.
    const fw::PropInfo* vlastnost = classInfo().findProp(jmeno);
    // A name of a level that is not on the tested row's branch is not set
    // there: the current element of that level belongs to another row (a
    // storey value would land on the last storey made current while a
    // non-stocked-land row is tested) or would be created as a new row.
    // The same holds for the names the condition reads: a row is tested only
    // where every level they come from is on its branch.
    const std::optional<U> urovenVlastnosti = urovenJmena(jmeno);
    // Gathered once from the text, before the walk, since the levels do not depend on the row.
    const std::vector<U> urovneCteni = urovnePodminky(podminka);
    auto pouzij = [&](U testovany) {
        // A property found by findProp but absent from the name table has no level, so it is not
        // held to a branch.
        if (!vlastnost || (urovenVlastnosti && !naVetvi(testovany, *urovenVlastnosti))) return;
        // One level off the branch is enough to skip the row, even if the condition could be met
        // without it.
        for (U u : urovneCteni)
            if (!naVetvi(testovany, u)) return;
        // The facade itself is both what the condition reads and what is written, so it works on
        // the elements made current by the walk.
        if (SplnujePodminku(this, strom.get())) SetPropFromString(this, *vlastnost, hodnota);
    };
    // Visitor for the sets at the ends of the branches: it needs only the level, as projdi has
    // already made the row current.
    auto radek = [&](U testovany) { return [&pouzij, testovany](auto) { pouzij(testovany); }; };

    // Sets a row lacks are not created: the walk adds nothing to the tree.
    auto prazdna = [](TLesniMnozina* m) { return !m || m->MemberCount() == 0; };
    projdi<TDilec>(odd->DilecMN(), [&](fw::Weak<TDilec> d) {
        projdi<TPorost>(d->PorostMNKdyzJe(), [&](fw::Weak<TPorost> s) {
            // Tested here only if no group exists, otherwise the stand would be tested both on its
            // own and through its groups.
            if (prazdna(s->PorostniSkupinaMNKdyzJe())) pouzij(U::Porost);
            // Setting a property can free the row just tested, so it is asked for again before its
            // sets are read.
            if (!s) return;
            projdi<TPorostniSkupina>(s->PorostniSkupinaMNKdyzJe(), [&](fw::Weak<TPorostniSkupina> g) {
                if (prazdna(g->EtazMNKdyzJe())) pouzij(U::PorostniSkupina);
                if (!g) return;
                projdi<TEtaz>(g->EtazMNKdyzJe(), [&](fw::Weak<TEtaz> e) {
                    if (prazdna(e->DrevinaMNKdyzJe())) pouzij(U::Etaz);
                    if (!e) return;
                    projdi<TDrevina>(e->DrevinaMNKdyzJe(), [&](fw::Weak<TDrevina> r) {
                        if (prazdna(r->PoskozeniMNKdyzJe())) {
                            pouzij(U::Drevina);
                            // Leaves at once, so the species is not touched again after a write
                            // that may have freed it.
                            return;
                        }
                        projdi<TPoskozeni>(r->PoskozeniMNKdyzJe(), radek(U::Poskozeni));
                    });
                });
            });
            // The walk through the groups may have removed the stand; the same test is repeated
            // before each of its remaining sets.
            if (!s) return;
            projdi<TBezlesi>(s->BezlesiMNKdyzJe(), radek(U::Bezlesi));
            if (!s) return;
            projdi<TJinyPozemek>(s->JinyPozemekMNKdyzJe(), radek(U::JinyPozemek));
            if (!s) return;
            projdi<TOstatni>(s->OstatniMNKdyzJe(), radek(U::Ostatni));
        });
    });
}

// --- Query columns --------------------------------------------------------------------------

namespace {
// The position is the type code kept in TypKolonky, from 0 for "Unknown" to 17 for "DynArray".
// Reordering or inserting a name would change the meaning of stored codes.
constexpr std::string_view NazvyTypu[] = {"Unknown", "Integer", "Char",   "Enumeration", "Float",     "String",
                                          "Set",     "Class",   "Method", "WChar",       "LString",   "WString",
                                          "Variant", "Array",   "Record", "Interface",   "Int64",     "DynArray"};
}  // namespace

std::string_view NazevTypuKolonky(int kod) {
    // Codes outside the table, negative ones included, give an empty name. The sign is tested
    // first because the code serves as an index.
    return kod >= 0 && kod < static_cast<int>(std::size(NazvyTypu)) ? NazvyTypu[kod] : std::string_view();
}

void TKolonkaDotazu::SetExportovat(const std::string& text) {
    // Reduces free text to two values by its first letter: " ano" and "A" become "ANO", while
    // "ne", an empty text and anything else become "NE".
    exportovat_ = txt::upper(txt::trim(text)).starts_with('A') ? "ANO" : "NE";
}

std::string TKolonkaDotazu::GetTypeKind_nazev() const { return std::string(NazevTypuKolonky(TypKolonky)); }

void TKolonkaDotazu::SetTypeKind_nazev(const std::string& nazev) {
    // The comparison is exact, including case, and an unknown name leaves the code as it was. The
    // 18 positions fit the one-byte code.
    for (std::size_t kod = 0; kod < std::size(NazvyTypu); ++kod)
        if (NazvyTypu[kod] == nazev) TypKolonky = static_cast<std::uint8_t>(kod);
}

// Exportovat and TypeKind_nazev are registered with their accessors, so values set by name pass
// through the same normalising and lookup as direct calls. The type is published by its name and
// not by its number.
FP_DEFINE_CLASS(TKolonkaDotazu,
    fw::field<&Self::Kolonka>("Kolonka"),
    fw::field<&Self::Objekt>("Objekt"),
    fw::field<&Self::Podminka>("Podminka"),
    fw::prop<&Self::GetExportovat, &Self::SetExportovat>("Exportovat"),
    fw::prop<&Self::GetTypeKind_nazev, &Self::SetTypeKind_nazev>("TypeKind_nazev"),
    fw::field<&Self::DelkaFtString>("DelkaFtString"))

TKolonkaDotazuMN::TKolonkaDotazuMN() {
    // Tells the set the class of its members, which the generic set code cannot know by itself.
    NastavTriduPrvku(TKolonkaDotazu::staticClass());
    PredponaName = "KOL_DOT";
}

FP_DEFINE_CLASS(TKolonkaDotazuMN,
    fw::field<&Self::Nazev>("Nazev"),
    fw::field<&Self::OdkudPochazi>("OdkudPochazi"))

}  // namespace forest
