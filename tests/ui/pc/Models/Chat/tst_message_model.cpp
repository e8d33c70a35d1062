/*
 * Tests the chat page model, which turns a conversation's messages, file transfers and participant
 * events into HTML for a web view. A Conversation helper puts an engine chat model and transfer
 * model under one MessageModel; tests add records to those models and read the result either as
 * fragments sent through messageAdded or as the whole page from htmlContent. Fragments made before
 * the view reports its load are held back and sent on a later turn of the event loop; after the
 * load they go out as they come. Passing a transfer model or resetting the chat model rebuilds the
 * page. The tests cover text and name escaping, links, cutting long texts, date and sender lines,
 * transfer blocks and their buttons, and the system lines about people and shares.
 */
#include "Models/Chat/message_model.h"
#include "Dialogs/message_window.h"
#include "Utils/desktop_opener.h"
#include "Utils/string_helper.h"
#include "support/shown_windows.h"
#include "i18n.h"
#include "support/test_environment.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Data/CommsSessionParticipant.h>
#include <Kivo/Data/FTAdapter.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/Models/Smileys.h>
#include <Kivo/Simulation/ConversationTypes.h>

#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using Kivo::Data::FTAdapter;
using Kivo::Simulation::ChatMessageRecord;
using Kivo::Simulation::FileTransferRecord;
using Kivo::Simulation::FileTransferState;
using Models::Chat::MessageModel;

namespace {

// The other party and the user; records the user sends carry Own as their sender.
const QString Peer = QStringLiteral("bob@test.example");
const QString Own = QStringLiteral("alice@test.example");
// Early today: the page shows today's history unless asked for more.
const QDateTime Early(QDate::currentDate(), QTime(0, 10));

// One conversation with Bob: the engine's chat and transfer models and the page model
// over them, links on unless asked otherwise.
struct Conversation
{
    // Members are built in declaration order and destroyed in reverse, so the page model goes
    // before the chat and transfer models it watches, and the emoticon set's owner goes last. The
    // links flag decides whether addresses become anchors. The contacts pointer is left empty.
    explicit Conversation(bool links = true)
        : smileys(new Kivo::Models::SmileysPtr(&owner))
        , chat(Peer, Own)
        , transfers(Peer)
        , model(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>(), links)
    {
        model.setSmileys(smileys);
        // From here on every record added to the chat model reaches the page model.
        model.setSourceModel(&chat);
    }

    // Adding a record to the chat model is how each test makes a message arrive; outgoing picks
    // both the sender and the direction.
    void add(qint64 id, const QString& text, bool outgoing, const QDateTime& time = Early)
    {
        ChatMessageRecord record;
        record.id = id;
        record.conversation = Peer;
        record.from = outgoing ? Own : Peer;
        record.text = text;
        record.time = time;
        record.outgoing = outgoing;
        chat.addMessage(record);
    }

    // Creates a transfer of a 2048-byte plan.pdf, shown as 2.0 KB on the page, with the transfer
    // model as its parent. It is not added to that model: a test calls transfers.add when the page
    // should learn of it, or renders the adapter directly with createFtHtml.
    FTAdapter* transfer(int id, FileTransferState state, bool incoming, const QDateTime& time = Early,
                        const QString& path = QString())
    {
        auto* ft = new FTAdapter(id, Peer, Own, &transfers);
        FileTransferRecord record;
        record.id = id;
        record.peer = Peer;
        record.fileName = QStringLiteral("plan.pdf");
        record.size = 2048;
        record.incoming = incoming;
        record.state = state;
        record.time = time;
        record.localPath = path;
        // The record's state, direction, time and saved path reach the adapter only through this
        // update.
        ft->update(record);
        return ft;
    }

    QObject owner;
    Tesk::Core::Refcounting::SmartPtr<Kivo::Models::SmileysPtr> smileys;
    Kivo::Models::ChatModel chat;
    Kivo::Models::FTModel transfers;
    MessageModel model;
};

// Collects the first argument, the HTML fragment, of each messageAdded emission in the order they
// came.
QStringList fragments(const QSignalSpy& spy)
{
    QStringList result;
    for (const QList<QVariant>& arguments : spy)
        result.append(arguments.at(0).toString());
    return result;
}

} // namespace

class MessageModelTest : public QObject
{
    Q_OBJECT

private slots:
    void fragmentsBeforeTheLoadArriveOnceInOrder();
    void incomingMessageOnlyForReceivedMessages();
    void everyReceivedMessageOfAFloodIsTold_data();
    void everyReceivedMessageOfAFloodIsTold();
    void theLastReceivedComesFromTheHistory_data();
    void theLastReceivedComesFromTheHistory();
    void shareTagsNeverReachThePage();
    void rebuildPutsAMessageBeforeATransferOfTheSameTime();
    void pendingOfferIsTheNewestItem_data();
    void pendingOfferIsTheNewestItem();
    void bodyBecomesFragment_data();
    void bodyBecomesFragment();
    void tooLongMessageIsCutBetweenCharacters_data();
    void tooLongMessageIsCutBetweenCharacters();
    void dateAndSenderLines();
    void datesStayInTheSystemsFormat();
    void transferBlocks_data();
    void transferBlocks();
    void cancelledFileNamesTheLimitItPassed_data();
    void cancelledFileNamesTheLimitItPassed();
    void progressOffset();
    void typingLine_data();
    void typingLine();
    void remoteNamesAreEscaped();
    void systemLines_data();
    void systemLines();
    void receivedFileGoesToTheDesktop_data();
    void receivedFileGoesToTheDesktop();
    void answersOnThePageReachTheTransfer_data();
    void answersOnThePageReachTheTransfer();
    void pageButtonsAreNotOpenSlots();
    void rebuiltPageHoldsEveryTransferItShows_data();
    void rebuiltPageHoldsEveryTransferItShows();

private:
    // One environment serves every test; answersOnThePageReachTheTransfer reads the lines it has
    // logged.
    TestSupport::Environment m_Environment;
};

void MessageModelTest::fragmentsBeforeTheLoadArriveOnceInOrder()
{
    Conversation conversation;
    QSignalSpy added(&conversation.model, qOverload<QVariant, QVariant>(&MessageModel::messageAdded));
    conversation.add(1, QStringLiteral("first"), false);
    conversation.add(2, QStringLiteral("second"), true);
    // This hint comes first on the page, ahead of the two messages, even though it is emitted
    // after them.
    emit conversation.chat.showAddUsersInfo();
    QCOMPARE(added.count(), 0);

    // The held fragments are not sent inside this call but on a later turn of the event loop,
    // hence the QTRY.
    conversation.model.pageLoadFinished();
    QCOMPARE(added.count(), 0); // the view finishes its own load handling first
    QTRY_COMPARE(added.count(), 3);
    const QStringList page = fragments(added);
    QVERIFY(page.at(0).contains(QStringLiteral("Drag and drop contacts")));
    QVERIFY(page.at(1).contains(QStringLiteral("first")));
    QVERIFY(page.at(2).contains(QStringLiteral("second")));

    // A second load report sends nothing again; later messages go straight to the page, at the
    // latest on the next turn of the event loop (messages are placed once per turn, and the
    // turn that placed "second" may not have ended on a busy machine).
    conversation.model.pageLoadFinishedDelayed();
    // The earlier pageLoadFinished already delivered everything, so this second report adds no
    // duplicates.
    QCOMPARE(added.count(), 3);
    conversation.add(3, QStringLiteral("third"), false);
    QTRY_COMPARE(added.count(), 4);
    QVERIFY(added.last().at(0).toString().contains(QStringLiteral("third")));
    // For this received message the second argument of messageAdded is false.
    QCOMPARE(added.last().at(1), QVariant(false));
}

void MessageModelTest::incomingMessageOnlyForReceivedMessages()
{
    Conversation conversation;
    QSignalSpy incoming(&conversation.model, &MessageModel::incomingMessage);
    QSignalSpy received(&conversation.model, &MessageModel::lastMessageReceivedChanged);
    conversation.add(1, QStringLiteral("hello"), false); // still loading
    // incomingMessage fires for a received message even while the page is still loading.
    QCOMPARE(incoming.count(), 1);
    QCOMPARE(conversation.model.lastMessageReceived(), Early);
    conversation.add(2, QStringLiteral("mine"), true, Early.addSecs(60));
    // invokeMethod reaches the slot by name whatever its access.
    QMetaObject::invokeMethod(&conversation.model, "participantAdded", Q_ARG(QStringList, {QStringLiteral("Chiara")}),
                              Q_ARG(bool, false));
    // Neither the user's own message nor the participant line counts as incoming, and the
    // last-received time stays at the first message.
    QCOMPARE(incoming.count(), 1);
    QCOMPARE(received.count(), 1);
    QCOMPARE(conversation.model.lastMessageReceived(), Early);
}

// Messages that come together, as many as are placed one by one or a flood that starts the
// page anew, are told as received messages each (the window counts and alerts by them), own
// ones not; the newest received one is the last received.
void MessageModelTest::everyReceivedMessageOfAFloodIsTold_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one by one") << 4;
    // With MaxPlacedAtOnce + 1 messages one more than a single turn places must wait for the next
    // turn; twice that plus two is the flood that starts the page anew.
    QTest::newRow("as many as are placed at once") << MessageModel::MaxPlacedAtOnce + 1;
    QTest::newRow("a flood") << 2 * MessageModel::MaxPlacedAtOnce + 2;
}

void MessageModelTest::everyReceivedMessageOfAFloodIsTold()
{
    QFETCH(int, count);
    Conversation conversation;
    conversation.model.pageLoadFinishedDelayed();
    QSignalSpy incoming(&conversation.model, &MessageModel::incomingMessage);
    // Every fourth one the user's own.
    int received = 0;
    for (int i = 1; i <= count; ++i) {
        // Every fourth message is the user's own: with 4 messages, numbers 1 to 3 are received and
        // 4 is own.
        const bool own = i % 4 == 0;
        received += !own;
        conversation.add(i, QStringLiteral("m%1").arg(i), own, Early.addSecs(i));
    }
    // Placing may span several turns of the event loop, so the count is polled until every
    // received message has been told.
    QTRY_COMPARE(incoming.count(), received);
    // If the last message is own, the one before it is the newest received; for 4 messages that is
    // number 3 at Early plus 3 seconds.
    const int lastReceived = count % 4 == 0 ? count - 1 : count;
    QCOMPARE(conversation.model.lastMessageReceived(), Early.addSecs(lastReceived));
}

void MessageModelTest::theLastReceivedComesFromTheHistory_data()
{
    // The history, oldest first: "r" received, "s" the user's own.
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("lastReceived");
    // "ssr" puts the only received message at index 2, one written 120 seconds after Early.
    QTest::newRow("the newest") << "ssr" << 2;
    QTest::newRow("the oldest loaded, the user's own after it") << "rss" << 0;
    // With no received message in the history, the last received is an invalid QDateTime.
    QTest::newRow("none") << "ss" << -1;
}

// A page made from the history it finds, as a chat window opened later makes it: the newest
// message the other side wrote there is the last received, whichever of those loaded it is.
void MessageModelTest::theLastReceivedComesFromTheHistory()
{
    QFETCH(QString, history);
    QFETCH(int, lastReceived);
    Conversation conversation;
    for (int i = 0; i < history.size(); ++i)
        conversation.add(i + 1, QStringLiteral("m%1").arg(i), history.at(i) == 's', Early.addSecs(60 * i));
    // A second page model, built after the history exists, over the same chat model.
    MessageModel page(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>(), true);
    page.setSmileys(conversation.smileys);
    page.setSourceModel(&conversation.chat);
    // The reset makes the new page read the whole history, which is where it finds the last
    // received message.
    emit conversation.chat.modelReset();
    QCOMPARE(page.lastMessageReceived(), lastReceived < 0 ? QDateTime() : Early.addSecs(60 * lastReceived));
}

void MessageModelTest::shareTagsNeverReachThePage()
{
    const QString invitation = QStringLiteral("[[telvarion-share:desktop:secret-token]]");
    Conversation conversation;
    conversation.model.pageLoadFinishedDelayed();
    QSignalSpy added(&conversation.model, qOverload<QVariant, QVariant>(&MessageModel::messageAdded));
    QSignalSpy incoming(&conversation.model, &MessageModel::incomingMessage);
    // A message holding only a share tag makes no fragment and is not heard as incoming.
    conversation.add(1, invitation, false);
    QCOMPARE(added.count(), 0);
    QCOMPARE(incoming.count(), 0);

    conversation.add(2, QStringLiteral("visible"), false);
    // The rebuilt page still leaves the tag out while showing the normal message beside it.
    emit conversation.chat.modelReset();
    QVERIFY(!conversation.model.htmlContent().contains(QStringLiteral("secret-token")));
    QVERIFY(conversation.model.htmlContent().contains(QStringLiteral("visible")));
}

void MessageModelTest::rebuildPutsAMessageBeforeATransferOfTheSameTime()
{
    Conversation conversation;
    // Transfer 8 is a minute before the message; transfer 7 has exactly the message's time.
    conversation.transfers.add(conversation.transfer(8, FileTransferState::Offered, true, Early.addSecs(-60)));
    conversation.transfers.add(conversation.transfer(7, FileTransferState::Offered, true, Early));
    conversation.add(1, QStringLiteral("same minute"), false, Early);
    QSignalSpy html(&conversation.model, &MessageModel::htmlChanged);
    // Passing the transfer model rebuilds the page once, with one htmlChanged.
    conversation.model.setFtModel(&conversation.transfers);
    QCOMPARE(html.count(), 1);

    const QString page = conversation.model.htmlContent();
    const int earlier = page.indexOf(QStringLiteral("filetransfer-8"));
    const int message = page.indexOf(QStringLiteral("same minute"));
    const int tie = page.indexOf(QStringLiteral("filetransfer-7"));
    QVERIFY(earlier >= 0 && message >= 0 && tie >= 0);
    QVERIFY(earlier < message);
    // For the same instant the message comes before the transfer; the earlier transfer comes
    // before both.
    QVERIFY(message < tie);
    // The page is one document: head, one list, every item inside it.
    QVERIFY(page.startsWith(QStringLiteral("<html><head><style")));
    QCOMPARE(page.count(QStringLiteral("<div id='messagelist'>")), 1);
    QVERIFY(page.endsWith(QStringLiteral("</div></body>")));
}

// The chat pop-up announces a file only while an offer to the user is the newest item of
// the conversation: a message written after it, or at its very instant, is the news.
void MessageModelTest::pendingOfferIsTheNewestItem_data()
{
    QTest::addColumn<int>("messageSecs");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<bool>("ownOfferLater");
    QTest::addColumn<bool>("pending");
    // INT_MIN marks a row with no message at all.
    const int none = INT_MIN;
    const int offered = int(FileTransferState::Offered);
    QTest::newRow("an offer alone") << none << offered << true << false << true;
    QTest::newRow("a message, then an offer") << -60 << offered << true << false << true;
    // A message at the very instant of the offer already counts as newer, so the offer is not
    // announced.
    QTest::newRow("a message at the offer's time") << 0 << offered << true << false << false;
    QTest::newRow("an offer, then a message") << 60 << offered << true << false << false;
    // The user's own offer two minutes later is the newest item, so the earlier offer to the user
    // is not announced.
    QTest::newRow("an offer, then the user's own") << -60 << offered << true << true << false;
    QTest::newRow("the user's own offer") << -60 << offered << false << false << false;
    // Only an offer still in the Offered state can be pending; one already transferring is not.
    QTest::newRow("an offer already taken") << -60 << int(FileTransferState::Transferring) << true << false << false;
}

void MessageModelTest::pendingOfferIsTheNewestItem()
{
    QFETCH(int, messageSecs);
    QFETCH(int, state);
    QFETCH(bool, incoming);
    QFETCH(bool, ownOfferLater);
    QFETCH(bool, pending);
    Conversation conversation;
    QVERIFY(!conversation.model.hasPendingFtOffer());
    if (messageSecs != INT_MIN)
        conversation.add(1, QStringLiteral("Here it comes"), false, Early.addSecs(messageSecs));
    conversation.transfers.add(conversation.transfer(3, FileTransferState(state), incoming, Early));
    if (ownOfferLater)
        conversation.transfers.add(conversation.transfer(4, FileTransferState::Offered, false, Early.addSecs(120)));
    // Until setFtModel the page knows nothing of the transfers, whatever the transfer model holds.
    QVERIFY(!conversation.model.hasPendingFtOffer());
    conversation.model.setFtModel(&conversation.transfers);
    QCOMPARE(conversation.model.hasPendingFtOffer(), pending);
    // Announced or not, an offer to the user waits on the page with its answers.
    if (incoming && state == int(FileTransferState::Offered)) {
        const QString page = conversation.model.htmlContent();
        QVERIFY(page.contains(QStringLiteral("filetransfer-3")));
        QVERIFY(page.contains(QStringLiteral(">Accept<")) && page.contains(QStringLiteral(">Decline<")));
    }
}

void MessageModelTest::bodyBecomesFragment_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("links");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // A full stop at the end of an address is left outside the link.
    QTest::newRow("full stop after a link")
        << "see http://example.com/a." << true
        << QStringList{"<a href=\"http://example.com/a\">http://example.com/a</a>."} << QStringList{};
    // A parenthesis opened inside the address stays in it; one closing a parenthesis opened before
    // the address is left out.
    QTest::newRow("parenthesis closing inside the link")
        << "http://en.example.org/wiki/Qt_(software) and (http://example.com/x)" << true
        << QStringList{"href=\"http://en.example.org/wiki/Qt_(software)\"", "href=\"http://example.com/x\">"}
        << QStringList{"href=\"http://example.com/x)\""};
    QTest::newRow("one link twice")
        << "http://example.com/x and http://example.com/x" << true
        << QStringList{"<a href=\"http://example.com/x\">http://example.com/x</a> and "
                       "<a href=\"http://example.com/x\">http://example.com/x</a>"}
        << QStringList{};
    // The ampersand stays raw in the href but is escaped in the visible text.
    QTest::newRow("ampersand in a link")
        << "http://example.com/?a=1&b=2" << true
        << QStringList{"href=\"http://example.com/?a=1&b=2\">http://example.com/?a=1&amp;b=2</a>"} << QStringList{};
    QTest::newRow("www link opens on the web")
        << "www.example.com" << true << QStringList{"<a href=\"http://www.example.com\">www.example.com</a>"}
        << QStringList{};
    QTest::newRow("mail address")
        << "write to ann.lee@example.com today" << true
        << QStringList{"<a href=\"mailto:ann.lee@example.com\">ann.lee@example.com</a> today"} << QStringList{};
    // With links off, addresses stay text, though markup characters are still escaped.
    QTest::newRow("links disabled")
        << "http://example.com/?a=1&b=2 ann@example.com" << false
        << QStringList{"http://example.com/?a=1&amp;b=2 ann@example.com"} << QStringList{"<a "};
    QTest::newRow("markup shows as text")
        << "<b>bold</b> <script>alert(1)</script>" << true
        << QStringList{"&lt;b&gt;bold&lt;/b&gt; &lt;script&gt;alert(1)&lt;/script&gt;"}
        << QStringList{"<b>", "<script>"};
    QTest::newRow("newline")
        << "one\ntwo" << true << QStringList{"one<br/>two"} << QStringList{"\n"};
    // A quote in the address is escaped inside the href, so it cannot end the attribute.
    QTest::newRow("quote stays inside the href")
        << "http://example.com/\"onmouseover=\"alert(1)" << true
        << QStringList{"href=\"http://example.com/&quot;onmouseover=&quot;alert(1)\""}
        << QStringList{"\"onmouseover", "/\" "};
    QTest::newRow("angle brackets stay out of the href")
        << "http://example.com/<img src=x onerror=alert(1)>" << true
        << QStringList{"&lt;img src=x onerror=alert(1)&gt;"} << QStringList{"<img src=x"};
    // Only some schemes become links: javascript, file and data stay text while ftp becomes a
    // link.
    QTest::newRow("javascript is not live")
        << "javascript://%0aalert(document.cookie)" << true << QStringList{"javascript://%0aalert(document.cookie)"}
        << QStringList{"<a ", "href"};
    QTest::newRow("file and data schemes are not live")
        << "file:///etc/passwd data://text/html,x" << true << QStringList{"file:///etc/passwd"} << QStringList{"<a "};
    QTest::newRow("ftp is live")
        << "ftp://files.example.com/pub" << true
        << QStringList{"<a href=\"ftp://files.example.com/pub\">ftp://files.example.com/pub</a>"} << QStringList{};
    // A mail address inside a web address becomes no mailto link of its own.
    QTest::newRow("mail address inside a link stays in the link")
        << "http://example.com/?to=ann@example.com" << true
        << QStringList{"<a href=\"http://example.com/?to=ann@example.com\">http://example.com/?to=ann@example.com</a>"}
        << QStringList{"mailto:"};
    // The emoticon before the address becomes an image, and the link ends before the closing
    // parenthesis.
    QTest::newRow("no emoticon inside a link")
        << ":-) http://example.com/x:-)" << true
        << QStringList{"<img class=\"smiley\"", "href=\"http://example.com/x:-\""} << QStringList{};
    // A word with a directional control shows another address than the one it holds: it stays
    // text, as written, and only the same address written plainly is a link.
    const QChar override(0x202E);
    QTest::newRow("no link from a word with a directional control")
        << QString("see http://example.com/%1gnp.exe").arg(override) << true
        << QStringList{QString("http://example.com/%1gnp.exe").arg(override)} << QStringList{"<a "};
    QTest::newRow("no link after a control in the same word")
        << QString("%1http://example.com/x and http://example.com/x").arg(override) << true
        << QStringList{QString("%1http://example.com/x and <a href=\"http://example.com/x\">http://example.com/x</a>")
                           .arg(override)}
        << QStringList{QString("%1<a ").arg(override)};
    QTest::newRow("no mail link from a word with a mark")
        << QString("write to x%1ann@example.com").arg(QChar(0x200F)) << true
        << QStringList{QString("x%1ann@example.com").arg(QChar(0x200F))} << QStringList{"<a "};
    QTest::newRow("a control elsewhere leaves the link its address")
        << QString("%1 see http://example.com/a").arg(override) << true
        << QStringList{QString("%1 see <a href=\"http://example.com/a\">http://example.com/a</a>").arg(override)}
        << QStringList{};
    // The first of the two key characters becomes the replacement character, and the address is
    // not split into two links.
    QTest::newRow("typed key characters are neutralised")
        << QString(QChar(0xF8F0)) + "0" + QChar(0xF8F1) + " http://example.com/" << true
        << QStringList{QString(QChar::ReplacementCharacter) + "0"} << QStringList{"</a> <a"};
}

void MessageModelTest::bodyBecomesFragment()
{
    QFETCH(QString, body);
    QFETCH(bool, links);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // The flag reaches the model through the constructor; formatMessageText is called directly,
    // without any page.
    Conversation conversation(links);
    const QString html = conversation.model.formatMessageText(body);
    for (const QString& part : present)
        QVERIFY2(html.contains(part), qPrintable(html));
    for (const QString& part : absent)
        QVERIFY2(!html.contains(part), qPrintable(html));
}

void MessageModelTest::tooLongMessageIsCutBetweenCharacters_data()
{
    // Where an emoji, one character of two code units, starts in a message too long to show.
    QTest::addColumn<int>("emojiAt");
    QTest::addColumn<int>("shown");
    const int most = MessageModel::MaxShownCharacters;
    // The emoji takes units most - 1 and most, so a cut after most units would split it; the cut
    // moves back to most - 1.
    QTest::newRow("the cut falls inside the emoji") << most - 1 << most - 1;
    // The emoji takes units most - 2 and most - 1 and ends exactly at the cut, so all most units
    // are shown.
    QTest::newRow("the emoji ends at the cut") << most - 2 << most;
}

void MessageModelTest::tooLongMessageIsCutBetweenCharacters()
{
    QFETCH(int, emojiAt);
    QFETCH(int, shown);
    // The text is emojiAt + 102 code units long, always past MaxShownCharacters.
    const QString text = QString(emojiAt, QLatin1Char('w')) + QString::fromUcs4(U"\U0001F600") + QString(100, QLatin1Char('w'));
    Conversation conversation;
    // With the load already reported the fragment is sent at once, so the count is checked without
    // waiting.
    conversation.model.pageLoadFinishedDelayed();
    QSignalSpy added(&conversation.model, qOverload<QVariant, QVariant>(&MessageModel::messageAdded));
    conversation.add(1, text, false);
    QCOMPARE(added.count(), 1);
    const QString html = added.first().first().toString();
    // Whole characters, then the ellipsis: never half of one.
    QVERIFY(html.contains(text.left(shown) + QChar(0x2026) + QStringLiteral("</")));
    // The notice gives both counts with locale digit grouping, the total being the full length in
    // code units.
    QVERIFY(html.contains(QStringLiteral("only its first %L1 of %L2 characters").arg(shown).arg(text.size())));
}

void MessageModelTest::dateAndSenderLines()
{
    Conversation conversation;
    conversation.model.setOwnDisplayName(QStringLiteral("Alice Carter"));
    const QString first = conversation.model.createHtml(
        Kivo::Data::Message::Data(1, Early, 1, Peer, QStringLiteral("hi"), 0));
    // The first message of the page opens with a date line.
    QVERIFY(first.startsWith(QStringLiteral("<div class='date'>")));
    QVERIFY(first.contains(QStringLiteral("<bdi class='sender bobtestexample'>bob@test.example</bdi>")));

    Kivo::Data::Message::Data sameDay(2, Early.addSecs(30), 0, Own, QStringLiteral("hello"), 2);
    const QString second = conversation.model.createHtml(sameDay);
    // On the same day as the message before, no new date line is written.
    QVERIFY(!second.contains(QStringLiteral("class='date'")));
    // The user's own message shows the display name set above instead of the address.
    QVERIFY(second.contains(QStringLiteral("<span class='local_sender'><bdi class='sender alicetestexample'>Alice "
                                           "Carter</bdi>")));
    // The notice that the message timed out follows the block as plain text after it.
    QVERIFY(second.endsWith(QStringLiteral("</div>\nRequest timed out, message wasn't sent.")));

    Kivo::Data::Message::Data nextDay(3, Early.addDays(1), 1, Peer, QStringLiteral("later"), 0);
    // Marked as not being a first message, the next-day message gets a date line but no sender
    // line.
    nextDay.setIsFirstMessage(false);
    const QString third = conversation.model.createHtml(nextDay);
    QVERIFY(third.startsWith(QStringLiteral("<div class='date'>")));
    QVERIFY(!third.contains(QStringLiteral("sender")));
}

void MessageModelTest::datesStayInTheSystemsFormat()
{
    Conversation conversation;
    conversation.add(1, QStringLiteral("hallo"), false);
    // Another language's formats made the default, and the language change redraws the page:
    // the day still reads as the system writes it.
    const QLocale before;
    // Any language other than the system's would do; German, or French where the system already is
    // German.
    const QLocale other(QLocale::system().language() == QLocale::German ? QLocale::French : QLocale::German);
    QLocale::setDefault(other);
    QEvent change(QEvent::LanguageChange);
    // The language change makes the model redraw its page while the other formats are the default.
    QCoreApplication::sendEvent(&conversation.model, &change);
    // Restoring the default keeps the other tests on the formats they expect.
    QLocale::setDefault(before);

    const QString systemDay = QLocale::system().toString(Early.date(), QLocale::ShortFormat);
    // Without two different short formats the test could not tell which one the page used.
    QVERIFY(systemDay != other.toString(Early.date(), QLocale::ShortFormat));
    const QString page = conversation.model.htmlContent();
    QVERIFY2(page.contains("<div class='date'>" + systemDay + "</div>"), qPrintable(page));
    QVERIFY2(page.contains("</bdi> " + Utils::StringHelper::timeToString(QTime(0, 10)) + "</span>"), qPrintable(page));
}

void MessageModelTest::transferBlocks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<QStringList>("present");

    QTest::newRow("received offer") << int(FileTransferState::Offered) << true
                                    << QStringList{"acceptClicked(\"5\")", ">Accept<", ">Decline<", "File Size 2.0 KB"};
    QTest::newRow("sent offer") << int(FileTransferState::Offered) << false
                                << QStringList{"Waiting... | ", "cancelClicked(\"5\")", "Cancel Transfer"};
    QTest::newRow("running") << int(FileTransferState::Transferring) << true
                             << QStringList{"id='progressbar-5'", "Receiving file <span id='ft_loaded-5'>0</span> of 2.0 KB"};
    QTest::newRow("sent") << int(FileTransferState::Done) << false << QStringList{"File sent"};
    // Done and incoming with no saved path reads as a file that no longer exists.
    QTest::newRow("received file gone") << int(FileTransferState::Done) << true << QStringList{"The file does not exist"};
    QTest::newRow("cancelled") << int(FileTransferState::Cancelled) << true << QStringList{"Transfer cancelled"};
    QTest::newRow("failed") << int(FileTransferState::Failed) << false << QStringList{"Transfer failed"};
}

void MessageModelTest::transferBlocks()
{
    QFETCH(int, state);
    QFETCH(bool, incoming);
    QFETCH(QStringList, present);
    Conversation conversation;
    // The adapter is never added to the transfer model; createFtHtml renders it directly.
    FTAdapter* ft = conversation.transfer(5, FileTransferState(state), incoming);
    const QString html = conversation.model.createFtHtml(ft);
    // The block's id joins "filetransfer-" with the transfer id.
    QVERIFY2(html.contains(QStringLiteral("<div class='filetransfer' id='filetransfer-5'>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<span>plan.pdf</span>")));
    for (const QString& part : present)
        QVERIFY2(html.contains(part), qPrintable(html));
    // A second transfer with the same party has no sender line of its own.
    const QString next = conversation.model.createFtHtml(conversation.transfer(6, FileTransferState(state), incoming));
    QVERIFY(!next.contains(QStringLiteral("sender")));
}

// A cancelled transfer of a file larger than its way's limit (kilobytes of 1024 bytes) says so,
// each way by its own limit; past only the other way's limit it is simply cancelled.
void MessageModelTest::cancelledFileNamesTheLimitItPassed_data()
{
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<int>("sendingLimit");
    QTest::addColumn<int>("receivingLimit");
    QTest::addColumn<QString>("shown");
    const QString received = "File Size 2.0 KB. The incoming file is too large. The transfer has been cancelled.";
    const QString sent = "File Size 2.0 KB. The outgoing file is too large. The transfer has been cancelled.";
    // The file is 2048 bytes, 2 KB: a limit of 1 KB is passed, while a limit of exactly 2 KB is
    // not, so that row is simply cancelled.
    QTest::newRow("received, past the receiving limit") << true << 4 << 1 << received;
    // A received file is judged only by the receiving limit, even when it passes the sending one.
    QTest::newRow("received, past the sending limit only") << true << 1 << 4 << "Transfer cancelled";
    QTest::newRow("received, exactly the receiving limit") << true << 1 << 2 << "Transfer cancelled";
    QTest::newRow("sent, past the sending limit") << false << 1 << 4 << sent;
    QTest::newRow("sent, past the receiving limit only") << false << 4 << 1 << "Transfer cancelled";
    QTest::newRow("sent, exactly the sending limit") << false << 2 << 1 << "Transfer cancelled";
}

void MessageModelTest::cancelledFileNamesTheLimitItPassed()
{
    QFETCH(bool, incoming);
    QFETCH(int, sendingLimit);
    QFETCH(int, receivingLimit);
    QFETCH(QString, shown);
    // The two config item keys that hold the limits, in kilobytes.
    constexpr int SendLimitItem = 173;
    constexpr int ReceiveLimitItem = 174;
    Kivo::Configuration::Config::Document limits;
    limits.items = {{SendLimitItem, sendingLimit}, {ReceiveLimitItem, receivingLimit}};
    // The config is built in memory from the document; the file name is only its label.
    const Kivo::Configuration::Config config("limits.xml", limits);
    Conversation conversation;
    conversation.model.setConfig(&config);
    // The file is 2048 bytes.
    const QString html =
        conversation.model.createFtHtml(conversation.transfer(5, FileTransferState::Cancelled, incoming));
    QVERIFY2(html.contains(shown), qPrintable(html));
    // The too-large text may appear only in rows that expect it.
    QVERIFY2(shown.contains("too large") || !html.contains("too large"), qPrintable(html));
}

void MessageModelTest::progressOffset()
{
    // The three points pinned for the progress bar: 0 percent gives -51, 50 gives -25 and 100
    // gives 0.
    QCOMPARE(MessageModel::progressOffset(0), -51);
    QCOMPARE(MessageModel::progressOffset(50), -25);
    QCOMPARE(MessageModel::progressOffset(100), 0);
}

void MessageModelTest::typingLine_data()
{
    QTest::addColumn<QStringList>("typers");
    QTest::addColumn<QString>("line");
    QTest::newRow("nobody") << QStringList{} << QString();
    // The address is written in capitals here, yet the name set for the lower-case address is
    // found.
    QTest::newRow("one, by name") << QStringList{"BOB@test.example"} << "Bob Lind is typing...";
    QTest::newRow("three") << QStringList{"bob@test.example", "chiara@test.example", "dan@test.example"}
                           << "Bob Lind, Chiara Rossi, dan@test.example are typing...";
}

void MessageModelTest::typingLine()
{
    QFETCH(QStringList, typers);
    QFETCH(QString, line);
    Conversation conversation;
    QMetaObject::invokeMethod(&conversation.model, "participantNameChanged", Q_ARG(QString, Peer),
                              Q_ARG(QString, QStringLiteral("Bob Lind")));
    QMetaObject::invokeMethod(&conversation.model, "participantNameChanged",
                              Q_ARG(QString, QStringLiteral("chiara@test.example")),
                              Q_ARG(QString, QStringLiteral("Chiara Rossi")));
    QSignalSpy changed(&conversation.model, &MessageModel::typingNotificationChanged);
    QMetaObject::invokeMethod(&conversation.model, "typersChanged", Q_ARG(QStringList, typers));
    // Each change of typers sends exactly one notification, even the empty list.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(conversation.model.typingNotification(), line);
}

void MessageModelTest::remoteNamesAreEscaped()
{
    const QString hostile = QStringLiteral("<img src=x onerror=alert(1)>");
    Conversation conversation;
    conversation.model.pageLoadFinishedDelayed();
    QSignalSpy added(&conversation.model, qOverload<QVariant, QVariant>(&MessageModel::messageAdded));
    QSignalSpy names(&conversation.model, &MessageModel::contactNameChanged);
    QMetaObject::invokeMethod(&conversation.model, "participantNameChanged", Q_ARG(QString, Peer),
                              Q_ARG(QString, hostile));
    QCOMPARE(names.count(), 1);
    // The signal carries the class key made from the address, not the new name.
    QCOMPARE(names.first().at(0).toString(), QStringLiteral("bobtestexample"));

    conversation.add(1, QStringLiteral("hi"), false);
    QMetaObject::invokeMethod(&conversation.model, "participantAdded", Q_ARG(QStringList, {hostile}), Q_ARG(bool, true));
    QMetaObject::invokeMethod(&conversation.model, "participantAdded", Q_ARG(QStringList, {hostile}), Q_ARG(bool, false));
    QMetaObject::invokeMethod(&conversation.model, "guestParticipantAccepted", Q_ARG(QString, hostile));
    QMetaObject::invokeMethod(&conversation.model, "participantJoinedShare", Q_ARG(QString, hostile));
    FTAdapter* ft = conversation.transfer(9, FileTransferState::Offered, true);
    conversation.transfers.add(ft);
    conversation.model.setFtModel(&conversation.transfers);
    // Six fragments come from these steps: the message "hi", the two participantAdded lines, the
    // accepted guest, the share join and the rejected transfer.
    emit ft->transferRejected(FTAdapter::ForbiddenType);

    const QStringList lines = fragments(added);
    QCOMPARE(lines.size(), 6);
    for (const QString& line : lines) {
        QVERIFY2(!line.contains(hostile), qPrintable(line));
        // Every line shows the name with its markup escaped.
        QVERIFY2(line.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")), qPrintable(line));
    }
    QVERIFY(lines.last().contains(QStringLiteral("tried to send a type of file")));
    QVERIFY(!conversation.model.htmlContent().contains(hostile));

    // An empty list of new participants shows no line at all.
    added.clear();
    // An empty list produces nothing, not even an empty line.
    QMetaObject::invokeMethod(&conversation.model, "participantAdded", Q_ARG(QStringList, {}), Q_ARG(bool, false));
    QCOMPARE(added.count(), 0);
}

// Every line the page tells of people and shares, as the user reads it; "%t" stands for the
// time the line was told.
void MessageModelTest::systemLines_data()
{
    using Participant = Kivo::Data::CommsSessionParticipant;
    QTest::addColumn<QString>("event");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("in chat") << "participantAdded" << QVariantList{QStringList{"Bob Lind", "Chiara"}, true}
                             << QStringList{"In chat: Bob Lind, Chiara"};
    QTest::newRow("joined") << "participantAdded" << QVariantList{QStringList{"Dan"}, false}
                            << QStringList{"Dan joined chat %t"};
    QTest::newRow("guest asks") << "participantGuestPending" << QVariantList{"guest1@guests.example", "Ada Moss"}
                                << QStringList{"Ada Moss has requested to join your room %t"};
    QTest::newRow("guest let in") << "guestParticipantAccepted" << QVariantList{"Ada Moss"}
                                  << QStringList{"Ada Moss has joined your room %t"};
    QTest::newRow("guest turned away") << "participantRemoved"
                                       << QVariantList{"Ada Moss", int(Participant::Pending), int(Participant::Dismissed)}
                                       << QStringList{"Ada Moss's request to join your room has been declined %t"};
    QTest::newRow("guest leaves") << "participantRemoved"
                                  << QVariantList{"Ada Moss", int(Participant::Guest), int(Participant::Left)}
                                  << QStringList{"Ada Moss has left the room %t"};
    QTest::newRow("guest dismissed") << "participantRemoved"
                                     << QVariantList{"Ada Moss", int(Participant::Guest), int(Participant::Dismissed)}
                                     << QStringList{"Ada Moss has been dismissed %t"};
    QTest::newRow("member leaves") << "participantRemoved"
                                   << QVariantList{"Dan", int(Participant::Member), int(Participant::Left)}
                                   << QStringList{"Dan has left chat %t"};
    QTest::newRow("member dismissed") << "participantRemoved"
                                      << QVariantList{"Dan", int(Participant::Member), int(Participant::Dismissed)}
                                      << QStringList{"Dan has left chat %t"};
    QTest::newRow("outcast") << "participantRemoved"
                             << QVariantList{"Dan", int(Participant::Outcast), int(Participant::Left)}
                             << QStringList{"Dan has left chat %t"};
    QTest::newRow("joins the share") << "participantJoinedShare" << QVariantList{"Bob Lind"}
                                     << QStringList{"Bob Lind joined Desktop Share %t"};
    // A second word that repeats the first, ignoring case, is dropped; with three words nothing is
    // dropped.
    QTest::newRow("named twice by the share") << "participantJoinedShare" << QVariantList{"Bob BOB"}
                                              << QStringList{"Bob joined Desktop Share %t"};
    QTest::newRow("leaves the share") << "participantLeftShare" << QVariantList{"Chiara chiara"}
                                      << QStringList{"Chiara left Desktop Share %t"};
    QTest::newRow("three words") << "participantLeftShare" << QVariantList{"Bob Bob Bob"}
                                 << QStringList{"Bob Bob Bob left Desktop Share %t"};
    QTest::newRow("sharer changes") << "onCurrentSharerChanged" << QVariantList{"Bob Lind", "Chiara"}
                                    << QStringList{"Bob Lind's share stopped %t", "Chiara's share started %t"};
    QTest::newRow("sharing starts") << "onCurrentSharerChanged" << QVariantList{"", "Chiara"}
                                    << QStringList{"Chiara's share started %t"};
    QTest::newRow("sharing stops") << "onCurrentSharerChanged" << QVariantList{"Bob Lind", ""}
                                   << QStringList{"Bob Lind's share stopped %t"};
    const QString closing = "Your share will close in %1 minute(s) due to inactivity unless you continue using the "
                            "share before that.";
    // Seconds become whole minutes rounded down: 300 gives 5, 119 gives 1 and 59 gives 0.
    QTest::newRow("closing in 5 minutes") << "onRoomIsClosing" << QVariantList{300u} << QStringList{closing.arg(5)};
    QTest::newRow("closing in a minute and more") << "onRoomIsClosing" << QVariantList{119u}
                                                  << QStringList{closing.arg(1)};
    QTest::newRow("closing in seconds") << "onRoomIsClosing" << QVariantList{59u} << QStringList{closing.arg(0)};
    QTest::newRow("closed") << "onRoomClosed" << QVariantList{} << QStringList{"Your share has been closed."};
}

void MessageModelTest::systemLines()
{
    using Participant = Kivo::Data::CommsSessionParticipant;
    QFETCH(QString, event);
    QFETCH(QVariantList, arguments);
    QFETCH(QStringList, lines);
    Conversation conversation;
    Kivo::Models::CommsSessionParticipants participants(nullptr, Own);
    // System lines about people reach the model through the participants it is given.
    conversation.model.setParticipants(&participants);
    conversation.model.pageLoadFinishedDelayed();
    QSignalSpy added(&conversation.model, qOverload<QVariant, QVariant>(&MessageModel::messageAdded));
    QSignalSpy incoming(&conversation.model, &MessageModel::incomingMessage);
    // The time is read before and after the event, so a minute passing in between still matches
    // one of the two.
    const QString before = Utils::StringHelper::timeToString(QTime::currentTime());
    const QString text = arguments.value(0).toString();
    // What the engine's participants tell goes through their signals; the share's, as the
    // window connects them.
    if (event == "participantAdded")
        emit participants.participantAdded(arguments.at(0).toStringList(), arguments.at(1).toBool());
    else if (event == "participantGuestPending")
        emit participants.participantGuestPending(text, arguments.at(1).toString());
    else if (event == "guestParticipantAccepted")
        emit participants.guestParticipantAccepted(text);
    else if (event == "participantRemoved")
        emit participants.participantRemoved(text, Participant::ChatAffiliation(arguments.at(1).toInt()),
                                             Participant::ParticipantLeaveReason(arguments.at(2).toInt()));
    else if (event == "onCurrentSharerChanged")
        QVERIFY(QMetaObject::invokeMethod(&conversation.model, "onCurrentSharerChanged", Q_ARG(QString, text),
                                          Q_ARG(QString, arguments.at(1).toString())));
    else if (event == "onRoomIsClosing")
        QVERIFY(QMetaObject::invokeMethod(&conversation.model, "onRoomIsClosing", Q_ARG(uint, arguments.at(0).toUInt())));
    else if (event == "onRoomClosed")
        QVERIFY(QMetaObject::invokeMethod(&conversation.model, "onRoomClosed"));
    else
        QVERIFY(QMetaObject::invokeMethod(&conversation.model, qPrintable(event), Q_ARG(QString, text)));
    const QString after = Utils::StringHelper::timeToString(QTime::currentTime());

    QStringList shown;
    for (const QString& fragment : fragments(added)) {
        QVERIFY2(fragment.startsWith("<div class='system_msg'>") && fragment.endsWith("</div>"), qPrintable(fragment));
        // The wrapper is 24 characters up front, "<div class='system_msg'>", and 6 at the end,
        // "</div>", so 30 in all are cut away.
        shown << fragment.mid(24, fragment.size() - 30);
    }
    QStringList atBefore;
    QStringList atAfter;
    for (const QString& line : qAsConst(lines)) {
        // The expected lines are escaped the way the page escapes text.
        atBefore << QString(line).replace("%t", before).toHtmlEscaped();
        atAfter << QString(line).replace("%t", after).toHtmlEscaped();
    }
    QVERIFY2(shown == atBefore || shown == atAfter, qPrintable(shown.join('\n')));
    // Lines of the page are no messages to hear.
    QCOMPARE(incoming.count(), 0);
}

// The received file's buttons hand the file, or its folder, to the desktop; what nothing
// there opens is named in a box titled by what the user asked for, never by the link's words,
// and a file that went away says so in its block.
void MessageModelTest::receivedFileGoesToTheDesktop_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("title");
    QTest::newRow("open") << "openFileClicked" << true << true << "Open File";
    QTest::newRow("open, nothing opens it") << "openFileClicked" << true << false << "Open File";
    QTest::newRow("open, the file gone") << "openFileClicked" << false << true << "Open File";
    QTest::newRow("folder") << "showFileInFolderClicked" << true << true << "Show in Folder";
    QTest::newRow("folder, nothing shows it") << "showFileInFolderClicked" << true << false << "Show in Folder";
    QTest::newRow("folder, the file gone") << "showFileInFolderClicked" << false << true << "Show in Folder";
}

void MessageModelTest::receivedFileGoesToTheDesktop()
{
    QFETCH(QString, button);
    QFETCH(bool, kept);
    QFETCH(bool, opens);
    QFETCH(QString, title);
    // The file is created empty just so that it exists where the transfer says it was saved.
    QTemporaryDir downloads;
    const QString path = downloads.filePath(QStringLiteral("plan.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Conversation conversation;
    conversation.transfers.add(conversation.transfer(4, FileTransferState::Done, true, Early, path));
    conversation.model.setFtModel(&conversation.transfers);
    // A received file still present offers to be opened.
    QVERIFY(conversation.model.htmlContent().contains(QStringLiteral("File received, click to open")));
    if (!kept)
        QVERIFY(QFile::remove(path));
    QList<QUrl> handed;
    // The desktop handler is replaced: it records each URL and answers with the row's opens flag.
    Utils::DesktopOpener::setOpener([&handed, opens](const QUrl& url) {
        handed << url;
        return opens;
    });
    // Restores the handler and closes any message box even when a check returns early.
    const auto desktop = qScopeGuard([] {
        Utils::DesktopOpener::setOpener({});
        for (Dialogs::MessageWindow* box : TestSupport::shownWindows<Dialogs::MessageWindow>())
            box->close();
    });
    QSignalSpy changed(&conversation.model, &MessageModel::stateChanged);

    QVERIFY(QMetaObject::invokeMethod(&conversation.model, qPrintable(button), Q_ARG(QVariant, QVariant("4"))));
    // One pass of the event loop lets a message box appear before the windows are counted.
    QCoreApplication::processEvents();
    const QList<Dialogs::MessageWindow*> boxes = TestSupport::shownWindows<Dialogs::MessageWindow>();
    // Show in Folder hands over the directory holding the file, which here is the temporary
    // folder.
    const QString opened = button == QLatin1String("openFileClicked") ? path : downloads.path();
    // A box appears only when the file exists and nothing on the desktop opened it.
    if (kept && !opens) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->windowTitle(), title);
        QVERIFY(boxes.first()->findChild<QLabel*>(QStringLiteral("messageText"))->text().contains(
            QDir::toNativeSeparators(opened)));
    } else {
        QVERIFY(boxes.isEmpty());
    }
    if (!kept) {
        // A missing file is never handed to the desktop; its block is redrawn once to say it is
        // gone.
        QVERIFY(handed.isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toString(), QStringLiteral("4"));
        QVERIFY(changed.first().at(1).toString().contains(QStringLiteral("The file does not exist")));
        return;
    }
    QCOMPARE(handed, QList<QUrl>{QUrl::fromLocalFile(opened)});
    QCOMPARE(changed.count(), 0);
}

// Accept and Decline on the page reach the engine's transfer: Accept asks where to save the
// file, Decline turns the offer down.
void MessageModelTest::answersOnThePageReachTheTransfer_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Accept") << "acceptFtClicked";
    QTest::newRow("Decline") << "cancelFtClicked";
}

void MessageModelTest::answersOnThePageReachTheTransfer()
{
    QFETCH(QString, button);
    // Registering the pointer type lets the spy store FTAdapter* arguments.
    qRegisterMetaType<FTAdapter*>();
    Conversation conversation;
    FTAdapter* offer = conversation.transfer(3, FileTransferState::Offered, true);
    conversation.transfers.add(offer);
    conversation.model.setFtModel(&conversation.transfers);
    QSignalSpy saveAs(&conversation.transfers, &Kivo::Models::FTModel::askSaveLocation);
    QVERIFY(QMetaObject::invokeMethod(&conversation.model, qPrintable(button), Q_ARG(QVariant, QVariant("3"))));
    const bool accepted = button == QLatin1String("acceptFtClicked");
    // Only Accept asks where to save, and it passes the very adapter offered.
    QCOMPARE(saveAs.count(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(saveAs.first().first().value<FTAdapter*>(), offer);
    // Decline leaves one log line about cancelling transfer 3; Accept leaves none.
    QCOMPARE(m_Environment.logs().count("Transfer 3 cancelled"), accepted ? 0 : 1);
}

// The transfer buttons answer the page (through its bridge) and the model's own connections,
// no object that would connect to them from outside.
void MessageModelTest::pageButtonsAreNotOpenSlots()
{
    for (const char* signature : {"acceptFtClicked(QVariant)", "cancelFtClicked(QVariant)", "openFileClicked(QVariant)",
                                  "showFileInFolderClicked(QVariant)"}) {
        const int index = MessageModel::staticMetaObject.indexOfSlot(signature);
        QVERIFY2(index >= 0, signature);
        // The slots must exist with these signatures and be protected; invokeMethod in the other
        // tests still reaches them by name.
        QVERIFY2(MessageModel::staticMetaObject.method(index).access() == QMetaMethod::Protected, signature);
    }
}

// A page made anew holds the block of every transfer in a state it shows, and nothing of one
// still being connected.
void MessageModelTest::rebuiltPageHoldsEveryTransferItShows_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<QString>("line");
    QTest::newRow("offered") << int(FileTransferState::Offered) << true << "File Size 2.0 KB";
    // A transfer in the Accepted state gets no block at all on the rebuilt page.
    QTest::newRow("being connected") << int(FileTransferState::Accepted) << true << "";
    QTest::newRow("running") << int(FileTransferState::Transferring) << true << "Receiving file";
    QTest::newRow("received, the file gone") << int(FileTransferState::Done) << true << "The file does not exist";
    QTest::newRow("sent") << int(FileTransferState::Done) << false << "File sent";
    QTest::newRow("cancelled") << int(FileTransferState::Cancelled) << true << "Transfer cancelled";
    QTest::newRow("failed") << int(FileTransferState::Failed) << false << "Transfer failed";
}

void MessageModelTest::rebuiltPageHoldsEveryTransferItShows()
{
    QFETCH(int, state);
    QFETCH(bool, incoming);
    QFETCH(QString, line);
    Conversation conversation;
    conversation.add(1, QStringLiteral("before"), false, Early.addSecs(-60));
    conversation.transfers.add(conversation.transfer(5, FileTransferState(state), incoming));
    conversation.add(2, QStringLiteral("after"), false, Early.addSecs(60));
    conversation.model.setFtModel(&conversation.transfers);
    const QString page = conversation.model.htmlContent();
    QVERIFY(page.contains(QStringLiteral("before")) && page.contains(QStringLiteral("after")));
    // The block is there exactly when the row names a line it should show.
    QCOMPARE(page.contains(QStringLiteral("id='filetransfer-5'")), !line.isEmpty());
    if (!line.isEmpty())
        QVERIFY2(page.contains(line), qPrintable(page));
}

QTEST_MAIN(MessageModelTest)
#include "tst_message_model.moc"
