#pragma once
// The plan database (resources/sql/server/viz.sql and kpv.sql) in a schema of
// its own on the throwaway PostgreSQL cluster that scripts/test starts
// (FP_PG_CONNINFO, FP_PG_USER, FP_PG_PASSWORD).  Every connection made
// through the alias "VIZ_TEST" sees that schema alone, so tests running side
// by side never meet.  Without the cluster the server is not available and
// the tests skip.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/server.h"
#include "platform/fs/settings.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

namespace fptest {

// The statements of the tests on a schema of the cluster: run outside any
// transaction of the tests, answered as text.
class SchemaServeru {
public:
    bool dostupny() const { return admin_ != nullptr; }

    // Runs a statement outside any transaction of the tests.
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

protected:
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

    std::unique_ptr<platform::db::ServerSession> admin_;
};

class VizServer : public SchemaServeru {
public:
    static constexpr const char* kAlias = "VIZ_TEST";

    VizServer() {
        const char* c = std::getenv("FP_PG_CONNINFO");
        const char* u = std::getenv("FP_PG_USER");
        const char* p = std::getenv("FP_PG_PASSWORD");
        if (!c || !u || !p) return;
        uzivatel_ = u;
        heslo_ = p;
        static std::atomic<int> citac{0};
        schema_ = "viz_" + std::to_string(getpid()) + "_" + std::to_string(++citac);
        spojeni_ = std::string(c) + " options='-csearch_path=" + schema_ + "'";
        admin_ = std::make_unique<platform::db::ServerSession>();
        admin_->setConnectionString("postgresql://" + spojeni_);
        admin_->connect(uzivatel_, heslo_);
        sql("SET client_min_messages TO WARNING");
        sql("CREATE SCHEMA " + schema_);
        spust(std::string(FP_FIXTURES_DIR) + "/../../resources/sql/server/viz.sql");
        spust(std::string(FP_FIXTURES_DIR) + "/../../resources/sql/server/kpv.sql");
        platform::SuiteSettings::current().aliases[kAlias] = "postgresql://" + spojeni_;
        auto& login = platform::SuiteSettings::current().login;
        login.planAlias = kAlias;
        login.planUser = uzivatel_;
        login.customerAlias = kAlias;
        login.customerUser = uzivatel_;
        login.customerPassword = heslo_;
    }
    ~VizServer() {
        if (!admin_) return;
        try {
            admin_->rollback();
            sql("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        } catch (...) {
        }
    }

    const std::string& uzivatel() const { return uzivatel_; }
    const std::string& heslo() const { return heslo_; }
    // The connection string (without login) of the schema.
    const std::string& spojeni() const { return spojeni_; }

private:
    std::string uzivatel_, heslo_, schema_, spojeni_;
};

// The password never shows: not in a recorded dialog, not in the echo.
inline void ocekavejSkryteHeslo(const platform::ui::ScriptedBackend& dialogy, const std::string& echo,
                                const std::string& heslo) {
    for (const auto& s : dialogy.shown()) {
        EXPECT_EQ(s.text.find(heslo), std::string::npos) << s.text;
        EXPECT_EQ(s.answer.find(heslo), std::string::npos) << s.answer;
    }
    EXPECT_EQ(echo.find(heslo), std::string::npos);
}

}  // namespace fptest
