#include "console_commands.h"
#include "console_observer.h"

#include "TelvarionApi/api.h"
#include "TelvarionApi/test_peer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace TelvarionApi;

// What the console printed since the last call.
class Printed
{
public:
    Printed() : m_File(std::tmpfile()) {}
    ~Printed() { std::fclose(m_File); }
    std::FILE* file() const { return m_File; }

    std::string take()
    {
        std::string text;
        std::fflush(m_File);
        std::fseek(m_File, m_Read, SEEK_SET);
        for (int c = std::fgetc(m_File); c != EOF; c = std::fgetc(m_File))
            text += char(c);
        m_Read = std::ftell(m_File);
        return text;
    }

private:
    std::FILE* m_File;
    long m_Read = 0;
};

// A console the client serves: someone is signed in and the user allowed the add-in.
class AddinConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(api.connect(ConnectionInfo()), ResultOk);
        peer.queue(Event::connectionState(Connected));
        ASSERT_EQ(api.processEvents(), ResultOk);
        EXPECT_EQ(printed.take(), "client: connected\n");
    }

    TestPeer peer;
    Printed printed;
    Host::ConsoleObserver observer{printed.file()};
    Api api{&observer};
    Host::ConsoleCommands commands{printed.file(), observer};
};

struct Typed
{
    const char* line;
    const char* answer;
    int commandsSent;
};

// Every command answers: with what it sent, or how to use it when something is missing.
TEST_F(AddinConsole, EveryCommandAnswers)
{
    const Typed cases[] = {
        {"dial +15550101", "calling +15550101\n", 1},
        {"dial", "usage: dial <number or address>\n", 0},
        {"voicemail", "calling the voice mail\n", 1},
        {"dtmf 5", "sent the key 5\n", 1},
        {"dtmf", "usage: dtmf <key>\n", 0},
        {"show", "asked the client to show its window\n", 1},
        {"contact", "usage: contact <id>\n", 0},
        {"away on the shop floor", "presence set to away\n", 1},
        {"available", "presence set to available\n", 1},
        {"hold", "holding the call\n", 1},
    };
    for (const Typed& typed : cases) {
        peer.clearCommands();
        EXPECT_TRUE(commands.run(api, typed.line));
        EXPECT_EQ(printed.take(), typed.answer) << typed.line;
        EXPECT_EQ(peer.commands().size(), std::size_t(typed.commandsSent)) << typed.line;
    }
}

// What the exit code reports: a refused line stays refused, whatever good lines follow it.
TEST_F(AddinConsole, ARefusedLineIsRememberedPastLaterGoodOnes)
{
    EXPECT_TRUE(commands.run(api, "available"));
    EXPECT_FALSE(commands.anyRefused());
    for (const char* refused : {"ring", "dial"}) {
        Host::ConsoleCommands fresh(printed.file(), observer);
        EXPECT_TRUE(fresh.run(api, refused));
        EXPECT_TRUE(fresh.run(api, "available"));
        EXPECT_TRUE(fresh.anyRefused()) << refused;
    }
    peer.setCommandResult(CommandKind::SendDtmf, ResultRejected);
    EXPECT_TRUE(commands.run(api, "dtmf #"));
    EXPECT_TRUE(commands.run(api, "available"));
    EXPECT_TRUE(commands.anyRefused());
    printed.take();
}

// A command the client did not take is answered with what kept the client from it, in words.
TEST_F(AddinConsole, RefusalsAndUnknownCommandsAreSaid)
{
    struct Refused
    {
        CommandKind kind;
        const char* line;
        ApiResult result;
        const char* why;
    };
    const Refused cases[] = {
        {CommandKind::HoldCall, "hold", ResultNoCall, "there is no call it could act on"},
        {CommandKind::HangupCall, "hangup", ResultNoCall, "there is no call it could act on"},
        {CommandKind::SendDtmf, "dtmf #", ResultRejected,
         "it is not allowed yet (the user has not enabled this add-in: Preferences, Add-ins) or not one the client "
         "carries out"},
        {CommandKind::AnswerCall, "answer", ResultNoAnswer, "the client gave no answer in time"},
        {CommandKind::MuteCall, "mute", ResultTransportError, "the link to the client is down"},
    };
    for (const Refused& refused : cases) {
        peer.setCommandResult(refused.kind, refused.result);
        EXPECT_TRUE(commands.run(api, refused.line));
        EXPECT_EQ(printed.take(), std::string("the client did not take '") + refused.line + "': " + refused.why + " (error "
                                      + std::to_string(refused.result) + ")\n");
    }

    EXPECT_TRUE(commands.run(api, "ring"));
    const std::string answer = printed.take();
    EXPECT_EQ(answer.rfind("unknown command 'ring'\ncommands:", 0), 0u);
    EXPECT_NE(answer.find("\n  dial <number or address>\n"), std::string::npos);
    EXPECT_FALSE(commands.run(api, "quit"));
}

// Until the client serves the console it would drop what is sent: nothing goes out but the
// request to show its window, which it takes while nobody is signed in, and the answer says
// why instead of claiming a call.
TEST_F(AddinConsole, NothingGoesOutWhileTheClientDoesNotServeIt)
{
    const std::string waiting = "nobody is signed in, the user has not allowed this add-in yet (Preferences, Add-ins), "
                                "or the client went away";
    struct Case
    {
        int state; // -1: the client has said nothing yet
        const char* line;
        std::string answer;
        std::size_t commandsSent;
    };
    const Case cases[] = {
        {-1, "dial +15550101", "the call to +15550101 was not placed: the client has not answered yet\n", 0},
        {Connecting, "dial +15550101", "the call to +15550101 was not placed: " + waiting + "\n", 0},
        {Connecting, "voicemail", "the voice mail was not called: " + waiting + "\n", 0},
        {Connecting, "hold", "'hold' was not sent: " + waiting + "\n", 0},
        {Connecting, "dtmf 5", "'dtmf' was not sent: " + waiting + "\n", 0},
        {Connecting, "show", "asked the client to show its window\n", 1},
        {NotConnected, "answer", "'answer' was not sent: the client ended, or it turned this add-in away (Preferences, Add-ins)\n", 0},
    };
    for (const Case& typed : cases) {
        Host::ConsoleObserver waitingObserver(printed.file());
        Api waitingApi(&waitingObserver);
        ASSERT_EQ(waitingApi.connect(ConnectionInfo()), ResultOk);
        Host::ConsoleCommands waitingCommands(printed.file(), waitingObserver);
        if (typed.state >= 0) {
            peer.queue(Event::connectionState(typed.state));
            waitingApi.processEvents();
        }
        printed.take();
        peer.clearCommands();
        EXPECT_TRUE(waitingCommands.run(waitingApi, typed.line));
        EXPECT_EQ(printed.take(), typed.answer) << typed.line;
        EXPECT_EQ(peer.commands().size(), typed.commandsSent) << typed.line;
        EXPECT_EQ(waitingCommands.anyRefused(), typed.commandsSent == 0) << typed.line;
    }
}

// A sign-out leaves the console waiting for the next sign-in; only the client's end ends it.
TEST_F(AddinConsole, StaysThroughSignOutUntilTheClientEnds)
{
    peer.queue(Event::signedOut());
    peer.queue(Event::connectionState(Connecting));
    EXPECT_EQ(api.processEvents(), ResultOk);
    EXPECT_FALSE(observer.finished());
    EXPECT_EQ(printed.take(), "client: the user signed out; waiting for the next sign-in\n"
                              "client: connecting: nobody is signed in, the user has not allowed this add-in yet "
                              "(Preferences, Add-ins), or the client went away\n");
    EXPECT_TRUE(commands.run(api, "dial +15550101"));
    EXPECT_EQ(printed.take().rfind("the call to +15550101 was not placed: nobody is signed in", 0), 0u);

    peer.queue(Event::connectionState(NotConnected));
    api.processEvents();
    EXPECT_TRUE(observer.finished());
}

// The console program itself against a client that talks raw lines on a socket of the test's:
// it introduces itself, sends what is typed once the client serves it, and ends at "quit".
class ConsoleProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/telvarion_console_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        m_Path = m_Folder + "/api";
        m_Listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_Path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        ASSERT_EQ(::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(m_Listener, 4), 0);
    }

    void TearDown() override
    {
        if (m_Typing >= 0)
            ::close(m_Typing);
        if (m_Console > 0) {
            ::kill(m_Console, SIGKILL);
            ::waitpid(m_Console, nullptr, 0);
        }
        for (int fd : {m_Peer, m_Listener, m_Output}) {
            if (fd >= 0)
                ::close(fd);
        }
        ::unlink(m_Path.c_str());
        ::rmdir(m_Folder.c_str());
    }

    // Starts the console with its input from the test and its output to the test.
    void start()
    {
        int input[2];
        int output[2];
        ASSERT_EQ(::pipe(input), 0);
        ASSERT_EQ(::pipe(output), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        ::setenv("TELVARION_API_SOCKET", m_Path.c_str(), 1);
        char* arguments[] = {const_cast<char*>(ADDIN_CONSOLE), nullptr};
        ASSERT_EQ(posix_spawn(&m_Console, ADDIN_CONSOLE, &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_Typing = input[1];
        m_Output = output[0];
        pollfd wait{m_Listener, POLLIN, 0};
        ASSERT_EQ(::poll(&wait, 1, 20000), 1);
        m_Peer = ::accept(m_Listener, nullptr, nullptr);
        ASSERT_GE(m_Peer, 0);
    }

    void type(const std::string& line) { ASSERT_EQ(::write(m_Typing, line.data(), line.size()), ssize_t(line.size())); }
    void tell(const std::string& line) { ASSERT_EQ(::write(m_Peer, line.data(), line.size()), ssize_t(line.size())); }

    // The next line the console sends to the client (or prints); empty when none comes.
    static std::string readLine(int from)
    {
        std::string line;
        char byte = 0;
        pollfd wait{from, POLLIN, 0};
        while (::poll(&wait, 1, 20000) == 1 && ::read(from, &byte, 1) == 1 && byte != '\n')
            line += byte;
        return line;
    }
    std::string readLine() { return readLine(m_Peer); }

    // Whether the console prints a line with `text`, read up to there into m_Printed.
    bool prints(const std::string& text)
    {
        for (std::string line = readLine(m_Output); !line.empty(); line = readLine(m_Output)) {
            m_Printed += line + '\n';
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The console's exit code, once it has ended.
    int exitCode()
    {
        int status = 0;
        if (::waitpid(m_Console, &status, 0) != m_Console)
            return -1;
        m_Console = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_Folder;
    std::string m_Path;
    int m_Listener = -1;
    int m_Peer = -1;
    int m_Typing = -1;
    int m_Output = -1;
    std::string m_Printed;
    pid_t m_Console = 0;
};

TEST_F(ConsoleProgram, IntroducesItselfSendsWhatIsTypedAndEndsAtQuit)
{
    start();
    const std::string hello = readLine();
    EXPECT_EQ(hello.rfind("hello 1 :0B1C9E52-7A44-4D1B-8C2F-3E6A5D9F1A20 :1.0 3 ", 0), 0u) << hello;
    EXPECT_NE(hello.find(":description :en-US :Sends%20typed%20commands%20to%20the%20client%20and%20prints%20its%20events."),
              std::string::npos)
        << hello;
    // A script's line, there before the client answered the hello, waits for the answer: the
    // client answers only once the console asked for its events, its last word before it reads.
    type("dial +15550101\n");
    EXPECT_EQ(readLine().rfind("events ", 0), 0u);
    tell("state 2\n");
    std::string line;
    do
        line = readLine();
    while (!line.empty() && line.rfind("start ", 0) != 0);
    EXPECT_EQ(line.rfind("start ", 0), 0u) << "the typed number went out";
    EXPECT_NE(line.find("+15550101"), std::string::npos) << line;
    tell("result 0\n");
    EXPECT_TRUE(prints("calling +15550101")) << m_Printed;
    EXPECT_EQ(m_Printed.find("was not placed"), std::string::npos) << m_Printed;
    // The client's events are printed as they come, with nothing typed.
    tell("state 1\n");
    EXPECT_TRUE(prints("client: connecting: ")) << m_Printed;
    tell("state 2\n");
    EXPECT_TRUE(prints("client: connected")) << m_Printed;
    // While the user is asked about another call, the client says so at once, and the console
    // ends saying that a command was refused.
    type("dial +15550102\n");
    do
        line = readLine();
    while (!line.empty() && line.rfind("start ", 0) != 0);
    tell("result 8\n");
    EXPECT_TRUE(prints("the client is asking the user about another call")) << m_Printed;
    type("quit\n");
    EXPECT_EQ(exitCode(), 1);
}

} // namespace

