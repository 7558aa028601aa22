#pragma once
// Layer and model scripts: which layers make up a map, as text lines
//
//     LIN=+*.BLK          a layer: its kind and the path (or wildcard) of its sources
//     @Barva=3            an option of the layer above it
//     !DRUH=1,2
//
// and as elements (a TModelScript whose members are TLayerScripts).  A layer
// is expanded into path entries under a data directory (ExpandPaths); a
// script is written back as lines (TStringListFromModelScript) and regrouped
// by directory for the dynamic model (TModelScriptToDynamicModel).
//
// Paths are kept as written (Windows paths with drive letters and "\");
// they are mapped to this machine's paths only when a folder is listed.
#include <string>
#include <string_view>
#include <vector>

#include "framework/E_type.h"
#include "framework/T_Recurs.h"
#include "framework/Tools.h"
#include "graphics/Geometry.h"
#include "platform/fs/fs.h"

// The name of the path entries of a layer.
inline constexpr std::string_view kPathEntryName = "PATH";

// One layer line with its options and, once expanded, its path entries.
// Name is the layer kind as written.
class TLayerScript : public TRectEntity {
    FP_CLASS(TLayerScript, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    TLayerScript(const std::string& kind, const std::string& description);
    ~TLayerScript() override;

    std::string Description;
    // Whether Description begins with "+"; setting adds or removes it.
    bool GetGoIntoDirs() const { return !Description.empty() && Description[0] == '+'; }
    void SetGoIntoDirs(bool on);

    // The option list; null before the first option.
    TPropertyList* Options() const { return options_.get(); }
    // Takes the list (shared: it becomes a member) as the option list.
    void SetOptions(TPropertyList* options);
    // Adds the option, creating the option list on first use.
    void AddOption(TStringElement* option);
    // The path entries, in order.
    std::vector<TPathElement*> PathEntries() const;
    void AddPathEntry(TPathElement* entry);
    void FreePathEntries();

    // Also forgets the option list and empties Description.
    void FreeAll() override;

private:
    fw::Weak<TPropertyList> options_;
};

// A model script: its members are its layer scripts, in order.
class TModelScript : public TRectEntity {
    FP_CLASS(TModelScript, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    std::vector<TLayerScript*> Layers() const;
};

// Builds a model script line by line and expands it under DataDirectory.
// The script is a member of the creator (kept across runs); whoever keeps it
// beyond the creator adds it to an entity of its own.
class TModelScriptCreator : public TTool {
    FP_CLASS(TModelScriptCreator, TTool)
public:
    using TTool::TTool;

    std::string DataDirectory;
    // A layer line or an option line; other lines are ignored.
    void SetNextLayer(const std::string& line);
    // An option of the current layer (nothing without one).
    void SetNextLayerProperty(const std::string& line);
    // Every name/value member of the list, in order, as NextLayer.
    void SetLayers(TStringListElement* lines);

    TModelScript* Script() const { return script_.get(); }
    TLayerScript* CurrentLayer() const { return current_.get(); }

protected:
    // A string-list input is taken as Layers; an existing script is expanded
    // (failures ignored) and becomes the output.
    void DoExecute() override;

private:
    fw::Weak<TModelScript> script_;
    fw::Weak<TLayerScript> current_;
};

// Writes a model script back as lines: each layer line followed by its
// options (path entries are not written).  The output string list is a
// member of the tool.
class TStringListFromModelScript : public TRecursor {
    FP_CLASS(TStringListFromModelScript, TRecursor)
public:
    using TRecursor::TRecursor;
    bool ShouldProcessBefore(TElement*) override { return true; }
    void Process(TElement* element) override;

protected:
    void DoExecute() override;

private:
    fw::Weak<TStringListElement> lines_;
};

// Regroups an expanded model script by directory into a dynamic model
// (TDynamicModel): one model script per directory of the path entries, each
// holding one layer script per path entry.  A new dynamic model is a member
// of the tool.
class TModelScriptToDynamicModel : public TTool {
    FP_CLASS(TModelScriptToDynamicModel, TTool)
public:
    using TTool::TTool;

protected:
    void DoExecute() override;
};

// Walks a folder tree for FindRecursive: the entries of each folder that
// Accept takes are handed to AddFound, then FlushDirectory closes the folder.
class TDirSurfer {
public:
    virtual ~TDirSurfer() = default;
    virtual bool Accept(const platform::fs::Entry& entry);
    virtual void AddFound(const std::string& path);
    virtual void FlushDirectory();

    // Depth-first from the root (a Windows or native path): each folder's
    // matching entries, then its subfolders in listing order; a folder
    // reached again (through a symbolic link) is not entered twice.
    void Surf(const std::string& root, std::string_view mask, unsigned attributes);

    const std::vector<std::string>& Found() const { return found_; }

protected:
    unsigned attributes_ = 0;
    std::vector<std::string> pending_;  // the current folder's matches
    std::vector<std::string> found_;
};

// --- Import sources ------------------------------------------------------------------

class TImportSourceNode : public TOwnerElement {
    FP_CLASS(TImportSourceNode, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;
    std::string Path;
};

class TImportSource : public TOwnerEntity {
    FP_CLASS(TImportSource, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
    // A non-empty path becomes a new node member.
    virtual void AddNode(const std::string& path);
    std::vector<std::string> Paths() const;
};

class TFerumImportBlocks : public TImportSource {
    FP_CLASS(TFerumImportBlocks, TImportSource)
public:
    using TImportSource::TImportSource;
};

class TFerumImportLibraries : public TImportSource {
    FP_CLASS(TFerumImportLibraries, TImportSource)
public:
    using TImportSource::TImportSource;
};

class TFerumImportRasters : public TImportSource {
    FP_CLASS(TFerumImportRasters, TImportSource)
public:
    using TImportSource::TImportSource;
};

// Blocks, symbol libraries and rasters to import, each kept in a member
// source made on first use.
class TFerumImportSource : public TImportSource {
    FP_CLASS(TFerumImportSource, TImportSource)
public:
    using TImportSource::TImportSource;
    void SetNewBlock(const std::string& path);
    void SetNewLibrary(const std::string& path);
    void SetNewRaster(const std::string& path);
    TFerumImportBlocks* Blocks() const { return blocks_.get(); }
    TFerumImportLibraries* Libraries() const { return libraries_.get(); }
    TFerumImportRasters* Rasters() const { return rasters_.get(); }

private:
    fw::Weak<TFerumImportBlocks> blocks_;
    fw::Weak<TFerumImportLibraries> libraries_;
    fw::Weak<TFerumImportRasters> rasters_;
};

namespace map {

// "name=value" split at the first "=", both sides trimmed of blanks; false
// without "=".
bool SplitScriptLine(std::string_view line, std::string& name, std::string& value);
// A layer kind: LIN, ARE, PNT, TXT, LINSYM, ELEMENT or RAS, in any case.
bool IsLayerKind(std::string_view name);
// The first character is one of ! + - < > @.
bool IsOptionName(std::string_view name);

// The layer kind for a file extension (upper case, with its dot).
std::string KindForExtension(std::string_view extension);
bool IsBlockFileExtension(std::string_view extension);
// True when the path holds ":" or begins with "\" (or "/", a native path).
bool IsAbsolutePath(std::string_view path);
// The directory part (up to and including the last "\", "/" or ":") and the
// file part of a path.
std::string DirectoryPart(std::string_view path);
std::string FilePart(std::string_view path);
// The text with a trailing "\" (kept when it ends in "\" or "/").
std::string WithTrailingBackslash(std::string_view directory);

// Entries matching the mask in the tree below the root whose attributes
// share a bit with `attributes` or are all clear: each folder's matches
// sorted without regard to case, then its subfolders; empty when none.
std::vector<std::string> FindRecursive(const std::string& root, std::string_view mask, unsigned attributes);
// The entries of one folder matching the mask whose attributes share a bit
// with `attributes`, in listing order, each as directory + name.
std::vector<std::string> FindInDirectory(const std::string& directory, std::string_view mask,
                                         unsigned attributes);

// Replaces the layer's path entries by the expansion of its Description
// under the data directory (nothing for an ELEMENT layer).
void ExpandPaths(TLayerScript* layer, const std::string& dataDirectory);
void ExpandModelScript(TModelScript* script, const std::string& dataDirectory);

void registerModelScripts();

}  // namespace map
