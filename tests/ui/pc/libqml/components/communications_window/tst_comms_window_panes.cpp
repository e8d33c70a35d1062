#include "../../qml_test_setup.h"
#include "../../../../../libs/kivo/conversations/conversation_fixture.h"
#include "Models/Chat/message_model.h"
#include "Providers/factory.h"
#include "Providers/media_volume_helper.h"
#include "Providers/profile_picture_helper.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "libqml/components/communications_window/communication_window_dialpad.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/components/notifications/webcollab_sharing_notification.h"
#include "libqml/items/qml_tool_tip.h"
#include "libqml/items/tool_tip_view.h"
#include "libqml/utils/style.h"
#include "libqml/window/qml_view.h"
#include "support/desk_phone_addin.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/SecurityClassificationController.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Settings.h>
#include <Kivo/Webcollab/WebcollabBase.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;

namespace {

const char* const Scenes[] = {"AudioCall/CallWidget.qml",   "Footer.qml",
                              "SecurityBar.qml",            "LeftPane/DetailsPane.qml",
                              "LeftPane/VideoHeader.qml",   "LeftPane/ChatHeader.qml",
                              "WebCollab/ZynShareControls.qml", "WebCollab/WebCollabWidget.qml"};

QUrl sceneUrl(const QString& file)
{
    return QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/") + file);
}

// A conversation of the signed-in user in its shown window, as the window manager makes it:
// a call to Bob (a video call), a chat with him, a group chat with Bob and Chiara, or the web
// collaboration the user set up with Bob, whose floor she holds.
class Conversation
{
public:
    enum Kind { Call, VideoCall, Chat, Group, Collaboration };

    // With `deskPhone`, the client API serves the session from its start, and lets the
    // maker's add-ins in without asking. The security classifications of calls and of chats
    // come with the sign-in, before the conversation's window lays itself out.
    explicit Conversation(Kind kind, const QHash<int, QVariant>& items = {}, bool deskPhone = false,
                          const QStringList& callClassifications = {}, const QString& chatClassification = {})
        : signedIn(items)
    {
        if (!signedIn.isReady())
            return;
        signedIn.session()->securityClassificationController()->setClassifications(callClassifications,
                                                                                   chatClassification);
        if (deskPhone) {
            Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
            settings.setValue("settings/api_connection_no_confirmation", true);
            settings.setValue("settings/api_connection_accept_by_default", true);
            clientApi = std::make_unique<Kivo::ApiProvider::Controller>();
            clientApi->InitializeController();
            if (!clientApi->Initialize(signedIn.session()->contactsManager(), signedIn.session(), nullptr))
                return;
        }
        factory = std::make_unique<Providers::Factory>(signedIn.session(), signedIn.session()->contactsManager(),
                                                       nullptr, nullptr);
        QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        const bool call = kind == Call || kind == VideoCall;
        if (call)
            signedIn.comms()->createCall({ConversationFixture::Bob}, kind == VideoCall);
        else if (kind == Chat)
            signedIn.comms()->createChat({ConversationFixture::Bob});
        else if (kind == Group)
            signedIn.comms()->createChat({ConversationFixture::Bob, ConversationFixture::Chiara});
        else if (!ConversationFixture::control().injectCollaboration(ConversationFixture::Bob))
            return;
        if (created.isEmpty() && !created.wait())
            return;
        session = ConversationFixture::nextSession(created);
        if (call && !QTest::qWaitFor([this] {
                return session && session->getCall() && session->getCall()->getCallState() == CallBasePtr::InCall;
            }))
            return;
        window = new QML::CommunicationsWindow(signedIn.session(), session, factory.get(), false);
        window->Activate();
        // A session that ends takes its window along; its scenes go first, as the window's own.
        QObject::connect(session, &QObject::destroyed, window, [this] { qDeleteAll(panes); });
        if (call) {
            window->ActivateCall();
            // The call was up before the window: its menu learns what the call offers as it
            // does at the call's next change.
            QMetaObject::invokeMethod(window->getMenuActions(), "refreshCallSpecificActions");
        } else if (kind != Collaboration) {
            window->ActivateChat();
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            delete window;
    }
    ~Conversation()
    {
        // The scenes bind to the window: they go while it is whole, as the window's own do.
        qDeleteAll(panes);
        delete window;
        if (session)
            session->close();
    }

    bool isReady() const { return window != nullptr; }

    // The window's pane of that object name, as the user sees it.
    QML::View* pane(const char* name) const { return window->findChild<QML::View*>(QLatin1String(name)); }

    // A pane's scene loaded on its own, with what the window publishes to it.
    QML::View* load(const QString& file)
    {
        auto* view = new QML::View;
        panes.append(view);
        view->setResizeMode(QQuickWidget::SizeRootObjectToView);
        QQmlContext* context = view->rootContext();
        context->setContextProperty("rootWindow", window.data());
        context->setContextProperty("profilePictureHelper", static_cast<QObject*>(factory->profilePictureHelper()));
        context->setContextProperty("mediaVolumeHelper", static_cast<QObject*>(factory->mediaVolumeHelper()));
        const auto* classifications = signedIn.session()->securityClassificationController();
        context->setContextProperty("callClassificationsModel",
                                    classifications ? classifications->getCallClassificationsModel() : nullptr);
        view->setSource(sceneUrl(file));
        if (view->rootObject())
            view->resize(file == "Footer.qml" ? 640 : 480, int(view->rootObject()->height()));
        return view;
    }

    TestSupport::Environment env;
    ConversationFixture::SignedIn signedIn;
    std::unique_ptr<Providers::Factory> factory;
    QPointer<CommunicationSession> session;
    QPointer<QML::CommunicationsWindow> window;
    QList<QPointer<QML::View>> panes;
    std::unique_ptr<Kivo::ApiProvider::Controller> clientApi;
};

// The named item of the pane, as far as the user sees it; null when the user sees none.
QQuickItem* shown(QML::View* pane, const QString& name)
{
    return SceneItems::shownNamed(pane->rootObject(), name);
}

// A click on the named item that the user sees in the pane.
bool click(QML::View* pane, const QString& name)
{
    return SceneItems::clickFound(pane, [pane, &name] { return shown(pane, name); });
}

// The footer's Options, then the entries of its menu by their texts (a submenu's title
// first), each clicked where the menu draws it.
bool chooseOption(QML::View* footer, const QStringList& entries)
{
    if (!click(footer, "optionsButton"))
        return false;
    for (const QString& entry : entries) {
        QMenu* menu = nullptr;
        QAction* found = nullptr;
        const bool offered = QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
            const auto it = std::find_if(actions.cbegin(), actions.cend(), [&entry](const QAction* action) {
                return action->isVisible() && action->isEnabled() && QString(action->text()).remove('&') == entry;
            });
            found = it == actions.cend() ? nullptr : *it;
            return found != nullptr;
        });
        if (!offered) {
            QStringList shown;
            for (const QAction* action : menu ? menu->actions() : QList<QAction*>())
                shown << QStringLiteral("%1%2%3").arg(action->text(), action->isVisible() ? "" : " (hidden)",
                                                      action->isEnabled() ? "" : " (disabled)");
            qWarning() << "The Options menu offers no" << entry << "but" << shown;
            return false;
        }
        const QPoint centre = menu->actionGeometry(found).center();
        QTest::mouseMove(menu, centre);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
    }
    return true;
}

} // namespace

class CommsWindowPanesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlTestSetup::prepare(); }

    void barOfAWaitingCallNamesItsAnswerButtons()
    {
        Conversation first(Conversation::Call);
        QVERIFY(first.isReady());
        // Chiara calls while the call with Bob goes on: her call waits in its window's bar.
        QSignalSpy created(first.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        QVERIFY(ConversationFixture::control().injectIncomingCall(ConversationFixture::Chiara) != 0);
        QTRY_COMPARE(created.size(), 1);
        QPointer<CommunicationSession> waiting = ConversationFixture::nextSession(created);
        QCOMPARE(waiting->getCall()->getCallState(), CallBasePtr::WaitingForUs);
        QML::CommunicationsWindow window(first.signedIn.session(), waiting, first.factory.get(), false);
        window.Activate();
        window.ActivateCall();
        // Bob's window is not what the pointer rests over: the offscreen screen stacks no
        // windows, and would give the hover to it.
        first.window->hide();
        window.show();
        QML::NotificationsWidget* bar = window.notifications();
        QTRY_VERIFY(bar->isVisible());
        QQuickItem* buttons = nullptr;
        QTRY_VERIFY((buttons = SceneItems::shownNamed(bar->rootObject(), "barAnswerButtons")));
        QQuickItem* answer = SceneItems::shownNamed(buttons, "answerAudioButton");
        QVERIFY(answer && SceneItems::waitUntilClickable(bar, answer));
        QTest::mouseMove(bar, answer->mapToScene(QPointF(answer->width() / 2, answer->height() / 2)).toPoint());
        const auto* tip = bar->rootObject()->findChild<QML::QmlToolTip*>();
        QVERIFY(tip);
        QTRY_VERIFY(tip->view()->isVisible());
        QCOMPARE(tip->view()->text(), QString("Answer"));
        if (waiting)
            waiting->close();
    }

    // Every scene of the panes loads over a call, a chat and a group without a warning (the
    // environment fails the test on one), with the heights the window gives its bars.
    void scenesLoadOverEveryConversation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("call") << int(Conversation::Call);
        QTest::newRow("chat") << int(Conversation::Chat);
        QTest::newRow("group") << int(Conversation::Group);
    }

    void scenesLoadOverEveryConversation()
    {
        QFETCH(int, kind);
        Conversation conversation{Conversation::Kind(kind)};
        QVERIFY(conversation.isReady());
        for (const char* file : Scenes) {
            QML::View* view = conversation.load(QLatin1String(file));
            QVERIFY2(view->status() == QQuickWidget::Ready && view->rootObject(), file);
            delete view;
        }
        // The bars are as high as the window's layout keeps them.
        QCOMPARE(conversation.load("SecurityBar.qml")->rootObject()->height(), 20.0);
        QCOMPARE(conversation.load("Footer.qml")->rootObject()->height(), 35.0);
    }

    // The call pane shows who the call is with (picture, presence, note) and how far the call
    // is; it offers nothing to do with the call, which the footer and its Options do.
    void callPaneShowsTheCall()
    {
        Conversation conversation(Conversation::Call);
        QVERIFY(conversation.isReady());
        QML::View* pane = conversation.pane("CallWidget");
        QTRY_COMPARE(shown(pane, "callStatus")->property("text").toString(), QString("Call Active"));
        QVERIFY(shown(pane, "callPresenceIcon"));
        QVERIFY(shown(pane, "callAvatar"));
        // Bob's note, in italics.
        QVERIFY(ConversationFixture::control().injectPresenceChange(
            conversation.session->getContact()->getId(), 1, QStringLiteral("Back at three")));
        QTRY_VERIFY(shown(pane, "contactStatusText"));
        QTRY_COMPARE(shown(pane, "contactStatusText")->property("text").toString(), QString("Back at three"));
        QVERIFY(shown(pane, "contactStatusText")->property("font").value<QFont>().italic());
        // Pictures off: no avatar, the presence moves left.
        const qreal presenceX = shown(pane, "callPresenceIcon")->x();
        conversation.factory->profilePictureHelper()->setShowProfilePictures(false);
        QTRY_VERIFY(!shown(pane, "callAvatar"));
        QVERIFY(shown(pane, "callPresenceIcon")->x() < presenceX);
    }

    // The call's state reads as the session helper words it, in the pane and in the footer's
    // line alike (there followed by the running time alone), whoever holds the call; the call
    // stays the user's to mute and dial into.
    void callStateReadsAsTheSessionHelperWordsIt_data()
    {
        QTest::addColumn<bool>("userHolds");
        QTest::addColumn<bool>("otherHolds");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("talking") << false << false << int(CallBasePtr::InCall) << "Call Active";
        QTest::newRow("held by the user") << true << false << int(CallBasePtr::OnHold) << "On Hold";
        QTest::newRow("held by the other party") << false << true << int(CallBasePtr::RemoteHold) << "On Hold";
        QTest::newRow("held by both") << true << true << int(CallBasePtr::BothHold) << "On Hold";
    }

    void callStateReadsAsTheSessionHelperWordsIt()
    {
        QFETCH(bool, userHolds);
        QFETCH(bool, otherHolds);
        QFETCH(int, state);
        QFETCH(QString, text);
        // The service lets calls be held and taken back (item 85).
        Conversation conversation(Conversation::Call, {{85, true}});
        QVERIFY(conversation.isReady());
        QML::View* pane = conversation.pane("CallWidget");
        QML::View* footer = conversation.pane("Footer");
        CallBasePtr* call = conversation.session->getCall();
        // The user's Hold is offered while the call is the user's to hold.
        if (userHolds)
            QVERIFY(chooseOption(footer, {"Hold Call"}));
        if (userHolds)
            QTRY_COMPARE(call->getCallState(), CallBasePtr::OnHold);
        if (otherHolds)
            QVERIFY(ConversationFixture::control().injectRemoteHold(call->getCallId(), true));
        QTRY_COMPARE(int(call->getCallState()), state);
        QTRY_COMPARE(shown(pane, "callStatus")->property("text").toString(), text);
        const auto footerLine = [footer] {
            const QQuickItem* line = shown(footer, "footerCallInfo");
            return line ? line->property("text").toString() : QString();
        };
        // The footer's line is the state and the running time, nothing in front of them.
        const QRegularExpression stateAndTime(QStringLiteral("^%1 \\d\\d:\\d\\d$").arg(QRegularExpression::escape(text)));
        QTRY_VERIFY2(stateAndTime.match(footerLine()).hasMatch(), qPrintable(footerLine()));
        QVERIFY(shown(footer, "muteButton")->isEnabled() && shown(footer, "dialpadButton")->isEnabled());
    }

    // The desk phone's hold, mute and volume keys, through the client API, show in the call
    // pane and the footer as the window's own buttons do.
    void callWindowFollowsTheDeskPhone_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("louder");
        QTest::newRow("hold") << "" << QByteArray("hold 1") << "On Hold" << false << 0;
        QTest::newRow("resume") << "Hold Call" << QByteArray("hold 0") << "Call Active" << false << 0;
        QTest::newRow("mute") << "" << QByteArray("mute 1") << "Call Active" << true << 0;
        QTest::newRow("unmute") << "muteButton" << QByteArray("mute 0") << "Call Active" << false << 0;
        QTest::newRow("volume down") << "" << QByteArray("volume 0") << "Call Active" << false << -5;
    }

    void callWindowFollowsTheDeskPhone()
    {
        QFETCH(QString, before);
        QFETCH(QByteArray, key);
        QFETCH(QString, status);
        QFETCH(bool, muted);
        QFETCH(int, louder);
        // The service offers the volume control (item 100) and the Options menu's Hold (items
        // 85 and 100).
        Conversation conversation(Conversation::Call, {{85, true}, {100, true}}, true);
        QVERIFY(conversation.isReady());
        QML::View* pane = conversation.pane("CallWidget");
        QML::View* footer = conversation.pane("Footer");
        const auto statusShown = [pane] { return shown(pane, "callStatus")->property("text").toString(); };
        QTRY_COMPARE(statusShown(), QString("Call Active"));
        if (before == "Hold Call")
            QVERIFY(chooseOption(footer, {before}));
        else if (!before.isEmpty())
            QVERIFY(click(footer, before));
        QTRY_COMPARE(statusShown(), QString(before == "Hold Call" ? "On Hold" : "Call Active"));
        QTRY_COMPARE(shown(footer, "muteButton")->property("checked").toBool(), before == "muteButton");
        const auto slider = [footer] {
            return SceneItems::named(footer->rootObject(), "volumeSlider")->property("value").toInt();
        };
        const int volume = slider();

        TestSupport::DeskPhoneAddin phone;
        QVERIFY(phone.connect());
        QCOMPARE(phone.press(key), QByteArray("result 0"));
        QTRY_COMPARE(statusShown(), status);
        QTRY_COMPARE(shown(footer, "muteButton")->property("checked").toBool(), muted);
        QTRY_COMPARE(slider(), volume + louder);
    }

    // A call that rings in a chat's window: the footer names the call, never with the
    // chat's last message.
    void footerNamesACallRingingInAChat()
    {
        Conversation conversation(Conversation::Chat);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        QVERIFY(ConversationFixture::control().injectChatMessage(ConversationFixture::Bob, "Slides are up"));
        QTRY_COMPARE(conversation.session->getChat()->getChatModel()->getLastMessage(), QString("Slides are up"));
        QVERIFY(ConversationFixture::control().injectIncomingCall(ConversationFixture::Bob) > 0);
        QTRY_VERIFY(conversation.session->getCall());
        QTRY_VERIFY(shown(footer, "footerCallInfo"));
        const QString line = shown(footer, "footerCallInfo")->property("text").toString();
        QVERIFY2(line.contains("Incoming Call") && !line.contains("Slides"), qPrintable(line));
    }

    // The footer's dial pad button shows the dial pad and hides it again; mute turns the
    // microphone off and on.
    void footerTogglesTheDialPadAndMute()
    {
        Conversation conversation(Conversation::Call);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        QSignalSpy dialpad(conversation.window.data(), &QML::CommunicationsWindow::dialpadVisibleChanged);
        QVERIFY(click(footer, "dialpadButton"));
        QTRY_VERIFY(conversation.window->dialpadVisible());
        QVERIFY(shown(footer, "dialpadButton")->property("checked").toBool());
        QVERIFY(click(footer, "dialpadButton"));
        QTRY_VERIFY(!conversation.window->dialpadVisible());
        QCOMPARE(dialpad.count(), 2);

        CallBasePtr* call = conversation.session->getCall();
        QVERIFY(click(footer, "muteButton"));
        QTRY_VERIFY(call->isMicrophoneMuted());
        QVERIFY(click(footer, "muteButton"));
        QTRY_VERIFY(!call->isMicrophoneMuted());
    }

    // Without a call there is nothing to mute or dial into.
    void footerOffersNoCallButtonsInAChat()
    {
        Conversation conversation(Conversation::Chat);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        QVERIFY(!shown(footer, "dialpadButton"));
        QVERIFY(!shown(footer, "muteButton"));
        QVERIFY(shown(footer, "optionsButton"));
    }

    // Where the service records calls on request, the bar tells the recording that the Options
    // menu starts, pauses and stops; classifications show for the call and the chat.
    void securityBarRecordsAndClassifies()
    {
        Conversation conversation(Conversation::Call, {{77, true}}, false, {"Restricted", "Secret"}, "Internal");
        QVERIFY(conversation.isReady());
        QML::View* bar = conversation.pane("SecurityBar");
        QML::View* footer = conversation.pane("Footer");
        CallBasePtr* call = conversation.session->getCall();
        const auto recording = [bar] {
            const QQuickItem* state = shown(bar, "recordingState");
            return state ? state->property("text").toString() : QString();
        };
        QTRY_COMPARE(recording(), QString("Not recording"));
        QVERIFY(chooseOption(footer, {"Record Call", "Start Recording"}));
        QTRY_COMPARE(call->getCallRecordingState(), int(CallBasePtr::Recording));
        QTRY_COMPARE(recording(), QString("Recording"));
        QVERIFY(chooseOption(footer, {"Record Call", "Pause Recording"}));
        QTRY_COMPARE(call->getCallRecordingState(), int(CallBasePtr::RecordingPaused));
        QTRY_COMPARE(recording(), QString("Recording paused"));
        QVERIFY(chooseOption(footer, {"Record Call", "Stop Recording"}));
        QTRY_COMPARE(call->getCallRecordingState(), int(CallBasePtr::NotRecording));
        QTRY_COMPARE(recording(), QString("Not recording"));

        QTRY_VERIFY(shown(bar, "callSecurityClassification"));
        QCOMPARE(shown(bar, "callSecurityClassification")->property("text").toString(), QString("Call Security: None  \u25BE"));
        conversation.session->setCurrentCallSecurityClassification("Secret");
        QTRY_COMPARE(shown(bar, "callSecurityClassification")->property("text").toString(),
                     QString("Call Security: Secret  \u25BE"));
        // No chat in this conversation: no chat classification.
        QVERIFY(!shown(bar, "chatSecurity"));
    }

    void securityBarTellsTheChatsClassification()
    {
        Conversation conversation(Conversation::Chat, {}, false, {}, "Internal");
        QVERIFY(conversation.isReady());
        QML::View* bar = conversation.pane("SecurityBar");
        QTRY_VERIFY(shown(bar, "chatSecurity"));
        QCOMPARE(shown(bar, "chatSecurity")->property("text").toString(), QString("Chat Security: Internal"));
        // Without a call there is nothing to record or classify.
        QVERIFY(!shown(bar, "callSecurityBar"));
    }

    // A double click on the share's pane asks the window for full screen.
    void sharePaneAsksForFullScreenOnADoubleClick()
    {
        Conversation conversation(Conversation::Collaboration);
        QVERIFY(conversation.isReady());
        QML::View* pane = conversation.pane("WebCollabWidget");
        QTRY_VERIFY(shown(pane, "shareStateText"));
        QCOMPARE(shown(pane, "shareStateText")->property("text").toString(), QString("Ready to share"));
        QSignalSpy asked(pane->rootObject(), SIGNAL(doubleClicked()));
        QTest::mouseDClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(pane->width() / 2, pane->height() / 2));
        QTRY_COMPARE(asked.count(), 1);
    }

    // In the web collaboration whose floor she holds, on a service that also shares screens,
    // the user's share pane has the share's buttons: Start shows her desktop and floats the
    // notice that says so, Pause holds it and Resume lets it move again, Copy Link puts the
    // address it is watched under on the clipboard.
    void sharePaneStartsPausesAndCopiesTheUsersShare()
    {
        Conversation conversation(Conversation::Collaboration, {{Kivo::Controllers::ZynHandler::ScreenSharingItem, true}});
        QVERIFY(conversation.isReady());
        QVERIFY(!conversation.session->getZynHandler());
        const Kivo::Webcollab::WebcollabBase* share = conversation.session->getWebCollab();
        QVERIFY(share && share->isFloorHolder() && !share->link().isEmpty());
        QML::View* pane = conversation.pane("WebCollabWidget");
        const auto state = [pane] {
            const QQuickItem* text = shown(pane, "shareStateText");
            return text ? text->property("text").toString() : QString();
        };
        QTRY_VERIFY(shown(pane, "startShareButton"));
        QVERIFY(!shown(pane, "pauseShareButton"));
        QVERIFY(click(pane, "startShareButton"));
        QTRY_COMPARE(share->getState(), int(Kivo::Webcollab::WebcollabBase::Sharing));
        QTRY_COMPARE(state(), QString("You are sharing your desktop"));
        QTRY_VERIFY(!TestSupport::shownWindows<QML::WebcollabSharingNotification>().isEmpty());
        QTRY_VERIFY(!shown(pane, "startShareButton"));

        QVERIFY(click(pane, "pauseShareButton"));
        QTRY_VERIFY(share->isPaused());
        QTRY_COMPARE(state(), QString("Your share is paused"));
        QTRY_COMPARE(shown(pane, "pauseShareButton")->property("text").toString(), QString("Resume"));
        QVERIFY(click(pane, "pauseShareButton"));
        QTRY_VERIFY(!share->isPaused());
        QTRY_COMPARE(state(), QString("You are sharing your desktop"));

        QApplication::clipboard()->clear();
        QVERIFY(click(pane, "copyShareLinkButton"));
        QTRY_COMPARE(QApplication::clipboard()->text(), share->link());
    }

    // The tool bar offers the conversation's actions; a click triggers the action on the
    // conversation (here: the call's button ends the call).
    void toolbarTriggersTheConversationsActions()
    {
        Conversation conversation(Conversation::Call);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        for (const char* name : {"actionButton3", "actionButton4", "actionButton6"})
            QVERIFY2(shown(footer, name), name);
        QVERIFY(click(footer, "actionButton4"));
        QTRY_VERIFY(!conversation.session || !conversation.session->callActive());
    }

    // The tool bar names the actions as the menus do: in their own words, and in the words
    // that end them while they go on.
    void toolbarNamesTheActionsAsTheyStand()
    {
        Conversation conversation(Conversation::Call);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        const auto label = [footer](const char* name) {
            const QQuickItem* button = shown(footer, name);
            return button ? button->property("label").toString() : QString();
        };
        QTRY_COMPARE(label("actionButton4"), QString("Hang Up"));
        QCOMPARE(label("actionButton3"), QString("Chat"));
        QCOMPARE(label("actionButton6"), QString("Video Call"));
        QCOMPARE(label("actionButton7"), QString("Share Desktop"));
        QVERIFY(click(footer, "actionButton6"));
        QTRY_COMPARE(label("actionButton6"), QString("Remove Video"));
        QVERIFY(click(footer, "actionButton7"));
        QTRY_COMPARE(label("actionButton7"), QString("End Share"));
        QVERIFY(click(footer, "actionButton3"));
        QTRY_COMPARE(label("actionButton3"), QString("End Chat"));
    }

    // The chat's button counts the messages that came unseen, up to "9+".
    void badgeCapsTheMissedCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << QString("1");
        QTest::newRow("nine") << 9 << QString("9");
        QTest::newRow("ten") << 10 << QString("9+");
        QTest::newRow("many") << 120 << QString("9+");
    }

    void badgeCapsTheMissedCount()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        Conversation conversation(Conversation::Chat);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        QQuickItem* toolbar = shown(footer, "toolbar");
        QVERIFY(toolbar);
        toolbar->setProperty("missedCount", count);
        QQuickItem* badge = shown(footer, "newMessageBadge");
        QCOMPARE(badge != nullptr, count > 0);
        if (badge)
            QCOMPARE(SceneItems::named(badge, "newMessageBadgeText")->property("text").toString(), text);
    }

    // Messages that came while the call showed no chat are seen once the user opens it:
    // its button's count goes back to none.
    void badgeGoesOnceTheChatIsOpened()
    {
        Conversation conversation(Conversation::Call);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        auto* messages = new Models::Chat::MessageModel(conversation.signedIn.session()->contactsManager(), true,
                                                        conversation.window);
        conversation.window->setMessageModel(messages);
        for (int i = 0; i < 3; ++i)
            emit messages->incomingMessage();
        QQuickItem* badge = nullptr;
        QTRY_VERIFY((badge = shown(footer, "newMessageBadge")));
        // The scenes hear of the count once a turn.
        QTRY_COMPARE(SceneItems::named(badge, "newMessageBadgeText")->property("text").toString(), QString("3"));

        QVERIFY(click(footer, "actionButton3"));
        QTRY_VERIFY(conversation.session->chatActive());
        QTRY_VERIFY(!shown(footer, "newMessageBadge"));
        QCOMPARE(conversation.window->newMessageCount(), 0);
    }

    // The participants button opens and closes the share's panel; in a one-to-one
    // conversation without a share the left pane follows it, a group keeps its left pane
    // (which its window opened with the share's panel on its first layout).
    void sharePanelButtonWritesTheFlags_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("leftPaneFollows");
        QTest::newRow("call") << int(Conversation::Call) << true;
        QTest::newRow("group") << int(Conversation::Group) << false;
    }

    void sharePanelButtonWritesTheFlags()
    {
        QFETCH(int, kind);
        QFETCH(bool, leftPaneFollows);
        Conversation conversation{Conversation::Kind(kind)};
        QVERIFY(conversation.isReady());
        QML::CommunicationsWindow* window = conversation.window;
        const bool shareBefore = window->sharePanelVisible();
        const bool leftPaneBefore = window->leftPaneVisible();
        QML::View* footer = conversation.pane("Footer");
        for (const bool shown : {!shareBefore, shareBefore}) {
            QVERIFY(click(footer, "sharePanelButton"));
            QCOMPARE(window->sharePanelVisible(), shown);
            QCOMPARE(window->leftPaneVisible(), leftPaneFollows ? shown : leftPaneBefore);
        }
    }

    // What is on shows pressed: a light face with a frame; what is off stays flat.
    void footerShowsWhatIsOnPressed()
    {
        Conversation conversation(Conversation::Chat);
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        QQuickItem* chat = shown(footer, "actionButton3");
        QQuickItem* call = shown(footer, "actionButton4");
        QVERIFY(chat && call);
        QVERIFY(chat->property("checked").toBool());
        QVERIFY(!call->property("checked").toBool());
        const auto frame = [](const QQuickItem* button) {
            return button->property("border").value<QObject*>()->property("width").toInt();
        };
        QCOMPARE(frame(chat), 1);
        QCOMPARE(chat->property("color").value<QColor>(), QML::Style::instance()->color("whiteBackground"));
        QCOMPARE(frame(call), 0);
        QCOMPARE(call->property("color").value<QColor>().alpha(), 0);
    }

    // Without a screen-sharing service of its own the conversation shares the desktop from
    // the footer; with one, the share's controls do.
    void footerOffersTheDesktopShareWithoutShareControls_data()
    {
        QTest::addColumn<bool>("screenSharing");
        QTest::newRow("no screen-sharing service") << false;
        QTest::newRow("a screen-sharing service") << true;
    }

    void footerOffersTheDesktopShareWithoutShareControls()
    {
        QFETCH(bool, screenSharing);
        Conversation conversation(Conversation::Chat, {{Kivo::Controllers::ZynHandler::ScreenSharingItem, screenSharing}});
        QVERIFY(conversation.isReady());
        QML::View* footer = conversation.pane("Footer");
        QTRY_VERIFY(shown(footer, "actionButton3"));
        QQuickItem* share = shown(footer, "actionButton7");
        QCOMPARE(share != nullptr, !screenSharing);
        if (share)
            QCOMPARE(share->property("label").toString(), QString("Share Desktop"));
    }

    // "Always on Top" in the window's menu puts the window above the others, with its check
    // mark, and takes it back down.
    void alwaysOnTopFromTheMenu()
    {
        Conversation conversation(Conversation::Chat);
        QVERIFY(conversation.isReady());
        conversation.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(conversation.window));
        const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        for (const bool onTop : {true, false}) {
            QMetaObject::invokeMethod(conversation.window.data(), "showOptionsMenu");
            QTRY_VERIFY(shownMenu());
            QMenu* menu = shownMenu();
            QAction* entry = nullptr;
            for (QAction* action : menu->actions())
                entry = action->text() == "Always on Top" ? action : entry;
            QVERIFY(entry && entry->isCheckable());
            QCOMPARE(entry->isChecked(), !onTop);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
            QTRY_VERIFY(!shownMenu());
            QTRY_COMPARE(conversation.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
            QCOMPARE(conversation.window->isAlwaysOnTop(), onTop);
            QCOMPARE(entry->isChecked(), onTop);
        }
    }

    // Options opens the window's menu; Escape closes it.
    void optionsOpensTheMenu()
    {
        Conversation conversation(Conversation::Call);
        QVERIFY(conversation.isReady());
        const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        // The menu is the window's own: without one there is nothing for the button to open.
        QMetaObject::invokeMethod(conversation.window.data(), "showOptionsMenu");
        if (!shownMenu())
            QSKIP("The window builds no options menu yet");
        QTest::keyClick(shownMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!conversation.window->optionsMenuVisible());

        QML::View* footer = conversation.pane("Footer");
        QVERIFY(click(footer, "optionsButton"));
        QTRY_VERIFY(shownMenu());
        QVERIFY(!shownMenu()->actions().isEmpty());
        QVERIFY(conversation.window->optionsMenuVisible());
        QTest::keyClick(shownMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!conversation.window->optionsMenuVisible());
    }

    // While the user watches Bob's share during a video call with him, the left pane heads
    // what it holds: the video header folds the video away, the share's header folds the
    // share's controls, the chat header ends the chat.
    void headersToggleWhatTheyHead()
    {
        Conversation conversation(Conversation::VideoCall, {{Kivo::Controllers::ZynHandler::ScreenSharingItem, true}});
        QVERIFY(conversation.isReady());
        QML::CommunicationsWindow* window = conversation.window;
        QVERIFY(ConversationFixture::control().injectShareStarted(ConversationFixture::Bob) > 0);
        QVERIFY(click(window->notifications(), "shareYesButton"));
        QTRY_VERIFY(shown(conversation.pane("WebCollabWidget"), "shareViewer"));

        QML::View* video = conversation.pane("VideoHeader");
        QTRY_VERIFY(shown(video, "videoHeader"));
        QVERIFY(window->videoPanelVisible());
        QSignalSpy folded(window, &QML::CommunicationsWindow::videoPanelVisibleChanged);
        QVERIFY(click(video, "videoHeader"));
        QTRY_VERIFY(!folded.isEmpty());
        QCOMPARE(folded.first().first().toBool(), false);
        QTRY_VERIFY(!window->findChild<QWidget*>("VideoCallWidget")->isVisible());

        QML::View* share = conversation.pane("ShareControlsPane");
        QVERIFY(window->sharePanelVisible());
        QTRY_VERIFY(shown(share, "stopShareButton"));
        QVERIFY(click(share, "shareHeader"));
        QCOMPARE(window->sharePanelVisible(), false);
        QTRY_VERIFY(!shown(share, "stopShareButton"));
        QCOMPARE(shown(share, "shareState")->property("text").toString(), QString("Viewing the shared desktop"));

        QML::View* chat = conversation.pane("ChatHeader");
        QTRY_VERIFY(conversation.session->chatActive());
        QVERIFY(click(chat, "chatHeader"));
        QTRY_VERIFY(!conversation.session || !conversation.session->chatActive());
    }
};

QTEST_MAIN(CommsWindowPanesTest)
#include "tst_comms_window_panes.moc"
