#include "chat_page_fixture.h"

#include <Kivo/Simulation/ConversationTypes.h>

using Models::Chat::MessageModel;

namespace {

// A long history over three days: the days change at these items, one of them the first
// item the page opens with, one the first of the first older chunk.
constexpr int Total = 400;
constexpr int SecondDay = Total - MessageModel::ShownItems - MessageModel::OlderChunk;
constexpr int ThirdDay = Total - MessageModel::ShownItems;
// Items that arrive while the page is shown, later today.
constexpr int Appended = 300;

QDateTime timeOf(int index)
{
    const QDateTime early(QDate::currentDate(), QTime(0, 10));
    const int day = index >= ThirdDay ? 0 : index >= SecondDay ? -1 : -2;
    return early.addDays(day).addSecs(60 * index);
}

// The page's list as words: "D" a date line, "S" a sender line, else an item's text.
const QString ListScript = QStringLiteral(
    "Array.prototype.map.call(document.getElementById('messagelist').children, function(e) {"
    "  if (e.className == 'date') return 'D';"
    "  if (e.className.indexOf('sender') >= 0) return 'S';"
    "  return e.textContent; }).join(' ')");

} // namespace

class ChatPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scrollingUpBringsTheWholeHistoryInOrder();
    void aFloodStartsThePageAnewWithItsNewest();
    void olderItemsTakeNewsTheyMissed();
    void tooLongMessageShowsCutWithANotice();
    void keepsToTheNewestItemUnlessTheUserScrolledUp();
    void namesKeepTheirDirectionToThemselves();
    void linksShowTheirAddressAsItIsWritten();

private:
    void openPage(int messages);
    QVariant run(const QString& script) const { return m_Page.run(script); }
    int items() { return run(QStringLiteral("document.querySelectorAll('.remote_content').length")).toInt(); }
    bool hasOlder() { return run(QStringLiteral("shelf.firstChild != null || window.qml.hasOlder()")).toBool(); }
    void add(int index, const QString& text = QString());
    // Scrolls to the top as the user would and waits for the page to take older items.
    void scrollToTop();
    bool atBottom() { return run(QStringLiteral("window.innerHeight + window.pageYOffset >= document.body.scrollHeight - 1")).toBool(); }

    ChatPageFixture m_Page;
};

void ChatPageTest::initTestCase()
{
    ChatPageFixture::prepare();
}

void ChatPageTest::openPage(int messages)
{
    m_Page.open();
    for (int i = 0; i < messages; ++i)
        add(i);
    emit m_Page.chat()->modelReset();
    m_Page.load();
    QTRY_COMPARE(items(), qMin(messages, int(MessageModel::ShownItems)));
}

void ChatPageTest::add(int index, const QString& text)
{
    Kivo::Simulation::ChatMessageRecord record;
    record.id = index + 1;
    record.conversation = m_Page.peer;
    record.from = m_Page.peer;
    record.text = text.isNull() ? QStringLiteral("m%1").arg(index) : text;
    record.time = timeOf(index);
    m_Page.chat()->addMessage(record);
}

void ChatPageTest::scrollToTop()
{
    const int before = items();
    run(QStringLiteral("window.scrollTo(0, 0)"));
    QTRY_VERIFY(items() > before);
}

void ChatPageTest::scrollingUpBringsTheWholeHistoryInOrder()
{
    openPage(Total);
    // The page opens with the newest items only, showing the last one.
    QCOMPARE(items(), MessageModel::ShownItems);
    QTRY_VERIFY(run(QStringLiteral("window.pageYOffset")).toInt() > 0);
    QVERIFY(run(QStringLiteral("window.innerHeight + window.pageYOffset >= document.body.scrollHeight - 1")).toBool());

    // What the user reads stays put while older items go in above it.
    const QString oldest = QStringLiteral("document.getElementsByClassName('remote_content')[0]");
    const QString topOf = oldest + QStringLiteral(".getBoundingClientRect().top");
    run(QStringLiteral("window.scrollTo(0, 0); window.reading = %1;").arg(oldest));
    const int reading = run(topOf).toInt();
    QTRY_COMPARE(items(), MessageModel::ShownItems + MessageModel::OlderChunk);
    QVERIFY(run(QStringLiteral("window.reading.getBoundingClientRect().top")).toInt() == reading);
    QVERIFY(run(QStringLiteral("window.pageYOffset")).toInt() > 0);

    while (hasOlder() && !QTest::currentTestFailed())
        scrollToTop();
    QCOMPARE(items(), Total);

    // New items while the page follows them: the oldest go off the page, and come back.
    run(QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
    for (int i = Total; i < Total + Appended; ++i)
        add(i);
    QVERIFY(items() < Total);
    QVERIFY(run(QStringLiteral("window.innerHeight + window.pageYOffset >= document.body.scrollHeight - 1")).toBool());
    while (hasOlder() && !QTest::currentTestFailed())
        scrollToTop();
    QCOMPARE(items(), Total + Appended);

    // Every item once, in order, with a date and a sender line where a day begins and
    // nowhere else, also where one chunk met the next.
    QStringList expected;
    for (int i = 0; i < Total + Appended; ++i) {
        if (i == 0 || i == SecondDay || i == ThirdDay)
            expected << QStringLiteral("D") << QStringLiteral("S");
        expected << QStringLiteral("m%1").arg(i);
    }
    QCOMPARE(run(ListScript).toString(), expected.join(QLatin1Char(' ')));
}

void ChatPageTest::aFloodStartsThePageAnewWithItsNewest()
{
    openPage(Total);
    // More messages at once than are worth placing one by one: the page starts anew with the
    // newest, nothing is built only to go onto its shelf, and scrolling up brings every
    // message back in order.
    const int flood = MessageModel::MaxPlacedAtOnce + 1;
    for (int i = Total; i < Total + flood; ++i)
        add(i);
    const QString contents = QStringLiteral(
        "Array.prototype.map.call(document.getElementsByClassName('remote_content'),"
        " function(e) { return e.textContent; })");
    const QString newest = QStringLiteral("m%1").arg(Total + flood - 1);
    QTRY_VERIFY(items() == MessageModel::ShownItems && run(contents).toStringList().value(MessageModel::ShownItems - 1) == newest);
    QCOMPARE(run(QStringLiteral("shelf.childElementCount")).toInt(), 0);
    QTRY_VERIFY(atBottom());
    while (hasOlder() && !QTest::currentTestFailed())
        scrollToTop();
    QStringList expected;
    for (int i = 0; i < Total + flood; ++i)
        expected << QStringLiteral("m%1").arg(i);
    QCOMPARE(run(contents).toStringList(), expected);
}

void ChatPageTest::olderItemsTakeNewsTheyMissed()
{
    openPage(Total);
    // A name told while the participant's first lines are not on the page yet.
    emit m_Page.model()->contactNameChanged(MessageModel::cleanId(m_Page.peer), QStringLiteral("Bob <b>Stone</b>"));
    // A message placed first goes before the whole history, not amid it.
    emit m_Page.chat()->showAddUsersInfo();
    QCOMPARE(items(), MessageModel::ShownItems);
    while (hasOlder() && !QTest::currentTestFailed())
        scrollToTop();
    QCOMPARE(run(QStringLiteral("document.getElementById('messagelist').children[0].className")).toString(),
             QStringLiteral("system_msg"));
    const QStringList senders =
        run(QStringLiteral("Array.prototype.map.call(document.getElementsByClassName('sender'),"
                           " function(e) { return e.textContent; })"))
            .toStringList();
    const QString bob = QStringLiteral("Bob <b>Stone</b>");
    QCOMPARE(senders, QStringList({bob, bob, bob}));
    QCOMPARE(run(QStringLiteral("document.getElementsByTagName('b').length")).toInt(), 0);
}

void ChatPageTest::tooLongMessageShowsCutWithANotice()
{
    // One word of a million characters among short messages, the second-last on the page
    // and, after more history arrives, one that waits above it.
    openPage(3);
    const QString word = QString(1000000, QLatin1Char('w'));
    add(3, QStringLiteral("see ") + word);
    add(4, QStringLiteral("after"));
    QTRY_COMPARE(items(), 5);
    const QString contents = QStringLiteral(
        "Array.prototype.map.call(document.getElementsByClassName('remote_content'),"
        " function(e) { return e.textContent; })");
    QStringList shown = run(contents).toStringList();
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.mid(0, 3), QStringList({"m0", "m1", "m2"}));
    QCOMPARE(shown.at(4), QString("after"));
    // The beginning, the ellipsis, and nothing more of it.
    const QString cut = shown.at(3);
    QCOMPARE(cut.size(), MessageModel::MaxShownCharacters + 1);
    QVERIFY(cut.startsWith(QStringLiteral("see wwww")));
    QCOMPARE(cut.back(), QChar(0x2026));
    // Right below it, a notice says so.
    const QString notice = run(QStringLiteral("document.getElementsByClassName('remote_content')[3]"
                                              ".nextElementSibling.textContent"))
                               .toString();
    QVERIFY2(notice.contains(QStringLiteral("too long")) && notice.contains(QLocale().toString(1000004)), qPrintable(notice));
    // The long word wraps inside the page: nothing scrolls sideways.
    QVERIFY(run(QStringLiteral("document.body.scrollWidth <= window.innerWidth")).toBool());

    // The same built for the top of the page when the user scrolls up to it.
    for (int i = 5; i < 5 + MessageModel::ShownItems; ++i)
        add(i);
    emit m_Page.chat()->modelReset();
    QTRY_COMPARE(items(), MessageModel::ShownItems);
    while (hasOlder() && !QTest::currentTestFailed())
        scrollToTop();
    shown = run(contents).toStringList();
    QCOMPARE(shown.size(), 5 + MessageModel::ShownItems);
    QCOMPARE(shown.at(3).size(), MessageModel::MaxShownCharacters + 1);
    QCOMPARE(shown.at(4), QString("after"));
    QCOMPARE(run(QStringLiteral("document.getElementsByClassName('system_msg').length")).toInt(), 1);
}

void ChatPageTest::keepsToTheNewestItemUnlessTheUserScrolledUp()
{
    // The page loads while its pane is still small, as in a window laid out after it.
    m_Page.open();
    m_Page.resize(QSize(400, 20));
    for (int i = 0; i < 9; ++i)
        add(i);
    emit m_Page.chat()->modelReset();
    m_Page.load();
    QTRY_COMPARE(items(), 9);
    // Whatever size the window gives the pane later, the newest item stays in view.
    for (const QSize& size : {QSize(400, 300), QSize(240, 150), QSize(420, 110), QSize(600, 400), QSize(400, 120)}) {
        m_Page.resize(size);
        QTRY_VERIFY2(run(QStringLiteral("window.innerHeight")).toInt() == size.height(), "the page took the size");
        QTRY_VERIFY2(atBottom(), qPrintable(QStringLiteral("at the newest item at %1x%2").arg(size.width()).arg(size.height())));
    }

    // Scrolled up by the user: a resize or a new item leaves what the user reads alone.
    run(QStringLiteral("window.scrollTo(0, 0)"));
    QTRY_COMPARE(run(QStringLiteral("window.pageYOffset")).toInt(), 0);
    m_Page.resize(QSize(400, 100));
    QTRY_COMPARE(run(QStringLiteral("window.innerHeight")).toInt(), 100);
    add(9);
    QTRY_COMPARE(items(), 10);
    QCOMPARE(run(QStringLiteral("window.pageYOffset")).toInt(), 0);

    // Back at the bottom, the page follows again.
    run(QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
    QTRY_VERIFY(atBottom());
    m_Page.resize(QSize(300, 140));
    QTRY_COMPARE(run(QStringLiteral("window.innerHeight")).toInt(), 140);
    add(10);
    QTRY_COMPARE(items(), 11);
    QTRY_VERIFY(atBottom());
}

void ChatPageTest::namesKeepTheirDirectionToThemselves()
{
    // A name that would turn around everything after it: the sender line's time and a
    // system line's words.
    const QString name = QString("Bob%1evil").arg(QChar(0x202E));
    m_Page.open();
    QMetaObject::invokeMethod(m_Page.model(), "participantNameChanged", Q_ARG(QString, m_Page.peer),
                              Q_ARG(QString, name));
    add(0, QStringLiteral("hello"));
    emit m_Page.chat()->modelReset();
    m_Page.load();
    QTRY_COMPARE(items(), 1);
    QMetaObject::invokeMethod(m_Page.model(), "guestParticipantAccepted", Q_ARG(QString, name));
    QTRY_COMPARE(run(QStringLiteral("document.getElementsByClassName('system_msg').length")).toInt(), 1);

    // Where each character of a line is drawn, in the order of the text.
    const QString drawn = QStringLiteral(
        "(function(line) { var walk = document.createTreeWalker(line, NodeFilter.SHOW_TEXT, null, false);"
        " var r = document.createRange(), out = [];"
        " while (walk.nextNode()) { var t = walk.currentNode;"
        "  for (var i = 0; i < t.length; ++i) { r.setStart(t, i); r.setEnd(t, i + 1);"
        "   out.push([t.data.charAt(i), r.getBoundingClientRect().left]); } }"
        " return out; })(%1)");
    const QStringList lines = {QStringLiteral("document.querySelector('.remote_sender')"),
                               QStringLiteral("document.querySelector('.system_msg')")};
    for (const QString& line : lines) {
        QString text;
        QList<double> x;
        for (const QVariant& character : run(drawn.arg(line)).toList()) {
            text += character.toList().at(0).toString();
            x << character.toList().at(1).toDouble();
        }
        // The name's letters, then what follows it read from the left.
        const int end = text.indexOf(QLatin1String("evil")) + 4;
        QVERIFY2(end >= 4, qPrintable(text));
        double nameRight = 0;
        for (int i = 0; i < end; ++i)
            nameRight = qMax(nameRight, x.at(i));
        for (int i = end + 1; i < text.size(); ++i) {
            if (text.at(i).isSpace())
                continue;
            QVERIFY2(x.at(i) > nameRight && x.at(i) > x.at(i - 1),
                     qPrintable(QString("%1: \"%2\" is drawn out of its place").arg(line, text.mid(i))));
        }
    }
}

void ChatPageTest::linksShowTheirAddressAsItIsWritten()
{
    // A message that turns itself around: the words are its writer's, but the link it holds
    // reads as the address it opens, and a word with a control of its own is no link.
    const QChar reverse(0x202E);
    m_Page.open();
    add(0, QString("%1see http://example.com/ab and http://example.com/%1gnp.exe").arg(reverse));
    emit m_Page.chat()->modelReset();
    m_Page.load();
    QTRY_COMPARE(items(), 1);
    QCOMPARE(run(QStringLiteral("document.querySelectorAll('.remote_content a').length")).toInt(), 1);
    const QVariantList drawn = run(QStringLiteral(
        "(function(link) { var t = link.firstChild, r = document.createRange(), out = [];"
        " for (var i = 0; i < t.length; ++i) { r.setStart(t, i); r.setEnd(t, i + 1);"
        "  out.push([t.data.charAt(i), r.getBoundingClientRect().left]); }"
        " return out; })(document.querySelector('.remote_content a'))")).toList();
    QString text;
    QList<double> x;
    for (const QVariant& character : drawn) {
        text += character.toList().at(0).toString();
        x << character.toList().at(1).toDouble();
    }
    QCOMPARE(text, QString("http://example.com/ab"));
    for (int i = 1; i < x.size(); ++i)
        QVERIFY2(x.at(i) > x.at(i - 1), qPrintable(QString("\"%1\" is drawn out of its order").arg(text.mid(i))));
}

QTEST_MAIN(ChatPageTest)
#include "tst_chat_page.moc"
