#pragma once
// Corrections of the quantitative data of one loaded compartment: order of
// species and afforestation rows, growing stock, regeneration fellings,
// thinnings, afforestation areas, values taken over from the management set
// and the soil-improving share.  Each visits the elements of its level in
// set order and changes them in memory only; the caller saves the
// compartment.  Stock values are read and written through the plan tree's
// without-bark switch and stored rounded, halves to even.  Values entered by
// hand are overwritten unless an operation says otherwise.
#include "forest/model/E_LesOdd.h"

namespace tessaro {

// --- order
// Species rows of every storey by share, largest first; a storey where some
// row carried the single-row mark for felling (thinning) keeps it on its
// first row only.
void SeradDrevinyDleZastoupeni(forest::TOddeleni& o);
// Afforestation rows of every storey by their share, largest first.
void SeradZalesneniDleZastoupeni(forest::TOddeleni& o);

// --- growing stock
// A storey where the species whose stock lies 5 to 30 % above its control
// value make up more than 80 (shares counted once per and once for total
// stock) takes the control values for every species.
void SpravOdkornenaData(forest::TOddeleni& o);
// Stocks of SM, JD, BO and BK reduced for the zones II.AB and II.C of the
// national park.
void SnizZasobyZona2AB(forest::TOddeleni& o);
void SnizZasobyZona2C(forest::TOddeleni& o);
// Oak (DB, DBZ) of coppice storeys: table stock from the coppice-oak table,
// stocks from it by share and stocking.
void UpravZasobyVymladkovehoDubu(forest::TOddeleni& o);
// Storeys whose stock was ascertained by the tables (way 4): table stock and
// both stocks computed again.
void VypoctiZasobyZnovu(forest::TOddeleni& o);

// --- regeneration fellings
// Felling and thinning areas just around the group's area become the area;
// a felling then takes the whole stock of every species.
void UpravTezbyCelychSkupin(forest::TOddeleni& o);
// Felling volumes not entered by hand recomputed from stock per ha and area
// when they are more than 1 m3 off; never above the total stock.
void OpravKubikyTezbyObnovni(forest::TOddeleni& o);
// The reason of a felling in a storey under 80 years "0" or blank becomes
// "4" before the start of regeneration and "6" after it.
void OpravDuvodTez0Ml80LetNa4a6(forest::TOddeleni& o);

// --- thinnings
// Thinning values cleared in every storey of deductive felling budget ...
void SmazKubikyProbirek(forest::TOddeleni& o);
// ... except in stands whose special statuses (the "/"-joined list) hold the
// item "55" or the item "56" (whole items: "155" is no "55");
void SmazKubikyProbirekMimo55a56(forest::TOddeleni& o);
// ... except in stands with both a status "7" and a status "56";
void SmazKubikyProbirekMimo7a56(forest::TOddeleni& o);
// ... as SmazKubikyProbirekMimo55a56, only in storeys older than 40 years.
void SmazKubikyProbirekNad40(forest::TOddeleni& o);
// Thinning volumes of every storey with a thinning area; by the record
// facade's thinning table when the thinning-from-tables switch is on.
void DoplnKubikyProbirek(forest::TOddeleni& o);
// The same, leaving species whose thinning values were entered by hand.
void DoplnKubikyProbirekNechModre(forest::TOddeleni& o);
// The same as DoplnKubikyProbirek, only in storeys of deductive budget.
void PrepoctiKubikyProbirekDeduktivni(forest::TOddeleni& o);
// A thinning over the rest of the storey in deductive storeys before their
// regeneration that have stock and no thinning yet.
void NavrhniProbirkyBezTezeb(forest::TOddeleni& o);
// A thinning proposal for every storey.
void NavrhniProbirkyVsem(forest::TOddeleni& o);
// Storeys with a thinning volume get the thinning over the rest of the storey.
void NastavProbirkyNaZbytek(forest::TOddeleni& o);
// A hand-entered thinning percentage recomputes the volume where the thinning
// does not cover the group; 100 % takes the whole stock.
void UpravProbirky100(forest::TOddeleni& o);
// Thinning and cleaning areas filled from the group's area.
void DoplnPlochyProbirek(forest::TOddeleni& o);

// --- afforestation
void DoplnPlochuHolinyDoZalesneni(forest::TOddeleni& o);
void DoplnPlochuTezbyDoZalesneni(forest::TOddeleni& o);

// --- management set and rotation
void UpravPocatekObnovy(forest::TOddeleni& o);
void DoplnObmytiAObnovuDleHS(forest::TOddeleni& o);
// HOSP_ZP of every stand group from the set of its oldest storey; a group
// without storeys stays as it is.
void DoplnHospZpusobDleHS(forest::TOddeleni& o);
// Every storey's management set computed through the record facade's action
// (which asks before a hand-entered set is replaced).
void DoplnHSDleMorvik(forest::TOddeleni& o);
// Every storey's management set replaced by the one the rules give, each
// change shown.
void PrepisHSVypoctenym(forest::TOddeleni& o);

// --- soil-improving share
void SmazMZDKdeNemaByt(forest::TOddeleni& o);
void DoplnMZD(forest::TOddeleni& o);
void DoplnMZDNechModre(forest::TOddeleni& o);
void DoplnChybejiciMZD(forest::TOddeleni& o);

}  // namespace tessaro
