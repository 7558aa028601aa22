// Writes a synthetic forest unit as a generation-98 data set:
//
//   fp_generuj_celek <data folder> [stands=20000] [seed=1] [template folder]
//                    [--porostu-v-oddeleni=N] [--porostu-v-dilci=N]
//                    [--mapa=<map folder>] [--soubory-mrv] [--tabulky-ferumu=<folder>]
//
// The template folder holds "ZDROJ" and "MRV" (the build's bin/PRAZDDATA);
// the management-set folder "MRV" is made beside the data folder.  With
// --mapa the GIS blocks of the unit's stand groups are written into the map
// folder; with --soubory-mrv the management-set folder gets mrv.ini and
// MRV.POM; with --tabulky-ferumu the GIS area and harvest tables P0110.DBF
// and P0135.DBF of the stand groups are written into that folder.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/synteticky_celek/MapaSyntetickehoCelku.h"
#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "platform/ui/scripted.h"

int main(int argc, char** argv) {
    std::vector<std::string> poradi;
    forest::ParametrySyntezy98 p;
    std::string mapa, ferum;
    bool souboryMRV = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto hodnota = [&](const char* jmeno) -> const char* {
            const std::string s = std::string(jmeno) + "=";
            return a.rfind(s, 0) == 0 ? argv[i] + s.size() : nullptr;
        };
        if (const char* v = hodnota("--porostu-v-oddeleni")) p.porostuVOddeleni = std::atoi(v);
        else if (const char* v = hodnota("--porostu-v-dilci")) p.porostuVDilci = std::atoi(v);
        else if (const char* v = hodnota("--mapa")) mapa = v;
        else if (const char* v = hodnota("--tabulky-ferumu")) ferum = v;
        else if (a == "--soubory-mrv") souboryMRV = true;
        else poradi.push_back(a);
    }
    if (poradi.empty()) {
        std::fprintf(stderr,
                     "použití: %s <složka dat> [porostů=20000] [semínko=1] [složka šablon] "
                     "[--porostu-v-oddeleni=N] [--porostu-v-dilci=N] [--mapa=<složka>] [--soubory-mrv] "
                     "[--tabulky-ferumu=<složka>]\n",
                     argv[0]);
        return 2;
    }
    if (poradi.size() > 1) p.porostu = std::atoi(poradi[1].c_str());
    if (poradi.size() > 2) p.seed = static_cast<std::uint32_t>(std::strtoul(poradi[2].c_str(), nullptr, 10));
    const std::filesystem::path sablony =
        poradi.size() > 3 ? std::filesystem::path(poradi[3])
                          : std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" /
                                "PRAZDDATA";
    if (p.porostu < 1 || p.porostuVOddeleni < 1 || p.porostuVDilci < 1) {
        std::fprintf(stderr, "počty porostů musí být kladné\n");
        return 2;
    }
    try {
        platform::ui::installScripted();
        const std::filesystem::path data = poradi[0];
        const auto v = forest::VytvorSyntetickyCelek98(data, sablony, p);
        std::printf("%d oddělení, %d porostů, %d dřevin, %d návrhů, %d poškození -> %s\n", v.oddeleni, v.porostu,
                    v.drevin, v.navrhu, v.poskozeni, data.c_str());
        if (!mapa.empty()) {
            forest::VytvorMapuSyntetickehoCelku(mapa, v.lhcKod, v.skupiny);
            std::printf("mapa %zu porostních skupin -> %s\n", v.skupiny.size(), mapa.c_str());
        }
        if (souboryMRV) forest::VytvorSouboryMRV(data.parent_path() / "MRV");
        if (!ferum.empty()) {
            const int radku = forest::VytvorTabulkyFerumu(ferum, v.skupiny, p.seed);
            std::printf("P0110.DBF %d řádků, P0135.DBF -> %s\n", radku, ferum.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
