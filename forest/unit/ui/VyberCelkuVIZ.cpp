#include "forest/unit/ui/VyberCelkuVIZ.h"

#include "forest/db/ui/UDtb_LesOkno.h"
#include "forest/unit/NacitaceZdroju.h"

namespace forest {

void InstalujQtVyberCelkuVIZ() {
    NastavVyberCelkuVIZ([](TFU_DTB_LES& form, std::string& lhcKod, std::string& lhcKodId) {
        // The window takes the form's progress line while it is shown.
        const PrubehOra prubeh = form.EditPrubehu;
        form.QuLHC().close();  // showing the window opens the list afresh
        {
            TFU_DTB_LESOkno okno(form);
            okno.exec();
        }
        form.EditPrubehu = prubeh;
        lhcKod = form.LHC_KOD();
        lhcKodId = form.LHC_KOD_ID();
        return !lhcKod.empty();
    });
}

}  // namespace forest
