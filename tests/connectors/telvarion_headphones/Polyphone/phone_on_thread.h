#pragma once

#include "phone_fixture.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PhoneFixture {

// A desk phone plugged in while the client runs: the plug-in's own main loop on a thread of
// its own, as its host runs it, linked to the client over the client's socket, with the
// phone a fake HID node. Everything of the plug-in lives on that thread; the test's thread
// hands it presses and reads what the phone showed at the loop's last turn.
class PhoneOnThread
{
public:
    // The phone and the plug-in as of the loop's last turn.
    struct Seen
    {
        Display display;
        bool ready = false;   // the phone's display is set up
        bool hookOff = false; // the handset as the plug-in last took it
        std::int32_t callState = 0; // the plug-in's current call, 0 for none
        unsigned calls = 0;   // the calls the plug-in lists
        int answers = 0;      // times the plug-in asked the client to answer
        int hangups = 0;      // and to hang up
    };

    // The phone keeps its last dialled number in `folder`.
    explicit PhoneOnThread(const std::string& folder);
    // Stops the loop, as a signed-out client would.
    ~PhoneOnThread();
    PhoneOnThread(const PhoneOnThread&) = delete;
    PhoneOnThread& operator=(const PhoneOnThread&) = delete;

    Seen seen() const;

    // The user's hands, felt at the loop's next turn.
    void liftHandset();
    void putHandsetDown();
    // Presses and lets go of one button, with the handset as it is.
    void tap(bool Buttons::*button);
    // A button the phone reports as it stands, as its mute: on until switched off.
    void setButton(bool Buttons::*button, bool on);
    // Presses and lets go of keypad key 0..12 ("0123456789*#A").
    void pressKey(int key);

private:
    class CountingLink;
    class Hands;

    struct Shared
    {
        mutable std::mutex mutex;
        Seen seen;
        std::vector<std::vector<std::uint8_t>> reports;
        bool stop = false;
    };

    void send(const Buttons& buttons);
    void run(const std::string& folder);

    Shared m_Shared;
    Buttons m_Buttons;
    std::thread m_Thread;
};

} // namespace PhoneFixture
