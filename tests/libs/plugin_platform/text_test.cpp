/*
 * Tests the platform text helpers with GoogleTest: decoding UTF-8 into wide strings, run case by
 * case through a parameterized suite, encoding back to UTF-8, copying and narrowing wide strings,
 * and a printf-like formatter. That formatter takes %ws for wide texts and escapes control and
 * direction characters in the texts it inserts. Each test calls a helper directly and compares its
 * output with literals.
 */
#include "Platform/text_format.h"
#include "Platform/wide_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One row of the suite: expected is compared only when valid is true, and label names the
// instance.
struct DecodeCase
{
    const char* label;
    std::string input;
    bool valid;
    Platform::WString expected;
};

class Utf8ToWide : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(Utf8ToWide, DecodesOrRejects)
{
    const DecodeCase& c = GetParam();
    Platform::WString result;
    // The length is passed explicitly, so the embedded zero of stopsAtTerminator reaches the
    // decoder; the return value tells whether the input was accepted.
    EXPECT_EQ(Platform::utf8ToWide(c.input.data(), c.input.size(), result), c.valid);
    if (c.valid) {
        EXPECT_EQ(result, c.expected);
    }
}

// The last argument names each instance after its label, so labels must be unique and usable as
// test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToWide,
    ::testing::Values(DecodeCase{"ascii", "Ab 1", true, u"Ab 1"},
                      DecodeCase{"twoAndThreeBytes", "M\xC3\xBCller \xE2\x82\xAC", true, u"M\u00FCller \u20AC"},
                      DecodeCase{"fourBytesBecomeSurrogatePair", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
                      DecodeCase{"sequenceCutAtEndIsDropped", "ab\xC3", true, u"ab"},
                      DecodeCase{"cutThreeByteSequenceIsDropped", "ab\xE2\x82", true, u"ab"},
                      DecodeCase{"stopsAtTerminator", std::string("ab\0cd", 5), true, u"ab"},
                      DecodeCase{"strayContinuation", "a\x80", false, u""},
                      DecodeCase{"overlong", "\xC0\xAF", false, u""},
                      DecodeCase{"encodedSurrogate", "\xED\xA0\x80", false, u""},
                      DecodeCase{"badContinuation", "\xC3\x41", false, u""},
                      DecodeCase{"latin1Byte", "M\xFCller", false, u""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.label); });

TEST(WideToUtf8, EncodesEachUnitAndStopsAtSurrogateOrFFFF)
{
    EXPECT_EQ(Platform::wideToUtf8(u"A\u00FC\u20AC"), "A\xC3\xBC\xE2\x82\xAC");
    // The emoji takes two UTF-16 units, a surrogate pair, and encoding stops at the first of them,
    // leaving "ab".
    EXPECT_EQ(Platform::wideToUtf8(u"ab\U0001F600cd"), "ab");
    EXPECT_EQ(Platform::wideToUtf8(u"ab\uFFFFcd"), "ab");
    EXPECT_EQ(Platform::wideToUtf8(nullptr), "");
}

TEST(WideHelpers, CopyTerminatesAndNarrowKeepsLowBytes)
{
    char16_t target[4];
    // A capacity of 4 holds three units plus the terminator, so 3 is returned.
    EXPECT_EQ(Platform::copyWide(target, 4, u"abcdef"), 3u);
    EXPECT_EQ(Platform::WString(target), u"abc");
    EXPECT_EQ(Platform::copyWide(target, 4, nullptr), 0u);
    EXPECT_EQ(target[0], 0);
    // Each unit keeps only its low byte: U+0132 gives 0x32 and U+4E35 gives 0x35.
    EXPECT_EQ(Platform::narrowLowBytes(u"1\u0132\u4E35"), std::string("1\x32\x35"));
}

TEST(FormatText, HandlesWideTextsAndPlainConversions)
{
    char buffer[128];
    // 1ULL << 40 is 1099511627776; 255 under %08x is 000000ff.
    Platform::formatTextV(buffer, sizeof buffer, "%ws|%5s|%-3d|%llu|%c|%08x|%%", u"n\u00E4me", "ab", 7, 1ULL << 40, 'x', 255u);
    EXPECT_STREQ(buffer, "n\xC3\xA4me|   ab|7  |1099511627776|x|000000ff|%");
}

// A name from an account or a line from the client is one log line, whatever it holds.
TEST(FormatText, WritesTextsWithWhatWouldSteerEscaped)
{
    char buffer[256];
    Platform::formatTextV(buffer, sizeof buffer, "%ws|%s|%ws", u"Bob\n2024 [ERROR] forged\x1b[2J", "uri\r\xff",
                          u"inv\u202Efdp.sh");
    EXPECT_STREQ(buffer, "Bob\\x0a2024 [ERROR] forged\\x1b[2J|uri\\x0d\\xff|inv\\u202efdp.sh");
    // The line breaks of the format itself are the program's own.
    Platform::formatTextV(buffer, sizeof buffer, "%s\r\n", "path");
    EXPECT_STREQ(buffer, "path\r\n");
}

TEST(FormatText, CopiesUnknownConversionsAndCutsToCapacity)
{
    char buffer[8];
    Platform::formatTextV(buffer, sizeof buffer, "%y%wd");
    EXPECT_STREQ(buffer, "%y%wd");
    Platform::formatTextV(buffer, sizeof buffer, "%s", "0123456789");
    // Eight bytes keep seven characters plus the terminator.
    EXPECT_STREQ(buffer, "0123456");
    Platform::formatTextV(buffer, sizeof buffer, "%ws", static_cast<const char16_t*>(nullptr));
    EXPECT_STREQ(buffer, "");
}

} // namespace
