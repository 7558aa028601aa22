#pragma once
// The system register of the world: per-class user-interface metadata (icons
// of tree nodes, editor, renderer and sub-class names, property models and
// list columns) kept in an inheritance tree of class models, so that a class
// without a model of its own takes its nearest ancestor's; plus the lists of
// image and cursor files.  Scripts fill it: NewClassName, then writes to
// ActualClassModel's properties.
#include <cstdint>
#include <string>

#include "framework/E_type.h"
#include "framework/e_InhMdl.h"

class TRegisterPropertyModel : public TOwnerEntity {
    FP_CLASS(TRegisterPropertyModel, TOwnerEntity)
public:
    std::string Alias;
    std::int32_t ImageIndex = 0;
    std::string Editor;
};

// The user-interface metadata of one class.
class TRegisterClassModel : public TInheritanceModel {
    FP_CLASS(TRegisterClassModel, TInheritanceModel)
public:
    std::string Alias;
    std::int32_t ImageIndex = 0;          // icon of a node
    std::int32_t ImageSelectedIndex = 0;  // icon of a selected node
    std::string Editor;                   // the class of its editor
    std::string Interpret;                // the class of its renderer
    std::string SubClass;                 // the class of the members a list of it shows

    // The member "PROPERTY MODELS", created on first use.
    TOwnerEntity* PropertyModels();
    // The member "SHELL", created on first use.
    TOwnerEntity* Shell();
};

class TRegisterClassModels : public TInheritanceModelEntity {
    FP_CLASS(TRegisterClassModels, TInheritanceModelEntity)
public:
    const fw::ClassInfo& ItemClass() const override;
    TRegisterClassModel* ActualClassModel() const;
    // The model of the class or of its nearest ancestor; null when none.
    TRegisterClassModel* ClassModelOf(TElementClass cls);
};

class TSystemRegister : public TOwnerEntity {
    FP_CLASS(TSystemRegister, TOwnerEntity)
public:
    // The members "IMAGES", "CLASS MODELS" and "CURSORS", each found or
    // created on first use.
    TStringListElement* Images();
    TRegisterClassModels* ClassModels();
    TStringListElement* Cursors();

private:
    template <class T>
    T* Part(fw::Weak<T>& field, const char* name);

    fw::Weak<TStringListElement> images_;
    fw::Weak<TRegisterClassModels> classModels_;
    fw::Weak<TStringListElement> cursors_;
};

namespace fw {
void registerSystemRegister();
}  // namespace fw
