// The object-script interpreter: statements, paths, functions, tool calls,
// scripts calling scripts, the error codes, skip mode and smart mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/T_Recurs.h"
#include "framework/T_cmdln.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "framework/Worlds.h"
#include "test_messages_dispatch.h"
#include "tests/support/support.h"

namespace {

// A tool that answers with a text.
class TAnswerTool : public TResultTool {
    FP_CLASS(TAnswerTool, TResultTool)
public:
    std::string Prefix;
    std::string ParameterName(int index) override { return index == 0 ? "Prefix" : ""; }

protected:
    void DoExecute() override {
        TResultTool::DoExecute();
        Result = Prefix + "42";
    }
};

// The main tool of the tests: writes down the codes that reach it.
class TScriptMain : public TTechnology {
    FP_CLASS(TScriptMain, TTechnology)
public:
    std::vector<int> codes;
    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        TTechnology::HandleMessage(message, handled);
        codes.push_back(message->GetMessage());
        handled = true;
    }
};

class Script : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        for (const fw::ClassInfo* cls : {&TAnswerTool::staticClass(), &TScriptMain::staticClass()})
            if (!FindElementClass(cls->name())) RegisterElementClass(*cls);
        world = new TWorld;
        SetWorld(world.get());
        main = new TScriptMain;
        world->SetMainTool(main.get());
        root = new TOwnerEntity("root");
        world->AddElement(root.get());
        cmd = std::make_unique<TCommandLine>("Hlavní interpret jazyka QTL");
        cmd->ByDDE = true;
        cmd->SetActiveElement(root.get());
        deliverToReceivers(main.get());
    }
    void TearDown() override {
        cmd.reset();
        delete world.get();
        SetWorld(nullptr);
        platform::ui::setMessageHandler(nullptr);
        FrameworkTest::TearDown();
    }
    // Runs one line; its results.
    std::vector<std::string> run(const std::string& line) {
        cmd->Line = line;
        cmd->Execute();
        return cmd->Results();
    }
    TElement* member(const std::string& name) { return root->FindByName(name); }

    fw::Weak<TWorld> world;
    fw::Weak<TScriptMain> main;
    fw::Weak<TOwnerEntity> root;
    std::unique_ptr<TCommandLine> cmd;
};

using Lines = std::vector<std::string>;

}  // namespace

FP_DEFINE_CLASS(TAnswerTool, fw::field<&Self::Prefix>("Prefix"))
FP_DEFINE_CLASS(TScriptMain)

TEST_F(Script, TheExamplesOfTheLanguage) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "Model.Qtl", ";volaný skript\r\nName = \"Z modelu\"\r\n");
    cmd->SetActualDirectory(dir.path().string());

    // TElement keeps no name of its own: the examples' member is made of a
    // class that does.
    EXPECT_EQ(run("CREATEELEMENT(OwnerElement, Novy)"), Lines{"0"});
    ASSERT_TRUE(member("Novy"));
    EXPECT_EQ(member("Novy")->ClassName(), "TOwnerElement");
    run("X : TElement;");
    run("X = Novy");
    EXPECT_EQ(cmd->GetActualVar()->GetName(), "X");
    EXPECT_EQ(cmd->GetActualVar()->GetElement(), member("Novy"));
    run("X.Name = \"Jiny\"");
    EXPECT_TRUE(member("Jiny"));
    run("CREATEELEMENT(Element, Druhy)");
    EXPECT_EQ(run("ELEMENT.Name"), (Lines{"Jiny", "TElement"}));
    EXPECT_EQ(run("x.Name"), Lines{"Jiny"});  // variables ignore case
    run("ACTIVEELEMENT = Jiny");
    EXPECT_EQ(cmd->ActiveElement(), member("Jiny"));
    EXPECT_EQ(run("CALL(Model.Qtl)"), Lines{""});
    EXPECT_TRUE(member("Z modelu"));

    // Literals must be quoted; an unquoted word is a property of the active
    // element.  The line splits at its first "=".
    cmd->SetActiveElement(root.get());
    run("Z modelu.Name = \"a=b\"");
    EXPECT_TRUE(member("a=b"));
    EXPECT_EQ(run("WORLD.MainTool.Name"), Lines{"TScriptMain"});
    EXPECT_EQ(run("SELF.Name"), Lines{"Hlavní interpret jazyka QTL"});

    // A new element that belongs to nothing.
    run("Y : TElement;");
    run("Y = CREATE(Element)");
    std::unique_ptr<TElement> created(cmd->GetActualVar()->GetElement());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->ClassName(), "TElement");
    EXPECT_EQ(created->GetOwnersCount(), 0);

    // Freeing ends the path.
    run("X : TElement;");
    EXPECT_EQ(run("X.FREE().Name"), Lines{""});
    EXPECT_FALSE(member("a=b"));
}

TEST_F(Script, ToolsAsFunctions) {
    fptest::TempDir dir;
    const std::string file = (dir / "model.vmr").string();
    run("CREATEELEMENT(OwnerElement, Novy)");
    run("Save(FileName:\"" + file + "\")");
    run("X : TElement;");
    run("X = Load(\"" + file + "\")");
    std::unique_ptr<TElement> loaded(cmd->GetActualVar()->GetElement());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "root");
    EXPECT_EQ(static_cast<TEntity*>(loaded.get())->GetItem(0)->GetName(), "Novy");

    // A result tool gives a literal.
    EXPECT_EQ(run("Novy.Name = AnswerTool(\"č. \")"), Lines{"č. 42"});
    EXPECT_TRUE(member("č. 42"));
    EXPECT_EQ(run("Neznama(1)"), Lines{"ERROR 2: Soubor , řádek.č.1:\r\n\"Neznama(1)\"\r\r\nChyba: chybná funkce: TNeznama"});
}

TEST_F(Script, ErrorCodesWithTheirTexts) {
    fptest::TempDir dir;
    run("CREATEELEMENT(OwnerElement, Novy)");
    run("CREATEELEMENT(OwnerElement, Pryc)");
    run("Y : TElement;");
    struct Case {
        std::string line;
        std::string error;
    };
    const Case cases[] = {
        {"ACTIVEELEMENT", "ERROR 3: Chyba .. nastavení aktivního elementu: ACTIVEELEMENT"},
        {"ACTIVEELEMENT = ELEMENT.Name",
         "ERROR 4: Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte názvem "
         "property): ACTIVEELEMENT = ELEMENT.Name"},
        {"ACTIVEELEMENT = Nikdo", "ERROR 5: Chyba .. Nemohu nalézt objekt Nikdo"},
        {"Novy.Name = Y", "ERROR 6: výsledný objekt na pravé straně výrazu je chybný Novy.Name = Y"},
        {"Novy.ELEMENT.Name = \"a\"",
         "ERROR 7: Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : "
         "Novy.ELEMENT.Name = \"a\""},
        {"Y = \"abc\"", "ERROR 8: Chyba .. objekt na pravé straně výrazu není element: Y = \"abc\""},
        {"= \"a\"", "ERROR 9: Chyba .. Chybný objekt nebo properta na levé straně výrazu : = \"a\""},
        {"FINDELEMENTBYNAME(Novy",
         "ERROR 2: Soubor , řádek.č.1:\r\n\"FINDELEMENTBYNAME(Novy\"\r\r\nChyba: Syntaktická chyba - na pozici 23 "
         "očekávám  \")\""},
        {"Pryc.FREE() ,x", "ERROR 2: Soubor , řádek.č.1:\r\n\"Pryc.FREE() ,x\"\r\r\nChyba: Syntaktická chyba - na "
                          "pozici 11 očekávám \".\" nebo nic"},
        {"Z : TNic;", "ERROR 2: Soubor , řádek.č.1:\r\n\"Z : TNic;\"\r\r\nChyba: Neexistující třída: TNic"},
        {"Nikdo.Name", "ERROR 2: Soubor , řádek.č.1:\r\n\"Nikdo.Name\"\r\r\nChyba: Nemohu nalézt element Nikdo"},
        {"FINDELEMENTBYCLASS(Nic)",
         "ERROR 2: Soubor , řádek.č.1:\r\n\"FINDELEMENTBYCLASS(Nic)\"\r\r\nChyba: Vamir nenašel třídu TNic"},
        {"Novy.DOIT()", "ERROR 2: Soubor , řádek.č.1:\r\n\"Novy.DOIT()\"\r\r\nChyba: Objekt na pozici 10 není Tool"},
        {"CREATETOOL(TTool, t)",
         "ERROR 2: Soubor , řádek.č.1:\r\n\"CREATETOOL(TTool, t)\"\r\r\nChyba: Objekt na pozici 11 není Technology"},
    };
    // A literal on the right is collected before the statement fails.
    for (const Case& c : cases) {
        const Lines results = run(c.line);
        ASSERT_FALSE(results.empty()) << c.line;
        EXPECT_EQ(results.back(), c.error) << c.line;
    }
    EXPECT_FALSE(member("Pryc"));  // the function ran before the text after it was checked
    // A missing script (code 1) and a failing line of a script file (code 2 with its line).
    cmd->Line.clear();
    cmd->SetActualDirectory(dir.path().string());
    cmd->SetFileName("chybi.qtl");
    cmd->Execute();
    EXPECT_EQ(cmd->Results().back(), "ERROR 1: Skriptový soubor " + dir.path().string() + "\\chybi.qtl nenalezen !");
    fptest::writeFile(dir / "s.qtl", ";komentář\r\n\r\nNovy.FREEALL()\r\nNovy.Name = \"dál ne\"\r\n");
    cmd->SetFileName("s.qtl");
    cmd->Execute();
    EXPECT_EQ(cmd->Results(), Lines{"ERROR 2: Soubor s.qtl, řádek.č.3:\r\n\"Novy.FREEALL()\"\r\r\nChyba: Objekt na "
                                    "pozici 13 není Entita"});
    EXPECT_FALSE(member("dál ne"));

    // Without ByDDE the texts go to message boxes.
    cmd->ByDDE = false;
    run("ACTIVEELEMENT");
    EXPECT_EQ(shown().back(), "Chyba .. nastavení aktivního elementu: ACTIVEELEMENT");
}

TEST_F(Script, CommentsSkipModeAndFiles) {
    fptest::TempDir dir;
    run("CREATEELEMENT(OwnerElement, Novy)");
    // Windows-1250 file; a block between "*" lines is skipped, the closing
    // "*" line itself runs as a statement.
    fptest::writeFile(dir / "s.qtl",
                      ";Novy.Name = \"komentar\"\r\n*\r\nNovy.Name = \"preskoceno\"\r\n*\r\n"
                      "Novy.Name = \"\x8e\xe1\x62\x61\"\r\n");
    cmd->SetFileName((dir / "s.qtl").string());
    cmd->Execute();
    EXPECT_TRUE(member("Žába"));
    EXPECT_FALSE(cmd->SkipMode());
    EXPECT_EQ(cmd->Lines().size(), 5u);
    // The queue is kept: a second run repeats it.
    member("Žába")->SetName("Novy");
    cmd->Execute();
    EXPECT_TRUE(member("Žába"));
}

TEST_F(Script, FreedElementsLeaveNoDanglingReference) {
    run("CREATEELEMENT(OwnerElement, Novy)");
    run("CREATEELEMENT(OwnerElement, Druhy)");
    run("X : TElement;");
    run("X = Novy");
    run("Novy.FREE()");
    EXPECT_FALSE(member("Novy"));
    EXPECT_EQ(run("X.Name"), Lines{"ERROR 2: Soubor , řádek.č.1:\r\n\"X.Name\"\r\r\nChyba: Nemohu nalézt element X"});

    run("ACTIVEELEMENT = Druhy");
    run("ACTIVEELEMENT.FREE()");
    EXPECT_EQ(cmd->ActiveElement(), nullptr);
    EXPECT_EQ(run("Name = \"x\""),
              (Lines{"x", "ERROR 9: Chyba .. Chybný objekt nebo properta na levé straně výrazu : Name = \"x\""}));
    EXPECT_EQ(run("ACTIVEELEMENT.Name"),
              Lines{"ERROR 2: Soubor , řádek.č.1:\r\n\"ACTIVEELEMENT.Name\"\r\r\nChyba: Nemohu nalézt element "
                    "ACTIVEELEMENT"});
    run("ACTIVEELEMENT = WORLD");
    EXPECT_EQ(cmd->ActiveElement(), world.get());

    // The interpreter cannot free itself; the world it is not part of it can.
    EXPECT_EQ(run("SELF.FREE()").size(), 1u);
    EXPECT_TRUE(cmd);
    run("WORLD.FREE()");
    EXPECT_FALSE(world);
    EXPECT_EQ(run("WORLD.Name"),
              Lines{"ERROR 2: Soubor , řádek.č.1:\r\n\"WORLD.Name\"\r\r\nChyba: Nemohu nalézt element WORLD"});
}

TEST_F(Script, SmartModeRunsOneLinePerMessage) {
    run("CREATEELEMENT(OwnerElement, Novy)");
    int steps = 0;
    fw::Weak<TScriptMain> mainTool(main.get());
    platform::ui::setMessageHandler([&steps, mainTool](std::unique_ptr<platform::ui::Message>& m) -> long {
        TVamirMessage* message = fw::asFrameworkMessage(m.get());
        if (!message || message->Orphaned()) return 0;
        if (message->GetMessage() == fw::msg::ScriptNextLine) ++steps;
        TElement* receiver = message->GetReceiver() ? message->GetReceiver() : mainTool.get();
        TVamirMessage* ref = message;
        bool handled = false;
        if (receiver) receiver->HandleMessage(ref, handled);
        if (!ref) (void)m.release();
        return 1;
    });
    cmd->Line.clear();
    cmd->SetNextLine("Novy.Name = \"1\"");
    cmd->SetNextLine("");
    cmd->SetNextLine("1.Name = \"2\"");
    cmd->SmartMode = true;
    cmd->Execute();
    EXPECT_TRUE(cmd->GetBusy());
    EXPECT_TRUE(member("Novy"));  // nothing has run yet
    platform::ui::runPending();
    EXPECT_TRUE(member("2"));
    EXPECT_FALSE(cmd->GetBusy());
    EXPECT_EQ(steps, 3);  // two lines and the end
    EXPECT_EQ(main->codes, std::vector<int>{fw::msg::WorkFinished});

    // A failing line reports code 2 and ends the script; the end is still announced.
    main->codes.clear();
    steps = 0;
    cmd->SetFileName("");
    cmd->SetNextLine("Nikdo.Name = \"x\"");
    cmd->SetNextLine("2.Name = \"3\"");
    cmd->Execute();
    platform::ui::runPending();
    EXPECT_FALSE(member("3"));
    EXPECT_EQ(cmd->Results(), Lines{"ERROR 2: Soubor , řádek.č.1:\r\n\"Nikdo.Name = \"x\"\"\r\r\nChyba: Nemohu nalézt "
                                    "element Nikdo"});
    EXPECT_EQ(main->codes, std::vector<int>{fw::msg::WorkFinished});
}

TEST_F(Script, AnInterpreterReadsBackFromAModelFile) {
    cmd->SetActualDirectory("C:\\skripty");
    cmd->SetFileName("SysReg.Qtl");
    cmd->SmartMode = true;
    run("X : TElement;");
    run("Y : TOwnerEntity;");
    run("Y = WORLD.FINDELEMENTBYNAME(root)");
    fw::ModelWriter writer;
    const std::string bytes = writer.Write(cmd.get());
    EXPECT_TRUE(writer.Messages().empty());
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(bytes));
    auto* loaded = dynamic_cast<TCommandLine*>(back.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetActualDirectory(), "C:\\skripty\\");
    EXPECT_EQ(loaded->GetFileName(), "SysReg.Qtl");
    EXPECT_TRUE(loaded->SmartMode);
    EXPECT_EQ(loaded->Vars()->GetCount(), 2);
    auto* y = dynamic_cast<TVar*>(loaded->Vars()->FindByName("Y"));
    ASSERT_TRUE(y);
    std::unique_ptr<TElement> copy(y->GetElement());  // written before the variable: a copy
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "root");
    EXPECT_NE(copy.get(), static_cast<TElement*>(root.get()));

    // The world itself can be written, with the class registry among its
    // members (a class unknown to the registry is registered after the walk).
    fw::ModelWriter whole;
    EXPECT_NO_THROW(whole.Write(World()));
}

// A called script cannot free an interpreter that is still running it: the
// one that called it, or the tree that holds that one.
TEST_F(Script, ACalledScriptCannotFreeItsCaller) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "c.Qtl", "WORLD.FREE()\r\nroot.FREEALL()\r\nroot.Name = \"dál\"\r\n");
    auto* inner = new TCommandLine("vnitřní");
    root->AddElement(inner);
    fw::Weak<TCommandLine> alive(inner);
    inner->ByDDE = true;
    inner->SetActualDirectory(dir.path().string());
    inner->SetActiveElement(world.get());
    inner->Line = "CALL(c.Qtl)";
    inner->Execute();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(world);
    EXPECT_EQ(root->GetName(), "root");  // the called script stopped at its first line
    ASSERT_FALSE(inner->Results().empty());
    EXPECT_EQ(inner->Results()[0], "ERROR 2: Soubor c.Qtl, řádek.č.1:\r\n\"WORLD.FREE()\"\r\r\nChyba: Objekt na pozici 11 "
                                   "nelze uvolnit: obsahuje běžící interpret");
}

// An interpreter that runs itself with the same line would never end: past
// the nesting limit the innermost run reports code 2 and every run returns.
TEST_F(Script, AnInterpreterRunningItselfEnds) {
    const Lines results = run("SELF.DOIT()");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front(), "ERROR 2: Soubor , řádek.č.1:\r\n\"SELF.DOIT()\"\r\r\nChyba: Příliš mnoho do sebe "
                               "vnořených běhů interpretu (DOIT): SELF.DOIT()");
}

// A script that starts itself twice would run about 2^64 times within the
// depth limit: the runs one top-level run starts are bounded, and the whole
// run stops with the nesting error.
TEST_F(Script, AScriptStartingItselfTwiceEnds) {
    fptest::TempDir dir;
    const std::string self = (dir / "t.Qtl").string();
    fptest::writeFile(dir / "x.Qtl", "CALL(x.Qtl)\r\nCALL(x.Qtl)\r\n");
    fptest::writeFile(dir / "t.Qtl", "CommandLine(\"" + self + "\")\r\nCommandLine(\"" + self + "\")\r\n");
    cmd->SetActualDirectory(dir.path().string());
    struct Case {
        std::string line;
        std::string error;  // the text the report ends with
    } cases[] = {
        {"CALL(x.Qtl)", "Příliš mnoho do sebe vnořených skriptů (CALL): x.Qtl"},
        {"SELF.DOIT().DOIT()", "Příliš mnoho do sebe vnořených běhů interpretu (DOIT): SELF.DOIT().DOIT()"},
    };
    for (const Case& c : cases) {
        const Lines results = run(c.line);
        ASSERT_EQ(results.size(), 1u) << c.line << ": " << ::testing::PrintToString(results);  // reported once
        EXPECT_EQ(results[0].rfind("ERROR 2: ", 0), 0u) << results[0];
        EXPECT_EQ(results[0].substr(results[0].size() - c.error.size()), c.error) << results[0];
    }
    // An interpreter run as a tool (without ByDDE) shows the report in a box.
    const std::size_t boxes = shown().size();
    EXPECT_EQ(run("CommandLine(\"" + self + "\")"), Lines{});
    ASSERT_EQ(shown().size(), boxes + 1);
    EXPECT_EQ(shown().back(), "Soubor " + self + ", řádek.č.1:\r\n\"\"\r\r\nChyba: Příliš mnoho do sebe vnořených běhů "
                              "interpretu: ");
    // The next top-level run starts its count afresh.
    EXPECT_EQ(run("SELF.Name"), Lines{"Hlavní interpret jazyka QTL"});
}

// Real scripts stay far below the bound: a script calling another one 100
// times, and a recursor running a one-line script tool on 20,000 elements
// (runs that other tools start are not counted).
TEST_F(Script, ScriptsRunManyTimesStillRun) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "y.Qtl", "CREATEELEMENT(OwnerElement, n)\r\n");
    std::string calls;
    for (int i = 0; i < 100; ++i) calls += "CALL(y.Qtl)\r\n";
    fptest::writeFile(dir / "x.Qtl", calls);
    cmd->SetActualDirectory(dir.path().string());
    cmd->SetFileName("x.Qtl");
    cmd->Execute();
    EXPECT_EQ(cmd->Results(), Lines{"0"});  // the last CALL's value: no error
    EXPECT_EQ(root->GetCount(), 100);
    root->FreeAll();

    auto* elements = new TOwnerEntity("elements");
    root->AddElement(elements);
    for (int i = 0; i < 20000; ++i) elements->AddElement(new TOwnerElement("e"));
    auto* script = new TCommandLine("script");
    script->ByDDE = true;
    script->Line = "Name = \"x\"";
    root->AddElement(script);
    auto* recursor = new TRecursorWithTools("R");
    recursor->SetInput(elements);
    recursor->SetBeforeTool(script);
    root->AddElement(recursor);
    for (const std::string& result : run("R.DOIT()")) EXPECT_EQ(result.find("ERROR"), std::string::npos) << result;
    int named = 0;
    for (TElement* e : elements->Members()) named += e->GetName() == "x";
    EXPECT_EQ(named, 20000);
}
