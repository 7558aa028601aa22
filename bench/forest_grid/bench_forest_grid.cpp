// Refreshing the element grid: 2,000 species rows by 30 columns, one cell
// of one row changed since the last refresh, against reading the same 60,000
// stored properties by index in a plain loop.  The counter "pomer" is the grid's
// time over the loop's, both measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/U_Zobraz.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

namespace {

constexpr int kRadku = 2000;
constexpr int kSloupcu = 30;

struct Mrizka {
    forest::TEtazMoje etaz;
    forest::TStringGridMujModel mrizka{"Grid1"};
    std::vector<int> indexy;

    Mrizka() {
        static bool hotovo = [] {
            fw::registerFramework();
            forest::registerELesObec();
            forest::registerForestModel();
            platform::ui::installScripted();
            return true;
        }();
        (void)hotovo;
        forest::TDrevinaMN* drMN = etaz.DrevinaMN();
        for (int i = 0; i < kRadku; ++i) {
            drMN->NovyPrvekVzdy(std::to_string(i));
            auto* dr = static_cast<forest::TDrevina*>(drMN->AktualniPrvek());
            dr->SetDR_ZKR(i % 2 ? "SM" : "BK");
            dr->ZAST = i % 100;
        }
        mrizka.NastavMnozinu(drMN);
        auto sloupce = std::make_unique<forest::TVlastnostiSloupcuMN>(drMN->TridaPrvku());
        int viditelne = 0;
        for (TElement* clen : sloupce->Members()) {
            auto* s = static_cast<forest::TVlastnostiSloupcu*>(clen);
            // Stored fields: what a data-entry grid shows, and what costs the
            // property read least, so the grid's own work weighs most.
            s->Viditelny = viditelne < kSloupcu && !drMN->TridaPrvku().prop(s->IndexProperty).neverStored();
            if (s->Viditelny) {
                ++viditelne;
                indexy.push_back(s->IndexProperty);
            }
        }
        mrizka.NastavSloupce(std::move(sloupce));
        mrizka.PouzijSloupce();
        mrizka.ObnovRadky();
    }
    forest::TDrevina* radek(int i) { return static_cast<forest::TDrevina*>(mrizka.PrvekRadku(i + 1)); }
};

std::int64_t prectiVse(Mrizka& m) {
    std::int64_t soucet = 0;
    for (int i = 0; i < kRadku; ++i) {
        TElement* prvek = m.radek(i);
        for (int index : m.indexy) soucet += static_cast<std::int64_t>(GetPropAsStringByIndex(prvek, index).size());
    }
    return soucet;
}

void ObnovaMrizky(benchmark::State& state) {
    Mrizka m;
    using hodiny = std::chrono::steady_clock;
    hodiny::duration mrizka{}, smycka{};
    int krok = 0;
    for (auto _ : state) {
        m.radek(krok % kRadku)->ZAST = 100 + krok % 7;
        ++krok;
        const auto t0 = hodiny::now();
        m.mrizka.ObnovRadky();
        const auto t1 = hodiny::now();
        benchmark::DoNotOptimize(prectiVse(m));
        const auto t2 = hodiny::now();
        mrizka += t1 - t0;
        smycka += t2 - t1;
    }
    state.counters["pomer"] = std::chrono::duration<double>(mrizka).count() /
                              std::chrono::duration<double>(smycka).count();
    state.counters["sloupcu"] = static_cast<double>(m.indexy.size());
}
BENCHMARK(ObnovaMrizky)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
