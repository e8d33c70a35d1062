/*
 * Reads a JSON language list into two static maps keyed by language code, one of display names and
 * one of installer identifiers, and uses them to convert between a code and the installer's
 * language value in the per-user registry. loadLanguages must run first: until then languages() is
 * empty and neither registry method finds a mapping. Loading again adds or overwrites entries and
 * never removes one.
 */
#include "i18n.h"

#include "Utils/registry.h"
#include "common/logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

namespace {

constexpr const char* InstallerLanguageValue = "Installer Language";

} // namespace

QMap<QString, QString> I18N::s_Names;
QMap<QString, QString> I18N::s_InstallerCodes;

void I18N::loadLanguages()
{
    loadLanguages(ListFile);
}

void I18N::loadLanguages(const QString& listFile)
{
    // Matching is exact and case-sensitive, so a key such as "DE" or "de_DE" is skipped without a
    // warning.
    const QStringList allowed = QString(AllowedCodes).split(',');

    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_ERROR << "Cannot open the language list " << listFile;
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse failure gives a null document, which is no object, so broken JSON and a top-level
    // array both end here with nothing loaded.
    if (!document.isObject()) {
        LOG_ERROR << "The language list " << listFile << " is no JSON object: " << error.errorString();
        return;
    }
    const QJsonObject list = document.object();
    for (auto member = list.begin(); member != list.end(); ++member) {
        if (!allowed.contains(member.key()))
            continue;
        // The identifier comes first and the display name second; a value that is no array becomes
        // an empty one and fails the size check.
        const QJsonArray entry = member.value().toArray();
        if (entry.size() < 2) {
            LOG_WARNING << "Skipping the language " << member.key()
                        << ": it needs an installer identifier and a display name";
            continue;
        }
        s_Names[member.key()] = entry.at(1).toVariant().toString();
        s_InstallerCodes[member.key()] = entry.at(0).toVariant().toString();
    }
}

QMap<QString, QString> I18N::languages()
{
    return s_Names;
}

QString I18N::installerRegistryPath()
{
    // For example, organization "Org" and application "App" give
    // HKEY_CURRENT_USER\Software\Org\App.
    return "HKEY_CURRENT_USER\\Software\\" + QCoreApplication::organizationName() + '\\'
        + QCoreApplication::applicationName();
}

QString I18N::getInstallerLanguage()
{
    const QString path = installerRegistryPath();
    const QString identifier = Utils::Registry(path).value(InstallerLanguageValue);
    LOG_INFO << "Registry path for installer is: " << path << " code: " << identifier;
    if (identifier.isEmpty())
        return QString();
    // Reverse lookup: the first code in key order whose identifier matches, or an empty string
    // when none does.
    return s_InstallerCodes.key(identifier);
}

void I18N::setInstallerLanguage(const QString& code)
{
    const QString path = installerRegistryPath();
    // A code with no entry gives an empty identifier, which is still written.
    const QString identifier = s_InstallerCodes.value(code);
    LOG_INFO << "Registry path for installer is: " << path << " lang: " << code << " code: " << identifier;
    Utils::Registry(path).setValue(InstallerLanguageValue, identifier);
}
