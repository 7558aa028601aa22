// Codes of the plan tree looked up in tables of the code-list folder.
#include <memory>

#include "forest/base/Lescisel.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

std::int32_t TLHC::LHC_KOD_XML() {
    // A customer export maps the state code to the customer's, an export for
    // the state administration the customer's code back.
    const char* soubor;
    const char* klic;
    const char* vysledek;
    if (ExportProKPV && LHC_KOD > 9999) {
        soubor = "LHC_KPV.DB";
        klic = "LHC_KOD";
        vysledek = "LHC_KOD_KPV";
    } else if (!ExportProKPV && LHC_KOD < 10000) {
        soubor = "LHC_SSL_KPV.DB";
        klic = "LHC_KOD_KPV";
        vysledek = "LHC_KOD";
    } else {
        return LHC_KOD;
    }
    try {
        auto tabulka = std::make_shared<platform::db::Table>();
        tabulka->setDatabaseName((platform::fs::programDir() / "ciselnik").string());
        tabulka->setTableName(soubor);
        tabulka->setReadOnly(true);
        tabulka->open();
        const std::string hodnota = HodnotaZCiselniku(tabulka, klic, std::to_string(LHC_KOD), vysledek);
        if (const auto kod = txt::textToInt(txt::trim(hodnota))) return static_cast<std::int32_t>(*kod);
    } catch (const std::exception&) {
        // reported below
    }
    // Once per run: an export reads the code for every element it writes.
    static bool ohlaseno = false;
    if (!ohlaseno) {
        ohlaseno = true;
        platform::ui::message(
            "V tabulce \"\\ciselnik\\LHC_KPV.DB\" není uveden LHC_KOD A LHC_KOD_KPV exportovaného LHC. V XML bude "
            "uveden LHC_KOD pro státní správu.");
    }
    return LHC_KOD;
}

}  // namespace forest
