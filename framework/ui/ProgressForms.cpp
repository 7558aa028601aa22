/*
 * Builds the Qt windows for long operations and adapts them to the framework's view interfaces.
 * QtMonitor holds the monitor window and hands out QtPanel objects, each with a panel of its own
 * that ShowDocked moves into that window. Docking also makes the monitor window the Qt parent, so
 * either side may free a panel first; the adapters therefore hold QPointers, which turn null by
 * themselves, and test them before use. The gauge is simpler, a single form held by value and
 * shown at once. The installers just store factories, so a window appears when the framework calls
 * one.
 */
#include "framework/ui/ProgressForms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "framework/ProgressMonitor.h"
#include "framework/T_grp.h"

namespace {

// Needs the final size, so call it after the resize. The available area leaves out task bars: a
// 393 by 80 window in an area of 1920 by 1040 at the origin goes to (959 - 196, 519 - 39) = (763,
// 480). Without a screen the window stays where it is.
void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// --- TProcessMonitorForm ---------------------------------------------------------------------

TProcessMonitorForm::TProcessMonitorForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ProcessMonitorForm"));
    setWindowTitle(QStringLiteral("ProcessMonitorForm"));
    // The children are placed by absolute coordinates, not by a layout, so the size must not
    // change.
    setFixedSize(386, 88);
    Image = new QLabel(this);
    Image->setGeometry(3, 5, 50, 50);
    Image->setScaledContents(true);
    Image->setAttribute(Qt::WA_TranslucentBackground);
    l_ProcessName = new QLabel(QStringLiteral("Process"), this);
    l_ProcessName->setObjectName(QStringLiteral("l_ProcessName"));
    l_ProcessName->setGeometry(58, 5, 313, 26);
    l_ProcessName->setWordWrap(true);
    QFont bold = l_ProcessName->font();
    bold.setBold(true);
    l_ProcessName->setFont(bold);
    l_Text = new QLabel(QStringLiteral("..."), this);
    l_Text->setObjectName(QStringLiteral("l_Text"));
    l_Text->setGeometry(70, 32, 309, 41);
    l_Text->setWordWrap(true);
    l_Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(3, 72, 381, 15);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
}

// Ignoring the event keeps the window open; AllowClose of the panel adapter sets the flag that
// lets it through.
void TProcessMonitorForm::closeEvent(QCloseEvent* event) {
    if (MayClose)
        event->accept();
    else
        event->ignore();
}

// --- TProgressMonitorForm --------------------------------------------------------------------

TProgressMonitorForm::TProgressMonitorForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ProgressMonitorForm"));
    setWindowTitle(QStringLiteral("ProgressMonitorForm"));
    panels_ = new QVBoxLayout(this);
    panels_->setContentsMargins(3, 0, 4, 0);
    panels_->setSpacing(17);
    // The stretch comes first and takes the spare height, which pushes the panels added after it
    // to the lower edge.
    panels_->addStretch(1);
    // With the default constraint the layout would raise the window's minimum size to fit the
    // panels, and SetClientHeight could no longer choose a smaller height.
    panels_->setSizeConstraint(QLayout::SetNoConstraint);
    resize(393, 80);
    centreOnScreen(this);
}

// The Qt::Widget flag turns the separate tool window into a child, which the monitor window then
// frees with itself. Changing the parent hides a widget, hence the show at the end.
void TProgressMonitorForm::Dock(TProcessMonitorForm* panel) {
    panel->setParent(this, Qt::Widget);
    panels_->addWidget(panel, 0, Qt::AlignBottom);
    panel->show();
}

void TProgressMonitorForm::SetClientHeight(int height) { resize(width(), height); }

// --- TF_gaugeForm ----------------------------------------------------------------------------

TF_gaugeForm::TF_gaugeForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("F_gaugeForm"));
    setFixedSize(461, 19);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setGeometry(4, 2, 453, 16);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    centreOnScreen(this);
}

// While this body runs the object is still a TF_gaugeForm, so close() reaches the closeEvent below
// and the cursor is restored.
TF_gaugeForm::~TF_gaugeForm() {
    // Destroying the form closes it first.
    if (isVisible()) close();
}

int TF_gaugeForm::MaxValue() const { return ProgressBar->maximum(); }
void TF_gaugeForm::SetMaxValue(int value) { ProgressBar->setMaximum(value); }
int TF_gaugeForm::Progress() const { return ProgressBar->value(); }
// QProgressBar ignores a value outside its range, so a maximum above 100 has to be set before such
// progress is reported.
void TF_gaugeForm::SetProgress(int value) { ProgressBar->setValue(value); }

void TF_gaugeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can come more than once, for example after minimising; the test keeps a second
    // cursor object from being made.
    if (!busy_) busy_ = std::make_unique<platform::ui::BusyCursor>();
}

void TF_gaugeForm::closeEvent(QCloseEvent* event) {
    // Showing the form again does not clear this flag.
    DoCloseQuery = true;
    busy_.reset();
    // Hidden, not freed: the loop that shows it still writes to it.
    event->accept();
}

// --- Installers ------------------------------------------------------------------------------

namespace fw {

namespace {

// The view of one process. It observes the monitor window but deletes its own form, unless the
// monitor window went first and took the docked form with it; form_ is then null and the calls do
// nothing.
class QtPanel : public ProcessPanelView {
public:
    QtPanel(TProgressMonitorForm* monitor) : monitor_(monitor), form_(new TProcessMonitorForm) {}
    ~QtPanel() override { delete form_.data(); }

    void SetProcessName(const std::string& name) override {
        if (form_) form_->l_ProcessName->setText(qs(name));
    }
    void SetText(const std::string& text) override {
        if (form_) form_->l_Text->setText(qs(text));
    }
    void SetRange(int minimum, int maximum) override {
        if (!form_) return;
        // A maximum below the minimum gives an empty range instead of a reversed one: 10 and 5
        // become 10 to 10. The step is computed in 64 bits because the difference of two ints may
        // not fit an int. A range of 0 to 50000 gives step 50, one of 0 to 500 gives 1.
        form_->ProgressBar->setRange(minimum, std::max(minimum, maximum));
        // A step finer than any pixel of the bar: positions closer than
        // this to the one shown change nothing that can be seen.
        step_ = std::max<qint64>(1, (qint64(maximum) - minimum) / 1000);
    }
    // The distance is taken from the value shown, not from the last one asked for, so small moves
    // add up until they count. With step 50 and 1200 shown, 1249 is skipped and 1250 is drawn. The
    // ends of the range pass regardless of the step, so the bar can reach empty and full.
    void SetPosition(int position) override {
        if (!form_) return;
        QProgressBar* bar = form_->ProgressBar;
        const qint64 moved = qAbs(qint64(position) - bar->value());
        if (moved >= step_ || position <= bar->minimum() || position >= bar->maximum()) bar->setValue(position);
    }
    void HideProgressBar() override {
        if (form_) form_->ProgressBar->hide();
    }
    void ShowDocked() override {
        if (form_ && monitor_) monitor_->Dock(form_);
    }
    void AllowClose() override {
        if (form_) form_->MayClose = true;
    }

private:
    QPointer<TProgressMonitorForm> monitor_;
    QPointer<TProcessMonitorForm> form_;
    qint64 step_ = 1;
};

class QtMonitor : public ProgressMonitorView {
public:
    QtMonitor() : form_(new TProgressMonitorForm) {}
    ~QtMonitor() override { delete form_.data(); }

    void SetClientHeight(int height) override {
        if (form_) form_->SetClientHeight(height);
    }
    int ClientHeight() const override { return form_ ? form_->height() : 0; }
    bool IsVisible() const override { return form_ && form_->isVisible(); }
    void Show() override {
        if (form_) form_->show();
    }
    void Hide() override {
        if (form_) form_->hide();
    }
    // The new panel is still a window of its own and hidden until ShowDocked.
    std::unique_ptr<ProcessPanelView> CreatePanel() override { return std::make_unique<QtPanel>(form_); }

private:
    QPointer<TProgressMonitorForm> form_;
};

// The form is a member and lives as long as this object. Closing its window merely hides it, so
// later progress calls still have a form to write to.
class QtGauge : public GaugeForm {
public:
    QtGauge() { form_.show(); }
    void SetMaxValue(int value) override { form_.SetMaxValue(value); }
    void SetProgress(int value) override { form_.SetProgress(value); }
    void SetCaption(const std::string& caption) override { form_.setWindowTitle(QString::fromStdString(caption)); }

private:
    TF_gaugeForm form_;
};

}  // namespace

void installQtProgressMonitor() {
    SetProgressMonitorViewFactory([] { return std::make_unique<QtMonitor>(); });
}

void installQtGaugeForm() {
    SetGaugeFormFactory([] { return std::make_unique<QtGauge>(); });
}

}  // namespace fw
