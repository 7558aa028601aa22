#pragma once
// The conversions between the data sets of generation 97 and generation 98
// that the main window starts directly.  Each works one compartment at a
// time with the unit's data modules: it loads a compartment from the source,
// adds it to the unit and saves it into the target.  The source is only
// read.  Each answers true when every compartment was saved; the loaders and
// savers report the errors of single compartments themselves and the run
// goes on with the next one.
#include <string>
#include <vector>

#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"

namespace tessaro {

// Generation 97 (the unit's Ovr) into a generation-98 data set chosen by
// the user, emptied (with its question) and brought to the current
// structure.  The answer to "Jsou data kevu97 odkorněná?" is the plan
// tree's without-bark switch for every compartment and stays in force
// after the run.  The generation-98 module is freed at the end.
bool KonverzeKev97DoKev98(forest::TLesniCelek& celek);

// The current generation-98 data set (the unit's Ovr98) into the unit's
// generation-97 data set, which is not emptied first.  The generation-98
// module is freed at the end.
bool KonverzeKev98DoKev97(forest::TLesniCelek& celek);

}  // namespace tessaro

namespace tessaro {

// Through the run frame (a target in the source's folder refused): every
// compartment of the generation-98 source copied into the target with the
// stand texts of the description blocks added to its stands.  The source
// also loads the management-set decision tables (missing files reported)
// and the code sets; the colour columns are read and written.
bool NactiPopisyTLHDoKev98(forest::TLesniCelek& celek, const std::vector<forest::TOwPopisText*>& bloky);

// The unit of that code and ID in the institute's plan database (VIZ) into
// the current generation-98 data set (the unit's Ovr98), emptied (with its
// question) and brought to the current structure.  The stand rows are read
// ordered by compartment, the code and ID bound.  False without a
// connection (the login refused: nothing written) or when a compartment
// could not be saved.  The generation-98 module is freed at the end.
bool KonverzeVIZDoKev98(forest::TLesniCelek& celek, const std::string& kod, const std::string& id);

// The unit's generation-97 data set (Ovr) into the plan database server
// (the unit's DtbLes, logged in when it is not): the LHC row inserted, then
// every compartment.  False when the login is refused (nothing written) or a
// row could not be inserted.
bool KonverzeKev97DoVIZ(forest::TLesniCelek& celek);

}  // namespace tessaro
