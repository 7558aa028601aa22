#pragma once
// Walks over the levels of one loaded compartment, in set order, for the
// compartment corrections.  Each walk takes the members of a set before it
// visits them, so a visit may free the member it is given.
#include <string>
#include <type_traits>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"

namespace tessaro::pruchod {

template <class T>
std::vector<T*> clenove(forest::TLesniMnozina* m) {
    std::vector<T*> v;
    if (!m) return v;
    for (TElement* e : m->Members())
        if (auto* p = forest::JakoTrida<T>(e)) v.push_back(p);
    return v;
}

template <class F>
void dilce(forest::TOddeleni& o, F&& f) {
    for (forest::TDilec* d : clenove<forest::TDilec>(o.DilecMN())) f(*d);
}
template <class F>
void porosty(forest::TOddeleni& o, F&& f) {
    dilce(o, [&](forest::TDilec& d) {
        for (forest::TPorost* p : clenove<forest::TPorost>(d.PorostMNKdyzJe())) f(*p);
    });
}
template <class F>
void skupiny(forest::TOddeleni& o, F&& f) {
    porosty(o, [&](forest::TPorost& p) {
        for (forest::TPorostniSkupina* s : clenove<forest::TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe())) f(*s);
    });
}
template <class F>
void etaze(forest::TOddeleni& o, F&& f) {
    skupiny(o, [&](forest::TPorostniSkupina& s) {
        for (forest::TEtaz* e : clenove<forest::TEtaz>(s.EtazMNKdyzJe())) f(*e);
    });
}
template <class F>
void dreviny(forest::TEtaz& e, F&& f) {
    for (forest::TDrevina* d : clenove<forest::TDrevina>(e.DrevinaMNKdyzJe())) f(*d);
}
template <class F>
void dreviny(forest::TOddeleni& o, F&& f) {
    etaze(o, [&](forest::TEtaz& e) { dreviny(e, f); });
}
// The areal rows of a stand: stand groups, non-stocked land, other land and
// other areas.
template <class F>
void plosneRadky(forest::TPorost& p, F&& f) {
    for (auto* s : clenove<forest::TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe())) f(static_cast<forest::TLesniPlosnyPrvek&>(*s));
    for (auto* s : clenove<forest::TBezlesi>(p.BezlesiMNKdyzJe())) f(static_cast<forest::TLesniPlosnyPrvek&>(*s));
    for (auto* s : clenove<forest::TJinyPozemek>(p.JinyPozemekMNKdyzJe())) f(static_cast<forest::TLesniPlosnyPrvek&>(*s));
    for (auto* s : clenove<forest::TOstatni>(p.OstatniMNKdyzJe())) f(static_cast<forest::TLesniPlosnyPrvek&>(*s));
}
template <class F>
void plosneRadky(forest::TOddeleni& o, F&& f) {
    porosty(o, [&](forest::TPorost& p) { plosneRadky(p, f); });
}

// The area of the storey's stand group; 0 outside a group.
inline double plochaSkupiny(forest::TEtaz& e) {
    forest::TPorostniSkupina* s = e.OwnerPorostniSkupina();
    return s ? s->Plocha() : 0.0;
}

// Whether the field of the element was entered by hand (blue).
inline bool modra(TElement* prvek, const char* pole) {
    return forest::BarvaVlastnosti(prvek, pole) == forest::clAqua;
}
// Sets the field state; nothing on an element without field states.
inline void barva(TElement* prvek, const char* pole, forest::TColor b) {
    if (forest::VlastnostiPrvku(prvek)) forest::NastavBarvuVlastnosti(prvek, pole, b);
}

// Writes a field and marks the element edited when the value changes (the
// value is taken as the field's type: a text field takes any text).
template <class E, class V>
void zapis(E& prvek, V& pole, const std::type_identity_t<V>& hodnota) {
    if (pole == hodnota) return;
    pole = hodnota;
    prvek.SetBylEditovan(true);
}

}  // namespace tessaro::pruchod
