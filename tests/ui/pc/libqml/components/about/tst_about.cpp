/*
 * Tests the About window, which is built on a QML view. Most tests set up a test environment, set
 * the application or organization name on QCoreApplication, construct QML::About and read either
 * its getters or items found in its scene. Layout checks first show the window and wait until it
 * is exposed, then measure items in scene coordinates. The organization and language-change tests
 * put the application-wide names back before they end. The compiler-date parser and the theme's
 * icon resource are checked on their own, without building a window.
 */
#include "libqml/components/about/about.h"

#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "libqml/components/about/build_info.h"
#include "libqml/window/qml_view.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QQuickItem>
#include <QResource>
#include <QtTest>

class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheProgramAtAFixedSize();
    void nameAndVersionStandCentred();
    void organizationName_data();
    void organizationName();
    void yearOfCompilerDate_data();
    void yearOfCompilerDate();
    void languageChangeRenamesTheWindow();
    void showsANoticeForEveryLinkedWork();
    void theThemesIconIsDrawnLargeEnough();
    void noticesStayInTheirFrame();
};

void AboutTest::initTestCase()
{
    // Runs once, before the first test function, as initTestCase does in QtTest; every test below
    // builds a QML view.
    QmlTestSetup::prepare();
}

void AboutTest::showsTheProgramAtAFixedSize()
{
    TestSupport::Environment env;
    QCoreApplication::setApplicationName("Telvarion");
    QML::About about(false);
    // A null root object or a non-empty error list means the QML did not load, so every later
    // check would only read defaults.
    QVERIFY(about.view()->rootObject());
    QVERIFY(about.view()->errors().isEmpty());
    QCOMPARE(about.windowTitle(), QString("About Telvarion"));
    // Equal minimum and maximum sizes pin the window at 490 by 300, so it cannot be resized.
    QCOMPARE(about.minimumSize(), QSize(490, 300));
    QCOMPARE(about.maximumSize(), QSize(490, 300));
    QCOMPARE(about.productName(), QString("Telvarion"));
    QVERIFY(about.versionInfo().startsWith("Version: "));
    QVERIFY(QRegularExpression("^Version: \\d+\\.\\d+\\.\\d+\\.\\d+-\\S+$").match(about.versionInfo()).hasMatch());
    // The parser returns 0 for a date it cannot read (see the "garbage" and "empty" rows), so a
    // lower bound of 2020 also rules out that failure.
    QVERIFY(about.buildYear() >= 2020);
    QCOMPARE(about.qtversionInfo(), QString("version %1").arg(qVersion()));

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Sends the platform's Close key sequence instead of calling close(), so the window's own
    // handling of that shortcut is what gets tested; QTRY_VERIFY then retries until the window is
    // hidden or the timeout runs out.
    QTest::keySequence(&about, QKeySequence(QKeySequence::Close));
    QTRY_VERIFY(!about.isVisible());
}

// The program's name and its version stand centred at the top of the window.
void AboutTest::nameAndVersionStandCentred()
{
    TestSupport::Environment env;
    QCoreApplication::setApplicationName("Telvarion");
    QML::About about(false);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QQuickItem* root = about.view()->rootObject();
    // Both items go through the same checks, and each message carries the item's name so a failure
    // shows which one broke.
    for (const char* name : {"productName", "versionText"}) {
        const QQuickItem* text = SceneItems::named(root, name);
        QVERIFY2(text && text->isVisible(), name);
        // A text stretched across the whole width would be centred by its midpoint alone, so this
        // bound is what gives the centring check its meaning.
        QVERIFY2(text->width() < root->width() / 2, name);
        // Maps the item's horizontal midpoint into scene coordinates: in a 490-wide root it must
        // land within 1 pixel of 245.
        const qreal centre = text->mapToScene(QPointF(text->width() / 2, 0)).x();
        QVERIFY2(qAbs(centre - root->width() / 2) <= 1, qPrintable(QString("%1 centred at %2").arg(name).arg(centre)));
    }
}

void AboutTest::organizationName_data()
{
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("shown");

    // With this one organization name the window appends ", Inc"; any other name is shown
    // unchanged and an empty name stays empty.
    QTest::newRow("the company") << "Marlowane" << "Marlowane, Inc";
    QTest::newRow("another") << "Telvarion Partners" << "Telvarion Partners";
    QTest::newRow("none") << "" << "";
}

void AboutTest::organizationName()
{
    QFETCH(QString, organization);
    QFETCH(QString, shown);

    TestSupport::Environment env;
    // The organization name belongs to the whole application, so it is saved here and put back at
    // the end for the tests that follow.
    const QString previous = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName(organization);
    QML::About about(false);
    QCOMPARE(about.organizationName(), shown);
    QCoreApplication::setOrganizationName(previous);
}

void AboutTest::yearOfCompilerDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("year");

    // Dates come in the "Mmm dd yyyy" form of the standard __DATE__ macro, which pads a one-digit
    // day with a space; text in any other form gives 0.
    QTest::newRow("one-digit day") << "Mar  1 2016" << 2016;
    QTest::newRow("two-digit day") << "Dec 24 2026" << 2026;
    QTest::newRow("garbage") << "yesterday" << 0;
    QTest::newRow("empty") << "" << 0;
}

void AboutTest::yearOfCompilerDate()
{
    QFETCH(QString, date);
    QFETCH(int, year);
    QCOMPARE(QML::BuildInfo::yearOfCompilerDate(date), year);
}

void AboutTest::languageChangeRenamesTheWindow()
{
    TestSupport::Environment env;
    QCoreApplication::setApplicationName("Telvarion");
    QML::About about(false);
    // The spy is attached before the name changes, so it counts only emissions caused by the event
    // sent below.
    QSignalSpy versionChanged(&about, &QML::About::versionInfoChanged);
    QCoreApplication::setApplicationName("Renamed");
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event synchronously, so the signal count and the new title can be
    // checked at once without waiting.
    QCoreApplication::sendEvent(&about, &change);
    QCOMPARE(versionChanged.count(), 1);
    QCOMPARE(about.windowTitle(), QString("About Renamed"));
    // Puts the application name back for the tests that follow.
    QCoreApplication::setApplicationName("Telvarion");
}

void AboutTest::showsANoticeForEveryLinkedWork()
{
    TestSupport::Environment env;
    QML::About about(false);

    // The works this process links, as the program links them, each with its notice.
    QFile maps("/proc/self/maps");
    // On Linux, /proc/self/maps lists every file mapped into this process, which includes the full
    // path of each loaded shared library.
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString loaded = QString::fromLocal8Bit(maps.readAll());
    // Each pair holds a library file-name prefix and a text that the notices must contain whenever
    // that library is loaded.
    const QList<QPair<QString, QString>> works{{"libQt5Core", "Qt 5 ("},
                                               {"libQt5WebKit", "Qt WebKit"},
                                               {"libqxmpp", "QXmpp"},
                                               {"libqt5keychain", "QtKeychain"},
                                               {"libgcrypt", "Libgcrypt"},
                                               {"libicuuc", "ICU (International Components for Unicode)"},
                                               {"libxcb.so", "libxcb"}};
    const QString notices = about.view()->rootObject()->findChild<QQuickItem*>("noticesText")->property("text").toString();
    int linked = 0;
    for (const auto& work : works) {
        // The leading "/" makes the prefix match only at the start of a file name in a path;
        // libraries that are not loaded are skipped.
        if (!loaded.contains("/" + work.first))
            continue;
        ++linked;
        QVERIFY2(notices.contains(work.second), qPrintable(work.second));
    }
    // Six of the seven listed libraries must be loaded, so the test cannot pass just because
    // almost none of them were found.
    QVERIFY(linked >= 6);
}

// The window shows the program's icon 112 pixels wide: the theme's icon holds a picture at least
// twice that, so that it is made smaller, never larger, also on a screen at a scale of 2.
void AboutTest::theThemesIconIsDrawnLargeEnough()
{
    // Registers the theme's compiled resource file, whose path comes from a build macro, so that
    // ":/app_icon.ico" resolves.
    QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
    QImageReader reader(QStringLiteral(":/app_icon.ico"));
    int largest = 0;
    // An .ico file holds several images and only the widest one counts: an icon with images 32, 64
    // and 256 wide gives 256, which is at least 224.
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        largest = qMax(largest, reader.read().width());
    }
    QVERIFY2(largest >= 2 * 112, qPrintable(QString::number(largest)));
}

// The notices are longer than their frame: what does not fit is scrolled to, never drawn
// over the window below the frame.
void AboutTest::noticesStayInTheirFrame()
{
    TestSupport::Environment env;
    QML::About about(false);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QQuickItem* root = about.view()->rootObject();
    // Two parents up from the notice text is the scrolling item whose content height and own
    // height are compared below.
    QQuickItem* notices = SceneItems::named(root, "noticesText")->parentItem()->parentItem();
    // This is a precondition: if the content fitted inside the frame, the dark-pixel check below
    // would prove nothing.
    QVERIFY(notices->property("contentHeight").toReal() > notices->height());
    const QRectF frame = notices->parentItem()->mapRectToScene(QRectF(QPointF(), notices->parentItem()->size()));
    const QQuickItem* ok = SceneItems::withText(root, "OK");
    QVERIFY(ok);
    const qreal okLeft = ok->mapToScene(QPointF()).x();
    // The strip starts 2 pixels below the frame, runs from the frame's left edge to 4 pixels short
    // of the OK button and reaches the window's bottom; for example, a frame bottom of 200 in a
    // 300-high root gives a strip 98 high. Any dark pixel in that strip would be notice text drawn
    // outside the frame.
    const QRectF below(frame.left(), frame.bottom() + 2, okLeft - 4 - frame.left(), root->height() - frame.bottom() - 2);
    QCOMPARE(SceneItems::darkPixels(about.view(), below), 0);

    // The scroll bar is there only while something is left to scroll to.
    QQuickItem* scrollBar = SceneItems::named(root, "noticesScrollBar");
    QVERIFY(scrollBar->isVisible());
    // Content exactly as high as the frame hides the scroll bar and one extra pixel shows it
    // again; both are checked with no wait, so visibility follows contentHeight at once.
    notices->setProperty("contentHeight", notices->height());
    QVERIFY(!scrollBar->isVisible());
    notices->setProperty("contentHeight", notices->height() + 1);
    QVERIFY(scrollBar->isVisible());
}

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
