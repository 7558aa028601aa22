#pragma once
// The scripted backend: dialogs answered from a queue, for tests and
// unattended runs.  Never blocks.
//
// Answers are consumed one per question, choice, text input or chooser, in
// order; a plain message() takes no answer.  An answer is written as:
//   - a question (ask): the button's caption or English name, any case
//     ("Ano", "yes", "Storno", "Cancel", "Ano všem", "YesToAll");
//   - a choice (choose): the button's caption, any case, "&" left out;
//   - a text input: the text itself ("<empty>" for an empty text); a
//     password input likewise, recorded and echoed as "***";
//   - a file chooser: the path; several files separated by "|"; a relative
//     path is taken from the folder of the answers file (from the current
//     folder for answers queued by code);
//   - a folder chooser: the path, taken the same way;
//   - a font chooser: the family, the size in points and any of the words
//     "bold", "italic", "underline" and "strikeout", separated by commas
//     ("Courier New, 12, bold");
//   - a colour chooser: a colour name ("clRed"), "$" and hexadecimal digits
//     of the colour value $00BBGGRR ("$0000FF"), or the value in decimal;
//   - "<default>": the default button, the offered text, the offered file
//     name in the start folder, the start folder, the offered font or colour;
//   - "<cancel>": the dialog closed without a choice.
// An answer may name the dialog it is meant for: "expected => answer".  The
// expected text must equal the dialog's title or occur in its title or text;
// otherwise the question raises AnswerError.
//
// The answers file holds one answer per line (UTF-8); blank lines and lines
// starting with "#" are skipped; leading and trailing blanks are trimmed.
//
//   # exporting the sample unit
//   Vyhledej adresář dat kevu. => ../samples/unit
//   Opravdu ukončit aplikaci ? => Ano
#include "platform/ui/ui.h"

#include <deque>
#include <iosfwd>
#include <map>

namespace platform::ui {

class ScriptedBackend : public Backend {
public:
    // What a dialog showed and how it was answered.
    struct Shown {
        enum class What {
            Message,
            Question,
            Choice,
            Input,
            OpenFile,
            SaveFile,
            Folder,
            Font,
            Color,
        };
        What what = What::Message;
        Kind kind = Kind::Plain;
        std::string title;
        // The message, question or prompt; for a file or folder chooser the
        // start folder; for a font or colour chooser the offered font or
        // colour, written as its answer is.
        std::string text;
        // The offered buttons' captions (questions and choices).
        std::vector<std::string> buttons;
        // The answer as the dialog gave it: the button's caption, the text,
        // the paths joined by "|"; "<cancel>" when closed without a choice;
        // empty for a message.
        std::string answer;
    };

    ScriptedBackend();
    ~ScriptedBackend() override;

    // The backend an unattended run asks for: the answers file named by
    // "--answers <file>" or "--answers=<file>" on the command line, else by
    // the environment variable FP_ANSWERS; nothing when neither names one.
    // The backend echoes what it shows to standard error.  Raises
    // std::runtime_error naming the file when it cannot be read.
    static std::shared_ptr<ScriptedBackend> fromCommandLine(int argc, const char* const* argv);

    // Queues answers.
    void answer(std::string_view answer);
    void answer(std::string_view expected, std::string_view answer);
    void answer(Button button) { answer(buttonName(button)); }
    // Queues every answer of the file (format above).
    void loadAnswers(const std::filesystem::path& file);
    std::size_t pendingAnswers() const { return answers_.size(); }

    // Everything shown so far, oldest first.
    const std::vector<Shown>& shown() const { return shown_; }
    // The texts shown so far, oldest first.
    std::vector<std::string> texts() const;
    void clearShown() { shown_.clear(); }

    // Writes one line per shown dialog to the stream (nothing when null).
    void setEcho(std::ostream* echo) { echo_ = echo; }

    int beeps() const { return beeps_; }
    bool busy() const { return busy_; }

    // Moves the clock of the timers on and fires, in time order, every tick
    // that falls due (a repeating timer may fire several times).
    void advanceTime(int ms);

    void message(Kind kind, std::string_view title, std::string_view text) override;
    Button ask(Kind kind, std::string_view title, std::string_view text, Buttons buttons,
               Button defaultButton) override;
    int choose(Kind kind, std::string_view title, std::string_view text,
               const std::vector<std::string>& buttons, int defaultIndex, int escapeIndex) override;
    std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                         std::string_view initial) override;
    std::optional<std::string> inputPassword(std::string_view title,
                                             std::string_view prompt) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialog& dialog) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialog& dialog) override;
    std::optional<std::filesystem::path> chooseFolder(std::string_view title,
                                                      const std::filesystem::path& start) override;
    std::optional<FontChoice> chooseFont(std::string_view title, const FontChoice& initial) override;
    std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial) override;
    void setBusyCursor(bool busy) override { busy_ = busy; }
    void beep() override { ++beeps_; }
    void processEvents() override { runPending(); }
    void messagePosted(std::uint64_t) override {}
    std::unique_ptr<TimerImpl> createTimer(std::function<void()> tick) override;

    // The timers' shared state (public for the timer objects only).
    struct Clock {
        struct Entry {
            std::function<void()> tick;
            int interval = 0;
            std::int64_t due = 0;
            bool active = false;
        };
        std::int64_t now = 0;
        std::uint64_t nextId = 1;
        std::map<std::uint64_t, Entry> timers;
    };

private:
    struct Answer {
        std::string expected;
        std::string text;
    };
    // Takes the next answer for the dialog; raises AnswerError when there is
    // none or it is meant for another dialog.
    std::string take(const Shown& dialog);
    // Records the dialog as unanswered and raises AnswerError.
    [[noreturn]] void fail(Shown dialog, const std::string& why);
    void record(Shown shown);
    std::optional<FileChoice> chooseFile(Shown::What what, const FileDialog& dialog);
    std::filesystem::path resolve(const std::string& path) const;

    std::deque<Answer> answers_;
    std::filesystem::path base_;
    std::vector<Shown> shown_;
    std::ostream* echo_ = nullptr;
    int beeps_ = 0;
    bool busy_ = false;
    std::shared_ptr<Clock> clock_;
};

// Installs a new scripted backend and answers it (for tests).
std::shared_ptr<ScriptedBackend> installScripted();

// A font as the scripted backend writes and reads it: "Courier New, 12, bold".
std::string fontText(const FontChoice& font);
// Nothing when the text is not a family and a size above 0 followed by
// known style words.
std::optional<FontChoice> fontFromText(std::string_view text);

}  // namespace platform::ui
