/*
 * Routes dialogs, busy cursor, beeps, timers and posted messages from free functions to one
 * installed backend, after settling defaults so that a backend gets usable arguments. All of it
 * shares the single State object: the backend, the message and error handlers, the message queue
 * and the busy depth. A posted message waits in the queue under an id that is announced to the
 * backend, and leaves it through runPending, deliverPosted or discardPosted. Exceptions from
 * queued messages and timer ticks end in reportError, while those from send reach its caller.
 * Nothing here takes a lock.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <deque>

#include "platform/ui/scripted.h"

namespace platform::ui {

namespace {

// The caption shown to the user beside the English name; the table order also decides the order of
// buttonsOf and the last fallback of defaultButtonOf.
struct ButtonInfo {
    Button button;
    std::string_view text;
    std::string_view name;
};

// In the order the buttons are shown.
constexpr ButtonInfo kButtons[] = {
    {Yes, "Ano", "Yes"},
    {YesToAll, "Ano všem", "YesToAll"},
    {No, "Ne", "No"},
    {NoToAll, "Ne všem", "NoToAll"},
    {Ok, "OK", "Ok"},
    {Abort, "Přerušit", "Abort"},
    {Retry, "Opakovat", "Retry"},
    {Ignore, "Ignorovat", "Ignore"},
    {Cancel, "Storno", "Cancel"},
};

// The id lets a backend ask for exactly this message later through deliverPosted, wherever it then
// stands in the queue.
struct Posted {
    std::uint64_t id;
    std::unique_ptr<Message> message;
};

struct State {
    std::shared_ptr<Backend> backend;
    std::shared_ptr<MessageHandler> handler;
    ErrorHandler errorHandler;
    std::deque<Posted> queue;
    std::uint64_t nextId = 1;
    // Number of live BusyCursor objects; the cursor is switched only when it leaves or returns to
    // 0.
    int busyDepth = 0;
};

State& state() {
    // Built on first use, so calls made during static initialisation of other units find it ready.
    static State s;
    return s;
}

// Hands the message to the handler; frees it afterwards unless the handler
// took it.
long deliver(std::unique_ptr<Message> message) {
    // A copy, so that the handler may replace itself while it runs.
    std::shared_ptr<MessageHandler> handler = state().handler;
    // Without a handler the message is simply freed and the result is 0.
    if (!handler || !*handler) return 0;
    return (*handler)(message);
}

// An installed handler replaces the error dialog entirely. It is called through a copy, so it may
// install another handler while it runs.
void reportError(std::exception_ptr error) {
    ErrorHandler handler = state().errorHandler;
    if (handler) {
        handler(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message(e.what(), Kind::Error);
    } catch (...) {
        message("Neznámá chyba.", Kind::Error);
    }
}

// A queued message has no sender waiting, so its result is dropped and an exception is reported
// here instead of breaking off the loop that empties the queue.
void deliverQueued(std::unique_ptr<Message> message) {
    try {
        deliver(std::move(message));
    } catch (...) {
        reportError(std::current_exception());
    }
}

}  // namespace

std::string_view buttonText(Button button) {
    for (const auto& b : kButtons)
        if (b.button == button) return b.text;
    return {};
}

std::string_view buttonName(Button button) {
    for (const auto& b : kButtons)
        if (b.button == button) return b.name;
    return "None";
}

std::vector<Button> buttonsOf(Buttons buttons) {
    std::vector<Button> result;
    for (const auto& b : kButtons)
        if (buttons & b.button) result.push_back(b.button);
    return result;
}

// Falls back from the wanted button to Ok, then Yes, then the first in table order: Retry and
// Cancel with None wanted give Retry. Only an empty set gives None.
Button defaultButtonOf(Buttons buttons, Button wanted) {
    if (wanted != None && (buttons & wanted)) return wanted;
    if (buttons & Ok) return Ok;
    if (buttons & Yes) return Yes;
    auto all = buttonsOf(buttons);
    return all.empty() ? None : all.front();
}

// The first of Cancel, No and Ok that is offered; a set such as Abort, Retry and Ignore has no
// escape button and gives None.
Button escapeButtonOf(Buttons buttons) {
    for (Button b : {Cancel, No, Ok})
        if (buttons & b) return b;
    return None;
}

// ---------------------------------------------------------------------------

void message(std::string_view text, Kind kind, std::string_view title) {
    backend().message(kind, title, text);
}

Button ask(std::string_view text, Buttons buttons, Button defaultButton, Kind kind,
           std::string_view title) {
    // Bits that belong to no button in the table are dropped first; if nothing remains, the
    // question still gets an Ok button so that it can be answered.
    Buttons known = 0;
    for (const auto& b : kButtons) known |= b.button;
    buttons &= known;
    if (buttons == 0) buttons = Ok;
    return backend().ask(kind, title, text, buttons, defaultButtonOf(buttons, defaultButton));
}

int choose(std::string_view title, std::string_view text, const std::vector<std::string>& buttons,
           int defaultIndex, int escapeIndex, Kind kind) {
    if (buttons.empty()) throw std::invalid_argument("choose: no buttons");
    const int count = static_cast<int>(buttons.size());
    // A default outside the list becomes the first button, while an escape index past the end
    // becomes -1. Negative escape indexes are passed on as they are.
    if (defaultIndex < 0 || defaultIndex >= count) defaultIndex = 0;
    if (escapeIndex >= count) escapeIndex = -1;
    return backend().choose(kind, title, text, buttons, defaultIndex, escapeIndex);
}

std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                     std::string_view initial) {
    return backend().inputText(title, prompt, initial);
}

std::optional<std::string> inputPassword(std::string_view title, std::string_view prompt) {
    return backend().inputPassword(title, prompt);
}

// Splits at each bar and pairs the parts as caption and masks: "Text|*.txt|*.md" gives (Text,
// *.txt) and (*.md, *.md). An empty filter gives no pairs, which is why the loop tests for it
// separately.
std::vector<std::pair<std::string, std::string>> filterPairs(std::string_view filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= filter.size() && !filter.empty()) {
        std::size_t bar = filter.find('|', start);
        if (bar == std::string_view::npos) bar = filter.size();
        parts.emplace_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    // A caption without masks stands for its own mask.
    if (parts.size() % 2 == 1) pairs.emplace_back(parts.back(), parts.back());
    return pairs;
}

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The whole name must match; case is ignored for ASCII letters only.
bool wildcard(std::string_view name, std::string_view mask) {
    // Iterative matching with one backtrack point for the last "*".
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lowerAscii(mask[m]) == lowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            // On a mismatch the last star swallows one more character and matching resumes right
            // after it. For "abcb" and "*b" the first b matches too early, so the star grows to
            // "abc" and the final b fits.
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace

// One matching mask is enough. Blanks around a mask are trimmed and empty masks skipped, so
// "*.txt; *.md" works and an empty list matches nothing.
bool matchesMasks(std::string_view name, std::string_view masks) {
    std::size_t start = 0;
    while (start <= masks.size()) {
        std::size_t semi = masks.find(';', start);
        if (semi == std::string_view::npos) semi = masks.size();
        std::string_view mask = masks.substr(start, semi - start);
        while (!mask.empty() && mask.front() == ' ') mask.remove_prefix(1);
        while (!mask.empty() && mask.back() == ' ') mask.remove_suffix(1);
        // "*.*" is every name, also one without a dot.
        if (!mask.empty() && (mask == "*.*" || wildcard(name, mask))) return true;
        start = semi + 1;
    }
    return false;
}

std::optional<FileChoice> chooseOpenFile(const FileDialog& dialog) {
    return backend().chooseOpenFile(dialog);
}

std::optional<FileChoice> chooseSaveFile(const FileDialog& dialog) {
    return backend().chooseSaveFile(dialog);
}

std::optional<std::filesystem::path> chooseFolder(std::string_view title,
                                                  const std::filesystem::path& start) {
    return backend().chooseFolder(title, start);
}

// ---------------------------------------------------------------------------

BusyCursor::BusyCursor() {
    // Nested objects only count: with two alive, the first turned the cursor on and the last one
    // destroyed turns it off.
    if (state().busyDepth++ == 0) backend().setBusyCursor(true);
}

BusyCursor::~BusyCursor() {
    if (--state().busyDepth == 0) backend().setBusyCursor(false);
}

bool isBusy() { return state().busyDepth > 0; }

void beep() { backend().beep(); }

void processEvents() { backend().processEvents(); }

TimerImpl::~TimerImpl() = default;

Timer::Timer(std::function<void()> onTimeout, int intervalMs)
    : onTimeout_(std::move(onTimeout)), interval_(intervalMs) {}

Timer::~Timer() = default;

void Timer::setOnTimeout(std::function<void()> onTimeout) { onTimeout_ = std::move(onTimeout); }

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (active_) start();
}

void Timer::start() {
    active_ = true;
    // An interval of 0 or less keeps the timer active but silent, so a later setInterval with a
    // positive value sets it ticking without another start.
    if (interval_ <= 0) {
        if (impl_) impl_->stop();
        return;
    }
    // Created at the first real start, by the backend installed then. The callback holds this, so
    // the Timer must stay at its address.
    if (!impl_) impl_ = backend().createTimer([this] { fire(); });
    impl_->start(interval_);
}

void Timer::stop() {
    if (impl_) impl_->stop();
    active_ = false;
}

void Timer::fire() {
    // A copy: the function may destroy this timer.
    auto onTimeout = onTimeout_;
    if (!onTimeout) return;
    try {
        onTimeout();
    } catch (...) {
        // No member may be touched from here on, as the timer may already be gone; reportError
        // needs none.
        reportError(std::current_exception());
    }
}

// ---------------------------------------------------------------------------

Message::~Message() = default;

void setMessageHandler(MessageHandler handler) {
    // A new shared object each time, so a delivery in progress keeps the old handler alive until
    // it returns.
    state().handler = std::make_shared<MessageHandler>(std::move(handler));
}

void post(std::unique_ptr<Message> message) {
    if (!message) return;
    State& s = state();
    const std::uint64_t id = s.nextId++;
    // Queued before the backend hears of it, so that the id can already be found when
    // messagePosted is called.
    s.queue.push_back({id, std::move(message)});
    backend().messagePosted(id);
}

// Delivers at once, ahead of anything queued, and returns the handler's result; a null message
// gives 0.
long send(std::unique_ptr<Message> message) {
    if (!message) return 0;
    return deliver(std::move(message));
}

std::size_t discardPosted(const std::function<bool(const Message&)>& match) {
    // Taken out first, freed afterwards: a destructor may post or discard.
    std::vector<std::unique_ptr<Message>> dropped;
    auto& queue = state().queue;
    for (auto it = queue.begin(); it != queue.end();) {
        // The predicate runs in the middle of the walk, so it must not post, discard or deliver:
        // changing the queue would invalidate the iterator.
        if (match(*it->message)) {
            dropped.push_back(std::move(it->message));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    return dropped.size();
}

std::size_t postedCount() { return state().queue.size(); }

void runPending() {
    auto& queue = state().queue;
    while (!queue.empty()) {
        std::unique_ptr<Message> message = std::move(queue.front().message);
        // Removed before delivery, so the handler may itself post, discard or run the queue.
        // Messages it posts are delivered in this same loop.
        queue.pop_front();
        deliverQueued(std::move(message));
    }
}

bool deliverPosted(std::uint64_t id) {
    auto& queue = state().queue;
    auto it =
        std::find_if(queue.begin(), queue.end(), [id](const Posted& p) { return p.id == id; });
    // The id may have gone already, for instance through runPending or discardPosted; the caller
    // then gets false and nothing happens.
    if (it == queue.end()) return false;
    std::unique_ptr<Message> message = std::move(it->message);
    queue.erase(it);
    deliverQueued(std::move(message));
    return true;
}

void setErrorHandler(ErrorHandler handler) { state().errorHandler = std::move(handler); }

// ---------------------------------------------------------------------------

Backend::~Backend() = default;

// These base versions serve backends that do not override them: help reports false, and the
// password, font and colour dialogs return nothing.
bool Backend::showHelp(const std::filesystem::path&, std::string_view) { return false; }

std::optional<std::string> Backend::inputPassword(std::string_view, std::string_view) {
    return std::nullopt;
}

bool showHelp(const std::filesystem::path& file, std::string_view keyword) {
    return backend().showHelp(file, keyword);
}

std::optional<FontChoice> Backend::chooseFont(std::string_view, const FontChoice&) { return std::nullopt; }

std::optional<std::int32_t> Backend::chooseColor(std::string_view, std::int32_t) { return std::nullopt; }

std::optional<FontChoice> chooseFont(std::string_view title, const FontChoice& initial) {
    return backend().chooseFont(title, initial);
}

std::optional<std::int32_t> chooseColor(std::string_view title, std::int32_t initial) {
    return backend().chooseColor(title, initial);
}

std::shared_ptr<Backend> installBackend(std::shared_ptr<Backend> backend) {
    State& s = state();
    if (!backend) backend = std::make_shared<ScriptedBackend>();
    std::shared_ptr<Backend> previous = std::move(s.backend);
    s.backend = std::move(backend);
    // The new backend has missed earlier calls, so it is brought up to date: the busy cursor if
    // one is in force, then the id of every message still waiting.
    if (s.busyDepth > 0) s.backend->setBusyCursor(true);
    for (const auto& p : s.queue) s.backend->messagePosted(p.id);
    return previous;
}

Backend& backend() {
    State& s = state();
    // A scripted backend is the fallback, so the result is always valid. Don't keep the reference
    // across installBackend, which may release the object.
    if (!s.backend) s.backend = std::make_shared<ScriptedBackend>();
    return *s.backend;
}

}  // namespace platform::ui
