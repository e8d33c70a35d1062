// The call debug window: the scene of the back-end the call runs on, bound to its debug
// object, changing the back-end from the scene and reading it again with F5.
#include "libqml/components/call_debug/call_debug_window.h"
#include "libqml/window/qml_view.h"
#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "support/test_environment.h"

#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/MediaEngine/CallDebugInfoBase.h>
#include <Kivo/MediaEngine/Spirit/MediaHandler.h>
#include <Kivo/MediaEngine/WebRTC/MediaHandler.h>

#include <QQuickItem>
#include <QTranslator>

// Qt Test class: each private slot is one test, and each slot ending in _data supplies the rows
// its namesake runs once per row.
class CallDebugWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test of this class.
    void initTestCase() { QmlTestSetup::prepare(); }
    void sceneOfTheBackEndLoads_data();
    void sceneOfTheBackEndLoads();
    void sceneChangesTheBackEnd();
    void refusedChangeShowsWhy();
    void readsWholeInGerman_data();
    void readsWholeInGerman();
};

// One row per back-end: webRtc picks the media handler type, and line is a text that only the
// scene of that back-end is expected to show, OPUS for Spirit and VP8 for WebRTC.
void CallDebugWindowTest::sceneOfTheBackEndLoads_data()
{
    QTest::addColumn<bool>("webRtc");
    QTest::addColumn<QString>("line");
    QTest::newRow("Spirit") << false << "OPUS";
    QTest::newRow("WebRTC") << true << "VP8";
}

void CallDebugWindowTest::sceneOfTheBackEndLoads()
{
    QFETCH(bool, webRtc);
    QFETCH(QString, line);
    TestSupport::Environment env;
    Kivo::MediaEngine::CallBasePtr call(nullptr, 1, QStringLiteral("bob@test.example"), false, false, false);
    // The static_cast gives both branches of the conditional the type QObject*, so either handler
    // fits the same unique_ptr; locals are destroyed in reverse order, so the window goes before
    // the handler.
    std::unique_ptr<QObject> media(webRtc ? static_cast<QObject*>(new Kivo::MediaEngine::WebRTC::MediaHandler)
                                          : new Kivo::MediaEngine::Spirit::MediaHandler);
    call.setMediaHandler(media.get());
    QML::CallDebugWindow window(&call, nullptr);
    // The window reports WebRTC from the handler set on the call before the window was built.
    QCOMPARE(window.isWebRtc(), webRtc);
    QVERIFY(window.loadAndShow());
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QString("Call debug"));
    QQuickItem* root = window.view()->rootObject();
    // Finding the row's text anywhere under the root shows the scene of the chosen back-end
    // loaded.
    QVERIFY(SceneItems::withText(root, line));
    // A freshly loaded scene starts with no error text.
    QVERIFY(SceneItems::named(root, "lastError")->property("text").toString().isEmpty());
}

void CallDebugWindowTest::sceneChangesTheBackEnd()
{
    TestSupport::Environment env;
    Kivo::MediaEngine::CallBasePtr call(nullptr, 1, QStringLiteral("bob@test.example"), false, false, false);
    Kivo::MediaEngine::Spirit::MediaHandler media;
    call.setMediaHandler(&media);
    QML::CallDebugWindow window(&call, nullptr);
    QVERIFY(window.loadAndShow());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QQuickWidget* view = window.view();
    QQuickItem* root = view->rootObject();

    // A click on a level bar sets the level where it was clicked.
    QQuickItem* gain = SceneItems::named(root, "level_acMicGain");
    // The click lands 25 units from the bar's left edge at half its height, and the back-end is
    // expected to read exactly 25 afterwards.
    const QPointF at = gain->mapToScene(QPointF(25, gain->height() / 2));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QCOMPARE(media.value("acMicGain").toInt(), 25);

    // A switch goes to the back-end at once.
    SceneItems::click(view, SceneItems::named(root, "switch_aec"));
    // One click is expected to leave aec off, so the switch starts on.
    QCOMPARE(media.value("aec").toBool(), false);

    // F5 reads the statistics again: they grow while the call runs.
    const qint64 before = window.debugInfo()->property("recvStreamPacketsReceived").toLongLong();
    // Gives the running call 60 ms to receive more packets before the statistics are read again.
    QTest::qWait(60);
    // The root needs active focus for the F5 key event to reach the scene's handler.
    root->forceActiveFocus();
    QTest::keyClick(view, Qt::Key_F5);
    // Strictly greater: F5 must fetch fresh numbers, not re-show the ones read before the wait.
    QVERIFY(window.debugInfo()->property("recvStreamPacketsReceived").toLongLong() > before);
}

void CallDebugWindowTest::refusedChangeShowsWhy()
{
    TestSupport::Environment env;
    Kivo::MediaEngine::CallBasePtr call(nullptr, 1, QStringLiteral("bob@test.example"), false, false, false);
    Kivo::MediaEngine::WebRTC::MediaHandler media;
    call.setMediaHandler(&media);
    QML::CallDebugWindow window(&call, nullptr);
    QVERIFY(window.loadAndShow());
    QQuickWidget* view = window.view();
    QQuickItem* root = view->rootObject();
    // Typed keys reach the input only if the window holds the keyboard.
    QVERIFY(SceneItems::takeKeyboard(&window, view));
    // Each entry clicks the field, selects its current text with Ctrl+A so the digits replace it
    // instead of being appended, and commits with Return.
    const auto type = [view, root](const char* number) {
        SceneItems::click(view, SceneItems::named(root, "input_EcModes"));
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(view, number);
        QTest::keyClick(view, Qt::Key_Return);
    };
    type("3");
    QCOMPARE(media.value("EcModes").toInt(), 3);
    // 9 lies outside the range 0 to 4: the back-end keeps 3, lastError names the value and range,
    // and the field shows 3 again.
    type("9");
    QCOMPARE(media.value("EcModes").toInt(), 3);
    QCOMPARE(SceneItems::named(root, "lastError")->property("text").toString(), QString("EcModes: 9 is out of range 0 to 4"));
    QCOMPARE(SceneItems::named(root, "input_EcModes")->property("text").toString(), QString("3"));
}

void CallDebugWindowTest::readsWholeInGerman_data()
{
    // Reuses the back-end rows; this test reads only webRtc and ignores line.
    sceneOfTheBackEndLoads_data();
}

// German names are longer, some a single long word: at the size the window opens with, none
// runs into the value beside it or past its section.
void CallDebugWindowTest::readsWholeInGerman()
{
    QFETCH(bool, webRtc);
    TestSupport::Environment env;
    QTranslator german;
    // Fails the test if ui_de cannot be loaded from TEST_PROGRAM_DIR/translations.
    QVERIFY(german.load("ui_de", QString(TEST_PROGRAM_DIR) + "/translations"));
    // Installed before the window is built, so the scene loads with the German texts.
    QCoreApplication::installTranslator(&german);
    Kivo::MediaEngine::CallBasePtr call(nullptr, 1, QStringLiteral("bob@test.example"), false, false, false);
    std::unique_ptr<QObject> media(webRtc ? static_cast<QObject*>(new Kivo::MediaEngine::WebRTC::MediaHandler)
                                          : new Kivo::MediaEngine::Spirit::MediaHandler);
    call.setMediaHandler(media.get());
    QML::CallDebugWindow window(&call, nullptr);
    QVERIFY(window.loadAndShow());
    QCOMPARE(window.windowTitle(), QString("Anruf-Diagnose"));
    // Collects every visible text item that SceneItems::overflows reports, walking all items under
    // the root.
    const QList<QQuickItem*> overflowing = SceneItems::all(window.view()->rootObject(), [](const QQuickItem* item) {
        return item->isVisible() && item->inherits("QQuickText") && SceneItems::overflows(item);
    });
    QStringList texts;
    for (const QQuickItem* text : overflowing)
        texts << text->property("text").toString();
    // The translator is removed before the check, because a failing QVERIFY2 returns at once and
    // would skip this line.
    QCoreApplication::removeTranslator(&german);
    // On failure the message lists every overflowing text, comma-separated.
    QVERIFY2(texts.isEmpty(), qPrintable(texts.join(", ")));
}

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CallDebugWindowTest)
#include "tst_call_debug_window.moc"
