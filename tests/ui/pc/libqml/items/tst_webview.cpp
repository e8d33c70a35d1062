/*
 * Tests the QML web view item against a small HTTP server that runs in the same process, so that
 * every load stays on the local machine. init() gives each test a fresh test environment, page
 * server and view, and it finds the web item through the scene's root object. cleanup() destroys
 * them in the reverse order. PageServer counts the requests it gets for each path, which lets a
 * test tell whether a load really reached the network. BrowserStub takes the place of the system
 * browser for http links. loadAndWait starts a load and blocks until whichever signal the test
 * names, finished or failed.
 */
#include "web/webview.h"
#include "libqml/web_module.h"
#include "libqml/window/qml_view.h"

#include "../qml_test_setup.h"
#include "support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebFrame>
#include <QWebSettings>
#include <QWheelEvent>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Serves fixed pages on 127.0.0.1 and counts the requests of each path.
class PageServer : public QObject
{
    Q_OBJECT

public:
    // Connects before listening and listens on the loopback interface with no port given, so the
    // system picks a free one. url() reads that port back, so no test hard-codes it.
    PageServer()
    {
        connect(&m_Server, &QTcpServer::newConnection, this, &PageServer::onConnection);
        m_Server.listen(QHostAddress::LocalHost);
    }

    // The path must start with "/"; for example, url("/page") puts the server's current port
    // between the loopback host and "/page".
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_Server.serverPort()).arg(path));
    }

    // Returns 0 for a path that was never asked for, because QHash::value default-constructs the
    // int. Paths answered with 404 are counted as well.
    int requests(const QString& path) const { return m_Requests.value(path); }

private:
    void onConnection()
    {
        // Takes every queued connection in one call, because several can arrive before the signal
        // is handled.
        while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
            // Each socket deletes itself on disconnect. Its partial request, if any, stays in
            // m_Pending under the now-dead pointer.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // A request can arrive over several readyRead calls, so the bytes collect per socket until the
    // blank line that ends the headers. Any body is ignored.
    void answer(QTcpSocket* socket)
    {
        m_Pending[socket] += socket->readAll();
        const QByteArray request = m_Pending.value(socket);
        if (!request.contains("\r\n\r\n"))
            return;
        m_Pending.remove(socket);
        // The path is the second space-separated token of the request line: "GET /page HTTP/1.1"
        // gives "/page". A query string would stay part of the key.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        ++m_Requests[path];
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray extraHeaders;
        // "/redirect" answers 302 with a relative Location, and the view follows it to "/page".
        // That request is what pageGoesOnlyWhereItIsSent counts.
        if (path == QLatin1String("/redirect")) {
            status = "302 Found";
            extraHeaders = "Location: /page\r\n";
        } else if (path == QLatin1String("/page")) {
            // The title "Page" is what the tests compare against. The link without a scheme fills
            // the top 40 pixels. The 3000-pixel block makes the page tall enough to scroll, which
            // lets the wheel test show that it did not.
            body = "<html><head><title>Page</title></head><body style='margin:0'>"
                   "<a id='bare' href='www.example.invalid/help' style='display:block;height:40px'>help</a>"
                   "<div style='height:3000px'>tall</div></body></html>";
        } else {
            // Every other path gets a 404 with a rendered body. httpErrorFailsTheLoad looks for
            // the word "missing" in that body.
            status = "404 Not Found";
            body = "<html><body>missing</body></html>";
        }
        // Content-Length marks where the body ends. "Connection: close" together with the
        // disconnect below means each connection carries exactly one request, so m_Pending never
        // holds two requests for one socket.
        socket->write("HTTP/1.1 " + status + "\r\n" + extraHeaders + "Content-Type: text/html\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_Server;
    QHash<QString, int> m_Requests;
    QHash<QTcpSocket*, QByteArray> m_Pending;
};

// Stands in for the system browser.
class BrowserStub : public QObject
{
    Q_OBJECT

public:
    // URLs in the order they were handed over.
    QList<QUrl> opened;

public slots:
    // setUrlHandler names this slot by its string, so it has to stay a slot called open that takes
    // a QUrl.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class WebViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // First: the web engine's folders are set by the first page of the run, in this test's
    // data folder.
    void webEngineFilesStayInTheProgramsFolders();
    void sameUrlLoadsOnce();
    void anEmptyUrlLoadsABlankPage();
    void httpErrorFailsTheLoad();
    void schemeLessLinkOpensInTheBrowser();
    void wheelIsReportedNotScrolled();
    void newWindowNeedsComponentAndParent();
    void scriptSeesTheWindowObjects();
    void pageGoesOnlyWhereItIsSent();
    void menusOfferOnlyTheirEntries();
    void heuristicZoomFitsTheClickedBlock();
    void keysReachThePage();
    void pressHeldWithinTheDragDistanceTakesTheMouse_data();
    void pressHeldWithinTheDragDistanceTakesTheMouse();

private:
    void loadAndWait(const QUrl& url, const char* signal);

    // Owned here and dropped by cleanup() in the order view, server, environment, so the view is
    // gone before the server it loads from.
    QScopedPointer<TestSupport::Environment> m_Env;
    QScopedPointer<PageServer> m_Server;
    QScopedPointer<QML::View> m_View;
    // Not owned. It belongs to m_View's scene, so it dangles once cleanup() resets the view, and
    // init() fetches it again for each test.
    QDeclarativeWebView2* m_Web = nullptr;
};

void WebViewTest::initTestCase()
{
    // Runs once, before init() builds the first view.
    QmlTestSetup::prepare();
    // The scenes here are made without the windows that load the web module first.
    QVERIFY(Web::module());
}

void WebViewTest::init()
{
    m_Env.reset(new TestSupport::Environment);
    m_Server.reset(new PageServer);
    m_View.reset(new QML::View);
    // The scene exposes the web item through a root property named "web". qobject_cast gives null
    // if that property holds any other type, and the QVERIFY below catches that.
    m_View->setSource(QUrl(QStringLiteral("qrc:/qmlitems/web_view.qml")));
    QVERIFY(m_View->rootObject());
    m_Web = qobject_cast<QDeclarativeWebView2*>(m_View->rootObject()->property("web").value<QObject*>());
    QVERIFY(m_Web);
    // Shown and exposed before any test clicks, types or sends wheel events at view coordinates.
    m_View->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_View.data()));
}

void WebViewTest::cleanup()
{
    m_View.reset();
    m_Server.reset();
    m_Env.reset();
}

void WebViewTest::loadAndWait(const QUrl& url, const char* signal)
{
    // The spy exists before setUrl, so a signal emitted during the call is still counted. Taking
    // the signal as a SIGNAL() string lets callers wait for either loadFinished or loadFailed.
    QSignalSpy done(m_Web, signal);
    m_Web->setUrl(url);
    QVERIFY(done.wait(10000));
}

void WebViewTest::webEngineFilesStayInTheProgramsFolders()
{
    // The path of this test's own data folder. The web engine's folders were set from it when the
    // first page of the run loaded.
    const QString data = m_Env->dataPath();
    // The web engine's files go to the cache folder, here "cache" in the data folder; nothing
    // goes to the desktop's data folder when the program's is elsewhere.
    QCOMPARE(QWebSettings::iconDatabasePath(), data + "/cache/WebpageIcons.db");
    QCOMPARE(QWebSettings::offlineWebApplicationCachePath(), data + "/cache");
    QCOMPARE(QWebSettings::globalSettings()->localStoragePath(), data + "/cache/LocalStorage");
    // QTRY_VERIFY, because the icon database file is written to disk some time after the settings
    // name it.
    QTRY_VERIFY(QFile::exists(data + "/cache/WebpageIcons.db"));
    QVERIFY(!QFile::exists(data + "/WebpageIcons.db"));
    // The desktop's writable data folder for this application, which must not receive a copy of
    // the icon database.
    const QString desktopData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(!QFile::exists(desktopData + "/WebpageIcons.db"));
}

void WebViewTest::sameUrlLoadsOnce()
{
    QSignalSpy started(m_Web, &QDeclarativeWebView2::loadStarted);
    loadAndWait(m_Server->url("/page"), SIGNAL(loadFinished()));
    QCOMPARE(m_Web->status(), QDeclarativeWebView2::Ready);
    QCOMPARE(m_Web->title(), QStringLiteral("Page"));
    QCOMPARE(m_Web->url(), m_Server->url("/page"));

    // Setting the same address again must not start a load. processEvents lets any queued load
    // begin before the count is checked: one start, one request.
    m_Web->setUrl(m_Server->url("/page"));
    QCoreApplication::processEvents();
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_Server->requests("/page"), 1);

    // Refreshing asks for the same address again on purpose.
    QSignalSpy refreshed(m_Web, &QDeclarativeWebView2::loadFinished);
    // Unlike setUrl with the same address, refresh() reloads it, which the server's count of 2
    // confirms.
    m_Web->refresh();
    QVERIFY(refreshed.wait(10000));
    QCOMPARE(m_Server->requests("/page"), 2);
}

void WebViewTest::anEmptyUrlLoadsABlankPage()
{
    loadAndWait(m_Server->url("/page"), SIGNAL(loadFinished()));
    QSignalSpy urlChanged(m_Web, &QDeclarativeWebView2::urlChanged);
    QSignalSpy finished(m_Web, &QDeclarativeWebView2::loadFinished);
    // An empty URL puts about:blank in the frame, yet the item reports an empty url and title and
    // the status Null. urlChanged fires once.
    m_Web->setUrl(QUrl());
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(m_Web->page()->mainFrame()->url(), QUrl(QStringLiteral("about:blank")));
    QVERIFY(m_Web->url().isEmpty());
    QVERIFY(m_Web->title().isEmpty());
    QCOMPARE(m_Web->status(), QDeclarativeWebView2::Null);
    QCOMPARE(urlChanged.count(), 1);
}

void WebViewTest::httpErrorFailsTheLoad()
{
    // A 404 ends in loadFailed and never in loadFinished, even though the error body is shown and
    // the status is Ready.
    QSignalSpy finished(m_Web, &QDeclarativeWebView2::loadFinished);
    loadAndWait(m_Server->url("/missing"), SIGNAL(loadFailed()));
    QCOMPARE(finished.count(), 0);
    // The error page did render.
    QCOMPARE(m_Web->status(), QDeclarativeWebView2::Ready);
    QVERIFY(m_Web->html().contains(QStringLiteral("missing")));

    // After a failure the same address is tried again.
    loadAndWait(m_Server->url("/missing"), SIGNAL(loadFailed()));
    // Unlike an address that loaded, an address that failed is not skipped when it is set again.
    // The server sees it twice.
    QCOMPARE(m_Server->requests("/missing"), 2);
}

void WebViewTest::schemeLessLinkOpensInTheBrowser()
{
    BrowserStub browser;
    // While this handler is registered, QDesktopServices sends http URLs to the stub instead of
    // the system browser.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    m_Web->page()->mainFrame()->setHtml(
        QStringLiteral("<a id='bare' href='www.example.invalid/help' style='display:block;height:40px'>help</a>"));
    // Waits for layout, so that the point (10, 10) falls inside the 40-pixel-high link block.
    QTRY_VERIFY(m_Web->page()->mainFrame()->contentsSize().height() > 0);

    const QPoint link(10, 10);
    QTest::mouseClick(m_View.data(), Qt::LeftButton, Qt::NoModifier, link);
    QTRY_COMPARE(browser.opened.size(), 1);
    QVERIFY(browser.opened.first().toString().startsWith(QStringLiteral("http://")));
    QVERIFY(browser.opened.first().toString().endsWith(QStringLiteral("www.example.invalid/help")));
    // The view stays on its own page.
    QVERIFY(m_Web->url().isEmpty());

    // A link that arrives without any scheme gets one.
    browser.opened.clear();
    QMetaObject::invokeMethod(m_Web->page(), "linkClicked", Q_ARG(QUrl, QUrl(QStringLiteral("www.example.invalid"))));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.invalid"))});
    // Removed so that later tests' http URLs are not routed to this stub, which is destroyed when
    // the function returns.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void WebViewTest::wheelIsReportedNotScrolled()
{
    loadAndWait(m_Server->url("/page"), SIGNAL(loadFinished()));
    QSignalSpy wheel(m_Web, &QDeclarativeWebView2::wheel);
    const QPoint over(100, 100);
    // An angleDelta of (0, -120) is one notch of the wheel turned down.
    QWheelEvent event(over, m_View->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the spy can be read right away. The item reports the delta
    // and Qt::Vertical, and the 3000-pixel page stays at scroll position 0.
    QCoreApplication::sendEvent(m_View.data(), &event);
    QCOMPARE(wheel.count(), 1);
    QCOMPARE(wheel.first().at(0).toInt(), -120);
    QCOMPARE(wheel.first().at(1).toInt(), int(Qt::Vertical));
    QCOMPARE(m_Web->page()->mainFrame()->scrollPosition(), QPoint(0, 0));
    QCOMPARE(m_Web->evaluateJavaScript(QStringLiteral("window.scrollY")).toInt(), 0);
}

void WebViewTest::newWindowNeedsComponentAndParent()
{
    // With no newWindowComponent, createWindow gives null.
    QVERIFY(!m_Web->createWindow(QWebPage::WebBrowserWindow));
    QQmlComponent component(m_View->engine());
    component.setData("import QtQuick 2.15\nimport Torvex 1.0\nItem { WebView2 { objectName: \"popup\" } }", QUrl());
    m_Web->setNewWindowComponent(&component);
    // With a component but no newWindowParent, it still gives null and logs the warning checked
    // below.
    QVERIFY(!m_Web->createWindow(QWebPage::WebBrowserWindow));
    QVERIFY(m_Env->logs().contains("WebView::newWindowParent not set - WebView::newWindowComponent ignored"));

    m_Web->setNewWindowParent(m_View->rootObject());
    // With both set, a modal dialog is still refused, and only a browser window gets a view made
    // from the component.
    QVERIFY(!m_Web->createWindow(QWebPage::WebModalDialog));
    QDeclarativeWebView2* created = m_Web->createWindow(QWebPage::WebBrowserWindow);
    QVERIFY(created);
    QCOMPARE(created->objectName(), QStringLiteral("popup"));
    // The created WebView2 sits inside the component's root Item, and that Item is placed under
    // the new window parent; hence the two steps up.
    QCOMPARE(created->parentItem()->parentItem(), m_View->rootObject());
}

void WebViewTest::scriptSeesTheWindowObjects()
{
    loadAndWait(m_Server->url("/page"), SIGNAL(loadFinished()));
    // "bridge" is an object the page's script finds on window after loading; its greeting reads
    // "hello".
    QCOMPARE(m_Web->evaluateJavaScript(QStringLiteral("bridge.greeting")).toString(), QStringLiteral("hello"));
    QCOMPARE(m_Web->evaluateJavaScript(QStringLiteral("document.title")).toString(), QStringLiteral("Page"));
    QVERIFY(!m_Web->page()->settings()->testAttribute(QWebSettings::JavaEnabled));
    QVERIFY(m_Web->settingsObject()->javascriptEnabled());
    // The default font size set on the item's settings object reaches the page's QWebSettings.
    m_Web->settingsObject()->setDefaultFontSize(21);
    QCOMPARE(m_Web->page()->settings()->fontSize(QWebSettings::DefaultFontSize), 21);
}

void WebViewTest::pageGoesOnlyWhereItIsSent()
{
    // A configured address may redirect, and the view follows it.
    loadAndWait(m_Server->url("/redirect"), SIGNAL(loadFinished()));
    QCOMPARE(m_Web->title(), QStringLiteral("Page"));
    QCOMPARE(m_Server->requests("/page"), 1);

    // The page's own script cannot take the view to another site.
    QUrl elsewhere = m_Server->url("/other");
    // Same server and port under a different host name. The view refuses the navigation, logs it,
    // and the server never sees "/other".
    elsewhere.setHost(QStringLiteral("localhost"));
    m_Web->evaluateJavaScript(QStringLiteral("window.location.href = '%1'").arg(elsewhere.toString()));
    // QTRY_VERIFY, because the navigation the script asks for is handled after evaluateJavaScript
    // returns.
    QTRY_VERIFY(m_Env->logs().contains(QStringLiteral("Refused navigation to ")));
    QCOMPARE(m_Server->requests("/other"), 0);
    QCOMPARE(m_Web->title(), QStringLiteral("Page"));
}

void WebViewTest::menusOfferOnlyTheirEntries()
{
    loadAndWait(m_Server->url("/page"), SIGNAL(loadFinished()));
    // Reads the texts of the open popup's actions and then closes the popup, so the next check
    // does not find the previous menu. If no popup is open, it returns an empty list.
    const auto entries = [] {
        QStringList texts;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (const QAction* action : popup->actions())
                texts << action->text();
            popup->close();
        }
        return texts;
    };

    // Nothing is selected yet, so the page's menu offers Select All alone.
    QTest::mouseClick(m_View.data(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(entries(), QStringList{m_Web->selectAllAction()->text()});

    // The view's own menu, opened from code, holds only a Refresh entry.
    m_Web->showMenu();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(entries(), QStringList{QStringLiteral("Refresh")});
}

void WebViewTest::heuristicZoomFitsTheClickedBlock()
{
    QSignalSpy loaded(m_Web->page(), &QWebPage::loadFinished);
    m_Web->setHtml(QStringLiteral("<body style='margin:0'><div style='width:400px'>"
                                  "<div style='position:absolute;left:100px;top:40px;width:50px;height:50px'>x</div>"
                                  "</div></body>"));
    // setHtml can finish loading before the spy's wait starts, so a count already above 0 also
    // passes.
    QVERIFY(loaded.count() > 0 || loaded.wait(5000));
    m_Web->setPreferredWidth(400);
    m_Web->setPreferredHeight(300);
    QSignalSpy zoomTo(m_Web, &QDeclarativeWebView2::zoomTo);

    // (110, 50) lies inside the block, which spans x 100–150 and y 40–90. The item emits zoomTo
    // with scale 4 and the block's centre scaled by it: (100+25)×4 = 500 and (40+25)×4 = 260. It
    // returns true.
    QVERIFY(m_Web->heuristicZoom(110, 50, 4.0));
    QCOMPARE(zoomTo.count(), 1);
    QCOMPARE(zoomTo.first().at(0).toDouble(), 4.0);
    QCOMPARE(zoomTo.first().at(1).toInt(), 125 * 4);
    QCOMPARE(zoomTo.first().at(2).toInt(), 65 * 4);

    // Zoomed nearly that far (a step of 1.2 or less is not worth it), or as far: nothing to do.
    for (const qreal scale : {3.4, 4.0}) {
        // At scale 3.4 the step would be 4.0/3.4 ≈ 1.18, which is at most 1.2. At 4.0 there is no
        // step at all. Either way it returns false and emits nothing.
        m_Web->setContentsScale(scale);
        QVERIFY(!m_Web->heuristicZoom(110, 50, 4.0));
        QCOMPARE(zoomTo.count(), 1);
    }
}

// What the user types goes into the page's field, key down and key up.
void WebViewTest::keysReachThePage()
{
    QSignalSpy loaded(m_Web->page(), &QWebPage::loadFinished);
    m_Web->setHtml(QStringLiteral("<body><input id='field' onkeyup='window.ups = (window.ups || 0) + 1'></body>"));
    QVERIFY(loaded.count() > 0 || loaded.wait(5000));
    QWebFrame* frame = m_Web->page()->mainFrame();
    // The field gets the page's focus through script, and the window and item get the keyboard, so
    // that typed keys reach the field.
    frame->evaluateJavaScript(QStringLiteral("document.getElementById('field').focus()"));
    m_View->activateWindow();
    m_Web->forceActiveFocus();
    QTRY_VERIFY(m_Web->hasActiveFocus());
    QTest::keyClicks(m_View.data(), QStringLiteral("ab"));
    QTRY_COMPARE(frame->evaluateJavaScript(QStringLiteral("document.getElementById('field').value")).toString(),
                 QStringLiteral("ab"));
    // keyClicks sends a press and a release for each of the two letters, and each release runs the
    // field's onkeyup once.
    QCOMPARE(frame->evaluateJavaScript(QStringLiteral("window.ups")).toInt(), 2);
}

void WebViewTest::pressHeldWithinTheDragDistanceTakesTheMouse_data()
{
    QTest::addColumn<int>("moved");
    QTest::newRow("not moved") << 0;
    // The boundary case: a move of exactly the drag distance still counts as holding still.
    QTest::newRow("moved by the drag distance, no further") << QApplication::startDragDistance();
}

// A press held still, or moved no further than the drag distance, takes the mouse for the
// page once held (a selection, a slider).
void WebViewTest::pressHeldWithinTheDragDistanceTakesTheMouse()
{
    QFETCH(int, moved);
    // A press held for 50 ms takes the mouse for the page.
    m_Web->setPressGrabTime(50);
    QSignalSpy moves(m_Web, &QDeclarativeWebView2::mouseMoved);
    const QPoint at(100, 100);
    QTest::mousePress(m_View.data(), Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(moved, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_View.data(), &move);
    // The first move comes straight after the press, before the 50 ms have passed, so the page
    // does not receive it yet.
    QCOMPARE(moves.count(), 0);
    // Held: the next move goes to the page.
    const auto moveAgain = [this, at, moved] {
        QMouseEvent again(QEvent::MouseMove, at + QPoint(moved, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_View.data(), &again);
    };
    // Each retry of QTRY_VERIFY runs the comma expression again and sends another move at the same
    // spot, until the grab time has passed and mouseMoved reaches the spy.
    QTRY_VERIFY((moveAgain(), moves.count() > 0));
    // Released so that the press does not carry over into the next test.
    QTest::mouseRelease(m_View.data(), Qt::LeftButton, Qt::NoModifier, at);
}

QTEST_MAIN(WebViewTest)
#include "tst_webview.moc"
