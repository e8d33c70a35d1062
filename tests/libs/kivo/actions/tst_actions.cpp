/*
 * Checks, with Qt Test, how action providers build, enable and trigger contact and conversation
 * actions, and how the communications controller carries them out. Helpers at the top build a
 * config, list a provider's action ids and log its actionTriggered reports; each data function
 * feeds rows to its test of the same name through QFETCH. Most tests sign in through
 * ConversationFixture, create a provider from an ActionsProviderFactory, and call
 * setAcceptedActions and then setActionSource. They then trigger through the provider or hand an
 * ActionData straight to CommsSessionController::actionTriggered. Effects on the simulated service
 * are awaited with QTRY macros, and sessions that may be deleted are held in QPointer.
 */
#include "conversation_fixture.h"
#include "support/url_catcher.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/ActionsProviderFactory.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Utils/DesktopLauncher.h>
#include <Kivo/Vyx/SupplementaryServicesController.h>

#include <QAction>
#include <QMap>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Kivo::Actions::Action;
using Kivo::Actions::ActionData;
using Kivo::Actions::Provider;
using Kivo::Actions::Source;

using ConfigItems = QHash<int, QVariant>;

namespace {

// A source that names the e-mail action itself.
class MailSource : public Source
{
public:
    // The source contributes this one action of its own, so a non-exclusive provider can be seen
    // to add it to the accepted ones.
    QList<ActionData> actionsData() const override { return {ActionData(Action::Email)}; }
    int sourceType() const override { return 1; }
};

// Collects the ids in the order getActions returns them, so a QCOMPARE against a list also checks
// ordering and catches duplicates.
QList<int> idsOf(const Provider& provider)
{
    QList<int> ids;
    for (const Action* action : provider.getActions())
        ids << action->getId();
    return ids;
}

// One logged report of Provider::actionTriggered, copied out at emit time because the signal
// passes references that a QSignalSpy cannot store.
struct Triggered
{
    int id = 0;
    int propertyType = 0;
    // The source's object, compared by address with the object given as source; it is not owned
    // here.
    QObject* object = nullptr;
};

// Records what the provider reports; signals with reference arguments cannot be queued
// into a QSignalSpy.
void recordTriggers(Provider& provider, QList<Triggered>& log)
{
    // The lambda captures the log by reference, so the log must outlive the provider's emissions;
    // every caller declares it in the same test scope as the provider.
    QObject::connect(&provider, &Provider::actionTriggered, [&log](ActionData& data, Source& source) {
        log.append({data.getId(), data.getPropertyType(), source.sourceObject()});
    });
}

// Builds an in-memory config document from key/value items; the file name is passed along with it.
// An empty hash gives a config with no items set.
std::unique_ptr<Kivo::Configuration::Config> configWith(const QHash<int, QVariant>& items)
{
    Kivo::Configuration::Config::Document document;
    document.items = items;
    return std::make_unique<Kivo::Configuration::Config>("config_test.xml", document);
}

} // namespace

// Each private slot is run by QTEST_MAIN, and a slot with a matching _data slot is run once per
// row it adds.
class ActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void acceptedActionsAndSourceActions_data();
    void acceptedActionsAndSourceActions();
    void sessionDecidesAvailability_data();
    void sessionDecidesAvailability();
    void linkedQActionFollowsAndTriggers();
    void shareAsksWhileAnotherShareRuns();
    void servicesReadyOnceTheServerInterfaceIsUp();
    void groupLimitReported_data();
    void groupLimitReported();
    void communicationReachesTheContactWhereItCan_data();
    void communicationReachesTheContactWhereItCan();
    void chosenConversationTakesItsOwnActions_data();
    void chosenConversationTakesItsOwnActions();
    void callChoicesAreTheNumbersAContactHas();
    void communicationNeedsSomeoneToReach_data();
    void communicationNeedsSomeoneToReach();
    void applicationMenuCallsTheServicesCodes_data();
    void applicationMenuCallsTheServicesCodes();
    void contactsRoomAndMailAreOfferedWhereTheContactHasThem_data();
    void contactsRoomAndMailAreOfferedWhereTheContactHasThem();
    void conferenceBringsTheContactIntoTheCallGoingOn_data();
    void conferenceBringsTheContactIntoTheCallGoingOn();
};

void ActionsTest::acceptedActionsAndSourceActions_data()
{
    QTest::addColumn<bool>("exclusive");
    QTest::addColumn<QList<int>>("ids");
    // Exclusive: only the accepted actions are listed, and Call, passed twice, appears once.
    QTest::newRow("exclusive") << true << QList<int>({Action::Call});
    // Non-exclusive: the source's Email is appended after the accepted Call.
    QTest::newRow("with the source's") << false << QList<int>({Action::Call, Action::Email});
}

void ActionsTest::acceptedActionsAndSourceActions()
{
    QFETCH(bool, exclusive);
    QFETCH(QList<int>, ids);
    Provider provider;
    MailSource source;
    // The duplicate Call is intentional; the expected lists show it collapsed to a single entry in
    // both rows.
    provider.setAcceptedActions({Action::Call, Action::Call}, exclusive);
    provider.setActionSource(&source);
    QCOMPARE(idsOf(provider), ids);
    // Chat was never accepted, so it can neither be looked up nor triggered; triggerAction reports
    // false rather than emitting.
    QVERIFY(!provider.getActionById(Action::Chat));
    QVERIFY(!provider.triggerAction(Action::Chat));
}

void ActionsTest::sessionDecidesAvailability_data()
{
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<QList<int>>("offered");
    // The application-level actions, in the order the provider lists them when all are available.
    const QList<int> application = {Action::RetrieveParkedCall, Action::RetrieveParkedCallWithPhone, Action::PullCall,
                                    Action::AddContact,         Action::TestCall,                    Action::Queues,
                                    Action::CopyGuestJoinLink};
    // With no config items set, only AddContact survives the session's availability filter.
    QTest::newRow("nothing configured") << ConfigItems() << QList<int>({Action::AddContact});
    QTest::newRow("parked calls") << ConfigItems({{85, true}, {80, true}})
                                  << QList<int>({Action::RetrieveParkedCall, Action::AddContact});
    // With all six items set, the first six entries are offered, e.g. RetrieveParkedCall through
    // Queues, and CopyGuestJoinLink at index 6 is still left out.
    QTest::newRow("everything") << ConfigItems({{85, true}, {80, true}, {388, true}, {79, true}, {71, true},
                                                         {427, true}})
                                << application.mid(0, 6);
}

void ActionsTest::sessionDecidesAvailability()
{
    QFETCH(ConfigItems, items);
    QFETCH(QList<int>, offered);
    // The config must outlive the session, which takes a raw pointer to it.
    auto config = configWith(items);
    Kivo::Sessions::SessionManagerBase session("alice@test.example", "Alice", config.get(), nullptr);
    Kivo::Actions::ActionsProviderFactory factory(&session, session.contactsManager(), nullptr);
    // true asks for a global provider, one not bound to a contact; the next line checks that flag.
    std::unique_ptr<Provider> provider(factory.createActionsProvider(nullptr, true));
    QVERIFY(provider->isGlobal());
    // The accepted ids are given as plain numbers and non-exclusively; which ones come out is
    // decided by the session and compared with the named lists of the row.
    provider->setAcceptedActions({22, 23, 24, 17, 25, 32, 30}, false);
    QCOMPARE(idsOf(*provider), offered);
}

void ActionsTest::linkedQActionFollowsAndTriggers()
{
    Provider provider;
    Kivo::Contacts::IContact contact(7, "Bob Lind");
    // Exclusive with no source actions, so CopyPhoneNumber is the provider's only action.
    provider.setAcceptedActions({Action::CopyPhoneNumber}, true);
    provider.setActionSource(&contact);
    Action* copy = provider.getActionById(Action::CopyPhoneNumber);
    QVERIFY(copy);
    // The property type set here must travel unchanged into the triggered report checked below.
    copy->setPropertyType(21);
    QList<Triggered> log;
    recordTriggers(provider, log);

    QAction entry;
    // Linking fails for an id the provider does not hold, and leaves the QAction unlinked.
    QVERIFY(!provider.linkQAction(&entry, Action::Chat));
    QVERIFY(provider.linkQAction(&entry, Action::CopyPhoneNumber));
    // Enabled state flows from the engine action to the linked QAction in both directions of
    // change.
    copy->setEnabled(false);
    QVERIFY(!entry.isEnabled());
    copy->setEnabled(true);
    QVERIFY(entry.isEnabled());
    // Triggering the QAction goes through the provider: one report carrying the action's id, its
    // property type and the contact as source object.
    entry.trigger();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().id, int(Action::CopyPhoneNumber));
    QCOMPARE(log.first().propertyType, 21);
    QCOMPARE(log.first().object, &contact);

    // The engine action gone with its provider, the QAction is left alone.
    delete copy;
    // Triggering again after the deletion adds no report and must not crash.
    entry.trigger();
    QCOMPARE(log.size(), 1);
}

void ActionsTest::shareAsksWhileAnotherShareRuns()
{
    auto config = configWith({});
    Kivo::Sessions::SessionManagerBase session("alice@test.example", "Alice", config.get(), nullptr);
    Kivo::Actions::ActionsProviderFactory factory(&session, session.contactsManager(), nullptr);
    // false asks for a provider bound to a source rather than a global one.
    std::unique_ptr<Provider> provider(factory.createActionsProvider(nullptr, false));
    Kivo::Contacts::IContact contact(7, "Bob Lind");
    // The contact needs an address to be shareable to; without it ShareDesktop would have nobody
    // to reach.
    contact.setProperty(Kivo::Contacts::Properties::Address, "bob@test.example");
    provider->setAcceptedActions({Action::ShareDesktop}, true);
    provider->setActionSource(&contact);
    QList<Triggered> log;
    recordTriggers(*provider, log);
    // Filled by actionConfirmationRequired; the provider asks instead of reporting when the
    // trigger needs the user's consent.
    QList<Action*> confirmations;
    connect(provider.get(), &Provider::actionConfirmationRequired,
            [&confirmations](Action& action) { confirmations << &action; });

    // With no other share running, the trigger is reported at once and nothing is asked.
    QVERIFY(provider->triggerAction(Action::ShareDesktop));
    QCOMPARE(log.size(), 1);
    QVERIFY(confirmations.isEmpty());

    // Another web collaboration session, with a different party, now runs; the next share must ask
    // first.
    session.commsSessionController()->createWebCollabSession({"chiara@test.example"});
    QVERIFY(provider->triggerAction(Action::ShareDesktop));
    QCOMPARE(log.size(), 1);
    QCOMPARE(confirmations.size(), 1);
    // Rejecting the confirmation drops the trigger; triggering the same Action afterwards goes
    // through and adds the second report.
    confirmations.first()->reject();
    QCOMPARE(log.size(), 1);
    confirmations.first()->trigger();
    QCOMPARE(log.size(), 2);
}

void ActionsTest::servicesReadyOnceTheServerInterfaceIsUp()
{
    // Three config items are set; the services controller is checked against them after startup.
    auto config = configWith({{193, true}, {199, true}, {202, true}});
    Kivo::Sessions::SessionManagerBase session("alice@test.example", "Alice", config.get(), nullptr);
    Kivo::Vyx::SupplementaryServicesController* services = session.supplementaryServicesController();
    QVERIFY(services);
    QSignalSpy ready(services, &Kivo::Vyx::SupplementaryServicesController::servicesReady);
    // Starting the sub-sessions brings the server interface up asynchronously, so the readiness
    // signal is awaited rather than checked at once.
    session.startSubSessions(0);
    QTRY_COMPARE(ready.count(), 1);
    // Two services are reported for the three items set.
    QCOMPARE(services->servicesCount(), 2);
    session.stopSubSessions();
    session.startSubSessions(0);
    // Reconnecting does not announce the services again.
    QSignalSpy connected(&session, &Kivo::Sessions::SessionManagerBase::subSessionStateChanged);
    // Waiting for three state changes gives the reconnect time to finish before checking that
    // servicesReady did not fire a second time.
    QTRY_COMPARE(connected.count(), 3);
    QCOMPARE(ready.count(), 1);
}

void ActionsTest::groupLimitReported_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("contacts");
    QTest::addColumn<int>("errors");
    QTest::addColumn<bool>("adding");
    // Ten contacts is within the limit of 10; the error only comes at eleven.
    QTest::newRow("call, at the limit") << int(Action::Call) << 10 << 0 << false;
    QTest::newRow("call, over the limit") << int(Action::Call) << 11 << 1 << false;
    // A conference over the limit reports the same limit with the adding flag set.
    QTest::newRow("conference, over the limit") << int(Action::Conference) << 11 << 1 << true;
    // An action that starts no communication is not checked against the limit at all.
    QTest::newRow("not a communication") << int(Action::SetFavorite) << 11 << 0 << false;
}

void ActionsTest::groupLimitReported()
{
    QFETCH(int, id);
    QFETCH(int, contacts);
    QFETCH(int, errors);
    QFETCH(bool, adding);
    auto config = configWith({});
    Kivo::Sessions::SessionManagerBase session("alice@test.example", "Alice", config.get(), nullptr);
    Kivo::Controllers::CommsSessionController* comms = session.commsSessionController();
    QSignalSpy refused(comms, &Kivo::Controllers::CommsSessionController::groupCommunicationError);
    // Parent of every created contact, so they are deleted when the test row ends.
    QObject owner;
    QList<QObject*> selection;
    for (int i = 0; i < contacts; ++i)
        selection << new Kivo::Contacts::IContact(100 + i, QString("Contact %1").arg(i), &owner);
    // Several contacts selected together form one composite source, the group the limit is checked
    // on.
    Kivo::Actions::ContactSourceComposite source(selection);
    ActionData data(id);
    // The action is handed straight to the controller, bypassing any provider.
    comms->actionTriggered(data, source);
    QCOMPARE(refused.count(), errors);
    if (errors) {
        // The error carries the limit, 10, and whether contacts were being added to a call.
        QCOMPARE(refused.first().at(0).toInt(), 10);
        QCOMPARE(refused.first().at(1).toBool(), adding);
    }
}

void ActionsTest::communicationReachesTheContactWhereItCan_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QString>("reached");
    using Key = Kivo::Contacts::Properties::Key;
    // No number picked (0): the address wins over the work number.
    QTest::newRow("its address") << "eve@test.example" << "+15550171" << "" << 0 << "eve@test.example";
    // The mobile number is picked explicitly, so it is reached even though an address exists.
    QTest::newRow("the number picked") << "eve@test.example" << "+15550171" << "+15550172" << int(Key::MobileNumber)
                                       << "+15550172";
    // No address and an empty work number: the first non-empty number, the mobile, is used.
    QTest::newRow("no address: its number") << "" << "" << "+15550172" << 0 << "+15550172";
    // Nothing to reach: no session is created at all.
    QTest::newRow("nothing to reach it at") << "" << "" << "" << 0 << "";
}

// A call reaches a contact at the number picked among its choices, else at its address, else at
// its first number; with none of them nothing is started.
void ActionsTest::communicationReachesTheContactWhereItCan()
{
    QFETCH(QString, address);
    QFETCH(QString, work);
    QFETCH(QString, mobile);
    QFETCH(int, picked);
    QFETCH(QString, reached);
    // Signs in against the simulated service; every check below depends on it being ready.
    ConversationFixture::SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Contacts::IContact contact(900, "Eve Adams");
    contact.setProperty(Kivo::Contacts::Properties::Address, address);
    contact.setProperty(Kivo::Contacts::Properties::WorkNumber, work);
    contact.setProperty(Kivo::Contacts::Properties::MobileNumber, mobile);
    Kivo::Actions::ContactSourceComposite source({&contact});
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    QSignalSpy placed(&ConversationFixture::service(), &Kivo::Simulation::Service::outgoingCall);
    // The second argument is the picked property; 0 means none was picked.
    ActionData data(Action::Call, picked);
    signedIn.comms()->actionTriggered(data, source);
    if (reached.isEmpty()) {
        // Checked at once, without waiting: a refused call must not create a session at all.
        QCOMPARE(created.count(), 0);
        return;
    }
    QTRY_COMPARE(placed.count(), 1);
    // The second argument of outgoingCall is the address the service was asked to call.
    QCOMPARE(placed.first().at(1).toString(), reached);
}

void ActionsTest::chosenConversationTakesItsOwnActions_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("video");
    // VideoCall on an active audio call adds video to it rather than calling again.
    QTest::newRow("video call adds video") << int(Action::VideoCall) << true;
    // Call and CallFromPhone on a chosen active call end it.
    QTest::newRow("call hangs up") << int(Action::Call) << false;
    QTest::newRow("call from phone hangs up") << int(Action::CallFromPhone) << false;
}

// With one conversation chosen, a call action acts on its call ("Add Video", "Hang Up") and
// calls its party no second time.
void ActionsTest::chosenConversationTakesItsOwnActions()
{
    QFETCH(int, id);
    QFETCH(bool, video);
    ConversationFixture::SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    // false asks for an audio call; the test waits for it to become active before choosing it.
    signedIn.comms()->createCall({QString::fromLatin1(ConversationFixture::Bob)}, false);
    QTRY_COMPARE(created.count(), 1);
    // The session comes from the creation the spy recorded.
    Kivo::Controllers::CommunicationSession* session = ConversationFixture::nextSession(created);
    QTRY_VERIFY(session->callActive() && session->getCall()->getCallState() == 3);
    // Created only now, so calls placed to start the conversation are not counted.
    QSignalSpy placed(&ConversationFixture::service(), &Kivo::Simulation::Service::outgoingCall);
    // The source is the conversation itself, not its party; this is what makes call actions act on
    // the call.
    Kivo::Actions::ActiveCommsSourceComposite chosen({session});
    ActionData data(id);
    signedIn.comms()->actionTriggered(data, chosen);
    // A conversation whose call ends goes: it is watched, not read after it went.
    const QPointer<Kivo::Controllers::CommunicationSession> watched(session);
    // The QPointer becoming null is accepted as the call having ended.
    if (video)
        QTRY_VERIFY(watched && watched->getCall()->isVideoCall());
    else
        QTRY_VERIFY(!watched || !watched->callActive());
    // No new outgoing call and no new session: the action acted on the existing call only.
    QCOMPARE(placed.count(), 0);
    QCOMPARE(created.count(), 1);
}

// The choices of a call for one contact are the numbers it has, none of the empty ones.
void ActionsTest::callChoicesAreTheNumbersAContactHas()
{
    Provider provider;
    Kivo::Contacts::IContact contact(7, "Bob Lind");
    contact.setProperty(Kivo::Contacts::Properties::WorkNumber, "+15550101");
    contact.setProperty(Kivo::Contacts::Properties::HomeNumber, "  ");
    contact.setProperty(Kivo::Contacts::Properties::MobileNumber, "+15550102");
    provider.setAcceptedActions({Action::Call}, true);
    provider.setActionSource(&contact);
    const Action* call = provider.getActionById(Action::Call);
    QVERIFY(call);
    // Sub actions are the property keys of the numbers: the whitespace-only home number is
    // dropped, and work and mobile remain in that order.
    QCOMPARE(call->getSubActions(),
             QList<int>({Kivo::Contacts::Properties::WorkNumber, Kivo::Contacts::Properties::MobileNumber}));
}

namespace {

// What the actions are offered for, as the main window's lists and windows hand it over.
enum class Chosen
{
    Reachable,      // a listed contact with an address
    Unreachable,    // a typed text that names no number: a contact with nothing to reach
    Nothing,        // an empty selection
    Conversation,   // a chat going on with a listed contact
    Room,           // a room's conversation: nobody's party
    RoomWindow,     // the room's conversation as its own window offers its actions
    HistoryNobody,  // a history row of a room: a row without a contact
    TogetherNobody, // a typed text and a room's conversation chosen together (Ctrl)
};

} // namespace

// Registers Chosen with the meta-type system so that addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Chosen)

void ActionsTest::communicationNeedsSomeoneToReach_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Chosen>("chosen");
    QTest::addColumn<bool>("offered");
    // Each source kind with the row-name fragment it contributes.
    const struct
    {
        const char* name;
        Chosen chosen;
    } sources[] = {{"reachable", Chosen::Reachable},
                   {"unreachable", Chosen::Unreachable},
                   {"nothing chosen", Chosen::Nothing},
                   {"a conversation", Chosen::Conversation},
                   {"a room's conversation", Chosen::Room},
                   {"a room's window", Chosen::RoomWindow},
                   {"a history row without a contact", Chosen::HistoryNobody},
                   {"nobody to reach among contacts and conversations", Chosen::TogetherNobody}};
    // Each communication action with its row-name fragment.
    const struct
    {
        const char* name;
        int id;
    } actions[] = {{"chat", Action::Chat},
                   {"call", Action::Call},
                   {"call from phone", Action::CallFromPhone},
                   {"video call", Action::VideoCall},
                   {"share desktop", Action::ShareDesktop},
                   {"conference", Action::Conference},
                   {"transfer", Action::Transfer}};
    // Every action is paired with every source, 7 times 8, giving 56 rows named e.g. "call, a
    // room's window".
    for (const auto& action : actions) {
        for (const auto& source : sources) {
            // A room's chat is ended there ("End Chat"); nothing else in it reaches anybody.
            const bool room = source.chosen == Chosen::Room || source.chosen == Chosen::RoomWindow;
            // Only a reachable contact or a one-to-one conversation offers everything; a room
            // offers Chat only, so "chat, a room's conversation" expects true and "call, a room's
            // conversation" false.
            const bool offered = source.chosen == Chosen::Reachable || source.chosen == Chosen::Conversation
                                 || (room && action.id == Action::Chat);
            QTest::addRow("%s, %s", action.name, source.name) << action.id << source.chosen << offered;
        }
    }
}

// With a call to Dev going on (so that there is something to conference into and to transfer),
// each communication is offered only where it reaches somebody, and a gesture on one that is not
// offered starts nothing.
void ActionsTest::communicationNeedsSomeoneToReach()
{
    QFETCH(int, id);
    QFETCH(Chosen, chosen);
    QFETCH(bool, offered);
    ConversationFixture::SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Controllers::CommsSessionController* comms = signedIn.comms();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    // Dev's call gives Conference and Transfer something to act on, and it must survive every row.
    comms->createCall({QString::fromLatin1(ConversationFixture::Dev)}, false);
    QTRY_COMPARE(created.count(), 1);
    // Held in a QPointer so the final check can tell whether the call was torn down.
    const QPointer<Kivo::Controllers::CommunicationSession> call = ConversationFixture::nextSession(created);
    QTRY_VERIFY(call && call->callActive() && call->getCall()->getCallState() == 3);
    Kivo::Contacts::IContact* bob = nullptr;
    // Contacts load asynchronously after sign-in, so Bob is looked up until found.
    QTRY_VERIFY((bob = signedIn.contacts()->findByAddress(ConversationFixture::Bob)));

    QObject owner;
    // A temporary contact with an empty work number stands for a typed text that names no number;
    // owner deletes it.
    const auto typedText = [&signedIn, &owner] {
        Kivo::Contacts::IContact* typed = signedIn.contacts()->createTemporaryContact(&owner);
        typed->setProperty(Kivo::Contacts::Properties::WorkNumber, QString());
        return typed;
    };
    Kivo::Controllers::CommunicationSession* conversation = nullptr;
    // These choices need a conversation besides Dev's call: a one-to-one chat with Bob, or the
    // room's group chat.
    if (chosen == Chosen::Conversation || chosen == Chosen::Room || chosen == Chosen::RoomWindow
        || chosen == Chosen::TogetherNobody) {
        if (chosen == Chosen::Conversation)
            comms->createChat(QStringList{QString::fromLatin1(ConversationFixture::Bob)});
        else
            comms->createGroupChat(ConversationFixture::Design);
        // Two creations: Dev's call and now the conversation.
        QTRY_COMPARE(created.count(), 2);
        // Index 1 takes the session of the second creation, the conversation.
        conversation = ConversationFixture::nextSession(created, 1);
        QTRY_VERIFY(conversation->chatActive());
    }
    // Owns the composite source where one is built; for RoomWindow it stays empty.
    std::unique_ptr<Source> made;
    switch (chosen) {
    case Chosen::Reachable:
        made = std::make_unique<Kivo::Actions::ContactSourceComposite>(QList<QObject*>{bob});
        break;
    case Chosen::Unreachable:
        made = std::make_unique<Kivo::Actions::ContactSourceComposite>(QList<QObject*>{typedText()});
        break;
    case Chosen::Nothing:
        made = std::make_unique<Kivo::Actions::ContactSourceComposite>(QList<QObject*>{});
        break;
    case Chosen::RoomWindow:
        break;
    case Chosen::Conversation:
    case Chosen::Room:
        made = std::make_unique<Kivo::Actions::ActiveCommsSourceComposite>(QList<QObject*>{conversation});
        break;
    // A group chat history row has no contact behind it, as the check inside this case confirms.
    case Chosen::HistoryNobody: {
        Kivo::Models::TimelineEntry::Data row;
        row.type = Kivo::Models::TimelineEntry::ChatEntry;
        row.subType = Kivo::Models::TimelineEntry::GroupChat;
        row.remote = ConversationFixture::Design;
        row.title = "Design";
        auto* entry = new Kivo::Models::TimelineEntry(row, &owner);
        QVERIFY(!entry->getContact());
        made = std::make_unique<Kivo::Actions::ContactSourceComposite>(QList<QObject*>{entry});
        break;
    }
    case Chosen::TogetherNobody:
        // Combines the typed-text contact and the room conversation; both parts are parented to
        // owner, and the outer composite is owned by made.
        made = std::make_unique<Kivo::Actions::MixedSourceComposite>(
            nullptr, new Kivo::Actions::ContactSourceComposite({typedText()}, &owner),
            new Kivo::Actions::ActiveCommsSourceComposite({conversation}, &owner));
        break;
    }
    // With no composite built, the conversation itself serves as the source, as its own window
    // would hand it over.
    Source* source = made ? made.get() : conversation;

    Kivo::Actions::ActionsProviderFactory factory(signedIn.session(), signedIn.session()->contactsManager(), nullptr);
    std::unique_ptr<Provider> provider(factory.createActionsProvider(nullptr, false));
    // Exclusive, so the provider holds exactly the action under test.
    provider->setAcceptedActions({id}, true);
    provider->setActionSource(source);
    Action* action = provider->getActionById(id);
    // A missing action would mean the session does not offer it at all, which is a different
    // failure from being disabled.
    QVERIFY2(action, "the session offers the action");
    QCOMPARE(action->isEnabled(), offered);
    // Offered actions stop here; the rest of the test checks that a disabled one does nothing when
    // triggered anyway.
    if (offered)
        return;
    QList<Triggered> log;
    recordTriggers(*provider, log);
    QSignalSpy placed(&ConversationFixture::service(), &Kivo::Simulation::Service::outgoingCall);
    int asked = 0;
    // Counts any request to confirm holding a call, and accepts it so a request cannot stall the
    // test.
    connect(signedIn.session()->callController(), &Kivo::MediaEngine::CallControllerBase::confirmCall,
            [&asked](const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&, bool& ok) {
                ++asked;
                ok = true;
            });
    // Sessions so far, to show below that no new one is created.
    const int conversations = int(created.count());
    // triggerAction still returns true for a disabled action, but the provider reports nothing.
    QVERIFY(provider->triggerAction(id));
    QVERIFY(log.isEmpty());
    // Handed to the engine all the same (by a menu that does not ask first), it starts nothing
    // and asks nothing: no question whether to hold Dev's call for a call to nobody.
    ActionData data(id);
    comms->actionTriggered(data, *source);
    QCOMPARE(asked, 0);
    QCOMPARE(created.count(), conversations);
    QCOMPARE(placed.count(), 0);
    // Dev's call is neither ended nor disturbed by the refused action.
    QVERIFY(call && call->callActive());
}

namespace {

// The application menu's source: it names nobody.
class ApplicationMenu : public Source
{
public:
    // No actions of its own, so only the accepted application actions are listed.
    QList<ActionData> actionsData() const override { return {}; }
    int sourceType() const override { return 9; }
};

} // namespace

void ActionsTest::applicationMenuCallsTheServicesCodes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("bobParked");
    QTest::addColumn<QStringList>("elsewhere");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("fromPhone");
    // Whom the service connects the call to; empty: it refuses the call.
    QTest::addColumn<QString>("connected");
    // Party addresses from the fixture, compared with what the simulated service connects.
    const QString bob = ConversationFixture::Bob;
    const QString chiara = ConversationFixture::Chiara;
    const QString dev = ConversationFixture::Dev;
    const QString retrieval = Kivo::Simulation::Service::ParkRetrievalCode;
    const QString pull = Kivo::Simulation::Service::CallPullCode;
    // Bob is parked, so the retrieval code connects to him.
    QTest::newRow("retrieve, Bob parked") << int(Action::RetrieveParkedCall) << true << QStringList() << retrieval
                                          << false << bob;
    // Only a call elsewhere and nothing parked: retrieval is refused.
    QTest::newRow("retrieve, only a call elsewhere") << int(Action::RetrieveParkedCall) << false << QStringList{dev}
                                                     << retrieval << false << QString();
    // The same code dialled on the phone, with Bob parked.
    QTest::newRow("retrieve on the phone, Bob parked") << int(Action::RetrieveParkedCallWithPhone) << true
                                                       << QStringList() << retrieval << true << bob;
    QTest::newRow("retrieve on the phone, nothing parked") << int(Action::RetrieveParkedCallWithPhone) << false
                                                           << QStringList() << retrieval << true << QString();
    // Pull takes the last call listed elsewhere, Dev; Chiara stays.
    QTest::newRow("pull, the newest of two elsewhere") << int(Action::PullCall) << true << QStringList{chiara, dev}
                                                       << pull << false << dev;
    // A parked call alone gives Pull nothing to take, so it is refused.
    QTest::newRow("pull, only a parked call") << int(Action::PullCall) << true << QStringList() << pull << false
                                              << QString();
}

// "Retrieve Parked Call" (here or on the phone) and "Pull Call" of the main window's menu call
// the service's codes, which connect the call to the one they take or refuse it: the refusal
// comes as the server's 403 for the code, and the call ends.
void ActionsTest::applicationMenuCallsTheServicesCodes()
{
    QFETCH(int, id);
    QFETCH(bool, bobParked);
    QFETCH(QStringList, elsewhere);
    QFETCH(QString, code);
    QFETCH(bool, fromPhone);
    QFETCH(QString, connected);
    // Config items are passed at sign-in so the global provider offers these menu actions.
    ConversationFixture::SignedIn signedIn({{85, true}, {80, true}, {388, true}, {79, true}});
    QVERIFY(signedIn.isReady());
    Kivo::Simulation::Control control = ConversationFixture::control();
    // The injected state must be mirrored by the service before the menu acts, hence the two waits
    // below.
    if (bobParked)
        QVERIFY(control.injectParkedCall(ConversationFixture::Bob));
    for (const QString& party : elsewhere)
        QVERIFY(control.injectCallElsewhere(party));
    QTRY_COMPARE(ConversationFixture::service().callsElsewhere(), elsewhere);
    QTRY_COMPARE(ConversationFixture::service().parkedParty(QString()).isEmpty(), !bobParked);

    Kivo::Actions::ActionsProviderFactory factory(signedIn.session(), signedIn.session()->contactsManager(), nullptr);
    // A global provider, as the main window's menu uses.
    std::unique_ptr<Provider> provider(factory.createActionsProvider(nullptr, true));
    provider->setAcceptedActions({Action::RetrieveParkedCall, Action::RetrieveParkedCallWithPhone, Action::PullCall},
                                 true);
    ApplicationMenu menu;
    provider->setActionSource(&menu);
    Kivo::Controllers::CommsSessionController* comms = signedIn.comms();
    // Connecting the provider to the controller makes triggerAction reach the engine, as the menu
    // would.
    connect(provider.get(), &Provider::actionTriggered, comms,
            &Kivo::Controllers::CommsSessionController::actionTriggered);
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QSignalSpy refused(signedIn.session()->callController(),
                       &Kivo::MediaEngine::CallControllerBase::addingParticipantCallToConferenceFailed);

    QVERIFY(provider->triggerAction(id));
    // The session is created synchronously by the trigger, before any network outcome.
    QCOMPARE(created.count(), 1);
    const QPointer<Kivo::Controllers::CommunicationSession> session = ConversationFixture::nextSession(created);
    // A reference to the call is kept so its end reason can be read after the session is gone.
    const Kivo::MediaEngine::Call call = session->getCallRef();
    QCOMPARE(call->getRemoteAddress(), code);
    // An audio call, dialled as a number: its party is named by the code.
    QCOMPARE(call->getCallType(),
             fromPhone ? Kivo::MediaEngine::CallBasePtr::VyxCall : Kivo::MediaEngine::CallBasePtr::AudioCall);
    QCOMPARE(call->getRemoteUri()->Username().toQString(), code);
    // Refused rows: the session ends, one 403 failure names the code, and the call ends as failed.
    if (connected.isEmpty()) {
        QTRY_VERIFY(!session);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first(), QVariantList({403, code}));
        QCOMPARE(call->getEndReason(), Kivo::MediaEngine::CallBasePtr::CallFailed);
        // What the code did not take stays where it was.
        QCOMPARE(ConversationFixture::service().parkedParty(QString()).isEmpty(), !bobParked);
        QCOMPARE(ConversationFixture::service().callsElsewhere(), elsewhere);
        return;
    }
    // Accepted rows: the call reaches InCall and the service records whom it connected to.
    QTRY_COMPARE(call->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);
    QCOMPARE(ConversationFixture::service().call(call->getCallId())->connectedTo, connected);
    QCOMPARE(refused.count(), 0);
    // The call taken is gone from where it was, the others stay.
    const bool pulled = id == Action::PullCall;
    // Pull leaves the parked call alone, and retrieval empties it; e.g. pulling with Bob parked
    // still shows him parked.
    QCOMPARE(ConversationFixture::service().parkedParty(QString()).isEmpty(), pulled ? !bobParked : true);
    // Pull removes the last call elsewhere: {Chiara, Dev} becomes {Chiara}; retrieval leaves the
    // list as it was.
    QCOMPARE(ConversationFixture::service().callsElsewhere(),
             pulled ? elsewhere.mid(0, elsewhere.size() - 1) : elsewhere);
    // The call is closed and its session awaited gone, so no call lingers into the next row.
    call->close();
    QTRY_VERIFY(!session);
}

namespace {

// Bob has a My Room; Chiara has none.
const QByteArray RoomOwners = R"({ "accounts": [
  { "user": "alice@test.example", "password": "a", "displayName": "Alice Carter", "domain": "test.example",
    "contacts": [
      { "id": 1, "name": "Bob Lind", "address": "bob@test.example", "presence": 7 },
      { "id": 2, "name": "Chiara Rossi", "address": "chiara@test.example", "presence": 7 } ] },
  { "user": "bob@test.example", "password": "b", "displayName": "Bob Lind",
    "myRoom": { "conferenceId": "5811" } } ] })";

} // namespace

void ActionsTest::contactsRoomAndMailAreOfferedWhereTheContactHasThem_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("email");
    // What the action opens: the room's chat, or the mail link; empty: it is not offered.
    QTest::addColumn<QString>("opened");
    const QString bob = ConversationFixture::Bob;
    const QString chiara = ConversationFixture::Chiara;
    // Bob's room is opened under its own conversation name.
    QTest::newRow("join room, Bob's") << int(Action::JoinRoom) << bob << "" << "bob@myroom.test.example";
    // Chiara has no room in the accounts, so JoinRoom is not offered.
    QTest::newRow("join room, Chiara has none") << int(Action::JoinRoom) << chiara << "" << "";
    // Surrounding spaces are trimmed before the address becomes a mailto link.
    QTest::newRow("email, an address") << int(Action::Email) << chiara << " chiara.rossi@mail.example "
                                       << "mailto:chiara.rossi@mail.example";
    // No email property set: Email is not offered.
    QTest::newRow("email, a listed contact without one") << int(Action::Email) << bob << "" << "";
    // An address carrying a query is not offered, nor is a list of two.
    QTest::newRow("email, an address with more in it") << int(Action::Email) << bob << "bob@x.example?cc=eve"
                                                       << "";
    QTest::newRow("email, two addresses") << int(Action::Email) << bob << "bob@x.example, eve@y.example" << "";
    // No mail program could tell where such an address leads.
    QTest::newRow("email, two at signs") << int(Action::Email) << bob << "bob@x@y.example" << "";
}

// A contact's menu offers its My Room and an e-mail to it only where it has them, and choosing
// one enters the room or writes the mail; the service holds no hangouts to offer.
void ActionsTest::contactsRoomAndMailAreOfferedWhereTheContactHasThem()
{
    QFETCH(int, id);
    QFETCH(QString, who);
    QFETCH(QString, email);
    QFETCH(QString, opened);
    // Signs in with the account data above, which gives Bob a room.
    ConversationFixture::SignedIn signedIn({}, RoomOwners);
    QVERIFY(signedIn.isReady());
    Kivo::Contacts::IContact* contact = nullptr;
    // The listed contact is awaited even in email rows, so contacts are loaded before the
    // temporary one replaces it.
    QTRY_VERIFY((contact = signedIn.contacts()->findByAddress(who)));
    // A person found in the directory, with the address it lists there.
    QObject owner;
    // Email rows use a directory-style temporary contact carrying the given email text.
    if (!email.isEmpty()) {
        contact = signedIn.contacts()->createTemporaryContact(&owner);
        contact->setProperty(Kivo::Contacts::Properties::Address, who);
        contact->setProperty(Kivo::Contacts::Properties::Email, email);
    }
    Kivo::Actions::ActionsProviderFactory factory(signedIn.session(), signedIn.session()->contactsManager(), nullptr);
    std::unique_ptr<Provider> provider(factory.createActionsProvider(nullptr, false));
    Kivo::Controllers::CommsSessionController* comms = signedIn.comms();
    connect(provider.get(), &Provider::actionTriggered, comms,
            &Kivo::Controllers::CommsSessionController::actionTriggered);
    // JoinHangout is accepted but must not appear, since the service has none to offer.
    provider->setAcceptedActions({id, Action::JoinHangout}, true);
    Kivo::Actions::ContactSourceComposite source({contact});
    provider->setActionSource(&source);
    QVERIFY(!provider->getActionById(Action::JoinHangout));
    const Action* action = provider->getActionById(id);
    QVERIFY(action);
    QCOMPARE(action->isEnabled(), !opened.isEmpty());

    TestSupport::UrlCatcher mail;
    // Replaces the desktop launcher so opened URLs are caught instead of reaching the system.
    Kivo::Utils::DesktopLauncher::setOpener([&mail](const QUrl& url) {
        mail.open(url);
        return true;
    });
    // Restores the default opener on every exit from the test, including failing checks.
    const auto unset = qScopeGuard([] { Kivo::Utils::DesktopLauncher::setOpener({}); });
    // Through the provider, which is connected to the controller above.
    QVERIFY(provider->triggerAction(id));
    // Handed to the engine all the same, an action not offered does nothing either.
    ActionData data(id);
    // A second, direct hand-over; each of the two paths should act once.
    comms->actionTriggered(data, source);
    if (opened.isEmpty()) {
        // A refused action opens no URL and creates no conversation.
        QVERIFY(mail.urls.isEmpty());
        QVERIFY(comms->commsList().isEmpty());
        return;
    }
    if (id == Action::Email) {
        // Two identical mailto URLs, one from each path.
        QCOMPARE(mail.urls, QList<QUrl>({QUrl(opened), QUrl(opened)}));
        return;
    }
    // Both ways lead into the one room: the user has its conversation once.
    QTRY_VERIFY(comms->commsList().size() == 1 && comms->commsList().first()->isMyRoomSession());
    const Kivo::Controllers::ChatInterface* room = comms->commsList().first()->getChatInterface();
    QVERIFY(room);
    QCOMPARE(room->conversation(), opened);
}

// Rows: the calls placed in order, the call taken off hold, the call put on hold, and the call Dev
// should join.
void ActionsTest::conferenceBringsTheContactIntoTheCallGoingOn_data()
{
    using ConversationFixture::Bob;
    using ConversationFixture::Chiara;
    QTest::addColumn<QStringList>("called");
    QTest::addColumn<QString>("takenBack");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("joined");
    // A single active call is the one joined.
    QTest::newRow("a call with Bob") << QStringList{Bob} << QString() << QString() << QString(Bob);
    // The second call holds Bob; taking Bob back and holding Chiara leaves Bob active, so Dev
    // joins Bob.
    QTest::newRow("Bob taken back, Chiara held") << QStringList{Bob, Chiara} << QString(Bob) << QString(Chiara)
                                                 << QString(Bob);
    // With both held, Dev joins the newest call, Chiara.
    QTest::newRow("both held") << QStringList{Bob, Chiara} << QString() << QString(Chiara) << QString(Chiara);
}

// "Conference" on Dev while the user has calls brings Dev into the call she talks on, or with
// every call held into the newest, as the group limit's "adding" says: no further call, and
// nothing asks to hold another.
void ActionsTest::conferenceBringsTheContactIntoTheCallGoingOn()
{
    QFETCH(QStringList, called);
    QFETCH(QString, takenBack);
    QFETCH(QString, held);
    QFETCH(QString, joined);
    ConversationFixture::SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Controllers::CommsSessionController* comms = signedIn.comms();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    int asked = 0;
    // Counts hold confirmations and accepts them, so placing a second call while one is active
    // cannot stall.
    connect(signedIn.session()->callController(), &Kivo::MediaEngine::CallControllerBase::confirmCall,
            [&asked](const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&, bool& ok) {
                ++asked;
                ok = true;
            });
    // Each party's session, held in a QPointer so a deleted session reads as null.
    QMap<QString, QPointer<Kivo::Controllers::CommunicationSession>> calls;
    for (const QString& party : called) {
        comms->createCall({party}, false);
        // Each call adds one creation; waiting for size plus one ties the newest emission to this
        // party.
        QTRY_COMPARE(created.count(), calls.size() + 1);
        const QPointer<Kivo::Controllers::CommunicationSession> call =
            created.last().first().value<Kivo::Controllers::CommunicationSession*>();
        QTRY_VERIFY(call && call->getCall()->getCallState() == Kivo::MediaEngine::CallBasePtr::InCall);
        calls.insert(party, call);
    }
    const auto stateOf = [&calls](const QString& party) { return calls.value(party)->getCall()->getCallState(); };
    if (!takenBack.isEmpty()) {
        calls.value(takenBack)->getCall()->unhold();
        QTRY_COMPARE(stateOf(takenBack), Kivo::MediaEngine::CallBasePtr::InCall);
    }
    if (!held.isEmpty()) {
        calls.value(held)->getCall()->hold();
        QTRY_COMPARE(stateOf(held), Kivo::MediaEngine::CallBasePtr::OnHold);
    }
    // Every call but the one to be joined must be on hold before Dev is added.
    for (const QString& party : called)
        QTRY_VERIFY(party == joined || stateOf(party) == Kivo::MediaEngine::CallBasePtr::OnHold);
    // Confirmations asked while setting the calls up are not counted; only those caused by the
    // conference matter.
    asked = 0;

    Kivo::Contacts::IContact* dev = nullptr;
    QTRY_VERIFY((dev = signedIn.contacts()->findByAddress(ConversationFixture::Dev)));
    Kivo::Actions::ContactSourceComposite source({dev});
    ActionData data(Action::Conference);
    // Handed straight to the controller with Dev as the contact source.
    comms->actionTriggered(data, source);
    const QPointer<Kivo::Controllers::CommunicationSession> call = calls.value(joined);
    QTRY_VERIFY(call && call->getCall() && call->getCall()->isConferenceCall());
    // The joined call now lists its party and Dev, in that order.
    QCOMPARE(call->getCall()->getParties(), QStringList({joined, ConversationFixture::Dev}));
    // No session beyond the calls placed above: Dev was added, not called separately.
    QCOMPARE(created.count(), called.size());
    QCOMPARE(asked, 0);
}

QTEST_MAIN(ActionsTest)
#include "tst_actions.moc"
