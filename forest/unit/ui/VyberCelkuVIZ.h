#pragma once
// The window in which the user picks the unit of the plan database server
// that the forest unit reads: the plan database's unit list, shown modally.
namespace forest {

// Makes the forest unit show the unit list "Seznam LHC" when it reads from
// the plan database server; the unit on the list's current row when the
// window closes is the one read.  A QApplication must exist.
void InstalujQtVyberCelkuVIZ();

}  // namespace forest
