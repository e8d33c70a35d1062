/*
 * Tests Connector::ApiCommunications against a scripted TelvarionApi::TestPeer. They cover
 * initialization, the main loop that Connector::runMainLoop drives, the events that end it, the
 * commands sent to the client with their logged failures, notices fanned out to handlers, power
 * messages, and the defaults of Connector::Device. The LinkTest fixture already holds a handler
 * named "a", which the expectations below count. Handlers record each call in a shared Journal as
 * "name:Method" entries, so tests check both which calls happened and their order. One test swaps
 * the transport factory for a real SocketTransport that talks over a Unix socket to
 * AnsweringClient, which serves it on its own thread.
 */
#include "connector_fixture.h"

#include "telvarion_headphones/logger.h"
#include "telvarion_headphones/main_loop.h"

#include "TelvarionApi/socket_transport.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ConnectorTest {
namespace {

using TelvarionApi::CommandKind;
using TelvarionApi::Event;

TEST_F(LinkTest, SecondInitializeFailsAndLogs)
{
    // connect() has already initialized the link once. The second Initialize must fail without
    // reconnecting, so connectCount stays at 1 and the link is not marked to exit.
    connect();
    EXPECT_FALSE(m_Link->Initialize());
    EXPECT_TRUE(logHas("[ERROR] [00000004] "));
    EXPECT_TRUE(logHas("Attempt to initialize ApiCommunications twice"));
    EXPECT_FALSE(m_Link->GetExit());
    EXPECT_EQ(m_Peer.connectCount(), 1);
}

TEST_F(LinkTest, ConnectsWithTheFirstHandlerThatFillsTheInfo)
{
    addDevice("b", 0, "UUID-B");
    addDevice("c", 0, "UUID-C");
    // Handler "a" reports no UUID, so "b" is the first to fill the info. "c" is still initialized
    // after the match, which the journal order shows.
    ASSERT_TRUE(m_Link->Initialize());
    EXPECT_EQ(m_Peer.connectionInfo().uuid(), TelvarionApi::String("UUID-B"));
    EXPECT_TRUE(logHas("Found a registered device handler that reports a non-empty UUID (UUID-B) in connection info"));
    const std::vector<std::string> expected = {"a:Initialize", "b:Initialize", "c:Initialize"};
    EXPECT_EQ(m_Journal->entries, expected);
    EXPECT_EQ(m_Window.observer(), m_Link.get());
}

TEST_F(LinkTest, FailedConnectEndsTheLoopAtOnceAndDropsTheHandlers)
{
    m_Peer.setConnectResult(TelvarionApi::ResultRejected);
    // A one-hour rest would hang the test if the loop ever took a turn. Returning at all shows a
    // failed connect skips the loop entirely.
    Connector::runMainLoop(*m_Link, std::chrono::hours(1));
    EXPECT_TRUE(logHas("Connection info has empty UUID."));
    EXPECT_TRUE(logHas("Connector::ApiCommunications::Initialize: Connection to QOMX failed"));
    EXPECT_TRUE(logHas("Connector initialization failed, aborting"));
    EXPECT_FALSE(logHas("Starting to run the connector"));
    // Handlers are destroyed without being attached or taken down.
    EXPECT_EQ(m_Journal->entries, std::vector<std::string>{"a:destroyed"});
    EXPECT_EQ(m_Link->GetHandlerCount(), 0u);
    EXPECT_TRUE(m_Link->GetExit());
}

// A handler that ends the connection at its third turn.
class ThreeTurns : public RecordingDevice
{
public:
    // The peer is held by reference, so the fixture's TestPeer must outlive this handler.
    ThreeTurns(std::shared_ptr<Journal> journal, TelvarionApi::TestPeer& peer)
        : RecordingDevice(std::move(journal), "three"), m_Peer(peer)
    {
    }
    bool Run() override
    {
        // Queuing the disconnect at the third turn makes the peer deliver it on the link's next
        // processing, so exactly three Run entries reach the journal.
        if (++m_Turns == 3)
            m_Peer.queue(Event::connectionState(TelvarionApi::NotConnected));
        return RecordingDevice::Run();
    }

private:
    TelvarionApi::TestPeer& m_Peer;
    int m_Turns = 0;
};

// The loop rests between its turns, as the host expects of a connector that polls: three
// turns before the end take at least three rests (more on a busy machine, never less).
TEST_F(LinkTest, TheLoopRestsBetweenTurns)
{
    ASSERT_TRUE(m_Link->AddDeviceHandler(new ThreeTurns(m_Journal, m_Peer)));
    // With a 60 ms rest, three turns must take at least 180 ms. Only a lower bound is checked,
    // because a loaded machine can only lengthen the rests.
    constexpr std::chrono::milliseconds Rest(60);
    const auto started = std::chrono::steady_clock::now();
    Connector::runMainLoop(*m_Link, Rest);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(m_Journal->count("three:Run"), 3);
    EXPECT_GE(took, 3 * Rest);
    EXPECT_TRUE(logHas("Starting to run the connector"));
    EXPECT_TRUE(logHas("Stopping to run the connector"));
    EXPECT_TRUE(m_Link->GetExit());
}

// Each parameter is a sequence of events queued before the loop starts.
class LinkEnd : public LinkTest, public ::testing::WithParamInterface<std::vector<Event>>
{
};

TEST_P(LinkEnd, EndsTheLoopWithOneExit)
{
    for (const Event& event : GetParam())
        m_Peer.queue(event);
    // A zero rest keeps the test fast. Ending events are already queued, so the loop must stop
    // before any handler turn.
    Connector::runMainLoop(*m_Link, std::chrono::milliseconds(0));
    EXPECT_EQ(m_Journal->count("a:OnExit"), 1);
    EXPECT_EQ(m_Journal->count("a:Uninitialize"), 1);
    EXPECT_EQ(m_Journal->entries.back(), "a:destroyed");
    // The handlers' turn is skipped once the link is to stop.
    EXPECT_FALSE(m_Journal->has("a:Run"));
    EXPECT_TRUE(logHas("Stopping to run the connector"));
    EXPECT_TRUE(m_Link->GetExit());
    EXPECT_FALSE(m_Peer.isOpen());
}

// The third sequence delivers two ending events back to back, and OnExit and Uninitialize must
// still run only once.
INSTANTIATE_TEST_SUITE_P(Events, LinkEnd,
                         ::testing::Values(std::vector<Event>{Event::connectionState(TelvarionApi::NotConnected)},
                                           std::vector<Event>{Event::signedOut()},
                                           std::vector<Event>{Event::signedOut(),
                                                              Event::connectionState(TelvarionApi::NotConnected)}));

TEST_F(LinkTest, ConnectedSendsTheHandlersMaskAndAsksForTheLocalUser)
{
    // The masks are combined: 0x12 | 0x21 gives the 0x33 expected in the ReceiveEvents command.
    // Handler "a" adds nothing.
    addDevice("b", 0x12);
    addDevice("c", 0x21);
    ASSERT_TRUE(m_Link->Initialize());
    // A rejected ReceiveEvents is only logged. The contact request still follows, and handlers
    // still get OnConnected and Run.
    m_Peer.setCommandResult(CommandKind::ReceiveEvents, TelvarionApi::ResultRejected);
    deliver({Event::connectionState(TelvarionApi::Connecting), Event::connectionState(TelvarionApi::Connected)});

    const auto commands = m_Peer.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, CommandKind::ReceiveEvents);
    EXPECT_EQ(commands[0].number, 0x33);
    EXPECT_EQ(commands[1].kind, CommandKind::RequestContactProperties);
    EXPECT_EQ(commands[1].number, 0);
    EXPECT_TRUE(logHas("Setting the interesting events with QOMX did not succeed."));
    EXPECT_TRUE(m_Journal->has("a:OnConnecting"));
    EXPECT_TRUE(m_Journal->has("c:OnConnected"));
    EXPECT_TRUE(m_Journal->has("c:Run"));
}

TEST_F(LinkTest, HandlerSlotsAreLimited)
{
    // The loop adds MaxHandlers minus one handlers, and with "a" every slot is full. Both a real
    // extra handler and nullptr are then refused, and the count stays at the limit.
    for (unsigned i = 1; i < Connector::ApiCommunications::MaxHandlers; ++i)
        addDevice("x");
    RecordingDevice extra(m_Journal, "extra");
    EXPECT_FALSE(m_Link->AddDeviceHandler(&extra));
    EXPECT_FALSE(m_Link->AddDeviceHandler(nullptr));
    EXPECT_EQ(m_Link->GetHandlerCount(), Connector::ApiCommunications::MaxHandlers);
}

TEST_F(LinkTest, CommandsReachTheClient)
{
    // Each call must produce exactly one command, in call order, with its argument in the matching
    // field.
    connect();
    m_Link->SetAway(true);
    m_Link->SetVolume(false);
    m_Link->SetHold(true);
    m_Link->AnswerCall();
    m_Link->HangupCall();
    m_Link->SendDTMF('5');
    m_Link->CallToVoiceMail();
    // MakeCall keeps only the low byte of each wide character: U+0133 becomes 0x33, so the address
    // sent is "123#".
    m_Link->MakeCall(u"12\u0133#");

    const auto commands = m_Peer.commands();
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0].kind, CommandKind::SetPresence);
    EXPECT_EQ(commands[0].number, TelvarionApi::PresenceAway);
    EXPECT_TRUE(commands[0].text.empty());
    EXPECT_EQ(commands[1].kind, CommandKind::SetCallVolume);
    EXPECT_FALSE(commands[1].flag);
    EXPECT_EQ(commands[2].kind, CommandKind::HoldCall);
    EXPECT_EQ(commands[3].kind, CommandKind::AnswerCall);
    EXPECT_EQ(commands[4].kind, CommandKind::HangupCall);
    EXPECT_EQ(commands[5].character, '5');
    EXPECT_EQ(commands[6].number, TelvarionApi::CommunicationVoiceMail);
    EXPECT_TRUE(commands[6].contactIds.empty());
    EXPECT_EQ(commands[7].number, TelvarionApi::CommunicationCall);
    ASSERT_EQ(commands[7].addresses.size(), 1u);
    EXPECT_EQ(commands[7].addresses[0], TelvarionApi::String("12\x33#")); // low bytes only
}

TEST_F(LinkTest, FailedCommandsAreLoggedAndMuteFollowsSuccessOnly)
{
    connect();
    // IsMuted follows only a mute command that succeeded. The refused unmute below leaves it true.
    m_Link->SetMute(true);
    EXPECT_TRUE(m_Link->IsMuted());
    m_Peer.setCommandResult(CommandKind::MuteCall, TelvarionApi::ResultRejected);
    m_Peer.setCommandResult(CommandKind::StartCommunication, TelvarionApi::ResultRejected);
    m_Link->SetMute(false);
    EXPECT_TRUE(m_Link->IsMuted());
    m_Link->MakeCall(u"0815");
    // The logged number is the code the peer returned for the rejected command.
    EXPECT_TRUE(logHas("Connector::ApiCommunications::SetMute: Unmuting the call did not succeed with QOMX. Error 4"));
    EXPECT_TRUE(logHas("Connector::ApiCommunications::MakeCall: Making a call to 0815 did not succeed with QOMX. Error 4"));
}

// A client on a socket of its own that answers each of the connector's next `count` lines
// after its hello with "result <code>", and notes the lines.
class AnsweringClient
{
public:
    AnsweringClient(int count, int code)
    {
        // mkdtemp rewrites this local buffer. Its result is copied into m_Folder at once, before
        // the buffer goes out of scope.
        char folder[] = "/tmp/telvarion_link_XXXXXX";
        m_Folder = ::mkdtemp(folder);
        m_Path = m_Folder + "/api";
        m_Listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy writes no terminator, but the zero-initialized address together with the size minus
        // one keeps sun_path terminated.
        m_Path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_Listener, 1), 0);
        // The thread starts only after bind and listen, so the link's connect cannot arrive before
        // the socket exists.
        m_Thread = std::thread([this, count, code] { serve(count, code); });
    }
    ~AnsweringClient()
    {
        // Joining before closing the listener keeps serve from polling a closed descriptor.
        if (m_Thread.joinable())
            m_Thread.join();
        ::close(m_Listener);
        ::unlink(m_Path.c_str());
        ::rmdir(m_Folder.c_str());
    }

    const std::string& path() const { return m_Path; }
    // The lines it answered, once it has answered them all.
    std::vector<std::string> answered()
    {
        // Joining first means m_Lines is read only after the serving thread has stopped writing
        // it.
        if (m_Thread.joinable())
            m_Thread.join();
        return m_Lines;
    }

private:
    void serve(int count, int code)
    {
        pollfd wait{m_Listener, POLLIN, 0};
        // If no connection comes within 5 s, serve returns with no lines, so the test fails on the
        // count instead of hanging.
        if (::poll(&wait, 1, 5000) != 1)
            return;
        const int peer = ::accept(m_Listener, nullptr, nullptr);
        // The connector's hello is read and dropped, so answered() holds only command lines.
        readLine(peer); // hello
        const std::string result = "result " + std::to_string(code) + "\n";
        for (int i = 0; i < count; ++i) {
            m_Lines.push_back(readLine(peer));
            // Every line gets the same answer, so each command sees the result code the test
            // chose.
            EXPECT_EQ(::write(peer, result.data(), result.size()), ssize_t(result.size()));
        }
        ::close(peer);
    }
    static std::string readLine(int peer)
    {
        std::string line;
        char byte = 0;
        pollfd wait{peer, POLLIN, 0};
        // Reads byte by byte until a newline, end of stream, an error or 5 s of silence. The
        // newline is not kept, and a partial line is returned as it stands.
        while (::poll(&wait, 1, 5000) == 1 && ::read(peer, &byte, 1) == 1 && byte != '\n')
            line += byte;
        return line;
    }

    std::string m_Folder;
    std::string m_Path;
    int m_Listener = -1;
    std::vector<std::string> m_Lines;
    std::thread m_Thread;
};

// The client's answer over its socket that there is no call to act on reaches the log with
// the code it gave; a refused mute leaves the phone unmuted.
TEST_F(LinkTest, CallCommandsTheClientRefusesOverItsSocketAreLogged)
{
    // Each row pairs an action on the link with the exact line expected on the wire and the start
    // of its log message.
    const struct
    {
        std::function<void(Connector::ApiCommunications&)> press;
        const char* line;
        const char* logged;
    } commands[] = {
        {[](auto& link) { link.SetHold(true); }, "hold 1", "SetHold: Holding the call"},
        {[](auto& link) { link.SetHold(false); }, "hold 0", "SetHold: Unholding the call"},
        {[](auto& link) { link.SetMute(true); }, "mute 1", "SetMute: Muting the call"},
        {[](auto& link) { link.SetVolume(true); }, "volume 1", "SetVolume: Setting volume up"},
        {[](auto& link) { link.SendDTMF('5'); }, "dtmf :5", "SendDTMF: Sending dtmf code 5"},
        {[](auto& link) { link.AnswerCall(); }, "answer", "AnswerCall: Answering the call"},
        {[](auto& link) { link.HangupCall(); }, "hangup", "HangupCall: Hanging up the call"},
    };
    // One answer per row: seven in all.
    AnsweringClient client(int(std::size(commands)), TelvarionApi::ResultNoCall);
    const std::string path = client.path();
    // From here on, Initialize connects to AnsweringClient's socket rather than the scripted peer.
    TelvarionApi::setTransportFactory([path] { return std::make_unique<TelvarionApi::SocketTransport>(path); });
    ASSERT_TRUE(m_Link->Initialize());
    for (const auto& command : commands)
        command.press(*m_Link);

    const std::vector<std::string> answered = client.answered();
    ASSERT_EQ(answered.size(), std::size(commands));
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        EXPECT_EQ(answered[i], commands[i].line);
        // The expected log line is the class prefix, the row's fragment, and the numeric code the
        // client answered with.
        const std::string logged = std::string("Connector::ApiCommunications::") + commands[i].logged
            + " did not succeed with QOMX. Error " + std::to_string(TelvarionApi::ResultNoCall);
        EXPECT_TRUE(logHas(logged)) << logged;
    }
    // Only the mute row touches mute state. Because it was refused, the link must not report a
    // mute.
    EXPECT_FALSE(m_Link->IsMuted());
}

TEST_F(LinkTest, CommandsBeforeInitializeFailSafely)
{
    // Before Initialize, commands fail and are logged, MakeCall with a null number must not crash,
    // and nothing reaches the peer.
    m_Link->AnswerCall();
    m_Link->MakeCall(nullptr);
    EXPECT_FALSE(m_Link->Run());
    EXPECT_TRUE(logHas("Answering the call did not succeed with QOMX. Error 1"));
    EXPECT_TRUE(m_Peer.commands().empty());
}

TEST_F(LinkTest, ClientNoticesReachEveryHandler)
{
    connect();
    // A single delivery carries five different notices. Each must reach handler "a" or the log,
    // and the mute notice also updates IsMuted.
    deliver({Event::callMuteState(true), Event::voicemailDetails(2, 5, 1, 7), Event::applicationLanguage("Deutsch"),
             Event::sessionCapabilities(0x1F), Event::contactRemoved(3)});
    EXPECT_TRUE(m_Journal->has("a:OnCallMuteState 1"));
    EXPECT_TRUE(m_Link->IsMuted());
    EXPECT_TRUE(m_Journal->has("a:OnVoiceMail 3"));
    EXPECT_TRUE(m_Journal->has("a:OnApplicationLanguage Deutsch"));
    EXPECT_TRUE(logHas("Connector::ApiCommunications::sessionCapabilities: 0x1f"));
    EXPECT_TRUE(logHas("Connector::ApiCommunications::voicemailDetails: new: 2, old: 5, new urgent: 1, old urgent: 7"));
}

TEST_F(LinkTest, ResumeFromSleepRefreshesTheLocalUser)
{
    connect();
    // Neither a suspend broadcast nor an unrelated message may trigger a resume or any command.
    m_Window.postMessage(Connector::Window::PowerBroadcast, 4); // suspend: nothing to do
    m_Window.postMessage(0x10, 7);                              // not a power message
    m_Link->Run();
    EXPECT_FALSE(m_Journal->has("a:OnSystemResume"));
    EXPECT_TRUE(m_Peer.commands().empty());

    // Only a resume refreshes the local user: one RequestContactProperties with 0, plus
    // OnSystemResume on the handler.
    m_Window.postMessage(Connector::Window::PowerBroadcast, Connector::Window::PowerResumeSuspend);
    m_Link->Run();
    EXPECT_TRUE(m_Journal->has("a:OnSystemResume"));
    const auto requests = commands(CommandKind::RequestContactProperties);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].number, 0);
    EXPECT_TRUE(logHas("Connector::Window::PowerBroadcast, WM_POWERBROADCAST. wParam=0x0007"));
}

TEST_F(LinkTest, ProcessFailureIsLoggedAndTheLoopGoesOn)
{
    connect();
    // A failed event processing is logged with its code, yet Run still returns true, so the loop
    // goes on.
    m_Peer.setProcessResult(TelvarionApi::ResultTransportError);
    EXPECT_TRUE(m_Link->Run());
    EXPECT_TRUE(logHas("Connector::ApiCommunications::Run: Api processEvents returned 5"));
}

TEST(DeviceBase, AttachesOnceAndAddsNothingToTheConnection)
{
    auto journal = std::make_shared<Journal>();
    Connector::Window window(nullptr);
    Connector::ApiCommunications first(window);
    Connector::ApiCommunications second(window);
    RecordingDevice device(journal, "d");
    // A device attaches only to a non-null link, and only once. A second link is refused.
    EXPECT_FALSE(device.Initialize(nullptr));
    EXPECT_TRUE(device.Initialize(&first));
    EXPECT_FALSE(device.Initialize(&second));

    // PlainDevice overrides only what a Device must provide, so the remaining calls show the base
    // defaults.
    struct PlainDevice : Connector::Device
    {
        void Uninitialize() override {}
        void OnCallHoldByPeer(const WChar*) override {}
        void OnContactPresence(const WChar*, bool, std::uint32_t) override {}
        void OnContactProperties(const WChar*, std::int32_t) override {}
        void OnExit() override {}
    } plain;
    TelvarionApi::ConnectionInfo info;
    info.setUuid("stale");
    // The default GetConnectionInfo returns false and clears a UUID the caller left behind.
    EXPECT_FALSE(plain.GetConnectionInfo(info));
    EXPECT_TRUE(info.uuid().empty());
    EXPECT_EQ(plain.GetEventMask(), 0u);
    EXPECT_STREQ(plain.GetLogFileName(), "TelvarionHeadphonesLog.txt");
    EXPECT_TRUE(plain.Run());
}

} // namespace
} // namespace ConnectorTest
