/*
 * Reads the error rows once, has RozvrhniSestavu place them on pages in millimetres, and paints
 * those pages with QPainter. TiskniChyby does the layout and painting for both the preview and the
 * PDF export, measuring text on the very printer it paints to. The page has no margins and is used
 * in full, so layout coordinates count from the edge of the paper.
 */
#include "programs/brandel/ui/SesKont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/db/table.h"

namespace brandel {

namespace {

QFont Pismo(double bodu, bool tucne = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(bodu);
    f.setBold(tucne);
    return f;
}

void PripravTiskarnu(QPrinter& tiskarna) {
    tiskarna.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Millimeter));
    tiskarna.setFullPage(true);
}

}  // namespace

SirkaTextu MereniPisma(QPaintDevice& zarizeni) {
    // The returned function refers to the device and must not outlive it. Pixels become
    // millimetres through the resolution: at 600 dpi an advance of 300 gives 12.7 mm.
    return [&zarizeni](std::string_view text, double bodu) {
        const QFontMetricsF m(Pismo(bodu), &zarizeni);
        return m.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))) /
               zarizeni.logicalDpiX() * 25.4;
    };
}

void TiskniChyby(QPrinter& tiskarna, const std::vector<RadekChyby>& radky) {
    PripravTiskarnu(tiskarna);
    const Sestava sestava = RozvrhniSestavu(radky, MereniPisma(tiskarna));
    QPainter p(&tiskarna);
    if (!p.isActive()) return;
    const double naMm = tiskarna.logicalDpiX() / 25.4;
    for (std::size_t i = 0; i < sestava.strany.size(); ++i) {
        // The painter has already begun the first page, so a new one is requested from the second
        // on.
        if (i > 0) tiskarna.newPage();
        for (const PolozkaSestavy& x : sestava.strany[i].polozky) {
            p.setFont(Pismo(x.bodu, x.tucne));
            const QRectF obdelnik(x.x * naMm, x.y * naMm, x.sirka * naMm, x.vyska * naMm);
            const Qt::Alignment zarovnani =
                (x.zarovnani == Zarovnani::Vpravo   ? Qt::AlignRight
                 : x.zarovnani == Zarovnani::Stred ? Qt::AlignHCenter
                                                   : Qt::AlignLeft) |
                Qt::AlignTop;
            p.drawText(obdelnik, zarovnani | Qt::TextDontClip, QString::fromStdString(x.text));
        }
    }
}

void NahledChyb(platform::db::Table& tabulka, QWidget* rodic) {
    const std::vector<RadekChyby> radky = NactiRadkyChyb(tabulka);
    QPrinter tiskarna(QPrinter::HighResolution);
    PripravTiskarnu(tiskarna);
    QPrintPreviewDialog nahled(&tiskarna, rodic);
    // Capturing the rows by reference works because exec() returns only after the dialog closes.
    // Each paint request lays the rows out again for the printer it brings.
    QObject::connect(&nahled, &QPrintPreviewDialog::paintRequested,
                     [&radky](QPrinter* t) { TiskniChyby(*t, radky); });
    nahled.exec();
}

int UlozChybyDoPdf(platform::db::Table& tabulka, const std::filesystem::path& soubor) {
    const std::vector<RadekChyby> radky = NactiRadkyChyb(tabulka);
    QPrinter tiskarna(QPrinter::HighResolution);
    tiskarna.setOutputFormat(QPrinter::PdfFormat);
    tiskarna.setOutputFileName(QString::fromStdString(soubor.string()));
    TiskniChyby(tiskarna, radky);
    // The layout is repeated only to count pages; the same rows and printer are measured.
    return static_cast<int>(RozvrhniSestavu(radky, MereniPisma(tiskarna)).strany.size());
}

}  // namespace brandel
