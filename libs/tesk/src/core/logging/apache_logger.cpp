/*
 * ApacheLogger builds one log record per object and hands it to the LogCore singleton. The
 * constructor gathers level, category, source, line, function and a UTC time, unless LogCore wants
 * no records. The destructor copies m_Text into the record and writes it, so a temporary logger in
 * a single statement writes one record. The static members forward to LogCore for sinks, level,
 * folder, file size and file count. CopyLogConfiguration makes sure the target folder holds a
 * readable copy of the logging configuration and applies its folder, maxFileSize and maxFiles.
 */
#include <Tesk/Core/Logging/ApacheLogger.h>

#include "log_core.h"

#include <Tesk/IniFormat.h>
#include <Tesk/StoredFile.h>

#include <QDir>

namespace Tesk {
namespace Core {
namespace Logging {

namespace {
const char* const ConfigurationFile = "tesk_logging.ini";
const char* const ThisSource = "tesk/core/logging";

// A null pointer becomes an empty QString before any conversion is attempted.
QString fromText(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}
} // namespace

void addLogger(Base* logger)
{
    LogCore::instance().addSink(logger);
}

void removeLogger(Base* logger)
{
    LogCore::instance().removeSink(logger);
}

ApacheLogger::ApacheLogger(const char* sourcePath, int line, const char* function,
                           unsigned short level, const char* category)
{
    // Decided once, here: when nothing wants records, the metadata below is never gathered and the
    // destructor writes nothing.
    m_Discard = !LogCore::instance().wantsRecords();
    if (m_Discard)
        return;
    // Local time only when the record is written: working it out costs a look at the zone file.
    m_Record.time = QDateTime::currentDateTimeUtc();
    m_Record.level = level;
    m_Record.category = fromText(category);
    m_Record.source = fromText(sourcePath);
    m_Record.line = line;
    m_Record.function = fromText(function);
}

ApacheLogger::~ApacheLogger()
{
    if (m_Discard)
        return;
    // The text is copied into the record only now, after every << of the full expression that made
    // this temporary has run.
    m_Record.text = m_Text;
    LogCore::instance().write(m_Record);
}

bool ApacheLogger::Stop()
{
    return LogCore::instance().stop();
}

void ApacheLogger::ReStart()
{
    LogCore::instance().restart();
}

bool ApacheLogger::isRunning()
{
    return LogCore::instance().isRunning();
}

void ApacheLogger::clearLogs(bool restart)
{
    // A temporary logger: its record is written when it is destroyed at the end of this statement.
    if (!LogCore::instance().clearFiles(restart))
        ApacheLogger(ThisSource, __LINE__, "Tesk::Core::Logging::ApacheLogger::clearLogs", LevelError, "AppLogger")
            << "Some log files in " << logFolder() << " could not be deleted";
}

QString ApacheLogger::configurationFileName()
{
    return QString::fromLatin1(ConfigurationFile);
}

bool ApacheLogger::CopyLogConfiguration(const QString& from, const QString& to)
{
    // A few lines; read as every stored file is, never waiting on a pipe.
    constexpr qint64 MaxConfigurationSize = 64 * 1024;
    const QDir target(to);
    const QString source = QDir(from).filePath(configurationFileName());
    const QString copy = target.filePath(configurationFileName());
    bool copied = true;
    QByteArray configuration;
    // A copy that is not one (a pipe, a large or binary file) is set aside and made again.
    if (StoredFile::readOwn(copy, MaxConfigurationSize, configuration, IniFormat::isSettingsFile)
            != StoredFile::ReadResult::Read
        && StoredFile::read(source, MaxConfigurationSize, configuration) == StoredFile::ReadResult::Read) {
        // Reached only when the target's copy did not read as a settings file and the source did;
        // the source's bytes are then both written and parsed below.
        QDir().mkpath(target.absolutePath());
        // copied stays true when no write was attempted, including when neither file could be
        // read, so the return value reports only a failed write.
        copied = StoredFile::write(copy, configuration);
        if (!copied)
            ApacheLogger(ThisSource, __LINE__, "Tesk::Core::Logging::ApacheLogger::CopyLogConfiguration",
                         LevelError, "AppLogger")
                << "Unable to copy the log configuration " << source << " to " << copy;
    }

    QString folder = QStringLiteral("logs");
    QSettings::SettingsMap values;
    // The result is ignored, so the settings on readable lines still apply when other lines are
    // malformed; with no configuration bytes the map is empty and only the "logs" default is used.
    IniFormat::decode(configuration, values);
    folder = values.value(QStringLiteral("folder"), folder).toString();
    bool valid = false;
    // A missing or non-numeric value sets valid to false and leaves the current limit as it is.
    const qint64 size = values.value(QStringLiteral("maxFileSize")).toLongLong(&valid);
    if (valid)
        setMaxFileSize(size);
    const int files = values.value(QStringLiteral("maxFiles")).toInt(&valid);
    if (valid)
        setMaxFiles(files);
    // A relative folder is resolved against the target folder: with to = /data and folder = logs,
    // logs go to /data/logs.
    setLogFolder(QDir::isAbsolutePath(folder) ? folder : target.absoluteFilePath(folder));
    return copied;
}

void ApacheLogger::setMinimumLevel(unsigned short level)
{
    LogCore::instance().setMinimumLevel(level);
}

unsigned short ApacheLogger::minimumLevel()
{
    return LogCore::instance().minimumLevel();
}

void ApacheLogger::setLogFolder(const QString& folder)
{
    LogCore::instance().setFolder(folder);
}

QString ApacheLogger::logFolder()
{
    return LogCore::instance().folder();
}

QString ApacheLogger::currentLogFile()
{
    return LogCore::instance().currentFile();
}

void ApacheLogger::setMaxFileSize(qint64 bytes)
{
    LogCore::instance().setMaxFileSize(bytes);
}

qint64 ApacheLogger::maxFileSize()
{
    return LogCore::instance().maxFileSize();
}

void ApacheLogger::setMaxFiles(int files)
{
    LogCore::instance().setMaxFiles(files);
}

int ApacheLogger::maxFiles()
{
    return LogCore::instance().maxFiles();
}

} // namespace Logging
} // namespace Core
} // namespace Tesk
