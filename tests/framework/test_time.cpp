// Tick and time-of-day interval timers, and the memory-status snapshot.
#include <cstdint>
#include <string>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/E_time.h"

namespace {

// Clocks the tests move by hand.
class TTestTick : public TTickElement {
    FP_CLASS(TTestTick, TTickElement)
public:
    std::uint32_t now = 0;

protected:
    std::uint32_t CurrentTick() const override { return now; }
};
FP_DEFINE_CLASS(TTestTick)

class TTestTime : public TTimeElement {
    FP_CLASS(TTestTime, TTimeElement)
public:
    double now = 0;  // fraction of a day
    void at(int hours, int minutes, int seconds, int ms = 0) {
        now = (((hours * 60 + minutes) * 60 + seconds) * 1000 + ms) / 86400000.0;
    }

protected:
    double CurrentTime() const override { return now; }
};
FP_DEFINE_CLASS(TTestTime)

using TimeTest = FrameworkTest;

TEST_F(TimeTest, TickAlarmOncePerInterval) {
    TTestTick tick;
    tick.now = 1000;
    tick.Interval = 200;
    tick.Start();
    std::string alarms;
    for (int poll = 1; poll <= 20; ++poll) {
        tick.now += 50;
        alarms += tick.GetPropertyBool("Alarm") ? "1" : "0";
    }
    // More than 200 ms must pass: every fifth poll at 50 ms.
    EXPECT_EQ(alarms, "00001000010000100001");

    tick.Pause = true;
    tick.now += 10000;
    EXPECT_FALSE(tick.GetAlarm());
    tick.Start();  // clears the pause
    tick.now += 201;
    EXPECT_TRUE(tick.GetAlarm());

    // The 32-bit counter wraps; the interval is measured across the wrap.
    tick.now = 0xFFFFFF00u;
    tick.Start();
    tick.now = 0x00000010u;  // 272 ms later
    EXPECT_TRUE(tick.GetAlarm());
    tick.now += 100;
    EXPECT_FALSE(tick.GetAlarm());
}

TEST_F(TimeTest, IntervalTexts) {
    struct Case {
        const char* written;
        const char* read;
    } cases[] = {
        {"1:30:15.5", "1:30:15.5"},
        {"30:15", "0:30:15.0"},
        {"15", "0:0:15.0"},
        {"1:2:3:4", "2:3:4.0"},  // pieces beyond three before the seconds are dropped
        {"2:0:0", "2:0:0.0"},
        {" 2 : 05 : 07 . 250 ", "2:5:7.250"},
        {"0:75", "0:0:0.0"},   // seventy-five seconds: invalid
        {"24:0:0", "0:0:0.0"},
        {"1:60:0", "0:0:0.0"},
        {"0:0:1.1000", "0:0:0.0"},
        {"-1:0:0", "0:0:0.0"},
        {"bez čísel", "0:0:0.0"},
        {"1:x:5", "1:0:0.0"},  // a part that is no number leaves it and the following 0
        {"", "0:0:0.0"},
        {"23:59:59.999", "23:59:59.999"},
    };
    TTimeElement element;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        element.SetPropertyValue("Interval", c.written);
        EXPECT_EQ(element.GetPropertyValue("Interval"), c.read);
    }
}

TEST_F(TimeTest, TimeAlarm) {
    TTestTime time;
    time.SetInterval("0:10");  // ten seconds
    time.at(8, 0, 0);
    EXPECT_TRUE(time.GetAlarm());  // the first read compares with midnight
    time.at(8, 0, 5);
    EXPECT_FALSE(time.GetAlarm());
    time.at(8, 0, 9);
    EXPECT_FALSE(time.GetAlarm());  // within the interval of the previous read
    time.at(8, 0, 20);
    EXPECT_TRUE(time.GetAlarm());
    EXPECT_EQ(time.AlarmCount(), 0);

    // MultiAlarm counts the intervals beyond the first.
    time.MultiAlarm = true;
    time.at(8, 1, 0);  // four intervals
    EXPECT_TRUE(time.GetAlarm());
    EXPECT_EQ(time.GetPropertyInt("AlarmCount"), 3);
    time.at(8, 1, 15);  // one and a half round to two
    EXPECT_TRUE(time.GetAlarm());
    EXPECT_EQ(time.AlarmCount(), 4);

    // An interval of 0: every read later than the previous one alarms.
    TTestTime zero;
    zero.MultiAlarm = true;
    zero.at(1, 0, 0);
    EXPECT_TRUE(zero.GetAlarm());
    EXPECT_FALSE(zero.GetAlarm());  // no time passed
    zero.at(1, 0, 1);
    EXPECT_TRUE(zero.GetAlarm());
    EXPECT_EQ(zero.AlarmCount(), 0);
}

TEST_F(TimeTest, MemoryStatus) {
    platform::os::MemoryStatus status;
    status.memoryLoad = 25;
    status.totalPhys = 16ull << 30;  // 16 GiB: beyond 32 bits
    status.availPhys = 12ull << 30;
    status.totalPageFile = 20ull << 30;
    status.availPageFile = 14ull << 30;
    status.totalVirtual = 1ull << 47;
    status.availVirtual = 1ull << 46;
    TMemoryElement memory(status);
    EXPECT_EQ(memory.GetName(), "Memory status");
    EXPECT_EQ(memory.GetPropertyValue("TotalPhys"), std::to_string(16ull << 30));
    EXPECT_EQ(memory.GetPropertyValue("AvailVirtual"), std::to_string(1ull << 46));
    EXPECT_EQ(memory.GetPropertyValue("MemoryLoad"), "25");
    EXPECT_EQ(memory.AlocatedMemory(), std::int64_t{10} << 30);
    EXPECT_EQ(memory.AvailMemory(), (std::int64_t{10} << 30) / 100 * 75);

    // From the operating system, by class name.
    auto* live = dynamic_cast<TMemoryElement*>(CreateElementByClassName("MemoryElement"));
    ASSERT_NE(live, nullptr);
    EXPECT_GT(live->TotalPhys(), 0);
    EXPECT_LE(live->AvailPhys(), live->TotalPhys());
    delete live;
    EXPECT_NE(FindElementClass("TTimeElement"), nullptr);
    EXPECT_EQ(FindElementClass("TTickElement"), nullptr);
}

}  // namespace
