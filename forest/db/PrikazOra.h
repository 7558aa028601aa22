#pragma once
// Statements on the plan database server: connections with their login,
// values bound by kind, statements prepared once and run with new values,
// and the log of failed statements ChybyORA.TXT.
//
// Every value reaches the server as a bound parameter: texts as texts, dates
// as dates, numbers as numbers (on PostgreSQL as their shortest exact decimal
// text, which NUMERIC takes without rounding; elsewhere as binary doubles,
// which need no decimal separator of the server's language).  Table names
// come only from the fixed lists of this folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/server.h"
#include "platform/text/regional.h"

namespace forest {

// The kind of a bound position.
enum class DruhOra : std::uint8_t { Cislo, Text, Datum };

// One value for a statement: null, a number, a text or a date.
class HodnotaOra {
public:
    HodnotaOra() = default;
    static HodnotaOra cislo(double v);
    static HodnotaOra text(std::string v);
    static HodnotaOra datum(const platform::text::Date& d);
    // A date text "d.m.yyyy" (or ISO "yyyy-mm-dd"); null when it is no date.
    static HodnotaOra datumZTextu(std::string_view text);
    // A stored value of a query row by the kind of its column.
    static HodnotaOra zHodnoty(const platform::db::Value& v, DruhOra druh);

    bool jeNull() const { return null_; }
    double cislo() const { return cislo_; }
    const std::string& text() const { return text_; }
    const platform::text::Date& datum() const { return datum_; }

private:
    bool null_ = true;
    double cislo_ = 0;
    std::string text_;
    platform::text::Date datum_;
};

// The kind a column of a query result is copied as.
DruhOra DruhPole(platform::db::FieldType typ);

// The number rounded to two decimal places after rounding to six significant
// digits (halves away from zero on the decimal digits).
double DveDesetiny(double v);
// The same with another number of decimal places.
double NaDesetiny(double v, int desetin);
// The shortest decimal text that reads back as the same double ("12.34").
std::string CisloProServer(double v);

// A connection to the plan database server with its alias and login (the
// connection component of the forms).  The password lives only here, in
// memory, and is wiped when replaced or when the object goes.
class TDatabazeOra {
public:
    TDatabazeOra() = default;
    ~TDatabazeOra();
    TDatabazeOra(const TDatabazeOra&) = delete;
    TDatabazeOra& operator=(const TDatabazeOra&) = delete;

    platform::db::ServerSession& Sezeni() { return sezeni_; }
    const std::string& Alias() const { return alias_; }
    const std::string& Uzivatel() const { return uzivatel_; }
    // Replaces the alias and the login used by the next connection.
    void NastavPrihlaseni(std::string_view alias, std::string_view uzivatel, std::string_view heslo);
    // The alias and login of another connection (the unit windows take the
    // plan database form's).
    void PrevezmiPrihlaseni(const TDatabazeOra& jina);
    // A connection string given directly instead of the alias's (tests).
    void NastavSpojeni(std::string_view spojeni) { sezeni_.setConnectionString(spojeni); }

    // Connects with the login held; raises platform::db::ServerError.
    void Pripoj();
    void Odpoj() { sezeni_.disconnect(); }
    bool Pripojena() const { return sezeni_.connected(); }
    void Commit() { sezeni_.commit(); }
    void Rollback() { sezeni_.rollback(); }

private:
    platform::db::ServerSession sezeni_;
    std::string alias_, uzivatel_, heslo_;
};

// A statement prepared once on a session and run many times with new values,
// one per position (":1", ":2" … or named placeholders, in order).
class PrikazOra {
public:
    PrikazOra(platform::db::ServerSession& sezeni, std::string sql, std::vector<DruhOra> druhy);
    ~PrikazOra();
    PrikazOra(const PrikazOra&) = delete;
    PrikazOra& operator=(const PrikazOra&) = delete;

    const std::string& Sql() const { return sql_; }
    // Runs the statement; raises platform::db::ServerError with the server's text.
    void Proved(std::span<const HodnotaOra> hodnoty);
    // Runs a statement that selects one number (a count); null reads 0.
    std::int64_t Pocet(std::span<const HodnotaOra> hodnoty);

private:
    struct Stav;
    void Priprav(bool sVysledkem);
    void Nastav(std::span<const HodnotaOra> hodnoty);

    platform::db::ServerSession& sezeni_;
    std::string sql_;
    std::vector<DruhOra> druhy_;
    std::unique_ptr<Stav> stav_;
};

// A savepoint on servers that end a transaction at a failing statement
// (PostgreSQL): a statement run inside it can fail and leave the work before
// it in place.  Elsewhere nothing is sent.
class BodNavratuOra {
public:
    explicit BodNavratuOra(platform::db::ServerSession& sezeni);
    ~BodNavratuOra();  // rolls back to the savepoint unless released
    void Uvolni();

private:
    platform::db::ServerSession& sezeni_;
    bool aktivni_ = false;
};

// --- The log of failed statements -------------------------------------------------

// ChybyORA.TXT in the program's folder; tests point it elsewhere (an empty
// path restores the default).
std::filesystem::path CestaChybyORA();
void NastavCestuChybyORA(std::filesystem::path cesta);
// Appends the record of a failed statement: an empty line, "****", then the
// statement's lines; Windows-1250 with CR LF.  Raises platform::db::DbError
// when the log cannot be written.
void ZapisChybuORA(std::string_view sql);

// Runs the query's statement; a failure is logged and answers false.
bool ProvedSQL(platform::db::ServerQuery& dotaz);
// The same for a prepared statement with its values.
bool ProvedSQL(PrikazOra& prikaz, std::span<const HodnotaOra> hodnoty);

// Progress texts of the long operations (the forms' progress edit); empty: none.
using PrubehOra = std::function<void(std::string_view)>;
// Shows the text (when there is a receiver) and lets pending events run.
void ZobrazPrubehOra(const PrubehOra& prubeh, std::string_view text);

}  // namespace forest
