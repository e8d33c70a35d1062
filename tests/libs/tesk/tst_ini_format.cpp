// The settings files' format: what Qt's own INI format writes is read back the same, and
// what this one writes Qt's reads, so that files from before and other readers keep working.

#include <Tesk/IniFormat.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

class IniFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQtsOwnFormat_data();
    void sameAsQtsOwnFormat();
    void readsWhatPeopleWrite_data();
    void readsWhatPeopleWrite();
    void aFileOfExactlyItsBoundIsRead_data();
    void aFileOfExactlyItsBoundIsRead();
};

void IniFormatTest::sameAsQtsOwnFormat_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // Each row is a key and value that Qt's own INI writer handles in a special way; both writers
    // must agree on all of them.
    QTest::newRow("text") << "settings/name" << QVariant("Alice");
    QTest::newRow("top-level key") << "loggingenabled" << QVariant(true);
    QTest::newRow("number") << "window/x" << QVariant(-42);
    QTest::newRow("deep key") << "a/b/c/d" << QVariant("deep");
    // Spaces, '=', ';', '%' and non-ASCII characters in a key must be escaped in the file and come
    // back unchanged.
    QTest::newRow("key with odd characters") << "grp/Sp ace=;%é€" << QVariant("x");
    // Qt's format keeps top-level keys in a [General] section, so a real group named General must
    // not merge with them.
    QTest::newRow("section named general") << "General/x" << QVariant("y");
    QTest::newRow("separators and quotes") << "s/v" << QVariant("a, b; c = \"d\" \\ e");
    QTest::newRow("spaces around") << "s/v" << QVariant("  padded  ");
    QTest::newRow("a leading blank only") << "s/v" << QVariant(" padded");
    QTest::newRow("a trailing blank only") << "s/v" << QVariant("padded ");
    QTest::newRow("list items with a blank at one end") << "s/list" << QVariant(QStringList{" one", "two "});
    QTest::newRow("control characters") << "s/v" << QVariant(QString("tab\there\nnew\rline\a\b\f\v") + QChar(1));
    QTest::newRow("not ASCII") << "s/v" << QVariant("Zoë 日本 €1a");
    // Text starting with '@' must come back as plain text and not be taken for a typed value.
    QTest::newRow("starts with @") << "s/v" << QVariant("@ByteArray(not one)");
    QTest::newRow("nul") << "s/v" << QVariant(QString("a") + QChar(0) + "b");
    // A QByteArray is stored as bytes, not as text, and must come back as a QByteArray.
    QTest::newRow("bytes") << "s/geometry" << QVariant(QByteArray("\x01\xd9\xd0\xcb\x00\x03)\n", 8));
    QTest::newRow("list") << "s/list" << QVariant(QStringList{"one", "two, three", "", "@four"});
    QTest::newRow("empty list") << "s/list" << QVariant(QStringList());
    QTest::newRow("variant list") << "s/mixed" << QVariant(QVariantList{QByteArray("b"), QString("t"), 3});
    QTest::newRow("rect") << "s/r" << QVariant(QRect(1, -2, 30, 40));
    QTest::newRow("size") << "s/sz" << QVariant(QSize(640, 480));
    QTest::newRow("point") << "s/p" << QVariant(QPoint(-5, 7));
    // A type with no text form of its own goes through Qt's @Variant form.
    QTest::newRow("other type") << "s/date" << QVariant(QDate(2024, 2, 29));
    QTest::newRow("map") << "s/map" << QVariant(QVariantMap{{"k", 1}});
    QTest::newRow("empty") << "s/empty" << QVariant(QString(""));
}

// Writes one key, plus a neighbour key, to a file in Qt's INI format and to one in
// Tesk::IniFormat. It then checks that Qt reads ours as it reads its own file, that ours reads
// back what it wrote, and that decode parses Qt's file the same way.
void IniFormatTest::sameAsQtsOwnFormat()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QTemporaryDir folder;
    const QString qtFile = folder.filePath("qt.ini");
    const QString ourFile = folder.filePath("ours.ini");
    {
        // The enclosing braces end both QSettings, and ending a QSettings writes its file, so both
        // files exist before they are copied.
        QSettings qt(qtFile, QSettings::IniFormat);
        qt.setValue(key, value);
        qt.setValue("other/neighbour", "kept");
        QSettings ours(ourFile, Tesk::IniFormat::format());
        ours.setValue(key, value);
        ours.setValue("other/neighbour", "kept");
    }
    // Read from copies: QSettings keeps what a file held by its name, and would not read it.
    QVERIFY(QFile::copy(qtFile, folder.filePath("qt-copy.ini")) && QFile::copy(ourFile, folder.filePath("ours-copy.ini")));
    // What Qt reads from its own file is the reference every other reading is compared to.
    const QVariant qtReadsQt = QSettings(folder.filePath("qt-copy.ini"), QSettings::IniFormat).value(key);
    const QSettings qtReadsOurs(folder.filePath("ours-copy.ini"), QSettings::IniFormat);
    // NoError shows that Qt found the file ours wrote well formed.
    QCOMPARE(qtReadsOurs.status(), QSettings::NoError);
    QCOMPARE(qtReadsOurs.value(key), qtReadsQt);
    QCOMPARE(qtReadsOurs.value("other/neighbour").toString(), QString("kept"));
    // And the program reads back what it wrote.
    QVERIFY(QFile::copy(ourFile, folder.filePath("ours-again.ini")));
    QCOMPARE(QSettings(folder.filePath("ours-again.ini"), Tesk::IniFormat::format()).value(key), qtReadsQt);

    QFile written(qtFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QSettings::SettingsMap decoded;
    // decode takes the raw bytes of Qt's file and fills the map; true means it found the file well
    // formed.
    QVERIFY(Tesk::IniFormat::decode(written.readAll(), decoded));
    QCOMPARE(decoded.value(key), qtReadsQt);
    QCOMPARE(decoded.value("other/neighbour").toString(), QString("kept"));
}

void IniFormatTest::readsWhatPeopleWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("wellFormed");
    // Rows give raw file bytes, the key to look up, the value expected, and whether decode reports
    // the file as well formed.
    QTest::newRow("comment lines") << QByteArray("; note\n[s]\n; more\nk=v\n") << "s/k" << QVariant("v") << true;
    QTest::newRow("comment after value") << QByteArray("[s]\nk=v ; why\n") << "s/k" << QVariant("v") << true;
    QTest::newRow("spaces around =") << QByteArray("[s]\n  k \t=  v  \n") << "s/k" << QVariant("v") << true;
    QTest::newRow("windows line ends") << QByteArray("[s]\r\nk=v\r\n") << "s/k" << QVariant("v") << true;
    // A backslash at the end of a line joins the next line onto the value.
    QTest::newRow("continued line") << QByteArray("[s]\nk=a\\\nb\n") << "s/k" << QVariant("ab") << true;
    QTest::newRow("quoted") << QByteArray("[s]\nk=\" a;b \"\n") << "s/k" << QVariant(" a;b ") << true;
    // An octal and a hex escape, giving 'A' and 'B'.
    QTest::newRow("octal and hex") << QByteArray("[s]\nk=\\101\\x42\n") << "s/k" << QVariant("AB") << true;
    // Hex digits run on for 5000 bytes, yet they give a single character and the file still counts
    // as well formed.
    QTest::newRow("endless hex") << QByteArray("[s]\nk=\\x") + QByteArray(5000, 'f') << "s/k"
                                 << QVariant(QString(QChar(0xffff))) << true;
    // Section s appears twice, and the later k=2 replaces k=1.
    QTest::newRow("later wins") << QByteArray("[s]\nk=1\n[t]\nx=0\n[s]\nk=2\n") << "s/k" << QVariant("2") << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[s]\nk=v\n") << "s/k" << QVariant("v") << true;
    // A line with no '=' makes decode return false, but the good line after it is still kept.
    QTest::newRow("line without =") << QByteArray("[s]\nnonsense\nk=v\n") << "s/k" << QVariant("v") << false;
    QTest::newRow("unclosed section") << QByteArray("[s\nk=v\n") << "s/k" << QVariant("v") << false;
    // A cut-off @Variant gives an invalid QVariant; the file itself stays well formed.
    QTest::newRow("cut variant") << QByteArray("[s]\nk=@Variant(\\0\\0)\n") << "s/k" << QVariant() << true;
    // An unclosed quote runs to the end of the file, newline included.
    QTest::newRow("cut quote") << QByteArray("[s]\nk=\"open\n") << "s/k" << QVariant("open\n") << true;
}

// Each row is decoded directly, and the result must also equal what Qt's own INI reader gets from
// the same bytes on disk.
void IniFormatTest::readsWhatPeopleWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, wellFormed);
    QSettings::SettingsMap decoded;
    QCOMPARE(Tesk::IniFormat::decode(file, decoded), wellFormed);
    QCOMPARE(decoded.value(key), value);

    QTemporaryDir folder;
    QFile written(folder.filePath("people.ini"));
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(file);
    written.close();
    // Each QSettings built here reads a file that no other QSettings has opened, so it reads from
    // disk.
    QCOMPARE(decoded.value(key), QSettings(written.fileName(), QSettings::IniFormat).value(key));
}

void IniFormatTest::aFileOfExactlyItsBoundIsRead_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // A file of exactly MaxFileSize bytes is read; one byte more and the whole file is refused.
    QTest::newRow("its bound") << Tesk::IniFormat::MaxFileSize << true;
    QTest::newRow("one byte more") << Tesk::IniFormat::MaxFileSize + 1 << false;
}

void IniFormatTest::aFileOfExactlyItsBoundIsRead()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    // The header is 16 bytes. For a size S the padding is S-16-1 'x' bytes plus a newline, so the
    // file comes to exactly S bytes.
    QByteArray file("[s]\nk=v\npadding=");
    file += QByteArray(int(size - file.size() - 1), 'x') + '\n';
    QCOMPARE(qint64(file.size()), size);
    QTemporaryDir folder;
    QFile written(folder.filePath("settings.ini"));
    QVERIFY(written.open(QIODevice::WriteOnly));
    QCOMPARE(written.write(file), size);
    written.close();
    const QSettings settings(written.fileName(), Tesk::IniFormat::format());
    // A refused file gives no keys at all, so s/k reads as an empty string.
    QCOMPARE(settings.value("s/k").toString(), read ? QString("v") : QString());
}

QTEST_GUILESS_MAIN(IniFormatTest)

#include "tst_ini_format.moc"
