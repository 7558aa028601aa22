#pragma once
// The printer device, which draws on the printer's canvas inside a print
// job, and the tile device, which renders a large page in horizontal strips
// through one memory bitmap and copies each strip onto its target.
#include <cstdint>
#include <string>

#include "graphics/Devices.h"

class TPrintDevice : public TCanvasDevice {
    FP_CLASS(TPrintDevice, TCanvasDevice)
public:
    // Named "PRINTER": titles the job "VAMIR MAPPER" and begins it.
    TPrintDevice();
    // Named "extPRINTER": draws on a job begun and ended by the caller.
    static TPrintDevice* CreateExternal();
    // Ends the job unless it is external.
    ~TPrintDevice() override;

    bool External() const { return external_; }
    void SetExternal(bool external) { external_ = external; }
    // Coloured lines are drawn as filled quadrilaterals as wide as the pen.
    bool RasterizeLines = false;

    void SetTitle(const std::string& title) override;
    void BeginDraw() override;
    void EndDraw() override;
    void LineToPx(std::int32_t x, std::int32_t y) override;
    void MoveToPx(std::int32_t x, std::int32_t y) override;
    void StretchDraw(const platform::gfx::Picture& graphic, const TRect& source, double x, double y, double width,
                     double height) override;
    void StretchDrawPx(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const platform::gfx::Picture& graphic, const TRect& source) override;

    // A line in pixels: black and white lines as lines, others as a filled
    // quadrilateral of the pen's width (nothing when shorter than a pixel).
    void DrawThickLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

protected:
    void DrawSegment(TPoint from, TPoint to) override;

private:
    struct ExternalTag {};
    explicit TPrintDevice(ExternalTag);
    // The picture into the pixel rectangle: JPEG and GIF pictures through a
    // bitmap, bitmaps with their source part (the whole one for a zero
    // source), other pictures whole.
    void SendPicture(const TRect& dest, const platform::gfx::Picture& graphic, const TRect& source);

    bool external_ = false;
};

class TTileDevice : public TBitmapDevice {
    FP_CLASS(TTileDevice, TBitmapDevice)
public:
    using TBitmapDevice::TBitmapDevice;

    static constexpr std::int64_t kDefaultBudget = 20'000'000;
    static constexpr std::int64_t kLowBudget = 2'000'000;

    TDevice* Target() const { return target_.get(); }
    std::int32_t TileCount = 0;
    std::int32_t TileIndex = 0;  // from 0
    std::int32_t StripTop = 0;   // the target row where the current strip starts
    bool Done = true;
    // The height of a full strip.
    std::int32_t StripHeight() const { return stripHeight_; }

    // Prepares the strips of the target's page: their number, the strip
    // bitmap and the projection of the first strip.
    virtual void Start(TDevice* target);
    // The next strip; Done after the last, when the bitmap is released.
    virtual void NextTile();
    // Fills the strip with the target's page colour.
    void BeginDraw() override;
    // Sends the strip to the target at StripTop, one to one.
    void EndDraw() override;

protected:
    struct MemoryFigures {
        std::int64_t available = 0;  // the memory the strips may take
        std::int64_t freeSwap = 0;   // free space of the swap (the page file)
    };
    // The machine's figures (tests replace them).
    virtual MemoryFigures Memory() const;

private:
    // The bitmap for a strip of the page width, or null when it cannot be
    // had (a strip over the budget counts as such).
    platform::gfx::Bitmap* NewStrip(std::int32_t height, std::int64_t budget) const;
    void SetupStripProjection(std::int32_t firstRow, std::int32_t height);

    fw::Weak<TDevice> target_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t stripHeight_ = 0;
};
