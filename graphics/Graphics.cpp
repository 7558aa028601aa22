/*
 * Registers the library's element classes and installs the group extender, which carries a group's
 * growth up through its owners. ExtendGroup works off a list of grown groups until no new
 * rectangle-entity owner turns up.
 */
#include "graphics/Graphics.h"

#include <unordered_set>
#include <vector>

#include "framework/T_grp.h"
#include "graphics/E_sptree.h"
#include "graphics/Geometry.h"
#include "graphics/Projection.h"

namespace graphics {

void ExtendGroup(TEntity& group, TElement& element) {
    auto* first = dynamic_cast<TRectEntity*>(&group);
    if (!first) return;
    first->ExtendBy(&element);
    // Remembers the groups already reached, so a shared owner or an ownership cycle cannot keep
    // the loop running.
    std::unordered_set<const TRectEntity*> done{first};
    std::vector<TRectEntity*> pending{first};
    while (!pending.empty()) {
        TRectEntity* grown = pending.back();
        pending.pop_back();
        for (int i = 0; i < grown->GetOwnersCount(); ++i) {
            auto* owner = dynamic_cast<TRectEntity*>(grown->GetOwner(i));
            if (!owner || !done.insert(owner).second) continue;
            owner->ExtendBy(grown);
            pending.push_back(owner);
        }
    }
}

void registerGraphics() {
    // The static initializer runs once; if it throws, the next call tries again.
    static const bool registered = [] {
        registerGeometry();
        registerProjections();
        registerSpaceTree();
        fw::SetGroupExtender(&ExtendGroup);
        return true;
    }();
    (void)registered;
}

}  // namespace graphics
