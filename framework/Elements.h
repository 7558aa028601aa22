#pragma once
// Elements and entities: the objects every program is built of.
//
// TElement > TNameElement > TOwnerElement > TAliasElement
// TElement > TEntity > TNameEntity > TOwnerEntity
// TEntity > TQuickEntity, TEnvelopeEntity, TAliases
//
// An entity holds its members in order; an element may be a member of several
// entities at once.  TOwnerElement and TOwnerEntity keep the list of their
// owners and are freed when their last owner frees them; the other elements
// are destroyed by whichever entity frees them first.
//
// Memory safety: every element knows which member lists hold it (a list kept
// beside the owner list, not visible through the owner operations), and
// leaves all of them when it is destroyed, so no entity is ever left holding
// a destroyed element, whoever destroyed it.  Owner lists, alias and envelope
// targets are weak references that read as null once their object is gone;
// a class that keeps a reference to an element it does not own should hold it
// the same way (fw::Weak<T>).
//
// Elements are created with new (or through their class, fw::ClassInfo::create)
// and belong to the entities they are added to; an element that belongs to no
// entity belongs to whoever created it, who deletes it.
//
// Destruction runs from the most derived class down, so a subclass that
// overrides FreeAll must free its own extras in its own destructor: the
// entity's destructor frees the members through TEntity::FreeAll.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ElementMemory.h"
#include "framework/TypInfo.h"

class TEntity;
class TVamirMessage;
namespace fw {
class LegacyWriter;  // T_saver.h
class LegacyReader;  // T_loader.h
}  // namespace fw

// A class reference, as the registry hands it out.
using TElementClass = const fw::ClassInfo*;

// Raised for an index outside a member or owner list.
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

namespace fw {
// The entities whose member lists hold an element, one entry per occurrence,
// in the order the element was added.  Almost every element sits in one list
// only, so the first entry is kept in place and only further ones take a
// block of their own.
class MemberOfList {
public:
    bool empty() const { return first_ == nullptr; }
    TEntity* back() const { return more_ && !more_->empty() ? more_->back() : first_; }
    void push_back(TEntity* entity);
    // Takes out the last entry for the entity; answers whether there was one.
    bool removeLast(const TEntity* entity);
    bool contains(const TEntity* entity) const;

private:
    TEntity* first_ = nullptr;                     // null only when the list is empty
    std::unique_ptr<std::vector<TEntity*>> more_;  // the entries after the first
};
}  // namespace fw


class TElement : public TPersistent {
    FP_CLASS(TElement, TPersistent)
public:
    TElement() = default;
    ~TElement() override;

    // Elements take their memory from the elements' pool (ElementMemory.h).
    // The destructor being virtual, delete is given the size of the class
    // of the element destroyed, the size it was allocated with.
    static void* operator new(std::size_t size) { return fw::AllocateElement(size); }
    static void operator delete(void* block, std::size_t size) noexcept { fw::ReleaseElement(block, size); }

    // Identity used by model files (renumbered on every save) and, for the
    // time of a walk, the visit mark.
    std::int32_t ID = -1;

private:
    // Set once destruction has begun (Dying).  Declared beside ID, it takes
    // the room ID leaves before the next 8-byte field.
    bool dying_ = false;
    // TEntity's: whether its member list has been made (TEntity::HasList).
    // Kept in the same room rather than in a slot of its own in TEntity.
    bool hasList_ = false;

public:

    // --- sizes and marks
    virtual int GetSize();
    virtual int GetWholeSize();   // a new mark, then MarkSize
    virtual int MarkSize();
    virtual void NewMark();       // draws a new mark, then Mark
    virtual void Mark();

    // --- name: the class name unless the element keeps a name of its own
    virtual std::string GetName() const;
    virtual void SetName(const std::string& name);
    virtual bool IsNameStored() const;

    // --- owners (plain elements keep none)
    virtual TEntity* GetOwner(int index);
    virtual void InsertOwner(int index, TEntity* owner);
    virtual int GetOwnersCount();
    virtual void AddOwner(TEntity* owner);
    virtual void RemoveOwner(TEntity* owner);
    virtual bool HasOwner(const TEntity* owner);
    // Whether the entity's member list holds this element.
    bool IsMemberOf(const TEntity* entity) const { return memberOf_.contains(entity); }
    virtual bool HasNoOwner();
    virtual TEntity* FindOwnerByClass(const fw::ClassInfo& cls);
    virtual TEntity* FindOwnerByName(std::string_view name);
    virtual TElement* SelfOrOwnerOfClass(const fw::ClassInfo& cls);
    virtual bool MayBeFreed();
    // Gives up every element this one would free with itself through a
    // property (not through its members) for which `keep` answers true, so
    // freeing this element leaves them alive.  Base: such properties are
    // none.
    virtual void KeepReferencedAlive(const std::function<bool(const TElement*)>& keep);

    virtual bool IsEmpty();
    virtual TElement* CreateEnvelope();

    // --- the element's payload in the older model-file form ("TPF0";
    // T_saver.cpp, T_loader.cpp).  TElement writes its class name and ID, a
    // named element its name, an entity the numbers of its members and a
    // named entity then its name; a subclass writes its parent's payload
    // first, then its own values.  ReadData reads what follows the class name
    // and raises (fw::vamir::StreamError and kin) on a damaged file.
    virtual void WriteData(fw::LegacyWriter& writer);
    virtual void ReadData(fw::LegacyReader& reader);

    // --- framework messages (VamirMessage.cpp).  A handler that keeps the
    // message clears the reference; the delivering side then frees nothing.
    virtual void HandleMessage(TVamirMessage*& message, bool& handled);
    // Asks each owner in order to handle the message, until one has; without
    // owners only sets `handled`.  `handled` is set in every case.
    virtual void PassMessageToOwners(TVamirMessage*& message, bool& handled);
    // A new message from this element, sent now (the delivery's answer) or
    // posted (whether it was queued).
    virtual long SendMessage(std::int32_t code, TElement* receiver = nullptr, TElement* data = nullptr);
    virtual bool PostMessage(std::int32_t code, TElement* receiver = nullptr, TElement* data = nullptr,
                             bool killData = false);
    void PostTextMessage(std::int32_t code, const std::string& text, TElement* receiver = nullptr);
    // One message per owner, in owner order, the owner as receiver.
    virtual void SendToOwners(std::int32_t code, TElement* data = nullptr);
    virtual void PostToOwners(std::int32_t code, TElement* data = nullptr);
    virtual void NotifyMembers();

    // --- paths (E_paths.cpp): a value, a list of values or an object reached
    // from this element through object properties and member searches.
    // Failures raise EPathError (E_paths.h) or EClassNotFound.
    virtual std::string GetValueByPath(std::string_view path);
    virtual std::vector<std::string> GetValuesByPath(std::string_view path);
    virtual TPersistent* GetElementByPath(std::string_view path);

    // --- property protocol (by published-property name; overrides add their
    // own store after the published properties).  The setters answer whether
    // a value was written.
    virtual bool HasProperty(std::string_view name);
    virtual std::string GetPropertyValue(std::string_view name);
    virtual bool SetPropertyValue(std::string_view name, std::string_view text);
    virtual std::int32_t GetPropertyInt(std::string_view name);
    virtual bool SetPropertyInt(std::string_view name, std::int32_t value);
    virtual bool GetPropertyBool(std::string_view name);
    virtual bool SetPropertyBool(std::string_view name, bool value);

    // Typed helpers.
    template <class T>
    T* OwnerOfClass() {
        return dynamic_cast<T*>(FindOwnerByClass(T::staticClass()));
    }
    bool Is(const fw::ClassInfo& cls) const { return InheritsFrom(cls); }

    // The program-wide current mark (0 or negative).
    static std::int32_t CurrentMark();
    // Draws a new current mark, different from the previous one.
    static std::int32_t DrawNewMark();

protected:
    // Set once destruction has begun; such an element is never freed again.
    bool Dying() const { return dying_; }
    void BeginDestroy() { dying_ = true; }
    // Takes the element out of every member list that holds it, without
    // owner bookkeeping: for an element handed over to an owner outside the
    // entities (a message given to the message queue).
    void LeaveMemberLists();

private:
    friend class TEntity;
    // The entities whose member list holds this element, one entry per
    // occurrence.
    fw::MemberOfList memberOf_;
};

namespace fw {
// The element as a T when it is one.  The class chain is asked, which
// answers as a dynamic cast would (element classes derive singly) and costs
// far less on walks over many elements.
template <class T>
T* elementAs(TElement* element) {
    return element && element->InheritsFrom(T::staticClass()) ? static_cast<T*>(element) : nullptr;
}
template <class T>
const T* elementAs(const TElement* element) {
    return element && element->InheritsFrom(T::staticClass()) ? static_cast<const T*>(element) : nullptr;
}
}  // namespace fw

class TNameElement : public TElement {
    FP_CLASS(TNameElement, TElement)
public:
    TNameElement() = default;
    explicit TNameElement(std::string_view name) : name_(name) {}

    int GetSize() override;
    std::string GetName() const override;
    void SetName(const std::string& name) override;
    bool IsNameStored() const override;
    // The element's own name, empty when unnamed.
    std::string_view OwnName() const { return name_.view(); }

private:
    fw::CompactString name_;  // names are short labels ("DR SM", "DrevinaMN")
};

namespace fw {
// The owner list of TOwnerElement and TOwnerEntity.
class OwnerList {
public:
    int count();
    TEntity* at(int index);  // null outside the list or for a null entry
    bool entryIsNull(int index);
    void insert(int index, TEntity* owner);
    void add(TEntity* owner);
    void remove(TEntity* owner);
    bool has(const TEntity* owner);
    bool empty() { return count() == 0; }
    TEntity* last();
    void dropLast();
    void clear() {
        one_.reset();
        many_.reset();
    }

private:
    using Entries = std::vector<Weak<TEntity>>;
    // An owner that has been destroyed is no longer an owner.  Owners are
    // seldom destroyed before their members and the lists are short, so
    // every read checks the list in place and only a list holding such an
    // owner is rewritten.
    void prune() {
        if (!many_) {
            if (one_.dangling()) one_.reset();
            return;
        }
        for (const Weak<TEntity>& owner : *many_)
            if (owner.dangling()) {
                dropDestroyed();
                return;
            }
    }
    void dropDestroyed();
    // The entries in the vector, which from then on holds the list.
    Entries& toMany();
    // Almost every element has a single owner, kept in place; a list of
    // any other shape (a second entry, a null entry) moves into a vector of
    // its own and stays there.
    Weak<TEntity> one_;             // the entry while many_ is null; not set when the list is empty
    std::unique_ptr<Entries> many_;  // every entry, once made
};
}  // namespace fw

class TOwnerElement : public TNameElement {
    FP_CLASS(TOwnerElement, TNameElement)
public:
    TOwnerElement() = default;
    explicit TOwnerElement(std::string name) : TNameElement(std::move(name)) {}
    ~TOwnerElement() override;

    TEntity* GetOwner(int index) override;
    void InsertOwner(int index, TEntity* owner) override;
    int GetOwnersCount() override;
    void AddOwner(TEntity* owner) override;
    void RemoveOwner(TEntity* owner) override;
    bool HasOwner(const TEntity* owner) override;
    bool HasNoOwner() override;
    TEntity* FindOwnerByClass(const fw::ClassInfo& cls) override;
    TEntity* FindOwnerByName(std::string_view name) override;

private:
    fw::OwnerList owners_;
};

class TEntity : public TElement {
    FP_CLASS(TEntity, TElement)
public:
    TEntity() = default;
    ~TEntity() override;

    virtual int GetCount();       // creates the (empty) member list when there is none
    virtual int GetLastIndex();
    virtual TElement* GetItem(int index);
    virtual void PutItem(int index, TElement* element);
    virtual int IndexOf(const TElement* element);
    virtual void FreeAll();
    virtual TElement* CreateElement(std::string_view className, const std::string& name);
    virtual void AddElement(TElement* element);
    virtual void InsertElement(int index, TElement* element);
    virtual void RemoveElement(TElement* element);
    virtual void FreeElement(TElement* element);
    virtual TElement* FindByClass(const fw::ClassInfo& cls);
    virtual TElement* FindByName(std::string_view name);
    virtual bool AllowRelease(TElement* member);

    // Empties the member list without telling or freeing the members.
    void ClearList();
    // Adds every member of the element when it is an entity.
    void AddAllFrom(TElement* element);
    TElement* FindOrCreateMember(const fw::ClassInfo& cls, const std::string& name);
    // Frees the element in the field (when any), then keeps and adds the new one.
    template <class T>
    void ReplaceMember(T*& field, T* element) {
        if (field && field == element) return;  // already in place
        if (field) {
            FreeElement(field);
            field = nullptr;
        }
        field = element;
        AddElement(element);
    }
    int CountOfClass(const fw::ClassInfo& cls);
    // Members of the whole structure below, each entity descended into once.
    int WholeCount();

    int MarkSize() override;
    bool IsEmpty() override;
    TElement* CreateEnvelope() override;
    void NotifyMembers() override;
    void Mark() override;

    // Read-only view of the members (no list is created).
    const std::vector<TElement*>& Members() const { return members_; }
    std::size_t MemberCount() const { return members_.size(); }
    TElement* Member(std::size_t index) const { return members_[index]; }
    template <class T>
    T* FindByClass() {
        return static_cast<T*>(FindByClass(T::staticClass()));
    }

protected:
    // The member list; these keep the elements' back-links.
    bool HasList() const { return hasList_; }
    void LinkAt(std::size_t position, TElement* element);
    void UnlinkAt(std::size_t position);
    // Destroys a member that has been taken out of the list (or another
    // element an element frees with itself).  Past a nesting depth the
    // element is set aside and destroyed by the outermost call, so long
    // chains do not run out of stack.  An element being destroyed already
    // is left alone.
    static void Destroy(TElement* element);

private:
    friend class TElement;
    friend class TVamirMessage;  // frees its data through Destroy
    void ForgetMember(TElement* element);
    int CountBelow();

    std::vector<TElement*> members_;
};

class TNameEntity : public TEntity {
    FP_CLASS(TNameEntity, TEntity)
public:
    TNameEntity() = default;
    explicit TNameEntity(std::string_view name) : name_(name) {}

    int GetSize() override;
    std::string GetName() const override;
    void SetName(const std::string& name) override;
    bool IsNameStored() const override;
    std::string_view OwnName() const { return name_.view(); }

private:
    fw::CompactString name_;  // names are short labels ("DR SM", "DrevinaMN")
};

class TOwnerEntity : public TNameEntity {
    FP_CLASS(TOwnerEntity, TNameEntity)
public:
    TOwnerEntity() = default;
    explicit TOwnerEntity(std::string name) : TNameEntity(std::move(name)) {}
    ~TOwnerEntity() override;

    TEntity* GetOwner(int index) override;
    void InsertOwner(int index, TEntity* owner) override;
    int GetOwnersCount() override;
    void AddOwner(TEntity* owner) override;
    void RemoveOwner(TEntity* owner) override;
    bool HasOwner(const TEntity* owner) override;
    bool HasNoOwner() override;
    TEntity* FindOwnerByClass(const fw::ClassInfo& cls) override;
    TEntity* FindOwnerByName(std::string_view name) override;

private:
    fw::OwnerList owners_;
};

// A container whose members do not record it as an owner.
class TQuickEntity : public TEntity {
    FP_CLASS(TQuickEntity, TEntity)
public:
    void AddElement(TElement* element) override;
    void InsertElement(int index, TElement* element) override;
};

// A view of an entity: remembers the entity it was last added to and passes
// messages and owner searches on to it.
class TEnvelopeEntity : public TEntity {
    FP_CLASS(TEnvelopeEntity, TEntity)
public:
    TEntity* Target() const { return target_.get(); }

    void HandleMessage(TVamirMessage*& message, bool& handled) override;
    void AddOwner(TEntity* owner) override;
    TEntity* FindOwnerByClass(const fw::ClassInfo& cls) override;
    TElement* SelfOrOwnerOfClass(const fw::ClassInfo& cls) override;

private:
    fw::Weak<TEntity> target_;
};

// Named parameters of an entity: one TAliases member holding TAliasElements.
class TAliases : public TEntity {
    FP_CLASS(TAliases, TEntity)
};

class TAliasElement : public TOwnerElement {
    FP_CLASS(TAliasElement, TOwnerElement)
public:
    TAliasElement() = default;
    explicit TAliasElement(std::string name) : TOwnerElement(std::move(name)) {}
    TElement* Target() const { return target_.get(); }
    void SetTarget(TElement* target) { target_ = target; }

private:
    fw::Weak<TElement> target_;
};

// The target of the alias `name` of the entity, else its member of that name.
TElement* FindAlias(TEntity* entity, std::string_view name);
// Points the alias `name` of the entity at the element and adds the element;
// the element the alias pointed at before is freed from the entity.
void SetAlias(TEntity* entity, const std::string& name, TElement* element);

namespace fw {
// Registers the classes of this module.
void registerElements();
}  // namespace fw
