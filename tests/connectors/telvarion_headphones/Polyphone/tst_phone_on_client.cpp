// The desk phone against the client as the user has them: the client's add-in controller over
// a signed-in session whose calls run in the engine, the shipped plug-in in its own loop on the
// client's socket, and the phone a fake HID device. The user and the far end act on the call;
// the phone shows it.

#include "phone_on_thread.h"

#include "Polyphone/polyphone.h"

#include "TelvarionApi/call.h"

#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Connector::Polyphone;
using Kivo::MediaEngine::CallBasePtr;
using PhoneFixture::Buttons;
using PhoneFixture::PhoneOnThread;

namespace {

const char* const Bob = "bob@demo.telvarion.net";
// Waits long enough for a loaded machine; a pass never waits it out.
constexpr int Patience = 15000;

Kivo::Simulation::Service& service()
{
    return Kivo::Simulation::Service::shared();
}

// Who puts the call on hold or takes it back.
enum Hold
{
    UserHolds,
    UserResumes,
    FarEndHolds,
    FarEndResumes
};

QString text(const PhoneOnThread::Seen& seen, int field)
{
    return QString::fromStdString(seen.display.field(field));
}

} // namespace

Q_DECLARE_METATYPE(QList<Hold>)

class PhoneOnClientTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void holdsReachThePhone_data();
    void holdsReachThePhone();
    void theHandsetNeitherAnswersNorEndsAHeldCall();
    void thePhonesKeysDriveTheCall();

private:
    // Bob calls; lifting the handset answers. The engine's call, null when that failed.
    CallBasePtr* answerByLiftingTheHandset();
    void hold(Hold step);
    // Waits until the phone shows the call in `state` with that text and hold lamp.
    bool phoneShows(std::int32_t state, const QString& info, bool holdLamp);
    QString described() const;

    QTemporaryDir m_Folder;
    std::unique_ptr<Kivo::Configuration::Config> m_Config;
    std::unique_ptr<Kivo::Sessions::SessionManagerBase> m_Session;
    std::unique_ptr<Kivo::ApiProvider::Controller> m_Controller;
    std::unique_ptr<PhoneOnThread> m_Phone;
    int m_CallId = 0;
};

void PhoneOnClientTest::initTestCase()
{
    QVERIFY(m_Folder.isValid());
    qputenv("TELVARION_DATA_PATH", m_Folder.filePath("data").toUtf8());
    qputenv("TELVARION_API_SOCKET", m_Folder.filePath("api").toUtf8());
    Kivo::Settings::setPath(Kivo::Settings::UserSettings, m_Folder.filePath("user"));
    // The user lets the phone in without being asked.
    Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    settings.setValue("settings/api_provider_allow_connectors", "all");
    settings.setValue("settings/api_connection_no_confirmation", true);
    settings.setValue("settings/api_connection_accept_by_default", true);
    service().setLatency(1);
}

void PhoneOnClientTest::init()
{
    QVERIFY(service().loadDemoAccount());
    Kivo::Simulation::Control(service()).setColleaguesActive(false);
    QSignalSpy signedIn(&service(), &Kivo::Simulation::Service::signedIn);
    service().signIn("alice@demo.telvarion.net", "Demo-1234");
    QVERIFY(signedIn.wait());
    m_Config = std::make_unique<Kivo::Configuration::Config>("config_test.xml", Kivo::Configuration::Config::Document());
    m_Session = std::make_unique<Kivo::Sessions::SessionManagerBase>("alice@demo.telvarion.net", "Alice Carter",
                                                                     m_Config.get(), nullptr);
    m_Session->contactsManager()->attach(service());
    m_Session->startSubSessions(0);
    QVERIFY(m_Session->callController());
    m_Controller = std::make_unique<Kivo::ApiProvider::Controller>();
    m_Controller->InitializeController();
    QVERIFY(m_Controller->Initialize(m_Session->contactsManager(), m_Session.get(), nullptr));

    m_Phone = std::make_unique<PhoneOnThread>(m_Folder.path().toStdString());
    QTRY_VERIFY2_WITH_TIMEOUT(m_Phone->seen().ready && text(m_Phone->seen(), Polyphone::LocalUserName) == "Alice Carter",
                              qPrintable(described()), Patience);
}

void PhoneOnClientTest::cleanup()
{
    m_Phone.reset();
    if (m_Controller)
        m_Controller->Uninitialize();
    m_Controller.reset();
    m_Session.reset();
    m_Config.reset();
    service().signOut();
    QTRY_VERIFY(!service().isSignedIn());
    m_CallId = 0;
}

QString PhoneOnClientTest::described() const
{
    const PhoneOnThread::Seen seen = m_Phone ? m_Phone->seen() : PhoneOnThread::Seen();
    return QString("the phone: %1, call state %2, screen %3, party \"%4\", info \"%5\", status \"%6\", hold lamp %7, "
                   "ringer %8, off hook %9")
        .arg(seen.ready ? "ready" : "not ready")
        .arg(seen.callState)
        .arg(seen.display.screen)
        .arg(text(seen, Polyphone::OtherPartyName), text(seen, Polyphone::OtherPartyInfo),
             text(seen, Polyphone::CallStatus))
        .arg(seen.display.holdLed)
        .arg(seen.display.ringer)
        .arg(seen.display.offHookLed);
}

bool PhoneOnClientTest::phoneShows(std::int32_t state, const QString& info, bool holdLamp)
{
    return QTest::qWaitFor(
        [&] {
            const PhoneOnThread::Seen seen = m_Phone->seen();
            return seen.callState == state && seen.display.screen == Polyphone::InCallScreen
                && text(seen, Polyphone::OtherPartyInfo) == info && seen.display.holdLed == holdLamp;
        },
        Patience);
}

CallBasePtr* PhoneOnClientTest::answerByLiftingTheHandset()
{
    m_CallId = Kivo::Simulation::Control(service()).injectIncomingCall(Bob);
    if (m_CallId == 0)
        return nullptr;
    const bool ringing = QTest::qWaitFor(
        [this] {
            const PhoneOnThread::Seen seen = m_Phone->seen();
            return seen.display.ringer && seen.display.screen == Polyphone::IncomingScreen
                && text(seen, Polyphone::OtherPartyName) == "Bob Lindqvist";
        },
        Patience);
    if (!ringing) {
        qWarning() << "Bob's call does not ring," << described();
        return nullptr;
    }
    m_Phone->liftHandset();
    CallBasePtr* call = m_Session->callController()->getCall(m_CallId).get();
    if (!call || !QTest::qWaitFor([call] { return call->getCallState() == CallBasePtr::InCall; }, Patience)) {
        qWarning() << "Lifting the handset did not answer," << described();
        return nullptr;
    }
    if (!phoneShows(TelvarionApi::CallOpen, "In call", false)) {
        qWarning() << "The answered call is not shown," << described();
        return nullptr;
    }
    if (m_Phone->seen().display.ringer) {
        qWarning() << "The phone still rings";
        return nullptr;
    }
    return call;
}

void PhoneOnClientTest::hold(Hold step)
{
    CallBasePtr* call = m_Session->callController()->getCall(m_CallId).get();
    QVERIFY(call);
    const std::optional<Kivo::Simulation::Call> before = service().call(m_CallId);
    QVERIFY(before);
    // As the call window's Hold and Resume do, and as the far end does.
    switch (step) {
    case UserHolds: call->hold(); break;
    case UserResumes: call->unhold(); break;
    case FarEndHolds:
    case FarEndResumes: QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHold(m_CallId, step == FarEndHolds)); break;
    }
    const bool user = step == UserHolds || step == UserResumes;
    const bool on = step == UserHolds || step == FarEndHolds;
    const bool byUser = user ? on : before->heldByUser;
    const bool byRemote = user ? before->heldByRemote : on;
    QVERIFY2(byUser != before->heldByUser || byRemote != before->heldByRemote, "the step changes nothing");
    // The engine's call has it before the next step may act on it.
    CallBasePtr::CallState wanted = byRemote ? CallBasePtr::RemoteHold : CallBasePtr::InCall;
    if (byUser)
        wanted = byRemote ? CallBasePtr::BothHold : CallBasePtr::OnHold;
    QTRY_COMPARE_WITH_TIMEOUT(call->getCallState(), wanted, Patience);
}

void PhoneOnClientTest::holdsReachThePhone_data()
{
    QTest::addColumn<QList<Hold>>("steps");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("holdLamp");
    QTest::newRow("the user holds") << QList<Hold>{UserHolds} << int(TelvarionApi::CallOnHold) << "Call on hold" << true;
    QTest::newRow("the user resumes") << QList<Hold>{UserHolds, UserResumes} << int(TelvarionApi::CallOpen) << "In call"
                                      << false;
    QTest::newRow("the far end holds") << QList<Hold>{FarEndHolds} << int(TelvarionApi::CallOnHoldByPeer) << "Call on hold"
                                       << false;
    QTest::newRow("the far end resumes") << QList<Hold>{FarEndHolds, FarEndResumes} << int(TelvarionApi::CallOpen)
                                         << "In call" << false;
    QTest::newRow("both hold, the user first") << QList<Hold>{UserHolds, FarEndHolds} << int(TelvarionApi::CallOnHold)
                                               << "Call on hold" << true;
    QTest::newRow("both hold, the far end first") << QList<Hold>{FarEndHolds, UserHolds} << int(TelvarionApi::CallOnHold)
                                                  << "Call on hold" << true;
    QTest::newRow("the user resumes, the far end still holds")
        << QList<Hold>{UserHolds, FarEndHolds, UserResumes} << int(TelvarionApi::CallOnHoldByPeer) << "Call on hold" << false;
    QTest::newRow("the far end resumes, the user still holds")
        << QList<Hold>{FarEndHolds, UserHolds, FarEndResumes} << int(TelvarionApi::CallOnHold) << "Call on hold" << true;
}

void PhoneOnClientTest::holdsReachThePhone()
{
    QFETCH(QList<Hold>, steps);
    QFETCH(int, state);
    QFETCH(QString, info);
    QFETCH(bool, holdLamp);
    QVERIFY(answerByLiftingTheHandset());
    for (const Hold step : qAsConst(steps)) {
        hold(step);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(phoneShows(state, info, holdLamp), qPrintable(described()));

    // The far end hangs up: the phone goes home and no lamp stays lit.
    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(m_CallId));
    QTRY_VERIFY2_WITH_TIMEOUT(m_Phone->seen().callState == TelvarionApi::CallClosed, qPrintable(described()), Patience);
    const PhoneOnThread::Seen ended = m_Phone->seen();
    QVERIFY2(!ended.display.holdLed && !ended.display.ringer, qPrintable(described()));
}

// Held by the far end, putting the handset down keeps the call and lifting it answers
// nothing; once the far end is back the handset ends the call as ever.
void PhoneOnClientTest::theHandsetNeitherAnswersNorEndsAHeldCall()
{
    QVERIFY(answerByLiftingTheHandset());
    hold(FarEndHolds);
    QVERIFY2(phoneShows(TelvarionApi::CallOnHoldByPeer, "Call on hold", false), qPrintable(described()));
    QVERIFY2(!m_Phone->seen().display.ringer, qPrintable(described()));
    const int answers = m_Phone->seen().answers;

    m_Phone->putHandsetDown();
    QTRY_VERIFY_WITH_TIMEOUT(!m_Phone->seen().hookOff, Patience);
    m_Phone->liftHandset();
    QTRY_VERIFY_WITH_TIMEOUT(m_Phone->seen().hookOff, Patience);
    // The plug-in acts on the handset in the turn it takes it.
    QCOMPARE(m_Phone->seen().hangups, 0);
    QCOMPARE(m_Phone->seen().answers, answers);
    const std::optional<Kivo::Simulation::Call> call = service().call(m_CallId);
    QVERIFY(call && call->heldByRemote);
    QVERIFY2(phoneShows(TelvarionApi::CallOnHoldByPeer, "Call on hold", false), qPrintable(described()));

    hold(FarEndResumes);
    QVERIFY2(phoneShows(TelvarionApi::CallOpen, "In call", false), qPrintable(described()));
    m_Phone->putHandsetDown();
    QTRY_VERIFY_WITH_TIMEOUT(!service().call(m_CallId).has_value(), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(m_Phone->seen().display.screen, int(Polyphone::CallEndedScreen), Patience);
    QCOMPARE(text(m_Phone->seen(), Polyphone::CallStatus), QString("Call ended"));
}

// The phone's own keys act on the client's call as the call window's do: the user sees them
// on the call, the far end at the service, and the phone shows what the client made of them.
void PhoneOnClientTest::thePhonesKeysDriveTheCall()
{
    CallBasePtr* call = answerByLiftingTheHandset();
    QVERIFY(call);
    Kivo::MediaEngine::IMediaHandlerAudio* audio = m_Session->callController()->GetMediaHandlerAudio();
    QVERIFY(audio);
    audio->setOutputVolume(50);

    m_Phone->tap(&Buttons::flash);
    QTRY_COMPARE_WITH_TIMEOUT(call->getCallState(), CallBasePtr::OnHold, Patience);
    QVERIFY(service().call(m_CallId)->heldByUser);
    QVERIFY2(phoneShows(TelvarionApi::CallOnHold, "Call on hold", true), qPrintable(described()));
    m_Phone->tap(&Buttons::flash);
    QTRY_COMPARE_WITH_TIMEOUT(call->getCallState(), CallBasePtr::InCall, Patience);
    QVERIFY(!service().call(m_CallId)->heldByUser);
    QVERIFY2(phoneShows(TelvarionApi::CallOpen, "In call", false), qPrintable(described()));

    m_Phone->setButton(&Buttons::mute, true);
    QTRY_VERIFY_WITH_TIMEOUT(call->isMicrophoneMuted(), Patience);
    m_Phone->setButton(&Buttons::mute, false);
    QTRY_VERIFY_WITH_TIMEOUT(!call->isMicrophoneMuted(), Patience);
    // Muted in the call window, the phone shows it too.
    call->mute();
    QTRY_COMPARE_WITH_TIMEOUT(m_Phone->seen().display.muteIcon, 1, Patience);
    call->unmute();
    QTRY_COMPARE_WITH_TIMEOUT(m_Phone->seen().display.muteIcon, -1, Patience);

    for (const int key : {1, 0, 10, 11})
        m_Phone->pressKey(key);
    QTRY_COMPARE_WITH_TIMEOUT(service().call(m_CallId)->tones, QString("10*#"), Patience);

    m_Phone->tap(&Buttons::volumeUp);
    QTRY_COMPARE_WITH_TIMEOUT(audio->getOutputVolume(), 55, Patience);
    m_Phone->tap(&Buttons::volumeDown);
    m_Phone->tap(&Buttons::volumeDown);
    QTRY_COMPARE_WITH_TIMEOUT(audio->getOutputVolume(), 45, Patience);
}

QTEST_GUILESS_MAIN(PhoneOnClientTest)
#include "tst_phone_on_client.moc"
