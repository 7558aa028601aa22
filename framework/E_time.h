#pragma once
// Elements that expose the clock and the machine's memory as published
// properties, for renderers, devices and scripts to poll: a millisecond
// interval timer (TTickElement), a time-of-day interval timer with a text
// interval (TTimeElement) and a memory-status snapshot (TMemoryElement).
#include <cstdint>
#include <string>

#include "framework/Elements.h"
#include "platform/os/os.h"

// Alarm turns true at most once per Interval milliseconds of the system's
// tick counter, and restarts the interval when it does.
class TTickElement : public TOwnerElement {
    FP_CLASS(TTickElement, TOwnerElement)
public:
    std::int32_t Interval = 0;  // milliseconds
    bool Pause = false;

    // Starts the interval now and clears Pause.
    void Start();
    // False while paused or until more than Interval has passed since the
    // last alarm (or the start); then true once.
    bool GetAlarm();

protected:
    // The system's 32-bit millisecond tick counter (it wraps; the intervals
    // are measured across the wrap).
    virtual std::uint32_t CurrentTick() const { return platform::os::tickCount(); }

private:
    std::uint32_t lastAlarm_ = 0;
    std::uint32_t start_ = 0;
};

// Alarm reports whether more than Interval has passed since the previous
// read; with MultiAlarm, AlarmCount adds up the intervals beyond the first
// that passed between reads.
class TTimeElement : public TOwnerElement {
    FP_CLASS(TTimeElement, TOwnerElement)
public:
    bool MultiAlarm = false;
    std::int32_t AlarmCount() const { return alarmCount_; }

    // "h:m:s.ms", each part in decimal without leading zeros ("1:30:15.5").
    std::string GetInterval() const;
    // "[[h:]m:]s[.ms]"; pieces beyond three before the seconds are dropped
    // from the left; an invalid time (minutes or seconds of 60 or more, ...)
    // gives the interval 0.
    void SetInterval(const std::string& text);
    // The interval in days.
    double IntervalDays() const { return interval_; }

    bool GetAlarm();

protected:
    // The time of day as a fraction of a day.
    virtual double CurrentTime() const { return platform::os::timeOfDay(); }

private:
    double lastPoll_ = 0;  // a new element compares with midnight
    double interval_ = 0;
    std::int32_t alarmCount_ = 0;
};

// A snapshot of the machine's memory status, taken when the element is made
// (named "Memory status").  Figures are bytes, computed in 64 bits.
class TMemoryElement : public TOwnerElement {
    FP_CLASS(TMemoryElement, TOwnerElement)
public:
    TMemoryElement();
    explicit TMemoryElement(const platform::os::MemoryStatus& status);

    std::int32_t MemoryLoad() const { return static_cast<std::int32_t>(status_.memoryLoad); }
    std::int64_t TotalPhys() const { return figure(status_.totalPhys); }
    std::int64_t AvailPhys() const { return figure(status_.availPhys); }
    std::int64_t TotalPageFile() const { return figure(status_.totalPageFile); }
    std::int64_t AvailPageFile() const { return figure(status_.availPageFile); }
    std::int64_t TotalVirtual() const { return figure(status_.totalVirtual); }
    std::int64_t AvailVirtual() const { return figure(status_.availVirtual); }
    // Total physical + total page file - available physical - available
    // page file.
    std::int64_t AlocatedMemory() const;
    // AlocatedMemory / 100 × (100 - MemoryLoad): the cap of the tile memory.
    std::int64_t AvailMemory() const;

private:
    static std::int64_t figure(std::uint64_t bytes);
    platform::os::MemoryStatus status_;
};

namespace fw {
void registerTimeElements();
}  // namespace fw
