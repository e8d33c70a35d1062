/*
 * Runs the connector's main loop for a fake phone on a background thread, so a test on its own
 * thread can press buttons and watch the results in real time. The constructor starts the loop.
 * The destructor sets stop under the mutex and joins the thread. On the loop thread, Hands
 * publishes a Seen copy of the display and call state each turn, injects the reports the test
 * queued through send, and asks the loop to exit once stop is set. Data crossing the two threads
 * goes through m_Shared under its mutex.
 */
#include "phone_on_thread.h"

#include "Polyphone/polyphone.h"
#include "telvarion_headphones/api_communications.h"
#include "telvarion_headphones/main_loop.h"
#include "telvarion_headphones/window.h"

#include "Audio/null_backend.h"
#include "HidPlatform/fake_backend.h"

#include <chrono>

namespace PhoneFixture {

// The link as shipped, counting the commands a test must see the phone not give.
class PhoneOnThread::CountingLink : public Connector::ApiCommunications
{
public:
    using ApiCommunications::ApiCommunications;

    // Counted on the loop thread; Hands copies both counts into Seen under the mutex.
    void AnswerCall() override
    {
        ++answers;
        ApiCommunications::AnswerCall();
    }
    void HangupCall() override
    {
        ++hangups;
        ApiCommunications::HangupCall();
    }

    int answers = 0;
    int hangups = 0;
};

// Registered after the phone, so each turn it sees what the phone did in that turn.
class PhoneOnThread::Hands : public Bystander
{
public:
    Hands(Shared& shared, HidPlatform::FakeNode& node, const Connector::Polyphone& phone, const CountingLink& link)
        : m_Shared(shared), m_Node(node), m_Phone(phone), m_Link(link)
    {
    }

    bool Run() override
    {
        m_Display.applyAll(m_Node.outputs());
        m_Node.clearCaptured();
        std::lock_guard<std::mutex> lock(m_Shared.mutex);
        Seen& seen = m_Shared.seen;
        seen.display = m_Display;
        seen.ready = m_Phone.stage() == Connector::Hid::DeviceReady;
        seen.hookOff = m_Phone.hookOff();
        seen.callState = m_Link.GetCurrentCallState();
        seen.calls = m_Link.GetCallCount();
        seen.answers = m_Link.answers;
        seen.hangups = m_Link.hangups;
        // Queued reports go in after the snapshot, so the phone handles them in a later turn;
        // seen() shows their effect only after that.
        for (std::vector<std::uint8_t>& report : m_Shared.reports)
            m_Node.inject(std::move(report));
        m_Shared.reports.clear();
        // Exit is requested from the loop thread, which lets runMainLoop return and the
        // destructor's join finish.
        if (m_Shared.stop)
            owner()->SetExit(true);
        return true;
    }

private:
    Shared& m_Shared;
    HidPlatform::FakeNode& m_Node;
    const Connector::Polyphone& m_Phone;
    const CountingLink& m_Link;
    Display m_Display;
};

PhoneOnThread::PhoneOnThread(const std::string& folder)
    : m_Thread([this, folder] { run(folder); })
{
}

PhoneOnThread::~PhoneOnThread()
{
    {
        std::lock_guard<std::mutex> lock(m_Shared.mutex);
        m_Shared.stop = true;
    }
    m_Thread.join();
}

void PhoneOnThread::run(const std::string& folder)
{
    HidPlatform::FakeBackend hid;
    const std::shared_ptr<HidPlatform::FakeNode> node = hid.addNode(phoneSpec());
    Connector::Window window(nullptr);
    CountingLink link(window);
    // Uses the system clock, unlike the end-to-end test's fake one, so timings follow real time.
    auto* phone = new Connector::Polyphone(hid, std::make_shared<Audio::NullBackend>(), Connector::Clock::system(),
                                           folder + "/lastdial.txt");
    link.AddDeviceHandler(phone);
    link.AddDeviceHandler(new Hands(m_Shared, *node, *phone, link));
    // Shorter turns than the host's, so that a test waits less; the order is the same.
    Connector::runMainLoop(link, std::chrono::milliseconds(20));
}

// Returns a copy, so the caller reads it without holding the lock.
PhoneOnThread::Seen PhoneOnThread::seen() const
{
    std::lock_guard<std::mutex> lock(m_Shared.mutex);
    return m_Shared.seen;
}

void PhoneOnThread::send(const Buttons& buttons)
{
    std::lock_guard<std::mutex> lock(m_Shared.mutex);
    m_Shared.reports.push_back(inputReport(buttons));
}

void PhoneOnThread::liftHandset()
{
    m_Buttons.hookOff = true;
    send(m_Buttons);
}

void PhoneOnThread::putHandsetDown()
{
    m_Buttons.hookOff = false;
    send(m_Buttons);
}

// Queues a press and then a release, which Hands injects in order in the same turn. Held buttons
// and the hook state stay as they were.
void PhoneOnThread::tap(bool Buttons::*button)
{
    Buttons pressed = m_Buttons;
    pressed.*button = true;
    send(pressed);
    send(m_Buttons);
}

// Changes the held state, which later taps and key presses keep.
void PhoneOnThread::setButton(bool Buttons::*button, bool on)
{
    m_Buttons.*button = on;
    send(m_Buttons);
}

void PhoneOnThread::pressKey(int key)
{
    // The key is pressed with whatever is held, such as the hook, and the release restores that
    // held state.
    Buttons pressed = m_Buttons;
    pressed.key = key;
    send(pressed);
    send(m_Buttons);
}

} // namespace PhoneFixture
