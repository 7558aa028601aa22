// The catalogue of the checks: the order of the numbers at each level and
// one row per check and level.
#include <algorithm>

#include "forest/base/Lescisel.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOdd.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/brandel/Kontroly.h"
#include "programs/brandel/KontrolyKatalogu.h"

namespace brandel {

namespace txt = platform::text;
using namespace forest;
using T = TabulkaCiselniku;

// --- The order of the numbers at each level ----------------------------------------------------

namespace {

// Each array lists, for one level, the check numbers in their order; the rows themselves stand in
// kKatalog in a different sequence, grouped by topic. Every number in an array has at least one
// row of the same level in kKatalog and the reverse holds too, so a check added to one place has
// to be added to the other.
constexpr int kOddeleni[] = {72, 103};
// A number does not name a row by itself: 84 stands here and in kPorost with different functions,
// and 1 has two rows at this level. Level and number together pick out the rows.
constexpr int kDilec[] = {1, 2, 5, 84};
// The order is not numeric: 125 comes after 128, and 120 before 7, so sorting this list would
// change the sequence of the findings.
constexpr int kPorost[] = {3,  4,  6,   84,  8,   120, 7,   18,  19,  11,  20,  21,  22, 30,
                           32, 39, 40, 97, 101, 102, 123, 117, 124, 126, 127, 128, 125};
// Shared by three levels, so each number here needs a row for Ostatni, for JinyPozemek and for
// Bezlesi in kKatalog.
constexpr int kPozemek[] = {72, 70, 71, 68, 69, 98, 117};
constexpr int kKategorie[] = {7};
constexpr int kSkupina[] = {83, 111, 114, 23, 24, 25, 105, 106, 107, 108, 26,
                            29, 31,  16,  72, 70, 71, 68,  69,  98,  117, 96};
constexpr int kEtaz[] = {10, 9,  27, 12, 13, 62, 63,  64, 14, 15, 17, 41, 42, 43, 44,  45,  46, 100, 47, 49, 50, 51, 52,
                         53, 54, 56, 57, 59, 60, 58,  55, 67, 82, 104, 85, 122, 86, 87, 89, 91, 90, 93, 92, 112, 118};
constexpr int kDrevina[] = {33, 34, 35, 36, 110, 109, 113, 121};
constexpr int kDrevinaChranena[] = {65, 66, 94, 95};
constexpr int kPoskozeni[] = {37, 88};
constexpr int kZalesneni[] = {28, 38, 48};

}  // namespace

// The spans refer to the constant arrays above, which live as long as the program, so a caller may
// keep them. The switch has no default branch, and a level without a case falls through to the
// empty span at the end.
std::span<const int> PoradiKontrol(Uroven uroven) {
    switch (uroven) {
        case Uroven::Oddeleni: return kOddeleni;
        case Uroven::Dilec: return kDilec;
        case Uroven::Porost: return kPorost;
        // The three kinds of land row run the same checks in the same order and therefore share
        // one array.
        case Uroven::Ostatni:
        case Uroven::JinyPozemek:
        case Uroven::Bezlesi: return kPozemek;
        case Uroven::Kategorie: return kKategorie;
        case Uroven::PorostniSkupina: return kSkupina;
        case Uroven::Etaz: return kEtaz;
        case Uroven::Drevina: return kDrevina;
        case Uroven::DrevinaChranena: return kDrevinaChranena;
        case Uroven::Poskozeni: return kPoskozeni;
        case Uroven::Zalesneni: return kZalesneni;
    }
    // An empty span means that the level has no checks; a loop over it does nothing.
    return {};
}

// --- Helpers of the checks -------------------------------------------------------------------------

namespace {

// The first character of a label and the one whose code is one less.
char32_t PrvniZnak(const std::string& s) {
    // The UTF-8 label is decoded first, so that a letter of several bytes counts as one character.
    // An empty label gives code 0, which lies below every letter and so fails the range tests of
    // checks 1 and 3 without a separate test for emptiness.
    const std::u32string u = txt::toUtf32(s);
    return u.empty() ? U'\0' : u.front();
}
// Gives a label of a single character: "C" becomes "B". The label must not be empty, because code
// 0 minus one would wrap round; checks 2 and 4 return early for an empty label before they call
// this.
std::string Predchozi(const std::string& s) { return txt::fromUtf32(std::u32string(1, PrvniZnak(s) - 1)); }

// The stand of the label in the sub-compartment; the current stand stays.
TPorost* PorostJmenem(TDilec& dilec, const std::string& jmeno) {
    // A sub-compartment without a set of stands is answered like one where the name was not found.
    TPorostMN* porosty = dilec.PorostMNKdyzJe();
    if (!porosty) return nullptr;
    // The look-up by name works by moving the set's current element, so the old position is noted
    // first. It is kept only when it is really a member of the set; otherwise null is put back
    // below.
    TElement* puvodni = porosty->AktualniPrvekJeClenem() ? porosty->AktualniPrvek() : nullptr;
    porosty->SetJmenoAktualnihoPrvku(jmeno);
    TPorost* nalezeny = porosty->Porost();
    // The result is already held in a local pointer, so moving the current element back does not
    // affect it. Without this step the caller's set would be left standing on the stand that was
    // looked up.
    porosty->SetAktualniPrvek(puvodni);
    return nalezeny;
}

// The template parameter T hides the file's alias T for the code-list tables inside this function.
template <class T, class M>
std::vector<T*> Radky(M* mnozina) {
    // The result is a separate list of pointers in the order of the set; it does not own the
    // elements. A null set gives an empty list, so callers can pass the result of a KdyzJe method
    // straight in and loop over nothing.
    std::vector<T*> v;
    if (!mnozina) return v;
    // Members that are not of class T are left out, so the list can be shorter than the set's
    // MemberCount; check 120 uses both figures.
    for (TElement* e : mnozina->Members())
        if (T* p = JakoTrida<T>(e)) v.push_back(p);
    return v;
}

// Whether the element of the stand takes the unit's rows of the
// stand-category table: the stand lies in the compartment being checked,
// which has no rows of its own there (asked once per compartment), and the
// element reaches the hub of the run.  Every such element gets the same
// answers from the table, so they are read once for the run.
bool BereRadkyJednotky(Kontext& k, TObecnyLesniPrvek& prvek, TPorost& por) {
    // Without the memory of a run, or without its hub, there is nothing to share and each element
    // computes its own answer.
    PametBehu* pamet = k.pamet;
    if (!pamet || !pamet->ciselnik) return false;
    // The optional has three states: not asked yet, asked with yes, asked with no. Only the first
    // one leads to the table, so later elements reuse the answer.
    if (!pamet->oddeleniBezRadku) {
        bool bez = false;
        try {
            // A missing hub leaves the answer at false, which sends every element to its own
            // computation. The same happens after an exception: false is stored below and the
            // question is not repeated in this run.
            tciselnik* hub = k.oddeleni.Ciselnik();
            bez = hub && !MaOddeleniRadkyPorostu(std::to_string(k.oddeleni.GetODD()), hub->Tb_PorKtg1());
        } catch (const std::exception&) {
            // the stand's own look-ups meet the error as before
        }
        pamet->oddeleniBezRadku = bez;
    }
    // Rows of the compartment's own could give its elements differing answers, so in that case
    // nothing is shared.
    if (!*pamet->oddeleniBezRadku) return false;
    TDilec* dil = por.OwnerDilec();
    // The stand must hang under the very compartment object being checked, and the element must
    // reach the same hub as the run; an element on another hub could read other tables and must
    // not take the kept answer.
    return dil && dil->OwnerOddeleni() == &k.oddeleni && prvek.Ciselnik() == pamet->ciselnik;
}

// The answer of the stand-category table for the element: computed, or
// kept in `pamet` for the elements that take the unit's rows.
template <class F>
std::string ZTabulkyKategorii(Kontext& k, TObecnyLesniPrvek& prvek, TPorost& por,
                              std::optional<std::string> PametBehu::*pamet, F vypocet) {
    // Elements that do not qualify neither read nor fill the memory, so their answers cannot leak
    // into those of the others.
    if (!BereRadkyJednotky(k, prvek, por)) return vypocet();
    // The pointer to member chooses the slot of PametBehu, one for each kind of question: checks
    // 8, 126 and 127 each pass their own. Two different questions must never share a slot.
    std::optional<std::string>& odpoved = k.pamet->*pamet;
    // An empty text is a valid answer and is kept as well, since the test is for a filled optional
    // and not for a filled string. If the computation throws, the slot stays unfilled and the next
    // element computes again.
    if (!odpoved) odpoved = vypocet();
    return *odpoved;
}

std::string Text(TElement* prvek, std::string_view vlastnost) { return prvek->GetPropertyValue(vlastnost); }
// Checks 101, 102 and 123 take a name that begins with an asterisk as the sign of a wrong
// abbreviation. An empty name does not count as one.
bool ZacinaHvezdickou(const std::string& s) { return !s.empty() && s.front() == '*'; }

// A code-list row of the catalogue.
constexpr Kontrola Ciselnik(int cislo, Uroven uroven, int hloubka, const char* vlastnost, T tabulka, const char* pole,
                            Prazdna prazdna, const char* zprava) {
    // Only the fields of a code-list row are set; the others, funkce among them, keep the defaults
    // of Kontrola.
    Kontrola k;
    k.cislo = cislo;
    k.uroven = uroven;
    k.hloubka = hloubka;
    k.vlastnost = vlastnost;
    k.tabulka = tabulka;
    k.pole = pole;
    k.prazdna = prazdna;
    k.zprava = zprava;
    return k;
}

// A row with logic of its own.
constexpr Kontrola Vlastni(int cislo, Uroven uroven, int hloubka, void (*funkce)(Kontext&)) {
    // The check is a plain function pointer, so the lambdas in the table must not capture
    // anything; all they need comes through Kontext. The code-list fields keep their defaults.
    Kontrola k;
    k.cislo = cislo;
    k.uroven = uroven;
    k.hloubka = hloubka;
    k.funkce = funkce;
    return k;
}

// Short names that keep the table rows narrow; they say how a code-list row treats an empty value.
constexpr auto P = Prazdna::Projde;
constexpr auto C = Prazdna::Chyba;
constexpr auto DIL = Uroven::Dilec;
constexpr auto POR = Uroven::Porost;

// --- Sub-compartments, stands and categories ------------------------------------------------------

const Kontrola kKatalog[] = {
    // sub-compartments
    Vlastni(1, DIL, 1,
            [](Kontext& k) {
                if (txt::length(k.dilec->GetDIL()) != 1) k.Zapis("Chybné označení dílce - počet znaků různý od jedné");
            }),
    Vlastni(1, DIL, 1,
            [](Kontext& k) {
                const char32_t z = PrvniZnak(k.dilec->GetDIL());
                // Looks at the first character only, while the row above covers the length. "a" is
                // reported because its code 97 is above that of Z, 90; an empty label is reported
                // here as code 0, and by the length row as well.
                if (z < U'A' || z > U'Z') k.Zapis("Chybné označení dílce - Dílec musí být označen velkým písmenem.");
            }),
    Vlastni(2, DIL, 1,
            [](Kontext& k) {
                const std::string& dil = k.dilec->GetDIL();
                // The first label of the series has no predecessor. The comparison also catches
                // the empty label, which must not reach Predchozi.
                if (dil <= std::string("A")) return;
                const std::string p = Predchozi(dil);
                // For "C" the compartment is asked for "B". Only the direct predecessor is looked
                // up: with A and D present, D reports the missing "C" and nothing is said about
                // "B".
                if (!k.oddeleni.DilecJmenem(p)) k.Zapis(Sablona("Chybí předcházející dílec \"{}\"", {p}));
            }),
    Vlastni(5, DIL, 1,
            [](Kontext& k) {
                TPorostMN* porosty = k.dilec->PorostMNKdyzJe();
                // No set of stands, an empty set and two or more stands all lead to the same
                // finding.
                if (!porosty || porosty->PocetPrvku() != 1) k.Zapis("V dilci není jen jeden porost");
            }),
    Vlastni(84, DIL, 1,
            [](Kontext& k) {
                const std::string& dil = k.dilec->GetDIL();
                if (dil.empty()) {
                    // An empty label is told to the user in a message box and not written as a
                    // finding; the check then ends, as there is no character to test.
                    platform::ui::message(" V oddělení " + std::to_string(k.oddeleni.GetODD()) + " chybí dílce");
                    return;
                }
                // Only the first character is tested. The two-letter CH named in the text begins
                // with C and falls to the length row of check 1.
                const char32_t z = PrvniZnak(dil);
                if (z == U'I' || z == U'Q') k.Zapis("Chybné označení dílce - nesmí být použito I,CH,Q.");
            }),

    // stands
    Vlastni(3, POR, 2,
            [](Kontext& k) {
                if (txt::length(k.porost->GetPOR()) != 1) k.Zapis("Chybné označení porostu - počet znaků různý od jedné");
            }),
    Vlastni(3, POR, 2,
            [](Kontext& k) {
                const char32_t z = PrvniZnak(k.porost->GetPOR());
                // The counterpart of check 1 for small letters: "A", code 65, lies below a, 97,
                // and is reported, as is an empty label with code 0.
                if (z < U'a' || z > U'z') k.Zapis("Chybné označení porostu - Porost musí být označen malým písmenem.");
            }),
    Vlastni(4, POR, 2,
            [](Kontext& k) {
                const std::string& por = k.porost->GetPOR();
                // As in check 2, the first label and the empty one have no predecessor, and the
                // empty one must not reach Predchozi.
                if (por <= std::string("a")) return;
                const std::string p = Predchozi(por);
                // The search goes through PorostJmenem so that the current stand of the
                // sub-compartment is the same before and after the check.
                if (!PorostJmenem(*k.dilec, p)) k.Zapis(Sablona("Chybí předcházející porost \"{}\"", {p}));
            }),
    Vlastni(6, POR, 2,
            [](Kontext& k) {
                // Stand "a" in sub-compartment "A" passes, "b" in "A" is reported. Only the
                // stand's label is raised to capitals; the other is compared as it is stored.
                if (txt::upper(k.porost->GetPOR()) != k.dilec->GetDIL()) k.Zapis("Porost je jiný než dílec");
            }),
    Vlastni(84, POR, 2,
            [](Kontext& k) {
                const std::string& por = k.porost->GetPOR();
                if (por.empty()) {
                    std::string text;
                    try {
                        text = " V dílci " + k.dilec->CeleOznaceni() + " chybí porosty.";
                    } catch (const std::exception&) {
                        // When the full label of the sub-compartment cannot be built, the message
                        // names the compartment by its number instead, so the user is still told
                        // something and the exception ends here.
                        text = " V oddělení " + std::to_string(k.oddeleni.GetODD()) + " chybí dílce";
                    }
                    platform::ui::message(text);
                    return;
                }
                const char32_t z = PrvniZnak(por);
                if (z == U'i' || z == U'q') k.Zapis("Chybné označení porostu - nesmí být použito i,ch,q.");
            }),
    Vlastni(8, POR, 2,
            [](Kontext& k) {
                TPorost& p = *k.porost;
                // The stand is both the element that asks and the stand whose place is tested. The
                // lambda runs only when no kept answer can be used.
                const std::string tabulka = ZTabulkyKategorii(k, p, p, &PametBehu::kategorieJednotky, [&] {
                    return p.KategorieVcetnePrekryvu_zTabulkyPorostu();
                });
                const std::string porost = k.porost->Kategorie1MN()->KategorieVcetnePrekryvu();
                if (porost != tabulka)
                    k.Zapis(Sablona("Kategorie v tabulce  Kategorie porostů :\"{}\" se liší od kategorie v porostu \"{}\"",
                                    {tabulka, porost}));
            }),
    Vlastni(120, POR, 2,
            [](Kontext& k) {
                TKategorie1MN* mn = k.porost->Kategorie1MN();
                const auto radky = Radky<TKategorie1>(mn);
                // Judged by the number of members of any class. The return keeps the checks on
                // overlaps away from an empty set; check 7 reports the same text for a stand
                // without category rows.
                if (mn->MemberCount() == 0) {
                    k.Zapis("Není vyplněna kategorie");
                    return;
                }
                // The rules below concern overlaps, which need at least two rows.
                if (mn->MemberCount() < 2) return;
                // One finding is written for each row with category 10, wherever it stands among
                // the rows.
                for (TKategorie1* r : radky)
                    if (r->KATEGORIE == "10") k.Zapis("Kategorie 10 nesmí mít žádný překryv.");
                for (TKategorie1* r : radky)
                    if (r->KATEGORIE.empty()) k.Zapis("Kategorie obsahují nevyplněný řádek");
                // Writing i + 1 < size avoids the wrap-round that size - 1 would give for an empty
                // list. Neighbours are compared as text: "21" before "31" passes, as do equal
                // values, while "31" before "21" is reported. An empty row after a filled one is
                // reported here too, besides the finding above.
                for (std::size_t i = 0; i + 1 < radky.size(); ++i)
                    if (radky[i]->KATEGORIE > radky[i + 1]->KATEGORIE)
                        k.Zapis(Sablona("Kategorie {} nesmí být nadřazená katgorii{}",
                                        {radky[i]->KATEGORIE, radky[i + 1]->KATEGORIE}));
            }),
    Vlastni(7, POR, 2,
            [](Kontext& k) {
                // At this level number 7 asks only whether a category row exists; the row with
                // number 7 at the Kategorie level looks the codes up.
                if (Radky<TKategorie1>(k.porost->Kategorie1MN()).empty()) k.Zapis("Není vyplněna kategorie");
            }),
    Ciselnik(18, POR, 2, "MAJ_DRUH", T::tb_Druh_vla, "Kod", C, "Označení druhu majitele\"{}\" neni v číselníku."),
    Ciselnik(19, POR, 2, "ZVL_STATUT", T::tb_ZVL_Stat, "Kod", P,
             "Označení zvlaštního statusu \"{}\" neni v číselníku."),
    Ciselnik(11, POR, 2, "PAS_OHR", T::Tb_PaOh, "Kod", P, "Označení pasmo ohrožení\"{}\" neni v číselníku."),
    Ciselnik(20, POR, 2, "LES_OBL", T::tb_LeOb98, "Kod", C, "Označení lesní oblasti\"{}\" neni v číselníku."),
    Ciselnik(21, POR, 2, "SDR_POR", T::tb_sdr_por, "Kod", C,
             "Označení v kolonce sdružený porost\"{}\" neni v číselníku."),
    Ciselnik(22, POR, 2, "DRUH_POZ", T::tb_Druh_poz, "Kod", P, "Označení druhu pozemku\"{}\" není v číselníku."),
    Ciselnik(30, POR, 2, "MAJ_KOD", T::tb_Majetky, "MAJ_KOD", C, "Číslo majitele \"{}\" neni v číselníku."),
    Ciselnik(32, POR, 2, "OLH", T::tb_OLH, "Kod", C, "Číslo odb.les.hospodáře \"{}\" neni v číselníku."),
    Vlastni(39, POR, 2,
            [](Kontext& k) {
                const auto radky = Radky<TOrg_Uroven>(k.porost->Org_UrovenMN());
                // The organisational level is told by the position of the row: the first row is
                // level 1, the second, used by check 40, is level 2. Leaving here keeps radky[0]
                // from being read in an empty list.
                if (radky.empty()) return k.Zapis("Neexistuje 1.organizační úroveň.");
                const std::string v = std::to_string(radky[0]->ORG_UROVEN);
                if (!k.JeVCiselniku(T::Tb_OrgUr1, "KOD", v, C))
                    k.Zapis(Sablona("Číslo 1.organizační úrovně \"{}\" neni v číselníku.", {v}));
            }),
    Vlastni(40, POR, 2,
            [](Kontext& k) {
                const auto radky = Radky<TOrg_Uroven>(k.porost->Org_UrovenMN());
                // Fewer than two rows means that there is no second level, and radky[1] would lie
                // outside the list.
                if (radky.size() < 2) return k.Zapis("Neexistuje 2.organizační úroveň.");
                const std::string v = std::to_string(radky[1]->ORG_UROVEN);
                if (!k.JeVCiselniku(T::Tb_OrgUr2, "KOD", v, C))
                    k.Zapis(Sablona("Číslo 2.organizační úrovně \"{}\" neni v číselníku.", {v}));
            }),
    Vlastni(97, POR, 2,
            [](Kontext& k) {
                const std::string olh = k.porost->OLH();
                const std::string dleMajetku = Text(k.porost, "OlH_DleTb_Majetky");
                // Blanks at the ends do not count as a difference, but the finding shows both
                // values untrimmed, as they were read.
                if (txt::trim(olh) != txt::trim(dleMajetku))
                    k.Zapis(Sablona("V porostu je  OLH=\"{}\" ,ale v tabulce majitelů je \"{}\".", {olh, dleMajetku}));
            }),
    Vlastni(101, POR, 2,
            [](Kontext& k) {
                for (TBezlesi* b : Radky<TBezlesi>(k.porost->BezlesiMNKdyzJe()))
                    if (ZacinaHvezdickou(Text(b, "BZL_DRUH_nazev")))
                        k.Zapis(Sablona("V bezlesí {} chybná zkratka.", {std::to_string(b->GetBZL())}));
            }),
    Vlastni(102, POR, 2,
            [](Kontext& k) {
                for (TJinyPozemek* j : Radky<TJinyPozemek>(k.porost->JinyPozemekMNKdyzJe()))
                    if (ZacinaHvezdickou(Text(j, "JP_DRUH_nazev")))
                        k.Zapis(Sablona("V jinem pozemku {} chybná zkratka.", {std::to_string(j->GetJP())}));
            }),
    Vlastni(123, POR, 2,
            [](Kontext& k) {
                for (TOstatni* o : Radky<TOstatni>(k.porost->OstatniMNKdyzJe()))
                    if (ZacinaHvezdickou(Text(o, "OP_DRUH_nazev")))
                        k.Zapis(Sablona("V ostatním pozemku {} chybná zkratka.", {std::to_string(o->GetOST())}));
            }),
    Vlastni(117, POR, 2,
            [](Kontext& k) {
                TPorost& p = *k.porost;
                const std::string majNaz = p.MAJ_NAZ();
                // The limit itself is allowed: 80 characters pass, 81 are reported. The four texts
                // are tested independently, so one stand can get up to four findings from this
                // check.
                if (txt::length(majNaz) > 80) k.Zapis(Sablona("MAJ_NAZ \"{}\" je delší než 80 znaku.", {majNaz}));
                const std::string lic = p.OLH_LIC_Cteni();
                if (txt::length(lic) > 30) k.Zapis(Sablona("OLH_LIC \"{}\" je delší než 30 znaku.", {lic}));
                const std::string olh = p.OLH();
                if (txt::length(olh) > 80) k.Zapis(Sablona("OLH \"{}\" je delší než 80 znaku.", {olh}));
                const std::string text = p.POR_TEXT_Vse();
                // Written with >= but of the same kind as the limits above: 255 characters pass,
                // 256 are reported.
                if (txt::length(text) >= 256) k.Zapis(Sablona("POR_TEXT \"{}\" je delší než 255 znaku.", {text}));
            }),
    Vlastni(124, POR, 2,
            [](Kontext& k) {
                TPorost& p = *k.porost;
                auto zkus = [&](TLesniPlosnyPrvek* prvek, const char* sablona, const std::string& stitek) {
                    // An empty answer means no finding. Otherwise the answer is itself the text of
                    // the error and fills the second place of the template, after the label of the
                    // element.
                    const std::string chyba = prvek->ChybaVOchrPrir();
                    if (!chyba.empty()) k.Zapis(Sablona(sablona, {stitek, chyba}));
                };
                for (TPorostniSkupina* s : Radky<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe()))
                    zkus(s, "U por.sk. {} {}", s->GetPSK());
                for (TBezlesi* b : Radky<TBezlesi>(p.BezlesiMNKdyzJe()))
                    zkus(b, "U bezlesi {} {}", std::to_string(b->GetBZL()));
                for (TJinyPozemek* j : Radky<TJinyPozemek>(p.JinyPozemekMNKdyzJe()))
                    zkus(j, "U jiného p. {} {}", std::to_string(j->GetJP()));
                for (TOstatni* o : Radky<TOstatni>(p.OstatniMNKdyzJe()))
                    zkus(o, "U ostat.p. {} {}", std::to_string(o->GetOST()));
            }),
    Vlastni(126, POR, 2,
            [](Kontext& k) {
                TPorost& p = *k.porost;
                // The special status has its own slot, so that it does not mix with the category
                // kept by check 8.
                const std::string tabulka = ZTabulkyKategorii(k, p, p, &PametBehu::zvlStJednotky, [&] {
                    return p.ZvlStVcetnePrekryvu_zTabulkyPorostu();
                });
                const std::string lom = k.porost->ZVL_STATUTLom();
                if (tabulka != lom)
                    k.Zapis(Sablona("Zvláštní statut \"{}\" je různý od Zvl.St. dle tabulky KategPor= \"{}\".",
                                    {lom, tabulka}));
            }),
    // The codes are filled from the stand-category table without a question
    // and the stored ones put back.
    Vlastni(127, POR, 2,
            [](Kontext& k) {
                for (TPorostniSkupina* s : Radky<TPorostniSkupina>(k.porost->PorostniSkupinaMNKdyzJe())) {
                    // This must be a copy: the load below overwrites the value in the group, and
                    // the copy is what it is restored from.
                    const std::string ulozene = s->OCHR_PRIR();
                    auto dleTabulky = [&] {
                        // Read before the load, since the load and the setter may change the flag;
                        // a mere check must not leave the group marked as edited.
                        const bool editovan = s->GetBylEditovan();
                        s->NactiOchranuPrirody(false);
                        const std::string vypoctene = s->OCHR_PRIR();
                        // The setter is called only when the load really changed the code. The
                        // flag is put back after it, as the last step, so that nothing done here
                        // can alter it again.
                        if (vypoctene != ulozene) s->SetOCHR_PRIR(ulozene);
                        s->SetBylEditovan(editovan);
                        return vypoctene;
                    };
                    const std::string vypoctene =
                        s->OwnerPorost() == k.porost
                            ? ZTabulkyKategorii(k, *s, *k.porost, &PametBehu::ochranaJednotky, dleTabulky)
                            : dleTabulky();
                    // The comparison is made for each group, also when the table's answer was
                    // shared, because the stored codes can differ from group to group.
                    if (vypoctene != ulozene)
                        k.Zapis(Sablona("U por.sk. {} je ochrana prirody {} je různý od ochrany prirody dle tabulky "
                                        "KategPor= {}.",
                                        {s->GetPSK(), ulozene, vypoctene}));
                }
            }),
    Vlastni(128, POR, 2,
            [](Kontext& k) {
                for (TBezlesi* b : Radky<TBezlesi>(k.porost->BezlesiMNKdyzJe())) {
                    const std::string cislo = std::to_string(b->GetBZL());
                    // An empty value has the wrong length too, so one finding covers both a
                    // missing and a malformed code. The two lengths are tested separately and can
                    // give two findings for one row.
                    if (txt::length(b->LT) != 3) k.Zapis(Sablona("U bezlesi {}  je chybně nebo chybí LT.", {cislo}));
                    if (txt::length(b->SLT()) != 2) k.Zapis(Sablona("U bezlesi {}  je chybně nebo chybí SLT.", {cislo}));
                }
            }),
    Vlastni(125, POR, 2,
            [](Kontext& k) {
                auto zkus = [&](TLesniPlosnyPrvek* prvek, const char* sablona, const std::string& stitek) {
                    const std::string dleLT = prvek->PLTDleLT();
                    // The stored value must match the derived one exactly; an empty PLT passes
                    // only when the derivation is empty as well. Only stand groups and non-stocked
                    // rows are compared.
                    if (prvek->PLT != dleLT) k.Zapis(Sablona(sablona, {stitek, prvek->PLT, dleLT}));
                };
                for (TPorostniSkupina* s : Radky<TPorostniSkupina>(k.porost->PorostniSkupinaMNKdyzJe()))
                    zkus(s, "U por.sk. {}  je PLT= \"{}\" různý od PLT dle tabulky= {}.", s->GetPSK());
                for (TBezlesi* b : Radky<TBezlesi>(k.porost->BezlesiMNKdyzJe()))
                    zkus(b, "U bezlesi {}  je PLT= \"{}\" různý od PLT dle tabulky= {}.", std::to_string(b->GetBZL()));
            }),

    // category rows
    Ciselnik(7, Uroven::Kategorie, 2, "KATEGORIE", T::Tb_Ktg, "Kod", C, "Označení kategorie \"{}\" neni v číselníku."),

    // stand groups
    Vlastni(83, Uroven::PorostniSkupina, 3, Skupina83),
    Vlastni(111, Uroven::PorostniSkupina, 3, Skupina111),
    Vlastni(114, Uroven::PorostniSkupina, 3, Skupina114),
    Ciselnik(23, Uroven::PorostniSkupina, 3, "POT_VLAST", T::tb_Pot_vla, "Kod", C,
             "Označení potencionálního vlastníka \"{}\" neni v číselníku."),
    Ciselnik(24, Uroven::PorostniSkupina, 3, "TER_TYP", T::tb_TeTy1, "Kod", P,
             "Označení teréního typu \"{}\" není v číselníku."),
    Vlastni(25, Uroven::PorostniSkupina, 3, Skupina25),
    Vlastni(105, Uroven::PorostniSkupina, 3, Skupina105),
    Ciselnik(106, Uroven::PorostniSkupina, 3, "KU_KOD", T::tb_KU6a, "Kod", C,
             "Označení 6-ti místného katastru \"{}\" není v číselníku."),
    Vlastni(107, Uroven::PorostniSkupina, 3, Skupina107),
    Vlastni(108, Uroven::PorostniSkupina, 3, Skupina108),
    Ciselnik(26, Uroven::PorostniSkupina, 3, "KVAL_P", T::tb_Kval_P, "Kod", C,
             "Označení kvality plochy \"{}\" není v číselníku."),
    Ciselnik(29, Uroven::PorostniSkupina, 3, "DAN", T::tb_Dan, "Kod", C,
             "Označení osvobození od daně \"{}\" není v číselníku."),
    Ciselnik(31, Uroven::PorostniSkupina, 3, "KU_KOD", T::tb_Katastry, "Kod", C,
             "Číslo katastru  \"{}\" není v číselníku."),
    Ciselnik(16, Uroven::PorostniSkupina, 3, "HOSP_ZP", T::tb_HZ, "Kod", C,
             "Hospodářský způsob \"{}\" neni v číselníku."),
    Vlastni(68, Uroven::PorostniSkupina, 3, Plochy68),
    Vlastni(69, Uroven::PorostniSkupina, 3, Plochy69),
    Vlastni(98, Uroven::PorostniSkupina, 3, Plochy98),
    Vlastni(117, Uroven::PorostniSkupina, 3, Skupina117),
    Vlastni(96, Uroven::PorostniSkupina, 3, Skupina96),

    // remaining-area, other-land and non-stocked rows
    Vlastni(68, Uroven::Ostatni, 2, Plochy68),
    Vlastni(69, Uroven::Ostatni, 2, Plochy69),
    Vlastni(98, Uroven::Ostatni, 2, Plochy98),
    Vlastni(117, Uroven::Ostatni, 2, Pozemek117),
    Vlastni(68, Uroven::JinyPozemek, 2, Plochy68),
    Vlastni(69, Uroven::JinyPozemek, 2, Plochy69),
    Vlastni(98, Uroven::JinyPozemek, 2, Plochy98),
    Vlastni(117, Uroven::JinyPozemek, 2, Pozemek117),
    Vlastni(68, Uroven::Bezlesi, 2, Plochy68),
    Vlastni(69, Uroven::Bezlesi, 2, Plochy69),
    Vlastni(98, Uroven::Bezlesi, 2, Plochy98),
    Vlastni(117, Uroven::Bezlesi, 2, Pozemek117),

    // storeys: codes, management set and interventions
    Vlastni(10, Uroven::Etaz, 4, Etaz10),
    Ciselnik(9, Uroven::Etaz, 4, "HS", T::Tb_HS, "CISLO_HS", C, "Hospodářský soubor \"{}\" neni v číselníku."),
    Ciselnik(27, Uroven::Etaz, 4, "TO_DUVOD", T::tb_Duv_tezb, "Kod", P, "Důvod těžby \"{}\" neni v číselníku."),
    Ciselnik(12, Uroven::Etaz, 4, "PRO_NAL", T::tb_nal, "Kod", P, "Naléhavost prořezávky \"{}\" neni v číselníku."),
    Ciselnik(13, Uroven::Etaz, 4, "TV_NAL", T::tb_nal, "Kod", P,
             "Naléhavost těžby výchovné \"{}\" neni v číselníku."),
    Vlastni(62, Uroven::Etaz, 4, Etaz62),
    Vlastni(63, Uroven::Etaz, 4, Etaz63),
    Vlastni(64, Uroven::Etaz, 4, Etaz64),
    Ciselnik(14, Uroven::Etaz, 4, "TO_NAL", T::tb_nal, "Kod", P, "Naléhavost těžby obnovní \"{}\" neni v číselníku."),
    Ciselnik(15, Uroven::Etaz, 4, "HOSP_TV", T::tb_tvar, "Kod", P, "Hospodářský tvar \"{}\" neni v číselníku."),
    Ciselnik(17, Uroven::Etaz, 4, "M_Z_ZASOBY", T::tb_ZJZ, "Kod", C,
             "Metoda zjištení zásoby \"{}\" neni v číselníku."),
    Vlastni(41, Uroven::Etaz, 4, Etaz41),
    Vlastni(57, Uroven::Etaz, 4, Etaz57),
    Vlastni(67, Uroven::Etaz, 4, Etaz67),
    Vlastni(104, Uroven::Etaz, 3, Etaz104),
    Vlastni(89, Uroven::Etaz, 4, Etaz89),
    Vlastni(91, Uroven::Etaz, 4, Etaz91),
    Vlastni(90, Uroven::Etaz, 4, Etaz90),
    Vlastni(93, Uroven::Etaz, 4, Etaz93),
    Vlastni(92, Uroven::Etaz, 4, Etaz92),
    Vlastni(112, Uroven::Etaz, 4, Etaz112),
    Vlastni(118, Uroven::Etaz, 4, Etaz118),

    // storeys: clearings, afforestation, areas, stocking and labels
    Vlastni(42, Uroven::Etaz, 3, Etaz42),
    Vlastni(43, Uroven::Etaz, 3, Etaz43),
    Vlastni(44, Uroven::Etaz, 3, Etaz44),
    Vlastni(45, Uroven::Etaz, 3, Etaz45),
    Vlastni(46, Uroven::Etaz, 3, Etaz46),
    Vlastni(100, Uroven::Etaz, 3, Etaz100),
    Vlastni(47, Uroven::Etaz, 3, Etaz47),
    Vlastni(49, Uroven::Etaz, 3, Etaz49),
    Vlastni(50, Uroven::Etaz, 3, Etaz50),
    Vlastni(51, Uroven::Etaz, 3, Etaz51),
    Vlastni(52, Uroven::Etaz, 3, Etaz52),
    Vlastni(53, Uroven::Etaz, 3, Etaz53),
    Vlastni(54, Uroven::Etaz, 3, Etaz54),
    Vlastni(56, Uroven::Etaz, 4, Etaz56),
    Vlastni(59, Uroven::Etaz, 4, Etaz59),
    Vlastni(60, Uroven::Etaz, 4, Etaz60),
    Vlastni(58, Uroven::Etaz, 4, Etaz58),
    Vlastni(55, Uroven::Etaz, 4, Etaz55),
    Vlastni(82, Uroven::Etaz, 3, Etaz82),
    Vlastni(85, Uroven::Etaz, 4, Etaz85),
    Vlastni(122, Uroven::Etaz, 4, Etaz122),
    Vlastni(86, Uroven::Etaz, 4, Etaz86),
    Vlastni(87, Uroven::Etaz, 4, Etaz87),

    // species rows, their guarded checks, damage rows, afforestation rows
    Vlastni(33, Uroven::Drevina, 4, Drevina33),
    Vlastni(34, Uroven::Drevina, 4, Drevina34),
    Vlastni(35, Uroven::Drevina, 4, Drevina35),
    Ciselnik(36, Uroven::Drevina, 4, "DR_ZKR", T::tb_DrevCis, "CKOD", C, "Označení dřeviny \"{}\"není v číselníku."),
    Vlastni(110, Uroven::Drevina, 4, Drevina110),
    Vlastni(109, Uroven::Drevina, 4, Drevina109),
    Vlastni(113, Uroven::Drevina, 4, Drevina113),
    Vlastni(121, Uroven::Drevina, 4, Drevina121),
    Vlastni(65, Uroven::DrevinaChranena, 4, Drevina65),
    Vlastni(66, Uroven::DrevinaChranena, 4, Drevina66),
    Vlastni(94, Uroven::DrevinaChranena, 4, Drevina94),
    Vlastni(95, Uroven::DrevinaChranena, 4, Drevina95),
    Vlastni(37, Uroven::Poskozeni, 4, Poskozeni37),
    Vlastni(88, Uroven::Poskozeni, 4, Poskozeni88),
    Ciselnik(28, Uroven::Zalesneni, 4, "ZAL_DRUH", T::tb_Druh_Zal, "Kod", P, "Druh zalesnění \"{}\" neni v číselníku."),
    Ciselnik(38, Uroven::Zalesneni, 4, "ZAL_DR", T::tb_DrevCis, "CKOD", C,
             "Označení dřeviny zalesnění \"{}\" není v číselníku."),
    Vlastni(48, Uroven::Zalesneni, 3, Zalesneni48),

    // the GIS area and harvest tables: the compartment passes, then per
    // stand group and land row the marks and sums they left
    Vlastni(72, Uroven::Oddeleni, 0, KontrolaOddeleniVP0110),
    Vlastni(103, Uroven::Oddeleni, 0, KontrolaTezebVP0135),
    Vlastni(72, Uroven::PorostniSkupina, 3, PrvekNeniVP0110),
    Vlastni(70, Uroven::PorostniSkupina, 3, PlochaP0ProtiP0110),
    Vlastni(71, Uroven::PorostniSkupina, 3, VymeraProtiP0110),
    Vlastni(72, Uroven::Ostatni, 2, PrvekNeniVP0110),
    Vlastni(70, Uroven::Ostatni, 2, PlochaP0ProtiP0110),
    Vlastni(71, Uroven::Ostatni, 2, VymeraProtiP0110),
    Vlastni(72, Uroven::JinyPozemek, 2, PrvekNeniVP0110),
    Vlastni(70, Uroven::JinyPozemek, 2, PlochaP0ProtiP0110),
    Vlastni(71, Uroven::JinyPozemek, 2, VymeraProtiP0110),
    Vlastni(72, Uroven::Bezlesi, 2, PrvekNeniVP0110),
    Vlastni(70, Uroven::Bezlesi, 2, PlochaP0ProtiP0110),
    Vlastni(71, Uroven::Bezlesi, 2, VymeraProtiP0110),
};

}  // namespace

// The span covers the whole static table and stays valid while the program runs. Its rows are not
// in running order, which comes from PoradiKontrol, and one number can occur several times: 72 has
// rows at five levels.
std::span<const Kontrola> Katalog() { return kKatalog; }

}  // namespace brandel
