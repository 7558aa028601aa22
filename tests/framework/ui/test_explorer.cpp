/*
 * Drives the explorer window over a small element tree: expanding and collapsing nodes, the list
 * beside the tree, commands sent to the main tool, the watch form and icons from the system
 * register. The fixture puts the tree into the world's object model and hands the explorer to the
 * main tool as its owner. Tests open the form through open(); commands and closing are queued, so
 * their effects are checked after pump().
 */
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "framework/E_type.h"
#include "framework/e_ElementModel.h"
#include "framework/e_SysReg.h"
#include "framework/ui/Explorer.h"
#include "ui_fixture.h"

// A class the registry does not know.
class TNeregistrovany : public TOwnerEntity {
    FP_CLASS(TNeregistrovany, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};
FP_DEFINE_CLASS(TNeregistrovany)

namespace {

class ExplorerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        root = new TOwnerEntity("Koren");
        for (const char* name : {"Prvni", "Druhy", "Treti"}) {
            auto* member = new TOwnerEntity(name);
            root->AddElement(member);
        }
        // Prvni is the one member with a child of its own, which lets the tests tell a node with a
        // placeholder from an empty one.
        static_cast<TEntity*>(root->GetItem(0))->AddElement(new TStringElement);
        world->GetObjectModel()->AddElement(root);
        explorer = new TExplorer("Explorer");
        main->AddTool(explorer.get());
    }
    // ShowOwners and the input are set before Execute, which builds the form's content from them.
    // In owners mode the tree runs upwards, from an element to those holding it.
    TExplorerForm* open(TElement* input, bool owners = false) {
        explorer->ShowOwners = owners;
        explorer->SetInput(input);
        explorer->Execute();
        return explorer->Form();
    }
    static QStringList childNames(QTreeWidgetItem* item) {
        QStringList names;
        for (int i = 0; i < item->childCount(); ++i) names << item->child(i)->text(0);
        return names;
    }

    TOwnerEntity* root = nullptr;
    // The main tool owns the explorer. The weak reference turns null when it is freed, which the
    // closing test relies on.
    fw::Weak<TExplorer> explorer;
};

TEST_F(ExplorerTest, LazyTreeExpandsAndCollapses) {
    TExplorerForm* form = open(root);
    EXPECT_EQ(form->windowTitle(), "Prohlížeč modelu");
    ASSERT_EQ(form->TreeView->topLevelItemCount(), 1);
    QTreeWidgetItem* top = form->TreeView->topLevelItem(0);
    // Before expanding: only the placeholder, the first member.
    EXPECT_EQ(childNames(top), QStringList{"Prvni"});
    top->setExpanded(true);
    EXPECT_EQ(childNames(top), (QStringList{"Prvni", "Druhy", "Treti"}));
    // The first child got its own placeholder, the empty entities none.
    EXPECT_EQ(top->child(0)->childCount(), 1);
    EXPECT_EQ(top->child(1)->childCount(), 0);
    // Collapsing drops the loaded children and puts the placeholder back, so the next expansion
    // reads the members afresh.
    top->setExpanded(false);
    EXPECT_EQ(childNames(top), QStringList{"Prvni"});
    EXPECT_TRUE(form->StatusPanel->text().startsWith("Koren (TOwnerEntity)"));
}

TEST_F(ExplorerTest, StatusLineTellsWhetherTheClassIsRegistered) {
    // FP_DEFINE_CLASS alone does not enter a class into the element registry, so the status line
    // ends in R- here, while the registered TOwnerEntity gives R+.
    auto* stranger = new TNeregistrovany("Cizi");
    root->AddElement(stranger);
    TExplorerForm* form = open(stranger);
    EXPECT_EQ(form->StatusPanel->text(), "Cizi (TNeregistrovany) R-");
    form->SetRoot(root);
    EXPECT_EQ(form->StatusPanel->text(), "Koren (TOwnerEntity) R+");
}

TEST_F(ExplorerTest, OwnersModeShowsBothOwners) {
    auto* shared = new TOwnerEntity("Spolecny");
    // One element held by two entities; both must show up as its owners.
    static_cast<TEntity*>(root->GetItem(1))->AddElement(shared);
    static_cast<TEntity*>(root->GetItem(2))->AddElement(shared);
    TExplorerForm* form = open(shared, true);
    QTreeWidgetItem* top = form->TreeView->topLevelItem(0);
    top->setExpanded(true);
    EXPECT_EQ(childNames(top), (QStringList{"Druhy", "Treti"}));
    // The list follows the same direction as the tree, so its rows are the two owners. Druhy shows
    // Count 1 for the shared element it holds and Owners 1 for the root that holds it.
    ASSERT_EQ(form->ListModel->rowCount(), 2);
    EXPECT_EQ(form->ListModel->headers(), (QStringList{"Name", "Count", "Owners"}));
    EXPECT_EQ(form->ListModel->data(form->ListModel->index(0, 0), Qt::DisplayRole).toString(), "Druhy");
    EXPECT_EQ(form->ListModel->data(form->ListModel->index(0, 1), Qt::DisplayRole).toString(), "1");
    EXPECT_EQ(form->ListModel->data(form->ListModel->index(0, 2), Qt::DisplayRole).toString(), "1");
}

TEST_F(ExplorerTest, ListColumnsComeFromTheSubClassModel) {
    TRegisterClassModels* models = world->GetSystemRegister()->ClassModels();
    // SetNewClassName makes the named class current, and ActualClassModel then returns its model.
    // The order matters: the second call below switches the current model, so SubClass has to be
    // set before it.
    models->SetNewClassName("TOwnerEntity");
    models->ActualClassModel()->SubClass = "TStringElement";
    models->SetNewClassName("TStringElement");
    TRegisterClassModel* sub = models->ActualClassModel();
    // The model's name is the property to read and its Value the column heading, so "Value" is
    // shown under "Hodnota". The listed entity's class names TStringElement as its SubClass, and
    // the columns come from that class's model.
    auto* column = new TPropertyModel("Value");
    column->Value = "Hodnota";
    sub->PropertyModels()->AddElement(column);
    auto* list = new TOwnerEntity("Seznam");
    auto* text = new TStringElement;
    text->SetName("Jmeno");
    text->SetValue("SM");
    list->AddElement(text);
    root->AddElement(list);

    TExplorerForm* form = open(list);
    form->SetListStyle(TExplorerForm::ListStyle::Report);
    EXPECT_EQ(form->ListPane->currentWidget(), form->ReportView);
    EXPECT_EQ(form->ListModel->headers(), (QStringList{"Name", "Hodnota"}));
    ASSERT_EQ(form->ListModel->rowCount(), 1);
    EXPECT_EQ(form->ListModel->data(form->ListModel->index(0, 1), Qt::DisplayRole).toString(), "SM");
}

TEST_F(ExplorerTest, ListPaneSwitch) {
    TExplorerForm* form = open(root);
    form->resize(600, 400);
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(form->ListModel->rowCount(), 3);
    form->btShowList->click();
    EXPECT_TRUE(form->ListHidden());
    EXPECT_FALSE(form->ListPane->isVisible());
    QApplication::processEvents();
    // With the list hidden the tree takes the full splitter width. The events must be processed
    // first, as the splitter lays itself out in the event loop.
    EXPECT_EQ(form->TreeView->width(), form->Splitter->width());
    // Shown again while the list was wider than the tree: the tree keeps 50.
    form->ListPane->resize(700, form->ListPane->height());
    form->btShowList->click();
    QApplication::processEvents();
    EXPECT_FALSE(form->ListHidden());
    EXPECT_TRUE(form->ListPane->isVisible());
    EXPECT_EQ(form->Splitter->sizes().front(), 50);
    EXPECT_EQ(form->ListModel->rowCount(), 3);
    form->close();
}

TEST_F(ExplorerTest, CommandsGoToTheMainTool) {
    TExplorerForm* form = open(root);
    QTreeWidgetItem* top = form->TreeView->topLevelItem(0);
    form->TreeView->setCurrentItem(top->child(0));
    // The expected codes below follow the order of this list: the first action gives 30, the last
    // 71. The commands are posted to the main tool, so none is expected before pump().
    for (QAction* action : {form->acZobraz, form->acVlastnosti, form->acModelOdtud, form->acVlastnici,
                            form->acSave, form->acLoad, form->acQtl})
        action->trigger();
    pump();
    EXPECT_EQ(main->codes(), (std::vector<std::int32_t>{30, 56, 36, 37, 25, 26, 71}));
    for (const auto& r : main->received) {
        EXPECT_EQ(r.sender.get(), explorer.get());
        // The data is the selected node's element, Prvni, and not the root that the form was
        // opened on.
        EXPECT_EQ(r.data.get(), root->GetItem(0));
    }
    // Closing the form asks the explorer to close; its owner frees it.
    form->close();
    pump();
    EXPECT_FALSE(explorer);
}

TEST_F(ExplorerTest, WatchLineFreeingTheSelectedElement) {
    TExplorerForm* form = open(root);
    QTreeWidgetItem* top = form->TreeView->topLevelItem(0);
    top->setExpanded(true);
    form->TreeView->setCurrentItem(top->child(1));
    form->btWatch->click();
    TWatchForm* watch = form->Watch();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->windowTitle(), "WatchForm");
    watch->Grid->item(0, 0)->setText("Name");
    // The row is evaluated against the selected element, so Name gives "Druhy", the second member.
    watch->EvaluateAll();
    EXPECT_EQ(watch->Grid->item(0, 1)->text(), "Druhy");

    // Selecting the third member evaluates the rows against it; FREE() frees it.
    watch->Grid->item(1, 0)->setText("FREE()");
    // Taken before the selection changes, because the element is gone as soon as the next line
    // returns. The form has to survive losing an element while it is still handling the selection
    // of that element's node.
    fw::Weak<TElement> third(root->GetItem(2));
    form->TreeView->setCurrentItem(top->child(2));
    EXPECT_FALSE(third);
    EXPECT_EQ(childNames(top), (QStringList{"Prvni", "Druhy"}));
    // Selection and expansion go on over the remaining nodes.
    watch->Grid->item(1, 0)->setText("");
    form->TreeView->setCurrentItem(top->child(0));
    top->child(0)->setExpanded(true);
    EXPECT_EQ(top->child(0)->childCount(), 1);
    EXPECT_EQ(form->ListModel->rowCount(), 1);

    // A line freeing an element the tree shows, run by a double click.
    watch->Grid->item(1, 0)->setText("FREE()");
    fw::Weak<TElement> first(root->GetItem(0));
    // The double click lands on row 0, yet the element is freed by FREE() in row 1, so the whole
    // grid is evaluated and not just the clicked line. The selected element is Prvni, which leaves
    // Druhy as the sole node.
    emit watch->Grid->cellDoubleClicked(0, 0);
    EXPECT_FALSE(first);
    EXPECT_EQ(childNames(top), QStringList{"Druhy"});
    // The same button opens and closes the watch form; after closing, Watch() is null again.
    form->btWatch->click();
    EXPECT_EQ(form->Watch(), nullptr);
}

TEST_F(ExplorerTest, IconsFromTheSystemRegister) {
    QTemporaryDir dir;
    const QString good = dir.filePath("ikona.bmp");
    QPixmap picture(20, 20);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good, "BMP"));
    TStringListElement* images = world->GetSystemRegister()->Images();
    // The missing file comes first on purpose. It must leave an empty icon at index 0 instead of
    // being skipped, otherwise the good picture would move from index 1 to 0 and ImageIndex 1
    // would miss it.
    images->NextValue(dir.filePath("chybi.bmp").toStdString());
    images->NextValue(good.toStdString());
    TRegisterClassModels* models = world->GetSystemRegister()->ClassModels();
    models->SetNewClassName("TOwnerEntity");
    models->ActualClassModel()->ImageIndex = 1;

    TExplorerForm* form = open(root);
    ASSERT_EQ(form->Icons().size(), 2u);
    EXPECT_TRUE(form->Icons()[0].isNull());
    EXPECT_FALSE(form->Icons()[1].isNull());
    EXPECT_FALSE(form->TreeView->topLevelItem(0)->icon(0).isNull());
}

}  // namespace
