#pragma once

#include <Kivo/MediaEngine/Call.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

namespace Kivo {
namespace Configuration {
class Config;
}
namespace Simulation {
struct Call;
}
namespace MediaEngine {

class IMediaHandlerVideo;
class MediaParameters;

// The session's calls and their media; each handler is absent when its medium is off.
class CallControllerBase : public QObject
{
    Q_OBJECT

public:
    // Names the media back-end of the calls, as text: "spirit", else WebRTC.
    static constexpr int MediaEngineItem = 73;

    // `config` (may be null: WebRTC) is read as each call starts its media.
    CallControllerBase(bool audio, bool video, const Configuration::Config* config = nullptr, QObject* parent = nullptr);

    IMediaHandlerAudio* GetMediaHandlerAudio() const { return m_Audio; }
    IMediaHandlerVideo* GetMediaHandlerVideo() const { return m_Video; }

    // The primary screen's size, for sizing outgoing shared video.
    void setScreenSize(int width, int height) { m_ScreenSize = QSize(width, height); }
    QSize screenSize() const { return m_ScreenSize; }

    // The session's calls (call_controller.cpp): the ones running, oldest first, and one by
    // the service's call id (null when the service runs no such call for this session).
    QList<Call> getCalls() const { return m_Order; }
    Call getCall(int callId) const { return m_Calls.value(callId); }
    // The call the user talks on now (in progress and not held), or null.
    Call activeCall() const;
    // Places a call to `addresses` (several: a conference); `fromPhone` places it through
    // the server's call control, `asExecutive` on behalf of that executive. While another
    // call is up, confirmCall asks first; a refusal places nothing. Null when nothing was
    // placed. While a Request lives, the call is one asked for from outside the program.
    Call placeCall(const QStringList& addresses, bool video, bool fromPhone, const QString& asExecutive = QString());

    // Held while a request from outside the program (an add-in, the service on behalf of
    // another application of the user's) has a call placed. Such requests come as fast as their
    // senders like: while another call is up, the user is asked without the request waiting for
    // the answer (confirmRequestedCall), and while the user is asked whether to place a call,
    // nothing more is asked and the request is answered at once. The user's own call takes the
    // place of a request's question.
    class Request
    {
    public:
        explicit Request(CallControllerBase* calls);
        ~Request();
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

        // Nothing was placed or asked: the user is asked about another call already.
        bool busy() const { return m_Busy; }

    private:
        friend class CallControllerBase;
        QPointer<CallControllerBase> m_Calls;
        Request* m_Outer = nullptr;
        bool m_Busy = false;
    };

    // The user's answer to the question about `asked`, the call a request asked for
    // (confirmRequestedCall): placed when `place`, else dropped. A question that is no longer
    // open (answered, or its place taken) changes nothing.
    void answerRequestedCall(const Call& asked, bool place);

    // What the calls ask of their controller (call_controller.cpp).
    void answer(CallBasePtr* call, bool video);
    void confirmed(CallBasePtr* call);
    // Whether video can start; reports failedToStartVideo otherwise.
    bool videoAvailable();
    // The media of a call that begins to talk, on the back-end the configuration names now;
    // the call owns it.
    MediaParameters* createMediaHandler(CallBasePtr* call) const;

signals:
    void outgoingCall(const Kivo::MediaEngine::Call& call);
    void incomingCall(const Kivo::MediaEngine::Call& call);
    // Starting `newCall` would put `active` on hold; a receiver clears `ok` to refuse.
    void confirmCall(const Kivo::MediaEngine::Call& newCall, const Kivo::MediaEngine::Call& active, bool& ok);
    // Placing `newCall`, which a request from outside the program asked for, would put `active`
    // on hold: answered with answerRequestedCall, without the request waiting. `newCall` closes
    // when its question is over without an answer.
    void confirmRequestedCall(const Kivo::MediaEngine::Call& newCall, const Kivo::MediaEngine::Call& active);
    // Answering `incoming` would put `active` on hold: the incoming call's cbCallConfirmed()
    // goes on, its close() declines it.
    void confirmIncomingCall(const Kivo::MediaEngine::Call& incoming, const Kivo::MediaEngine::Call& active);
    void failedToStartVideo();
    // Whether any call runs; sent when that changes.
    void activeCalls(bool active);
    // The server refused to reach `user` with the SIP status `code`: a party added to a call,
    // or a call to one of its feature codes that had nothing to take.
    void addingParticipantCallToConferenceFailed(int code, const QString& user);
    // Audio devices stopped working; `available` says which kind still works.
    void audioDeviceError(Kivo::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices available);
    // The user's forwarding diverted a call from `from` (to `to`, when known) before it rang.
    void callDiverted(const QString& from, const QString& to);

private:
    void connectService();
    void onCallUpdated(const Simulation::Call& call);
    void retire(int callId);
    void holdOthers(const CallBasePtr* call);
    Call track(int callId, const QString& remote, bool video, bool fromPhone, const QString& executive = QString());
    // Places the call at the service, holding `active`.
    Call place(const QStringList& addresses, bool video, bool fromPhone, const QString& executive, const Call& active);
    // Asks about the call a request asked for while `active` is up; false when nobody asks.
    bool askAboutRequested(const QStringList& addresses, bool video, bool fromPhone, const QString& executive,
                           const Call& active);
    void dropRequested(const char* why);

    QHash<int, Call> m_Calls;
    QList<Call> m_Order;
    // Ended calls, kept until the next event-loop turn.
    QList<Call> m_Retired;
    IMediaHandlerAudio* m_Audio = nullptr;
    IMediaHandlerVideo* m_Video = nullptr;
    QPointer<const Configuration::Config> m_Config;
    // The innermost request being handled, or null.
    Request* m_Request = nullptr;
    // The user is asked, waiting for the answer, whether to place a call (confirmCall).
    bool m_Asking = false;
    // The call a request asked for, while the user is asked about it, and what it calls.
    Call m_Requested;
    QStringList m_RequestedAddresses;
    QSize m_ScreenSize;
};

} // namespace MediaEngine
} // namespace Kivo
