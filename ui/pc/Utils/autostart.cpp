/*
 * Reads and writes the per-user autostart desktop entry under the XDG config folder. program
 * returns the program the entry starts, or an empty string when the entry is hidden. setProgram
 * writes a fresh entry for a program, or removes the entry when given an empty one.
 */
#include "Utils/autostart.h"

#include "Utils/desktop_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace Utils {
namespace Autostart {

namespace {

constexpr const char* EntryName = "telvarion.desktop";

} // namespace

QString entryPath()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only as an absolute path; when it is unset or relative, the folder
    // falls back to ~/.config.
    const QString folder = configHome.startsWith('/') ? configHome : QDir::homePath() + "/.config";
    return folder + "/autostart/" + EntryName;
}

QString program()
{
    const QString entry = entryPath();
    // An entry marked Hidden=true, in any letter case, reads as no program.
    if (DesktopEntry::value(entry, "Hidden").compare("true", Qt::CaseInsensitive) == 0)
        return QString();
    return DesktopEntry::execProgram(DesktopEntry::value(entry, "Exec"));
}

void setProgram(const QString& program)
{
    if (program.isEmpty()) {
        QFile::remove(entryPath());
        return;
    }
    // TryExec: a session starts nothing once the program is removed.
    DesktopEntry::write(entryPath(),
                        QStringLiteral("Type=Application\nName=%1\nExec=%2\nTryExec=%3\nX-GNOME-Autostart-enabled=true\n")
                            .arg(DesktopEntry::stringValue(QCoreApplication::applicationName()),
                                 DesktopEntry::execArgument(program), DesktopEntry::stringValue(program)));
}

} // namespace Autostart
} // namespace Utils
