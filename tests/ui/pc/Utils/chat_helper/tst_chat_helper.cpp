/*
 * Drives the chat helper of the window manager against a signed-in session built from the Accounts
 * JSON. It covers room configuration forms, creating and cancelling a room, deleting a room under
 * its confirm setting, the refusal of an unconfigured My Room, repeated join refusals and a room
 * form written back. init gives each test a fresh session, helper and smiley owner. cleanup closes
 * every top-level window and runs pending deferred deletes before dropping the helper and then the
 * session, so no dialog from one test is still shown in the next. The helpers below count what the
 * helper opened by scanning QApplication's top-level widgets rather than by asking the helper.
 */
#include "Dialogs/configure_room.h"
#include "Dialogs/delete_room_dialog.h"
#include "Dialogs/message_window.h"
#include "Utils/window_manager_chat_helper.h"
#include "common/constants.h"
#include "support/signed_in_session.h"
#include "support/test_environment.h"

#include <Kivo/Controllers/XmppChat.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Settings.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Alice has a My Room (whose chat nobody configured) and may make rooms of her own.
constexpr const char* Accounts = R"({ "accounts": [
      { "user": "alice@test.example", "password": "a", "displayName": "Alice Carter", "domain": "test.example",
        "myRoom": { "conferenceId": "4711" },
        "contacts": [ { "id": 1, "name": "Bob Lind", "address": "bob@test.example" } ] } ] })";

// Visible top-level windows of type T only; a dialog that was closed but not yet deleted is hidden
// and so is left out of the count.
template <typename T>
QList<T*> shown()
{
    QList<T*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

// A click on a check box's or radio button's mark, where the user clicks.
void clickIndicator(QWidget* button)
{
    // The press lands six pixels in from the left edge at half the widget's height, e.g. at (6,
    // 10) for a box 20 pixels high.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Closes every top-level widget, then runs pending deferred deletes so that closed dialogs are
// destroyed before the next test begins.
void closeAll()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class ChatHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondConfigurationFormRaisesTheOpenDialog();
    void cancellingANewRoomLeavesIt();
    void deletionAsksUntilTheUserStopsIt();
    void unconfiguredMyRoomCannotBeJoined();
    void roomsRefusedAgainAndAgainAskOnceAtATime_data();
    void roomsRefusedAgainAndAgainAskOnceAtATime();
    void editedRoomFormIsWrittenBack();

private:
    // Lives as long as the test object, unlike the session, helper and owner, which init builds
    // anew for every test.
    TestSupport::Environment m_Environment;
    std::unique_ptr<SignedInSession> m_Session;
    // Parent of the smileys object handed to Initialize; when init replaces it, the old smileys
    // object is deleted with it.
    std::unique_ptr<QObject> m_Owner;
    std::unique_ptr<Utils::WindowManagerChatHelper> m_Helper;
};

void ChatHelperTest::init()
{
    // Signed in from an empty settings hash and the Accounts JSON, so the session's contacts hold
    // the one contact listed there.
    m_Session = std::make_unique<SignedInSession>(QHash<int, QVariant>{}, Accounts);
    m_Owner = std::make_unique<QObject>();
    m_Helper = std::make_unique<Utils::WindowManagerChatHelper>(nullptr);
    // Initialize must succeed, or the test stops here before any helper call.
    QVERIFY(m_Helper->Initialize(m_Session->contacts(), m_Session->session(), nullptr,
                                 new Kivo::Models::SmileysPtr(m_Owner.get())));
    // Clears the stored answer to the delete confirmation, so each test starts with deletion
    // asking first, as deletionAsksUntilTheUserStopsIt expects.
    Kivo::Settings(Kivo::Settings::UserSettings).remove(Constants::SettingsKey::ConfirmDeleteChatRoom);
}

void ChatHelperTest::cleanup()
{
    // Windows go first while the helper still exists; then the helper, which was initialized with
    // the session's contacts and session, is dropped before the session.
    closeAll();
    m_Helper.reset();
    m_Session.reset();
}

void ChatHelperTest::secondConfigurationFormRaisesTheOpenDialog()
{
    const QString room = QStringLiteral("design@conference.test.example");
    QXmppDataForm form(QXmppDataForm::Form);
    // The first form for the room opens a configuration dialog and files it under the room's
    // address.
    m_Helper->xmppRoomConfigReceived(room, form, nullptr);
    Dialogs::ConfigureRoom* dialog = m_Helper->roomConfigDialog(room);
    QVERIFY(dialog && dialog->isVisible());
    // A second form for the same room must not open another dialog: one stays shown and the table
    // still holds the first.
    m_Helper->xmppRoomConfigReceived(room, form, nullptr);
    QCOMPARE(shown<Dialogs::ConfigureRoom>().size(), 1);
    QCOMPARE(m_Helper->roomConfigDialog(room), dialog);

    // Gone from the table once it is gone: the next form opens a new one.
    dialog->close();
    // Closing alone does not remove the table entry; only once the deferred delete has run is the
    // room's lookup empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_Helper->roomConfigDialog(room));
}

void ChatHelperTest::cancellingANewRoomLeavesIt()
{
    // Creates a room of its own; its configuration dialog arrives asynchronously, hence the QTRY
    // wait.
    Kivo::Controllers::XmppChat* chat = m_Session->session()->xmppChatController()->createRoom(false);
    QVERIFY(chat);
    QTRY_VERIFY(m_Helper->roomConfigDialog(chat->conversation()));
    Dialogs::ConfigureRoom* dialog = m_Helper->roomConfigDialog(chat->conversation());
    // A room just being created offers Create, not Edit.
    QVERIFY(dialog->findChild<QPushButton*>("createButton")->isVisible());
    QVERIFY(!dialog->findChild<QPushButton*>("editButton")->isVisible());
    // The chat may be deleted once the form is cancelled, so it is watched through a QPointer and
    // either deletion or the Closed state passes.
    QPointer<Kivo::Controllers::XmppChat> guard(chat);
    QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!guard || guard->getState() == Kivo::Controllers::ChatInterface::Closed);
}

void ChatHelperTest::deletionAsksUntilTheUserStopsIt()
{
    Kivo::Controllers::XmppChat* chat = m_Session->session()->xmppChatController()->createRoom(false);
    QVERIFY(chat);
    const QString room = chat->conversation();
    // Waits until the service knows the room, so that its removal can be seen later.
    QTRY_VERIFY(m_Session->service().room(room));

    // Asked; the user clears "Always ask" and cancels: nothing is deleted, but the choice is kept.
    m_Helper->deleteRoom(room, QStringLiteral("<b>Design</b>"));
    QCOMPARE(shown<Dialogs::DeleteRoomDialog>().size(), 1);
    Dialogs::DeleteRoomDialog* question = shown<Dialogs::DeleteRoomDialog>().first();
    QVERIFY(question->findChild<QLabel*>("label")->text().contains("<b>Design</b>?"));
    QCOMPARE(question->findChild<QLabel*>("label")->textFormat(), Qt::PlainText);
    // Clearing "Always ask" and then answering No stores the choice without deleting anything.
    clickIndicator(question->findChild<QCheckBox*>("alwaysAskCheckBox"));
    QTest::mouseClick(question->findChild<QPushButton*>("noButton"), Qt::LeftButton);
    // Runs the deferred delete of the closed question so that no question window is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown<Dialogs::DeleteRoomDialog>().isEmpty());
    QVERIFY(m_Session->service().room(room));

    // The next deletion asks nothing and destroys the room at once.
    m_Helper->deleteRoom(room, QStringLiteral("Design"));
    QVERIFY(shown<Dialogs::DeleteRoomDialog>().isEmpty());
    QTRY_VERIFY(!m_Session->service().room(room));
}

void ChatHelperTest::unconfiguredMyRoomCannotBeJoined()
{
    const QString myRoom = QStringLiteral("alice@myroom.test.example");
    QXmppDataForm form(QXmppDataForm::Form);
    // A form for the My Room address opens no configuration dialog; instead one message window
    // titled "Unable to Join" appears.
    m_Helper->xmppRoomConfigReceived(myRoom, form, nullptr);
    QVERIFY(!m_Helper->roomConfigDialog(myRoom));
    QTRY_COMPARE(shown<Dialogs::MessageWindow>().size(), 1);
    QCOMPARE(shown<Dialogs::MessageWindow>().first()->windowTitle(), QStringLiteral("Unable to Join"));
}

void ChatHelperTest::roomsRefusedAgainAndAgainAskOnceAtATime_data()
{
    QTest::addColumn<QStringList>("refusals"); // error:room, in order
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QStringList>("notEntered"); // rooms whose password is no longer asked for
    QStringList members;
    QStringList banned;
    QStringList password;
    // Twenty refusals per row: the same code and room for banned and password, twenty different
    // rooms for members only.
    for (int i = 0; i < 20; ++i) {
        members << QString("3:room%1@conference.test.example").arg(i);
        banned << "4:board@conference.test.example";
        password << "1:board@conference.test.example";
    }
    QTest::newRow("members only, one room after another") << members << "Private Room" << QStringList();
    QTest::newRow("banned again and again") << banned << "Error joining room" << QStringList();
    QTest::newRow("a password asked for again and again") << password << "board@conference.test.example"
                                                          << QStringList();
    // A password question for a second room takes the first's place, so only the first room's
    // question is reported as cancelled.
    QTest::newRow("another room's password") << QStringList{"1:board@conference.test.example", "2:leads@conference.test.example"}
                                             << "leads@conference.test.example"
                                             << QStringList{"board@conference.test.example"};
}

// Links may name rooms as fast as their senders like: a refusal again and again makes one box,
// and one room's password is asked for at a time, the latest room's in place of one still asked.
void ChatHelperTest::roomsRefusedAgainAndAgainAskOnceAtATime()
{
    QFETCH(QStringList, refusals);
    QFETCH(QString, shownTitle);
    QFETCH(QStringList, notEntered);
    // Each emission carries the room whose password question was dropped; the rooms are compared
    // in order below.
    QSignalSpy canceled(m_Helper.get(), &Utils::WindowManagerChatHelper::passwordEnterCanceled);
    for (const QString& refusal : qAsConst(refusals)) {
        m_Helper->handleAuthFailError(refusal.section(':', 1),
                                      Kivo::Controllers::ChatError::ChatRoomJoinError(refusal.section(':', 0, 0).toInt()));
    }
    // The windows appear asynchronously; then exactly one must be visible among all top-level
    // widgets.
    QTRY_VERIFY(!QApplication::topLevelWidgets().isEmpty());
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows.append(widget);
    }
    QCOMPARE(windows.size(), 1);
    // On failure the message prints the title that was actually shown.
    QVERIFY2(windows.first()->windowTitle().contains(shownTitle), qPrintable(windows.first()->windowTitle()));
    QStringList canceledRooms;
    for (const QList<QVariant>& arguments : qAsConst(canceled))
        canceledRooms << arguments.first().toString();
    QCOMPARE(canceledRooms, notEntered);
}

void ChatHelperTest::editedRoomFormIsWrittenBack()
{
    const auto field = [](const QString& key, const QVariant& value) {
        QXmppDataForm::Field made;
        made.setKey(key);
        made.setValue(value);
        return made;
    };
    QXmppDataForm form(QXmppDataForm::Form);
    form.setFields({field("muc#roomconfig_roomname", "Design"), field("muc#roomconfig_membersonly", false),
                    field("muc#maxhistoryfetch", 0), field("muc#roomconfig_publicroom", false),
                    field("muc#roomconfig_persistentroom", false),
                    field("muc#roomconfig_passwordprotectedroom", true), field("muc#roomconfig_other", "kept")});
    // Built directly, without the helper; on saving, the 20 passed here comes back as the history
    // fetch count once history is enabled.
    auto* dialog = new Dialogs::ConfigureRoom("design@conference.test.example", form, false, 20,
                                              m_Session->contacts(), nullptr);
    dialog->show();
    auto* name = dialog->findChild<QLineEdit*>("nameEdit");
    auto* save = dialog->findChild<QPushButton*>("editButton");
    QCOMPARE(name->text(), QStringLiteral("Design"));
    // The room type buttons follow membersonly: false shows the room as public, and a
    // maxhistoryfetch of 0 leaves history off.
    QVERIFY(dialog->findChild<QRadioButton*>("publicRoomButton")->isChecked());
    QVERIFY(!dialog->findChild<QCheckBox*>("enableHistory")->isChecked());

    // A pasted tab or line break becomes a blank at once; blanks alone cannot be saved.
    name->setFocus();
    // Typing goes through insert, so the name edit's filtering runs exactly as it would for typed
    // or pasted text.
    name->setText(QString());
    name->insert(QStringLiteral("  "));
    QVERIFY(!save->isEnabled());
    // The tab and the line break each become one blank: "  " plus "Team\tRoom\n" reads "  Team
    // Room ".
    name->insert(QStringLiteral("Team\tRoom\n"));
    QCOMPARE(name->text(), QStringLiteral("  Team Room "));
    QVERIFY(save->isEnabled());

    QSignalSpy accepted(dialog, &Dialogs::ConfigureRoom::roomConfigAccepted);
    QSignalSpy cancelled(dialog, &Dialogs::ConfigureRoom::roomConfigCanceled);
    clickIndicator(dialog->findChild<QRadioButton*>("privateRoomButton"));
    clickIndicator(dialog->findChild<QCheckBox*>("enableHistory"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(cancelled.count(), 0);
    // The second argument of roomConfigAccepted carries the form that is sent back.
    const QXmppDataForm sent = accepted.first().at(1).value<QXmppDataForm>();
    QCOMPARE(sent.type(), QXmppDataForm::Submit);
    QHash<QString, QVariant> values;
    for (const QXmppDataForm::Field& written : sent.fields())
        values.insert(written.key(), written.value());
    // The written name is trimmed: "  Team Room " becomes "Team Room".
    QCOMPARE(values.value("muc#roomconfig_roomname"), QVariant("Team Room"));
    // Choosing private writes membersonly true; the dialog also writes publicroom and
    // persistentroom true and passwordprotectedroom false, whatever the received form held.
    QCOMPARE(values.value("muc#roomconfig_membersonly"), QVariant(true));
    QCOMPARE(values.value("muc#maxhistoryfetch"), QVariant(20));
    QCOMPARE(values.value("muc#roomconfig_publicroom"), QVariant(true));
    QCOMPARE(values.value("muc#roomconfig_persistentroom"), QVariant(true));
    QCOMPARE(values.value("muc#roomconfig_passwordprotectedroom"), QVariant(false));
    // A field the dialog does not edit is passed through with its value unchanged.
    QCOMPARE(values.value("muc#roomconfig_other"), QVariant("kept"));
    // A public room made private: the members must be invited again.
    QTRY_COMPARE(shown<Dialogs::MessageWindow>().size(), 1);
    QCOMPARE(shown<Dialogs::MessageWindow>().first()->windowTitle(), QStringLiteral("Room Changed to Private Room"));
}

QTEST_MAIN(ChatHelperTest)
#include "tst_chat_helper.moc"
