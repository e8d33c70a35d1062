#pragma once

#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;
class QTimer;

namespace LocalServer {
class RepeatedLine;
}

namespace LocalServer {

// A local socket server of which one process per name serves at a time, whatever the
// timing of the starts. Ownership is a lock file beside the socket file, taken before
// listening and held until the server has closed, so a socket file is only ever removed
// by its owner. A connection has a short time to deliver its first whole message and
// only so many may wait at once; the oldest waiting one gives way to a newcomer. Those closed
// so, and those that end before their first message, are told in one line a second, however
// many come. A server
// that Qt closed under it (out of descriptors), or whose socket file went, is logged and
// listens again: the server watches the socket's folder, so it runs no timer while all is
// well.
class ExclusiveServer : public QObject
{
    Q_OBJECT

public:
    enum ListenResult
    {
        Listening,
        HeldElsewhere, // another process owns the name
        Failed         // the name is ours but the socket could not be opened; logged
    };

    struct Limits
    {
        int maxWaiting;       // connections that have not delivered a whole message yet
        int firstMessageMs;   // how long such a connection may stay
        // How soon a server that could not listen again tries once more; changes in the
        // socket's folder meanwhile wait for it. 0 for never.
        int retryMs = 2000;
    };

    // `purpose` names the server in log lines ("Single-instance hand-off").
    ExclusiveServer(const QString& purpose, const Limits& limits, QObject* parent = nullptr);
    // Closes the socket before it gives the name up.
    ~ExclusiveServer() override;

    // Where the socket file of a name is: the name itself when it is a path, else the name
    // in the user's own folder for sockets (UserSockets); empty when there is no such place to
    // trust.
    static QString socketPath(const QString& name);

    // A name is looked up as socketPath() does; what was refused on the way is logged. A lock
    // or socket file there that another user owns is removed, never taken for an owner.
    ListenResult listen(const QString& name);
    void close();
    bool isListening() const;
    // Checks now that the server still listens on its socket file, and listens again when
    // it does not; whether it listens afterwards.
    bool ensureListening();
    QString fullServerName() const;
    // The warnings and errors the last listen() logged, each with the server's purpose: for
    // a program that listens before its log runs.
    QStringList listenReport() const { return m_Report; }

    // The connection has delivered a whole message: from now on its receiver decides how
    // long it stays.
    void confirm(QLocalSocket* socket);

signals:
    // A connection, a child of the server until the receiver adopts it.
    void newConnection(QLocalSocket* socket);

private:
    struct Waiting
    {
        QPointer<QLocalSocket> socket;
        qint64 deadline;
    };

    bool openSocket();
    // Whether the file at the socket's name is the one the server made, not one put in its place.
    bool isOwnSocketFile() const;
    // False, logged, when a file of another user's is at `path` and cannot be removed.
    bool setAsideForeign(const QString& path, const char* what);
    void report(unsigned short level, const QString& text);
    // A refusal of trust, told once a second for each text whatever the request it comes in.
    void refuse(unsigned short level, const QString& text);
    void onNewConnection();
    void closeOverdue();
    void closeWaiting(QLocalSocket* socket);
    void onLeftWaiting(QLocalSocket* socket);
    void scheduleSummary();
    void scheduleOverdueCheck();
    void checkListening();
    void onFolderChanged();
    // A try failed: the next one is at the retry's time.
    void tryLater();
    void logSummary();

    const QString m_Purpose;
    const Limits m_Limits;
    QString m_Name;
    std::unique_ptr<QLockFile> m_Lock;
    QLocalServer* m_Server = nullptr;
    // The device and inode of the socket file the server made.
    std::pair<quint64, quint64> m_SocketFile;
    QList<Waiting> m_Waiting; // in arrival order
    QTimer* m_OverdueTimer;
    QTimer* m_Retry;
    QFileSystemWatcher* m_Watcher = nullptr;
    // Anyone who may write in the socket's folder may take the socket away as often as they like.
    RepeatedLine* m_StopLine;
    // A line for each refusal of trust, by its text: a file and its reason, a few at most.
    QHash<QString, RepeatedLine*> m_RefusalLines;
    QStringList m_Report;
    int m_ClosedWaiting = 0;
    int m_LeftWaiting = 0;
    bool m_SummaryDue = false;
    bool m_ReportedStop = false;
    bool m_TryFailed = false;
};

} // namespace LocalServer
