/*
 * Carries typed values to the database server and turns server failures into ServerError or a log
 * entry. A HodnotaOra is built from a number, text, date or query value; PrikazOra then prepares
 * its statement on the first run, copies the values into buffers bound to it and executes. Those
 * buffers live in Stav and are reused by later runs, so their addresses must not change. ProvedSQL
 * wraps a run, logs the statement when it fails and answers false, while BodNavratuOra lets the
 * caller undo just the work done since its creation.
 */
#include "forest/db/PrikazOra.h"

#include <soci/soci.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>

#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;

// --- Values -------------------------------------------------------------------------

HodnotaOra HodnotaOra::cislo(double v) {
    HodnotaOra h;
    // NaN and infinity are turned into null and do not reach the server as numbers.
    if (!std::isfinite(v)) return h;
    h.null_ = false;
    h.cislo_ = v;
    return h;
}

HodnotaOra HodnotaOra::text(std::string v) {
    HodnotaOra h;
    h.null_ = false;
    h.text_ = std::move(v);
    return h;
}

HodnotaOra HodnotaOra::datum(const platform::text::Date& d) {
    HodnotaOra h;
    if (!d.valid()) return h;
    h.null_ = false;
    h.datum_ = d;
    return h;
}

HodnotaOra HodnotaOra::datumZTextu(std::string_view text) {
    const std::string t = platform::text::trim(text);
    if (auto d = platform::text::textToDate(t)) return datum(*d);
    // Only the first ten characters are read, so "2020-05-17 08:30:00" gives 17 May 2020.
    if (auto d = db::parseIsoDate(t.substr(0, 10))) return datum(*d);
    return {};
}

HodnotaOra HodnotaOra::zHodnoty(const db::Value& v, DruhOra druh) {
    if (v.isNull()) return {};
    switch (druh) {
        case DruhOra::Cislo:
            if (v.isNumber()) return cislo(v.real());
            if (auto f = platform::text::textToFloat(platform::text::trim(v.text()))) return cislo(*f);
            return {};
        case DruhOra::Datum:
            return datumZTextu(v.text());
        case DruhOra::Text:
            break;
    }
    return text(v.text());
}

DruhOra DruhPole(db::FieldType typ) {
    switch (typ) {
        case db::FieldType::Short:
        case db::FieldType::Integer:
        case db::FieldType::Float:
        case db::FieldType::Money:
        case db::FieldType::AutoInc:
        case db::FieldType::Logical:
            return DruhOra::Cislo;
        case db::FieldType::Date:
        case db::FieldType::Timestamp:
            return DruhOra::Datum;
        default:
            return DruhOra::Text;
    }
}

double DveDesetiny(double v) { return NaDesetiny(v, 2); }

// Works on printed decimal digits, so binary error does not tip a half. For 12.345 and two places,
// buf is "1.23450e+01", m is 123450 and shift is -4; drop is 2, so q is 1234 with remainder 50,
// which rounds up to 1235 and reads back as 12.35.
double NaDesetiny(double v, int desetin) {
    if (!std::isfinite(v) || v == 0) return 0;
    // Six significant digits as decimal digits: v = m * 10^shift.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.5e", std::fabs(v));
    long long m = 0;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') m = m * 10 + (*p - '0');
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    const int shift = exponent - 5;
    double result;
    // The sixth significant digit already lies at or above the last wanted place: 1234567 prints
    // as 1.23457e+06 and returns 1234570.
    if (shift >= -desetin) {
        result = std::strtod(buf, nullptr);
    } else {
        const int drop = -desetin - shift;
        // m is below 1000000, so dropping more than seven digits leaves nothing to round up; the
        // limit also keeps p small.
        if (drop > 7) return 0;
        long long p = 1;
        for (int i = 0; i < drop; ++i) p *= 10;
        long long q = m / p;
        if ((m % p) * 2 >= p) ++q;
        std::snprintf(buf, sizeof buf, "%llde-%d", q, desetin);
        result = std::strtod(buf, nullptr);
    }
    return v < 0 ? -result : result;
}

std::string CisloProServer(double v) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// --- Connection -------------------------------------------------------------------------

namespace {

void wipe(std::string& s) {
    // Writing through a volatile pointer keeps the compiler from dropping the overwrite as a dead
    // store before clear().
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

std::string zprava(const std::exception& e) {
    std::string m = e.what();
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m;
}

}  // namespace

TDatabazeOra::~TDatabazeOra() { wipe(heslo_); }

void TDatabazeOra::NastavPrihlaseni(std::string_view alias, std::string_view uzivatel,
                                    std::string_view heslo) {
    alias_ = std::string(alias);
    uzivatel_ = std::string(uzivatel);
    wipe(heslo_);
    heslo_ = std::string(heslo);
    sezeni_.setAlias(alias_);
}

void TDatabazeOra::PrevezmiPrihlaseni(const TDatabazeOra& jina) {
    NastavPrihlaseni(jina.alias_, jina.uzivatel_, jina.heslo_);
}

void TDatabazeOra::Pripoj() {
    if (sezeni_.alias() != platform::text::trim(alias_)) sezeni_.setAlias(alias_);
    sezeni_.connect(uzivatel_, heslo_);
}

// --- Prepared statements ---------------------------------------------------------------

struct PrikazOra::Stav {
    explicit Stav(soci::session& s) : statement(s) {}
    soci::statement statement;
    // soci::use keeps references to these elements, and a deque does not move its elements when it
    // grows at the end, as a vector could.
    std::deque<std::string> texty;
    std::deque<double> cisla;
    std::deque<std::tm> data;
    std::deque<soci::indicator> indikatory;
    long long pocet = 0;
    soci::indicator pocetInd = soci::i_ok;
    bool textemCisla = true;
    bool sVysledkem = false;
};

PrikazOra::PrikazOra(db::ServerSession& sezeni, std::string sql, std::vector<DruhOra> druhy)
    : sezeni_(sezeni), sql_(std::move(sql)), druhy_(std::move(druhy)) {}

PrikazOra::~PrikazOra() = default;

void PrikazOra::Priprav(bool sVysledkem) {
    // Proved() and Pocet() need different bindings, so switching between them on one object
    // prepares the statement again.
    if (stav_ && stav_->sVysledkem == sVysledkem) return;
    stav_.reset();
    soci::session& s = sezeni_.handle();
    auto stav = std::make_unique<Stav>(s);
    stav->sVysledkem = sVysledkem;
    stav->textemCisla = s.get_backend_name() == "postgresql";
    try {
        // The result and the parameters must be attached before define_and_bind(), and the
        // parameters in the order of druhy_, since they are bound by position.
        if (sVysledkem) stav->statement.exchange(soci::into(stav->pocet, stav->pocetInd));
        for (DruhOra druh : druhy_) {
            stav->indikatory.push_back(soci::i_null);
            soci::indicator& ind = stav->indikatory.back();
            if (druh == DruhOra::Datum) {
                stav->data.emplace_back();
                stav->statement.exchange(soci::use(stav->data.back(), ind));
            } else if (druh == DruhOra::Cislo && !stav->textemCisla) {
                stav->cisla.push_back(0);
                stav->statement.exchange(soci::use(stav->cisla.back(), ind));
            } else {
                stav->texty.emplace_back();
                stav->statement.exchange(soci::use(stav->texty.back(), ind));
            }
        }
        stav->statement.alloc();
        stav->statement.prepare(sql_);
        stav->statement.define_and_bind();
    } catch (const std::exception& e) {
        throw db::ServerError(sezeni_.label() + ": " + zprava(e));
    }
    // Stored only after preparation succeeded, so a failure leaves stav_ empty and the next run
    // prepares afresh.
    stav_ = std::move(stav);
}

void PrikazOra::Nastav(std::span<const HodnotaOra> hodnoty) {
    if (hodnoty.size() != druhy_.size())
        throw db::ServerError(sezeni_.label() + ": příkaz čeká " + std::to_string(druhy_.size()) +
                              " hodnot, dostal " + std::to_string(hodnoty.size()));
    Stav& st = *stav_;
    // Each buffer kind has its own counter, moving in step with the order in Priprav(). For Text,
    // Datum, Cislo on PostgreSQL the values go to texty[0], data[0] and texty[1]; on another
    // backend the number goes to cisla[0].
    std::size_t t = 0, c = 0, d = 0;
    for (std::size_t i = 0; i < druhy_.size(); ++i) {
        const HodnotaOra& h = hodnoty[i];
        st.indikatory[i] = h.jeNull() ? soci::i_null : soci::i_ok;
        switch (druhy_[i]) {
            case DruhOra::Datum: {
                std::tm& tm = st.data[d++];
                tm = std::tm{};
                if (!h.jeNull()) {
                    // std::tm counts years from 1900 and months from 0, so 17 May 2020 is stored
                    // as 120, 4, 17.
                    tm.tm_year = h.datum().year - 1900;
                    tm.tm_mon = h.datum().month - 1;
                    tm.tm_mday = h.datum().day;
                }
                break;
            }
            case DruhOra::Cislo:
                if (st.textemCisla)
                    st.texty[t++] = h.jeNull() ? std::string() : CisloProServer(h.cislo());
                else
                    st.cisla[c++] = h.cislo();
                break;
            case DruhOra::Text:
                st.texty[t++] = h.text();
                break;
        }
    }
}

void PrikazOra::Proved(std::span<const HodnotaOra> hodnoty) {
    Priprav(false);
    Nastav(hodnoty);
    try {
        stav_->statement.execute(true);
    } catch (const std::exception& e) {
        throw db::ServerError(sezeni_.label() + ": " + zprava(e));
    }
}

std::int64_t PrikazOra::Pocet(std::span<const HodnotaOra> hodnoty) {
    Priprav(true);
    Nastav(hodnoty);
    try {
        stav_->pocet = 0;
        if (!stav_->statement.execute(true) || stav_->pocetInd == soci::i_null) return 0;
        return stav_->pocet;
    } catch (const std::exception& e) {
        throw db::ServerError(sezeni_.label() + ": " + zprava(e));
    }
}

BodNavratuOra::BodNavratuOra(db::ServerSession& sezeni) : sezeni_(sezeni) {
    if (!sezeni_.statementSavepoints()) return;
    try {
        sezeni_.handle() << "SAVEPOINT fp_radek";
    } catch (const std::exception& e) {
        throw db::ServerError(sezeni_.label() + ": " + zprava(e));
    }
    aktivni_ = true;
}

BodNavratuOra::~BodNavratuOra() {
    if (!aktivni_) return;
    // A destructor may run while another exception is unwinding, so an error of the rollback must
    // not leave it.
    try {
        sezeni_.handle() << "ROLLBACK TO SAVEPOINT fp_radek";
    } catch (...) {
    }
}

void BodNavratuOra::Uvolni() {
    if (!aktivni_) return;
    // Cleared before the release is sent, so a failing release is not followed by a rollback from
    // the destructor.
    aktivni_ = false;
    try {
        sezeni_.handle() << "RELEASE SAVEPOINT fp_radek";
    } catch (const std::exception& e) {
        throw db::ServerError(sezeni_.label() + ": " + zprava(e));
    }
}

// --- ChybyORA.TXT ----------------------------------------------------------------------

namespace {

std::filesystem::path& cestaChyb() {
    static std::filesystem::path cesta;
    return cesta;
}

}  // namespace

std::filesystem::path CestaChybyORA() {
    if (!cestaChyb().empty()) return cestaChyb();
    return platform::fs::programDir() / "ChybyORA.TXT";
}

void NastavCestuChybyORA(std::filesystem::path cesta) { cestaChyb() = std::move(cesta); }

void ZapisChybuORA(std::string_view sql) {
    std::string zaznam = "\r\n****\r\n";
    std::size_t start = 0;
    // The bound is inclusive, so an empty statement still yields one line and a trailing line
    // break yields a blank one. After the last line start becomes size + 1 and the loop ends.
    while (start <= sql.size()) {
        std::size_t konec = sql.find('\n', start);
        if (konec == std::string_view::npos) konec = sql.size();
        std::string_view radek = sql.substr(start, konec - start);
        if (!radek.empty() && radek.back() == '\r') radek.remove_suffix(1);
        zaznam.append(radek);
        zaznam += "\r\n";
        start = konec + 1;
    }
    const std::string bajty = platform::text::to1250(zaznam);
    const std::filesystem::path cesta = CestaChybyORA();
    // Binary append mode leaves the CR LF pairs and the converted bytes as they are.
    std::FILE* f = std::fopen(cesta.c_str(), "ab");
    if (!f) throw db::DbError("Soubor " + cesta.string() + " nelze otevřít pro zápis.");
    const bool ok = std::fwrite(bajty.data(), 1, bajty.size(), f) == bajty.size();
    // fclose runs even after a short write, and its own result counts because buffered bytes may
    // be written out only then.
    if (std::fclose(f) != 0 || !ok) throw db::DbError("Do souboru " + cesta.string() + " nelze zapsat.");
}

bool ProvedSQL(db::ServerQuery& dotaz) {
    try {
        dotaz.execSql();
        return true;
    } catch (const db::DbError&) {
        // An error while writing the log is not caught here and reaches the caller.
        ZapisChybuORA(dotaz.sql());
        return false;
    }
}

bool ProvedSQL(PrikazOra& prikaz, std::span<const HodnotaOra> hodnoty) {
    try {
        prikaz.Proved(hodnoty);
        return true;
    } catch (const db::DbError&) {
        // The log receives the statement with its placeholders, not the bound values.
        ZapisChybuORA(prikaz.Sql());
        return false;
    }
}

void ZobrazPrubehOra(const PrubehOra& prubeh, std::string_view text) {
    if (prubeh) prubeh(text);
    // Events run even without a receiver, so window handlers can run in the middle of the caller's
    // operation.
    platform::ui::processEvents();
}

}  // namespace forest
