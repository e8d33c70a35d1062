/*
 * Checks the Polyphone handler end to end on the fixture. It covers what the handler tells the
 * client and how keypad, hook, Prog, Hold and Redial presses become dialled numbers, DTMF and hold
 * commands. It also checks which screens, fields, lamps and icons the phone is given as calls
 * ring, open and end. Parameterised suites run call durations from several start seconds and the
 * handler on each phone model. Last come direct checks of the HID usage tables and of how text is
 * split into display chunks.
 */
#include "polyphone_fixture.h"

#include "Polyphone/polyphone_communication.h"
#include "Polyphone/polyphone_usage_manager.h"
#include "telvarion_hid/locale_id.h"

#include "TelvarionApi/event.h"

#include <fstream>
#include <iterator>

namespace PhoneFixture {

using Connector::Polyphone;
using TelvarionApi::CommandKind;
using TelvarionApi::Event;

// Compares the identity the handler gave the peer when it connected, and its answers for a
// supported and an unsupported product.
TEST_F(PolyphoneTest, IntroducesItselfToTheClient)
{
    const TelvarionApi::ConnectionInfo info = m_Peer.connectionInfo();
    EXPECT_EQ(info.uuid().str(), "5D2E7A91-3B4C-4F6E-9A1D-C07B28E4F3A5");
    EXPECT_EQ(info.version().str(), "1.0.0");
    const auto& properties = info.properties();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties.at("name").value.str(), "Polycom device Add-in");
    EXPECT_EQ(properties.at("vendor").value.str(), "Marlowane Inc");
    EXPECT_EQ(properties.at("description").language, "en");
    EXPECT_EQ(m_Phone->GetEventMask(), 15u);
    EXPECT_STREQ(m_Phone->GetLogFileName(), "TelvarionPolyphoneLog.txt");
    EXPECT_TRUE(m_Phone->IsSupportedDevice(0x095D, 0x9300));
    EXPECT_FALSE(m_Phone->IsSupportedDevice(0x095D, 0x9202));
    EXPECT_FALSE(m_Phone->IsSupportedUsagePage(0x000C));
}

TEST_F(PolyphoneTest, TheTwentyFirstDigitIsIgnoredAndALonePoundIsADigit)
{
    // Without digits, '#' is stored as a digit instead of dialling, so nothing is sent.
    key('#');
    EXPECT_EQ(digits(), "#");
    EXPECT_TRUE(dialled().empty());
    // With the '#' these make 20 characters, the most the number holds.
    keys("1234567890123456789");
    ASSERT_EQ(digits(), "#1234567890123456789");
    // A 21st key changes nothing, neither the digits nor the display.
    key('5');
    EXPECT_EQ(digits(), "#1234567890123456789");
    EXPECT_EQ(m_Display.screen, Polyphone::DialScreen);
    EXPECT_EQ(m_Display.field(Polyphone::Number), "#1234567890123456789");
    EXPECT_EQ(m_Display.field(Polyphone::CallStatus), "Enter a number to dial");

    // With digits, '#' dials them.
    key('#');
    EXPECT_EQ(dialled(), std::vector<std::string>{"#1234567890123456789"});
}

TEST_F(PolyphoneTest, AKeyPastTheKeypadIsRefused)
{
    // Thirteen keys: 0-9, "*", "#" and the one the phone names A; the HID layer hands over
    // whatever index a report carries.
    for (const std::uint8_t index : {std::uint8_t(13), std::uint8_t(14), std::uint8_t(255)}) {
        // Called directly, not through a report, so an index the keypad lacks reaches the handler
        // unchanged; 12 is the last index kept.
        m_Phone->HandleDeviceKeyPress(index, false);
        EXPECT_TRUE(digits().empty()) << int(index);
    }
    m_Phone->HandleDeviceKeyPress(12, false);
    EXPECT_EQ(digits(), "A");
}

TEST_F(PolyphoneTest, DigitsOnHookNeverHotDialButLiftingTheHandsetDialsAtOnce)
{
    keys("123");
    // Five seconds on hook, and the hot-dial timeout never fires there.
    for (int second = 0; second < 5; ++second)
        advance(1000);
    EXPECT_TRUE(dialled().empty());

    liftHandset();
    EXPECT_EQ(dialled(), std::vector<std::string>{"123"});
    EXPECT_EQ(m_Audio->openCount(), 0); // digits were there: no dial tone
}

TEST_F(PolyphoneTest, OffHookDigitsHotDialOnceAfterTwoSeconds)
{
    liftHandset();
    keys("55");
    advance(1000);
    advance(1000); // 2000 ms: not yet more than the timeout
    EXPECT_TRUE(dialled().empty());
    // At 3000 ms the wait exceeds the timeout, and the number goes out.
    advance(1000);
    EXPECT_EQ(dialled(), std::vector<std::string>{"55"});
    EXPECT_TRUE(m_Display.offHookLed);

    // The client has not reported the call yet: the number is not dialled again.
    for (int second = 0; second < 4; ++second)
        advance(1000);
    EXPECT_EQ(dialled().size(), 1u);
}

TEST_F(PolyphoneTest, LiftingTheHandsetWithoutDigitsPlaysTheDialToneUntilAKey)
{
    liftHandset();
    EXPECT_EQ(m_Display.screen, Polyphone::DialScreen);
    // Lifting with no digits opens the audio backend once for the dial tone, and the first key
    // closes it.
    EXPECT_EQ(m_Audio->openCount(), 1);
    EXPECT_EQ(m_Audio->openNow(), 1);
    key('4');
    EXPECT_EQ(m_Audio->openNow(), 0);
    hangUp();
    // Hanging up clears the digits typed off hook and goes home.
    EXPECT_EQ(digits(), "");
    EXPECT_EQ(m_Display.screen, Polyphone::HomeScreen);
}

TEST_F(PolyphoneTest, EveryKeySendsDtmfDuringAnOpenCall)
{
    incomingCall("Ada");
    liftHandset();
    ASSERT_EQ(commands(CommandKind::AnswerCall).size(), 1u);
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOpen);

    const std::string all = "0123456789*#A";
    // All thirteen keys go out as DTMF in order; none lands in the digits or starts a call.
    keys(all);
    std::string sent;
    for (const TelvarionApi::Command& command : commands(CommandKind::SendDtmf))
        sent += command.character;
    EXPECT_EQ(sent, all);
    EXPECT_EQ(digits(), "");
    EXPECT_TRUE(dialled().empty());
}

TEST_F(PolyphoneTest, CallEndedShowsThreeSecondsThenHome)
{
    incomingCall("Ada");
    liftHandset();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOpen);
    EXPECT_EQ(m_Display.screen, Polyphone::InCallScreen);
    EXPECT_EQ(m_Display.field(Polyphone::OtherPartyInfo), "In call");

    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallClosed);
    EXPECT_EQ(m_Display.screen, Polyphone::CallEndedScreen);
    EXPECT_EQ(m_Display.field(Polyphone::CallStatus), "Call ended");
    EXPECT_FALSE(m_Display.offHookLed);

    // Clearing the list records only screens drawn from here on.
    m_Display.screens.clear();
    advance(1000);
    advance(1000);
    EXPECT_TRUE(m_Display.screens.empty()) << "the call-ended screen is not redrawn";
    // At three seconds the home screen is drawn, with the name and presence queued in SetUp.
    advance(1000);
    ASSERT_FALSE(m_Display.screens.empty());
    EXPECT_EQ(m_Display.screens.front(), Polyphone::HomeScreen);
    EXPECT_EQ(m_Display.field(Polyphone::LocalUserName), "Dana Desk");
    EXPECT_EQ(m_Display.field(Polyphone::LocalUserInfo), "Available");
}

// The call starts at the given second of the minute, by the clock the phone shows its
// duration by: whatever the second, the phone refreshes the duration as it goes on.
class CallDuration : public PolyphoneTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(CallDuration, ShowsMinutesWithinTheHour)
{
    // Only the second of the minute changes, and the call then opens at that second.
    Platform::LocalTime start = m_Clock.localTime();
    start.second = static_cast<std::uint16_t>(GetParam());
    m_Clock.setTo(start);
    incomingCall("Ada");
    liftHandset();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOpen);
    advance(65 * 1000);
    EXPECT_EQ(m_Display.field(Polyphone::Duration), " 1:05");
    // 65 + 3599 = 3664 s, which is 61 min 4 s; only minutes within the hour show, so the field
    // reads " 1:04".
    advance(3599 * 1000);
    EXPECT_EQ(m_Display.field(Polyphone::Duration), " 1:04");
    advance(1000); // 61 minutes and 5 seconds
    EXPECT_EQ(m_Display.field(Polyphone::Duration), " 1:05");

    // The call-ended screen shows the final duration the same way.
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallClosed);
    EXPECT_EQ(m_Display.screen, Polyphone::CallEndedScreen);
    EXPECT_EQ(m_Display.field(Polyphone::Duration), " 1:05");
}

// The call starts at the top of the minute, at its last second and at two seconds between.
INSTANTIATE_TEST_SUITE_P(StartSecond, CallDuration, ::testing::Values(0, 25, 30, 59));

TEST_F(PolyphoneTest, AChangeOfCurrentCallIsNotDrawnOverTheCallEndedScreen)
{
    incomingCall("Ada");
    liftHandset();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOpen);
    // A second caller rings while the first call is open, then the first ends.
    const TelvarionApi::Call second("sip:8@example.org", 8, TelvarionApi::CallIncoming, TelvarionApi::CallAudio);
    m_Peer.queue(Event::newCall(second));
    m_Peer.queue(Event::callStateChanged(second, TelvarionApi::CallRinging));
    turn();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOpen);
    m_Display.screens.clear();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallClosed);
    EXPECT_EQ(m_Display.screen, Polyphone::CallEndedScreen);
    // Closing the first call draws the call-ended screen and then NoScreen, in that order, and
    // nothing else.
    EXPECT_EQ(m_Display.screens, (std::vector<int>{Polyphone::CallEndedScreen, Polyphone::NoScreen}));

    for (int second = 0; second < 3; ++second)
        advance(1000);
    // After the three seconds an incoming screen has been drawn, and the last screen recorded is
    // NoScreen.
    EXPECT_EQ(m_Display.screens.back(), Polyphone::NoScreen);
    EXPECT_NE(std::find(m_Display.screens.begin(), m_Display.screens.end(), Polyphone::IncomingScreen),
              m_Display.screens.end());
}

TEST_F(PolyphoneTest, SpeedDialMakesAPlusOrCallsVoiceMail)
{
    // Speed dial on key 0 gives '+' rather than 0.
    key('0', true);
    EXPECT_EQ(digits(), "+");
    keys("49");
    key('0', true);
    EXPECT_EQ(digits(), "+4+");
    key('1', true);
    // Speed dial on key 1 asks for voice mail, which dialled() leaves out, so the commands are
    // read directly.
    const auto voiceMail = commands(CommandKind::StartCommunication);
    ASSERT_EQ(voiceMail.size(), 1u);
    EXPECT_EQ(voiceMail.front().number, TelvarionApi::CommunicationVoiceMail);
}

TEST_F(PolyphoneTest, ProgKeyDeletesDigitsAndOnHookReturnsHome)
{
    keys("12");
    pressProg();
    // Prog deletes the last digit, and the display follows.
    EXPECT_EQ(digits(), "1");
    EXPECT_EQ(m_Display.field(Polyphone::Number), "1");
    pressProg();
    EXPECT_EQ(digits(), "");
    // Deleting the last digit on hook goes home.
    EXPECT_EQ(m_Display.screen, Polyphone::HomeScreen);
}

TEST_F(PolyphoneTest, RedialDialsTheStoredNumberAndTheFileIsUtf16)
{
    liftHandset();
    keys("0301#");
    ASSERT_EQ(dialled(), std::vector<std::string>{"0301"});
    std::ifstream file(lastDialPath(), std::ios::binary);
    // The file holds the number as UTF-16 low byte first, two bytes a character with no
    // terminator, so four digits make eight bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), std::string("0\0" "3\0" "0\0" "1\0", 8));
    hangUp();

    // Press and release both go in before one turn, and the stored number is dialled again.
    m_Buttons.redial = true;
    m_Node->inject(inputReport(m_Buttons));
    m_Buttons.redial = false;
    m_Node->inject(inputReport(m_Buttons));
    turn();
    EXPECT_EQ(dialled(), (std::vector<std::string>{"0301", "0301"}));
}

TEST_F(PolyphoneTest, HoldKeyHoldsAndAnswersARingingCall)
{
    incomingCall("Ada");
    pressHold();
    const auto holds = commands(CommandKind::HoldCall);
    ASSERT_EQ(holds.size(), 1u);
    // One press on a ringing call sends a hold with its flag set, and an answer.
    EXPECT_TRUE(holds.front().flag);
    EXPECT_EQ(commands(CommandKind::AnswerCall).size(), 1u);
}

TEST_F(PolyphoneTest, HoldKeyTakesBackTheHoldTheClientMade)
{
    incomingCall("Ada");
    liftHandset();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOpen);
    pressHold();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOnHold);
    // The hold lamp lights once the client reports the call held.
    EXPECT_TRUE(m_Display.holdLed);
    pressHold();
    const auto holds = commands(CommandKind::HoldCall);
    ASSERT_EQ(holds.size(), 2u) << "the second press of the hold key is heard";
    // The first press holds with the flag set; the second takes the call back with the flag clear.
    EXPECT_TRUE(holds.front().flag);
    EXPECT_FALSE(holds.back().flag);
}

TEST_F(PolyphoneTest, TextsAreSentInChunksOfEightAndCutAtTwentyFour)
{
    incomingCall("Abcdefgh"); // exactly eight characters
    EXPECT_EQ(m_Display.field(Polyphone::OtherPartyName), "Abcdefgh");
    // Eight characters fill one chunk, so a second, empty chunk marks the end.
    EXPECT_EQ(m_Display.chunksOfLastText, 2);

    client(Event::contactProperties(Caller, {{"DisplayName", "Abcdefghijklmnopqrstuvwxyz"}}));
    // The link keeps 24 characters of a name; the display takes 24 of any text.
    EXPECT_EQ(m_Display.field(Polyphone::OtherPartyName), "Abcdefghijklmnopqrstuvwx");
}

TEST_F(PolyphoneTest, DisplayInitialisationAndIconsFollowTheClient)
{
    // Only one feature report exists, sent while SetUp initialised the display.
    ASSERT_EQ(m_Features.size(), 1u);
    const std::vector<std::uint8_t>& ids = m_Features.front();
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(ids[0], 4); // report id, then language id and client id
    // Bytes 1 and 2 hold the language id, low byte first.
    EXPECT_EQ(ids[1] | (ids[2] << 8), Connector::LocaleId::userDefault());
    EXPECT_EQ(ids[3], 0);
    // No mute state has been reported yet, so the icon reads -1.
    EXPECT_EQ(m_Display.muteIcon, -1);

    incomingCall("Ada");
    liftHandset();
    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallOpen);
    client(Event::callMuteState(true));
    EXPECT_EQ(m_Display.muteIcon, 1);
    client(Event::voicemailDetails(2, 0, 1, 0));
    EXPECT_TRUE(m_Display.voiceMailIcon);
    EXPECT_EQ(m_Display.muteIcon, 1) << "the voice-mail report leaves the mute icon as it is";

    callState(Caller, TelvarionApi::CallIncoming, TelvarionApi::CallClosed);
    EXPECT_EQ(m_Display.muteIcon, -1) << "a closed call clears the mute icon";
}

class PhoneModels : public PolyphoneTest, public ::testing::WithParamInterface<Model>
{
protected:
    // The model sets the fake node's spec, which SetUp builds from model().
    Model model() const override { return GetParam(); }
};

TEST_P(PhoneModels, DialAndRingWork)
{
    liftHandset();
    keys("77");
    EXPECT_EQ(m_Display.field(Polyphone::Number), "77");
    key('#');
    EXPECT_EQ(dialled(), std::vector<std::string>{"77"});
    hangUp();

    incomingCall("Ada");
    EXPECT_TRUE(m_Display.ringer);
    EXPECT_EQ(m_Display.field(Polyphone::OtherPartyName), "Ada");
    // A model without screen selection draws no screens, so none are recorded while the call
    // rings.
    if (GetParam().screenSelect)
        EXPECT_EQ(m_Display.screen, Polyphone::IncomingScreen);
    else
        EXPECT_TRUE(m_Display.screens.empty());
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneModels,
                         ::testing::Values(Model{"standard", false, true}, Model{"vendorPages", true, true},
                                           Model{"noScreenSelect", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolyphoneUsages, VendorTopLevelPagesUseTheVendorTable)
{
    using Connector::PolyphoneUsageManager;
    using Connector::UsageManager;
    // Each case gives a top-level page and the usage pages expected for the hook, lamp, Prog,
    // volume and screen-select usages.
    const struct
    {
        std::uint16_t topLevelPage;
        std::uint16_t hookPage, ledPage, progPage, consumerPage, displayPage;
    } cases[] = {{0x000B, 0x0B, 0x08, 0x09, 0x0C, 0xFF99},
                 {0xFF99, 0x0B, 0x08, 0x09, 0x0C, 0xFF99},
                 {0xFFA9, 0xFF0B, 0xFF08, 0xFF09, 0xFF0C, 0xFFA9},
                 {0xFF0B, 0xFF0B, 0xFF08, 0xFF09, 0xFF0C, 0xFFA9}};
    // The first two top-level pages give the standard pages with display page 0xFF99; the last two
    // give the vendor set.
    for (const auto& c : cases) {
        const PolyphoneUsageManager usages(c.topLevelPage);
        EXPECT_EQ(usages.getUsage(UsageManager::HookSwitch).usagePage, c.hookPage);
        EXPECT_EQ(usages.getUsage(UsageManager::OffHookLed).usagePage, c.ledPage);
        EXPECT_EQ(usages.getUsage(UsageManager::ProgrammableButton).usagePage, c.progPage);
        EXPECT_EQ(usages.getUsage(UsageManager::VolumeUp).usagePage, c.consumerPage);
        EXPECT_EQ(usages.getUsage(PolyphoneUsageManager::ScreenSelect).usagePage, c.displayPage);
        EXPECT_STREQ(usages.getUsage(PolyphoneUsageManager::OtherPartyNumber).name, "OTHER_PARTY_NUMBER");
    }
    const PolyphoneUsageManager usages(0x000B);
    // An index past the table gives an empty usage, with no name and page 0.
    EXPECT_EQ(usages.getUsage(61).name, nullptr);
    EXPECT_EQ(usages.getUsage(-1).usagePage, 0);
    // This is a reverse lookup: an output usage on the display page gives its name.
    EXPECT_STREQ(usages.findName(HidPlatform::ReportType::Output, 0x89, 0xFF99), "DURATION");
}

TEST(PolyphoneText, ChunksOfEightTheLastMarked)
{
    using Connector::PolyphoneCommunication;
    const struct
    {
        const char16_t* text;
        std::size_t chunks;
    } cases[] = {{u"", 1}, {u"abc", 1}, {u"abcdefgh", 2}, {u"abcdefghi", 2}, {u"abcdefghijklmnop", 3},
                 {u"abcdefghijklmnopqrstuvwx", 4}, {u"abcdefghijklmnopqrstuvwxyz0123", 4}};
    // Chunks come to min(length, 24) / 8 + 1: 8 gives 2, 9 gives 2, and 30 is cut to 24 and gives
    // 4. Only the last chunk is marked.
    for (const auto& c : cases) {
        const auto chunks = PolyphoneCommunication::textChunks(c.text);
        ASSERT_EQ(chunks.size(), c.chunks) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        for (std::size_t i = 0; i < chunks.size(); ++i)
            EXPECT_EQ(chunks[i].last, i + 1 == chunks.size());
    }
    const auto eight = PolyphoneCommunication::textChunks(u"abcdefgh");
    // Each chunk holds eight UTF-16 characters in 16 bytes, low byte first, so the eighth
    // character's low byte sits at index 14.
    EXPECT_EQ(eight[0].bytes[14], 'h');
    EXPECT_EQ(eight[1].bytes, (std::array<std::uint8_t, 16>{}));
    const auto cut = PolyphoneCommunication::textChunks(u"abcdefghijklmnopqrstuvwxyz");
    // The 24th character, 'x', ends the third chunk. The rest is cut, and an empty fourth chunk
    // closes the text.
    EXPECT_EQ(cut[2].bytes[14], 'x');
    EXPECT_EQ(cut[3].bytes, (std::array<std::uint8_t, 16>{}));
}

} // namespace PhoneFixture
