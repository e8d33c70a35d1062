/*
 * Drives the conference room password prompt through its widgets, found by object name, and checks
 * what it shows and how it answers. The Prompt helper builds a shown, activated dialog on the heap
 * with signal spies on both answers. Its QPointer turns null once the dialog deletes itself, which
 * is how the tests see that an answer closed it. Each test first makes a TestSupport::Environment.
 * The data-driven case builds its dialog on the stack, since it only reads labels, the title and
 * field state.
 */
#include "Widgets/Conference/xmpp_password_dialog.h"
#include "support/marking_translator.h"
#include "support/test_environment.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Widgets::Conference::XmppPasswordDialog;

namespace {

constexpr const char* Room = "room-7@conference.test.example";

// A shown prompt with spies on both of its answers.
struct Prompt
{
    // Members are built in declaration order, so the dialog exists before the spies attach to it.
    // The third constructor argument is the on-top flag, false here.
    explicit Prompt(int error = XmppPasswordDialog::PasswordRequired, const QString& room = Room)
        : dialog(new XmppPasswordDialog(room, error, false))
        , entered(dialog.data(), &XmppPasswordDialog::passwordEntered)
        , canceled(dialog.data(), &XmppPasswordDialog::passwordEnterCanceled)
    {
        dialog->show();
        dialog->activateWindow();
    }
    // Deleting through the QPointer does nothing once the dialog has deleted itself after an
    // answer.
    ~Prompt() { delete dialog; }

    QLineEdit* edit() const { return dialog->findChild<QLineEdit*>("passwordEdit"); }
    QPushButton* ok() const { return dialog->findChild<QPushButton*>("okButton"); }
    QPushButton* cancel() const { return dialog->findChild<QPushButton*>("cancelButton"); }
    // Reads the label's text directly, so the dialog must have a child named errorLabel.
    QString error() const { return dialog->findChild<QLabel*>("errorLabel")->text(); }

    QPointer<XmppPasswordDialog> dialog;
    QSignalSpy entered;
    QSignalSpy canceled;
};

} // namespace

class XmppPasswordDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void textsByErrorAndRoom_data();
    void textsByErrorAndRoom();
    void returnOnAnEmptyFieldDoesNothing();
    void typedPasswordIsSent_data();
    void typedPasswordIsSent();
    void cancelAnswersAndEscapeDoesNot();
    void errorTextFollowsTheLanguage();
};

void XmppPasswordDialogTest::textsByErrorAndRoom_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // Error codes are passed as raw numbers. A code with no text of its own leaves the label
    // empty. The title shows the room address, but the group-12 room and any on-top dialog expect
    // "Group Chat" instead.
    QTest::newRow("password required") << 1 << Room << false << "A password is required to enter this room" << Room;
    QTest::newRow("incorrect password") << 2 << Room << false << "Incorrect password" << Room;
    QTest::newRow("other error: no text") << 3 << Room << false << "" << Room;
    QTest::newRow("group chat room") << 2 << "group-12@conference.test.example" << false << "Incorrect password"
                                     << "Group Chat";
    QTest::newRow("on top") << 1 << Room << true << "A password is required to enter this room" << "Group Chat";
}

void XmppPasswordDialogTest::textsByErrorAndRoom()
{
    QFETCH(int, error);
    QFETCH(QString, room);
    QFETCH(bool, onTop);
    QFETCH(QString, text);
    QFETCH(QString, title);
    TestSupport::Environment env;
    XmppPasswordDialog dialog(room, error, onTop);
    QCOMPARE(dialog.findChild<QLabel*>("errorLabel")->text(), text);
    QCOMPARE(dialog.windowTitle(), title);
    QVERIFY(dialog.minimumWidth() >= 250);
    QCOMPARE(dialog.findChild<QLineEdit*>("passwordEdit")->echoMode(), QLineEdit::Password);
    // The field is named by its label for a screen reader.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(dialog.findChild<QLineEdit*>("passwordEdit"));
    QVERIFY(field);
    QCOMPARE(field->text(QAccessible::Name), QString("Password"));
    // OK starts disabled because the field starts empty.
    QVERIFY(!dialog.findChild<QPushButton*>("okButton")->isEnabled());
}

void XmppPasswordDialogTest::returnOnAnEmptyFieldDoesNothing()
{
    TestSupport::Environment env;
    Prompt prompt;
    // Waiting for activation lets the field take focus, so the keys below reach a focused editor.
    QVERIFY(QTest::qWaitForWindowActive(prompt.dialog));
    QTRY_VERIFY(prompt.edit()->hasFocus());
    // Return on the empty field must not answer. The spies are checked at the end.
    QTest::keyClick(prompt.edit(), Qt::Key_Return);
    QTest::keyClicks(prompt.edit(), "x");
    QVERIFY(prompt.ok()->isEnabled());
    // Erasing the only character disables OK again, and the keypad Enter then has no effect
    // either.
    QTest::keyClick(prompt.edit(), Qt::Key_Backspace);
    QVERIFY(!prompt.ok()->isEnabled());
    QTest::keyClick(prompt.edit(), Qt::Key_Enter);
    // Runs any queued close or deletion before the checks, so a wrongly sent answer would show
    // here.
    QCoreApplication::processEvents();
    QVERIFY(prompt.dialog && prompt.dialog->isVisible());
    QVERIFY(prompt.entered.isEmpty());
    QVERIFY(prompt.canceled.isEmpty());
}

void XmppPasswordDialogTest::typedPasswordIsSent_data()
{
    QTest::addColumn<bool>("withReturn");
    QTest::newRow("OK button") << false;
    QTest::newRow("Return key") << true;
}

void XmppPasswordDialogTest::typedPasswordIsSent()
{
    QFETCH(bool, withReturn);
    TestSupport::Environment env;
    Prompt prompt(XmppPasswordDialog::IncorrectPassword);
    QVERIFY(QTest::qWaitForWindowActive(prompt.dialog));
    // The leading and trailing spaces must reach the signal unchanged, so the password is not
    // trimmed.
    QTest::keyClicks(prompt.edit(), " s3cret ");
    if (withReturn)
        QTest::keyClick(prompt.edit(), Qt::Key_Return);
    else
        QTest::mouseClick(prompt.ok(), Qt::LeftButton);
    QCOMPARE(prompt.entered.count(), 1);
    // The answer carries the room address first, then the password.
    QCOMPARE(prompt.entered.first(), (QVariantList{Room, " s3cret "}));
    QVERIFY(prompt.canceled.isEmpty());
    // The dialog deletes itself after answering, and not at once, so the wait polls until the
    // QPointer is null.
    QTRY_VERIFY(!prompt.dialog);
}

void XmppPasswordDialogTest::cancelAnswersAndEscapeDoesNot()
{
    TestSupport::Environment env;
    {
        Prompt prompt;
        QTest::keyClicks(prompt.edit(), "guess");
        // Cancel answers with the room alone, and the dialog then deletes itself.
        QTest::mouseClick(prompt.cancel(), Qt::LeftButton);
        QCOMPARE(prompt.canceled.count(), 1);
        QCOMPARE(prompt.canceled.first(), QVariantList{Room});
        QVERIFY(prompt.entered.isEmpty());
        QTRY_VERIFY(!prompt.dialog);
    }
    {
        Prompt prompt;
        // Escape goes through the active window and closes and deletes the dialog without emitting
        // either signal.
        QVERIFY(QTest::qWaitForWindowActive(prompt.dialog));
        QTest::keyClicks(prompt.edit(), "guess");
        QTest::keyClick(prompt.edit(), Qt::Key_Escape);
        QTRY_VERIFY(!prompt.dialog);
        QVERIFY(prompt.entered.isEmpty());
        QVERIFY(prompt.canceled.isEmpty());
    }
}

void XmppPasswordDialogTest::errorTextFollowsTheLanguage()
{
    TestSupport::Environment env;
    Prompt prompt(XmppPasswordDialog::IncorrectPassword);
    // With this translator installed, the test expects the dialog's texts to come back with a
    // leading tilde.
    TestSupport::MarkingTranslator translator("Widgets::Conference::XmppPasswordDialog");
    QCoreApplication::installTranslator(&translator);
    // The language change reaches the dialog as an event, so both checks poll until the label has
    // been retranslated.
    QTRY_COMPARE(prompt.error(), QString("~Incorrect password"));
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(prompt.error(), QString("Incorrect password"));
    // The field's label reads "Password" again once the translator is gone.
    QCOMPARE(prompt.dialog->findChild<QLabel*>("label")->text(), QString("Password"));
}

QTEST_MAIN(XmppPasswordDialogTest)
#include "tst_xmpp_password_dialog.moc"
