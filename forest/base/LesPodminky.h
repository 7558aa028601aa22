#pragma once
// Condition texts of the management-set decision tables, the data-entry
// cursor rules and the conditional bulk edits: a condition of the framework's
// expression language whose names are the published properties of the
// record the condition is tested on.
//
//   std::unique_ptr<TCondition> p = VytvorPodminku("VEK > 40 AND DR_ZKR = 'SM'");
//   if (SplnujePodminku(zaznam, p.get())) ...
//
// Trees are compiled per use and never cached.
#include <memory>
#include <string_view>

#include "framework/T_Oper.h"

class TElement;

namespace forest {

// The text means "always": empty, or "VZDY" once spaces are removed and the
// letters upper-cased (" vzdy " too).
bool JePodminkaVzdy(std::string_view text);

// The condition tree of the text; the caller owns it.  "Always" gives no
// tree (which counts as true).  A text that does not compile gives a
// condition that is never true; the first failure of each text in a run is
// reported in a message naming the text, the error and its position.
std::unique_ptr<TCondition> VytvorPodminku(std::string_view text);

// True for no tree; otherwise the tree is evaluated with the record in its
// instance slot 0.  Arithmetic errors of the evaluation (EMathError) rise to
// the caller.
bool SplnujePodminku(TElement* zaznam, TCondition* podminka);

// "Always" without compiling; otherwise compiles the text, evaluates it on
// the record and frees the tree.
bool PodminkaPlatiPro(std::string_view text, TElement* zaznam);

}  // namespace forest
