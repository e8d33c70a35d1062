// Every scene compiled into the program, read as it ships: a Text that shows more than a
// fixed string of the program's own must show it as plain text, since names, notes and
// messages from other people reach the scenes through such bindings, and a Text in its
// default format reads them as markup (images fetched from anywhere, live links, headings).
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// What one object declaration of a scene says about its text.
struct TextObject
{
    QString type;
    QString id;
    int line = 0;
    bool hasText = false;
    QString text;
    bool hasFormat = false;
    QString format;
};

// The program's own fixed strings: literals and their translations, joined, with the
// binding that follows a language switch.
bool fixedString(const QString& expression)
{
    static const QString term = QString::fromUtf8(
        R"(\s*(?:"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|qsTr\(\s*"(?:[^"\\]|\\.)*"\s*\)|)"
        R"(qsTranslate\(\s*"[^"]*"\s*,\s*"(?:[^"\\]|\\.)*"\s*\)|\w+\.languageChangeProperty)\s*)");
    static const QRegularExpression fixed(QStringLiteral("^%1(?:\\+%1)*$").arg(term));
    return fixed.match(expression).hasMatch();
}

// Comments blanked out (the same length, lines kept), strings left as they are.
QString withoutComments(const QString& source)
{
    QString out = source;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            for (++i; i < out.size() && out.at(i) != c; ++i) {
                if (out.at(i) == QLatin1Char('\\'))
                    ++i;
            }
        } else if (out.midRef(i, 2) == QLatin1String("//")) {
            for (; i < out.size() && out.at(i) != QLatin1Char('\n'); ++i)
                out[i] = QLatin1Char(' ');
        } else if (out.midRef(i, 2) == QLatin1String("/*")) {
            const int end = out.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? out.size() : end + 2;
            for (; i < stop; ++i) {
                if (out.at(i) != QLatin1Char('\n'))
                    out[i] = QLatin1Char(' ');
            }
            --i;
        }
    }
    return out;
}

// The position after the bracket that closes the one at `open`, strings skipped.
int closing(const QString& source, int open)
{
    const QChar opening = source.at(open);
    const QChar closer = opening == QLatin1Char('{') ? QLatin1Char('}')
                         : opening == QLatin1Char('(') ? QLatin1Char(')')
                                                       : QLatin1Char(']');
    int depth = 0;
    for (int i = open; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            for (++i; i < source.size() && source.at(i) != c; ++i) {
                if (source.at(i) == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == opening) {
            ++depth;
        } else if (c == closer && --depth == 0) {
            return i + 1;
        }
    }
    return source.size();
}

// A binding's value from `from` on: to the end of its statement, over brackets and over
// lines that go on with an operator.
QString bindingValue(const QString& body, int from)
{
    int i = from;
    while (i < body.size() && (body.at(i) == QLatin1Char(' ') || body.at(i) == QLatin1Char('\t')))
        ++i;
    if (i < body.size() && body.at(i) == QLatin1Char('{'))
        return body.mid(i, closing(body, i) - i);
    static const QString Continuing = QStringLiteral(".+-*/?:|&,(");
    const int start = i;
    while (i < body.size()) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            i = closing(body, i);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < body.size() && body.at(i) != c; ++i) {
                if (body.at(i) == QLatin1Char('\\'))
                    ++i;
            }
            ++i;
            continue;
        }
        if (c == QLatin1Char(';') || c == QLatin1Char('}'))
            break;
        if (c == QLatin1Char('\n')) {
            const QString before = body.mid(start, i - start).trimmed();
            int next = i + 1;
            while (next < body.size() && body.at(next).isSpace())
                ++next;
            const bool goesOn = (!before.isEmpty() && Continuing.contains(before.back()))
                                || (next < body.size() && Continuing.contains(body.at(next)));
            if (!goesOn)
                break;
        }
        ++i;
    }
    return body.mid(start, i - start).simplified();
}

// Every object declaration of a scene, with its own bindings of `id`, `text` and `textFormat`
// (not those of the objects inside it).
QList<TextObject> objectsOf(const QString& rawSource)
{
    const QString source = withoutComments(rawSource);
    static const QRegularExpression declaration(QString::fromUtf8(R"((?<![\w.])([A-Z][\w]*(?:\.[A-Z]\w*)?)\s*\{)"));
    static const QRegularExpression binding(QString::fromUtf8(R"((?:^|[;{\n])[ \t]*(id|text|textFormat)[ \t]*:)"));
    QList<TextObject> objects;
    QRegularExpressionMatchIterator found = declaration.globalMatch(source);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        const int open = match.capturedEnd() - 1;
        const int end = closing(source, open);
        // The object's own statements: nested declarations blanked out.
        QString body = source.mid(open + 1, end - open - 2);
        QRegularExpressionMatchIterator nested = declaration.globalMatch(body);
        int skipUntil = 0;
        while (nested.hasNext()) {
            const QRegularExpressionMatch inner = nested.next();
            if (inner.capturedStart() < skipUntil)
                continue;
            const int innerOpen = inner.capturedEnd() - 1;
            const int innerEnd = closing(body, innerOpen);
            for (int i = inner.capturedStart(); i < innerEnd; ++i) {
                if (body.at(i) != QLatin1Char('\n'))
                    body[i] = QLatin1Char(' ');
            }
            skipUntil = innerEnd;
        }
        TextObject object;
        object.type = match.captured(1).section(QLatin1Char('.'), -1);
        object.line = source.leftRef(match.capturedStart()).count(QLatin1Char('\n')) + 1;
        QRegularExpressionMatchIterator bindings = binding.globalMatch(body);
        while (bindings.hasNext()) {
            const QRegularExpressionMatch one = bindings.next();
            const QString value = bindingValue(body, one.capturedEnd());
            if (one.captured(1) == QLatin1String("id")) {
                object.id = value;
            } else if (one.captured(1) == QLatin1String("text")) {
                object.hasText = true;
                object.text = value;
            } else {
                object.hasFormat = true;
                object.format = value;
            }
        }
        objects.append(object);
    }
    return objects;
}

// The scenes by file name (without .qml), as other scenes name them as types.
using Scenes = QHash<QString, QString>;

struct Verdict
{
    bool textLike = false;
    bool plain = false;
    bool fixed = true;
};

// What an object of `type` is, from its declaration and, for a type that is a scene of the
// program, from that scene's outermost object.
Verdict verdictOf(const Scenes& scenes, const TextObject& object, const QSet<QString>& reassignedIds, int depth = 0)
{
    Verdict verdict;
    if (object.type == QLatin1String("Text")) {
        verdict.textLike = true;
        verdict.plain = false; // AutoText by default: reads what looks like markup
    } else if (object.type == QLatin1String("TextEdit")) {
        verdict.textLike = true;
        verdict.plain = true;
    } else if (scenes.contains(object.type) && depth < 8) {
        const QList<TextObject> definition = objectsOf(scenes.value(object.type));
        if (!definition.isEmpty())
            verdict = verdictOf(scenes, definition.first(), QSet<QString>(), depth + 1);
    }
    if (!verdict.textLike)
        return verdict;
    if (object.hasFormat) {
        static const QRegularExpression plainFormat(QString::fromUtf8(R"(^(Text|TextEdit)\.PlainText$)"));
        verdict.plain = plainFormat.match(object.format).hasMatch();
    }
    // A text the scene leaves to its users (an alias, a script) or sets from a script is
    // not a fixed string.
    if (object.hasText)
        verdict.fixed = fixedString(object.text);
    else if (depth == 0 && !scenes.contains(object.type))
        verdict.fixed = false;
    if (!object.id.isEmpty() && reassignedIds.contains(object.id))
        verdict.fixed = false;
    return verdict;
}

// The Text objects of one scene that can read markup, as "line: type text".
QStringList markupReaders(const Scenes& scenes, const QString& source)
{
    QSet<QString> reassigned;
    static const QRegularExpression assignment(QString::fromUtf8(R"((\w+)\.text\s*=[^=])"));
    QRegularExpressionMatchIterator assigned = assignment.globalMatch(withoutComments(source));
    while (assigned.hasNext())
        reassigned.insert(assigned.next().captured(1));
    QStringList found;
    for (const TextObject& object : objectsOf(source)) {
        const Verdict verdict = verdictOf(scenes, object, reassigned);
        if (verdict.textLike && !verdict.plain && !verdict.fixed)
            found << QStringLiteral("%1: %2 { text: %3 }")
                         .arg(object.line)
                         .arg(object.type, object.hasText ? object.text.left(80) : QStringLiteral("(set elsewhere)"));
    }
    return found;
}

} // namespace

class SceneTextFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void findsTheTextsThatReadMarkup_data();
    void findsTheTextsThatReadMarkup();
    void noSceneShowsDataAsMarkup();
};

void SceneTextFormatsTest::findsTheTextsThatReadMarkup_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("readers");

    QTest::newRow("fixed string") << R"(Item { Text { text: qsTr("Join") + rootView.languageChangeProperty } })" << 0;
    QTest::newRow("fixed strings joined") << "Item {\n Text {\n  text: \"a\" + 'b'\n }\n}" << 0;
    QTest::newRow("data") << "Item {\n Text {\n  text: contact.displayName\n }\n}" << 1;
    QTest::newRow("data, plain") << "Item {\n Text {\n  textFormat: Text.PlainText\n  text: contact.displayName\n }\n}"
                                 << 0;
    QTest::newRow("data, rich") << "Item {\n Text {\n  textFormat: Text.RichText\n  text: contact.displayName\n }\n}"
                                << 1;
    QTest::newRow("data, on one line") << "Item { Text { x: 2; text: name; color: \"red\" } }" << 1;
    QTest::newRow("translation with data, over lines")
        << "Item {\n Text {\n  text: qsTr(\"%1 (guest) requests to join your room.\")\n"
           "        .arg(guest.displayName) + rootView.languageChangeProperty\n  font.bold: true\n }\n}"
        << 1;
    QTest::newRow("format of the object inside does not count")
        << "Item {\n Text {\n  text: name\n  Text { textFormat: Text.PlainText; text: \"x\" }\n }\n}" << 1;
    QTest::newRow("text through an alias") << "Rectangle {\n property alias header: title.text\n Text { id: title }\n}"
                                           << 1;
    QTest::newRow("fixed text replaced by a script")
        << "Item {\n Text { id: hint; text: \"x\" }\n function show(t) { hint.text = t }\n}" << 1;
    QTest::newRow("commented out") << "Item {\n // Text { text: name }\n Text { text: \"x\" } /* Text { text: y } */\n}"
                                   << 0;
    QTest::newRow("a scene of the program whose outermost object is a Text")
        << "Item { LinkText { text: contact.note } }" << 1;
    QTest::newRow("a plain scene of the program") << "Item { PlainLabel { text: contact.note } }" << 0;
    QTest::newRow("TextEdit reads plain text unless told") << "Item { TextEdit { text: message } }" << 0;
    QTest::newRow("TextEdit told to read rich text")
        << "Item { TextEdit { textFormat: TextEdit.RichText; text: message } }" << 1;
}

void SceneTextFormatsTest::findsTheTextsThatReadMarkup()
{
    QFETCH(QString, scene);
    QFETCH(int, readers);
    const Scenes scenes{{QStringLiteral("LinkText"), QStringLiteral("Text { color: \"blue\" }")},
                        {QStringLiteral("PlainLabel"), QStringLiteral("Text { textFormat: Text.PlainText }")}};
    const QStringList found = markupReaders(scenes, scene);
    QVERIFY2(found.size() == readers, qPrintable(found.join(QLatin1String("; "))));
}

void SceneTextFormatsTest::noSceneShowsDataAsMarkup()
{
    Q_INIT_RESOURCE(telvarion_ui);
    // By path to check them all; by name as other scenes use them.
    QMap<QString, QString> sources;
    Scenes scenes;
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        sources.insert(path, QString::fromUtf8(file.readAll()));
        scenes.insert(QFileInfo(path).completeBaseName(), sources.value(path));
    }
    // The scenes are there: the windows', the pop-ups' and the shared controls'.
    QVERIFY2(sources.size() > 50, qPrintable(QString::number(sources.size())));
    QVERIFY(sources.contains(QStringLiteral(":/windows/Notifications/GuestNotification.qml")));

    QStringList readers;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        for (const QString& reader : markupReaders(scenes, it.value()))
            readers << it.key() + QLatin1Char(':') + reader;
    }
    readers.sort();
    // One line each: a long message is cut short.
    for (const QString& reader : qAsConst(readers))
        qWarning("Reads markup: %s", qPrintable(reader));
    QVERIFY2(readers.isEmpty(), qPrintable(QStringLiteral("%1 texts read markup: give them textFormat: Text.PlainText")
                                               .arg(readers.size())));
}

QTEST_GUILESS_MAIN(SceneTextFormatsTest)
#include "tst_scene_text_formats.moc"
