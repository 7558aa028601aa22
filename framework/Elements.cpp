/*
 * Implements the graph of elements: an entity holds an ordered list of members, and a member keeps
 * a back link for its place in such a list and, in the owner classes, a separate list of weak
 * owner references. LinkAt and UnlinkAt keep list and back links paired, while AddElement and
 * RemoveElement also keep the owner side in step. Freeing asks MayBeFreed while the releasing
 * owner is still recorded, then drops that record and deletes through Destroy, which bounds the
 * recursion. Walks over the graph stamp ID with a mark shared by the whole program, so shared
 * members and cycles are entered once per walk.
 */
#include "framework/Elements.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/StrHelpers.h"
#include "framework/VamirMessage.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace {

// The mark of the walk in progress. An element whose ID equals it counts as visited, so a walk
// must draw a new mark before it starts, and two walks must not be interleaved.
std::int32_t currentMark = 0;

// Reports instead of rethrowing: FreeAll runs inside the destructor of TEntity, from which no
// exception may escape.
void showFailure(std::string_view where, const std::exception& e) {
    platform::ui::message(std::string(where) + "\r\n" + e.what(), platform::ui::Kind::Error);
}

std::string listIndexError(int index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

}  // namespace

// --- TElement ------------------------------------------------------------------------

FP_DEFINE_CLASS(TElement,
    fw::field<&Self::ID>("ID").notStored().def(-1),
    fw::prop<&Self::GetName, &Self::SetName>("Name").storedBy<&Self::IsNameStored>(),
    fw::ro<&Self::GetOwnersCount>("OwnersCount").notStored(),
    fw::ro<&Self::GetSize>("Size").notStored(),
    fw::ro<&Self::GetWholeSize>("WholeSize").notStored())

// --- fw::MemberOfList --------------------------------------------------------------------------

void fw::MemberOfList::push_back(TEntity* entity) {
    // The first entry is kept in place, so an element in a single list needs no vector. Repeats
    // are stored as they come: an element linked twice into one entity has two entries for it.
    if (!first_) {
        first_ = entity;
        return;
    }
    if (!more_) more_ = std::make_unique<std::vector<TEntity*>>();
    more_->push_back(entity);
}

bool fw::MemberOfList::contains(const TEntity* entity) const {
    if (!entity || !first_) return false;
    return first_ == entity || (more_ && std::find(more_->begin(), more_->end(), entity) != more_->end());
}

bool fw::MemberOfList::removeLast(const TEntity* entity) {
    if (more_) {
        // The search runs from the newest entry back and takes out one match only. With A in place
        // and B, A in the vector, removing A leaves A in place and B in the vector. The base of a
        // reverse iterator lies one past its element, hence the step by next before the erase.
        auto it = std::find(more_->rbegin(), more_->rend(), entity);
        if (it != more_->rend()) {
            more_->erase(std::next(it).base());
            return true;
        }
    }
    // Reached when no later entry matched. With A in place and B, C behind it, removing A leaves B
    // in place and C in the vector; the vector may end up empty but allocated, so its presence
    // alone does not mean there are entries.
    if (!first_ || first_ != entity) return false;
    // The second entry, if any, moves into the first place.
    if (more_ && !more_->empty()) {
        first_ = more_->front();
        more_->erase(more_->begin());
    } else {
        first_ = nullptr;
    }
    return true;
}

TElement::~TElement() {
    // From here MayBeFreed answers false, so an entity reached during the destruction does not
    // delete this element a second time. The loop below ends because ForgetMember drops as many
    // back links as it erases list places; a link made on one side only would break that.
    dying_ = true;
    // Leave every member list that still holds this element.
    while (!memberOf_.empty()) memberOf_.back()->ForgetMember(this);
}

// Takes a living element out of the lists that hold it. Its owner records are not touched.
void TElement::LeaveMemberLists() {
    while (!memberOf_.empty()) memberOf_.back()->ForgetMember(this);
}

std::int32_t TElement::CurrentMark() { return currentMark; }

// Marks run from 0 down to -31999. The draw repeats until it differs from the current mark,
// because otherwise the elements stamped by the last walk would look visited and be skipped.
std::int32_t TElement::DrawNewMark() {
    static std::minstd_rand random(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<std::int32_t> draw(0, 31999);
    std::int32_t mark;
    do mark = -draw(random);
    while (mark == currentMark);
    currentMark = mark;
    return mark;
}

int TElement::GetSize() { return static_cast<int>(classInfo().instanceSize()); }

// Draws a new mark first, so that MarkSize counts an element reachable by several paths once. The
// walk overwrites the ID of each element it reaches.
int TElement::GetWholeSize() {
    DrawNewMark();
    return MarkSize();
}

int TElement::MarkSize() {
    ID = currentMark;
    return GetSize();
}

void TElement::NewMark() {
    DrawNewMark();
    Mark();
}

void TElement::Mark() { ID = currentMark; }

// An element without a name of its own answers with its class name, ignores renaming and reports
// the name as not stored. The owner methods below are likewise the answers of an element that
// records no owners.
std::string TElement::GetName() const { return ClassName(); }
void TElement::SetName(const std::string&) {}
bool TElement::IsNameStored() const { return false; }

TEntity* TElement::GetOwner(int) { return nullptr; }
void TElement::InsertOwner(int, TEntity*) {}
int TElement::GetOwnersCount() { return 0; }
void TElement::AddOwner(TEntity*) {}
void TElement::RemoveOwner(TEntity*) {}
bool TElement::HasOwner(const TEntity*) { return false; }
bool TElement::HasNoOwner() { return GetOwnersCount() < 1; }
TEntity* TElement::FindOwnerByClass(const fw::ClassInfo&) { return nullptr; }
TEntity* TElement::FindOwnerByName(std::string_view) { return nullptr; }

// Searches upwards, depth first: the element itself, then the whole ancestry of its first owner
// before the second owner is tried. An element that counts no owners ends the climb.
TElement* TElement::SelfOrOwnerOfClass(const fw::ClassInfo& cls) {
    if (InheritsFrom(cls)) return this;
    int count = GetOwnersCount();
    for (int i = 0; i < count; ++i) {
        TEntity* owner = GetOwner(i);
        if (!owner) continue;
        if (TElement* found = owner->SelfOrOwnerOfClass(cls)) return found;
    }
    return nullptr;
}

void TElement::KeepReferencedAlive(const std::function<bool(const TElement*)>&) {}

// With at most one owner the element may go without asking. With more, a single refusal keeps it,
// and TEntity::AllowRelease refuses by default, so an element shared by two plain entities
// survives when one of them lets go. Callers must ask before they remove their own owner record.
bool TElement::MayBeFreed() {
    if (dying_) return false;
    int count = GetOwnersCount();
    if (count <= 1) return true;
    for (int i = 0; i < count; ++i) {
        TEntity* owner = GetOwner(i);
        if (owner && !owner->AllowRelease(this)) return false;
    }
    return true;
}

bool TElement::IsEmpty() { return true; }

TElement* TElement::CreateEnvelope() {
    // The envelope is a new object of the element's own class, not a copy: only ID and name are
    // set here. An object that is not a TElement is deleted and null returned.
    TPersistent* made = classInfo().create();
    auto* envelope = dynamic_cast<TElement*>(made);
    if (!envelope) {
        delete made;
        return nullptr;
    }
    envelope->ID = 0;
    envelope->SetName("Obálka: " + GetName());
    return envelope;
}

void TElement::HandleMessage(TVamirMessage*&, bool&) {}
void TElement::NotifyMembers() {}

bool TElement::HasProperty(std::string_view name) { return IndexOfProp(*this, name) >= 0; }

std::string TElement::GetPropertyValue(std::string_view name) { return GetPropByName(*this, name); }

bool TElement::SetPropertyValue(std::string_view name, std::string_view text) {
    return SetPropByName(*this, name, text);
}

// A failure to read the property or to convert its text gives 0, so a caller cannot tell it from a
// stored 0.
std::int32_t TElement::GetPropertyInt(std::string_view name) {
    try {
        return ValToInt(GetPropertyValue(name));
    } catch (const std::exception&) {
        return 0;
    }
}

bool TElement::SetPropertyInt(std::string_view name, std::int32_t value) {
    return SetPropertyValue(name, std::to_string(value));
}

bool TElement::GetPropertyBool(std::string_view name) { return TextToBool(GetPropertyValue(name)); }

bool TElement::SetPropertyBool(std::string_view name, bool value) {
    return SetPropertyValue(name, BoolToText(value));
}

// --- TNameElement ----------------------------------------------------------------------

FP_DEFINE_CLASS(TNameElement)

int TNameElement::GetSize() { return TElement::GetSize() + static_cast<int>(name_.size()) + 1; }
// The class name stands in for an empty name, so FindByName can find an unnamed member by its
// class. IsNameStored looks at the real name, which keeps the substitute from being stored.
std::string TNameElement::GetName() const { return name_.empty() ? ClassName() : std::string(name_.view()); }
void TNameElement::SetName(const std::string& name) { name_.assign(name); }
bool TNameElement::IsNameStored() const { return !name_.empty(); }

// --- Owner lists -------------------------------------------------------------------------

namespace fw {

void OwnerList::dropDestroyed() {
    // Only dangling references go. An entry that was added as null stays and keeps its index;
    // entryIsNull reports those. Needs the vector form.
    std::erase_if(*many_, [](const Weak<TEntity>& w) { return w.dangling(); });
}

// Switches from the single in-place owner to a vector, moving that owner to the front. Removing
// entries later does not switch back, so the vector form may be empty.
OwnerList::Entries& OwnerList::toMany() {
    if (!many_) {
        many_ = std::make_unique<Entries>();
        if (one_.isSet()) many_->push_back(std::move(one_));
        one_.reset();
    }
    return *many_;
}

int OwnerList::count() {
    // Destroyed owners are dropped before counting, so the count can shrink between two calls
    // without a call to remove, and the indexes of later owners move down.
    prune();
    if (many_) return static_cast<int>(many_->size());
    return one_.isSet() ? 1 : 0;
}

TEntity* OwnerList::at(int index) {
    prune();
    if (!many_) return index == 0 ? one_.get() : nullptr;
    if (index < 0 || index >= static_cast<int>(many_->size())) return nullptr;
    return (*many_)[static_cast<std::size_t>(index)].get();
}

bool OwnerList::entryIsNull(int index) {
    // In place only a live owner is kept (prune drops a destroyed one).
    prune();
    if (!many_) return false;
    return index >= 0 && index < static_cast<int>(many_->size()) && !(*many_)[static_cast<std::size_t>(index)].get();
}

void OwnerList::add(TEntity* owner) {
    // Only a live first owner is kept in place; a null one needs the vector, where it can hold an
    // index. Repeats are not filtered: an owner added twice has two entries.
    if (!many_ && !one_.isSet() && owner) {
        one_ = owner;
        return;
    }
    toMany().emplace_back(owner);
}

void OwnerList::insert(int index, TEntity* owner) {
    prune();
    if (index == 0) {
        add(owner);
        return;
    }
    // The count itself is a legal position and appends: with two owners 2 is accepted and 3 raises
    // EListError.
    if (index < 0 || index > count()) throw EListError(listIndexError(index));
    Entries& entries = toMany();
    entries.insert(entries.begin() + index, Weak<TEntity>(owner));
}

void OwnerList::remove(TEntity* owner) {
    prune();
    if (!many_) {
        if (one_.isSet() && one_.get() == owner) one_.reset();
        return;
    }
    // Takes out the first match only, so an owner recorded twice needs two calls, just as
    // RemoveElement gives up one list place per call.
    auto it = std::find_if(many_->begin(), many_->end(), [owner](const Weak<TEntity>& w) { return w.get() == owner; });
    if (it != many_->end()) many_->erase(it);
}

bool OwnerList::has(const TEntity* owner) {
    prune();
    if (!many_) return one_.isSet() && one_.get() == owner;
    return std::any_of(many_->begin(), many_->end(), [owner](const Weak<TEntity>& w) { return w.get() == owner; });
}

TEntity* OwnerList::last() {
    prune();
    if (!many_) return one_.get();
    return many_->empty() ? nullptr : many_->back().get();
}

// Gives up the last entry whatever it refers to. The destructors of the owner classes rely on this
// to make progress when an owner did not remove itself.
void OwnerList::dropLast() {
    if (!many_)
        one_.reset();
    else if (!many_->empty())
        many_->pop_back();
}

}  // namespace fw

// --- TOwnerElement -------------------------------------------------------------------------

FP_DEFINE_CLASS(TOwnerElement)

TOwnerElement::~TOwnerElement() {
    BeginDestroy();
    // Every owner, from the last, takes this element out of its members.
    while (!owners_.empty()) {
        // RemoveElement calls back into RemoveOwner, which normally shortens the list by one. If
        // the count is unchanged, as with a null entry or an owner that has no list, the entry is
        // dropped by hand, or the loop would not end. This has to happen in this destructor: in
        // the base one the owner list is gone and RemoveOwner does nothing.
        int before = owners_.count();
        TEntity* owner = owners_.last();
        if (owner) owner->RemoveElement(this);
        if (owners_.count() == before) owners_.dropLast();
    }
}

TEntity* TOwnerElement::GetOwner(int index) { return owners_.at(index); }
void TOwnerElement::InsertOwner(int index, TEntity* owner) { owners_.insert(index, owner); }
int TOwnerElement::GetOwnersCount() { return owners_.count(); }
void TOwnerElement::AddOwner(TEntity* owner) { owners_.add(owner); }
void TOwnerElement::RemoveOwner(TEntity* owner) { owners_.remove(owner); }
bool TOwnerElement::HasOwner(const TEntity* owner) { return owners_.has(owner); }
bool TOwnerElement::HasNoOwner() { return owners_.empty(); }

// Looks at direct owners only and not at the element itself, unlike SelfOrOwnerOfClass, which
// climbs on.
TEntity* TOwnerElement::FindOwnerByClass(const fw::ClassInfo& cls) {
    int count = owners_.count();
    for (int i = 0; i < count; ++i) {
        TEntity* owner = owners_.at(i);
        if (owner && owner->InheritsFrom(cls)) return owner;
    }
    return nullptr;
}

TEntity* TOwnerElement::FindOwnerByName(std::string_view name) {
    int count = owners_.count();
    for (int i = 0; i < count; ++i) {
        TEntity* owner = owners_.at(i);
        // The comparison is exact, whereas TEntity::FindByName ignores case.
        if (owner && owner->GetName() == name) return owner;
    }
    return nullptr;
}

// --- TEntity -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TEntity,
    fw::wo<&Self::AddElement>("NextElement").notStored(),
    fw::wo<&Self::FreeElement>("ElementToFree").notStored(),
    fw::wo<&Self::RemoveElement>("ElementToRemove").notStored(),
    fw::wo<&Self::AddAllFrom>("AddAllFrom").notStored(),
    fw::ro<&Self::WholeCount>("WholeCount").notStored(),
    fw::ro<&Self::GetCount>("Count").notStored(),
    fw::ro<&Self::GetLastIndex>("LastIndex").notStored())

TEntity::~TEntity() {
    // The owner classes have already left their owners when this runs. FreeAll swallows its
    // exceptions and may stop early, so ClearList follows to drop the remaining places; otherwise
    // surviving members would keep back links to a destroyed entity.
    BeginDestroy();
    FreeAll();
    ClearList();
}

// Inserts at a position from 0 to the member count and adds the matching back link. Null members
// are allowed and have none. The member's owner list is the caller's business, which is how
// TQuickEntity can hold members that do not know it as owner.
void TEntity::LinkAt(std::size_t position, TElement* element) {
    hasList_ = true;
    // The smallest block of the C library's allocator holds three pointers:
    // the first member takes room for three, which spares the second and
    // third member a move of the list each and costs no memory.
    if (members_.capacity() == 0) members_.reserve(3);
    members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(position), element);
    if (element) element->memberOf_.push_back(this);
}

// Undoes one LinkAt: one list place and one back link. The element is neither deleted nor told
// that it lost an owner.
void TEntity::UnlinkAt(std::size_t position) {
    TElement* element = members_[position];
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(position));
    if (element) element->memberOf_.removeLast(this);
}

// Called by a member that is leaving its lists. It erases each place the member has here and an
// equal number of back links: a member listed twice loses two of both.
void TEntity::ForgetMember(TElement* element) {
    auto removed = std::erase(members_, element);
    for (; removed > 0; --removed)
        if (!element->memberOf_.removeLast(this)) break;
}

namespace {
// Members are freed from inside their owner's destructor, so freeing a chain
// of entities each holding the next recurses once per level.  Past this depth
// the members are set aside and freed by the outermost Destroy, one after the
// other, so a deep chain (a damaged model file builds one cheaply) cannot run
// out of stack.  Ordinary trees are far shallower and are freed in order.
constexpr int kMaxNestedDestroy = 256;
// Depth and waiting elements are shared by all entities and have no lock, so elements are to be
// freed from one thread at a time.
int nestedDestroy = 0;
std::vector<TElement*> setAside;
}  // namespace

void TEntity::Destroy(TElement* element) {
    if (element->dying_) return;  // being destroyed already
    // Set before the delete, so that a destructor lower down which reaches this element again
    // returns at the check above.
    element->dying_ = true;
    // In a chain of 600 the first 256 are deleted nested and the 257th is set aside. Once the
    // stack has unwound, the outermost call deletes the 257th, with 255 more nested below it, and
    // the 513th is set aside in turn.
    if (nestedDestroy >= kMaxNestedDestroy) {
        setAside.push_back(element);
        return;
    }
    ++nestedDestroy;
    delete element;
    if (nestedDestroy == 1) {
        while (!setAside.empty()) {
            // Taken off the vector before the delete, which may add new elements to it. Deleted
            // directly, because Destroy would return at once for an element already marked as
            // dying.
            TElement* next = setAside.back();
            setAside.pop_back();
            delete next;
        }
    }
    --nestedDestroy;
}

int TEntity::GetCount() {
    // Asking for the count also marks the list as existing, after which GetItem raises EListError
    // for a bad index instead of returning null.
    hasList_ = true;
    return static_cast<int>(members_.size());
}

int TEntity::GetLastIndex() { return GetCount() - 1; }

TElement* TEntity::GetItem(int index) {
    // The first access to an entity that never had a list gives null for any index. The same call
    // repeated raises EListError, since the list now counts as existing.
    if (!hasList_) {
        hasList_ = true;
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(members_.size())) throw EListError(listIndexError(index));
    return members_[static_cast<std::size_t>(index)];
}

void TEntity::PutItem(int index, TElement* element) {
    // An empty entity accepts index 0 as an append; otherwise the index must name an existing
    // place. The replaced member is not freed, and neither member's owner list changes.
    if (members_.empty() && index == 0) {
        LinkAt(0, element);
        return;
    }
    if (index < 0 || index >= static_cast<int>(members_.size())) throw EListError(listIndexError(index));
    auto position = static_cast<std::size_t>(index);
    UnlinkAt(position);
    LinkAt(position, element);
}

int TEntity::IndexOf(const TElement* element) {
    auto it = std::find(members_.begin(), members_.end(), element);
    return it == members_.end() ? -1 : static_cast<int>(it - members_.begin());
}

bool TEntity::IsEmpty() { return members_.empty(); }

// Empties the list from the back, so nothing has to be shifted. Members are not freed, and their
// owner records stay.
void TEntity::ClearList() {
    while (!members_.empty()) UnlinkAt(members_.size() - 1);
}

void TEntity::FreeAll() {
    if (members_.empty()) return;
    platform::ui::BusyCursor busy;
    try {
        // Pending events are handled before the loop reads the size, so a handler that changes the
        // list does not upset the index.
        if (members_.size() > 200) platform::ui::processEvents();
        for (std::size_t i = members_.size(); i-- > 0;) {
            // A member's destruction may have taken others out of the list.
            if (i >= members_.size()) {
                // Moves the index back to the present end. If i is 9 and the list has shrunk to 4,
                // i becomes 4 and the loop's decrement goes on with member 3.
                i = members_.size();
                continue;
            }
            TElement* member = members_[i];
            if (!member) continue;
            // Asked while this entity is still among the member's owners, so that a shared member
            // counts as shared.
            if (!member->Dying() && member->MayBeFreed()) {
                UnlinkAt(i);
                // Forgotten first, so the member's destructor does not search
                // this (long) list for itself: freeing stays linear.
                member->RemoveOwner(this);
                Destroy(member);
            } else {
                // A shared or dying member only loses its owner record here; its list place goes
                // in ClearList after the loop.
                member->RemoveOwner(this);
            }
        }
        ClearList();
    } catch (const std::exception& e) {
        showFailure("TEntity.FreeAll", e);
    }
}

// Returns null for an unknown class name or a class that is not a TElement. The name is set before
// AddElement, so the element is already named when it joins the list.
TElement* TEntity::CreateElement(std::string_view className, const std::string& name) {
    TElementClass cls = FindElementClass(className);
    if (!cls) return nullptr;
    TPersistent* made = cls->create();
    auto* element = dynamic_cast<TElement*>(made);
    if (!element) {
        delete made;
        return nullptr;
    }
    element->SetName(name);
    AddElement(element);
    return element;
}

void TEntity::AddElement(TElement* element) {
    if (!element) return;
    // Records both sides, owner and list place. Adding the same element again gives it a second
    // record of each.
    element->AddOwner(this);
    LinkAt(members_.size(), element);
}

void TEntity::InsertElement(int index, TElement* element) {
    if (!element) return;
    if (hasList_) {
        // Checked before anything changes, so a rejected element is left as it was. The member
        // count is a legal index and appends. Without a list only index 0 inserts; another index
        // does nothing and the element stays with the caller.
        if (index < 0 || index > static_cast<int>(members_.size())) throw EListError(listIndexError(index));
        LinkAt(static_cast<std::size_t>(index), element);
        element->AddOwner(this);
    } else if (index == 0) {
        LinkAt(0, element);
        element->AddOwner(this);
    }
}

// Detaches without deleting, so the caller is then responsible for the element. A failure on the
// owner side only beeps, and the list place is given up all the same.
void TEntity::RemoveElement(TElement* element) {
    if (!element || !hasList_) return;
    try {
        element->RemoveOwner(this);
    } catch (const std::exception&) {
        platform::ui::beep();
    }
    int index = IndexOf(element);
    if (index >= 0) UnlinkAt(static_cast<std::size_t>(index));
}

void TEntity::FreeElement(TElement* element) {
    if (!element || !hasList_) return;
    try {
        int index = IndexOf(element);
        if (index >= 0) UnlinkAt(static_cast<std::size_t>(index));
        // Must be asked before RemoveOwner. With owners A and B, A's removal would leave a count
        // of 1, MayBeFreed would agree, and the element would be deleted while B still lists it.
        bool mayFree = !element->Dying() && element->MayBeFreed();
        element->RemoveOwner(this);
        if (mayFree) Destroy(element);
    } catch (const std::exception& e) {
        showFailure("TEntity.FreeElement", e);
    }
}

TElement* TEntity::FindByClass(const fw::ClassInfo& cls) {
    for (TElement* member : members_)
        if (member && member->InheritsFrom(cls)) return member;
    return nullptr;
}

namespace {
// The name equals the upper-cased wanted name once upper-cased; names of
// ASCII letters only are compared without building the upper-case copy.
bool upperEquals(std::string_view name, const std::string& wantedUpper) {
    bool ascii = true;
    for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Upper-casing outside ASCII can change the length in bytes, so the size comparison below
    // applies to ASCII names only.
    if (!ascii) return platform::text::upper(name) == wantedUpper;
    if (name.size() != wantedUpper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != wantedUpper[i]) return false;
    }
    return true;
}
}  // namespace

TElement* TEntity::FindByName(std::string_view name) {
    // Folded once for the whole search. The first match in list order wins, and an unnamed member
    // matches by its class name.
    const std::string wanted = platform::text::upper(name);
    for (TElement* member : members_)
        if (member && upperEquals(member->GetName(), wanted)) return member;
    return nullptr;
}

// Consulted by MayBeFreed only when an element has more than one owner. An entity class that
// tolerates losing a shared member overrides it.
bool TEntity::AllowRelease(TElement*) { return false; }

void TEntity::NotifyMembers() {
    // Walks by index and reads the size anew each time, because a notified member may change this
    // list.
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i]) members_[i]->NotifyMembers();
}

// The members are shared, not moved: they stay in the source entity and gain this one as a further
// owner.
void TEntity::AddAllFrom(TElement* element) {
    auto* entity = dynamic_cast<TEntity*>(element);
    if (!entity) return;
    // A copy: adding an entity to itself must not walk the growing list.
    std::vector<TElement*> members = entity->members_;
    for (TElement* member : members) AddElement(member);
}

TElement* TEntity::FindOrCreateMember(const fw::ClassInfo& cls, const std::string& name) {
    // Only the name decides, so the member found may be of a class other than the one asked for.
    if (TElement* found = FindByName(name)) return found;
    TPersistent* made = cls.create();
    auto* element = dynamic_cast<TElement*>(made);
    if (!element) {
        delete made;
        return nullptr;
    }
    element->SetName(name);
    AddElement(element);
    return element;
}

int TEntity::CountOfClass(const fw::ClassInfo& cls) {
    return static_cast<int>(std::count_if(members_.begin(), members_.end(), [&cls](TElement* m) {
        return m && m->InheritsFrom(cls);
    }));
}

void TEntity::Mark() {
    const std::int32_t mark = CurrentMark();
    // Stamped before descending, so a cycle leading back here stops. A mark must have been drawn
    // beforehand, as NewMark does.
    ID = mark;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        TElement* member = members_[i];
        if (member && member->ID != mark) member->Mark();
    }
}

int TEntity::MarkSize() {
    const std::int32_t mark = CurrentMark();
    ID = mark;
    int sum = 0;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        TElement* member = members_[i];
        // A member already stamped adds nothing: an entity of 100 bytes that lists the same
        // 40-byte element twice gives 140.
        if (member && member->ID != mark) sum += member->MarkSize();
    }
    return sum + GetSize();
}

int TEntity::CountBelow() {
    const std::int32_t mark = CurrentMark();
    ID = mark;
    int sum = 0;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        TElement* member = members_[i];
        if (!member || member->ID == mark) continue;
        if (auto* entity = dynamic_cast<TEntity*>(member))
            sum += entity->CountBelow();
        else
            member->ID = mark;
    }
    // The mark only prevents descending twice; each list place counts, including null and repeated
    // ones. A root that lists one entity twice, that entity holding three leaves, gives 3 + 2 = 5.
    return sum + static_cast<int>(members_.size());
}

int TEntity::WholeCount() {
    DrawNewMark();
    return CountBelow();
}

TElement* TEntity::CreateEnvelope() {
    TElement* made = TElement::CreateEnvelope();
    auto* envelope = dynamic_cast<TEntity*>(made);
    if (!envelope) return made;
    std::vector<TElement*> members = members_;
    for (TElement* member : members) {
        if (!member) continue;
        // A member without owners is wrapped in an envelope of its own, recursively. One with
        // owners goes in as it is and gains the envelope as one more owner.
        if (member->HasNoOwner()) {
            if (TElement* inner = member->CreateEnvelope()) envelope->AddElement(inner);
        } else {
            envelope->AddElement(member);
        }
    }
    return envelope;
}

// --- TNameEntity ----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TNameEntity)

int TNameEntity::GetSize() {
    return TEntity::GetSize() + (name_.empty() ? 0 : static_cast<int>(name_.size()) + 1);
}
std::string TNameEntity::GetName() const { return name_.empty() ? ClassName() : std::string(name_.view()); }
void TNameEntity::SetName(const std::string& name) { name_.assign(name); }
bool TNameEntity::IsNameStored() const { return !name_.empty(); }

// --- TOwnerEntity -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TOwnerEntity)

TOwnerEntity::~TOwnerEntity() {
    BeginDestroy();
    while (!owners_.empty()) {
        int before = owners_.count();
        TEntity* owner = owners_.last();
        // An owner whose member list is already empty is not asked; its entry is dropped at the
        // end of the round. After an exception the loop is left, and the remaining entries are
        // cleared below without calling their owners.
        if (owner && !owner->Members().empty()) {
            try {
                owner->RemoveElement(this);
            } catch (const std::exception&) {
                platform::ui::message("TOwnerEntity.Destroy: chyba cyklu uvolňování , " + owner->ClassName() +
                                      " : " + owner->GetName());
                break;
            }
        }
        if (owners_.count() == before) owners_.dropLast();
    }
    owners_.clear();
}

TEntity* TOwnerEntity::GetOwner(int index) {
    // Only an entry that exists and is null is reported to the user. An index out of range quietly
    // gives null.
    if (owners_.entryIsNull(index)) {
        platform::ui::message("TOwnerEntity(" + GetName() + ").GetOwner: Objekt vlastníka je prázdný");
        return nullptr;
    }
    return owners_.at(index);
}

void TOwnerEntity::InsertOwner(int index, TEntity* owner) { owners_.insert(index, owner); }
int TOwnerEntity::GetOwnersCount() { return owners_.count(); }
void TOwnerEntity::AddOwner(TEntity* owner) { owners_.add(owner); }
void TOwnerEntity::RemoveOwner(TEntity* owner) { owners_.remove(owner); }
bool TOwnerEntity::HasOwner(const TEntity* owner) { return owners_.has(owner); }
bool TOwnerEntity::HasNoOwner() { return owners_.empty(); }

namespace {
// An owner, or the target of an envelope owner.
TEntity* throughEnvelope(TEntity* owner) {
    // The result may be null when the envelope has lost its target, so callers check it. The
    // envelope itself is not offered to the search.
    if (auto* envelope = dynamic_cast<TEnvelopeEntity*>(owner)) return envelope->Target();
    return owner;
}
}  // namespace

TEntity* TOwnerEntity::FindOwnerByClass(const fw::ClassInfo& cls) {
    int count = owners_.count();
    for (int i = 0; i < count; ++i) {
        TEntity* owner = throughEnvelope(owners_.at(i));
        if (owner && owner->InheritsFrom(cls)) return owner;
    }
    return nullptr;
}

TEntity* TOwnerEntity::FindOwnerByName(std::string_view name) {
    int count = owners_.count();
    for (int i = 0; i < count; ++i) {
        TEntity* owner = throughEnvelope(owners_.at(i));
        if (owner && owner->GetName() == name) return owner;
    }
    return nullptr;
}

// --- TQuickEntity ----------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TQuickEntity)

void TQuickEntity::AddElement(TElement* element) {
    if (!element) return;
    // Links the member without recording an owner, so it does not find this entity through its
    // owner methods. The back link set by LinkAt still takes it out of the list when it is
    // destroyed.
    LinkAt(Members().size(), element);
}

void TQuickEntity::InsertElement(int index, TElement* element) {
    if (!element) return;
    if (HasList()) {
        if (index < 0 || index > static_cast<int>(Members().size())) throw EListError(listIndexError(index));
        LinkAt(static_cast<std::size_t>(index), element);
    } else if (index == 0) {
        LinkAt(0, element);
    }
}

// --- TEnvelopeEntity --------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TEnvelopeEntity)

void TEnvelopeEntity::HandleMessage(TVamirMessage*& message, bool& handled) {
    TEntity* target = target_.get();
    if (!message || !target) return;
    // The receiver is changed before forwarding, so the target sees itself as addressee. Without a
    // target the message is left as it was, unhandled.
    message->SetReceiver(target);
    target->HandleMessage(message, handled);
}

// An envelope keeps one target instead of a list of owners: adding it to an entity makes that
// entity the target, and a later call replaces it. Elements inside the envelope reach the target
// through throughEnvelope.
void TEnvelopeEntity::AddOwner(TEntity* owner) { target_ = owner; }

TEntity* TEnvelopeEntity::FindOwnerByClass(const fw::ClassInfo& cls) {
    // Unlike the owner classes, the envelope counts itself as a possible answer before its target.
    if (InheritsFrom(cls)) return this;
    TEntity* target = target_.get();
    if (target && target->InheritsFrom(cls)) return target;
    return nullptr;
}

TElement* TEnvelopeEntity::SelfOrOwnerOfClass(const fw::ClassInfo& cls) {
    if (InheritsFrom(cls)) return this;
    TEntity* target = target_.get();
    return target ? target->SelfOrOwnerOfClass(cls) : nullptr;
}

// --- Aliases -------------------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TAliases)
FP_DEFINE_CLASS(TAliasElement)

TElement* FindAlias(TEntity* entity, std::string_view name) {
    if (!entity) return nullptr;
    if (auto* aliases = dynamic_cast<TAliases*>(entity->FindByClass(TAliases::staticClass()))) {
        if (auto* alias = dynamic_cast<TAliasElement*>(aliases->FindByName(name))) {
            // An alias without a target falls through to the ordinary search, so a member that
            // bears the name can still be found.
            if (TElement* target = alias->Target()) return target;
        }
    }
    return entity->FindByName(name);
}

// Makes the name stand for the element and adds the element to the entity, creating the alias
// container and the alias when needed. A null element frees the former target and adds nothing,
// since AddElement ignores null.
void SetAlias(TEntity* entity, const std::string& name, TElement* element) {
    if (!entity) return;
    auto* aliases = dynamic_cast<TAliases*>(entity->FindByClass(TAliases::staticClass()));
    if (!aliases) {
        aliases = new TAliases;
        entity->AddElement(aliases);
    }
    auto* alias = dynamic_cast<TAliasElement*>(aliases->FindByName(name));
    // The alias stands for this element already: nothing to free or add.
    if (alias && element && alias->Target() == element) return;
    // FreeElement deletes the former target only if MayBeFreed agrees; a target shared with
    // another entity may merely be detached.
    if (alias && alias->Target()) entity->FreeElement(alias->Target());
    if (element) {
        if (!alias) {
            alias = new TAliasElement(name);
            aliases->AddElement(alias);
        }
        alias->SetTarget(element);
    }
    entity->AddElement(element);
}

namespace fw {
// TQuickEntity, TAliases and TAliasElement are defined above but not registered here.
void registerElements() {
    RegisterElementClass(TElement::staticClass());
    RegisterElementClass(TNameElement::staticClass());
    RegisterElementClass(TOwnerElement::staticClass());
    RegisterElementClass(TEntity::staticClass());
    RegisterElementClass(TNameEntity::staticClass());
    RegisterElementClass(TOwnerEntity::staticClass());
    RegisterElementClass(TEnvelopeEntity::staticClass());
    RegisterElementClass(TVamirMessage::staticClass());
}
}  // namespace fw
