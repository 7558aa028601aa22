#pragma once
// The GIS area table P0110.DBF (one row per mapped area piece of a stand
// group or of non-stocked, other or remaining land) and harvest table
// P0135.DBF (one row per hatched intervention area).  The reader tFerumNacti
// finds the table of one compartment, asking for the folder when it must and
// again when the table found is unusable, opens the compartment's rows and
// keeps the last table path in qdn.ini [DATABASE] FERUM.  Beside it the three
// area thresholds of TERFERUM.INI that tell which numeric group labels of
// such a table mean non-stocked land, other land or remaining areas.
//
// A table file is read once into a table of a private store and every
// selection is answered from there (indexed on ODDELENI); the file is read
// again only when its size or time changes.  The path of the file never
// reaches SQL, and the values of a selection are bound parameters.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Elements.h"
#include "platform/db/query.h"

namespace forest {

// The result of one attempt to open a table.
enum KodFerumu : int {
    FerumNalezen = 0,        // the rows of the compartment are open
    FerumNelzeOtevrit = 1,   // the table cannot be opened (or the INI key written)
    FerumChybiPlocha = 2,    // neither PLOCHA nor VYMERA
    FerumChybiOddeleni = 3,  // no row of the compartment
    FerumChybiCislo = 4,     // no CISLO
};

class tFerumNacti : public TOwnerEntity {
    FP_CLASS(tFerumNacti, TOwnerEntity)
public:
    tFerumNacti();
    ~tFerumNacti() override;

    // The queries, made on first use and owned by the reader.
    // The area table of one compartment (VyhledejP0110).
    platform::db::Query& Q_P0110();
    // Free for the row mapper's distinct selections over the area table.
    platform::db::Query& Q_P0110BzlJineOst();
    // The area table of one stand group.
    platform::db::Query& Q_P0110BzlJineOstPoKatastrech();
    // The harvest table of one compartment (VyhledejP0135).
    platform::db::Query& Q_P0135();
    // The distinct compartment numbers of the table at AdresarFerumu.
    platform::db::Query& Q_P0110ODD();

    // The table file in use: after a successful search the chosen folder +
    // "\P0110.dbf" or "\P0135.dbf"; a caller may set it to such a path.
    std::string AdresarFerumu;

    // Finds and opens the area table for compartment `odd` (see the file's
    // head).  `ukazVolbu`: the folder chooser is shown on the first attempt;
    // `uroven` narrows the selection: 0 compartment, 1 sub-compartment `dil`,
    // 2 stand `por`, 3 stand group `skup`, above 3 the whole table.  True
    // when Q_P0110 is open on the rows; false when the user gave up.
    bool VyhledejP0110(std::int32_t odd, const std::string& dil, const std::string& por, const std::string& skup,
                       bool ukazVolbu, std::uint8_t uroven);
    // The same for the harvest table and Q_P0135, by compartment.
    bool VyhledejP0135(std::int32_t odd, bool ukazVolbu);
    // (Re)opens Q_P0110ODD on the table at AdresarFerumu; a failure is shown
    // and the query stays closed.
    void vyhledejQ_P0110ODD();
    // (Re)opens Q_P0110BzlJineOstPoKatastrech on the rows of one stand group
    // of the table at AdresarFerumu (the compartment compared as a number).
    void VyhledejQ_P0110BzlJineOstPoKatastrech(const std::string& odd, const std::string& dil,
                                               const std::string& por, const std::string& skup);

    // The path tried last (also after a failed search) and its result code.
    const std::string& HledanaCesta() const { return hledanaCesta_; }
    int KodChyby() const { return kodChyby_; }

private:
    enum class Druh { P0110, P0135 };
    bool vyhledej(Druh druh, std::int32_t odd, const std::string& dil, const std::string& por,
                  const std::string& skup, bool ukazVolbu, std::uint8_t uroven);
    void zkus(Druh druh, std::int32_t odd, const std::string& dil, const std::string& por,
              const std::string& skup, bool ukazVolbu, std::uint8_t uroven);
    static platform::db::Query& dotaz(std::unique_ptr<platform::db::Query>& q);

    std::unique_ptr<platform::db::Query> qP0110_, qBzlJineOst_, qPoKatastrech_, qP0135_, qOdd_;
    bool preruseno_ = false;
    int kodChyby_ = FerumNalezen;
    std::string hledanaCesta_;
};

// Holds the key FERUM of qdn.ini in memory for a run that searches the
// tables once or twice per compartment (the checker), so that the file is
// not rewritten for every search while the key only swaps between the area
// and the harvest table of one folder.  While a hold lives, the searches read
// the key from the file once and then from the hold; the first value a search
// stores goes to the file at once (a file that cannot be written fails that
// search as without a hold), later ones stay in the hold, and the last of
// them is written when the hold ends.  An inner hold stands for the outer one
// until it ends.
class DrzeniKliceFerum {
public:
    DrzeniKliceFerum();
    ~DrzeniKliceFerum();
    DrzeniKliceFerum(const DrzeniKliceFerum&) = delete;
    DrzeniKliceFerum& operator=(const DrzeniKliceFerum&) = delete;

    // Writes the value held, when one is waiting, to the file now.
    void Zapis();

    struct Klic;

private:
    std::unique_ptr<Klic> klic_;
    Klic* predchozi_ = nullptr;
};

// Holds one read of the private store of the GIS tables for a run that looks
// the tables up for every compartment (the checker), so that each look-up
// does not take and drop the store's file lock for every statement.  A table
// file that must be read (again) into the store ends the read first and
// starts it anew after.  Holds may nest; the read ends with the outermost.
class DrzeniCteniFerumu {
public:
    DrzeniCteniFerumu();
    ~DrzeniCteniFerumu();
    DrzeniCteniFerumu(const DrzeniCteniFerumu&) = delete;
    DrzeniCteniFerumu& operator=(const DrzeniCteniFerumu&) = delete;
};

// Where SQL finds a GIS table file: the database (a folder) of the private
// store and the table's name there, quoted as an identifier.  The file is
// read when it is not held yet or its size or time changed since; DbError
// names the file when it cannot be read.
struct TabulkaFerumuSql {
    std::string databaze;
    std::string tabulka;
    // The store itself, open: a query given it (Query::setDatabase) does not
    // open the folder by its name for every statement.
    std::shared_ptr<platform::db::Database> sklad;
};
TabulkaFerumuSql TabulkaFerumuProSql(std::string_view cestaTabulky);
// A field name quoted as an SQL identifier.
std::string JmenoPoleSql(std::string_view pole);

// The three lower limits of the group labels (TERFERUM.INI, section Global);
// 0 until NactiMezeTerFerum has run.
struct MezeTerFerum {
    std::int32_t SpodniMezBezlesi = 0;
    std::int32_t SpodniMezJine = 0;
    std::int32_t SpodniMezOstatni = 0;
};
MezeTerFerum& MezeFerumu();
// Reads the limits from AdresarWindows() + "\TERFERUM.INI": a missing file
// or key, or a value that is no integer, gives 100, 500 and 900.
void NactiMezeTerFerum();
// A group label that is a number of non-stocked land (SpodniMezBezlesi <=
// n < SpodniMezJine), other land (SpodniMezJine <= n < SpodniMezOstatni) or
// a remaining area (n >= SpodniMezOstatni).  Only a label of digits counts
// (leading blanks allowed, trailing ones not); the classes do not overlap.
bool JeCisloBezlesi(std::string_view label);
bool JeCisloJinehoPozemku(std::string_view label);
bool JeCisloOstatni(std::string_view label);

// The Windows directory as text.
std::string AdresarWindows();

void registerLesFerum();

}  // namespace forest
