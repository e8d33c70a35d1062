/*
 * Qt Test suite for a call window's panes: the dialpad, the notification bar with its transfer,
 * park and add-people panels, the number choices of a contact, the web-collaboration sharing
 * notice and the video surface. Pure helpers such as tone lookup, dialpad placement, centring and
 * number choices are called directly from data-driven rows. The UI tests first build a
 * TestSupport::Environment and then an AnsweredCall. AnsweredCall signs in, places a call to Bob,
 * waits until it is in progress and opens its window. Tests that need the transfer panel go
 * through openTransferPanel, which leaves keyboard focus in the panel's search field, so later key
 * clicks on the bar type into it. Teardown runs in reverse: the window is deleted first, then the
 * call is closed.
 */
#include "../../libqml/qml_test_setup.h"
#include "Providers/factory.h"
#include "common/constants.h"
#include "Widgets/Custom/video_call.h"
#include "libqml/components/communications_window/communication_window_dialpad.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/components/notifications/webcollab_sharing_notification.h"
#include "../../../../libs/kivo/conversations/conversation_fixture.h"
#include "support/test_environment.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/Properties.h>
#include <Kivo/MediaEngine/CallControllerBase.h>

#include <QApplication>
#include <QJSValue>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using Kivo::Controllers::CommunicationSession;
using QML::CommunicationWindowDialpad;
using QML::NotificationsWidget;

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class CallPanesTest : public QObject
{
    Q_OBJECT

private:
    // A call to Bob, answered, in a window of its own; with configuration items, the window
    // also has the provider factory that publishes them (and the call's actions).
    struct AnsweredCall
    {
        // A QVERIFY that fails here returns from the constructor early, so window can be left
        // null; tests such as dialpadClicksAndKeysReachTheCall check call.window for that reason.
        explicit AnsweredCall(const QHash<int, QVariant>& items = {})
            : signedIn(items)
        {
            QVERIFY(signedIn.isReady());
            // The spy exists before createCall, so the sessionCreated signal is counted even if it
            // is emitted during that call.
            QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
            signedIn.comms()->createCall({ConversationFixture::Bob}, false);
            QTRY_COMPARE(created.count(), 1);
            // First argument of the first emission: the new session.
            session = created.first().first().value<CommunicationSession*>();
            // The window is opened only once the call is in progress, polled until the QTRY
            // timeout.
            QTRY_COMPARE(session->getCall()->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);
            // Without configuration items the factory stays null, and the window receives nullptr
            // as its factory.
            if (!items.isEmpty())
                factory.reset(new Providers::Factory(signedIn.session(), signedIn.session()->contactsManager(),
                                                     nullptr, nullptr));
            window = new QML::CommunicationsWindow(signedIn.session(), session, factory.data(), false);
            // ActivateCall runs only after Activate has succeeded.
            QVERIFY(window->Activate());
            window->ActivateCall();
        }
        // The window is deleted in the body, before the members are destroyed, so it goes before
        // the factory it was given. The call is closed only if both the session and its call still
        // exist.
        ~AnsweredCall()
        {
            delete window;
            if (session && session->getCall())
                session->getCall()->close();
        }

        // Declared first, so it is constructed first and destroyed last, after the factory and the
        // guarded pointers.
        ConversationFixture::SignedIn signedIn;
        QScopedPointer<Providers::Factory> factory;
        // QPointer turns null if the session is destroyed, for example after a transfer, so the
        // destructor can test it.
        QPointer<CommunicationSession> session;
        QPointer<QML::CommunicationsWindow> window;
    };

    // One configuration item, so an AnsweredCall built from it always gets a factory. The string
    // is passed through as given, letter case included.
    static QHash<int, QVariant> transferType(const QString& type) { return {{Constants::ConfigItem::CallTransferType, type}}; }

    // The transfer panel of the call's bar, opened, with the keyboard in its search field.
    static QQuickItem* openTransferPanel(AnsweredCall& call)
    {
        // Every step that fails returns nullptr rather than failing the test, so each caller must
        // QVERIFY the result.
        call.window->show();
        if (!QTest::qWaitForWindowExposed(call.window))
            return nullptr;
        NotificationsWidget* bar = call.window->notifications();
        // Opening the transfer panel is what makes the bar visible; qWaitFor polls until then or
        // until its default timeout.
        bar->transferCallTriggered();
        if (!QTest::qWaitFor([bar] { return bar->isVisible(); }))
            return nullptr;
        QQuickItem* panel = SceneItems::named(bar->rootObject(), "transferPanel");
        QQuickItem* search = SceneItems::named(panel, "searchField");
        // The click on the search field is the step that gives it focus; without it, keys sent to
        // the bar would miss the field.
        if (!panel || !search || !SceneItems::click(bar, search))
            return nullptr;
        return panel;
    }
    // Short lookup of a named item inside a panel; the result can be null.
    static QQuickItem* in(QQuickItem* panel, const char* name) { return SceneItems::named(panel, name); }

private slots:
    // Runs once, before any test.
    void initTestCase() { QmlTestSetup::prepare(); }

    // Digits map to their own value, * to 10, and #, Return and Enter all to 11. Any other key, a
    // letter for instance, gives -1.
    void keysSendTones_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tone");
        QTest::newRow("0") << int(Qt::Key_0) << 0;
        QTest::newRow("9") << int(Qt::Key_9) << 9;
        QTest::newRow("*") << int(Qt::Key_Asterisk) << 10;
        QTest::newRow("#") << int(Qt::Key_NumberSign) << 11;
        QTest::newRow("Return") << int(Qt::Key_Return) << 11;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 11;
        QTest::newRow("a letter") << int(Qt::Key_A) << -1;
    }

    void keysSendTones()
    {
        QFETCH(int, key);
        QFETCH(int, tone);
        // Static lookup; no call or window is needed.
        QCOMPARE(CommunicationWindowDialpad::toneOfKey(key), tone);
    }

    // Each row gives the area, the cursor and the expected top-left corner of a 180x200 pad. For
    // example, at x 1500 the pad would reach 1680, past the primary area's right edge at 1600, so
    // the row expects x 1320. On the second screen, x 2800 would reach 2980, past that screen's
    // right edge at 1600+1280=2880, so it expects 2620, while x 2000 reaches only 2180 and stays
    // where it is.
    void dialpadOpensAwayFromTheEdges_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("place");
        const QSize pad(180, 200);
        const QRect primary(0, 0, 1600, 1000);
        const QRect right(1600, 0, 1280, 1024);
        QTest::newRow("room to spare") << primary << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("right edge") << primary << QPoint(1500, 100) << QPoint(1500 - pad.width(), 100);
        QTest::newRow("bottom edge") << primary << QPoint(100, 900) << QPoint(100, 900 - pad.height());
        // A screen beside the primary one: its own edges count, not its width from 0.
        QTest::newRow("second screen, middle") << right << QPoint(2000, 100) << QPoint(2000, 100);
        QTest::newRow("second screen, right edge") << right << QPoint(2800, 100) << QPoint(2800 - pad.width(), 100);
    }

    void dialpadOpensAwayFromTheEdges()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, place);
        // The size here must match pad in the data function, or the expected points would not
        // hold.
        QCOMPARE(CommunicationWindowDialpad::placeAt(cursor, QSize(180, 200), area), place);
    }

    // One pass covers the pad's images and layout, tones sent by click and by key, and closing it
    // with Escape.
    void dialpadClicksAndKeysReachTheCall()
    {
        TestSupport::Environment env;
        AnsweredCall call;
        QVERIFY(call.window);
        call.window->show();
        call.window->setDialpadVisible(true);
        CommunicationWindowDialpad* pad = call.window->dialpad();
        QTRY_VERIFY(pad->isVisible());
        // Every key shows its figure, the display line its background: the theme's images.
        const auto loaded = [](QQuickItem* image) { return image && image->property("status").toInt() == 1; };
        // The twelve keys are named dialpadKey_<key>, and each figure's source is dp<key>.png in
        // the resources.
        for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "star", "0", "hash"}) {
            QQuickItem* figure = SceneItems::ofClass(SceneItems::named(pad->rootObject(), QString("dialpadKey_") + key),
                                                     "QQuickImage");
            // The key name is the failure message, so a failing row shows which key went wrong.
            QVERIFY2(loaded(figure), key);
            QCOMPARE(figure->property("source").toUrl(),
                     QUrl(QString("qrc:/windows/CommunicationsWindow/Dialpad/dp%1.png").arg(key)));
        }
        QVERIFY(loaded(SceneItems::named(pad->rootObject(), "dialpadDisplayBackground")));
        // The whole pad is in its window, the last row of keys within the border.
        const QRectF shown(QPointF(0, 0), pad->size());
        for (const char* key : {"star", "hash"}) {
            const QQuickItem* item = SceneItems::named(pad->rootObject(), QString("dialpadKey_") + key);
            // The key's rectangle in the scene, grown by 4 px to the right and at the bottom, must
            // still fit inside the pad; that margin is the room kept for the border.
            QVERIFY2(shown.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                        .adjusted(0, 0, 4, 4)),
                     key);
        }
        // The clicks send 5 and then #, and the key press sends 7, so the tones accumulate in that
        // order as "5#7". The pad's display shows the same string.
        SceneItems::click(pad, SceneItems::named(pad->rootObject(), "dialpadKey_5"));
        SceneItems::click(pad, SceneItems::named(pad->rootObject(), "dialpadKey_hash"));
        // Typed into the window, a digit goes the same way.
        QTest::keyClick(call.window, Qt::Key_7);
        QTRY_COMPARE(call.session->getCall()->getTones(), QString("5#7"));
        QCOMPARE(SceneItems::named(pad->rootObject(), "dialpadDisplay")->property("text").toString(), QString("5#7"));

        // Esc hides it; Esc again on the hidden pad changes nothing.
        QSignalSpy changed(call.window.data(), &QML::CommunicationsWindow::dialpadVisibleChanged);
        QTest::keyClick(pad, Qt::Key_Escape);
        QVERIFY(!pad->isVisible());
        QCOMPARE(changed.count(), 1);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // On a hidden pad handleKey returns false for Escape, and no second visibility signal
        // follows.
        QVERIFY(!pad->handleKey(&escape));
        QCOMPARE(changed.count(), 1);
    }

    // When transfer or add-participants is on, the height is PanelHeight, even if park is also on.
    // Park alone gives ParkHeight, and with nothing on the height is DefaultHeight.
    void barHeights_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<bool>("park");
        QTest::addColumn<bool>("participants");
        QTest::addColumn<int>("height");
        QTest::newRow("transfer") << true << false << false << int(NotificationsWidget::PanelHeight);
        QTest::newRow("transfer over park") << true << true << false << int(NotificationsWidget::PanelHeight);
        QTest::newRow("add participants") << false << false << true << int(NotificationsWidget::PanelHeight);
        QTest::newRow("park") << false << true << false << int(NotificationsWidget::ParkHeight);
        QTest::newRow("nothing") << false << false << false << int(NotificationsWidget::DefaultHeight);
    }

    void barHeights()
    {
        QFETCH(bool, transfer);
        QFETCH(bool, park);
        QFETCH(bool, participants);
        QFETCH(int, height);
        TestSupport::Environment env;
        AnsweredCall call;
        call.window->show();
        NotificationsWidget* bar = call.window->notifications();
        // Park is set before transfer, so the "transfer over park" row shows that the later
        // transfer panel decides the height.
        bar->setCallParkVisible(park);
        bar->setCallTransferVisible(transfer);
        bar->setAddParticipantsVisible(participants);
        QCOMPARE(bar->wantedHeight(), height);
        // The bar is visible only when at least one panel is on; its real height is compared only
        // in that case.
        QCOMPARE(bar->isVisible(), transfer || park || participants);
        if (bar->isVisible())
            QCOMPARE(bar->height(), height);
    }

    // The window is never shown. An orphaned share invitation still sets the wanted height to
    // ShareProblemHeight, but neither the bar nor the window appears.
    void barOfAHiddenWindowStaysHidden()
    {
        TestSupport::Environment env;
        AnsweredCall call;
        QVERIFY(!call.window->isVisible());
        call.session->setShareInvitationOrphan(true);
        call.window->notifications()->checkIfNeedsToBeVisible();
        QVERIFY(!call.window->notifications()->isVisible());
        QVERIFY(!call.window->isVisible());
        QCOMPARE(call.window->notifications()->wantedHeight(), int(NotificationsWidget::ShareProblemHeight));
    }

    // Closing the call must close the park panel. A destroyed session, call or window also ends
    // the wait, since the QPointers then read null.
    void endedCallClosesThePanels()
    {
        TestSupport::Environment env;
        AnsweredCall call;
        call.window->show();
        call.window->notifications()->callParkTriggered();
        QVERIFY(call.window->notifications()->callParkVisible());
        call.session->getCall()->close();
        QTRY_VERIFY(!call.session || !call.session->getCall() || !call.window
                    || !call.window->notifications()->callParkVisible());
    }

    // Each row gives a panel's object name and the title it must show.
    void panelsCloseOnTheLinkAfterTheirTitle_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("title");
        QTest::newRow("transfer") << "transferPanel" << "Transfer Call";
        QTest::newRow("park") << "parkPanel" << "Park Call";
        QTest::newRow("add people") << "addParticipantPanel" << "Add people to communication";
    }

    void panelsCloseOnTheLinkAfterTheirTitle()
    {
        QFETCH(QString, panel);
        QFETCH(QString, title);
        TestSupport::Environment env;
        // All three panels are opened in a call whose transfer type is "full".
        AnsweredCall call(transferType("full"));
        call.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(call.window));
        NotificationsWidget* bar = call.window->notifications();
        // Any panel name other than the first two opens the add-people panel.
        if (panel == "transferPanel")
            bar->transferCallTriggered();
        else if (panel == "parkPanel")
            call.window->notifications()->callParkTriggered();
        else
            bar->addParticipantsTriggered();
        QQuickItem* shown = nullptr;
        // The assignment sits inside the polled condition, so shown holds the panel once it is
        // found visible.
        QTRY_VERIFY((shown = SceneItems::shownNamed(bar->rootObject(), panel)));
        QCOMPARE(in(shown, "panelTitle")->property("text").toString(), title);
        QQuickItem* link = in(shown, "cancelButton");
        QVERIFY(link && link->isVisible());
        QCOMPARE(link->property("text").toString(), QString("[Cancel]"));
        SceneItems::click(bar, link);
        QTRY_VERIFY(!bar->isVisible());
        // Cancel clears all three panel flags, not only the flag of the panel that was open.
        QVERIFY(!bar->callTransferVisible() && !bar->callParkVisible() && !bar->addParticipantsVisible());
    }

    // With the transfer type "blind", a number typed into the search field is transferred to as it
    // was typed.
    void parkAndTransferGoThroughTheBar()
    {
        TestSupport::Environment env;
        AnsweredCall call(transferType("blind"));
        QQuickItem* panel = openTransferPanel(call);
        QVERIFY(panel);
        NotificationsWidget* bar = call.window->notifications();
        // A number typed in goes as it is, once the list of matches is out of the way.
        QTest::keyClicks(bar, "+15550102");
        QQuickItem* transferNow = in(panel, "firstButton");
        QTRY_VERIFY(in(panel, "contactList")->isVisible());
        QVERIFY(!transferNow->isEnabled());
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_VERIFY(transferNow->isEnabled());
        // The call is guarded before the click because the transfer may destroy it; a null pointer
        // therefore also counts as transferred.
        QPointer<Kivo::MediaEngine::CallBasePtr> transferred = call.session->getCall();
        SceneItems::click(bar, transferNow);
        QTRY_VERIFY(!transferred || transferred->getEndReason() == Kivo::MediaEngine::CallBasePtr::Transferred);
    }

    // "talk-first" shows only the attended buttons, "blind" only Transfer Now, and "full" shows
    // both. "Blind" differs from "blind" only in case and shows neither, so the type is matched
    // case-sensitively.
    void transferButtonsFollowTheTransferType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("now");
        QTest::addColumn<bool>("attended");
        QTest::newRow("talk-first") << "talk-first" << false << true;
        QTest::newRow("blind") << "blind" << true << false;
        QTest::newRow("full") << "full" << true << true;
        QTest::newRow("unknown") << "Blind" << false << false;
    }

    void transferButtonsFollowTheTransferType()
    {
        QFETCH(QString, type);
        QFETCH(bool, now);
        QFETCH(bool, attended);
        TestSupport::Environment env;
        AnsweredCall call(transferType(type));
        QQuickItem* panel = openTransferPanel(call);
        QVERIFY(panel);
        QCOMPARE(in(panel, "firstButton")->isVisible(), now);
        // The tooltips are checked whether or not the button is visible.
        QCOMPARE(in(panel, "firstButton")->property("toolTip").toString(), QString("Transfer Now"));
        QCOMPARE(in(panel, "attendedAudioButton")->isVisible(), attended);
        QCOMPARE(in(panel, "attendedAudioButton")->property("toolTip").toString(),
                 QString("Audio call to selected contact"));
    }

    // The search field matches part of a name, "chi" for Chiara, and Escape closes the list but
    // keeps the text.
    void searchTakesAContactFoundByPartOfItsName()
    {
        TestSupport::Environment env;
        AnsweredCall call(transferType("full"));
        QQuickItem* panel = openTransferPanel(call);
        QVERIFY(panel);
        NotificationsWidget* bar = call.window->notifications();
        QQuickItem* list = in(panel, "contactList");

        // Part of the name lists Chiara; Escape closes the list and leaves the text.
        QTest::keyClicks(bar, "chi");
        QTRY_VERIFY(list->isVisible());
        // Match rows are named contactMatch_<display name>, so their presence is the list's
        // content.
        QVERIFY(in(panel, "contactMatch_Chiara Rossi"));
        QVERIFY(!in(panel, "contactMatch_Bob Lindqvist"));
        QTest::keyClick(bar, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QCOMPARE(in(panel, "searchField")->property("text").toString(), QString("chi"));

        // Up from no row goes to the last; Return takes it: her name, her numbers, her id.
        QTest::keyClick(bar, Qt::Key_A);
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(bar, Qt::Key_Up);
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(in(panel, "searchField")->property("text").toString(), QString("Chiara Rossi"));
        // Taking the row fills in the contact's id, 2, which is the same id the first-button
        // signal carries below.
        QCOMPARE(panel->property("contactId").toInt(), 2);
        const QVariant choices = panel->property("numberChoices");
        // The property may arrive as a QJSValue from QML or as a plain list; both are turned into
        // a QStringList before the comparison.
        QCOMPARE(choices.canConvert<QJSValue>() ? choices.value<QJSValue>().toVariant().toStringList()
                                                : choices.toStringList(),
                 QStringList({"chiara@test.example", "Work: +15550102"}));
        QCOMPARE(in(panel, "numberFieldText")->property("text").toString(), QString("chiara@test.example"));
        // Focus moves to the first button, so the next Return presses it.
        QVERIFY(in(panel, "firstButton")->hasActiveFocus());

        // Another number from the field goes without its label.
        SceneItems::click(bar, in(panel, "numberField"));
        QTRY_VERIFY(in(panel, "numberChoice_1"));
        SceneItems::click(bar, in(panel, "numberChoice_1"));
        QCOMPARE(in(panel, "numberFieldText")->property("text").toString(), QString("Work: +15550102"));
        // The signal belongs to the QML panel, not to any C++ class, so only the string-based
        // SIGNAL form can name it.
        QSignalSpy asked(panel, SIGNAL(firstButtonClicked(QString, int)));
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_COMPARE(asked.count(), 1);
        // The label "Work: " is stripped, and only the number is sent.
        QCOMPARE(asked.first().at(0).toString(), QString("+15550102"));
        QCOMPARE(asked.first().at(1).toInt(), 2);
    }

    // One row for the attended audio button and one for the video button.
    void attendedCallsTheContactFirst_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::newRow("audio") << true;
        QTest::newRow("video") << false;
    }

    void attendedCallsTheContactFirst()
    {
        QFETCH(bool, audio);
        TestSupport::Environment env;
        AnsweredCall call(transferType("talk-first"));
        QQuickItem* panel = openTransferPanel(call);
        QVERIFY(panel);
        NotificationsWidget* bar = call.window->notifications();
        // Down then Return takes the first match without touching the mouse.
        QTest::keyClicks(bar, "Chiara");
        QTRY_VERIFY(in(panel, "contactMatch_Chiara Rossi"));
        QTest::keyClick(bar, Qt::Key_Down);
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_VERIFY(!in(panel, "contactList")->isVisible());

        // The spy is created before the click, so the consultation session is counted.
        QSignalSpy created(call.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        QQuickItem* button = in(panel, audio ? "attendedAudioButton" : "attendedVideoButton");
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        SceneItems::click(bar, button);
        QTRY_COMPARE(created.count(), 1);
        CommunicationSession* second = ConversationFixture::nextSession(created);
        // The new session is tied to the first call. It is a video call exactly when the video
        // button was used, and it goes to Chiara's address.
        QVERIFY(second->getHasAssociatedFirstCall());
        QCOMPARE(second->getCall()->isVideoCall(), !audio);
        QCOMPARE(second->getCall()->getRemoteAddress(), QString(ConversationFixture::Chiara));
        // While the consultation call is up nothing else is called from the panel.
        QTRY_VERIFY(!in(panel, "attendedAudioButton")->isEnabled());
        QVERIFY(!in(panel, "searchField")->isEnabled());
        // Only the consultation call is closed here; the first call is closed by AnsweredCall's
        // destructor.
        second->getCall()->close();
    }

    // Adding a person emits the window's addParticipant signal with the contact's address and id,
    // then closes the panel and empties its search field.
    void addPeopleTakesTheContactAndClears()
    {
        TestSupport::Environment env;
        AnsweredCall call(transferType("full"));
        call.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(call.window));
        NotificationsWidget* bar = call.window->notifications();
        bar->addParticipantsTriggered();
        QTRY_VERIFY(bar->isVisible());
        QQuickItem* panel = SceneItems::named(bar->rootObject(), "addParticipantPanel");
        QTRY_VERIFY(panel->isVisible());
        // The add-people panel is not opened through openTransferPanel, so its search field is
        // clicked here to give it focus.
        QVERIFY(SceneItems::click(bar, in(panel, "searchField")));
        // "ross" matches by the surname.
        QTest::keyClicks(bar, "ross");
        QTRY_VERIFY(in(panel, "contactMatch_Chiara Rossi"));
        QTest::keyClick(bar, Qt::Key_Down);
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_VERIFY(in(panel, "firstButton")->hasActiveFocus());

        QSignalSpy added(call.window.data(), &QML::CommunicationsWindow::addParticipant);
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_COMPARE(added.count(), 1);
        // Argument 1 of the signal is the address and argument 2 is the contact id.
        QCOMPARE(added.first().at(1).toString(), QString(ConversationFixture::Chiara));
        QCOMPARE(added.first().at(2).toInt(), 2);
        QTRY_VERIFY(!bar->addParticipantsVisible());
        QCOMPARE(in(panel, "searchField")->property("text").toString(), QString());
    }

    // The address comes first, followed by the numbers in a fixed order: Work, Extension, Mobile,
    // then Personal, which is the label for HomeNumber. This order holds whatever order the map is
    // in. An address whose user part equals a mobile number is dropped in favour of that number,
    // but one that equals the extension is kept.
    void numberChoicesOfAContact_data()
    {
        using Key = Kivo::Contacts::Properties::Key;
        QTest::addColumn<QString>("address");
        // QVariantMap keys are strings, so each property key is stored as its number and converted
        // back to a Key with toInt in the test.
        QTest::addColumn<QVariantMap>("numbers");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("address only") << "dev@test.example" << QVariantMap() << QStringList{"dev@test.example"};
        QTest::newRow("every number, in order")
            << "eve@test.example"
            << QVariantMap{{QString::number(Key::HomeNumber), "+3"}, {QString::number(Key::MobileNumber), "+2"},
                           {QString::number(Key::Extension), "204"}, {QString::number(Key::WorkNumber), "+1"}}
            << QStringList{"eve@test.example", "Work: +1", "Extension: 204", "Mobile: +2", "Personal: +3"};
        // An address whose user part is one of the numbers is that number already.
        QTest::newRow("address is a number")
            << "sip:+15550177@test.example" << QVariantMap{{QString::number(Key::MobileNumber), "+15550177"}}
            << QStringList{"Mobile: +15550177"};
        QTest::newRow("extension does not count")
            << "204@test.example" << QVariantMap{{QString::number(Key::Extension), "204"}}
            << QStringList{"204@test.example", "Extension: 204"};
    }

    void numberChoicesOfAContact()
    {
        QFETCH(QString, address);
        QFETCH(QVariantMap, numbers);
        QFETCH(QStringList, choices);
        // Id 9 and the name are arbitrary; only the properties set below shape the choices.
        Kivo::Contacts::IContact contact(9, "Somebody");
        contact.setProperty(Kivo::Contacts::Properties::Address, address);
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
            contact.setProperty(Kivo::Contacts::Properties::Key(it.key().toInt()), it.value());
        QCOMPARE(QML::CommunicationsWindow::numberChoices(&contact), choices);
        // A null contact gives an empty list.
        QVERIFY(QML::CommunicationsWindow::numberChoices(nullptr).isEmpty());
    }

    // Opening the transfer panel makes the window PanelHeight taller, and closeContactList returns
    // it to its earlier height and hides the bar.
    void closedPanelGivesItsRoomBack()
    {
        TestSupport::Environment env;
        AnsweredCall call(transferType("full"));
        call.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(call.window));
        const int before = call.window->height();
        QVERIFY(openTransferPanel(call));
        QTRY_COMPARE(call.window->height(), before + int(NotificationsWidget::PanelHeight));
        call.window->notifications()->closeContactList();
        QTRY_COMPARE(call.window->height(), before);
        QVERIFY(!call.window->notifications()->isVisible());
    }

    // Two notices are shown one second apart. The first must be gone within the following three
    // seconds while the second remains, and the second must then be gone within two more.
    void sharingNoticeGoesAfterThreeSeconds()
    {
        TestSupport::Environment env;
        QPointer<QML::WebcollabSharingNotification> first =
            QML::WebcollabSharingNotification::showCentred(QRect(0, 0, 1600, 1000));
        QTest::qWait(1000);
        QPointer<QML::WebcollabSharingNotification> second =
            QML::WebcollabSharingNotification::showCentred(QRect(0, 0, 1600, 1000));
        QVERIFY(first && second && first->isVisible());
        // A 370x80 notice centred in 1600x1000 sits at ((1600-370)/2, (1000-80)/2) = (615, 460).
        QCOMPARE(first->pos(), QPoint((1600 - 370) / 2, (1000 - 80) / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!first, 3000);
        QVERIFY(second);
        QTRY_VERIFY_WITH_TIMEOUT(!second, 2000);
    }

    void sharingNoticeCentresOnTheAreasOwnOrigin()
    {
        // The area's origin is added to the centring: x = 1600+455 = 2055 and y = 200+472 = 672.
        QCOMPARE(QML::WebcollabSharingNotification::centredIn(QRect(1600, 200, 1280, 1024), QSize(370, 80)),
                 QPoint(1600 + (1280 - 370) / 2, 200 + (1024 - 80) / 2));
    }

    // The preview is always 96 wide, and its height keeps the video's aspect ratio: 96*480/640 =
    // 72 and 96*720/1280 = 54.
    void previewFitsTheCamerasPicture_data()
    {
        QTest::addColumn<QSize>("video");
        QTest::addColumn<QSize>("preview");
        QTest::newRow("4:3") << QSize(640, 480) << QSize(96, 72);
        QTest::newRow("16:9") << QSize(1280, 720) << QSize(96, 54);
    }

    void previewFitsTheCamerasPicture()
    {
        QFETCH(QSize, video);
        QFETCH(QSize, preview);
        Widgets::Custom::VideoCall surface(nullptr);
        surface.setVideoSize(video);
        // The minimum and maximum sizes are equal, so the preview has a fixed size.
        QCOMPARE(surface.preview()->minimumSize(), preview);
        QCOMPARE(surface.preview()->maximumSize(), preview);
    }

    // Escape sent straight to the video surface emits videoEscapePressed once and is accepted, so
    // it is not passed on to the parent window.
    void escapeOnTheVideoStaysThere()
    {
        QWidget window;
        // The surface is parented to window and is deleted along with it.
        auto* surface = new Widgets::Custom::VideoCall(nullptr, &window);
        QSignalSpy escaped(surface, &Widgets::Custom::VideoCall::videoEscapePressed);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(surface, &escape);
        QCOMPARE(escaped.count(), 1);
        QVERIFY(escape.isAccepted());
        // Both the surface and its preview have the video engine flag set.
        QVERIFY(surface->videoEngineFlag() && surface->preview()->videoEngineFlag());
    }
};

// Creates the application object and runs the private slots in the order they are declared, each
// _data slot feeding its test.
QTEST_MAIN(CallPanesTest)

#include "tst_call_panes.moc"
