#pragma once
// The data-entry cursor rules: where the focus jumps after Enter in a control
// of a data-entry form, and which computations run after Enter, at once after
// Enter or after the control is left.
//
// The rules are elements of a model file that the programs load into the
// world's object model:
//
//   "PohybKurzoru" (an entity among the members of the object model)
//     TPohybKurzoru "Grid1#DR_ZKR"          one per control: "<component>#<column
//                                           property>" or the component name
//       TPodminkaSkoku  Podminka "VEK > 40::NAPRED"
//         TOkynkoTlacitko "Grid1#ZAST"      the jump target
//       TAkcePoEntru "NastavNaDalsiDrevinu%"  Podminka "VZDY"
//       TAkcePoEntruIhned, TAkcePoExitu     likewise
//
// Conditions are condition texts on the record facade of the forest unit
// that the object model's member "TLesniCelek" holds in its property "LHC";
// an action is a write-only Boolean property of that facade, named by the
// rule (trailing '%' characters are dropped), run by writing true into it.
// Every condition and action gets a facade of its own.
#include <string>
#include <string_view>

#include "forest/base/ELesObec.h"
#include "framework/Elements.h"

namespace forest {

class TLHC;

// The jump target of a rule: only its name counts.
class TOkynkoTlacitko : public TOwnerEntity {
    FP_CLASS(TOkynkoTlacitko, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};

// A jump rule: Podminka is "<condition>::<direction>"; its first
// TOkynkoTlacitko member names the target.
class TPodminkaSkoku : public TOwnerEntity {
    FP_CLASS(TPodminkaSkoku, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
    std::string Podminka;
};

// Action rules: Podminka is the condition alone, the rule's name the action.
class TAkcePoEntru : public TPodminkaSkoku {
    FP_CLASS(TAkcePoEntru, TPodminkaSkoku)
public:
    using TPodminkaSkoku::TPodminkaSkoku;
};
class TAkcePoEntruIhned : public TPodminkaSkoku {
    FP_CLASS(TAkcePoEntruIhned, TPodminkaSkoku)
public:
    using TPodminkaSkoku::TPodminkaSkoku;
};
class TAkcePoExitu : public TPodminkaSkoku {
    FP_CLASS(TAkcePoExitu, TPodminkaSkoku)
public:
    using TPodminkaSkoku::TPodminkaSkoku;
};

// The rules of one control, named after it.
class TPohybKurzoru : public TOwnerEntity {
    FP_CLASS(TPohybKurzoru, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};

// The name of the rules' entity in the object model, and the jump target
// that means "no rules for this control".
inline constexpr std::string_view JmenoPravidelKurzoru = "PohybKurzoru";
inline constexpr std::string_view ZadnaPravidlaKurzoru = "PohybKurzoru=nil";

// The unit the rules work on: the property "LHC" of the object model's member
// "TLesniCelek"; null without a world, that member or a unit.
TLHC* JednotkaPravidel();

// "VZDY" (spaces removed, any case) holds; any other text is a condition on
// a new facade of the unit.  Arithmetic errors of the evaluation rise.
bool PodminkaPlati(std::string_view text);
// Writes true into the facade property of the name (trailing '%' dropped).
void ProvedAkci(std::string_view jmeno);

// The jump target after Enter in the control: pass 0 asks the forward rules
// ("NAPRED"), pass 1 the others.  "PohybKurzoru=nil" without rules for the
// control; empty when no rule decides or a rule of the other pass comes
// first.  A condition that cannot be evaluated is reported and ends the search.
std::string CilSkoku(std::string_view ovladac, int pruchod);

// The actions of the control's rules of one kind whose conditions hold, in
// member order; true when at least one ran.  Failures rise to the caller.
bool AkcePoEntru(std::string_view ovladac);
bool AkcePoExitu(std::string_view ovladac);
struct VysledekAkci {
    bool probehla = false;  // an action ran
    bool obnovit = false;   // one of them was "ObnovObrazovku": the form is to be refreshed
};
VysledekAkci AkcePoEntruIhned(std::string_view ovladac);

// Registers the rule classes.
void registerEKursor();

}  // namespace forest
