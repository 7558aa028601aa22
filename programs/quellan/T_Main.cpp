/*
 * Runs the map program around one tool that makes its parts on demand: the options, the script
 * interpreter and the image tool are created at first request and held through weak references.
 * Starting prepares the options and then runs a script; closing writes the options and the source
 * entity. Layers are read by a script creator followed by a model creator, gathered under
 * "LAYERS", put into maps under "THEMATIC" and drawn when a map is shown. Framework messages come
 * in through one switch, which opens windows, informs the callbacks or passes them to the base
 * class.
 */
#include "programs/quellan/T_Main.h"

#include <filesystem>
#include <memory>

#include "framework/T_cmdln.h"
#include "framework/T_grp.h"
#include "framework/T_saver.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "graphics/Geometry.h"
#include "graphics/Interpret.h"
#include "graphics/Projection.h"
#include "map/E_bgi.h"
#include "map/ModelCreator.h"
#include "map/ModelScript.h"
#include "map/T_ImgTol.h"
#include "map/T_tiscre.h"
#include "platform/fs/fs.h"
#include "platform/fs/settings.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace stdfs = std::filesystem;
namespace text = platform::text;

// --- TOptions ------------------------------------------------------------------------------

FP_DEFINE_CLASS(TBaseOptions)
FP_DEFINE_CLASS(TOptions,
    fw::field<&Self::StartScript>("StartScript"),
    fw::field<&Self::EndScript>("EndScript"),
    fw::field<&Self::WorkingDirectory>("WorkingDirectory"),
    fw::prop<&Self::GetServiceDirectory, &Self::SetServiceDirectory>("ServiceDirectory"),
    fw::field<&Self::DataDirectory>("DataDirectory"),
    fw::field<&Self::ScriptDirectory>("ScriptDirectory"))

void TOptions::SetServiceDirectory(const std::string& directory) {
    serviceDirectory_ = directory.empty() ? quellan::AdresarProgramu().string() : directory;
    // "C:\MAPA\" becomes "C:\MAPA". The loop stops at one character, so a plain "/" survives.
    while (serviceDirectory_.size() > 1 && (serviceDirectory_.back() == '\\' || serviceDirectory_.back() == '/'))
        serviceDirectory_.pop_back();
    ferum::SetSymbolDirectory(serviceDirectory_);
}

// Properties below this index are inherited ones; reading and writing the INI file start here so
// that those stay out of it.
int TOptions::FirstOptionIndex() { return TBaseOptions::staticClass().propCount(); }

// --- TMainTool -----------------------------------------------------------------------------

FP_DEFINE_CLASS(TMainTool,
    fw::prop<[](TMainTool& t) { return static_cast<TElement*>(t.Options()); },
             [](TMainTool& t, TElement* o) { t.SetOptions(o); }>("Options").notStored(),
    fw::prop<&Self::GetCommandLine, &Self::SetCommandLine>("CommandLine").notStored(),
    fw::wo<&Self::SetExecuteScript>("ExecuteScript").notStored(),
    fw::ro<&Self::Projection>("Projection").notStored(),
    fw::field<&Self::UseProtocol>("UseProtocol"))

TMainTool::TMainTool() {
    const std::string current = stdfs::current_path().string();
    Options()->WorkingDirectory = current;
    Options()->DataDirectory = current;
}

// Nothing is filled in here; the options element itself is made when Options() is first called.
TMainTool::TMainTool(ProgramStart) {}

TMainTool::~TMainTool() = default;

TElement* TMainTool::GetOptions() { return Options(); }

TOptions* TMainTool::Options() {
    // The options are added to this tool as a member, and options_ only refers to them. Whenever
    // the reference is empty, a new set is made, so callers never get null.
    if (!options_) {
        auto* options = new TOptions("Options");
        AddElement(options);
        options_ = options;
    }
    return options_.get();
}

void TMainTool::SetOptions(TElement* options) {
    auto* given = dynamic_cast<TOptions*>(options);
    // Null, an element of another class and the options already in use are ignored. Without the
    // last test the current options would be taken out and added again.
    if (!given || given == options_.get()) return;
    if (TOptions* previous = options_.get()) RemoveElement(previous);
    options_ = given;
    AddElement(given);
}

std::string TMainTool::WorkingDirectory() {
    // Without a working folder the options file lies in the suite's
    // configuration folder (not in the root of a drive).
    const std::string& dir = Options()->WorkingDirectory;
    if (dir.empty()) return platform::SuiteSettings::configDir().string() + "/";
    const char last = dir.back();
    // "C:\MAPA" gives "C:\MAPA\". The result ends in a separator in every case, so IniFileName can
    // append the file name directly.
    return last == '\\' || last == '/' ? dir : dir + "\\";
}

std::string TMainTool::IniFileName() {
    // An INI file named by an argument goes before the one built from the working folder and the
    // program's title.
    const std::string named = quellan::ArgumentSPriponou(".INI");
    if (!named.empty()) return named;
    return WorkingDirectory() + Application().GetTitle() + ".INI";
}

void TMainTool::ReadOptions() {
    TOptions* options = Options();
    // The file name is settled before the loop. Reading WorkingDirectory may change what
    // IniFileName returns afterwards, so a later write can go to another folder than this read.
    platform::ini::IniFile ini(IniFileName());
    const fw::ClassInfo& cls = options->classInfo();
    for (int i = TOptions::FirstOptionIndex(); i < cls.propCount(); ++i) {
        const std::string& name = cls.prop(i).name;
        // The present value serves as the default, so a key missing from the INI file leaves the
        // option as it is. Values go through the published properties, which means
        // ServiceDirectory runs its setter: an empty one turns into the program's folder, and the
        // symbol directory is set.
        const std::string value = ini.readString("Options", name, options->GetPropertyValue(name));
        options->SetPropertyValue(name, value);
    }
}

void TMainTool::WriteOptions() {
    TOptions* options = Options();
    // A failed write of the INI file is reported and does not keep the source entity from being
    // saved below. The saver stands outside the block, so its own exceptions reach the caller.
    try {
        platform::ini::IniFile ini(IniFileName());
        const fw::ClassInfo& cls = options->classInfo();
        for (int i = TOptions::FirstOptionIndex(); i < cls.propCount(); ++i) {
            const std::string& name = cls.prop(i).name;
            ini.writeString("Options", name, options->GetPropertyValue(name));
        }
    } catch (const std::exception& e) {
        PostTextMessage(fw::msg::ErrorText, e.what());
    }
    TVamirSaver saver((quellan::AdresarProgramu() / "SOURCE.VMR").string());
    saver.SetInput(Source());
    saver.Execute();
}

TCommandLine* TMainTool::GetCommandLine() {
    if (!commandLine_) {
        auto* interpreter = new TCommandLine("Hlavní interpret jazyka QTL");
        AddTool(interpreter);
        commandLine_ = interpreter;
    }
    return commandLine_.get();
}

void TMainTool::SetCommandLine(TCommandLine* interpreter) {
    // Null is refused, so this setter cannot take the interpreter away; it can only put another in
    // its place.
    if (!interpreter || interpreter == commandLine_.get()) return;
    if (TCommandLine* previous = commandLine_.get()) SetToolToRemove(previous);
    commandLine_ = interpreter;
    AddTool(interpreter);
}

void TMainTool::SetExecuteScript(const std::string& file) {
    // An empty name is allowed and does nothing, which lets the start pass on an unset
    // StartScript.
    if (file.empty()) return;
    TCommandLine* interpreter = GetCommandLine();
    interpreter->SetFileName(file);
    interpreter->Execute();
}

void TMainTool::ScriptLines(const std::vector<std::string>& lines) {
    if (!scriptMode_) {
        // The word is trimmed and compared without case, so " script " counts. The call that
        // switches the mode on runs none of its lines; running begins with the next call. The mode
        // is not switched off again in this class.
        if (!lines.empty() && text::asciiUpper(text::trim(lines.front())) == "SCRIPT") scriptMode_ = true;
        return;
    }
    TCommandLine* interpreter = GetCommandLine();
    // The interpreter is shared with SetExecuteScript, so the lines and the file name of an
    // earlier run are cleared before the new lines go in.
    interpreter->Line.clear();
    interpreter->SetFileName("");
    for (const std::string& line : lines) interpreter->SetNextLine(line);
    interpreter->Execute();
    SendMessage(21, this);
}

void TMainTool::DoExecute() {
    TTool::DoExecute();
    LoadCursors();
    // The options have to be ready before the script is chosen below, because StartScript is one
    // of them.
    InitOptions();
    stdfs::path help = quellan::AdresarProgramu() / Application().GetTitle();
    // The extension is appended to the string, not set through the path, so a title with a dot in
    // it is kept whole: "Mapa 1.2" gives "Mapa 1.2.HLP".
    Application().HelpFile = help.string() + ".HLP";
    auto* index = new TElementIndex();
    AddElement(index);
    const std::string script = quellan::ArgumentSPriponou(".QTL");
    // A .QTL file given as an argument replaces the StartScript of the options for this run.
    SetExecuteScript(script.empty() ? Options()->StartScript : script);
}

// --- the map's entities --------------------------------------------------------------------

namespace {
template <class T>
T* FindOrMake(TEntity* parent, const std::string& name) {
    // A null parent gives null, which lets the lookups be chained: without a world ObjectModel()
    // is null, then Data(), then Thematic(). A member of the right name but another class does not
    // count as found.
    if (!parent) return nullptr;
    if (auto* found = dynamic_cast<T*>(parent->FindByName(name))) return found;
    auto* made = new T(name);
    parent->AddElement(made);
    return made;
}
TEntity* ObjectModel() {
    TWorld* world = World();
    return world ? world->GetObjectModel() : nullptr;
}
}  // namespace

TEntity* TMainTool::Source() { return FindOrMake<TOwnerEntity>(ObjectModel(), "SOURCE"); }
TEntity* TMainTool::Data() { return FindOrMake<TOwnerEntity>(ObjectModel(), "DATA"); }

TEntity* TMainTool::Layers() {
    TEntity* model = ObjectModel();
    if (!model) return nullptr;
    if (auto* found = dynamic_cast<TEntity*>(model->FindByName("LAYERS"))) return found;
    if (TEntity* data = dynamic_cast<TEntity*>(model->FindByName("DATA")))
        if (auto* found = dynamic_cast<TEntity*>(data->FindByName("LAYERS"))) return found;
    return FindOrMake<TRectEntity>(model, "LAYERS");
}

TEntity* TMainTool::Thematic() { return FindOrMake<TRectEntity>(Data(), "THEMATIC"); }

TRectEntity* TMainTool::LayerByName(const std::string& name) {
    TEntity* layers = Layers();
    if (!layers) return nullptr;
    if (auto* found = dynamic_cast<TRectEntity*>(layers->FindByName(name))) return found;
    // New layers are made as interpret layers so that AddToLayer can record the type and path on
    // them.
    auto* layer = new TInterpretLayer(name);
    layers->AddElement(layer);
    return layer;
}

TRectEntity* TMainTool::MapByName(const std::string& name) {
    TEntity* thematic = Thematic();
    if (!thematic) return nullptr;
    if (name.empty()) {
        for (TElement* m : thematic->Members())
            if (auto* first = dynamic_cast<TRectEntity*>(m)) return first;
    } else if (auto* found = dynamic_cast<TRectEntity*>(thematic->FindByName(name))) {
        return found;
    }
    auto* map = new TRectEntity(name);
    thematic->AddElement(map);
    return map;
}

void TMainTool::AddToLayer(const std::string& layerName, const std::string& kind, const std::string& path) {
    TModelScriptCreator script;
    // The script gets a single line of the form kind=path, which the second creator turns into a
    // model.
    script.SetNextLayer(kind + "=" + path);
    script.Execute();
    TModelByScriptCreator creator;
    creator.SetInput(script.Script());
    creator.Execute();
    auto* model = dynamic_cast<TRectEntity*>(creator.GetOutput());
    if (model) {
        // The creator is local and the model has to outlive it, so the model is detached first.
        // From here on it belongs to this function until the layer takes it; with no layer it is
        // deleted below.
        creator.RemoveElement(model);
        model->SetName(kind);
    }
    TRectEntity* layer = LayerByName(layerName);
    if (auto* group = dynamic_cast<TInterpretLayer*>(layer)) {
        group->LayerType = kind;
        group->Path = path;
    }
    if (model) {
        if (layer)
            layer->AddAndExtend(model);
        else
            delete model;
    }
    // This is called even when no model came out, so listeners cannot take it as proof that the
    // layer has grown.
    if (OnToolDone) OnToolDone("TModelByScriptCreator");
}

void TMainTool::ClearMap(const std::string& name) {
    TEntity* thematic = Thematic();
    if (!thematic) return;
    TElement* found = nullptr;
    // An empty name means the first member here. Unlike MapByName, this makes no map when none is
    // found.
    if (name.empty()) {
        if (thematic->MemberCount() > 0) found = thematic->Member(0);
    } else {
        found = thematic->FindByName(name);
    }
    if (auto* map = dynamic_cast<TEntity*>(found)) {
        // The list is copied because RemoveElement changes the one being walked.
        const std::vector<TElement*> members = map->Members();
        for (TElement* m : members) map->RemoveElement(m);
    }
}

void TMainTool::AddToMap(const std::string& mapName, const std::string& layerName) {
    // Both lookups create what they do not find, so an unknown name yields a new empty layer or
    // map, not an error.
    TRectEntity* layer = LayerByName(layerName);
    TRectEntity* map = MapByName(mapName);
    if (layer && map) map->AddAndExtend(layer);
}

void TMainTool::ShowMap(const std::string& name) {
    TRectEntity* map = MapByName(name);
    TImageToolManager* tool = ImageTool();
    // MapByName may just have made an empty map; the member count keeps that from being drawn and
    // from replacing the picture on show.
    if (!map || map->MemberCount() == 0 || !tool) return;
    SetDefaultInterpretScript();
    tool->SetInput(map);
    tool->Execute();
}

void TMainTool::ReView() {
    // The reference is used directly, not ImageTool(), so that a redraw does not create the tool
    // before anything has been shown.
    if (TImageToolManager* tool = imageTool_.get()) tool->Execute();
}

TPageProjection* TMainTool::Projection() {
    TImageToolManager* tool = imageTool_.get();
    return tool ? dynamic_cast<TPageProjection*>(tool->GetProjection()) : nullptr;
}

void TMainTool::SetImage(map::PictureControl* image) {
    // The picture is only borrowed, so the host must keep it alive while it is set here. It is
    // remembered for a tool made later; an existing tool gets it at once.
    image_ = image;
    if (TImageToolManager* tool = imageTool_.get()) tool->SetImage(image);
}

TImageToolManager* TMainTool::ImageTool() {
    if (!imageTool_ && image_) {
        try {
            TImageToolManager* tool = TImageToolManager::Create(image_);
            tool->SetName("ImageTool");
            tool->SetPageColor(0xFFFFFF);
            AddTool(tool);
            // The reference must be set before the script is, since SetDefaultInterpretScript
            // returns at once while it is empty. If creating the tool throws, the reference stays
            // empty and the next call tries again.
            imageTool_ = tool;
            SetDefaultInterpretScript();
        } catch (const std::exception& e) {
            PostTextMessage(fw::msg::ErrorText, e.what());
        }
    }
    return imageTool_.get();
}

void TMainTool::SetDefaultInterpretScript() {
    TImageToolManager* tool = imageTool_.get();
    if (!tool) return;
    TUniversalFerumScriptCreator creator;
    creator.Execute();
    // The script is taken out of the local creator before that is destroyed. When there is none,
    // the tool keeps the script it has.
    if (TInterpretScript* script = creator.TakeScript()) tool->SetInterpretScript(script);
}

// --- messages ------------------------------------------------------------------------------

void TMainTool::TextMessage(TVamirMessage* message) {
    if (UseProtocol) TOldMainTool::TextMessage(message);
}

void TMainTool::ToolDone(TVamirMessage* message) {
    TElement* sender = message->GetSender();
    if (!sender) return;
    // The name is copied before the base class handles the message, so the callback does not
    // depend on the sender still existing afterwards.
    const std::string name = sender->GetName();
    TOldMainTool::ToolDone(message);
    if (OnToolDone) OnToolDone(name);
}

void TMainTool::Close() { WriteOptions(); }

void TMainTool::RunWindowTool(const char* className, TElement* input,
                              const std::vector<std::pair<const char*, std::string>>& properties) {
    // A program that has not registered the window class simply opens no window.
    if (!FindElementClass(className)) return;
    auto* tool = dynamic_cast<TTool*>(CreateElementByClassName(className));
    if (!tool) return;
    AddTool(tool);
    // Properties and input are set before Execute, so the window already has them when it runs.
    for (const auto& [name, value] : properties) tool->SetPropertyValue(name, value);
    tool->SetInput(input);
    tool->Execute();
}

void TMainTool::ImportLayers() {
    if (!FindElementClass("TLayerImportDialog")) return;
    try {
        // The dialog is owned here and not added as a tool. It has to live until the script
        // creator has run, because the lines read from it are its output.
        std::unique_ptr<TTool> dialog(dynamic_cast<TTool*>(CreateElementByClassName("TLayerImportDialog")));
        if (!dialog) return;
        dialog->SetPropertyValue("InitialDir", Options()->DataDirectory);
        dialog->Execute();
        auto* lines = dynamic_cast<TStringListElement*>(dialog->GetOutput());
        if (!lines) return;
        TModelScriptCreator script;
        script.DataDirectory = Options()->DataDirectory;
        script.SetInput(lines);
        script.Execute();
        TModelByScriptCreator creator;
        creator.SetInput(script.Script());
        creator.Execute();
        auto* model = dynamic_cast<TRectEntity*>(creator.GetOutput());
        if (!model || !ObjectModel()) return;
        // The model leaves the local creator only after the object model is known to exist;
        // otherwise it stays with the creator.
        creator.RemoveElement(model);
        model->SetName("DATA");
        ObjectModel()->AddElement(model);
    } catch (const std::exception&) {
        // The object model stays as it was.
    }
}

void TMainTool::HandleMessage(TVamirMessage*& message, bool& handled) {
    if (!message) return;
    switch (message->GetMessage()) {
        case fw::msg::Close:
            Close();
            handled = true;
            return;
        case 27:
            // Without a listener the message is left unhandled.
            if (dynamic_cast<TTool*>(message->GetSender()) && OnToolChange) {
                OnToolChange(message->GetSender()->GetName());
                handled = true;
            }
            return;
        case 36:
            RunWindowTool("TExplorer", message->GetData(), {{"Modal", "True"}});
            handled = true;
            return;
        case 37:
            RunWindowTool("TExplorer", message->GetData(), {{"ShowOwners", "True"}, {"Caption", "Model vlastníků"}});
            handled = true;
            return;
        case 56:
            RunWindowTool("TObjectPropertyEditor", message->GetData(), {});
            handled = true;
            return;
        case 84:
            ImportLayers();
            handled = true;
            return;
        case 164:
            // The selection is stored first so that OnSelect can read it through Selected().
            selected_ = message->GetData();
            if (OnSelect) OnSelect();
            handled = true;
            return;
        // These messages are marked as handled without any action, which keeps them from the base
        // class.
        case 17:
        case 25:
        case 26:
        case 87:
        case 92:
        case 93:
        case 94:
        case 97:
        case 169:
            handled = true;
            return;
        default:
            TOldMainTool::HandleMessage(message, handled);
    }
}
