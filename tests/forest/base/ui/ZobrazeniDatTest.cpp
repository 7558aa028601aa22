/*
 * Checks that a table described by a TDatabaseClass opens in the framework's data view after
 * InstalujZobrazeniDat, and that an object of another kind is refused. The view is modal, so a
 * queued timer inspects it, moves through the rows and closes it while OpenDataView is waiting.
 */
#include "forest/base/E_dclass.h"
#include "forest/base/ui/DatasetModel.h"
#include "forest/base/ui/ZobrazeniDat.h"
#include "framework/E_type.h"
#include "framework/ui/F_ViewData.h"
#include "platform/db/database.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace db = platform::db;

TEST(ZobrazeniDat, TabulkaSeOtevreVProhlizeniZdrojeDat) {
    fptest::TempDir dir;
    db::TableDef def;
    def.fields = {{"KOD", db::FieldType::Alpha, 3}, {"POPIS", db::FieldType::Alpha, 20}};
    def.primaryKey = {"KOD"};
    db::Database::openFolder(dir.path())->createTable("DREVINY", def);
    {
        // The block destroys the writing table before the view opens the same data.
        db::Table table(dir.path().string(), "DREVINY.DB");
        table.open();
        for (const char* kod : {"SM", "BO", "BK"}) {
            table.append();
            table.field("KOD").setString(kod);
            table.field("POPIS").setString(std::string("dřevina ") + kod);
            table.post();
        }
    }
    forest::TDatabaseClass tabulka;
    tabulka.DataSourcePath = dir.path().string();
    tabulka.DataSource = "DREVINY.DB";
    tabulka.AdressField = "KOD";

    forest::InstalujZobrazeniDat();
    // Other objects are not data sources.
    TStringElement text;
    EXPECT_FALSE(fw::OpenDataView(text));

    // -1 is no possible row count, so the last check fails if the timer's code never got as far as
    // the grid.
    int rows = -1;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TF_ViewData*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        auto* grid = qobject_cast<forest::DataGrid*>(form->Grid());
        ASSERT_NE(grid, nullptr);
        rows = grid->model()->rowCount();
        // Three rows have indexes 0 to 2: Last goes to 2 and Prior steps back to 1.
        form->Last();
        EXPECT_EQ(grid->currentIndex().row(), 2);
        form->Prior();
        EXPECT_EQ(grid->currentIndex().row(), 1);
        form->close();
    });
    EXPECT_TRUE(fw::OpenDataView(tabulka));
    EXPECT_EQ(title, "Prohlížení zdroje dat");
    EXPECT_EQ(rows, 3);
}
