#pragma once
// A canvas, bitmaps, pictures and a printer that draw nothing and record
// every call, so tests of every folder assert on what was drawn, in pixels.
//
// Text is measured as if every character were half as wide as the font's
// character height (rounded up) and the text as high as that height (13
// pixels for height 0).
#include "platform/gfx/canvas.h"

#include <map>
#include <string>
#include <vector>

namespace platform::gfx {

struct Call {
    enum class Op {
        Line, Polyline, Polygon, PolyPolygon, Rectangle, FillRect, FrameRect, TextOut, SetPixel,
        Draw, StretchDraw
    };
    Op op = Op::Line;
    std::vector<TPoint> points;  // Line: from and to; TextOut, SetPixel, Draw: the place
    std::vector<int> counts;    // PolyPolygon: points per ring
    TRect rect;                  // rectangles; StretchDraw: the destination
    std::optional<TRect> source; // StretchDraw: the source part
    std::string text;           // TextOut: the text; Draw, StretchDraw: the picture's name
    TColor color = 0;           // SetPixel
    Pen pen;
    Brush brush;
    Font font;
};

const char* opName(Call::Op op);

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int width = 800, int height = 600, int dpi = 96);

    std::vector<Call> calls;

    TRect clipRect() const override { return {0, 0, width_, height_}; }
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    void setSize(int width, int height);
    void setDpi(int dpi) { dpi_ = dpi; }

    void polyline(std::span<const TPoint> points) override;
    void polygon(std::span<const TPoint> points) override;
    bool polyPolygon(std::span<const TPoint> points, std::span<const int> counts) override;
    void rectangle(const TRect& r) override;
    void fillRect(const TRect& r) override;
    void frameRect(const TRect& r) override;
    void textOut(int x, int y, std::string_view text) override;
    int textWidth(std::string_view text) override;
    int textHeight(std::string_view text) override;
    // Pixels set with setPixel, white elsewhere inside, -1 outside.
    TColor pixel(int x, int y) override;
    void setPixel(int x, int y, TColor color) override;
    void draw(int x, int y, const Picture& picture) override;
    void stretchDraw(const TRect& dest, const Picture& picture,
                     const std::optional<TRect>& source = std::nullopt) override;

    // The calls of one kind, in order.
    std::vector<const Call*> callsOf(Call::Op op) const;

protected:
    void line(TPoint from, TPoint to) override;

private:
    Call& record(Call::Op op);
    int width_;
    int height_;
    int dpi_;
    std::map<std::pair<int, int>, TColor> pixels_;
};

// The name of a recording picture or bitmap; empty for other pictures.
std::string pictureName(const Picture& picture);

class RecordingPicture : public Picture {
public:
    RecordingPicture(std::string name, int width, int height, PictureKind kind)
        : name(std::move(name)), width_(width), height_(height), kind_(kind) {}
    std::string name;
    int width() const override { return width_; }
    int height() const override { return height_; }
    PictureKind kind() const override { return kind_; }

private:
    int width_;
    int height_;
    PictureKind kind_;
};

class RecordingBitmap : public Bitmap {
public:
    RecordingBitmap(int width, int height);
    std::string name;  // "bitmap <width>x<height>" as created
    int width() const override { return canvas_.clipRect().Right; }
    int height() const override { return canvas_.clipRect().Bottom; }
    RecordingCanvas& canvas() override { return canvas_; }
    void setHeight(int rows) override;

private:
    RecordingCanvas canvas_;
};

class RecordingFactory : public Factory {
public:
    // Makes `file` a readable picture of that size and kind.
    void addPicture(const std::filesystem::path& file, int width, int height,
                    PictureKind kind = PictureKind::Bitmap);
    // The next `count` bitmap requests fail.
    void failBitmaps(int count) { failures_ = count; }

    std::vector<std::filesystem::path> loaded;     // every load asked for
    std::vector<std::pair<int, int>> requested;    // every bitmap size asked for

    std::unique_ptr<Picture> loadPicture(const std::filesystem::path& file) override;
    std::unique_ptr<Bitmap> createBitmap(int width, int height) override;

private:
    struct Known {
        int width;
        int height;
        PictureKind kind;
    };
    std::map<std::filesystem::path, Known> pictures_;
    int failures_ = 0;
};

class RecordingPrinter : public Printer {
public:
    // A sheet of width x height pixels at `dpi`.
    explicit RecordingPrinter(int width = 2480, int height = 3508, int dpi = 300);

    // "beginDoc", "newPage", "endDoc", "abort", "title=<text>", in order.
    std::vector<std::string> events;

    void beginDoc() override;
    void endDoc() override;
    void abort() override;
    void newPage() override;
    std::string title() const override { return title_; }
    void setTitle(const std::string& title) override;
    int pageNumber() const override { return page_; }
    bool printing() const override { return printing_; }
    std::string name() const override { return "Recording printer"; }
    RecordingCanvas& canvas() override { return canvas_; }

private:
    RecordingCanvas canvas_;
    std::string title_;
    int page_ = 0;
    bool printing_ = false;
};

}  // namespace platform::gfx
