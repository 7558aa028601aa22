// Dialogs through the scripted backend, and the framework-message queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"
#include "tests/support/support.h"

namespace ui = platform::ui;
using What = ui::ScriptedBackend::Shown::What;

namespace {

// Gives each test a fresh scripted backend in place of real dialogs. A test queues answers on it,
// calls the ui functions, and then reads what was recorded.
class Ui : public ::testing::Test {
protected:
    void SetUp() override { scripted = ui::installScripted(); }
    // Handlers go first, because they capture locals of a test body that has already ended. The
    // queue is emptied next, so no leftover message reaches the following test, and the backend is
    // removed last.
    void TearDown() override {
        ui::setMessageHandler({});
        ui::setErrorHandler({});
        ui::discardPosted([](const ui::Message&) { return true; });
        ui::installBackend(nullptr);
    }
    std::shared_ptr<ui::ScriptedBackend> scripted;
};

// A message that counts the living instances and says who it is.
struct Counted : ui::Message {
    // The count is shared by all tests in the program, so a message leaked in one of them would
    // upset the numbers in the next.
    static inline int alive = 0;
    explicit Counted(std::string n) : name(std::move(n)) { ++alive; }
    ~Counted() override { --alive; }
    std::string name;
};

// The cast to a reference throws std::bad_cast for any other message type instead of giving a null
// pointer.
std::string nameOf(const ui::Message& m) { return dynamic_cast<const Counted&>(m).name; }

}  // namespace

// ---------------------------------------------------------------------------
// Dialogs

TEST_F(Ui, RecordsMessagesWithoutTakingAnswers) {
    // This answer is queued to show that it stays: a plain message offers no choice, so it must
    // not use up an answer meant for a later question.
    scripted->answer("Ano");
    ui::message("Neregistrovaný element: TFoo", ui::Kind::Error);
    ui::message("Hotovo.", ui::Kind::Information, "Export");
    EXPECT_EQ(scripted->pendingAnswers(), 1u);
    ASSERT_EQ(scripted->shown().size(), 2u);
    const auto& first = scripted->shown()[0];
    EXPECT_EQ(first.what, What::Message);
    EXPECT_EQ(first.kind, ui::Kind::Error);
    EXPECT_EQ(first.title, "");
    EXPECT_EQ(first.text, "Neregistrovaný element: TFoo");
    EXPECT_EQ(scripted->shown()[1].title, "Export");
    EXPECT_EQ(scripted->texts(),
              (std::vector<std::string>{"Neregistrovaný element: TFoo", "Hotovo."}));
}

// An answer may be the Czech caption in either case, the English button name, or one of two
// keywords. "<default>" takes the default button and, without a usable one, the first button
// offered. "<cancel>" takes Cancel if offered, otherwise No, and with OK alone it takes OK.
TEST_F(Ui, AskAnswersByCaptionNameDefaultOrClose) {
    struct Case {
        const char* answer;
        ui::Buttons buttons;
        ui::Button defaultButton;
        ui::Button expected;
    };
    const Case cases[] = {
        {"Ano", ui::YesNo, ui::None, ui::Yes},
        {"ne", ui::YesNo, ui::None, ui::No},
        {"No", ui::YesNo, ui::None, ui::No},
        {"Storno", ui::YesNoCancel, ui::None, ui::Cancel},
        {"Ano všem", ui::Yes | ui::No | ui::YesToAll | ui::NoToAll, ui::None, ui::YesToAll},
        {"Retry", ui::AbortRetryIgnore, ui::None, ui::Retry},
        {"<default>", ui::YesNo, ui::None, ui::Yes},
        {"<default>", ui::YesNo, ui::No, ui::No},
        {"<default>", ui::OkCancel, ui::Yes, ui::Ok},  // a default not offered falls back
        {"<cancel>", ui::YesNo, ui::None, ui::No},
        {"<cancel>", ui::YesNoCancel, ui::None, ui::Cancel},
        {"<cancel>", ui::Ok, ui::None, ui::Ok},
    };
    for (const auto& c : cases) {
        // The answer is queued and used within the same round, so a mismatch cannot shift onto
        // later cases.
        scripted->answer(c.answer);
        EXPECT_EQ(ui::ask("Opravdu ukončit aplikaci ?", c.buttons, c.defaultButton), c.expected)
            << c.answer;
    }
    const auto& last = scripted->shown().back();
    EXPECT_EQ(last.what, What::Question);
    EXPECT_EQ(last.kind, ui::Kind::Confirmation);
    EXPECT_EQ(last.buttons, std::vector<std::string>{"OK"});
    // Index 3 is the "Storno" case. The record holds the captions a user would see, not the
    // English names.
    EXPECT_EQ(scripted->shown()[3].buttons, (std::vector<std::string>{"Ano", "Ne", "Storno"}));
    EXPECT_EQ(scripted->shown()[3].answer, "Storno");
}

TEST_F(Ui, QuestionWithoutFittingAnswerNamesItself) {
    try {
        // Nothing is queued, so the question must throw rather than wait or guess. The message
        // carries title and text, which tells the writer of a script which dialog needs an answer.
        ui::ask("Má se zastoupení přesto změnit?", ui::YesNo, ui::Yes, ui::Kind::Confirmation,
                "Dotaz na změnu zastoupení.");
        FAIL() << "no exception";
    } catch (const ui::AnswerError& e) {
        EXPECT_NE(std::string(e.what()).find("Dotaz na změnu zastoupení."), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Má se zastoupení přesto změnit?"), std::string::npos);
    }
    // Recorded as unanswered.
    ASSERT_EQ(scripted->shown().size(), 1u);
    // The dialog is recorded before the exception leaves, so the log still shows where the script
    // stopped.
    EXPECT_EQ(scripted->shown()[0].answer, "<no answer>");

    // An answer that matches no button is an error as well; it does not fall back to the default.
    scripted->answer("Možná");
    EXPECT_THROW(ui::ask("Pokračovat?"), ui::AnswerError);
    scripted->clearShown();

    // Abort/Retry/Ignore cannot be closed without a button.
    scripted->answer("<cancel>");
    EXPECT_THROW(ui::ask("Chyba zápisu.", ui::AbortRetryIgnore), ui::AnswerError);
}

TEST_F(Ui, TaggedAnswersMustMeetTheirDialog) {
    // The first argument is a tag that must occur in the title or text of the dialog that takes
    // the answer. Answers are used in the order they are queued, so the tags also check that the
    // dialogs come in the expected sequence.
    scripted->answer("Dotaz na změnu", "Ne");     // part of the title
    scripted->answer("ukončit aplikaci", "Ano");  // part of the text
    scripted->answer("Jiný dotaz", "Ano");        // meant for another dialog
    EXPECT_EQ(ui::ask("Text", ui::YesNo, ui::None, ui::Kind::Confirmation,
                      "Dotaz na změnu hospodářského souboru."),
              ui::No);
    EXPECT_EQ(ui::ask("Opravdu ukončit aplikaci ?"), ui::Yes);
    // The next answer is tagged for another dialog, so this one fails, and the message names both
    // the tag and the dialog met.
    try {
        ui::ask("Uložit změny?");
        FAIL() << "no exception";
    } catch (const ui::AnswerError& e) {
        EXPECT_NE(std::string(e.what()).find("Jiný dotaz"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Uložit změny?"), std::string::npos);
    }
    EXPECT_EQ(scripted->pendingAnswers(), 1u);  // the misfit answer is not used up
}

// choose returns the position of the button in the list, so "ano všem" gives 2. The argument after
// the list is the default position. Without a cancel position "<cancel>" gives -1, which callers
// must handle before using the result as an index.
TEST_F(Ui, ChooseAmongOwnCaptions) {
    const std::vector<std::string> buttons{"Ano", "Ne", "Ano všem", "Ne všem"};
    const std::string text = "Hospodářský soubor 01 byl zadán ručně.\nMá se změnit?\n";
    struct Case {
        const char* answer;
        int expected;
    };
    for (const Case& c :
         {Case{"ano všem", 2}, Case{"Ne", 1}, Case{"<default>", 1}, Case{"<cancel>", -1}}) {
        scripted->answer(c.answer);
        EXPECT_EQ(ui::choose("Dotaz", text, buttons, 1), c.expected) << c.answer;
    }
    scripted->answer("Ano");
    // The "&" mark in a caption is ignored when answers are matched, so "Ano" fits "&Ano".
    EXPECT_EQ(ui::choose("Dotaz", text, {"&Ano", "&Ne"}, 0, 1), 0);
    scripted->answer("<cancel>");
    // The last argument names the button that closing stands for, so the result is 1 here instead
    // of -1.
    EXPECT_EQ(ui::choose("Dotaz", text, {"&Ano", "&Ne"}, 0, 1), 1);

    const auto& shown = scripted->shown();
    EXPECT_EQ(shown[0].what, What::Choice);
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].buttons, buttons);
    // The record holds the caption as written on the button, not the spelling used in the answer.
    EXPECT_EQ(shown[0].answer, "Ano všem");
    EXPECT_EQ(shown[3].answer, "<cancel>");

    scripted->answer("Vždy");
    EXPECT_THROW(ui::choose("Dotaz", text, buttons), ui::AnswerError);
}

TEST_F(Ui, InputText) {
    // Four answers are queued at once and used in order by the four calls below.
    for (const char* a : {"LHC 123", "<default>", "<empty>", "<cancel>"}) scripted->answer(a);
    EXPECT_EQ(ui::inputText("Název", "Zadej název:", "bez názvu"), "LHC 123");
    EXPECT_EQ(ui::inputText("Název", "Zadej název:", "bez názvu"), "bez názvu");
    // "<empty>" stands for an empty text that was confirmed. It differs from "<cancel>", which
    // gives no value at all, so callers must test the optional and not just the text.
    EXPECT_EQ(ui::inputText("Název", "Zadej název:", "bez názvu"), "");
    EXPECT_EQ(ui::inputText("Název", "Zadej název:", "bez názvu"), std::nullopt);
    EXPECT_EQ(scripted->shown()[0].what, What::Input);
    EXPECT_EQ(scripted->shown()[0].text, "Zadej název:");
    EXPECT_EQ(scripted->shown()[3].answer, "<cancel>");
    // The four answers are used up by now, so a fifth question throws.
    EXPECT_THROW(ui::inputText("Název", "Zadej název:"), ui::AnswerError);
}

TEST_F(Ui, FontAndColourChoosers) {
    const ui::FontChoice courier{"Courier New", 10};
    // A font answer is the name, the size and then any styles, separated by commas. The last two
    // entries are malformed on purpose and serve the two calls that must throw.
    for (const char* a : {"Arial, 12, bold, italic", "<default>", "<cancel>", "Arial, x", "Arial, 9, heavy"})
        scripted->answer(a);
    EXPECT_EQ(ui::chooseFont("Písmo", courier), (ui::FontChoice{"Arial", 12, true, true}));
    // "<default>" returns the font passed in, with all its properties.
    EXPECT_EQ(ui::chooseFont("Písmo", courier), courier);
    EXPECT_EQ(ui::chooseFont("Písmo", courier), std::nullopt);
    EXPECT_THROW(ui::chooseFont("Písmo", courier), ui::AnswerError);  // no size
    EXPECT_THROW(ui::chooseFont("Písmo", courier), ui::AnswerError);  // no such style
    EXPECT_EQ(scripted->shown()[0].what, What::Font);
    // The recorded text is the font the dialog opened with, in the same form an answer takes.
    EXPECT_EQ(scripted->shown()[0].text, "Courier New, 10");
    EXPECT_EQ(scripted->shown()[0].answer, "Arial, 12, bold, italic");

    scripted->clearShown();
    // A colour may be given as a name, as hexadecimal after "$", or as a decimal number: 65280 is
    // 0x00FF00.
    for (const char* a : {"clRed", "$FF8000", "65280", "<default>", "<cancel>", "red"}) scripted->answer(a);
    // The low byte holds red, so clRed is 0x0000FF and not 0xFF0000 as in web notation.
    EXPECT_EQ(ui::chooseColor("Barva", 0), 0x0000FF);
    EXPECT_EQ(ui::chooseColor("Barva", 0), 0xFF8000);
    EXPECT_EQ(ui::chooseColor("Barva", 0), 0x00FF00);
    EXPECT_EQ(ui::chooseColor("Barva", 0x123456), 0x123456);
    EXPECT_EQ(ui::chooseColor("Barva", 0), std::nullopt);
    // "red" without its prefix is no known name and is refused rather than read as some number.
    EXPECT_THROW(ui::chooseColor("Barva", 0), ui::AnswerError);
    EXPECT_EQ(scripted->shown()[0].what, What::Color);
    // The start colour is recorded by name when it has one: 0 is shown as "clBlack".
    EXPECT_EQ(scripted->shown()[0].text, "clBlack");
    EXPECT_EQ(scripted->shown()[0].answer, "clRed");
}

TEST_F(Ui, PasswordIsNeverRecordedOrEchoed) {
    // The echo is a running log of the dialogs. It is captured here because the password must be
    // missing from it as well as from the record.
    std::ostringstream echo;
    scripted->setEcho(&echo);
    for (const char* a : {"tajneHeslo", "<empty>", "<cancel>"}) scripted->answer(a);
    EXPECT_EQ(ui::inputPassword("Přihlášení", "PASSWORD :"), "tajneHeslo");
    EXPECT_EQ(ui::inputPassword("Přihlášení", "PASSWORD :"), "");
    EXPECT_EQ(ui::inputPassword("Přihlášení", "PASSWORD :"), std::nullopt);
    EXPECT_EQ(scripted->shown()[0].what, What::Input);
    EXPECT_EQ(scripted->shown()[0].text, "PASSWORD :");
    EXPECT_EQ(scripted->shown()[0].answer, "***");
    // Cancelling gives nothing away, so it is recorded openly.
    EXPECT_EQ(scripted->shown()[2].answer, "<cancel>");
    EXPECT_EQ(echo.str().find("tajneHeslo"), std::string::npos);
    EXPECT_NE(echo.str().find("-> ***"), std::string::npos);
    // The backend keeps a pointer to the stream, which is a local, so it has to be detached before
    // the test body ends.
    scripted->setEcho(nullptr);
}

TEST_F(Ui, FileChoosers) {
    ui::FileDialog save;
    save.title = "Uložení protokolu do souboru";
    // The filter alternates descriptions and masks, separated by "|", which makes two pairs here.
    save.filter = "textový soubor (*.TXT)|*.txt|RTF soubor (RTF)|*.rtf";
    save.defaultExtension = "TXT";
    save.folder = "/data";
    save.fileName = "protokol.txt";

    scripted->answer("/tmp/zprava.RTF");
    auto chosen = ui::chooseSaveFile(save);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->file(), "/tmp/zprava.RTF");
    // filterIndex counts pairs from 0. The name ends in ".RTF", which fits the second mask
    // regardless of case.
    EXPECT_EQ(chosen->filterIndex, 1);

    scripted->answer("/tmp/zprava");  // no extension: the default one is added
    chosen = ui::chooseSaveFile(save);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->file(), "/tmp/zprava.TXT");
    // With the default extension added the name fits "*.txt", the first pair.
    EXPECT_EQ(chosen->filterIndex, 0);

    scripted->answer("<default>");
    // "<default>" joins the folder and the file name set in the dialog.
    EXPECT_EQ(ui::chooseSaveFile(save)->file(), "/data/protokol.txt");
    scripted->answer("<cancel>");
    EXPECT_FALSE(ui::chooseSaveFile(save));

    ui::FileDialog open;
    open.title = "Vyhledej  soubor starých dat LHP.";
    open.filter = "*.*v";
    open.multiple = true;
    // Several files are separated by "|", and blanks around the names are dropped.
    scripted->answer("/a/x.dbv | /a/y.dbv");
    chosen = ui::chooseOpenFile(open);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->files, (std::vector<std::filesystem::path>{"/a/x.dbv", "/a/y.dbv"}));
    open.multiple = false;
    scripted->answer("/a/x.dbv|/a/y.dbv");
    // Two files for a dialog that takes one are an error; the first is not picked silently.
    EXPECT_THROW(ui::chooseOpenFile(open), ui::AnswerError);

    scripted->answer("/data/a/../zdroj");
    // The path is normalised without the folders having to exist: "a/.." cancels out.
    EXPECT_EQ(ui::chooseFolder("Vyhledej adresář dat kevu.", "/data"), "/data/zdroj");
    scripted->answer("<default>");
    EXPECT_EQ(ui::chooseFolder("Vyhledej adresář dat kevu.", "/data"), "/data");

    const auto& shown = scripted->shown();
    EXPECT_EQ(shown[0].what, What::SaveFile);
    EXPECT_EQ(shown[0].title, "Uložení protokolu do souboru");
    EXPECT_EQ(shown[0].text, "/data");
    // Four save dialogs came before, so index 4 is the first open dialog. Its answer is recorded
    // without the blanks that were typed.
    EXPECT_EQ(shown[4].answer, "/a/x.dbv|/a/y.dbv");
    EXPECT_EQ(shown.back().what, What::Folder);
}

// Masks are separated by ";" and compared without regard to case. "*.*" keeps its DOS meaning and
// matches a name without a dot, while "*.*v" does need the final "v". "?" stands for exactly one
// character, and an empty mask list matches nothing.
TEST(UiFilters, MasksAndPairs) {
    struct Case {
        const char* name;
        const char* masks;
        bool matches;
    };
    const Case cases[] = {
        {"LHC.DB", "*.db", true},
        {"lhc.db", "*.DB", true},
        {"tn.pnt", "tn.are;tn.pnt", true},
        {"tn.lin", "tn.are; tn.pnt", false},
        {"README", "*.*", true},
        {"a.dbv", "*.*v", true},
        {"a.dbf", "*.*v", false},
        {"P0110.DBF", "P0110.DBF", true},
        {"x1.txt", "x?.txt", true},
        {"x12.txt", "x?.txt", false},
        {"abc", "", false},
        {"záznam.txt", "Z*.TXT", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::matchesMasks(c.name, c.masks), c.matches) << c.name << " " << c.masks;

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Only "|" separates the parts, so the comma in the description and the ";" between masks stay
    // where they are.
    EXPECT_EQ(ui::filterPairs("Text, RTF|*.txt;*.rtf"), (Pairs{{"Text, RTF", "*.txt;*.rtf"}}));
    EXPECT_EQ(ui::filterPairs("A|*.a|B|*.b"), (Pairs{{"A", "*.a"}, {"B", "*.b"}}));
    // A filter without any "|" serves as both description and mask.
    EXPECT_EQ(ui::filterPairs("*.DB"), (Pairs{{"*.DB", "*.DB"}}));
    EXPECT_EQ(ui::filterPairs(""), Pairs{});
}

TEST_F(Ui, AnswersFile) {
    fptest::TempDir dir;
    const auto file = dir / "answers.txt";
    // The sample covers what the reader must cope with: a byte order mark, both kinds of line
    // ending, a comment, an empty line and blanks around the parts. "=>" splits a tag from its
    // answer, and a line without it answers whichever dialog comes next. Three answers remain.
    fptest::writeFile(file,
                      "\xEF\xBB\xBF# export of the sample unit\r\n"
                      "\r\n"
                      "  Vyhledej adresář dat kevu. => data/zdroj \r\n"
                      "Opravdu ukončit aplikaci ? => Ano\r\n"
                      "Ne\n");
    scripted->loadAnswers(file);
    EXPECT_EQ(scripted->pendingAnswers(), 3u);
    // A relative path in the file is resolved against the folder of the answers file, so a script
    // works from any current directory.
    EXPECT_EQ(ui::chooseFolder("Vyhledej adresář dat kevu."), dir.path() / "data/zdroj");
    EXPECT_EQ(ui::ask("Opravdu ukončit aplikaci ?"), ui::Yes);
    EXPECT_EQ(ui::ask("Uložit?"), ui::No);

    const std::string arg = "--answers=" + file.string();
    const char* argv1[] = {"quellan", arg.c_str()};
    auto fromArgs = ui::ScriptedBackend::fromCommandLine(2, argv1);
    ASSERT_TRUE(fromArgs);
    EXPECT_EQ(fromArgs->pendingAnswers(), 3u);

    // The option also takes the file as a separate argument, and the unrelated "x" after it does
    // no harm.
    const char* argv2[] = {"quellan", "--answers", file.c_str(), "x"};
    ASSERT_TRUE(ui::ScriptedBackend::fromCommandLine(4, argv2));

    const char* argv3[] = {"quellan"};
    // The variable is cleared first, since one set outside the test would make the next check
    // fail. With neither option nor variable the result is empty.
    unsetenv("FP_ANSWERS");
    EXPECT_FALSE(ui::ScriptedBackend::fromCommandLine(1, argv3));
    setenv("FP_ANSWERS", file.c_str(), 1);
    auto fromEnv = ui::ScriptedBackend::fromCommandLine(1, argv3);
    // It is cleared again before the assertion, because ASSERT_TRUE leaves the test on failure and
    // would skip any cleanup after it.
    unsetenv("FP_ANSWERS");
    ASSERT_TRUE(fromEnv);
    EXPECT_EQ(fromEnv->pendingAnswers(), 3u);

    try {
        scripted->loadAnswers(dir / "missing.txt");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
    }
}

// Busy cursors nest: the state ends with the outermost one, so leaving the inner block must not
// clear it. Work that shows a busy cursor can therefore call other work that does the same.
TEST_F(Ui, BusyCursorNestsAndBeepCounts) {
    EXPECT_FALSE(ui::isBusy());
    {
        ui::BusyCursor outer;
        {
            ui::BusyCursor inner;
            EXPECT_TRUE(scripted->busy());
        }
        EXPECT_TRUE(scripted->busy());
        EXPECT_TRUE(ui::isBusy());
    }
    EXPECT_FALSE(scripted->busy());
    EXPECT_FALSE(ui::isBusy());
    ui::beep();
    ui::beep();
    EXPECT_EQ(scripted->beeps(), 2);
}

// Time moves only through advanceTime, so ticks can be checked exactly and the test does not wait.
TEST_F(Ui, TimersFireOnTheScriptedClock) {
    std::vector<std::string> ticks;
    ui::Timer fast([&] { ticks.push_back("fast"); }, 100);
    ui::Timer slow([&] { ticks.push_back("slow"); }, 250);
    fast.start();
    slow.start();
    scripted->advanceTime(99);
    EXPECT_TRUE(ticks.empty());
    scripted->advanceTime(201);  // now 300
    // Ticks come in the order they fall due, even within one long step: fast at 100 and 200, slow
    // at 250, fast at 300.
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast", "fast", "slow", "fast"}));

    ticks.clear();
    fast.setInterval(0);  // enabled, but an empty interval never fires
    EXPECT_TRUE(fast.isActive());
    scripted->advanceTime(50);  // now 350
    EXPECT_TRUE(ticks.empty());
    fast.stop();
    EXPECT_FALSE(fast.isActive());
    scripted->advanceTime(150);  // now 500
    // The changes to the fast timer leave the slow one alone: after 250 its next tick falls due at
    // 500.
    EXPECT_EQ(ticks, std::vector<std::string>{"slow"});

    // A timer that destroys itself on its first tick, the way a dialog closes
    // itself and frees its timer.
    auto once = std::make_unique<ui::Timer>();
    int fired = 0;
    // The callback deletes the timer that is calling it, so the backend must not touch that timer
    // once the callback returns.
    once->setOnTimeout([&] {
        ++fired;
        once.reset();
    });
    once->setInterval(10);
    once->start();
    // The slow timer is stopped so that the coming step concerns the new timer alone.
    slow.stop();
    scripted->advanceTime(100);
    // At an interval of 10 the step of 100 would hold ten ticks; destroying the timer must cancel
    // those that remain.
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(once);
}

// ---------------------------------------------------------------------------
// Framework messages

TEST_F(Ui, PostedMessagesWaitSentOnesGoAtOnce) {
    std::vector<std::string> delivered;
    // The handler gets the owning pointer by reference. It may move the message out to keep it,
    // and whatever it leaves there is freed after delivery.
    ui::setMessageHandler([&](std::unique_ptr<ui::Message>& m) {
        delivered.push_back(nameOf(*m));
        // Posting from inside a handler adds to the queue while it is being worked through, which
        // must neither disturb the delivery nor lose the new message.
        if (nameOf(*m) == "first") ui::post(std::make_unique<Counted>("posted by first"));
        return static_cast<long>(delivered.size());
    });
    ui::post(std::make_unique<Counted>("first"));
    ui::post(std::make_unique<Counted>("second"));
    // send calls the handler directly and returns its result. The 1 is the number of deliveries so
    // far, which shows that it overtook the two posted messages.
    EXPECT_EQ(ui::send(std::make_unique<Counted>("sent")), 1);
    EXPECT_EQ(delivered, std::vector<std::string>{"sent"});
    EXPECT_EQ(ui::postedCount(), 2u);
    // The sent message is already freed, so the two in the queue are the ones still alive.
    EXPECT_EQ(Counted::alive, 2);

    ui::processEvents();
    // Messages keep the order of posting, and the one added during delivery goes to the end but is
    // still handled in the same call.
    EXPECT_EQ(delivered, (std::vector<std::string>{"sent", "first", "second", "posted by first"}));
    EXPECT_EQ(ui::postedCount(), 0u);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(Ui, MessagesWithoutHandlerAreFreed) {
    ui::post(std::make_unique<Counted>("a"));
    // Without a handler send returns 0 and frees the message at once, while the posted "a" waits
    // for the queue to run.
    EXPECT_EQ(ui::send(std::make_unique<Counted>("b")), 0);
    EXPECT_EQ(Counted::alive, 1);
    ui::runPending();
    EXPECT_EQ(Counted::alive, 0);

    // Still queued when the test ends: TearDown discards it (and ASan would
    // report a leak otherwise).
    ui::post(std::make_unique<Counted>("c"));
}

// Moving the pointer out hands ownership to the receiver, so the message outlives its delivery.
// "drop" is left in place and is gone once the queue has run.
TEST_F(Ui, HandlerMayKeepTheMessage) {
    std::unique_ptr<ui::Message> kept;
    ui::setMessageHandler([&](std::unique_ptr<ui::Message>& m) {
        if (nameOf(*m) == "keep") kept = std::move(m);
        return 0L;
    });
    ui::post(std::make_unique<Counted>("keep"));
    ui::post(std::make_unique<Counted>("drop"));
    ui::runPending();
    ASSERT_TRUE(kept);
    EXPECT_EQ(nameOf(*kept), "keep");
    EXPECT_EQ(Counted::alive, 1);
    kept.reset();
}

// A receiver that goes away must take its waiting messages with it, or they would arrive for an
// object that no longer exists. The predicate picks them out, the result is their number, and the
// rest keep their order.
TEST_F(Ui, DiscardDropsMessagesOfAGoneReceiver) {
    std::vector<std::string> delivered;
    ui::setMessageHandler([&](std::unique_ptr<ui::Message>& m) {
        delivered.push_back(nameOf(*m));
        return 0L;
    });
    for (const char* n : {"tool 1", "tool 2", "tool 1", "tool 3"})
        ui::post(std::make_unique<Counted>(n));
    EXPECT_EQ(ui::discardPosted([](const ui::Message& m) { return nameOf(m) == "tool 1"; }), 2u);
    // The discarded messages are freed right away and do not wait for the next run of the queue.
    EXPECT_EQ(Counted::alive, 2);
    ui::runPending();
    EXPECT_EQ(delivered, (std::vector<std::string>{"tool 2", "tool 3"}));
}

TEST_F(Ui, FailingHandlers) {
    std::vector<std::string> delivered;
    ui::setMessageHandler([&](std::unique_ptr<ui::Message>& m) -> long {
        delivered.push_back(nameOf(*m));
        if (nameOf(*m) == "bad") throw std::runtime_error("Chyba při čtení modelu.");
        return 0;
    });
    // A posted message's failure is shown; the queue goes on.
    ui::post(std::make_unique<Counted>("bad"));
    ui::post(std::make_unique<Counted>("good"));
    // The exception from "bad" must not leave this call, or "good" would stay undelivered.
    ui::processEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"bad", "good"}));
    ASSERT_EQ(scripted->shown().size(), 1u);
    EXPECT_EQ(scripted->shown()[0].kind, ui::Kind::Error);
    // The dialog text is the what() of the exception, so handlers should throw messages fit for
    // users.
    EXPECT_EQ(scripted->shown()[0].text, "Chyba při čtení modelu.");

    // An installed error handler takes it instead.
    int reported = 0;
    ui::setErrorHandler([&](std::exception_ptr) { ++reported; });
    ui::post(std::make_unique<Counted>("bad"));
    ui::runPending();
    EXPECT_EQ(reported, 1);
    // The count is still 1 from the first part, so the handler replaced the dialog and did not
    // merely add to it.
    EXPECT_EQ(scripted->shown().size(), 1u);

    // A sent message's failure reaches the sender.
    EXPECT_THROW(ui::send(std::make_unique<Counted>("bad")), std::runtime_error);
    // Messages whose handler threw are freed as well, both posted and sent ones.
    EXPECT_EQ(Counted::alive, 0);
}
