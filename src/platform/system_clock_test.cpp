#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace snug::platform {
namespace {

// Runs the test in a fixed time zone and puts the caller's back afterwards.
class InTimeZone {
 public:
  explicit InTimeZone(const char* zone) {
    if (const char* old = getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~InTimeZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(SystemClock, MomentsBecomeLocalDateAndTimeToHundredths) {
  InTimeZone utc("UTC0");
  struct Case {
    int64_t seconds;
    long nanoseconds;
    int hour, minute, second, hundredths, day, month, year;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 1, 1, 1970},
      {1767225599, 999'999'999, 23, 59, 59, 99, 31, 12, 2025},  // the last instant of 2025
      {1767225600, 5'000'000, 0, 0, 0, 0, 1, 1, 2026},          // 5 ms is no hundredth yet
      {1798148096, 120'000'000, 21, 34, 56, 12, 24, 12, 2026},
  };
  for (const Case& c : cases) {
    const LocalTime t = local_time_at(c.seconds, c.nanoseconds);
    EXPECT_EQ(t.time.hour, c.hour) << c.seconds;
    EXPECT_EQ(t.time.minute, c.minute) << c.seconds;
    EXPECT_EQ(t.time.second, c.second) << c.seconds;
    EXPECT_EQ(t.time.hundredths, c.hundredths) << c.seconds;
    EXPECT_EQ(t.date.day, c.day) << c.seconds;
    EXPECT_EQ(t.date.month, c.month) << c.seconds;
    EXPECT_EQ(t.date.year, c.year) << c.seconds;
  }
}

TEST(SystemClock, LocalZoneIsApplied) {
  InTimeZone three_east("XYZ-3");  // three hours east of Greenwich
  const LocalTime t = local_time_at(1767225600, 0);
  EXPECT_EQ(t.time.hour, 3);
  EXPECT_EQ(t.date.day, 1);
  EXPECT_EQ(t.date.year, 2026);
}

TEST(SystemClock, NowAgreesWithTheCLibrary) {
  // Read the C library's clock around ours; retry should a second tick over in between.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const time_t before = time(nullptr);
    const LocalTime now = system_local_time();
    if (time(nullptr) != before) continue;
    struct tm parts {};
    ASSERT_NE(localtime_r(&before, &parts), nullptr);
    EXPECT_EQ(now.time.hour, parts.tm_hour);
    EXPECT_EQ(now.time.minute, parts.tm_min);
    EXPECT_EQ(now.date.day, parts.tm_mday);
    EXPECT_EQ(now.date.year, parts.tm_year + 1900);
    EXPECT_LT(now.time.hundredths, 100);
    return;
  }
  FAIL() << "the clock kept ticking over";
}

}  // namespace
}  // namespace snug::platform
