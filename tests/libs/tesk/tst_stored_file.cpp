// The program's own files are read within a bound: a file of exactly its bound is the
// program's to read and keep, one byte more is refused, whichever way the file is reached.

#include <Tesk/StoredFile.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Tesk::StoredFile::ReadResult;
using Tesk::StoredFile::Use;

namespace {

constexpr qint64 Bound = 64;

enum class Way
{
    Read,
    ReadOwn,
    OpenToWrite,
    OpenToWriteChecked,
    OpenToRead,
    OpenToReadThroughALink,
    OpenToWriteThroughALink
};

} // namespace

Q_DECLARE_METATYPE(Way)

class StoredFileTest : public QObject
{
    Q_OBJECT

private slots:
    void aFileOfExactlyItsBoundIsTaken_data();
    void aFileOfExactlyItsBoundIsTaken();
};

void StoredFileTest::aFileOfExactlyItsBoundIsTaken_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("taken");
    const struct
    {
        const char* name;
        Way way;
    } ways[]{{"read", Way::Read},
             {"read as its own", Way::ReadOwn},
             {"opened to be written", Way::OpenToWrite},
             {"opened to be written, its kind checked", Way::OpenToWriteChecked},
             {"opened to be read", Way::OpenToRead},
             {"opened to be read through a link", Way::OpenToReadThroughALink},
             {"opened to be written through a link", Way::OpenToWriteThroughALink}};
    for (const auto& way : ways) {
        QTest::addRow("%s, its bound", way.name) << way.way << Bound << true;
        QTest::addRow("%s, one byte more", way.name) << way.way << Bound + 1 << false;
    }
}

void StoredFileTest::aFileOfExactlyItsBoundIsTaken()
{
    QFETCH(Way, way);
    QFETCH(qint64, size);
    QFETCH(bool, taken);
    QTemporaryDir folder;
    const QByteArray written(int(size), 'a');
    const bool throughALink = way == Way::OpenToReadThroughALink || way == Way::OpenToWriteThroughALink;
    const QString path = folder.filePath("stored.ini");
    const QString file = throughALink ? folder.filePath("elsewhere.ini") : path;
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(written), size);
    }
    if (throughALink)
        QVERIFY(QFile::link(file, path));

    QByteArray contents;
    bool result = false;
    switch (way) {
    case Way::Read:
        result = Tesk::StoredFile::read(path, Bound, contents) == ReadResult::Read && contents == written;
        break;
    case Way::ReadOwn:
        result = Tesk::StoredFile::readOwn(path, Bound, contents, Tesk::StoredFile::isText) == ReadResult::Read
                 && contents == written;
        break;
    case Way::OpenToWrite:
    case Way::OpenToWriteThroughALink:
        result = Tesk::StoredFile::makeOpenable(path, Use::ReadWrite, Bound);
        break;
    case Way::OpenToWriteChecked:
        result = Tesk::StoredFile::makeOpenable(path, Use::ReadWrite, Bound, Tesk::StoredFile::isText);
        break;
    case Way::OpenToRead:
    case Way::OpenToReadThroughALink:
        result = Tesk::StoredFile::makeOpenable(path, Use::ReadOnly, Bound);
        break;
    }
    // A file to be written again is taken when it stays in its place as it was; one refused is
    // moved aside, whole, so that a new one can be written there.
    if (way == Way::OpenToWrite || way == Way::OpenToWriteChecked || way == Way::OpenToWriteThroughALink) {
        QVERIFY(result);
        QFile kept(path);
        result = kept.open(QIODevice::ReadOnly) && kept.readAll() == written;
        QCOMPARE(QFile::exists(path + ".refused"), !taken);
    }
    QCOMPARE(result, taken);
}

QTEST_GUILESS_MAIN(StoredFileTest)

#include "tst_stored_file.moc"
