#pragma once

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Utils/SharedPointer.h>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Kivo {
namespace Actions {
class CallServicesEnabler;
}
namespace Controllers {
class CommunicationSession;
}
} // namespace Kivo

namespace Utils {

class CommunicationSessionTexts;

// The short texts the user interface shows for a conversation: its title (whose room, which
// party, a parked or pulled call), its one-line status and the text of a call state.
class CommunicationSessionUiHelper : public QObject
{
    Q_OBJECT

public:
    CommunicationSessionUiHelper(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts, QObject* parent);

    // With the enabler, calls to the service codes of parked-call retrieval and call pull are
    // titled by their purpose.
    void setCallServicesEnabler(Kivo::Actions::CallServicesEnabler* enabler);

    QString getCommunicationTitle(const Kivo::Controllers::CommunicationSession* session) const;

    Q_INVOKABLE QString getFormCommunicationTitle(QObject* session) const;
    Q_INVOKABLE QString getCommunicationStatusTip(QObject* session) const;
    Q_INVOKABLE QString getCallStateText(int callState) const;
    // The title and status line of the conversation as properties that announce their
    // changes, for a scene to bind to; one object per conversation, kept until it ends.
    // Null for anything but a conversation.
    Q_INVOKABLE QObject* sessionTexts(QObject* session);
    // The name of a history entry of a room: "Group Chat" for a room made by bringing people
    // together, "My Room" for the user's own room, "%1's Room" for another's. Empty for any
    // other entry, which keeps its own name (a person's, a named room's).
    Q_INVOKABLE QString getRoomEntryTitle(QObject* entry) const;

private:
    QString groupTitle(const Kivo::Controllers::CommunicationSession& session) const;
    QString partyTitle(const Kivo::Controllers::CommunicationSession& session) const;

    Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> m_Contacts;
    QPointer<Kivo::Actions::CallServicesEnabler> m_CallServicesEnabler;
    QHash<const QObject*, CommunicationSessionTexts*> m_Texts;
};

} // namespace Utils
