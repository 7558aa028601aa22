/*
 * Keeps owners with their stands and works out which manager code applies to a stand. An owner
 * holds its stand set and up to three manager lists as members of one and the same class, so only
 * the element name tells a list from the set. Text written to a manager list is split, parsed and
 * checked first, and only then are rows of the stand set put into that list and taken out of the
 * other two. Searches compare stands through JePorost, and where several rows match, the last one
 * wins. Asking for the stand set creates it when missing, so even some reads add a member.
 */
#include "forest/base/LesMajetky.h"

#include <algorithm>
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "framework/E_Class.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// Limits NamePorostu only. The manager list texts are not cut, because SetNamePorostuOLH reads
// them back as designations and a substitute text would be taken for stands.
constexpr std::size_t kNejvicePorostu = 100;

// The blank-separated designations of a text, taken from the front.
std::vector<std::string> oznaceniZTextu(std::string_view text) {
    // Trimming the rest after each cut swallows runs of blanks, so no empty piece is ever stored:
    // " 5A1  5B2 " gives "5A1" and "5B2". A text of blanks alone gives an empty vector.
    std::vector<std::string> vysledek;
    std::string zbytek = txt::trim(text);
    while (!zbytek.empty()) {
        const auto mezera = zbytek.find(' ');
        vysledek.push_back(zbytek.substr(0, mezera));
        zbytek = mezera == std::string::npos ? std::string() : txt::trim(std::string_view(zbytek).substr(mezera));
    }
    return vysledek;
}

// Both tests cover plain ASCII ranges and do not depend on the locale. A letter with a diacritic
// is therefore not a small letter here.
bool jeCislice(char32_t c) { return c >= U'0' && c <= U'9'; }
bool jeMalePismeno(char32_t c) { return c >= U'a' && c <= U'z'; }

// The stand of a designation in a stand set; null for a malformed designation.
TMajPoPorostech* porostOznaceni(TMajPoPorostechMN* mnozina, const OznaceniPorostu& o) {
    // Does not look at o.chyba, so callers parse and test the designation before they come here.
    // The group in o.skupina may hold blanks, which JePorost strips.
    if (!mnozina) return nullptr;
    return mnozina->NajdiPorost(CeleCisloZTextu(o.oddeleni), o.dilec, o.porost, o.skupina);
}

}  // namespace

// --- TMajPoPorostech -------------------------------------------------------------------------

FP_DEFINE_CLASS(TMajPoPorostech,
    fw::field<&Self::MAJ_DRUH>("MAJ_DRUH"),
    fw::field<&Self::MAJ_KOD>("MAJ_KOD"),
    fw::field<&Self::ODD>("ODD"),
    fw::field<&Self::DIL>("DIL"),
    fw::field<&Self::POR>("POR"),
    fw::prop<&Self::GetPSK, &Self::SetPSK>("PSK"),
    fw::field<&Self::JP>("JP"),
    fw::field<&Self::KU_KOD>("KU_KOD"),
    fw::field<&Self::OLH>("OLH"),
    fw::ro<&Self::ODD_DIL_POR>("ODD_DIL_POR").notStored())

void TMajPoPorostech::SetPSK(const std::string& psk) { psk_ = BezMezer(psk); }

// A JP of 0 adds nothing: ODD 12, DIL "A", an empty POR and group "3a" give "12A3a", and JP 7
// makes it "12A3a7". SetNamePorostuOLH compares these texts character by character, so a change of
// format changes what counts as a stand already listed.
std::string TMajPoPorostech::ODD_DIL_POR() const {
    std::string oznaceni = std::to_string(ODD) + DIL + POR + psk_;
    if (JP != 0) oznaceni += std::to_string(JP);
    return oznaceni;
}

bool TMajPoPorostech::JePorost(std::int32_t odd, std::string_view dil, std::string_view por,
                               std::string_view psk) const {
    // Only the argument needs its blanks removed, since SetPSK has already removed them from psk_.
    // A normalised group such as " 3a" thus matches a row holding "3a".
    return ODD == odd && DIL == dil && POR == por && psk_ == BezMezer(psk);
}

FP_DEFINE_CLASS(TMajPoPorostechMN)

TMajPoPorostechMN::TMajPoPorostechMN() {
    NastavTriduPrvku(TMajPoPorostech::staticClass());
    PredponaName = "MajPoPor";
}

TMajPoPorostech* TMajPoPorostechMN::NajdiPorost(std::int32_t odd, std::string_view dil, std::string_view por,
                                                std::string_view psk) {
    TMajPoPorostech* nalezeny = nullptr;
    // The loop does not stop at a hit, so a later duplicate replaces an earlier one. Members of
    // another class fail the cast and are passed over.
    for (TElement* clen : Members())
        if (auto* radek = dynamic_cast<TMajPoPorostech*>(clen); radek && radek->JePorost(odd, dil, por, psk))
            nalezeny = radek;
    return nalezeny;
}

// --- Tmajetky ----------------------------------------------------------------------------------

FP_DEFINE_CLASS(Tmajetky,
    fw::field<&Self::MAJ_KOD_C>("MAJ_KOD_C"),
    fw::field<&Self::KU_KOD_C>("KU_KOD_C"),
    fw::field<&Self::MAJ_NAZ_C>("MAJ_NAZ_C"),
    fw::field<&Self::MAJ_DRUH_C>("MAJ_DRUH_C"),
    fw::field<&Self::LV_C>("LV_C"),
    fw::field<&Self::PARCIS_C>("PARCIS_C"),
    fw::field<&Self::PARPOD_C>("PARPOD_C"),
    fw::field<&Self::PARDIL_C>("PARDIL_C"),
    fw::field<&Self::PARVYM_C>("PARVYM_C"),
    fw::field<&Self::DRUH_POZ_C>("DRUH_POZ_C"),
    fw::field<&Self::PUPFL_C>("PUPFL_C"),
    fw::field<&Self::TEZB_VYP_C>("TEZB_VYP_C"),
    fw::field<&Self::TEZB_MAX_C>("TEZB_MAX_C"),
    fw::prop<&Self::GetLesniPoz_C, &Self::SetLesniPoz_C>("LesniPoz_C"),
    fw::prop<&Self::GetJinePoz_C, &Self::SetJinePoz_C>("JinePoz_C"),
    fw::field<&Self::RodneCis_C>("RodneCis_C"),
    fw::field<&Self::JmePrijm_C>("JmePrijm_C"),
    fw::field<&Self::ICO_C>("ICO_C"),
    fw::field<&Self::ObchodJm_C>("ObchodJm_C"),
    fw::field<&Self::Zastupce_C>("Zastupce_C"),
    fw::field<&Self::PSC_C>("PSC_C"),
    fw::field<&Self::AdrObec_C>("AdrObec_C"),
    fw::field<&Self::AdrUlice_C>("AdrUlice_C"),
    fw::field<&Self::AdrCDomu_C>("AdrCDomu_C"),
    fw::field<&Self::Obec_C>("Obec_C"),
    fw::field<&Self::OSTATNI_C>("OSTATNI_C"),
    fw::field<&Self::KOD_C>("KOD_C"),
    fw::field<&Self::DOPLKOD_C>("DOPLKOD_C"),
    fw::field<&Self::CISJEDN_C>("CISJEDN_C"),
    fw::field<&Self::DATVYDANI_C>("DATVYDANI_C"),
    fw::field<&Self::UZIVATEL_C>("UZIVATEL_C"),
    fw::field<&Self::ZADATEL_C>("ZADATEL_C"),
    fw::field<&Self::CISORG_C>("CISORG_C"),
    fw::field<&Self::OLH_C>("OLH_C"),
    fw::field<&Self::OLH_C>("ODB_SPR_C").notStored(),
    fw::field<&Self::NAJDATE_C>("NAJDATE_C"),
    fw::field<&Self::NAJPLAT_C>("NAJPLAT_C"),
    fw::field<&Self::CJ_ROZHOD_C>("CJ_ROZHOD_C"),
    fw::field<&Self::NAHRADA_C>("NAHRADA_C"),
    fw::field<&Self::POZN_C>("POZN_C"),
    fw::field<&Self::UZIV_C>("UZIV_C"),
    fw::field<&Self::DOHODA_C>("DOHODA_C"),
    fw::field<&Self::LES_URAD_nazev_C1>("LES_URAD_nazev_C1"),
    fw::field<&Self::CjOU_C>("CjOU_C"),
    fw::field<&Self::JmePrijmZpln_C>("JmePrijmZpln_C"),
    fw::field<&Self::PSCZpln_C>("PSCZpln_C"),
    fw::field<&Self::EMailZpln_C>("EMailZpln_C"),
    fw::field<&Self::ObecZpln_C>("ObecZpln_C"),
    fw::field<&Self::TelefonZpln_C>("TelefonZpln_C"),
    fw::field<&Self::UliceZpln_C>("UliceZpln_C"),
    fw::field<&Self::CDomuZpln_C>("CDomuZpln_C"),
    fw::field<&Self::FaxZpln_C>("FaxZpln_C"),
    fw::field<&Self::VPred_C>("VPred_C"),
    fw::field<&Self::DnePred_C>("DnePred_C"),
    fw::field<&Self::PrilohyPred_C>("PrilohyPred_C"),
    fw::field<&Self::ZastOU_C>("ZastOU_C"),
    fw::field<&Self::TEZB_VYCH_C>("TEZB_VYCH_C"),
    fw::field<&Self::ZAS_CEL_C>("ZAS_CEL_C"),
    fw::field<&Self::PoznamkaDoMapy_C>("PoznamkaDoMapy_C"),
    fw::field<&Self::OLH1_C>("OLH1_C"),
    fw::field<&Self::OLH2_C>("OLH2_C"),
    fw::field<&Self::OLH3_C>("OLH3_C"),
    fw::prop<&Self::MAJ_KOD_C0, [](Tmajetky&, const std::string&) {}>("MAJ_KOD_C0").notStored(),
    fw::prop<&Self::GetMAJ_NAZ_C1, &Self::SetMAJ_NAZ_C1>("MAJ_NAZ_C1").notStored(),
    fw::prop<&Self::GetMAJ_NAZ_C2, &Self::SetMAJ_NAZ_C2>("MAJ_NAZ_C2").notStored(),
    fw::prop<[](Tmajetky& m) { return m.MAJ_NAZ_C; }, &Self::SetMAJ_NAZ_C_DBF>("MAJ_NAZ_C_DBF").notStored(),
    fw::prop<&Self::GetPSC_txt_C, &Self::SetPSC_txt_C>("PSC_txt_C").notStored(),
    fw::ro<&Self::NamePorostu>("NamePorostu").notStored(),
    fw::prop<[](Tmajetky& m) { return m.NamePorostuOLH(1); },
             [](Tmajetky& m, const std::string& t) { m.SetNamePorostuOLH(1, t); }>("NamePorostuOLH1").notStored(),
    fw::prop<[](Tmajetky& m) { return m.NamePorostuOLH(2); },
             [](Tmajetky& m, const std::string& t) { m.SetNamePorostuOLH(2, t); }>("NamePorostuOLH2").notStored(),
    fw::prop<[](Tmajetky& m) { return m.NamePorostuOLH(3); },
             [](Tmajetky& m, const std::string& t) { m.SetNamePorostuOLH(3, t); }>("NamePorostuOLH3").notStored())

Tmajetky::Tmajetky() = default;

namespace {
// Scales, rounds and scales back: 2.34567 becomes 23456.7, then 23457, then 2.3457.
double naCtyriDesetinna(double x) { return txt::roundHalfEven(x * 10000) / 10000; }
}  // namespace

// The published property reads through this getter, while lesniPoz_ keeps the value with all its
// decimals.
double Tmajetky::GetLesniPoz_C() const { return naCtyriDesetinna(lesniPoz_); }
double Tmajetky::GetJinePoz_C() const { return naCtyriDesetinna(jinePoz_); }

// Code "123" gives "0000000123". The property of this name has a setter that does nothing, so the
// code can be changed through MAJ_KOD_C only.
std::string Tmajetky::MAJ_KOD_C0() const { return DoplnZleva(MAJ_KOD_C, 10, U'0'); }

// The border lies between 254 and 255 characters: a name of 254 is returned whole and leaves the
// second piece empty, one of 300 is split into 254 and 46.
std::string Tmajetky::GetMAJ_NAZ_C1() const {
    return txt::length(MAJ_NAZ_C) < 255 ? MAJ_NAZ_C : txt::substr(MAJ_NAZ_C, 0, 254);
}

// To restore a name from its pieces, write the first and then the second. The first setter
// replaces the whole name, so the other order would lose the rest, and writing the second piece
// twice would append it twice.
std::string Tmajetky::GetMAJ_NAZ_C2() const {
    return txt::length(MAJ_NAZ_C) < 255 ? std::string() : txt::substr(MAJ_NAZ_C, 254);
}

void Tmajetky::SetMAJ_NAZ_C_DBF(const std::string& bajty) {
    // Two steps: the older bytes are first brought to Windows-1250 and then converted to the
    // program's own text. MAJ_NAZ_C holds the converted form, and reading the property returns
    // that form, not the bytes written.
    MAJ_NAZ_C = txt::from1250(JineKodovaniNaWin1250(bajty));
}

std::string Tmajetky::GetPSC_txt_C() const {
    // Once a text has been written it takes precedence, even if PSC_C is assigned directly
    // afterwards. A text of "0" with blanks around it counts as no code, just as the number 0
    // does.
    const std::string text = pscText_ ? *pscText_ : std::to_string(PSC_C);
    return BezMezer(text) == "0" ? std::string() : text;
}

void Tmajetky::SetPSC_txt_C(const std::string& text) {
    // Only the part before "@" goes into the number, but the whole text is kept for reading:
    // "12345@X" sets PSC_C to 12345 and reads back as "12345@X".
    PSC_C = CeleCisloZTextu(TextPredZnakem(text, U'@'));
    pscText_ = text;
}

// The name is the key of a manager list: SeznamOLHVzdy assigns it, SeznamOLH searches by it and
// jeSeznamOLH uses it to keep lists from being taken for the stand set. These three must go on
// sharing this one function.
std::string JmenoSeznamuOLH(int n) { return "MajPoPorostechOLH" + std::to_string(n) + "MN"; }

namespace {
bool jeSeznamOLH(TElement* clen) {
    for (int n = 1; n <= 3; ++n)
        if (ElementNameIs(clen, JmenoSeznamuOLH(n))) return true;
    return false;
}
}  // namespace

TMajPoPorostechMN* Tmajetky::MajPoPorostech() {
    // The remembered set is used only while it is still a member of this owner. A set that has
    // been taken out is ignored and the search below runs again.
    if (TMajPoPorostechMN* porosty = porosty_.get(); porosty && IndexOf(porosty) >= 0) return porosty;
    for (TElement* clen : Members())
        if (auto* mn = dynamic_cast<TMajPoPorostechMN*>(clen); mn && !jeSeznamOLH(mn)) {
            porosty_ = mn;
            return mn;
        }
    // Reached when no member qualifies. The new set is remembered as well as added, so the next
    // call returns it without a search.
    auto* mn = new TMajPoPorostechMN();
    AddElement(mn);
    porosty_ = mn;
    return mn;
}

TMajPoPorostechMN* Tmajetky::SeznamOLH(int n) {
    // Null also comes back when a member has the name but is of another class.
    return dynamic_cast<TMajPoPorostechMN*>(FindByName(JmenoSeznamuOLH(n)));
}

TMajPoPorostechMN* Tmajetky::SeznamOLHVzdy(int n) {
    if (TMajPoPorostechMN* seznam = SeznamOLH(n)) return seznam;
    // The stand set comes first among the members of its class.
    MajPoPorostech();
    auto* seznam = new TMajPoPorostechMN();
    // Named before it is added, so that it can be recognised as a manager list from the moment it
    // is a member. Without the name, jeSeznamOLH would not rule it out as the stand set.
    seznam->SetName(JmenoSeznamuOLH(n));
    AddElement(seznam);
    return seznam;
}

std::string Tmajetky::NamePorostu() {
    TMajPoPorostechMN* porosty = MajPoPorostech();
    // Exactly 100 stands are still listed; the substitute text starts at 101.
    if (porosty->MemberCount() > kNejvicePorostu) return "příliš mnoho";
    return " " + porosty->SeznamHodnotProperty("ODD_DIL_POR", " ");
}

std::string Tmajetky::NamePorostuOLH(int n) {
    TMajPoPorostechMN* seznam = SeznamOLH(n);
    // A missing list gives "" and an existing but empty one gives " ". Both split into no
    // designations, so SetNamePorostuOLH treats them alike.
    if (!seznam) return {};
    return " " + seznam->SeznamHodnotProperty("ODD_DIL_POR", " ");
}

void Tmajetky::SetNamePorostuOLH(int n, const std::string& text) {
    // Writing back the text just read ends here, before any message is shown or any list is
    // created.
    if (text == NamePorostuOLH(n)) return;
    const std::vector<std::string> nova = oznaceniZTextu(text);

    // Stands can only be added or moved to another list, never dropped.
    for (const std::string& stare : oznaceniZTextu(NamePorostuOLH(n))) {
        // The old designation must appear in exactly the form ODD_DIL_POR gives it. With " 5A1
        // 5B2" in the list, writing "5A1" is refused and nothing changes.
        if (std::find(nova.begin(), nova.end(), stare) == nova.end()) {
            platform::ui::message(
                "V porostech OLH nelze mazat, pokud chcete ubrat porost, zapište jej k novému OLH. Oddělujte mezerou.");
            return;
        }
    }

    // All designations are parsed before the first list is touched, so an error in a later one
    // leaves the lists as they were. In "5A1 5b2" the small "b" stops the write and 5A1 is not
    // added either.
    std::vector<OznaceniPorostu> rozlozena;
    for (const std::string& oznaceni : nova) {
        OznaceniPorostu o = RozlozOznaceniPorostu(oznaceni);
        if (!o.chyba.empty()) {
            platform::ui::message("Chyba při vkládání porostu u OLH" + std::to_string(n) + ":\"" + o.chyba + "\"");
            return;
        }
        // A stand missing from the owner's set only brings a message and does not stop the write.
        // It is still collected here and skipped in the second pass, where its row is not found.
        if (!porostOznaceni(MajPoPorostech(), o))
            platform::ui::message(" Porost \"" + oznaceni + "\" nepatří majiteli.");
        rozlozena.push_back(std::move(o));
    }

    for (const OznaceniPorostu& o : rozlozena) {
        TMajPoPorostechMN* seznam = SeznamOLHVzdy(n);
        // Skips stands already listed, which also covers repeats within the text: in "5A1 5A1" the
        // second finds the row the first has just added.
        if (porostOznaceni(seznam, o)) continue;
        TMajPoPorostech* porost = porostOznaceni(MajPoPorostech(), o);
        if (!porost) continue;
        // The row of the stand set itself goes into the list, not a copy, so a change to the row
        // shows in both places.
        seznam->AddElement(porost);
        // Keeps a stand from staying in two lists: for n = 2, lists 1 and 3 are searched.
        // SeznamOLHVzdy creates them if needed, so after the first move the owner has all three.
        // The row leaving a list is still in use elsewhere and must outlive the removal.
        for (int jiny = 1; jiny <= 3; ++jiny) {
            if (jiny == n) continue;
            TMajPoPorostechMN* jinySeznam = SeznamOLHVzdy(jiny);
            if (TMajPoPorostech* v = porostOznaceni(jinySeznam, o)) jinySeznam->RemoveElement(v);
        }
    }
}

// --- TmajetkyMN ----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TmajetkyMN,
    fw::field<&Self::TridenoPodle>("TridenoPodle"))

TmajetkyMN::TmajetkyMN() {
    NastavTriduPrvku(Tmajetky::staticClass());
    PredponaName = "CiMaj";
}

Tmajetky* TmajetkyMN::NajdiMajetek(std::string_view druh, std::string_view kod) {
    // Kind and code are compared as text once trimmed, so " 1" equals "1" but "01" does not.
    const std::string hledanyDruh = txt::trim(druh);
    const std::string hledanyKod = txt::trim(kod);
    Tmajetky* nalezeny = nullptr;
    for (TElement* clen : Members())
        if (auto* m = dynamic_cast<Tmajetky*>(clen);
            m && txt::trim(m->MAJ_DRUH_C) == hledanyDruh && txt::trim(m->MAJ_KOD_C) == hledanyKod)
            nalezeny = m;
    return nalezeny;
}

std::string TmajetkyMN::OLHProPorost(std::string_view druh, std::string_view kod, std::int32_t odd,
                                     std::string_view dil, std::string_view por, std::string_view psk) {
    Tmajetky* majetek = NajdiMajetek(druh, kod);
    if (!majetek) return {};
    // Starts from the owner's general manager and lets lists 1 to 3 override it in turn: a stand
    // in list 2 alone yields OLH2_C, one in lists 1 and 3 yields OLH3_C. A list's code is returned
    // even when empty, with no return to OLH_C. SeznamOLH is used so that a look-up creates no
    // lists.
    std::string olh = majetek->OLH_C;
    const std::string* kody[] = {&majetek->OLH1_C, &majetek->OLH2_C, &majetek->OLH3_C};
    for (int n = 1; n <= 3; ++n)
        if (TMajPoPorostechMN* seznam = majetek->SeznamOLH(n); seznam && seznam->NajdiPorost(odd, dil, por, psk))
            olh = *kody[n - 1];
    return olh;
}

std::pair<TMajPoPorostech*, Tmajetky*> TmajetkyMN::NajdiMajetekPorostu(std::int32_t odd, std::string_view dil,
                                                                       std::string_view por, std::string_view psk) {
    std::pair<TMajPoPorostech*, Tmajetky*> nalezeny{nullptr, nullptr};
    for (TElement* clen : Members()) {
        auto* m = dynamic_cast<Tmajetky*>(clen);
        if (!m) continue;
        // Gives an owner without a stand set an empty one. The member is added to the owner, not
        // to the set of owners being walked, so the outer loop is not disturbed.
        TMajPoPorostechMN* porosty = m->MajPoPorostech();
        for (TElement* p : porosty->Members())
            if (auto* radek = dynamic_cast<TMajPoPorostech*>(p); radek && radek->JePorost(odd, dil, por, psk))
                nalezeny = {radek, m};
    }
    // Both pointers are set together, so either both are null or the row belongs to the owner
    // beside it.
    return nalezeny;
}

// --- Stand designations ----------------------------------------------------------------------------

OznaceniPorostu RozlozOznaceniPorostu(std::string_view oznaceni) {
    OznaceniPorostu o;
    // Works on whole code points, because a letter with a diacritic takes more than one byte in
    // UTF-8 and the steps below cut off single characters.
    const std::u32string znaky = txt::toUtf32(oznaceni);
    std::size_t i = 0;
    while (i < znaky.size() && jeCislice(znaky[i])) ++i;
    o.oddeleni = txt::fromUtf32(znaky.substr(0, i));
    std::u32string dilec, porost, zbytek;
    // Takes one character and steps past it. What follows decides the rest: in "12Ab" the
    // non-digit "b" becomes the stand, in "12A3" the digit makes "3" the group, and "12Ab3" fills
    // both and is refused below.
    if (i < znaky.size()) dilec = znaky.substr(i++, 1);
    if (i < znaky.size()) {
        if (!jeCislice(znaky[i])) {
            porost = znaky.substr(i++, 1);
            zbytek = znaky.substr(i);
        } else {
            zbytek = znaky.substr(i);
        }
    }
    o.dilec = txt::fromUtf32(dilec);
    o.porost = txt::fromUtf32(porost);
    const std::string text(oznaceni);
    const std::string jmeno = "Jmeno porostu nebo porostni skupiny \"" + text + "\" ";
    // The first failing check sets the error, and the order matters: dilec[0] may be read only
    // after the test for an empty dilec.
    if (o.oddeleni.empty()) {
        o.chyba = jmeno + "musí obsahovat císlo oddělení.";
    } else if (dilec.empty()) {
        o.chyba = jmeno + "musí obsahovat označení dílce.";
    } else if (jeMalePismeno(dilec[0])) {
        o.chyba = jmeno + "musí být označení dílce velkým písmenem.";
    } else if (porost.empty() && zbytek.empty()) {
        o.chyba = "V \"" + text + "\" musí být jméno porostu nebo porostni skupiny.";
    } else if (!porost.empty() && !zbytek.empty()) {
        o.chyba = "V \"" + text + "\" je jméno porostu \"" + o.porost +
                  "\" a zaroveň jméno por.skupiny \"\" Může být uvedeno buď jedno nebo druhé.";
    } else if (!zbytek.empty()) {
        const std::string normalizovana = NormalizujOznaceni(txt::fromUtf32(zbytek));
        const std::u32string n = txt::toUtf32(normalizovana);
        // The length test guards the three index reads. The normalised group needs a blank or
        // digit, then a digit, then a blank or small letter, as in " 3a" or "12 ".
        if (n.size() >= 3 && (n[0] == U' ' || jeCislice(n[0])) && jeCislice(n[1]) &&
            (n[2] == U' ' || jeMalePismeno(n[2])))
            o.skupina = normalizovana;
        else
            o.chyba = "V \"" + text + "\" je jméno porostní skupiny  \"" + txt::fromUtf32(zbytek) +
                      "\" uvedeno chybně. ";
    }
    // After an error the parts found so far stay filled in, so callers have to test chyba before
    // using them.
    return o;
}

}  // namespace forest
