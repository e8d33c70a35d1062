/*
 * Carries out meeting moderation (muting, locking, dismissing) directly on participant objects and
 * on the handler's own flags. Before each change it asks the simulation service whether a failure
 * is due. refused() is the one gate for this: when the service reports a due failure for a MeetMe
 * action, the handler emits actionFailed with the matching error and skips the change. Locking
 * works only after setConferenceStarted(true), and ending the conference clears the lock.
 */
#include <Kivo/MyRoom/MeetMeVyxActionsHandler.h>

#include <Kivo/Contacts/IContact.h>
#include <Kivo/Data/CommsSessionParticipant.h>
#include <Kivo/Simulation/Service.h>

namespace Kivo {
namespace MyRoom {

void MeetMeVyxActionsHandler::setConferenceStarted(bool started)
{
    if (started == m_Started)
        return;
    m_Started = started;
    if (!started)
        m_Locked = false;
}

// Returns true only when the service reports a due MeetMe failure, after emitting actionFailed
// with the given error, so callers simply return on true.
bool MeetMeVyxActionsHandler::refused(MeetMeErrorType error)
{
    if (!Simulation::Service::shared().takeDueFailure(Simulation::ServiceRequest::MeetMeAction))
        return false;
    emit actionFailed(error);
    return true;
}

void MeetMeVyxActionsHandler::muteParticipant(Data::CommsSessionParticipant* participant)
{
    if (!participant || !participant->isInAudioConference())
        return;
    // The error is picked from the current state: for a participant who is muted now, this call
    // would unmute, so a refusal reports UnmuteParticipantFailed.
    if (!refused(participant->isMuted() ? UnmuteParticipantFailed : MuteParticipantFailed))
        participant->setMuted(!participant->isMuted());
}

void MeetMeVyxActionsHandler::setParticipantsMute(const QList<Data::CommsSessionParticipant*>& participants,
                                                  bool unmute)
{
    // One check covers the whole list, so a due failure refuses every participant, not just one.
    if (refused(unmute ? UnmuteParticipantFailed : MuteParticipantFailed))
        return;
    for (Data::CommsSessionParticipant* participant : participants) {
        if (participant && participant->isInAudioConference())
            participant->setMuted(!unmute);
    }
}

void MeetMeVyxActionsHandler::lockConference(bool lock)
{
    if (!m_Started || lock == m_Locked || refused(lock ? LockConferenceFailed : UnlockConferenceFailed))
        return;
    m_Locked = lock;
}

void MeetMeVyxActionsHandler::dismiss(const QList<Data::CommsSessionParticipant*>& participants)
{
    // An empty list returns before the service is asked, so it never produces a failure report.
    if (participants.isEmpty() || refused(DismissParticipantFailed))
        return;
    for (Data::CommsSessionParticipant* participant : participants) {
        if (participant)
            participant->closeCall();
    }
}

} // namespace MyRoom
} // namespace Kivo
