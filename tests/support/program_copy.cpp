/*
 * Builds a throwaway home for a started program and, for ProgramCopy, a program folder copied into
 * it. environment() points the program's data, registry, socket, temp and desktop folders under
 * the temporary root and selects the offscreen platform. ProgramCopy copies only when
 * ProgramHome's constructor, which runs first, left the home valid. shownBoxes reads a program's
 * output back into the boxes it reported.
 */
#include "support/program_copy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace TestSupport {

ProgramHome::ProgramHome()
{
    // The runtime folder, where the program keeps its sockets, is the user's alone.
    m_Valid = m_Root.isValid() && QDir().mkpath(path("tmp")) && QDir().mkpath(path("runtime"))
        && QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ProgramCopy::ProgramCopy(const QString& programFolder, const QString& program, const QString& shippedSettings)
{
    if (!isValid() || !copy(programFolder, program, shippedSettings))
        invalidate();
}

bool ProgramCopy::copy(const QString& programFolder, const QString& program, const QString& shippedSettings)
{
    const QDir from(programFolder);
    const QDir to(path("program"));
    // The copy is always named Telvarion, the name program() returns, whatever the build called
    // it.
    if (!to.mkpath(".") || !QFile::copy(program, to.filePath("Telvarion")))
        return false;
    for (const char* item : {"application_name.txt", "config_demo.xml", "themes/default/resources.rcc",
                             "themes/default/description.xml", "translations/ui_de.qm"}) {
        // Each item's folder is made first; a folder that is not made shows up as the copy below
        // failing.
        to.mkpath(QFileInfo(to.filePath(item)).path());
        if (!QFile::copy(from.filePath(item), to.filePath(item)))
            return false;
    }
    const QDir shipped(shippedSettings);
    to.mkpath("settings");
    // The settings come from the shipped folder given, not from the build's program folder.
    for (const char* item : {"application_setting.ini", "defaults.ini"}) {
        if (!QFile::copy(shipped.filePath(item), to.filePath(QString("settings/") + item)))
            return false;
    }
    return true;
}

QString ProgramCopy::program() const
{
    return path("program/Telvarion");
}

QString ProgramHome::path(const QString& relative) const
{
    return m_Root.filePath(relative);
}

QProcessEnvironment ProgramHome::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TELVARION_DATA_PATH", path("data"));
    env.insert("TELVARION_REGISTRY_FILE", path("registry.ini"));
    env.insert("TELVARION_API_SOCKET", path("api"));
    env.insert("TMPDIR", path("tmp"));
    env.insert("XDG_RUNTIME_DIR", path("runtime"));
    env.insert("XDG_DATA_HOME", path("share"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    return env;
}

bool ProgramHome::enableLogging()
{
    return setSetting("settings/loggingenabled", true);
}

bool ProgramHome::setSetting(const QString& key, const QVariant& value)
{
    // The folder is made first, since a test may set settings before the program's first start has
    // made it.
    QDir().mkpath(path("data"));
    QSettings settings(path("data/application_setting.ini"), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString ProgramHome::logText() const
{
    QString text;
    // Collects every .log file at any depth under data/logs, joined in the iterator's order. A
    // file that will not open is skipped; with no logs the result is empty.
    QDirIterator logs(path("data/logs"), {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QFile file(logs.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

QList<ShownBox> shownBoxes(const QByteArray& told)
{
    QList<ShownBox> boxes;
    QList<QStringList> texts;
    // For the output "message: Saved\ntext: one\ntext: two" the result is one box titled Saved
    // with the text "one\ntwo". Text lines before the first message line are dropped, and other
    // lines are ignored.
    for (const QString& line : QString::fromUtf8(told).split('\n')) {
        if (line.startsWith("message: ")) {
            // 9 is the length of "message: ", and 6 below is the length of "text: ".
            boxes.append(ShownBox{line.mid(9), QString()});
            texts.append(QStringList());
        } else if (line.startsWith("text: ") && !texts.isEmpty()) {
            texts.last().append(line.mid(6));
        }
    }
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i].text = texts.at(i).join('\n');
    return boxes;
}

} // namespace TestSupport
