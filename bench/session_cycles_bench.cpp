// Memory of the client over time, on the simulated service, in one of two ways:
//
//   session_cycles_bench [CYCLES=100]
//     signs in and out through the application CYCLES times and prints the resident memory
//     after a few warm-up cycles and after the last:
//       cycles=100 warmup=5 rss_warm_kib=<kib> rss_end_kib=<kib> growth_per_cycle_kib=<kib>
//
//   session_cycles_bench --long ROUNDS [WARMUP=100] [both|calls|chats] [hold]
//     one long session as the user has it: each round an incoming call whose pop-up shows and
//     whose Answer button the user clicks, which opens the call's window; the caller ends the
//     call and the window closes. Then three chat messages from a colleague: the chat's pop-up
//     shows, the user clicks it, reads them in the chat's window and closes the window (only
//     the call, or only the chat, when the third argument says so). After WARMUP rounds and
//     after ROUNDS more: the resident memory as the session has it (vmrss: nothing handed
//     back to the system on purpose) and what the program's allocations hold (heap), with
//     their growth per call and per chat message:
//       rounds=<n> warmup=<n> calls=<n> messages=<n> vmrss_warm_kib= vmrss_end_kib=
//       heap_warm_kib= heap_end_kib= vmrss_per_call_kib= vmrss_per_message_kib=
//       heap_per_call_kib= heap_per_message_kib= windows_left=<communications windows alive>
//     (each growth is the whole growth charged to the calls, or to the messages). With
//     "hold", the session stays as it is after printing, until the program is killed: a heap
//     profiler then sees what the session holds, not what the program's end hands back.
// bench/session_cycles.py runs it on a clean data folder.
#include "application.h"
#include "Providers/menu_action_provider.h"
#include "common/constants.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/utils/style.h"
#include "disclosure_answer.h"
#include "peak_memory.h"
#include "private_home.h"

#include <Kivo/Client.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

constexpr int WarmUpCycles = 5;
constexpr int MessagesPerRound = 3;

long residentKib()
{
    // What the allocator keeps but no longer uses is not the program's growth.
    malloc_trim(0);
    return statusKib("VmRSS");
}

// The program's memory in KiB: resident as it is, and what the program's allocations hold.
struct Memory
{
    long vmRss = 0;
    long heap = 0;
};

long liveHeapKib()
{
    const struct mallinfo2 heap = mallinfo2();
    return long((heap.uordblks + heap.hblkhd) / 1024);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Lets the closed windows go and the scenes' collection run.
void settle(int milliseconds = 300)
{
    QElapsedTimer clock;
    clock.start();
    waitFor([&clock, milliseconds] { return clock.elapsed() >= milliseconds; }, milliseconds + 1000);
}

template <class Window>
QList<Window*> shownWindows()
{
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            found << window;
    }
    return found;
}

// The scene item of that object name in the view (the scene's root for an empty name), or
// null while the scene has none drawn.
QQuickItem* sceneItem(QQuickWidget* view, const QString& name)
{
    QQuickItem* root = view->rootObject();
    if (!root || name.isEmpty())
        return root;
    QList<QQuickItem*> open{root};
    while (!open.isEmpty()) {
        QQuickItem* item = open.takeFirst();
        if (item->objectName() == name)
            return item->isVisible() && item->width() > 0 && item->height() > 0 ? item : nullptr;
        open << item->childItems();
    }
    return nullptr;
}

// A left click at the middle of the named item, as the user's mouse gives it to the view;
// false when the item never showed.
bool click(QQuickWidget* view, const QString& name)
{
    QQuickItem* item = nullptr;
    if (!waitFor([&] { return view->isVisible() && (item = sceneItem(view, name)); }))
        return false;
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    return true;
}

int aliveWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<QML::CommunicationsWindow*>(widget) != nullptr;
    return count;
}

enum Steps
{
    CallStep = 1,
    ChatStep = 2
};

// One round of the long session; false (with the reason on stderr) when a step did not happen.
bool round(Application& app, Kivo::Simulation::Control& control, int number, int steps)
{
    Kivo::MediaEngine::CallControllerBase* calls = app.session()->callController();
    Kivo::Controllers::CommsSessionController* sessions = app.session()->commsSessionController();
    if (steps & CallStep) {
        const int callId = control.injectIncomingCall("bob@demo.telvarion.net");
        QML::CommunicationNotification* popup = nullptr;
        if (!callId || !waitFor([calls] { return !calls->getCalls().isEmpty(); })
            || !waitFor([&popup] { return (popup = shownWindows<QML::CommunicationNotification>().value(0)); })) {
            std::fprintf(stderr, "round %d: the call did not ring\n", number);
            return false;
        }
        // Answered in the pop-up, which opens the call's window.
        if (!click(popup, QStringLiteral("answerAudioButton"))
            || !waitFor([calls] {
                   return !calls->getCalls().isEmpty()
                          && calls->getCalls().first()->getCallState() == Kivo::MediaEngine::CallBasePtr::InCall;
               })) {
            std::fprintf(stderr, "round %d: the call was not answered\n", number);
            return false;
        }
        if (!waitFor([] { return !shownWindows<QML::CommunicationsWindow>().isEmpty(); })) {
            std::fprintf(stderr, "round %d: the call's window did not show\n", number);
            return false;
        }
        settle(50);
        control.injectRemoteHangUp(callId);
        if (!waitFor([calls, sessions] {
                return calls->getCalls().isEmpty() && sessions->commsList().isEmpty() && aliveWindows() == 0;
            })) {
            std::fprintf(stderr, "round %d: the call did not end, or its window stayed\n", number);
            return false;
        }
    }
    if (!(steps & ChatStep))
        return true;

    for (int i = 0; i < MessagesPerRound; ++i)
        control.injectChatMessage("chiara@demo.telvarion.net", QStringLiteral("Round %1, message %2").arg(number).arg(i));
    QML::CommunicationNotification* popup = nullptr;
    if (!waitFor([&popup] { return (popup = shownWindows<QML::CommunicationNotification>().value(0)); })) {
        std::fprintf(stderr, "round %d: no chat pop-up\n", number);
        return false;
    }
    // The user clicks the pop-up's message.
    if (!click(popup, QStringLiteral("message"))) {
        std::fprintf(stderr, "round %d: the chat pop-up showed no message\n", number);
        return false;
    }
    QML::CommunicationsWindow* window = nullptr;
    if (!waitFor([&window] { return (window = shownWindows<QML::CommunicationsWindow>().value(0)); })) {
        std::fprintf(stderr, "round %d: the chat's window did not show\n", number);
        return false;
    }
    settle(50);
    window->close();
    if (!waitFor([sessions] { return sessions->commsList().isEmpty() && aliveWindows() == 0; })) {
        std::fprintf(stderr, "round %d: the closed chat stayed\n", number);
        return false;
    }
    return true;
}

int longSession(Application& app, int rounds, int warmUp, int steps)
{
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    for (int i = 0; i < warmUp; ++i) {
        if (!round(app, control, i, steps))
            return 3;
    }
    const auto measure = [] {
        settle(1000);
        Memory memory;
        memory.vmRss = statusKib("VmRSS");
        memory.heap = liveHeapKib();
        return memory;
    };
    const Memory warm = measure();
    for (int i = 0; i < rounds; ++i) {
        if (!round(app, control, warmUp + i, steps))
            return 3;
    }
    const Memory end = measure();
    const int callsMade = steps & CallStep ? rounds : 0;
    const int messages = steps & ChatStep ? rounds * MessagesPerRound : 0;
    const auto per = [](long kib, int count) { return count > 0 ? double(kib) / count : 0.0; };
    std::printf("rounds=%d warmup=%d calls=%d messages=%d vmrss_warm_kib=%ld vmrss_end_kib=%ld heap_warm_kib=%ld "
                "heap_end_kib=%ld vmrss_per_call_kib=%.2f vmrss_per_message_kib=%.2f heap_per_call_kib=%.2f "
                "heap_per_message_kib=%.2f windows_left=%d\n",
                rounds, warmUp, callsMade, messages, warm.vmRss, end.vmRss, warm.heap, end.heap,
                per(end.vmRss - warm.vmRss, callsMade), per(end.vmRss - warm.vmRss, messages),
                per(end.heap - warm.heap, callsMade), per(end.heap - warm.heap, messages), aliveWindows());
    std::fflush(stdout);
    return 0;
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
    const QStringList arguments = QCoreApplication::arguments();
    const bool longMode = arguments.value(1) == QLatin1String("--long");
    const int cycles = qMax(WarmUpCycles + 1, arguments.value(1, "100").toInt());

    int done = 0;
    long warm = 0;
    const auto signIn = [&app] {
        QML::LoginWindow* login = app.loginWindow();
        login->setUsername("alice@demo.telvarion.net");
        login->setPassword("Demo-1234");
        login->onSigninClicked();
    };
    if (longMode) {
        QObject::connect(app.client(), &Kivo::Client::sessionOpened, &app, [&app, &arguments] {
            QTimer::singleShot(500, &app, [&app, &arguments] {
                const QString kind = arguments.value(4, "both");
                const int steps = kind == "calls" ? CallStep : kind == "chats" ? ChatStep : CallStep | ChatStep;
                const int result = longSession(app, qMax(1, arguments.value(2, "1000").toInt()),
                                               qMax(1, arguments.value(3, "100").toInt()), steps);
                if (result != 0 || arguments.value(5) != QLatin1String("hold"))
                    QCoreApplication::exit(result);
            });
        });
    } else {
        QObject::connect(app.client(), &Kivo::Client::sessionOpened, &app, [&app] {
            // Signed out as the user does it, through the menu's entry.
            QTimer::singleShot(0, &app, [&app] {
                app.menuActionProvider()->action(Constants::MenuAction::SignOut)->trigger();
            });
        });
        QObject::connect(app.client(), &Kivo::Client::sessionClosed, &app, [&] {
            ++done;
            // Measured once the closed session's windows are gone, on the next turns of the loop.
            QTimer::singleShot(50, &app, [&] {
                if (done == WarmUpCycles)
                    warm = residentKib();
                if (done < cycles) {
                    signIn();
                    return;
                }
                const long end = residentKib();
                std::printf("cycles=%d warmup=%d rss_warm_kib=%ld rss_end_kib=%ld growth_per_cycle_kib=%.1f\n", cycles,
                            WarmUpCycles, warm, end, double(end - warm) / (cycles - WarmUpCycles));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        });
    }
    QTimer::singleShot(0, &app, signIn);
    QTimer::singleShot(longMode ? 3600000 : 600000, &app, [] {
        std::fprintf(stderr, "the cycles did not finish\n");
        QCoreApplication::exit(2);
    });
    return app.exec();
}
