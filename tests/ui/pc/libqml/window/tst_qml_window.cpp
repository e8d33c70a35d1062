/*
 * Exercises QML::Window and QML::View through Qt Test, with a fresh test environment and a
 * LimitedWindow made in init and deleted in cleanup for every case, so no case inherits another's
 * window. Scenes are small QML files that writeScene or the case itself writes into the
 * environment's data directory and loads by URL. Results are read back through root-object
 * properties, signal spies and directly sent events. Data-driven cases pair a _data function with
 * the test of the same name, which fetches its columns by name. Later cases also inspect the
 * shared engine, Qt's font and pixmap caches and the event dispatcher's timers to show what
 * closing a scene releases.
 */
#include "libqml/window/qml_window.h"

#include "../qml_test_setup.h"
#include "../scene_items.h"
#include "libqml/window/qml_view.h"
#include "libqml/window/qt_caches.h"
#include "support/test_environment.h"

#include <QAbstractEventDispatcher>
#include <QDesktopWidget>
#include <QMenu>
#include <QQmlContext>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QSGTexture>
#include <QSGTextureProvider>
#include <QFontInfo>
#include <QtGui/private/qfont_p.h>
#include <QtQuick/private/qquickpixmapcache_p.h>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>
#include <limits>

namespace {

// Gives the window fixed size bounds of 300x200 to 800x600, which sizesFromTheScene expects back
// from minimumSize and maximumSize after a load.
class LimitedWindow : public QML::Window
{
public:
    QSize minimumWindowSize() const override { return QSize(300, 200); }
    QSize maximumWindowSize() const override { return QSize(800, 600); }
};

} // namespace

class QmlWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizesFromTheScene_data();
    void sizesFromTheScene();
    void fixedWindowKeepsItsSize();
    void missingSceneFailsToLoad();
    void frameIconClick_data();
    void frameIconClick();
    void aspectRatio();
    void fullScreenKeepsTheRatioWithoutResizing();
    void openMenu();
    void publishesItselfToTheScene();
    void sceneOfAHiddenViewWaitsUntilShown_data();
    void sceneOfAHiddenViewWaitsUntilShown();
    void itemsTakeTheCursorTheyAskFor();
    void viewsShareOneEngineButNotWhatTheyPublish();
    void viewsOutlivingTheEngineLoseOnlyTheirScenes();
    void closedViewsFreeTheTexturesOfTheirImages();
    void closedScenesLeaveNoFontTrimmingBehind();
    void closedScenesLeaveNoImageExpiryBehind();
    void mouseActivityEndsIdleness();
    void sceneGoesWithAStyleThatGoesFirst();
    void scenesDrawWithTheStylesFontOrItsMetricTwin();
    void keysReachTheSceneOnceAndTabLeavesOnlyWhatItLeaves_data();
    void keysReachTheSceneOnceAndTabLeavesOnlyWhatItLeaves();

private:
    QString writeScene(const QString& rootProperties) const;

    // Remade in init for each case and released in cleanup only after the window is gone.
    QScopedPointer<TestSupport::Environment> m_Env;
    // A QPointer, so cleanup's delete does nothing if the window has already deleted itself, for
    // instance through WA_DeleteOnClose.
    QPointer<LimitedWindow> m_Window;
};

void QmlWindowTest::initTestCase()
{
    // Runs once, before the first init.
    QmlTestSetup::prepare();
}

void QmlWindowTest::init()
{
    m_Env.reset(new TestSupport::Environment);
    m_Window = new LimitedWindow;
}

void QmlWindowTest::cleanup()
{
    // The window goes first, the reverse of init, so it never outlives the environment it was made
    // with.
    delete m_Window;
    m_Env.reset();
}

// Every call overwrites the same Scene.qml, so a second call replaces the first scene; "width:
// 450" becomes the file "import QtQuick 2.15\nItem { width: 450 }", returned as a file URL string.
QString QmlWindowTest::writeScene(const QString& rootProperties) const
{
    QFile file(m_Env->dataPath() + QStringLiteral("/Scene.qml"));
    // qFatal ends the whole run, because QVERIFY can only return from a void function and this one
    // returns a QString.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the scene");
    file.write(QStringLiteral("import QtQuick 2.15\nItem { %1 }\n").arg(rootProperties).toUtf8());
    return QUrl::fromLocalFile(file.fileName()).toString();
}

void QmlWindowTest::sizesFromTheScene_data()
{
    QTest::addColumn<QString>("rootProperties");
    QTest::addColumn<QSize>("size");
    // A side the scene leaves out takes the minimum's value, and each side is capped by the
    // maximum, so 900x700 becomes 800x600.
    QTest::newRow("no size: the minimum") << "" << QSize(300, 200);
    QTest::newRow("width only: height from the minimum") << "width: 450" << QSize(450, 200);
    QTest::newRow("both") << "width: 500; height: 400" << QSize(500, 400);
    QTest::newRow("bounded by the maximum") << "width: 900; height: 700" << QSize(800, 600);
}

void QmlWindowTest::sizesFromTheScene()
{
    QFETCH(QString, rootProperties);
    QFETCH(QSize, size);
    QVERIFY(m_Window->loadQML(writeScene(rootProperties)));
    m_Window->show();
    // The view inside must take the same size as the window, not only the window itself.
    QCOMPARE(m_Window->size(), size);
    QCOMPARE(m_Window->minimumSize(), QSize(300, 200));
    QCOMPARE(m_Window->maximumSize(), QSize(800, 600));
    QCOMPARE(m_Window->view()->size(), size);
}

void QmlWindowTest::fixedWindowKeepsItsSize()
{
    QVERIFY(m_Window->loadQML(writeScene(QStringLiteral("width: 500; height: 400"))));
    m_Window->show();
    m_Window->setResizable(false);
    QVERIFY(m_Window->isVisible());
    // Once the window is fixed, both bounds are pinned to its current 500x400 and the maximize
    // button hint is removed.
    QCOMPARE(m_Window->minimumSize(), QSize(500, 400));
    QCOMPARE(m_Window->maximumSize(), QSize(500, 400));
    QVERIFY(!(m_Window->windowFlags() & Qt::WindowMaximizeButtonHint));

    // Re-emitting the signal must not widen the pinned maximum again.
    emit m_Window->maximizableChanged();
    QCOMPARE(m_Window->maximumSize(), QSize(500, 400));
    // A change of any screen's size applies the limits again.
    m_Window->setMaximumSize(QSize(600, 500));
    // The argument is a screen index; the maximum set by hand just above must be put back to the
    // pinned 500x400.
    emit QApplication::desktop()->resized(1);
    QCOMPARE(m_Window->maximumSize(), QSize(500, 400));

    // Loading another scene restores the class bounds instead of pinning the new 350x250.
    QVERIFY(m_Window->loadQML(writeScene(QStringLiteral("width: 350; height: 250"))));
    QCOMPARE(m_Window->minimumSize(), QSize(300, 200));
    QCOMPARE(m_Window->maximumSize(), QSize(800, 600));
}

void QmlWindowTest::missingSceneFailsToLoad()
{
    const QString missing = QUrl::fromLocalFile(m_Env->dataPath() + QStringLiteral("/Missing.qml")).toString();
    // The warning naming the file is declared as expected before the load that raises it.
    m_Env->expectQmlWarning(QRegularExpression(QStringLiteral("Missing\\.qml")));
    QVERIFY(!m_Window->loadQML(missing));
    QVERIFY(m_Env->logs().contains(
        QStringLiteral("m_DeclarativeView->rootObject() failed. Returning from failed assertion with return value"), 4));
}

void QmlWindowTest::frameIconClick_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("onIcon");
    // The icon's area ends at offset 50,30 inclusive, so 51 across or 31 down falls outside it;
    // the right button never counts as an icon click.
    QTest::newRow("corner of the icon") << QPoint(50, 30) << int(Qt::LeftButton) << true;
    QTest::newRow("one pixel right of it") << QPoint(51, 10) << int(Qt::LeftButton) << false;
    QTest::newRow("one pixel below it") << QPoint(10, 31) << int(Qt::LeftButton) << false;
    QTest::newRow("right button") << QPoint(10, 10) << int(Qt::RightButton) << false;
}

void QmlWindowTest::frameIconClick()
{
    QFETCH(QPoint, offset);
    QFETCH(int, button);
    QFETCH(bool, onIcon);
    // Moved away from the origin so the global point and the point mapped back into the window
    // differ.
    m_Window->move(100, 80);
    QSignalSpy clicked(m_Window.data(), &QML::Window::windowFrameIconClicked);
    const QPoint global = m_Window->pos() + offset;
    QMouseEvent press(QEvent::NonClientAreaMouseButtonPress, m_Window->mapFromGlobal(global), global,
                      Qt::MouseButton(button), Qt::MouseButton(button), Qt::NoModifier);
    // Calling event directly exposes its return value, which must be true exactly when the click
    // landed on the icon.
    const bool handled = m_Window->event(&press);
    QCOMPARE(clicked.count(), onIcon ? 1 : 0);
    QCOMPARE(handled, onIcon);
}

void QmlWindowTest::aspectRatio()
{
    // Starting from 400x300, ratio 1.5 keeps the height and sets the width to 300 * 1.5 = 450.
    m_Window->resize(400, 300);
    QSignalSpy changed(m_Window.data(), &QML::Window::aspectRatioChanged);
    m_Window->setAspectRatio(1.5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_Window->size(), QSize(450, 300));
    // The same ratio again emits nothing, so the count stays at 1.
    m_Window->setAspectRatio(1.5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_Window->aspectRatio(), 1.5);

    // Ratios that give no width are stored but leave the size alone.
    for (const double ratio : {std::nan(""), -1.0, 0.0, std::numeric_limits<double>::infinity()}) {
        // The ratio is first 1.5, then NaN, -1, 0 and infinity, each differing from the one
        // before, so each emits: 1 + 4 = 5.
        m_Window->setAspectRatio(ratio);
        QCOMPARE(m_Window->size(), QSize(450, 300));
    }
    QCOMPARE(changed.count(), 5);
    // A second NaN in a row still emits and takes the count from 5 to 6, unlike the repeated 1.5
    // earlier.
    m_Window->setAspectRatio(std::nan(""));
    QCOMPARE(changed.count(), 6);
}

void QmlWindowTest::fullScreenKeepsTheRatioWithoutResizing()
{
    QSignalSpy fullscreen(m_Window.data(), &QML::Window::isFullscreenChanged);
    // Each toggle of fullscreen emits the signal once, giving 1 here and 2 after it is turned off.
    m_Window->setWantsFullscreen(true);
    QVERIFY(m_Window->wantsFullscreen());
    QVERIFY(m_Window->isFullscreen());
    QCOMPARE(fullscreen.count(), 1);
    const QSize before = m_Window->size();
    // While fullscreen the ratio is stored but the size is left as it was.
    m_Window->setAspectRatio(0.25);
    QCOMPARE(m_Window->aspectRatio(), 0.25);
    QCOMPARE(m_Window->size(), before);

    m_Window->setWantsFullscreen(false);
    QVERIFY(!m_Window->wantsFullscreen());
    QVERIFY(!m_Window->isFullscreen());
    QCOMPARE(fullscreen.count(), 2);
}

void QmlWindowTest::openMenu()
{
    // Every call is logged with what it was given.
    QPointer<QMenu> empty = new QMenu;
    // A menu with no entries is never shown and is later deleted; the log must record the call.
    m_Window->openMenu(empty);
    QVERIFY(m_Env->logs().contains(QStringLiteral("menu"), 4));
    QVERIFY(!empty->isVisible());
    // The deletion happens only once events are processed, which QTRY_VERIFY does while it polls.
    QTRY_VERIFY(empty.isNull());

    QPointer<QMenu> menu = new QMenu;
    menu->addAction(QStringLiteral("Entry"));
    m_Window->openMenu(menu);
    QVERIFY(menu->isVisible());
    // Hiding a shown menu is what leads to its deletion.
    menu->hide();
    QTRY_VERIFY(menu.isNull());

    // A null menu is accepted, and the log records "null".
    m_Window->openMenu(nullptr);
    QVERIFY(m_Env->logs().contains(QStringLiteral("null"), 4));
}

void QmlWindowTest::publishesItselfToTheScene()
{
    // The scene reads four names the window publishes into its context; complete is true only if
    // rootWindow.view is the view, the style has color names and the helper returns a non-empty
    // icon.
    QVERIFY(m_Window->loadQML(writeScene(QStringLiteral(
        "width: 320; height: 240\n"
        "property bool complete: rootWindow.view === rootView && qomxStyle.colorNames.length > 0\n"
        "    && qmlHelper.getPresenceIcon(7, false) !== \"\""))));
    QVERIFY(m_Window->view()->rootObject()->property("complete").toBool());
    // The window is also set to delete itself when closed.
    QVERIFY(m_Window->testAttribute(Qt::WA_DeleteOnClose));
}

void QmlWindowTest::sceneOfAHiddenViewWaitsUntilShown_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown: at once") << true;
    QTest::newRow("hidden: once shown") << false;
}

void QmlWindowTest::sceneOfAHiddenViewWaitsUntilShown()
{
    QFETCH(bool, shown);
    const QUrl scene(writeScene(QStringLiteral("width: 100; height: 50")));
    // A stack view, so it is destroyed at the end of each row.
    QML::View view;
    if (shown)
        view.show();
    // A shown view loads the source at once; a hidden one keeps an empty source until it is shown.
    view.setSourceWhenShown(scene);
    QCOMPARE(view.source(), shown ? scene : QUrl());
    view.show();
    // After show the load can complete later, so source and root object are polled instead of read
    // once.
    QTRY_COMPARE(view.source(), scene);
    QTRY_VERIFY(view.rootObject());
}

void QmlWindowTest::itemsTakeTheCursorTheyAskFor()
{
    QVERIFY(m_Window->loadQML(writeScene(QStringLiteral("width: 320; height: 240"))));
    QQuickItem* root = m_Window->view()->rootObject();
    // The cursor is set on the item itself, not on the window.
    m_Window->setItemCursor(root, Qt::PointingHandCursor);
    QCOMPARE(root->cursor().shape(), Qt::PointingHandCursor);
    // The null item's warning is declared as expected so it does not count against the case.
    QTest::ignoreMessage(QtWarningMsg, "WControllerView::setItemCursor invalid QGraphicsObject");
    m_Window->setItemCursor(nullptr, Qt::PointingHandCursor);
}

void QmlWindowTest::viewsShareOneEngineButNotWhatTheyPublish()
{
    // The scene reads a context property named label and compares rootWindow.view with rootView,
    // so each window's scene reports what its own view published.
    const QString scene = writeScene(QStringLiteral("width: 320; height: 240\n"
                                                    "property string said: label\n"
                                                    "property bool ownWindow: rootWindow.view === rootView"));
    LimitedWindow other;
    m_Window->view()->rootContext()->setContextProperty(QStringLiteral("label"), QStringLiteral("first"));
    other.view()->rootContext()->setContextProperty(QStringLiteral("label"), QStringLiteral("second"));
    QVERIFY(m_Window->loadQML(scene));
    QVERIFY(other.loadQML(scene));
    // Both views use one engine, the shared one, yet each has its own root context holding a
    // different label.
    QCOMPARE(m_Window->view()->engine(), other.view()->engine());
    QCOMPARE(m_Window->view()->engine(), QML::View::sharedEngine());
    const auto said = [](const QML::Window& window) { return window.view()->rootObject()->property("said").toString(); };
    QCOMPARE(said(*m_Window), QStringLiteral("first"));
    QCOMPARE(said(other), QStringLiteral("second"));
    QVERIFY(m_Window->view()->rootObject()->property("ownWindow").toBool());
    QVERIFY(other.view()->rootObject()->property("ownWindow").toBool());

    // Published later, it still reaches its own scene only.
    other.view()->rootContext()->setContextProperty(QStringLiteral("label"), QStringLiteral("changed"));
    // Changing the other view's label after loading changes only that view's scene; the shared
    // engine's root context never receives label.
    QCOMPARE(said(*m_Window), QStringLiteral("first"));
    QCOMPARE(said(other), QStringLiteral("changed"));
    QVERIFY(!QML::View::sharedEngine()->rootContext()->contextProperty(QStringLiteral("label")).isValid());
}

void QmlWindowTest::viewsOutlivingTheEngineLoseOnlyTheirScenes()
{
    QVERIFY(m_Window->loadQML(QStringLiteral("qrc:/controls/TextButton.qml")));
    {
        // Many views come and go around it.
        std::vector<std::unique_ptr<LimitedWindow>> windows;
        // Ten windows load the same resource scene alongside m_Window, then the first five are
        // destroyed before the engine is released, so the release finds both destroyed and living
        // views.
        for (int i = 0; i < 10; ++i) {
            windows.push_back(std::make_unique<LimitedWindow>());
            QVERIFY(windows.back()->loadQML(QStringLiteral("qrc:/controls/TextButton.qml")));
        }
        windows.erase(windows.begin(), windows.begin() + 5);
        QVERIFY(m_Window->view()->rootObject());
        // Releasing the shared engine drops the scene of every view still alive, m_Window's
        // included, while the views themselves remain.
        QML::View::releaseSharedEngine();
        for (const auto& window : windows)
            QVERIFY(!window->view()->rootObject());
    }
    // The five remaining windows were destroyed when the block ended.
    QVERIFY(!m_Window->view()->rootObject());
    // The next view makes the engine again.
    LimitedWindow next;
    // A load after the release creates a new shared engine, and the view reports that engine.
    QVERIFY(next.loadQML(QStringLiteral("qrc:/controls/TextButton.qml")));
    QVERIFY(next.view()->rootObject());
    QCOMPARE(next.view()->engine(), QML::View::sharedEngine());
}

void QmlWindowTest::closedViewsFreeTheTexturesOfTheirImages()
{
    // One Image with an objectName so the lambda below can find it.
    const QString scene = writeScene(QStringLiteral(
        "width: 320; height: 240\n"
        "Image { objectName: \"picture\"; source: \"qrc:/windows/section_open.png\" }"));
    // The texture a view draws its image with, once the image is on the screen.
    const auto textureOf = [](QML::Window& window) -> QSGTexture* {
        // Yields null until the image has a provider with a texture, so callers poll it with QTRY.
        auto* image = window.view()->rootObject()->findChild<QQuickItem*>(QStringLiteral("picture"));
        QSGTextureProvider* provider = image ? image->textureProvider() : nullptr;
        return provider ? provider->texture() : nullptr;
    };
    auto closing = std::make_unique<LimitedWindow>();
    // Both windows must be exposed and drawing before their textures are read; the two textures
    // must be distinct objects.
    for (QML::Window* window : {static_cast<QML::Window*>(closing.get()), static_cast<QML::Window*>(m_Window.data())}) {
        QVERIFY(window->loadQML(scene));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(textureOf(*window));
    }
    QPointer<QSGTexture> closingTexture = textureOf(*closing);
    QPointer<QSGTexture> stayingTexture = textureOf(*m_Window);
    QVERIFY(closingTexture != stayingTexture);

    // The image itself stays cached for the window still showing it.
    closing.reset();
    // Destroying the closing window frees its texture at once, while the other window's texture
    // stays.
    QVERIFY(closingTexture.isNull());
    QVERIFY(!stayingTexture.isNull());
    m_Window->view()->update();
    // After a repaint, the remaining window still draws with the same texture object.
    QTRY_COMPARE(textureOf(*m_Window), stayingTexture.data());
}

void QmlWindowTest::closedScenesLeaveNoFontTrimmingBehind()
{
    // Enough sizes of one font to take Qt's font cache past what it keeps without trimming.
    const QString scene = writeScene(QStringLiteral(
        "width: 320; height: 240\n"
        "Column { Repeater { model: 60; Text { text: \"Aa\"; renderType: Text.NativeRendering; font.pixelSize: 6 + index } } }"));
    // True while the font cache has a timer registered and the first one fires within ten seconds.
    const auto trimmingFonts = [] {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(QFontCache::instance());
        return !timers.isEmpty() && timers.first().interval <= 10000;
    };
    // From an empty cache, once what earlier cases closed is collected.
    QCoreApplication::processEvents();
    // processEvents first lets deletions left over from earlier cases run, so clearing starts the
    // font cache from empty.
    QFontCache::instance()->clear();
    auto window = std::make_unique<LimitedWindow>();
    // Sixty Text items at pixel sizes 6 through 65 of one font fill the cache enough to start the
    // trimming timer.
    QVERIFY(window->loadQML(scene));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(trimmingFonts());

    // Gone within a turn of the event loop, not in ten-second steps.
    window.reset();
    // Within two seconds of destroying the window, the short trimming timer must be gone.
    QTRY_VERIFY_WITH_TIMEOUT(!trimmingFonts(), 2000);
}

void QmlWindowTest::closedScenesLeaveNoImageExpiryBehind()
{
    // The image is written fresh and used by this scene only, so its cache entry belongs to this
    // scene alone.
    const QString file = m_Env->dataPath() + QStringLiteral("/only_here.png");
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(file));
    const QUrl url = QUrl::fromLocalFile(file);
    const QString scene = writeScene(QStringLiteral("width: 32; height: 32\nImage { source: \"%1\" }").arg(url.toString()));
    // Looks up the file's URL in Qt Quick's pixmap cache with no clip rectangle or requested size,
    // as the Image below requests it.
    const auto cached = [&url] { return QQuickPixmap::isCached(url, QRect(), QSize(), 0, QQuickImageProviderOptions()); };
    QObject* images = QML::imageCache();
    QVERIFY(images);
    // True while any timer is registered on the object QML::imageCache returns.
    const auto expiring = [images] { return !QAbstractEventDispatcher::instance()->registeredTimers(images).isEmpty(); };

    auto window = std::make_unique<LimitedWindow>();
    QVERIFY(window->loadQML(scene));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(cached());

    // Gone with the scene, and nothing left to expire half a minute later.
    window.reset();
    // Both the cached image and every timer on the cache object must go within two seconds of the
    // window's destruction.
    QTRY_VERIFY_WITH_TIMEOUT(!cached(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!expiring(), 2000);
}

void QmlWindowTest::mouseActivityEndsIdleness()
{
    QML::View* view = m_Window->view();
    // The default idle timeout is 5000 ms; calling both timeout slots directly sets both idle
    // flags without waiting.
    QCOMPARE(view->idleTimeout(), 5000);
    view->timeout();
    view->idleOnMoveTimeout();
    QVERIFY(view->idle());
    QVERIFY(view->idleOnMove());

    QSignalSpy posX(view, &QML::View::windowPosXChanged);
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 34), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // One mouse move clears both idle flags, stores the position 12,34 and emits windowPosXChanged
    // once.
    QCoreApplication::sendEvent(view, &move);
    QVERIFY(!view->idle());
    QVERIFY(!view->idleOnMove());
    QCOMPARE(view->windowPosX(), 12);
    QCOMPARE(view->windowPosY(), 34);
    QCOMPARE(posX.count(), 1);

    // With a zero timeout and then a negative one, the view must still not be idle.
    view->setIdleTimeout(0);
    view->timeout();
    view->setIdleTimeout(-1);
    QVERIFY(!view->idle());
}

void QmlWindowTest::sceneGoesWithAStyleThatGoesFirst()
{
    // The program's style goes at exit, where a window may still be there.
    auto* leaving = new QML::Style(nullptr);
    {
        // A stack window, destroyed at the end of the block after its scene has already been
        // dropped.
        LimitedWindow window;
        QVERIFY(window.loadQML(QStringLiteral("qrc:/controls/TextButton.qml")));
        QVERIFY(window.view()->rootObject());
        // Deleting the style while the scene lives must drop the scene.
        delete leaving;
        // The guard of the environment fails the test on a binding that read the style from null.
        QVERIFY(!window.view()->rootObject());
    }
    // A new style replaces the deleted one and is left alive for the cases that follow.
    new QML::Style(nullptr);
}

void QmlWindowTest::scenesDrawWithTheStylesFontOrItsMetricTwin()
{
    // The style asks for Arial; where the system lacks it, the family of the same metrics
    // (scripts/packages.txt installs it) must stand in, not whatever font comes first.
    QVERIFY(m_Window->loadQML(QStringLiteral("qrc:/controls/TextButton.qml")));
    // The first QQuickText in the button scene is its label.
    const QQuickItem* label = SceneItems::ofClass(m_Window->view()->rootObject(), "QQuickText");
    QVERIFY(label);
    const QFont font = label->property("font").value<QFont>();
    // The family the label asks for must be exactly the style's family.
    QCOMPARE(font.family(), QML::Style::instance()->fontFamily().toString());
    const QString drawnWith = QFontInfo(font).family();
    // QFontInfo gives the family actually resolved; either of two families passes, and the failure
    // message names the one found.
    QVERIFY2(drawnWith == "Arial" || drawnWith == "Liberation Sans", qPrintable(drawnWith));
}

void QmlWindowTest::keysReachTheSceneOnceAndTabLeavesOnlyWhatItLeaves_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("takes");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("focusMoves");
    // Tab or Backtab that the scene accepts keeps focus on the first view.
    QTest::newRow("Tab the scene takes") << true << true << int(Qt::Key_Tab) << 0 << false;
    QTest::newRow("Backtab the scene takes") << true << true << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false;
    // Tab the scene does not accept, or Tab with nothing focused in the scene, moves focus to the
    // second view.
    QTest::newRow("Tab the scene leaves") << true << false << int(Qt::Key_Tab) << 0 << true;
    QTest::newRow("Tab with nothing focused in the scene") << false << false << int(Qt::Key_Tab) << 0 << true;
    // A non-Tab key the scene leaves, or Ctrl+Tab, leaves focus where it was.
    QTest::newRow("a key the scene leaves") << true << false << int(Qt::Key_Delete) << 0 << false;
    QTest::newRow("Ctrl+Tab the scene leaves") << true << false << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false;
}

// In a window of two scenes, a key reaches the scene with the keyboard as the keyboard gives
// it: one press and, once let go, one release. Tab and Backtab the scene takes stay there; one
// it leaves moves the keyboard on to the next scene.
void QmlWindowTest::keysReachTheSceneOnceAndTabLeavesOnlyWhatItLeaves()
{
    // The columns set whether the inner item has focus, whether it accepts the key, the key and
    // its modifiers, and where focus should end up.
    QFETCH(bool, focused);
    QFETCH(bool, takes);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, focusMoves);
    QFile file(m_Env->dataPath() + QStringLiteral("/Keys.qml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // %1 gives the inner item focus, %2 filters the handlers to the tested key's number, and %3
    // sets whether the event is accepted.
    file.write(QStringLiteral("import QtQuick 2.15\n"
                              "Item {\n"
                              "    width: 200; height: 100\n"
                              "    property int presses: 0\n"
                              "    property int releases: 0\n"
                              "    Item {\n"
                              "        anchors.fill: parent\n"
                              "        focus: %1\n"
                              "        Keys.onPressed: { if (event.key === %2) { parent.presses++; event.accepted = %3 } }\n"
                              "        Keys.onReleased: { if (event.key === %2) { parent.releases++; event.accepted = %3 } }\n"
                              "    }\n"
                              "}\n")
                   .arg(focused ? "true" : "false")
                   .arg(key)
                   .arg(takes ? "true" : "false")
                   .toUtf8());
    file.close();
    // A plain widget holds two views stacked 100 px apart, both loading the same file and so
    // running the same handlers.
    QWidget window;
    auto* first = new QML::View(&window);
    auto* second = new QML::View(&window);
    first->setGeometry(0, 0, 200, 100);
    second->setGeometry(0, 100, 200, 100);
    first->setSource(QUrl::fromLocalFile(file.fileName()));
    second->setSource(QUrl::fromLocalFile(file.fileName()));
    window.resize(200, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(first->rootObject() && second->rootObject());
    // Focus must be on the first view before the key is sent.
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));

    // Only the press is sent here, so one press and no release prove the press arrived exactly
    // once.
    QTest::keyPress(first, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focusMoves ? second : first));
    // When focus has moved, the counters are not checked.
    if (focusMoves)
        return;
    QCOMPARE(first->rootObject()->property("presses").toInt(), 1);
    QCOMPARE(first->rootObject()->property("releases").toInt(), 0);
    QTest::keyRelease(first, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(first->rootObject()->property("releases").toInt(), 1);
    // The second view's scene must receive nothing.
    QCOMPARE(second->rootObject()->property("presses").toInt(), 0);
}

QTEST_MAIN(QmlWindowTest)
#include "tst_qml_window.moc"
