/*
 * Checks the file-backed registry and the URL scheme registration built on it. Before each test,
 * init points both the registry file and the XDG data folder into a fresh temporary folder, so
 * every test starts with no registry file and no desktop entries. Tests write through
 * Utils::Registry and then read back either the raw file text through fileText or values through
 * newly built Registry objects, so only what survived the file is checked. The scheme tests check
 * both the registry keys and the desktop entry that lands under share/applications, and one of
 * them needs desktop-file-validate on the path.
 */
#include "Utils/desktop_entry.h"
#include "Utils/registry.h"
#include "Utils/url_protocol.h"
#include "support/test_environment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The registry file must read back in the plug-in's format: one section per key by native
// path, quoted values with \" and \\ escapes, the default value under "@".
class RegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesTheSharedFileFormat();
    void readsCaseInsensitivelyAndRemovesSubtrees();
    void readsHandWrittenFile();
    void registersUrlScheme();
    void schemeEntryNamesTheProgramOnce_data();
    void schemeEntryNamesTheProgramOnce();
    void unregistersUrlScheme();
    void clientPathVariable_data();
    void clientPathVariable();

private:
    QString fileText() const;

    QScopedPointer<QTemporaryDir> m_Folder;
};

void RegistryTest::init()
{
    // reset destroys the previous test's QTemporaryDir, which by default removes its folder and
    // files, so no test sees another's registry or desktop entry.
    m_Folder.reset(new QTemporaryDir);
    qputenv("TELVARION_REGISTRY_FILE", m_Folder->filePath("registry.ini").toUtf8());
    // The desktop entry is looked for under this folder's share/applications, which follows from
    // pointing XDG_DATA_HOME here.
    qputenv("XDG_DATA_HOME", m_Folder->filePath("share").toUtf8());
}

void RegistryTest::cleanup()
{
    // Unset so nothing later in the process keeps a path into a folder that the next init removes.
    qunsetenv("TELVARION_REGISTRY_FILE");
    qunsetenv("XDG_DATA_HOME");
}

QString RegistryTest::fileText() const
{
    // An unopenable file gives an empty string, so the contains checks then fail and print that
    // empty text.
    QFile file(Utils::Registry::filePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void RegistryTest::writesTheSharedFileFormat()
{
    TestSupport::Environment env;
    // The path ends in a separator, yet the section header expected below has none, so a trailing
    // backslash must be dropped from the key's path.
    Utils::Registry key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Marlowane\\InstalledBrandedQOMX\\");
    QVERIFY(key.setValue("ProductName", "Tavoro \"Desktop\" C:\\x"));
    // A value named Default is stored under "@" and is read back below as "default", so the lookup
    // ignores case and maps that name to the default entry.
    QVERIFY(key.setValue("Default", "main"));

    const QString text = fileText();
    QVERIFY2(text.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marlowane\\InstalledBrandedQOMX]\n"), qPrintable(text));
    // Worked example: each quote in the value becomes \" and its one backslash becomes \\, and the
    // whole value is wrapped in quotes; the C++ escapes double all of these again.
    QVERIFY2(text.contains("ProductName=\"Tavoro \\\"Desktop\\\" C:\\\\x\"\n"), qPrintable(text));
    QVERIFY2(text.contains("@=\"main\"\n"), qPrintable(text));
    QCOMPARE(key.value("ProductName"), QString("Tavoro \"Desktop\" C:\\x"));
    QCOMPARE(key.value("default"), QString("main"));
}

void RegistryTest::readsCaseInsensitivelyAndRemovesSubtrees()
{
    TestSupport::Environment env;
    // An empty value is still written and counts as present, which the scheme marker relies on.
    Utils::Registry("HKEY_CLASSES_ROOT\\qomx").setValue("URL Protocol", "");
    Utils::Registry("HKEY_CLASSES_ROOT\\qomx\\shell\\open\\command").setValue("Default", "x");
    Utils::Registry("HKEY_CLASSES_ROOT\\qomxother").setValue("Default", "keep");

    const Utils::Registry upper("hkey_classes_root\\QOMX");
    // Both the key path and the value name differ in case from what was written.
    QVERIFY(upper.contains("url protocol"));
    QVERIFY(!upper.contains("missing"));
    // Only direct children are listed and the deeper shell key does not appear; qomxother is its
    // own key even though its name starts with qomx.
    QCOMPARE(Utils::Registry("HKEY_CLASSES_ROOT").childKeys(), QStringList({"qomx", "qomxother"}));

    // Removing a key also drops every key beneath it, while a sibling that only shares the name's
    // start stays.
    QVERIFY(Utils::Registry("HKEY_CLASSES_ROOT").remove("qomx"));
    QVERIFY(!Utils::Registry("HKEY_CLASSES_ROOT\\qomx").contains("URL Protocol"));
    QVERIFY(Utils::Registry("HKEY_CLASSES_ROOT\\qomx\\shell\\open\\command").value("Default").isEmpty());
    QCOMPARE(Utils::Registry("HKEY_CLASSES_ROOT\\qomxother").value("Default"), QString("keep"));
}

void RegistryTest::readsHandWrittenFile()
{
    TestSupport::Environment env;
    QFile file(Utils::Registry::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file has CRLF line ends, a ; comment, spaces around a name and an unquoted value, the
    // same name given twice, a header with no closing bracket, and a line with no name: the later
    // quoted Name wins, and the broken header opens no key.
    file.write("; comment\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n  Name = plain  \r\nName=\"second\"\r\n"
               "[broken\r\nOther=\"in no key\"\r\n= no name\r\n");
    file.close();

    QCOMPARE(Utils::Registry("HKEY_CURRENT_USER\\Software\\A").value("name"), QString("second"));
    QVERIFY(!Utils::Registry("broken").contains("Other"));
    // Rewriting keeps what was readable.
    QVERIFY(Utils::Registry("HKEY_CURRENT_USER\\Software\\B").setValue("X", "1"));
    QCOMPARE(Utils::Registry("HKEY_CURRENT_USER\\Software\\A").value("Name"), QString("second"));
}

void RegistryTest::registersUrlScheme()
{
    TestSupport::Environment env;
    const QString program = "/opt/Telvarion Demo/Telvarion";
    Utils::UrlProtocol::registerUrlProtocol(true, "QOMX", "qomx", program);

    const Utils::Registry scheme("HKEY_CLASSES_ROOT\\qomx");
    // The display name given to the call is wrapped as URL:<name> Protocol.
    QCOMPARE(scheme.value("Default"), QString("URL:QOMX Protocol"));
    QVERIFY(scheme.contains("URL Protocol"));
    QCOMPARE(scheme.value("URL Protocol"), QString());
    // The icon value is the program path's last part followed by ",1".
    QCOMPARE(Utils::Registry("HKEY_CLASSES_ROOT\\qomx\\DefaultIcon").value("Default"), QString("Telvarion,1"));
    // The path is quoted because it holds a space, and %l follows it as the link argument.
    QCOMPARE(Utils::Registry("HKEY_CLASSES_ROOT\\qomx\\shell\\open\\command").value("Default"),
             QString("\"/opt/Telvarion Demo/Telvarion\" --%l"));

    QFile entry(m_Folder->filePath("share/applications/telvarion-qomx-handler.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray desktop = entry.readAll();
    QVERIFY(desktop.contains("MimeType=x-scheme-handler/qomx;"));
    // The desktop entry passes the link with %u, where the registry command uses %l.
    QVERIFY(desktop.contains("Exec=\"/opt/Telvarion Demo/Telvarion\" --%u"));

    // A moved installation rewrites the command.
    Utils::UrlProtocol::registerUrlProtocol(true, "QOMX", "qomx", "/srv/Telvarion");
    // Registering again replaces the command and adds no second one.
    QCOMPARE(Utils::Registry("HKEY_CLASSES_ROOT\\qomx\\shell\\open\\command").value("Default"),
             QString("\"/srv/Telvarion\" --%l"));

    // Characters the Exec line reserves stay part of the one program argument.
    Utils::UrlProtocol::registerUrlProtocol(true, "QOMX", "qomx", "/srv/100% \"$x\"/Telvarion");
    QFile moved(entry.fileName());
    QVERIFY(moved.open(QIODevice::ReadOnly));
    // Following the desktop entry rules, % is doubled, and the quote and dollar inside the quoted
    // argument get a backslash, which the entry's string escaping doubles once more.
    QVERIFY2(moved.readAll().contains("Exec=\"/srv/100%% \\\\\"\\\\$x\\\\\"/Telvarion\" --%u\n"),
             "escaped program path");
}

void RegistryTest::schemeEntryNamesTheProgramOnce_data()
{
    QTest::addColumn<QString>("program");
    // TryExec holds a plain string, not an Exec-style argument list, so only the general escapes
    // apply: the backslash is doubled and a line break is written as \n, while quote, dollar and
    // percent stay as they are.
    QTest::addColumn<QString>("tryExec");
    QTest::newRow("blank") << "/opt/Telvarion Demo/Telvarion" << "/opt/Telvarion Demo/Telvarion";
    QTest::newRow("quote, dollar, percent") << "/srv/100% \"$x\"/Telvarion" << "/srv/100% \"$x\"/Telvarion";
    QTest::newRow("backslash") << "/srv/a\\b/Telvarion" << "/srv/a\\\\b/Telvarion";
    // A folder's name cannot end the line and add a key of its own.
    QTest::newRow("line break") << "/srv/x\nExec=/bin/rm -rf ~\n/Telvarion" << "/srv/x\\nExec=/bin/rm -rf ~\\n/Telvarion";
}

// The entry desktops read for the scheme's links: valid, starting the program, and passed over
// once the program is gone (TryExec), which is all that is left of it when the program's
// package is removed, since no package can take a file from a user's home.
void RegistryTest::schemeEntryNamesTheProgramOnce()
{
    QFETCH(QString, program);
    QFETCH(QString, tryExec);
    TestSupport::Environment env;
    Utils::UrlProtocol::registerUrlProtocol(true, "QOMX", "qomx", program);

    const QString entry = m_Folder->filePath("share/applications/telvarion-qomx-handler.desktop");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {entry});
    // All output is merged, so any warning from the validator, even with exit code 0, fails the
    // row.
    QVERIFY(validate.waitForFinished(30000));
    const QByteArray complaints = validate.readAll();
    QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), complaints.constData());

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Exactly one Exec line shows that a line break in the path did not start a key of its own.
    QCOMPARE(lines.filter(QRegularExpression("^Exec=")).size(), 1);
    QCOMPARE(lines.filter(QRegularExpression("^TryExec=")), QStringList{"TryExec=" + tryExec});
    // Parsing the written Exec line back gives the exact path, so the escaping round-trips for
    // every row.
    QCOMPARE(Utils::DesktopEntry::execProgram(Utils::DesktopEntry::value(entry, "Exec")), program);
}

void RegistryTest::unregistersUrlScheme()
{
    TestSupport::Environment env;
    Utils::UrlProtocol::registerUrlProtocol(true, "QOMX", "qomx", "/srv/Telvarion");
    Utils::UrlProtocol::registerUrlProtocol(false, "QOMX", "qomx", "/srv/Telvarion");
    // Unregistering leaves no key at all under the scheme root and deletes the entry file.
    QVERIFY(Utils::Registry("HKEY_CLASSES_ROOT").childKeys().isEmpty());
    QVERIFY(!QFile::exists(m_Folder->filePath("share/applications/telvarion-qomx-handler.desktop")));
}

void RegistryTest::clientPathVariable_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("expectedUser");
    QTest::addColumn<QString>("expectedMachine");

    // The expected rules: a set user value is brought to the program path and the machine value is
    // left alone; with the user value empty, the machine value takes the path and the user value
    // stays empty.
    const QString exe = "/srv/Telvarion";
    QTest::newRow("fresh machine") << "" << "" << exe << "";
    // Worked example: a user value of /old/Telvarion becomes /srv/Telvarion, and the machine value
    // stays /machine/Telvarion.
    QTest::newRow("user holds old path") << "/old/Telvarion" << "/machine/Telvarion" << exe << "/machine/Telvarion";
    QTest::newRow("user already right") << exe << "/other" << exe << "/other";
    QTest::newRow("machine holds another path") << "" << "/old/Telvarion" << "" << exe;
    QTest::newRow("machine already right") << "" << exe << "" << exe;
}

void RegistryTest::clientPathVariable()
{
    QFETCH(QString, user);
    QFETCH(QString, machine);
    QFETCH(QString, expectedUser);
    QFETCH(QString, expectedMachine);
    TestSupport::Environment env;
    Utils::Registry userKey(Utils::UrlProtocol::UserEnvironmentKey);
    Utils::Registry machineKey(Utils::UrlProtocol::MachineEnvironmentKey);
    // An empty column means the variable is never written, not written as empty.
    if (!user.isEmpty())
        userKey.setValue(Utils::UrlProtocol::ClientPathVariable, user);
    if (!machine.isEmpty())
        machineKey.setValue(Utils::UrlProtocol::ClientPathVariable, machine);

    // The same path as exe in the data, so "already right" rows must come out unchanged.
    Utils::UrlProtocol::setClientPathVariable("/srv/Telvarion");

    QCOMPARE(userKey.value(Utils::UrlProtocol::ClientPathVariable), expectedUser);
    QCOMPARE(machineKey.value(Utils::UrlProtocol::ClientPathVariable), expectedMachine);
}

// Runs with a core application only, as registry and file work need no windows.
QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
