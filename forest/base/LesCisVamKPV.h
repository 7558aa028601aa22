#pragma once
// The code-list look-ups in the customer enterprise's schema on the plan
// database server: names of forest managers, owners, organisation units and
// cadastral units.  The customer-schema form holds one of these over its
// session and attaches it to the code-list container; the plan tree then
// names its codes from the customer's lists.
//
// Every value reaches the server as a bound parameter.  A code without a row
// answers the code between two hyphens ("-123-"); a failure of the server
// reaches the caller as platform::db::DbError.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::db {
class ServerSession;
}

namespace forest {

class TCiselnikyKPV {
public:
    TCiselnikyKPV() = default;
    explicit TCiselnikyKPV(platform::db::ServerSession* spojeni) : spojeni_(spojeni) {}
    virtual ~TCiselnikyKPV();
    TCiselnikyKPV(const TCiselnikyKPV&) = delete;
    TCiselnikyKPV& operator=(const TCiselnikyKPV&) = delete;

    platform::db::ServerSession* Spojeni() const { return spojeni_; }
    void NastavSpojeni(platform::db::ServerSession* spojeni) { spojeni_ = spojeni; }

    // The unit's ID in the customer schema (its column LHC_ID).
    std::string VLHC_ID;

    // JMENO of C_054 by LHC_ID and KOD.
    std::string JmenoOLH(std::string_view kod);
    // MAJ_NAZ of C_MAJ by LHC_ID, MAJ_KOD and MAJ_DRUH; "-" + owner code + "-" when none.
    std::string NazevMajetku(std::string_view kodMajetku, std::string_view druhMajetku);
    // POPIS of C_ORG_UR by KOD, LHC_ID and PORADI = the level ("1" or "2").
    std::string PopisOrgUrovne(std::string_view uroven, std::string_view kod);
    // POPIS of C_KU by KOD.
    std::string NazevKatastru(std::string_view kod);

protected:
    using Parametry = std::vector<std::pair<std::string, std::string>>;
    // The column of the first row the statement selects, as text; nothing
    // when it selects no row.  Parameters are ":name" in the statement.
    // Raises platform::db::DbError (without a session too).
    virtual std::optional<std::string> PrvniHodnota(const std::string& sql, const Parametry& parametry,
                                                    std::string_view sloupec);

private:
    std::string Hledej(const std::string& sql, const Parametry& parametry, std::string_view sloupec,
                       std::string_view kod);

    platform::db::ServerSession* spojeni_ = nullptr;
};

}  // namespace forest
