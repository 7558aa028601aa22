// The Qt backend of the dialogs and the message queue, on the offscreen
// platform: dialogs are closed by a timer that acts on the modal window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/ui.h"
#include "tests/support/support.h"

namespace ui = platform::ui;

namespace {

class QtUi : public ::testing::Test {
protected:
    // The backend is process-wide, so each test installs it afresh and TearDown takes it out
    // again.
    void SetUp() override { ui::installQtBackend(); }
    void TearDown() override {
        // The handler goes first: a test's handler may hold references to locals of the test body,
        // and those are gone by the time TearDown runs.
        ui::setMessageHandler({});
        ui::discardPosted([](const ui::Message&) { return true; });
        ui::installBackend(nullptr);
    }
};

// Acts on the next modal window once it is shown.  Gives up after 5 seconds,
// so a dialog that never comes fails the test instead of hanging it.
void onNextModal(std::function<void(QWidget*)> act) {
    // The timer lives on the heap without a parent because this function returns before the dialog
    // opens. The blocking ui call that follows runs the event loop in which the timer ticks, and
    // the timer removes itself on either way out.
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopping before acting keeps a later tick from acting twice if the action runs the
            // event loop itself. The deletion is deferred because this code runs inside the
            // timer's own signal.
            poll->deleteLater();
            poll->stop();
            act(modal);
        } else if (clock->elapsed() > 5000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
        }
    });
    poll->start(10);
}

// Sorted, so a comparison does not depend on the order in which the box returns its buttons.
std::vector<std::string> captions(QMessageBox* box) {
    std::vector<std::string> result;
    for (QAbstractButton* b : box->buttons()) result.push_back(b->text().toStdString());
    std::sort(result.begin(), result.end());
    return result;
}

// The message type of the queue test, whose handler casts to it unchecked; nothing else may be
// posted or sent while that handler is set.
struct Named : ui::Message {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
};

}  // namespace

TEST_F(QtUi, MessageBoxIsShownAndClosed) {
    std::string text, title;
    // Must be called before the dialog, since ui::message does not return until the box is closed.
    // The locals captured by reference outlive that call. An ASSERT in here leaves only the
    // lambda.
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        text = box->text().toStdString();
        title = box->windowTitle().toStdString();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(captions(box), std::vector<std::string>{"OK"});
        ASSERT_TRUE(box->defaultButton());
        // The click ends the modal loop, so text and title are filled when ui::message returns.
        box->defaultButton()->click();
    });
    ui::message("Neregistrovaný element: TFoo", ui::Kind::Error);
    EXPECT_EQ(text, "Neregistrovaný element: TFoo");
    EXPECT_EQ(title, "Chyba");
}

TEST_F(QtUi, AskAnswersThePressedButton) {
    std::vector<std::string> seen;
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        seen = captions(box);
        ASSERT_TRUE(box->defaultButton());
        EXPECT_EQ(box->defaultButton()->text().toStdString(), "Ne");
        // Yes is pressed although No is the default, so an answer that merely echoed the default
        // would fail.
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ui::ask("Opravdu ukončit aplikaci ?", ui::YesNoCancel, ui::No), ui::Yes);
    EXPECT_EQ(seen, (std::vector<std::string>{"Ano", "Ne", "Storno"}));

    onNextModal([](QWidget* w) { w->close(); });  // the close box: the escape button
    EXPECT_EQ(ui::ask("Uložit změny?", ui::YesNoCancel), ui::Cancel);

    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        // Free captions have no standard button id, so the button is found by its text. "Ne všem"
        // is the fourth caption and the answer counts from zero, hence 3, which also differs from
        // both 1s passed in.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8("Ne všem")) b->click();
    });
    EXPECT_EQ(ui::choose("Dotaz", "Změnit?", {"Ano", "Ne", "Ano všem", "Ne všem"}, 1, 1), 3);
}

TEST_F(QtUi, InputTextAndFileChooser) {
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->textValue().toStdString(), "bez názvu");
        dialog->setTextValue(QString::fromUtf8("Porost 12"));
        dialog->accept();
    });
    EXPECT_EQ(ui::inputText("Název", "Zadej název:", "bez názvu"), "Porost 12");

    // Cancelling gives nullopt, which a caller can tell from an accepted empty text.
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::inputText("Název", "Zadej název:"), std::nullopt);

    fptest::TempDir dir;
    fptest::writeFile(dir / "LHC.DB", "x");
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        // The filter string holds pairs of description and mask split by "|", so its four parts
        // make two filters. Picking the second one gives filterIndex 1, counted from zero.
        EXPECT_EQ(dialog->nameFilters().size(), 2);
        dialog->selectNameFilter(dialog->nameFilters()[1]);
        dialog->selectFile(QString::fromStdString((dir / "LHC.DB").string()));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    ui::FileDialog request;
    request.title = "Vyhledej tabulku";
    request.filter = "Tabulka *.DBF|*.DBF|Tabulka *.DB|*.db";
    request.folder = dir.path();
    auto chosen = ui::chooseOpenFile(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->file(), dir / "LHC.DB");
    EXPECT_EQ(chosen->filterIndex, 1);
}

TEST_F(QtUi, FontAndColourDialogs) {
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<QFontDialog*>(w);
        ASSERT_TRUE(dialog);
        // The dialog must open with the caller's font. The size is then changed to 14, so a result
        // that only returned the input would show 11.
        EXPECT_EQ(dialog->currentFont().pointSize(), 11);
        EXPECT_TRUE(dialog->currentFont().italic());
        QFont bigger = dialog->currentFont();
        bigger.setPointSize(14);
        dialog->setCurrentFont(bigger);
        dialog->accept();
    });
    // (The styles a family offers depend on the fonts installed.)
    const auto font = ui::chooseFont("Písmo", {"Sans", 11, false, true});
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize, 14);

    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::chooseFont("Písmo", {"Sans", 11}), std::nullopt);

    // Colour values are $00BBGGRR: 0x0000FF is red.
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0));
        // Three different bytes expose a swap of channels: red 0x10 is the lowest byte, green 0x20
        // the middle one and blue 0x30 the highest, which gives 0x302010.
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        dialog->accept();
    });
    EXPECT_EQ(ui::chooseColor("Barva", 0x0000FF), 0x302010);
}

TEST_F(QtUi, PostedMessagesRideTheEventLoop) {
    std::vector<std::string> delivered;
    // The handler gets the owning pointer by reference and leaves it in place here. What it
    // returns becomes the result of send().
    ui::setMessageHandler([&](std::unique_ptr<ui::Message>& m) {
        delivered.push_back(static_cast<Named&>(*m).name);
        return 7L;
    });
    ui::post(std::make_unique<Named>("posted"));
    // send() calls the handler at once and overtakes the message posted before it, which waits for
    // the event loop.
    EXPECT_EQ(ui::send(std::make_unique<Named>("sent")), 7);
    EXPECT_EQ(delivered, std::vector<std::string>{"sent"});
    // Qt's own event processing delivers the posted one.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"sent", "posted"}));
    EXPECT_EQ(ui::postedCount(), 0u);

    // A discarded message's event arrives and finds nothing.
    ui::post(std::make_unique<Named>("gone"));
    ui::discardPosted([](const ui::Message&) { return true; });
    ui::processEvents();
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(QtUi, TimerBusyCursorAndScriptedDialogs) {
    int ticks = 0;
    QEventLoop loop;
    // Declared before it is created so that the callback can refer to it and destroy it.
    std::unique_ptr<ui::Timer> timer;
    timer = std::make_unique<ui::Timer>(
        [&] {
            if (++ticks == 2) {
                // The callback still uses its captured loop after this, so ui::Timer has to keep
                // the function alive until the call returns.
                timer.reset();  // destroyed from its own tick
                loop.quit();
            }
        },
        5);
    timer->start();
    // Ends the loop if the ticks never come, and the count below then fails. With the loop as
    // context, the shot is dropped once the loop is destroyed.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer);

    {
        // The wait cursor lasts as long as this object, hence the block. Qt returns a null
        // override cursor when none is set.
        ui::BusyCursor busy;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_FALSE(QApplication::overrideCursor());

    // Dialogs answered by script while messages go through Qt.
    auto scripted = std::make_shared<ui::ScriptedBackend>();
    ui::installQtBackend(scripted);
    // Answers are queued before the question, because no window appears that a timer could act on.
    // The caption "Ne" comes back as ui::No, and texts() keeps questions and plain messages in one
    // list in the order shown.
    scripted->answer("Ne");
    EXPECT_EQ(ui::ask("Pokračovat?"), ui::No);
    ui::message("Hotovo.");
    EXPECT_EQ(scripted->texts(), (std::vector<std::string>{"Pokračovat?", "Hotovo."}));
}
