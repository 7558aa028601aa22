#pragma once
// The print dialog: a preview of how the drawing is tiled onto printer
// sheets, the scale, the overlap of neighbouring sheets, fitting to one
// sheet, centring, rasterised lines and, for multi-page drawings, the page
// choice.  After "Tisk" it stays open without being modal while the sheets
// are sent, showing the start and the time elapsed, until the print dialog
// tool closes it.  Every setting goes to the tool (map/Print.h), which
// recomputes the tiling and draws the preview on the dialog's picture.
#include <QDialog>
#include <string>

#include "map/Print.h"
#include "map/ui/ImageSurface.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TPrnDlg : public QDialog, public map::PrintDialogView {
    Q_OBJECT
public:
    explicit TPrnDlg(QWidget* parent = nullptr);
    ~TPrnDlg() override;

    QWidget* Panel1;
    map::ui::ImageView* Image;
    QToolButton *b_FitToPage, *b_CenterPage, *b_CutMark, *b_RasterLines;
    QLabel *Label1, *Label2, *Label3, *lbStart, *lbTime;
    QLineEdit *ed_Scale, *ed_Overlap;
    QPushButton *OKBtn, *CancelBtn, *HelpBtn;
    QGroupBox* g_Pages;
    QRadioButton *r_AllPages, *r_Pages;
    QLineEdit* ed_Pages;

    TPrintDialogTool* Tool() const { return tool_; }
    bool PrintingStarted() const { return printing_; }

    // --- map::PrintDialogView
    bool RunModal(TPrintDialogTool& tool) override;
    void ShowPrinting() override;
    void SetCaption(const std::string& caption) override;
    void SetStartText(const std::string& text) override;
    void SetElapsedText(const std::string& text) override;
    void Close() override;
    platform::gfx::Bitmap* PreviewBitmap() override;
    void PreviewDrawn() override;

    // --- the controls' handlers (tests call them directly)
    void FitToPageClick();
    void CenterPageClick();
    void RasterLinesClick();
    // Leaving an edited scale (overlap): false, and the focus back in the
    // edit, when it is not a number (an integer).
    bool ScaleExit();
    bool OverlapExit();
    void OKBtnClick();
    // Before printing: the dialog ends cancelled.  While printing: the sheets
    // not yet sent are not sent, the job is aborted, and the dialog goes; the
    // tool frees it once the page loop has returned.
    void CancelBtnClick();

protected:
    // Escape and the close box: as "Storno".
    void reject() override;

private:
    // Leaving an edit: an edited text goes to the tool's command.
    bool EditExit(QLineEdit* edit, bool& edited, bool (TPrintDialogTool::*changed)(const std::string&));

    TPrintDialogTool* tool_ = nullptr;
    bool printing_ = false;
    bool scaleEdited_ = false;
    bool overlapEdited_ = false;
};

namespace map::ui {
// Makes the print dialog window the one the print run shows.
void installPrintDialog();
}  // namespace map::ui
