#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace Kivo {
namespace Utils {

// Runs an action when asked, but at most once more per turn of the event loop: the first
// request of a turn runs it at once, any later ones of the same turn run it once when the
// turn ends. A flood of thousands of events then costs what a few do. The owner must outlive
// nothing it does not own: the action is dropped with it.
class OncePerTurn
{
public:
    OncePerTurn(QObject* owner, std::function<void()> action)
        : m_Owner(owner)
        , m_Action(std::move(action))
    {
    }

    void request()
    {
        if (m_RanThisTurn) {
            m_Again = true;
            return;
        }
        m_RanThisTurn = true;
        QMetaObject::invokeMethod(
            m_Owner,
            [this] {
                m_RanThisTurn = false;
                if (std::exchange(m_Again, false))
                    request();
            },
            Qt::QueuedConnection);
        m_Action();
    }

private:
    QObject* m_Owner;
    std::function<void()> m_Action;
    bool m_RanThisTurn = false;
    bool m_Again = false;
};

} // namespace Utils
} // namespace Kivo
