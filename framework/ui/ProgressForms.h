#pragma once
// The windows of long operations: the progress monitor's window with one
// docked panel per running process, and the gauge form, a single progress bar
// for loops that show their progress themselves.
#include <QWidget>

#include <memory>

#include "platform/ui/ui.h"

class QLabel;
class QProgressBar;
class QVBoxLayout;

// One process: a picture, its name, a text line and a progress bar.  The user
// cannot close it; its panel allows the close when it goes away.
class TProcessMonitorForm : public QWidget {
    Q_OBJECT
public:
    explicit TProcessMonitorForm(QWidget* parent = nullptr);

    QLabel* Image;
    QLabel* l_ProcessName;
    QLabel* l_Text;
    QProgressBar* ProgressBar;
    bool MayClose = false;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The monitor window: stays above the others, centred on the screen, panels
// docked along its lower edge.
class TProgressMonitorForm : public QWidget {
    Q_OBJECT
public:
    explicit TProgressMonitorForm(QWidget* parent = nullptr);

    // Docks the panel below the panels already there.
    void Dock(TProcessMonitorForm* panel);
    // The height of the client area.
    void SetClientHeight(int height);

private:
    QVBoxLayout* panels_;
};

// The gauge form: one progress bar.  Showing it sets the hourglass cursor;
// closing it (the close box, or a close query) hides it, restores the cursor
// and sets DoCloseQuery, but never frees it: its user frees it.
class TF_gaugeForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Progress READ Progress WRITE SetProgress)
    Q_PROPERTY(bool DoCloseQuery MEMBER DoCloseQuery)
public:
    explicit TF_gaugeForm(QWidget* parent = nullptr);
    ~TF_gaugeForm() override;

    QProgressBar* ProgressBar;
    bool DoCloseQuery = false;

    int MaxValue() const;
    void SetMaxValue(int value);
    int Progress() const;
    void SetProgress(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<platform::ui::BusyCursor> busy_;
};

namespace fw {
// Makes the progress monitor show TProgressMonitorForm with its panels.  A
// QApplication must exist.
void installQtProgressMonitor();
// Makes fw::CreateGaugeForm show TF_gaugeForm (shown at once).
void installQtGaugeForm();
}  // namespace fw
