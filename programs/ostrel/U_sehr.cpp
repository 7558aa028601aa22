/*
 * Copies plan data of a forest unit from one TOvr98 module into another, from the compartment down
 * to species and proposals, and deletes rows in the target. The free functions at the end create a
 * Sehrani and run its work through vTransakci, so an exception undoes the operation. At each level
 * rozhodni looks for the row in the target and, where needed, asks through the NahrajDialog; then
 * the row is copied, renamed, merged or left out. The working state is the current row of the
 * tables in both modules: a parent has to be current in the target before its children are copied,
 * because they take its ID.
 */
#include "programs/ostrel/U_sehr.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "forest/base/KSekvenFind.h"
#include "forest/base/SdileneDialogy.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace ostrel {

namespace db = platform::db;
namespace ui = platform::ui;
using forest::TKSekvenFind;

// --- The conflict dialog -----------------------------------------------------------------------

NahrajDialog::~NahrajDialog() = default;

// The preset is what remains if the dialog is closed without an answer. "ZD" is left by
// novyNazevPlati after a refused designation and brings the user back to "D"; anything else starts
// at "Z", on which rozhodni asks again.
void NahrajDialog::Ukaz(const std::string& otazka, bool sehrat) {
    Odpoved = Odpoved == "ZD" ? "D" : "Z";
    zobraz(otazka, sehrat);
}

void NahrajDialogUi::zobraz(const std::string& otazka, bool sehrat) {
    std::vector<std::string> tlacitka{std::string(TextNenahravat), std::string(TextDalsi),
                                      std::string(TextPrehrat)};
    // Merging comes last because the answers below are read by position: leaving it out does not
    // shift indexes 0 to 2.
    if (sehrat) tlacitka.emplace_back(TextSehrat);
    switch (ui::choose({}, otazka, tlacitka, 0, -1)) {
        case 0: Odpoved = "N"; break;
        case 1:
            // Cancelling the text input keeps both the old designation and the preset answer.
            if (auto text = ui::inputText({}, TextOznaceni, Oznaceni)) {
                Oznaceni = *text;
                Odpoved = "D";
            }
            break;
        case 2: Odpoved = "P"; break;
        case 3: Odpoved = "S"; break;
        default: break;  // closed without an answer
    }
}

namespace {

// Created at the first use, so it does not depend on the order in which static objects are
// initialised.
std::shared_ptr<NahrajDialog>& dialogVPlatnosti() {
    static std::shared_ptr<NahrajDialog> dialog = std::make_shared<NahrajDialogUi>();
    return dialog;
}

}  // namespace

// The reference lives only as long as the dialog is installed. Sehrani keeps it for a whole
// transfer, so the dialog must not be replaced in the meantime unless the caller holds on to the
// old one.
NahrajDialog& Nahraj() { return *dialogVPlatnosti(); }

// Returns the previous dialog so that the caller can put it back; a null pointer installs the
// standard one.
std::shared_ptr<NahrajDialog> NastavNahraj(std::shared_ptr<NahrajDialog> dialog) {
    auto predchozi = dialogVPlatnosti();
    dialogVPlatnosti() = dialog ? std::move(dialog) : std::make_shared<NahrajDialogUi>();
    return predchozi;
}

// --- Copying a row and aligning columns -----------------------------------------------------

std::string NazevTypuSloupce(const db::FieldDef& pole) {
    switch (pole.type) {
        // The length is one more than the field size: a text column of size 3 gives CHAR(4).
        case db::FieldType::Alpha: return "CHAR(" + std::to_string(pole.size + 1) + ")";
        case db::FieldType::Short: return "INTEGER";
        case db::FieldType::Integer: return "Integer";
        case db::FieldType::Logical: return "Boolean";
        case db::FieldType::Float: return "Float";
        case db::FieldType::Money: return "Currency";
        case db::FieldType::Date: return "Date";
        case db::FieldType::Time: return "Time";
        case db::FieldType::Timestamp: return "DateTime";
        case db::FieldType::Memo: return "Memo";
        case db::FieldType::AutoInc: break;
    }
    // DoplnChybejiciSloupce compares with this very text to refuse a column, so the two must
    // change together.
    return "Neznámý";
}

namespace {

// The target column a source column goes to: the same position with exactly
// the same name, else the column of that name in any letter case; -1 none.
int cilovySloupec(const db::Table& zdroj, int i, const db::Table& cil) {
    const std::string& jmeno = zdroj.fieldDefs()[static_cast<std::size_t>(i)].name;
    if (i < cil.fieldCount() && cil.fieldDefs()[static_cast<std::size_t>(i)].name == jmeno) return i;
    return cil.fieldIndex(jmeno);
}

}  // namespace

// Leaves the new row in cil unposted, so the caller can still replace the parent link, designation
// and ID before it is saved. When columns are missing, the insert is dropped, the user is asked,
// the columns are added and the copy starts again from the first column. A refusal ends in
// KonecProgramu, a value that cannot be stored in DbError.
void KopirujZaznam(db::Table& zdroj, db::Table& cil, std::string_view komponentaCile) {
    for (;;) {
        cil.insert();
        bool chybiSloupec = false, chybaHodnoty = false;
        std::string duvod;
        for (int i = 0; i < zdroj.fieldCount(); ++i) {
            if (zdroj.fieldDefs()[static_cast<std::size_t>(i)].calculated) continue;
            const std::string& jmeno = zdroj.fieldDefs()[static_cast<std::size_t>(i)].name;
            const int j = cilovySloupec(zdroj, i, cil);
            if (j < 0) {
                ui::message("V tabulce " + std::string(komponentaCile) + " = " + cil.tableName() +
                            " chybí sloupec " + jmeno);
                // The loop goes on, so that every missing column is reported before the single
                // question.
                chybiSloupec = true;
                continue;
            }
            try {
                cil.setValue(j, zdroj.value(i));
            } catch (const db::DbError& e) {
                ui::message("Chyba při kopírování řádku tabulky " + zdroj.tableName() + " ve sloupci" + jmeno);
                chybaHodnoty = true;
                duvod = e.what();
            }
        }
        if (!chybiSloupec && !chybaHodnoty) return;
        // The half-filled row has to go first: the table is closed when columns are added to it.
        cil.cancel();
        // Adding columns cannot mend a value the target refuses: asking would
        // copy the same row again and again.
        if (chybaHodnoty) throw db::DbError(duvod);
        forest::DotazF1 dotaz;
        dotaz.radky[0] = "Mám doplnit chybějící sloupečky do tabulky " + cil.tableName() + "?";
        dotaz.zobrazAnoVsem = dotaz.zobrazNeVsem = false;
        if (!forest::ZeptejSe(dotaz).ano)
            throw forest::KonecProgramu("Chybějící sloupečky tabulky " + cil.tableName() + " nebyly doplněny.");
        DoplnChybejiciSloupce(zdroj, cil);
    }
}

// Adds one column per turn, the last missing one first. With A, B, C in the source and only A in
// the target, C is added, then B, and the third turn finds nothing and returns. Column positions
// may therefore differ from the source, which is why cilovySloupec falls back to the name.
void DoplnChybejiciSloupce(db::Table& zdroj, db::Table& cil) {
    for (;;) {
        std::optional<db::FieldDef> posledni;
        for (const db::FieldDef& pole : zdroj.fieldDefs())
            if (!pole.calculated && !cil.hasField(pole.name)) posledni = pole;
        if (!posledni) return;
        // Refused before the table is closed, so the target stays open and unchanged.
        if (NazevTypuSloupce(*posledni) == "Neznámý")
            throw db::DbError("Sloupec " + posledni->name + " tabulky " + zdroj.tableName() +
                              " má typ, který do tabulky " + cil.tableName() + " doplnit nelze.");
        db::FieldDef nove = *posledni;
        // Rows already in the table have no value for the new column, so it cannot be a required
        // one.
        nove.required = false;
        const auto databaze = cil.database();
        const std::string tabulka = cil.name();
        cil.close();
        try {
            databaze->addFields(tabulka, {nove});
        } catch (...) {
            // The table is opened again on failure as well, because callers go on using it, if
            // only to cancel and roll back.
            cil.open();
            throw;
        }
        cil.open();
    }
}

// --- The transfer ---------------------------------------------------------------------------

namespace {

// A level of the plan tree as the transfer sees it.
struct Uroven {
    // Pointers to members let one description serve both modules: z_.*u.tabulka is the source
    // table and c_.*u.tabulka the target one.
    db::Table TOvr98::*tabulka;
    const char* komponenta;  // the target table's name in messages
    // Used by najdiVCili, except for compartments, which are looked up by number.
    TKSekvenFind TOvr98::*hledac;
    const char* pole;        // the designation
    const char* citac;       // the ID counter
    int minDelka, maxDelka;  // of a new designation
    bool sehrat;             // the merge button is offered
    const char* zpravaDelka;
    const char* zpravaExistuje;
    // Builds the question from the current rows of the source, so these must stand on the row
    // being transferred.
    std::string (*otazka)(TOvr98& z);
};

std::string text(db::Table& t, const char* pole) { return t.field(pole).asString(); }
std::string vUvozovkach(const std::string& s) { return "\"" + s + "\""; }
std::string oddDilPor(TOvr98& z) {
    return text(z.TB_ODD, "ODD") + text(z.TB_DL, "DIL") + text(z.TB_Porost, "POR");
}

// The code recognises a level by the address of its constant, as in &u == &kOddeleni, so an Uroven
// is passed by reference and never copied.
const Uroven kOddeleni{&TOvr98::TB_ODD, "TB_ODD", &TOvr98::HledejOddeleni, "ODD", "ODDELENI", 1, 3, true,
                       "Oddělení se označuje maximáně třemi znaky.", "Oddělení s tímto označením již existuje.",
                       [](TOvr98& z) { return " Oddelení " + vUvozovkach(text(z.TB_ODD, "ODD")) + " již existuje."; }};
const Uroven kDilec{&TOvr98::TB_DL, "TB_DL", &TOvr98::HledejDilec, "DIL", "DILEC", 1, 1, true,
                    "Dílec se označuje jedním znakem.", "Dilec s tímto označením již existuje.", [](TOvr98& z) {
                        return " Dílec " + vUvozovkach(text(z.TB_ODD, "ODD") + text(z.TB_DL, "DIL")) +
                               " již existuje.";
                    }};
const Uroven kPorost{&TOvr98::TB_Porost, "TB_Porost", &TOvr98::HledejPorost, "POR", "POROST", 1, 1, true,
                     "Porost se označuje jedním znakem.", "Porost s tímto označením již existuje.",
                     [](TOvr98& z) { return " Porost " + vUvozovkach(oddDilPor(z)) + " již existuje."; }};
// From here on merging is not offered: nothing below these levels is compared with the target, so
// such a row is copied, replaced or skipped as a whole.
const Uroven kSkupina{&TOvr98::TB_SK, "TB_SK", &TOvr98::HledejPSK, "PSK", "PS", 1, 3, false,
                      "Skupina se označuje jedním až třemi znaky.", "Skupina s tímto označením již existuje.",
                      [](TOvr98& z) {
                          return " Skupina " + vUvozovkach(oddDilPor(z) + "  " + text(z.TB_SK, "PSK")) +
                                 " již existuje.";
                      }};
const Uroven kBezlesi{&TOvr98::Tb_BZL, "Tb_BZL", &TOvr98::HledejBZL, "BZL", "BEZLESI", 1, 3, false,
                      "Bezlesi se označuje jedním až třemi znaky.", "Bezlesi s tímto označením již existuje.",
                      [](TOvr98& z) {
                          return " Bezlesi " + vUvozovkach(oddDilPor(z) + "  " + text(z.Tb_BZL, "BZL")) +
                                 " již existuje.";
                      }};
const Uroven kOstatni{&TOvr98::Tb_OST, "Tb_OST", &TOvr98::HledejOST, "OST", "OST_POZ", 1, 3, false,
                      "Ostatni půda se označuje jedním až třemi znaky.",
                      "Ostatni půda s tímto označením již existuje.", [](TOvr98& z) {
                          return " Ostatní " + vUvozovkach(text(z.TB_ODD, "ODD") + text(z.Tb_OST, "OST")) +
                                 " již existuje.";
                      }};
const Uroven kJiny{&TOvr98::Tb_jine, "Tb_jine", &TOvr98::HledejJP, "JP", "JINE_POZ", 1, 3, false,
                   "Jiný pozemek se označuje jedním až třemi znaky.", "Pozemek s tímto označením již existuje.",
                   [](TOvr98& z) { return " Jiný pozemek " + vUvozovkach("  " + text(z.Tb_jine, "JP")) + " již existuje."; }};

// A whole number written in a designation ("05", " 5"); nothing otherwise.
std::optional<std::int64_t> celeCislo(std::string_view s) {
    const std::string t = platform::text::trim(s);
    // Nine digits at most, so the sum below cannot overflow; a sign or a letter, as in "-5" or
    // "12a", also gives nothing.
    if (t.empty() || t.size() > 9) return std::nullopt;
    std::int64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The folder a module's plan data lie in.
std::filesystem::path slozkaDat(TOvr98& m) {
    const auto databaze = db::Database::open(m.JmenoDatabaze(TOvr98::Databaze::Data));
    std::error_code chyba;
    // The canonical form makes two spellings of one folder compare equal. If it cannot be
    // obtained, the folder is used as the database gives it.
    auto cesta = std::filesystem::weakly_canonical(databaze->folder(), chyba);
    return chyba ? databaze->folder() : cesta;
}

// The views of the proposal table that follow the current storey by kind.
std::vector<db::Table*> pohledyNavrhu(TOvr98& m) { return {&m.TB_TEZOB, &m.TB_NAVRH, &m.TB_Pror, &m.TB_ZAL}; }

// ukonciRozpracovane cancels unfinished rows in these tables, so a table that a transfer writes to
// belongs in this list.
std::vector<db::Table*> datoveTabulky(TOvr98& m) {
    return {&m.TB_LHC,  &m.TB_ODD,      &m.TB_DL,       &m.TB_Porost,  &m.TB_SK,    &m.TB_ETAZ,
            &m.TB_DR,   &m.TB_TEZOB,    &m.TB_NAVRH,    &m.TB_Pror,    &m.TB_ZAL,   &m.Tb_navrh1,
            &m.Tb_Poskoz, &m.TB_PREKRYV1, &m.Tb_ZvlSt,  &m.TB_POR_POZN, &m.TB_PS_POZN, &m.Tb_BZL,
            &m.Tb_jine, &m.Tb_OST,      &m.TB_ID};
}

// For the length of one operation: the kind views of both modules are closed
// (nothing reads them, and each would follow every storey that is written or
// read) and the target's saving rules, which would add proposal rows behind
// copied species rows or drop a species row without a code, are detached.
class Priprava {
public:
    // When both references are the same module, the second pass finds its views closed already, so
    // each is remembered once and reopened once.
    Priprava(TOvr98& z, TOvr98& c) : z_(z), c_(c) {
        for (TOvr98* m : {&z_, &c_})
            for (db::Table* t : pohledyNavrhu(*m))
                if (t->active()) {
                    forest::ZapisRozpracovany(*t);
                    t->close();
                    zavrene_.push_back(t);
                }
        c_.OdpojPravidlaUkladani();
    }
    // Reopens only the views that were open before. Errors are swallowed because this may run
    // while another exception is on its way, and a second one leaving a destructor would end the
    // program.
    ~Priprava() {
        c_.PripojPravidlaUkladani();
        for (db::Table* t : zavrene_) {
            try {
                t->open();
            } catch (...) {
            }
        }
        for (TOvr98* m : {&z_, &c_}) {
            try {
                m->NastavRozsahyNavrhu();
            } catch (...) {
            }
        }
    }
    // A copy would attach the rules and reopen the views a second time.
    Priprava(const Priprava&) = delete;
    Priprava& operator=(const Priprava&) = delete;

private:
    TOvr98& z_;
    TOvr98& c_;
    std::vector<db::Table*> zavrene_;
};

// Each Prenes method expects the source table of its level on the row to take and the target's
// parent table on the row that shall receive it. Afterwards the copied or merged row is current in
// the target, which lets the next level down link to it.
class Sehrani {
public:
    // A transfer from `z` into `c`; deleting in the target alone passes the target twice.
    Sehrani(TOvr98& z, TOvr98& c) : z_(z), c_(c), d_(Nahraj()) {
        if (&z_ == &c_) return;
        // Within one folder a transfer would write into the tables it is reading, so it is refused
        // before anything is changed.
        const auto zs = slozkaDat(z_), cs = slozkaDat(c_);
        if (zs == cs)
            throw StejnaSlozka("Zdroj i cíl jsou ve stejné složce " + cs.string() +
                               ". Data nelze nahrávat sama do sebe.");
    }

    // One operation in one transaction of the target folder.
    void vTransakci(const std::function<void()>& prace) {
        // Made at the first operation rather than in the constructor: SmazRadekCile can search and
        // ask without closing any view. Later operations of the same object reuse it.
        if (!priprava_) priprava_ = std::make_unique<Priprava>(z_, c_);
        auto databaze = db::Database::open(c_.JmenoDatabaze(TOvr98::Databaze::Data));
        databaze->startTransaction();
        try {
            prace();
            // Runs before the commit too, as kopiruj leaves a row without a counter in edit mode
            // after posting it; cancelling ends that edit and keeps the posted values.
            ukonciRozpracovane();
            databaze->commit();
        } catch (...) {
            ukonciRozpracovane();
            // A failed rollback is ignored so that the caller gets the original error.
            try {
                databaze->rollback();
            } catch (...) {
            }
            throw;
        }
    }

    // ptat says that the parent was already in the target, so this row may be there too and has to
    // be looked up. Under a freshly copied parent it is false and the rows are copied without a
    // search.
    void PrenesOddeleni(bool ptat);
    void PrenesDilec(bool ptat);
    void PrenesPorost(bool ptat);
    void PrenesSkupinu(bool ptat);
    void PrenesBezlesi(bool ptat) { prenesPozemek(kBezlesi, ptat); }
    void PrenesJinyPozemek(bool ptat) { prenesPozemek(kJiny, ptat); }
    void PrenesOstatniPozemek(bool ptat) { prenesPozemek(kOstatni, ptat); }
    void PrenesPrekryv() { kopiruj(z_.TB_PREKRYV1, c_.TB_PREKRYV1, "TB_PREKRYV1", "PREKRYV"); }
    void PrenesZvlSt() { kopiruj(z_.Tb_ZvlSt, zvlStCile(), "Tb_ZvlSt", "ZVL_STATUT"); }
    // The Dopln methods make sure that the parents of a transferred row exist in the target and
    // are current there; they copy the parent's own row but not its other children.
    void DoplnOddeleni();
    void DoplnDilec();
    void DoplnPorost();
    int PrenesRadek(db::Dataset& dotaz, bool ptat);
    bool SmazRadekCile(db::Dataset& dotaz);

private:
    // Nic leaves the row and all below it out, Kopiruj takes it as it is, KopirujJinak gives it
    // the designation from d_.Oznaceni, and Sehraj keeps the target's row and goes on to its
    // children.
    enum class Krok { Nic, Kopiruj, KopirujJinak, Sehraj };

    Krok rozhodni(const Uroven& u, bool ptat);
    bool novyNazevPlati(const Uroven& u);
    bool najdiVCili(const Uroven& u, const std::string& oznaceni);
    bool najdiOddeleniVCili(std::int64_t cislo);
    void smazVCili(const Uroven& u);
    void kopirujUroven(const Uroven& u, bool jinak);
    void kopiruj(db::Table& zt, db::Table& ct, const char* komponenta, const char* citac);
    void kopirujPoznamky(db::Table& zt, db::Table& ct, const char* komponenta, const char* citac);
    void prenesPozemek(const Uroven& u, bool ptat);
    void zajistiLHC();
    db::Table& zvlStCile();
    void ukonciRozpracovane() {
        for (db::Table* t : datoveTabulky(c_)) t->cancel();
    }

    TOvr98& z_;
    TOvr98& c_;
    NahrajDialog& d_;
    std::unique_ptr<Priprava> priprava_;  // from the first operation to the end of the transfer
    std::unique_ptr<db::Table> hledaniOddeleni_;
};

// On success the target's compartment table stands on the row found. The number is looked up among
// the compartments of the current unit, so an empty unit table means there can be none.
bool Sehrani::najdiOddeleniVCili(std::int64_t cislo) {
    if (c_.TB_LHC.isEmpty()) return false;
    const std::int64_t lhc = c_.TB_LHC.field("ID").asInteger();
    // Looked up in the (VAZBA, ODD) order by a cursor of its own: walking the
    // module's compartment table would move every table under it at each row.
    if (!hledaniOddeleni_) {
        hledaniOddeleni_ = std::make_unique<db::Table>(c_.TB_ODD.databaseName(), c_.TB_ODD.tableName());
        hledaniOddeleni_->setIndexFieldNames("VAZBA;ODD;ID");
        hledaniOddeleni_->setReadOnly(true);
        hledaniOddeleni_->open();
    }
    // Only the first two columns of the order are given; the ID of the row found then positions
    // the module's own table.
    if (!hledaniOddeleni_->findKey({db::Value(static_cast<long long>(lhc)), db::Value(static_cast<long long>(cislo))}))
        return false;
    return c_.TB_ODD.findKey({hledaniOddeleni_->field("ID").value()});
}

// A hit also moves the target table to the row found, and callers rely on that. Compartments
// compare as numbers, so "05" finds compartment 5, and text that is no number finds nothing.
bool Sehrani::najdiVCili(const Uroven& u, const std::string& oznaceni) {
    if (&u == &kOddeleni) {
        const auto cislo = celeCislo(oznaceni);
        return cislo && najdiOddeleniVCili(*cislo);
    }
    return (c_.*u.hledac).Najdi(oznaceni, true);
}

bool Sehrani::novyNazevPlati(const Uroven& u) {
    const std::string& novy = d_.Oznaceni;
    bool plati = true;
    const auto delka = static_cast<int>(platform::text::length(novy));
    if (delka < u.minDelka || delka > u.maxDelka) {
        ui::message(u.zpravaDelka);
        plati = false;
    } else if (&u == &kOddeleni && !celeCislo(novy)) {
        ui::message("Oddělení se označuje celým číslem.");
        plati = false;
    }
    // Checked even after a length error, so the user may get two messages: "1234" is too long for
    // a compartment and may exist as well. The search can move the target table, which rozhodni
    // puts right.
    if (najdiVCili(u, novy)) {
        ui::message(u.zpravaExistuje);
        plati = false;
    }
    if (!plati) d_.Odpoved = "ZD";
    return plati;
}

// Chooses the step for the source's current row. Compartments are always looked up: with ptat
// false an existing compartment 5 is merged without a question, while a compartment 6 that the
// target lacks is copied. Other levels with ptat false are copied at once, because their parent is
// new.
Sehrani::Krok Sehrani::rozhodni(const Uroven& u, bool ptat) {
    const bool oddeleni = &u == &kOddeleni;
    if (!ptat && !oddeleni) return Krok::Kopiruj;
    const bool nalezen = oddeleni ? najdiOddeleniVCili(z_.TB_ODD.field("ODD").asInteger())
                                  : najdiVCili(u, text(z_.*u.tabulka, u.pole));
    if (!nalezen) return Krok::Kopiruj;
    if (!ptat) return Krok::Sehraj;
    db::Table& ct = c_.*u.tabulka;
    // Remembered because testing a new designation may move the table away from the row in
    // question.
    const db::Bookmark nalezeny = ct.bookmark();
    d_.Odpoved = "Z";
    for (;;) {
        d_.Ukaz(u.otazka(z_), u.sehrat);
        const std::string odpoved = d_.Odpoved;
        if (odpoved == "N") return Krok::Nic;
        if (odpoved == "P") {
            smazVCili(u);
            return Krok::Kopiruj;
        }
        // A merge answer at a level that does not offer it is ignored, and the question comes
        // again, as it does for "Z".
        if (odpoved == "S" && u.sehrat) return Krok::Sehraj;
        if (odpoved == "D") {
            const bool plati = novyNazevPlati(u);
            // "P" and "S" always act on the row the question names.
            ct.gotoBookmark(nalezeny);
            if (plati) return Krok::KopirujJinak;
        }
    }
}

// Deletes the target's current row, so rozhodni must be standing on the row found when it calls
// this.
void Sehrani::smazVCili(const Uroven& u) {
    if (&u == &kOddeleni)
        c_.SmazOddeleni();
    else if (&u == &kDilec)
        c_.SmazDilec();
    else if (&u == &kPorost)
        c_.SmazPorost();
    else if (&u == &kSkupina)
        c_.SmazSkupinu();
    else
        (c_.*u.tabulka).deleteRecord();
}

void Sehrani::zajistiLHC() {
    // A target without its unit row gets the source's, so that compartments
    // have a parent; the unit's ID is its own and no counter's.
    if (!c_.TB_LHC.isEmpty() || z_.TB_LHC.isEmpty()) return;
    KopirujZaznam(z_.TB_LHC, c_.TB_LHC, "TB_LHC");
    // Posted at once, since kopirujUroven reads the unit's ID as the parent link of the
    // compartment.
    c_.TB_LHC.post();
}

// The copied row still carries the source's link and ID, which mean nothing in the target. A
// storey with VAZBA 7 copied while the target's current group has ID 30 gets VAZBA 30, and its ID
// comes from the counter citac. With a null citac the row is posted here with the values it has.
void Sehrani::kopiruj(db::Table& zt, db::Table& ct, const char* komponenta, const char* citac) {
    KopirujZaznam(zt, ct, komponenta);
    // The new row links to the current row of the target's parent table.
    db::Table* rodic = ct.master() ? ct.master() : &c_.TB_LHC;
    if (ct.hasField("VAZBA")) ct.field("VAZBA").setValue(rodic->field("ID").value());
    if (citac) {
        forest::NoveID(c_.TB_ID, ct, citac);
    } else {
        ct.post();
        ct.edit();
    }
}

// Like kopiruj, but for a level that can be renamed. Compartments first need a unit row in the
// target to link to.
void Sehrani::kopirujUroven(const Uroven& u, bool jinak) {
    if (&u == &kOddeleni) zajistiLHC();
    db::Table& ct = c_.*u.tabulka;
    KopirujZaznam(z_.*u.tabulka, ct, u.komponenta);
    db::Table* rodic = ct.master() ? ct.master() : &c_.TB_LHC;
    ct.field("VAZBA").setValue(rodic->field("ID").value());
    if (jinak) {
        // Replaces only the designation: a stand "a" taken over as "b" keeps all its other copied
        // values. The answer is then reset, so it does not carry over to the next question.
        ct.field(u.pole).setString(d_.Oznaceni);
        d_.Odpoved = "Z";
    }
    forest::NoveID(c_.TB_ID, ct, u.citac);
}

void Sehrani::kopirujPoznamky(db::Table& zt, db::Table& ct, const char* komponenta, const char* citac) {
    // Every note row (a stand's text is one row per line); a parent without
    // a note still gets one empty row.
    if (zt.isEmpty()) {
        ct.insert();
        ct.field("VAZBA").setValue(ct.master()->field("ID").value());
        forest::NoveID(c_.TB_ID, ct, citac);
        return;
    }
    for (zt.first(); !zt.eof(); zt.next()) kopiruj(zt, ct, komponenta, citac);
}

// The target may lack this table, so it is created and opened when first needed. The second check
// is there because the creation may already have left it open.
db::Table& Sehrani::zvlStCile() {
    if (!c_.Tb_ZvlSt.active()) {
        if (!c_.Tb_ZvlSt.exists()) c_.VytvorZvlSt();
        if (!c_.Tb_ZvlSt.active()) c_.Tb_ZvlSt.open();
    }
    return c_.Tb_ZvlSt;
}

// The children are asked about only after a merge. If the target has compartment 5 and it is
// merged, each of its subcompartments is looked up there; if compartment 6 is copied new,
// everything below it follows without questions.
void Sehrani::PrenesOddeleni(bool ptat) {
    const Krok krok = rozhodni(kOddeleni, ptat);
    if (krok == Krok::Nic) return;
    const bool sehrat = krok == Krok::Sehraj;
    if (!sehrat) kopirujUroven(kOddeleni, krok == Krok::KopirujJinak);
    for (z_.TB_DL.first(); !z_.TB_DL.eof(); z_.TB_DL.next()) PrenesDilec(sehrat);
}

void Sehrani::PrenesDilec(bool ptat) {
    const Krok krok = rozhodni(kDilec, ptat);
    if (krok == Krok::Nic) return;
    const bool sehrat = krok == Krok::Sehraj;
    if (!sehrat) kopirujUroven(kDilec, krok == Krok::KopirujJinak);
    for (z_.TB_Porost.first(); !z_.TB_Porost.eof(); z_.TB_Porost.next()) PrenesPorost(sehrat);
}

void Sehrani::PrenesPorost(bool ptat) {
    const Krok krok = rozhodni(kPorost, ptat);
    if (krok == Krok::Nic) return;
    const bool sehrat = krok == Krok::Sehraj;
    // A merged stand keeps its own notes; those of the source come only with a new stand row.
    if (!sehrat) {
        kopirujUroven(kPorost, krok == Krok::KopirujJinak);
        kopirujPoznamky(z_.TB_POR_POZN, c_.TB_POR_POZN, "TB_POR_POZN", "POR_POZN");
    }
    for (z_.TB_SK.first(); !z_.TB_SK.eof(); z_.TB_SK.next()) PrenesSkupinu(sehrat);
    for (z_.Tb_BZL.first(); !z_.Tb_BZL.eof(); z_.Tb_BZL.next()) PrenesBezlesi(sehrat);
    for (z_.Tb_jine.first(); !z_.Tb_jine.eof(); z_.Tb_jine.next()) PrenesJinyPozemek(sehrat);
    for (z_.Tb_OST.first(); !z_.Tb_OST.eof(); z_.Tb_OST.next()) PrenesOstatniPozemek(sehrat);
    // Categories and special statuses only into a stand that has none.
    if (c_.TB_PREKRYV1.isEmpty())
        for (z_.TB_PREKRYV1.first(); !z_.TB_PREKRYV1.eof(); z_.TB_PREKRYV1.next()) PrenesPrekryv();
    // The source is tested first, so a target without this table does not get one for nothing. The
    // target's emptiness is tested once before the loop; inside it, the first copied row would
    // stop the rest.
    if (z_.Tb_ZvlSt.active() && !z_.Tb_ZvlSt.isEmpty() && zvlStCile().isEmpty())
        for (z_.Tb_ZvlSt.first(); !z_.Tb_ZvlSt.eof(); z_.Tb_ZvlSt.next()) PrenesZvlSt();
}

// Merging cannot be the answer here, as kSkupina does not offer it, so the group is copied whole
// or left out. Each copied row becomes current in the target: a storey receives the species that
// follow, and a species its damages.
void Sehrani::PrenesSkupinu(bool ptat) {
    const Krok krok = rozhodni(kSkupina, ptat);
    if (krok == Krok::Nic) return;
    kopirujUroven(kSkupina, krok == Krok::KopirujJinak);
    kopirujPoznamky(z_.TB_PS_POZN, c_.TB_PS_POZN, "TB_PS_POZN", "PS_POZN");
    // No questions below the stand group.
    for (z_.TB_ETAZ.first(); !z_.TB_ETAZ.eof(); z_.TB_ETAZ.next()) {
        kopiruj(z_.TB_ETAZ, c_.TB_ETAZ, "TB_ETAZ", "ETAZ");
        for (z_.TB_DR.first(); !z_.TB_DR.eof(); z_.TB_DR.next()) {
            kopiruj(z_.TB_DR, c_.TB_DR, "TB_DR", "DREVINA");
            // Damages keep their copied values: the table has no ID.
            for (z_.Tb_Poskoz.first(); !z_.Tb_Poskoz.eof(); z_.Tb_Poskoz.next())
                kopiruj(z_.Tb_Poskoz, c_.Tb_Poskoz, "Tb_Poskoz", nullptr);
        }
        // Proposals of every kind through the view that shows them all.
        for (z_.Tb_navrh1.first(); !z_.Tb_navrh1.eof(); z_.Tb_navrh1.next())
            kopiruj(z_.Tb_navrh1, c_.Tb_navrh1, "Tb_navrh1", "NAVRH");
    }
}

// Plots have no rows below them in the transfer, so the decision and one copy are all.
void Sehrani::prenesPozemek(const Uroven& u, bool ptat) {
    const Krok krok = rozhodni(u, ptat);
    if (krok == Krok::Nic) return;
    kopirujUroven(u, krok == Krok::KopirujJinak);
}

void Sehrani::DoplnOddeleni() {
    if (najdiOddeleniVCili(z_.TB_ODD.field("ODD").asInteger())) return;
    kopirujUroven(kOddeleni, false);
}

// The compartment comes first, because the search for the subcompartment works under the target's
// current compartment.
void Sehrani::DoplnDilec() {
    DoplnOddeleni();
    if (najdiVCili(kDilec, text(z_.TB_DL, "DIL"))) return;
    kopirujUroven(kDilec, false);
}

// An existing stand is only made current. A new one gets its notes, categories and statuses but no
// groups, since the caller transfers just the one that was asked for.
void Sehrani::DoplnPorost() {
    DoplnDilec();
    if (najdiVCili(kPorost, text(z_.TB_Porost, "POR"))) return;
    kopirujUroven(kPorost, false);
    kopirujPoznamky(z_.TB_POR_POZN, c_.TB_POR_POZN, "TB_POR_POZN", "POR_POZN");
    for (z_.TB_PREKRYV1.first(); !z_.TB_PREKRYV1.eof(); z_.TB_PREKRYV1.next()) PrenesPrekryv();
    if (z_.Tb_ZvlSt.active())
        for (z_.Tb_ZvlSt.first(); !z_.Tb_ZvlSt.eof(); z_.Tb_ZvlSt.next()) PrenesZvlSt();
}

std::string hodnota(db::Dataset& d, const char* pole) { return d.field(pole).asString(); }

// The columns present in dotaz decide the level. With ODD, DIL and POR but no PSK, the compartment
// and subcompartment are added if missing and the whole stand is transferred. Each part is first
// looked up in the source, so an error code is returned before anything is written to the target.
int Sehrani::PrenesRadek(db::Dataset& dotaz, bool ptat) {
    if (!dotaz.hasField("ODD")) {
        ui::message("Z tabulky nelze načítat, chybí sloupec ODD ");
        return ChybiSloupecODD;
    }
    const std::string odd = hodnota(dotaz, "ODD");
    bool nalezeno = false;
    // Leaving the loop by break keeps the source on the compartment found, and the searches below
    // depend on that.
    if (const auto cislo = celeCislo(odd))
        for (z_.TB_ODD.first(); !z_.TB_ODD.eof(); z_.TB_ODD.next())
            if (z_.TB_ODD.field("ODD").asInteger() == *cislo) {
                nalezeno = true;
                break;
            }
    if (!nalezeno) {
        ui::message("Oddělní " + odd + " není v načítané databázi.");
        return NeniOddeleni;
    }
    if (!dotaz.hasField("DIL")) {
        PrenesOddeleni(ptat);
        return PrenosOk;
    }
    const std::string dil = hodnota(dotaz, "DIL");
    if (!z_.HledejDilec.Najdi(dil, true)) {
        ui::message("Dílec " + odd + dil + " není v načítané databázi.");
        return NeniDilec;
    }
    if (!dotaz.hasField("POR")) {
        DoplnOddeleni();
        PrenesDilec(ptat);
        return PrenosOk;
    }
    const std::string por = hodnota(dotaz, "POR");
    if (!z_.HledejPorost.Najdi(por, true)) {
        ui::message("Porost  " + odd + dil + por + " není v načítané databázi.");
        return NeniPorost;
    }
    if (!dotaz.hasField("PSK")) {
        DoplnDilec();
        PrenesPorost(ptat);
        return PrenosOk;
    }
    // PSK may name a group, bare land, other land or another plot. They are tried in this order
    // and the first match wins, so a group takes precedence over a plot with the same designation.
    const std::string psk = hodnota(dotaz, "PSK");
    if (z_.HledejPSK.Najdi(psk, true)) {
        DoplnPorost();
        PrenesSkupinu(ptat);
    } else if (z_.HledejBZL.Najdi(psk, true)) {
        DoplnPorost();
        PrenesBezlesi(ptat);
    } else if (z_.HledejOST.Najdi(psk, true)) {
        DoplnPorost();
        PrenesOstatniPozemek(ptat);
    } else if (z_.HledejJP.Najdi(psk, true)) {
        DoplnPorost();
        PrenesJinyPozemek(ptat);
    } else {
        ui::message("Skupina  " + odd + dil + por + psk + " není v načítané databázi.");
        return NeniSkupina;
    }
    return PrenosOk;
}

// Finds the row level by level, which also makes it and its parents current for the deletion.
// Returns false, with nothing deleted, if a part is not found or the user declines; uroven ends as
// the deepest level named, 1 for a compartment to 4 for a group.
bool Sehrani::SmazRadekCile(db::Dataset& dotaz) {
    if (!dotaz.hasField("ODD")) return false;
    int uroven = 0;
    std::string otazka;
    const std::string odd = hodnota(dotaz, "ODD");
    if (!c_.HledejOddeleni.Najdi(odd, true)) return false;
    uroven = 1;
    otazka = "Mám opravdu smazat oddělení " + odd;
    if (dotaz.hasField("DIL")) {
        const std::string dil = hodnota(dotaz, "DIL");
        if (!c_.HledejDilec.Najdi(dil, true)) return false;
        uroven = 2;
        otazka = "Mám opravdu smazat dílec " + odd + dil;
        if (dotaz.hasField("POR")) {
            const std::string por = hodnota(dotaz, "POR");
            if (!c_.HledejPorost.Najdi(por, true)) return false;
            uroven = 3;
            otazka = "Mám opravdu smazat porost " + odd + dil + por;
            if (dotaz.hasField("PSK")) {
                const std::string psk = hodnota(dotaz, "PSK");
                if (!c_.HledejPSK.Najdi(psk, true)) return false;
                uroven = 4;
                otazka = "Mám opravdu smazat skupinu " + odd + " " + dil + " " + por + " " + psk;
            }
        }
    }
    forest::DotazF1 dotazF1;
    dotazF1.radky[0] = otazka;
    dotazF1.zobrazAnoVsem = dotazF1.zobrazNeVsem = false;
    if (!forest::ZeptejSe(dotazF1).ano) return false;

    vTransakci([&] {
        // The level, then bottom up every parent it leaves empty.  A stand
        // that still holds bare land, other plots or other land stays.
        if (uroven == 4) {
            c_.SmazSkupinu();
            if (c_.TB_SK.isEmpty() && c_.Tb_BZL.isEmpty() && c_.Tb_jine.isEmpty() && c_.Tb_OST.isEmpty())
                uroven = 3;
            else
                return;
        }
        if (uroven == 3) {
            c_.SmazPorost();
            // The return leaves only the lambda, after which vTransakci commits what has been
            // deleted so far.
            if (!c_.TB_Porost.isEmpty()) return;
            uroven = 2;
        }
        if (uroven == 2) {
            c_.SmazDilec();
            if (!c_.TB_DL.isEmpty()) return;
        }
        // Reached directly for level 1, or from below once the last subcompartment is gone.
        // Deleting the only group of the only stand in a compartment's only subcompartment thus
        // removes all four levels, provided the stand holds no plots.
        c_.SmazOddeleni();
    });
    return true;
}

}  // namespace

// The row is one transaction: an exception undoes it and goes on to the caller, while an error
// code is returned normally.
int PrenesRadek(TOvr98& zdroj, TOvr98& cil, db::Dataset& dotaz, bool ptat) {
    Sehrani s(zdroj, cil);
    int kod = PrenosOk;
    s.vTransakci([&] { kod = s.PrenesRadek(dotaz, ptat); });
    return kod;
}

// Each compartment is a transaction of its own, so a failure undoes that compartment, stops the
// loop and leaves the earlier ones stored.
void PrenesVsechnaOddeleni(TOvr98& zdroj, TOvr98& cil) {
    Sehrani s(zdroj, cil);
    db::Table& odd = zdroj.TB_ODD;
    for (odd.first(); !odd.eof(); odd.next()) s.vTransakci([&] { s.PrenesOddeleni(false); });
}

bool SmazRadekCile(TOvr98& cil, db::Dataset& dotaz) {
    // The same module stands for source and target, which skips the comparison of folders in the
    // constructor.
    Sehrani s(cil, cil);
    return s.SmazRadekCile(dotaz);
}

}  // namespace ostrel
