/*
 * Gives every window the same basic behaviour: it is deleted on close, stays on top as the user's
 * setting says, registers with the window manager, closes on the Close shortcut, keeps a status
 * line at its bottom edge, can show a header logo placed by the style settings, and carries
 * window-button and resizing flags. Every flag change goes through applyWindowFlags, which skips a
 * set that has not changed and shows a visible window again. A fixed size is taken from the
 * window's current size, at once when the window is visible and otherwise in showEvent. A status
 * with a lifetime runs one timer, and when it ends the resting status comes back.
 */
#include "Widgets/window.h"

#include "Utils/windowmanager.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Settings.h>

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QShortcut>
#include <QTimerEvent>

#include <limits>

namespace Widgets {

Window::Window(QWidget* parent, bool alwaysOnTop, bool managed)
    : Utils::HelpInterface(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A parent only makes the window transient for it; it never embeds the window.
    setWindowFlags(windowFlags() | Qt::Window);

    // A window that is not asked to stay on top still does so when the user's main-window setting
    // says so. A true argument never reads that setting.
    if (!alwaysOnTop)
        alwaysOnTop = Kivo::Settings(Kivo::Settings::UserSettings).value(Constants::SettingsKey::MainWindowAlwaysOnTop, false).toBool();
    if (alwaysOnTop)
        setAlwaysOnTop(true);

    setWindowIcon(QApplication::windowIcon());

    // An unmanaged window is not registered, but the placement at the end of the constructor
    // applies to both kinds.
    if (managed) {
        if (Utils::WindowManager* manager = Utils::WindowManager::instance())
            manager->registerWindow(this);
        else
            LOG_WARNING << "No window manager to register the window with";
    }

    setTitle(tr("Give Me a Name"));
    // The size is capped at the available screen area. setResizable restores this cap when the
    // window leaves a fixed size.
    setMaximumSize(Utils::WindowManager::availableGeometry().size());

    m_StatusLabel = new QLabel(this);
    m_StatusLabel->setObjectName("mainWindowStatusLabel");

    auto* closeShortcut = new QShortcut(QKeySequence::Close, this);
    closeShortcut->setContext(Qt::WindowShortcut);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);

    Utils::WindowManager::placeWindow(this);
}

Window::~Window() = default;

bool Window::canClose()
{
    return true;
}

void Window::setTitle(const QString& title)
{
    setWindowTitle(title);
    setWindowIconText(title);
}

void Window::setAlwaysOnTop(bool on)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    applyWindowFlags(flags);
}

void Window::showAndActivate()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Window::setCanMinimize(bool on)
{
    // CustomizeWindowHint makes the window system use only the button hints that are given, so
    // clearing the minimize hint removes the button.
    Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, on);
    applyWindowFlags(flags);
    m_CanMinimize = on;
}

void Window::setCanMaximize(bool on)
{
    Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint;
    flags.setFlag(Qt::WindowMaximizeButtonHint, on);
    applyWindowFlags(flags);
    m_CanMaximize = on;
}

void Window::setResizable(bool on)
{
    // Read before the flags change, because isResizable reads that same flag.
    const bool wasFixed = !isResizable();
    Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint;
    flags.setFlag(Qt::MSWindowsFixedSizeDialogHint, !on);
    applyWindowFlags(flags);
    setCanMaximize(on);
    // A hidden window gets its fixed size in showEvent instead. Going from fixed to resizable
    // drops the equal least and greatest sizes that fixSize set.
    if (!on && isVisible()) {
        fixSize();
    } else if (on && wasFixed) {
        setMinimumSize(0, 0);
        setMaximumSize(Utils::WindowManager::availableGeometry().size());
    }
    update();
}

bool Window::isResizable() const
{
    return !windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

void Window::fixSize()
{
    // Only Windows reads the fixed-size hint; elsewhere the window manager knows a window it
    // may not resize by its least and greatest size being one. The window keeps the size it
    // shows with: its own resizes before are the program's.
    setFixedSize(size());
}

void Window::showEvent(QShowEvent* event)
{
    if (!isResizable())
        fixSize();
    Utils::HelpInterface::showEvent(event);
}

void Window::setStatus(const QString& color, const QString& text, int seconds)
{
    // The colour is the program's; the text may carry a name and stays text.
    const QString status =
        QString("<font color=\"%1\">%2</font>").arg(color.toHtmlEscaped(), text.toHtmlEscaped());
    stopStatusTimer();
    // A lifetime of zero or less makes this the resting status, which every timed status falls
    // back to.
    if (seconds <= 0) {
        m_RestingStatus = status;
        m_StatusLabel->setText(m_RestingStatus);
        return;
    }
    m_StatusLabel->setText(status);
    // Longer than a timer can hold would overflow into an invalid interval.
    const int maxSeconds = std::numeric_limits<int>::max() / 1000;
    // For example, 5 seconds starts a 5000 ms timer. The cap is 2147483 seconds, which gives
    // 2147483000 ms.
    m_StatusTimerId = startTimer(qMin(seconds, maxSeconds) * 1000, Qt::CoarseTimer);
}

void Window::setStatus(const QString& color, const QString& text)
{
    setStatus(color, text, -1);
}

void Window::setHeaderIcon(const QString& path)
{
    // An empty path is ignored, so calling updateHeaderIcon before any icon was set does nothing.
    if (path.isEmpty())
        return;
    // The path is stored before loading, so a later style change tries it again even when this
    // load fails.
    m_HeaderIconPath = path;
    m_HeaderIcon = QPixmap(path);
    if (m_HeaderIcon.isNull()) {
        LOG_WARNING << "Header icon cannot be loaded: " << path;
        return;
    }
    if (!m_HeaderIconLabel)
        m_HeaderIconLabel = new QLabel(this);
    m_HeaderIconLabel->setPixmap(m_HeaderIcon);
    m_HeaderIconLabel->setEnabled(true);
    m_HeaderIconLabel->setFocusPolicy(Qt::NoFocus);
    m_HeaderIconLabel->resize(m_HeaderIcon.size());
    const Kivo::Settings style(Kivo::Settings::StyleSettings);
    // The position comes from the style settings and defaults to 5,5 from the top-left corner.
    m_HeaderIconLabel->move(style.value(Constants::SettingsKey::WindowLogoX, 5).toInt(), style.value(Constants::SettingsKey::WindowLogoY, 5).toInt());
}

void Window::showHeaderIcon(bool on)
{
    if (!m_HeaderIconLabel)
        return;
    m_HeaderIconLabel->setEnabled(on);
    m_HeaderIconLabel->setVisible(on);
    update();
}

void Window::updateHeaderIcon()
{
    setHeaderIcon(m_HeaderIconPath);
}

void Window::resizeUpdate()
{
    // Example: a 400 by 300 window with a 20-pixel-high label gets a label 395 wide at y = 300 -
    // 20 - 10 = 270.
    m_StatusLabel->resize(width() - 5, m_StatusLabel->sizeHint().height());
    m_StatusLabel->move(0, height() - m_StatusLabel->height() - m_StatusBottomMargin);
}

void Window::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_StatusTimerId) {
        stopStatusTimer();
        m_StatusLabel->setText(m_RestingStatus);
        return;
    }
    Utils::HelpInterface::timerEvent(event);
}

void Window::resizeEvent(QResizeEvent* event)
{
    resizeUpdate();
    Utils::HelpInterface::resizeEvent(event);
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
    if (event->type() == QEvent::StyleChange) {
        // The logo is loaded again from its stored path, which picks up whatever image that path
        // gives under the new style.
        updateHeaderIcon();
        update();
    }
    Utils::HelpInterface::changeEvent(event);
}

void Window::applyWindowFlags(Qt::WindowFlags flags)
{
    // Unchanged flags return early, which avoids the hide and reshow that setWindowFlags causes.
    if (flags == windowFlags())
        return;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void Window::stopStatusTimer()
{
    // -1 marks that no timer is running, so a second stop does nothing.
    if (m_StatusTimerId != -1) {
        killTimer(m_StatusTimerId);
        m_StatusTimerId = -1;
    }
}

} // namespace Widgets
