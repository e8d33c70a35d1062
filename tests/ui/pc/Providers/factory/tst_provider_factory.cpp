/*
 * Tests Providers::Factory under Qt Test: each test builds a signed-in session with
 * SignedInSession, makes a factory over its session and contacts, and drives it through action
 * providers from providerFor or through its signals and slots. Dialogs the factory shows are found
 * among the top-level widgets as MessageWindow instances and answered by clicking their button box
 * or closing them. When a question keeps the triggering call from returning, the answer comes from
 * a zero-interval timer. init gives each test a fresh TestSupport::Environment, and cleanup
 * removes leftover windows, the objects owned by m_Owner, and then the environment. Replies from
 * the service arrive later, so tests wait with the QTRY macros and use a later request as a marker
 * that earlier ones have been answered.
 */
#include "../../libqml/qml_test_setup.h"
#include "Dialogs/message_window.h"
#include "Providers/factory.h"
#include "Utils/aggregation_enabler.h"
#include "Utils/presence_helper.h"
#include "Utils/session_state_watcher_enabler.h"
#include "Widgets/group_name_input.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/contactcard/contact_card.h"
#include "support/fake_desktop_opener.h"
#include "support/signed_in_session.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"
#include "support/url_catcher.h"
#include "support/user_settings.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Outlook/OutlookIntegration.h>
#include <Kivo/Vyx/SupplementaryServicesController.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
#include <optional>

// Lets QTest::addColumn and QFETCH carry the exit status column of the e-mail test; a column type
// must be a registered metatype.
Q_DECLARE_METATYPE(std::optional<int>)

using Dialogs::MessageWindow;
using TestSupport::shownWindows;
using TestSupport::writeUserSettings;
using Kivo::Actions::Action;
using Kivo::Contacts::IContact;

namespace {

// Unlike shownWindows, this also returns hidden message windows, so cleanup deletes questions that
// a test left behind before they can show up in the next test.
QList<MessageWindow*> allMessageWindows()
{
    QList<MessageWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MessageWindow*>(widget))
            windows << window;
    }
    return windows;
}

// Reads the label with the object name "messageText", which holds the body of the message; the
// title comes from windowTitle instead.
QString textOf(const MessageWindow* window)
{
    return window->findChild<QLabel*>("messageText")->text();
}

// Clicks `which` in the message window that a blocking call is about to show, after
// noting its title and text in `asked`; without a button, closes it from its frame.
void answerWhenShown(QDialogButtonBox::StandardButton which, QString* asked, QObject* scope)
{
    // The timer is parented to scope, so it goes away with the caller's object. A zero interval
    // fires on every pass of any running event loop, so the answer is given while the triggering
    // call is still waiting.
    auto* poll = new QTimer(scope);
    QObject::connect(poll, &QTimer::timeout, [poll, which, asked] {
        const QList<MessageWindow*> windows = shownWindows<MessageWindow>();
        // No window yet: the timer keeps running and looks again on the next pass.
        if (windows.isEmpty())
            return;
        // Stopped before answering, so the click, which may run events again, can't make a later
        // pass act on another window.
        poll->stop();
        *asked = windows.first()->windowTitle() + ": " + textOf(windows.first());
        // NoButton stands for closing the window from its frame with close(); the tests expect
        // that to count as neither yes nor no.
        if (which == QDialogButtonBox::NoButton)
            windows.first()->close();
        else
            windows.first()->findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
    });
    poll->start(0);
}

// Counts the close events of the objects it filters.
class CloseCounter : public QObject
{
public:
    // Public so that a test can read the total after the watched object has been closed.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        // The filter only counts: it returns the base result (false), so the close event still
        // reaches the watched widget.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class ProviderFactoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shownNameCutsAtThirty_data();
    void shownNameCutsAtThirty();
    void contactActionsReachTheContact_data();
    void contactActionsReachTheContact();
    void severalContactsChangeNothing();
    void copyPhoneNumber_data();
    void copyPhoneNumber();
    void deleteContactConfirmation_data();
    void deleteContactConfirmation();
    void contactGoneWhileAsking();
    void groupCommunicationErrorTexts_data();
    void groupCommunicationErrorTexts();
    void emailWithoutAMailProgramIsTold_data();
    void emailWithoutAMailProgramIsTold();
    void shareConfirmation_data();
    void shareConfirmation();
    void removeGroupConfirmation_data();
    void removeGroupConfirmation();
    void editGroupRenames();
    void outlookFirstRun_data();
    void outlookFirstRun();
    void callSettingsFollowServices_data();
    void callSettingsFollowServices();
    void servicesReadyAgainWatchesAgain();
    void contactCardsCloseWithTheSession();
    void fileTransferWithoutWindowsIsLogged();
    void alwaysOnTopFromSetting();
    void volumeHelperByConfiguration_data();
    void volumeHelperByConfiguration();
    void presenceMenuFollowsChatConnection();
    void metaObjectHoldsTheListedMembersOnly();

private:
    Kivo::Actions::Provider* providerFor(Providers::Factory& factory, int id, QObject* source);

    // Created again in init for every test; fileTransferWithoutWindowsIsLogged reads the log
    // entries it gathers.
    std::unique_ptr<TestSupport::Environment> m_Environment;
    // Owns the providers and temporary contacts that the tests make. cleanup deletes its children,
    // so they live until the end of each test.
    QObject m_Owner;
};

void ProviderFactoryTest::initTestCase()
{
    // The contact cards show their scenes.
    QmlTestSetup::prepare();
}

void ProviderFactoryTest::init()
{
    m_Environment = std::make_unique<TestSupport::Environment>();
}

void ProviderFactoryTest::cleanup()
{
    // Windows go first, then the objects owned by m_Owner, and the environment last.
    qDeleteAll(allMessageWindows());
    qDeleteAll(m_Owner.children());
    m_Environment.reset();
}

// Each call makes a new provider, owned by m_Owner, that accepts only the one action id and
// applies it to source. A test that triggers twice therefore works through two providers.
Kivo::Actions::Provider* ProviderFactoryTest::providerFor(Providers::Factory& factory, int id, QObject* source)
{
    Kivo::Actions::Provider* provider = factory.createActionsProvider(&m_Owner, false);
    provider->setAcceptedActions({id}, true);
    provider->setActionSource(source);
    return provider;
}

void ProviderFactoryTest::shownNameCutsAtThirty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    const QString thirty(30, 'a');
    // Exactly 30 characters are kept whole. With 31 characters, the first 30 are kept and "..." is
    // added.
    QTest::newRow("30 whole") << thirty << thirty;
    QTest::newRow("31 cut") << thirty + "b" << thirty + "...";
    // A null name stays null, with no dots added.
    QTest::newRow("empty") << QString() << QString();
    // A character of two code units across the cut goes whole, not half.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 29 'a' plus the pair makes 31 code units before "b". A cut at unit 30 would split the pair,
    // so only the 29 a's come before the dots.
    QTest::newRow("pair across the cut") << QString(29, 'a') + smile + "b" << QString(29, 'a') + "...";
    // 28 'a' plus the pair ends exactly at unit 30, so the pair stays and only "b" is dropped.
    QTest::newRow("pair before the cut") << QString(28, 'a') + smile + "b" << QString(28, 'a') + smile + "...";
}

void ProviderFactoryTest::shownNameCutsAtThirty()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // shownName is static and needs no session or factory.
    QCOMPARE(Providers::Factory::shownName(name), shown);
}

void ProviderFactoryTest::contactActionsReachTheContact_data()
{
    // before is an action applied first to put the property in the opposite state. Action::None
    // skips that step.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<bool>("expected");
    QTest::newRow("set favorite") << int(Action::None) << int(Action::SetFavorite) << QByteArray("favorite") << true;
    QTest::newRow("remove favorite") << int(Action::SetFavorite) << int(Action::RemoveFavorite)
                                     << QByteArray("favorite") << false;
    QTest::newRow("subscribe") << int(Action::Unsubscribe) << int(Action::Subscribe) << QByteArray("subscribed")
                               << true;
    QTest::newRow("unsubscribe") << int(Action::Subscribe) << int(Action::Unsubscribe) << QByteArray("subscribed")
                                 << false;
}

void ProviderFactoryTest::contactActionsReachTheContact()
{
    QFETCH(int, before);
    QFETCH(int, id);
    QFETCH(QByteArray, property);
    QFETCH(bool, expected);
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    IContact* bob = signedIn.contact(1);
    QVERIFY(bob);
    // Starting from the opposite state shows that the action changed the value, rather than
    // finding it already set.
    if (before != Action::None) {
        QVERIFY(providerFor(factory, before, bob)->triggerAction(before));
        // QTRY because the contact's property changes only when the service answers.
        QTRY_COMPARE(bob->property(property).toBool(), !expected);
    }
    QVERIFY(providerFor(factory, id, bob)->triggerAction(id));
    QTRY_COMPARE(bob->property(property).toBool(), expected);
}

void ProviderFactoryTest::severalContactsChangeNothing()
{
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    IContact* bob = signedIn.contact(1);
    IContact* chiara = signedIn.contact(2);
    // One source made of two contacts. The test shows that SetFavorite is accepted for the pair
    // but leaves both contacts as they were.
    Kivo::Actions::ContactSourceComposite both({bob, chiara});
    QVERIFY(providerFor(factory, Action::SetFavorite, &both)->triggerAction(Action::SetFavorite));
    // The service answers in order: once Chiara's own request is through, a request for
    // the pair would have been too.
    QVERIFY(providerFor(factory, Action::SetFavorite, chiara)->triggerAction(Action::SetFavorite));
    // This is the marker request completing. After it, contact 1's state shows what the earlier
    // request did.
    QTRY_VERIFY(chiara->isFavorite());
    QVERIFY(!bob->isFavorite());
}

void ProviderFactoryTest::copyPhoneNumber_data()
{
    QTest::addColumn<int>("propertyType");
    QTest::addColumn<bool>("copied");
    QTest::newRow("work number") << int(Kivo::Contacts::Properties::WorkNumber) << true;
    QTest::newRow("empty home number") << int(Kivo::Contacts::Properties::HomeNumber) << false;
}

void ProviderFactoryTest::copyPhoneNumber()
{
    QFETCH(int, propertyType);
    QFETCH(bool, copied);
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    IContact* bob = signedIn.contact(1);
    const QString number = bob->getProperty(Kivo::Contacts::Properties::Key(propertyType)).toString();
    QCOMPARE(number.isEmpty(), !copied);
    // The clipboard is filled first, so that "nothing copied" can be told apart from "an empty
    // text copied": either of those would leave a different value than "before".
    QGuiApplication::clipboard()->setText("before");
    Kivo::Actions::Provider* provider = providerFor(factory, Action::CopyPhoneNumber, bob);
    // The property type set on the action picks which of the contact's numbers is copied.
    provider->getActionById(Action::CopyPhoneNumber)->setPropertyType(propertyType);
    QVERIFY(provider->triggerAction(Action::CopyPhoneNumber));
    // Checked without waiting: the copy is done by the time triggerAction returns.
    QCOMPARE(QGuiApplication::clipboard()->text(), copied ? number : QString("before"));
}

void ProviderFactoryTest::deleteContactConfirmation_data()
{
    QTest::addColumn<bool>("confirm");
    // answer is the button that answerWhenShown clicks. With confirm set, NoButton closes the
    // window from its frame. Without confirm, answer is not used.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("no question") << false << int(QDialogButtonBox::NoButton) << true;
    QTest::newRow("confirmed") << true << int(QDialogButtonBox::Yes) << true;
    QTest::newRow("declined") << true << int(QDialogButtonBox::No) << false;
    QTest::newRow("box closed") << true << int(QDialogButtonBox::NoButton) << false;
}

void ProviderFactoryTest::deleteContactConfirmation()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, removed);
    writeUserSettings({{Constants::SettingsKey::ConfirmRemoveContact, confirm}});
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    // Each contactRemoved emission carries the removed contact's id as its first argument, which
    // is checked below.
    QSignalSpy removals(signedIn.contacts().data(), &Kivo::Contacts::Contacts::contactRemoved);
    QString asked;
    QObject scope;
    // The answerer is set up before triggering, because triggerAction shows the question and
    // returns only after it is answered.
    if (confirm)
        answerWhenShown(QDialogButtonBox::StandardButton(answer), &asked, &scope);
    QVERIFY(providerFor(factory, Action::DeleteContact, signedIn.contact(1))->triggerAction(Action::DeleteContact));
    if (confirm) {
        // asked joins the window title and the body with ": ".
        QCOMPARE(asked, QString("Confirm Deletion: Are you sure you want to remove Bob Lind from your contact list?"));
    } else {
        QVERIFY(shownWindows<MessageWindow>().isEmpty());
    }
    if (removed) {
        QTRY_COMPARE(removals.count(), 1);
        QCOMPARE(removals.first().first().toInt(), 1);
    } else {
        // Chiara's removal is the marker that the service has answered everything before it.
        writeUserSettings({{Constants::SettingsKey::ConfirmRemoveContact, false}});
        providerFor(factory, Action::DeleteContact, signedIn.contact(2))->triggerAction(Action::DeleteContact);
        QTRY_COMPARE(removals.count(), 1);
        // The only removal seen is contact 2's, so contact 1 was never removed.
        QCOMPARE(removals.first().first().toInt(), 2);
    }
}

void ProviderFactoryTest::contactGoneWhileAsking()
{
    writeUserSettings({{Constants::SettingsKey::ConfirmRemoveContact, true}});
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    QSignalSpy removals(signedIn.contacts().data(), &Kivo::Contacts::Contacts::contactRemoved);
    QObject scope;
    auto* poll = new QTimer(&scope);
    bool removedElsewhere = false;
    // The poll waits for the question, then removes contact 1 through the service, waits for that
    // removal to arrive, and only then clicks Yes.
    connect(poll, &QTimer::timeout, [&] {
        const QList<MessageWindow*> windows = shownWindows<MessageWindow>();
        if (windows.isEmpty())
            return;
        // Another client removes the contact while the user still reads the question.
        if (!removedElsewhere) {
            // The result says whether the service took the request; on false, the next pass tries
            // again.
            removedElsewhere = signedIn.service().requestRemoveContact(1);
            return;
        }
        // Yes is held back until contactRemoved has been seen, so it answers for a contact that is
        // already gone.
        if (removals.isEmpty())
            return;
        poll->stop();
        windows.first()->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Yes)->click();
    });
    poll->start(0);
    QVERIFY(providerFor(factory, Action::DeleteContact, signedIn.contact(1))->triggerAction(Action::DeleteContact));
    QVERIFY(removedElsewhere);
    // Exactly one removal: the Yes given for a contact that is already gone adds no second one.
    QCOMPARE(removals.count(), 1);
    QVERIFY(!signedIn.contact(1));
}

void ProviderFactoryTest::groupCommunicationErrorTexts_data()
{
    // limit is the number quoted in the text. adding tells adding to an ongoing communication
    // apart from starting one. With limit 0 while adding, a text without a number is shown.
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("text");
    QTest::newRow("adding, limit") << 5 << true
                                   << "Failed to add contacts to the communication. You cannot add more than 5 contacts "
                                      "to your group communication. Check your selection and try again.";
    QTest::newRow("adding, no room") << 0 << true
                                     << "Failed to add contacts to the communication. You cannot add any more contacts "
                                        "to your group communication.";
    QTest::newRow("starting") << 5 << false
                              << "Initiating group communication failed. You cannot select more than 5 contacts to "
                                 "start a group communication with. Check your selection and try again.";
}

void ProviderFactoryTest::groupCommunicationErrorTexts()
{
    QFETCH(int, limit);
    QFETCH(bool, adding);
    QFETCH(QString, text);
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    // The signal comes straight from the controller, as the service would send it; the test does
    // not call the factory's slot itself.
    emit signedIn.session()->commsSessionController()->groupCommunicationError(limit, adding);
    // QTRY because the error window may appear only after the signal has been handled.
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    const QList<MessageWindow*> windows = shownWindows<MessageWindow>();
    QCOMPARE(windows.first()->windowTitle(), QString("Error"));
    QCOMPARE(textOf(windows.first()), text);
}

void ProviderFactoryTest::emailWithoutAMailProgramIsTold_data()
{
    QTest::addColumn<bool>("mailProgram");
    // The desktop's opener, run as outside the tests, and its exit status; or none at all.
    QTest::addColumn<bool>("desktopOpener");
    QTest::addColumn<std::optional<int>>("exitStatus");
    QTest::newRow("a mail program writes it") << true << false << std::optional<int>();
    QTest::newRow("no mail program") << false << false << std::optional<int>();
    // xdg-open with no mail program set up: "no method available".
    QTest::newRow("the opener fails") << false << true << std::optional<int>(3);
    QTest::newRow("no opener") << false << true << std::optional<int>();
}

// A contact's Email with nothing on the desktop to write mail names the address to write to
// instead, as a link with no browser names the page.
void ProviderFactoryTest::emailWithoutAMailProgramIsTold()
{
    QFETCH(bool, mailProgram);
    QFETCH(bool, desktopOpener);
    QFETCH(std::optional<int>, exitStatus);
    std::optional<TestSupport::FakeDesktopOpener> opener;
    if (desktopOpener) {
        // The fake opener is built in place with the row's exit status. isValid stops the test
        // early if it could not be set up.
        opener.emplace(exitStatus);
        QVERIFY(opener->isValid());
    }
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    // The temporary contact is owned by m_Owner. Its Address and Email differ, so the expected
    // mailto URL proves that Email is the property used.
    IContact* found = signedIn.contacts()->createTemporaryContact(&m_Owner);
    found->setProperty(Kivo::Contacts::Properties::Address, "dana@test.example");
    found->setProperty(Kivo::Contacts::Properties::Email, "dana.grey@mail.example");
    TestSupport::UrlCatcher mail;
    if (mailProgram)
        QDesktopServices::setUrlHandler("mailto", &mail, "open");
    // Removes the mailto handler on every way out, including an early return from a failed check,
    // so later tests see no handler.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("mailto"); });

    QVERIFY(providerFor(factory, Action::Email, found)->triggerAction(Action::Email));
    if (mailProgram) {
        // The handler has been called by the time triggerAction returns.
        QCOMPARE(mail.urls, QList<QUrl>{QUrl("mailto:dana.grey@mail.example")});
        // Runs pending events, so that a message queued after the handler would be shown before
        // the check that none is.
        QCoreApplication::processEvents();
        QVERIFY(shownWindows<MessageWindow>().isEmpty());
        return;
    }
    // The longer wait allows for starting an outside opener on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(shownWindows<MessageWindow>().size(), 1, TestSupport::LoadedMachineWaitMs);
    if (opener)
        QCOMPARE(opener->handed(), exitStatus ? QStringList{"mailto:dana.grey@mail.example"} : QStringList());
    const MessageWindow* told = shownWindows<MessageWindow>().first();
    QCOMPARE(told->windowTitle(), QString("Email"));
    QCOMPARE(textOf(told), QString("No e-mail program is set up to write the message. You can write to this address "
                                   "yourself:\ndana.grey@mail.example"));
}

void ProviderFactoryTest::shareConfirmation_data()
{
    QTest::addColumn<bool>("multipleShares");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    const QString multiple = "You have selected to start multiple shares. By selecting Yes you will stream your desktop "
                             "in multiple communications. Note that ending one sharing session will not end all "
                             "sharing session. Each session needs to be closed individually.";
    const QString single = QStringLiteral("Starting a share will end ongoing share. Continue?");
    QTest::newRow("multiple, yes") << true << int(QDialogButtonBox::Yes) << multiple;
    QTest::newRow("single, no") << false << int(QDialogButtonBox::No) << single;
    // Closed from its frame, the question starts nothing.
    QTest::newRow("single, box closed") << false << int(QDialogButtonBox::NoButton) << single;
}

void ProviderFactoryTest::shareConfirmation()
{
    QFETCH(bool, multipleShares);
    QFETCH(int, answer);
    QFETCH(QString, text);
    // The row's multipleShares value is set as configuration item 296 of the session; it chooses
    // which question text appears.
    SignedInSession signedIn({{296, multipleShares}});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    // A share already going on makes the next one ask first.
    signedIn.session()->commsSessionController()->createWebCollabSession({"chiara@demo.telvarion.net"});

    Kivo::Actions::Provider* provider = providerFor(factory, Action::ShareDesktop, signedIn.contact(1));
    Action* share = provider->getActionById(Action::ShareDesktop);
    QSignalSpy triggered(share, &Action::triggered);
    QSignalSpy rejected(share, &Action::rejected);
    QVERIFY(provider->triggerAction(Action::ShareDesktop));
    // The question is already shown while nothing has been triggered. triggerAction returned
    // before any answer, so this question does not hold up the call.
    QCOMPARE(triggered.count(), 0);
    const QList<MessageWindow*> windows = shownWindows<MessageWindow>();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->windowTitle(), QString("Confirm Share"));
    QCOMPARE(textOf(windows.first()), text);
    // QPointer lets the test see that the window has been deleted once it is answered.
    QPointer<MessageWindow> question = windows.first();
    if (answer == QDialogButtonBox::NoButton)
        question->close();
    else
        question->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::StandardButton(answer))->click();
    QTRY_VERIFY(!question);
    // Yes triggers the action once, No rejects it once, and closing the window does neither.
    QCOMPARE(triggered.count(), answer == QDialogButtonBox::Yes ? 1 : 0);
    QCOMPARE(rejected.count(), answer == QDialogButtonBox::No ? 1 : 0);
}

void ProviderFactoryTest::removeGroupConfirmation_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("asks") << true;
    QTest::newRow("at once") << false;
}

void ProviderFactoryTest::removeGroupConfirmation()
{
    QFETCH(bool, confirm);
    writeUserSettings({{Constants::SettingsKey::ConfirmRemoveGroup, confirm}});
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    QCOMPARE(signedIn.contacts()->groups().size(), 1);
    QSignalSpy removed(signedIn.contacts().data(), &Kivo::Contacts::Contacts::groupRemoved);
    // A bare QAction with the group id in its data acts as the menu entry that reaches the slot.
    QAction entry;
    entry.setData(signedIn.contacts()->groups().first()->getId());
    connect(&entry, SIGNAL(triggered()), &factory, SLOT(removeGroupTriggered()));
    entry.trigger();
    if (confirm) {
        const QList<MessageWindow*> windows = shownWindows<MessageWindow>();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(textOf(windows.first()), QString("Are you sure you want to remove Team group from your list?"));
        QPushButton* remove = nullptr;
        // Remove Group is a custom button, not a standard one, so it is found by its text.
        for (QPushButton* button : windows.first()->findChildren<QPushButton*>()) {
            if (button->text() == "Remove Group")
                remove = button;
        }
        QVERIFY(remove);
        // Remove Group must be the default button, so pressing Enter removes the group.
        QVERIFY(remove->isDefault());
        remove->click();
    } else {
        QVERIFY(shownWindows<MessageWindow>().isEmpty());
    }
    // QTRY because the group goes only when the service confirms the removal.
    QTRY_COMPARE(removed.count(), 1);
    QVERIFY(signedIn.contacts()->groups().isEmpty());
}

void ProviderFactoryTest::editGroupRenames()
{
    SignedInSession signedIn({});
    // The QPointer is declared outside the inner scope, so it can watch the input after the
    // factory is destroyed.
    QPointer<Widgets::GroupNameInput> input;
    {
        Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
        Kivo::Contacts::IGroup* team = signedIn.contacts()->groups().first();
        QAction entry;
        entry.setData(team->getId());
        connect(&entry, SIGNAL(triggered()), &factory, SLOT(editGroupTriggered()));
        entry.trigger();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Widgets::GroupNameInput*>(widget))
                input = found;
        }
        QVERIFY(input);
        // The input must be renaming an existing group, not adding one.
        QVERIFY(!input->isAddMode());
        // Emitting accepted, as the input does when confirmed, hands the new name to the factory.
        emit input->accepted(QString("Core"));
        QTRY_COMPARE(team->getName(), QString("Core"));
    }
    // The factory closes the input when it goes.
    QTRY_VERIFY(!input);
}

void ProviderFactoryTest::outlookFirstRun_data()
{
    QTest::addColumn<bool>("settingsStored");
    QTest::addColumn<bool>("asked");
    QTest::newRow("first run asks") << false << true;
    QTest::newRow("answered before") << true << false;
}

void ProviderFactoryTest::outlookFirstRun()
{
    QFETCH(bool, settingsStored);
    QFETCH(bool, asked);
    if (settingsStored) {
        // Whatever was answered: only that an answer exists counts.
        writeUserSettings({{Constants::SettingsKey::OutlookSearchEnabled, false},
                           {Constants::SettingsKey::OutlookCalendarEnabled, false}});
    }
    SignedInSession signedIn({{6, true}, {180, true}, {391, true}});
    Kivo::Sessions::SessionManagerBase* session = signedIn.session();
    // The session must provide Outlook contacts integration for the first-run question to apply.
    QVERIFY(session->outlookContactsIntegration());
    Providers::Factory factory(session, signedIn.contacts(), nullptr, nullptr);
    QSignalSpy accepted(&factory, &Providers::Factory::outlookFirstRunQueryAccepted);
    QSignalSpy ready(&factory, &Providers::Factory::readyToProcessOutlook);
    // When answers are stored, accepted is emitted at once and nothing is shown. On a first run, a
    // question is shown and nothing is emitted until it is answered.
    factory.showOutlookFirstRunDialog();
    QCOMPARE(accepted.count(), asked ? 0 : 1);
    // The acceptance step follows the same rule: readyToProcessOutlook is emitted at once only
    // when answers are stored.
    factory.showOutlookAcceptanceDialog(true);
    QCOMPARE(ready.count(), asked ? 0 : 1);
    const QList<MessageWindow*> windows = shownWindows<MessageWindow>();
    // On a first run both questions are open together, which shows that neither call waited for
    // its answer.
    QCOMPARE(windows.size(), asked ? 2 : 0);
    if (!asked)
        return;
    MessageWindow* firstRun = nullptr;
    // The window is picked by title, so the test does not depend on the order of the top-level
    // widgets.
    for (MessageWindow* window : windows) {
        if (window->windowTitle() == "Outlook integration")
            firstRun = window;
    }
    QVERIFY(firstRun);
    QVERIFY(textOf(firstRun).contains(QCoreApplication::applicationName() + " to access the information in Outlook."));
    // Yes turns on both the contacts and the calendar integration, and afterwards no query is
    // needed.
    firstRun->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Yes)->click();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(session->outlookContactsIntegration()->isEnabled());
    QVERIFY(session->outlookCalendarIntegration()->isEnabled());
    QVERIFY(!factory.isOutlookQueryNeeded());
}

void ProviderFactoryTest::callSettingsFollowServices_data()
{
    QTest::addColumn<bool>("baseItems");
    QTest::addColumn<bool>("serviceItem");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("offered") << true << true << true;
    QTest::newRow("base item missing") << false << true << false;
    QTest::newRow("no service item") << true << false << false;
}

void ProviderFactoryTest::callSettingsFollowServices()
{
    QFETCH(bool, baseItems);
    QFETCH(bool, serviceItem);
    QFETCH(bool, enabled);
    // Rows switch configuration items 371 and 197; only with both on does the call-settings
    // enabler end up enabled.
    SignedInSession signedIn({{191, true}, {192, true}, {371, baseItems}, {197, serviceItem}});
    Kivo::Sessions::SessionManagerBase* session = signedIn.session();
    Providers::Factory factory(session, signedIn.contacts(), nullptr, nullptr);
    // Reporting the services makes the factory decide whether the call-settings enabler is on.
    session->supplementaryServicesController()->setServices(3);
    QCOMPARE(factory.aggregationEnabler()->isEnabled(), enabled);
    if (!enabled)
        return;
    // Reconnecting disables the call settings until the session is back.
    emit session->reconnectionStateChanged(session, true);
    QVERIFY(!factory.aggregationEnabler()->isEnabled());
    emit session->reconnectionStateChanged(session, false);
    QVERIFY(factory.aggregationEnabler()->isEnabled());
}

void ProviderFactoryTest::servicesReadyAgainWatchesAgain()
{
    SignedInSession signedIn({{191, true}, {192, true}, {371, true}, {197, true}});
    Kivo::Sessions::SessionManagerBase* session = signedIn.session();
    Providers::Factory factory(session, signedIn.contacts(), nullptr, nullptr);
    session->supplementaryServicesController()->setServices(3);
    // A second report of the services, arriving after the first.
    session->supplementaryServicesController()->setServices(2);
    // Each report of the services makes a watcher of its own; together they still follow
    // the session.
    QCOMPARE(factory.findChildren<Utils::SessionStateWatcherEnabler*>().size(), 2);
    QVERIFY(factory.aggregationEnabler()->isEnabled());
    emit session->reconnectionStateChanged(session, true);
    QVERIFY(!factory.aggregationEnabler()->isEnabled());
    emit session->reconnectionStateChanged(session, false);
    QVERIFY(factory.aggregationEnabler()->isEnabled());
}

void ProviderFactoryTest::contactCardsCloseWithTheSession()
{
    SignedInSession signedIn({});
    // Held in a unique_ptr so the factory can be destroyed partway through the test.
    auto factory = std::make_unique<Providers::Factory>(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    factory->showContactCard(false, signedIn.contact(1), false);
    QTRY_VERIFY2(shownWindows<QML::ContactCard>().size() == 1, "the contact card shown");
    QPointer<QML::ContactCard> card = shownWindows<QML::ContactCard>().first();
    // Only a close lets the card end the way its own close box would.
    CloseCounter closes;
    card->installEventFilter(&closes);
    factory.reset();
    // Destroying the factory sends the card exactly one close event.
    QCOMPARE(closes.count, 1);
    // Just after the factory goes, the card still exists but is hidden. It is deleted later, which
    // the next line waits for.
    QVERIFY(card && !card->isVisible());
    QTRY_VERIFY2(!card, "the closed contact card deleted");
}

void ProviderFactoryTest::fileTransferWithoutWindowsIsLogged()
{
    SignedInSession signedIn({});
    Kivo::Controllers::FtController* transfers = signedIn.session()->fileTransferController();
    QVERIFY(transfers);
    // A transfer controller is passed while the third argument is null.
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, transfers);
    // The factory's constructor must have logged this message at Error level, which the
    // environment has captured.
    QVERIFY(m_Environment->logs().contains("___connect4_check___ failed", Common::Logging::Error));
}

void ProviderFactoryTest::alwaysOnTopFromSetting()
{
    SignedInSession signedIn({});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    // With nothing stored, the window is not kept on top.
    QVERIFY(!factory.isAlwaysOnTop());
    writeUserSettings({{Constants::SettingsKey::MainWindowAlwaysOnTop, true}});
    // Nothing is called on the factory between the write and the check, so it reads the setting
    // each time it is asked.
    QVERIFY(factory.isAlwaysOnTop());
}

void ProviderFactoryTest::volumeHelperByConfiguration_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("created");
    QTest::newRow("call retrieval") << 85 << true;
    QTest::newRow("media volume") << 100 << true;
    QTest::newRow("neither") << 1 << false;
}

void ProviderFactoryTest::volumeHelperByConfiguration()
{
    QFETCH(int, item);
    QFETCH(bool, created);
    SignedInSession signedIn({{item, true}});
    Providers::Factory factory(signedIn.session(), signedIn.contacts(), nullptr, nullptr);
    // mediaVolumeHelper is null when the configuration did not make the helper.
    QCOMPARE(factory.mediaVolumeHelper() != nullptr, created);
}

void ProviderFactoryTest::presenceMenuFollowsChatConnection()
{
    SignedInSession signedIn({{6, true}});
    Kivo::Sessions::SessionManagerBase* session = signedIn.session();
    Providers::Factory factory(session, signedIn.contacts(), nullptr, nullptr);
    Utils::PresenceHelper* helper = factory.presenceHelper();
    QVERIFY(helper);
    QVERIFY(helper->menu());
    // Not connected yet, and the user has not chosen to appear offline.
    QVERIFY(!helper->menu()->isEnabled());
    // Starting and stopping the chat sub-session switches the menu on and off with no other step.
    session->xmppSubSession()->start();
    QVERIFY(helper->menu()->isEnabled());
    session->xmppSubSession()->stop();
    QVERIFY(!helper->menu()->isEnabled());
}

// Other parts of the program reach the factory through its meta-object by name: it holds
// these signals and slots, in this order, and no others.
void ProviderFactoryTest::metaObjectHoldsTheListedMembersOnly()
{
    const QStringList expected{
        "signal readyToProcessOutlook()",
        "signal outlookFirstRunQueryAccepted()",
        "public slot showContactCard(bool,Kivo::Contacts::IContact*,bool)",
        "public slot showContactCard(bool,Kivo::Contacts::IContact*)",
        "public slot showContactCard(bool)",
        "public slot showContactCard()",
        "public slot contactCardClosed(QObject*)",
        "public slot cbGroupCommunicationError(int,bool)",
        "public slot showOutlookAcceptanceDialog(bool)",
        "public slot addToGroupTriggered()",
        "public slot removeFromGroupTriggered()",
        "public slot editGroupTriggered()",
        "public slot removeGroupTriggered()",
        "public slot removeGroupAccepted()",
        "public slot showProfilePhotosTriggered(bool)",
        "protected slot onSupplementaryServicesReady()",
        "protected slot onActionTriggered(Kivo::Actions::ActionData&,Kivo::Actions::Source&)",
        "protected slot onActionConfirmationRequired(Kivo::Actions::Action&)",
        "protected slot onXmppConnectStateChanged()",
        "protected slot onContactSynchronized()",
    };
    // The static meta-object needs no factory instance.
    const QMetaObject& meta = Providers::Factory::staticMetaObject;
    QStringList members;
    // Starting at methodOffset skips the methods inherited from QObject, so only the factory's own
    // are listed. moc adds one entry for each default argument, so showContactCard appears four
    // times.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const QString access = method.access() == QMetaMethod::Public
            ? "public "
            : (method.access() == QMetaMethod::Protected ? "protected " : "private ");
        // Signals are labelled without an access word. Any access other than public or protected
        // is written as "private".
        members << (method.methodType() == QMetaMethod::Signal ? QString("signal ") : access + "slot ")
                + QString::fromLatin1(method.methodSignature());
    }
    // Compared as an ordered list: adding, removing, reordering, renaming or changing the access
    // of a member all fail the test.
    QCOMPARE(members, expected);
}

// QTEST_MAIN creates the application object and runs every private slot in turn. The .moc include
// is needed because ProviderFactoryTest declares Q_OBJECT inside this .cpp file.
QTEST_MAIN(ProviderFactoryTest)
#include "tst_provider_factory.moc"
