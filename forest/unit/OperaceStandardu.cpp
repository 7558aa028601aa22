/*
 * Counts the rows that a unit's elements give in the export files and groups the elements by
 * owner, owner kind and cadastral area. Small templates walk the tree from compartment through
 * stands to stand groups and leave out phantoms and deleted twins; the counters for one
 * compartment are built on them, and their unit-wide versions run inside a pass over the data
 * source. The grouping hangs on the unit as a named member, so it is built once and reused until
 * someone rebuilds it, and the owner rows are read from it. A per-class cache of property lookups
 * keeps the grouping from searching by name for every element.
 */
#include "forest/unit/OperaceStandardu.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>

#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "framework/E_props.h"

namespace forest {

namespace {

constexpr const char* JmenoKatDleMaj = "KatDleMaj";
constexpr const char* BezHodnoty = "___";

// The members of a set that are rows with data (no phantoms, no deleted twins).
template <class Funkce>
void radky(TLesniMnozina* mnozina, Funkce f) {
    // A null set counts as empty, so callers pass on what an accessor gives without testing it. A
    // deleted twin hides all its members.
    if (!mnozina || JeSmazanaDvojce(mnozina)) return;
    for (TElement* clen : mnozina->Members()) {
        auto* prvek = JakoTrida<TLesniPrvek>(clen);
        if (prvek && !prvek->JeFantom()) f(prvek);
    }
}

// Every stand of the compartment.
template <class Funkce>
void porosty(TOddeleni& oddeleni, Funkce f) {
    // The casts are unchecked: radky tests only for TLesniPrvek, so these sets must hold nothing
    // but divisions and stands. A phantom division hides its stands too.
    radky(oddeleni.DilecMN(), [&](TLesniPrvek* d) {
        radky(static_cast<TDilec*>(d)->PorostMNKdyzJe(), [&](TLesniPrvek* p) { f(*static_cast<TPorost*>(p)); });
    });
}

template <class Funkce>
void skupiny(TOddeleni& oddeleni, Funkce f) {
    // Builds on porosty, so a group is reached only when every level above it is a row with data.
    porosty(oddeleni, [&](TPorost& p) {
        radky(p.PorostniSkupinaMNKdyzJe(), [&](TLesniPrvek* s) { f(*static_cast<TPorostniSkupina*>(s)); });
    });
}

std::int32_t pocetCasti(TLesniPlosnyPrvek& prvek, TCastParcelyMN* casti) {
    std::int32_t n = 0;
    // Counted through radky and not by the size of the set, because phantoms must not count.
    radky(casti, [&](TLesniPrvek*) { ++n; });
    (void)prvek;
    return n;
}

// Each call reads the whole source again, so asking for several counts costs as many passes.
std::int32_t pres(TLesniCelek& celek, std::int32_t (*pocet)(TOddeleni&)) {
    std::int32_t n = 0;
    ProjdiOddeleniZdroje(celek, [&](TOddeleni& o) { n += pocet(o); });
    return n;
}

// The result is never empty, so every level of the grouping has a name it can be found by.
std::string hodnotaSkupiny(TElement& prvek, VlastnostPruchodu& vlastnost) {
    if (!vlastnost.Ma(prvek)) return BezHodnoty;
    // A code of 0 is a code not filled in (a level that holds no owner or
    // cadastre of its own publishes 0), not an owner or cadastral area.
    std::string h = vlastnost.Text(prvek);
    return h.empty() || h == "0" ? BezHodnoty : h;
}

TEntity* skupina(TEntity& v, const std::string& jmeno) {
    // The lookup by name is what makes equal codes from different compartments land in the same
    // group.
    if (TElement* s = v.FindByName(jmeno)) return static_cast<TEntity*>(s);
    auto* nova = new TOwnerEntity(jmeno);
    v.AddElement(nova);
    return nova;
}

// The grouping of one compartment's elements.  An element with the codes of
// the element before it, or of any element met before, changes nothing and
// is not looked up again (the groups stay while the compartment is grouped).
struct Zarazeni {
    TEntity& kat;
    VlastnostPruchodu maj{"MAJ_KOD"}, druh{"MAJ_DRUH"}, ku{"KU_KOD"};
    std::unordered_set<std::string> zarazene;
    std::string predchozi, klic;

    void zarad(TElement& prvek) {
        const std::string m = hodnotaSkupiny(prvek, maj), d = hodnotaSkupiny(prvek, druh),
                          k = hodnotaSkupiny(prvek, ku);
        // The separator keeps the three codes apart: without it 1, 12, 3 and 11, 2, 3 would both
        // give the key 1123.
        klic.assign(m).append(1, '\x1f').append(d).append(1, '\x1f').append(k);
        if (klic == predchozi) return;
        predchozi = klic;
        if (zarazene.contains(klic)) return;
        // Evaluated from the inside out: the owner group first, the owner kind within it, then the
        // cadastral area, each created when missing.
        skupina(*skupina(*skupina(kat, m), d), k);
        // Noted only after the groups exist, so a failure while creating them does not mark the
        // key as done.
        zarazene.insert(klic);
    }

    void rekurzivne(TEntity& entita) {
        // Returning here or at the phantom test cuts off the whole subtree, not just this element.
        if (JeSmazanaDvojce(&entita)) return;
        if (auto* lesni = JakoTrida<TLesniPrvek>(&entita); lesni && lesni->JeFantom()) return;
        // An element with none of the three codes still makes the group "___" on all levels;
        // MajiteleKatastru leaves it out later.
        zarad(entita);
        for (TElement* clen : entita.Members())
            if (auto* e = JakoTrida<TObecnyLesniPrvek>(clen)) rekurzivne(*e);
    }
};

}  // namespace

void ProjdiOddeleniZdroje(TLesniCelek& celek, const std::function<void(TOddeleni&)>& krok) {
    TOddeleniMN* sada = celek.GetLHC()->OddeleniMN();
    // Both data modules share this loop; they differ only in the loader passed in, which ends the
    // pass by returning null.
    auto projdi = [&](auto nacti) {
        while (std::unique_ptr<TOddeleni> nacteny = nacti()) {
            TOddeleni* oddeleni = nacteny.release();
            sada->AddElement(oddeleni);
            try {
                krok(*oddeleni);
            } catch (...) {
                // The compartment is taken out of the root before the exception goes on, so a
                // failing step leaves none behind.
                sada->FreeElement(oddeleni);
                throw;
            }
            sada->FreeElement(oddeleni);
        }
    };
    // With neither module present the step is never called, and the unit-wide counts come out as
    // 0.
    if (celek.MaOvr98()) {
        TOvr98& modul = celek.Ovr98();
        if (!modul.TB_ODD.active()) modul.TB_ODD.open();
        modul.TB_ODD.first();
        // The loop has no next() of its own: loading a compartment steps the table on.
        projdi([&]() -> std::unique_ptr<TOddeleni> {
            if (modul.TB_ODD.eof()) return nullptr;
            return NactiOddeleni_DB98(modul, celek.PreskocitBarvy);
        });
    } else if (celek.MaOvr()) {
        TOvr& modul = celek.Ovr();
        if (!modul.TB_ODD.active()) modul.TB_ODD.open();
        modul.TB_ODD.first();
        projdi([&]() -> std::unique_ptr<TOddeleni> {
            if (modul.TB_ODD.eof()) return nullptr;
            return NactiOddeleni_db(modul, celek.PolePrubehu);
        });
    }
}

std::int32_t PocetRadkuPP(TOddeleni& oddeleni) {
    std::int32_t n = 0;
    skupiny(oddeleni, [&](TPorostniSkupina& s) {
        radky(s.EtazMNKdyzJe(), [&](TLesniPrvek* e) {
            std::int32_t druhu = 0;
            radky(static_cast<TEtaz*>(e)->DrevinaMNKdyzJe(), [&](TLesniPrvek*) { ++druhu; });
            // A storey without species still takes one row: storeys with 3 and 0 species give 3 +
            // 1 = 4.
            n += druhu > 0 ? druhu : 1;
        });
    });
    return n;
}

std::int32_t PocetRadkuBZL(TOddeleni& oddeleni) {
    std::int32_t n = 0;
    porosty(oddeleni, [&](TPorost& p) { radky(p.BezlesiMNKdyzJe(), [&](TLesniPrvek*) { ++n; }); });
    return n;
}

std::int32_t PocetRadkuJP(TOddeleni& oddeleni) {
    std::int32_t n = 0;
    porosty(oddeleni, [&](TPorost& p) { radky(p.JinyPozemekMNKdyzJe(), [&](TLesniPrvek*) { ++n; }); });
    return n;
}

std::int32_t PocetRadkuOST(TOddeleni& oddeleni) {
    std::int32_t n = 0;
    porosty(oddeleni, [&](TPorost& p) { radky(p.OstatniMNKdyzJe(), [&](TLesniPrvek*) { ++n; }); });
    return n;
}

std::int32_t PocetRadkuCPP(TOddeleni& oddeleni) {
    // Has to come before the count, since an element that still lacks a parcel part would add
    // nothing. It changes the compartment, not just reads it.
    oddeleni.ZajistiCastiParcel();
    std::int32_t n = 0;
    skupiny(oddeleni, [&](TPorostniSkupina& s) { n += pocetCasti(s, s.CastParcelyMN()); });
    return n;
}

std::int32_t PocetRadkuCPB(TOddeleni& oddeleni) {
    oddeleni.ZajistiCastiParcel();
    std::int32_t n = 0;
    // Non-stocked areas hang on the stand itself, so the walk stops there and does not go through
    // the groups.
    porosty(oddeleni, [&](TPorost& p) {
        radky(p.BezlesiMNKdyzJe(), [&](TLesniPrvek* b) {
            auto* bzl = static_cast<TBezlesi*>(b);
            n += pocetCasti(*bzl, bzl->CastParcelyMN());
        });
    });
    return n;
}

std::int32_t PocetRadkuCPJ(TOddeleni& oddeleni) {
    oddeleni.ZajistiCastiParcel();
    std::int32_t n = 0;
    porosty(oddeleni, [&](TPorost& p) {
        radky(p.JinyPozemekMNKdyzJe(), [&](TLesniPrvek* j) {
            auto* jp = static_cast<TJinyPozemek*>(j);
            n += pocetCasti(*jp, jp->CastParcelyMN());
        });
    });
    return n;
}

// The name is overloaded; the parameter type of pres selects the version for one compartment, so
// this does not call itself.
std::int32_t PocetRadkuPP(TLesniCelek& celek) { return pres(celek, PocetRadkuPP); }
std::int32_t PocetRadkuBZL(TLesniCelek& celek) { return pres(celek, PocetRadkuBZL); }
std::int32_t PocetRadkuJP(TLesniCelek& celek) { return pres(celek, PocetRadkuJP); }
std::int32_t PocetRadkuOST(TLesniCelek& celek) { return pres(celek, PocetRadkuOST); }
std::int32_t PocetRadkuCPP(TLesniCelek& celek) { return pres(celek, PocetRadkuCPP); }
std::int32_t PocetRadkuCPB(TLesniCelek& celek) { return pres(celek, PocetRadkuCPB); }
std::int32_t PocetRadkuCPJ(TLesniCelek& celek) { return pres(celek, PocetRadkuCPJ); }

// The memory of keys starts empty for each compartment, while the groups in katDleMaj carry over.
void ZaradDleMajitele(TEntity& katDleMaj, TOddeleni& oddeleni) { Zarazeni{katDleMaj}.rekurzivne(oddeleni); }

// The reference points into the vector and holds only until the next call, which may insert a
// class and move the entries.
const VlastnostPruchodu::Trida& VlastnostPruchodu::trida(TElement& prvek) {
    const fw::ClassInfo* c = &prvek.classInfo();
    if (posledni_ < tridy_.size() && tridy_[posledni_].trida == c) return tridy_[posledni_];
    // std::less orders unrelated pointers consistently, which the plain operator does not
    // guarantee.
    auto t = std::lower_bound(tridy_.begin(), tridy_.end(), c, [](const Trida& t, const fw::ClassInfo* c) {
        return std::less<const fw::ClassInfo*>()(t.trida, c);
    });
    // Inserting at the found place keeps the vector sorted, as the binary search requires.
    if (t == tridy_.end() || t->trida != c)
        t = tridy_.insert(t, Trida{c, c->findProp(jmeno_), c->inheritsFrom(TObecnyLesniPrvek::staticClass())});
    // An index, not a pointer, because it stays usable when the vector grows.
    posledni_ = static_cast<std::size_t>(t - tridy_.begin());
    return *t;
}

const fw::PropInfo* VlastnostPruchodu::Info(TElement& prvek) { return trida(prvek).info; }

bool VlastnostPruchodu::Ma(TElement& prvek) {
    const Trida& t = trida(prvek);
    // For a class that does not publish its values the answer may differ between elements, so each
    // one is asked.
    return t.publikovane ? t.info != nullptr : prvek.HasProperty(jmeno_);
}

std::string VlastnostPruchodu::Text(TElement& prvek) {
    const Trida& t = trida(prvek);
    if (!t.publikovane) return prvek.HasProperty(jmeno_) ? prvek.GetPropertyValue(jmeno_) : std::string();
    return t.info ? GetPropAsString(&prvek, *t.info) : std::string();
}

TEntity* NovaKatDleMaj(TLesniCelek& celek) {
    // The old grouping goes first, so that the name finds only the new one. Pointers into the old
    // one are invalid from here on.
    if (TElement* stara = celek.FindByName(JmenoKatDleMaj)) celek.FreeElement(stara);
    auto* kat = new TOwnerEntity(JmenoKatDleMaj);
    celek.AddElement(kat);
    return kat;
}

TEntity* SestavKatDleMaj(TLesniCelek& celek) {
    TEntity* kat = NovaKatDleMaj(celek);
    ProjdiOddeleniZdroje(celek, [&](TOddeleni& o) {
        if (celek.PolePrubehu)
            ZobrazPrubeh(" Načítám majitele a katastry z oddělení " + std::to_string(o.GetODD()), celek.PolePrubehu);
        ZaradDleMajitele(*kat, o);
    });
    return kat;
}

TEntity* KatDleMaj(TLesniCelek& celek) {
    // An existing grouping is returned as it is, without comparing it with the source; after the
    // data change SestavKatDleMaj has to be called.
    if (auto* kat = dynamic_cast<TEntity*>(celek.FindByName(JmenoKatDleMaj))) return kat;
    return SestavKatDleMaj(celek);
}

std::vector<MajitelKatastru> MajiteleKatastru(TEntity& katDleMaj) {
    std::vector<MajitelKatastru> radky;
    for (TElement* maj : katDleMaj.Members()) {
        auto* m = dynamic_cast<TEntity*>(maj);
        if (!m) continue;
        for (TElement* druh : m->Members()) {
            auto* d = dynamic_cast<TEntity*>(druh);
            // Only the kind and the area are tested. An owner named "___" with a real kind and
            // area still gives a row.
            if (!d || d->GetName() == BezHodnoty) continue;
            for (TElement* ku : d->Members())
                if (ku->GetName() != BezHodnoty) radky.push_back({m->GetName(), d->GetName(), ku->GetName()});
        }
    }
    return radky;
}

std::int32_t PocetRadkuMAJ(TLesniCelek& celek) {
    // Without a grouping this starts a full pass over the source.
    return static_cast<std::int32_t>(MajiteleKatastru(*KatDleMaj(celek)).size());
}

}  // namespace forest
