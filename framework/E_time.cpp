/*
 * Turns clock readings and memory figures into published properties that are worked out when
 * somebody reads them; nothing runs in the background. Reading Alarm changes the timer's state, so
 * two readers of one timer take alarms from each other. The tick timer measures from its last
 * alarm or start, the time-of-day timer from its last read, whether or not that read alarmed. The
 * memory figures derive from the one status the element was given when it was made.
 */
#include "framework/E_time.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "framework/E_Class.h"
#include "framework/StrHelpers.h"
#include "platform/text/regional.h"

namespace {
constexpr double kMsPerDay = 86400000.0;
}  // namespace

// --- TTickElement -------------------------------------------------------------------------

FP_DEFINE_CLASS(TTickElement,
    fw::field<&Self::Interval>("Interval").def(0),
    fw::field<&Self::Pause>("Pause").def(0),
    fw::ro<&Self::GetAlarm>("Alarm").notStored())

void TTickElement::Start() {
    start_ = CurrentTick();
    lastAlarm_ = start_;
    Pause = false;
}

bool TTickElement::GetAlarm() {
    if (Pause) return false;
    const std::uint32_t now = CurrentTick();
    // Unsigned difference: right across the wrap of the counter.
    const std::uint32_t elapsed = now - lastAlarm_;
    // Widened to 64 bits so that the signed Interval and the unsigned difference compare by value.
    // The test is strict: with Interval 100, 100 ms gives false and 101 ms gives true.
    if (static_cast<std::int64_t>(elapsed) <= Interval) return false;
    // Restarts from now, not from the moment the alarm fell due, so a poll that comes several
    // intervals late gives one alarm and no catching up.
    lastAlarm_ = now;
    return true;
}

// --- TTimeElement -------------------------------------------------------------------------

FP_DEFINE_CLASS(TTimeElement,
    fw::prop<&Self::GetInterval, &Self::SetInterval>("Interval"),
    fw::ro<&Self::AlarmCount>("AlarmCount").notStored(),
    fw::field<&Self::MultiAlarm>("MultiAlarm").def(0),
    fw::ro<&Self::GetAlarm>("Alarm").notStored())

std::string TTimeElement::GetInterval() const {
    // Rounding to whole milliseconds removes the error of keeping days in a double: 5415005 ms
    // comes out as "1:30:15.5", where the last part is five milliseconds, not half a second.
    const auto total = static_cast<std::int64_t>(std::llround(interval_ * kMsPerDay));
    const std::int64_t hours = total / 3600000;
    const std::int64_t minutes = total / 60000 % 60;
    const std::int64_t seconds = total / 1000 % 60;
    const std::int64_t millis = total % 1000;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds) + "." +
           std::to_string(millis);
}

void TTimeElement::SetInterval(const std::string& text) {
    // Hours, minutes, seconds, milliseconds.
    std::string parts[4] = {"0", "0", "0", "0"};
    std::string rest = text;
    // Each piece before a colon enters on the right and pushes the others left: "7:1:30:15.5"
    // leaves "0", "7", "1", "30" and "15.5" in rest, so 1 becomes the hours, 30 the minutes, and 7
    // is lost.
    for (std::size_t colon = rest.find(':'); colon != std::string::npos; colon = rest.find(':')) {
        parts[0] = parts[1];
        parts[1] = parts[2];
        parts[2] = parts[3];
        parts[3] = TrimBlanks(rest.substr(0, colon));
        rest.erase(0, colon + 1);
    }
    // The last two pieces before the final one are hours and minutes.
    parts[0] = parts[2];
    parts[1] = parts[3];
    const std::string last = TrimBlanks(rest);
    if (const std::size_t dot = last.find('.'); dot != std::string::npos) {
        parts[2] = TrimBlanks(last.substr(0, dot));
        parts[3] = TrimBlanks(last.substr(dot + 1));
    } else {
        parts[2] = last;
        parts[3] = "0";
    }
    std::int64_t values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::int64_t> value = platform::text::textToInt(parts[i]);
        if (!value) break;  // this part and the following stay 0
        values[i] = *value;
    }
    const bool valid = values[0] >= 0 && values[0] < 24 && values[1] >= 0 && values[1] < 60 && values[2] >= 0 &&
                       values[2] < 60 && values[3] >= 0 && values[3] < 1000;
    interval_ = valid ? static_cast<double>(((values[0] * 60 + values[1]) * 60 + values[2]) * 1000 + values[3]) /
                            kMsPerDay
                      : 0.0;
}

bool TTimeElement::GetAlarm() {
    const double now = CurrentTime();
    const double passed = now - lastPoll_;
    lastPoll_ = now;
    if (passed <= interval_) return false;
    // With an interval of 0 every read alarms and there is nothing to count.
    if (MultiAlarm && interval_ > 0) {
        // With an interval of 1 s and 3.2 s passed, 3 is added and 1 taken back, since the alarm
        // being returned stands for the first. passed exceeds interval_ here, so the rounded
        // number is at least 1.
        const auto intervals = static_cast<std::int64_t>(std::nearbyint(passed / interval_));
        if (alarmCount_ + intervals < std::numeric_limits<std::int32_t>::max())
            alarmCount_ = static_cast<std::int32_t>(alarmCount_ + intervals);
        --alarmCount_;
    }
    return true;
}

// --- TMemoryElement -----------------------------------------------------------------------

FP_DEFINE_CLASS(TMemoryElement,
    fw::ro<&Self::MemoryLoad>("MemoryLoad").notStored(),
    fw::ro<&Self::TotalPhys>("TotalPhys").notStored(),
    fw::ro<&Self::AvailPhys>("AvailPhys").notStored(),
    fw::ro<&Self::TotalPageFile>("TotalPageFile").notStored(),
    fw::ro<&Self::AvailPageFile>("AvailPageFile").notStored(),
    fw::ro<&Self::TotalVirtual>("TotalVirtual").notStored(),
    fw::ro<&Self::AvailVirtual>("AvailVirtual").notStored(),
    fw::ro<&Self::AlocatedMemory>("AlocatedMemory").notStored(),
    fw::ro<&Self::AvailMemory>("AvailMemory").notStored())

TMemoryElement::TMemoryElement() : TMemoryElement(platform::os::memoryStatus()) {}

TMemoryElement::TMemoryElement(const platform::os::MemoryStatus& status)
    : TOwnerElement("Memory status"), status_(status) {}

std::int64_t TMemoryElement::figure(std::uint64_t bytes) {
    // Larger figures stop at the signed maximum; a plain cast would turn them negative.
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(bytes > most ? most : bytes);
}

std::int64_t TMemoryElement::AlocatedMemory() const {
    const std::int64_t used = TotalPhys() + TotalPageFile() - AvailPhys() - AvailPageFile();
    return used > 0 ? used : 0;
}

std::int64_t TMemoryElement::AvailMemory() const {
    // The cap keeps the factor below from going negative. Dividing first keeps the product small
    // and drops the remainder: 1050 bytes at load 30 give 10 * 70 = 700.
    const std::int64_t load = MemoryLoad() > 100 ? 100 : MemoryLoad();
    return AlocatedMemory() / 100 * (100 - load);
}

namespace fw {
void registerTimeElements() {
    RegisterElementClass(TTimeElement::staticClass());
    RegisterElementClass(TMemoryElement::staticClass());
}
}  // namespace fw
