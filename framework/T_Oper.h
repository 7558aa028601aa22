#pragma once
// Compiled expressions: a tree of operator nodes built by the parser
// (creacond.h) and evaluated against one element, the instance, put into slot
// 0 of the tree's instance list before the run.
//
// A node computes its value as an ExprValue: one of the value types of the
// typed value elements, or none.  A type mismatch or a missing value never
// raises; the node simply has no value, its parents have none either, and a
// condition without a value is false.  Arithmetic errors the processor would
// trap on (floating division by zero, overflow, invalid operation, integer
// division overflow) are raised explicitly as EMathError.
//
// Evaluation allocates nothing for numbers and Booleans; string constants are
// handed up by reference.  A tree may be evaluated any number of times against
// different instances; it is not safe to evaluate one tree from two threads.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/E_type.h"

// --- Arithmetic errors ----------------------------------------------------------

class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EIntOverflow : public EMathError {
public:
    EIntOverflow() : EMathError("Integer overflow") {}
};

namespace fw {

// --- Values ---------------------------------------------------------------------

// The value types, in the order (and with the ordinals) of the typed value
// elements' TType, and None for "no value".
enum class ExprType : std::uint8_t { Boolean, Char, Byte, Float, String, Integer, Pointer, Other, None };

class ExprValue {
public:
    ExprValue() = default;
    static ExprValue none() { return {}; }
    static ExprValue boolean(bool b) { return ExprValue(ExprType::Boolean, b ? 1 : 0); }
    static ExprValue character(unsigned char c) { return ExprValue(ExprType::Char, c); }
    static ExprValue byte(std::uint8_t b) { return ExprValue(ExprType::Byte, b); }
    static ExprValue integer(std::int32_t i) { return ExprValue(ExprType::Integer, i); }
    static ExprValue pointer(std::int64_t p) { return ExprValue(ExprType::Pointer, p); }
    static ExprValue floating(double f) {
        ExprValue v;
        v.type_ = ExprType::Float;
        v.f_ = f;
        return v;
    }
    static ExprValue string(std::string s) {
        ExprValue v;
        v.type_ = ExprType::String;
        v.own_ = std::move(s);
        return v;
    }
    // A string value that refers to text that outlives the value (a constant).
    static ExprValue stringRef(const std::string& s) {
        ExprValue v;
        v.type_ = ExprType::String;
        v.ref_ = &s;
        return v;
    }

    ExprType type() const { return type_; }
    bool present() const { return type_ != ExprType::None; }
    bool isWhole() const { return type_ == ExprType::Byte || type_ == ExprType::Integer; }
    bool isNumeric() const { return isWhole() || type_ == ExprType::Float; }

    // The conversions of the typed value elements (TTypeElement), for the
    // types an expression produces.
    bool asBoolean() const { return type_ == ExprType::Boolean ? n_ != 0 : convertToBoolean(); }
    unsigned char asChar() const;
    std::uint8_t asByte() const;
    std::int32_t asInteger() const;
    double asFloat() const {
        if (type_ == ExprType::Float) return f_;
        return isWhole() ? static_cast<double>(n_) : convertToFloat();
    }
    std::string asString() const;
    // The text of a string value without a copy (empty for other types).
    const std::string& str() const { return ref_ ? *ref_ : own_; }
    // The text a string value refers to when it is a constant's, else null.
    const std::string* textRef() const { return ref_; }
    // The raw ordinal of Boolean, Char, Byte, Integer and Pointer values.
    std::int64_t ordinal() const { return n_; }
    // The same value holding its own copy of the text it referred to.
    ExprValue detached() const {
        if (!ref_) return *this;
        return string(*ref_);
    }

private:
    ExprValue(ExprType t, std::int64_t n) : type_(t), n_(n) {}
    bool convertToBoolean() const;
    double convertToFloat() const;

    ExprType type_ = ExprType::None;
    std::int64_t n_ = 0;
    double f_ = 0;
    const std::string* ref_ = nullptr;
    std::string own_;
};

// The fixed scientific text of a float value (" 1.50000000000000E+0000").
std::string FloatToScientificText(double value);

// A new typed value element holding the value (null for none).
std::unique_ptr<TTypeElement> ValueElementOf(const ExprValue& value);

}  // namespace fw

using fw::ExprType;
using fw::ExprValue;

// --- Instance list ----------------------------------------------------------------

// An indexed list of element references that it does not own, shared by all
// nodes of one tree.  Item raises EListError ("List index out of bounds (i)")
// for an index beyond the end; PutItem appends empty slots as needed.
class TShortList {
public:
    TElement* Item(int index) const;
    void PutItem(int index, TElement* element);
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<TElement*> items_;
};

// --- Operator nodes -------------------------------------------------------------

class TOperator {
public:
    TOperator() = default;
    TOperator(const TOperator&) = delete;
    TOperator& operator=(const TOperator&) = delete;
    virtual ~TOperator();

    virtual const char* ClassName() const = 0;
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Operands; setting one frees the previous operand with its subtree.
    // Nodes of fewer operands ignore the ones they do not have.
    TOperator* Operand1() const { return op1_.get(); }
    TOperator* Operand2() const { return op2_.get(); }
    void SetOperand1(std::unique_ptr<TOperator> op);
    void SetOperand2(std::unique_ptr<TOperator> op);
    virtual int OperandCount() const = 0;

    // Which slot of the instance list this node reads (0 from the parser).
    int InstanceIndex() const { return instanceIndex_; }
    void SetInstanceIndex(int index) { instanceIndex_ = index; }

    // The list is shared by the whole tree: attaching one here attaches it to
    // every node below.  InstanceList creates an empty one on first use.
    void SetInstanceList(std::shared_ptr<TShortList> list);
    const std::shared_ptr<TShortList>& InstanceList();

    // Slots of the shared instance list.  Setting slot 0 on the root is
    // enough.  Instance raises the list-index error for a slot never set.
    void SetInstance(int slot, TElement* element);
    TElement* Instance(int slot) const;

    // The node's value against the current instance(s); none when it has
    // none.  May raise EMathError, and the list-index error.  A string value
    // may refer to a constant of the tree: it is valid while the tree lives.
    virtual ExprValue Compute() const = 0;
    // The value as Compute gives it, holding its own text.
    ExprValue Result() const { return Compute().detached(); }

    // Runs the node: Output becomes a new value element holding its value,
    // or none.  The node keeps the element until the next run; TakeOutput
    // hands it over.
    void Execute();
    TTypeElement* Output() const { return output_.get(); }
    std::unique_ptr<TTypeElement> TakeOutput();

protected:
    // Value of an operand, none without one.
    static ExprValue valueOf(const std::unique_ptr<TOperator>& op) {
        return op ? op->Compute() : ExprValue();
    }
    // The element of this node's slot (nullptr when the slot holds none).
    TElement* currentInstance() const;

    std::unique_ptr<TOperator> op1_, op2_;

private:
    std::string name_;
    int instanceIndex_ = 0;
    std::shared_ptr<TShortList> instances_;
    std::unique_ptr<TTypeElement> output_;
};

class TNoPtrOperator : public TOperator {
public:
    int OperandCount() const override { return 0; }
};
class TOnePtrOperator : public TOperator {
public:
    int OperandCount() const override { return 1; }
};
class TTwoPtrOperator : public TOperator {
public:
    int OperandCount() const override { return 2; }
};

// A literal: its value is the held constant.
class TConstOperator final : public TNoPtrOperator {
public:
    TConstOperator() = default;
    explicit TConstOperator(ExprValue value) { SetConstant(std::move(value)); }
    const char* ClassName() const override { return "TConstOperator"; }
    void SetConstant(ExprValue value);
    const ExprValue& Constant() const { return constant_; }
    ExprValue Compute() const override;

private:
    ExprValue constant_;
};

// A property of the instance, by name (held upper-cased).  Published
// properties are read by their declared kind; others through the element's
// property protocol, as text turned into a number where it reads as one.
class TReadPropOperator final : public TOnePtrOperator {
public:
    TReadPropOperator();
    ~TReadPropOperator() override;
    const char* ClassName() const override { return "TReadPropOperator"; }
    const std::string& PropertyName() const { return propertyName_; }
    void SetPropertyName(std::string_view name);
    ExprValue Compute() const override;

    struct Cache;  // property look-up remembered per class

private:
    std::string propertyName_;
    std::unique_ptr<Cache> cache_;
};

#define FRAMEWORK_DECLARE_OPERATOR(Name, Base)                       \
    class Name : public Base {                                       \
    public:                                                          \
        const char* ClassName() const override { return #Name; }     \
        ExprValue Compute() const override;                          \
    };

// Tests of the instance's class; the operand is the class or property name.
// The answer for a class and a constant name is remembered.
class TClassTestOperator : public TOnePtrOperator {
public:
    ExprValue Compute() const override;

protected:
    virtual bool Test(const TElement& instance, const std::string& text) const = 0;

private:
    mutable const void* lastClass_ = nullptr;
    mutable const std::string* lastText_ = nullptr;
    mutable bool lastAnswer_ = false;
};
// The instance's class has the name (ignoring case).
class TClassIsOperator final : public TClassTestOperator {
public:
    const char* ClassName() const override { return "TClassIsOperator"; }

protected:
    bool Test(const TElement& instance, const std::string& text) const override;
};
// The instance's class or one of its ancestors has the name.
class TIsAncestorOperator final : public TClassTestOperator {
public:
    const char* ClassName() const override { return "TIsAncestorOperator"; }

protected:
    bool Test(const TElement& instance, const std::string& text) const override;
};
// The instance's class publishes a property of the name.
class TPropExistsOperator final : public TClassTestOperator {
public:
    const char* ClassName() const override { return "TPropExistsOperator"; }

protected:
    bool Test(const TElement& instance, const std::string& text) const override;
};
// One-argument functions and the signs.
FRAMEWORK_DECLARE_OPERATOR(TAbsValOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TRoundOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TTruncOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TCosOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TSinOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TArcTanOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TExpOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TFracOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TLnOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TSqrOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TSqrtOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TUnMinusOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TNotOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TNaBooleanOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TNaCharOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TNaByteOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TNaFloatOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TNaStringOperator, TOnePtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TNaIntegerOperator, TOnePtrOperator)
// Binary arithmetic and logic.
FRAMEWORK_DECLARE_OPERATOR(TPlusOperator, TTwoPtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TMinusOperator, TTwoPtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TKratOperator, TTwoPtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TDelenoOperator, TTwoPtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TModOperator, TTwoPtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TDivOperator, TTwoPtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TAndOperator, TTwoPtrOperator)
FRAMEWORK_DECLARE_OPERATOR(TOrOperator, TTwoPtrOperator)

#undef FRAMEWORK_DECLARE_OPERATOR

// Comparisons: "<", ">" and "=".
class TCompareOperator : public TTwoPtrOperator {
public:
    ExprValue Compute() const override;

protected:
    enum class Relation { Less, Greater, Equal };
    explicit TCompareOperator(Relation r) : relation_(r) {}

private:
    Relation relation_;
};
class TMensiOperator final : public TCompareOperator {
public:
    TMensiOperator() : TCompareOperator(Relation::Less) {}
    const char* ClassName() const override { return "TMensiOperator"; }
};
class TVetsiOperator final : public TCompareOperator {
public:
    TVetsiOperator() : TCompareOperator(Relation::Greater) {}
    const char* ClassName() const override { return "TVetsiOperator"; }
};
class TRovnoOperator final : public TCompareOperator {
public:
    TRovnoOperator() : TCompareOperator(Relation::Equal) {}
    const char* ClassName() const override { return "TRovnoOperator"; }
};

// The root of a compiled condition.  Evaluate is true only when the operand
// has a Boolean value that is true; a condition without an operand is false.
class TCondition final : public TOnePtrOperator {
public:
    const char* ClassName() const override { return "TCondition"; }
    bool Evaluate() const;
    ExprValue Compute() const override { return ExprValue::boolean(Evaluate()); }
};
