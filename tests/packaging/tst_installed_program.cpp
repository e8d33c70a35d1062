#include "Polyphone/supported_phones.h"
#include "support/program_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr const char* DesktopId = "com.marlowane.Telvarion";

// The output of a tool that had to end well, or why it did not. A tool that hangs is ended by
// the test's time limit: packing the build takes minutes on a busy machine under the
// sanitizers, whose programs are several times as large.
QString run(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        *exitCode = -1;
        return program + " did not end: " + process.errorString();
    }
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAll());
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The keys of a desktop entry's main group.
QMap<QString, QString> desktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    bool inMainGroup = false;
    for (const QString& line : fileText(path).split('\n')) {
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        else if (inMainGroup && line.contains('='))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return keys;
}

} // namespace

class InstalledProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void launcherEntry();
    void pagesTheDemoNamesAreInstalled();
    void iconAtEachSize_data();
    void iconAtEachSize();
    void metainfo();
    void udevRuleTagsTheSupportedPhones();
    void commandStartsTheProgramAndHandsLinksOver();
    void debianPackage();

private:
    QString installed(const QString& relative) const { return m_Prefix.filePath(relative); }

    QTemporaryDir m_Prefix;
};

void InstalledProgramTest::initTestCase()
{
    QVERIFY(m_Prefix.isValid());
    int exitCode = 0;
    const QString output = run(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", m_Prefix.path()}, &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
}

void InstalledProgramTest::launcherEntry()
{
    const QString entry = installed(QString("share/applications/%1.desktop").arg(DesktopId));
    QVERIFY(QFile::exists(entry));
    int exitCode = 0;
    const QString complaints = run("desktop-file-validate", {entry}, &exitCode);
    QVERIFY2(exitCode == 0 && complaints.isEmpty(), qPrintable(complaints));

    const QMap<QString, QString> keys = desktopEntry(entry);
    // The command it runs is the installed one, which turns a link the desktop hands over
    // into the program's own argument.
    QCOMPARE(keys.value("Exec"), QString("telvarion %u"));
    // Once the package is removed the desktop passes over an entry a user copied or kept.
    QCOMPARE(keys.value("TryExec"), QString("telvarion"));
    QVERIFY(QFileInfo(installed("bin/telvarion")).isExecutable());
    QCOMPARE(keys.value("Icon"), QString(DesktopId));
    QCOMPARE(keys.value("Categories"), QString("Network;Telephony;InstantMessaging;"));
    QCOMPARE(keys.value("MimeType"), QString("x-scheme-handler/qomx;x-scheme-handler/callto;"));
    // The windows' class is the application's name, the first line of its identity file.
    const QString identity = fileText(installed(QString(INSTALL_DIR) + "/application_name.txt"));
    QVERIFY(!identity.isEmpty());
    QCOMPARE(keys.value("StartupWMClass"), identity.section('\n', 0, 0).trimmed());
}

void InstalledProgramTest::pagesTheDemoNamesAreInstalled()
{
    // A configuration item naming a page by a path (with what the link fills in after "?")
    // is a page shipped in the program's folder.
    const QRegularExpression page(R"re(<item id="(\d+)">([\w./-]+\.html)(\?[^<]*)?</item>)re");
    const QString config = fileText(DEMO_CONFIG);
    QVERIFY(!config.isEmpty());
    int pages = 0;
    for (auto match = page.globalMatch(config); match.hasNext(); ++pages) {
        const QRegularExpressionMatch item = match.next();
        const QString path = installed(QString(INSTALL_DIR) + '/' + item.captured(2));
        QVERIFY2(QFileInfo(path).isFile(), qPrintable("item " + item.captured(1) + ": no " + path));
    }
    QVERIFY(pages > 0);
}

void InstalledProgramTest::iconAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void InstalledProgramTest::iconAtEachSize()
{
    QFETCH(int, size);
    const QImage icon(installed(QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(DesktopId)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // Drawn, not blank: the corner is clear and the middle is not.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void InstalledProgramTest::metainfo()
{
    const QString metainfo = installed(QString("share/metainfo/%1.metainfo.xml").arg(DesktopId));
    QVERIFY(QFile::exists(metainfo));
    int exitCode = 0;
    const QString report = run("appstreamcli", {"validate", "--no-net", metainfo}, &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(report));
    const QString text = fileText(metainfo);
    QVERIFY(text.contains(QString("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(DesktopId)));
    QVERIFY(text.contains("<binary>telvarion</binary>"));
}

void InstalledProgramTest::udevRuleTagsTheSupportedPhones()
{
    const QString rule = fileText(installed("lib/udev/rules.d/70-telvarion-desk-phones.rules"));
    QVERIFY(!rule.isEmpty());
    const QRegularExpression phoneLine(R"re(^SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", )re"
                                       R"re(ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re");
    QSet<QString> tagged;
    for (const QString& line : rule.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#'))
            continue;
        const QRegularExpressionMatch match = phoneLine.match(line);
        QVERIFY2(match.hasMatch(), qPrintable("not a phone's line: " + line));
        tagged.insert(match.captured(1) + ':' + match.captured(2));
    }
    QSet<QString> supported;
    for (const Connector::SupportedPhone& phone : Connector::SupportedPhones)
        supported.insert(QString::asprintf("%04x:%04x", phone.vendorId, phone.productId));
    QCOMPARE(tagged, supported);
}

void InstalledProgramTest::commandStartsTheProgramAndHandsLinksOver()
{
    TestSupport::ProgramHome home;
    QVERIFY(home.isValid());
    QVERIFY(home.enableLogging());
    QProcess first;
    first.setProcessEnvironment(home.environment());
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(installed("bin/telvarion"), QStringList());
    QVERIFY(first.waitForStarted(30000));
    const auto stopFirst = qScopeGuard([&] {
        first.kill();
        first.waitForFinished(30000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(home.logText().contains("Application initialization is complete"), 60000);
    // Its records name their source files from the project's root, not from the builder's folder.
    QVERIFY(home.logText().contains(" ui/pc/application.cpp:"));
    QVERIFY(!home.logText().contains(SOURCE_DIR));
    // It runs from the installed program folder: that is what it registers for its links.
    const QString program = installed(QString(INSTALL_DIR) + "/Telvarion");
    const QString schemeEntry = home.path("share/applications/telvarion-qomx-handler.desktop");
    const QMap<QString, QString> schemeKeys = desktopEntry(schemeEntry);
    QCOMPARE(schemeKeys.value("Exec"), '"' + program + "\" --%u");
    // The package cannot take this entry from the user's home: once the program is gone,
    // TryExec makes the desktops pass over it.
    QCOMPARE(schemeKeys.value("TryExec"), program);
    int exitCode = 0;
    const QString complaints = run("desktop-file-validate", {schemeEntry}, &exitCode);
    QVERIFY2(exitCode == 0 && complaints.isEmpty(), qPrintable(complaints));

    // A link as the desktop hands it over (Exec=telvarion %u) reaches the running program.
    QProcess second;
    second.setProcessEnvironment(home.environment());
    second.start(installed("bin/telvarion"), {"qomx:bGluaw=="});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(home.logText().contains("Keeping the link until signed in: bGluaw=="), 30000);

    // Several arguments reach it as one text, a blank between each and nothing more, up to the
    // largest hand-off (1 MiB of UTF-16); each argument keeps within what the system passes.
    const int largest = 1024 * 1024 / 2;
    QStringList arguments{"--qomx:" + QString(130993, 'a'), QString(131000, 'b'), QString(131000, 'c'),
                          QString(131000, 'd')};
    arguments << QString(largest - 4 * 131000 - arguments.size(), 'e');
    QCOMPARE(arguments.join(' ').size(), largest);
    QProcess third;
    third.setProcessEnvironment(home.environment());
    third.start(installed("bin/telvarion"), arguments);
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        home.logText().contains(QString("Link of %1 characters kept until signed in").arg(largest - 7)), 30000);
    QCOMPARE(first.state(), QProcess::Running);
}

void InstalledProgramTest::debianPackage()
{
    // The package of this build, packed apart from the build folder.
    QTemporaryDir output;
    QVERIFY(output.isValid());
    int exitCode = 0;
    const QString log = run(CPACK_COMMAND, {"-G", "DEB", "-B", output.path(), "--config", BUILD_DIR "/CPackConfig.cmake"},
                            &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(log));
    const QStringList packages = QDir(output.path()).entryList({"telvarion_*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    const QString package = output.filePath(packages.first());

    const QString maintainer = run("dpkg-deb", {"--field", package, "Maintainer"}, &exitCode).trimmed();
    QCOMPARE(exitCode, 0);
    QVERIFY2(QRegularExpression(R"(^\S.* <[^@<>\s]+@[^@<>\s]+\.[a-z]+>$)").match(maintainer).hasMatch(),
             qPrintable("no address: " + maintainer));

    // Each dependency once, whether it was worked out from the linked libraries or named.
    const QString depends = run("dpkg-deb", {"--field", package, "Depends"}, &exitCode).trimmed();
    QCOMPARE(exitCode, 0);
    QStringList names;
    for (const QString& relation : depends.split(',', Qt::SkipEmptyParts))
        names << relation.trimmed().section(' ', 0, 0);
    for (const QString& name : names)
        QVERIFY2(names.count(name) == 1, qPrintable(name + " more than once in " + depends));
    // What the program loads at run time without a link, and the Qt declarative release
    // whose private scene-graph layout it reads.
    for (const QString& needed : QStringList{"qml-module-qtquick2", "libqt5multimedia5-plugins", "fonts-liberation2", QT_QUICK_ABI})
        QVERIFY2(names.contains(needed), qPrintable(needed + QString(" missing from ") + depends));
}

QTEST_GUILESS_MAIN(InstalledProgramTest)
#include "tst_installed_program.moc"
