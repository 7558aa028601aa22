#pragma once
// Check 116, carried out by the run after the last compartment: every
// compartment of the GIS area table P0110 (in the folder of qdn.ini
// [DATABASE] FERUM) that no row of the data set's compartment table has
// gives a row of the error table.  When the table cannot be opened the
// reader's message has been shown and nothing is written.
namespace platform::db {
class Table;
}
namespace forest {
class TOvr98;
}

namespace brandel {

void Kontrola116(platform::db::Table& chyby, forest::TOvr98& modul);

}  // namespace brandel
