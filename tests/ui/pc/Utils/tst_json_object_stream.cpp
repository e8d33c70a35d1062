/*
 * Tests a byte stream that collects JSON text arriving in reads of any size and hands each
 * complete top-level object to a taker callback. The helper `objectsOf` feeds the reads in order
 * to one stream, records each object in compact form and writes a marker whenever a read leaves
 * the stream no longer Open. The tests check three things. The same objects must come out however
 * the text is split. A taker that returns true stops the read with Taken. An object longer than
 * the byte bound ends the stream.
 */
#include "Utils/json_object_stream.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

using Reads = QList<QByteArray>;

// The objects the stream hands over for `reads`, each as compact JSON.
QList<QByteArray> objectsOf(const Reads& reads, int maxObjectBytes = 1024)
{
    // A new stream for each call, so no partial object carries over from one test row to the next.
    Utils::JsonObjectStream stream(maxObjectBytes);
    QList<QByteArray> objects;
    for (const QByteArray& read : reads) {
        // Returning false asks for more objects. Partial text from one append is kept by the
        // stream and finished by later appends.
        const auto result = stream.append(read, [&](const QJsonObject& object) {
            objects.append(QJsonDocument(object).toJson(QJsonDocument::Compact));
            return false;
        });
        // The marker records the read on which the stream stopped being Open. The bound rows
        // expect it.
        if (result != Utils::JsonObjectStream::Open)
            objects.append("<stream ended>");
    }
    return objects;
}

Reads splitAt(const QByteArray& text, int at)
{
    // For "abc" with at = 1 this gives {"a", "bc"}. The caller never passes 0.
    return {text.left(at), text.mid(at)};
}

Reads byteByByte(const QByteArray& text)
{
    Reads reads;
    // One-byte reads put a boundary everywhere, including inside escapes and inside multi-byte
    // UTF-8 characters.
    for (char c : text)
        reads.append(QByteArray(1, c));
    return reads;
}

} // namespace

class JsonObjectStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void objectsHoweverTheReadsSplitThem_data();
    void objectsHoweverTheReadsSplitThem();
    void takerThatHasEnoughEndsTheRead();
    void objectPastTheBound_data();
    void objectPastTheBound();
};

void JsonObjectStreamTest::objectsHoweverTheReadsSplitThem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("objects");

    QTest::newRow("one") << QByteArray(R"({"statusCode": 0})") << QList<QByteArray>{R"({"statusCode":0})"};
    QTest::newRow("two together") << QByteArray(R"({"statusCode": 2}{"statusCode": 0})")
                                  << QList<QByteArray>{R"({"statusCode":2})", R"({"statusCode":0})"};
    QTest::newRow("a line each") << QByteArray("{\"a\": 1}\r\n{\"b\": 2}\n")
                                 << QList<QByteArray>{R"({"a":1})", R"({"b":2})"};
    // Brackets and quotes inside strings must not count towards nesting. "\\" is one backslash, so
    // the quote after it does close the string.
    QTest::newRow("brackets and quotes in text")
        << QByteArray(R"({"t": "}{[\"", "u": "\\"}{"v": 1})")
        << QList<QByteArray>{R"({"t":"}{[\"","u":"\\"})", R"({"v":1})"};
    QTest::newRow("nested") << QByteArray(R"({"a": {"b": [1, {"c": "]}"}]}})")
                            << QList<QByteArray>{R"({"a":{"b":[1,{"c":"]}"}]}})"};
    // Only top-level objects are handed over. Arrays, even ones holding objects, plus scalars and
    // stray closing brackets are passed over.
    QTest::newRow("arrays and other text between")
        << QByteArray(R"(ok [2, {"x": 1}] 7 null {"y": 2} ]} {"z": 3})")
        << QList<QByteArray>{R"({"y":2})", R"({"z":3})"};
    // `{"a": }` balances but does not parse. It is dropped without ending the stream.
    QTest::newRow("unreadable object passed over") << QByteArray(R"({"a": }{"b": 1})")
                                                   << QList<QByteArray>{R"({"b":1})"};
    QTest::newRow("beyond ASCII") << QByteArray(R"({"n": "은지 {"})") << QList<QByteArray>{R"({"n":"은지 {"})"};
    // An object that never closes yields nothing and no marker, so the stream stays Open.
    QTest::newRow("unfinished") << QByteArray(R"({"statusCode": 0)") << QList<QByteArray>{};
}

void JsonObjectStreamTest::objectsHoweverTheReadsSplitThem()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, objects);

    // The whole text in one read, then every two-piece split, then byte by byte must all give the
    // same list.
    QCOMPARE(objectsOf({text}), objects);
    for (int at = 1; at < text.size(); ++at) {
        const QList<QByteArray> got = objectsOf(splitAt(text, at));
        // Reports the split offset so the failing boundary can be found.
        if (got != objects)
            QFAIL(qPrintable(QString("split after %1 bytes: %2").arg(at).arg(QString::fromUtf8(got.join(' ')))));
    }
    QCOMPARE(objectsOf(byteByByte(text)), objects);
}

void JsonObjectStreamTest::takerThatHasEnoughEndsTheRead()
{
    Utils::JsonObjectStream stream(1024);
    QList<QJsonObject> taken;
    const auto result = stream.append(R"({"n": 1}{"n": 2}{"n": 3})", [&](const QJsonObject& object) {
        taken.append(object);
        // True on the second object, so the third is never handed over.
        return object.value("n").toInt() == 2;
    });
    QCOMPARE(result, Utils::JsonObjectStream::Taken);
    QCOMPARE(taken.size(), 2);
}

void JsonObjectStreamTest::objectPastTheBound_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<QList<QByteArray>>("objects");

    // The bound is 16 bytes; {"a":"0123456"} has 15, {"a":"01234567"} 16.
    QTest::newRow("at the bound") << Reads{R"({"a":"01234567"})"} << QList<QByteArray>{R"({"a":"01234567"})"};
    // 17 bytes, one past the bound.
    QTest::newRow("past it in one read") << Reads{R"({"a":"012345678"})"} << QList<QByteArray>{"<stream ended>"};
    // The pieces hold 10, 2 and 5 bytes, so the object reaches 17 bytes only across reads.
    QTest::newRow("past it over reads") << Reads{R"({"a":"0123)", "45", R"(678"})"}
                                        << QList<QByteArray>{"<stream ended>"};
    // 22 bytes and never closed. The bound also applies to an object that is still open.
    QTest::newRow("past it, never ending") << Reads{R"({"a":"0123456789abcdef)"}
                                           << QList<QByteArray>{"<stream ended>"};
    // Only objects are kept; what stands between them is not.
    QTest::newRow("long text between") << Reads{QByteArray(100, 'x'), R"({"a":1})"}
                                       << QList<QByteArray>{R"({"a":1})"};
    // 102 bytes, but it is an array, not an object.
    QTest::newRow("long array between") << Reads{"[" + QByteArray(100, '1') + "]", R"({"a":1})"}
                                        << QList<QByteArray>{R"({"a":1})"};
    // Ten 15-byte objects in one 150-byte read. The bound counts each object, not the read.
    QTest::newRow("short ones, many") << Reads{QByteArray(R"({"a":"0123456"})").repeated(10)}
                                      << QVector<QByteArray>(10, R"({"a":"0123456"})").toList();
}

void JsonObjectStreamTest::objectPastTheBound()
{
    QFETCH(Reads, reads);
    QFETCH(QList<QByteArray>, objects);

    QCOMPARE(objectsOf(reads, 16), objects);
}

QTEST_GUILESS_MAIN(JsonObjectStreamTest)
#include "tst_json_object_stream.moc"
