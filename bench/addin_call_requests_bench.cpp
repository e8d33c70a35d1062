// An add-in the user let in asks for calls while a call is up, as fast as it likes: signs in
// the demo user, places a call and waits until it is answered, then, for each phase RATE:SECONDS
// given (5:10 20:30 by default), an add-in on the client API's socket sends RATE call requests
// a second for SECONDS seconds from a thread of its own, as another process would. Prints per
// phase, once the requests are sent and the client has settled for two seconds:
//   rate= seconds= requests= answers=  (the add-in's requests, and the answers it was given)
//   confirm_boxes=  ("Confirm Call" questions open)  deepest_loop=  (the most event loops the
//   GUI thread ran inside each other meanwhile: 1 is the application's own)
//   rss_start_kib= rss_end_kib=  (resident memory)  stack_kib=  (the main thread's stack)
// and then answers No to every open question, so that the next phase starts with none.
//
//     bench/addin_call_requests.py [--build build] [phases...]
#include "application.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/utils/style.h"
#include "Dialogs/message_window.h"
#include "disclosure_answer.h"
#include "peak_memory.h"
#include "private_home.h"

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <UserSockets/user_sockets.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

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

QList<Dialogs::MessageWindow*> confirmBoxes()
{
    QList<Dialogs::MessageWindow*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (box && box->isVisible() && box->windowTitle() == QLatin1String("Confirm Call"))
            boxes.append(box);
    }
    return boxes;
}

// An add-in in a thread of its own: says hello, then sends `requests` call requests evenly over
// `seconds`, reading the client's answers as they come; until `stop`, it goes on reading.
class Addin
{
public:
    explicit Addin(const std::string& path)
    {
        m_Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.c_str(), sizeof(address.sun_path));
        if (::connect(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            std::perror("connect");
            ::close(m_Socket);
            m_Socket = -1;
            return;
        }
        write("hello 1 :{call-requests-bench} :1 2 :name :en :Requests :vendor :en :Marlowane%20Inc\n");
    }
    ~Addin()
    {
        if (m_Socket >= 0)
            ::close(m_Socket);
    }

    bool connected() const { return m_Socket >= 0; }
    bool admitted() const { return m_Admitted; }
    int answers() const { return m_Answers; }

    // Reads what the client wrote so far.
    void read()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::recv(m_Socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count <= 0)
                return;
            m_Input.append(buffer, std::size_t(count));
            std::size_t end;
            while ((end = m_Input.find('\n')) != std::string::npos) {
                const std::string line = m_Input.substr(0, end);
                m_Input.erase(0, end + 1);
                m_Answers += line.rfind("result ", 0) == 0;
                m_Admitted = m_Admitted || line == "state 2";
            }
        }
    }

    void send(int requests, int seconds)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < requests; ++i) {
            const auto due = start + std::chrono::microseconds(qint64(seconds) * 1000000 * i / requests);
            while (std::chrono::steady_clock::now() < due) {
                read();
                pollfd wait{m_Socket, POLLIN, 0};
                ::poll(&wait, 1, 5);
            }
            write("start 2 :addresses 1 :+15550123\n");
        }
    }

private:
    void write(const std::string& line)
    {
        for (std::size_t sent = 0; sent < line.size();) {
            const ssize_t now = ::send(m_Socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (now <= 0)
                return;
            sent += std::size_t(now);
        }
    }

    int m_Socket = -1;
    std::string m_Input;
    std::atomic<int> m_Answers{0};
    std::atomic<bool> m_Admitted{false};
};

} // namespace

int main(int argc, char** argv)
{
    const PrivateHome home;
    Q_INIT_RESOURCE(telvarion_ui);
    Application app(argc, argv);
    new QML::Style(&app);
    // The add-ins the maker ships are let in without asking.
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue("settings/api_connection_no_confirmation", true);
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue("settings/api_connection_accept_by_default", true);
    if (!app.initialize())
        return 1;
    DisclosureAnswer disclosure;
    QStringList phases = QCoreApplication::arguments().mid(1);
    if (phases.isEmpty())
        phases = QStringList{"5:10", "20:30"};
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
    Kivo::MediaEngine::CallControllerBase* calls = app.session()->callController();
    app.session()->commsSessionController()->createCall({"bob@demo.telvarion.net"}, false);
    if (!waitFor([calls] { return calls->activeCall() != nullptr; }, 30000)) {
        std::fprintf(stderr, "the call was not answered\n");
        return 3;
    }

    Addin addin(UserSockets::addinSocketPath().path);
    if (!addin.connected() || !waitFor([&addin] {
            addin.read();
            return addin.admitted();
        })) {
        std::fprintf(stderr, "the add-in was not let in\n");
        return 4;
    }
    // Driven by a timer, which also runs inside the event loop of a question that waits for the
    // user: the requests may open such questions, and the bench must see them while they wait.
    int exitCode = 0;
    int phaseIndex = -1;
    int rate = 0;
    int seconds = 0;
    int answersBefore = 0;
    long rssStart = 0;
    int deepestLoop = 0;
    std::atomic<bool> sent{false};
    std::thread writer;
    QElapsedTimer settling;
    bool closing = false;
    QEventLoop done;
    QTimer tick;
    const auto startPhase = [&]() -> bool {
        if (++phaseIndex >= phases.size())
            return false;
        rate = phases.at(phaseIndex).section(':', 0, 0).toInt();
        seconds = phases.at(phaseIndex).section(':', 1, 1).toInt();
        if (rate <= 0 || seconds <= 0) {
            std::fprintf(stderr, "a phase is RATE:SECONDS, not %s\n", qPrintable(phases.at(phaseIndex)));
            exitCode = 5;
            return false;
        }
        answersBefore = addin.answers();
        rssStart = statusKib("VmRSS");
        deepestLoop = 0;
        sent = false;
        settling.invalidate();
        closing = false;
        writer = std::thread([&addin, &sent, rate, seconds] {
            addin.send(rate * seconds, seconds);
            sent = true;
        });
        return true;
    };
    QObject::connect(&tick, &QTimer::timeout, [&] {
        deepestLoop = std::max(deepestLoop, QThread::currentThread()->loopLevel());
        if (!sent)
            return;
        if (writer.joinable()) {
            writer.join();
            settling.start();
        }
        if (!closing && settling.elapsed() < 2000)
            return;
        if (!closing) {
            addin.read();
            std::printf("rate=%d seconds=%d requests=%d answers=%d confirm_boxes=%d deepest_loop=%d rss_start_kib=%ld "
                        "rss_end_kib=%ld stack_kib=%ld\n",
                        rate, seconds, rate * seconds, addin.answers() - answersBefore, int(confirmBoxes().size()),
                        deepestLoop, rssStart, statusKib("VmRSS"), statusKib("VmStk"));
            std::fflush(stdout);
            closing = true;
        }
        // No to the one in front, a tick at a time, as the user would answer them.
        const QList<Dialogs::MessageWindow*> open = confirmBoxes();
        if (!open.isEmpty()) {
            open.last()->close();
            return;
        }
        if (!startPhase()) {
            tick.stop();
            done.quit();
        }
    });
    if (startPhase()) {
        tick.start(50);
        done.exec();
    }
    if (writer.joinable())
        writer.join();
    return exitCode;
}
