#pragma once
// The edit of one datum wherever a condition holds, and the replacement of a
// piece of text in the descriptions of stands and stand groups, over a whole
// generation-98 data set copied compartment by compartment into a target.
#include <string>

#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"

namespace tessaro {

// Every occurrence of `nahrazovany` in the stands' POR_TEXT_Vse and the
// stand groups' PSK_TEXT replaced, left to right, the inserted text not
// searched again; an empty text to replace changes nothing.
void NahradText(forest::TOddeleni& o, const std::string& nahrazovany, const std::string& cimNahradit);

// The run: the source (the unit's current data set) with its decision tables
// and code sets, a target chosen by the user (a fresh folder beside the
// source when it is the source's), brought to the current structure; on each
// compartment the text replacement when a text to replace is given (a text
// of blanks alone counts as none, as the window's check judges it), else the
// record facade's conditional edit; the backup question at the end.  True
// when every compartment was written.
bool UpravyDlePodminek(forest::TLesniCelek& celek, const std::string& podminka, const std::string& vlastnost,
                       const std::string& hodnota, const std::string& nahrazovany, const std::string& cimNahradit);

// The logic of the dialog TFSP_PodmUpr ("FSP_PodmUpr"), without a window.
class TFSP_PodmUprLogika {
public:
    void FormShow() { vysledek_ = false; }
    void ButOK() { vysledek_ = true; }
    void ButStor() { vysledek_ = false; }
    bool Vysledek() const { return vysledek_; }

    std::string EdPodm, EdProperty, EdHodnot, EdNahrazovany, EdCimNahradit;

private:
    bool vysledek_ = false;
};

}  // namespace tessaro
