#include "Dialogs/message_window.h"
#include "Models/Chat/message_model.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "Utils/ContactNotification/contact_online_player.h"
#include "Utils/communications_window_manager.h"
#include "Utils/sounds_player.h"
#include "Utils/window_manager_call_helper.h"
#include "Widgets/Custom/video_call.h"
#include "Widgets/Notifications/notification.h"
#include "common/constants.h"
#include "libqml/components/call_debug/call_debug_window.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/window/qml_view.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/utils/style.h"
#include "support/answer_when_shown.h"
#include "support/application_test.h"
#include "support/config_patch.h"
#include "support/desk_phone_addin.h"
#include "support/installed_language.h"
#include "support/shown_windows.h"
#include "support/user_settings.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/ApiProvider/ConnectorData.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/CallDebugInfoBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/IMediaHandlerVideo.h>
#include <Kivo/MediaEngine/WebRTC/MediaHandler.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Data/FTAdapter.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Models/Groups.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Settings.h>
#include <Kivo/Vyx/VyxCallback.h>
#include <Kivo/Webcollab/WebcollabController.h>

#include <QDialogButtonBox>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;
using Kivo::Simulation::Control;

namespace Key = Constants::SettingsKey;

namespace {

constexpr const char* Bob = "bob@demo.telvarion.net";
constexpr const char* Chiara = "chiara@demo.telvarion.net";
constexpr const char* Ring = ":/sounds/ring.wav";
constexpr const char* RingBack = ":/sounds/calling.wav";

// Counts the times a window is brought to the front of the others.
class RaiseCounter : public QObject
{
public:
    explicit RaiseCounter(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::ZOrderChange;
        return false;
    }
};

#ifdef ADDIN_CONSOLE
// The maker's add-in console, as a person types into it: each command is answered in a line
// of its own, with what the client did or why it did not.
class AddinConsole
{
public:
    ~AddinConsole()
    {
        if (m_Process.state() == QProcess::NotRunning)
            return;
        m_Process.kill();
        m_Process.waitForFinished(5000);
    }

    // True once the client serves the console.
    bool start()
    {
        m_Process.start(ADDIN_CONSOLE, QStringList());
        return m_Process.waitForStarted(20000) && printed("client: connected");
    }

    void type(const QByteArray& line) { m_Process.write(line + '\n'); }

    // The console's answer to `command`: `done` when the client carried it out, else the
    // refusal it printed; empty when it printed neither.
    QString ask(const QByteArray& command, const QString& done)
    {
        const QString refused = "the client did not take '" + command + "'";
        const int from = m_Lines.size();
        type(command);
        QString answer;
        const bool answered = QTest::qWaitFor([&] {
            readLines();
            for (int i = from; i < m_Lines.size() && answer.isEmpty(); ++i) {
                if (m_Lines.at(i) == done || m_Lines.at(i).startsWith(refused))
                    answer = m_Lines.at(i);
            }
            return !answer.isEmpty();
        }, 20000);
        if (!answered)
            qWarning() << "The console answered nothing to" << command << "but printed" << m_Lines.mid(from);
        return answer;
    }

    // Whether the console prints a line with `text`, or has printed one.
    bool printed(const QString& text)
    {
        return QTest::qWaitFor([&] {
            readLines();
            return !m_Lines.filter(text).isEmpty();
        }, 20000);
    }

    // Quits, and true once the console has ended.
    bool quit()
    {
        type("quit");
        return m_Process.waitForFinished(20000) && m_Process.exitStatus() == QProcess::NormalExit;
    }

    // Every line printed so far.
    QStringList lines()
    {
        readLines();
        return m_Lines;
    }

private:
    void readLines()
    {
        m_Pending += m_Process.readAllStandardOutput();
        for (int end = m_Pending.indexOf('\n'); end >= 0; end = m_Pending.indexOf('\n')) {
            m_Lines.append(QString::fromUtf8(m_Pending.left(end)));
            m_Pending.remove(0, end + 1);
        }
    }

    QProcess m_Process;
    QByteArray m_Pending;
    QStringList m_Lines;
};
#endif

} // namespace

class CallsTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private:
    void enterMyRoom()
    {
        QTRY_VERIFY(session()->myroomController()->isReady());
        emit m_App.mainWindow()->startMyRoom();
    }

    // The user's own My Room while its chat is on, or null.
    CommunicationSession* ownMyRoom()
    {
        for (CommunicationSession* found : sessions()->commsList()) {
            if (found->isOwnMyRoomSession() && found->getChat()
                && found->getChat()->getState() == Kivo::Controllers::ChatInterface::Active)
                return found;
        }
        return nullptr;
    }

    Kivo::Sessions::SessionManagerBase* session() const { return m_App.session(); }
    Kivo::Controllers::CommsSessionController* sessions() const { return session()->commsSessionController(); }
    Kivo::MediaEngine::IMediaHandlerAudio* audio() const
    {
        return session()->callController()->GetMediaHandlerAudio();
    }
    Utils::CommunicationsWindowManager* manager() const { return m_App.communicationsWindowManager(); }
    Kivo::Configuration::Config* config() const
    {
        return const_cast<Kivo::Configuration::Config*>(session()->getConfig());
    }

    static QList<QML::CommunicationNotification*> popups()
    {
        return TestSupport::shownWindows<QML::CommunicationNotification>();
    }

    static Dialogs::MessageWindow* shownMessage()
    {
        const QList<Dialogs::MessageWindow*> shown = TestSupport::shownWindows<Dialogs::MessageWindow>();
        return shown.isEmpty() ? nullptr : shown.first();
    }

    static QString messageText(const Dialogs::MessageWindow* message)
    {
        return message->findChild<QLabel*>("messageText")->text();
    }

    // A click on the question's button `answer`; without one, the question closed from its frame.
    static void answerOrClose(Dialogs::MessageWindow* question, int answer)
    {
        if (answer == QDialogButtonBox::NoButton)
            question->close();
        else
            QTest::mouseClick(question->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::StandardButton(answer)),
                              Qt::LeftButton);
    }

    static void closeMessages()
    {
        for (Dialogs::MessageWindow* message : TestSupport::shownWindows<Dialogs::MessageWindow>())
            message->close();
        QTRY_VERIFY(!shownMessage());
    }

    // The conversation of the one call running now.
    CommunicationSession* ringingSession() const
    {
        const QList<Kivo::MediaEngine::Call> calls = session()->callController()->getCalls();
        return calls.isEmpty() ? nullptr : sessions()->getSession(calls.last());
    }

    // A call from `from` until its pop-up shows; null when none did.
    QML::CommunicationNotification* incomingCall(const QString& from, bool video = false,
                                                 const QString& executive = QString(),
                                                 const QString& transferredBy = QString())
    {
        Control::IncomingCall call;
        call.from = from;
        call.video = video;
        call.executive = executive;
        call.transferredBy = transferredBy;
        if (!Control(service()).injectIncomingCall(call))
            return nullptr;
        QML::CommunicationNotification* popup = nullptr;
        const bool shown = QTest::qWaitFor([&popup] { return (popup = popups().isEmpty() ? nullptr : popups().first()); });
        return shown ? popup : nullptr;
    }

    static bool clickInPopup(QML::CommunicationNotification* popup, const QString& name)
    {
        return SceneItems::clickFound(popup, [popup, &name] { return SceneItems::shownNamed(popup->rootObject(), name); });
    }

    // What a function leaves goes before the next one starts: its calls, its conversations,
    // their pop-ups and its questions. A function that fails half-way so leaves nothing for
    // the next ones to trip over.
    void endEverything()
    {
        for (const Kivo::MediaEngine::Call& call : session()->callController()->getCalls())
            call->close();
        for (CommunicationSession* conversation : sessions()->commsList())
            conversation->close();
        for (QML::CommunicationNotification* popup : popups())
            popup->close();
        QTRY_VERIFY(session()->callController()->getCalls().isEmpty());
        QTRY_VERIFY(sessions()->commsList().isEmpty());
        QTRY_VERIFY(popups().isEmpty());
        closeMessages();
    }

    bool ringsWith(const QString& file) const { return audio()->playingSounds().contains(file); }

    // Bob's call, answered in its pop-up and talked on; null when it did not come to that.
    Kivo::MediaEngine::Call talkingToBob()
    {
        QML::CommunicationNotification* popup = incomingCall(Bob);
        if (!popup || !clickInPopup(popup, "answerAudioButton"))
            return nullptr;
        const Kivo::MediaEngine::Call bob = session()->callController()->getCalls().first();
        const bool talking = QTest::qWaitFor([&bob] { return bob->getCallState() == CallBasePtr::InCall; });
        return talking ? bob : nullptr;
    }

    static bool isConfirmCall(const Dialogs::MessageWindow* window) { return window->windowTitle() == "Confirm Call"; }

    static Kivo::ApiProvider::ConnectorData* connectorNamed(const QString& name)
    {
        for (Kivo::ApiProvider::ConnectorData* connector : qApp->findChildren<Kivo::ApiProvider::ConnectorData*>()) {
            if (connector->name() == name)
                return connector;
        }
        return nullptr;
    }

    // A message from `from` that reaches the client at once, in the middle of whatever the
    // client is doing: a call and a message can come from the network together.
    static void messageArrives(const QString& from, const QString& text)
    {
        Kivo::Simulation::ChatMessageRecord message;
        message.conversation = from;
        message.from = from;
        message.text = text;
        message.time = QDateTime::currentDateTimeUtc();
        emit service().chatMessageStored(message);
    }

    // The shown pop-up of that kind for the conversation with `address`, or null.
    static QML::CommunicationNotification* popupFor(const QString& address,
                                                    QML::CommunicationNotification::NotificationType type)
    {
        for (QML::CommunicationNotification* popup : popups()) {
            const CommunicationSession* conversation = popup->session();
            if (popup->type() == type && conversation && conversation->getContact()
                && conversation->getContact()->getAddress().compare(address, Qt::CaseInsensitive) == 0)
                return popup;
        }
        return nullptr;
    }

    // The user lets add-ins in without being asked, until the guard goes.
    static auto letAddinsIn()
    {
        static const char* const policy[] = {"settings/api_connection_no_confirmation",
                                             "settings/api_connection_accept_by_default"};
        for (const char* key : policy)
            Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(key, true);
        return qScopeGuard([] {
            for (const char* key : policy)
                Kivo::Settings(Kivo::Settings::ApplicationSettings).remove(key);
        });
    }

private slots:
    void initTestCase()
    {
        ApplicationTest::initTestCase();
        signIn();
    }

    void cleanup() { endEverything(); }

    void signedInClientAnimatesNothingHidden()
    {
        // The login window and its spinner go when the session opens: no animation is left
        // behind for a window nobody sees.
        QVERIFY(!m_App.loginWindow());
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                             [](const QWidget* window) { return qobject_cast<const QML::LoginWindow*>(window); }));
    }

    void incomingCallShowsOnePopupThatRings()
    {
        const int rings = audio()->timesStarted(Ring);
        QSignalSpy alerts(manager()->getCallHelper(), &Utils::WindowManagerCallHelper::playingIncomingCallAlert);
        QML::CommunicationNotification* popup = incomingCall(Bob);
        QVERIFY(popup);
        QCOMPARE(SceneItems::named(popup->rootObject(), "header")->property("text").toString(),
                 QString("Bob Lindqvist"));
        QTRY_VERIFY(ringsWith(Ring));
        QCOMPARE(audio()->timesStarted(Ring), rings + 1);
        QVERIFY(audio()->loopingSounds().contains(Ring));
        // It goes on ringing: the call itself is no call to wait behind.
        QTest::qWait(100);
        QVERIFY(ringsWith(Ring));
        // Nor when the engine tells, a turn late, that calls run: the ringing one is all it counts.
        emit session()->callController()->activeCalls(true);
        QCoreApplication::processEvents();
        QVERIFY(ringsWith(Ring));
        // The window of the call follows the pop-up, hidden, and waits for an answer.
        CommunicationSession* ringing = ringingSession();
        QTRY_VERIFY(manager()->getWindow(ringing));
        QVERIFY(!manager()->getWindow(ringing)->isVisible());

        // Asked again for the same call: no second pop-up, no second ringer.
        manager()->getCallHelper()->showCallNotification(ringing);
        QCoreApplication::processEvents();
        QCOMPARE(popups().size(), 1);
        QCOMPARE(audio()->timesStarted(Ring), rings + 1);
        QCOMPARE(alerts.count(), 1);

        // The pop-up draws only its own rounded frame.
        QVERIFY(popup->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    // Calls that come together are taken one per turn of the event loop, each with its window
    // made before its pop-up shows: the client goes on answering the user between them.
    void callsComingTogetherAreTakenOneATurn()
    {
        // At each pop-up's showing: the windows made, and how often the event loop went round.
        struct AtShow : QObject
        {
            Utils::CommunicationsWindowManager* manager = nullptr;
            int turns = 0;
            QList<QPair<int, int>> shows;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<QML::CommunicationNotification*>(watched))
                    shows.append({manager->windows().size(), turns});
                return false;
            }
        } atShow;
        atShow.manager = manager();
        QTimer turn;
        connect(&turn, &QTimer::timeout, &atShow, [&atShow] { ++atShow.turns; });
        turn.start(0);
        const int before = manager()->windows().size();
        qApp->installEventFilter(&atShow);
        const QStringList callers{Bob, Chiara, "dev@demo.telvarion.net"};
        for (const QString& caller : callers)
            QVERIFY(Control(service()).injectIncomingCall(caller));
        QTRY_COMPARE(popups().size(), callers.size());
        qApp->removeEventFilter(&atShow);
        QCOMPARE(atShow.shows.size(), callers.size());
        for (int i = 0; i < atShow.shows.size(); ++i) {
            QCOMPARE(atShow.shows.at(i).first, before + i + 1);
            if (i > 0)
                QVERIFY2(atShow.shows.at(i).second > atShow.shows.at(i - 1).second, "two calls taken in one turn");
        }
        for (QML::CommunicationNotification* popup : popups())
            QVERIFY(!manager()->getWindow(popup->session())->isVisible());
    }

    // Calls waiting for their turn are taken as they are by then: one turned down gets no
    // window and no pop-up, one answered its window and no pop-up.
    void waitingCallsAreTakenAsTheyAreByThen()
    {
        // The parties of every window the manager held and every pop-up shown, looked at each
        // turn of the event loop.
        QSet<QString> windowed;
        QSet<QString> announced;
        QTimer turn;
        connect(&turn, &QTimer::timeout, this, [this, &windowed, &announced] {
            for (const QML::CommunicationsWindow* window : manager()->windows()) {
                if (window->session() && window->session()->getContact())
                    windowed.insert(window->session()->getContact()->getAddress());
            }
            for (const QML::CommunicationNotification* popup : popups()) {
                if (popup->session() && popup->session()->getContact())
                    announced.insert(popup->session()->getContact()->getAddress());
            }
        });
        turn.start(0);
        const QString dev = QStringLiteral("dev@demo.telvarion.net");
        // Before their turns the user turns Chiara's call down and takes Dev's, as a desk
        // phone beside the client would.
        Control control(service());
        QObject watching;
        connect(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated, &watching,
                [dev](CommunicationSession* created) {
                    CallBasePtr* call = created->getCall();
                    if (call->getRemoteAddress() == Chiara)
                        call->close();
                    else if (call->getRemoteAddress() == dev)
                        call->acceptAudioOnly();
                });
        for (const QString& caller : {QString(Bob), QString(Chiara), dev})
            QVERIFY(control.injectIncomingCall(caller));

        const auto windowOf = [this](const QString& address) -> QML::CommunicationsWindow* {
            for (QML::CommunicationsWindow* window : manager()->windows()) {
                if (window->session() && window->session()->getContact()
                    && window->session()->getContact()->getAddress() == address)
                    return window;
            }
            return nullptr;
        };
        QTRY_VERIFY(windowOf(dev) && windowOf(dev)->isVisible());
        QTRY_COMPARE(windowOf(dev)->session()->getCall()->getCallState(), CallBasePtr::InCall);
        QCOMPARE(popups().size(), 1);
        QCOMPARE(announced, QSet<QString>{Bob});
        QVERIFY(!windowed.contains(Chiara));
    }

    // Eun-ji calls and writes at once, and before her call's turn the user turns the call down
    // at a desk phone beside the client: the conversation that her message keeps gets its
    // window and the chat pop-up, as any conversation she starts by writing.
    void chatOfACallEndedBeforeItsTurnIsAnnounced()
    {
        const QString eunji = QStringLiteral("eunji@demo.telvarion.net");
        QPointer<CommunicationSession> conversation;
        QObject watching;
        connect(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated, &watching,
                [&conversation, eunji](CommunicationSession* created) {
                    conversation = created;
                    // Her message comes in with the call, as the network can bring both at once.
                    messageArrives(eunji, QStringLiteral("Call me back"));
                    created->getCall()->close();
                });
        QVERIFY(Control(service()).injectIncomingCall(eunji));
        QTRY_VERIFY(conversation);
        QVERIFY(conversation->chatActive());
        QTRY_COMPARE(popups().size(), 1);
        QML::CommunicationNotification* popup = popups().first();
        QCOMPARE(popup->session(), conversation.data());
        QCOMPARE(popup->type(), QML::CommunicationNotification::ChatNotification);
        QCOMPARE(SceneItems::named(popup->rootObject(), "message")->property("text").toString(), QString("Call me back"));
        QTRY_VERIFY(!conversation->callActive());
        QML::CommunicationsWindow* window = manager()->getWindow(conversation);
        QVERIFY(window && !window->isVisible());
        SceneItems::click(popup, popup->rootObject());
        QTRY_VERIFY(window->isVisible());
    }

    void callAnsweredBeforeItsTurnShowsWhatTheConfigurationAsks_data()
    {
        QTest::addColumn<bool>("showAudioOnly");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("audio, item 81 off") << false << false << false;
        QTest::newRow("audio, item 81 on") << true << false << true;
        QTest::newRow("video, item 81 off") << false << true << true;
    }

    // Bob's call, last of three that come together, is answered at a desk phone beside the
    // client before its turn: at its turn it gets no pop-up, and its window shows as an answer
    // in the client would show it.
    void callAnsweredBeforeItsTurnShowsWhatTheConfigurationAsks()
    {
        QFETCH(bool, showAudioOnly);
        QFETCH(bool, video);
        QFETCH(bool, windowShown);
        ConfigPatch patch(config(), {{Utils::CommunicationsWindowManager::ShowAudioOnlyWindowItem, showAudioOnly}});
        QPointer<CommunicationSession> conversation;
        QObject watching;
        connect(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated, &watching,
                [&conversation, video](CommunicationSession* created) {
                    if (created->getCall()->getRemoteAddress() != Bob)
                        return;
                    conversation = created;
                    if (video)
                        created->getCall()->accept();
                    else
                        created->getCall()->acceptAudioOnly();
                });
        Control control(service());
        QVERIFY(control.injectIncomingCall(Chiara));
        QVERIFY(control.injectIncomingCall("dev@demo.telvarion.net"));
        QVERIFY(control.injectIncomingCall(Bob, video));
        QTRY_VERIFY(conversation && manager()->getWindow(conversation));
        QTRY_COMPARE(conversation->getCall()->getCallState(), CallBasePtr::InCall);
        QTRY_COMPARE(manager()->getWindow(conversation)->isVisible(), windowShown);
        QCoreApplication::processEvents();
        QCOMPARE(manager()->getWindow(conversation)->isVisible(), windowShown);
        QVERIFY(!popupFor(Bob, QML::CommunicationNotification::CallNotification));
    }

    void chatJoiningACallBeforeItsTurnIsAnnouncedBesideIt_data()
    {
        QTest::addColumn<bool>("chatEnds");
        QTest::newRow("the chat goes on") << false;
        QTest::newRow("the chat ends before the turn") << true;
    }

    // Chiara, Dev and Bob call together, and Bob writes as his call comes in, before its turn:
    // at its turn his call rings with its pop-up and his message has its own beside it (none
    // for a chat already ended). Bob's call declined, his message is still there to be read.
    void chatJoiningACallBeforeItsTurnIsAnnouncedBesideIt()
    {
        QFETCH(bool, chatEnds);
        QPointer<CommunicationSession> conversation;
        QObject watching;
        connect(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated, &watching,
                [&conversation, chatEnds](CommunicationSession* created) {
                    if (created->getCall()->getRemoteAddress() != Bob)
                        return;
                    conversation = created;
                    messageArrives(Bob, QStringLiteral("Are you free?"));
                    if (chatEnds)
                        created->closeChat();
                });
        Control control(service());
        for (const QString& caller : {QString(Chiara), QString("dev@demo.telvarion.net"), QString(Bob)})
            QVERIFY(control.injectIncomingCall(caller));
        QTRY_VERIFY(conversation);
        QCOMPARE(conversation->chatActive(), !chatEnds);

        using Kind = QML::CommunicationNotification;
        QTRY_VERIFY(popupFor(Bob, Kind::CallNotification));
        if (chatEnds) {
            // The chat's pop-up would have come in the call's turn.
            QCoreApplication::processEvents();
            QVERIFY(!popupFor(Bob, Kind::ChatNotification));
            return;
        }
        QTRY_VERIFY2(popupFor(Bob, Kind::ChatNotification), "Bob's message is announced beside his call");
        const QPointer<QML::CommunicationNotification> message = popupFor(Bob, Kind::ChatNotification);
        QCOMPARE(SceneItems::named(message->rootObject(), "message")->property("text").toString(),
                 QString("Are you free?"));
        QML::CommunicationsWindow* window = manager()->getWindow(conversation);
        QVERIFY(window && !window->isVisible());
        QTRY_VERIFY(ringsWith(Ring));

        QVERIFY(clickInPopup(popupFor(Bob, Kind::CallNotification), "declineButton"));
        QTRY_VERIFY(!conversation->callActive());
        QTRY_VERIFY(!popupFor(Bob, Kind::CallNotification));
        QVERIFY(message);
        QVERIFY(conversation->chatActive());
        SceneItems::click(message, message->rootObject());
        QTRY_VERIFY(window->isVisible());
        QTRY_VERIFY(!message);
    }

    void callsBeyondTheRingingCapAreDeclinedBusy()
    {
        const int cap = Utils::CommunicationsWindowManager::MaxRingingCalls;
        QStringList busy;
        const QMetaObject::Connection ends = connect(&service(), &Kivo::Simulation::Service::callUpdated, this,
                                                     [&busy](const Kivo::Simulation::Call& call) {
                                                         if (call.endReason == Kivo::Simulation::CallEnd::Busy)
                                                             busy << call.remote;
                                                     });
        for (int i = 0; i <= cap; ++i)
            QVERIFY(Control(service()).injectIncomingCall(QStringLiteral("+1555010%1").arg(i, 2, 10, QChar('0'))));
        // The last one finds every place taken: the caller hears busy, the user nothing.
        QTRY_VERIFY_WITH_TIMEOUT(logs().contains("declined as busy: " + QString::number(cap) + " calls ring already"),
                                 20000);
        QTRY_COMPARE(popups().size(), cap);
        QTRY_COMPARE(busy.size(), 1);
        QVERIFY2(busy.first().contains(QStringLiteral("555010%1").arg(cap)), qPrintable(busy.first()));
        disconnect(ends);
        QTRY_COMPARE(session()->callController()->getCalls().size(), cap);
        // A place that comes free takes the next call.
        session()->callController()->getCalls().first()->close();
        QTRY_COMPARE(session()->callController()->getCalls().size(), cap - 1);
        QVERIFY(Control(service()).injectIncomingCall(Chiara));
        QTRY_COMPARE(session()->callController()->getCalls().size(), cap);
        QTRY_COMPARE(popups().size(), cap);
    }

    // A script has the demo tool ring the user again and again: every call rings, and what each
    // sets off once its command is answered (its window made, its pop-up) is told with the
    // command, the first a second, and left out with the others.
    void callsOfCommandsAtWillAreToldWithTheirCommands()
    {
        QLocalSocket tool;
        tool.connectToServer(Kivo::Simulation::CommandSocket::defaultName());
        QVERIFY(tool.waitForConnected(5000));
        constexpr int Calls = 5;
        QByteArray script;
        for (int i = 0; i < Calls; ++i)
            script += QStringLiteral("call +1555012%1\n").arg(i).toUtf8();
        logs().clear();
        tool.write(script);
        QByteArray answers;
        QTRY_COMPARE_WITH_TIMEOUT((answers += tool.readAll()).count("ok: "), Calls, 20000);
        QTRY_COMPARE(popups().size(), Calls);
        const int told = logs().count("command \"call +1555012");
        QVERIFY(told >= 1);
        const int announced = logs().count("Announcing its call");
        QVERIFY2(announced <= told, qPrintable(QString("%1 calls announced of %2 commands told").arg(announced).arg(told)));
        for (const Kivo::MediaEngine::Call& call : session()->callController()->getCalls())
            call->close();
        QTRY_VERIFY(session()->callController()->getCalls().isEmpty());
        QTRY_VERIFY(popups().isEmpty());
    }

    // A chat started from the pop-up of any call of a burst opens in the call's window.
    void chatFromAPopUpOfABurstOpensItsWindow()
    {
        const QStringList callers{Bob, Chiara, "dev@demo.telvarion.net"};
        for (const QString& caller : callers)
            QVERIFY(Control(service()).injectIncomingCall(caller));
        QTRY_COMPARE(popups().size(), callers.size());
        QML::CommunicationNotification* popup = popups().last();
        const QPointer<CommunicationSession> conversation(popup->session());
        QVERIFY(conversation);
        const auto closeChat = qScopeGuard([conversation] {
            if (conversation)
                conversation->closeChat();
        });
        QVERIFY(clickInPopup(popup, "headerChatButton"));
        QTRY_VERIFY(conversation->chatActive());
        QML::CommunicationsWindow* window = nullptr;
        QTRY_VERIFY((window = manager()->getWindow(conversation)));
        QTRY_VERIFY(window->isVisible());
    }

    void declineEndsTheCallAndTheRinging()
    {
        QML::CommunicationNotification* popup = incomingCall(Bob);
        QVERIFY(popup);
        QTRY_VERIFY(ringsWith(Ring));
        QPointer<QML::CommunicationNotification> guard(popup);
        QVERIFY(clickInPopup(popup, "declineButton"));
        QTRY_VERIFY(!guard);
        QTRY_VERIFY(!ringsWith(Ring));
        QTRY_VERIFY(session()->callController()->getCalls().isEmpty());
    }

    void ignoreStopsTheRingerAndLeavesTheCall()
    {
        QML::CommunicationNotification* popup = incomingCall(Bob);
        QVERIFY(popup);
        QTRY_VERIFY(ringsWith(Ring));
        QVERIFY(clickInPopup(popup, "ignoreButton"));
        QTRY_VERIFY(popups().isEmpty());
        QTRY_VERIFY(!ringsWith(Ring));
        QCOMPARE(session()->callController()->getCalls().size(), 1);
    }

    // A call the service asks to announce silently gets its pop-up, and no ringing.
    void silentCallPopsUpWithoutRinging()
    {
        QSignalSpy alerts(manager()->getCallHelper(), &Utils::WindowManagerCallHelper::playingIncomingCallAlert);
        Control::IncomingCall call;
        call.from = Bob;
        call.silent = true;
        QVERIFY(Control(service()).injectIncomingCall(call));
        QTRY_COMPARE(popups().size(), 1);
        QVERIFY(SceneItems::named(popups().first()->rootObject(), "answerAudioButton")->isVisible());
        QCOMPARE(alerts.count(), 0);
        QVERIFY(!ringsWith(Ring));
    }

    // The call's pop-up shows the caller's picture, and beside the caller's name a button that
    // takes the call as a chat: the pop-up and its ringing go, the call stays unanswered and
    // the chat opens in its conversation.
    void popupOffersTheCallersPictureAndAChat()
    {
        QML::CommunicationNotification* popup = incomingCall(Bob);
        QVERIFY(popup);
        QQuickItem* picture = SceneItems::named(popup->rootObject(), "presenceAvatar");
        QVERIFY(picture && picture->isVisible());
        QCOMPARE(SceneItems::named(popup->rootObject(), "avatar")->width(), 80.0);
        QQuickItem* header = SceneItems::named(popup->rootObject(), "header");
        QQuickItem* chat = SceneItems::named(popup->rootObject(), "headerChatButton");
        QVERIFY(chat && chat->isVisible());
        QVERIFY(chat->x() >= header->x() + header->width());
        QVERIFY(chat->x() + chat->width() <= popup->rootObject()->width() - 20);
        QTRY_VERIFY(ringsWith(Ring));
        CommunicationSession* ringing = ringingSession();

        QVERIFY(clickInPopup(popup, "headerChatButton"));
        QTRY_VERIFY(popups().isEmpty());
        QTRY_VERIFY(!ringsWith(Ring));
        QTRY_VERIFY(ringing->chatActive());
        QVERIFY(ringing->getCall()->isIncoming() && !ringing->getCall()->isInProgress());
        QTRY_VERIFY(manager()->getWindow(ringing)->isVisible());
        ringing->closeChat();
    }

    // The pop-up's Video follows the conversation's video-call action.
    void popupVideoFollowsTheVideoAction()
    {
        QML::CommunicationNotification* popup = incomingCall(Bob, true);
        QVERIFY(popup);
        QQuickItem* video = SceneItems::named(popup->rootObject(), "answerVideoButton");
        QTRY_VERIFY(video->isVisible());
        auto* action = qobject_cast<Kivo::Actions::Action*>(ringingSession()->action(Kivo::Actions::Action::VideoCall));
        QVERIFY(action && action->isEnabled());
        action->setEnabled(false);
        QTRY_VERIFY(!video->isVisible());
        QVERIFY(SceneItems::named(popup->rootObject(), "answerAudioButton")->isVisible());
        action->setEnabled(true);
        QTRY_VERIFY(video->isVisible());
    }

    // Answered in the pop-up, or on another device of the user (the call opens without a
    // click here): the pop-up goes as if accepted.
    void answerShowsWhatTheConfigurationAsks_data()
    {
        QTest::addColumn<bool>("showAudioOnly");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("audio, item 81 off: the main window") << false << false << false << false;
        QTest::newRow("audio, item 81 on") << true << false << false << true;
        QTest::newRow("video, item 81 off") << false << true << false << true;
        QTest::newRow("audio answered on another device") << false << false << true << false;
        QTest::newRow("video answered on another device") << false << true << true << true;
    }

    void answerShowsWhatTheConfigurationAsks()
    {
        QFETCH(bool, showAudioOnly);
        QFETCH(bool, video);
        QFETCH(bool, elsewhere);
        QFETCH(bool, windowShown);
        ConfigPatch patch(config(), {{Utils::CommunicationsWindowManager::ShowAudioOnlyWindowItem, showAudioOnly}});
        QSignalSpy logged(&service(), &Kivo::Simulation::Service::callLogAdded);
        QML::CommunicationNotification* popup = incomingCall(Bob, video);
        QVERIFY(popup);
        QTRY_VERIFY(ringsWith(Ring));
        QML::CommunicationsWindow* window = nullptr;
        QTRY_VERIFY((window = manager()->getWindow(ringingSession())));
        QSignalSpy barShown(window->notifications(), &QML::NotificationsWidget::resizeWindow);
        const int callId = service().calls().value(0).id;
        RaiseCounter mainRaised(m_App.mainWindow());
        if (elsewhere)
            QVERIFY(Control(service()).injectAnsweredElsewhere(callId));
        else
            QVERIFY(clickInPopup(popup, video ? "answerVideoButton" : "answerAudioButton"));
        QTRY_VERIFY(popups().isEmpty());
        QTRY_COMPARE(ringingSession()->getCall()->getCallState(), CallBasePtr::InCall);
        QVERIFY(!ringsWith(Ring));
        QCOMPARE(window->isVisible(), windowShown);
        // A call that shows no window brings the main window forward instead.
        QCOMPARE(mainRaised.count > 0, !windowShown);
        // Its transfer and add-participant panels offer the contacts.
        QVERIFY(window->contactModel() && window->contactModel()->rowCount() > 0);
        // The window shown by the answer never asks for the answer again.
        QCoreApplication::processEvents();
        QCOMPARE(barShown.count(), 0);
        // A video call shows its surfaces, the own picture drawn by the camera's preview.
        if (video) {
            QTRY_VERIFY(window->videoWidget()->isVisibleTo(window));
            QVERIFY(session()->callController()->GetMediaHandlerVideo()->isPreviewRunning());
        }

        // Once over, the call is in the history as one that was answered, not missed.
        QVERIFY(Control(service()).injectRemoteHangUp(callId));
        QTRY_COMPARE(logged.count(), 1);
        const QString entryId = logged.first().first().value<Kivo::Simulation::CallLogRecord>().id;
        Kivo::Models::Timeline* history = m_App.mainWindow()->timeline();
        history->fetchCallLogs();
        QTRY_VERIFY(history->entry(entryId));
        QVERIFY(!history->entry(entryId)->isMissed());
    }

    // A call the far end hands on to another contact goes on in its window, now with that
    // contact; only a video call brings its window up again with its pictures and the camera.
    void callHandedOnByTheFarEnd_data()
    {
        QTest::addColumn<bool>("video");
        QTest::newRow("audio") << false;
        QTest::newRow("video") << true;
    }

    void callHandedOnByTheFarEnd()
    {
        QFETCH(bool, video);
        ConfigPatch patch(config(), {{Utils::CommunicationsWindowManager::ShowAudioOnlyWindowItem, false}});
        QML::CommunicationNotification* popup = incomingCall(Bob, video);
        QVERIFY(popup);
        QML::CommunicationsWindow* window = nullptr;
        QTRY_VERIFY((window = manager()->getWindow(ringingSession())));
        QVERIFY(clickInPopup(popup, video ? "answerVideoButton" : "answerAudioButton"));
        QTRY_COMPARE(ringingSession()->getCall()->getCallState(), CallBasePtr::InCall);
        Kivo::MediaEngine::IMediaHandlerVideo* camera = session()->callController()->GetMediaHandlerVideo();
        QTRY_COMPARE(camera->isPreviewRunning(), video);
        window->hide();

        QVERIFY(Control(service()).injectRemoteTransfer(service().calls().value(0).id, Chiara));
        QTRY_COMPARE(ringingSession()->getContact()->getAddress(), QString(Chiara));
        QCOMPARE(manager()->getWindow(ringingSession()), window);
        QCOMPARE(window->isVisible(), video);
        QCOMPARE(camera->isPreviewRunning(), video);
        if (video)
            QTRY_VERIFY(window->videoWidget()->isVisibleTo(window));
    }

    // A chat started in an answered call, by the user or by the caller writing, leaves the
    // call's panels as the user left them: the search typed over the contacts stays.
    void chatStartedInAnAnsweredCallKeepsTheSearch_data()
    {
        QTest::addColumn<bool>("callerWrites");
        QTest::newRow("the user starts it") << false;
        QTest::newRow("the caller writes") << true;
    }

    void chatStartedInAnAnsweredCallKeepsTheSearch()
    {
        QFETCH(bool, callerWrites);
        QML::CommunicationNotification* popup = incomingCall(Bob);
        QVERIFY(popup);
        QML::CommunicationsWindow* window = nullptr;
        QTRY_VERIFY((window = manager()->getWindow(ringingSession())));
        QVERIFY(clickInPopup(popup, "answerAudioButton"));
        CommunicationSession* conversation = ringingSession();
        QTRY_COMPARE(conversation->getCall()->getCallState(), CallBasePtr::InCall);
        QTRY_VERIFY(window->contactModel());
        const int everybody = window->contactModel()->rowCount();
        window->searchTextChanged("chiara");
        const int found = window->contactModel()->rowCount();
        QVERIFY(found > 0 && found < everybody);

        if (callerWrites) {
            QVERIFY(Control(service()).injectChatMessage(Bob, "While we talk"));
        } else {
            auto* chat = qobject_cast<Kivo::Actions::Action*>(conversation->action(Kivo::Actions::Action::Chat));
            QVERIFY(chat && chat->isEnabled());
            chat->trigger();
        }
        QTRY_VERIFY(conversation->chatActive());
        // The next call from Bob would ring in this chat's window, not in a pop-up.
        const QPointer<CommunicationSession> guarded(conversation);
        const auto closeChat = qScopeGuard([guarded] {
            if (guarded)
                guarded->closeChat();
        });
        QCoreApplication::processEvents();
        QCOMPARE(window->contactModel()->rowCount(), found);
    }

    void answeredAndEndedCallLogsNoError_data()
    {
        QTest::addColumn<bool>("video");
        QTest::newRow("audio") << false;
        QTest::newRow("video") << true;
    }

    void answeredAndEndedCallLogsNoError()
    {
        QFETCH(bool, video);
        logs().clear();
        // Rung, answered in its pop-up, talked over and ended by the caller.
        QML::CommunicationNotification* popup = incomingCall(Bob, video);
        QVERIFY(popup);
        QTRY_VERIFY(manager()->getWindow(ringingSession()));
        QVERIFY(clickInPopup(popup, video ? "answerVideoButton" : "answerAudioButton"));
        QTRY_COMPARE(ringingSession()->getCall()->getCallState(), CallBasePtr::InCall);
        QVERIFY(Control(service()).injectRemoteHangUp(service().calls().value(0).id));
        QTRY_VERIFY(session()->callController()->getCalls().isEmpty());

        QStringList errors;
        for (const Tesk::Core::Logging::Record& record : logs().records()) {
            if (record.level >= Tesk::Core::Logging::LevelError)
                errors << QStringLiteral("%1:%2 %3").arg(record.source).arg(record.line).arg(record.text);
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void callDuringACallRingsTheWaitingTone_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::newRow("Bob's call answered") << false;
        QTest::newRow("the user's call to Bob ringing at his end") << true;
    }

    // Chiara calls while the user is on a call with Bob: her call rings with the waiting
    // tone, also while the call the user placed still rings at Bob's end, beside its ring-back.
    void callDuringACallRingsTheWaitingTone()
    {
        QFETCH(bool, placed);
        Control control(service());
        const auto answering = qScopeGuard([&control] { control.setAutoAnswer(true); });
        if (placed) {
            control.setAutoAnswer(false);
            QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
            sessions()->createCall({Bob}, false);
            QTRY_COMPARE(created.count(), 1);
            QTRY_VERIFY(ringsWith(RingBack));
        } else {
            QML::CommunicationNotification* popup = incomingCall(Bob);
            QVERIFY(popup);
            QVERIFY(clickInPopup(popup, "answerAudioButton"));
            QTRY_COMPARE(ringingSession()->getCall()->getCallState(), CallBasePtr::InCall);
        }
        QVERIFY(control.injectIncomingCall(Chiara));
        QTRY_VERIFY(ringsWith(Utils::Sounds::IncomingCallPlayer::CallWaitingSound));
        QVERIFY(!ringsWith(Ring));
        QCOMPARE(ringsWith(RingBack), placed);
    }

    // While the user talks to Chiara, Bob, whose chat has a window, calls: his call rings in
    // that window with the waiting tone, not the ringer.
    void callJoiningAChatDuringACallRingsTheWaitingTone()
    {
        QML::CommunicationNotification* popup = incomingCall(Chiara);
        QVERIFY(popup);
        QVERIFY(clickInPopup(popup, "answerAudioButton"));
        QTRY_COMPARE(ringingSession()->getCall()->getCallState(), CallBasePtr::InCall);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createChat(QStringList{Bob});
        QTRY_COMPARE(created.count(), 1);
        const QPointer<CommunicationSession> conversation = created.first().first().value<CommunicationSession*>();
        QTRY_VERIFY(manager()->getWindow(conversation) && manager()->getWindow(conversation)->isVisible());

        QVERIFY(Control(service()).injectIncomingCall(Bob));
        QTRY_VERIFY(conversation->getCall());
        QTRY_VERIFY(ringsWith(Utils::Sounds::IncomingCallPlayer::CallWaitingSound));
        QVERIFY(!ringsWith(Ring));
    }

    void callJoiningAChatRingsInItsWindow_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("chatWindow");
        QTest::addColumn<QString>("button");
        QTest::newRow("audio, window shown, answered") << false << "shown" << "answerAudioButton";
        QTest::newRow("video, window shown, answered with video") << true << "shown" << "answerVideoButton";
        QTest::newRow("audio, window minimised, answered") << false << "minimised" << "answerAudioButton";
        QTest::newRow("video, window behind its chat pop-up, answered without video")
            << true << "hidden" << "answerAudioButton";
        QTest::newRow("audio, window shown, declined") << false << "shown" << "declineButton";
    }

    // A call from a colleague whose chat has a window rings in that window, which comes to the
    // front with the call's answer row in its bar (no pop-up beside it); the row answers or
    // declines, and declining leaves the chat.
    void callJoiningAChatRingsInItsWindow()
    {
        QFETCH(bool, video);
        QFETCH(QString, chatWindow);
        QFETCH(QString, button);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        if (chatWindow == "hidden")
            QVERIFY(Control(service()).injectChatMessage(Bob, "Got a minute?"));
        else
            sessions()->createChat(QStringList{Bob});
        QTRY_COMPARE(created.count(), 1);
        QPointer<CommunicationSession> conversation = created.first().first().value<CommunicationSession*>();
        // Whatever fails, the next test finds no conversation with Bob.
        const auto closeConversation = qScopeGuard([&conversation] {
            if (conversation)
                conversation->close();
            QTRY_VERIFY(!conversation || !conversation->chatActive());
        });
        QPointer<QML::CommunicationsWindow> window;
        QTRY_VERIFY((window = manager()->getWindow(conversation)));
        if (chatWindow == "hidden") {
            QTRY_COMPARE(popups().size(), 1);
            QVERIFY(!window->isVisible());
        } else {
            QTRY_VERIFY(window->isVisible());
            if (chatWindow == "minimised") {
                window->showMinimized();
                QTRY_VERIFY(window->isMinimized());
            }
        }

        QVERIFY(Control(service()).injectIncomingCall(Bob, video));
        QTRY_VERIFY(conversation->getCall());
        QTRY_VERIFY(window->isVisible() && !window->isMinimized());
        QTRY_VERIFY(ringsWith(Ring));
        QVERIFY(popups().isEmpty());
        QML::NotificationsWidget* bar = window->notifications();
        QTRY_VERIFY2(bar->isVisible(), "the window's bar shows the ringing call");
        QCOMPARE(bar->height(), int(QML::NotificationsWidget::AnswerHeight));
        QQuickItem* answers = SceneItems::named(bar->rootObject(), "barAnswerButtons");
        QVERIFY(answers && answers->isVisible());
        QTRY_COMPARE(SceneItems::named(answers, "answerVideoButton")->isVisible(), video);
        QVERIFY(SceneItems::named(answers, "answerAudioButton")->isVisible());
        QVERIFY(SceneItems::named(answers, "declineButton")->isVisible());

        SceneItems::click(bar, SceneItems::named(answers, button));
        QTRY_VERIFY(!ringsWith(Ring));
        // Once answered or declined, the call asks for nothing more: the row goes at once.
        QVERIFY(!answers->isVisible());
        QTRY_VERIFY(!bar->isVisible());
        if (button == "declineButton") {
            QTRY_VERIFY(session()->callController()->getCalls().isEmpty());
            QVERIFY(window && window->isVisible());
            QVERIFY(conversation && conversation->chatActive());
        } else {
            QTRY_COMPARE(conversation->getCall()->getCallState(), CallBasePtr::InCall);
            QCOMPARE(conversation->getCall()->isVideoCall(), button == "answerVideoButton");
            // The call's buttons, here and in the main window's row, follow the answered call;
            // parking, which the engine offers only now, among them.
            using MenuActions = Utils::Actions::CommunicationsWindowMenuActions;
            const MenuActions* actions = manager()->getMenuActions(conversation);
            QTRY_VERIFY(actions->action(MenuActions::ActionMuteMic)->isEnabled());
            QVERIFY(actions->action(MenuActions::ActionHoldCall)->isEnabled());
            const QAction* park = actions->action(MenuActions::ActionCallPark);
            QVERIFY(park);
            QTRY_VERIFY(park->isEnabled() && park->isVisible());
        }
    }

    // A chat that joins a call asks with its pop-up only while the call's window is hidden:
    // in a window the user sees, the message is simply there.
    void chatJoiningACallAsksOnlyWhileItsWindowIsHidden_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<bool>("userWrites");
        QTest::addColumn<bool>("asked");
        QTest::newRow("Bob writes, the window hidden") << false << false << true;
        QTest::newRow("Bob writes, the window shown") << true << false << false;
        QTest::newRow("the user writes, the window shown") << true << true << false;
    }

    void chatJoiningACallAsksOnlyWhileItsWindowIsHidden()
    {
        QFETCH(bool, windowShown);
        QFETCH(bool, userWrites);
        QFETCH(bool, asked);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createCall({Bob}, false);
        QTRY_COMPARE(created.count(), 1);
        const QPointer<CommunicationSession> conversation = created.first().first().value<CommunicationSession*>();
        QTRY_COMPARE(conversation->getCall()->getCallState(), CallBasePtr::InCall);
        QML::CommunicationsWindow* window = manager()->getWindow(conversation);
        QTRY_VERIFY(window->isVisible());
        if (!windowShown) {
            window->hide();
            QTRY_VERIFY(!window->isVisible());
        }
        if (userWrites)
            sessions()->createChat(QStringList{Bob});
        else
            QVERIFY(Control(service()).injectChatMessage(Bob, "Can you see my screen?"));
        QTRY_VERIFY(conversation->chatActive());
        QTRY_COMPARE(conversation->getChat()->getChatModel()->getLastMessage().isEmpty(), userWrites);
        QCoreApplication::processEvents();
        QCOMPARE(popups().size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(popups().first()->type(), QML::CommunicationNotification::ChatNotification);
        QCOMPARE(window->isVisible(), windowShown);
    }

    void chatEndedBehindAHiddenWindowTakesItsPopUp_data()
    {
        QTest::addColumn<bool>("call");
        QTest::newRow("chat alone") << false;
        QTest::newRow("during a call") << true;
    }

    // Bob writes, alone or during a call whose window the user keeps out of sight, and the chat
    // ends before the user looks: its pop-up goes with it, leaving no Accept that would act on
    // an ended chat. (The chat's end closes it, as do the window shown again by the end of a
    // chat during a call and the window gone with a conversation that ended.)
    void chatEndedBehindAHiddenWindowTakesItsPopUp()
    {
        QFETCH(bool, call);
        QPointer<CommunicationSession> conversation;
        if (call) {
            QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
            sessions()->createCall({Bob}, false);
            QTRY_COMPARE(created.count(), 1);
            conversation = created.first().first().value<CommunicationSession*>();
            QTRY_COMPARE(conversation->getCall()->getCallState(), CallBasePtr::InCall);
            QML::CommunicationsWindow* window = manager()->getWindow(conversation);
            QTRY_VERIFY(window->isVisible());
            window->hide();
            QTRY_VERIFY(!window->isVisible());
        }
        QVERIFY(Control(service()).injectChatMessage(Bob, "Still there?"));
        QTRY_VERIFY(popupFor(Bob, QML::CommunicationNotification::ChatNotification));
        const QPointer<QML::CommunicationNotification> popup =
            popupFor(Bob, QML::CommunicationNotification::ChatNotification);
        conversation = popup->session();
        QVERIFY(!manager()->getWindow(conversation)->isVisible());

        conversation->closeChat();
        QTRY_VERIFY(!conversation || !conversation->chatActive());
        QTRY_VERIFY(!popup);
        QCOMPARE(conversation && conversation->callActive(), call);
    }

    void placedCallRingsBackUntilAnswered()
    {
        Control control(service());
        control.setAutoAnswer(false);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        const int ringBacks = audio()->timesStarted(RingBack);
        sessions()->createCall({Bob}, false);
        QTRY_COMPARE(created.count(), 1);
        auto* placed = created.first().first().value<CommunicationSession*>();
        QML::CommunicationsWindow* window = manager()->getWindow(placed);
        QTRY_VERIFY(window && window->isVisible());
        QTRY_VERIFY(ringsWith(RingBack));
        // Again and again, as long as the call rings.
        QCOMPARE(audio()->timesStarted(RingBack), ringBacks + 1);
        QVERIFY(audio()->loopingSounds().contains(RingBack));
        QVERIFY(control.injectRemoteAnswer(placed->getCall()->getCallId()));
        QTRY_VERIFY(!ringsWith(RingBack));
        control.setAutoAnswer(true);
    }

    // The call's add-participant panel brings in a contact picked from the list or typed by
    // address; an address that is nobody's brings in nobody.
    void addsAParticipantToTheCall_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("joins");
        QTest::newRow("a contact picked") << Chiara << true << true;
        QTest::newRow("a contact's address typed") << Chiara << false << true;
        QTest::newRow("nobody's address typed") << "nobody@elsewhere.example" << false << false;
    }

    void addsAParticipantToTheCall()
    {
        QFETCH(QString, address);
        QFETCH(bool, picked);
        QFETCH(bool, joins);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createCall({Bob}, false);
        QTRY_COMPARE(created.count(), 1);
        QPointer<CommunicationSession> placed = created.first().first().value<CommunicationSession*>();
        QTRY_COMPARE(placed->getCall()->getCallState(), CallBasePtr::InCall);
        QML::CommunicationsWindow* window = manager()->getWindow(placed);
        QVERIFY(window);
        const Kivo::Contacts::IContact* contact = session()->contactsManager()->findByAddress(address);
        QCOMPARE(contact != nullptr, joins);
        window->addParticipantClicked(address, picked ? contact->getId() : -1);
        // Dev, picked after it, joins in any case: what went before has arrived by then.
        const Kivo::Contacts::IContact* dev = session()->contactsManager()->findByAddress("dev@demo.telvarion.net");
        window->addParticipantClicked("dev@demo.telvarion.net", dev->getId());
        const auto parties = [this] { return service().calls().value(0).parties; };
        QTRY_VERIFY2(parties().contains("dev@demo.telvarion.net"), qPrintable(parties().join(", ")));
        QCOMPARE(parties().contains(address, Qt::CaseInsensitive), joins);
        placed->close();
        QTRY_VERIFY(!placed);
    }

    void ringBackOnlyWhileTheCallRings_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("ringBack");
        QTest::newRow("calling (1)") << false << true;
        QTest::newRow("in a call (3)") << true << false;
    }

    void ringBackOnlyWhileTheCallRings()
    {
        QFETCH(bool, answered);
        QFETCH(bool, ringBack);
        Control control(service());
        control.setAutoAnswer(answered);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createCall({Chiara}, false);
        QTRY_COMPARE(created.count(), 1);
        auto* placed = created.first().first().value<CommunicationSession*>();
        if (answered)
            QTRY_COMPARE(placed->getCall()->getCallState(), CallBasePtr::InCall);
        Utils::Sounds::TemporaryFilePlayer* player = manager()->getCallHelper()->ringBackPlayer();
        player->stop();
        // The service repeats that the call rings: only a ringing call plays the tone.
        emit placed->ringing(placed->getCallRef());
        QCOMPARE(!player->isFinished(), ringBack);
        control.setAutoAnswer(true);
    }

    void enabledSettingGatesTheRingerNotTheRingBack()
    {
        TestSupport::writeUserSettings({{Key::SoundsIncomingCallEnabled, false}});
        Utils::WindowManagerCallHelper* helper = manager()->getCallHelper();
        helper->incomingCallPlayer()->play();
        QVERIFY(helper->incomingCallPlayer()->isFinished());
        helper->ringBackPlayer()->play();
        QVERIFY(!helper->ringBackPlayer()->isFinished());
        helper->ringBackPlayer()->stop();
        TestSupport::writeUserSettings({{Key::SoundsIncomingCallEnabled, true}});
    }

    void ringerAfterCallWaitingIsTheStoredOne()
    {
        // No ring signal chosen: the ringer stores the list's default as the chosen one, and
        // that rings again after a call-waiting sound.
        TestSupport::writeUserSettings({{Key::SoundsDefaultRinger, QString()}});
        Utils::Sounds::IncomingCallPlayer player;
        QCOMPARE(player.file(), QString(Ring));
        QCOMPARE(TestSupport::userSetting(Key::SoundsDefaultRinger).toString(), QString(Ring));
        QVERIFY(QMetaObject::invokeMethod(&player, "onPreferencesChanged", Q_ARG(bool, true)));
        QCOMPARE(player.file(), QString(Utils::Sounds::IncomingCallPlayer::CallWaitingSound));
        QVERIFY(QMetaObject::invokeMethod(&player, "onPreferencesChanged", Q_ARG(bool, false)));
        QCOMPARE(player.file(), QString(Ring));
        // Re-reading the preferences only reads: a setting emptied meanwhile stays empty.
        TestSupport::writeUserSettings({{Key::SoundsDefaultRinger, QString()}});
        QVERIFY(QMetaObject::invokeMethod(&player, "onPreferencesChanged", Q_ARG(bool, false)));
        QCOMPARE(TestSupport::userSetting(Key::SoundsDefaultRinger).toString(), QString());
    }

    void displayNames_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("transferredBy");
        QTest::newRow("a contact") << Bob << "Bob Lindqvist" << QString();
        QTest::newRow("anonymous") << "anonymous@demo.telvarion.net"
                                   << "Unknown" << QString();
        QTest::newRow("unavailable") << "Unavailable@demo.telvarion.net"
                                     << "Unknown" << QString();
        QTest::newRow("a stranger") << "zoe@elsewhere.example"
                                    << "zoe" << QString();
        // The words that name nobody, as callers' services write them.
        QTest::newRow("Anonymous") << "Anonymous@demo.telvarion.net" << "Unknown" << QString();
        QTest::newRow("named Anonymous") << "\"Anonymous\" <sip:anonymous@anonymous.invalid>" << "Unknown" << QString();
        QTest::newRow("ANONYMOUS") << "\"ANONYMOUS\" <sip:zoe@elsewhere.example>" << "Unknown" << QString();
        QTest::newRow("named unavailable") << "\"unavailable\" <sip:zoe@elsewhere.example>" << "Unknown" << QString();
        QTest::newRow("UNAVAILABLE") << "UNAVAILABLE@demo.telvarion.net" << "Unknown" << QString();
        // A transfer's placeholder name is no name either.
        QTest::newRow("named Transfer") << "\"Transfer\" <sip:zoe@elsewhere.example>" << "zoe" << QString();
        QTest::newRow("named TRANSFER") << "\"TRANSFER\" <sip:zoe@elsewhere.example>" << "zoe" << QString();
        QTest::newRow("named transfer") << "\"transfer\" <sip:zoe@elsewhere.example>" << "zoe" << QString();
        QTest::newRow("a stranger's name") << "\"Zoe Park\" <sip:zoe@elsewhere.example>" << "Zoe Park" << QString();
        // A call handed on by a contact is named by the contact, also when the service writes
        // the contact's address in escapes.
        QTest::newRow("handed on by a contact") << "zoe@elsewhere.example" << "Bob Lindqvist" << Bob;
        QTest::newRow("handed on by an escaped address") << "zoe@elsewhere.example" << "Bob Lindqvist"
                                                         << "sip:b%6Fb@demo.telvarion.net";
        QTest::newRow("handed on by an escaped domain") << "zoe@elsewhere.example" << "Bob Lindqvist"
                                                        << "sip:bob@demo%2Etelvarion%2Enet";
    }

    void displayNames()
    {
        QFETCH(QString, from);
        QFETCH(QString, shown);
        QFETCH(QString, transferredBy);
        QML::CommunicationNotification* popup = incomingCall(from, false, QString(), transferredBy);
        QVERIFY(popup);
        QCOMPARE(ringingSession()->getCall()->getDisplayName(), shown);
        // The pop-up names the caller so too.
        QTRY_COMPARE(SceneItems::named(popup->rootObject(), "header")->property("text").toString(), shown);
    }

    // A caller's name is the caller's choice: the log shows it escaped, one line a record.
    void aCallersNameReachesTheLogEscaped()
    {
        QML::CommunicationNotification* popup =
            incomingCall(QString("\"Zoe\x1b]0;owned\x07 Park\" <sip:zoe@elsewhere.example>"));
        QVERIFY(popup);
        QVERIFY(clickInPopup(popup, "answerAudioButton"));
        QTRY_VERIFY(logs().contains("Title of "));
        QVERIFY(logs().contains("Display name of the call: Zoe\\x1b]0;owned\\x07 Park"));
        for (const Tesk::Core::Logging::Record& record : logs().records())
            QVERIFY2(!record.text.contains(QChar(0x1b)), qPrintable(record.text.toUtf8().toPercentEncoding(" ")));
    }

    // Whom an add-in or a link asks the client to call, chat or share with is the asker's
    // choice: the log shows it escaped, one line a record, whether the request is carried out or
    // refused.
    void addressesOthersAskForReachTheLogEscaped_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("logged");
        const QString forged = QString("Eve\n2024-01-01 [ERROR] forged\x1b[2J") + QChar(0x202e) + "gpj.exe";
        const QString escaped = "Eve\\x0a2024-01-01 [ERROR] forged\\x1b[2J\\u202egpj.exe";
        QTest::newRow("an add-in dials") << "dial" << forged << "Call requested to " + escaped;
        // What is not dialled of a number is left out of it: this one is an emergency number.
        QTest::newRow("an add-in dials an emergency number")
            << "dial" << QString("9") + QChar(0x202e) + "1\n1" << "Emergency call to 9\\u202e1\\x0a1 not placed";
        QTest::newRow("a chat") << "chat" << forged << "Chat requested with " + escaped;
        QTest::newRow("web collaboration") << "webcollab" << forged << "Web collaboration requested with " + escaped;
        QTest::newRow("My Room") << "myroom" << forged << "My Room session requested: call " + escaped;
        QTest::newRow("a room invitation")
            << "invitation" << forged << escaped + " invites the user to sales-weekly@conference.demo.telvarion.net";
        // The server's refusal of a call from the phone is its own text, and logged escaped too.
        QTest::newRow("a call from the phone refused")
            << "phonecall" << forged << "Call from the phone to " + escaped + " refused: 3 " + escaped;
    }

    void addressesOthersAskForReachTheLogEscaped()
    {
        QFETCH(QString, request);
        QFETCH(QString, address);
        QFETCH(QString, logged);
        logs().clear();
        if (request == "dial") {
            // Over the client API's socket, as any add-in the user let in may send it.
            const auto restore = letAddinsIn();
            TestSupport::DeskPhoneAddin phone;
            QVERIFY(phone.connect());
            phone.send("start 2 :addresses 1 :" + address.toUtf8().toPercentEncoding());
            QTRY_VERIFY(logs().contains(logged.section(' ', 0, 1)));
        } else if (request == "chat") {
            sessions()->createChat(QStringList{address});
        } else if (request == "invitation") {
            QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
            QVERIFY(Control(service()).injectRoomInvitation("sales-weekly@conference.demo.telvarion.net", address));
            QTRY_COMPARE(created.count(), 1);
            QPointer<CommunicationSession> invited = created.first().first().value<CommunicationSession*>();
            invited->close();
            QTRY_VERIFY(!invited || !invited->chatActive());
        } else if (request == "phonecall") {
            QVERIFY(Control(service()).failNextServiceRequest(Kivo::Simulation::ServiceRequest::PhoneCall,
                                                              {3, 0, address}));
            QSignalSpy refused(session()->vyxCallback(), &Kivo::Vyx::VyxCallback::requestVyxCallErrorDialog);
            sessions()->createCallFromPhone({address});
            QVERIFY(refused.wait());
            // "Network error" is told the user; it goes before the next row.
            QTRY_VERIFY(shownMessage());
            closeMessages();
        } else if (request == "webcollab") {
            sessions()->createWebCollabSession(QStringList{address});
        } else {
            sessions()->createMyRoomSession(address, address, address);
            // The chat service answers later that it has no room of that name.
            QTRY_VERIFY(logs().contains(": There is no such room"));
        }
        QVERIFY2(logs().contains(logged),
                 qPrintable(logs().records().isEmpty() ? QString() : logs().records().last().text));
        for (const Tesk::Core::Logging::Record& record : logs().records()) {
            QVERIFY2(std::none_of(record.text.cbegin(), record.text.cend(),
                                  [](QChar c) { return c.category() == QChar::Other_Control || c.unicode() == 0x202e; }),
                     qPrintable(record.text.toUtf8().toPercentEncoding(" :()[]")));
        }
    }

    void executiveCallNamesTheCallerAndTheExecutive_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("executive");
        QTest::addColumn<QString>("numberMode");
        QTest::addColumn<QString>("shown");
        const QString dev = "dev@demo.telvarion.net";
        QTest::newRow("number shown") << "\"Zoe Park\" <sip:zoe@elsewhere.example>" << dev << "Originator"
                                      << "Zoe Park (zoe) is calling for Dev Patel";
        // A hidden number leaves its place in the text empty.
        QTest::newRow("number hidden") << "\"Zoe Park\" <sip:zoe@elsewhere.example>" << dev << "Executive"
                                       << "Zoe Park  is calling for Dev Patel";
        // Named by the address alone, the caller's number still follows unless hidden.
        QTest::newRow("no name but the address") << "zoe@elsewhere.example" << dev << "Originator"
                                                 << "zoe (zoe) is calling for Dev Patel";
        QTest::newRow("no name, number hidden") << "zoe@elsewhere.example" << dev << "Executive"
                                                << "zoe  is calling for Dev Patel";
        // An executive of another company who shares Dev's user name is nobody the user knows:
        // the contact is looked up by user and host, and the title names the caller only.
        QTest::newRow("Dev's namesake elsewhere") << "\"Zoe Park\" <sip:zoe@elsewhere.example>"
                                                  << "dev@partner.example" << "Originator" << "Zoe Park";
    }

    void executiveCallNamesTheCallerAndTheExecutive()
    {
        QFETCH(QString, from);
        QFETCH(QString, executive);
        QFETCH(QString, numberMode);
        QFETCH(QString, shown);
        Kivo::Controllers::ExecutiveHandler* executives = session()->getExecutiveHandler();
        QVERIFY(executives);
        executives->setModes(3, "Originator", numberMode);
        QVERIFY(incomingCall(from, false, executive));
        QCOMPARE(ringingSession()->getCall()->getDisplayName(), shown);
        // The call's window is titled the same way.
        QML::CommunicationsWindow* window = nullptr;
        QTRY_VERIFY((window = manager()->getWindow(ringingSession())));
        QTRY_COMPARE(window->windowTitle(), shown);
    }

    // A call for an executive: the pop-up names the executive above and the caller below, each
    // whole, at its own size and in German too. A caller's own call names the caller once.
    void executivePopupNamesBothInFull_data()
    {
        QTest::addColumn<QString>("executive");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("second");
        const QString chiara = "chiara@demo.telvarion.net";
        QTest::newRow("English") << chiara << "" << "Executive Call (Chiara Rossi)" << "Bob Lindqvist - Incoming call";
        QTest::newRow("German") << chiara << "de" << "Anruf für Chiara Rossi" << "Bob Lindqvist - Eingehender Anruf";
        QTest::newRow("the caller's own call") << "" << "" << "Bob Lindqvist" << "Incoming call";
    }

    void executivePopupNamesBothInFull()
    {
        QFETCH(QString, executive);
        QFETCH(QString, language);
        QFETCH(QString, header);
        QFETCH(QString, second);
        const TestSupport::InstalledLanguage installed(QCoreApplication::applicationDirPath() + "/translations",
                                                       language);
        QVERIFY(installed.isValid());
        QML::CommunicationNotification* popup = incomingCall(Bob, false, executive);
        QVERIFY(popup);
        QQuickItem* top = SceneItems::named(popup->rootObject(), "header");
        QQuickItem* below = SceneItems::named(popup->rootObject(), "secondRow");
        QVERIFY(top && below);
        QTRY_COMPARE(top->property("text").toString(), header);
        QCOMPARE(below->property("text").toString(), second);
        QVERIFY(!top->property("truncated").toBool());
        QVERIFY(!below->property("truncated").toBool());
        // The call and its row in the main window go before the language does.
        endEverything();
    }

    // Placed for an executive, a call names whom it calls; its window says for whom.
    void callPlacedForAnExecutiveNamesWhomItCalls()
    {
        Kivo::Controllers::ExecutiveHandler* executives = session()->getExecutiveHandler();
        Kivo::Contacts::IContact* dev = session()->contactsManager()->findByAddress("dev@demo.telvarion.net");
        QVERIFY(executives && dev && dev->isExecutive());
        executives->setExecutiveCallContact(dev);
        const auto ownCalls = qScopeGuard([executives] { executives->setExecutiveCallContact(nullptr); });
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createCall({Bob}, false);
        QTRY_COMPARE(created.count(), 1);
        QPointer<CommunicationSession> placed = created.first().first().value<CommunicationSession*>();
        QTRY_COMPARE(placed->getCall()->getCallState(), CallBasePtr::InCall);
        QVERIFY(placed->getCall()->isExecutiveCall());
        QCOMPARE(placed->getCall()->getDisplayName(), QString("Bob Lindqvist"));
        QML::CommunicationsWindow* window = manager()->getWindow(placed);
        QVERIFY(window);
        QTRY_COMPARE(window->windowTitle(), QString("Bob Lindqvist on behalf of Dev Patel"));
        placed->close();
        QTRY_VERIFY(!placed);
    }

    void errorBoxes_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("emergency") << 0 << "Call Failed"
                                   << "Emergency calls are not supported. Please use another phone.";
        QTest::newRow("room") << 1 << "Error Joining Room"
                              << "Dev's room is not available.";
        QTest::newRow("403") << 2 << "Call Failed"
                             << "Action failed: frank";
        QTest::newRow("no audio device") << 3 << "Audio Device Error"
                                         << "Could not detect a working audio device. Please confirm that your audio "
                                            "device is connected and working.";
        QTest::newRow("output fails") << 5 << "Output Device Error"
                                      << "Could not detect a working output device. Please confirm that your audio "
                                         "device is connected and working.";
        QTest::newRow("input fails") << 6 << "Input Device Error"
                                     << "Could not detect a working input device. Please confirm that your audio "
                                        "device is connected and working.";
        QTest::newRow("both fail") << 7 << "Audio Device Error"
                                   << "Could not detect a working audio device. Please confirm that your audio "
                                      "device is connected and working.";
        QTest::newRow("video") << 4 << "Video Call Failed"
                               << "Unable to start video, please check that other applications are not using the "
                                  "camera. Please also ensure that your web-camera drivers are up to date.";
    }

    void errorBoxes()
    {
        QFETCH(int, trigger);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Kivo::MediaEngine::AudioDevices unplugged;
        const auto plugBackIn = qScopeGuard([this, &unplugged] {
            for (const Kivo::MediaEngine::AudioDevice& device : qAsConst(unplugged))
                Control(service()).plugInAudioDevice(device.identifier(), device.displayName(), false);
        });
        switch (trigger) {
        case 0:
            emit sessions()->emergencyCallNotification();
            break;
        case 1:
            emit sessions()->errorJoiningRoom("Dev");
            break;
        case 2:
            emit session()->callController()->addingParticipantCallToConferenceFailed(404, "frank");
            QCoreApplication::processEvents();
            QVERIFY(!shownMessage());
            emit session()->callController()->addingParticipantCallToConferenceFailed(403, "frank");
            break;
        case 3:
            // The machine's last output device goes away.
            unplugged = audio()->outputDevices();
            for (const Kivo::MediaEngine::AudioDevice& device : qAsConst(unplugged))
                QVERIFY(Control(service()).unplugAudioDevice(device.identifier()));
            break;
        case 4:
            emit session()->callController()->failedToStartVideo();
            break;
        case 5:
        case 6:
        case 7:
            QVERIFY(Control(service()).injectAudioDeviceFailure(trigger != 5, trigger != 6));
            break;
        }
        Dialogs::MessageWindow* message = nullptr;
        QTRY_VERIFY((message = shownMessage()));
        QCOMPARE(message->windowTitle(), title);
        QCOMPARE(messageText(message), text);
    }

    // A call from the desk phone that the server's call control refuses is no call: the user
    // is told why when the server says a reason the user can act on.
    void refusedCallFromThePhoneIsReported_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("credentials") << 1 << 0 << "Please set your credentials";
        QTest::newRow("authentication") << 2 << 401 << "Authentication failed";
        QTest::newRow("network") << 3 << 0 << "Network error";
        QTest::newRow("too many calls") << 5 << 100019
                                        << "Client encountered an error when trying to add participant. Maximum active "
                                           "call count reached.";
        QTest::newRow("a code without a text") << 5 << 503 << QString();
    }

    void refusedCallFromThePhoneIsReported()
    {
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(QString, text);
        closeMessages();
        QVERIFY(Control(service()).failNextServiceRequest(Kivo::Simulation::ServiceRequest::PhoneCall,
                                                          {error, code, QStringLiteral("refused")}));
        QSignalSpy refused(session()->vyxCallback(), &Kivo::Vyx::VyxCallback::requestVyxCallErrorDialog);
        sessions()->createCallFromPhone({Bob});
        QVERIFY(refused.wait());
        QVERIFY(session()->callController()->getCalls().isEmpty());
        QCoreApplication::processEvents();
        if (text.isEmpty()) {
            QVERIFY(!shownMessage());
            return;
        }
        Dialogs::MessageWindow* message = nullptr;
        QTRY_VERIFY((message = shownMessage()));
        QCOMPARE(message->windowTitle(), QString("Call to Phone failed!"));
        QCOMPARE(messageText(message), text);
    }

    // Failures of a kind while the box of its kind is open: the same one again leaves the box as
    // it is, another (another room, another reason) takes its place in the box, so that a flood
    // makes one box and the box tells the latest failure.
    void aFailureIsNeverHiddenBehindAnotherOfItsKind_data()
    {
        QTest::addColumn<QStringList>("failures"); // rooms that are not there, or why "Call from Phone" failed
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QStringList flood;
        for (int i = 0; i < 50; ++i)
            flood << "Dev";
        QTest::newRow("a room again and again") << flood << "Error Joining Room" << "Dev's room is not available.";
        QTest::newRow("another room") << QStringList{"Dev", "Chiara"} << "Error Joining Room"
                                      << "Chiara's room is not available.";
        QTest::newRow("the first room again") << QStringList{"Dev", "Chiara", "Dev"} << "Error Joining Room"
                                              << "Dev's room is not available.";
        QTest::newRow("another reason") << QStringList{"phone 3", "phone 1"} << "Call to Phone failed!"
                                        << "Please set your credentials";
    }

    void aFailureIsNeverHiddenBehindAnotherOfItsKind()
    {
        QFETCH(QStringList, failures);
        QFETCH(QString, title);
        QFETCH(QString, text);
        closeMessages();
        for (const QString& failure : qAsConst(failures)) {
            if (!failure.startsWith("phone ")) {
                emit sessions()->errorJoiningRoom(failure);
                continue;
            }
            QVERIFY(Control(service()).failNextServiceRequest(Kivo::Simulation::ServiceRequest::PhoneCall,
                                                              {failure.mid(6).toInt(), 0, QStringLiteral("refused")}));
            QSignalSpy refused(session()->vyxCallback(), &Kivo::Vyx::VyxCallback::requestVyxCallErrorDialog);
            sessions()->createCallFromPhone({Bob});
            QVERIFY(refused.wait());
        }
        QTRY_VERIFY(shownMessage());
        QCOMPARE(TestSupport::shownWindows<Dialogs::MessageWindow>().size(), 1);
        QCOMPARE(shownMessage()->windowTitle(), title);
        QCOMPARE(messageText(shownMessage()), text);
        closeMessages();
    }

    // A second call's transfer fails while the box about the first call's shows: the box stays
    // when the first call ends, for it tells of the second now, and goes with the second.
    void aFailedTransferIsToldUntilTheCallItTellsOfEnds()
    {
        const Kivo::MediaEngine::Call bob = talkingToBob();
        QVERIFY(bob);
        QML::CommunicationNotification* popup = incomingCall(Chiara);
        QVERIFY(popup && clickInPopup(popup, "answerAudioButton"));
        QTRY_VERIFY(manager()->getCallHelper()->confirmBox());
        answerOrClose(manager()->getCallHelper()->confirmBox(), QDialogButtonBox::Yes);
        QTRY_COMPARE(session()->callController()->getCalls().size(), 2);
        const Kivo::MediaEngine::Call chiara = session()->callController()->getCalls().last();
        QTRY_COMPARE(chiara->getCallState(), CallBasePtr::InCall);
        closeMessages();

        emit sessions()->getSession(bob)->transferFailed(bob, 404);
        QTRY_VERIFY(shownMessage());
        QPointer<Dialogs::MessageWindow> box = shownMessage();
        QCOMPARE(box->windowTitle(), QString("Error Transferring Call"));
        emit sessions()->getSession(chiara)->transferFailed(chiara, 404);
        bob->close();
        QTRY_VERIFY(session()->callController()->getCalls().size() == 1);
        QCoreApplication::processEvents();
        QVERIFY(box && box->isVisible());
        QCOMPARE(TestSupport::shownWindows<Dialogs::MessageWindow>().size(), 1);
        chiara->close();
        QTRY_VERIFY(!box);
        endEverything();
    }

    // A call talks on the media back-end the configuration names from its first word on, and
    // the call's debug window (Control+D) reads its figures, which grow while it runs.
    void callsTalkOnTheMediaTheConfigurationNames_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("webRtc");
        QTest::addColumn<QString>("counter");
        QTest::newRow("none named") << QString() << true << "recvVidDeltaFrames";
        QTest::newRow("spirit") << "spirit" << false << "recvStreamPacketsReceived";
        QTest::newRow("another") << "webrtc" << true << "recvVidDeltaFrames";
    }

    void callsTalkOnTheMediaTheConfigurationNames()
    {
        QFETCH(QString, engine);
        QFETCH(bool, webRtc);
        QFETCH(QString, counter);
        ConfigPatch patch(config(), {{Kivo::MediaEngine::CallControllerBase::MediaEngineItem, engine},
                                     {Utils::CommunicationsWindowManager::ShowAudioOnlyWindowItem, true}});
        QML::CommunicationNotification* popup = incomingCall(Bob);
        QVERIFY(popup);
        CallBasePtr* call = ringingSession()->getCall();
        QVERIFY(!call->getMediaHandler());
        QVERIFY(clickInPopup(popup, "answerAudioButton"));
        QTRY_COMPARE(call->getCallState(), CallBasePtr::InCall);
        QVERIFY(call->getMediaHandler());
        QCOMPARE(qobject_cast<Kivo::MediaEngine::WebRTC::MediaHandler*>(call->getMediaHandler()) != nullptr, webRtc);

        QML::CommunicationsWindow* window = manager()->getWindow(ringingSession());
        QTRY_VERIFY(window && window->isVisible());
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
        QList<QML::CallDebugWindow*> debug;
        QTRY_VERIFY(!(debug = TestSupport::shownWindows<QML::CallDebugWindow>()).isEmpty());
        const auto closeDebug = qScopeGuard([&debug] { debug.first()->close(); });
        QCOMPARE(debug.first()->isWebRtc(), webRtc);
        Kivo::MediaEngine::CallDebugInfoBase* info = debug.first()->debugInfo();
        QVERIFY(info->lastError().isEmpty());
        const qint64 first = info->property(qPrintable(counter)).toLongLong();
        QTRY_VERIFY((info->init(), info->property(qPrintable(counter)).toLongLong() > first));
    }

    // The engine's report of a diverted call reaches no notice: nothing connects it. The
    // manager's slot, called, still tells it at the corner.
    void divertedCallIsToldOnlyWhenAsked()
    {
        const auto told = [] {
            for (const auto* notification : TestSupport::shownWindows<Widgets::Notifications::Notification>()) {
                if (notification->text() == "a call was diverted")
                    return true;
            }
            return false;
        };
        QSignalSpy reported(session()->callController(), &Kivo::MediaEngine::CallControllerBase::callDiverted);
        QVERIFY(Control(service()).injectCallDiverted("+15550177"));
        QVERIFY(reported.wait());
        QCoreApplication::processEvents();
        QVERIFY(!told());

        QVERIFY(QMetaObject::invokeMethod(manager(), "cbCallDiverted"));
        QTRY_VERIFY(told());
        for (auto* notification : TestSupport::shownWindows<Widgets::Notifications::Notification>())
            notification->close();
    }

    // A guest knocks while the user is in My Room: the pop-up asks, and the answer reaches the
    // room; a second guest gets a pop-up of its own.
    void guestAtTheDoorOfMyRoomIsAskedAbout()
    {
        const auto myRoom = [this] { return ownMyRoom(); };
        enterMyRoom();
        QTRY_VERIFY(myRoom());
        QTRY_VERIFY(manager()->getWindow(myRoom()));
        const QString room = service().myRoom(DemoUser)->chat;

        Control control(service());
        const QString ada = control.injectGuestRequest("Ada Moss");
        QVERIFY2(!ada.isEmpty(), qPrintable(control.lastRefusal()));
        QTRY_COMPARE(popups().size(), 1);
        QML::CommunicationNotification* adaPopup = popups().first();
        QCOMPARE(adaPopup->type(), QML::CommunicationNotification::GuestNotification);
        QCOMPARE(SceneItems::named(adaPopup->rootObject(), "guestText")->property("text").toString(),
                 QString("Ada Moss (guest) requests to join your room."));
        const QString ben = control.injectGuestRequest("Bo");
        QTRY_COMPARE(popups().size(), 2);

        QVERIFY(clickInPopup(adaPopup, "acceptGuestButton"));
        QTRY_COMPARE(service().room(room)->roles.value(ada), Kivo::Simulation::RoomRole::Guest);
        QTRY_COMPARE(popups().size(), 1);
        // A name of 2 letters or fewer is shown as "Unknown" and can only be turned away.
        QML::CommunicationNotification* benPopup = popups().first();
        QCOMPARE(SceneItems::named(benPopup->rootObject(), "guestText")->property("text").toString(),
                 QString("Unknown (guest) requests to join your room."));
        QVERIFY(clickInPopup(benPopup, "declineGuestButton"));
        QTRY_VERIFY(!service().room(room)->occupants.contains(ben, Qt::CaseInsensitive));
        QTRY_VERIFY(popups().isEmpty());
        QVERIFY(myRoom()->getParticipants()->participant(ada));
        QVERIFY(!myRoom()->getParticipants()->participant(ben));
        myRoom()->close();
        QTRY_VERIFY(!myRoom());
    }

    // Two guests knock at My Room and the user turns the second away first: the first one's
    // pop-up stays, still asking about her, and lets her in.
    void secondGuestAnsweredFirstLeavesTheFirstOnesPopUp()
    {
        const auto myRoom = [this] { return ownMyRoom(); };
        enterMyRoom();
        QTRY_VERIFY(myRoom());
        QTRY_VERIFY(manager()->getWindow(myRoom()));
        const QString room = service().myRoom(DemoUser)->chat;
        Control control(service());
        const QString ada = control.injectGuestRequest("Ada Moss");
        QVERIFY2(!ada.isEmpty(), qPrintable(control.lastRefusal()));
        QTRY_COMPARE(popups().size(), 1);
        const QPointer<QML::CommunicationNotification> adaPopup = popups().first();
        const QString ben = control.injectGuestRequest("Ben Ito");
        QVERIFY2(!ben.isEmpty(), qPrintable(control.lastRefusal()));
        QTRY_COMPARE(popups().size(), 2);
        QML::CommunicationNotification* benPopup = popups().at(0) == adaPopup ? popups().at(1) : popups().at(0);
        QCOMPARE(SceneItems::named(benPopup->rootObject(), "guestText")->property("text").toString(),
                 QString("Ben Ito (guest) requests to join your room."));

        QVERIFY(clickInPopup(benPopup, "declineGuestButton"));
        QTRY_VERIFY(!service().room(room)->occupants.contains(ben, Qt::CaseInsensitive));
        QTRY_COMPARE(popups().size(), 1);
        QVERIFY(adaPopup);
        QCOMPARE(popups().first(), adaPopup.data());
        QVERIFY(clickInPopup(adaPopup, "acceptGuestButton"));
        QTRY_COMPARE(service().room(room)->roles.value(ada), Kivo::Simulation::RoomRole::Guest);
        QTRY_VERIFY(popups().isEmpty());
        myRoom()->close();
        QTRY_VERIFY(!myRoom());
    }

    // While Bob's call runs, Chiara and Dev call. Answering Chiara from her pop-up asks before
    // Bob is held; answering Dev meanwhile turns the question to him and gives Chiara her
    // pop-up back, as a box closed from its frame gives Dev his: no call is left ringing with
    // nothing to answer it, and each is answered in turn.
    void confirmationFollowsTheCallLastAnswered()
    {
        ConfigPatch patch(config(), {{Utils::CommunicationsWindowManager::ShowAudioOnlyWindowItem, true}});
        QML::CommunicationNotification* bobsPopup = incomingCall(Bob);
        QVERIFY(bobsPopup);
        QVERIFY(clickInPopup(bobsPopup, "answerAudioButton"));
        const Kivo::MediaEngine::Call bob = session()->callController()->getCalls().first();
        QTRY_COMPARE(bob->getCallState(), CallBasePtr::InCall);

        Control control(service());
        const int chiaraId = control.injectIncomingCall(Chiara);
        const int devId = control.injectIncomingCall("dev@demo.telvarion.net");
        QVERIFY(chiaraId && devId);
        const auto popupOf = [](int callId) -> QML::CommunicationNotification* {
            for (QML::CommunicationNotification* popup : popups()) {
                if (popup->session() && popup->session()->getCall() && popup->session()->getCall()->getCallId() == callId)
                    return popup;
            }
            return nullptr;
        };
        const auto callOf = [this](int callId) -> CallBasePtr* {
            for (const Kivo::MediaEngine::Call& call : session()->callController()->getCalls()) {
                if (call->getCallId() == callId)
                    return call.get();
            }
            return nullptr;
        };
        const auto box = [this] { return manager()->getCallHelper()->confirmBox(); };
        const auto clickYes = [](Dialogs::MessageWindow* question) {
            QTest::mouseClick(question->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Yes), Qt::LeftButton);
        };
        QTRY_VERIFY(popupOf(chiaraId) && popupOf(devId));

        RaiseCounter mainRaised(m_App.mainWindow());
        QVERIFY(clickInPopup(popupOf(chiaraId), "answerAudioButton"));
        QTRY_VERIFY(box() && box()->isVisible());
        QPointer<Dialogs::MessageWindow> aboutChiara = box();
        QCOMPARE(aboutChiara->windowTitle(), QString("Confirm Call"));
        // Her call will show in a window of its own: the main window stays behind.
        QCOMPARE(mainRaised.count, 0);
        QTRY_VERIFY(!popupOf(chiaraId));

        QVERIFY(clickInPopup(popupOf(devId), "answerAudioButton"));
        QTRY_VERIFY(!aboutChiara);
        QTRY_VERIFY(popupOf(chiaraId));
        QTRY_VERIFY(ringsWith(Utils::Sounds::IncomingCallPlayer::CallWaitingSound));
        QVERIFY(!popupOf(devId));
        QVERIFY(box() && box()->isVisible());
        QVERIFY(callOf(chiaraId)->isWaitingForAnswer());
        QCOMPARE(bob->getCallState(), CallBasePtr::InCall);

        // Closed from its frame, the box leaves Dev's call ringing with its pop-up again.
        QPointer<Dialogs::MessageWindow> aboutDev = box();
        aboutDev->close();
        QTRY_VERIFY(!aboutDev);
        QTRY_VERIFY(popupOf(devId));
        QVERIFY(clickInPopup(popupOf(devId), "answerAudioButton"));
        QTRY_VERIFY(box() && box()->isVisible());
        clickYes(box());
        QTRY_COMPARE(callOf(devId)->getCallState(), CallBasePtr::InCall);
        QTRY_COMPARE(bob->getCallState(), CallBasePtr::OnHold);
        QVERIFY(popupOf(chiaraId));

        // Chiara's turn; the same call asked again takes the answer it waits for.
        QVERIFY(clickInPopup(popupOf(chiaraId), "answerAudioButton"));
        QTRY_VERIFY(box() && box()->isVisible());
        QPointer<Dialogs::MessageWindow> again = box();
        emit session()->callController()->confirmIncomingCall(Kivo::MediaEngine::Call(callOf(chiaraId)),
                                                              Kivo::MediaEngine::Call(callOf(devId)));
        QTRY_VERIFY(!again);
        QTRY_COMPARE(callOf(chiaraId)->getCallState(), CallBasePtr::InCall);
        QTRY_COMPARE(callOf(devId)->getCallState(), CallBasePtr::OnHold);
        QVERIFY(popups().isEmpty());
    }

    // Each answer to the question a second call asks does what it says, at the service too:
    // Yes talks to the new caller and holds the first, No ends the new call, and a box closed
    // from its frame leaves the new call ringing with its pop-up. Bob's call stays up
    // except on Yes.
    void secondCallIsAnsweredAsTheUserSays_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("talking");
        QTest::addColumn<bool>("ringing");
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << int(CallBasePtr::OnHold) << true << false;
        QTest::newRow("No") << int(QDialogButtonBox::No) << int(CallBasePtr::InCall) << false << false;
        QTest::newRow("box closed") << int(QDialogButtonBox::NoButton) << int(CallBasePtr::InCall) << false << true;
    }

    void secondCallIsAnsweredAsTheUserSays()
    {
        QFETCH(int, answer);
        QFETCH(int, held);
        QFETCH(bool, talking);
        QFETCH(bool, ringing);
        QML::CommunicationNotification* bobsPopup = incomingCall(Bob);
        QVERIFY(bobsPopup);
        QVERIFY(clickInPopup(bobsPopup, "answerAudioButton"));
        const Kivo::MediaEngine::Call bob = session()->callController()->getCalls().first();
        QTRY_COMPARE(bob->getCallState(), CallBasePtr::InCall);
        QTRY_VERIFY(popups().isEmpty());

        const int chiaraId = Control(service()).injectIncomingCall(Chiara);
        QVERIFY(chiaraId);
        QTRY_COMPARE(popups().size(), 1);
        QVERIFY(clickInPopup(popups().first(), "answerAudioButton"));
        QPointer<Dialogs::MessageWindow> box;
        QTRY_VERIFY((box = manager()->getCallHelper()->confirmBox()) && box->isVisible());
        QCOMPARE(box->windowTitle(), QString("Confirm Call"));
        QCOMPARE(messageText(box), QString("Answering a call will put ongoing call on hold. Continue?"));
        QTRY_VERIFY(popups().isEmpty());
        logs().clear();
        answerOrClose(box, answer);
        QTRY_VERIFY(!box);

        const auto atService = [this, chiaraId] { return service().call(chiaraId); };
        if (talking) {
            QTRY_VERIFY(atService() && atService()->state == Kivo::Simulation::CallState::Active);
        } else if (ringing) {
            QTRY_COMPARE(popups().size(), 1);
            QVERIFY(atService() && atService()->state == Kivo::Simulation::CallState::Ringing);
        } else {
            QTRY_VERIFY(!atService());
        }
        QTRY_COMPARE(int(bob->getCallState()), held);
        QTest::qWait(3 * service().latency());
        QCOMPARE(int(bob->getCallState()), held);
        QCOMPARE(popups().size(), ringing ? 1 : 0);
        QCOMPARE(ringsWith(Utils::Sounds::IncomingCallPlayer::CallWaitingSound), ringing);
        QCOMPARE(session()->callController()->getCalls().size(), ringing || talking ? 2 : 1);
        // Ringing again is no failure: nothing reads as one in the log.
        QCOMPARE(logs().count("_check___ failed"), 0);
    }

    // A call placed while another runs asks first: Yes places it and holds the running one,
    // No or a box closed from its frame places nothing and leaves the running call as it was.
    void newCallIsPlacedAsTheUserSays_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("placed");
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << true;
        QTest::newRow("No") << int(QDialogButtonBox::No) << false;
        QTest::newRow("box closed") << int(QDialogButtonBox::NoButton) << false;
    }

    void newCallIsPlacedAsTheUserSays()
    {
        QFETCH(int, answer);
        QFETCH(bool, placed);
        QML::CommunicationNotification* bobsPopup = incomingCall(Bob);
        QVERIFY(bobsPopup);
        QVERIFY(clickInPopup(bobsPopup, "answerAudioButton"));
        const Kivo::MediaEngine::Call bob = session()->callController()->getCalls().first();
        QTRY_COMPARE(bob->getCallState(), CallBasePtr::InCall);

        QSignalSpy outgoing(&service(), &Kivo::Simulation::Service::outgoingCall);
        QString title;
        QString text;
        TestSupport::answerWhenShown<Dialogs::MessageWindow>([&](Dialogs::MessageWindow* question) {
            title = question->windowTitle();
            text = messageText(question);
            answerOrClose(question, answer);
        });
        sessions()->createCall({Chiara}, false);
        QCOMPARE(title, QString("Confirm Call"));
        QCOMPARE(text, QString("Starting a call will put ongoing call on hold. Continue?"));

        if (placed)
            QTRY_COMPARE(outgoing.count(), 1);
        QTRY_COMPARE(bob->getCallState(), placed ? CallBasePtr::OnHold : CallBasePtr::InCall);
        QTest::qWait(3 * service().latency());
        QCOMPARE(outgoing.count(), placed ? 1 : 0);
        QCOMPARE(bob->getCallState(), placed ? CallBasePtr::OnHold : CallBasePtr::InCall);
        QCOMPARE(session()->callController()->getCalls().size(), placed ? 2 : 1);
    }

    // A call an add-in places while another runs asks the user first; meanwhile the add-in's
    // mute and hold are carried out and answered at once, as the call window's buttons are.
    // What the add-in was told is what happened: nothing it asked for happens later.
    void addinIsAnsweredWhileItsCallWaitsForTheUser()
    {
#ifndef ADDIN_CONSOLE
        QSKIP("The add-in console is not built.");
#else
        const Kivo::MediaEngine::Call bob = talkingToBob();
        QVERIFY(bob);
        const auto restore = letAddinsIn();
        AddinConsole console;
        QVERIFY(console.start());

        QString asked;
        QString muteAnswer;
        QString holdAnswer;
        bool mutedMeanwhile = false;
        bool heldMeanwhile = false;
        TestSupport::answerWhenShownIf<Dialogs::MessageWindow>(isConfirmCall, [&](Dialogs::MessageWindow* question) {
            asked = messageText(question);
            muteAnswer = console.ask("mute", "muting the call");
            mutedMeanwhile = bob->isMicrophoneMuted();
            holdAnswer = console.ask("hold", "holding the call");
            heldMeanwhile = QTest::qWaitFor([&bob] { return bob->getCallState() == CallBasePtr::OnHold; }, 5000);
            answerOrClose(question, QDialogButtonBox::No);
        });
        console.type(QByteArray("dial ") + Chiara);
        QTRY_COMPARE(asked, QString("Starting a call will put ongoing call on hold. Continue?"));
        const QList<Dialogs::MessageWindow*> shown = TestSupport::shownWindows<Dialogs::MessageWindow>();
        QVERIFY(std::none_of(shown.cbegin(), shown.cend(), isConfirmCall));
        QCOMPARE(muteAnswer, QString("muting the call"));
        QVERIFY(mutedMeanwhile);
        QCOMPARE(holdAnswer, QString("holding the call"));
        QVERIFY(heldMeanwhile);

        // The answer No places nothing, and brings back nothing the add-in asked for.
        QTest::qWait(3 * service().latency());
        QCOMPARE(session()->callController()->getCalls().size(), 1);
        QCOMPARE(bob->getCallState(), CallBasePtr::OnHold);
        QVERIFY(bob->isMicrophoneMuted());
        QCOMPARE(console.ask("unmute", "unmuting the call"), QString("unmuting the call"));
        QVERIFY(!bob->isMicrophoneMuted());
        QVERIFY2(console.lines().filter("did not take").isEmpty(), qPrintable(console.lines().join('\n')));
#endif
    }

    // An add-in that leaves while the question its call asks is open is let go once the user
    // has answered, and the answer still counts.
    void addinThatLeavesWhileItsCallWaitsIsLetGo()
    {
#ifndef ADDIN_CONSOLE
        QSKIP("The add-in console is not built.");
#else
        const Kivo::MediaEngine::Call bob = talkingToBob();
        QVERIFY(bob);
        const auto restore = letAddinsIn();
        AddinConsole console;
        QVERIFY(console.start());
        // Let in by the policy, not by the user, it is listed only while it is there.
        QPointer<Kivo::ApiProvider::ConnectorData> connector;
        QTRY_VERIFY((connector = connectorNamed("Add-in console")) && connector->connected());

        bool ended = false;
        TestSupport::answerWhenShownIf<Dialogs::MessageWindow>(isConfirmCall, [&](Dialogs::MessageWindow* question) {
            ended = console.quit();
            // Time for the client to see the link end while the question is still open.
            QTest::qWait(500);
            answerOrClose(question, QDialogButtonBox::Yes);
        });
        console.type(QByteArray("dial ") + Chiara);
        QTRY_VERIFY(ended);
        QTRY_COMPARE(session()->callController()->getCalls().size(), 2);
        QTRY_COMPARE(bob->getCallState(), CallBasePtr::OnHold);
        QTRY_VERIFY(!connector);
#endif
    }

    void visibilityOfPlacedSessions_data()
    {
        QTest::addColumn<bool>("item81");
        QTest::addColumn<bool>("item361");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("shown");
        QTest::newRow("audio, 81 off") << false << true << false << false;
        QTest::newRow("audio, 81 on") << true << false << false << true;
        QTest::newRow("video, 361 on") << false << true << true << true;
        QTest::newRow("video, 361 off") << false << false << true << false;
    }

    void visibilityOfPlacedSessions()
    {
        QFETCH(bool, item81);
        QFETCH(bool, item361);
        QFETCH(bool, video);
        QFETCH(bool, shown);
        ConfigPatch patch(config(), {{Utils::CommunicationsWindowManager::ShowAudioOnlyWindowItem, item81},
                                     {Utils::CommunicationsWindowManager::ShowStartedSessionItem, item361}});
        Control control(service());
        control.setAutoAnswer(false);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        // Straight to the manager's rule: sessionReady would show any window the user asked for.
        disconnect(sessions(), SIGNAL(sessionReady(Kivo::Controllers::CommunicationSession*)), manager(), nullptr);
        sessions()->createCall({Bob}, video);
        QTRY_COMPARE(created.count(), 1);
        QML::CommunicationsWindow* window = manager()->getWindow(created.first().first().value<CommunicationSession*>());
        QVERIFY(window);
        QCoreApplication::processEvents();
        QCOMPARE(window->isVisible(), shown);
        connect(sessions(), SIGNAL(sessionReady(Kivo::Controllers::CommunicationSession*)), manager(),
                SLOT(showCommsWindow(Kivo::Controllers::CommunicationSession*)));
        control.setAutoAnswer(true);
    }

    void sessionLimitClosesTheOldestChatOnlySession()
    {
        Control control(service());
        control.setAutoAnswer(false);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createCall({Bob}, false);
        sessions()->createChat(QStringList{Chiara});
        sessions()->createChat(QStringList{"dev@demo.telvarion.net"});
        QTRY_COMPARE(created.count(), 3);
        QPointer<CommunicationSession> call = created.at(0).first().value<CommunicationSession*>();
        QPointer<CommunicationSession> oldestChat = created.at(1).first().value<CommunicationSession*>();
        QPointer<CommunicationSession> newerChat = created.at(2).first().value<CommunicationSession*>();
        QTRY_VERIFY(oldestChat->chatActive() && newerChat->chatActive());

        manager()->closeLastSessionWithChatOnly();
        QTRY_VERIFY(!oldestChat);
        QVERIFY(newerChat && newerChat->chatActive());
        QVERIFY(call && call->callActive());

        // The windows are walked, oldest first: a chat whose window is gone is passed over.
        sessions()->createChat(QStringList{"eunji@demo.telvarion.net"});
        QTRY_COMPARE(created.count(), 4);
        QPointer<CommunicationSession> newestChat = created.at(3).first().value<CommunicationSession*>();
        QTRY_VERIFY(newestChat->chatActive() && manager()->getWindow(newestChat));
        delete manager()->getWindow(newerChat);
        manager()->closeLastSessionWithChatOnly();
        QTRY_VERIFY(!newestChat || !newestChat->chatActive());
        QVERIFY(newerChat && newerChat->chatActive());
        control.setAutoAnswer(true);
    }

    // Dev shows the user his desktop, and the user writes with Chiara: at the limit the
    // chat goes, not the older conversation that shares a desktop.
    void sessionLimitSparesAConversationThatShares()
    {
        const QString dev = QStringLiteral("dev@demo.telvarion.net");
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        QVERIFY(Control(service()).injectShareStarted(dev) > 0);
        QTRY_COMPARE(created.count(), 1);
        const QPointer<CommunicationSession> sharing = created.at(0).first().value<CommunicationSession*>();
        QTRY_VERIFY(sharing->webCollabActive() && manager()->getWindow(sharing));
        QVERIFY(!sharing->callActive());
        sessions()->createChat(QStringList{Chiara});
        QTRY_COMPARE(created.count(), 2);
        const QPointer<CommunicationSession> chat = created.at(1).first().value<CommunicationSession*>();
        QTRY_VERIFY(chat->chatActive() && manager()->getWindow(chat));

        manager()->closeLastSessionWithChatOnly();
        QTRY_VERIFY(!chat || !chat->chatActive());
        QVERIFY(sharing && sharing->webCollabActive());
        QVERIFY(Control(service()).injectShareStopped(dev));
        QTRY_VERIFY(!sharing->webCollabActive());
    }

    // The user is in Sales Weekly with its audio on a call, and leaves the room's chat: the
    // call keeps the window open. Eun-ji invites her back: the invitation waits for the user's
    // answer, as any room's does, and does not take her into the room by itself.
    void invitationToARoomWhoseWindowIsOpenWaitsForTheUser()
    {
        const QString room = QStringLiteral("sales-weekly@conference.demo.telvarion.net");
        const QString eunji = QStringLiteral("eunji@demo.telvarion.net");
        const auto inRoom = [&room] {
            return service().room(room)->occupants.contains(QString(DemoUser), Qt::CaseInsensitive);
        };
        sessions()->createMyRoomSession(Bob, room, QString());
        const auto roomConversation = [this]() -> CommunicationSession* {
            for (CommunicationSession* found : sessions()->commsList()) {
                if (found->getChat() && found->getChat()->isGroup())
                    return found;
            }
            return nullptr;
        };
        QTRY_VERIFY(roomConversation() && roomConversation()->callActive() && inRoom());
        const QPointer<CommunicationSession> conversation = roomConversation();
        QML::CommunicationsWindow* window = manager()->getWindow(conversation);
        QVERIFY(window);
        conversation->closeChat();
        QTRY_VERIFY(!inRoom());
        QTRY_VERIFY(!conversation->chatActive());
        QVERIFY(conversation && conversation->callActive());
        QCOMPARE(manager()->getWindow(conversation), window);

        QVERIFY(Control(service()).injectRoomInvitation(room, eunji, "Back in?"));
        QTRY_VERIFY(conversation->chatActive());
        QCOMPARE(manager()->getWindow(conversation), window);
        // Whatever the invitation set going has had its turn: nobody answered it.
        QCoreApplication::processEvents();
        QVERIFY(!conversation->getChat()->isAccepted());
        QVERIFY(!inRoom());
        conversation->close();
    }

    // The user showed Bob her desktop and stopped; now Bob shows his: the page tells nothing
    // that only a share of the user's tells (its closing for inactivity), for this one is his.
    void aPeersShareAfterTheUsersOwnIsNotTheUsers()
    {
        ConfigPatch patch(config(), {{Kivo::Controllers::ZynHandler::ScreenSharingItem, true}});
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createChat(QStringList{Bob});
        QTRY_COMPARE(created.count(), 1);
        const QPointer<CommunicationSession> conversation = created.first().first().value<CommunicationSession*>();
        QTRY_VERIFY(conversation->getChat()
                    && conversation->getChat()->getState() == Kivo::Controllers::ChatInterface::Active);
        QTRY_VERIFY(manager()->getWindow(conversation) && manager()->getWindow(conversation)->messageModel());
        auto* own = qobject_cast<Kivo::Controllers::ZynHandler*>(conversation->getZynHandler());
        QVERIFY(own);
        QTRY_VERIFY(own->canStart());
        own->startShare();
        QTRY_VERIFY(conversation->webCollabActive());
        own->stopShare();
        QTRY_VERIFY(!conversation->webCollabActive());

        QVERIFY(Control(service()).injectShareStarted(Bob) > 0);
        const auto stopShare = qScopeGuard([] { Control(service()).injectShareStopped(Bob); });
        QTRY_VERIFY(conversation->getWebCollab());
        Kivo::Webcollab::WebcollabBase* bobs = conversation->getWebCollab();
        QVERIFY(!bobs->isOwner());
        QSignalSpy lines(manager()->getWindow(conversation)->messageModel(), SIGNAL(messageAdded(QVariant, QVariant)));
        const auto page = [&lines] {
            QString text;
            for (const QList<QVariant>& line : qAsConst(lines))
                text += line.first().toString();
            return text;
        };
        emit bobs->roomIsClosing(600);
        QVERIFY(Control(service()).injectChatMessage(Bob, "Can you see my screen?"));
        QTRY_VERIFY(page().contains("Can you see my screen?"));
        QVERIFY2(!page().contains("Your share will close"), qPrintable(page()));
    }

    // The session's web collaboration draws around its shares in the style's dark background,
    // and follows the style when it changes.
    void sharesTakeTheStylesDarkBackground()
    {
        QML::Style* style = QML::Style::instance();
        const Kivo::Webcollab::WebcollabController* collaboration = session()->webcollabController();
        QVERIFY(collaboration);
        QCOMPARE(collaboration->backgroundColor(), style->color("darkBackground"));
        const auto restore = qScopeGuard([style] { style->setDefaults(); });
        style->setColor("darkBackground", "#102030");
        QCOMPARE(collaboration->backgroundColor(), QColor("#102030"));

        // A manager without the session's collaboration says so and goes on.
        Utils::CommunicationsWindowManager inert(nullptr, session()->contactsManager(), nullptr, nullptr);
        logs().clear();
        QVERIFY(QMetaObject::invokeMethod(&inert, "onStyleChanged"));
        QVERIFY(logs().contains("m_Session && m_Session->webcollabController() failed. Returning from failed assertion"));
    }

    void destroyingTheManagerDeletesItsWindows()
    {
        auto* own = new Utils::CommunicationsWindowManager(nullptr, session()->contactsManager(), nullptr, nullptr);
        QVERIFY(own->Initialize(session(), m_App.providerFactory(), {}));
        sessions()->createCall({Bob}, false);
        sessions()->createCall({Chiara}, false);
        QTRY_COMPARE(own->windows().size(), 2);
        QPointer<QML::CommunicationsWindow> first = own->windows().first();
        QPointer<QML::CommunicationsWindow> second = own->windows().last();
        // Each window leaves the list as it goes: the walk must not trip over that.
        delete own;
        QVERIFY(!first && !second);
    }

    void windowsFilesGoThroughTheManager()
    {
        // The provider factory hands what the manager relays to the engine's transfers.
        sessions()->createCall({Bob}, false);
        QTRY_VERIFY(!manager()->windows().isEmpty());
        QML::CommunicationsWindow* window = manager()->windows().last();
        QSignalSpy relayed(manager(), &Utils::CommunicationsWindowManager::startFileTransfer);
        emit window->startFileTransfer(nullptr, QStringLiteral("/tmp/minutes.txt"));
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(relayed.first().at(1).toString(), QStringLiteral("/tmp/minutes.txt"));
    }

    void contactSounds()
    {
        // Signed in with contacts online: what is known at the start is heard as nothing.
        const QString online = QStringLiteral(":/sounds/contact_online.wav");
        const int heard = audio()->timesStarted(online);
        {
            Utils::ContactNotification::ContactOnlinePlayer player(session()->contactsManager());
            QCOMPARE(audio()->timesStarted(online), heard);
        }

        // A group opened again brings its online contacts in one batch: the program's player
        // plays one sound.
        QVERIFY(m_App.contactOnlinePlayer());
        auto* groups = qobject_cast<Kivo::Models::Groups*>(session()->contactsManager()->getModel(1));
        QVERIFY(groups);
        const QList<Kivo::Contacts::IGroup*> all = session()->contactsManager()->groups();
        QVERIFY(!all.isEmpty());
        const int group = all.first()->getId();
        groups->setGroupOpen(group, false);
        groups->setGroupOpen(group, true);
        QCOMPARE(audio()->timesStarted(online), heard + 1);

        // Switched off: still followed, never heard.
        TestSupport::writeUserSettings({{Key::SoundsContactOnlineEnabled, false}});
        groups->setGroupOpen(group, false);
        groups->setGroupOpen(group, true);
        QCOMPARE(audio()->timesStarted(online), heard + 1);
        TestSupport::writeUserSettings({{Key::SoundsContactOnlineEnabled, true}});
    }

    // Somebody offers a file outside any conversation: it opens one, announced by the
    // file-transfer pop-up, whose click shows the offer in the conversation's window. Right
    // after a message, the message opened it, and its pop-up tells the message.
    void fileOfferedOutsideAConversationAsksInAPopup_data()
    {
        QTest::addColumn<QStringList>("arrivals");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("a file") << QStringList{"file"} << int(QML::CommunicationNotification::FiletransferNotification)
                                << "Incoming file transfer";
        QTest::newRow("a message, then a file") << QStringList{"Here it comes", "file"}
                                                << int(QML::CommunicationNotification::ChatNotification)
                                                << "Here it comes";
    }

    void fileOfferedOutsideAConversationAsksInAPopup()
    {
        QFETCH(QStringList, arrivals);
        QFETCH(int, kind);
        QFETCH(QString, told);
        for (const QString& arrival : qAsConst(arrivals)) {
            QVERIFY(arrival == "file" ? Control(service()).injectFileOffer(Chiara, "Q3 plan.pdf", 2048) != 0
                                      : Control(service()).injectChatMessage(Chiara, arrival));
        }
        QTRY_COMPARE(popups().size(), 1);
        QML::CommunicationNotification* popup = popups().first();
        QCOMPARE(int(popup->type()), kind);
        QCOMPARE(SceneItems::named(popup->rootObject(), "header")->property("text").toString(),
                 QString("Chiara Rossi"));
        QCOMPARE(SceneItems::named(popup->rootObject(), "message")->property("text").toString(), told);
        CommunicationSession* conversation = popup->session();
        QVERIFY(conversation && conversation->getChat());
        QCOMPARE(conversation->getChat()->conversation(), QString(Chiara));
        SceneItems::click(popup, popup->rootObject());
        QTRY_VERIFY(manager()->getWindow(conversation) && manager()->getWindow(conversation)->isVisible());
        QTRY_VERIFY(popups().isEmpty());
        conversation->closeChat();
        QTRY_VERIFY(!manager()->getWindow(conversation) || !manager()->getWindow(conversation)->isVisible());
    }

    // A colleague writes and offers a file, in either order, and the conversation is set up
    // with its pop-up between the two: the pop-up keeps telling what came first, is neither
    // closed nor shown again, and its sound is heard once; its click shows both.
    void popUpKeepsTheKindItWasShownWith_data()
    {
        QTest::addColumn<bool>("fileFirst");
        QTest::newRow("a message, the set-up, a file") << false;
        QTest::newRow("a file, the set-up, a message") << true;
    }

    void popUpKeepsTheKindItWasShownWith()
    {
        QFETCH(bool, fileFirst);
        const QString dev = QStringLiteral("dev@demo.telvarion.net");
        int offered = 0;
        const auto closeOffer = qScopeGuard([&offered] {
            if (offered)
                service().declineFile(offered);
        });
        const auto offer = [&] { return (offered = Control(service()).injectFileOffer(dev, "budget.xlsx", 8192)) != 0; };
        const auto write = [&] { return Control(service()).injectChatMessage(dev, "Here is the budget"); };
        const QString message = QStringLiteral(":/sounds/incoming_message.wav");
        const int heard = audio()->timesStarted(message);
        const auto messageSounds = [&] { return audio()->timesStarted(message) - heard; };
        QVERIFY(fileFirst ? offer() : write());
        QTRY_COMPARE(popups().size(), 1);
        const QPointer<QML::CommunicationNotification> popup = popups().first();
        const QPointer<CommunicationSession> conversation = popup->session();
        QVERIFY(conversation && conversation->getChat());
        const auto kind = fileFirst ? QML::CommunicationNotification::FiletransferNotification
                                    : QML::CommunicationNotification::ChatNotification;
        const QString told = fileFirst ? QString("Incoming file transfer") : QString("Here is the budget");
        QCOMPARE(popup->type(), kind);
        QCOMPARE(messageSounds(), 1);

        Kivo::Models::FTModel* files =
            session()->fileTransferController()->getCreateFTModel(conversation->getContact());
        // What the conversation's window plays for a new item is its own; the pop-up's is not heard again.
        QSignalSpy windowSounds(manager()->getWindow(conversation), SIGNAL(playIncomingMessageSound()));
        // Each waits for its own arrival: the history of the conversation already tells of the
        // message written in the row before, and Dev's files keep its offer; one that came after
        // this function would open a conversation of its own in the next.
        QSignalSpy stored(&service(), &Kivo::Simulation::Service::chatMessageStored);
        QVERIFY(fileFirst ? write() : offer());
        if (fileFirst)
            QTRY_COMPARE(stored.count(), 1);
        QTRY_COMPARE(conversation->getChat()->getChatModel()->getLastMessage(), QString("Here is the budget"));
        QTRY_VERIFY(files->getFt(QString::number(offered)));
        // Whatever the later arrival set going has had its turn.
        QCoreApplication::processEvents();
        QVERIFY(popup);
        QCOMPARE(popups(), QList<QML::CommunicationNotification*>{popup.data()});
        QCOMPARE(popup->type(), kind);
        QCOMPARE(SceneItems::named(popup->rootObject(), "message")->property("text").toString(), told);
        QCOMPARE(messageSounds(), 1 + windowSounds.count());

        SceneItems::click(popup, popup->rootObject());
        QML::CommunicationsWindow* window = manager()->getWindow(conversation);
        QTRY_VERIFY(window && window->isVisible());
        QTRY_VERIFY(popups().isEmpty());
        conversation->closeChat();
    }

    // Bob offers a file, the user waves its pop-up away, and Bob writes: the new pop-up tells
    // of his message, the newest thing he sent.
    void messageAfterADismissedOfferIsAnnouncedAsTheMessage()
    {
        int offered = Control(service()).injectFileOffer(Bob, "report.pdf", 2048);
        QVERIFY(offered);
        const auto closeOffer = qScopeGuard([offered] { service().declineFile(offered); });
        QTRY_COMPARE(popups().size(), 1);
        QPointer<QML::CommunicationNotification> popup = popups().first();
        QCOMPARE(popup->type(), QML::CommunicationNotification::FiletransferNotification);
        QVERIFY(clickInPopup(popup, "ignoreButton"));
        QTRY_VERIFY(!popup);

        QVERIFY(Control(service()).injectChatMessage(Bob, "hello there"));
        QTRY_COMPARE(popups().size(), 1);
        popup = popups().first();
        QCOMPARE(popup->type(), QML::CommunicationNotification::ChatNotification);
        QCOMPARE(SceneItems::named(popup->rootObject(), "message")->property("text").toString(),
                 QString("hello there"));
    }

    void windowStopsAskingWhereFilesGoOnceTheChatIsNoLongerOneToOne_data()
    {
        QTest::addColumn<uint>("becomes");
        QTest::addColumn<bool>("asks");
        QTest::newRow("the chat goes on") << uint(CommunicationSession::Chat) << true;
        QTest::newRow("the chat ends") << uint(CommunicationSession::Empty) << false;
        QTest::newRow("it becomes a conference")
            << uint(CommunicationSession::Chat | CommunicationSession::Conference) << false;
    }

    // The window of a chat with Bob asks where his files go; once the chat ended or became a
    // conference, it asks no more.
    void windowStopsAskingWhereFilesGoOnceTheChatIsNoLongerOneToOne()
    {
        QFETCH(uint, becomes);
        QFETCH(bool, asks);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createChat(QStringList{Bob});
        QTRY_COMPARE(created.count(), 1);
        const QPointer<CommunicationSession> conversation = created.first().first().value<CommunicationSession*>();
        QTRY_VERIFY(conversation->chatActive());
        QVERIFY(manager()->getWindow(conversation));
        Kivo::Contacts::IContact* bob = session()->contactsManager()->findByAddress(Bob);
        QVERIFY(bob);
        Kivo::Models::FTModel* files = session()->fileTransferController()->getCreateFTModel(bob);
        QSignalSpy offers(files, &Kivo::Models::FTModel::newFTAdded);
        const int offered = Control(service()).injectFileOffer(Bob, "report.pdf", 2048);
        QVERIFY(offered);
        const auto closeOffer = qScopeGuard([offered] { service().declineFile(offered); });
        QTRY_COMPARE(offers.count(), 1);

        emit conversation->sessionStateChanged(conversation, CommunicationSession::Chat, becomes, false);
        emit files->askSaveLocation(offers.first().first().value<Kivo::Data::FTAdapter*>());
        const auto chooser = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QFileDialog*>(widget) && widget->isVisible())
                    return qobject_cast<QFileDialog*>(widget);
            }
            return static_cast<QFileDialog*>(nullptr);
        };
        // The chooser shows a moment after it is asked for: a while without one is no answer.
        if (asks) {
            QTRY_VERIFY_WITH_TIMEOUT(chooser(), 30000);
            chooser()->reject();
        } else {
            QVERIFY(!QTest::qWaitFor([&chooser] { return chooser() != nullptr; }, 2000));
        }
        conversation->closeChat();
    }

    // Somebody who had not written today sends a flood of messages at once: each reaches the
    // conversation once, in order, behind one pop-up, and its window stays unseen.
    void aFloodFromSomebodyNewArrivesWholeBehindOnePopUp()
    {
        // What other functions wrote with Chiara today would show in her conversation too.
        QSignalSpy forgotten(&service(), &Kivo::Simulation::Service::chatHistoryDeleted);
        QVERIFY(service().deleteChatHistory(Chiara));
        QTRY_COMPARE(forgotten.count(), 1);
        // The range of today's history that the new conversation's page asks for, when it comes.
        bool ranged = false;
        QObject watching;
        connect(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated, &watching,
                [&ranged, &watching](CommunicationSession* created) {
                    if (created->getChat())
                        connect(created->getChat()->getChatModel(), &Kivo::Models::ChatModel::modelReset, &watching,
                                [&ranged] { ranged = true; });
                });
        const int flood = 1000;
        for (int i = 1; i <= flood; ++i)
            QVERIFY(Control(service()).injectChatMessage(Chiara, QStringLiteral("Flood %1").arg(i)));
        QTRY_COMPARE(popups().size(), 1);
        CommunicationSession* conversation = popups().first()->session();
        QVERIFY(conversation && conversation->getChat());
        const Kivo::Models::ChatModel* chat = conversation->getChat()->getChatModel();
        QTRY_COMPARE(chat->getLastMessage(), QStringLiteral("Flood %1").arg(flood));
        // Today's history comes after the flood, and changes nothing.
        QTRY_VERIFY(ranged);
        QCOMPARE(chat->count(), flood);
        for (int i = 0; i < flood; ++i)
            QCOMPARE(chat->messages().at(i).getBody(), QStringLiteral("Flood %1").arg(i + 1));
        QCOMPARE(popups().size(), 1);
        QVERIFY(!manager()->getWindow(conversation)->isVisible());
    }

    void popupScenesByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shownItem");
        QTest::newRow("call") << int(QML::CommunicationNotification::CallNotification) << "answerAudioButton";
        QTest::newRow("chat") << int(QML::CommunicationNotification::ChatNotification) << "message";
        QTest::newRow("file") << int(QML::CommunicationNotification::FiletransferNotification) << "message";
        QTest::newRow("guest") << int(QML::CommunicationNotification::GuestNotification) << "guestText";
    }

    void popupScenesByType()
    {
        QFETCH(int, type);
        QFETCH(QString, shownItem);
        CommunicationSession conversation;
        QML::CommunicationNotification popup(&conversation, QML::CommunicationNotification::NotificationType(type));
        popup.loadSource();
        QVERIFY(popup.rootObject());
        QVERIFY(SceneItems::named(popup.rootObject(), shownItem));
        // The theme's pictures are there: the ignore cross, and a chat's mark.
        QCOMPARE(SceneItems::named(popup.rootObject(), "ignoreImage")->property("status").toInt(), 1); // Image.Ready
        if (const QQuickItem* mark = SceneItems::named(popup.rootObject(), "chatMark"))
            QCOMPARE(mark->property("status").toInt(), 1);
        if (type == QML::CommunicationNotification::FiletransferNotification)
            QCOMPARE(SceneItems::named(popup.rootObject(), "message")->property("text").toString(),
                     QString("Incoming file transfer"));
    }

    // A chat pop-up of a My Room names it "My Room" only for the user's own; a colleague's room
    // the user joined is a group chat like any other. Either room's session carries its
    // owner's contact, whose picture the pop-up shows.
    void aMyRoomStaysItsOwnersWhateverNumberItsCallReaches_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("title");
        QTest::newRow("own") << DemoUser << "My Room (Owner)";
        QTest::newRow("a colleague's") << Bob << "Bob Lindqvist's Room";
    }

    // The room's dial-in number is also a listed contact's: the call that reaches it is no call
    // with that contact. The window and the conversation's row go on naming the room's owner.
    void aMyRoomStaysItsOwnersWhateverNumberItsCallReaches()
    {
        QFETCH(QString, owner);
        QFETCH(QString, title);
        const QString bridge = QStringLiteral("+15550190");
        Kivo::Contacts::Contacts* contacts = session()->contactsManager().data();
        Kivo::Contacts::IContact* draft = contacts->createTemporaryContact(this);
        draft->setProperty(Kivo::Contacts::Properties::DisplayName, QString("Conference Bridge"));
        draft->setProperty(Kivo::Contacts::Properties::WorkNumber, bridge);
        contacts->addContact(draft, false, false);
        const auto listed = [contacts]() -> Kivo::Contacts::IContact* {
            for (Kivo::Contacts::IContact* contact : contacts->contacts()) {
                if (contact->isStored() && contact->getDisplayName() == "Conference Bridge")
                    return contact;
            }
            return nullptr;
        };
        QTRY_VERIFY(listed());
        const auto unlist = qScopeGuard([contacts, &listed] { contacts->removeContact(listed()); });
        const QString room = service().myRoom(owner)->chat;
        const auto conversation = [this, &room]() -> CommunicationSession* {
            for (CommunicationSession* found : sessions()->commsList()) {
                if (found->getChat() && found->getChat()->conversation().compare(room, Qt::CaseInsensitive) == 0)
                    return found;
            }
            return nullptr;
        };
        QSignalSpy transferred(sessions(), &Kivo::Controllers::CommsSessionController::callTransferred);

        sessions()->createMyRoomSession(bridge, room, QString());
        QTRY_VERIFY(conversation() && conversation()->getCall() && conversation()->getCall()->isInProgress());
        const QPointer<CommunicationSession> joined = conversation();
        QML::CommunicationsWindow* window = nullptr;
        QTRY_VERIFY((window = manager()->getWindow(joined)));
        // Whatever the call's changes set off has had its turn.
        QTest::qWait(3 * service().latency());
        QCOMPARE(window->windowTitle().remove(QChar(0x2068)).remove(QChar(0x2069)), title);
        QCOMPARE(joined->getContact(), owner == DemoUser ? contacts->getContact(0) : contacts->findByAddress(owner));
        QVERIFY(joined->isOwnMyRoomSession() == (owner == DemoUser));
        QCOMPARE(transferred.count(), 0);
        joined->close();
        QTRY_VERIFY(!joined);
    }

    void myRoomPopUpIsTheUsersOwnOnly_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("pictured");
        QTest::newRow("own") << "alice@demo.telvarion.net" << "My Room (" << "Alice Carter";
        QTest::newRow("a colleague's") << Bob << "Group Chat (" << "Bob Lindqvist";
    }

    void myRoomPopUpIsTheUsersOwnOnly()
    {
        QFETCH(QString, owner);
        QFETCH(QString, header);
        QFETCH(QString, pictured);
        const std::optional<Kivo::Simulation::MyRoom> room = service().myRoom(owner);
        QVERIFY(room);
        QSignalSpy created(sessions(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        sessions()->createMyRoomSession(QString(), room->chat, QString());
        QTRY_VERIFY(!created.isEmpty());
        QPointer<CommunicationSession> myRoom = created.first().first().value<CommunicationSession*>();
        QTRY_VERIFY(myRoom && myRoom->getChat() && myRoom->getChat()->isGroup());
        QML::CommunicationNotification popup(myRoom, QML::CommunicationNotification::ChatNotification);
        popup.loadSource();
        const QString shown = SceneItems::named(popup.rootObject(), "header")->property("text").toString();
        QVERIFY2(shown.startsWith(header), qPrintable(shown));
        const QQuickItem* avatar = SceneItems::named(popup.rootObject(), "presenceAvatar");
        QVERIFY(avatar && avatar->isVisible());
        QCOMPARE(avatar->property("name").toString(), pictured);
        myRoom->closeChat();
        QTRY_VERIFY(!myRoom);
    }

    void guestRules_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptOffered");
        QTest::newRow("a name") << ""
                                << "Ada Moss"
                                << "Ada Moss (guest) requests to join your room." << true;
        QTest::newRow("three letters") << ""
                                       << "Ada"
                                       << "Ada (guest) requests to join your room." << true;
        QTest::newRow("two letters") << ""
                                     << "Al"
                                     << "Unknown (guest) requests to join your room." << false;
        QTest::newRow("German") << "de"
                                << "Ada Moss"
                                << "Ada Moss (Gast) möchte Ihrem Raum beitreten." << true;
        QTest::newRow("German, two letters") << "de"
                                             << "Al"
                                             << "Unbekannt (Gast) möchte Ihrem Raum beitreten." << false;
    }

    void guestRules()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, acceptOffered);
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load("ui_" + language, QCoreApplication::applicationDirPath() + "/translations"));
            QCoreApplication::installTranslator(&translator);
        }
        const auto english = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        CommunicationSession room;
        Kivo::Contacts::IContact* guest = session()->contactsManager()->createTemporaryContact(&room);
        guest->setProperty(Kivo::Contacts::Properties::DisplayName, name);
        QML::CommunicationNotification popup(&room, QML::CommunicationNotification::GuestNotification);
        popup.setContact(Kivo::Utils::SharedPointer<Kivo::Contacts::IContact>(guest));
        popup.loadSource();
        QCOMPARE(SceneItems::named(popup.rootObject(), "guestText")->property("text").toString(), text);
        QCOMPARE(SceneItems::named(popup.rootObject(), "acceptGuestButton")->isVisible(), acceptOffered);
        QVERIFY(SceneItems::named(popup.rootObject(), "declineGuestButton")->isVisible());
        // Pictured by the theme's guest picture, 80 x 80.
        QQuickItem* picture = SceneItems::named(popup.rootObject(), "avatarPicture");
        QVERIFY(picture && picture->isVisible());
        QCOMPARE(picture->property("source").toUrl(), QUrl("qrc:/presence/avatar.png"));
        QCOMPARE(SceneItems::named(popup.rootObject(), "avatar")->size(), QSizeF(80, 80));
        QVERIFY(!SceneItems::named(popup.rootObject(), "presenceAvatar")->isVisible());
        // Its buttons are the answer row's, 70 x 30, and hold their names whole.
        for (const char* name : {"acceptGuestButton", "declineGuestButton"}) {
            QQuickItem* button = SceneItems::named(popup.rootObject(), name);
            if (!button->isVisible())
                continue;
            QCOMPARE(button->size(), QSizeF(70, 30));
            QQuickItem* label = SceneItems::find(button, [](const QQuickItem* item) {
                return item->inherits("QQuickText") && item->isVisible();
            });
            QVERIFY2(label && label->implicitWidth() <= button->width(), name);
            if (language.isEmpty())
                QVERIFY2(label->implicitWidth() + 16 <= button->width(), name);
        }
    }
};

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<CallsTest>(argc, argv);
}

#include "tst_calls.moc"
