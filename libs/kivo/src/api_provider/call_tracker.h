#pragma once

#include "addin_events.h"

#include <Kivo/Simulation/Types.h>

#include <QList>
#include <QObject>

#include <functional>

namespace Kivo {
namespace ApiProvider {

class AddinConnection;
class AddinServer;

// Follows the session's calls for the add-ins: each call gets a contact id (the contact's
// when the remote party is a stored contact, else one of its own) and its state changes
// become call events. Answering and hanging up act on these calls.
class CallTracker : public QObject
{
    Q_OBJECT

public:
    // Contact ids of parties that are no stored contact start here.
    static constexpr int UnknownPartyIds = 1000000;
    // The contact id of a conference.
    static constexpr int ConferenceContactId = -1;

    explicit CallTracker(AddinServer* server, QObject* parent = nullptr);

    void start();
    // Forgets every call; the add-ins hear nothing more of them.
    void stop();

    // Each is false, with a log line, when there is no call to act on. Both act on the call
    // the add-ins show (a phone's display): answering its call when it rings, else the newest
    // ringing one; hanging up its call, else the one the user talks on.
    bool answer();
    bool hangup();
    // The service's id of the call the user talks on: of the open calls, the one she turned
    // to last (answered, placed or took back), whichever call the add-ins show; only when
    // none is open, the held one she turned to last. 0 when there is none. Hold, mute, tones
    // and volume act on it, and its mute is the one told.
    int talkingCallId() const;
    // The call to take back: of those the user holds, the one she turned to last; 0 for none.
    int heldCallId() const;

    // The calls running now, for an add-in that has just asked for call events; the call the
    // add-ins show comes last, so that the add-in takes it as its current call too.
    void replayTo(AddinConnection* connection) const;
    // The remote address of a call whose party is no stored contact.
    QString unknownPartyAddress(int contactId) const;

private:
    struct Tracked
    {
        int callId = 0;
        AddinEvents::CallInfo info;
        // Closed until the add-ins are told the call's first state.
        AddinEvents::CallState state = AddinEvents::CallClosed;
        // When the user last turned to the call, by m_Turns; 0 while she never has.
        quint64 turnedTo = 0;
    };

    void onIncomingCall(int callId, const QString& remote, bool video);
    void onCallStateChanged(int callId, Kivo::Simulation::CallState state);
    // Holds and resumes, the user's and the far end's, arrive here.
    void onCallUpdated(const Kivo::Simulation::Call& call);
    Tracked& track(int callId, const QString& remote, bool video, bool incoming);
    void report(Tracked& call, AddinEvents::CallState state);
    // Reports the state the service's call is in now, when the add-ins do not know it yet.
    void follow(Tracked& tracked, const Kivo::Simulation::Call& call);
    int indexOf(int callId) const;
    // The newest call in `state`, -1 for none.
    int newestIndex(AddinEvents::CallState state) const;
    // Of the calls `wanted` takes, the one the user turned to last (of equals, the newest);
    // -1 for none.
    int lastTurnedToIndex(const std::function<bool(const Tracked&)>& wanted) const;
    int talkingIndex() const;
    int heldIndex() const;
    // After the call the add-ins show ended, the one they take next.
    void chooseShownCall();
    // The add-ins take the call of the newest event, or one of their own choosing, for the
    // one the user talks on. With no call ringing, an open call they took for it while the
    // user talks on another is corrected: a phone then shows the call its keys act on.
    void showTalkingCall();

    AddinServer* m_Server;
    // In the order the add-ins heard of them.
    QList<Tracked> m_Calls;
    // The call the add-ins take as their current one, as they choose it from the events they
    // hear: the newest call, else the last one that rang or opened; when it ends, a ringing
    // one, else an open one, else the only one left. A phone shows this call and its keys act
    // on it: answering and hanging up must follow it. 0 for none.
    int m_ShownCall = 0;
    // Counts the user's turns to a call.
    quint64 m_Turns = 0;
    bool m_Started = false;
};

} // namespace ApiProvider
} // namespace Kivo
