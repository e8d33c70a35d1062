// The chat pane of the communications window as the user works it: emoticons, Send File,
// the input's menu, Send, a message too long to send, and the notices of an unreachable chat
// service and a failed share.
#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "comms_window_fixture.h"
#include "libqml/window/qml_view.h"
#include "support/shown_windows.h"

#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/Smileys.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

using QML::CommunicationsWindow;

namespace {

// A chat with Bob in its shown window, with the conversation's actions and emoticons.
class ShownChat : public Conversation
{
public:
    ShownChat()
        : Conversation(Conversation::Chat, false, true)
    {
        if (!isReady())
            return;
        window->setSmileys(new Kivo::Models::SmileysPtr(window));
        shown = showWindow();
        view = qobject_cast<QML::View*>(pane("ChatWidget"));
    }

    bool ready() const { return shown && view && view->rootObject(); }
    QQuickItem* item(const QString& name) const { return SceneItems::named(view->rootObject(), name); }
    bool click(const QString& name) const { return SceneItems::click(view, item(name)); }
    QString input() const { return item("messageInput")->property("text").toString(); }

    // The input takes the keyboard, as after a click into it.
    bool type(const QString& text) const
    {
        if (!click("messageInput") || !SceneItems::takeKeyboard(window, view))
            return false;
        item("messageInput")->forceActiveFocus();
        QTest::keyClicks(view, text);
        return true;
    }

    // The input's menu, opened with the right mouse button; its entries' texts.
    QMenu* rightClickInput() const
    {
        QQuickItem* area = item("messageInputMenuArea");
        if (!SceneItems::waitUntilClickable(view, area))
            return nullptr;
        const QPoint at = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
        QMenu* menu = nullptr;
        static_cast<void>(QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        return menu;
    }

    bool shown = false;
    QML::View* view = nullptr;
};

QStringList entries(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
    return texts;
}

bool choose(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return true;
        }
    }
    return false;
}

} // namespace

class CommsWindowChatTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlTestSetup::prepare(); }

    // The emoticon button opens the table; a click on one puts its code where the caret is
    // and closes the table.
    void emoticonsGoIntoTheInput()
    {
        ShownChat chat;
        QVERIFY(chat.ready());
        QVERIFY(chat.type("Great"));
        QVERIFY(!chat.item("smileyGrid")->isVisible());
        QVERIFY(chat.click("smileyButton"));
        QTRY_VERIFY(chat.item("smileyGrid")->isVisible());
        QQuickItem* first = chat.item("smiley_0");
        QVERIFY(first);
        const QString code = first->property("smileyCode").toString();
        QVERIFY(!code.isEmpty());
        QVERIFY(chat.click("smiley_0"));
        QTRY_COMPARE(chat.input(), "Great " + code + " ");
        QVERIFY(!chat.item("smileyGrid")->isVisible());
        QVERIFY(chat.item("sendButton")->isEnabled());
    }

    // "Send File" in the chat's bar asks for the file and hands it to the conversation's chat.
    void sendFileAsksForTheFile()
    {
        ShownChat chat;
        QVERIFY(chat.ready());
        QTemporaryDir folder;
        QFile file(folder.filePath("agenda.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1. Icons");
        file.close();
        QSignalSpy started(chat.window.data(), &CommunicationsWindow::startFileTransfer);

        QVERIFY(chat.click("sendFileButton"));
        QFileDialog* chooser = nullptr;
        QTRY_VERIFY((chooser = TestSupport::shownWindows<QFileDialog>().value(0)));
        QCOMPARE(chooser->acceptMode(), QFileDialog::AcceptOpen);
        chooser->setDirectory(folder.path());
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        QTest::keyClicks(name, "agenda.txt");
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(started.count(), 1);
        QCOMPARE(started.first().at(0).value<Kivo::Controllers::ChatInterface*>(),
                 chat.session->getChatInterface());
        QCOMPARE(QFileInfo(started.first().at(1).toString()), QFileInfo(file.fileName()));

        // Without a chat to send in, the button goes.
        chat.session->closeChat();
        QTRY_VERIFY(!chat.session || !chat.item("sendFileButton")->isVisible());
    }

    // "Send File" keeps its words from a pane 300 wide up; a narrower pane shows its icon alone.
    void sendFileNamesItselfWhereThereIsRoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("named");
        QTest::newRow("narrower") << 299 << false;
        QTest::newRow("300 wide") << 300 << true;
        QTest::newRow("wide") << 420 << true;
    }

    void sendFileNamesItselfWhereThereIsRoom()
    {
        QFETCH(int, width);
        QFETCH(bool, named);
        ShownChat chat;
        QVERIFY(chat.ready());
        QQuickItem* button = chat.item("sendFileButton");
        QTRY_VERIFY(button->isVisible());
        QQuickItem* words = SceneItems::withText(button, "Send File");
        QVERIFY(words);
        chat.view->rootObject()->setWidth(width);
        QCOMPARE(chat.view->rootObject()->width(), qreal(width));
        QCOMPARE(words->isVisible(), named);
    }

    // The input's menu offers what fits the selection and the clipboard, and its entries act
    // on the input.
    void inputMenuCutsCopiesPastesAndSelects()
    {
        ShownChat chat;
        QVERIFY(chat.ready());
        QApplication::clipboard()->clear();
        QVERIFY(chat.type("see you"));

        // Nothing selected, nothing to paste.
        QMenu* menu = chat.rightClickInput();
        QVERIFY(menu);
        QCOMPARE(entries(menu), (QStringList{"-", "Select All"}));
        QVERIFY(choose(menu, "Select All"));
        QTRY_COMPARE(chat.item("messageInput")->property("selectedText").toString(), QString("see you"));

        menu = chat.rightClickInput();
        QVERIFY(menu);
        QCOMPARE(entries(menu), (QStringList{"Cut", "Copy", "-", "Select All"}));
        QVERIFY(choose(menu, "Cut"));
        QTRY_COMPARE(chat.input(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QString("see you"));
        QVERIFY(!chat.item("sendButton")->isEnabled());

        menu = chat.rightClickInput();
        QVERIFY(menu);
        QCOMPARE(entries(menu), (QStringList{"Paste", "-", "Select All"}));
        QVERIFY(choose(menu, "Paste"));
        QTRY_COMPARE(chat.input(), QString("see you"));
    }

    // Send goes on with any text in the input, blanks too.
    void sendFollowsTheInput()
    {
        ShownChat chat;
        QVERIFY(chat.ready());
        QQuickItem* send = chat.item("sendButton");
        QVERIFY(!send->isEnabled());
        QVERIFY(chat.type(" "));
        QTRY_VERIFY(send->isEnabled());
        QTest::keyClick(chat.view, Qt::Key_Backspace);
        QTRY_VERIFY(!send->isEnabled());
    }

    // Return and Enter send what was typed; with Shift they start a new line instead.
    void returnAndEnterSendShiftStartsALine_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sent");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << false;
    }

    void returnAndEnterSendShiftStartsALine()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sent);
        ShownChat chat;
        QVERIFY(chat.ready());
        const Kivo::Models::ChatModel* messages = chat.session->getChat()->getChatModel();
        const int before = messages->count();
        QVERIFY(chat.type("Lunch?"));
        QTRY_COMPARE(chat.input(), QString("Lunch?"));
        QTest::keyClick(chat.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (sent) {
            QTRY_COMPARE(messages->count(), before + 1);
            QCOMPARE(messages->messages().last().getBody(), QString("Lunch?"));
            QCOMPARE(chat.input(), QString());
        } else {
            QTRY_COMPARE(chat.input(), QString("Lunch?\n"));
            // Typed on, the two lines go as one message.
            QTest::keyClicks(chat.view, "At one");
            QTest::keyClick(chat.view, Qt::Key_Return);
            QTRY_COMPARE(messages->count(), before + 1);
            QCOMPARE(messages->messages().last().getBody(), QString("Lunch?\nAt one"));
        }
    }

    // A message longer than the service takes is refused before it goes out: the pane says
    // so and keeps it, for Enter and Send alike. A paste that would make the text more than
    // twice that long is refused as well, and what was there stays. Short enough again, the
    // notice goes and the message is sent.
    void tooLongMessagesAreRefusedAndKept()
    {
        ShownChat chat;
        QVERIFY(chat.ready());
        const int limit = Kivo::Simulation::Service::MaxChatMessageLength;
        QCOMPARE(chat.window->sendLimit(), limit);
        QQuickItem* notice = chat.item("refusalNotice");
        QVERIFY(notice && !notice->isVisible());
        const auto paste = [&chat](const QString& text) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(chat.view, Qt::Key_V, Qt::ControlModifier);
        };
        const QString tooLong = QString("This message is too long to send: it has %1 characters, and a message can have "
                                        "at most %2. Shorten it or send it in parts.")
                                    .arg(QLocale().toString(limit + 1), QLocale().toString(limit));
        QVERIFY(chat.type("x"));
        paste(QString(limit, 'a'));
        QTRY_COMPARE(chat.input().size(), limit + 1);

        const Kivo::Models::ChatModel* messages = chat.session->getChat()->getChatModel();
        const int before = messages->count();
        QTest::keyClick(chat.view, Qt::Key_Return);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->property("text").toString(), tooLong);
        QCOMPARE(chat.input().size(), limit + 1);
        QVERIFY(chat.click("sendButton"));
        QCOMPARE(chat.input().size(), limit + 1);
        QVERIFY(TestSupport::shownWindows<QMessageBox>().isEmpty());

        paste(QString(limit, 'b'));
        QCOMPARE(notice->property("text").toString(),
                 QString("The text is too long to paste: it has %1 characters, and a message can have at most %2. "
                         "Paste a shorter part.")
                     .arg(QLocale().toString(limit), QLocale().toString(limit)));
        QCOMPARE(chat.input(), "x" + QString(limit, 'a'));

        QVERIFY(SceneItems::takeKeyboard(chat.window, chat.view));
        chat.item("messageInput")->forceActiveFocus();
        QTest::keyClick(chat.view, Qt::Key_Backspace);
        QTRY_VERIFY(!notice->isVisible());
        QTest::keyClick(chat.view, Qt::Key_Return);
        QTRY_COMPARE(chat.input(), QString());
        QTRY_COMPARE(messages->count(), before + 1);
        QCOMPARE(messages->messages().last().getBody().size(), limit);
    }

    // Without the chat service the pane says so and leads to the settings; back online the
    // notice goes. A share's error stays in the pane.
    void noticesOfTheChatServiceAndTheShare()
    {
        ShownChat chat;
        QVERIFY(chat.ready());
        QVERIFY(!chat.item("offlineNotice")->isVisible());
        QSignalSpy preferences(chat.window.data(), qOverload<int>(&CommunicationsWindow::preferenceActivated));

        Kivo::Simulation::Control control(ConversationFixture::service());
        QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
        QTRY_VERIFY(chat.item("offlineNotice")->isVisible());
        QVERIFY(!chat.window->property("xmppConnected").toBool());
        QVERIFY(chat.click("offlineSettingsLink"));
        QTRY_COMPARE(preferences.count(), 1);
        QCOMPARE(preferences.first().first().toInt(), 3);
        QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
        QTRY_VERIFY(!chat.item("offlineNotice")->isVisible());

        QVERIFY(!chat.item("shareError")->isVisible());
        chat.window->onZYNerror(ZynClient::ZYNLIBERROR(500), ZynClient::StartError);
        QTRY_VERIFY(chat.item("shareError")->isVisible());
        QCOMPARE(chat.item("shareError")->property("text").toString(), QString("Error starting share. ( 500 )"));
    }
};

QTEST_MAIN(CommsWindowChatTest)
#include "tst_comms_window_chat.moc"
