#pragma once
// The export runs of a loaded forest unit into the institute's exchange
// standards: a folder "ISHUL" (or "ISHULKPV" for the customer's column
// choice) beside the source holding the code lists, the owners file MAJ.FST,
// the unit-bound code lists, the data files and the catalogue KATALOG.FST.
//
// Before anything is written a run checks the maximum felling and every data
// file's column list.  Each file is written under a temporary name (not
// ending in ".FST") and renamed when complete; a failed run removes its
// temporary files and shows the failure.  The catalogue is written last.
// Nothing is written into the source.
#include <string>

namespace forest {

class TLesniCelek;

// Standard 97 from a generation-97 data set.
bool ExportStandardu97(TLesniCelek& celek);
// Standard 98 from a generation-98 data set.
bool ExportStandardu98(TLesniCelek& celek);
// Standard 2000 from a generation-98 data set: the unit's source kind is 6
// and stock values are written without bark for the time of the run; both
// are given back however the run ends.
bool ExportStandardu2000(TLesniCelek& celek);
// Standard 98 from a generation-97 data set (no OST.FST).
bool ExportStandardu97Do98(TLesniCelek& celek);

}  // namespace forest
