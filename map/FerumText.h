#pragma once
// Texts of GIS blocks.  A block stores its texts in one of four code pages
// (the code-page numbers of INFO.TXT): 0 IBM, 1 Latin 2 (code page 852),
// 2 Kamenický, 3 Windows-1250.  They become UTF-8 once, when the block is
// read: a Latin 2 text first goes through the 38-letter table read
// backwards (852 codes of those letters become their 1250 codes, every other
// byte stays), then every text is read as Windows-1250, a byte without a
// character becoming the C1 control of the same number, so nothing is lost.
#include <string>
#include <string_view>

namespace ferum {

enum TCodePage { cpIBM = 0, cpLatin2 = 1, cpKamenickych = 2, cpWindows = 3 };

// Windows-1250 to code page 852 for the 38 Czech and Slovak letters
// "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž"; every other byte is kept.
std::string WindowsToLatin2(std::string_view bytes);
// The same table read backwards.
std::string Latin2ToWindows(std::string_view bytes);

// The bytes of a block text as UTF-8 (see above).
std::string BlockTextToUtf8(std::string_view bytes, int codePage);

}  // namespace ferum
