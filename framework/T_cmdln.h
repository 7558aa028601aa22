#pragma once
// The object-script interpreter (QTL, ".Qtl" files): a list of statements run
// in order, each a line that walks the element model by paths, reads and sets
// properties, declares variables, creates, finds and frees elements, runs
// tools with parameters and runs other scripts.
//
//   ;comment                       a comment
//   *                              skips the lines up to the next "*" line
//   X : TElement;                  declares the variable X (names ignore case)
//   X = Novy                       binds X to the active element's member Novy
//   X.Name = "Jiny"                sets a property (literals are quoted)
//   ELEMENT.Name                   the Name of every member of the active element
//   ACTIVEELEMENT = Jiny           makes the member Jiny the active element
//   CREATEELEMENT(Element, Novy)   creates a member of class TElement named Novy
//   Novy.FREE()                    frees the member
//   CALL(Model.Qtl)                runs another script (relative to this one's folder)
//   Save(FileName:"C:\x.vmr")      runs the tool TSave on the active element
//
// Errors of a statement are reported (a message box, or with ByDDE a line
// "ERROR <code>: <text>" in Results) with codes 1 to 9; errors that break
// off the run (paths that cannot be followed, unknown classes and functions,
// syntax) are code 2 with the file and the 1-based line.
//
// Script files are read as Windows-1250.  Elements the script frees leave no
// dangling reference behind: the active element, the variables and the world
// are weak references, and a later line that uses one gets the error of a
// missing element.  A script cannot free the interpreter that runs it (nor an
// entity holding it).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Tools.h"

// A script variable: a named reference to an element (the name upper-cased).
class TVar : public TOwnerElement {
    FP_CLASS(TVar, TOwnerElement)
public:
    TVar() = default;
    explicit TVar(const std::string& name) { SetName(name); }
    void SetName(const std::string& name) override;
    TElement* GetElement() const { return element_.get(); }
    void SetElement(TElement* element) { element_ = element; }

private:
    fw::Weak<TElement> element_;
};

// The result of resolving a path.
struct TPropertyInfo {
    fw::Weak<TElement> Target;
    bool EachMember = false;  // the path stands for each member of Target
    bool IsLiteral = false;   // TextValue is a literal value
    bool IsVar = false;       // the path was a single variable name
    std::string TextValue;    // the property name at the end of the path, or the literal
};

// Raised while a path is resolved; breaks off the run (code 2).
class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCommandLine : public TTool {
    FP_CLASS(TCommandLine, TTool)
public:
    // The active element starts as the global world.
    TCommandLine();
    explicit TCommandLine(std::string name);
    ~TCommandLine() override;

    // The single line to run; when not empty a run runs only this line.
    std::string Line;
    // When true errors go to Results instead of message boxes.
    bool ByDDE = false;
    // When true a run executes one line per framework message (code 22).
    bool SmartMode = false;

    void SetNextLine(const std::string& line) { lines_.push_back(line); }
    const std::string& GetActualDirectory() const { return actualDirectory_; }
    // Kept with a trailing backslash (an empty value gives "\").
    void SetActualDirectory(const std::string& directory);
    const std::string& GetFileName() const { return fileName_; }
    // Also clears Line and the line queue.
    void SetFileName(const std::string& name);
    // The variables: the member "VAR:", created on first use.
    TOwnerEntity* Vars();
    TVar* GetActualVar() const { return actualVar_.get(); }
    void SetActualVar(TVar* var) { actualVar_ = var; }

    TElement* ActiveElement() const { return active_.get(); }
    void SetActiveElement(TElement* element) { active_ = element; }
    // A non-nil input also becomes the active element.
    void SetInput(TElement* input) override;
    std::string ParameterName(int index) override;

    // The line queue (a run repeats it).
    const std::vector<std::string>& Lines() const { return lines_; }
    // The texts the current line produced; the first of them (or empty).
    const std::vector<std::string>& Results() const { return results_; }
    std::string FirstResult() const { return results_.empty() ? std::string() : results_.front(); }
    int LineIndex() const { return lineIndex_; }
    bool SkipMode() const { return skipMode_; }

    // Runs one statement (Line).  Path errors raise EScriptError or
    // EClassNotFound.
    void ExecuteLine();
    // Runs the queued lines (in smart mode: starts stepping).
    void RunLines();
    // "ERROR <code>: <text>" into Results with ByDDE, else a message box.
    void ReportError(const std::string& text, int code);

    // Code 22 runs the next line in smart mode.
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

protected:
    void DoExecute() override;

private:
    void Step();
    void ReportFailure(const std::exception& error);
    void ResolvePath(std::string_view text, TPropertyInfo& info);
    void PathStep(const std::string& name, TPropertyInfo& info);
    // Returns the position after the function call.
    int CallFunction(const std::string& name, std::string_view text, int openPosition, int start,
                     TPropertyInfo& info, bool& finished);
    void CallTool(const std::string& name, const std::vector<std::string>& args, TPropertyInfo& info);
    void CallScript(const std::string& file);
    void CollectValues(const TPropertyInfo& info);
    std::string ValueText(const TPropertyInfo& info);
    TVar* FindVar(std::string_view name);
    // Whether the element is this interpreter or one that is running it
    // (through CALL), or holds one of them (through members).
    bool HoldsSelf(TElement* element);
    // The folder relative script names are taken from.
    std::string ScriptFolder() const;

    std::string actualDirectory_;
    std::string fileName_;
    fw::Weak<TOwnerEntity> vars_;
    fw::Weak<TVar> actualVar_;
    std::vector<std::string> lines_;
    std::vector<std::string> results_;
    fw::Weak<TElement> active_;
    int lineIndex_ = 0;
    std::vector<std::string> arguments_;
    bool skipMode_ = false;
    bool activeAssign_ = false;
    TPropertyInfo leftInfo_;
    TPropertyInfo rightInfo_;
    int callDepth_ = 0;
    // Runs of this interpreter inside one another (a line that runs the
    // interpreter itself, directly or through a tool).
    int executing_ = 0;
    // The interpreter whose CALL runs this one, while it runs.
    const TCommandLine* caller_ = nullptr;
};

namespace fw {
void registerCommandLine();
}  // namespace fw
