/*
 * Tests QML::Style, which holds a table of named colours, kept as the text they were given in, and
 * a font family. The table and font are what QML scenes read and what CSS templates have filled
 * in. Each test makes its own TestSupport::Environment first, which supplies a data folder and the
 * captured log records, and then a Style. While a Style is alive, instance() points to it. The
 * cases cover defaults, the meta object's order, colour checks, reset, CSV export and import,
 * invert and randomize, and CSS token replacement. The last two tests scan the compiled-in scenes
 * for written-out colours and for images without a double-size version.
 */
#include "common/logging.h"
#include "libqml/utils/style.h"
#include "support/test_environment.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {

// Gives an empty array when the file cannot be opened, so a resource that cannot be read is
// scanned as empty text.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class StyleTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void metaObjectOrder();
    void setColor_data();
    void setColor();
    void fontFamily();
    void setDefaultsRestores();
    void exportCsv_data();
    void exportCsv();
    void importCsv();
    void importMissingFileChangesNothing();
    void importOfAPipeOrAHugeFileChangesNothing_data();
    void importOfAPipeOrAHugeFileChangesNothing();
    void invertAll();
    void randomizeAll();
    void replaceCss_data();
    void replaceCss();
    void scenesTakeTheirColoursFromTheTable();
    void sceneImagesComeAtTwiceTheSize();
};

void StyleTest::defaults()
{
    TestSupport::Environment env;
    QCOMPARE(QML::Style::instance(), nullptr);
    {
        QML::Style style;
        QCOMPARE(QML::Style::instance(), &style);
        // Names come back sorted, and 93 is the number of default entries. The CSV test builds on
        // this with 93 + 1.
        const QStringList names = style.colorNames();
        QCOMPARE(names.size(), 93);
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);

        // Values keep the case they were given in ("#f78f1e" next to "#FDFDFD"), while color()
        // parses the text into a QColor and gives an invalid one for an unknown name.
        QCOMPARE(style.colors().value("group1_color_hover").toString(), QStringLiteral("#f78f1e"));
        QCOMPARE(style.colors().value("mediumBackground").toString(), QStringLiteral("#FDFDFD"));
        QCOMPARE(style.colors().value("transparentBackground").toString(),
                 QStringLiteral("transparent"));
        QCOMPARE(style.colors().value("group1_color_normal").toString(), QStringLiteral("#757575"));
        QCOMPARE(style.color("errorText"), QColor(0xc0, 0, 0));
        QVERIFY(!style.color("noSuchColor").isValid());
        QCOMPARE(style.fontFamily().toString(), QStringLiteral("Arial"));
        QVERIFY(env.logs().records().isEmpty());
    }
    // A deleted style is no longer handed out.
    QCOMPARE(QML::Style::instance(), nullptr);
}

void StyleTest::metaObjectOrder()
{
    const QMetaObject& meta = QML::Style::staticMetaObject;
    QStringList methods;
    // Starting at methodOffset skips QObject's own methods. The expected list gives the signals
    // first and then the invokable methods, in the order the class declares them, which is what
    // QML sees.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods << QString::fromLatin1(meta.method(i).methodSignature());
    QCOMPARE(methods, QStringList({"colorsChanged()", "fontFamilyChanged()", "importCsv(QString)",
                                   "exportCsv(QString,bool)", "setColor(QString,QVariant)",
                                   "setDefaults()", "invertAll()", "randomizeAll()"}));

    QStringList properties;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        properties << QString::fromLatin1(meta.property(i).name());
    QCOMPARE(properties, QStringList({"colors", "colorNames", "fontFamily"}));
    QVERIFY(meta.property(meta.indexOfProperty("colorNames")).isConstant());
    QVERIFY(meta.property(meta.indexOfProperty("fontFamily")).isWritable());
}

void StyleTest::setColor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    // emissions is how many times colorsChanged fires; refused is whether the debug log holds
    // "invalid color: " followed by the value.
    QTest::addColumn<int>("emissions");
    QTest::addColumn<bool>("refused");

    QTest::newRow("same text") << "errorText" << "#c00000" << "#c00000" << 0 << false;
    QTest::newRow("svg name") << "errorText" << "red" << "red" << 1 << false;
    QTest::newRow("short hex") << "errorText" << "#abc" << "#abc" << 1 << false;
    QTest::newRow("upper case hex") << "errorText" << "#ABCDEF" << "#ABCDEF" << 1 << false;
    QTest::newRow("transparent") << "errorText" << "transparent" << "transparent" << 1 << false;
    QTest::newRow("not a colour") << "errorText" << "blurple" << "#c00000" << 1 << true;
    // An 8-digit hex with alpha first is refused even though QColor parses it. A refused value
    // keeps the old text yet still emits once.
    QTest::newRow("alpha first") << "errorText" << "#80c00000" << "#c00000" << 1 << true;
    QTest::newRow("twelve digits") << "errorText" << "#c000c000c000" << "#c00000" << 1 << true;
    QTest::newRow("new name") << "brandNew" << "#123456" << "#123456" << 1 << false;
    // The name is kept even though its value is refused.
    QTest::newRow("new name alpha first") << "brandNew" << "#ff123456" << "" << 1 << true;
}

void StyleTest::setColor()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(int, emissions);
    QFETCH(bool, refused);
    TestSupport::Environment env;
    QML::Style style;
    QSignalSpy changed(&style, &QML::Style::colorsChanged);

    // Goes through the meta object with a QVariant, the same way a call from QML arrives.
    QVERIFY(QMetaObject::invokeMethod(&style, "setColor", Q_ARG(QString, name),
                                      Q_ARG(QVariant, QVariant(value))));

    QCOMPARE(changed.count(), emissions);
    QVERIFY(style.colorNames().contains(name));
    QCOMPARE(style.colors().value(name).toString(), stored);
    QCOMPARE(env.logs().contains("invalid color: " + value, Common::Logging::Debug), refused);
}

void StyleTest::fontFamily()
{
    TestSupport::Environment env;
    QML::Style style;
    QSignalSpy changed(&style, &QML::Style::fontFamilyChanged);

    // Writing the family it already holds emits nothing, and setProperty returns true because
    // fontFamily is a declared property.
    QVERIFY(style.setProperty("fontFamily", QStringLiteral("Arial")));
    QCOMPARE(changed.count(), 0);
    // The second argument forces the signal even though the family is unchanged.
    style.setFontFamily(QStringLiteral("Arial"), true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(style.setProperty("fontFamily", QStringLiteral("Verdana")));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(style.fontFamily().toString(), QStringLiteral("Verdana"));
}

void StyleTest::setDefaultsRestores()
{
    TestSupport::Environment env;
    QML::Style style;
    const QVariantMap original = style.colors();
    style.setColor("errorText", "blue");
    style.setColor("extraName", "green");
    style.setFontFamily("Verdana");
    // Spies made after the edits, so only setDefaults() is counted: one signal for the colours,
    // however many entries changed, and one for the font.
    QSignalSpy colors(&style, &QML::Style::colorsChanged);
    QSignalSpy font(&style, &QML::Style::fontFamilyChanged);

    style.setDefaults();

    QCOMPARE(style.colors(), original);
    QCOMPARE(style.fontFamily().toString(), QStringLiteral("Arial"));
    QCOMPARE(colors.count(), 1);
    QCOMPARE(font.count(), 1);
}

void StyleTest::exportCsv_data()
{
    QTest::addColumn<bool>("withFont");
    QTest::newRow("colours only") << false;
    QTest::newRow("with font") << true;
}

void StyleTest::exportCsv()
{
    QFETCH(bool, withFont);
    TestSupport::Environment env;
    QML::Style style;
    // The name is passed as UTF-8 bytes, and it has to come out as the same UTF-8 in the file.
    style.setColor("\xc3\xa9quipe", "#010203"); // a non-ASCII name survives as UTF-8
    const QString path = env.dataPath() + "/style.csv";

    style.exportCsv(path, withFont);

    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.endsWith("\r\n"));
    // Every "\n" is part of a "\r\n", so no line ends with a bare line feed.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines =
        QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // 93 defaults plus the added name gives 94 lines, plus one for defaultFontFamily when the font
    // is exported.
    QCOMPARE(lines.size(), 94 + (withFont ? 1 : 0));

    QStringList keys;
    for (const QString& line : lines)
        keys << line.section(',', 0, 0);
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(keys, sorted);

    QVERIFY(lines.contains(QStringLiteral("group1_color_hover,#f78f1e")));
    QVERIFY(lines.contains(QStringLiteral("transparentBackground,transparent")));
    QVERIFY(lines.contains(QString::fromUtf8("\xc3\xa9quipe,#010203")));
    QCOMPARE(lines.contains(QStringLiteral("defaultFontFamily,Arial")), withFont);
    if (withFont) {
        // defaultFontFamily sorts in among the colour keys, directly after defaultButton.
        const int font = lines.indexOf(QStringLiteral("defaultFontFamily,Arial"));
        QVERIFY(lines.value(font - 1).startsWith(QStringLiteral("defaultButton,")));
    }
}

void StyleTest::importCsv()
{
    TestSupport::Environment env;
    QML::Style style;
    QSignalSpy font(&style, &QML::Style::fontFamilyChanged);
    const QString path = env.dataPath() + "/import.csv";
    // The file mixes CRLF, LF and a bare CR. An empty line, a line with two commas and a line with
    // no comma add no entries. A later line for the same name overrides an earlier one.
    QVERIFY(writeFile(path, "errorText,#111111\r\n"
                            "\r\n"
                            "two,commas,#222222\n"
                            "no comma here\r"
                            "whiteText,#333333\n"
                            "whiteText,#444444\n"   // a later line wins
                            "darkText,#80ffffff\n"  // refused, old value kept
                            "newName,#555555\n"
                            "emptyValue,\n"
                            "defaultFontFamily,Arial\n"));

    style.importCsv(path);

    const QVariantMap colors = style.colors();
    QCOMPARE(colors.value("errorText").toString(), QStringLiteral("#111111"));
    QCOMPARE(colors.value("whiteText").toString(), QStringLiteral("#444444"));
    // The refused "#80ffffff" leaves darkText at its default.
    QCOMPARE(colors.value("darkText").toString(), QStringLiteral("#4E4E4E"));
    QCOMPARE(colors.value("newName").toString(), QStringLiteral("#555555"));
    QVERIFY(!colors.contains("two"));
    QVERIFY(!colors.contains("no comma here"));
    // An empty value still creates the name.
    QVERIFY(style.colorNames().contains("emptyValue"));
    QVERIFY(env.logs().contains("invalid color: #80ffffff"));
    // The font key is forced: the same family still announces itself.
    QCOMPARE(font.count(), 1);
    QCOMPARE(style.fontFamily().toString(), QStringLiteral("Arial"));

    // What is exported comes back unchanged.
    const QString round = env.dataPath() + "/round.csv";
    style.setFontFamily("Tahoma");
    style.exportCsv(round, true);
    QML::Style other;
    // A second Style reads the export of the first and gets back the added colour and the changed
    // font.
    other.importCsv(round);
    QCOMPARE(other.colors().value("newName").toString(), QStringLiteral("#555555"));
    QCOMPARE(other.fontFamily().toString(), QStringLiteral("Tahoma"));
}

void StyleTest::importMissingFileChangesNothing()
{
    TestSupport::Environment env;
    QML::Style style;
    QSignalSpy colors(&style, &QML::Style::colorsChanged);
    style.importCsv(env.dataPath() + "/does-not-exist.csv");
    // Exporting into a folder that does not exist creates neither the folder nor the file.
    style.exportCsv(env.dataPath() + "/no/such/folder.csv", true);
    QCOMPARE(colors.count(), 0);
    QVERIFY(!QFile::exists(env.dataPath() + "/no/such/folder.csv"));
}

void StyleTest::importOfAPipeOrAHugeFileChangesNothing_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("a pipe nobody writes to") << true;
    QTest::newRow("a file over a mebibyte") << false;
}

// Whatever file is chosen, the import neither waits on it nor takes it whole into memory.
void StyleTest::importOfAPipeOrAHugeFileChangesNothing()
{
    QFETCH(bool, pipe);
    TestSupport::Environment env;
    QML::Style style;
    QSignalSpy colors(&style, &QML::Style::colorsChanged);
    const QString path = env.dataPath() + "/colors.csv";
    // A FIFO with no writer would block a plain open for reading. The import has to come back
    // anyway, logging the file and changing nothing.
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(writeFile(path, QByteArray("errorText,#111111\n").repeated(1024 * 1024 / 18 + 1)));
    style.importCsv(path);
    QCOMPARE(colors.count(), 0);
    QVERIFY(env.logs().contains("Colors not imported: " + path));
}

void StyleTest::invertAll()
{
    TestSupport::Environment env;
    QML::Style style;
    // This value is refused, so "refused" is left with empty text, which the check below follows.
    style.setColor("refused", "#ff000000");
    QSignalSpy colors(&style, &QML::Style::colorsChanged);

    style.invertAll();

    QCOMPARE(colors.count(), 1);
    // Each channel becomes 255 minus itself: f7, 8f, 1e turn into 08, 70, e1. The result is
    // written in lower case, and "#FFFFFF" becomes "#000000".
    QCOMPARE(style.colors().value("group1_color_hover").toString(), QStringLiteral("#0870e1"));
    QCOMPARE(style.colors().value("whiteText").toString(), QStringLiteral("#000000"));
    QCOMPARE(style.colors().value("transparentBackground").toString(),
             QStringLiteral("transparent"));
    QCOMPARE(style.color("group1_color_hover"), QColor(0x08, 0x70, 0xe1));
    // An entry without a colour does not turn into one.
    QCOMPARE(style.colors().value("refused").toString(), QString());

    style.invertAll();
    // Inverting twice gives the first value back.
    QCOMPARE(style.colors().value("group1_color_hover").toString(), QStringLiteral("#f78f1e"));
}

void StyleTest::randomizeAll()
{
    TestSupport::Environment env;
    QML::Style style;
    QSignalSpy colors(&style, &QML::Style::colorsChanged);

    style.randomizeAll();

    QCOMPARE(colors.count(), 1);
    QSet<QString> seen;
    const QVariantMap map = style.colors();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // "transparent" is kept as it is and left out of the distinctness count.
        if (it.key() == QLatin1String("transparentBackground")) {
            QCOMPARE(it.value().toString(), QStringLiteral("transparent"));
            continue;
        }
        const QColor color = style.color(it.key());
        QVERIFY(color.isValid());
        QCOMPARE(color.alpha(), 255);
        seen.insert(it.value().toString());
    }
    // All other entries get pairwise different texts, each a valid, fully opaque colour, and all
    // of it comes with a single colorsChanged.
    QCOMPARE(seen.size(), map.size() - 1);
}

void StyleTest::replaceCss_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("logged");

    // Tokens have the form %%colors:name%% or %%font:name%%. Each one is replaced in the string
    // passed in, which the test compares afterwards.
    QTest::newRow("colour and font")
        << "a{color:%%colors:errorText%%;font-family:%%font:defaultFontFamily%%}"
        << "a{color:#c00000;font-family:Arial}" << true << "";
    QTest::newRow("adjacent tokens") << "%%colors:whiteText%%%%colors:blackText%%"
                                     << "#FFFFFF#000000" << true << "";
    QTest::newRow("every font token") << "%%font:defaultFontFamily%%,%%font:defaultFontFamily%%"
                                      << "Arial,Arial" << true << "";
    // An unknown colour name becomes "#ff0000". The call still returns true and logs the token at
    // debug level.
    QTest::newRow("unknown colour")
        << "b{color:%%colors:nope%%}" << "b{color:#ff0000}" << true
        << "!!!color %%colors:nope%% not found, using default";
    // An unclosed colour token makes the call return false. The colour token before it has already
    // been replaced, while the font token between them is left as written.
    QTest::newRow("unclosed colour")
        << "%%colors:errorText%% %%font:defaultFontFamily%% %%colors:errorText"
        << "#c00000 %%font:defaultFontFamily%% %%colors:errorText" << false << "";
    QTest::newRow("prefix is case-sensitive") << "%%COLORS:errorText%%"
                                              << "%%COLORS:errorText%%" << true << "";
    QTest::newRow("no tokens") << "plain" << "plain" << true << "";
}

void StyleTest::replaceCss()
{
    QFETCH(QString, css);
    QFETCH(QString, expected);
    QFETCH(bool, result);
    QFETCH(QString, logged);
    TestSupport::Environment env;
    const QML::Style style;

    QCOMPARE(style.replaceCssWithStyle(css), result);
    QCOMPARE(css, expected);
    if (!logged.isEmpty())
        QVERIFY(env.logs().contains(logged, Common::Logging::Debug));
}

// A scene's colours are the table's names, so that a theme or the user's colours reach
// every window. The style editor keeps its own (it must stay legible whatever the table
// holds), and the chat service's debug console its fixed traffic colours.
void StyleTest::scenesTakeTheirColoursFromTheTable()
{
    // Registers the compiled-in resources so that the ":/" paths can be read in this test.
    Q_INIT_RESOURCE(telvarion_ui);
    // A colour written out: "#rrggbb", Qt.rgba(...) and the like, or a colour's name (a shade of
    // a table colour, Qt.lighter(...), follows the table).
    const QRegularExpression literal(QStringLiteral("\"#[0-9A-Fa-f]{3,8}\"|Qt\\.(rgba|rgb|hsla|hsva)\\("
                                                    "|[cC]olor\\s*:\\s*\"(?!transparent\")[A-Za-z]+\""));
    const QStringList exempt = {QStringLiteral(":/windows/StyleView.qml"),
                                QStringLiteral(":/windows/XmppDebugConsole/XmppDebugConsole.qml")};
    QStringList found;
    int scenes = 0;
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        ++scenes;
        if (exempt.contains(path))
            continue;
        const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
        for (int line = 0; line < lines.size(); ++line) {
            const QRegularExpressionMatch match = literal.match(lines.at(line));
            if (match.hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(path).arg(line + 1).arg(match.captured());
        }
    }
    // The count includes the exempt scenes. Demanding more than 50 keeps an empty or unregistered
    // resource tree from passing with nothing found.
    QVERIFY2(scenes > 50, qPrintable(QString::number(scenes)));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

// Each picture of the scenes has its twice-as-large one beside it, of twice its size, for a
// screen at a scale of 2. The chat page's progress stroke is the page's, which sizes it itself.
void StyleTest::sceneImagesComeAtTwiceTheSize()
{
    Q_INIT_RESOURCE(telvarion_ui);
    const QString pageImage = QStringLiteral(":/windows/CommunicationsWindow/Chat/progressbar_stroke.png");
    QStringList missing;
    int images = 0;
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const bool scenes = path.startsWith(QLatin1String(":/windows/")) || path.startsWith(QLatin1String(":/components/"))
                            || path.startsWith(QLatin1String(":/controls/"));
        if (!scenes || path.endsWith(QLatin1String("@2x.png")) || path == pageImage)
            continue;
        ++images;
        const QString twice = path.left(path.size() - 4) + QStringLiteral("@2x.png");
        const QSize size = QImage(path).size();
        // A missing partner loads as a null image, whose size does not match twice the size of a
        // non-empty picture, so it is listed with the size it should double.
        if (QImage(twice).size() != 2 * size)
            missing << QStringLiteral("%1 (%2x%3)").arg(twice).arg(size.width()).arg(size.height());
    }
    // More than 30 pictures must have been checked, so that a scan that found nothing cannot pass.
    QVERIFY2(images > 30, qPrintable(QString::number(images)));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
}

QTEST_MAIN(StyleTest)
#include "tst_style.moc"
