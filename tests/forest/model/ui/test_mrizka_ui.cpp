// The element grid on the offscreen platform: the focus moved to a grid
// column by a cursor rule's target, typing and Enter writing a value and
// moving the focus by a rule, and a failing rule shown without breaking the grid.
#include "forest/model/ui/U_Zobraz.h"

#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"
#include "tests/forest/model/mrizka_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace forest;
using namespace mrizka_test;
namespace ui = platform::ui;

namespace {

// Fixture that puts an edit box and a grid on one real form, with the grid showing the species set
// of the stand in strom_. The tests rely on SM being in row 1 and BK in row 2. Messages go to the
// scripted backend, so a test reads them from scripted_ instead of facing a dialog.
class GridView : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        scripted_ = std::make_shared<ui::ScriptedBackend>();
        ui::installQtBackend(scripted_);

        auto* rozvrzeni = new QVBoxLayout(&formular_);
        edit1_ = new QLineEdit(&formular_);
        edit1_->setObjectName("Edit1");
        grid_ = new TStringGridMuj(&formular_);
        grid_->setObjectName("Grid1");
        rozvrzeni->addWidget(edit1_);
        rozvrzeni->addWidget(grid_);
        TStringGridMujModel& m = grid_->model();
        m.NastavMnozinu(strom_.etaz->DrevinaMN());
        m.PripravSloupce();
        m.ZajistiVlastnostiAObnov();
        m.SetPouzeCteni(false);
        zast_ = m.SloupecProperty("ZAST");
        formular_.resize(600, 300);
        formular_.show();
        formular_.activateWindow();
        // Qt reports a focus widget only while its window is active, so the focus checks would
        // fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&formular_));
    }
    void TearDown() override {
        // Pending work runs while the form, the data and the backend still exist.
        ui::runPending();
        VychoziStavModelu();
        ui::installBackend(nullptr);
    }
    // The focus into the SM row's ZAST cell.
    void doBunky() {
        grid_->setFocus();
        grid_->presun(zast_, 1);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(grid_->model().PrvekRadku(1), strom_.sm);
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
    Etaz strom_;
    // Takes a pointer out of strom_, so it has to be declared after it.
    SvetPravidel svet_{strom_.lhc.get()};
    // Owns both child widgets. Declared after strom_, it is destroyed first, so the grid is gone
    // before the data it shows.
    QWidget formular_;
    QLineEdit* edit1_ = nullptr;
    TStringGridMuj* grid_ = nullptr;
    int zast_ = -1;
};

}  // namespace

TEST_F(GridView, ATargetFindsTheGridAndItsColumn) {
    edit1_->setFocus();
    strom_.etaz->DrevinaMN()->SetAktualniPrvek(strom_.bk);
    // The part before # names the control, the part after it the column. Both differ in case from
    // Grid1 and DR_ZKR, yet must match. The row comes from the current element, BK, hence row 2.
    PresunNaOkynko(&formular_, "grid1#dr_zkr", false);
    EXPECT_TRUE(grid_->JeAktivni());
    EXPECT_EQ(grid_->model().Col(), grid_->model().SloupecProperty("DR_ZKR"));
    EXPECT_EQ(grid_->model().Row(), 2);

    // A same-named object that is no widget is reported and passed over.
    auto* akce = new QObject(&formular_);
    akce->setObjectName("Edit2");
    auto* edit2 = new QLineEdit(&formular_);
    edit2->setObjectName("edit2");
    // A child added to a form already shown stays hidden until shown itself, and a hidden widget
    // can't take the focus.
    edit2->show();
    PresunNaOkynko(&formular_, "EDIT2", false);
    EXPECT_EQ(QApplication::focusWidget(), edit2);
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Nastavovaná kontrola \"EDIT2\" neni typu TWinControl"});
}

TEST_F(GridView, TypingAndEnterWriteTheValueAndMoveByARule) {
    // The rule fires on 75, since 75 > 70, and sends the focus to Edit1.
    svet_.skok("Grid1#ZAST", "ZAST > 70::NAPRED", "Edit1");
    doBunky();
    QTest::keyClicks(grid_, "75");
    ASSERT_TRUE(grid_->editor()->isVisible());
    EXPECT_EQ(grid_->editor()->text(), "75");
    // The field changes colour during typing, before Enter writes the value.
    EXPECT_EQ(BarvaVlastnosti(strom_.sm, "ZAST"), clAqua);
    QTest::keyClick(grid_->editor(), Qt::Key_Return);
    EXPECT_EQ(strom_.sm->ZAST, 75);
    EXPECT_EQ(QApplication::focusWidget(), edit1_);

    // A letter in a whole-number column is refused and the editor keeps the number.
    grid_->model().SloupecBunky(zast_)->TypHodnoty = 'I';
    // Enter left the focus in Edit1, so the cell has to be entered again.
    doBunky();
    QTest::keyClicks(grid_, "8a");
    EXPECT_EQ(grid_->editor()->text(), "8");
    EXPECT_EQ(grid_->model().Cell(zast_, 1), "8");
}

TEST_F(GridView, AFailingRuleIsShownAndTheGridGoesOn) {
    // The condition divides by zero when Enter evaluates it; the error must end up as a shown
    // message, not an escaping exception.
    svet_.akce<TAkcePoEntruIhned>("Grid1#ZAST", "NastavNaPrvniDrevinu", "ZAST / 0 = 1");
    doBunky();
    QTest::keyClick(grid_, Qt::Key_Return);
    ASSERT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(scripted_->shown()[0].kind, ui::Kind::Error);
    EXPECT_EQ(scripted_->shown()[0].text, "Floating point division by zero");

    QTest::keyClick(grid_, Qt::Key_Down);
    EXPECT_EQ(grid_->model().Row(), 2);
    QTest::keyClicks(grid_, "33");
    ASSERT_TRUE(grid_->editor()->isVisible());
    // Up in the open editor writes 33 to BK and moves to row 1, with no Enter needed.
    QTest::keyClick(grid_->editor(), Qt::Key_Up);
    EXPECT_EQ(grid_->model().Row(), 1);
    EXPECT_EQ(strom_.bk->ZAST, 33);
}

TEST_F(GridView, CellsArePaintedInTheirFieldStates) {
    NastavBarvuVlastnosti(strom_.sm, "ZAST", clYellow);
    NastavBarvuVlastnosti(strom_.bk, "ZAST", clAqua);
    grid_->model().RezimVyberu = 0;
    grid_->model().ObnovRadky();
    grid_->presun(zast_, 2);  // scrolled into view
    const QImage obraz = grid_->viewport()->grab().toImage();
    const QRect sm = grid_->obdelnikBunky(zast_, 1);
    const QRect bk = grid_->obdelnikBunky(zast_, 2);
    // Both sampled pixels must lie inside the grabbed image, and BK is the lower row.
    ASSERT_TRUE(obraz.rect().contains(bk.bottomLeft()));
    // Sampled one pixel in from the cell's lower left corner, to hit the background.
    EXPECT_EQ(obraz.pixelColor(sm.left() + 1, sm.bottom() - 1), QColor(255, 255, 0));
    EXPECT_EQ(obraz.pixelColor(bk.left() + 1, bk.bottom() - 1), QColor(0, 255, 255));
}
