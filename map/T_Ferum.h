#pragma once
// Readers of the record files of a GIS block: each turns one record into one
// spatial entity with its GIS attribute holder, registered in the block's
// register so that an object met twice is one instance; the area readers
// walk the chain of boundary lines around an area.
//
// Every index a record carries (its coordinate range, next lines, parent,
// first line) is checked against the record count of the file it points
// into; an object with an index outside it is dropped and reported to the
// main tool (framework message 8) naming the block, the file and the record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/E_type.h"
#include "framework/Tools.h"
#include "graphics/WCS.h"
#include "map/E_Ferum.h"
#include "map/FerumFiles.h"

#include "framework/T_Oper.h"
class TFiltrDruhuObjektu;
class TPropertyList;

// The event a reader calls with each new object.
using TNewObjectEvent = fw::TEvent<void(TElement* object)>;

// The walk of a boundary never takes more lines than this.
inline constexpr int kMaxBoundaryLines = 10000;

class TFerumManipulator : public TTool {
    FP_CLASS(TFerumManipulator, TTool)
public:
    using TTool::TTool;
    ~TFerumManipulator() override;

    double MinSize = 0;
    const std::string& GetCondition() const { return condition_; }
    void SetCondition(const std::string& condition);
    std::string BlockName;

    // The object kind filter and the window (members; setting frees the previous).
    TFiltrDruhuObjektu* GetFilter() const { return filter_; }
    void SetFilter(TFiltrDruhuObjektu* filter);
    TRectEntity* GetWindow() const { return window_; }
    void SetWindow(TRectEntity* window);

    virtual TWCS* GetWCS() const { return wcs_.get(); }
    virtual void SetWCS(TWCS* wcs) { wcs_ = wcs; }

    bool PassesFilter(char letter, TElement* object);
    // The condition is compiled once; one that cannot be compiled or
    // evaluated is reported once ("Condition processing Error") and the
    // objects pass.
    bool PassesCondition(TElement* object);
    // The file box as a world rectangle overlaps the window (borders included).
    bool InWindow(const ferum::FileBox& box);
    // The file box as a world rectangle.
    TWorldBox WorldBox(const ferum::FileBox& box) const;
    // "@NAME" options set the published property NAME.
    void ApplyOptions(TEntity* options);
    // Framework message 8 to the world's main tool.
    virtual void ReportToMainTool(const std::string& text);

private:
    std::string condition_;
    std::unique_ptr<TCondition> compiled_;
    bool conditionFailed_ = false;
    bool conditionReported_ = false;
    TFiltrDruhuObjektu* filter_ = nullptr;
    TRectEntity* window_ = nullptr;
    fw::Weak<TWCS> wcs_;
};

class TFerumReader : public TFerumManipulator {
    FP_CLASS(TFerumReader, TFerumManipulator)
public:
    using TFerumManipulator::TFerumManipulator;

    // The block register (TFerumBlockRegister) of the world's register.
    virtual TBlockRegister* Register();
    bool UseMemory = false;
    std::int16_t GetBarva() const { return barva_; }
    void SetBarva(std::int16_t v) { barva_ = v, forceBarva_ = true; }
    std::int16_t GetZnacka() const { return znacka_; }
    void SetZnacka(std::int16_t v) { znacka_ = v, forceZnacka_ = true; }
    bool ForcesBarva() const { return forceBarva_; }
    bool ForcesZnacka() const { return forceZnacka_; }
    std::int16_t BarvaOr(std::int16_t file) const { return forceBarva_ ? barva_ : file; }
    std::int16_t ZnackaOr(std::int16_t file) const { return forceZnacka_ ? znacka_ : file; }
    TNewObjectEvent OnNewObject;

    virtual std::int64_t RecordCount() const { return file_.RecordCount(); }
    virtual bool OpenFile();
    virtual char TypeLetter() const { return ' '; }
    virtual void SeekRecord(std::int64_t index) { file_.Seek(index); }
    // The next record (null at the end); the position is reported every 50 records.
    const unsigned char* ReadNext();
    // The index of the record ReadNext reads next.
    std::int64_t Position() const { return file_.Position(); }
    const std::string& FilePath() const { return path_; }
    ferum::RecordFile& Stream() { return file_; }
    bool HasStream() const { return file_.IsOpen(); }

    void BeginReading();
    void EndReading();
    void FireNewObject(TElement* object);

protected:
    int recordSize_ = 0;
    std::string path_;        // block folder, "\", file name
    std::string fileName_;    // "TN.LIN"
    ferum::RecordFile file_;

private:
    fw::Weak<TBlockRegister> register_;
    std::int16_t barva_ = 0, znacka_ = 0;
    bool forceBarva_ = false, forceZnacka_ = false;
    std::unique_ptr<platform::ui::BusyCursor> busy_;
};

// The reader of one record file of one block.
class TFerumObjectReader : public TFerumReader {
    FP_CLASS(TFerumObjectReader, TFerumReader)
public:
    TFerumObjectReader() = default;
    // Stores the system, the record size, the file path and the block, and
    // opens the file (a missing file leaves the reader without a stream).
    void Init(const std::string& blockDir, TWCS* wcs);
    virtual int GetRecordSize() const { return 0; }
    virtual std::string GetFileName() const { return {}; }
    // "<block>: záznam č.<n> souboru <file> odkazuje mimo soubor <target>".
    void ReportBadIndex(std::int64_t record, const std::string& target);
};

class TFerumCoordReader : public TFerumObjectReader {
    FP_CLASS(TFerumCoordReader, TFerumObjectReader)
public:
    int GetRecordSize() const override { return ferum::kCrdSize; }
    std::string GetFileName() const override { return "TN.CRD"; }
    // The next record as a world coordinate (null at the end).
    T2DCoordinate* ReadCoord();
};

class TFerumLinReader : public TFerumObjectReader {
    FP_CLASS(TFerumLinReader, TFerumObjectReader)
public:
    int GetRecordSize() const override { return ferum::kLinSize; }
    std::string GetFileName() const override { return "TN.LIN"; }
    char TypeLetter() const override { return 'L'; }
    virtual void CreateHelpers();
    TFerumCoordReader* Coords() { return coords_.get(); }

    // The next record as a polyline; null when it gives none.
    TPolyLineElement* ReadLine();
    // The next record as a point symbol; null when it gives none.
    TPointElement* ReadLineSymbol();
    // The line record at the index; nullopt outside 1 .. count - 1.
    std::optional<ferum::LinRecord> LineRecord(std::int64_t index);
    // The next line of a boundary walk: true with the record and direction
    // of the next line, false when it cannot be read.
    bool NextLine(ferum::LinRecord& line, bool& forward, std::int64_t& index);
    // The coordinates of the record, in file order; false (reported) when
    // its index range lies outside TN.CRD.
    bool LineCoords(const ferum::LinRecord& line, std::int64_t record, std::vector<TWorldPoint>& points);

private:
    std::unique_ptr<TFerumCoordReader> coords_;
};

class TFerumAreaBoundaryReader : public TFerumObjectReader {
    FP_CLASS(TFerumAreaBoundaryReader, TFerumObjectReader)
public:
    int GetRecordSize() const override { return ferum::kAreSize; }
    std::string GetFileName() const override { return "TN.ARE"; }
    char TypeLetter() const override { return 'P'; }
    virtual void CreateHelpers();
    TFerumLinReader* Lines() { return lines_.get(); }

    // The next area of the file, or null.
    virtual TAreaElement* Read();
    // The area record at the index; nullopt outside 0 .. count - 1.
    std::optional<ferum::AreRecord> AreaRecord(std::int64_t index);
    // The record at the position is valid, no header and in the window.
    bool ReadUsable(ferum::AreRecord& area, std::int64_t& index);
    // The first boundary line of the area and its direction.
    bool FindFirstLine(const ferum::AreRecord& area, std::int64_t areaIndex, ferum::LinRecord& line,
                       std::int64_t& lineIndex, bool& forward);
    TAreaElement* BuildRing(const ferum::AreRecord& area, std::int64_t areaIndex);
    // No area: an index below 1, or an invalid area record.
    bool IsNoArea(std::int64_t index);

protected:
    std::unique_ptr<TFerumLinReader> lines_;

private:
    // Area number -> the first line bordering it (record order), made on first need.
    struct FirstLine {
        std::int64_t index;
        bool forward;
    };
    std::optional<std::unordered_map<std::int32_t, FirstLine>> scan_;
};

class TFerumAreaReader : public TFerumAreaBoundaryReader {
    FP_CLASS(TFerumAreaReader, TFerumAreaBoundaryReader)
public:
    TAreaElement* Read() override;
    TAreaElement* ReadBoundary() { return TFerumAreaBoundaryReader::Read(); }
    TPolyLineAreaElement* BuildLineArea(const ferum::AreRecord& area, std::int64_t areaIndex);
    TPolyLineAreaElement* BuildHoleOutline(const ferum::AreRecord& area, std::int64_t areaIndex);

private:
    // Walks from the line on: every line added with its direction.
    bool WalkLines(TPolyLineAreaElement* result, const ferum::AreRecord& area, ferum::LinRecord line,
                   std::int64_t lineIndex, bool forward, bool untilStartPoint);
};

class TFerumPointReader : public TFerumObjectReader {
    FP_CLASS(TFerumPointReader, TFerumObjectReader)
public:
    int GetRecordSize() const override { return ferum::kPntSize; }
    std::string GetFileName() const override { return "TN.PNT"; }
    char TypeLetter() const override { return 'B'; }
    TPointElement* ReadPoint();
};

class TFerumTextReader : public TFerumObjectReader {
    FP_CLASS(TFerumTextReader, TFerumObjectReader)
public:
    int GetRecordSize() const override { return ferum::kTbxSize; }
    std::string GetFileName() const override { return "TN.TBX"; }
    char TypeLetter() const override { return 'T'; }
    bool OpenFile() override;
    // The code page of the block's texts (INFO.TXT).
    int CodePage = 0;
    // The next record with the next line of TN.TTX; expected: the record
    // index, set to -1 when the stored number differs.
    TTextElement* ReadText(std::int32_t& expected);

private:
    ferum::TextLineFile texts_;
};

class TFerumBlokInfoReader : public TFerumManipulator {
    FP_CLASS(TFerumBlokInfoReader, TFerumManipulator)
public:
    using TFerumManipulator::TFerumManipulator;
    // The box of INFO.TXT, each number negated; zeros when there is none.
    void ReadBox(double& a, double& b, double& c, double& d);
    int ReadCodePage();
};

// The block's box meets the window (a block without a box always does).
bool BlockMeetsWindow(const std::string& blockDir, TRectEntity* window);

