/*
 * Control drives a simulated Service from outside, injecting what servers, peers and connections
 * would do on their own. Each method first checks the request against the Service's current state.
 * On a mismatch it goes through refuse, which logs a warning, keeps the reason and returns false.
 * An accepted request is posted to the Service as a lambda that captures a Service pointer and
 * copies of its arguments, and rechecks what it needs when it runs, since other posted work may
 * change state in between. Control reads and writes the Service's m_ members directly, and a true
 * result means the event was posted, not that it has taken effect.
 */
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/Path.h>

#include "arrival_time.h"
#include "../kivo_log.h"

namespace Kivo {
namespace Simulation {

using Tesk::Core::Logging::LevelWarning;

Control::Control(Service& service)
    : m_Service(service)
{
}

// Every refusal passes through here, so callers can write return refuse(...); in the methods that
// return an int, that false converts to 0. The reason is kept as "event: why", for example "chat
// message: nobody is signed in". m_LastRefusal is written from a const method, so it has to be
// mutable.
bool Control::refuse(const char* event, const char* why) const
{
    KIVO_LOG(LevelWarning) << "Simulated service: " << event << " not injected: " << why;
    m_LastRefusal = QStringLiteral("%1: %2").arg(QLatin1String(event), QLatin1String(why));
    return false;
}

// Fills only the caller and the video flag and leaves the other IncomingCall fields at their
// defaults; the IncomingCall overload does all the checks.
int Control::injectIncomingCall(const QString& from, bool video)
{
    IncomingCall call;
    call.from = from;
    call.video = video;
    return injectIncomingCall(call);
}

// Needs only a known call id, not a signed-in user; postEnd carries out the ending.
bool Control::injectRemoteHangUp(int callId)
{
    if (!m_Service.m_Calls.contains(callId))
        return refuse("remote hang-up", "there is no such call");
    m_Service.postEnd(callId, CallEnd::RemoteHungUp);
    return true;
}

bool Control::injectChatMessage(const QString& from, const QString& text)
{
    if (!m_Service.isSignedIn())
        return refuse("chat message", "nobody is signed in");
    if (from.trimmed().isEmpty() || text.isEmpty())
        return refuse("chat message", "the sender or the text is empty");
    Service* service = &m_Service;
    m_Service.post(
        [service, from, text] {
            ChatMessageRecord message;
            // The trimmed sender also names the conversation, so a direct message files under its
            // sender.
            message.conversation = from.trimmed();
            message.from = from.trimmed();
            message.text = text;
            // Stamped when the posted work runs, not when it is posted.
            message.time = arrivalTime();
            service->deliverMessage(message, true);
        },
        true);
    return true;
}

bool Control::injectPresenceChange(int contactId, int presence, const QString& note)
{
    if (!m_Service.isSignedIn())
        return refuse("presence change", "nobody is signed in");
    if (!m_Service.contact(contactId))
        return refuse("presence change", "there is no such contact");
    if (presence < MinPresence || presence > MaxPresence)
        return refuse("presence change", "the presence is not from 0 to 19");
    Service* service = &m_Service;
    m_Service.post(
        [service, contactId, presence, note] {
            // Looked up again, because the contact may be gone by the time the posted work runs.
            Contact* contact = service->findContact(contactId);
            if (!contact)
                return;
            contact->presence = presence;
            contact->note = note;
            emit service->presenceChanged(contactId, presence, note);
        },
        true);
    return true;
}

bool Control::forceSignOut(const QString& reason)
{
    if (!m_Service.isSignedIn())
        return refuse("forced sign-out", "nobody is signed in");
    const QString text = reason.isEmpty() ? QStringLiteral("Signed out by the server") : reason;
    Service* service = &m_Service;
    m_Service.post([service, text] { service->endSession(text); }, true);
    return true;
}

// Needs no signed-in user and never refuses.
bool Control::announceNewVersion(bool mandatory)
{
    Service* service = &m_Service;
    // The demonstration's download page, shipped beside the program.
    const QUrl location = Kivo::Utils::Path::programPage(QStringLiteral("pages/download.html"));
    m_Service.post([service, mandatory, location] { emit service->newVersionAnnounced(mandatory, location); }, false);
    return true;
}

bool Control::rejectCredentials()
{
    if (!m_Service.isSignedIn())
        return refuse("credentials change", "nobody is signed in");
    Service* service = &m_Service;
    m_Service.post(
        [service] {
            // Emitted before the session is ended, so listeners see the rejection first.
            emit service->credentialsRejected();
            service->endSession(QStringLiteral("The credentials have changed"));
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
