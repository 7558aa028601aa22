#pragma once
// Old plan records made field by field for the tests of their reader and of
// the forest unit's loader.
#include <map>
#include <string>

#include "forest/db/Dtb_les.h"

namespace fptest {

// A record of the given fields (number -> text); numbers are right-aligned
// in their columns, every other column blank.
inline std::string zaznamLHP160(const std::map<int, std::string>& pole) {
    std::string r(160, ' ');
    for (const auto& [n, text] : pole) {
        const auto [od, sirka] = forest::TUnivStareLHP::Sloupce(n);
        const std::string t = text.substr(0, static_cast<std::size_t>(sirka));
        r.replace(static_cast<std::size_t>(od - 1 + sirka) - t.size(), t.size(), t);
    }
    return r;
}

}  // namespace fptest
