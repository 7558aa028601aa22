// Checks of stand groups and of non-stocked, other and remaining land: labels
// against the storeys, stocking and urgent interventions, office, cadastre
// and site codes, the terrain group, lengths of texts and the areas.
#include "forest/base/ELesObec.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/EKolDot.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "programs/brandel/KontrolyKatalogu.h"

namespace brandel {

namespace txt = platform::text;
using namespace forest;

// formatFloat takes the significant digits before the decimals, the reverse of this function's own
// order, so the two change places in the call.
std::string TextPlochy(double hodnota, int desetinna, int platnych) {
    return txt::formatFloat(hodnota, txt::FloatFormat::Fixed, platnych, desetinna);
}

// One pass from left to right over the template, building the result apart from it, so a "{}" that
// comes in with a value is not filled again. Once the values run out, a further "{}" is copied as
// it stands: "a {} b {}" with the single value "1" gives "a 1 b {}". Surplus values are ignored.
std::string SablonaZ(std::string_view sablona, const std::vector<std::string>& hodnoty) {
    std::string s;
    std::size_t dalsi = 0;
    for (std::size_t i = 0; i < sablona.size(); ++i) {
        if (sablona[i] == '{' && i + 1 < sablona.size() && sablona[i + 1] == '}' && dalsi < hodnoty.size()) {
            s += hodnoty[dalsi++];
            // Steps onto the closing brace; the loop's own increment then passes it.
            ++i;
        } else {
            s += sablona[i];
        }
    }
    return s;
}

namespace {

// The pointer is followed without a test, so the checks that go through here need a context whose
// current group is set.
TPorostniSkupina& Skupina(Kontext& k) { return *k.skupina; }

// A null set comes back from RadkyMnoziny as an empty list, so callers can loop over the result or
// take its size without a test of their own.
std::vector<TEtaz*> Etaze(TPorostniSkupina& s) { return RadkyMnoziny<TEtaz>(s.EtazMNKdyzJe()); }

}  // namespace

void Skupina83(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    const std::string zEtazi = s.PSKzEtaziProKont1();
    // Both labels go through BezMezer before they are compared, while the message shows them as
    // they were read.
    if (BezMezer(zEtazi) != BezMezer(s.GetPSK()))
        k.Zapis(Sablona(" Označení PSK \"{}\" neodpovídá označení etáží \"{}\".", {s.GetPSK(), zEtazi}));
}

void Skupina111(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    // With no storey or a single one there is nothing to add up, so the group is left without a
    // finding.
    if (Etaze(s).size() < 2) return;
    const std::int32_t zakmeneni = s.CelZakmZEtazi();
    // The sums 7, 8, 9 and 10 pass, both ends included; 6 and 11 are reported.
    if (zakmeneni > 10 || zakmeneni < 7)
        k.Zapis(Sablona("Suma zakmenění všech etáží ve skupině {} je neobvyklé.", {std::to_string(zakmeneni)}));
}

void Skupina114(Kontext& k) {
    int naleznych = 0;
    for (TEtaz* e : Etaze(Skupina(k))) {
        // The three urgency fields are joined with "or", so a storey with two of them at "1" still
        // counts once. A row is written from the second storey aged 40 or less on: urgent storeys
        // of 20 and 35 years give a finding, those of 20 and 60 do not.
        const bool nalezny =
            Hodnota(e, "TV_NAL") == "1" || Hodnota(e, "PRO_NAL") == "1" || Hodnota(e, "TO_NAL") == "1";
        if (nalezny && e->VEK <= 40) ++naleznych;
    }
    if (naleznych > 1) k.Zapis("V por. skupině je naléhavý zásah do 40 let a zároveň další naléhavé zásahy ");
}

void Skupina25(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    const std::string nazev = s.LES_URAD_Nazev();
    // A name that starts with an asterisk is taken as the sign of a code the list does not hold.
    // The test for an empty name must come first, because front() on an empty string is undefined;
    // an empty name gives no finding.
    if (!nazev.empty() && nazev.front() == '*')
        k.Zapis(Sablona("Označení okresního úřadu \"{}\" není v číselníku.", {Hodnota(&s, "LES_URAD")}));
}

void Skupina105(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    // The key looked up is the office number raised by 200000, so 1234 is sought as "201234". The
    // cast comes before the addition, which is therefore done in 64 bits.
    const std::string orp = std::to_string(static_cast<std::int64_t>(s.GetLES_URAD()) + 200000);
    if (!k.JeVCiselniku(TabulkaCiselniku::tb_ORP, "Kod", orp, Prazdna::Chyba))
        k.Zapis(Sablona("Označení obce s rozšířenou působností \"{}\" není v číselníku.",
                        {Hodnota(&s, "LES_URAD")}));
}

void Skupina107(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    const std::string slt = s.SLT();
    const std::string lt = Hodnota(&s, "LT");
    // The group's value has to equal the first two characters of the type, in either letter case:
    // the type "3K5" goes with "3K" or "3k".
    if (txt::upper(slt) != txt::upper(txt::substr(lt, 0, 2)))
        k.Zapis(Sablona("Sopubor lesních typů \"{}\" se liší od lesního typu \"{}\".", {slt, lt}));
}

// The terrain group derived from the terrain type through the record facade,
// and the stored one put back whatever the outcome.
void Skupina108(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    const std::string puvodni = s.Terenni_skupina;
    const bool editovana = s.GetBylEditovan();
    TLHCPrezCele prez(k.oddeleni.OwnerLHC());
    // The destructor puts back the value and the edited flag on a normal return and when a call
    // below throws, so the check leaves no change in the group. The struct holds a reference to
    // puvodni, which therefore has to be declared before navrat and so outlives it.
    struct Navrat {
        TPorostniSkupina& s;
        const std::string& hodnota;
        bool editovana;
        ~Navrat() {
            s.Terenni_skupina = hodnota;
            s.SetBylEditovan(editovana);
        }
    } navrat{s, puvodni, editovana};
    // The stored value must be read before DoplnTerenniSkupinu is set, because afterwards the same
    // property gives the derived one and the comparison would find no difference.
    const std::string ulozena = prez.GetPropertyValue("Terenni_skupina");
    prez.SetPropertyValue("DoplnTerenniSkupinu", "True");
    const std::string vypoctena = prez.GetPropertyValue("Terenni_skupina");
    if (ulozena != vypoctena)
        k.Zapis(Sablona("V datech je terenni skupina \"{}\" ale vypočtená je \"{}\".", {ulozena, vypoctena}));
}

void Skupina117(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    const std::string psk = s.GetPSK();
    // The four length tests are independent, so one group can get up to four rows. A text exactly
    // at its limit passes, for instance 15 characters here or 255 in PSK_TEXT.
    if (txt::length(psk) > 15) k.Zapis(Sablona("PSK \"{}\" je delší než 15 znaků.", {psk}));
    const std::string slt = Hodnota(&s, "SLT");
    if (txt::length(slt) > 2) k.Zapis(Sablona("SLT \"{}\" je delší než 2 znaky.", {slt}));
    const std::string lt = Hodnota(&s, "LT");
    if (txt::length(lt) > 3) k.Zapis(Sablona("LT \"{}\" je delší než 3 znaky.", {lt}));
    if (txt::length(s.PSK_TEXT) >= 256) k.Zapis(Sablona("PSK_TEXT \"{}\" je delší než 255 znaků.", {s.PSK_TEXT}));
}

void Skupina96(Kontext& k) {
    TPorostniSkupina& s = Skupina(k);
    const double plocha = s.Plocha();
    const double soucet = s.PSK_PzEtaz_PP();
    // The partial areas of the storeys have to add up to the group's area when compared at three
    // decimals.
    if (!ShodneNaDesetinna(3, soucet, plocha))
        k.Zapis(Sablona("V porostní skupině {} je součet parciálních ploch etáží(suma ETAZ_PP={}) různý od plochy "
                        "skupiny(PSK_P={}).",
                        {s.GetPSK(), TextPlochy3(soucet), TextPlochy3(plocha)}));
    // This second rule looks at one storey at a time and does not depend on the sum above. The
    // margin of 0.001 lets rounding differences through: in a group of 1.5 a storey of 1.5005
    // passes and one of 1.502 is reported.
    for (TEtaz* e : Etaze(s))
        if (e->ETAZ_PS > plocha + 0.001)
            k.Zapis(Sablona("V etáž {} má plochu skutečnou ETAZ_PS={} větší než plochu skupiny PSK_P={}).",
                            {e->GetETAZ(), TextPlochy3(e->ETAZ_PS), TextPlochy3(plocha)}));
}

// --- The area family --------------------------------------------------------------------------

namespace {

// The messages of one kind of areal element; "{}" is the row's number (land
// rows only) followed by the values.
struct ZpravyPloch {
    const char* kvalitaNerovna;
    const char* kvalitaRovna;
    const char* plochaNerovna;
};

// The row's number of a land row, empty for a stand group.
std::string CisloRadku(TLesniPrvek* prvek) {
    if (auto* b = JakoTrida<TBezlesi>(prvek)) return std::to_string(b->GetBZL());
    if (auto* j = JakoTrida<TJinyPozemek>(prvek)) return std::to_string(j->GetJP());
    if (auto* o = JakoTrida<TOstatni>(prvek)) return std::to_string(o->GetOST());
    return {};
}

// The texts are static, so the returned reference stays valid after the call. Those of the land
// rows have one "{}" more than those of the group, in first place, for the number that
// ZpravaPlochy puts there; texts and values have to be changed together.
const ZpravyPloch& Zpravy(TLesniPrvek* prvek) {
    static const ZpravyPloch skupina{
        " Kvalita plochy je {} a plocha skupiny se nerovná výměře.",
        " Kvalita plochy je {} a plocha skupiny se rovná výměře.",
        " Plocha skupiny v LHP {} se nerovná výmeře {} ani ploše {}.",
    };
    static const ZpravyPloch bezlesi{
        " Kvalita plochy u bezlesí {} je {} a plocha skupiny se nerovná výměře.",
        " Kvalita plochy u bezlesí {} je {} a plocha skupiny se rovná výměře.",
        " Plocha bezlesí {} v LHP {} se nerovná výmeře {} ani ploše {}.",
    };
    static const ZpravyPloch jiny{
        " Kvalita plochy u jiného pozemku {} je {} a plocha skupiny se nerovná výměře.",
        " Kvalita plochy u jiného pozemku {} je {} a plocha skupiny se rovná výměře.",
        " Plocha jineho pozemku  {} v LHP {} se nerovná výmeře {} ani ploše {}.",
    };
    static const ZpravyPloch ostatni{
        " Kvalita plochy u ostatní {} je {} a plocha skupiny se nerovná výměře.",
        " Kvalita plochy u ostatní {} je {} a plocha skupiny se rovná výměře.",
        " Plocha ostatniho pozemnku  {} v LHP {} se nerovná výmeře {} ani ploše {}.",
    };
    if (JakoTrida<TBezlesi>(prvek)) return bezlesi;
    if (JakoTrida<TJinyPozemek>(prvek)) return jiny;
    if (JakoTrida<TOstatni>(prvek)) return ostatni;
    return skupina;
}

// The message with the row's number in front of the values for a land row.
std::string ZpravaPlochy(TLesniPrvek* prvek, const char* sablona, std::string_view a, std::string_view b = {},
                         std::string_view c = {}) {
    // The quality texts use a alone, so b and c stay empty for them; the area text uses all three.
    if (JakoTrida<TPorostniSkupina>(prvek)) return Sablona(sablona, {a, b, c});
    return Sablona(sablona, {CisloRadku(prvek), a, b, c});
}

// Serves checks 68 and 69, which look for opposite contradictions between quality and areas. With
// rovnaSe false, a quality of 1 or less with differing areas is reported, such as quality 1 with
// 1.25 against 1.31. With rovnaSe true it is a quality above 1 with equal areas, such as quality 2
// with 1.25 on both sides.
void KvalitaPlochy(Kontext& k, bool rovnaSe) {
    auto* e = JakoTrida<TLesniPlosnyPrvek>(k.prvek);
    // An element of another class has no areas to compare and is left without a finding.
    if (!e) return;
    const bool shodne = ShodneNaDesetinna(2, e->Vymera, e->Plocha());
    if (rovnaSe ? (e->KVAL_P > 1 && shodne) : (e->KVAL_P <= 1 && !shodne)) {
        const ZpravyPloch& z = Zpravy(k.prvek);
        k.Zapis(ZpravaPlochy(k.prvek, rovnaSe ? z.kvalitaRovna : z.kvalitaNerovna, std::to_string(e->KVAL_P)));
    }
}

}  // namespace

void Plochy68(Kontext& k) { KvalitaPlochy(k, false); }
void Plochy69(Kontext& k) { KvalitaPlochy(k, true); }

// A stand group compares its registered area and area P0 rounded to
// hundredths, half away from zero; land rows as stored.
void Plochy98(Kontext& k) {
    auto* e = JakoTrida<TLesniPlosnyPrvek>(k.prvek);
    if (!e) return;
    const bool skupina = JakoTrida<TPorostniSkupina>(k.prvek) != nullptr;
    const double plocha = e->Plocha();
    const double vymera = skupina ? ZaokrouhliNaRad(-2, e->Vymera) : e->Vymera;
    const double plocha0 = skupina ? ZaokrouhliNaRad(-2, e->Plocha0) : e->Plocha0;
    // Agreement with one of the two areas is enough. A group with the area 1.24 and a registered
    // area of 1.236, rounded to 1.24, passes whatever its P0 is.
    if (ShodneNaDesetinna(2, vymera, plocha) || ShodneNaDesetinna(2, plocha0, plocha)) return;
    k.Zapis(ZpravaPlochy(k.prvek, Zpravy(k.prvek).plochaNerovna, TextPlochy3(plocha), TextPlochy3(vymera),
                         skupina ? TextPlochy(plocha0, 5, 8) : TextPlochy3(plocha0)));
}

// --- Lengths of the texts of land rows ------------------------------------------------------

void Pozemek117(Kontext& k) {
    // The property names differ with the class of the land row, so they are chosen first and the
    // two length tests are written once. An element of another class, a stand group included,
    // leaves before anything is read.
    struct Pole {
        const char* vyuziti;
        const char* druh;
        const char* uvod;  // the row's kind and number
    };
    Pole p{};
    if (JakoTrida<TBezlesi>(k.prvek)) p = {"BZL_VYUZ", "BZL_DRUH", "V bezlesí "};
    else if (JakoTrida<TJinyPozemek>(k.prvek)) p = {"JP_VYUZ", "JP_DRUH", "V jiném pozemku "};
    else if (JakoTrida<TOstatni>(k.prvek)) p = {"OP_VYUZ", "OP_DRUH", "V ostatním pozemku "};
    else return;
    const std::string uvod = p.uvod + CisloRadku(k.prvek);
    const std::string vyuziti = Hodnota(k.prvek, p.vyuziti);
    if (txt::length(vyuziti) > 30)
        k.Zapis(uvod + " je " + p.vyuziti + " \"" + vyuziti + "\" delší než 30 znaků.");
    const std::string druh = Hodnota(k.prvek, p.druh);
    if (txt::length(druh) > 2) k.Zapis(uvod + " je " + p.druh + " \"" + druh + "\" delší než 2 znaky.");
}

}  // namespace brandel
