/*
 * Exercises the contact card window against a simulated service that is signed in as the first
 * account of the fixture, so each test drives the card's real scene, contact list, directory
 * search and action provider. init builds a fresh service, list, search controller, configuration,
 * provider factory and triggered-id list for every test row. cleanup deletes leftover cards and
 * message windows before it tears those objects down in reverse order. openCard is the usual way
 * in: it constructs a card, switches unstored directory matches to add mode, then activates and
 * shows it. The helpers in the anonymous namespace find scene items by object name, so the
 * assertions rely on names such as "field<type>" and "fieldName<type>".
 */
#include "libqml/components/contactcard/contact_card.h"

#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "common/constants.h"
#include "Dialogs/message_window.h"
#include "libqml/components/contactcard/contact_card_values.h"
#include "libqml/window/qml_view.h"
#include "Models/contact_card_fields_model.h"
#include "Models/ringer_model.h"
#include "Providers/factory.h"
#include "Utils/presence_helper.h"
#include "support/installed_language.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/ActionData.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/ContactSynchronizer.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/ContactSearchController.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QQmlContext>
#include <QQuickItem>
#include <QtTest>

using Dialogs::MessageWindow;
using TestSupport::shownWindows;
using Kivo::Contacts::IContact;
using QML::ContactCard;
namespace Properties = Kivo::Contacts::Properties;
using Fields = Models::FieldData;
using Values = QML::ContactCardValues;

namespace {

// This is one character more than the 30 that ContactCard::shownName keeps. The deletion question
// therefore shows the name cut to its first 30 characters followed by three dots.
const QString LongName = "Maximiliane Adelheid Kortenbach"; // 31 characters

// There are three accounts, and only the first has a contact list: ids 1 and 2. The other two
// accounts exist so the directory search can find them. The second shares its address with listed
// contact 1, which gives the duplicate and "listed match" cases. The third has no listed contact,
// which gives the "someone new" match.
const QByteArray Accounts = R"({ "accounts": [
  { "user": "alice@test.example", "password": "a", "displayName": "Alice Carter", "domain": "test.example",
    "contacts": [
      { "id": 1, "name": "Bob Lind", "address": "bob@test.example", "number": "+15550101", "group": "Team", "presence": 7 },
      { "id": 2, "name": "Chiara Rossi", "address": "chiara@test.example", "number": "+15550102", "presence": 12 } ] },
  { "user": "bob@test.example", "password": "b", "displayName": "Bob Lind", "domain": "test.example" },
  { "user": "dev@test.example", "password": "d", "displayName": "Dev Patel", "domain": "test.example" } ] })";

// Looks the item up by object name from the scene's root. Callers treat a null result as the item
// being absent, as the configured-fields test does for a hidden field.
QQuickItem* sceneItem(const ContactCard& card, const char* name)
{
    return SceneItems::named(card.view()->rootObject(), QLatin1String(name));
}

// Every field shown and editable, with `more` on top.
std::unique_ptr<Kivo::Configuration::Config> cardConfig(const QHash<int, QVariant>& more = {})
{
    // The loop starts from a copy of `more`, so any key the caller gave keeps its value instead of
    // being forced to true.
    QHash<int, QVariant> items = more;
    // Covers keys 24 through 40 (17 keys) and, through the +18 offset, keys 42 through 58.
    // items.value(key, true) returns a value that is already present, so cardConfig({{29, false}})
    // leaves 29 false while 28 and 30 become true. Keys outside both ranges, such as 41 or the
    // DirectoryMatchItem, pass through untouched.
    for (int item = 24; item <= 40; ++item) {
        items.insert(item, items.value(item, true));
        items.insert(item + 18, items.value(item + 18, true));
    }
    // Tests assign the result to m_Config before calling openCard, which hands m_Config to the
    // card's constructor. A test that needs other items replaces m_Config first.
    return std::make_unique<Kivo::Configuration::Config>(QString(),
                                                         Kivo::Configuration::Config::Document{QString(), items});
}

// A field's row as the card draws it: whether it shows, whether it opens its group with the
// larger margin, and its text.
struct FieldRow
{
    // Requires a positive height as well as visibility, so a row collapsed to zero height counts
    // as hidden.
    bool shown = false;
    // True only when the row's startsGroup property is set and the row is taller than 28. A
    // flagged row that lacks the larger margin still reads as "in its group".
    bool startsGroup = false;
    // Read from the input's text property, so it is filled even while the row is hidden.
    QString text;
};

// The row is the parent of the "field<type>" input. When the input does not exist, the default
// FieldRow {hidden, in its group, ""} comes back. Comparing against FieldRow{} therefore passes
// for both an absent field and a hidden, empty one.
FieldRow fieldRow(const ContactCard& card, int type)
{
    const QQuickItem* input = SceneItems::named(card.view()->rootObject(), QStringLiteral("field%1").arg(type));
    const QQuickItem* row = input ? input->parentItem() : nullptr;
    if (!row)
        return {};
    // Example: a visible row of height 40 with startsGroup set and text "+1" yields {true, true,
    // "+1"}. The same row at height 24 yields {true, false, "+1"}.
    return {row->isVisible() && row->height() > 0, row->property("startsGroup").toBool() && row->height() > 28,
            input->property("text").toString()};
}

// QCOMPARE on FieldRow needs this equality. It sits in the same anonymous namespace as FieldRow,
// so argument-dependent lookup finds it.
bool operator==(const FieldRow& a, const FieldRow& b)
{
    return a.shown == b.shown && a.startsGroup == b.startsGroup && a.text == b.text;
}

// QTest looks up toString by argument-dependent lookup when a FieldRow comparison fails and prints
// a line like `shown, in its group, ""`. QTest::toString(QString) returns the allocated char
// buffer that QTest expects and frees.
char* toString(const FieldRow& row)
{
    return QTest::toString(QStringLiteral("%1, %2, \"%3\"")
                               .arg(row.shown ? "shown" : "hidden", row.startsGroup ? "starts its group" : "in its group",
                                    row.text));
}

bool shows(const ContactCard& card, const char* name)
{
    return SceneItems::shown(sceneItem(card, name));
}

} // namespace

// Every test function gets a fresh signed-in service and contact list from init. Data-driven tests
// run once per row, with init and cleanup around each row.
class ContactCardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensInTheModeOfItsContact_data();
    void opensInTheModeOfItsContact();
    void additionWaitsForTheService_data();
    void additionWaitsForTheService();
    void additionAsksBeforeImportingAMatch();
    void refusedAdditionStaysOpenWithTheReason();
    void duplicateAddressIsRefusedInTheCard_data();
    void duplicateAddressIsRefusedInTheCard();
    void editSavesThroughTheService();
    void cancelRestoresTheFields();
    void deletionWithoutConfirmationClosesTheCard();
    void favouriteStarGoesThroughTheService();
    void presenceShowsInItsColour_data();
    void presenceShowsInItsColour();
    void closingAnUnaddedCardDeletesItsNewContact();
    void shownName_data();
    void shownName();
    void fieldTextIsCleaned_data();
    void fieldTextIsCleaned();
    void firstKnownNumberIsEmphasised();
    void leavingASyncFieldLooksTheContactUp_data();
    void leavingASyncFieldLooksTheContactUp();
    void tabWalksTheEditableFields();
    void directoryDetailsAreImportedOnRequest();
    void directoryDetailsAreImportedWhileEditing();
    void fieldsAndTheirGroupsFollowTheModeAndAnOverwrite();
    void aContactRemovedWhileLookedUpLeavesTheCardStanding();
    void conferenceCardAsksForDialInDetails_data();
    void conferenceCardAsksForDialInDetails();
    void cardShowsTheConfiguredFields();
    void everyFieldNameIsWhole_data();
    void everyFieldNameIsWhole();
    void footerButtonsTriggerTheContactsActions();
    void contactReachedByANumberOnlyOffersItsActions_data();
    void contactReachedByANumberOnlyOffersItsActions();
    void addingGoesThroughTheAddContactAction();
    void cardsOfAReadOnlyListChangeNothing();
    void deletionAsksWithTheNameCut_data();
    void deletionAsksWithTheNameCut();
    void closingDeletesOnlyTheCardsOwnContact_data();
    void closingDeletesOnlyTheCardsOwnContact();
    void scrolledFieldsStayInTheirPane();
    void sceneCallsAreNotOpenSlots_data();
    void sceneCallsAreNotOpenSlots();

private:
    // withSearch decides whether the card gets the directory search controller. Passing false
    // keeps directory look-ups and match questions out of a test. The result is null when
    // activation fails, which callers catch with QVERIFY.
    ContactCard* openCard(IContact* contact, bool withSearch = true);
    // Records in m_Triggered the ids of the actions that the card's provider reports triggered.
    void recordTriggered(ContactCard* card);

    // Created first in init and reset last in cleanup, so it spans every other object a test
    // builds.
    std::unique_ptr<TestSupport::Environment> m_Environment;
    // The simulated backend. Its replies arrive through the event loop, so tests wait on signals
    // after each request.
    std::unique_ptr<Kivo::Simulation::Service> m_Service;
    // The contact list attached to the signed-in service. It holds listed contacts 1 and 2, and
    // getContact(0) returns the user's own contact.
    std::unique_ptr<Kivo::Contacts::Contacts> m_Contacts;
    // The directory search that the card uses for matches and imports. It is searched over the
    // service's accounts.
    std::unique_ptr<Kivo::Controllers::ContactSearchController> m_Search;
    // Replaced by individual tests before a card is opened, to hide fields, switch the IM-address
    // mode or choose automatic import.
    std::unique_ptr<Kivo::Configuration::Config> m_Config;
    // Carries out the card's Add Contact action.
    std::unique_ptr<Providers::Factory> m_Factory;
    // Shared so that each connection made by recordTriggered keeps its own list alive. A list
    // replaced by init in a later row is not written by earlier connections.
    std::shared_ptr<QList<int>> m_Triggered;
};

void ContactCardTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void ContactCardTest::init()
{
    // Each test row starts from new objects, so state such as removed contacts or changed
    // favourites does not carry over.
    m_Environment = std::make_unique<TestSupport::Environment>();
    m_Service = std::make_unique<Kivo::Simulation::Service>();
    // Even at zero latency the answers come back asynchronously. That is why tests can check
    // isBusy() right after a request and only then wait for the reply signal.
    m_Service->setLatency(0);
    // The fixture must load before signing in, and signedIn must arrive before the contact list
    // attaches, so that the list sees the first account's session and contacts.
    QVERIFY(m_Service->load(Accounts));
    QSignalSpy signedIn(m_Service.get(), &Kivo::Simulation::Service::signedIn);
    m_Service->signIn("alice@test.example", "a");
    QVERIFY(signedIn.wait());
    m_Contacts = std::make_unique<Kivo::Contacts::Contacts>();
    m_Contacts->attach(*m_Service);
    // Handed to cards that search the directory; openCard passes null instead when a test asks for
    // no search.
    m_Search = std::make_unique<Kivo::Controllers::ContactSearchController>(m_Service.get());
    m_Config = cardConfig();
    // Only the contact list is given; the other three arguments stay null. Tests that build a card
    // with a null factory never use its Add Contact action.
    m_Factory = std::make_unique<Providers::Factory>(nullptr, m_Contacts.get(), nullptr, nullptr);
    m_Triggered = std::make_shared<QList<int>>();
}

void ContactCardTest::cleanup()
{
    // Cards and message windows are deleted before the objects they were given as plain pointers.
    // Deleting them after the resets below would leave them pointing at freed lists,
    // configurations and factories.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MessageWindow*>(widget) || qobject_cast<ContactCard*>(widget))
            delete widget;
    }
    // The factory goes before the contact list it was built over, and the search controller and
    // contact list go before the service they use.
    m_Factory.reset();
    m_Search.reset();
    m_Contacts.reset();
    m_Service.reset();
    m_Config.reset();
    m_Environment.reset();
}

ContactCard* ContactCardTest::openCard(IContact* contact, bool withSearch)
{
    // The first argument false makes an ordinary (non-conference) contact card, as the conference
    // test shows by passing true there.
    auto* card = new ContactCard(false, m_Contacts.get(), contact, m_Config.get(), m_Factory.get(),
                                 withSearch ? m_Search.get() : nullptr, false);
    // Only unstored contacts with a nonzero id switch to add mode, which in these tests means
    // directory matches (ids -1, -5, -7). A null contact is left to the card, which opens it in
    // add mode. The own contact (id 0, unstored) stays in read-only mode.
    if (contact && !contact->isStored() && contact->getId() != 0)
        card->setAddMode(true);
    if (!card->activate())
        return nullptr;
    // The card is shown only after activate succeeds, so scene queries in the tests see laid-out,
    // visible items.
    card->show();
    return card;
}

void ContactCardTest::opensInTheModeOfItsContact_data()
{
    // contactId -1 means no contact, -2 means the directory match the test builds, and 0 or more
    // means that id in the contact list.
    QTest::addColumn<int>("contactId");
    // Used only for the -2 rows, as the match's address.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("addMode");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("storedContact");
    // The buttons expected to show. Every other button of the six checked must be hidden.
    QTest::addColumn<QStringList>("buttons");

    QTest::newRow("new contact") << -1 << QString() << "Add Contact" << true << false << false
                                 << QStringList({"addButton", "cancelButton"});
    QTest::newRow("stored contact") << 2 << QString() << "Chiara Rossi" << false << false << true
                                    << QStringList({"editButton", "deleteButton"});
    // The own contact opens read-only, outside add mode, with no buttons at all.
    QTest::newRow("own contact") << 0 << QString() << "Alice Carter" << false << true << false << QStringList();
    // Opened in add mode as any unstored contact is, the card works on the listed object, which
    // has nothing to add.
    QTest::newRow("match of a listed contact") << -2 << "BOB@test.example" << "Add Contact" << true << false << true
                                               << QStringList({"cancelButton"});
    // This address has no listed contact, so the card keeps an unstored copy and offers Add next
    // to Cancel.
    QTest::newRow("match of someone new") << -2 << "dev@test.example" << "Add Contact" << true << false << false
                                          << QStringList({"addButton", "cancelButton"});
}

void ContactCardTest::opensInTheModeOfItsContact()
{
    QFETCH(int, contactId);
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(bool, addMode);
    QFETCH(bool, readOnly);
    QFETCH(bool, storedContact);
    QFETCH(QStringList, buttons);

    // A stack object that the card must not keep: the check below requires card->contact() to be a
    // different object.
    IContact match(-1, "From the directory");
    match.setSearchResult(true);
    match.setProperty(Properties::Address, address);
    // Maps the row's contactId onto the list contact, the local match or null, as described for
    // the data columns.
    IContact* given = contactId >= 0 ? m_Contacts->getContact(contactId) : (contactId == -2 ? &match : nullptr);

    QPointer<ContactCard> card = openCard(given);
    QVERIFY(card);
    QVERIFY(card->view()->errors().isEmpty());
    QCOMPARE(card->windowTitle(), title);
    QCOMPARE(card->addMode(), addMode);
    QCOMPARE(card->readOnlyMode(), readOnly);
    QVERIFY(card->contact());
    QCOMPARE(card->contact()->isStored(), storedContact);
    QVERIFY(card->contact() != &match);
    // The minimum size is also what the scrolling tests resize to when they need the fields to
    // overflow.
    QCOMPARE(card->minimumSize(), QSize(345, 450));

    // Checks each of the six buttons both ways: it shows when the row lists it and is hidden
    // otherwise.
    const QStringList all{"addButton", "saveButton", "cancelButton", "editButton", "deleteButton", "importButton"};
    for (const QString& button : all)
        QCOMPARE(shows(*card, button.toLatin1()), buttons.contains(button));
    // The star shows for stored or read-only contacts outside add mode, and it is enabled only
    // when the card is not read-only. For the own contact (unstored, read-only, not in add mode)
    // it shows but is disabled.
    QCOMPARE(shows(*card, "favoriteStar"), (storedContact || readOnly) && !addMode);
    QCOMPARE(sceneItem(*card, "favoriteStar")->isEnabled(), !readOnly);
    if (readOnly) {
        // The own contact can be looked at, never changed.
        card->setEditMode(true);
        // The setEditMode(true) call above has no effect: editMode stays false, no Save button
        // appears, and field0 keeps its readOnly flag.
        QVERIFY(!card->editMode());
        QVERIFY(!shows(*card, "saveButton"));
        QVERIFY(sceneItem(*card, "field0"));
        QVERIFY(sceneItem(*card, "field0")->property("readOnly").toBool());
    }
}

void ContactCardTest::additionWaitsForTheService_data()
{
    // Without search the card cannot look anything up, so the typed name is stored even for an
    // address the directory knows.
    QTest::addColumn<bool>("withSearch");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("storedName");

    // Automatic import takes the directory's details over the typed ones.
    QTest::newRow("directory, automatic import") << true << "dev@test.example" << "Dev Patel";
    // The directory holds no account for this address, so automatic import has nothing to take and
    // the typed name is stored.
    QTest::newRow("directory without a match") << true << "zed@elsewhere.example" << "Zed";
    QTest::newRow("no directory") << false << "dev@test.example" << "Zed";
}

void ContactCardTest::additionWaitsForTheService()
{
    QFETCH(bool, withSearch);
    QFETCH(QString, address);
    QFETCH(QString, storedName);

    // Switches the card to import a directory match without asking, which the next test leaves at
    // its default.
    m_Config = cardConfig({{ContactCard::DirectoryMatchItem, "automatic"}});
    QPointer<ContactCard> card = openCard(nullptr, withSearch);
    QVERIFY(card);
    // An empty card cannot be added. Add becomes enabled only once a name is typed.
    QVERIFY(!sceneItem(*card, "addButton")->isEnabled());

    // Typed for real into the scene.
    card->activateWindow();
    // Key clicks reach only the focused item, so the window must be active and the view focused
    // before field0 takes active focus.
    QVERIFY(QTest::qWaitForWindowActive(card));
    card->view()->setFocus();
    QQuickItem* name = sceneItem(*card, "field0");
    QVERIFY(name);
    name->forceActiveFocus();
    QTest::keyClicks(card->view(), "Zed");
    // The typed text reaches the values object at once, while the button's enabled state is polled
    // with QTRY.
    QCOMPARE(card->findChild<Values*>()->valueOf(Fields::DisplayNameField), QString("Zed"));
    QTRY_VERIFY(sceneItem(*card, "addButton")->isEnabled());
    // The address is set on the values object rather than typed, so the field never loses focus
    // and the scene's look-up call does not run before Add.
    card->findChild<Values*>()->setValue(Fields::JidField, address);

    QSignalSpy added(card.data(), &ContactCard::contactAdded);
    QSignalSpy listAdded(m_Contacts.get(), &Kivo::Contacts::Contacts::contactAdded);
    // addContact only starts the request. The card's contactAdded comes after the list reports the
    // new contact, and the card then closes itself without showing any message.
    card->addContact();
    QVERIFY(added.isEmpty());
    QVERIFY(listAdded.wait());
    QCOMPARE(added.count(), 1);
    QTRY_VERIFY(!card);
    QVERIFY(shownWindows<MessageWindow>().isEmpty());
    const IContact* stored = m_Contacts->findByAddress(address);
    QVERIFY(stored);
    // Depends on the row: the directory's display name after automatic import, otherwise the typed
    // "Zed".
    QCOMPARE(stored->getDisplayName(), storedName);
}

void ContactCardTest::additionAsksBeforeImportingAMatch()
{
    // The configuration is left at its default here, so a directory match makes the card ask
    // instead of importing.
    QPointer<ContactCard> card = openCard(nullptr);
    auto* fields = card->findChild<Values*>();
    fields->setValue(Fields::DisplayNameField, "Devvy");
    fields->setValue(Fields::JidField, "dev@test.example");
    card->addContact();
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    MessageWindow* question = shownWindows<MessageWindow>().first();
    QCOMPARE(question->windowTitle(), QString("Match Found"));
    // The question names the matched directory entry in its text.
    QVERIFY(question->findChild<QLabel*>("messageText")->text().contains("information of Dev Patel from the directory"));

    QSignalSpy listAdded(m_Contacts.get(), &Kivo::Contacts::Contacts::contactAdded);
    // Answering No keeps the typed details: the addition still goes ahead, and the stored name is
    // the typed one.
    question->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::No)->click();
    QVERIFY(listAdded.wait());
    QTRY_VERIFY(!card);
    QCOMPARE(m_Contacts->findByAddress("dev@test.example")->getDisplayName(), QString("Devvy"));
}

void ContactCardTest::refusedAdditionStaysOpenWithTheReason()
{
    // Search is off, so nothing but the service's refusal can stop the addition.
    QPointer<ContactCard> card = openCard(nullptr, false);
    // Appends the control character U+0007 to the typed name. The service refuses such a detail
    // with the error text checked below.
    card->findChild<Values*>()->setValue(Fields::DisplayNameField, QString("Eve") + QChar(0x7));
    QSignalSpy failed(m_Contacts.get(), &Kivo::Contacts::Contacts::requestFailed);
    card->addContact();
    // Busy is set synchronously by addContact and cleared when the list reports requestFailed.
    QVERIFY(card->isBusy());
    QVERIFY(failed.wait());
    QVERIFY(card);
    QVERIFY(!card->isBusy());
    // The refusal keeps the card open in add mode, with the service's reason in its error banner,
    // so the user can correct the entry and try again.
    QCOMPARE(card->errorText(), QString("A contact detail contains control characters"));
    QVERIFY(shows(*card, "errorBanner"));
    QVERIFY(card->addMode());
}

void ContactCardTest::duplicateAddressIsRefusedInTheCard_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::newRow("main window as any other") << false;
    // The card's messages keep to the main window's choice.
    QTest::newRow("main window kept on top") << true;
}

void ContactCardTest::duplicateAddressIsRefusedInTheCard()
{
    QFETCH(bool, onTop);
    // The setting is written before the card opens; the card's error message must copy the
    // stay-on-top flag from it.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Constants::SettingsKey::MainWindowAlwaysOnTop, onTop);
    QPointer<ContactCard> card = openCard(nullptr);
    auto* fields = card->findChild<Values*>();
    fields->setValue(Fields::DisplayNameField, "Another Bob");
    fields->setValue(Fields::JidField, "bob@test.example");
    // The address belongs to listed contact 1, so the addition is refused. The refusal comes as a
    // message box naming that contact in parentheses.
    card->addContact();
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    MessageWindow* box = shownWindows<MessageWindow>().first();
    QCOMPARE(box->windowTitle(), QString("Error Adding Contact"));
    QCOMPARE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    QVERIFY(box->findChild<QLabel*>("messageText")->text().contains("(Bob Lind)"));
    box->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    // Acknowledged, the taken IM address is emptied for another try.
    QTRY_COMPARE(fields->valueOf(Fields::JidField), QString());
    QVERIFY(card);
    // The list still holds only its two contacts: nothing was added.
    QCOMPARE(m_Contacts->contacts().size(), 2);
}

void ContactCardTest::editSavesThroughTheService()
{
    IContact* chiara = m_Contacts->getContact(2);
    QPointer<ContactCard> card = openCard(chiara);
    // In edit mode the card shows Save and makes the name field writable.
    card->setEditMode(true);
    QVERIFY(shows(*card, "saveButton"));
    QVERIFY(!sceneItem(*card, "field0")->property("readOnly").toBool());
    auto* fields = card->findChild<Values*>();
    fields->setValue(Fields::DisplayNameField, "Chiara R.");
    fields->setValue(Fields::MobilePhoneField, "+15550177");

    QSignalSpy editMode(card.data(), &ContactCard::editModeChanged);
    // Save only sends the change: the card stays busy and in edit mode, and the contact keeps its
    // old name until the service answers. The answer ends edit mode, which the editModeChanged spy
    // waits for.
    card->save();
    QVERIFY(card->isBusy());
    QVERIFY(card->editMode());
    QCOMPARE(chiara->getDisplayName(), QString("Chiara Rossi"));
    QVERIFY(editMode.wait());
    QVERIFY(!card->editMode());
    QVERIFY(!card->isBusy());
    QCOMPARE(chiara->getDisplayName(), QString("Chiara R."));
    QCOMPARE(chiara->getProperty(Properties::MobileNumber).toString(), QString("+15550177"));
    // The window title follows the saved display name.
    QCOMPARE(card->windowTitle(), QString("Chiara R."));
    QVERIFY(shows(*card, "editButton"));
}

void ContactCardTest::cancelRestoresTheFields()
{
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(1));
    card->setEditMode(true);
    auto* fields = card->findChild<Values*>();
    fields->setValue(Fields::DisplayNameField, "Changed");
    // Cancel refills the fields from the contact, which was never touched. Edited values live only
    // in the card's values object until Save.
    card->cancel();
    QVERIFY(!card->editMode());
    QCOMPARE(fields->valueOf(Fields::DisplayNameField), QString("Bob Lind"));
    QCOMPARE(m_Contacts->getContact(1)->getDisplayName(), QString("Bob Lind"));
}

void ContactCardTest::deletionWithoutConfirmationClosesTheCard()
{
    // With confirmation switched off, the delete button removes the contact at once without any
    // question.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Constants::SettingsKey::ConfirmRemoveContact, false);
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(1));
    QSignalSpy removed(m_Contacts.get(), &Kivo::Contacts::Contacts::contactRemoved);
    SceneItems::click(card->view(), sceneItem(*card, "deleteButton"));
    QVERIFY(shownWindows<MessageWindow>().isEmpty());
    // The card stays open until the list reports the removal, and only then closes.
    QVERIFY(card);
    QVERIFY(removed.wait());
    QTRY_VERIFY(!card);
    QVERIFY(!m_Contacts->getContact(1));
}

void ContactCardTest::favouriteStarGoesThroughTheService()
{
    IContact* bob = m_Contacts->getContact(1);
    QPointer<ContactCard> card = openCard(bob);
    QQuickItem* star = sceneItem(*card, "favoriteStar");
    // The star asks the service, and the favourite flag changes only when the answer arrives, so
    // it is polled.
    QVERIFY(SceneItems::click(card->view(), star));
    QTRY_VERIFY(bob->isFavorite());
}

void ContactCardTest::presenceShowsInItsColour_data()
{
    QTest::addColumn<int>("presence");
    QTest::addColumn<QString>("colour");
    // Every boundary between the kinds, and both ends.
    const QList<QPair<int, QString>> kinds{{0, "lightText"},         {3, "lightText"},        {4, "presenceAway"},
                                           {6, "presenceAway"},      {7, "presenceAvailable"}, {8, "presenceAvailable"},
                                           {9, "presenceAvailable"}, {10, "presenceAvailable"}, {11, "presenceBusy"},
                                           {19, "presenceBusy"}};
    // Each row is named by its presence number, so a failure points at the exact value. The colour
    // column holds a style key that QML::Style resolves.
    for (const auto& [presence, colour] : kinds)
        QTest::newRow(qPrintable(QString::number(presence))) << presence << colour;
}

// The dot on the picture and the availability line show the presence's kind in its colour.
void ContactCardTest::presenceShowsInItsColour()
{
    QFETCH(int, presence);
    QFETCH(QString, colour);
    IContact* bob = m_Contacts->getContact(1);
    // Changes contact 1's presence through the simulation. The test waits until the contact
    // reports the new value before opening the card, so the card's first drawing already uses it.
    QVERIFY(Kivo::Simulation::Control(*m_Service).injectPresenceChange(1, presence));
    QTRY_COMPARE(bob->presenceState(), presence);
    QPointer<ContactCard> card = openCard(bob);
    QVERIFY(card);
    const QColor expected = QML::Style::instance()->color(colour);
    // The dot and the availability line must both use the colour the style gives for the row's
    // key.
    QCOMPARE(sceneItem(*card, "presenceDot")->property("color").value<QColor>(), expected);
    QCOMPARE(sceneItem(*card, "availabilityText")->property("color").value<QColor>(), expected);
    // The words are the session's presence helper's, as everywhere else in the program.
    Utils::PresenceHelper helper(m_Contacts->getContact(0)->getPresence(), nullptr);
    // The helper is set as a context property after the card is built. The scene picks up the
    // change, so the text is polled until it matches the helper's wording for this presence.
    card->view()->rootContext()->setContextProperty(Constants::ContextProperty::PresenceHelper, &helper);
    QTRY_COMPARE(sceneItem(*card, "availabilityText")->property("text").toString(), helper.availabilityText(presence));
    // Deleted here because the card must not outlive the helper on this function's stack.
    delete card;
}

void ContactCardTest::closingAnUnaddedCardDeletesItsNewContact()
{
    QPointer<ContactCard> card = openCard(nullptr);
    QPointer<IContact> draft = card->contact();
    // A card opened without a contact creates its own temporary draft contact.
    QVERIFY(draft && draft->isTemporary());
    // Cancel in add mode closes the card, and the card's own draft is deleted with it.
    card->cancel();
    QTRY_VERIFY(!card);
    QVERIFY(!draft);
}

void ContactCardTest::shownName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // The limit is inclusive: exactly 30 characters come back unchanged.
    QTest::newRow("30 characters") << QString(30, 'a') << QString(30, 'a');
    // One character over the limit is cut to 30 characters followed by "..." (33 characters in
    // all).
    QTest::newRow("31 characters") << QString(31, 'a') << QString(30, 'a') + "...";
}

void ContactCardTest::shownName()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(ContactCard::shownName(name), shown);
}

void ContactCardTest::fieldTextIsCleaned_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Both "\r\n" and "\n" become one space each, so "a\r\nb\nc" is kept as "a b c".
    QTest::newRow("line breaks") << "a\r\nb\nc" << "a b c";
    // Text longer than 100 characters is cut to its first 100.
    QTest::newRow("overlong") << QString(120, 'x') << QString(100, 'x');
}

void ContactCardTest::fieldTextIsCleaned()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // Built without a fields model, so only the text cleaning applies.
    Values values(nullptr);
    values.setValue(Fields::WorkPhoneField, typed);
    QCOMPARE(values.valueOf(Fields::WorkPhoneField), kept);
}

void ContactCardTest::firstKnownNumberIsEmphasised()
{
    const Models::ContactCardFieldsModel shown(m_Config.get());
    Values values(&shown);
    // With no number set, no field is emphasised: -1.
    QCOMPARE(values.emphasisedField(), -1);
    values.setValue(Fields::PersonalPhoneField, "12");
    QCOMPARE(values.emphasisedField(), int(Fields::PersonalPhoneField));
    // Once the work number is set it is emphasised instead of the personal one, so the work phone
    // comes first in the order the card checks.
    values.setValue(Fields::WorkPhoneField, "+15550101");
    QCOMPARE(values.emphasisedField(), int(Fields::WorkPhoneField));
    // A value of only spaces counts as no number, so the emphasis falls back to the personal
    // phone.
    values.setValue(Fields::WorkPhoneField, " ");
    QCOMPARE(values.emphasisedField(), int(Fields::PersonalPhoneField));
    // A number the configuration hides is never the one shown in bold.
    const auto hidden = cardConfig({{29, false}});
    const Models::ContactCardFieldsModel withoutPersonal(hidden.get());
    Values others(&withoutPersonal);
    others.setValue(Fields::PersonalPhoneField, "12");
    QCOMPARE(others.emphasisedField(), -1);
    QVERIFY(!others.hasText());

    // The card draws it so, while the contact is edited too.
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(2));
    // Contact 2's card draws field3 in bold. It stays bold in edit mode, where more fields show,
    // while field5 does not.
    QVERIFY(sceneItem(*card, "field3")->property("font").value<QFont>().bold());
    card->setEditMode(true);
    // Edit mode shows the extra rows asynchronously, so the mobile row is awaited before the fonts
    // are compared.
    QTRY_VERIFY(fieldRow(*card, Fields::MobilePhoneField).shown);
    QVERIFY(sceneItem(*card, "field3")->property("font").value<QFont>().bold());
    QVERIFY(!sceneItem(*card, "field5")->property("font").value<QFont>().bold());
}

void ContactCardTest::leavingASyncFieldLooksTheContactUp_data()
{
    // Sets the card's XmppItem configuration, which changes which field triggers a look-up.
    QTest::addColumn<bool>("xmpp");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("lookUp");
    // The title of the message expected; empty means no message should appear.
    QTest::addColumn<QString>("box");
    // The question's text whole, the match's first and last name each in its place.
    QTest::addColumn<QString>("text");

    // The question's common ending. It is compared after Unicode isolate marks are removed from
    // the label.
    const QString overwrite = " Do you want to overwrite this contact's information with the information of Dev Patel "
                              "from the directory?";
    QTest::newRow("e-mail") << false << int(Fields::EmailField) << "dev@test.example" << true << "Match Found"
                            << "A matching contact with the same contact information was found in the directory." + overwrite;
    QTest::newRow("work phone, no match") << false << int(Fields::WorkPhoneField) << "+1999" << true << QString()
                                          << QString();
    QTest::newRow("name is no sync field") << false << int(Fields::DisplayNameField) << "Dev" << false << QString()
                                           << QString();
    // With XmppItem on, leaving the e-mail field starts no look-up; only the IM-address field
    // does.
    QTest::newRow("IM address only, e-mail") << true << int(Fields::EmailField) << "dev@test.example" << false
                                             << QString() << QString();
    QTest::newRow("IM address only") << true << int(Fields::JidField) << "dev@test.example" << true << "Match Found"
                                     << "A matching contact with the same IM Address was found in the directory." + overwrite;
    // An IM address already in the list starts no look-up and shows the duplicate error instead.
    QTest::newRow("IM address of a listed contact") << true << int(Fields::JidField) << "bob@test.example" << false
                                                    << "Error Adding Contact" << QString();
}

void ContactCardTest::leavingASyncFieldLooksTheContactUp()
{
    QFETCH(bool, xmpp);
    QFETCH(int, fieldType);
    QFETCH(QString, value);
    QFETCH(bool, lookUp);
    QFETCH(QString, box);
    QFETCH(QString, text);

    m_Config = cardConfig({{ContactCard::XmppItem, xmpp}});
    QPointer<ContactCard> card = openCard(nullptr);
    // The value is put straight into the values object, and the focus-out call is made by hand
    // below.
    card->findChild<Values*>()->setValue(fieldType, value);
    // The scene calls it as the field loses the focus.
    QVERIFY(QMetaObject::invokeMethod(card, "trySyncing", Q_ARG(int, fieldType)));
    auto* synchronizer = card->findChild<Kivo::Contacts::ContactSynchronizer*>();
    // Checked right after the call, because the look-up starts synchronously when the field
    // qualifies.
    QCOMPARE(synchronizer->isRunning(), lookUp);
    if (!box.isEmpty()) {
        QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
        QCOMPARE(shownWindows<MessageWindow>().first()->windowTitle(), box);
        if (!text.isEmpty()) {
            QString shown = shownWindows<MessageWindow>().first()->findChild<QLabel*>("messageText")->text();
            // The label wraps names in U+2068 and U+2069 isolate marks. They are stripped so the
            // text compares with the plain expected string.
            QCOMPARE(shown.remove(QChar(0x2068)).remove(QChar(0x2069)), text);
        }
    } else if (lookUp) {
        QTRY_VERIFY(!synchronizer->isRunning());
        QVERIFY(shownWindows<MessageWindow>().isEmpty());
    }
}

void ContactCardTest::tabWalksTheEditableFields()
{
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(2));
    card->setEditMode(true);
    card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card));
    card->view()->setFocus();
    sceneItem(*card, "field0")->forceActiveFocus();
    // Tab moves from field0 to field1, and Backtab returns. The text of a field entered by Backtab
    // is selected whole.
    QTest::keyClick(card->view(), Qt::Key_Tab);
    QVERIFY(sceneItem(*card, "field1")->hasActiveFocus());
    QTest::keyClick(card->view(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(sceneItem(*card, "field0")->hasActiveFocus());
    QCOMPARE(sceneItem(*card, "field0")->property("selectedText").toString(), QString("Chiara Rossi"));

    // In the smallest card the fields run past the pane: each field Tab reaches scrolls in
    // whole, the last one and, going back, the first one too.
    card->resize(card->minimumSize());
    QQuickItem* pane = SceneItems::find(card->view()->rootObject(), [](const QQuickItem* item) {
        return item->inherits("QQuickFlickable");
    });
    QVERIFY(pane);
    // A field counts as in the pane only when its whole rectangle, mapped into the pane's
    // coordinates, lies between 0 and the pane's height.
    const auto inPane = [pane](const QQuickItem* field) {
        const QRectF shown = field->mapRectToItem(pane, QRectF(0, 0, field->width(), field->height()));
        return shown.top() >= 0 && shown.bottom() <= pane->height();
    };
    QTRY_VERIFY(pane->property("contentHeight").toReal() > pane->height() + 100);
    // In contact 2's edit-mode card, Tab order follows the field types 1 through 16. Each Tab must
    // both focus that field and scroll it fully into view.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
        QTest::keyClick(card->view(), Qt::Key_Tab);
        QQuickItem* field = sceneItem(*card, qPrintable(QString("field%1").arg(type)));
        QVERIFY2(field->hasActiveFocus() && inPane(field), qPrintable(QString::number(type)));
    }
    // Sixteen Backtabs return from field16 to field0, which must also be scrolled back into view.
    for (int step = 0; step < 16; ++step)
        QTest::keyClick(card->view(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(sceneItem(*card, "field0")->hasActiveFocus());
    QVERIFY(inPane(sceneItem(*card, "field0")));
}

void ContactCardTest::directoryDetailsAreImportedOnRequest()
{
    IContact* bob = m_Contacts->getContact(1);
    QPointer<ContactCard> card = openCard(bob);
    // The card learns asynchronously that the directory holds more for contact 1. Until then the
    // import button has nothing to offer, and no question appears before it is clicked.
    QTRY_VERIFY(card->importFromDirectoryPossible());
    QVERIFY(shows(*card, "importButton"));
    QVERIFY(shownWindows<MessageWindow>().isEmpty());

    SceneItems::click(card->view(), sceneItem(*card, "importButton"));
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    MessageWindow* question = shownWindows<MessageWindow>().first();
    QCOMPARE(question->windowTitle(), QString("Import Information"));
    QPushButton* overwrite = nullptr;
    // The Overwrite button is found by its text among the box's buttons.
    for (QPushButton* button : question->findChildren<QPushButton*>()) {
        if (button->text() == "Overwrite")
            overwrite = button;
    }
    QVERIFY(overwrite);
    QSignalSpy changed(bob, &IContact::changed);
    overwrite->click();
    // The import writes into the contact, so the test waits for the contact's changed signal.
    QVERIFY(changed.wait());
    QCOMPARE(bob->getProperty(Properties::Email).toString(), QString("bob@test.example"));
    QCOMPARE(bob->getProperty(Properties::Company).toString(), QString("test.example"));
    // After the import, the contact holds what the directory knows, so the card no longer offers
    // another import and its field shows the new e-mail.
    QVERIFY(!card->importFromDirectoryPossible());
    QCOMPARE(card->findChild<Values*>()->valueOf(Fields::EmailField), QString("bob@test.example"));

    // Once the contact holds what the directory knows, there is nothing more to import.
    QPointer<ContactCard> again = new ContactCard(false, m_Contacts.get(), bob, m_Config.get(), nullptr, m_Search.get(), false);
    QTRY_VERIFY(!again->syncingPossible());
    QVERIFY(!again->importFromDirectoryPossible());
    delete again;
}

// The import button stays while the user edits the contact: what it takes shows in the fields
// and Save keeps it.
void ContactCardTest::directoryDetailsAreImportedWhileEditing()
{
    IContact* bob = m_Contacts->getContact(1);
    QPointer<ContactCard> card = openCard(bob);
    QTRY_VERIFY(card->importFromDirectoryPossible());
    // The import button also shows in edit mode, where it sits next to Save.
    SceneItems::click(card->view(), sceneItem(*card, "editButton"));
    QTRY_VERIFY(card->editMode());
    QVERIFY(shows(*card, "importButton"));
    // An edit made before the import must survive the overwrite.
    card->findChild<Values*>()->setValue(Fields::MobilePhoneField, "+15550177");

    SceneItems::click(card->view(), sceneItem(*card, "importButton"));
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    for (QPushButton* button : shownWindows<MessageWindow>().first()->findChildren<QPushButton*>()) {
        if (button->text() == "Overwrite")
            button->click();
    }
    // The imported e-mail appears in the edited fields without leaving edit mode, next to the
    // unsaved mobile number.
    QTRY_COMPARE(fieldRow(*card, Fields::EmailField).text, QString("bob@test.example"));
    QVERIFY(card->editMode());
    QCOMPARE(fieldRow(*card, Fields::MobilePhoneField).text, QString("+15550177"));

    // Save stores both the imported e-mail and the hand-typed number.
    SceneItems::click(card->view(), sceneItem(*card, "saveButton"));
    QTRY_VERIFY(!card->editMode());
    QCOMPARE(bob->getProperty(Properties::Email).toString(), QString("bob@test.example"));
    QCOMPARE(bob->getProperty(Properties::MobileNumber).toString(), QString("+15550177"));
}

// The card's rows follow a change of mode and a directory overwrite: a field shows when it has
// text or the card edits, and the first shown field of a group opens the group.
void ContactCardTest::fieldsAndTheirGroupsFollowTheModeAndAnOverwrite()
{
    // Chiara's card shows her name and number; editing shows every field, the postal address
    // opened by its street; leaving edit mode hides the empty ones again.
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(2));
    // Outside edit mode, contact 2's work number shows and opens its group, while the empty street
    // row is absent or hidden.
    QCOMPARE(fieldRow(*card, Fields::WorkPhoneField), (FieldRow{true, true, "+15550102"}));
    QCOMPARE(fieldRow(*card, Fields::StreetField), FieldRow{});
    card->setEditMode(true);
    // Edit mode shows every field. The street row opens the postal group, while city and mobile
    // sit inside their groups.
    QTRY_COMPARE(fieldRow(*card, Fields::StreetField), (FieldRow{true, true, QString()}));
    QCOMPARE(fieldRow(*card, Fields::CityField), (FieldRow{true, false, QString()}));
    QCOMPARE(fieldRow(*card, Fields::MobilePhoneField), (FieldRow{true, false, QString()}));
    // Cancel leaves edit mode and hides the empty rows again.
    card->cancel();
    QTRY_COMPARE(fieldRow(*card, Fields::StreetField), FieldRow{});
    QCOMPARE(fieldRow(*card, Fields::WorkPhoneField), (FieldRow{true, true, "+15550102"}));
    delete card;

    // A new contact matched in the directory, overwritten: the directory's details fill their
    // fields, each in its group.
    card = openCard(nullptr);
    auto* fields = card->findChild<Values*>();
    fields->setValue(Fields::DisplayNameField, "Devvy");
    fields->setValue(Fields::EmailField, "dev@test.example");
    // Starts the e-mail look-up by hand, as the scene does on focus loss. The directory match then
    // asks to overwrite.
    QVERIFY(QMetaObject::invokeMethod(card, "trySyncing", Q_ARG(int, int(Fields::EmailField))));
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    MessageWindow* question = shownWindows<MessageWindow>().first();
    QCOMPARE(question->windowTitle(), QString("Match Found"));
    for (QPushButton* button : question->findChildren<QPushButton*>()) {
        if (button->text() == "Overwrite")
            button->click();
    }
    // Overwriting fills the directory's first name, e-mail and IM address. The e-mail opens its
    // group and the IM address follows within it.
    QTRY_COMPARE(fieldRow(*card, Fields::FirstNameField), (FieldRow{true, false, "Dev"}));
    QCOMPARE(fieldRow(*card, Fields::EmailField), (FieldRow{true, true, "dev@test.example"}));
    QCOMPARE(fieldRow(*card, Fields::JidField), (FieldRow{true, false, "dev@test.example"}));
    delete card;

    // Bob's card shows no e-mail; imported from the directory, it appears and opens the
    // group of the mail and chat addresses.
    card = openCard(m_Contacts->getContact(1));
    QCOMPARE(fieldRow(*card, Fields::EmailField), FieldRow{});
    QTRY_VERIFY(card->importFromDirectoryPossible());
    // Called directly here instead of clicking the scene's button; it shows the same question.
    card->importFromDirectory();
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    for (QPushButton* button : shownWindows<MessageWindow>().first()->findChildren<QPushButton*>()) {
        if (button->text() == "Overwrite")
            button->click();
    }
    // The imported e-mail now shows and opens the mail and chat group, with the IM address and
    // first name filled alongside.
    QTRY_COMPARE(fieldRow(*card, Fields::EmailField), (FieldRow{true, true, "bob@test.example"}));
    QCOMPARE(fieldRow(*card, Fields::JidField), (FieldRow{true, false, "bob@test.example"}));
    QCOMPARE(fieldRow(*card, Fields::FirstNameField), (FieldRow{true, false, "Bob"}));
}

// The contact goes (the list let go, as at sign-out) while the directory still looks it up:
// the answer finds the card without its contact and changes nothing.
void ContactCardTest::aContactRemovedWhileLookedUpLeavesTheCardStanding()
{
    QPointer<IContact> bob = m_Contacts->getContact(1);
    QPointer<ContactCard> card = openCard(bob);
    QVERIFY(card->syncingPossible());
    // Detaching the list destroys its contacts, including the one the card shows, while the card's
    // directory look-up may still be running.
    m_Contacts->detach();
    QVERIFY(!bob);
    // The card may close or stay open. Either way it must stop offering a look-up or an import.
    QTRY_VERIFY(!card || !card->syncingPossible());
    QVERIFY(!card || !card->importFromDirectoryPossible());
}

void ContactCardTest::conferenceCardAsksForDialInDetails_data()
{
    QTest::addColumn<bool>("conference");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("help");
    QTest::newRow("conference") << true << "Add Conference Contact" << "addConference";
    QTest::newRow("person") << false << "Add Contact" << "addContact";
}

void ContactCardTest::conferenceCardAsksForDialInDetails()
{
    QFETCH(bool, conference);
    QFETCH(QString, title);
    QFETCH(QString, help);
    QPointer<ContactCard> card =
        new ContactCard(conference, m_Contacts.get(), nullptr, m_Config.get(), nullptr, m_Search.get(), false);
    QVERIFY(card->activate());
    card->show();
    QCOMPARE(card->windowTitle(), title);
    // The help context follows the kind of card, as the data rows give it.
    QCOMPARE(card->helpContext(), help);
    QCOMPARE(card->contact()->getProperty(Properties::Conference).toBool(), conference);
    // The dial-in details show as every field does: in add mode, and once they hold text.
    for (int type : {Fields::ConferencePhoneField, Fields::ConferenceIdField, Fields::ConferencePinField})
        QCOMPARE(fieldRow(*card, type), (FieldRow{true, type == Fields::ConferencePhoneField, QString()}));
    QVERIFY(sceneItem(*card, "field0")->parentItem()->isVisible());
    delete card;

    IContact* chiara = m_Contacts->getContact(2);
    QSignalSpy changed(chiara, &IContact::changed);
    // Gives contact 2 a conference number and waits for the change before opening its card.
    chiara->updateProperties({{Properties::ConferenceNumber, "+15550900"}});
    QVERIFY(changed.wait());
    card = openCard(chiara);
    // Outside edit mode only the dial-in field that holds text shows; the empty id field stays
    // hidden.
    QCOMPARE(fieldRow(*card, Fields::ConferencePhoneField), (FieldRow{true, true, "+15550900"}));
    QCOMPARE(fieldRow(*card, Fields::ConferenceIdField), FieldRow{});
}

void ContactCardTest::cardShowsTheConfiguredFields()
{
    // First name hidden, display name shown but not editable.
    m_Config = cardConfig({{25, false}, {42, false}});
    IContact* chiara = m_Contacts->getContact(2);
    QSignalSpy changed(chiara, &IContact::changed);
    // Gives contact 2 a first name, so the test can check below that saving with that field hidden
    // leaves the name alone.
    chiara->updateProperties({{Properties::FirstName, "Chiara"}});
    QVERIFY(changed.wait());
    QPointer<ContactCard> card = openCard(chiara);
    card->setEditMode(true);
    // With key 25 false, field1 does not exist in the scene at all. With key 42 false, field0
    // stays read-only in edit mode, while field3 is writable.
    QVERIFY(!sceneItem(*card, "field1"));
    QVERIFY(sceneItem(*card, "field0")->property("readOnly").toBool());
    QVERIFY(!sceneItem(*card, "field3")->property("readOnly").toBool());
    QCOMPARE(sceneItem(*card, "field0")->property("text").toString(), QString("Chiara Rossi"));
    // A hidden field is neither saved nor cleared.
    card->findChild<Values*>()->setValue(Fields::WorkPhoneField, "+15550188");
    // Save writes the writable work phone, and the hidden first name keeps its value.
    card->save();
    QVERIFY(changed.wait());
    QTRY_VERIFY(!card->editMode());
    QCOMPARE(chiara->getProperty(Properties::WorkNumber).toString(), QString("+15550188"));
    QCOMPARE(chiara->getProperty(Properties::FirstName).toString(), QString("Chiara"));

    // The scene receives a ringer model through the card's context property "ringerModel".
    QVERIFY(qobject_cast<Models::RingerModel*>(
        card->view()->rootContext()->contextProperty("ringerModel").value<QObject*>()));
}

// Editing, every field the configuration shows has its name whole on its line, the longest
// ("Collaboration Room", German's "Durchwahl geschäftlich") too.
void ContactCardTest::everyFieldNameIsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("longName");
    QTest::newRow("English") << QString() << "Collaboration Room";
    // The English row passes an empty language, so no translation is installed for it.
    QTest::newRow("German") << "de" << QString::fromUtf8("Durchwahl geschäftlich");
}

void ContactCardTest::everyFieldNameIsWhole()
{
    QFETCH(QString, language);
    QFETCH(QString, longName);
    // Installs the translation for the row from the test's translation directory; the check below
    // fails the test when it cannot be installed.
    const TestSupport::InstalledLanguage installed(TEST_TRANSLATIONS, language);
    QVERIFY(installed.isValid());
    // The collaboration room as well, which three items show together.
    m_Config = cardConfig({{41, true}, {295, true}, {296, true}});
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(2));
    QVERIFY(card);
    card->setEditMode(true);
    QQuickItem* root = card->view()->rootObject();
    QStringList names;
    QTRY_VERIFY(SceneItems::named(root, "fieldName0") && SceneItems::named(root, "fieldName0")->isVisible());
    // Checks field types 0 through 63 and skips types whose name item is missing or whose row is
    // hidden.
    for (int type = 0; type < 64; ++type) {
        QQuickItem* name = SceneItems::named(root, QString("fieldName%1").arg(type));
        QQuickItem* field = SceneItems::named(root, QString("field%1").arg(type));
        if (!name || !name->parentItem()->isVisible())
            continue;
        QVERIFY(field);
        names << name->property("text").toString();
        // Each name must be untruncated, end left of its field's start, keep its field within the
        // scene's width and share its field's vertical centre.
        QVERIFY2(!name->property("truncated").toBool(), qPrintable(names.last()));
        QVERIFY2(name->mapToScene(QPointF(name->width(), 0)).x() < field->mapToScene(QPointF()).x(), qPrintable(names.last()));
        QVERIFY2(field->mapToScene(QPointF(field->width(), 0)).x() <= root->width(), qPrintable(names.last()));
        // Name and text on one line.
        QCOMPARE(name->mapToScene(QPointF(0, name->height() / 2)).y(), field->mapToScene(QPointF(0, field->height() / 2)).y());
    }
    // Makes sure the longest name of the language was among the visible rows actually checked.
    QVERIFY2(names.contains(longName), qPrintable(names.join(", ")));
}

void ContactCardTest::recordTriggered(ContactCard* card)
{
    // Fails the current test through QVERIFY when the card's actions model is not a
    // Kivo::Actions::Provider.
    auto* provider = qobject_cast<Kivo::Actions::Provider*>(card->actionsProvider());
    QVERIFY(provider);
    // The lambda captures a copy of the shared list, so it keeps writing to the list of the test
    // that made the connection.
    std::shared_ptr<QList<int>> triggered = m_Triggered;
    connect(provider, &Kivo::Actions::Provider::actionTriggered, this,
            [triggered](Kivo::Actions::ActionData& data, Kivo::Actions::Source&) { triggered->append(data.getId()); });
}

void ContactCardTest::footerButtonsTriggerTheContactsActions()
{
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(1), false);
    QVERIFY(card);
    recordTriggered(card);
    // Contact 1 offers four actions. The footer names their buttons by action id, so clicking
    // actionButton4 records id 4.
    QCOMPARE(card->actionsProvider()->rowCount(), 4);
    for (const char* button : {"actionButton3", "actionButton4", "actionButton5", "actionButton6"}) {
        QVERIFY2(SceneItems::shown(sceneItem(*card, button)), button);
    }
    QCOMPARE(sceneItem(*card, "actionButton4")->property("text").toString(), QString("Call"));
    QCOMPARE(sceneItem(*card, "actionButton3")->property("text").toString(), QString("Chat"));
    QCOMPARE(sceneItem(*card, "actionButton6")->property("text").toString(), QString("Video Call"));

    SceneItems::click(card->view(), sceneItem(*card, "actionButton4"));
    SceneItems::click(card->view(), sceneItem(*card, "actionButton3"));
    SceneItems::click(card->view(), sceneItem(*card, "actionButton6"));
    // Ids are recorded in click order: 4, then 3, then 6.
    QCOMPARE(*m_Triggered, QList<int>({4, 3, 6}));

    // Editing leaves no room for calls.
    card->setEditMode(true);
    // Edit mode hides the whole action row.
    QTRY_VERIFY(!sceneItem(*card, "actionRow")->isVisible());
}

// A contact the engine can reach by a number alone (no address) is offered its calls and chats
// as the main window offers them: listed, and new from the directory in add mode.
void ContactCardTest::contactReachedByANumberOnlyOffersItsActions_data()
{
    QTest::addColumn<bool>("listed");
    QTest::newRow("listed") << true;
    QTest::newRow("new from the directory") << false;
}

void ContactCardTest::contactReachedByANumberOnlyOffersItsActions()
{
    QFETCH(bool, listed);
    // A directory match holding only a work number; with id -7 and no address, openCard opens it
    // in add mode.
    IContact match(-7, "Front Desk");
    match.setSearchResult(true);
    match.setProperty(Properties::WorkNumber, "+15550100");
    IContact* given = &match;
    QObject addition;
    if (listed) {
        QSignalSpy stored(m_Contacts.get(), &Kivo::Contacts::Contacts::contactStored);
        // The temporary contact is parented to the local QObject `addition`, so it lives only for
        // this test.
        IContact* added = m_Contacts->createTemporaryContact(&addition);
        added->updateProperties(match.properties());
        m_Contacts->addContact(added, false, false);
        QVERIFY(stored.wait());
        // The contactStored signal's second argument carries the stored contact. It must be stored
        // and still have no address.
        given = stored.first().at(1).value<IContact*>();
        QVERIFY(given && given->isStored());
        QVERIFY(given->getAddress().isEmpty());
    }
    QPointer<ContactCard> card = openCard(given, false);
    QVERIFY(card);
    QCOMPARE(card->addMode(), !listed);
    recordTriggered(card);
    // The number alone is enough for the action row and all four buttons to show, both in add mode
    // and for the listed contact.
    QTRY_VERIFY(shows(*card, "actionRow"));
    for (const char* button : {"actionButton3", "actionButton4", "actionButton5", "actionButton6"})
        QVERIFY2(shows(*card, button), button);
    // The call button becomes enabled asynchronously, so it is polled before clicking.
    QTRY_VERIFY(sceneItem(*card, "actionButton4")->isEnabled());
    QVERIFY(SceneItems::click(card->view(), sceneItem(*card, "actionButton4")));
    QCOMPARE(*m_Triggered, QList<int>({4}));
}

void ContactCardTest::addingGoesThroughTheAddContactAction()
{
    QPointer<ContactCard> card = openCard(nullptr, false);
    QVERIFY(card);
    QVERIFY(card->addMode());
    recordTriggered(card);
    auto* values = card->findChild<QML::ContactCardValues*>();
    values->setValue(Fields::DisplayNameField, "Zed Quinn");
    values->setValue(Fields::JidField, "zed@elsewhere.example");
    QTRY_VERIFY(sceneItem(*card, "addButton")->isEnabled());

    QSignalSpy added(card.data(), &ContactCard::contactAdded);
    SceneItems::click(card->view(), sceneItem(*card, "addButton"));
    // The Add button triggers only action 17 through the provider, not a direct list request.
    QCOMPARE(*m_Triggered, QList<int>({17}));
    QVERIFY(card->isBusy());
    QVERIFY(added.isEmpty());
    // The card is busy until the service stores the contact. contactAdded follows, and the card
    // then closes itself.
    QVERIFY(added.wait());
    QTRY_VERIFY(!card);
    const IContact* stored = m_Contacts->findByAddress("zed@elsewhere.example");
    QVERIFY(stored);
    QCOMPARE(stored->getDisplayName(), QString("Zed Quinn"));
}

// Cards already open when the service's list turns read only stop offering changes, and a new
// contact's Add says it cannot be done instead of waiting for nothing; writable, they offer
// them again.
void ContactCardTest::cardsOfAReadOnlyListChangeNothing()
{
    QPointer<ContactCard> stored = openCard(m_Contacts->getContact(2));
    QPointer<ContactCard> added = openCard(nullptr, false);
    QVERIFY(stored && added);
    added->findChild<QML::ContactCardValues*>()->setValue(Fields::DisplayNameField, "Zed Quinn");
    QTRY_VERIFY(sceneItem(*added, "addButton")->isEnabled());
    QVERIFY(shows(*stored, "editButton") && shows(*stored, "deleteButton"));

    // The service's switch reaches the list asynchronously, and the open cards follow the list.
    m_Service->setContactListReadOnly(true);
    QTRY_VERIFY(m_Contacts->isReadOnly());
    QTRY_VERIFY(!shows(*stored, "editButton"));
    QVERIFY(!shows(*stored, "deleteButton"));
    // The star of the stored contact's card is disabled while the list is read-only.
    QVERIFY(!sceneItem(*stored, "favoriteStar")->isEnabled());
    // The engine's Add Contact is disabled: no button offers it.
    QVERIFY(!shows(*added, "addButton"));
    recordTriggered(added);
    // A direct call while read-only fails at once with an error text. It neither sets busy nor
    // triggers the action.
    added->addContact();
    QCOMPARE(added->errorText(), QString("The contact cannot be added."));
    QVERIFY(!added->isBusy());
    QVERIFY(m_Triggered->isEmpty());

    // Switching back brings back Edit on the stored card and an enabled Add on the new one.
    m_Service->setContactListReadOnly(false);
    QTRY_VERIFY(!m_Contacts->isReadOnly());
    QTRY_VERIFY(shows(*stored, "editButton"));
    QTRY_VERIFY(shows(*added, "addButton"));
    QVERIFY(sceneItem(*added, "addButton")->isEnabled());
}

void ContactCardTest::deletionAsksWithTheNameCut_data()
{
    // The stored confirmation choice; none stored means a new user's, who is asked.
    QTest::addColumn<QVariant>("confirm");
    QTest::addColumn<QString>("question");
    // The button clicked; none closes the question from its frame.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");

    // Built with the same cut as shownName: 30 characters followed by "...".
    const QString asked = "Are you sure you want to remove " + LongName.left(30) + "... from your contact list?";
    const int no = QDialogButtonBox::No;
    // A data row's answer value of QDialogButtonBox::NoButton means the question window is closed
    // from its frame instead of a button being clicked.
    QTest::newRow("asked, the user says no") << QVariant(true) << asked << no << false;
    QTest::newRow("asked, the user says yes") << QVariant(true) << asked << int(QDialogButtonBox::Yes) << true;
    QTest::newRow("asked, the box closed") << QVariant(true) << asked << int(QDialogButtonBox::NoButton) << false;
    QTest::newRow("nothing stored: asked") << QVariant() << asked << no << false;
    QTest::newRow("confirmation switched off") << QVariant(false) << QString() << no << true;
}

void ContactCardTest::deletionAsksWithTheNameCut()
{
    QFETCH(QVariant, confirm);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QFETCH(bool, removed);

    Kivo::Settings settings(Kivo::Settings::UserSettings);
    // An invalid QVariant removes the key, which must behave like confirmation switched on.
    if (confirm.isValid())
        settings.setValue(Constants::SettingsKey::ConfirmRemoveContact, confirm);
    else
        settings.remove(Constants::SettingsKey::ConfirmRemoveContact);
    settings.sync();
    IContact* chiara = m_Contacts->getContact(2);
    QSignalSpy renamed(chiara, &IContact::displayNameChanged);
    // The card's question uses the display name, so the rename must arrive before the card opens.
    chiara->setProperty(Properties::DisplayName, LongName);
    QVERIFY(renamed.wait());
    QPointer<ContactCard> card = openCard(chiara);
    QVERIFY(card);
    QSignalSpy removals(m_Contacts.get(), &Kivo::Contacts::Contacts::contactRemoved);

    // The question waits in its own event loop: it is read and answered from there.
    QString asked;
    // Clicking delete opens the question in a nested event loop and returns only after it is
    // answered. A timer firing every 20 ms finds the box, records its text and answers it from
    // inside that loop.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&asked, &answerer, answer] {
        const QList<MessageWindow*> boxes = shownWindows<MessageWindow>();
        // Nothing is shown yet, so this tick does nothing and the next one checks again.
        if (boxes.isEmpty())
            return;
        // Stopped first, so a box answered once is never handled twice.
        answerer.stop();
        asked = boxes.first()->findChild<QLabel*>("messageText")->text();
        if (answer == QDialogButtonBox::NoButton)
            boxes.first()->close();
        else
            boxes.first()->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::StandardButton(answer))->click();
    });
    answerer.start(20);
    SceneItems::click(card->view(), sceneItem(*card, "deleteButton"));
    // When confirmation is off, no box appears, `asked` stays empty and matches the row's empty
    // question.
    QCOMPARE(asked, question);
    if (removed) {
        QVERIFY(removals.wait());
        QTRY_VERIFY(!card);
        QVERIFY(!m_Contacts->getContact(2));
    } else {
        // No removal may arrive within 100 ms of the answer, and both the card and the contact
        // remain.
        QVERIFY(!removals.wait(100));
        QVERIFY(card);
        QVERIFY(m_Contacts->getContact(2));
    }
}

void ContactCardTest::closingDeletesOnlyTheCardsOwnContact_data()
{
    QTest::addColumn<int>("contactId");
    QTest::addColumn<bool>("cardsOwn");

    // -1: a brand-new contact; -2: a directory match the card copies; 0: the user's own.
    QTest::newRow("new contact") << -1 << true;
    QTest::newRow("directory match") << -2 << true;
    QTest::newRow("own contact") << 0 << false;
    QTest::newRow("listed contact") << 1 << false;
}

void ContactCardTest::closingDeletesOnlyTheCardsOwnContact()
{
    QFETCH(int, contactId);
    QFETCH(bool, cardsOwn);

    // The stack match that rows with -2 give to the card, which must make its own copy of it.
    IContact match(-5, "Dev Patel");
    match.setSearchResult(true);
    match.setProperty(Properties::Address, "dev@test.example");
    IContact* given = contactId >= 0 ? m_Contacts->getContact(contactId) : (contactId == -2 ? &match : nullptr);

    QPointer<ContactCard> card = openCard(given, false);
    QVERIFY(card);
    QPointer<IContact> shown = card->contact();
    QPointer<IContact> guardedGiven = given;
    // A card shows the given object itself only when the contact is not its own copy.
    QCOMPARE(shown.data() == given, !cardsOwn);
    card->close();
    QTRY_VERIFY(!card);
    // Closing deletes the contact only when it was the card's own copy. The given contact always
    // survives.
    QCOMPARE(shown.isNull(), cardsOwn);
    if (given)
        QVERIFY(guardedGiven);
}

// Every field in edit mode makes a small card scroll: the fields scrolled up go out of sight at
// the pane's edge, and what lies above it stays as it was drawn.
void ContactCardTest::scrolledFieldsStayInTheirPane()
{
    QPointer<ContactCard> card = openCard(m_Contacts->getContact(1));
    QVERIFY(card);
    card->setEditMode(true);
    // Waits for the window to be exposed before resizing and grabbing its framebuffer.
    QVERIFY(QTest::qWaitForWindowExposed(card));
    // As small as the user can make it, so that the fields in edit mode need scrolling.
    card->resize(card->minimumSize());
    QQuickItem* scroller = SceneItems::find(card->view()->rootObject(), [](const QQuickItem* item) {
        return item->inherits("QQuickFlickable");
    });
    QVERIFY(scroller);
    // At least 20 pixels of content must overflow, so that scrolling to the end really moves the
    // fields.
    QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height() + 20);
    // Scrolled to its end, the first fields lie above the pane: the divider above it must stay
    // as it was.
    const int top = qFloor(scroller->mapToScene(QPointF(0, 0)).y());
    QVERIFY(top > 0);
    const QRect above(0, 0, card->view()->width(), top);
    const QImage before = card->view()->grabFramebuffer().copy(above);
    // Scrolls to the end: contentY set to contentHeight minus the pane's height.
    scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
    // The strip above the pane must be identical pixel for pixel, so scrolled fields must not draw
    // over it.
    QCOMPARE(card->view()->grabFramebuffer().copy(above), before);
}

void ContactCardTest::sceneCallsAreNotOpenSlots_data()
{
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("access");
    // The scene's import button asks; deleting and looking up are the card's own answers to
    // its buttons and fields, not slots for any object to connect.
    QTest::newRow("import") << QByteArray("importFromDirectory()") << int(QMetaMethod::Method)
                            << int(QMetaMethod::Public);
    // deleteContact and trySyncing must stay protected slots. invokeMethod still reaches them by
    // name, as the look-up tests do.
    QTest::newRow("delete") << QByteArray("deleteContact()") << int(QMetaMethod::Slot)
                            << int(QMetaMethod::Protected);
    QTest::newRow("look up") << QByteArray("trySyncing(int)") << int(QMetaMethod::Slot)
                             << int(QMetaMethod::Protected);
}

void ContactCardTest::sceneCallsAreNotOpenSlots()
{
    QFETCH(QByteArray, signature);
    QFETCH(int, type);
    QFETCH(int, access);
    const QMetaObject& meta = ContactCard::staticMetaObject;
    // indexOfMethod needs the normalized signature, as written in the rows, and returns -1 when
    // the method is absent.
    const int index = meta.indexOfMethod(signature);
    QVERIFY(index >= 0);
    QCOMPARE(int(meta.method(index).methodType()), type);
    QCOMPARE(int(meta.method(index).access()), access);
}

// Creates the application object and runs every private slot as a test function, with data
// functions feeding their rows.
QTEST_MAIN(ContactCardTest)
#include "tst_contact_card.moc"
