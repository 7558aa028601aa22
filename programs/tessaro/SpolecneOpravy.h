#pragma once
// Steps the correction, condition and selection runs share.
#include "forest/unit/E_lesCel.h"
#include "programs/tessaro/BehPrevodu.h"

namespace tessaro {

// The unit's skip-colour flag cleared for a run (the colour states of every
// field are loaded and saved with each compartment) and given back after it.
class SBarvami {
public:
    explicit SBarvami(forest::TLesniCelek& celek) : celek_(celek), puvodni_(celek.PreskocitBarvy) {
        celek.PreskocitBarvy = false;
    }
    ~SBarvami() { celek_.PreskocitBarvy = puvodni_; }
    SBarvami(const SBarvami&) = delete;
    SBarvami& operator=(const SBarvami&) = delete;

private:
    forest::TLesniCelek& celek_;
    bool puvodni_;
};

// The five management-set decision tables of the unit (missing files
// reported) and the code sets of the code-list container read from the
// run's open source.
void NactiRozhodovani(TBehPrevodu& beh, forest::TLesniCelek& celek);
// The source opened (as `zpusob` says), then NactiRozhodovani.
void OtevriZdrojSRozhodovanim(TBehPrevodu& beh, forest::TLesniCelek& celek, OtevreniZdroje zpusob);

}  // namespace tessaro
