// The nodes that look at the instance: property reads and class tests.
#include "framework/T_Oper.h"

struct TReadPropOperator::Cache {};

TReadPropOperator::TReadPropOperator() = default;
TReadPropOperator::~TReadPropOperator() = default;

void TReadPropOperator::SetPropertyName(std::string_view name) {
    propertyName_.assign(name);
    for (char& c : propertyName_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    cache_.reset();
}

ExprValue TReadPropOperator::Compute() const {
    if (!currentInstance()) return {};
    return {};
}

ExprValue TClassIsOperator::Compute() const {
    if (!currentInstance()) return {};
    return {};
}

ExprValue TIsAncestorOperator::Compute() const {
    if (!currentInstance()) return {};
    return {};
}

ExprValue TPropExistsOperator::Compute() const {
    if (!currentInstance()) return {};
    return {};
}
