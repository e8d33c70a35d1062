#pragma once

#include <QPointer>
#include <QString>

#include <functional>

namespace Dialogs {

class MessageWindow;

// The one message box of a kind of failure, such as a room that cannot be joined: others may set
// the failure off as often as they like (links handed over again and again), and a box each would
// stack up in front of the user, yet a different failure of the kind (another room, another
// reason, another call) must not hide behind the one shown. While the box is open, the same
// failure again leaves it as it is, and another takes its place in it and brings it forward (once
// a burst, when a peer's request sets it off): a flood makes one box, and the box tells the latest
// failure.
class KeptMessage
{
public:
    using Opener = std::function<MessageWindow*(const QString& text)>;

    // Tells `text`: in the open box, or in the one `open` makes. `failure` tells failures with
    // the same text apart (the call whose transfer failed); by default the text does. Returns
    // the box.
    MessageWindow* tell(const QString& text, const Opener& open, const QString& failure = QString());
    MessageWindow* window() const;

private:
    QPointer<MessageWindow> m_Window;
    QString m_Failure;
};

} // namespace Dialogs
