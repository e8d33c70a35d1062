/*
 * Remembers the users who signed in, and the last of them, in a JSON file that holds everything
 * but passwords. Passwords go to a SecretStore instead, under a key made of the lowercased full
 * user name and the login type. Only users marked in m_KeptPasswords have their passwords stored
 * there. Their user entries carry a keepsPasswords flag, so load knows which passwords to read
 * back. Each change is saved to the file that load named, and nothing is written before load runs.
 * Once the secret store fails to answer, m_SecretsUnavailable stops every later store access for
 * the life of the object, while user names are still remembered.
 */
#include <Kivo/Utils/Credentials/CredentialsManager.h>

#include <Kivo/Configuration/Config.h>
#include <Kivo/Utils/Credentials/SecretStore.h>

#include "../../kivo_log.h"

#include <Tesk/StoredFile.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Kivo {
namespace Utils {
namespace Credentials {

namespace {

using Tesk::Core::Logging::LevelError;
using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// Far more than the user names of any machine.
constexpr qint64 MaxFileSize = 1024 * 1024;

namespace Field {
// JSON keys: the root holds lastUser and users, and each user holds name, keepsPasswords and sets.
// Each set holds type, userName, displayName, dmUrl and defaultDomain.
constexpr const char* LastUser = "lastUser";
constexpr const char* Users = "users";
constexpr const char* Name = "name";
constexpr const char* KeepsPasswords = "keepsPasswords";
constexpr const char* Sets = "sets";
constexpr const char* Type = "type";
constexpr const char* UserName = "userName";
constexpr const char* DisplayName = "displayName";
constexpr const char* DmUrl = "dmUrl";
constexpr const char* DefaultDomain = "defaultDomain";
} // namespace Field

QString folded(const QString& fullUri)
{
    return fullUri.toLower();
}

QString secretKey(const QString& fullUri, int type)
{
    return folded(fullUri) + QLatin1Char('/') + QString::number(type);
}

// Everything of a user but the passwords.
QJsonObject toJson(const UserCredentials& user, bool keepsPasswords)
{
    QJsonArray sets;
    // One set is written for each login type the user has data for.
    for (const int type : user.types()) {
        const CredentialsData data = user.getData(type);
        sets.append(QJsonObject{{Field::Type, type},
                                {Field::UserName, data.getUsername()},
                                {Field::DisplayName, data.getDisplayname()},
                                {Field::DmUrl, data.getDmUrl()},
                                {Field::DefaultDomain, data.isDefaultDomain()}});
    }
    return QJsonObject{{Field::Name, user.getUsername()}, {Field::KeepsPasswords, keepsPasswords}, {Field::Sets, sets}};
}

UserCredentials fromJson(const QJsonObject& object)
{
    UserCredentials user(object.value(Field::Name).toString());
    for (const QJsonValue& value : object.value(Field::Sets).toArray()) {
        const QJsonObject set = value.toObject();
        // Files of earlier versions kept the user name as the display name only.
        const QString displayName = set.value(Field::DisplayName).toString();
        // When userName is absent, the display name is used as the user name, and then no separate
        // display name is set.
        CredentialsData data(set.value(Field::UserName).toString(displayName));
        if (displayName != data.getUsername())
            data.setDisplayname(displayName);
        data.setDmUrl(set.value(Field::DmUrl).toString());
        data.setDefaultDomain(set.value(Field::DefaultDomain).toBool());
        // A set without a type is stored under type 0, since toInt gives 0 for a missing value.
        user.setData(set.value(Field::Type).toInt(), data);
    }
    return user;
}

} // namespace

CredentialsManager::CredentialsManager(QObject* parent) : QObject(parent) {}

CredentialsManager::~CredentialsManager() = default;

bool CredentialsManager::load(const QString& file)
{
    // Kept even when reading fails, so the next save overwrites the refused file.
    m_File = file;
    QByteArray contents;
    // Not ours to read (a pipe, too large, not a JSON object: another program's or a later
    // version's): set aside with its contents, and the next save starts afresh.
    const auto isCredentials = [](const QByteArray& data) { return QJsonDocument::fromJson(data).isObject(); };
    switch (Tesk::StoredFile::readOwn(file, MaxFileSize, contents, isCredentials)) {
    case Tesk::StoredFile::ReadResult::Missing:
        // A missing file is a normal first start: no users, and success.
        return true;
    case Tesk::StoredFile::ReadResult::Refused:
        KIVO_LOG(LevelError) << "Credentials file " << file << " not read: starting without remembered users";
        return false;
    case Tesk::StoredFile::ReadResult::Read:
        break;
    }
    const QJsonDocument document = QJsonDocument::fromJson(contents);
    const QJsonObject root = document.object();
    m_LastLoginUsername = root.value(Field::LastUser).toString().trimmed();
    for (const QJsonValue& value : root.value(Field::Users).toArray()) {
        const QJsonObject object = value.toObject();
        UserCredentials user = fromJson(object);
        // Nameless entries are skipped, and for names that differ only in case, the first entry
        // wins.
        if (user.getUsername().isEmpty() || indexOf(user.getUsername()) >= 0)
            continue;
        // A store that does not answer today keeps the mark: the passwords are there tomorrow.
        if (object.value(Field::KeepsPasswords).toBool()) {
            m_KeptPasswords.insert(folded(user.getUsername()));
            for (const int type : user.types()) {
                QString password;
                // Once the store is known not to answer, later users keep their mark but get no
                // passwords read.
                if (m_SecretsUnavailable)
                    break;
                // Any answer other than Unavailable sets the password read, which may be empty. An
                // Unavailable answer leaves this type and the rest without a password.
                if (secrets()->read(secretKey(user.getUsername(), type), password) == SecretStore::Result::Unavailable) {
                    noteUnavailableStore();
                    break;
                }
                CredentialsData data = user.getData(type);
                data.setPassword(password);
                user.setData(type, data);
            }
        }
        m_Users.append(user);
    }
    KIVO_LOG(LevelInfo) << "Credentials of " << m_Users.size() << " users read, " << m_KeptPasswords.size()
                        << " with kept passwords";
    return true;
}

void CredentialsManager::setLoginType(int type)
{
    m_LoginType = type;
}

void CredentialsManager::setDefaultDomain(const QString& domain)
{
    m_DefaultDomain = domain.trimmed();
}

QString CredentialsManager::toFullUri(const QString& name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_DefaultDomain.isEmpty() || trimmed.contains(QLatin1Char('@')))
        return trimmed;
    return trimmed + QLatin1Char('@') + m_DefaultDomain;
}

QList<UserCredentials> CredentialsManager::getUserCredentials(int type) const
{
    QList<UserCredentials> result;
    for (const UserCredentials& user : m_Users) {
        // Whole records are copied, with all their types, for each user that has data of the given
        // type.
        if (user.hasData(type))
            result.append(user);
    }
    return result;
}

bool CredentialsManager::getCredentials(int type, const QString& name, UserCredentials& credentials) const
{
    const int index = indexOf(toFullUri(name));
    // On failure, credentials is left untouched.
    if (index < 0 || !m_Users.at(index).hasData(type))
        return false;
    credentials = m_Users.at(index);
    return true;
}

void CredentialsManager::updateCredentials(const UserCredentials& credentials)
{
    const QString fullUri = toFullUri(credentials.getUsername());
    if (fullUri.isEmpty())
        return;
    // Stored under its full name, so later lookups of the short name find it; the whole record
    // replaces the old one.
    UserCredentials stored = credentials;
    stored.setUsername(fullUri);
    const int index = indexOf(fullUri);
    if (index < 0)
        m_Users.append(stored);
    else
        m_Users[index] = stored;
    // A kept password that changes (a new service password) is kept as changed.
    if (m_KeptPasswords.contains(folded(fullUri)))
        storeSecrets(stored, true);
    save();
    emit credentialsChanged();
}

void CredentialsManager::removeCredentials(const QString& name)
{
    const int index = indexOf(toFullUri(name));
    if (index < 0)
        return;
    const UserCredentials removed = m_Users.takeAt(index);
    // Secrets are removed only when the user was marked as keeping them.
    if (m_KeptPasswords.remove(folded(removed.getUsername())))
        storeSecrets(removed, false);
    save();
    emit credentialsChanged();
}

void CredentialsManager::setLastLoginUsername(const QString& name)
{
    m_LastLoginUsername = name.trimmed();
    save();
}

void CredentialsManager::keepPasswords(const QString& name, bool keep)
{
    const int index = indexOf(toFullUri(name));
    if (index < 0)
        return;
    const UserCredentials& user = m_Users.at(index);
    const QString key = folded(user.getUsername());
    // The mark is set only when every password was stored. A failed keep, like keep false, drops
    // any earlier mark, so the file never claims passwords the store may lack.
    if (keep && storeSecrets(user, true)) {
        m_KeptPasswords.insert(key);
    } else if (m_KeptPasswords.remove(key)) {
        storeSecrets(user, false);
    }
    save();
}

bool CredentialsManager::keepsPasswords(const QString& name) const
{
    return m_KeptPasswords.contains(folded(toFullUri(name)));
}

void CredentialsManager::setConfiguration(const Configuration::Config* config)
{
    m_Config = config;
}

int CredentialsManager::indexOf(const QString& fullUri) const
{
    for (int i = 0; i < m_Users.size(); ++i) {
        // Case-insensitive, matching the keys made by folded.
        if (m_Users.at(i).getUsername().compare(fullUri, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void CredentialsManager::save() const
{
    // Nothing is written before load has named a file.
    if (m_File.isEmpty())
        return;
    QJsonArray users;
    for (const UserCredentials& user : m_Users)
        users.append(toJson(user, m_KeptPasswords.contains(folded(user.getUsername()))));
    const QJsonObject root{{Field::LastUser, m_LastLoginUsername}, {Field::Users, users}};
    // A failure is logged, and the previous file stays whole.
    Tesk::StoredFile::write(m_File, QJsonDocument(root).toJson());
}

bool CredentialsManager::storeSecrets(const UserCredentials& user, bool keep)
{
    // Gives up at once when the store is already known not to answer, and the caller then leaves
    // the mark unset.
    if (m_SecretsUnavailable)
        return false;
    for (const int type : user.types()) {
        const QString key = secretKey(user.getUsername(), type);
        const QString password = user.getData(type).getPassword();
        const SecretStore::Result result =
            keep && !password.isEmpty() ? secrets()->write(key, password) : secrets()->remove(key);
        if (result == SecretStore::Result::Unavailable) {
            noteUnavailableStore();
            return false;
        }
    }
    return true;
}

bool CredentialsManager::secretStoreAvailable()
{
    // Probes at most once, with a read of a fixed key; any answer other than Unavailable counts as
    // available.
    if (!m_SecretsUnavailable && !m_SecretsProbed) {
        m_SecretsProbed = true;
        QString ignored;
        if (secrets()->read(QStringLiteral("availability-probe"), ignored) == SecretStore::Result::Unavailable)
            noteUnavailableStore();
    }
    return !m_SecretsUnavailable;
}

SecretStore* CredentialsManager::secrets()
{
    // Created on first use, so a user who never keeps passwords never touches the store.
    if (!m_Secrets)
        m_Secrets = SecretStore::create();
    return m_Secrets.get();
}

void CredentialsManager::noteUnavailableStore()
{
    // Set here and never cleared, so every later store access is skipped.
    m_SecretsUnavailable = true;
    KIVO_LOG(LevelWarning) << "No secret store answers: user names are remembered, passwords are not";
}

} // namespace Credentials
} // namespace Utils
} // namespace Kivo
