#pragma once
// Grouping and the element index.
//
// Grouping files an element into a tree of group entities keyed by the
// values of chosen properties, creating the groups on demand: one level of
// groups per property list of the criterion, each group named by the list's
// catenation of the element's values ("___" when that is empty).  Pairs of
// property names copy values from the element into its group.
//
// The element index is a sorted key list over the members of an entity for
// lookup by a key made of the element's name and its "SPACEID" property.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/E_type.h"
#include "framework/Tools.h"

// A property list that also names the classes of the groups it makes:
// OwnerClassName for the group, and a socket of class SocketClassName named
// SocketName made inside each new group, into which the elements go.
class TPropsAndClass : public TPropertyList {
    FP_CLASS(TPropsAndClass, TPropertyList)
public:
    std::string OwnerClassName;
    std::string SocketName;
    std::string SocketClassName;
};

namespace fw {

// Called after an element was filed into a group, so that groups that keep a
// bounding rectangle (the map engine's rectangle entities) grow to include
// it, with all their owners upwards.  The map engine installs it; none by
// default.
using GroupExtender = std::function<void(TEntity& group, TElement& element)>;
void SetGroupExtender(GroupExtender extender);

class Grouping {
public:
    // A property list, or an entity of property lists (one level each).
    // Not owned.
    TEntity* Criterion = nullptr;
    // The class of new groups; TNameEntity when null.
    TElementClass GroupClass = nullptr;
    // Pairs "group property=element property" copied into the group; not owned.
    TStringListElement* Assignments = nullptr;
    // Make the groups and copy the values, but leave the element out.
    bool DoItEmpty = false;

    // Files one element.  A null `output` becomes a new TOwnerEntity, which
    // belongs to the caller.  Answers the group the element went to (null
    // when there was none).  Lets pending events run first.
    TEntity* File(TElement* input, TEntity*& output);

private:
    TEntity* findOrMakeGroup(TEntity& parent, TPropertyList& list, TElement& input);
};

// The progress form of long loops that show progress themselves: a single
// bar with a maximum and a position, and the hourglass cursor while it is
// shown.  The windowed programs install a factory of the real form; the
// default form only holds the hourglass.
class GaugeForm {
public:
    virtual ~GaugeForm();
    virtual void SetMaxValue(int value) = 0;
    virtual void SetProgress(int value) = 0;
    // The form's caption (none on the default form).
    virtual void SetCaption(const std::string& caption) { (void)caption; }
};
using GaugeFormFactory = std::function<std::unique_ptr<GaugeForm>()>;
// Installs the factory (an empty one restores the default) and answers the
// previous one.
GaugeFormFactory SetGaugeFormFactory(GaugeFormFactory factory);
std::unique_ptr<GaugeForm> CreateGaugeForm();

}  // namespace fw

// The grouping tool: Execute files its one Input into its Output (a
// TOwnerEntity is made when there is none and kept as a member of the tool,
// freed with it unless it was added elsewhere too).  Run once per element.
class TGroupper : public TTool {
    FP_CLASS(TGroupper, TTool)
public:
    using TTool::TTool;
    ~TGroupper() override;

    // A property list or an entity of property lists; owned: writing frees
    // the previous criterion.
    TEntity* GetCriterion() const { return criterion_.get(); }
    void SetCriterion(TEntity* criterion);
    // The class of new groups by name ("" when none; a name that is not
    // registered sets none, so TNameEntity is used).
    std::string GetOwnerClass() const;
    void SetOwnerClass(const std::string& name);
    // Appends a "group property=element property" pair.
    void SetNextAssigment(const std::string& pair);
    TStringListElement* Assignments() const { return assignments_.get(); }
    bool DoItEmpty = false;

protected:
    void DoExecute() override;

private:
    fw::Weak<TEntity> criterion_;
    TElementClass groupClass_ = nullptr;
    std::unique_ptr<TStringListElement> assignments_;
};

// A sorted key list over the members of an entity.  Keys compare without
// regard to case; a key that is already present is ignored (the first element
// keeps it).  Writing Entity adds the entity's members (the list is never
// emptied); Value and Element look a key up.
class TElementIndex : public TNameElement {
    FP_CLASS(TElementIndex, TNameElement)
public:
    TElementIndex();
    ~TElementIndex() override;

    // The key maker; by default the member's name followed by its "SPACEID"
    // property.  Cleared, nothing is added.
    fw::TEvent<std::string(TElement*)> OnAddElement;

    // Adds the keys of every member of the entity (nothing for another
    // element), showing a progress form updated every 100 members.
    void SetEntity(TElement* entity);
    const std::string& GetValue() const { return value_; }
    void SetValue(const std::string& value) { value_ = value; }
    // The element of the key Value; null when absent (or gone).
    TElement* GetElement() const;
    int GetCount() const { return static_cast<int>(keys_.size()); }
    // The position of Value among the keys; -1 when absent or Value is empty.
    int GetElementIndex() const;
    // Value := the key at the position; ignored when negative; EListError past
    // the end.
    void SetElementIndex(int index);
    bool GetSorted() const { return true; }
    void SetSorted(bool) {}
    void Sort() {}

    // The key at a position (EListError outside the list).
    const std::string& Key(int index) const;
    // The default key of an element.
    static std::string DefaultKey(TElement* element);

private:
    // Position of the key, or where it would go.
    std::pair<std::size_t, bool> search(const std::string& key) const;
    void add(const std::string& key, TElement* element);

    std::vector<std::pair<std::string, fw::Weak<TElement>>> keys_;
    std::string value_;
};

namespace fw {
// Registers TGroupper, TPropsAndClass and TElementIndex.
void registerGrouping();
}  // namespace fw
