#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
struct QMetaObject;

namespace Utils {

// Keeps the program's dialogs, questions and menus above a window that stays on top of the
// others: a dialog shown while that window is up on top stays on top too, and the dialogs
// already open come up above it again whenever it comes forward. The windows it sits beside
// (of the kinds given) stay below it.
class DialogsAbove : public QObject
{
    Q_OBJECT

public:
    // `window` owns the object; `below` names the kinds of window that stay under it.
    DialogsAbove(QWidget* window, const QList<const QMetaObject*>& below);
    ~DialogsAbove() override;

    // After the window came up or forward: every shown dialog goes above it again.
    void raiseDialogs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool windowOnTop() const;
    bool isDialog(const QWidget* widget) const;
    static void putOnTop(QWidget* dialog);

    QPointer<QWidget> m_Window;
    QList<const QMetaObject*> m_Below;
};

} // namespace Utils
