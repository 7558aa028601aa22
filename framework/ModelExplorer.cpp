/*
 * Prepares what the explorer and the property editor display, as plain texts, node lists and image
 * numbers. The node functions walk either members or owners, depending on a flag, and treat an
 * envelope's target as its single owner. ClassModels finds the model behind a node's icons and
 * columns and remembers the last hits through weak references. ReadPropertySheet goes through an
 * object's class information and sorts each property into one of three row lists, with
 * NearestFrameworkBase deciding where the framework's part ends.
 */
#include "framework/ModelExplorer.h"

#include <exception>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/e_ElementModel.h"
#include "framework/e_SysReg.h"

namespace fw::explorer {

std::string StatusText(TElement& element) {
    const std::string& className = element.ClassName();
    // Compares the class information itself, not just the name: another class registered under the
    // same name still gives "R-".
    const bool registered = FindElementClass(className) == &element.classInfo();
    return element.GetName() + " (" + className + ")" + (registered ? " R+" : " R-");
}

std::vector<TElement*> Children(TElement& element, bool owners) {
    std::vector<TElement*> children;
    if (owners) {
        if (auto* envelope = dynamic_cast<TEnvelopeEntity*>(&element)) {
            // An envelope without a target yields an empty list; it does not fall back to its
            // owners.
            if (TEntity* target = envelope->Target()) children.push_back(target);
            return children;
        }
        const int count = element.GetOwnersCount();
        children.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            if (TEntity* owner = element.GetOwner(i)) children.push_back(owner);
        return children;
    }
    if (auto* entity = dynamic_cast<TEntity*>(&element)) {
        children.reserve(entity->MemberCount());
        for (TElement* member : entity->Members())
            if (member) children.push_back(member);
    }
    return children;
}

// Gives the same element as the front of Children without building the list. Both must keep the
// same order and skip the same nulls, or a node's placeholder would differ from its first child.
TElement* FirstChild(TElement& element, bool owners) {
    if (owners) {
        if (auto* envelope = dynamic_cast<TEnvelopeEntity*>(&element)) return envelope->Target();
        for (int i = 0, n = element.GetOwnersCount(); i < n; ++i)
            if (TEntity* owner = element.GetOwner(i)) return owner;
        return nullptr;
    }
    if (auto* entity = dynamic_cast<TEntity*>(&element))
        for (TElement* member : entity->Members())
            if (member) return member;
    return nullptr;
}

int MemberCount(TElement& element) {
    auto* entity = dynamic_cast<TEntity*>(&element);
    return entity ? static_cast<int>(entity->MemberCount()) : 0;
}

// Takes the owner count as it is, without the null test made in Children, so it can be higher than
// the number of nodes shown.
int OwnerCount(TElement& element) {
    if (auto* envelope = dynamic_cast<TEnvelopeEntity*>(&element)) return envelope->Target() ? 1 : 0;
    return element.GetOwnersCount();
}

ClassModels::ClassModels(TSystemRegister* reg) : register_(reg) {}

TRegisterClassModel* ClassModels::ModelOf(TElement& element) {
    const fw::ClassInfo* cls = &element.classInfo();
    if (cls == lastClass_ && lastModel_) return lastModel_.get();
    TSystemRegister* reg = register_.get();
    TRegisterClassModel* model = reg ? reg->ClassModels()->ClassModelOf(cls) : nullptr;
    // A failed lookup is not remembered, so a model added to the register later is found at the
    // next call.
    lastClass_ = model ? cls : nullptr;
    lastModel_ = model;
    return model;
}

TRegisterClassModel* ClassModels::SubModelOf(TElement& element) {
    TRegisterClassModel* model = ModelOf(element);
    if (!model) return nullptr;
    const std::string& subClass = model->SubClass;
    // The key is the sub-class name, not the element's class, so different classes naming the same
    // SubClass share the remembered model.
    if (haveSubClass_ && subClass == lastSubClass_ && lastSubModel_) return lastSubModel_.get();
    TSystemRegister* reg = register_.get();
    TRegisterClassModel* sub = nullptr;
    if (reg && !subClass.empty())
        sub = dynamic_cast<TRegisterClassModel*>(reg->ClassModels()->FindModelForClassName(subClass));
    haveSubClass_ = sub != nullptr;
    lastSubClass_ = subClass;
    lastSubModel_ = sub;
    return sub;
}

int ClassModels::ImageOf(TElement& element) {
    TRegisterClassModel* model = ModelOf(element);
    return model ? model->ImageIndex : -1;
}

int ClassModels::SelectedImageOf(TElement& element) {
    TRegisterClassModel* model = ModelOf(element);
    return model ? model->ImageSelectedIndex : -1;
}

std::vector<ClassModels::Column> ClassModels::ColumnsOf(TRegisterClassModel* model) {
    std::vector<Column> columns;
    // SubModelOf may return null; its result can be passed straight in and then gives no columns.
    if (!model) return columns;
    for (TElement* member : model->PropertyModels()->Members()) {
        if (!member) continue;
        Column column{member->GetName(), {}};
        if (auto* property = dynamic_cast<TPropertyModel*>(member))
            column.caption = property->Value;
        else
            column.caption = member->GetPropertyValue("Value");
        columns.push_back(std::move(column));
    }
    return columns;
}

}  // namespace fw::explorer

namespace fw {

const ClassInfo* NearestFrameworkBase(const TPersistent& object) {
    // The first match wins, so derived classes must stand before their bases. With TElement in
    // front, every element would be reported as a plain TElement.
    for (const ClassInfo* base : {&TOwnerEntity::staticClass(), &TNameEntity::staticClass(), &TEntity::staticClass(),
                                  &TOwnerElement::staticClass(), &TNameElement::staticClass(),
                                  &TElement::staticClass()})
        if (object.InheritsFrom(*base)) return base;
    return nullptr;
}

std::string ObjectText(TPersistent* value) {
    if (!value) return "nil";
    if (auto* element = dynamic_cast<TElement*>(value)) return element->GetName();
    // The "Name" property counts only if it is of kind tkLString; otherwise the class name is
    // used.
    if (const PropInfo* name = value->classInfo().findProp("Name"); name && name->kind() == tkLString)
        return GetPropAsString(value, *name);
    return value->ClassName();
}

PropertySheet ReadPropertySheet(TPersistent& object) {
    PropertySheet sheet;
    auto* element = dynamic_cast<TElement*>(&object);
    const std::string name =
        element ? element->GetPropertyValue("NAME") : GetPropByName(&object, "NAME");
    sheet.classLabel = name + " : " + object.ClassName();
    const ClassInfo* base = element ? NearestFrameworkBase(object) : nullptr;
    sheet.elementPage = base != nullptr;
    if (base) sheet.elementPageCaption = base->name();
    const int frameworkCount = base ? base->propCount() : 0;
    for (const PropInfo* prop : object.classInfo().props()) {
        PropertySheet::Row row{prop->name, {}, prop->index};
        try {
            // An unreadable object property shows an empty text, while a readable one holding no
            // object shows "nil".
            if (prop->kind() == tkClass)
                row.text = prop->readable() ? ObjectText(prop->getObj(object, *prop)) : std::string();
            else if (element)
                row.text = element->GetPropertyValue(prop->name);
            else
                row.text = GetPropAsString(&object, *prop);
        } catch (const std::exception&) {
            // The first failure ends the read; rows collected so far remain in the sheet.
            sheet.error = "Error filling property form (" + prop->name + ")";
            return sheet;
        }
        // Relies on inherited properties being numbered before a class's own: with 5 properties in
        // the framework base, indexes 0 to 4 go to the element page and 5 onwards to the others.
        // This test comes first, so an event of the framework base lands on the element page too.
        if (element && prop->index < frameworkCount)
            sheet.elementRows.push_back(std::move(row));
        else if (prop->kind() == tkMethod)
            sheet.methodRows.push_back(std::move(row));
        else
            sheet.propertyRows.push_back(std::move(row));
    }
    return sheet;
}

}  // namespace fw
