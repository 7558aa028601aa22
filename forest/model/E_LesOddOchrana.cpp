// Nature-protection codes, owner numbers, owner codes, special statuses and
// the forest-office code with its two numbering forms.
#include <array>

#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/table.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

// --- Multi-valued codes ------------------------------------------------------------------------

bool TNasobny_LongIntMN::ObsahujeKod(const std::string& kod) {
    return JePrvekSHodnotouProperty(this, "CISLO_LongInt", kod);
}

// The codes are joined in set order, so the same codes in another order give another text.
// NastavKody relies on this text to detect a change.
std::string TNasobny_LongIntMN::Text(std::string_view oddelovac) {
    return SeznamHodnotProperty("CISLO_LongInt", oddelovac);
}

// Replaces the whole set unless the blank-stripped text equals what Text gives with the same
// separator. With "/" and codes 12 and 34, the input "12/ 34" changes nothing, while "34/12"
// releases both rows and builds them again.
void TNasobny_LongIntMN::NastavKody(const std::string& text, std::string_view oddelovac) {
    const std::string kody = BezMezer(text);
    if (kody == Text(oddelovac)) return;
    UvolniPrvkyTridy(TNasobny_LongInt::staticClass());
    if (kody.empty()) return;
    // The rows are made from the pieces first and get their numbers second. The release above has
    // to come before both, or old rows would remain beside the new ones.
    RozdelJmenaDoPrvku(kody, oddelovac);
    RozdelDoPrvku("CISLO_LongInt", kody, oddelovac);
}

// "VymazVse" is a command, not a code, so it is tested before the conversion to a number, where it
// would be lost.
void TNasobny_LongIntMN::PridejKod(const std::string& kod) {
    if (kod == "VymazVse") {
        UvolniPrvkyTridy(TNasobny_LongInt::staticClass());
        return;
    }
    // Duplicates are compared as numbers and not as texts, so two spellings of one number give one
    // row.
    const std::int32_t n = CeleCisloZTextu(kod);
    for (TElement* clen : Members())
        if (auto* r = JakoTrida<TNasobny_LongInt>(clen); r && r->GetCISLO_LongInt() == n) return;
    // The row is named after the converted number, not the raw text, so name and code agree. The
    // code is then written through Aktualni, which must be the row just made.
    NovyPrvekVzdy(std::to_string(n));
    if (TNasobny_LongInt* radek = Aktualni()) radek->SetCISLO_LongInt(n);
}

// --- Nature protection of an areal element -------------------------------------------------------

std::string TLesniPlosnyPrvek::EVL_KOD() { return EVL_KODmn()->Text("$"); }
std::string TLesniPlosnyPrvek::NPP_KOD() { return NPP_KODmn()->Text("$"); }
std::string TLesniPlosnyPrvek::NPR_KOD() { return NPR_KODmn()->Text("$"); }
// The slash forms differ from the "$" forms only in the separator. Reading either one asks for the
// set and so makes it when the element has none.
std::string TLesniPlosnyPrvek::EVL_KODLom() { return EVL_KODmn()->Text("/"); }
std::string TLesniPlosnyPrvek::NPP_KODLom() { return NPP_KODmn()->Text("/"); }
std::string TLesniPlosnyPrvek::NPR_KODLom() { return NPR_KODmn()->Text("/"); }
namespace {
using MnozinaKodu = TNasobny_LongIntMN* (TLesniPlosnyPrvek::*)();
// A text without codes leaves an element without the set as it is: no empty
// set is made for it (the set is made when first asked for).
void nastavKody(TLesniPlosnyPrvek& p, MnozinaKodu zajisti, MnozinaKodu kdyzJe, const std::string& text,
                std::string_view oddelovac) {
    // For a blank text kdyzJe may answer null, and then nothing happens. An existing set still
    // goes to NastavKody, which empties it.
    if (TNasobny_LongIntMN* mn = BezMezer(text).empty() ? (p.*kdyzJe)() : (p.*zajisti)())
        mn->NastavKody(text, oddelovac);
}
}  // namespace

// The separator must be the one EVL_KOD writes, or a text read from one element could not be set
// on another.
void TLesniPlosnyPrvek::SetEVL_KOD(const std::string& text) {
    nastavKody(*this, &TLesniPlosnyPrvek::EVL_KODmn, &TLesniPlosnyPrvek::EVL_KODmnKdyzJe, text, "$");
}
void TLesniPlosnyPrvek::SetNPP_KOD(const std::string& text) {
    nastavKody(*this, &TLesniPlosnyPrvek::NPP_KODmn, &TLesniPlosnyPrvek::NPP_KODmnKdyzJe, text, "$");
}
void TLesniPlosnyPrvek::SetNPR_KOD(const std::string& text) {
    nastavKody(*this, &TLesniPlosnyPrvek::NPR_KODmn, &TLesniPlosnyPrvek::NPR_KODmnKdyzJe, text, "$");
}
void TLesniPlosnyPrvek::SetEVL_KODLom(const std::string& text) {
    nastavKody(*this, &TLesniPlosnyPrvek::EVL_KODmn, &TLesniPlosnyPrvek::EVL_KODmnKdyzJe, text, "/");
}
void TLesniPlosnyPrvek::SetNPP_KODLom(const std::string& text) {
    nastavKody(*this, &TLesniPlosnyPrvek::NPP_KODmn, &TLesniPlosnyPrvek::NPP_KODmnKdyzJe, text, "/");
}
void TLesniPlosnyPrvek::SetNPR_KODLom(const std::string& text) {
    nastavKody(*this, &TLesniPlosnyPrvek::NPR_KODmn, &TLesniPlosnyPrvek::NPR_KODmnKdyzJe, text, "/");
}

namespace {

// The keys of the protection summary in its order; a multi-valued code has
// its set, a single code its field.
struct KlicOchrany {
    // The colon belongs to the key. It keeps a search for "NP:" from stopping at "NPP:" or
    // "NP-Z:".
    const char* klic;
    // One of the two member pointers is set in a row and the other is null. Readers test mnozina
    // first and use kod without a test when it is null.
    TNasobny_LongIntMN* (TLesniPlosnyPrvek::*mnozina)();
    std::int32_t TLesniPlosnyPrvek::*kod;
};
// The size must match the number of rows. With a larger size the extra rows would hold null for
// the key and both pointers, and the loops below would use them.
constexpr std::array<KlicOchrany, 11> KliceOchrany = {{
    {"EVL:", &TLesniPlosnyPrvek::EVL_KODmn, nullptr},
    {"PO:", nullptr, &TLesniPlosnyPrvek::PO_KOD},
    {"CHKO:", nullptr, &TLesniPlosnyPrvek::CHKO_KOD},
    {"CHKO-Z:", nullptr, &TLesniPlosnyPrvek::CHKO_Z_KOD},
    {"NP:", nullptr, &TLesniPlosnyPrvek::NP_KOD},
    {"NP-Z:", nullptr, &TLesniPlosnyPrvek::NP_Z_KOD},
    {"NPP:", &TLesniPlosnyPrvek::NPP_KODmn, nullptr},
    {"NPR:", &TLesniPlosnyPrvek::NPR_KODmn, nullptr},
    {"PP:", nullptr, &TLesniPlosnyPrvek::PP_KOD},
    {"PR:", nullptr, &TLesniPlosnyPrvek::PR_KOD},
    {"SCHU:", nullptr, &TLesniPlosnyPrvek::SCHU_KOD},
}};

}  // namespace

// Writes the codes that are present as key, value and "; ", also after the last one. EVL codes 12
// and 34 with PO_KOD 5 give "EVL:12/34; PO:5; ". SetOCHR_PRIR reads this form back.
std::string TLesniPlosnyPrvek::OCHR_PRIR() {
    std::string text;
    for (const KlicOchrany& k : KliceOchrany) {
        if (k.mnozina) {
            const std::string kody = (this->*k.mnozina)()->Text("/");
            if (!kody.empty()) text += std::string(k.klic) + kody + "; ";
        } else if (this->*k.kod != 0) {
            text += std::string(k.klic) + std::to_string(this->*k.kod) + "; ";
        }
    }
    return text;
}

// Goes through the keys, not the text, so the input order is free and unknown keys are ignored. A
// key that is not in the text leaves kus empty, which clears its code or set: the text replaces
// the whole protection state and is not merged into it.
void TLesniPlosnyPrvek::SetOCHR_PRIR(const std::string& text) {
    // The added separator lets the first key be found like the later ones. "NP:3; PO:7" becomes ";
    // NP:3; PO:7", where "; NP:" is at 0, the value starts at 5 and ends before 6, giving "3".
    const std::string s = "; " + text;
    for (const KlicOchrany& k : KliceOchrany) {
        std::string kus;
        const std::string hledany = std::string("; ") + k.klic;
        if (const std::size_t i = s.find(hledany); i != std::string::npos) {
            const std::size_t zacatek = i + hledany.size();
            // The last value may lack a closing separator and then runs to the end of the text. If
            // a key is repeated, its first occurrence counts.
            const std::size_t konec = s.find("; ", zacatek);
            kus = s.substr(zacatek, konec == std::string::npos ? std::string::npos : konec - zacatek);
        }
        if (k.mnozina) (this->*k.mnozina)()->NastavKody(kus, "/");
        else this->*k.kod = CeleCisloZTextu(kus);
    }
}

// Builds one line for each code. The sets are read by position because the name functions take an
// index and not a code.
std::string TLesniPlosnyPrvek::OCHR_PRIR_Nazvy() {
    const std::string konec(OddelovacRadku);
    std::string text;
    for (int i = 0; i < static_cast<int>(EVL_KODmn()->MemberCount()); ++i)
        text += "Evropsky významná lokalita: " + EVL_Nazev(i) + konec;
    if (PO_KOD != 0) text += "Ptačí oblast: " + PO_Nazev() + konec;
    // A zone is shown only together with its area, so a zone code without an area code leaves no
    // trace here.
    if (CHKO_KOD != 0)
        text += "Chráněná krajinná oblast: " + CHKO_Nazev() + "  " + std::to_string(CHKO_Z_KOD) + ".zóna " + konec;
    if (NP_KOD != 0) text += "Národní park: " + NP_Nazev() + "  " + std::to_string(NP_Z_KOD) + ".zóna " + konec;
    for (int i = 0; i < static_cast<int>(NPP_KODmn()->MemberCount()); ++i)
        text += "Národní přírodní památka: " + NPP_Nazev(i) + konec;
    for (int i = 0; i < static_cast<int>(NPR_KODmn()->MemberCount()); ++i)
        text += "Národní přírodní rezervace: " + NPR_Nazev(i) + konec;
    if (PP_KOD != 0) text += "Přírodní památka: " + PP_Nazev() + konec;
    if (PR_KOD != 0) text += "Přírodní rezervace: " + PR_Nazev() + konec;
    if (SCHU_KOD != 0) text += "Smluvně chráněné území: " + SCHU_Nazev() + konec;
    return text;
}

// An empty result means that no code was reported. A code counts as wrong when its name from the
// lookup begins with "*".
std::string TLesniPlosnyPrvek::ChybaVOchrPrir() {
    std::string text;
    // Adds a piece to the shared text. For key PO and code 12 with a starred name it is "  PO=12
    // ,kod není v poradku.".
    auto chyba = [&text](const char* klic, std::int32_t kod, const std::string& nazev) {
        if (!nazev.empty() && nazev.front() == '*')
            text += std::string("  ") + klic + "=" + std::to_string(kod) + " ,kod není v poradku.";
    };
    // A code of 0 is no code and has no name to check.
    auto jediny = [&](const char* klic, std::int32_t kod, std::string (TLesniPlosnyPrvek::*nazev)()) {
        if (kod != 0) chyba(klic, kod, (this->*nazev)());
    };
    jediny("PO", PO_KOD, &TLesniPlosnyPrvek::PO_Nazev);
    jediny("CHKO", CHKO_KOD, &TLesniPlosnyPrvek::CHKO_Nazev);
    jediny("CHKO_Z", CHKO_Z_KOD, &TLesniPlosnyPrvek::CHKO_Z_Nazev);
    jediny("NP", NP_KOD, &TLesniPlosnyPrvek::NP_Nazev);
    jediny("NP_Z", NP_Z_KOD, &TLesniPlosnyPrvek::NP_Z_Nazev);
    jediny("PP", PP_KOD, &TLesniPlosnyPrvek::PP_Nazev);
    jediny("PR", PR_KOD, &TLesniPlosnyPrvek::PR_Nazev);
    jediny("SCHU", SCHU_KOD, &TLesniPlosnyPrvek::SCHU_Nazev);
    // The same index must address the code and its name, so i is passed both to DlePoradi and to
    // the name function.
    auto vice = [&](const char* klic, TNasobny_LongIntMN* mnozina, std::string (TLesniPlosnyPrvek::*nazev)(int)) {
        for (int i = 0; i < static_cast<int>(mnozina->MemberCount()); ++i)
            if (TNasobny_LongInt* r = mnozina->DlePoradi(i)) chyba(klic, r->GetCISLO_LongInt(), (this->*nazev)(i));
    };
    vice("EVL", EVL_KODmn(), &TLesniPlosnyPrvek::EVL_Nazev);
    vice("NPP", NPP_KODmn(), &TLesniPlosnyPrvek::NPP_Nazev);
    vice("NPR", NPR_KODmn(), &TLesniPlosnyPrvek::NPR_Nazev);
    return text;
}

// Empty texts go through the setters so that missing sets are not made just to be emptied. The
// single codes are set to 0, which stands for no code.
void TLesniPlosnyPrvek::SmazOchranuPrirody() {
    SetEVL_KODLom("");
    SetNPP_KODLom("");
    SetNPR_KODLom("");
    PO_KOD = CHKO_KOD = CHKO_Z_KOD = NP_KOD = NP_Z_KOD = PP_KOD = PR_KOD = SCHU_KOD = 0;
}

// Takes only sets that exist, and walks them from the end because freeing a row shifts those
// behind it. Going forward would skip the row after a freed one.
void TLesniPlosnyPrvek::SmazNuloveKody() {
    for (TNasobny_LongIntMN* mnozina : {EVL_KODmnKdyzJe(), NPP_KODmnKdyzJe(), NPR_KODmnKdyzJe()})
        for (std::size_t i = mnozina ? mnozina->MemberCount() : 0; i-- > 0;)
            if (auto* r = JakoTrida<TNasobny_LongInt>(mnozina->Member(i)); r && r->GetCISLO_LongInt() == 0)
                mnozina->FreeElement(r);
}

// The kind is compared without blanks and in upper case. An unknown kind leaves the text empty, so
// "*" does not match it.
bool TLesniPlosnyPrvek::VyhovujeOchranePrirody(const std::string& druh, const std::string& hodnota) {
    const std::string d = txt::upper(BezMezer(druh));
    std::string text;
    if (d == "EVL") text = EVL_KOD();
    else if (d == "NPP") text = NPP_KOD();
    else if (d == "NPR") text = NPR_KOD();
    else if (d == "PO") text = std::to_string(PO_KOD);
    else if (d == "CHKO") text = std::to_string(CHKO_KOD);
    else if (d == "NP") text = std::to_string(NP_KOD);
    else if (d == "PP") text = std::to_string(PP_KOD);
    else if (d == "PR") text = std::to_string(PR_KOD);
    else if (d == "SCHU") text = std::to_string(SCHU_KOD);
    // "*" asks for any code at all. The single codes are turned to text even when they are 0, so
    // "0" has to count as none beside the empty text.
    if (hodnota == "*") return !text.empty() && text != "0";
    // The separator must be the "$" used by the three multi-valued getters above. A single code is
    // simply a list of one item.
    return JePolozkouSeznamu(U'$', hodnota, text);
}

// "*" and an empty value accept any zone. Otherwise texts are compared, so "2" matches zone 2 but
// "02" does not. Kinds without zones act as zone 0.
bool TLesniPlosnyPrvek::VyhovujeZone(const std::string& druh, const std::string& hodnota) {
    const std::string d = txt::upper(BezMezer(druh));
    const std::int32_t zona = d == "CHKO" ? CHKO_Z_KOD : d == "NP" ? NP_Z_KOD : 0;
    return hodnota == "*" || hodnota.empty() || hodnota == std::to_string(zona);
}

// --- Owner numbers -------------------------------------------------------------------------------

std::string TLesniPlosnyPrvek::CISLO_TEL_XML() {
    // An empty list is exported as "0" here, whereas the slash form leaves it empty.
    const std::string text = CISLO_TELmn()->SeznamHodnotProperty("CISLO_TEL", "$");
    return text.empty() ? "0" : text;
}

std::string TLesniPlosnyPrvek::CISLO_TEL_Lom() { return CISLO_TELmn()->SeznamHodnotProperty("CISLO_TEL", "/"); }

namespace {
// Rebuilds the owner rows in two passes: the rows are made from the pieces, then the numbers are
// given out by position. Old rows must go first so that piece 0 meets member 0.
void nastavCislaVlastniku(TNasobny_VlastnikMN* mnozina, const std::string& text, std::string_view oddelovac) {
    mnozina->UvolniPrvkyTridy(TNasobny_Vlastnik::staticClass());
    if (text.empty()) return;
    mnozina->RozdelJmenaDoPrvku(text, oddelovac);
    // A piece that is no number gives 0 (as the owner number's integer rule).
    std::size_t i = 0, zacatek = 0;
    while (zacatek <= text.size()) {
        const std::size_t konec = text.find(oddelovac, zacatek);
        const std::string kus = text.substr(zacatek, konec == std::string::npos ? std::string::npos : konec - zacatek);
        // A closing separator adds no number: "12$34$" stops after 12 and 34. An empty piece in
        // the middle, as in "12$$34", does count and gives 0.
        if (konec == std::string::npos && kus.empty()) break;
        // The index moves on even when the member is of another class, so a piece is never given
        // to a later row than its own position.
        if (auto* r = JakoTrida<TNasobny_Vlastnik>(mnozina->Member(i++))) r->SetCISLO_TEL(CeleCisloZTextu(kus));
        if (konec == std::string::npos) break;
        zacatek = konec + oddelovac.size();
    }
}
}  // namespace

// An empty text uses the set only if there is one, so clearing an element without owners makes no
// set.
void TLesniPlosnyPrvek::SetCISLO_TEL_XML(const std::string& text) {
    if (TNasobny_VlastnikMN* mn = text.empty() ? CISLO_TELmnKdyzJe() : CISLO_TELmn()) nastavCislaVlastniku(mn, text, "$");
}
void TLesniPlosnyPrvek::SetCISLO_TEL_Lom(const std::string& text) {
    if (TNasobny_VlastnikMN* mn = text.empty() ? CISLO_TELmnKdyzJe() : CISLO_TELmn()) nastavCislaVlastniku(mn, text, "/");
}

void TLesniPlosnyPrvek::PridejCisloVlastnika(const std::string& text) {
    TNasobny_VlastnikMN* mnozina = CISLO_TELmn();
    if (text == "VymazVse") {
        mnozina->UvolniPrvkyTridy(TNasobny_Vlastnik::staticClass());
        return;
    }
    // A blank text would convert to 0 and add an owner numbered 0, so it is dropped before the
    // conversion.
    if (BezMezer(text).empty()) return;
    const std::int32_t n = CeleCisloZTextu(text);
    for (TElement* clen : mnozina->Members())
        if (auto* r = JakoTrida<TNasobny_Vlastnik>(clen); r && r->GetCISLO_TEL() == n) return;
    mnozina->NovyPrvekVzdy(std::to_string(n));
    if (TNasobny_Vlastnik* radek = mnozina->Aktualni()) radek->SetCISLO_TEL(n);
}

// --- Forest office ---------------------------------------------------------------------------------

std::int32_t TLesniPlosnyPrvek::GetLES_URAD() const { return LLES_URAD > 199999 ? LLES_URAD - 200000 : LLES_URAD; }

// LLES_URAD holds the office code in one of two forms, plain below 200000 or raised by 200000, and
// GetLES_URAD takes the raise off. A code that already has the raise is stored as it is; for
// others the cadastre mode chooses the form. In mode KU6MIST 1234 is stored as 201234 and read as
// 1234.
void TLesniPlosnyPrvek::SetLES_URAD(std::int32_t kod) {
    if (kod >= 200000) {
        LLES_URAD = kod;
        return;
    }
    // This is a reference, so the setting itself is rewritten without blanks and in upper case for
    // later readers.
    std::string& rezim = Stav().RezimKatastru;
    rezim = txt::upper(BezMezer(rezim));
    if (rezim == "KU6MIST") {
        LLES_URAD = kod + 200000;
    } else if (rezim == "KU9MIST") {
        LLES_URAD = kod;
    } else {
        // An empty mode is the setting's default; an unknown one acts as it.
        if (!rezim.empty() && rezim != "DLEDAT") {
            // Remembers the last unknown mode reported, so that loading many elements does not
            // repeat the same message for each of them.
            std::string& ohlaseny = Stav().OhlasenyRezimKatastru;
            if (ohlaseny != rezim) {
                ohlaseny = rezim;
                platform::ui::message("Neznámý režim katastru \"" + rezim +
                                      "\" v nastavení; kód lesního úřadu se ukládá podle dat (dleDat).");
            }
        }
        // Keeps the form the element already has: with 201100 stored, code 1200 becomes 201200,
        // with 1100 stored it stays 1200. The old value must therefore be tested before it is
        // overwritten.
        LLES_URAD = LLES_URAD < 200000 ? kod : kod + 200000;
    }
}

// Stores the raised form whatever the mode is; a code that has the raise is not raised twice.
void TLesniPlosnyPrvek::SetORP(std::int32_t kod) { LLES_URAD = kod < 200000 ? kod + 200000 : kod; }

// Integer division drops the last five digits, so 123456789 gives 1234. The result is written
// directly, in the plain form and without asking the mode.
void TLesniPlosnyPrvek::SetLES_URAD_Z_KU_KOD(std::int32_t kod) { LLES_URAD = kod / 100000; }

// Without the code lists, or when the looked-up text contains "*zz", the office becomes 0. It
// still goes through SetLES_URAD, so in mode KU6MIST 200000 is stored, which reads back as 0.
void TLesniPlosnyPrvek::NactiORPzKU(std::int32_t kod) {
    if (!Ciselnik()) {
        SetLES_URAD(0);
        return;
    }
    const std::string orp = NazevZCiselniku(*this, TabulkaCiselniku::tb_Katastry, std::to_string(kod), "Kod", "ORP");
    SetLES_URAD(orp.find("*zz") != std::string::npos ? 0 : CeleCisloZTextu(orp));
}

// Unlike NactiORPzKU, a missing hub or table leaves the present office code untouched.
void TLesniPlosnyPrvek::NactiORPzKU6(std::int32_t kod) {
    tciselnik* hub = Ciselnik();
    if (!hub) return;
    TTabulka katastry = hub->tb_KU6b();
    TTabulka obce = hub->tbObce6();
    if (!katastry || !obce) return;
    SetLES_URAD(ORPKatastru(kod, *katastry, *obce));
}

// --- Owner code ------------------------------------------------------------------------------------

namespace {

// One digit of kind and five of code: kind 3 and code 42 give "300042". The text fits
// nastavVlastnika only while the kind has one digit and the code at most five.
std::string vlastnik(std::int32_t druh, std::int32_t kod) {
    return std::to_string(druh) + DoplnZleva(std::to_string(kod), 5, U'0');
}

// Sets kind and code from a six-character text; false for another length.
bool nastavVlastnika(const std::string& text, std::int32_t& druh, std::int32_t& kod) {
    // The length is checked before anything is written, so a refused text leaves both numbers as
    // they were.
    if (txt::length(text) != 6) return false;
    druh = CeleCisloZTextu(txt::substr(text, 0, 1));
    kod = CeleCisloZTextu(txt::substr(text, 1, 5));
    return true;
}

}  // namespace

std::string TLesniPlosnyNeporostniPrvek::VLASTNIK() const { return vlastnik(MAJ_DRUH, MAJ_KOD); }

// A text of the wrong length is reported to the user and not thrown, so the caller goes on with
// the old owner.
void TLesniPlosnyNeporostniPrvek::SetVLASTNIK(const std::string& text) {
    if (!nastavVlastnika(text, MAJ_DRUH, MAJ_KOD))
        platform::ui::message("U prvku " + GetName() + " není vlastník \"" + text + "\" šestimístný.");
}

std::string TPorost::VLASTNIK() const { return vlastnik(MAJ_DRUH, MAJ_KOD); }

void TPorost::SetVLASTNIK(const std::string& text) {
    if (!nastavVlastnika(text, MAJ_DRUH, MAJ_KOD))
        platform::ui::message("U porostu " + CeleOznaceni() + " není vlastník \"" + text + "\" šestimístný.");
}

// --- Special statuses ------------------------------------------------------------------------------

std::string TPorost::ZVL_STATUTn(int n) {
    // Statuses are numbered from 1 for callers and from 0 in the set.
    TZvlSt* radek = ZvlStMN()->DlePoradi(n - 1);
    return radek ? radek->GetZVL_STATUT() : std::string();
}

// Row n can be added only when the n - 1 rows before it exist, so the call first repeats itself
// for n - 1 with "0". Setting status 3 on an empty set makes "0", "0" and then the status.
void TPorost::SetZVL_STATUTn(int n, const std::string& status) {
    TZvlStMN* statuty = ZvlStMN();
    const bool prazdny = txt::trim(status).empty();
    if (n > 1 && static_cast<int>(statuty->MemberCount()) < n - 1) SetZVL_STATUTn(n - 1, "0");
    // The row is the next one to be added. A blank status makes no row here, but on an existing
    // row it is written below and the row stays.
    if (static_cast<int>(statuty->MemberCount()) == n - 1) {
        if (prazdny) return;
        statuty->NovyPrvekVzdy(status);
    }
    if (TZvlSt* radek = statuty->DlePoradi(n - 1)) radek->SetZVL_STATUT(status);
}

std::string TPorost::ZVL_STATUTLom() { return ZvlStMN()->SeznamHodnotProperty("ZVL_STATUT", "/"); }

// Reads the export form of the rows, where a code may be replaced or left out as a repeat; the
// slash form above reads the stored codes.
std::string TPorost::ZVL_STATUT_XML() { return ZvlStMN()->SeznamHodnotProperty("ZVL_STATUT_XML", "$"); }

void TPorost::SetZVL_STATUT_XML(const std::string& text) {
    TZvlStMN* statuty = ZvlStMN();
    statuty->UvolniPrvkyTridy(TZvlSt::staticClass());
    if (txt::trim(text).empty()) return;
    std::size_t zacatek = 0;
    // Every piece makes a row, even an empty one, so the positions used by ZVL_STATUTn stay those
    // of the text.
    while (true) {
        const std::size_t konec = text.find('$', zacatek);
        const std::string kus = text.substr(zacatek, konec == std::string::npos ? std::string::npos : konec - zacatek);
        statuty->NovyPrvekVzdy(kus);
        if (TZvlSt* radek = statuty->ZvlSt()) radek->SetZVL_STATUT(kus);
        if (konec == std::string::npos) break;
        zacatek = konec + 1;
    }
}

void TPorost::ZVL_ST_Pridej(const std::string& status) {
    TZvlStMN* statuty = ZvlStMN();
    statuty->NovyPrvek(status);
    if (TZvlSt* radek = statuty->ZvlSt()) radek->SetZVL_STATUT(status);
}

// Gives the status as exported: "29" becomes "53" unless an owning TLHC has ExportProKPV set.
// Without such an owner it is replaced too.
std::string TZvlSt::ZVL_STATUT_P() {
    if (zvlStatut_ != "29") return zvlStatut_;
    auto* lhc = JakoTrida<TLHC>(NajdiVlastnikaTridy(TLHC::staticClass()));
    return lhc && lhc->ExportProKPV ? zvlStatut_ : "53";
}

// Exports a status once per stand: a row whose export form already occurs in an earlier row
// answers empty. The forms are compared after the replacement, so "29" behind "53" is a repeat
// when "29" is exported as "53". A row without a stand is not compared.
std::string TZvlSt::ZVL_STATUT_XML() {
    const std::string vlastni = ZVL_STATUT_P();
    TPorost* por = OwnerPorost();
    if (!por) return vlastni;
    for (TElement* clen : por->ZvlStMN()->Members()) {
        // Only the rows before this one count. Without the stop the row would find itself and
        // answer empty.
        if (clen == this) break;
        if (auto* z = JakoTrida<TZvlSt>(clen); z && z->ZVL_STATUT_P() == vlastni) return {};
    }
    return vlastni;
}

// Codes 2, 6, 10 and 11 are moved below zero, to -48, -44, -40 and -39, so they sort ahead of the
// unchanged positive codes.
std::int32_t TZvlSt::CisloZvlStInduktDopredu() const {
    const std::int32_t n = CeleCisloZTextu(zvlStatut_);
    return n == 2 || n == 6 || n == 10 || n == 11 ? n - 50 : n;
}

}  // namespace forest
