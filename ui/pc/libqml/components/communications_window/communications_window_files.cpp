// Files and contacts dropped on the window, sending and saving files, a sound into the call.
#include "libqml/components/communications_window/communications_window.h"

#include "Dialogs/file_dialog.h"
#include "Dialogs/message_window.h"
#include "Models/Chat/message_model.h"
#include "Providers/factory.h"
#include "Utils/bidi_text.h"
#include "common/logging.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Data/FTAdapter.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryFile>

namespace QML {

namespace {

// Dropped files arrive as a URL list; they are accepted only while the send-file action exists and
// is enabled.
constexpr const char* UriListFormat = "text/uri-list";
// A contact drag carries the participants to invite as UTF-8 text.
constexpr const char* ContactFormat = "application/qomx.contact";
// The engine's action that sends a file in the conversation's chat.
constexpr int SendFileAction = 10;

} // namespace

void CommunicationsWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QStringList formats = event->mimeData()->formats();
    bool accepted = false;
    // When a drag carries both formats, the file check decides; with no action provider a file
    // drag is ignored.
    if (formats.contains(QLatin1String(UriListFormat)) && m_ActionsProvider) {
        const Kivo::Actions::Action* sendFile = m_ActionsProvider->getActionById(SendFileAction);
        accepted = sendFile && sendFile->isEnabled();
    } else if (formats.contains(QLatin1String(ContactFormat))) {
        // A contact drag is taken only while the session allows invitations.
        accepted = m_Session && m_Session->isAllowedToInvite();
    }
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CommunicationsWindow::dropEvent(QDropEvent* event)
{
    // Without a session the drop is handed back.
    if (!m_Session) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(QLatin1String(UriListFormat))) {
        // The drop is accepted even when every file is then refused, so the source does not take
        // it back.
        event->acceptProposedAction();
        const QList<QUrl> dropped = data->urls();
        const QList<QUrl> accepted = acceptedFilesToTransfer(dropped);
        for (const QUrl& file : accepted) {
            LOG_INFO << "File URL Path: " << file.toString();
            m_Session->fileDropped(file);
        }
        // Example: three files dropped, one with a forbidden extension; two go to the session and
        // the chat model is told once that files were refused.
        if (accepted.size() < dropped.size() && m_MessageModel)
            m_MessageModel->onFtRejectedByExtension();
    } else if (data->hasFormat(QLatin1String(ContactFormat))) {
        event->acceptProposedAction();
        m_Session->addParticipants(QString::fromUtf8(data->data(QLatin1String(ContactFormat))), QString());
    }
    // Emitted for every drop that reaches here, including one with neither format.
    emit dropped();
}

QList<QUrl> CommunicationsWindow::acceptedFilesToTransfer(const QList<QUrl>& urls) const
{
    // Without a session manager or transfer controller, every file is refused.
    const Kivo::Controllers::FtController* transfers =
        m_SessionManager ? m_SessionManager->fileTransferController() : nullptr;
    QList<QUrl> accepted;
    for (const QUrl& url : urls) {
        // A URL that is not a local file gives an empty path, which the controller is asked about
        // as it is.
        const QString path = url.toLocalFile();
        if (transfers && transfers->isAcceptedFile(path))
            accepted.append(url);
        else
            LOG_INFO << "Rejected sending of the file " << path << " because of a forbidden extension";
    }
    return accepted;
}

void CommunicationsWindow::openFileSelectDialog()
{
    auto* dialog = new Dialogs::FileDialog(this, Dialogs::FileDialog::OpenAny);
    // The chosen path goes to fileSelected, which hands it on with the session's chat.
    connect(dialog, &Dialogs::FileDialog::fileSelected, this, &CommunicationsWindow::fileSelected);
    dialog->open();
}

void CommunicationsWindow::fileSelected(const QString& path)
{
    // With no session the path is sent with a null chat interface.
    emit startFileTransfer(m_Session ? m_Session->getChatInterface() : nullptr, path);
}

void CommunicationsWindow::askSaveLocation(Kivo::Data::FTAdapter* adapter)
{
    if (!adapter)
        return;
    // The first save starts in the home folder; later ones start in the folder chosen last.
    if (m_LastSaveFolder.isEmpty())
        m_LastSaveFolder = QDir::homePath();
    // The name as it reads: a control that turns "fdp.sh" into "hs.pdf" on the screen would
    // otherwise have a script saved under a name that looks like a document.
    auto* dialog = new Dialogs::FileDialog(this, Dialogs::FileDialog::SaveAny,
                                           Utils::BidiText::withoutDirectionalControls(adapter->getFileName()));
    // One selection both accepts the transfer at the chosen path and remembers its folder.
    connect(dialog, &Dialogs::FileDialog::fileSelected, adapter, &Kivo::Data::FTAdapter::accept);
    connect(dialog, &Dialogs::FileDialog::fileSelected, this, &CommunicationsWindow::saveAcceptedFolder);
    dialog->setDirectory(m_LastSaveFolder);
    dialog->open();
}

void CommunicationsWindow::saveAcceptedFolder(const QString& path)
{
    // Only the folder is kept, not the file name.
    m_LastSaveFolder = QFileInfo(path).absolutePath();
}

void CommunicationsWindow::showProhibitedExtensionsClicked()
{
    const Kivo::Controllers::FtController* transfers =
        m_SessionManager ? m_SessionManager->fileTransferController() : nullptr;
    // With no controller the warning lists no types.
    const QString types = transfers ? transfers->prohibitedExtensions().join(QStringLiteral(", ")) : QString();
    Dialogs::MessageWindow::showWarning(tr("File Type Not Allowed"),
                                        tr("Following file types are not allowed\n\n%1").arg(types),
                                        m_Factory && m_Factory->isAlwaysOnTop(), QDialogButtonBox::Ok, nullptr);
}

void CommunicationsWindow::insertFileIntoCall(const QString& path)
{
    // An empty path asks the user for a .wav or .amr file; a file chosen this way is played as it
    // is, without a copy.
    if (path.isEmpty()) {
        auto* dialog = new QFileDialog(parentWidget(), tr("Select File to Send..."), QString(),
                                       QStringLiteral("*.wav *.amr"));
        // The dialog deletes itself once closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, &CommunicationsWindow::fileSelectedToInsert);
        dialog->show();
        return;
    }
    // The copy keeps the source's suffix: "beep.wav" becomes a temporary "sound_XXXXXX.wav", with
    // the X's replaced by a unique name.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/sound_XXXXXX.") + QFileInfo(path).suffix());
    QFile source(path);
    // If either file fails to open, nothing is played and only a warning is logged.
    if (!copy.open() || !source.open(QIODevice::ReadOnly)) {
        LOG_WARNING << "Cannot play " << path << " into the call";
        return;
    }
    copy.write(source.readAll());
    copy.close();
    // The copy goes when this returns: the receiver plays it during the signal.
    emit startPlayingFileIntoCall(copy.fileName());
}

void CommunicationsWindow::fileSelectedToInsert(const QString& path)
{
    emit startPlayingFileIntoCall(path);
}

} // namespace QML
