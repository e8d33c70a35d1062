/*
 * Tests how the link keeps its list of calls as client events arrive. It covers which call is
 * current, how a state change for an unknown contact id is matched to a listed call by id or uri,
 * how a new current call is picked when one closes, and how contact properties become a call's
 * display name. Each test connects in SetUp, feeds events through deliver, and then checks the
 * link's getters, the commands sent to the client, the journal of handler calls and the log.
 * addCall replays the events a real call would produce, so later events act on a realistic list.
 * Table-driven suites keep each rule's cases together.
 */
#include "connector_fixture.h"

#include "telvarion_headphones/logger.h"

namespace ConnectorTest {
namespace {

using TelvarionApi::Call;
using TelvarionApi::CallIncoming;
using TelvarionApi::CallOutgoing;
using TelvarionApi::CommandKind;
using TelvarionApi::Event;

// Passes the arguments in the order the Call constructor takes them: uri, then contact id, then
// direction. Direction defaults to incoming, so most tests give only an id and a uri.
Call call(std::int32_t contactId, const char* uri, std::int32_t direction = CallIncoming)
{
    return Call(uri, contactId, direction, TelvarionApi::CallAudio);
}

// Collects the contact id of each record in link order, so one vector comparison checks both which
// calls remain and which slot an adopted call took.
std::vector<std::int32_t> contactIds(const Connector::ApiCommunications& link)
{
    std::vector<std::int32_t> ids;
    for (const auto& record : link.calls())
        ids.push_back(record.contactId);
    return ids;
}

class CallListTest : public LinkTest
{
protected:
    // Connects before every test, so each test starts on a live link. Journal entries left from
    // connecting are why several tests clear the journal before their own event.
    void SetUp() override
    {
        LinkTest::SetUp();
        connect();
    }

    // A call the client announced and set to the given state.
    void addCall(const Call& c, std::int32_t state)
    {
        deliver({Event::newCall(c)});
        // Any state beyond ringing first passes through open, so a held or closed call got a start
        // time and the open handlers just like a call that really opened.
        if (state != TelvarionApi::CallRinging)
            deliver({Event::callStateChanged(c, TelvarionApi::CallOpen)});
        // Ringing and open need only one or two events; every other state gets a third event.
        if (state != TelvarionApi::CallRinging && state != TelvarionApi::CallOpen)
            deliver({Event::callStateChanged(c, state)});
    }
};

TEST_F(CallListTest, NewCallIsCurrentAndItsContactIsRequested)
{
    deliver({Event::newCall(call(5, "sip:5", CallOutgoing))});
    EXPECT_EQ(m_Link->GetCurrentCallContactId(), 5);
    EXPECT_EQ(m_Link->GetCurrentCallDirection(), CallOutgoing);
    EXPECT_EQ(m_Link->GetCurrentCallState(), TelvarionApi::CallRinging);
    EXPECT_EQ(utf8(m_Link->GetCurrentCallName()), "");
    // A ringing call has no start time yet (year 0); the check after the open event shows that
    // opening sets it.
    EXPECT_EQ(m_Link->GetCurrentCallStartTime().year, 0);
    // Exactly one properties request is sent, and it names contact 5, so the name stays empty
    // until the client answers.
    ASSERT_EQ(commands(CommandKind::RequestContactProperties).size(), 1u);
    EXPECT_EQ(commands(CommandKind::RequestContactProperties)[0].number, 5);
    EXPECT_TRUE(m_Journal->has("a:OnNewCall 1 5"));

    deliver({Event::callStateChanged(call(5, "sip:5", CallOutgoing), TelvarionApi::CallOpen)});
    EXPECT_EQ(m_Link->GetCurrentCallState(), TelvarionApi::CallOpen);
    EXPECT_NE(m_Link->GetCurrentCallStartTime().year, 0);
    EXPECT_EQ(m_Link->GetCallCountInState(TelvarionApi::CallOpen), 1u);
}

TEST_F(CallListTest, ConferenceIsNamedAtOnceWithoutARequest)
{
    // The conference id needs no lookup: its name is set at once and no properties request goes
    // out.
    deliver({Event::newCall(call(TelvarionApi::ConferenceContactId, "conf:1"))});
    EXPECT_TRUE(commands(CommandKind::RequestContactProperties).empty());
    EXPECT_EQ(utf8(m_Link->GetCurrentCallName()), "Conference");
    // The whole journal is compared, so any extra handler call, or a change in the order new call,
    // properties, Run, fails the test.
    const std::vector<std::string> expected = {"a:OnNewCall 0 -1", "a:OnContactProperties Conference -1", "a:Run"};
    EXPECT_EQ(m_Journal->entries, expected);
}

struct MatchCase
{
    const char* label;
    std::int32_t eventId;
    const char* eventUri;
    std::int32_t eventState;
    std::vector<std::int32_t> idsAfter; // the list's ids after the event
    // The contact id the link reports as current after the event.
    std::int32_t currentAfter;
};

class CallMatching : public CallListTest, public ::testing::WithParamInterface<MatchCase>
{
};

// The list: 3 incoming "sip:x" on hold, then 4 outgoing "*11" pull still ringing (current).
TEST_P(CallMatching, AdoptsTheRightCall)
{
    addCall(call(3, "sip:x"), TelvarionApi::CallOnHold);
    addCall(call(4, "sip:*11", CallOutgoing), TelvarionApi::CallRinging);
    m_Journal->entries.clear();

    const MatchCase& c = GetParam();
    // Every case uses the default incoming direction, so the cases differ only in id, uri and
    // state.
    deliver({Event::callStateChanged(call(c.eventId, c.eventUri), c.eventState)});
    EXPECT_EQ(contactIds(*m_Link), c.idsAfter);
    EXPECT_EQ(m_Link->GetCurrentCallContactId(), c.currentAfter);
}

// Traced on the list 3 "sip:x" held, 4 "sip:*11" ringing. sameIdWins: id 3 with uri "sip:*11"
// updates call 3 even though the uri fits call 4, and 3 becomes current. pullPreferredWhenRinging:
// unknown id 8 replaces the ringing "*11" call 4 although its uri fits call 3; the Open case does
// the same with an unrelated uri. sameUriWhenNotRingingOrOpen: held id 9 "sip:x" takes call 3's
// slot and current stays 4. uriComparedExactly: "SIP:x" matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, CallMatching,
    ::testing::Values(MatchCase{"sameIdWins", 3, "sip:*11", TelvarionApi::CallOpen, {3, 4}, 3},
                      MatchCase{"pullPreferredWhenRinging", 8, "sip:x", TelvarionApi::CallRinging, {3, 8}, 8},
                      MatchCase{"pullPreferredWhenOpen", 8, "sip:y", TelvarionApi::CallOpen, {3, 8}, 8},
                      MatchCase{"sameUriWhenNotRingingOrOpen", 9, "sip:x", TelvarionApi::CallOnHold, {9, 4}, 4},
                      MatchCase{"uriComparedExactly", 9, "SIP:x", TelvarionApi::CallOnHold, {3, 4}, 4}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.label); });

TEST_F(CallListTest, AdoptingTheCurrentCallMovesTheCurrentId)
{
    addCall(call(6, "sip:same"), TelvarionApi::CallRinging);
    // Id 11 is unknown but its uri equals the ringing call 6's. Call 6 is replaced in place, and
    // the current id moves with it to 11.
    deliver({Event::callStateChanged(call(11, "sip:same"), TelvarionApi::CallOnHold)});
    EXPECT_EQ(contactIds(*m_Link), std::vector<std::int32_t>{11});
    EXPECT_EQ(m_Link->GetCurrentCallContactId(), 11);
    EXPECT_TRUE(logHas("we found another call with the same uri, so deducing that this call is that one"));
}

TEST_F(CallListTest, EventForUnknownCallChangesNothing)
{
    addCall(call(3, "sip:x"), TelvarionApi::CallOpen);
    m_Journal->entries.clear();
    // Neither id 9 nor "sip:other" is in the list, so no call can be adopted.
    deliver({Event::callStateChanged(call(9, "sip:other"), TelvarionApi::CallClosed)});
    // The state change must be logged at error level.
    EXPECT_TRUE(logHas("[ERROR] [00000004] "));
    EXPECT_TRUE(logHas("Received a state change for a call that does not exist. Call state 0, call contact id 9"));
    EXPECT_EQ(contactIds(*m_Link), std::vector<std::int32_t>{3});
    EXPECT_EQ(m_Link->GetCurrentCallState(), TelvarionApi::CallOpen);
    // Only Run is journalled: no call handler saw the stray event.
    EXPECT_TRUE(m_Journal->entries == std::vector<std::string>{"a:Run"});
}

TEST_F(CallListTest, UnknownStateIsLoggedAndKeepsTheCall)
{
    addCall(call(3, "sip:x"), TelvarionApi::CallOpen);
    // 17 is outside the known call states. The call stays in the list and keeps its open state;
    // only the log records the unknown state.
    deliver({Event::callStateChanged(call(3, "sip:x"), 17)});
    EXPECT_TRUE(logHas("Call state INVALID!"));
    EXPECT_TRUE(logHas("The call state is unknown"));
    EXPECT_EQ(m_Link->GetCurrentCallState(), TelvarionApi::CallOpen);
}

struct ReselectCase
{
    const char* label;
    // Each value becomes one call, added in order with ids 10, 11 and so on.
    std::vector<std::int32_t> otherStates; // of the calls listed before the current one
    std::int32_t closedId;                 // the current call is always id 1
    std::int32_t expectedCurrent;
    // Whether exactly one OnActiveCallChanged handler call is expected.
    bool expectChange;
};

class CurrentCallReselection : public CallListTest, public ::testing::WithParamInterface<ReselectCase>
{
};

TEST_P(CurrentCallReselection, ChoosesRingingThenOpen)
{
    const ReselectCase& c = GetParam();
    std::int32_t id = 10;
    for (const std::int32_t state : c.otherStates)
        addCall(call(id, ("sip:" + std::to_string(id)).c_str()), state), ++id;
    // Call 1 is added last and open, so it is current before the close.
    addCall(call(1, "sip:1"), TelvarionApi::CallOpen);
    ASSERT_EQ(m_Link->GetCurrentCallContactId(), 1);
    m_Journal->entries.clear();

    // The uri is built from the closed id the same way, so the event matches its call by both id
    // and uri.
    deliver({Event::callStateChanged(call(c.closedId, ("sip:" + std::to_string(c.closedId)).c_str()),
                                     TelvarionApi::CallClosed)});
    EXPECT_EQ(m_Link->GetCurrentCallContactId(), c.expectedCurrent);
    EXPECT_EQ(m_Journal->count("a:OnActiveCallChanged"), c.expectChange ? 1 : 0);
    // OnCallClosed must be the first journal entry, so any change of current call is announced
    // after the close.
    EXPECT_EQ(m_Journal->entries.front().rfind("a:OnCallClosed", 0), 0u);
    // Exactly one call leaves: the other calls plus call 1 were added, and one was closed.
    EXPECT_EQ(m_Link->GetCallCount(), static_cast<unsigned>(c.otherStates.size() + 1 - 1));
}

// ringingBeforeOpen: with 10 open and 11 ringing, closing 1 picks 11 even though 10 is listed
// first. openBeforeHeld: 10 held, 11 open gives 11. onlyHeldCallsLeaveNone: held and held-by-peer
// calls are not picked, giving 0. singleRemainingCall: a lone held call 10 is still picked.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentCallReselection,
    ::testing::Values(ReselectCase{"lastCallLeavesNone", {}, 1, 0, true},
                      ReselectCase{"singleRemainingCall", {TelvarionApi::CallOnHold}, 1, 10, true},
                      ReselectCase{"ringingBeforeOpen", {TelvarionApi::CallOpen, TelvarionApi::CallRinging}, 1, 11, true},
                      ReselectCase{"openBeforeHeld", {TelvarionApi::CallOnHold, TelvarionApi::CallOpen}, 1, 11, true},
                      ReselectCase{"onlyHeldCallsLeaveNone",
                                   {TelvarionApi::CallOnHold, TelvarionApi::CallOnHoldByPeer}, 1, 0, true},
                      // The handlers show the current call again after another call's end.
                      ReselectCase{"closingAnotherCallKeepsCurrent", {TelvarionApi::CallOnHold}, 10, 1, true}),
    [](const ::testing::TestParamInfo<ReselectCase>& info) { return std::string(info.param.label); });

struct NameCase
{
    const char* label;
    TelvarionApi::ContactProperties properties;
    Platform::WString expected;
};

class ContactName : public CallListTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(ContactName, RanksTheProperties)
{
    // The name getter reads the current call, which is the ringing call 7 this properties event is
    // for.
    addCall(call(7, "sip:7"), TelvarionApi::CallRinging);
    m_Journal->entries.clear();
    deliver({Event::contactProperties(7, GetParam().properties)});
    EXPECT_EQ(Platform::WString(m_Link->GetCurrentCallName()), GetParam().expected);
    // Exactly one properties handler call carries the resulting name and contact id 7.
    EXPECT_EQ(m_Journal->count("a:OnContactProperties " + Platform::wideToUtf8(GetParam().expected.c_str()) + " 7"), 1);
}

// Email and empty values are ignored, and "Unknown" is the fallback. Jid beats a phone number.
// Last and first names joined as "Last First" beat Jid. A non-empty DisplayName wins wherever it
// sits in the list. A name part with malformed UTF-8 is dropped whole. A 26-letter last name is
// cut to 24 characters. In cutKeepsWholeCharacters, 22 letters and a space leave no room for the
// emoji's two UTF-16 units, so the emoji is dropped rather than split. Thirteen two-byte
// characters (26 bytes) cut at 25 bytes keep 12 whole ones.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContactName,
    ::testing::Values(
        NameCase{"nothingKnown", {{"Email", "a@b"}, {"WorkPhone", ""}}, u"Unknown"},
        NameCase{"phone", {{"WorkPhone", "+49 30 1"}}, u"+49 30 1"},
        NameCase{"jidOverPhone", {{"Jid", "ann@x"}, {"WorkPhone", "+1"}}, u"ann@x"},
        NameCase{"lastBlankFirst", {{"FirstName", "Ann"}, {"Jid", "ann@x"}, {"LastName", "Lee"}}, u"Lee Ann"},
        NameCase{"firstOnly", {{"FirstName", "Ann"}}, u"Ann"},
        NameCase{"displayNameStopsTheWalk", {{"FirstName", "Ann"}, {"DisplayName", "Boss"}, {"LastName", "Lee"}},
                 u"Boss"},
        NameCase{"displayNameFirst", {{"DisplayName", "Boss"}, {"FirstName", "Ann"}}, u"Boss"},
        NameCase{"emptyDisplayNameSkipped", {{"LastName", "Lee"}, {"DisplayName", ""}, {"FirstName", "Ann"}},
                 u"Lee Ann"},
        NameCase{"utf8Decoded", {{"FirstName", "J\xC3\xBCrgen"}, {"LastName", "M\xC3\xBCller"}},
                 u"M\u00FCller J\u00FCrgen"},
        NameCase{"malformedPartDropped", {{"FirstName", "Ann"}, {"LastName", "L\xFF"}}, u"Ann"},
        NameCase{"cutTo24Characters",
                 {{"LastName", "Abcdefghijklmnopqrstuvwxyz"}, {"FirstName", "Q"}},
                 u"Abcdefghijklmnopqrstuvwx"},
        NameCase{"cutKeepsWholeCharacters",
                 {{"LastName", "Abcdefghijklmnopqrstuv"}, {"FirstName", "\xF0\x9F\x98\x80"}},
                 u"Abcdefghijklmnopqrstuv "},
        NameCase{"displayNameUtf8CutAt25Bytes",
                 {{"DisplayName", "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
                                  "\xC3\xA4\xC3\xA4\xC3\xA4"}},
                 u"\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(CallListTest, LocalUserNameAndPresence)
{
    // Contact id 0 is the local user: its properties set the local name and trigger a presence
    // request for id 0.
    deliver({Event::contactProperties(0, {{"DisplayName", "Me"}})});
    EXPECT_EQ(utf8(m_Link->GetLocalUserName()), "Me");
    ASSERT_EQ(commands(CommandKind::RequestContactPresence).size(), 1u);
    EXPECT_EQ(commands(CommandKind::RequestContactPresence)[0].number, 0);

    const std::vector<std::pair<std::int32_t, std::string>> states = {
        {0, "Offline"}, {1, "Available"}, {2, "Chatty"}, {3, "Away"}, {4, "ExtendedAway"},
        {5, "Busy"}, {6, "Busy in call"}, {7, "Busy in meeting"}, {8, ""}};
    for (const auto& [state, text] : states) {
        // Cleared each round, so has() finds only the entry for this state.
        m_Journal->entries.clear();
        deliver({Event::contactPresence(TelvarionApi::Presence(0, state))});
        EXPECT_EQ(utf8(m_Link->GetLocalPresenceText()), text) << state;
        EXPECT_TRUE(m_Journal->has("a:OnContactPresence " + text + " 1 0")) << state;
    }

    // The second presence event is for contact 42, and the local text stays "Busy" after it.
    deliver({Event::contactPresence(TelvarionApi::Presence(0, 5)),
             Event::contactPresence(TelvarionApi::Presence(42, 0))});
    EXPECT_EQ(utf8(m_Link->GetLocalPresenceText()), "Busy");
    EXPECT_TRUE(m_Journal->has("a:OnContactPresence Busy 0 0"));
}

TEST_F(CallListTest, HandlersSeeTheNameOfTheCallThatCloses)
{
    addCall(call(7, "sip:7"), TelvarionApi::CallRinging);
    deliver({Event::contactProperties(7, {{"DisplayName", "Ann"}})});
    // Three state changes in one delivery; each handler must still see the name set from the
    // earlier properties.
    deliver({Event::callStateChanged(call(7, "sip:7"), TelvarionApi::CallOpen),
             Event::callStateChanged(call(7, "sip:7"), TelvarionApi::CallOnHoldByPeer),
             Event::callStateChanged(call(7, "sip:7"), TelvarionApi::CallClosed)});
    EXPECT_TRUE(m_Journal->has("a:OnCallOpened Ann"));
    EXPECT_TRUE(m_Journal->has("a:OnCallHoldByPeer Ann"));
    EXPECT_TRUE(m_Journal->has("a:OnCallClosed Ann"));
    EXPECT_EQ(m_Link->GetCallCount(), 0u);
    // Once the last call is closed, the list is empty and the name getter returns null.
    EXPECT_EQ(m_Link->GetCurrentCallName(), nullptr);
}

} // namespace
} // namespace ConnectorTest
