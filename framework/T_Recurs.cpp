/*
 * Walks an element tree depth first and lets overridable decisions choose what is processed and
 * entered. Walk handles the root and WalkMembers calls itself for the levels below, both sharing
 * Level and the path of entities being walked. TRecursor starts the walk from its Input,
 * TRecursorWithTools hands the decisions to tools, and TCustomRecursor puts compiled conditions in
 * front of those tools. PrepareWalk must run before the first decision, since that is where the
 * conditions are compiled.
 */
#include "framework/T_Recurs.h"

#include <algorithm>

#include "framework/E_Class.h"
#include "framework/Elements.h"
#include "framework/creacond.h"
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
    TEntity* entity = fw::elementAs<TEntity>(element);
    if (NotInside || !entity) return;
    // Only the entities above are checked, so one listed in two separate branches is walked twice.
    // If A holds B and B holds A, A is handled again as a member of B, but its members are not
    // entered a second time.
    if (std::find(path_.begin(), path_.end(), entity) != path_.end()) return;
    path_.push_back(entity);
    ++Level;
    const std::size_t count = entity->MemberCount();
    // The second test covers members removed while the loop runs: Member is not asked for an index
    // past the current end.
    for (std::size_t i = 0; i < count && i < entity->MemberCount(); ++i) {
        TElement* member = entity->Member(i);
        if (!member) continue;
        std::string name;
        try {
            // The name is taken before any processing so that the handler below can print it
            // without touching the member, which may be gone by then.
            name = member->GetName();
            if (ShouldProcessBefore(member)) Process(member);
            if (ShouldGoInside(member)) WalkMembers(member);
            if (ShouldProcessAfter(member)) Process(member);
        } catch (const EAbortWalk&) {
            // Each level undoes its own step as the exception passes, so Level and path_ are back
            // at the root's state when it reaches Walk.
            --Level;
            path_.pop_back();
            throw;
        } catch (...) {
            platform::ui::message("chyba při načítaní elementu \"" + name + "\" recursorem \"" + WalkerName() + "\"");
        }
    }
    --Level;
    path_.pop_back();
}

bool TreeWalker::ShouldGoInside(TElement* element) { return fw::elementAs<TEntity>(element) != nullptr; }

bool TreeWalker::ShouldProcessBefore(TElement*) { return false; }

bool TreeWalker::ShouldProcessAfter(TElement*) { return false; }

void TreeWalker::Process(TElement*) {}

void TreeWalker::PrepareWalk() {}

std::string TreeWalker::WalkerName() const { return {}; }

}  // namespace fw

// --- The walker tools -------------------------------------------------------------

FP_DEFINE_CLASS(TRecursor,
    fw::prop<[](TRecursor& r) { return r.NotInside; }, [](TRecursor& r, bool v) { r.NotInside = v; }>("NotInside"),
    fw::prop<[](TRecursor& r) { return r.Level; }, [](TRecursor& r, std::int32_t v) { r.Level = v; }>("Level"))

FP_DEFINE_CLASS(TRecursorWithTools,
    fw::prop<&Self::GetBeforeTool, &Self::SetBeforeTool>("BeforeTool"),
    fw::prop<&Self::GetAfterTool, &Self::SetAfterTool>("AfterTool"),
    fw::prop<&Self::GetQGoInsideTool, &Self::SetQGoInsideTool>("QGoInsideTool"))

FP_DEFINE_CLASS(TCustomRecursor,
    fw::field<&Self::BeforeCondition>("BeforeCondition"),
    fw::field<&Self::AfterCondition>("AfterCondition"),
    fw::field<&Self::GoInsideCondition>("GoInsideCondition"))

void TRecursor::DoExecute() {
    TTechnology::DoExecute();
    Walk(GetInput());
}

bool TRecursorWithTools::ShouldGoInside(TElement* element) {
    TTool* tool = GetQGoInsideTool();
    // True for an element that is not an entity leads nowhere, because WalkMembers turns it away.
    if (!dynamic_cast<TEntity*>(element) || !tool) return true;
    tool->SetInput(element);
    tool->Execute();
    return tool->GetOutput() != nullptr;
}

bool TRecursorWithTools::ShouldProcessBefore(TElement* element) {
    if (TTool* tool = GetBeforeTool()) {
        tool->SetInput(element);
        tool->Execute();
    }
    return false;
}

bool TRecursorWithTools::ShouldProcessAfter(TElement* element) {
    if (TTool* tool = GetAfterTool()) {
        tool->SetInput(element);
        tool->Execute();
    }
    return false;
}

TCustomRecursor::~TCustomRecursor() = default;

void TCustomRecursor::PrepareWalk() {
    // The roles are compiled in turn, each replaced as soon as its text compiles. If
    // AfterCondition fails, before_ already holds its new condition while after_ and goInside_
    // keep the old ones.
    TCondCreator creator;
    const auto compile = [&creator](const std::string& text, std::unique_ptr<TCondition>& role) {
        if (text.empty()) return;
        creator.SetCommand(text);
        creator.Execute();
        role = creator.TakeCondition();
    };
    compile(BeforeCondition, before_);
    compile(AfterCondition, after_);
    compile(GoInsideCondition, goInside_);
}

// The condition must not be null, so callers test the role first. The element is set as instance 0
// before evaluating.
bool TCustomRecursor::holds(const std::unique_ptr<TCondition>& condition, TElement* element) {
    condition->SetInstance(0, element);
    return condition->Evaluate();
}

bool TCustomRecursor::ShouldProcessBefore(TElement* element) {
    if (!before_ || !holds(before_, element)) return false;
    return TRecursorWithTools::ShouldProcessBefore(element);
}

bool TCustomRecursor::ShouldProcessAfter(TElement* element) {
    if (!after_ || !holds(after_, element)) return false;
    return TRecursorWithTools::ShouldProcessAfter(element);
}

bool TCustomRecursor::ShouldGoInside(TElement* element) {
    // Without a condition the go-inside tool is not run either, even if one is set.
    if (!goInside_) return true;
    if (!holds(goInside_, element)) return false;
    return TRecursorWithTools::ShouldGoInside(element);
}

namespace fw {
void registerRecursors() {
    RegisterElementClass(TRecursorWithTools::staticClass());
    RegisterElementClass(TCustomRecursor::staticClass());
}
}  // namespace fw
