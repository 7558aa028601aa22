#pragma once
// Operations on whole elements of the plan tree: the felling map's areas put
// onto storeys, deep copies, clearing a storey's fellings or afforestation,
// merging stand groups, a group's area from its storeys, stand descriptions
// of the old plan records, look-ups of groups and site types, and small code
// helpers of the loaders.
#include <cstdint>
#include <string>
#include <vector>

#include "forest/model/E_LesOdd.h"

namespace forest {

// --- felling map ----------------------------------------------------------------------------

double Skup_TO_P(TPorostniSkupina& p);
void SetSkup_TO_P(TPorostniSkupina& p, double plocha);
double Skup_TV_P(TPorostniSkupina& p);
void SetSkup_TV_P(TPorostniSkupina& p, double plocha);
double Skup_PRO_P(TPorostniSkupina& p);
void SetSkup_PRO_P(TPorostniSkupina& p, double plocha);
double Skup_TV_PRO_P(TPorostniSkupina& p);
void SetSkup_TV_PRO_P(TPorostniSkupina& p, double plocha);
void SetSkup_PomRek_DomVyst(TPorostniSkupina& p, double plocha);
// The area of the intervention kind of the hatching code SRAFA; other codes
// read 0 and ignore a write.
double Pl_Zasahu_P0135(TPorostniSkupina& p);
void SetPl_Zasahu_P0135(TPorostniSkupina& p, double plocha);
void SetTO_NAL_P0135(TEtaz& e, const std::string& kod);
void SetTO_ZPUSOB_P0135(TEtaz& e, const std::string& kod);

// --- copies (new rows, RId -1, the source's field states) -------------------------------------

TPorost* KopieBezSkupin(TPorost& por);
TPorost* KopieCela(TPorost& por);
TPorostniSkupina* KopieSEtazemi(TPorostniSkupina& p);
TEtaz* KopieSDrevinami(TEtaz& e);
TDrevina* KopieSPoskozenimi(TDrevina& d);

// --- clearing a storey -------------------------------------------------------------------------

void NastavProbirkuNaZbytek(TEtaz& e);
void ZrusTV(TEtaz& e);
void SmazKubikyProbirek(TEtaz& e);
void ZrusTO(TEtaz& e);
void ZrusZalesneni(TEtaz& e);

// --- groups ------------------------------------------------------------------------------------

// Merges the stand groups named in the "/"-separated list into the first
// one; a merged group that was stored goes to the stand's deleted groups
// and its storeys, now under the first group, are linked to that group.
void SlucSkupinyDleSeznamu(TDilec& dil, std::string seznam, bool prepocitat);
// The group's area from its storeys' partial areas.
void PrepocitejZEtazi(TPorostniSkupina& p);
void DoplnPopisyPorostuZTLH(TOddeleni& odd, const std::vector<TOwPopisText*>& bloky);

struct NalezenaSkupina {
    TPorostniSkupina* skupina = nullptr;
    bool jedina = true;
    bool chyba = false;
};
NalezenaSkupina NajdiSkupinuDleTake(TPorostMN& porosty, const std::string& oznaceni);
// Whether the group's "také::" list names the label; `chyba` is set when the
// list is malformed.
bool JeSkupinaVSeznamuTake(TPorostniSkupina* p, const std::string& oznaceni, bool& chyba);
std::string PrvniVolnePismeno(TLesniMnozina& mnozina);
// The site-type group of the largest area (at most 100 distinct ones are
// counted; groups without a site type count for none).
std::string SLTSNejvetsiPlochouPorostu(TPorost& por);
std::string SLTSNejvetsiPlochouOddeleni(TOddeleni& odd);
inline constexpr int MaxSkupinSLT = 100;

bool JeUrovenNadrazenaNeboStejna(int a, int b);
int TiskZTextu(const std::string& text);
// "tisknout", "netisknout", "podle dat"; other codes leave the text unchanged.
void TextTisku(int tisk, std::string& text);

}  // namespace forest
