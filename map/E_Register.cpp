/*
 * Files map objects under a block name, a type letter and a space ID, and lets the attribute
 * holder of an object find that place again. Registration runs downwards: RegisterEntity picks the
 * object register by letter, RegisterBySpaceID checks the ID, and PutBySpaceID adds the entity to
 * the owner kept for it. The holder's queries run upwards through OwnerOfClass, so they find a
 * register only once the entity has been put under an owner. Object registers and owners are made
 * on first demand, and object registers even by a look-up.
 */
#include "map/E_Register.h"

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

// The first cast that succeeds decides, so the order of the tests matters for a class that would
// pass more than one. Null gives a space, which is distinct from the 'X' of an unclassified
// object.
char TypeLetterOf(const TElement* object) {
    if (!object) return ' ';
    if (dynamic_cast<const TPointElement*>(object)) return 'B';
    if (dynamic_cast<const TTextElement*>(object)) return 'T';
    if (dynamic_cast<const TAreaElement*>(object)) return 'P';
    if (dynamic_cast<const TPolyLineElement*>(object)) return 'L';
    return 'X';
}

// --- TRegister ------------------------------------------------------------------------

FP_DEFINE_CLASS(TRegister)

TBlockRegister* TRegister::FindBlock(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string wanted = platform::text::upper(name);
    // Members that are not block registers are passed over, and of two blocks with equal names the
    // first one wins.
    for (TElement* m : Members())
        if (auto* block = dynamic_cast<TBlockRegister*>(m);
            block && platform::text::equalNoCase(block->GetName(), wanted))
            return block;
    return nullptr;
}

// When a block of that name exists it is returned as it is, and className is not checked against
// it.
TBlockRegister* TRegister::GetOrCreateBlock(const std::string& name, std::string_view className) {
    if (TBlockRegister* block = FindBlock(name)) return block;
    const fw::ClassInfo* cls = FindElementClass(className);
    TPersistent* created = cls ? cls->create() : nullptr;
    auto* block = dynamic_cast<TBlockRegister*>(created);
    // Reached with null both for an unknown class name and for a class that is no block register.
    // Deleting null does nothing, so one branch serves both cases.
    if (!block) {
        delete created;
        return nullptr;
    }
    block->SetName(name);
    AddElement(block);
    return block;
}

// --- TBlockRegister -------------------------------------------------------------------

FP_DEFINE_CLASS(TBlockRegister)

TObjectRegister* TBlockRegister::NewObjectRegister() { return new TObjectRegister(); }

// The letter itself is the register's name and is compared with regard to case, unlike block
// names. Because a missing register is added, GetObject and FreeObjects can also leave a new,
// empty one behind.
TObjectRegister* TBlockRegister::GetObjectRegister(char letter) {
    const std::string name(1, letter);
    for (TElement* m : Members())
        if (auto* reg = dynamic_cast<TObjectRegister*>(m); reg && reg->GetName() == name) return reg;
    TObjectRegister* reg = NewObjectRegister();
    reg->SetName(name);
    AddElement(reg);
    return reg;
}

void TBlockRegister::RegisterEntity(TSpaceEntity* entity) {
    if (!entity) return;
    RegisterBySpaceID(GetObjectRegister(TypeLetterOf(entity)), entity);
    // Runs whatever the ID is: an entity with an ID outside 1 to kMaxSpaceID is not filed, yet the
    // block is still extended by it.
    ExtendBy(entity);
}

void TBlockRegister::RegisterSpaceEntity(TElement* entity) {
    if (auto* space = dynamic_cast<TSpaceEntity*>(entity)) RegisterEntity(space);
}

TSpaceEntity* TBlockRegister::GetObject(char letter, std::int32_t number) {
    TObjectRegister* reg = GetObjectRegister(letter);
    // OwnerCount is one past the highest slot: with 7 as the highest ID it is 8, so 7 passes and 8
    // is refused. Number 0 is refused as well, although PutBySpaceID can file under it.
    if (number < 1 || number >= reg->OwnerCount()) return nullptr;
    TObjectOwner* owner = reg->OwnerAt(number);
    if (!owner || owner->MemberCount() == 0) return nullptr;
    return dynamic_cast<TSpaceEntity*>(owner->Member(0));
}

void TBlockRegister::FreeObjects(char letter, std::int32_t number) {
    TObjectRegister* reg = GetObjectRegister(letter);
    // Unlike GetObject this accepts 0, so objects put under ID 0 can be freed too.
    if (number < 0 || number >= reg->OwnerCount()) return;
    if (TObjectOwner* owner = reg->OwnerAt(number)) owner->FreeAll();
}

// --- TObjectOwner ---------------------------------------------------------------------

FP_DEFINE_CLASS(TObjectOwner)

std::string TObjectOwner::GetPropertyValue(std::string_view name) {
    std::string value = TOwnerEntity::GetPropertyValue(name);
    if (value.empty() && MemberCount() > 0) {
        try {
            value = Member(0)->GetPropertyValue(name);
        } catch (const std::exception&) {
            // A failing read of the member's value is signalled by a beep and answered with an
            // empty text, so the exception does not reach the caller.
            platform::ui::beep();
            value.clear();
        }
    }
    return value;
}

void TObjectOwner::HandleMessage(TVamirMessage*& message, bool& handled) {
    TOwnerEntity::HandleMessage(message, handled);
    // The base class has the first say; only a spatial entity message it left unhandled is taken
    // here. It then counts as handled even when it carries no data.
    if (handled || !message || message->GetMessage() != kSpatialEntityMessage) return;
    if (TElement* data = message->GetData()) AddElement(data);
    handled = true;
}

// --- TObjectRegister ------------------------------------------------------------------

FP_DEFINE_CLASS(TObjectRegister,
    fw::ro<[](TObjectRegister& o) { return o.BlockName(); }>("BlockName").notStored())

TObjectRegister::~TObjectRegister() = default;

std::string TObjectRegister::BlockName() {
    auto* block = OwnerOfClass<TBlockRegister>();
    return block ? block->GetName() : std::string();
}

TObjectOwner* TObjectRegister::NewOwner() { return new TObjectOwner(); }

TObjectOwner* TObjectRegister::OwnerAt(std::int32_t id) const {
    if (id < 0 || id >= OwnerCount()) return nullptr;
    return byId_[static_cast<std::size_t>(id)].get();
}

TObjectOwner* TObjectRegister::OwnerFor(std::int32_t id) {
    if (id < 0 || id > kMaxSpaceID) return nullptr;
    // The index only ever grows: ID 7 in an empty register makes slots 0 to 7, of which only slot
    // 7 gets an owner. Without the condition a smaller ID would cut off the higher slots. The
    // range check above limits the index to kMaxSpaceID + 1 slots.
    if (id >= OwnerCount()) byId_.resize(static_cast<std::size_t>(id) + 1);
    TObjectOwner* owner = byId_[static_cast<std::size_t>(id)].get();
    if (!owner) {
        owner = NewOwner();
        // OrigNo later reads the ID back from here.
        owner->SpaceID = id;
        AddElement(owner);
        byId_[static_cast<std::size_t>(id)] = owner;
    }
    return owner;
}

void RegisterBySpaceID(TObjectRegister* objectRegister, TSpaceEntity* entity) {
    if (!objectRegister || !entity) return;
    const std::int32_t id = entity->GetSpaceID();
    if (id >= 1 && id <= kMaxSpaceID) PutBySpaceID(objectRegister, id, entity);
}

// The caller chooses the ID, which need not be the entity's own; OrigNo then reports the chosen
// one. An ID that OwnerFor refuses files nothing.
void PutBySpaceID(TObjectRegister* objectRegister, std::int32_t id, TSpaceEntity* entity) {
    TObjectOwner* owner = objectRegister ? objectRegister->OwnerFor(id) : nullptr;
    if (!owner || !entity) return;
    owner->AddElement(entity);
    objectRegister->ExtendBy(entity);
}

// --- TRegisterObjectSelector ----------------------------------------------------------

FP_DEFINE_CLASS(TRegisterObjectSelector,
    fw::field<&Self::BlockName>("BlockName"),
    fw::field<&Self::ObjectType>("ObjectType"),
    fw::field<&Self::ObjectNo>("ObjectNo"))

TRegister* WorldRegister(bool create) {
    TWorld* world = World();
    if (!world) return nullptr;
    TObjectModel* model = world->GetObjectModel();
    if (!model) return nullptr;
    // The static_cast relies on FindByClass giving either null or an object of the class asked
    // for.
    if (auto* reg = static_cast<TRegister*>(model->FindByClass(TRegister::staticClass()))) return reg;
    if (!create) return nullptr;
    auto* reg = new TRegister();
    model->AddElement(reg);
    return reg;
}

void TRegisterObjectSelector::DoExecute() {
    TRegister* reg = WorldRegister(false);
    TBlockRegister* block = reg ? reg->FindBlock(BlockName) : nullptr;
    if (!block) return;
    // Only the first character of ObjectType counts. Once the block is found the output is set
    // even when no object has the number, and is then null; without a block it is left untouched.
    SetOutput(block->GetObject(ObjectType.empty() ? ' ' : ObjectType[0], ObjectNo));
}

// --- TSpaceEntityProps ----------------------------------------------------------------

FP_DEFINE_CLASS(TSpaceEntityProps,
    fw::prop<[](TSpaceEntityProps& o) { return o.GetSpaceEntity(); },
             [](TSpaceEntityProps& o, TSpaceEntity* e) { o.SetSpaceEntity(e); }>("SpaceEntity").notStored(),
    fw::field<&Self::IsDone>("IsDone"),
    fw::ro<[](TSpaceEntityProps& o) { return o.GetSpaceID(); }>("SpaceID").notStored(),
    fw::ro<[](TSpaceEntityProps& o) { return o.OrigNo(); }>("OrigNo").notStored(),
    fw::ro<[](TSpaceEntityProps& o) { return o.ObjectRegister(); }>("ObjectRegister").notStored(),
    fw::ro<[](TSpaceEntityProps& o) { return o.BlockRegister(); }>("BlockRegister").notStored(),
    fw::ro<[](TSpaceEntityProps& o) { return o.BlockName(); }>("BlockName").notStored())

TObjectOwner* TSpaceEntityProps::Owner() {
    TSpaceEntity* entity = GetSpaceEntity();
    return entity ? entity->OwnerOfClass<TObjectOwner>() : nullptr;
}

TObjectRegister* TSpaceEntityProps::ObjectRegister() {
    TObjectOwner* owner = Owner();
    return owner ? owner->OwnerOfClass<TObjectRegister>() : nullptr;
}

TBlockRegister* TSpaceEntityProps::BlockRegister() {
    TObjectRegister* reg = ObjectRegister();
    return reg ? reg->OwnerOfClass<TBlockRegister>() : nullptr;
}

TSpaceEntityProps* TSpaceEntityProps::MasterProps() {
    TObjectOwner* owner = Owner();
    if (!owner) return nullptr;
    // The owner was reached from this holder's entity, so a sole member means that this holder is
    // the master. With three members, all three holders answer with that of member 0, or null if
    // its properties are of another class.
    if (owner->MemberCount() == 1) return this;
    if (owner->MemberCount() == 0) return nullptr;
    auto* first = dynamic_cast<TSpaceEntity*>(owner->Member(0));
    return first ? dynamic_cast<TSpaceEntityProps*>(first->GetProperties()) : nullptr;
}

std::int32_t TSpaceEntityProps::OrigNo() {
    TObjectOwner* owner = Owner();
    // An owner that stands outside an object register does not count, so its SpaceID is not
    // reported.
    if (!owner || !owner->OwnerOfClass<TObjectRegister>()) return -1;
    return owner->SpaceID;
}

std::string TSpaceEntityProps::BlockName() {
    TObjectRegister* reg = ObjectRegister();
    return reg ? reg->BlockName() : std::string();
}

TSpaceEntityProps* TSpaceEntityProps::Clone() {
    // Created through the class information, so a derived holder yields a clone of its own class.
    auto* clone = dynamic_cast<TSpaceEntityProps*>(classInfo().create());
    if (!clone) return nullptr;
    const fw::ClassInfo& cls = classInfo();
    const int last = cls.indexOfProp("LastIndex");
    // Copying starts just after "LastIndex": if that has index 4, the first property considered is
    // 5.
    for (int i = last + 1; i < cls.propCount(); ++i) {
        const fw::PropInfo& p = cls.prop(i);
        // Owned references would end up with two owners: a class that owns
        // one copies it itself.
        if (!p.readable() || !p.writable() || (p.kind() == tkClass && p.name != "SpaceEntity")) continue;
        // Each value is guarded on its own, so one that cannot be converted is left as created and
        // the rest are still copied.
        try {
            SetPropFromString(clone, p, GetPropAsString(this, p));
        } catch (const std::exception&) {
        }
    }
    return clone;
}

bool TSpaceEntityProps::HasProperty(std::string_view name) {
    if (TOwnerEntity::HasProperty(name)) return true;
    try {
        // External data is asked only when the entity sits in an object register; a failure there
        // counts as not having the property.
        return ObjectRegister() && HasExternalProperty(name);
    } catch (const std::exception&) {
        return false;
    }
}

std::string TSpaceEntityProps::GetPropertyValue(std::string_view name) {
    std::string value = TOwnerEntity::GetPropertyValue(name);
    // A published property that is empty stays empty: external data is used only for names the
    // holder does not publish itself.
    if (!value.empty() || TOwnerEntity::HasProperty(name)) return value;
    try {
        if (ObjectRegister() && HasExternalSource()) return GetExternalValue(name);
    } catch (const std::exception&) {
    }
    return {};
}

bool TSpaceEntityProps::SetPropertyValue(std::string_view name, std::string_view text) {
    // A published name is settled here, and even a failed assignment is not passed on to the
    // external data.
    if (TOwnerEntity::HasProperty(name)) return TOwnerEntity::SetPropertyValue(name, text);
    try {
        // The test is for a source, not for the name, so SetExternalValue also receives names the
        // source may not know. True means only that it returned without an exception.
        if (ObjectRegister() && HasExternalSource()) {
            SetExternalValue(name, text);
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

namespace map {
// TObjectRegister and TObjectOwner are not listed; the code above makes them directly, through
// NewObjectRegister and NewOwner.
void registerRegisters() {
    RegisterElementClass(TBlockRegister::staticClass());
    RegisterElementClass(TRegister::staticClass());
    RegisterElementClass(TRegisterObjectSelector::staticClass());
}
}  // namespace map
