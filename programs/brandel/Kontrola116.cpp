// Check 116: the compartments of the GIS area table that the data set lacks.
#include "programs/brandel/Kontrola116.h"

#include <set>

#include "exchange/LesFerum.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "programs/brandel/SP_Kont.h"

namespace brandel {

namespace {

// The folder part of the path, whichever separator it uses.
std::string Slozka(const std::string& cesta) {
    const auto lomitko = cesta.find_last_of("\\/");
    return lomitko == std::string::npos ? std::string() : cesta.substr(0, lomitko);
}

}  // namespace

void Kontrola116(platform::db::Table& chyby, forest::TOvr98& modul) {
    forest::tFerumNacti ctecka;
    const std::string ferum = forest::CtiZIni(QdnIni(), "DATABASE", "FERUM", "C:\\");
    ctecka.AdresarFerumu = Slozka(ferum) + "\\P0110.dbf";
    ctecka.vyhledejQ_P0110ODD();
    platform::db::Query& dotaz = ctecka.Q_P0110ODD();
    // The reader has said why the table could not be opened; nothing to compare.
    if (!dotaz.active()) return;

    std::set<std::string> vKevu;
    platform::db::Table& odd = modul.TB_ODD;
    if (!odd.active()) odd.open();
    for (odd.first(); !odd.eof(); odd.next()) vKevu.insert(forest::BezMezer(odd.field("ODD").asString()));

    for (dotaz.first(); !dotaz.eof(); dotaz.next()) {
        const std::string cislo = forest::BezMezer(dotaz.field("ODDELENI").asString());
        if (vKevu.count(cislo)) continue;
        chyby.append();
        try {
            chyby.field("Odd").setString(cislo);
        } catch (const std::exception&) {
            // A compartment that is no number leaves the field empty.
        }
        chyby.field("CisKont").setInteger(116);
        chyby.field("Poznamka").setString("Oddeleni je v P0110 ale chybí v kevu");
        chyby.post();
    }
}

}  // namespace brandel
