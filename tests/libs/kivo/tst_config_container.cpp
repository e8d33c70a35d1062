/*
 * Checks how ConfigContainer finds, decrypts, names and keeps configuration files. Before each
 * test slot, init builds a fresh temporary tree, a decryptor keyed with the built-in key, and a
 * container that searches three folders. Each test then writes files encrypted by the helpers
 * below, calls reloadConfigFiles, and inspects the names, values, current configuration and
 * captured log lines. The container needs its decryptor and search folders set before any reload.
 * The last test shows what an unset decryptor does.
 */
#include <Kivo/ConfigContainer.h>
#include <Kivo/Configuration/BuiltinKey.h>

#include <Tesk/Bytes.h>
#include <Tesk/Core/Logging/RecordCapture.h>
#include <Tesk/Crypto/Blowfish.h>

#include <QtTest>

using Kivo::ConfigContainer;
using Tesk::Core::Logging::RecordCapture;

namespace {

// The smallest document the container accepts: a named root with one item 5, whose text lets two
// files with the same name be told apart. The two-argument arg fills %1 and %2 in one pass, so a
// name containing "%2" is not substituted a second time.
QByteArray document(const QString& name, const QString& item5 = "true")
{
    return QStringLiteral("<configuration name=\"%1\"><item id=\"5\">%2</item></configuration>")
        .arg(name, item5)
        .toUtf8();
}

// Returns an empty array when the cipher refuses the key, which the container then meets as an
// empty file.
QByteArray encrypt(const QByteArray& plain, const QByteArray& key)
{
    Tesk::Crypto::Blowfish cipher;
    Tesk::Bytes keyBytes(key);
    if (!cipher.Initialize(keyBytes, Kivo::Configuration::BuiltinKeyMode))
        return QByteArray();
    return cipher.Encrypt(Tesk::Bytes(plain)).toByteArray();
}

// The explicit length keeps every key byte, including zero bytes that would otherwise end a C
// string early.
QByteArray builtinKey()
{
    return QByteArray(reinterpret_cast<const char*>(Kivo::Configuration::BuiltinKey),
                      Kivo::Configuration::BuiltinKeyLength);
}

// Produces files that the container's decryptor from init can read.
QByteArray encrypt(const QByteArray& plain)
{
    return encrypt(plain, builtinKey());
}

} // namespace

class TestConfigContainer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findsConfigurationsInEveryFolder();
    void fileNamesCompareExactly();
    void corruptFileIsSkippedWithLogLine_data();
    void corruptFileIsSkippedWithLogLine();
    void firstFoundNameWins();
    void choosingConfiguration();
    void reloadKeepsObjectsOfRemainingConfigurations();
    void withoutDecryptorNothingIsRead();

private:
    void write(const QString& relativePath, const QByteArray& bytes);

    // Replaced in each init, so every test starts with an empty tree and the previous one is
    // removed.
    std::unique_ptr<QTemporaryDir> m_Root;
    // A member, so the address handed to the container in init stays valid for as long as the
    // container exists.
    Tesk::Crypto::Blowfish m_Decryptor;
    // Declared after m_Decryptor, so it is destroyed first and never outlives the decryptor it
    // points to.
    std::unique_ptr<ConfigContainer> m_Container;
};

void TestConfigContainer::init()
{
    m_Root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Root->isValid());
    QDir root(m_Root->path());
    // mkpath creates the missing parents, so "top" exists as well and can hold files one level
    // above bin.
    QVERIFY(root.mkpath("data") && root.mkpath("top/bin"));
    Tesk::Bytes key;
    key.Copy(Kivo::Configuration::BuiltinKey, Kivo::Configuration::BuiltinKeyLength);
    QVERIFY(m_Decryptor.Initialize(key, Kivo::Configuration::BuiltinKeyMode));
    m_Container = std::make_unique<ConfigContainer>();
    m_Container->setDecryptor(&m_Decryptor);
    // The folder order sets the order of configNames and decides which file wins a duplicate name.
    // The third entry resolves to "top".
    m_Container->setSearchFolders({root.filePath("data"), root.filePath("top/bin"), root.filePath("top/bin/..")});
}

void TestConfigContainer::write(const QString& relativePath, const QByteArray& bytes)
{
    QFile file(m_Root->filePath(relativePath));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void TestConfigContainer::findsConfigurationsInEveryFolder()
{
    write("data/config_user.xml", encrypt(document("User")));
    write("top/bin/config_b.xml", encrypt(document("Shipped B", "false")));
    write("top/bin/config_a.xml", encrypt(document("Shipped A")));
    write("top/config_above.xml", encrypt(document("Above")));
    m_Container->reloadConfigFiles();

    // Folder order comes first, then file name within a folder: config_a precedes config_b
    // although b was written first. "Above" is reached through "top/bin/..". With nothing chosen,
    // the first name becomes current.
    QCOMPARE(m_Container->configNames(), QStringList({"User", "Shipped A", "Shipped B", "Above"}));
    QCOMPARE(m_Container->currentConfig()->getName(), QStringLiteral("User"));
    const auto* shippedB = m_Container->config("Shipped B");
    QVERIFY(shippedB);
    // The expected path is canonical, with symbolic links and ".." resolved, because that is how
    // the container reports it.
    QCOMPARE(shippedB->getPath(), QFileInfo(m_Root->filePath("top/bin/config_b.xml")).canonicalFilePath());
    QCOMPARE(shippedB->value(5).toBool(), false);
    QCOMPARE(m_Container->config("Above")->value(5).toBool(), true);
}

void TestConfigContainer::fileNamesCompareExactly()
{
    const QByteArray bytes = encrypt(document("Taken"));
    write("top/bin/config.xml", bytes);
    // Each name differs from the accepted config*.xml form by letter case, extension case, a
    // leading prefix, a trailing suffix or a missing dot. Only the plain config.xml is read.
    for (const char* name : {"Config_a.xml", "config_b.XML", "myconfig.xml", "config_c.xml.bak", "configxml"})
        write(QStringLiteral("top/bin/") + name, encrypt(document(name)));
    m_Container->reloadConfigFiles();
    QCOMPARE(m_Container->configNames(), QStringList({"Taken"}));
}

void TestConfigContainer::corruptFileIsSkippedWithLogLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("logText");
    const QString undecryptable = "skipped: it does not decrypt";
    const QString noConfiguration = "skipped: it is not a configuration";
    // "Empty" and plain XML both fail decryption. 21 bytes is not a multiple of Blowfish's 8-byte
    // block, so the ciphertext ends partway through a block.
    QTest::newRow("empty") << QByteArray() << undecryptable;
    QTest::newRow("plain text") << document("Plain") << undecryptable;
    QTest::newRow("cut short") << encrypt(document("Cut")).left(21) << undecryptable;
    // A wrong key is caught by the padding check, or now and then only by the parser.
    QTest::newRow("other key") << encrypt(document("Other"), QByteArray(56, 'k')) << "skipped: it ";
    QTest::newRow("not xml") << encrypt("just some words") << noConfiguration;
    QTest::newRow("broken xml") << encrypt(document("Broken").left(30)) << noConfiguration;
    // Encryption padding never shrinks the data, so MaxFileSize + 1 bytes of plain text give a
    // file above the limit.
    QTest::newRow("too large") << encrypt(QByteArray(ConfigContainer::MaxFileSize + 1, ' ') + document("Big"))
                               << "refused: it is larger than";
}

void TestConfigContainer::corruptFileIsSkippedWithLogLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logText);
    write("top/bin/config_bad.xml", bytes);
    write("top/bin/config_good.xml", encrypt(document("Good")));
    // Created before the reload so it catches the lines that the reload logs.
    RecordCapture capture;

    m_Container->reloadConfigFiles();

    // The bad file sorts before the good one, yet the good one is still read.
    QCOMPARE(m_Container->configNames(), QStringList({"Good"}));
    const QString badPath = QFileInfo(m_Root->filePath("top/bin/config_bad.xml")).canonicalFilePath();
    QVERIFY2(capture.contains(badPath + " " + logText, Tesk::Core::Logging::LevelError),
             qPrintable(logText));
}

void TestConfigContainer::firstFoundNameWins()
{
    // The data folder is searched first, so its "Demo" with item 5 false wins even though the file
    // names differ.
    write("data/config_mine.xml", encrypt(document("Demo", "false")));
    write("top/bin/config_demo.xml", encrypt(document("Demo", "true")));
    RecordCapture capture;
    m_Container->reloadConfigFiles();
    QCOMPARE(m_Container->configNames(), QStringList({"Demo"}));
    QCOMPARE(m_Container->currentConfig()->value(5).toBool(), false);
    QVERIFY(capture.contains("skipped: the configuration Demo was read from"));
}

void TestConfigContainer::choosingConfiguration()
{
    write("top/bin/config_a.xml", encrypt(document("A")));
    write("top/bin/config_b.xml", encrypt(document("B")));
    m_Container->reloadConfigFiles();

    QVERIFY(m_Container->setCurrentConfig("B"));
    QCOMPARE(m_Container->currentConfig()->getName(), QStringLiteral("B"));
    // Choosing the configuration that is already current still succeeds.
    QVERIFY(m_Container->setCurrentConfig("B"));

    // Names compare case-sensitively, an empty name is refused, and a refused choice leaves the
    // current configuration as it was.
    QVERIFY(!m_Container->setCurrentConfig("b"));
    QVERIFY(!m_Container->setCurrentConfig(QString()));
    QCOMPARE(m_Container->currentConfig()->getName(), QStringLiteral("B"));
}

void TestConfigContainer::reloadKeepsObjectsOfRemainingConfigurations()
{
    write("top/bin/config_a.xml", encrypt(document("A", "false")));
    write("top/bin/config_b.xml", encrypt(document("B")));
    m_Container->reloadConfigFiles();
    QVERIFY(m_Container->setCurrentConfig("B"));
    Kivo::Configuration::Config* a = m_Container->config("A");
    QPointer<Kivo::Configuration::Config> b = m_Container->config("B");

    write("top/bin/config_a.xml", encrypt(document("A", "true")));
    QVERIFY(QFile::remove(m_Root->filePath("top/bin/config_b.xml")));
    m_Container->reloadConfigFiles();

    QCOMPARE(m_Container->configNames(), QStringList({"A"}));
    QCOMPARE(m_Container->config("A"), a);
    QVERIFY(a->value(5).toBool());
    // The chosen configuration is gone: the first one takes its place, the old object goes.
    QCOMPARE(m_Container->currentConfig(), a);
    // QTRY_VERIFY keeps the event loop running until its timeout, so the check also passes when
    // deletion is deferred to the event loop.
    QTRY_VERIFY(b.isNull());
}

void TestConfigContainer::withoutDecryptorNothingIsRead()
{
    write("top/bin/config_a.xml", encrypt(document("A")));
    // No setDecryptor call, so the encrypted file is found but cannot be read.
    ConfigContainer container;
    container.setSearchFolders({m_Root->filePath("top/bin")});
    RecordCapture capture;
    container.reloadConfigFiles();
    QVERIFY(container.configNames().isEmpty());
    QVERIFY(!container.currentConfig());
    QVERIFY(capture.contains("there is no decryptor", Tesk::Core::Logging::LevelError));
}

QTEST_GUILESS_MAIN(TestConfigContainer)
#include "tst_config_container.moc"
