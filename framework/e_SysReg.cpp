#include "framework/e_SysReg.h"

#include "framework/E_Class.h"

FP_DEFINE_CLASS(TRegisterPropertyModel,
    fw::field<&Self::Alias>("Alias"),
    fw::field<&Self::ImageIndex>("ImageIndex").def(0),
    fw::field<&Self::Editor>("Editor"))

FP_DEFINE_CLASS(TRegisterClassModel,
    fw::field<&Self::Alias>("Alias"),
    fw::field<&Self::ImageIndex>("ImageIndex").def(0),
    fw::field<&Self::ImageSelectedIndex>("ImageSelectedIndex").def(0),
    fw::field<&Self::Editor>("Editor"),
    fw::field<&Self::Interpret>("Interpret"),
    fw::field<&Self::SubClass>("SubClass"),
    fw::ro<&Self::PropertyModels>("PropertyModels").notStored(),
    fw::ro<&Self::Shell>("Shell").notStored())

FP_DEFINE_CLASS(TRegisterClassModels,
    fw::ro<&Self::ActualClassModel>("ActualClassModel").notStored())

FP_DEFINE_CLASS(TSystemRegister,
    fw::ro<&Self::Images>("Images").notStored(),
    fw::ro<&Self::ClassModels>("ClassModels").notStored(),
    fw::ro<&Self::Cursors>("Cursors").notStored())

TOwnerEntity* TRegisterClassModel::PropertyModels() {
    return dynamic_cast<TOwnerEntity*>(FindOrCreateMember(TOwnerEntity::staticClass(), "PROPERTY MODELS"));
}

TOwnerEntity* TRegisterClassModel::Shell() {
    return dynamic_cast<TOwnerEntity*>(FindOrCreateMember(TOwnerEntity::staticClass(), "SHELL"));
}

const fw::ClassInfo& TRegisterClassModels::ItemClass() const { return TRegisterClassModel::staticClass(); }

TRegisterClassModel* TRegisterClassModels::ActualClassModel() const {
    return dynamic_cast<TRegisterClassModel*>(ActualItem());
}

TRegisterClassModel* TRegisterClassModels::ClassModelOf(TElementClass cls) {
    return dynamic_cast<TRegisterClassModel*>(FindModelForClass(cls));
}

template <class T>
T* TSystemRegister::Part(fw::Weak<T>& field, const char* name) {
    if (!field) field = dynamic_cast<T*>(FindOrCreateMember(T::staticClass(), name));
    return field.get();
}

TStringListElement* TSystemRegister::Images() { return Part(images_, "IMAGES"); }
TRegisterClassModels* TSystemRegister::ClassModels() { return Part(classModels_, "CLASS MODELS"); }
TStringListElement* TSystemRegister::Cursors() { return Part(cursors_, "CURSORS"); }

namespace fw {
void registerSystemRegister() {
    RegisterElementClass(TSystemRegister::staticClass());
    RegisterElementClass(TRegisterClassModel::staticClass());
    RegisterElementClass(TRegisterClassModels::staticClass());
    RegisterElementClass(TRegisterPropertyModel::staticClass());
}
}  // namespace fw
