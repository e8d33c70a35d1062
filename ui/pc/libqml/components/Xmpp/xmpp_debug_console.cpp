/*
 * A QML debug window wired to the XMPP client's debug stream. Text the scene sends is fed to the
 * stream as if it had been sent or received, the client's log messages come back out as
 * trafficUpdate, and a script file the user picks is read, checked and handed to the stream
 * through runScritpData. connectAndShow must be called after construction, because until then
 * nothing is connected and the window stays hidden. openScript starts a file dialog whose
 * selection calls runScript.
 */
#include "libqml/components/Xmpp/xmpp_debug_console.h"

#include "Dialogs/file_dialog.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/window/qml_view.h"

#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTextCodec>
#include <QXmppClient.h>

namespace QML {

XmppDebugConsole::XmppDebugConsole(QXmppClient* client, QWidget* parent)
    : Window(false, parent)
    , m_Client(client)
{
    setTitle(tr("Debug Console"));
}

bool XmppDebugConsole::connectAndShow()
{
    // The stream is fetched from the client by method name at run time. If the client has no such
    // method or returns null, the stream stays null and the console is not shown.
    const bool loaded = loadQML(QString::fromLatin1(Scene));
    QObject* stream = nullptr;
    if (m_Client)
        QMetaObject::invokeMethod(m_Client, "xmppStreamForDebugConsole", Q_RETURN_ARG(QObject*, stream));
    QQuickItem* root = view() ? view()->rootObject() : nullptr;
    bool ready = loaded && root && m_Client && stream;
    if (ready) {
        // Initializing the array evaluates every connection, so a failed one does not stop the
        // later ones from being made. The loop then folds all results into the return value.
        const bool connected[] = {
            bool(CHECKED_CONNECT(root, SIGNAL(sendData(QString)), stream, SLOT(emulateSentData(const QString&)))),
            bool(CHECKED_CONNECT(root, SIGNAL(receiveData(QString)), stream, SLOT(emulateReceivedData(const QString&)))),
            bool(CHECKED_CONNECT(root, SIGNAL(scriptedData()), this, SLOT(openScript()))),
            bool(CHECKED_CONNECT(this, SIGNAL(runScritpData(const QString&, const QString&)), stream,
                                 SLOT(emulateScriptedData(const QString&, const QString&)))),
            bool(CHECKED_CONNECT(m_Client, SIGNAL(logMessage(QXmppLogger::MessageType, QString)), this,
                                 SLOT(handleTrafficUpdate(QXmppLogger::MessageType, QString)))),
        };
        for (const bool made : connected)
            ready = ready && made;
        // The window is shown as soon as the scene, client and stream exist, even when one of the
        // connections failed; only the return value reports that.
        show();
    }
    LOG_INFO << "Xmpp debug console is " << (ready ? "ready." : "not ready") << " for action.";
    return ready;
}

void XmppDebugConsole::handleTrafficUpdate(QXmppLogger::MessageType mestype, QString text)
{
    emit trafficUpdate(mestype, text);
}

void XmppDebugConsole::closeOnSignOut()
{
    LOG_INFO << "App signed out, closing debug window.";
    close();
}

void XmppDebugConsole::openScript()
{
    LOG_INFO << "Open script";
    // Each call opens a new dialog, and its fileSelected signal leads straight into runScript.
    auto* chooser = new Dialogs::FileDialog(this, Dialogs::FileDialog::OpenAny);
    CHECKED_CONNECT(chooser, SIGNAL(fileSelected(const QString&)), this, SLOT(runScript(const QString&)));
    chooser->open();
}

void XmppDebugConsole::runScript(QString file)
{
    LOG_INFO << "run script: " << file;
    const QFileInfo info(file);
    // The checks run from cheapest to costliest: file metadata first, then the size cap before
    // anything is read, then the decoded content.
    if (!info.isFile() || info.size() == 0) {
        LOG_WARNING << "Not file or size 0";
        return;
    }
    // The size is checked before readAll so that an oversized file is never loaded into memory.
    if (info.size() > MaxScriptSize) {
        LOG_WARNING << "Script file too large: " << info.size() << " bytes";
        return;
    }
    QFile script(info.absoluteFilePath());
    if (!script.open(QIODevice::ReadOnly)) {
        LOG_WARNING << "Failed to open script file.";
        return;
    }
    const QByteArray bytes = script.readAll();
    // A script is text: a NUL byte or a byte that is no UTF-8 says it is something else.
    QTextCodec::ConverterState state;
    const QString content = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (bytes.contains('\0') || state.invalidChars > 0) {
        LOG_WARNING << "Script file is not text.";
        return;
    }
    if (content.isEmpty()) {
        LOG_WARNING << "Empty script file.";
        return;
    }
    emit runScritpData(info.fileName(), content);
}

} // namespace QML
