/*
 * Exercises the property editor through its window: the sheets it fills, writing a value by double
 * click, opening an editor for an object property, and closing. The fixture edits a string element
 * held by an entity in the object model, with the editor owned by the main tool. Edits and
 * commands are queued, so the tests call pump() before checking their effect.
 */
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "framework/ui/Explorer.h"
#include "framework/ui/F_prop.h"
#include "framework/ui/PropEditor.h"
#include "ui_fixture.h"

namespace {

class PropEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        text = new TStringElement("SM");
        text->SetName("Dřevina");
        holder = new TOwnerEntity("Drzitel");
        holder->AddElement(text);
        world->GetObjectModel()->AddElement(holder);
        editor = new TObjectPropertyEditor;
        main->AddTool(editor.get());
    }
    // Same sequence as for other tools: the input first, then Execute, after which Form() is the
    // window showing that input.
    TFProp* edit(TElement* element) {
        editor->SetInput(element);
        editor->Execute();
        return editor->Form();
    }
    // Finds a property's row by the text in column 0, skipping rows without an item there. Returns
    // -1 if the name is not listed, which tests use to check absence.
    static int rowOf(QTableWidget* grid, const QString& name) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == name) return r;
        return -1;
    }
    static void doubleClick(QTableWidget* grid, int row, int column = 1) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        // A real double click is preceded by a single one, which selects the cell. The events go
        // to the viewport because cell coordinates are relative to it and not to the grid.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    TStringElement* text = nullptr;
    TOwnerEntity* holder = nullptr;
    fw::Weak<TObjectPropertyEditor> editor;
};

TEST_F(PropEditorTest, SheetOfAStringElement) {
    TFProp* form = edit(text);
    EXPECT_EQ(form->windowTitle(), "Properties");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lbClassName->text(), "Dřevina : TStringElement");
    EXPECT_EQ(form->PageControl->tabText(0), "TOwnerElement");
    EXPECT_EQ(form->PageControl->tabText(1), "Vlastnosti");
    EXPECT_EQ(form->PageControl->tabText(2), "Metody");
    EXPECT_EQ(form->PageControl->currentWidget(), form->tsAscProperties);
    // The framework properties on the element page, the rest on the other.
    EXPECT_EQ(form->sgElementProperties->item(0, 0)->text(), "ID");
    EXPECT_GE(rowOf(form->sgElementProperties, "Name"), 0);
    EXPECT_EQ(rowOf(form->sgElementProperties, "Value"), -1);
    const int value = rowOf(form->sgAscProperties, "Value");
    // Above 0 and not merely found, because row 0 is the class row and no property.
    ASSERT_GT(value, 0);
    EXPECT_EQ(form->sgAscProperties->item(value, 1)->text(), "SM");
    EXPECT_TRUE(form->sgAscProperties->horizontalHeader()->isHidden());
    EXPECT_EQ(form->sgAscProperties->columnWidth(0), 151);
    // Nothing selected yet.
    EXPECT_EQ(form->SelRow(), 0);
    EXPECT_EQ(form->PropName(), "");
    EXPECT_EQ(form->PropString(), "");
}

TEST_F(PropEditorTest, DoubleClickWritesTheValue) {
    TFProp* form = edit(text);
    QTableWidget* grid = form->sgAscProperties;
    const int value = rowOf(grid, "Value");
    // Changing the cell text does not touch the element yet; the double click below triggers the
    // write, which is complete after pump().
    grid->item(value, 1)->setText("BK");
    doubleClick(grid, value);
    EXPECT_EQ(form->SelRow(), value);
    EXPECT_EQ(form->PropName(), "Value");
    EXPECT_EQ(form->PropString(), "BK");
    pump();
    EXPECT_EQ(text->Value(), "BK");
    EXPECT_EQ(grid->item(value, 1)->text(), "BK");
    // Column 0 cannot be selected: the value column of that row is taken.
    grid->setCurrentCell(value, 0);
    EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(PropEditorTest, RowZeroShowsTheClass) {
    TFProp* form = edit(text);
    doubleClick(form->sgAscProperties, 0);
    pump();
    // The class row has nothing to write, so a double click on it reports the class name instead
    // and PropName stays empty.
    EXPECT_EQ(ui->texts(), std::vector<std::string>{"TStringElement"});
    EXPECT_EQ(form->PropName(), "");
}

TEST_F(PropEditorTest, ObjectPropertyOpensAnotherEditor) {
    auto* tool = new TTool("Nastroj");
    holder->AddElement(tool);
    tool->SetInput(text);
    TFProp* form = edit(tool);
    const int input = rowOf(form->sgAscProperties, "Input");
    ASSERT_GT(input, 0);
    // An object property is shown by the name of the object it refers to, and a null one as "nil".
    EXPECT_EQ(form->sgAscProperties->item(input, 1)->text(), "Dřevina");
    EXPECT_EQ(form->sgAscProperties->item(rowOf(form->sgAscProperties, "Output"), 1)->text(), "nil");
    // The count before the click is also the index of the next tool added, which is how the new
    // editor is fetched below.
    const int before = main->ToolCount();
    doubleClick(form->sgAscProperties, input);
    pump();
    ASSERT_EQ(main->ToolCount(), before + 1);
    auto* second = dynamic_cast<TObjectPropertyEditor*>(main->ToolAt(before));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Edited(), text);
}

TEST_F(PropEditorTest, ButtonsAndClosing) {
    TFProp* form = edit(text);
    form->btExplore->click();
    form->btZobraz->click();
    form->btOwners->click();
    pump();
    EXPECT_EQ(main->codes(), (std::vector<std::int32_t>{36, 30, 37}));
    for (const auto& r : main->received) EXPECT_EQ(r.data.get(), text);
    // Closing the window frees the editor (its owner frees it) and the window.
    form->close();
    pump();
    EXPECT_FALSE(editor);

    // An editor without owners frees itself.
    fw::Weak<TObjectPropertyEditor> alone(new TObjectPropertyEditor);
    alone->Edit(holder);
    alone->Form()->close();
    pump();
    EXPECT_FALSE(alone);
}

TEST_F(PropEditorTest, RegisteredByName) {
    for (const char* name : {"TExplorer", "TObjectPropertyEditor", "TSelectDirDialog"})
        EXPECT_NE(FindElementClass(name), nullptr) << name;
}

}  // namespace

namespace {

TEST_F(PropEditorTest, WindowGeometryAsProperties) {
    TObjectPropertyEditor& e = *editor.get();
    // Execute has not run here, yet the window's width and caption can already be set by name, so
    // the form does not depend on an input.
    EXPECT_TRUE(e.SetPropertyValue("Width", "333"));
    EXPECT_TRUE(e.SetPropertyValue("Caption", "Vlastnosti dřeviny"));
    EXPECT_EQ(e.Form()->width(), 333);
    EXPECT_EQ(e.GetPropertyValue("Caption"), "Vlastnosti dřeviny");
    // An explorer that was never opened already reports its default caption.
    TExplorer explorer;
    EXPECT_EQ(explorer.GetPropertyValue("Caption"), "Prohlížeč modelu");
}

}  // namespace
