/*
 * Interprets scripts, line by line, that read and assign properties of elements, create and free
 * them, and run tools or further scripts. DoExecute chooses between a single line, lines already
 * loaded and a file; RunLines then runs them in one go or, in smart mode, has Step take one line
 * per posted message. ExecuteLine splits a statement, lets ResolvePath turn each side into a
 * TPropertyInfo, and then collects values or assigns them. The active element, from which paths
 * start, carries over from one line to the next. Counters shared by all interpreters bound nested
 * and repeated runs.
 */
#include "framework/T_cmdln.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/E_type.h"
#include "framework/StrHelpers.h"
#include "framework/Worlds.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace {

// Scripts that run scripts, or an interpreter that runs itself: deeper than
// this is taken for a script calling itself without end.
constexpr int kMaxCallDepth = 64;
// Interpreter runs inside one another, however they were started.
constexpr int kMaxNestedRuns = 2 * kMaxCallDepth;
// The runs one top-level run may start through CALL, DOIT and tool calls of
// an interpreter, directly or nested: far above any real script, and the end
// of a script that starts itself twice (which the depth limit alone lets run
// about 2^64 times).  Interpreters that other tools (recursors, selectors)
// run are not counted.
constexpr int kMaxStartedRuns = 10000;

// Interpreter runs in progress, one inside another, and the runs started
// since the outermost of them began.
int runningScripts = 0;
int startedRuns = 0;

// One run of an interpreter (a run, or a step in smart mode): the outermost
// one starts the count of started runs afresh.
struct RunScope {
    RunScope() {
        if (++runningScripts == 1) startedRuns = 0;
    }
    ~RunScope() { --runningScripts; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

// A run too deep or one run too many: the whole top-level run ends.  The
// interpreter it happened in reports it; the runs around it stop without a
// report of their own.
class ERunLimit : public EScriptError {
public:
    using EScriptError::EScriptError;
    // Mutable because handlers catch by const reference. A plain rethrow passes on the same
    // object, so the mark set by the innermost interpreter is seen by the outer ones.
    mutable bool reported = false;
};

// Counts one more run started; past the limit raises the nesting error.
void startRun(const std::string& error) {
    // The 10000th run still starts; the 10001st raises.
    if (++startedRuns > kMaxStartedRuns) throw ERunLimit(error);
}

std::string upper(std::string_view text) { return platform::text::asciiUpper(text); }

bool startsWith(std::string_view text, char c) { return !text.empty() && text.front() == c; }

// A path that names its folder: a drive, a root or a network share.
bool isAbsolute(std::string_view path) {
    // A colon in second place is enough, so "C:x.txt" counts as absolute although no separator
    // follows the drive.
    if (path.size() >= 2 && path[1] == ':') return true;
    return startsWith(path, '\\') || startsWith(path, '/');
}

std::string handleText(const TPersistent* object) { return std::to_string(fw::handleOf(object)); }

// CREATE: a new element that belongs to nothing.  Unless the script adds it
// somewhere it lives as long as the program (the leak checker of the fuzz
// programs knows this function by name).
[[gnu::noinline]] TElement* NewUnownedElement(const fw::ClassInfo& cls, const std::string& name) {
    // The class may make something that is not an element. That object is deleted here and the
    // result is null.
    TPersistent* made = cls.create();
    auto* created = dynamic_cast<TElement*>(made);
    if (created) created->SetName(name);
    else delete made;
    return created;
}

// Returns the exception rather than throwing it, so the throw stays visible where the check fails.
// The position counts from 1 and points at the opening parenthesis.
EScriptError notA(int position, std::string_view what) {
    return EScriptError("Objekt na pozici " + std::to_string(position) + " " + std::string(what));
}

}  // namespace

// --- TVar -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TVar, fw::prop<&Self::GetElement, &Self::SetElement>("Element"))

void TVar::SetName(const std::string& name) { TOwnerElement::SetName(platform::text::upper(name)); }

// --- TCommandLine ---------------------------------------------------------------------------

FP_DEFINE_CLASS(TCommandLine,
    fw::field<&Self::Line>("Line"),
    fw::wo<&Self::SetNextLine>("NextLine").notStored(),
    fw::prop<&Self::GetActualDirectory, &Self::SetActualDirectory>("ActualDirectory"),
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName"),
    fw::ro<&Self::Vars>("Vars").notStored(),
    fw::prop<&Self::GetActualVar, &Self::SetActualVar>("ActualVar"),
    fw::field<&Self::ByDDE>("ByDDE").def(0),
    fw::field<&Self::SmartMode>("SmartMode").def(0))

TCommandLine::TCommandLine() : active_(World()) {}

// Starting at the world gives paths a beginning before any Input is set.
TCommandLine::TCommandLine(std::string name) : TTool(std::move(name)), active_(World()) {}

TCommandLine::~TCommandLine() = default;

// The trailing separator matters: the directory and the file name are later joined by plain
// concatenation.
void TCommandLine::SetActualDirectory(const std::string& directory) { actualDirectory_ = IncludeBackslash(directory); }

// DoExecute prefers Line and loaded lines to the file, so both are cleared; otherwise the old
// script would run again under the new name.
void TCommandLine::SetFileName(const std::string& name) {
    fileName_ = name;
    Line.clear();
    lines_.clear();
}

// Looked up or made at the first request, so an interpreter that uses no variables gets no "VAR:"
// member.
TOwnerEntity* TCommandLine::Vars() {
    if (!vars_) {
        // An interpreter read from a model file has its variables among its members.
        auto* vars = dynamic_cast<TOwnerEntity*>(FindByName("VAR:"));
        if (!vars) {
            vars = new TOwnerEntity("VAR:");
            AddElement(vars);
        }
        vars_ = vars;
    }
    return vars_.get();
}

void TCommandLine::SetInput(TElement* input) {
    TTool::SetInput(input);
    // A null Input leaves the active element as it was.
    if (input) active_ = input;
}

std::string TCommandLine::ParameterName(int index) {
    switch (index) {
    case 0: return "FileName";
    case 1: return "ActualDirectory";
    default: return {};
    }
}

// With ByDDE set, errors become result lines instead of messages. CallScript recognises them by
// the prefix "ERROR ", so the two must change together.
void TCommandLine::ReportError(const std::string& text, int code) {
    if (ByDDE) results_.push_back("ERROR " + std::to_string(code) + ": " + text);
    else platform::ui::message(text);
}

void TCommandLine::ReportFailure(const std::exception& error) {
    ReportError("Soubor " + fileName_ + ", řádek.č." + std::to_string(lineIndex_ + 1) + ":\r\n\"" + Line +
                    "\"\r\r\nChyba: " + error.what(),
                2);
}

std::string TCommandLine::ScriptFolder() const {
    if (!fileName_.empty()) {
        // The folder is cut from the joined path because the file name may carry folders itself:
        // "C:\a\" with "sub\x.txt" gives "C:\a\sub\".
        const std::string path = actualDirectory_ + fileName_;
        const std::size_t sep = path.find_last_of("\\/");
        if (sep != std::string::npos) return path.substr(0, sep + 1);
    }
    return actualDirectory_;
}

// --- Running ------------------------------------------------------------------------------------

void TCommandLine::DoExecute() {
    TTool::DoExecute();
    lineIndex_ = 0;
    // Counts runs of this one interpreter inside itself, as when its script applies DOIT to it.
    // The destructor takes the count back on every way out, including the early return for a
    // missing file.
    struct Nested {
        explicit Nested(int& n) : depth(++n) {}
        ~Nested() { --depth; }
        int& depth;
    } nested(executing_);
    // Declared outside the try block so that this run is still counted in the handlers below; they
    // use runningScripts to tell whether another run surrounds this one.
    RunScope run;
    try {
        // The limits are checked inside the try block so that exceeding them is reported like
        // other failures. Depth 64 still runs, 65 raises.
        if (executing_ > kMaxCallDepth)
            throw ERunLimit("Příliš mnoho do sebe vnořených běhů interpretu (DOIT): " + Line);
        if (runningScripts > kMaxNestedRuns)
            throw ERunLimit("Příliš mnoho do sebe vnořených běhů interpretu: " + Line);
        // The order sets the priority: a given Line, then lines kept from an earlier load, then
        // the file. A file is therefore read once, and later runs reuse lines_ until SetFileName
        // clears them.
        if (!Line.empty()) {
            ExecuteLine();
        } else if (!lines_.empty()) {
            RunLines();
        } else if (!fileName_.empty()) {
            const std::string path = actualDirectory_ + fileName_;
            std::filesystem::path file;
            // A path that cannot be converted leaves file empty and is reported below as not
            // found, rather than as a failed line.
            try {
                file = platform::fs::toNative(path);
            } catch (const std::exception&) {
            }
            std::error_code ec;
            // The error_code form does not throw for a path that cannot be examined; it answers
            // false, and the script counts as not found.
            if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
                ReportError("Skriptový soubor " + path + " nenalezen !", 1);
                return;
            }
            // Binary mode keeps the line ends as they are in the file, so the carriage return is
            // removed by hand below.
            std::ifstream stream(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            const std::string text = platform::text::from1250(bytes);
            lines_.clear();
            std::size_t start = 0;
            // Empty lines are kept so that reported line numbers match the file, and a final line
            // break adds no extra line. "a\r\n\r\nb" gives "a", an empty line and "b".
            while (start < text.size()) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                std::string line = text.substr(start, end - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines_.push_back(std::move(line));
                start = end + 1;
            }
            RunLines();
        }
    } catch (const ERunLimit& e) {
        // Only the innermost interpreter reports the limit. The outermost one ends the exception
        // here, so it does not reach whoever started the top-level run.
        if (!e.reported) ReportFailure(e);
        e.reported = true;
        // The run that started this one stops as well.
        if (runningScripts > 1) throw;
    } catch (const std::exception& e) {
        // Any other failure ends only this run. A script that started it through CALL or DOIT goes
        // on with its next statement.
        ReportFailure(e);
    }
}

void TCommandLine::RunLines() {
    // In smart mode nothing has run yet when this returns: the first line waits for the posted
    // message, and the interpreter stays busy until Step finds the end.
    if (SmartMode) {
        SetBusy(true);
        lineIndex_ = 0;
        PostMessage(fw::msg::ScriptNextLine, this);
        return;
    }
    // The line itself, or an event handled after it, may delete this interpreter. The weak
    // reference notices that, and the loop stops before it reads lines_ again.
    fw::Weak<TCommandLine> self(this);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // The index and Line are set before the statement runs because ReportFailure quotes both.
        lineIndex_ = static_cast<int>(i);
        Line = lines_[i];
        if (Line.empty()) continue;
        ExecuteLine();
        platform::ui::processEvents();
        if (!self) return;
    }
    lineIndex_ = 0;
    // With Line left filled, the next Execute would run only that last line instead of the whole
    // script.
    Line.clear();
}

void TCommandLine::HandleMessage(TVamirMessage*& message, bool& handled) {
    TTool::HandleMessage(message, handled);
    // The base class sees the message first and receives the pointer by reference, so it may have
    // been handled or set to null by now.
    if (handled || !message) return;
    if (message->GetMessage() == fw::msg::ScriptNextLine) {
        Step();
        handled = true;
    }
}

// Runs one non-empty line and posts the message for the next, so other messages get their turn
// between lines.
void TCommandLine::Step() {
    const int count = static_cast<int>(lines_.size());
    while (lineIndex_ < count && lines_[static_cast<std::size_t>(lineIndex_)].empty()) ++lineIndex_;
    // Also the way out after a failure: the index is then set to the count and raised once more,
    // which still satisfies this test. Clearing the busy state and announcing the finished work
    // thus happen in one place.
    if (lineIndex_ >= count) {
        lineIndex_ = 0;
        Line.clear();
        SetBusy(false);
        TWorld* world = World();
        PostMessage(fw::msg::WorkFinished, world ? world->GetMainTool() : nullptr);
        return;
    }
    fw::Weak<TCommandLine> self(this);
    Line = lines_[static_cast<std::size_t>(lineIndex_)];
    try {
        // Each step is a run of its own. If no other run surrounds it, the count of started runs
        // begins again at 0, so the limit applies per line and not to the whole script.
        RunScope run;
        ExecuteLine();
    } catch (const std::exception& e) {
        // After a failure the interpreter may be gone already; then there is nothing to report
        // from and no index to move.
        if (!self) return;
        const auto* limit = dynamic_cast<const ERunLimit*>(&e);
        if (!limit || !limit->reported) ReportFailure(e);
        lineIndex_ = count;  // the next step ends the script
    }
    if (!self) return;
    ++lineIndex_;
    PostMessage(fw::msg::ScriptNextLine, this);
}

// --- One statement ------------------------------------------------------------------------------

void TCommandLine::ExecuteLine() {
    // Results and both path descriptions belong to a single statement and are reset first.
    // skipMode_ is not reset, since skipping has to last over several lines.
    activeAssign_ = false;
    results_.clear();
    leftInfo_ = TPropertyInfo{};
    rightInfo_ = TPropertyInfo{};

    std::string left;
    std::string right;
    const bool assignment = SplitNameValue(Line, left, right);
    // The semicolon is tested before the star, so a commented line cannot switch skipping on or
    // off.
    if (startsWith(left, ';')) return;
    if (startsWith(left, '*')) skipMode_ = !skipMode_;
    if (skipMode_) return;

    TVar* targetVar = nullptr;
    if (upper(left) == "ACTIVEELEMENT") {
        activeAssign_ = true;
        if (!assignment) {
            ReportError("Chyba .. nastavení aktivního elementu: " + Line, 3);
            return;
        }
    } else {
        ResolvePath(left, leftInfo_);
        // The variable must be remembered now. Resolving the right side may find another variable,
        // and FindVar would then move actualVar_ to that one.
        if (leftInfo_.IsVar) targetVar = actualVar_.get();
    }

    if (!assignment) {
        if (leftInfo_.IsVar) leftInfo_.Target = targetVar ? targetVar->GetElement() : nullptr;
        // A statement without an assignment is a query: its value, or one value for each member,
        // stays in results_ for the caller.
        CollectValues(leftInfo_);
        return;
    }
    ResolvePath(right, rightInfo_);

    if (activeAssign_) {
        if (rightInfo_.EachMember) {
            ReportError("Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte názvem "
                        "property): " + Line,
                        4);
            return;
        }
        TElement* target = rightInfo_.Target.get();
        // An empty TextValue means the path ended at an object, as with WORLD, and that object
        // becomes active. Otherwise the last word is still only a name and has to be looked up
        // below.
        if (rightInfo_.TextValue.empty()) {
            active_ = target;
            return;
        }
        // An object property of that name wins over a member of that name.
        auto* found = dynamic_cast<TElement*>(GetObjectPropByName(target, rightInfo_.TextValue));
        if (!found)
            if (auto* entity = dynamic_cast<TEntity*>(target)) found = entity->FindByName(rightInfo_.TextValue);
        if (!found) {
            ReportError("Chyba .. Nemohu nalézt objekt " + rightInfo_.TextValue, 5);
            return;
        }
        active_ = found;
        return;
    }

    // The value: texts, a list of texts, or an object.
    std::unique_ptr<TStrings> list;
    TPersistent* object = nullptr;
    // IsLiteral is needed for quoted empty text: its TextValue is empty as well, yet it is a text
    // to assign and not an object.
    const bool texts = !rightInfo_.TextValue.empty() || rightInfo_.IsLiteral;
    if (texts) {
        CollectValues(rightInfo_);
        // The list is owned here and destroyed when the statement ends.
        if (rightInfo_.EachMember) list = std::make_unique<TStrings>(results_);
    } else {
        object = rightInfo_.Target.get();
        if (!object) {
            ReportError("výsledný objekt na pravé straně výrazu je chybný " + Line, 6);
            return;
        }
    }
    // Null from here on means that the value is plain text, to be taken from FirstResult.
    TPersistent* objectValue = list ? list.get() : object;

    auto give = [&](TElement* receiver) {
        if (objectValue) SetObjectPropByName(receiver, leftInfo_.TextValue, objectValue);
        else receiver->SetPropertyValue(leftInfo_.TextValue, FirstResult());
    };

    if (leftInfo_.EachMember) {
        auto* entity = dynamic_cast<TEntity*>(leftInfo_.Target.get());
        if (!entity) {
            ReportError("Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : " + Line, 7);
            return;
        }
        // Setting a property may add, remove or delete members, so the loop runs over a copy of
        // the list. Weak references let it pass over members deleted on the way.
        std::vector<fw::Weak<TElement>> members(entity->Members().begin(), entity->Members().end());
        for (auto& member : members)
            if (TElement* m = member.get()) give(m);
    } else if (leftInfo_.IsVar) {
        if (!targetVar) return;
        if (objectValue) {
            // A list of texts also arrives here as an object. It is not an element, so a variable
            // refuses it with error 8.
            auto* element = dynamic_cast<TElement*>(objectValue);
            if (!element) {
                ReportError("Chyba .. objekt na pravé straně výrazu není element: " + Line, 8);
                return;
            }
            targetVar->SetElement(element);
            return;
        }
        // Text assigned to a variable has to be a handle, such as ValueText writes for a member.
        // Handle 0 empties the variable; text that is no handle, or a handle that leads to no
        // element, is error 8.
        const auto handle = fw::parseHandle(FirstResult());
        if (handle && *handle == 0) {
            targetVar->SetElement(nullptr);
        } else if (auto* element = handle ? dynamic_cast<TElement*>(fw::objectOfHandle(*handle)) : nullptr) {
            targetVar->SetElement(element);
        } else {
            ReportError("Chyba .. objekt na pravé straně výrazu není element: " + Line, 8);
        }
    } else {
        TElement* target = leftInfo_.Target.get();
        // Both are needed: a path that ends at an object names no property to set.
        if (!target || leftInfo_.TextValue.empty()) {
            ReportError("Chyba .. Chybný objekt nebo properta na levé straně výrazu : " + Line, 9);
            return;
        }
        give(target);
    }
}

void TCommandLine::CollectValues(const TPropertyInfo& info) {
    // One result for each member still alive, in member order. If the target is not an entity, no
    // result is added at all, not even an empty one.
    if (info.EachMember) {
        if (auto* entity = dynamic_cast<TEntity*>(info.Target.get())) {
            std::vector<fw::Weak<TElement>> members(entity->Members().begin(), entity->Members().end());
            for (auto& member : members)
                if (TElement* m = member.get()) results_.push_back(m->GetPropertyValue(info.TextValue));
        }
        return;
    }
    results_.push_back(ValueText(info));
}

std::string TCommandLine::ValueText(const TPropertyInfo& info) {
    if (info.IsLiteral) return info.TextValue;
    TElement* target = info.Target.get();
    if (!target) return {};
    std::string value = target->GetPropertyValue(info.TextValue);
    // On an entity, a property that reads as empty is tried as the name of a member, and the
    // handle of what was found becomes the text. PathStep and the assignment to a variable turn
    // such a handle back into an object.
    if (value.empty())
        if (auto* entity = dynamic_cast<TEntity*>(target)) value = handleText(entity->FindByName(info.TextValue));
    return value;
}

TVar* TCommandLine::FindVar(std::string_view name) {
    auto* var = dynamic_cast<TVar*>(Vars()->FindByName(name));
    // A hit also makes the variable the current one, so even a lookup made only to read changes
    // what ExecuteLine would assign to.
    if (var) actualVar_ = var;
    return var;
}

// --- Paths --------------------------------------------------------------------------------------

void TCommandLine::ResolvePath(std::string_view text, TPropertyInfo& info) {
    // Each point moves Target one step on, and the last word is left in TextValue as a property
    // name. With no variables of these names, "WORLD.Box.Title" sets the target to the world, then
    // to its Box, and ends with the text "Title". Positions in the text count from 1.
    info.Target = active_.get();
    int position = 1;
    bool finished = false;
    // The first word is read even when the active element is gone, so that
    // WORLD, SELF and variables still lead somewhere.
    bool first = true;
    while (!finished && (first || info.Target)) {
        first = false;
        std::string token;
        int next = 0;
        char separator = '\0';
        ReadToken(text, "\"'(),.:", position, token, next, separator);
        switch (separator) {
        case '\0': {
            const std::string word = upper(token);
            if (word == "WORLD") {
                info.Target = World();
            } else if (word == "ACTIVEELEMENT") {
                info.Target = active_.get();
            } else if (word == "VAR") {
            } else if (TVar* var = FindVar(token)) {
                // TextValue stays empty for a variable, so on the right side of an assignment it
                // counts as the object it refers to.
                info.Target = var->GetElement();
                info.IsVar = true;
            } else {
                info.TextValue = token;
            }
            finished = true;
            break;
        }
        case '"': {
            std::string literal;
            ReadTokenRaw(text, "\"", next, literal, next, separator);
            info.TextValue = literal;
            // Marks the text as final: ValueText returns it as it is instead of reading a property
            // of that name.
            info.IsLiteral = true;
            finished = true;
            break;
        }
        case '\'': {
            std::string literal;
            ReadToken(text, "'", next, literal, next, separator);
            info.TextValue = literal;
            info.IsLiteral = true;
            finished = true;
            break;
        }
        case '(':
            // next lies just behind the parenthesis, so next - 1 is the position of the
            // parenthesis itself, used in error messages.
            next = CallFunction(token, text, next - 1, next, info, finished);
            break;
        case '.': PathStep(token, info); break;
        case ':': {
            std::string className;
            ReadToken(text, ";", next, className, next, separator);
            // The class is checked before the variable is made, so an unknown class leaves no
            // variable behind. The name serves only for this check and is not stored.
            if (!FindElementClass(className)) throw EScriptError("Neexistující třída: " + className);
            TVar* var = FindVar(token);
            // Declaring a variable again keeps the existing one together with its element.
            if (!var) {
                var = new TVar(token);
                Vars()->AddElement(var);
            }
            actualVar_ = var;
            finished = true;
            break;
        }
        default: break;  // ")" or ",": the token is dropped
        }
        position = next;
    }
}

void TCommandLine::PathStep(const std::string& name, TPropertyInfo& info) {
    const std::string word = upper(name);
    if (word == "ELEMENT") {
        // Target stays at the entity; only the mark is set. In "WORLD.ELEMENT.Name" the last word
        // is then read from, or written to, each member of the world.
        info.EachMember = true;
        return;
    }
    if (word == "WORLD" || word == "ACTIVEELEMENT") {
        TElement* element = word == "WORLD" ? static_cast<TElement*>(World()) : active_.get();
        if (!element) throw EScriptError("Nemohu nalézt element " + name);
        info.Target = element;
        return;
    }
    if (word == "SELF") {
        info.Target = this;
        return;
    }
    TElement* found = nullptr;
    // A variable hides properties and members of the same name. If it holds no element the step
    // fails; the other places are not searched.
    if (TVar* var = FindVar(name)) {
        found = var->GetElement();
    } else if (TElement* target = info.Target.get()) {
        found = dynamic_cast<TElement*>(GetObjectPropByName(target, name));
        if (!found) {
            // Some properties give an object only as text, in the form of a handle. Zero stands
            // for no object, so the search goes on to the member names.
            if (const auto handle = fw::parseHandle(target->GetPropertyValue(name)); handle && *handle != 0)
                found = dynamic_cast<TElement*>(fw::objectOfHandle(*handle));
        }
        if (!found)
            if (auto* entity = dynamic_cast<TEntity*>(target)) found = entity->FindByName(name);
    }
    if (!found) throw EScriptError("Nemohu nalézt element " + name);
    info.Target = found;
}

// Tells whether deleting the element would delete this interpreter or one in its chain of callers.
// The search covers the element and everything below it, using its own stack instead of recursion.
bool TCommandLine::HoldsSelf(TElement* element) {
    std::unordered_set<const TElement*> running;
    for (const TCommandLine* c = this; c; c = c->caller_) running.insert(c);
    std::unordered_set<const TElement*> seen;
    std::vector<TElement*> pending{element};
    while (!pending.empty()) {
        TElement* e = pending.back();
        pending.pop_back();
        if (running.count(e)) return true;
        // An entity may be reached twice or hold itself; without this test the search would not
        // end on such a cycle.
        if (!seen.insert(e).second) continue;
        if (auto* entity = dynamic_cast<TEntity*>(e))
            for (TElement* m : entity->Members())
                if (m) pending.push_back(m);
    }
    return false;
}

// Reads the arguments, runs the function on the path's current target and then checks what follows
// the closing parenthesis. Returns the position where ResolvePath goes on, and sets finished when
// the path ends with the call.
int TCommandLine::CallFunction(const std::string& name, std::string_view text, int openPosition, int start,
                               TPropertyInfo& info, bool& finished) {
    // The arguments up to the closing parenthesis; empty ones are dropped.
    arguments_.clear();
    int position = start;
    bool closed = false;
    while (position <= static_cast<int>(text.size())) {
        std::string token;
        int next = 0;
        char separator = '\0';
        ReadToken(text, "(),", position, token, next, separator);
        if (!token.empty()) arguments_.push_back(token);
        position = next;
        if (separator == ')') {
            closed = true;
            break;
        }
        if (separator == '\0') break;
    }
    const int closePosition = position - 1;
    // A copy, because the call below may run this same interpreter again, and that run refills
    // arguments_.
    const std::vector<std::string> args = arguments_;
    const std::string a1 = args.empty() ? std::string() : args[0];
    // Without a second argument the first one serves for both: CREATE(TBox) names the new element
    // "TBox", CREATE(TBox,b1) names it "b1".
    const std::string a2 = args.size() > 1 ? args[1] : a1;
    TElement* element = info.Target.get();
    const std::string function = upper(name);

    auto entityOf = [&](TElement* e) {
        auto* entity = dynamic_cast<TEntity*>(e);
        if (!entity) throw notA(openPosition, "není Entita");
        return entity;
    };
    if (function == "CLOSE") {
        TWorld* world = World();
        // The message is only posted, so the rest of the script goes on before it is handled.
        PostMessage(fw::msg::Close, world ? world->GetMainTool() : nullptr);
    } else if (function == "FREE") {
        if (element) {
            if (HoldsSelf(element)) throw EScriptError("Objekt na pozici " + std::to_string(openPosition) +
                                                       " nelze uvolnit: obsahuje běžící interpret");
            delete element;  // it leaves every entity that lists it
        }
        // The null target also ends the loop in ResolvePath, so nothing after FREE() is resolved.
        info.Target = nullptr;
    } else if (function == "FREEALL") {
        TEntity* entity = entityOf(element);
        // All members are checked before the first one is freed, so a refusal leaves the entity
        // complete.
        for (TElement* m : entity->Members())
            if (m && HoldsSelf(m))
                throw EScriptError("Objekt na pozici " + std::to_string(openPosition) +
                                   " nelze uvolnit: obsahuje běžící interpret");
        entity->FreeAll();
    } else if (function == "DOIT") {
        auto* tool = dynamic_cast<TTool*>(element);
        if (!tool) throw notA(openPosition, "není Tool");
        // Counted before the tool runs, and for any tool, not just an interpreter, since a tool
        // may in turn start scripts.
        startRun("Příliš mnoho do sebe vnořených běhů interpretu (DOIT): " + Line);
        tool->Execute();
    } else if (function == "FINDELEMENTBYNAME") {
        info.Target = entityOf(element)->FindByName(a1);
    } else if (function == "FINDELEMENTBYCLASS") {
        TEntity* entity = entityOf(element);
        info.Target = entity->FindByClass(*GetElementClass(EnsureTPrefix(a1)));
    } else if (function == "CREATE") {
        // The new element becomes the target, so the path can go on with it. CREATEELEMENT and
        // CREATETOOL below leave the target at the parent instead.
        info.Target = NewUnownedElement(*GetElementClass(EnsureTPrefix(a1)), a2);
    } else if (function == "CREATEELEMENT") {
        TElementClass cls = GetElementClass(EnsureTPrefix(a1));
        entityOf(element)->CreateElement(cls->name(), a2);
    } else if (function == "CREATETOOL") {
        TElementClass cls = GetElementClass(EnsureTPrefix(a1));
        auto* technology = dynamic_cast<TTechnology*>(element);
        if (!technology) throw notA(openPosition, "není Technology");
        technology->CreateTool(*cls, a2);
    } else if (function == "CALL") {
        CallScript(a1);
    } else {
        // Any other name is taken for a tool class, which CallTool checks.
        CallTool(name, args, info);
    }

    if (!closed)
        throw EScriptError("Syntaktická chyba - na pozici " + std::to_string(text.size() + 1) + " očekávám  \")\"");
    // After the call: the end of the path, or a point and more of it.
    std::string token;
    int next = 0;
    char separator = '\0';
    ReadToken(text, "\"'(),.", position, token, next, separator);
    // Nothing follows the call, so the path ends here. TextValue stays empty unless the called
    // tool filled it, and the value is then the target object.
    if (separator == '\0') {
        finished = true;
        return next;
    }
    if (separator != '.')
        throw EScriptError("Syntaktická chyba - na pozici " + std::to_string(closePosition) +
                           " očekávám \".\" nebo nic");
    return next;
}

// Makes a tool for this one call, fills it from the arguments, runs it and deletes it on return,
// also when something throws. What remains is its Output as the target and, for a result tool, its
// text.
void TCommandLine::CallTool(const std::string& name, const std::vector<std::string>& args, TPropertyInfo& info) {
    const std::string className = EnsureTPrefix(name);
    TElementClass cls = FindElementClass(className);
    // Checked before creating, so a class that is not a tool is never instantiated.
    if (!cls || !cls->inheritsFrom(TTool::staticClass())) throw EScriptError("chybná funkce: " + className);
    std::unique_ptr<TTool> tool(dynamic_cast<TTool*>(cls->create()));
    if (!tool) throw EScriptError("chybná funkce: " + className);
    // An interpreter called as a tool is a script run like CALL.
    if (dynamic_cast<TCommandLine*>(tool.get()))
        startRun("Příliš mnoho do sebe vnořených běhů interpretu: " + Line);
    TElement* input = info.Target.get();
    tool->SetInput(input ? input : active_.get());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const int index = static_cast<int>(i);
        // A quoted argument, or one without a colon, is passed by position. Without quotes it is a
        // path: Title passes the active element's property Title, "Title" the word itself.
        if (startsWith(arg, '"') || startsWith(arg, '\'') || arg.find(':') == std::string::npos) {
            TPropertyInfo value;
            ResolvePath(arg, value);
            tool->SetPositionalParameter(index, ValueText(value));
            continue;
        }
        std::string property;
        std::string valueText;
        SplitAtChar(arg, ':', property, valueText);
        // A doubled colon is not a property assignment: "a::b" is passed by position, whole and
        // unresolved.
        if (startsWith(valueText, ':')) {
            tool->SetPositionalParameter(index, arg);
            continue;
        }
        TPropertyInfo value;
        ResolvePath(valueText, value);
        // Here the part before the colon names a property of the tool, and the part after it is
        // resolved as a path from the active element.
        tool->SetPropertyValue(property, ValueText(value));
    }
    tool->Execute();
    info.Target = tool->GetOutput();
    if (auto* result = dynamic_cast<TResultTool*>(tool.get())) {
        info.TextValue = result->Result;
        // Marked as literal so that an empty result still counts as text and not as an object.
        info.IsLiteral = true;
    }
}

void TCommandLine::CallScript(const std::string& file) {
    const std::string tooMany = "Příliš mnoho do sebe vnořených skriptů (CALL): " + file;
    // The depth belongs to the chain of CALLs: the top script has 0 and each called one is one
    // deeper, so 64 levels can be called below the top.
    if (callDepth_ >= kMaxCallDepth) throw ERunLimit(tooMany);
    startRun(tooMany);
    // The called script is a separate interpreter with its own variables and its own active
    // element; what it makes active does not come back to the caller.
    TCommandLine script;
    script.callDepth_ = callDepth_ + 1;
    // HoldsSelf follows this link, which keeps the called script from freeing the interpreters
    // that wait for it.
    script.caller_ = this;
    script.ByDDE = ByDDE;
    // A relative name is taken from this script's folder.
    if (!isAbsolute(file)) {
        // Without this, a script in a subfolder could not call its neighbour by its bare name.
        const std::string folder = ScriptFolder();
        if (!folder.empty()) script.SetActualDirectory(folder);
    }
    script.SetFileName(file);
    script.active_ = active_.get();
    auto takeErrors = [&] {
        // Only error lines are handed up, into the results of the calling statement; the other
        // results of the script are dropped.
        for (const std::string& line : script.Results())
            if (line.rfind("ERROR ", 0) == 0) results_.push_back(line);
    };
    try {
        script.Execute();
    } catch (...) {
        // An exceeded run limit passes through here, and the errors collected so far are kept
        // before it goes on.
        takeErrors();
        throw;
    }
    takeErrors();
}

namespace fw {
void registerCommandLine() {
    RegisterElementClass(TCommandLine::staticClass());
    RegisterElementClass(TVar::staticClass());
}
}  // namespace fw
