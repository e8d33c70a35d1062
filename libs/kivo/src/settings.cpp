/*
 * Wraps QSettings over an INI file picked by settings type. A folder per type can be set with
 * setPath in a mutex-guarded table shared by the whole process; a type without one uses its
 * default folder. filePathFor joins the folder with the type's fixed file name. Except for style
 * settings, the file first goes through StoredFile::makeOpenable, and a refused file gives an
 * empty name. The destructor syncs, and on an access error it logs and reports the failure, naming
 * a full disk when statvfs shows no blocks left.
 */
#include <Kivo/Settings.h>
#include <Kivo/Utils/Path.h>

#include "kivo_log.h"

#include <Tesk/IniFormat.h>
#include <Tesk/StoredFile.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>

namespace Kivo {

namespace {

using Tesk::Core::Logging::LevelError;

// Created on first use. An empty entry means the type's default folder, and the mutex guards
// setPath and path against each other.
struct Folders
{
    QMutex mutex;
    std::array<QString, Settings::SettingsTypeCount> paths;
};

Folders& folders()
{
    static Folders instance;
    return instance;
}

QString defaultPath(Settings::SettingsType type)
{
    switch (type) {
    case Settings::DefaultSettings:
        // Defaults sit beside the executable; style settings come from the Qt resources under
        // ":/".
        return QCoreApplication::applicationDirPath() + "/settings";
    case Settings::StyleSettings:
        return QStringLiteral(":/");
    case Settings::UserSettings:
    case Settings::ApplicationSettings:
    case Settings::MediaSettings:
        break;
    }
    // User, application and media settings share the writable data folder.
    return Utils::Path::writableDataPath();
}

Settings::SettingsType checkedType(Settings::SettingsType type)
{
    // An invalid type falls back to UserSettings with a logged error, which keeps indexing of the
    // path table in range.
    if (Settings::isValidType(type))
        return type;
    KIVO_LOG(LevelError) << "Unknown settings type " << int(type) << ", using the user settings";
    return Settings::UserSettings;
}

// QSettings opens the file by its name: a pipe there would hold it, and a link would be
// written through. What is not a settings file would be read as one and saved back in its
// place: it is moved aside first. Without a file the settings of this once live in memory.
QString openableFile(Settings::SettingsType type)
{
    const QString file = Settings::filePathFor(type);
    // Style settings are handed to QSettings as they are, without the check.
    if (type == Settings::StyleSettings)
        return file;
    // Defaults only need to be read; every other checked type is also written back.
    const auto use = type == Settings::DefaultSettings ? Tesk::StoredFile::Use::ReadOnly
                                                       : Tesk::StoredFile::Use::ReadWrite;
    return Tesk::StoredFile::makeOpenable(file, use, Tesk::IniFormat::MaxFileSize, Tesk::IniFormat::isSettingsFile)
        ? file
        : QString();
}

} // namespace

Settings::Settings(SettingsType type, QObject* parent)
    : QSettings(openableFile(checkedType(type)), Tesk::IniFormat::format(), parent)
    , m_Type(checkedType(type))
{
}

Settings::~Settings()
{
    sync();
    // Only an access error on a named file is reported; settings held in memory have no name.
    if (status() != QSettings::AccessError || fileName().isEmpty())
        return;
    // Qt says no more than that; a full disk is the likely cause, and the one worth naming.
    struct statvfs disk = {};
    // statvfs is asked about the file's folder. f_bavail of 0 means no blocks free for ordinary
    // use, and the reason becomes the system's ENOSPC text. A failed statvfs, or free blocks,
    // gives the generic reason.
    const bool full = ::statvfs(QFile::encodeName(QFileInfo(fileName()).absolutePath()).constData(), &disk) == 0
        && disk.f_bavail == 0;
    const QString reason = full ? QString::fromLocal8Bit(std::strerror(ENOSPC)) : QStringLiteral("it could not be written");
    KIVO_LOG(LevelError) << "Settings file " << fileName() << " not written or not read (" << reason
                         << "); the file there is kept as it was";
    Tesk::StoredFile::WriteFailures::instance()->report(fileName(), reason);
}

bool Settings::isValidType(int type)
{
    // Takes an int so that cast values can be checked: -1 and SettingsTypeCount are both rejected.
    return type >= 0 && type < SettingsTypeCount;
}

void Settings::setPath(SettingsType type, const QString& folder)
{
    if (!isValidType(type)) {
        KIVO_LOG(LevelError) << "Ignoring the folder " << folder << " of unknown settings type " << int(type);
        return;
    }
    QMutexLocker lock(&folders().mutex);
    folders().paths[type] = folder;
}

QString Settings::path(SettingsType type)
{
    type = checkedType(type);
    QMutexLocker lock(&folders().mutex);
    const QString& path = folders().paths[type];
    // Setting a folder to an empty string brings the default back.
    return path.isEmpty() ? defaultPath(type) : path;
}

QString Settings::fileNameFor(SettingsType type)
{
    switch (checkedType(type)) {
    case UserSettings:
        return QStringLiteral("user_settings.ini");
    case ApplicationSettings:
        return QStringLiteral("application_setting.ini");
    case DefaultSettings:
        return QStringLiteral("defaults.ini");
    case StyleSettings:
        return QStringLiteral("style.ini");
    case MediaSettings:
        return QStringLiteral("media_settings.ini");
    }
    // Reached only for a type that the switch has no case for.
    return QString();
}

QString Settings::filePathFor(SettingsType type)
{
    QString folder = path(type);
    // Exactly one slash joins the parts: "/data" and "/data/" both give "/data/user_settings.ini",
    // and ":/" gives ":/style.ini".
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + fileNameFor(type);
}

} // namespace Kivo
