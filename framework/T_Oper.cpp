/*
 * Evaluates compiled expression trees: a parent calls Compute on its operands through valueOf,
 * checks the value types it gets back and builds a new ExprValue. Unsuitable types give an empty
 * value that travels upwards, while arithmetic faults leave as exceptions through the whole tree.
 * Nodes share one instance list, which must be attached and filled before a node that reads an
 * instance is computed. Execute wraps the same Compute result in a typed value element, and
 * TCondition reduces it to a plain bool. Whole numbers are calculated in 64 bits and then brought
 * back to 32.
 */
#include "framework/T_Oper.h"

#include <cmath>
#include <limits>

#include "framework/E_type.h"
#include "platform/text/regional.h"

namespace fw {

namespace {

// Absolute, not relative, and used by "=" alone. It hides the rounding in 0.1 + 0.2 against 0.3,
// but from 512 upwards neighbouring doubles lie more than 1e-13 apart, so there only identical
// values are equal.
constexpr double kEqualTolerance = 1e-13;
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinInt32 = std::numeric_limits<std::int32_t>::min();

// Whole results wrap around in 32 bits, as the processor's integers did.
std::int32_t wrap32(std::int64_t n) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(n)); }

// A float result as the processor would have delivered it: an infinity out
// of finite operands is an overflow, a NaN out of numbers an invalid
// operation.
double checked(double r, double a, double b = 0) {
    // A NaN that was already in an operand is passed on without raising.
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) throw EInvalidOp();
    // One-argument callers leave b at 0, which is finite, so only a decides. An infinite operand
    // may give an infinite result without raising.
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
    return r;
}

// A float that fits a 32-bit integer after rounding or truncation.
bool fitsInt32(double d) { return d >= static_cast<double>(kMinInt32) && d <= static_cast<double>(kMaxInt32); }

}  // namespace

// --- ExprValue ------------------------------------------------------------------

bool ExprValue::convertToBoolean() const {
    // Char, Float and Pointer values fall to the default and read as false, whatever they hold.
    switch (type_) {
    case ExprType::Boolean:
    case ExprType::Byte:
    case ExprType::Integer: return n_ != 0;
    case ExprType::String: return TStringElement(str()).GetAsBoolean();
    default: return false;
    }
}

// Only Char and Byte carry a character code; an Integer gives 0 even when it would fit.
unsigned char ExprValue::asChar() const {
    switch (type_) {
    case ExprType::Char:
    case ExprType::Byte: return static_cast<unsigned char>(n_);
    default: return 0;
    }
}

// Keeps the low eight bits: 300 gives 44 and -1 gives 255.
std::uint8_t ExprValue::asByte() const {
    switch (type_) {
    case ExprType::Boolean:
    case ExprType::Char:
    case ExprType::Byte:
    case ExprType::Integer: return static_cast<std::uint8_t>(n_ & 0xFF);
    default: return 0;
    }
}

// A Boolean is not converted and gives 0. A Pointer keeps only its low 32 bits.
std::int32_t ExprValue::asInteger() const {
    switch (type_) {
    case ExprType::Char:
    case ExprType::Byte:
    case ExprType::Integer:
    case ExprType::Pointer: return wrap32(n_);
    // Drops the fraction, so -2.9 gives -2. A value beyond 32 bits, such as 3e9, gives 0, and so
    // does NaN, because both range comparisons fail for it.
    case ExprType::Float: return fitsInt32(std::trunc(f_)) ? static_cast<std::int32_t>(std::trunc(f_)) : 0;
    case ExprType::String: return TStringElement(str()).GetAsInteger();
    default: return 0;
    }
}

// asFloat settles Float and whole values inline before calling this, so in practice it serves
// strings and the types that yield 0.
double ExprValue::convertToFloat() const {
    switch (type_) {
    case ExprType::Byte:
    case ExprType::Integer: return static_cast<double>(n_);
    case ExprType::Float: return f_;
    case ExprType::String: return TStringElement(str()).GetAsFloat();
    default: return 0;
    }
}

std::string ExprValue::asString() const {
    switch (type_) {
    case ExprType::Boolean: return n_ ? "true" : "false";
    case ExprType::Char: return std::string(1, static_cast<char>(n_));
    case ExprType::Byte:
    case ExprType::Integer:
    case ExprType::Pointer: return std::to_string(n_);
    case ExprType::Float: return FloatToScientificText(f_);
    case ExprType::String: return str();
    default: return {};
    }
}

// Goes through the value element so that expression results and elements share one text format.
std::string FloatToScientificText(double value) { return TFloatElement(value).GetAsString(); }

std::unique_ptr<TTypeElement> ValueElementOf(const ExprValue& v) {
    switch (v.type()) {
    case ExprType::Boolean: return std::make_unique<TBooleanElement>(v.asBoolean());
    case ExprType::Char: return std::make_unique<TCharElement>(static_cast<char>(v.asChar()));
    case ExprType::Byte: return std::make_unique<TByteElement>(v.asByte());
    case ExprType::Float: return std::make_unique<TFloatElement>(v.asFloat());
    case ExprType::String: return std::make_unique<TStringElement>(v.str());
    case ExprType::Integer: return std::make_unique<TIntegerElement>(v.asInteger());
    // Hands over the raw 64-bit ordinal; asInteger would cut the pointer to 32 bits.
    case ExprType::Pointer: return std::make_unique<TPointerElement>(v.ordinal());
    default: return nullptr;
    }
}

}  // namespace fw

using namespace fw;

// --- Instance list ----------------------------------------------------------------

TElement* TShortList::Item(int index) const {
    // An existing but unfilled slot is no error: it returns nullptr, which callers must expect.
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<std::size_t>(index)];
}

void TShortList::PutItem(int index, TElement* element) {
    if (index < 0) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    // Storing at index 3 of an empty list makes four slots, with 0 to 2 null.
    if (index >= Count()) items_.resize(static_cast<std::size_t>(index) + 1, nullptr);
    items_[static_cast<std::size_t>(index)] = element;
}

// --- TOperator ------------------------------------------------------------------

TOperator::~TOperator() = default;

// When the node has no such operand, the passed subtree is destroyed on return and the node stays
// unchanged.
void TOperator::SetOperand1(std::unique_ptr<TOperator> op) {
    if (OperandCount() < 1) return;
    op1_ = std::move(op);
    // The new subtree joins the list this node already holds; without one it keeps its own.
    if (op1_ && instances_) op1_->SetInstanceList(instances_);
}

void TOperator::SetOperand2(std::unique_ptr<TOperator> op) {
    if (OperandCount() < 2) return;
    op2_ = std::move(op);
    if (op2_ && instances_) op2_->SetInstanceList(instances_);
}

// Replaces whatever lists the nodes below held; a null list detaches the whole subtree.
void TOperator::SetInstanceList(std::shared_ptr<TShortList> list) {
    instances_ = list;
    if (op1_) op1_->SetInstanceList(list);
    if (op2_) op2_->SetInstanceList(list);
}

// A list created here belongs to this node alone at first; operands set afterwards receive it in
// SetOperand1 and SetOperand2.
const std::shared_ptr<TShortList>& TOperator::InstanceList() {
    if (!instances_) instances_ = std::make_shared<TShortList>();
    return instances_;
}

// The element is not owned and must stay alive while the tree is evaluated against it.
void TOperator::SetInstance(int slot, TElement* element) { InstanceList()->PutItem(slot, element); }

// Being const, this cannot create the list, so a missing one raises the same error as a missing
// slot.
TElement* TOperator::Instance(int slot) const {
    if (!instances_) throw EListError("List index out of bounds (" + std::to_string(slot) + ")");
    return instances_->Item(slot);
}

TElement* TOperator::currentInstance() const { return Instance(instanceIndex_); }

void TOperator::Execute() {
    // Cleared first, so that no result of an earlier run remains if Compute raises.
    output_.reset();
    output_ = ValueElementOf(Compute());
}

// Leaves the node without output; a second call returns null until Execute runs again.
std::unique_ptr<TTypeElement> TOperator::TakeOutput() { return std::move(output_); }

// --- Constants ------------------------------------------------------------------

void TConstOperator::SetConstant(ExprValue value) {
    // A string constant is kept as its own copy and handed out by reference.
    if (value.type() == ExprType::String) value = ExprValue::string(value.str());
    // Strings handed out earlier by Compute refer to the text inside this member, so they do not
    // keep the old constant.
    constant_ = std::move(value);
}

ExprValue TConstOperator::Compute() const {
    // Avoids copying the text at each evaluation. The reference holds only while this node lives
    // and its constant is not replaced.
    if (constant_.type() == ExprType::String) return ExprValue::stringRef(constant_.str());
    return constant_;
}

// --- One-argument functions -------------------------------------------------------

ExprValue TAbsValOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    switch (v.type()) {
    case ExprType::Byte: return v;
    // The absolute value of -2147483648 does not fit 32 bits and wraps back to -2147483648.
    case ExprType::Integer: return ExprValue::integer(wrap32(std::llabs(v.ordinal())));
    case ExprType::Float: return ExprValue::floating(std::fabs(v.asFloat()));
    default: return {};
    }
}

ExprValue TRoundOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    switch (v.type()) {
    case ExprType::Byte:
    case ExprType::Integer: return v;
    case ExprType::Float: {
        const double r = platform::text::roundHalfEven(v.asFloat());
        // The range is tested after rounding. A result outside 32 bits, or NaN, gives no value
        // instead of raising.
        return fitsInt32(r) ? ExprValue::integer(static_cast<std::int32_t>(r)) : ExprValue();
    }
    default: return {};
    }
}

ExprValue TTruncOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    switch (v.type()) {
    case ExprType::Byte:
    case ExprType::Integer: return v;
    case ExprType::Float: {
        const double r = std::trunc(v.asFloat());
        // Testing the truncated number lets 2147483647.9 through as 2147483647.
        return fitsInt32(r) ? ExprValue::integer(static_cast<std::int32_t>(r)) : ExprValue();
    }
    default: return {};
    }
}

namespace {
// Shared frame of the functions below: the result is a Float even for a whole argument, so the
// square of Integer 3 is Float 9.
template <class F>
ExprValue floatFunction(const ExprValue& v, F f) {
    if (!v.isNumeric()) return {};
    const double x = v.asFloat();
    return ExprValue::floating(checked(f(x), x));
}
}  // namespace

ExprValue TCosOperator::Compute() const {
    return floatFunction(valueOf(op1_), [](double x) { return std::cos(x); });
}
ExprValue TSinOperator::Compute() const {
    return floatFunction(valueOf(op1_), [](double x) { return std::sin(x); });
}
ExprValue TArcTanOperator::Compute() const {
    return floatFunction(valueOf(op1_), [](double x) { return std::atan(x); });
}
// An argument of 710 already exceeds the double range and raises EOverflow.
ExprValue TExpOperator::Compute() const {
    return floatFunction(valueOf(op1_), [](double x) { return std::exp(x); });
}
// The fraction keeps the sign of the argument: -2.75 gives -0.75.
ExprValue TFracOperator::Compute() const {
    return floatFunction(valueOf(op1_), [](double x) { return x - std::trunc(x); });
}
ExprValue TSqrOperator::Compute() const {
    return floatFunction(valueOf(op1_), [](double x) { return x * x; });
}

ExprValue TLnOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // numbers.
    if (!v.isNumeric() || !(v.asFloat() > 0)) return {};
    return ExprValue::floating(checked(std::log(v.asFloat()), v.asFloat()));
}

ExprValue TSqrtOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    // Zero is allowed here, unlike in the logarithm. The root of a finite number is finite, so no
    // overflow check is needed.
    if (!v.isNumeric() || !(v.asFloat() >= 0)) return {};
    return ExprValue::floating(std::sqrt(v.asFloat()));
}

ExprValue TUnMinusOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    // A Byte becomes an Integer, since Byte 5 turns into -5. Negating in 64 bits keeps -2147483648
    // defined before it wraps.
    if (v.isWhole()) return ExprValue::integer(wrap32(-v.ordinal()));
    if (v.type() == ExprType::Float) return ExprValue::floating(-v.asFloat());
    return {};
}

ExprValue TNotOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    if (v.type() != ExprType::Boolean) return {};
    return ExprValue::boolean(!v.asBoolean());
}

// Strings are refused here although ExprValue::asBoolean could convert them.
ExprValue TNaBooleanOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    switch (v.type()) {
    case ExprType::Boolean:
    case ExprType::Byte:
    case ExprType::Integer: return ExprValue::boolean(v.asBoolean());
    default: return {};
    }
}

ExprValue TNaCharOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    // An Integer is refused even when it lies between 0 and 255.
    if (v.type() != ExprType::Char && v.type() != ExprType::Byte) return {};
    return ExprValue::character(v.asChar());
}

ExprValue TNaByteOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    switch (v.type()) {
    case ExprType::Boolean:
    case ExprType::Char:
    case ExprType::Byte:
    case ExprType::Integer: return ExprValue::byte(v.asByte());
    default: return {};
    }
}

ExprValue TNaFloatOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    if (!v.isNumeric()) return {};
    return ExprValue::floating(v.asFloat());
}

ExprValue TNaStringOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    switch (v.type()) {
    case ExprType::Pointer:
    case ExprType::Other:
    case ExprType::None: return {};
    // Passed on as it is, so a constant's text stays a reference and is not copied.
    case ExprType::String: return v;
    default: return ExprValue::string(v.asString());
    }
}

ExprValue TNaIntegerOperator::Compute() const {
    const ExprValue v = valueOf(op1_);
    switch (v.type()) {
    case ExprType::Char:
    case ExprType::Byte:
    case ExprType::Integer: return ExprValue::integer(v.asInteger());
    case ExprType::Float: {
        const double t = std::trunc(v.asFloat());
        // Checked here because asInteger would turn an unfitting float into 0, which could not be
        // told from a real zero.
        return fitsInt32(t) ? ExprValue::integer(static_cast<std::int32_t>(t)) : ExprValue();
    }
    default: return {};
    }
}

// --- Binary arithmetic ----------------------------------------------------------------

ExprValue TPlusOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    // Without a left value the right operand is not computed at all, so errors in it do not
    // surface. The other arithmetic nodes do the same.
    if (!a.present()) return {};
    const ExprValue b = valueOf(op2_);
    // Byte operands also give an Integer. 2147483647 + 1 wraps to -2147483648 without raising.
    if (a.isWhole() && b.isWhole()) return ExprValue::integer(wrap32(a.ordinal() + b.ordinal()));
    if (a.isNumeric() && b.isNumeric()) {
        const double x = a.asFloat(), y = b.asFloat();
        return ExprValue::floating(checked(x + y, x, y));
    }
    const auto textual = [](const ExprValue& v) { return v.type() == ExprType::Char || v.type() == ExprType::String; };
    // Two Chars join into a two-character String; a Char or String with a number has no value.
    if (textual(a) && textual(b)) {
        if (a.type() == ExprType::String && b.type() == ExprType::String) return ExprValue::string(a.str() + b.str());
        return ExprValue::string(a.asString() + b.asString());
    }
    return {};
}

ExprValue TMinusOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (!a.present()) return {};
    const ExprValue b = valueOf(op2_);
    // Byte 3 minus Byte 5 gives Integer -2, because the result type is not Byte.
    if (a.isWhole() && b.isWhole()) return ExprValue::integer(wrap32(a.ordinal() - b.ordinal()));
    if (a.isNumeric() && b.isNumeric()) {
        const double x = a.asFloat(), y = b.asFloat();
        return ExprValue::floating(checked(x - y, x, y));
    }
    return {};
}

ExprValue TKratOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (!a.present()) return {};
    const ExprValue b = valueOf(op2_);
    if (!a.isNumeric() || !b.isNumeric()) return {};
    const double x = a.asFloat(), y = b.asFloat();
    // Unlike plus and minus, a product does not wrap: 50000 * 50000 becomes Float 2500000000. The
    // bound is symmetric, so a product of -2147483648 becomes a Float too.
    if (a.isWhole() && b.isWhole()) {
        // The product of two whole values stays whole while it fits.
        if (std::fabs(x * y) <= static_cast<double>(kMaxInt32))
            return ExprValue::integer(static_cast<std::int32_t>(a.ordinal() * b.ordinal()));
        return ExprValue::floating(x * y);
    }
    return ExprValue::floating(checked(x * y, x, y));
}

ExprValue TDelenoOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (!a.present()) return {};
    const ExprValue b = valueOf(op2_);
    if (!a.isNumeric() || !b.isNumeric()) return {};
    const double x = a.asFloat(), y = b.asFloat();
    // Must come before the division, since 1 / 0 would give an infinity that checked reports as an
    // overflow. Zero by zero is an invalid operation; NaN by zero passes on as NaN.
    if (y == 0 && !std::isnan(x)) {
        if (x == 0) throw EInvalidOp();
        throw EZeroDivide();
    }
    // The quotient is a Float even when it comes out even: 6 / 3 gives Float 2.
    return ExprValue::floating(checked(x / y, x, y));
}

ExprValue TModOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (!a.present()) return {};
    const ExprValue b = valueOf(op2_);
    // A zero divisor gives no value here, whereas "/" raises.
    if (!a.isWhole() || !b.isWhole() || b.ordinal() == 0) return {};
    if (a.ordinal() == kMinInt32 && b.ordinal() == -1) throw EIntOverflow();
    // The remainder takes the sign of the dividend: -7 mod 3 is -1.
    return ExprValue::integer(static_cast<std::int32_t>(a.ordinal() % b.ordinal()));
}

ExprValue TDivOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (!a.present()) return {};
    const ExprValue b = valueOf(op2_);
    if (!a.isWhole() || !b.isWhole() || b.ordinal() == 0) return {};
    // The quotient 2147483648 would not fit 32 bits.
    if (a.ordinal() == kMinInt32 && b.ordinal() == -1) throw EIntOverflow();
    // Truncates toward zero: -7 div 2 is -3.
    return ExprValue::integer(static_cast<std::int32_t>(a.ordinal() / b.ordinal()));
}

// --- Logic ------------------------------------------------------------------------

ExprValue TAndOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (a.type() != ExprType::Boolean) return {};
    // A false left side decides at once, so the right one may lack a value, have another type or
    // contain a failing calculation. The order of operands therefore matters: a left side without
    // a value gives none even if the right is false.
    if (!a.asBoolean()) return ExprValue::boolean(false);
    const ExprValue b = valueOf(op2_);
    if (b.type() != ExprType::Boolean) return {};
    return ExprValue::boolean(b.asBoolean());
}

ExprValue TOrOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (a.type() != ExprType::Boolean) return {};
    // Mirrors the And case: a true left side settles the result and the right one is not computed.
    if (a.asBoolean()) return ExprValue::boolean(true);
    const ExprValue b = valueOf(op2_);
    if (b.type() != ExprType::Boolean) return {};
    return ExprValue::boolean(b.asBoolean());
}

ExprValue TCompareOperator::Compute() const {
    const ExprValue a = valueOf(op1_);
    if (!a.present()) return {};
    const ExprValue b = valueOf(op2_);
    if (!b.present()) return {};
    // Byte, Integer and Float mix freely; other types must match exactly, so a Char against a
    // String has no value.
    if (a.type() != b.type() && !(a.isNumeric() && b.isNumeric())) return {};

    const auto relate = [this](auto x, auto y) {
        switch (relation_) {
        case Relation::Less: return ExprValue::boolean(x < y);
        case Relation::Greater: return ExprValue::boolean(x > y);
        case Relation::Equal: return ExprValue::boolean(x == y);
        }
        return ExprValue();
    };
    // Testing the left type is enough: the right one is the same or also numeric.
    switch (a.type()) {
    case ExprType::Boolean:
        // Booleans have no order, so "<" and ">" between them give no value.
        if (relation_ != Relation::Equal) return {};
        return ExprValue::boolean(a.asBoolean() == b.asBoolean());
    case ExprType::Char: return relate(a.asChar(), b.asChar());
    case ExprType::String: {
        // Byte by byte as unsigned codes, a proper prefix being the smaller.
        const int c = a.str().compare(b.str());
        // compare yields a negative, zero or positive number, so relating it to 0 answers all
        // three relations: "Ab" against "Abc" is negative, hence less.
        return relate(c, 0);
    }
    case ExprType::Pointer: return relate(a.ordinal(), b.ordinal());
    case ExprType::Byte:
    case ExprType::Integer:
    case ExprType::Float: {
        const double x = a.asFloat(), y = b.asFloat();
        // The tolerance applies to "=" only; "<" and ">" below compare the doubles exactly.
        if (relation_ == Relation::Equal) return ExprValue::boolean(std::fabs(x - y) < kEqualTolerance);
        return relate(x, y);
    }
    default: return {};
    }
}

// --- Condition ------------------------------------------------------------------

bool TCondition::Evaluate() const {
    // Arithmetic and list-index errors are not caught here and reach the caller. A numeric result
    // such as 1 counts as false, because only a Boolean is accepted.
    const ExprValue v = valueOf(op1_);
    return v.type() == ExprType::Boolean && v.asBoolean();
}
