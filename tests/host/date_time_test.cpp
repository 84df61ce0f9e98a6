// Dates, times of day and durations on the host's clock, which tests fix.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "HostFixture.h"
#include "hdi/core/Date.h"
#include "hdi/core/Duration.h"
#include "hdi/core/Time.h"
#include "host/Application.h"

namespace {

using hdi::core::Date;
using hdi::core::Duration;
using hdi::core::Time;
using namespace std::chrono;

using DateTime = testing_support::HostTest;

// Y, m and d write zero-padded fields, four digits for the year (0999 in the Format test), so any
// text read back differs from the expected date when a field is off.
std::string ymd(const Date& date) { return date.format("Y-m-d"); }

TEST(DateText, IsReadInYearMonthDayOrderOrGivesTheEpoch) {
    // Each pair is input text and expected date; anything but a real Y-M-D date, with only
    // whitespace around it, gives 1970-01-01: 2023 is no leap year, 1900 is divisible by 100 but
    // not 400, year 0000, month 13, a five-digit year and a three-digit month are all refused.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-07", "2024-03-07"},
        {" \t2024-03-07\r\n", "2024-03-07"},
        {"2024-3-7", "2024-03-07"},
        {"2024-02-29", "2024-02-29"},
        {"2000-02-29", "2000-02-29"},
        {"0001-01-01", "0001-01-01"},
        {"2023-02-29", "1970-01-01"},
        {"1900-02-29", "1970-01-01"},
        {"2024-13-01", "1970-01-01"},
        {"2024-04-31", "1970-01-01"},
        {"0000-01-01", "1970-01-01"},
        {"07.03.2024", "1970-01-01"},
        {"", "1970-01-01"},
        {"2024-03-07x", "1970-01-01"},
        {"2024-03-07 1", "1970-01-01"},
        {"12024-01-01", "1970-01-01"},
        {"2024-003-07", "1970-01-01"},
        {"-2024-03-07", "1970-01-01"},
        {"2024--03", "1970-01-01"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ymd(Date(text)), expected) << '"' << text << '"';
}

TEST(DateText, FormatWritesYmdAndCopiesTheRest) {
    EXPECT_EQ(Date("2024-03-07").format("d/m/Y (Y)"), "07/03/2024 (2024)");
    EXPECT_EQ(Date("0999-12-01").format("Ymd"), "09991201");
    EXPECT_EQ(Date().format("Y-m-d"), "1970-01-01");
}

TEST(DateText, DurationsAddWholeDaysDroppingTheFractionTowardZero) {
    EXPECT_EQ(ymd(Date("2024-12-25") + Duration::Days(7)), "2025-01-01");
    EXPECT_EQ(ymd(Date("2024-02-28") + Duration::Days(1)), "2024-02-29");
    // 86399 seconds is just under one day and adds none; -86401 is -1.00001 days, cut toward zero
    // to -1.
    EXPECT_EQ(ymd(Date("2024-03-07") + Duration(86399)), "2024-03-07");
    EXPECT_EQ(ymd(Date("2024-03-07") + Duration(-86401)), "2024-03-06");
    EXPECT_EQ(ymd(Date("2024-03-07") + Duration::Days(-1.9)), "2024-03-06");
    Date date("2024-01-31");
    // 2024 is a leap year: 29 days reach 29 February, 31 more reach 31 March and the last 30 reach
    // 30 April.
    date += Duration::Days(90);
    EXPECT_EQ(ymd(date), "2024-04-30");
    EXPECT_EQ(ymd(Date("2024-03-07") + Duration(std::nan(""))), "2024-03-07");
}

TEST(DateText, ComparesByCalendar) {
    EXPECT_TRUE(Date("2024-03-07") >= Date("2024-03-07"));
    EXPECT_TRUE(Date("2024-03-08") >= Date("2024-03-07"));
    EXPECT_FALSE(Date("2023-12-31") >= Date("2024-01-01"));
}

TEST_F(DateTime, TodayAndNowComeFromTheHostsClockInUtc) {
    // 23:59:58 is still the 7th in UTC; the 1969 clock, before the epoch, still gives its own day
    // and time.
    app().setClock(sys_days{year{2024} / March / 7} + hours(23) + minutes(59) + seconds(58));
    EXPECT_EQ(ymd(Date::Current()), "2024-03-07");
    EXPECT_EQ(Time::Current().format("H:M:S"), "23:59:58");
    app().setClock(sys_days{year{1969} / December / 31} + hours(6) + minutes(5));
    EXPECT_EQ(ymd(Date::Current()), "1969-12-31");
    EXPECT_EQ(Time::Current().format("H:M:S"), "06:05:00");
}

// The clock counts nanoseconds since 1970 in 64 bits: a second it cannot hold is refused, not
// wrapped round to a date centuries away.
TEST_F(DateTime, TheClockRefusesASecondItCannotHold) {
    // The whole seconds that signed 64-bit nanoseconds around 1970 can hold.
    const sys_seconds earliest = sys_days{year{1677} / September / 21} + minutes(12) + seconds(44);
    const sys_seconds latest = sys_days{year{2262} / April / 11} + hours(23) + minutes(47) + seconds(16);
    EXPECT_EQ(host::Application::earliestClock(), earliest);
    EXPECT_EQ(host::Application::latestClock(), latest);
    const std::pair<sys_seconds, bool> cases[] = {
        {earliest - seconds(1), false},
        {earliest, true},
        {sys_days{year{1678} / January / 1}, true},
        {latest, true},
        {latest + seconds(1), false},
        {sys_days{year{2300} / January / 1}, false},
        {sys_days{year{9999} / December / 31}, false},
        {sys_days{year{-9999} / January / 1}, false},
    };
    for (const auto& [at, held] : cases) {
        // The clock is set to a known date before each case, so a refused setClock shows as now()
        // still being that date.
        ASSERT_TRUE(app().setClock(sys_days{year{2024} / March / 7}));
        EXPECT_EQ(app().setClock(at), held) << at.time_since_epoch().count();
        EXPECT_EQ(floor<seconds>(app().now()), held ? at : sys_seconds(sys_days{year{2024} / March / 7}));
    }
}

// Dates are whole days, so a date past the clock's last day is held exactly: the update check may
// set its next date up to 90 days past today.
TEST_F(DateTime, DaysAddedToTheClocksLastDayGoPastIt) {
    ASSERT_TRUE(app().setClock(host::Application::latestClock()));
    EXPECT_EQ(ymd(Date::Current()), "2262-04-11");
    EXPECT_EQ(Time::Current().format("H:M:S"), "23:47:16");
    // From 11 April, 19 days reach 30 April, 31 more 31 May, 30 more 30 June and the last 10 reach
    // 10 July.
    EXPECT_EQ(ymd(Date::Current() + Duration::Days(90)), "2262-07-10");
    EXPECT_TRUE(Date("2262-07-10") >= Date::Current());
    ASSERT_TRUE(app().setClock(host::Application::earliestClock()));
    EXPECT_EQ(ymd(Date::Current()), "1677-09-21");
    EXPECT_EQ(ymd(Date::Current() + Duration::Days(-1)), "1677-09-20");
}

TEST_F(DateTime, TheClockStaysFixedAcrossAResetUntilTheSystemsIsUsed) {
    app().setClock(sys_days{year{2030} / June / 1});
    // The fixed clock outlives reset; only useSystemClock returns to the real time.
    app().reset();
    EXPECT_EQ(ymd(Date::Current()), "2030-06-01");
    app().useSystemClock();
    EXPECT_TRUE(Date::Current() >= Date("2024-01-01"));
}

TEST_F(DateTime, TimesOfDayWrapWithinOneDay) {
    app().setClock(sys_days{year{2024} / March / 7} + hours(22) + minutes(30));
    // 22:30 plus 5:30 (19800 seconds) wraps to 04:00; minus 23 hours gives 23:30; three whole days
    // land back on 22:30, and the h in the format is copied as it stands.
    app().setTimeZoneOffset(hours(5) + minutes(30));
    EXPECT_EQ(Duration::TimeZoneOffset().seconds(), 19800.0);
    EXPECT_EQ((Time::Current() + Duration::TimeZoneOffset()).format("H:M"), "04:00");
    EXPECT_EQ((Time::Current() + Duration(-23 * 3600.0)).format("H:M"), "23:30");
    EXPECT_EQ((Time::Current() + Duration::Days(3)).format("H:M:S h"), "22:30:00 h");
}

}  // namespace
