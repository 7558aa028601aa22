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
// of one member reported while its siblings go on).  The walker tools of the
// framework (TRecursor and its descendants) are technologies that add this
// walk to the tool they are.
#include <cstdint>
#include <string>
#include <vector>

class TElement;
class TEntity;

namespace fw {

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
    // the next member.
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
