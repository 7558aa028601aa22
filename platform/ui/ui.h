#pragma once
// Every interaction with the user, and the application's queue of framework
// messages.
//
// Modules call the free functions below; they forward to the installed
// Backend.  Two backends exist: the Qt backend (platform/ui/qt, real windows
// and the Qt event loop) and the scripted backend (platform/ui/scripted.h,
// answers queued by tests or read from an answers file, every shown text
// recorded, nothing ever blocks).  Until a program installs one, a scripted
// backend without answers is in place: messages are recorded and any question
// raises AnswerError.
//
// All of it runs on the user-interface thread only.
//
// Texts are UTF-8.  An empty title lets the backend choose one (the Qt backend
// uses a word for the kind, or the application's name for Kind::Plain).
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The icon of a message box or question.
enum class Kind {
    Plain,  // no icon (a plain message)
    Information,
    Warning,
    Error,
    Confirmation,  // a question mark
};

// The buttons of a message box; combine them with | into a Buttons set.
enum Button : unsigned {
    None = 0,  // no button: the dialog was closed without one
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    YesToAll = 1u << 7,
    NoToAll = 1u << 8,
};
using Buttons = unsigned;
inline constexpr Buttons OkCancel = Ok | Cancel;
inline constexpr Buttons YesNo = Yes | No;
inline constexpr Buttons YesNoCancel = Yes | No | Cancel;
inline constexpr Buttons AbortRetryIgnore = Abort | Retry | Ignore;
inline constexpr Buttons RetryCancel = Retry | Cancel;

// The button's Czech caption ("Ano", "Ne", "OK", "Storno", "Přerušit",
// "Opakovat", "Ignorovat", "Ano všem", "Ne všem") and its English name ("Yes",
// "No", "Ok", "Cancel", "Abort", "Retry", "Ignore", "YesToAll", "NoToAll").
std::string_view buttonText(Button button);
std::string_view buttonName(Button button);
// The buttons of a set, in the order they are shown.
std::vector<Button> buttonsOf(Buttons buttons);
// The button pressed by Enter: `wanted` when it is in the set, else Ok, Yes,
// or the first button of the set.
Button defaultButtonOf(Buttons buttons, Button wanted = None);
// The answer of a dialog closed without a button (Escape, the close box):
// Cancel when offered, else No, else Ok; None when none of them is offered.
Button escapeButtonOf(Buttons buttons);

// Raised by the scripted backend when a question comes with no answer queued
// for it, or its queued answer does not fit; the text names the question.
class AnswerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// Message boxes and questions

// A message with one OK button.
void message(std::string_view text, Kind kind = Kind::Plain, std::string_view title = {});

// A message box with the given buttons; answers the pressed button, or
// escapeButtonOf(buttons) (which may be None) when it was closed without one.
// `defaultButton` is the one Enter presses (see defaultButtonOf).
Button ask(std::string_view text, Buttons buttons = YesNo, Button defaultButton = None,
           Kind kind = Kind::Confirmation, std::string_view title = {});

// A question with buttons of the caller's own captions (e.g. "Ano", "Ne",
// "Ano všem", "Ne všem"); "&" marks the accelerator letter.  Answers the index
// of the pressed button, or `escapeIndex` when the dialog was closed without
// one (-1: closed, nothing pressed).  The text may hold several lines.
int choose(std::string_view title, std::string_view text, const std::vector<std::string>& buttons,
           int defaultIndex = 0, int escapeIndex = -1, Kind kind = Kind::Plain);

// A line of text typed by the user, starting with `initial`; nothing when the
// user cancelled.
std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                     std::string_view initial = {});

// A password typed by the user, never shown: the Qt backend masks what is
// typed, the scripted backend records and echoes "***" in place of the
// answer.  Nothing when the user cancelled.
std::optional<std::string> inputPassword(std::string_view title, std::string_view prompt);

// ---------------------------------------------------------------------------
// Choosers of files and folders.  Paths are native paths of this machine.

struct FileDialog {
    std::string title;
    // Pairs of caption and masks separated by "|", masks of one pair by ";":
    // "textový soubor (*.TXT)|*.txt|RTF soubor (RTF)|*.rtf".  Masks match
    // names case-insensitively.  Empty: every file.
    std::string filter;
    int filterIndex = 0;           // the pair selected at first, from 0
    std::filesystem::path folder;  // where the chooser starts; empty: current folder
    std::string fileName;          // the name offered at first
    std::string defaultExtension;  // added to a saved name without one ("TXT")
    bool multiple = false;         // open: several files may be chosen
    bool confirmOverwrite = true;  // save: ask before replacing a file
};

struct FileChoice {
    std::vector<std::filesystem::path> files;  // at least one
    int filterIndex = 0;                       // the filter pair selected at the end
    const std::filesystem::path& file() const { return files.front(); }
};

// The filter pairs of FileDialog::filter: {caption, masks}.
std::vector<std::pair<std::string, std::string>> filterPairs(std::string_view filter);
// True when the name matches one of the masks ("*.txt;*.rtf"; "*" and "?";
// case-insensitive for ASCII letters).
bool matchesMasks(std::string_view name, std::string_view masks);

std::optional<FileChoice> chooseOpenFile(const FileDialog& dialog);
std::optional<FileChoice> chooseSaveFile(const FileDialog& dialog);
std::optional<std::filesystem::path> chooseFolder(std::string_view title,
                                                  const std::filesystem::path& start = {});

// ---------------------------------------------------------------------------
// Choosers of fonts and colours

// A font as the font chooser shows and answers it.
struct FontChoice {
    std::string family;
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The font chooser, starting with `initial`; nothing when the user cancelled.
std::optional<FontChoice> chooseFont(std::string_view title, const FontChoice& initial);
// The colour chooser, starting with `initial`; nothing when the user
// cancelled.  Colours are colour values $00BBGGRR (platform::gfx::TColor).
std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial);

// ---------------------------------------------------------------------------
// Help

// Opens the program's help file at the topic of the keyword (an empty
// keyword: at its contents); answers whether help was shown.  Backends
// without a help viewer (the scripted one) show nothing and answer false.
bool showHelp(const std::filesystem::path& file, std::string_view keyword);

// ---------------------------------------------------------------------------
// Cursor, sound, events

// The hourglass cursor while at least one BusyCursor lives (they nest).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
bool isBusy();

void beep();

// Runs what is pending: window events under Qt, and the posted framework
// messages (everything queued, including what their handlers post).
void processEvents();

// A repeating timer: calls its function every interval while active.  The
// function may destroy the timer; an exception it raises goes to the error
// handler (see setErrorHandler).  Under the scripted backend time stands
// still until ScriptedBackend::advanceTime.
class TimerImpl;
class Timer {
public:
    explicit Timer(std::function<void()> onTimeout = {}, int intervalMs = 1000);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setOnTimeout(std::function<void()> onTimeout);
    // A new interval restarts an active timer; an interval of 0 or less
    // never fires.
    void setInterval(int ms);
    int interval() const { return interval_; }
    void start();
    void stop();
    bool isActive() const { return active_; }

private:
    void fire();

    std::function<void()> onTimeout_;
    int interval_;
    bool active_ = false;
    std::unique_ptr<TimerImpl> impl_;
};

// ---------------------------------------------------------------------------
// Framework messages
//
// The framework subclasses Message.  post() queues a message (delivered later,
// in order, by the event loop or by processEvents); send() delivers it before
// it returns.  Either way the message then belongs to the delivering side: it
// hands the message to the installed handler and frees it afterwards, unless
// the handler moved it out of the pointer it was given (then the handler owns
// it).  With no handler installed a message is freed undelivered.
//
// A queued message whose receiver has gone away must not be delivered: the
// framework removes such messages with discardPosted() before it frees the
// receiver (or its handler checks the receiver when the message arrives).

class Message {
public:
    virtual ~Message();
};

// Answers a delivered message; the answer is what send() returns (posted
// messages ignore it).
using MessageHandler = std::function<long(std::unique_ptr<Message>& message)>;
void setMessageHandler(MessageHandler handler);

// Queues the message (a null pointer is ignored).
void post(std::unique_ptr<Message> message);
// Delivers the message now and answers the handler's answer (0 with no
// handler).  Exceptions of the handler reach the caller.
long send(std::unique_ptr<Message> message);

// Frees every queued message for which `match` is true; answers how many.
std::size_t discardPosted(const std::function<bool(const Message&)>& match);
// The number of messages waiting.
std::size_t postedCount();
// Delivers every queued message now, in order, including those posted while
// it runs.  processEvents() does this under every backend.
void runPending();

// An exception that escapes the handler of a posted message (there is no
// caller to take it) goes to the error handler; by default it is shown as an
// error message box with the exception's text.  An empty handler restores the
// default.
using ErrorHandler = std::function<void(std::exception_ptr error)>;
void setErrorHandler(ErrorHandler handler);

// ---------------------------------------------------------------------------
// Backends

class TimerImpl {
public:
    virtual ~TimerImpl();
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
};

class Backend {
public:
    virtual ~Backend();

    virtual void message(Kind kind, std::string_view title, std::string_view text) = 0;
    // `buttons` is not empty; `defaultButton` is one of them.
    virtual Button ask(Kind kind, std::string_view title, std::string_view text, Buttons buttons,
                       Button defaultButton) = 0;
    // `buttons` is not empty; `defaultIndex` is one of them.
    virtual int choose(Kind kind, std::string_view title, std::string_view text,
                       const std::vector<std::string>& buttons, int defaultIndex,
                       int escapeIndex) = 0;
    virtual std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                                 std::string_view initial) = 0;
    // A backend that cannot hide what is typed answers nothing (cancelled).
    virtual std::optional<std::string> inputPassword(std::string_view title,
                                                     std::string_view prompt);
    virtual std::optional<FileChoice> chooseOpenFile(const FileDialog& dialog) = 0;
    virtual std::optional<FileChoice> chooseSaveFile(const FileDialog& dialog) = 0;
    virtual std::optional<std::filesystem::path> chooseFolder(
        std::string_view title, const std::filesystem::path& start) = 0;

    virtual void setBusyCursor(bool busy) = 0;
    virtual void beep() = 0;
    // Must deliver the posted framework messages (runPending or deliverPosted).
    virtual void processEvents() = 0;
    // Message number `id` was queued: arrange for deliverPosted(id) to run from
    // the event loop.  Backends without an event loop do nothing.
    virtual void messagePosted(std::uint64_t id) = 0;
    // A timer that calls `tick` every interval while started.
    virtual std::unique_ptr<TimerImpl> createTimer(std::function<void()> tick) = 0;
    // Shows the help file at the keyword's topic; false here (no viewer).
    virtual bool showHelp(const std::filesystem::path& file, std::string_view keyword);
    // The font and colour choosers; nothing here (as if cancelled).
    virtual std::optional<FontChoice> chooseFont(std::string_view title, const FontChoice& initial);
    virtual std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial);
};

// Installs the backend all functions use and answers the previous one; a null
// pointer puts back a scripted backend without answers.  Messages already
// queued are announced to the new backend.
std::shared_ptr<Backend> installBackend(std::shared_ptr<Backend> backend);
Backend& backend();

// Delivers the queued message number `id` when it is still queued (for
// backends with an event loop); answers whether it was.
bool deliverPosted(std::uint64_t id);

}  // namespace platform::ui
