/*
 * Opens code-list tables on demand, makes database wrappers over them and looks up values in them.
 * Tabulka opens a table at its first use, or a caller supplies one through SetTabulka; Obal needs
 * one of the two to have happened, since it opens nothing itself. Live hubs are also kept in a
 * locked list shared by the program, through which DrziCiselnik can ask whether any of them holds
 * an entity. The functions at the end work on a table or code passed in and need no hub.
 */
#include "forest/base/Lescisel.h"

#include <mutex>
#include <system_error>
#include <vector>

#include "forest/base/E_dclass.h"
#include "forest/base/KSekvenFind.h"
#include "forest/base/LesniFunkce.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace db = platform::db;
namespace text = platform::text;
namespace stdfs = std::filesystem;

namespace forest {

namespace {

// Indexed by the enum value through pozice, so the entries must stand in the order of the enum.
// The assertion below checks only their number.
constexpr PopisTabulkyCiselniku kPopisy[] = {
#define FP_X(name, file, fallback) {#name, file, fallback},
    FP_TABULKY_CISELNIKU(FP_X)
#undef FP_X
};
static_assert(std::size(kPopisy) == PocetTabulekCiselniku);

std::size_t pozice(TabulkaCiselniku tabulka) { return static_cast<std::size_t>(tabulka); }

struct PopisObalu {
    const char* vlastnost;
    TabulkaCiselniku tabulka;
    const char* jmeno;       // element name; empty: none
    const char* klic;        // AdressField
    const char* jmennePole;  // NameField
};

// Obal indexes this table by the ObalCiselniku value, so the order of the entries matters here
// too.
constexpr PopisObalu kObaly[] = {
#define FP_Y(wrapper, table, element, key, nameField) \
    {#wrapper, TabulkaCiselniku::table, element, key, nameField},
    FP_OBALY_CISELNIKU(FP_Y)
#undef FP_Y
};
static_assert(std::size(kObaly) == PocetObaluCiselniku);

}  // namespace

const PopisTabulkyCiselniku& PopisTabulky(TabulkaCiselniku tabulka) { return kPopisy[pozice(tabulka)]; }

// --- The hub -------------------------------------------------------------------------------

// One published read-only property per wrapper.
#define FP_Y(wrapper, table, element, key, nameField) \
    fw::ro<&Self::ObalPodleCisla>(#wrapper).withIndex(static_cast<int>(ObalCiselniku::wrapper)).notStored(),
FP_DEFINE_CLASS(tciselnik, FP_OBALY_CISELNIKU(FP_Y))
#undef FP_Y

tciselnik::tciselnik() : tciselnik(platform::fs::programDir() / "ciselnik") {}

namespace {
// The hubs alive, in order of making.  The list is never freed, so a hub
// destroyed at the program's exit still finds it.
std::mutex zijiciCiselnikyZamek;
std::vector<const tciselnik*>& ZijiciCiselniky() {
    static auto* zijici = new std::vector<const tciselnik*>;
    return *zijici;
}
}  // namespace

// The default constructor delegates here, so a hub is entered in the list once whichever
// constructor is used.
tciselnik::tciselnik(stdfs::path slozkaCiselniku) : slozka_(std::move(slozkaCiselniku)) {
    std::lock_guard zamek(zijiciCiselnikyZamek);
    ZijiciCiselniky().push_back(this);
}

tciselnik::~tciselnik() {
    // The hub leaves the list before its members are destroyed, so DrziCiselnik cannot reach one
    // that is half gone.
    std::lock_guard zamek(zijiciCiselnikyZamek);
    std::erase(ZijiciCiselniky(), this);
}

bool tciselnik::DrziCiselnik(const TEntity& entity) {
    // The lock is held for the whole walk, so a hub being destroyed on another thread waits in its
    // destructor. The mutex is not recursive: nothing called in the loop may make or destroy a
    // hub.
    std::lock_guard zamek(zijiciCiselnikyZamek);
    for (const tciselnik* c : ZijiciCiselniky())
        if (c->IsMemberOf(&entity)) return true;
    return false;
}

TTabulka tciselnik::Tabulka(TabulkaCiselniku tabulka) {
    std::size_t i = pozice(tabulka);
    if (tabulky_[i]) return tabulky_[i];
    // A table without a file name can come only from SetTabulka.
    if (!kPopisy[i].soubor || zkouseno_[i]) return {};
    // Marked before the attempt, so a table that failed to open is neither tried nor reported
    // again by this hub.
    zkouseno_[i] = true;
    tabulky_[i] = Otevri(tabulka);
    return tabulky_[i];
}

void tciselnik::SetTabulka(TabulkaCiselniku tabulka, TTabulka reference) {
    // Leaves the tried mark alone. Setting an empty reference lets Tabulka open the file only if
    // it has not been tried before.
    tabulky_[pozice(tabulka)] = std::move(reference);
}

const TTabulka& tciselnik::NastavenaTabulka(TabulkaCiselniku tabulka) const {
    return tabulky_[pozice(tabulka)];
}

bool tciselnik::OtevreniZkouseno(TabulkaCiselniku tabulka) const { return zkouseno_[pozice(tabulka)]; }

TTabulka tciselnik::Otevri(TabulkaCiselniku tabulka) {
    const PopisTabulkyCiselniku& popis = kPopisy[pozice(tabulka)];
    auto table = std::make_shared<db::Table>();
    try {
        // The folder is named by its full path, matched case-insensitively
        // against what exists.
        std::string slozka = platform::fs::toNative(slozka_.string()).string();
        table->setDatabaseName(slozka);
        table->setTableName(popis.soubor);
        // Code lists are only read here; a read-only open also works on a
        // folder the user cannot write.
        table->setReadOnly(true);
        // The table name must be set before exists() can ask for it. The second file is used only
        // when the first is missing, not when it is there but fails to open; if both are missing,
        // open() decides the outcome.
        if (popis.nahradniSoubor && !table->exists()) table->setTableName(popis.nahradniSoubor);
        table->open();
    } catch (const std::exception& e) {
        OhlasChybu(popis, e.what());
        return {};
    }
    return table;
}

TDatabaseClass* tciselnik::Obal(ObalCiselniku obal) {
    std::size_t i = static_cast<std::size_t>(obal);
    // One wrapper is made per kind and reused while the slot still holds it.
    if (TDatabaseClass* existing = obaly_[i].get()) return existing;
    const PopisObalu& popis = kObaly[i];
    const TTabulka& table = NastavenaTabulka(popis.tabulka);
    if (!table)
        throw std::runtime_error(std::string("Číselník ") + PopisTabulky(popis.tabulka).vlastnost +
                                 " není otevřen, " + popis.vlastnost + " nelze vytvořit.");
    TDatabaseClass* wrapper = obal == ObalCiselniku::Tb_Mel_DrevClass ? new TDatabaseMel_DrevClass
                                                                       : new TDatabaseClass;
    wrapper->DataSourceType = TDSType::dstTable;
    // The wrapper receives the folder and table name, not the open table, so it reaches the data
    // through its own source.
    wrapper->DataSourcePath = table->databaseName();
    wrapper->DataSource = table->tableName();
    wrapper->AdressField = popis.klic;
    wrapper->NameField = popis.jmennePole;
    if (*popis.jmeno) wrapper->SetName(popis.jmeno);
    AddElement(wrapper);
    obaly_[i] = wrapper;
    return wrapper;
}

void tciselnik::OhlasChybu(const PopisTabulkyCiselniku& popis, const std::string& chyba) {
    std::error_code ec;
    // The error-code form does not throw, so a folder that cannot be examined counts as missing.
    if (!stdfs::is_directory(platform::fs::toNative(slozka_.string()), ec)) {
        // Without the folder every code list fails; one message says so.
        if (chybiSlozkaOhlasena_) return;
        chybiSlozkaOhlasena_ = true;
        platform::ui::message("Složka číselníků \"" + slozka_.string() +
                                  "\" neexistuje. Číselník " + popis.soubor +
                                  " ani další číselníky nelze otevřít.",
                              platform::ui::Kind::Warning);
        return;
    }
    platform::ui::message("Číselník " + std::string(popis.soubor) + " nelze otevřít.\n" + chyba,
                          platform::ui::Kind::Warning);
}

// --- Look-ups by value ------------------------------------------------------------------

std::string HodnotaZCiselniku(const TTabulka& table, std::string_view searchField,
                              std::string_view value, std::string_view resultField,
                              bool caseSensitive) {
    // Failures come back as marked text, not as exceptions. For the value "7", no table gives
    // "*zz1*7", no match "*zz2*7", and an error "*zz3*7" with the last marker in front: "i1*zz3*7"
    // from the search, "i2*zz3*7" from reading the field. Opening the table lies outside the try,
    // so its error reaches the caller.
    if (!table) return "*zz1*" + std::string(value);
    if (!table->active()) table->open();
    const char* marker = "i1";
    try {
        if (NajdiOdZacatku(table, searchField, value, caseSensitive)) {
            marker = "i2";
            std::string result = table->field(resultField).asString();
            marker = "i3";
            return result;
        }
        marker = "i4";
        std::string miss = "*zz2*" + std::string(value);
        marker = "i5";
        return miss;
    } catch (const std::exception&) {
        return marker + std::string("*zz3*") + std::string(value);
    }
}

bool JeHodnotaVTabulce(const TTabulka& table, std::string_view field, std::string_view value,
                       bool caseSensitive, bool resultForEmpty) {
    // An empty value is never searched for; the caller's choice is returned even without a table.
    // Errors from opening or searching are not caught here, unlike in HodnotaZCiselniku.
    if (value.empty()) return resultForEmpty;
    if (!table) return false;
    if (!table->active()) table->open();
    return NajdiOdZacatku(table, field, value, caseSensitive);
}

std::int32_t KategorieNaCislo(std::string_view code) {
    std::string upper = text::upper(code);
    // The first two characters count in tens and the letter is added: "21b" is upper-cased, giving
    // 210 + (66 - 64) = 212, while "21 " stays 210.
    std::int32_t n = CeleCisloZTextu(text::substr(upper, 0, 2)) * 10;
    std::u32string chars = text::toUtf32(upper);
    // The letter of a three-character code counts from "A" = 1; a blank in
    // its place (" 1 ", "21 ") is no letter and adds nothing.
    if (chars.size() == 3 && chars[2] != U' ') n += static_cast<std::int32_t>(chars[2]) - 64;
    return n;
}

}  // namespace forest
