/*
 * Checks loading of the language list from JSON and the installer language kept in the registry.
 * initTestCase sets TELVARION_REGISTRY_FILE to a file in the temporary folder, along with the
 * organization and application names, before any test runs. Each test writes its own list through
 * writeList, loads it, and checks what I18N::languages() holds and what the logs say.
 */
#include "i18n.h"
#include "support/test_environment.h"

#include "Utils/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class I18nTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadsAllowedCompleteEntries();
    void brokenListChangesNothing();
    void installerLanguage();

private:
    QString writeList(const QByteArray& json);

    QTemporaryDir m_Folder;
};

void I18nTest::initTestCase()
{
    // Set once for the whole run, so the registry file sits in the folder that lives as long as
    // the test object.
    qputenv("TELVARION_REGISTRY_FILE", m_Folder.filePath("registry.ini").toUtf8());
    QCoreApplication::setOrganizationName("Marlowane");
    QCoreApplication::setApplicationName("Telvarion");
}

void I18nTest::cleanupTestCase()
{
    qunsetenv("TELVARION_REGISTRY_FILE");
}

QString I18nTest::writeList(const QByteArray& json)
{
    // The counter is static and only grows, so the calls write languages1.json, then
    // languages2.json and so on, and no test reads a list another test wrote.
    static int count = 0;
    const QString path = m_Folder.filePath(QString("languages%1.json").arg(++count));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(json);
    return path;
}

void I18nTest::loadsAllowedCompleteEntries()
{
    TestSupport::Environment env;
    I18N::loadLanguages(writeList(R"({
        "de": ["1031", "Deutsch", "extra"],
        "en": ["1033", "English"],
        "pt": ["1046", "Português"],
        "EN": ["9", "Wrong case"],
        "ja": ["1041"],
        "ko": [],
        "fr": "not a list",
        "zh_CN": ["2052", "简体中文"]
    })"));

    const QMap<QString, QString> languages = I18N::languages();
    // Only three keys are expected to remain: de stays despite its third item, and pt is dropped
    // although it has a code and a name.
    QCOMPARE(languages.keys(), QStringList({"de", "en", "zh_CN"}));
    QCOMPARE(languages.value("zh_CN"), QString::fromUtf8("简体中文"));
    QCOMPARE(env.logs().count("Skipping the language", 3), 3);
}

void I18nTest::brokenListChangesNothing()
{
    TestSupport::Environment env;
    // Taken first because I18N keeps its list across tests, so the comparison holds whatever an
    // earlier test loaded.
    const QMap<QString, QString> before = I18N::languages();
    I18N::loadLanguages(writeList("{ \"de\": [\"1031\", "));
    I18N::loadLanguages(m_Folder.filePath("missing.json"));
    QCOMPARE(I18N::languages(), before);
    QVERIFY(env.logs().contains("is no JSON object", 4));
}

void I18nTest::installerLanguage()
{
    TestSupport::Environment env;
    I18N::loadLanguages(writeList(R"({"de": ["1031", "Deutsch"], "en": ["1033", "English"]})"));
    const Utils::Registry key(I18N::installerRegistryPath());
    // Built from the organization and application names set in initTestCase.
    QCOMPARE(I18N::installerRegistryPath(), QString("HKEY_CURRENT_USER\\Software\\Marlowane\\Telvarion"));

    QVERIFY(I18N::getInstallerLanguage().isEmpty());
    I18N::setInstallerLanguage("de");
    QCOMPARE(key.value("Installer Language"), QString("1031"));
    QCOMPARE(I18N::getInstallerLanguage(), QString("de"));
    QVERIFY(env.logs().contains("Registry path for installer is: HKEY_CURRENT_USER\\Software\\Marlowane\\Telvarion "
                                "lang: de code: 1031"));

    // pt is not in the list loaded here, which has only de and en, so the value is expected to
    // remain present but empty.
    I18N::setInstallerLanguage("pt");
    QVERIFY(key.contains("Installer Language"));
    QCOMPARE(key.value("Installer Language"), QString());
    QVERIFY(I18N::getInstallerLanguage().isEmpty());

    // A code that matches no loaded language reads back as an empty language.
    Utils::Registry(I18N::installerRegistryPath()).setValue("Installer Language", "4242");
    QVERIFY(I18N::getInstallerLanguage().isEmpty());
}

QTEST_GUILESS_MAIN(I18nTest)

#include "tst_i18n.moc"
