#pragma once

#include <QByteArray>

#include <functional>

class QIODevice;

namespace Tesk {

// What a server or another program sends, read as it arrives from a network reply or a socket,
// a piece at a time and never more than a bound in all: however much the sender sends, the
// reader spends no more memory than the bound and no more time at once than a piece takes.
// Past the bound nothing more is read; the reader gives up and drops the device.
class BoundedRead
{
public:
    enum Result
    {
        Within, // all the device held so far is read, or the taker wanted no more for now
        Over    // the bytes passed the bound: the sender is not what the reader expects
    };
    // Read at a time; also what a reader lets the network layer hold unread for it
    // (setReadBufferSize), so that the sender waits instead of the reader's memory growing.
    static constexpr qint64 PieceBytes = 64 * 1024;
    // Answers false when it wants no further piece now.
    using Taker = std::function<bool(const QByteArray& piece)>;

    explicit BoundedRead(qint64 limit);

    // Hands the pieces `device` holds now to `take`, until it holds no more or `take` wants no
    // more; Over once the bytes read pass the limit, which they pass by one byte at most. The
    // count is kept before each piece goes to `take`, so a taker that ends the reader's owner
    // does not leave this to touch it again.
    Result read(QIODevice& device, const Taker& take);
    // Keeps what `device` holds now, up to the limit.
    Result keep(QIODevice& device);

    const QByteArray& kept() const { return m_Kept; }
    qint64 total() const { return m_Total; }
    qint64 limit() const { return m_Limit; }
    bool isOver() const { return m_Total > m_Limit; }
    void clear();

private:
    const qint64 m_Limit;
    qint64 m_Total = 0;
    QByteArray m_Kept;
};

} // namespace Tesk
