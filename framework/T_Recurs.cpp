#include "framework/T_Recurs.h"

#include <algorithm>

#include "framework/Elements.h"
#include "platform/ui/ui.h"

namespace fw {

TreeWalker::~TreeWalker() = default;

void TreeWalker::Walk(TElement* root) {
    Level = 1;
    path_.clear();
    if (!root) return;
    PrepareWalk();
    if (ShouldProcessBefore(root)) Process(root);
    if (ShouldGoInside(root)) WalkMembers(root);
    if (ShouldProcessAfter(root)) Process(root);
}

void TreeWalker::WalkMembers(TElement* element) {
    auto* entity = dynamic_cast<TEntity*>(element);
    if (NotInside || !entity) return;
    if (std::find(path_.begin(), path_.end(), entity) != path_.end()) return;
    path_.push_back(entity);
    ++Level;
    const std::size_t count = entity->MemberCount();
    for (std::size_t i = 0; i < count && i < entity->MemberCount(); ++i) {
        TElement* member = entity->Member(i);
        if (!member) continue;
        std::string name;
        try {
            name = member->GetName();
            if (ShouldProcessBefore(member)) Process(member);
            if (ShouldGoInside(member)) WalkMembers(member);
            if (ShouldProcessAfter(member)) Process(member);
        } catch (...) {
            platform::ui::message("chyba při načítaní elementu \"" + name + "\" recursorem \"" + WalkerName() + "\"");
        }
    }
    --Level;
    path_.pop_back();
}

bool TreeWalker::ShouldGoInside(TElement* element) { return dynamic_cast<TEntity*>(element) != nullptr; }

bool TreeWalker::ShouldProcessBefore(TElement*) { return false; }

bool TreeWalker::ShouldProcessAfter(TElement*) { return false; }

void TreeWalker::Process(TElement*) {}

void TreeWalker::PrepareWalk() {}

std::string TreeWalker::WalkerName() const { return {}; }

}  // namespace fw
