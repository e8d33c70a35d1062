// The desk phone against the client as the user has them: the client's add-in controller over
// a signed-in session whose calls run in the engine, the shipped plug-in in its own loop on the
// client's socket, and the phone a fake HID device. The user and the far end act on the call;
// the phone shows it.

#include "phone_on_thread.h"

#include "Polyphone/polyphone.h"
#include "telvarion_headphones/logger.h"

#include "TelvarionApi/call.h"

#include "support/quick_waits.h"

#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Connector::Polyphone;
using Kivo::MediaEngine::CallBasePtr;
using PhoneFixture::Buttons;
using PhoneFixture::PhoneOnThread;

namespace {

// The far ends of the calls: contacts of the demo account.
enum Party
{
    Bob,
    Chiara,
    Dev,
    Nobody
};
const char* const Addresses[] = {"bob@demo.telvarion.net", "chiara@demo.telvarion.net", "dev@demo.telvarion.net"};
const char* const Names[] = {"Bob Lindqvist", "Chiara Rossi", "Dev Patel"};
constexpr int Parties = Nobody;
// The client, the plug-in's loop and the phone each take turns: on a loaded machine a lamp
// follows the call seconds late.
constexpr int Patience = TestSupport::LoadedMachineWaitMs;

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

// What happens to the call with a party after Bob's call was answered with the handset:
// what the far end does, what the user does in the call's window, and the phone's Hold key
// when a call waits.
enum Act
{
    Rings,
    GivesUp, // the far end hangs up
    Answers,
    Holds,
    Resumes,
    HoldKeyAnswers,
    Places // the user calls the party, and the far end answers
};

struct Step
{
    Act act;
    Party party;
};

} // namespace

Q_DECLARE_METATYPE(QList<Hold>)
Q_DECLARE_METATYPE(QList<Step>)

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
    void thePhoneActsOnTheCallItShows_data();
    void thePhoneActsOnTheCallItShows();
    void aPhoneThatJoinsLateShowsTheCallTheUserTalksOn();

private:
    // Bob calls; lifting the handset answers. The engine's call, null when that failed.
    CallBasePtr* answerByLiftingTheHandset();
    void hold(Hold step);
    void take(const Step& step);
    // The engine's call with the party, null when there is none.
    CallBasePtr* callWith(Party party) const;
    // The lines of the plug-in's log since the test began that tell of a command the client
    // did not take.
    QStringList refusedCommands() const;
    // Waits until the phone shows the call in `state` with that text and hold lamp.
    bool phoneShows(std::int32_t state, const QString& info, bool holdLamp);
    QString described() const;

    QTemporaryDir m_Folder;
    std::unique_ptr<Kivo::Configuration::Config> m_Config;
    std::unique_ptr<Kivo::Sessions::SessionManagerBase> m_Session;
    std::unique_ptr<Kivo::ApiProvider::Controller> m_Controller;
    std::unique_ptr<PhoneOnThread> m_Phone;
    int m_CallId = 0;
    int m_CallIds[Parties] = {};
    qint64 m_LogStart = 0;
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
    // The plug-in's log, where it names each command the client did not take.
    qputenv("XDG_DATA_HOME", m_Folder.filePath("xdg").toUtf8());
    QVERIFY(QDir().mkpath(m_Folder.filePath("xdg")));
    QVERIFY(Connector::Logger::instance().Initialize("phone.log"));
}

void PhoneOnClientTest::init()
{
    QVERIFY(service().loadDemoAccount());
    Kivo::Simulation::Control(service()).setColleaguesActive(false);
    QSignalSpy signedIn(&service(), &Kivo::Simulation::Service::signedIn);
    service().signIn("alice@demo.telvarion.net", "Demo-1234");
    QVERIFY(signedIn.wait(Patience));
    m_Config = std::make_unique<Kivo::Configuration::Config>("config_test.xml", Kivo::Configuration::Config::Document());
    m_Session = std::make_unique<Kivo::Sessions::SessionManagerBase>("alice@demo.telvarion.net", "Alice Carter",
                                                                     m_Config.get(), nullptr);
    m_Session->contactsManager()->attach(service());
    m_Session->startSubSessions(0);
    QVERIFY(m_Session->callController());
    m_Controller = std::make_unique<Kivo::ApiProvider::Controller>();
    m_Controller->InitializeController();
    QVERIFY(m_Controller->Initialize(m_Session->contactsManager(), m_Session.get(), nullptr));

    m_LogStart = QFileInfo(QString::fromStdString(Connector::Logger::instance().filePath())).size();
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
    QTRY_VERIFY_WITH_TIMEOUT(!service().isSignedIn(), Patience);
    m_CallId = 0;
    std::fill(std::begin(m_CallIds), std::end(m_CallIds), 0);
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
    m_CallId = Kivo::Simulation::Control(service()).injectIncomingCall(Addresses[Bob]);
    m_CallIds[Bob] = m_CallId;
    if (m_CallId == 0)
        return nullptr;
    const bool ringing = QTest::qWaitFor(
        [this] {
            const PhoneOnThread::Seen seen = m_Phone->seen();
            return seen.display.ringer && seen.display.screen == Polyphone::IncomingScreen
                && text(seen, Polyphone::OtherPartyName) == Names[Bob];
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
    // The client tells the phone that the call is no longer muted in a turn after the one
    // that unmuted it, and a mute that comes first leaves it nothing to tell: the user's
    // click in the call window comes after that turn, never inside it. On a loaded machine the
    // wait above may end inside it.
    QCoreApplication::sendPostedEvents();
    // Muted in the call window, the phone shows it too.
    call->mute();
    QTRY_COMPARE_WITH_TIMEOUT(m_Phone->seen().display.muteIcon, 1, Patience);
    call->unmute();
    QTRY_COMPARE_WITH_TIMEOUT(m_Phone->seen().display.muteIcon, -1, Patience);

    for (const int key : {1, 0, 10, 11})
        m_Phone->pressKey(key);
    QTRY_COMPARE_WITH_TIMEOUT(service().call(m_CallId)->tones, QString("10*#"), Patience);

    // The speaker muted in the window: a volume key turns it up and lets it be heard again,
    // as the window's slider does.
    audio->setOutputMute(true);
    m_Phone->tap(&Buttons::volumeUp);
    QTRY_COMPARE_WITH_TIMEOUT(audio->getOutputVolume(), 55, Patience);
    QVERIFY(!audio->getOutputMute());
    m_Phone->tap(&Buttons::volumeDown);
    m_Phone->tap(&Buttons::volumeDown);
    QTRY_COMPARE_WITH_TIMEOUT(audio->getOutputVolume(), 45, Patience);
}

CallBasePtr* PhoneOnClientTest::callWith(Party party) const
{
    return m_CallIds[party] ? m_Session->callController()->getCall(m_CallIds[party]).get() : nullptr;
}

QStringList PhoneOnClientTest::refusedCommands() const
{
    QFile log(QString::fromStdString(Connector::Logger::instance().filePath()));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(m_LogStart))
        return {QString("the plug-in's log cannot be read")};
    QStringList refused;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.contains("did not succeed with QOMX"))
            refused.append(QString::fromUtf8(line.mid(line.indexOf("Connector::"))));
    }
    return refused;
}

void PhoneOnClientTest::take(const Step& step)
{
    Kivo::Simulation::Control control(service());
    const Party party = step.party;
    if (step.act == Rings) {
        m_CallIds[party] = control.injectIncomingCall(Addresses[party]);
        QVERIFY(m_CallIds[party] != 0);
        // The phone shows the new call ringing, as its keys take it.
        QTRY_VERIFY2_WITH_TIMEOUT(m_Phone->seen().callState == TelvarionApi::CallRinging
                                      && text(m_Phone->seen(), Polyphone::OtherPartyName) == Names[party],
                                  qPrintable(described()), Patience);
        return;
    }
    if (step.act == GivesUp) {
        const unsigned listed = m_Phone->seen().calls;
        QVERIFY(control.injectRemoteHangUp(m_CallIds[party]));
        m_CallIds[party] = 0;
        QTRY_COMPARE_WITH_TIMEOUT(m_Phone->seen().calls, listed - 1, Patience);
        return;
    }
    if (step.act == Places) {
        const Kivo::MediaEngine::Call placed = m_Session->callController()->placeCall({Addresses[party]}, false, false);
        QVERIFY(placed);
        m_CallIds[party] = placed->getCallId();
        QTRY_COMPARE_WITH_TIMEOUT(placed->getCallState(), CallBasePtr::InCall, Patience);
        return;
    }
    CallBasePtr* call = callWith(party);
    QVERIFY(call);
    switch (step.act) {
    case Answers:
    case HoldKeyAnswers: {
        QList<CallBasePtr*> talking;
        for (int other = 0; other < Parties; ++other) {
            CallBasePtr* otherCall = callWith(Party(other));
            if (otherCall && otherCall != call && otherCall->getCallState() == CallBasePtr::InCall)
                talking.append(otherCall);
        }
        if (step.act == Answers)
            call->accept();
        else
            m_Phone->tap(&Buttons::flash);
        QTRY_COMPARE_WITH_TIMEOUT(call->getCallState(), CallBasePtr::InCall, Patience);
        // Answering holds the call the user talked on.
        for (CallBasePtr* other : qAsConst(talking))
            QTRY_COMPARE_WITH_TIMEOUT(other->getCallState(), CallBasePtr::OnHold, Patience);
        break;
    }
    case Holds:
        call->hold();
        QTRY_COMPARE_WITH_TIMEOUT(call->getCallState(), CallBasePtr::OnHold, Patience);
        break;
    case Resumes:
        call->unhold();
        QTRY_COMPARE_WITH_TIMEOUT(call->getCallState(), CallBasePtr::InCall, Patience);
        break;
    default:
        QFAIL("not an act on a call");
    }
}

// With several calls the phone shows one, and its keys act on the calls as it shows them:
// Mute, Hold and the keypad on the call the user talks on (the one she turned to last, which
// the phone need not show), putting the handset down ends the call the phone shows, and the
// client takes every command the phone gives.
void PhoneOnClientTest::thePhoneActsOnTheCallItShows_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("shown");   // the party the phone shows, Nobody for none
    QTest::addColumn<int>("state");   // that call's state at the phone
    QTest::addColumn<int>("talking"); // the party whose call the keys hold and mute
    const int open = TelvarionApi::CallOpen;
    const int held = TelvarionApi::CallOnHold;
    const int ringing = TelvarionApi::CallRinging;
    const QList<Step> chiaraAnswered{{Rings, Chiara}, {Answers, Chiara}};
    const QList<Step> devAnswered = chiaraAnswered + QList<Step>{{Rings, Dev}, {Answers, Dev}};

    QTest::newRow("Chiara answered, Bob held") << chiaraAnswered << int(Chiara) << open << int(Chiara);
    QTest::newRow("Chiara held, then Bob resumed")
        << chiaraAnswered + QList<Step>{{Holds, Chiara}, {Resumes, Bob}} << int(Bob) << open << int(Bob);
    QTest::newRow("Bob resumed, then Chiara held")
        << chiaraAnswered + QList<Step>{{Resumes, Bob}, {Holds, Chiara}} << int(Bob) << open << int(Bob);
    QTest::newRow("Bob resumed while Chiara talks") << chiaraAnswered + QList<Step>{{Resumes, Bob}} << int(Bob) << open
                                                    << int(Bob);
    QTest::newRow("both held, Chiara last") << chiaraAnswered + QList<Step>{{Holds, Chiara}} << int(Chiara) << held
                                            << int(Chiara);
    QTest::newRow("both held, Bob last")
        << chiaraAnswered + QList<Step>{{Holds, Chiara}, {Resumes, Bob}, {Holds, Bob}} << int(Bob) << held << int(Bob);
    QTest::newRow("held Chiara hangs up while Bob talks")
        << chiaraAnswered + QList<Step>{{Holds, Chiara}, {Resumes, Bob}, {GivesUp, Chiara}} << int(Bob) << open
        << int(Bob);
    QTest::newRow("Chiara rings while Bob talks") << QList<Step>{{Rings, Chiara}} << int(Chiara) << ringing << int(Bob);
    // Bob's end silences no ringer: Chiara still rings.
    QTest::newRow("Bob hangs up while Chiara rings") << QList<Step>{{Rings, Chiara}, {GivesUp, Bob}} << int(Chiara)
                                                     << ringing << int(Nobody);
    QTest::newRow("Chiara gives up ringing") << QList<Step>{{Rings, Chiara}, {GivesUp, Chiara}} << int(Bob) << open
                                             << int(Bob);
    QTest::newRow("the Hold key answers Chiara") << QList<Step>{{Rings, Chiara}, {HoldKeyAnswers, Chiara}}
                                                 << int(Chiara) << open << int(Chiara);
    QTest::newRow("three: Dev answered") << devAnswered << int(Dev) << open << int(Dev);
    QTest::newRow("three: Dev held, Bob resumed")
        << devAnswered + QList<Step>{{Holds, Dev}, {Resumes, Bob}} << int(Bob) << open << int(Bob);
    QTest::newRow("three: Dev held, Chiara resumed")
        << devAnswered + QList<Step>{{Holds, Dev}, {Resumes, Chiara}} << int(Chiara) << open << int(Chiara);
    QTest::newRow("three: Chiara resumed, held Dev hangs up")
        << devAnswered + QList<Step>{{Holds, Dev}, {Resumes, Chiara}, {GivesUp, Dev}} << int(Chiara) << open
        << int(Chiara);
    QTest::newRow("three: Dev rings while Chiara talks")
        << chiaraAnswered + QList<Step>{{Rings, Dev}} << int(Dev) << ringing << int(Chiara);
    // Two held calls left: the phone shows none of them, its keys hold nothing.
    QTest::newRow("three: Dev hangs up, two held left")
        << devAnswered + QList<Step>{{GivesUp, Dev}} << int(Nobody) << 0 << int(Chiara);

    // Two calls open at once, the user talking on the one she took back last: while a third
    // call rings and the phone shows it, and once that call has ended.
    const QList<Step> bobBackLast = chiaraAnswered + QList<Step>{{Resumes, Bob}};
    const QList<Step> chiaraBackLast = chiaraAnswered + QList<Step>{{Holds, Chiara}, {Resumes, Bob}, {Resumes, Chiara}};
    const QList<Step> devRings{{Rings, Dev}};
    const QList<Step> devRingsAndGivesUp{{Rings, Dev}, {GivesUp, Dev}};
    QTest::newRow("two open, Bob back last: Dev rings") << bobBackLast + devRings << int(Dev) << ringing << int(Bob);
    QTest::newRow("two open, Bob back last: Dev rings and gives up")
        << bobBackLast + devRingsAndGivesUp << int(Bob) << open << int(Bob);
    QTest::newRow("two open, Chiara back last") << chiaraBackLast << int(Chiara) << open << int(Chiara);
    // Placing a call holds one of the two; the user talks on the call she placed.
    QTest::newRow("two open, Bob back last: Dev placed") << bobBackLast + QList<Step>{{Places, Dev}} << int(Dev) << open
                                                         << int(Dev);
    QTest::newRow("two open, Chiara back last: Dev rings") << chiaraBackLast + devRings << int(Dev) << ringing
                                                           << int(Chiara);
    // The phone would take the first open call by arrival, Bob's; it shows Chiara's.
    QTest::newRow("two open, Chiara back last: Dev rings and gives up")
        << chiaraBackLast + devRingsAndGivesUp << int(Chiara) << open << int(Chiara);
    // A call the user placed, held and took back while another is open: taken back, it is the
    // one she turned to last, though she placed it before taking the other back.
    const QList<Step> devPlacedBackLast = chiaraAnswered
        + QList<Step>{{Places, Dev}, {Holds, Dev}, {Resumes, Chiara}, {Resumes, Dev}};
    QTest::newRow("two open, placed Dev back last") << devPlacedBackLast << int(Dev) << open << int(Dev);
    // Bob's call gone, and a new one from him rang and gave up: the phone would take the first
    // open call by arrival, Chiara's; it shows Dev's.
    QTest::newRow("two open, placed Dev back last: Bob rings and gives up")
        << chiaraAnswered
               + QList<Step>{{GivesUp, Bob}, {Places, Dev}, {Holds, Dev}, {Resumes, Chiara}, {Resumes, Dev}, {Rings, Bob},
                             {GivesUp, Bob}}
        << int(Dev) << open << int(Dev);
}

void PhoneOnClientTest::thePhoneActsOnTheCallItShows()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, shown);
    QFETCH(int, state);
    QFETCH(int, talking);
    QVERIFY(answerByLiftingTheHandset());
    for (const Step& step : qAsConst(steps)) {
        take(step);
        if (QTest::currentTestFailed())
            return;
    }
    const auto shows = [&] {
        const PhoneOnThread::Seen seen = m_Phone->seen();
        if (shown == Nobody)
            return seen.callState == 0 && seen.display.screen == Polyphone::HomeScreen;
        const int screen = state == TelvarionApi::CallRinging ? Polyphone::IncomingScreen : Polyphone::InCallScreen;
        return seen.callState == state && seen.display.screen == screen
            && text(seen, Polyphone::OtherPartyName) == Names[shown]
            && seen.display.holdLed == (state == TelvarionApi::CallOnHold)
            && seen.display.ringer == (state == TelvarionApi::CallRinging);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(shows(), qPrintable(described()), Patience);

    // Mute: the call the user talks on, and no other.
    CallBasePtr* talk = talking == Nobody ? nullptr : callWith(Party(talking));
    QCOMPARE(talk != nullptr, talking != Nobody);
    if (talk) {
        m_Phone->setButton(&Buttons::mute, true);
        QTRY_VERIFY_WITH_TIMEOUT(talk->isMicrophoneMuted(), Patience);
        for (int other = 0; other < Parties; ++other) {
            if (CallBasePtr* call = callWith(Party(other)); call && call != talk)
                QVERIFY2(!call->isMicrophoneMuted(), Names[other]);
        }
        m_Phone->setButton(&Buttons::mute, false);
        QTRY_VERIFY_WITH_TIMEOUT(!talk->isMicrophoneMuted(), Patience);
    }

    if (state == TelvarionApi::CallOpen) {
        // The keypad: a tone into the call the user talks on, and no other.
        m_Phone->pressKey(5);
        QTRY_COMPARE_WITH_TIMEOUT(service().call(m_CallIds[talking])->tones, QString("5"), Patience);
        for (const int callId : m_CallIds) {
            if (callId && callId != m_CallIds[talking])
                QCOMPARE(service().call(callId)->tones, QString());
        }
    }
    if (state == TelvarionApi::CallOpen || state == TelvarionApi::CallOnHold) {
        // Hold: the call the user talks on goes on hold and comes back, or back and on hold.
        const CallBasePtr::CallState before = talk->getCallState();
        const CallBasePtr::CallState toggled = before == CallBasePtr::InCall ? CallBasePtr::OnHold : CallBasePtr::InCall;
        m_Phone->tap(&Buttons::flash);
        QTRY_COMPARE_WITH_TIMEOUT(talk->getCallState(), toggled, Patience);
        QTRY_VERIFY2_WITH_TIMEOUT(m_Phone->seen().display.holdLed == (toggled == CallBasePtr::OnHold),
                                  qPrintable(described()), Patience);
        m_Phone->tap(&Buttons::flash);
        QTRY_COMPARE_WITH_TIMEOUT(talk->getCallState(), before, Patience);
        // The call taken back, or held again, is the one the phone shows now.
        shown = talking;
        QTRY_VERIFY2_WITH_TIMEOUT(shows(), qPrintable(described()), Patience);
    }
    QCOMPARE(refusedCommands(), QStringList());

    // The handset put down ends the call the phone shows, ringing or open, and no other.
    const int ended = state == TelvarionApi::CallRinging || state == TelvarionApi::CallOpen ? m_CallIds[shown] : 0;
    QList<int> staying;
    for (const int callId : m_CallIds) {
        if (callId && callId != ended)
            staying.append(callId);
    }
    const int hangups = m_Phone->seen().hangups;
    m_Phone->putHandsetDown();
    if (ended) {
        QTRY_VERIFY_WITH_TIMEOUT(!service().call(ended), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(m_Phone->seen().calls, unsigned(staying.size()), Patience);
    } else {
        // The plug-in takes the handset in the turn it reads it, and asks nothing of the client.
        QTRY_VERIFY_WITH_TIMEOUT(!m_Phone->seen().hookOff, Patience);
        QCOMPARE(m_Phone->seen().hangups, hangups);
    }
    for (const int callId : qAsConst(staying))
        QVERIFY2(service().call(callId), qPrintable(QString("call %1 ended").arg(callId)));
    QCOMPARE(refusedCommands(), QStringList());
}

// A phone plugged in, or its host started, while calls run: it hears of them all, shows the
// one the user talks on, and its handset ends that one.
void PhoneOnClientTest::aPhoneThatJoinsLateShowsTheCallTheUserTalksOn()
{
    QVERIFY(answerByLiftingTheHandset());
    for (const Step& step : {Step{Rings, Chiara}, Step{Answers, Chiara}, Step{Holds, Chiara}, Step{Resumes, Bob}}) {
        take(step);
        if (QTest::currentTestFailed())
            return;
    }
    m_Phone.reset();
    m_Phone = std::make_unique<PhoneOnThread>(m_Folder.path().toStdString());
    QTRY_VERIFY2_WITH_TIMEOUT(m_Phone->seen().ready && m_Phone->seen().calls == 2
                                  && m_Phone->seen().callState == TelvarionApi::CallOpen
                                  && text(m_Phone->seen(), Polyphone::OtherPartyName) == Names[Bob]
                                  && text(m_Phone->seen(), Polyphone::OtherPartyInfo) == "In call"
                                  && !m_Phone->seen().display.holdLed,
                              qPrintable(described()), Patience);
    m_Phone->liftHandset();
    m_Phone->putHandsetDown();
    QTRY_VERIFY_WITH_TIMEOUT(!service().call(m_CallIds[Bob]), Patience);
    QVERIFY(service().call(m_CallIds[Chiara]));
    QCOMPARE(refusedCommands(), QStringList());
}

QTEST_GUILESS_MAIN(PhoneOnClientTest)
#include "tst_phone_on_client.moc"
