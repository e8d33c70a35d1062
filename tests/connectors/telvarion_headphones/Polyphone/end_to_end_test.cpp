// A scripted desk phone against the in-process client, run by the connector's own main loop:
// the handset is lifted, a number dialled, a call comes in, is answered and hung up.

#include "phone_fixture.h"
#include "polyphone_fixture.h"

#include "telvarion_headphones/main_loop.h"

#include "TelvarionApi/event.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include <sys/wait.h>

namespace PhoneFixture {
namespace {

using Connector::Polyphone;
using TelvarionApi::Call;
using TelvarionApi::CommandKind;
using TelvarionApi::Event;

// What the phone and the client showed after one step of the script.
struct Snapshot
{
    std::string step;
    Display display;
    // Holds only the commands the client received during this step, because Script clears the
    // peer's list after every snapshot.
    std::vector<TelvarionApi::Command> commands;
    // The count m_Audio.openNow() gave when the snapshot was taken; described prints "dial tone"
    // for any count other than zero.
    int dialToneOpen = 0;
    bool handsetUp = false; // as the plug-in took it from the phone
};

// A step as the demonstration prints it: what a person at the phone sees and hears, and what
// the client was asked.
std::string described(const Snapshot& snapshot)
{
    // Indexed by display field code 1..11, so entry 0 is never printed; shownFields returns only
    // codes in that range.
    static const char* const names[] = {"",      "user",       "presence", "date",     "time",   "status",
                                        "party", "party info", "other",    "duration", "number", "party number"};
    const Display& d = snapshot.display;
    std::ostringstream text;
    text << "\n== " << snapshot.step << "\n   phone: screen " << d.screen << (d.ringer ? ", RINGING" : "")
         << (snapshot.handsetUp ? ", handset lifted" : ", handset down") << (d.offHookLed ? ", off-hook lamp lit" : "")
         << (snapshot.dialToneOpen ? ", dial tone" : "") << "\n";
    // Only fields that the shown screen lays out and that hold text are printed. Text left over
    // from an earlier screen therefore stays out.
    for (const int field : d.shownFields())
        if (!d.field(field).empty())
            text << "   " << names[field] << ": " << d.field(field) << "\n";
    for (const TelvarionApi::Command& command : snapshot.commands) {
        switch (command.kind) {
        case CommandKind::StartCommunication:
            // A call command with no address is printed as a call to voice mail.
            text << "   client received: call "
                 << (command.addresses.empty() ? std::string("voice mail") : command.addresses.front().str()) << "\n";
            break;
        case CommandKind::AnswerCall: text << "   client received: answer\n"; break;
        case CommandKind::HangupCall: text << "   client received: hang up\n"; break;
        case CommandKind::SendDtmf: text << "   client received: DTMF " << command.character << "\n"; break;
        // Commands of any other kind are left out of the description.
        default: break;
        }
    }
    return text.str();
}

struct Transcript
{
    std::vector<Snapshot> snapshots;
    bool finished = false;

    // Returns the first snapshot whose step name matches exactly. An unknown name records a
    // non-fatal failure and returns a default Snapshot, so the checks after it fail instead of
    // reading past the data.
    const Snapshot& after(const std::string& step) const
    {
        for (const Snapshot& snapshot : snapshots)
            if (snapshot.step == step)
                return snapshot;
        static const Snapshot none;
        ADD_FAILURE() << "no step " << step;
        return none;
    }
};

// The person at the phone and the client at the other end, one step per main-loop turn.
// It is registered after the phone, so each step sees what the phone did in that turn.
class Script : public Bystander
{
public:
    struct Step
    {
        std::string name;
        std::function<void()> action;
    };

    Script(Transcript& transcript, HidPlatform::FakeNode& node, TelvarionApi::TestPeer& peer, Audio::NullBackend& audio,
           FakeClock& clock, const Polyphone& phone, std::vector<Step> steps)
        : m_Transcript(transcript), m_Node(node), m_Peer(peer), m_Audio(audio), m_Clock(clock), m_Phone(phone),
          m_Steps(std::move(steps))
    {
    }

    // Each turn it replays what the phone wrote and moves the fake clock by 200. Once the phone is
    // ready, it records the outcome of the previous step and starts the next one. A step's
    // snapshot is therefore taken one turn after its action, after the phone, registered earlier,
    // has handled it. Turns before the phone is ready do not move the script.
    bool Run() override
    {
        m_Display.applyAll(m_Node.outputs());
        // Outputs are cleared after the replay so the next turn replays only new reports;
        // m_Display keeps the state they built up.
        m_Node.clearCaptured();
        // The fake clock moves only here, 200 per turn, which is what gives a call its duration.
        m_Clock.advance(200);
        if (m_Phone.stage() != Connector::Hid::DeviceReady)
            return true;
        if (m_Next > 0) {
            // m_Next - 1 is the step whose action ran in the previous turn.
            m_Transcript.snapshots.push_back(Snapshot{m_Steps[m_Next - 1].name, m_Display, m_Peer.commands(),
                                                      m_Audio.openNow(), m_Phone.hookOff()});
            // Cleared so the next snapshot holds only the commands caused by the next step.
            m_Peer.clearCommands();
            narrate(m_Transcript.snapshots.back());
        }
        if (m_Next == m_Steps.size()) {
            // Set only after the last step's snapshot has been recorded. The sign-out that follows
            // is what the test expects to end the loop.
            m_Transcript.finished = true;
            m_Peer.queue(Event::signedOut());
        } else if (++m_Turns > 100) {
            m_Peer.queue(Event::signedOut()); // never loop for ever
        } else {
            // Post-increment runs the action at the current index and moves m_Next past it, so the
            // next turn labels its snapshot with this step.
            m_Steps[m_Next++].action();
        }
        return true;
    }

private:
    static void narrate(const Snapshot& snapshot)
    {
        // Printing happens only when PHONE_DEMO is set in the environment, to any value; the
        // checks do not depend on it.
        if (std::getenv("PHONE_DEMO") != nullptr)
            std::cout << described(snapshot);
    }

    Transcript& m_Transcript;
    HidPlatform::FakeNode& m_Node;
    TelvarionApi::TestPeer& m_Peer;
    Audio::NullBackend& m_Audio;
    FakeClock& m_Clock;
    const Polyphone& m_Phone;
    std::vector<Step> m_Steps;
    std::size_t m_Next = 0;
    int m_Turns = 0;
    Display m_Display;
};

// A report with only the hook bit, set or clear; every other button is released.
std::vector<std::uint8_t> hook(bool offHook)
{
    Buttons buttons;
    buttons.hookOff = offHook;
    return inputReport(buttons);
}

// Each character becomes a press of its key with the handset held off hook, then a release that
// keeps the hook bit. The phone therefore never sees the handset go down while dialling. For
// "2010#" that is ten reports, with '#' as key 11.
void dial(HidPlatform::FakeNode& node, const std::string& number)
{
    static const std::string keyCharacters = "0123456789*#A";
    for (char c : number) {
        Buttons pressed;
        pressed.hookOff = true;
        pressed.key = static_cast<int>(keyCharacters.find(c));
        node.inject(inputReport(pressed));
        node.inject(hook(true));
    }
}

// Returns the first address the client was asked to call in this step, or an empty string if there
// was none.
std::string dialled(const Snapshot& snapshot)
{
    for (const TelvarionApi::Command& command : snapshot.commands)
        if (command.kind == CommandKind::StartCommunication && !command.addresses.empty())
            return command.addresses.front().str();
    return std::string();
}

// Counts commands of one kind in a step; the test uses it to check for exactly one answer or
// hang-up.
int count(const Snapshot& snapshot, CommandKind kind)
{
    int found = 0;
    for (const TelvarionApi::Command& command : snapshot.commands)
        found += command.kind == kind ? 1 : 0;
    return found;
}

TEST(PhoneEndToEnd, DialsAnswersAndHangsUpThroughTheConnectorLoop)
{
    // mkdtemp replaces the X's with a unique name and creates the folder, which holds the phone's
    // last-dial file until the folder is removed at the end.
    char folder[] = "/tmp/polyphone_e2e_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);

    TelvarionApi::TestPeer peer;
    HidPlatform::FakeBackend hid;
    std::shared_ptr<HidPlatform::FakeNode> node = hid.addNode(phoneSpec());
    auto audio = std::make_shared<Audio::NullBackend>();
    FakeClock clock;
    Connector::Window window(nullptr);
    Connector::ApiCommunications link(window);
    auto* phone = new Polyphone(hid, audio, clock, std::string(folder) + "/lastdial.txt");
    ASSERT_TRUE(link.AddDeviceHandler(phone));

    // Call ids tie each event to its call. The contact properties queued later for id 7 are what
    // name the incoming caller Ada Lovelace.
    const Call outgoing("sip:2010@example.org", 42, TelvarionApi::CallOutgoing, TelvarionApi::CallAudio);
    const Call incoming("sip:ada@example.org", 7, TelvarionApi::CallIncoming, TelvarionApi::CallAudio);
    Transcript transcript;
    // Steps run one per ready turn, in this order. Each name is also the key Transcript::after
    // looks up, so the names must be distinct.
    std::vector<Script::Step> steps{
        {"the handset is lifted", [&] { node->inject(hook(true)); }},
        {"2010# is dialled", [&] { dial(*node, "2010#"); }},
        {"the client calls out",
         [&] {
             peer.queue(Event::newCall(outgoing));
             peer.queue(Event::callStateChanged(outgoing, TelvarionApi::CallRinging));
         }},
        {"nobody answers and the handset goes down",
         [&] {
             peer.queue(Event::callStateChanged(outgoing, TelvarionApi::CallClosed));
             node->inject(hook(false));
         }},
        {"Ada calls",
         [&] {
             peer.queue(Event::newCall(incoming));
             peer.queue(Event::callStateChanged(incoming, TelvarionApi::CallRinging));
             peer.queue(Event::contactProperties(7, {{"FirstName", "Ada"}, {"LastName", "Lovelace"}, {"DisplayName", "Ada Lovelace"}}));
         }},
        {"the handset is lifted to answer", [&] { node->inject(hook(true)); }},
        {"the call is open", [&] { peer.queue(Event::callStateChanged(incoming, TelvarionApi::CallOpen)); }},
        {"the handset goes down", [&] { node->inject(hook(false)); }},
        {"the call ends", [&] { peer.queue(Event::callStateChanged(incoming, TelvarionApi::CallClosed)); }},
    };
    // Registered after the phone, so in each turn Script sees the phone's reaction to the step
    // before.
    ASSERT_TRUE(link.AddDeviceHandler(new Script(transcript, *node, peer, *audio, clock, *phone, std::move(steps))));
    // Queued before the loop starts: the connection state and the local user's name and presence,
    // which the home screen later shows as Dana Desk and Available.
    peer.queue(Event::connectionState(2));
    peer.queue(Event::contactProperties(0, {{"DisplayName", "Dana Desk"}}));
    peer.queue(Event::contactPresence(TelvarionApi::Presence(0, 1)));

    // Zero-length turns; the loop returns once the script has signed out.
    Connector::runMainLoop(link, std::chrono::milliseconds(0));

    ASSERT_TRUE(transcript.finished);
    EXPECT_TRUE(link.GetExit());

    const Snapshot& lifted = transcript.after("the handset is lifted");
    EXPECT_TRUE(lifted.handsetUp);
    EXPECT_EQ(lifted.display.screen, Polyphone::DialScreen);
    EXPECT_EQ(lifted.display.field(Polyphone::CallStatus), "Enter a number to dial");
    // The handset alone, before any key, has the dial tone playing.
    EXPECT_EQ(lifted.dialToneOpen, 1);

    const Snapshot& dialling = transcript.after("2010# is dialled");
    // The trailing # does not reach the client as part of the number; the test expects it to end
    // dialling.
    EXPECT_EQ(dialled(dialling), "2010");
    EXPECT_EQ(dialling.display.field(Polyphone::Number), "2010");
    EXPECT_EQ(dialling.dialToneOpen, 0);

    const Snapshot& calling = transcript.after("the client calls out");
    EXPECT_EQ(calling.display.screen, Polyphone::CallingScreen);
    EXPECT_EQ(calling.display.field(Polyphone::CallStatus), "Calling");

    const Snapshot& home = transcript.after("nobody answers and the handset goes down");
    EXPECT_EQ(home.display.screen, Polyphone::HomeScreen);
    EXPECT_EQ(home.display.field(Polyphone::LocalUserName), "Dana Desk");
    EXPECT_EQ(home.display.field(Polyphone::LocalUserInfo), "Available");

    const Snapshot& ringing = transcript.after("Ada calls");
    EXPECT_TRUE(ringing.display.ringer);
    EXPECT_EQ(ringing.display.screen, Polyphone::IncomingScreen);
    EXPECT_EQ(ringing.display.field(Polyphone::OtherPartyName), "Ada Lovelace");
    EXPECT_EQ(ringing.display.field(Polyphone::CallStatus), "Call from");

    // The answer comes from lifting the handset while Ada's call is still ringing.
    EXPECT_EQ(count(transcript.after("the handset is lifted to answer"), CommandKind::AnswerCall), 1);

    const Snapshot& open = transcript.after("the call is open");
    EXPECT_FALSE(open.display.ringer);
    EXPECT_EQ(open.display.screen, Polyphone::InCallScreen);
    EXPECT_EQ(open.display.field(Polyphone::OtherPartyInfo), "In call");

    EXPECT_EQ(count(transcript.after("the handset goes down"), CommandKind::HangupCall), 1);

    const Snapshot& ended = transcript.after("the call ends");
    EXPECT_EQ(ended.display.screen, Polyphone::CallEndedScreen);
    EXPECT_EQ(ended.display.field(Polyphone::CallStatus), "Call ended");

    // The demonstration prints what the phone shows: the handset as it is, the lamp as it is,
    // and only the fields of the screen shown.
    EXPECT_NE(described(lifted).find("screen 2, handset lifted, dial tone\n   status: Enter a number to dial\n"),
              std::string::npos)
        << described(lifted);
    EXPECT_NE(described(open).find("handset lifted, off-hook lamp lit\n   party: Ada Lovelace\n   party info: In call\n"),
              std::string::npos)
        << described(open);
    EXPECT_NE(described(transcript.after("the handset goes down")).find("handset down"), std::string::npos);
    EXPECT_NE(described(ended).find("   status: Call ended\n   party: Ada Lovelace\n   duration: "), std::string::npos)
        << described(ended);
    // Party info still holds "In call" after the call ends, but screen 7 does not lay that field
    // out, so it must not be printed.
    EXPECT_EQ(described(ended).find("In call"), std::string::npos) << described(ended);

    std::filesystem::remove_all(folder);
}

// The shipped library, loaded by the host: the phone is registered before the link connects
// and before the log is opened, so its identity goes to the client and its log file is used.
TEST(PhoneLibrary, RegistersThePhoneWhenLoaded)
{
    char folder[] = "/tmp/polyphone_host_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path logs = std::filesystem::path(folder) / "Marlowane" / "Tavoro" / "logs";
    std::filesystem::create_directories(logs);
    // The host loads the plug-in with its data folder inside the temporary directory, a registry
    // file that does not exist, the null audio backend and debug output on. 2>&1 merges stderr
    // into the pipe, so all of the host's lines are captured.
    const std::string command = std::string("XDG_DATA_HOME=") + folder
        + " TELVARION_REGISTRY_FILE=/nonexistent TELVARION_AUDIO=null TELVARION_DEBUG_OUTPUT=1 " + TELVARION_HOST_PATH
        + " " + TELVARION_PLUGIN_PATH + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[512];
    // Reads until end of file, which comes when the host closes its output.
    while (std::fgets(buffer, sizeof buffer, output) != nullptr)
        text += buffer;
    const int status = pclose(output);
    // The wait macros decode pclose's status: a signal or a non-zero exit fails the check and
    // prints everything captured.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;

    // The phone's identifier string must appear somewhere in the captured output.
    EXPECT_NE(text.find("5D2E7A91-3B4C-4F6E-9A1D-C07B28E4F3A5"), std::string::npos) << text;
    // The log file must appear in the directory made above under XDG_DATA_HOME.
    EXPECT_TRUE(std::filesystem::exists(logs / "TelvarionPolyphoneLog.txt"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace PhoneFixture
