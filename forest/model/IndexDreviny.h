#pragma once
// The built-in list of 82 tree species with their thinning groups, and the
// thinning percentage that the model proposes for a species row from the
// built-in thinning tables.  Pure functions; a malformed abbreviation is
// reported once per run ("Chybné zadání dřeviny").
#include <string>
#include <string_view>

namespace forest {

// a..z turned into A..Z; every other character (or byte) unchanged.
char VelkePismenoASCII(char znak);
std::string VelkaPismenaASCII(std::string_view text);

// The first 3 characters without blanks, upper-cased; two characters get a
// blank appended.  Fewer than two report the malformed abbreviation and come
// back as they are.
std::string NormalizujZkratkuDreviny(std::string_view zkratka);

// The position 1..82 of the species in the built-in list; 83 when it is not there.
int IndexDreviny(std::string_view zkratka);
// The thinning group 0..13 of the species; 14 when it is not in the list.
int SkupinaDrevinyProbirek(std::string_view zkratka);

// The proposed thinning percentage for a species at a stocking (tenths), an
// age, the second letter of the forest type, an absolute site index, its
// share and the rest of the storey (100 - share).  99 for species without a
// thinning table.
int ProcentoTVzTabulek(std::string_view zkratka, int zakmeneni, int vek, char pismenoLT, int bonita, int podil,
                       int zbytek);

// Forgets that the malformed abbreviation was reported (start of a run, tests).
void ZapomenOhlaseniZkratky();

}  // namespace forest
