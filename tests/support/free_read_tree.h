#pragma once
// Frees a tree the model reader returned and whatever its stored references
// reach outside it, which the caller owns as well (shared by the model-file
// tests and the fuzz target of the reader).
#include <unordered_set>
#include <vector>

#include "framework/Framework.h"

namespace fptest {

inline void FreeReadTree(TElement* root) {
    std::vector<TElement*> pending{root};
    std::vector<fw::Weak<TElement>> all;
    std::unordered_set<TElement*> seen;
    while (!pending.empty()) {
        TElement* e = pending.back();
        pending.pop_back();
        if (!e || !seen.insert(e).second) continue;
        all.emplace_back(e);
        if (auto* entity = dynamic_cast<TEntity*>(e))
            for (TElement* m : entity->Members()) pending.push_back(m);
        const fw::ClassInfo& cls = e->classInfo();
        for (int i = 0; i < cls.propCount(); ++i) {
            const fw::PropInfo& p = cls.prop(i);
            if (p.kind() == tkClass && p.readable() && p.writable() && !p.neverStored())
                pending.push_back(dynamic_cast<TElement*>(p.getObj(*e, p)));
        }
    }
    for (auto& w : all)
        if (TElement* e = w.get()) delete e;
}

}  // namespace fptest
