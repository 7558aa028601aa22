#pragma once
// The checks of stand groups and land rows, of storeys, of species, damage
// and afforestation rows and the comparison with the GIS area and harvest
// tables: the functions the catalogue rows point to, and what they share.
#include <string>
#include <string_view>
#include <vector>

#include "forest/model/E_LesOdd.h"
#include "programs/brandel/Kontroly.h"

namespace brandel {

// --- What the checks share ------------------------------------------------------------------

// An area in fixed notation with the decimals and significant digits given,
// the locale's decimal separator ("1,100").
std::string TextPlochy(double hodnota, int desetinna, int platnych);
inline std::string TextPlochy3(double hodnota) { return TextPlochy(hodnota, 3, 6); }
// The template with each "{}" replaced by the next of the values.
std::string SablonaZ(std::string_view sablona, const std::vector<std::string>& hodnoty);
// A property of the element as text.
inline std::string Hodnota(TElement* prvek, std::string_view vlastnost) {
    return prvek->GetPropertyValue(vlastnost);
}

// The members of the set that are of the class, in set order.
template <class T, class M>
std::vector<T*> RadkyMnoziny(M* mnozina) {
    std::vector<T*> v;
    if (!mnozina) return v;
    for (TElement* e : mnozina->Members())
        if (T* p = forest::JakoTrida<T>(e)) v.push_back(p);
    return v;
}

// --- Stand groups and land rows -------------------------------------------------------------

void Skupina83(Kontext& k);
void Skupina111(Kontext& k);
void Skupina114(Kontext& k);
void Skupina25(Kontext& k);
void Skupina105(Kontext& k);
void Skupina107(Kontext& k);
void Skupina108(Kontext& k);
void Skupina117(Kontext& k);
void Skupina96(Kontext& k);
// The area family of the current group or land row (68, 69, 98: the row's
// number says which).
void Plochy68(Kontext& k);
void Plochy69(Kontext& k);
void Plochy98(Kontext& k);
void Pozemek117(Kontext& k);

// --- Storeys: codes, management set and interventions -----------------------------------------

void Etaz10(Kontext& k);
void Etaz62(Kontext& k);
void Etaz63(Kontext& k);
void Etaz64(Kontext& k);
void Etaz41(Kontext& k);
void Etaz57(Kontext& k);
void Etaz67(Kontext& k);
void Etaz104(Kontext& k);
void Etaz89(Kontext& k);
void Etaz91(Kontext& k);
void Etaz90(Kontext& k);
void Etaz93(Kontext& k);
void Etaz92(Kontext& k);
void Etaz112(Kontext& k);
void Etaz118(Kontext& k);

// --- Storey labels of a stand -------------------------------------------------------------------

// The first two characters of the label without blanks as an integer; -2
// when they are no number.
std::int32_t CisloEtaze(std::string_view oznaceni);
// Over every storey of every group of the stand whose label has the same
// number: those whose third character is a blank (a label shorter than three
// characters is not counted and shows a notice); those with an index letter;
// whether the label is not the only one of its kind (a label no storey of
// the stand carries shows a notice and counts as not unique).
std::int32_t PocetEtaziBezIndexu(forest::TPorost& porost, std::string_view oznaceni);
bool MaEtazBezIndexu(forest::TPorost& porost, std::string_view oznaceni);
std::int32_t PocetEtaziSIndexem(forest::TPorost& porost, std::string_view oznaceni);
bool MaEtazSIndexem(forest::TPorost& porost, std::string_view oznaceni);
bool EtazNeniJedinecna(forest::TPorost& porost, std::string_view oznaceni);
// The label equals its normalised form.
bool OznaceniEtazeJeSpravne(std::string_view oznaceni);

// --- Storeys: clearings, afforestation, areas, stocking and labels ------------------------------

void Etaz42(Kontext& k);
void Etaz43(Kontext& k);
void Etaz44(Kontext& k);
void Etaz45(Kontext& k);
void Etaz46(Kontext& k);
void Etaz100(Kontext& k);
void Etaz47(Kontext& k);
void Etaz49(Kontext& k);
void Etaz50(Kontext& k);
void Etaz51(Kontext& k);
void Etaz52(Kontext& k);
void Etaz53(Kontext& k);
void Etaz54(Kontext& k);
void Etaz56(Kontext& k);
void Etaz59(Kontext& k);
void Etaz60(Kontext& k);
void Etaz58(Kontext& k);
void Etaz55(Kontext& k);
void Etaz82(Kontext& k);
void Etaz85(Kontext& k);
void Etaz122(Kontext& k);
void Etaz86(Kontext& k);
void Etaz87(Kontext& k);

// --- Species rows, damage rows and afforestation rows --------------------------------------------

void Drevina33(Kontext& k);
void Drevina34(Kontext& k);
void Drevina35(Kontext& k);
void Drevina110(Kontext& k);
void Drevina109(Kontext& k);
void Drevina113(Kontext& k);
void Drevina121(Kontext& k);
void Drevina65(Kontext& k);
void Drevina66(Kontext& k);
void Drevina94(Kontext& k);
void Drevina95(Kontext& k);
void Poskozeni37(Kontext& k);
void Poskozeni88(Kontext& k);
void Zalesneni48(Kontext& k);

// --- The GIS area and harvest tables -------------------------------------------------------------

// The compartment passes: the rows of P0110 with the stand, group and land
// row each names (marks and summed areas left in the tree), and the rows of
// P0135 into the groups with the felling areas compared.
void KontrolaOddeleniVP0110(Kontext& k);
void KontrolaTezebVP0135(Kontext& k);
// The current group or land row: not marked by P0110 (72), its area P0
// (70) and registered area (71) against the sums from P0110.
void PrvekNeniVP0110(Kontext& k);
void PlochaP0ProtiP0110(Kontext& k);
void VymeraProtiP0110(Kontext& k);

}  // namespace brandel
