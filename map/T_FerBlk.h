#pragma once
// The block reader: reads one layer (points, lines, line symbols, areas or
// texts) of one GIS block directory with the record readers, keeps the
// objects in the window that pass the layer's kind filter and condition, and
// builds the hierarchy of areas: an area with a parent is cut out of its
// parent as a hole.
//
// Parent chains are resolved without recursion, each area at most once per
// layer reading; a chain that comes back to an area being read is reported
// (naming the block and the areas) and cut there.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/E_type.h"
#include "map/T_Ferum.h"

// The object kind filter: integer lists by type letter ('B', 'L', 'P', 'T')
// of values of the property PropName that an object must (or, with
// Exclude, must not) have.
class TFiltrDruhuObjektu : public TOwnerElement {
    FP_CLASS(TFiltrDruhuObjektu, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;
    ~TFiltrDruhuObjektu() override;

    bool Exclude = false;
    std::string PropName;
    // The list of the letter (owned; setting frees the previous one).
    TIntegerListElement* List(char letter) const;
    void SetList(char letter, TIntegerListElement* list);

    bool Accepts(char letter, TElement* object);

private:
    std::array<TIntegerListElement*, 4> lists_{};
};

// The filter of a layer of the kind from its options (the first "!" or "-"
// option with at least one integer); null when there is none.
TFiltrDruhuObjektu* BuildKindFilter(const std::string& kind, TEntity* options);

class TFerumBlokReader : public TFerumReader {
    FP_CLASS(TFerumBlokReader, TFerumReader)
public:
    TFerumBlokReader();
    explicit TFerumBlokReader(const std::string& blockDir);
    ~TFerumBlokReader() override;

    // The block directory; reads INFO.TXT.
    void Init(const std::string& blockDir);
    int GetCodePage() const { return codePage_; }
    bool ReadAreaAsBoundary = false;

    TPointString* ReadPoints();
    TPolyLineString* ReadLines();
    TPointString* ReadLineSymbols();
    TAreaString* ReadAreas();
    TTextString* ReadTexts();

    void ConfigureReader(TFerumReader* reader, bool filterAndWindowOnly = false);
    void NameLayer(TSpaceEntityString* layer, const std::string& kind);
    bool KeepInWindow(TElement* object);
    // The area of the record at the index, with its parents (see above).
    TAreaElement* ReadArea(TAreaString* layer, std::int64_t index);

private:
    struct Frame;
    bool Prepare(std::int64_t index, Frame& frame);
    TAreaElement* Finish(TAreaString* layer, Frame& frame);
    // Adds the object unless the layer holds it already.
    void AddOnce(TSpaceEntityString* layer, TElement* object);

    int codePage_ = 0;
    std::unique_ptr<TFerumBlokInfoReader> info_;
    std::unique_ptr<TFerumPointReader> points_;
    std::unique_ptr<TFerumLinReader> lines_;
    std::unique_ptr<TFerumLinReader> symbols_;
    std::unique_ptr<TFerumAreaReader> areas_;
    std::unique_ptr<TFerumTextReader> texts_;
    // Areas resolved during the current area reading, by record index.
    std::unordered_map<std::int64_t, fw::Weak<TAreaElement>> resolved_;
};
