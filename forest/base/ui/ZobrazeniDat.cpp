/*
 * Registers an opener that shows the data of a TDatabaseClass element in a grid form and declines
 * other objects by returning false.
 */
#include "forest/base/ui/ZobrazeniDat.h"

#include "forest/base/E_dclass.h"
#include "forest/base/ui/DatasetModel.h"
#include "framework/ui/F_ViewData.h"

namespace forest {

void InstalujZobrazeniDat() {
    // The static initialiser runs once per program, so repeated calls cannot register a second
    // opener.
    static const bool installed = [] {
        fw::AddDataViewOpener([](TPersistent& object, std::int32_t) {
            auto* tabulka = dynamic_cast<TDatabaseClass*>(&object);
            if (!tabulka) return false;
            // A source that cannot be opened has beeped already.
            if (!tabulka->OtevriZdroj()) return true;
            TF_ViewData form;
            auto* grid = new DataGrid;
            grid->nastavData(tabulka->Data());
            form.SetGrid(grid);
            form.exec();
            return true;
        });
        return true;
    }();
    (void)installed;
}

}  // namespace forest
