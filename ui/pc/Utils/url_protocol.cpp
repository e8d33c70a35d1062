/*
 * Registers or removes the handler for a URL scheme, and records where the program lives. On the
 * registry side, the scheme's keys go under the classes root. On the desktop side, a desktop entry
 * goes in the user's applications folder. Both entries name the same native-separator executable,
 * and removal clears both. registerQomxProtocol applies this to the program's own scheme.
 * setClientPathVariable writes the path into an environment variable at user or machine level,
 * leaving the machine value alone while a user value exists.
 */
#include "Utils/url_protocol.h"

#include "Utils/desktop_entry.h"
#include "Utils/registry.h"
#include "common/constants.h"
#include "common/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Utils {
namespace UrlProtocol {

namespace {

constexpr const char* ClassesRoot = "HKEY_CLASSES_ROOT\\";
constexpr const char* QomxName = "QOMX";

// An empty path stands for the running program, so callers may pass nothing; separators are made
// native for the registry command and icon.
QString nativeExecutable(const QString& executable)
{
    return QDir::toNativeSeparators(executable.isEmpty() ? QCoreApplication::applicationFilePath() : executable);
}

} // namespace

// Desktops here look links up through a desktop entry rather than the registry.
void writeSchemeHandlerEntry(bool doRegister, const QString& name, const QString& scheme, const QString& executable)
{
    // With no writable applications folder nothing is written or removed.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty())
        return;
    // For scheme "qomx" this is ".../telvarion-qomx-handler.desktop": the same name on both paths,
    // so unregistering finds the file it wrote.
    const QString path = folder + "/telvarion-" + scheme + "-handler.desktop";
    if (!doRegister) {
        QFile::remove(path);
        return;
    }
    // TryExec: once the program is removed, desktops pass over the entry, which its package
    // cannot take from the user's home, instead of offering a program that is gone.
    DesktopEntry::write(path, QStringLiteral("Type=Application\nName=%1\nExec=%2 --%u\nTryExec=%3\n"
                                             "NoDisplay=true\nMimeType=x-scheme-handler/%4;\n")
                                  .arg(DesktopEntry::stringValue(name), DesktopEntry::execArgument(executable),
                                       DesktopEntry::stringValue(executable), scheme));
}

void registerUrlProtocol(bool doRegister, const QString& name, const QString& scheme, const QString& executable)
{
    // For scheme "qomx" the key is "HKEY_CLASSES_ROOT\qomx"; the icon and command keys hang below
    // it.
    const QString key = ClassesRoot + scheme;
    const QString program = nativeExecutable(executable);
    if (!doRegister) {
        Registry(ClassesRoot).remove(scheme);
        writeSchemeHandlerEntry(false, name, scheme, program);
        return;
    }
    {
        Registry schemeKey(key);
        schemeKey.setValue("Default", "URL:" + name + " Protocol");
        // An empty "URL Protocol" value is what marks a classes-root key as a URL scheme.
        schemeKey.setValue("URL Protocol", QString());
    }
    // The icon is given as "file,index": icon 1 of the executable, named by file name only.
    Registry(key + "\\DefaultIcon").setValue("Default", QFileInfo(program).fileName() + ",1");
    // The path is quoted so a folder with spaces stays one argument; the link follows "--" as in
    // the desktop entry's Exec line.
    Registry(key + "\\shell\\open\\command").setValue("Default", "\"" + program + "\" --%l");
    writeSchemeHandlerEntry(true, name, scheme, program);
}

void registerQomxProtocol(bool doRegister)
{
    registerUrlProtocol(doRegister, QomxName, Constants::UrlScheme::Name);
}

// Cases: user value equal does nothing. User value set but different is overwritten. Neither set
// creates the user value. Machine value equal does nothing. Machine value different is overwritten
// at machine level. E.g. user empty, machine "C:\old.exe", program "C:\new.exe" rewrites the
// machine value.
void setClientPathVariable(const QString& executable)
{
    const QString program = nativeExecutable(executable);
    Registry user(UserEnvironmentKey);
    Registry machine(MachineEnvironmentKey);
    const QString userValue = user.value(ClientPathVariable);
    if (userValue == program)
        return;
    if (!userValue.isEmpty()) {
        user.setValue(ClientPathVariable, program);
        return;
    }
    const QString machineValue = machine.value(ClientPathVariable);
    if (machineValue.isEmpty()) {
        user.setValue(ClientPathVariable, program);
        return;
    }
    if (machineValue == program)
        return;
    machine.setValue(ClientPathVariable, program);
}

} // namespace UrlProtocol
} // namespace Utils
