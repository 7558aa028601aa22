#pragma once
// Interpret scripts: which interpret draws which element, per drawing pass.
// A script is an element tree ordered by inheritance: class nodes bind an
// element class (and, below it, more derived classes and single elements) to
// an interpret, element entries bind one element.  A lookup finds the most
// specific binding.  Scripts are built and edited through their published
// properties (object scripts) and report through Error instead of raising.
#include <cstdint>
#include <string>

#include "framework/Elements.h"
#include "graphics/Interpret.h"

// An entry for one element.
class TISInstance : public TOwnerEntity {
    FP_CLASS(TISInstance, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;

    // The bound element (not owned); writing it renames the entry.
    TElement* GetElement() const { return element_.get(); }
    void SetElement(TElement* element);

    // The bound interpret, a member of the entry.
    virtual TInterpret* GetInterpret() const;
    virtual void SetInterpret(TInterpret* interpret);
    // The element is the bound one.
    virtual bool Matches(TElement* element);
    virtual bool MatchesClass(TElementClass cls);
    // The bound interpret when the entry matches the element, else null.
    virtual TInterpret* InterpretFor(TElement* element);
    virtual void AttachDevice(TDevice* device);
    virtual void DetachDevice();
    // "element name(class name):interpret name", parts that cannot be read left out.
    virtual void UpdateName();

private:
    fw::Weak<TElement> element_;
    fw::Weak<TInterpret> interpret_;
};

// The entries of one level: the children of a class node, or one pass.
class TISInstances : public TOwnerEntity {
    FP_CLASS(TISInstances, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};

// An entry for an element class (a class node).
class TISClass : public TISInstance {
    FP_CLASS(TISClass, TISInstance)
public:
    using TISInstance::TISInstance;

    TElementClass ElementClass() const { return class_; }
    void SetElementClass(TElementClass cls);
    std::string GetElementClassName() const;
    void SetElementClassName(const std::string& name);

    // The children, created on first use (a member).
    virtual TISInstances* Instances();
    // Puts an element entry under the most derived class node below this
    // one that its element belongs to (here when none takes it).
    virtual void SetNextInstance(TISInstance* entry);
    // Inserts a class node where the inheritance order puts it.
    virtual void InsertClass(TISClass* node);
    virtual void SetNextClass(TISClass* node) { InsertClass(node); }

    // The element is of the node's class or a class derived from it.
    bool Matches(TElement* element) override;
    bool MatchesClass(TElementClass cls) override;
    // Null when the element is not of the class; otherwise the first child
    // that matches answers (even null), else the node's own interpret.
    TInterpret* InterpretFor(TElement* element) override;
    void AttachDevice(TDevice* device) override;
    void DetachDevice() override;
    void UpdateName() override;

    // The node to work on for a class: this one when it is the class or has
    // no children, else the first child class node whose class the given
    // one derives from (searched further down).
    TISClass* FindClassNode(TElementClass cls);
    // The entry bound to the element below this node; null when none.
    TISInstance* FindElementItem(TElement* element);
    // Depth-first, the first entry whose interpret has the name (case-insensitive).
    TISInstance* FindByInterpretName(const std::string& name);
    // A new class node with the class and interpret, inserted.
    TISClass* AddClassForInterpret(TElementClass cls, TInterpret* interpret);

    // Exactly a class node or exactly an element entry (not a script).
    static bool IsClassNode(const TElement* e);
    static bool IsElementEntry(const TElement* e);

protected:
    // The children without creating them.
    virtual TISInstances* ExistingInstances() const { return instances_.get(); }

private:
    TElementClass class_ = nullptr;
    fw::Weak<TISInstances> instances_;
};

// The root of a script, bound to TElement; its members are the passes, and
// its children are the entries of the current pass.
class TInterpretScript : public TISClass {
    FP_CLASS(TInterpretScript, TISClass)
public:
    TInterpretScript();

    std::string GetName() const override { return "Interpret Script"; }
    void SetName(const std::string&) override {}

    TISInstances* Instances() override;

    std::int32_t GetPass() const { return pass_; }
    void SetPass(std::int32_t pass);
    std::int32_t GetPassesCount() const;
    void SetPassesCount(std::int32_t count);

    // The entry the editing properties work on; null stands for the script.
    TISInstance* ActualItem() const { return actual_.get(); }
    std::int32_t Error = 0;
    bool IsError() const { return Error > 0; }

    // --- editing properties
    void SetNewClassName(const std::string& name);
    void SetNewElement(TElement* element);
    std::string GetActualClassName();
    void SetActualClassName(const std::string& name);
    TElement* GetActualElement();
    void SetActualElement(TElement* element);
    TInterpret* GetActualInterpret();
    void SetActualInterpret(TInterpret* interpret);
    std::string GetActualInterpretName();
    void SetActualInterpretName(const std::string& name);
    void SetFindElement(TElement* element);
    void SetFindClassName(const std::string& name);
    void SetFindInterpretName(const std::string& name);
    void SetDeleteActualItem(const std::string& any);

protected:
    TISInstances* ExistingInstances() const override;

private:
    TISInstances* PassAt(int index) const;
    // Adds an empty pass at the end.
    TISInstances* AddPass();
    // Takes the entry out of the current pass's own list when it is there.
    void TakeFromPass(TISInstance* entry);

    std::int32_t pass_ = 0;
    fw::Weak<TISInstance> actual_;
};
