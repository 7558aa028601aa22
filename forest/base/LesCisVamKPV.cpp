/*
 * Turns codes of the customer's lists into names by running one parameterised query per call. The
 * public look-ups differ only in statement, parameters and column; they go through Hledej, which
 * supplies the hyphenated fallback, to the virtual PrvniHodnota, which alone uses the session. A
 * connected session must be set before a look-up, and VLHC_ID filled before those that filter by
 * LHC_ID.
 */
#include "forest/base/LesCisVamKPV.h"

#include "platform/db/server.h"

namespace forest {

namespace db = platform::db;

TCiselnikyKPV::~TCiselnikyKPV() = default;

std::string TCiselnikyKPV::JmenoOLH(std::string_view kod) {
    return Hledej("SELECT * FROM C_054 WHERE LHC_ID = :lhc_id AND KOD = :kod",
                  {{"lhc_id", VLHC_ID}, {"kod", std::string(kod)}}, "JMENO", kod);
}

std::string TCiselnikyKPV::NazevMajetku(std::string_view kodMajetku, std::string_view druhMajetku) {
    return Hledej("SELECT * FROM C_MAJ WHERE LHC_ID = :lhc_id AND MAJ_KOD = :maj_kod AND MAJ_DRUH = :maj_druh",
                  {{"lhc_id", VLHC_ID}, {"maj_kod", std::string(kodMajetku)}, {"maj_druh", std::string(druhMajetku)}},
                  "MAJ_NAZ", kodMajetku);
}

std::string TCiselnikyKPV::PopisOrgUrovne(std::string_view uroven, std::string_view kod) {
    return Hledej("SELECT * FROM C_ORG_UR WHERE KOD = :kod AND LHC_ID = :lhc_id AND PORADI = :poradi",
                  {{"kod", std::string(kod)}, {"lhc_id", VLHC_ID}, {"poradi", std::string(uroven)}}, "POPIS", kod);
}

std::string TCiselnikyKPV::NazevKatastru(std::string_view kod) {
    // Unlike the other look-ups this one does not filter by LHC_ID, so it works with VLHC_ID still
    // empty.
    return Hledej("SELECT * FROM C_KU WHERE KOD = :kod", {{"kod", std::string(kod)}}, "POPIS", kod);
}

std::string TCiselnikyKPV::Hledej(const std::string& sql, const Parametry& parametry, std::string_view sloupec,
                                  std::string_view kod) {
    // Only an absent row gives the hyphens; a row whose text is empty answers that empty text,
    // because the optional is still set.
    if (std::optional<std::string> hodnota = PrvniHodnota(sql, parametry, sloupec)) return *hodnota;
    return "-" + std::string(kod) + "-";
}

std::optional<std::string> TCiselnikyKPV::PrvniHodnota(const std::string& sql, const Parametry& parametry,
                                                       std::string_view sloupec) {
    // Has to precede the query object, whose construction dereferences the pointer.
    if (!spojeni_ || !spojeni_->connected())
        throw db::ServerError("Zákaznické schéma není připojeno.");
    db::ServerQuery dotaz(*spojeni_);
    dotaz.setSql(sql);
    for (const auto& [jmeno, hodnota] : parametry) dotaz.setParam(jmeno, db::Value(hodnota));
    dotaz.open();
    std::optional<std::string> vysledek;
    if (!dotaz.isEmpty()) {
        dotaz.first();
        vysledek = dotaz.field(sloupec).asString();
    }
    dotaz.close();
    return vysledek;
}

}  // namespace forest
