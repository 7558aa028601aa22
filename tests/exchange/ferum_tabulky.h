#pragma once
// GIS area and harvest tables written for the tests: a dBase file with the
// columns given and rows of values (text; numeric columns read the text).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/dbf.h"

namespace fptest {

struct SloupecFerumu {
    std::string jmeno;
    platform::db::FieldType typ = platform::db::FieldType::Alpha;
    int sirka = 10;
    int desetinna = 0;
};

// The usual columns of an area table: ODDELENI, DILEC, POROST, SKUPINA,
// CISLO, PLOCHA (two decimals).
inline std::vector<SloupecFerumu> sloupceP0110() {
    using platform::db::FieldType;
    return {{"ODDELENI", FieldType::Integer, 4},
            {"DILEC", FieldType::Alpha, 2},
            {"POROST", FieldType::Alpha, 2},
            {"SKUPINA", FieldType::Alpha, 10},
            {"CISLO", FieldType::Integer, 8},
            {"PLOCHA", FieldType::Float, 10, 2}};
}

// Writes (or replaces) the table file; each row gives one text per column
// ("" leaves the value empty).
inline void zapisTabulkuFerumu(const std::filesystem::path& soubor, const std::vector<SloupecFerumu>& sloupce,
                               const std::vector<std::vector<std::string>>& radky) {
    using namespace platform::db;
    std::filesystem::create_directories(soubor.parent_path());
    std::vector<FieldDef> pole;
    for (const auto& s : sloupce) {
        FieldDef f;
        f.name = s.jmeno;
        f.type = s.typ;
        f.size = s.sirka;
        f.decimals = s.desetinna;
        pole.push_back(f);
    }
    DbfFile::create(soubor.string(), pole);
    DbfFile dbf;
    dbf.open(soubor.string(), false);
    for (const auto& r : radky) {
        dbf.append();
        for (std::size_t i = 0; i < r.size() && i < sloupce.size(); ++i) {
            if (r[i].empty()) continue;
            if (sloupce[i].typ == FieldType::Integer)
                dbf.setValue(static_cast<int>(i), Value(static_cast<long long>(std::stoll(r[i]))));
            else if (sloupce[i].typ == FieldType::Float)
                dbf.setValue(static_cast<int>(i), Value(std::stod(r[i])));
            else
                dbf.setValue(static_cast<int>(i), Value(r[i]));
        }
        dbf.post();
    }
    dbf.close();
}

}  // namespace fptest
