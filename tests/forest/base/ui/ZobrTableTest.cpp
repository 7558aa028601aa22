/*
 * Checks three forms that show a database table in a grid: the modal view opened by ZobrazTabulku,
 * the TF_Grid window that can close its data set, and TTabulkaForm, which edits rows in place.
 * Each test starts with a new ROZDILY table of three posted rows, already open when the form
 * receives it. The forms work on the caller's table, so the first two tests also check whether it
 * is still active afterwards. In the editing test the grid's model writes to the table and
 * refusals are reported through the scripted backend.
 */
#include "forest/base/ui/QtDialogy.h"
#include "forest/base/ui/ZobrTable.h"
#include "platform/db/table.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace forest;
namespace db = platform::db;
namespace ui = platform::ui;

namespace {

class GridTest : public testing::Test {
protected:
    void SetUp() override {
        db::TableDef def;
        def.fields = {{"ID", db::FieldType::Integer},
                      {"Hodnota2", db::FieldType::Alpha, 20},
                      {"Poznamka", db::FieldType::Alpha, 40},
                      {"Odd", db::FieldType::Alpha, 3},
                      {"Vlastnost", db::FieldType::Alpha, 20}};
        def.primaryKey = {"ID"};
        db::Database::openFolder(dir_.path())->createTable("ROZDILY", def);
        tabulka_ = std::make_unique<db::Table>(dir_.path().string(), "ROZDILY.DB");
        tabulka_->open();
        // Gives ID 1, 2, 3 with Odd 11, 12, 13. Poznamka is left unset. The tests count on these
        // values and on this order.
        for (int i = 1; i <= 3; ++i) {
            tabulka_->append();
            tabulka_->field("ID").setInteger(i);
            tabulka_->field("Odd").setString(std::to_string(10 + i));
            tabulka_->field("Vlastnost").setString("DR_ZKR");
            tabulka_->field("Hodnota2").setString("SM");
            tabulka_->post();
        }
    }
    void TearDown() override {
        NastavDialogy(nullptr);
        ui::installBackend(nullptr);
    }

    std::vector<std::string> radekTabulky(int id) {
        // Finds the row by key and reads the table itself, so the result shows what was stored and
        // not what the grid displays.
        EXPECT_TRUE(tabulka_->findKey({db::Value(static_cast<long long>(id))}));
        return {tabulka_->field("Odd").asString(), tabulka_->field("Vlastnost").asString()};
    }

    // Members are destroyed in reverse order, so keeping dir_ first means the table goes away
    // before the folder object does.
    fptest::TempDir dir_;
    std::unique_ptr<db::Table> tabulka_;
};

}  // namespace

TEST_F(GridTest, TabulkaRozdiluSeSloupciANapisy) {
    ui::installQtBackend();
    InstalujQtDialogy();
    // The checks below run only inside the modal loop. This flag proves that they ran at all.
    bool ukazano = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TFZobrTable*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "TFZobrTable not shown";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            return;
        }
        ukazano = true;
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Tabulka rozdílů"));
        EXPECT_EQ(form->LabelTab->text(), QString::fromUtf8("Tabulka uložena v :\"ROZDILY.DB\""));
        EXPECT_EQ(form->Label1->text(), "Zdroj1 :\"A\"");
        EXPECT_EQ(form->Label2->text(), "Zdroj2 :\"B\"");
        auto* model = form->DBGrid1->model();
        ASSERT_NE(model, nullptr);
        QStringList sloupce;
        for (int c = 0; c < model->columnCount(); ++c)
            sloupce << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The form's columns in its order; those the table lacks are left out.
        EXPECT_EQ(sloupce, (QStringList{"Poznamka", "Odd", "Vlastnost", "Hodnota2"}));
        EXPECT_EQ(model->rowCount(), 3);
        // Column 1 is Odd in the form's order, and row 1 is the record with ID 2, so the value is
        // 10 + 2.
        EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), "12");
        EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        form->accept();
    });
    ZobrazTabulku(*tabulka_, "A", "B");
    EXPECT_TRUE(ukazano);
    // The table belongs to the caller and stays open after the view is closed.
    EXPECT_TRUE(tabulka_->active());
}

TEST_F(GridTest, OknoSMrizkouZaviraDataSet) {
    {
        // ZavritDataSet is off by default, so closing this window leaves the table open. The inner
        // scope destroys the window before the second one takes over the same table.
        TF_Grid okno;
        okno.nastavData(tabulka_.get());
        okno.show();
        EXPECT_EQ(okno.windowTitle(), "F_Grid");
        EXPECT_EQ(okno.DBGrid1->model()->rowCount(), 3);
        okno.close();
        EXPECT_TRUE(tabulka_->active());
    }
    TF_Grid okno;
    okno.ZavritDataSet = true;
    okno.nastavData(tabulka_.get());
    okno.show();
    okno.close();
    EXPECT_FALSE(tabulka_->active());
}

TEST_F(GridTest, ZapisDoTabulky) {
    auto scripted = ui::installScripted();
    TTabulkaForm form;
    form.Label1->setText(QString::fromUtf8("Zapiš čiselník revírů"));
    form.nastavTabulku(tabulka_.get());
    auto* model = form.DBGrid1->model();
    // This form shows all five fields in the order of the table definition, so ID is column 0, Odd
    // 3 and Vlastnost 4.
    ASSERT_EQ(model->columnCount(), 5);
    const int odd = 3, vlastnost = 4;
    EXPECT_TRUE(model->flags(model->index(0, odd)) & Qt::ItemIsEditable);

    // A changed cell is written to its row at once.
    EXPECT_TRUE(model->setData(model->index(1, odd), "99", Qt::EditRole));
    EXPECT_EQ(radekTabulky(2), (std::vector<std::string>{"99", "DR_ZKR"}));
    // A value the field does not take is reported and the row stays as it was.
    EXPECT_FALSE(model->setData(model->index(1, 0), "x", Qt::EditRole));
    // ID is an integer field and cannot take "x". The count of shown messages is cumulative, so
    // the next refusal below brings it to 2.
    EXPECT_EQ(scripted->shown().size(), 1u);
    EXPECT_EQ(model->data(model->index(1, 0), Qt::DisplayRole).toString(), "2");

    // A new row: written when it is posted; a repeated key is refused and stays pending.
    form.show();
    form.DBGrid1->setFocus();
    form.DBGrid1->setCurrentIndex(model->index(2, odd));
    // Down on the last row, index 2, starts a new row at index 3. The model keeps it pending,
    // which is why the table still counts three records further down.
    QTest::keyClick(form.DBGrid1, Qt::Key_Down);
    ASSERT_TRUE(model->maNovyRadek());
    EXPECT_EQ(form.DBGrid1->currentIndex().row(), 3);
    model->setData(model->index(3, 0), "2", Qt::EditRole);
    model->setData(model->index(3, vlastnost), "ZAST", Qt::EditRole);
    // Moving to another row tries to post the pending one. ID 2 already exists, so the post is
    // refused with a message and the current index goes back to row 3.
    form.DBGrid1->setCurrentIndex(model->index(0, odd));
    EXPECT_TRUE(model->maNovyRadek());
    EXPECT_EQ(form.DBGrid1->currentIndex().row(), 3);
    EXPECT_EQ(scripted->shown().size(), 2u);
    EXPECT_EQ(tabulka_->recordCount(), 3);

    model->setData(model->index(3, 0), "4", Qt::EditRole);
    // accept() posts the pending row too. Key 4 is free, so the table grows from 3 to 4 records;
    // Odd was not filled in and reads back empty.
    form.accept();
    EXPECT_FALSE(model->maNovyRadek());
    EXPECT_EQ(tabulka_->recordCount(), 4);
    EXPECT_EQ(radekTabulky(4), (std::vector<std::string>{"", "ZAST"}));
}
