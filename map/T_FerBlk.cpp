/*
 * Reads the points, lines, line symbols, texts and areas of one block into layers, and filters
 * objects by an integer property. Init sets the block name, coordinate system and code page that
 * the later readers take over. Each layer method opens its own reader, hands it the settings
 * through ConfigureReader and loops over the records: a failure to open gives null, a failure
 * while reading gives the layer as filled so far. Areas need more, because an area must be cut out
 * of its parent, so ReadArea climbs to the topmost parent first and finishes the areas on the way
 * down.
 */
#include "map/T_FerBlk.h"

#include <unordered_set>
#include <vector>

#include "framework/E_Class.h"
#include "platform/text/text.h"

// --- TFiltrDruhuObjektu ---------------------------------------------------------------

FP_DEFINE_CLASS(TFiltrDruhuObjektu,
    fw::field<&Self::Exclude>("Exclude"),
    fw::field<&Self::PropName>("PropName"))

namespace {
// Maps a kind letter to its place in lists_; -1 tells List and SetList that the letter has no
// place.
int LetterSlot(char letter) {
    switch (letter) {
    case 'B': return 0;
    case 'L': return 1;
    case 'P': return 2;
    case 'T': return 3;
    default: return -1;
    }
}
}  // namespace

TFiltrDruhuObjektu::~TFiltrDruhuObjektu() {
    for (TIntegerListElement*& list : lists_) {
        TIntegerListElement* old = list;
        list = nullptr;
        delete old;
    }
}

// Null means either an unknown letter or a slot without a list; Accepts treats both alike.
TIntegerListElement* TFiltrDruhuObjektu::List(char letter) const {
    const int slot = LetterSlot(letter);
    return slot < 0 ? nullptr : lists_[static_cast<std::size_t>(slot)];
}

// Takes ownership of the list in every case: for an unknown letter it is deleted at once. A null
// list empties the slot.
void TFiltrDruhuObjektu::SetList(char letter, TIntegerListElement* list) {
    const int slot = LetterSlot(letter);
    if (slot < 0) {
        delete list;
        return;
    }
    TIntegerListElement*& held = lists_[static_cast<std::size_t>(slot)];
    // Setting the held list again must end here, otherwise the list would be deleted while the
    // slot still points to it.
    if (held == list) return;
    TIntegerListElement* old = held;
    held = list;
    delete old;
}

// Exclude is the answer for an object that cannot be judged and for a value not in the list. With
// the list {5}, Exclude off accepts 5 and refuses 7, and Exclude on does the reverse.
bool TFiltrDruhuObjektu::Accepts(char letter, TElement* object) {
    bool result = Exclude;
    if (!object) return result;
    TStringElement value(object->GetPropertyValue(PropName));
    bool isInteger = false;
    const std::int32_t v = value.AsIntegerChecked(isInteger);
    if (!isInteger) return result;
    TIntegerListElement* list = List(letter);
    // A kind without a list is not restricted, but this is reached only once the property has
    // proved to be an integer.
    if (!list) return true;
    if (list->Contains(v)) result = !Exclude;
    return result;
}

// Builds a filter from the first option whose name starts with "!" or "-". An option "-kod" gives
// PropName "KOD" with Exclude on, "!kod" the same with Exclude off. Null means there is no usable
// option; otherwise the caller gets a new filter.
TFiltrDruhuObjektu* BuildKindFilter(const std::string& kind, TEntity* options) {
    if (!options) return nullptr;
    TStringElement* option = nullptr;
    for (TElement* m : options->Members()) {
        const std::string name = m->GetName();
        if (!name.empty() && (name[0] == '!' || name[0] == '-')) {
            option = dynamic_cast<TStringElement*>(m);
            // The first marked member decides: if it is not a string element, no later member is
            // tried.
            if (!option) return nullptr;
            break;
        }
    }
    if (!option) return nullptr;
    TIntegerListElement* list = option->ToIntegerList();
    if (!list) return nullptr;
    auto* filter = new TFiltrDruhuObjektu();
    const char letter = kind == "ARE" ? 'P' : kind == "PNT" ? 'B' : kind == "LIN" ? 'L' : kind == "TXT" ? 'T' : ' ';
    filter->SetList(letter, list);  // no list for any other kind
    const std::string name = option->GetName();
    filter->PropName = platform::text::upper(name.substr(1));
    filter->Exclude = name[0] == '-';
    return filter;
}

// --- TFerumBlokReader -----------------------------------------------------------------

FP_DEFINE_CLASS(TFerumBlokReader,
    fw::ro<&Self::GetCodePage>("CodePage").notStored(),
    fw::field<&Self::ReadAreaAsBoundary>("ReadAreaAsBoundary"))

TFerumBlokReader::TFerumBlokReader() = default;

TFerumBlokReader::TFerumBlokReader(const std::string& blockDir) { Init(blockDir); }

TFerumBlokReader::~TFerumBlokReader() = default;

void TFerumBlokReader::Init(const std::string& blockDir) {
    info_ = std::make_unique<TFerumBlokInfoReader>();
    info_->BlockName = blockDir;
    info_->SetWCS(graphics::WorldWCS(1));
    BlockName = blockDir;
    SetWCS(info_->GetWCS());
    codePage_ = info_->ReadCodePage();
}

// Filter and window are passed on only when set, so that the reader otherwise keeps its own. The
// short form serves ReadLineSymbols, which tests the condition itself.
void TFerumBlokReader::ConfigureReader(TFerumReader* reader, bool filterAndWindowOnly) {
    if (GetFilter()) reader->SetFilter(GetFilter());
    if (GetWindow()) reader->SetWindow(GetWindow());
    if (filterAndWindowOnly) return;
    reader->MinSize = MinSize;
    reader->SetCondition(GetCondition());
    reader->OnNewObject = OnNewObject;
    if (ForcesBarva()) reader->SetBarva(GetBarva());
    if (ForcesZnacka()) reader->SetZnacka(GetZnacka());
}

void TFerumBlokReader::NameLayer(TSpaceEntityString* layer, const std::string& kind) {
    layer->SetName(BlockName + " " + kind);
    layer->SetPropertyValue("BlockName", BlockName);
    layer->SetPropertyValue("TYPE", kind);
}

// A point must lie inside the window, while a line, area or text need only touch its box, so a
// line crossing the edge is kept. Without a window, and for other types, the object is kept.
bool TFerumBlokReader::KeepInWindow(TElement* object) {
    TRectEntity* window = GetWindow();
    if (!window) return true;
    if (auto* point = dynamic_cast<TPointElement*>(object)) return point->IsInsideRect(window->Box());
    if (dynamic_cast<TPolyLineElement*>(object) || dynamic_cast<TAreaElement*>(object) ||
        dynamic_cast<TTextElement*>(object))
        return static_cast<TRectEntity*>(object)->IntersectsRect(window->Box());
    return true;
}

// The same object can come up again, for example an area found in the register, and must not be
// added to the layer twice.
void TFerumBlokReader::AddOnce(TSpaceEntityString* layer, TElement* object) {
    if (!object->HasOwner(layer)) layer->AddAndExtend(object);
}

namespace {

// Ends the reading of a layer whatever way its loop is left.
class ReadingScope {
public:
    // If BeginReading throws, the destructor does not run, so EndReading is called only for a
    // reading that has begun.
    explicit ReadingScope(TFerumReader& reader) : reader_(reader) { reader_.BeginReading(); }
    ~ReadingScope() { reader_.EndReading(); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    TFerumReader& reader_;
};

template <class Reader>
std::unique_ptr<Reader> MakeReader(const std::string& block, TWCS* wcs) {
    auto reader = std::make_unique<Reader>();
    reader->Init(block, wcs);
    return reader;
}

}  // namespace

TPointString* TFerumBlokReader::ReadPoints() {
    try {
        // The reader stays in its member after the method returns, until the next call replaces
        // it.
        points_ = MakeReader<TFerumPointReader>(BlockName, GetWCS());
    } catch (const std::exception&) {
        ReportToMainTool("Chybný soubor Bodů -" + BlockName);
        return nullptr;
    }
    auto* layer = new TPointString();
    try {
        ConfigureReader(points_.get());
        NameLayer(layer, "PNT");
        ReadingScope scope(*points_);
        points_->SeekRecord(0);
        for (std::int64_t i = 0, n = points_->RecordCount(); i < n; ++i) {
            TPointElement* point = points_->ReadPoint();
            if (!point) continue;
            if (KeepInWindow(point)) {
                AddOnce(layer, point);
                // The condition is tested once the point belongs to the layer, so a refused point
                // is freed through the layer.
                if (!PassesCondition(point)) layer->FreeElement(point);
            } else if (point->GetOwnersCount() < 2) {
                delete point;
            }
        }
    } catch (const std::exception&) {
        ReportToMainTool("Chyba čtení Bodů -" + BlockName);
    }
    return layer;
}

TPolyLineString* TFerumBlokReader::ReadLines() {
    try {
        lines_ = MakeReader<TFerumLinReader>(BlockName, GetWCS());
        // Inside the first try block, so that a failure to create the helpers counts as a bad file
        // and gives null, not a partly filled layer.
        lines_->CreateHelpers();
    } catch (const std::exception&) {
        ReportToMainTool("Chybný soubor Linií -" + BlockName);
        return nullptr;
    }
    auto* layer = new TPolyLineString();
    try {
        ConfigureReader(lines_.get());
        NameLayer(layer, "LIN");
        ReadingScope scope(*lines_);
        lines_->SeekRecord(0);
        for (std::int64_t i = 0, n = lines_->RecordCount(); i < n; ++i)
            if (TPolyLineElement* line = lines_->ReadLine()) AddOnce(layer, line);
    } catch (const std::exception&) {
        ReportToMainTool("Chyba čtení Linií -" + BlockName);
    }
    return layer;
}

TPointString* TFerumBlokReader::ReadLineSymbols() {
    try {
        symbols_ = MakeReader<TFerumLinReader>(BlockName, GetWCS());
    } catch (const std::exception&) {
        ReportToMainTool("Chybný soubor Linií -" + BlockName);
        return nullptr;
    }
    auto* layer = new TPointString();
    try {
        ConfigureReader(symbols_.get(), true);
        NameLayer(layer, "LINSYM");
        ReadingScope scope(*symbols_);
        symbols_->SeekRecord(0);
        for (std::int64_t i = 0, n = symbols_->RecordCount(); i < n; ++i) {
            TPointElement* point = symbols_->ReadLineSymbol();
            if (!point) continue;
            if (KeepInWindow(point)) {
                layer->AddAndExtend(point);
                if (!PassesCondition(point)) layer->FreeElement(point);
            } else {
                // Deleted without the owner count that ReadPoints checks, so ReadLineSymbol must
                // hand out points that nobody else holds.
                delete point;
            }
        }
    } catch (const std::exception&) {
        ReportToMainTool("Chyba čtení liniových symbolů -" + BlockName);
    }
    return layer;
}

TTextString* TFerumBlokReader::ReadTexts() {
    try {
        // Built by hand because MakeReader calls Init straight away, which would leave no moment
        // to set the code page before it.
        texts_ = std::make_unique<TFerumTextReader>();
        texts_->CodePage = codePage_;
        texts_->Init(BlockName, GetWCS());
    } catch (const std::exception&) {
        ReportToMainTool("Chybný soubor Textů -" + BlockName);
        return nullptr;
    }
    auto* layer = new TTextString();
    try {
        ConfigureReader(texts_.get());
        NameLayer(layer, "TXT");
        ReadingScope scope(*texts_);
        texts_->SeekRecord(0);
        for (std::int64_t i = 0, n = texts_->RecordCount(); i < n; ++i) {
            auto expected = static_cast<std::int32_t>(i);
            TTextElement* text = texts_->ReadText(expected);
            if (!text) continue;
            if (auto* props = dynamic_cast<TFerumTextProps*>(text->GetProperties())) {
                props->CodePage = static_cast<std::uint8_t>(codePage_);
                AddOnce(layer, text);
                if (!PassesCondition(text)) layer->FreeElement(text);
            }
        }
    } catch (const std::exception&) {
        ReportToMainTool("Chyba čtení Textů - " + BlockName);
    }
    return layer;
}

TAreaString* TFerumBlokReader::ReadAreas() {
    try {
        areas_ = MakeReader<TFerumAreaReader>(BlockName, GetWCS());
        areas_->CreateHelpers();
    } catch (const std::exception&) {
        ReportToMainTool("Chybný soubor Ploch -" + BlockName);
        return nullptr;
    }
    auto* layer = new TAreaString();
    // Holds the outcome for each record index during this one reading, null for an area that was
    // not kept. It is emptied again at the end, also after an exception, since the indexes mean
    // nothing for another file.
    resolved_.clear();
    try {
        ConfigureReader(areas_.get());
        NameLayer(layer, "ARE");
        ReadingScope scope(*areas_);
        areas_->SeekRecord(0);
        // Starts at 1 because Prepare refuses index 0, and a parent number of 0 or less means no
        // parent.
        for (std::int64_t i = 1, n = areas_->RecordCount(); i < n; ++i) ReadArea(layer, i);
    } catch (const std::exception&) {
        ReportToMainTool("Chyba čtení Ploch - " + BlockName);
    }
    resolved_.clear();
    return layer;
}

// --- areas and their parents ----------------------------------------------------------

struct TFerumBlokReader::Frame {
    // One area on the way up the parent chain. Finish decides the fate of the area: a newly built
    // one is kept or deleted, a known one is never deleted.
    std::int64_t index = 0;
    ferum::AreRecord record;
    TAreaElement* area = nullptr;
    bool known = false;       // taken from the register
    bool withParent = false;  // its parent was read
    bool dropped = false;     // its parent index lies outside the file
};

// Fetches one area for the chain, from the register if it is there, otherwise newly built. False
// means the record cannot be used: unreadable, invalid, index 0, outside the window, or no area
// could be built.
bool TFerumBlokReader::Prepare(std::int64_t index, Frame& frame) {
    if (!areas_) return false;
    // The chain jumps about in the file, so each record needs its own seek.
    areas_->SeekRecord(index);
    const unsigned char* p = areas_->ReadNext();
    if (!p) return false;
    frame.index = index;
    frame.record = ferum::DecodeAre(p);
    if (!frame.record.Valid() || index == 0 || !areas_->InWindow(frame.record.Box)) return false;
    TBlockRegister* reg = areas_->Register();
    if (auto* known = dynamic_cast<TAreaElement*>(reg ? reg->GetObject('P', frame.record.Cislo) : nullptr)) {
        frame.area = known;
        frame.known = true;
        return true;
    }
    frame.area = ReadAreaAsBoundary ? areas_->BuildRing(frame.record, index)
                                    : areas_->BuildLineArea(frame.record, index);
    frame.known = false;
    return frame.area != nullptr;
}

// Returns the area when it is kept and null when it is not. ReadArea uses the result as the parent
// of the next area down, so below a refused area no hole is cut.
TAreaElement* TFerumBlokReader::Finish(TAreaString* layer, Frame& frame) {
    TAreaElement* area = frame.area;
    // Only the area with the bad parent index is lost; its children are still finished, just
    // without a parent.
    if (frame.dropped) {
        if (!frame.known) delete area;
        return nullptr;
    }
    if (frame.known) {
        if (!areas_->PassesFilter('P', area) || !areas_->PassesCondition(area)) return nullptr;
        AddOnce(layer, area);
        return area;
    }
    // A new area is registered before the filter is asked, whereas a known area skips this step
    // and the new-object event.
    if (TBlockRegister* reg = areas_->Register()) reg->RegisterSpaceEntity(area);
    if (areas_->PassesFilter('P', area) && areas_->PassesCondition(area)) {
        if (!ReadAreaAsBoundary) areas_->FireNewObject(area);
        AddOnce(layer, area);
        return area;
    }
    delete area;
    return nullptr;
}

// Example: area 3 has parent 7, and 7 has none. The chain becomes 3, 7; then 7 is finished, the
// outline of 3 is cut into it and 3 is finished. When ReadAreas later reaches 7, the stored result
// is returned at once.
TAreaElement* TFerumBlokReader::ReadArea(TAreaString* layer, std::int64_t index) {
    if (!areas_) return nullptr;
    // Up the chain of parents: each area of it read once, the chain cut
    // where it comes back to an area of it.
    std::vector<Frame> chain;
    std::unordered_set<std::int64_t> inChain;
    TAreaElement* parent = nullptr;
    for (std::int64_t current = index;;) {
        // The climb can stop at an area already dealt with. Its result, possibly null, serves as
        // the parent of the last area in the chain, or as the answer when the chain is empty.
        if (const auto done = resolved_.find(current); done != resolved_.end()) {
            parent = done->second.get();
            break;
        }
        Frame frame;
        if (!Prepare(current, frame)) {
            resolved_[current] = nullptr;
            parent = nullptr;
            break;
        }
        const std::int32_t pater = frame.record.PaterNo;
        // The chain holds a copy, so the flags below are set through chain.back() and not on
        // frame.
        chain.push_back(frame);
        inChain.insert(current);
        // Tested before the general circle check to give this case its own message. The area is
        // kept and treated as having no parent.
        if (pater == frame.record.Cislo) {
            ReportToMainTool("Jako otce má plocha č." + std::to_string(pater) + " sama sebe !");
            break;
        }
        if (pater <= 0) break;
        if (pater >= areas_->RecordCount()) {
            areas_->ReportBadIndex(current, "TN.ARE");
            chain.back().dropped = true;
            break;
        }
        // Without this check a circle would never end. For 4 → 6 → 4 the chain is 4, 6 and stops
        // at 6, which counts as the topmost area; 4 is then cut out of 6.
        if (inChain.count(pater)) {
            std::string areas;
            for (const Frame& f : chain) areas += "č." + std::to_string(f.record.Cislo) + " → ";
            if (std::optional<ferum::AreRecord> again = areas_->AreaRecord(pater))
                areas += "č." + std::to_string(again->Cislo);
            ReportToMainTool(BlockName + ": Otcové ploch se uzavírají do kruhu (" + areas +
                             "), řetězec je přerušen u plochy č." + std::to_string(frame.record.Cislo));
            break;
        }
        // Set only once all checks have passed, so an area whose chain was cut gets no hole in a
        // parent.
        chain.back().withParent = true;
        current = pater;
    }
    // Down again: each area cut out of its parent, then kept or dropped.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Frame& frame = *it;
        // A parent from the register may already have this hole; the search at the area's own
        // point avoids adding it a second time.
        if (frame.withParent && parent && !parent->FindHoleContaining(frame.area->GetX(), frame.area->GetY()))
            if (TPolyLineAreaElement* hole = areas_->BuildHoleOutline(frame.record, frame.index))
                parent->AddHole(hole);
        parent = Finish(layer, frame);
        // A null result is stored too, so that a refused area is not read and tested again.
        resolved_[frame.index] = parent;
    }
    return parent;
}
