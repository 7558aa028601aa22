// Cascade deletions of the levels of a generation-98 data set: a row goes
// after every row that links to it, so no row is left behind pointing at a
// parent that no longer exists.
#include "forest/db/Sp_ovr98.h"

namespace forest {

namespace db = platform::db;

namespace {

// The detail table holds no row of its master's current row any more; each
// row is deleted by `smaz` (which deletes the current row), from the last.
template <class F>
void smazKazdy(db::Table& tabulka, F&& smaz) {
    if (!tabulka.active()) tabulka.open();
    tabulka.cancel();
    while (!tabulka.isEmpty()) {
        tabulka.last();
        smaz();
    }
}

void smazVse(db::Table& tabulka) {
    smazKazdy(tabulka, [&] { tabulka.deleteRecord(); });
}

// A table the data set may lack (older data sets have no ZvlSt).
void smazVseJeLi(db::Table& tabulka) {
    if (tabulka.active() || tabulka.exists()) smazVse(tabulka);
}

}  // namespace

void TOvr98::SmazEtaz() {
    // Every proposal of the storey, of whatever kind, through the view that shows them all.
    smazVse(Tb_navrh1);
    smazKazdy(TB_DR, [&] {
        smazVse(Tb_Poskoz);
        TB_DR.deleteRecord();
    });
    TB_ETAZ.deleteRecord();
}

void TOvr98::SmazSkupinu() {
    smazKazdy(TB_ETAZ, [&] { SmazEtaz(); });
    smazVse(TB_PS_POZN);
    TB_SK.deleteRecord();
}

void TOvr98::SmazPorost() {
    smazKazdy(TB_SK, [&] { SmazSkupinu(); });
    for (db::Table* t : {&Tb_jine, &Tb_OST, &Tb_BZL, &TB_POR_POZN, &TB_PREKRYV1}) smazVse(*t);
    smazVseJeLi(Tb_ZvlSt);
    TB_Porost.deleteRecord();
}

void TOvr98::SmazDilec() {
    smazKazdy(TB_Porost, [&] { SmazPorost(); });
    TB_DL.deleteRecord();
}

void TOvr98::SmazOddeleni() {
    smazKazdy(TB_DL, [&] { SmazDilec(); });
    TB_ODD.deleteRecord();
}

}  // namespace forest
