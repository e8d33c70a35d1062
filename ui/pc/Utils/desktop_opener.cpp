/*
 * Opens a URL on the desktop and tells the user in a message window when nothing opened it. An
 * opener installed through setOpener takes the place of the desktop launcher and answers at once.
 * Otherwise DesktopLauncher answers later through the same callback. place gives the form of the
 * URL that is logged and shown.
 */
#include "Utils/desktop_opener.h"

#include "Dialogs/message_window.h"
#include "common/logging.h"

#include <Kivo/Utils/DesktopLauncher.h>

#include <QDir>
#include <QFileInfo>

namespace Utils {

namespace {

DesktopOpener::Opener& installedOpener()
{
    // The opener is a function-local static that stays empty until setOpener is called. An empty
    // opener tests false, so the desktop launcher is used.
    static DesktopOpener::Opener opener;
    return opener;
}

bool isPage(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

} // namespace

void DesktopOpener::setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

QString DesktopOpener::place(const QUrl& url)
{
    if (url.isLocalFile())
        return QDir::toNativeSeparators(url.toLocalFile());
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return url.path();
    // RemoveUserInfo drops the user and password part of the URL from what is shown.
    return url.toString(QUrl::RemoveUserInfo);
}

QString DesktopOpener::unopenedText(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return tr("No e-mail program is set up to write the message. You can write to this address yourself:\n%1");
    // A local HTML page falls through these checks to the web browser text, as any non-local URL
    // does.
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
        return tr("No file manager is set up to show the folder. You can open it yourself:\n%1");
    if (url.isLocalFile() && !isPage(url.toLocalFile()))
        return tr("No program is set up to open the file. You can open it yourself:\n%1");
    return tr("No web browser is installed to show the page. You can open it yourself:\n%1");
}

void DesktopOpener::open(const QUrl& url, const QString& title, const QString& unopened, const Verdict& done)
{
    // Everything is captured by value because the desktop launcher may call back after open has
    // returned. done is optional.
    const auto told = [url, title, unopened, done](bool opened) {
        if (!opened) {
            // The address itself may carry credentials: only where it leads is logged and shown.
            LOG_WARNING << "Nothing on the desktop opened " << place(url);
            tellUnopened(url, title, unopened);
        }
        if (done)
            done(opened);
    };
    if (const Opener& opener = installedOpener()) {
        told(opener(url));
        return;
    }
    Kivo::Utils::DesktopLauncher::open(url, QCoreApplication::instance(), told);
}

void DesktopOpener::tellUnopened(const QUrl& url, const QString& title, const QString& unopened)
{
    const QString text = unopened.isEmpty() ? unopenedText(url) : unopened;
    // A text without "%1" is shown as it is, with no address added.
    Dialogs::MessageWindow::showInformation(title, text.contains(QLatin1String("%1")) ? text.arg(place(url)) : text,
                                            false);
}

} // namespace Utils
