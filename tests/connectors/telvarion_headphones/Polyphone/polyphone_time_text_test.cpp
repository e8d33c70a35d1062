/*
 * Checks the duration text, the picture format and the seconds-between count on their own.
 * Durations show minutes within the hour, then seconds. The format accepts only a picture of
 * exactly two unsigned numbers that fits the field.
 */
#include "telvarion_headphones/clock.h"
#include "Polyphone/polyphone_time_text.h"

#include <gtest/gtest.h>

using Connector::PolyphoneTimeText;

namespace {

struct DurationCase
{
    std::uint64_t seconds;
    const char16_t* expected;
};

class CallDuration : public ::testing::TestWithParam<DurationCase>
{
};

} // namespace

TEST_P(CallDuration, ShowsMinutesWithinTheHour)
{
    Platform::WString text;
    // Minutes are taken within the hour: 3665 s is 61 min 5 s, shown " 1:05". 6000 min 7 s gives "
    // 0:07", and 100000 min 1 s gives "40:01".
    ASSERT_TRUE(PolyphoneTimeText::duration(u"%2u:%02u", GetParam().seconds, text));
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Durations, CallDuration,
                         ::testing::Values(DurationCase{0, u" 0:00"}, DurationCase{65, u" 1:05"},
                                           DurationCase{3599, u"59:59"}, DurationCase{3600, u" 0:00"},
                                           DurationCase{3665, u" 1:05"}, DurationCase{6000 * 60 + 7, u" 0:07"},
                                           DurationCase{100000ull * 60 + 1, u"40:01"}));

TEST(TimeText, RefusesPicturesThatAreNotTwoNumbers)
{
    Platform::WString text = u"kept";
    for (const char16_t* picture : {u"%s:%s", u"%2u", u"%u:%u:%u", u"%n%u", u"%2u:%02x"})
        EXPECT_FALSE(PolyphoneTimeText::format(picture, 1, 2, text)) << std::string(picture, picture + 3);
    // A refused picture, null included, leaves the text as it was.
    EXPECT_FALSE(PolyphoneTimeText::format(nullptr, 1, 2, text));
    EXPECT_EQ(text, u"kept");
    EXPECT_TRUE(PolyphoneTimeText::format(u"%02u.%02u h", 9, 5, text));
    EXPECT_EQ(text, u"09.05 h");
    // Nine characters fit the field, ten do not.
    EXPECT_TRUE(PolyphoneTimeText::format(u"%02u:%02u hrs", 9, 5, text));
    EXPECT_EQ(text, u"09:05 hrs");
    EXPECT_FALSE(PolyphoneTimeText::format(u"%02u:%02u hrs.", 9, 5, text));
}

TEST(SecondsBetween, CountsAcrossMidnightAndNeverGoesBack)
{
    Platform::LocalTime start{2026, 12, 4, 31, 23, 59, 30, 0};
    Platform::LocalTime end{2027, 1, 5, 1, 0, 1, 5, 0};
    // From 23:59:30 to 00:01:05 the next day is 30 s to midnight plus 65 s, which is 95.
    EXPECT_EQ(Connector::secondsBetween(start, end), 95u);
    // An end before the start counts as zero.
    EXPECT_EQ(Connector::secondsBetween(end, start), 0u);
    EXPECT_EQ(Connector::secondsBetween(Platform::LocalTime(), end), 0u); // no start time yet
}
