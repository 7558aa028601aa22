// The viewer window and the image panel on the offscreen Qt platform.
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <jpeglib.h>

#include <cstdio>

#include "framework/ui/Explorer.h"
#include "framework/ui/FrameworkUi.h"
#include "map/ui/F_STDImg.h"
#include "map/ui/ImagePanel.h"
#include "map/ui/MapUi.h"
#include "tests/map/tools_fixture.h"
#include "tests/support/support.h"

namespace maptools {
// Completes the FP_CLASS declaration in the fixture header. It stands in a source file because the
// header may be included by several.
FP_DEFINE_CLASS(TRecordingMainTool)
}  // namespace maptools

namespace {

using namespace maptools;
namespace gmsg = graphics::msg;

// A manager that records the messages it gets.
class TRecordingManager : public TFormToolManager {
public:
    struct Got {
        std::int32_t code;
        std::uint16_t key = 0;
        bool active = true;
        fw::Weak<TElement> data;
    };
    std::vector<Got> got;
    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        Got g{message->GetMessage(), 0, true, message->GetData()};
        // Each cast yields null for other kinds of message, so key stays 0 and active stays true
        // unless the message carries them.
        if (auto* key = dynamic_cast<TVamirKeyEvent*>(message)) g.key = key->Key;
        if (auto* mouse = dynamic_cast<TVamirMouseEvent*>(message)) g.active = mouse->WindowActive;
        // Stored before the base handler acts, so the list keeps the order of arrival even if
        // handling leads to further messages.
        got.push_back(g);
        TFormToolManager::HandleMessage(message, handled);
    }
    std::vector<std::int32_t> Codes() const {
        std::vector<std::int32_t> codes;
        for (const Got& g : got) codes.push_back(g.code);
        return codes;
    }
};

// Answers the scale question with no value, as a cancelled dialog would, so the scale items can be
// triggered without blocking the test. Printer set-ups are counted instead of shown.
struct QuietDialogs : map::MapDialogs {
    int printerSetups = 0;
    std::optional<std::string> AskScale(const std::string&) override { return std::nullopt; }
    void PrinterSetup() override { ++printerSetups; }
};

class Windows : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        fw::registerFrameworkUi();
        map::ui::installQtMapWindows();
        dialogs = std::make_shared<QuietDialogs>();
        map::SetDialogs(dialogs);
        // Made with new because the test needs this recording subclass; it is built by hand so
        // that its form exists when Form is called.
        manager = new TRecordingManager;
        manager->Build();
        main->AddTool(manager);
        form = dynamic_cast<TStandardImageForm*>(manager->Form());
    }
    void TearDown() override {
        ToolsTest::TearDown();
        // Widgets released with deleteLater are destroyed only when this event is delivered. No
        // event loop runs between tests, so it is sent by hand, after the base has freed the
        // world.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAction* Action(QObject* parent, const char* name) {
        auto* action = parent->findChild<QAction*>(name);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value.
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    std::shared_ptr<QuietDialogs> dialogs;
    TRecordingManager* manager = nullptr;
    TStandardImageForm* form = nullptr;
};

TEST_F(Windows, EveryMenuAndPopupItemPostsItsMessage) {
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Zobrazovač");
    EXPECT_EQ(form->Tools->actions().size(), 1);
    EXPECT_TRUE(form->Tools->actions()[0]->isChecked());
    struct Case {
        const char* item;
        // Just the beginning of the sequence is compared, because handling a message can make
        // further ones follow.
        std::vector<std::int32_t> codes;  // what reaches the manager first
        // Zero means that the item sends no key and the key check is skipped.
        std::uint16_t key;
    };
    const std::vector<Case> cases{
        {"Otevrit", {23}, 0},          {"UlozitPodNazvem", {24}, 0},     {"Tiskni", {40}, 0},
        {"Prezobraz", {9, 31}, 0},     {"Meritko", {9, 45}, 0},          {"VseVeVyrezu", {9, 46, 33, 31}, 0},
        {"Zvetseni", {58}, 116},       {"Zmenseni", {58}, 117},          {"Storno", {58}, 27},
        {"PopPrezobraz", {9, 31}, 0},  {"PopMeritko", {9, 45}, 0},       {"PopVseVeVyrezu", {9, 46, 33, 31}, 0},
    };
    for (const Case& c : cases) {
        manager->got.clear();
        Action(form, c.item)->trigger();
        Run();
        std::vector<std::int32_t> codes = manager->Codes();
        // Cuts the record to the expected length: if 23 is followed by others, {23} is still a
        // match. The minimum keeps a record that is too short from being padded with zeros.
        codes.resize(std::min(codes.size(), c.codes.size()));
        EXPECT_EQ(codes, c.codes) << c.item;
        if (c.key) EXPECT_EQ(manager->got[0].key, c.key) << c.item;
    }
    // Structure and model go to the main tool: the manager and its input.
    auto* model = new TRectEntity("model");
    model->Rectangle()->SetBox({0, 0, 100, 100});
    auto holder = std::make_unique<TOwnerEntity>("holder");
    // The holder takes over the model, so the model must not be deleted separately.
    holder->AddElement(model);
    manager->SetInput(model);
    // Cleared so that the two entries checked below are the ones these two actions cause.
    main->got.clear();
    Action(form, "Struktura")->trigger();
    Action(form, "Model")->trigger();
    Run();
    ASSERT_EQ(main->Count(gmsg::ExploreData), 2);
    EXPECT_EQ(main->got[0].data.get(), manager);
    // What travels with the second message is the envelope that the manager keeps around its
    // input.
    EXPECT_EQ(main->got[1].data.get(), manager->Envelope());
    // The printer set-up and the bitmap check act in the window.
    Action(form, "Nastaveni")->trigger();
    EXPECT_EQ(dialogs->printerSetups, 1);
    EXPECT_FALSE(form->PrintAsBitmap());
    Action(form, "TisknoutJakoBitmapu")->trigger();
    EXPECT_TRUE(form->PrintAsBitmap());
    // The quick-view button.
    manager->got.clear();
    form->b_QuickView->click();
    Run();
    EXPECT_EQ(manager->Codes().front(), gmsg::ToggleQuickView);
    EXPECT_TRUE(manager->GetQuickView());
    // The holder frees the model when the test ends, while the manager lives on until TearDown, so
    // the input is detached first.
    manager->SetInput(nullptr);
}

TEST_F(Windows, TheFirstCloseIsTurnedIntoACloseRequestAndTheSecondGranted) {
    // Turns null when the manager is freed, which is how the end of the test can tell. The plain
    // manager pointer must not be used after Run.
    fw::Weak<TFormToolManager> alive = manager;
    form->show();
    // close() returns whether the window closed. The first call is refused and only leaves a
    // request in the queue.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->close());  // before the manager acted on the first
    // Nothing has been delivered yet, which shows that the second close was granted without
    // waiting for the manager.
    EXPECT_EQ(manager->Codes(), (std::vector<std::int32_t>{}));
    Run();
    EXPECT_FALSE(alive);
}

TEST_F(Windows, TheActivatingClickIsReportedInactive) {
    form->show();
    QEvent deactivate(QEvent::ActivationChange);
    // Sent straight to the form, so that it counts as inactive when the press arrives.
    QCoreApplication::sendEvent(form, &deactivate);
    EXPECT_FALSE(form->WindowActive());
    QTest::mousePress(form->Image, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(form->Image, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(form->Image, QPoint(12, 12));
    std::vector<std::pair<std::int32_t, bool>> events;
    // Takes what the manager already has. The loop after Run goes on from this count, so no event
    // is recorded twice, whether it came at once or through the queue.
    for (const auto& g : manager->got) events.emplace_back(g.code, g.active);
    Run();
    for (std::size_t i = events.size(); i < manager->got.size(); ++i)
        if (manager->got[i].code >= gmsg::MouseDown && manager->got[i].code <= gmsg::MouseMove)
            events.emplace_back(manager->got[i].code, manager->got[i].active);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], std::make_pair(gmsg::MouseDown, false));
    // The release belongs to the activating click and is inactive too; the move after it is the
    // first event reported as active.
    EXPECT_EQ(events[1], std::make_pair(gmsg::MouseUp, false));
    EXPECT_EQ(events.back(), std::make_pair(gmsg::MouseMove, true));

    // A resize while shown: the picture follows and 47 goes to the manager.
    manager->got.clear();
    form->resize(500, 400);
    // Qt has to deliver the resize before Run can pass on the message that the form posts because
    // of it.
    QCoreApplication::processEvents();
    Run();
    EXPECT_EQ(form->Surface()->width(), form->Image->width());
    EXPECT_EQ(form->Surface()->height(), form->Image->height());
    EXPECT_NE(std::find(manager->Codes().begin(), manager->Codes().end(), gmsg::SurfaceResized),
              manager->Codes().end());
}

TEST_F(Windows, ANodeDroppedFromTheModelExplorerIsDrawnAlone) {
    auto holder = std::make_unique<TOwnerEntity>("holder");
    auto* model = new TRectEntity("model");
    model->Rectangle()->SetBox({0, 0, 100, 100});
    holder->AddElement(model);
    auto* piece = new TRectEntity("kus");
    piece->Rectangle()->SetBox({10, 10, 20, 20});
    holder->AddElement(piece);
    manager->SetInput(model);

    // From anything but a tree view, or a tree view of no explorer: nothing.
    QPushButton button;
    QTreeView lonely;
    form->DropFrom(&button);
    // The drop source is judged by what it belongs to: this is a tree view, but no explorer stands
    // behind it.
    form->DropFrom(&lonely);
    form->DropFrom(nullptr);
    Run();
    EXPECT_EQ(manager->Envelope()->MemberCount(), 1u);

    auto* explorer = new TExplorer("Explorer");
    main->AddTool(explorer);
    explorer->SetInput(piece);
    // Running the explorer comes before asking for its form and its top item, which is the piece
    // given as input.
    explorer->Execute();
    TExplorerForm* tree = explorer->Form();
    tree->TreeView->setCurrentItem(tree->TreeView->topLevelItem(0));
    // The drop takes the explorer's selection, so the rest of the test is pointless if this fails.
    ASSERT_EQ(tree->Selected(), piece);
    manager->got.clear();
    form->DropFrom(tree->TreeView);
    Run();
    ASSERT_EQ(manager->Envelope()->MemberCount(), 2u);
    TElement* copy = manager->Envelope()->Member(1);
    // The envelope gains a wrapper named after the piece, not the piece itself.
    EXPECT_EQ(copy->GetName(), "Obálka: kus");
    bool redrawnAlone = false;
    // A redraw that carries the new member as its data means that just this member is drawn, not
    // the whole picture.
    for (const auto& g : manager->got) redrawnAlone |= g.code == gmsg::Redraw && g.data.get() == copy;
    EXPECT_TRUE(redrawnAlone);
    // The piece lies inside the model's box, so adding it leaves the extent at 100.
    EXPECT_DOUBLE_EQ(manager->Envelope()->GetMaxX(), 100);
}

// --- the image panel ---------------------------------------------------------------------

class RecordingPanel : public TImagePanel {
public:
    std::vector<std::tuple<int, int, int, int, int>> events;  // kind, PixelX, PixelY, x, y
    void PointerEvent(int kind, std::uint8_t, std::uint8_t, int x, int y) override {
        // The pixel fields are read during the call, so the record shows what they held at the
        // moment of the event.
        events.emplace_back(kind, PixelX, PixelY, x, y);
    }
};

// The quantisation table of a JPEG file: all ones at quality 100.
std::vector<int> QuantTable(const std::string& file) {
    // Stays empty if the file can't be opened or has no first table; otherwise it holds 64 values.
    std::vector<int> values;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return values;
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    // The error manager must be in place before the decompressor is created, since libjpeg reports
    // failures of that call through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    // The tables come with the header, so no picture data is decoded.
    jpeg_read_header(&info, TRUE);
    if (info.quant_tbl_ptrs[0])
        for (int i = 0; i < DCTSIZE2; ++i) values.push_back(info.quant_tbl_ptrs[0]->quantval[i]);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return values;
}

TEST(ImagePanel, ExportsJpegAndBmpFilesOfItsSize) {
    fptest::TempDir dir;
    TImagePanel panel;
    panel.resize(120, 80);
    panel.show();
    // The surface takes the panel's size only once the resize has been delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.Surface()->width(), 120);
    EXPECT_EQ(panel.Surface()->height(), 80);
    panel.Canvas().brush = {platform::gfx::clRed, platform::gfx::bsSolid};
    // Paints the left half red, x from 0 to 59, and leaves the right half white for the bitmap
    // check at x = 70.
    panel.Canvas().fillRect({0, 0, 60, 80});

    // Both settings are out of range on purpose. The export brings them within limits and writes
    // them back: 150 becomes 100 and 7 becomes 1.
    panel.JPGCompressionQuality = 150;
    panel.JPGPixelFormat = 7;
    const std::string jpg = (dir / "mapa.jpg").string();
    panel.ExportToJPGFile(jpg);
    EXPECT_EQ(panel.JPGCompressionQuality, 100);
    EXPECT_EQ(panel.JPGPixelFormat, 1);
    EXPECT_EQ(QuantTable(jpg), std::vector<int>(DCTSIZE2, 1));
    QImage read(QString::fromStdString(jpg));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(120, 80));
    // JPEG is lossy, so red is checked within limits rather than exactly.
    EXPECT_GT(qRed(read.pixel(10, 10)), 200);
    EXPECT_LT(qGreen(read.pixel(10, 10)), 60);

    panel.JPGGrayscale = true;
    panel.JPGCompressionQuality = 0;  // the encoder's default
    const std::string grey = (dir / "seda.jpg").string();
    panel.ExportToJPGFile(grey);
    EXPECT_TRUE(QImage(QString::fromStdString(grey)).isGrayscale());
    EXPECT_NE(QuantTable(grey), std::vector<int>(DCTSIZE2, 1));

    const std::string bmp = (dir / "mapa.bmp").string();
    panel.ExportToBMPFile(bmp);
    QImage bitmap(QString::fromStdString(bmp), "BMP");
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(120, 80));
    // BMP keeps colours exactly, so this compares for equality; the mask drops the alpha byte.
    EXPECT_EQ(bitmap.pixel(70, 10) & 0xFFFFFF, 0xFFFFFFu);

    panel.Clear();
    EXPECT_EQ(panel.Canvas().pixel(10, 10), platform::gfx::clWhite);

    // A file that cannot be written: an error naming it.
    EXPECT_THROW(panel.ExportToJPGFile((dir / "chybi" / "x.jpg").string()), std::exception);
}

TEST(ImagePanel, ReportsMouseAndDragEventsByKind) {
    RecordingPanel panel;
    panel.resize(100, 100);
    panel.show();
    QTest::mouseMove(panel.Image, QPoint(5, 6));
    QTest::mousePress(panel.Image, Qt::LeftButton, {}, QPoint(5, 6));
    // Sets a threshold of 2 pixels. From (5, 6) the move to (6, 6) is one pixel and stays a move,
    // while (15, 16) goes past it.
    panel.BeginDrag(2);
    QTest::mouseMove(panel.Image, QPoint(6, 6));    // within the threshold: a plain move
    QTest::mouseMove(panel.Image, QPoint(15, 16));  // the drag starts and passes over
    QTest::mouseRelease(panel.Image, Qt::LeftButton, {}, QPoint(20, 21));
    // The first release ends the drag and reports kinds 5 and 6. With the drag over, this one is
    // reported as an ordinary release, kind 2.
    QTest::mouseRelease(panel.Image, Qt::LeftButton, {}, QPoint(20, 21));
    std::vector<int> kinds;
    for (const auto& e : panel.events) kinds.push_back(std::get<0>(e));
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 0, 3, 4, 5, 6, 2}));
    // The position is set before the event is reported.
    EXPECT_EQ(std::get<1>(panel.events[0]), 5);
    EXPECT_EQ(std::get<2>(panel.events[0]), 6);
    // Index 5 is the drop at (20, 21), and index 4 is the pass over (15, 16).
    EXPECT_EQ(std::get<1>(panel.events[5]), 20);
    EXPECT_EQ(std::get<3>(panel.events[5]), 20);
    EXPECT_EQ(std::get<4>(panel.events[4]), 16);
}

}  // namespace
