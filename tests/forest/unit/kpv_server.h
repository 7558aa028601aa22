#pragma once
// The customer's schema KPV (resources/sql/server/kpv.sql) on the throwaway
// PostgreSQL cluster that scripts/test starts.  The import names the schema
// in its unit statement ("KPV.T_LHC"), so each test gets a database of its
// own holding a schema KPV, and tests running side by side never meet.  The
// alias "KPV_TEST" and the customer login of the suite settings lead there.
// Without the cluster the server is not available and the tests skip.
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/forest/db/viz_server.h"

namespace fptest {

class KpvServer : public SchemaServeru {
public:
    static constexpr const char* kAlias = "KPV_TEST";

    KpvServer() {
        const char* c = std::getenv("FP_PG_CONNINFO");
        const char* u = std::getenv("FP_PG_USER");
        const char* p = std::getenv("FP_PG_PASSWORD");
        if (!c || !u || !p) return;
        uzivatel_ = u;
        heslo_ = p;
        zaklad_ = c;
        static std::atomic<int> citac{0};
        databaze_ = "kpv_" + std::to_string(getpid()) + "_" + std::to_string(++citac);
        // CREATE DATABASE runs outside a transaction.
        spravce() << "CREATE DATABASE " + databaze_;
        const std::string spojeni = zaklad_ + " dbname=" + databaze_ + " options='-csearch_path=kpv'";
        admin_ = std::make_unique<platform::db::ServerSession>();
        admin_->setConnectionString("postgresql://" + spojeni);
        admin_->connect(uzivatel_, heslo_);
        sql("SET client_min_messages TO WARNING");
        sql("CREATE SCHEMA kpv");
        spust(std::string(FP_FIXTURES_DIR) + "/../../resources/sql/server/kpv.sql");
        platform::SuiteSettings::current().aliases[kAlias] = "postgresql://" + spojeni;
        auto& login = platform::SuiteSettings::current().login;
        login.customerAlias = kAlias;
        login.customerUser = uzivatel_;
        login.customerPassword = heslo_;
    }
    ~KpvServer() {
        if (!admin_) return;
        try {
            admin_.reset();
            spravce() << "DROP DATABASE IF EXISTS " + databaze_ + " WITH (FORCE)";
        } catch (...) {
        }
    }

    const std::string& uzivatel() const { return uzivatel_; }
    const std::string& heslo() const { return heslo_; }

private:
    // A session without a transaction on the cluster's own database.
    soci::session& spravce() {
        if (!spravce_)
            spravce_ = std::make_unique<soci::session>(soci::postgresql,
                                                       zaklad_ + " user=" + uzivatel_ + " password=" + heslo_);
        return *spravce_;
    }

    std::string uzivatel_, heslo_, zaklad_, databaze_;
    std::unique_ptr<soci::session> spravce_;
};

}  // namespace fptest
