/*
 * A path picked by VyberTabulkuKatastru goes to PrevedKatastryNa6, which walks the table once and
 * replaces long cadastre numbers in place. Tabulka hides whether the rows come from a dBase file
 * or a store table, and poleKatastru decides which column is rewritten. For katastry.db the
 * primary index is dropped before the walk and rebuilt after it, so the table has to be closed
 * before the rebuild and duplicates have to be caught by hand in between.
 */
#include "programs/tessaro/Katastr6.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>

#include "forest/base/Lescisel.h"
#include "forest/db/Sp_vyhso.h"
#include "platform/db/database.h"
#include "platform/db/dbf.h"
#include "platform/db/table.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/Spolecne.h"

namespace tessaro {

namespace db = platform::db;
namespace ui = platform::ui;
namespace stdfs = std::filesystem;

namespace {

std::string qdnIni() { return (forest::AdresarProgramu() / "qdn.ini").string(); }

// The text up to its last "\" or "/".
std::string slozkaCesty(const std::string& cesta) {
    // "C:\data\P0110.dbf" gives "C:\data", and the default "C:\" gives "C:". A text without a
    // separator gives an empty folder.
    const auto lomitko = cesta.find_last_of("\\/");
    return lomitko == std::string::npos ? std::string() : cesta.substr(0, lomitko);
}

// True only when the whole trimmed text is a number that fits 64 bits: " 123 " passes, while
// "12a", "12.0", "+12" and an empty text fail. After a failure cislo may still hold a leading
// part, such as 12 from "12a", so use it only when the answer is true.
bool celeCislo(const std::string& text, std::int64_t& cislo) {
    const std::string t = platform::text::trim(text);
    if (t.empty()) return false;
    const auto [konec, chyba] = std::from_chars(t.data(), t.data() + t.size(), cislo);
    return chyba == std::errc() && konec == t.data() + t.size();
}

// A separator must precede the name, so "old_katastry.db" does not match; letter case does not
// matter.
bool jeKatastry(const std::string& tabulka) {
    const std::string dolu = platform::text::lower(tabulka);
    return dolu.ends_with("\\katastry.db") || dolu.ends_with("/katastry.db");
}

// The table being converted: a dBase file or a table of a folder's store,
// row by row.
class Tabulka {
public:
    // The extension alone decides the kind, in either letter case. Exactly one of the two pointers
    // is set here, and the other methods rely on that when they pick a branch.
    explicit Tabulka(const std::string& cesta) {
        std::string pripona = platform::text::upper(stdfs::path(db::nativePath(cesta)).extension().string());
        if (pripona == ".DBF") {
            dbf_ = std::make_unique<db::DbfFile>();
            dbf_->open(cesta, false);
        } else {
            tabulka_ = std::make_unique<db::Table>(std::string(), cesta);
            tabulka_->open();
        }
    }
    db::Dataset& Data() { return dbf_ ? static_cast<db::Dataset&>(*dbf_) : *tabulka_; }
    void Edit() { dbf_ ? dbf_->edit() : tabulka_->edit(); }
    void Post() { dbf_ ? dbf_->post() : tabulka_->post(); }
    void Cancel() { dbf_ ? dbf_->cancel() : tabulka_->cancel(); }
    void Close() { dbf_ ? dbf_->close() : tabulka_->close(); }
    bool JeDbf() const { return dbf_ != nullptr; }
    // Another row of a table of the store holds the value in the field.
    bool JinyRadekMa(const std::string& pole, std::int64_t hodnota) {
        if (!tabulka_) return false;
        // A second, read-only cursor does the search, so the row being walked in tabulka_ keeps
        // its position.
        db::Table hledani(std::string(), tabulka_->tableName());
        hledani.setReadOnly(true);
        hledani.setIndexFieldNames(pole);
        hledani.open();
        // The key is tried as text and then as a number, since the field may be of either kind.
        const bool ma = hledani.findKey({db::Value(std::to_string(hodnota))}) ||
                        hledani.findKey({db::Value(static_cast<long long>(hodnota))});
        hledani.close();
        return ma;
    }

private:
    std::unique_ptr<db::DbfFile> dbf_;
    std::unique_ptr<db::Table> tabulka_;
};

// The field that holds the cadastre.
std::string poleKatastru(db::Dataset& d, TabulkaKatastru druh) {
    // A numeric KATASTR is taken at once. A KATASTR of another type is judged by its first row
    // alone, because such a column may hold names: "123456789" or an empty table accepts it,
    // "Lhota" sends the search on to the code columns. The test moves the cursor, so the caller
    // must go back to the first row.
    if (d.hasField("KATASTR")) {
        db::Field f = d.field("KATASTR");
        if (f.type() == db::FieldType::Integer || f.type() == db::FieldType::Short ||
            f.type() == db::FieldType::Float)
            return "KATASTR";
        std::int64_t n = 0;
        d.first();
        if (d.eof() || celeCislo(f.asString(), n)) return "KATASTR";
    }
    for (const char* p : {"KU_KOD", "KUKOD"})
        if (d.hasField(p)) return p;
    // KOD is too general a name to be taken for a cadastre in P0110, so only the free choice of
    // table accepts it.
    if (druh == TabulkaKatastru::Libovolna && d.hasField("KOD")) return "KOD";
    return {};
}

}  // namespace

std::string VyberTabulkuKatastru(TabulkaKatastru druh) {
    if (druh == TabulkaKatastru::Libovolna) return VyberTabulku("TABProOprKuNa6", "Vyhledej tabulku DB,DBF.");
    const std::string qdn = qdnIni();
    ui::FileDialog d;
    d.title = "Vyhledej P0110.DBF.";
    d.filter = "P0110.DBF|P0110.DBF";
    d.folder = forest::StartovniAdresar(slozkaCesty(forest::CtiZIni(qdn, "DATABASE", "FERUM", "C:\\")));
    const auto volba = ui::chooseOpenFile(d);
    if (!volba) return {};
    // The folder of the choice is remembered under a fixed file name, while the caller gets the
    // path as picked. A cancelled dialog has returned above and leaves the ini entry alone.
    forest::ZapisDoIni(qdn, "DATABASE", "FERUM", volba->file().parent_path().string() + "\\P0110.dbf");
    return volba->file().string();
}

bool PrevedKatastryNa6(const std::string& tabulka, TabulkaKatastru druh, forest::TextovePole* prubeh) {
    db::Table ciselnik((forest::AdresarProgramu() / "ciselnik").string(), "9_6_Win.DB");
    ciselnik.setReadOnly(true);
    // Opened before any index is dropped, so a missing code table ends the call with the user's
    // table untouched.
    ciselnik.open();

    // katastry.db is walked without its primary index: a converted code
    // would move its row in the index order.
    std::shared_ptr<db::Database> katastry;
    // A set katastry pointer also tells vratIndex that there is an index to put back. It is set
    // even if no primary key was found, so a table that arrives without one leaves with a primary
    // index on KOD.
    if (druh == TabulkaKatastru::Libovolna && jeKatastry(tabulka)) {
        db::Database::Location kde = db::Database::locate({}, tabulka);
        katastry = kde.db;
        if (!katastry->tableDef(kde.table).primaryKey.empty()) katastry->deleteIndex(kde.table, "");
    }
    auto vratIndex = [&] {
        // Does nothing for other tables, and the reset at the end makes a repeated call harmless
        // once the index is back.
        if (!katastry) return;
        const std::string jmeno = db::Database::tableNameOf(stdfs::path(db::nativePath(tabulka)).filename().string());
        db::IndexDef index;
        index.name = "ccc";
        index.fields = {"KOD"};
        index.primary = true;
        katastry->addIndex(jmeno, index);
        katastry.reset();
    };

    try {
        Tabulka t(tabulka);
        db::Dataset& d = t.Data();
        const std::string pole = poleKatastru(d, druh);
        if (pole.empty()) {
            ui::message("V tabulce " + VUvozovkach(tabulka) + " chybí pole pro katastr.");
            // Closed before vratIndex, so the index is not added while this cursor is open.
            t.Close();
            ciselnik.close();
            vratIndex();
            return false;
        }
        for (d.first(); !d.eof(); d.next()) {
            const std::string text = d.field(pole).asString();
            forest::ZobrazPrubeh(text, prubeh);
            std::int64_t cislo = 0;
            // The threshold separates the two forms: 123456 counts as converted and is passed
            // over, 123456789 goes on. Texts that are not whole numbers are passed over without a
            // message.
            if (!celeCislo(text, cislo) || cislo <= 10000000) continue;
            // A value above 2147483647 would be changed by the cast and might match a wrong code,
            // so it gets an empty result instead of a lookup.
            const forest::NalezenyKatastr k =
                cislo > INT32_MAX ? forest::NalezenyKatastr{} : forest::NajdiKatastr(static_cast<std::int32_t>(cislo), ciselnik, nullptr);
            // Only an exact match is written; anything else is reported and the row keeps its
            // number.
            if (!k.presne) {
                ui::message("Katastr " + std::to_string(cislo) + " nelze převést.");
                continue;
            }
            const std::string nepreveden = "Katastr " + text + " byl preveden na \"" +
                                           std::to_string(k.identifikace) +
                                           " a nelze ho uložit do tabulky. ponechávám původní katastr.";
            // With the index gone, the store would not object to a duplicate here, and the rebuild
            // on KOD would fail at the end. The clash is therefore looked for before the row is
            // edited.
            if (katastry && t.JinyRadekMa(pole, k.identifikace)) {
                if (druh == TabulkaKatastru::Libovolna) ui::message(nepreveden);
                continue;
            }
            t.Edit();
            try {
                if (d.field(pole).type() == db::FieldType::Alpha)
                    d.field(pole).setString(std::to_string(k.identifikace));
                else
                    d.field(pole).setInteger(k.identifikace);
                t.Post();
            } catch (const db::DbError&) {
                // For P0110 a failed write ends the whole run through the outer handler. For a
                // free choice of table the edit is cancelled, the value reported and the walk goes
                // on with the next row.
                if (druh != TabulkaKatastru::Libovolna) throw;
                t.Cancel();
                ui::message(nepreveden);
            }
        }
        t.Close();
    } catch (...) {
        // Unwinding has already destroyed t, so the table is released before its index is rebuilt;
        // the exception then goes on to the caller.
        ciselnik.close();
        vratIndex();
        throw;
    }
    ciselnik.close();
    vratIndex();
    return true;
}

}  // namespace tessaro
