/*
 * A top-level window that holds one View filling its whole client area and publishes itself to
 * that view's scene as the root window. loadQML() makes the scene and takes the window's first
 * size from the root item's width and height. setMinMaxSizes() then sets the size limits: a window
 * that is not resizable is pinned to its current size whenever the minimizable, maximizable or
 * resizable flag changes. Screen resizes, fullscreen, aspect ratio, menus and clicks on the frame
 * icon are handled here too, and passed on to the scene as signals.
 */
#include "libqml/window/qml_window.h"

#include "common/assertions.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/window/qml_view.h"
#include "Utils/string_helper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopWidget>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>
#include <QtDebug>

#include <cmath>

namespace QML {

Window::Window(bool alwaysOnTop, QWidget* parent)
    : Utils::HelpInterface(parent)
    , m_DeclarativeView(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Deferred to the next turn of the event loop, so the native handle is asked for only after
    // the caller has finished setting up the window.
    if (alwaysOnTop)
        QTimer::singleShot(0, this, [this] { setAlwaysOnTop(); });
    setWindowIcon(QApplication::windowIcon());

    m_DeclarativeView = new View(this);
    // The root item follows the view, and resizeEvent() keeps the view at the window's size.
    m_DeclarativeView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_DeclarativeView->rootContext()->setContextProperty(Constants::ContextProperty::RootWindow, this);
    m_DeclarativeView->move(0, 0);

    connect(this, &Window::minimizableChanged, this, [this] { setMinMaxSizes(); });
    connect(this, &Window::maximizableChanged, this, [this] { setMinMaxSizes(); });
    connect(this, &Window::resizableChanged, this, [this] { setMinMaxSizes(); });
    // Any screen's change of size.
    connect(QApplication::desktop(), SIGNAL(resized(int)), this, SLOT(setMinMaxSizes()));
}

Window::~Window()
{
    // The scene goes before the window: bindings on "rootWindow" must never see it half destroyed.
    delete m_DeclarativeView;
}

bool Window::loadQML(const QString& url)
{
    ASSERT_RETURN_VALUE(m_DeclarativeView, false);
    // A component still loading makes no root at once, so a scene fetched asynchronously fails the
    // check below and returns false.
    m_DeclarativeView->setSource(QUrl(url));
    ASSERT_RETURN_VALUE(m_DeclarativeView->rootObject(), false);

    const QQuickItem* root = m_DeclarativeView->rootObject();
    QSize size(root->property("width").toInt(), root->property("height").toInt());
    // Both sides must be empty to fall back: a root of 400 by 0 keeps 400 by 0.
    if (size.width() <= 0 && size.height() <= 0)
        size = minimumWindowSize();
    resize(size);
    // Forced, so the limits come from minimumWindowSize() and maximumWindowSize() even for a
    // window that is not resizable, instead of pinning it to the size just set.
    setMinMaxSizes(true);
    // A root can exist while the view still reports errors; that also counts as a failed load.
    return m_DeclarativeView->errors().isEmpty();
}

QPoint Window::mousePos() const
{
    return m_DeclarativeView->mapFromGlobal(QCursor::pos());
}

void Window::setResizable(bool resizable)
{
    if (resizable == m_Resizable)
        return;
    m_Resizable = resizable;
    if (!m_Resizable) {
        Qt::WindowFlags flags = windowFlags();
        flags &= ~Qt::WindowMaximizeButtonHint;
        flags |= Qt::CustomizeWindowHint;
        // New flags re-create the native window hidden; a shown window must stay on screen.
        const bool wasVisible = isVisible();
        setWindowFlags(flags);
        if (wasVisible)
            show();
    }
    emit resizableChanged();
}

void Window::setAspectRatio(double ratio)
{
    // A NaN never equals anything, so it always counts as a change.
    if (!m_AspectRatio.isValid() || !(m_AspectRatio.toDouble() == ratio)) {
        m_AspectRatio = ratio;
        emit aspectRatioChanged();
    }
    // In fullscreen the ratio is stored, but the size is left alone.
    if (m_WantsFullscreen)
        return;
    // A ratio that gives no width (NaN, infinite, zero or negative) keeps the current size.
    const double width = height() * ratio;
    if (!std::isfinite(width) || width < 1.0 || width > QWIDGETSIZE_MAX) {
        LOG_WARNING << "setAspectRatio: no width for ratio " << ratio;
        return;
    }
    // For example, a height of 300 and a ratio of 1.5 give 450 by 300. A ratio of 0.001 gives 0.3,
    // which is below one, so the size is kept.
    resize(static_cast<int>(width), height());
}

void Window::setWantsFullscreen(bool on)
{
    if (on == m_WantsFullscreen)
        return;
    // The flag is set only once showFullScreen() has taken effect; on failure nothing changes and
    // no signal is sent.
    if (on) {
        showFullScreen();
        if (!isFullScreen()) {
            qDebug() << "Setting fullscreen failed!";
            return;
        }
        m_WantsFullscreen = true;
        emit wantsFullscreenChanged();
        emit isFullscreenChanged();
    } else {
        showNormal();
        emit isFullscreenChanged();
        m_WantsFullscreen = false;
        emit wantsFullscreenChanged();
        show();
    }
}

void Window::setTitle(const QString& title)
{
    setWindowTitle(title);
    setWindowIconText(title);
}

bool Window::canClose()
{
    return true;
}

QSize Window::minimumWindowSize() const
{
    return QSize(-1, -1);
}

QSize Window::maximumWindowSize() const
{
    return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void Window::setMinMaxSizes(bool force)
{
    // For example, a non-resizable window of 800 by 600 gets 800 by 600 as both its minimum and
    // its maximum.
    if (!m_Resizable && !force) {
        setMinimumSize(size());
        setMaximumSize(size());
        return;
    }
    const QSize minimum = minimumWindowSize();
    // The minimum of -1 by -1 reported by minimumWindowSize() is raised to 0 by 0 here.
    setMinimumSize(qMax(minimum.width(), 0), qMax(minimum.height(), 0));
    setMaximumSize(maximumWindowSize());
}

int Window::calcTextWidth(const QString& text, const QFont& font) const
{
    return QFontMetrics(font).horizontalAdvance(text);
}

void Window::openMenu(QMenu* menu)
{
    LOG_ERROR << (menu ? "menu" : "null");
    if (!menu)
        return;
    // Nothing to show: the caller handed the menu over, so it goes unseen.
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    // The window takes the menu over: once it is hidden, the menu is deleted.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(QCursor::pos());
}

bool Window::event(QEvent* event)
{
    LOG_TRACE << "QEvent: " << Utils::StringHelper::eventTypeName(event->type());
    switch (event->type()) {
    case QEvent::Move:
        emit positionChanged();
        break;
    case QEvent::NonClientAreaMouseButtonPress: {
        LOG_INFO << "QEvent::NonClientAreaMouseButtonPress";
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        if (mouseEvent->button() == Qt::LeftButton && isOnFrameIcon(mouseEvent->globalPos())) {
            event->accept();
            emit windowFrameIconClicked();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return Utils::HelpInterface::event(event);
}

bool Window::isOnFrameIcon(const QPoint& globalPos) const
{
    // pos() is the frame's top-left corner, so a window at (100, 100) clicked at (120, 110) gives
    // an offset of (20, 10).
    const QPoint offset = globalPos - pos();
    return offset.x() <= FrameIconWidth && offset.y() <= FrameIconHeight;
}

void Window::showAndActivate()
{
    show();
    // show() alone leaves a minimized window minimized; showNormal() restores it before the window
    // is raised and activated.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Window::hideAndDeleteLater()
{
    hide();
    deleteLater();
}

void Window::setAlwaysOnTop(bool on)
{
    Utils::StringHelper::setStayOnTop(winId(), on);
}

void Window::moveBy(int dx, int dy)
{
    if (isMaximized())
        return;
    move(pos() + QPoint(dx, dy));
}

void Window::setItemCursor(QQuickItem* item, int shape)
{
    if (!item) {
        qWarning("WControllerView::setItemCursor invalid QGraphicsObject");
        return;
    }
    item->setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
}

QSize Window::boundSizeToLimit(const QSize& size, const QSize& limit) const
{
    // The size is scaled up as well as down: 400 by 200 in 300 by 300 gives 300 by 150, and so
    // does 100 by 50.
    return size.scaled(limit, Qt::KeepAspectRatio);
}

QString Window::elideToFitWithOtherText(const QString& text, const QFont& font, int mode,
                                        const QString& otherText, const QFont& otherFont,
                                        int width) const
{
    // For example, a width of 200 with other text 50 wide leaves 150 for `text`, which is elided
    // to fit.
    const int remaining = width - QFontMetrics(otherFont).horizontalAdvance(otherText);
    return QFontMetrics(font).elidedText(text, static_cast<Qt::TextElideMode>(mode), remaining);
}

void Window::resizeEvent(QResizeEvent* event)
{
    // The base handler is not called; the view is kept at the origin and given the new size.
    m_DeclarativeView->move(0, 0);
    m_DeclarativeView->resize(event->size());
    emit sizeChanged();
}

void Window::closeEvent(QCloseEvent* event)
{
    if (canClose())
        event->accept();
    else
        event->ignore();
}

void Window::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        emit languageChanged();
        event->accept();
    } else if (event->type() == QEvent::WindowStateChange) {
        emit windowStateChanged();
    }
    Utils::HelpInterface::changeEvent(event);
}

} // namespace QML
