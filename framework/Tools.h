#pragma once
// Tools and technologies.
//
// A tool is an element that does one piece of work: it is given an Input
// element, runs (Execute) and leaves its result in Output.  It reports errors
// as text messages (code 8), progress as progress messages (codes 10 to 13)
// and, when it closes, asks its owners to free it (code 1).  A technology is
// a tool made of tools: an ordered tool list with an active tool, built by
// code or from a tool model (e_ElementModel.h).
//
// Running: Execute() is the entry point every caller uses; subclasses put
// their work into DoExecute().  While a tool runs it is never freed through
// its technology: a close that arrives meanwhile (a progress report lets
// queued messages run) takes effect once the run has returned.
//
// Message codes every tool handles: 0 HandleMessageZero, 1 (a tool closed)
// HandleToolClosed, 2 Close, 3 (work finished) HandleToolFinished.
// Subclasses that handle further codes call TTool::HandleMessage first and
// look at their own codes only while `handled` is still false.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Elements.h"
#include "framework/VamirMessage.h"

class TToolModel;
class TTechnology;

// The named elements a tool is given, found by alias first, then by name.
class TParameters : public TOwnerEntity {
    FP_CLASS(TParameters, TOwnerEntity)
};

// The tool list of a technology.  As an envelope it passes every message
// addressed to it on to the technology it belongs to, so a closing tool's
// code 1 reaches the technology.
class TTools : public TEnvelopeEntity {
    FP_CLASS(TTools, TEnvelopeEntity)
};

class TToolProperties : public TOwnerElement {
    FP_CLASS(TToolProperties, TOwnerElement)
};

class TTool : public TOwnerEntity {
    FP_CLASS(TTool, TOwnerEntity)
public:
    TTool() = default;
    explicit TTool(std::string name) : TOwnerEntity(std::move(name)) {}
    // Ends an open progress report first (the end message is posted).
    ~TTool() override;

    // Free for subclasses to record an error code (0 = none).
    std::int32_t Error = 0;
    // When true a technology does not build its tools from its tool model.
    bool DynamicTool = false;

    // --- state flags
    bool HasRun() const { return flags_ & kHasRun; }
    bool GetBusy() const { return flags_ & kBusy; }
    void SetBusy(bool busy) { setFlag(kBusy, busy); }
    bool GetInProgress() const { return flags_ & kInProgress; }
    void SetInProgress(bool on) { setFlag(kInProgress, on); }
    bool GetIdle() const { return flags_ & kIdle; }
    void SetIdle(bool idle) { setFlag(kIdle, idle); }
    // True when a break was requested or a redraw is requested.
    bool GetBreakWork() const { return flags_ & (kBreak | kRedraw); }
    // true requests a break; false clears the break and the redraw request.
    virtual void SetBreakWork(bool value);
    // Set by the interactive map tools on a busy tool: the work should stop
    // so that the map can be drawn again.
    void RequestRedraw() { setFlag(kRedraw, true); }
    bool RedrawRequested() const { return flags_ & kRedraw; }

    // --- input and output (not owned)
    TElement* GetInput() const { return input_.get(); }
    virtual void SetInput(TElement* input);
    TElement* GetOutput() const { return output_.get(); }
    virtual void SetOutput(TElement* output);

    // --- parameters
    // The parameters entity, created on first use and kept as a member.
    virtual TParameters* Parameters();
    // Frees the current parameters member and takes the new one.
    virtual void SetParameters(TParameters* parameters);
    // The element registered under the alias, else the member of that name
    // (case-insensitive), else null.
    virtual TElement* GetParameter(std::string_view name);
    // Registers the element under the alias (freeing the one registered
    // before) and adds it to the parameters.
    virtual void SetParameter(const std::string& name, TElement* element);
    void AddParameter(TElement* element);
    void FreeParameter(TElement* element);
    // The write-only property NextParameter: SetParameter under the
    // element's own name.
    void SetNextParameter(TElement* element);
    // The name of the i-th positional parameter of scripts; empty here.
    virtual std::string ParameterName(int index);
    // Sets the property named by ParameterName(index) from the text.
    void SetPositionalParameter(int index, const std::string& text);

    // --- running
    // Runs the tool (DoExecute), keeping it alive until the run returns.
    void Execute();
    bool IsRunning() const { return runDepth_ > 0; }
    virtual bool CanClose();
    // Message code 2: when CanClose, clears the has-run state and posts code
    // 1 to every owner.
    virtual void Close();

    // --- model
    // The member tool model; null when none.
    TToolModel* SelfModel();
    // Frees the previous model member, then keeps and adds the model.
    void SetSelfModel(TToolModel* model);
    // Takes DynamicTool and the property values from the tool model; posts
    // "Tool: <name> class: <class> Has no model!" (code 8) without one.
    virtual void ApplyModel();
    virtual void BuildFromModel();
    virtual void TearDown();
    // Writes the current property values back into the property models.
    virtual void StoreToModel();

    // --- messages
    void HandleMessage(TVamirMessage*& message, bool& handled) override;
    virtual void HandleMessageZero(TVamirMessage*& message, bool& handled);
    virtual void HandleToolClosed(TVamirMessage*& message, bool& handled);
    virtual void HandleToolFinished(TVamirMessage*& message, bool& handled);

    // --- progress (posted, no receiver: the main tool passes them to its
    // progress monitor)
    // Code 10 with the name and bounds; lets queued messages run.
    void BeginProgress(const std::string& processName, std::int32_t minimum, std::int32_t maximum);
    // Code 11, only while a report is open.
    void ReportProgress(std::int32_t position);
    // Code 13 (a text message), only while a report is open.
    void ReportProgressText(const std::string& text);
    // Code 12, only while a report is open; lets queued messages run.
    void EndProgress();

protected:
    // The tool's work; the base only marks the tool as having run.
    virtual void DoExecute();
    void MarkRun() { setFlag(kHasRun, true); }

private:
    friend class TTechnology;
    enum : std::uint8_t {
        kHasRun = 1u << 0,
        kBusy = 1u << 1,
        kBreak = 1u << 2,
        kRedraw = 1u << 3,
        kInProgress = 1u << 5,
        kIdle = 1u << 6,
    };
    void setFlag(std::uint8_t flag, bool on) {
        flags_ = static_cast<std::uint8_t>(on ? flags_ | flag : flags_ & ~flag);
    }

    std::uint8_t flags_ = 0;
    fw::Weak<TParameters> parameters_;
    fw::Weak<TElement> input_;
    fw::Weak<TElement> output_;
    int runDepth_ = 0;
    // A close arrived while the tool was running: the owners are told again
    // (code 1) once the run has returned.
    bool closeAfterRun_ = false;
};

// A tool that answers a question with a text.
class TResultTool : public TTool {
    FP_CLASS(TResultTool, TTool)
public:
    using TTool::TTool;
    std::string Result;
};

// A tool that answers a question with yes or no.
class TBooleanTool : public TTool {
    FP_CLASS(TBooleanTool, TTool)
public:
    using TTool::TTool;
    bool Result = false;
};

class TTechnology : public TTool {
    FP_CLASS(TTechnology, TTool)
public:
    using TTool::TTool;

    // The tool list, created on first use and kept as a member.
    TTools* Tools();
    int ToolCount();
    // The i-th tool (an index outside the list raises EListError); null for a
    // member that is not a tool.
    TTool* ToolAt(int index);
    // Case-insensitive; null when absent.
    TTool* FindTool(std::string_view name);

    // --- the active tool (-1: none)
    virtual TTool* GetActiveTool();
    virtual int ActiveIndex();
    // The tool's position in the list, -1 when it is not there.
    virtual void SetActiveTool(TTool* tool);
    // -1 for an index outside the list.
    virtual void SetActiveIndex(int index);

    // --- the tool list
    virtual void SetToolToAdd(TTool* tool);
    virtual TTool* AddTool(TTool* tool);
    // Builds a tool from the model (registered tool class, named after the
    // model, added, attached, given the model, ApplyModel); null with a
    // code 8 text for an unknown class or a class that is not a tool.
    virtual TTool* CreateToolFromModel(TToolModel* model);
    virtual TTool* CreateTool(const fw::ClassInfo& cls, const std::string& name);
    virtual TTool* InsertTool(int index, TTool* tool);
    // Takes the tool out of the list without freeing it.
    virtual void SetToolToRemove(TTool* tool);
    // Frees the tool through the list; a running tool is freed after its run.
    virtual void FreeTool(TTool* tool);
    void SetNewToolByModel(TToolModel* model) { CreateToolFromModel(model); }
    void SetToolToFree(TTool* tool) { FreeTool(tool); }

    bool CanClose() override;
    void ApplyModel() override;
    void BuildFromModel() override;
    void TearDown() override;
    void StoreToModel() override;
    void HandleToolClosed(TVamirMessage*& message, bool& handled) override;

private:
    fw::Weak<TTools> tools_;
    std::int32_t activeIndex_ = -1;
};

// Runs its tools as a pipeline: each tool works on the previous tool's
// output, all share the technology's parameters; afterwards Input and Output
// both hold the last tool's output.
class TSeqTechnology : public TTechnology {
    FP_CLASS(TSeqTechnology, TTechnology)
public:
    using TTechnology::TTechnology;

protected:
    void DoExecute() override;
};

// Runs the tool at SelIndex, or ElseTool when there is no tool there.
class TSelectTechnology : public TTechnology {
    FP_CLASS(TSelectTechnology, TTechnology)
public:
    using TTechnology::TTechnology;

    std::int32_t SelIndex = 0;
    TTool* GetElseTool() const { return elseTool_.get(); }
    // Null is ignored; otherwise the tool is kept and added as a member.
    void SetElseTool(TTool* tool);

protected:
    void DoExecute() override;

private:
    fw::Weak<TTool> elseTool_;
};

// A progress report (codes 10 and 11).
class TProgressMessage : public TVamirMessage {
    FP_CLASS(TProgressMessage, TVamirMessage)
public:
    TProgressMessage() = default;
    TProgressMessage(std::int32_t code, TElement* sender) : TVamirMessage(code, sender, nullptr, nullptr) {}

    std::int32_t MaxProgress = 0;
    std::int32_t Progress = 0;
    std::int32_t MinProgress = 0;
    std::string ProcessName;
};

namespace fw {
void registerTools();
}  // namespace fw
