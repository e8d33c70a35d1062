/*
 * Checks Tesk::Xml::Parser::parse, which turns a Bytes buffer into a tree of Element values with
 * names, attributes, text and children. The tests walk that tree, look up attributes with
 * fallbacks, join text that arrives in pieces, and decode under automatic or forced encodings.
 * Malformed input must give a null Element, which still answers with empty names, children and
 * defaults, plus a logged "XML parse error". A nesting bound taken from Limits::maxDepth refuses
 * deeper documents before any tree is built, while elements side by side do not count towards it.
 */
#include <Tesk/Core/Logging/ApacheLogger.h>
#include <Tesk/Xml/Limits.h>
#include <Tesk/Xml/Parser.h>

#include <QtTest>

using Tesk::Bytes;
using Tesk::Core::Logging::RecordCapture;
using namespace Tesk::Xml;

namespace {
// Wraps a QByteArray in Bytes, as parse takes one.
Bytes bytes(const QByteArray& data)
{
    return Bytes(data);
}
} // namespace

class TestXmlParser : public QObject
{
    Q_OBJECT

private slots:
    void walksTree();
    void attributesAndDefaults();
    void textInPiecesIsKeptWhole_data();
    void textInPiecesIsKeptWhole();
    void encodings_data();
    void encodings();
    void malformedYieldsNull_data();
    void malformedYieldsNull();
    void deepNestingDoesNotExhaustStack();
    void onlyNestingCountsTowardsTheDepth_data();
    void onlyNestingCountsTowardsTheDepth();
};

void TestXmlParser::walksTree()
{
    const Element root = Parser::parse(bytes("<?xml version=\"1.0\"?>\n"
                                             "<sounds><!-- shipped -->\n"
                                             "  <sound id=\"1\">Ring &amp; chime</sound>\n"
                                             "  <group><sound id=\"2\"/></group>\n"
                                             "  <sound id=\"3\"><![CDATA[<raw>]]></sound>\n"
                                             "</sounds>"),
                                       0);
    QVERIFY(!root.isNull());
    QCOMPARE(root.Name().toByteArray(), QByteArray("sounds"));

    // Comments, the XML declaration and whitespace give no children: only the three elements
    // directly under the root are listed, and the group's child is not among them.
    QList<QByteArray> names;
    const Tesk::Container::List<Element>& children = root.Children();
    for (Tesk::Container::List<Element>::const_iterator it = children.begin(); it != children.end(); ++it)
        names << it->Name().toByteArray();
    QCOMPARE(names, QList<QByteArray>({"sound", "group", "sound"}));

    // The &amp; entity is decoded, while CDATA content is kept as it stands.
    QCOMPARE(children.at(0).Text().toByteArray(), QByteArray("Ring & chime"));
    QCOMPARE(children.at(2).Text().toByteArray(), QByteArray("<raw>"));
    QCOMPARE(root.firstChild("group").Children().at(0).getAttribute("id").Value().toByteArray(), QByteArray("2"));
    // A missing child is a null Element whose Children is empty, so lookups chained through it do
    // not fail.
    QVERIFY(root.firstChild("missing").isNull());
    QVERIFY(root.firstChild("missing").Children().isEmpty());
}

void TestXmlParser::attributesAndDefaults()
{
    // &quot; is decoded inside an attribute value.
    const Element root = Parser::parse(bytes("<device name=\"Desk &quot;A&quot;\" empty=\"\"/>"));
    QCOMPARE(root.getAttribute("name", "x").Value().toByteArray(), QByteArray("Desk \"A\""));
    QVERIFY(root.hasAttribute("empty"));
    // An attribute that is present but empty gives "", not the fallback; only a missing one gives
    // the fallback.
    QCOMPARE(root.getAttribute("empty", "fallback").Value().toByteArray(), QByteArray(""));
    QCOMPARE(root.getAttribute("missing", "fallback").Value().toByteArray(), QByteArray("fallback"));
    // The QString overloads work the same way as the byte ones.
    QCOMPARE(root.getAttribute(QStringLiteral("missing"), QStringLiteral("d")).Value().toQString(),
             QStringLiteral("d"));
    QCOMPARE(root.Attributes().size(), 2);
    // A null element answers with defaults too.
    QCOMPARE(Element().getAttribute("name", "none").Value().toByteArray(), QByteArray("none"));
}

void TestXmlParser::textInPiecesIsKeptWhole_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("text");
    // Each row is a document and the root's text expected from it, with the pieces joined in
    // document order.
    QTest::newRow("text, CDATA, text") << QByteArray("<a>x &lt; <![CDATA[<y> & ]]>z</a>") << QByteArray("x < <y> & z");
    QTest::newRow("CDATA, text") << QByteArray("<a><![CDATA[<b>]]> tail</a>") << QByteArray("<b> tail");
    // A CDATA section cannot hold "]]>", so it is split: the first section ends in "]]" and the
    // second holds ">".
    QTest::newRow("text, CDATA") << QByteArray("<a>head <![CDATA[]]]]><![CDATA[>]]></a>") << QByteArray("head ]]>");
    // A comment breaks the text into pieces but adds nothing to it.
    QTest::newRow("around a comment") << QByteArray("<a>one<!-- note -->two</a>") << QByteArray("onetwo");
    // Character references are written out as UTF-8; here that means one accented letter, a space
    // and an ampersand.
    QTest::newRow("character references") << QByteArray("<a>caf&#233;&#x20;&#38;co</a>")
                                          << QByteArray("caf\xc3\xa9 &co");
    // The parent's text outlives the child between its pieces.
    QTest::newRow("around a child") << QByteArray("<a>be<b>inner</b>fore<![CDATA[!]]></a>") << QByteArray("before!");
}

// Character data reaches the reader in pieces (a CDATA section, a comment, a reference
// between them): the element's text is all of them, in order.
void TestXmlParser::textInPiecesIsKeptWhole()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, text);
    const Element root = Parser::parse(Bytes(document), 0);
    QVERIFY(!root.isNull());
    QCOMPARE(root.Text().toByteArray(), text);
}

void TestXmlParser::encodings_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("encoding");
    // Every row holds the same word, and it must decode to the same QString whether the encoding
    // is detected, marked by a BOM, declared, or forced by the second argument.
    QTest::newRow("utf-8, automatic") << QByteArray("<a>caf\xc3\xa9</a>") << int(EncodingAutomatic);
    QTest::newRow("utf-8 with BOM") << QByteArray("\xef\xbb\xbf<a>caf\xc3\xa9</a>") << int(EncodingAutomatic);
    QTest::newRow("latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xe9</a>")
                                      << int(EncodingAutomatic);
    // This byte reads right only because Latin-1 is forced; it is not valid UTF-8.
    QTest::newRow("latin-1 forced") << QByteArray("<a>caf\xe9</a>") << int(EncodingLatin1);
    QTest::newRow("utf-8 forced") << QByteArray("<a>caf\xc3\xa9</a>") << int(EncodingUtf8);
}

void TestXmlParser::encodings()
{
    QFETCH(QByteArray, document);
    QFETCH(int, encoding);
    const Element root = Parser::parse(Bytes(document), encoding);
    QCOMPARE(root.Text().toQString(), QString::fromUtf8("caf\xc3\xa9"));
}

void TestXmlParser::malformedYieldsNull_data()
{
    QTest::addColumn<QByteArray>("document");
    // Empty or blank input has no root element.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray("   \n");
    QTest::newRow("unclosed") << QByteArray("<a><b></b>");
    QTest::newRow("mismatched") << QByteArray("<a><b></a></b>");
    QTest::newRow("two roots") << QByteArray("<a/><b/>");
    QTest::newRow("text only") << QByteArray("hello");
    // Binary input with a zero byte at its start, so the length 6 is given explicitly.
    QTest::newRow("binary") << QByteArray("\x00\xff\x13<\x01>", 6);
    QTest::newRow("undefined entity") << QByteArray("<a>&nope;</a>");
    // Each entity holds ten references to the one before it, with a at 10 characters. Expanded, f
    // is a million characters and the root's ten f's are ten million, so the document must be
    // refused.
    QTest::newRow("entity expansion bomb")
        << QByteArray("<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                      "<l>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</l>");
}

void TestXmlParser::malformedYieldsNull()
{
    QFETCH(QByteArray, document);
    RecordCapture capture;
    const Element root = Parser::parse(Bytes(document), 0);
    // A null root still answers with an empty name and no children.
    QVERIFY(root.isNull());
    QVERIFY(root.Name().isEmpty());
    QVERIFY(root.Children().isEmpty());
    QVERIFY(capture.contains(QStringLiteral("XML parse error"), 4));
}

void TestXmlParser::deepNestingDoesNotExhaustStack()
{
    // nested(d) gives d opening tags followed by d closing tags; nested(2) is "<n><n></n></n>".
    const auto nested = [](int depth) {
        return QByteArray("<n>").repeated(depth) + QByteArray("</n>").repeated(depth);
    };
    // Follows the first child down, counting elements until it reaches a null one.
    const auto depthOf = [](Element element) {
        int depth = 0;
        for (; !element.isNull(); ++depth)
            element = element.Children().isEmpty() ? Element() : element.Children().at(0);
        return depth;
    };
    // A document as deep as any the program reads is taken whole.
    const Tesk::Xml::Limits limits;
    // A document exactly maxDepth deep must be accepted whole.
    QCOMPARE(depthOf(Parser::parse(Bytes(nested(limits.maxDepth)))), limits.maxDepth);

    // One a million levels deep is refused before anything is built, with a logged line.
    RecordCapture capture;
    QVERIFY(Parser::parse(Bytes(nested(1000000))).isNull());
    QVERIFY(capture.contains(QStringLiteral("XML document refused: elements are nested deeper than 64"), 4));
}

void TestXmlParser::onlyNestingCountsTowardsTheDepth_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("elements"); // 0: refused
    // Rows use the bound from Limits; no number is written into them.
    const int bound = Tesk::Xml::Limits().maxDepth;
    // The inside text goes at the innermost level, below all depth levels of n.
    const auto nested = [](int depth, const QByteArray& inside = QByteArray()) {
        return QByteArray("<n>").repeated(depth) + inside + QByteArray("</n>").repeated(depth);
    };
    // A ring-signal list or a configuration may hold many entries side by side.
    QTest::newRow("empty elements side by side")
        << "<list>" + QByteArray("<a/>").repeated(bound + 1) + "</list>" << bound + 2;
    // Three hundred empty elements with attributes, plus the list itself, make 301.
    QTest::newRow("empty elements with attributes")
        << "<list>" + QByteArray("<sound id=\"1\" file='a/b.wav' />").repeated(300) + "</list>" << 301;
    // Closed elements count the same as empty ones: each closing tag takes the depth back down.
    QTest::newRow("closed elements side by side")
        << "<list>" + QByteArray("<a></a>").repeated(bound + 1) + "</list>" << bound + 2;
    // Taking B as the bound, the B+1 siblings sit at depth B, which is still allowed. The count is
    // (B-1) + (B+1) = 2B.
    QTest::newRow("empty elements at the deepest level")
        << nested(bound - 1, QByteArray("<a/>").repeated(bound + 1)) << 2 * bound;
    // One level past the bound is refused.
    QTest::newRow("nested one level past the bound") << nested(bound + 1) << 0;
    // The B+1 siblings before the chain neither add depth nor reset it; the nested part then goes
    // B levels deep inside the outer n, reaching B+1.
    QTest::newRow("nested past the bound after empty elements")
        << nested(1, QByteArray("<a/>").repeated(bound + 1) + nested(bound)) << 0;
}

void TestXmlParser::onlyNestingCountsTowardsTheDepth()
{
    QFETCH(QByteArray, document);
    QFETCH(int, elements);
    RecordCapture capture;
    // parse is called with only the document here, with no second argument.
    const Element root = Parser::parse(Bytes(document));
    if (elements == 0) {
        QVERIFY(root.isNull());
        QVERIFY(capture.contains(QStringLiteral("XML document refused: elements are nested deeper than 64"), 4));
        return;
    }
    // Elements are counted with an explicit list rather than recursion, so the count itself does
    // not depend on how deep the tree is.
    int count = 0;
    QList<Element> pending{root};
    while (!pending.isEmpty()) {
        const Element element = pending.takeLast();
        ++count;
        for (const Element& child : element.Children())
            pending.append(child);
    }
    QCOMPARE(count, elements);
}

QTEST_GUILESS_MAIN(TestXmlParser)
#include "tst_parser.moc"
