/*
 * Turns name=value lines into a tree of layer elements, expands layer descriptions into path
 * entries, and converts the tree back into lines or into groups by directory. TModelScriptCreator
 * drives the first two steps: lines must arrive in order, because an option goes to the layer made
 * last, and its run expands the layers after the lines are read. TModelScriptToDynamicModel makes
 * one copy per path entry, so a script that was not expanded yields no groups, while
 * TStringListFromModelScript needs just the text. New elements become members of an entity and are
 * remembered through weak references. A separate set of elements at the end collects import paths
 * by kind.
 */
#include "map/ModelScript.h"

#include <algorithm>
#include <set>

#include "framework/E_Class.h"
#include "framework/StrHelpers.h"
#include "map/ModelCreator.h"
#include "platform/text/text.h"

namespace fs = platform::fs;
namespace text = platform::text;

// --- Script lines and paths -----------------------------------------------------------

namespace map {

// Later "=" signs stay in the value: "@A=b=c" gives "@A" and "b=c". "=x" succeeds with an empty
// name, so callers test the name too. On false the two outputs are left untouched.
bool SplitScriptLine(std::string_view line, std::string& name, std::string& value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    name = TrimBlanks(line.substr(0, eq));
    value = TrimBlanks(line.substr(eq + 1));
    return true;
}

// The whole name must match, so "LINX" is no kind. SetNextLayer asks this first to decide whether
// a line opens a new layer.
bool IsLayerKind(std::string_view name) {
    for (std::string_view kind : {"LIN", "ARE", "PNT", "TXT", "LINSYM", "ELEMENT", "RAS"})
        if (text::equalAsciiNoCase(name, kind)) return true;
    return false;
}

// The empty test has to come first, since name[0] of an empty view is undefined.
bool IsOptionName(std::string_view name) {
    return !name.empty() && std::string_view("!+-<>@").find(name[0]) != std::string_view::npos;
}

// The comparison is exact, so the caller must convert to upper case: ".ARE" gives ARE, but ".are"
// matches nothing and falls through to the default LIN.
std::string KindForExtension(std::string_view extension) {
    struct Pair {
        std::string_view ext, kind;
    };
    static constexpr Pair kTable[] = {
        {".ARE", "ARE"}, {".LIN", "LIN"}, {".PNT", "PNT"}, {".TBX", "TXT"}, {".TTX", "TXT"},
        {".CRD", "LIN"}, {".RAS", "RAS"}, {".RAK", "RAS"}, {".TIF", "RAS"}, {".CIT", "RAS"},
        {".BMP", "RAS"}, {".SHP", "ARE"}};
    for (const Pair& p : kTable)
        if (extension == p.ext) return std::string(p.kind);
    return "LIN";
}

// A narrower set than the table above: ".SHP" maps to the kind ARE there but is no block file
// here.
bool IsBlockFileExtension(std::string_view extension) {
    for (std::string_view e : {".ARE", ".LIN", ".PNT", ".TBX", ".TTX", ".CRD"})
        if (extension == e) return true;
    return false;
}

// A colon at any position counts, so "C:maps" is absolute as well. Empty text is not, which lets
// ExpandPaths treat a missing directory as relative.
bool IsAbsolutePath(std::string_view path) {
    return path.find(':') != std::string_view::npos || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// The separator stays with the directory, so DirectoryPart + FilePart gives the path back:
// "D:\maps\a.lin" splits into "D:\maps\" and "a.lin". Without a separator the directory is empty
// and the file part is the whole text.
std::string DirectoryPart(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string FilePart(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Empty input becomes "\", not an empty string.
std::string WithTrailingBackslash(std::string_view directory) {
    std::string out(directory);
    if (out.empty() || (out.back() != '\\' && out.back() != '/')) out += '\\';
    return out;
}

namespace {

// The native folder of a path as written; empty when it cannot be mapped.
fs::stdfs::path NativeFolder(const std::string& path) {
    try {
        return fs::toNative(path);
    } catch (const std::exception&) {
        return {};
    }
}

// An entry with no attribute bits fails here for any mask, while TDirSurfer::Accept lets it
// through.
bool SharesBit(unsigned entry, unsigned attributes) { return (entry & attributes) != 0; }

}  // namespace

// Each search uses a fresh surfer, because Surf appends to the found list without clearing it.
std::vector<std::string> FindRecursive(const std::string& root, std::string_view mask, unsigned attributes) {
    TDirSurfer surfer;
    surfer.Surf(root, mask, attributes);
    return surfer.Found();
}

// No separator is inserted between directory and name, so the directory must end in one: "D:\maps"
// with "a.lin" would give "D:\mapsa.lin".
std::vector<std::string> FindInDirectory(const std::string& directory, std::string_view mask,
                                         unsigned attributes) {
    std::vector<std::string> out;
    const fs::stdfs::path folder = NativeFolder(directory);
    if (folder.empty()) return out;
    for (const fs::Entry& e : fs::list(folder, mask, attributes))
        if (SharesBit(e.attributes, attributes)) out.push_back(directory + e.name);
    return out;
}

// Old entries are freed before the description is looked at, so an empty description leaves the
// layer without entries. An ELEMENT layer returns earlier and keeps what it has.
void ExpandPaths(TLayerScript* layer, const std::string& dataDirectory) {
    if (!layer || text::equalAsciiNoCase(layer->GetName(), "ELEMENT")) return;
    layer->FreePathEntries();
    const std::string& description = layer->Description;
    if (description.empty()) return;
    const std::string kind = layer->GetName();
    bool blockKind = false;
    for (std::string_view k : {"LIN", "PNT", "ARE", "TXT", "LINSYM"}) blockKind |= text::equalAsciiNoCase(kind, k);
    // Block layers take directories; the others files of any attribute.
    const unsigned mask = blockKind ? 16u : 47u;
    const std::string data = WithTrailingBackslash(dataDirectory);
    auto add = [layer](const std::string& path) { layer->AddPathEntry(new TPathElement(path)); };
    // With data "D:\d\", an empty directory means "D:\d\", "sub\" means "D:\d\sub\", and an
    // absolute one is used as it is.
    auto searchDir = [&data](const std::string& dir) {
        if (dir.empty()) return data;
        return IsAbsolutePath(dir) ? dir : data + dir;
    };

    // The leading "+" is cut off before the path is split: "+roads\*.lin" under "D:\d\" searches
    // the tree at "D:\d\roads\" with the mask "*.lin".
    if (layer->GetGoIntoDirs()) {
        const std::string rest = description.substr(1);
        for (const std::string& path : FindRecursive(searchDir(DirectoryPart(rest)), FilePart(rest), mask)) add(path);
        return;
    }
    const std::string dir = DirectoryPart(description);
    const std::string file = FilePart(description);
    // An absolute description is added unchanged and without a listing, so the entry may name
    // something that does not exist. The same holds for a relative one without "*", which just
    // gets the data directory in front.
    if (IsAbsolutePath(dir)) {
        add(description);
    } else if (file.find('*') == std::string::npos) {
        add(data + description);
    } else {
        for (const std::string& path : FindInDirectory(searchDir(dir), file, mask)) add(path);
    }
}

void ExpandModelScript(TModelScript* script, const std::string& dataDirectory) {
    if (!script) return;
    for (TLayerScript* layer : script->Layers()) ExpandPaths(layer, dataDirectory);
}

}  // namespace map

// --- TLayerScript ---------------------------------------------------------------------

FP_DEFINE_CLASS(TLayerScript,
    fw::field<&Self::Description>("Description"),
    fw::prop<&Self::GetGoIntoDirs, &Self::SetGoIntoDirs>("GoIntoDirs").notStored())

TLayerScript::TLayerScript(const std::string& kind, const std::string& description)
    : TRectEntity(kind), Description(description) {}

TLayerScript::~TLayerScript() = default;

// The early return keeps the prefix single. Without it, turning the flag on twice would give "++",
// and turning it off for "roads\*" would eat the "r".
void TLayerScript::SetGoIntoDirs(bool on) {
    if (on == GetGoIntoDirs()) return;
    if (on)
        Description.insert(Description.begin(), '+');
    else
        Description.erase(0, 1);
}

// Setting the current list again returns early, so it is not added as a member a second time. Null
// only clears the reference; the former list is not removed from the members here.
void TLayerScript::SetOptions(TPropertyList* options) {
    if (options == options_.get()) return;
    options_ = options;
    if (options) AddElement(options);
}

// A null option returns before the list is made, so Options() stays null until a real option
// arrives.
void TLayerScript::AddOption(TStringElement* option) {
    if (!option) return;
    if (!options_) {
        auto* list = new TPropertyList();
        options_ = list;
        AddElement(list);
    }
    options_->AddElement(option);
}

// The result is a separate vector, which lets FreePathEntries free members while looping over it.
// A TPathElement under another name is left out.
std::vector<TPathElement*> TLayerScript::PathEntries() const {
    std::vector<TPathElement*> out;
    for (TElement* m : Members())
        if (auto* p = dynamic_cast<TPathElement*>(m); p && p->GetName() == kPathEntryName) out.push_back(p);
    return out;
}

// The name is forced because PathEntries, and through it FreePathEntries, recognises entries by
// it.
void TLayerScript::AddPathEntry(TPathElement* entry) {
    if (!entry) return;
    entry->SetName(std::string(kPathEntryName));
    AddElement(entry);
}

void TLayerScript::FreePathEntries() {
    for (TPathElement* entry : PathEntries()) FreeElement(entry);
}

void TLayerScript::FreeAll() {
    TRectEntity::FreeAll();
    options_.reset();
    Description.clear();
}

// --- TModelScript -----------------------------------------------------------------------

FP_DEFINE_CLASS(TModelScript)

std::vector<TLayerScript*> TModelScript::Layers() const {
    std::vector<TLayerScript*> out;
    for (TElement* m : Members())
        if (auto* layer = dynamic_cast<TLayerScript*>(m)) out.push_back(layer);
    return out;
}

// --- TModelScriptCreator ------------------------------------------------------------------

FP_DEFINE_CLASS(TModelScriptCreator,
    fw::field<&Self::DataDirectory>("DataDirectory"),
    fw::wo<&Self::SetNextLayer>("NextLayer").notStored(),
    fw::wo<&Self::SetNextLayerProperty>("NextLayerProperty").notStored(),
    fw::wo<&Self::SetLayers>("Layers").notStored())

void TModelScriptCreator::SetNextLayer(const std::string& line) {
    // Of "LIN=a" followed by "@Barva=3", the first line opens a layer and the second becomes its
    // option.
    std::string name, value;
    if (!map::SplitScriptLine(line, name, value) || name.empty()) return;
    if (map::IsLayerKind(name)) {
        // The script is made once and not emptied here, so layer lines of a later run are appended
        // to the earlier ones.
        if (!script_) {
            auto* script = new TModelScript();
            script_ = script;
            AddElement(script);
        }
        auto* layer = new TLayerScript(name, value);
        script_->AddElement(layer);
        current_ = layer;
    } else if (map::IsOptionName(name)) {
        // The whole line is passed on, since SetNextLayerProperty splits it itself.
        SetNextLayerProperty(line);
    }
}

// The name is not checked with IsOptionName here, so a direct call stores any non-empty name as an
// option.
void TModelScriptCreator::SetNextLayerProperty(const std::string& line) {
    std::string name, value;
    if (!map::SplitScriptLine(line, name, value) || name.empty()) return;
    if (TLayerScript* layer = current_.get()) layer->AddOption(TStringElement::CreateNamed(name, value));
}

void TModelScriptCreator::SetLayers(TStringListElement* lines) {
    if (!lines) return;
    // A copy of the lines: a line may free the list (a script feeding itself).
    std::vector<std::string> text;
    for (TElement* m : lines->Members())
        if (auto* s = dynamic_cast<TStringElement*>(m)) text.push_back(s->GetNameIsValue());
    for (const std::string& line : text) SetNextLayer(line);
}

void TModelScriptCreator::DoExecute() {
    TTool::DoExecute();
    if (auto* lines = dynamic_cast<TStringListElement*>(GetInput())) SetLayers(lines);
    // Read only now, because SetLayers above may have just created the script. Without a new
    // input, a script from earlier calls is expanded again.
    TModelScript* script = script_.get();
    if (!script) return;
    const std::string data = DataDirectory.empty() ? std::string("\\") : map::WithTrailingBackslash(DataDirectory);
    try {
        map::ExpandModelScript(script, data);
    } catch (const std::exception&) {
        // A folder that cannot be listed leaves the layer with what was found.
    }
    // The output is set even when the expansion was cut short by an exception.
    SetOutput(script);
}

// --- TStringListFromModelScript -------------------------------------------------------------

FP_DEFINE_CLASS(TStringListFromModelScript)

void TStringListFromModelScript::DoExecute() {
    // The new list must be in lines_ before the base class starts its walk, because Process writes
    // there and does nothing while lines_ is null.
    if (!dynamic_cast<TModelScript*>(GetInput())) return;
    auto* lines = new TStringListElement();
    AddElement(lines);
    lines_ = lines;
    SetOutput(lines);
    TRecursor::DoExecute();
}

void TStringListFromModelScript::Process(TElement* element) {
    TStringListElement* lines = lines_.get();
    if (!lines || !element) return;
    // The classes are compared exactly, so an element of a class derived from TStringElement
    // writes no line. The description still carries its "+", so a layer comes out as "LIN=+*.BLK"
    // and can be read in again.
    if (&element->classInfo() == &TLayerScript::staticClass()) {
        auto* layer = static_cast<TLayerScript*>(element);
        lines->NextNameIsValue(layer->GetName() + "=" + layer->Description);
    } else if (&element->classInfo() == &TStringElement::staticClass()) {
        lines->NextNameIsValue(static_cast<TStringElement*>(element)->GetNameIsValue());
    }
}

// --- TModelScriptToDynamicModel ---------------------------------------------------------------

FP_DEFINE_CLASS(TModelScriptToDynamicModel)

void TModelScriptToDynamicModel::DoExecute() {
    TTool::DoExecute();
    // An output set beforehand is reused, and its existing groups are filled further. If it is not
    // a TDynamicModel, the cast below fails and nothing is done.
    if (!GetOutput()) {
        auto* made = new TDynamicModel();
        AddElement(made);
        SetOutput(made);
    }
    auto* model = dynamic_cast<TDynamicModel*>(GetOutput());
    auto* script = dynamic_cast<TModelScript*>(GetInput());
    if (!model || !script) return;
    model->SetActive(false);
    for (TLayerScript* layer : script->Layers()) {
        for (TPathElement* entry : layer->PathEntries()) {
            // The entry "D:\maps\a.lin" belongs to the group "D:\maps\"; an entry without a
            // directory goes to "\".
            const std::string dir = map::WithTrailingBackslash(map::DirectoryPart(entry->Value()));
            TModelScript* group = nullptr;
            // Names are compared without regard to case, so "D:\Maps\" and "d:\maps\" share one
            // group, named after the spelling met first.
            for (TElement* m : model->Members()) {
                auto* s = dynamic_cast<TModelScript*>(m);
                if (s && text::equalNoCase(s->GetName(), dir)) {
                    group = s;
                    break;
                }
            }
            if (!group) {
                group = new TModelScript(dir);
                model->AddElement(group);
            }
            // A layer with three entries in two directories becomes three layer scripts in two
            // groups. Each copy keeps the original description, while the path entry and the
            // option list are the source layer's own objects, so a later change to an option shows
            // in every copy.
            auto* copy = new TLayerScript(layer->GetName(), layer->Description);
            copy->AddPathEntry(entry);
            copy->SetOptions(layer->Options());
            group->AddElement(copy);
        }
    }
}

// --- TDirSurfer --------------------------------------------------------------------------------

bool TDirSurfer::Accept(const fs::Entry& entry) {
    // With the mask 16, an entry with 48 passes (48 & 16 = 16), one with 32 does not, and one with
    // 0 passes under any mask.
    return entry.attributes == 0 || (entry.attributes & attributes_) != 0;
}

void TDirSurfer::AddFound(const std::string& path) { pending_.push_back(path); }

void TDirSurfer::FlushDirectory() {
    // Sorting folder by folder keeps the walk order of the folders in found_. The sort is stable,
    // so names that differ only in case stay in listing order.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const std::string& a, const std::string& b) { return text::compareNoCase(a, b) < 0; });
    found_.insert(found_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void TDirSurfer::Surf(const std::string& root, std::string_view mask, unsigned attributes) {
    attributes_ = attributes;
    // Results are built from the written form and disk access uses the native one, so the caller's
    // spelling of the root survives.
    struct Folder {
        std::string written;  // as the paths are given: a trailing "\"
        fs::stdfs::path native;
    };
    std::string start = root;
    fs::stdfs::path native;
    try {
        native = fs::toNative(root);
    } catch (const std::exception&) {
        return;
    }
    // A relative root becomes the full path it stands for.
    if (!map::IsAbsolutePath(start)) start = native.string();
    // Canonical paths resolve symbolic links, so a link back to a parent folder cannot make the
    // walk endless.
    std::set<fs::stdfs::path> entered;
    std::vector<Folder> stack{{map::WithTrailingBackslash(start), native}};
    while (!stack.empty()) {
        Folder folder = std::move(stack.back());
        stack.pop_back();
        // With an error code instead of an exception, a folder that cannot be resolved is skipped
        // and the walk goes on.
        std::error_code ec;
        const fs::stdfs::path canonical = fs::stdfs::canonical(folder.native, ec);
        if (ec || !entered.insert(canonical).second) continue;
        for (const fs::Entry& e : fs::list(folder.native, mask, attributes))
            if (Accept(e)) AddFound(folder.written + e.name);
        FlushDirectory();
        // Subfolders in listing order: pushed last to first.
        const std::vector<fs::Entry> subs = fs::list(folder.native, "*", fs::AttrDirectory);
        // Subfolders a, b, c are pushed as c, b, a, so a is popped first and its whole tree is
        // done before b. They were listed with "*", so a folder that does not match the mask is
        // still walked.
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            if (it->isDirectory) stack.push_back({folder.written + it->name + "\\", it->path});
    }
}

// --- Import sources --------------------------------------------------------------------------

FP_DEFINE_CLASS(TImportSourceNode, fw::field<&Self::Path>("Path"))

FP_DEFINE_CLASS(TImportSource)

void TImportSource::AddNode(const std::string& path) {
    if (path.empty()) return;
    auto* node = new TImportSourceNode();
    node->Path = path;
    AddElement(node);
}

// Only direct nodes count: called on a TFerumImportSource, this does not return the paths kept in
// its block, library and raster sources.
std::vector<std::string> TImportSource::Paths() const {
    std::vector<std::string> out;
    for (TElement* m : Members())
        if (auto* node = dynamic_cast<TImportSourceNode*>(m)) out.push_back(node->Path);
    return out;
}

FP_DEFINE_CLASS(TFerumImportBlocks)
FP_DEFINE_CLASS(TFerumImportLibraries)
FP_DEFINE_CLASS(TFerumImportRasters)

namespace {
// The source is made before AddNode checks the path, so even an empty path leaves an empty source
// behind.
template <class T>
T* SourceOf(TImportSource& owner, fw::Weak<T>& held) {
    if (!held) {
        auto* made = new T();
        held = made;
        owner.AddElement(made);
    }
    return held.get();
}
// Reading one of the New... properties gives empty text; they exist for assignment.
std::string NoText(TFerumImportSource&) { return {}; }
}  // namespace

// Assigning one of these properties adds a path and replaces nothing: setting NewBlock twice
// leaves two nodes in Blocks().
FP_DEFINE_CLASS(TFerumImportSource,
    fw::prop<&NoText, &Self::SetNewBlock>("NewBlock").notStored(),
    fw::prop<&NoText, &Self::SetNewLibrary>("NewLibrary").notStored(),
    fw::prop<&NoText, &Self::SetNewRaster>("NewRaster").notStored())

void TFerumImportSource::SetNewBlock(const std::string& path) { SourceOf(*this, blocks_)->AddNode(path); }
void TFerumImportSource::SetNewLibrary(const std::string& path) { SourceOf(*this, libraries_)->AddNode(path); }
void TFerumImportSource::SetNewRaster(const std::string& path) { SourceOf(*this, rasters_)->AddNode(path); }

namespace map {
// An element class added to this file needs an entry here too, or this function will not register
// it.
void registerModelScripts() {
    for (const fw::ClassInfo* cls :
         {&TLayerScript::staticClass(), &TModelScript::staticClass(), &TModelScriptCreator::staticClass(),
          &TStringListFromModelScript::staticClass(), &TModelScriptToDynamicModel::staticClass(),
          &TImportSourceNode::staticClass(), &TImportSource::staticClass(), &TFerumImportBlocks::staticClass(),
          &TFerumImportLibraries::staticClass(), &TFerumImportRasters::staticClass(),
          &TFerumImportSource::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
