// The history of a signed-in session: call log, conversations and mailbox, with what is
// new in them.
#include "conversation_fixture.h"

#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Databases/Comms.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Models/TimelineFilter.h>
#include <Kivo/Vyx/VyxCallHistoryController.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace ConversationFixture;
using Kivo::Models::Timeline;
using Kivo::Models::TimelineEntry;
using Kivo::Models::TimelineEntryVoiceMail;
using Kivo::Models::TimelineFilter;

namespace {

// Reads the entry object stored under EntryRole in column 0 of the given row; if the role holds no
// entry, value<TimelineEntry*>() yields a null pointer, so callers that may hit such a row check
// the result.
TimelineEntry* entryAt(const QAbstractItemModel& model, int row)
{
    return model.index(row, 0).data(Timeline::EntryRole).value<TimelineEntry*>();
}

} // namespace

// Each test builds its own timeline through makeTimeline, so the fixture's fresh session decides
// every row and count the test checks.
class TimelineTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void historyJoinsCallsChatsAndMailNewestFirst();
    void visitingTheCallLogClearsMissedCalls();
    void theNextStartReadsTheVisitBack();
    void filterShowsOneKind_data();
    void filterShowsOneKind();
    void voiceMailIsPlayedAndDeleted();
    void faxIsSavedAsDocument();
    void voiceMailIsOfferedUnderItsCallersPlainName();
    void newVoiceMailAndChatAppear();
    void aFetchReplacesTheCallsItHad();
    void aRefusedChangeOfReadStateIsTold();
    void aFloodOfMessagesMovesItsRowOnce();
    void aRoomsConversationIsNamedAfterTheRoom();
    void aRenamedContactRenamesItsRowsOnly();
    void serverInterfaceDownFailsItsRequests();

private:
    // A timeline over the fixture's session, with every source on.
    void makeTimeline();
    // Another timeline over the same session, made as the next start makes it.
    void makeNextTimeline();

    // Owns the simulated signed-in session whose contacts, chat, call-history and call controllers
    // the timeline is built from.
    std::unique_ptr<SignedIn> m_SignedIn;
    // Conversation database handed to the session's chat controller; the timeline reads
    // conversations from it, and aFloodOfMessagesMovesItsRowOnce writes to it directly.
    std::unique_ptr<Kivo::Databases::Comms> m_Comms;
    // Built last from raw pointers into the two objects above, so it must be destroyed before
    // either of them.
    std::unique_ptr<Timeline> m_Timeline;
};

// Runs before every test, so the previous test's objects live until here; the timeline goes first
// because it holds pointers into the database and the session.
void TimelineTest::init()
{
    m_Timeline.reset();
    m_Comms.reset();
    m_SignedIn.reset();
}

void TimelineTest::makeTimeline()
{
    m_SignedIn = std::make_unique<SignedIn>();
    QVERIFY(m_SignedIn->isReady());
    m_Comms = std::make_unique<Kivo::Databases::Comms>();
    m_SignedIn->session()->xmppChatController()->setCommsDb(m_Comms.get());
    // Polls until the chat controller has recorded Chiara's conversation, so the timeline built
    // next finds it and reaches its six rows.
    QTRY_VERIFY(m_Comms->contains(Chiara));
    makeNextTimeline();
}

void TimelineTest::makeNextTimeline()
{
    // Destroying the old timeline before building the new one keeps two timelines from sharing the
    // session at once, as across a restart.
    m_Timeline.reset();
    m_Timeline = std::make_unique<Timeline>(m_SignedIn->session()->contactsManager(), m_Comms.get(),
                                            m_SignedIn->session()->vyxCallHistoryController(),
                                            m_SignedIn->session()->callController(), Timeline::VideoVoiceMail, true);
    // Three calls, a conversation and two messages of the mailbox.
    QTRY_COMPARE(m_Timeline->rowCount(), 6);
}

// The fixture's six rows must come out merged from three sources and sorted by time, newest first.
void TimelineTest::historyJoinsCallsChatsAndMailNewestFirst()
{
    makeTimeline();
    QList<int> kinds;
    // Starting one minute ahead lets the first row pass the check below; each later row must be no
    // newer than the row above it.
    QDateTime previous = QDateTime::currentDateTime().addSecs(60);
    for (int row = 0; row < m_Timeline->rowCount(); ++row) {
        const TimelineEntry* entry = entryAt(*m_Timeline, row);
        QVERIFY(entry->getTime() <= previous);
        previous = entry->getTime();
        kinds.append(entry->getType());
        QCOMPARE(m_Timeline->index(row).data(Timeline::ItemKindRole).toInt(), Timeline::EntryKind);
    }
    QCOMPARE(kinds, QList<int>({TimelineEntry::VoiceMail, TimelineEntry::ChatEntry, TimelineEntry::Call,
                                TimelineEntry::VoiceMail, TimelineEntry::Call, TimelineEntry::Call}));
    // One missed call, one unread conversation, one unread voice mail.
    QCOMPARE(m_Timeline->missedCallCount(), 1);
    QCOMPARE(m_Timeline->missedChatCount(), 1);
    QCOMPARE(m_Timeline->unreadVoiceMailCount(), 1);
    // The three counts above add up: 1 missed call + 1 unread conversation + 1 unread voice mail =
    // 3.
    QCOMPARE(m_Timeline->newCommsCount(), 3);

    // Row 1 is the conversation, going by the kinds list checked above.
    const TimelineEntry* chat = entryAt(*m_Timeline, 1);
    QCOMPARE(chat->getMessage(), QString("Yes, five minutes."));
    QCOMPARE(chat->getDisplayName(), QString("Chiara Rossi"));
    QCOMPARE(chat->getDirection(), int(TimelineEntry::Incoming));
    // A party who is no contact still gets one to call back.
    const TimelineEntry* stranger = entryAt(*m_Timeline, 2);
    QCOMPARE(stranger->getRemoteAddress(), QString("+15559999"));
    QCOMPARE(stranger->getSubType(), int(TimelineEntry::Video));
    // The entry exposes its contact only as a QObject property, so it is cast back to IContact
    // before checking that it was made temporary for the unknown number.
    auto* contact = qobject_cast<Kivo::Contacts::IContact*>(stranger->property("contact").value<QObject*>());
    QVERIFY(contact && contact->isTemporary());
    // Row 4 is Chiara's call, named from her contact like her chat.
    QCOMPARE(entryAt(*m_Timeline, 4)->getDisplayName(), QString("Chiara Rossi"));
}

void TimelineTest::visitingTheCallLogClearsMissedCalls()
{
    makeTimeline();
    QSignalSpy counts(m_Timeline.get(), &Timeline::newCommsCountChanged);
    m_Timeline->clearMissedCalls();
    QCOMPARE(m_Timeline->missedCallCount(), 0);
    // Clearing missed calls emits newCommsCountChanged exactly once.
    QCOMPARE(counts.size(), 1);
    QVERIFY(m_Timeline->lastCallLogsVisitedTime().isValid());

    // The visit is remembered: fetched again, the old missed call is not new.
    m_Timeline->fetchCallLogs();
    // A plain wait, not a QTRY, because the count is already 0 before the fetch; it only gives the
    // fetch time to bring back the old missed call.
    QTest::qWait(20);
    QCOMPARE(m_Timeline->missedCallCount(), 0);
    // A call missed after the visit is new.
    QVERIFY(control().injectIncomingCall(Dev) != 0);
    QTRY_COMPARE(service().calls().size(), 1);
    QVERIFY(control().injectRemoteHangUp(service().calls().first().id));
    QTRY_COMPARE(m_Timeline->missedCallCount(), 1);

    // Before this, the new missed call, the unread chat and the unread voice mail make
    // newCommsCount 3; clearing all history brings every kind to 0.
    m_Timeline->clearMissedHistory();
    QTRY_COMPARE(m_Timeline->newCommsCount(), 0);
}

// The visit is kept in the user's settings: after a restart the missed calls the user has
// seen are not new again, and only the visit's other kinds of news stay.
void TimelineTest::theNextStartReadsTheVisitBack()
{
    makeTimeline();
    QCOMPARE(m_Timeline->missedCallCount(), 1);
    m_Timeline->clearMissedCalls();
    const QDateTime visited = m_Timeline->lastCallLogsVisitedTime();
    QVERIFY(visited.isValid());

    makeNextTimeline();
    QCOMPARE(m_Timeline->lastCallLogsVisitedTime(), visited);
    QCOMPARE(m_Timeline->missedCallCount(), 0);
    // With missed calls read back as visited, 1 unread conversation + 1 unread voice mail = 2.
    QCOMPARE(m_Timeline->newCommsCount(), 2);
}

// The expected counts split the fixture's six rows by kind: 1 + 3 + 2.
void TimelineTest::filterShowsOneKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");

    QTest::newRow("chats") << int(TimelineFilter::Chat) << 1;
    QTest::newRow("calls") << int(TimelineFilter::Call) << 3;
    QTest::newRow("voice mail") << int(TimelineFilter::VoiceMail) << 2;
}

void TimelineTest::filterShowsOneKind()
{
    QFETCH(int, type);
    QFETCH(int, rows);

    makeTimeline();
    TimelineFilter filter;
    filter.setSourceModel(m_Timeline.get());
    // resetFilter takes the enum, and getFilterType gives it back as the int it was set from.
    filter.resetFilter(TimelineFilter::Type(type));
    QCOMPARE(filter.rowCount(), rows);
    QCOMPARE(filter.getFilterType(), type);
}

void TimelineTest::voiceMailIsPlayedAndDeleted()
{
    makeTimeline();
    auto* mail = qobject_cast<TimelineEntryVoiceMail*>(m_Timeline->entry("vm-1"));
    QVERIFY(mail);
    QCOMPARE(mail->getMediaDuration(), 1000);
    QSignalSpy states(mail, &TimelineEntryVoiceMail::mediaStateChanged);
    QSignalSpy positions(mail, &TimelineEntryVoiceMail::positionChanged);
    mail->playMedia();
    // Right after playMedia the state is Downloading, before any media has arrived; only later
    // does it become Playing.
    QCOMPARE(mail->getMediaState(), int(TimelineEntryVoiceMail::Downloading));
    QTRY_COMPARE(mail->getMediaState(), int(TimelineEntryVoiceMail::Playing));
    // The downloaded audio is a RIFF container.
    QVERIFY(mail->media().startsWith("RIFF"));
    // Listening reads it.
    QTRY_COMPARE(m_Timeline->unreadVoiceMailCount(), 0);
    QTRY_VERIFY(positions.size() >= 2);
    mail->pauseMedia();
    QCOMPARE(mail->getMediaState(), int(TimelineEntryVoiceMail::Paused));
    // While paused the position must not move; 250 ms leaves time for a running player to advance
    // it.
    const qint64 paused = mail->getPosition();
    QTest::qWait(250);
    QCOMPARE(mail->getPosition(), paused);
    mail->playMedia();
    // Resumed, the message plays to its end within 3 s, and the end resets the position to 0.
    QTRY_COMPARE_WITH_TIMEOUT(mail->getMediaState(), int(TimelineEntryVoiceMail::Stopped), 3000);
    QCOMPARE(mail->getPosition(), 0);

    // A call pauses what plays.
    mail->playMedia();
    // The timeline-wide pause reaches the entry that is playing.
    m_Timeline->pauseMedia();
    QCOMPARE(mail->getMediaState(), int(TimelineEntryVoiceMail::Paused));

    // A QPointer turns null when the entry is destroyed, which happens only after the service
    // confirms the deletion; the row count then falls from 6 to 5.
    QPointer<TimelineEntryVoiceMail> deleted = mail;
    m_Timeline->deleteVoiceMail("vm-1");
    QTRY_VERIFY(!deleted);
    QCOMPARE(m_Timeline->rowCount(), 5);
    QVERIFY(!m_Timeline->entry("vm-1"));
}

void TimelineTest::faxIsSavedAsDocument()
{
    makeTimeline();
    auto* fax = qobject_cast<TimelineEntryVoiceMail*>(m_Timeline->entry("vm-2"));
    QVERIFY(fax);
    QCOMPARE(fax->getSubType(), int(TimelineEntry::Fax));
    QCOMPARE(fax->getFileSize(), 4096);
    QTemporaryDir folder;
    // saveMediaTo returns true before the file is written; the content arrives later, hence the
    // polling on its size below.
    QVERIFY(fax->saveMediaTo(folder.filePath("fax.pdf")));
    // The user finds the document where it was saved once the service has sent it.
    QFile file(folder.filePath("fax.pdf"));
    QTRY_VERIFY(file.size() > 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF-1.4"));
    // Opened, it is written where only the user may read it, never in the shared temporary
    // folder, and offered from there.
    QSignalSpy ready(m_Timeline.get(), &Timeline::faxReady);
    fax->openFaxMessage();
    QTRY_COMPARE(ready.size(), 1);
    const QString copy = ready.first().first().toString();
    // The trailing '/' keeps a sibling folder whose name merely begins with the cache path from
    // passing.
    QVERIFY2(copy.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + '/'), qPrintable(copy));
    // Masking the group and other bits must leave no permission at all, so only the owner can read
    // or write the copy.
    QCOMPARE(QFileInfo(copy).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QFile opened(copy);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QVERIFY(opened.readAll().startsWith("%PDF-1.4"));
    // A folder that cannot be written to leaves the message where it was.
    QVERIFY(!fax->saveMediaTo(folder.filePath("missing/fax.pdf")));
    QCOMPARE(fax->getMediaState(), int(TimelineEntryVoiceMail::StorageFull));
}

void TimelineTest::voiceMailIsOfferedUnderItsCallersPlainName()
{
    makeTimeline();
    auto* mail = qobject_cast<TimelineEntryVoiceMail*>(m_Timeline->entry("vm-2"));
    QVERIFY(mail);
    // A caller's name that would turn what follows around, and that names folders.
    Kivo::Contacts::IContact caller(99, QString("Eve%1fdp.exe/../x").arg(QChar(0x202E)));
    mail->setContact(&caller);
    mail->saveMedia();
    // Returns the first QFileDialog among the top-level widgets, or null while none is shown;
    // saveMedia opens the dialog without blocking.
    const auto saveDialog = [] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QFileDialog*>(shown))
                return found;
        }
        return static_cast<QFileDialog*>(nullptr);
    };
    QFileDialog* dialog = nullptr;
    // The assignment sits in double parentheses so the macro polls until the dialog exists and
    // keeps the pointer it found.
    QTRY_VERIFY((dialog = saveDialog()));
    const QFileInfo offered(dialog->selectedFiles().value(0));
    // "Eve" + U+202E + "fdp.exe/../x" must come out as "Evefdp.exe-..-x ": the override is dropped
    // and each '/' becomes '-', followed by more text and ".pdf".
    QVERIFY2(offered.fileName().startsWith("Evefdp.exe-..-x "), qPrintable(offered.fileName()));
    QVERIFY(offered.fileName().endsWith(".pdf"));
    QCOMPARE(offered.absolutePath(), QDir::homePath());
    dialog->reject();
    // caller lives on this function's stack, so the entry must let go of it before the function
    // returns.
    mail->setContact(nullptr);
}

void TimelineTest::newVoiceMailAndChatAppear()
{
    makeTimeline();
    QSignalSpy waiting(&service(), &Kivo::Simulation::Service::messagesWaiting);
    const QString id = control().injectVoiceMail(Dev, Kivo::Simulation::VoiceMailKind::Video, 12);
    QVERIFY(!id.isEmpty());
    // The injected video voice mail makes 7 rows and becomes the newest, so it sits at row 0; the
    // unread count goes from 1 to 2.
    QTRY_COMPARE(m_Timeline->rowCount(), 7);
    QCOMPARE(entryAt(*m_Timeline, 0)->getEntryId(), id);
    QCOMPARE(entryAt(*m_Timeline, 0)->getSubType(), int(TimelineEntry::Video));
    QCOMPARE(m_Timeline->unreadVoiceMailCount(), 2);
    QTRY_COMPARE(waiting.size(), 1);
    QCOMPARE(waiting.first().at(0).toInt(), 1);
    QCOMPARE(waiting.first().at(1).toInt(), 1);

    // A new message moves its conversation to the top; somebody new adds one.
    QVERIFY(control().injectChatMessage(Chiara, "Done."));
    QTRY_COMPARE(entryAt(*m_Timeline, 0)->getMessage(), QString("Done."));
    QCOMPARE(m_Timeline->rowCount(), 7);
    QVERIFY(control().injectChatMessage(Bob, "Call me."));
    QTRY_COMPARE(m_Timeline->rowCount(), 8);
    QCOMPARE(m_Timeline->missedChatCount(), 2);
    // Row 0 is now Bob's conversation; emitting its dismissUnreadMessages signal clears only his
    // unread messages, leaving Chiara's.
    emit entryAt(*m_Timeline, 0)->dismissUnreadMessages();
    QTRY_COMPARE(m_Timeline->missedChatCount(), 1);
}

// Thousands of messages of one conversation at once (as the chat records them): its row goes
// to the top once, and its views hear of the rest once a turn, not once a message.
void TimelineTest::aFloodOfMessagesMovesItsRowOnce()
{
    makeTimeline();
    // Before the flood, Chiara's conversation sits at row 1, below the newest voice mail.
    QCOMPARE(entryAt(*m_Timeline, 1)->getRemoteAddress(), Chiara);
    QSignalSpy removed(m_Timeline.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(m_Timeline.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_Timeline.get(), &QAbstractItemModel::dataChanged);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Kivo::Databases::Comms::Conversation conversation = m_Comms->conversation(Chiara);
    // Each record is newer by 1 ms and carries a higher unread count, so the last one, "Message
    // 2000" with 2000 unread, is what the row must show.
    for (int i = 1; i <= 2000; ++i) {
        conversation.lastText = QStringLiteral("Message %1").arg(i);
        conversation.lastTime = now.addMSecs(i);
        conversation.unread = i;
        m_Comms->record(conversation);
    }
    QTRY_COMPARE(entryAt(*m_Timeline, 0)->getMessage(), QString("Message 2000"));
    QCOMPARE(entryAt(*m_Timeline, 0)->getUnreadCount(), 2000);
    QCOMPARE(m_Timeline->rowCount(), 6);
    // One removal and one insertion: the row moved to the top once, not once per message.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    // At most 4 dataChanged signals for 2000 records; the count is printed if the check fails.
    QVERIFY2(changed.count() <= 4, qPrintable(QString::number(changed.count())));
}

// A room's row carries the room's name ("Design"), not the first part of its address.
void TimelineTest::aRoomsConversationIsNamedAfterTheRoom()
{
    makeTimeline();
    QVERIFY(control().injectRoomMessage(Design, Bob, "New icons are in."));
    TimelineEntry* room = nullptr;
    // Polls until row 0 is the room's message; the assignment in double parentheses keeps the
    // entry for the checks below.
    QTRY_VERIFY((room = entryAt(*m_Timeline, 0)) && room->getMessage() == "New icons are in.");
    QCOMPARE(room->getSubType(), int(TimelineEntry::GroupChat));
    QCOMPARE(room->getDisplayName(), QString("Design"));
}

void TimelineTest::aRenamedContactRenamesItsRowsOnly()
{
    makeTimeline();
    Kivo::Contacts::IContact* chiara = m_Timeline->contacts()->findByAddress(Chiara);
    QVERIFY(chiara);
    QSignalSpy changes(m_Timeline.get(), &QAbstractItemModel::dataChanged);
    chiara->setProperty(Kivo::Contacts::Properties::DisplayName, "Chiara Rossi-Bianchi");
    // Row 4 is Chiara's call; polling waits until the rename reaches the model.
    QTRY_COMPARE(m_Timeline->index(4).data(Timeline::NameRole).toString(), QString("Chiara Rossi-Bianchi"));
    // Her chat and her call tell their views; nobody else's row does.
    QSet<int> rows;
    // The first argument of each dataChanged signal is the top-left index, whose row tells which
    // row changed.
    for (const QList<QVariant>& change : qAsConst(changes))
        rows.insert(change.first().toModelIndex().row());
    // Only Chiara's chat (row 1) and her call (row 4) report a change.
    QCOMPARE(rows, QSet<int>({1, 4}));
    QCOMPARE(m_Timeline->index(1).data(Timeline::NameRole).toString(), QString("Chiara Rossi-Bianchi"));
}

void TimelineTest::aFetchReplacesTheCallsItHad()
{
    makeTimeline();
    QPointer<TimelineEntry> before;
    // Takes the first call entry found and stops; the QPointer lets the test see when the fetch
    // destroys it.
    for (int row = 0; row < m_Timeline->rowCount() && !before; ++row) {
        TimelineEntry* entry = m_Timeline->index(row, 0).data(Timeline::EntryRole).value<TimelineEntry*>();
        if (entry && entry->getType() == TimelineEntry::Call)
            before = entry;
    }
    QVERIFY(before);
    const QString id = before->getEntryId();
    const int rows = m_Timeline->rowCount();
    m_Timeline->fetchCallLogs();
    // The old entries go; the new ones, of the same calls, take their places.
    QTRY_VERIFY(!before);
    // The fetch destroys the old call entries and builds new ones for the same calls, keeping the
    // row count and each entry's id.
    QCOMPARE(m_Timeline->rowCount(), rows);
    QVERIFY(m_Timeline->entry(id));
}

void TimelineTest::aRefusedChangeOfReadStateIsTold()
{
    makeTimeline();
    QSignalSpy readFailed(m_Timeline.get(), &Timeline::voicemailSetReadStatusFailed);
    QVERIFY(control().failNextServiceRequest(Kivo::Simulation::ServiceRequest::VoiceMailReadStatus,
                                             {5, 503, "Service Unavailable"}));
    // This request is made to fail, so the voice mail stays unread and the failure signal fires
    // once.
    m_Timeline->clearUnreadVoiceMails();
    QTRY_COMPARE(readFailed.size(), 1);
    // The next change goes through.
    QVERIFY(control().injectVoiceMail(Dev, Kivo::Simulation::VoiceMailKind::Audio, 5).size() > 0);
    // The refused change left the old voice mail unread, so with the new one the count is 1 + 1 =
    // 2.
    QTRY_COMPARE(m_Timeline->unreadVoiceMailCount(), 2);
    m_Timeline->clearUnreadVoiceMails();
    QTRY_COMPARE(m_Timeline->unreadVoiceMailCount(), 0);
    // The second clear succeeds without another failure signal.
    QCOMPARE(readFailed.size(), 1);
}

void TimelineTest::serverInterfaceDownFailsItsRequests()
{
    makeTimeline();
    QSignalSpy deleteFailed(m_Timeline.get(), &Timeline::voicemailDeleteFailed);
    QSignalSpy readFailed(m_Timeline.get(), &Timeline::voicemailSetReadStatusFailed);
    QVERIFY(control().injectLinkLost(2));
    QTRY_VERIFY(!service().isLinkUp(2));
    // With the link down, the deletion, the read-state change and the fetch each fail; the
    // deletion's failure leaves all 6 rows in place.
    m_Timeline->deleteVoiceMail("vm-2");
    m_Timeline->clearUnreadVoiceMails();
    m_Timeline->fetchCallLogs();
    QTRY_VERIFY(m_Timeline->calllogsRetrievalFailed());
    QCOMPARE(deleteFailed.size(), 1);
    QCOMPARE(readFailed.size(), 1);
    QCOMPARE(m_Timeline->rowCount(), 6);
    auto* mail = qobject_cast<TimelineEntryVoiceMail*>(m_Timeline->entry("vm-1"));
    mail->playMedia();
    // Playing needs a download over the same link, so the entry ends in DownloadFailed.
    QTRY_COMPARE(mail->getMediaState(), int(TimelineEntryVoiceMail::DownloadFailed));

    QVERIFY(control().injectLinkRestored(2));
    // Once the link is back, a new fetch clears the failure flag, and the repeated deletion
    // removes vm-2, leaving 5 rows.
    m_Timeline->fetchCallLogs();
    QTRY_VERIFY(!m_Timeline->calllogsRetrievalFailed());
    m_Timeline->deleteVoiceMail("vm-2");
    QTRY_COMPARE(m_Timeline->rowCount(), 5);
}

// The save-dialog test needs a widget application, which QTEST_MAIN creates when the test links Qt
// Widgets.
QTEST_MAIN(TimelineTest)
#include "tst_timeline.moc"
