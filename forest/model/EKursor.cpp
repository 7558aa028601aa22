/*
 * Finds the cursor rules of a control by name in the world's object model and evaluates them on
 * the forest unit. A call fetches the control's entry, walks its members in order, tests their
 * conditions, and ends either in the name of a jump target or in actions written as facade
 * properties. Model, entry and unit are looked up again whenever they are needed, so no state is
 * kept between calls. A jump search stops at the first rule that decides, while an action pass
 * goes on through the remaining rules.
 */
#include "forest/model/EKursor.h"

#include <exception>
#include <memory>
#include <vector>

#include "forest/base/LesPodminky.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/EKolDot.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/Worlds.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace txt = platform::text;

namespace forest {

FP_DEFINE_CLASS(TOkynkoTlacitko)
FP_DEFINE_CLASS(TPodminkaSkoku, fw::field<&Self::Podminka>("Podminka"))
FP_DEFINE_CLASS(TAkcePoEntru)
FP_DEFINE_CLASS(TAkcePoEntruIhned)
FP_DEFINE_CLASS(TAkcePoExitu)
FP_DEFINE_CLASS(TPohybKurzoru)

namespace {

std::string BezMezer(std::string_view text) {
    std::string vysledek;
    for (char c : text)
        if (c != ' ') vysledek += c;
    return vysledek;
}

std::string_view BezProcent(std::string_view jmeno) {
    while (!jmeno.empty() && jmeno.back() == '%') jmeno.remove_suffix(1);
    return jmeno;
}

TEntity* ClenObjektovehoModelu(std::string_view jmeno) {
    TWorld* svet = World();
    if (!svet) return nullptr;
    return dynamic_cast<TEntity*>(svet->GetObjectModel()->FindByName(jmeno));
}

// The rules of the control; null without the rules' entity or an entry.
TPohybKurzoru* PravidlaOvladace(std::string_view ovladac) {
    TEntity* pravidla = ClenObjektovehoModelu(JmenoPravidelKurzoru);
    if (!pravidla) return nullptr;
    return dynamic_cast<TPohybKurzoru*>(pravidla->FindByName(ovladac));
}

// The action classes derive from TPodminkaSkoku, so the cast in CilSkoku matches them too; this
// test keeps them out of the jump search.
bool JeAkce(const TElement& clen) {
    return clen.Is(TAkcePoEntru::staticClass()) || clen.Is(TAkcePoEntruIhned::staticClass()) ||
           clen.Is(TAkcePoExitu::staticClass());
}

// Runs the actions of the control's rules of the class whose conditions hold.
template <class Akce>
VysledekAkci ProvedAkceTridy(std::string_view ovladac) {
    VysledekAkci vysledek;
    TPohybKurzoru* zaznam = PravidlaOvladace(ovladac);
    if (!zaznam) return vysledek;
    // The rules as they are now: an action may change the model.
    std::vector<fw::Weak<TElement>> cleny(zaznam->Members().begin(), zaznam->Members().end());
    for (auto& slabe : cleny) {
        auto* pravidlo = dynamic_cast<Akce*>(slabe.get());
        if (!pravidlo || !PodminkaPlati(pravidlo->Podminka)) continue;
        // The name is copied because the action may change the model and take the rule with it,
        // and the name is still needed after the action.
        const std::string jmeno = pravidlo->GetName();
        ProvedAkci(jmeno);
        vysledek.probehla = true;
        if (txt::lower(BezMezer(BezProcent(jmeno))) == "obnovobrazovku") vysledek.obnovit = true;
    }
    return vysledek;
}

}  // namespace

TLHC* JednotkaPravidel() {
    TEntity* celek = ClenObjektovehoModelu("TLesniCelek");
    if (!celek) return nullptr;
    return dynamic_cast<TLHC*>(GetObjectPropByName(celek, "LHC"));
}

bool PodminkaPlati(std::string_view text) {
    // This shortcut needs neither a world nor a unit: " v z d y" becomes "VZDY" and holds at once.
    if (txt::upper(BezMezer(text)) == "VZDY") return true;
    std::unique_ptr<TCondition> podminka = VytvorPodminku(text);
    TLHCPrezCele prezentace(JednotkaPravidel());
    return SplnujePodminku(&prezentace, podminka.get());
}

void ProvedAkci(std::string_view jmeno) {
    TLHCPrezCele prezentace(JednotkaPravidel());
    prezentace.SetPropertyValue(BezProcent(jmeno), "True");
}

std::string CilSkoku(std::string_view ovladac, int pruchod) {
    TPohybKurzoru* zaznam = PravidlaOvladace(ovladac);
    if (!zaznam) return std::string(ZadnaPravidlaKurzoru);
    for (TElement* clen : std::vector<TElement*>(zaznam->Members())) {
        auto* pravidlo = dynamic_cast<TPodminkaSkoku*>(clen);
        if (!pravidlo || JeAkce(*pravidlo)) continue;
        const std::string& text = pravidlo->Podminka;
        // "VEK > 40::NAPRED" splits at index 8 into "VEK > 40" and "NAPRED". Without "::" the
        // whole text is the condition and the direction stays empty, which puts the rule among
        // those of pass 1.
        const std::size_t dvojtecky = text.find("::");
        const std::string podminka = text.substr(0, dvojtecky);
        const std::string smer =
            dvojtecky == std::string::npos ? std::string() : txt::upper(BezMezer(text.substr(dvojtecky + 2)));
        // Tested before the condition, so the order of the members matters: in pass 0 a rule
        // without NAPRED ends the search even if a NAPRED rule follows it.
        if ((pruchod == 0) != (smer == "NAPRED")) return {};
        bool plati = false;
        try {
            plati = PodminkaPlati(podminka);
        } catch (const std::exception&) {
            platform::ui::message("Nedokážu vyhodnotit podminku \"" + podminka + "\".");
            return {};
        }
        if (!plati) continue;
        // A rule that holds ends the search even without a target; the answer is then empty.
        auto* cil = dynamic_cast<TOkynkoTlacitko*>(pravidlo->FindByClass(TOkynkoTlacitko::staticClass()));
        return cil ? cil->GetName() : std::string();
    }
    return {};
}

// Drops the obnovit flag; a refresh request reaches the caller only through AkcePoEntruIhned.
bool AkcePoEntru(std::string_view ovladac) { return ProvedAkceTridy<TAkcePoEntru>(ovladac).probehla; }

bool AkcePoExitu(std::string_view ovladac) { return ProvedAkceTridy<TAkcePoExitu>(ovladac).probehla; }

VysledekAkci AkcePoEntruIhned(std::string_view ovladac) { return ProvedAkceTridy<TAkcePoEntruIhned>(ovladac); }

void registerEKursor() {
    for (const fw::ClassInfo* trida :
         {&TPohybKurzoru::staticClass(), &TPodminkaSkoku::staticClass(), &TAkcePoEntru::staticClass(),
          &TAkcePoEntruIhned::staticClass(), &TAkcePoExitu::staticClass(), &TOkynkoTlacitko::staticClass()})
        RegisterElementClass(*trida);
}

}  // namespace forest
