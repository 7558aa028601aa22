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
#include <fstream>
#include <memory>
#include <string>

#include "platform/db/server.h"
#include "platform/fs/settings.h"

#include <gtest/gtest.h>

namespace fptest {

class KpvServer {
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
        {
            // CREATE DATABASE runs outside a transaction.
            soci::session s(soci::postgresql, zaklad_ + " user=" + uzivatel_ + " password=" + heslo_);
            s << "CREATE DATABASE " + databaze_;
        }
        spojeni_ = zaklad_ + " dbname=" + databaze_ + " options='-csearch_path=kpv'";
        admin_ = std::make_unique<platform::db::ServerSession>();
        admin_->setConnectionString("postgresql://" + spojeni_);
        admin_->connect(uzivatel_, heslo_);
        sql("SET client_min_messages TO WARNING");
        sql("CREATE SCHEMA kpv");
        spust(std::string(FP_FIXTURES_DIR) + "/../../resources/sql/server/kpv.sql");
        platform::SuiteSettings::current().aliases[kAlias] = "postgresql://" + spojeni_;
        auto& login = platform::SuiteSettings::current().login;
        login.customerAlias = kAlias;
        login.customerUser = uzivatel_;
        login.customerPassword = heslo_;
    }
    ~KpvServer() {
        if (!admin_) return;
        try {
            admin_.reset();
            soci::session s(soci::postgresql, zaklad_ + " user=" + uzivatel_ + " password=" + heslo_);
            s << "DROP DATABASE IF EXISTS " + databaze_ + " WITH (FORCE)";
        } catch (...) {
        }
    }

    bool dostupny() const { return admin_ != nullptr; }
    const std::string& heslo() const { return heslo_; }
    const std::string& uzivatel() const { return uzivatel_; }

    void sql(const std::string& prikaz) {
        platform::db::ServerQuery q(*admin_);
        q.setSql(prikaz);
        q.execSql();
        admin_->commit();
    }
    long long pocet(const std::string& dotaz) { return std::stoll(text(dotaz)); }
    // The first column of the first row as text; "<null>" for null.
    std::string text(const std::string& dotaz) {
        platform::db::ServerQuery q(*admin_);
        q.setSql(dotaz);
        q.open();
        std::string s = q.isEmpty() || q.value(0).isNull() ? std::string("<null>") : q.value(0).text();
        q.close();
        admin_->commit();
        return s;
    }
    // Every row of the query, its columns joined by "|" (null: "<null>").
    std::vector<std::string> radky(const std::string& dotaz) {
        platform::db::ServerQuery q(*admin_);
        q.setSql(dotaz);
        q.open();
        std::vector<std::string> v;
        for (q.first(); !q.eof(); q.next()) {
            std::string r;
            for (int i = 0; i < static_cast<int>(q.fieldDefs().size()); ++i)
                r += (i ? "|" : "") + (q.value(i).isNull() ? std::string("<null>") : q.value(i).text());
            v.push_back(r);
        }
        q.close();
        admin_->commit();
        return v;
    }

private:
    // The statements of a schema file, each ending with ";" at a line's end.
    void spust(const std::string& soubor) {
        std::ifstream in(soubor);
        std::string radek, prikaz;
        while (std::getline(in, radek)) {
            if (radek.rfind("--", 0) == 0) continue;
            prikaz += radek + "\n";
            if (!radek.empty() && radek.back() == ';') {
                prikaz.pop_back();
                prikaz.pop_back();
                sql(prikaz);
                prikaz.clear();
            }
        }
    }

    std::string uzivatel_, heslo_, zaklad_, databaze_, spojeni_;
    std::unique_ptr<platform::db::ServerSession> admin_;
};

}  // namespace fptest
