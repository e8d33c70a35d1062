/*
 * Pulls bytes from a device in pieces of at most PieceBytes, counting each piece against the limit
 * before passing it on. keep gathers the pieces into m_Kept, and clear resets the count and the
 * kept bytes so the reader can be used again.
 */
#include <Tesk/BoundedRead.h>

#include <QIODevice>

namespace Tesk {

BoundedRead::BoundedRead(qint64 limit)
    : m_Limit(limit)
{
}

BoundedRead::Result BoundedRead::read(QIODevice& device, const Taker& take)
{
    while (!isOver() && device.bytesAvailable() > 0) {
        // One byte past the limit is enough to know that the sender passed it.
        const QByteArray piece = device.read(qMin(PieceBytes, m_Limit + 1 - m_Total));
        if (piece.isEmpty())
            break;
        m_Total += piece.size();
        // Checked before take runs, so the taker never sees bytes past the limit; with limit 100
        // and 90 read, at most 11 more are asked for, and 11 arriving make 101, which is Over.
        if (isOver())
            return Over;
        if (!take(piece))
            return Within;
    }
    return isOver() ? Over : Within;
}

BoundedRead::Result BoundedRead::keep(QIODevice& device)
{
    return read(device, [this](const QByteArray& piece) {
        m_Kept += piece;
        return true;
    });
}

void BoundedRead::clear()
{
    m_Total = 0;
    m_Kept.clear();
}

} // namespace Tesk
