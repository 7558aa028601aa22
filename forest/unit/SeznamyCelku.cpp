/*
 * Describes the unit, raster folder and rectangle elements and their sets to the element
 * framework, and supplies the conversions their properties need. Each FP_DEFINE_CLASS table binds
 * property names to members or accessors; three-way choices and the colour travel through them as
 * text in both directions. The constructors of the sets name the class of their members. Some
 * getters do more than read: they load a list, complete a text or create a rectangle, so merely
 * reading a property can change the object.
 */
#include "forest/unit/SeznamyCelku.h"

#include "forest/db/Sp_vyhso.h"
#include "framework/E_Class.h"
#include "platform/text/text.h"

namespace forest {

namespace gfx = platform::gfx;

// The default branch covers RozhodniSeSam and also a byte outside the enum, so a text always comes
// back and TrojiVolbaZTextu turns it into RozhodniSeSam.
std::string TextTrojiVolby(TAnoNeRozhodniSeSam volba) {
    switch (volba) {
    case Ano: return "tisknout";
    case Ne: return "netisknout";
    default: return "podle dat";
    }
}

TAnoNeRozhodniSeSam TrojiVolbaZTextu(std::string_view text) {
    // Whole texts are compared after lower-casing, so "Tisknout" gives Ano, and "netisknout" is
    // not taken for the "tisknout" it contains.
    const std::string maly = platform::text::lower(text);
    if (maly == "netisknout") return Ne;
    if (maly == "tisknout") return Ano;
    return RozhodniSeSam;
}

// --- A unit of the list -------------------------------------------------------------------

namespace {
struct JmenoBarvy {
    TColor barva;
    const char* jmeno;
};
// Both colour conversions search this one table, so a row added here works for reading and writing
// alike. Colours and names must each stay unique for a colour to come back unchanged.
constexpr JmenoBarvy JmenaBarev[] = {
    {gfx::clGreen, "zelená"}, {gfx::clYellow, "žlutá"}, {gfx::clSilver, "šedá"}, {gfx::clWhite, "bílá"}};
}  // namespace

std::string TpolozkaSeznamuCelku::GetColorStr() const {
    for (const JmenoBarvy& b : JmenaBarev)
        if (b.barva == Barva) return b.jmeno;
    return "neznam";
}

void TpolozkaSeznamuCelku::SetColorStr(const std::string& text) {
    // White is set first and a matching row then replaces it. The "neznam" that GetColorStr
    // answers for a colour outside the table has no row, so writing it back gives white.
    Barva = gfx::clWhite;
    for (const JmenoBarvy& b : JmenaBarev)
        if (text == b.jmeno) Barva = b.barva;
}

namespace {
// The member pointer is a template argument, so one getter and setter pair serves all three
// choices and each instance can itself be a template argument of fw::prop.
template <TAnoNeRozhodniSeSam TpolozkaSeznamuCelku::*Volba>
constexpr auto trojiText = [](TpolozkaSeznamuCelku& p) { return TextTrojiVolby(p.*Volba); };
template <TAnoNeRozhodniSeSam TpolozkaSeznamuCelku::*Volba>
constexpr auto nastavTrojiText = [](TpolozkaSeznamuCelku& p, const std::string& t) {
    p.*Volba = TrojiVolbaZTextu(t);
};
}  // namespace

// The three-way choices appear twice: as enum fields marked notStored and as text under the Str
// names, so it is the words that are stored, not the enum numbers. Barva has no field entry and is
// reached only as ColorStr_SC. The quoted names are independent of the members, as
// "RamcSmerStr_SC" over RamcSmern_SC shows, so renaming a member must not alter them.
FP_DEFINE_CLASS(TpolozkaSeznamuCelku,
    fw::field<&Self::LHC_KOD_Sc>("LHC_KOD_Sc"),
    fw::field<&Self::LHC_NAZ_Sc>("LHC_NAZ_Sc"),
    fw::field<&Self::TypDatLHP_St_SC>("TypDatLHP_St_SC"),
    fw::field<&Self::TypMapyLHP_St_SC>("TypMapyLHP_St_SC"),
    fw::field<&Self::adresarObecnychDat_Sc>("adresarObecnychDat_Sc"),
    fw::field<&Self::AdresarMapy_SC>("AdresarMapy_SC"),
    fw::field<&Self::AdresarRastru_SC>("AdresarRastru_SC"),
    fw::field<&Self::AdresarVrstevnic_SC>("AdresarVrstevnic_SC"),
    fw::field<&Self::AdresarPomDat_SC>("AdresarPomDat_SC"),
    fw::field<&Self::AdresarSpolecnychPomDat_SC>("AdresarSpolecnychPomDat_SC"),
    fw::field<&Self::LHP_OD_Sc>("LHP_OD_Sc"),
    fw::field<&Self::LHP_DO_Sc>("LHP_DO_Sc"),
    fw::field<&Self::LHC_KOD_ID_Sc>("LHC_KOD_ID_Sc"),
    fw::field<&Self::ZobrazovatRastry_SC>("ZobrazovatRastry_SC"),
    fw::field<&Self::ZobrazovatRastryNahore_SC>("ZobrazovatRastryNahore_SC"),
    fw::field<&Self::ZobrazovatVrstevnice_SC>("ZobrazovatVrstevnice_SC"),
    fw::field<&Self::NacitatMapuCelLHC_SC>("NacitatMapuCelLHC_SC"),
    fw::field<&Self::NacitatVrstevnice_SC>("NacitatVrstevnice_SC"),
    fw::field<&Self::SouvisleZobrazeni_SC>("SouvisleZobrazeni_SC"),
    fw::field<&Self::VirtualScale_SC>("VirtualScale_SC"),
    fw::field<&Self::Viditelny>("Viditelny"),
    fw::field<&Self::VychDo40_SC>("VychDo40_SC").notStored(),
    fw::field<&Self::RamcSmern_SC>("RamcSmern_SC").notStored(),
    fw::field<&Self::AdresaNeniSoucastiJmena_SC>("AdresaNeniSoucastiJmena_SC").notStored(),
    fw::prop<trojiText<&TpolozkaSeznamuCelku::VychDo40_SC>, nastavTrojiText<&TpolozkaSeznamuCelku::VychDo40_SC>>(
        "VychDo40Str_SC"),
    fw::prop<trojiText<&TpolozkaSeznamuCelku::RamcSmern_SC>, nastavTrojiText<&TpolozkaSeznamuCelku::RamcSmern_SC>>(
        "RamcSmerStr_SC"),
    fw::prop<trojiText<&TpolozkaSeznamuCelku::AdresaNeniSoucastiJmena_SC>,
             nastavTrojiText<&TpolozkaSeznamuCelku::AdresaNeniSoucastiJmena_SC>>("AdresaNeniSoucastiJmenaStr_SC"),
    fw::prop<&Self::GetColorStr, &Self::SetColorStr>("ColorStr_SC"),
    fw::field<&Self::Osnovy_SC>("Osnovy_SC"),
    fw::field<&Self::LHC_KOD_P0110_SC>("LHC_KOD_P0110_SC"),
    fw::ro<&Self::LHC_KOD_nebo_P0110_KOD_SC>("LHC_KOD_nebo_P0110_KOD_SC").notStored(),
    fw::field<&Self::Odkornene_SC1>("Odkornene_SC1"),
    fw::field<&Self::LHEvidence_SC>("LHEvidence_SC"),
    fw::field<&Self::NasobneRastry_SC>("NasobneRastry_SC"))

// --- The list of units --------------------------------------------------------------------

FP_DEFINE_CLASS(TpolozkaSeznamuCelkuMN,
    fw::ro<&Self::ProhledavaneDisky>("ProhledavaneDisky").notStored(),
    fw::ro<&Self::NacitaneFormaty>("NacitaneFormaty").notStored(),
    fw::field<&Self::AdresarPomDatu>("AdresarPomDatu"),
    fw::field<&Self::KontrolovatSdileniSeznamu>("KontrolovatSdileni"),
    fw::field<&Self::TriditLHC>("TriditLHC"),
    fw::field<&Self::AdresaMojeMapSQL>("AdresaMojeMapSQL"),
    fw::field<&Self::MistoRozhodnutiDokumenty>("MistoRozhodnutiDokumenty"))

TpolozkaSeznamuCelkuMN::TpolozkaSeznamuCelkuMN() {
    NastavTriduPrvku(TpolozkaSeznamuCelku::staticClass());
    PredponaName = "POL_LHC";
}

TpolozkaSeznamuCelkuMN::~TpolozkaSeznamuCelkuMN() = default;

namespace {
// The caller's own pointer is passed by reference and filled on the first call; later calls return
// the same element without touching qdn.ini. Changes to the file therefore show only in a new set
// object. Ownership stays with the set, so the returned pointer must not be deleted or kept beyond
// its life.
TLesniStringListElement* seznamZQdn(std::unique_ptr<TLesniStringListElement>& seznam, std::string_view sekce) {
    if (!seznam) seznam.reset(VytvorSeznamZIni((AdresarProgramu() / "qdn.ini").string(), sekce));
    return seznam.get();
}
}  // namespace

TLesniStringListElement* TpolozkaSeznamuCelkuMN::ProhledavaneDisky() { return seznamZQdn(disky_, "ProhledavaneDisky"); }
TLesniStringListElement* TpolozkaSeznamuCelkuMN::NacitaneFormaty() { return seznamZQdn(formaty_, "NacitaneFormaty"); }

// --- Raster folders -----------------------------------------------------------------------

std::string TAdresarRastru::GetBarvaRastru() {
    // The completed text is written back to the field: "00FF00" becomes "$00FF00", and the next
    // call finds the '$' and leaves it alone. An empty text stays empty, so an unset colour does
    // not turn into a lone "$".
    if (!barvaRastru_.empty() && barvaRastru_[0] != '$') barvaRastru_ = "$" + barvaRastru_;
    return barvaRastru_;
}

FP_DEFINE_CLASS(TAdresarRastru,
    fw::field<&Self::adresarRastru>("adresarRastru"),
    fw::prop<&Self::GetBarvaRastru, &Self::SetBarvaRastru>("BarvaRastru"),
    fw::field<&Self::VrstvaRastru>("VrstvaRastru"))

FP_DEFINE_CLASS(TAdresarRastruMN)

TAdresarRastruMN::TAdresarRastruMN() {
    NastavTriduPrvku(TAdresarRastru::staticClass());
    PredponaName = "AdrRastr";
}

// --- Rectangles ---------------------------------------------------------------------------

TRectEntity* TObdelniky::GetRecEnti() {
    // The order matters: a rectangle set explicitly wins over the members, even when it is not one
    // of them.
    if (TRectEntity* r = recEnti_.get()) return r;
    for (TElement* clen : Members())
        if (auto* r = dynamic_cast<TRectEntity*>(clen)) return r;
    // The new rectangle is not put into recEnti_. The next call finds it by the member search
    // above, so repeated reads do not add further rectangles.
    auto* novy = new TRectEntity();
    AddElement(novy);
    return novy;
}

// Only the weak reference changes: the rectangle is neither added as a member nor owned here. Null
// drops the choice, and GetRecEnti goes back to searching the members.
void TObdelniky::SetRecEnti(TRectEntity* rect) { recEnti_ = rect; }

// The rectangle is a member and is stored with the members.
FP_DEFINE_CLASS(TObdelniky,
    fw::field<&Self::AdresarMapy1>("AdresarMapy1"),
    fw::prop<&Self::GetRecEnti, &Self::SetRecEnti>("RecEnti").notStored())

FP_DEFINE_CLASS(TObdelnikyMN)

TObdelnikyMN::TObdelnikyMN() {
    NastavTriduPrvku(TObdelniky::staticClass());
    PredponaName = "OBDEL";
}

// A class defined in this unit must also be listed here, because FP_DEFINE_CLASS and this
// registration are separate steps.
void registerSeznamyCelku() {
    for (const fw::ClassInfo* trida :
         {&TObdelniky::staticClass(), &TObdelnikyMN::staticClass(), &TpolozkaSeznamuCelkuMN::staticClass(),
          &TpolozkaSeznamuCelku::staticClass(), &TAdresarRastru::staticClass(), &TAdresarRastruMN::staticClass()})
        RegisterElementClass(*trida);
}

}  // namespace forest
