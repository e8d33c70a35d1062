#include "Utils/drop_relay.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

namespace Utils {

namespace {

// What the lists' drags propose; the drop areas of the program take a move.
constexpr Qt::DropAction Action = Qt::MoveAction;

} // namespace

DropRelay::DropRelay(QWidget* owner, QObject* parent) : QObject(parent), m_Owner(owner)
{
}

DropRelay::~DropRelay()
{
    leave();
}

QWidget* DropRelay::targetAt(const QPoint& global) const
{
    QWidget* widget = QApplication::widgetAt(global);
    if (!widget || !m_Owner || widget->window() == m_Owner->window())
        return nullptr;
    // A window that a modal one keeps from the user takes no drop either.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && widget->window() != modal)
        return nullptr;
    // As the window system's drag finds its target: the widget under the pointer or the
    // nearest of its parents in that window that takes drops.
    for (; widget; widget = widget->parentWidget()) {
        if (widget->acceptDrops() && widget->isEnabled())
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

void DropRelay::enter(QWidget* target, const QPoint& global, const QString& mimeType, const QString& text)
{
    m_Target = target;
    m_Data = std::make_unique<QMimeData>();
    m_Data->setData(mimeType, text.toUtf8());
    m_Data->setText(text);
    QDragEnterEvent event(target->mapFromGlobal(global), Action, m_Data.get(), Qt::LeftButton,
                          QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(target, &event);
    m_Accepted = event.isAccepted();
}

bool DropRelay::move(int x, int y, const QString& mimeType, const QString& text)
{
    const QPoint global(x, y);
    QWidget* target = targetAt(global);
    if (target != m_Target || (m_Data && (!m_Data->hasFormat(mimeType) || m_Data->text() != text))) {
        leave();
        if (target)
            enter(target, global, mimeType, text);
    }
    if (!m_Target)
        return false;
    // A move is taken as the entry was, unless the place under the pointer says otherwise.
    QDragMoveEvent event(m_Target->mapFromGlobal(global), Action, m_Data.get(), Qt::LeftButton,
                         QGuiApplication::keyboardModifiers());
    event.setAccepted(m_Accepted);
    event.setDropAction(Action);
    QApplication::sendEvent(m_Target, &event);
    m_Accepted = event.isAccepted();
    return m_Accepted;
}

bool DropRelay::drop(int x, int y, const QString& mimeType, const QString& text)
{
    const bool taken = move(x, y, mimeType, text);
    if (!taken) {
        leave();
        return false;
    }
    const QPointer<QWidget> target = m_Target;
    const std::unique_ptr<QMimeData> data = std::move(m_Data);
    m_Target = nullptr;
    m_Accepted = false;
    QDropEvent event(target->mapFromGlobal(QPoint(x, y)), Action, data.get(), Qt::LeftButton,
                     QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(target, &event);
    return true;
}

void DropRelay::leave()
{
    const QPointer<QWidget> target = m_Target;
    m_Target = nullptr;
    m_Accepted = false;
    if (target) {
        QDragLeaveEvent event;
        QApplication::sendEvent(target, &event);
    }
    m_Data.reset();
}

} // namespace Utils
