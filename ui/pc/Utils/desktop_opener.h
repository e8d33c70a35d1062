#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <functional>

namespace Utils {

// Hands addresses to the desktop: pages to the browser, mail to the mail program, files to
// their viewer, folders to the file manager. When nothing there opens one (no opener, or the
// opener failed), a message box tells the user what to open themselves, so that no click
// comes to nothing without a word.
class DesktopOpener
{
    Q_DECLARE_TR_FUNCTIONS(Utils::DesktopOpener)

public:
    // What opens an address in place of the desktop's opener; false when nothing could. An
    // empty opener restores the desktop's.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);
    using Verdict = std::function<void(bool opened)>;

    // Opens the address without waiting; when nothing opens it, a box titled `title` says
    // what to open instead, in `unopened` where given (its %1, if any, is where the address
    // leads), else in the words that suit the address. `done`, where given, learns afterwards
    // whether it was opened.
    static void open(const QUrl& url, const QString& title, const QString& unopened = QString(),
                     const Verdict& done = Verdict());
    // The box of open() for an address that something else failed to hand to the desktop.
    static void tellUnopened(const QUrl& url, const QString& title, const QString& unopened = QString());

    // Where the address leads, as the user would type it: a file's or folder's path, a mail
    // address, a web address without the credentials it may carry.
    static QString place(const QUrl& url);
    // The words of the box for an address nothing opened.
    static QString unopenedText(const QUrl& url);
};

} // namespace Utils
