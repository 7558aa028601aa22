#pragma once
// The depth-first walk of an element tree.
//
// A walker starts at a root element and asks itself at every element whether
// to process it before its members, whether to descend into it, and whether to
// process it again after its members.  Subclasses override the decisions and
// the processing step; the model-file writer, the selectors, the renderers and
// the forest counters are walkers.
//
// fw::TreeWalker holds the walk itself (levels, the member loop, the failure
// of one member reported while its siblings go on) and can be used on its
// own.  The walker tools (TRecursor and its descendants) are technologies
// that walk their Input with it.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/T_Oper.h"
#include "framework/Tools.h"

namespace fw {

// Raised to abandon a whole walk: the member loop passes it on instead of
// reporting it and going on with the next member.
class EAbortWalk : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TreeWalker {
public:
    TreeWalker() = default;
    TreeWalker(const TreeWalker&) = delete;
    TreeWalker& operator=(const TreeWalker&) = delete;
    virtual ~TreeWalker();

    // When true the walk never descends into members.
    bool NotInside = false;
    // The depth counter, 1 at the root: while an element at depth d (the
    // root has depth 0) is processed, Level is d + 1.
    std::int32_t Level = 0;

    // Walks from the root: Level := 1; nothing more without a root;
    // PrepareWalk; process before, walk the members, process after, as the
    // decisions say.  Failures in these steps reach the caller.
    void Walk(TElement* root);

    // The members of an entity, in order, Level one deeper.  The member
    // count is taken once: members appended meanwhile are not visited.  A
    // failure while handling one member is shown ("chyba při načítaní
    // elementu "<member>" recursorem "<walker>"") and the walk goes on with
    // the next member.  An EAbortWalk is passed on and ends the walk.
    virtual void WalkMembers(TElement* element);
    // Base: the element is an entity.
    virtual bool ShouldGoInside(TElement* element);
    // Base: false.
    virtual bool ShouldProcessBefore(TElement* element);
    virtual bool ShouldProcessAfter(TElement* element);
    // Base: nothing.
    virtual void Process(TElement* element);
    virtual void PrepareWalk();

    // The walker's name in the failure message.
    virtual std::string WalkerName() const;

private:
    // The entities being walked, root first: an entity that holds itself (or
    // one of the entities above it) is not entered again.
    std::vector<const TEntity*> path_;
};

}  // namespace fw

// --- The walker tools -------------------------------------------------------------

// A technology that walks the tree of its Input (NotInside and Level are
// published).  The base of the walkers; not registered by name.
class TRecursor : public TTechnology, public fw::TreeWalker {
    FP_CLASS(TRecursor, TTechnology)
public:
    using TTechnology::TTechnology;

protected:
    // The walk from Input; results are what Process produces.
    void DoExecute() override;
    std::string WalkerName() const override { return GetName(); }
};

// A walker whose decisions are tools (not owned): the before and after tools
// get each element as Input and run (the tool is the processing; Process is
// never called), and the go-inside tool answers by leaving an Output.
class TRecursorWithTools : public TRecursor {
    FP_CLASS(TRecursorWithTools, TRecursor)
public:
    using TRecursor::TRecursor;

    TTool* GetBeforeTool() const { return before_.get(); }
    void SetBeforeTool(TTool* tool) { before_ = tool; }
    TTool* GetAfterTool() const { return after_.get(); }
    void SetAfterTool(TTool* tool) { after_ = tool; }
    TTool* GetQGoInsideTool() const { return goInside_.get(); }
    void SetQGoInsideTool(TTool* tool) { goInside_ = tool; }

    // True for an element that is not an entity or without a go-inside
    // tool; otherwise whether the tool, run on the element, left an Output.
    bool ShouldGoInside(TElement* element) override;
    // Runs the before (after) tool on the element; always false.
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldProcessAfter(TElement* element) override;

private:
    fw::Weak<TTool> before_, after_, goInside_;
};

// A walker guarded by conditions of the expression language: the tools run
// only on elements that satisfy the before and after conditions, and the walk
// enters only entities that satisfy the go-inside condition.  The conditions
// are compiled as each walk starts (an empty text keeps the role's previous
// condition); a condition that does not compile raises SyntaxExcept out of
// Execute.
class TCustomRecursor : public TRecursorWithTools {
    FP_CLASS(TCustomRecursor, TRecursorWithTools)
public:
    using TRecursorWithTools::TRecursorWithTools;
    ~TCustomRecursor() override;

    std::string BeforeCondition;
    std::string AfterCondition;
    std::string GoInsideCondition;

    void PrepareWalk() override;
    // Without a before (after) condition false; otherwise the tool runs on
    // the elements that satisfy it, and the answer is false.
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldProcessAfter(TElement* element) override;
    // Without a go-inside condition true; otherwise false for an element
    // that does not satisfy it, else the answer of the go-inside tool.
    bool ShouldGoInside(TElement* element) override;

private:
    static bool holds(const std::unique_ptr<TCondition>& condition, TElement* element);
    std::unique_ptr<TCondition> before_, after_, goInside_;
};

namespace fw {
// Registers TRecursorWithTools and TCustomRecursor.
void registerRecursors();
}  // namespace fw
