/*
 * Tests the two screen-share viewer items against stub collaboration back ends. ViewShareZyn takes
 * a WebcollabZyn, sends it the view size and turns delivered frames into painted images and start
 * and stop signals. ViewShare follows the older controller and session and creates a TFrameViewer
 * widget only for a share presented by someone else. It resizes and restyles that widget and ends
 * the share when the item goes away. Each test gets a fresh environment and a QML view loaded from
 * share_viewers.qml in init, and cleanup destroys both, the view first.
 */
#include "libqml/items/item_widget_host.h"
#include "libqml/items/viewshare.h"
#include "libqml/items/viewsharezyn.h"
#include "libqml/utils/style.h"
#include "libqml/window/qml_view.h"

#include "../qml_test_setup.h"
#include "support/test_environment.h"

#include <Kivo/Webcollab/TAppShare.h>
#include <Kivo/Webcollab/TAppShareMgr.h>
#include <Kivo/Webcollab/TFrameViewer.h>
#include <Kivo/Webcollab/TSessionMgr.h>
#include <Kivo/Webcollab/WebcollabControllerOld.h>
#include <Kivo/Webcollab/WebcollabZyn.h>

#include <QPainter>
#include <QQuickItem>
#include <QtTest>

using namespace Kivo::Webcollab;

namespace {

// The session user; a share whose presenter is LocalUser counts as the user's own.
const QString LocalUser = QStringLiteral("me");
const QString OtherUser = QStringLiteral("alice");

// One collaboration of the older service with a share of context "ctx".
struct OldCollaboration
{
    // Builds a session for LocalUser, registers one content item of context "ctx" and makes it the
    // current view. It then starts share "share-1" for that context with the given presenter, so
    // an item created afterwards finds a share already running.
    explicit OldCollaboration(const QString& presenter)
        : session(TSessionUser(LocalUser))
        , content(QStringLiteral("content-1"), QStringLiteral("ctx"), presenter)
    {
        controller.addContentItem(content);
        controller.setCurrentViewId(content.id());
        share = controller.shareManager()->startShare(content.contextId(), QStringLiteral("share-1"), presenter);
    }

    TSessionMgr session;
    WebcollabControllerOld controller;
    TContentItem content;
    // Guarded so tests can see the share deleted when the viewer goes away.
    QPointer<TAppShare> share;
};

} // namespace

class ShareViewersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void zynWithoutCollaborationStops();
    void zynStartsOnTheFirstFrameOnly();
    void zynResizeReportsTheViewSize();
    void zynFramePlacement_data();
    void zynFramePlacement();
    void othersShareGetsAViewer();
    void ownShareGetsNoViewer();
    void pendingContentWaitsForTheSession();
    void closingEndsTheSessionOfOthersOnly_data();
    void closingEndsTheSessionOfOthersOnly();

private:
    QML::ViewShare* showViewShare();

    // Recreated per test in init, so nothing carries over between test functions.
    QScopedPointer<TestSupport::Environment> m_Env;
    QScopedPointer<QML::View> m_View;
};

void ShareViewersTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void ShareViewersTest::init()
{
    m_Env.reset(new TestSupport::Environment);
    m_View.reset(new QML::View);
    m_View->setSource(QUrl(QStringLiteral("qrc:/qmlitems/share_viewers.qml")));
    // A null root object means the QML failed to load, and the item helpers below would have no
    // parent.
    QVERIFY(m_View->rootObject());
    m_View->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_View.data()));
}

void ShareViewersTest::cleanup()
{
    // The view goes first so the items and viewers under it are gone before the environment is
    // torn down.
    m_View.reset();
    m_Env.reset();
}

QML::ViewShare* ShareViewersTest::showViewShare()
{
    // Parented to the scene root, so the view deletes it in cleanup unless a test deletes it
    // first. The 200×100 size is what the viewer widget is expected to match.
    auto* view = new QML::ViewShare(m_View->rootObject());
    view->setSize(QSizeF(200, 100));
    return view;
}

void ShareViewersTest::zynWithoutCollaborationStops()
{
    QML::ViewShareZyn viewer;
    QSignalSpy stopped(&viewer, &QML::ViewShareZyn::shareStopped);
    // Null, or an object that is not a WebcollabZyn, each emit shareStopped and leave no
    // collaboration set.
    viewer.setWebCollab(nullptr);
    QCOMPARE(stopped.count(), 1);
    QObject notACollaboration;
    viewer.setWebCollab(&notACollaboration);
    QCOMPARE(stopped.count(), 2);
    QVERIFY(!viewer.webcollab());
}

void ShareViewersTest::zynStartsOnTheFirstFrameOnly()
{
    // Uses the viewer instance the QML scene exposes, so the scene's own "starts" counter can be
    // checked too.
    QObject* scene = m_View->rootObject()->property("zyn").value<QObject*>();
    auto* viewer = qobject_cast<QML::ViewShareZyn*>(scene);
    QVERIFY(viewer);
    WebcollabZyn collaboration;
    QSignalSpy started(viewer, &QML::ViewShareZyn::shareStarted);
    QSignalSpy stopped(viewer, &QML::ViewShareZyn::shareStopped);
    viewer->setWebCollab(&collaboration);
    // Attaching a collaboration must not emit a stop.
    QCOMPARE(stopped.count(), 0);

    QImage frame(10, 10, QImage::Format_RGB32);
    frame.fill(Qt::red);
    collaboration.deliverFrame(frame);
    frame.fill(Qt::blue);
    collaboration.deliverFrame(frame);
    // Only the first frame starts the share; later frames just replace the image, so the blue one
    // is kept.
    QCOMPARE(started.count(), 1);
    QCOMPARE(viewer->frame().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(m_View->rootObject()->property("starts").toInt(), 1);

    collaboration.stop();
    QCOMPARE(stopped.count(), 1);
}

void ShareViewersTest::zynResizeReportsTheViewSize()
{
    QML::ViewShareZyn viewer;
    WebcollabZyn collaboration;
    viewer.setWebCollab(&collaboration);
    QSignalSpy ratio(&viewer, &QML::ViewShareZyn::aspectRatioChanged);
    // The view size is passed on to the collaboration, and 640/480 = 1.3333 is the ratio.
    viewer.resizeViewShare(640, 480);
    QCOMPARE(collaboration.viewSize(), QSize(640, 480));
    QCOMPARE(qRound(viewer.aspectRatio() * 10000), 13333);
    viewer.resizeViewShare(320, 240);
    // 320×240 has the same ratio, so only the first resize emitted a change.
    QCOMPARE(ratio.count(), 1);
    QCOMPARE(collaboration.viewSize(), QSize(320, 240));

    // A collapsed view has no ratio to speak of.
    viewer.resizeViewShare(320, 0);
    QCOMPARE(qRound(viewer.aspectRatio() * 10000), 13333);
    QCOMPARE(collaboration.viewSize(), QSize(320, 240));
}

void ShareViewersTest::zynFramePlacement_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("framePixel");
    // In a 100×100 view, 50×21 is centred at ((100 − 50) / 2, (100 − 21) / 2) = (25, 39), with the
    // 0.5 dropped.
    QTest::newRow("smaller is centred") << QSize(50, 21) << QPoint(25, 39) << QPoint(50, 50);
    // A frame larger on both axes is drawn from the top left and clipped.
    QTest::newRow("larger is clipped") << QSize(300, 300) << QPoint(0, 0) << QPoint(99, 99);
    // 150 wide is clipped to x 0 but 50 high is centred at y 25.
    QTest::newRow("wider only") << QSize(150, 50) << QPoint(0, 25) << QPoint(0, 25);
}

void ShareViewersTest::zynFramePlacement()
{
    QFETCH(QSize, frame);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, framePixel);
    QCOMPARE(QML::ViewShareZyn::frameOrigin(frame, QSizeF(100, 100)), origin);

    QML::ViewShareZyn viewer;
    viewer.setSize(QSizeF(100, 100));
    QImage image(frame, QImage::Format_RGB32);
    image.fill(Qt::green);
    viewer.shareImageReady(image);
    QImage canvas(100, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    viewer.paint(&painter);
    painter.end();
    QCOMPARE(canvas.pixelColor(framePixel), QColor(Qt::green));
    // Just outside the frame's left and top edges the canvas must stay transparent, which shows
    // the frame was not stretched.
    if (origin.x() > 0)
        QCOMPARE(canvas.pixelColor(origin.x() - 1, framePixel.y()).alpha(), 0);
    if (origin.y() > 0)
        QCOMPARE(canvas.pixelColor(framePixel.x(), origin.y() - 1).alpha(), 0);
}

void ShareViewersTest::othersShareGetsAViewer()
{
    OldCollaboration collaboration(OtherUser);
    // The test makes the session hold the floor before the item looks for its content.
    collaboration.session.setHoldsFloor(true);
    QML::ViewShare* view = showViewShare();
    QSignalSpy started(view, &QML::ViewShare::shareStarted);
    // The viewer is created asynchronously, so the test waits up to five seconds for the start.
    QVERIFY(started.wait(5000));

    TFrameViewer* viewer = view->viewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->objectName(), QStringLiteral("MyShare"));
    QCOMPARE(viewer->shareId(), QStringLiteral("share-1"));
    // The viewer comes up in zoom mode 1, active, and as a child widget of the QML view.
    QCOMPARE(viewer->zoomMode(), 1);
    QVERIFY(viewer->isActive());
    QCOMPARE(viewer->parentWidget(), m_View.data());
    QCOMPARE(viewer->size(), QSize(200, 100));
    // The pane grows: the picture with it.
    view->setSize(QSizeF(320, 180));
    QCOMPARE(viewer->size(), QSize(320, 180));
    // The whole palette follows the style's dark background, also when the style changes.
    QML::Style* style = QML::Style::instance();
    QVERIFY(style);
    // Compares four roles against a palette built from one colour, so the widget must derive its
    // whole palette from the background colour.
    const auto followsTheStyle = [viewer](const QColor& background) {
        const QPalette expected(background);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::WindowText, QPalette::Light}) {
            if (viewer->palette().color(role) != expected.color(role))
                return false;
        }
        return true;
    };
    QVERIFY(followsTheStyle(style->color(QStringLiteral("darkBackground"))));
    // Changing the style colour must reach a viewer that already exists.
    style->setColor(QStringLiteral("darkBackground"), QStringLiteral("#102030"));
    QVERIFY(followsTheStyle(QColor(0x10, 0x20, 0x30)));
    // Restores the shared style so later tests see the default colours.
    style->setDefaults();
    // Starting the viewer asks the share for one baseline.
    QCOMPARE(collaboration.share->baselineRequests(), 1);
    QCOMPARE(collaboration.session.activeContent().id(), collaboration.content.id());

    QSignalSpy ratio(view, &QML::ViewShare::aspectRatioChanged);
    view->resizeViewShare(300, 150);
    QCOMPARE(ratio.count(), 1);
    // 300/150 = 2.0.
    QCOMPARE(view->aspectRatio(), 2.0);

    // Going away stops the share it showed.
    QPointer<TFrameViewer> guard(viewer);
    // Deleting the item must delete the widget and the share, and leave the share manager stopped.
    delete view;
    QVERIFY(guard.isNull());
    QVERIFY(collaboration.share.isNull());
    QVERIFY(!collaboration.controller.shareManager()->isRunning());
}

void ShareViewersTest::ownShareGetsNoViewer()
{
    OldCollaboration collaboration(LocalUser);
    QML::ViewShare* view = showViewShare();
    QSignalSpy started(view, &QML::ViewShare::shareStarted);
    // The item looks for its content once the event loop turns.
    QCoreApplication::processEvents();
    QCOMPARE(started.count(), 0);
    QVERIFY(!view->viewer());
    // For one's own share there is no viewer, and no baseline is requested.
    QCOMPARE(collaboration.share->baselineRequests(), 0);

    QSignalSpy ratio(view, &QML::ViewShare::aspectRatioChanged);
    view->resizeViewShare(300, 150);
    QCOMPARE(ratio.count(), 0);
    // With no viewer, resizes leave the ratio at 0 and emit nothing.
    QCOMPARE(view->aspectRatio(), 0.0);
}

void ShareViewersTest::pendingContentWaitsForTheSession()
{
    OldCollaboration collaboration(OtherUser);
    // With no current view the item has nothing to show until the session opens content.
    collaboration.controller.setCurrentViewId(QString());
    QML::ViewShare* view = showViewShare();
    QSignalSpy started(view, &QML::ViewShare::shareStarted);
    QCoreApplication::processEvents();
    QCOMPARE(started.count(), 0);

    // A content of a context without a share shows nothing and the item waits on.
    collaboration.session.openContent(TContentItem(QStringLiteral("content-0"), QStringLiteral("none"), OtherUser));
    QCOMPARE(started.count(), 0);
    QVERIFY(!view->viewer());

    // Opening the content of the running share starts the viewer at once, with no event loop turn
    // needed.
    collaboration.session.openContent(collaboration.content);
    QCOMPARE(started.count(), 1);
    QVERIFY(view->viewer());
}

void ShareViewersTest::closingEndsTheSessionOfOthersOnly_data()
{
    QTest::addColumn<QString>("closedBy");
    QTest::addColumn<int>("endSessions");
    // Only a close by another presenter also emits endSession; a close by the local user does not.
    QTest::newRow("other presenter") << OtherUser << 1;
    QTest::newRow("local presenter") << LocalUser << 0;
}

void ShareViewersTest::closingEndsTheSessionOfOthersOnly()
{
    QFETCH(QString, closedBy);
    QFETCH(int, endSessions);
    OldCollaboration collaboration(OtherUser);
    QML::ViewShare* view = showViewShare();
    QSignalSpy started(view, &QML::ViewShare::shareStarted);
    QVERIFY(started.wait(5000));
    QSignalSpy stopped(view, &QML::ViewShare::shareStopped);
    QSignalSpy ended(view, &QML::ViewShare::endSession);

    collaboration.session.closeContent(TContentItem(QStringLiteral("content-1"), QStringLiteral("ctx"), closedBy));
    // Either way the share stops once and the viewer stays but is inactive.
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(ended.count(), endSessions);
    QVERIFY(!view->viewer()->isActive());

    // Stopping the share in the controller afterwards emits a second stop.
    collaboration.controller.stopShare();
    QCOMPARE(stopped.count(), 2);
}

QTEST_MAIN(ShareViewersTest)
#include "tst_share_viewers.moc"
