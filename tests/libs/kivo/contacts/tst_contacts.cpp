/*
 * Tests of Kivo::Contacts against a simulated service taken from ContactsFixture. init attaches a
 * fresh list to a signed-in service and requires contactsLoaded to be emitted inside attach;
 * cleanup then destroys the list before the service. Most requests that change the list, its
 * contacts or its groups go to the service and take effect only when its answer arrives on the
 * event loop. For that reason tests check the unchanged state first and then wait on a signal such
 * as contactAdded, changed or requestFailed. Refusals, whether caused by invalid input, a
 * read-only list or an unknown group, arrive as requestFailed carrying the request's id and a
 * reason text. Detaching empties the list and makes it read only, while setReadOnly drives the
 * service's read-only flag and waits for the list to follow it.
 */
#include "contacts_fixture.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/ActionsProviderFactory.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Simulation/Control.h>

#include <functional>

#include <Tesk/Core/Logging/RecordCapture.h>

using Kivo::Contacts::Contacts;
using Kivo::Contacts::IContact;
using Kivo::Contacts::IGroup;
namespace Properties = Kivo::Contacts::Properties;

class TestContacts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listIsFilledFromTheSignedInAccount();
    void additionArrivesAsANewStoredContact();
    void refusedAdditionLeavesTheList_data();
    void refusedAdditionLeavesTheList();
    void favourites();
    void groupLifeCycle();
    void refusedGroupNames_data();
    void refusedGroupNames();
    void membershipAndGroupRemoval();
    void removal();
    void propertyChangeWaitsForTheService();
    void presenceFollowsTheServiceWhileSubscribed();
    void detachedListRefusesChanges();
    void detachingLetsGoOfEverythingTheAccountHad();
    void groupsTakeTheOrderTheServiceAnswers();
    void aContactLeavesAGroup();
    void aGroupTellsWhenItSearches();
    void anAnswerToARequestNeverSeenChangesNothing();
    void readOnlyListRefusesEveryChange();
    void readOnlyListDisablesTheActionsThatChangeIt();

private:
    // Waits until the list has heard that the service takes changes of it, or does not.
    bool setReadOnly(bool readOnly);

    // Declared before the list, so the list is also the first to be destroyed even without
    // cleanup's explicit order.
    std::unique_ptr<Kivo::Simulation::Service> m_Service;
    std::unique_ptr<Contacts> m_Contacts;
};

void TestContacts::init()
{
    m_Service = ContactsFixture::signedInService();
    QVERIFY(m_Service);
    m_Contacts = std::make_unique<Contacts>();
    QSignalSpy loaded(m_Contacts.get(), &Contacts::contactsLoaded);
    m_Contacts->attach(*m_Service);
    // attach loads the list synchronously, which is why the count is checked without any waiting.
    QCOMPARE(loaded.count(), 1);
}

void TestContacts::cleanup()
{
    m_Contacts.reset();
    m_Service.reset();
}

void TestContacts::listIsFilledFromTheSignedInAccount()
{
    // names holds only the stored contacts; the own contact, id 0, is left out.
    QCOMPARE(m_Contacts->names(), QStringList({"Bob Lind", "Chiara Rossi", "Voice Mail"}));
    QVERIFY(!m_Contacts->isReadOnly());

    const IContact* own = m_Contacts->getContact(0);
    QVERIFY(own);
    QCOMPARE(own->getDisplayName(), QString("Alice Carter"));
    QCOMPARE(own->getAddress(), QString("alice@test.example"));
    // The own contact is neither stored nor temporary, yet it still has a presence.
    QVERIFY(!own->isStored());
    QVERIFY(!own->isTemporary());
    QVERIFY(own->getPresence());

    const IContact* chiara = m_Contacts->getContact(2);
    QVERIFY(chiara && chiara->isStored());
    QCOMPARE(chiara->getProperty(Properties::WorkNumber).toString(), QString("+15550102"));
    QCOMPARE(chiara->presenceState(), 12);
    QCOMPARE(chiara->statusText(), QString("Review"));
    QVERIFY(chiara->getIdentity().contains("chiara@test.example"));
    // Lookup by address ignores case and surrounding spaces.
    QCOMPARE(m_Contacts->findByAddress(" CHIARA@test.example "), chiara);
    // Ids have gaps: id 3 is unused while 4 is the voice mail.
    QVERIFY(!m_Contacts->getContact(3));

    QCOMPARE(m_Contacts->groups().size(), 1);
    const IGroup* team = m_Contacts->groups().first();
    QCOMPARE(team->getName(), QString("Team"));
    QCOMPARE(chiara->groupIds(), QList<int>({team->getId()}));
    // Voice mail belongs to no group, while Chiara belongs to Team.
    QVERIFY(m_Contacts->getContact(4)->groupIds().isEmpty());
}

void TestContacts::additionArrivesAsANewStoredContact()
{
    IContact* draft = m_Contacts->createTemporaryContact(this);
    QVERIFY(draft->isTemporary());
    // A draft has a negative id, while the stored ids seen here are 0 and above.
    QVERIFY(draft->getId() < 0);
    draft->updateProperties({{Properties::DisplayName, " Dev Patel "}, {Properties::Address, "dev@test.example"},
                             {Properties::MobileNumber, "+15550177"}, {Properties::Email, ""}});
    // The draft keeps its text untrimmed; trimming happens when the service stores the contact, as
    // the stored name shows.
    QCOMPARE(draft->getDisplayName(), QString(" Dev Patel "));

    QSignalSpy added(m_Contacts.get(), &Contacts::contactAdded);
    QSignalSpy stored(m_Contacts.get(), &Contacts::contactStored);
    // The addition is answered on the event loop, hence no contactAdded right after the call.
    m_Contacts->addContact(draft, true, true);
    QCOMPARE(added.count(), 0);
    QVERIFY(added.wait());

    auto* contact = added.first().first().value<IContact*>();
    // The stored contact is a new object; the draft stays temporary, and its id is the one
    // contactStored reports.
    QVERIFY(contact != draft);
    QVERIFY(contact->isStored());
    // The new contact takes id 5, one past the fixture's highest id, 4.
    QCOMPARE(contact->getId(), 5);
    QCOMPARE(contact->getDisplayName(), QString("Dev Patel"));
    QCOMPARE(contact->getProperty(Properties::MobileNumber).toString(), QString("+15550177"));
    QVERIFY(contact->isFavorite());
    // A user of the service shows that user's presence at once.
    QCOMPARE(contact->presenceState(), 7);
    QCOMPARE(stored.first().at(0).toInt(), draft->getId());
    QCOMPARE(m_Contacts->favorites(), QList<IContact*>({contact}));
    QCOMPARE(m_Contacts->contacts().last(), contact);
    QVERIFY(draft->isTemporary());
    // The service itself now holds the trimmed name.
    QCOMPARE(m_Service->contact(5)->name, QString("Dev Patel"));
}

void TestContacts::refusedAdditionLeavesTheList_data()
{
    QTest::addColumn<Properties::Map>("properties");
    QTest::addColumn<QString>("reason");
    // Each row is rejected with the given reason text; the address check ignores case, so BOB
    // matches Bob's listed address.
    QTest::newRow("address already listed, other case")
        << Properties::Map{{Properties::DisplayName, "B"}, {Properties::Address, "BOB@test.example"}}
        << "BOB@test.example is already in the contact list";
    QTest::newRow("nothing to reach the contact by")
        << Properties::Map{{Properties::Company, "Acme"}} << "A contact needs a name, an address or a number";
    QTest::newRow("control characters")
        << Properties::Map{{Properties::DisplayName, QString("Eve\x01")}} << "A contact detail contains control characters";
    // 1001 characters is one past the limit named in the reason.
    QTest::newRow("overlong detail")
        << Properties::Map{{Properties::DisplayName, QString(1001, 'x')}}
        << "A contact detail is longer than 1000 characters";
}

void TestContacts::refusedAdditionLeavesTheList()
{
    QFETCH(Properties::Map, properties);
    QFETCH(QString, reason);
    IContact* draft = m_Contacts->createTemporaryContact(this);
    draft->updateProperties(properties);

    QSignalSpy failed(m_Contacts.get(), &Contacts::requestFailed);
    QSignalSpy added(m_Contacts.get(), &Contacts::contactAdded);
    m_Contacts->addContact(draft, true, false);
    QVERIFY(failed.wait());
    // requestFailed carries the draft's id first and the reason text second.
    QCOMPARE(failed.first().at(0).toInt(), draft->getId());
    QCOMPARE(failed.first().at(1).toString(), reason);
    QCOMPARE(added.count(), 0);
    // The list still holds its three stored contacts.
    QCOMPARE(m_Contacts->contacts().size(), 3);
}

void TestContacts::favourites()
{
    // Of the three requests, the one for missing id 99 and the one for the own contact 0 add
    // nothing; only contact 2 becomes a favourite, and only once the answers arrive.
    m_Contacts->addFavorite(2);
    m_Contacts->addFavorite(99);
    m_Contacts->addFavorite(0);
    QVERIFY(m_Contacts->favorites().isEmpty());
    QTRY_COMPARE(m_Contacts->favorites(), QList<IContact*>({m_Contacts->getContact(2)}));
    QVERIFY(m_Contacts->getContact(2)->isFavorite());

    m_Contacts->removeFavorite(2);
    QTRY_VERIFY(m_Contacts->favorites().isEmpty());
    QVERIFY(!m_Contacts->getContact(2)->isFavorite());
}

void TestContacts::groupLifeCycle()
{
    QSignalSpy added(m_Contacts.get(), &Contacts::groupAdded);
    // The returned group is not listed until groupAdded arrives; only then is its name trimmed and
    // a positive id given to it.
    IGroup* group = m_Contacts->addGroup(" Sales ");
    QVERIFY(group);
    QVERIFY(!m_Contacts->groups().contains(group));
    QVERIFY(added.wait());
    QCOMPARE(added.first().first().value<IGroup*>(), group);
    QCOMPARE(group->getName(), QString("Sales"));
    QVERIFY(group->getId() > 0);
    QCOMPARE(m_Contacts->getGroup(group->getId()), group);

    QSignalSpy renamed(group, &IGroup::nameChanged);
    // A rename also waits for the service: the old name stays until nameChanged is emitted.
    group->setName("Key accounts");
    QCOMPARE(group->getName(), QString("Sales"));
    QVERIFY(renamed.wait());
    QCOMPARE(group->getName(), QString("Key accounts"));
}

void TestContacts::refusedGroupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // Group names are compared ignoring case, and a name of only spaces counts as blank.
    QTest::newRow("taken, other case") << "team" << "A group named team already exists";
    QTest::newRow("blank") << "  " << "A group needs a name";
}

void TestContacts::refusedGroupNames()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QSignalSpy failed(m_Contacts.get(), &Contacts::requestFailed);
    // A refused group is still returned as an object and is deleted later; the QPointer lets the
    // test see that.
    QPointer<IGroup> pending = m_Contacts->addGroup(name);
    QVERIFY(pending);
    QVERIFY(failed.wait());
    QCOMPARE(failed.first().at(1).toString(), reason);
    QTRY_VERIFY(!pending);
    QCOMPARE(m_Contacts->groups().size(), 1);

    // Renaming into a taken name is refused the same way and keeps the old name.
    IGroup* team = m_Contacts->groups().first();
    IGroup* other = m_Contacts->addGroup("Other");
    // The spy is made after addGroup, yet it still catches groupAdded, because the answer arrives
    // only during wait.
    QSignalSpy added(m_Contacts.get(), &Contacts::groupAdded);
    QVERIFY(added.wait());
    other->setName("TEAM");
    QVERIFY(failed.wait());
    // last is used because the spy still holds the first refusal from above.
    QCOMPARE(failed.last().at(0).toInt(), other->getId());
    QCOMPARE(other->getName(), QString("Other"));
    QCOMPARE(team->getName(), QString("Team"));
}

void TestContacts::membershipAndGroupRemoval()
{
    IContact* voiceMail = m_Contacts->getContact(4);
    IContact* bob = m_Contacts->getContact(1);
    const int team = m_Contacts->groups().first()->getId();
    QSignalSpy changed(voiceMail, &IContact::changed);
    // Membership changes are announced through the contact's changed signal.
    voiceMail->addToGroup(team);
    QVERIFY(changed.wait());
    QCOMPARE(voiceMail->groupIds(), QList<int>({team}));

    QSignalSpy failed(m_Contacts.get(), &Contacts::requestFailed);
    // 777 names no group, so the request fails with the reason text checked below.
    voiceMail->addToGroup(777);
    QVERIFY(failed.wait());
    QCOMPARE(failed.first().at(1).toString(), QString("The group does not exist"));

    QSignalSpy removed(m_Contacts.get(), &Contacts::groupRemoved);
    QSignalSpy bobChanged(bob, &IContact::changed);
    // Removing a group takes it from every member: Bob's changed fires once, and Voice Mail, added
    // above, loses it as well.
    m_Contacts->removeGroup(team);
    QVERIFY(removed.wait());
    QVERIFY(m_Contacts->groups().isEmpty());
    QVERIFY(!m_Contacts->getGroup(team));
    QCOMPARE(bobChanged.count(), 1);
    QVERIFY(bob->groupIds().isEmpty());
    QVERIFY(voiceMail->groupIds().isEmpty());
}

void TestContacts::removal()
{
    QPointer<IContact> bob = m_Contacts->getContact(1);
    QSignalSpy removed(m_Contacts.get(), &Contacts::contactRemoved);
    // Of these three removals only Bob's produces contactRemoved; the null pointer and the
    // temporary draft add no signal.
    m_Contacts->removeContact(bob);
    m_Contacts->removeContact(QPointer<IContact>());
    IContact* draft = m_Contacts->createTemporaryContact(this);
    m_Contacts->removeContact(draft);
    // Bob's object survives until the service answers.
    QVERIFY(bob);
    QVERIFY(removed.wait());
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().toInt(), 1);
    QCOMPARE(m_Contacts->names(), QStringList({"Chiara Rossi", "Voice Mail"}));
    QVERIFY(!m_Contacts->getContact(1));
    // The contact object is deleted after contactRemoved, so this needs a wait.
    QTRY_VERIFY(!bob);
    QVERIFY(!m_Service->contact(1));
}

void TestContacts::propertyChangeWaitsForTheService()
{
    IContact* chiara = m_Contacts->getContact(2);
    QSignalSpy nameChanged(chiara, &IContact::displayNameChanged);
    chiara->updateProperties({{Properties::DisplayName, "Chiara R."}, {Properties::Email, "c@test.example"}});
    // The old name stays until the service answers.
    QCOMPARE(chiara->getDisplayName(), QString("Chiara Rossi"));
    QVERIFY(nameChanged.wait());
    QCOMPARE(chiara->getDisplayName(), QString("Chiara R."));
    QCOMPARE(chiara->getProperty(Properties::Email).toString(), QString("c@test.example"));
    // Details that are not in the update keep their old values.
    QCOMPARE(chiara->getProperty(Properties::WorkNumber).toString(), QString("+15550102"));

    // Clearing a detail removes it; taking another contact's address is refused.
    QSignalSpy changed(chiara, &IContact::changed);
    // An empty value removes the detail entirely, leaving a null property.
    chiara->setProperty(Properties::Email, QString());
    QVERIFY(changed.wait());
    QVERIFY(chiara->getProperty(Properties::Email).isNull());
    QSignalSpy failed(m_Contacts.get(), &Contacts::requestFailed);
    chiara->setProperty(Properties::Address, "bob@test.example");
    QVERIFY(failed.wait());
    // Bob already has that address, so the change is refused and Chiara keeps hers.
    QCOMPARE(chiara->getAddress(), QString("chiara@test.example"));
}

void TestContacts::presenceFollowsTheServiceWhileSubscribed()
{
    Kivo::Simulation::Control control(*m_Service);
    IContact* bob = m_Contacts->getContact(1);
    QSignalSpy changed(bob, &IContact::changed);
    // Presence 12 with a status text reaches the contact while it is subscribed.
    QVERIFY(control.injectPresenceChange(1, 12, "Lunch"));
    QVERIFY(changed.wait());
    QCOMPARE(bob->presenceState(), 12);
    QCOMPARE(bob->statusText(), QString("Lunch"));

    bob->unsubscribe();
    QVERIFY(changed.wait());
    QVERIFY(!bob->isSubscribed());
    // Unsubscribing resets the presence to 0.
    QCOMPARE(bob->presenceState(), 0);
    QSignalSpy served(m_Service.get(), &Kivo::Simulation::Service::presenceChanged);
    QVERIFY(control.injectPresenceChange(1, 7));
    // The service emits the change, but the unsubscribed contact stays at 0.
    QVERIFY(served.wait());
    QCOMPARE(bob->presenceState(), 0);

    bob->subscribe();
    QVERIFY(changed.wait());
    // Subscribing again picks up the latest presence, 7.
    QCOMPARE(bob->presenceState(), 7);
}

void TestContacts::detachedListRefusesChanges()
{
    // Captures log records so the refusal can be checked as a log line.
    Tesk::Core::Logging::RecordCapture capture;
    QPointer<IContact> bob = m_Contacts->getContact(1);
    m_Contacts->detach();
    QVERIFY(m_Contacts->isReadOnly());
    QVERIFY(m_Contacts->contacts().isEmpty());
    // Detaching deletes the contact objects, not only the list entries.
    QVERIFY(!bob);
    // On a detached list addGroup returns null instead of a pending group.
    QVERIFY(!m_Contacts->addGroup("X"));
    IContact* draft = m_Contacts->createTemporaryContact(this);
    draft->setProperty(Properties::DisplayName, "Z");
    QSignalSpy failed(m_Contacts.get(), &Contacts::requestFailed);
    m_Contacts->addContact(draft, true, false);
    // A detached list only logs the refused addition and emits no requestFailed, unlike an
    // attached read-only list.
    QVERIFY(capture.contains("contact addition refused"));
    QCOMPARE(failed.count(), 0);
}

bool TestContacts::setReadOnly(bool readOnly)
{
    m_Service->setContactListReadOnly(readOnly);
    // qWaitFor turns the event loop until the list reports the new flag or the wait times out; the
    // result says whether the flag was reached.
    return QTest::qWaitFor([this, readOnly] { return m_Contacts->isReadOnly() == readOnly; });
}

// While the service's list is of another version, every change the client may ask for is
// refused, and nothing of the list changes.
// Let go (at sign-out), the list keeps nothing of the account: its groups and waiting requests
// go with its contacts, and attached again it holds the account once.
void TestContacts::detachingLetsGoOfEverythingTheAccountHad()
{
    // Adds one incoming presence request, from an address that is not in the list.
    QVERIFY(Kivo::Simulation::Control(*m_Service).injectPresenceRequests({"dev@elsewhere.example"}));
    QTRY_COMPARE(m_Contacts->presenceRequests().size(), 1);
    QPointer<IGroup> team = m_Contacts->groups().first();
    QPointer<IContact> request = m_Contacts->presenceRequests().first();
    m_Contacts->detach();
    QVERIFY(m_Contacts->groups().isEmpty());
    QVERIFY(m_Contacts->presenceRequests().isEmpty());
    // Groups and waiting requests are deleted, not only taken out of the lists.
    QVERIFY(!team && !request);

    m_Contacts->attach(*m_Service);
    // Attaching again loads the single Team group, not a second copy.
    QCOMPARE(m_Contacts->groups().size(), 1);
    QCOMPARE(m_Contacts->groups().first()->getName(), QString("Team"));
}

void TestContacts::groupsTakeTheOrderTheServiceAnswers()
{
    QSignalSpy added(m_Contacts.get(), &Contacts::groupAdded);
    m_Contacts->addGroup("Sales");
    QVERIFY(added.wait());
    // Collects the group names in the list's current order.
    const auto names = [this] {
        QStringList ordered;
        for (const IGroup* group : m_Contacts->groups())
            ordered << group->getName();
        return ordered;
    };
    QCOMPARE(names(), QStringList({"Team", "Sales"}));
    QSignalSpy reordered(m_Contacts.get(), &Contacts::groupsReordered);
    // moveFirst only sends the request; the order changes when groupsReordered arrives, and it
    // arrives once.
    m_Contacts->groups().last()->moveFirst();
    QVERIFY(reordered.wait());
    QCOMPARE(names(), QStringList({"Sales", "Team"}));
    QCOMPARE(reordered.count(), 1);
}

void TestContacts::aContactLeavesAGroup()
{
    IContact* bob = m_Contacts->getContact(1);
    const int team = m_Contacts->groups().first()->getId();
    QCOMPARE(bob->groupIds(), QList<int>({team}));
    QSignalSpy changed(bob, &IContact::changed);
    bob->removeFromGroup(team);
    QVERIFY(changed.wait());
    QVERIFY(bob->groupIds().isEmpty());
}

// A group of search results shows that its search runs, and when it has ended.
void TestContacts::aGroupTellsWhenItSearches()
{
    IGroup* team = m_Contacts->groups().first();
    QVERIFY(!team->isSearching());
    QSignalSpy changed(team, &IGroup::searchingChanged);
    // The repeated true adds no signal, and the change back to false adds the second one.
    team->setSearching(true);
    team->setSearching(true);
    QVERIFY(team->isSearching());
    QCOMPARE(changed.count(), 1);
    team->setSearching(false);
    QVERIFY(!team->isSearching());
    QCOMPARE(changed.count(), 2);
}

// The service tells of an answer to a request this device never had (answered before it was
// shown here): the waiting requests stay as they are.
void TestContacts::anAnswerToARequestNeverSeenChangesNothing()
{
    QVERIFY(Kivo::Simulation::Control(*m_Service).injectPresenceRequests({"dev@elsewhere.example"}));
    QTRY_COMPARE(m_Contacts->presenceRequests().size(), 1);
    // Emitted directly on the service for an address with no waiting request; the one request that
    // is waiting stays.
    emit m_Service->presenceRequestAnswered("nobody@elsewhere.example");
    QCOMPARE(m_Contacts->presenceRequests().size(), 1);
}

void TestContacts::readOnlyListRefusesEveryChange()
{
    QVERIFY(setReadOnly(true));
    IContact* bob = m_Contacts->getContact(1);
    IGroup* team = m_Contacts->groups().first();
    IContact* draft = m_Contacts->createTemporaryContact(this);
    draft->updateProperties({{Properties::DisplayName, "Zoe"}, {Properties::Address, "zoe@test.example"}});
    // Each entry pairs a label for the failure message with a change; every change must end in
    // requestFailed with the read-only reason.
    const QList<QPair<const char*, std::function<void()>>> changes = {
        {"addition", [&] { m_Contacts->addContact(draft, true, false); }},
        {"removal", [&] { m_Contacts->removeContact(bob); }},
        {"favourite", [&] { m_Contacts->addFavorite(bob->getId()); }},
        {"subscription", [&] { bob->unsubscribe(); }},
        {"group membership", [&] { bob->removeFromGroup(team->getId()); }},
        {"details", [&] { bob->updateProperties({{Properties::DisplayName, "Robert"}}); }},
        {"group addition", [&] { m_Contacts->addGroup("Friends"); }},
        {"group rename", [&] { team->setName("Crew"); }},
        {"group move", [&] { team->moveFirst(); }},
        {"group removal", [&] { m_Contacts->removeGroup(team->getId()); }},
    };
    for (const auto& [name, change] : changes) {
        // A fresh spy for each change, so first() is that change's own refusal.
        QSignalSpy failed(m_Contacts.get(), &Contacts::requestFailed);
        change();
        QVERIFY2(failed.wait(), name);
        QCOMPARE(failed.first().at(1).toString(), QString("The contact list is read only"));
    }
    // None of the refused changes took effect: names, favourite, subscription, membership, groups
    // and group name are all as the fixture has them.
    QCOMPARE(m_Contacts->names(), QStringList({"Bob Lind", "Chiara Rossi", "Voice Mail"}));
    QVERIFY(!bob->isFavorite() && bob->isSubscribed());
    QCOMPARE(bob->groupIds(), QList<int>({team->getId()}));
    QCOMPARE(m_Contacts->groups(), QList<IGroup*>({team}));
    QCOMPARE(team->getName(), QString("Team"));

    // Writable again, the same request goes through.
    QVERIFY(setReadOnly(false));
    m_Contacts->addFavorite(bob->getId());
    QTRY_VERIFY(bob->isFavorite());
}

// The actions that would change the list are disabled while the service refuses changes,
// and come back with it; the others stay usable throughout.
void TestContacts::readOnlyListDisablesTheActionsThatChangeIt()
{
    using Kivo::Actions::Action;
    // The factory works over this list only; its other arguments are null.
    Kivo::Actions::ActionsProviderFactory factory(nullptr, m_Contacts.get(), nullptr);
    std::unique_ptr<Kivo::Actions::Provider> provider(factory.createActionsProvider(nullptr, false));
    const QList<int> changing = {Action::SetFavorite, Action::EditProfile,  Action::Unsubscribe,
                                 Action::DeleteContact, Action::AddContact};
    const QList<int> others = {Action::Call, Action::Chat, Action::ViewProfile, Action::Email};
    provider->setAcceptedActions(changing + others, true);
    provider->setActionSource(m_Contacts->getContact(1));
    QList<int> triggered;
    connect(provider.get(), &Kivo::Actions::Provider::actionTriggered,
            [&triggered](Kivo::Actions::ActionData& data, Kivo::Actions::Source&) { triggered << data.getId(); });
    const auto usable = [&provider](const QList<int>& ids) {
        QVector<bool> states;
        for (int id : ids)
            states << provider->getActionById(id)->isEnabledByEnablers();
        return states;
    };
    // Enablement is compared id by id as a vector of flags.
    const QVector<bool> all(changing.size(), true);
    const QVector<bool> none(changing.size(), false);
    QCOMPARE(usable(changing), all);

    QVERIFY(setReadOnly(true));
    QCOMPARE(usable(changing), none);
    QCOMPARE(usable(others), QVector<bool>(others.size(), true));
    // A gesture that still reaches one (a key, a stale menu) does nothing.
    provider->triggerAction(Action::DeleteContact);
    provider->triggerAction(Action::SetFavorite);
    // Triggering the disabled actions emits no actionTriggered.
    QVERIFY(triggered.isEmpty());
    // A provider made while the list is read only starts with them disabled.
    std::unique_ptr<Kivo::Actions::Provider> later(factory.createActionsProvider(nullptr, false));
    later->setAcceptedActions({Action::DeleteContact}, true);
    // Only DeleteContact is checked on this later provider, and it is enabled again together with
    // the others once the list is writable.
    QVERIFY(!later->getActionById(Action::DeleteContact)->isEnabledByEnablers());

    QVERIFY(setReadOnly(false));
    QCOMPARE(usable(changing), all);
    QVERIFY(later->getActionById(Action::DeleteContact)->isEnabledByEnablers());
}

QTEST_GUILESS_MAIN(TestContacts)
#include "tst_contacts.moc"
