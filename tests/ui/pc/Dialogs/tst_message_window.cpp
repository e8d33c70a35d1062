/*
 * Qt Test suite for Dialogs::MessageWindow. It drives the window through its constructor, its
 * non-blocking show* factories and its blocking static calls, and checks signals, child names and
 * texts, styling, modality, placement, delay, deletion and retranslation. Settings paths point at
 * one temporary directory for the whole run. cleanup deletes every top-level MessageWindow a test
 * leaves behind, so shownMessageWindow never finds a stale one. For blocking calls, whenShown is
 * armed before the call: the call's own event loop runs a polling timer that finds the visible
 * window and clicks or closes it, which ends the wait.
 */
#include "Dialogs/message_window.h"
#include "Utils/windowmanager.h"
#include "libqml/utils/style.h"

#include <Kivo/Settings.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

using Dialogs::MessageWindow;
using Button = QDialogButtonBox::StandardButton;

namespace {

// Marks every text of the message window's context, so that a language change shows.
class MarkingTranslator : public QTranslator
{
public:
    // It loads no file yet still answers translate, so it reports itself non-empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // Only this context is marked, e.g. "No" becomes "No (de)"; any other context gets a null
        // QString, which makes Qt fall back to the source text, so other widgets keep their
        // English.
        if (QByteArray(context) == "Dialogs::MessageWindow")
            return QString::fromUtf8(sourceText) + " (de)";
        return QString();
    }
};

// Returns the first visible top-level MessageWindow, or nullptr; hidden ones, such as an
// information window still waiting out its delay, are skipped.
MessageWindow* shownMessageWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<MessageWindow*>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Runs the action once the blocking call under test shows its window.
void whenShown(std::function<void(MessageWindow*)> action)
{
    // The timer has no parent and lives until a window is found. A zero interval makes it fire
    // each time the blocking call's nested event loop goes idle, so it must be started before that
    // call is entered.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (MessageWindow* window = shownMessageWindow()) {
            // Stopping and scheduling deletion before running the action makes the action run only
            // once, even if the action spins the event loop again.
            poll->stop();
            poll->deleteLater();
            action(window);
        }
    });
    poll->start(0);
}

// Finds the button box by its object name and returns the requested standard button, or null if
// the box was built without it.
QAbstractButton* buttonOf(MessageWindow* window, Button which)
{
    return window->findChild<QDialogButtonBox*>("buttonBox")->button(which);
}

} // namespace

class TestMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void neverAskAgainSignalPairs_data();
    void neverAskAgainSignalPairs();
    void closingByFrameEmitsOnlyClosed();
    void formNamesAndTexts();
    void looksLikeTheProgram();
    void focusNeverChangesTheButtonsColours();
    void modalCannotMinimize();
    void showsWhereItWasPlaced();
    void showInformationWaitsForDelay();
    void eachKindShowsAtOnce_data();
    void eachKindShowsAtOnce();
    void blockingReportsClickedButton();
    void blockingClosedWithoutButton_data();
    void blockingClosedWithoutButton();
    void blockingSurvivesDeletedWindow_data();
    void blockingSurvivesDeletedWindow();
    void customButtonAndFocus();
    void languageChangeRetranslates();

private:
    // Every settings type points here for the whole run; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_Dir;
};

void TestMessageWindow::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    // Redirecting all four settings types before any window is built keeps reads and writes from
    // these tests inside the temporary directory.
    for (auto type : {Kivo::Settings::UserSettings, Kivo::Settings::ApplicationSettings,
                      Kivo::Settings::DefaultSettings, Kivo::Settings::MediaSettings})
        Kivo::Settings::setPath(type, m_Dir.path());
}

void TestMessageWindow::cleanup()
{
    // Runs after each test function, failed ones included, and deletes shown and hidden message
    // windows alike, since many tests create windows without deleting them.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MessageWindow*>(widget))
            delete widget;
    }
}

void TestMessageWindow::neverAskAgainSignalPairs_data()
{
    // Each row gives the check box state, the button clicked and whether that button counts as
    // accepting: Yes accepts, No and Cancel reject.
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("yes, never ask") << true << int(QDialogButtonBox::Yes) << true;
    QTest::newRow("no, never ask") << true << int(QDialogButtonBox::No) << false;
    QTest::newRow("yes, ask again") << false << int(QDialogButtonBox::Yes) << true;
    QTest::newRow("cancel, ask again") << false << int(QDialogButtonBox::Cancel) << false;
}

void TestMessageWindow::neverAskAgainSignalPairs()
{
    QFETCH(bool, checked);
    QFETCH(int, button);
    QFETCH(bool, accepted);

    // The fifth argument true shows the never-ask-again check box, and the sixth false keeps the
    // window non-modal, as modalCannotMinimize shows for that argument.
    QPointer<MessageWindow> window = MessageWindow::showQuestion(
        "Remove", "Remove the contact?", false,
        QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel, true, false);
    QSignalSpy acceptedSpy(window, &MessageWindow::messageAccepted);
    QSignalSpy rejectedSpy(window, &MessageWindow::messageRejected);
    // accepted carries (accepted, neverAskAgain), so this one spy sees both outcomes, alongside
    // the separate accept and reject signals.
    QSignalSpy bothSpy(window, &MessageWindow::accepted);
    QSignalSpy closedSpy(window, &MessageWindow::closed);

    auto* box = window->findChild<QCheckBox*>("newerAskAgain");
    QVERIFY(box && box->isVisible() && !box->isChecked());
    box->setChecked(checked);
    QCOMPARE(window->neverAskAgain(), checked);
    buttonOf(window, Button(button))->click();

    // Row "no, never ask": No with the box checked gives one messageRejected(true), no
    // messageAccepted, accepted(false, true) and one closed.
    QSignalSpy& expected = accepted ? acceptedSpy : rejectedSpy;
    QCOMPARE(expected.count(), 1);
    QCOMPARE(expected.first().at(0).toBool(), checked);
    QCOMPARE((accepted ? rejectedSpy : acceptedSpy).count(), 0);
    QCOMPARE(bothSpy.count(), 1);
    QCOMPARE(bothSpy.first().at(0).toBool(), accepted);
    QCOMPARE(bothSpy.first().at(1).toBool(), checked);
    QCOMPARE(closedSpy.count(), 1);
    // Non-blocking windows keep no clicked-button record, and go away once closed.
    QVERIFY(!MessageWindow::hasClickedButton(window));
    // QTRY_VERIFY spins the event loop so a deferred deletion can run; the QPointer turning null
    // shows the window deleted itself.
    QTRY_VERIFY(window.isNull());
}

void TestMessageWindow::closingByFrameEmitsOnlyClosed()
{
    // showWarning is given no never-ask option, so the check box stays hidden. Closing through
    // close() must emit closed but not accepted.
    MessageWindow* window = MessageWindow::showWarning("Warning", "Something happened", false);
    QSignalSpy acceptedSpy(window, &MessageWindow::accepted);
    QSignalSpy closedSpy(window, &MessageWindow::closed);
    QVERIFY(!window->findChild<QCheckBox*>("newerAskAgain")->isVisible());
    window->close();
    QCOMPARE(closedSpy.count(), 1);
    QCOMPARE(acceptedSpy.count(), 0);
}

void TestMessageWindow::formNamesAndTexts()
{
    // Each standard button with its expected English label; the list builds the flag set and then
    // checks every label.
    const QList<QPair<Button, QString>> texts = {
        {QDialogButtonBox::Ok, "OK"},          {QDialogButtonBox::Open, "Open"},
        {QDialogButtonBox::Save, "Save"},      {QDialogButtonBox::Cancel, "Cancel"},
        {QDialogButtonBox::Close, "Close"},    {QDialogButtonBox::Discard, "Discard"},
        {QDialogButtonBox::Apply, "Apply"},    {QDialogButtonBox::Reset, "Reset"},
        {QDialogButtonBox::RestoreDefaults, "Restore Defaults"},
        {QDialogButtonBox::Help, "Help"},      {QDialogButtonBox::SaveAll, "Save All"},
        {QDialogButtonBox::Yes, "Yes"},        {QDialogButtonBox::YesToAll, "Yes to All"},
        {QDialogButtonBox::No, "No"},          {QDialogButtonBox::NoToAll, "No to All"},
        {QDialogButtonBox::Abort, "Abort"},    {QDialogButtonBox::Retry, "Retry"},
        {QDialogButtonBox::Ignore, "Ignore"},
    };
    QDialogButtonBox::StandardButtons allButtons;
    for (const auto& entry : texts)
        allButtons |= entry.first;
    // Built directly on the stack and never shown, so it is destroyed at the end of the test
    // rather than by cleanup.
    MessageWindow window(nullptr, "Title", "Body", false, allButtons, false, false, false);
    QCOMPARE(window.windowTitle(), QString("Title"));
    QCOMPARE(window.findChild<QLabel*>("messageText")->text(), QString("Body"));
    QCOMPARE(window.dialog()->objectName(), QString("messageWindowDialog"));
    QCOMPARE(window.dialog()->minimumSize(), QSize(350, 0));
    QCOMPARE(window.dialog()->layout()->contentsMargins(), QMargins(9, 9, 9, 9));
    QCOMPARE(window.findChild<QLabel*>("messageText")->indent(), 9);
    // The inner dialog is a child widget of the window, not a separate top-level window.
    QCOMPARE(window.dialog()->parentWidget(), static_cast<QWidget*>(&window));
    QVERIFY(window.findChild<QPushButton*>("noButton"));
    QVERIFY(window.findChild<QPushButton*>("cancelButton"));
    for (const auto& entry : texts)
        QVERIFY2(buttonOf(&window, entry.first) && buttonOf(&window, entry.first)->text() == entry.second, qPrintable(entry.second));
}

void TestMessageWindow::looksLikeTheProgram()
{
    // The style supplies the reference colour and font family the window's style sheet must
    // contain.
    QML::Style style(nullptr);
    MessageWindow* shown = MessageWindow::showCritical("Invalid User", "Authentication failed", false);
    // No empty picture slot pushes the text aside; the platform's stock pictures stay off the buttons.
    QVERIFY(!shown->findChild<QLabel*>("icon")->isVisible());
    QAbstractButton* ok = buttonOf(shown, QDialogButtonBox::Ok);
    QVERIFY(ok->icon().isNull());
    // The brand's colours and font, filled in from the style.
    const QString css = shown->styleSheet();
    QVERIFY(css.contains(style.color("defaultButton").name(), Qt::CaseInsensitive));
    QVERIFY(css.contains(style.fontFamily().toString()));
    // No "%%" may remain, meaning every placeholder in the style sheet template was filled in.
    QVERIFY(!css.contains("%%"));
    QCOMPARE(ok->palette().color(QPalette::Button).name(), style.color("defaultButton").name());
    delete shown;
}

void TestMessageWindow::focusNeverChangesTheButtonsColours()
{
    QML::Style style(nullptr);
    // The same question twice, the focus once on Yes and once on No: each button has the
    // same face in both boxes.
    QColor faces[2][2];
    for (int box = 0; box < 2; ++box) {
        MessageWindow* shown = MessageWindow::showQuestion("Remove", "Remove the contact?", false);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QAbstractButton* yes = buttonOf(shown, QDialogButtonBox::Yes);
        QAbstractButton* no = buttonOf(shown, QDialogButtonBox::No);
        (box == 0 ? yes : no)->setFocus();
        QTRY_VERIFY((box == 0 ? yes : no)->hasFocus());
        // Samples the pixel 6 px in from the left edge at half height, a point on the button's
        // face rather than its text.
        faces[box][0] = yes->grab().toImage().pixelColor(6, yes->height() / 2);
        faces[box][1] = no->grab().toImage().pixelColor(6, no->height() / 2);
        delete shown;
    }
    // Yes shows the style's default-button colour, and each button keeps the same face whichever
    // button has focus.
    QCOMPARE(faces[0][0].name(), style.color("defaultButton").name());
    QCOMPARE(faces[1][0].name(), faces[0][0].name());
    QCOMPARE(faces[1][1].name(), faces[0][1].name());
}

void TestMessageWindow::modalCannotMinimize()
{
    // The last argument false makes the window non-modal: it keeps a minimize button, gets no
    // maximize button, and no modal widget becomes active.
    MessageWindow* free = MessageWindow::showQuestion("Q", "Free?", false, QDialogButtonBox::Yes, false, false);
    QVERIFY(free->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!free->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(free->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());

    // With the last argument true, the window becomes application-modal, loses its minimize button
    // and is the active modal widget.
    MessageWindow* modal = MessageWindow::showQuestion("Q", "Modal?", false, QDialogButtonBox::Yes, false, true);
    QVERIFY(!modal->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(modal));
}

void TestMessageWindow::showsWhereItWasPlaced()
{
    // Another window is in front; the message still shows where the window manager placed
    // it, not over that window.
    QWidget front;
    front.setGeometry(600, 400, 300, 200);
    front.show();
    front.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&front));
    QPointer<MessageWindow> window = new MessageWindow(nullptr, "Title", "Body", false, QDialogButtonBox::Ok, false, false, false);
    // The position the window has before show is taken as where it was placed; showing must not
    // move it over the active window.
    const QPoint placed = window->pos();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->pos(), placed);
    delete window;
}

void TestMessageWindow::showInformationWaitsForDelay()
{
    // The window comes back hidden and appears only after the 200 ms delay; QTRY_VERIFY keeps
    // polling well past that.
    MessageWindow* window = MessageWindow::showInformation("Info", "Later", false, 200);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(window->isVisible());
}

void TestMessageWindow::eachKindShowsAtOnce_data()
{
    QTest::addColumn<int>("kind");
    // Each number selects one factory in the switch below; any value above 2 falls to
    // showQuestion.
    QTest::newRow("information") << 0;
    QTest::newRow("warning") << 1;
    QTest::newRow("critical") << 2;
    QTest::newRow("question") << 3;
}

// Without a delay, a message the program shows comes on the screen by itself.
void TestMessageWindow::eachKindShowsAtOnce()
{
    QFETCH(int, kind);
    MessageWindow* window = nullptr;
    switch (kind) {
    case 0:
        window = MessageWindow::showInformation("Title", "Text", false);
        break;
    case 1:
        window = MessageWindow::showWarning("Title", "Text", false);
        break;
    case 2:
        window = MessageWindow::showCritical("Title", "Text", false);
        break;
    default:
        window = MessageWindow::showQuestion("Title", "Text", false);
        break;
    }
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Title"));
    delete window;
}

void TestMessageWindow::blockingReportsClickedButton()
{
    QPointer<MessageWindow> shown;
    // The lambda keeps a reference to shown, so it must run before this function returns, which
    // the blocking call below ensures.
    whenShown([&shown](MessageWindow* window) {
        shown = window;
        buttonOf(window, QDialogButtonBox::Retry)->click();
    });
    Button clicked = QDialogButtonBox::NoButton;
    // information returns 1 here, where Retry was clicked, and writes the clicked button through
    // the pointer.
    const int result = MessageWindow::information("Info", "Try again?", false,
                                                  QDialogButtonBox::Retry | QDialogButtonBox::Abort, &clicked);
    QCOMPARE(result, 1);
    QCOMPARE(clicked, QDialogButtonBox::Retry);
    QVERIFY(shown);
    // The window still exists after the call returns, yet its clicked-button record is already
    // gone.
    QVERIFY(!MessageWindow::hasClickedButton(shown));

    whenShown([](MessageWindow* window) { buttonOf(window, QDialogButtonBox::No)->click(); });
    // Clicking No makes question return 0, while the earlier Retry click made information return
    // 1.
    QCOMPARE(MessageWindow::question("Q", "Sure?", true, false, QDialogButtonBox::Yes | QDialogButtonBox::No,
                                     &clicked, QDialogButtonBox::No),
             0);
    QCOMPARE(clicked, QDialogButtonBox::No);
}

void TestMessageWindow::blockingClosedWithoutButton_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("frame") << "frame";
    QTest::newRow("sign-out") << "sign-out";
}

void TestMessageWindow::blockingClosedWithoutButton()
{
    QFETCH(QString, how);
    // A local window manager whose sign-out callback must end the wait just as closing through the
    // frame does.
    Utils::WindowManager manager;
    whenShown([&manager, how](MessageWindow* window) {
        if (how == "frame")
            window->close();
        else
            manager.cbSigningOut();
    });
    // clicked starts as Ok, so the comparison below proves the call overwrites it with NoButton
    // when no button ended the wait.
    Button clicked = QDialogButtonBox::Ok;
    QCOMPARE(MessageWindow::warning("Warning", "Careful", false, QDialogButtonBox::Ok, &clicked), 0);
    QCOMPARE(clicked, QDialogButtonBox::NoButton);

    // A time-out ends the wait the same way.
    QCOMPARE(MessageWindow::informationWithTimeout("Info", "Going soon", 10, false), 0);
}

void TestMessageWindow::blockingSurvivesDeletedWindow_data()
{
    QTest::addColumn<bool>("sessionClosed");
    // Sign-out deletes the main window, and with it a message box that waits over it.
    QTest::newRow("parent deleted") << false;
    // A closed session deletes every managed window, a waiting message box among them.
    QTest::newRow("session closed") << true;
}

void TestMessageWindow::blockingSurvivesDeletedWindow()
{
    QFETCH(bool, sessionClosed);
    Utils::WindowManager manager;
    // The last argument to question makes this widget the message's parent, so deleting it also
    // deletes the waiting message box.
    auto* mainWindow = new QWidget;
    mainWindow->show();
    QPointer<MessageWindow> waiting;
    // Captures by reference; every captured variable outlives the blocking call, which does not
    // return until the action has run.
    whenShown([&](MessageWindow* window) {
        waiting = window;
        if (sessionClosed)
            manager.cbSessionClosed();
        else
            delete mainWindow;
    });
    Button clicked = QDialogButtonBox::Ok;
    const int result = MessageWindow::question("Q", "Still there?", false, false,
                                               QDialogButtonBox::Yes | QDialogButtonBox::No, &clicked,
                                               QDialogButtonBox::Yes, mainWindow);
    // The wait ends with 0 and NoButton instead of touching a deleted window, and no visible
    // message window remains.
    QCOMPARE(result, 0);
    QCOMPARE(clicked, QDialogButtonBox::NoButton);
    QTRY_VERIFY(waiting.isNull());
    QVERIFY(!shownMessageWindow());
    // In the session-closed row mainWindow was not deleted by the action, so the test deletes it
    // here.
    if (sessionClosed)
        delete mainWindow;
}

void TestMessageWindow::customButtonAndFocus()
{
    MessageWindow* window = MessageWindow::showQuestion("Q", "Join?", false, QDialogButtonBox::Cancel);
    QSignalSpy acceptedSpy(window, &MessageWindow::messageAccepted);
    // The third argument true makes the added button the default button.
    QPushButton* join = window->addButton("Join", QDialogButtonBox::YesRole, true);
    QVERIFY(join->isDefault());
    // focusButton reports whether the button exists: Cancel was requested, Ok was not.
    QVERIFY(window->focusButton(QDialogButtonBox::Cancel));
    QVERIFY(!window->focusButton(QDialogButtonBox::Ok));
    window->setData(42);
    QCOMPARE(window->data().toInt(), 42);
    join->click();
    QCOMPARE(acceptedSpy.count(), 1);

    MessageWindow* other = MessageWindow::showInformation("I", "Done", false);
    QSignalSpy otherAccepted(other, &MessageWindow::messageAccepted);
    // acceptAndClose emits messageAccepted(false) and hides the window without any button being
    // clicked.
    other->acceptAndClose();
    QCOMPARE(otherAccepted.count(), 1);
    QCOMPARE(otherAccepted.first().at(0).toBool(), false);
    QVERIFY(!other->isVisible());
}

void TestMessageWindow::languageChangeRetranslates()
{
    MessageWindow* window = MessageWindow::showQuestion("Q", "Text", false,
                                                        QDialogButtonBox::Yes | QDialogButtonBox::No, true);
    auto* box = window->findChild<QCheckBox*>("newerAskAgain");
    QCOMPARE(box->text(), QString("Never ask again"));

    // Installing the translator sends a language-change event; QTRY_COMPARE waits for the window
    // to pick it up, and removing it restores the English texts before the stack object goes away.
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QTRY_COMPARE(box->text(), QString("Never ask again (de)"));
    QTRY_COMPARE(buttonOf(window, QDialogButtonBox::No)->text(), QString("No (de)"));
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(box->text(), QString("Never ask again"));
    QTRY_COMPARE(buttonOf(window, QDialogButtonBox::No)->text(), QString("No"));
}

QTEST_MAIN(TestMessageWindow)
#include "tst_message_window.moc"
