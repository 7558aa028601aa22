#pragma once
// Walkers of the forest side that count or sum over an element tree.  Each
// visits every element of its Input's tree once, the Input included, before
// its members.
#include <cstdint>
#include <string>

#include "framework/T_Recurs.h"
#include "framework/T_grp.h"

namespace forest {

// A number read as the locale's float conversion reads it: the locale's
// decimal separator only.  A text that is no such number raises
// std::invalid_argument.
double CisloVLokale(const std::string& text);

// Sums a numeric property over the tree.
class TSumaPodleProperty : public TRecursor {
    FP_CLASS(TSumaPodleProperty, TRecursor)
public:
    using TRecursor::TRecursor;

    std::string PropertaStr;  // the property summed
    double Suma = 0;          // the running sum

    bool ShouldGoInside(TElement*) override { return true; }
    bool ShouldProcessBefore(TElement*) override { return true; }
    // An element with the property adds its value read with the locale's
    // decimal separator; a value that is no number raises std::invalid_argument.
    void Process(TElement* element) override;
};

// Counts the elements of a class.
class TPocetPrvku : public TRecursor {
    FP_CLASS(TPocetPrvku, TRecursor)
public:
    using TRecursor::TRecursor;

    TElementClass PocitanaTrida = nullptr;  // the counted class
    std::int32_t pocetElement = 0;

    bool ShouldGoInside(TElement*) override { return true; }
    bool ShouldProcessBefore(TElement*) override { return true; }
    void Process(TElement* element) override;

protected:
    bool jePocitany(TElement* element) const;
};

// Counts the clearings: the elements of the class without members.
class TPocetHolin : public TPocetPrvku {
    FP_CLASS(TPocetHolin, TPocetPrvku)
public:
    using TPocetPrvku::TPocetPrvku;

    void Process(TElement* element) override;
};

// For every element of the visited class, counts its owners of the counted
// class; an owner of another class gives its own owners of the counted class.
class TPocetPrvkuVEntite : public TRecursor {
    FP_CLASS(TPocetPrvkuVEntite, TRecursor)
public:
    using TRecursor::TRecursor;

    TElementClass PocitanaTrida = nullptr;   // the counted class
    TElementClass NavstivenaTrida = nullptr; // the visited class
    std::int32_t pocetElement = 0;

    bool ShouldGoInside(TElement*) override { return true; }
    bool ShouldProcessBefore(TElement*) override { return true; }
    void Process(TElement* element) override;
};

// Runs its groupper on every entity of the tree.
class TRecurursivniGroupper : public TRecursor {
    FP_CLASS(TRecurursivniGroupper, TRecursor)
public:
    using TRecursor::TRecursor;

    // The groupper, created on first use and kept as a member of the walker.
    TGroupper* GetGroupper();
    // Frees the previous groupper and keeps the new one as a member.
    void SetGroupper(TGroupper* groupper);

    bool ShouldGoInside(TElement*) override { return true; }
    bool ShouldProcessBefore(TElement*) override { return true; }
    void Process(TElement* element) override;

private:
    fw::Weak<TGroupper> groupper_;
};

// Registers the classes of this module.
void registerLesniRekursory();

}  // namespace forest
