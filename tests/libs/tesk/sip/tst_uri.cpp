/*
 * Tests SIP address parsing and percent-decoding with Qt Test's data-driven pattern: each slot
 * ending in _data fills a table of named rows, and Qt Test then runs the slot of the same name
 * once per row, with QFETCH reading that row's columns. The parse checks take text apart with
 * Uri::parse, compare its parts, and write it back with toString, either bare (false) or full
 * (true). The bare form keeps only the address, and the full form also keeps the display name and
 * the fields after the bracket. The reject rows expect a null result and a logged message. The
 * decode rows call UrlDecode directly.
 */
#include <Tesk/Core/Logging/ApacheLogger.h>
#include <Tesk/Sip/Uri.h>

#include <QtTest>

using Tesk::Bytes;
using Tesk::Core::Logging::RecordCapture;
using Tesk::Sip::Uri;
using Tesk::Sip::UriPtr;

// Qt Test calls each private slot in the order it is declared here, so every _data slot must be
// declared with the slot it feeds.
class TestSipUri : public QObject
{
    Q_OBJECT

private slots:
    void parsesForms_data();
    void parsesForms();
    void userInfoEndsAtTheLastAt_data();
    void userInfoEndsAtTheLastAt();
    void parametersAndHeaders();
    void rejectsNonAddresses_data();
    void rejectsNonAddresses();
    void urlDecode_data();
    void urlDecode();
};

void TestSipUri::parsesForms_data()
{
    // Values are streamed into newRow in this column order, and QFETCH must repeat each name with
    // the same type, or the fetch fails at run time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasDisplayName");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("bare");
    QTest::addColumn<QString>("full");

    // A port of 0 in these rows means the text gave no port, and neither written form shows one
    // then.
    QTest::newRow("addr-spec") << "sip:alice@example.com" << false << "" << "alice" << "example.com" << 0
                               << "sip:alice@example.com" << "sip:alice@example.com";
    QTest::newRow("angle brackets only") << "<sip:bob@10.0.0.1:5070>" << false << "" << "bob" << "10.0.0.1" << 5070
                                         << "sip:bob@10.0.0.1:5070" << "sip:bob@10.0.0.1:5070";
    // An unquoted name comes back quoted in the full form, so the full form differs from the input
    // here.
    QTest::newRow("token display name") << "Alice Smith <sip:alice@example.com>" << true << "Alice Smith" << "alice"
                                        << "example.com" << 0 << "sip:alice@example.com"
                                        << "\"Alice Smith\" <sip:alice@example.com>";
    // In C++ escapes the wire text is "Smith, \"Al\"" and the parsed name is Smith, "Al"; the full
    // form quotes it again and keeps ;tag=9f after the bracket, while the bare form drops it.
    QTest::newRow("quoted with escapes and tag")
        << "\"Smith, \\\"Al\\\"\" <sips:al@example.com>;tag=9f" << true << "Smith, \"Al\"" << "al" << "example.com" << 0
        << "sips:al@example.com" << "\"Smith, \\\"Al\\\"\" <sips:al@example.com>;tag=9f";
    // An empty quoted name still counts as a display name: DisplayName is empty but not null,
    // unlike in the rows without quotes.
    QTest::newRow("empty quoted name") << "\"\" <sip:x@h>" << true << "" << "x" << "h" << 0 << "sip:x@h"
                                       << "\"\" <sip:x@h>";
    QTest::newRow("utf-8 name") << QString::fromUtf8("J\xc3\xbcrgen <sip:j@h>") << true
                                << QString::fromUtf8("J\xc3\xbcrgen") << "j" << "h" << 0 << "sip:j@h"
                                << QString::fromUtf8("\"J\xc3\xbcrgen\" <sip:j@h>");
    // The scheme is written in lower case whatever case it came in.
    QTest::newRow("upper-case scheme") << "SIP:carol@h" << false << "" << "carol" << "h" << 0 << "sip:carol@h"
                                       << "sip:carol@h";
    // Text without a scheme is read as sip:, and the written forms add it.
    QTest::newRow("no scheme") << "dave@example.com" << false << "" << "dave" << "example.com" << 0
                               << "sip:dave@example.com" << "sip:dave@example.com";
    QTest::newRow("host only with port") << "example.com:5060" << false << "" << "" << "example.com" << 5060
                                         << "sip:example.com:5060" << "sip:example.com:5060";
    QTest::newRow("highest port") << "sip:alice@example.com:65535" << false << "" << "alice" << "example.com" << 65535
                                  << "sip:alice@example.com:65535" << "sip:alice@example.com:65535";
    // The brackets around an IPv6 host stay part of Host, and only the colon after ']' starts the
    // port.
    QTest::newRow("lowest port, IPv6") << "<sip:[2001:db8::1]:1>" << false << "" << "" << "[2001:db8::1]" << 1
                                       << "sip:[2001:db8::1]:1" << "sip:[2001:db8::1]:1";
    QTest::newRow("host only with the highest port") << "example.com:65535" << false << "" << "" << "example.com"
                                                     << 65535 << "sip:example.com:65535" << "sip:example.com:65535";
    // A tel: number lands in Username and leaves Host empty.
    QTest::newRow("telephone number") << "<tel:+4930123456>" << false << "" << "+4930123456" << "" << 0
                                      << "tel:+4930123456" << "tel:+4930123456";
    // Parsing leaves the user's escapes as they came; they are not decoded.
    QTest::newRow("escaped user and IPv6") << "sip:%2B49%20123@[2001:db8::1]:5061" << false << "" << "%2B49%20123"
                                           << "[2001:db8::1]" << 5061 << "sip:%2B49%20123@[2001:db8::1]:5061"
                                           << "sip:%2B49%20123@[2001:db8::1]:5061";
}

void TestSipUri::parsesForms()
{
    QFETCH(QString, text);
    QFETCH(bool, hasDisplayName);
    QFETCH(QString, displayName);
    QFETCH(QString, username);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, bare);
    QFETCH(QString, full);

    const UriPtr uri = Uri::parse(text);
    QVERIFY(uri);
    // Null and empty are told apart here, because the empty-quoted-name row has a name that is
    // empty but present.
    QCOMPARE(!uri->DisplayName().isNull(), hasDisplayName);
    QCOMPARE(uri->DisplayName().toQString(), hasDisplayName ? displayName : QString());
    QCOMPARE(uri->Username().toQString(), username);
    QCOMPARE(uri->Host().toQString(), host);
    QCOMPARE(uri->Port(), port);
    QCOMPARE(uri->toString(false), bare);
    QCOMPARE(uri->toString(true), full);
    // The written form reads back the same.
    QCOMPARE(Uri::parse(uri->toString(true))->toString(true), full);
}

// An '@' inside the user or the password, as some gateways' addresses carry it unescaped: the
// host follows the last '@', the password the first ':' before it.
void TestSipUri::userInfoEndsAtTheLastAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // The last '@' ends the user info, here "user:p@ss"; its first ':' then splits it into "user"
    // and "p@ss".
    QTest::newRow("'@' in the password") << "sip:user:p@ss@host" << "user" << "p@ss" << "host" << 0;
    // With no ':' before the last '@', the whole "a@b" is the user and Password stays null,
    // matching the null QString in the row.
    QTest::newRow("'@' in the user") << "sip:a@b@gw" << "a@b" << QString() << "gw" << 0;
    // The user info is "user:p:w@ss", so the first ':' gives the password "p:w@ss"; the port and
    // ;transport=tcp follow the host inside the brackets.
    QTest::newRow("':' and '@' in the password, a port")
        << "<sip:user:p:w@ss@host:5070;transport=tcp>" << "user" << "p:w@ss" << "host" << 5070;
}

void TestSipUri::userInfoEndsAtTheLastAt()
{
    QFETCH(QString, text);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, host);
    QFETCH(int, port);
    const UriPtr uri = Uri::parse(text);
    QVERIFY(uri);
    QCOMPARE(uri->Username().toQString(), username);
    // Compared separately because toQString alone would not tell a null password from an empty
    // one.
    QCOMPARE(uri->Password().isNull(), password.isNull());
    QCOMPARE(uri->Password().toQString(), password);
    QCOMPARE(uri->Host().toQString(), host);
    QCOMPARE(uri->Port(), port);
    // Written out and read again, the parts stay where they were.
    const UriPtr again = Uri::parse(uri->toString(false));
    QVERIFY(again);
    QCOMPARE(again->Username().toQString(), username);
    QCOMPARE(again->Password().toQString(), password);
    QCOMPARE(again->Host().toQString(), host);
}

void TestSipUri::parametersAndHeaders()
{
    // Inside the brackets are the address parameters and, after '?', its headers; after '>' come
    // the field parameters tag and expires.
    const UriPtr uri = Uri::parse(Bytes(QByteArray("<sip:u:pw@h;transport=TLS;lr?subject=hi>;tag=1;expires=60")));
    QVERIFY(uri);
    QCOMPARE(uri->Password().toByteArray(), QByteArray("pw"));
    // The lookup by "Transport" finds transport, so parameter names match regardless of case,
    // while the value keeps its "TLS".
    QCOMPARE(uri->parameter("Transport").toByteArray(), QByteArray("TLS"));
    // A parameter without a value, like lr, is present as non-null, and one that is absent, like
    // maddr, is null.
    QVERIFY(!uri->parameter("lr").isNull());
    QVERIFY(uri->parameter("maddr").isNull());
    QCOMPARE(uri->Headers().toByteArray(), QByteArray("subject=hi"));
    QCOMPARE(uri->FieldParameters().size(), 2);
    // The bare form keeps the address parameters and headers but not the two field parameters.
    QCOMPARE(uri->toString(false), QStringLiteral("sip:u:pw@h;transport=TLS;lr?subject=hi"));
    // The pointer parse returns is expected to be the only holder of the address.
    QCOMPARE(uri->ReferenceCount(), 1u);
}

void TestSipUri::rejectsNonAddresses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray("   ");
    QTest::newRow("scheme only") << QByteArray("sip:");
    QTest::newRow("no host") << QByteArray("sip:alice@");
    QTest::newRow("unterminated bracket") << QByteArray("Alice <sip:alice@h");
    QTest::newRow("unterminated quote") << QByteArray("\"Alice <sip:alice@h>");
    QTest::newRow("text between name and bracket") << QByteArray("\"A\" x <sip:a@h>");
    QTest::newRow("other scheme") << QByteArray("http://example.com/");
    // Together with the accepted ports 1 and 65535 above, these rows bound the port to 1 through
    // 65535, and an empty or signed port is refused too.
    QTest::newRow("bad port") << QByteArray("sip:a@h:99999");
    QTest::newRow("port past the highest") << QByteArray("sip:a@h:65536");
    QTest::newRow("port past the highest, IPv6") << QByteArray("sip:a@[2001:db8::1]:65536");
    QTest::newRow("port 0") << QByteArray("sip:a@h:0");
    QTest::newRow("port left empty") << QByteArray("sip:a@h:");
    QTest::newRow("negative port") << QByteArray("sip:a@h:-1");
    QTest::newRow("empty tel") << QByteArray("tel:");
}

void TestSipUri::rejectsNonAddresses()
{
    QFETCH(QByteArray, text);
    // The capture collects log records while it lives, so each refused text must also leave a log
    // line with the message below.
    RecordCapture capture;
    QVERIFY(!Uri::parse(Bytes(text)));
    QVERIFY(capture.contains(QStringLiteral("Not a SIP address"), 3));
}

void TestSipUri::urlDecode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    // UrlDecode turns only %XX escapes into bytes; '+' is kept, not read as a space.
    QTest::newRow("plain") << QByteArray("sip:alice@h") << QByteArray("sip:alice@h");
    QTest::newRow("escapes, any case") << QByteArray("%2b49%2B%20%3c%3E") << QByteArray("+49+ <>");
    QTest::newRow("plus kept") << QByteArray("tel:+4930") << QByteArray("tel:+4930");
    QTest::newRow("utf-8 bytes") << QByteArray("J%C3%BCrgen") << QByteArray("J\xc3\xbcrgen");
    // The length 3 is needed because the byte array would otherwise stop at the zero byte.
    QTest::newRow("zero byte") << QByteArray("a%00b") << QByteArray("a\0b", 3);
    // An escape cut short or not made of hex digits is copied through as it stands.
    QTest::newRow("truncated at end") << QByteArray("50%") << QByteArray("50%");
    QTest::newRow("one digit at end") << QByteArray("a%4") << QByteArray("a%4");
    QTest::newRow("not hex") << QByteArray("%zz%g1") << QByteArray("%zz%g1");
    // One pass only: "%25" becomes '%', and the "41" after it is not decoded again.
    QTest::newRow("decoded once only") << QByteArray("%2541") << QByteArray("%41");
}

void TestSipUri::urlDecode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(Tesk::Sip::UrlDecode(Bytes(input)).toByteArray(), expected);
}

// Builds a main that runs the tests without a GUI application; the moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSipUri)
#include "tst_uri.moc"
