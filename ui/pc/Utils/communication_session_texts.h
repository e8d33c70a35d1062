#pragma once

#include <Kivo/Utils/OncePerTurn.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

namespace Kivo {
namespace Controllers {
class CommunicationSession;
}
} // namespace Kivo

namespace Utils {

class CommunicationSessionUiHelper;

// The title and status line of one conversation as the helper words them, announced again
// whenever what they are made of changes: the conversation's state, its party and that
// party's name, its call, its chat (the room's name and owner, the last message) and its
// share. What shows them binds to these properties and so follows the conversation; a text
// asked for once would keep what it was when the conversation began (a room whose name
// arrived after the password, a contact renamed since).
class CommunicationSessionTexts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString statusTip READ statusTip NOTIFY statusTipChanged)

public:
    CommunicationSessionTexts(const CommunicationSessionUiHelper& helper,
                              Kivo::Controllers::CommunicationSession* session, QObject* parent);

    // Worded anew at each read, so that a change of language reads in the new one.
    QString title() const;
    QString statusTip() const;

signals:
    void titleChanged();
    void statusTipChanged();

private:
    void refresh();
    void refreshNow();
    // Listens to the contact, chat, messages, call and share the conversation has now.
    void follow();

    const CommunicationSessionUiHelper& m_Helper;
    QPointer<Kivo::Controllers::CommunicationSession> m_Session;
    QVector<QPointer<QObject>> m_Followed;
    // The texts last announced: only a change is announced.
    QString m_Title;
    QString m_StatusTip;
    Kivo::Utils::OncePerTurn m_Refresh{this, [this] { refreshNow(); }};
};

} // namespace Utils
