#pragma once
// Standard folders made by the tests with the writing rules of the standard
// files: PP.FST, BZL.FST and JP.FST from short row texts ("1|a|1|1|1|SM"
// is ODD, DIL, POR, PSK, ETAZ, DR_ZKR), KATALOG.FST and LHC.FST.
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/fst/I_lhcstd.h"

namespace fptest {

inline std::vector<std::string> rozdelRadek(const std::string& radek, std::size_t sloupcu) {
    std::vector<std::string> out;
    std::size_t zacatek = 0;
    for (;;) {
        const auto konec = radek.find('|', zacatek);
        out.push_back(forest::DoStandardu(radek.substr(zacatek, konec == std::string::npos ? konec : konec - zacatek)));
        if (konec == std::string::npos) break;
        zacatek = konec + 1;
    }
    out.resize(sloupcu);
    return out;
}

// A data file of the columns with the rows ("|" between values, UTF-8 codes).
inline void zapisStandard(const std::filesystem::path& soubor, const std::vector<std::string>& sloupce,
                          const std::vector<std::string>& radky) {
    forest::ZapisovacDatStandardu z(sloupce);
    for (const std::string& r : radky) z.Radek(rozdelRadek(r, sloupce.size()));
    z.Uloz(soubor);
}

inline const std::vector<std::string> sloupcePP = {"LHC_KOD", "ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR"};
inline const std::vector<std::string> sloupceBZL = {"LHC_KOD", "ODD", "DIL", "POR", "BZL", "BZL_P"};
inline const std::vector<std::string> sloupceJP97 = {"LHC_KOD", "ODD", "DIL", "JP", "JP_P"};
inline const std::vector<std::string> sloupceJP98 = {"LHC_KOD", "ODD", "DIL", "POR", "JP", "JP_P"};

// A folder of standard 98 (or 2000): KATALOG.FST, LHC.FST and the three data files.
inline void standard98(const std::filesystem::path& adresar, const std::vector<std::string>& pp,
                       const std::vector<std::string>& bzl, const std::vector<std::string>& jp,
                       const std::string& katalog = "98") {
    std::filesystem::create_directories(adresar);
    zapisStandard(adresar / "PP.FST", sloupcePP, pp);
    zapisStandard(adresar / "BZL.FST", sloupceBZL, bzl);
    zapisStandard(adresar / "JP.FST", sloupceJP98, jp);
    forest::ZapisovacDatStandardu lhc({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"});
    lhc.Radek({"123", forest::DoStandardu852("Žďár"), "2010", "2019"});
    lhc.Uloz(adresar / "LHC.FST");
    std::ofstream(adresar / "KATALOG.FST", std::ios::binary) << katalog << "\r\n";
}

}  // namespace fptest
