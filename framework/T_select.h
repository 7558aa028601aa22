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
// fw::Selection holds the selection of one walk; fw::SelectorWalker is the
// walk that uses it (the selector tools run the same).
#include <cstdint>
#include <memory>
#include <string>

#include "framework/T_Oper.h"
#include "framework/T_Recurs.h"

class TEntity;
class TElement;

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
