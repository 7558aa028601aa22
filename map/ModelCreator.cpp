/*
 * Turns a model script into a tree of map elements. For each layer line DoExecute either creates
 * one element by class name or gathers what its paths yield in a new TInterpretLayer, and
 * AddToModel collects the results in one rectangle entity, the output. TDynamicModel runs such a
 * creator for the script at the index asked for, takes the model out of the tool and keeps only
 * that one. The old model has to be released before the next is built, because both use the
 * world's register.
 */
#include "map/ModelCreator.h"

#include <filesystem>
#include <memory>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/Worlds.h"
#include "graphics/Interpret.h"
#include "map/T_FerBlk.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace text = platform::text;

// --- TModelByScriptCreator ---------------------------------------------------------------

FP_DEFINE_CLASS(TModelByScriptCreator,
    fw::field<&Self::MinX>("MinX"),
    fw::field<&Self::MinY>("MinY"),
    fw::field<&Self::MaxX>("MaxX"),
    fw::field<&Self::MaxY>("MaxY"),
    fw::field<&Self::CutLayer>("CutLayer"),
    fw::field<&Self::OnNewObject>("OnNewObject"),
    fw::wo<&Self::SetDeltaX>("DeltaX").notStored(),
    fw::wo<&Self::SetDeltaY>("DeltaY").notStored(),
    fw::wo<&Self::SetWidth>("Width").notStored(),
    fw::wo<&Self::SetHeight>("Height").notStored(),
    fw::ro<&Self::CenterX>("CenterX").notStored(),
    fw::ro<&Self::CenterY>("CenterY").notStored())

namespace {

std::string WithoutAt(const std::string& name) { return !name.empty() && name[0] == '@' ? name.substr(1) : name; }

std::string UpperExtension(const std::filesystem::path& path) {
    return text::asciiUpper(path.extension().string());
}

}  // namespace

// Options that are not string elements are skipped, and a null list leaves the new element with
// its defaults.
TElement* TModelByScriptCreator::CreateElement(const std::string& className, TEntity* options) {
    TElement* element = CreateElementByClassName(className);
    if (!element || !options) return element;
    for (TElement* m : options->Members())
        if (auto* option = dynamic_cast<TStringElement*>(m))
            SetPropByName(element, WithoutAt(option->GetName()), option->Value());
    return element;
}

void TModelByScriptCreator::AddToModel(TElement* element) {
    if (!element) return;
    // Callers can add before any run, so the container is made on demand. The tool gets it as a
    // member and result_ refers to it only weakly.
    if (!result_) {
        auto* made = new TRectEntity();
        result_ = made;
        AddElement(made);
    }
    result_->AddAndExtend(element);
}

TElement* TModelByScriptCreator::CreateLayer(const std::string& kind, const std::string& path, TEntity* options) {
    // For this kind the path is a class name, so it is dealt with before anything treats it as a
    // file path.
    if (text::equalAsciiNoCase(kind, "ELEMENT")) return CreateElement(path, options);
    std::filesystem::path native;
    // A path that cannot be converted only costs its own layer; the rest of the script is still
    // built.
    try {
        native = platform::fs::toNative(path);
    } catch (const std::exception&) {
        return nullptr;
    }
    // With an error code the directory test answers false for a missing path and does not throw.
    std::error_code ec;
    if (std::filesystem::is_directory(native, ec))
        return UpperExtension(native) == ".BLK" ? ReadBlockLayer(kind, path, options) : nullptr;
    // Shape, grid and design files are known sources that are not read.
    return nullptr;
}

TElement* TModelByScriptCreator::ReadBlockLayer(const std::string& kind, const std::string& blockDir,
                                                TEntity* options) {
    const bool windowed = WindowSet();
    if (windowed) {
        // A local window for a quick test: a block that lies outside is left before a reader is
        // made for it.
        TRectEntity window;
        window.SetRectangle(new TRectangle(MinX, MinY, MaxX, MaxY));
        if (!BlockMeetsWindow(blockDir, &window)) return nullptr;
    }
    TFerumBlokReader reader(blockDir);
    reader.SetFilter(BuildKindFilter(kind, options));
    reader.ApplyOptions(options);
    reader.OnNewObject = OnNewObject;
    // Needs a window of its own, since the one above existed only for the test. Without CutLayer a
    // block that meets the window is read whole.
    if (windowed && CutLayer) {
        auto* window = new TRectEntity();
        window->SetRectangle(new TRectangle(MinX, MinY, MaxX, MaxY));
        reader.SetWindow(window);
    }
    // Stays null for a kind not listed below, and DoExecute then skips the path.
    TElement* layer = nullptr;
    if (kind == "LIN")
        layer = reader.ReadLines();
    else if (kind == "PNT")
        layer = reader.ReadPoints();
    else if (kind == "ARE")
        layer = reader.ReadAreas();
    else if (kind == "TXT")
        layer = reader.ReadTexts();
    else if (kind == "LINSYM")
        layer = reader.ReadLineSymbols();
    // The reader has already used the same options for reading; here they also become properties
    // of the finished layer.
    if (layer && options) {
        for (TElement* m : options->Members())
            if (auto* option = dynamic_cast<TStringElement*>(m))
                layer->SetPropertyValue(WithoutAt(option->GetName()), option->Value());
    }
    return layer;
}

void TModelByScriptCreator::DoExecute() {
    TTool::DoExecute();
    auto* script = dynamic_cast<TModelScript*>(GetInput());
    if (!script) return;
    // A rectangle entity already set as output is added to, not emptied, so a second run on it
    // puts its layers beside those of the first.
    result_ = dynamic_cast<TRectEntity*>(GetOutput());
    if (!result_) {
        auto* made = new TRectEntity();
        result_ = made;
        AddElement(made);
    }
    for (TLayerScript* layerScript : script->Layers()) {
        const std::string kind = layerScript->GetName();
        TPropertyList* options = layerScript->Options();
        if (text::equalAsciiNoCase(kind, "ELEMENT")) {
            // An unknown class gives null, which AddToModel ignores, so the line is simply left
            // out.
            AddToModel(CreateElement(layerScript->Description, options));
            continue;
        }
        // Made only once a path has yielded something. Of three paths with one readable, the layer
        // holds one member; with none readable, the model gets no empty layer.
        TInterpretLayer* layer = nullptr;
        for (TPathElement* entry : layerScript->PathEntries()) {
            TElement* read = CreateLayer(kind, entry->Value(), options);
            if (!read) continue;
            if (!layer) layer = new TInterpretLayer();
            layer->AddAndExtend(read);
        }
        if (!layer) continue;
        layer->SetName(map::FilePart(layerScript->Description));
        layer->Path = layerScript->Description;
        layer->LayerType = kind;
        AddToModel(layer);
    }
    SetOutput(result_.get());
}

// --- TDynamicModel -------------------------------------------------------------------------

FP_DEFINE_CLASS(TDynamicModel,
    fw::prop<&Self::GetActualModel, &Self::SetActualModel>("ActualModel").notStored(),
    fw::prop<&Self::GetActualIndex, &Self::SetActualIndex>("ActualIndex").notStored(),
    fw::prop<&Self::GetActive, &Self::SetActive>("Active"))

TDynamicModel::~TDynamicModel() { SetActualModel(nullptr); }

void TDynamicModel::SetActualModel(TElement* model) {
    // Setting the held model again must not delete it. Null goes on, as that is how a model is
    // released.
    if (model == model_.get() && model) return;
    if (TElement* held = model_.get()) {
        // The reference is cleared before the delete, so code that runs during it does not find
        // the dying model here.
        model_.reset();
        delete held;
        // The objects registered while the old model was built go with it.
        if (TWorld* world = World())
            if (TObjectModel* objects = world->GetObjectModel())
                if (TElement* reg = objects->FindByName("TRegister")) objects->FreeElement(reg);
    }
    model_ = model;
}

void TDynamicModel::SetActualIndex(std::int32_t index) {
    // The same index never builds again, even when its model could not be built or has been
    // released since. Choosing another index first forces a new build.
    if (index == index_) return;
    // Has to come before the build. Releasing a model also frees the register, and done afterwards
    // that would take the objects registered for the new model. As nothing is held when the new
    // model is set below, the register then stays.
    SetActualModel(nullptr);
    // Stored even when it is out of range; no model is held then.
    index_ = index;
    if (index < 0 || index >= static_cast<std::int32_t>(MemberCount())) return;
    // The base version is named because the override, while active, would answer a model and not
    // the script.
    auto* script = dynamic_cast<TModelScript*>(TOwnerEntity::GetItem(index));
    if (!script) return;
    auto creator = std::make_unique<TModelByScriptCreator>();
    creator->SetInput(script);
    creator->Execute();
    TElement* built = creator->GetOutput();
    // The model outlives the tool.
    if (built) creator->RemoveElement(built);
    SetActualModel(built);
}

// While active, each new index frees the model answered before, so a loop over the members must
// not keep earlier pointers. An index out of range answers null.
TElement* TDynamicModel::GetItem(int index) {
    if (!active_) return TOwnerEntity::GetItem(index);
    SetActualIndex(index);
    return GetActualModel();
}

namespace map {
void registerModelCreators() {
    RegisterElementClass(TModelByScriptCreator::staticClass());
    RegisterElementClass(TDynamicModel::staticClass());
}
}  // namespace map
