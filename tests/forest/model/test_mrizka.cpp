// The data-entry cursor rules and the element grid without a window: jump
// targets and actions, rows and cells of a set, typed text, field states,
// the Enter, cell and exit sequences, deleting rows, the read-only switch and
// the drawing of cells.
#include "forest/model/U_Zobraz.h"

#include "forest/base/LesniProstredi.h"
#include "forest/base/SdileniZapisu.h"
#include "forest/model/EKursor.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "framework/T_loader.h"
#include "framework/T_Oper.h"
#include "framework/T_saver.h"
#include "platform/gfx/recording.h"
#include "platform/ui/scripted.h"
#include "tests/forest/model/mrizka_fixture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

using namespace forest;
using namespace mrizka_test;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// Joins a small plan tree with a set of cursor rules that work on it. The grid fixture further
// down builds on this one.
class CursorRules : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        scripted_ = ui::installScripted();
    }
    void TearDown() override {
        // Delivers what is still posted while the tree and, in the derived fixture, the grid are
        // alive. Left in the queue, a message could reach objects that are gone.
        ui::runPending();
        VychoziStavModelu();
        ui::installBackend(nullptr);
    }
    std::shared_ptr<ui::ScriptedBackend> scripted_;
    Etaz strom_;
    // Declared after strom_ because it is built from that tree's plan.
    SvetPravidel svet_{strom_.lhc.get()};
};

}  // namespace

TEST_F(CursorRules, WithoutRulesEveryControlHasNone) {
    EXPECT_EQ(CilSkoku("Grid1#ZAST", 0), "PohybKurzoru=nil");
    svet_.skok("Edit1", "VZDY::NAPRED", "Edit2");
    EXPECT_EQ(CilSkoku("Grid1#ZAST", 0), "PohybKurzoru=nil");
    // Control names are matched without regard to case: the rule was given for "Edit1" and is
    // found for "edit1".
    EXPECT_EQ(CilSkoku("edit1", 0), "Edit2");
    SetWorld(nullptr);
    EXPECT_EQ(CilSkoku("Edit1", 0), "PohybKurzoru=nil");
}

TEST_F(CursorRules, JumpRulesAreAskedInOrderPerPass) {
    // The condition and the direction travel in one text, parted by "::". Pass 0 asks for forward
    // rules and pass 1 for the others.
    struct Pripad {
        std::vector<std::array<std::string, 2>> pravidla;  // condition::direction, target
        std::string napred, ostatni;
    };
    const std::vector<Pripad> pripady = {
        // the first forward rule false, the second always
        {{{"ZAST > 90::NAPRED", "Edit2"}, {"VZDY::NAPRED", "Edit3"}}, "Edit3", ""},
        // the condition on the facade of the unit's current species (SM 60)
        {{{"DR_ZKR = 'SM'::napred", "Edit2"}}, "Edit2", ""},
        // a rule of the other pass first ends the search
        {{{"VZDY::ZPET", "Edit4"}, {"VZDY::NAPRED", "Edit3"}}, "", "Edit4"},
        {{{"ZAST > 90 :: zpet", "Edit4"}, {"VZDY::ZPET", "Edit5"}}, "", "Edit5"},
        // a holding rule without a target
        {{{"VZDY::NAPRED", ""}}, "", ""},
    };
    for (std::size_t i = 0; i < pripady.size(); ++i) {
        // The cases share one set of rules, so each gets a control name of its own. Otherwise the
        // rules of an earlier case would be asked first.
        const std::string ovladac = "Form" + std::to_string(i);
        for (const auto& [podminka, cil] : pripady[i].pravidla) svet_.skok(ovladac, podminka, cil);
        EXPECT_EQ(CilSkoku(ovladac, 0), pripady[i].napred) << i;
        EXPECT_EQ(CilSkoku(ovladac, 1), pripady[i].ostatni) << i;
    }
    // Action rules are no jump rules.
    svet_.akce<TAkcePoEntru>("Edit9", "ObnovObrazovku");
    // A control that is known but has no jump rule answers with an empty text, not with the
    // "PohybKurzoru=nil" of an unknown one.
    EXPECT_EQ(CilSkoku("Edit9", 0), "");
}

TEST_F(CursorRules, AConditionThatCannotBeEvaluatedIsReported) {
    svet_.skok("Edit1", "ZAST / 0 = 1::NAPRED", "Edit2");
    svet_.skok("Edit1", "VZDY::NAPRED", "Edit3");
    // The search ends at the rule that failed. The next rule would hold and lead to Edit3, but it
    // is not reached.
    EXPECT_EQ(CilSkoku("Edit1", 0), "");
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Nedokážu vyhodnotit podminku \"ZAST / 0 = 1\"."});
}

TEST_F(CursorRules, ActionsRunOnTheFacadeOfTheUnit) {
    TLHC& lhc = *strom_.lhc;
    // Trailing percent signs are ignored in the name of an action. The condition is evaluated when
    // its turn comes, so this action moves on to BK and the same condition is false for the next
    // one.
    svet_.akce<TAkcePoEntru>("Grid1#ZAST", "NastavNaDalsiDrevinu%%", "DR_ZKR = 'SM'");
    svet_.akce<TAkcePoEntru>("Grid1#ZAST", "NastavNaDalsiDrevinu", "DR_ZKR = 'SM'");  // now BK: not run
    EXPECT_TRUE(AkcePoEntru("GRID1#zast"));
    EXPECT_EQ(lhc.AktualniDrevinaKdyzJe(), strom_.bk);
    // BK is current now, so neither condition holds and the call says that nothing ran.
    EXPECT_FALSE(AkcePoEntru("Grid1#ZAST"));
    EXPECT_FALSE(AkcePoExitu("Grid1#ZAST"));

    svet_.akce<TAkcePoEntruIhned>("Grid1#VEK", "NastavNaPrvniDrevinu");
    VysledekAkci v = AkcePoEntruIhned("Grid1#VEK");
    EXPECT_TRUE(v.probehla);
    EXPECT_FALSE(v.obnovit);
    EXPECT_EQ(lhc.AktualniDrevinaKdyzJe(), strom_.sm);
    // Found in spite of the blank and the percent sign. It asks the caller to refresh the screen,
    // which is reported through obnovit.
    svet_.akce<TAkcePoEntruIhned>("Grid1#VEK", "Obnov Obrazovku%");
    EXPECT_TRUE(AkcePoEntruIhned("Grid1#VEK").obnovit);

    svet_.akce<TAkcePoExitu>("Grid1#VEK", "NastavZobrazovatPoskozeni");
    EXPECT_TRUE(AkcePoExitu("Grid1#VEK"));
    EXPECT_EQ(Stav().ZobrazovatPoskozeni, 1);

    // A failing condition of an action rises to the caller.
    svet_.akce<TAkcePoExitu>("Grid1#DR_ZKR", "NastavNaPrvniDrevinu", "ZAST / 0 = 1");
    // Unlike a jump rule, whose failure is shown as a message and ends in an empty target, a
    // failing action throws.
    EXPECT_THROW(AkcePoExitu("Grid1#DR_ZKR"), EMathError);
}

TEST_F(CursorRules, RulesLoadFromAModelFile) {
    fptest::TempDir dir;
    const auto soubor = dir.path() / "kurzor.vmr";
    {
        // The model lives in a block of its own, so it is destroyed before the file is read. What
        // the rules do afterwards can come only from the file.
        TOwnerEntity koren("PohybKurzoru");
        auto* ovladac = new TPohybKurzoru("Grid1#DR_ZKR");
        auto* skok = new TPodminkaSkoku("skok");
        skok->Podminka = "ZAST > 50::NAPRED";
        // The target of a jump is a child element of the rule, not a field, so this also tests
        // that nested elements are saved and loaded.
        skok->AddElement(new TOkynkoTlacitko("Grid1#ZAST"));
        ovladac->AddElement(skok);
        auto* akce = new TAkcePoEntruIhned("NastavNaDalsiDrevinu%");
        akce->Podminka = "VZDY";
        ovladac->AddElement(akce);
        koren.AddElement(ovladac);
        fw::SaveModelFile(&koren, soubor);
    }
    TElement* nacteny = fw::LoadModelFile(soubor);
    ASSERT_NE(nacteny, nullptr);
    // Hands the loaded root to the model of the rule world, where the look-ups find it. SM has a
    // ZAST of 60, so the condition holds.
    svet_.svet->GetObjectModel()->AddElement(nacteny);
    EXPECT_EQ(CilSkoku("Grid1#DR_ZKR", 0), "Grid1#ZAST");
    EXPECT_TRUE(AkcePoEntruIhned("Grid1#DR_ZKR").probehla);
    EXPECT_EQ(strom_.lhc->AktualniDrevinaKdyzJe(), strom_.bk);
}

// --- The grid ----------------------------------------------------------------------------------

namespace {

// Takes the place of the window the grid sits in: it notes where the cursor is sent and counts the
// redraws of the form, so the tests can tell when these happen.
class Okno : public OknoMrizky {
public:
    bool aktivni = true;
    std::vector<std::string> presuny;
    int formular = 0;
    bool JeAktivni() override { return aktivni; }
    void PrekresliFormular() override { ++formular; }
    void PresunNaOkynko(const std::string& cil, bool) override { presuny.push_back(cil); }
};

class GridModel : public CursorRules {
protected:
    void SetUp() override {
        // The base set-up comes first because it registers the classes. After that the order
        // matters as well: the columns are prepared from the set, and their numbers can be looked
        // up only once they exist.
        CursorRules::SetUp();
        mrizka_.NastavOkno(&okno_);
        mrizka_.NastavMnozinu(strom_.etaz->DrevinaMN());
        mrizka_.PripravSloupce();
        mrizka_.ZajistiVlastnostiAObnov();
        mrizka_.SetEditace(true);
        zkr_ = mrizka_.SloupecProperty("dr_zkr");
        zast_ = mrizka_.SloupecProperty("ZAST");
    }
    // Selects the cell of the species row and column.
    void na(TDrevina* dr, int sloupec) {
        // Row 0 is the header, so the search starts at 1. A species that is not shown selects
        // nothing, and the cursor stays where it was.
        for (int r = 1; r < mrizka_.RowCount(); ++r)
            if (mrizka_.PrvekRadku(r) == dr) mrizka_.SelectCell(sloupec, r);
    }
    int radek(TDrevina* dr) {
        for (int r = 1; r < mrizka_.RowCount(); ++r)
            if (mrizka_.PrvekRadku(r) == dr) return r;
        return -1;
    }

    // Declared before the grid, which keeps a pointer to it, and so destroyed after it.
    Okno okno_;
    TStringGridMujModel mrizka_{"Grid1"};
    int zkr_ = -1, zast_ = -1;
};

}  // namespace

TEST_F(GridModel, RowsAndCellsFollowTheSet) {
    ASSERT_GE(zkr_, 0);
    ASSERT_GE(zast_, 0);
    EXPECT_EQ(mrizka_.ColCount(), mrizka_.Sloupce()->PocetViditelnych);
    // Two species and the header row.
    EXPECT_EQ(mrizka_.RowCount(), 3);
    EXPECT_EQ(mrizka_.Cell(zkr_, 0), "DR_ZKR");
    EXPECT_EQ(mrizka_.Cell(zkr_, 1), "SM");
    EXPECT_EQ(mrizka_.Cell(zast_, 2), "40");
    EXPECT_EQ(mrizka_.Row(), 1);  // the set's current element
    EXPECT_EQ(mrizka_.RadekAktualnihoPrvku(), 1);

    strom_.bk->ZAST = 45;
    strom_.etaz->DrevinaMN()->SetAktualniPrvek(strom_.bk);
    // The grid shows copies of the values, so the new ZAST of 45 and the new current row appear
    // with this call.
    mrizka_.ObnovRadky();
    EXPECT_EQ(mrizka_.Cell(zast_, 2), "45");
    EXPECT_EQ(mrizka_.Row(), 2);

    // Hidden rows are left out only while Filtrovane is set. SM disappears and BK moves up to row
    // 1.
    strom_.sm->Zobrazen = false;
    mrizka_.Filtrovane = true;
    mrizka_.ObnovRadky();
    EXPECT_EQ(mrizka_.RowCount(), 2);
    EXPECT_EQ(mrizka_.PrvekRadku(1), strom_.bk);

    mrizka_.NastavMnozinu(nullptr);
    mrizka_.ObnovRadky();
    // Without a set just the header row is left.
    EXPECT_EQ(mrizka_.RowCount(), 1);
}

TEST_F(GridModel, TypingAndTheDollarKeyChangeTheFieldState) {
    NastavBarvuVlastnosti(strom_.sm, "ZAST", clYellow);
    na(strom_.sm, zast_);
    // Typing turns the field blue whatever colour it had, here yellow, and marks the species as
    // edited.
    EXPECT_TRUE(mrizka_.SetEditText(zast_, 1, "65"));
    EXPECT_EQ(BarvaVlastnosti(strom_.sm, "ZAST"), clAqua);
    EXPECT_TRUE(strom_.sm->GetBylEditovan());

    // The key is swallowed, which the 0 says, and switches the colour: blue to yellow, then back
    // to blue. A white field, as on BK below, turns blue too.
    EXPECT_EQ(mrizka_.KeyPress(U'$'), 0u);
    EXPECT_EQ(BarvaVlastnosti(strom_.sm, "ZAST"), clYellow);
    EXPECT_EQ(strom_.sm->ZAST, 65);  // '$' writes the cells back as Enter does
    EXPECT_EQ(mrizka_.KeyPress(U'$'), 0u);
    EXPECT_EQ(BarvaVlastnosti(strom_.sm, "ZAST"), clAqua);

    NastavBarvuVlastnosti(strom_.bk, "ZAST", clWhite);
    na(strom_.bk, zast_);
    mrizka_.KeyPress(U'$');
    EXPECT_EQ(BarvaVlastnosti(strom_.bk, "ZAST"), clAqua);
}

TEST_F(GridModel, TypedTextIsCheckedAgainstTheColumnsLimits) {
    TVlastnostiSloupcu* s = mrizka_.SloupecBunky(zast_);
    struct Pripad {
        char typ;
        int delka, desetin;
        std::string text;
        bool prijat;
    };
    // "I" takes digits, "F" up to two decimals after a comma or a point, "A" letters, blanks and
    // hyphens. An empty text passes for "I". "abč" fits a limit of three although it takes four
    // bytes in UTF-8, so characters are counted.
    const std::vector<Pripad> pripady = {
        {'I', 0, 0, "12", true},     {'I', 0, 0, "12a", false},  {'I', 0, 0, "", true},
        {'F', 0, 2, "1,234", false}, {'F', 0, 2, "1,23", true},  {'F', 0, 2, "1.2", true},
        {'A', 0, 0, "Ab c-d", true}, {'A', 0, 0, "A1", false},
        {' ', 3, 0, "abcd", false},  {' ', 3, 0, "abč", true},
    };
    for (const Pripad& p : pripady) {
        s->TypHodnoty = p.typ;
        s->MaxDelka = p.delka;
        s->MaxDesetin = p.desetin;
        mrizka_.SetCell(zast_, 1, "old");
        // A fresh backend starts with no beeps, so the count belongs to this case alone. A refused
        // text gives 32 beeps and leaves "old" in the cell.
        scripted_ = ui::installScripted();
        EXPECT_EQ(mrizka_.SetEditText(zast_, 1, p.text), p.prijat) << p.text;
        EXPECT_EQ(mrizka_.Cell(zast_, 1), p.prijat ? p.text : "old") << p.text;
        EXPECT_EQ(scripted_->beeps(), p.prijat ? 0 : 32) << p.text;
    }

    // At the length limit only control keys, the blank and signs pass.
    s->MaxDelka = 2;
    na(strom_.sm, zast_);
    // The text is at its limit of 2, so one more digit is swallowed. With 1 as the last argument
    // it passes, because a selected character makes room for it.
    EXPECT_EQ(mrizka_.KeyPress(U'3', "12", 0), 0u);
    EXPECT_EQ(mrizka_.KeyPress(U'3', "12", 1), U'3');
    EXPECT_EQ(mrizka_.KeyPress(U'\b', "12", 0), U'\b');
    EXPECT_EQ(mrizka_.KeyPress(U'-', "12", 0), U'-');
}

TEST_F(GridModel, EnterWritesTheCellsAndMovesByTheRules) {
    na(strom_.bk, zast_);
    // Typing changes only the cell. The species gets the 75 when Enter is pressed.
    ASSERT_TRUE(mrizka_.SetEditText(zast_, 2, "75"));
    EXPECT_EQ(mrizka_.KeyPress(U'\r'), 0u);
    EXPECT_EQ(strom_.bk->ZAST, 75);
    EXPECT_EQ(strom_.etaz->DrevinaMN()->AktualniPrvek(), strom_.bk);
    // Without rules: the next column, nothing after the last.
    EXPECT_EQ(okno_.presuny.back(), mrizka_.JmenoOvladace(zast_ + 1));
    mrizka_.SelectCell(mrizka_.ColCount() - 1, 2);
    mrizka_.KeyPress(U'\r');
    EXPECT_EQ(okno_.presuny.back(), "");

    // Empties the queue before the rules are added, so a message left by the keys above cannot run
    // the action that is checked below.
    ui::processEvents();

    // A forward rule decides; the action after Enter waits for the posted
    // message to be delivered.
    svet_.skok("Grid1#ZAST", "ZAST > 70::NAPRED", "Grid1#DR_ZKR");
    svet_.akce<TAkcePoEntru>("Grid1#ZAST", "NastavNaPrvniDrevinu");
    na(strom_.bk, zast_);
    mrizka_.KeyPress(U'\r');
    EXPECT_EQ(okno_.presuny.back(), "Grid1#DR_ZKR");
    // Enter has moved the cursor, but the action is still waiting: BK is current and the form has
    // not been redrawn. Delivering the message runs it, which makes SM current and redraws once.
    EXPECT_EQ(strom_.lhc->AktualniDrevinaKdyzJe(), strom_.bk);
    EXPECT_EQ(okno_.formular, 0);
    ui::processEvents();
    EXPECT_EQ(strom_.lhc->AktualniDrevinaKdyzJe(), strom_.sm);
    EXPECT_TRUE(mrizka_.Spolecnik()->ProbehlyAkcePoEntru);
    EXPECT_EQ(okno_.formular, 1);

    // The immediate action runs at once and the rows follow the set.
    svet_.akce<TAkcePoEntruIhned>("Grid1#DR_ZKR", "NastavNaDalsiDrevinu");
    na(strom_.sm, zkr_);
    mrizka_.KeyPress(U'\r');
    EXPECT_EQ(strom_.lhc->AktualniDrevinaKdyzJe(), strom_.bk);
    // The action changed the current species inside the key press, and the grid followed it to row
    // 2.
    EXPECT_EQ(mrizka_.Row(), 2);

    // A failing rule rises to the caller (the window shows it).
    svet_.akce<TAkcePoEntruIhned>("Grid1#DR_ZKR", "NastavNaPrvniDrevinu", "ZAST / 0 = 1");
    na(strom_.sm, zkr_);
    EXPECT_THROW(mrizka_.KeyPress(U'\r'), EMathError);
}

TEST_F(GridModel, LeavingACellOrTheGridRunsTheExitRules) {
    svet_.akce<TAkcePoExitu>("Grid1#ZAST", "NastavNaDalsiDrevinu");
    na(strom_.sm, zast_);
    // An unchanged cell: nothing is written, no rule runs.
    mrizka_.SelectCell(zkr_, 1);
    EXPECT_EQ(strom_.lhc->AktualniDrevinaKdyzJe(), strom_.sm);

    na(strom_.sm, zast_);
    mrizka_.SetEditText(zast_, 1, "70");
    // The typed 70 makes the cell count as changed, so leaving it writes the value first and then
    // runs the exit rule, which moves on to BK.
    mrizka_.SelectCell(zkr_, 1);
    EXPECT_EQ(strom_.sm->ZAST, 70);
    EXPECT_EQ(strom_.lhc->AktualniDrevinaKdyzJe(), strom_.bk);

    // The grid moving its row itself writes nothing back.
    na(strom_.sm, zast_);
    mrizka_.SetEditText(zast_, 1, "71");
    // Moving the row from code drops the typed 71: the species keeps 70.
    mrizka_.SetLRow(2);
    EXPECT_EQ(strom_.sm->ZAST, 70);
    EXPECT_EQ(mrizka_.Row(), 2);

    // Leaving the grid: written back, current element set, exit rules deferred.
    strom_.etaz->DrevinaMN()->SetAktualniPrvek(strom_.sm);
    mrizka_.SetCell(zast_, 2, "50");
    mrizka_.Exit();
    EXPECT_EQ(strom_.bk->ZAST, 50);
    EXPECT_EQ(PosledniOpustenyOvladac(), "Grid1#ZAST");
    EXPECT_EQ(strom_.lhc->AktualniDrevinaKdyzJe(), strom_.bk);
    ui::processEvents();
    EXPECT_EQ(okno_.formular, 1);

    // A failure while a cell is left is reported and the move still happens.
    svet_.akce<TAkcePoExitu>("Grid1#DR_ZKR", "NastavNaPrvniDrevinu", "ZAST / 0 = 1");
    na(strom_.sm, zkr_);
    // Marks the cell as changed without any typing, because the exit rules do not run for an
    // unchanged one.
    mrizka_.Editovano = true;
    // The failing rule is caught and shown here, whereas the same failure after Enter is thrown
    // on. The user is not held in the cell.
    mrizka_.SelectCell(zast_, 1);
    EXPECT_EQ(mrizka_.Col(), zast_);
    ASSERT_FALSE(scripted_->texts().empty());
    EXPECT_TRUE(scripted_->texts().back().starts_with(" V SelectCell Grid1 je chyba číslo 4 hláška:"));
}

TEST_F(GridModel, DeletedRowsKeepTheDataRight) {
    // A weak reference becomes null when its element is freed, which tells a freed row from one
    // that was only moved.
    fw::Weak<TDrevina> bk(strom_.bk);
    na(strom_.sm, zast_);
    // SM counts as loaded, so it goes to the deleted set and is not freed. The cursor stays on row
    // 1, which now shows BK.
    mrizka_.SmazAktualniRadek();
    EXPECT_TRUE(strom_.etaz->MaSmazany());
    EXPECT_EQ(strom_.etaz->SmazanyDrevinaMN()->MemberCount(), 1u);
    EXPECT_EQ(mrizka_.RowCount(), 2);
    EXPECT_EQ(mrizka_.Row(), 1);

    mrizka_.SmazAktualniRadek();  // BK, added since loading: freed
    EXPECT_EQ(bk.get(), nullptr);
    EXPECT_EQ(strom_.etaz->SmazanyDrevinaMN()->MemberCount(), 1u);
    EXPECT_EQ(mrizka_.RowCount(), 1);
    mrizka_.SmazAktualniRadek();  // no data row: nothing

    // A plain list frees its rows.
    TLesniMnozina seznam;
    // The class of the elements has to be known before NovyPrvek can create one.
    seznam.NastavTriduPrvku(TObecnyLesniPrvek::staticClass());
    seznam.NovyPrvek("a");
    auto* b = new TObecnyLesniPrvek();
    seznam.AddElement(b);
    // The id makes this row look stored. It is freed all the same, because a plain list has no set
    // for deleted rows.
    b->RId = 5;
    fw::Weak<TElement> slabe(b);
    TStringGridMujModel plochy("Grid2");
    plochy.NastavMnozinu(&seznam);
    plochy.PripravSloupce();
    plochy.ObnovRadky();
    plochy.SelectCell(0, 2);
    plochy.SmazAktualniRadek();
    EXPECT_EQ(slabe.get(), nullptr);
    EXPECT_EQ(seznam.MemberCount(), 1u);
    // The last row was deleted, so the cursor moves up to the one that is left.
    EXPECT_EQ(plochy.Row(), 1);
}

TEST_F(GridModel, TheReadOnlySwitchGoesThroughTheSetsLock) {
    fptest::TempDir dir;
    TDrevinaMN* drMN = strom_.etaz->DrevinaMN();
    drMN->AdresaVmru = (dir.path() / "Drev.Vmr").string();
    drMN->KontrolovatSdileni = true;
    EXPECT_TRUE(mrizka_.KontrolovatSdileni());
    // Writes another holder into the lock file before the grid asks for it, so that switching to
    // writing meets a set that is taken.
    ZapisDrziteleZamku(JmenoSouboruZamku(drMN->AdresaVmru), "JINY-PC");

    mrizka_.SelectCell(3, 1);
    mrizka_.SetPouzeCteni(true);
    EXPECT_FALSE(mrizka_.Editace());
    EXPECT_TRUE(mrizka_.PouzeCteni());
    // Switching to read-only also moved the cursor, from column 3 to 2.
    EXPECT_EQ(mrizka_.Col(), 2);

    scripted_->answer("Ne");
    // The user declines to take over the set, so the grid stays read-only. With "Ano" the same
    // call makes it editable.
    mrizka_.SetPouzeCteni(false);
    EXPECT_FALSE(mrizka_.Editace());
    EXPECT_TRUE(mrizka_.PouzeCteni());

    scripted_->answer("Ano");
    mrizka_.SetPouzeCteni(false);
    EXPECT_TRUE(mrizka_.Editace());
    EXPECT_FALSE(mrizka_.PouzeCteni());

    TStringGridMujModel bezMnoziny;
    EXPECT_TRUE(bezMnoziny.PouzeCteni());
    bezMnoziny.SetEditace(true);
    bezMnoziny.SetVzdyEditor(true);
    // A grid without a set has nothing to write to. Asking for write access turns off the editing
    // and the permanent editor that were just switched on.
    bezMnoziny.SetPouzeCteni(false);
    EXPECT_FALSE(bezMnoziny.Editace());
    EXPECT_FALSE(bezMnoziny.VzdyEditor());
}

// --- Drawing ----------------------------------------------------------------------------------

namespace {

// Gives the drawn texts with their positions in the order of drawing, so a test can compare the
// layout as a whole.
std::vector<std::pair<gfx::TPoint, std::string>> texty(const gfx::RecordingCanvas& c) {
    std::vector<std::pair<gfx::TPoint, std::string>> v;
    for (const gfx::Call* call : c.callsOf(gfx::Call::Op::TextOut)) v.emplace_back(call->points[0], call->text);
    return v;
}

}  // namespace

// The recording canvas measures a character of an n-pixel font n/2 wide
// and n high: 10 points at 96 dpi are 13 pixels high, 7 wide.
TEST(CellText, LinesBreakWrapAndShrink) {
    gfx::RecordingCanvas c;
    NastavPismo(c, {"Arial CE", 10, true, clBlack});
    // 10 points x 96 / 72 = 13.3, cut to 13. The minus sign means that the height is that of the
    // characters, without the leading.
    EXPECT_EQ(c.font.height, -13);
    EXPECT_EQ(VelikostPisma(c), 10);

    EXPECT_TRUE(KresliTextVBunce(c, 0, 100, "a@$&b", 0, false, 40, 0));
    // The sequence "@$&" breaks the line and is not drawn. The second line starts one font height
    // lower, at 13.
    EXPECT_EQ(texty(c), (std::vector<std::pair<gfx::TPoint, std::string>>{{{0, 0}, "a"}, {{0, 13}, "b"}}));

    // Right-aligned one "I" before the edge; centred.
    c.calls.clear();
    KresliTextVBunce(c, 0, 100, "ab", 1, false, 40, 0);
    KresliTextVBunce(c, 0, 100, "ab", 2, false, 40, 0);
    // Two characters are 14 wide and the margin is 7, so the text starts at 79. Centred it starts
    // at (100 - 14) / 2 = 43.
    EXPECT_EQ(texty(c)[0].first.X, 100 - 14 - 7);
    EXPECT_EQ(texty(c)[1].first.X, 43);

    // Wrapped at blanks at the left edge; nothing below the lower edge.
    c.calls.clear();
    // Right alignment is asked for, but wrapped lines start at the left edge, 10. The third line
    // covers 26 to 39 and still fits above 40.
    EXPECT_TRUE(KresliTextVBunce(c, 10, 60, "aaa bbb ccc", 1, false, 40, 0));
    EXPECT_EQ(texty(c), (std::vector<std::pair<gfx::TPoint, std::string>>{
                            {{10, 0}, "aaa"}, {{10, 13}, "bbb"}, {{10, 26}, "ccc"}}));
    c.calls.clear();
    // A line is drawn when it starts above the lower edge: the third starts at 26, the fourth
    // would start at 39, past 30. False reports that the text did not fit.
    EXPECT_FALSE(KresliTextVBunce(c, 10, 60, "aaa bbb ccc ddd", 0, false, 30, 0));
    EXPECT_EQ(texty(c).size(), 3u);

    // Shrinking: one point at a time until it fits, not below 7; the font is
    // given back.  At 10 points "aaa bbb" (49 pixels) wraps into two lines.
    c.calls.clear();
    EXPECT_TRUE(KresliTextVBunce(c, 0, 50, "aaa bbb", 0, true, 20, 0));
    // One call means that trying out the sizes drew nothing.
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].font.height, -12);  // 9 points: 42 pixels on one line
    c.calls.clear();
    EXPECT_FALSE(KresliTextVBunce(c, 0, 30, "aaa bbb ccc ddd", 0, true, 20, 0));
    ASSERT_FALSE(c.calls.empty());
    EXPECT_EQ(c.calls[0].font.height, -9);  // 7 points, and still too high
    EXPECT_EQ(c.font.height, -13);
    EXPECT_EQ(c.font.name, "Arial CE");
}

TEST_F(GridModel, CellsAreDrawnInTheirFieldStates) {
    gfx::RecordingCanvas c;
    NastavBarvuVlastnosti(strom_.sm, "ZAST", clYellow);
    NastavPocetZnacek(strom_.sm, "ZAST", 3);
    mrizka_.RezimVyberu = 1;
    // The cursor is put on another cell, so the ZAST cell of SM is drawn in its own yellow and not
    // in the colours of the current cell.
    na(strom_.bk, zkr_);
    mrizka_.KresliBunku(c, zast_, 1, {0, 0, 80, 20});
    ASSERT_FALSE(c.calls.empty());
    EXPECT_EQ(c.calls[0].op, gfx::Call::Op::FillRect);
    EXPECT_EQ(c.calls[0].brush.color, clYellow);
    const auto polygony = c.callsOf(gfx::Call::Op::Polygon);
    ASSERT_EQ(polygony.size(), 1u);
    // The mark is 16 wide and lies against the right edge, from 64 to 80. Its number is drawn
    // before the text of the cell.
    EXPECT_EQ(polygony[0]->points,
              (std::vector<gfx::TPoint>{{80, 0}, {64, 4}, {64, 16}, {80, 20}}));
    EXPECT_EQ(polygony[0]->brush.color, clRed);
    EXPECT_EQ(texty(c), (std::vector<std::pair<gfx::TPoint, std::string>>{{{64, 0}, "3"}, {{2, 1}, "60"}}));

    // The current cell of the active grid in navy with yellow text.
    c.calls.clear();
    mrizka_.KresliBunku(c, zkr_, 2, {0, 0, 80, 20});
    EXPECT_EQ(c.calls[0].brush.color, clNavy);
    EXPECT_EQ(c.callsOf(gfx::Call::Op::TextOut).back()->font.color, clYellow);
    // The cursor has not moved. The navy is missing only because the window says it is no longer
    // active.
    okno_.aktivni = false;
    c.calls.clear();
    mrizka_.KresliBunku(c, zkr_, 2, {0, 0, 80, 20});
    EXPECT_NE(c.calls[0].brush.color, clNavy);

    // A growing row grows by 2 pixels until its text fits.
    mrizka_.RostouciRadky = true;
    mrizka_.SetCell(zkr_, 1, "aaaaaaaaa bbbbbbbbb ccccccccc");
    // The height is noted before drawing, because drawing itself changes it. The text of 29
    // characters needs several lines in a cell 80 wide.
    const int vyska = mrizka_.RowHeight(1);
    mrizka_.KresliBunku(c, zkr_, 1, {0, 0, 80, vyska});
    EXPECT_GT(mrizka_.RowHeight(1), vyska);
    EXPECT_EQ((mrizka_.RowHeight(1) - vyska) % 2, 0);
}
