#include "../../qml_test_setup.h"
#include "comms_window_fixture.h"
#include "Models/Chat/message_model.h"
#include "libqml/components/chat/chat_page_bridge.h"
#include "Dialogs/message_window.h"
#include "Utils/window_manager_chat_helper.h"
#include "Widgets/Notifications/notification_manager.h"
#include "libqml/components/call_debug/call_debug_window.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/items/qml_helper.h"
#include "libqml/window/qml_view.h"
#include "support/shown_windows.h"
#include "../../scene_items.h"

#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Simulation/ConversationTypes.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Webcollab/WebcollabBase.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QResource>
#include <QtTest>

using Kivo::Controllers::CommunicationSession;
using QML::CommunicationsWindow;

namespace {

// The window's one dismissal box, when it shows.
QMessageBox* shownBox(const QWidget* window)
{
    for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

int shownBoxes(const QWidget* window)
{
    int count = 0;
    for (const QMessageBox* box : window->findChildren<QMessageBox*>())
        count += box->isVisible();
    return count;
}

// The chat helper as the window manager uses it: the window gets its chat's page model.
bool giveChatPage(const Conversation& conversation, Utils::WindowManagerChatHelper& helper)
{
    helper.Initialize(conversation.signedIn.session()->contactsManager(), conversation.signedIn.session(), nullptr,
                      new Kivo::Models::SmileysPtr(conversation.window));
    return helper.setupChat(conversation.session, conversation.window);
}

} // namespace

class CommsWindowWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlTestSetup::prepare(); }

    void theWindowClosesWithItsConversation()
    {
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        QVERIFY(chat.showWindow());
        chat.session->close();
        QTRY_VERIFY(!chat.window);
    }

    void theChatsEndLetsItsModelGoAndANewOneIsWiredAgain()
    {
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(chat, helper));
        QPointer<Models::Chat::MessageModel> first = chat.window->messageModel();
        QVERIFY(first);
        QSignalSpy changed(chat.window.data(), &CommunicationsWindow::messageModelChanged);

        // The chat goes while the conversation stays (the engine reports the chat bit cleared).
        emit chat.session->sessionStateChanged(chat.session, CommunicationSession::Chat | CommunicationSession::CallFlag,
                                               CommunicationSession::CallFlag, false);
        QCOMPARE(chat.window->messageModel(), nullptr);
        QCOMPARE(changed.count(), 1);
        QVERIFY(first);
        // The window is not active: a message of a wired model would alert.
        QSignalSpy sound(chat.window.data(), &CommunicationsWindow::playIncomingMessageSound);
        emit first->incomingMessage();
        QCOMPARE(sound.count(), 0);

        // A new model is wired like the first: its messages count again.
        auto* second = new Models::Chat::MessageModel(chat.signedIn.session()->contactsManager(), true, chat.window);
        chat.window->setMessageModel(second);
        QCOMPARE(chat.window->messageModel(), second);
        emit second->incomingMessage();
        QCOMPARE(sound.count(), 1);
        QCOMPARE(chat.window->chatPageBridge()->model(), second);
    }

    // Thousands of messages at once for a conversation whose chat is not in view: each one
    // counts, but the scenes hear of the count, and the user of the news, once a turn.
    void aFloodIsCountedWholeAndToldOnceATurn()
    {
        Conversation call(Conversation::AudioCall);
        QVERIFY(call.isReady());
        auto* model = new Models::Chat::MessageModel(call.signedIn.session()->contactsManager(), true, call.window);
        call.window->setMessageModel(model);
        QSignalSpy counted(call.window.data(), &CommunicationsWindow::newMessageCountChanged);
        QSignalSpy sound(call.window.data(), &CommunicationsWindow::playIncomingMessageSound);
        for (int i = 0; i < 1000; ++i)
            emit model->incomingMessage();
        QCOMPARE(call.window->newMessageCount(), 1000);
        QCOMPARE(counted.count(), 1);
        QTRY_COMPARE(counted.count(), 2);
        QTest::qWait(20);
        QCOMPARE(counted.count(), 2);
        QCOMPARE(sound.count(), 1);
    }

    // The chat pane tells when the other side last wrote, in the typing line's place while
    // nobody types there.
    void theChatTellsWhenTheOtherSideLastWrote()
    {
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(chat, helper));
        QVERIFY(chat.showWindow());
        auto* view = qobject_cast<QQuickWidget*>(chat.pane("ChatWidget"));
        QVERIFY(view && view->rootObject());
        QQuickItem* line = SceneItems::named(view->rootObject(), "lastMessageReceived");
        QQuickItem* typing = SceneItems::named(view->rootObject(), "typingNotification");
        QVERIFY(line && typing && !line->isVisible());
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "On my way"));
        QTRY_VERIFY(line->isVisible());
        const QDateTime received = chat.window->messageModel()->lastMessageReceived();
        QVERIFY(received.isValid());
        QCOMPARE(line->property("text").toString(), "Last message received: " + QML::QmlHelper().formatDateTime(received));
        // Bob types: his typing takes the line, and gives it back when he stops.
        QVERIFY(ConversationFixture::control().injectTyping(ConversationFixture::Bob, true));
        QTRY_VERIFY(typing->isVisible());
        QVERIFY(!line->isVisible());
        QVERIFY(ConversationFixture::control().injectTyping(ConversationFixture::Bob, false));
        QTRY_VERIFY(line->isVisible());
    }

    void aMessageToTheShownChatOfTheActiveWindowAsksForNothing()
    {
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(chat, helper));
        QVERIFY(chat.showWindow());
        chat.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(chat.window));
        QSignalSpy sound(chat.window.data(), &CommunicationsWindow::playIncomingMessageSound);
        QSignalSpy counted(chat.window.data(), &CommunicationsWindow::newMessageCountChanged);
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "Seen at once"));
        QTRY_VERIFY(chat.window->messageModel()->property("lastMessageReceived").isValid());
        QTest::qWait(50);
        QCOMPARE(sound.count(), 0);
        QCOMPARE(counted.count(), 0);
        QCOMPARE(chat.window->newMessageCount(), 0);
        QVERIFY(!chat.window->hasPendingAlert());

        // Elsewhere, the same message alerts and is kept for later.
        chat.window->hide();
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "Later"));
        QTRY_COMPARE(sound.count(), 1);
        QVERIFY(chat.window->hasPendingAlert());
    }

    // Messages that come together are told as when they come one by one, also a flood too
    // large to place one by one: in a window in the background they stay unread and alert
    // the user once; in the active window, with the chat shown, they are read at once.
    void aFloodIsToldAsMessagesOneByOne_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("active");
        // Far more than are placed at once, whatever reaches the page before them.
        const int flood = 2 * Models::Chat::MessageModel::MaxPlacedAtOnce;
        QTest::newRow("a few, in the background") << 3 << false;
        QTest::newRow("a flood, in the background") << flood << false;
        QTest::newRow("a few, in the active window") << 3 << true;
        QTest::newRow("a flood, in the active window") << flood << true;
    }

    void aFloodIsToldAsMessagesOneByOne()
    {
        QFETCH(int, count);
        QFETCH(bool, active);
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        Kivo::Models::ChatModel* messages = chat.session->getChat()->getChatModel();
        QSignalSpy history(messages, &Kivo::Models::ChatModel::modelReset);
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(chat, helper));
        QTRY_VERIFY(!history.isEmpty());
        if (active) {
            QVERIFY(chat.showWindow());
            chat.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(chat.window));
        }
        const int before = messages->count();
        QSignalSpy sound(chat.window.data(), &CommunicationsWindow::playIncomingMessageSound);
        const QString last = QStringLiteral("Message %1").arg(count);
        // All in one turn of the event loop, as the engine hands on what the service sent
        // together.
        for (int i = 1; i <= count; ++i) {
            Kivo::Simulation::ChatMessageRecord message;
            message.id = 1000000 + i;
            message.conversation = message.from = ConversationFixture::Bob;
            message.text = QStringLiteral("Message %1").arg(i);
            message.time = QDateTime::currentDateTimeUtc();
            messages->addMessage(message);
        }
        QCOMPARE(messages->count(), before + count);
        const QDateTime newest = messages->messages().last().getDateTime();
        QTRY_COMPARE(chat.window->messageModel()->lastMessageReceived(), newest);
        if (active) {
            QTRY_COMPARE(messages->getUnreadCount(), 0);
            QCOMPARE(sound.count(), 0);
            QVERIFY(!chat.window->hasPendingAlert());
        } else {
            QTRY_COMPARE(sound.count(), 1);
            QCOMPARE(messages->getUnreadCount(), count);
            QVERIFY(chat.window->hasPendingAlert());
        }
        QCOMPARE(messages->messages().last().getBody(), last);
    }

    // Bob writes during his call, the call's window in front: the chat's page comes to that
    // window, and the message the user reads there is read, here and at the service.
    void aChatStartingInTheWindowInFrontIsRead()
    {
        Conversation call(Conversation::AudioCall);
        QVERIFY(call.isReady());
        QVERIFY(call.showWindow());
        call.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(call.window));
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "See the chat?"));
        QTRY_VERIFY(call.session->chatActive());
        Kivo::Models::ChatModel* messages = call.session->getChat()->getChatModel();
        QTRY_COMPARE(messages->getUnreadCount(), 1);
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(call, helper));
        QCOMPARE(messages->getUnreadCount(), 0);
    }

    // A chat's page given to a window in the background leaves its messages unread until the
    // user looks at the window.
    void aChatInAWindowInTheBackgroundStaysUnread()
    {
        Conversation call(Conversation::AudioCall);
        QVERIFY(call.isReady());
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "Still there?"));
        QTRY_VERIFY(call.session->chatActive());
        Kivo::Models::ChatModel* messages = call.session->getChat()->getChatModel();
        QTRY_VERIFY(messages->getUnreadCount() > 0);
        const int unread = messages->getUnreadCount();
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(call, helper));
        QCOMPARE(messages->getUnreadCount(), unread);
        QVERIFY(call.showWindow());
        call.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(call.window));
        QTRY_COMPARE(messages->getUnreadCount(), 0);
    }

    void aMessageForAWindowInTheBackgroundIsHeard()
    {
        QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(chat, helper));
        const Kivo::MediaEngine::IMediaHandlerAudio* audio = chat.signedIn.session()->callController()->GetMediaHandlerAudio();
        const QString message = QStringLiteral(":/sounds/incoming_message.wav");
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "Still there?"));
        QTRY_COMPARE(audio->timesStarted(message), 1);
        QVERIFY(!audio->loopingSounds().contains(message));
    }

    // The chat dropped and taken up again on the same window, its pop-up shown: one message
    // is heard once, one refusal of the room asks once.
    void aChatSetUpAgainAlertsAndAsksOnce()
    {
        Conversation room(Conversation::Room);
        QVERIFY(room.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(room, helper));
        QVERIFY(helper.setupChat(room.session, room.window));
        NotificationManager notifications;
        helper.showChatNotification(room.session, &notifications, room.window);

        const Kivo::MediaEngine::IMediaHandlerAudio* audio = room.signedIn.session()->callController()->GetMediaHandlerAudio();
        const int heard = audio->timesStarted(QStringLiteral(":/sounds/incoming_message.wav"));
        emit room.window->playIncomingMessageSound();
        QCOMPARE(audio->timesStarted(QStringLiteral(":/sounds/incoming_message.wav")), heard + 1);

        emit room.session->getChat()->authorizationFailed(ConversationFixture::Design,
                                                          Kivo::Controllers::ChatError::MembersOnly);
        QTRY_COMPARE(TestSupport::shownWindows<Dialogs::MessageWindow>().size(), 1);
        QTest::qWait(20);
        QCOMPARE(TestSupport::shownWindows<Dialogs::MessageWindow>().size(), 1);
    }

    // A chat whose window is hidden asks for a pop-up only for what it can show: a message,
    // or an offered file as the latest item; a share invitation has its own question, and a
    // one-to-one chat with nothing new shows nothing. A room always asks.
    void chatPopUpsAnnounceWhatTheyCanShow_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("file");
        QTest::addColumn<int>("kind");
        const int none = 0;
        const int chat = Utils::WindowManagerChatHelper::ChatNotification;
        const int offer = Utils::WindowManagerChatHelper::FileOfferNotification;
        QTest::newRow("a message") << int(Conversation::Chat) << "Free at three?" << false << chat;
        QTest::newRow("a share invitation")
            << int(Conversation::Chat) << "[[telvarion-share:desktop:7]]" << false << none;
        QTest::newRow("nothing new") << int(Conversation::Chat) << "" << false << none;
        QTest::newRow("an offered file") << int(Conversation::Chat) << "" << true << offer;
        QTest::newRow("a room with nothing new") << int(Conversation::Room) << "" << false << chat;
    }

    void chatPopUpsAnnounceWhatTheyCanShow()
    {
        QFETCH(int, start);
        QFETCH(QString, message);
        QFETCH(bool, file);
        QFETCH(int, kind);
        Conversation conversation{Conversation::Start(start)};
        QVERIFY(conversation.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(conversation, helper));
        if (!message.isEmpty()) {
            QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, message));
            QTRY_COMPARE(conversation.session->getChat()->getPendingMessage(), message);
        }
        if (file) {
            QVERIFY(ConversationFixture::control().injectFileOffer(ConversationFixture::Bob, "plan.pdf", 2048));
            QTRY_VERIFY(conversation.window->messageModel()->hasPendingFtOffer());
        }
        NotificationManager notifications;
        helper.showChatNotification(conversation.session, &notifications, conversation.window);
        const auto shown = [&](int type) {
            return notifications.findNotification(conversation.session, type) != nullptr;
        };
        QCOMPARE(shown(Utils::WindowManagerChatHelper::ChatNotification),
                 kind == Utils::WindowManagerChatHelper::ChatNotification);
        QCOMPARE(shown(Utils::WindowManagerChatHelper::FileOfferNotification),
                 kind == Utils::WindowManagerChatHelper::FileOfferNotification);
    }

    // A message the service could not take is told in a box of the window, which the window
    // waits on; each failure has its own.
    void aMessageThatCouldNotBeSentIsToldEachTime()
    {
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(chat, helper));
        QVERIFY(chat.showWindow());
        emit chat.session->getChat()->messageSendingFailed();
        emit chat.session->getChat()->messageSendingFailed();
        QTRY_COMPARE(shownBoxes(chat.window), 2);
        for (QMessageBox* box : chat.window->findChildren<QMessageBox*>()) {
            QCOMPARE(box->windowTitle(), QString("Error Sending Message"));
            QCOMPARE(box->text(), QString("Your message could not be sent due to a network issue. Because of this "
                                          "some chat messages might not be visible in the history."));
            QCOMPARE(box->windowModality(), Qt::WindowModal);
            QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        for (QMessageBox* box : chat.window->findChildren<QMessageBox*>())
            box->close();
        QTRY_COMPARE(chat.window->findChildren<QMessageBox*>().size(), 0);
    }

    // A click on the chat's pop-up takes the chat: its message counts as seen, and the window
    // is asked for; ignored, the pop-up ends the chat.
    void chatPopUpTakesOrEndsTheChat_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("clicked") << true;
        QTest::newRow("ignored") << false;
    }

    void chatPopUpTakesOrEndsTheChat()
    {
        QFETCH(bool, accepted);
        Conversation conversation(Conversation::Chat);
        QVERIFY(conversation.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(conversation, helper));
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "Free at three?"));
        Kivo::Controllers::ChatInterface* chat = conversation.session->getChat();
        QTRY_COMPARE(chat->getPendingMessage(), QString("Free at three?"));
        NotificationManager notifications;
        helper.showChatNotification(conversation.session, &notifications, conversation.window);
        QPointer<QML::CommunicationNotification> popup =
            notifications.findNotification(conversation.session, Utils::WindowManagerChatHelper::ChatNotification);
        QVERIFY(popup);
        QSignalSpy taken(&helper, &Utils::WindowManagerChatHelper::chatAccepted);
        if (accepted)
            emit popup->chatNotificationAccepted();
        else
            emit popup->chatNotificationIgnored();
        QTRY_VERIFY(!popup);
        QCOMPARE(taken.count(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(taken.first().first().value<CommunicationSession*>(), conversation.session.data());
            QVERIFY(chat->isAccepted());
            QCOMPARE(chat->getPendingMessage(), QString());
            QVERIFY(conversation.session->chatActive());
        } else {
            QTRY_VERIFY(!conversation.session || !conversation.session->chatActive());
        }
    }

    void twoDismissalsShowOneBoxNamingTheSecond()
    {
        Conversation room(Conversation::Room);
        QVERIFY(room.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(room, helper));
        QVERIFY(room.showWindow());

        QVERIFY(QMetaObject::invokeMethod(room.window, "onKickedFromChat", Q_ARG(QString, "Bob Lind")));
        QVERIFY(QMetaObject::invokeMethod(room.window, "onKickedFromChat", Q_ARG(QString, "Chiara Rossi")));
        QTRY_VERIFY(shownBox(room.window));
        QCOMPARE(shownBoxes(room.window), 1);
        QCOMPARE(shownBox(room.window)->windowTitle(), QString("Dismissed from Chat"));
        QCOMPARE(shownBox(room.window)->text(), QString("You have been dismissed from chat by Chiara Rossi."));
        // A dismissal from the share says nothing more while the box is up.
        QVERIFY(QMetaObject::invokeMethod(room.window, "onKickedFromShare"));
        QCOMPARE(shownBoxes(room.window), 1);
        QCOMPARE(shownBox(room.window)->windowTitle(), QString("Dismissed from Chat"));

        // OK leaves the room.
        QTest::mouseClick(shownBox(room.window)->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!room.session || !room.session->getChat() || !room.session->chatActive());
    }

    void aDismissalBoxOutlivingItsConversationDoesNothing()
    {
        Conversation room(Conversation::Room);
        QVERIFY(room.isReady());
        QVERIFY(room.showWindow());
        QVERIFY(QMetaObject::invokeMethod(room.window, "onKickedFromChat", Q_ARG(QString, "Bob Lind")));
        QTRY_VERIFY(shownBox(room.window));
        QPointer<QMessageBox> box = shownBox(room.window);
        // The conversation goes first; the window and its box follow without touching it.
        disconnect(room.session, nullptr, room.window, nullptr);
        delete room.session.data();
        QVERIFY(!room.session);
        box->close();
        QTRY_VERIFY(!box);
        QVERIFY(room.window);
    }

    void shareNoticesAreAddedOnce()
    {
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        Utils::WindowManagerChatHelper helper(nullptr);
        QVERIFY(giveChatPage(chat, helper));
        chat.session->setShare(true);
        auto* share = chat.session->getWebCollab();
        QVERIFY(share);
        chat.window->AddShareNotifications(true);
        chat.window->AddShareNotifications(true);
        // A notice that comes before the page has loaded goes into the page itself: wait for it.
        auto* chatPane = qobject_cast<QML::View*>(chat.pane("ChatWidget"));
        QQuickItem* page = chatPane ? SceneItems::named(chatPane->rootObject(), "chatView") : nullptr;
        QVERIFY(page);
        QTRY_COMPARE(page->property("progress").toReal(), 1.0);
        QTest::qWait(0);
        QSignalSpy added(chat.window->messageModel(), SIGNAL(messageAdded(QVariant, QVariant)));
        emit share->notifyUserJoined(ConversationFixture::Bob);
        QTRY_COMPARE(added.count(), 1);
        QTest::qWait(20);
        QCOMPARE(added.count(), 1);
        // Taken off when the share ends.
        chat.window->RemoveShareNotifications();
        emit share->notifyUserLeft(ConversationFixture::Bob);
        QTest::qWait(20);
        QCOMPARE(added.count(), 1);
    }

    // Control+D (or Shift+D) in a call's window opens the call's debug window with its scene;
    // the debug window goes with the call's window. A chat has no call to look into.
    void debugKeyOpensTheCallsDebugWindow()
    {
        const auto debugWindows = [] { return TestSupport::shownWindows<QML::CallDebugWindow>(); };
        {
            Conversation chat(Conversation::Chat);
            QVERIFY(chat.isReady() && chat.showWindow());
            QTest::keyClick(chat.window.data(), Qt::Key_D, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QVERIFY(debugWindows().isEmpty());
        }
        Conversation call(Conversation::AudioCall);
        QVERIFY(call.isReady() && call.showWindow());
        // Shift+D where no pane takes it; Control+D also from the call pane, which keeps keys.
        QTest::keyClick(call.window.data(), Qt::Key_D, Qt::ShiftModifier);
        QTRY_COMPARE(debugWindows().size(), 1);
        debugWindows().first()->close();
        QTRY_VERIFY(debugWindows().isEmpty());
        QTest::keyClick(call.pane("CallWidget"), Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE(debugWindows().size(), 1);
        QPointer<QML::CallDebugWindow> debug = debugWindows().first();
        QVERIFY(debug->view()->rootObject());
        QQuickItem* scene = debug->view()->rootObject();
        QVERIFY(SceneItems::withText(scene, "Voice encoder parameters") || SceneItems::withText(scene, "Audio statistics"));
        delete call.window.data();
        QTRY_VERIFY(!debug || !debug->isVisible());
    }

    void shareErrorTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << int(ZynClient::StartError) << 500 << "Error starting share. ( 500 )";
        QTest::newRow("join, taken elsewhere")
            << int(ZynClient::JoinError) << 409
            << "You are already in the share. Please log out from your other clients. ( 409 )";
        QTest::newRow("join") << int(ZynClient::JoinError) << 404 << "Error joining share. ( 404 )";
        QTest::newRow("initiate") << int(ZynClient::InitiateError) << 403 << "Error initiating share. ( 403 )";
    }

    void shareErrorTexts()
    {
        QFETCH(int, type);
        QFETCH(int, code);
        QFETCH(QString, text);
        Conversation chat(Conversation::Chat);
        QVERIFY(chat.isReady());
        chat.window->onZYNerror(ZynClient::ZYNLIBERROR(code), ZynClient::ErrorType(type));
        QCOMPARE(chat.window->zynError(), text);
    }
};

QTEST_MAIN(CommsWindowWiringTest)
#include "tst_comms_window_wiring.moc"
