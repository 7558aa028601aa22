#pragma once
// Selectors: walks that collect the elements satisfying a condition of the
// expression language into an output entity.  Four kinds:
//   All       every match (only elements that keep owners can be collected);
//   First     the outermost matches of every branch (a selected entity is
//             not entered);
//   AbsFirst  the first match in pre-order, and nothing after it;
//   Level     every match down to Maxlevel (the root is at level 1).
// Except for All, an element is collected only when it already has an owner.
// Every element offered is tested (AbsFirst stops testing once it has
// selected); a failure while testing one member is shown and the walk goes on.
//
// fw::Selection holds the selection of one walk; the selector tools
// (TAllSelector, TFirstSelector, TAbsFirstSelector, TLevelSelector) and
// fw::SelectorWalker, the same walk without a tool around it, use it.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/T_Oper.h"
#include "framework/T_Recurs.h"
#include "framework/creacond.h"

namespace fw {

enum class SelectorKind { All, First, AbsFirst, Level };

// The message of the syntax error raised for an empty condition (as the
// selectors have always spelt it).
inline constexpr const char* kEmptySelectorCondition = "Ocekavam indentifikator";

class Selection {
public:
    explicit Selection(SelectorKind kind) : kind_(kind) {}
    SelectorKind Kind() const { return kind_; }

    std::int32_t Maxlevel = 0;  // Level selectors

    // Compiles the condition and clears the found flag.  An empty or blank
    // condition raises SyntaxExcept "Ocekavam indentifikator" at position 1;
    // a condition that does not compile raises its own SyntaxExcept.
    void Prepare(const std::string& condition);
    // The same with a condition compiled by the caller.
    void Prepare(std::unique_ptr<TCondition> condition);
    // Raises the syntax error of an empty or blank condition text.
    static void CheckNotEmpty(const std::string& condition);
    // The compiled condition (null before Prepare).
    TCondition* Condition() const { return condition_.get(); }

    // Whether the walk enters the element at the given level.
    bool ShouldGoInside(TElement* element, std::int32_t level) const;
    // Tests the element and adds it to the output when it is selected.
    void Offer(TElement* element, TEntity& output);
    // After the members of an entity have been walked.
    void MembersWalked();

private:
    bool test(TElement* element);

    SelectorKind kind_;
    std::unique_ptr<TCondition> condition_;
    bool found_ = false;
};

class SelectorWalker : public TreeWalker {
public:
    explicit SelectorWalker(SelectorKind kind) : selection_(kind) {}
    ~SelectorWalker() override;

    std::string Condition;
    std::int32_t& Maxlevel() { return selection_.Maxlevel; }
    // The entity the selected elements are added to (not owned).  Left null,
    // the walk creates a TOwnerEntity named "Selected elements", which then
    // belongs to the caller.
    TEntity* Output = nullptr;
    std::string Name = "Selector";

    // Runs the selection from the root.  SyntaxExcept when the condition
    // does not compile (or is empty).
    void Select(TElement* root) { Walk(root); }
    const Selection& GetSelection() const { return selection_; }

    void PrepareWalk() override;
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    void Process(TElement* element) override;
    void WalkMembers(TElement* element) override;
    std::string WalkerName() const override { return Name; }

private:
    Selection selection_;
};

}  // namespace fw

// --- The selector tools -------------------------------------------------------------

// Input is the root, Condition the text; Execute leaves the selected elements
// as members of Output.  Without an Output, a TOwnerEntity named "Selected
// elements" is made and becomes the Output; it is kept as a member of the
// selector (freed with it unless it was added elsewhere too).  The condition
// is compiled by the selector's tool "Condition Creator".
class TSelector : public TRecursor {
    FP_CLASS(TSelector, TRecursor)
public:
    ~TSelector() override;

    std::string Condition;
    // The condition compiled by the last run (null before).
    TCondition* CompiledCondition() const { return selection_.Condition(); }
    // The compiling tool, created on first use and kept as a tool.
    TCondCreator* ConditionCreator();

    void PrepareWalk() override;
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldProcessAfter(TElement* element) override;
    void Process(TElement* element) override;
    void WalkMembers(TElement* element) override;

protected:
    explicit TSelector(fw::SelectorKind kind) : selection_(kind) {}
    fw::Selection selection_;

private:
    fw::Weak<TCondCreator> creator_;
};

class TAllSelector : public TSelector {
    FP_CLASS(TAllSelector, TSelector)
public:
    TAllSelector() : TSelector(fw::SelectorKind::All) {}
};

class TFirstSelector : public TSelector {
    FP_CLASS(TFirstSelector, TSelector)
public:
    TFirstSelector() : TSelector(fw::SelectorKind::First) {}
};

class TAbsFirstSelector : public TSelector {
    FP_CLASS(TAbsFirstSelector, TSelector)
public:
    TAbsFirstSelector() : TSelector(fw::SelectorKind::AbsFirst) {}
};

class TLevelSelector : public TSelector {
    FP_CLASS(TLevelSelector, TSelector)
public:
    TLevelSelector() : TSelector(fw::SelectorKind::Level) {}
    std::int32_t GetMaxlevel() const { return selection_.Maxlevel; }
    void SetMaxlevel(std::int32_t level) { selection_.Maxlevel = level; }
};

namespace fw {
// Registers the four selectors.
void registerSelectors();
}  // namespace fw
