#pragma once
// The action, check and message properties of the record facade.
//
// Actions are write-only Boolean properties: writing any value tidies,
// derives, computes, proposes, adds or removes on the current row.  Checks are
// read-only integers, 1 in order and 0 not (the colour checks answer
// field-state codes); they never change data.  Messages are write-only and
// show their text through the shared error report.
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/TypInfo.h"

namespace forest {

// A name looked up in a code list is in order when it is not empty (unless
// `prazdnyVPoradku`) and carries none of the lookup's "*" markers (a missing
// table, a missing code, a failure).
bool NazevZCiselnikuVPoradku(std::string_view nazev, bool prazdnyVPoradku = false);

// A thinning-table percentage for a species of a small share (below 25):
// divided or multiplied by the species' place in the built-in species list,
// at most 100.
std::int32_t UpravProcentoProbirkyDlePodilu(std::int32_t procento, std::int32_t zast, std::string_view zkratka);

// Append the action, check and message properties (EKolDotAkce.cpp) and the
// computation and proposal actions (EKolDotVypocty.cpp) to the facade's table.
void PridejAkcePrezentace(std::vector<fw::PropInfo>& tabulka);
void PridejVypoctyPrezentace(std::vector<fw::PropInfo>& tabulka);

}  // namespace forest
