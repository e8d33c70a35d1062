/*
 * Lays out a stack of pop-up windows inside a screen area, by default the window manager's
 * available geometry, or another area given through setAreaProvider. Entries added at the back, or
 * at the front for calls, are stacked upward from the bottom right corner; those whose "centered"
 * property is true stack downward from the area's centre. When a widget is destroyed, closed takes
 * its entry out and starts a QTimeLine whose frames run from zero to the removed height;
 * moveNotifications slides the remaining entries by each frame's step, and when it finishes
 * repositionNotifications lays every entry out again from scratch. Changes to screens or their
 * geometry, and resizes of shown entries, also lead to a full layout.
 */
#include "Widgets/Notifications/notification_manager.h"

#include "Utils/windowmanager.h"
#include "Widgets/Notifications/notification.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/notifications/communication_notification.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimeLine>
#include <QVariant>

NotificationManager::NotificationManager(QObject* parent)
    : QObject(parent)
    , m_TimeLine(new QTimeLine(SlideDurationMs, this))
    , m_AreaProvider([] { return Utils::WindowManager::availableGeometry(); })
{
    m_TimeLine->setEasingCurve(QEasingCurve::InCurve);
    // Each frame moves the entries by the step since the last frame.
    CHECKED_CONNECT(m_TimeLine, SIGNAL(frameChanged(int)), this, SLOT(moveNotifications(int)));
    // The slide ignores the gaps between entries; the full layout at the end puts every entry back
    // in its exact place.
    CHECKED_CONNECT(m_TimeLine, SIGNAL(finished()), this, SLOT(repositionNotifications()));

    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        watchScreen(screen);
    // A new screen is watched like the others, and the stack is laid out again at once because the
    // area may have changed.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        repositionNotifications();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &NotificationManager::repositionNotifications);
}

// Detaches from each widget still in the stack, so its destroyed signal no longer reaches closed
// and its events no longer pass through eventFilter.
NotificationManager::~NotificationManager()
{
    for (const Entry& entry : qAsConst(m_Stack)) {
        disconnect(entry.key, nullptr, this, nullptr);
        entry.widget->removeEventFilter(this);
    }
}

void NotificationManager::setAreaProvider(AreaProvider provider)
{
    m_AreaProvider = std::move(provider);
}

void NotificationManager::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &NotificationManager::repositionNotifications);
    connect(screen, &QScreen::availableGeometryChanged, this, &NotificationManager::repositionNotifications);
}

bool NotificationManager::isCentered(const QWidget* notification)
{
    // A widget without the property counts as not centered.
    return notification->property("centered").toBool();
}

QList<QWidget*> NotificationManager::notifications() const
{
    QList<QWidget*> widgets;
    for (const Entry& entry : m_Stack)
        widgets.append(entry.widget);
    return widgets;
}

void NotificationManager::addNotification(const QString& text)
{
    // A text pop-up goes to the back of the stack, farthest from the corner.
    auto* notification = new Widgets::Notifications::Notification(TextTimeoutMs);
    notification->setText(text);
    // Placed by its own size, with its style sheet's fonts and margins: a window not yet shown
    // has a default one, and the corner it was put in would move by the difference when it showed.
    notification->ensurePolished();
    notification->adjustSize();
    add(notification, false);
}

QML::CommunicationNotification* NotificationManager::showCommunicationNotification(
    Kivo::Controllers::CommunicationSession* session, int kind)
{
    // Guest notifications may repeat for one session; any other kind is shown at most once per
    // session and kind, and a duplicate returns nullptr without creating anything.
    if (kind != QML::CommunicationNotification::GuestNotification && findNotification(session, kind)) {
        LOG_DEBUG << "Notification of kind " << kind << " already shown for the session";
        return nullptr;
    }

    auto* notification = new QML::CommunicationNotification(
        session, static_cast<QML::CommunicationNotification::NotificationType>(kind));
    notification->loadSource();
    // Each accept and ignore signal closes the pop-up, which then leaves the stack through the
    // same path as any other.
    for (const char* signal : {SIGNAL(chatNotificationAccepted()), SIGNAL(callNotificationAccepted()),
                               SIGNAL(webcollabNotificationAccepted()), SIGNAL(chatNotificationIgnored()),
                               SIGNAL(callNotificationIgnored()), SIGNAL(webcollabNotificationIgnored())})
        CHECKED_CONNECT(notification, signal, notification, SLOT(close()));
    // A call goes to the front of the stack, nearest the corner; every other kind goes to the
    // back.
    add(notification, kind == QML::CommunicationNotification::CallNotification);
    return notification;
}

void NotificationManager::closeNotification(Kivo::Controllers::CommunicationSession* session, int kind)
{
    if (QML::CommunicationNotification* notification = findNotification(session, kind))
        notification->close();
}

void NotificationManager::closeContactNotification(const Kivo::Utils::SharedPointer<Kivo::Contacts::IContact>& contact)
{
    // Only the first guest notification for the contact is closed, even if there are more.
    for (const Entry& entry : qAsConst(m_Stack)) {
        auto* notification = qobject_cast<QML::CommunicationNotification*>(entry.widget);
        if (notification && notification->type() == QML::CommunicationNotification::GuestNotification
            && notification->contact() == contact) {
            notification->close();
            return;
        }
    }
}

QML::CommunicationNotification* NotificationManager::findNotification(Kivo::Controllers::CommunicationSession* session,
                                                                      int kind) const
{
    for (const Entry& entry : m_Stack) {
        // The cast skips plain text pop-ups, which have no session.
        auto* notification = qobject_cast<QML::CommunicationNotification*>(entry.widget);
        if (notification && notification->session() == session && notification->type() == kind)
            return notification;
    }
    return nullptr;
}

void NotificationManager::removeNotifications()
{
    // Works on a copy, since closing a widget can end in closed taking its entry out of m_Stack
    // while this loop runs.
    const QList<QWidget*> widgets = notifications();
    for (QWidget* widget : widgets)
        widget->close();
}

void NotificationManager::add(QWidget* notification, bool first)
{
    // The key is the pointer that indexOf compares with the object passed by destroyed. Height and
    // centered state are cached for the slide and refreshed at each layout.
    const Entry entry{notification, notification, notification->height(), isCentered(notification)};
    if (first)
        m_Stack.prepend(entry);
    else
        m_Stack.append(entry);
    notification->installEventFilter(this);
    CHECKED_CONNECT(notification, SIGNAL(destroyed(QObject*)), this, SLOT(closed(QObject*)));
    // The new entry is placed and shown by this layout.
    repositionNotifications();
}

int NotificationManager::indexOf(const QObject* object) const
{
    // A linear search by pointer; -1 when the object is not in the stack.
    for (int i = 0; i < m_Stack.size(); ++i) {
        if (m_Stack.at(i).key == object)
            return i;
    }
    return -1;
}

bool NotificationManager::eventFilter(QObject* watched, QEvent* event)
{
    // A dynamic property change covers a change to "centered", which updates the cache but does
    // not by itself lead to a new layout.
    if (event->type() == QEvent::Resize || event->type() == QEvent::DynamicPropertyChange) {
        const int index = indexOf(watched);
        if (index >= 0) {
            Entry& entry = m_Stack[index];
            const bool resized = entry.height != entry.widget->height();
            entry.height = entry.widget->height();
            entry.centered = isCentered(entry.widget);
            // One that grows or shrinks once shown keeps its place in the stack's corner.
            if (resized && entry.widget->isVisible() && m_TimeLine->state() != QTimeLine::Running)
                repositionNotifications();
        }
    }
    // Events are passed on, never blocked.
    return QObject::eventFilter(watched, event);
}

void NotificationManager::closed(QObject* object)
{
    // If the object is not in the stack, the early return leaves m_RemovedIndex at -1.
    m_RemovedIndex = indexOf(object);
    m_LastFrame = 0;
    if (m_RemovedIndex < 0)
        return;

    // The entry is taken out before the slide, so from m_RemovedIndex on the stack holds the
    // entries that came after it.
    const Entry removed = m_Stack.takeAt(m_RemovedIndex);
    m_RemovedCentered = removed.centered;
    // A slide still running for an earlier removal gives way; the final placement fixes both.
    m_TimeLine->stop();
    // For example, with a removed entry 80 pixels high the others slide 80 pixels over
    // SlideDurationMs.
    m_TimeLine->setFrameRange(0, removed.height);
    m_TimeLine->start();
}

void NotificationManager::moveNotifications(int frame)
{
    // Only entries that came after the removed one move; qMax keeps a -1 index from going below
    // the first entry.
    for (int i = qMax(0, m_RemovedIndex); i < m_Stack.size(); ++i) {
        const Entry& entry = m_Stack.at(i);
        // Centered entries stack downward, so after a centered removal only the centered ones
        // behind it move up. After a corner removal each later entry moves down toward the corner.
        if (m_RemovedCentered) {
            if (entry.centered)
                entry.widget->move(entry.widget->x(), entry.widget->y() + m_LastFrame - frame);
        } else {
            // The move is the step since the last frame: frames 0, 30 and 80 give steps of 30 and
            // then 50, 80 pixels in all.
            entry.widget->move(entry.widget->x(), entry.widget->y() + frame - m_LastFrame);
        }
    }
    m_LastFrame = frame;
}

void NotificationManager::repositionNotifications()
{
    const QRect area = m_AreaProvider();
    // Entries keep 5 pixels away from the area's right and bottom edges.
    const int right = area.right() - 5;
    int bottom = area.bottom() - 5;
    int offset = 0;

    // Entries are placed in stack order, so the first one is nearest the corner and the first
    // centered one sits at the centre.
    for (Entry& entry : m_Stack) {
        QWidget* widget = entry.widget;
        const int width = widget->width();
        const int height = widget->height();
        entry.height = height;
        entry.centered = isCentered(widget);
        if (entry.centered) {
            // From the area's origin, so that a screen not at the desktop origin works too.
            widget->move(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2 + offset);
            // Later centered entries go below the earlier ones, 2 pixels apart.
            offset += height + 2;
        } else {
            // Example: for an area whose bottom is 1080, bottom starts at 1075; an entry 100 high
            // goes to y 973 and the next, 50 high, to y 921, with 2 pixels between them.
            bottom = bottom - 2 - height;
            widget->move(right - width, bottom);
        }
        // Showing is done here, so a newly added widget first appears already in place.
        widget->show();
    }
}
