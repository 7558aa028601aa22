#pragma once
// The walk the benchmarks make over a synthetic forest unit: its compartments
// built in memory one at a time (the one before is freed) with the timing
// paused, then the measured work done on each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "forest/model/E_LesOdd.h"
#include "forest/model/SyntetickyCelek.h"

namespace forest::bench {

inline constexpr int kPorostuVOddeleni = 100;

// Registers the framework, the forest classes and the scripted dialogs, once.
void PripravModel();

// For every compartment of a unit of `porostu` stands: builds it into the
// unit with the timing paused, lets `priprava(odd)` adjust it (also paused),
// then sums what `prace(odd)` answers.
template <class Prace, class Priprava>
std::int64_t PoOddelenich(benchmark::State& state, TLHC& lhc, int porostu, Prace&& prace, Priprava&& priprava) {
    std::int64_t soucet = 0;
    for (int c = 1; c * kPorostuVOddeleni <= porostu; ++c) {
        state.PauseTiming();
        TOddeleni* odd = NactiSyntetickeOddeleni(lhc, c);
        priprava(*odd);
        state.ResumeTiming();
        soucet += prace(*odd);
    }
    return soucet;
}

template <class Prace>
std::int64_t PoOddelenich(benchmark::State& state, TLHC& lhc, int porostu, Prace&& prace) {
    return PoOddelenich(state, lhc, porostu, std::forward<Prace>(prace), [](TOddeleni&) {});
}

// Calls `skupina` for every stand group of the compartment in order; with
// `aktualni` each sub-compartment, stand and group on the way is made the
// current member of its set first, as a data-entry walk does.
template <class Skupina>
void ZaKazdouSkupinu(TOddeleni& odd, Skupina&& skupina, bool aktualni = false) {
    TDilecMN* dilce = odd.DilecMN();
    for (TElement* d : dilce->Members()) {
        if (aktualni) dilce->SetAktualniPrvek(d);
        TPorostMN* porosty = static_cast<TDilec*>(d)->PorostMN();
        for (TElement* p : porosty->Members()) {
            if (aktualni) porosty->SetAktualniPrvek(p);
            TPorostniSkupinaMN* skupiny = static_cast<TPorost*>(p)->PorostniSkupinaMN();
            for (TElement* s : skupiny->Members()) {
                if (aktualni) skupiny->SetAktualniPrvek(s);
                skupina(*static_cast<TPorostniSkupina*>(s));
            }
        }
    }
}

// The time per stand of a unit of `porostu` stands, as a counter.
benchmark::Counter NaPorost(int porostu);

// A code-list folder made from the local SQL `schema` under the temporary
// folder, removed with the object.
class DocasnaSlozka {
public:
    DocasnaSlozka(std::string_view jmeno, std::string_view schema);
    ~DocasnaSlozka();
    DocasnaSlozka(const DocasnaSlozka&) = delete;
    DocasnaSlozka& operator=(const DocasnaSlozka&) = delete;
    const std::filesystem::path& cesta() const { return cesta_; }

private:
    std::filesystem::path cesta_;
};

}  // namespace forest::bench
