#include "framework/e_ElementModel.h"

#include "framework/E_Class.h"

namespace {
constexpr const char* kElements = "ELEMENTS";
constexpr const char* kProperties = "PROPERTIES";
constexpr const char* kImages = "IMAGES";
constexpr const char* kTools = "TOOLS";

template <class T>
T* lastMemberOf(TEntity* container) {
    if (!container || container->Members().empty()) return nullptr;
    return dynamic_cast<T*>(container->Members().back());
}
}  // namespace

FP_DEFINE_CLASS(TPropertyModel,
    fw::field<&Self::Alias>("Alias"),
    fw::field<&Self::Value>("Value"))

FP_DEFINE_CLASS(TElementModel,
    fw::field<&Self::ImageIndex>("ImageIndex").def(0),
    fw::field<&Self::ElementClassName>("ElementClassName"),
    fw::field<&Self::Comment>("Comment"),
    fw::field<&Self::Alias>("Alias"),
    fw::field<&Self::AttachToPropertyName>("AttachToPropertyName"),
    fw::ro<&Self::ModelElements>("ModelElements").notStored(),
    fw::ro<&Self::NoModelElements>("NoModelElements").notStored(),
    fw::ro<&Self::ModelProperties>("ModelProperties").notStored(),
    fw::ro<&Self::NoModelProperties>("NoModelProperties").notStored(),
    fw::ro<&Self::Images>("Images").notStored(),
    fw::ro<&Self::NoImages>("NoImages").notStored(),
    fw::wo<&Self::SetNewElementName>("NewElementName").notStored(),
    fw::wo<&Self::SetNewPropertyName>("NewPropertyName").notStored(),
    fw::wo<&Self::SetNewImage>("NewImage").notStored(),
    fw::ro<&Self::LastPropertyModel>("LastPropertyModel").notStored())

FP_DEFINE_CLASS(TToolModel,
    fw::field<&Self::DynamicTool>("DynamicTool").def(0),
    fw::ro<&Self::ModelTools>("ModelTools").notStored(),
    fw::ro<&Self::NoModelTools>("NoModelTools").notStored(),
    fw::wo<&Self::SetNewToolName>("NewToolName").notStored(),
    // Published as an element model: a class's table cannot name the class itself.
    fw::ro<[](TToolModel& m) -> TElementModel* { return m.LastToolModel(); }>("LastToolModel").notStored())

// --- TElementModel -------------------------------------------------------------------

TEntity* TElementModel::Container(std::string_view name) { return dynamic_cast<TEntity*>(FindByName(name)); }

bool TElementModel::ContainerEmpty(std::string_view name) {
    TEntity* container = Container(name);
    return !container || container->IsEmpty();
}

TOwnerEntity* TElementModel::ModelElements() {
    return dynamic_cast<TOwnerEntity*>(FindOrCreateMember(TOwnerEntity::staticClass(), kElements));
}

bool TElementModel::NoModelElements() { return ContainerEmpty(kElements); }

TOwnerEntity* TElementModel::ModelProperties() {
    return dynamic_cast<TOwnerEntity*>(FindOrCreateMember(TOwnerEntity::staticClass(), kProperties));
}

bool TElementModel::NoModelProperties() { return ContainerEmpty(kProperties); }

TStringListElement* TElementModel::Images() {
    return dynamic_cast<TStringListElement*>(FindOrCreateMember(TStringListElement::staticClass(), kImages));
}

bool TElementModel::NoImages() { return ContainerEmpty(kImages); }

void TElementModel::SetNewElementName(const std::string& name) {
    if (TOwnerEntity* elements = ModelElements()) elements->AddElement(new TElementModel(name));
}

void TElementModel::SetNewPropertyName(const std::string& name) {
    if (TOwnerEntity* properties = ModelProperties()) properties->AddElement(new TPropertyModel(name));
}

void TElementModel::SetNewImage(const std::string& fileName) {
    if (TStringListElement* images = Images()) images->NextValue(fileName);
}

TPropertyModel* TElementModel::LastPropertyModel() { return lastMemberOf<TPropertyModel>(Container(kProperties)); }

// --- TToolModel ------------------------------------------------------------------------

TOwnerEntity* TToolModel::ModelTools() {
    return dynamic_cast<TOwnerEntity*>(FindOrCreateMember(TOwnerEntity::staticClass(), kTools));
}

bool TToolModel::NoModelTools() { return ContainerEmpty(kTools); }

void TToolModel::SetNewToolName(const std::string& name) {
    if (TOwnerEntity* tools = ModelTools()) tools->AddElement(new TToolModel(name));
}

TToolModel* TToolModel::LastToolModel() { return lastMemberOf<TToolModel>(Container(kTools)); }

namespace fw {
void registerElementModels() {
    RegisterElementClass(TPropertyModel::staticClass());
    RegisterElementClass(TElementModel::staticClass());
    RegisterElementClass(TToolModel::staticClass());
}
}  // namespace fw
