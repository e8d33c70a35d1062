/*
 * Checks the HID report-descriptor parser and the PreparsedData built from each top-level
 * collection it returns. A fixture parses the phone descriptor into three collections, wraps each
 * in a PreparsedData, and its tests read capabilities, then decode and encode button and value
 * fields against hand-made reports. Small descriptors made with DescriptorBuilder each pin one
 * rule: array slots, unused button bits, the push/pop global stack, and the id byte counted in
 * report lengths. Malformed descriptors must be refused with a reason and no collections, and a
 * seeded loop feeds damaged descriptors and random reports through every accessor.
 */
#include "phone_descriptors.h"

#include "HidPlatform/preparsed_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace HidPlatform;
using HidTest::DescriptorBuilder;

namespace {

// Parses and returns the collections; a failed parse is recorded as a non-fatal failure with the
// parser's error and yields whatever the vector holds, so callers check the count or use at()
// before indexing.
std::vector<TopLevelCollection> parsed(const std::vector<uint8_t>& bytes)
{
    std::vector<TopLevelCollection> collections;
    std::string error;
    EXPECT_TRUE(ReportDescriptor::parse(bytes, collections, error)) << error;
    return collections;
}

// Returns the first button cap on the page whose usageMin..usageMax range covers the usage, or
// null; a range cap such as the keypad's 0xB0..0xBC is found by any usage inside it.
const ButtonCaps* findButton(const std::vector<ButtonCaps>& caps, uint16_t page, uint16_t usage)
{
    for (const ButtonCaps& c : caps)
        if (c.usagePage == page && usage >= c.usageMin && usage <= c.usageMax)
            return &c;
    return nullptr;
}

class PhoneDescriptor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size check is fatal, so on a wrong count SetUp stops before indexing past the end
        // and gtest skips the test body.
        const std::vector<TopLevelCollection> collections = parsed(HidTest::phoneDescriptor());
        ASSERT_EQ(collections.size(), 3u);
        m_Telephony = std::make_unique<PreparsedData>(collections[0]);
        m_Display = std::make_unique<PreparsedData>(collections[1]);
        m_Consumer = std::make_unique<PreparsedData>(collections[2]);
    }

    std::unique_ptr<PreparsedData> m_Telephony;
    std::unique_ptr<PreparsedData> m_Display;
    std::unique_ptr<PreparsedData> m_Consumer;
};

} // namespace

// Lengths include the leading report id byte, and a report type the collection lacks reports
// length zero, as the telephony feature length shows.
TEST_F(PhoneDescriptor, CollectionsCarryTheirOwnPagesLengthsAndCaps)
{
    const Capabilities& telephony = m_Telephony->capabilities();
    EXPECT_EQ(telephony.usagePage, 0x0B);
    EXPECT_EQ(telephony.usage, 0x01);
    EXPECT_EQ(telephony.inputReportByteLength, 4);  // id + 8 buttons + 8 bits + keypad byte
    EXPECT_EQ(telephony.outputReportByteLength, 2); // id + LEDs and ringer
    EXPECT_EQ(telephony.featureReportByteLength, 0);
    EXPECT_EQ(m_Display->capabilities().usagePage, 0xFF99);
    EXPECT_EQ(m_Display->capabilities().outputReportByteLength, 21);
    EXPECT_EQ(m_Display->capabilities().featureReportByteLength, 4);
    EXPECT_EQ(m_Consumer->capabilities().usagePage, 0x0C);
    EXPECT_EQ(m_Consumer->capabilities().inputReportByteLength, 2);

    std::vector<ButtonCaps> input;
    ASSERT_EQ(m_Telephony->getButtonCaps(ReportType::Input, input), Status::Success);
    const ButtonCaps* hook = findButton(input, 0x0B, 0x20);
    const ButtonCaps* mute = findButton(input, 0x0B, 0x2F);
    const ButtonCaps* keypad = findButton(input, 0x0B, 0xB5);
    const ButtonCaps* prog = findButton(input, 0x09, 0x07);
    ASSERT_TRUE(hook && mute && keypad && prog);
    EXPECT_TRUE(hook->isAbsolute);
    EXPECT_FALSE(mute->isAbsolute);
    EXPECT_EQ(hook->reportId, 1);
    EXPECT_TRUE(keypad->isRange);
    EXPECT_EQ(keypad->usageMin, 0xB0);
    EXPECT_EQ(keypad->usageMax, 0xBC);

    // The index-based expectations rely on the value caps coming back in descriptor order.
    std::vector<ValueCaps> values;
    ASSERT_EQ(m_Display->getValueCaps(ReportType::Output, values), Status::Success);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1].usageMin, 0xFF1C);
    EXPECT_EQ(values[1].logicalMin, -1);
    EXPECT_EQ(values[2].reportCount, 16);
    EXPECT_EQ(values[2].bitSize, 8);
}

// The decoded list holds only usages of the asked page: the programmable button sits on page 0x09
// and is returned by a second call.
TEST_F(PhoneDescriptor, InputReportDecodesPressedButtonsPerPage)
{
    // hook, phone mute, line busy tone, programmable button, keypad 2
    const uint8_t report[] = {1, 0x01 | 0x08, 0x01 | 0x02, 3};
    std::vector<uint16_t> usages;
    ASSERT_EQ(m_Telephony->getUsages(ReportType::Input, 0x0B, usages, report, sizeof report), Status::Success);
    EXPECT_EQ(usages, (std::vector<uint16_t>{0x20, 0x2F, 0x97, 0xB2}));
    ASSERT_EQ(m_Telephony->getUsages(ReportType::Input, 0x09, usages, report, sizeof report), Status::Success);
    EXPECT_EQ(usages, std::vector<uint16_t>{0x07});
    EXPECT_EQ(m_Telephony->maxUsageListLength(ReportType::Input, 0x0B), 10u);

    // A report whose id byte matches no input report of this collection is refused rather than
    // decoded.
    const uint8_t otherReport[] = {5, 0, 0, 0};
    EXPECT_EQ(m_Telephony->getUsages(ReportType::Input, 0x0B, usages, otherReport, sizeof otherReport),
              Status::IncompatibleReportId);
    EXPECT_EQ(m_Telephony->getUsages(ReportType::Input, 0x0C, usages, report, sizeof report), Status::UsageNotFound);
    // One byte short of the four-byte input length is refused before any field is read.
    EXPECT_EQ(m_Telephony->getUsages(ReportType::Input, 0x0B, usages, report, 3), Status::InvalidReportLength);
}

TEST_F(PhoneDescriptor, ButtonWritesFollowReportIdRules)
{
    // Byte 0 is the id; starting at zero lets setUsage fill it in, after which further writes must
    // agree with it.
    uint8_t report[2] = {0, 0};
    ASSERT_EQ(m_Telephony->setUsage(ReportType::Output, 0x08, 0x17, report, 2), Status::Success);
    EXPECT_EQ(report[0], 2); // a zeroed report takes the id of the usage's report
    EXPECT_EQ(report[1], 0x01);
    // 0x9E lives in the same byte at bit 0x40, so the earlier bit survives: 0x01 | 0x40 = 0x41.
    ASSERT_EQ(m_Telephony->setUsage(ReportType::Output, 0x0B, 0x9E, report, 2), Status::Success);
    EXPECT_EQ(report[1], 0x41);
    EXPECT_EQ(m_Telephony->unsetUsage(ReportType::Output, 0x08, 0x17, report, 2), Status::Success);
    EXPECT_EQ(report[1], 0x40);
    // Clearing a bit that is already clear is reported, not ignored.
    EXPECT_EQ(m_Telephony->unsetUsage(ReportType::Output, 0x08, 0x17, report, 2), Status::ButtonNotPressed);

    // With the id now 7, the feature and length cases below must still yield their own statuses,
    // so the test requires those checks to come before the id match.
    report[0] = 7;
    EXPECT_EQ(m_Telephony->setUsage(ReportType::Output, 0x08, 0x09, report, 2), Status::IncompatibleReportId);
    EXPECT_EQ(m_Telephony->setUsage(ReportType::Output, 0x08, 0x4B, report, 2), Status::UsageNotFound);
    EXPECT_EQ(m_Telephony->setUsage(ReportType::Feature, 0x08, 0x09, report, 2), Status::ReportDoesNotExist);
    EXPECT_EQ(m_Telephony->setUsage(ReportType::Output, 0x08, 0x09, report, 3), Status::InvalidReportLength);
}

TEST_F(PhoneDescriptor, ValuesAreScaledSignedAndArraysCopied)
{
    uint8_t report[21] = {};
    // A signed value is stored in the field's bits, so -1 shows as both low bits of byte 4, and
    // reading it back sign-extends to -1.
    ASSERT_EQ(m_Display->setScaledUsageValue(ReportType::Output, 0xFF99, 0xFF1C, -1, report, 21), Status::Success);
    EXPECT_EQ(report[0], 3);
    EXPECT_EQ(report[4] & 0x03, 0x03);
    int32_t value = 0;
    ASSERT_EQ(m_Display->getScaledUsageValue(ReportType::Output, 0xFF99, 0xFF1C, value, report, 21), Status::Success);
    EXPECT_EQ(value, -1);
    // 2 lies above the field's logical range and is refused rather than truncated.
    EXPECT_EQ(m_Display->setScaledUsageValue(ReportType::Output, 0xFF99, 0xFF1C, 2, report, 21), Status::ValueOutOfRange);
    // Scalar setters refuse an array field, and the array setter below refuses a scalar one, each
    // with its own status.
    EXPECT_EQ(m_Display->setScaledUsageValue(ReportType::Output, 0xFF99, 0xFF2C, 1, report, 21), Status::IsValueArray);

    const uint8_t text[16] = {'H', 0, 'i', 0};
    ASSERT_EQ(m_Display->setUsageValueArray(ReportType::Output, 0xFF99, 0xFF2C, text, 16, report, 21), Status::Success);
    EXPECT_EQ(report[5], 'H');
    EXPECT_EQ(report[7], 'i');
    // The array field is 16 counts of 8 bits, so a 15-byte source is too small and is refused
    // instead of padded.
    EXPECT_EQ(m_Display->setUsageValueArray(ReportType::Output, 0xFF99, 0xFF2C, text, 15, report, 21),
              Status::BufferTooSmall);
    EXPECT_EQ(m_Display->setUsageValueArray(ReportType::Output, 0xFF99, 0xFF11, text, 16, report, 21),
              Status::NotValueArray);

    uint8_t feature[4] = {};
    // Multi-byte values are written little-endian: 0x0409 becomes 0x09 in byte 1 and 0x04 in byte
    // 2, after the id 4.
    ASSERT_EQ(m_Display->setScaledUsageValue(ReportType::Feature, 0xFF99, 0x64, 0x0409, feature, 4), Status::Success);
    EXPECT_EQ(feature[0], 4);
    EXPECT_EQ(feature[1], 0x09);
    EXPECT_EQ(feature[2], 0x04);
}

TEST(ReportDescriptor, ArraySlotsFillAndEmpty)
{
    DescriptorBuilder d;
    d.usagePage(0x0B).usage(0x01).application();
    // Two 8-bit array slots where value 1 stands for 0xB0, so a usage is written as usage - 0xB0 +
    // 1: 0xB1 gives 2 and 0xBC gives 13.
    d.logical(1, 13).usageRange(0xB0, 0xBC).reportSize(8).reportCount(2).input(DescriptorBuilder::Array);
    d.endCollection();
    const PreparsedData data(parsed(d.bytes()).at(0));
    EXPECT_FALSE(data.collection().usesReportIds);
    // One id byte plus two slot bytes, counted even though the descriptor declares no report ids.
    EXPECT_EQ(data.capabilities().inputReportByteLength, 3);
    uint8_t report[3] = {};
    EXPECT_EQ(data.setUsage(ReportType::Input, 0x0B, 0xB1, report, 3), Status::Success);
    EXPECT_EQ(data.setUsage(ReportType::Input, 0x0B, 0xBC, report, 3), Status::Success);
    // Both slots are taken, so a third usage has nowhere to go.
    EXPECT_EQ(data.setUsage(ReportType::Input, 0x0B, 0xB3, report, 3), Status::BufferTooSmall);
    EXPECT_EQ(report[0], 0); // unnumbered reports keep a zero id byte
    EXPECT_EQ(report[1], 2);
    EXPECT_EQ(report[2], 13);
    // Unsetting empties the slot holding 0xB1, leaving 0xBC as the only pressed usage.
    EXPECT_EQ(data.unsetUsage(ReportType::Input, 0x0B, 0xB1, report, 3), Status::Success);
    std::vector<uint16_t> usages;
    ASSERT_EQ(data.getUsages(ReportType::Input, 0x0B, usages, report, 3), Status::Success);
    EXPECT_EQ(usages, std::vector<uint16_t>{0xBC});
}

// Bits of a button field beyond its usages name no button: pressed, they add nothing, and no
// button is told twice.
TEST(ReportDescriptor, ButtonBitsBeyondTheUsagesAreNotReported)
{
    DescriptorBuilder d;
    d.usagePage(0x0B).usage(0x01).application();
    d.logical(0, 1).usageRange(0x20, 0x22).reportSize(1).reportCount(5).input(DescriptorBuilder::Variable);
    d.padding(0x80, 3);
    d.endCollection();
    const PreparsedData data(parsed(d.bytes()).at(0));
    // All five field bits are set, yet only the three named usages come back, and the maximum list
    // length counts usages, not bits.
    const uint8_t report[] = {0, 0x1F};
    std::vector<uint16_t> usages;
    ASSERT_EQ(data.getUsages(ReportType::Input, 0x0B, usages, report, sizeof report), Status::Success);
    EXPECT_EQ(usages, (std::vector<uint16_t>{0x20, 0x21, 0x22}));
    EXPECT_EQ(data.maxUsageListLength(ReportType::Input, 0x0B), 3u);
}

TEST(ReportDescriptor, GlobalStackExtendedUsagesAndNestedCollections)
{
    DescriptorBuilder d;
    d.usagePage(0xFFA9).usage(0x01).application();
    // push saves the global state with page 0xFFA9 and pop restores it, so the page 0x08 set
    // inside must not reach the extended usage after the pop.
    d.push().usagePage(0x08).usage(0x09).logicalCollection();
    d.buttons(0x90, {0x17});
    d.endCollection().pop();
    // An extended usage carries its own page, 0xFF08, which the cap must report instead of the
    // current global page.
    d.extendedUsage(0xFF08, 0x21).logical(0, 1).reportSize(1).reportCount(1).output(DescriptorBuilder::Variable);
    d.padding(0x90, 6);
    d.endCollection();
    const PreparsedData data(parsed(d.bytes()).at(0));
    std::vector<ButtonCaps> caps;
    data.getButtonCaps(ReportType::Output, caps);
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0].usagePage, 0x08);
    EXPECT_EQ(caps[0].linkCollection, 1);
    EXPECT_EQ(caps[0].linkUsage, 0x09);
    EXPECT_EQ(caps[1].usagePage, 0xFF08);
    EXPECT_EQ(caps[1].usageMin, 0x21);
    // The application collection and the nested logical one make two link nodes; the nested
    // button's linkCollection index 1 points at the latter.
    EXPECT_EQ(data.capabilities().numberLinkCollectionNodes, 2);
    EXPECT_EQ(data.capabilities().outputReportByteLength, 2);
}

TEST(ReportDescriptor, ReportLengthCountsTheIdByteEvenWithoutIds)
{
    DescriptorBuilder d;
    d.usagePage(0xFF00).usage(0x01).application();
    d.usage(0x02).logical(0, 255).reportSize(8).reportCount(64).output(DescriptorBuilder::Variable);
    d.endCollection();
    // 64 data bytes plus the id byte, which is counted though no report ids are declared.
    EXPECT_EQ(PreparsedData(parsed(d.bytes()).at(0)).capabilities().outputReportByteLength, 65);
}

struct MalformedCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

class MalformedDescriptor : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDescriptor, IsRefusedWithAReason)
{
    std::vector<TopLevelCollection> collections;
    std::string error;
    EXPECT_FALSE(ReportDescriptor::parse(GetParam().bytes, collections, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(collections.empty());
}

// Each case's name becomes its test-name suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDescriptor,
    ::testing::Values(MalformedCase{"empty", {}},
                      MalformedCase{"truncatedItem", {0x05, 0x0B, 0x09, 0x01, 0xA1, 0x01, 0x26, 0xFF}},
                      MalformedCase{"endWithoutCollection", {0x05, 0x0B, 0xC0}},
                      MalformedCase{"unclosedCollection", {0x05, 0x0B, 0x09, 0x01, 0xA1, 0x01}},
                      MalformedCase{"popWithoutPush", {0xB4}},
                      MalformedCase{"reportIdZero", {0x05, 0x0B, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
                      MalformedCase{"dataOutsideCollection", {0x09, 0x20, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02}},
                      MalformedCase{"maximumWithoutMinimum", {0x05, 0x0B, 0x09, 0x01, 0xA1, 0x01, 0x29, 0x05, 0xC0}},
                      MalformedCase{"hugeReport", {0x05, 0x0B, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x20, 0x75, 0xFF,
                                                   0x96, 0xFF, 0x7F, 0x81, 0x02, 0xC0}},
                      MalformedCase{"truncatedLongItem", {0xFE, 0x10}}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Damaged descriptors and garbage reports are refused or decoded, never a crash.
TEST(ReportDescriptor, SurvivesDamagedDescriptorsAndGarbageReports)
{
    // A fixed seed makes every run damage the descriptor the same way, so a failure repeats.
    std::mt19937 random(20261209);
    const std::vector<uint8_t> original = HidTest::phoneDescriptor();
    int parsedCount = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = original;
        // One to four random bytes are overwritten per round.
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            bytes[random() % bytes.size()] = uint8_t(random());
        // Every third round also cuts the descriptor to fewer bytes than it had, possibly to none.
        if (round % 3 == 0)
            bytes.resize(random() % bytes.size());
        std::vector<TopLevelCollection> collections;
        std::string error;
        if (!ReportDescriptor::parse(bytes, collections, error))
            continue;
        // Return statuses below are ignored on purpose: only a crash or memory fault fails, and
        // the count at the end checks that some damaged descriptors still reached the decoding
        // calls.
        ++parsedCount;
        for (const TopLevelCollection& collection : collections) {
            const PreparsedData data(collection);
            for (const ReportType type : {ReportType::Input, ReportType::Output, ReportType::Feature}) {
                std::vector<uint8_t> report(data.reportByteLength(type));
                for (uint8_t& byte : report)
                    byte = uint8_t(random());
                // A report type the collection lacks has length zero and is skipped.
                if (report.empty())
                    continue;
                std::vector<ButtonCaps> buttons;
                data.getButtonCaps(type, buttons);
                std::vector<uint16_t> usages;
                for (const ButtonCaps& caps : buttons) {
                    data.getUsages(type, caps.usagePage, usages, report.data(), report.size());
                    // Writes go to usageMax and usageMin so both ends of each range are exercised
                    // on random bytes.
                    data.setUsage(type, caps.usagePage, caps.usageMax, report.data(), report.size());
                    data.unsetUsage(type, caps.usagePage, caps.usageMin, report.data(), report.size());
                }
                std::vector<ValueCaps> values;
                data.getValueCaps(type, values);
                // The same zeroed 256-byte source is offered to every value cap, array or not.
                uint8_t array[256] = {};
                for (const ValueCaps& caps : values) {
                    int32_t value = 0;
                    data.getScaledUsageValue(type, caps.usagePage, caps.usageMin, value, report.data(), report.size());
                    data.setScaledUsageValue(type, caps.usagePage, caps.usageMin, int32_t(random()), report.data(),
                                             report.size());
                    data.setUsageValueArray(type, caps.usagePage, caps.usageMin, array, sizeof array, report.data(),
                                            report.size());
                }
            }
        }
    }
    EXPECT_GT(parsedCount, 0);
}
