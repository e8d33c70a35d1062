/*
 * Reads and writes desktop entry files and escapes text for them. programPath names the executable
 * beside the running binary. stringValue escapes a value of the string type, and execArgument
 * quotes a path as one Exec argument on top of that escaping. execProgram undoes both layers to
 * get back the program an Exec line starts. value scans a file for one key of the "[Desktop
 * Entry]" group, and write replaces the whole file with that group. An Exec line built with
 * execArgument reads back through execProgram: the path /a b/$x is written as "/a b/\\$x" and read
 * back as /a b/$x.
 */
#include "Utils/desktop_entry.h"

#include "common/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace Utils {
namespace DesktopEntry {

namespace {

constexpr const char* Group = "[Desktop Entry]";
constexpr const char* ExecutableName = "Telvarion";
// An entry is a few lines; anything far larger is not one of ours.
constexpr qint64 MaxEntrySize = 64 * 1024;

} // namespace

QString programPath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + '/' + ExecutableName);
}

QString stringValue(const QString& text)
{
    QString value;
    for (const QChar c : text) {
        if (c == '\\')
            value += QLatin1String("\\\\");
        else if (c == '\n')
            value += QLatin1String("\\n");
        else if (c == '\t')
            value += QLatin1String("\\t");
        else if (c == '\r')
            value += QLatin1String("\\r");
        else
            value += c;
    }
    return value;
}

QString execArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        // The characters that stay special inside double quotes get a backslash. stringValue then
        // doubles every backslash, so a $ ends up as \\$ in the file.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    // A literal "%" becomes "%%" so that it is not read as a field code. execProgram turns it back
    // after unescaping.
    return '"' + stringValue(quoted).replace('%', QLatin1String("%%")) + '"';
}

QString execProgram(const QString& exec)
{
    // The value's own escapes first, then the quoting of the argument.
    QString line;
    const QString text = exec.trimmed();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            const QChar escaped = text[i];
            line += escaped == 's'   ? QChar(' ')
                    : escaped == 'n' ? QChar('\n')
                    : escaped == 't' ? QChar('\t')
                    : escaped == 'r' ? QChar('\r')
                                     : escaped;
            continue;
        }
        line += text[i];
    }
    line.replace(QLatin1String("%%"), QLatin1String("%"));
    // An unquoted line starts the text up to its first space, so an unquoted path that holds a
    // space is cut there.
    if (!line.startsWith('"'))
        return line.section(' ', 0, 0);
    QString program;
    for (int i = 1; i < line.size(); ++i) {
        if (line[i] == '"')
            return program;
        // Inside the quotes a backslash keeps the next character literally. This strips the
        // quoting that execArgument added.
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        program += line[i];
    }
    LOG_WARNING << "Unterminated quote in the Exec line " << exec;
    return QString();
}

QString value(const QString& file, const QString& key)
{
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The size is checked only after a successful open. An oversized file is treated like a
    // missing one.
    if (entry.size() > MaxEntrySize) {
        LOG_WARNING << "Ignoring the oversized desktop entry " << file;
        return QString();
    }
    QTextStream stream(&entry);
    stream.setCodec("UTF-8");
    bool inGroup = false;
    QString found;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        // Any group header other than "[Desktop Entry]" ends the group. Lines before the first
        // header count as outside it.
        if (line.startsWith('[')) {
            inGroup = line == Group;
            continue;
        }
        const int equals = line.indexOf('=');
        // equals > 0 skips lines without a key and lines that only start with "=". A key given
        // twice yields its last value, because found is overwritten.
        if (inGroup && equals > 0 && line.left(equals).trimmed() == key)
            found = line.mid(equals + 1).trimmed();
    }
    return found;
}

bool write(const QString& file, const QString& lines)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        LOG_WARNING << "Cannot create the folder of the desktop entry " << file;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the entry only on commit. A failed write
    // leaves the old entry in place.
    QSaveFile entry(file);
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Text)) {
        LOG_WARNING << "Cannot write the desktop entry " << file;
        return false;
    }
    // The header is joined to the given lines with a newline. The lines must bring their own line
    // breaks, including the last one.
    entry.write((QString(Group) + '\n' + lines).toUtf8());
    if (!entry.commit()) {
        LOG_WARNING << "Cannot write the desktop entry " << file;
        return false;
    }
    return true;
}

} // namespace DesktopEntry
} // namespace Utils
