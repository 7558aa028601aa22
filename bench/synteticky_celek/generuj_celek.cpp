// Writes a synthetic forest unit as a generation-98 data set:
//
//   fp_generuj_celek <data folder> [stands=20000] [seed=1] [template folder]
//
// The template folder holds "ZDROJ" and "MRV" (the build's bin/PRAZDDATA);
// the management-set folder "MRV" is made beside the data folder.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "platform/ui/scripted.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "použití: %s <složka dat> [porostů=20000] [semínko=1] [složka šablon]\n", argv[0]);
        return 2;
    }
    forest::ParametrySyntezy98 p;
    if (argc > 2) p.porostu = std::atoi(argv[2]);
    if (argc > 3) p.seed = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const std::filesystem::path sablony =
        argc > 4 ? std::filesystem::path(argv[4])
                 : std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "PRAZDDATA";
    if (p.porostu < 1) {
        std::fprintf(stderr, "počet porostů musí být kladný\n");
        return 2;
    }
    try {
        platform::ui::installScripted();
        const auto v = forest::VytvorSyntetickyCelek98(argv[1], sablony, p);
        std::printf("%d oddělení, %d porostů, %d dřevin, %d návrhů, %d poškození -> %s\n", v.oddeleni, v.porostu,
                    v.drevin, v.navrhu, v.poskozeni, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
