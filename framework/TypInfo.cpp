/*
 * Builds the run-time class descriptions and keeps the tables that let live objects and event
 * handlers be written as numbers in text. A ClassInfo starts from its parent's finished property
 * list and name map, then merges its own table, so a parent must be built before its children.
 * Separately, each object can get an AliveBlock, shared with its weak references and holding its
 * handle. Handles resolve through two process-wide tables that own neither objects nor callables:
 * the object's destructor removes its entry, while a method entry simply expires with its
 * callable.
 */
#include "framework/TypInfo.h"

#include <charconv>
#include <unordered_map>

#include "platform/text/text.h"

namespace fw {

namespace {

char foldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view typeKindName(int kind) {
    static constexpr std::string_view names[] = {
        "tkUnknown", "tkInteger", "tkChar",    "tkEnumeration", "tkFloat",  "tkString",
        "tkSet",     "tkClass",   "tkMethod",  "tkWChar",       "tkLString", "tkWString",
        "tkVariant", "tkArray",   "tkRecord",  "tkInterface",   "tkInt64",  "tkDynArray",
    };
    // The names stand in TTypeKind order, so the ordinal is the index: 17 gives "tkDynArray",
    // while 18 or -1 gives an empty view.
    if (kind < 0 || kind >= static_cast<int>(std::size(names))) return {};
    return names[kind];
}

bool propNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// --- Liveness and handles -------------------------------------------------------

namespace {

// Numbering starts at 1 because 0 is the text form of null. The pointers are not owning; an entry
// is valid only because ~TPersistent erases it.
struct HandleTable {
    std::uint64_t next = 1;
    std::unordered_map<std::uint64_t, TPersistent*> objects;
};

// Never destroyed, so objects that outlive static destruction can still leave it.
HandleTable& handles() {
    static HandleTable* table = new HandleTable;
    return *table;
}

struct MethodEntry {
    std::weak_ptr<void> code;
};

// byCode finds the handle already issued for a callable by its address, and byHandle resolves that
// handle back. The weak pointers keep a handler from living on just because it was once written as
// text.
struct MethodTable {
    std::uint64_t next = 1;
    std::unordered_map<std::uint64_t, MethodEntry> byHandle;
    std::unordered_map<const void*, std::uint64_t> byCode;
};

MethodTable& methods() {
    static MethodTable* table = new MethodTable;
    return *table;
}

std::optional<std::int64_t> parseInt(std::string_view text) {
    // For text of blanks only, find_last_not_of returns npos and adding 1 wraps to 0, which leaves
    // an empty view and so no value.
    text = text.substr(0, std::min(text.find_last_not_of(' ') + 1, text.size()));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" parses, "12x" and "1 2" do not, and a number beyond 64
    // bits fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// The block is made on first need with refs at 1, which is the object's own share. The returned
// pointer adds no share, so a holder that keeps it must raise refs itself, as Weak does.
AliveBlock* aliveBlockOf(const TPersistent* object) {
    if (!object) return nullptr;
    if (!object->alive_) object->alive_ = new AliveBlock;
    return object->alive_;
}

void releaseAliveBlock(AliveBlock* block) {
    if (block && --block->refs == 0) delete block;
}

std::uint64_t handleOf(const TPersistent* object) {
    if (!object) return 0;
    AliveBlock* block = aliveBlockOf(object);
    if (!block->handle) {
        HandleTable& table = handles();
        block->handle = table.next++;
        // The table stores a mutable pointer because objectOfHandle hands out objects that callers
        // may change.
        table.objects.emplace(block->handle, const_cast<TPersistent*>(object));
    }
    return block->handle;
}

TPersistent* objectOfHandle(std::uint64_t handle, const ClassInfo* fitting) {
    if (!handle) return nullptr;
    HandleTable& table = handles();
    auto it = table.objects.find(handle);
    if (it == table.objects.end()) return nullptr;
    if (fitting && !it->second->InheritsFrom(*fitting)) return nullptr;
    return it->second;
}

std::optional<std::uint64_t> parseHandle(std::string_view text) {
    auto value = parseInt(text);
    // Zero passes and means null; callers must tell it apart from nullopt, which means malformed
    // text.
    if (!value || *value < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*value);
}

std::string methodToText(const TMethod& method) {
    std::uint64_t code = 0;
    if (method.code) {
        MethodTable& table = methods();
        auto it = table.byCode.find(method.code.get());
        if (it != table.byCode.end()) {
            auto entry = table.byHandle.find(it->second);
            // An address can be reused after its callable is freed, so a hit in byCode counts only
            // if the weak pointer still locks to this very callable. Otherwise a new handle is
            // issued, and text holding the old one no longer resolves.
            if (entry != table.byHandle.end() && entry->second.code.lock() == method.code)
                code = it->second;
        }
        if (!code) {
            code = table.next++;
            table.byHandle[code] = MethodEntry{method.code};
            table.byCode[method.code.get()] = code;
        }
    }
    return std::to_string(code) + ";" + std::to_string(handleOf(method.data.get()));
}

// Both halves must parse and each nonzero handle must resolve, or the result is nullopt. "0;0" is
// valid and yields an unassigned handler; "0;5" yields the same if object 5 is live, but nullopt
// if it is gone.
std::optional<TMethod> methodFromText(std::string_view text, const std::type_info* signature) {
    auto semicolon = text.find(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    auto code = parseHandle(text.substr(0, semicolon));
    auto data = parseHandle(text.substr(semicolon + 1, 255));
    if (!code || !data) return std::nullopt;
    TMethod method;
    if (*code) {
        MethodTable& table = methods();
        auto it = table.byHandle.find(*code);
        if (it == table.byHandle.end()) return std::nullopt;
        // Locking gives the result its own share of the callable, so it stays alive as long as the
        // returned method does.
        method.code = it->second.code.lock();
        if (!method.code) return std::nullopt;
        method.signature = signature;
    }
    if (*data) {
        TPersistent* object = objectOfHandle(*data);
        if (!object) return std::nullopt;
        method.data = object;
    }
    // A handler without code keeps no object.
    if (!method.code) method.data.reset();
    return method;
}

// --- Types ------------------------------------------------------------------------

TypeInfo TypeInfo::enumeration(std::string name, std::initializer_list<const char*> names) {
    TypeInfo t;
    t.kind = tkEnumeration;
    t.name = std::move(name);
    for (const char* n : names) t.names.emplace_back(n);
    t.minValue = 0;
    // Ordinals run from 0 without gaps: two names give the range 0 to 1, and an empty list gives a
    // maximum of -1.
    t.maxValue = static_cast<std::int64_t>(t.names.size()) - 1;
    return t;
}

int TypeInfo::ordinalOf(std::string_view valueName) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (platform::text::equalNoCase(names[i], valueName)) return static_cast<int>(i);
    return -1;
}

namespace types {
namespace {
TypeInfo integerType(const char* name, std::int64_t lo, std::int64_t hi) {
    TypeInfo t;
    t.kind = tkInteger;
    t.name = name;
    t.minValue = lo;
    t.maxValue = hi;
    return t;
}
TypeInfo plainType(TTypeKind kind, const char* name) {
    TypeInfo t;
    t.kind = kind;
    t.name = name;
    return t;
}
}  // namespace

// Descriptors in this group are built on first call and keep one address for the rest of the run,
// which matters because PropInfo stores only a pointer to its type.
const TypeInfo& Integer() {
    static const TypeInfo t = integerType("Integer", INT32_MIN, INT32_MAX);
    return t;
}
const TypeInfo& SmallInt() {
    static const TypeInfo t = integerType("SmallInt", INT16_MIN, INT16_MAX);
    return t;
}
const TypeInfo& ShortInt() {
    static const TypeInfo t = integerType("ShortInt", INT8_MIN, INT8_MAX);
    return t;
}
const TypeInfo& Byte() {
    static const TypeInfo t = integerType("Byte", 0, UINT8_MAX);
    return t;
}
const TypeInfo& Word() {
    static const TypeInfo t = integerType("Word", 0, UINT16_MAX);
    return t;
}
const TypeInfo& Cardinal() {
    static const TypeInfo t = integerType("Cardinal", 0, UINT32_MAX);
    return t;
}
const TypeInfo& Int64() {
    static const TypeInfo t = [] {
        TypeInfo i = integerType("Int64", INT64_MIN, INT64_MAX);
        // The kind differs from the other integers because accessors of std::int64_t are deduced
        // as tkInt64.
        i.kind = tkInt64;
        return i;
    }();
    return t;
}
const TypeInfo& Boolean() {
    static const TypeInfo t = TypeInfo::enumeration("Boolean", {"False", "True"});
    return t;
}
const TypeInfo& Char() {
    static const TypeInfo t = [] {
        TypeInfo c = plainType(tkChar, "Char");
        c.minValue = 0;
        // The range is unsigned to match toOrdinal, which sends a char through unsigned char.
        c.maxValue = 255;
        return c;
    }();
    return t;
}
const TypeInfo& Double() {
    static const TypeInfo t = plainType(tkFloat, "Double");
    return t;
}
const TypeInfo& DateTime() {
    // Value deduction gives Double for floating types, so a property gets this descriptor only
    // through ofType.
    static const TypeInfo t = plainType(tkFloat, "TDateTime");
    return t;
}
const TypeInfo& String() {
    static const TypeInfo t = plainType(tkLString, "String");
    return t;
}
const TypeInfo& ShortString() {
    static const TypeInfo t = plainType(tkString, "ShortString");
    return t;
}
}  // namespace types

// --- Classes ------------------------------------------------------------------------

std::size_t ClassInfo::FoldHash::operator()(std::string_view s) const noexcept {
    std::size_t h = 14695981039346656037ull;
    for (char c : s) {
        // Folding before mixing gives "Count" and "COUNT" one hash, as FoldEqual requires. The
        // cast keeps a negative char from being sign-extended into the upper bits.
        h ^= static_cast<unsigned char>(foldAscii(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool ClassInfo::FoldEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return propNameEquals(a, b);
}

ClassInfo::ClassInfo(Header header, std::initializer_list<PropInfo> properties)
    : name_(std::move(header.name)),
      parent_(header.parent),
      size_(header.instanceSize),
      factory_(header.factory),
      own_(properties) {
    Build();
}

ClassInfo::ClassInfo(Header header, std::vector<PropInfo> properties)
    : name_(std::move(header.name)),
      parent_(header.parent),
      size_(header.instanceSize),
      factory_(header.factory),
      own_(std::move(properties)) {
    Build();
}

// Runs once, after own_ is filled. all_ and byName_ point into the strings and entries of own_,
// here and in the ancestors, so own_ must not grow or move afterwards and ancestors must outlive
// their descendants.
void ClassInfo::Build() {
    if (parent_) {
        depth_ = parent_->depth_ + 1;
        chain_ = parent_->chain_;
        all_ = parent_->all_;
        byName_ = parent_->byName_;
    }
    // This puts each class at position depth_ of its chain, which lets inheritsFrom answer with
    // one indexed comparison.
    chain_.push_back(this);
    for (PropInfo& p : own_) {
        // With inherited "A" and "Count" at 0 and 1, declaring "Size" and "count" puts Size at 2
        // and lets count take over 1, for three properties in all. A name repeated within one
        // table also replaces the earlier entry.
        auto it = byName_.find(std::string_view(p.name));
        if (it != byName_.end()) {
            // Named again: the new declaration takes the ancestor's place.
            p.index = it->second;
            all_[static_cast<std::size_t>(p.index)] = &p;
            // The key is a view of the replaced declaration's name, so the entry is made anew to
            // refer to this one. The index was copied first because erasing invalidates the
            // iterator.
            byName_.erase(it);
            byName_.emplace(std::string_view(p.name), p.index);
        } else {
            p.index = static_cast<int>(all_.size());
            all_.push_back(&p);
            byName_.emplace(std::string_view(p.name), p.index);
        }
    }
    type_.kind = tkClass;
    type_.name = name_;
    // The descriptor refers back to this object's address, one reason a ClassInfo cannot be
    // copied.
    type_.classType = this;
}

int ClassInfo::indexOfProp(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

}  // namespace fw

// --- TPersistent ----------------------------------------------------------------------

TPersistent::~TPersistent() {
    // This runs after the derived destructors, so weak references and handles still resolve while
    // those execute. The block itself survives until the last Weak lets go, and reads as dead from
    // here on.
    if (alive_) {
        if (alive_->handle) fw::handles().objects.erase(alive_->handle);
        alive_->alive = false;
        fw::releaseAliveBlock(alive_);
    }
}

const fw::ClassInfo& TPersistent::staticClass() {
    // The root has no parent, which ends the chain, and no factory, so create() returns null for
    // it.
    static const fw::ClassInfo info({"TPersistent", nullptr, sizeof(TPersistent), nullptr}, {});
    return info;
}
