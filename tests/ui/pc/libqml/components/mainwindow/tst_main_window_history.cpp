// The main window's history on the demo account, driven as the user drives it: its filter,
// rows and menus, the voice mails and faxes of the mailbox, and calls back from it.

#include "main_window_fixture.h"

class MainWindowHistoryTest : public MainWindowFixture
{
    Q_OBJECT

public:
    using MainWindowFixture::MainWindowFixture;

private slots:
    void enteringHistoryKeepsTheMissedCalls();
    void historyMenuMarksWhatItNames();
    void historyFilterRules();
    void tabsShowTheirPicturesTheShownOneMarked();
    void voiceMailProblemsAreToldInTheirWords_data();
    void voiceMailProblemsAreToldInTheirWords();
    void deleteKeyDeletesOnlyVoiceMails();
    void historyRowsDrawTheirKindAsIcons();
    void historyOutOfSightHoldsNoRows();
    void aCallerKnownByNumberIsPicturedAsAPerson();
    void voiceMailFailuresAreReported();
    void historyRetrievalFailureShowsInTheBanner();
    void voiceMailCountFollowsTheMailbox();
    void voiceMailPlaysFromItsMenuAndTellsWhyNot();
    void faxGoesToTheDesktopOrTheUserIsToldWhere();
    void doubleClickOnAMissedCallCallsBack_data();
    void doubleClickOnAMissedCallCallsBack();
    void historyNamesRoomsAsTheUserKnowsThem();
    void voiceMailKeyShowsItsPictureWithVoiceMail_data();
    void voiceMailKeyShowsItsPictureWithVoiceMail();
    void historyNamesACallerByAnyOfTheirNumbers_data();
    void historyNamesACallerByAnyOfTheirNumbers();
    void hoverCardTellsAMessagesKind_data();
    void hoverCardTellsAMessagesKind();
    void historyRowsStayInsideTheirList();
};

void MainWindowHistoryTest::enteringHistoryKeepsTheMissedCalls()
{
    QML::MainWindow* window = main();
    QVERIFY(UserWays::showHistory(window, 1));
    QVERIFY(click("contactsViewButton"));
    missACall("+15550188");
    const int missed = window->timeline()->missedCallCount();

    // Looking at the calls leaves them new; leaving the history marks them seen.
    QVERIFY(click("historyViewButton"));
    QTRY_COMPARE(window->activeView(), QString("historyView"));
    QCOMPARE(window->timeline()->missedCallCount(), missed);
    QVERIFY(click("contactsViewButton"));
    QTRY_COMPARE(window->activeView(), QString("contactsView"));
    QCOMPARE(window->timeline()->missedCallCount(), 0);
}

void MainWindowHistoryTest::historyMenuMarksWhatItNames()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    // Chats are what is new now: the calls stay as they are.
    QVERIFY(UserWays::showHistory(window, 0));
    QVERIFY(click("contactsViewButton"));
    missACall("+15550189");
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared())
                .injectChatMessage("bob@demo.telvarion.net", "Are you there?"));
    QTRY_VERIFY(timeline->missedChatCount() > 0);
    endConversations();
    const int calls = timeline->missedCallCount();
    QVERIFY(chooseFromMenuOf("historyViewButton", "Mark Chats as Viewed"));
    QTRY_COMPARE(timeline->missedChatCount(), 0);
    QCOMPARE(timeline->missedCallCount(), calls);
    // The right click opened a menu and left the view alone.
    QCOMPARE(window->activeView(), QString("contactsView"));

    QVERIFY(timeline->unreadVoiceMailCount() > 0);
    const int voiceMails = timeline->unreadVoiceMailCount();
    QVERIFY(chooseFromMenuOf("historyViewButton", "Mark Calls as Viewed"));
    QTRY_COMPARE(timeline->missedCallCount(), 0);
    QCOMPARE(timeline->unreadVoiceMailCount(), voiceMails);
    QVERIFY(chooseFromMenuOf("historyViewButton", "Mark Voicemails as Viewed"));
    QTRY_COMPARE(timeline->unreadVoiceMailCount(), 0);
}

void MainWindowHistoryTest::historyFilterRules()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    QVERIFY(UserWays::showHistory(window, 0));
    QSignalSpy fetches(window, &QML::MainWindow::fetchCallLogs);
    QVERIFY(click("historyTab1"));
    QVERIFY(click("historyTab1"));
    // Every choice of the calls fetches them again.
    QCOMPARE(fetches.count(), 2);
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::TimelineFilterFlag).toString(),
             QString("calls"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(click("historyTab0"));
    QVERIFY(timeline->lastCallLogsVisitedTime() >= before);
    QCOMPARE(timeline->missedCallCount(), 0);
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::TimelineFilterFlag).toString(),
             QString("chat"));
    const QDateTime visited = timeline->lastCallLogsVisitedTime();
    QTest::qWait(20);
    QVERIFY(click("historyTab2"));
    QCOMPARE(timeline->lastCallLogsVisitedTime(), visited);
    QCOMPARE(fetches.count(), 2);
    // The filter shown is the filter's own type, as property and as the slot that asks for it.
    using Type = Kivo::Models::TimelineFilter::Type;
    const QMetaProperty flag = window->metaObject()->property(window->metaObject()->indexOfProperty("timelinefilterflag"));
    QCOMPARE(flag.userType(), qMetaTypeId<Type>());
    QCOMPARE(flag.read(window).value<Type>(), Kivo::Models::TimelineFilter::VoiceMail);
    Type shown = Kivo::Models::TimelineFilter::Chat;
    QVERIFY(QMetaObject::invokeMethod(window, "getTimelineFilterFlag", Q_RETURN_ARG(Kivo::Models::TimelineFilter::Type, shown)));
    QCOMPARE(shown, Kivo::Models::TimelineFilter::VoiceMail);
}

void MainWindowHistoryTest::deleteKeyDeletesOnlyVoiceMails()
{
    QML::MainWindow* window = main();
    // Each visit of the calls fetches the call log anew, and the list is made anew when the
    // answer comes: an entry is clicked only once every request has its answer.
    QSignalSpy fetches(window, &QML::MainWindow::fetchCallLogs);
    QSignalSpy answers(&service(), &Kivo::Simulation::Service::callLogReceived);
    QVERIFY(click("historyViewButton"));
    Kivo::Models::SelectionHandler* history = window->historySelectionModel();

    // In the calls, Delete asks nothing and deletes nothing.
    QVERIFY(click("historyTab1"));
    QTRY_VERIFY_WITH_TIMEOUT(fetches.count() > 0 && answers.count() >= fetches.count(), 30000);
    QTRY_VERIFY(history->rowCount() > 0);
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("historyEntry0"));
    QVERIFY(history->selectionModel()->hasSelection());
    const int entries = window->timeline()->rowCount();
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QTest::keyClick(window->view(), Qt::Key_Delete);
    QTest::qWait(100);
    QVERIFY(!shownMessage());
    QCOMPARE(window->timeline()->rowCount(), entries);

    // In the voice mails it asks, and Yes deletes the one selected.
    QVERIFY(click("historyTab2"));
    QTRY_VERIFY(history->rowCount() > 0);
    const int voiceMails = history->rowCount();
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("historyEntry0"));
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QTest::keyClick(window->view(), Qt::Key_Delete);
    QTRY_VERIFY(shownMessage());
    Dialogs::MessageWindow* question = shownMessage();
    QVERIFY(messageText(question).contains("Are you sure you want to delete this message?"));
    // Deleting is never the answer a stray Return gives.
    auto* buttons = question->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(question->focusWidget(), buttons->button(QDialogButtonBox::No));
    // No, or the question closed from its frame, keeps the message; asked again, Yes deletes it.
    for (const QString& notNow : {QString("No"), QString()}) {
        QPointer<Dialogs::MessageWindow> asked = question;
        if (notNow.isEmpty())
            asked->close();
        else
            QVERIFY(answer(asked, notNow));
        QTRY_VERIFY(!asked);
        QTest::qWait(3 * service().latency());
        QCOMPARE(history->rowCount(), voiceMails);
        QVERIFY(SceneItems::takeKeyboard(window, window->view()));
        QTest::keyClick(window->view(), Qt::Key_Delete);
        QTRY_VERIFY((question = shownMessage()));
    }
    QVERIFY(answer(question, "Yes"));
    QTRY_COMPARE(history->rowCount(), voiceMails - 1);
    QVERIFY(click("contactsViewButton"));
}

void MainWindowHistoryTest::historyRowsDrawTheirKindAsIcons()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    // The image a row should show, by what its entry is.
    const auto expected = [](const QObject* entry) {
        if (entry->property("type").toInt() == Kivo::Models::TimelineEntry::VoiceMail)
            return QStringList{"vm_audio.png", "vm_video.png"}.value(entry->property("subType").toInt(), "vm_fax.png");
        if (entry->property("direction").toInt() != 1)
            return QString("history_outgoing.png");
        // Only a call is missed; a chat shows its direction alone.
        const bool missed = entry->property("type").toInt() == Kivo::Models::TimelineEntry::Call
                            && entry->property("missed").toBool();
        return QString(missed ? "history_missed.png" : "history_incoming.png");
    };
    QSet<QString> seen;
    for (const char* tab : {"historyTab1", "historyTab0", "historyTab2"}) {
        QVERIFY(click(tab));
        QTRY_VERIFY(window->historySelectionModel()->rowCount() > 0);
        QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
        for (int index = 0; QQuickItem* row = SceneItems::named(window->view()->rootObject(),
                                                                  QString("historyEntry%1").arg(index)); ++index) {
            const auto* entry = row->property("entry").value<QObject*>();
            QVERIFY(entry);
            // Drawn from the resources, never a character standing in for a picture.
            for (const char* name : {"historyDirection", "historyStatusButton"}) {
                QQuickItem* image = SceneItems::find(SceneItems::named(row, name), [](QQuickItem* candidate) {
                    return candidate->inherits("QQuickImage");
                });
                QVERIFY2(image, name);
                QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
            }
            const QString source = SceneItems::named(row, "historyDirection")->property("source").toUrl().toString();
            QVERIFY2(source.endsWith("/" + expected(entry)), qPrintable(source));
            seen.insert(source.section('/', -1));
        }
    }
    // The demo's history has calls both ways, missed ones and voice mails.
    for (const char* file : {"history_incoming.png", "history_outgoing.png", "history_missed.png", "vm_audio.png"})
        QVERIFY2(seen.contains(file), qPrintable(QStringList(seen.values()).join(", ")));
    QVERIFY(click("contactsViewButton"));
}

// The history out of sight holds no rows, and a call then makes none: what a call leaves is
// its entry, not a row of a list nobody looks at. The rows come when the history shows.
void MainWindowHistoryTest::historyOutOfSightHoldsNoRows()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("contactsViewButton"));
    QTRY_VERIFY(!item("historyEntry0"));
    const int entries = window->timeline()->rowCount();
    missACall("+15550187");
    QTRY_COMPARE(window->timeline()->rowCount(), entries + 1);
    QTest::qWait(50);
    QVERIFY(!item("historyEntry0"));
    QVERIFY(click("historyViewButton"));
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("contactsViewButton"));
}

// A row's picture without a photo: the first letter of a name, a figure of a person for a
// number, never the number's "+".
void MainWindowHistoryTest::aCallerKnownByNumberIsPicturedAsAPerson()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab1"));
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QStringList seen;
    for (int index = 0; QQuickItem* row = SceneItems::named(window->view()->rootObject(),
                                                              QString("historyEntry%1").arg(index)); ++index) {
        QQuickItem* avatar = SceneItems::named(row, "historyAvatar");
        QVERIFY(avatar);
        if (avatar->property("showsPhoto").toBool())
            continue;
        const QString name = avatar->property("name").toString();
        QQuickItem* initial = SceneItems::named(avatar, "avatarInitial");
        QQuickItem* person = SceneItems::named(avatar, "avatarPerson");
        QVERIFY(initial && person);
        const bool number = name.startsWith('+');
        QVERIFY2(person->isVisible() == number && initial->isVisible() == !number, qPrintable(name));
        if (!number)
            QCOMPARE(initial->property("text").toString(), name.left(1).toUpper());
        seen << (number ? "number" : "name");
    }
    QVERIFY2(seen.contains("number") && seen.contains("name"), qPrintable(seen.join(", ")));
    QVERIFY(click("contactsViewButton"));
}

// A voice mail that the service will not delete, or not mark read, is reported once each,
// under "Action failed".
void MainWindowHistoryTest::voiceMailFailuresAreReported()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    // A message nobody listened to yet.
    QVERIFY(!control.injectVoiceMail("+15550123", Kivo::Simulation::VoiceMailKind::Audio, 12).isEmpty());
    QTRY_VERIFY(timeline->unreadVoiceMailCount() > 0);
    QString mailId;
    for (int row = 0; row < timeline->rowCount() && mailId.isEmpty(); ++row) {
        const auto* entry = timeline->index(row).data(Kivo::Models::Timeline::EntryRole).value<Kivo::Models::TimelineEntry*>();
        if (entry && entry->getType() == Kivo::Models::TimelineEntry::VoiceMail)
            mailId = entry->getEntryId();
    }
    QVERIFY(!mailId.isEmpty());
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!service.isLinkUp(Kivo::Simulation::Service::ServerLink));

    timeline->deleteVoiceMail(mailId);
    timeline->deleteVoiceMail(mailId);
    QTRY_VERIFY(shownMessage());
    Dialogs::MessageWindow* failure = shownMessage();
    QCOMPARE(failure->windowTitle(), QString("Action failed"));
    QVERIFY(messageText(failure).contains(
        "Unable to delete selected message(s). Please try again later or contact your administrator."));
    // Both refusals come to one message.
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<Dialogs::MessageWindow*>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);
    QVERIFY(timeline->entry(mailId));
    QVERIFY(answer(failure, "OK"));
    QTRY_VERIFY(!shownMessage());

    timeline->clearUnreadVoiceMails();
    QTRY_VERIFY(shownMessage());
    QVERIFY(messageText(shownMessage()).contains(
        "Unable to set selected state for message(s). Please try again later or contact your administrator."));
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(service.isLinkUp(Kivo::Simulation::Service::ServerLink));
}

void MainWindowHistoryTest::historyRetrievalFailureShowsInTheBanner()
{
    QML::MainWindow* window = main();
    auto* banner = window->findChild<Models::ErrorInfoModel*>();
    QVERIFY(banner);
    const auto warns = [banner] {
        for (int row = 0; row < banner->rowCount(); ++row) {
            if (banner->index(row).data().toString() == "Error retrieving history")
                return true;
        }
        return false;
    };
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!service.isLinkUp(Kivo::Simulation::Service::ServerLink));
    // The calls tab asks for the call log again; the server interface does not answer.
    QVERIFY(UserWays::showHistory(window, 1));
    QTRY_VERIFY(warns());
    QTRY_VERIFY(SceneItems::withText(window->view()->rootObject(), "Error retrieving history"));
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(service.isLinkUp(Kivo::Simulation::Service::ServerLink));
    QVERIFY(UserWays::showHistory(window, 1));
    QTRY_VERIFY(!warns());
    QVERIFY(UserWays::showHistory(window, 0));
}

void MainWindowHistoryTest::voiceMailCountFollowsTheMailbox()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    QVERIFY(!control.injectVoiceMail("+15550124", Kivo::Simulation::VoiceMailKind::Audio, 20).isEmpty());
    QTRY_VERIFY(timeline->unreadVoiceMailCount() > 0);
    // What the mailbox announces matches the unread voice messages listed.
    QTRY_COMPARE(window->view()->rootObject()->property("voiceMailMessagesCount").toInt(),
                 timeline->unreadVoiceMailCount());
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));
    QTRY_COMPARE(item("voiceMailCount")->property("text").toString(),
                 QString("New messages: %1").arg(timeline->unreadVoiceMailCount()));
    QTRY_VERIFY(item("historyTabBadge2")->isVisible());
    QCOMPARE(item("historyTabBadge2")->property("count").toString(), QString::number(timeline->unreadVoiceMailCount()));
    QVERIFY(click("contactsViewButton"));
}

// A double click on a fax hands its file to the desktop's viewer; without one, the user is
// told where the file is.
void MainWindowHistoryTest::faxGoesToTheDesktopOrTheUserIsToldWhere()
{
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    const QString fax = control.injectVoiceMail("+15550126", Kivo::Simulation::VoiceMailKind::Fax, 0);
    QVERIFY(!fax.isEmpty());
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));
    QList<QUrl> opened;
    bool viewer = true;
    Utils::DesktopOpener::setOpener([&opened, &viewer](const QUrl& url) {
        opened << url;
        return viewer;
    });
    QVERIFY(doubleClickHistoryRow(fax));
    QTRY_COMPARE(opened.size(), 1);
    // A fax has no player to open in its row.
    QVERIFY(!historyRow(fax)->property("expanded").toBool());
    const QString file = opened.first().toLocalFile();
    QVERIFY2(file.endsWith(".pdf") && QFileInfo(file).size() > 0, qPrintable(file));
    QVERIFY(!shownMessage());

    viewer = false;
    QVERIFY(doubleClickHistoryRow(fax));
    QTRY_VERIFY(shownMessage());
    Utils::DesktopOpener::setOpener({});
    QCOMPARE(opened.size(), 2);
    QCOMPARE(shownMessage()->windowTitle(), QString("Fax"));
    QVERIFY(messageText(shownMessage()).endsWith("\n" + QDir::toNativeSeparators(file)));
    shownMessage()->close();
    QVERIFY(click("contactsViewButton"));
}

void MainWindowHistoryTest::voiceMailPlaysFromItsMenuAndTellsWhyNot()
{
    QML::MainWindow* window = main();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    const QString played = control.injectVoiceMail("+15550124", Kivo::Simulation::VoiceMailKind::Audio, 14);
    const QString lost = control.injectVoiceMail("+15550125", Kivo::Simulation::VoiceMailKind::Audio, 9);
    QVERIFY(!played.isEmpty() && !lost.isEmpty());
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));

    // "Play" in the entry's menu plays the message where it is: the row stays as it was, and
    // the menu then offers to pause it.
    QQuickItem* row = historyRow(played);
    QVERIFY(row);
    const auto playing = [&row] { return row->property("mediaState").toInt() == 9; };
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "historyStatusButton")));
    QVERIFY(chooseFromShownMenu("Play"));
    QTRY_VERIFY(playing());
    QVERIFY(!row->property("expanded").toBool());
    QQuickItem* player = SceneItems::named(row, "voiceMailPlayer");
    QVERIFY(!player->isVisible());
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "historyStatusButton")));
    QVERIFY(chooseFromShownMenu("Pause"));
    QTRY_VERIFY(!playing());

    // A double click opens the player and plays; a second one plays again, the player kept.
    for (int time = 0; time < 2; ++time) {
        QVERIFY(doubleClickHistoryRow(played));
        row = historyRow(played);
        player = SceneItems::named(row, "voiceMailPlayer");
        QTRY_VERIFY(player->isVisible());
        QTRY_COMPARE(SceneItems::named(row, "playButtonText")->property("text").toString(), QString("Pause Voicemail"));
        QTRY_VERIFY(SceneItems::named(row, "voiceMailPosition")->property("text").toString() != "00:00 / 00:14");
        QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "playButton")));
        QTRY_COMPARE(SceneItems::named(row, "playButtonText")->property("text").toString(), QString("Play Voicemail"));
    }
    QVERIFY(!SceneItems::named(row, "voiceMailProblem")->isVisible());

    // With the server gone a message not fetched yet cannot come: played from its menu, its
    // row opens to say so.
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!service.isLinkUp(Kivo::Simulation::Service::ServerLink));
    row = historyRow(lost);
    QVERIFY(row);
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "historyStatusButton")));
    QVERIFY(chooseFromShownMenu("Play"));
    QQuickItem* problem = SceneItems::named(row, "voiceMailProblem");
    QTRY_VERIFY(problem->isVisible());
    QCOMPARE(problem->property("text").toString(),
             QString("Unable to download the message. Please try again later or contact your administrator."));
    QVERIFY(!SceneItems::named(row, "voiceMailPlayer")->isVisible());
    // The row makes room for the whole text.
    QVERIFY(row->height() >= problem->y() + problem->height());
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    // Played again from the menu once the server is back (and its warning gone), it plays.
    QTRY_COMPARE(item("errorInfo")->height(), 0.0);
    // The mailbox is read again on its return: the list's rows are made anew.
    row = historyRow(lost);
    QVERIFY(row);
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "historyStatusButton")));
    QVERIFY(chooseFromShownMenu("Play"));
    QTRY_VERIFY(playing());
    window->timeline()->pauseMedia();
    QVERIFY(click("contactsViewButton"));
}

// Each tab shows the picture its model names for its kind, the shown kind's marked.
void MainWindowHistoryTest::tabsShowTheirPicturesTheShownOneMarked()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    const QHash<int, QString> names{{0, "timeline_chat_tab"}, {1, "timeline_call_tab"}, {2, "timeline_vm_tab"}};
    for (int shown : {1, 0, 2}) {
        QVERIFY(click(QString("historyTab%1").arg(shown)));
        QTRY_COMPARE(window->property("timelinefilterflag").toInt(), shown);
        for (auto kind = names.cbegin(); kind != names.cend(); ++kind) {
            const QQuickItem* icon = item(QString("historyTabIcon%1").arg(kind.key()));
            QVERIFY(icon && SceneItems::shown(icon));
            QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready
            const QString expected = QString("qrc:/windows/MainWindow/History/%1_%2.png")
                                         .arg(kind.value(), kind.key() == shown ? "active" : "normal");
            QCOMPARE(icon->property("source").toUrl().toString(), expected);
        }
    }
    QVERIFY(click("contactsViewButton"));
}

void MainWindowHistoryTest::voiceMailProblemsAreToldInTheirWords_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("not downloaded")
        << 5 << "Unable to download the message. Please try again later or contact your administrator.";
    QTest::newRow("not played") << 6 << "Unable to play the message. Please try again later or contact your administrator.";
    QTest::newRow("a component missing")
        << 7 << "Media playback unavailable due to missing component. Please install Windows Media Player.";
    QTest::newRow("storage full") << 8 << "Unable to download the message. Local storage may be full.";
    QTest::newRow("playable") << 2 << "";
}

// What the player's place says, by the voice mail's media state.
void MainWindowHistoryTest::voiceMailProblemsAreToldInTheirWords()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    main();
    QVariant told;
    QVERIFY(QMetaObject::invokeMethod(item("historyPane"), "mediaProblem", Q_RETURN_ARG(QVariant, told),
                                      Q_ARG(QVariant, state)));
    QCOMPARE(told.toString(), text);
}

void MainWindowHistoryTest::doubleClickOnAMissedCallCallsBack_data()
{
    QTest::addColumn<bool>("callActionUsable");
    QTest::addColumn<int>("callType");
    QTest::newRow("call action") << true << int(Kivo::MediaEngine::CallBasePtr::AudioCall);
    QTest::newRow("call action disabled: from the phone") << false << int(Kivo::MediaEngine::CallBasePtr::VyxCall);
}

void MainWindowHistoryTest::doubleClickOnAMissedCallCallsBack()
{
    QFETCH(bool, callActionUsable);
    QFETCH(int, callType);
    QML::MainWindow* window = main();
    QVERIFY(UserWays::showHistory(window, 1));
    QVERIFY(click("contactsViewButton"));
    missACall("+15550177");
    QVERIFY(click("historyViewButton"));
    QString missedId;
    Kivo::Models::Timeline* timeline = window->timeline();
    for (int row = 0; row < timeline->rowCount() && missedId.isEmpty(); ++row) {
        const auto* entry = timeline->index(row).data(Kivo::Models::Timeline::EntryRole).value<Kivo::Models::TimelineEntry*>();
        if (entry && entry->getType() == Kivo::Models::TimelineEntry::Call && entry->hasNewComms()
            && entry->getRemoteAddress() == "+15550177")
            missedId = entry->getEntryId();
    }
    QVERIFY(!missedId.isEmpty());
    auto* callAction = qobject_cast<Kivo::Actions::Action*>(
        window->actionsProvider()->getActionAsVariant(Kivo::Actions::Action::Call).value<QObject*>());
    QVERIFY(callAction);
    callAction->setEnabled(callActionUsable);
    const auto enableAgain = qScopeGuard([callAction] { callAction->setEnabled(true); });

    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(doubleClickHistoryRow(missedId));
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    QTRY_VERIFY(session && session->getCall());
    QCOMPARE(session->getCall()->getCallType(), callType);
    QVERIFY(!timeline->entry(missedId)->hasNewComms());
    QVERIFY(click("contactsViewButton"));
}

// A room's history row names it as the user knows it: "My Room" for the user's own, "Group
// Chat" for a group brought together, a named room by its name.
void MainWindowHistoryTest::historyNamesRoomsAsTheUserKnowsThem()
{
    QML::MainWindow* window = main();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    const std::optional<Kivo::Simulation::MyRoom> myRoom = service.myRoom(service.signedInAccount()->userName);
    QVERIFY(myRoom);
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    comms->createMyRoomSession(QString(), myRoom->chat, QString());
    comms->createChat(QStringList{contactNamed("Bob Lindqvist")->getAddress(), contactNamed("Chiara Rossi")->getAddress()});
    QTRY_COMPARE(created.count(), 2);
    QHash<QString, QString> names;
    for (const QList<QVariant>& arguments : qAsConst(created)) {
        auto* session = arguments.first().value<CommunicationSession*>();
        QTRY_VERIFY(session->getChat() && session->getChat()->getState() == Kivo::Controllers::ChatInterface::Active);
        const QString room = session->getChat()->conversation();
        names.insert(room, session->isMyRoomSession() ? "My Room" : "Group Chat");
        QVERIFY(control.injectRoomMessage(room, contactNamed("Bob Lindqvist")->getAddress(), "Hello there"));
    }
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab0"));
    // The demo's named room keeps its name.
    names.insert("design@conference.demo.telvarion.net", "Design Reviews");
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QQuickItem* row = nullptr;
        QTRY_VERIFY2((row = SceneItems::find(window->view()->rootObject(), [&it](const QQuickItem* candidate) {
                          const QObject* entry = candidate->property("entry").value<QObject*>();
                          return candidate->objectName().startsWith("historyEntry") && entry
                                 && entry->property("remoteAddress").toString().compare(it.key(), Qt::CaseInsensitive) == 0;
                      })),
                     qPrintable(it.key()));
        QTRY_COMPARE(SceneItems::named(row, "historyName")->property("text").toString(), it.value());
    }
    QVERIFY(click("contactsViewButton"));
}

void MainWindowHistoryTest::voiceMailKeyShowsItsPictureWithVoiceMail_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("shown");
    QTest::newRow("voice mail") << "+15550199" << true;
    QTest::newRow("no voice mail") << "" << false;
}

// Key "1" of the dial pad, which calls the voice mail when held, shows the voice-mail picture
// only where the service has voice mail.
void MainWindowHistoryTest::voiceMailKeyShowsItsPictureWithVoiceMail()
{
    QFETCH(QString, number);
    QFETCH(bool, shown);
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{Constants::ConfigItem::VoiceMailNumber, number}});
    signOut();
    main();
    const auto signOutAtTheEnd = qScopeGuard([this] { signOut(); });
    QVERIFY(click("dialpadViewButton"));
    QTRY_VERIFY(item("dialpadKey1") && item("dialpadKey1")->isVisible());
    QQuickItem* image = SceneItems::named(item("dialpadKey1"), "voiceMailImage");
    QVERIFY(image);
    QCOMPARE(image->isVisible(), shown);
    if (shown)
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    QVERIFY(!SceneItems::named(item("dialpadKey2"), "voiceMailImage")->isVisible());
    QVERIFY(click("contactsViewButton"));
}

void MainWindowHistoryTest::historyNamesACallerByAnyOfTheirNumbers_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<bool>("named");
    using Kivo::Contacts::Properties::Key;
    QTest::newRow("three-digit extension") << int(Key::Extension) << "101" << "101" << true;
    QTest::newRow("two digits are no number to know") << int(Key::Extension) << "10" << "10" << false;
    QTest::newRow("work number written with signs") << int(Key::WorkNumber) << "+1 (555) 0171" << "+15550171" << true;
    QTest::newRow("mobile number") << int(Key::MobileNumber) << "+15550172" << "+15550172" << true;
    QTest::newRow("home number") << int(Key::HomeNumber) << "+15550173" << "+15550173" << true;
}

// A call from one of a contact's numbers is the contact's in the history, whichever number it
// is and however it was written down; too short a number names nobody.
void MainWindowHistoryTest::historyNamesACallerByAnyOfTheirNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, stored);
    QFETCH(QString, caller);
    QFETCH(bool, named);
    QML::MainWindow* window = main();
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    QPointer<Kivo::Contacts::IContact> added;
    QMetaObject::Connection adding = connect(contacts, &Kivo::Contacts::Contacts::contactAdded, this,
                                             [&added](Kivo::Contacts::IContact* contact) { added = contact; });
    const auto removeAdded = qScopeGuard([contacts, &added, adding] {
        disconnect(adding);
        if (added)
            contacts->removeContact(added);
        QTest::qWaitFor([&added] { return !added; });
    });
    Kivo::Contacts::IContact* draft = contacts->createTemporaryContact(this);
    draft->setProperty(Kivo::Contacts::Properties::DisplayName, QString("Reception Desk"));
    draft->setProperty(Kivo::Contacts::Properties::Key(field), stored);
    contacts->addContact(draft, false, false);
    QTRY_VERIFY(added);

    QSignalSpy logged(&service(), &Kivo::Simulation::Service::callLogAdded);
    Kivo::Simulation::Control control(service());
    const int id = control.injectIncomingCall(caller);
    QVERIFY(id != 0);
    QTRY_VERIFY(window->activeCommsModel()->rowCount() > 0);
    QVERIFY(control.injectRemoteHangUp(id));
    QTRY_COMPARE(window->activeCommsModel()->rowCount(), 0);
    QTRY_COMPARE(logged.count(), 1);
    const QString entryId = logged.first().first().value<Kivo::Simulation::CallLogRecord>().id;
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab1"));
    QQuickItem* row = historyRow(entryId);
    QVERIFY(row);
    const QString shown = SceneItems::named(row, "historyName")->property("text").toString();
    QVERIFY2(shown.contains(named ? QString("Reception Desk") : caller), qPrintable(shown));
    QVERIFY(click("contactsViewButton"));
}

void MainWindowHistoryTest::hoverCardTellsAMessagesKind_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QString>("kind");
    using Entry = Kivo::Models::TimelineEntry;
    QTest::newRow("voice message") << int(Entry::Audio) << qint64(0) << "Voice, ";
    QTest::newRow("video message") << int(Entry::Video) << qint64(0) << "Video, ";
    QTest::newRow("fax with its size") << int(Entry::Fax) << qint64(48211) << "Fax, ";
    QTest::newRow("fax of no known size") << int(Entry::Fax) << qint64(0) << "Fax";
}

// The hover card of a history entry of the mailbox tells its kind, with the length of a message
// and the size of a fax where the service tells it.
void MainWindowHistoryTest::hoverCardTellsAMessagesKind()
{
    QFETCH(int, subType);
    QFETCH(qint64, fileSize);
    QFETCH(QString, kind);
    QML::MainWindow* window = main();
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    Kivo::Models::TimelineEntry::Data data;
    data.entryId = "vm-card";
    data.type = Kivo::Models::TimelineEntry::VoiceMail;
    data.subType = subType;
    data.remote = "+15550126";
    data.time = QDateTime::currentDateTime();
    data.durationSeconds = 75;
    data.fileSize = fileSize;
    Kivo::Models::TimelineEntryVoiceMail entry(data);
    QML::ContactMouseOver* card = window->contactMouseOver();
    card->showItem(QVariant::fromValue<QObject*>(&entry), window->geometry().center(), false);
    const auto hideCard = qScopeGuard([card] { card->hide(); });
    QTRY_VERIFY(card->isVisible());
    const QString shown = SceneItems::named(card->rootObject(), "entryKind")->property("text").toString();
    QVERIFY2(kind.endsWith(", ") ? shown.startsWith(kind) && shown.length() > kind.length() : shown == kind, qPrintable(shown));
}

// Scrolled, the history's rows stay inside their list: the tabs and the mailbox above it show as
// they were.
void MainWindowHistoryTest::historyRowsStayInsideTheirList()
{
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));
    // The first voice mail's row, found anew on every frame: call logs or voice mails that
    // arrive meanwhile (as they do just after sign-in) make the list's rows anew.
    QVERIFY(SceneItems::waitForClickable(
        view, [view] { return SceneItems::shownNamed(view->rootObject(), QStringLiteral("historyEntry0")); }));
    // The pointer away, so that no row is shaded under it.
    QTest::mouseMove(view, QPoint(1, 1));
    QQuickItem* list = item("historyList");
    const QQuickItem* tabs = item("historyTabs");
    const QPointF top = tabs->mapToScene(QPointF(0, 0));
    const QRect above = QRectF(top, QPointF(top.x() + tabs->width(), list->mapToScene(QPointF(0, 0)).y())).toRect();
    QVERIFY(above.height() > 30);
    // Drawn alike twice in a row: what the tab's click set going has come to rest.
    QImage before;
    QTRY_VERIFY([&] {
        const QImage now = view->grabFramebuffer().copy(above);
        const bool still = now == before;
        before = now;
        return still;
    }());
    list->setProperty("contentY", 25);
    const auto scrollBack = qScopeGuard([list] { list->setProperty("contentY", 0); });
    QCOMPARE(view->grabFramebuffer().copy(above), before);
    QVERIFY(click("contactsViewButton"));
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<MainWindowHistoryTest>(argc, argv);
}

#include "tst_main_window_history.moc"
