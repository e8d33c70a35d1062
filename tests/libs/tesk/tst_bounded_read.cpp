// What a server or another program sends, read within a bound: all of it up to the bound,
// none of it past, and the reader's taker decides when it has had enough.
#include <Tesk/BoundedRead.h>

#include <QBuffer>
#include <QtTest>

class BoundedReadTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsUpToTheBound_data();
    void keepsUpToTheBound();
    void aTakerStopsTheReading();
    void piecesArriveOverSeveralReads();
};

void BoundedReadTest::keepsUpToTheBound_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("over");
    QTest::newRow("nothing") << qint64(10) << 0 << false;
    QTest::newRow("below") << qint64(10) << 9 << false;
    QTest::newRow("at the bound") << qint64(10) << 10 << false;
    QTest::newRow("a byte past") << qint64(10) << 11 << true;
    QTest::newRow("several pieces, at the bound") << 3 * Tesk::BoundedRead::PieceBytes << int(3 * Tesk::BoundedRead::PieceBytes)
                                                  << false;
    QTest::newRow("far past") << qint64(1000) << 5 * 1024 * 1024 << true;
}

void BoundedReadTest::keepsUpToTheBound()
{
    QFETCH(qint64, limit);
    QFETCH(int, size);
    QFETCH(bool, over);
    QByteArray sent(size, 'x');
    for (int i = 0; i < size; i += 7)
        sent[i] = char('a' + i % 26);
    QBuffer device(&sent);
    QVERIFY(device.open(QIODevice::ReadOnly));
    Tesk::BoundedRead read(limit);
    QCOMPARE(read.keep(device) == Tesk::BoundedRead::Over, over);
    QCOMPARE(read.isOver(), over);
    // Past the bound, a byte shows it and nothing more is read.
    QCOMPARE(read.total(), over ? limit + 1 : qint64(size));
    QCOMPARE(device.pos(), read.total());
    QVERIFY(sent.startsWith(read.kept()));
    QVERIFY(read.kept().size() <= limit);
    if (!over)
        QCOMPARE(read.kept(), sent);
    // Once over, it stays over.
    QCOMPARE(read.keep(device) == Tesk::BoundedRead::Over, over);
    QCOMPARE(read.total(), over ? limit + 1 : qint64(size));
}

void BoundedReadTest::aTakerStopsTheReading()
{
    QByteArray sent(4 * Tesk::BoundedRead::PieceBytes, 'y');
    QBuffer device(&sent);
    QVERIFY(device.open(QIODevice::ReadOnly));
    Tesk::BoundedRead read(1024 * 1024);
    QList<int> pieces;
    const auto takeTwo = [&pieces](const QByteArray& piece) {
        pieces.append(piece.size());
        return pieces.size() < 2;
    };
    QCOMPARE(read.read(device, takeTwo), Tesk::BoundedRead::Within);
    QCOMPARE(pieces, (QList<int>{int(Tesk::BoundedRead::PieceBytes), int(Tesk::BoundedRead::PieceBytes)}));
    QCOMPARE(read.total(), 2 * Tesk::BoundedRead::PieceBytes);
    // The rest stays with the device for the next read.
    QCOMPARE(device.bytesAvailable(), 2 * Tesk::BoundedRead::PieceBytes);
    read.clear();
    QCOMPARE(read.total(), 0);
}

void BoundedReadTest::piecesArriveOverSeveralReads()
{
    // A socket hands the bytes over as they arrive: the bound counts them all.
    QBuffer device;
    QVERIFY(device.open(QIODevice::ReadWrite));
    Tesk::BoundedRead read(100);
    for (int i = 0; i < 10; ++i) {
        const qint64 at = device.pos();
        device.write(QByteArray(10, char('0' + i)));
        device.seek(at);
        QCOMPARE(read.keep(device), Tesk::BoundedRead::Within);
    }
    QCOMPARE(read.kept().size(), 100);
    const qint64 at = device.pos();
    device.write("!");
    device.seek(at);
    QCOMPARE(read.keep(device), Tesk::BoundedRead::Over);
    QCOMPARE(read.kept().size(), 100);
}

QTEST_GUILESS_MAIN(BoundedReadTest)
#include "tst_bounded_read.moc"
