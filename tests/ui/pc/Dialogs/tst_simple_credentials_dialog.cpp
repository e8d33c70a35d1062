/*
 * Tests the credentials dialog by building it with a window title, a request text, a prefilled
 * user name and password and a false flag, then driving it through child widgets found by object
 * name. Dialogs made on the heap are watched by a QPointer, so a test can wait for closing to
 * delete them. The one dialog on the stack turns delete-on-close off. Together the tests pin the
 * window's look, one credentialsProvided answer for every way of closing it, and Return in the
 * user name field moving on instead of answering.
 */
#include "Dialogs/simple_credentials_dialog.h"

#include "support/test_environment.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Dialogs::SimpleCredentialsDialog;

class TestSimpleCredentialsDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheRequest();
    void answersOnceWhateverClosesIt_data();
    void answersOnceWhateverClosesIt();
    void returnInUserNameMovesOn();

private:
    // Finds a line edit by object name and returns null if there is none, so a renamed edit leaves
    // the callers below dereferencing a null pointer instead of failing a check.
    static QLineEdit* field(SimpleCredentialsDialog* dialog, const char* name)
    {
        return dialog->findChild<QLineEdit*>(name);
    }
};

void TestSimpleCredentialsDialog::showsTheRequest()
{
    TestSupport::Environment environment;
    auto* dialog = new SimpleCredentialsDialog("HTTP Connectivity", "Secured HTTP proxy", "proxyuser", "stored", false);
    // The QPointer clears itself when the dialog is deleted, which is how the end of the test sees
    // that closing destroyed it.
    QPointer<SimpleCredentialsDialog> guard(dialog);
    dialog->show();

    QCOMPARE(dialog->windowTitle(), QString("HTTP Connectivity"));
    // The dialog must stay above other windows and block the whole application, not only its
    // parent.
    QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog->findChild<QLabel*>("titleLabel")->text(), QString("Secured HTTP proxy"));
    QCOMPARE(dialog->findChild<QLabel*>("usernameLabel")->text(), QString("Username"));
    QCOMPARE(dialog->findChild<QLabel*>("passwordLabel")->text(), QString("Password"));
    QCOMPARE(field(dialog, "usernameEdit")->text(), QString("proxyuser"));
    QCOMPARE(field(dialog, "passwordEdit")->text(), QString("stored"));
    // The stored password is shown masked, although the field holds it in clear.
    QCOMPARE(field(dialog, "passwordEdit")->echoMode(), QLineEdit::Password);
    // The form sits inside the window, not in a window of its own.
    QVERIFY(!dialog->findChild<QDialog*>()->isWindow());
    // Showing the outer window must also show the inner form.
    QVERIFY(dialog->findChild<QDialog*>()->isVisible());
    // The form may grow only within these bounds, from 333 by 220 up to 400 by 300.
    QCOMPARE(dialog->findChild<QDialog*>()->minimumSize(), QSize(333, 220));
    QCOMPARE(dialog->findChild<QDialog*>()->maximumSize(), QSize(400, 300));
    dialog->close();
    // Deletion on close comes on a later turn of the event loop, so QTRY keeps polling until the
    // guard has cleared.
    QTRY_VERIFY(!guard);
}

// Each row names how the dialog is closed, what is typed first and the answer expected. Only OK
// and Return in the password field hand back what was typed. Cancel, the close box and Esc answer
// two empty strings even though the fields hold alice and secret, so an empty answer alone cannot
// tell a cancel from OK on empty fields.
void TestSimpleCredentialsDialog::answersOnceWhateverClosesIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("answer");

    QTest::newRow("OK") << "ok" << "alice" << "secret" << QStringList{"alice", "secret"};
    QTest::newRow("OK with empty fields") << "ok" << "" << "" << QStringList{"", ""};
    QTest::newRow("Return in the password field") << "return" << "alice" << "secret"
                                                  << QStringList{"alice", "secret"};
    QTest::newRow("Cancel") << "cancel" << "alice" << "secret" << QStringList{"", ""};
    QTest::newRow("close box") << "close" << "alice" << "secret" << QStringList{"", ""};
    QTest::newRow("Esc") << "escape" << "alice" << "secret" << QStringList{"", ""};
}

void TestSimpleCredentialsDialog::answersOnceWhateverClosesIt()
{
    QFETCH(QString, how);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, answer);

    TestSupport::Environment environment;
    // The prefilled user and the empty password are overwritten by the setText calls below, so the
    // answer shows what the user typed and not what the constructor was given.
    auto* dialog = new SimpleCredentialsDialog("HTTPS Connectivity", "text", "prefilled", "", false);
    QPointer<SimpleCredentialsDialog> guard(dialog);
    // The spy is attached before the dialog is shown, so no emission can slip past it.
    QSignalSpy provided(dialog, &SimpleCredentialsDialog::credentialsProvided);
    dialog->show();
    field(dialog, "usernameEdit")->setText(user);
    field(dialog, "passwordEdit")->setText(password);

    // "close" is the row that reaches the final else, closing the window as its close box would.
    if (how == "ok")
        dialog->findChild<QPushButton*>("okButton")->click();
    else if (how == "cancel")
        dialog->findChild<QPushButton*>("cancelButton")->click();
    else if (how == "return")
        QTest::keyClick(field(dialog, "passwordEdit"), Qt::Key_Return);
    else if (how == "escape")
        QTest::keyClick(field(dialog, "passwordEdit"), Qt::Key_Escape);
    else
        dialog->close();

    // Waiting for deletion first means a second answer sent while the dialog tears down would
    // still be counted below.
    QTRY_VERIFY(!guard);
    // Exactly one answer, whichever path closed the dialog.
    QCOMPARE(provided.count(), 1);
    QCOMPARE(provided.first().at(0).toString(), answer.at(0));
    QCOMPARE(provided.first().at(1).toString(), answer.at(1));
}

void TestSimpleCredentialsDialog::returnInUserNameMovesOn()
{
    TestSupport::Environment environment;
    // A dialog on the stack must not delete itself on close, since its destructor runs again at
    // the end of the scope.
    SimpleCredentialsDialog dialog("HTTP Connectivity", "text", "alice", "", false);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy provided(&dialog, &SimpleCredentialsDialog::credentialsProvided);
    dialog.show();
    // Key presses reach the focused field only in the active window, so the test waits for
    // activation before moving focus.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    field(&dialog, "usernameEdit")->setFocus();

    // Return in the user name field is the case under test, with the password still empty.
    QTest::keyClick(field(&dialog, "usernameEdit"), Qt::Key_Return);
    // The dialog stays open, focus moves to the password field and nothing is answered yet.
    QVERIFY(dialog.isVisible());
    QVERIFY(field(&dialog, "passwordEdit")->hasFocus());
    QCOMPARE(provided.count(), 0);
}

QTEST_MAIN(TestSimpleCredentialsDialog)

#include "tst_simple_credentials_dialog.moc"
