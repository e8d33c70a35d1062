// Desktop shares in the communications window over the simulated screen-sharing service: a
// peer's share answered in the window's bar and watched in the share pane, the user's own
// started, held and stopped from the share's controls, and a share from a component this
// client cannot work with.
#include "../../qml_test_setup.h"
#include "../../../../../libs/kivo/conversations/conversation_fixture.h"
#include "Providers/factory.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/notifications/webcollab_sharing_notification.h"
#include "libqml/items/viewsharezyn.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/Models/Smileys.h>
#include <Kivo/Webcollab/WebcollabZyn.h>

#include <QApplication>
#include <QBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtTest>

#include <memory>

using Kivo::Controllers::CommunicationSession;
using QML::CommunicationsWindow;
namespace Fixture = ConversationFixture;

namespace {

// A chat with Bob in a window of its own, on a service that shares desktops; or, given a room,
// the room's chat, with the user let in.
class SharingChat
{
public:
    explicit SharingChat(const QString& room = QString())
        : signedIn({{Kivo::Controllers::ZynHandler::ScreenSharingItem, true}})
    {
        if (!signedIn.isReady())
            return;
        factory = std::make_unique<Providers::Factory>(signedIn.session(), signedIn.session()->contactsManager(),
                                                       nullptr, nullptr);
        QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        if (room.isEmpty()) {
            signedIn.comms()->createChat(QStringList{Fixture::Bob});
        } else {
            Fixture::control().injectRoomAccess(room, Kivo::Simulation::RoomRole::Member);
            signedIn.comms()->createGroupChat(room);
        }
        if (created.isEmpty() && !created.wait(2000))
            return;
        session = Fixture::nextSession(created);
        if (!QTest::qWaitFor([this, &room] {
                return session && session->chatActive() && (!room.isEmpty() || session->getContact())
                       && session->getChat()->getState() == Kivo::Controllers::ChatInterface::Active;
            }))
            return;
        window = new CommunicationsWindow(signedIn.session(), session, factory.get(), false);
        window->Activate();
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            delete window;
    }
    ~SharingChat()
    {
        delete window;
        if (session)
            session->close();
    }

    bool isReady() const { return window != nullptr; }
    QQuickWidget* pane(const char* name) const { return window->findChild<QQuickWidget*>(QLatin1String(name)); }
    // The named item of the pane, as far as the user sees it.
    QQuickItem* shown(const char* paneName, const char* item) const
    {
        const QQuickWidget* view = pane(paneName);
        return view ? SceneItems::shownNamed(view->rootObject(), QLatin1String(item)) : nullptr;
    }
    bool click(const char* paneName, const char* item) const
    {
        if (!SceneItems::clickFound(pane(paneName), [&] { return shown(paneName, item); })) {
            qWarning() << "The pane" << paneName << "shows no" << item;
            return false;
        }
        return true;
    }
    QString text(const char* paneName, const char* item) const
    {
        const QQuickItem* found = shown(paneName, item);
        return found ? found->property("text").toString() : QString();
    }

    Fixture::SignedIn signedIn;
    std::unique_ptr<Providers::Factory> factory;
    QPointer<CommunicationSession> session;
    QPointer<CommunicationsWindow> window;
};

} // namespace

class CommsWindowSharesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlTestSetup::prepare(); }

    void aPeersShareIsAnsweredInTheBarAndWatched()
    {
        TestSupport::Environment env;
        SharingChat chat;
        QVERIFY(chat.isReady());
        // With a screen-share handler the share starts from the share's controls, not the toolbar.
        auto* actions = qobject_cast<Kivo::Actions::Provider*>(
            chat.window->property("actionsProvider").value<QAbstractItemModel*>());
        QVERIFY(actions && !actions->getActionById(Kivo::Actions::Action::ShareDesktop));

        // Bob's share comes to the open window: its bar asks.
        QVERIFY(Fixture::control().injectShareStarted(Fixture::Bob) > 0);
        QTRY_VERIFY(chat.shown("NotificationsWidget", "shareInvitation"));
        QCOMPARE(chat.text("NotificationsWidget", "shareText"), QString("Would you like to view Bob Lind's desktop share?"));
        QVERIFY(chat.click("NotificationsWidget", "shareYesButton"));

        // The share pane shows Bob's moving desktop; the left pane's controls say so.
        QTRY_VERIFY(chat.shown("WebCollabWidget", "shareViewer"));
        auto* viewer = qobject_cast<QML::ViewShareZyn*>(chat.shown("WebCollabWidget", "shareViewer"));
        QTRY_VERIFY(!viewer->frame().isNull());
        const QImage first = viewer->frame();
        QTRY_VERIFY(viewer->frame() != first);
        QTRY_COMPARE(viewer->frame().size(), viewer->size().toSize());
        QVERIFY(!chat.window->notifications()->isVisible());
        QTRY_COMPARE(chat.text("ShareControlsPane", "shareState"), QString("Viewing the shared desktop"));

        // Held still, the pane says so; the share's Stop ends it and the pane goes.
        QVERIFY(Fixture::control().injectSharePaused(Fixture::Bob, true));
        QTRY_COMPARE(chat.text("WebCollabWidget", "shareStateText"), QString("The shared desktop is paused"));
        QVERIFY(chat.click("ShareControlsPane", "stopShareButton"));
        QTRY_VERIFY(!chat.session->webCollabActive());
        QTRY_VERIFY(!chat.pane("WebCollabWidget")->isVisible());
    }

    // Watching a share beside the chat, the window at the size it opens with keeps every
    // control of the chat in view, and a few lines of the conversation.
    void aWatchedShareLeavesTheChatWhole()
    {
        TestSupport::Environment env;
        SharingChat chat;
        QVERIFY(chat.isReady());
        CommunicationsWindow* window = chat.window;
        window->setSmileys(new Kivo::Models::SmileysPtr(window));
        QVERIFY(Fixture::control().injectShareStarted(Fixture::Bob) > 0);
        QVERIFY(chat.click("NotificationsWidget", "shareYesButton"));
        QTRY_VERIFY(chat.shown("WebCollabWidget", "shareViewer"));
        QTRY_VERIFY(!window->notifications()->isVisible());
        QTRY_COMPARE(window->size(), window->minimumSize());
        QQuickWidget* pane = chat.pane("ChatWidget");
        QVERIFY(window->leftPaneLayout()->indexOf(pane) >= 0);

        // The chat's column lies inside the window, beside nothing it would hide under.
        const QRect column(pane->mapTo(window, QPoint()), pane->size());
        QVERIFY2(window->rect().contains(column), "the chat's pane lies inside the window");
        for (QWidget* other : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != pane && other->isVisible() && qobject_cast<QQuickWidget*>(other))
                QVERIFY2(!other->geometry().intersects(column), qPrintable(other->objectName() + " covers the chat"));
        }
        // The scene follows the pane's size on its next polish: what is still out of place, if
        // anything, once it has.
        const auto misplaced = [&chat, pane]() -> QString {
            const QRectF inside(QPointF(), QSizeF(pane->size()));
            for (const char* name : {"history1", "history2", "history3", "history4", "chatView", "smileySelector",
                                     "sendFileButton", "messageInput", "sendButton"}) {
                QQuickItem* item = chat.shown("ChatWidget", name);
                if (!item)
                    return QStringLiteral("%1 not shown").arg(name);
                const QRectF at = item->mapRectToScene(QRectF(QPointF(), item->size()));
                if (!inside.contains(at))
                    return QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                        .arg(name)
                        .arg(at.x())
                        .arg(at.y())
                        .arg(at.width())
                        .arg(at.height())
                        .arg(pane->width())
                        .arg(pane->height());
            }
            // Four lines of the conversation at least.
            if (chat.shown("ChatWidget", "chatView")->height() < 4 * 16)
                return QStringLiteral("the transcript shows fewer than four lines");
            return QString();
        };
        QTRY_COMPARE(misplaced(), QString());
    }

    void theUsersShareRunsFromTheShareControls()
    {
        TestSupport::Environment env;
        SharingChat chat;
        QVERIFY(chat.isReady());
        // The footer opens the left pane with the share's controls.
        QVERIFY(chat.click("Footer", "sharePanelButton"));
        QTRY_VERIFY(chat.shown("ShareControlsPane", "startShareButton"));
        QCOMPARE(chat.text("ShareControlsPane", "shareState"), QString("Your desktop is not shared"));

        // Start: the desktop is shared, and a notice floats over the screen for a moment.
        QVERIFY(chat.click("ShareControlsPane", "startShareButton"));
        QTRY_VERIFY(!TestSupport::shownWindows<QML::WebcollabSharingNotification>().isEmpty());
        QTRY_COMPARE(chat.text("ShareControlsPane", "shareState"), QString("You are sharing your desktop"));
        QVERIFY(!chat.shown("ShareControlsPane", "startShareButton"));

        QVERIFY(chat.click("ShareControlsPane", "pauseShareButton"));
        QTRY_COMPARE(chat.text("ShareControlsPane", "shareState"), QString("Your share is paused"));
        QCOMPARE(chat.text("ShareControlsPane", "pauseShareButton"), QString("Resume"));
        QVERIFY(chat.click("ShareControlsPane", "pauseShareButton"));
        QTRY_COMPARE(chat.text("ShareControlsPane", "shareState"), QString("You are sharing your desktop"));

        QVERIFY(chat.click("ShareControlsPane", "stopShareButton"));
        QTRY_VERIFY(chat.shown("ShareControlsPane", "startShareButton"));
        QVERIFY(!chat.session->webCollabActive());
    }

    // In a room, the share is the room's owner's, and its question names the owner.
    void aRoomsShareNamesItsOwner_data()
    {
        QTest::addColumn<bool>("mismatched");
        QTest::addColumn<QString>("text");
        QTest::newRow("watched") << false << "Would you like to view Dev Patel's desktop share?";
        QTest::newRow("mismatched") << true
                                    << "Dev Patel has invited you to a desktop share. Unfortunately we can't find a "
                                       "share component in your client or your versions are incompatible. Please "
                                       "contact your service provider for more information.";
    }

    void aRoomsShareNamesItsOwner()
    {
        QFETCH(bool, mismatched);
        QFETCH(QString, text);
        TestSupport::Environment env;
        SharingChat room(Fixture::Board);
        QVERIFY(room.isReady());
        QVERIFY(room.session->isGroup());
        QVERIFY(Fixture::control().injectShareStarted(Fixture::Dev, mismatched, Fixture::Board) > 0);
        QTRY_VERIFY(room.shown("NotificationsWidget", "shareInvitation"));
        QCOMPARE(room.text("NotificationsWidget", "shareText"), text);
        QVERIFY(room.click("NotificationsWidget", mismatched ? "shareOkButton" : "shareNoButton"));
        QTRY_VERIFY(!room.session->webCollabActive());
        QVERIFY(room.session->chatActive());
    }

    // Bob sends the user out of the share she watches: the window says so, and its OK closes
    // the share and the chat.
    void thePresenterSendsTheUserOut()
    {
        TestSupport::Environment env;
        SharingChat chat;
        QVERIFY(chat.isReady());
        QVERIFY(Fixture::control().injectShareStarted(Fixture::Bob) > 0);
        QVERIFY(chat.click("NotificationsWidget", "shareYesButton"));
        QTRY_VERIFY(chat.shown("WebCollabWidget", "shareViewer"));
        QVERIFY(Fixture::control().injectShareDismissal(Fixture::Bob));
        QPointer<QMessageBox> box;
        QTRY_VERIFY((box = chat.window->findChild<QMessageBox*>()) && box->isVisible());
        QCOMPARE(box->windowTitle(), QString("Dismissed from Share"));
        QCOMPARE(box->text(), QString("You have been dismissed from share."));
        QTRY_VERIFY(!chat.session->webCollabActive());
        QVERIFY(chat.session->chatActive());
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!chat.session || !chat.session->chatActive());
    }

    void aShareThisClientCannotShowIsOnlyAcknowledged()
    {
        TestSupport::Environment env;
        SharingChat chat;
        QVERIFY(chat.isReady());
        QVERIFY(Fixture::control().injectShareStarted(Fixture::Bob, true) > 0);
        QTRY_VERIFY(chat.shown("NotificationsWidget", "shareOkButton"));
        QVERIFY(chat.text("NotificationsWidget", "shareText").startsWith("Bob Lind has invited you to a desktop share. "
                                                                         "Unfortunately we can't find a share component"));
        QCOMPARE(chat.window->notifications()->height(), int(QML::NotificationsWidget::ShareProblemHeight));
        QVERIFY(!chat.shown("NotificationsWidget", "shareYesButton"));
        QVERIFY(chat.click("NotificationsWidget", "shareOkButton"));
        QTRY_VERIFY(!chat.session->webCollabActive());
        QTRY_VERIFY(!chat.window->notifications()->isVisible());
    }
};

QTEST_MAIN(CommsWindowSharesTest)
#include "tst_comms_window_shares.moc"
