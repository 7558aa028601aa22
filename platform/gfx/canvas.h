#pragma once
// The canvas the drawing devices draw on, the pictures and bitmaps they draw,
// and the printer.
//
// Coordinates are pixels of the target, rows growing downwards.  A canvas
// holds its pen, brush and font as plain values; every drawing call uses the
// values they have at that moment.
//
// The implementations: platform/gfx/qt (QPainter on images, PDF files and
// printers) and the recording ones of recording.h, which keep every call so
// tests assert on them.
#include "platform/gfx/types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

// How the pen combines with what is already drawn; pmXor flips the bits of
// the pen colour in the target, so drawing the same figure twice restores it.
// The ordinals are the stored ones.
enum TPenMode : std::uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

constexpr bool HasStyle(TFontStyles set, TFontStyle s) { return (set & StyleBit(s)) != 0; }

// Rectangles given to the drawing calls cover Left .. Right - 1 and
// Top .. Bottom - 1, as the platform's calls did.
constexpr bool IsEmptyRect(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

struct Pen {
    TColor color = clBlack;
    int width = 1;  // pixels; 0 draws as 1
    TPenStyle style = psSolid;
    TPenMode mode = pmCopy;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    TColor color = clWhite;
    TBrushStyle style = bsSolid;
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
    std::string name = "Arial";
    // Pixels: negative is the character height, positive the cell height
    // (character and internal leading); 0 the face's default.
    int height = -13;
    TColor color = clBlack;
    TFontStyles style = 0;
    TFontCharset charset = DEFAULT_CHARSET;
    TFontPitch pitch = fpDefault;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    friend bool operator==(const Font&, const Font&) = default;
};

// The kind of a picture as its file held it; printers get bitmaps, so a
// JPEG or GIF picture is copied into a bitmap before it is sent there.
enum class PictureKind { Bitmap, Jpeg, Gif, Other };

// A picture that can be drawn on a canvas.
class Picture {
public:
    virtual ~Picture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual PictureKind kind() const = 0;
};

class Canvas;

// A picture with a canvas of its own (a bitmap in memory).
class Bitmap : public Picture {
public:
    PictureKind kind() const override { return PictureKind::Bitmap; }
    virtual Canvas& canvas() = 0;
    // Keeps the upper rows and the width, drops the rows from `rows` on.
    virtual void setHeight(int rows) = 0;
};

// Raised when a picture file is missing or cannot be read as a picture; the
// text names the file.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    Pen pen;
    Brush brush;
    Font font;

    // The area that can be drawn on (the whole target unless clipped).
    virtual TRect clipRect() const = 0;
    // Pixels per inch of the target.
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;

    TPoint penPos() const { return penPos_; }
    void moveTo(int x, int y) { penPos_ = {x, y}; }
    // A line from the pen position to (x, y), which becomes the pen position.
    void lineTo(int x, int y) {
        line(penPos_, {x, y});
        penPos_ = {x, y};
    }

    virtual void polyline(std::span<const TPoint> points) = 0;
    // Filled with the brush (even-odd) and outlined with the pen.
    virtual void polygon(std::span<const TPoint> points) = 0;
    // Rings one after the other in `points`, `counts` points each; answers
    // false when the call could not be made (fewer than three points in a ring).
    virtual bool polyPolygon(std::span<const TPoint> points, std::span<const int> counts) = 0;
    // Filled with the brush and outlined with the pen.
    virtual void rectangle(const TRect& r) = 0;
    // Filled with the brush, no outline.
    virtual void fillRect(const TRect& r) = 0;
    // A one-pixel frame in the brush colour.
    virtual void frameRect(const TRect& r) = 0;

    // The text's upper-left corner at (x, y), turned by the font's
    // escapement about that corner; the background filled with the brush
    // unless the brush is clear.
    virtual void textOut(int x, int y, std::string_view text) = 0;
    virtual int textWidth(std::string_view text) = 0;
    virtual int textHeight(std::string_view text) = 0;

    // The colour of a pixel; -1 outside the target or where it cannot be read.
    virtual TColor pixel(int x, int y) = 0;
    virtual void setPixel(int x, int y, TColor color) = 0;

    // The picture's upper-left corner at (x, y), natural size.
    virtual void draw(int x, int y, const Picture& picture) = 0;
    // The source part of the picture (the whole one when none is given)
    // stretched into `dest`.
    virtual void stretchDraw(const TRect& dest, const Picture& picture,
                             const std::optional<TRect>& source = std::nullopt) = 0;

protected:
    virtual void line(TPoint from, TPoint to) = 0;

private:
    TPoint penPos_;
};

// Makes pictures and bitmaps.  The backend installed by the program (the Qt
// one) or by a test (the recording one).
class Factory {
public:
    virtual ~Factory() = default;
    // Raises PictureError naming the file when it is missing or unreadable.
    virtual std::unique_ptr<Picture> loadPicture(const std::filesystem::path& file) = 0;
    // A bitmap with 24-bit pixels, white; nothing when it cannot be had.
    virtual std::unique_ptr<Bitmap> createBitmap(int width, int height) = 0;
};

// The installed factory; until one is installed, a recording factory.
Factory& factory();
// Installs a factory (not owned); nullptr goes back to the built-in one.
void setFactory(Factory* factory);

// The printer of the program: one print job at a time.
class Printer {
public:
    virtual ~Printer() = default;
    // Starts a job on its first page; the canvas is usable until endDoc.
    virtual void beginDoc() = 0;
    virtual void endDoc() = 0;
    // Ends the job and throws what was printed away.
    virtual void abort() = 0;
    virtual void newPage() = 0;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual int pageNumber() const = 0;  // from 1 while printing
    virtual bool printing() const = 0;
    virtual std::string name() const = 0;
    virtual Canvas& canvas() = 0;
};

// The installed printer; until one is installed, a recording printer.
Printer& printer();
// Installs a printer (not owned); nullptr goes back to the built-in one.
void setPrinter(Printer* printer);

}  // namespace platform::gfx
