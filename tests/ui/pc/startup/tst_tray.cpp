/*
 * Builds a Tray directly from four actions owned by the test object and checks its menu. Each mix
 * of optional actions gets its own entry order and separators. Sub-menus are placed above the
 * fixed entries and then removed again. Of trigger, context and double-click activations, only
 * double-click fires the open action. The tooltip follows the application name. Each slot creates
 * its own TestSupport::Environment and Tray, so only the QAction members are shared between slots.
 */
#include "tray.h"

#include "support/test_environment.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Separators become "-", sub-menu entries are named by their menu's title, and every other action
// by its text.
QStringList layout(const QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QString("-") : action->menu() ? action->menu()->title() : action->text());
    return entries;
}

} // namespace

// Offscreen there is no notification area: the tray must work all the same.
class TrayTest : public QObject
{
    Q_OBJECT

private slots:
    void menuOrder_data();
    void menuOrder();
    void signedInMenusStandAboveAndGo();
    void doubleClickOpensApplication();
    void toolTipFollowsApplicationName();

private:
    // The actions outlive every Tray built in the slots, since the tray is given only pointers to
    // them.
    QAction m_SignOut{"Sign Out"};
    QAction m_Exit{"Exit"};
    QAction m_About{"About"};
    QAction m_Open{"Open Application"};
};

void TrayTest::menuOrder_data()
{
    QTest::addColumn<bool>("withOpen");
    QTest::addColumn<bool>("withAbout");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("all actions") << true << true
                                 << QStringList({"Open Application", "-", "About", "-", "Sign Out", "Exit"});
    QTest::newRow("no open action") << false << true << QStringList({"About", "-", "Sign Out", "Exit"});
    QTest::newRow("no about action") << true << false << QStringList({"Open Application", "-", "Sign Out", "Exit"});
    QTest::newRow("neither") << false << false << QStringList({"Sign Out", "Exit"});
}

void TrayTest::menuOrder()
{
    QFETCH(bool, withOpen);
    QFETCH(bool, withAbout);
    QFETCH(QStringList, entries);
    TestSupport::Environment env;
    // A null About or Open pointer leaves that entry out, together with its separator.
    Tray tray(&m_SignOut, &m_Exit, withAbout ? &m_About : nullptr, withOpen ? &m_Open : nullptr, nullptr);
    QCOMPARE(layout(tray.menu()), entries);
    QCOMPARE(tray.menu()->title(), QString("Testing"));
    // The icon must report itself visible even offscreen, where there is no notification area.
    QVERIFY(tray.trayIcon()->isVisible());
    QCOMPARE(tray.trayIcon()->contextMenu(), tray.menu());
}

void TrayTest::signedInMenusStandAboveAndGo()
{
    TestSupport::Environment env;
    Tray tray(&m_SignOut, &m_Exit, &m_About, &m_Open, nullptr);
    QMenu presence("Presence");
    QMenu calls("Calls");
    // Added menus go above the fixed entries in the order they are added, each followed by a
    // separator.
    tray.addMenu(&presence);
    tray.addMenu(&calls);
    QCOMPARE(layout(tray.menu()),
             QStringList({"Presence", "-", "Calls", "-", "Open Application", "-", "About", "-", "Sign Out", "Exit"}));
    // clearMenus removes only the added menus and their separators; the fixed entries stay.
    tray.clearMenus();
    QCOMPARE(layout(tray.menu()), QStringList({"Open Application", "-", "About", "-", "Sign Out", "Exit"}));

    // A sub-menu its owner deleted drops out instead of being added again.
    auto* gone = new QMenu("Default call");
    tray.addMenu(gone);
    delete gone;
    tray.addMenu(&calls);
    // Only Calls is listed, so the deleted menu left neither an entry nor a separator behind.
    QCOMPARE(layout(tray.menu()),
             QStringList({"Calls", "-", "Open Application", "-", "About", "-", "Sign Out", "Exit"}));
}

void TrayTest::doubleClickOpensApplication()
{
    TestSupport::Environment env;
    Tray tray(&m_SignOut, &m_Exit, &m_About, &m_Open, nullptr);
    QSignalSpy opened(&m_Open, &QAction::triggered);
    emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
    emit tray.trayIcon()->activated(QSystemTrayIcon::Context);
    // Neither a single click nor a context-menu request opens the application.
    QCOMPARE(opened.count(), 0);
    emit tray.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(opened.count(), 1);
}

void TrayTest::toolTipFollowsApplicationName()
{
    TestSupport::Environment env;
    QCoreApplication::setApplicationName("First");
    Tray tray(&m_SignOut, &m_Exit, &m_About, &m_Open, nullptr);
    QCOMPARE(tray.trayIcon()->toolTip(), QString("First"));
    QCoreApplication::setApplicationName("Second");
    // The tooltip does not follow the name by itself; it changes only when updateToolTip is
    // called.
    tray.updateToolTip();
    QCOMPARE(tray.trayIcon()->toolTip(), QString("Second"));
    // Without the theme's icon the icon stays as it was.
    tray.updateIcon();
    QVERIFY(tray.trayIcon()->icon().isNull());
}

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
