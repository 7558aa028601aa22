// Whole-element operations on the plan tree used by the loaders, batch
// corrections and data-entry actions.
#include "forest/model/E_LesOddUpravy.h"

#include <array>

#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/MensuracniPomucky.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// Every report in this code goes through here as one line of text; none of the callers waits for
// an answer.
void zprava(const std::string& text) { platform::ui::message(text); }

// Collects the members that are really a T, in set order, and leaves out members of other classes.
// The result is a separate list of pointers, so a caller may add to or remove from the set while
// walking it; the merging of groups and ZrusZalesneni depend on that.
template <class T>
std::vector<T*> radky(TLesniMnozina& m) {
    std::vector<T*> v;
    for (TElement* clen : m.Members())
        if (auto* r = JakoTrida<T>(clen)) v.push_back(r);
    return v;
}

// Adds up one value over the storeys of the group; a group without storeys gives 0. `hodnota` gets
// the storey by reference and returns the number to add.
template <class F>
double soucetEtazi(TPorostniSkupina& p, F hodnota) {
    double s = 0;
    for (TEtaz* e : radky<TEtaz>(*p.EtazMN())) s += hodnota(*e);
    return s;
}

// The one storey with a value above 0.001; reports and answers null when
// there is none or more than one.
TEtaz* jedinaEtaz(TPorostniSkupina& p, double TEtaz::*pole, const char* nic, const char* vice) {
    // Kept until the whole set has been walked, because a second storey with a value turns the
    // answer into null.
    TEtaz* nalezena = nullptr;
    // The total is tested first, so the "none" message and the "more than one" message can never
    // both appear for one call.
    if (soucetEtazi(p, [pole](TEtaz& e) { return e.*pole; }) <= 0.001) {
        zprava(" Ve skupině " + p.CeleOznaceni() + nic);
        return nullptr;
    }
    for (TEtaz* e : radky<TEtaz>(*p.EtazMN())) {
        if (e->*pole <= 0.001) continue;
        if (nalezena) {
            zprava(" Ve skupině " + p.CeleOznaceni() + vice);
            return nullptr;
        }
        nalezena = e;
    }
    return nalezena;
}

// Picks the area field that belongs to the group's SRAFA. Returning a pointer lets the getter and
// the setter share one table, so a code added here works for both; an unlisted code gives null.
double* plochaDleSrafy(TPorostniSkupina& p) {
    switch (p.SRAFA) {
    case 1: case 31002: case 31003: case 31005: case 31020: case 31030: case 31050: case 31052: case 31053:
    case 31054: case 31102: case 31103: case 31105: case 31107: case 31202: case 31203: case 31205:
        return &p.TO_P_P0135;
    case 31006: case 31106: case 31109: return &p.PlochaTV_P0135;
    case 31004: case 31014: case 31041: case 31104: case 31110: return &p.PlochaPRO_P0135;
    case 31046: return &p.PlochaTV_PRO_P0135;
    case 31108: case 31320: case 31330: case 31350: return &p.PlochaPomRek_P0135;
    default: return nullptr;
    }
}

// A map code merged into the storey's: stored when the storey has none or
// when `lepsi` prefers it to the present one.
template <class Lepsi>
void slucKod(fw::CompactString& pole, const std::string& kod, Lepsi lepsi) {
    const std::int32_t nova = CeleCisloZTextu(kod);
    // Zero counts as "no code", so an empty map entry never overwrites what the storey holds.
    if (nova == 0) return;
    const std::int32_t stara = CeleCisloZTextu(BezMezer(pole));
    // The numbers serve only the comparison; what is stored is the text itself without blanks.
    // With a present code of 3 and a new 1, TO_NAL becomes 1 (smaller wins) while TO_ZPUSOB stays
    // 3 (larger wins).
    if (stara == 0 || lepsi(nova, stara)) pole = BezMezer(kod);
}

// The field state back to derived, when the element has an attribute set.
void vratBarvu(TElement* e, std::initializer_list<const char*> jmena) {
    if (!MaVlastnosti(e)) return;
    for (const char* jmeno : jmena) NastavBarvuVlastnosti(e, jmeno, clInfoBk);
}

// Copies one element and gives it back as its own type. The callers below add the child rows
// themselves, level by level.
template <class T>
T* kopie(T& zdroj) {
    return static_cast<T*>(zdroj.VytvorKopii());
}

}  // namespace

// --- Felling map ------------------------------------------------------------------------------------

double Skup_TO_P(TPorostniSkupina& p) { return soucetEtazi(p, [](TEtaz& e) { return e.TO_P; }); }
// Like the other Skup_ getters, this is summed from the storeys at each call, so it follows a
// change of a storey at once.
double Skup_TV_P(TPorostniSkupina& p) { return soucetEtazi(p, [](TEtaz& e) { return e.TV_P; }); }
double Skup_PRO_P(TPorostniSkupina& p) { return soucetEtazi(p, [](TEtaz& e) { return e.PRO_P; }); }
double Skup_TV_PRO_P(TPorostniSkupina& p) { return soucetEtazi(p, [](TEtaz& e) { return e.TV_P + e.PRO_P; }); }

// Writes the area of the map into the storeys and recomputes their final felling. Without any
// felling so far it goes to the storey with the highest VEK; otherwise to those that already have
// one.
void SetSkup_TO_P(TPorostniSkupina& p, double plocha) {
    const auto etaze = radky<TEtaz>(*p.EtazMN());
    if (Skup_TO_P(p) <= 0.001) {
        // A group without storeys gives null here, and the area is then dropped without a message.
        if (auto* e = JakoTrida<TEtaz>(PrvekSNejvetsiHodnotou(p.EtazMN(), "VEK"))) {
            e->TO_P = plocha;
            PrepoctiTOetaze(*e);
        }
        return;
    }
    TEtaz* prvni = nullptr;
    for (TEtaz* e : etaze) {
        if (e->TO_P <= 0.001) continue;
        // The first storey with a felling is only remembered here; it is written after the loop,
        // through SetTO_P_ZAL instead of a plain assignment.
        if (!prvni) {
            prvni = e;
            continue;
        }
        zprava(" Ve skupině " + p.CeleOznaceni() +
               " je mytní těžba ve více etážích. Bude načtena do všech etáží, kde je nenulová plocha TO.");
        // Each storey gets the full area, not a share. With two felled storeys and `plocha` 2,
        // both hold 2 and Skup_TO_P then reads 4. The message appears once for every storey after
        // the first.
        e->TO_P = plocha;
        PrepoctiTOetaze(*e);
    }
    SetTO_P_ZAL(*prvni, plocha);
    PrepoctiTOetaze(*prvni);
}

// Stores the area only when exactly one storey has a thinning; in the other cases jedinaEtaz has
// reported and nothing changes.
void SetSkup_TV_P(TPorostniSkupina& p, double plocha) {
    if (TEtaz* e = jedinaEtaz(p, &TEtaz::TV_P, " neni v Kevu předmýtní těžba. Ale v těžební mapě je.",
                              " je předmýtní těžba ve více etážích. To neumím načíst.")) {
        e->TV_P = plocha;
        // The species rows' thinning values depend on the storey's area, so they are recomputed
        // once the new area is in place.
        PrepoctiProbirkyEtaze(*e);
    }
}

// Same choice of storey as for the thinning, but no recomputation of species rows follows.
void SetSkup_PRO_P(TPorostniSkupina& p, double plocha) {
    if (TEtaz* e = jedinaEtaz(p, &TEtaz::PRO_P, " neni v Kevu prořezávka. Ale v těžební mapě je.",
                              " je prořezávka ve více etážích. To neumím načíst."))
        e->PRO_P = plocha;
}

// The combined area can be read through Skup_TV_PRO_P but not stored, since one number does not
// tell how to split it between TV_P and PRO_P. The call only reports.
void SetSkup_TV_PRO_P(TPorostniSkupina& p, double) {
    zprava(" Ve skupině " + p.CeleOznaceni() + " je kombinovaný zásah prořezávka - probírka. To neumím načíst.");
}

// Only reports; the area passed in is ignored and the group stays as it was.
void SetSkup_PomRek_DomVyst(TPorostniSkupina& p, double) {
    zprava(" Ve skupině " + p.CeleOznaceni() +
           " je pomístná rekonstrukce nebo domýcení výstavků. To neumím načíst.");
}

// Reads the field chosen by SRAFA; an unlisted code reads as 0, the same as an area of zero.
double Pl_Zasahu_P0135(TPorostniSkupina& p) {
    const double* pole = plochaDleSrafy(p);
    return pole ? *pole : 0.0;
}

// SRAFA must be set before this call, because it decides which field is written. With an unlisted
// code the value is dropped silently.
void SetPl_Zasahu_P0135(TPorostniSkupina& p, double plocha) {
    if (double* pole = plochaDleSrafy(p)) *pole = plocha;
}

// Merges a further map code into the storey so that the lowest non-zero one remains, whatever the
// order of the calls.
void SetTO_NAL_P0135(TEtaz& e, const std::string& kod) {
    slucKod(e.TO_NAL, kod, [](std::int32_t nova, std::int32_t stara) { return nova < stara; });
}

// The counterpart of SetTO_NAL_P0135 with the opposite preference: the highest code remains.
void SetTO_ZPUSOB_P0135(TEtaz& e, const std::string& kod) {
    slucKod(e.TO_ZPUSOB, kod, [](std::int32_t nova, std::int32_t stara) { return nova > stara; });
}

// --- Copies -------------------------------------------------------------------------------------------

TDrevina* KopieSPoskozenimi(TDrevina& d) {
    TDrevina* k = kopie(d);
    // Each damage row is copied as well, so the copy and the source share no rows and can be
    // edited apart.
    for (TPoskozeni* r : radky<TPoskozeni>(*d.PoskozeniMN())) k->PoskozeniMN()->AddElement(kopie(*r));
    return k;
}

// Copies the storey with both of its row sets. The result is not put into any group; that is left
// to the caller, as with the other copy functions here.
TEtaz* KopieSDrevinami(TEtaz& e) {
    TEtaz* k = kopie(e);
    for (TDrevina* d : radky<TDrevina>(*e.DrevinaMN())) k->DrevinaMN()->AddElement(KopieSPoskozenimi(*d));
    for (TZalesneni* z : radky<TZalesneni>(*e.ZalesneniMN())) k->ZalesneniMN()->AddElement(kopie(*z));
    return k;
}

// Goes down through KopieSDrevinami, so storeys, species, damage and afforestation rows are all
// duplicated.
TPorostniSkupina* KopieSEtazemi(TPorostniSkupina& p) {
    TPorostniSkupina* k = kopie(p);
    for (TEtaz* e : radky<TEtaz>(*p.EtazMN())) k->EtazMN()->AddElement(KopieSDrevinami(*e));
    return k;
}

// Takes the rows of ZvlSt and Kategorie1 along but none of the groups or other plots; KopieCela
// builds on it and adds those.
TPorost* KopieBezSkupin(TPorost& por) {
    TPorost* k = kopie(por);
    for (TZvlSt* r : radky<TZvlSt>(*por.ZvlStMN())) k->ZvlStMN()->AddElement(kopie(*r));
    for (TKategorie1* r : radky<TKategorie1>(*por.Kategorie1MN())) k->Kategorie1MN()->AddElement(kopie(*r));
    return k;
}

// A new row set of the stand that should be part of a full copy has to be added here, or in
// KopieBezSkupin when it belongs to the stand without groups.
TPorost* KopieCela(TPorost& por) {
    TPorost* k = KopieBezSkupin(por);
    for (TPorostniSkupina* p : radky<TPorostniSkupina>(*por.PorostniSkupinaMN()))
        k->PorostniSkupinaMN()->AddElement(KopieSEtazemi(*p));
    for (TBezlesi* r : radky<TBezlesi>(*por.BezlesiMN())) k->BezlesiMN()->AddElement(kopie(*r));
    for (TJinyPozemek* r : radky<TJinyPozemek>(*por.JinyPozemekMN())) k->JinyPozemekMN()->AddElement(kopie(*r));
    for (TOstatni* r : radky<TOstatni>(*por.OstatniMN())) k->OstatniMN()->AddElement(kopie(*r));
    return k;
}

// --- Clearing a storey --------------------------------------------------------------------------------

void NastavProbirkuNaZbytek(TEtaz& e) {
    // The thinning takes what the final felling leaves of the storey: with ETAZ_PS 2.5 and TO_P
    // 1.0, TV_P becomes 1.5. TO_P therefore has to be final before the call. The species rows are
    // not recomputed here.
    e.TV_P = e.ETAZ_PS - e.TO_P;
    e.TV_NAL = "1";
    e.TV_POC = 1;
}

// Clears the thinning values of the species rows but leaves the storey's own area, urgency and
// count; ZrusTV clears those and then calls this.
void SmazKubikyProbirek(TEtaz& e) {
    e.SetBylEditovan(true);
    for (TDrevina* d : radky<TDrevina>(*e.DrevinaMN())) {
        d->SetBylEditovan(true);
        d->TV = 0;
        d->N_ProcentoTV = 0;
        d->ObjemHaTV = 0;
        // With the values gone, the fields must not keep the state of a hand entry, because
        // recomputation leaves such fields alone.
        vratBarvu(d, {"DR_TV", "N_ProcentoTV", "N_ObjemHaTV"});
    }
}

// Removes the thinning from the storey and, through SmazKubikyProbirek, from its species rows.
void ZrusTV(TEtaz& e) {
    e.SetBylEditovan(true);
    e.TV_P = 0;
    e.TV_NAL.clear();
    e.TV_POC = 0;
    vratBarvu(&e, {"TV_P_KEV", "TV_POC", "TV_NAL"});
    SmazKubikyProbirek(e);
}

// Removes the final felling from the storey and its species rows. Afforestation is not touched;
// ZrusZalesneni does that.
void ZrusTO(TEtaz& e) {
    e.TO_P = 0;
    e.TO_NAL.clear();
    e.TO_DUVOD.clear();
    e.TO_ZPUSOB.clear();
    vratBarvu(&e, {"TO_P_KEV", "TO_ZPUSOB", "TO_NAL"});
    e.SetBylEditovan(true);
    for (TDrevina* d : radky<TDrevina>(*e.DrevinaMN())) {
        // Tested before TO is zeroed, so rows that had no felling are not marked as edited.
        if (d->TO != 0) d->SetBylEditovan(true);
        d->TO = 0;
        vratBarvu(d, {"DR_TO"});
    }
}

void ZrusZalesneni(TEtaz& e) {
    const auto rows = radky<TZalesneni>(*e.ZalesneniMN());
    // Removal runs from the last row to the first over the separate list, so taking a row out of
    // the set does not disturb the walk.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) e.OdeberZalesneni(*it);
    SetZAL_P_KEV(e, 0);
    e.SetZAL_DRUH("-");
    // Comes after the two setters, so the fields end in the derived state whatever state the
    // setters leave behind.
    vratBarvu(&e, {"ZAL_P_KEV", "ZAL_DRUH"});
    e.SetBylEditovan(true);
}

// --- Groups ---------------------------------------------------------------------------------------------

namespace {
// Normalises only the stored labels; `stitek` must already have gone through NormalizujCastBezNuly
// or nothing will match. The first match wins.
TPorostniSkupina* skupinaDleStitku(TPorost& por, const std::string& stitek) {
    for (TPorostniSkupina* p : radky<TPorostniSkupina>(*por.PorostniSkupinaMN()))
        if (NormalizujCastBezNuly(p->GetPSK()) == stitek) return p;
    return nullptr;
}
}  // namespace

// Merges the groups of a list such as "1/2/3" into the first one named: the storeys of 2 and 3
// move to 1, and the emptied groups are removed. `seznam` is a private copy that is used up on the
// way.
void SlucSkupinyDleSeznamu(TDilec& dil, std::string seznam, bool prepocitat) {
    for (TPorost* por : radky<TPorost>(*dil.PorostMN())) {
        const auto lomitko = seznam.find('/');
        // Without a slash there is nothing to merge. This also ends the work after the first stand
        // that contained the leading group, since by then the list is down to its last piece.
        if (lomitko == std::string::npos) return;
        TPorostniSkupina* prvni = skupinaDleStitku(*por, NormalizujCastBezNuly(seznam.substr(0, lomitko)));
        // The list is still complete here, so the next stand is tried with the same labels.
        if (!prvni) continue;
        TPorostniSkupinaMN* skupiny = por->PorostniSkupinaMN();
        while (seznam.find('/') != std::string::npos) {
            seznam = seznam.substr(seznam.find('/') + 1);
            const std::string kus = NormalizujCastBezNuly(seznam.substr(0, seznam.find('/')));
            TPorostniSkupina* dalsi = skupinaDleStitku(*por, kus);
            // A label that is missing in this stand is skipped. One that leads back to the target,
            // such as a repeated label, must be skipped too, or the group would be emptied into
            // itself and removed.
            if (dalsi && dalsi != prvni) {
                const auto etaze = radky<TEtaz>(*dalsi->EtazMN());
                for (auto it = etaze.rbegin(); it != etaze.rend(); ++it) {
                    TEtaz* e = *it;
                    // The storey joins the target before it leaves its old group, so it is in a
                    // set at every moment.
                    prvni->EtazMN()->AddElement(e);
                    dalsi->EtazMN()->RemoveElement(e);
                    // Vazba ties the storey to the RId of its new group; while the target's RId is
                    // -1 the old value stays.
                    if (prvni->RId != -1) e->Vazba = prvni->RId;
                    e->SetBylEditovan(true);
                }
                // Only done after all storeys have moved out, so that they do not go with the
                // group.
                OdeberRadek(dalsi);
                skupiny->SetAktualniPrvek(prvni);
            }
            // The label follows from the storeys now in the group, and the name from the label, so
            // this order matters. It runs after each piece, and later pieces are looked up against
            // the new label.
            prvni->SetPSK(prvni->PSKzEtazi3());
            prvni->SetName("SKUP " + prvni->GetPSK());
            if (prepocitat) PrepocitejZEtazi(*prvni);
        }
    }
}

// Makes the sum of the storeys' partial areas the area of the group and restates each storey's
// stocking for that area.
void PrepocitejZEtazi(TPorostniSkupina& p) {
    const auto etaze = radky<TEtaz>(*p.EtazMN());
    double a = 0;
    for (TEtaz* e : etaze) a += e->ETAZ_PP;
    // The sum is the divisor below; when it is practically zero, the function leaves before
    // anything has been changed.
    if (a <= 0.001) {
        zprava("Ve skupině " + p.CeleOznaceni() +
               " je součet parciálních ploch etáží 0. Plocha a zakmenění skupiny zůstávají.");
        return;
    }
    p.SetPSK_P(a);
    for (TEtaz* e : etaze) {
        // Stocking on the partial area is spread over the whole: with ZAKM 8, ETAZ_PP 3 and a sum
        // of 4 it becomes 8 * 3 / 4 = 6. ETAZ_PS is then set to the same sum that the stocking now
        // refers to.
        e->ZAKM = model_detail::ZaokrouhliNaInt(e->ZAKM * e->ETAZ_PP / a);
        e->ETAZ_PS = a;
    }
    p.Plocha0 = a;
    p.Vymera = a;
}

// Appends the text block found for each stand to POR_TEXT, line by line. Blocks are matched by the
// labels of the division and of the TDilec, so all stands under one TDilec get the same block.
void DoplnPopisyPorostuZTLH(TOddeleni& odd, const std::vector<TOwPopisText*>& bloky) {
    static const std::array<std::string, 9> Popisky = {
        "", "Popis porostu: ", std::string(22, ' '), std::string(22, ' '), "Zdravotní stav: ",
        "Plán hosp.opatření: ", std::string(22, ' '), "Perspektivní záměr: ", std::string(22, ' ')};
    for (TDilec* dil : radky<TDilec>(*odd.DilecMN()))
        for (TPorost* por : radky<TPorost>(*dil->PorostMN())) {
            TOwPopisText* blok = nullptr;
            for (TOwPopisText* b : bloky) {
                // Null entries in the list are allowed and passed over.
                if (!b || b->ODD() != odd.GetODD() || b->PORDIL() != dil->GetDIL()) continue;
                // The first matching block is kept; every further one only causes a message.
                if (blok) zprava("Pro porost " + por->CeleOznaceni() + " se vyskytuje více textů.");
                else blok = b;
            }
            if (!blok) continue;
            // Positions 2 to 9 are used, that is indexes 1 to 8 of both arrays, so the empty label
            // at index 0 is never written. Continuation lines get 22 blanks in place of a label.
            for (int i = 2; i <= 9; ++i)
                por->POR_TEXT()->NextValue(Popisky[static_cast<std::size_t>(i - 1)] +
                                           blok->Texty[static_cast<std::size_t>(i - 1)]);
        }
}

// Tells whether the group's text lists `oznaceni` after "také::" or "take::". The text "Take:: 5a,
// 6b;" gives the pieces "5a" and "6b", so "6B" is found. `chyba` is only ever set to true here;
// the caller must initialise it.
bool JeSkupinaVSeznamuTake(TPorostniSkupina* p, const std::string& oznaceni, bool& chyba) {
    if (!p) return false;
    const std::string s = txt::lower(p->PSK_TEXT);
    const std::string t = BezMezer(s);
    std::string znacka = "také::";
    if (t.find(znacka) == std::string::npos) znacka = "take::";
    const auto kde = t.find(znacka);
    // The marker shows up only once the blanks are gone, so it was written with blanks inside.
    // This is reported as an error, yet the list is still searched.
    if (kde != std::string::npos && s.find(znacka) == std::string::npos) {
        zprava("V porostní skupině " + p->CeleOznaceni() + " ,nesmí být ve slově \"" + znacka + "\" mezery.");
        chyba = true;
    }
    if (kde == std::string::npos) return false;
    const std::string zbytek = t.substr(kde + znacka.size());
    const auto strednik = zbytek.find(';');
    // Without the semicolon the end of the list is unknown and free text might be taken for
    // labels, so nothing is matched.
    if (strednik == std::string::npos) {
        zprava("Chyba u " + p->CeleOznaceni() +
               ". Seznam porostních skupin za \"Take::\" musí být ukončen středníkem.");
        chyba = true;
        return false;
    }
    const std::string hledane = txt::lower(BezMezer(oznaceni));
    std::string seznam = zbytek.substr(0, strednik);
    std::size_t od = 0;
    while (true) {
        const auto carka = seznam.find(',', od);
        // Whole pieces are compared, so "1a" does not match an entry "11a".
        if (seznam.substr(od, carka == std::string::npos ? std::string::npos : carka - od) == hledane) return true;
        if (carka == std::string::npos) return false;
        od = carka + 1;
    }
}

// Searches every group of every stand instead of stopping at the first hit, so that duplicates and
// faulty lists are noticed. With several hits the last one is returned and `jedina` is false.
NalezenaSkupina NajdiSkupinuDleTake(TPorostMN& porosty, const std::string& oznaceni) {
    NalezenaSkupina v;
    const std::string stitek = BezMezer(oznaceni);
    for (TPorost* por : radky<TPorost>(porosty))
        for (TPorostniSkupina* p : radky<TPorostniSkupina>(*por->PorostniSkupinaMN())) {
            bool chyba = false;
            if (JeSkupinaVSeznamuTake(p, stitek, chyba)) {
                if (v.skupina) v.jedina = false;
                v.skupina = p;
            }
            // One faulty list anywhere marks the whole result, even if the group was found
            // elsewhere.
            v.chyba = v.chyba || chyba;
        }
    return v;
}

// Returns the first letter from a to z that no member has as its label, or an empty string when
// all 26 are taken, which the caller has to check for. Only a label equal to the single letter
// blocks it; "a1" leaves "a" free.
std::string PrvniVolnePismeno(TLesniMnozina& mnozina) {
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string pismeno(1, c);
        bool obsazene = false;
        for (TElement* clen : mnozina.Members()) {
            std::string stitek;
            if (auto* d = JakoTrida<TDilec>(clen)) stitek = d->GetDIL();
            else if (auto* p = JakoTrida<TPorost>(clen)) stitek = p->GetPOR();
            else stitek = StitekPrvku(clen);
            if (txt::trim(stitek) == pismeno) obsazene = true;
        }
        if (!obsazene) return pismeno;
    }
    return {};
}

namespace {
// Sums the group areas by SLT so that the code with the largest total can be picked. Areas add up
// across all calls of pridej, which lets a whole division be gathered in one object.
struct SlotySLT {
    std::vector<std::pair<std::string, double>> sloty;
    bool ohlaseno = false;
    void pridej(TPorostniSkupina& p) {
        const std::string slt = p.SLT();
        // Groups without a code take no part, however large they are.
        if (txt::trim(slt).empty()) return;
        for (auto& [kod, plocha] : sloty)
            if (kod == slt) {
                plocha += p.Plocha();
                return;
            }
        // The limit applies to new codes only; areas of codes already held are still added. The
        // message comes once for each object.
        if (sloty.size() >= static_cast<std::size_t>(MaxSkupinSLT)) {
            if (!ohlaseno)
                zprava("Více než " + std::to_string(MaxSkupinSLT) +
                       " různých SLT, další se do největší plochy nepočítají.");
            ohlaseno = true;
            return;
        }
        sloty.emplace_back(slt, p.Plocha());
    }
    std::string nejvetsi() const {
        const std::pair<std::string, double>* max = nullptr;
        for (const auto& s : sloty)
            if (!max || s.second > max->second) max = &s;
        return max ? max->first : std::string();
    }
};
void pridejPorost(SlotySLT& sloty, TPorost& por) {
    for (TPorostniSkupina* p : radky<TPorostniSkupina>(*por.PorostniSkupinaMN())) sloty.pridej(*p);
}
}  // namespace

std::string SLTSNejvetsiPlochouPorostu(TPorost& por) {
    SlotySLT sloty;
    pridejPorost(sloty, por);
    return sloty.nejvetsi();
}

// The areas are pooled over the whole division before choosing, so the result can differ from the
// winner of every single stand.
std::string SLTSNejvetsiPlochouOddeleni(TOddeleni& odd) {
    SlotySLT sloty;
    for (TDilec* dil : radky<TDilec>(*odd.DilecMN()))
        for (TPorost* por : radky<TPorost>(*dil->PorostMN())) pridejPorost(sloty, *por);
    return sloty.nejvetsi();
}

// Tells whether level a stands above level b or equals it. The levels are not a plain ladder: 4
// and 5 both stand above 6 to 9 but not above each other, and 6 stands above 8 only.
bool JeUrovenNadrazenaNeboStejna(int a, int b) {
    if (a == b) return true;
    switch (a) {
    case 0: return b != 0;
    case 1: return b >= 2;
    case 2: return b >= 3;
    case 3: return b >= 4 && b <= 9;
    case 4:
    case 5: return b >= 6 && b <= 9;
    case 6: return b == 8;
    // Levels from 7 up, and negative ones, match only themselves through the first test.
    default: return false;
    }
}

// Case does not matter, but blanks do. Any other text, including an empty one, gives 2, so "podle
// dat" written by TextTisku reads back correctly.
int TiskZTextu(const std::string& text) {
    const std::string t = txt::lower(text);
    if (t == "netisknout") return 1;
    if (t == "tisknout") return 0;
    return 2;
}

// A value outside 0 to 2 leaves `text` as the caller passed it.
void TextTisku(int tisk, std::string& text) {
    if (tisk == 0) text = "tisknout";
    else if (tisk == 1) text = "netisknout";
    else if (tisk == 2) text = "podle dat";
}

}  // namespace forest
