#pragma once
// Element and tool models: elements that describe other elements.  An
// element model names a class, property values (property models) and
// sub-element models; a tool model adds the tool models of a technology,
// from which the technology builds its tools (Tools.h).  Scripts build them
// through the write-only properties (NewPropertyName, then the Value of
// LastPropertyModel; NewToolName, then LastToolModel ...); model files store
// them.
//
// The sub-containers are members found by name (case-insensitive) and
// created on first read: "ELEMENTS", "PROPERTIES" and "IMAGES" of an element
// model, "TOOLS" of a tool model.
#include <cstdint>
#include <string>

#include "framework/E_type.h"
#include "framework/Elements.h"

// One property of a model: its Name is the property's name.
class TPropertyModel : public TOwnerElement {
    FP_CLASS(TPropertyModel, TOwnerElement)
public:
    TPropertyModel() = default;
    explicit TPropertyModel(std::string name) : TOwnerElement(std::move(name)) {}

    std::string Alias;
    std::string Value;
};

class TElementModel : public TOwnerEntity {
    FP_CLASS(TElementModel, TOwnerEntity)
public:
    TElementModel() = default;
    explicit TElementModel(std::string name) : TOwnerEntity(std::move(name)) {}

    std::int32_t ImageIndex = 0;
    std::string ElementClassName;
    std::string Comment;
    std::string Alias;
    // The technology's property that is set to the tool built from the model.
    std::string AttachToPropertyName;

    TOwnerEntity* ModelElements();
    bool NoModelElements();
    TOwnerEntity* ModelProperties();
    bool NoModelProperties();
    TStringListElement* Images();
    bool NoImages();
    void SetNewElementName(const std::string& name);
    void SetNewPropertyName(const std::string& name);
    void SetNewImage(const std::string& fileName);
    // The last property model; null when there is none.
    TPropertyModel* LastPropertyModel();

protected:
    // The member of that name, or null; never creates it.
    TEntity* Container(std::string_view name);
    // True when the member of that name is missing or empty.
    bool ContainerEmpty(std::string_view name);
};

class TToolModel : public TElementModel {
    FP_CLASS(TToolModel, TElementModel)
public:
    TToolModel() = default;
    explicit TToolModel(std::string name) : TElementModel(std::move(name)) {}

    bool DynamicTool = false;

    TOwnerEntity* ModelTools();
    bool NoModelTools();
    void SetNewToolName(const std::string& name);
    // The last tool model; null when there is none.
    TToolModel* LastToolModel();
};

namespace fw {
void registerElementModels();
}  // namespace fw
