/*
 * Collects the elements of a tree that satisfy a condition, with one set of selection rules shared
 * by a plain walker and a tool. Both compile the condition text before the walk; then Offer tests
 * an element and may add it to the output, ShouldGoInside decides whether its members are walked,
 * and MembersWalked is told when they are done. The found flag links these calls, so an element
 * has to be offered before the walk asks whether to enter it.
 */
#include "framework/T_select.h"

#include "framework/Elements.h"
#include "framework/Syntax.h"
#include "framework/E_Class.h"
#include "framework/creacond.h"

namespace fw {

void Selection::CheckNotEmpty(const std::string& condition) {
    if (RestIsBlank(condition, 1)) throw SyntaxExcept(kEmptySelectorCondition, 1);
}

void Selection::Prepare(const std::string& condition) {
    CheckNotEmpty(condition);
    // Dropped before compiling, so a text that fails to compile leaves no condition and test()
    // then rejects every element. A blank text throws earlier and leaves the previous condition in
    // place.
    condition_.reset();
    Prepare(CompileCondition(condition));
}

void Selection::Prepare(std::unique_ptr<TCondition> condition) {
    condition_ = std::move(condition);
    found_ = false;
}

bool Selection::ShouldGoInside(TElement* element, std::int32_t level) const {
    if (!dynamic_cast<TEntity*>(element)) return false;
    switch (kind_) {
    case SelectorKind::All: return true;
    case SelectorKind::First:
    case SelectorKind::AbsFirst: return !found_;
    // Elements at Maxlevel are still offered, just not entered. With Maxlevel 2 the root (level 1)
    // is entered since 1 < 2, while its members (level 2) are not.
    case SelectorKind::Level: return level < Maxlevel;
    }
    return false;
}

bool Selection::test(TElement* element) {
    if (!condition_) return false;
    condition_->SetInstance(0, element);
    return condition_->Evaluate();
}

void Selection::Offer(TElement* element, TEntity& output) {
    switch (kind_) {
    case SelectorKind::All:
        if (test(element) && (dynamic_cast<TOwnerElement*>(element) || dynamic_cast<TOwnerEntity*>(element)))
            output.AddElement(element);
        return;
    case SelectorKind::First: {
        const bool selected = test(element) && element->GetOwnersCount() >= 1;
        if (selected) output.AddElement(element);
        // Overwritten by every element offered, match or not, so it bars the walk only from the
        // entity just selected and not from its siblings.
        found_ = selected;
        return;
    }
    case SelectorKind::AbsFirst:
        if (found_) return;
        if (test(element) && element->GetOwnersCount() >= 1) {
            output.AddElement(element);
            found_ = true;
        }
        return;
    case SelectorKind::Level:
        if (test(element) && element->GetOwnersCount() >= 1) output.AddElement(element);
        return;
    }
}

void Selection::MembersWalked() {
    // The last member walked may have left the flag set; it must not count for what follows.
    // AbsFirst keeps its flag until the next Prepare.
    if (kind_ == SelectorKind::First) found_ = false;
}

// --- SelectorWalker ---------------------------------------------------------------

SelectorWalker::~SelectorWalker() = default;

void SelectorWalker::PrepareWalk() {
    if (!Output) Output = new TOwnerEntity("Selected elements");
    selection_.Prepare(Condition);
}

bool SelectorWalker::ShouldGoInside(TElement* element) { return selection_.ShouldGoInside(element, Level); }

bool SelectorWalker::ShouldProcessBefore(TElement*) { return true; }

void SelectorWalker::Process(TElement* element) { selection_.Offer(element, *Output); }

void SelectorWalker::WalkMembers(TElement* element) {
    TreeWalker::WalkMembers(element);
    selection_.MembersWalked();
}

}  // namespace fw

// --- The selector tools -------------------------------------------------------------

FP_DEFINE_CLASS(TSelector, fw::field<&Self::Condition>("Condition"))
FP_DEFINE_CLASS(TAllSelector)
FP_DEFINE_CLASS(TFirstSelector)
FP_DEFINE_CLASS(TAbsFirstSelector)
FP_DEFINE_CLASS(TLevelSelector, fw::prop<&Self::GetMaxlevel, &Self::SetMaxlevel>("Maxlevel"))

TSelector::~TSelector() = default;

TCondCreator* TSelector::ConditionCreator() {
    if (!creator_) {
        auto* creator = new TCondCreator("Condition Creator");
        creator_ = creator;
        AddTool(creator);
    }
    return creator_.get();
}

void TSelector::PrepareWalk() {
    // The tool does not own its Output, so a new one is also added as a member to keep it alive.
    // This happens before the condition is checked, so it exists even if that check throws.
    if (!GetOutput()) {
        auto* output = new TOwnerEntity("Selected elements");
        AddElement(output);
        SetOutput(output);
    }
    fw::Selection::CheckNotEmpty(Condition);
    TCondCreator* creator = ConditionCreator();
    creator->SetCommand(Condition);
    creator->Execute();
    selection_.Prepare(creator->TakeCondition());
}

bool TSelector::ShouldGoInside(TElement* element) { return selection_.ShouldGoInside(element, Level); }

bool TSelector::ShouldProcessBefore(TElement*) { return true; }

bool TSelector::ShouldProcessAfter(TElement*) { return false; }

void TSelector::Process(TElement* element) {
    // With no Output, or one that cannot hold members, elements are passed over without being
    // tested.
    auto* output = dynamic_cast<TEntity*>(GetOutput());
    if (output) selection_.Offer(element, *output);
}

void TSelector::WalkMembers(TElement* element) {
    TRecursor::WalkMembers(element);
    selection_.MembersWalked();
}

namespace fw {
void registerSelectors() {
    RegisterElementClass(TAllSelector::staticClass());
    RegisterElementClass(TFirstSelector::staticClass());
    RegisterElementClass(TLevelSelector::staticClass());
    RegisterElementClass(TAbsFirstSelector::staticClass());
}
}  // namespace fw
