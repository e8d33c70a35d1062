#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace Utils {

// Carries a drag of a window's lists on to the program's other windows. The lists drag
// inside their own scene, which the pointer may leave with the button held (a call dragged
// onto a member of the Team Telephony window, a contact onto a conversation's window): the
// scene reports where the pointer is, and the window under it, when it is another of the
// program's, is told the drag is over it, as a drag of the platform would tell it, and
// takes the drop.
//
//     relay = new DropRelay(mainWindow, mainWindow);
//     relay->move(global, "application/qomx.contact", "4,7");   // the pointer moved
//     if (!relay->drop(global, "application/qomx.contact", "4,7"))
//         ... let go over the scene itself: its own drop areas take it
class DropRelay : public QObject
{
    Q_OBJECT

public:
    // `owner` is the window whose scene drags; drags over it stay its own.
    explicit DropRelay(QWidget* owner, QObject* parent = nullptr);
    ~DropRelay() override;

    // The pointer, with the drag of `text` (ids) as `mimeType`, is at the global position
    // (x, y); true when a window under it other than the owner would take the drop there.
    Q_INVOKABLE bool move(int x, int y, const QString& mimeType, const QString& text);
    // Let go at (x, y): the window under it, other than the owner, takes the drop when it
    // would; true when one took it.
    Q_INVOKABLE bool drop(int x, int y, const QString& mimeType, const QString& text);
    // The drag ended some other way: the window it was over forgets it.
    Q_INVOKABLE void leave();

private:
    // The widget that takes drops at `global` in a window other than the owner; null for
    // none.
    QWidget* targetAt(const QPoint& global) const;
    void enter(QWidget* target, const QPoint& global, const QString& mimeType, const QString& text);

    QPointer<QWidget> m_Owner;
    QPointer<QWidget> m_Target;
    std::unique_ptr<QMimeData> m_Data;
    bool m_Accepted = false;
};

} // namespace Utils
