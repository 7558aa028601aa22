#pragma once
// Element paths: a value, a list of values or an object reached from an
// element by a path such as
//
//     FindElementByName(DATA).FindElementByClass(TLHC).ObjectProp.Name
//     ELEMENT.Name                          (list paths: one line per member)
//
// Steps are object-valued published properties ("Prop."), searches of an
// entity's members ("FINDELEMENTBYNAME(name)", "FINDELEMENTBYCLASS(class)";
// keywords in any case) and, in list paths, "ELEMENT." for every member; the
// last name is a property.  The operations are TElement's GetValueByPath,
// GetValuesByPath and GetElementByPath.
#include <stdexcept>

#include "framework/Elements.h"

// A path that cannot be followed; the text says where and why (positions
// count characters from 1).
class EPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
