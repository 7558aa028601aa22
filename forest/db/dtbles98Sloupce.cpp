/*
 * Turns the column mapping into plans of field positions and property descriptors, then moves
 * values and colours between table rows and elements by walking them. Sloupce98 looks first in its
 * own maps, then in a store kept per thread, and only then builds a plan. CtiRadek and ZapisRadek
 * walk the plan of an element class, CtiBarvy and ZapisBarvy the colours of one group. The plan
 * lines are shared and remember the last attribute position found, so they change even while held
 * as const.
 */
#include "forest/db/dtbles98Sloupce.h"

#include <algorithm>
#include <charconv>

#include "forest/base/LesniFunkce.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace forest::gen98 {

namespace db = platform::db;

namespace {

// Columns that vytvorPlan treats as one family: their use depends on whether the table has
// EVL_KOD, and their colours on EVL_KOD_br.
bool jeOchrana(std::string_view sloupec) {
    for (std::string_view s : {"EVL_KOD", "NPP_KOD", "NPR_KOD", "PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD",
                               "NP_Z_KOD", "PP_KOD", "PR_KOD", "SCHU_KOD", "MNG_REZIM"})
        if (db::sameName(s, sloupec)) return true;
    return false;
}

// One accessor is enough to tell the kind, so a true answer does not promise a setter. CtiRadek
// calls setters only on lines whose property vytvorPlan found writable.
bool jeRetezec(const fw::PropInfo& p) { return p.getStr || p.setStr; }
bool jeRealne(const fw::PropInfo& p) { return p.getFloat || p.setFloat; }
bool jeCele(const fw::PropInfo& p) { return p.getOrd || p.setOrd; }

}  // namespace

// What a kept plan and kept colours share: the table's name and columns
// they were made for, and the table and its layout (Table::layout) whose
// columns were last found the same, so that the same open table is not
// compared column by column again.
struct UlozeneSloupce {
    std::string tabulka;
    std::vector<std::string> pole;  // the table's columns in order
    // Compared by address only and never followed. Mutable because the plans are shared as const.
    mutable const db::Table* overenaTabulka = nullptr;
    mutable std::uint64_t overeneRozlozeni = 0;
};

struct Sloupce98::UlozenyPlan : UlozeneSloupce {
    const fw::ClassInfo* trida = nullptr;
    // Owned copies: the plan outlives the call whose string views named these columns.
    std::vector<std::string> vlastni;
    std::vector<Sloupec> plan;
};

struct Sloupce98::UlozeneBarvy : UlozeneSloupce {
    SkupinaBarev skupina{};
    std::vector<Barva> barvy;
};

namespace {

// The plan stores field positions, so the names must agree in number and in order; the same
// columns in another order are a mismatch. Only the last matching table is remembered, so two
// alike tables asked in turn are compared in full each time.
bool stejnaPole(const UlozeneSloupce& u, const db::Table& t) {
    if (u.overenaTabulka == &t && u.overeneRozlozeni == t.layout()) return true;
    const auto& defs = t.fieldDefs();
    if (defs.size() != u.pole.size()) return false;
    for (std::size_t i = 0; i < u.pole.size(); ++i)
        if (defs[i].name != u.pole[i]) return false;
    u.overenaTabulka = &t;
    u.overeneRozlozeni = t.layout();
    return true;
}

std::vector<std::string> jmenaPoli(const db::Table& t) {
    std::vector<std::string> jmena;
    jmena.reserve(t.fieldDefs().size());
    for (const auto& f : t.fieldDefs()) jmena.push_back(f.name);
    return jmena;
}

// The plans kept across operations.  Data sets of a few versions may be open
// at once, so a name may have several; past the limit the store starts
// afresh (an operation keeps the plans it holds).
template <class T>
std::vector<std::shared_ptr<const T>>& ulozene() {
    // Each plan type has a store of its own in each thread, which lets the mutable members of the
    // plans change without a lock.
    thread_local std::vector<std::shared_ptr<const T>> v;
    return v;
}
constexpr std::size_t kNejvyseUlozenych = 256;

template <class T, class Shoda, class Vytvor>
std::shared_ptr<const T> najdiNeboVytvor(const db::Table& t, Shoda shoda, Vytvor vytvor) {
    auto& v = ulozene<T>();
    // The cheap tests come first; stejnaPole may walk all the columns and also records the table
    // it matched.
    for (const auto& u : v)
        if (u->tabulka == t.name() && shoda(*u) && stejnaPole(*u, t)) return u;
    // With 256 plans stored, the next new one empties the store and becomes its only entry. This
    // drops just the store's references: plany_ and barvy_ hold their own, so vectors already
    // handed out stay alive.
    if (v.size() >= kNejvyseUlozenych) v.clear();
    auto novy = std::make_shared<T>(vytvor());
    novy->tabulka = t.name();
    novy->pole = jmenaPoli(t);
    novy->overenaTabulka = &t;
    novy->overeneRozlozeni = t.layout();
    v.push_back(novy);
    return novy;
}

std::vector<Sloupec> vytvorPlan(db::Table& t, const fw::ClassInfo& trida, const std::vector<std::string>& vlastni) {
    std::vector<Sloupec> plan;
    const bool maOchranu = t.hasField("EVL_KOD");
    const bool maBarvyOchrany = t.hasField("EVL_KOD_br");
    std::vector<std::string_view> ctene;  // columns whose value a line reads already
    // The plan keeps the pointer to the mapping line across operations, so the mapping must stay
    // in place in memory.
    for (const SloupecGen98* r : SloupceTabulky98(t.name())) {
        // The row's identity is not a planned column; the savers take it over with
        // ZkopirujIdAVazbu.
        if (db::sameName(r->sloupec, "ID") || db::sameName(r->sloupec, "VAZBA")) continue;
        // A line without a value column goes by the name of its colour column.
        const std::string_view jmeno = r->sloupec.empty() ? r->barva : r->sloupec;
        // The caller handles this value itself, as ZapisPOR does with KATEGORIE; the line may
        // still stay in the plan for its colour.
        const bool jenBarva =
            std::any_of(vlastni.begin(), vlastni.end(), [&](std::string_view v) { return db::sameName(v, jmeno); });
        Sloupec s;
        s.radek = r;
        if (!r->sloupec.empty()) s.pole = t.fieldIndex(r->sloupec);
        if (!r->barva.empty()) s.barva = t.fieldIndex(r->barva);
        if (!r->sloupec.empty() && jeOchrana(r->sloupec)) {
            // Both positions go even if the table has this column, so the line is dropped further
            // down.
            if (!maOchranu) s.pole = s.barva = -1;
            if (!maBarvyOchrany && !db::sameName(r->sloupec, "MNG_REZIM")) s.barva = -1;
        }
        if (!r->vlastnost.empty()) s.vlastnost = trida.findProp(r->vlastnost);
        if (s.pole >= 0 && s.vlastnost && !jenBarva) {
            // When two lines map the same column, only the first one able to read it does so.
            // Writing has no such limit: with two two-way lines, the second gets cteniHodnoty
            // false but may keep zapisHodnoty true.
            const bool uzCten = std::any_of(ctene.begin(), ctene.end(),
                                            [&](std::string_view c) { return db::sameName(c, r->sloupec); });
            // The directions cross: reading the table needs a writable property, writing the table
            // a readable one.
            s.cteniHodnoty = r->smer != SmerSloupce::JenZapis && s.vlastnost->writable() && !uzCten;
            if (s.cteniHodnoty) ctene.push_back(r->sloupec);
            s.zapisHodnoty = r->smer != SmerSloupce::JenCteni && s.vlastnost->readable();
        }
        // Written-only colours: the category row's and the felling percentage's.
        s.cteniBarvy = s.barva >= 0 && !db::sameName(r->tabulka, "PREKRYV") && !db::sameName(r->sloupec, "PROC_HS");
        if (s.pole < 0 && s.barva < 0) continue;
        // A colour that is not read still keeps its line, because ZapisRadek writes it.
        if (!s.cteniHodnoty && !s.zapisHodnoty && s.barva < 0) continue;
        plan.push_back(s);
    }
    return plan;
}

}  // namespace

// A hit in plany_ compares neither columns nor `vlastni`. Within one Sloupce98 the table must
// therefore keep its columns, and a table and class must always be asked for with the same list.
// The savers add missing columns in predpriprava, before the first plan is made. The returned
// reference lives as long as this object.
const std::vector<Sloupec>& Sloupce98::Plan(db::Table& t, const fw::ClassInfo& trida,
                                            std::initializer_list<std::string_view> vlastni) {
    auto klic = std::make_pair(static_cast<const db::Table*>(&t), &trida);
    if (auto it = plany_.find(klic); it != plany_.end()) return it->second->plan;
    auto u = najdiNeboVytvor<UlozenyPlan>(
        t,
        [&](const UlozenyPlan& p) {
            // The names are compared in order, so the same names listed differently make a second
            // plan.
            return p.trida == &trida && std::equal(p.vlastni.begin(), p.vlastni.end(), vlastni.begin(), vlastni.end());
        },
        [&] {
            UlozenyPlan p;
            p.trida = &trida;
            p.vlastni.assign(vlastni.begin(), vlastni.end());
            p.plan = vytvorPlan(t, trida, p.vlastni);
            return p;
        });
    return plany_.emplace(klic, std::move(u)).first->second->plan;
}

const std::vector<Barva>& Sloupce98::Barvy(const db::Table& t, SkupinaBarev skupina) {
    auto klic = std::make_pair(&t, skupina);
    if (auto it = barvy_.find(klic); it != barvy_.end()) return it->second->barvy;
    auto u = najdiNeboVytvor<UlozeneBarvy>(
        t, [&](const UlozeneBarvy& b) { return b.skupina == skupina; },
        [&] {
            UlozeneBarvy u;
            u.skupina = skupina;
            for (const BarvaGen98& b : BarvyGen98()) {
                // A line with a condition column counts only in tables that have that column, even
                // when its colour column is there.
                if (b.skupina != skupina || (!b.podminka.empty() && t.fieldIndex(b.podminka) < 0)) continue;
                if (const int pole = t.fieldIndex(b.barva); pole >= 0) u.barvy.push_back({&b, pole});
            }
            return u;
        });
    return barvy_.emplace(klic, std::move(u)).first->second->barvy;
}

// --- Single values ---------------------------------------------------------------------------

std::int64_t Cele(const db::Value& v) {
    if (const std::int64_t* n = v.integerPtr()) return *n;
    switch (v.kind()) {
        case db::Value::Kind::Integer: return v.integer();
        // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
        case db::Value::Kind::Float: return platform::text::roundHalfEvenToInt(v.real());
        case db::Value::Kind::Text: {
            const std::string s = platform::text::trim(*v.textPtr());
            std::int64_t n = 0;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            // The whole trimmed text must be a number in range: " 12 " gives 12, while "12a",
            // "+5", an empty text or an overflow gives 0.
            return ec == std::errc() && p == s.data() + s.size() ? n : 0;
        }
        case db::Value::Kind::Null: break;
    }
    return 0;
}

double Realne(const db::Value& v) {
    double x = 0;
    switch (v.kind()) {
        case db::Value::Kind::Integer: return static_cast<double>(v.integer());
        case db::Value::Kind::Float: x = v.real(); break;
        case db::Value::Kind::Text: x = CisloZTextu(*v.textPtr()); break;
        case db::Value::Kind::Null: return 0;
    }
    return ZaokrouhliNaMiliontiny(x);
}

// Stored text comes back untrimmed, unlike in Cele; other kinds are formatted by the field's type.
std::string Text(const db::Value& v, db::FieldType typ) {
    if (const std::string* s = v.textPtr()) return *s;
    if (v.isNull()) return {};
    return db::fieldText(v, typ);
}

std::int64_t Cele(db::Table& t, std::string_view pole) {
    // The name is looked up on every call, and a missing column reads the same as a null one.
    const int i = t.fieldIndex(pole);
    return i < 0 ? 0 : Cele(t.value(i));
}
double Realne(db::Table& t, std::string_view pole) {
    const int i = t.fieldIndex(pole);
    return i < 0 ? 0 : Realne(t.value(i));
}
std::string Text(db::Table& t, std::string_view pole) {
    const int i = t.fieldIndex(pole);
    return i < 0 ? std::string() : Text(t.value(i), t.fieldDefs()[static_cast<std::size_t>(i)].type);
}

namespace {
// May be null: ZapisETAZ, for one, passes only the storey. The callers skip such lines.
TObecnyLesniPrvek* nositel(const Barva& b, TObecnyLesniPrvek* prvek, TObecnyLesniPrvek* etaz) {
    return b.radek->nositel == NositelBarvy::Etaz ? etaz : prvek;
}

// The position of the line's attribute in the attribute list `r`: the line
// of the plan (a Sloupec or a Barva) keeps the position found for the list
// it last met, so a table's rows find it once per list.
template <class Radek>
int poziceAtributu(const Radek& radek, const RozlozeniAtributu& r) {
    if (radek.rozlozeni != &r) {
        radek.rozlozeni = &r;
        radek.pozice = r.Pozice(radek.radek->atribut);
    }
    return radek.pozice;
}

// The colour of the line's attribute as BarvaVlastnosti reads it (the
// attribute becomes current), by its position when the set was filled from
// an attribute list.
template <class Radek>
TColor barvaAtributu(TObecnyLesniPrvek* p, const Radek& radek) {
    TVlastnostiMN* mn = p ? p->SadaVlastnosti() : nullptr;
    // Without an element or an attribute set the colour is cl3DLight, and that is what gets
    // written.
    if (!mn) return cl3DLight;
    const RozlozeniAtributu* r = mn->Rozlozeni();
    if (!r) return mn->Barva(radek.radek->atribut);
    return mn->Barva(radek.radek->atribut, poziceAtributu(radek, *r));
}
}  // namespace

void CtiBarvy(const std::vector<Barva>& barvy, const db::Table& t, const std::vector<db::Value>* radek,
              TObecnyLesniPrvek* prvek, TObecnyLesniPrvek* etaz, std::string* krok) {
    // The colours go to each holder's attribute set in one batch, in their
    // order (kept for the thread, so that a call allocates nothing for them).
    struct Davka {
        TObecnyLesniPrvek* nositel = nullptr;
        TVlastnostiMN* mn = nullptr;
        std::vector<TVlastnostiMN::NovaBarva> barvy;
    };
    // Two batches suffice, as a line's holder is either `prvek` or `etaz`. They outlive the call,
    // so they are emptied first, and CtiBarvy must not be entered again while it runs.
    thread_local Davka davky[2];
    for (Davka& d : davky) {
        d.nositel = nullptr;
        d.mn = nullptr;
        d.barvy.clear();
    }
    for (const Barva& b : barvy) {
        TObecnyLesniPrvek* p = nositel(b, prvek, etaz);
        if (!p || b.radek->smer == SmerSloupce::JenZapis) continue;
        // Set before the value is touched, so after a failure it names the line that failed.
        if (krok) *krok = b.radek->krokCteni;
        // A row read ahead is indexed by field position, so it must hold the values in the table's
        // column order.
        const db::Value& v = radek ? (*radek)[static_cast<std::size_t>(b.pole)] : t.value(b.pole);
        ZajistiVlastnosti(p);
        TVlastnostiMN* mn = p->SadaVlastnosti();
        if (!mn) continue;
        // The first holder met takes the first batch, a different one the second. If both
        // arguments are the same element, everything lands in one batch and the order of the lines
        // is kept.
        Davka& d = davky[0].nositel == nullptr || davky[0].nositel == p ? davky[0] : davky[1];
        d.nositel = p;
        d.mn = mn;
        const RozlozeniAtributu* r = mn->Rozlozeni();
        const int pozice = r ? poziceAtributu(b, *r) : -1;
        d.barvy.push_back({b.radek->atribut, pozice, KodNaBarvu(static_cast<int>(Cele(v)), clInfoBk)});
    }
    // Handed over only after every line was read; an exception before this point leaves the
    // attributes without the new colours.
    for (Davka& d : davky)
        if (d.mn) d.mn->NastavBarvy(d.barvy);
}

void ZapisBarvy(const std::vector<Barva>& barvy, db::Table& t, TObecnyLesniPrvek* prvek, TObecnyLesniPrvek* etaz,
                std::string* krok) {
    for (const Barva& b : barvy) {
        TObecnyLesniPrvek* p = nositel(b, prvek, etaz);
        if (!p || b.radek->smer == SmerSloupce::JenCteni) continue;
        // ZapisZAL compares this step with its starting value to decide whether to report the
        // colours too.
        if (krok) *krok = b.radek->krokZapisu;
        t.field(b.pole).setValue(db::Value(BarvaNaKod(barvaAtributu(p, b))));
    }
}

void Zapis(db::Table& t, std::string_view pole, const db::Value& v) {
    const int i = t.fieldIndex(pole);
    if (i >= 0) t.field(i).setValue(v);
}

// --- Rows ------------------------------------------------------------------------------------

void CtiRadek(TObecnyLesniPrvek& prvek, db::Table& t, const std::vector<Sloupec>& plan, bool bezBarev) {
    const auto& pole = t.fieldDefs();
    // The row's values read in place (every field null without a row).
    static const db::Value nic;
    const db::Value* radek = t.currentValues();
    // Without a current row the setters still run, with null values, so planned properties become
    // 0 or empty instead of keeping what they had.
    auto hodnota = [radek](int i) -> const db::Value& { return radek ? radek[i] : nic; };
    for (const Sloupec& s : plan) {
        if (!s.cteniHodnoty) continue;
        const db::Value& v = hodnota(s.pole);
        const fw::PropInfo& p = *s.vlastnost;
        if (jeRetezec(p)) {
            if (const std::string* text = v.textPtr())
                p.setStr(prvek, p, *text);
            else
                p.setStr(prvek, p, Text(v, pole[static_cast<std::size_t>(s.pole)].type));
        }
        else if (jeRealne(p))
            p.setFloat(prvek, p, Realne(v));
        else if (jeCele(p))
            p.setOrd(prvek, p, Cele(v));
    }
    if (bezBarev) return;
    TVlastnostiMN* mn = nullptr;
    // The row's colours go to the attribute set in one batch (kept for the
    // thread, so that a row allocates nothing for it).
    thread_local std::vector<TVlastnostiMN::NovaBarva> barvy;
    barvy.clear();
    for (const Sloupec& s : plan) {
        if (!s.cteniBarvy) continue;
        // The attribute set is made at the first colour read, so a plan without such colours does
        // not create one.
        if (!mn) {
            ZajistiVlastnosti(&prvek);
            mn = prvek.SadaVlastnosti();
            if (!mn) return;
        }
        const TColor barva = KodNaBarvu(static_cast<int>(Cele(hodnota(s.barva))), clInfoBk);
        const RozlozeniAtributu* r = mn->Rozlozeni();
        // -1 stands for a set that was not filled from an attribute list; the attribute's name
        // goes along in either case.
        const int pozice = r ? poziceAtributu(s, *r) : -1;
        barvy.push_back({s.radek->atribut, pozice, barva});
    }
    if (mn) mn->NastavBarvy(barvy);
}

// Fills the fields only. The caller puts the row into edit or insert beforehand and posts it
// afterwards, often after adding the columns it named in `vlastni`.
void ZapisRadek(TObecnyLesniPrvek& prvek, db::Table& t, const std::vector<Sloupec>& plan, bool bezBarev) {
    for (const Sloupec& s : plan) {
        if (!s.zapisHodnoty) continue;
        const fw::PropInfo& p = *s.vlastnost;
        db::Value v;
        // Only getters are asked here, since zapisHodnoty rests on a readable property; a property
        // with none of the three leaves its field untouched.
        if (p.getStr)
            v = db::Value(p.getStr(prvek, p));
        else if (p.getFloat)
            v = db::Value(p.getFloat(prvek, p));
        else if (p.getOrd)
            v = db::Value(static_cast<long long>(p.getOrd(prvek, p)));
        else
            continue;
        t.field(s.pole).setValue(v);
    }
    if (bezBarev) return;
    // Tests the position, not cteniBarvy, so the colours that are never read back, such as that of
    // PROC_HS, are written as well.
    for (const Sloupec& s : plan)
        if (s.barva >= 0) t.field(s.barva).setValue(db::Value(BarvaNaKod(barvaAtributu(&prvek, s))));
}

}  // namespace forest::gen98
