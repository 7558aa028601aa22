#pragma once
// What the model explorer and the object property editor show, apart from
// their windows: the nodes below an element (its members, or its owners), the
// status line of a selected element, the class models that give a node its
// icons and a list its columns, and the property sheet of an object split
// into framework properties, other properties and events.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/Elements.h"

class TRegisterClassModel;
class TSystemRegister;

namespace fw::explorer {

// The element's name + " (" + class name + ")" + " R+" when its class is
// registered, " R-" when not.
std::string StatusText(TElement& element);

// The nodes below an element: in members mode the members of an entity; in
// owners mode the target of an envelope (the entity it was last added to),
// else the owners.  Null entries are left out.
std::vector<TElement*> Children(TElement& element, bool owners);
// The first of them (the placeholder of a node not yet expanded); null when none.
TElement* FirstChild(TElement& element, bool owners);

// The "Count" column: the member count, 0 for an element that is not an entity.
int MemberCount(TElement& element);
// The "Owners" column: the owner count; for an envelope 1 with a target, else 0.
int OwnerCount(TElement& element);

// The class models of the system register, remembered for the last class
// looked up and for the last sub-class.
class ClassModels {
public:
    explicit ClassModels(TSystemRegister* reg = nullptr);

    // The model of the element's class (or of its nearest ancestor); null
    // when the register has none.
    TRegisterClassModel* ModelOf(TElement& element);
    // The model describing the list columns of the element's members (the
    // model of its class model's SubClass); null when none.
    TRegisterClassModel* SubModelOf(TElement& element);
    // Icons of a node: ImageIndex and ImageSelectedIndex, -1 without a model.
    int ImageOf(TElement& element);
    int SelectedImageOf(TElement& element);

    struct Column {
        std::string property;  // the property model's name
        std::string caption;   // its Value
    };
    // The property columns of a sub-class model (after "Name").
    static std::vector<Column> ColumnsOf(TRegisterClassModel* model);

private:
    fw::Weak<TSystemRegister> register_;
    const fw::ClassInfo* lastClass_ = nullptr;
    fw::Weak<TRegisterClassModel> lastModel_;
    std::string lastSubClass_;
    bool haveSubClass_ = false;
    fw::Weak<TRegisterClassModel> lastSubModel_;
};

}  // namespace fw::explorer

namespace fw {

// The published properties of an object as the property editor shows them.
struct PropertySheet {
    struct Row {
        std::string name;
        std::string text;
        int index = -1;  // in the object's class
    };
    // The object's "NAME" property + " : " + its class name.
    std::string classLabel;
    // The element page: enabled for elements, captioned with the nearest
    // framework base class.
    bool elementPage = false;
    std::string elementPageCaption;
    std::vector<Row> elementRows, propertyRows, methodRows;
    // "Error filling property form (<name>)" when a property could not be
    // read; the rows stop before it.
    std::optional<std::string> error;
};

// The nearest of TOwnerEntity, TNameEntity, TEntity, TOwnerElement,
// TNameElement, TElement the object descends from; null for other objects.
const ClassInfo* NearestFrameworkBase(const TPersistent& object);
// An object-valued property's text: "nil" for none, an element's name, the
// "Name" of another object that publishes one, else its class name.
std::string ObjectText(TPersistent* value);
PropertySheet ReadPropertySheet(TPersistent& object);

}  // namespace fw
