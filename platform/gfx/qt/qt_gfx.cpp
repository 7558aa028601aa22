/*
 * Draws through one QPainter held by a canvas, and builds in-memory bitmaps, loaded pictures and
 * print jobs around that canvas. A bitmap or printer owns its device and binds the canvas to it
 * with begin(); end() must run before that device is replaced or destroyed. Shapes turn the
 * canvas's pen and brush into painter settings just before drawing, while text, pixels and images
 * set their own composition mode. A printer reports a computed sheet size between jobs and the
 * real device's size during one, so layout code can measure before beginDoc().
 */
#include "platform/gfx/qt/qt_gfx.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygon>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <vector>

namespace platform::gfx::qt {

namespace {

QColor qcolor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

TColor tcolor(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// Gives the raster operation that combines a drawn pixel with the one already there. pmCopy paints
// normally through SourceOver. pmNop lands there too, but usePenAndBrush() has already returned
// false for it, so that result is not drawn with.
QPainter::CompositionMode rasterOp(TPenMode mode) {
    switch (mode) {
        case pmBlack: return QPainter::RasterOp_ClearDestination;
        case pmWhite: return QPainter::RasterOp_SetDestination;
        case pmNot: return QPainter::RasterOp_NotDestination;
        case pmNotCopy: return QPainter::RasterOp_NotSource;
        case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
        case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
        case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
        case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
        case pmMerge: return QPainter::RasterOp_SourceOrDestination;
        case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
        case pmMask: return QPainter::RasterOp_SourceAndDestination;
        case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
        case pmXor: return QPainter::RasterOp_SourceXorDestination;
        case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
        case pmNop:
        case pmCopy: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// psInsideFrame has no Qt counterpart here and draws as a plain solid line centred as usual, not
// shifted inwards.
Qt::PenStyle qpenStyle(TPenStyle s) {
    switch (s) {
        case psDash: return Qt::DashLine;
        case psDot: return Qt::DotLine;
        case psDashDot: return Qt::DashDotLine;
        case psDashDotDot: return Qt::DashDotDotLine;
        case psClear: return Qt::NoPen;
        case psSolid:
        case psInsideFrame: break;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle qbrushStyle(TBrushStyle s) {
    switch (s) {
        case bsClear: return Qt::NoBrush;
        case bsHorizontal: return Qt::HorPattern;
        case bsVertical: return Qt::VerPattern;
        case bsFDiagonal: return Qt::FDiagPattern;
        case bsBDiagonal: return Qt::BDiagPattern;
        case bsCross: return Qt::CrossPattern;
        case bsDiagCross: return Qt::DiagCrossPattern;
        case bsSolid: break;
    }
    return Qt::SolidPattern;
}

// TRect excludes its right and bottom edges, while QRect's two-point constructor includes its
// second corner, hence the minus one. {0, 0, 10, 5} becomes the corners (0,0) and (9,4), a QRect
// 10 wide and 5 high.
QRect qrect(const TRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

QPolygon qpolygon(std::span<const TPoint> points) {
    QPolygon p(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) p.setPoint(static_cast<int>(i), points[i].X, points[i].Y);
    return p;
}

// The length is passed along because a string_view need not end in a zero byte.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QtCanvas::~QtCanvas() { end(); }

// Ends earlier painting first, since a QPainter serves one device at a time. With a null device
// the old size and resolution stay. If the painter cannot start, the canvas already reports the
// new device's size but remains inactive, so callers that care must check active().
void QtCanvas::begin(QPaintDevice* device, QImage* image) {
    end();
    image_ = image;
    if (!device) return;
    width_ = device->width();
    height_ = device->height();
    dpiX_ = device->logicalDpiX();
    dpiY_ = device->logicalDpiY();
    if (painter_.begin(device)) painter_.setRenderHint(QPainter::Antialiasing, false);
}

// May be called repeatedly. Size and resolution survive, so the canvas can still answer clipRect()
// and dpiX(), but pixel() returns -1 from here on because the image is forgotten.
void QtCanvas::end() {
    if (painter_.isActive()) painter_.end();
    image_ = nullptr;
}

void QtCanvas::setMetrics(int width, int height, int dpiX, int dpiY) {
    width_ = width;
    height_ = height;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
}

// Shape methods call this before drawing, so a change to the pen or brush takes effect at the next
// shape. The composition mode it sets stays on the painter afterwards, which is why setPixel(),
// draw() and stretchDraw() set SourceOver themselves.
bool QtCanvas::usePenAndBrush(bool withBrush) {
    if (!painter_.isActive() || pen.mode == pmNop) return false;
    QPen p(qcolor(pen.color));
    p.setStyle(qpenStyle(pen.style));
    // Width 0 is Qt's one-pixel hairline, used for widths of 1 and less. Wider pens are cosmetic
    // too, so their width stays in device pixels whatever transformation the painter has.
    p.setWidth(pen.width <= 1 ? 0 : pen.width);
    p.setCosmetic(true);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(p);
    if (withBrush)
        painter_.setBrush(QBrush(qcolor(brush.color), qbrushStyle(brush.style)));
    else
        painter_.setBrush(Qt::NoBrush);
    painter_.setCompositionMode(rasterOp(pen.mode));
    return true;
}

void QtCanvas::line(TPoint from, TPoint to) {
    if (usePenAndBrush(false)) painter_.drawLine(from.X, from.Y, to.X, to.Y);
}

void QtCanvas::polyline(std::span<const TPoint> points) {
    if (points.size() >= 2 && usePenAndBrush(false)) painter_.drawPolyline(qpolygon(points));
}

void QtCanvas::polygon(std::span<const TPoint> points) {
    if (points.size() >= 2 && usePenAndBrush(true)) painter_.drawPolygon(qpolygon(points), Qt::OddEvenFill);
}

// Checks the ring sizes before touching the painter, so false means nothing was drawn. Each ring
// needs three points and the counts must add up to the number of points: 7 points with counts {3,
// 4} give rings starting at 0 and 3. Testing n < 3 first also keeps a negative count out of the
// unsigned sum. True means the input was valid, even if pmNop or a missing device left nothing to
// paint.
bool QtCanvas::polyPolygon(std::span<const TPoint> points, std::span<const int> counts) {
    std::size_t total = 0;
    for (int n : counts) {
        if (n < 3) return false;
        total += static_cast<std::size_t>(n);
    }
    if (counts.empty() || total != points.size()) return false;
    if (!usePenAndBrush(true)) return true;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    std::size_t at = 0;
    for (int n : counts) {
        QPolygon ring = qpolygon(points.subspan(at, static_cast<std::size_t>(n)));
        path.addPolygon(ring);
        // addPolygon() leaves the ring open; without closing it the pen would miss the edge from
        // the last point back to the first.
        path.closeSubpath();
        at += static_cast<std::size_t>(n);
    }
    painter_.drawPath(path);
    return true;
}

void QtCanvas::rectangle(const TRect& r) {
    if (IsEmptyRect(r) || !usePenAndBrush(true)) return;
    // With no outline the interior has to cover the whole rectangle, so it is filled at full size
    // rather than at the reduced size used below.
    if (pen.style == psClear) {
        painter_.fillRect(qrect(r), painter_.brush());
        return;
    }
    // drawRect() with a one-pixel pen covers one pixel more than the given width and height. For
    // {0, 0, 10, 5} it gets 9 by 4, and the outline then runs along columns 0 and 9 and rows 0 and
    // 4, inside the rectangle.
    painter_.drawRect(QRect(r.Left, r.Top, (r.Right - r.Left) - 1, (r.Bottom - r.Top) - 1));
}

// The pen matters although no outline is drawn: its mode chooses the raster operation, and pmNop
// suppresses the fill.
void QtCanvas::fillRect(const TRect& r) {
    if (IsEmptyRect(r) || !usePenAndBrush(true)) return;
    painter_.fillRect(qrect(r), painter_.brush());
}

// The frame takes the brush's colour, not the pen's, and ignores the brush style. Its four
// one-pixel strips lie inside r, hence Bottom - 1 and Right - 1.
void QtCanvas::frameRect(const TRect& r) {
    if (IsEmptyRect(r) || !usePenAndBrush(false)) return;
    const QColor c = qcolor(brush.color);
    painter_.fillRect(r.Left, r.Top, (r.Right - r.Left), 1, c);
    painter_.fillRect(r.Left, r.Bottom - 1, (r.Right - r.Left), 1, c);
    painter_.fillRect(r.Left, r.Top, 1, (r.Bottom - r.Top), c);
    painter_.fillRect(r.Right - 1, r.Top, 1, (r.Bottom - r.Top), c);
}

// A negative height is the character height in pixels, a positive one the height of the whole
// cell, and zero keeps Qt's default size. Drawing and measuring both use this font, so textWidth()
// and textHeight() agree with what textOut() lays out.
QFont QtCanvas::qfont() const {
    QFont f(QString::fromStdString(font.name));
    if (font.height < 0) {
        f.setPixelSize(-font.height);
    } else if (font.height > 0) {
        // A cell height: scale the character height so ascent + descent fit.
        f.setPixelSize(font.height);
        QFontMetrics m(f);
        // For a cell of 20 where the trial font measures 25, the size becomes 20 * 20 / 25 = 16.
        // At least 1 is kept because setPixelSize() refuses zero.
        if (m.height() > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.height * double(font.height) / m.height()))));
    }
    f.setBold(HasStyle(font.style, fsBold));
    f.setItalic(HasStyle(font.style, fsItalic));
    f.setUnderline(HasStyle(font.style, fsUnderline));
    f.setStrikeOut(HasStyle(font.style, fsStrikeOut));
    if (font.pitch == fpFixed) f.setFixedPitch(true);
    return f;
}

// The point (x, y) is the top left of the text cell, so the baseline is put m.ascent() lower.
// Moving the origin before rotating makes text and background turn about that point. save() and
// restore() keep the rotation, font and pen from leaking into later drawing.
void QtCanvas::textOut(int x, int y, std::string_view text) {
    if (!painter_.isActive()) return;
    const QFont f = qfont();
    const QFontMetrics m(f);
    const QString s = qtext(text);
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.translate(x, y);
    // Escapement counts tenths of a degree anticlockwise, while Qt turns clockwise for positive
    // angles: 900 becomes rotate(-90), text running upwards.
    if (font.escapement != 0) painter_.rotate(-font.escapement / 10.0);
    if (brush.style != bsClear) painter_.fillRect(QRect(0, 0, m.horizontalAdvance(s), m.height()), qcolor(brush.color));
    painter_.setFont(f);
    painter_.setPen(qcolor(font.color));
    painter_.drawText(0, m.ascent(), s);
    painter_.restore();
}

// Needs no active painter, so text can be measured before a print job begins.
int QtCanvas::textWidth(std::string_view text) { return QFontMetrics(qfont()).horizontalAdvance(qtext(text)); }

int QtCanvas::textHeight(std::string_view) { return QFontMetrics(qfont()).height(); }

// Reading works only when begin() was given an image. Printers bind without one, so the answer
// there is -1, as it is outside the image.
TColor QtCanvas::pixel(int x, int y) {
    if (!image_ || !image_->valid(x, y)) return -1;
    return tcolor(image_->pixel(x, y));
}

void QtCanvas::setPixel(int x, int y, TColor color) {
    if (!painter_.isActive()) return;
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillRect(x, y, 1, 1, qcolor(color));
}

void QtCanvas::draw(int x, int y, const Picture& picture) {
    const QImage* image = imageOf(picture);
    if (!image || !painter_.isActive()) return;
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(QPoint(x, y), *image);
}

void QtCanvas::stretchDraw(const TRect& dest, const Picture& picture, const std::optional<TRect>& source) {
    const QImage* image = imageOf(picture);
    if (!image || !painter_.isActive() || IsEmptyRect(dest)) return;
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect target(dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top);
    // A missing or empty source rectangle means the whole picture.
    if (source && !IsEmptyRect(*source))
        painter_.drawImage(target, *image, QRect(source->Left, source->Top, source->Right - source->Left, source->Bottom - source->Top));
    else
        painter_.drawImage(target, *image);
}

// The pointer refers to the image inside the picture and must not outlive it.
const QImage* imageOf(const Picture& picture) {
    if (auto* p = dynamic_cast<const QtPicture*>(&picture)) return &p->image();
    if (auto* b = dynamic_cast<const QtBitmap*>(&picture)) return &b->image();
    return nullptr;
}

// The resolution is set before the canvas begins, because begin() copies it from the image. 96 dpi
// gives 96 * 1000 / 25.4, rounded to 3780 dots per metre. If the image could not be made, the
// canvas stays unbound and isNull() tells the caller.
QtBitmap::QtBitmap(int width, int height, QImage::Format format, int dpi) : image_(width, height, format) {
    if (image_.isNull()) return;
    const int dpm = static_cast<int>(std::lround(dpi * 1000 / 25.4));
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
    image_.fill(Qt::white);
    canvas_.begin(&image_, &image_);
}

QtBitmap::~QtBitmap() { canvas_.end(); }

// The painter must release the image before it is replaced, then start again on the new one.
// Settings made directly on painter() are lost, while the canvas's own pen, brush and font remain.
// A height of zero or less leaves a null image, after which further calls do nothing.
void QtBitmap::setHeight(int rows) {
    if (image_.isNull() || rows == image_.height()) return;
    canvas_.end();
    image_ = image_.copy(0, 0, image_.width(), std::max(rows, 0));
    if (!image_.isNull()) canvas_.begin(&image_, &image_);
}

std::unique_ptr<Picture> QtFactory::loadPicture(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    const QByteArray format = reader.format().toLower();
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError("Obrázek \"" + file.string() + "\" nelze načíst: " + reader.errorString().toStdString());
    PictureKind kind = PictureKind::Other;
    if (format == "bmp" || format == "dib")
        kind = PictureKind::Bitmap;
    else if (format == "jpeg" || format == "jpg")
        kind = PictureKind::Jpeg;
    else if (format == "gif")
        kind = PictureKind::Gif;
    return std::make_unique<QtPicture>(std::move(image), kind);
}

// Returns null both for a size that is not positive and for an image Qt could not allocate, so
// callers need one check.
std::unique_ptr<Bitmap> QtFactory::createBitmap(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_unique<QtBitmap>(width, height, QImage::Format_RGB888);
    if (bitmap->isNull()) return nullptr;
    return bitmap;
}

// Sizes the canvas at once, so pages can be laid out before the job starts. A4 at 300 dpi comes to
// 2480 by 3508 pixels.
std::unique_ptr<QtPrinter> QtPrinter::pdf(const std::filesystem::path& file, int dpi) {
    std::unique_ptr<QtPrinter> p(new QtPrinter);
    p->file_ = file;
    p->toPdf_ = true;
    p->dpi_ = dpi;
    p->updateMetrics();
    return p;
}

std::unique_ptr<QtPrinter> QtPrinter::system(const std::string& printerName) {
    std::unique_ptr<QtPrinter> p(new QtPrinter);
    p->printerName_ = printerName;
    p->updateMetrics();
    return p;
}

// An unfinished job is dropped rather than completed, which for a PDF also removes the partly
// written file.
QtPrinter::~QtPrinter() {
    if (printing_) abort();
}

void QtPrinter::setSheet(double widthMm, double heightMm) {
    widthMm_ = widthMm;
    heightMm_ = heightMm;
    updateMetrics();
}

// During a job the canvas holds the device's own figures, which must not be overwritten. A
// setSheet() call made then is stored and shows once endDoc() or abort() calls this again.
void QtPrinter::updateMetrics() {
    if (printing_) return;
    const int w = static_cast<int>(std::lround(widthMm_ / 25.4 * dpi_));
    const int h = static_cast<int>(std::lround(heightMm_ / 25.4 * dpi_));
    canvas_.setMetrics(w, h, dpi_, dpi_);
}

std::string QtPrinter::name() const {
    if (toPdf_) return "PDF " + file_.string();
    return printerName_.empty() ? QPrinterInfo::defaultPrinterName().toStdString() : printerName_;
}

// Page layout and title are set before the canvas begins, since begin() starts the first page and
// reads its size from the device. Later changes to title or sheet therefore affect the next job.
// If painting cannot start, the device is released before the throw and the printer stays idle.
void QtPrinter::beginDoc() {
    if (printing_) return;
    const QPageSize size(QSizeF(widthMm_, heightMm_), QPageSize::Millimeter);
    const QPageLayout layout(size, widthMm_ > heightMm_ ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    if (toPdf_) {
        auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(file_.string()));
        writer->setResolution(dpi_);
        writer->setPageLayout(layout);
        writer->setTitle(QString::fromStdString(title_));
        device_ = std::move(writer);
    } else {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!printerName_.empty()) printer->setPrinterName(QString::fromStdString(printerName_));
        printer->setPageLayout(layout);
        // Puts the origin at the corner of the paper instead of the printable area, matching the
        // full sheet that updateMetrics() reports.
        printer->setFullPage(true);
        printer->setDocName(QString::fromStdString(title_));
        device_ = std::move(printer);
    }
    canvas_.begin(device_.get());
    printing_ = canvas_.active();
    if (!printing_) {
        device_.reset();
        throw std::runtime_error("Tisk nelze zahájit: " + name());
    }
    page_ = 1;
}

void QtPrinter::endDoc() {
    if (!printing_) return;
    // Painting ends while the device still exists. printing_ must be false before updateMetrics(),
    // which otherwise returns without restoring the sheet's size.
    canvas_.end();
    device_.reset();
    printing_ = false;
    page_ = 0;
    updateMetrics();
}

void QtPrinter::abort() {
    if (!printing_) return;
    if (auto* printer = dynamic_cast<QPrinter*>(device_.get())) printer->abort();
    canvas_.end();
    device_.reset();
    // The writer is already destroyed here, so the file is closed before it is removed. The error
    // code keeps a failed removal from throwing, which matters because the destructor calls this.
    if (toPdf_) {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    printing_ = false;
    page_ = 0;
    updateMetrics();
}

void QtPrinter::newPage() {
    if (!printing_) return;
    // The same painter carries on across pages, so the canvas is not bound again.
    device_->newPage();
    ++page_;
}

}  // namespace platform::gfx::qt
