#include "Utils/bidi_text.h"

#include <QGuiApplication>
#include <QTextLayout>
#include <QtTest>

using Utils::BidiText;

namespace {

// The directional controls others can put into a name.
const QList<QPair<const char*, char16_t>> Controls = {
    {"LRE", 0x202A}, {"RLE", 0x202B}, {"PDF", 0x202C}, {"LRO", 0x202D}, {"RLO", 0x202E}, {"LRI", 0x2066},
    {"RLI", 0x2067}, {"FSI", 0x2068}, {"PDI", 0x2069}, {"LRM", 0x200E}, {"RLM", 0x200F},
};

// Where each visible character of the line is drawn (its left edge), in logical order;
// controls draw nothing and are left out.
QList<qreal> drawnAt(const QString& line, QString* visible)
{
    QTextLayout layout(line);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(100000);
    layout.endLayout();
    QList<qreal> positions;
    for (int i = 0; i < line.size(); ++i) {
        if (BidiText::isDirectionalControl(line.at(i)))
            continue;
        positions << qMin(textLine.cursorToX(i), textLine.cursorToX(i + 1));
        visible->append(line.at(i));
    }
    return positions;
}

} // namespace

class BidiTextTest : public QObject
{
    Q_OBJECT

private slots:
    void othersTextStaysWithinItsPlace_data();
    void othersTextStaysWithinItsPlace();
    void namesReadAsTheyAreWritten_data();
    void namesReadAsTheyAreWritten();
    void messagesKeepTheirControls();
    void plainLeftToRightTextIsLeftAsItIs_data();
    void plainLeftToRightTextIsLeftAsItIs();
    void fileNamesLoseTheirControls_data();
    void fileNamesLoseTheirControls();
};

void BidiTextTest::othersTextStaysWithinItsPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("message");
    QList<QPair<QString, QString>> texts;
    for (const auto& control : Controls)
        texts.append({control.first, QString("invoice%1fdp.sh 42").arg(QChar(control.second))});
    texts.append({"closes the isolate early", QString("a") + QChar(0x2069) + QChar(0x202E) + "fdp.sh"});
    texts.append({"leaves isolates open", QString("a") + QChar(0x2067) + QChar(0x2066) + QChar(0x202E) + "b"});
    texts.append({"new paragraph", QString("a\n") + QChar(0x202E) + "b" + QChar(0x2029) + QChar(0x202E) + "c"});
    texts.append({"right-to-left letters", QString::fromUtf8("שלום")});
    texts.append({"Arabic letters and digits", QString::fromUtf8("سلام ١٢")});
    for (const auto& text : qAsConst(texts)) {
        QTest::addRow("name, %s", qPrintable(text.first)) << text.second << false;
        QTest::addRow("message, %s", qPrintable(text.first)) << text.second << true;
    }
}

void BidiTextTest::namesReadAsTheyAreWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reads");
    for (const auto& control : Controls)
        QTest::newRow(control.first) << QString("inv%1fdp.sh").arg(QChar(control.second)) << "invfdp.sh";
    QTest::newRow("ALM") << QString("inv%1fdp.sh").arg(QChar(0x061C)) << "invfdp.sh";
    // A name's direction is that of its first strong character: a mark there, and one after
    // the dot, would turn the order of its words round, "exe.png" drawn as "png.exe".
    QTest::newRow("RLMs") << QString("%1exe.%1png").arg(QChar(0x200F)) << "exe.png";
    QTest::newRow("RLE and PDF") << QString("Chiara%1gnp.exe%2").arg(QChar(0x202B), QChar(0x202C)) << "Chiaragnp.exe";
    QTest::newRow("RLI left open") << QString("Chiara%1gnp.exe").arg(QChar(0x2067)) << "Chiaragnp.exe";
    QTest::newRow("several") << QString("%1in%2v%3%4fdp.sh%5")
                                    .arg(QChar(0x2069), QChar(0x202E), QChar(0x202D), QChar(0x200F), QChar(0x2068))
                             << "invfdp.sh";
}

void BidiTextTest::namesReadAsTheyAreWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, reads);
    // As the guest pop-up names a guest.
    const QString before = "Guest ";
    const QString after = " (guest) requests to join your room.";
    const QString isolated = BidiText::isolated(name);
    QString visible;
    const QList<qreal> x = drawnAt(before + isolated + after, &visible);
    QCOMPARE(visible, before + reads + after);
    for (int i = 1; i < x.size(); ++i)
        QVERIFY2(x.at(i) > x.at(i - 1), qPrintable(QString("\"%1\" drawn out of its order at %2").arg(visible).arg(i)));
    // Nothing of the name's own controls is left, and without them nothing needs isolating.
    QCOMPARE(isolated, reads);
}

void BidiTextTest::messagesKeepTheirControls()
{
    // What someone wrote is shown as written; a name loses its controls; right-to-left
    // letters need none and stay in either.
    const QString message = QString("see %1fdp.sh").arg(QChar(0x202E));
    QCOMPARE(BidiText::isolatedText(message), QChar(0x2068) + message + QChar(0x2069));
    QCOMPARE(BidiText::isolated(message), QString("see fdp.sh"));
    const QString hebrew = QString::fromUtf8("שלום 12");
    QCOMPARE(BidiText::isolated(hebrew), QChar(0x2068) + hebrew + QChar(0x2069));
    QCOMPARE(BidiText::isolatedText(hebrew), BidiText::isolated(hebrew));
}

void BidiTextTest::othersTextStaysWithinItsPlace()
{
    QFETCH(QString, name);
    // The program's words before and after the name: the Accept and Decline links of a file
    // offer, a count after a name.
    const QString before = "Offered: ";
    const QString after = " 12 | Accept | Decline";
    // A name loses its controls, a message keeps them: either stays in its place.
    QFETCH(bool, message);
    const QString isolated = message ? BidiText::isolatedText(name) : BidiText::isolated(name);
    QString visible;
    const QList<qreal> x = drawnAt(before + isolated + after, &visible);
    const int nameLength = visible.size() - before.size() - after.size();
    QCOMPARE(visible.left(before.size()), before);
    QCOMPARE(visible.right(after.size()), after);

    // The words around keep their order, and the name stays between them.
    for (int i = 1; i < before.size(); ++i)
        QVERIFY2(x.at(i) > x.at(i - 1), qPrintable(QString("before, at %1").arg(i)));
    const int afterStart = before.size() + nameLength;
    for (int i = afterStart + 1; i < x.size(); ++i)
        QVERIFY2(x.at(i) > x.at(i - 1), qPrintable(QString("after, at %1").arg(i - afterStart)));
    for (int i = before.size(); i < afterStart; ++i) {
        QVERIFY2(x.at(i) > x.at(before.size() - 1) && x.at(i) < x.at(afterStart),
                 qPrintable(QString("the name's character %1 is drawn outside its place").arg(i - before.size())));
    }
}

void BidiTextTest::plainLeftToRightTextIsLeftAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("name") << QString("Bob Lindqvist");
    QTest::newRow("number") << QString("+1 555 0101");
    QTest::newRow("accented") << QString::fromUtf8("Zoë Müller-Łukasik");
    QTest::newRow("markup") << QString("<b>Eve</b>");
}

void BidiTextTest::plainLeftToRightTextIsLeftAsItIs()
{
    QFETCH(QString, text);
    QCOMPARE(BidiText::isolated(text), text);
}

void BidiTextTest::fileNamesLoseTheirControls_data()
{
    QTest::addColumn<QString>("fileName");
    for (const auto& control : Controls)
        QTest::newRow(control.first) << QString("invoice%1fdp.sh").arg(QChar(control.second));
    QTest::newRow("Arabic letter mark") << QString("invoice%1fdp.sh").arg(QChar(0x061C));
    QTest::newRow("several") << QString("%1invoice%2%3fdp.sh%4")
                                    .arg(QChar(0x202E), QChar(0x2066), QChar(0x200F), QChar(0x202C));
}

void BidiTextTest::fileNamesLoseTheirControls()
{
    QFETCH(QString, fileName);
    QCOMPARE(BidiText::withoutDirectionalControls(fileName), QString("invoicefdp.sh"));
}

QTEST_MAIN(BidiTextTest)
#include "tst_bidi_text.moc"
