// A forest unit of N stands built compartment by compartment (100 stands
// each, one compartment in memory at a time) as a loader builds it, then every
// storey and species row of the compartment walked reading two fields by
// name.  The same work on plain framework entities of the same shape is the
// yardstick.  Reported per stand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/SyntetickyCelek.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

namespace {

// Both benchmarks build whole compartments only while c * 100 <= N, but divide the time by N, so
// the arguments have to be multiples of 100.
constexpr int kPorostuVOddeleni = 100;

// Both benchmarks call this first. The static initialiser runs the registrations once per process,
// however often the library enters the benchmark functions.
void pripravit() {
    static bool hotovo = [] {
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerForestModel();
        platform::ui::installScripted();
        return true;
    }();
    (void)hotovo;
}

// Goes down level by level to the storeys and species rows. The casts are unchecked and rely on
// each set holding only its own level's type. Adding up the text lengths gives every read a use,
// so none can be dropped.
std::int64_t projdi(forest::TOddeleni& odd) {
    std::int64_t soucet = 0;
    for (TElement* d : odd.DilecMN()->Members())
        for (TElement* p : static_cast<forest::TDilec*>(d)->PorostMN()->Members())
            for (TElement* s : static_cast<forest::TPorost*>(p)->PorostniSkupinaMN()->Members())
                for (TElement* e : static_cast<forest::TPorostniSkupina*>(s)->EtazMN()->Members()) {
                    auto* etaz = static_cast<forest::TEtaz*>(e);
                    soucet += etaz->GetPropertyValue("VEK").size() + etaz->GetPropertyValue("ZAKM").size();
                    for (TElement* r : etaz->DrevinaMN()->Members())
                        soucet += r->GetPropertyValue("ZAST").size() + r->GetPropertyValue("DR_ZKR").size();
                }
    return soucet;
}

void PlanTree(benchmark::State& state) {
    pripravit();
    const int porostu = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The unit is created and destroyed inside the timed loop, so building, reading and
        // freeing all count. PlainEntities does the same with its own root.
        forest::TLHCMoje lhc;
        std::int64_t soucet = 0;
        for (int c = 1; c * kPorostuVOddeleni <= porostu; ++c)
            soucet += projdi(*forest::NactiSyntetickeOddeleni(lhc, c));
        benchmark::DoNotOptimize(soucet);
    }
    // The rate is stands per second over all iterations, and the inversion turns it into seconds
    // per stand: 2000 stands in 0.1 s show as 50 microseconds.
    state.counters["na_porost"] =
        benchmark::Counter(static_cast<double>(porostu), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

// --- The yardstick: plain entities ---------------------------------------------------------

class TProstyRadek : public TOwnerEntity {
    FP_CLASS(TProstyRadek, TOwnerEntity)
public:
    // One class serves every level of the yardstick; which of the four fields are filled depends
    // on the level.
    std::int32_t Cislo = 0;
    std::int32_t Druhe = 0;
    std::string Text;
    std::int32_t Treti = 0;
};
// The quoted names are the keys that SetPropertyValue and GetPropertyValue use below, so a renamed
// field has to be changed in both places.
FP_DEFINE_CLASS(TProstyRadek,
    fw::field<&Self::Cislo>("Cislo"),
    fw::field<&Self::Druhe>("Druhe"),
    fw::field<&Self::Text>("Text"),
    fw::field<&Self::Treti>("Treti"))

// An entity with one container member holding its rows, as a level holds its set.
TProstyRadek* novy(TEntity& kontejner, const std::string& jmeno) {
    auto* r = new TProstyRadek();
    r->SetName(jmeno);
    kontejner.AddElement(r);
    auto* mnozina = new TOwnerEntity("MN");
    // The set must be the first element added to the row, because mnozina() fetches it as member
    // 0.
    r->AddElement(mnozina);
    return r;
}

// Works only for rows made by novy(): neither the casts nor the member index are checked.
TEntity& mnozina(TElement* r) { return *static_cast<TEntity*>(static_cast<TEntity*>(r)->Member(0)); }

// Repeats the shape of the synthetic unit: a compartment has 10 parts of 10 stands, each with one
// group, two storeys and three species rows, so 200 storeys and 600 species rows. If that shape
// changes there, it must change here too, or the times stop being comparable.
void PlainEntities(benchmark::State& state) {
    pripravit();
    const int porostu = static_cast<int>(state.range(0));
    const char* const zkratky[] = {"SM", "BK", "JD"};
    for (auto _ : state) {
        TOwnerEntity celek("LHC");
        auto* oddeleni = new TOwnerEntity("ODD");
        celek.AddElement(oddeleni);
        std::int64_t soucet = 0;
        for (int c = 1; c * kPorostuVOddeleni <= porostu; ++c) {
            // Drops the previous compartment before the next is built, so no pointer into it may
            // be kept from one round to the next.
            oddeleni->FreeAll();
            TProstyRadek* odd = novy(*oddeleni, "ODD " + std::to_string(c));
            // Values are set by name and as text, so the look-up of the field and the conversion
            // to a number are part of the measured work.
            odd->SetPropertyValue("Cislo", std::to_string(c));
            for (int d = 0; d < kPorostuVOddeleni / 10; ++d) {
                TProstyRadek* dil = novy(mnozina(odd), "DIL " + std::to_string(d));
                dil->SetPropertyValue("Text", std::to_string(d));
                for (int p = 0; p < 10; ++p) {
                    TProstyRadek* por = novy(mnozina(dil), "POR " + std::to_string(p));
                    por->SetPropertyValue("Text", std::to_string(p));
                    por->SetPropertyValue("Cislo", "120");
                    TProstyRadek* psk = novy(mnozina(por), "SKUP 1");
                    psk->SetPropertyValue("Text", "1");
                    psk->SetPropertyValue("Cislo", "2");
                    psk->SetPropertyValue("Druhe", "5");
                    for (int e = 0; e < 2; ++e) {
                        TProstyRadek* etaz = novy(mnozina(psk), "ETAZ " + std::to_string(e));
                        etaz->SetPropertyValue("Text", std::to_string(e));
                        etaz->SetPropertyValue("Cislo", "40");
                        etaz->SetPropertyValue("Druhe", "7");
                        for (int r = 0; r < 3; ++r) {
                            TProstyRadek* dr = novy(mnozina(etaz), std::string("DREV ") + zkratky[r]);
                            dr->SetPropertyValue("Text", zkratky[r]);
                            dr->SetPropertyValue("Cislo", "30");
                            dr->SetPropertyValue("Druhe", "20");
                            dr->SetPropertyValue("Treti", "300");
                        }
                    }
                }
            }
            // Mirrors projdi(): two reads per storey and two per species row. With the values set
            // above a storey adds 3 characters ("40" and "7") and a species row 4 ("30" and "SM"),
            // so a compartment adds 200 * 3 + 600 * 4 = 3000.
            for (TElement* d : mnozina(odd).Members())
                for (TElement* p : mnozina(d).Members())
                    for (TElement* s : mnozina(p).Members())
                        for (TElement* e : mnozina(s).Members()) {
                            soucet += e->GetPropertyValue("Cislo").size() + e->GetPropertyValue("Druhe").size();
                            for (TElement* r : mnozina(e).Members())
                                soucet += r->GetPropertyValue("Cislo").size() + r->GetPropertyValue("Text").size();
                        }
        }
        benchmark::DoNotOptimize(soucet);
    }
    state.counters["na_porost"] =
        benchmark::Counter(static_cast<double>(porostu), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

}  // namespace

// Both benchmarks take the same sizes, 20 and 200 compartments, so their lines can be compared
// pair by pair.
BENCHMARK(PlanTree)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainEntities)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
