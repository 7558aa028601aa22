#pragma once
// The map program's main tool: the options kept in an INI file, the start
// (cursors, options, help file, start script), the object-model entities of
// the map ("SOURCE", "DATA", "LAYERS", "THEMATIC"), the image tool that draws
// them into the host's picture, and the explorer, property editor and layer
// import it opens on framework messages.  The embeddable map panel drives it
// through its published methods.
#include <functional>
#include <string>

#include "framework/E_Class.h"
#include "programs/quellan/T_maintl.h"

class TCommandLine;
class TImageToolManager;
class TPageProjection;
class TRectEntity;
namespace map {
class PictureControl;
}

// Marks where the option properties begin.
class TBaseOptions : public TOwnerEntity {
    FP_CLASS(TBaseOptions, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};

class TOptions : public TBaseOptions {
    FP_CLASS(TOptions, TBaseOptions)
public:
    using TBaseOptions::TBaseOptions;
    std::string StartScript;
    std::string EndScript;  // kept and stored, not used
    std::string WorkingDirectory;
    std::string GetServiceDirectory() const { return serviceDirectory_; }
    // Empty: the program's folder.  Every write becomes the symbology's
    // symbol directory.
    void SetServiceDirectory(const std::string& directory);
    std::string DataDirectory;
    std::string ScriptDirectory;  // kept and stored, not used

    // The published properties that are options (those TOptions adds).
    static int FirstOptionIndex();

private:
    std::string serviceDirectory_;
};

class TMainTool : public TOldMainTool {
    FP_CLASS(TMainTool, TOldMainTool)
public:
    // As the class registry makes one (a panel that finds no world):
    // WorkingDirectory and DataDirectory are the current folder.
    TMainTool();
    // As the program makes its main tool: the options stay empty.
    struct ProgramStart {};
    explicit TMainTool(ProgramStart);
    ~TMainTool() override;

    // --- options
    TElement* GetOptions() override;
    void SetOptions(TElement* options) override;
    TOptions* Options();
    std::string WorkingDirectory() override;
    std::string IniFileName() override;
    void ReadOptions() override;
    void WriteOptions() override;

    // --- scripts
    TCommandLine* GetCommandLine();
    void SetCommandLine(TCommandLine* interpreter);
    void SetExecuteScript(const std::string& file);
    // In script mode the lines are run; outside it a first line "SCRIPT"
    // switches script mode on.
    void ScriptLines(const std::vector<std::string>& lines);

    // --- events
    std::function<void()> OnSelect;
    std::function<void(const std::string&)> OnToolDone;
    std::function<void(const std::string&)> OnToolChange;
    bool UseProtocol = false;
    TElement* Selected() const { return selected_.get(); }

    // --- the map
    TEntity* Source();
    TEntity* Data();
    // The object model's "LAYERS", else the member of "DATA", else a new one
    // in the object model.
    TEntity* Layers();
    TEntity* Thematic();
    TRectEntity* LayerByName(const std::string& name);
    // An empty name: the first map (an unnamed one made when there is none).
    TRectEntity* MapByName(const std::string& name);
    void AddToLayer(const std::string& layer, const std::string& kind, const std::string& path);
    void ClearMap(const std::string& map);
    void AddToMap(const std::string& map, const std::string& layer);
    void ShowMap(const std::string& map);
    void ReView();
    TPageProjection* Projection();
    void SetImage(map::PictureControl* image);
    // The image tool "ImageTool", made on first use when there is a picture.
    TImageToolManager* ImageTool();
    void SetDefaultInterpretScript();

    // --- messages
    void TextMessage(TVamirMessage* message) override;
    void ToolDone(TVamirMessage* message) override;
    void Close() override;
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

protected:
    // The start: cursors, options, help file, element index, start script.
    void DoExecute() override;

private:
    // Runs a window tool of the registered class on the element.
    void RunWindowTool(const char* className, TElement* input,
                       const std::vector<std::pair<const char*, std::string>>& properties);
    void ImportLayers();

    fw::Weak<TOptions> options_;
    fw::Weak<TCommandLine> commandLine_;
    fw::Weak<TImageToolManager> imageTool_;
    fw::Weak<TElement> selected_;
    map::PictureControl* image_ = nullptr;
    bool scriptMode_ = false;
};
