/*
 * Lays out the communications window from its session's state. stateFacts turns the session into
 * Facts; setWindowState uses them to show and hide the panes, then runs sizePanes, placePanes,
 * placeDividers and sizeWindow in that order. placePanes moves panes between the content layout
 * and the nested left-pane layout. Dividers go between the visible items, and the window's minimum
 * is the visible panes' minimums plus footer, security bar and notification bar. Heights reported
 * by QML scenes feed the pane minimums and rerun the layout through a queued onUpdateWindowState.
 * m_RestorePending, m_WindowMaximized and the full screen wish keep a size the user chose from
 * being overridden.
 */
#include "libqml/components/communications_window/communications_window.h"

#include "Utils/windowmanager.h"
#include "Widgets/Custom/video_call.h"
#include "common/assertions.h"
#include "common/logging.h"
#include "libqml/components/communications_window/border_widget_handler.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/window/qml_view.h"

#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Webcollab/WebcollabBase.h>

#include <QBoxLayout>
#include <QMetaProperty>
#include <QtMath>
#include <QQuickItem>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

namespace QML {

namespace {

using Session = Kivo::Controllers::CommunicationSession;
using Call = Kivo::MediaEngine::CallBasePtr;

// Qt's largest widget size, used as "no upper limit".
constexpr int Unlimited = QWIDGETSIZE_MAX;
// A window this close to its minimum size counts as sitting at it.
constexpr int MinimumSlack = 10;

// Share states of the engine's web collaboration.
constexpr int ShareConfirmingJoin = 4;
// With a screen-share handler, the share pane shows only in this state.
constexpr int ShareWatching = 9;

// Pane limits of the layout.
constexpr QSize ChatMinimum(420, 255);
// The column sizes apply when the pane stands in a column beside video or a watched share, and
// hold it to the column's width.
constexpr QSize ChatColumnMinimum(240, 155);
constexpr int VideoMinimumHeight = 275;
// A watched video is held to this size: it is the maximum, and also the minimum less the
// notification bar.
constexpr QSize WatchedVideoSize(240, 180);
constexpr QSize ShareMinimum(420, 275);
constexpr QSize SharerColumnMinimum(200, 275);
constexpr int ParticipantsWidth = 200;
// In the user's own room the participants pane is 5 pixels wider.
constexpr int OwnRoomParticipantsWidth = 205;
constexpr int ParticipantsMinimumHeight = 150;
constexpr QSize ParticipantsColumnMinimum(240, 140);

// The height the pane's scene asks for; 0 while it has no scene or does not say.
int sceneHeight(const View* pane, const char* property)
{
    const QQuickItem* root = pane->rootObject();
    // The value is rounded up, so 154.2 becomes 155; a missing property gives an invalid value,
    // which reads as 0.
    return root ? qCeil(root->property(property).toReal()) : 0;
}

// Moves the widget into the layout's end, wherever it sat before.
void append(QBoxLayout* layout, QWidget* widget, QBoxLayout* other)
{
    // Removing the widget from the other layout keeps it out of both; removing it from its own
    // layout and adding it again puts it last, which is how placePanes' lists set the order.
    if (other->indexOf(widget) >= 0)
        other->removeWidget(widget);
    layout->removeWidget(widget);
    layout->addWidget(widget);
}

void setPaneLimits(View* pane, const QSize& minimum, const QSize& maximum, bool widthsOnly = false)
{
    // The preferred sizes are what getLayoutMinimumSize reads first; the widget's own limits hold
    // the layout to them.
    pane->setPreferredMinSize(minimum);
    pane->setPreferredMaxSize(maximum);
    // With widthsOnly the height is left free.
    if (widthsOnly) {
        pane->setMinimumWidth(minimum.width());
        pane->setMaximumWidth(maximum.width());
    } else {
        pane->setMinimumSize(minimum);
        pane->setMaximumSize(maximum);
    }
}

} // namespace

// What one run of the layout derives from the session.
struct CommunicationsWindow::Facts
{
    // Holds the session's state flag bits.
    unsigned state = 0;
    bool audioCall = false;
    bool videoCall = false;
    bool chat = false;
    bool group = false;
    bool share = false;
    bool shareParticipant = false;
    bool sharePanelNeeded = false;
    bool screenShareHandler = false;
    bool chatVisible = false;
    bool security = false;
    bool wasFullScreen = false;
    bool showVideo = false;
    bool videoBecomesVisible = false;

    // A share counts as watched when this side is a participant, and as one's own share otherwise.
    bool watching() const { return share && shareParticipant; }
    bool sharing() const { return share && !shareParticipant; }
};

CommunicationsWindow::Facts CommunicationsWindow::stateFacts() const
{
    Facts facts;
    facts.state = m_Session->getState();
    const Call* call = m_Session->getCall();
    const bool callFlag = facts.state & Session::CallFlag;
    // Only a video call or conference that has video counts as video; a video call in the NoVideo
    // state is laid out as an audio call.
    facts.videoCall = callFlag && call
                      && (call->getCallType() == Call::VideoCall || call->getCallType() == Call::VideoConference)
                      && call->getVideoState() != Call::NoVideo;
    facts.audioCall = callFlag && !facts.videoCall;
    facts.chat = m_Session->chatActive();
    facts.group = facts.state & Session::Conference;
    facts.share = (facts.state & Session::Share) || m_Session->webCollabActive();
    facts.screenShareHandler = m_Session->getZynHandler() != nullptr;
    if (const Kivo::Webcollab::WebcollabBase* share = m_Session->getWebCollab()) {
        if (facts.screenShareHandler) {
            // With the handler, the share panel is wanted in every share state but confirming a
            // join; the share pane itself shows only in the watching state, and then this side is
            // always a participant.
            facts.sharePanelNeeded = facts.share && share->getState() != ShareConfirmingJoin;
            facts.share = facts.shareParticipant = share->getState() == ShareWatching;
        } else {
            // Without the handler, confirming a join hides the share, and anyone but the floor
            // holder is a participant. With no web collaboration at all, a share from the flags
            // counts as one's own.
            facts.share = facts.share && share->getState() != ShareConfirmingJoin;
            facts.shareParticipant = !share->isFloorHolder();
        }
    }
    facts.chatVisible = m_Session->chatActive();
    facts.security = (m_Session->isChatSecurityClassificationEnabled() && facts.chatVisible)
                     || (m_Session->isCallSecurityClassificationEnabled() && callFlag);
    facts.wasFullScreen = isFullScreen();
    // A participant sees the video only while m_VideoPanelVisible is set; a sharer or a plain
    // video call always sees it.
    facts.showVideo = facts.videoCall && (!facts.shareParticipant || m_VideoPanelVisible);
    // Read before setWindowState sets the pane's visibility, so it is true only when this run
    // makes the video appear.
    facts.videoBecomesVisible = facts.showVideo && m_VideoCall->isHidden();
    return facts;
}

void CommunicationsWindow::setWindowState()
{
    if (!m_Session)
        return;
    const Facts facts = stateFacts();
    LOG_INFO << "state: " << facts.state << ", audioCall: " << facts.audioCall << ", videoCall: " << facts.videoCall
             << ", chat: " << facts.chat << ", group: " << facts.group;
    LOG_INFO << "webcollab: " << facts.share << ", webcollabParticipant: " << facts.shareParticipant
             << ", chatVisible: " << facts.chatVisible;
    LOG_INFO << "security: " << facts.security << ", wasFullScreen: " << facts.wasFullScreen
             << ", videoVisibilityChanged: " << facts.videoBecomesVisible;

    // A group's participants or a share's controls need the left pane: opening it lays out again.
    if (!m_LeftPaneVisible
        && ((facts.group && (m_Session->getChat() || facts.screenShareHandler)) || facts.sharePanelNeeded)) {
        setSharePanelVisible(true);
        setLeftPaneVisible(true);
        return;
    }

    m_ChatWidget->setVisible(facts.chatVisible);
    // The plain call pane shows only for an audio call while neither chat nor the left pane is
    // showing.
    m_CallWidget->setVisible(facts.audioCall && !facts.chatVisible && !m_LeftPaneVisible);
    m_VideoCall->setVisible(facts.showVideo);
    m_WebCollabWidget->setVisible(facts.share);
    // The details pane shows only in room sessions that have a screen-share handler.
    m_DetailsPane->setVisible(m_LeftPaneVisible && m_Session->isMyRoomSession() && facts.screenShareHandler);
    m_ShareControlsPane->setVisible(m_LeftPaneVisible && facts.screenShareHandler);
    m_ParticipantsPane->setVisible(m_LeftPaneVisible);
    m_SecurityBar->setVisible(facts.security);

    // Visibilities come first, since the steps below read them; panes are sized before they are
    // placed, and dividers go in once the panes sit in their layouts.
    sizePanes(facts);
    placePanes(facts);
    placeDividers(facts);
    sizeWindow(facts);
}

void CommunicationsWindow::sizePanes(const Facts& facts)
{
    // Every minimum height leaves room for the notification bar while it shows.
    const int barHeight = m_NotificationsWidget->isVisibleTo(this) ? m_NotificationsWidget->height() : 0;
    // Example: a 30-pixel bar turns ChatMinimum 420x255 into 420x225; a height never goes below 0.
    const auto lower = [barHeight](QSize size) { return QSize(size.width(), qMax(0, size.height() - barHeight)); };

    if (facts.chat) {
        const bool column = facts.videoCall || facts.watching();
        QSize minimum = lower(column ? ChatColumnMinimum : ChatMinimum);
        // Never shorter than its controls and a few lines of the conversation need, whatever
        // the bar above takes.
        minimum.setHeight(qMax(minimum.height(), sceneHeight(m_ChatWidget, ChatMinimumHeightProperty)));
        // In a column the chat is held to the column's 240 width; otherwise it may grow freely.
        setPaneLimits(m_ChatWidget, minimum, QSize(column ? ChatColumnMinimum.width() : Unlimited, Unlimited));
    }

    if (facts.videoCall) {
        if (facts.watching()) {
            m_VideoCall->setMinimumSize(lower(WatchedVideoSize));
            m_VideoCall->setMaximumSize(WatchedVideoSize);
        } else {
            // A video beside nothing watched keeps the call pane's width and at least 275 in
            // height, and may grow without limit.
            m_VideoCall->setMinimumSize(lower(QSize(CallPaneMinimumSize.width(), VideoMinimumHeight)));
            m_VideoCall->setMaximumSize(Unlimited, Unlimited);
        }
    }

    if (facts.share) {
        // One's own share becomes a 200-wide column beside chat or video; a watched share keeps
        // the 420x275 minimum and may grow.
        const bool column = facts.sharing() && (facts.chatVisible || facts.videoCall);
        setPaneLimits(m_WebCollabWidget, lower(column ? SharerColumnMinimum : ShareMinimum),
                      QSize(column ? SharerColumnMinimum.width() : Unlimited, Unlimited));
    }

    if (m_LeftPaneVisible) {
        QSize minimum(m_Session->isOwnMyRoomSession() ? OwnRoomParticipantsWidth : ParticipantsWidth,
                      ParticipantsMinimumHeight);
        QSize maximum(minimum.width(), Unlimited);
        // With no video, chat or share beside it, the participants pane may grow to any width.
        if (!facts.videoCall && !facts.chatVisible && !facts.share)
            maximum.setWidth(Unlimited);
        // Beside chat and video or a watched share, the pane becomes a 240x140 column, held to 140
        // in height unless a screen-share handler is present.
        if (facts.chatVisible && (facts.videoCall || facts.watching())) {
            minimum = ParticipantsColumnMinimum;
            maximum = QSize(ParticipantsColumnMinimum.width(),
                            facts.screenShareHandler ? Unlimited : ParticipantsColumnMinimum.height());
        } else if (facts.videoCall && facts.watching()) {
            minimum = ParticipantsColumnMinimum;
        }
        // A column is never narrower at most than at least: the wider of the two holds.
        maximum.setWidth(qMax(maximum.width(), minimum.width()));
        const QQuickItem* root = m_ParticipantsPane->rootObject();
        const QVariant showParticipants = root ? root->property("showParticipants") : QVariant();
        // A scene that says it is not showing participants gets width limits only, so its height
        // stays free; a scene without the property gets both.
        setPaneLimits(m_ParticipantsPane, lower(minimum), maximum,
                      showParticipants.isValid() && !showParticipants.toBool());
        // The left pane's headers are held to the pane's width.
        for (View* header : {m_DetailsPane, m_ShareControlsPane, m_VideoHeader, m_ChatHeader})
            header->setMaximumWidth(qMax(maximum.width(), minimum.width()));
    }
}

void CommunicationsWindow::placePanes(const Facts& facts)
{
    QBoxLayout* content = contentLayout();
    QBoxLayout* left = leftPaneLayout();
    // If either layout is missing, nothing is moved.
    ASSERT_RETURN(content && left);
    const bool video = facts.videoCall;
    const bool leftPane = m_LeftPaneVisible;
    const bool chat = facts.chatVisible;
    const bool share = facts.share;
    const bool watching = facts.watching();

    // The branches are checked from the most specific down, and only the first that matches
    // applies. Widgets a branch does not name stay in whichever layout they are in.
    QList<QWidget*> toLeft;
    QList<QWidget*> toContent;
    // Example: a video call with left pane, chat and a watched share stacks video header, video,
    // participants, chat header and chat in the left pane, and gives the share the content.
    if (video && leftPane && chat && share) {
        if (watching) {
            toLeft = {m_VideoHeader, m_VideoCall, m_ParticipantsPane, m_ChatHeader, m_ChatWidget};
            toContent = {m_WebCollabWidget};
        } else {
            toLeft = {m_ParticipantsPane, m_ChatHeader, m_ChatWidget};
            toContent = {m_VideoCall, m_WebCollabWidget};
        }
    } else if (leftPane && chat && share) {
        toLeft = {m_ParticipantsPane, m_ChatHeader};
        if (watching)
            toLeft << m_ChatWidget;
        else
            toContent << m_ChatWidget;
        toContent << m_WebCollabWidget;
    } else if (video && chat && share) {
        if (watching) {
            toLeft = {m_VideoHeader, m_VideoCall, m_ChatHeader, m_ChatWidget};
            toContent = {m_WebCollabWidget};
        } else {
            // For one's own share, chat, video and share all go into the content, in that order.
            toContent = {m_ChatWidget, m_VideoCall, m_WebCollabWidget};
        }
    } else if (video && leftPane && share) {
        if (watching)
            toLeft = {m_VideoHeader, m_VideoCall};
        else
            toContent = {m_VideoCall};
        toLeft << m_ParticipantsPane << m_ChatHeader << m_ChatWidget;
        toContent << m_WebCollabWidget;
    } else if (video && leftPane) {
        toLeft = {m_ParticipantsPane, m_ChatHeader, m_ChatWidget};
        toContent = {m_VideoCall};
    } else if (chat && share && !video) {
        toContent = {m_ChatWidget, m_WebCollabWidget};
    } else if (video && chat) {
        toContent = {m_ChatWidget, m_VideoCall};
    } else if (leftPane && chat) {
        toLeft = {m_ParticipantsPane, m_ChatHeader};
        toContent = {m_ChatWidget};
    } else if (leftPane && share) {
        toLeft = {m_ParticipantsPane, m_ChatHeader, m_ChatWidget};
        toContent = {m_WebCollabWidget};
    } else if (video && share) {
        toLeft = {m_VideoHeader, m_VideoCall, m_ChatHeader, m_ChatWidget};
        toContent = {m_WebCollabWidget};
    } else if (video) {
        toContent = {m_VideoCall};
    } else if (share) {
        toContent = {m_WebCollabWidget};
    } else if (chat) {
        toContent = {m_ChatWidget};
    } else if (facts.audioCall && leftPane) {
        // The call pane is not moved here; setWindowState hides it whenever the left pane is open.
        toLeft = {m_ParticipantsPane, m_ChatHeader};
    } else if (facts.audioCall) {
        toContent = {m_CallWidget};
    } else if (leftPane) {
        toLeft = {m_ParticipantsPane, m_ChatHeader};
        toContent = {m_ChatWidget};
    }
    // Because append also takes a widget out of the other layout, each listed widget ends up in
    // its target only.
    for (QWidget* widget : qAsConst(toLeft))
        append(left, widget, content);
    for (QWidget* widget : qAsConst(toContent))
        append(content, widget, left);
}

void CommunicationsWindow::placeDividers(const Facts& facts)
{
    QBoxLayout* content = contentLayout();
    QBoxLayout* left = leftPaneLayout();
    ASSERT_RETURN(content && left);
    m_BorderHandler->resetWidgets(content);
    bool first = true;
    for (int index = 0; index < content->count(); ++index) {
        QLayoutItem* item = content->itemAt(index);
        QWidget* widget = item->widget();
        // Dividers themselves are not counted.
        if (m_BorderHandler->contains(widget))
            continue;
        // A nested layout counts only if it is the left pane and that is open; other items without
        // a widget never count.
        const bool counts = widget ? widget->isVisibleTo(this) : (item->layout() == left && m_LeftPaneVisible);
        if (!counts)
            continue;
        // Example: left pane, chat and share visible get a divider before chat and one before
        // share; ++index steps over the inserted divider onto the item it pushed along.
        if (!first) {
            m_BorderHandler->insertWidgetToLayout(content, index);
            ++index;
        }
        first = false;
    }

    // The video header shows only with a screen-share handler and an open left pane, and only when
    // the video was placed in the left pane.
    const bool videoHeader = facts.screenShareHandler && facts.videoCall && m_LeftPaneVisible
                             && left->indexOf(m_VideoCall) >= 0;
    m_VideoHeader->setVisible(videoHeader);
    // Without a video header, m_VideoPanelVisible goes back to true, so the next stateFacts shows
    // the video to a participant.
    if (!videoHeader)
        m_VideoPanelVisible = true;
    m_ChatHeader->setVisible(facts.screenShareHandler && m_Session->chatActive() && m_LeftPaneVisible
                             && left->indexOf(m_ChatWidget) >= 0);
}

void CommunicationsWindow::sizeWindow(const Facts& facts)
{
    // The titles of the left pane (shown by now) count with their whole height: the panes
    // below them keep theirs.
    for (View* title : {m_DetailsPane, m_ShareControlsPane, m_VideoHeader, m_ChatHeader})
        title->setMinimumHeight(sceneHeight(title, TitleHeightProperty));
    // The footer always counts; the security bar counts only while it shows.
    const int extraHeight = m_Footer->minimumHeight() + (facts.security ? m_SecurityBar->height() : 0);
    const bool barShown = m_NotificationsWidget->isVisibleTo(this);
    int width = 0;
    int height = extraHeight;
    // With no pane active, the minimum is 0 wide and just the footer, security bar and
    // notification bar in height.
    if (facts.videoCall || facts.audioCall || m_LeftPaneVisible || facts.chatVisible || facts.share) {
        const QSize content = getLayoutMinimumSize(contentLayout());
        width = content.width();
        height = extraHeight + content.height();
        // An audio call with the left pane open is never narrower than the call pane's minimum.
        if (facts.audioCall && m_LeftPaneVisible)
            width = qMax(width, CallPaneMinimumSize.width());
        if (facts.audioCall && barShown)
            m_NotificationsWidget->setFocus(Qt::OtherFocusReason);
    }
    // Full screen is kept only while there is video or a share.
    if (!facts.videoCall && !facts.share && isFullScreen())
        exitFullScreen();
    if (barShown)
        height += m_NotificationsWidget->height();

    const QSize minimum = minimumSize();
    // Measured against the minimum before it changes.
    const bool wasMinimumSized =
        this->width() <= minimum.width() + MinimumSlack && this->height() <= minimum.height() + MinimumSlack;
    // A window being restored, maximized or wished full screen keeps both its minimum and its
    // size.
    const bool userSized = m_RestorePending || isMaximized() || m_WindowMaximized || wantsFullscreen();
    bool minimumChanged = false;
    // A -1 width from a missing layout leaves the minimum as it is.
    if (width >= 0 && height >= 0 && QSize(width, height) != minimum && !userSized) {
        setMinimumSize(width, height);
        minimumChanged = true;
    }
    LOG_INFO << "visible: " << isVisible() << ", minSize: (" << minimumWidth() << ", " << minimumHeight() << ")";
    LOG_INFO << "fullscreen: " << isFullScreen() << ", wasMinimumSized" << wasMinimumSized
             << ", wasFullScreen: " << facts.wasFullScreen;
    // The window takes the new minimum size when hidden, when it sat at the old minimum, or when
    // it was full screen; a window the user enlarged keeps its size.
    if (!userSized && (!isVisible() || wasMinimumSized || facts.wasFullScreen)) {
        LOG_INFO << "Adapting to new minimum size";
        resize(minimumSize());
        Utils::WindowManager::keepOnScreen(this, minimumWidth(), minimumHeight());
    } else {
        LOG_INFO << "Not changing window size or location";
        // A new minimum still keeps the window on screen, except while a restore is pending.
        if (minimumChanged && !m_RestorePending)
            Utils::WindowManager::keepOnScreen(this, minimumWidth(), minimumHeight());
    }
    // A video appearing in this run is painted at once.
    if (facts.videoBecomesVisible)
        m_VideoCall->repaint();
}

void CommunicationsWindow::followSceneHeight(View* pane, const char* property)
{
    // The scene's height changes with what it shows (a wrapped line, a notice, a folded
    // section): the layout runs again, once the scene has settled.
    QQuickItem* root = pane->rootObject();
    // root is used without a check: call this only once the pane's scene is loaded.
    const QMetaObject* scene = root->metaObject();
    // A name the scene lacks gives an invalid property without a notify signal, so it is logged
    // and not followed.
    const QMetaProperty height = scene->property(scene->indexOfProperty(property));
    if (!height.hasNotifySignal()) {
        LOG_ERROR << pane->objectName() << " does not tell its " << property;
        return;
    }
    // Queued, so the layout runs after the scene has finished its change; each change queues
    // another run.
    connect(root, height.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("onUpdateWindowState()")),
            Qt::QueuedConnection);
}

QSize CommunicationsWindow::getLayoutMinimumSize(QBoxLayout* layout) const
{
    ASSERT_RETURN_VALUE(layout, QSize(-1, -1));
    // A vertical layout adds heights and takes the widest width; a horizontal one adds widths and
    // takes the tallest height.
    const bool vertical =
        layout->direction() == QBoxLayout::TopToBottom || layout->direction() == QBoxLayout::BottomToTop;
    int width = 0;
    int height = 0;
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        QSize size(-1, -1);
        if (QWidget* widget = item->widget()) {
            // A hidden widget keeps -1 and is skipped; so are items that are neither widget nor
            // box layout.
            if (widget->isVisibleTo(this)) {
                const auto* view = qobject_cast<const View*>(widget);
                const QSize preferred = view ? view->preferredMinSize() : QSize(-1, -1);
                // A view's preferred minimum wins when both its sides are set; otherwise the
                // widget's own minimum counts.
                size = preferred.width() >= 0 && preferred.height() >= 0 ? preferred : widget->minimumSize();
            }
            LOG_DEBUG << widget->objectName() << ": visible: " << widget->isVisibleTo(this) << ", minSize: ("
                      << size.width() << ", " << size.height() << ")";
        } else if (auto* nested = qobject_cast<QBoxLayout*>(item->layout())) {
            // Example: a nested vertical layout holding a 420x255 chat and a 200x150 participants
            // pane adds 420x405.
            size = getLayoutMinimumSize(nested);
            LOG_DEBUG << nested->objectName() << "minSize: (" << size.width() << ", " << size.height() << ")";
        }
        if (size.width() < 0 || size.height() < 0)
            continue;
        if (vertical) {
            height += size.height();
            width = qMax(width, size.width());
        } else {
            width += size.width();
            height = qMax(height, size.height());
        }
    }
    LOG_DEBUG << "minWidth: " << width << ", minHeight: " << height;
    return QSize(width, height);
}

QSize CommunicationsWindow::minimumWindowSize() const
{
    return MinimumSize;
}

void CommunicationsWindow::onUpdateWindowState()
{
    setWindowState();
}

void CommunicationsWindow::toggleFullScreen()
{
    // The wish follows the current state, so each call flips full screen.
    setWantsFullscreen(!isFullScreen());
}

void CommunicationsWindow::exitFullScreen()
{
    if (!isFullScreen())
        return;
    setWantsFullscreen(false);
    // A window made full screen by other means than the wish leaves it all the same.
    if (isFullScreen())
        showNormal();
}

void CommunicationsWindow::trackWindowState(const QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
    const bool maximized = windowState() & Qt::WindowMaximized;
    // Leaving the maximized state, the user's restored size holds until it fits the screen.
    if (!maximized && (change->oldState() & Qt::WindowMaximized))
        m_RestorePending = true;
    m_WindowMaximized = maximized;
}

void CommunicationsWindow::resizeEvent(QResizeEvent* event)
{
    LOG_DEBUG << "event->size(): (" << event->size().width() << ", " << event->size().height() << ")";
    // The video is resized before the base class handles the event.
    refreshVideoSize();
    Window::resizeEvent(event);
    if (QQuickItem* footer = m_Footer ? m_Footer->rootObject() : nullptr) {
        // The footer's parentResized is called only if its scene defines it.
        if (footer->metaObject()->indexOfMethod("parentResized()") >= 0)
            QMetaObject::invokeMethod(footer, "parentResized");
    }
    const QRect screen = Utils::WindowManager::availableGeometry();
    // Example: a restored 1200x800 window on a 1920x1040 screen clears the flag and queues a
    // layout run; a size as large as the screen keeps waiting.
    if (m_RestorePending && event->size().width() < screen.width() && event->size().height() < screen.height()) {
        m_RestorePending = false;
        // Queued, so the layout runs after the resize is done.
        QMetaObject::invokeMethod(this, "setWindowState", Qt::QueuedConnection);
    }
}

} // namespace QML
