// Text that others chose, as a log line or a terminal shows it: nothing in it steers the
// terminal, starts a line of its own or turns the text around, and all else is as it was.
#include <Tesk/Printable.h>

#include <QtTest>

class PrintableTest : public QObject
{
    Q_OBJECT

private slots:
    // Text is checked as a QString and as UTF-8 bytes; bytes are also checked where they are not
    // valid UTF-8.
    void textShowsWhatWouldSteerEscaped_data();
    void textShowsWhatWouldSteerEscaped();
    void bytesShowWhatIsNoTextEscaped_data();
    void bytesShowWhatIsNoTextEscaped();
};

void PrintableTest::textShowsWhatWouldSteerEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain, other scripts, emoji") << QString::fromUtf8("Jos\xc3\xa9 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xf0\x9f\x98\x80")
                                                 << QString::fromUtf8("Jos\xc3\xa9 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xf0\x9f\x98\x80");
    // The newline shows as \x0a, so the text cannot start a log line that looks like one of the
    // program's own.
    QTest::newRow("a line of its own") << "Bob\n2024-01-01 [ERROR] forged" << "Bob\\x0a2024-01-01 [ERROR] forged";
    // The escape byte and BEL show escaped, so a terminal never acts on the sequence.
    QTest::newRow("a terminal's title") << "\x1b]0;owned\x07" << "\\x1b]0;owned\\x07";
    QTest::newRow("carriage return, tab, delete") << QString("a\rb\tc") + QChar(0x7f) << "a\\x0db\\x09c\\x7f";
    // C1 controls show as \x with two hex digits, just as ASCII controls do.
    QTest::newRow("a C1 control") << QString("a") + QChar(0x9b) + "2J" << "a\\x9b2J";
    QTest::newRow("right-to-left override") << QString("inv") + QChar(0x202e) + "fdp.sh" << "inv\\u202efdp.sh";
    QTest::newRow("isolates and marks") << QString(QChar(0x2066)) + QChar(0x2069) + QChar(0x200f) + QChar(0x061c)
                                        << "\\u2066\\u2069\\u200f\\u061c";
    QTest::newRow("line and paragraph separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029)
                                                   << "a\\u2028b\\u2029";
    // A NUL character shows as \x00 rather than ending the text.
    QTest::newRow("NUL") << QString(QChar(0)) << "\\x00";
}

void PrintableTest::textShowsWhatWouldSteerEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // printable and printableBytes must give the same result for the same text, whichever form it
    // arrives in.
    QCOMPARE(Tesk::printable(text), shown);
    // The same text as bytes shows the same.
    QCOMPARE(Tesk::printableBytes(text.toUtf8()), shown);
}

void PrintableTest::bytesShowWhatIsNoTextEscaped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // Bytes that are not valid UTF-8 show one \xNN per byte and are never decoded.
    QTest::newRow("not UTF-8") << QByteArray("a\xff\xfe" "b") << "a\\xff\\xfeb";
    // A multi-byte sequence cut off at the end shows each of its bytes escaped.
    QTest::newRow("a character cut short") << QByteArray("ok \xe2\x80") << "ok \\xe2\\x80";
    QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << "\\xc0\\xaf";
    QTest::newRow("an overlong newline") << QByteArray("\xe0\x80\x8a") << "\\xe0\\x80\\x8a";
    QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << "\\xed\\xa0\\x80";
    QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << "\\xf4\\x90\\x80\\x80";
    // Valid UTF-8 for a character that steers the display is escaped by its code point, as it is
    // in text, not by its bytes.
    QTest::newRow("an override, as bytes") << QByteArray("x\xe2\x80\xaey") << "x\\u202ey";
    // The same holds for a C1 control in valid UTF-8: it shows as \x9b, not as two escaped bytes.
    QTest::newRow("a C1 control, as bytes") << QByteArray("\xc2\x9b") << "\\x9b";
    // A valid four-byte sequence passes through unchanged.
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << QString::fromUtf8("\xf0\x9f\x98\x80");
}

void PrintableTest::bytesShowWhatIsNoTextEscaped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(Tesk::printableBytes(bytes), shown);
}

QTEST_GUILESS_MAIN(PrintableTest)
#include "tst_printable.moc"
