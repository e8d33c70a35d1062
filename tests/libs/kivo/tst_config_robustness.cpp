// Configuration files that would stall the start-up: a pipe, an endless device and a
// document built to keep a parser busy. Each is skipped with its log line; the good one
// beside them is still read.

#include <Kivo/ConfigContainer.h>
#include <Kivo/Configuration/BuiltinKey.h>
#include <Kivo/Configuration/Config.h>

#include <Tesk/Bytes.h>
#include <Tesk/Core/Logging/RecordCapture.h>
#include <Tesk/Crypto/Blowfish.h>
#include <Tesk/Xml/Limits.h>
#include <Tesk/Xml/Parser.h>

#include <QtTest>

#include <sys/stat.h>

using Kivo::ConfigContainer;

namespace {

// Builds ciphertext with the built-in key only, returning an empty array if the cipher refuses it.
QByteArray encrypt(const QByteArray& plain)
{
    Tesk::Crypto::Blowfish cipher;
    Tesk::Bytes key;
    key.Copy(Kivo::Configuration::BuiltinKey, Kivo::Configuration::BuiltinKeyLength);
    if (!cipher.Initialize(key, Kivo::Configuration::BuiltinKeyMode))
        return QByteArray();
    return cipher.Encrypt(Tesk::Bytes(plain)).toByteArray();
}

// Puts one value element inside item 72 with count empty attributes. For example, count 2 gives
// <value a0="" a1="">x</value>.
QByteArray manyAttributes(int count)
{
    QByteArray value = "<value";
    for (int i = 0; i < count; ++i)
        value += " a" + QByteArray::number(i) + "=\"\"";
    return "<configuration name=\"Busy\"><item id=\"72\">" + value + ">x</value></item></configuration>";
}

// The configuration and item elements add two levels to the depth <a> levels: 62 gives 64 in all,
// and 63 gives 65.
QByteArray nested(int depth)
{
    return "<configuration name=\"Deep\"><item id=\"1\">" + QByteArray("<a>").repeated(depth)
        + QByteArray("</a>").repeated(depth) + "</item></configuration>";
}

} // namespace

class ConfigRobustnessTest : public QObject
{
    Q_OBJECT

private slots:
    void filesThatWouldStallStartUpAreSkipped_data();
    void filesThatWouldStallStartUpAreSkipped();
    void documentsPastTheLimitsAreRefused_data();
    void documentsPastTheLimitsAreRefused();
};

void ConfigRobustnessTest::filesThatWouldStallStartUpAreSkipped_data()
{
    // kind selects which troublesome file sits beside the good one, and logged is the line
    // expected about it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");

    QTest::newRow("pipe") << "pipe" << "config_pipe.xml refused: it is a pipe";
    QTest::newRow("endless device") << "device" << "config_zero.xml refused: it is a device";
    QTest::newRow("90,000 attributes") << "attributes"
                                       << "config_busy.xml skipped: it is not a configuration (an element has "
                                          "more than 256 attributes)";
}

void ConfigRobustnessTest::filesThatWouldStallStartUpAreSkipped()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    if (kind == "pipe") {
        // Found through a link, as a pipe itself is no file to list.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        // The link carries a config_*.xml name, so the container lists it and then must reject it
        // by what it points to.
        QVERIFY(QFile::link(dir.filePath("pipe"), dir.filePath("config_pipe.xml")));
    } else if (kind == "device") {
        // Reading this device never reaches an end, so the file has to be refused by its type
        // rather than by what it contains.
        QVERIFY(QFile::link("/dev/zero", dir.filePath("config_zero.xml")));
    } else {
        QFile busy(dir.filePath("config_busy.xml"));
        QVERIFY(busy.open(QIODevice::WriteOnly));
        // Without the attribute limit, parsing this many attributes would hold up the reload. The
        // file closes when busy leaves its block, before the reload.
        busy.write(encrypt(manyAttributes(90000)));
    }
    QFile good(dir.filePath("config_good.xml"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(encrypt("<configuration name=\"Good\"><item id=\"5\">true</item></configuration>"));
    // Closed explicitly because good lives until the function ends, and its bytes must be on disk
    // before the reload.
    good.close();

    // Declared before the container, so it is destroyed after the container that points to it.
    Tesk::Crypto::Blowfish decryptor;
    Tesk::Bytes key;
    key.Copy(Kivo::Configuration::BuiltinKey, Kivo::Configuration::BuiltinKeyLength);
    QVERIFY(decryptor.Initialize(key, Kivo::Configuration::BuiltinKeyMode));
    ConfigContainer container;
    container.setDecryptor(&decryptor);
    container.setSearchFolders({folder.path()});
    Tesk::Core::Logging::RecordCapture logs;
    container.reloadConfigFiles();

    QVERIFY2(logs.contains(logged, 4), qPrintable(logged));
    // The troublesome file is skipped, and the good one beside it is still read.
    QCOMPARE(container.configNames(), QStringList{"Good"});
}

void ConfigRobustnessTest::documentsPastTheLimitsAreRefused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("refusal");

    // Each limit is probed from both sides: exactly at the limit is accepted, and one more is
    // refused with the given reason.
    QTest::newRow("attributes at the limit") << manyAttributes(256) << QString();
    QTest::newRow("one attribute past") << manyAttributes(257) << "an element has more than 256 attributes";
    QTest::newRow("nested to the limit") << nested(62) << QString();
    QTest::newRow("one level past") << nested(63) << "elements are nested deeper than 64";
    // Signs and brackets inside quotes, comments, sections and declarations are no markup.
    QTest::newRow("markup in quotes") << QByteArray("<!DOCTYPE configuration [<!ENTITY e \"a=b>\">]>"
                                                    "<configuration name=\"x=y>&gt;\"><!-- <a b=1 c=2> -->"
                                                    "<item id='1'><![CDATA[<a b=\"1\">]]></item></configuration>")
                                      << QString();
}

void ConfigRobustnessTest::documentsPastTheLimitsAreRefused()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, refusal);

    QString error;
    Kivo::Configuration::Config::Document parsed;
    const bool read = Kivo::Configuration::Config::parse(document, parsed, &error);
    // Parsing must succeed exactly when no refusal is expected, and the error must then be the
    // refusal text word for word.
    QCOMPARE(read, refusal.isEmpty());
    if (!read)
        QCOMPARE(error, refusal);
    // What is at the limit is read whole: the value with all its attributes.
    if (QTest::currentDataTag() == QByteArray("attributes at the limit")) {
        const QVariantList entries = parsed.items.value(72).toList();
        QCOMPARE(entries.size(), 1);
        const QVariantMap entry = entries.first().toMap();
        QCOMPARE(entry.value("value").toString(), QString("x"));
        // 256 attribute entries plus the "value" entry.
        QCOMPARE(entry.size(), 256 + 1);
    }

    // The toolkit's reader keeps the same limits, with a logged line.
    Tesk::Core::Logging::RecordCapture logs;
    // Returns a null element on refusal; both readers must agree on what they accept.
    const Tesk::Xml::Element root = Tesk::Xml::Parser::parse(Tesk::Bytes(document));
    QCOMPARE(root.isNull(), !refusal.isEmpty());
    if (!refusal.isEmpty())
        QVERIFY(logs.contains("XML document refused: " + refusal, 4));
}

QTEST_GUILESS_MAIN(ConfigRobustnessTest)
#include "tst_config_robustness.moc"
