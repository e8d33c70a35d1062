#include "qt_single_application.h"

#include "common/logging.h"
#include "single_instance_frame.h"

#include <LocalServer/exclusive_server.h>
#include <LocalServer/repeated_line.h>
#include <UserSockets/user_sockets.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A second start writes its message at once; a connection that has not within this time
// is not one, and only so many may wait at once.
constexpr LocalServer::ExclusiveServer::Limits ConnectionLimits{32, 2000};
// How often a second start looks again for an owner that has not started listening yet.
constexpr int ConnectRetryMs = 20;

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

bool readMessage(QLocalSocket* socket, QString* message, LocalServer::RepeatedLine& summary)
{
    const qint64 wanted = qMin<qint64>(socket->bytesAvailable(), sizeof(quint32) + SingleInstanceFrame::MaxMessageBytes);
    int frameSize = 0;
    QString error;
    switch (SingleInstanceFrame::decode(socket->peek(wanted), *message, frameSize, &error)) {
    case SingleInstanceFrame::Result::Incomplete:
        return false;
    case SingleInstanceFrame::Result::Refused:
        if (summary.mayWrite())
            LOG_ERROR << "Dropping " << error;
        socket->abort();
        return false;
    case SingleInstanceFrame::Result::Message:
        break;
    }
    socket->read(frameSize);
    return true;
}

// An unreadable lock younger than this may be one that a start has just made and not yet
// written: it locks the file as soon as it has made it, but a loaded machine may hold it up
// between the two.
constexpr int UnreadableLockAgeMs = 2000;
// How often a start looks again at a lock it cannot read.
constexpr int UnreadableLockRetryMs = 50;

enum class UnreadableLock
{
    Cleared, // removed, or gone: the lock can be taken
    Held,    // a live process holds it, and may be writing it now
    New,     // nothing holds it, but it may have been made a moment ago
    Stays    // left, and cannot be removed
};

// What stands at `path` in place of a lock that can be read. An instance holds its lock file
// with flock() from the moment it has made it, so a file that no process holds and that has
// not just been made is no instance's: it is removed. A folder of that name is no lock at all:
// an empty one is removed, one with something in it moved aside. `how` says what was done.
UnreadableLock clearUnreadableLock(const QString& path, QString* how)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    *how = QStringLiteral("it is gone");
    if (::lstat(name.constData(), &entry) != 0)
        return UnreadableLock::Cleared;
    if (S_ISDIR(entry.st_mode)) {
        *how = QStringLiteral("the folder of that name is removed");
        if (::rmdir(name.constData()) == 0)
            return UnreadableLock::Cleared;
        const QString aside = path + '-' + QString::number(QDateTime::currentMSecsSinceEpoch());
        *how = QStringLiteral("the folder of that name is moved to ") + aside;
        if (::rename(name.constData(), QFile::encodeName(aside).constData()) == 0)
            return UnreadableLock::Cleared;
        *how = QString::fromLocal8Bit(std::strerror(errno));
        return UnreadableLock::Stays;
    }
    *how = QStringLiteral("it is removed");
    if (!S_ISREG(entry.st_mode)) {
        if (::unlink(name.constData()) == 0 || errno == ENOENT)
            return UnreadableLock::Cleared;
        *how = QString::fromLocal8Bit(std::strerror(errno));
        return UnreadableLock::Stays;
    }
    // A file this start may not even open was made by no instance of the user's.
    const int file = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return UnreadableLock::Held;
    }
    struct stat held = entry;
    if (file >= 0)
        ::fstat(file, &held);
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - (qint64(held.st_mtim.tv_sec) * 1000 + held.st_mtim.tv_nsec / 1000000);
    if (qAbs(age) < UnreadableLockAgeMs) {
        if (file >= 0)
            ::close(file);
        return UnreadableLock::New;
    }
    // Only the file this start holds: another start may have put a lock of its own there.
    struct stat now;
    UnreadableLock result = UnreadableLock::Cleared;
    if (::lstat(name.constData(), &now) != 0 || now.st_dev != held.st_dev || now.st_ino != held.st_ino) {
        *how = QStringLiteral("another start has replaced it");
    } else if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        *how = QString::fromLocal8Bit(std::strerror(errno));
        result = UnreadableLock::Stays;
    }
    if (file >= 0)
        ::close(file);
    return result;
}

// The runtime folder the process was started with, as its environment tells it to the user
// it runs as; empty when it is not known.
QString runtimeFolderOf(qint64 process)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(process));
    if (!environment.open(QIODevice::ReadOnly))
        return QString();
    static const QByteArray name = "XDG_RUNTIME_DIR=";
    // The system lets an environment grow to a quarter of the process's stack: read no more
    // than a usual one holds; past that the folder is simply not known.
    constexpr qint64 MostRead = 4 * 1024 * 1024;
    for (const QByteArray& variable : environment.read(MostRead).split('\0')) {
        if (variable.startsWith(name))
            return QFile::decodeName(variable.mid(name.size()));
    }
    return QString();
}

} // namespace

QtSingleApplication::QtSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_Id(id)
    , m_Server(new LocalServer::ExclusiveServer(QStringLiteral("Single-instance hand-off"), ConnectionLimits, this))
    , m_HandOffSummary(new LocalServer::RepeatedLine(
          [](int leftOut) {
              LOG_WARNING << leftOut << " more single-instance messages within a second left out of the log";
          },
          this))
{
    const LocalServer::ExclusiveServer::ListenResult listened = m_Server->listen(serverName(m_Id));
    m_Running = listened == LocalServer::ExclusiveServer::HeldElsewhere;
    m_Report = m_Server->listenReport();
    if (listened == LocalServer::ExclusiveServer::Failed)
        m_Report.append(QStringLiteral("Single-instance hand-off: until it listens, later starts of the program "
                                       "cannot hand anything to this instance"));
    connect(m_Server, &LocalServer::ExclusiveServer::newConnection, this, &QtSingleApplication::onNewConnection);
}

QtSingleApplication::~QtSingleApplication()
{
    // While the application is whole: the socket closes before the name is given up.
    delete m_Server;
}

bool QtSingleApplication::lockFolder(const QString& folder)
{
    const QString path = QDir(folder).filePath(QLatin1String(FolderLockName));
    QDir().mkpath(folder);
    auto lock = std::make_unique<QLockFile>(path);
    // Held for as long as the instance lives, however long that is; a dead one's lock is known
    // by its process id.
    lock->setStaleLockTime(0);
    // Time enough for a lock that is being made to be written, or seen to be left as it is.
    const QDeadlineTimer patience(2 * UnreadableLockAgeMs + UnreadableLockRetryMs);
    for (;;) {
        if (lock->tryLock(0)) {
            m_FolderLock = std::move(lock);
            return true;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            // A data folder the user cannot write to holds nothing two instances could spoil.
            LOG_WARNING << "Cannot take the lock " << path << (lock->error() == QLockFile::PermissionError
                                                                    ? " (no permission)" : "")
                        << ": later starts on the folder are not kept off it";
            return true;
        }
        qint64 owner = 0;
        QString host;
        if (lock->getLockInfo(&owner, &host, nullptr)) {
            refuseFolder(folder, path, owner, host);
            return false;
        }
        QString how;
        switch (clearUnreadableLock(path, &how)) {
        case UnreadableLock::Cleared:
            LOG_WARNING << "The lock " << path << " could not be read and nothing holds it: " << how
                        << ", and this start takes the folder";
            continue;
        case UnreadableLock::Stays:
            LOG_WARNING << "The lock " << path << " cannot be read nor removed (" << how
                        << "): later starts on the folder are not kept off it";
            return true;
        case UnreadableLock::Held:
        case UnreadableLock::New:
            break;
        }
        if (patience.hasExpired()) {
            m_FolderRefusal = tr("Another instance of the program runs on the folder %1 (its lock %2 cannot be read) "
                                 "and this start cannot hand over to it: it ends")
                                  .arg(folder, path);
            return false;
        }
        QThread::msleep(UnreadableLockRetryMs);
    }
}

void QtSingleApplication::refuseFolder(const QString& folder, const QString& path, qint64 owner, const QString& host)
{
    // As the lock tells another machine from this one: a process there cannot be looked for.
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        m_FolderRefusal = tr("Another instance of the program (process %1 on %2) may run on the folder %3 and this "
                             "start cannot hand over to it: it ends. If the program no longer runs on %2 (it ended "
                             "without closing, or this computer was called %2 then), remove %4 and start again.")
                              .arg(owner)
                              .arg(host, folder, path);
        return;
    }
    m_FolderRefusal = tr("Another instance of the program (process %1 on %2) runs on the folder %3 and this start "
                         "cannot hand over to it: it ends")
                          .arg(owner)
                          .arg(host, folder);
    if (!m_Server->isListening())
        return;
    // This start listens: the instance that runs is not where it looked.
    const QString here = QFileInfo(LocalServer::ExclusiveServer::socketPath(serverName(m_Id))).path();
    const QString there = runtimeFolderOf(owner);
    if (!there.isEmpty() && there != qEnvironmentVariable("XDG_RUNTIME_DIR")) {
        m_HandOffMissed = tr("Single-instance hand-off: the running instance was started in another session, with "
                             "the runtime folder %1, and this start looked for it in %2")
                              .arg(there, here);
    } else {
        m_HandOffMissed = tr("Single-instance hand-off: the running instance does not listen in %1, where this start "
                             "looked for it: it was started in another session, or found no folder to listen in")
                              .arg(here);
    }
}

QString QtSingleApplication::serverName(const QString& id)
{
    const QByteArray hash =
        QCryptographicHash::hash((id + '\n' + userName()).toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return id + '-' + QString::fromLatin1(hash);
}

bool QtSingleApplication::sendMessage(const QString& message, int timeout)
{
    if (!m_Running)
        return false;
    const QString path = LocalServer::ExclusiveServer::socketPath(serverName(m_Id));
    if (path.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    // The owner takes the name before it listens: a start at the same moment may come first.
    for (;;) {
        std::string why;
        if (UserSockets::entry(QFile::encodeName(path).toStdString(), &why) == UserSockets::Entry::Foreign) {
            // Whoever owns it would receive the links this start hands over.
            m_Refusal = QStringLiteral("Single-instance hand-off: the socket %1 is not trusted (%2): nothing "
                                       "handed over")
                            .arg(path, QString::fromStdString(why));
            return false;
        }
        socket.connectToServer(path);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(ConnectRetryMs);
    }
    socket.write(SingleInstanceFrame::encode(message));
    if (!socket.waitForBytesWritten(timeout))
        return false;
    // The receiver closes once it has the whole message: bytes in the socket of an instance
    // that never reads them were handed to nobody.
    return socket.state() == QLocalSocket::UnconnectedState
           || socket.waitForDisconnected(timeout);
}

void QtSingleApplication::onNewConnection(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
        QString message;
        if (!readMessage(socket, &message, *m_HandOffSummary))
            return;
        // Delivered: neither a link still waiting for its message nor one that ended without it.
        m_Server->confirm(socket);
        socket->disconnectFromServer();
        emit messageReceived(message);
    });
}
