#include "qt_single_application.h"

#include "common/logging.h"
#include "single_instance_frame.h"

#include <LocalServer/exclusive_server.h>
#include <LocalServer/repeated_line.h>
#include <UserSockets/user_sockets.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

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
    lock->getLockInfo(&owner, &host, nullptr);
    m_FolderRefusal = QStringLiteral("Another instance of the program (process %1 on %2) runs on the folder %3 and "
                                     "this start cannot hand over to it: it ends")
                          .arg(owner)
                          .arg(host, folder);
    return false;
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
