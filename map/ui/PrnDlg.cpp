/*
 * Builds the print dialog and passes its settings to a TPrintDialogTool, which does the computing
 * and draws the preview on the dialog's bitmap. RunModal binds the tool, loads the controls from
 * it and runs the modal loop; until then tool_ is null and the setting handlers do nothing. The
 * number edits reach the tool only when they are left after typing or when printing is confirmed.
 * ShowPrinting later shows the same window again without a modal loop, and from then on printing_
 * silences the setting handlers and makes Cancel stop the job.
 */
#include "map/ui/PrnDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/Worlds.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QToolButton* speedButton(QWidget* parent, const char* name, const char* glyph, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(glyph));
    b->setToolTip(QString::fromUtf8(hint));
    b->setFixedSize(25, 25);
    return b;
}

// Puts the focus back into an edit whose text was refused, once the focus
// change that left it is over.
void refocus(QLineEdit* edit) {
    // The zero timer runs once the current focus events are done. With the edit as its context,
    // the call is dropped if the edit is destroyed first.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus();
        edit->selectAll();
    });
}

}  // namespace

TPrnDlg::TPrnDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrnDlg"));
    setWindowTitle(QString::fromUtf8("Tiskový dialog"));
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);

    auto* layout = new QVBoxLayout(this);
    // The window follows the layout's size and cannot be resized by hand, so it shrinks when
    // RunModal hides the page group.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Panel1 = new QWidget(this);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Image = new map::ui::ImageView(Panel1);
    Image->setFixedSize(373, 249);
    // ImageView starts with a 1 x 1 bitmap and does not resize it with the widget, so both get the
    // same size here.
    Image->Bitmap().resize(373, 249);
    panel->addWidget(Image);
    layout->addWidget(Panel1);

    auto* settings = new QHBoxLayout;
    b_FitToPage = speedButton(this, "b_FitToPage", "⤢", "Zarovnat na stránku");
    b_CenterPage = speedButton(this, "b_CenterPage", "⊕", "Vycentrovat v rámci stránky (stránek)");
    b_CutMark = speedButton(this, "b_CutMark", "✂", "Značky pro ořez");
    b_RasterLines = speedButton(this, "b_RasterLines", "▦", "Rastrovat linie prostředky Vamiru ");
    // These three keep a pressed state, which their handlers read with isChecked.
    for (QToolButton* b : {b_FitToPage, b_CenterPage, b_RasterLines}) b->setCheckable(true);
    b_CutMark->setEnabled(false);
    for (QToolButton* b : {b_FitToPage, b_CenterPage, b_CutMark, b_RasterLines}) settings->addWidget(b);
    settings->addSpacing(8);

    auto* edits = new QGridLayout;
    Label1 = new QLabel(QString::fromUtf8("Měřítko 1 : "), this);
    ed_Scale = new QLineEdit(QStringLiteral("1"), this);
    ed_Scale->setObjectName(QStringLiteral("ed_Scale"));
    Label2 = new QLabel(QString::fromUtf8("Přesah v mm:"), this);
    ed_Overlap = new QLineEdit(QStringLiteral("0"), this);
    ed_Overlap->setObjectName(QStringLiteral("ed_Overlap"));
    Label3 = new QLabel(QStringLiteral("Start:"), this);
    lbStart = new QLabel(this);
    lbTime = new QLabel(this);
    edits->addWidget(Label1, 0, 0);
    edits->addWidget(ed_Scale, 0, 1);
    edits->addWidget(Label2, 1, 0);
    edits->addWidget(ed_Overlap, 1, 1);
    edits->addWidget(Label3, 0, 2);
    edits->addWidget(lbStart, 0, 3);
    edits->addWidget(lbTime, 1, 3);
    settings->addLayout(edits);
    settings->addStretch();
    layout->addLayout(settings);

    g_Pages = new QGroupBox(this);
    auto* pages = new QHBoxLayout(g_Pages);
    r_AllPages = new QRadioButton(QString::fromUtf8("Všechno"), g_Pages);
    r_AllPages->setChecked(true);
    r_Pages = new QRadioButton(QString::fromUtf8("Pouze stránky:"), g_Pages);
    ed_Pages = new QLineEdit(g_Pages);
    ed_Pages->setObjectName(QStringLiteral("ed_Pages"));
    ed_Pages->setEnabled(false);
    pages->addWidget(r_AllPages);
    pages->addWidget(r_Pages);
    pages->addWidget(ed_Pages, 1);
    layout->addWidget(g_Pages);

    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("Tisk"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Storno"), this);
    HelpBtn = new QPushButton(QString::fromUtf8("&Nápověda"), this);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    layout->addLayout(buttons);

    connect(b_FitToPage, &QToolButton::clicked, this, [this] { FitToPageClick(); });
    connect(b_CenterPage, &QToolButton::clicked, this, [this] { CenterPageClick(); });
    connect(b_RasterLines, &QToolButton::clicked, this, [this] { RasterLinesClick(); });
    // textEdited comes from typing only, not from setText, so a scale written by FitToPageClick
    // does not count as an edit.
    connect(ed_Scale, &QLineEdit::textEdited, this, [this] { scaleEdited_ = true; });
    connect(ed_Overlap, &QLineEdit::textEdited, this, [this] { overlapEdited_ = true; });
    // editingFinished also comes when an edit is left unchanged; the edited flags let EditExit
    // ignore that.
    connect(ed_Scale, &QLineEdit::editingFinished, this, [this] { ScaleExit(); });
    connect(ed_Overlap, &QLineEdit::editingFinished, this, [this] { OverlapExit(); });
    // The page list can be typed only while its radio button is on; it starts disabled because all
    // pages are preselected.
    connect(r_Pages, &QRadioButton::toggled, ed_Pages, &QWidget::setEnabled);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpKeyword("ctx_PrintDialog"); });
}

TPrnDlg::~TPrnDlg() = default;

// --- map::PrintDialogView ----------------------------------------------------------------

bool TPrnDlg::RunModal(TPrintDialogTool& tool) {
    // The tool is borrowed, not owned, and is still used while printing, when Cancel calls it.
    tool_ = &tool;
    // setChecked does not emit clicked, so loading the controls does not call the handlers back
    // into the tool.
    b_RasterLines->setChecked(tool.RasterLines());
    // A tool without pages shows the button released.
    b_CenterPage->setChecked(tool.Pages() && tool.Pages()->GetCenter());
    b_FitToPage->setChecked(tool.FitToPageDown);
    g_Pages->setVisible(tool.MultiPage());
    r_AllPages->setChecked(tool.AllPages);
    r_Pages->setChecked(!tool.AllPages);
    ed_Pages->setText(q(tool.PageList));
    scaleEdited_ = overlapEdited_ = false;
    // Drawn before the window shows: the page renderer lets pending events
    // run, which must not reach a dialog whose modal loop has not begun.
    tool.RedrawPreview();
    // The page choice is copied back only after acceptance. The other settings have already gone
    // to the tool as they were changed.
    if (exec() != QDialog::Accepted) return false;
    tool.AllPages = r_AllPages->isChecked();
    tool.PageList = ed_Pages->text().toStdString();
    return true;
}

void TPrnDlg::ShowPrinting() {
    printing_ = true;
    setWindowTitle(QStringLiteral("... tiskne se"));
    // Cancel is left out of the list, as it is the way to stop a running job.
    for (QWidget* w : std::initializer_list<QWidget*>{OKBtn, b_FitToPage, b_CenterPage, b_CutMark, b_RasterLines,
                                                      ed_Scale, ed_Overlap})
        w->setEnabled(false);
    // The modal loop has ended and hidden the window; show() brings it back and returns at once,
    // so that the sheets can be sent.
    show();
}

void TPrnDlg::SetCaption(const std::string& caption) { setWindowTitle(q(caption)); }
void TPrnDlg::SetStartText(const std::string& text) { lbStart->setText(q(text)); }
void TPrnDlg::SetElapsedText(const std::string& text) { lbTime->setText(q(text)); }

// Only hides the window; the object stays alive for its owner.
void TPrnDlg::Close() { hide(); }

platform::gfx::Bitmap* TPrnDlg::PreviewBitmap() { return &Image->Bitmap(); }

void TPrnDlg::PreviewDrawn() { Image->update(); }

// --- the controls ----------------------------------------------------------------------

void TPrnDlg::FitToPageClick() {
    if (!tool_ || printing_) return;
    // FitToPage takes no argument, so the button's state has to be in the tool before the call.
    tool_->FitToPageDown = b_FitToPage->isChecked();
    // Without a resulting scale the edit keeps its text.
    if (const auto scale = tool_->FitToPage()) {
        ed_Scale->setText(q(*scale));
        // The fitted scale replaces anything typed but not yet passed on, so that pending edit is
        // dropped.
        scaleEdited_ = false;
    }
}

void TPrnDlg::CenterPageClick() {
    if (tool_ && !printing_) tool_->CenterChanged(b_CenterPage->isChecked());
}

void TPrnDlg::RasterLinesClick() {
    if (tool_ && !printing_) tool_->RasterLinesChanged(b_RasterLines->isChecked());
}

bool TPrnDlg::ScaleExit() { return EditExit(ed_Scale, scaleEdited_, &TPrintDialogTool::ScaleChanged); }

bool TPrnDlg::OverlapExit() { return EditExit(ed_Overlap, overlapEdited_, &TPrintDialogTool::OverlapChanged); }

bool TPrnDlg::EditExit(QLineEdit* edit, bool& edited, bool (TPrintDialogTool::*changed)(const std::string&)) {
    // With nothing to pass on the edit counts as left properly, so OKBtnClick can go on.
    if (!tool_ || printing_ || !edited) return true;
    // The member pointer selects the tool's command, so both edits share this path. A refused text
    // leaves edited set, and the next attempt to leave checks it again.
    if (!(tool_->*changed)(edit->text().toStdString())) {
        refocus(edit);
        return false;
    }
    edited = false;
    // The tool may have changed its fit-to-page state with the new value. The button follows it
    // without sending signals.
    const QSignalBlocker quiet(b_FitToPage);
    b_FitToPage->setChecked(tool_->FitToPageDown);
    return true;
}

// The scale is checked first; if it is refused, the overlap is not tried and the dialog stays open
// with the focus sent back to the scale.
void TPrnDlg::OKBtnClick() {
    if (printing_) return;
    // An edit left by pressing Enter or clicking here counts as left.
    if (!ScaleExit() || !OverlapExit()) return;
    accept();
}

void TPrnDlg::CancelBtnClick() {
    if (!printing_) {
        // The base class is named because reject() is overridden to call this method; an
        // unqualified call would recurse without end.
        QDialog::reject();
        return;
    }
    if (tool_) tool_->Cancel();
    // There is no modal loop left to end at this point, so hiding is enough.
    hide();
}

void TPrnDlg::reject() { CancelBtnClick(); }

namespace map::ui {
void installPrintDialog() {
    // Each call of the factory makes a new dialog, owned by whoever asked for it.
    map::SetPrintDialogViewFactory([] { return std::make_unique<TPrnDlg>(); });
}
}  // namespace map::ui
