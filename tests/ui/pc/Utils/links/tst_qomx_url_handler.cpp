// A link of the program's URL scheme against a signed-in session whose connections the test
// brings up one by one.
#include "Dialogs/message_window.h"
#include "Utils/qomx_url_handler.h"
#include "signed_in_session.h"
#include "support/test_environment.h"

#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Services/Xmpp/XmppContactDataService.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <functional>

using Kivo::Simulation::Service;

namespace {

// Encodes the items as Latin-1 bytes and then Base64, the form the handler is given. Characters
// outside Latin-1 do not survive toLatin1, so test text stays within Latin-1.
QString link(const QString& items)
{
    return QString::fromLatin1(items.toLatin1().toBase64());
}

// Counts only visible top-level MessageWindows titled "Failed to Join Room". Hidden windows and
// other dialogs are left out, so a test sees just the failure messages on screen.
QList<Dialogs::MessageWindow*> failureMessages()
{
    QList<Dialogs::MessageWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (window && window->isVisible() && window->windowTitle() == QLatin1String("Failed to Join Room"))
            windows.append(window);
    }
    return windows;
}

// The message as the user reads it.
QString shownText(const Dialogs::MessageWindow* window)
{
    // Takes the first label whose raw text contains "Failed to join". When no label matches, the
    // empty string returned makes the caller's comparison fail.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1String("Failed to join"))) {
            QTextDocument document;
            // Rich text goes through setHtml so the result reads as displayed. For example, a room
            // written "&lt;b&gt;team" shows as "<b>team". A PlainText label is taken literally.
            if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text()))
                document.setHtml(label->text());
            else
                document.setPlainText(label->text());
            return document.toPlainText();
        }
    }
    return QString();
}

// A text as the user reads it, without the marks that keep each name's direction to itself.
QString withoutIsolates(QString text)
{
    // The argument is a copy, so the chained remove calls change only that copy and return it with
    // both marks gone.
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// Answers the question a link's call asks with a click on its button.
void answer(Utils::QomxUrlHandler& handler, const char* button)
{
    // QTRY_VERIFY keeps the event loop running until the question exists and is shown, because it
    // appears only after the handler's own steps have run.
    QTRY_VERIFY(handler.callQuestion() && handler.callQuestion()->isVisible());
    // The button is found by object name, "callButton" or "cancelButton". A wrong name stops at
    // QVERIFY instead of clicking a null pointer.
    auto* target = handler.callQuestion()->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY(target);
    QTRY_VERIFY(target->isVisible() && target->isEnabled());
    // The click goes through QTest, so the button reacts as it would to a real press.
    QTest::mouseClick(target, Qt::LeftButton);
}

} // namespace

// Every test function creates its own TestSupport::Environment and SignedInSession as locals. Each
// run therefore starts from a fresh signed-in session and is torn down when the function returns.
class QomxUrlHandlerTest : public QObject
{
    Q_OBJECT

private slots:
    void joinsOnceWhatTheRoomNeedsIsUp_data();
    void joinsOnceWhatTheRoomNeedsIsUp();
    void itemsAreReadAsWritten_data();
    void itemsAreReadAsWritten();
    void aCallIsPlacedOnlyWhenTheUserSaysSo_data();
    void aCallIsPlacedOnlyWhenTheUserSaysSo();
    void onlyANumberIsAskedToBeCalled_data();
    void onlyANumberIsAskedToBeCalled();
    void linksUpToTheLengthLimitAreRead_data();
    void linksUpToTheLengthLimitAreRead();
    void ownerInContactListNeedsNoVCard();
    void unknownOwnerIsAskedOnceXmppConnects_data();
    void unknownOwnerIsAskedOnceXmppConnects();
    void timeoutShowsOneMessageNamingTheRoom_data();
    void timeoutShowsOneMessageNamingTheRoom();
    void linksTimingOutOneAfterAnotherShowOneMessageOfTheLatestRoom();
};

void QomxUrlHandlerTest::joinsOnceWhatTheRoomNeedsIsUp_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("callsEnabled");
    // What comes up, in this order, and after which step the room is joined.
    QTest::addColumn<int>("joinedAfter");
    // A SIP address carrying a code after ';' that ends in '#'. Any row containing it must also
    // answer the call question before the join is counted.
    const QString call = QStringLiteral("call=\"sip:+15550190@links.example;580231#\";");
    // The step order is XMPP (1), SIP (2), then My Room (3). Call plus chat needs the first two,
    // so the join lands after step 2.
    QTest::newRow("call and chat wait for calls and chat")
        << call + "chat=\"team@conference.links.example\"" << true << 2;
    QTest::newRow("chat waits for chat only") << "chat=\"team@conference.links.example\"" << true << 1;
    // With SIP disabled the call item adds no wait, so only the chat connection of step 1 is
    // needed.
    QTest::newRow("calls switched off are not waited for")
        << call + "chat=\"team@conference.links.example\"" << false << 1;
    // A chat on the myroom domain also waits for the My Room controller, so the join comes only
    // after step 3.
    QTest::newRow("a My Room waits for My Room") << "chat=\"bob@myroom.links.example\"" << true << 3;
    // A jid item alone is joined as soon as XMPP, step 1, is up.
    QTest::newRow("an owner with an ordinary room") << "jid=\"frank@links.example\"" << true << 1;
}

void QomxUrlHandlerTest::joinsOnceWhatTheRoomNeedsIsUp()
{
    QFETCH(QString, items);
    QFETCH(bool, callsEnabled);
    QFETCH(int, joinedAfter);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    Kivo::Sessions::SessionManagerBase& session = *fixture.session;
    // Set before initialize, so the handler already sees calls disabled when it works out what to
    // wait for.
    session.sipSubSession()->setEnabled(callsEnabled);
    Utils::QomxUrlHandler handler(link(items));
    // The spy records every createMyRoomSession emission, and its count is the number of joins.
    QSignalSpy joined(&handler, &Utils::QomxUrlHandler::createMyRoomSession);

    handler.initialize(&session);
    // Right after initialize nothing is up, so nothing has joined yet.
    QCOMPARE(joined.count(), 0);
    // The array is indexed from 0 while the loop counts steps from 1, which keeps joinedAfter in
    // the same numbering as the data rows.
    const std::function<void()> steps[] = {[&] { session.xmppSubSession()->start(); },
                                           [&] { session.sipSubSession()->start(); },
                                           [&] { session.myroomController()->setReady(true); }};
    for (int step = 1; step <= 3; ++step) {
        steps[step - 1]();
        // The call question appears only for links with a call item. It is answered within the
        // step that completes the requirements, before that step's count is checked.
        if (step == joinedAfter && items.contains("call="))
            answer(handler, "callButton");
        // For example, joinedAfter 2 expects the counts 0, 1, 1 after steps 1, 2 and 3.
        QCOMPARE(joined.count(), step >= joinedAfter ? 1 : 0);
    }
    // Reconnecting later joins nothing again.
    for (Kivo::Sessions::SubSession* part : session.subSessions()) {
        // Each connection is stopped and started again to act out a reconnection after the join.
        part->stop();
        part->start();
    }
    // The short wait lets signals from the restarts run before the final count.
    QTest::qWait(20);
    QCOMPARE(joined.count(), 1);
}

void QomxUrlHandlerTest::itemsAreReadAsWritten_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("joined");
    QTest::addColumn<bool>("wrapped");
    // The items are separated by a space and a comma here, and by semicolons elsewhere. The
    // expected list follows the signal's argument order (call, chat, webcollab), not the order
    // written in the link.
    QTest::newRow("any order, any separator")
        << "webcollab=\"https://collab.links.example/x?a=1&b=2\" chat=\"team@conference.links.example\",call=\"sip:1@links.example\""
        << QStringList({"sip:1@links.example", "team@conference.links.example", "https://collab.links.example/x?a=1&b=2"})
        << false;
    QTest::newRow("tabs and line breaks between items")
        << "chat=\"team@conference.links.example\"\r\n\tcall=\"sip:1@links.example\"\n"
        << QStringList({"sip:1@links.example", "team@conference.links.example", ""}) << false;
    // The webcollab value has no closing quote, so it comes out empty while the chat before it is
    // still read.
    QTest::newRow("an item left open at the end reads as empty")
        << "chat=\"team@conference.links.example\" webcollab=\"https://collab.links.example/x"
        << QStringList({"", "team@conference.links.example", ""}) << false;
    // This row is encoded normally, and the test then breaks its Base64 text into lines.
    QTest::newRow("Base64 wrapped over lines")
        << "call=\"sip:1@links.example\";chat=\"team@conference.links.example\""
        << QStringList({"sip:1@links.example", "team@conference.links.example", ""}) << true;
    QTest::newRow("the owner's room, not the chat item")
        << "chat=\"team@conference.links.example\";jid=\"frank@links.example\""
        << QStringList({"", "lobby@conference.links.example", ""}) << false;
    QTest::newRow("a longer name that ends in the name comes first")
        << "xjid=\"bob@links.example\";jid=\"frank@links.example\""
        << QStringList({"", "bob@myroom.links.example", ""}) << false;
    // 'é' is within Latin-1, so it survives link() and must come back unchanged in the chat
    // argument.
    QTest::newRow("Latin-1") << QString::fromUtf8("chat=\"caf\xC3\xA9@conference.links.example\"")
                             << QStringList({"", QString::fromUtf8("caf\xC3\xA9@conference.links.example"), ""}) << false;
}

void QomxUrlHandlerTest::itemsAreReadAsWritten()
{
    QFETCH(QString, items);
    QFETCH(QStringList, joined);
    QFETCH(bool, wrapped);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    // Every connection is up and My Room is ready before the handler exists, so the join can
    // happen during initialize.
    for (Kivo::Sessions::SubSession* part : fixture.session->subSessions())
        part->start();
    fixture.session->myroomController()->setReady(true);
    QString text = link(items);
    // As a mail program wraps a long line.
    for (int at = 16; wrapped && at < text.size(); at += 17)
        text.insert(at, '\n');
    Utils::QomxUrlHandler handler(text);
    QSignalSpy created(&handler, &Utils::QomxUrlHandler::createMyRoomSession);

    handler.initialize(fixture.session.get());
    // A non-empty expected call means the handler asks first, so the question must be answered
    // before the join is counted.
    if (!joined.first().isEmpty())
        answer(handler, "callButton");

    // There must be exactly one join, with its first three arguments compared as strings in call,
    // chat, webcollab order.
    QCOMPARE(created.count(), 1);
    QCOMPARE(QStringList({created.first().at(0).toString(), created.first().at(1).toString(),
                          created.first().at(2).toString()}),
             joined);
}

void QomxUrlHandlerTest::aCallIsPlacedOnlyWhenTheUserSaysSo_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("placed");
    QTest::newRow("Call") << "callButton" << true;
    QTest::newRow("Cancel") << "cancelButton" << false;
    // An empty answer stands for closing the question window without pressing any button.
    QTest::newRow("box closed") << QString() << false;
}

void QomxUrlHandlerTest::aCallIsPlacedOnlyWhenTheUserSaysSo()
{
    // This local shadows the helper function, which is why the helper is called as ::answer below.
    QFETCH(QString, answer);
    QFETCH(bool, placed);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    for (Kivo::Sessions::SubSession* part : fixture.session->subSessions())
        part->start();
    fixture.session->myroomController()->setReady(true);
    const QString number = QStringLiteral("sip:+19005550123@links.example;580231#");
    Utils::QomxUrlHandler handler(link("call=\"" + number + "\";jid=\"bob@links.example\""));
    QSignalSpy created(&handler, &Utils::QomxUrlHandler::createMyRoomSession);

    handler.initialize(fixture.session.get());

    // Nothing is dialled while the question waits, however long.
    QTRY_VERIFY(handler.callQuestion() && handler.callQuestion()->isVisible());
    // The question is left open for 50 ms to show that nothing is created while it waits.
    QTest::qWait(50);
    QCOMPARE(created.count(), 0);
    QLabel* text = handler.callQuestion()->findChild<QLabel*>(QStringLiteral("messageText"));
    QVERIFY(text);
    // PlainText format means any markup inside the number would be shown literally, never
    // rendered.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // Read whole: the number and the room's owner each in their own place.
    QCOMPARE(withoutIsolates(text->text()),
             "The link you opened calls " + number + " to join Bob Lind's room.\n\nDo you want to place this call?");
    // Closing the window without a button must count as declining the call.
    if (answer.isEmpty())
        handler.callQuestion()->close();
    else
        ::answer(handler, qPrintable(answer));

    // After the answer, the question may be either deleted or hidden, and both are accepted.
    QTRY_VERIFY(!handler.callQuestion() || !handler.callQuestion()->isVisible());
    QTest::qWait(20);
    // The extra wait above makes sure no join arrives late after a refusal.
    QCOMPARE(created.count(), placed ? 1 : 0);
    if (placed)
        QCOMPARE(created.first(), QVariantList({number, QString("bob@myroom.links.example"), QString()}));
}

void QomxUrlHandlerTest::onlyANumberIsAskedToBeCalled_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("asked");
    // An address with several codes, each ending in '#', is still a number to dial.
    QTest::newRow("an invitation's address with its codes") << "sip:+15550190@links.example;580231#;9753#" << true;
    QTest::newRow("a number as people write it") << "+1 (555) 019-0100" << true;
    QTest::newRow("a tel: address") << "tel:+15550190;580231#" << true;
    // Separators are not keys: only digits, "*" and "#" count against the limit.
    QTest::newRow("a number with a separator between each digit") << "tel:1 . 5 . 5 . 5 . 0 . 1 . 9 . 0 . 1 . 0 . 0"
                                                                 << true;
    QTest::newRow("markup") << "<b>+1 900 555 0123</b>" << false;
    QTest::newRow("markup in the user part") << "sip:<img src=x>@links.example" << false;
    QTest::newRow("words") << "call me now" << false;
    QTest::newRow("another scheme") << "javascript:alert(1)" << false;
    QTest::newRow("an address without a number") << "sip:mallory@links.example" << false;
    QTest::newRow("two servers") << "sip:+15550190@links.example@evil.example" << false;
    QTest::newRow("a parameter that is no code") << "sip:+15550190@links.example;transport=tcp" << false;
    // A '+' followed by forty '5' characters has more keys than a number may have.
    QTest::newRow("more keys than a number has") << "+" + QString(40, '5') << false;
    QTest::newRow("letters for digits") << "1-800-FLOWERS" << false;
    QTest::newRow("keys without a digit") << "***" << false;
    // Keys with no digit are refused even inside a sip: address.
    QTest::newRow("an address of keys without a digit") << "sip:*#*@links.example" << false;
}

void QomxUrlHandlerTest::onlyANumberIsAskedToBeCalled()
{
    QFETCH(QString, call);
    QFETCH(bool, asked);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    for (Kivo::Sessions::SubSession* part : fixture.session->subSessions())
        part->start();
    fixture.session->myroomController()->setReady(true);
    Utils::QomxUrlHandler handler(link("call=\"" + call + "\";jid=\"bob@links.example\""));
    QSignalSpy created(&handler, &Utils::QomxUrlHandler::createMyRoomSession);

    handler.initialize(fixture.session.get());

    if (asked) {
        answer(handler, "callButton");
        QCOMPARE(created.count(), 1);
        // The first argument carries the link's call text unchanged, for example "+1 (555)
        // 019-0100" with its spaces and brackets.
        QCOMPARE(created.first().first().toString(), call);
        return;
    }
    // Refused whole: no question that would show it, no room joined on its word.
    QVERIFY(!handler.callQuestion());
    // The refusal shows up only in the log, since no question is shown.
    QVERIFY(environment.logs().contains("Link refused: its call is not a number to dial"));
    QTest::qWait(20);
    QCOMPARE(created.count(), 0);
    // Checked again after waiting, so no question can appear late for a refused link.
    QVERIFY(!handler.callQuestion());
}

void QomxUrlHandlerTest::linksUpToTheLengthLimitAreRead_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("read");
    // The limit is compared with the length of the Base64 text exactly as it is handed to the
    // handler.
    const int limit = Utils::QomxUrlHandler::MaxLinkLength;
    QTest::newRow("one Base64 quad under the limit") << limit - 4 << true;
    QTest::newRow("exactly the limit") << limit << true;
    QTest::newRow("one over the limit") << limit + 1 << false;
    QTest::newRow("one Base64 quad over the limit") << limit + 4 << false;
}

void QomxUrlHandlerTest::linksUpToTheLengthLimitAreRead()
{
    QFETCH(int, length);
    QFETCH(bool, read);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    for (Kivo::Sessions::SubSession* part : fixture.session->subSessions())
        part->start();
    // A filler item pads the decoded text to three bytes for each four characters of Base64;
    // a length that is no multiple of four gets a character that decodes to nothing more.
    const QString items = QStringLiteral("chat=\"team@conference.links.example\";pad=\"");
    // Whole quads of four characters decode to three bytes each. For example, a length of 10 gives
    // 2 quads, or 6 bytes.
    const int decoded = length / 4 * 3;
    // The x filler makes items, filler and the closing quote add up to exactly decoded bytes.
    // Since that is a multiple of three, the Base64 has no '=' of its own.
    QString text = link(items + QString(decoded - items.size() - 1, 'x') + '"');
    QCOMPARE(text.size(), length / 4 * 4);
    // The remaining length % 4 characters are '='. For example, a length of 1003 becomes 1000
    // Base64 characters plus "===".
    text += QString(length % 4, '=');
    QCOMPARE(text.size(), length);
    Utils::QomxUrlHandler handler(text);
    QSignalSpy created(&handler, &Utils::QomxUrlHandler::createMyRoomSession);

    handler.initialize(fixture.session.get());

    // The chat is on the conference domain and waits only for connections already started, so a
    // link that is read joins during initialize.
    QCOMPARE(created.count(), read ? 1 : 0);
    // The refusal log names both the measured length and the limit, and it must appear only for
    // links that were refused.
    QCOMPARE(environment.logs().contains(QStringLiteral("Link refused: %1 characters, more than %2")
                                             .arg(length)
                                             .arg(Utils::QomxUrlHandler::MaxLinkLength)),
             !read);
}

void QomxUrlHandlerTest::ownerInContactListNeedsNoVCard()
{
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    // My Room is left not ready for now, so the join can only come later.
    for (Kivo::Sessions::SubSession* part : fixture.session->subSessions())
        part->start();
    // The spy counts every vCard the shared simulated service delivers, whoever asked for it.
    QSignalSpy vCards(&Service::shared(), &Service::vCardReady);
    Utils::QomxUrlHandler handler(link("jid=\"bob@links.example\""));
    QSignalSpy created(&handler, &Utils::QomxUrlHandler::createMyRoomSession);

    handler.initialize(fixture.session.get());
    // The owner's room is on the myroom domain, so nothing joins until My Room is ready.
    QCOMPARE(created.count(), 0);
    fixture.session->myroomController()->setReady(true);

    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().at(1).toString(), QString("bob@myroom.links.example"));
    QTest::qWait(50);
    // Even after the wait, no vCard has been delivered, so the owner was resolved without one.
    QCOMPARE(vCards.count(), 0);
}

void QomxUrlHandlerTest::unknownOwnerIsAskedOnceXmppConnects_data()
{
    QTest::addColumn<QString>("owner");
    QTest::newRow("as the service writes it") << "carol@links.example";
    // The service answers in its own case: the owner is the same person.
    QTest::newRow("in capitals") << "Carol@Links.Example";
}

void QomxUrlHandlerTest::unknownOwnerIsAskedOnceXmppConnects()
{
    QFETCH(QString, owner);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    Kivo::Sessions::XmppSession* xmpp = fixture.session->xmppSubSession();
    // The contact data service exists only once XMPP connects, which is why the bob request is
    // hooked to the connected signal.
    QVERIFY(!xmpp->getXmppContactDataService());
    // Somebody else's vCard is asked for first, and arrives first.
    connect(xmpp, &Kivo::Sessions::XmppSession::connected, this,
            [xmpp] { xmpp->getXmppContactDataService()->requestVCard("bob@links.example", true); });
    QSignalSpy vCards(&Service::shared(), &Service::vCardReady);
    Utils::QomxUrlHandler handler(link("jid=\"" + owner + '"'));
    QSignalSpy created(&handler, &Utils::QomxUrlHandler::createMyRoomSession);

    handler.initialize(fixture.session.get());
    // Before XMPP is up, no vCard is asked for or delivered.
    QTest::qWait(20);
    QCOMPARE(vCards.count(), 0);
    xmpp->start();
    // Dropped and back before any answer: asked again, and still joined once.
    xmpp->stop();
    // The connection comes up twice, so the connected handler asks for bob's vCard twice.
    xmpp->start();

    QTRY_COMPARE(created.count(), 1);
    // Four vCards: bob's from each of the two connections, plus the owner's asked for again after
    // the reconnection.
    QTRY_COMPARE(vCards.count(), 4);
    // Bob's vCard was asked for inside the connected handler, so it arrives before the owner's.
    QCOMPARE(vCards.first().first().toString(), QString("bob@links.example"));
    QCOMPARE(created.first().at(1).toString(), QString("carol@myroom.links.example"));
    QVERIFY(!environment.logs().contains("_check___ failed"));
    // Once joined, a reconnection asks for nothing and joins nothing.
    disconnect(xmpp, nullptr, this, nullptr);
    xmpp->stop();
    xmpp->start();
    QTest::qWait(50);
    QCOMPARE(vCards.count(), 4);
    QCOMPARE(created.count(), 1);
}

void QomxUrlHandlerTest::timeoutShowsOneMessageNamingTheRoom_data()
{
    QTest::addColumn<QString>("chat");
    QTest::addColumn<QString>("name");
    QTest::newRow("a contact's room") << "bob@myroom.links.example" << "Bob Lind";
    QTest::newRow("a room of nobody known") << "zed@myroom.links.example" << "zed@links.example";
    QTest::newRow("a room named in markup") << "<b>team</b>@conference.links.example"
                                            << "<b>team</b>@conference.links.example";
}

void QomxUrlHandlerTest::timeoutShowsOneMessageNamingTheRoom()
{
    QFETCH(QString, chat);
    QFETCH(QString, name);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture;
    Kivo::Sessions::SessionManagerBase& session = *fixture.session;
    Utils::QomxUrlHandler handler(link("call=\"sip:+15550190@links.example\";chat=\"" + chat + '"'));
    QSignalSpy created(&handler, &Utils::QomxUrlHandler::createMyRoomSession);
    // The handler's timeout is its only QTimer child, found without needing a name.
    QTimer* timer = handler.findChild<QTimer*>();
    QVERIFY(timer);
    // The timeout is a single-shot timer of 20000 ms.
    QCOMPARE(timer->interval(), 20000);
    QVERIFY(timer->isSingleShot());
    // Precise, so that the time left shows to the millisecond.
    timer->setTimerType(Qt::PreciseTimer);

    handler.initialize(&session);
    // The timer is already running right after initialize.
    QVERIFY(timer->isActive());
    QTest::qWait(100);
    const int before = timer->remainingTime();
    // Each step of progress gives the whole time again.
    session.xmppSubSession()->start();
    // After 100 ms the time left is below the full interval, and progress brings it back up.
    QVERIFY(timer->remainingTime() > before);

    // Shortening the interval of a running QTimer restarts it, so the timeout now fires after
    // about 50 ms.
    timer->setInterval(50);
    QTRY_COMPARE(failureMessages().size(), 1);
    QCOMPARE(shownText(failureMessages().first()),
             "Failed to join " + name
                 + "'s room due to network connection issues. Please try again after the connection is restored");
    // Given up: the calls coming up later join nothing, and nothing more is shown.
    session.sipSubSession()->start();
    session.myroomController()->setReady(true);
    // The 150 ms wait gives any late join or second message time to appear.
    QTest::qWait(150);
    QCOMPARE(created.count(), 0);
    QCOMPARE(failureMessages().size(), 1);
    // The message window is deleted so the next test starts counting failure messages from zero.
    delete failureMessages().first();
}

// Links handed over one after another, each timing out while the message of the one before is
// open: one message, which tells of the latest room.
void QomxUrlHandlerTest::linksTimingOutOneAfterAnotherShowOneMessageOfTheLatestRoom()
{
    TestSupport::Environment environment;
    // One environment and session serve all three links. None of their connections is ever
    // started, so each link times out.
    LinksFixture::SignedInSession fixture;
    for (const char* chat : {"bob@myroom.links.example", "bob@myroom.links.example", "zed@myroom.links.example"}) {
        // The handler lives only inside the loop body and is destroyed before the next link is
        // handed over.
        Utils::QomxUrlHandler handler(link(QString("chat=\"%1\"").arg(chat)));
        QTimer* timer = handler.findChild<QTimer*>();
        QVERIFY(timer);
        timer->setInterval(50);
        handler.initialize(fixture.session.get());
        QVERIFY(timer->isActive());
        // The loop waits until this link's timeout has fired before moving on to the next link.
        QTRY_VERIFY(!timer->isActive());
    }
    // Three timeouts, including two for the same room, still leave exactly one message on screen.
    QTRY_COMPARE(failureMessages().size(), 1);
    QCOMPARE(withoutIsolates(shownText(failureMessages().first())),
             QString("Failed to join zed@links.example's room due to network connection issues. Please try again after "
                     "the connection is restored"));
    // The message is deleted so that no failure window outlives the test.
    delete failureMessages().first();
}

// QTEST_MAIN supplies main(), creates the application object, and runs each private slot, with its
// _data rows, in turn.
QTEST_MAIN(QomxUrlHandlerTest)
#include "tst_qomx_url_handler.moc"
