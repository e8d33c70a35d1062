#pragma once

// Stands in for the window system's drag, which the offscreen platform does not run: there a
// drag the program starts ends at once, dropped nowhere. The program's part stays real (the
// pressed and moved row asks for the drag, the application runs it with its data and picture);
// this keeps what that drag carries and drops it where the window system would, on the window
// under the pointer, through the same entry the window system uses:
//
//     TestSupport::PlatformDrag platform;               // watches for the program's drags
//     ... press on a row and move the mouse with the button held ...
//     QVERIFY(platform.waitForDrag());
//     QVERIFY(platform.dropOn(window, pointInWindow));  // entered, taken and dropped

#include <QMimeData>
#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <memory>

class QWidget;

namespace TestSupport {

class PlatformDrag : public QObject
{
public:
    PlatformDrag();
    ~PlatformDrag() override;

    // How many drags the program started since this was made.
    int drags() const { return m_Drags; }
    // Waits until the program has started a drag; false when it never does.
    bool waitForDrag(int timeoutMs = 5000) const;
    // What the last drag carried, and the picture it showed; null and empty before one.
    const QMimeData* data() const { return m_Data.get(); }
    QPixmap pixmap() const { return m_Pixmap; }

    // Carries the last drag over the top-level window's point (in the window's coordinates)
    // and lets go there: true when the window took the drag and got the drop; a window that
    // refuses it is left again, as the pointer would leave it, and gets no drop.
    bool dropOn(QWidget* window, const QPoint& at) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QMimeData> m_Data;
    QPixmap m_Pixmap;
    int m_Drags = 0;
};

} // namespace TestSupport
