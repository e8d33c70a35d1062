#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalSocket;
class QLockFile;

namespace LocalServer {
class ExclusiveServer;
class RepeatedLine;
}

// A QApplication of which one instance per user and id runs at a time, however close
// together the starts come. The first instance owns the name (a lock beside the socket)
// and listens on a local socket named from the id and the user; a later one can hand it a
// text with sendMessage() and then ends. What an instance that died left behind is taken
// over by the next start.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString& id, int& argc, char** argv);
    ~QtSingleApplication() override;

    // True when another instance with the same id owned the name at construction.
    bool isRunning() const { return m_Running; }
    QString id() const { return m_Id; }
    // The local socket name that instances of this id and user meet on.
    static QString serverName(const QString& id);

    // Hands the text to the running instance, waiting for it to listen when it has only just
    // started; false when none took it within `timeout` ms, or its socket is not to be trusted.
    bool sendMessage(const QString& message, int timeout = 5000);
    // What was refused or failed in setting up the hand-off, a line each: the socket is set up
    // before the program's log runs, which tells it once it does.
    QStringList handOverReport() const { return m_Report; }
    // Why the last sendMessage() handed nothing to a socket it found; empty when it tried.
    QString handOverRefusal() const { return m_Refusal; }

    // Keeps every later start off `folder` for as long as this instance lives, whether or not
    // it reaches this one over the hand-off, which others may keep from working: false, with
    // why in folderRefusal(), when another instance holds the folder. A lock that cannot be
    // read is taken over once no live process can be writing it.
    bool lockFolder(const QString& folder);
    // The lock's file in the folder.
    static constexpr const char* FolderLockName = "instance.lock";
    QString folderRefusal() const { return m_FolderRefusal; }
    // Why the instance that holds the folder was not found for the hand-off, where this start
    // listens and handOverReport() does not say: empty otherwise.
    QString handOffMissed() const { return m_HandOffMissed; }

signals:
    // On the GUI thread of the running instance, once per message.
    void messageReceived(const QString& message);

protected:
    // Whether a message, or what is sent in its place, is told in the log: the first a second,
    // the rest counted.
    LocalServer::RepeatedLine& handOffSummary() const { return *m_HandOffSummary; }

private:
    void onNewConnection(QLocalSocket* socket);
    void refuseFolder(const QString& folder, const QString& path, qint64 owner, const QString& host);

    QString m_Id;
    LocalServer::ExclusiveServer* m_Server;
    // A flood of connections, sending messages or what is no message, would call for a line
    // each.
    LocalServer::RepeatedLine* m_HandOffSummary;
    bool m_Running = false;
    QStringList m_Report;
    QString m_Refusal;
    std::unique_ptr<QLockFile> m_FolderLock;
    QString m_FolderRefusal;
    QString m_HandOffMissed;
};
