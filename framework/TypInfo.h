#pragma once
// Class metadata of the element framework: every framework class names its
// published properties once, beside the class, in an ordered table; the class
// registry, the property protocol, the model files, scripts and conditions all
// work from these tables.
//
// A class takes part by
//   - deriving (directly or not) from TPersistent,
//   - putting FP_CLASS(TMyClass, TParent) into its body (header), and
//   - defining its table with FP_DEFINE_CLASS in its source file:
//
//     FP_DEFINE_CLASS(TMyClass,
//         fw::prop<&Self::GetCount, &Self::SetCount>("Count").def(0),
//         fw::ro<&Self::GetSize>("Size").notStored(),
//         fw::field<&Self::flag_>("Flag"))
//
// Accessors are member functions (`R Get() const`, `void Set(V)`; with an
// index specifier `R Get(int) const`, `void Set(int, V)`), data members
// (`&Self::field_`), or captureless lambdas / functions taking the object
// (`[](TMyClass& o) {...}`, `[](TMyClass& o, V v) {...}`; a `const
// fw::PropInfo&` second parameter gives access to the descriptor).  The type
// kind follows from the value type: bool and FP_ENUM enumerations are
// enumerations, char is a character, other integers up to 32 bits are
// integers, std::int64_t is a 64-bit integer, floating types are floats,
// std::string is a long string, pointers to TPersistent classes are class
// references, TEvent<Sig> is an event (method) and fw::SetOf<E> a set.
// `.ofType(...)` overrides the deduced type (TDateTime, short strings).
//
// The property list of a class holds its ancestors' properties first, then its
// own in declaration order; a class that names a property of an ancestor again
// replaces it in place.  Look-up by name folds the letters a to z and is a
// hash look-up.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/CompactString.h"
#include "framework/ElementMemory.h"

// Type kinds, with the ordinals the model file and the published TypeKind
// properties use.
enum TTypeKind : std::uint8_t {
    tkUnknown = 0,
    tkInteger = 1,
    tkChar = 2,
    tkEnumeration = 3,
    tkFloat = 4,
    tkString = 5,  // short string
    tkSet = 6,
    tkClass = 7,
    tkMethod = 8,  // event handler
    tkWChar = 9,
    tkLString = 10,
    tkWString = 11,
    tkVariant = 12,
    tkArray = 13,
    tkRecord = 14,
    tkInterface = 15,
    tkInt64 = 16,
    tkDynArray = 17,
};

class TPersistent;

namespace fw {

class ClassInfo;
struct PropInfo;

// "tkInteger", "tkFloat", ...; empty for a value outside the table.
std::string_view typeKindName(int kind);

// Raised by accessors when a value cannot be stored (a reference of the wrong
// class, an ordinal outside an enumeration, an event of another signature).
class PropertyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- Liveness -----------------------------------------------------------------

// Shared between an object and the weak references to it; the object clears
// `alive` when it is destroyed, the last holder frees the block.  The block
// also keeps the object's handle (see handleOf), which few objects get, so
// the objects themselves need no room for it.
struct AliveBlock {
    std::uint32_t refs = 1;
    bool alive = true;
    std::uint64_t handle = 0;  // 0 until a handle is issued

    // Made for most elements, so kept in the elements' memory beside them.
    static void* operator new(std::size_t size) { return AllocateElement(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ReleaseElement(block, size); }
};
AliveBlock* aliveBlockOf(const TPersistent* object);
void releaseAliveBlock(AliveBlock* block);

// A reference that reads as null once its object has been destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) { reset(object); }  // NOLINT: implicit on purpose
    Weak(const Weak& other) : ptr_(other.ptr_), block_(other.block_) {
        if (block_) ++block_->refs;
    }
    Weak(Weak&& other) noexcept : ptr_(other.ptr_), block_(other.block_) {
        other.ptr_ = nullptr;
        other.block_ = nullptr;
    }
    Weak& operator=(const Weak& other) {
        Weak copy(other);
        swap(copy);
        return *this;
    }
    Weak& operator=(Weak&& other) noexcept {
        Weak moved(std::move(other));
        swap(moved);
        return *this;
    }
    Weak& operator=(T* object) {
        reset(object);
        return *this;
    }
    ~Weak() { releaseAliveBlock(block_); }

    void reset(T* object = nullptr) {
        AliveBlock* block = object ? aliveBlockOf(object) : nullptr;
        if (block) ++block->refs;
        releaseAliveBlock(block_);
        ptr_ = object;
        block_ = block;
    }
    T* get() const { return block_ && block_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True for a reference that was set and whose object is gone.
    bool dangling() const { return block_ && !block_->alive; }
    // True for a reference set to an object, whether or not it is alive;
    // false for one never set or set to null.
    bool isSet() const { return block_ != nullptr; }
    void swap(Weak& other) noexcept {
        std::swap(ptr_, other.ptr_);
        std::swap(block_, other.block_);
    }

private:
    T* ptr_ = nullptr;
    AliveBlock* block_ = nullptr;
};

// --- Handles ------------------------------------------------------------------
// Where an object meets text (a property value, a path, a script) it is
// written as a decimal handle: a number issued for that object on first use,
// never reused, and forgotten when the object is destroyed.  Only a handle of
// a live object resolves.

std::uint64_t handleOf(const TPersistent* object);  // 0 for null
// The live object of the handle when it is of the class `fitting` (or a
// descendant; any class when null); null otherwise.
TPersistent* objectOfHandle(std::uint64_t handle, const ClassInfo* fitting = nullptr);
// The handle written as text: digits only (blanks around allowed).
std::optional<std::uint64_t> parseHandle(std::string_view text);

// --- Events -------------------------------------------------------------------

// An event handler in its type-free form: the callable (a std::function of the
// event's signature), the signature, and the object the handler belongs to.
struct TMethod {
    std::shared_ptr<void> code;
    const std::type_info* signature = nullptr;
    Weak<TPersistent> data;
    bool assigned() const { return code != nullptr; }
};

// The text form of an event handler, "code;data", and back (the handler must
// be live and of the signature; the data handle 0 or live).
std::string methodToText(const TMethod& method);
std::optional<TMethod> methodFromText(std::string_view text, const std::type_info* signature);

template <class Sig>
class TEvent {
public:
    TEvent() = default;
    template <class F>
        requires std::is_constructible_v<std::function<Sig>, F>
    TEvent(F&& handler, TPersistent* data = nullptr) {  // NOLINT: implicit on purpose
        set(std::function<Sig>(std::forward<F>(handler)), data);
    }
    void set(std::function<Sig> handler, TPersistent* data = nullptr) {
        method_ = {};
        if (handler) {
            method_.code = std::make_shared<std::function<Sig>>(std::move(handler));
            method_.signature = &typeid(Sig);
            method_.data = data;
        }
    }
    void clear() { method_ = {}; }
    bool assigned() const { return method_.assigned(); }
    explicit operator bool() const { return assigned(); }
    template <class... A>
    decltype(auto) operator()(A&&... args) const {
        if (!method_.code) throw std::bad_function_call();
        return (*static_cast<std::function<Sig>*>(method_.code.get()))(std::forward<A>(args)...);
    }
    TPersistent* data() const { return method_.data.get(); }
    const TMethod& method() const { return method_; }
    void setMethod(const TMethod& method) {
        if (method.code && (!method.signature || *method.signature != typeid(Sig)))
            throw PropertyError("event handler of another signature");
        method_ = method;
    }

private:
    TMethod method_;
};

// A set of up to 32 elements of the enumeration E, as a bit mask.
template <class E>
struct SetOf {
    std::uint32_t bits = 0;
    bool contains(E e) const { return bits >> static_cast<unsigned>(e) & 1u; }
    void include(E e) { bits |= 1u << static_cast<unsigned>(e); }
    void exclude(E e) { bits &= ~(1u << static_cast<unsigned>(e)); }
    friend bool operator==(SetOf, SetOf) = default;
};

// --- Types --------------------------------------------------------------------

struct TypeInfo {
    TTypeKind kind = tkUnknown;
    std::string name;                        // "Integer", "Boolean", "TType", ...
    std::vector<std::string> names;          // enumeration: the value names by ordinal
    const TypeInfo* elementType = nullptr;   // set: its enumeration
    const ClassInfo* classType = nullptr;    // class reference: the class
    const std::type_info* signature = nullptr;  // event: the handler's signature
    std::int64_t minValue = 0;               // integer kinds: the range of the type
    std::int64_t maxValue = 0;

    static TypeInfo enumeration(std::string name, std::initializer_list<const char*> names);
    // The ordinal of a value name, compared case-insensitively; -1 when none.
    int ordinalOf(std::string_view valueName) const;
};

namespace types {
const TypeInfo& Integer();   // 32-bit signed
const TypeInfo& SmallInt();  // 16-bit signed
const TypeInfo& ShortInt();  // 8-bit signed
const TypeInfo& Byte();      // 8-bit unsigned
const TypeInfo& Word();      // 16-bit unsigned
const TypeInfo& Cardinal();  // 32-bit unsigned
const TypeInfo& Int64();
const TypeInfo& Boolean();   // enumeration "False", "True"
const TypeInfo& Char();
const TypeInfo& Double();
const TypeInfo& DateTime();  // float: days since 30.12.1899
const TypeInfo& String();    // long string
const TypeInfo& ShortString();
}  // namespace types

}  // namespace fw

// Declares the value names of an enumeration for published properties:
//   enum TType { _Boolean, _Char };  FP_ENUM(TType, "TType", "_Boolean", "_Char")
// (at namespace scope of the enumeration).
#define FP_ENUM(Enum, TypeName, ...)                                                          \
    [[maybe_unused]] inline const ::fw::TypeInfo& fpTypeInfoOf(Enum*) {                       \
        static const ::fw::TypeInfo info = ::fw::TypeInfo::enumeration(TypeName, {__VA_ARGS__}); \
        return info;                                                                          \
    }

namespace fw {

// --- Property descriptors -----------------------------------------------------

struct PropInfo {
    using OrdGet = std::int64_t (*)(TPersistent&, const PropInfo&);
    using OrdSet = void (*)(TPersistent&, const PropInfo&, std::int64_t);
    using FloatGet = double (*)(TPersistent&, const PropInfo&);
    using FloatSet = void (*)(TPersistent&, const PropInfo&, double);
    using StrGet = std::string (*)(TPersistent&, const PropInfo&);
    using StrSet = void (*)(TPersistent&, const PropInfo&, const std::string&);
    using ObjGet = TPersistent* (*)(TPersistent&, const PropInfo&);
    using ObjSet = void (*)(TPersistent&, const PropInfo&, TPersistent*);
    using MethodGet = TMethod (*)(TPersistent&, const PropInfo&);
    using MethodSet = void (*)(TPersistent&, const PropInfo&, const TMethod&);
    using StoredFn = bool (*)(TPersistent&, const PropInfo&);

    enum class Stored : std::uint8_t { Yes, No, Dynamic };

    std::string name;
    const TypeInfo* type = nullptr;
    // One pair is set, by kind: ordinals (integer, char, enumeration, set,
    // 64-bit integer), float, string, class reference, event.
    OrdGet getOrd = nullptr;
    OrdSet setOrd = nullptr;
    FloatGet getFloat = nullptr;
    FloatSet setFloat = nullptr;
    StrGet getStr = nullptr;
    StrSet setStr = nullptr;
    ObjGet getObj = nullptr;
    ObjSet setObj = nullptr;
    MethodGet getMethod = nullptr;
    MethodSet setMethod = nullptr;
    Stored stored = Stored::Yes;
    StoredFn storedFn = nullptr;
    std::optional<std::int32_t> defaultValue;
    int index = -1;          // position in the class's property list
    int indexSpec = 0;       // handed to accessors that take an index
    const void* data = nullptr;  // free for accessors that read their descriptor

    TTypeKind kind() const { return type ? type->kind : tkUnknown; }
    bool readable() const { return getOrd || getFloat || getStr || getObj || getMethod; }
    bool writable() const { return setOrd || setFloat || setStr || setObj || setMethod; }
    // The stored specifier evaluated on the object.
    bool isStoredFor(TPersistent& object) const {
        return stored == Stored::Yes || (stored == Stored::Dynamic && storedFn && storedFn(object, *this));
    }
    bool neverStored() const { return stored == Stored::No; }

    // Builders for the declaration tables.
    PropInfo notStored() && {
        stored = Stored::No;
        return std::move(*this);
    }
    template <auto Pred>
    PropInfo storedBy() &&;
    PropInfo def(std::int32_t value) && {
        defaultValue = value;
        return std::move(*this);
    }
    PropInfo withIndex(int value) && {
        indexSpec = value;
        return std::move(*this);
    }
    PropInfo withData(const void* value) && {
        data = value;
        return std::move(*this);
    }
    PropInfo ofType(const TypeInfo& value) && {
        type = &value;
        return std::move(*this);
    }
};

// --- Classes ------------------------------------------------------------------

class ClassInfo {
public:
    using Factory = TPersistent* (*)();

    struct Header {
        std::string name;
        const ClassInfo* parent = nullptr;
        std::size_t instanceSize = 0;
        Factory factory = nullptr;
    };

    ClassInfo(Header header, std::initializer_list<PropInfo> properties);
    // A table built by code (families of properties made by a rule).
    ClassInfo(Header header, std::vector<PropInfo> properties);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return name_; }
    const ClassInfo* parent() const { return parent_; }
    std::size_t instanceSize() const { return size_; }
    // The class itself or a descendant of `other`.
    bool inheritsFrom(const ClassInfo& other) const {
        return other.depth_ <= depth_ && chain_[other.depth_] == &other;
    }
    // A new object of the class (the parameterless constructor); null for a
    // class that cannot be created (abstract).
    TPersistent* create() const { return factory_ ? factory_() : nullptr; }
    bool creatable() const { return factory_ != nullptr; }
    // The type descriptor of a reference to this class.
    const TypeInfo& typeInfo() const { return type_; }

    int propCount() const { return static_cast<int>(all_.size()); }
    const PropInfo& prop(int index) const { return *all_[static_cast<std::size_t>(index)]; }
    const PropInfo* propAt(int index) const {
        return index >= 0 && index < propCount() ? all_[static_cast<std::size_t>(index)] : nullptr;
    }
    std::span<const PropInfo* const> props() const { return all_; }
    // Index of the property whose name equals `name` with a to z folded; -1.
    int indexOfProp(std::string_view name) const;
    const PropInfo* findProp(std::string_view name) const { return propAt(indexOfProp(name)); }

private:
    struct FoldHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept;
    };
    struct FoldEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };

    std::string name_;
    const ClassInfo* parent_;
    std::size_t size_;
    Factory factory_;
    int depth_ = 0;
    void Build();

    std::vector<const ClassInfo*> chain_;  // root .. this
    std::vector<PropInfo> own_;
    std::vector<const PropInfo*> all_;
    std::unordered_map<std::string_view, int, FoldHash, FoldEqual> byName_;
    TypeInfo type_;
};

// Letters a to z folded, other characters exact (the comparison of property names).
bool propNameEquals(std::string_view a, std::string_view b);

}  // namespace fw

// --- The root of every class with published properties -----------------------

class TPersistent {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent();

    static const fw::ClassInfo& staticClass();
    virtual const fw::ClassInfo& classInfo() const { return staticClass(); }

    const std::string& ClassName() const { return classInfo().name(); }
    bool InheritsFrom(const fw::ClassInfo& cls) const { return classInfo().inheritsFrom(cls); }

private:
    friend fw::AliveBlock* fw::aliveBlockOf(const TPersistent*);
    mutable fw::AliveBlock* alive_ = nullptr;  // made on first need (weak reference or handle)
};

// In the body of a class: its metadata functions (leaves the access public).
#define FP_CLASS(Class, Parent)                                       \
public:                                                               \
    using inherited = Parent;                                         \
    static const ::fw::ClassInfo& staticClass();                      \
    const ::fw::ClassInfo& classInfo() const override { return staticClass(); }

// In the source file: the class's published properties, in order.  `Self`
// names the class inside the table.
#define FP_DEFINE_CLASS(Class, ...)                                                     \
    const ::fw::ClassInfo& Class::staticClass() {                                       \
        using Self [[maybe_unused]] = Class;                                            \
        static const ::fw::ClassInfo info(::fw::detail::header<Class>(#Class), {__VA_ARGS__}); \
        return info;                                                                    \
    }

// The same with the table built by a function returning
// std::vector<fw::PropInfo> (for families of properties made by a rule; the
// function may use `prop<..>` of the class's members like a table does).
#define FP_DEFINE_CLASS_TABLE(Class, tableFunction)                                      \
    const ::fw::ClassInfo& Class::staticClass() {                                       \
        static const ::fw::ClassInfo info(::fw::detail::header<Class>(#Class), tableFunction()); \
        return info;                                                                    \
    }

// ============================================================================
// Implementation of the declaration helpers.

namespace fw::detail {

template <class T>
ClassInfo::Header header(const char* name) {
    ClassInfo::Header h;
    h.name = name;
    h.parent = &T::inherited::staticClass();
    h.instanceSize = sizeof(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        h.factory = []() -> TPersistent* { return new T(); };
    return h;
}

template <class T>
struct IsEvent : std::false_type {};
template <class Sig>
struct IsEvent<TEvent<Sig>> : std::true_type {
    using Signature = Sig;
};
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<SetOf<E>> : std::true_type {
    using Enum = E;
};

template <class V>
struct ValueKind {
    static constexpr bool isClassRef = std::is_pointer_v<V> &&
        std::is_base_of_v<TPersistent, std::remove_cv_t<std::remove_pointer_t<V>>>;
    static constexpr TTypeKind kind =
        std::is_same_v<V, bool>                      ? tkEnumeration
        : std::is_enum_v<V>                          ? tkEnumeration
        : std::is_same_v<V, char>                    ? tkChar
        : std::is_same_v<V, std::int64_t>            ? tkInt64
        : std::is_integral_v<V> && sizeof(V) <= 4    ? tkInteger
        : std::is_floating_point_v<V>                ? tkFloat
        : std::is_same_v<V, std::string>             ? tkLString
        : isClassRef                                 ? tkClass
        : IsEvent<V>::value                          ? tkMethod
        : IsSet<V>::value                            ? tkSet
                                                     : tkUnknown;
};

template <class E>
const TypeInfo& setTypeOf() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.kind = tkSet;
        const TypeInfo& element = fpTypeInfoOf(static_cast<E*>(nullptr));
        t.name = "Set of " + element.name;
        t.elementType = &element;
        return t;
    }();
    return info;
}

template <class Sig>
const TypeInfo& eventTypeOf() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.kind = tkMethod;
        t.name = "TEvent";
        t.signature = &typeid(Sig);
        return t;
    }();
    return info;
}

template <class V>
const TypeInfo& typeOf() {
    if constexpr (std::is_same_v<V, bool>) return types::Boolean();
    else if constexpr (std::is_enum_v<V>) return fpTypeInfoOf(static_cast<V*>(nullptr));
    else if constexpr (std::is_same_v<V, char>) return types::Char();
    else if constexpr (std::is_same_v<V, std::int64_t>) return types::Int64();
    else if constexpr (std::is_same_v<V, std::int32_t>) return types::Integer();
    else if constexpr (std::is_same_v<V, std::int16_t>) return types::SmallInt();
    else if constexpr (std::is_same_v<V, std::int8_t> || std::is_same_v<V, signed char>) return types::ShortInt();
    else if constexpr (std::is_same_v<V, std::uint8_t>) return types::Byte();
    else if constexpr (std::is_same_v<V, std::uint16_t>) return types::Word();
    else if constexpr (std::is_same_v<V, std::uint32_t>) return types::Cardinal();
    else if constexpr (std::is_floating_point_v<V>) return types::Double();
    else if constexpr (std::is_same_v<V, std::string>) return types::String();
    else if constexpr (ValueKind<V>::isClassRef) return std::remove_cv_t<std::remove_pointer_t<V>>::staticClass().typeInfo();
    else if constexpr (IsEvent<V>::value) return eventTypeOf<typename IsEvent<V>::Signature>();
    else if constexpr (IsSet<V>::value) return setTypeOf<typename IsSet<V>::Enum>();
    else static_assert(sizeof(V) == 0, "no published-property kind for this value type");
}

// --- Accessor shapes ----------------------------------------------------------

enum class Shape { None, Field, Method, IndexedMethod, Callable, CallableWithInfo };

template <class F>
struct MemberFn {
    static constexpr bool value = false;
};
#define FP_MEMBER_FN(QUALIFIERS)                                     \
    template <class R, class C, class... A>                          \
    struct MemberFn<R (C::*)(A...) QUALIFIERS> {                     \
        static constexpr bool value = true;                          \
        using Class = C;                                             \
        using Result = R;                                            \
        using Args = std::tuple<A...>;                               \
    };
FP_MEMBER_FN()
FP_MEMBER_FN(const)
FP_MEMBER_FN(noexcept)
FP_MEMBER_FN(const noexcept)
#undef FP_MEMBER_FN

template <class F>
struct FieldPtr {
    static constexpr bool value = false;
};
template <class V, class C>
    requires(!std::is_function_v<V>)
struct FieldPtr<V C::*> {
    static constexpr bool value = true;
    using Class = C;
    using Value = V;
};

// The signature of a plain function or of a lambda's call operator.
template <class F>
struct CallSig {
    static constexpr bool value = false;
};
template <class R, class... A>
struct CallSig<R (*)(A...)> {
    static constexpr bool value = true;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallSig<R (*)(A...) noexcept> : CallSig<R (*)(A...)> {};
template <class F>
    requires requires { &F::operator(); }
struct CallSig<F> {
    using Op = MemberFn<decltype(&F::operator())>;
    static constexpr bool value = Op::value;
    using Result = typename Op::Result;
    using Args = typename Op::Args;
};

// Text values travel as std::string whatever view or store of text an
// accessor or field uses.
template <class V>
using TextAsString = std::conditional_t<std::is_same_v<V, std::string_view> || std::is_same_v<V, const char*> ||
                                            std::is_same_v<V, CompactString>,
                                        std::string, V>;

template <class Tuple, std::size_t I>
using ArgAt = std::remove_cvref_t<std::tuple_element_t<I, Tuple>>;

template <auto G>
struct GetterOf {
    using F = decltype(G);
    static constexpr Shape shape = [] {
        if constexpr (std::is_null_pointer_v<F>) return Shape::None;
        else if constexpr (FieldPtr<F>::value) return Shape::Field;
        else if constexpr (MemberFn<F>::value)
            return std::tuple_size_v<typename MemberFn<F>::Args> == 0 ? Shape::Method : Shape::IndexedMethod;
        else if constexpr (CallSig<F>::value)
            return std::tuple_size_v<typename CallSig<F>::Args> == 1 ? Shape::Callable : Shape::CallableWithInfo;
        else return Shape::None;
    }();
    static auto classTag() {
        if constexpr (shape == Shape::Field) return std::type_identity<typename FieldPtr<F>::Class>{};
        else if constexpr (shape == Shape::Method || shape == Shape::IndexedMethod)
            return std::type_identity<typename MemberFn<F>::Class>{};
        else if constexpr (shape == Shape::Callable || shape == Shape::CallableWithInfo)
            return std::type_identity<ArgAt<typename CallSig<F>::Args, 0>>{};
        else return std::type_identity<TPersistent>{};
    }
    using Class = typename decltype(classTag())::type;
    static auto valueTag() {
        if constexpr (shape == Shape::Field) return std::type_identity<std::remove_cv_t<typename FieldPtr<F>::Value>>{};
        else if constexpr (shape == Shape::Method || shape == Shape::IndexedMethod)
            return std::type_identity<std::remove_cvref_t<typename MemberFn<F>::Result>>{};
        else if constexpr (shape == Shape::Callable || shape == Shape::CallableWithInfo)
            return std::type_identity<std::remove_cvref_t<typename CallSig<F>::Result>>{};
        else return std::type_identity<void>{};
    }
    using Value = TextAsString<typename decltype(valueTag())::type>;

    static decltype(auto) get(TPersistent& object, const PropInfo& info) {
        auto& self = static_cast<Class&>(object);
        if constexpr (shape == Shape::Field) return (self.*G);
        else if constexpr (shape == Shape::Method) return (self.*G)();
        else if constexpr (shape == Shape::IndexedMethod) return (self.*G)(info.indexSpec);
        else if constexpr (shape == Shape::Callable) return G(self);
        else return G(self, info);
    }
};

template <auto S>
struct SetterOf {
    using F = decltype(S);
    static constexpr Shape shape = [] {
        if constexpr (std::is_null_pointer_v<F>) return Shape::None;
        else if constexpr (FieldPtr<F>::value) return Shape::Field;
        else if constexpr (MemberFn<F>::value)
            return std::tuple_size_v<typename MemberFn<F>::Args> == 1 ? Shape::Method : Shape::IndexedMethod;
        else if constexpr (CallSig<F>::value)
            return std::tuple_size_v<typename CallSig<F>::Args> == 2 ? Shape::Callable : Shape::CallableWithInfo;
        else return Shape::None;
    }();
    static auto classTag() {
        if constexpr (shape == Shape::Field) return std::type_identity<typename FieldPtr<F>::Class>{};
        else if constexpr (shape == Shape::Method || shape == Shape::IndexedMethod)
            return std::type_identity<typename MemberFn<F>::Class>{};
        else if constexpr (shape == Shape::Callable || shape == Shape::CallableWithInfo)
            return std::type_identity<ArgAt<typename CallSig<F>::Args, 0>>{};
        else return std::type_identity<TPersistent>{};
    }
    using Class = typename decltype(classTag())::type;
    static auto valueTag() {
        if constexpr (shape == Shape::Field) return std::type_identity<std::remove_cv_t<typename FieldPtr<F>::Value>>{};
        else if constexpr (shape == Shape::Method)
            return std::type_identity<ArgAt<typename MemberFn<F>::Args, 0>>{};
        else if constexpr (shape == Shape::IndexedMethod)
            return std::type_identity<ArgAt<typename MemberFn<F>::Args, 1>>{};
        else if constexpr (shape == Shape::Callable)
            return std::type_identity<ArgAt<typename CallSig<F>::Args, 1>>{};
        else if constexpr (shape == Shape::CallableWithInfo)
            return std::type_identity<ArgAt<typename CallSig<F>::Args, 2>>{};
        else return std::type_identity<void>{};
    }
    using Value = TextAsString<typename decltype(valueTag())::type>;

    template <class V>
    static void set(TPersistent& object, const PropInfo& info, V&& value) {
        auto& self = static_cast<Class&>(object);
        if constexpr (shape == Shape::Field) self.*S = std::forward<V>(value);
        else if constexpr (shape == Shape::Method) (self.*S)(std::forward<V>(value));
        else if constexpr (shape == Shape::IndexedMethod) (self.*S)(info.indexSpec, std::forward<V>(value));
        else if constexpr (shape == Shape::Callable) S(self, std::forward<V>(value));
        else S(self, info, std::forward<V>(value));
    }
};

// Ordinal transport of a value type.
template <class V>
std::int64_t toOrdinal(const V& v) {
    if constexpr (std::is_enum_v<V>) return static_cast<std::int64_t>(v);
    else if constexpr (std::is_same_v<V, char>) return static_cast<unsigned char>(v);
    else if constexpr (IsSet<V>::value) return v.bits;
    else return static_cast<std::int64_t>(v);
}
template <class V>
V fromOrdinal(std::int64_t n, const PropInfo& info) {
    if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>) {
        const TypeInfo& t = *info.type;
        if (n < 0 || n >= static_cast<std::int64_t>(t.names.size()))
            throw PropertyError("ordinal " + std::to_string(n) + " out of range of " + t.name);
        if constexpr (std::is_same_v<V, bool>) return n != 0;
        else return static_cast<V>(n);
    } else if constexpr (std::is_same_v<V, char>) {
        return static_cast<char>(static_cast<unsigned char>(n));
    } else if constexpr (IsSet<V>::value) {
        return V{static_cast<std::uint32_t>(n)};
    } else {
        return static_cast<V>(n);
    }
}

template <auto G>
std::int64_t ordGet(TPersistent& o, const PropInfo& p) {
    using V = typename GetterOf<G>::Value;
    return toOrdinal<V>(GetterOf<G>::get(o, p));
}
template <auto S>
void ordSet(TPersistent& o, const PropInfo& p, std::int64_t n) {
    using V = typename SetterOf<S>::Value;
    SetterOf<S>::set(o, p, fromOrdinal<V>(n, p));
}
template <auto G>
double floatGet(TPersistent& o, const PropInfo& p) {
    return static_cast<double>(GetterOf<G>::get(o, p));
}
template <auto S>
void floatSet(TPersistent& o, const PropInfo& p, double v) {
    using V = typename SetterOf<S>::Value;
    SetterOf<S>::set(o, p, static_cast<V>(v));
}
template <auto G>
std::string strGet(TPersistent& o, const PropInfo& p) {
    return std::string(GetterOf<G>::get(o, p));
}
template <auto S>
void strSet(TPersistent& o, const PropInfo& p, const std::string& v) {
    SetterOf<S>::set(o, p, v);
}
template <auto G>
TPersistent* objGet(TPersistent& o, const PropInfo& p) {
    return GetterOf<G>::get(o, p);
}
template <auto S>
void objSet(TPersistent& o, const PropInfo& p, TPersistent* v) {
    using V = typename SetterOf<S>::Value;
    using Target = std::remove_cv_t<std::remove_pointer_t<V>>;
    Target* typed = nullptr;
    if (v) {
        typed = dynamic_cast<Target*>(v);
        if (!typed)
            throw PropertyError("object of class " + v->ClassName() + " is not a " +
                                Target::staticClass().name());
    }
    SetterOf<S>::set(o, p, typed);
}
template <auto G>
TMethod methodGet(TPersistent& o, const PropInfo& p) {
    return GetterOf<G>::get(o, p).method();
}
template <auto S>
void methodSet(TPersistent& o, const PropInfo& p, const TMethod& m) {
    using V = typename SetterOf<S>::Value;
    V event;
    event.setMethod(m);
    SetterOf<S>::set(o, p, std::move(event));
}

template <auto Pred>
bool storedThunk(TPersistent& o, const PropInfo& p) {
    return static_cast<bool>(GetterOf<Pred>::get(o, p));
}

}  // namespace fw::detail

namespace fw {

// A published property read by G and written by S (either may be nullptr).
template <auto G, auto S = nullptr>
PropInfo prop(std::string name) {
    using Get = detail::GetterOf<G>;
    using Set = detail::SetterOf<S>;
    constexpr bool hasGet = Get::shape != detail::Shape::None;
    constexpr bool hasSet = Set::shape != detail::Shape::None;
    static_assert(hasGet || hasSet, "a property needs a read or a write accessor");
    static_assert(std::is_null_pointer_v<decltype(G)> || hasGet, "unsupported read accessor");
    static_assert(std::is_null_pointer_v<decltype(S)> || hasSet, "unsupported write accessor");
    using V = std::conditional_t<hasGet, typename Get::Value, typename Set::Value>;
    if constexpr (hasGet && hasSet) {
        static_assert(std::is_same_v<typename Get::Value, typename Set::Value>,
                      "read and write accessors of different value types");
    }
    constexpr TTypeKind kind = detail::ValueKind<V>::kind;
    static_assert(kind != tkUnknown, "no published-property kind for this value type");

    PropInfo p;
    p.name = std::move(name);
    p.type = &detail::typeOf<V>();
    if constexpr (kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet ||
                  kind == tkInt64) {
        if constexpr (hasGet) p.getOrd = &detail::ordGet<G>;
        if constexpr (hasSet) p.setOrd = &detail::ordSet<S>;
    } else if constexpr (kind == tkFloat) {
        if constexpr (hasGet) p.getFloat = &detail::floatGet<G>;
        if constexpr (hasSet) p.setFloat = &detail::floatSet<S>;
    } else if constexpr (kind == tkLString) {
        if constexpr (hasGet) p.getStr = &detail::strGet<G>;
        if constexpr (hasSet) p.setStr = &detail::strSet<S>;
    } else if constexpr (kind == tkClass) {
        if constexpr (hasGet) p.getObj = &detail::objGet<G>;
        if constexpr (hasSet) p.setObj = &detail::objSet<S>;
    } else if constexpr (kind == tkMethod) {
        if constexpr (hasGet) p.getMethod = &detail::methodGet<G>;
        if constexpr (hasSet) p.setMethod = &detail::methodSet<S>;
    }
    return p;
}

template <auto G>
PropInfo ro(std::string name) {
    return prop<G, nullptr>(std::move(name));
}
template <auto S>
PropInfo wo(std::string name) {
    return prop<nullptr, S>(std::move(name));
}
template <auto F>
PropInfo field(std::string name) {
    return prop<F, F>(std::move(name));
}

template <auto Pred>
PropInfo PropInfo::storedBy() && {
    stored = Stored::Dynamic;
    storedFn = &detail::storedThunk<Pred>;
    return std::move(*this);
}

}  // namespace fw
