#include "Utils/dialogs_above.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace Utils {

DialogsAbove::DialogsAbove(QWidget* window, const QList<const QMetaObject*>& below)
    : QObject(window)
    , m_Window(window)
    , m_Below(below)
{
    qApp->installEventFilter(this);
}

DialogsAbove::~DialogsAbove()
{
    qApp->removeEventFilter(this);
}

void DialogsAbove::raiseDialogs() const
{
    if (!windowOnTop())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && isDialog(widget))
            putOnTop(widget);
    }
}

bool DialogsAbove::eventFilter(QObject* watched, QEvent* event)
{
    // Shown after the window: a dialog still has to be kept out of the window's band below.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && windowOnTop() && isDialog(widget))
            putOnTop(widget);
    }
    return QObject::eventFilter(watched, event);
}

bool DialogsAbove::windowOnTop() const
{
    return m_Window && m_Window->isVisible() && m_Window->windowHandle()
           && m_Window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

bool DialogsAbove::isDialog(const QWidget* widget) const
{
    if (widget == m_Window || widget->windowType() == Qt::Desktop)
        return false;
    for (const QMetaObject* kind : m_Below) {
        if (widget->metaObject()->inherits(kind))
            return false;
    }
    return true;
}

void DialogsAbove::putOnTop(QWidget* dialog)
{
    // The flag goes to the window system's window only: a widget whose own flags change is
    // made anew, and would flicker or lose its place.
    if (QWindow* handle = dialog->windowHandle(); handle && !handle->flags().testFlag(Qt::WindowStaysOnTopHint))
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
    dialog->raise();
}

} // namespace Utils
