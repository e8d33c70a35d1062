// The main window's search field and dial pad on the demo account, driven as the user drives
// them, the keys and clicks that choose in its lists and act on what is chosen, and the hover
// card of the row the pointer rests on.

#include "main_window_fixture.h"

class MainWindowSearchTest : public MainWindowFixture
{
    Q_OBJECT

public:
    using MainWindowFixture::MainWindowFixture;

private slots:
    void typingSearchesOncePerPause();
    void searchTextIsTextNotAPattern_data();
    void searchTextIsTextNotAPattern();
    void searchOutsideTheContactViewsIsAnError();
    void doubleClickOnAContactCalls();
    void ctrlKeepsTheOtherListsChoice_data();
    void ctrlKeepsTheOtherListsChoice();
    void dialpadViewRules();
    void anEmptiedFieldLeavesNothingToCall_data();
    void anEmptiedFieldLeavesNothingToCall();
    void choosingAContactAfterTypingCallsOnlyTheContact_data();
    void choosingAContactAfterTypingCallsOnlyTheContact();
    void enterRunsTheDefaultActionOnWhatIsChosen_data();
    void enterRunsTheDefaultActionOnWhatIsChosen();
    void typingOnAfterChoosingCallsWhatIsTyped();
    void scrollingTheContactsHidesTheHoverCard();
    void selectionStepsWithItsKeys_data();
    void selectionStepsWithItsKeys();
    void enterActsOnWhatEachListHasChosen_data();
    void enterActsOnWhatEachListHasChosen();
    void defaultCallTypeIsWhatEnterStarts_data();
    void defaultCallTypeIsWhatEnterStarts();
};

void MainWindowSearchTest::typingSearchesOncePerPause()
{
    QML::MainWindow* window = main();
    QSignalSpy searching(window, &QML::MainWindow::searchingChanged);
    for (const char* text : {"B", "Bo", "Bob"})
        window->searchTextChanged(text);
    QElapsedTimer sinceTyped;
    sinceTyped.start();
    QVERIFY(window->isSearchPending());
    QVERIFY(!window->isSearching());
    QTRY_VERIFY_WITH_TIMEOUT(window->isSearching(), 3000);
    // A second's pause, not a glitch between two letters (a coarse timer may fire 5 % early).
    QVERIFY2(sinceTyped.elapsed() >= 900, qPrintable(QString("searched after %1 ms").arg(sinceTyped.elapsed())));
    QTest::qWait(200);
    QCOMPARE(searching.count(), 1);
    // Emptied, the list is back at once.
    window->searchTextChanged(QString());
    QVERIFY(!window->isSearchPending());
    QVERIFY(!window->isSearching());
}

void MainWindowSearchTest::searchTextIsTextNotAPattern_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("number with plus") << "contactsView" << "+15550101" << QStringList{"Bob Lindqvist"};
    QTest::newRow("bracket") << "contactsView" << "(" << QStringList();
    QTest::newRow("pattern characters") << "contactsView" << "Bob.*" << QStringList();
    QTest::newRow("name part") << "contactsView" << "ross" << QStringList{"Chiara Rossi"};
    QTest::newRow("room name part") << "roomsView" << "WEEKLY" << QStringList{"Sales Weekly"};
    QTest::newRow("room, pattern characters") << "roomsView" << "Sales.*" << QStringList();
    QTest::newRow("room, any character") << "roomsView" << "." << QStringList();
    QTest::newRow("room, character class") << "roomsView" << "[DL]" << QStringList();
    QTest::newRow("room, repetition") << "roomsView" << "e+" << QStringList();
}

void MainWindowSearchTest::searchTextIsTextNotAPattern()
{
    QFETCH(QString, view);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QML::MainWindow* window = main();
    QVERIFY(click(view + "Button"));
    // Emptied again also when a row fails: the next row starts from the whole list.
    const auto emptied = qScopeGuard([window] { window->searchTextChanged(QString()); });
    QStringList shown;
    if (view == "roomsView") {
        // Typed text narrows the rooms at once, with no pause to wait for.
        const Kivo::Models::ChatRoomsFilter* rooms = m_App.session()->xmppChatController()->getChatRoomsFilter();
        QTRY_VERIFY(rooms->rowCount() > 0);
        window->searchTextChanged(text);
        for (int row = 0; row < rooms->rowCount(); ++row)
            shown.append(rooms->index(row, 0).data().toString());
        // A list left empty, its rooms fetched, says nothing.
        QTRY_COMPARE(item("roomList")->property("count").toInt(), shown.size());
        const QQuickItem* said = item("roomsEmptyText");
        QTRY_COMPARE(said->isVisible(), shown.isEmpty());
        if (said->isVisible())
            QCOMPARE(said->property("text").toString(), QString());
    } else {
        window->searchTextChanged(text);
        QTRY_VERIFY(!window->isSearchPending());
        Kivo::Models::SelectionHandler* model = window->contactSelectionModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (const auto* contact = qobject_cast<Kivo::Contacts::IContact*>(model->objectAt(row)); contact && contact->isStored())
                shown.append(contact->getDisplayName());
        }
    }
    QCOMPARE(shown, found);
    QVERIFY(click("contactsViewButton"));
}

void MainWindowSearchTest::searchOutsideTheContactViewsIsAnError()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    QCOMPARE(window->activeView(), QString("historyView"));
    window->searchTextChanged("Bob");
    QTRY_VERIFY(!window->isSearchPending());
    QVERIFY(logs().contains("Activeview error: historyView", Common::Logging::Error));
    QVERIFY(window->isSearching());
    window->searchTextChanged(QString());
    QVERIFY(click("contactsViewButton"));
}

// A double click on a contact: on its picture its card, elsewhere the default action.
void MainWindowSearchTest::doubleClickOnAContactCalls()
{
    QML::MainWindow* window = main();
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QQuickItem* row = item("contact_Dev Patel");
    QVERIFY(row && SceneItems::waitUntilClickable(window->view(), row));
    // On the picture, the person's card opens and nobody is called.
    const QQuickItem* avatar = SceneItems::named(row, "contactAvatar");
    QVERIFY(avatar);
    const QPoint onAvatar = avatar->mapToScene(QPointF(avatar->width() / 2, avatar->height() / 2)).toPoint();
    QTest::mouseMove(window->view(), onAvatar);
    QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, onAvatar);
    QTest::mouseRelease(window->view(), Qt::LeftButton, Qt::NoModifier, onAvatar);
    QML::ContactCard* card = nullptr;
    QTRY_VERIFY((card = TestSupport::shownWindows<QML::ContactCard>().value(0)));
    QCOMPARE(card->contact() ? card->contact()->getDisplayName() : QString(), QString("Dev Patel"));
    QVERIFY(!card->editMode());
    card->close();
    QTRY_VERIFY(TestSupport::shownWindows<QML::ContactCard>().isEmpty());
    QCOMPARE(placed.count(), 0);
    // Elsewhere on the row, the default action calls.
    QVERIFY(SceneItems::waitUntilClickable(window->view(), row));
    const QPoint centre = row->mapToScene(QPointF(row->width() * 0.7, row->height() / 2)).toPoint();
    QTest::mouseMove(window->view(), centre);
    QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    // The second press of a double click is released as well.
    QTest::mouseRelease(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_COMPARE(placed.count(), 1);
    QTRY_COMPARE(window->activeCommsModel()->rowCount(), 1);
    QTRY_VERIFY(item("activeComm0") && item("activeComm0")->isVisible());
    endConversations();
}

void MainWindowSearchTest::ctrlKeepsTheOtherListsChoice_data()
{
    QTest::addColumn<bool>("conversationClicked");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("kept");
    QTest::newRow("conversation clicked") << true << int(Qt::NoModifier) << false;
    QTest::newRow("conversation clicked with Ctrl") << true << int(Qt::ControlModifier) << true;
    QTest::newRow("conversation clicked with Shift") << true << int(Qt::ShiftModifier) << false;
    QTest::newRow("contact clicked") << false << int(Qt::NoModifier) << false;
    QTest::newRow("contact clicked with Ctrl") << false << int(Qt::ControlModifier) << true;
    QTest::newRow("contact clicked with Shift") << false << int(Qt::ShiftModifier) << false;
}

// A click in the contacts or on a conversation chooses there alone, unless Ctrl keeps what the
// other list has chosen beside it; the history's choice goes whenever a conversation is chosen.
void MainWindowSearchTest::ctrlKeepsTheOtherListsChoice()
{
    QFETCH(bool, conversationClicked);
    QFETCH(int, modifiers);
    QFETCH(bool, kept);
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    auto* contacts = window->findChild<Utils::ContactSelectionHandler*>();
    auto* conversations = window->findChild<Utils::ActiveSelectionHandler*>();
    const auto clickWith = [window](const QQuickItem* target, Qt::KeyboardModifiers keys) {
        if (!SceneItems::waitUntilClickable(window->view(), target))
            return false;
        QTest::mouseClick(window->view(), Qt::LeftButton, keys, target->mapToScene(QPointF(20, target->height() / 2)).toPoint());
        return true;
    };
    QTRY_VERIFY(activeRow(bob));
    if (conversationClicked) {
        selectContacts({"Chiara Rossi"});
        window->historySelectionModel()->selectionModel()->select(window->historySelectionModel()->index(0, 0),
                                                                   QItemSelectionModel::Select);
        QVERIFY(!window->activeSelectionModel()->selectionModel()->hasSelection());
        QVERIFY(clickWith(activeRow(bob), Qt::KeyboardModifiers(modifiers)));
        QCOMPARE(window->activeSources()->sources(), QList<QObject*>{bob});
        QCOMPARE(!contacts->selection().isEmpty(), kept);
        QCOMPARE(!window->contactSources()->sources().isEmpty(), kept);
        QVERIFY(!window->historySelectionModel()->selectionModel()->hasSelection());
    } else {
        contacts->clearSelection();
        QVERIFY(clickWith(activeRow(bob), Qt::NoModifier));
        QCOMPARE(window->activeSources()->sources(), QList<QObject*>{bob});
        QVERIFY(clickWith(item("contact_Chiara Rossi"), Qt::KeyboardModifiers(modifiers)));
        QVERIFY(contacts->selection().contains(contactNamed("Chiara Rossi")));
        QCOMPARE(window->activeSources()->sources(), kept ? QList<QObject*>{bob} : QList<QObject*>());
        QCOMPARE(conversations->selection().isEmpty(), !kept);
    }
    conversations->clearSelection();
    contacts->clearSelection();
    endConversations();
}

void MainWindowSearchTest::dialpadViewRules()
{
    QML::MainWindow* window = main();
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    bob->getCall()->close();
    QTRY_VERIFY(!window->findChild<Kivo::Models::ActiveCommsModel*>()->hasCall());
    endConversations();

    auto* filter = qobject_cast<Kivo::Models::ActiveCommsFilter*>(window->activeCommsFilter());
    QVERIFY(filter->getOpen());
    window->dialpadTextChanged("123");
    QSignalSpy resent(window, &QML::MainWindow::dialpadText);
    QVERIFY(click("dialpadViewButton"));
    QVERIFY(!filter->getOpen());
    QCOMPARE(resent.count(), 1);
    QCOMPARE(resent.first().first().toString(), QString("123"));
    // The typed number is what the call buttons call.
    QVERIFY(window->contactSources()->sources().size() == 1);
    // The plain call sits in the middle and takes what the others leave them, 0.7 of a third
    // of the row each; it alone is framed in the primary colour.
    QQuickItem* plainCall = item("dialpadCall4");
    QVERIFY(plainCall);
    QQuickItem* row = plainCall->parentItem();
    QList<QQuickItem*> callButtons;
    for (QQuickItem* child : row->childItems()) {
        if (child->objectName().startsWith("dialpadCall"))
            callButtons << child;
    }
    QCOMPARE(callButtons.size(), 3);
    QCOMPARE(callButtons.at(1), plainCall);
    const qreal other = row->width() * 0.7 / 3;
    const qreal spacing = row->property("spacing").toReal();
    for (QQuickItem* button : qAsConst(callButtons)) {
        const bool plain = button == plainCall;
        QCOMPARE(button->width(), plain ? row->width() - 2 * (other + spacing) : other);
        const QColor frame = button->property("border").value<QObject*>()->property("color").value<QColor>();
        QCOMPARE(frame == QML::Style::instance()->color("dialpadPrimaryButton"), plain);
        // With a number typed, the buttons are drawn usable.
        QCOMPARE(button->opacity(), 1.0);
    }

    // Enter on an empty field brings back the last number dialled, without calling; the
    // buttons are drawn faint while the field is empty.
    QQuickItem* field = item("dialpadField");
    field->setProperty("text", QString());
    for (const QQuickItem* button : qAsConst(callButtons))
        QCOMPARE(button->opacity(), 0.5);
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    field->forceActiveFocus();
    QTest::keyClick(window->view(), Qt::Key_Return);
    QVERIFY(!window->lastDialedNumber().isEmpty());
    QCOMPARE(field->property("text").toString(), window->lastDialedNumber());
    // The keypad's Enter does the same.
    field->setProperty("text", QString());
    QTest::keyClick(window->view(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(field->property("text").toString(), window->lastDialedNumber());
    QTest::qWait(100);
    QCOMPARE(placed.count(), 0);

    // A key clicked puts its figure in; a double click is two clicks, two figures.
    field->setProperty("text", QString());
    QVERIFY(click("dialpadKey5"));
    QCOMPARE(field->property("text").toString(), QString("5"));
    const QQuickItem* seven = item("dialpadKey7");
    const QPoint centre = seven->mapToScene(QPointF(seven->width() / 2, seven->height() / 2)).toPoint();
    QTest::mouseClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(field->property("text").toString(), QString("577"));

    field->setProperty("text", QString());
    QVERIFY(click("contactsViewButton"));
    QVERIFY(filter->getOpen());
}

void MainWindowSearchTest::anEmptiedFieldLeavesNothingToCall_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("erased");
    QTest::newRow("search field, a number taken back") << "searchField" << "5551234" << 7;
    QTest::newRow("dial pad, a number taken back") << "dialpadField" << "5551234" << 7;
    // The text names no number and no address.
    QTest::newRow("search field, no number") << "searchField" << "*#" << 0;
    QTest::newRow("dial pad, no number") << "dialpadField" << "*#" << 0;
}

// A field that holds no number, emptied or typed so, leaves the communication buttons with
// nobody to reach: they are not offered, and Enter starts nothing.
void MainWindowSearchTest::anEmptiedFieldLeavesNothingToCall()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, erased);
    QML::MainWindow* window = main();
    const Kivo::Actions::Action* callAction = window->actionsProvider()->getActionById(Kivo::Actions::Action::Call);
    QVERIFY(callAction);
    const bool dialpad = field == "dialpadField";
    QVERIFY(click(dialpad ? "dialpadViewButton" : "contactsViewButton"));
    const QString button = dialpad ? "dialpadCall4" : "actionButton4";
    QVERIFY(clickToType(field));
    QTest::keyClicks(window->view(), erased > 0 ? typed : QStringLiteral("555"));
    // Until the search has run, what the field holds is no choice yet.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchPending() && callAction->isEnabled(), 5000);
    QTRY_VERIFY(item(button)->property("usable").toBool());
    for (int i = 0; i < (erased > 0 ? erased : 3); ++i)
        QTest::keyClick(window->view(), Qt::Key_Backspace);
    if (erased == 0)
        QTest::keyClicks(window->view(), typed);
    QCOMPARE(item(field)->property("text").toString(), erased > 0 ? QString() : typed);
    QTRY_VERIFY(!window->isSearchPending() && !callAction->isEnabled());
    QTRY_VERIFY(!item(button)->property("usable").toBool());
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    logs().clear();
    if (dialpad) {
        // The faint button takes no click; the engine's action would start nothing either.
        QVERIFY(window->actionsProvider()->triggerAction(Kivo::Actions::Action::Call));
    } else {
        QTest::keyClick(window->view(), Qt::Key_Return);
    }
    QTRY_VERIFY(logs().contains("Action 4 not available: nothing started"));
    QVERIFY(placed.isEmpty());
    QVERIFY(!shownMessage());
    item(field)->setProperty("text", QString());
    QVERIFY(click("contactsViewButton"));
}

void MainWindowSearchTest::choosingAContactAfterTypingCallsOnlyTheContact_data()
{
    QTest::addColumn<bool>("searched");
    // The typed number was a target until the click.
    QTest::newRow("chosen after the search ran") << true;
    // Chosen in the second before the search runs: the search adds nothing beside it.
    QTest::newRow("chosen before the search ran") << false;
}

// A number typed in the search field and then a contact chosen: Call calls the contact alone,
// not the typed number beside it.
void MainWindowSearchTest::choosingAContactAfterTypingCallsOnlyTheContact()
{
    QFETCH(bool, searched);
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    Kivo::Contacts::IContact* bob = contactNamed("Bob Lindqvist");
    QVERIFY(bob);
    const Kivo::Actions::Action* callAction = window->actionsProvider()->getActionById(Kivo::Actions::Action::Call);
    QVERIFY(clickToType("searchField"));
    // Every demo number begins so: the search shows them all.
    QTest::keyClicks(window->view(), "55501");
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchPending() && callAction->isEnabled(), 5000);
    QCOMPARE(window->contactSources()->sources().size(), 1);
    QVERIFY(window->contactSources()->sources().first() != bob);
    if (searched) {
        QVERIFY(click("contact_Bob Lindqvist"));
    } else {
        // One more digit starts the second's wait again; Bob is chosen before it ends.
        QTest::keyClick(window->view(), Qt::Key_0);
        QVERIFY(window->isSearchPending());
        selectContacts({"Bob Lindqvist"});
        QVERIFY(window->isSearchPending());
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchPending(), 5000);
    }
    QTRY_COMPARE(window->contactSources()->sources(), QList<QObject*>{bob});

    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(click("actionButton4"));
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(placed.first().at(1).toString(), bob->getAddress());
    QTRY_COMPARE(window->activeCommsModel()->rowCount(), 1);
    // Starting the call empties the field.
    QCOMPARE(item("searchField")->property("text").toString(), QString());
    endConversations();
    QCOMPARE(placed.count(), 1);
}

// A contact chosen from the field with the arrow key is let go as the user types on: Enter
// calls the number typed, alone.
void MainWindowSearchTest::typingOnAfterChoosingCallsWhatIsTyped()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    QVERIFY(clickToType("searchField"));
    QTest::keyClicks(window->view(), "55501");
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchPending() && window->contactSelectionModel()->rowCount() > 0, 5000);
    QTest::keyClick(window->view(), Qt::Key_Down);
    QTRY_VERIFY(qobject_cast<Kivo::Contacts::IContact*>(window->contactSources()->sources().value(0)));
    const auto* chosen = qobject_cast<Kivo::Contacts::IContact*>(window->contactSources()->sources().first());
    QVERIFY(chosen->isStored());
    QTest::keyClicks(window->view(), "99");
    QVERIFY(!window->contactSources()->sources().contains(const_cast<Kivo::Contacts::IContact*>(chosen)));
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QTest::keyClick(window->view(), Qt::Key_Return);
    QTRY_COMPARE(placed.count(), 1);
    QVERIFY2(placed.first().at(1).toString().contains("5550199"), qPrintable(placed.first().at(1).toString()));
    QTRY_COMPARE(window->activeCommsModel()->rowCount(), 1);
    endConversations();
    QCOMPARE(placed.count(), 1);
}

void MainWindowSearchTest::enterRunsTheDefaultActionOnWhatIsChosen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Enter in the search field runs the default action on what is chosen or typed: with nothing
// chosen nothing is started and nobody is asked about a call to nobody; a contact reached with
// the arrow keys is called. A double click on a conversation chooses it alone and starts
// nothing, brings no window forward and leaves its call as it is.
void MainWindowSearchTest::enterRunsTheDefaultActionOnWhatIsChosen()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto enter = [key, modifiers](QWidget* view) {
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QStringList asked;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&asked] {
        if (Dialogs::MessageWindow* question = shownMessage()) {
            asked << question->windowTitle();
            answer(question, question->windowTitle() == "Confirm Call" ? "Yes" : "No");
        }
    });
    answerer.start(10);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QVERIFY(click("searchField"));
    QTRY_VERIFY(item("searchField")->hasActiveFocus());
    enter(window->view());
    // Still in the field, the arrow key chooses the first contact, and Enter calls it.
    QTest::keyClick(window->view(), Qt::Key_Down);
    QTRY_COMPARE(window->contactSources()->sources().size(), 1);
    const auto* chosen = qobject_cast<Kivo::Contacts::IContact*>(window->contactSources()->sources().first());
    QVERIFY(chosen);
    QVERIFY(placed.isEmpty());
    enter(window->view());
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(asked.filter("Call"), QStringList{"Confirm Call"});
    answerer.stop();

    // A double click on Bob's row, which its first press chooses alone: his window stays where
    // it is, his call goes on, nothing else starts. The new call answered first: when it is, its
    // row takes the top of the list and the choice with it.
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QTRY_COMPARE(comms->commsList().size(), 2);
    const QList<CommunicationSession*> sessions = comms->commsList();
    QTRY_VERIFY(std::all_of(sessions.cbegin(), sessions.cend(), [](const CommunicationSession* session) {
        return session->getCall() && session->getCall()->isInProgress();
    }));
    QML::CommunicationsWindow* bobsWindow = m_App.communicationsWindowManager()->getWindow(bob);
    QVERIFY(bobsWindow);
    bobsWindow->hide();
    // Once answered, the call just placed takes the top row, Bob's until then: his row is
    // looked for again until it settles, or the click would land on the new call's.
    const QQuickItem* row = SceneItems::waitForClickable(window->view(), [this, bob] { return activeRow(bob); });
    QVERIFY(row);
    const QPoint centre = row->mapToScene(QPointF(30, row->height() / 2)).toPoint();
    QTest::mouseClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(window->activeSources()->sources(), QList<QObject*>{bob});
    QVERIFY(!bobsWindow->isVisible());
    QVERIFY(bob->callActive());
    QCOMPARE(placed.count(), 1);
}

// The hover card belongs to the row the pointer rested on in the window in front: scrolling the
// list takes it away, and so does another window coming in front, behind which no row brings it.
void MainWindowSearchTest::scrollingTheContactsHidesTheHoverCard()
{
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    QVERIFY(click("contactsViewButton"));
    const QSize size = window->size();
    const auto restore = qScopeGuard([window, size] { window->resize(size); });
    // A list longer than the window: a few more colleagues, and the window at its least height.
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    QList<QPointer<Kivo::Contacts::IContact>> added;
    const auto removeAdded = qScopeGuard([contacts, &added] {
        for (const QPointer<Kivo::Contacts::IContact>& contact : qAsConst(added))
            contacts->removeContact(contact);
        QTest::qWaitFor([&added] { return std::all_of(added.cbegin(), added.cend(), [](const auto& c) { return !c; }); });
    });
    connect(contacts, &Kivo::Contacts::Contacts::contactAdded, this,
            [&added](Kivo::Contacts::IContact* contact) { added << contact; });
    for (int number = 0; number < 8; ++number) {
        Kivo::Contacts::IContact* draft = contacts->createTemporaryContact(this);
        draft->setProperty(Kivo::Contacts::Properties::DisplayName, QString("Colleague %1").arg(number));
        draft->setProperty(Kivo::Contacts::Properties::WorkNumber, QString("+1555012%1").arg(number));
        contacts->addContact(draft, false, false);
    }
    QTRY_COMPARE(added.size(), 8);
    disconnect(contacts, &Kivo::Contacts::Contacts::contactAdded, this, nullptr);
    window->resize(window->width(), window->minimumHeight());
    QQuickItem* list = item("contactList");
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 100);
    // At its top and at rest: no chosen contact for the list to follow.
    window->findChild<Utils::ContactSelectionHandler*>()->clearSelection();
    list->setProperty("contentY", 0);
    QVERIFY(SceneItems::takeKeyboard(window, view));
    // A row the list shows whole, not one it keeps ready beyond its edges, and one the pointer
    // can still enter: a row that earlier tests left taking itself for hovered is sent no leave
    // by the scene, so the pointer's coming back to it is no entering either.
    const auto hovered = [](QQuickItem* candidate) {
        return SceneItems::find(candidate,
                                [](const QQuickItem* item) { return item->property("containsMouse").toBool(); });
    };
    const QQuickItem* row = SceneItems::waitForClickable(view, [view, list, &hovered] {
        return SceneItems::find(view->rootObject(), [list, &hovered](QQuickItem* candidate) {
            const QRectF area = candidate->mapRectToItem(list, QRectF(0, 0, candidate->width(), candidate->height()));
            return candidate->objectName().startsWith("contact_") && SceneItems::shown(candidate) && area.top() >= 0
                   && area.bottom() <= list->height() && !hovered(candidate);
        });
    });
    QVERIFY(row);
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseMove(view, QPoint(1, 1));
    QTest::mouseMove(view, centre);
    QML::ContactMouseOver* card = window->contactMouseOver();
    QTRY_VERIFY(card->isVisible());
    // A touchpad scrolls the list by a few pixels, as its own flicking moves it: the pointer
    // stays on the same row, which moves away under it. The card goes with the move, not when
    // its own time runs out.
    list->setProperty("contentY", 8);
    QVERIFY(!card->isVisible());
    QTest::mouseMove(view, QPoint(1, 1));

    // Shown again, the card goes as another window comes in front of the main window.
    QTest::mouseMove(view, centre);
    QTRY_VERIFY(card->isVisible());
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!card->isVisible());
    // Nor does a row of the window behind bring it, when the pointer rests there.
    window->showContactMouseOver(row->property("contact"));
    QVERIFY(!card->isVisible());
    QTest::mouseMove(view, QPoint(1, 1));
    other.close();
    QVERIFY(SceneItems::takeKeyboard(window, view));
}

void MainWindowSearchTest::selectionStepsWithItsKeys_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("whenLetGo");
    // Shift let go before Tab: the release is Tab's, the step still the Backtab's.
    QTest::addColumn<bool>("shiftLetGoFirst");
    QTest::newRow("search field, Down") << "search field" << int(Qt::Key_Down) << 0 << false << true << false;
    QTest::newRow("search field, Tab") << "search field" << int(Qt::Key_Tab) << 0 << false << true << false;
    QTest::newRow("search field, Up") << "search field" << int(Qt::Key_Up) << 0 << true << true << false;
    QTest::newRow("search field, Backtab") << "search field" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true
                                           << true << false;
    QTest::newRow("search field, Backtab, Shift let go first")
        << "search field" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true << true;
    QTest::newRow("history, Tab") << "history" << int(Qt::Key_Tab) << 0 << false << true << false;
    QTest::newRow("history, Backtab") << "history" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true
                                      << false;
    QTest::newRow("history, Backtab, Shift let go first")
        << "history" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true << true;
    QTest::newRow("contacts, Tab") << "contacts" << int(Qt::Key_Tab) << 0 << false << true << false;
    QTest::newRow("contacts, Backtab") << "contacts" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true
                                       << false;
    QTest::newRow("contacts, Backtab, Shift let go first")
        << "contacts" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true << true;
    QTest::newRow("conversations, Down") << "conversations" << int(Qt::Key_Down) << 0 << false << false << false;
    QTest::newRow("conversations, Up") << "conversations" << int(Qt::Key_Up) << 0 << true << false << false;
}

// The keys of each list step its selection one row up or down, over the group headers: in the
// search field (which keeps the keyboard), the contacts and the history once the key is let go,
// in the conversations as it goes down.
void MainWindowSearchTest::selectionStepsWithItsKeys()
{
    QFETCH(QString, list);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, up);
    QFETCH(bool, whenLetGo);
    QFETCH(bool, shiftLetGoFirst);
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    Utils::SelectionHandlerBase* handler = nullptr;
    const QAbstractItemModel* rows = nullptr;
    int start = 0;
    QVERIFY(SceneItems::takeKeyboard(window, view));
    if (list == "history") {
        // The list is made anew when the call log arrives: a row is clicked once every fetch
        // has its answer.
        QSignalSpy fetches(window, &QML::MainWindow::fetchCallLogs);
        QSignalSpy answers(&service(), &Kivo::Simulation::Service::callLogReceived);
        QVERIFY(click("historyViewButton"));
        QVERIFY(click("historyTab1"));
        QTRY_VERIFY_WITH_TIMEOUT(fetches.count() > 0 && answers.count() >= fetches.count(), 30000);
        handler = window->findChild<Utils::TimelineSelectionHandler*>();
        rows = window->historySelectionModel();
        QTRY_VERIFY(rows->rowCount() >= 3);
        start = 1;
        QVERIFY(click("historyEntry1"));
    } else if (list == "conversations") {
        QVERIFY(click("contactsViewButton"));
        Kivo::Simulation::Control control(service());
        QVERIFY(control.injectChatMessage(contactNamed("Bob Lindqvist")->getAddress(), "Are you there?"));
        QVERIFY(control.injectChatMessage(contactNamed("Chiara Rossi")->getAddress(), "Lunch?"));
        handler = window->findChild<Utils::ActiveSelectionHandler*>();
        rows = window->activeSelectionModel();
        QTRY_COMPARE(rows->rowCount(), 2);
        qobject_cast<Kivo::Models::ActiveCommsFilter*>(window->activeCommsFilter())->setOpen(true);
        start = up ? 1 : 0;
        // The messages' pop-ups came forward: the user comes back to the window.
        QVERIFY(SceneItems::takeKeyboard(window, view));
        const QQuickItem* row =
            SceneItems::waitForClickable(view, [this, start] { return wholeActiveRow(QString("activeComm%1").arg(start)); });
        QVERIFY(row);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, row->mapToScene(QPointF(30, row->height() / 2)).toPoint());
    } else {
        QVERIFY(click("contactsViewButton"));
        handler = window->findChild<Utils::ContactSelectionHandler*>();
        rows = window->contactSelectionModel();
        start = -1;
        for (int row = 0; row < rows->rowCount() && start < 0; ++row) {
            if (contactNamed("Chiara Rossi") == window->contactSelectionModel()->objectAt(row))
                start = row;
        }
        QVERIFY(start >= 0);
        if (list == "search field") {
            QVERIFY(clickToType("searchField"));
            handler->select(start, Qt::NoModifier);
        } else {
            QVERIFY(click("contact_Chiara Rossi"));
        }
    }
    QTRY_COMPARE(handler->currentIndex(), start);
    if (list != "search field") {
        // The pointer leaves the row before its contact's card comes, which would take the
        // keyboard; the window takes it back if the card came.
        QTest::mouseMove(view, QPoint(1, 1));
        QVERIFY(SceneItems::takeKeyboard(window, view));
    }
    // The next row the selection may stop on, headers passed over.
    int expected = start;
    do {
        expected += up ? -1 : 1;
    } while (expected >= 0 && expected < rows->rowCount() && !handler->isSelectableRow(rows->index(expected, 0)));
    QVERIFY(expected >= 0 && expected < rows->rowCount());

    QTest::keyPress(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(handler->currentIndex(), whenLetGo ? start : expected);
    if (shiftLetGoFirst) {
        QTest::keyRelease(view, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(handler->currentIndex(), start);
        QTest::keyRelease(view, Qt::Key_Tab, Qt::NoModifier);
    } else {
        QTest::keyRelease(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(handler->currentIndex(), expected);
    QCOMPARE(handler->selection().size(), 1);
    if (list == "search field")
        QVERIFY(item("searchField")->hasActiveFocus());
    handler->clearSelection();
    QVERIFY(click("contactsViewButton"));
}

void MainWindowSearchTest::enterActsOnWhatEachListHasChosen_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const QList<QPair<const char*, QPair<int, int>>> keys{{"Return", {Qt::Key_Return, Qt::NoModifier}},
                                                          {"keypad Enter", {Qt::Key_Enter, Qt::KeypadModifier}}};
    for (const char* list : {"contacts", "conversation beside a contact", "call in progress", "dial pad"}) {
        for (const auto& [name, key] : keys)
            QTest::newRow(qPrintable(QString("%1, %2").arg(list, name))) << list << key.first << key.second;
    }
}

// Return and the keypad's Enter do the same wherever they are pressed: the default action on
// the contact chosen (also beside a conversation, with Ctrl) or on the number typed; on a call
// in progress they are the tone "#".
void MainWindowSearchTest::enterActsOnWhatEachListHasChosen()
{
    QFETCH(QString, list);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    QVERIFY(click("contactsViewButton"));
    CommunicationSession* bob = list == "call in progress" ? call("Bob Lindqvist") : nullptr;
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(SceneItems::takeKeyboard(window, view));
    const auto clickRow = [view](const QQuickItem* row, Qt::KeyboardModifiers keys) {
        if (!SceneItems::waitUntilClickable(view, row))
            return false;
        QTest::mouseClick(view, Qt::LeftButton, keys, row->mapToScene(QPointF(30, row->height() / 2)).toPoint());
        return true;
    };
    QString called = contactNamed("Dev Patel")->getAddress();
    if (list == "contacts") {
        QVERIFY(click("contact_Dev Patel"));
        QTRY_VERIFY(item("contactList")->hasActiveFocus());
    } else if (list == "conversation beside a contact") {
        QVERIFY(Kivo::Simulation::Control(service()).injectChatMessage(contactNamed("Chiara Rossi")->getAddress(), "Lunch?"));
        QTRY_COMPARE(window->activeSelectionModel()->rowCount(), 1);
        qobject_cast<Kivo::Models::ActiveCommsFilter*>(window->activeCommsFilter())->setOpen(true);
        QVERIFY(SceneItems::takeKeyboard(window, view));
        selectContacts({"Dev Patel"});
        QQuickItem* row = SceneItems::waitForClickable(view, [this] { return wholeActiveRow("activeComm0"); });
        QVERIFY(clickRow(row, Qt::ControlModifier));
        QCOMPARE(window->activeSources()->sources().size(), 1);
        QCOMPARE(window->contactSources()->sources(), QList<QObject*>{contactNamed("Dev Patel")});
        // The message's pop-up, shown late on a slow machine, may have taken the keyboard: the
        // window takes it back, and the key goes where the click left it.
        QTRY_VERIFY(SceneItems::takeKeyboard(window, view) && row->hasActiveFocus());
    } else if (list == "call in progress") {
        QVERIFY(bob);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = activeRow(bob)));
        QVERIFY(clickRow(row, Qt::NoModifier));
        QTRY_VERIFY(row->hasActiveFocus());
    } else {
        called = "+15550177";
        QVERIFY(click("dialpadViewButton"));
        QVERIFY(clickToType("dialpadField"));
        QTest::keyClicks(view, called);
        QCOMPARE(item("dialpadField")->property("text").toString(), called);
    }
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (bob) {
        QTRY_COMPARE(bob->getCall()->getTones(), QString("#"));
        QCoreApplication::processEvents();
        QCOMPARE(placed.count(), 0);
    } else {
        QTRY_COMPARE(placed.count(), 1);
        QCOMPARE(placed.first().at(1).toString(), called);
    }
    QVERIFY(click("contactsViewButton"));
}

void MainWindowSearchTest::defaultCallTypeIsWhatEnterStarts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("video");
    QTest::newRow("video call") << "Video Call" << true;
    QTest::newRow("call") << "Call" << false;
}

// The call type chosen under "Default Call Type" is what Enter on a chosen contact starts.
void MainWindowSearchTest::defaultCallTypeIsWhatEnterStarts()
{
    QFETCH(QString, type);
    QFETCH(bool, video);
    QML::MainWindow* window = main();
    QVERIFY(m_App.defaultCallActionProvider() && m_App.defaultCallActionProvider()->menu());
    const auto choose = [this](const QString& text) {
        for (QAction* choice : m_App.defaultCallActionProvider()->menu()->actions()) {
            if (choice->text() == text) {
                choice->trigger();
                return true;
            }
        }
        qWarning() << "No default call type reads" << text;
        return false;
    };
    const auto plainCallsAgain = qScopeGuard([choose] { choose("Call"); });
    QVERIFY(choose(type));
    QVERIFY(click("contactsViewButton"));
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QVERIFY(click("contact_Dev Patel"));
    QTRY_VERIFY(item("contactList")->hasActiveFocus());
    QTest::keyClick(window->view(), Qt::Key_Return);
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(placed.first().at(1).toString(), contactNamed("Dev Patel")->getAddress());
    QCOMPARE(placed.first().at(2).toBool(), video);
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<MainWindowSearchTest>(argc, argv);
}

#include "tst_main_window_search.moc"
