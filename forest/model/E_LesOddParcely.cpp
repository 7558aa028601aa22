/*
 * Walks a compartment from divisions through stands to their stand groups, non-stocked and
 * other-land rows, and makes sure that each non-phantom element there has a parcel part.
 */
#include "forest/model/E_LesOdd.h"

namespace forest {

namespace {

template <class Plocha>
void zajistiCastParcely(Plocha* prvek) {
    if (!prvek || prvek->JeFantom()) return;
    TCastParcelyMN* casti = prvek->CastParcelyMN();
    // The count is read before ZajistiCastParcely, so Zhmotni runs just for an element that had no
    // part until now; existing parts stay as they are.
    const bool zadna = casti->MemberCount() == 0;
    TCastParcely* cast = prvek->ZajistiCastParcely();
    if (zadna && cast) cast->Zhmotni();
}

template <class Mnozina, class Funkce>
void kazdy(Mnozina* mnozina, Funkce f) {
    if (!mnozina) return;
    for (std::size_t i = 0; i < mnozina->MemberCount(); ++i)
        if (auto* prvek = mnozina->DlePoradi(static_cast<int>(i))) f(prvek);
}

}  // namespace

void TOddeleni::ZajistiCastiParcel() {
    kazdy(DilecMN(), [](TDilec* dilec) {
        kazdy(dilec->PorostMNKdyzJe(), [](TPorost* porost) {
            kazdy(porost->PorostniSkupinaMNKdyzJe(), [](TPorostniSkupina* s) { zajistiCastParcely(s); });
            kazdy(porost->BezlesiMNKdyzJe(), [](TBezlesi* b) { zajistiCastParcely(b); });
            kazdy(porost->JinyPozemekMNKdyzJe(), [](TJinyPozemek* j) { zajistiCastParcely(j); });
        });
    });
}

}  // namespace forest
