#pragma once
// Recomputation in the plan tree: the stock forms and proposed fellings of
// the species rows derived from the form entered by hand, and the storey and
// stand-group values that follow a changed area.  Values entered by hand
// (blue field states) stay; the without-bark switch is suspended while the
// stored with-bark values are worked on.  Questions go through the shared
// four-answer dialog and their "to all" answers live for the run (StavModelu).
#include <cstdint>

#include "forest/model/E_LesOdd.h"

namespace forest {

// --- species row: values computed on read ---------------------------------------------

std::int32_t VypoctenaDR_ZAS_HAzTabulek(TDrevina& d);
std::int32_t VypoctenaDR_ZAS_CELzTabulek(TDrevina& d);
// The stock per hectare / total stock the stored entry kind stands for; an
// unknown kind or a group without area reports (naming the row) and falls
// back to the tables.
std::int32_t KontrolniDR_ZAS_HA(TDrevina& d);
std::int32_t KontrolniDR_ZAS_CEL(TDrevina& d);
std::int32_t SpocteneN_ProcentoTV(TDrevina& d);
std::int32_t SpocteneN_ObjemHaTV(TDrevina& d);
std::int32_t SpocteneDR_TV(TDrevina& d);
std::int32_t KontrolniN_ObjemHaTV(TDrevina& d);
TZpZadTV ZpZadTVT(TDrevina& d);
void SetZpZadTVT(TDrevina& d, TZpZadTV druh);
TZpZadZas ZpZadZasT(TDrevina& d);
void SetZpZadZasT(TDrevina& d, TZpZadZas druh);
bool MamodrouBarvuVZasobach(TDrevina& d);
// DR_ZAS_CEL / the mean-stem volume of the tables; 0 (reported once per run)
// when the tables give no mean stem.
std::int32_t POCET_KMENUVypocteny(TDrevina& d);
double VYCETNI_ZAKLADNATabul(TDrevina& d);
double RedukovanaPlocha(TDrevina& d);
std::int32_t PrumerTloustTV(TDrevina& d);
std::int32_t PrumerTloustTVzeSpoctenehoProcentaTV(TDrevina& d);
// The growth-table increments of the row (0 without a code-list hub; without
// bark while the switch is on) and what the row's reduced area makes of them.
std::int32_t BeznyPrirTab(TDrevina& d);
std::int32_t PMPTab(TDrevina& d);
std::int32_t CPPTab(TDrevina& d);
std::int32_t BeznyPrirSkut(TDrevina& d);
std::int32_t CPPSkut(TDrevina& d);
std::int32_t PMPSkut(TDrevina& d);
// The stored current increment when there is one, else the computed one; a
// value above 999 is reported and reads 999.
std::int32_t DR_CBP(TDrevina& d);
// The absolute site index from the height and age; whether they agree.
std::int32_t BON_AVypoctena(TDrevina& d);
bool VyskaAVekVPoradku(TDrevina& d);

// --- species row and storey: recomputations -------------------------------------------

void PrepoctiProbirkuDreviny(TDrevina& d);
void PrepoctiProbirkyEtaze(TEtaz& e);
void PrepoctiTOdreviny(TDrevina& d);
void PrepoctiTOetaze(TEtaz& e);
void PrepoctiZasobyEtaze(TEtaz& e);
void PrepoctiZasobuDreviny(TDrevina& d);
void PrepoctiZastoupeniZeZasob(TEtaz& e);
// 0: every row's stock by share; 1: none; 2: both kinds.
int DruhZadaniZasobEtaze(TEtaz& e);
TDrevina* DrevinaProDorovnani(TEtaz& e);
bool ExistujeJedinaProTO_P(TEtaz& e);
bool ExistujeJedinaProTV_P(TEtaz& e);

// --- area changes ---------------------------------------------------------------------

void SetPSK_P_KEV(TPorostniSkupina& p, double plocha);
void SetPSK_KVAL_Vypocet(TPorostniSkupina& p, std::int32_t kval);
void SetPSK_KVAL_BezVypoctu(TPorostniSkupina& p, std::int32_t kval);
// KVAL_P := k; the own area from Plocha0 (k other than 0 and 1) or Vymera.
void NastavPlochuDleKVAL_P(TLesniPlosnyPrvek& p, std::int32_t kval);
void NastavPriznakyMenitDleBarev(TPorostniSkupina& p);
void PrepoctiSkupinuSeZasobami(TPorostniSkupina& p);
void PrepoctiSkupinuBezZasob(TPorostniSkupina& p);
void PrepoctiEtazePoZmenePlochy(TPorostniSkupina& p);
void RozdelParcialniPlochy(TPorostniSkupina& p);

void SetTV_P_KEV(TEtaz& e, double plocha);
void SetTO_P_KEV(TEtaz& e, double plocha);
void SetZAL_P_KEV(TEtaz& e, double plocha);
void SetTO_P_ZAL(TEtaz& e, double plocha);

void SpoctiPodil_TO_P(TOddeleni& o);
void NastavPriznakyMenit(TOddeleni& o);

// The most storeys whose hand-entered partial areas are weighed.
inline constexpr int MaxEtaziParcialnichPloch = 20;

}  // namespace forest
