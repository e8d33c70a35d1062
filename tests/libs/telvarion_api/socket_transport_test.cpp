// The add-ins' side of the client's local socket, against a scripted client: what goes out
// is one line per command, a call command waits for the client's result, what comes in is
// checked, and a client that goes away is reported and found again.

#include "TelvarionApi/api.h"
#include "TelvarionApi/api_log.h"
#include "TelvarionApi/socket_transport.h"
#include "TelvarionApi/transport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace TelvarionApi;

// A client that listens on a socket of its own and talks raw lines.
class ScriptedClient
{
public:
    ScriptedClient()
    {
        char folder[] = "/tmp/telvarion_api_socket_XXXXXX";
        m_Folder = mkdtemp(folder);
        m_Path = m_Folder + "/api";
        listenAgain();
    }

    ~ScriptedClient()
    {
        closeAll();
        ::unlink(m_Path.c_str());
        ::rmdir(m_Folder.c_str());
    }

    const std::string& path() const { return m_Path; }

    void listenAgain()
    {
        m_Listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_Path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        ::unlink(m_Path.c_str());
        EXPECT_EQ(::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_Listener, 4), 0);
    }

    // The connection the connector has already made (connects complete into the backlog).
    bool accept(int timeoutMs = 5000)
    {
        pollfd wait{m_Listener, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMs) != 1)
            return false;
        m_Peer = ::accept(m_Listener, nullptr, nullptr);
        return m_Peer >= 0;
    }

    // Takes `count` links that wait in the queue and closes them.
    void dropWaiting(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            pollfd wait{m_Listener, POLLIN, 0};
            if (::poll(&wait, 1, 5000) != 1)
                return;
            ::close(::accept(m_Listener, nullptr, nullptr));
        }
    }

    // Takes each link that comes within `ms` and closes it once its hello is in, as a process
    // that serves the client's socket and drops every link does; how many links it dropped
    // that the add-in had made. Closing before the hello would leave it to the scheduler
    // whether the add-in's link was ever made.
    int dropFor(int ms)
    {
        int dropped = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd wait{m_Listener, POLLIN, 0};
            if (::poll(&wait, 1, 10) != 1)
                continue;
            const int link = ::accept(m_Listener, nullptr, nullptr);
            if (link < 0)
                continue;
            char byte = 0;
            pollfd hello{link, POLLIN, 0};
            while (::poll(&hello, 1, 5000) == 1 && ::read(link, &byte, 1) == 1 && byte != '\n') {
            }
            ::close(link);
            if (byte == '\n')
                ++dropped;
        }
        return dropped;
    }

    void closePeer()
    {
        ::close(m_Peer);
        m_Peer = -1;
    }

    std::string readLine()
    {
        std::string line;
        char byte = 0;
        pollfd wait{m_Peer, POLLIN, 0};
        while (::poll(&wait, 1, 5000) == 1 && ::read(m_Peer, &byte, 1) == 1 && byte != '\n')
            line += byte;
        return line;
    }

    void write(const std::string& bytes) { ASSERT_EQ(::write(m_Peer, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    void closeAll()
    {
        for (int* fd : {&m_Peer, &m_Listener}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

private:
    std::string m_Folder;
    std::string m_Path;
    int m_Listener = -1;
    int m_Peer = -1;
};

class Events : public ApiObserver
{
public:
    std::vector<std::string> seen;

    void connectionStateChange(std::int32_t state) override { seen.push_back("state " + std::to_string(state)); }
    void signedOut() override { seen.push_back("signedOut"); }
    void applicationLanguage(const String& language) override { seen.push_back("language " + language.str()); }
    void sessionCapabilities(std::uint32_t) override {}
    void contactProperties(std::int32_t contactId, const ContactProperties& properties, std::uint32_t) override
    {
        std::string text = "contact " + std::to_string(contactId);
        for (const auto& [key, value] : properties)
            text += " " + key.str() + "=" + value.str();
        seen.push_back(text);
    }
    void groupDetails(std::int32_t, const String&) override {}
    void contactRemoved(std::int32_t) override {}
    void groupRemoved(std::int32_t) override {}
    void contactPresence(const Presence& presence) override
    {
        seen.push_back("presence " + std::to_string(presence.contactId()) + " " + std::to_string(presence.state())
                       + " " + presence.freeText().str());
    }
    void newCall(const Call& call) override { seen.push_back("newCall " + call.uri().str()); }
    void callStateChanged(const Call& call, std::int32_t state) override
    {
        seen.push_back("callState " + call.uri().str() + " " + std::to_string(call.contactId()) + " "
                       + std::to_string(state));
    }
    void callMuteState(bool muted) override { seen.push_back(muted ? "muted" : "unmuted"); }
    void voicemailDetails(std::int32_t newMessages, std::int32_t, std::int32_t newUrgent, std::int32_t) override
    {
        seen.push_back("voicemail " + std::to_string(newMessages) + " " + std::to_string(newUrgent));
    }
    void clearLogs() override { seen.push_back("clearLogs"); }
};

class SocketTransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string path = m_Client.path();
        setTransportFactory([path] { return std::make_unique<SocketTransport>(path); });
        setLogSink([this](const std::string& line) { m_Log.push_back(line); });
        m_Api = std::make_unique<Api>(&m_Events);
    }

    void TearDown() override
    {
        m_Api.reset();
        setTransportFactory(socketTransportFactory());
        setLogSink(nullptr);
    }

    void connect()
    {
        ConnectionInfo info;
        info.setUuid("5D2E7A91");
        info.setVersion("1.0");
        info.setProperty("name", "en-US", "Polycom device");
        ASSERT_EQ(m_Api->connect(info), ResultOk);
        ASSERT_TRUE(m_Client.accept());
        ASSERT_EQ(m_Client.readLine(), "hello 1 :5D2E7A91 :1.0 1 :name :en-US :Polycom%20device");
    }

    // The client restarted after a lost link: the connector says hello again and hears that
    // the client is up.
    void connectAgain()
    {
        m_Client.listenAgain();
        m_Api->processEvents();
        ASSERT_TRUE(m_Client.accept());
        EXPECT_EQ(m_Client.readLine().rfind("hello 1 :5D2E7A91", 0), 0u);
        m_Client.write("state 2\n");
        receive(2);
    }

    // Processes until `count` events have arrived (the socket is local: a few turns do).
    void receive(std::size_t count)
    {
        for (int turn = 0; turn < 200 && m_Events.seen.size() < count; ++turn) {
            m_Api->processEvents();
            pollfd idle{-1, 0, 0};
            ::poll(&idle, 0, 5);
        }
    }

    ScriptedClient m_Client;
    Events m_Events;
    std::unique_ptr<Api> m_Api;
    std::vector<std::string> m_Log;
};

TEST_F(SocketTransportTest, NoClientNoConnection)
{
    m_Client.closeAll();
    ::unlink(m_Client.path().c_str());
    EXPECT_EQ(m_Api->connect(ConnectionInfo()), ResultTransportError);
}

// A flood of other links keeps the client's queue of new links full for moments at a time: a
// connect that meets it full waits for its turn instead of giving up.
TEST_F(SocketTransportTest, AClientWhoseQueueIsFullIsWaitedFor)
{
    std::vector<int> flood;
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_Client.path().copy(address.sun_path, sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ASSERT_EQ(errno, EAGAIN);
            ::close(fd);
            break;
        }
        flood.push_back(fd);
    }
    // The client takes the flood's links a moment after the connector first meets the queue
    // full, and then the connector's.
    std::thread client([this, count = flood.size()] {
        ::poll(nullptr, 0, 100);
        m_Client.dropWaiting(count);
    });
    ConnectionInfo info;
    info.setUuid("5D2E7A91");
    const ApiResult connected = m_Api->connect(info);
    client.join();
    for (const int fd : flood)
        ::close(fd);
    ASSERT_EQ(connected, ResultOk);
    ASSERT_TRUE(m_Client.accept());
    EXPECT_EQ(m_Client.readLine().rfind("hello 1 :5D2E7A91", 0), 0u);
}

struct CommandCase
{
    const char* name;
    std::function<ApiResult(Api&)> send;
    const char* line;
    // A call command or a request for a call, which waits for the client's result.
    bool answered = false;
};

void PrintTo(const CommandCase& command, std::ostream* out)
{
    *out << command.name;
}

class CommandLines : public SocketTransportTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(CommandLines, EachCommandIsOneLine)
{
    connect();
    // The result is there before the command asks for it.
    if (GetParam().answered)
        m_Client.write("result 0\n");
    EXPECT_EQ(GetParam().send(*m_Api), ResultOk);
    EXPECT_EQ(m_Client.readLine(), GetParam().line);
    EXPECT_TRUE(m_Log.empty()) << m_Log.front();
}

INSTANTIATE_TEST_SUITE_P(
    SocketTransport, CommandLines,
    ::testing::Values(
        CommandCase{"events", [](Api& api) { return api.receiveEvents(0xFFFFFFFFu); }, "events 4294967295"},
        CommandCase{"properties", [](Api& api) { return api.requestContactProperties(-1); }, "properties -1"},
        CommandCase{"presence", [](Api& api) { return api.setPresence(3, "50% out\n"); },
                    "setpresence 3 :50%25%20out%0A"},
        CommandCase{"hold", [](Api& api) { return api.holdCall(true); }, "hold 1", true},
        CommandCase{"answer", [](Api& api) { return api.answerCall(); }, "answer", true},
        CommandCase{"dtmf", [](Api& api) { return api.sendDTMF('#'); }, "dtmf :#", true},
        CommandCase{"dial", [](Api& api) { return api.startCommunication(2, std::vector<String>{"+1 555", "b\xC3\xA9"}); },
                    "start 2 :addresses 2 :+1%20555 :b\xC3\xA9", true},
        CommandCase{"voicemail", [](Api& api) { return api.startCommunication(7, std::vector<std::int32_t>{}); },
                    "start 7 :ids 0", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct JunkCase
{
    const char* name;
    const char* bytes;
};

void PrintTo(const JunkCase& junk, std::ostream* out)
{
    *out << junk.name;
}

class JunkLines : public SocketTransportTest, public ::testing::WithParamInterface<JunkCase>
{
};

// Junk is logged and dropped; the line after it still arrives.
TEST_P(JunkLines, AreDroppedAndTheLinkGoesOn)
{
    connect();
    m_Client.write(GetParam().bytes);
    m_Client.write("state 2\n");
    receive(1);
    EXPECT_EQ(m_Events.seen, std::vector<std::string>{"state 2"});
    ASSERT_FALSE(m_Log.empty());
    EXPECT_NE(m_Log.front().find("dropped"), std::string::npos) << m_Log.front();
}

INSTANTIATE_TEST_SUITE_P(
    SocketTransport, JunkLines,
    ::testing::Values(JunkCase{"unknown", "explode now\n"}, JunkCase{"empty", "\n"},
                      JunkCase{"stateOutOfRange", "state 3\n"}, JunkCase{"notANumber", "state two\n"},
                      JunkCase{"numberTooBig", "contactremoved 2147483648\n"},
                      JunkCase{"textWithoutColon", "language en\n"}, JunkCase{"brokenEscape", "language :e%4\n"},
                      JunkCase{"extraField", "signedout 1\n"}, JunkCase{"missingField", "callstate :bob 1 0 0\n"},
                      JunkCase{"listLongerThanSent", "contact 1 0 2 :DisplayName :Bob\n"},
                      JunkCase{"hugeList", "contact 1 0 100000\n"}, JunkCase{"doubleBlank", "mute  1\n"},
                      JunkCase{"resultNobodyWaitsFor", "result 0\n"}, JunkCase{"resultWithoutCode", "result\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A client that sends junk by the thousand would fill the connector's log with a line each:
// they are told in a line a second, with how many were dropped.
TEST_F(SocketTransportTest, AFloodOfJunkIsToldInALineASecond)
{
    constexpr int Flood = 1000;
    connect();
    const auto started = std::chrono::steady_clock::now();
    std::string junk;
    for (int i = 0; i < Flood; ++i)
        junk += "explode now\n";
    m_Client.write(junk + "state 2\n");
    receive(1);
    EXPECT_EQ(m_Events.seen, std::vector<std::string>{"state 2"});
    const auto told = [this] {
        int count = 0;
        for (const std::string& line : m_Log) {
            if (line.rfind("dropped a message from the client", 0) == 0)
                ++count;
            else if (const std::size_t end = line.find(" more messages from the client dropped within a second");
                     end != std::string::npos)
                count += std::stoi(line.substr(0, end));
        }
        return count;
    };
    // The count is written at a look once its second is over.
    for (int turn = 0; turn < 1000 && told() < Flood; ++turn) {
        m_Api->processEvents();
        ::poll(nullptr, 0, 10);
    }
    EXPECT_EQ(told(), Flood);
    // However long it took on a loaded machine: the first line, and a line a second.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_LE(m_Log.size(), std::size_t(2 * (1 + seconds.count()))) << m_Log.back();
}

// A process of the user's serves the client's socket and drops each link at once, as often as
// the add-in comes back: the add-in tells the losses and the links made again in a line a
// second of each, with how many there were, not in a line each.
TEST_F(SocketTransportTest, ALinkDroppedAgainAndAgainIsToldInALineASecond)
{
    connect();
    m_Client.closePeer();
    const auto started = std::chrono::steady_clock::now();
    int dropped = 0;
    std::thread client([this, &dropped] { dropped = m_Client.dropFor(2000); });
    const auto lookFor = [this](std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            m_Api->processEvents();
            ::poll(nullptr, 0, 1);
        }
    };
    lookFor(std::chrono::milliseconds(2200));
    client.join();
    // The counts are written at a look once their second is over.
    lookFor(std::chrono::milliseconds(1200));
    // The lines that end as `line` does, and the counts of those left out.
    const auto told = [this](const std::string& line, const std::string& counted) {
        int count = 0;
        for (const std::string& logged : m_Log) {
            if (const std::size_t end = logged.find(counted); end != std::string::npos && end > 0)
                count += std::stoi(logged.substr(0, end));
            else if (logged.size() >= line.size() && logged.compare(logged.size() - line.size(), line.size(), line) == 0)
                ++count;
        }
        return count;
    };
    ASSERT_GT(dropped, 10);
    // Each link made again was counted, and so was each loss, whatever its reason: the first
    // link's and one for each made again but the last, which may wait in the queue yet.
    const int reconnected = told("connected to the client again", " more times connected to the client again within a second");
    EXPECT_GE(reconnected, dropped);
    EXPECT_LE(reconnected, dropped + 1);
    const int lost = told("; reconnecting", " more times the link to the client was lost within a second; reconnecting");
    EXPECT_LE(std::abs(lost - reconnected), 1) << lost << " lost, " << reconnected << " made again";
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    // Two kinds of line, each the first of its second and its count.
    EXPECT_LE(m_Log.size(), std::size_t(4 * (1 + seconds.count()))) << m_Log.size() << " lines for " << dropped << " links";
}

TEST_F(SocketTransportTest, EventsArriveWithTheirFields)
{
    connect();
    m_Client.write("state 2\ncontact 7 0 2 :DisplayName :Bob%20L :WorkPhone :+1\nnewcall :bob 7 0 0\n"
                   "callstate :bob 7 0 0 4\npresence 0 3 :out%25 :\nmute 1\nvoicemail 2 1 1 0\nsignedout\n"
                   "presence 7 1 :back%20at%20%39%3a30%3F :\n");
    receive(9);
    EXPECT_EQ(m_Events.seen, (std::vector<std::string>{"state 2", "contact 7 DisplayName=Bob L WorkPhone=+1",
                                                       "newCall bob", "callState bob 7 4", "presence 0 3 out%",
                                                       "muted", "voicemail 2 1", "signedOut", "presence 7 1 back at 9:30?"}));
}

TEST_F(SocketTransportTest, AnOverlongLineIsDroppedWhole)
{
    connect();
    m_Client.write("language :" + std::string(70000, 'x') + "\nstate 2\n");
    receive(1);
    EXPECT_EQ(m_Events.seen, std::vector<std::string>{"state 2"});
}

TEST_F(SocketTransportTest, AClientThatGoesAwayIsReportedOnceAndFoundAgain)
{
    connect();
    m_Client.closeAll();
    receive(1);
    m_Api->processEvents();
    EXPECT_EQ(m_Events.seen, std::vector<std::string>{"state 1"});
    EXPECT_EQ(m_Api->answerCall(), ResultNotConnected);

    // The restarted client: the connector says hello again and hears the state.
    connectAgain();
    EXPECT_EQ(m_Events.seen.back(), "state 2");
    m_Client.write("result 0\n");
    EXPECT_EQ(m_Api->answerCall(), ResultOk);
    EXPECT_EQ(m_Client.readLine(), "answer");
}

// The client's result is the command's; the events it sent around the result reach the
// observer at the next processEvents, in the order they came.
TEST_F(SocketTransportTest, ACallCommandReturnsTheClientsResultAndEventsKeepTheirOrder)
{
    connect();
    std::thread client([this] {
        EXPECT_EQ(m_Client.readLine(), "hold 1");
        m_Client.write("newcall :bob 7 0 0\nresult 6\nmute 1\n");
    });
    EXPECT_EQ(m_Api->holdCall(true), ResultNoCall);
    client.join();
    EXPECT_TRUE(m_Events.seen.empty());
    m_Client.write("state 2\n");
    receive(3);
    EXPECT_EQ(m_Events.seen, (std::vector<std::string>{"newCall bob", "muted", "state 2"}));
}

// A client that does not answer in time fails the command; its late result is dropped
// unseen, a result beyond it is no command's, and the next command gets its own.
TEST_F(SocketTransportTest, AResultThatComesTooLateIsDropped)
{
    connect();
    EXPECT_EQ(m_Api->muteCall(true), ResultNoAnswer);
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_EQ(m_Log.front(), "the client did not answer 'mute 1' in time");
    EXPECT_EQ(m_Client.readLine(), "mute 1");
    m_Client.write("result 0\nresult 4\nstate 2\n");
    receive(1);
    EXPECT_EQ(m_Events.seen, std::vector<std::string>{"state 2"});
    ASSERT_EQ(m_Log.size(), 2u);
    EXPECT_EQ(m_Log.back(), "dropped a result no command waited for: result 4");

    std::thread client([this] {
        EXPECT_EQ(m_Client.readLine(), "hold 0");
        m_Client.write("result 6\n");
    });
    EXPECT_EQ(m_Api->holdCall(false), ResultNoCall);
    client.join();
}

// A command gave up waiting, then the link went before its result came: the renewed link
// owes nothing of the old one, and the next command takes its own result.
TEST_F(SocketTransportTest, ALinkMadeAgainOwesNoLateResult)
{
    connect();
    EXPECT_EQ(m_Api->muteCall(true), ResultNoAnswer);
    EXPECT_EQ(m_Client.readLine(), "mute 1");
    m_Client.closeAll();
    receive(1);
    EXPECT_EQ(m_Events.seen, std::vector<std::string>{"state 1"});

    connectAgain();
    m_Log.clear();
    std::thread client([this] {
        EXPECT_EQ(m_Client.readLine(), "hold 1");
        m_Client.write("result 6\nresult 0\n");
    });
    EXPECT_EQ(m_Api->holdCall(true), ResultNoCall);
    client.join();
    // The result after it is no command's.
    m_Api->processEvents();
    EXPECT_EQ(m_Log, std::vector<std::string>{"dropped a result no command waited for: result 0"});
}

TEST_F(SocketTransportTest, LastWordsArriveAndAClientThatEndsInOrderIsNotWaitedFor)
{
    connect();
    m_Client.write("signedout\nstate 0\n");
    m_Client.closeAll();
    receive(2);
    m_Api->processEvents();
    EXPECT_EQ(m_Events.seen, (std::vector<std::string>{"signedOut", "state 0"}));

    m_Client.listenAgain();
    m_Api->processEvents();
    EXPECT_FALSE(m_Client.accept(0));
}

// An overlong line counts once as dropped, whether it came whole or in pieces, and the line
// after it is read; a line of the largest size is read.
TEST(LineBufferTest, AnOverlongLineCountsOnceHoweverItArrives)
{
    struct Case {
        std::vector<std::string> pieces;
        std::vector<std::string> read;
        std::size_t dropped;
    };
    const std::string overlong(Wire::MaxLineBytes + 1, 'x');
    const std::string largest(Wire::MaxLineBytes, 'y');
    const std::vector<Case> cases{
        {{overlong + "\nstate 2\n"}, {"state 2"}, 1},
        {{overlong, "xx\nstate 2\n"}, {"state 2"}, 1},
        {{overlong, overlong, "\nstate 2\n"}, {"state 2"}, 1},
        {{largest + "\nstate 2\n"}, {largest, "state 2"}, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Wire::LineBuffer lines;
        std::string line;
        std::vector<std::string> read;
        for (const std::string& piece : cases[i].pieces) {
            lines.append(piece.data(), piece.size());
            while (lines.next(line))
                read.push_back(line);
        }
        EXPECT_EQ(read, cases[i].read) << "case " << i;
        EXPECT_EQ(lines.droppedLines(), cases[i].dropped) << "case " << i;
    }
}

} // namespace
