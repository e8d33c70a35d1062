/*
 * Checks how Tesk::Bytes holds bytes and compares them. Copy takes bytes of its own while Use only
 * points at the caller's buffer, so a later change to the source shows through a view but not
 * through a copy. A Bytes is null or empty depending on how it was filled, and a refused Copy
 * leaves a logged line. The ASCII compare ignores case for letters only and is checked in both
 * directions. RecordCapture collects the log records written while a test runs, so the test can
 * check what was logged.
 */
#include <Tesk/Bytes.h>
#include <Tesk/Core/Logging/ApacheLogger.h>

#include <QtTest>

using Tesk::Bytes;

class TestBytes : public QObject
{
    Q_OBJECT

private slots:
    void copyOwnsUseViews();
    void nullAndEmpty();
    void caseInsensitiveAsciiCompare_data();
    void caseInsensitiveAsciiCompare();
};

void TestBytes::copyOwnsUseViews()
{
    // The source holds a zero byte, so its length is given as 4 and not measured; measuring would
    // stop at the zero.
    char source[] = {'k', '\0', 'e', 'y'};
    Bytes copied;
    copied.Copy(reinterpret_cast<const unsigned char*>(source), 4);
    Bytes viewed;
    viewed.Use(source, 4);
    QCOMPARE(copied.Length(), 4);
    // Equality goes by content: the copy has a buffer of its own yet equals the view.
    QVERIFY(copied == viewed);
    // Use keeps the caller's pointer itself, so the view sees later writes to the source.
    QVERIFY(viewed.Ptr() == reinterpret_cast<const unsigned char*>(source));

    // Once the source changes, only the view follows it, so copy and view stop being equal.
    source[0] = 'K';
    QCOMPARE(viewed.Ptr()[0], (unsigned char)'K');
    QCOMPARE(copied.Ptr()[0], (unsigned char)'k');
    QVERIFY(copied != viewed);
    // An owning copy survives its source.
    QCOMPARE(viewed.toByteArray(), QByteArray("K\0ey", 4));
}

void TestBytes::nullAndEmpty()
{
    // The calls before the next blank line must log nothing; only the two refused copies after it
    // log.
    Tesk::Core::Logging::RecordCapture capture;
    QVERIFY(Bytes().isNull());
    QVERIFY(Bytes().isEmpty());
    // A real pointer with length zero gives an empty Bytes that is not null, yet it still equals a
    // default one, so equality ignores nullness.
    QVERIFY(!Bytes().Use("", 0).isNull());
    QVERIFY(Bytes().Use("", 0).isEmpty());
    QVERIFY(Bytes() == Bytes().Use("", 0));
    // Length -1 means "measure up to the terminating zero": "text" gives 4.
    QCOMPARE(Bytes().Use("text", -1).Length(), 4);
    QVERIFY(Bytes().Use(nullptr, 3).isNull());
    QVERIFY(capture.records().isEmpty());

    // Copy refuses a null pointer and a negative length, where Use would measure. Each refusal
    // leaves a null Bytes and one log record, so the test counts exactly 2.
    QVERIFY(Bytes().Copy(static_cast<const char*>(nullptr), 5).isNull());
    QVERIFY(Bytes().Copy("abc", -1).isNull());
    QCOMPARE(capture.count(QStringLiteral("Refusing to copy"), 4), 2);
}

void TestBytes::caseInsensitiveAsciiCompare_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("Sip") << QByteArray("Sip") << true;
    QTest::newRow("case differs") << QByteArray("SIP:Alice@Host") << QByteArray("sip:alice@host") << true;
    QTest::newRow("prefix") << QByteArray("sip") << QByteArray("sips") << false;
    // A zero byte does not end the compare: the bytes after it ('B' against 'c') still decide.
    QTest::newRow("past a zero byte") << QByteArray("a\0B", 3) << QByteArray("a\0c", 3) << false;
    // These bytes lie above 0x7f. They are compared exactly, with no case folding.
    QTest::newRow("non-ASCII stays exact") << QByteArray("\xc3\xa4") << QByteArray("\xc3\x84") << false;
    // Each pair is 0x20 apart, as 'A' and 'a' are, but neither byte is a letter, so the pair must
    // not match.
    QTest::newRow("letters vs neighbours") << QByteArray("@[") << QByteArray("`{") << false;
    QTest::newRow("the last letter") << QByteArray("Z") << QByteArray("z") << true;
    QTest::newRow("the first letter") << QByteArray("A") << QByteArray("a") << true;
    QTest::newRow("every letter") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                                  << true;
    QTest::newRow("every letter, cases mixed") << QByteArray("aBcDeFgHiJkLmNoPqRsTuVwXyZ")
                                               << QByteArray("AbCdEfGhIjKlMnOpQrStUvWxYz") << true;
    // The bytes just before and after each run of letters are no letters of any case.
    QTest::newRow("before A and before a") << QByteArray("@") << QByteArray("`") << false;
    QTest::newRow("after Z and after z") << QByteArray("[") << QByteArray("{") << false;
    QTest::newRow("before a and A") << QByteArray("`") << QByteArray("A") << false;
    QTest::newRow("after z and Z") << QByteArray("{") << QByteArray("Z") << false;
    // A null array and an empty one compare equal, as in nullAndEmpty.
    QTest::newRow("both empty") << QByteArray() << QByteArray("") << true;
}

void TestBytes::caseInsensitiveAsciiCompare()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(bool, equal);
    // Each pair is compared both ways round, so the compare must be symmetric.
    QCOMPARE(Bytes(left).caseInsensitiveAsciiCompare(Bytes(right)), equal);
    QCOMPARE(Bytes(right).caseInsensitiveAsciiCompare(Bytes(left)), equal);
}

QTEST_GUILESS_MAIN(TestBytes)
#include "tst_bytes.moc"
