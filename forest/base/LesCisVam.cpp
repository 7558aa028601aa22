/*
 * Keeps forestry code lists and decision tables as sets of row elements and derives keys and
 * recommendations from them. TCiselVamir creates the sets as its members and watches them through
 * weak pointers, so a set freed elsewhere reads as null. Loading the decision tables first frees
 * the old sets, then reads one model file for each and adds what was found; saving writes the sets
 * that are still alive to the same file names. Decision types are filled separately, row by row,
 * from a database table.
 */
#include "forest/base/LesCisVam.h"

#include <memory>
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "forest/base/SouborModelu.h"
#include "framework/E_Class.h"
#include "platform/db/table.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

// The pieces of a text between "$"; at least one, possibly empty.
std::vector<std::string> kusyPodleDolaru(const std::string& text) {
    // "A$B" gives "A" and "B", "A$" gives "A" and an empty piece, and an empty text gives one
    // empty piece. The callers' nested loops therefore run at least once for every row.
    std::vector<std::string> kusy;
    std::string::size_type od = 0;
    for (;;) {
        const auto dolar = text.find('$', od);
        kusy.push_back(text.substr(od, dolar == std::string::npos ? std::string::npos : dolar - od));
        if (dolar == std::string::npos) return kusy;
        // After a trailing "$" this equals the text's length, which substr still accepts and
        // answers with an empty piece.
        od = dolar + 1;
    }
}

}  // namespace

// --- Rows ----------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TCisHs,
    fw::field<&Self::CISLO_HS>("CISLO_HS"),
    fw::field<&Self::NAZEV_HS>("NAZEV_HS"),
    fw::field<&Self::HOSP_ZP>("HOSP_ZP"),
    fw::field<&Self::OBMYTI>("OBMYTI"),
    fw::field<&Self::OBN_DOBA>("OBN_DOBA"),
    fw::field<&Self::MZD>("MZD"),
    fw::field<&Self::POC_PROR>("POC_PROR"),
    fw::field<&Self::POC_PROB>("POC_PROB"),
    fw::field<&Self::POC_MYTKLID>("POC_MYTKLID"),
    fw::field<&Self::ODVOZ_TEZ>("ODVOZ_TEZ"),
    fw::ro<&Self::POC_OBNOVY>("POC_OBNOVY").notStored(),
    fw::ro<&Self::LHC_KODOwnEnt>("LHC_KOD").notStored())

std::int32_t TCisHs::POC_OBNOVY() const {
    // Half the period is taken off in 64 bits, so the subtraction cannot overflow. The result is
    // cut to a whole ten and raised by one: OBMYTI 100 and OBN_DOBA 30 give 100 - 15 = 85, then
    // 80, then 81.
    const std::int64_t zacatek = static_cast<std::int64_t>(OBMYTI) - OBN_DOBA / 2;
    return static_cast<std::int32_t>(zacatek / 10 * 10 + 1);
}

// DR_ZKR and LT_SLT may each hold several values joined by "$" until
// TMZDHospSoubMN::RozvinKombinace splits them into rows with one value each.
FP_DEFINE_CLASS(TMZDHospSoub,
    fw::field<&Self::CISLO_HS>("CISLO_HS"),
    fw::field<&Self::MZD>("MZD"),
    fw::field<&Self::DR_ZKR>("DR_ZKR"),
    fw::field<&Self::LT_SLT>("LT_SLT"),
    fw::ro<&Self::CISLOHS_LTSLT>("CISLOHS_LTSLT").notStored(),
    fw::ro<&Self::LHC_KODOwnEnt>("LHC_KOD").notStored())

std::string TMZDHospSoub::CISLOHS_LTSLT() const {
    // Both parts are padded, to 5 and 3 characters, so that the type starts at a fixed place: 451
    // with "1K" gives "004511K ".
    return DoplnZleva(std::to_string(CISLO_HS), 5, U'0') + DoplnZprava(LT_SLT, 3, U' ');
}

// JedinecnyTyp is computed from Typ_Dokum and Kod on each read, so it follows any change of the
// two and has no setter.
FP_DEFINE_CLASS(TTypRozhodnuti,
    fw::field<&Self::Typ_Dokum>("Typ_Dokum"),
    fw::field<&Self::Kod>("Kod"),
    fw::field<&Self::Popis>("Popis"),
    fw::ro<&Self::JedinecnyTyp>("JedinecnyTyp").notStored())

std::string TTypRozhodnuti::JedinecnyTyp() const { return BezMezer(Typ_Dokum + Kod); }

FP_DEFINE_CLASS(TKodPopis,
    fw::field<&Self::Kod>("Kod"),
    fw::field<&Self::Popis>("Popis"))

FP_DEFINE_CLASS(TOrgUr,
    fw::ro<&Self::LHC_KODOwnEnt>("LHC_KOD").notStored())

FP_DEFINE_CLASS(TVybText,
    fw::field<&Self::VybTxt>("VybTxt"))

FP_DEFINE_CLASS(TCisSCHU,
    fw::field<&Self::SCHU_KOD>("SCHU_KOD"),
    fw::field<&Self::SCHU_NAZEV>("SCHU_NAZEV"),
    fw::field<&Self::SCHU_SML>("SCHU_SML"),
    fw::field<&Self::SCHU_POPIS>("SCHU_POPIS"),
    fw::ro<&Self::LHC_KODOwnEnt>("LHC_KOD").notStored())

FP_DEFINE_CLASS(TOLH,
    fw::field<&Self::KOD>("KOD"),
    fw::field<&Self::JMENO>("JMENO"),
    fw::field<&Self::OKR_URAD>("OKR_URAD"),
    fw::field<&Self::CIS_LIC>("CIS_LIC"),
    fw::field<&Self::ICO_RC>("ICO_RC"),
    fw::ro<&Self::LHC_KODOwnEnt>("LHC_KOD").notStored())

FP_DEFINE_CLASS(TTransforDleMajitele,
    fw::field<&Self::ODD>("ODD"),
    fw::field<&Self::DIL>("DIL"),
    fw::field<&Self::POR>("POR"),
    fw::field<&Self::MAJ_DRUH>("MAJ_DRUH"),
    fw::field<&Self::MAJ_KOD>("MAJ_KOD"),
    fw::prop<&Self::GetZmena_nazev, &Self::SetZmena_nazev>("Zmena_nazev"),
    fw::ro<&Self::celeOzn>("celeOzn").notStored(),
    fw::ro<&Self::OddDilPor>("OddDilPor").notStored())

std::string TTransforDleMajitele::celeOzn() const {
    // For MAJ_DRUH 2, MAJ_KOD 15, ODD 12, DIL "A" and POR "3" this is MAJDR:2MAJKOD:15 por:"12A3",
    // with the quotes as part of the text.
    return "MAJDR:" + std::to_string(MAJ_DRUH) + "MAJKOD:" + std::to_string(MAJ_KOD) + " por:\"" +
           std::to_string(ODD) + DIL + POR + "\"";
}

std::string TTransforDleMajitele::OddDilPor() const {
    // Adding 10000 gives numbers from 0 to 9999 the same five digits, so text order follows
    // numeric order: 12 becomes "10012" and 105 becomes "10105", while plain "105" would sort
    // before "12". The sum is made in 64 bits and cannot overflow.
    return std::to_string(static_cast<std::int64_t>(ODD) + 10000) + DIL + POR;
}

// --- Sets ----------------------------------------------------------------------------------------

#define FP_MNOZINA(Mnozina, Prvek, Predpona)    \
    FP_DEFINE_CLASS(Mnozina)                    \
    Mnozina::Mnozina() {                        \
        NastavTriduPrvku(Prvek::staticClass()); \
        PredponaName = Predpona;                \
    }
// The constructor fixes the row class and the name prefix, so a set made by a plain new, as in
// novaMnozina, already has both.
FP_MNOZINA(TCisHsMN, TCisHs, "CiHS")
FP_MNOZINA(TMZDHospSoubMN, TMZDHospSoub, "MzdHS")
FP_MNOZINA(TTypRozhodnutiMN, TTypRozhodnuti, "TypRozh")
FP_MNOZINA(TKodPopisMN, TKodPopis, "KodPop")
FP_MNOZINA(TVybTextMN, TVybText, "VybTxt")
FP_MNOZINA(TOrgUrMN, TOrgUr, "OrgUr")
FP_MNOZINA(TCisSCHUMN, TCisSCHU, "SCHU")
FP_MNOZINA(TOLHMN, TOLH, "CiOLH")
FP_MNOZINA(TTransforDleMajiteleMN, TTransforDleMajitele, "Transf")
#undef FP_MNOZINA

void TMZDHospSoubMN::RozvinKombinace() {
    // The rows as they stand; the new rows are added after them.
    std::vector<fw::Weak<TMZDHospSoub>> radky;
    // A snapshot is needed because the loop below adds and frees members of this same set. The
    // pointers are weak because messages processed in between may free rows as well.
    for (TElement* clen : Members())
        if (auto* radek = dynamic_cast<TMZDHospSoub*>(clen)) radky.emplace_back(radek);

    // Rows are expanded from the last to the first, so the combinations of the last row are added
    // first.
    for (auto it = radky.rbegin(); it != radky.rend(); ++it) {
        TMZDHospSoub* radek = it->get();
        if (!radek) continue;
        const std::string jmeno = radek->GetName();
        // A row R1 with DR_ZKR "SM$BO" and LT_SLT "1K$2K" becomes R1_SM_1K, R1_SM_2K, R1_BO_1K and
        // R1_BO_2K. A row without "$" is replaced too, by one copy with the longer name. The
        // pieces are copies, so both loops stay valid even if the row disappears.
        for (const std::string& drevina : kusyPodleDolaru(radek->DR_ZKR)) {
            for (const std::string& typ : kusyPodleDolaru(radek->LT_SLT)) {
                auto* novy = new TMZDHospSoub();
                novy->CISLO_HS = radek->CISLO_HS;
                novy->MZD = radek->MZD;
                novy->DR_ZKR = drevina;
                novy->LT_SLT = typ;
                novy->SetName(jmeno + "_" + drevina + "_" + typ);
                AddElement(novy);
                platform::ui::processEvents();
                // Pending messages may have freed the row.
                radek = it->get();
                // Combinations added before the row vanished stay in the set; only the remaining
                // ones are given up.
                if (!radek) break;
            }
            // The inner break leaves one loop only, and the next turn of this one would read
            // LT_SLT through a null pointer.
            if (!radek) break;
        }
        if (!radek) continue;
        platform::ui::processEvents();
        // The pointer is fetched again because the call above may have freed the row, which must
        // not be freed twice.
        if ((radek = it->get())) FreeElement(radek);
        platform::ui::processEvents();
    }
}

// Starts with a fixed number of empty TVybTextMN lists, which lists added later replace in place.
FP_DEFINE_CLASS(TPoznNmdDto)

TPoznNmdDto::TPoznNmdDto() {
    for (auto& seznam : vychozi_) {
        auto* novy = new TVybTextMN();
        // The base method is called by name on purpose. This class's own AddElement would take the
        // second list for a replacement of the first, still empty default and free that one.
        TObecnyLesniPrvek::AddElement(novy);
        seznam = novy;
    }
}

// An added TVybTextMN takes the position of the first default that is still a member and still
// empty. Other elements, and lists that find no such default, go to the base method.
void TPoznNmdDto::AddElement(TElement* element) {
    if (element && element->InheritsFrom(TVybTextMN::staticClass())) {
        for (auto& seznam : vychozi_) {
            TVybTextMN* vychozi = seznam.get();
            if (!vychozi || vychozi == element) continue;
            // The slot is given up before the checks, so each default is considered once: one that
            // was filled or removed in the meantime is left alone and not examined on later calls.
            seznam.reset();
            // The position has to be read before the default is freed, as it cannot be found
            // afterwards.
            const int misto = IndexOf(vychozi);
            if (misto < 0 || vychozi->MemberCount() > 0) continue;
            FreeElement(vychozi);
            InsertElement(misto, element);
            return;
        }
    }
    TObecnyLesniPrvek::AddElement(element);
}

// --- TCiselVamir -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TCiselVamir,
    fw::ro<&Self::SeznamOLH>("SeznamOLH").notStored())

namespace {
// Makes an empty set, adds it to the container and points the weak field at it. The name is set
// before the set is added; without jmeno none is set here.
template <class T>
T* novaMnozina(TEntity& kontejner, fw::Weak<T>& pole, const char* jmeno = nullptr) {
    auto* mnozina = new T();
    if (jmeno) mnozina->SetName(jmeno);
    kontejner.AddElement(mnozina);
    pole = mnozina;
    return mnozina;
}
}  // namespace

TCiselVamir::TCiselVamir() {
    // The sets join the container in the order of these lines. The three orgUr_ sets share one
    // class, so they get names that tell them apart.
    novaMnozina(*this, hospSoubMrv_);
    novaMnozina(*this, lesTypMrv_);
    novaMnozina(*this, drKtgMrv_);
    novaMnozina(*this, specPodHSMrv_);
    novaMnozina(*this, probirkaMrv_);
    novaMnozina(*this, cisHs_);
    novaMnozina(*this, mzd_);
    novaMnozina(*this, orgUr_[0], "OrgUr1MN");
    novaMnozina(*this, orgUr_[1], "OrgUr2MN");
    novaMnozina(*this, orgUr_[2], "OrgUr3MN");
    novaMnozina(*this, schu_, "CisSCHUMN");
    novaMnozina(*this, olh_);
    novaMnozina(*this, katastry_, "katastryMN");
    novaMnozina(*this, majetky_);
    novaMnozina(*this, typyRozhodnuti_);
}

TCiselVamir::~TCiselVamir() = default;

TOrgUrMN* TCiselVamir::OrgUrMN(int uroven) const {
    // Levels count from 1: level 1 is orgUr_[0] and level 3 is orgUr_[2]. Level 0 or 4 gives null,
    // as does a level whose set has been freed.
    return uroven >= 1 && uroven <= 3 ? orgUr_[uroven - 1].get() : nullptr;
}

// If the set made in the constructor has been freed, a new empty one is created and added, so
// callers get a set either way.
TOLHMN* TCiselVamir::SeznamOLH() {
    if (TOLHMN* olh = olh_.get()) return olh;
    return novaMnozina(*this, olh_);
}

namespace {

// A set of the decision tables read from its model file; null (the file's
// tree freed) when the file holds no set of the class.
template <class T>
T* nactiMnozinu(std::string_view slozka, const char* soubor, bool hlasitChybejici) {
    const std::string cesta = std::string(slozka) + soubor;
    // hlasitChybejici is only handed on to the reader; the message below about a wrong class
    // appears whatever its value. A set that is returned has no container yet, so the caller must
    // add it.
    TElement* koren = NactiSouborModelu(cesta, hlasitChybejici);
    if (!koren) return nullptr;
    if (auto* mnozina = dynamic_cast<T*>(koren)) return mnozina;
    platform::ui::message("Soubor \"" + cesta + "\" neobsahuje " + T::staticClass().name() + ".");
    delete koren;
    return nullptr;
}

template <class T>
void uvolni(TEntity& kontejner, fw::Weak<T>& pole) {
    // The set is freed through its container, and nothing is freed when the weak pointer is
    // already null.
    if (T* mnozina = pole.get()) kontejner.FreeElement(mnozina);
    pole.reset();
}

}  // namespace

void TCiselVamir::NactiRozhodovaciTabulky(std::string_view slozka, bool hlasitChybejici) {
    // All five old sets go before the first file is read, so a table whose file is missing ends up
    // null instead of keeping its old rows.
    uvolni(*this, hospSoubMrv_);
    uvolni(*this, lesTypMrv_);
    uvolni(*this, drKtgMrv_);
    uvolni(*this, specPodHSMrv_);
    uvolni(*this, cisHs_);

    // The file names begin with a backslash, so slozka is passed without one at its end. The
    // loaded sets stay outside the container until the loop below adds them.
    hospSoubMrv_ = nactiMnozinu<THospSoubMrvMN>(slozka, "\\HsMrv.Vmr", hlasitChybejici);
    lesTypMrv_ = nactiMnozinu<TLesTypMrvMN>(slozka, "\\LTMrv.Vmr", hlasitChybejici);
    drKtgMrv_ = nactiMnozinu<TDrKtgMrvMN>(slozka, "\\DrKtgMrv.Vmr", hlasitChybejici);
    specPodHSMrv_ = nactiMnozinu<TSpecPodHSMrvMN>(slozka, "\\SpecPMrv.Vmr", hlasitChybejici);
    cisHs_ = nactiMnozinu<TCisHsMN>(slozka, "\\CisHsMrv.Vmr", hlasitChybejici);

    // The loaded sets become members in the same order.
    for (TElement* mnozina : std::initializer_list<TElement*>{hospSoubMrv_.get(), lesTypMrv_.get(), drKtgMrv_.get(),
                                                               specPodHSMrv_.get(), cisHs_.get()})
        if (mnozina) AddElement(mnozina);
}

bool TCiselVamir::UlozRozhodovaciTabulky(std::string_view slozka) {
    // The names must stay equal to those in NactiRozhodovaciTabulky, or a saved table would not be
    // found at the next load.
    const std::pair<TElement*, const char*> soubory[] = {
        {hospSoubMrv_.get(), "\\HsMrv.Vmr"},     {lesTypMrv_.get(), "\\LTMrv.Vmr"},
        {drKtgMrv_.get(), "\\DrKtgMrv.Vmr"},     {specPodHSMrv_.get(), "\\SpecPMrv.Vmr"},
        {cisHs_.get(), "\\CisHsMrv.Vmr"}};
    // One failed file does not stop the others. A null set is skipped without counting as a
    // failure, so with no sets at all the result is true.
    bool vse = true;
    for (const auto& [mnozina, soubor] : soubory)
        if (mnozina && !UlozSouborModelu(mnozina, std::string(slozka) + soubor, 2)) vse = false;
    return vse;
}

std::string TCiselVamir::DoporucenyZasah(std::int32_t hs, std::int32_t vek) {
    TCisHsMN* kody = CisHsMN();
    auto* radek = kody ? dynamic_cast<TCisHs*>(PrvekPodleHodnotyProperty(kody, "CISLO_HS", std::to_string(hs)))
                       : nullptr;
    // The same answer covers a missing set and a set without a row for this hs.
    if (!radek) return "neni soubor";
    // A positive felling percentage outranks the age limits below: 30 gives "t30".
    const int procento = ProcentoObnovniTezbyZTabulky(vek, radek->OBMYTI, radek->OBN_DOBA);
    if (procento > 0) return "t" + std::to_string(procento);
    // The limits are tested from POC_MYTKLID down to POC_PROR, since an old age also passes the
    // lower ones; a limit of 0 is switched off. With POC_PROR 20, POC_PROB 40, POC_MYTKLID 80 and
    // no percentage, age 30 gives "p1", 50 gives "v10" and 85 gives "o". Age 10 reaches no limit
    // and also ends in "o".
    if (radek->POC_MYTKLID > 0 && vek >= radek->POC_MYTKLID) return "o";
    if (radek->POC_PROB > 0 && vek >= radek->POC_PROB) return "v10";
    if (radek->POC_PROR > 0 && vek >= radek->POC_PROR) return "p1";
    return "o";
}

// --- Decision types ----------------------------------------------------------------------------------

void NactiTypyRozhodnuti(TCiselVamir* kontejner, std::string_view souborTabulky) {
    // A null container or a freed set ends the call before the table is opened.
    TTypRozhodnutiMN* typy = kontejner ? kontejner->TypyRozhodnutiMN() : nullptr;
    if (!typy) return;
    // Holds the label of the latest step for the error message. Each label is set before the work
    // it marks, so moving an assignment would make the message point to the wrong place.
    std::string krok;
    std::string predchoziKod;
    auto tabulka = std::make_unique<platform::db::Table>(std::string(), std::string(souborTabulky));
    tabulka->setReadOnly(true);
    tabulka->setExclusive(false);
    try {
        krok = "1";
        tabulka->open();
        krok = "2";
        tabulka->first();
        const bool maTyp = tabulka->hasField("Typ_Dokum");
        const bool maKod = tabulka->hasField("Kod");
        const bool maPopis = tabulka->hasField("Popis");
        while (!tabulka->eof()) {
            krok = "3";
            const std::string stitek =
                tabulka->field("Typ_Dokum").asString() + "-" + tabulka->field("Kod").asString();
            // The row is not returned here but fetched as the set's current element on the next
            // line, so nothing may change the current element in between.
            typy->NovyPrvek(stitek);
            if (auto* typ = dynamic_cast<TTypRozhodnuti*>(typy->AktualniPrvek())) {
                krok = "4";
                if (maTyp) {
                    krok = "6";
                    typ->Typ_Dokum = tabulka->field("Typ_Dokum").asString();
                    krok = "7";
                }
                if (maKod) {
                    predchoziKod = typ->Kod;
                    krok = "8";
                    typ->Kod = tabulka->field("Kod").asString();
                    krok = "9";
                }
                if (maPopis) {
                    krok = "10";
                    typ->Popis = tabulka->field("Popis").asString();
                    krok = "11";
                }
            }
            krok = "12";
            tabulka->next();
            krok = "15";
        }
    } catch (const std::exception&) {
        // The exception ends here and is not passed on; the caller gets no result to test, and
        // rows read before the failure stay in the set.
        platform::ui::message("Problémy v tabulce \"" + std::string(souborTabulky) +
                              "\". Volejte horkou linku. Pkod=" + predchoziKod + " Krok=" + krok);
    }
    // Reached after success and after a caught failure alike, so the table is closed in both
    // cases.
    tabulka->close();
}

// --- Registration ----------------------------------------------------------------------------------

void registerLesCisVam() {
    // A set and its row class each get their own call, and the pairs stand in either order:
    // TCisHsMN comes before TCisHs, but TOLH before TOLHMN.
    RegisterElementClass(Tmajetky::staticClass());
    RegisterElementClass(TmajetkyMN::staticClass());
    RegisterElementClass(TMajPoPorostech::staticClass());
    RegisterElementClass(TMajPoPorostechMN::staticClass());
    RegisterElementClass(TTransforDleMajiteleMN::staticClass());
    RegisterElementClass(TTransforDleMajitele::staticClass());
    RegisterElementClass(THospSoubMrvMN::staticClass());
    RegisterElementClass(THospSoubMrv::staticClass());
    RegisterElementClass(TLesTypMrvMN::staticClass());
    RegisterElementClass(TLesTypMrv::staticClass());
    RegisterElementClass(TDrKtgMrvMN::staticClass());
    RegisterElementClass(TDrKtgMrv::staticClass());
    RegisterElementClass(TSpecPodHSMrvMN::staticClass());
    RegisterElementClass(TSpecPodHSMrv::staticClass());
    RegisterElementClass(TProbirkaMrvMN::staticClass());
    RegisterElementClass(TProbirkaMrv::staticClass());
    RegisterElementClass(TCisHsMN::staticClass());
    RegisterElementClass(TCisHs::staticClass());
    RegisterElementClass(TVybTextMN::staticClass());
    RegisterElementClass(TVybText::staticClass());
    RegisterElementClass(TPoznNmdDto::staticClass());
    RegisterElementClass(TOLH::staticClass());
    RegisterElementClass(TOLHMN::staticClass());
}

}  // namespace forest
