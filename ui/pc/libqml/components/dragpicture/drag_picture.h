#pragma once

#include "libqml/window/qml_view.h"

#include <QStringList>

namespace QML {

// What a drag of the main window's lists carries, one line per name, beside the pointer
// wherever the pointer takes it: over the window's own lists, and on over the program's other
// windows (a call dragged onto a member of the Team Telephony window).
//
//     picture = new DragPicture(mainWindow);          // a top-level picture the window owns
//     picture->showAt({"Bob Lind", "Dev Patel"}, 500, 300);   // the pointer is at 500,300
//     picture->hide();                                        // the drag ended
class DragPicture : public View
{
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)

public:
    static constexpr const char* Scene = "qrc:/windows/MainWindow/DragPicture.qml";
    // From the pointer's tip to the picture's corner, and the least room left to a screen's edge.
    static constexpr int PointerOffset = 14;
    static constexpr int ScreenMargin = 2;

    explicit DragPicture(QWidget* parent = nullptr);

    QStringList names() const { return m_Names; }
    // Shows `names` below and right of the global pointer position (x, y), inside that
    // screen; without names the picture goes.
    Q_INVOKABLE void showAt(const QStringList& names, int x, int y);
    // Where a picture of `size` goes for the pointer at `pointer` inside the screen area
    // `available`: PointerOffset below and right of it, pushed back inside near the edges.
    static QPoint placement(const QSize& size, const QPoint& pointer, const QRect& available);

signals:
    void namesChanged();

private:
    QStringList m_Names;
};

} // namespace QML
