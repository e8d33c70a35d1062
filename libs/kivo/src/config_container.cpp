/*
 * Finds encrypted configuration files in a list of folders, decrypts each with the decryptor set
 * beforehand, parses it and keeps one Config object for each configuration name. reloadConfigFiles
 * needs setDecryptor to have been called first; without a decryptor it reads nothing and drops
 * every configuration it held. A reload updates the Config objects of names still found in place,
 * so pointers to them stay valid, and deletes the others later from the event loop. The current
 * configuration survives a reload while its object is still held; otherwise the first one found
 * takes its place.
 */
#include <Kivo/ConfigContainer.h>
#include <Kivo/Utils/Path.h>

#include "kivo_log.h"

#include <Tesk/Bytes.h>
#include <Tesk/Crypto/Blowfish.h>
#include <Tesk/StoredFile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace Kivo {

namespace {

using Tesk::Core::Logging::LevelError;
using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

const QString FilePrefix = QStringLiteral("config");
const QString FileSuffix = QStringLiteral(".xml");

} // namespace

ConfigContainer::ConfigContainer(QObject* parent)
    : QObject(parent)
{
}

// Must be set before reloadConfigFiles, which otherwise reads no file at all.
void ConfigContainer::setDecryptor(Tesk::Crypto::Blowfish* decryptor)
{
    m_Decryptor = decryptor;
}

void ConfigContainer::setSearchFolders(const QStringList& folders)
{
    m_SearchFolders = folders;
}

// A list given to setSearchFolders replaces the default one entirely. The order matters because,
// for a name found in two folders, the first folder read wins.
QStringList ConfigContainer::searchFolders() const
{
    if (!m_SearchFolders.isEmpty())
        return m_SearchFolders;
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {Utils::Path::writableDataPath(), programFolder, QDir::cleanPath(programFolder + "/..")};
}

bool ConfigContainer::isConfigFileName(const QString& fileName)
{
    // With the size check, the prefix and the suffix cannot share characters; the shortest name
    // accepted is "config.xml", 6 + 4 = 10 characters.
    return fileName.size() >= FilePrefix.size() + FileSuffix.size() && fileName.startsWith(FilePrefix)
           && fileName.endsWith(FileSuffix);
}

QStringList ConfigContainer::configNames() const
{
    QStringList names;
    for (const Configuration::Config* config : m_Configs)
        names.append(config->getName());
    return names;
}

Configuration::Config* ConfigContainer::currentConfig() const
{
    return m_Current.data();
}

// Linear search with an exact, case-sensitive name; nullptr when no configuration has it.
Configuration::Config* ConfigContainer::config(const QString& name) const
{
    for (Configuration::Config* config : m_Configs) {
        if (config->getName() == name)
            return config;
    }
    return nullptr;
}

// An unknown name leaves the current configuration as it was and returns false.
bool ConfigContainer::setCurrentConfig(const QString& name)
{
    Configuration::Config* chosen = config(name);
    if (!chosen) {
        KIVO_LOG(LevelWarning) << "No configuration named " << name << "; keeping the current one";
        return false;
    }
    m_Current = chosen;
    return true;
}

bool ConfigContainer::readFile(const QString& path, Configuration::Config::Document& document) const
{
    // Logged when refused: a pipe, a device, a link to one, or too large.
    QByteArray encrypted;
    // Any result but Read, such as a missing file or one over MaxFileSize, skips the file.
    if (Tesk::StoredFile::read(path, MaxFileSize, encrypted) != Tesk::StoredFile::ReadResult::Read)
        return false;
    // m_Decryptor is not null here, because reloadConfigFiles checks it before calling; a null
    // result means the bytes did not decrypt.
    const Tesk::Bytes plain = m_Decryptor->Decrypt(Tesk::Bytes(encrypted));
    if (plain.isNull()) {
        KIVO_LOG(LevelError) << "Configuration file " << path << " skipped: it does not decrypt";
        return false;
    }
    QString error;
    if (!Configuration::Config::parse(plain.toByteArray(), document, &error)) {
        KIVO_LOG(LevelError) << "Configuration file " << path << " skipped: it is not a configuration ("
                             << error << ")";
        return false;
    }
    return true;
}

void ConfigContainer::reloadConfigFiles()
{
    // Holds path and document pairs in reading order, which becomes the order of m_Configs.
    QList<QPair<QString, Configuration::Config::Document>> found;
    if (!m_Decryptor) {
        KIVO_LOG(LevelError) << "Configuration files not read: there is no decryptor";
    } else {
        QSet<QString> seenFolders;
        QHash<QString, QString> pathOfName;
        for (const QString& folder : searchFolders()) {
            // Resolving the folder lets one folder reached by two spellings be scanned once; a
            // folder that does not exist gives an empty path and is skipped.
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            if (canonical.isEmpty() || seenFolders.contains(canonical))
                continue;
            seenFolders.insert(canonical);
            // Files only, sorted by name, so in one folder config-a.xml is read before
            // config-b.xml and wins if both hold the same name.
            const QFileInfoList entries = QDir(canonical).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& entry : entries) {
                if (!isConfigFileName(entry.fileName()))
                    continue;
                Configuration::Config::Document document;
                if (!readFile(entry.absoluteFilePath(), document))
                    continue;
                // The first reading of a name is kept and later copies are logged and skipped, so
                // earlier search folders take precedence.
                if (pathOfName.contains(document.name)) {
                    KIVO_LOG(LevelWarning) << "Configuration file " << entry.absoluteFilePath()
                                           << " skipped: the configuration " << document.name
                                           << " was read from " << pathOfName.value(document.name);
                    continue;
                }
                pathOfName.insert(document.name, entry.absoluteFilePath());
                found.append({entry.absoluteFilePath(), document});
                KIVO_LOG(LevelInfo) << "Configuration " << document.name << " read from "
                                    << entry.absoluteFilePath();
            }
        }
    }

    QList<Configuration::Config*> configs;
    for (const auto& [path, document] : found) {
        // A name already held is taken out of m_Configs, so what remains there afterwards is
        // exactly the set of configurations no longer found.
        Configuration::Config* existing = config(document.name);
        if (existing) {
            m_Configs.removeOne(existing);
            // The update happens in place, so the object's identity, and any pointer held to it,
            // is kept.
            existing->update(path, document);
            configs.append(existing);
        } else {
            configs.append(new Configuration::Config(path, document, this));
        }
    }
    // Late deletion: a caller up the stack may still hold one of them.
    for (Configuration::Config* gone : qAsConst(m_Configs))
        gone->deleteLater();
    m_Configs = configs;

    // Falls back to the first configuration found, or to null when none was found.
    if (!m_Current || !m_Configs.contains(m_Current))
        m_Current = m_Configs.value(0, nullptr);
}

} // namespace Kivo
