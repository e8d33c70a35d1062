#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace Dialogs {
class MessageWindow;
}

namespace Kivo {
namespace Sessions {
class SessionManagerBase;
} // namespace Sessions
} // namespace Kivo

namespace Utils {

// Acts on the number of one callto: link that the desktop handed over, at start or through a
// second start. Idle until it is given a session, it then asks the user, as a link of the
// program's own scheme that would call does, and dials the number only on Call. Any web page
// can hand over anything as the number: what is no number to dial is refused with a message
// that does not repeat it.
class CalltoHandler : public QObject
{
    Q_OBJECT

public:
    // `link`: what followed "--callto:", as the desktop passes it ("+1 555 0100",
    // "//+15550100", "%2B15550100").
    explicit CalltoHandler(const QString& link, QObject* parent = nullptr);
    ~CalltoHandler() override;

    // The number to dial; empty when the link holds none.
    QString number() const { return m_Number; }
    // The question before the call, while it waits for the user's answer.
    Dialogs::MessageWindow* callQuestion() const { return m_CallQuestion; }
    // Without a session the number waits for the next one.
    void initialize(Kivo::Sessions::SessionManagerBase* session);

private:
    void refuse();

    QString m_Link;
    // Why the link holds no number; made before the number, which fills it.
    QString m_Refusal;
    QString m_Number;
    QPointer<Dialogs::MessageWindow> m_CallQuestion;
};

} // namespace Utils
