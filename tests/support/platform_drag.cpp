/*
 * Records each drag the program starts so that a test can drop it as the window system would. The
 * constructor installs an application-wide event filter. eventFilter catches a QDrag as it is
 * about to be deleted, copies its data and picture, and counts it. waitForDrag polls that count.
 * dropOn feeds the copied data to the platform's drag and drop entry of a top-level window.
 */
#include "support/platform_drag.h"

#include <QCoreApplication>
#include <QDrag>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace TestSupport {

PlatformDrag::PlatformDrag()
{
    QCoreApplication::instance()->installEventFilter(this);
}

PlatformDrag::~PlatformDrag()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PlatformDrag::waitForDrag(int timeoutMs) const
{
    // If a drag was already seen, this returns true at once; otherwise it waits for a new one
    // until the timeout.
    const int before = m_Drags;
    return m_Drags > 0 || QTest::qWaitFor([this, before] { return m_Drags > before; }, timeoutMs);
}

bool PlatformDrag::eventFilter(QObject* watched, QEvent* event)
{
    // The drag has ended (at once here) and is about to go: what it carried is still there.
    if (event->type() == QEvent::DeferredDelete) {
        if (const auto* drag = qobject_cast<QDrag*>(watched)) {
            // Every format is copied into data of our own, since the QMimeData the drag owns goes
            // away with the drag.
            auto data = std::make_unique<QMimeData>();
            if (const QMimeData* carried = drag->mimeData()) {
                for (const QString& format : carried->formats())
                    data->setData(format, carried->data(format));
            }
            m_Data = std::move(data);
            m_Pixmap = drag->pixmap();
            ++m_Drags;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PlatformDrag::dropOn(QWidget* window, const QPoint& at) const
{
    QWindow* native = window ? window->window()->windowHandle() : nullptr;
    if (!m_Data || !native)
        return false;
    // The point is mapped into the top-level window, whose native handle receives the events.
    const QPoint point = window->mapTo(window->window(), at);
    const QPlatformDragQtResponse over = QWindowSystemInterface::handleDrag(native, m_Data.get(), point, Qt::MoveAction,
                                                                          Qt::LeftButton, Qt::NoModifier);
    if (!over.isAccepted()) {
        // The pointer goes on: the window hears that the drag left it.
        QWindowSystemInterface::handleDrag(native, nullptr, point, Qt::MoveAction, Qt::LeftButton, Qt::NoModifier);
        return false;
    }
    QWindowSystemInterface::handleDrop(native, m_Data.get(), point, Qt::MoveAction, Qt::LeftButton, Qt::NoModifier);
    return true;
}

} // namespace TestSupport
