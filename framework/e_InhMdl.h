#pragma once
// Inheritance models: a tree of per-class models ordered by class
// inheritance, so that the model of the nearest ancestor of any class (or of
// the class itself) can be found.  Each model sits below the model of its
// nearest ancestor present in the tree; the root stands for every class.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Elements.h"

// The items of an inheritance model; its name always reads "ITEMS".
class TModelItems : public TEnvelopeEntity {
    FP_CLASS(TModelItems, TEnvelopeEntity)
public:
    std::string GetName() const override { return "ITEMS"; }
};

class TInheritanceModel : public TOwnerEntity {
    FP_CLASS(TInheritanceModel, TOwnerEntity)
public:
    TInheritanceModel() = default;

    // The items container, found among the members or created and added.
    virtual TModelItems* Items();
    virtual bool NoItems();
    // Inserts the model into the tree below this one: models of descendant
    // classes move below it, and it goes below the item of its nearest
    // ancestor.
    virtual void SetNextItem(TInheritanceModel* model);
    // Stores the class (null: every class) and names the model after it.
    virtual void SetElementClass(TElementClass cls);
    TElementClass ElementClass() const { return class_; }
    // The class's name, empty without a class; written, the registered class
    // of that name (none when it is not registered).
    std::string GetElementClassName() const;
    virtual void SetElementClassName(const std::string& name);
    // The model of the nearest ancestor of the class (or of the class itself)
    // below and including this one; null when none.
    virtual TInheritanceModel* FindModelForClass(TElementClass cls);
    virtual TInheritanceModel* FindModelForClassName(std::string_view name);
    // No class, or the class is this model's class or a descendant of it.
    virtual bool Covers(TElementClass cls) const;

protected:
    // The items container when there is one; never creates it.
    TModelItems* ExistingItems();

private:
    TElementClass class_ = nullptr;
    fw::Weak<TModelItems> items_;
};

// The root of a tree, with the current item ("actual item") that the
// script commands NewClassName, ActualClassName, FindClassName and
// DeleteActualItem work on, and an error code.
class TInheritanceModelEntity : public TInheritanceModel {
    FP_CLASS(TInheritanceModelEntity, TInheritanceModel)
public:
    enum : std::int32_t { NoError = 0, NoModelForClass = 1, ClassNotRegistered = 2, NoActualItem = 3 };

    TInheritanceModelEntity() = default;

    std::int32_t Error = NoError;
    TInheritanceModel* ActualItem() const { return actual_.get(); }

    // The actual item's class name; "NIL" (and Error 3) without one.
    virtual std::string GetActualClassName();
    virtual bool IsError() const { return Error > 0; }
    // A new item of the item class for the registered class, inserted into
    // the tree; it becomes the actual item (Error 2 when not registered).
    virtual void SetNewClassName(const std::string& name);
    // Replaces the actual item by a new one for the class (Error 3 without).
    virtual void SetActualClassName(const std::string& name);
    // The model for the class becomes the actual item (Error 1 or 2).
    virtual void SetFindClassName(const std::string& name);
    // Frees the actual item (Error 3 afterwards).
    virtual void SetDeleteActualItem(bool any);
    // The class of new items.
    virtual const fw::ClassInfo& ItemClass() const;
    std::string GetItemClassName() const;
    // A registered descendant of TInheritanceModel; any other name gives
    // TInheritanceModel.
    void SetItemClassName(const std::string& name);

protected:
    void SetActualItem(TInheritanceModel* item) { actual_ = item; }
    const fw::ClassInfo& EffectiveItemClass() const { return itemClass_ ? *itemClass_ : ItemClass(); }

private:
    fw::Weak<TInheritanceModel> actual_;
    const fw::ClassInfo* itemClass_ = nullptr;
};
