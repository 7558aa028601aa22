/*
 * Puts the dialogs, timers, cursor and event loop of platform::ui onto Qt. A dialog method first
 * looks for a scripted backend and hands the call over if there is one; otherwise it builds a
 * modal Qt dialog, runs it and turns the outcome back into the suite's own types. Posted messages
 * travel as numbers: messagePosted wraps one in an event, the Qt loop brings it to the filter on
 * the application object, and the filter calls deliverPosted. The backend's constructor installs
 * that filter, so the application object has to exist first.
 */
#include "platform/ui/qt/qt_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <stdexcept>

namespace platform::ui {

namespace {

// The length is passed along because a string_view need not end in a NUL.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Goes through UTF-8 bytes, the reverse of qpath; the two together rely on narrow path strings
// being UTF-8.
std::filesystem::path pathOf(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return std::filesystem::path(
        std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString qpath(const std::filesystem::path& p) { return qs(p.string()); }

// An open modal dialog comes before the active window, so a dialog raised from another dialog
// belongs to that one and is not blocked behind it. The result may be null, and the new dialog
// then has no parent.
QWidget* parentWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// A title given by the caller wins. Input dialogs and choosers pass Kind::Plain, which has no
// caption of its own and so falls through to the application's display name.
QString titleFor(Kind kind, std::string_view title) {
    if (!title.empty()) return qs(title);
    switch (kind) {
        case Kind::Information:
            return QStringLiteral("Informace");
        case Kind::Warning:
            return QStringLiteral("Upozornění");
        case Kind::Error:
            return QStringLiteral("Chyba");
        case Kind::Confirmation:
            return QStringLiteral("Potvrzení");
        case Kind::Plain:
            break;
    }
    return QGuiApplication::applicationDisplayName();
}

QMessageBox::Icon iconFor(Kind kind) {
    switch (kind) {
        case Kind::Information:
            return QMessageBox::Information;
        case Kind::Warning:
            return QMessageBox::Warning;
        case Kind::Error:
            return QMessageBox::Critical;
        case Kind::Confirmation:
            return QMessageBox::Question;
        case Kind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}

// The mapping is one to one, and ask depends on that: it finds the pressed Button by comparing
// these values in the other direction.
QMessageBox::StandardButton standardOf(Button b) {
    switch (b) {
        case Ok:
            return QMessageBox::Ok;
        case Cancel:
            return QMessageBox::Cancel;
        case Yes:
            return QMessageBox::Yes;
        case No:
            return QMessageBox::No;
        case Abort:
            return QMessageBox::Abort;
        case Retry:
            return QMessageBox::Retry;
        case Ignore:
            return QMessageBox::Ignore;
        case YesToAll:
            return QMessageBox::YesToAll;
        case NoToAll:
            return QMessageBox::NoToAll;
        case None:
            break;
    }
    return QMessageBox::NoButton;
}

// "textový soubor (*.TXT)|*.txt" as Qt name filters: "textový soubor (*.TXT) (*.txt *.TXT)".
// Qt takes the patterns from the last parentheses; each mask is given in
// both cases, since Qt matches names case-sensitively here.
QStringList nameFilters(std::string_view filter) {
    QStringList result;
    // Each pair gives exactly one entry, even if no mask is left in it, so a position in this list
    // is also a valid filterIndex for the caller's filter.
    for (const auto& [caption, masks] : filterPairs(filter)) {
        QStringList patterns;
        // Masks are separated by semicolons; the empty parts of "*.txt;;*.csv" are dropped.
        for (const QString& mask : qs(masks).split(u';', Qt::SkipEmptyParts)) {
            const QString m = mask.trimmed();
            if (m.isEmpty()) continue;
            // A mask "*.Txt" gives three patterns, *.Txt *.txt *.TXT, while "*.txt" gives only
            // two, because its lower-case form is already in the list.
            for (const QString& variant : {m, m.toLower(), m.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        result << qs(caption) + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
    }
    return result;
}

// The event that carries the number of a posted framework message.
class PostedEvent : public QEvent {
public:
    // The number is registered with Qt on the first call and kept in the static, so the sender and
    // the filter compare against the same type.
    static QEvent::Type kind() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit PostedEvent(std::uint64_t id) : QEvent(kind()), id(id) {}
    std::uint64_t id;
};

// Watches the application object for PostedEvent.
class PostedFilter : public QObject {
public:
    // A filter on the application object also sees the events of other objects, hence the test of
    // watched besides the type. Once the type matches, the cast to PostedEvent is valid.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != PostedEvent::kind() || watched != QCoreApplication::instance())
            return QObject::eventFilter(watched, event);
        try {
            deliverPosted(static_cast<PostedEvent*>(event)->id);
        } catch (const std::exception& e) {
            // Only a failing error handler gets here; Qt must not see it.
            std::fprintf(stderr, "framework message: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "framework message: unknown error\n");
        }
        // The event ends here and is not passed on to the application object.
        return true;
    }
};

// One Qt timer behind the TimerImpl interface. The tick may destroy this object while the timer's
// signal is still running, so what the signal needs afterwards is kept outside it.
class QtTimer : public TimerImpl {
public:
    explicit QtTimer(std::function<void()> tick)
        : timer_(new QTimer(QCoreApplication::instance())), firing_(std::make_shared<bool>(false)) {
        // The lambda owns the tick and its own reference to the flag. After a tick that destroyed
        // the QtTimer, writing the flag still reaches live memory, which access through this would
        // not.
        QObject::connect(timer_, &QTimer::timeout, timer_,
                         [tick = std::move(tick), firing = firing_] {
                             *firing = true;
                             tick();  // may destroy this object
                             *firing = false;
                         });
    }
    ~QtTimer() override {
        if (!timer_) return;  // gone with the application object
        // Stopping first matters for the deferred deletion: the QTimer lives on until the event
        // loop gets to it and must not fire again in between.
        timer_->stop();
        // The QTimer is not deleted from inside its own signal.
        if (*firing_)
            timer_->deleteLater();
        else
            delete timer_;
    }
    void start(int intervalMs) override {
        if (timer_) timer_->start(intervalMs);
    }
    void stop() override {
        if (timer_) timer_->stop();
    }

private:
    // The QTimer is a child of the application object and is deleted with it; QPointer then turns
    // null, which the methods test before use.
    QPointer<QTimer> timer_;
    // True while the tick runs. Shared with the lambda, it tells the destructor whether it was
    // called from inside the tick.
    std::shared_ptr<bool> firing_;
};

// The type is used only through Backend. When dialogs_ is set, dialogs go there, while timers,
// cursor, beeps and posted messages still use Qt.
class QtBackend : public Backend {
public:
    explicit QtBackend(std::shared_ptr<ScriptedBackend> dialogs) : dialogs_(std::move(dialogs)) {
        QCoreApplication::instance()->installEventFilter(&filter_);
    }
    // The filter is a member, so it is taken off the application before it is destroyed; with no
    // application left there is nothing to take it from. A wait cursor still set by this backend
    // is removed as well.
    ~QtBackend() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(&filter_);
        if (busy_) QApplication::restoreOverrideCursor();
    }

    void message(Kind kind, std::string_view title, std::string_view text) override {
        if (dialogs_) return dialogs_->message(kind, title, text);
        QMessageBox box(iconFor(kind), titleFor(kind, title), qs(text), QMessageBox::Ok,
                        parentWindow());
        // The standard button keeps its Qt role but shows the suite's own caption.
        box.button(QMessageBox::Ok)->setText(qs(buttonText(Ok)));
        box.setDefaultButton(QMessageBox::Ok);
        // Closing the window or pressing Esc counts as OK.
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
    }

    // Shows the buttons of the set and translates the pressed one back through standardOf. A box
    // that ends without a clicked button answers with the escape button of the set, which may be
    // None.
    Button ask(Kind kind, std::string_view title, std::string_view text, Buttons buttons,
               Button defaultButton) override {
        if (dialogs_) return dialogs_->ask(kind, title, text, buttons, defaultButton);
        QMessageBox box(iconFor(kind), titleFor(kind, title), qs(text), QMessageBox::NoButton,
                        parentWindow());
        for (Button b : buttonsOf(buttons))
            box.addButton(standardOf(b))->setText(qs(buttonText(b)));
        box.setDefaultButton(standardOf(defaultButton));
        // None means that the set has no button for closing the box; the choice is then left to
        // Qt's own rules.
        const Button escape = escapeButtonOf(buttons);
        if (escape != None) box.setEscapeButton(standardOf(escape));
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (!clicked) return escape;
        const auto standard = box.standardButton(clicked);
        for (Button b : buttonsOf(buttons))
            if (standardOf(b) == standard) return b;
        return escape;
    }

    // Answers the position of the pressed button in the caller's list. defaultIndex must be a
    // position in that list, since it is used as an index without a test; a negative escapeIndex
    // means that no button is tied to Esc.
    int choose(Kind kind, std::string_view title, std::string_view text,
               const std::vector<std::string>& buttons, int defaultIndex,
               int escapeIndex) override {
        if (dialogs_)
            return dialogs_->choose(kind, title, text, buttons, defaultIndex, escapeIndex);
        QMessageBox box(iconFor(kind), titleFor(kind, title), qs(text), QMessageBox::NoButton,
                        parentWindow());
        std::vector<QPushButton*> added;
        // One role for all, so that they stay in the caller's order.
        for (const auto& caption : buttons)
            added.push_back(box.addButton(qs(caption), QMessageBox::ActionRole));
        box.setDefaultButton(added[static_cast<std::size_t>(defaultIndex)]);
        if (escapeIndex >= 0) box.setEscapeButton(added[static_cast<std::size_t>(escapeIndex)]);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // Buttons are compared by pointer, so two with the same caption stay distinct. With three
        // buttons and the second one pressed the result is 1; if nothing was clicked, no pointer
        // matches and escapeIndex is the answer.
        for (std::size_t i = 0; i < added.size(); ++i)
            if (added[i] == clicked) return static_cast<int>(i);
        return escapeIndex;
    }

    std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                         std::string_view initial) override {
        if (dialogs_) return dialogs_->inputText(title, prompt, initial);
        QInputDialog dialog(parentWindow());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(titleFor(Kind::Plain, title));
        dialog.setLabelText(qs(prompt));
        dialog.setTextValue(qs(initial));
        dialog.setOkButtonText(qs(buttonText(Ok)));
        dialog.setCancelButtonText(qs(buttonText(Cancel)));
        // Cancelling gives nullopt, while OK on an empty field gives an empty string; callers can
        // tell the two apart.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue().toStdString();
    }

    std::optional<std::string> inputPassword(std::string_view title,
                                             std::string_view prompt) override {
        if (dialogs_) return dialogs_->inputPassword(title, prompt);
        QInputDialog dialog(parentWindow());
        dialog.setInputMode(QInputDialog::TextInput);
        // The typed characters are masked on the screen only; the result is the plain text, with
        // the same meaning of nullopt as in inputText.
        dialog.setTextEchoMode(QLineEdit::Password);
        dialog.setWindowTitle(titleFor(Kind::Plain, title));
        dialog.setLabelText(qs(prompt));
        dialog.setOkButtonText(qs(buttonText(Ok)));
        dialog.setCancelButtonText(qs(buttonText(Cancel)));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue().toStdString();
    }

    std::optional<FileChoice> chooseOpenFile(const FileDialog& dialog) override {
        if (dialogs_) return dialogs_->chooseOpenFile(dialog);
        return chooseFile(dialog, false);
    }

    std::optional<FileChoice> chooseSaveFile(const FileDialog& dialog) override {
        if (dialogs_) return dialogs_->chooseSaveFile(dialog);
        return chooseFile(dialog, true);
    }

    std::optional<std::filesystem::path> chooseFolder(std::string_view title,
                                                      const std::filesystem::path& start) override {
        if (dialogs_) return dialogs_->chooseFolder(title, start);
        QFileDialog dialog(parentWindow(), titleFor(Kind::Plain, title), qpath(start));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        // An accepted dialog without a selection is treated like a cancelled one, so front() below
        // has an element.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return pathOf(dialog.selectedFiles().front());
    }

    std::optional<FontChoice> chooseFont(std::string_view title, const FontChoice& initial) override {
        if (dialogs_) return dialogs_->chooseFont(title, initial);
        QFont font(qs(initial.family));
        // Qt accepts only sizes above zero; for other values the font keeps its default size.
        if (initial.pointSize > 0) font.setPointSize(initial.pointSize);
        font.setBold(initial.bold);
        font.setItalic(initial.italic);
        font.setUnderline(initial.underline);
        font.setStrikeOut(initial.strikeOut);
        QFontDialog dialog(font, parentWindow());
        dialog.setWindowTitle(titleFor(Kind::Plain, title));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QFont chosen = dialog.selectedFont();
        FontChoice result;
        result.family = chosen.family().toStdString();
        // QFont answers -1 if its size is set in pixels. With an initial size of 10 the caller
        // then gets 10 back, not -1.
        result.pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : initial.pointSize;
        result.bold = chosen.bold();
        result.italic = chosen.italic();
        result.underline = chosen.underline();
        result.strikeOut = chosen.strikeOut();
        return result;
    }

    // Colour values are $00BBGGRR; the dialog works in RGB.
    std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial) override {
        if (dialogs_) return dialogs_->chooseColor(title, initial);
        const auto v = static_cast<std::uint32_t>(initial);
        // Red is the lowest byte: 0x00FF8040 starts the dialog at red 64, green 128, blue 255. A
        // negative value is not split into bytes and starts at black.
        const QColor start = initial >= 0 ? QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF))
                                          : QColor(Qt::black);
        QColorDialog dialog(start, parentWindow());
        dialog.setWindowTitle(titleFor(Kind::Plain, title));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QColor chosen = dialog.selectedColor();
        // The top byte stays zero, so the result is never negative.
        return static_cast<std::int32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    }

    // Qt keeps override cursors on a stack. Comparing with busy_ allows at most one entry from
    // here, so calls do not nest: after two calls with true a single false brings the normal
    // cursor back.
    void setBusyCursor(bool busy) override {
        if (busy == busy_) return;
        busy_ = busy;
        if (busy)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::restoreOverrideCursor();
    }

    void beep() override { QApplication::beep(); }

    // The help file opens in the viewer the desktop has for its kind; the
    // keyword cannot be passed on to an arbitrary viewer.
    bool showHelp(const std::filesystem::path& file, std::string_view keyword) override {
        if (dialogs_) return dialogs_->showHelp(file, keyword);
        return QDesktopServices::openUrl(QUrl::fromLocalFile(qpath(file)));
    }

    void processEvents() override {
        // Messages posted through Qt are delivered inside this call, before runPending gets its
        // turn.
        QCoreApplication::processEvents();
        runPending();
    }

    void messagePosted(std::uint64_t id) override {
        // Qt takes ownership of the event and deletes it after delivery. The call only queues it;
        // the message is handled when the event loop next runs.
        QCoreApplication::postEvent(QCoreApplication::instance(), new PostedEvent(id));
    }

    std::unique_ptr<TimerImpl> createTimer(std::function<void()> tick) override {
        // The timer belongs to the application object and holds nothing of this backend, so it may
        // outlive it.
        return std::make_unique<QtTimer>(std::move(tick));
    }

private:
    // Open and save share this code. When saving, AnyFile allows a name that does not exist yet,
    // and request.multiple has no effect.
    std::optional<FileChoice> chooseFile(const FileDialog& request, bool save) {
        QFileDialog dialog(parentWindow(), titleFor(Kind::Plain, request.title),
                           qpath(request.folder));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save               ? QFileDialog::AnyFile
                           : request.multiple ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
        const QStringList filters = nameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // An index outside the list is ignored and the dialog keeps its own first choice.
            if (request.filterIndex >= 0 && request.filterIndex < filters.size())
                dialog.selectNameFilter(filters[request.filterIndex]);
        }
        if (!request.fileName.empty()) dialog.selectFile(qs(request.fileName));
        if (!request.defaultExtension.empty())
            dialog.setDefaultSuffix(qs(request.defaultExtension));
        // The Qt option is worded negatively, hence the negation.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        FileChoice choice;
        for (const QString& file : dialog.selectedFiles()) choice.files.push_back(pathOf(file));
        // The filter is found again by its text, which works because the dialog was given these
        // very strings. If it is not found, as when there are no filters, the caller gets back the
        // index it passed in.
        const auto index = filters.indexOf(dialog.selectedNameFilter());
        choice.filterIndex = index >= 0 ? static_cast<int>(index) : request.filterIndex;
        return choice;
    }

    std::shared_ptr<ScriptedBackend> dialogs_;
    PostedFilter filter_;
    // Whether this backend currently has a cursor on Qt's stack.
    bool busy_ = false;
};

}  // namespace

std::shared_ptr<Backend> installQtBackend(std::shared_ptr<ScriptedBackend> dialogs) {
    // The cast also refuses a plain QCoreApplication, which cannot show widgets. The test comes
    // before the backend is made, so a failure leaves the installed one in place.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::logic_error("installQtBackend: no QApplication");
    auto backend = std::make_shared<QtBackend>(std::move(dialogs));
    installBackend(backend);
    return backend;
}

}  // namespace platform::ui
