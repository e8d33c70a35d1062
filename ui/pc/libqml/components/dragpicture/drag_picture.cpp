#include "libqml/components/dragpicture/drag_picture.h"

#include "Utils/windowmanager.h"
#include "common/logging.h"

#include <QQuickItem>
#include <QtMath>

namespace QML {

DragPicture::DragPicture(QWidget* parent)
    : View(parent)
{
    setResizeMode(QQuickWidget::SizeViewToRootObject);
    // Above every window, never in the way of the pointer nor of the keyboard.
    setWindowFlags(Qt::ToolTip | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Made when the user first drags: a session without a drag costs no scene.
    setSourceWhenShown(QUrl(QLatin1String(Scene)));
}

void DragPicture::showAt(const QStringList& names, int x, int y)
{
    if (names.isEmpty()) {
        hide();
        return;
    }
    if (names != m_Names) {
        m_Names = names;
        emit namesChanged();
        // The scene's bindings settle its size before the window takes it.
        if (QQuickItem* root = scene())
            resize(qCeil(root->width()), qCeil(root->height()));
        else
            LOG_ERROR << "Loading " << Scene << " failed";
    }
    const QPoint pointer(x, y);
    QRect available = Utils::WindowManager::availableGeometryAt(pointer);
    if (available.isEmpty())
        available = QRect(pointer, size());
    move(placement(size(), pointer, available));
    if (!isVisible())
        show();
}

QPoint DragPicture::placement(const QSize& size, const QPoint& pointer, const QRect& available)
{
    const int x = qMax(available.left() + ScreenMargin,
                       qMin(pointer.x() + PointerOffset, available.right() + 1 - ScreenMargin - size.width()));
    const int y = qMax(available.top() + ScreenMargin,
                       qMin(pointer.y() + PointerOffset, available.bottom() + 1 - ScreenMargin - size.height()));
    return QPoint(x, y);
}

} // namespace QML
