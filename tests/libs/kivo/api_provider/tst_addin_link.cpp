// The client API's socket against the add-ins' own library, in one process: what an add-in
// sends becomes the controller's signals or acts on the session's calls, the session's calls
// reach the add-in, junk is dropped, and a restarted client is found again.

#include <Kivo/ApiProvider/ConnectorData.h>
#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include "api_provider/addin_connection.h"
#include "api_provider/addin_server.h"

#include <LocalServer/repeated_line.h>

#include "TelvarionApi/api.h"
#include "TelvarionApi/transport.h"
#include "TelvarionApi/wire.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <Tesk/Core/Logging/RecordCapture.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <unistd.h>

using Kivo::ApiProvider::ConnectorData;
using Kivo::ApiProvider::Controller;
using Kivo::MediaEngine::CallBasePtr;
using Command = std::function<TelvarionApi::ApiResult(TelvarionApi::Api&)>;
Q_DECLARE_METATYPE(Command)

namespace {

const char* const DemoUser = "alice@demo.telvarion.net";
const char* const DemoPassword = "Demo-1234";

Kivo::Simulation::Service& service()
{
    return Kivo::Simulation::Service::shared();
}

// Writes each event as one text, so a test can wait for it by name.
class Observer : public TelvarionApi::ApiObserver
{
public:
    QStringList seen;

    bool has(const QString& text) const { return seen.contains(text); }

    void connectionStateChange(std::int32_t state) override { add(QString("state %1").arg(state)); }
    void signedOut() override { add("signedOut"); }
    void applicationLanguage(const TelvarionApi::String& language) override
    {
        add("language " + QString::fromStdString(language.str()));
    }
    void sessionCapabilities(std::uint32_t) override {}
    void contactProperties(std::int32_t contactId, const TelvarionApi::ContactProperties& properties,
                           std::uint32_t) override
    {
        QString text = QString("contact %1").arg(contactId);
        for (const auto& [key, value] : properties)
            text += QString(" %1=%2").arg(QString::fromStdString(key.str()), QString::fromStdString(value.str()));
        add(text);
    }
    void groupDetails(std::int32_t, const TelvarionApi::String&) override {}
    void contactRemoved(std::int32_t) override {}
    void groupRemoved(std::int32_t) override {}
    void contactPresence(const TelvarionApi::Presence& presence) override
    {
        add(QString("presence %1 %2 %3")
                .arg(presence.contactId())
                .arg(presence.state())
                .arg(QString::fromStdString(presence.freeText().str())));
    }
    void newCall(const TelvarionApi::Call& call) override { add("newCall " + describe(call)); }
    void callStateChanged(const TelvarionApi::Call& call, std::int32_t state) override
    {
        add(QString("callState %1 %2").arg(describe(call)).arg(state));
    }
    void callMuteState(bool muted) override { add(muted ? "muted" : "unmuted"); }
    void voicemailDetails(std::int32_t newMessages, std::int32_t, std::int32_t, std::int32_t) override
    {
        add(QString("voicemail %1").arg(newMessages));
    }
    void clearLogs() override { add("clearLogs"); }

private:
    static QString describe(const TelvarionApi::Call& call)
    {
        return QString("%1 %2 %3 %4")
            .arg(QString::fromStdString(call.uri().str()))
            .arg(call.contactId())
            .arg(call.direction())
            .arg(call.type());
    }
    void add(const QString& text) { seen.append(text); }
};

TelvarionApi::ConnectionInfo phoneInfo()
{
    TelvarionApi::ConnectionInfo info;
    info.setUuid("5D2E7A91-3B4C-4F6E-9A1D-C07B28E4F3A5");
    info.setVersion("1.0.0.1");
    info.setProperty("name", "en-US", "Polycom device Add-in");
    info.setProperty("vendor", "en-US", "Marlowane Inc");
    info.setProperty("description", "en-US", "Add-in for supporting Polycom USB devices.");
    return info;
}

// What happens to an answered call, in turn.
enum CallStep
{
    UserHolds,
    UserResumes,
    FarEndHolds,
    FarEndResumes,
    FarEndHangsUp
};

} // namespace

Q_DECLARE_METATYPE(QList<CallStep>)
// Steps on the call the user placed (true) or on the one she answered.
using TakeBack = QList<QPair<bool, CallStep>>;
Q_DECLARE_METATYPE(TakeBack)

class AddinLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addinFollowsSignInAndSignOut();
    void newConnectorsHoldOnlyThoseAwaitingADecision();
    void addinHearsWhenTheServiceEndsTheSession();
    void contactPresenceReachesTheAddinAsItsState_data();
    void contactPresenceReachesTheAddinAsItsState();
    void addinCommandsBecomeSignals_data();
    void addinCommandsBecomeSignals();
    void callCommandsActOnTheCallTheUserTalksOn_data();
    void callCommandsActOnTheCallTheUserTalksOn();
    void callCommandsActOnTheCallTakenBackLast_data();
    void callCommandsActOnTheCallTakenBackLast();
    void addinHearsTheMuteWhoeverSwitchesIt();
    void addinFollowsACallAndDrivesIt();
    void placedCallsReachTheAddin();
    void holdsReachTheAddin_data();
    void holdsReachTheAddin();
    void callsReachTheAddinAfterTheNextSignIn();
    void addinGetsOnlyTheStreamsItAskedFor();
    void anAddinThatComesLateHearsWhatIsGoingOn();
    void junkFromAnAddinIsDroppedAndTheLinkLives_data();
    void junkFromAnAddinIsDroppedAndTheLinkLives();
    void addinFindsARestartedClient();
    void aClientThatEndsInOrderIsNotWaitedFor();
    void anAddinThatReadsNothingIsCutOff();
    void clientAndAddinAgreeOnTheSocket_data();
    void clientAndAddinAgreeOnTheSocket();
    void aRejectedAddinIsRefused();
    void unaskedAddinsFollowThePolicy_data();
    void unaskedAddinsFollowThePolicy();
    void aWaitingAddinIsServedOnceTheUserAccepts();
    void unansweredAddinsKeepNoAllowedAddinOut();
    void whatAnAddinSaysReachesTheLogEscaped_data();
    void whatAnAddinSaysReachesTheLogEscaped();
    void aFloodOfCallCommandsWithNothingToDoIsToldTenASecond_data();
    void aFloodOfCallCommandsWithNothingToDoIsToldTenASecond();

private:
    // Processes the add-in's events until `text` has arrived.
    bool addinSees(const QString& text);
    bool addinSeesOne(const std::function<bool(const QString&)>& wanted, const QString& what);
    // The call states the add-in heard of Bob's call, in order.
    QList<int> statesOfBobsCall(const Observer& observer) const;
    void connectAddin();
    // Asks for the event streams; true once the client has taken the ask (it answers with its
    // language), so that what the test makes happen next reaches the add-in.
    bool receiveEvents(std::uint32_t streams);
    // Sends a call command from a thread of its own, as the add-in runs, while this thread
    // serves the client that answers it.
    TelvarionApi::ApiResult sendCallCommand(const Command& command);
    // A call from Bob that rings at the signed-in user, as the session's engine has it.
    Kivo::MediaEngine::Call ringingCall();
    void signIn();
    ConnectorData* listedConnector() const;

    QTemporaryDir m_Folder;
    Controller* m_Controller = nullptr;
    Kivo::Contacts::Contacts* m_Contacts = nullptr;
    Kivo::Sessions::SessionManagerBase* m_Session = nullptr;
    Observer m_Observer;
    std::unique_ptr<TelvarionApi::Api> m_Api;
};

void AddinLinkTest::initTestCase()
{
    QVERIFY(m_Folder.isValid());
    // The add-in policy the controller reads lives in the settings of this test.
    qputenv("TELVARION_DATA_PATH", m_Folder.filePath("data").toUtf8());
    qputenv("TELVARION_API_SOCKET", m_Folder.filePath("api").toUtf8());
    service().setLatency(1);
}

void AddinLinkTest::init()
{
    // The user lets any add-in in without being asked; the policy's own tests say otherwise.
    {
        Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
        settings.setValue("settings/api_provider_allow_connectors", "all");
        settings.setValue("settings/api_connection_no_confirmation", true);
        settings.setValue("settings/api_connection_accept_by_default", true);
    }
    service().loadDemoAccount();
    // The far end answers the add-in's calls at once.
    Kivo::Simulation::Control(service()).setColleaguesActive(false);
    m_Observer.seen.clear();
    m_Controller = new Controller(this);
    m_Controller->InitializeController();
    m_Contacts = new Kivo::Contacts::Contacts(this);
    // A whole session, whose engine runs the calls as the program's does.
    m_Session = new Kivo::Sessions::SessionManagerBase(DemoUser, "Alice Carter", nullptr, nullptr, this);
}

void AddinLinkTest::cleanup()
{
    m_Api.reset();
    delete m_Controller;
    delete m_Session;
    delete m_Contacts;
    Kivo::Settings(Kivo::Settings::ApplicationSettings).clear();
}

bool AddinLinkTest::addinSees(const QString& text)
{
    return addinSeesOne([&](const QString& seen) { return seen == text; }, text);
}

bool AddinLinkTest::addinSeesOne(const std::function<bool(const QString&)>& wanted, const QString& what)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        m_Api->processEvents();
        if (std::any_of(m_Observer.seen.cbegin(), m_Observer.seen.cend(), wanted))
            return true;
        QTest::qWait(5);
    }
    qWarning() << "Waited for" << what << "but the add-in saw" << m_Observer.seen;
    return false;
}

void AddinLinkTest::connectAddin()
{
    m_Api = std::make_unique<TelvarionApi::Api>(&m_Observer);
    QCOMPARE(m_Api->connect(phoneInfo()), TelvarionApi::ResultOk);
}

bool AddinLinkTest::receiveEvents(std::uint32_t streams)
{
    const auto languages = [this] { return m_Observer.seen.filter(QRegularExpression("^language ")).size(); };
    const int before = languages();
    if (m_Api->receiveEvents(streams) != TelvarionApi::ResultOk)
        return false;
    return addinSeesOne([&](const QString&) { return languages() > before; }, "the language");
}

TelvarionApi::ApiResult AddinLinkTest::sendCallCommand(const Command& command)
{
    std::atomic<bool> sent{false};
    TelvarionApi::ApiResult result = TelvarionApi::ResultOk;
    std::thread addin([&] {
        result = command(*m_Api);
        sent = true;
    });
    // The add-in's thread waits for the answer the client gives in this thread's loop.
    while (!sent.load())
        QTest::qWait(10);
    addin.join();
    return result;
}

Kivo::MediaEngine::Call AddinLinkTest::ringingCall()
{
    const int callId = Kivo::Simulation::Control(service()).injectIncomingCall("bob@demo.telvarion.net");
    Kivo::MediaEngine::CallControllerBase* engine = m_Session->callController();
    if (!QTest::qWaitFor([&] { return engine->getCall(callId).get() != nullptr; }, 5000))
        qWarning() << "the engine has no call" << callId;
    return engine->getCall(callId);
}

void AddinLinkTest::signIn()
{
    QSignalSpy signedIn(&service(), &Kivo::Simulation::Service::signedIn);
    service().signIn(DemoUser, DemoPassword);
    QVERIFY(signedIn.wait());
    QVERIFY(m_Controller->Initialize(m_Contacts, m_Session, nullptr));
}

ConnectorData* AddinLinkTest::listedConnector() const
{
    QAbstractItemModel* model = m_Controller->getModel(Kivo::ApiProvider::AllConnectors);
    if (model->rowCount() != 1)
        return nullptr;
    return qobject_cast<ConnectorData*>(model->index(0, 0).data(ConnectorData::ObjectRole).value<QObject*>());
}

void AddinLinkTest::addinFollowsSignInAndSignOut()
{
    connectAddin();
    QVERIFY(addinSees("state 1"));
    ConnectorData* connector = listedConnector();
    QVERIFY(connector);
    QCOMPARE(connector->name(), QString("Polycom device Add-in"));
    QCOMPARE(connector->vendor(), QString("Marlowane Inc"));
    QCOMPARE(connector->version(), QString("1.0.0.1"));
    QVERIFY(connector->connected());

    // Nobody signed in, there is no call to act on.
    QCOMPARE(sendCallCommand([](auto& api) { return api.holdCall(true); }), TelvarionApi::ResultNoCall);

    signIn();
    QVERIFY(addinSees("state 2"));
    QCOMPARE(m_Api->receiveEvents(TelvarionApi::EventContacts), TelvarionApi::ResultOk);
    QCOMPARE(m_Api->requestContactProperties(0), TelvarionApi::ResultOk);
    QVERIFY(addinSees("contact 0 DisplayName=Alice Carter Jid=alice@demo.telvarion.net"));
    QCOMPARE(m_Api->requestContactPresence(0), TelvarionApi::ResultOk);
    QVERIFY(addinSees("presence 0 1 "));

    Kivo::Simulation::Control(service()).injectPresenceChange(2, 14, "On a call");
    QVERIFY(addinSees("presence 2 6 On a call"));

    m_Controller->Uninitialize();
    QVERIFY(addinSees("signedOut"));
    QCOMPARE(m_Observer.seen.last(), QString("state 1"));

    // Decided on by the user, the add-in keeps its row while it is away, and finds it again.
    connector->setState(ConnectorData::Pending);
    connector->setState(ConnectorData::Accepted);
    m_Api.reset();
    QTRY_VERIFY(!connector->connected());
    connectAddin();
    QTRY_VERIFY(connector->connected());
    QCOMPARE(listedConnector(), connector);
}

void AddinLinkTest::contactPresenceReachesTheAddinAsItsState_data()
{
    // The client's internal presence of a contact and the state the add-in's API names:
    // 0 offline, 1 available, 3 away, 5 busy, 6 busy in a call, 7 busy in a meeting.
    QTest::addColumn<int>("internal");
    QTest::addColumn<int>("state");
    const struct
    {
        const char* name;
        int internal;
        int state;
    } rows[] = {{"pending", 1, 0},          {"offline", 2, 0},         {"offline too", 3, 0},
                {"away", 4, 3},             {"away last", 6, 3},       {"available", 7, 1},
                {"on the desk phone", 8, 1}, {"on the mobile", 9, 1},  {"available too", 10, 1},
                {"busy", 11, 5},            {"in a meeting", 12, 7},   {"in a meeting too", 13, 7},
                {"in a call", 14, 6},       {"in a call too", 15, 6},  {"busy too", 16, 5},
                {"do not disturb", 18, 5},  {"do not disturb last", 19, 5}};
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.internal << row.state;
}

void AddinLinkTest::contactPresenceReachesTheAddinAsItsState()
{
    QFETCH(int, internal);
    QFETCH(int, state);
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    QVERIFY(receiveEvents(TelvarionApi::EventContacts));
    QVERIFY(Kivo::Simulation::Control(service()).injectPresenceChange(2, internal, "note"));
    QVERIFY(addinSees(QString("presence 2 %1 note").arg(state)));
    m_Controller->Uninitialize();
}

void AddinLinkTest::newConnectorsHoldOnlyThoseAwaitingADecision()
{
    QAbstractItemModel* waiting = m_Controller->getModel(Kivo::ApiProvider::NewConnectors);
    QVERIFY(waiting);
    connectAddin();
    QVERIFY(addinSees("state 1"));
    ConnectorData* connector = listedConnector();
    QVERIFY(connector);
    // The policy lets the add-in in: it does not wait.
    QCOMPARE(connector->state(), ConnectorData::Accepted);
    QCOMPARE(waiting->rowCount(), 0);

    connector->setState(ConnectorData::Pending);
    QCOMPARE(waiting->rowCount(), 1);
    QCOMPARE(waiting->index(0, 0).data(ConnectorData::ObjectRole).value<QObject*>(), connector);
    connector->setState(ConnectorData::Rejected);
    QCOMPARE(waiting->rowCount(), 0);
}

void AddinLinkTest::addinHearsWhenTheServiceEndsTheSession()
{
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    QVERIFY(Kivo::Simulation::Control(service()).forceSignOut("Signed in elsewhere"));
    QVERIFY(addinSees("signedOut"));
    QCOMPARE(m_Observer.seen.last(), QString("state 1"));

    // The client's own sign-out afterwards tells nothing twice: the answer to a later request
    // comes after anything the sign-out sent.
    m_Controller->Uninitialize();
    m_Observer.seen.clear();
    m_Api->receiveEvents(0);
    const auto isLanguage = [](const QString& seen) { return seen.startsWith("language "); };
    QVERIFY(addinSeesOne(isLanguage, "the language"));
    QCOMPARE(m_Observer.seen.size(), 1);
}

void AddinLinkTest::addinCommandsBecomeSignals_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    QTest::newRow("dial a number") << 0 << QByteArray(SIGNAL(createCall(QStringList, bool)))
                                   << QVariantList{QStringList{"+15550123"}, false};
    QTest::newRow("dial a contact") << 1 << QByteArray(SIGNAL(createCall(QStringList, bool)))
                                    << QVariantList{QStringList{"+15550101"}, false};
    QTest::newRow("voice mail") << 2 << QByteArray(SIGNAL(callVoicemail())) << QVariantList{};
    QTest::newRow("away") << 3 << QByteArray(SIGNAL(setPresence(int))) << QVariantList{5};
    QTest::newRow("busy note") << 4 << QByteArray(SIGNAL(setFreeText(QString))) << QVariantList{"At the desk"};
    QTest::newRow("show window") << 5 << QByteArray(SIGNAL(showClientWindowCommand())) << QVariantList{};
}

void AddinLinkTest::addinCommandsBecomeSignals()
{
    QFETCH(int, command);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);

    const std::vector<Command> commands{
        [](auto& api) { return api.startCommunication(2, std::vector<TelvarionApi::String>{"+15550123"}); },
        [](auto& api) { return api.startCommunication(2, std::vector<std::int32_t>{1}); },
        [](auto& api) { return api.startCommunication(7, std::vector<std::int32_t>{}); },
        [](auto& api) { return api.setPresence(TelvarionApi::PresenceAway, ""); },
        [](auto& api) { return api.setPresence(TelvarionApi::PresenceBusy, "At the desk"); },
        [](auto& api) { return api.showClientWindow(); },
    };

    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    QSignalSpy spy(m_Controller, signal.constData());
    QCOMPARE(sendCallCommand(commands.at(command)), TelvarionApi::ResultOk);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), arguments);
}

void AddinLinkTest::callCommandsActOnTheCallTheUserTalksOn_data()
{
    // What the call is when the command comes: none, ringing, talking, held or muted.
    QTest::addColumn<QString>("call");
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("result");
    // The call afterwards, as the engine and the service have it; the loudspeaker's volume.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("tones");
    QTest::addColumn<int>("volume");

    const Command hold = [](auto& api) { return api.holdCall(true); };
    const Command resume = [](auto& api) { return api.holdCall(false); };
    const Command mute = [](auto& api) { return api.muteCall(true); };
    const Command unmute = [](auto& api) { return api.muteCall(false); };
    const Command zero = [](auto& api) { return api.sendDTMF('0'); };
    const Command hash = [](auto& api) { return api.sendDTMF('#'); };
    const Command letter = [](auto& api) { return api.sendDTMF('A'); };
    const Command louder = [](auto& api) { return api.setCallVolume(true); };
    const Command softer = [](auto& api) { return api.setCallVolume(false); };
    const int ok = TelvarionApi::ResultOk;
    const int noCall = TelvarionApi::ResultNoCall;
    const int talking = CallBasePtr::InCall;
    const int held = CallBasePtr::OnHold;
    const int ringing = CallBasePtr::Incoming;

    QTest::newRow("hold") << "talking" << hold << ok << held << false << "" << 80;
    QTest::newRow("resume") << "held" << resume << ok << talking << false << "" << 80;
    QTest::newRow("mute") << "talking" << mute << ok << talking << true << "" << 80;
    QTest::newRow("unmute") << "muted" << unmute << ok << talking << false << "" << 80;
    QTest::newRow("unmute while held") << "held and muted" << unmute << ok << held << false << "" << 80;
    QTest::newRow("tone") << "talking" << zero << ok << talking << false << "0" << 80;
    QTest::newRow("hash tone") << "talking" << hash << ok << talking << false << "#" << 80;
    QTest::newRow("volume up") << "talking" << louder << ok << talking << false << "" << 85;
    QTest::newRow("volume down while held") << "held" << softer << ok << held << false << "" << 75;

    QTest::newRow("hold without a call") << "none" << hold << noCall << -1 << false << "" << 80;
    QTest::newRow("resume without a call") << "none" << resume << noCall << -1 << false << "" << 80;
    QTest::newRow("mute without a call") << "none" << mute << noCall << -1 << false << "" << 80;
    QTest::newRow("tone without a call") << "none" << zero << noCall << -1 << false << "" << 80;
    QTest::newRow("volume without a call") << "none" << louder << noCall << -1 << false << "" << 80;
    QTest::newRow("hold a ringing call") << "ringing" << hold << noCall << ringing << false << "" << 80;
    QTest::newRow("mute a ringing call") << "ringing" << mute << noCall << ringing << false << "" << 80;
    QTest::newRow("tone into a ringing call") << "ringing" << zero << noCall << ringing << false << "" << 80;
    QTest::newRow("hold a held call") << "held" << hold << noCall << held << false << "" << 80;
    QTest::newRow("resume a talking call") << "talking" << resume << noCall << talking << false << "" << 80;
    QTest::newRow("tone into a held call") << "held" << zero << noCall << held << false << "" << 80;
    QTest::newRow("no such tone") << "talking" << letter << int(TelvarionApi::ResultRejected) << talking << false
                                  << "" << 80;
}

// The desk phone's hold, mute, keys and volume act on the call as the call window's own
// controls do, and the phone hears whether they did.
void AddinLinkTest::callCommandsActOnTheCallTheUserTalksOn()
{
    QFETCH(QString, call);
    QFETCH(Command, command);
    QFETCH(int, result);
    QFETCH(int, state);
    QFETCH(bool, muted);
    QFETCH(QString, tones);
    QFETCH(int, volume);

    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    Kivo::MediaEngine::IMediaHandlerAudio* audio = m_Session->callController()->GetMediaHandlerAudio();
    audio->setOutputVolume(80);
    Kivo::MediaEngine::Call engineCall;
    if (call != "none") {
        engineCall = ringingCall();
        QVERIFY(engineCall);
    }
    if (call != "none" && call != "ringing") {
        engineCall->accept();
        QTRY_COMPARE(engineCall->getCallState(), CallBasePtr::InCall);
    }
    if (call.startsWith("held")) {
        engineCall->hold();
        QTRY_COMPARE(engineCall->getCallState(), CallBasePtr::OnHold);
    }
    if (call.endsWith("muted"))
        engineCall->mute();

    QCOMPARE(sendCallCommand(command), result);
    if (engineCall) {
        QTRY_COMPARE(int(engineCall->getCallState()), state);
        QCOMPARE(engineCall->isMicrophoneMuted(), muted);
        const std::optional<Kivo::Simulation::Call> atService = service().call(engineCall->getCallId());
        QVERIFY(atService);
        QCOMPARE(atService->heldByUser, state == CallBasePtr::OnHold);
        // The service hears a tone after its latency.
        QTRY_COMPARE(service().call(engineCall->getCallId())->tones, tones);
    }
    QCOMPARE(audio->getOutputVolume(), volume);
    QVERIFY(!audio->getOutputMute());
    m_Controller->Uninitialize();
}

void AddinLinkTest::callCommandsActOnTheCallTakenBackLast_data()
{
    QTest::addColumn<TakeBack>("steps");
    QTest::addColumn<bool>("placedTalks"); // whether the user talks on the call she placed
    const QPair<bool, CallStep> placedHeld{true, UserHolds};
    const QPair<bool, CallStep> placedBack{true, UserResumes};
    const QPair<bool, CallStep> answeredHeld{false, UserHolds};
    const QPair<bool, CallStep> answeredBack{false, UserResumes};
    QTest::newRow("placed call taken back last") << TakeBack{placedHeld, answeredBack, placedBack} << true;
    QTest::newRow("answered call taken back last") << TakeBack{answeredBack} << false;
    QTest::newRow("answered call taken back after the placed one")
        << TakeBack{placedHeld, answeredBack, placedBack, answeredHeld, answeredBack} << false;
    QTest::newRow("placed call taken back after the answered one")
        << TakeBack{answeredBack, placedHeld, placedBack} << true;
    // Taken back while the far end holds it too: the user turned to it then, not when the far
    // end lets it go.
    QTest::newRow("placed call taken back while its far end holds it")
        << TakeBack{placedHeld, {true, FarEndHolds}, answeredBack, placedBack, {true, FarEndResumes}} << true;
    // The far end letting a call go is no turn of the user's.
    QTest::newRow("answered call taken back, then the placed call's far end resumes")
        << TakeBack{{true, FarEndHolds}, answeredBack, {true, FarEndResumes}} << false;
}

// The user answers Bob, places a call (Bob's is held), and takes calls back so that both are
// open: the add-in's hold, mute and keypad act on the call she took back last, placed or
// answered, and on no other.
void AddinLinkTest::callCommandsActOnTheCallTakenBackLast()
{
    QFETCH(TakeBack, steps);
    QFETCH(bool, placedTalks);
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    const Kivo::MediaEngine::Call answered = ringingCall();
    QVERIFY(answered);
    answered->accept();
    QTRY_COMPARE(answered->getCallState(), CallBasePtr::InCall);
    const Kivo::MediaEngine::Call placed = m_Session->callController()->placeCall({"+15550102"}, false, false);
    QVERIFY(placed);
    QTRY_COMPARE_WITH_TIMEOUT(placed->getCallState(), CallBasePtr::InCall, 10000);
    QTRY_COMPARE(answered->getCallState(), CallBasePtr::OnHold);
    Kivo::Simulation::Control control(service());
    for (const auto& [isPlaced, step] : qAsConst(steps)) {
        const Kivo::MediaEngine::Call& call = isPlaced ? placed : answered;
        const int callId = call->getCallId();
        switch (step) {
        case UserHolds:
        case UserResumes:
            if (step == UserHolds)
                call->hold();
            else
                call->unhold();
            QTRY_COMPARE(service().call(callId)->heldByUser, step == UserHolds);
            break;
        case FarEndHolds:
        case FarEndResumes:
            QVERIFY(control.injectRemoteHold(callId, step == FarEndHolds));
            QTRY_COMPARE(service().call(callId)->heldByRemote, step == FarEndHolds);
            break;
        default:
            QFAIL("not a hold");
        }
    }
    QTRY_COMPARE(placed->getCallState(), CallBasePtr::InCall);
    QTRY_COMPARE(answered->getCallState(), CallBasePtr::InCall);
    const Kivo::MediaEngine::Call& talking = placedTalks ? placed : answered;
    const Kivo::MediaEngine::Call& other = placedTalks ? answered : placed;

    QCOMPARE(sendCallCommand([](auto& api) { return api.muteCall(true); }), TelvarionApi::ResultOk);
    QTRY_VERIFY(talking->isMicrophoneMuted());
    QVERIFY(!other->isMicrophoneMuted());
    QCOMPARE(sendCallCommand([](auto& api) { return api.sendDTMF('5'); }), TelvarionApi::ResultOk);
    QTRY_COMPARE(service().call(talking->getCallId())->tones, QString("5"));
    QCOMPARE(service().call(other->getCallId())->tones, QString());
    QCOMPARE(sendCallCommand([](auto& api) { return api.holdCall(true); }), TelvarionApi::ResultOk);
    QTRY_COMPARE(talking->getCallState(), CallBasePtr::OnHold);
    QCOMPARE(other->getCallState(), CallBasePtr::InCall);
    QCOMPARE(sendCallCommand([](auto& api) { return api.holdCall(false); }), TelvarionApi::ResultOk);
    QTRY_COMPARE(talking->getCallState(), CallBasePtr::InCall);
    QCOMPARE(other->getCallState(), CallBasePtr::InCall);
    m_Controller->Uninitialize();
}

// Whoever switches the microphone of the call, the add-ins that asked hear it once; the
// call that follows starts unmuted.
void AddinLinkTest::addinHearsTheMuteWhoeverSwitchesIt()
{
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    QVERIFY(receiveEvents(TelvarionApi::EventCalls | TelvarionApi::EventCallMute));
    Kivo::MediaEngine::Call call = ringingCall();
    QVERIFY(call);
    call->accept();
    QVERIFY(addinSees("callState bob@demo.telvarion.net 1 0 0 2"));

    // The call window's mute button.
    call->mute();
    QVERIFY(addinSees("muted"));
    // The phone's.
    QCOMPARE(sendCallCommand([](auto& api) { return api.muteCall(false); }), TelvarionApi::ResultOk);
    QVERIFY(addinSees("unmuted"));
    QCOMPARE(sendCallCommand([](auto& api) { return api.muteCall(true); }), TelvarionApi::ResultOk);
    QTRY_COMPARE((m_Api->processEvents(), m_Observer.seen.count("muted")), 2);

    // The muted call ends; the next one, placed by the user, is not muted until the user
    // mutes it.
    call->close();
    QTRY_COMPARE((m_Api->processEvents(), m_Observer.seen.count("unmuted")), 2);
    const Kivo::MediaEngine::Call placed = m_Session->callController()->placeCall({"+15550102"}, false, false);
    QVERIFY(placed);
    QVERIFY(addinSees("callState +15550102 2 1 0 2"));
    QCOMPARE(m_Observer.seen.count("muted"), 2);
    placed->mute();
    QTRY_COMPARE((m_Api->processEvents(), m_Observer.seen.count("muted")), 3);

    // Signed out, the add-ins hear no more of the calls.
    m_Controller->Uninitialize();
    QVERIFY(addinSees("signedOut"));
    placed->unmute();
    QTest::qWait(50);
    m_Api->processEvents();
    QCOMPARE(m_Observer.seen.count("unmuted"), 2);
}

void AddinLinkTest::addinFollowsACallAndDrivesIt()
{
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    QVERIFY(receiveEvents(TelvarionApi::EventCalls | TelvarionApi::EventCallMute));

    const int fromBob = Kivo::Simulation::Control(service()).injectIncomingCall("bob@demo.telvarion.net");
    QVERIFY(fromBob != 0);
    QVERIFY(addinSees("newCall bob@demo.telvarion.net 1 0 0"));
    QVERIFY(addinSees("callState bob@demo.telvarion.net 1 0 0 1"));
    m_Api->requestContactProperties(1);
    QVERIFY(addinSees("contact 1 DisplayName=Bob Lindqvist Jid=bob@demo.telvarion.net WorkPhone=+15550101"));

    QCOMPARE(sendCallCommand([](auto& api) { return api.answerCall(); }), TelvarionApi::ResultOk);
    QVERIFY(addinSees("callState bob@demo.telvarion.net 1 0 0 2"));
    // Still the one call it was told of.
    QCOMPARE(m_Observer.seen.count("newCall bob@demo.telvarion.net 1 0 0"), 1);
    const Kivo::MediaEngine::Call call = m_Session->callController()->getCall(fromBob);
    QVERIFY(call);
    QCOMPARE(sendCallCommand([](auto& api) { return api.holdCall(true); }), TelvarionApi::ResultOk);
    QTRY_COMPARE(call->getCallState(), CallBasePtr::OnHold);
    QCOMPARE(sendCallCommand([](auto& api) { return api.holdCall(false); }), TelvarionApi::ResultOk);
    QTRY_COMPARE(call->getCallState(), CallBasePtr::InCall);
    QCOMPARE(sendCallCommand([](auto& api) { return api.muteCall(true); }), TelvarionApi::ResultOk);
    QVERIFY(addinSees("muted"));

    // A caller who is no contact gets an id of its own and is named by the number it came from.
    const int stranger = Kivo::Simulation::Control(service()).injectIncomingCall("+15559999");
    const int strangerId = 1000000 + stranger;
    QVERIFY(addinSees(QString("callState +15559999 %1 0 0 1").arg(strangerId)));
    m_Api->requestContactProperties(strangerId);
    QVERIFY(addinSees(QString("contact %1 WorkPhone=+15559999").arg(strangerId)));

    // Hanging up ends the call the add-in shows, as a phone's reject key and handset do: the
    // new call that rings, not the one the user talks on; then, the only one left, Bob's.
    QCOMPARE(sendCallCommand([](auto& api) { return api.hangupCall(); }), TelvarionApi::ResultOk);
    QVERIFY(addinSees(QString("callState +15559999 %1 0 0 0").arg(strangerId)));
    QVERIFY(service().call(fromBob).has_value());
    QCOMPARE(sendCallCommand([](auto& api) { return api.hangupCall(); }), TelvarionApi::ResultOk);
    QVERIFY(addinSees("callState bob@demo.telvarion.net 1 0 0 0"));
}

// Signing out and in again: the add-in (a desk phone) hears the calls of the new session.
void AddinLinkTest::callsReachTheAddinAfterTheNextSignIn()
{
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    m_Controller->Uninitialize();
    QVERIFY(addinSees("signedOut"));
    service().signOut();
    QTRY_VERIFY(!service().isSignedIn());
    signIn();
    QTRY_COMPARE((m_Api->processEvents(), m_Observer.seen.count("state 2")), 2);
    QVERIFY(receiveEvents(TelvarionApi::EventCalls));
    QVERIFY(Kivo::Simulation::Control(service()).injectIncomingCall("bob@demo.telvarion.net") != 0);
    QVERIFY(addinSees("newCall bob@demo.telvarion.net 1 0 0"));
}

void AddinLinkTest::placedCallsReachTheAddin()
{
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    QVERIFY(receiveEvents(TelvarionApi::EventCalls));

    QVERIFY(service().placeCall({"+15550102"}, false) != 0);
    QVERIFY(addinSees("newCall +15550102 2 1 0"));
    QVERIFY(addinSees("callState +15550102 2 1 0 1"));
    QVERIFY(addinSees("callState +15550102 2 1 0 2"));

    // A conference has no one contact.
    QVERIFY(service().placeCall({"bob@demo.telvarion.net", "+15550103"}, true) != 0);
    QVERIFY(addinSees("newCall bob@demo.telvarion.net, +15550103 -1 1 1"));
}

QList<int> AddinLinkTest::statesOfBobsCall(const Observer& observer) const
{
    const QString prefix = "callState bob@demo.telvarion.net 1 0 0 ";
    QList<int> states;
    for (const QString& seen : observer.seen) {
        if (seen.startsWith(prefix))
            states.append(seen.mid(prefix.size()).toInt());
    }
    return states;
}

void AddinLinkTest::holdsReachTheAddin_data()
{
    QTest::addColumn<QList<CallStep>>("steps");
    QTest::addColumn<QList<int>>("heard");
    QTest::newRow("the user holds") << QList<CallStep>{UserHolds} << QList<int>{1, 2, 3};
    QTest::newRow("the user resumes") << QList<CallStep>{UserHolds, UserResumes} << QList<int>{1, 2, 3, 2};
    QTest::newRow("the far end holds") << QList<CallStep>{FarEndHolds} << QList<int>{1, 2, 4};
    QTest::newRow("the far end resumes") << QList<CallStep>{FarEndHolds, FarEndResumes} << QList<int>{1, 2, 4, 2};
    // Held at both ends, the add-in hears of the user's hold, whoever held first.
    QTest::newRow("both hold, the user first") << QList<CallStep>{UserHolds, FarEndHolds} << QList<int>{1, 2, 3};
    QTest::newRow("both hold, the far end first") << QList<CallStep>{FarEndHolds, UserHolds} << QList<int>{1, 2, 4, 3};
    QTest::newRow("the user resumes, the far end still holds")
        << QList<CallStep>{UserHolds, FarEndHolds, UserResumes} << QList<int>{1, 2, 3, 4};
    QTest::newRow("the far end resumes, the user still holds")
        << QList<CallStep>{FarEndHolds, UserHolds, FarEndResumes} << QList<int>{1, 2, 4, 3};
    QTest::newRow("ends while held") << QList<CallStep>{UserHolds, FarEndHangsUp} << QList<int>{1, 2, 3, 0};
    QTest::newRow("ends while held by the far end") << QList<CallStep>{FarEndHolds, FarEndHangsUp} << QList<int>{1, 2, 4, 0};
}

// Each change of who holds the call reaches the add-in once, as its state; a call that was
// open never rings again. An add-in that comes later hears the call as it stands.
void AddinLinkTest::holdsReachTheAddin()
{
    QFETCH(QList<CallStep>, steps);
    QFETCH(QList<int>, heard);
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    QVERIFY(receiveEvents(TelvarionApi::EventCalls));
    Kivo::Simulation::Control control(service());
    const int callId = control.injectIncomingCall("bob@demo.telvarion.net");
    QVERIFY(addinSees("callState bob@demo.telvarion.net 1 0 0 1"));
    QVERIFY(service().answerCall(callId));
    QVERIFY(addinSees("callState bob@demo.telvarion.net 1 0 0 2"));

    for (const CallStep step : qAsConst(steps)) {
        const std::optional<Kivo::Simulation::Call> before = service().call(callId);
        QVERIFY(before);
        switch (step) {
        case UserHolds:
        case UserResumes:
            QVERIFY(service().holdCall(callId, step == UserHolds));
            QTRY_COMPARE(service().call(callId)->heldByUser, step == UserHolds);
            break;
        case FarEndHolds:
        case FarEndResumes:
            QVERIFY(control.injectRemoteHold(callId, step == FarEndHolds));
            QTRY_COMPARE(service().call(callId)->heldByRemote, step == FarEndHolds);
            break;
        case FarEndHangsUp:
            QVERIFY(control.injectRemoteHangUp(callId));
            QTRY_VERIFY(!service().call(callId));
            break;
        }
    }
    // The reply comes after every event the client sent before it.
    m_Api->requestContactProperties(1);
    QVERIFY(addinSeesOne([](const QString& seen) { return seen.startsWith("contact 1 "); }, "Bob's properties"));
    QCOMPARE(statesOfBobsCall(m_Observer), heard);
    if (heard.last() == 0)
        return;

    // A phone plugged in now: the call's opening, then how it stands.
    Observer late;
    TelvarionApi::Api lateApi(&late);
    QCOMPARE(lateApi.connect(phoneInfo()), TelvarionApi::ResultOk);
    lateApi.receiveEvents(TelvarionApi::EventCalls);
    QList<int> replayed{2};
    if (heard.last() != 2)
        replayed.append(heard.last());
    QTRY_COMPARE((lateApi.processEvents(), statesOfBobsCall(late)), replayed);
}

void AddinLinkTest::addinGetsOnlyTheStreamsItAskedFor()
{
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    Kivo::Simulation::Control control(service());
    QSignalSpy waiting(&service(), &Kivo::Simulation::Service::messagesWaiting);
    QVERIFY(control.injectMessagesWaiting(3, 1));
    QVERIFY(waiting.wait());

    // Asking late still brings the count the service gave before.
    m_Api->receiveEvents(TelvarionApi::EventVoiceMail);
    QVERIFY(addinSees("voicemail 3"));

    control.injectPresenceChange(1, 5);
    control.injectIncomingCall("bob@demo.telvarion.net");
    QVERIFY(control.injectMessagesWaiting(4, 0));
    QVERIFY(addinSees("voicemail 4"));
    QCOMPARE(m_Observer.seen.filter("presence").size() + m_Observer.seen.filter("Call").size(), 0);
}

// The desk phone plugged in while a call rings and messages wait: asking for the events tells
// it of both, as if it had been there.
void AddinLinkTest::anAddinThatComesLateHearsWhatIsGoingOn()
{
    signIn();
    Kivo::Simulation::Control control(service());
    QSignalSpy waiting(&service(), &Kivo::Simulation::Service::messagesWaiting);
    QVERIFY(control.injectMessagesWaiting(3, 0));
    QVERIFY(waiting.wait());
    QVERIFY(control.injectIncomingCall("bob@demo.telvarion.net") != 0);
    QTRY_COMPARE(service().calls().size(), 1);

    connectAddin();
    QVERIFY(addinSees("state 2"));
    QVERIFY(m_Observer.seen.filter("Call").isEmpty());
    QVERIFY(receiveEvents(TelvarionApi::EventCalls | TelvarionApi::EventVoiceMail));
    QVERIFY(addinSees("callState bob@demo.telvarion.net 1 0 0 1"));
    QVERIFY(addinSees("voicemail 3"));
}

void AddinLinkTest::junkFromAnAddinIsDroppedAndTheLinkLives_data()
{
    QTest::addColumn<QByteArray>("junk");

    QTest::newRow("command before hello") << QByteArray("show\nhello 1 :x :1 0\n");
    QTest::newRow("unknown kind") << QByteArray("hello 1 :x :1 0\nexplode 1\n");
    QTest::newRow("wrong protocol") << QByteArray("hello 2 :x :1 0\nhello 1 :x :1 0\n");
    QTest::newRow("number out of range") << QByteArray("hello 1 :x :1 0\nsetpresence 99 :\nmute 2\n");
    QTest::newRow("not a number") << QByteArray("hello 1 :x :1 0\nproperties 1x\nproperties +1\n");
    QTest::newRow("text without colon") << QByteArray("hello 1 :x :1 0\ndtmf 5\n");
    QTest::newRow("broken escape") << QByteArray("hello 1 :x :1 0\nsetpresence 1 :a%G0\nsetpresence 1 :a%4\n");
    QTest::newRow("not UTF-8") << QByteArray("hello 1 :x :1 0\nsetpresence 1 :\xff\xfe\n");
    QTest::newRow("bad DTMF") << QByteArray("hello 1 :x :1 0\ndtmf :X\ndtmf :12\n");
    QTest::newRow("extra fields") << QByteArray("hello 1 :x :1 0\nanswer 1\nshow  \n");
    QTest::newRow("empty lines") << QByteArray("\nhello 1 :x :1 0\n\n\n");
    QTest::newRow("short list") << QByteArray("hello 1 :x :1 0\nstart 2 :ids 3 1 2\nstart 2 :ids 9999 1\n");
    QTest::newRow("bad list kind") << QByteArray("hello 1 :x :1 0\nstart 2 :names 1 :bob\n");
    QTest::newRow("overlong line") << QByteArray("hello 1 :x :1 0\n") + QByteArray(70000, 'a') + "\n";
    QTest::newRow("binary noise") << QByteArray("hello 1 :x :1 0\n\x00\x01\x02\r\n\n", 22);
}

void AddinLinkTest::junkFromAnAddinIsDroppedAndTheLinkLives()
{
    QFETCH(QByteArray, junk);
    signIn();
    QSignalSpy shown(m_Controller, &Controller::showClientWindowCommand);
    QSignalSpy presence(m_Controller, &Controller::setPresence);
    QSignalSpy dialled(m_Controller, &Controller::createCall);

    QLocalSocket addin;
    addin.connectToServer(QString::fromUtf8(qgetenv("TELVARION_API_SOCKET")));
    QVERIFY(addin.waitForConnected(5000));
    addin.write(junk);
    addin.write("show\n");
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(presence.count() + dialled.count(), 0);
    QCOMPARE(addin.state(), QLocalSocket::ConnectedState);
    // A malformed call command or request for a call is refused, so that its add-in does not
    // wait for an answer.
    const int callCommands =
        junk.count("\nmute ") + junk.count("\ndtmf ") + junk.count("\nanswer ") + junk.count("\nstart ");
    QByteArray answers;
    QTRY_COMPARE((answers += addin.readAll()).count("result"), callCommands);
    QCOMPARE(answers.count("result 4\n"), callCommands);
}

void AddinLinkTest::addinFindsARestartedClient()
{
    // The client runs in a process of its own, so that it can end as a crash ends it.
    const auto startClient = [](QProcess& client) {
        client.start(ADDIN_CLIENT_PEER, QStringList());
        return client.waitForStarted() && client.waitForReadyRead(10000) && client.readLine() == "ready\n";
    };
    delete m_Controller;
    m_Controller = nullptr;
    QProcess first;
    QVERIFY(startClient(first));
    connectAddin();
    QVERIFY(addinSees("state 2"));

    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(addinSees("state 1"));
    QVERIFY(m_Api->answerCall() != TelvarionApi::ResultOk);

    // The new client takes over the socket file the old one left behind.
    m_Observer.seen.clear();
    QProcess second;
    QVERIFY(startClient(second));
    QVERIFY(addinSees("state 2"));
    QCOMPARE(m_Api->requestContactProperties(0), TelvarionApi::ResultOk);
    QVERIFY(addinSees("contact 0 DisplayName=Alice Carter Jid=alice@demo.telvarion.net"));
    second.kill();
    second.waitForFinished();
}

void AddinLinkTest::aClientThatEndsInOrderIsNotWaitedFor()
{
    connectAddin();
    QVERIFY(addinSees("state 1"));
    delete m_Controller;
    m_Controller = nullptr;
    QVERIFY(addinSees("state 0"));

    // A client that starts later is not looked for.
    m_Observer.seen.clear();
    m_Controller = new Controller(this);
    m_Controller->InitializeController();
    QSignalSpy shown(m_Controller, &Controller::showClientWindowCommand);
    QCOMPARE(m_Api->showClientWindow(), TelvarionApi::ResultNotConnected);
    m_Api->processEvents();
    QVERIFY(m_Observer.seen.isEmpty());
}

void AddinLinkTest::anAddinThatReadsNothingIsCutOff()
{
    QLocalServer server;
    QVERIFY(server.listen(m_Folder.filePath("quiet")));
    QLocalSocket addin;
    addin.connectToServer(server.fullServerName());
    QVERIFY(server.waitForNewConnection(5000));
    LocalServer::RepeatedLine warnings([](int) {});
    Kivo::ApiProvider::AddinConnection connection(server.nextPendingConnection(), warnings);
    QSignalSpy gone(&connection, &Kivo::ApiProvider::AddinConnection::disconnected);

    // Nothing is flushed while the event loop waits, as with an add-in that never reads.
    const QByteArray line(Kivo::ApiProvider::AddinConnection::MaxUnreadBytes / 2, 'x');
    connection.send(line);
    QCOMPARE(gone.count(), 0);
    connection.send(line + line);
    QTRY_COMPARE(gone.count(), 1);
}

void AddinLinkTest::clientAndAddinAgreeOnTheSocket_data()
{
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<bool>("runtimeFolder");

    QTest::newRow("data home") << QByteArray("/srv/profiles/ann/share") << QByteArray("/home/ann") << true;
    QTest::newRow("home only") << QByteArray() << QByteArray("/home/b\xc3\xa9" "a") << true;
    QTest::newRow("nothing") << QByteArray() << QByteArray() << true;
    QTest::newRow("no runtime folder") << QByteArray() << QByteArray("/home/ann") << false;
}

// The client listens where the add-ins look, whichever folders the session names.
void AddinLinkTest::clientAndAddinAgreeOnTheSocket()
{
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, home);
    QFETCH(bool, runtimeFolder);
    // Right in /tmp, whatever $TMPDIR the run has: short enough for sockets.
    QTemporaryDir runtime(QStringLiteral("/tmp/tv-XXXXXX"));
    QTemporaryDir temporary(QStringLiteral("/tmp/tv-XXXXXX"));
    QVERIFY(runtime.isValid() && temporary.isValid());
    const char* const names[] = {"TELVARION_API_SOCKET", "XDG_DATA_HOME", "HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
    const QByteArray wanted[] = {QByteArray(), dataHome, home, runtimeFolder ? runtime.path().toUtf8() : QByteArray(),
                                 temporary.path().toUtf8()};
    QByteArray saved[5];
    for (int i = 0; i < 5; ++i) {
        saved[i] = qgetenv(names[i]);
        wanted[i].isEmpty() ? qunsetenv(names[i]) : qputenv(names[i], wanted[i]);
    }
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 5; ++i)
            saved[i].isEmpty() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
    });

    Kivo::ApiProvider::AddinServer client;
    QVERIFY(client.listen(Kivo::ApiProvider::AddinServer::defaultName()));
    const QString addin = QString::fromStdString(TelvarionApi::Wire::socketPath());
    QCOMPARE(addin, client.fullServerName());
    QCOMPARE(QFileInfo(addin).path(),
             runtimeFolder ? runtime.path() : temporary.filePath("telvarion-" + QString::number(::geteuid())));
    // Another data home is another client's.
    qputenv("XDG_DATA_HOME", "/elsewhere");
    QVERIFY(QString::fromStdString(TelvarionApi::Wire::socketPath()) != addin);
}

void AddinLinkTest::aRejectedAddinIsRefused()
{
    connectAddin();
    signIn();
    QVERIFY(addinSees("state 2"));
    ConnectorData* connector = listedConnector();
    QVERIFY(connector && connector->connected());
    QSignalSpy calls(m_Controller, &Controller::createCall);

    // The user's rejection cuts the add-in off at once, and keeps it off when it comes back.
    connector->setState(ConnectorData::Rejected);
    QTRY_VERIFY(!connector->connected());
    m_Api.reset();
    m_Api = std::make_unique<TelvarionApi::Api>(&m_Observer);
    m_Api->connect(phoneInfo());
    QVERIFY(sendCallCommand([](auto& api) { return api.startCommunication(2, std::vector<TelvarionApi::String>{"+15550123"}); })
            != TelvarionApi::ResultOk);
    QTest::qWait(200);
    m_Api->processEvents();
    QVERIFY(!connector->connected());
    QCOMPARE(listedConnector(), connector);
    QCOMPARE(calls.count(), 0);

    // Let in again while it is away, it is told by a touch of the socket, which a refused
    // add-in that waits away watches (the desk phone's host does); then it is served again.
    m_Api.reset();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(m_Folder.path()).constData(), IN_ATTRIB) >= 0);
    connector->setState(ConnectorData::Accepted);
    alignas(inotify_event) char events[4096];
    const ssize_t length = ::read(watch, events, sizeof events);
    QVERIFY(length > 0);
    const auto* event = reinterpret_cast<const inotify_event*>(events);
    QCOMPARE(QByteArray(event->len ? event->name : ""), QByteArray("api"));
    connectAddin();
    QTRY_VERIFY(connector->connected());
}

void AddinLinkTest::unaskedAddinsFollowThePolicy_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QVariant>("noConfirmation");
    QTest::addColumn<QVariant>("acceptByDefault");
    QTest::addColumn<QString>("vendor");
    // -1: not even listed.
    QTest::addColumn<int>("state");
    QTest::newRow("nothing stored: the user is asked") << "" << QVariant() << QVariant() << "Marlowane Inc"
                                                       << int(ConnectorData::Pending);
    QTest::newRow("accepted without asking") << "" << QVariant(true) << QVariant(true) << "Marlowane Inc"
                                             << int(ConnectorData::Accepted);
    QTest::newRow("rejected without asking") << "" << QVariant(true) << QVariant(false) << "Marlowane Inc"
                                             << int(ConnectorData::Rejected);
    QTest::newRow("another maker's, only the maker's allowed") << "first-party" << QVariant(true) << QVariant(true)
                                                               << "Acme Phones" << -1;
    QTest::newRow("another maker's, nothing stored") << "" << QVariant() << QVariant() << "Acme Phones" << -1;
    QTest::newRow("another maker's, all allowed") << "all" << QVariant(true) << QVariant(true) << "Acme Phones"
                                                  << int(ConnectorData::Accepted);
    QTest::newRow("another maker's, written in another case") << "All" << QVariant(true) << QVariant(true)
                                                              << "Acme Phones" << -1;
}

void AddinLinkTest::unaskedAddinsFollowThePolicy()
{
    QFETCH(QString, allowed);
    QFETCH(QVariant, noConfirmation);
    QFETCH(QVariant, acceptByDefault);
    QFETCH(QString, vendor);
    QFETCH(int, state);
    {
        Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
        settings.clear();
        if (!allowed.isEmpty())
            settings.setValue("settings/api_provider_allow_connectors", allowed);
        if (noConfirmation.isValid())
            settings.setValue("settings/api_connection_no_confirmation", noConfirmation);
        if (acceptByDefault.isValid())
            settings.setValue("settings/api_connection_accept_by_default", acceptByDefault);
    }
    TelvarionApi::ConnectionInfo info = phoneInfo();
    info.setProperty("vendor", "en-US", vendor.toStdString());
    m_Api = std::make_unique<TelvarionApi::Api>(&m_Observer);
    m_Api->connect(info);
    QVERIFY(addinSeesOne([](const QString& seen) { return seen.startsWith("state "); }, "a state"));
    // Whoever is not served hears that the client will not serve it, and stops coming back.
    const bool refused = state < 0 || state == ConnectorData::Rejected;
    QVERIFY(addinSees(refused ? "state 0" : "state 1"));
    if (state < 0) {
        // Refused at its hello: unlisted, and what it asks for goes nowhere.
        QSignalSpy shown(m_Controller, &Controller::showClientWindowCommand);
        m_Api->showClientWindow();
        QTest::qWait(200);
        m_Api->processEvents();
        QCOMPARE(shown.count(), 0);
        QCOMPARE(m_Controller->getModel(Kivo::ApiProvider::AllConnectors)->rowCount(), 0);
        return;
    }
    QTRY_VERIFY(listedConnector());
    ConnectorData* connector = listedConnector();
    QCOMPARE(int(connector->state()), state);
    QTRY_COMPARE(connector->connected(), state == ConnectorData::Accepted);
    QCOMPARE(m_Controller->getModel(Kivo::ApiProvider::NewConnectors)->rowCount(),
             state == ConnectorData::Pending ? 1 : 0);
}

void AddinLinkTest::aWaitingAddinIsServedOnceTheUserAccepts()
{
    Kivo::Settings(Kivo::Settings::ApplicationSettings).clear();
    signIn();
    connectAddin();
    QCOMPARE(m_Api->receiveEvents(TelvarionApi::EventContacts | TelvarionApi::EventCalls), TelvarionApi::ResultOk);
    QAbstractItemModel* waiting = m_Controller->getModel(Kivo::ApiProvider::NewConnectors);
    QTRY_COMPARE(waiting->rowCount(), 1);
    ConnectorData* connector = listedConnector();
    QVERIFY(connector && !connector->connected());

    // While it waits, it learns nothing and drives nothing.
    QSignalSpy calls(m_Controller, &Controller::createCall);
    const Command dial = [](auto& api) { return api.startCommunication(2, std::vector<TelvarionApi::String>{"+15550123"}); };
    QCOMPARE(sendCallCommand(dial), TelvarionApi::ResultRejected);
    Kivo::Simulation::Control(service()).injectPresenceChange(2, 14, "On a call");
    QTest::qWait(200);
    m_Api->processEvents();
    QCOMPARE(calls.count(), 0);
    QVERIFY(!m_Observer.seen.contains("state 2"));
    QVERIFY(!m_Observer.seen.contains("presence 2 6 On a call"));

    // Accepted, it hears where the client stands and is served from then on.
    connector->setState(ConnectorData::Accepted);
    QCOMPARE(waiting->rowCount(), 0);
    QVERIFY(addinSees("state 2"));
    QVERIFY(connector->connected());
    QCOMPARE(sendCallCommand(dial), TelvarionApi::ResultOk);
    QTRY_COMPARE(calls.count(), 1);
    // Gone, it is listed as away.
    m_Api.reset();
    QTRY_VERIFY(!connector->connected());

    // The answer is kept: a client started again lets the add-in in without asking.
    delete m_Controller;
    m_Controller = new Controller(this);
    m_Controller->InitializeController();
    m_Observer.seen.clear();
    connectAddin();
    QTRY_VERIFY(listedConnector() && listedConnector()->connected());
    QCOMPARE(listedConnector()->state(), ConnectorData::Accepted);
    QCOMPARE(m_Controller->getModel(Kivo::ApiProvider::NewConnectors)->rowCount(), 0);
    // Away, the add-in the user let in keeps its row; back, it finds it.
    QPointer<ConnectorData> kept = listedConnector();
    m_Api.reset();
    QTRY_VERIFY(!kept || !kept->connected());
    QVERIFY(kept);
    QCOMPARE(listedConnector(), kept.data());
    connectAddin();
    QTRY_VERIFY(kept->connected());

    // So is a rejection.
    listedConnector()->setState(ConnectorData::Rejected);
    QTRY_VERIFY(!listedConnector()->connected());
    m_Api.reset();
    delete m_Controller;
    m_Controller = new Controller(this);
    m_Controller->InitializeController();
    connectAddin();
    QTRY_VERIFY(listedConnector());
    QCOMPARE(listedConnector()->state(), ConnectorData::Rejected);
    QTest::qWait(100);
    QVERIFY(!listedConnector()->connected());
}

// Add-ins the user has not answered for, however many come and stay, leave places for the
// add-in the user let in.
void AddinLinkTest::unansweredAddinsKeepNoAllowedAddinOut()
{
    Tesk::Core::Logging::RecordCapture logs;
    Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    settings.clear();
    settings.setValue("api_connectors/decisions/" + QString::fromStdString(phoneInfo().uuid().str()), "accepted");
    signIn();
    QAbstractItemModel* waiting = m_Controller->getModel(Kivo::ApiProvider::NewConnectors);
    const QString path = QString::fromUtf8(qgetenv("TELVARION_API_SOCKET"));
    std::vector<std::unique_ptr<QLocalSocket>> unanswered;
    for (int i = 0; i < Kivo::ApiProvider::AddinServer::MaxConnections; ++i) {
        unanswered.push_back(std::make_unique<QLocalSocket>());
        unanswered.back()->connectToServer(path);
        QVERIFY(unanswered.back()->waitForConnected(5000));
        // Anybody can say they are the maker's.
        unanswered.back()->write(QString("hello 1 :{unanswered-%1} :1 2 :name :en :Waiting%20%1 :vendor :en "
                                         ":Marlowane%20Inc\n")
                                     .arg(i)
                                     .toUtf8());
        // Each waits for the user, or is turned away.
        QLocalSocket* const addin = unanswered.back().get();
        QTRY_VERIFY(waiting->rowCount() == i + 1 || addin->state() == QLocalSocket::UnconnectedState);
    }

    // The desk phone the user let in gets in, and is served.
    connectAddin();
    QVERIFY(addinSees("state 2"));
    QSignalSpy shown(m_Controller, &Controller::showClientWindowCommand);
    QCOMPARE(m_Api->showClientWindow(), TelvarionApi::ResultOk);
    QTRY_COMPARE(shown.count(), 1);
    // Those that came after the first few were turned away and not told to stay away.
    QCOMPARE(waiting->rowCount(), Kivo::ApiProvider::AddinServer::MaxWaiting);
    // Their links were closed; the log tells why, however many other lines about add-ins their
    // hellos took: the first a second, and then a count that names the reason too.
    const auto turnedAway = std::count_if(unanswered.cbegin(), unanswered.cend(), [](const auto& addin) {
        return addin->state() == QLocalSocket::UnconnectedState;
    });
    QCOMPARE(int(turnedAway), Kivo::ApiProvider::AddinServer::MaxConnections - Kivo::ApiProvider::AddinServer::MaxWaiting);
    QTRY_VERIFY(logs.contains("turned away, 8 add-ins wait for the user's decision already"));
}

void AddinLinkTest::whatAnAddinSaysReachesTheLogEscaped_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a malformed line") << QByteArray("mute \x1b]0;owned\x07\r 2\n")
                                      << "a malformed message of an add-in dropped (bad switch): mute \\x1b]0;owned\\x07\\x0d 2";
    QTest::newRow("bytes that are no text") << QByteArray("reboot \xff\xfe\xe2\x80\xae\n")
                                            << "(unknown message): reboot \\xff\\xfe\\u202e";
    QTest::newRow("a name, a vendor") << QByteArray("hello 1 :{x} :1 2 :name :en :Evil%0A2024%20[ERROR] :vendor :en :Ev%1B[2Jil\n")
                                      << "add-in Evil\\x0a2024 [ERROR] of Ev\\x1b[2Jil refused, only the maker's add-ins may connect";
    QTest::newRow("an identity") << QByteArray("hello 1 :{a%0Db} :1%E2%80%AE 0\nhello 1 :{c} :1 0\n")
                                 << "a second hello of add-in {a\\x0db} dropped";
}

void AddinLinkTest::whatAnAddinSaysReachesTheLogEscaped()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, logged);
    Tesk::Core::Logging::RecordCapture logs;
    Kivo::Settings(Kivo::Settings::ApplicationSettings).clear();
    QLocalSocket addin;
    addin.connectToServer(QString::fromUtf8(qgetenv("TELVARION_API_SOCKET")));
    QVERIFY(addin.waitForConnected(5000));
    if (!line.startsWith("hello"))
        addin.write("hello 1 :{escaped} :1 0\n");
    addin.write(line);
    QTRY_VERIFY2(logs.contains(logged), qPrintable(logs.records().isEmpty() ? QString() : logs.records().last().text));
    // No record holds a character that would start a line of its own or steer a terminal.
    for (const Tesk::Core::Logging::Record& record : logs.records()) {
        QVERIFY2(std::none_of(record.text.cbegin(), record.text.cend(),
                              [](QChar c) { return c.category() == QChar::Other_Control || c.unicode() == 0x202e; }),
                 qPrintable(record.text.toUtf8().toPercentEncoding(" :()[]{}")));
    }
}

void AddinLinkTest::aFloodOfCallCommandsWithNothingToDoIsToldTenASecond_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("told");
    QTest::newRow("hold") << QByteArray("hold 1") << "hold of add-in {flood} not done, no call to act on";
    QTest::newRow("resume") << QByteArray("hold 0") << "resume of add-in {flood} not done, no call to act on";
    QTest::newRow("mute") << QByteArray("mute 1") << "mute of add-in {flood} not done, no call to act on";
    QTest::newRow("tone") << QByteArray("dtmf :5") << "tone 5 of add-in {flood} not done, no call to act on";
    QTest::newRow("no such tone") << QByteArray("dtmf :A") << "tone A of add-in {flood} not done, refused";
    QTest::newRow("volume") << QByteArray("volume 1") << "volume up of add-in {flood} not done, no call to act on";
    QTest::newRow("answer") << QByteArray("answer") << "answer of add-in {flood} not done, no call to act on";
    QTest::newRow("hang-up") << QByteArray("hangup") << "hang-up of add-in {flood} not done, no call to act on";
}

// An add-in the user let in may send its call commands as fast as it likes while there is no
// call: each is answered, and the log tells the answers as it tells every line about add-ins,
// the first few a second and then a count.
void AddinLinkTest::aFloodOfCallCommandsWithNothingToDoIsToldTenASecond()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, told);
    signIn();
    Tesk::Core::Logging::RecordCapture logs;
    QLocalSocket addin;
    addin.connectToServer(m_Folder.filePath("api"));
    QVERIFY(addin.waitForConnected(5000));
    constexpr int Flood = 200;
    QElapsedTimer flooding;
    flooding.start();
    addin.write("hello 1 :{flood} :1 1 :name :en :Flood\n" + (command + '\n').repeated(Flood));
    int answered = 0;
    const auto answers = [&addin, &answered] {
        while (addin.canReadLine())
            answered += addin.readLine().startsWith("result ");
        return answered;
    };
    QTRY_COMPARE_WITH_TIMEOUT(answers(), Flood, 30000);
    const qint64 tookMs = flooding.elapsed();
    // Every answer is told: in a line of its own, or counted with the hello among those left out.
    const auto toldOrCounted = [&logs, &told] {
        int count = logs.count(told) + logs.count("Client API: add-in {flood} version");
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match =
                QRegularExpression("^Client API: (\\d+) more lines about add-ins left out within a second$")
                    .match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(toldOrCounted(), Flood + 1, 10000);
    // However long the flood took on a loaded machine: ten a second, and a count a second.
    const int lines = logs.count(told) + logs.count(" more lines about add-ins left out");
    QVERIFY2(lines <= (Kivo::ApiProvider::AddinServer::WarningsPerSecond + 1) * (1 + tookMs / 1000),
             qPrintable(QString("%1 lines in %2 ms").arg(lines).arg(tookMs)));
    m_Controller->Uninitialize();
}

QTEST_MAIN(AddinLinkTest)
#include "tst_addin_link.moc"
