// The XMPP console over the engine's XMPP client: the traffic as rows, filtered; stanzas
// and scripts injected; bad script files refused; closed at sign-out.
#include "libqml/components/Xmpp/xmpp_debug_console.h"
#include "libqml/window/qml_view.h"
#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "support/installed_language.h"
#include "support/test_environment.h"

#include <Kivo/Services/Xmpp/XmppClient.h>
#include <Kivo/Simulation/Service.h>

#include <QAbstractItemModel>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

using QML::XmppDebugConsole;

namespace {

// Tests XmppDebugConsole on top of the engine's XmppClient, fed by a simulated service that holds
// one account with one contact. Console bundles the setup: it loads OneAccount, signs in, waits
// for signedIn and shows the console. Its destructor deletes the console through a QPointer, which
// reads null once the console is deleted some other way. rows reads the traffic list back through
// its model's "shown" role, so the checks see the text the window displays. Each test builds a
// TestSupport::Environment before Console and reads the console's log lines from it.
const QByteArray OneAccount = R"({ "accounts": [ { "user": "ada@console.example", "password": "pw",
  "contacts": [ { "id": 1, "name": "Bob", "address": "bob@console.example" } ] } ] })";

// The rows of the traffic list as shown.
QStringList rows(XmppDebugConsole& console)
{
    // Finds the list named trafficList under the view's root and reads the "shown" role of each
    // row in column 0.
    QQuickItem* list = SceneItems::named(console.view()->rootObject(), "trafficList");
    auto* model = qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>());
    QStringList shown;
    const int role = model->roleNames().key("shown");
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data(role).toString();
    return shown;
}

struct Console
{
    Console()
        : client(&service)
        , console(new XmppDebugConsole(&client, nullptr))
    {
        // Zero latency, so the simulated service answers without delay.
        service.setLatency(0);
        // The steps run in order: load the account, sign in and wait for signedIn, and only then
        // connect and show.
        [this] {
            QVERIFY(service.load(OneAccount));
            QSignalSpy signedIn(&service, &Kivo::Simulation::Service::signedIn);
            service.signIn("ada@console.example", "pw");
            QVERIFY(signedIn.wait());
            QVERIFY(console->connectAndShow());
        }();
    }
    ~Console() { delete console.data(); }

    // Declared before client, which is built on it, so it is constructed first and destroyed last.
    Kivo::Simulation::Service service;
    Kivo::Services::Xmpp::XmppClient client;
    // Reads null once the console has been deleted, which signOutClosesTheConsole waits for; the
    // destructor's delete then does nothing.
    QPointer<XmppDebugConsole> console;
};

} // namespace

class XmppDebugConsoleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlTestSetup::prepare(); }
    void scriptFilesAreChecked_data();
    void scriptFilesAreChecked();
    void stanzasAreFilteredWhileTheBoxesAreOn();
    void typedStanzasAreInjected();
    void everyControlShowsInsideTheWindow_data();
    void everyControlShowsInsideTheWindow();
    void withoutClientTheConsoleStaysHidden();
    void signOutClosesTheConsole();
};

void XmppDebugConsoleTest::scriptFilesAreChecked_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal");
    // "no file" writes nothing at all and "empty" writes a file of zero bytes; both get the same
    // refusal.
    QTest::newRow("no file") << QByteArray() << "Not file or size 0";
    QTest::newRow("empty") << QByteArray("") << "Not file or size 0";
    QTest::newRow("only a byte-order mark") << QByteArray("\xef\xbb\xbf") << "Empty script file.";
    // Blanks are text all the same: the stream is given them.
    QTest::newRow("blank") << QByteArray(" \n\t\n") << "";
    // The length is given because the literal holds zero bytes that would otherwise end it early.
    QTest::newRow("binary") << QByteArray("<script>\0\x01\x02</script>", 21) << "Script file is not text.";
    QTest::newRow("not UTF-8") << QByteArray("<script>\xff\xfe</script>") << "Script file is not text.";
    // Exactly MaxScriptSize bytes are accepted and one more is refused, so the limit includes its
    // bound.
    QTest::newRow("largest taken") << QByteArray(XmppDebugConsole::MaxScriptSize, ' ') << "";
    QTest::newRow("huge") << QByteArray(XmppDebugConsole::MaxScriptSize + 1, ' ') << "Script file too large";
    QTest::newRow("good") << QByteArray("<script><receive><message from='bob@console.example'><body>hi</body></message></receive></script>")
                          << "";
}

void XmppDebugConsoleTest::scriptFilesAreChecked()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    TestSupport::Environment env;
    Console console;
    QTemporaryDir folder;
    const QString path = folder.filePath("greeting.xml");
    // The data tag decides whether a file is written, because the "no file" and "empty" rows carry
    // equal, empty content.
    if (QTest::currentDataTag() != QLatin1String("no file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Each accepted script emits runScritpData once, with the file's name and its text.
    QSignalSpy played(console.console.data(), &XmppDebugConsole::runScritpData);
    console.console->runScript(path);
    // Every call logs the path first, whether the script is accepted or refused.
    QVERIFY(env.logs().contains("run script: " + path));
    if (!refusal.isEmpty()) {
        QVERIFY(env.logs().contains(refusal));
        QCOMPARE(played.size(), 0);
        return;
    }
    QCOMPARE(played.size(), 1);
    QCOMPARE(played.first().at(0).toString(), QString("greeting.xml"));
    QCOMPARE(played.first().at(1).toString(), QString::fromUtf8(content));
    // Only the good script holds a message with a body, and that body must turn up in the traffic
    // list once the played stanza is received.
    if (content.contains("<body>"))
        QTRY_VERIFY(rows(*console.console).join('\n').contains("<body>hi</body>"));
}

void XmppDebugConsoleTest::stanzasAreFilteredWhileTheBoxesAreOn()
{
    TestSupport::Environment env;
    Console console;
    QObject* stream = console.client.xmppStreamForDebugConsole();
    const QString both =
        QStringLiteral("<iq type=\"result\"><vCard xmlns=\"vcard-temp\"/><query xmlns=\"jabber:iq:private-storage\"/></iq>");
    const QString disco = QStringLiteral("<iq type=\"get\"><query xmlns=\"http://jabber.org/protocol/disco#items\"/></iq>");
    // With the boxes as they start, each stanza is dropped and a one-line INFO row stands in its
    // place.
    QMetaObject::invokeMethod(stream, "emulateReceivedData", Q_ARG(QString, both));
    QMetaObject::invokeMethod(stream, "emulateSentData", Q_ARG(QString, disco));
    QCOMPARE(rows(*console.console),
             (QStringList{"INFO:  Dropped private-storage stanza.", "INFO:  Dropped disco#info & disco#items stanzas."}));

    // All boxes off: every stanza is listed as a tree.
    QQuickItem* root = console.console->view()->rootObject();
    for (const char* box : {"vcardFilter", "privateStorageFilter", "discoFilter", "pubsubFilter"})
        SceneItems::click(console.console->view(), SceneItems::named(root, box));
    QMetaObject::invokeMethod(stream, "emulateReceivedData", Q_ARG(QString, both));
    // Now the stanza is listed as received, with vcard-temp kept, and the newline shows it is
    // printed as a tree.
    const QString last = rows(*console.console).last();
    QVERIFY(last.startsWith("RECEIVED:  "));
    QVERIFY(last.contains("vcard-temp"));
    QVERIFY(last.contains('\n'));
}

void XmppDebugConsoleTest::typedStanzasAreInjected()
{
    TestSupport::Environment env;
    Console console;
    QQuickWidget* view = console.console->view();
    QQuickItem* root = view->rootObject();
    QSignalSpy chat(&console.service, &Kivo::Simulation::Service::chatMessageReceived);
    // The view must hold keyboard focus before typing, or the keys go elsewhere.
    QVERIFY(SceneItems::takeKeyboard(console.console.data(), view));
    SceneItems::click(view, SceneItems::named(root, "stanzaInput"));
    QTest::keyClicks(view, "<message from=\"bob@console.example\"><body>typed</body></message>");
    // The receive button feeds the typed stanza in as if it came from the server, and the service
    // reports the body as argument 1 of chatMessageReceived.
    SceneItems::click(view, SceneItems::named(root, "receiveButton"));
    QTRY_COMPARE(chat.size(), 1);
    QCOMPARE(chat.first().at(1).toString(), QString("typed"));
    QVERIFY(rows(*console.console).last().startsWith("RECEIVED:  "));

    // Ctrl+Shift+C clears the list.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Polled, since the list may empty only after the key event has returned.
    QTRY_COMPARE(rows(*console.console).size(), 0);
}

void XmppDebugConsoleTest::everyControlShowsInsideTheWindow_data()
{
    QTest::addColumn<QString>("language");
    // The English row passes an empty language.
    QTest::newRow("English") << QString();
    QTest::newRow("German") << "de";
}

// The list, the field, the four buttons and the five boxes all show within the window's
// 800 by 600 pixels, "Keep window top most" too, in any language.
void XmppDebugConsoleTest::everyControlShowsInsideTheWindow()
{
    QFETCH(QString, language);
    TestSupport::Environment env;
    // Installed before the console is built and kept until the test ends.
    const TestSupport::InstalledLanguage installed(TEST_TRANSLATIONS, language);
    QVERIFY(installed.isValid());
    Console console;
    QQuickWidget* view = console.console->view();
    QVERIFY(QTest::qWaitForWindowExposed(console.console.data()));
    QCOMPARE(view->size(), QSize(800, 600));
    // A rectangle from 0,0 over the whole view; each control's scene rectangle must fit entirely
    // inside it.
    const QRectF window(QPointF(), QSizeF(view->size()));
    for (const char* name : {"trafficList", "stanzaInput", "sendButton", "receiveButton", "runScriptButton", "closeButton",
                             "vcardFilter", "privateStorageFilter", "discoFilter", "pubsubFilter", "topMostBox"}) {
        QQuickItem* item = SceneItems::named(view->rootObject(), name);
        // A missing or hidden control fails, with its name as the message.
        QVERIFY2(item && SceneItems::shown(item), name);
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QVERIFY2(window.contains(box), qPrintable(QString("%1 at %2,%3 %4x%5").arg(name).arg(box.x()).arg(box.y())
                                                      .arg(box.width()).arg(box.height())));
    }
}

void XmppDebugConsoleTest::withoutClientTheConsoleStaysHidden()
{
    TestSupport::Environment env;
    // With no client, connectAndShow must return false, leave the window hidden and log that the
    // console is not ready.
    XmppDebugConsole console(nullptr, nullptr);
    QVERIFY(!console.connectAndShow());
    QVERIFY(!console.isVisible());
    QVERIFY(env.logs().contains("Xmpp debug console is not ready for action."));
}

void XmppDebugConsoleTest::signOutClosesTheConsole()
{
    TestSupport::Environment env;
    Console console;
    QVERIFY(console.console->isVisible());
    console.console->closeOnSignOut();
    QVERIFY(env.logs().contains("App signed out, closing debug window."));
    // The console must be deleted after closeOnSignOut, and QTRY polls until the QPointer reads
    // null.
    QTRY_VERIFY(!console.console);
}

QTEST_MAIN(XmppDebugConsoleTest)
#include "tst_xmpp_debug_console.moc"
