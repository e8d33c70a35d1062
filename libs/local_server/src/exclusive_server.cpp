#include <LocalServer/exclusive_server.h>

#include <LocalServer/repeated_line.h>
#include <LocalServer/request_log.h>

#include <Tesk/Core/Logging/ApacheLogger.h>
#include <UserSockets/user_sockets.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <sys/stat.h>

#define SERVER_LOG(level)                                                                          \
    !::LocalServer::RequestLog::telling()                                                          \
        ? (void)0                                                                                  \
        : ::LocalServer::RequestLog::Statement() &                                                 \
              Tesk::Core::Logging::ApacheLogger(__FILE__, __LINE__, Q_FUNC_INFO, (level), "AppLogger")

namespace LocalServer {

namespace {

using Tesk::Core::Logging::LevelDebug;
using Tesk::Core::Logging::LevelError;
using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// Connections closed or gone before their first message are summed up in one line per this
// period.
constexpr int ClosedSummaryMs = 1000;

} // namespace

ExclusiveServer::ExclusiveServer(const QString& purpose, const Limits& limits, QObject* parent)
    : QObject(parent)
    , m_Purpose(purpose)
    , m_Limits(limits)
    , m_OverdueTimer(new QTimer(this))
    , m_Retry(new QTimer(this))
    , m_StopLine(new RepeatedLine(
          [this](int leftOut) {
              SERVER_LOG(LevelWarning) << m_Purpose << ": the server on " << m_Name << " stopped and listened again "
                                       << leftOut << " more times within a second";
          },
          this))
{
    m_OverdueTimer->setSingleShot(true);
    connect(m_OverdueTimer, &QTimer::timeout, this, &ExclusiveServer::closeOverdue);
    m_Retry->setSingleShot(true);
    m_Retry->setInterval(m_Limits.retryMs);
    connect(m_Retry, &QTimer::timeout, this, &ExclusiveServer::checkListening);
}

ExclusiveServer::~ExclusiveServer()
{
    close();
}

QString ExclusiveServer::socketPath(const QString& name)
{
    return QFile::decodeName(UserSockets::socketPath(QFile::encodeName(name).toStdString()).path.c_str());
}

bool ExclusiveServer::setAsideForeign(const QString& path, const char* what)
{
    std::string why;
    if (UserSockets::entry(QFile::encodeName(path).toStdString(), &why) != UserSockets::Entry::Foreign)
        return true;
    const QString told = QStringLiteral("the %1 %2 is not trusted (%3)").arg(QLatin1String(what), path, QString::fromStdString(why));
    if (!QFile::remove(path)) {
        refuse(LevelError, told + QStringLiteral(" and cannot be removed: nothing is served there"));
        return false;
    }
    refuse(LevelWarning, told + QStringLiteral(": removed, and this process takes the name"));
    return true;
}

void ExclusiveServer::report(unsigned short level, const QString& text)
{
    SERVER_LOG(level) << m_Purpose << ": " << text;
    m_Report.append(m_Purpose + QStringLiteral(": ") + text);
}

void ExclusiveServer::refuse(unsigned short level, const QString& text)
{
    // The user may have to remove the file: told whatever becomes of the try it comes in, which
    // a flood of takes of the socket may count away, once a second for each file and reason.
    RepeatedLine*& line = m_RefusalLines[text];
    if (!line) {
        line = new RepeatedLine(
            [this, text](int leftOut) {
                SERVER_LOG(LevelWarning) << m_Purpose << ": " << leftOut << " more times within a second: " << text;
            },
            this);
    }
    const RequestLog::Refusal refusal(*line);
    if (refusal.told())
        SERVER_LOG(level) << m_Purpose << ": " << text;
    m_Report.append(m_Purpose + QStringLiteral(": ") + text);
}

ExclusiveServer::ListenResult ExclusiveServer::listen(const QString& name)
{
    close();
    m_Report.clear();
    const UserSockets::Place place = UserSockets::socketPath(QFile::encodeName(name).toStdString());
    if (place.path.empty()) {
        report(LevelError, QStringLiteral("no socket for %1: %2").arg(name, QString::fromStdString(place.notice)));
        return Failed;
    }
    if (!place.notice.empty())
        report(LevelWarning, QString::fromStdString(place.notice));
    m_Name = QFile::decodeName(place.path.c_str());
    const QString lockPath = m_Name + QStringLiteral(".lock");
    // A lock that another user made is nobody's claim on the name: were it taken for one, a
    // file anyone could make would keep the program from starting.
    if (!setAsideForeign(lockPath, "lock file"))
        return Failed;
    auto lock = std::make_unique<QLockFile>(lockPath);
    // Held for as long as the owner lives, however long that is; a dead owner's lock is
    // recognised by its process id.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return HeldElsewhere;
        report(LevelError, QStringLiteral("cannot take the lock ") + lockPath
                               + (lock->error() == QLockFile::PermissionError ? QStringLiteral(" (no permission)") : QString()));
        return Failed;
    }
    m_Lock = std::move(lock);
    setAsideForeign(m_Name, "socket");
    // Whatever socket file is there was left by an owner that died: the lock is ours now.
    QLocalServer::removeServer(m_Name);
    // Qt closes a server whose accept fails and removes its socket file without a word, and
    // a cleaner of the folder may remove the file too: a change in the folder is
    // how the server learns of it.
    m_Watcher = new QFileSystemWatcher(this);
    m_Watcher->addPath(QFileInfo(m_Name).absolutePath());
    connect(m_Watcher, &QFileSystemWatcher::directoryChanged, this, &ExclusiveServer::onFolderChanged);
    if (openSocket())
        return Listening;
    report(LevelError, QStringLiteral("cannot listen on %1: %2").arg(m_Name, m_Server->errorString()));
    m_ReportedStop = true;
    // A name that cannot be listened on stays ours: it is tried again.
    tryLater();
    return Failed;
}

bool ExclusiveServer::openSocket()
{
    delete m_Server;
    m_Server = new QLocalServer(this);
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_Server, &QLocalServer::newConnection, this, &ExclusiveServer::onNewConnection);
    if (!m_Server->listen(m_Name))
        return false;
    struct stat made = {};
    m_SocketFile = ::lstat(QFile::encodeName(m_Server->fullServerName()).constData(), &made) == 0
        ? std::make_pair(quint64(made.st_dev), quint64(made.st_ino))
        : std::make_pair(quint64(0), quint64(0));
    return true;
}

bool ExclusiveServer::isOwnSocketFile() const
{
    struct stat found = {};
    return ::lstat(QFile::encodeName(m_Server->fullServerName()).constData(), &found) == 0
        && std::make_pair(quint64(found.st_dev), quint64(found.st_ino)) == m_SocketFile;
}

void ExclusiveServer::close()
{
    m_Retry->stop();
    m_TryFailed = false;
    delete m_Watcher;
    m_Watcher = nullptr;
    m_OverdueTimer->stop();
    m_Waiting.clear();
    m_ReportedStop = false;
    // The socket file goes before the lock, so that no new owner's file is removed.
    delete m_Server;
    m_Server = nullptr;
    m_Lock.reset();
}

bool ExclusiveServer::isListening() const
{
    return m_Server && m_Server->isListening();
}

QString ExclusiveServer::fullServerName() const
{
    return m_Server ? m_Server->fullServerName() : QString();
}

void ExclusiveServer::confirm(QLocalSocket* socket)
{
    for (int i = 0; i < m_Waiting.size(); ++i) {
        if (m_Waiting.at(i).socket == socket) {
            m_Waiting.removeAt(i);
            // Nobody left waiting: nothing to watch.
            scheduleOverdueCheck();
            return;
        }
    }
}

void ExclusiveServer::onNewConnection()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        m_Waiting.erase(std::remove_if(m_Waiting.begin(), m_Waiting.end(),
                                       [](const Waiting& waiting) { return !waiting.socket; }),
                        m_Waiting.end());
        while (!m_Waiting.isEmpty() && m_Waiting.size() >= m_Limits.maxWaiting)
            closeWaiting(m_Waiting.takeFirst().socket);
        m_Waiting.append({socket, QDeadlineTimer(m_Limits.firstMessageMs).deadline()});
        // Before the receiver's own handling of the end, which then need not tell of it.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { onLeftWaiting(socket); });
        scheduleOverdueCheck();
        emit newConnection(socket);
    }
}

void ExclusiveServer::closeOverdue()
{
    const qint64 now = QDeadlineTimer::current().deadline();
    while (!m_Waiting.isEmpty() && (!m_Waiting.first().socket || m_Waiting.first().deadline <= now))
        closeWaiting(m_Waiting.takeFirst().socket);
    scheduleOverdueCheck();
}

void ExclusiveServer::closeWaiting(QLocalSocket* socket)
{
    if (!socket)
        return;
    ++m_ClosedWaiting;
    scheduleSummary();
    socket->abort();
}

void ExclusiveServer::onLeftWaiting(QLocalSocket* socket)
{
    for (int i = 0; i < m_Waiting.size(); ++i) {
        if (m_Waiting.at(i).socket == socket) {
            m_Waiting.removeAt(i);
            ++m_LeftWaiting;
            scheduleSummary();
            scheduleOverdueCheck();
            return;
        }
    }
}

void ExclusiveServer::scheduleSummary()
{
    if (!m_SummaryDue) {
        m_SummaryDue = true;
        QTimer::singleShot(ClosedSummaryMs, this, &ExclusiveServer::logSummary);
    }
}

void ExclusiveServer::logSummary()
{
    // A connection that goes before it says anything is nothing to warn of: a program may look
    // that way for whether the server is there.
    QStringList parts;
    if (m_ClosedWaiting > 0)
        parts << QStringLiteral("closed %1 connections that delivered no whole message in %2 ms or made way for newer ones")
                     .arg(m_ClosedWaiting)
                     .arg(m_Limits.firstMessageMs);
    if (m_LeftWaiting > 0)
        parts << QStringLiteral("%1 connections ended before they delivered a whole message").arg(m_LeftWaiting);
    SERVER_LOG(m_ClosedWaiting > 0 ? LevelWarning : LevelDebug) << m_Purpose << ": " << parts.join(QStringLiteral("; "));
    m_ClosedWaiting = 0;
    m_LeftWaiting = 0;
    m_SummaryDue = false;
}

void ExclusiveServer::scheduleOverdueCheck()
{
    while (!m_Waiting.isEmpty() && !m_Waiting.first().socket)
        m_Waiting.removeFirst();
    if (m_Waiting.isEmpty()) {
        m_OverdueTimer->stop();
        return;
    }
    const qint64 remaining = m_Waiting.first().deadline - QDeadlineTimer::current().deadline();
    m_OverdueTimer->start(int(qBound<qint64>(0, remaining, m_Limits.firstMessageMs)));
}

bool ExclusiveServer::ensureListening()
{
    if (!m_Lock)
        return false;
    checkListening();
    return isListening();
}

void ExclusiveServer::onFolderChanged()
{
    // After a try that failed the next one waits for its time: Qt makes and removes an entry
    // of its own in the folder at each try, which would call the next one at once, for as long
    // as it fails.
    if (!m_TryFailed)
        checkListening();
}

void ExclusiveServer::tryLater()
{
    m_TryFailed = true;
    if (m_Limits.retryMs > 0)
        m_Retry->start();
}

void ExclusiveServer::checkListening()
{
    if (!m_Lock)
        return;
    // Told of as the requests of the servers' peers are: the first time a second, then a count.
    const RequestLog told(*m_StopLine);
    // Qt closes a server whose accept fails (out of descriptors) and removes its socket
    // file without a word, and a cleaner of its folder may remove the file too.
    // A file put in its place (another user's, which peers would talk to) is not the server's.
    const bool serving = m_Server && m_Server->errorString().isEmpty() && isOwnSocketFile();
    if (serving) {
        if (m_ReportedStop)
            SERVER_LOG(LevelInfo) << m_Purpose << ": listening again on " << m_Name;
        m_ReportedStop = false;
        return;
    }
    if (!m_ReportedStop) {
        SERVER_LOG(LevelError) << m_Purpose << ": the server on " << m_Name << " stopped ("
                               << (m_Server ? m_Server->errorString() : QString()) << "); listening again";
        m_ReportedStop = true;
    }
    // What took the socket's place may be another user's: that is said, and never listened behind.
    setAsideForeign(m_Name, "socket");
    QLocalServer::removeServer(m_Name);
    if (!openSocket()) {
        tryLater();
        return;
    }
    m_TryFailed = false;
    m_Retry->stop();
    SERVER_LOG(LevelInfo) << m_Purpose << ": listening again on " << m_Name;
    m_ReportedStop = false;
}

} // namespace LocalServer
