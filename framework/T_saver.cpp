/*
 * Turns a tree of elements into the bytes of a model file and puts them on disk. Write and
 * WriteLegacy reset the shared run state in Impl, emit a header, then let visit() walk from the
 * root so that what an element needs is numbered before its own record. The states map tells the
 * walk, the reference writer and the member lists which elements are still open and which already
 * have a number. Class definitions go into the stream on first use, and circular references cause
 * records to be nested inside a property value. The result is built fully in memory, so a failed
 * walk ends before the target file is touched. The tool classes at the end add input, progress and
 * message handling around this.
 */
#include "framework/T_saver.h"

#include <cmath>
#include <unordered_map>

#include "framework/E_Class.h"
#include "framework/T_loader.h"
#include "framework/Elements.h"
#include "framework/VamirStream.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace fw {

namespace {

// A function-local static is built on first call, so the name can be read or set from the start-up
// code of other source files, whatever their initialisation order.
std::string& programName() {
    static std::string name = "TESSARO99";
    return name;
}

// Deeper structures (members of members, or references written inline in
// references written inline) are refused rather than risking the stack; the
// readers of the format read nested lists recursively as well.
constexpr int kMaxDepth = 2000;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Used in error and warning texts, so an exception from GetName() is replaced by the class name
// and does not hide the message being built. A null element gives an empty name, which happens
// when the header of a file without a root is written.
std::string nameOf(TElement* element) {
    if (!element) return {};
    try {
        return element->GetName();
    } catch (...) {
        return element->ClassName();
    }
}

// A value the class starts with is zero (0, false, empty, nil).
bool isZero(TPersistent& object, const PropInfo& p) {
    // Tells ensureClass() whether a fresh object starts with zero in this property;
    // writeProperties() makes matching tests on the real values, and the two must agree on what
    // counts as zero.
    switch (p.kind()) {
    case tkInteger:
    case tkEnumeration:
    case tkSet: return p.getOrd(object, p) == 0;
    case tkFloat: {
        const double v = p.getFloat(object, p);
        // -0.0 compares equal to 0, so the sign bit is tested too: a negative zero is a value of
        // its own and gets written.
        return v == 0 && !std::signbit(v);
    }
    case tkString:
    case tkLString: return p.getStr(object, p).empty();
    case tkClass: return p.getObj(object, p) == nullptr;
    // tkChar also ends here, which has no effect, since characters are written whatever their
    // value; the remaining kinds are not written.
    default: return true;
    }
}

}  // namespace

const std::string& ModelProgramName() { return programName(); }
void SetModelProgramName(std::string name) { programName() = std::move(name); }

// Everything one run needs, cleared by reset() at the start of Write and WriteLegacy. The
// counters, the two maps and the output belong together: a number in the maps is meaningful only
// for the stream it was written to.
struct ModelWriter::Impl {
    struct ClassDef {
        std::int32_t number = 0;
        // Per property: a zero value may be left out (the class starts with zero).
        std::vector<bool> omitZero;
    };
    // An element without an entry has not been met. Visiting lasts from its discovery until its
    // record begins; Numbered means that references and member lists may use its number.
    enum class St : std::uint8_t { Visiting, Numbered };
    struct State {
        St st = St::Visiting;
        bool pinned = false;  // the last record of an open inline list must be this element
        std::int32_t number = -1;
    };

    vamir::Writer out;
    std::vector<std::string> messages;
    std::int32_t counter = 0;
    std::int32_t nextClass = 0;
    int depth = 0;
    TElement* root = nullptr;
    bool rootWritten = false;
    bool legacy = false;
    // Both maps hand out references that are kept across nested writes which insert further
    // entries. unordered_map keeps references to its elements valid when it grows; a container
    // that moves its elements would break writeRecord() and finish().
    std::unordered_map<const ClassInfo*, ClassDef> classes;
    std::unordered_map<const TElement*, State> states;
    const std::function<void(int)>* onProgress = nullptr;
    std::vector<const ClassInfo*> unregistered;

    void reset() {
        out = vamir::Writer();
        messages.clear();
        counter = 0;
        nextClass = 0;
        depth = 0;
        root = nullptr;
        rootWritten = false;
        legacy = false;
        classes.clear();
        states.clear();
        unregistered.clear();
    }

    void registerUnknownClasses() {
        for (const ClassInfo* cls : unregistered)
            if (FindElementClass(cls->name()) != cls) RegisterElementClass(*cls);
        unregistered.clear();
    }

    // Counts nested visit() and finish() calls, not the frames on visit()'s own stack. With the
    // limit at 2000, the 2001st nested call throws. The destructor does not run for a constructor
    // that threw, so the count then stays one too high until reset().
    struct Deeper {
        explicit Deeper(int& d) : depth(d) {
            if (++depth > kMaxDepth)
                throw EModelSave("Model nelze uložit: struktura elementů je hlubší než " +
                                 std::to_string(kMaxDepth) + " úrovní.");
        }
        ~Deeper() { --depth; }
        int& depth;
    };

    State* find(const TElement* element) {
        auto it = states.find(element);
        return it == states.end() ? nullptr : &it->second;
    }

    // --- the walk ------------------------------------------------------------------------------
    //
    // An element is written after its members and after the elements its
    // references name, so that both are numbers written earlier.  Where that
    // order runs in a circle (a member refers to its owner, two elements to
    // each other) the element referred to is written inline, inside the
    // reference: its members first, then itself, at the end of the nested
    // list.  The root is the last element whose record begins: readers take
    // it for the root.

    // Writes what the element needs that is not written yet, then the element.
    // The walk keeps its own stack: long chains of members or references do
    // not deepen the call stack.
    void visit(TElement* start) {
        // Runs a depth-first walk in which each frame remembers its phase and the next index, so
        // an element resumes where it stopped once the pending one above it is done. Elements with
        // an entry in states are not pushed again, which is what stops the walk in circles.
        Deeper guard(depth);
        struct Frame {
            TElement* element;
            int phase = 0;  // 0 members, 1 referenced elements, 2 the record
            int next = 0;
        };
        std::vector<Frame> stack;
        // Keeps an existing entry unchanged. writeObject() relies on this: it sets pinned before
        // calling visit(), and the mark must survive.
        states.try_emplace(start);
        stack.push_back({start});
        while (!stack.empty()) {
            Frame& f = stack.back();
            TElement* element = f.element;
            TElement* pending = nullptr;
            if (f.phase == 0) {
                if (auto* entity = dynamic_cast<TEntity*>(element)) {
                    while (!pending && static_cast<std::size_t>(f.next) < entity->MemberCount()) {
                        // next moves on before the member is tested, so the resumed frame
                        // continues with the following member. Members already met are skipped,
                        // even those still Visiting; if one is still open when the owner's member
                        // list is written, that step raises the error.
                        TElement* member = entity->Member(static_cast<std::size_t>(f.next++));
                        if (member && !find(member)) pending = member;
                    }
                }
                if (!pending) {
                    // The older form stores no property values, so its walk goes from the members
                    // straight to the record.
                    f.phase = legacy ? 2 : 1;
                    f.next = 0;
                }
            }
            if (!pending && f.phase == 1) {
                const ClassInfo& cls = element->classInfo();
                // A reference from below may have written it already.
                while (!pending && f.next < cls.propCount() && states[element].st == St::Visiting)
                    pending = referenced(element, cls.prop(f.next++));
                if (!pending) f.phase = 2;
            }
            if (pending) {
                states.try_emplace(pending);
                stack.push_back({pending});  // f is no longer valid
                continue;
            }
            State& state = states[element];
            stack.pop_back();
            // The element may have been written inline while its frame waited. Take owner O whose
            // member M refers to O: M begins as record 0, its reference writes O inline as record
            // 1 with member list [0], and when O's own frame comes up again there is nothing left
            // to write.
            if (state.st != St::Visiting) continue;
            if (legacy) writeLegacyRecord(element, state);
            else writeRecord(element, state);
        }
    }

    // The element a stored reference names when it is not written yet.
    TElement* referenced(TElement* element, const PropInfo& p) {
        // The same conditions decide in writeProperties() whether a value is written. If they
        // differed, the walk would prepare elements that are never referenced, or miss some that
        // then have to be written inline.
        if (p.kind() != tkClass || !p.readable() || !p.writable() || p.neverStored()) return nullptr;
        try {
            if (!p.isStoredFor(*element)) return nullptr;
            auto* target = dynamic_cast<TElement*>(p.getObj(*element, p));
            return target && !find(target) ? target : nullptr;
        } catch (...) {
            return nullptr;  // written as no element
        }
    }

    void visitReferenced(TElement* element) {
        const ClassInfo& cls = element->classInfo();
        // The state is checked before each property because visiting a target may write this
        // element inline; after that its references are already in the stream.
        for (int i = 0; i < cls.propCount() && states[element].st == St::Visiting; ++i)
            if (TElement* target = referenced(element, cls.prop(i))) visit(target);
    }

    // Writes, here and now, an element whose members or references are being
    // walked (it is above the element being written): what it needs first,
    // those being walked the same way, then the element.
    void finish(TElement* element, State& state) {
        // Differs from visit() in that members still Visiting are written now and not skipped,
        // since the element's record cannot wait for the outer walk to return to them. It works by
        // recursion, so the depth guard also ends a ring of open, unpinned members.
        Deeper guard(depth);
        if (auto* entity = dynamic_cast<TEntity*>(element)) {
            for (std::size_t k = 0; k < entity->MemberCount(); ++k) {
                TElement* member = entity->Member(k);
                if (!member || member == element) continue;
                State* ms = find(member);
                if (!ms) {
                    visit(member);
                } else if (ms->st == St::Visiting) {
                    // A pinned member already has an inline list open for it further out and must
                    // close that list, so it cannot be written here as well.
                    if (ms->pinned) throw misplaced(member);
                    finish(member, *ms);
                }
            }
        }
        // Tested again after each step: writing the members, or the referenced elements, may have
        // written this element inline, and a second record would give it a second number.
        if (state.st == St::Visiting) visitReferenced(element);
        if (state.st == St::Visiting) writeRecord(element, state);
    }

    static EModelSave cycle(TElement* owner, TElement* member) {
        return EModelSave("Model nelze uložit: element " + inQuotes(nameOf(member)) + " je zároveň členem elementu " +
                          inQuotes(nameOf(owner)) + " i jeho vlastníkem.");
    }

    static EModelSave misplaced(TElement* element) {
        return EModelSave("Model nelze uložit: element " + inQuotes(nameOf(element)) +
                          " by se musel v souboru zapsat na dvou místech zároveň (odkazy na něj zevnitř jeho vlastního "
                          "zápisu).");
    }

    // --- records -------------------------------------------------------------------------------

    void writeRecord(TElement* element, State& state) {
        // Guards the rule that no record begins after the root's. The flag is set before the
        // root's properties are written, so an element nested inside the root's own record fails
        // here too.
        if (rootWritten)
            throw EModelSave("Model nelze uložit: kořenový element " + inQuotes(nameOf(root)) +
                             " by v souboru nebyl zapsán jako poslední.");
        if (element == root) rootWritten = true;
        const ClassInfo& cls = element->classInfo();
        // Must come before the record's first value, because a new class puts its definition into
        // the stream at this point.
        const ClassDef& def = ensureClass(element, cls);
        // The number is given before the properties are written, so an element that refers to
        // itself is a plain reference: element 5 writes 5 and does not open an inline list.
        // Records nested in the properties get higher numbers, although they end earlier.
        state.number = counter++;
        state.st = St::Numbered;
        element->ID = state.number;
        // The counter is already raised here, so the reports come at 500, 1000, 1500 and so on.
        if (counter % 500 == 0) {
            if (onProgress && *onProgress) (*onProgress)(counter);
            platform::ui::processEvents();
        }

        // A record is the class number, the element number, the property list and a flag: 0 for no
        // members, 1 followed by the list of member numbers.
        out.integer(def.number);
        out.integer(state.number);
        writeProperties(element, cls, def);

        auto* entity = dynamic_cast<TEntity*>(element);
        if (!entity || entity->IsEmpty()) {
            out.integer(0);
            return;
        }
        out.integer(1);
        out.listBegin();
        for (TElement* member : entity->Members()) {
            if (!member) continue;
            State* ms = find(member);
            // A member can still be open here when the ownership runs in a circle, as when A holds
            // B and B holds A: the walk skips A below B, and B's list finds A without a number.
            if (!ms || ms->st != St::Numbered) throw cycle(element, member);
            out.integer(ms->number);
        }
        out.listEnd();
    }

    // Returns the definition of the class, writing it first if this run has not used the class
    // yet. Its warnings therefore appear at most once per class and run.
    const ClassDef& ensureClass(TElement* element, const ClassInfo& cls) {
        auto it = classes.find(&cls);
        if (it != classes.end()) return it->second;

        if (FindElementClass(cls.name()) != &cls) {
            messages.push_back(cls.name() + " - Unknown class !");
            // Registered once the walk is over: the registry may be part of
            // the tree being written.
            unregistered.push_back(&cls);
        }
        ClassDef def;
        def.number = nextClass++;
        // Stays true throughout when no prototype can be created, so zero values are then left out
        // for the whole class.
        def.omitZero.assign(static_cast<std::size_t>(cls.propCount()), true);
        // A zero value can be left out only where a new element starts with zero.
        std::unique_ptr<TPersistent> prototype;
        try {
            prototype.reset(cls.create());
        } catch (...) {
        }
        if (prototype) {
            for (int i = 0; i < cls.propCount(); ++i) {
                const PropInfo& p = cls.prop(i);
                if (!p.readable() || !p.writable() || p.neverStored()) continue;
                try {
                    def.omitZero[static_cast<std::size_t>(i)] = isZero(*prototype, p);
                } catch (...) {
                    // When the starting value cannot be read, a zero is written out, because
                    // nothing shows that the reader would begin with it.
                    def.omitZero[static_cast<std::size_t>(i)] = false;
                }
            }
        }
        prototype.reset();

        const std::string name = nameOf(element);
        // -1 marks a definition. A record begins with a class number, which is 0 or more, so the
        // two can be told apart by their first value.
        out.integer(-1);
        textOut(cls.name(), "", element);
        out.integer(def.number);
        out.listBegin();
        // All properties are listed, including those that are never stored, since records name a
        // property by its position i in this list. Skipping one would shift the indexes after it.
        for (int i = 0; i < cls.propCount(); ++i) {
            const PropInfo& p = cls.prop(i);
            textOut(p.name, "", element);
            out.integer(p.kind());
            // The warnings depend on the element that introduced the class: a property it does not
            // store gives no warning, even if later elements do store it.
            if (p.neverStored() || !p.isStoredFor(*element)) continue;
            if (!p.readable() || !p.writable())
                messages.push_back(name + " property " + inQuotes(p.name) + " is Read or Write Only!");
            else if (p.kind() == tkClass && p.type->classType &&
                     !p.type->classType->inheritsFrom(TElement::staticClass()))
                messages.push_back(name + " property " + inQuotes(p.name) + " is not Element!");
        }
        out.listEnd();
        return classes.emplace(&cls, std::move(def)).first->second;
    }

    // Turns an encoding failure into an EModelSave that says where the text came from. An empty
    // property means that the text is itself a name or a header value, so the text is quoted in
    // place of a property name.
    void textOut(std::string_view text, std::string_view property, TElement* element) {
        try {
            out.string(text);
        } catch (const platform::text::TextError&) {
            throw EModelSave("Model nelze uložit: text " +
                             (property.empty() ? inQuotes(text) : "vlastnosti " + inQuotes(property)) + " elementu " +
                             inQuotes(nameOf(element)) + " nemá podobu v kódování Windows-1250.");
        }
    }

    // Writes pairs of property index and value in declaration order. A value of 7 in property 3
    // gives 3, 7; a zero there gives nothing when omitZero is set, and 3, 0 otherwise.
    void writeProperties(TElement* element, const ClassInfo& cls, const ClassDef& def) {
        out.listBegin();
        for (int i = 0; i < cls.propCount(); ++i) {
            const PropInfo& p = cls.prop(i);
            if (!p.readable() || !p.writable() || p.neverStored()) continue;
            const bool omitZero = def.omitZero[static_cast<std::size_t>(i)];
            try {
                if (!p.isStoredFor(*element)) continue;
                switch (p.kind()) {
                case tkInteger:
                case tkEnumeration:
                case tkSet: {
                    const std::int64_t v = p.getOrd(*element, p);
                    if (v == 0 && omitZero) break;
                    out.integer(i);
                    out.integer(static_cast<std::int32_t>(v));
                    break;
                }
                case tkChar:
                    out.integer(i);
                    out.integer(static_cast<std::int32_t>(p.getOrd(*element, p)));
                    break;
                case tkFloat: {
                    const double v = p.getFloat(*element, p);
                    if (v == 0 && !std::signbit(v) && omitZero) break;
                    out.integer(i);
                    out.extended(v);
                    break;
                }
                case tkString:
                case tkLString: {
                    const std::string v = p.getStr(*element, p);
                    if (v.empty() && omitZero) break;
                    out.integer(i);
                    textOut(v, p.name, element);
                    break;
                }
                case tkClass: writeObject(element, p, i, omitZero); break;
                default: break;  // events and the other kinds are never written
                }
            } catch (const EModelSave&) {
                // EModelSave is itself a std::exception, so it has to be caught first. Otherwise
                // an error from an inline element would be wrapped again by every property around
                // it and reported as an unreadable value.
                throw;
            } catch (const std::exception& e) {
                throw EModelSave("Model nelze uložit: vlastnost " + inQuotes(p.name) + " elementu " +
                                 inQuotes(nameOf(element)) + " nelze přečíst: " + e.what());
            }
        }
        out.listEnd();
    }

    // After the property index comes an element number of 0 or more, -1 for no element, or -2
    // followed by an inline list.
    void writeObject(TElement* element, const PropInfo& p, int index, bool omitZero) {
        TPersistent* object = nullptr;
        try {
            object = p.getObj(*element, p);
        } catch (...) {
            // Written even when omitZero is set, unlike an ordinary nil.
            out.integer(index);
            out.integer(-1);
            return;
        }
        if (!object) {
            if (!omitZero) {
                out.integer(index);
                out.integer(-1);
            }
            return;
        }
        auto* target = dynamic_cast<TElement*>(object);
        // Leaves before the index is written; an index without a value would put the rest of the
        // list out of step.
        if (!target) return;  // only elements are stored

        out.integer(index);
        State* ts = find(target);
        if (ts && ts->st == St::Numbered) {
            out.integer(ts->number);
            return;
        }
        // An inline list for this element is already open further out. Opening another inside it
        // would nest without end, so the save fails, for example when two members both refer to
        // their owner.
        if (ts && ts->pinned) throw misplaced(target);
        // Written inline: a nested list of records that ends with the element.
        out.integer(-2);
        out.listBegin();
        // Reached when the getter yields an element that the walk has not met; visit() then writes
        // its members and references inside the list, with the element last.
        if (!ts) {
            State& fresh = states[target];
            fresh.pinned = true;
            visit(target);
            states[target].pinned = false;
        } else {
            ts->pinned = true;
            // The target is open further down the walk. finish() completes it here, and its
            // waiting frame later finds it Numbered and drops it.
            finish(target, *ts);
            ts->pinned = false;
        }
        out.listEnd();
    }

    // --- the older form ------------------------------------------------------------------------

    struct LegacyOut : LegacyWriter {
        explicit LegacyOut(Impl& impl) : LegacyWriter(impl.out), impl(impl) {}
        Impl& impl;
        std::int32_t NumberOf(const TElement* element) const override {
            // An element that is still open counts as not written, so its provisional number is
            // not handed out.
            const State* st = impl.find(element);
            return st && st->st == St::Numbered ? st->number : -1;
        }
        std::int32_t MemberNumber(TElement* owner, TElement* member) const override {
            const std::int32_t n = NumberOf(member);
            if (n < 0) throw cycle(owner, member);
            return n;
        }
        void Text(std::string_view text, std::string_view property, TElement* element) override {
            impl.textOut(text, property, element);
        }
    };

    // The number goes into ID before WriteData() is called, because the payload reads it from
    // there. There are no class definitions in this form, and no progress is reported.
    void writeLegacyRecord(TElement* element, State& state) {
        state.number = counter++;
        state.st = St::Numbered;
        element->ID = state.number;
        LegacyOut payload(*this);
        element->WriteData(payload);
    }
};

}  // namespace fw

// The payload of the older form common to every element: class name and ID;
// a named element its name; an entity its member numbers, then a named
// entity its name.
void TElement::WriteData(fw::LegacyWriter& writer) {
    // The order of these calls is the file layout. An element that is a TNameElement puts its name
    // before any member list, a TNameEntity after it.
    writer.Text(ClassName(), "", this);
    writer.out.integer(ID);
    if (auto* named = dynamic_cast<TNameElement*>(this)) writer.Text(named->OwnName(), "Name", this);
    if (auto* entity = dynamic_cast<TEntity*>(this)) {
        // An entity without members still writes an empty list; there is no flag as in the newer
        // form.
        writer.out.listBegin();
        for (TElement* member : entity->Members())
            if (member) writer.out.integer(writer.MemberNumber(this, member));
        writer.out.listEnd();
        if (auto* named = dynamic_cast<TNameEntity*>(this)) writer.Text(named->OwnName(), "Name", this);
    }
}

namespace fw {

// The program name is copied here, so a later SetModelProgramName() does not change a writer that
// already exists, while its public ProgramName can still be set before Write.
ModelWriter::ModelWriter(std::string fileName)
    : ProgramName(ModelProgramName()), impl_(std::make_unique<Impl>()), fileName_(std::move(fileName)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
ModelWriter::~ModelWriter() = default;

const std::vector<std::string>& ModelWriter::Messages() const { return impl_->messages; }

// Counts records that were begun, so after a failed run it also includes unfinished ones.
int ModelWriter::Count() const { return impl_->counter; }

// The settings are read during the call, so ProgramName, Comment and OnProgress must be set before
// it. With a null root the result is the header and an empty list.
std::string ModelWriter::Write(TElement* root) {
    impl_->reset();
    impl_->onProgress = &OnProgress;
    platform::ui::BusyCursor busy;
    vamir::Writer& out = impl_->out;
    out.raw(kModelMagic);
    impl_->textOut(ProgramName, "", root);
    out.string(kModelVersion);
    impl_->textOut(Comment, "", root);
    out.listBegin();
    if (root) {
        impl_->root = root;
        try {
            impl_->visit(root);
        } catch (...) {
            // The classes are registered on failure too, so the registry ends up the same for the
            // classes met so far, whether or not the save succeeds.
            impl_->registerUnknownClasses();
            throw;
        }
        impl_->registerUnknownClasses();
    }
    out.listEnd();
    return out.take();
}

std::string ModelWriter::WriteLegacy(TElement* root) {
    impl_->reset();
    platform::ui::BusyCursor busy;
    vamir::Writer& out = impl_->out;
    out.raw(kLegacyMagic);
    out.listBegin();
    // Has to follow reset(), which clears the flag; without it visit() would write records of the
    // newer form.
    impl_->legacy = true;
    if (root) impl_->visit(root);
    out.listEnd();
    return out.take();
}

void SaveModelFile(TElement* root, const std::filesystem::path& file, std::vector<std::string>* messages) {
    ModelWriter writer(file.string());
    const std::string bytes = writer.Write(root);
    // The warnings are handed over before the file is written, so the caller has them even if the
    // disk write fails. If Write itself throws, none are passed on.
    if (messages) messages->insert(messages->end(), writer.Messages().begin(), writer.Messages().end());
    try {
        platform::fs::writeFileAtomic(file, bytes);
    } catch (const std::exception& e) {
        throw EModelSave(e.what());
    }
}

}  // namespace fw

// --- Writer tools -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TVamirSaver, fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName"))
FP_DEFINE_CLASS(TStreamSaver)
FP_DEFINE_CLASS(TSave)
FP_DEFINE_CLASS(TSaver)

namespace {

// Converts the name and turns each standard exception into EModelSave, so callers of the tools
// have one type to handle. An empty name is refused before the conversion.
std::filesystem::path nativeFile(const std::string& name) {
    if (name.empty()) throw EModelSave("Chybné jméno souboru : " + name + " !");
    try {
        return platform::fs::toNative(name);
    } catch (const std::exception& e) {
        throw EModelSave(e.what());
    }
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    try {
        platform::fs::writeFileAtomic(file, bytes);
    } catch (const std::exception& e) {
        throw EModelSave(e.what());
    }
}

}  // namespace

std::string TVamirSaver::ParameterName(int index) { return index == 0 ? "FileName" : std::string(); }

// Leaves the writer's defaults in place; derived tools override this to change them before the
// run.
void TVamirSaver::Prepare(fw::ModelWriter&) {}

void TVamirSaver::DoExecute() {
    TTool::DoExecute();  // not the walk of TRecursor
    TElement* input = GetInput();
    if (!input) return;  // nothing to store: the file stays as it is
    // Done before the walk, so a bad file name fails before any element's ID is changed.
    const std::filesystem::path file = nativeFile(fileName_);
    fw::ModelWriter writer(fileName_);
    Prepare(writer);

    auto* entity = dynamic_cast<TEntity*>(input);
    // An input that is not an entity counts as 500, which stays below the progress threshold. A
    // tree of 1200 elements opens the display and is reported at 500 and 1000; referenced elements
    // from outside the tree are counted by the writer as well and can take the count past the
    // total.
    const int total = entity ? entity->WholeCount() : 500;
    if (total > 500)
        BeginProgress("Ukládání modelu do souboru " + fileName_ + " -celkem " + std::to_string(total) + " Elementů", 0,
                      total);
    writer.OnProgress = [this](int count) {
        ReportProgress(count);
        ReportProgressText("Uloženo " + std::to_string(count) + " elementů");
    };
    std::string bytes;
    try {
        bytes = writer.Write(input);
        // The warnings are posted before the file is written, so they are seen even when writing
        // fails.
        for (const std::string& text : writer.Messages()) PostTextMessage(fw::msg::ErrorText, text);
        writeFile(file, bytes);
    } catch (...) {
        // Runs on the failure path as on the normal one, so a progress display opened above does
        // not stay open when the exception goes on to the caller.
        EndProgress();
        throw;
    }
    EndProgress();
}

void TStreamSaver::Prepare(fw::ModelWriter& writer) {
    // An empty comment leaves the writer's own default text in the header.
    if (!Comment.empty()) writer.Comment = Comment;
}

TSaver::TSaver() : TRecursor(std::string(fw::kLegacyDefaultName)) {}

// The tool's own name serves as the file name and is converted before the walk. The older form
// collects no warnings, so there are none to post.
void TSaver::DoExecute() {
    TTool::DoExecute();
    TElement* input = GetInput();
    if (!input) return;
    const std::string name(OwnName());
    const std::filesystem::path file = nativeFile(name);
    fw::ModelWriter writer(name);
    writeFile(file, writer.WriteLegacy(input));
}

namespace fw {
// Makes these tools available through the element class registry. TVamirSaver and TStreamSaver,
// the bases of TSave, are not registered here.
void registerModelFiles() {
    RegisterElementClass(TSave::staticClass());
    RegisterElementClass(TSaver::staticClass());
    RegisterElementClass(TLoad::staticClass());
    RegisterElementClass(TLoader::staticClass());
}
}  // namespace fw
