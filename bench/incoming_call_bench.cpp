// Times incoming calls and idles: signs in the demo user on the simulated service, then
//   - 20 times, an incoming call: from the service handing the call to the engine to its
//     pop-up being shown (the call is declined before the next one);
//   - then the signed-in client left alone for IDLE seconds (first argument, 60 by default):
//     the CPU time it used, the timer events delivered meanwhile, and how often each thread of
//     the process woke (whichever library made it);
//   - then, with a second argument BURST, BURST incoming calls from the service at once, and
//     then every caller that still rings hanging up at once;
//   - then, with a third argument FLOOD, FLOOD chat messages at once from a colleague who had
//     not written before, and FLOOD more once the user accepted the chat and its window shows.
// For each of the last three: the longest stall of the event loop, on the wall clock and in
// CPU time of the GUI thread (which a busy machine does not stretch), from the start until the
// loop has been calm (no stall over 20 ms) for two seconds, and the time and GUI-thread CPU
// until the last stall ended. Prints
//   popup_median_ms= popup_max_ms= idle_cpu_percent= idle_timer_events= idle_timer_receivers=
//     idle_wakeups= idle_wakeups_per_minute= idle_thread_wakeups=  (the classes of the objects
//     the idle timers woke, or "-"; each thread that woke as name:wake-ups:CPU ms, or "-")
//   burst_calls= burst_longest_stall_ms= burst_longest_stall_cpu_ms= burst_ms= burst_max_threads=
//     burst_ringing= burst_popups= burst_windows=  (calls still ringing, their pop-ups, windows made)
//   hangup_calls= hangup_longest_stall_ms= hangup_longest_stall_cpu_ms= hangup_ms= hangup_cpu_ms=
//     hangup_popups_left= hangup_windows_left=
//   flood_messages= flood_longest_stall_ms= flood_longest_stall_cpu_ms= flood_ms= flood_cpu_ms=
//     flood_received=  (messages in the conversation's model), and the same for flood_shown:
//     the chat's pop-up accepted, FLOOD more messages into its shown window.
// bench/incoming_call.py runs it from a copy of the program folder on a clean data folder.
#include "application.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/utils/style.h"
#include "Utils/communications_window_manager.h"
#include "cpu_clock.h"
#include "disclosure_answer.h"
#include "peak_memory.h"
#include "private_home.h"
#include "thread_activity.h"

#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int Calls = 20;

// Counts what the idle client does: timer events, and the moment a call's pop-up shows.
class Watch : public QObject
{
public:
    QElapsedTimer sinceCall;
    std::vector<double> popupMs;
    // The classes of the objects the timer events went to, in order.
    QStringList timerReceivers;
    bool counting = false;
    bool waitingForPopup = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Timer)
            timerReceivers << QString::fromLatin1(watched->metaObject()->className());
        if (waitingForPopup && event->type() == QEvent::Show
            && qobject_cast<QML::CommunicationNotification*>(watched)) {
            waitingForPopup = false;
            popupMs.push_back(sinceCall.nsecsElapsed() / 1e6);
        }
        return false;
    }
};

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}


// The top-level windows of a class: shown, and made at all.
template <class Window>
int shown()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Window*>(widget) && widget->isVisible();
    return count;
}

template <class Window>
int alive()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Window*>(widget) != nullptr;
    return count;
}

// The event loop watched while `start` sets something off, until it has been calm (no stall
// over 20 ms) for two seconds: the longest stall on the wall clock and in GUI-thread CPU time
// (what a busy machine does not stretch), when the last stall ended, the GUI thread's CPU time
// until then, and the most threads.
struct Stall
{
    double longestMs = 0;
    double longestCpuMs = 0;
    qint64 busyMs = 0;
    double cpuMs = 0;
    long maxThreads = 0;
};

Stall watchStall(const std::function<void()>& start)
{
    Stall stall;
    const double cpuStart = StepClock::threadCpuNs() / 1e6;
    QElapsedTimer clock;
    clock.start();
    start();
    StepClock sinceTick;
    stall.busyMs = 500;
    QEventLoop calm;
    int ticks = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double late = sinceTick.wallMs() - 5;
        stall.longestMs = std::max(stall.longestMs, late);
        stall.longestCpuMs = std::max(stall.longestCpuMs, sinceTick.cpuMs());
        if (late > 20) {
            stall.busyMs = clock.elapsed();
            stall.cpuMs = StepClock::threadCpuNs() / 1e6 - cpuStart;
        }
        // Read now and then: the file is slow to read, and the bench must not be its own stall.
        if (++ticks % 10 == 0)
            stall.maxThreads = std::max(stall.maxThreads, statusKib("Threads"));
        sinceTick.restart();
        if (clock.elapsed() - stall.busyMs >= 2000 || clock.elapsed() > 120000)
            calm.quit();
    });
    tick.start();
    calm.exec();
    return stall;
}

// BURST calls at once, then every caller that still rings hangs up at once.
void callBurst(Kivo::Simulation::Control& control, Kivo::Simulation::Service& service, int burst)
{
    // A burst: every call handed over at once, the event loop's longest stall meanwhile.
    const Stall arrival = watchStall([&] {
        for (int i = 0; i < burst; ++i) {
            if (!control.injectIncomingCall(QStringLiteral("+1555%1").arg(1000 + i, 4, 10, QChar('0'))))
                std::fprintf(stderr, "burst call %d: the service refused it\n", i + 1);
        }
    });
    const auto ringing = [&service] {
        QList<int> ids;
        for (const Kivo::Simulation::Call& call : service.calls()) {
            if (call.state == Kivo::Simulation::CallState::Ringing)
                ids << call.id;
        }
        return ids;
    };
    const QList<int> rang = ringing();
    std::printf("burst_calls=%d burst_longest_stall_ms=%.0f burst_longest_stall_cpu_ms=%.0f burst_ms=%lld "
                "burst_max_threads=%ld burst_ringing=%d burst_popups=%d burst_windows=%d\n",
                burst, arrival.longestMs, arrival.longestCpuMs, arrival.busyMs, arrival.maxThreads, int(rang.size()),
                shown<QML::CommunicationNotification>(), alive<QML::CommunicationsWindow>());
    std::fflush(stdout);

    // Every caller that still rings hangs up at once.
    const Stall hangUp = watchStall([&] {
        for (int id : rang)
            control.injectRemoteHangUp(id);
    });
    std::printf("hangup_calls=%d hangup_longest_stall_ms=%.0f hangup_longest_stall_cpu_ms=%.0f hangup_ms=%lld "
                "hangup_cpu_ms=%.0f hangup_popups_left=%d hangup_windows_left=%d\n",
                int(rang.size()), hangUp.longestMs, hangUp.longestCpuMs, hangUp.busyMs, hangUp.cpuMs,
                shown<QML::CommunicationNotification>(), alive<QML::CommunicationsWindow>());
}

// FLOOD chat messages at once from a colleague who has not written before (the chat's pop-up
// shows, its window waits unseen); then the pop-up is accepted and, with the window shown,
// FLOOD more at once: each time the longest stall until every one is in the conversation.
void chatFlood(Application& app, Kivo::Simulation::Control& control, int flood)
{
    const QString from = QStringLiteral("eunji@demo.telvarion.net");
    Kivo::Controllers::CommunicationSession* conversation = nullptr;
    const auto received = [&] {
        for (Kivo::Controllers::CommunicationSession* session : app.session()->commsSessionController()->commsList()) {
            if (const Kivo::Controllers::ChatInterface* chat = session ? session->getChat() : nullptr) {
                conversation = session;
                return chat->getChatModel()->count();
            }
        }
        return 0;
    };
    const auto report = [&](const char* name, const Stall& stall) {
        std::printf("%s_messages=%d %s_longest_stall_ms=%.0f %s_longest_stall_cpu_ms=%.0f %s_ms=%lld %s_cpu_ms=%.0f "
                    "%s_received=%d\n",
                    name, flood, name, stall.longestMs, name, stall.longestCpuMs, name, stall.busyMs, name, stall.cpuMs,
                    name, received());
        std::fflush(stdout);
    };
    const auto pour = [&] {
        for (int i = 0; i < flood; ++i)
            control.injectChatMessage(from, QStringLiteral("Message %1 of the flood").arg(i + 1));
    };
    report("flood", watchStall(pour));

    QML::CommunicationNotification* popup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* shownPopup = qobject_cast<QML::CommunicationNotification*>(widget); shownPopup && shownPopup->isVisible())
            popup = shownPopup;
    }
    if (!popup || !conversation) {
        std::fprintf(stderr, "the flood showed no chat pop-up\n");
        return;
    }
    QMetaObject::invokeMethod(popup, "chatNotificationAccepted");
    const auto window = [&app, conversation] {
        QML::CommunicationsWindow* shownWindow = app.communicationsWindowManager()->getWindow(conversation);
        return shownWindow && shownWindow->isVisible() ? shownWindow : nullptr;
    };
    if (!waitFor([&] { return window() != nullptr; })) {
        std::fprintf(stderr, "the accepted chat showed no window\n");
        return;
    }
    // Its page loaded and drawn.
    waitFor([] { return false; }, 2000);
    report("flood_shown", watchStall(pour));
}

} // namespace

int main(int argc, char** argv)
{
    const PrivateHome home;
    Q_INIT_RESOURCE(telvarion_ui);
    Application app(argc, argv);
    new QML::Style(&app);
    if (!app.initialize())
        return 1;
    DisclosureAnswer disclosure;
    const int idleSeconds = QCoreApplication::arguments().value(1, "60").toInt();
    const int burst = QCoreApplication::arguments().value(2, "0").toInt();
    const int flood = QCoreApplication::arguments().value(3, "0").toInt();
    QML::LoginWindow* login = app.loginWindow();
    if (!login)
        return 1;
    login->setUsername("alice@demo.telvarion.net");
    login->setPassword("Demo-1234");
    login->onSigninClicked();
    if (!waitFor([&app] { return app.mainWindow() && app.mainWindow()->isVisible(); }, 30000)) {
        std::fprintf(stderr, "the main window did not show\n");
        return 2;
    }

    Watch watch;
    app.installEventFilter(&watch);
    Kivo::MediaEngine::CallControllerBase* calls = app.session()->callController();
    // From the service handing the call to the engine: the engine's own receivers of the
    // call make the pop-up at once, before any later receiver would start a clock.
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    QObject::connect(&service, &Kivo::Simulation::Service::incomingCall, &watch, [&watch] {
        watch.sinceCall.start();
        watch.waitingForPopup = true;
    });
    Kivo::Simulation::Control control(service);
    for (int i = 0; i < Calls; ++i) {
        const std::size_t before = watch.popupMs.size();
        if (!control.injectIncomingCall("bob@demo.telvarion.net")) {
            std::fprintf(stderr, "call %d: the service refused it\n", i + 1);
            return 3;
        }
        if (!waitFor([&watch, before] { return watch.popupMs.size() > before; })) {
            std::fprintf(stderr, "call %d: no pop-up (%d calls)\n", i + 1, int(calls->getCalls().size()));
            return 3;
        }
        for (const Kivo::MediaEngine::Call& call : calls->getCalls())
            call->close();
        waitFor([calls] { return calls->getCalls().isEmpty(); });
        waitFor([] { return false; }, 200);
    }
    std::vector<double> sorted = watch.popupMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[Calls / 2 - 1] + sorted[Calls / 2]) / 2;

    // Settle, then leave the client alone.
    waitFor([] { return false; }, 2000);
    watch.counting = true;
    const QMap<qint64, ThreadActivity::Thread> threadsBefore = ThreadActivity::read();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    // A loop of its own: quitting the application's would start the program's shutdown.
    QEventLoop idleLoop;
    QTimer::singleShot(idleSeconds * 1000, &idleLoop, &QEventLoop::quit);
    idleLoop.exec();
    watch.counting = false;
    const double cpuPercent = 100.0 * (cpuSeconds() - cpuBefore) / (idle.nsecsElapsed() / 1e9);
    // The main thread's one wait for the quit timer is the bench's own.
    qint64 wakeUps = 0;
    const QString wokenThreads = ThreadActivity::woken(threadsBefore, ThreadActivity::read(), 1, &wakeUps);
    // The quit timer itself is the last event counted (none without idling: it is posted then).
    if (idleSeconds > 0 && !watch.timerReceivers.isEmpty())
        watch.timerReceivers.removeLast();
    std::printf("popup_median_ms=%.1f popup_max_ms=%.1f idle_cpu_percent=%.2f idle_timer_events=%d "
                "idle_timer_receivers=%s idle_wakeups=%lld idle_wakeups_per_minute=%.1f idle_thread_wakeups=%s\n",
                median, sorted.back(), cpuPercent, int(watch.timerReceivers.size()),
                watch.timerReceivers.isEmpty() ? "-" : qPrintable(watch.timerReceivers.join(',')), wakeUps,
                wakeUps * 60.0 / qMax(1, idleSeconds), qPrintable(wokenThreads));
    std::fflush(stdout);
    QObject::disconnect(&service, &Kivo::Simulation::Service::incomingCall, &watch, nullptr);
    if (burst > 0)
        callBurst(control, service, burst);
    if (flood > 0)
        chatFlood(app, control, flood);
    return 0;
}
