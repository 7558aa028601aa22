/*
 * Files elements into a tree of named groups and keeps a searchable index of elements by text key.
 * Grouping::File turns an input's property values into a key for each criterion level, walks or
 * builds the matching path under the output, then copies the assigned properties and adds the
 * input to the last group. TGroupper holds the settings and passes them to File on each run.
 * TElementIndex fills a sorted key list from an entity's members and looks elements up in it by
 * binary search, showing progress through a replaceable gauge. The group extender and the gauge
 * factory are shared by the whole program.
 */
#include "framework/T_grp.h"

#include <algorithm>

#include "framework/E_Class.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

FP_DEFINE_CLASS(TPropsAndClass,
    fw::field<&Self::OwnerClassName>("OwnerClassName"),
    fw::field<&Self::SocketName>("SocketName"),
    fw::field<&Self::SocketClassName>("SocketClassName"))

namespace fw {

namespace {

// A function-local static is built on first call, so the extender can be set during start-up
// whatever the initialization order of other globals.
GroupExtender& extender() {
    static GroupExtender e;
    return e;
}

// A new entity of the class; a class that is not an entity (or cannot be
// created) gives an owner entity instead.
TEntity* newEntity(TElementClass cls) {
    if (cls) {
        TPersistent* made = cls->create();
        if (auto* entity = dynamic_cast<TEntity*>(made)) return entity;
        // Reached with a non-entity or with null, where delete does nothing.
        delete made;
    }
    return new TOwnerEntity();
}

}  // namespace

void SetGroupExtender(GroupExtender e) { extender() = std::move(e); }

TEntity* Grouping::File(TElement* input, TEntity*& output) {
    platform::ui::processEvents();
    if (!input || !Criterion) return nullptr;
    // The caller receives the new root through the reference, and passing it back in the next call
    // files further inputs into the same tree.
    if (!output) output = new TOwnerEntity();

    TEntity* group = nullptr;
    if (auto* list = dynamic_cast<TPropertyList*>(Criterion)) {
        group = findOrMakeGroup(*output, *list, *input);
    } else {
        group = output;
        // Each property list found among the members adds one level below the previous group. With
        // two lists giving the keys "A" and "B", the input ends in output/A/B. Other members are
        // ignored, and with no list at all the group stays the output itself.
        for (std::size_t i = 0; group && i < Criterion->MemberCount(); ++i)
            if (auto* level = dynamic_cast<TPropertyList*>(Criterion->Member(i)))
                group = findOrMakeGroup(*group, *level, *input);
    }
    if (!group) return nullptr;

    if (Assignments) {
        for (int i = 0; i < Assignments->GetCount(); ++i) {
            try {
                // The name of a pair is the property set on the group, its value the property read
                // from the input. This runs for existing groups too, so the last input filed
                // decides the value.
                group->SetPropertyValue(Assignments->GetNameAt(i),
                                        input->GetPropertyValue(Assignments->GetValueAt(i)));
            } catch (...) {
                // A pair that cannot be copied is skipped.
            }
        }
    }
    // With DoItEmpty the groups and their properties are still made, but the input is not added
    // and the extender is not called.
    if (!DoItEmpty) {
        group->AddElement(input);
        if (extender()) extender()(*group, *input);
    }
    return group;
}

TEntity* Grouping::findOrMakeGroup(TEntity& parent, TPropertyList& list, TElement& input) {
    // The list must point at this input before the key is taken, and it keeps pointing at it
    // afterwards.
    list.SetElement(&input);
    std::string key = list.GetCatenation();
    // Inputs with an empty key share one group under this name.
    if (key.empty()) key = "___";

    auto* named = dynamic_cast<TPropsAndClass*>(&list);
    TElementClass socketClass = nullptr;
    // A null class here means no socket, and the group itself is returned.
    if (named && !named->SocketClassName.empty()) socketClass = FindElementClass(named->SocketClassName);

    TEntity* group = nullptr;
    if (TElement* found = parent.FindByName(key)) {
        group = dynamic_cast<TEntity*>(found);
        if (!group) return nullptr;  // a member of that name that cannot hold elements
        if (!socketClass) return group;
        if (auto* socket = dynamic_cast<TEntity*>(group->FindByName(named->SocketName))) return socket;
        // The group lacks its socket: the socket is made inside it.
    } else {
        // A class named by the level wins over GroupClass, and TNameEntity serves when neither is
        // given. A named class that is not found gives TOwnerEntity, not GroupClass.
        TElementClass cls = GroupClass ? GroupClass : &TNameEntity::staticClass();
        if (named && !named->OwnerClassName.empty()) {
            cls = FindElementClass(named->OwnerClassName);
            if (!cls) cls = &TOwnerEntity::staticClass();
        }
        group = newEntity(cls);
        group->SetName(key);
        parent.AddElement(group);
        if (!socketClass) return group;
    }
    TEntity* socket = newEntity(socketClass);
    socket->SetName(named->SocketName);
    group->AddElement(socket);
    return socket;
}

// --- Gauge form ---------------------------------------------------------------------

GaugeForm::~GaugeForm() = default;

namespace {

// Ignores the figures; its one effect is the busy cursor member, held until the gauge is
// destroyed.
class BusyGauge : public GaugeForm {
public:
    void SetMaxValue(int) override {}
    void SetProgress(int) override {}

private:
    platform::ui::BusyCursor busy_;
};

GaugeFormFactory& gaugeFactory() {
    static GaugeFormFactory f;
    return f;
}

}  // namespace

// Returns the previous factory so that a caller can put it back; an empty one restores the
// BusyGauge default.
GaugeFormFactory SetGaugeFormFactory(GaugeFormFactory factory) {
    return std::exchange(gaugeFactory(), std::move(factory));
}

std::unique_ptr<GaugeForm> CreateGaugeForm() {
    if (gaugeFactory()) return gaugeFactory()();
    return std::make_unique<BusyGauge>();
}

}  // namespace fw

// --- TGroupper -----------------------------------------------------------------------

FP_DEFINE_CLASS(TGroupper,
    fw::prop<&Self::GetCriterion, &Self::SetCriterion>("Criterion"),
    fw::prop<&Self::GetOwnerClass, &Self::SetOwnerClass>("OwnerClass"),
    fw::wo<&Self::SetNextAssigment>("NextAssigment").notStored(),
    fw::field<&Self::DoItEmpty>("DoItEmpty"))

TGroupper::~TGroupper() = default;

void TGroupper::SetCriterion(TEntity* criterion) {
    if (criterion == criterion_.get()) return;  // the one held already: freeing it would lose it
    if (TEntity* old = criterion_.get()) {
        // The reference is cleared before the old criterion is freed, so nothing reached during
        // the free finds it through this tool.
        criterion_ = nullptr;
        FreeElement(old);
    }
    criterion_ = criterion;
    if (criterion) AddElement(criterion);
}

std::string TGroupper::GetOwnerClass() const { return groupClass_ ? groupClass_->name() : std::string(); }

// When the lookup gives null, GetOwnerClass returns an empty string and grouping falls back to its
// default class.
void TGroupper::SetOwnerClass(const std::string& name) { groupClass_ = FindElementClass(name); }

void TGroupper::SetNextAssigment(const std::string& pair) {
    if (!assignments_) assignments_ = std::make_unique<TStringListElement>();
    assignments_->NextNameIsValue(pair);
}

void TGroupper::DoExecute() {
    TTool::DoExecute();
    if (!GetInput() || !GetCriterion()) {
        platform::ui::processEvents();
        return;
    }
    auto* output = dynamic_cast<TEntity*>(GetOutput());
    if (!output) {
        output = new TOwnerEntity();
        // The new output becomes a member of this tool and its Output, so later runs add to the
        // same tree.
        AddElement(output);
        SetOutput(output);
    }
    fw::Grouping grouping;
    grouping.Criterion = GetCriterion();
    grouping.GroupClass = groupClass_;
    grouping.Assignments = assignments_.get();
    grouping.DoItEmpty = DoItEmpty;
    grouping.File(GetInput(), output);
}

// --- TElementIndex ------------------------------------------------------------------

FP_DEFINE_CLASS(TElementIndex,
    fw::wo<&Self::SetEntity>("Entity").notStored(),
    fw::prop<&Self::GetValue, &Self::SetValue>("Value"),
    fw::ro<&Self::GetElement>("Element").notStored(),
    fw::ro<&Self::GetCount>("Count").notStored(),
    fw::prop<&Self::GetElementIndex, &Self::SetElementIndex>("ElementIndex"),
    fw::prop<&Self::GetSorted, &Self::SetSorted>("Sorted"),
    fw::field<&Self::OnAddElement>("OnAddElement"))

TElementIndex::TElementIndex() : OnAddElement(&TElementIndex::DefaultKey) {}

TElementIndex::~TElementIndex() = default;

std::string TElementIndex::DefaultKey(TElement* element) {
    return element->GetName() + element->GetPropertyValue("SPACEID");
}

// Returns the position of the key, or the place where inserting it keeps the order. With keys a,
// c, e and "d" sought, mid 1 moves low to 2, mid 2 moves high to 2, and the result is {2, false}.
// Case is ignored, so keys_ must stay sorted by that same comparison.
std::pair<std::size_t, bool> TElementIndex::search(const std::string& key) const {
    std::size_t low = 0, high = keys_.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const int c = platform::text::compareNoCase(keys_[mid].first, key);
        if (c == 0) return {mid, true};
        if (c < 0) low = mid + 1;
        else high = mid;
    }
    return {low, false};
}

void TElementIndex::add(const std::string& key, TElement* element) {
    const auto [at, found] = search(key);
    // The first element added under a key keeps it; later ones are dropped.
    if (found) return;
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), {key, fw::Weak<TElement>(element)});
}

// Adds to the keys already present, without clearing them.
void TElementIndex::SetEntity(TElement* element) {
    auto* entity = dynamic_cast<TEntity*>(element);
    if (!entity) return;
    const std::size_t count = entity->MemberCount();
    auto gauge = fw::CreateGaugeForm();
    gauge->SetMaxValue(static_cast<int>(count));
    // The member count is read again on each pass because processEvents below can run code that
    // removes members.
    for (std::size_t i = 0; i < count && i < entity->MemberCount(); ++i) {
        if (i % 100 == 0) {
            gauge->SetProgress(static_cast<int>(i));
            platform::ui::processEvents();
        }
        TElement* member = entity->Member(i);
        if (!member || !OnAddElement) continue;
        add(OnAddElement(member), member);
    }
}

TElement* TElementIndex::GetElement() const {
    const auto [at, found] = search(value_);
    // The index holds weak references, so a key whose element was freed is still found but gives
    // null, while GetElementIndex still returns its position.
    return found ? keys_[at].second.get() : nullptr;
}

int TElementIndex::GetElementIndex() const {
    if (value_.empty()) return -1;
    const auto [at, found] = search(value_);
    return found ? static_cast<int>(at) : -1;
}

void TElementIndex::SetElementIndex(int index) {
    if (index < 0) return;
    // Selecting by position stores the key there as the value, so later insertions do not change
    // which key is selected. An index past the end raises EListError from Key and leaves the value
    // as it was.
    value_ = Key(index);
}

const std::string& TElementIndex::Key(int index) const {
    if (index < 0 || index >= GetCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return keys_[static_cast<std::size_t>(index)].first;
}

namespace fw {
void registerGrouping() {
    RegisterElementClass(TGroupper::staticClass());
    RegisterElementClass(TElementIndex::staticClass());
    RegisterElementClass(TPropsAndClass::staticClass());
}
}  // namespace fw
