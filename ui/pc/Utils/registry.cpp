/*
 * Keeps registry-style keys and values in one UTF-8 text file of `[path]` sections and
 * `name="data"` lines. A Registry holds only its normalized key path. Each read parses the whole
 * file anew into a list of Key and Value, and each change reads that list, edits it and writes
 * every key back. Key paths and value names compare without case, and the value called "Default"
 * is stored under "@".
 */
#include "Utils/registry.h"

#include "common/logging.h"

#include <Tesk/StoredFile.h>

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace Utils {

namespace {

// Passed through storedName only, so every spelling such as "default" or "DEFAULT" reaches the
// same stored value.
constexpr const char* DefaultValueName = "Default";
constexpr const char* StoredDefaultName = "@";
// A few keys of a few values each: anything near this is not the registry file.
constexpr qint64 MaxFileSize = 1024 * 1024;

// One `name=data` line; `data` is held unquoted.
struct Value
{
    QString name;
    QString data;
};

// One `[path]` section with its values in file order; `path` is already normalized.
struct Key
{
    QString path;
    QList<Value> values;
};

// Forward slashes become backslashes, then spaces and trailing separators go: "
// Software/Telvarion/ " gives "Software\Telvarion", so both spellings find the same key.
QString normalizedPath(QString path)
{
    path.replace('/', '\\');
    path = path.trimmed();
    while (path.endsWith('\\'))
        path.chop(1);
    return path;
}

QString storedName(const QString& name)
{
    return name.compare(DefaultValueName, Qt::CaseInsensitive) == 0 ? QString(StoredDefaultName) : name.trimmed();
}

// Names compare without case, as the registry's do; a later write of a name replaces it.
void setData(QList<Value>& values, const QString& name, const QString& data)
{
    auto existing = std::find_if(values.begin(), values.end(), [&](const Value& value) {
        return value.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (existing != values.end())
        existing->data = data;
    else
        values.append(Value{name, data});
}

// Strips the outer quotes only when both are there, and inside them a backslash escapes just a
// quote or a backslash; any other backslash stays. The escaped character may not be the closing
// quote: `"a\"` gives `a\`.
QString unquoted(const QString& text)
{
    if (text.size() < 2 || !text.startsWith('"') || !text.endsWith('"'))
        return text;
    QString result;
    for (int i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && i + 2 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
            ++i;
        result += text[i];
    }
    return result;
}

// Reverses unquoted, but line breaks turn into spaces, so a multi-line value reads back as one
// line.
QString quoted(QString text)
{
    text.replace('\\', QLatin1String("\\\\"));
    text.replace('"', QLatin1String("\\\""));
    // A value is one line of the file.
    text.replace('\n', ' ');
    text.replace('\r', ' ');
    return '"' + text + '"';
}

// Text with keys and values as writeKeys makes them, where a line gone wrong by hand costs only
// that line; anything else in its place is set aside rather than read as keys and written back.
bool isRegistryText(const QByteArray& contents)
{
    if (!Tesk::StoredFile::isText(contents))
        return false;
    bool wellFormed = true;
    bool anyValue = false;
    // Section lines pass only when they close with `]`; any other non-comment line must have a
    // name before `=`.
    for (QByteArray line : contents.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || (line.startsWith('[') && line.endsWith(']')))
            continue;
        if (line.indexOf('=') > 0)
            anyValue = true;
        else
            wellFormed = false;
    }
    // One line gone wrong beside a good value still passes. A file of lines without `=` is
    // refused. An empty file counts as well formed.
    return wellFormed || anyValue;
}

QList<Key> readKeys()
{
    QList<Key> keys;
    QByteArray contents;
    // Any result but Read, whether the file is missing, too large or refused by isRegistryText,
    // leaves no keys. A following setValue then writes a file holding only its own key.
    if (Tesk::StoredFile::readOwn(Registry::filePath(), MaxFileSize, contents, isRegistryText)
        != Tesk::StoredFile::ReadResult::Read)
        return keys;
    QTextStream stream(&contents, QIODevice::ReadOnly);
    stream.setCodec("UTF-8");
    Key* current = nullptr;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Cleared first, so values under a malformed section header are dropped rather than
            // added to the key before it.
            current = nullptr;
            if (!line.endsWith(']')) {
                LOG_WARNING << "Skipping a malformed registry key line: " << line;
                continue;
            }
            // A path that appears in two sections gives two Keys; findValue reads the later one.
            keys.append(Key{normalizedPath(line.mid(1, line.size() - 2)), {}});
            current = &keys.last();
            continue;
        }
        const int equals = line.indexOf('=');
        // Lines before any section, and lines with no name before `=`, are skipped.
        if (!current || equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        // Only the first `=` splits, so the data may itself hold `=`.
        const QString data = unquoted(line.mid(equals + 1).trimmed());
        setData(current->values, name, data);
    }
    return keys;
}

bool writeKeys(const QList<Key>& keys)
{
    const QString path = Registry::filePath();
    // filePath is empty when no home folder is known.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        LOG_ERROR << "Cannot create the folder of the registry file " << path;
        return false;
    }
    QByteArray contents;
    QTextStream stream(&contents, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    // Every key is written, even one with no values, in the order read; comments and skipped lines
    // from the old file are not kept.
    for (const Key& key : keys) {
        stream << '[' << key.path << "]\n";
        for (const Value& value : key.values)
            stream << value.name << '=' << quoted(value.data) << '\n';
        stream << '\n';
    }
    stream.flush();
    // A failure is logged, and the previous file stays whole.
    return Tesk::StoredFile::write(path, contents);
}

// "A\B" matches "a\b" and "A\B\C", but not "A\BC".
bool isAtOrBelow(const QString& path, const QString& key)
{
    return path.compare(key, Qt::CaseInsensitive) == 0
        || path.startsWith(key + '\\', Qt::CaseInsensitive);
}

// The last match wins, across repeated sections as well as repeated names.
const Value* findValue(const QList<Key>& keys, const QString& keyPath, const QString& name)
{
    const Value* found = nullptr;
    for (const Key& key : keys) {
        if (key.path.compare(keyPath, Qt::CaseInsensitive) != 0)
            continue;
        for (const Value& value : key.values) {
            if (value.name.compare(name, Qt::CaseInsensitive) == 0)
                found = &value;
        }
    }
    return found;
}

} // namespace

Registry::Registry(const QString& keyPath)
    : m_KeyPath(normalizedPath(keyPath))
{
}

QString Registry::filePath()
{
    // The environment override is used as it stands, without checks.
    const QString overridden = qEnvironmentVariable("TELVARION_REGISTRY_FILE");
    if (!overridden.isEmpty())
        return overridden;
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Used only when absolute, so a relative XDG_CONFIG_HOME falls back to the home folder.
    if (configHome.startsWith('/'))
        return configHome + "/Telvarion/registry.ini";
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : home + "/.config/Telvarion/registry.ini";
}

QString Registry::value(const QString& name) const
{
    // Nothing is cached, so a change made through another Registry is seen at once.
    const QList<Key> keys = readKeys();
    const Value* found = findValue(keys, m_KeyPath, storedName(name));
    return found ? found->data : QString();
}

bool Registry::contains(const QString& name) const
{
    return findValue(readKeys(), m_KeyPath, storedName(name)) != nullptr;
}

bool Registry::setValue(const QString& name, const QString& data)
{
    QList<Key> keys = readKeys();
    const QString stored = storedName(name);
    auto key = std::find_if(keys.begin(), keys.end(), [&](const Key& candidate) {
        return candidate.path.compare(m_KeyPath, Qt::CaseInsensitive) == 0;
    });
    if (key == keys.end()) {
        // A missing key is created at the end of the file.
        keys.append(Key{m_KeyPath, {}});
        key = keys.end() - 1;
    }
    setData(key->values, stored, data);
    return writeKeys(keys);
}

bool Registry::remove(const QString& subKey)
{
    // An empty subKey removes this key itself, together with everything below it.
    const QString target = subKey.isEmpty() ? m_KeyPath : m_KeyPath + '\\' + normalizedPath(subKey);
    QList<Key> keys = readKeys();
    const int before = keys.size();
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const Key& key) { return isAtOrBelow(key.path, target); }),
               keys.end());
    // When nothing matched, the file is not rewritten and the result is true.
    return keys.size() == before || writeKeys(keys);
}

QStringList Registry::childKeys() const
{
    QStringList children;
    const QString prefix = m_KeyPath + '\\';
    for (const Key& key : readKeys()) {
        if (!key.path.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Only the first level below this key: for "A", a stored "A\B\C" gives "B" even without an
        // "A\B" section. Repeats fold without case, keeping the first spelling.
        const QString child = key.path.mid(prefix.size()).section('\\', 0, 0);
        if (!children.contains(child, Qt::CaseInsensitive))
            children.append(child);
    }
    return children;
}

} // namespace Utils
