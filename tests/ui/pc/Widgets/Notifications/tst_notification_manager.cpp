/*
 * Exercises the notification manager's placement and lifetime rules against a fixed screen area
 * supplied through setAreaProvider. Text notifications stack upward from the lower-right corner
 * with fixed margins and a 2-pixel gap. Widgets marked with the "centered" property stack
 * separately from the area's centre. Closing a notification starts a QTimeLine whose frames go to
 * the private moveNotifications slot, which slides the rest into place. The helpers reach private
 * slots by name through QMetaObject, so tests can stop the time line and then reposition or step
 * the slide by hand. Communication notifications are keyed by a session and a kind number, and
 * each one closes itself on a decision or on request.
 */
#include "Widgets/Notifications/notification.h"
#include "Widgets/Notifications/notification_manager.h"
#include "libqml/components/notifications/communication_notification.h"

#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/CommunicationSession.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeLine>
#include <QTimer>
#include <QtTest>

using QML::CommunicationNotification;
using Widgets::Notifications::Notification;

namespace {

// A 1920×1040 area at the origin. With it, the corner stack's right edges sit at 1914 and the
// lowest bottom edge at 1032.
const QRect FullHd(0, 0, 1920, 1040);

// Calls a slot that takes no arguments by name, so private slots such as repositionNotifications
// can be reached. QVERIFY fails if no such slot exists.
void invoke(NotificationManager& manager, const char* slot)
{
    QVERIFY(QMetaObject::invokeMethod(&manager, slot));
}

// Places the remaining notifications as they would stand at one frame of the slide.
void moveTo(NotificationManager& manager, int frame)
{
    QVERIFY(QMetaObject::invokeMethod(&manager, "moveNotifications", Q_ARG(int, frame)));
}

// Keeps the order given, so comparisons follow the order of notifications().
QList<int> tops(const QList<QWidget*>& widgets)
{
    QList<int> result;
    for (const QWidget* widget : widgets)
        result.append(widget->y());
    return result;
}

} // namespace

class TestNotificationManager : public QObject
{
    Q_OBJECT

private slots:
    void cornerStack();
    void textNotificationStandsInTheCornerAtItsOwnSize();
    void closingLowestSlidesOthersDown();
    void screenChangeReplaces();
    void centredFromAreaOrigin();
    void closingCentredRaisesOnlyCentred();
    void hoverKeepsOpen();
    void clickCloses();
    void communicationNotifications();
    void decisionsCloseCommunicationNotification();

private:
    // Three text notifications of the given heights, placed in the stack.
    QList<QWidget*> addTextNotifications(NotificationManager& manager, const QList<int>& heights);
};

// Adds one text notification per height and fixes each at 300 pixels wide. It then repositions, so
// the stack uses the fixed sizes rather than the size hints. Height i goes to index i of
// notifications(), and cornerStack shows that index 0 ends lowest.
QList<QWidget*> TestNotificationManager::addTextNotifications(NotificationManager& manager, const QList<int>& heights)
{
    for (int i = 0; i < heights.size(); ++i)
        manager.addNotification(QString("Notice %1").arg(i));
    const QList<QWidget*> widgets = manager.notifications();
    for (int i = 0; i < heights.size(); ++i)
        widgets.at(i)->setFixedSize(300, heights.at(i));
    invoke(manager, "repositionNotifications");
    return widgets;
}

void TestNotificationManager::cornerStack()
{
    NotificationManager manager;
    manager.setAreaProvider([] { return FullHd; });
    const QList<QWidget*> widgets = addTextNotifications(manager, {80, 60, 100});

    // The lowest, 80 high, ends at 1032, so its top is 952. The next, 60 high, ends 2 pixels above
    // at 950, so its top is 890. The 100-high one ends at 888, so its top is 788.
    QCOMPARE(tops(widgets), (QList<int>{952, 890, 788}));
    for (const QWidget* widget : widgets) {
        QVERIFY(widget->isVisible());
        QCOMPARE(widget->x() + widget->width(), 1914);
    }
    // Removal is not immediate, so the wait polls until the manager's list is empty.
    manager.removeNotifications();
    QTRY_VERIFY(manager.notifications().isEmpty());
}

void TestNotificationManager::textNotificationStandsInTheCornerAtItsOwnSize()
{
    NotificationManager manager;
    manager.setAreaProvider([] { return FullHd; });
    manager.addNotification("a call was diverted");
    QWidget* shown = manager.notifications().first();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // As shown, at the size its text needs: its right and bottom edges in the corner.
    QCOMPARE(shown->size(), shown->sizeHint());
    QCOMPARE(shown->geometry().right() + 1, 1914);
    QCOMPARE(shown->geometry().bottom() + 1, 1032);
    manager.removeNotifications();
    QTRY_VERIFY(manager.notifications().isEmpty());
}

void TestNotificationManager::closingLowestSlidesOthersDown()
{
    NotificationManager manager;
    manager.setAreaProvider([] { return FullHd; });
    const QList<QWidget*> widgets = addTextNotifications(manager, {80, 60, 100});
    auto* timeLine = manager.findChild<QTimeLine*>();
    QVERIFY(timeLine);

    widgets.first()->close();
    // The closed widget leaves the list later, not at once. Stopping the time line right after
    // keeps it from moving the widgets while the frames are stepped by hand.
    QTRY_COMPARE(manager.notifications().size(), 2);
    // The slide covers the height the closed notification had while it lived.
    timeLine->stop();
    QCOMPARE(timeLine->startFrame(), 0);
    // The slide spans 80 frames, the closed widget's height, without the 2-pixel gap.
    QCOMPARE(timeLine->endFrame(), 80);
    QCOMPARE(timeLine->duration(), 350);

    const QList<QWidget*> rest = manager.notifications();
    moveTo(manager, 0);
    QCOMPARE(tops(rest), (QList<int>{890, 788}));
    moveTo(manager, 40);
    // Each frame moves the rest down one pixel, so at frame 40 the 60-high one's top is 890 + 40 =
    // 930.
    QCOMPARE(tops(rest), (QList<int>{930, 828}));
    moveTo(manager, 80);
    QCOMPARE(tops(rest), (QList<int>{970, 868}));
    invoke(manager, "repositionNotifications");
    // Repositioning adds the 2 pixels the slide left out: 1032 − 60 = 972, and 972 − 2 − 100 =
    // 870.
    QCOMPARE(tops(rest), (QList<int>{972, 870}));

    // Left alone, the slide ends at the same places.
    rest.first()->close();
    QTRY_COMPARE(manager.notifications().size(), 1);
    // With the time line left running, the last one still ends with its bottom at 1032, so its top
    // is 932.
    QTRY_COMPARE(manager.notifications().first()->y(), 1034 - 2 - 100);
}

void TestNotificationManager::screenChangeReplaces()
{
    NotificationManager manager;
    QRect area = FullHd;
    manager.setAreaProvider([&area] { return area; });
    const QList<QWidget*> widgets = addTextNotifications(manager, {80, 60});

    area = QRect(0, 0, 1280, 720);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Emitting the primary screen's signal by hand makes the manager rebuild the stack in the
    // smaller area the provider now returns. The lowest top becomes 712 − 80 = 632, and x becomes
    // 1280 − 6 − 300 = 974.
    QVERIFY(QMetaObject::invokeMethod(screen, "availableGeometryChanged", Q_ARG(QRect, area)));
    QCOMPARE(tops(widgets), (QList<int>{714 - 2 - 80, 714 - 2 - 80 - 2 - 60}));
    QCOMPARE(widgets.first()->x(), 1274 - 300);
    manager.removeNotifications();
}

void TestNotificationManager::centredFromAreaOrigin()
{
    NotificationManager manager;
    const QRect area(100, 50, 800, 600);
    manager.setAreaProvider([area] { return area; });
    const QList<QWidget*> widgets = addTextNotifications(manager, {100, 60, 40});
    widgets.at(0)->setProperty("centered", true);
    widgets.at(2)->setProperty("centered", true);
    invoke(manager, "repositionNotifications");

    // Centring the 300×100 widget in 800×600 from the origin (100, 50) gives x = 100 + 250 and y =
    // 50 + 250.
    QCOMPARE(widgets.at(0)->pos(), QPoint(100 + 250, 50 + 250));
    // The second centred one is centred by its own height, (600 − 40) / 2 = 280. It is then pushed
    // below the first by that one's 100 pixels plus the 2-pixel gap.
    QCOMPARE(widgets.at(2)->pos(), QPoint(100 + 250, 50 + 280 + 102));
    // The corner stack is not pushed by the centred ones.
    QCOMPARE(widgets.at(1)->pos(), QPoint(894 - 300, 644 - 2 - 60));
}

void TestNotificationManager::closingCentredRaisesOnlyCentred()
{
    NotificationManager manager;
    manager.setAreaProvider([] { return FullHd; });
    const QList<QWidget*> widgets = addTextNotifications(manager, {100, 60, 40});
    widgets.at(0)->setProperty("centered", true);
    widgets.at(2)->setProperty("centered", true);
    invoke(manager, "repositionNotifications");
    const int cornerTop = widgets.at(1)->y();
    const int lowerCentredTop = widgets.at(2)->y();

    widgets.at(0)->close();
    QTRY_COMPARE(manager.notifications().size(), 2);
    manager.findChild<QTimeLine*>()->stop();
    // Frame 0 fixes the starting places. Frame 100, the closed centred height, raises the lower
    // centred one by that much while the corner one stays where it was.
    moveTo(manager, 0);
    moveTo(manager, 100);
    QCOMPARE(widgets.at(2)->y(), lowerCentredTop - 100);
    QCOMPARE(widgets.at(1)->y(), cornerTop);
}

void TestNotificationManager::hoverKeepsOpen()
{
    // A notification built with a timeout has its close timer running from the start.
    Notification notification(NotificationManager::TextTimeoutMs);
    QVERIFY(notification.isClosePending());

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&notification, &enter);
    // Entering stops the close timer.
    QVERIFY(!notification.isClosePending());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&notification, &leave);
    // Leaving starts the timer again at full length, hence more than 7000 of 7500 milliseconds
    // remain.
    QVERIFY(notification.isClosePending());
    auto* timer = notification.findChild<QTimer*>();
    QCOMPARE(timer->interval(), 7500);
    QVERIFY(timer->remainingTime() > 7000);

    // The time-out closes and deletes it.
    QPointer<Notification> quick = new Notification(1);
    QSignalSpy closedSpy(quick.data(), &Notification::closed);
    QTRY_VERIFY(quick.isNull());
    // closed is emitted exactly once on the way.
    QCOMPARE(closedSpy.count(), 1);
}

void TestNotificationManager::clickCloses()
{
    NotificationManager manager;
    manager.setAreaProvider([] { return FullHd; });
    manager.addNotification("Anna Berg is now online");
    QPointer<QWidget> clicked = manager.notifications().first();
    QCOMPARE(static_cast<Notification*>(clicked.data())->text(), QString("Anna Berg is now online"));
    // A click anywhere on the body closes it. The close button below is a second way.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QTRY_VERIFY(clicked.isNull());

    manager.addNotification("Second");
    QPointer<QWidget> buttoned = manager.notifications().first();
    buttoned->findChild<QPushButton*>("notificationCloseButton")->click();
    QTRY_VERIFY(buttoned.isNull());
    QTRY_VERIFY(manager.notifications().isEmpty());
}

void TestNotificationManager::communicationNotifications()
{
    NotificationManager manager;
    manager.setAreaProvider([] { return FullHd; });
    Kivo::Controllers::CommunicationSession first;
    Kivo::Controllers::CommunicationSession second;

    // The second argument is the kind. A session and kind pair is unique for chats, so asking
    // again for the first session's chat returns null.
    CommunicationNotification* chat = manager.showCommunicationNotification(&first, 1);
    CommunicationNotification* otherChat = manager.showCommunicationNotification(&second, 1);
    QVERIFY(chat && otherChat);
    QVERIFY(!manager.showCommunicationNotification(&first, 1));

    // A call goes below the chats already shown.
    CommunicationNotification* call = manager.showCommunicationNotification(&second, 0);
    QVERIFY(call);
    // notifications() lists the call first, ahead of both chats added before it.
    QCOMPARE(manager.notifications(), (QList<QWidget*>{call, chat, otherChat}));
    // Lookup needs both the session and the kind. The first session has no call, so its lookup
    // returns null.
    QCOMPARE(manager.findNotification(&second, 0), call);
    QCOMPARE(manager.findNotification(&second, 1), otherChat);
    QVERIFY(!manager.findNotification(&first, 0));

    // Guests may ask several times for one session.
    Kivo::Contacts::IContact anna(1, "Anna");
    Kivo::Contacts::IContact bert(2, "Bert");
    // Kind 3 is not unique per session: each request makes a new notification.
    CommunicationNotification* guestAnna = manager.showCommunicationNotification(&first, 3);
    CommunicationNotification* guestBert = manager.showCommunicationNotification(&first, 3);
    QVERIFY(guestAnna && guestBert && guestAnna != guestBert);
    guestAnna->setContact(&anna);
    guestBert->setContact(&bert);
    QPointer<CommunicationNotification> bertWatch = guestBert;
    QPointer<CommunicationNotification> annaWatch = guestAnna;
    // Closes only the notification showing that contact. The other guest of the same session stays
    // open.
    manager.closeContactNotification(&bert);
    QTRY_VERIFY(bertWatch.isNull());
    QVERIFY(!annaWatch.isNull());

    QPointer<CommunicationNotification> chatWatch = chat;
    manager.closeNotification(&first, 1);
    QTRY_VERIFY(chatWatch.isNull());
    // Once the chat is gone, its session and kind are free again.
    QVERIFY(manager.showCommunicationNotification(&first, 1));
    manager.closeNotification(&first, 2); // nothing of that kind: no effect

    manager.removeNotifications();
    QTRY_VERIFY(manager.notifications().isEmpty());
}

void TestNotificationManager::decisionsCloseCommunicationNotification()
{
    NotificationManager manager;
    manager.setAreaProvider([] { return FullHd; });
    Kivo::Controllers::CommunicationSession session;
    const QList<const char*> decisions = {"chatNotificationAccepted", "callNotificationAccepted",
                                          "webcollabNotificationAccepted", "chatNotificationIgnored",
                                          "callNotificationIgnored", "webcollabNotificationIgnored"};
    for (const char* decision : decisions) {
        // Each decision needs a fresh notification, because the one before has deleted itself.
        QPointer<CommunicationNotification> notification = manager.showCommunicationNotification(&session, 0);
        QVERIFY(notification);
        QCOMPARE(notification->session(), &session);
        // Decisions are invoked by slot name. Each one must close the notification and remove it
        // from the manager.
        QVERIFY(QMetaObject::invokeMethod(notification, decision));
        QTRY_VERIFY2(notification.isNull(), decision);
        QTRY_VERIFY(manager.notifications().isEmpty());
    }
}

QTEST_MAIN(TestNotificationManager)
#include "tst_notification_manager.moc"
