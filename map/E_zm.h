#pragma once
// The sheet system of the national base map: 18 sheets at 1:200000, each
// divided into quarters down to 1:25000 and into 5 x 5 sheets at 1:10000,
// named like 24, 24-3, 24-31, 24-312 and 24-31-05.  TMapsZM holds one current
// sheet per level with its four corners; TInterpretZM draws the outlines of
// the sheets in the view, as deep as the element's Scale and the view's
// scale allow.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Interpret.h"
#include "graphics/Styles.h"

class TMapsZM : public TRectEntity {
    FP_CLASS(TMapsZM, TRectEntity)
public:
    // Covers every sheet; no current sheet.
    TMapsZM();

    // Levels: 0 1:200000, 1 1:100000, 2 1:50000, 3 1:25000, 4 1:10000.
    // Corners 1 upper left, 2 upper right, 3 lower left, 4 lower right.
    using Corners = std::array<TWorldPoint, 4>;

    platform::gfx::TColor Color = 0;
    double PenWidth = 0;  // a world length
    platform::gfx::TPenStyle PenStyle = platform::gfx::psSolid;
    // The finest level in use (any value is stored).
    std::int32_t Scale = 200000;

    std::int32_t GetMap200() const { return map_[0]; }
    std::int32_t GetMap100() const { return map_[1]; }
    std::int32_t GetMap50() const { return map_[2]; }
    std::int32_t GetMap25() const { return map_[3]; }
    std::int32_t GetMap10() const { return map_[4]; }
    // A valid 1:200000 number sets its corners; anything else leaves 0 and
    // the corners as they were.  The finer levels are not reset.
    void SetMap200(std::int32_t sheet);
    // Quarter 1..4 of the level above (which must be set).
    void SetMap100(std::int32_t quarter);
    void SetMap50(std::int32_t quarter);
    void SetMap25(std::int32_t quarter);
    // Cell 1..25 of the 1:50000 sheet.
    void SetMap10(std::int32_t cell);

    // The current sheet at level Scale: centre, direction of the lower edge
    // (radians, (0, 2 pi]) and name.
    double ZMCenterX() const;
    double ZMCenterY() const;
    double GetAngle() const;
    std::string GetMapName() const;
    // "24-31-05" sets Scale 10000 and the levels by fixed positions; a name
    // that is short or not numeric there shows a message, and the levels
    // set before the fault stay.
    void SetMapName(const std::string& name);

    // The corners of the level of the scale (10000, 25000, 50000, 100000,
    // 200000; any other reads the 1:50000 sheet); corner 1..4, else (0, 0).
    TWorldPoint Corner(std::int32_t scale, int corner) const;
    const Corners& Level(int level) const { return blocks_[static_cast<std::size_t>(level)]; }

    static bool IsValidSheet(std::int32_t sheet);
    static Corners Quarter(const Corners& block, int quarter);
    static Corners Cell(const Corners& block, int cell);

private:
    friend class TInterpretZM;
    struct State {
        std::array<std::int32_t, 5> map{};
        std::array<Corners, 5> blocks{};
    };
    State SaveState() const { return {map_, blocks_}; }
    void RestoreState(const State& s) { map_ = s.map, blocks_ = s.blocks; }
    void SetQuarter(int level, std::int32_t quarter);

    std::array<std::int32_t, 5> map_{};
    std::array<Corners, 5> blocks_{};
};

// Draws TMapsZM elements (exactly that class).  The element's current
// sheet is left as it was.
class TInterpretZM : public TInterpret {
    FP_CLASS(TInterpretZM, TInterpret)
public:
    using TInterpret::TInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    void BeforeDraw() override;
    void AfterDraw() override;
    void ProcessElement(TElement* element) override;

private:
    void DrawSheet(const TMapsZM::Corners& corners);
    std::unique_ptr<TRectangle> visible_;
};

namespace map {
void registerBaseMapSheets();
}  // namespace map
