// The main tool of the map program: its options file, start script, cursors,
// texts, the companion program and the maps of its object model.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "framework/E_type.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "framework/e_SysReg.h"
#include "graphics/Devices.h"
#include "platform/fs/settings.h"
#include "platform/ini/ini.h"
#include "platform/ui/scripted.h"
#include "programs/quellan/QuellanRegistrace.h"
#include "programs/quellan/T_Main.h"
#include "tests/support/support.h"

namespace {

namespace stdfs = std::filesystem;

// A protocol window that keeps its lines.
class TZapisProtokolu : public TDevice {
public:
    // Lines go through a shared vector, which a test can replace with its own and read without
    // holding the device.
    void WriteLine(const std::string& text) override { lines->push_back(text); }
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
};

class HlavniNastroj : public ::testing::Test {
protected:
    // The program folder is set before the tool is constructed and Create1 runs, so that files are
    // looked for in the temporary folder from the start.
    void SetUp() override {
        quellan::registerQuellan();
        scripted = platform::ui::installScripted();
        quellan::NastavAdresarProgramu(program.path());
        tool = new TMainTool(TMainTool::ProgramStart{});
        tool->Create1();
    }
    // The tool is not deleted here, only the world. The pointer to the world is cleared right
    // after, so that nothing reaches the deleted object. The folder, arguments, protocol factory
    // and backend are set outside the fixture and would otherwise carry over into the next test.
    void TearDown() override {
        delete World();
        SetWorld(nullptr);
        quellan::NastavAdresarProgramu({});
        quellan::NastavArgumenty({});
        quellan::NastavTvurceProtokolu(nullptr);
        platform::ui::installBackend(nullptr);
    }
    void Send(std::int32_t code, TElement* data = nullptr) { tool->SendMessage(code, tool, data); }

    fptest::TempDir program;
    fptest::TempDir other;
    TMainTool* tool = nullptr;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted;
};

TEST_F(HlavniNastroj, OptionsAndStartScriptFromTheCommandLine) {
    EXPECT_EQ(World()->GetMainTool(), tool);
    // Without arguments the options file lies in the configuration folder.
    EXPECT_EQ(tool->IniFileName(),
              platform::SuiteSettings::configDir().string() + "/" + Application().GetTitle() + ".INI");

    const stdfs::path ini = other / "q.ini";
    // StartScript names a script that is never written. The one on the command line must run
    // instead, and no message may come up about this one.
    fptest::writeFile(ini, "[Options]\r\nDataDirectory=C:\\MAPY\r\nStartScript=nikde.qtl\r\n");
    const stdfs::path script = other / "start.qtl";
    fptest::writeFile(script, "ACTIVEELEMENT = ObjectModel\r\nCREATEELEMENT(OwnerEntity, ZeSkriptu)\r\n");
    // The first argument names a file that does not exist and is passed over, so IniFileName ends
    // up as the second, q.ini. The third is the script, proved to have run by the entity
    // ZeSkriptu.
    quellan::NastavArgumenty({(other / "chybi.ini").string(), ini.string(), script.string()});
    tool->Execute();
    EXPECT_EQ(tool->IniFileName(), ini.string());
    EXPECT_EQ(tool->Options()->DataDirectory, "C:\\MAPY");
    EXPECT_NE(World()->GetObjectModel()->FindByName("ZeSkriptu"), nullptr);
    EXPECT_TRUE(scripted->texts().empty()) << ::testing::PrintToString(scripted->texts());
    EXPECT_NE(Application().HelpFile.find(".HLP"), std::string::npos);

    // Closing (message 2) writes the options back and the "SOURCE" entity
    // beside the program; nothing is asked.
    tool->Options()->WorkingDirectory = "C:\\PRACE";
    Send(fw::msg::Close);
    // The file had no WorkingDirectory before, so finding the value there proves that closing
    // wrote the options.
    EXPECT_EQ(platform::ini::IniFile::atNativePath(ini).readString("Options", "WorkingDirectory", ""), "C:\\PRACE");
    EXPECT_TRUE(stdfs::exists(program / "SOURCE.VMR"));
    EXPECT_TRUE(scripted->texts().empty());
}

TEST_F(HlavniNastroj, CursorsTextsAndPlugIns) {
    fptest::writeFile(program / "hand.cur", "x");
    TStringListElement* cursors = World()->GetSystemRegister()->Cursors();
    cursors->NextName("hand.cur");
    cursors->NextName("d:\\cur\\hand.cur");
    auto protocol = std::make_shared<std::vector<std::string>>();
    // The factory holds the vector by shared pointer, so every device it makes writes into the
    // same lines and they stay readable whatever happens to the device.
    quellan::NastavTvurceProtokolu([protocol] {
        auto* device = new TZapisProtokolu();
        device->lines = protocol;
        return device;
    });
    tool->LoadCursors();
    ASSERT_EQ(TOldMainTool::LoadedCursors().size(), 1u);
    // Two names were listed but one cursor is expected, numbered 1, with its path in the program
    // folder and not in d:\cur.
    EXPECT_EQ(TOldMainTool::LoadedCursors()[0], (std::pair<int, std::string>{1, (program / "hand.cur").string()}));

    // Texts are shown only with the protocol on, each once.
    platform::ui::runPending();
    // Running the queue here also uses up anything posted so far while the protocol is off, so
    // that it cannot slip into the exact comparison below.
    EXPECT_TRUE(protocol->empty());
    tool->UseProtocol = true;
    tool->PostTextMessage(fw::msg::ErrorText, "první");
    tool->PostTextMessage(fw::msg::ErrorText, "druhý");
    // Texts are posted, not written at once; without running the queue the protocol would still be
    // empty.
    platform::ui::runPending();
    EXPECT_EQ(*protocol, (std::vector<std::string>{"první", "druhý"}));

    // The listed packages are never loaded: each gets a text.
    protocol->clear();
    // This package exists, unlike chybi.bpl, so the two entries must give different texts: one not
    // found, the other found but refused.
    fptest::writeFile(program / "Tools.bpl", "x");
    auto* list = new TStringListElement();
    list->SetName("PLUGIN");
    list->NextName("chybi.bpl");
    list->NextName((program / "Tools.bpl").string());
    World()->AddElement(list);
    tool->LoadPlugins();
    platform::ui::runPending();
    ASSERT_EQ(protocol->size(), 2u);
    EXPECT_EQ((*protocol)[0], "Plug-In file: chybi.bpl not found!");
    EXPECT_NE((*protocol)[1].find("se nenahrává"), std::string::npos);

    // A package asked for by name: its extension becomes ".BPL".
    protocol->clear();
    tool->LoadPackage("nastroje.dll");
    platform::ui::runPending();
    EXPECT_EQ(*protocol, (std::vector<std::string>{"Plug-In file: nastroje.BPL not found!"}));
}

TEST_F(HlavniNastroj, TheCompanionProgramGetsThePathAndOne) {
    Send(29);  // no companion: nothing happens
    EXPECT_TRUE(scripted->texts().empty());
    const stdfs::path stub = program / "Skorel";
    // The stub writes into its current directory. The test looks for the file in the program
    // folder, so the companion must be started with that folder as its working directory.
    fptest::writeFile(stub, "#!/bin/sh\necho \"$@\" > \"$(pwd)/argumenty.txt\"\n");
    stdfs::permissions(stub, stdfs::perms::owner_all);
    Send(29);
    const stdfs::path out = program / "argumenty.txt";
    // The companion runs on its own, so the test polls for up to 100 × 50 ms = 5 s. The size is
    // checked too, because the shell creates the file before echo fills it.
    for (int i = 0; i < 100 && (!stdfs::exists(out) || stdfs::file_size(out) == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(fptest::readFile(out), Application().ExeName() + " 1\n");
}

// An empty map name is valid and stands for one map, which the second call finds again. After two
// calls there is one map with two members; ClearMap empties the map but leaves both layers in
// Layers().
TEST_F(HlavniNastroj, MapsAndLayersOfTheObjectModel) {
    tool->AddToMap("", "Vrstva");
    TEntity* thematic = tool->Thematic();
    ASSERT_EQ(thematic->MemberCount(), 1u);
    auto* map = static_cast<TNameEntity*>(thematic->Member(0));
    EXPECT_EQ(map->OwnName(), "");
    // The layer was added as "Vrstva" and is found as "VRSTVA", so the lookup ignores case. The
    // map holds the same layer object, not a copy.
    EXPECT_EQ(map->Member(0), tool->LayerByName("VRSTVA"));
    tool->AddToMap("", "Druha");
    EXPECT_EQ(thematic->MemberCount(), 1u);  // the first map again
    EXPECT_EQ(map->MemberCount(), 2u);
    tool->ClearMap("");
    EXPECT_EQ(map->MemberCount(), 0u);
    EXPECT_EQ(tool->Layers()->MemberCount(), 2u);  // the layers stay
    // "LAYERS" of the object model comes before the member of "DATA".
    EXPECT_EQ(World()->GetObjectModel()->FindByName("LAYERS"), tool->Layers());
}

}  // namespace
