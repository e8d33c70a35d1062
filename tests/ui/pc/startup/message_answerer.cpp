// Linked with the program's own main() into a copy of the program that a test starts where
// start-up must fail: it answers each message box as a user would, printing its title and
// then its text a line each ("message: <title>", "text: <line>"; TestSupport::shownBoxes()
// reads them back), so that the start-up can go on to its end.
#include "Dialogs/message_window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

void answerMessages()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<Dialogs::MessageWindow*>(widget);
            if (!message || !message->isVisible())
                continue;
            std::printf("message: %s\n", message->windowTitle().toUtf8().constData());
            if (const auto* text = message->findChild<QLabel*>("messageText")) {
                for (const QString& line : text->text().split('\n'))
                    std::printf("text: %s\n", line.toUtf8().constData());
            }
            std::fflush(stdout);
            if (message->dialog())
                message->dialog()->accept();
            message->close();
        }
    });
    timer->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(answerMessages)
