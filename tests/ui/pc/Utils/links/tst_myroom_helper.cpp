// The My Room invitation, as the clipboard and the mail program receive it.
#include "Dialogs/message_window.h"
#include "Utils/desktop_opener.h"
#include "Utils/myroom_helper.h"
#include "signed_in_session.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

using ConfigItems = QHash<int, QVariant>;

// Every item the invitation's link can carry.
const ConfigItems AllItems = {{85, true}, {129, true}, {131, "sip,im"}, {295, true}, {296, true}};

// Guest link for Alice's room. The copy and mail tests expect copyInvitation and sendInvitation to
// produce exactly invitation(…, AliceGuestLink) for her session.
const QString AliceGuestLink = QStringLiteral("https://links.example/guest/471120-1");

// The mail program the desktop would start.
class MailProgram : public QObject
{
    Q_OBJECT

public:
    // The slot is named as a string, so renaming open() makes QDesktopServices::openUrl fall back
    // to the real desktop handler for mailto URLs, and nothing reaches this object.
    MailProgram() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    // Unregistering on destruction stops later tests from delivering mailto URLs to a deleted
    // object.
    ~MailProgram() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    // Every mailto URL received, in order. The mail test expects exactly one after sendInvitation.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The items of the program's link in the invitation's HTML; empty without a link.
QString linkItems(const QString& html)
{
    // Only the first qomx href is captured, from after "qomx: up to the closing quote. The capture
    // may be empty.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("href=\"qomx:([^\"]*)\"")).match(html);
    // The capture is Base64 of the Latin-1 item text. Without a match this returns a null QString,
    // which equals the empty link column of the "nothing" row.
    return match.hasMatch() ? QString::fromLatin1(QByteArray::fromBase64(match.captured(1).toLatin1())) : QString();
}

} // namespace

// Each test slot builds its own Environment and SignedInSession, so no session outlives its slot.
// Each _data slot feeds rows to the slot of the same name through QFETCH.
class MyRoomHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void invitationFollowsConfiguration_data();
    void invitationFollowsConfiguration();
    void roomDetailsUnderTheEnginesNumbers();
    void audioSectionKeysTheCodesOnce_data();
    void audioSectionKeysTheCodesOnce();
    void guestLinkIsAskedForWhenTheRoomTakesGuests();
    void userDataIsNeverMarkup();
    void mailHasNoRecipientAndTheWholeInvitation();
    void withoutAMailProgramTheUserIsToldTheOtherWay();
    void infoText_data();
    void infoText();
};

void MyRoomHelperTest::initTestCase()
{
    // Set once for the whole run. The expected texts below name the program Telvarion, in the
    // heading and in the mail subject.
    QCoreApplication::setApplicationName(QStringLiteral("Telvarion"));
}

void MyRoomHelperTest::invitationFollowsConfiguration_data()
{
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("text");
    // The plain invitation ends lines with CRLF and separates sections with a blank line.
    const QString heading = QStringLiteral("You have been invited to join Alice Carter's Session.\r\nTelvarion Users:\r\n"
                                           "Join Alice Carter's room in Telvarion.\r\n\r\n");
    const QString others = QStringLiteral(
        "Others:\r\nCollaboration Session: https://collab.links.example/alice?a=1&b=2\r\n\r\n");
    // Audio is the last section and has no trailing line break. The number keeps its formatting,
    // and both the ID and the PIN end with '#'.
    const QString audio = QStringLiteral("Audio Only: +1 (555) 0190,471120#,2468#");
    QTest::newRow("everything")
        << AllItems
        << "call=\"sip:+15550190@links.example;471120#;2468#\";chat=\"alice@myroom.links.example\";"
           "webcollab=\"https://collab.links.example/alice?a=1&b=2\";jid=\"alice@links.example\""
        << heading + others + audio;
    // Each row starts from AllItems and overrides a few keys, so it shows what those keys alone
    // change.
    ConfigItems items = AllItems;
    // With 131 holding only "sip", the chat and jid items leave the link, while the plain text
    // stays the same.
    items.insert(131, "sip");
    QTest::newRow("chat without an XMPP protocol")
        << items << "call=\"sip:+15550190@links.example;471120#;2468#\";webcollab=\"https://collab.links.example/alice?a=1&b=2\""
        << heading + others + audio;
    items = AllItems;
    // Turning off 85 and 296 removes the call and webcollab items from the link and the
    // collaboration address from the text.
    items.insert(85, false);
    items.insert(296, false);
    // Only the guest section depends on what there is: the others show without an address.
    const QString noCollaboration = QStringLiteral("Others:\r\nCollaboration Session\r\n\r\n");
    QTest::newRow("no calls, no collaboration")
        << items << "chat=\"alice@myroom.links.example\";jid=\"alice@links.example\""
        << heading + noCollaboration + audio;
    // An empty configuration yields no qomx link at all, yet every text section still appears.
    QTest::newRow("nothing") << ConfigItems() << QString() << heading + noCollaboration + audio;
}

void MyRoomHelperTest::invitationFollowsConfiguration()
{
    QFETCH(ConfigItems, items);
    QFETCH(QString, link);
    QFETCH(QString, text);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture(items);
    Utils::MyRoomHelper helper(fixture.session.get(), nullptr);

    // With no guest link, the text must match exactly, so no guest section may appear.
    QCOMPARE(helper.invitation(false, QString()), text);
    const QString html = helper.invitation(true, QString());
    QCOMPARE(linkItems(html), link);
    // The items travel only inside an anchor's href. That anchor exists exactly when the row
    // expects items.
    QCOMPARE(html.contains(QLatin1String("<a href=\"qomx:")), !link.isEmpty());
    // In HTML, spaces inside the owner's name become &nbsp; and heading lines are bold.
    QVERIFY(html.startsWith(QLatin1String("<b>You have been invited to join Alice&nbsp;Carter's Session.</b><br/>"
                                          "<b>Telvarion Users:</b><br/>")));
    // The collaboration anchor, with its '&' escaped as &amp;, shows exactly when webcollab is
    // among the link items.
    QCOMPARE(html.contains(QLatin1String(
                 "<b>Others:</b><br/><a href=\"https://collab.links.example/alice?a=1&amp;b=2\">Collaboration Session</a>")),
             link.contains(QLatin1String("webcollab=")));
    // Every row, including "nothing", still has an anchor right after the Others heading.
    QVERIFY(html.contains(QLatin1String("<br/><br/><b>Others:</b><br/><a href=\"")));
    QVERIFY(html.endsWith(QLatin1String("<br/><br/>Audio Only: +1&nbsp;(555)&nbsp;0190,471120#,2468#")));
}

void MyRoomHelperTest::roomDetailsUnderTheEnginesNumbers()
{
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture(AllItems);
    // Index 0 is taken as the signed-in user's own contact.
    const Kivo::Contacts::IContact* own = fixture.session->contactsManager()->getContact(0);
    QVERIFY(own);
    // Values for keys 52 to 58 match the other tests' texts: 53's "+1 (555) 0190", 54's "471120"
    // and 55's "2468" make up Alice's audio section.
    const QList<QPair<int, QString>> details = {{52, "+1 555 0191"},
                                                {53, "+1 (555) 0190"},
                                                {54, "471120"},
                                                {55, "2468"},
                                                {56, "1357"},
                                                {57, "https://collab.links.example/alice?a=1&b=2"},
                                                {58, "alice@myroom.links.example"}};
    // QCOMPARE returns from the test at the first mismatch, so later keys are not checked after
    // one fails.
    for (const auto& detail : details)
        QCOMPARE(own->getProperty(Kivo::Contacts::Properties::Key(detail.first)).toString(), detail.second);
}

void MyRoomHelperTest::audioSectionKeysTheCodesOnce_data()
{
    QTest::addColumn<QString>("user");
    // The qvd flag becomes config item 61 for the session.
    QTest::addColumn<bool>("qvd");
    QTest::addColumn<QString>("audio");
    QTest::newRow("codes closed with #") << "alice@links.example" << false << "Audio Only: +1 (555) 0190,471120#,2468#";
    // Bob's dial string has one '#' after the ID and no PIN field.
    QTest::newRow("ID already closed, no PIN") << "bob@links.example" << false << "Audio Only: +15550190,580231#";
    // With 61 true, Erin's number appears, and her ID ending in '*' gets no '#'.
    QTest::newRow("Qvd number, ID ending in *") << "erin@links.example" << true << "Audio Only: +1 555 0192,7*";
    // The dial string is made of what there is, each code keyed once.
    QTest::newRow("Qvd number not used") << "erin@links.example" << false << "Audio Only: ,7*";
    // With no room details, the dial string shrinks to ",#": the separator and one '#' remain.
    QTest::newRow("no room") << "dev@links.example" << true << "Audio Only: ,#";
}

void MyRoomHelperTest::audioSectionKeysTheCodesOnce()
{
    QFETCH(QString, user);
    QFETCH(bool, qvd);
    QFETCH(QString, audio);
    TestSupport::Environment environment;
    // The user picks whose room details the fixture loads. Only item 61 is configured.
    LinksFixture::SignedInSession fixture({{61, qvd}}, user);
    const QString text = Utils::MyRoomHelper(fixture.session.get(), nullptr).invitation(false, QString());
    // Audio comes last with no trailing break, so it is the last piece after splitting on blank
    // lines.
    const QStringList sections = text.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(sections.last(), audio);
}

void MyRoomHelperTest::guestLinkIsAskedForWhenTheRoomTakesGuests()
{
    TestSupport::Environment environment;
    {
        // Bob's room takes no guests: copied at once, without a guest section.
        LinksFixture::SignedInSession fixture(AllItems, QStringLiteral("bob@links.example"));
        // Bob's session has no guest handler. The clipboard is read right after the call, without
        // QTRY, so the copy must already be done.
        QVERIFY(!fixture.session->guestHandler());
        Utils::MyRoomHelper(fixture.session.get(), nullptr).copyInvitation();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.startsWith(QLatin1String("You have been invited to join Bob Lind's Session.")));
        QVERIFY(!copied.contains(QLatin1String("Guest Participants: ")));
    }
    LinksFixture::SignedInSession fixture(AllItems);
    // The sub-session is started before copying. The clipboard is cleared so the QTRY below waits
    // for this copy, not for Bob's.
    fixture.session->xmppSubSession()->start();
    Utils::MyRoomHelper helper(fixture.session.get(), nullptr);
    QGuiApplication::clipboard()->clear();

    helper.copyInvitation();

    // With a guest handler the copy can finish after copyInvitation returns, so the test polls
    // until HTML is on the clipboard.
    QTRY_VERIFY(QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasHtml());
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    // Both clipboard forms equal invitation() given AliceGuestLink, so the link is used as
    // received.
    QCOMPARE(copied->text(), helper.invitation(false, AliceGuestLink));
    QCOMPARE(copied->html(), helper.invitation(true, AliceGuestLink));
    // The guest section sits between the heading and Others. The plain text shows the bare URL;
    // the HTML shows an anchor whose text is the link itself.
    QVERIFY(copied->text().contains("\r\n\r\nGuest Participants: " + AliceGuestLink + "\r\n\r\nOthers:"));
    QVERIFY(copied->html().contains("<b>Guest Participants: </b><a href=\"" + AliceGuestLink + "\">" + AliceGuestLink
                                    + "</a>"));
}

void MyRoomHelperTest::userDataIsNeverMarkup()
{
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture(AllItems, QStringLiteral("eve@links.example"));
    // The guest link holds a quote and a tag, testing that it is escaped wherever it lands.
    const QString html = Utils::MyRoomHelper(fixture.session.get(), nullptr).invitation(true, "https://x/\"><i>g</i>");

    // Eve's name turns '<', '>', '&' and '"' into entities and spaces into &nbsp;, while the
    // apostrophe stays literal.
    QVERIFY(html.contains(QLatin1String("join &lt;b&gt;Eve&lt;/b&gt;&nbsp;&amp;&nbsp;&quot;Co&quot;'s Session.")));
    QVERIFY(!html.contains(QLatin1String("<b>Eve")));
    QVERIFY(!html.contains(QLatin1String("<i>g")));
    // Inside the href the quote becomes &quot;, so it cannot end the attribute early.
    QVERIFY(html.contains(QLatin1String("<a href=\"https://x/&quot;&gt;&lt;i&gt;g&lt;/i&gt;\">")));
}

void MyRoomHelperTest::mailHasNoRecipientAndTheWholeInvitation()
{
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture(AllItems);
    fixture.session->xmppSubSession()->start();
    // Declared before sending, so its handler is registered when the URL is opened.
    MailProgram mail;
    Utils::MyRoomHelper helper(fixture.session.get(), nullptr);

    helper.sendInvitation();

    // The URL may be opened after sendInvitation returns, so the count is polled.
    QTRY_COMPARE(mail.opened.size(), 1);
    const QUrl url = mail.opened.first();
    QCOMPARE(url.scheme(), QString("mailto"));
    // An empty path means the message has no recipient.
    QVERIFY(url.path().isEmpty());
    QVERIFY(url.query(QUrl::FullyEncoded).startsWith(QLatin1String("body=")));
    QVERIFY(url.fragment().isEmpty());
    const QUrlQuery query(url);
    // Exactly two items: body first, then subject.
    QCOMPARE(query.queryItems().size(), 2);
    // Fully decoded, the body equals the invitation. This means '#', '?' and '&' were
    // percent-encoded; otherwise '#' would begin a fragment and '&' would split the query.
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    QCOMPARE(body, helper.invitation(false, AliceGuestLink));
    // "#" keyed after the codes, "?" and "&" in the collaboration address: all arrive.
    QVERIFY(body.endsWith(QLatin1String("471120#,2468#")));
    QVERIFY(body.contains(QLatin1String("https://collab.links.example/alice?a=1&b=2")));
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QString("Telvarion: Join My Room"));
}

void MyRoomHelperTest::withoutAMailProgramTheUserIsToldTheOtherWay()
{
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture(AllItems);
    fixture.session->xmppSubSession()->start();
    // An opener that always fails stands in for a desktop with no mail program.
    Utils::DesktopOpener::setOpener([](const QUrl&) { return false; });
    Utils::MyRoomHelper helper(fixture.session.get(), nullptr);
    helper.sendInvitation();

    Dialogs::MessageWindow* told = nullptr;
    // value(0) stays null until the message window shows, so the loop polls.
    QTRY_VERIFY((told = TestSupport::shownWindows<Dialogs::MessageWindow>().value(0)));
    // The default opener is restored once the window is found.
    Utils::DesktopOpener::setOpener({});
    QCOMPARE(told->windowTitle(), QString("Email My Room Invitation"));
    QCOMPARE(told->findChild<QLabel*>("messageText")->text(),
             QString("No e-mail program is set up to write the invitation. Choose \"Copy My Room Invitation\" and "
                     "paste the invitation into a message yourself."));
    // Closed so the window does not linger into later tests.
    told->close();
}

void MyRoomHelperTest::infoText_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("withoutHeadingWhenEmpty");
    QTest::addColumn<bool>("hideModeratorPin");
    QTest::addColumn<bool>("noHeading");
    QTest::addColumn<QString>("text");
    const QString alice = QStringLiteral("alice@links.example");
    const QString dev = QStringLiteral("dev@links.example");
    // Lines are joined with a single '\n' and there is no trailing newline. The moderator PIN is
    // included.
    QTest::newRow("whole") << alice << false << false << false
                           << "My Room\n+1 (555) 0190\nConference ID: 471120\nSecurity PIN: 2468\nModerator PIN: 1357";
    // With no heading and no moderator PIN, a trailing '\n' remains after the security PIN.
    QTest::newRow("for others") << alice << true << true << true
                                << "+1 (555) 0190\nConference ID: 471120\nSecurity PIN: 2468\n";
    // Dev has no room: only the heading and its line break are left.
    QTest::newRow("no room") << dev << false << false << false << "My Room\n";
    // The empty heading is dropped as well, leaving an empty string.
    QTest::newRow("no room, no empty heading") << dev << true << false << false << QString();
    QTest::newRow("no room, no heading") << dev << false << false << true << QString();
}

void MyRoomHelperTest::infoText()
{
    QFETCH(QString, user);
    QFETCH(bool, withoutHeadingWhenEmpty);
    QFETCH(bool, hideModeratorPin);
    QFETCH(bool, noHeading);
    QFETCH(QString, text);
    TestSupport::Environment environment;
    LinksFixture::SignedInSession fixture({}, user);
    const Kivo::Contacts::IContact* own = fixture.session->contactsManager()->getContact(0);
    // myRoomInfoText is static and reads the contact directly, with no helper or session.
    QCOMPARE(Utils::MyRoomHelper::myRoomInfoText(own, withoutHeadingWhenEmpty, hideModeratorPin, noHeading), text);
}

// QTEST_MAIN creates the application object and runs the private slots in order, feeding each
// _data slot's rows to its test.
QTEST_MAIN(MyRoomHelperTest)
#include "tst_myroom_helper.moc"
