// The main window of ostrel on offscreen Qt: the browse buttons fill both
// grids, the target grid follows the source grid's current row, "Výběr
// tabulky" switches following off until "Dílce", and a row transferred from
// the window shows in the target after "Obnov".
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "forest/base/ui/DatasetModel.h"
#include "programs/ostrel/ui/Unahraj.h"
#include "programs/ostrel/ui/Uvyber.h"
#include "tests/programs/ostrel/ostrel_fixture.h"

namespace fptest {
namespace {

class VyberOkno : public OstrelFixture {
protected:
    void SetUp() override {
        OstrelFixture::SetUp();
        naplnZdroj(zdroj());
        sql(cil(), R"(
INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901);
INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (1, 1, 5);
INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (2, 1, 'a'), (7, 1, 'b');
INSERT INTO POROST (ID, VAZBA, POR) VALUES (3, 2, '1'), (4, 2, '2'), (8, 7, '1');
INSERT INTO PS (ID, VAZBA, PSK) VALUES (5, 3, '1'), (6, 4, '1'), (9, 8, '1');
INSERT INTO ID (Tabulka, ID) VALUES ('ODDELENI', 1), ('DILEC', 7), ('POROST', 8), ('PS', 9);
)");
        okno_ = std::make_unique<ostrel::TFVyber>();
        okno_->FormShow();
        okno_->show();
    }
    void TearDown() override {
        okno_.reset();
        OstrelFixture::TearDown();
    }
    // The texts of a grid's rows, the cells of a row joined by "|".
    static std::vector<std::string> mrizka(forest::DataGrid* g) {
        std::vector<std::string> v;
        if (!g->model()) return v;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            std::string radek;
            for (int s = 0; s < g->model()->columnCount(); ++s)
                radek += (s ? "|" : "") + g->model()->index(r, s).data().toString().toStdString();
            v.push_back(radek);
        }
        return v;
    }
    // Moves the source grid and answers the target grid's current row.
    int posun(int radek) {
        okno_->DBGrid1->setCurrentIndex(okno_->DBGrid1->model()->index(radek, 0));
        return okno_->DBGrid2->currentIndex().row();
    }
    std::unique_ptr<ostrel::TFVyber> okno_;
};

TEST_F(VyberOkno, BrowsesBothSidesAndTheTargetFollowsTheSource) {
    EXPECT_EQ(okno_->windowTitle().toStdString(), "Ostrel 2005 - Výběr ");
    EXPECT_EQ(okno_->Label4->text().toStdString(), "Odkud : " + zdroj().string());
    EXPECT_EQ(okno_->Label3->text().toStdString(), "Kam : " + cil().string());

    okno_->ButOdd->click();
    EXPECT_EQ(mrizka(okno_->DBGrid1), (std::vector<std::string>{"5", "7"}));
    EXPECT_EQ(mrizka(okno_->DBGrid2), (std::vector<std::string>{"5"}));

    okno_->ButSkup->click();
    EXPECT_TRUE(okno_->ButSkup->isVisible());
    EXPECT_EQ(mrizka(okno_->DBGrid1),
              (std::vector<std::string>{"5|a|1|1", "5|a|1|2", "5|a|2|1", "5|b|1|1", "7|a|1|1"}));
    EXPECT_EQ(mrizka(okno_->DBGrid2), (std::vector<std::string>{"5|a|1|1", "5|a|2|1", "5|b|1|1"}));
    EXPECT_EQ(posun(2), 1);
    EXPECT_EQ(posun(3), 2);
    // A group the target lacks leaves the target on the first row of its stand.
    EXPECT_EQ(posun(1), 0);
    EXPECT_EQ(posun(4), 0) << "no compartment 7: the target stays";

    // The missing group transferred from the window shows after "Obnov".
    posun(1);
    okno_->ButRadek->click();
    okno_->ButObnov->click();
    EXPECT_EQ(mrizka(okno_->DBGrid2), (std::vector<std::string>{"5|a|1|1", "5|a|1|2", "5|a|2|1", "5|b|1|1"}));
    EXPECT_EQ(okno_->DBGrid2->currentIndex().row(), 1);
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(VyberOkno, AChosenTableStopsFollowingUntilSubCompartments) {
    scripted_->answer(zdroj().string());
    scripted_->answer("DILEC.DB");
    okno_->Button1->click();
    EXPECT_EQ(okno_->Jadro().Query1.sql(), "select * from \"DILEC\"");
    EXPECT_EQ(okno_->DBGrid1->model()->rowCount(), 3);
    EXPECT_FALSE(okno_->Jadro().Sledovani);

    okno_->ButPor->click();
    EXPECT_EQ(mrizka(okno_->DBGrid1), (std::vector<std::string>{"5|a|1", "5|a|2", "5|b|1", "7|a|1"}));
    EXPECT_EQ(posun(2), 0) << "following is off";

    okno_->ButDl->click();
    EXPECT_EQ(mrizka(okno_->DBGrid2), (std::vector<std::string>{"5|a", "5|b"}));
    EXPECT_EQ(posun(1), 1);
}

TEST(TFNahrajOkno, AnswersAndTheNewDesignation) {
    ostrel::TFNahraj d;
    // "Nahrát nový jako další" opens the edit; typing and Enter answer "D".
    QTimer::singleShot(0, &d, [&] {
        d.Button1->click();
        QTest::keyClicks(d.EditOzn, "B");
        QTest::keyClick(d.EditOzn, Qt::Key_Return);
    });
    d.Ukaz(" Porost \"5aa\" již existuje.", true);
    EXPECT_EQ(d.Odpoved, "D");
    EXPECT_EQ(d.Oznaceni, "B");
    EXPECT_EQ(d.Label1->text().toStdString(), " Porost \"5aa\" již existuje.");
    EXPECT_TRUE(d.ButtonS->isVisibleTo(&d));
    // After a refused designation the dialog comes back with "D"; closed
    // without a button it keeps it, the edit still showing the designation.
    d.Odpoved = "ZD";
    QTimer::singleShot(0, &d, [&] { d.reject(); });
    d.Ukaz(" Skupina \"5a1  2\" již existuje.", false);
    EXPECT_EQ(d.Odpoved, "D");
    EXPECT_FALSE(d.ButtonS->isVisibleTo(&d));
    EXPECT_TRUE(d.EditOzn->isVisibleTo(&d));
    EXPECT_EQ(d.EditOzn->text().toStdString(), "B");
    for (auto [tlacitko, odpoved] : {std::pair{d.Button3, "N"}, std::pair{d.ButPrehrat, "P"}, std::pair{d.ButtonS, "S"}}) {
        QTimer::singleShot(0, &d, [b = tlacitko] { b->click(); });
        d.Ukaz("?", true);
        EXPECT_EQ(d.Odpoved, odpoved);
    }
}

}  // namespace
}  // namespace fptest
