// The translation catalogs against the program's texts as they stand in its sources: every
// context a catalog holds is one the program translates in (a class, a form or a scene), and
// every text the program translates has its German.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// A text of a context: its source and its disambiguation.
using Key = QPair<QString, QString>;

struct Message
{
    QString translation;
    // finished is true only for a translation with no type attribute and non-empty text. In the Qt
    // Linguist format, unfinished, vanished and obsolete entries carry a type.
    bool finished = false;
};

using Catalog = QHash<QString, QHash<Key, Message>>;

// Reads a Qt Linguist .ts file into context, then (source, comment), then message. On failure,
// *problem receives the path and the reason and is otherwise left as passed in, so callers pass an
// empty string and test it afterwards. Whatever was read before the failure is still returned.
Catalog read(const QString& path, QString* problem)
{
    Catalog catalog;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = path + ": " + file.errorString();
        return catalog;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        // Only start elements matter; text, end elements and the document's other tokens are
        // passed over.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
            // Indexing creates the context even if it holds no messages, so an empty context still
            // counts as one the catalog holds.
            catalog[context];
        } else if (xml.name() == QLatin1String("message")) {
            Key key;
            Message message;
            // readNextStartElement walks only the message's own children and stops at its end
            // element.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    key.first = xml.readElementText();
                } else if (xml.name() == QLatin1String("comment")) {
                    // The comment is the disambiguation, so the same source under two comments
                    // makes two keys.
                    key.second = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    const QString type = xml.attributes().value(QLatin1String("type")).toString();
                    // With IncludeChildElements, a plural translation's numerusform children give
                    // their text joined together; surrounding whitespace is trimmed.
                    message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                    // For example, type="unfinished" with text is not finished, and no type with
                    // empty text is not finished either.
                    message.finished = type.isEmpty() && !message.translation.isEmpty();
                } else {
                    // Every other child, such as a location or a translator's comment, is skipped
                    // whole.
                    xml.skipCurrentElement();
                }
            }
            // insert replaces an earlier message with the same key in the same context, so the
            // last one read wins.
            catalog[context].insert(key, message);
        }
    }
    if (xml.hasError())
        *problem = path + ": " + xml.errorString();
    return catalog;
}

} // namespace

class TranslationCatalogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyContextIsOneTheProgramTranslatesIn_data();
    void everyContextIsOneTheProgramTranslatesIn();
    void everyTranslationIsOfATextOfItsContext_data();
    void everyTranslationIsOfATextOfItsContext();
    void everyTextHasItsGerman();

private:
    // The XXXXXX is replaced by a unique suffix; the folder and the extracted file are removed
    // when the test object is destroyed.
    QTemporaryDir m_Folder{QDir::homePath() + "/catalog-XXXXXX"};
    // This is filled once in initTestCase and is the reference for all three checks.
    Catalog m_Sources;
};

void TranslationCatalogTest::initTestCase()
{
    QVERIFY(m_Folder.isValid());
    // What the program translates, read from its sources as the translators' tool reads them.
    const QString root(TEST_SOURCE_DIR);
    const QString extracted = m_Folder.filePath("extracted.ts");
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // -locations none and -no-obsolete keep only what the sources hold now. The -I folders let
    // lupdate resolve the classes that tr() calls belong to, and the last three folders are the
    // ones scanned.
    lupdate.start(TEST_LUPDATE, {"-silent", "-locations", "none", "-no-obsolete", "-I", root + "/ui/pc", "-I",
                                 root + "/libs/kivo/include", root + "/ui/pc", root + "/resources", root + "/libs/kivo",
                                 "-ts", extracted});
    // lupdate gets up to two minutes; on a timeout or a failed start, the process error is
    // printed.
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    const QString output = QString::fromUtf8(lupdate.readAll());
    QVERIFY2(lupdate.exitCode() == 0, qPrintable(output));
    // A context it cannot name would be a wrong one.
    QVERIFY2(!output.contains("unknown namespace/class"), qPrintable(output));
    QString problem;
    m_Sources = read(extracted, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // These spot checks show that the scan reached a C++ class, a form and a scene. An empty scan
    // would let the German check pass with nothing to check.
    QVERIFY(m_Sources.contains("QML::LoginWindow"));
    QVERIFY(m_Sources.contains("preferencesForm"));
    QVERIFY(m_Sources.contains("LoginWindow"));
}

void TranslationCatalogTest::everyContextIsOneTheProgramTranslatesIn_data()
{
    QTest::addColumn<QString>("catalog");
    const QDir folder(QString(TEST_SOURCE_DIR) + "/translations");
    // There is one row for each ui_*.ts file in the translations folder; with no files there are
    // no rows.
    for (const QString& name : folder.entryList({"ui_*.ts"}, QDir::Files))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TranslationCatalogTest::everyContextIsOneTheProgramTranslatesIn()
{
    QFETCH(QString, catalog);
    QString problem;
    const Catalog translated = read(catalog, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList unused;
    // Only the contexts are compared here; the texts inside them are checked by the next test.
    for (auto it = translated.cbegin(); it != translated.cend(); ++it) {
        if (!m_Sources.contains(it.key()))
            unused << it.key();
    }
    unused.sort();
    QVERIFY2(unused.isEmpty(), qPrintable("no class, form or scene translates in " + unused.join(", ")));
}

void TranslationCatalogTest::everyTranslationIsOfATextOfItsContext_data()
{
    // This test uses the same rows as the context check: one per catalog file.
    everyContextIsOneTheProgramTranslatesIn_data();
}

// A translation filed under another context than the one its text is translated in is
// never shown: the text stays English there.
void TranslationCatalogTest::everyTranslationIsOfATextOfItsContext()
{
    QFETCH(QString, catalog);
    QString problem;
    const Catalog translated = read(catalog, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList strays;
    for (auto context = translated.cbegin(); context != translated.cend(); ++context) {
        // An unknown context yields an empty hash, so all of its texts are reported as strays as
        // well.
        const QHash<Key, Message> texts = m_Sources.value(context.key());
        for (auto text = context->cbegin(); text != context->cend(); ++text) {
            // Keys include the disambiguation, so a translation whose comment differs from the one
            // in the sources counts as a stray.
            if (!texts.contains(text.key()))
                strays << context.key() + ": \"" + text.key().first + "\"";
        }
    }
    strays.sort();
    QVERIFY2(strays.isEmpty(), qPrintable("no such text in its context: " + strays.join("; ")));
}

void TranslationCatalogTest::everyTextHasItsGerman()
{
    QString problem;
    const Catalog german = read(QString(TEST_SOURCE_DIR) + "/translations/ui_de.ts", &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList missing;
    for (auto context = m_Sources.cbegin(); context != m_Sources.cend(); ++context) {
        for (auto text = context->cbegin(); text != context->cend(); ++text) {
            // A missing context or text gives a default Message whose finished is false, so an
            // absent text and an unfinished one both count as missing.
            const Message message = german.value(context.key()).value(text.key());
            if (!message.finished)
                missing << context.key() + ": \"" + text.key().first + "\"";
        }
    }
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable("without German: " + missing.join("; ")));
}

// No widgets are made, so a core application is enough.
QTEST_GUILESS_MAIN(TranslationCatalogTest)

#include "tst_translation_catalog.moc"
