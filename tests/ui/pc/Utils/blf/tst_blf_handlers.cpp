// The team-telephony helpers over monitored lines of the simulated service: the lines reach
// the contacts, the alert rings while a line rings, and calls dragged onto a team member
// are transferred after the user's "Transfer".
#include "Dialogs/message_window.h"
#include "Utils/blf_call_alert_handler.h"
#include "Utils/blf_contacts_drag_drop_handler.h"
#include "common/constants.h"
#include "support/test_environment.h"
#include "support/user_settings.h"
#include "ui/pc/blf_fixture.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/ActionsProviderFactory.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Settings.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResource>
#include <QtTest>

using BlfFixture::Team;
using Kivo::Contacts::IContact;
using Kivo::MediaEngine::CallBasePtr;
namespace Key = Constants::SettingsKey;

namespace {

// A call of the user with eve in `situation`: "in call", "held", "ringing" or "none".
Kivo::Controllers::CommunicationSession* callEve(Team& team, const QString& situation)
{
    Kivo::Controllers::CommsSessionController* comms = team.session->commsSessionController();
    // "none" returns before any call is placed, so no session exists.
    if (situation == "none")
        return nullptr;
    // Auto-answer is switched off only for "ringing", so that call stays at RemoteRinging. cleanup
    // switches it back on for the next test.
    Kivo::Simulation::Control(Kivo::Simulation::Service::shared()).setAutoAnswer(situation != "ringing");
    comms->createCall({"eve@blf.example"}, false);
    const int wanted = situation == "ringing" ? CallBasePtr::RemoteRinging : CallBasePtr::InCall;
    const auto reached = [comms, wanted] {
        // Polls the session stored under id 4, the same id the drop tests pass as the dragged text
        // "4".
        Kivo::Controllers::CommunicationSession* session = comms->getSession(4);
        return session && session->getCall() && session->getCall()->getCallState() == wanted;
    };
    // qWaitFor gives false when it times out. The null result then makes the caller's check fail
    // instead of the test using a half-set-up call.
    if (!QTest::qWaitFor(reached))
        return nullptr;
    Kivo::Controllers::CommunicationSession* session = comms->getSession(4);
    // A held call first has to reach InCall, then goes on hold, and the helper waits for OnHold as
    // well.
    if (situation == "held") {
        session->getCall()->hold();
        if (!QTest::qWaitFor([session] { return session->getCall()->getCallState() == CallBasePtr::OnHold; }))
            return nullptr;
    }
    return session;
}

} // namespace

class BlfHandlersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void linesReachTheMonitoredContacts();
    void answeringAMemberPicksUpTheRingingCall();
    void alertFollowsEveryLine_data();
    void alertFollowsEveryLine();
    void dropIsAllowedOnlyWhenATransferCanWork_data();
    void dropIsAllowedOnlyWhenATransferCanWork();
    void dropAsksAndTransfersToTheMonitoredLine();
    void aDropsQuestionNotAnsweredTransferLeavesTheCall_data();
    void aDropsQuestionNotAnsweredTransferLeavesTheCall();
};

void BlfHandlersTest::initTestCase()
{
    // If the theme resources cannot be registered, every test in the class is skipped, since they
    // all show themed windows.
    QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
}

void BlfHandlersTest::cleanup()
{
    // cleanup runs after every test function and after every data row. It restores auto-answer and
    // deletes leftover message windows, so shownMessage in the next row cannot find an old one.
    Kivo::Simulation::Control(Kivo::Simulation::Service::shared()).setAutoAnswer(true);
    while (Dialogs::MessageWindow* message = BlfFixture::shownMessage())
        delete message;
}

void BlfHandlersTest::linesReachTheMonitoredContacts()
{
    TestSupport::Environment env;
    Team team;
    // Monitored contacts are the model's rows; eve's line is nobody's to watch.
    QCOMPARE(team.member(1)->getBlfState(), IContact::BlfAvailable);
    QCOMPARE(team.member(4)->getBlfState(), IContact::BlfNone);
    QCOMPARE(team.member(2)->getProperty(Kivo::Contacts::Properties::MonitoredLine).toString(),
             QString("cleo@blf.example"));
    QVERIFY(team.member(4)->getProperty(Kivo::Contacts::Properties::MonitoredLine).isNull());

    // setLine reports whether the service accepted the change. Here eve's address becomes the
    // remote party on bob's ringing line.
    QVERIFY(Team::setLine("bob@blf.example", IContact::BlfIncomingCall, "eve@blf.example"));
    QCOMPARE(team.member(1)->getBlfState(), IContact::BlfIncomingCall);
    // The caller is named as the user knows them; an unknown caller by the number.
    QCOMPARE(team.blf()->getBlfRemoteCallerName(1), QString("Eve Stone"));
    QVERIFY(Team::setLine("bob@blf.example", IContact::BlfIncomingCall, "+15550177"));
    QCOMPARE(team.blf()->getBlfRemoteCallerName(1), QString("+15550177"));
    // Row 2's line is not ringing, so it has no caller name.
    QVERIFY(team.blf()->getBlfRemoteCallerName(2).isEmpty());

    // Lines of users the user does not monitor, and states out of range, are refused.
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    QVERIFY(!control.injectBlfLineState("eve@blf.example", IContact::BlfBusy));
    QVERIFY(!control.injectBlfLineState("bob@blf.example", 7));

    // A monitored user who becomes a contact joins the list with the line's state.
    QVERIFY(Team::setLine("gus@blf.example", IContact::BlfBusy, "bob@blf.example"));
    // The temporary contact is parented to the test object.
    IContact* gus = team.session->contactsManager()->createTemporaryContact(this);
    gus->setProperty(Kivo::Contacts::Properties::DisplayName, "Gus Hale");
    gus->setProperty(Kivo::Contacts::Properties::Address, "gus@blf.example");
    team.session->contactsManager()->addContact(gus, true, false);
    // Adding the contact reaches the monitored model asynchronously, so the row count is polled
    // until it reaches 4.
    QTRY_COMPARE(team.monitored()->rowCount(), 4);
    QCOMPARE(team.session->contactsManager()->findByAddress("gus@blf.example")->getBlfState(), IContact::BlfBusy);
}

void BlfHandlersTest::answeringAMemberPicksUpTheRingingCall()
{
    TestSupport::Environment env;
    Team team;
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    // The provider's triggered actions are forwarded to the comms controller, so triggerAction
    // runs the real call logic against the simulated service.
    Kivo::Actions::ActionsProviderFactory factory(team.session.get(), team.session->contactsManager(), nullptr);
    Kivo::Actions::Provider provider(&factory, true, nullptr);
    QObject::connect(&provider, &Kivo::Actions::Provider::actionTriggered, team.session->commsSessionController(),
                     &Kivo::Controllers::CommsSessionController::actionTriggered);
    // Only AnswerCall and BargeIn are accepted, with member 2 as the source. That member's
    // monitored line is cleo's.
    provider.setAcceptedActions({Kivo::Actions::Action::AnswerCall, Kivo::Actions::Action::BargeIn}, true);
    provider.setActionSource(team.member(2));

    // Nothing rings: nothing to answer, and nothing is asked of the service.
    const Kivo::Actions::Action* answer = provider.getActionById(Kivo::Actions::Action::AnswerCall);
    QVERIFY(answer && !answer->isEnabled());
    // Triggering a disabled action still returns true, but the short wait then shows that the
    // service received no call.
    QVERIFY(provider.triggerAction(Kivo::Actions::Action::AnswerCall));
    QTest::qWait(20);
    QVERIFY(service.calls().isEmpty());

    // The line rings: the call can be answered, also from a menu opened before.
    QVERIFY(Team::setLine("cleo@blf.example", IContact::BlfIncomingCall, "+15550177"));
    // The same Action object becomes enabled once the line rings, so a menu built before the ring
    // still works.
    QTRY_VERIFY(answer->isEnabled());
    QVERIFY(provider.triggerAction(Kivo::Actions::Action::AnswerCall));
    // Answering takes the call off the monitored line: the line goes back to Available and the
    // user gets one incoming active call from the ringing number.
    QTRY_COMPARE(team.member(2)->getBlfState(), IContact::BlfAvailable);
    QTRY_VERIFY(!answer->isEnabled());
    QTRY_COMPARE(service.calls().size(), 1);
    QTRY_COMPARE(service.calls().first().state, Kivo::Simulation::CallState::Active);
    QCOMPARE(service.calls().first().remote, QString("+15550177"));
    QVERIFY(service.calls().first().incoming);

    // Barge-in joins the call of a busy line as a conference.
    QVERIFY(Team::setLine("cleo@blf.example", IContact::BlfBusy, "+15550177"));
    // The line is now busy, so barge-in adds a second call, and both calls must end up active.
    QVERIFY(provider.triggerAction(Kivo::Actions::Action::BargeIn));
    QTRY_COMPARE(service.calls().size(), 2);
    const auto allActive = [&service] {
        const QList<Kivo::Simulation::Call> calls = service.calls();
        return std::all_of(calls.cbegin(), calls.cend(), [](const Kivo::Simulation::Call& call) {
            return call.state == Kivo::Simulation::CallState::Active;
        });
    };
    QTRY_VERIFY(allActive());
}

void BlfHandlersTest::alertFollowsEveryLine_data()
{
    // Steps: "b3" bob's line rings, "b2" it is free again, likewise "c" for cleo and "g" for
    // gus (no contact yet); "gus" makes gus a contact; "+" and "-" the user's own ringer
    // starts and stops; "off" the alert switched off; "noshow" the window not shown, "noopen"
    // not opened on a ring, "hidden" neither.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("alert");
    // With the own ringer playing, the team alert sound is held back but the blfAlert signal still
    // reports true. The sound starts once the ringer stops, and it stops when the ringer starts.
    QTest::newRow("a line rings") << "b3" << true << true;
    QTest::newRow("and stops") << "b3 b2" << false << false;
    QTest::newRow("two ring, one stops") << "b3 c3 b2" << true << true;
    QTest::newRow("two ring, both stop") << "b3 c3 b2 c2" << false << false;
    QTest::newRow("while the own call rings") << "+ b3" << false << true;
    QTest::newRow("own call rings and stops") << "+ b3 -" << true << true;
    QTest::newRow("own call starts ringing") << "b3 +" << false << true;
    // "off" stops the alert from starting. A sound already playing goes on, but the next line
    // change does not start it again. The signal still reports true in every case.
    QTest::newRow("switched off") << "off b3" << false << true;
    QTest::newRow("switched off while ringing") << "b3 off" << true << true;
    QTest::newRow("switched off, next change") << "b3 off c3" << false << true;
    QTest::newRow("window never comes") << "hidden b3" << false << true;
    // Either way of seeing the window is enough for the alert.
    QTest::newRow("window shown, not opened on a ring") << "noopen b3" << true << true;
    QTest::newRow("window opened on a ring, not shown") << "noshow b3" << true << true;
    QTest::newRow("member added later rings") << "g3 gus" << true << true;
    QTest::newRow("member added later stops") << "g3 gus g2" << false << false;
}

void BlfHandlersTest::alertFollowsEveryLine()
{
    QFETCH(QString, steps);
    QFETCH(bool, playing);
    QFETCH(bool, alert);
    TestSupport::Environment env;
    Team team;
    Utils::BlfCallAlertHandler handler(team.monitored(), nullptr);
    // initialize comes first, then preferencesChanged reads the settings, so the first step
    // already sees the current preferences.
    handler.initialize();
    handler.preferencesChanged();
    QSignalSpy alerts(&handler, &Utils::BlfCallAlertHandler::blfAlert);
    const Kivo::MediaEngine::IMediaHandlerAudio* audio = team.session->callController()->GetMediaHandlerAudio();
    const QHash<QChar, QString> lines = {
        {'b', "bob@blf.example"}, {'c', "cleo@blf.example"}, {'g', "gus@blf.example"}};
    Kivo::Settings settings(Kivo::Settings::UserSettings);

    for (const QString& step : steps.split(' ')) {
        if (step == "+") {
            handler.incomingCallRingerPlaying();
        } else if (step == "-") {
            handler.incomingCallRingerStopped();
        } else if (step == "off" || step == "hidden" || step == "noshow" || step == "noopen") {
            const QHash<QString, QStringList> switchedOff = {
                {"off", {Key::PlayTeamTelephonyAlert}},
                {"noshow", {Key::ShowTeamTelephonyWindow}},
                {"noopen", {Key::OpenTeamTelephonyWindowWhenLineRings}},
                {"hidden", {Key::ShowTeamTelephonyWindow, Key::OpenTeamTelephonyWindowWhenLineRings}}};
            // Each switch step writes false to its keys, syncs them, and then tells the handler to
            // read them again.
            const QStringList keys = switchedOff.value(step);
            for (const QString& key : keys)
                settings.setValue(key, false);
            settings.sync();
            handler.preferencesChanged();
        } else if (step == "gus") {
            IContact* gus = team.session->contactsManager()->createTemporaryContact(this);
            gus->setProperty(Kivo::Contacts::Properties::Address, "gus@blf.example");
            team.session->contactsManager()->addContact(gus, true, false);
            // The later steps need gus in the monitored model, so the test waits for the fourth
            // row.
            QTRY_COMPARE(team.monitored()->rowCount(), 4);
        } else {
            // A line step is a letter and a state: "c3" sets cleo's line to state 3, and "b2" sets
            // bob's to 2.
            QVERIFY2(Team::setLine(lines.value(step.at(0)), step.mid(1).toInt()), qPrintable(step));
        }
        // Each start of the alert plays it once; the next change of a line starts it again.
        QVERIFY2(!audio->loopingSounds().contains(BlfFixture::TeamAlert), "the team alert loops");
    }
    // The handler's own flag and the sounds actually playing must agree with the row.
    QCOMPARE(handler.isAlertPlaying(), playing);
    QCOMPARE(team.playingSounds().contains(BlfFixture::TeamAlert), playing);
    QVERIFY(!alerts.isEmpty());
    // Every row changes at least one line, so blfAlert was emitted. Only its last value is
    // compared.
    QCOMPARE(alerts.last().first().toBool(), alert);
}

void BlfHandlersTest::dropIsAllowedOnlyWhenATransferCanWork_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byDrag");
    QTest::addColumn<bool>("allowed");
    // A drop is allowed only for one numeric id of a call that is connected or held, with
    // transfer-by-drag on, onto a contact that has a usable address or number. A ringing call, no
    // call, two ids, an address of spaces and no target are refused.
    QTest::newRow("a call onto a member") << "in call" << "4" << "cleo" << true << true;
    QTest::newRow("a held call") << "held" << "4" << "cleo" << true << true;
    QTest::newRow("two items") << "in call" << "4,1" << "cleo" << true << false;
    QTest::newRow("transfer by drag off") << "in call" << "4" << "cleo" << false << false;
    QTest::newRow("a call still ringing") << "ringing" << "4" << "cleo" << true << false;
    QTest::newRow("no call") << "none" << "4" << "cleo" << true << false;
    QTest::newRow("not an id") << "in call" << "eve" << "cleo" << true << false;
    QTest::newRow("a contact at its own address") << "in call" << "4" << "address" << true << true;
    QTest::newRow("a contact reached by number") << "in call" << "4" << "number" << true << true;
    QTest::newRow("a blank address") << "in call" << "4" << "blank" << true << false;
    QTest::newRow("no target") << "in call" << "4" << "" << true << false;
}

void BlfHandlersTest::dropIsAllowedOnlyWhenATransferCanWork()
{
    QFETCH(QString, situation);
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(bool, byDrag);
    QFETCH(bool, allowed);
    TestSupport::Environment env;
    Team team;
    Kivo::Controllers::CommunicationSession* session = callEve(team, situation);
    // callEve gives null only for "none". Any other failure to reach the wanted state fails here.
    QCOMPARE(session != nullptr, situation != "none");

    IContact* contact = nullptr;
    // cleo is a team member. Other targets are temporary contacts with one property from the table
    // below.
    if (target == "cleo") {
        contact = team.member(2);
    } else if (!target.isEmpty()) {
        contact = team.session->contactsManager()->createTemporaryContact(this);
        const QHash<QString, QPair<Kivo::Contacts::Properties::Key, QString>> details = {
            {"address", {Kivo::Contacts::Properties::Address, "ivy@blf.example"}},
            {"number", {Kivo::Contacts::Properties::MobileNumber, "+15550123"}},
            {"blank", {Kivo::Contacts::Properties::Address, "   "}}};
        contact->setProperty(details.value(target).first, details.value(target).second);
    }
    // byDrag is the handler's transfer-by-drag switch. The "transfer by drag off" row turns it
    // off.
    Utils::BlfContactsDragDropHandler handler(team.session->commsSessionController(), team.session->contactsManager(),
                                              byDrag, nullptr);
    QCOMPARE(handler.checkDropAllowed(contact, dragged), allowed);
    // A drop the check refuses asks nothing.
    if (!allowed) {
        // A drop that the check refuses must open no question window.
        handler.handleDrop(contact, dragged);
        QVERIFY(!BlfFixture::shownMessage());
    }
}

void BlfHandlersTest::dropAsksAndTransfersToTheMonitoredLine()
{
    TestSupport::Environment env;
    Team team;
    QVERIFY(callEve(team, "in call"));
    Utils::BlfContactsDragDropHandler handler(team.session->commsSessionController(), team.session->contactsManager(),
                                              true, nullptr);
    // A second drop asks again; the question left open goes when the call ends.
    handler.handleDrop(team.member(1), "4");
    // QPointer notices when the first question is deleted, which the last check relies on.
    QPointer<Dialogs::MessageWindow> toBob = BlfFixture::shownMessage();
    QVERIFY(toBob);
    handler.handleDrop(team.member(2), "4");
    Dialogs::MessageWindow* question = nullptr;
    // The second question is found among the top-level windows as whichever message window is not
    // the first one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* message = qobject_cast<Dialogs::MessageWindow*>(widget); message && message != toBob)
            question = message;
    }
    QVERIFY(question && question->isVisible());
    QCOMPARE(question->windowTitle(), QString("Transfer"));
    // The question names the call's party and the target contact by their display names.
    QCOMPARE(question->findChild<QLabel*>("messageText")->text(), QString("Do you want to transfer Eve Stone to Cleo Park?"));
    QPushButton* transfer = nullptr;
    for (QPushButton* button : question->findChildren<QPushButton*>()) {
        if (button->text() == "Transfer")
            transfer = button;
    }
    QVERIFY(transfer);
    // The spy is set up before the click, so the update that reports the transfer cannot be
    // missed.
    QSignalSpy updates(&Kivo::Simulation::Service::shared(), &Kivo::Simulation::Service::callUpdated);
    QTest::mouseClick(transfer, Qt::LeftButton);
    // The call must end with the reason Transferred in some update, and the log must show the
    // target's monitored line address.
    QTRY_VERIFY(std::any_of(updates.begin(), updates.end(), [](const QList<QVariant>& update) {
        return update.first().value<Kivo::Simulation::Call>().endReason == Kivo::Simulation::CallEnd::Transferred;
    }));
    QVERIFY(env.logs().contains("Transferring the call to cleo@blf.example"));
    // The question still open for the first drop is closed once the transferred call ends.
    QTRY_VERIFY(!toBob || !toBob->isVisible());
}

void BlfHandlersTest::aDropsQuestionNotAnsweredTransferLeavesTheCall_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("box closed") << false;
}

void BlfHandlersTest::aDropsQuestionNotAnsweredTransferLeavesTheCall()
{
    QFETCH(bool, cancel);
    TestSupport::Environment env;
    Team team;
    Kivo::Controllers::CommunicationSession* eve = callEve(team, "in call");
    QVERIFY(eve);
    Utils::BlfContactsDragDropHandler handler(team.session->commsSessionController(), team.session->contactsManager(),
                                              true, nullptr);
    handler.handleDrop(team.member(2), "4");
    QPointer<Dialogs::MessageWindow> question = BlfFixture::shownMessage();
    QVERIFY(question);
    QSignalSpy updates(&Kivo::Simulation::Service::shared(), &Kivo::Simulation::Service::callUpdated);
    if (cancel)
        QTest::mouseClick(question->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    else
        question->close();
    QTRY_VERIFY(!question);
    // Waiting three simulated latencies leaves time for any transfer request to have reached the
    // service and come back.
    QTest::qWait(3 * Kivo::Simulation::Service::shared().latency());
    QVERIFY(!env.logs().contains("Transferring the call"));
    QVERIFY(std::none_of(updates.begin(), updates.end(), [](const QList<QVariant>& update) {
        return update.first().value<Kivo::Simulation::Call>().state == Kivo::Simulation::CallState::Ended;
    }));
    // The call to eve is still connected after the question goes away.
    QCOMPARE(eve->getCall()->getCallState(), CallBasePtr::InCall);
}

// QTEST_MAIN creates a QApplication, which the message windows and mouse clicks need.
QTEST_MAIN(BlfHandlersTest)
#include "tst_blf_handlers.moc"
