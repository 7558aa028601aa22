/*
 * Turns the fixed-size records of one block directory into map elements: points, lines, line
 * symbols, areas and texts. Init must come first; it sets the directory, coordinate system and
 * record size and opens the file. After that each read call takes the record at the file position,
 * moves on, and returns an element, or null when the record is skipped or refused. Areas hold no
 * coordinates: an area record names a first line, each line names its successor in either
 * direction, and the boundary walks follow these links until they close. Lines, points and texts
 * already in the block register are returned again instead of being built twice.
 */
#include "map/T_Ferum.h"

#include <cmath>
#include <unordered_set>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "framework/creacond.h"
#include "map/FerumText.h"
#include "map/T_FerBlk.h"
#include "platform/ui/ui.h"

namespace ui = platform::ui;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// S-JTSK when no system was given.
TWCS* OrJTSK(TWCS* wcs) { return wcs ? wcs : graphics::WorldWCS(1); }

std::string Num(std::int64_t n) { return std::to_string(n); }

// The lines a walk has used, with their directions.  A walk that comes to a
// line in a direction it has used already repeats itself for ever: it ends
// there as it would after the most lines a walk may take.
class Visited {
public:
    bool Add(std::int64_t index, bool forward) { return seen_.insert(index * 2 + (forward ? 1 : 0)).second; }

private:
    std::unordered_set<std::int64_t> seen_;
};

}  // namespace

// --- TFerumManipulator ----------------------------------------------------------------

FP_DEFINE_CLASS(TFerumManipulator,
    fw::field<&Self::MinSize>("MinSize"),
    fw::prop<&Self::GetCondition, &Self::SetCondition>("Condition"),
    fw::field<&Self::BlockName>("BlockName"))

TFerumManipulator::~TFerumManipulator() = default;

// A new text drops the compiled form and the failure mark, so PassesCondition compiles and tries
// again. Setting the same text changes nothing, so a condition that failed stays switched off.
void TFerumManipulator::SetCondition(const std::string& condition) {
    if (condition == condition_) return;
    condition_ = condition;
    compiled_.reset();
    conditionFailed_ = false;
}

void TFerumManipulator::SetFilter(TFiltrDruhuObjektu* filter) { ReplaceMember(filter_, filter); }

void TFerumManipulator::SetWindow(TRectEntity* window) { ReplaceMember(window_, window); }

bool TFerumManipulator::PassesFilter(char letter, TElement* object) {
    return !filter_ || filter_->Accepts(letter, object);
}

// The condition is compiled on the first object that needs it. An empty condition, a null object
// or an earlier failure lets the object pass.
bool TFerumManipulator::PassesCondition(TElement* object) {
    if (condition_.empty() || !object || conditionFailed_) return true;
    try {
        if (!compiled_) compiled_ = fw::CompileCondition(condition_);
        compiled_->SetInstance(0, object);
        const bool result = compiled_->Evaluate();
        // The compiled condition outlives this call, but the object may not: ReadLine and
        // ReadPoint delete a new element when the result is false.
        compiled_->SetInstance(0, nullptr);
        return result;
    } catch (const std::exception&) {
        // Reported once; the objects pass, as they would had the message
        // box been shown for each of them.
        conditionFailed_ = true;
        if (!conditionReported_) {
            conditionReported_ = true;
            ui::message("Condition processing Error\n" + condition_, ui::Kind::Error);
        }
        return true;
    }
}

// Minimum and maximum are taken after the conversion because it may reverse an axis: if it
// negates, file values 100 and 300 become -100 and -300, and the file's maximum is the world's
// minimum.
TWorldBox TFerumManipulator::WorldBox(const ferum::FileBox& box) const {
    TWCS* wcs = OrJTSK(GetWCS());
    double x1, y1, z1, x2, y2, z2;
    wcs->ToWorld(box.Max1, box.Max2, 0, x1, y1, z1);
    wcs->ToWorld(box.Min1, box.Min2, 0, x2, y2, z2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Readers call this on the record's box before they build anything, so records outside the window
// cost little. Without a window every record passes.
bool TFerumManipulator::InWindow(const ferum::FileBox& box) {
    if (!window_) return true;
    return window_->IntersectsRect(WorldBox(box));
}

// A member named "@MinSize" sets the property MinSize from its Value. Names without "@", "@" alone
// and properties the class does not have are passed over, and a value that cannot be set does not
// stop the remaining options.
void TFerumManipulator::ApplyOptions(TEntity* options) {
    if (!options) return;
    for (TElement* option : options->Members()) {
        const std::string name = option->GetName();
        if (name.size() < 2 || name[0] != '@') continue;
        const std::string property = name.substr(1);
        if (!classInfo().findProp(property)) continue;
        std::string value = option->GetPropertyValue("Value");
        try {
            // The qualified call runs the TElement version even where a derived class overrides
            // SetPropertyValue.
            TElement::SetPropertyValue(property, value);
        } catch (const std::exception&) {
        }
    }
}

void TFerumManipulator::ReportToMainTool(const std::string& text) {
    TVamirMessage::Send(std::make_unique<TVamirTextMessage>(fw::msg::ErrorText, this, nullptr, text));
    ui::processEvents();
}

// --- TFerumReader ---------------------------------------------------------------------

FP_DEFINE_CLASS(TFerumReader,
    fw::ro<[](TFerumReader& o) { return o.Register(); }>("Register").notStored(),
    fw::field<&Self::UseMemory>("UseMemory"),
    fw::prop<&Self::GetBarva, &Self::SetBarva>("Barva"),
    fw::prop<&Self::GetZnacka, &Self::SetZnacka>("Znacka"),
    fw::field<&Self::OnNewObject>("OnNewObject"))

TBlockRegister* TFerumReader::Register() {
    // The register found is kept in register_; while that yields null, each call looks it up again
    // by BlockName. The result can be null when there is no world register, so callers test it
    // before use.
    if (TBlockRegister* reg = register_.get()) return reg;
    TRegister* world = WorldRegister(true);
    TBlockRegister* reg = world ? world->GetOrCreateBlock(BlockName, "TFerumBlockRegister") : nullptr;
    register_ = reg;
    return reg;
}

// Can be called repeatedly: an open file stays as it is. BlockName, fileName_ and recordSize_ must
// be set before, as Init does. An empty path from BlockFile gives false and nothing is opened.
bool TFerumReader::OpenFile() {
    if (file_.IsOpen()) return true;
    const std::filesystem::path file = ferum::BlockFile(BlockName, fileName_);
    return !file.empty() && file_.Open(file, recordSize_);
}

// Progress is reported only at positions divisible by 50, which keeps the display from slowing the
// reading. The position is capped at INT32_MAX because the progress value has 32 bits.
const unsigned char* TFerumReader::ReadNext() {
    const unsigned char* record = file_.ReadNext();
    if (record && file_.Position() % 50 == 0) {
        ReportProgress(static_cast<std::int32_t>(std::min<std::int64_t>(file_.Position(), INT32_MAX)));
        ui::processEvents();
    }
    return record;
}

// Goes with EndReading: busy_ holds the busy cursor and the progress display stays begun until
// that call ends both.
void TFerumReader::BeginReading() {
    busy_ = std::make_unique<ui::BusyCursor>();
    BeginProgress(ClassName() + " (" + path_ + ") ", 0,
                  static_cast<std::int32_t>(std::min<std::int64_t>(RecordCount(), INT32_MAX)));
    ui::processEvents();
}

void TFerumReader::EndReading() {
    busy_.reset();
    EndProgress();
    ui::processEvents();
}

// ReadLine and ReadPoint call this only for elements they have just built and accepted; one found
// in the register is returned without the event.
void TFerumReader::FireNewObject(TElement* object) {
    if (OnNewObject.assigned()) OnNewObject(object);
}

// --- TFerumObjectReader ---------------------------------------------------------------

FP_DEFINE_CLASS(TFerumObjectReader)

void TFerumObjectReader::Init(const std::string& blockDir, TWCS* wcs) {
    SetWCS(OrJTSK(wcs));
    // Both values come from the derived reader and have to be in place, together with BlockName,
    // before OpenFile looks for the file. path_ serves the progress caption only in BeginReading.
    recordSize_ = GetRecordSize();
    fileName_ = GetFileName();
    path_ = blockDir + "\\" + fileName_;
    BlockName = blockDir;
    UseMemory = false;
    // An exception while opening is swallowed, so Init returns normally in either case and does
    // not tell the caller whether the file is open.
    try {
        OpenFile();
    } catch (const std::exception&) {
    }
}

// Names the block, the record and the file it points beyond. The callers then give up what they
// were building from that record.
void TFerumObjectReader::ReportBadIndex(std::int64_t record, const std::string& target) {
    ReportToMainTool(BlockName + ": záznam č." + Num(record) + " souboru " + fileName_ +
                     " odkazuje mimo soubor " + target);
}

// --- TFerumCoordReader ----------------------------------------------------------------

FP_DEFINE_CLASS(TFerumCoordReader)

T2DCoordinate* TFerumCoordReader::ReadCoord() {
    // Reads the stream directly, not through ReadNext, so coordinates do not move the progress
    // display. Each call gives a new coordinate, already in world values and marked with its
    // system's number.
    const unsigned char* p = file_.ReadNext();
    if (!p) return nullptr;
    const ferum::CrdRecord r = ferum::DecodeCrd(p);
    auto* c = new T2DCoordinate(r.Axis1, r.Axis2);
    TWCS* wcs = OrJTSK(GetWCS());
    wcs->CoordToWorld(c);
    c->CS = wcs->Number();
    return c;
}

// --- TFerumLinReader ------------------------------------------------------------------

FP_DEFINE_CLASS(TFerumLinReader)

void TFerumLinReader::CreateHelpers() {
    // Made on first need and not in a constructor, because the coordinate reader takes over
    // BlockName and the coordinate system that Init sets.
    coords_ = std::make_unique<TFerumCoordReader>();
    coords_->Init(BlockName, GetWCS());
}

// Looks at a record without disturbing sequential reading: the file position is put back
// afterwards. Index 0 is refused because record 0 is no object, so a link of 0 ends a walk.
// Deleted records are returned, and the callers test for them.
std::optional<ferum::LinRecord> TFerumLinReader::LineRecord(std::int64_t index) {
    if (index < 1 || index >= RecordCount()) return std::nullopt;
    const std::int64_t keep = file_.Position();
    const unsigned char* p = file_.Read(index);
    file_.Seek(keep);
    if (!p) return std::nullopt;
    return ferum::DecodeLin(p);
}

bool TFerumLinReader::NextLine(ferum::LinRecord& line, bool& forward, std::int64_t& index) {
    const std::int32_t next = forward ? line.NextForward : line.NextReversed;
    const bool direction = forward ? line.NextForwardDir : line.NextReversedDir;
    std::optional<ferum::LinRecord> record = LineRecord(next);
    if (!record || record->Deleted()) return false;
    line = *record;
    forward = direction;
    index = next;
    return true;
}

// Points come out in file order whatever the walking direction; the caller reverses them if
// needed. Both ends of the range count, so FirstCoord 10 and LastCoord 14 give 5 points. The
// record number serves only the message about a range outside the coordinate file.
bool TFerumLinReader::LineCoords(const ferum::LinRecord& line, std::int64_t record,
                                 std::vector<TWorldPoint>& points) {
    points.clear();
    if (!coords_) CreateHelpers();
    ferum::RecordFile& crd = coords_->Stream();
    const std::int64_t count = crd.RecordCount();
    if (line.FirstCoord < 0 || line.LastCoord < line.FirstCoord || line.LastCoord >= count) {
        ReportBadIndex(record, "TN.CRD");
        return false;
    }
    TWCS* wcs = OrJTSK(GetWCS());
    points.reserve(static_cast<std::size_t>(line.LastCoord - line.FirstCoord + 1));
    crd.Seek(line.FirstCoord);
    for (std::int64_t i = line.FirstCoord; i <= line.LastCoord; ++i) {
        const unsigned char* p = crd.ReadNext();
        if (!p) break;
        const ferum::CrdRecord c = ferum::DecodeCrd(p);
        double x, y, z;
        wcs->ToWorld(c.Axis1, c.Axis2, 0, x, y, z);
        points.push_back({x, y});
    }
    return true;
}

TPolyLineElement* TFerumLinReader::ReadLine() {
    // Taken before ReadNext moves the position. Record 0 is read like the others but gives no
    // object.
    const std::int64_t index = file_.Position();
    const unsigned char* p = ReadNext();
    if (!p || index == 0) return nullptr;
    const ferum::LinRecord rec = ferum::DecodeLin(p);
    // These tests need only the record itself, so they come before the register lookup and the
    // coordinate reading.
    if (rec.Deleted() || !InWindow(rec.Box) || (rec.Flags & 0x0C)) return nullptr;

    TBlockRegister* reg = Register();
    // Reusing the registered line lets two neighbouring areas share one element for their common
    // boundary. Forced Barva and Znacka values are written into it, since it may have been built
    // before they were set.
    if (auto* known = dynamic_cast<TPolyLineElement*>(reg ? reg->GetObject('L', rec.Cislo) : nullptr)) {
        if (!PassesFilter('L', known) || !PassesCondition(known)) return nullptr;
        if (ForcesBarva()) known->SetPropertyValue("Barva", std::to_string(GetBarva()));
        if (ForcesZnacka()) known->SetPropertyValue("Znacka", std::to_string(GetZnacka()));
        return known;
    }

    if (!coords_) CreateHelpers();
    const std::int64_t crdCount = coords_->RecordCount();
    // The range is checked before anything is allocated, so this way out has nothing to free.
    if (rec.FirstCoord < 0 || rec.LastCoord < rec.FirstCoord || rec.LastCoord >= crdCount) {
        ReportBadIndex(index, "TN.CRD");
        return nullptr;
    }
    TWCS* wcs = OrJTSK(GetWCS());
    const std::uint8_t cs = wcs->Number();
    auto* line = new TPolyLineElement();
    auto add = [&](const unsigned char* c) {
        if (!c) return;
        const ferum::CrdRecord r = ferum::DecodeCrd(c);
        auto* coord = new T2DCoordinate(r.Axis1, r.Axis2);
        wcs->CoordToWorld(coord);
        coord->CS = cs;
        line->AddAndExtend(coord);
    };
    ferum::RecordFile& crd = coords_->Stream();
    // The longer side of the box, in file units, decides how much detail is read. With MinSize 5,
    // a line whose box is 3 by 2 has size 3 and keeps only its first and last coordinates.
    const double size = std::max(std::fabs(rec.Box.Max1 - rec.Box.Min1), std::fabs(rec.Box.Max2 - rec.Box.Min2));
    if (size >= MinSize) {
        crd.Seek(rec.FirstCoord);
        for (std::int64_t i = rec.FirstCoord; i <= rec.LastCoord; ++i) add(crd.ReadNext());
    } else {
        add(crd.Read(rec.FirstCoord));
        // A range of one coordinate is not read twice; it then fails the test for two coordinates
        // below and gives no line.
        if (rec.LastCoord != rec.FirstCoord) add(crd.Read(rec.LastCoord));
    }
    if (line->CoordsCount() < 2) {
        delete line;
        return nullptr;
    }
    auto* props = new TFerumLineProps();
    props->Cislo = rec.Cislo;
    props->Druh = rec.Druh;
    props->Barva = BarvaOr(rec.Barva);
    props->Znacka = ZnackaOr(rec.Znacka);
    props->Presnost = rec.Presnost;
    props->Symbol = rec.Symbol;
    props->LeftArea = rec.LeftArea;
    props->RightArea = rec.RightArea;
    props->Links = rec.Links;
    line->SetProperties(props);
    double x, y, z;
    wcs->ToWorld(rec.Ref1, rec.Ref2, 0, x, y, z);
    line->SetAbsRefX(x);
    line->SetAbsRefY(y);
    line->Angle = rec.Angle;
    if (reg) reg->RegisterSpaceEntity(line);
    // Filter and condition come after SetProperties because they judge the element by its property
    // values.
    if (PassesFilter('L', line) && PassesCondition(line)) {
        FireNewObject(line);
        return line;
    }
    delete line;
    return nullptr;
}

// Reads the same line file as ReadLine but makes a point at the line's reference position, for
// records with a Symbol of 1000 or more. The symbol number becomes the point's Znacka. The filter
// letter stays 'L' because the record is that of a line.
TPointElement* TFerumLinReader::ReadLineSymbol() {
    const std::int64_t index = file_.Position();
    const unsigned char* p = ReadNext();
    if (!p || index == 0) return nullptr;
    const ferum::LinRecord rec = ferum::DecodeLin(p);
    if (rec.Deleted() || !InWindow(rec.Box) || rec.Symbol < 1000) return nullptr;
    auto* point = new TPointElement();
    double x, y, z;
    OrJTSK(GetWCS())->ToWorld(rec.Ref1, rec.Ref2, 0, x, y, z);
    point->SetX(x);
    point->SetY(y);
    auto* props = new TFerumPointProps();
    props->Cislo = rec.Cislo;
    props->Druh = rec.Druh;
    props->Barva = rec.Barva;
    props->Znacka = rec.Symbol;
    props->Presnost = rec.Presnost;
    point->SetProperties(props);
    // The symbol stands at a quarter turn to the line's angle: 0 becomes about 1.5708 radians.
    point->Angle = rec.Angle + kHalfPi;
    if (PassesFilter('L', point)) {
        FireNewObject(point);
        return point;
    }
    delete point;
    return nullptr;
}

// --- TFerumAreaBoundaryReader ---------------------------------------------------------

FP_DEFINE_CLASS(TFerumAreaBoundaryReader)

void TFerumAreaBoundaryReader::CreateHelpers() {
    // The line reader has a file position of its own, so walking a boundary does not move the
    // reading position in the area file.
    lines_ = std::make_unique<TFerumLinReader>();
    lines_->Init(BlockName, GetWCS());
    lines_->CreateHelpers();
}

// Like LineRecord, puts the file position back after the look. Index 0 is allowed here; whether
// the record is valid is left to the caller.
std::optional<ferum::AreRecord> TFerumAreaBoundaryReader::AreaRecord(std::int64_t index) {
    if (index < 0 || index >= RecordCount()) return std::nullopt;
    const std::int64_t keep = file_.Position();
    const unsigned char* p = file_.Read(index);
    file_.Seek(keep);
    if (!p) return std::nullopt;
    return ferum::DecodeAre(p);
}

// The index is filled in even when the result is false. False stands for the end of the file as
// well as for a skipped record, so a reading loop cannot take it as the end and has to go by
// position or record count.
bool TFerumAreaBoundaryReader::ReadUsable(ferum::AreRecord& area, std::int64_t& index) {
    index = file_.Position();
    const unsigned char* p = ReadNext();
    if (!p) return false;
    area = ferum::DecodeAre(p);
    return area.Valid() && index != 0 && InWindow(area.Box);
}

// True for a side of a line with no usable area: an index below 1, one beyond the file, or a
// record that is not valid. BuildHoleOutline uses it to recognise the outer edge.
bool TFerumAreaBoundaryReader::IsNoArea(std::int64_t index) {
    if (index < 1) return true;
    std::optional<ferum::AreRecord> record = AreaRecord(index);
    return !record || !record->Valid();
}

// Finds a line to start from and the direction that keeps the area on its left. For area 12, a
// line with LeftArea 12 is walked forward, and one with LeftArea 7 and RightArea 12 is walked
// reversed. With the area on both sides, forward wins.
bool TFerumAreaBoundaryReader::FindFirstLine(const ferum::AreRecord& area, std::int64_t areaIndex,
                                             ferum::LinRecord& line, std::int64_t& lineIndex,
                                             bool& forward) {
    if (!lines_) CreateHelpers();
    const std::int64_t count = lines_->RecordCount();
    if (area.LineNo < 1 || area.LineNo >= count) {
        ReportBadIndex(areaIndex, "TN.LIN");
        return false;
    }
    if (std::optional<ferum::LinRecord> rec = lines_->LineRecord(area.LineNo);
        rec && !rec->Deleted() && (rec->RightArea == area.Cislo || rec->LeftArea == area.Cislo)) {
        line = *rec;
        lineIndex = area.LineNo;
        forward = rec->LeftArea == area.Cislo;
        return true;
    }
    // The first line does not border the area: the first line that does,
    // in record order, from a table made by one pass over the lines.
    ui::beep();
    if (!scan_) {
        scan_.emplace();
        for (std::int64_t i = 1; i < count; ++i) {
            std::optional<ferum::LinRecord> rec = lines_->LineRecord(i);
            if (!rec || rec->Deleted()) continue;
            scan_->try_emplace(rec->LeftArea, FirstLine{i, true});
            scan_->try_emplace(rec->RightArea, FirstLine{i, false});
        }
    }
    const auto found = scan_->find(area.Cislo);
    if (found == scan_->end()) return false;
    std::optional<ferum::LinRecord> rec = lines_->LineRecord(found->second.index);
    if (!rec) return false;
    line = *rec;
    lineIndex = found->second.index;
    forward = found->second.forward;
    return true;
}

// Collects the boundary as plain coordinates, without line elements. Null means no starting line,
// a walk that did not close, too few coordinates, or an area the filter refuses.
TAreaElement* TFerumAreaBoundaryReader::BuildRing(const ferum::AreRecord& area, std::int64_t areaIndex) {
    ferum::LinRecord line;
    std::int64_t index = 0;
    bool forward = true;
    if (!FindFirstLine(area, areaIndex, line, index, forward)) return nullptr;
    const std::int32_t first = line.Cislo;
    auto* ring = new TAreaElement();
    std::vector<TWorldPoint> points;
    bool closed = false;
    Visited visited;
    visited.Add(index, forward);
    for (int walked = 1;; ++walked) {
        if (!lines_->LineCoords(line, index, points)) break;
        const int n = static_cast<int>(points.size());
        // The starting point of each line is left out because it is the end of the line before;
        // the first line's start is supplied by the last line. With 4 points, forward adds points
        // 1, 2, 3 and reversed adds 2, 1, 0. Lines of 4, 3 and 2 points thus give a ring of 3 + 2
        // + 1 = 6 coordinates.
        if (forward)
            for (int i = 1; i < n; ++i) ring->AddAndExtend(new T2DCoordinate(points[i].x, points[i].y));
        else
            for (int i = n - 2; i >= 0; --i) ring->AddAndExtend(new T2DCoordinate(points[i].x, points[i].y));
        if (!lines_->NextLine(line, forward, index) || walked >= kMaxBoundaryLines) break;
        // Tested before visited, which already holds the first line: the other order would take a
        // normal closing for a repetition. A line that is its own successor closes here at once.
        if (line.Cislo == first) {
            closed = true;
            break;
        }
        if (!visited.Add(index, forward)) break;
    }
    if (!closed || ring->CoordsCount() < 2) {
        delete ring;
        return nullptr;
    }
    auto* props = new TFerumAreaProps();
    props->Cislo = area.Cislo;
    props->Druh = area.Druh;
    props->Barva = BarvaOr(area.Barva);
    props->Znacka = ZnackaOr(area.Znacka);
    props->LineNo = area.LineNo;
    props->PaterNo = area.PaterNo;
    props->HasChildren = area.HasChildren;
    ring->SetProperties(props);
    if (PassesFilter('P', ring)) {
        FireNewObject(ring);
        return ring;
    }
    delete ring;
    return nullptr;
}

TAreaElement* TFerumAreaBoundaryReader::Read() {
    ferum::AreRecord area;
    std::int64_t index = 0;
    if (!ReadUsable(area, index)) return nullptr;
    return BuildRing(area, index);
}

// --- TFerumAreaReader -----------------------------------------------------------------

FP_DEFINE_CLASS(TFerumAreaReader)

bool TFerumAreaReader::WalkLines(TPolyLineAreaElement* result, const ferum::AreRecord& area,
                                 ferum::LinRecord line, std::int64_t index, bool forward,
                                 bool untilStartPoint) {
    // Gathers whole polylines, in walking order, into result. Normally the walk ends on returning
    // to the first line in its first direction; with untilStartPoint it ends when the next line is
    // the first one and the line just added ends at the starting point. For links 4, 9, 2, 4 the
    // result has three members. On false, result may be partly filled and the callers delete it.
    const std::int64_t firstIndex = index;
    const bool firstForward = forward;
    TWorldPoint start{};
    Visited visited;
    visited.Add(index, forward);
    for (int i = 0;; ++i) {
        // i is the place the line takes in result, as each turn adds exactly one line; direction
        // and line must stay in step.
        result->SetLineForward(i, forward);
        lines_->SeekRecord(index);
        // Reading through ReadLine applies the line reader's own window, filter and condition, so
        // a boundary line refused there makes the whole area fail.
        TPolyLineElement* polyline = lines_->ReadLine();
        if (!polyline) {
            ReportToMainTool("Pro plochu č." + Num(area.Cislo) + " se nepodařilo nalézt linii č." + Num(index));
            return false;
        }
        result->AddAndExtend(polyline);
        TWorldPoint end{};
        if (untilStartPoint) {
            const int n = polyline->CoordsCount();
            double x, y;
            if (i == 0) {
                polyline->CoordXYInDirection(0, forward, x, y);
                start = {x, y};
            }
            polyline->CoordXYInDirection(n - 1, forward, x, y);
            end = {x, y};
        }
        // Kept because NextLine overwrites line when it succeeds, while the message has to name
        // the line just added.
        const std::int32_t number = line.Cislo;
        const bool next = lines_->NextLine(line, forward, index);
        if (next && (untilStartPoint ? (end == start && index == firstIndex)
                                     : (index == firstIndex && forward == firstForward)))
            return true;
        // Comes after the closing test because the first line is already in visited. A return to
        // it that does not close the boundary ends here as a failure.
        if (!next || i + 1 >= kMaxBoundaryLines || !visited.Add(index, forward)) {
            ReportToMainTool(BlockName + ":Pro plochu č." + Num(area.Cislo) + " a linii č." + Num(number) +
                             " nelze načíst další linii vlevo");
            return false;
        }
    }
}

// Builds the area from its line elements and reports each failure. The kind filter is not applied
// here; Read does that with the finished element.
TPolyLineAreaElement* TFerumAreaReader::BuildLineArea(const ferum::AreRecord& area, std::int64_t areaIndex) {
    ferum::LinRecord line;
    std::int64_t index = 0;
    bool forward = true;
    if (!FindFirstLine(area, areaIndex, line, index, forward)) {
        ReportToMainTool(BlockName + ": Nelze načíst pro plochu č." + Num(area.Cislo) + " linii č." +
                         Num(area.LineNo));
        return nullptr;
    }
    auto* result = new TPolyLineAreaElement();
    if (!WalkLines(result, area, line, index, forward, false) || result->MemberCount() == 0) {
        delete result;
        ReportToMainTool(BlockName + ":Nelze načíst linie pro plochu č." + Num(area.Cislo) + " linii");
        return nullptr;
    }
    auto* props = new TFerumAreaProps();
    props->Cislo = area.Cislo;
    props->Druh = area.Druh;
    props->Barva = BarvaOr(area.Barva);
    props->Znacka = ZnackaOr(area.Znacka);
    props->LineNo = area.LineNo;
    props->PaterNo = area.PaterNo;
    props->HasChildren = area.HasChildren;
    result->SetProperties(props);
    double x, y, z;
    OrJTSK(GetWCS())->ToWorld(area.Ref1, area.Ref2, 0, x, y, z);
    result->SetAbsRefX(x);
    result->SetAbsRefY(y);
    return result;
}

// Builds the outline by which an area is cut out of its parent. It follows the area's own boundary
// to a line touching the parent or no area, then turns round and walks from there along the other
// side.
TPolyLineAreaElement* TFerumAreaReader::BuildHoleOutline(const ferum::AreRecord& area, std::int64_t areaIndex) {
    ferum::LinRecord line;
    std::int64_t index = 0;
    bool forward = true;
    const std::string cannot =
        BlockName + ":Nelze načíst pro plochu č." + Num(area.Cislo) + " linii č." + Num(area.LineNo);
    if (!FindFirstLine(area, areaIndex, line, index, forward)) {
        ReportToMainTool(cannot);
        return nullptr;
    }
    // Along the boundary to a line that borders the parent or no area.
    const std::int32_t parent = area.PaterNo;
    auto borders = [&](std::int32_t side) { return side == parent || IsNoArea(side); };
    Visited visited;
    visited.Add(index, forward);
    // For area 12 with parent 5, a line between 12 and sibling 13 is passed over, and a line
    // between 12 and 5 ends the search. Both sides are tested because the area can lie on either.
    for (int steps = 0; !borders(line.LeftArea) && !borders(line.RightArea); ++steps) {
        if (steps >= kMaxBoundaryLines || !lines_->NextLine(line, forward, index) || !visited.Add(index, forward)) {
            ReportToMainTool(cannot);
            return nullptr;
        }
    }
    auto* result = new TPolyLineAreaElement();
    // The direction is reversed on purpose: links followed the other way belong to the area across
    // the line, so the outline follows the parent's side and can go round neighbours lying in the
    // same hole.
    if (!WalkLines(result, area, line, index, !forward, true) || result->MemberCount() == 0) {
        delete result;
        ReportToMainTool(BlockName + ":Nelze načíst linie pro plochu č." + Num(area.Cislo) + " linii");
        return nullptr;
    }
    // LineNo, PaterNo and HasChildren are not filled in, unlike in BuildLineArea, so the outline's
    // properties do not carry the area's place in the hierarchy.
    auto* props = new TFerumAreaProps();
    props->Cislo = area.Cislo;
    props->Druh = area.Druh;
    props->Barva = BarvaOr(area.Barva);
    props->Znacka = ZnackaOr(area.Znacka);
    result->SetProperties(props);
    double x, y, z;
    OrJTSK(GetWCS())->ToWorld(area.Ref1, area.Ref2, 0, x, y, z);
    result->SetAbsRefX(x);
    result->SetAbsRefY(y);
    return result;
}

// Gives the area by itself: its parent number is only copied into the properties, and no hole is
// cut here.
TAreaElement* TFerumAreaReader::Read() {
    ferum::AreRecord area;
    std::int64_t index = 0;
    if (!ReadUsable(area, index)) return nullptr;
    TPolyLineAreaElement* result = BuildLineArea(area, index);
    if (!result) return nullptr;
    if (PassesFilter('P', result)) {
        FireNewObject(result);
        return result;
    }
    delete result;
    return nullptr;
}

// --- TFerumPointReader ----------------------------------------------------------------

FP_DEFINE_CLASS(TFerumPointReader)

TPointElement* TFerumPointReader::ReadPoint() {
    const std::int64_t index = file_.Position();
    const unsigned char* p = ReadNext();
    if (!p || index == 0) return nullptr;
    const ferum::PntRecord rec = ferum::DecodePnt(p);
    if (rec.Deleted()) return nullptr;
    // Applied to the file's axis values, before the conversion to world values. Both limits are
    // allowed, and a NaN is refused because it fails both comparisons.
    auto inRange = [](double v) { return v >= 0 && v <= 2000000; };
    if (!inRange(rec.Axis2) || !inRange(rec.Axis1)) {
        ReportToMainTool("Bod.c." + Num(rec.Cislo) + " je mimo rozsah");
        return nullptr;
    }
    TBlockRegister* reg = Register();
    // A known point still has to pass the filter and condition, which may have changed since it
    // was built.
    if (auto* known = dynamic_cast<TPointElement*>(reg ? reg->GetObject('B', rec.Cislo) : nullptr))
        return PassesFilter('B', known) && PassesCondition(known) ? known : nullptr;
    auto* point = new TPointElement();
    double x, y, z;
    OrJTSK(GetWCS())->ToWorld(rec.Axis1, rec.Axis2, 0, x, y, z);
    point->SetX(x);
    point->SetY(y);
    auto* props = new TFerumPointProps();
    props->Cislo = rec.Cislo;
    props->Druh = rec.Druh;
    props->Barva = BarvaOr(rec.Barva);
    props->Znacka = ZnackaOr(rec.Znacka);
    props->Presnost = rec.Presnost;
    point->SetProperties(props);
    point->Angle = rec.Angle;
    if (reg) reg->RegisterSpaceEntity(point);
    if (PassesFilter('B', point) && PassesCondition(point)) {
        FireNewObject(point);
        return point;
    }
    delete point;
    return nullptr;
}

// --- TFerumTextReader -----------------------------------------------------------------

FP_DEFINE_CLASS(TFerumTextReader)

bool TFerumTextReader::OpenFile() {
    // The strings lie in a second file, read in step with the records. The result speaks for the
    // record file only, whether or not the string file opens.
    const bool open = TFerumObjectReader::OpenFile();
    if (open && !texts_.IsOpen()) texts_.Open(ferum::BlockFile(BlockName, "TN.TTX"));
    return open;
}

// expected is the number the caller foresees for this text, and it wins over the record's own. If
// 7 is expected and the record says 9, the text gets 7 and expected becomes -1 to signal the
// mismatch; the caller must set it again before the next call. Deleted records leave it unchanged.
TTextElement* TFerumTextReader::ReadText(std::int32_t& expected) {
    const unsigned char* p = ReadNext();
    std::string raw;
    texts_.NextLine(raw);  // record i goes with line i, whatever the record holds
    if (!p) return nullptr;
    const ferum::TbxRecord rec = ferum::DecodeTbx(p);
    if (rec.Deleted()) return nullptr;
    std::int32_t number = rec.Cislo;
    if (number != expected) {
        number = expected;
        expected = -1;
    }
    TBlockRegister* reg = Register();
    if (auto* known = dynamic_cast<TTextElement*>(reg ? reg->GetObject('T', number) : nullptr))
        return PassesFilter('T', known) && PassesCondition(known) ? known : nullptr;

    TWCS* wcs = OrJTSK(GetWCS());
    auto* text = new TTextElement();
    auto* props = new TFerumTextProps();
    props->Cislo = number;
    props->Druh = rec.Druh;
    props->TextAtrib = rec.TextAtrib;
    props->Barva = BarvaOr(rec.Barva);
    props->Znacka = ZnackaOr(rec.Znacka);
    props->TextMode = rec.TextMode;
    props->Direction = rec.Direction;
    props->FerumFont = rec.FerumFont;
    props->CodePage = static_cast<std::uint8_t>(CodePage);
    auto* start = new T2DCoordinate(rec.Start1, rec.Start2);
    // Converted before its X and Y are copied to the text below, so the start point and the text's
    // position agree in world values.
    wcs->CoordToWorld(start);
    start->CS = wcs->Number();
    props->SetStartPoint(start);
    props->Height = rec.Height;
    props->WidthCoef = rec.WidthCoef;
    // Values beyond 1 either way are taken as degrees and turned into radians, so 30 becomes about
    // 0.5236. Anything from -1 to 1 counts as no slope and gives 0.
    props->Slope = std::fabs(rec.Slope) > 1 ? rec.Slope * M_PI / 180 : 0;
    props->Distance = rec.Distance;
    // The undecoded string is kept next to its CodePage, while Text below gets the UTF-8 form.
    props->RawText = raw;
    text->SetProperties(props);
    text->SetX(start->GetX());
    text->SetY(start->GetY());
    text->Text = ferum::BlockTextToUtf8(raw, CodePage);
    if (reg) reg->RegisterSpaceEntity(text);
    if (PassesFilter('T', text)) return text;
    delete text;
    return nullptr;
}

// --- TFerumBlokInfoReader -------------------------------------------------------------

FP_DEFINE_CLASS(TFerumBlokInfoReader)

void TFerumBlokInfoReader::ReadBox(double& a, double& b, double& c, double& d) {
    // Four zeros mean that no box is known, either because the block has none or because its
    // information could not be read. The file values are negated, so Min1 500 and Max1 800 give a
    // = -500 and c = -800: the first pair is then the larger one.
    a = b = c = d = 0;
    try {
        const ferum::BlockInfo info = ferum::ReadBlockInfo(BlockName);
        if (!info.HasBox) return;
        a = -info.Box.Min1;
        b = -info.Box.Min2;
        c = -info.Box.Max1;
        d = -info.Box.Max2;
    } catch (const std::exception&) {
        a = b = c = d = 0;
    }
}

// Gives 0 when the block information cannot be read, without reporting it.
int TFerumBlokInfoReader::ReadCodePage() {
    try {
        return ferum::ReadBlockInfo(BlockName).CodePage;
    } catch (const std::exception&) {
        return 0;
    }
}

// Lets a caller pass over a block without opening its object files. A block with no known box
// counts as meeting the window, so it is not lost for lack of information. Only BlockName is
// needed here, as ReadBox depends on nothing else set by Init.
bool BlockMeetsWindow(const std::string& blockDir, TRectEntity* window) {
    TFerumBlokInfoReader info;
    info.BlockName = blockDir;
    double a, b, c, d;
    info.ReadBox(a, b, c, d);
    if (a == 0 && c == 0) return true;
    if (!window) return true;
    // The negated numbers are world values already.
    const TWorldBox box{std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)};
    return window->IntersectsRect(box);
}
