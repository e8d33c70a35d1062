#pragma once

#include <QCoreApplication>
#include <QString>

namespace Dialogs {
class MessageWindow;
}

namespace Utils {

// The question asked before a number that somebody else handed over is dialled: a link of the
// program's own scheme or a callto: link. It shows Call and Cancel with Cancel focused, so that
// a key pressed in passing dials nothing; closing it answers Cancel.
class CallQuestion
{
    Q_DECLARE_TR_FUNCTIONS(Utils::CallQuestion)

public:
    static Dialogs::MessageWindow* ask(const QString& title, const QString& text);
};

} // namespace Utils
