// The world: delivery of framework messages to receivers and to the main
// tool, its parts (main tool, system register, object model, class
// registry), the application settings and the exception hook.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/Tools.h"
#include "framework/Worlds.h"
#include "framework/e_SysReg.h"
#include "tests/support/support.h"

namespace {

// Counts destroyed TWorldData objects. The tests attach one to a message and read the count to
// prove that the message's data was freed, whether or not anything was delivered. SetUp resets it,
// so each test counts from zero.
int freedData = 0;
class TWorldData : public TNameElement {
    FP_CLASS(TWorldData, TNameElement)
public:
    ~TWorldData() override { ++freedData; }
};
FP_DEFINE_CLASS(TWorldData)

// A main tool that writes down what reaches it; code 99 fails.
class TMainToolFake : public TTechnology {
    FP_CLASS(TMainToolFake, TTechnology)
public:
    using TTechnology::TTechnology;
    std::vector<std::string> seen;
    // The base class goes first and whatever it handles is not recorded. Otherwise the line is the
    // message code, then a space and the process name or text for the two message types that carry
    // one: code 8 with "Chybný soubor" becomes "8 Chybný soubor". A receiver other than this tool
    // adds a marker, which makes the expected lists fail.
    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        TTechnology::HandleMessage(message, handled);
        if (handled) return;
        if (message->GetMessage() == 99) throw std::runtime_error("selhání");
        std::string line = std::to_string(message->GetMessage());
        if (auto* p = dynamic_cast<TProgressMessage*>(message)) line += " " + p->ProcessName;
        if (auto* t = dynamic_cast<TVamirTextMessage*>(message)) line += " " + t->Text;
        if (message->GetReceiver() != this) line += " (receiver?)";
        seen.push_back(line);
        handled = true;
    }
};
FP_DEFINE_CLASS(TMainToolFake)

// A world whose program provides its main tool on first use.
class TProgramWorld : public TWorld {
    FP_CLASS(TProgramWorld, TWorld)
public:
    void CreateMainTool() override { SetMainTool(new TMainToolFake("Hlavní")); }
};
FP_DEFINE_CLASS(TProgramWorld)

class WorldTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        freedData = 0;
    }
    // Runs what a test left in the queue, so that a message posted by one test is not delivered
    // during the next one. This has to come before the base fixture is torn down.
    void TearDown() override {
        platform::ui::runPending();
        FrameworkTest::TearDown();
    }
};

TEST_F(WorldTest, AMessageWithoutReceiverGoesToTheMainTool) {
    TProgramWorld world;
    world.InstallApplicationHooks();
    TNameElement sender("S");
    sender.PostMessage(5);
    sender.PostTextMessage(8, "Chybný soubor");
    // SendMessage delivers at once and returns 1 for a handled message, whereas the two posts
    // above wait for runPending. That is why 6 is recorded first although it was sent last, and
    // why 5 and 8 follow in their posting order.
    EXPECT_EQ(world.SendMessage(6), 1);
    auto* main = dynamic_cast<TMainToolFake*>(world.GetMainTool());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->seen, (std::vector<std::string>{"6"}));
    platform::ui::runPending();
    EXPECT_EQ(main->seen, (std::vector<std::string>{"6", "5", "8 Chybný soubor"}));
}

TEST_F(WorldTest, ProgressOfAToolReachesTheMainTool) {
    TProgramWorld world;
    world.InstallApplicationHooks();
    TTechnology* main = world.GetMainTool();
    TTool* tool = main->AddTool(new TTool("Čtení"));
    tool->BeginProgress("Načítání", 0, 10);
    tool->ReportProgress(5);
    tool->ReportProgressText("oddělení 1");
    tool->EndProgress();
    // The progress calls arrive without runPending, so they are sent, not posted. "11 " ends in a
    // space because the position message is a progress message with an empty process name, and the
    // fake appends the space regardless. "12" has none, being neither a progress nor a text
    // message.
    EXPECT_EQ(dynamic_cast<TMainToolFake*>(main)->seen,
              (std::vector<std::string>{"10 Načítání", "11 ", "13 oddělení 1", "12"}));
}

TEST_F(WorldTest, MessagesThatCannotBeDeliveredAreFreed) {
    {
        // No main tool: freed undelivered.
        TWorld world;
        world.InstallApplicationHooks();
        TNameElement sender("S");
        // The final true hands the data over to the message, so dropping the message must also
        // destroy the data.
        sender.PostMessage(5, nullptr, new TWorldData, true);
        platform::ui::runPending();
        EXPECT_EQ(freedData, 1);
        EXPECT_EQ(world.GetMainTool(), nullptr);
    }
    // The world is gone and took its hooks along.
    TNameElement sender("S");
    // The receiver is alive in both remaining cases, so an empty seen shows that delivery depends
    // on the installed hooks and not on the receiver.
    TMainToolFake receiver;
    sender.PostMessage(5, &receiver, new TWorldData, true);
    platform::ui::runPending();
    EXPECT_EQ(freedData, 2);
    EXPECT_TRUE(receiver.seen.empty());

    // A plain world without hooks delivers nothing either.
    TProgramWorld plain;
    // This world could create a main tool, but InstallApplicationHooks was not called on it. The
    // message is dropped and its data still freed, taking the count from 2 to 3.
    sender.PostMessage(5, &receiver, new TWorldData, true);
    platform::ui::runPending();
    EXPECT_EQ(freedData, 3);
    EXPECT_TRUE(receiver.seen.empty());
}

TEST_F(WorldTest, AFreedReceiverIsNeverReached) {
    TProgramWorld world;
    world.InstallApplicationHooks();
    auto* receiver = new TMainToolFake("R");
    auto* sender = new TNameElement("S");
    TNameElement other("O");
    // Three messages cover the ways an endpoint can vanish before delivery: 5 loses its receiver,
    // 6 its sender while the receiver lives on, and 7 its sender with no receiver named. The
    // deletes must stand between posting and runPending, otherwise nothing would be pending when
    // the objects go.
    other.PostMessage(5, receiver, new TWorldData, true);
    sender->PostMessage(6, &other, new TWorldData, true);
    sender->PostMessage(7, nullptr, new TWorldData, true);
    delete receiver;
    delete sender;
    platform::ui::runPending();
    EXPECT_EQ(freedData, 3);
    // Not passed on to the main tool either.
    EXPECT_TRUE(dynamic_cast<TMainToolFake*>(world.GetMainTool())->seen.empty());
}

TEST_F(WorldTest, FailuresOfHandlersReachTheExceptionHook) {
    TProgramWorld world;
    world.InstallApplicationHooks();
    TNameElement sender("S");
    // Code 99 makes the fake throw inside runPending. The exception must not escape into the test;
    // it surfaces as one shown message, the hook's prefix followed by the exception text.
    sender.PostMessage(99);
    platform::ui::runPending();
    EXPECT_EQ(shown(), (std::vector<std::string>{"World Level Error :selhání"}));
}

TEST_F(WorldTest, Parts) {
    TWorld world;
    EXPECT_EQ(world.GetMainTool(), nullptr);

    // Replacing the main tool frees the old one when the world alone held it.
    fw::Weak<TTechnology> first = new TTechnology("první");
    // An object property is written as the decimal text of the object's handle. The weak reference
    // does not keep the tool alive, so it tells whether the world does.
    world.SetPropertyValue("MainTool", std::to_string(fw::handleOf(first.get())));
    EXPECT_EQ(world.GetMainTool(), first.get());
    TOwnerEntity keeper;
    fw::Weak<TTechnology> second = new TTechnology("druhý");
    // A second holder next to the world. Without it, setting the main tool to null below would
    // free this tool just as the first one was freed on replacement.
    keeper.AddElement(second.get());
    world.SetMainTool(second.get());
    EXPECT_FALSE(first);
    world.SetMainTool(second.get());  // the same again: kept
    world.SetMainTool(nullptr);
    EXPECT_TRUE(second);  // still held by the keeper
    EXPECT_EQ(world.GetMainTool(), nullptr);

    TSystemRegister* reg = world.GetSystemRegister();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->GetName(), "System register");
    // The register is the same object on repeated calls, so references to it stay valid while the
    // world lives.
    EXPECT_EQ(world.GetSystemRegister(), reg);
    TObjectModel* model = world.GetObjectModel();
    EXPECT_EQ(model->GetName(), "Object model");
    model->AddElement(new TOwnerEntity("DATA"));
    // The path calls a method with an argument in the middle, and the name lookup ignores case:
    // "data" finds the element named "DATA".
    EXPECT_EQ(world.GetValueByPath("ObjectModel.FindElementByName(data).Name"), "DATA");
    EXPECT_EQ(world.GetValueByPath("SystemRegister.ClassModels.Name"), "CLASS MODELS");

    // The class registry is listed and survives the world.
    TOwnerEntity* classes = world.GetObjectClasses();
    EXPECT_EQ(classes, VamirClasses());
    EXPECT_EQ(world.FindByName("ObjectClasses"), classes);
    // Handle 0 stands for null. Writing it leaves the registry in place, as the class registry is
    // not the world's to replace.
    world.SetPropertyValue("ObjectClasses", "0");
    EXPECT_EQ(world.GetObjectClasses(), classes);
    // Freeing through the world may detach the registry but must not destroy it, since later
    // worlds and FindElementClass use the same global object.
    world.FreeElement(classes);
    EXPECT_NE(VamirClasses(), nullptr);
    {
        TWorld another;
        EXPECT_EQ(another.GetObjectClasses(), VamirClasses());
    }
    EXPECT_NE(FindElementClass("TObjectModel"), nullptr);
}

TEST_F(WorldTest, ApplicationSettings) {
    TWorld world;
    const std::string exe = world.GetPropertyValue("ApplicExeName");
    const std::string dir = world.GetPropertyValue("ApplicDir");
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // The directory, including its closing slash, is a prefix of the executable path, so cutting
    // it off leaves the bare program name. The title defaults to that same name.
    EXPECT_EQ(exe.rfind(dir, 0), 0u);
    EXPECT_EQ(exe.substr(dir.size()), "test_framework");
    EXPECT_EQ(world.GetPropertyValue("ApplicTitle"), "test_framework");
    world.SetPropertyValue("ApplicHint", "Nápověda");
    EXPECT_EQ(Application().Hint, "Nápověda");
    EXPECT_EQ(world.GetValueByPath("Application.Hint"), "Nápověda");
    // Application() outlives this world, so the hint is cleared to keep it out of later tests.
    Application().Hint.clear();

    TOwnerElement probe("probe");
    world.SetPropertyValue("TestElement", std::to_string(fw::handleOf(&probe)));
    EXPECT_EQ(TestElement(), &probe);

    SetWorld(&world);
    EXPECT_EQ(World(), &world);
}

// Records the help requests a real viewer would get.
class HelpBackend : public platform::ui::ScriptedBackend {
public:
    std::vector<std::string> requests;
    bool showHelp(const std::filesystem::path& file, std::string_view keyword) override {
        // Keeps the file name without its directory, because the temporary directory differs from
        // run to run.
        requests.push_back(file.filename().string() + "#" + std::string(keyword));
        return true;
    }
};

TEST_F(WorldTest, HelpJump) {
    auto help = std::make_shared<HelpBackend>();
    platform::ui::installBackend(help);
    fptest::TempDir dir;
    EXPECT_FALSE(ShowHelpKeyword("Mapa"));  // no help file
    Application().HelpFile = (dir / "quellan.hlp").string();
    EXPECT_FALSE(ShowHelpKeyword("Mapa"));  // the file is missing
    fptest::writeFile(dir / "quellan.hlp", "help");
    EXPECT_TRUE(ShowHelpKeyword("Mapa"));
    // A single entry proves that the two failed calls stopped before reaching the backend: an
    // unset or missing help file is detected first.
    EXPECT_EQ(help->requests, (std::vector<std::string>{"quellan.hlp#Mapa"}));
    Application().HelpFile.clear();
}

}  // namespace
