/*
 * Reads the forest map's layers and builds the forestry hierarchy from them. The data model is
 * turned into a layer script, the script into loaded layers, and these are filed by block under
 * "LAYERS". The areas of block "DET" are then grouped, one at a time, into the "HIERARCHY" entity.
 * The script, the loaded layers and the collected areas are kept between runs and replaced or
 * emptied at the next one. "LAYERS" and "HIERARCHY" must already exist in "DATA", as nothing here
 * creates them.
 */
#include "programs/quellan/T_VostSel.h"

#include <memory>

#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "framework/T_grp.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "graphics/Geometry.h"
#include "map/E_Space.h"
#include "map/ModelCreator.h"
#include "map/ModelScript.h"
#include "programs/quellan/T_BlkLay.h"

namespace quellan {

TEntity* ObjectModelEntity(const std::string& name) {
    TWorld* world = World();
    if (!world) return nullptr;
    // A member of that name that is not an entity gives null, just like a missing one.
    return dynamic_cast<TEntity*>(world->GetObjectModel()->FindByName(name));
}

TElement* DataMember(const std::string& name) {
    TEntity* data = ObjectModelEntity("DATA");
    return data ? data->FindByName(name) : nullptr;
}

}  // namespace quellan

// --- TVostBasic ------------------------------------------------------------------------

FP_DEFINE_CLASS(TVostBasic,
    fw::wo<&Self::SetProtocol>("Protocol").notStored(),
    fw::ro<&Self::GetHierarchy>("Hierarchy").notStored(),
    fw::ro<&Self::GetDataModel>("DataModel").notStored())

void TVostBasic::SetProtocol(const std::string& text) {
    // Nothing is stored: writing the property sends the text as a message with this tool as its
    // sender.
    TVamirMessage::Send(std::make_unique<TVamirTextMessage>(fw::msg::ErrorText, this, nullptr, text));
}

TRectEntity* TVostBasic::GetHierarchy() { return dynamic_cast<TRectEntity*>(quellan::DataMember("HIERARCHY")); }

TEntity* TVostBasic::GetDataModel() { return quellan::ObjectModelEntity("DATAMODEL"); }

// --- TVostNacti ------------------------------------------------------------------------

FP_DEFINE_CLASS(TVostNacti, fw::field<&Self::Directory>("Directory"))

namespace {

// The grouping criterion of the hierarchy: one level per attribute, the
// stand group's areas in its member "GEOMETRY".
TEntity* HierarchyCriterion() {
    struct Level {
        const char* attribute;
        const char* nodeClass;
    };
    // The order is the nesting, from the outermost node to the innermost. The last entry also
    // receives the geometry below, so a level added after "SKUPINA" would take the areas over from
    // it.
    static const Level levels[] = {{"LHC", "TLHC"},
                                   {"ODDELENI", "TOddeleni"},
                                   {"DILEC", "TDilec"},
                                   {"POROST", "TPorost"},
                                   {"SKUPINA", "TPorostniSkupina"}};
    auto* criterion = new TOwnerEntity("Kriterium");
    for (const Level& level : levels) {
        auto* list = new TPropsAndClass();
        list->SetName(level.attribute);
        list->NextName(level.attribute);
        list->OwnerClassName = level.nodeClass;
        criterion->AddElement(list);
    }
    auto* last = static_cast<TPropsAndClass*>(criterion->Member(criterion->MemberCount() - 1));
    last->SocketName = "GEOMETRY";
    last->SocketClassName = "TAREASTRING";
    return criterion;
}

}  // namespace

void TVostNacti::DoExecute() {
    TVostBasic::DoExecute();
    SetBusy(true);
    // The destructor clears the busy state on every way out, including the early returns and
    // exceptions.
    struct NotBusy {
        TTool* tool;
        ~NotBusy() { tool->SetBusy(false); }
    } notBusy{this};

    // 1. The script of the layers to read.
    TEntity* dataModel = GetDataModel();
    if (!dataModel) return;
    auto creator = std::make_unique<TModelScriptCreator>();
    creator->DataDirectory = Directory;
    creator->SetInput(dataModel);
    creator->Execute();
    TModelScript* script = creator->Script();
    if (!script) return;
    // The earlier script is freed only once a new one exists; when none is made, the old one
    // stays.
    if (TEntity* old = script_.get()) FreeElement(old);
    // The script is moved from the creator to this tool, which keeps it for later runs.
    creator->RemoveElement(script);
    AddElement(script);
    script_ = script;

    // 2. The layers.
    TRectEntity* loaded = loaded_.get();
    if (loaded) {
        loaded->FreeAll();
        // Emptying the entity is not enough: its rectangle would still cover the layers of the
        // previous run.
        loaded->ResetRect();
    } else {
        loaded = new TRectEntity("Nactene vrstvy");
        AddElement(loaded);
        loaded_ = loaded;
    }
    {
        TModelByScriptCreator reader;
        reader.SetInput(script);
        reader.SetOutput(loaded);
        reader.Execute();
    }

    // 3. The layers by block into "LAYERS".
    auto* layers = dynamic_cast<TEntity*>(quellan::DataMember("LAYERS"));
    // A missing "LAYERS" skips only the filing; the hierarchy is still built from the loaded
    // layers.
    if (loaded->MemberCount() > 0 && layers) {
        TBlockLayersTool files;
        files.SetInput(loaded);
        files.SetOutput(layers);
        files.Execute();
    }

    // 4. The areas of "DET".
    TAreaString* det = det_.get();
    if (det) {
        det->ClearList();
    } else {
        det = new TAreaString("DETTEMP");
        AddElement(det);
        det_ = det;
    }
    {
        // Declared before the tool that writes into it, so it is destroyed after that tool.
        TRectEntity found;
        TFindBlockLayer find;
        find.LayerName = "DET";
        find.LayerType = "ARE";
        find.SetInput(loaded);
        find.SetOutput(&found);
        find.Execute();
        for (TElement* layer : found.Members())
            if (auto* areas = dynamic_cast<TEntity*>(layer))
                for (TElement* area : areas->Members()) det->AddElement(area);
        // The list is emptied before the entity goes out of scope, since the layers in it are
        // those of the loaded entity.
        found.ClearList();
    }
    // Without areas the existing hierarchy is left untouched. Past this point the count is at
    // least 1, so the progress range is valid.
    if (det->MemberCount() == 0) return;

    // 5. The hierarchy.
    TRectEntity* hierarchy = GetHierarchy();
    if (!hierarchy) return;
    TGroupper groupper;
    groupper.SetCriterion(HierarchyCriterion());
    groupper.SetOwnerClass("TRectEntity");
    groupper.DoItEmpty = false;
    // The output is set once and stays the same for all areas, so each run adds to the hierarchy
    // built so far.
    groupper.SetOutput(hierarchy);
    const auto areas = det->Members();
    const int count = static_cast<int>(areas.size());
    // Progress is reported about twenty times: 1000 areas give a step of 50. Below 20 areas the
    // division would give 0, and the remainder in the loop would then divide by zero, hence the 1.
    const int step = count >= 20 ? count / 20 : 1;
    BeginProgress("Vytváření lesnické hierarchie ...", 0, count - 1);
    for (int i = 0; i < count; ++i) {
        groupper.SetInput(areas[static_cast<std::size_t>(i)]);
        groupper.Execute();
        if (i % step == 0) ReportProgress(i);
    }
    EndProgress();
}
