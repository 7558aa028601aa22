#include "framework/T_loader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_set>

#include "framework/E_Class.h"
#include "framework/Elements.h"
#include "framework/T_saver.h"
#include "framework/VamirStream.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace fw {

namespace {

// Nested lists of records (elements written inline in references) deeper
// than this are taken for a damaged file.
constexpr int kMaxNesting = 2000;

// A record that cannot be read on: the rest of it is abandoned.
struct RecordError {};
// The file cannot be read on at all.
struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text of a string value; a byte without a character raises StreamError.
std::string textOf(std::string_view bytes) {
    try {
        return vamir::from1250(bytes);
    } catch (const platform::text::TextError& e) {
        throw vamir::StreamError(e.what());
    }
}

// Frees elements and whatever they alone hold, whatever links them.
void freeAll(const std::vector<Weak<TElement>>& elements) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (TElement* e = it->get()) delete e;
}

}  // namespace

struct ModelReader::Impl {
    explicit Impl(std::string_view bytes) : in(bytes) {}

    vamir::Reader in;
    std::vector<Definition>* defs = nullptr;
    std::vector<std::string>* messages = nullptr;
    const std::function<void(std::size_t, std::size_t)>* onStep = nullptr;
    std::string fileName;
    // Weak: setting a property can free an element read earlier (a tool's
    // SelfModel written twice frees the first model).
    std::vector<Weak<TElement>> loaded;
    int nesting = 0;
    // One past the position of the latest-created element whose record is
    // complete: the root of the file is the last element whose record begins.
    std::size_t lastComplete = 0;

    // --- records -------------------------------------------------------------------------------

    // A list of records; the element of the last complete record, or null.
    TElement* readRecords() {
        in.listBegin();
        TElement* last = nullptr;
        while (!in.endOfList()) {
            const std::int32_t first = in.integer();
            if (first == -1) {
                readClassDefinition();
            } else {
                try {
                    if (TElement* element = readElement(first)) last = element;
                } catch (const vamir::EndOfData&) {
                    throw;
                } catch (const Fatal&) {
                    throw;
                } catch (...) {
                    // The rest of the record is abandoned; reading goes on with the next value.
                }
            }
            if (in.position() % 200 == 0) {
                if (onStep && *onStep) (*onStep)(in.position(), in.size());
                platform::ui::processEvents();
            }
        }
        return last;
    }

    void readClassDefinition() {
        Definition def;
        const std::string name = textOf(in.rawString());
        in.integer();  // the class number: definitions are numbered by their order
        def.cls = FindElementClass(name);
        if (def.cls) {
            def.name = name;
        } else {
            messages->push_back(name + " - Unknown class !");
            def.cls = &TOwnerEntity::staticClass();
            def.name = name + " ?";
        }
        in.listBegin();
        while (!in.endOfList()) {
            DefinedProperty dp;
            dp.name = textOf(in.rawString());
            dp.kind = in.integer();
            addProperty(def, dp);
            def.properties.push_back(std::move(dp));
        }
        defs->push_back(std::move(def));
    }

    void addProperty(const Definition& def, DefinedProperty& dp) {
        dp.index = def.cls->indexOfProp(dp.name);
        if (dp.index < 0) {
            dp.lost = true;
            messages->push_back(def.name + " lost property: " + dp.name);
            return;
        }
        const PropInfo& p = def.cls->prop(dp.index);
        const int now = p.kind();
        const bool isText = (now == tkString || now == tkLString) && (dp.kind == tkString || dp.kind == tkLString);
        const std::string quotedName = "\"" + dp.name + "\"";
        if (now != dp.kind && !isText) {
            messages->push_back(def.name + " property " + quotedName + " type error: " + std::to_string(dp.kind));
            dp.index = -1;
        } else if (!p.neverStored() && dp.kind == tkClass && p.type->classType &&
                   !p.type->classType->inheritsFrom(TElement::staticClass())) {
            messages->push_back(def.name + " property " + quotedName + " is not Element!");
        }
        if (!p.neverStored() && (!p.readable() || !p.writable()))
            messages->push_back(def.name + " property " + quotedName + " is Read or Write Only!");
    }

    // One element record after its class number.  An element that cannot be
    // created still has its record read (and its values dropped), so reading
    // goes on at the next record.
    TElement* readElement(std::int32_t classNumber) {
        if (classNumber < 0 || static_cast<std::size_t>(classNumber) >= defs->size()) throw RecordError{};
        const auto definition = static_cast<std::size_t>(classNumber);
        TElement* element = nullptr;
        try {
            TPersistent* object = (*defs)[definition].cls->create();
            element = dynamic_cast<TElement*>(object);
            if (!element) delete object;
        } catch (...) {
            element = nullptr;
        }
        // The position keeps the file's numbering even for an element that
        // could not be created.
        loaded.push_back(element);
        const std::size_t position = loaded.size() - 1;
        in.integer();  // the element number: its position in the file
        readProperties(element, definition);
        readOwnership(element);
        if (element) lastComplete = std::max(lastComplete, position + 1);
        return element;
    }

    struct Value {
        std::int64_t ordinal = 0;
        double real = 0;
        std::string text;
        TElement* object = nullptr;
        bool bad = false;  // a reference that names no element
    };

    void readProperties(TElement* element, std::size_t definition) {
        in.listBegin();
        while (!in.endOfList()) {
            const std::int32_t i = in.integer();
            // Definitions may be added while values are read (inline records): index afresh.
            if (i < 0 || static_cast<std::size_t>(i) >= (*defs)[definition].properties.size()) throw RecordError{};
            const int kind = (*defs)[definition].properties[static_cast<std::size_t>(i)].kind;
            Value value;
            switch (kind) {
            case tkInteger:
            case tkChar:
            case tkEnumeration:
            case tkSet: value.ordinal = in.integer(); break;
            case tkFloat: value.real = in.extended(); break;
            case tkString:
            case tkLString:
                try {
                    value.text = vamir::from1250(in.rawString());
                } catch (const platform::text::TextError&) {
                    value.bad = true;
                }
                break;
            case tkClass: readReference(value); break;
            default: throw RecordError{};
            }
            if (element) setValue(element, (*defs)[definition], (*defs)[definition].properties[static_cast<std::size_t>(i)],
                                  value);
        }
    }

    void readReference(Value& value) {
        const std::int32_t n = in.integer();
        if (n == -1) return;
        if (n == -2) {
            struct Nested {
                explicit Nested(int& n) : depth(n) {
                    if (++depth > kMaxNesting) throw Fatal("příliš hluboko vnořené záznamy");
                }
                ~Nested() { --depth; }
                int& depth;
            } guard(nesting);
            TElement* last = readRecords();
            if (last) last->ID = -1;
            value.object = last;
            return;
        }
        if (n < 0 || static_cast<std::size_t>(n) >= loaded.size()) {
            value.bad = true;
            return;
        }
        value.object = loaded[static_cast<std::size_t>(n)].get();
    }

    void setValue(TElement* element, const Definition& def, const DefinedProperty& dp, const Value& value) {
        if (dp.index < 0) return;  // lost or changed: read and dropped
        const PropInfo& p = def.cls->prop(dp.index);
        // A property the class does not store is no part of a model: setting
        // it could rename, re-date or re-protect files or list folders.
        if (!p.readable() || !p.writable() || p.neverStored()) return;
        try {
            if (value.bad) throw PropertyError("bad value");
            switch (p.kind()) {
            case tkInteger:
            case tkChar:
            case tkEnumeration:
            case tkSet: p.setOrd(*element, p, value.ordinal); break;
            case tkFloat: p.setFloat(*element, p, value.real); break;
            case tkString:
            case tkLString: p.setStr(*element, p, value.text); break;
            case tkClass: p.setObj(*element, p, value.object); break;
            default: break;
            }
        } catch (...) {
            platform::ui::message("Property Set Error " + element->ClassName() + " " + p.name);
        }
    }

    void readOwnership(TElement* element) {
        if (in.integer() == 0) return;
        in.listBegin();
        auto* entity = dynamic_cast<TEntity*>(element);
        while (!in.endOfList()) {
            const std::int32_t n = in.integer();
            TElement* member =
                n >= 0 && static_cast<std::size_t>(n) < loaded.size() ? loaded[static_cast<std::size_t>(n)].get() : nullptr;
            if (!entity || !member) continue;
            try {
                entity->AddElement(member);
            } catch (...) {
            }
        }
    }

    // Frees what the file created that neither the tree below the root holds
    // nor a stored reference of an element of that tree names (a reference
    // the reader dropped, or one from an element freed here, holds nothing).
    // Nothing the tree reaches is freed with them: members they share with
    // the tree are taken out of them first, and references that would free
    // their target with them (a message's Data with KillData) let go of
    // targets in the tree.  Answers the root, or null if it did not survive.
    TElement* releaseUnheld(TElement* root) {
        std::unordered_set<const TElement*> created;
        for (const auto& w : loaded)
            if (TElement* e = w.get()) created.insert(e);
        std::unordered_set<const TElement*> held;
        held.reserve(loaded.size() * 2);
        std::vector<TElement*> pending;
        if (root) pending.push_back(root);
        while (!pending.empty()) {
            TElement* e = pending.back();
            pending.pop_back();
            if (!held.insert(e).second) continue;
            if (auto* entity = dynamic_cast<TEntity*>(e))
                for (TElement* m : entity->Members())
                    if (m) pending.push_back(m);
            const ClassInfo& cls = e->classInfo();
            for (int i = 0; i < cls.propCount(); ++i) {
                const PropInfo& p = cls.prop(i);
                if (p.kind() != tkClass || !p.readable() || !p.writable() || p.neverStored()) continue;
                try {
                    auto* target = dynamic_cast<TElement*>(p.getObj(*e, p));
                    if (target && created.count(target)) pending.push_back(target);
                } catch (...) {
                }
            }
        }
        std::vector<TElement*> unheld;
        for (const auto& w : loaded)
            if (TElement* e = w.get(); e && !held.count(e)) unheld.push_back(e);
        if (unheld.empty()) return root;
        const Weak<TElement> survivor(root);
        const auto inTree = [&held](const TElement* e) { return held.count(e) > 0; };
        std::vector<Weak<TElement>> alive(unheld.begin(), unheld.end());
        for (auto& w : alive) {
            TElement* e = w.get();
            if (!e) continue;
            e->KeepReferencedAlive(inTree);
            auto* entity = dynamic_cast<TEntity*>(e);
            if (!entity) continue;
            for (std::size_t k = entity->MemberCount(); k-- > 0;) {
                TElement* m = entity->Member(k);
                if (m && held.count(m)) entity->RemoveElement(m);
            }
        }
        for (auto& w : alive)
            if (TElement* e = w.get()) delete e;
        return survivor.get();
    }

    // --- the older form ------------------------------------------------------------------------

    // The element table of a payload: the elements read before the current
    // one (the last in `loaded`).
    struct LegacyIn : LegacyReader {
        LegacyIn(vamir::Reader& in, const std::vector<Weak<TElement>>& loaded) : LegacyReader(in), loaded(loaded) {}
        const std::vector<Weak<TElement>>& loaded;
        TElement* ElementAt(std::int32_t number) const override {
            if (number < 0 || static_cast<std::size_t>(number) + 1 >= loaded.size()) return nullptr;
            return loaded[static_cast<std::size_t>(number)].get();
        }
    };

    TElement* readLegacy() {
        in.raw(4);
        in.listBegin();
        TElementClass cls = nullptr;
        while (!in.endOfList()) {
            std::string name;
            try {
                name = textOf(in.rawString());
                cls = FindElementClass(name);
                if (!cls) {
                    platform::ui::message("Neregistrovaný element: " + name, platform::ui::Kind::Error);
                    freeAll(loaded);
                    loaded.clear();
                    return nullptr;
                }
            } catch (const vamir::EndOfData&) {
                throw;
            } catch (...) {
                platform::ui::message("Chyba při čtení elementu: " + name, platform::ui::Kind::Error);
            }
            try {
                if (!cls) throw RecordError{};
                TPersistent* object = cls->create();
                auto* element = dynamic_cast<TElement*>(object);
                if (!element) {
                    delete object;
                    throw RecordError{};
                }
                loaded.push_back(element);
                LegacyIn payload(in, loaded);
                element->ReadData(payload);
            } catch (const vamir::EndOfData&) {
                throw;  // a file that ends inside a payload: EBadStream
            } catch (...) {
                platform::ui::message("Chyba při čtení elementu: " + name, platform::ui::Kind::Error);
                freeAll(loaded);
                loaded.clear();
                return nullptr;
            }
        }
        return releaseUnheld(loaded.empty() ? nullptr : loaded.back().get());
    }
};

std::string LegacyReader::Text() { return textOf(in.rawString()); }

}  // namespace fw

// The payload of the older form common to every element, after the class
// name: ID; a named element its name; an entity its member numbers (each an
// element read before), then a named entity its name.
void TElement::ReadData(fw::LegacyReader& reader) {
    ID = reader.in.integer();
    if (auto* named = dynamic_cast<TNameElement*>(this)) named->SetName(reader.Text());
    if (auto* entity = dynamic_cast<TEntity*>(this)) {
        reader.in.listBegin();
        while (!reader.in.endOfList()) {
            TElement* member = reader.ElementAt(reader.in.integer());
            if (!member) throw fw::vamir::StreamError("member number outside the file");
            entity->AddElement(member);
        }
        if (auto* named = dynamic_cast<TNameEntity*>(this)) named->SetName(reader.Text());
    }
}

namespace fw {

ModelReader::ModelReader(std::string fileName) : fileName_(std::move(fileName)) {}

ModelReader::~ModelReader() = default;

TElement* ModelReader::Read(std::string_view bytes) {
    impl_ = std::make_unique<Impl>(bytes);
    impl_->fileName = fileName_;
    definitions_.clear();
    messages_.clear();
    header_.clear();
    impl_->defs = &definitions_;
    impl_->messages = &messages_;
    impl_->onStep = &OnStep;

    const std::string_view magic = bytes.substr(0, 4);
    if (magic != kModelMagic && magic != kLegacyMagic) throw EBadStream(fileName_ + " ... neznámý typ souboru");

    Impl& r = *impl_;
    try {
        platform::ui::BusyCursor busy;
        platform::ui::processEvents();
        if (magic == kLegacyMagic) return r.readLegacy();
        r.in.raw(4);
        for (int i = 0; i < 3; ++i) header_.push_back(textOf(r.in.rawString()));
        r.readRecords();
        return r.releaseUnheld(r.lastComplete ? r.loaded[r.lastComplete - 1].get() : nullptr);
    } catch (const std::exception& e) {
        freeAll(r.loaded);
        r.loaded.clear();
        throw EBadStream("Soubor " + fileName_ + " je poškozen: " + e.what());
    }
}

const std::vector<ModelReader::Definition>& ModelReader::Definitions() const { return definitions_; }
const std::vector<std::string>& ModelReader::Messages() const { return messages_; }
const std::vector<std::string>& ModelReader::Header() const { return header_; }

TElement* LoadModelFile(const std::filesystem::path& file, std::vector<std::string>* messages) {
    const std::string name = file.string();
    if (name.empty()) throw EBadStreamName("Chybné jméno souboru : " + name + " !");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw EBadStream("Soubor " + name + " neexistuje!");
    std::ifstream stream(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream && !stream.eof()) throw EBadStream("Soubor " + name + " nelze přečíst!");
    ModelReader reader(name);
    TElement* root = reader.Read(bytes);
    if (messages) messages->insert(messages->end(), reader.Messages().begin(), reader.Messages().end());
    return root;
}

}  // namespace fw

// --- Reader tools -------------------------------------------------------------------------------

FP_DEFINE_CLASS(TVamirLoader, fw::field<&Self::FileName>("FileName"))
FP_DEFINE_CLASS(TStreamLoader)
FP_DEFINE_CLASS(TLoad)
FP_DEFINE_CLASS(TLoader)

namespace {

// The bytes of the file a Windows or native path names; nothing when there
// is no such file.
std::optional<std::string> fileBytes(const std::string& name) {
    std::filesystem::path file;
    try {
        file = platform::fs::toNative(name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream && !stream.eof()) throw EBadStream("Soubor " + name + " nelze přečíst!");
    return bytes;
}

}  // namespace

std::string TVamirLoader::ParameterName(int index) { return index == 0 ? "FileName" : std::string(); }

void TVamirLoader::DoExecute() {
    TTool::DoExecute();
    if (FileName.empty()) throw EBadStreamName("Chybné jméno souboru : " + FileName + " !");
    const std::optional<std::string> bytes = fileBytes(FileName);
    if (!bytes) throw EBadStream("Soubor " + FileName + " neexistuje!");

    fw::ModelReader reader(FileName);
    reader.OnStep = [this](std::size_t position, std::size_t size) {
        ReportProgress(static_cast<std::int32_t>(position));
        ReportProgressText(std::to_string(position) + " bytů z celkových " + std::to_string(size));
    };
    BeginProgress("Načítání modelu ze souboru " + FileName, 0, static_cast<std::int32_t>(bytes->size()));
    TElement* root = nullptr;
    try {
        root = reader.Read(*bytes);
    } catch (...) {
        EndProgress();
        throw;
    }
    definitions_ = reader.Definitions();
    for (const std::string& text : reader.Messages()) PostTextMessage(fw::msg::ErrorText, text);
    SetOutput(root);
    EndProgress();
}

TLoader::TLoader() : TTool(std::string(fw::kLegacyDefaultName)) {}

void TLoader::DoExecute() {
    TTool::DoExecute();
    const std::string name(OwnName());
    if (name.empty()) throw EBadStreamName("Chybné jméno streamu : " + name + " !");
    const std::optional<std::string> bytes = fileBytes(name);
    if (!bytes) throw EBadStream("Soubor " + name + " neexistuje!");
    if (std::string_view(*bytes).substr(0, 4) != fw::kLegacyMagic) throw EBadStream(name + " ... neznámý typ souboru");
    fw::ModelReader reader(name);
    SetOutput(reader.Read(*bytes));
}
