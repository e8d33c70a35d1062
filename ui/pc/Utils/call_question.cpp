/*
 * Shows a Call/Cancel question with Cancel focused and returns the window for the caller to act
 * on; the Call button is named so it can be looked up.
 */
#include "Utils/call_question.h"

#include "Dialogs/message_window.h"

#include <QPushButton>

namespace Utils {

Dialogs::MessageWindow* CallQuestion::ask(const QString& title, const QString& text)
{
    Dialogs::MessageWindow* window = Dialogs::MessageWindow::showQuestion(title, text, false, QDialogButtonBox::Cancel);
    QPushButton* call = window->addButton(tr("Call"), QDialogButtonBox::AcceptRole, false);
    call->setObjectName("callButton");
    window->focusButton(QDialogButtonBox::Cancel);
    return window;
}

} // namespace Utils
