// The text window and its device, offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/Framework.h"
#include "graphics/Graphics.h"
#include "graphics/RtfText.h"
#include "graphics/ui/StdTxt.h"
#include "platform/ui/scripted.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a device and the window that belongs to it. The scripted backend is installed
// before either is created, so questions are answered from the test and not by a user.
class TextWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        graphics::registerGraphics();
        ui = platform::ui::installScripted();
        dir = fs::temp_directory_path() / ("fp_stdtxt_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        device = new TMemoFormDevice;
        form = device->Form();
    }
    // The window refuses to close while writing is on, so writing is ended first, and "No" is
    // queued for the question about saving. The backend is removed only after the window has been
    // deleted.
    void TearDown() override {
        if (form) {
            form->EndWriting();
            ui->answer("No");
            form->close();
        }
        platform::ui::processEvents();
        // Outside a running event loop Qt leaves deferred deletions pending, so they are delivered
        // here explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::installBackend(nullptr);
        fs::remove_all(dir);
    }
    std::string text() const { return form->RichEdit->toPlainText().toStdString(); }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::shared_ptr<platform::ui::ScriptedBackend> ui;
    fs::path dir;
    // The fixture does not delete this pointer. After a test has closed the window or deleted the
    // device it must not be used.
    TMemoFormDevice* device = nullptr;
    // Becomes null by itself when the window is deleted, which lets TearDown and the tests ask
    // whether it still exists.
    QPointer<TStdtxtForm> form;
};

TEST_F(TextWindow, WritesContinueTheLastLine) {
    device->Write("a");
    device->Write("b");
    device->WriteLine("c");
    // WriteLine leaves a new last line that holds one space. The next Write replaces that space,
    // so "abc\n " followed by "dě" becomes "abc\ndě".
    EXPECT_EQ(text(), "abc\n ");
    device->Write("dě");
    EXPECT_EQ(text(), "abc\ndě");
    EXPECT_TRUE(form->Modified());
    device->ClearPage();
    EXPECT_EQ(text(), "");
}

TEST_F(TextWindow, ClosingIsRefusedWhileWritingAndThenFreesTheDevice) {
    device->BeginDraw();
    device->WriteLine("x");
    // Between BeginDraw and EndDraw closing is refused without a question; no answer has been
    // queued at this point.
    EXPECT_FALSE(form->close());
    device->EndDraw();
    ui->answer("No");  // not saved
    EXPECT_TRUE(form->close());
    platform::ui::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(TextWindow, SavesPlainAndRichTextAndContinuesTheLine) {
    device->WriteLine("Žluť");
    device->Write("ab");
    form->SaveTo((dir / "REPORT.txt").string());
    // The file extension chooses the format. Plain text is written in Windows-1250, where Ž is 8E
    // and ť is 9D, with CR LF between lines and none after the last.
    EXPECT_EQ(read(dir / "REPORT.txt"), "\x8Elu\x9D\r\nab");
    EXPECT_FALSE(form->Modified());
    form->SaveTo((dir / "report.rtf").string());
    const std::string rich = read(dir / "report.rtf");
    EXPECT_EQ(rich.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(graphics::rtf::Read(rich), "Žluť\nab");
    // Saving must not disturb the place of writing: "c" still joins "ab" on the last line.
    device->Write("c");
    EXPECT_EQ(text(), "Žluť\nabc");
    // Opened again: the RTF file's text; a damaged one is refused naming it.
    form->LoadFrom((dir / "report.rtf").string());
    // The file was saved before "c" was written, so loading it brings back "ab" and shows that the
    // window's text was replaced.
    EXPECT_EQ(text(), "Žluť\nab");
    { std::ofstream(dir / "bad.rtf") << "{\\rtf1 {{"; }
    try {
        form->LoadFrom((dir / "bad.rtf").string());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.rtf"), std::string::npos);
    }
    // A failed load must leave the previous text as it was.
    EXPECT_EQ(text(), "Žluť\nab");
}

TEST_F(TextWindow, TheChosenFontIsTheEditorsAndTheRichFilesFont) {
    ASSERT_TRUE(form->SetFont->isEnabled());
    // Answers are used in the order they are queued: the first dialog is cancelled and the second
    // one chooses the font.
    ui->answer("Písmo", "<cancel>");
    ui->answer("Písmo", "Liberation Serif, 14, bold");
    form->SetFontExecute();  // cancelled: the font stays
    // The dialog is opened with the editor's current font, here still the initial one.
    EXPECT_EQ(ui->shown().back().text, "Courier New, 10");
    EXPECT_EQ(form->RichEdit->font().pointSize(), 10);
    form->SetFont->trigger();
    EXPECT_EQ(form->RichEdit->font().family().toStdString(), "Liberation Serif");
    EXPECT_EQ(form->RichEdit->font().pointSize(), 14);
    EXPECT_TRUE(form->RichEdit->font().bold());
    device->WriteLine("a");
    form->SaveTo((dir / "font.rtf").string());
    const std::string rich = read(dir / "font.rtf");
    EXPECT_NE(rich.find("Liberation Serif"), std::string::npos) << rich;
    // 14 points are 28 half-points in RTF, so the chosen size reaches the file as well as the
    // editor.
    EXPECT_NE(rich.find("\\fs28"), std::string::npos) << rich;
}

TEST_F(TextWindow, AbortWithoutUniversalInterpretAddsTheTwoLines) {
    device->WriteLine("x");
    form->AbortExecute();
    // The message takes the place of the single space left by WriteLine, a line of two spaces
    // follows, and the last line again holds one space.
    EXPECT_EQ(text(), "x\n***** Přerušeno uživatelem !!!!!! *****\n  \n ");
}

TEST_F(TextWindow, FindSelectsOrSaysNotFound) {
    device->WriteLine("alfa beta");
    device->WriteLine("gama beta");
    form->RichEdit->moveCursor(QTextCursor::Start);
    EXPECT_TRUE(form->FindNext("beta"));
    EXPECT_EQ(form->RichEdit->textCursor().selectionStart(), 5);
    EXPECT_TRUE(form->FindNext("beta"));
    // Positions count from the start of the text: "alfa beta" has 9 characters and the line break
    // one, so the second line starts at 10 and its "beta" at 15. The search goes on from the
    // previous match.
    EXPECT_EQ(form->RichEdit->textCursor().selectionStart(), 15);
    EXPECT_FALSE(form->FindNext("delta"));
    EXPECT_EQ(ui->texts().back(), "Text delta Nenalezen !");
}

TEST_F(TextWindow, ADeviceFreedFirstLeavesTheWindow) {
    device->SetCaption("Výpis");
    EXPECT_EQ(device->GetCaption(), "Výpis");
    delete device;
    ASSERT_FALSE(form.isNull());
    // The window outlives its device, so its pointer back to the device must be cleared; otherwise
    // it would point to freed memory.
    EXPECT_EQ(form->Device(), nullptr);
}

}  // namespace
