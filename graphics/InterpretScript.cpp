/*
 * Keeps and edits the bindings that decide which interpret draws an element. Each pass of a script
 * holds a tree in which class nodes are nested by inheritance and element entries sit below the
 * class nodes they fit. InsertClass and SetNextInstance build this order, and InterpretFor follows
 * it downwards to the narrowest binding. The script overrides Instances and ExistingInstances to
 * return the current pass, so the inherited insertions, searches and device calls work on that
 * pass alone. The editing properties share one actual item, chosen by creating or finding an
 * entry, and report through Error.
 */
#include "graphics/InterpretScript.h"

#include "framework/E_Class.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

FP_DEFINE_CLASS(TISInstance,
    fw::prop<&Self::GetElement, &Self::SetElement>("Element"),
    fw::prop<[](TISInstance& e) { return e.GetInterpret(); }, [](TISInstance& e, TInterpret* i) { e.SetInterpret(i); }>(
        "Interpret"))

FP_DEFINE_CLASS(TISInstances)

FP_DEFINE_CLASS(TISClass,
    fw::prop<&Self::GetElementClassName, &Self::SetElementClassName>("ElementClassName"),
    fw::wo<[](TISClass& c, TISInstance* e) { c.SetNextInstance(e); }>("NextInstance").notStored(),
    // A class table cannot name its own class: the property takes any entry.
    fw::wo<[](TISClass& c, TISInstance* n) { c.SetNextClass(dynamic_cast<TISClass*>(n)); }>("NextClass").notStored())

FP_DEFINE_CLASS(TInterpretScript,
    fw::prop<&Self::GetPass, &Self::SetPass>("Pass").notStored(),
    fw::prop<&Self::GetPassesCount, &Self::SetPassesCount>("PassesCount").notStored(),
    fw::ro<&Self::ActualItem>("ActualItem").notStored(),
    fw::field<&Self::Error>("Error").notStored(),
    fw::ro<&Self::IsError>("IsError").notStored(),
    fw::wo<&Self::SetNewClassName>("NewClassName").notStored(),
    fw::wo<&Self::SetNewElement>("NewElement").notStored(),
    fw::prop<&Self::GetActualClassName, &Self::SetActualClassName>("ActualClassName").notStored(),
    fw::prop<&Self::GetActualElement, &Self::SetActualElement>("ActualElement").notStored(),
    fw::prop<&Self::GetActualInterpret, &Self::SetActualInterpret>("ActualInterpret").notStored(),
    fw::prop<&Self::GetActualInterpretName, &Self::SetActualInterpretName>("ActualInterpretName").notStored(),
    fw::wo<&Self::SetFindElement>("FindElement").notStored(),
    fw::wo<&Self::SetFindClassName>("FindClassName").notStored(),
    fw::wo<&Self::SetFindInterpretName>("FindInterpretName").notStored(),
    fw::wo<&Self::SetDeleteActualItem>("DeleteActualItem").notStored())

namespace {

// Compares the class itself, not its ancestry, so a script is not taken for a class node, nor a
// class node for an element entry.
bool isExactly(const TElement* e, const fw::ClassInfo& cls) { return e && &e->classInfo() == &cls; }

// Moves a member of one list to the front of another.
void moveTo(TEntity* from, TElement* element, TEntity* to) {
    from->RemoveElement(element);
    to->InsertElement(0, element);
}

}  // namespace

// --- TISInstance ------------------------------------------------------------------

void TISInstance::SetElement(TElement* element) {
    element_ = element;
    UpdateName();
}

TInterpret* TISInstance::GetInterpret() const { return interpret_.get(); }

// The old interpret is deleted only when the entry was its last owner; one that is still a member
// elsewhere survives the change.
void TISInstance::SetInterpret(TInterpret* interpret) {
    TInterpret* previous = interpret_.get();
    if (previous == interpret) return;
    interpret_ = interpret;
    if (previous) {
        RemoveElement(previous);
        if (previous->HasNoOwner()) delete previous;
    }
    if (interpret) AddElement(interpret);
    UpdateName();
}

bool TISInstance::Matches(TElement* element) { return element && element == element_.get(); }

bool TISInstance::MatchesClass(TElementClass) { return false; }

TInterpret* TISInstance::InterpretFor(TElement* element) { return Matches(element) ? GetInterpret() : nullptr; }

void TISInstance::AttachDevice(TDevice* device) {
    if (TInterpret* i = GetInterpret()) i->AttachDevice(device);
}

void TISInstance::DetachDevice() {
    if (TInterpret* i = GetInterpret()) i->DetachDevice();
}

// An element named "A" of class TRectEntity with an interpret named "B" gives "A(TRectEntity):B".
// With neither element nor interpret the entry keeps its previous name.
void TISInstance::UpdateName() {
    std::string name;
    if (TElement* e = element_.get()) name = e->GetName() + "(" + e->ClassName() + "):";
    if (TInterpret* i = GetInterpret()) name += i->GetName();
    if (!name.empty()) SetName(name);
}

// --- TISClass -------------------------------------------------------------------------

bool TISClass::IsClassNode(const TElement* e) { return isExactly(e, TISClass::staticClass()); }
bool TISClass::IsElementEntry(const TElement* e) { return isExactly(e, TISInstance::staticClass()); }

void TISClass::SetElementClass(TElementClass cls) {
    class_ = cls;
    UpdateName();
}

std::string TISClass::GetElementClassName() const { return class_ ? class_->name() : std::string(); }

void TISClass::SetElementClassName(const std::string& name) { SetElementClass(VamirClasses()->FindClass(name)); }

TISInstances* TISClass::Instances() {
    if (!instances_) {
        auto* list = new TISInstances;
        instances_ = list;
        // The list becomes a member of the node, while instances_ only refers to it.
        AddElement(list);
    }
    return instances_.get();
}

bool TISClass::Matches(TElement* element) { return element && class_ && element->InheritsFrom(*class_); }

bool TISClass::MatchesClass(TElementClass cls) { return cls && class_ && cls->inheritsFrom(*class_); }

// An entry is filed only while it has no owner, so whoever moves one must take it out of its old
// list first. The search runs from the last child to the first, and the first branch to take the
// entry keeps it: later branches find it owned and do not add it. An entry without an element
// matches no class node and lands in this list.
void TISClass::SetNextInstance(TISInstance* entry) {
    if (!entry) return;
    TISInstances* list = Instances();
    TElement* element = entry->GetElement();
    for (std::size_t i = list->MemberCount(); i-- > 0;) {
        auto* node = dynamic_cast<TISClass*>(list->Member(i));
        if (node && node != entry && node->Matches(element)) node->SetNextInstance(entry);
    }
    if (entry->HasNoOwner()) list->AddElement(entry);
}

// Nodes already here whose class derives from the new one move beneath it; if the new class
// derives from a child's class, the insertion goes on inside that child. With TInterpretLayer in
// the list, inserting TRectEntity puts TInterpretLayer under it, and inserting TInterpretContainer
// afterwards descends into TRectEntity and ends up beside TInterpretLayer.
void TISClass::InsertClass(TISClass* node) {
    if (!node) return;
    TISInstances* list = Instances();
    TElementClass cls = node->ElementClass();
    // Counting down keeps the remaining indexes valid while members are moved out. As each goes to
    // the front of its new list, their order survives: from A, B, C, first C moves, then B, then
    // A, which gives A, B, C again.
    for (std::size_t i = list->MemberCount(); i-- > 0;) {
        TElement* member = list->Member(i);
        if (member == node) continue;
        // Class nodes must be tested first, because a TISClass is also a TISInstance and would
        // pass the second cast.
        if (auto* child = dynamic_cast<TISClass*>(member)) {
            TElementClass childClass = child->ElementClass();
            if (!cls || !childClass) continue;
            if (childClass->inheritsFrom(*cls))
                moveTo(list, child, node->Instances());
            else if (cls->inheritsFrom(*childClass))
                child->InsertClass(node);
        } else if (auto* entry = dynamic_cast<TISInstance*>(member)) {
            if (node->Matches(entry->GetElement())) moveTo(list, entry, node->Instances());
        }
    }
    // If a child took the node during the loop it already has an owner and must not be added here
    // as well.
    if (node->HasNoOwner()) list->AddElement(node);
}

TInterpret* TISClass::InterpretFor(TElement* element) {
    if (!Matches(element)) return nullptr;
    // Children are asked even for an element of exactly this class: an
    // entry bound to the element itself sits here and comes first.
    TISInstances* children = ExistingInstances();
    if (!children || children->MemberCount() == 0) return GetInterpret();
    // The call is virtual, so a class child repeats the search among its own children. With
    // TRectEntity here and TInterpretLayer below it, a layer element passes through both nodes and
    // gets the inner interpret, or the outer one if the inner node is absent.
    for (TElement* member : children->Members())
        if (auto* entry = dynamic_cast<TISInstance*>(member); entry && entry->Matches(element))
            return entry->InterpretFor(element);
    return GetInterpret();
}

void TISClass::AttachDevice(TDevice* device) {
    TISInstance::AttachDevice(device);
    TISInstances* children = ExistingInstances();
    if (!children) return;
    for (std::size_t i = 0; i < children->MemberCount(); ++i) {
        auto* entry = dynamic_cast<TISInstance*>(children->Member(i));
        if (!entry) continue;
        // A failing entry is reported and its siblings are still attached. If a class node's own
        // interpret throws, the children of that node are skipped, since the exception leaves
        // before its loop. A failure of the topmost node's own interpret reaches the caller.
        try {
            entry->AttachDevice(device);
        } catch (const std::exception& e) {
            platform::ui::message(e.what(), platform::ui::Kind::Error);
        }
    }
}

// For a script this covers the current pass only, so the pass must not change between attaching
// and detaching if the same interprets are to be released.
void TISClass::DetachDevice() {
    TISInstance::DetachDevice();
    if (TISInstances* children = ExistingInstances())
        for (TElement* member : children->Members())
            if (auto* entry = dynamic_cast<TISInstance*>(member)) entry->DetachDevice();
}

void TISClass::UpdateName() {
    std::string name = "(" + GetElementClassName() + "):";
    if (TInterpret* i = GetInterpret()) name += i->GetName();
    SetName(name);
}

// The result is the nearest node on the way down and need not be bound to the class asked for.
// With only a TRectEntity node present, a search for TInterpretLayer returns that node, and a
// search for an unrelated class returns the starting one.
TISClass* TISClass::FindClassNode(TElementClass cls) {
    TISInstances* children = ExistingInstances();
    if (!cls || cls == class_ || !children || children->MemberCount() == 0) return this;
    for (TElement* member : children->Members()) {
        auto* node = dynamic_cast<TISClass*>(member);
        if (IsClassNode(node) && node->ElementClass() && cls->inheritsFrom(*node->ElementClass()))
            return node->FindClassNode(cls);
    }
    return this;
}

// Entries directly in this list are checked before any class node is entered. Only the first class
// node that fits the element is followed; when the entry is not below it, the search ends with
// null and does not try the siblings.
TISInstance* TISClass::FindElementItem(TElement* element) {
    TISInstances* children = ExistingInstances();
    if (!children || children->MemberCount() == 0) return nullptr;
    for (TElement* member : children->Members())
        if (IsElementEntry(member) && static_cast<TISInstance*>(member)->GetElement() == element)
            return static_cast<TISInstance*>(member);
    for (TElement* member : children->Members())
        if (IsClassNode(member) && static_cast<TISClass*>(member)->Matches(element))
            return static_cast<TISClass*>(member)->FindElementItem(element);
    return nullptr;
}

// An entry is tested before its descendants, and the interpret of the starting node itself is not
// considered.
TISInstance* TISClass::FindByInterpretName(const std::string& name) {
    TISInstances* children = ExistingInstances();
    if (!children) return nullptr;
    for (TElement* member : children->Members()) {
        auto* entry = dynamic_cast<TISInstance*>(member);
        if (!entry) continue;
        if (TInterpret* i = entry->GetInterpret(); i && platform::text::equalNoCase(i->GetName(), name)) return entry;
        if (auto* node = dynamic_cast<TISClass*>(entry))
            if (TISInstance* found = node->FindByInterpretName(name)) return found;
    }
    return nullptr;
}

TISClass* TISClass::AddClassForInterpret(TElementClass cls, TInterpret* interpret) {
    auto* node = new TISClass;
    node->SetElementClass(cls);
    node->SetInterpret(interpret);
    // The class must be set before this call, because InsertClass places the node by it.
    InsertClass(node);
    return node;
}

// --- TInterpretScript -------------------------------------------------------------------

TInterpretScript::TInterpretScript() { SetElementClass(&TElement::staticClass()); }

// The index counts passes, not members, because the script's own interpret is a member too. With
// members interpret, "Pass 0", "Pass 1", index 1 gives "Pass 1".
TISInstances* TInterpretScript::PassAt(int index) const {
    int at = 0;
    for (TElement* member : Members())
        if (auto* pass = dynamic_cast<TISInstances*>(member)) {
            if (at == index) return pass;
            ++at;
        }
    return nullptr;
}

std::int32_t TInterpretScript::GetPassesCount() const {
    std::int32_t count = 0;
    for (TElement* member : Members()) count += dynamic_cast<TISInstances*>(member) != nullptr;
    return count;
}

TISInstances* TInterpretScript::AddPass() {
    auto* pass = new TISInstances("Pass " + std::to_string(GetPassesCount()));
    AddElement(pass);
    return pass;
}

TISInstances* TInterpretScript::ExistingInstances() const { return PassAt(pass_); }

TISInstances* TInterpretScript::Instances() {
    // A script without passes gets its first one when something needs the list, while
    // ExistingInstances just returns null in that case.
    if (GetPassesCount() == 0) {
        AddPass();
        pass_ = 0;
    }
    TISInstances* pass = PassAt(pass_);
    return pass ? pass : PassAt(0);
}

void TInterpretScript::SetPass(std::int32_t pass) {
    Error = 0;
    if (GetPassesCount() == 0) AddPass();
    // An index outside the existing passes sets Error 8 and selects pass 0 rather than keeping the
    // old selection.
    if (pass < 0 || pass > GetPassesCount() - 1) {
        Error = 8;
        pass_ = 0;
        return;
    }
    pass_ = pass;
}

// Surplus passes are freed from the end, so the lower indexes stay valid. Growing from 2 to 4
// passes adds the labels "Pass 2" and "Pass 4". A count of 0 is accepted and leaves no pass until
// one is needed again; a negative count changes nothing.
void TInterpretScript::SetPassesCount(std::int32_t count) {
    Error = 0;
    std::int32_t current = GetPassesCount();
    if (count < 0 || count == current) return;
    while (current > count) FreeElement(PassAt(--current));
    // The numbers are labels only: the loop count (from 1) plus the index of
    // the last pass before the new one.
    for (std::int32_t loop = 1; current < count; ++loop, ++current)
        AddElement(new TISInstances("Pass " + std::to_string(loop + current - 1)));
    // The selected pass may be among those removed, so the selection returns to the first.
    if (pass_ >= count) pass_ = 0;
    if (actual_ && actual_->HasNoOwner()) actual_ = nullptr;
}

void TInterpretScript::TakeFromPass(TISInstance* entry) {
    TISInstances* pass = ExistingInstances();
    // Looks only at the top level of the pass; an entry below a class node stays where it is.
    if (pass && pass->IndexOf(entry) >= 0) pass->RemoveElement(entry);
}

void TInterpretScript::SetNewClassName(const std::string& name) {
    Error = 0;
    if (name.empty()) return;
    TElementClass cls = VamirClasses()->FindClass(name);
    // An unknown class leaves both the tree and the actual item unchanged.
    if (!cls) {
        Error = 2;
        return;
    }
    auto* node = new TISClass;
    node->SetElementClass(cls);
    actual_ = node;
    InsertClass(node);
}

void TInterpretScript::SetNewElement(TElement* element) {
    if (!element) return;
    auto* entry = new TISInstance;
    entry->SetElement(element);
    // The new entry becomes the actual item wherever SetNextInstance files it, which may be
    // several class nodes down.
    actual_ = entry;
    SetNextInstance(entry);
}

std::string TInterpretScript::GetActualClassName() {
    TISInstance* actual = actual_.get();
    if (!actual) {
        Error = 3;
        return "NIL";
    }
    // An element entry also answers "NIL", but without setting Error; Error 3 means that there is
    // no actual item at all.
    auto* node = dynamic_cast<TISClass*>(actual);
    return node ? node->GetElementClassName() : "NIL";
}

void TInterpretScript::SetActualClassName(const std::string& name) {
    Error = 0;
    TISInstance* actual = actual_.get();
    // IsClassNode is false for null as well, so this check also covers a missing item and the
    // static_cast below relies on it.
    if (!IsClassNode(actual)) {
        Error = 3;
        return;
    }
    TElementClass cls = VamirClasses()->FindClass(name);
    if (!cls) {
        Error = 2;
        return;
    }
    auto* node = static_cast<TISClass*>(actual);
    // The order matters: InsertClass places the node by its new class, and it files only a node
    // that has no owner.
    node->SetElementClass(cls);
    TakeFromPass(node);
    InsertClass(node);
}

TElement* TInterpretScript::GetActualElement() {
    if (!actual_) {
        Error = 3;
        return nullptr;
    }
    return actual_->GetElement();
}

void TInterpretScript::SetActualElement(TElement* element) {
    Error = 0;
    if (!element) {
        Error = 4;
        return;
    }
    TISInstance* actual = actual_.get();
    if (!IsElementEntry(actual)) {
        Error = 3;
        return;
    }
    // The new element is set before the entry is filed again, because SetNextInstance chooses the
    // class node by that element.
    actual->SetElement(element);
    TakeFromPass(actual);
    SetNextInstance(actual);
}

TInterpret* TInterpretScript::GetActualInterpret() {
    if (!actual_) {
        Error = 3;
        return nullptr;
    }
    return actual_->GetInterpret();
}

void TInterpretScript::SetActualInterpret(TInterpret* interpret) {
    Error = 0;
    if (!actual_) {
        Error = 3;
        return;
    }
    actual_->SetInterpret(interpret);
}

std::string TInterpretScript::GetActualInterpretName() {
    if (!actual_) {
        Error = 3;
        return {};
    }
    TInterpret* i = actual_->GetInterpret();
    // Error 5 tells an item without an interpret apart from a missing item, which gives Error 3.
    if (!i) {
        Error = 5;
        return {};
    }
    return i->GetName();
}

void TInterpretScript::SetActualInterpretName(const std::string& name) {
    Error = 0;
    TISInstance* actual = actual_.get();
    if (!actual) {
        Error = 3;
        return;
    }
    TElementClass cls = VamirClasses()->FindClass(name);
    TInterpret* created = nullptr;
    if (cls && cls->inheritsFrom(TInterpret::staticClass())) created = dynamic_cast<TInterpret*>(cls->create());
    // When the name yields no interpret, Error is 2 and the null is still passed on, so the item
    // loses the interpret it had.
    if (!created) Error = 2;
    actual->SetInterpret(created);
}

void TInterpretScript::SetFindElement(TElement* element) {
    Error = 0;
    actual_ = FindElementItem(element);
    // A failed search also clears the actual item, so later edits report Error 3 instead of
    // changing the item selected before.
    if (!actual_) Error = 1;
}

void TInterpretScript::SetFindClassName(const std::string& name) {
    Error = 0;
    TElementClass cls = VamirClasses()->FindClass(name);
    if (!cls) {
        Error = 2;
        actual_ = nullptr;
        return;
    }
    TISClass* node = FindClassNode(cls);
    // Getting the script itself back means that no class node fits. The actual item is then null,
    // which stands for the script, and Error stays 0.
    actual_ = node == this ? nullptr : node;
}

void TInterpretScript::SetFindInterpretName(const std::string& name) {
    Error = 0;
    actual_ = FindByInterpretName(name);
    if (!actual_) Error = 1;
}

void TInterpretScript::SetDeleteActualItem(const std::string&) {
    if (TISInstance* actual = actual_.get()) {
        actual_ = nullptr;
        // An entry in a list is freed through its first owner; one without an owner is deleted
        // directly.
        if (TEntity* owner = actual->GetOwner(0))
            owner->FreeElement(actual);
        else
            delete actual;
    }
    Error = 3;
}
