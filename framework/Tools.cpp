/*
 * Runs pieces of work as tools and combines them into technologies, which hold an ordered tool
 * list and run it as a pipeline or pick one tool from it. Execute wraps the overridable DoExecute
 * and counts nested runs, so that a close arriving during a run is put off until the outermost run
 * ends. Closing never frees directly: the tool posts a message to its owners, and the technology
 * that receives it frees the tool. A technology can also build its tools from a model,
 * recursively, and write their property values back before tearing them down.
 */
#include "framework/Tools.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/e_ElementModel.h"
#include "platform/ui/ui.h"

FP_DEFINE_CLASS(TParameters)
FP_DEFINE_CLASS(TTools)
FP_DEFINE_CLASS(TToolProperties)

FP_DEFINE_CLASS(TTool,
    fw::prop<&Self::GetBusy, &Self::SetBusy>("Busy").notStored(),
    fw::prop<&Self::GetInProgress, &Self::SetInProgress>("InProgress").notStored(),
    fw::prop<&Self::GetIdle, &Self::SetIdle>("Idle").notStored(),
    fw::field<&Self::Error>("Error").def(0),
    fw::field<&Self::DynamicTool>("DynamicTool").def(0),
    fw::prop<&Self::GetInput, &Self::SetInput>("Input"),
    fw::prop<&Self::GetOutput, &Self::SetOutput>("Output"),
    fw::prop<&Self::GetBreakWork, &Self::SetBreakWork>("BreakWork").notStored(),
    fw::prop<&Self::SelfModel, &Self::SetSelfModel>("SelfModel"),
    fw::wo<&Self::SetNextParameter>("NextParameter").notStored())

FP_DEFINE_CLASS(TResultTool, fw::field<&Self::Result>("Result"))
FP_DEFINE_CLASS(TBooleanTool, fw::field<&Self::Result>("Result").def(0))

FP_DEFINE_CLASS(TTechnology,
    fw::prop<&Self::GetActiveTool, &Self::SetActiveTool>("ActiveTool"),
    fw::wo<&Self::SetToolToAdd>("ToolToAdd").notStored(),
    fw::wo<&Self::SetNewToolByModel>("NewToolByModel").notStored(),
    fw::wo<&Self::SetToolToFree>("ToolToFree").notStored(),
    fw::wo<&Self::SetToolToRemove>("ToolToRemove").notStored())

FP_DEFINE_CLASS(TSeqTechnology)

FP_DEFINE_CLASS(TSelectTechnology,
    fw::prop<&Self::GetElseTool, &Self::SetElseTool>("ElseTool"),
    fw::field<&Self::SelIndex>("SelIndex").def(0))

FP_DEFINE_CLASS(TProgressMessage,
    fw::field<&Self::MaxProgress>("MaxProgress").def(0),
    fw::field<&Self::Progress>("Progress").def(0),
    fw::field<&Self::MinProgress>("MinProgress").def(0),
    fw::field<&Self::ProcessName>("ProcessName"))

// --- TTool -----------------------------------------------------------------------------

TTool::~TTool() {
    // The end of an open report is posted; queued messages are not run from
    // a destructor.
    if (GetInProgress()) {
        PostMessage(fw::msg::ProgressEnd);
        SetInProgress(false);
    }
}

// GetBreakWork reports both flags, so false has to clear both or the tool would still seem
// interrupted. With kHasRun, kBreak and kRedraw set (1 + 4 + 8 = 13), clearing leaves 1, so the
// has-run state survives.
void TTool::SetBreakWork(bool value) {
    if (value)
        setFlag(kBreak, true);
    else
        flags_ = static_cast<std::uint8_t>(flags_ & ~(kBreak | kRedraw));
}

void TTool::SetInput(TElement* input) { input_ = input; }
void TTool::SetOutput(TElement* output) { output_ = output; }

// Only a weak reference is kept beside the membership, so if the entity has been freed the next
// call makes a new, empty one.
TParameters* TTool::Parameters() {
    if (!parameters_) {
        auto* parameters = new TParameters;
        AddElement(parameters);
        parameters_ = parameters;
    }
    return parameters_.get();
}

void TTool::SetParameters(TParameters* parameters) {
    TParameters* current = parameters_.get();
    // A sequence hands its tools the same entity on every run. Without this return the tool would
    // free the very parameters it is about to keep.
    if (current == parameters && parameters) return;
    if (current) FreeElement(current);
    parameters_ = parameters;
    AddElement(parameters);
}

// Even a lookup goes through Parameters(), so it creates the entity when there is none yet.
TElement* TTool::GetParameter(std::string_view name) { return FindAlias(Parameters(), name); }

void TTool::SetParameter(const std::string& name, TElement* element) { SetAlias(Parameters(), name, element); }

void TTool::AddParameter(TElement* element) { Parameters()->AddElement(element); }

void TTool::FreeParameter(TElement* element) { Parameters()->FreeElement(element); }

void TTool::SetNextParameter(TElement* element) {
    if (element) SetParameter(element->GetName(), element);
}

std::string TTool::ParameterName(int) { return {}; }

// The base ParameterName returns an empty name, so positional values are ignored unless a subclass
// names them.
void TTool::SetPositionalParameter(int index, const std::string& text) {
    const std::string name = ParameterName(index);
    if (!name.empty()) SetPropertyValue(name, text);
}

void TTool::Execute() {
    fw::Weak<TTool> self(this);
    ++runDepth_;
    // Does nothing if the tool was destroyed during its own run. Otherwise only the outermost run
    // acts on a delayed close: with one Execute nested in another the depth goes 1, 2, then back
    // to 1 (still running) and 0, where the owners are told.
    auto finish = [&self] {
        TTool* tool = self.get();
        if (!tool || --tool->runDepth_ > 0 || !tool->closeAfterRun_) return;
        // A close came while the tool ran: ask the owners again now.
        tool->closeAfterRun_ = false;
        tool->PostToOwners(fw::msg::ToolClosed);
    };
    // Both ways out call finish(). If an exception left runDepth_ above 0, the tool would count as
    // running for good and FreeTool would keep putting off its release.
    try {
        DoExecute();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TTool::DoExecute() { MarkRun(); }

bool TTool::CanClose() { return true; }

// Only announces the close. The tool goes on existing until an owner handles the message, in a
// technology by way of HandleToolClosed and FreeTool.
void TTool::Close() {
    if (!CanClose()) return;
    setFlag(kHasRun, false);
    PostToOwners(fw::msg::ToolClosed);
}

TToolModel* TTool::SelfModel() { return dynamic_cast<TToolModel*>(FindByClass(TToolModel::staticClass())); }

void TTool::SetSelfModel(TToolModel* model) {
    TToolModel* previous = SelfModel();
    // Setting the model already held must stop here, or it would be freed just before being added
    // again.
    if (previous == model) return;
    if (previous) FreeElement(previous);
    AddElement(model);
}

void TTool::ApplyModel() {
    TToolModel* model = SelfModel();
    if (!model) {
        PostTextMessage(fw::msg::ErrorText,
                        "Tool: " + GetName() + " class: " + ClassName() + " Has no model!");
        return;
    }
    // Taken before the early return below, because TTechnology::ApplyModel reads it afterwards
    // even when the model has no properties.
    DynamicTool = model->DynamicTool;
    // A "PROPERTIES" member of another class holds no property models.
    TOwnerEntity* container = model->NoModelProperties() ? nullptr : model->ModelProperties();
    if (!container) return;
    // A copy of the member list, so a property setter that changes the container cannot upset the
    // loop.
    const std::vector<TElement*> properties = container->Members();
    for (TElement* member : properties)
        if (auto* property = dynamic_cast<TPropertyModel*>(member))
            SetPropertyValue(property->GetName(), property->Value);
}

void TTool::BuildFromModel() {}

void TTool::TearDown() {}

// Writes back only the properties the model already lists; none are added to it.
void TTool::StoreToModel() {
    TToolModel* model = SelfModel();
    TOwnerEntity* container = !model || model->NoModelProperties() ? nullptr : model->ModelProperties();
    if (!container) return;
    const std::vector<TElement*> properties = container->Members();
    for (TElement* member : properties)
        if (auto* property = dynamic_cast<TPropertyModel*>(member))
            property->Value = GetPropertyValue(property->GetName());
}

void TTool::HandleMessage(TVamirMessage*& message, bool& handled) {
    handled = false;
    TOwnerEntity::HandleMessage(message, handled);
    // The base class sees the message first and gets it by reference, so it may have handled it or
    // set it to null.
    if (handled || !message) return;
    // Of these codes only Close is marked as handled here. The other hooks decide for themselves,
    // and their base versions leave handled false, so subclasses can still act on the message.
    switch (message->GetMessage()) {
        case fw::msg::Generic: HandleMessageZero(message, handled); break;
        case fw::msg::ToolClosed: HandleToolClosed(message, handled); break;
        case fw::msg::Close:
            Close();
            handled = true;
            break;
        case fw::msg::WorkFinished: HandleToolFinished(message, handled); break;
        default: break;
    }
}

void TTool::HandleMessageZero(TVamirMessage*&, bool&) {}
void TTool::HandleToolClosed(TVamirMessage*&, bool&) {}
void TTool::HandleToolFinished(TVamirMessage*&, bool&) {}

void TTool::BeginProgress(const std::string& processName, std::int32_t minimum, std::int32_t maximum) {
    auto message = std::make_unique<TProgressMessage>(fw::msg::ProgressBegin, this);
    message->ProcessName = processName;
    message->MinProgress = minimum;
    message->MaxProgress = maximum;
    TVamirMessage::Post(std::move(message));
    // Set before the queued messages run, so a handler called from processEvents already sees the
    // report as open.
    SetInProgress(true);
    platform::ui::processEvents();
}

void TTool::ReportProgress(std::int32_t position) {
    if (!GetInProgress()) return;
    auto message = std::make_unique<TProgressMessage>(fw::msg::ProgressPosition, this);
    message->Progress = position;
    TVamirMessage::Post(std::move(message));
}

void TTool::ReportProgressText(const std::string& text) {
    if (GetInProgress()) PostTextMessage(fw::msg::ProgressText, text);
}

void TTool::EndProgress() {
    // Since the flag is cleared below, a second call, or the destructor later, posts no second end
    // message.
    if (!GetInProgress()) return;
    PostMessage(fw::msg::ProgressEnd);
    SetInProgress(false);
    platform::ui::processEvents();
}

// --- TTechnology --------------------------------------------------------------------------

TTools* TTechnology::Tools() {
    // A list that is already a member is adopted before a new one is made, so the technology does
    // not end up with two.
    if (!tools_) {
        auto* tools = dynamic_cast<TTools*>(FindByClass(TTools::staticClass()));
        if (!tools) {
            tools = new TTools;
            AddElement(tools);
        }
        tools_ = tools;
    }
    return tools_.get();
}

int TTechnology::ToolCount() { return Tools()->GetCount(); }

TTool* TTechnology::ToolAt(int index) { return dynamic_cast<TTool*>(Tools()->GetItem(index)); }

TTool* TTechnology::FindTool(std::string_view name) { return dynamic_cast<TTool*>(Tools()->FindByName(name)); }

// The active tool is stored as a position, so it is checked against the list on each call: if
// three tools shrink to two, index 2 gives null. It reads tools_ directly and so never creates the
// list.
TTool* TTechnology::GetActiveTool() {
    TTools* tools = tools_.get();
    if (!tools || activeIndex_ < 0 || activeIndex_ >= static_cast<std::int32_t>(tools->MemberCount())) return nullptr;
    try {
        return dynamic_cast<TTool*>(tools->GetItem(activeIndex_));
    } catch (const std::exception&) {
        return nullptr;
    }
}

int TTechnology::ActiveIndex() { return activeIndex_; }

void TTechnology::SetActiveTool(TTool* tool) {
    TTools* tools = tools_.get();
    activeIndex_ = tools && tool ? tools->IndexOf(tool) : -1;
}

// With three tools, 0 to 2 are accepted, while 3 or -5 becomes -1, meaning no active tool.
void TTechnology::SetActiveIndex(int index) { activeIndex_ = index < 0 || index >= ToolCount() ? -1 : index; }

void TTechnology::SetToolToAdd(TTool* tool) { AddTool(tool); }

TTool* TTechnology::AddTool(TTool* tool) {
    Tools()->AddElement(tool);
    return tool;
}

TTool* TTechnology::CreateToolFromModel(TToolModel* model) {
    if (!model || model->ElementClassName.empty()) return nullptr;
    const std::string& className = model->ElementClassName;
    TElementClass cls = FindElementClass(className);
    if (!cls) {
        PostTextMessage(fw::msg::ErrorText, "Unknown class: " + className);
        return nullptr;
    }
    // Checked on the class, before anything is created, so a wrong class is reported without
    // constructing an object.
    if (!cls->inheritsFrom(TTool::staticClass())) {
        PostTextMessage(fw::msg::ErrorText, "Class: " + className + " is not a Tool");
        return nullptr;
    }
    TPersistent* made = cls->create();
    auto* tool = dynamic_cast<TTool*>(made);
    if (!tool) {
        delete made;
        return nullptr;
    }
    tool->SetName(model->GetName());
    std::unique_ptr<TTool> refused(tool);  // freed if the technology refuses it
    AddTool(tool);
    refused.release();
    // Tries to assign the tool as an object property first; if that is refused, its handle is
    // written to the property as text.
    if (!model->AttachToPropertyName.empty() && !SetObjectPropByName(this, model->AttachToPropertyName, tool))
        SetPropertyValue(model->AttachToPropertyName, std::to_string(fw::handleOf(tool)));
    // ApplyModel reads the model through SelfModel(), so the model has to be set first. When the
    // new tool is itself a technology, ApplyModel goes on to build its nested tools.
    tool->SetSelfModel(model);
    tool->ApplyModel();
    return tool;
}

// Unlike creation from a model, a class that yields no tool gives null without posting a text.
TTool* TTechnology::CreateTool(const fw::ClassInfo& cls, const std::string& name) {
    TPersistent* made = cls.create();
    auto* tool = dynamic_cast<TTool*>(made);
    if (!tool) {
        delete made;
        return nullptr;
    }
    tool->SetName(name);
    std::unique_ptr<TTool> refused(tool);  // freed if the technology refuses it
    AddTool(tool);
    return refused.release();
}

TTool* TTechnology::InsertTool(int index, TTool* tool) {
    Tools()->InsertElement(index, tool);
    return tool;
}

void TTechnology::SetToolToRemove(TTool* tool) { Tools()->RemoveElement(tool); }

void TTechnology::FreeTool(TTool* tool) {
    if (!tool) return;
    // A running tool is only marked. When its run ends, Execute posts the close again, and that
    // message leads back here with the tool no longer running.
    if (tool->IsRunning()) {
        tool->closeAfterRun_ = true;
        return;
    }
    TTools* tools = Tools();
    if (tools->IndexOf(tool) >= 0)
        tools->FreeElement(tool);
    else if (IndexOf(tool) >= 0)  // a tool held directly (a select technology's else tool)
        FreeElement(tool);
}

// One tool that refuses keeps the whole technology open. Nested technologies ask their own tools
// in turn, and an empty list agrees to close.
bool TTechnology::CanClose() {
    TTools* tools = Tools();
    const std::vector<TElement*> members = tools->Members();
    for (TElement* member : members)
        if (auto* tool = dynamic_cast<TTool*>(member); tool && !tool->CanClose()) return false;
    return true;
}

void TTechnology::ApplyModel() {
    TTool::ApplyModel();
    // Runs after the base has copied DynamicTool from the model, so the model's setting decides
    // whether tools are built.
    if (!DynamicTool) BuildFromModel();
}

namespace {
// The tool models whose tools are being built, outermost first: a model found
// among its own (nested) tools would build forever.
std::vector<const TToolModel*>& modelsInBuild() {
    static std::vector<const TToolModel*> models;
    return models;
}
}  // namespace

void TTechnology::BuildFromModel() {
    TToolModel* model = SelfModel();
    TOwnerEntity* container = !model || model->NoModelTools() ? nullptr : model->ModelTools();
    if (!container) return;
    auto& building = modelsInBuild();
    // If model A lists B and B lists A again, the list is [A, B] when A comes up the second time.
    // That inner tool has been created by then, but its own tools are not built and the recursion
    // ends.
    if (std::find(building.begin(), building.end(), model) != building.end()) {
        PostTextMessage(fw::msg::ErrorText, "Tool model: " + model->GetName() + " contains itself");
        return;
    }
    building.push_back(model);
    // Takes the model off the list on every way out, exceptions included. An entry left behind
    // would make a later build of the same model look like a loop.
    struct Done {
        std::vector<const TToolModel*>& list;
        ~Done() { list.pop_back(); }
    } done{building};
    const std::vector<TElement*> toolModels = container->Members();
    for (TElement* member : toolModels)
        if (auto* toolModel = dynamic_cast<TToolModel*>(member)) CreateToolFromModel(toolModel);
}

void TTechnology::TearDown() {
    // The values are read from the live tools, so they must be stored before FreeAll.
    StoreToModel();
    Tools()->FreeAll();
}

void TTechnology::StoreToModel() {
    TTool::StoreToModel();
    const std::vector<TElement*> members = Tools()->Members();
    for (TElement* member : members)
        if (auto* tool = dynamic_cast<TTool*>(member)) tool->StoreToModel();
}

void TTechnology::HandleToolClosed(TVamirMessage*& message, bool& handled) {
    // A sender that is not a tool becomes null, which FreeTool ignores; the message counts as
    // handled all the same.
    FreeTool(dynamic_cast<TTool*>(message->GetSender()));
    handled = true;
}

// --- TSeqTechnology ----------------------------------------------------------------------------

void TSeqTechnology::DoExecute() {
    MarkRun();
    if (IsEmpty()) return;
    const int count = ToolCount();
    for (int i = 0; i < count; ++i) {
        // Tools freed meanwhile (a close handled while a tool ran) shorten
        // the list.
        if (i >= ToolCount()) break;
        // Makes the tool about to run the active one; after the loop the last position reached
        // stays active.
        SetActiveIndex(i);
        TTool* tool = ToolAt(i);
        if (!tool) continue;
        tool->SetParameters(Parameters());
        tool->SetInput(GetInput());
        tool->Execute();
        // A close put off during the run is only posted when Execute ends, so the tool can still
        // be asked for its output. If the input is A and two tools make B and then C, the second
        // gets B, and both Input and Output end as C. A tool without output passes null on.
        SetOutput(tool->GetOutput());
        SetInput(GetOutput());
    }
}

// --- TSelectTechnology -------------------------------------------------------------------------

void TSelectTechnology::SetElseTool(TTool* tool) {
    if (!tool) return;
    elseTool_ = tool;
    // Added to the technology itself and not to the tool list, so ToolCount does not include it
    // and SelIndex cannot reach it.
    AddElement(tool);
}

void TSelectTechnology::DoExecute() {
    MarkRun();
    TTool* chosen = nullptr;
    const int count = ToolCount();
    // The range is checked first because ToolAt raises an error outside the list. With two tools,
    // SelIndex 2 or -1 falls through to the else tool, as does a member that is not a tool.
    if (count > 0 && SelIndex >= 0 && SelIndex < count) chosen = ToolAt(SelIndex);
    if (!chosen) chosen = GetElseTool();
    // With nothing to run, Output keeps its earlier value, though the technology already counts as
    // having run.
    if (!chosen) return;
    chosen->SetInput(GetInput());
    chosen->Execute();
    SetOutput(chosen->GetOutput());
}

namespace fw {
// CreateToolFromModel finds classes by name among the registered ones, so this has to run before a
// model can name one of these tools.
void registerTools() {
    RegisterElementClass(TProgressMessage::staticClass());
    RegisterElementClass(TToolProperties::staticClass());
    RegisterElementClass(TTool::staticClass());
    RegisterElementClass(TResultTool::staticClass());
    RegisterElementClass(TBooleanTool::staticClass());
    RegisterElementClass(TTechnology::staticClass());
    RegisterElementClass(TSeqTechnology::staticClass());
    RegisterElementClass(TSelectTechnology::staticClass());
}
}  // namespace fw
