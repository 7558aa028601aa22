// The action, check and message properties of the record facade, one table
// each: a name and its function (the code-list checks: a name, a level and
// the level's name property, one rule for all).  Actions reach their level
// by the always form unless they say otherwise; an action on a level that is
// missing in the when-present form does nothing (or reports, where said).
#include "forest/model/EKolDotAkce.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/model/EKolDot.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "framework/E_props.h"
#include "platform/text/text.h"

namespace forest {

namespace txt = platform::text;
using fw::PropInfo;
using U = TUrovenPrezentace;

namespace {

// --- small helpers -------------------------------------------------------------------------

void oznacEditovany(TObecnyLesniPrvek* prvek) { prvek->SetBylEditovan(true); }

// Written data make a phantom real.
void zapsano(TLesniPrvek* prvek) {
    // Callers compare the new value with the stored one first and come here only on a difference,
    // so an unchanged row is not marked edited and an untouched phantom stays a phantom.
    prvek->Zhmotni();
    oznacEditovany(prvek);
}

// Colour code 5 is the one this module treats as blue. The stock and afforestation checks below
// read blue as "the user entered this field".
bool modra(TElement* prvek, std::string_view pole) { return BarvaNaKod(BarvaVlastnosti(prvek, pole)) == 5; }

// A text made only of spaces counts as blank too, so the three-space code of a freshly added row
// passes this test.
bool prazdny(std::string_view text) { return BezMezer(text).empty(); }

// May be null. The property handlers near the end test the unit before they run an action or a
// check, so functions reached through them may rely on it.
TLHC* lhc(TLHCPrezCele& f) { return f.LHC(); }

template <class T>
T* vzdy(TLHCPrezCele& f, U uroven) {
    // Missing levels are created as phantoms on the way, so even a check that uses this can leave
    // phantoms behind. Callers still test the result for null.
    return JakoTrida<T>(f.PrvekVzdy(uroven));
}
template <class T>
T* kdyzJe(TLHCPrezCele& f, U uroven) {
    // For work that must not invent a level: null means there is nothing to act on, and the caller
    // either stops or tells the user.
    return JakoTrida<T>(f.PrvekKdyzJe(uroven));
}

std::size_t pocetDrevin(TEtaz& e) {
    // Asks for the set in its when-present form, so counting the species of a storey without a set
    // gives 0 and creates no set.
    TDrevinaMN* m = e.DrevinaMNKdyzJe();
    return m ? m->MemberCount() : 0;
}
std::size_t pocetZalesneni(TEtaz& e) { return e.ZalesneniMN()->MemberCount(); }

// The species in the first-member form: the current one, else the first.
TDrevina* drevinaN(TLHCPrezCele& f) { return lhc(f) ? lhc(f)->AktualniDrevinaVzdyN() : nullptr; }
// The afforestation counterpart of drevinaN. Callers test the row count first where an empty
// storey must not gain a row.
TZalesneni* zalesneniN(TLHCPrezCele& f) { return lhc(f) ? lhc(f)->AktualniZalesneniVzdyN() : nullptr; }

// The first character of the text without spaces; empty stays empty.
std::string prvniZnak(std::string_view text) { return txt::substr(BezMezer(text), 0, 1); }

// --- label and code tidying ------------------------------------------------------------------

void upravDIL(TLHCPrezCele& f) {
    auto* dil = vzdy<TDilec>(f, U::Dilec);
    if (!dil) return;
    // Spaces go first, then one character is kept and upper-cased: " b2" becomes "B". A blank
    // label stays empty.
    const std::string novy = txt::upper(prvniZnak(dil->GetDIL()));
    if (novy == dil->GetDIL()) return;
    dil->SetDIL(novy);
    zapsano(dil);
}

void upravPOR(TLHCPrezCele& f) {
    auto* por = vzdy<TPorost>(f, U::Porost);
    if (!por) return;
    // Stand labels are lower case where sub-compartment labels are upper case: " C1" becomes "c".
    // duplicitaPOR passes the matching case when it looks for a free letter.
    const std::string novy = txt::lower(prvniZnak(por->GetPOR()));
    if (novy == por->GetPOR()) return;
    por->SetPOR(novy);
    zapsano(por);
}

void upravPSK(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    if (!psk) return;
    // Group and storey labels go through the same normaliser, which matters because doplnEtazZPSK
    // compares and copies one to the other directly.
    const std::string novy = NormalizujOznaceni(psk->GetPSK());
    if (novy == psk->GetPSK()) return;
    psk->SetPSK(novy);
    zapsano(psk);
}

void upravETAZ(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return;
    const std::string novy = NormalizujOznaceni(etaz->GetETAZ());
    if (novy == etaz->GetETAZ()) return;
    etaz->SetETAZ(novy);
    zapsano(etaz);
}

void upravLT(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    if (!psk) return;
    // Inner spaces are removed as well: " 3k 1" becomes "3K1". doplnSLT cuts the first two
    // characters of this field, so a leading space left here would end up in its result.
    const std::string novy = txt::upper(BezMezer(psk->LT));
    if (novy == psk->LT) return;
    psk->SetLT(novy);
    zapsano(psk);
}

// The species of the storey in the first-member form; null when the storey
// has none (nothing is created then).
TDrevina* drevinaKdyzMaEtaz(TLHCPrezCele& f) {
    // The count is tested before drevinaN because that one uses the always form and would add a
    // phantom species to an empty storey. The storey itself is still reached by the always form.
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    return etaz && pocetDrevin(*etaz) > 0 ? drevinaN(f) : nullptr;
}

void upravDR_ZKR(TLHCPrezCele& f) {
    TDrevina* d = drevinaKdyzMaEtaz(f);
    if (!d) return;
    const std::string novy = UpravKodNa3Znaky(d->GetDR_ZKR());
    if (novy == d->GetDR_ZKR()) return;
    d->SetDR_ZKR(novy);
    zapsano(d);
}

void upravGEN_KLAS(TLHCPrezCele& f) {
    TDrevina* d = drevinaKdyzMaEtaz(f);
    if (!d) return;
    // Only the case changes here; spaces in the text are kept, unlike in upravLT.
    const std::string novy = txt::upper(d->GEN_KLAS);
    if (novy == d->GEN_KLAS) return;
    d->GEN_KLAS = novy;
    zapsano(d);
}

void upravZAL_DR(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    // Leaves before zalesneniN is called, since its always form would otherwise create a row in an
    // empty set.
    if (!etaz || pocetZalesneni(*etaz) == 0) return;
    TZalesneni* z = zalesneniN(f);
    if (!z) return;
    const std::string novy = UpravKodNa3Znaky(z->GetZAL_DR());
    if (novy == z->GetZAL_DR()) return;
    z->SetZAL_DR(novy);
    zapsano(z);
}

void doplnSLT(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    if (!psk) return;
    // The first two characters of the forest type: "3K1" gives "3K", and an empty type empties the
    // stored value. It takes LT as it stands, so run UpravLT first when the text may hold spaces.
    const std::string novy = txt::substr(psk->LT, 0, 2);
    if (novy == psk->SLTUlozene) return;
    psk->SLTUlozene = novy;
    zapsano(psk);
}

void doplnOznPSKdleEtazi(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    if (!psk) return;
    // The label is derived from the group's storeys; doplnEtazZPSK below works in the opposite
    // direction, from the group to the current storey.
    const std::string novy = psk->PSKzEtazi3();
    if (novy == psk->GetPSK()) return;
    psk->SetPSK(novy);
    zapsano(psk);
}

void doplnEtazZPSK(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    // Copies only when the group label is a single category code. A group may also carry a list of
    // codes (see oznSkupinyvPoradku), and a list cannot serve as the label of one storey.
    if (!psk || !etaz || !JeKodKategorie(psk->GetPSK()) || psk->GetPSK() == etaz->GetETAZ()) return;
    etaz->SetETAZ(psk->GetPSK());
    zapsano(etaz);
}

void doplnEtaz_PS(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    // An exact comparison: any difference from the group's area, however small, overwrites the
    // storey's value and marks it edited.
    if (!psk || !etaz || etaz->ETAZ_PS == psk->Plocha()) return;
    etaz->ETAZ_PS = psk->Plocha();
    zapsano(etaz);
}

// The terrain group of a technology-type code.  The edition table leaves the
// group as it was (nullopt) for codes it does not know.
std::optional<std::string> terenniSkupina(std::int32_t kod, bool lomnava) {
    // Both bounds belong to the range, so mezi(11, 13) accepts 11, 12 and 13.
    auto mezi = [kod](int od, int po) { return kod >= od && kod <= po; };
    auto jeden = [kod](std::initializer_list<int> kody) {
        for (int k : kody)
            if (k == kod) return true;
        return false;
    };
    // The two tables give the same code different groups: 23 is "D" here and "F" in the table
    // below. This one answers an empty text for an unknown code, so code 20 clears the stored
    // group.
    if (!lomnava) {
        if (mezi(11, 13)) return "A";
        if (kod == 14) return "B";
        if (kod == 15) return "C";
        if (mezi(21, 25)) return "D";
        if (mezi(31, 35)) return "E";
        return "";
    }
    if (jeden({11, 21})) return "U";
    if (jeden({12, 22, 32})) return "S";
    if (jeden({13, 23, 31, 33})) return "F";
    if (jeden({15, 16, 25, 26, 35, 36, 45, 46})) return "L";
    if (jeden({29, 39, 49, 59, 69})) return "E";
    if (mezi(41, 43)) return "K";
    // Nothing is assigned for an unknown code, such as 20 or 14, so the caller keeps the group
    // already stored. Returning an empty text instead would erase it.
    return std::nullopt;
}

void doplnTerenniSkupinu(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    if (!psk) return;
    // A copy of the old value, taken before either branch writes, because only the comparison at
    // the end decides whether the row counts as edited.
    const std::string stara = psk->Terenni_skupina;
    if (psk->TER_TYP.empty()) {
        // A group without a terrain type has no terrain group in either edition, so this case is
        // settled before the text is turned into a number.
        psk->Terenni_skupina.clear();
    } else if (auto nova = terenniSkupina(CeleCisloZTextu(psk->TER_TYP), lhc(f)->VerzeProLomnava)) {
        psk->Terenni_skupina = *nova;
    }
    if (psk->Terenni_skupina != stara) zapsano(psk);
}

// --- duplicate labels ------------------------------------------------------------------------

// The label with its first character stepped: "Z" wraps to "A", "z" to "a";
// a character outside A to Z and a to z starts again at the first letter.
std::string dalsiPismeno(const std::string& oznaceni, bool velka) {
    // An empty label is treated as the first letter and then stepped, so with upper case it gives
    // "B", not "A".
    std::string t = oznaceni.empty() ? std::string(1, velka ? 'A' : 'a') : oznaceni;
    const unsigned char c = static_cast<unsigned char>(t[0]);
    char dalsi = velka ? 'A' : 'a';
    // A letter keeps its own case when it steps: "b" gives "c" even when `velka` is set. `velka`
    // decides only the letter used after a wrap, for an empty label or for a character that is not
    // a plain letter.
    if ((c >= 'A' && c < 'Z') || (c >= 'a' && c < 'z')) dalsi = static_cast<char>(c + 1);
    // A multi-byte first character is replaced whole.
    std::size_t delka = 1;
    // The text is UTF-8, so a letter such as "Č" takes two bytes. Cutting just one would leave a
    // broken sequence behind: "Č1" must become "A1".
    if (c >= 0x80) delka = txt::substr(t, 0, 1).size();
    // The rest of the label survives the step: "B2" becomes "C2".
    return dalsi + t.substr(delka);
}

// Gives the current element of the set a free label when another member
// carries its label: letters are tried in turn from the next one, at most
// once each; without a free letter the label becomes "-".
void duplicita(TLesniMnozina* mnozina, TElement* prvek, std::string_view vlastnost, bool velka,
               std::string_view jednotne, std::string_view celaAbeceda,
               const std::function<void(const std::string&)>& prejmenuj) {
    // The search compares whole labels by property name, so one routine serves both
    // sub-compartments and stands. The caller supplies the messages and the function that does the
    // renaming.
    if (!mnozina || !prvek) return;
    const std::string oznaceni = prvek->GetPropertyValue(vlastnost);
    // The count includes the element itself, so 1 means its label is already unique and nothing
    // has to change.
    if (mnozina->PocetSHodnotouProperty(vlastnost, oznaceni) <= 1) return;
    std::string t = oznaceni;
    // With members A, B, B and the current element on the second B, the first try gives C, which
    // is free. From a plain letter in the matching case, 26 steps lead back to the start and end
    // the search; from "-" they run A to Z and never return, so the limit ends it.
    for (int pokus = 0; pokus < 26; ++pokus) {
        t = dalsiPismeno(t, velka);
        if (t == oznaceni || mnozina->PocetSHodnotouProperty(vlastnost, t) == 0) break;
    }
    // The loop can end in three ways: on a free label, back at the start, or by running out of
    // tries. Only the first allows a rename, hence the second look at the count.
    if (t != oznaceni && mnozina->PocetSHodnotouProperty(vlastnost, t) == 0) {
        ChybovaZprava(std::string(jednotne) + " \"" + oznaceni + "\" existuje. Přejmenuji stávající " +
                      txt::lower(jednotne) + " na \"" + t + "\"");
        prejmenuj(t);
    } else {
        ChybovaZprava(std::string(celaAbeceda) + "\"-\".");
        // "-" is assigned without looking for another member that already has it. A later run on
        // such an element starts again at the first letter.
        prejmenuj("-");
    }
}

void duplicitaDIL(TLHCPrezCele& f) {
    auto* odd = vzdy<TOddeleni>(f, U::Oddeleni);
    auto* dil = vzdy<TDilec>(f, U::Dilec);
    if (!odd || !dil) return;
    // Upper case here matches the form upravDIL produces, so a replacement letter needs no further
    // tidying.
    duplicita(odd->DilecMN(), dil, "DIL", true, "Dilec",
              "Oddělení už obsahuje celou abecedu dílců. Přejmenovávám dílec na ", [dil](const std::string& t) {
                  // The rename makes a phantom real but sets no edited mark of its own, unlike
                  // zapsano.
                  dil->SetDIL(t);
                  dil->Zhmotni();
              });
}

void duplicitaPOR(TLHCPrezCele& f) {
    auto* dil = vzdy<TDilec>(f, U::Dilec);
    auto* por = vzdy<TPorost>(f, U::Porost);
    if (!dil || !por) return;
    // Lower case, to agree with upravPOR. Uniqueness is required only among the stands of one
    // sub-compartment.
    duplicita(dil->PorostMN(), por, "POR", false, "Porost",
              "Oddělení už obsahuje celou abecedu porostů. Přejmenovávám porost na ", [por](const std::string& t) {
                  por->SetPOR(t);
                  por->Zhmotni();
              });
}

// --- categories, statuses, protection and notes ---------------------------------------------

// Takes every row out of the set, last first (a stored row of an older
// stand goes to its deleted twin); the row `vynech` stays a member.
void odeberRadky(TLesniMnozina& mnozina, const TElement* vynech = nullptr) {
    // Removing a row shortens the set, so the walk runs from the end, where the indexes still to
    // be visited do not shift. The condition tests before it decrements, so an empty set ends the
    // loop at once and the unsigned index is not used after wrapping.
    for (std::size_t i = mnozina.MemberCount(); i-- > 0;) {
        TElement* radek = mnozina.Member(i);
        if (radek != vynech) OdeberRadek(radek);
    }
}

void doplnKategorii(TLHCPrezCele& f) {
    auto* por = vzdy<TPorost>(f, U::Porost);
    if (!por) return;
    TKategorie1MN* kategorie = por->Kategorie1MN();
    const std::string zTabulky = por->KategorieVcetnePrekryvu_zTabulkyPorostu();
    // An unchanged text leaves the existing rows alone. Without this exit each call would remove
    // the rows and build them again.
    if (kategorie->KategorieVcetnePrekryvu() == zTabulky) return;
    odeberRadky(*kategorie);
    kategorie->SetNovaKategorieVcetnePrekryvu(zTabulky);
}

// The blank row the user is typing in stays: it is kept out of the removal
// (so it neither goes to the deleted statuses nor is freed) and added back
// as the current row after the rebuild.
void doplnZvlSt(TLHCPrezCele& f) {
    auto* por = vzdy<TPorost>(f, U::Porost);
    if (!por) return;
    TZvlStMN* statuty = por->ZvlStMN();
    TZvlSt* prazdna = nullptr;
    if (statuty->MemberCount() > 0) {
        TZvlSt* aktualni = statuty->ZvlSt();
        // The current element is trusted as the row being typed only when it really is a member of
        // this set and its status is blank. A filled row is rebuilt like the others.
        if (aktualni && JePrvkemMnoziny(statuty, aktualni) && prazdny(aktualni->GetZVL_STATUT())) prazdna = aktualni;
    }
    const std::string zTabulky = por->ZvlStVcetnePrekryvu_zTabulkyPorostu();
    // Spaces are ignored, so a difference in spacing alone does not trigger a rebuild. On this
    // exit the blank row has not been touched.
    if (BezMezer(statuty->ZvlStVcetnePrekryvu()) == BezMezer(zTabulky)) return;
    odeberRadky(*statuty, prazdna);
    // The row leaves the set by plain removal, not by OdeberRadek, so the pointer remains usable
    // and the rebuild starts from a set without rows.
    if (prazdna) statuty->RemoveElement(prazdna);
    statuty->SetNovaZvlStVcetnePrekryvu(zTabulky);
    if (prazdna) {
        // Must come after the rebuild, and the row is made current again so that the user's input
        // goes on in the same place.
        statuty->AddElement(prazdna);
        statuty->SetAktualniPrvek(prazdna);
    }
}

template <auto Akce>
void naPlose(TLHCPrezCele& f, U uroven) {
    // The action is a member function given at compile time, which lets one helper serve every
    // areal level. A missing row is skipped without a message.
    if (auto* prvek = kdyzJe<TLesniPlosnyPrvek>(f, uroven)) (prvek->*Akce)();
}
void nactiOchranu(TLHCPrezCele& f, U uroven) {
    if (auto* prvek = kdyzJe<TLesniPlosnyPrvek>(f, uroven)) prvek->NactiOchranuPrirody(true);
}

void spoctiPLT(TLHCPrezCele& f, U uroven) {
    auto* prvek = kdyzJe<TLesniPlosnyPrvek>(f, uroven);
    if (!prvek) return;
    // The value is worked out from the forest type and stored only when it differs, so repeated
    // calls do not mark the row edited.
    const std::string plt = prvek->PLTDleLT();
    if (plt == prvek->PLT) return;
    prvek->PLT = plt;
    zapsano(prvek);
}

// --- rows ------------------------------------------------------------------------------------

constexpr std::string_view PrazdnyKod = "   ";

void pridejDrevinu(TLHCPrezCele& f) {
    // The when-present form is deliberate here: a species must not be hung under a phantom storey,
    // so the user is told to add the storey first.
    auto* etaz = kdyzJe<TEtaz>(f, U::Etaz);
    if (!etaz) {
        ChybovaZprava("Napřed přidej etáž");
        return;
    }
    TDrevinaMN* dreviny = etaz->DrevinaMN();
    // The count before the call is the only way to tell the two outcomes apart: 2 rows growing to
    // 3 means a new row, still 2 means an existing blank row was made current and the user is told
    // so.
    const std::size_t pred = dreviny->MemberCount();
    dreviny->NovyNeboAktualniPrvek(std::string(PrazdnyKod));
    TDrevina* d = dreviny->Drevina();
    if (dreviny->MemberCount() == pred || !d) {
        ChybovaZprava("Prázdný dřevinný řádek existuje. Zobrazuji existujicí dřevinný řádek.");
        return;
    }
    d->SetDR_ZKR(std::string(PrazdnyKod));
    // Links the row to its storey by the storey's record id. The row is then made real explicitly,
    // because a blank code alone is not yet data.
    d->Vazba = etaz->RId;
    d->Zhmotni();
    if (TLHCPrezCele::NabizetZast100()) {
        // Offers what is left to 100: with species that already add up to 90, the new row gets 10.
        // This happens only when the process-wide switch is on.
        d->ZAST = 100 - etaz->ZastoupeniDrevin();
        // A colour is kept in the element's attribute set, so the set has to exist before the
        // offered share can be coloured.
        if (!MaVlastnosti(d)) d->VytvorVlastnosti();
        NastavBarvuVlastnosti(d, "ZAST", clAqua);
    }
}

void zeptejSeAPridejDrevinu(TLHCPrezCele& f) {
    // One row is in question, so the buttons that answer for all are hidden. Any answer other than
    // yes leaves the data alone.
    DotazF1 dotaz;
    dotaz.titulek = "Dotaz";
    dotaz.radky = {"Mám přidat další dřevinu ?", "", ""};
    dotaz.zobrazAnoVsem = false;
    dotaz.zobrazNeVsem = false;
    if (ZeptejSe(dotaz).ano) pridejDrevinu(f);
}

void pridejZalesneni(TLHCPrezCele& f) {
    auto* etaz = kdyzJe<TEtaz>(f, U::Etaz);
    if (!etaz) {
        ChybovaZprava("Napřed přidej etáž");
        return;
    }
    TZalesneniMN* radky = etaz->ZalesneniMN();
    // The same test as in pridejDrevinu: an unchanged count means a blank row was already there
    // and has only been made current.
    const std::size_t pred = radky->MemberCount();
    radky->NovyNeboAktualniPrvek(std::string(PrazdnyKod));
    TZalesneni* z = radky->Zalesneni();
    if (radky->MemberCount() == pred || !z) {
        ChybovaZprava("Prázdný řádek dřeviny zalesnění existuje. Zobrazuji existujicí dřevinný řádek.");
        return;
    }
    z->SetZAL_DR(std::string(PrazdnyKod));
    // A new row starts with the storey's afforestation kind, so the two agree until someone
    // changes one of them.
    z->ZAL_DRUH = etaz->ZAL_DRUH;
    z->Vazba = etaz->RId;
    z->Zhmotni();
}

void pridejPoskozeni(TLHCPrezCele& f) {
    // Damage belongs to a species, so this level needs a present species where the two actions
    // above need a storey.
    auto* d = kdyzJe<TDrevina>(f, U::Drevina);
    if (!d) {
        ChybovaZprava("Napřed přidej dřevinu");
        return;
    }
    TPoskozeniMN* radky = d->PoskozeniMN();
    const std::size_t pred = radky->MemberCount();
    radky->NovyNeboAktualniPrvek(std::string(PrazdnyKod));
    TPoskozeni* p = radky->Poskozeni();
    // An existing blank damage row is simply shown as current, with no message.
    if (radky->MemberCount() == pred || !p) return;
    p->Vazba = d->RId;
    p->Zhmotni();
}

// A stored damage row goes to the species' deleted damage (the saver deletes
// its table row); a row never stored is freed.
void smazPoskozeni0(TLHCPrezCele& f) {
    auto* d = kdyzJe<TDrevina>(f, U::Drevina);
    // The when-present form of the set, so that cleaning up a species without damage does not
    // create an empty set.
    TPoskozeniMN* radky = d ? d->PoskozeniMNKdyzJe() : nullptr;
    if (!radky) return;
    for (std::size_t i = radky->MemberCount(); i-- > 0;) {
        auto* p = JakoTrida<TPoskozeni>(radky->Member(i));
        // Code 0 is the blank damage code. The walk goes backwards because each removal shortens
        // the set.
        if (p && p->GetPOSKOZ_D() == 0) OdeberRadek(p);
    }
}

// --- checks ------------------------------------------------------------------------------------

std::int32_t nazevVPoradku(const std::string& nazev) { return NazevZCiselnikuVPoradku(nazev); }

std::int32_t ctiNazev(TLHCPrezCele& f, U uroven, std::string_view vlastnost) {
    TElement* e = f.PrvekVzdy(uroven);
    // Checks answer 1 for good and 0 for bad, and an unreachable level counts as bad. The name
    // property is read as text, so a misspelt name in the table below is not caught by the
    // compiler.
    return e ? nazevVPoradku(e->GetPropertyValue(vlastnost)) : 0;
}

std::int32_t cisHSvPoradku(TLHCPrezCele& f) {
    TElement* e = f.PrvekVzdy(U::Etaz);
    if (!e) return 0;
    // Here an empty name passes, by the second argument; the other code-list checks leave that
    // argument at its default.
    return NazevZCiselnikuVPoradku(e->GetPropertyValue("HS_nazev"), true);
}

std::int32_t cisIMISEvPoradku(TLHCPrezCele& f) {
    auto* d = vzdy<TDrevina>(f, U::Drevina);
    if (!d) return 0;
    // The code is optional: a blank one passes without a look into the code list.
    return prazdny(d->IMISE) ? 1 : nazevVPoradku(d->GetPropertyValue("IMISE_nazev"));
}

std::int32_t cisZVL_STATUTvPoradku(TLHCPrezCele& f) {
    auto* por = vzdy<TPorost>(f, U::Porost);
    if (!por) return 0;
    TZvlStMN* statuty = por->ZvlStMN();
    // Looks only at the row that is already current and creates none. No row, or a blank status,
    // is accepted, so the row the user has just added is not reported.
    auto* radek = JakoTrida<TZvlSt>(statuty->AktualniPrvekKdyzJe());
    if (!radek || prazdny(radek->GetZVL_STATUT())) return 1;
    return nazevVPoradku(radek->GetPropertyValue("ZVL_STATUT_nazev"));
}

std::int32_t cisPOSKOZ_DvPoradku(TLHCPrezCele& f) {
    auto* d = vzdy<TDrevina>(f, U::Drevina);
    TPoskozeniMN* radky = d ? d->PoskozeniMNKdyzJe() : nullptr;
    auto* radek = radky ? JakoTrida<TPoskozeni>(radky->AktualniPrvekKdyzJe()) : nullptr;
    // Damage code 0 means nothing has been entered yet and passes, as does a species without
    // damage rows.
    if (!radek || radek->GetPOSKOZ_D() == 0) return 1;
    return nazevVPoradku(radek->GetPropertyValue("POSKOZ_D_nazev"));
}

// The land rows answer their own check (an ordinal property).
std::int32_t vlastniKontrola(TLHCPrezCele& f, U uroven, std::string_view vlastnost) {
    TElement* e = f.PrvekVzdy(uroven);
    // The check is found by name in the element's class table. A missing property or one without
    // an ordinal reader answers 0, and other results are reduced to 0 or 1.
    const PropInfo* p = e ? e->classInfo().findProp(vlastnost) : nullptr;
    return p && p->getOrd ? static_cast<std::int32_t>(p->getOrd(*e, *p) != 0) : 0;
}

std::int32_t oznSkupinyvPoradku(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    // A group may carry a list of category codes, whereas a storey label below must be exactly
    // one.
    return psk && JeSeznamKategorii(psk->GetPSK());
}
std::int32_t oznEtazevPoradku(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    return etaz && JeKodKategorie(etaz->GetETAZ());
}
std::int32_t LTvPoradku(TLHCPrezCele& f) {
    auto* psk = vzdy<TPorostniSkupina>(f, U::PorostniSkupina);
    return psk && JeKodLesnihoTypu(psk->LT);
}

std::int32_t holinaAVek0vPoradku(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return 0;
    // A label that begins with a space and a zero marks bare land, which must have age 0; every
    // other label needs an age above 0. So " 0" with age 0 passes and "10" with age 0 fails. The
    // space matters, which makes the check depend on normalised labels.
    const bool holina = etaz->GetETAZ().view().compare(0, 2, " 0") == 0;
    return holina ? etaz->VEK == 0 : etaz->VEK > 0;
}

std::int32_t vek0aZakmvPoradku(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return 0;
    // Stocking and age must be zero together or non-zero together: stocking 8 with age 0 fails, 0
    // with 0 passes.
    return etaz->ZAKM != 0 ? etaz->VEK > 0 : etaz->VEK == 0;
}

std::int32_t jeToHolina(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    // Decided from age and species alone; the storey label plays no part, unlike in
    // holinaAVek0vPoradku.
    return etaz && etaz->VEK == 0 && pocetDrevin(*etaz) == 0;
}

std::int32_t DR_ZKRvPoradku(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return 0;
    const std::size_t n = pocetDrevin(*etaz);
    if (n == 0) return 1;
    // A single blank row is what PridejDrevinu leaves before anything is typed, so it passes. With
    // two or more rows a blank current one goes through the species' own check.
    if (n == 1 && prazdny(etaz->DrevinaMN()->DlePoradi(0)->GetDR_ZKR())) return 1;
    TDrevina* d = drevinaN(f);
    return d && d->DR_ZKRvPoradku();
}

std::int32_t ZAL_DRvPoradku(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return 0;
    const std::size_t n = pocetZalesneni(*etaz);
    if (n == 0) return 1;
    // The same allowance as for species: one blank afforestation row is a row just started, not an
    // error.
    if (n == 1 && prazdny(etaz->ZalesneniMN()->DlePoradi(0)->GetZAL_DR())) return 1;
    TZalesneni* z = zalesneniN(f);
    return z && z->ZAL_DRvPoradku();
}

std::int32_t vyskaAVekVPoradku(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return 0;
    // Without species there is no height to compare with the age, so the check passes and no
    // species is created.
    if (pocetDrevin(*etaz) == 0) return 1;
    TDrevina* d = drevinaN(f);
    return d && VyskaAVekVPoradku(*d);
}

std::int32_t BON_AvPoradku(TLHCPrezCele& f) {
    TDrevina* d = drevinaN(f);
    return d && d->BON_AvRozsahu();
}

// The stock field that the stock-determination code names; empty for codes
// that name none.
std::string_view poleZasoby(std::int32_t kod) {
    // Codes 2 and 6 share the stock per hectare; each of the others has a field of its own.
    switch (kod) {
    case 1: return "DR_ZAS_CEL";
    case 2:
    case 6: return "DR_ZAS_HA";
    case 3: return "VYCETNI_ZAKLADNA";
    case 4: return "ZAST";
    case 5: return "POCET_KMENU";
    default: return {};
    }
}

std::int32_t sediBarvaZasob(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return 0;
    const std::string_view pole = poleZasoby(etaz->M_Z_ZASOBY);
    // A storey without species, or with a code that names no field, has nothing to compare and
    // passes.
    if (pocetDrevin(*etaz) == 0 || pole.empty()) return 1;
    // Every species must have the named field blue. With code 4 and three species, two blue ZAST
    // fields and one of another colour give 0.
    for (std::size_t i = 0; i < pocetDrevin(*etaz); ++i)
        if (!modra(etaz->DrevinaMN()->Member(i), pole)) return 0;
    return 1;
}

// The stored entry kind is not read: with an attribute set the kind follows
// from the colours alone, and without one no field is blue.
std::int32_t konfliktBarevVZasobach(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz || pocetDrevin(*etaz) == 0) return 0;
    TDrevina* d = drevinaN(f);
    if (!d || !MaVlastnosti(d)) return 0;
    constexpr std::array<std::string_view, 5> pole = {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU",
                                                      "VYCETNI_ZAKLADNA"};
    std::string_view urcujici;
    // Translates the entry kind into the one field that is allowed to be blue. Both share-based
    // kinds point to ZAST, and a kind outside this list is no conflict.
    switch (ZpZadZasT(*d)) {
    case dleZast:
    case dleZastVolne: urcujici = "ZAST"; break;
    case dleVsHA: urcujici = "DR_ZAS_HA"; break;
    case dleVsCel: urcujici = "DR_ZAS_CEL"; break;
    case DleKmenu: urcujici = "POCET_KMENU"; break;
    case DleKrZak: urcujici = "VYCETNI_ZAKLADNA"; break;
    default: return 0;
    }
    // One more blue field is enough: with the kind dleVsHA and POCET_KMENU blue as well, the
    // answer is 1.
    for (std::string_view p : pole)
        if (p != urcujici && modra(d, p)) return 1;
    return 0;
}

std::int32_t predchZadZasob(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz || pocetDrevin(*etaz) == 0) return 0;
    TDrevina* d = drevinaN(f);
    TDrevinaMN* dreviny = etaz->DrevinaMN();
    const int i = dreviny->IndexOf(d);
    // The first species has no predecessor and an unlisted one gives a negative index; both answer
    // 0, which is also the code for ZAST below.
    if (i <= 0) return 0;
    TElement* pred = dreviny->Member(static_cast<std::size_t>(i - 1));
    // The order decides when several fields are blue: ZAST and POCET_KMENU together give 0. If
    // none is blue, the answer is 6.
    constexpr std::array<std::pair<std::string_view, std::int32_t>, 5> poradi = {
        {{"ZAST", 0}, {"DR_ZAS_HA", 1}, {"DR_ZAS_CEL", 2}, {"POCET_KMENU", 3}, {"VYCETNI_ZAKLADNA", 4}}};
    for (const auto& [pole, kod] : poradi)
        if (modra(pred, pole)) return kod;
    return 6;
}

std::int32_t ZAL_P_st_BAR(TLHCPrezCele& f) {
    auto* z = kdyzJe<TZalesneni>(f, U::Zalesneni);
    // -1 stands for no current row, so that callers can tell it from the colour codes.
    return z ? BarvaNaKod(BarvaVlastnosti(z, "ZAL_P_st")) : -1;
}

std::int32_t alesponJednoZAL_P_st_BAR(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz) return 0;
    TZalesneniMN* radky = etaz->ZalesneniMN();
    // Answers 5, the blue code itself, so the result reads on the same scale as ZAL_P_st_BAR. One
    // blue row is enough, and a set without rows gives 0.
    for (std::size_t i = 0; i < radky->MemberCount(); ++i)
        if (modra(radky->Member(i), "ZAL_P_st")) return 5;
    return 0;
}

// --- messages with a condition ------------------------------------------------------------------

void ozviSeNaKonfliktBarev(TLHCPrezCele& f) {
    // The conflict is not tested again here: the message appears on every call, so a rule should
    // ask KonfliktBarevVZasobach first. Without a current species the code is shown as blanks.
    auto* d = JakoTrida<TDrevina>(f.PrvekKdyzJe(U::Drevina));
    ChybovaZprava("Zásoba u dřeviny " + (d ? d->GetDR_ZKR().str() : std::string(PrazdnyKod)) +
                  " je zadána dvěma konfliktními způsoby. Změn tlačítkem $ modrou barvu jednoho z políček.");
}

void ozviSeNaBON_AvPoradku(TLHCPrezCele& f) {
    // Uses the check itself, so message and check cannot disagree. The check also answers 0 when
    // no species can be reached, and the message then appears too.
    if (!BON_AvPoradku(f)) ChybovaZprava("Absolutni bonita je chybně.");
}

void ozviSeNaStejnouDR_ZKR(TLHCPrezCele& f) {
    auto* etaz = vzdy<TEtaz>(f, U::Etaz);
    if (!etaz || pocetDrevin(*etaz) == 0) return;
    TDrevina* d = drevinaN(f);
    if (!d) return;
    TDrevinaMN* dreviny = etaz->DrevinaMN();
    // The current species is counted as well, so a duplicate shows only from 2 up, which is why
    // the test below asks for more than 1.
    int stejne = 0;
    for (std::size_t i = 0; i < dreviny->MemberCount(); ++i)
        if (auto* jina = dreviny->DlePoradi(static_cast<int>(i)); jina && jina->GetDR_ZKR() == d->GetDR_ZKR())
            ++stejne;
    if (stejne > 1) ChybovaZprava("Etáž obsahuje dvakrát dřevinu \"" + d->GetDR_ZKR() + "\".");
}

// --- the tables ----------------------------------------------------------------------------------

using Funkce = void (*)(TLHCPrezCele&);
using FunkceKontroly = std::int32_t (*)(TLHCPrezCele&);

// Descriptors keep the address of a table row in their data field, so these rows must live as long
// as the class table. Static tables ensure that.
struct Akce {
    std::string_view jmeno;
    Funkce funkce;
};

// Actions on an areal row of the stand, by level.
template <U Uroven>
void ochrana(TLHCPrezCele& f) {
    // The table holds plain functions that take only the facade, so the level is fixed as a
    // template argument instead of being passed.
    nactiOchranu(f, Uroven);
}
template <U Uroven>
void poznamky(TLHCPrezCele& f) {
    naPlose<&TLesniPlosnyPrvek::NactiPoznamky>(f, Uroven);
}
template <U Uroven>
void plt(TLHCPrezCele& f) {
    spoctiPLT(f, Uroven);
}

// Each row becomes a facade property under exactly the name given here, which scripts and rules
// use. Renaming one breaks them without a compile error.
const Akce Akce_[] = {
    {"UpravDIL", upravDIL},
    {"UpravPOR", upravPOR},
    {"UpravPSK", upravPSK},
    {"UpravETAZ", upravETAZ},
    {"UpravLT", upravLT},
    {"UpravDR_ZKR", upravDR_ZKR},
    {"UpravGEN_KLAS", upravGEN_KLAS},
    {"UpravZAL_DR", upravZAL_DR},
    {"DoplnSLT", doplnSLT},
    {"DoplnSLT1", doplnSLT},
    {"DoplnOznPSKdleEtazi", doplnOznPSKdleEtazi},
    {"DoplnEtazZPSK", doplnEtazZPSK},
    {"DoplnEtaz_PS", doplnEtaz_PS},
    {"DoplnTerenniSkupinu", doplnTerenniSkupinu},
    {"DuplicitaDIL", duplicitaDIL},
    {"DuplicitaPOR", duplicitaPOR},
    {"DoplnKategorii", doplnKategorii},
    {"DoplnZvlSt", doplnZvlSt},
    {"DoplnOchrPrirDleKategPor_PSK", ochrana<U::PorostniSkupina>},
    {"DoplnOchrPrirDleKategPor_BZL", ochrana<U::Bezlesi>},
    {"DoplnOchrPrirDleKategPor_JP", ochrana<U::JinyPozemek>},
    {"DoplnOchrPrirDleKategPor_OST", ochrana<U::Ostatni>},
    {"DoplnOchrPrirDleKategPor_DoPorostu",
     [](TLHCPrezCele& f) {
         // Works on the stand itself, not on one of its areal rows, and does nothing when no stand
         // is present.
         if (auto* por = kdyzJe<TPorost>(f, U::Porost)) por->DoplnOchrPrirDleKategPor();
     }},
    {"DoplnPoznamkuDleKategPor_PSK", poznamky<U::PorostniSkupina>},
    {"DoplnPoznamkuDleKategPor_BZL", poznamky<U::Bezlesi>},
    {"DoplnPoznamkuDleKategPor_JP", poznamky<U::JinyPozemek>},
    {"DoplnPoznamkuDleKategPor_OST", poznamky<U::Ostatni>},
    {"SpoctiPLT_PSK", plt<U::PorostniSkupina>},
    {"SpoctiPLT_BZL", plt<U::Bezlesi>},
    {"PridejDrevinu", pridejDrevinu},
    {"ZeptejSeAPridejDrevinu", zeptejSeAPridejDrevinu},
    {"PridejZalesneni", pridejZalesneni},
    {"PridejPoskozeni", pridejPoskozeni},
    {"SmazPoskozeni0", smazPoskozeni0},
    // messages that look before they speak
    {"OzviSeNaKonfliktBarev", ozviSeNaKonfliktBarev},
    {"OzviSeNaBON_AvPoradku", ozviSeNaBON_AvPoradku},
    {"OzviSeNaStejnouDR_ZKR", ozviSeNaStejnouDR_ZKR},
};

// Code-list checks: the level's name property looked up by the rule.
struct CiselnikovaKontrola {
    std::string_view jmeno;
    U uroven;
    std::string_view nazev;
};
// To add a plain code-list check, add a row here: the name property must exist on the class of the
// given level. Checks that accept a blank code or need other rules belong in the table after this
// one.
constexpr CiselnikovaKontrola Ciselniky[] = {
    {"CisMAJ_KODvPoradku", U::Porost, "MAJ_NAZ"},
    {"CisMAJ_DRUHvPoradku", U::Porost, "MAJ_DR_NAZ"},
    {"CisPAS_OHRvPoradku", U::Porost, "PAS_OHR_nazev"},
    {"CisOLHvPoradku", U::Porost, "OLH_nazev"},
    {"CisLES_OBLvPoradku", U::Porost, "LES_OBL_nazev"},
    {"CisSDR_PORvPoradku", U::Porost, "SDR_POR_nazev"},
    {"CisDRUH_POZvPoradku", U::Porost, "DRUH_POZ_nazev"},
    {"CisORG_UROVEN1vPoradku", U::Porost, "ORG_UROVEN1_nazev"},
    {"CisORG_UROVEN2vPoradku", U::Porost, "ORG_UROVEN2_nazev"},
    {"CisLES_URADvPoradku", U::PorostniSkupina, "LES_URAD_Nazev"},
    {"CisKU_KODvPoradku", U::PorostniSkupina, "NazevKatastru"},
    {"CisKVAL_PvPoradku", U::PorostniSkupina, "KVAL_P_nazev"},
    {"CisTER_TYPvPoradku", U::PorostniSkupina, "TER_TYP_Nazev"},
    {"CisPLT_PSKvPoradku", U::PorostniSkupina, "PLT_nazev"},
    {"CisHOSP_ZPvPoradku", U::PorostniSkupina, "HOSP_ZP_Nazev"},
    {"CisDANvPoradku", U::PorostniSkupina, "DAN_Nazev"},
    {"CisPOT_VLASTvPoradku", U::PorostniSkupina, "POT_VLAST_Nazev"},
    {"CisPLT_BZLvPoradku", U::Bezlesi, "PLT_nazev"},
    {"CisM_Z_ZASOBYvPoradku", U::Etaz, "M_Z_ZASOBY_nazev"},
    {"CisPRO_NALvPoradku", U::Etaz, "PRO_NAL_nazev"},
    {"CisTV_NALvPoradku", U::Etaz, "TV_NAL_nazev"},
    {"CisTO_NALvPoradku", U::Etaz, "TO_NAL_nazev"},
    {"CisZAL_DRUHvPoradku", U::Etaz, "ZAL_DRUH_nazev"},
    {"CisTO_ZPUSOBvPoradku", U::Etaz, "TO_ZPUSOB_nazev"},
    {"CisTO_DUVOD_nazevvPoradku", U::Etaz, "TO_DUVOD_nazev"},
    {"CisHOSP_TVvPoradku", U::Etaz, "HOSP_TV_nazev"},
};

// For checks with a function of their own. Most answer 0 or 1, but the colour ones return a colour
// code or a field code.
struct Kontrola {
    std::string_view jmeno;
    FunkceKontroly funkce;
};
const Kontrola Kontroly[] = {
    {"CisHSvPoradku", cisHSvPoradku},
    {"CisIMISEvPoradku", cisIMISEvPoradku},
    {"CisZVL_STATUTvPoradku", cisZVL_STATUTvPoradku},
    {"CisPOSKOZ_DvPoradku", cisPOSKOZ_DvPoradku},
    {"CisBZL_DRUHvPoradku", [](TLHCPrezCele& f) { return vlastniKontrola(f, U::Bezlesi, "BZL_DRUHVPoradku"); }},
    {"CisJP_DRUHvPoradku", [](TLHCPrezCele& f) { return vlastniKontrola(f, U::JinyPozemek, "JP_DRUHVPoradku"); }},
    {"CisOP_DRUHvPoradku", [](TLHCPrezCele& f) { return vlastniKontrola(f, U::Ostatni, "OP_DRUHVPoradku"); }},
    {"OznSkupinyvPoradku", oznSkupinyvPoradku},
    {"OznEtazevPoradku", oznEtazevPoradku},
    {"LTvPoradku", LTvPoradku},
    {"HolinaAVek0vPoradku", holinaAVek0vPoradku},
    {"Vek0aZakmvPoradku", vek0aZakmvPoradku},
    {"JeToHolina", jeToHolina},
    {"DR_ZKRvPoradku", DR_ZKRvPoradku},
    {"ZAL_DRvPoradku", ZAL_DRvPoradku},
    {"VyskaAVekVPoradku", vyskaAVekVPoradku},
    {"BON_AvPoradku", BON_AvPoradku},
    {"SediBarvaZasob_a_M_Z_ZASOBY", sediBarvaZasob},
    {"KonfliktBarevVZasobach", konfliktBarevVZasobach},
    {"PredchZadZasob", predchZadZasob},
    {"ZAL_P_st_BAR", ZAL_P_st_BAR},
    {"AlesponJednoZAL_P_st_BAR", alesponJednoZAL_P_st_BAR},
};

// Messages that always speak.
struct Zprava {
    std::string_view jmeno;
    std::string_view text;
};
constexpr Zprava Zpravy[] = {
    {"OzviSeNaCiselnik", "Hodnota není v číselníku!"},
    {"OzviSeNaOznSkupiny", "Označení porostní skupiny není správné!"},
    {"OzviSeNaOznEtaze", "Označení etáže není správné!"},
    {"OzviSeNaLT", "Lesní typ není vyplněn správně!"},
    {"OzviSeHolinaAVek0",
     "Věk je roven 0 a etáž neni označena jako holina, nebo věk není roven 0 a etáž je označena jako holina."},
    {"OzviSeZakmAVek0", "Pokud je věk je roven 0 a musí být zakmenění rovno 0, a naopak."},
    {"OzviSeZakmVetsi", "Zakmenění příliš vysoké."},
    {"OzviSeNaDR_ZKR", "Zkratka dřeviny je chybně."},
    {"OzviSeNaZnovuDR_ZKR", "Zkratka dřeviny je chybně. Zadej ji znovu."},
    {"OzviSeNaProcentaZalesneni", "Plocha zalesnění není rovna součtu plochy dřevin zalesnění."},
    {"OzviSeNaStihlKoef", "Výška neodpovídá tloušťce."},
    {"OzviSeNaVyskaAVek", "Výška neodpovídá věku."},
    {"OzviSeEtazVyplnena", "Etáž vyplněna."},
    {"OzviSeMZDNesmiByt", "MZD nesmí být vyplněno."},
    {"OzviSeNaMZDzeZales", "Navržené dřeviny k zalesnění nedosahují procenta MZD."},
};

// --- descriptors ---------------------------------------------------------------------------------

TLHCPrezCele& prez(TPersistent& o) { return static_cast<TLHCPrezCele&>(o); }

// Nothing happens without a unit.
void spustAkci(TPersistent& o, const PropInfo& p, std::int64_t) {
    // The written value is ignored: assigning False runs the action just as True does.
    if (prez(o).LHC()) static_cast<const Akce*>(p.data)->funkce(prez(o));
}
std::int64_t ctiKontrolu(TPersistent& o, const PropInfo& p) {
    // Without a unit the answer is 0, even for checks that accept an empty storey or a blank code.
    return prez(o).LHC() ? static_cast<const Kontrola*>(p.data)->funkce(prez(o)) : 0;
}
std::int64_t ctiCiselnik(TPersistent& o, const PropInfo& p) {
    const auto& k = *static_cast<const CiselnikovaKontrola*>(p.data);
    return prez(o).LHC() ? ctiNazev(prez(o), k.uroven, k.nazev) : 0;
}
// Messages need no unit, as they read no data, and any written value shows the text.
void ukazZpravu(TPersistent&, const PropInfo& p, std::int64_t) {
    ChybovaZprava(static_cast<const Zprava*>(p.data)->text);
}

// Fills in what all four kinds share. The property is not stored, so actions and checks never
// reach a saved file, and the caller must add the reader or writer that fits the type of row
// behind `data`.
PropInfo popis(std::string_view jmeno, const fw::TypeInfo& typ, const void* data) {
    PropInfo p;
    p.name = std::string(jmeno);
    p.type = &typ;
    p.data = data;
    p.stored = PropInfo::Stored::No;
    return p;
}

}  // namespace

bool NazevZCiselnikuVPoradku(std::string_view nazev, bool prazdnyVPoradku) {
    // An asterisk at the front marks a name that the code list could not supply. Emptiness is
    // tested first because front() on an empty view is undefined.
    return nazev.empty() ? prazdnyVPoradku : nazev.front() != '*';
}

void PridejAkcePrezentace(std::vector<PropInfo>& tabulka) {
    // The loop variable must stay a reference: its address goes into the descriptor, and the
    // address of a copy would be invalid after the iteration.
    for (const Akce& a : Akce_) {
        PropInfo p = popis(a.jmeno, fw::types::Boolean(), &a);
        // Only a writer is set: an action has no value to read and is started by assigning to its
        // property.
        p.setOrd = &spustAkci;
        tabulka.push_back(std::move(p));
    }
    for (const Zprava& z : Zpravy) {
        PropInfo p = popis(z.jmeno, fw::types::Boolean(), &z);
        p.setOrd = &ukazZpravu;
        tabulka.push_back(std::move(p));
    }
    for (const CiselnikovaKontrola& k : Ciselniky) {
        PropInfo p = popis(k.jmeno, fw::types::Integer(), &k);
        // Checks get only a reader, which keeps them from being written; ctiCiselnik casts `data`
        // back to this table's row type, so reader and table must stay paired.
        p.getOrd = &ctiCiselnik;
        tabulka.push_back(std::move(p));
    }
    for (const Kontrola& k : Kontroly) {
        PropInfo p = popis(k.jmeno, fw::types::Integer(), &k);
        // A different reader from the loop above, because these rows hold a function pointer
        // instead of a level and a property name.
        p.getOrd = &ctiKontrolu;
        tabulka.push_back(std::move(p));
    }
}

}  // namespace forest
