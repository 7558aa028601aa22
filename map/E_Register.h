#pragma once
// Registers of imported map objects: one TRegister (in the world's object
// model) holds one TBlockRegister per block directory; a block register holds
// one TObjectRegister per type letter; an object register holds, under each
// space ID from 1 to 500000, a TObjectOwner whose members are the objects of
// that ID — so two readers that meet the same object share one instance.
//
// Owners are made only for the IDs in use: an object register answers for
// every ID up to the highest registered, but a single object of a high
// number costs one owner, not half a million.
//
// TSpaceEntityProps is the attribute holder of a spatial entity that finds
// its place in this tree and from there reaches data kept outside the object.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Tools.h"
#include "map/E_Space.h"

class TFerumDBFTable;
class TBlockRegister;
class TObjectRegister;

// The highest space ID a register holds.
inline constexpr std::int32_t kMaxSpaceID = 500000;

// The type letter of an object: 'B' point, 'T' text, 'L' polyline, 'P' area,
// 'X' anything else.
char TypeLetterOf(const TElement* object);

class TRegister : public TSpaceEntity {
    FP_CLASS(TRegister, TSpaceEntity)
public:
    using TSpaceEntity::TSpaceEntity;
    // The block registered under the name (compared without regard to case);
    // null for an empty name.
    virtual TBlockRegister* FindBlock(std::string_view name);
    // FindBlock, else a new element of the named class, kept when it is a
    // block register (named `name`); null otherwise.
    virtual TBlockRegister* GetOrCreateBlock(const std::string& name, std::string_view className);
};

class TBlockRegister : public TSpaceEntity {
    FP_CLASS(TBlockRegister, TSpaceEntity)
public:
    using TSpaceEntity::TSpaceEntity;
    virtual void RegisterEntity(TSpaceEntity* entity);
    // Nothing for an object that is no spatial entity.
    virtual void RegisterSpaceEntity(TElement* entity);
    // The member named by the letter, made when missing.
    virtual TObjectRegister* GetObjectRegister(char letter);
    // The first object registered under the number; null when none.
    virtual TSpaceEntity* GetObject(char letter, std::int32_t number);
    // Frees every object registered under the number.
    virtual void FreeObjects(char letter, std::int32_t number);

protected:
    virtual TObjectRegister* NewObjectRegister();
};

class TObjectOwner : public TOwnerEntity {
    FP_CLASS(TObjectOwner, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
    // The space ID the owner stands for in its register.
    std::int32_t SpaceID = -1;

    // Its own published value; when empty, the first member's.
    std::string GetPropertyValue(std::string_view name) override;
    void HandleMessage(TVamirMessage*& message, bool& handled) override;
};

class TObjectRegister : public TSpaceEntity {
    FP_CLASS(TObjectRegister, TSpaceEntity)
public:
    using TSpaceEntity::TSpaceEntity;
    ~TObjectRegister() override;

    // The name of the block register among the owners; empty when none.
    std::string BlockName();
    // The attribute table of the register's objects; none here.
    virtual TFerumDBFTable* DBF() { return nullptr; }
    virtual TObjectOwner* NewOwner();

    // One more than the highest space ID registered (0 when empty).
    std::int32_t OwnerCount() const { return static_cast<std::int32_t>(byId_.size()); }
    // The owner of the ID; null when none was made.
    TObjectOwner* OwnerAt(std::int32_t id) const;
    // The owner of the ID, made when missing.
    TObjectOwner* OwnerFor(std::int32_t id);

private:
    std::vector<fw::Weak<TObjectOwner>> byId_;
};

// Registers the entity under its space ID when that lies in 1 .. 500000.
void RegisterBySpaceID(TObjectRegister* objectRegister, TSpaceEntity* entity);
void PutBySpaceID(TObjectRegister* objectRegister, std::int32_t id, TSpaceEntity* entity);

class TRegisterObjectSelector : public TTool {
    FP_CLASS(TRegisterObjectSelector, TTool)
public:
    using TTool::TTool;
    std::string BlockName;
    std::string ObjectType;
    std::int32_t ObjectNo = 0;

protected:
    void DoExecute() override;
};

// The first TRegister of the world's object model; made and added when
// `create` and missing.
TRegister* WorldRegister(bool create);

class TSpaceEntityProps : public TOwnerEntity {
    FP_CLASS(TSpaceEntityProps, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;

    TSpaceEntity* GetSpaceEntity() const { return entity_.get(); }
    void SetSpaceEntity(TSpaceEntity* entity) { entity_ = entity; }
    bool IsDone = false;

    virtual std::int32_t GetSpaceID() { return -1; }
    virtual TObjectRegister* ObjectRegister();
    virtual TBlockRegister* BlockRegister();
    // The holder of the first object registered under the same ID.
    virtual TSpaceEntityProps* MasterProps();
    // The space ID under which the entity was registered; -1.
    virtual std::int32_t OrigNo();
    virtual std::string BlockName();
    virtual bool HasExternalProperty(std::string_view) { return false; }
    virtual std::string GetExternalValue(std::string_view) { return {}; }
    virtual void SetExternalValue(std::string_view, std::string_view) {}
    virtual bool HasExternalSource() { return false; }
    // A new holder of this class with the published values that follow
    // "LastIndex" copied as text (read-only ones skipped).
    virtual TSpaceEntityProps* Clone();

    bool HasProperty(std::string_view name) override;
    std::string GetPropertyValue(std::string_view name) override;
    bool SetPropertyValue(std::string_view name, std::string_view text) override;

private:
    TObjectOwner* Owner();
    fw::Weak<TSpaceEntity> entity_;
};

namespace map {
void registerRegisters();
}  // namespace map
