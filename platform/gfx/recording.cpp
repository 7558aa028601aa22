/*
 * Stands in for real drawing by turning each drawing call into an entry with the pen, brush and
 * font of that moment. Bitmaps wrap such a canvas, the factory hands out pictures registered
 * beforehand and can be told to fail, and the printer logs its job steps as text. Nothing is
 * rasterised: just pixels set one by one can be read back. Entries accumulate in public lists,
 * which the code here appends to and does not clear.
 */
#include "platform/gfx/recording.h"

#include <algorithm>
#include <cstdlib>

namespace platform::gfx {

const char* opName(Call::Op op) {
    switch (op) {
        case Call::Op::Line: return "Line";
        case Call::Op::Polyline: return "Polyline";
        case Call::Op::Polygon: return "Polygon";
        case Call::Op::PolyPolygon: return "PolyPolygon";
        case Call::Op::Rectangle: return "Rectangle";
        case Call::Op::FillRect: return "FillRect";
        case Call::Op::FrameRect: return "FrameRect";
        case Call::Op::TextOut: return "TextOut";
        case Call::Op::SetPixel: return "SetPixel";
        case Call::Op::Draw: return "Draw";
        case Call::Op::StretchDraw: return "StretchDraw";
    }
    return "?";
}

RecordingCanvas::RecordingCanvas(int width, int height, int dpi) : width_(width), height_(height), dpi_(dpi) {}

// Forgets pixels that fall outside, so growing again shows white there rather than old colours.
// With a height of 10, row 9 stays and row 10 goes. Recorded calls are untouched.
void RecordingCanvas::setSize(int width, int height) {
    width_ = width;
    height_ = height;
    std::erase_if(pixels_, [&](const auto& p) { return p.first.first >= width || p.first.second >= height; });
}

// Copies the drawing state, so later changes to the canvas do not alter earlier entries. The
// reference is good only until the next record(), because the vector may move its elements as it
// grows.
Call& RecordingCanvas::record(Call::Op op) {
    Call& c = calls.emplace_back();
    c.op = op;
    c.pen = pen;
    c.brush = brush;
    c.font = font;
    return c;
}

void RecordingCanvas::line(TPoint from, TPoint to) { record(Call::Op::Line).points = {from, to}; }

void RecordingCanvas::polyline(std::span<const TPoint> points) {
    record(Call::Op::Polyline).points.assign(points.begin(), points.end());
}

void RecordingCanvas::polygon(std::span<const TPoint> points) {
    record(Call::Op::Polygon).points.assign(points.begin(), points.end());
}

// Applies the same checks as the Qt canvas, so a test sees the same refusals. A refused call
// leaves no entry: counts {3, 3} with 7 points return false and record nothing.
bool RecordingCanvas::polyPolygon(std::span<const TPoint> points, std::span<const int> counts) {
    std::size_t total = 0;
    for (int n : counts) {
        if (n < 3) return false;
        total += static_cast<std::size_t>(n);
    }
    if (counts.empty() || total != points.size()) return false;
    Call& c = record(Call::Op::PolyPolygon);
    c.points.assign(points.begin(), points.end());
    c.counts.assign(counts.begin(), counts.end());
    return true;
}

void RecordingCanvas::rectangle(const TRect& r) { record(Call::Op::Rectangle).rect = r; }
void RecordingCanvas::fillRect(const TRect& r) { record(Call::Op::FillRect).rect = r; }
void RecordingCanvas::frameRect(const TRect& r) { record(Call::Op::FrameRect).rect = r; }

void RecordingCanvas::textOut(int x, int y, std::string_view text) {
    Call& c = record(Call::Op::TextOut);
    c.points = {{x, y}};
    c.text = std::string(text);
}

namespace {
// The sign is dropped, so heights of 16 and -16 measure alike, without the Qt canvas's distinction
// between cell and character height.
int charHeight(const Font& f) { return f.height == 0 ? 13 : std::abs(f.height); }
}  // namespace

// Counts characters, not bytes, by skipping UTF-8 continuation bytes, those of the form 10xxxxxx.
// "Obrázek" is 8 bytes but 7 characters; at height 13 each is (13 + 1) / 2 = 7 wide, so the result
// is 49.
int RecordingCanvas::textWidth(std::string_view text) {
    std::size_t chars = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++chars;
    return static_cast<int>(chars) * ((charHeight(font) + 1) / 2);
}

int RecordingCanvas::textHeight(std::string_view) { return charHeight(font); }

// Shapes, text and pictures do not show up here, however much of the canvas they would cover.
TColor RecordingCanvas::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    auto it = pixels_.find({x, y});
    return it == pixels_.end() ? clWhite : it->second;
}

// The call is recorded even when the point lies outside, but its colour is kept only inside the
// canvas.
void RecordingCanvas::setPixel(int x, int y, TColor color) {
    Call& c = record(Call::Op::SetPixel);
    c.points = {{x, y}};
    c.color = color;
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[{x, y}] = color;
}

// Keeps the picture's name instead of a pointer, so the entry stays valid after the picture is
// gone.
void RecordingCanvas::draw(int x, int y, const Picture& picture) {
    Call& c = record(Call::Op::Draw);
    c.points = {{x, y}};
    c.text = pictureName(picture);
}

void RecordingCanvas::stretchDraw(const TRect& dest, const Picture& picture, const std::optional<TRect>& source) {
    Call& c = record(Call::Op::StretchDraw);
    c.rect = dest;
    c.source = source;
    c.text = pictureName(picture);
}

// The pointers lead into calls itself; drawing again or changing that vector can leave them
// dangling.
std::vector<const Call*> RecordingCanvas::callsOf(Call::Op op) const {
    std::vector<const Call*> found;
    for (const Call& c : calls)
        if (c.op == op) found.push_back(&c);
    return found;
}

std::string pictureName(const Picture& picture) {
    if (auto* p = dynamic_cast<const RecordingPicture*>(&picture)) return p->name;
    if (auto* b = dynamic_cast<const RecordingBitmap*>(&picture)) return b->name;
    return {};
}

// The name keeps the size at creation, so after setHeight() it can differ from height().
RecordingBitmap::RecordingBitmap(int width, int height)
    : name("bitmap " + std::to_string(width) + "x" + std::to_string(height)), canvas_(width, height) {}

// The canvas alone holds the size, and width() and height() read it from there. Negative heights
// count as zero.
void RecordingBitmap::setHeight(int rows) { canvas_.setSize(width(), std::max(rows, 0)); }

// Adding the same path again replaces its entry. Paths are compared as written, so "a/b.bmp" and
// "a/./b.bmp" are different pictures.
void RecordingFactory::addPicture(const std::filesystem::path& file, int width, int height, PictureKind kind) {
    pictures_[file] = {width, height, kind};
}

// The request is logged before the lookup, so loads that end in a PictureError appear in the list
// too.
std::unique_ptr<Picture> RecordingFactory::loadPicture(const std::filesystem::path& file) {
    loaded.push_back(file);
    auto it = pictures_.find(file);
    if (it == pictures_.end()) throw PictureError("Obrázek \"" + file.string() + "\" nelze načíst.");
    return std::make_unique<RecordingPicture>(file.string(), it->second.width, it->second.height,
                                              it->second.kind);
}

// Logs the size first, then uses up a planned failure before checking the size, so an invalid
// request also consumes one. After failBitmaps(2) two requests return null and the third succeeds
// if its size is positive.
std::unique_ptr<Bitmap> RecordingFactory::createBitmap(int width, int height) {
    requested.emplace_back(width, height);
    if (failures_ > 0) {
        --failures_;
        return nullptr;
    }
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_unique<RecordingBitmap>(width, height);
    return bitmap;
}

RecordingPrinter::RecordingPrinter(int width, int height, int dpi) : canvas_(width, height, dpi) {}

// Logs and resets to page 1 even if a job is already running, unlike QtPrinter, so repeated calls
// stay visible in events.
void RecordingPrinter::beginDoc() {
    events.emplace_back("beginDoc");
    printing_ = true;
    page_ = 1;
}

void RecordingPrinter::endDoc() {
    events.emplace_back("endDoc");
    printing_ = false;
    page_ = 0;
}

void RecordingPrinter::abort() {
    events.emplace_back("abort");
    printing_ = false;
    page_ = 0;
}

// Counts without checking for a running job: called before beginDoc(), it moves the page from 0 to
// 1.
void RecordingPrinter::newPage() {
    events.emplace_back("newPage");
    ++page_;
}

void RecordingPrinter::setTitle(const std::string& title) {
    events.push_back("title=" + title);
    title_ = title;
}

}  // namespace platform::gfx
