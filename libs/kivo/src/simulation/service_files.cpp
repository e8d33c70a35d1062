// Files offered between the user and a peer through the simulated service.
#include <Kivo/Simulation/Service.h>

#include "arrival_time.h"
#include "../kivo_log.h"

#include <QFile>
#include <QFileInfo>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// A transfer moves in this many steps, one per latency.
constexpr int Steps = 4;

// Done, Declined, Cancelled and Failed are the end states. Once a record holds one,
// advanceTransfer stops re-posting itself and cancelFile refuses the transfer.
bool isFinished(FileTransferState state)
{
    return state == FileTransferState::Done || state == FileTransferState::Declined
        || state == FileTransferState::Cancelled || state == FileTransferState::Failed;
}

// What a received file holds: the sender's bytes are not simulated, so a readable pattern
// of the announced size, written piece by piece.
bool writeReceived(const QString& path, const QString& name, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = QStringLiteral("%1, received through the simulated service.\n").arg(name).toUtf8();
    QByteArray block;
    // Repeats the line until the block holds at least 64 KiB, so the file is written in large
    // pieces. Only the first `size` bytes of the repeated text end up on disk.
    while (block.size() < 64 * 1024)
        block += line;
    // Each round writes the smaller of the block and what remains. A short write returns false,
    // which makes the caller mark the transfer Failed. A size of 0 still creates or empties the
    // file and returns true.
    for (qint64 written = 0; written < size;) {
        const qint64 chunk = qMin<qint64>(block.size(), size - written);
        if (file.write(block.constData(), chunk) != chunk)
            return false;
        written += chunk;
    }
    return true;
}

} // namespace

// Looks only in the signed-in account's book. With nobody signed in or no book for that account,
// every id is unknown. The record comes back by value, so later state changes are not seen through
// it.
std::optional<FileTransferRecord> Service::fileTransfer(int transferId) const
{
    if (!m_SignedIn)
        return std::nullopt;
    const auto books = m_ConversationBooks.constFind(*m_SignedIn);
    if (books == m_ConversationBooks.constEnd() || !books->transfers.contains(transferId))
        return std::nullopt;
    return books->transfers.value(transferId);
}

int Service::offerFile(const QString& peer, const QString& path)
{
    // A return of 0 means the offer was refused, whether by the link check or by the peer and file
    // checks below.
    if (!linkUsable("file offer", ChatLink))
        return 0;
    const QFileInfo info(path);
    if (!isCallableAddress(peer) || !info.isFile() || !info.isReadable()) {
        KIVO_LOG(LevelWarning) << "Simulated service: offer of " << path << " refused: no peer or no readable file";
        return 0;
    }
    FileTransferRecord transfer;
    // The id is handed out now, so the caller has it at once. The record only enters the book when
    // the posted step runs, and fileTransfer finds nothing for the id before then.
    transfer.id = m_NextTransferId++;
    transfer.peer = peer.trimmed();
    transfer.fileName = info.fileName();
    transfer.size = info.size();
    transfer.localPath = info.absoluteFilePath();
    transfer.time = arrivalTime();
    KIVO_LOG(LevelInfo) << "Simulated service: offering " << transfer.fileName << " to " << transfer.peer;
    post(
        [this, transfer] {
            // The book is looked up when the step runs, not when the offer was made.
            conversationBook().transfers.insert(transfer.id, transfer);
            emit fileTransferChanged(transfer);
            // Without auto-answer the offer stays Offered until something else moves it on, such
            // as cancelFile.
            if (!m_AutoAnswer)
                return;
            // The peer takes the file after another latency.
            const int id = transfer.id;
            post(
                [this, id] {
                    auto found = conversationBook().transfers.find(id);
                    // Checking the state again makes the automatic accept a no-op if the offer was
                    // cancelled or answered in the meantime.
                    if (found == conversationBook().transfers.end() || found->state != FileTransferState::Offered)
                        return;
                    found->state = FileTransferState::Accepted;
                    emit fileTransferChanged(*found);
                    advanceTransfer(id);
                },
                true);
        },
        true);
    return transfer.id;
}

// Each posted step adds a quarter of the size, at least one byte, and re-posts itself until an end
// state. For example, size 10 adds 2 per step (10/4 rounds down), reaching 2, 4, 6, 8 and 10 in
// five steps. Size 3 moves one byte per step. Size 0 finishes in the first step, because the
// minimum increment is capped at the size.
void Service::advanceTransfer(int transferId)
{
    post(
        [this, transferId] {
            auto found = conversationBook().transfers.find(transferId);
            // A cancel that lands between two steps leaves an end state behind, and this check
            // then ends the chain.
            if (found == conversationBook().transfers.end() || isFinished(found->state))
                return;
            found->state = FileTransferState::Transferring;
            found->transferred = qMin(found->size, found->transferred + qMax<qint64>(1, found->size / Steps));
            if (found->transferred >= found->size) {
                // Only incoming transfers write a file, at the localPath that acceptFile stored.
                // Outgoing ones finish Done without touching the disk.
                const bool stored = !found->incoming || writeReceived(found->localPath, found->fileName, found->size);
                found->state = stored ? FileTransferState::Done : FileTransferState::Failed;
                if (!stored)
                    KIVO_LOG(LevelWarning) << "Simulated service: cannot write " << found->localPath;
            }
            // The copy is what gets emitted, and its state decides whether another step is posted.
            const FileTransferRecord changed = *found;
            emit fileTransferChanged(changed);
            if (!isFinished(changed.state))
                advanceTransfer(transferId);
        },
        true);
}

// Checks a snapshot first, so the caller gets false at once for an unknown or outgoing transfer,
// one no longer Offered, or a blank path. The posted step checks again because the state may have
// changed before it runs. The path is stored as given, without trimming.
bool Service::acceptFile(int transferId, const QString& path)
{
    const std::optional<FileTransferRecord> transfer = fileTransfer(transferId);
    if (!transfer || !transfer->incoming || transfer->state != FileTransferState::Offered || path.trimmed().isEmpty()) {
        KIVO_LOG(LevelWarning) << "Simulated service: no offered file " << transferId << " to accept";
        return false;
    }
    post(
        [this, transferId, path] {
            auto found = conversationBook().transfers.find(transferId);
            if (found == conversationBook().transfers.end() || found->state != FileTransferState::Offered)
                return;
            found->state = FileTransferState::Accepted;
            found->localPath = path;
            emit fileTransferChanged(*found);
            advanceTransfer(transferId);
        },
        true);
    return true;
}

// Uses the same two-stage check as acceptFile. Only an incoming transfer still Offered can be
// declined, and no file is written.
bool Service::declineFile(int transferId)
{
    const std::optional<FileTransferRecord> transfer = fileTransfer(transferId);
    if (!transfer || !transfer->incoming || transfer->state != FileTransferState::Offered) {
        KIVO_LOG(LevelWarning) << "Simulated service: no offered file " << transferId << " to decline";
        return false;
    }
    post(
        [this, transferId] {
            auto found = conversationBook().transfers.find(transferId);
            if (found == conversationBook().transfers.end() || found->state != FileTransferState::Offered)
                return;
            found->state = FileTransferState::Declined;
            emit fileTransferChanged(*found);
        },
        true);
    return true;
}

// Unlike accept and decline, this works on transfers in either direction. It accepts any state
// that is not an end state, including Offered, Accepted and Transferring.
bool Service::cancelFile(int transferId)
{
    const std::optional<FileTransferRecord> transfer = fileTransfer(transferId);
    if (!transfer || isFinished(transfer->state)) {
        KIVO_LOG(LevelWarning) << "Simulated service: no running transfer " << transferId << " to cancel";
        return false;
    }
    post(
        [this, transferId] {
            auto found = conversationBook().transfers.find(transferId);
            if (found == conversationBook().transfers.end() || isFinished(found->state))
                return;
            found->state = FileTransferState::Cancelled;
            emit fileTransferChanged(*found);
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
