/*
 * Plays the user's part from a queue of prepared answers. A question, input or chooser builds a
 * Shown, gets the front answer from take, turns it into a result, and records the Shown with the
 * outcome, echoing it if a stream is set. Answers must be queued before the dialog opens, in the
 * order the dialogs come; one that does not fit ends in fail, which records the dialog and throws
 * AnswerError. Timers run on a Clock shared with the backend, and advanceTime is what moves it and
 * runs their ticks.
 */
#include "platform/ui/scripted.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/gfx/types.h"

namespace platform::ui {

namespace gfx = platform::gfx;

namespace {

// These words count only as the whole answer and in exactly this spelling.
constexpr std::string_view kDefault = "<default>";
constexpr std::string_view kCancel = "<cancel>";
// Blank lines of an answers file are skipped, so an empty input has to be spelled out there.
constexpr std::string_view kEmpty = "<empty>";
// The blanks are part of the separator: "a=>b" is one plain answer, not a pair.
constexpr std::string_view kArrow = " => ";

// CR is removed only on the right, where a CRLF line leaves it. The result is a view and lives no
// longer than the text passed in.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Lower-cased ASCII letters, "&" left out: how button captions are compared.
std::string folded(std::string_view s) {
    // "&Ano" and "ANO" both become "ano". Bytes outside ASCII are copied unchanged, so letters
    // with diacritics must match in case.
    std::string out;
    for (char c : s) {
        if (c == '&') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::string_view whatName(ScriptedBackend::Shown::What what) {
    using What = ScriptedBackend::Shown::What;
    switch (what) {
        case What::Message:
            return "message";
        case What::Question:
            return "question";
        case What::Choice:
            return "choice";
        case What::Input:
            return "text input";
        case What::OpenFile:
            return "file chooser (open)";
        case What::SaveFile:
            return "file chooser (save)";
        case What::Folder:
            return "folder chooser";
        case What::Font:
            return "font chooser";
        case What::Color:
            return "colour chooser";
    }
    return "dialog";
}

// Plain gives an empty name, and record then leaves out the comma and the kind.
std::string_view kindName(Kind kind) {
    switch (kind) {
        case Kind::Plain:
            return "";
        case Kind::Information:
            return "informace";
        case Kind::Warning:
            return "upozornění";
        case Kind::Error:
            return "chyba";
        case Kind::Confirmation:
            return "dotaz";
    }
    return "";
}

// Names a dialog in error messages, for example: question "Soubor": "Uložit změny?" [Ano, Ne].
std::string describe(const ScriptedBackend::Shown& d) {
    std::string s(whatName(d.what));
    s += " \"" + d.title + "\": \"" + d.text + "\"";
    if (!d.buttons.empty()) {
        s += " [";
        for (std::size_t i = 0; i < d.buttons.size(); ++i) s += (i ? ", " : "") + d.buttons[i];
        s += "]";
    }
    return s;
}

// The bar is also what chooseFile splits an answer at, so a recorded list of files has the form of
// an answer.
std::string joinPaths(const std::vector<std::filesystem::path>& files) {
    std::string s;
    for (const auto& f : files) s += (s.empty() ? "" : "|") + f.string();
    return s;
}

}  // namespace

// The clock is shared because timers hold it too and may outlive the backend.
ScriptedBackend::ScriptedBackend() : clock_(std::make_shared<Clock>()) {}

ScriptedBackend::~ScriptedBackend() = default;

// The command line comes before the environment variable, and the first matching argument wins.
// Without a file name from either the result is null; a named file that cannot be read throws out
// of loadAnswers.
std::shared_ptr<ScriptedBackend> ScriptedBackend::fromCommandLine(int argc,
                                                                  const char* const* argv) {
    std::string file;
    for (int i = 1; i < argc && argv[i]; ++i) {
        std::string_view arg = argv[i];
        // A last "--answers" with no value after it matches neither form and is passed over.
        if (arg == "--answers" && i + 1 < argc && argv[i + 1]) {
            file = argv[i + 1];
            break;
        }
        // The prefix "--answers=" is ten characters long; the rest is the file name.
        if (arg.rfind("--answers=", 0) == 0) {
            file = std::string(arg.substr(10));
            break;
        }
    }
    // Also reached after "--answers=" with nothing behind it, which therefore falls back to the
    // environment.
    if (file.empty()) {
        const char* env = std::getenv("FP_ANSWERS");
        if (env) file = env;
    }
    if (file.empty()) return nullptr;
    auto backend = std::make_shared<ScriptedBackend>();
    backend->loadAnswers(file);
    // The echo goes to the error stream and leaves standard output to the program.
    backend->setEcho(&std::cerr);
    return backend;
}

void ScriptedBackend::answer(std::string_view answer) {
    // An empty expected text lets the answer fit whichever dialog comes next.
    answers_.push_back({{}, std::string(answer)});
}

void ScriptedBackend::answer(std::string_view expected, std::string_view answer) {
    answers_.push_back({std::string(expected), std::string(answer)});
}

// Appends to the queue, one answer per line; blank lines and lines starting with # are skipped.
// Calling it again adds to the answers already there.
void ScriptedBackend::loadAnswers(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the answers file " + file.string());
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A UTF-8 byte order mark would otherwise become part of the first line and, for instance,
    // hide a leading #.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // The last line counts even without a line end.
        if (end == std::string::npos) end = content.size();
        std::string_view line = trim(std::string_view(content).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // Split at the first arrow: "Uložit => Ano" queues the answer "Ano" for a dialog that
        // mentions "Uložit".
        std::size_t arrow = line.find(kArrow);
        if (arrow == std::string_view::npos)
            answer(line);
        else
            answer(trim(line.substr(0, arrow)), trim(line.substr(arrow + kArrow.size())));
    }
    // Relative paths in answers are resolved against this folder when they are used, not when they
    // are read. The file loaded last decides, also for answers queued earlier.
    base_ = std::filesystem::absolute(file).parent_path();
}

std::vector<std::string> ScriptedBackend::texts() const {
    std::vector<std::string> result;
    result.reserve(shown_.size());
    for (const auto& s : shown_) result.push_back(s.text);
    return result;
}

// Stores the dialog after echoing it, since the move empties it. The echo line is flushed at once,
// so it is visible even if the program stops right after. Messages have no answer and get no
// arrow.
void ScriptedBackend::record(Shown shown) {
    if (echo_) {
        *echo_ << "[" << whatName(shown.what);
        if (!kindName(shown.kind).empty()) *echo_ << ", " << kindName(shown.kind);
        *echo_ << "] ";
        if (!shown.title.empty()) *echo_ << shown.title << ": ";
        *echo_ << shown.text;
        if (shown.what != Shown::What::Message) *echo_ << " -> " << shown.answer;
        *echo_ << std::endl;
    }
    shown_.push_back(std::move(shown));
}

// Does not return: callers go on after the call as if their answer were valid. The dialog is
// recorded first, so it appears among the shown ones even though it failed.
void ScriptedBackend::fail(Shown dialog, const std::string& why) {
    dialog.answer = "<no answer>";
    record(std::move(dialog));
    throw AnswerError(why);
}

// Removes and returns the front answer if it fits. An expected text has to occur in the title or
// in the text of the dialog, and for choosers that text is the starting folder, font or colour. On
// a mismatch the answer stays at the front of the queue.
std::string ScriptedBackend::take(const Shown& dialog) {
    if (answers_.empty()) fail(dialog, "no answer queued for the " + describe(dialog));
    const Answer& next = answers_.front();
    if (!next.expected.empty() && next.expected != dialog.title &&
        dialog.title.find(next.expected) == std::string::npos &&
        dialog.text.find(next.expected) == std::string::npos) {
        fail(dialog, "the answer \"" + next.text + "\" meant for \"" + next.expected +
                         "\" came to the " + describe(dialog));
    }
    // Copied before pop_front, which destroys the entry that next refers to.
    std::string text = next.text;
    answers_.pop_front();
    return text;
}

void ScriptedBackend::message(Kind kind, std::string_view title, std::string_view text) {
    // A message takes nothing from the queue, so answers are written only for dialogs that ask
    // something.
    record({Shown::What::Message, kind, std::string(title), std::string(text), {}, {}});
}

// The answer may be a caption or the name from buttonName, compared without case and "&". Only
// buttons of this set are accepted, so an answer naming another button fails the dialog.
Button ScriptedBackend::ask(Kind kind, std::string_view title, std::string_view text,
                            Buttons buttons, Button defaultButton) {
    Shown d{Shown::What::Question, kind, std::string(title), std::string(text), {}, {}};
    for (Button b : buttonsOf(buttons)) d.buttons.emplace_back(buttonText(b));
    const std::string answer = take(d);
    Button pressed = None;
    if (answer == kDefault) {
        pressed = defaultButton;
    } else if (answer == kCancel) {
        // A set without an escape button cannot be cancelled, and <cancel> is then an error rather
        // than None.
        pressed = escapeButtonOf(buttons);
        if (pressed == None) fail(d, "the " + describe(d) + " cannot be closed without a button");
    } else {
        const std::string wanted = folded(answer);
        for (Button b : buttonsOf(buttons))
            if (wanted == folded(buttonText(b)) || wanted == folded(buttonName(b))) pressed = b;
        if (pressed == None)
            fail(d, "the answer \"" + answer + "\" is not a button of the " + describe(d));
    }
    d.answer = buttonText(pressed);
    record(std::move(d));
    return pressed;
}

int ScriptedBackend::choose(Kind kind, std::string_view title, std::string_view text,
                            const std::vector<std::string>& buttons, int defaultIndex,
                            int escapeIndex) {
    Shown d{Shown::What::Choice, kind, std::string(title), std::string(text), buttons, {}};
    const std::string answer = take(d);
    // -2 means not decided yet; -1 will not do, because a caller may pass it as escapeIndex and
    // <cancel> returns that value as it is.
    int pressed = -2;
    if (answer == kDefault) {
        pressed = defaultIndex;
    } else if (answer == kCancel) {
        pressed = escapeIndex;
    } else {
        const std::string wanted = folded(answer);
        // The loop stops at the first match, so of two equal captions the earlier one is pressed.
        for (std::size_t i = 0; i < buttons.size() && pressed == -2; ++i)
            if (wanted == folded(buttons[i])) pressed = static_cast<int>(i);
        if (pressed == -2)
            fail(d, "the answer \"" + answer + "\" is not a button of the " + describe(d));
    }
    // A negative index has no caption and is recorded as <cancel>.
    d.answer = pressed >= 0 ? buttons[static_cast<std::size_t>(pressed)] : std::string(kCancel);
    record(std::move(d));
    return pressed;
}

std::optional<std::string> ScriptedBackend::inputText(std::string_view title,
                                                      std::string_view prompt,
                                                      std::string_view initial) {
    Shown d{Shown::What::Input, Kind::Plain, std::string(title), std::string(prompt), {}, {}};
    const std::string answer = take(d);
    std::optional<std::string> result;
    // Four cases: the initial text, an empty text, nullopt for <cancel>, and otherwise the answer
    // word for word.
    if (answer == kDefault)
        result = std::string(initial);
    else if (answer == kEmpty)
        result = std::string();
    else if (answer != kCancel)
        result = answer;
    d.answer = result ? *result : std::string(kCancel);
    record(std::move(d));
    return result;
}

std::optional<std::string> ScriptedBackend::inputPassword(std::string_view title,
                                                          std::string_view prompt) {
    Shown d{Shown::What::Input, Kind::Plain, std::string(title), std::string(prompt), {}, {}};
    std::string answer = take(d);
    std::optional<std::string> result;
    // There is no initial password to fall back on, so <default> means the same as <empty>.
    if (answer == kEmpty || answer == kDefault)
        result = std::string();
    else if (answer != kCancel)
        result = std::move(answer);
    // The record and the echo get three asterisks instead of the password, even when it is empty.
    d.answer = result ? "***" : std::string(kCancel);
    record(std::move(d));
    return result;
}

// With the base folder /t/run the answer "../in/a.txt" becomes /t/in/a.txt. Without a loaded file
// the base is empty and the path stays relative. The path is tidied as text only, so the file need
// not exist.
std::filesystem::path ScriptedBackend::resolve(const std::string& path) const {
    std::filesystem::path p(path);
    if (p.is_relative() && !base_.empty()) p = base_ / p;
    return p.lexically_normal();
}

// Serves open and save. An answer is <cancel>, <default> for the suggested name in the suggested
// folder, or one or more paths separated by bars.
std::optional<FileChoice> ScriptedBackend::chooseFile(Shown::What what, const FileDialog& dialog) {
    Shown d{what, Kind::Plain, dialog.title, dialog.folder.string(), {}, {}};
    const std::string answer = take(d);
    if (answer == kCancel) {
        d.answer = kCancel;
        record(std::move(d));
        return std::nullopt;
    }
    FileChoice choice;
    choice.filterIndex = dialog.filterIndex;
    if (answer == kDefault) {
        if (dialog.fileName.empty())
            fail(d, "the " + describe(d) + " offers no file name for <default>");
        choice.files.push_back(dialog.folder / dialog.fileName);
    } else {
        // "a.txt|b.txt" gives two files; empty pieces between bars are dropped. An answer with no
        // piece left, or with several where one is allowed, fails below.
        std::string_view rest = answer;
        while (true) {
            std::size_t bar = rest.find('|');
            std::string_view one = trim(rest.substr(0, bar));
            if (!one.empty()) choice.files.push_back(resolve(std::string(one)));
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        if (choice.files.empty() || (choice.files.size() > 1 && !dialog.multiple))
            fail(d, "the answer \"" + answer + "\" does not fit the " + describe(d));
    }
    // The first filter whose masks fit the file name becomes the chosen one, as if the user had
    // switched to it. If none fits, the index from the request stays.
    const auto pairs = filterPairs(dialog.filter);
    const std::string name = choice.file().filename().string();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (matchesMasks(name, pairs[i].second)) {
            choice.filterIndex = static_cast<int>(i);
            break;
        }
    }
    // Runs after the filter match, which thus sees the name as answered. With the default
    // extension "txt" the name "report" becomes "report.txt"; a name that has an extension is
    // kept.
    if (what == Shown::What::SaveFile && !dialog.defaultExtension.empty() &&
        !choice.file().has_extension()) {
        choice.files.front() += "." + dialog.defaultExtension;
    }
    d.answer = joinPaths(choice.files);
    record(std::move(d));
    return choice;
}

std::optional<FileChoice> ScriptedBackend::chooseOpenFile(const FileDialog& dialog) {
    return chooseFile(Shown::What::OpenFile, dialog);
}

std::optional<FileChoice> ScriptedBackend::chooseSaveFile(const FileDialog& dialog) {
    // Works on a copy with multiple switched off, so an answer with several files fails when
    // saving.
    FileDialog single = dialog;
    single.multiple = false;
    return chooseFile(Shown::What::SaveFile, single);
}

std::optional<std::filesystem::path> ScriptedBackend::chooseFolder(
    std::string_view title, const std::filesystem::path& start) {
    Shown d{Shown::What::Folder, Kind::Plain, std::string(title), start.string(), {}, {}};
    const std::string answer = take(d);
    std::optional<std::filesystem::path> result;
    // <default> returns the starting folder untouched; other answers go through resolve.
    if (answer == kDefault)
        result = start;
    else if (answer != kCancel)
        result = resolve(answer);
    d.answer = result ? result->string() : std::string(kCancel);
    record(std::move(d));
    return result;
}

// Writes the form fontFromText reads, such as "Sans, 10, bold, italic", so a recorded font can
// serve as an answer.
std::string fontText(const FontChoice& font) {
    std::string text = font.family + ", " + std::to_string(font.pointSize);
    if (font.bold) text += ", bold";
    if (font.italic) text += ", italic";
    if (font.underline) text += ", underline";
    if (font.strikeOut) text += ", strikeout";
    return text;
}

// Expects a family, a size and then style words in free order and case. A missing size or an
// unknown word gives nullopt, not a partly filled font.
std::optional<FontChoice> fontFromText(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t comma = text.find(',');
        parts.push_back(trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (parts.size() < 2 || parts[0].empty()) return std::nullopt;
    FontChoice font;
    font.family = std::string(parts[0]);
    // The number must fill the whole part and be above zero: "10pt", "10.5" and "0" are refused,
    // and so is a value too large for the field.
    const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), font.pointSize);
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || font.pointSize <= 0) return std::nullopt;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::string word = folded(parts[i]);
        if (word == "bold")
            font.bold = true;
        else if (word == "italic")
            font.italic = true;
        else if (word == "underline")
            font.underline = true;
        else if (word == "strikeout")
            font.strikeOut = true;
        else
            return std::nullopt;
    }
    return font;
}

std::optional<FontChoice> ScriptedBackend::chooseFont(std::string_view title, const FontChoice& initial) {
    // The initial font stands in for the text, so an expected text in the queue can match its
    // family.
    Shown d{Shown::What::Font, Kind::Plain, std::string(title), fontText(initial), {}, {}};
    const std::string answer = take(d);
    std::optional<FontChoice> result;
    if (answer == kDefault) {
        result = initial;
    } else if (answer != kCancel) {
        result = fontFromText(answer);
        if (!result) fail(d, "the answer \"" + answer + "\" is not a font for the " + describe(d));
    }
    d.answer = result ? fontText(*result) : std::string(kCancel);
    record(std::move(d));
    return result;
}

std::optional<std::int32_t> ScriptedBackend::chooseColor(std::string_view title, std::int32_t initial) {
    Shown d{Shown::What::Color, Kind::Plain, std::string(title), gfx::ColorToString(initial), {}, {}};
    const std::string answer = take(d);
    std::optional<std::int32_t> result;
    if (answer == kDefault) {
        result = initial;
    } else if (answer != kCancel) {
        // An answer that gfx::StringToColor cannot read fails the dialog instead of counting as
        // cancelled.
        result = gfx::StringToColor(answer);
        if (!result) fail(d, "the answer \"" + answer + "\" is not a colour for the " + describe(d));
    }
    d.answer = result ? gfx::ColorToString(*result) : std::string(kCancel);
    record(std::move(d));
    return result;
}

// ---------------------------------------------------------------------------
// Timers on a clock that moves only when told to.

namespace {

// A handle on one entry of the clock's table. The entry carries the tick and the due time, and
// advanceTime reads it there without knowing this object.
class ScriptedTimer : public TimerImpl {
public:
    // clock_ is declared before id_ and so is initialised first; the number is drawn through the
    // member, not through the parameter that was moved from.
    ScriptedTimer(std::shared_ptr<ScriptedBackend::Clock> clock, std::function<void()> tick)
        : clock_(std::move(clock)), id_(clock_->nextId++) {
        clock_->timers[id_].tick = std::move(tick);
    }
    // Removing the entry also works from inside its own tick, because advanceTime runs a copy of
    // the function.
    ~ScriptedTimer() override { clock_->timers.erase(id_); }

    // Counts from the clock's present time, also for a running timer: at time 100 an interval of
    // 50 is due at 150. An interval below 1 is due one millisecond later.
    void start(int intervalMs) override {
        auto& entry = clock_->timers[id_];
        entry.interval = intervalMs;
        entry.due = clock_->now + std::max(intervalMs, 1);
        entry.active = true;
    }
    void stop() override { clock_->timers[id_].active = false; }

private:
    std::shared_ptr<ScriptedBackend::Clock> clock_;
    std::uint64_t id_;
};

}  // namespace

std::unique_ptr<TimerImpl> ScriptedBackend::createTimer(std::function<void()> tick) {
    return std::make_unique<ScriptedTimer>(clock_, std::move(tick));
}

// Runs the ticks that fall due within the next ms milliseconds in order of their due time. With a
// timer of 30 started at 0, advancing by 100 ticks at 30, 60 and 90 and leaves the clock at 100
// with the next tick due at 120.
void ScriptedBackend::advanceTime(int ms) {
    // Kept alive here: a tick may install another backend.
    std::shared_ptr<Clock> clock = clock_;
    // A negative ms counts as zero; ticks already due still run.
    const std::int64_t until = clock->now + std::max(ms, 0);
    while (true) {
        Clock::Entry* next = nullptr;
        // The table is searched afresh in each round, since a tick may have added, stopped or
        // removed timers.
        for (auto& [id, entry] : clock->timers)
            if (entry.active && entry.due <= until && (!next || entry.due < next->due))
                next = &entry;
        if (!next) break;
        // The clock stands at the due time during the tick, so a timer started there counts from
        // that moment and not from the end of the advance.
        clock->now = next->due;
        // Set before the tick runs, so that a tick which restarts its own timer has the last word.
        // The step of at least 1 keeps an interval of 0 from holding the loop at one time for
        // ever.
        next->due += std::max(next->interval, 1);
        auto tick = next->tick;  // the tick may destroy its timer
        tick();
    }
    clock->now = until;
}

// The backend is returned as its own type so that the caller can queue answers and move the clock.
std::shared_ptr<ScriptedBackend> installScripted() {
    auto backend = std::make_shared<ScriptedBackend>();
    installBackend(backend);
    return backend;
}

}  // namespace platform::ui
