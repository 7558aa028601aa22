// The main window of tessaro offscreen: its buttons, the run guard, the
// progress line after a run, the backup dialog and the conditional edit's
// input check.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forest/unit/E_lesCel.h"
#include "framework/Worlds.h"
#include "framework/ui/BezObsluhy.h"
#include "platform/ini/ini.h"
#include "programs/tessaro/ui/SpDotNaZal.h"
#include "programs/tessaro/ui/SpPorovnOdd.h"
#include "programs/tessaro/ui/Tess_hl.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using tessaro::HlavniOkno;
using tessaro::KontrolaPodminek;
using tessaro::PodminkyUpravy;

// Each test gets its own freshly built and shown window. The base fixture is set up before the
// window and torn down after it, so the window lives entirely within the state the base prepares.
class Okno : public TessaroFixture {
protected:
    std::string edit1() const { return okno_->Edit1->text().toStdString(); }
    void SetUp() override {
        TessaroFixture::SetUp();
        okno_ = std::make_unique<TFTess_hl>();
        okno_->show();
    }
    void TearDown() override {
        // Destroyed by hand here: as a member, the window would otherwise outlive the base
        // TearDown and go in the fixture's destructor.
        okno_.reset();
        TessaroFixture::TearDown();
    }
    std::unique_ptr<TFTess_hl> okno_;
};

TEST_F(Okno, ShowsEveryButtonWithItsCaptionAndKeepsTheHiddenOnesHidden) {
    EXPECT_EQ(okno_->windowTitle().toStdString(), "Tessaro 2008");
    // Equal sizes, together with the lookup by name below, mean that the window can have neither a
    // missing button nor an extra one the table does not know.
    ASSERT_EQ(okno_->Tlacitka().size(), HlavniOkno::Tlacitka().size());
    int viditelnych = 0;
    for (const tessaro::TlacitkoOkna& t : HlavniOkno::Tlacitka()) {
        QPushButton* b = okno_->Tlacitko(t.jmeno);
        ASSERT_NE(b, nullptr) << t.jmeno;
        EXPECT_EQ(b->text().toStdString(), t.popis);
        // isVisibleTo asks whether the button would show with the window, so the check reads the
        // button's own hidden flag and does not depend on what is on the screen.
        EXPECT_EQ(b->isVisibleTo(okno_.get()), !t.skryte) << t.jmeno;
        viditelnych += t.skryte ? 0 : 1;
    }
    // The number is written out because the loop above compares the window with the table alone: a
    // flag changed in the table and followed by the window would pass there, but fails here.
    EXPECT_EQ(viditelnych, 30);
    EXPECT_EQ(fw::ui::ViditelnaTlacitka(*okno_).size(), 30u);
    for (const char* skryte : {"Button2", "ButZobrUHUL", "ButSmazVse", "ButKont", "Button5", "Button8",
                               "ButDoplnProbir", "ButDopMZD", "Button14", "ButIsDoIVizKpv", "ButFreeDrev",
                               "ButFreePor"})
        EXPECT_FALSE(okno_->Tlacitko(skryte)->isVisibleTo(okno_.get())) << skryte;
    EXPECT_TRUE(okno_->Tlacitko("ButSrovDat")->font().bold());
    // The unit exists from the first showing, with Edit1 as its progress edit.
    ASSERT_NE(okno_->Jadro().Celek(), nullptr);
    EXPECT_EQ(okno_->Jadro().Celek()->PolePrubehu, &okno_->Jadro());
    // IndexOf gives a negative number for an object that is not in the list, so this says the unit
    // is registered in the world's object model.
    EXPECT_GE(World()->GetObjectModel()->IndexOf(okno_->Jadro().Celek()), 0);
}

TEST_F(Okno, EveryButtonIsDisabledWhileARunGoesOnAndASecondPressIsIgnored) {
    std::vector<bool> povolene;
    int dialogu = 0;
    // The dialog hook serves as a probe: it is called synchronously from inside the click, in the
    // middle of the run, so it can look at the buttons while they are locked. For the same reason
    // it may capture the locals by reference. The nullopt stands for a cancelled dialog and ends
    // the run with the text checked at the end.
    okno_->Jadro().DialogPodminek = [&]() -> std::optional<PodminkyUpravy> {
        ++dialogu;
        for (QPushButton* b : okno_->Tlacitka()) povolene.push_back(b->isEnabled());
        // A press that got through would enter this hook again, so dialogu staying at 1 proves
        // that it was ignored.
        okno_->Tlacitko("Button18")->click();  // ignored: a run goes on
        // The same helper lists 30 buttons on an idle window; during the run it has to give none.
        EXPECT_TRUE(fw::ui::ViditelnaTlacitka(*okno_).empty());
        return std::nullopt;
    };
    okno_->Tlacitko("Button18")->click();
    EXPECT_EQ(dialogu, 1);
    // Without this check the loop below would pass on an empty vector, that is, if the hook had
    // not been called at all.
    ASSERT_EQ(povolene.size(), okno_->Tlacitka().size());
    for (bool b : povolene) EXPECT_FALSE(b);
    for (QPushButton* b : okno_->Tlacitka()) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(edit1(), "Doplnění podmínek neproběhlo.");
}

// The texts after condition, property, value, text to replace: blanks alone
// count as empty.
TEST(KontrolaPodminek, JudgesTheFieldsWithoutBlanks) {
    // The replacement text does not count by itself: in the fourth row "x" stands beside a blank
    // text to replace, and the run may start. A text to replace collides with any one of the first
    // three fields, so "5" with "buk" gives NahradaIPodminka and not Neuplne, although condition
    // and property are empty.
    const struct {
        PodminkyUpravy p;
        KontrolaPodminek k;
    } pripady[] = {
        {{"", "", "", "", ""}, KontrolaPodminek::Spustit},
        {{"VEK>10", "ZAKM", "5", "", ""}, KontrolaPodminek::Spustit},
        {{"", "", "", "buk", "BK"}, KontrolaPodminek::Spustit},
        {{"  ", " ", "", " ", "x"}, KontrolaPodminek::Spustit},
        {{"VEK>10", "", "", "", ""}, KontrolaPodminek::Neuplne},
        {{"VEK>10", "ZAKM", "  ", "", ""}, KontrolaPodminek::Neuplne},
        {{"", "", "5", "buk", ""}, KontrolaPodminek::NahradaIPodminka},
        {{"VEK>10", "ZAKM", "5", "buk", "BK"}, KontrolaPodminek::NahradaIPodminka},
    };
    for (const auto& c : pripady)
        EXPECT_EQ(tessaro::ZkontrolujPodminky(c.p), c.k)
            << c.p.podminka << "|" << c.p.vlastnost << "|" << c.p.hodnota << "|" << c.p.nahrazovany;
}

TEST_F(Okno, Button18RefusesIncompleteInputWithItsMessageAndRunsNothing) {
    okno_->Jadro().DialogPodminek = [] { return PodminkyUpravy{"VEK>10", "", "", "", ""}; };
    okno_->Tlacitko("Button18")->click();
    const std::string zprava = "Doplnění podmínek neproběhlo. Nebyly vyplněny všechny údaje.";
    EXPECT_EQ(edit1(), zprava);
    // The whole list is compared, so the message must appear exactly once as a dialog besides
    // standing in Edit1.
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{zprava});

    // The property alone, without condition or value, is enough to clash with the text to replace.
    okno_->Jadro().DialogPodminek = [] { return PodminkyUpravy{"", "ZAKM", "", "buk", "BK"}; };
    okno_->Tlacitko("Button18")->click();
    EXPECT_EQ(edit1(), "Doplnění podmínek neproběhlo. Pokud vyplníte políčko \"Nahrazovnaný text\" nesmí být "
                       "vyplněno nic z rámečku \"Úprava podle podmímek\" .");
}

TEST_F(Okno, AnExportRenewsTheUnitEvenWhenItCannotRun) {
    forest::TLesniCelek* pred = okno_->Jadro().Celek();
    // A mark on the old unit. A new unit may be allocated at the address of the old one, so
    // comparing the pointers would prove nothing; the empty JakBylNacten afterwards does. After
    // the click pred must not be used.
    pred->JakBylNacten = "stary";
    okno_->Tlacitko("Button8")->setVisible(true);  // hidden: pressed as a test
    okno_->Tlacitko("Button8")->click();
    // The last separator is a literal backslash in the message, whatever separators the path
    // itself uses.
    const std::string zprava = "Standard 98 pro KPV nelze exportovat. Chybí soubor \"" + program().string() +
                               "\\KPV.INI\"";
    EXPECT_EQ(edit1(), zprava);
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{zprava});
    forest::TLesniCelek* po = okno_->Jadro().Celek();
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->JakBylNacten, "");
    EXPECT_EQ(po->PolePrubehu, &okno_->Jadro());
    // Index 0 means that no earlier unit is left in front of the new one.
    EXPECT_EQ(World()->GetObjectModel()->IndexOf(po), 0);
}

TEST_F(Okno, ARunThatFailedSaysSoAndWhereItStopped) {
    // Generation 98 to 97 with a generation-98 data set without any table:
    // the run fails reading its header.
    stdfs::create_directories(data());
    okno_->Tlacitko("ButZ98do97")->click();
    // rfind with position 0 matches at the start of the text alone, which makes it a prefix test;
    // the rest of the message is left open and printed on failure.
    EXPECT_TRUE(edit1().rfind("Operace skončila chybou: ", 0) == 0) << edit1();
    EXPECT_NE(edit1(), "Operace provedena");
    ASSERT_FALSE(scripted_->texts().empty());
    EXPECT_TRUE(scripted_->texts().front().rfind("World Level Error :", 0) == 0) << scripted_->texts().front();
    // The window takes the next press.
    for (QPushButton* b : okno_->Tlacitka()) EXPECT_TRUE(b->isEnabled());
}

TEST(DotNaZal, ClosingTheDialogAnswersZalxAndEachButtonItsAnswer) {
    // The third text is empty, which hides ButZalX. Closing the dialog still answers ZALX, so that
    // answer does not depend on the button being offered.
    tessaro::DotazNaZalohu d{"\"C:\\lhc\"", "Původní zdroj ponechat v \"C:\\lhc(1)\"", ""};
    {
        TFDotNaZal dialog(d);
        dialog.show();
        EXPECT_EQ(dialog.Label2->text().toStdString(), "\"C:\\lhc\"");
        EXPECT_FALSE(dialog.ButZalX->isVisibleTo(&dialog));
        dialog.close();
        EXPECT_EQ(dialog.Vysledek(), "ZALX");
    }
    d.ButZalX = "Původní zdroj ponechat v \"C:\\lhc(2)\"";
    for (const auto& [tlacitko, odpoved] : std::vector<std::pair<std::string, std::string>>{
             {"ButBezZal", "BEZZAL"}, {"ButZal1", "ZAL1"}, {"ButZalX", "ZALX"}}) {
        // A new dialog for each button, because the click closes it and leaves its answer behind.
        TFDotNaZal dialog(d);
        dialog.show();
        EXPECT_TRUE(dialog.ButZalX->isVisibleTo(&dialog));
        // The button is found by its Qt object name, which must therefore equal the name in the
        // table; findChild gives null otherwise.
        dialog.findChild<QPushButton*>(QString::fromStdString(tlacitko))->click();
        EXPECT_EQ(dialog.Vysledek(), odpoved);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(Okno, ThePropertyDialogClosedByItsCloseBoxSavesTheTicksAndDoesNotCompare) {
    std::vector<tessaro::TPorovnavanaPropertaMN> skupiny = tessaro::SkupinyPorovnani();
    // Written before the dialog is built, so that its box starts unticked. The section is the full
    // name Etaz, while the box uses the prefix: ETAZ + VEK.
    platform::ini::IniFile(tessaro::SouborPorovnavat()).writeString("Etaz", "VEK", "NE");
    TFPorovnOdd dialog(skupiny);
    dialog.show();
    // The file's ticks, a missing key ticked; boxes named prefix + property.
    ASSERT_NE(dialog.Box("ETAZVEK"), nullptr);
    EXPECT_FALSE(dialog.Box("ETAZVEK")->isChecked());
    ASSERT_NE(dialog.Box("PSKPSK_P"), nullptr);
    EXPECT_TRUE(dialog.Box("PSKPSK_P")->isChecked());
    dialog.Box("PSKPSK_P")->setChecked(false);
    // Closing stores the ticks like the compare button does, but leaves Vysledek false: saving and
    // comparing are separate outcomes.
    dialog.close();
    EXPECT_FALSE(dialog.Vysledek());
    EXPECT_EQ(platform::ini::IniFile(tessaro::SouborPorovnavat()).readString("PorostniSkupina", "PSK_P"), "NE");
    EXPECT_EQ(platform::ini::IniFile(tessaro::SouborPorovnavat()).readString("Etaz", "VEK"), "NE");

    // The same dialog is shown again. ButZapVse ticks the boxes, and ButPorovn then has to turn
    // the stored NE into ANO.
    dialog.show();
    dialog.ButZapVse->click();
    EXPECT_TRUE(dialog.Box("ETAZVEK")->isChecked());
    dialog.ButPorovn->click();
    EXPECT_TRUE(dialog.Vysledek());
    EXPECT_EQ(platform::ini::IniFile(tessaro::SouborPorovnavat()).readString("Etaz", "VEK"), "ANO");
}

}  // namespace
}  // namespace fptest
