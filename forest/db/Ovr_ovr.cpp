// Row IDs of a generation-98 data set and the row helpers of the data module:
// the counter table ID.DB, finding, appending and deleting the rows of one
// element kind under the current parent row, and wiping a data set.
#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <utility>

#include "forest/base/LesniFunkce.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/db/Sp_ovr98.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;

// --- ID counters ---------------------------------------------------------------------------

namespace {

// The innermost live OdlozeneCitace of the thread.
thread_local OdlozeneCitace* odlozeneCitace = nullptr;

// The counter row of the key becomes current; false when the table has none.
bool najdiCitac(db::Table& citace, const std::string& klic) {
    if (!citace.active()) citace.open();
    ZapisRozpracovany(citace);
    return citace.findKey({db::Value(klic)});
}

// Relies on najdiCitac leaving the found counter row current. A hit edits that row and a miss
// appends one with the key, so both branches reach the ID assignment with an open row and the post
// ends it.
void zapisCitac(db::Table& citace, const std::string& klic, std::int64_t hodnota) {
    if (najdiCitac(citace, klic)) {
        citace.edit();
    } else {
        citace.append();
        citace.field("Tabulka").setString(klic);
    }
    citace.field("ID").setInteger(hodnota);
    citace.post();
}

}  // namespace

// The objects form a stack through predchozi_, so they must be destroyed in the reverse order of
// their creation, as local variables are. Otherwise the thread's pointer would go back to the
// wrong one.
OdlozeneCitace::OdlozeneCitace(db::Table& citace) : citace_(citace), predchozi_(odlozeneCitace) {
    odlozeneCitace = this;
}

// Only unlinks the object. Numbers still held in hodnoty_ are not written here, so Zapis has to be
// called before the object goes out of scope.
OdlozeneCitace::~OdlozeneCitace() { odlozeneCitace = predchozi_; }

// Writes just the counters used since the last call. The mark is cleared after the write, so a
// counter whose write throws stays marked and a repeated call tries it again.
void OdlozeneCitace::Zapis() {
    for (Citac& c : hodnoty_)
        if (c.zmenen) {
            zapisCitac(citace_, c.klic, c.hodnota);
            c.zmenen = false;
        }
}

// Takes the number from memory when a live OdlozeneCitace covers this table, otherwise from the
// table itself. The cut makes ZVL_STATUT count under ZVL_STAT, so two names with the same first
// eight characters would share one counter.
std::int64_t DalsiID(db::Table& citace, std::string_view tabulka) {
    // Counter keys are cut to the eight characters of the key column.
    const std::string klic(tabulka.substr(0, 8));
    // The walk goes from the innermost object outwards and stops at the first one made for this
    // very table object, compared by address. Objects for other counter tables are passed over.
    for (OdlozeneCitace* o = odlozeneCitace; o; o = o->predchozi_) {
        if (&o->citace_ != &citace) continue;
        auto it = std::find_if(o->hodnoty_.begin(), o->hodnoty_.end(),
                               [&](const OdlozeneCitace::Citac& c) { return c.klic == klic; });
        // The table is read only on the first use of a key. With 41 stored, the calls return 42
        // and 43 from memory and Zapis then writes 43 once. A key without a row starts from 0, so
        // its first number is 1.
        if (it == o->hodnoty_.end()) {
            const std::int64_t stav = najdiCitac(citace, klic) ? citace.field("ID").asInteger() : 0;
            it = o->hodnoty_.insert(o->hodnoty_.end(), {klic, stav, false});
        }
        it->zmenen = true;
        return ++it->hodnota;
    }
    // Without a deferring object the new value is stored at once, before the caller sees it.
    const std::int64_t id = (najdiCitac(citace, klic) ? citace.field("ID").asInteger() : 0) + 1;
    zapisCitac(citace, klic, id);
    return id;
}

void NoveID(db::Table& citace, db::Table& cil, std::string_view tabulka) {
    // The counter is advanced and written before the row takes the number: a
    // failure in between leaves a gap, never a number given twice.
    const std::int64_t id = DalsiID(citace, tabulka);

    // A row just being inserted keeps its state and the values already set in it. In any other
    // state the current row is opened for editing, so the caller must have the right row current.
    if (cil.state() != db::TableState::Insert) cil.edit();
    cil.field("ID").setInteger(id);
    cil.post();
    // The post closed the row, so it is opened again for the caller to fill in further fields. If
    // the table shows no row after the post there is nothing to edit, and the user gets a message
    // instead.
    if (!cil.isEmpty())
        cil.edit();
    else
        ui::message("Po přidání ID nejsou v tabulce \"" + cil.tableName() + " žádné řádky.");
}

// Deletes what the table currently shows, so the caller decides the extent by setting the ranges
// first. The loop has no counter: it ends when the table reports itself empty or when a deletion
// throws.
void SmazVsechnyRadky(db::Table& tabulka) {
    if (!tabulka.active()) tabulka.open();
    ZapisRozpracovany(tabulka);
    if (tabulka.isEmpty()) return;
    tabulka.last();
    while (!tabulka.isEmpty()) tabulka.deleteRecord();
}

// RId and Vazba are the values the NajdiRadek finders later search by, so an element must get them
// from its own row. The 64-bit column values are narrowed to 32 bits.
void ZkopirujIdAVazbu(TObecnyLesniPrvek& prvek, db::Table& tabulka) {
    try {
        prvek.RId = static_cast<std::int32_t>(tabulka.field("Id").asInteger());
        prvek.Vazba = static_cast<std::int32_t>(tabulka.field("Vazba").asInteger());
    } catch (const std::exception&) {
        // a table without the columns leaves the element as it was
    }
}

// --- Appenders -------------------------------------------------------------------------------

void TOvr98::pridejRadek(db::Table& tabulka, db::Table* rodic, std::string_view citac, int druhVykonu) {
    // The link and the kind are set before NoveID because that call already posts the row. The
    // parent's ID is read from its current row, so the parent table must stand on the intended
    // parent.
    tabulka.insert();
    if (rodic) tabulka.field("VAZBA").setValue(rodic->field("ID").value());
    if (druhVykonu >= 0) tabulka.field("N_Druh_vykonu").setInteger(druhVykonu);
    // An empty counter name means a row without a number of its own, as for Tb_Poskoz. NoveID is
    // then skipped and ID stays untouched.
    if (!citac.empty()) NoveID(TB_ID, tabulka, citac);
    ZapisRozpracovany(tabulka);
    // The row is handed back open for editing, so the caller can set the remaining fields and must
    // post them.
    tabulka.edit();
}

// Each entry gives the parent table, the counter name and the kind of operation, where -1 means
// that no kind is set. Tb_navrh1, TB_NAVRH and TB_TEZOB share the counter NAVRH, so their rows
// draw from one number series; the last two also set kind 11 and 10.
TOvr98::NovyRadekTabulky TOvr98::novyRadekTabulky(db::Table& t) {
    const std::pair<db::Table*, NovyRadekTabulky> tabulky[] = {
        {&TB_ODD, {&TB_LHC, "ODDELENI", -1}},      {&TB_DL, {&TB_ODD, "DILEC", -1}},
        {&TB_Porost, {&TB_DL, "POROST", -1}},      {&TB_SK, {&TB_Porost, "PS", -1}},
        {&TB_POR_POZN, {&TB_Porost, "POR_POZN", -1}}, {&TB_PS_POZN, {&TB_SK, "PS_POZN", -1}},
        {&TB_ETAZ, {&TB_SK, "ETAZ", -1}},          {&TB_DR, {&TB_ETAZ, "DREVINA", -1}},
        {&Tb_navrh1, {&TB_ETAZ, "NAVRH", -1}},     {&TB_NAVRH, {&TB_ETAZ, "NAVRH", 11}},
        {&TB_TEZOB, {&TB_ETAZ, "NAVRH", 10}},      {&TB_PREKRYV1, {&TB_Porost, "PREKRYV", -1}},
        {&Tb_Poskoz, {&TB_DR, {}, -1}},            {&Tb_jine, {&TB_Porost, "JINE_POZ", -1}},
        {&Tb_OST, {&TB_Porost, "OST_POZ", -1}},    {&Tb_BZL, {&TB_Porost, "BEZLESI", -1}},
        {&Tb_ZvlSt, {&TB_Porost, "ZVL_STATUT", -1}}};
    // Tables are matched by address, so the argument must be this object's own member. A table
    // without an entry, such as TB_LHC or TB_Pror, ends in the exception below.
    for (const auto& [tabulka, radek] : tabulky)
        if (tabulka == &t) return radek;
    throw std::logic_error("Tabulka " + t.tableName() + " nemá pravidlo nového řádku.");
}

void TOvr98::pridejRadek(db::Table& tabulka) {
    const NovyRadekTabulky r = novyRadekTabulky(tabulka);
    pridejRadek(tabulka, r.rodic, r.citac, r.druhVykonu);
}

// Unlike pridejRadek this does not post: the row stays in the insert state with its link, kind and
// ID filled in, and the caller posts or cancels it. A cancelled row leaves a gap in the numbers,
// because DalsiID has already advanced the counter.
void TOvr98::NovyRadek(db::Table& tabulka) {
    const NovyRadekTabulky r = novyRadekTabulky(tabulka);
    tabulka.insert();
    if (r.rodic) tabulka.field("VAZBA").setValue(r.rodic->field("ID").value());
    if (r.druhVykonu >= 0) tabulka.field("N_Druh_vykonu").setInteger(r.druhVykonu);
    if (!r.citac.empty()) tabulka.field("ID").setInteger(DalsiID(TB_ID, r.citac));
}

// The named appenders differ only in the table; parent, counter and kind come from
// novyRadekTabulky. Going down the tree, the parent row must be current before its child is added.
void TOvr98::PridejRadekOddeleni() { pridejRadek(TB_ODD); }
void TOvr98::PridejRadekDilce() { pridejRadek(TB_DL); }
void TOvr98::PridejRadekPorostu() { pridejRadek(TB_Porost); }
void TOvr98::PridejRadekPSK() { pridejRadek(TB_SK); }
void TOvr98::PridejRadekPorPozn() { pridejRadek(TB_POR_POZN); }
void TOvr98::PridejRadekPsPozn() { pridejRadek(TB_PS_POZN); }
void TOvr98::PridejRadekEtaze() { pridejRadek(TB_ETAZ); }
void TOvr98::PridejRadekDreviny() { pridejRadek(TB_DR); }
void TOvr98::PridejRadekNavrhu1() { pridejRadek(Tb_navrh1); }
void TOvr98::PridejRadekNavrhu() { pridejRadek(TB_NAVRH); }
void TOvr98::PridejRadekTezby() { pridejRadek(TB_TEZOB); }
void TOvr98::PridejRadekKategorie() { pridejRadek(TB_PREKRYV1); }
void TOvr98::PridejRadekPoskozeni() { pridejRadek(Tb_Poskoz); }
void TOvr98::PridejRadekJP() { pridejRadek(Tb_jine); }
void TOvr98::PridejRadekOST() { pridejRadek(Tb_OST); }
void TOvr98::PridejRadekBZL() { pridejRadek(Tb_BZL); }

// The ZvlSt table may be absent from a data set, so it is created at the first need, and it has to
// be open before the common appender inserts into it.
void TOvr98::PridejZvlSt() {
    if (!Tb_ZvlSt.active()) {
        if (!db::Database::open(jmenoDat_)->tableExists("ZvlSt")) VytvorZvlSt();
        Tb_ZvlSt.open();
    }
    pridejRadek(Tb_ZvlSt);
}

// --- Finders ----------------------------------------------------------------------------------

// Searches the key in the order of the finder; the caller's order is given back
// and, on a hit, the found row is current in it.
bool TOvr98::najdi(db::Table& tabulka, std::string_view poradi, const std::vector<db::Value>& klic,
                   const std::function<bool(db::Table&)>& shoda) {
    // A closed table counts as a miss; the finders do not open it.
    if (!tabulka.active()) return false;
    // The tables are ordered by their primary key ID or by VAZBA;ID, fields of
    // every finder's key: the row is searched in the table's own order by
    // those, and the key's other fields are compared in the row found.  The
    // order is switched only when the table has another one.
    // Views into the finder's constant key text, split in place: a finder's
    // key has at most three fields, and a look-up copies or allocates no names.
    constexpr std::size_t kNejvicePoli = 4;
    std::array<std::string_view, kNejvicePoli> poleKlice;
    std::size_t pocetPoli = 0;
    db::forEachFieldName(poradi, [&](std::string_view jmeno) {
        if (pocetPoli == kNejvicePoli) throw std::logic_error("Klíč hledání má příliš mnoho polí.");
        poleKlice[pocetPoli++] = jmeno;
    });
    const std::span<const std::string_view> pole(poleKlice.data(), pocetPoli);
    const std::vector<int>& vlastni = tabulka.orderColumns();
    const std::vector<db::FieldDef>& definice = tabulka.fieldDefs();
    std::vector<db::Value> castKlice;
    castKlice.reserve(vlastni.size());
    // The key's fields by position in the table: those of the table's order
    // are known from here, the others are looked up by name below.
    std::array<int, kNejvicePoli> sloupce;
    sloupce.fill(-1);
    // Picks the key values in the sequence of the table's own order. For the key VAZBA;ODD;ID with
    // 7, "12", 340 and a table ordered by VAZBA;ID, castKlice becomes 7, 340 and the entry of ODD
    // in sloupce stays -1.
    for (const int v : vlastni)
        for (std::size_t i = 0; i < pole.size() && i < klic.size(); ++i)
            if (db::sameName(pole[i], definice[static_cast<std::size_t>(v)].name)) {
                castKlice.push_back(klic[i]);
                sloupce[i] = v;
                break;
            }
    // The short way needs every column of the table's order to be in the key. An order by some
    // other column, or no order at all, goes on to the search with a switched order.
    if (!vlastni.empty() && castKlice.size() == vlastni.size()) {
        try {
            // A miss here is final: the values searched are part of the full key, so no row could
            // match the whole of it either.
            if (!tabulka.findKey(castKlice)) return false;
            bool shodny = true;
            for (std::size_t i = 0; i < pole.size() && i < klic.size() && shodny; ++i) {
                const int f = sloupce[i] >= 0 ? sloupce[i] : tabulka.fieldIndex(pole[i]);
                if (f < 0) {
                    shodny = false;
                    break;
                }
                const db::FieldDef& def = tabulka.fieldDefs()[static_cast<std::size_t>(f)];
                // The key value is first converted to the column's type, so the text "12" equals
                // 12 in a number column. A text that cannot be converted raises DbError and leads
                // to the search below.
                shodny = db::toFieldValue(klic[i], def, tabulka.tableName()) == tabulka.value(f);
            }
            // A row that differs in the remaining fields does not end the search. If the order's
            // fields are not unique, another row with the same values may be the right one, and
            // the full key decides.
            if (shodny && shoda(tabulka)) return true;
        } catch (const db::DbError&) {
            // a designation that is no number for a number column: searched as below
        }
    }
    const std::string puvodniPole = tabulka.indexFieldNames();
    const std::string puvodniIndex = tabulka.indexName();
    // A named index counts as a different order even if its fields are the same, because it must
    // be given back by its name.
    const bool jine = !db::sameName(puvodniPole, poradi) || !puvodniIndex.empty();
    if (jine) tabulka.setIndexFieldNames(std::string(poradi));
    bool nalezen = false;
    try {
        // DbError becomes a plain miss here, so that the code restoring the caller's order below
        // is still reached.
        nalezen = tabulka.findKey(klic) && shoda(tabulka);
    } catch (const db::DbError&) {
        nalezen = false;  // a designation that is no number for a number column
    }
    if (!jine) return nalezen;
    // The bookmark is taken while the found row is still current, since switching the order back
    // may move the table. After a miss no earlier position is restored, so callers must not count
    // on the current row.
    const db::Bookmark zalozka = tabulka.bookmark();
    if (!puvodniIndex.empty())
        tabulka.setIndexName(puvodniIndex);
    else
        tabulka.setIndexFieldNames(puvodniPole);
    if (nalezen) tabulka.gotoBookmark(zalozka);
    return nalezen;
}

namespace {

std::int64_t cislo(db::Table& t, const char* pole) { return t.field(pole).asInteger(); }

std::string trim(std::string_view s) { return platform::text::trim(s); }

}  // namespace

// The designation searched is Puvodni_oznaceni, and the row must also carry the element's ID, so
// two compartments with the same designation are told apart.
bool TOvr98::NajdiRadekOddeleni(TObecnyLesniPrvek& p) {
    return najdi(TB_ODD, "VAZBA;ODD;ID", {p.Vazba, p.Puvodni_oznaceni.view(), p.RId}, [&](db::Table& t) {
        return cislo(t, "VAZBA") == p.Vazba && t.field("ODD").asString() == p.Puvodni_oznaceni &&
               cislo(t, "ID") == p.RId;
    });
}

bool TOvr98::NajdiRadekDilce(TObecnyLesniPrvek& p) {
    return najdi(TB_DL, "VAZBA;DIL;ID", {p.Vazba, p.Puvodni_oznaceni.view(), p.RId}, [&](db::Table& t) {
        return t.field("DIL").asString() == p.Puvodni_oznaceni && cislo(t, "ID") == p.RId;
    });
}

bool TOvr98::NajdiRadekPorostu(TObecnyLesniPrvek& p) {
    return najdi(TB_Porost, "VAZBA;POR;ID", {p.Vazba, p.Puvodni_oznaceni.view(), p.RId}, [&](db::Table& t) {
        return t.field("POR").asString() == p.Puvodni_oznaceni && cislo(t, "ID") == p.RId;
    });
}

// Both designations are compared without surrounding blanks, so a column value padded to its width
// still matches the element's text. Storeys are compared the same way.
bool TOvr98::NajdiRadekPSK(TObecnyLesniPrvek& p) {
    return najdi(TB_SK, "VAZBA;PSK;ID", {p.Vazba, p.Puvodni_oznaceni.view(), p.RId}, [&](db::Table& t) {
        return trim(t.field("PSK").asString()) == trim(p.Puvodni_oznaceni) && cislo(t, "ID") == p.RId;
    });
}

bool TOvr98::NajdiRadekEtaze(TObecnyLesniPrvek& p) {
    return najdi(TB_ETAZ, "VAZBA;ETAZ;ID", {p.Vazba, p.Puvodni_oznaceni.view(), p.RId}, [&](db::Table& t) {
        return trim(t.field("ETAZ").asString()) == trim(p.Puvodni_oznaceni) && cislo(t, "ID") == p.RId;
    });
}

// The key holds nothing but the link and the ID, so the found row needs no further comparison.
bool TOvr98::NajdiRadekDreviny(TObecnyLesniPrvek& p) {
    return najdi(TB_DR, "VAZBA;ID", {p.Vazba, p.RId}, [](db::Table&) { return true; });
}

// The BZL column is searched by number, so the designation is first reduced to its digits and
// converted. The JP and OST finders work the same way.
bool TOvr98::NajdiRadekBZL(TObecnyLesniPrvek& p) {
    const std::int32_t c = CeleCisloZTextu(JenCislice(p.Puvodni_oznaceni));
    return najdi(Tb_BZL, "VAZBA;BZL;ID", {p.Vazba, c, p.RId}, [](db::Table&) { return true; });
}

bool TOvr98::NajdiRadekJP(TObecnyLesniPrvek& p) {
    const std::int32_t c = CeleCisloZTextu(JenCislice(p.Puvodni_oznaceni));
    return najdi(Tb_jine, "VAZBA;JP;ID", {p.Vazba, c, p.RId}, [](db::Table&) { return true; });
}

bool TOvr98::NajdiRadekOST(TObecnyLesniPrvek& p) {
    const std::int32_t c = CeleCisloZTextu(JenCislice(p.Puvodni_oznaceni));
    return najdi(Tb_OST, "VAZBA;OST;ID", {p.Vazba, c, p.RId}, [](db::Table&) { return true; });
}

// Damage rows get no number from a counter, so the key has no ID: the parent species row and the
// kind of damage identify the row. Two rows of one kind under the same parent cannot be told apart
// here.
bool TOvr98::NajdiRadekPoskozeni(TObecnyLesniPrvek& p) {
    const std::int32_t c = CeleCisloZTextu(JenCislice(p.Puvodni_oznaceni));
    return najdi(Tb_Poskoz, "VAZBA;Druh_poskozeni", {p.Vazba, c}, [](db::Table&) { return true; });
}

bool TOvr98::NajdiRadekKategorie(TObecnyLesniPrvek& p) {
    return najdi(TB_PREKRYV1, "VAZBA;ID", {p.Vazba, p.RId}, [](db::Table&) { return true; });
}

bool TOvr98::NajdiRadekZvlSt(TObecnyLesniPrvek& p) {
    if (!Tb_ZvlSt.active()) return false;
    return najdi(Tb_ZvlSt, "VAZBA;ID", {p.Vazba, p.RId}, [](db::Table&) { return true; });
}

// Here the designation holds the kind of operation as a number, and the search runs in Tb_navrh1,
// whose rows are not tied to one kind.
bool TOvr98::NajdiRadekZalesneni(TObecnyLesniPrvek& p) {
    const std::int32_t druh = CeleCisloZTextu(p.Puvodni_oznaceni);
    return najdi(Tb_navrh1, "VAZBA;N_Druh_vykonu;ID", {p.Vazba, druh, p.RId}, [](db::Table&) { return true; });
}

// Walks the rows the table shows at the moment, so its range must already be that of the wanted
// storey. Both columns are compared as trimmed text, and on a hit the matching row stays current
// for the caller.
bool TOvr98::najdiNavrh(db::Table& pohled, TObecnyLesniPrvek& drevina, std::string_view druh) {
    const std::string zkratka = trim(drevina.GetPropertyValue("DR_ZKR"));
    for (pohled.first(); !pohled.eof(); pohled.next())
        if (trim(pohled.field("N_ZKRATKA_DREVINY").asString()) == zkratka &&
            trim(pohled.field("N_DRUH_VYKONU").asString()) == druh)
            return true;
    return false;
}

// The kinds 11 and 10 are the same ones that novyRadekTabulky sets in new rows of these two
// tables; they must be changed together.
bool TOvr98::NajdiNavrhDreviny(TObecnyLesniPrvek& drevina) { return najdiNavrh(TB_NAVRH, drevina, "11"); }
bool TOvr98::NajdiTezbuDreviny(TObecnyLesniPrvek& drevina) { return najdiNavrh(TB_TEZOB, drevina, "10"); }

// Compares by value, so "012" finds compartment 12. The search moves TB_ODD: a hit leaves the
// found compartment current, a miss leaves the table at its end.
bool TOvr98::JeOddeleniVLHC(std::string_view oddeleni) {
    const std::string bez = BezMezer(oddeleni);
    std::size_t konec = 0;
    const long long hledane = std::stoll(bez, &konec);
    // stoll stops at the first character that is no digit, so "12a" would pass as 12 without this
    // check. An empty text makes stoll itself throw invalid_argument, and a number too large
    // throws out_of_range.
    if (konec != bez.size()) throw std::invalid_argument("'" + bez + "' není celé číslo");
    const std::int64_t lhc = TB_LHC.field("ID").asInteger();
    for (TB_ODD.first(); !TB_ODD.eof(); TB_ODD.next())
        if (cislo(TB_ODD, "VAZBA") == lhc && cislo(TB_ODD, "ODD") == hledane) return true;
    return false;
}

// --- Storey cleaners and the wipe -----------------------------------------------------------

void TOvr98::SmazTezbyEtaze() {
    // The ranges are set right before the deletion because SmazVsechnyRadky removes every row the
    // table shows. The two cleaners below depend on the same order.
    NastavRozsahy(*this);
    SmazVsechnyRadky(TB_TEZOB);
}

void TOvr98::SmazNavrhyEtaze() {
    NastavRozsahy(*this);
    SmazVsechnyRadky(TB_NAVRH);
}

void TOvr98::SmazProrezavkyEtaze() {
    NastavRozsahy(*this);
    SmazVsechnyRadky(TB_Pror);
}

void TOvr98::VymazZdroj(bool zeptat) {
    if (!TB_ODD.active()) TB_ODD.open();
    TB_ODD.first();
    const std::int64_t pocet = TB_ODD.recordCount();
    // A single compartment with number 0 is treated like an empty source, and the wipe goes ahead
    // without a question.
    const bool jedinaNula = pocet == 1 && cislo(TB_ODD, "ODD") == 0;
    if (zeptat && pocet >= 1 && !jedinaNula) {
        DotazF1 dotaz;
        dotaz.titulek = "Dotaz na úplné vymazání zdroje";
        dotaz.radky = {AdresarDat(), "Data obsahují " + std::to_string(pocet) + " různých oddělení.",
                       "Vymazat všechna data ze zdroje ?"};
        dotaz.aktivniAno = true;
        dotaz.textAnoVsem = "ukončit";
        dotaz.zobrazNeVsem = false;
        const OdpovedF1 odpoved = ZeptejSe(dotaz);
        // The button labelled "ukončit" comes back as yes together with the for-all mark, so it
        // must be tested before the plain answers; otherwise leaving the program would be taken as
        // consent to the wipe.
        if (odpoved.ano && odpoved.vsem) throw KonecProgramu("ukončit");
        if (!odpoved.ano) return;
    }
    // The data module's own tables are closed before their contents are emptied through the
    // database.
    ZavriData();
    // Every plan table emptied at once; ID.DB keeps its counters, so numbers
    // given after a wipe continue from the old ones.
    auto data = db::Database::open(jmenoDat_);
    // The tables are emptied as one unit, so a failure part way does not leave children without
    // their parents. A table the data set does not have, such as ZvlSt before its first use, is
    // skipped.
    data->atomically([&] {
        for (const char* t : {"PS", "ETAZ", "DREVINA", "NAVRH", "POSKOZ", "LHC", "ODDELENI", "DILEC", "POROST",
                              "POR_POZN", "PS_POZN", "PREKRYV", "ZvlSt", "BEZLESI", "JINE_POZ", "OST_POZ"})
            if (data->tableExists(t)) data->emptyTable(t);
    });
    DoplnSloupce();
}

}  // namespace forest
