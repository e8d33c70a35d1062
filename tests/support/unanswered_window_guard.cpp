/*
 * Polls every 250 ms for the application's active modal widget and times how long the same one
 * stays. check() restarts the count whenever another widget, or none, becomes modal. Once the
 * count reaches the patience, it fails the running test, or logs critically outside one, then
 * closes the window. describe() turns the window into the text of that message.
 */
#include "support/unanswered_window_guard.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace TestSupport {

namespace {

constexpr int StepMs = 250;

} // namespace

UnansweredWindowGuard::UnansweredWindowGuard(int patienceMs)
    : m_PatienceMs(patienceMs)
{
    m_Timer.setInterval(StepMs);
    connect(&m_Timer, &QTimer::timeout, this, &UnansweredWindowGuard::check);
    // Timers need the application's event loop; one made before the application guards nothing.
    if (QCoreApplication::instance())
        m_Timer.start();
}

QString UnansweredWindowGuard::describe(const QWidget* window)
{
    QStringList texts{QStringLiteral("\"%1\"").arg(window->windowTitle())};
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts.join(QStringLiteral(": "));
}

void UnansweredWindowGuard::check()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != m_Waiting) {
        m_Waiting = modal;
        m_WaitedMs = 0;
        return;
    }
    // With the default 20000 ms, the first tick that sees the window only starts the count at 0;
    // the 80th tick after it reaches 20000 and fails.
    if (!modal || (m_WaitedMs += StepMs) < m_PatienceMs)
        return;
    // A message window's modal dialog sits inside the window the user sees.
    const QByteArray text = QStringLiteral("A modal window waited %1 s unanswered: %2")
                                .arg(m_PatienceMs / 1000)
                                .arg(describe(modal->window()))
                                .toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    else
        qCritical("%s", text.constData());
    // m_Waiting is cleared before the close, so a window that stays or comes back starts a fresh
    // count.
    m_Waiting = nullptr;
    modal->close();
}

} // namespace TestSupport
