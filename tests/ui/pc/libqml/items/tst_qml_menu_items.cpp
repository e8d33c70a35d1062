/*
 * Tests the QML menu bridges, the pixmap item and the tooltip. A QmlMenu mirrors a
 * QStandardItemModel into a QMenu, with one action per row whose checked state, text and data come
 * from the model roles. QmlSecurityClassMenu adds a marker for the classification of the current
 * call. QmlPixmap is checked for reported size and for what it paints. QmlToolTip is checked for
 * hiding, its rendered translucency, and its static duration and placement calculations. The
 * anonymous-namespace helpers build the models and read action texts back.
 */
#include "libqml/items/qml_menu.h"
#include "libqml/items/qml_pixmap.h"
#include "libqml/items/qml_security_class_menu.h"
#include "libqml/items/qml_tool_tip.h"
#include "libqml/items/tool_tip_view.h"

#include "../qml_test_setup.h"
#include "support/test_environment.h"

#include <Kivo/Contacts/IContact.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>

namespace {

// Each pair becomes one row: the string is the text and the bool is stored under CheckedRole. The
// parent owns the model, so tests never delete it.
QStandardItemModel* menuModel(const QList<QPair<QString, bool>>& entries, QObject* parent)
{
    auto* model = new QStandardItemModel(parent);
    for (const auto& entry : entries) {
        auto* item = new QStandardItem(entry.first);
        item->setData(entry.second, QML::QmlMenu::CheckedRole);
        model->appendRow(item);
    }
    return model;
}

// Lists action texts in menu order so a whole menu can be compared in one QCOMPARE.
QStringList texts(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result << action->text();
    return result;
}

} // namespace

class QmlMenuItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outsideMenuStaysUntilAModelIsSet();
    void fillsFromTheModel();
    void marksTheCurrentClassification();
    void pixmapSizes();
    void cropShowsTheMiddle();
    void emptyToolTipHides();
    void toolTipIsASeeThroughPlateUnderOpaqueText();
    void toolTipDuration_data();
    void toolTipDuration();
    void toolTipPlacement_data();
    void toolTipPlacement();
};

void QmlMenuItemsTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void QmlMenuItemsTest::outsideMenuStaysUntilAModelIsSet()
{
    TestSupport::Environment env;
    QMenu presenceMenu;
    presenceMenu.addAction(QStringLiteral("Available"));
    QML::QmlMenu item;
    item.setMenu(&presenceMenu);
    // Asking the item to refresh before any model is set must leave actions added by hand alone.
    QMetaObject::invokeMethod(&item, "dataChanged");
    QCOMPARE(texts(presenceMenu), QStringList{QStringLiteral("Available")});

    // The item's triggered signal must also fire for an action it did not create.
    QSignalSpy triggered(&item, &QML::QmlMenu::triggered);
    presenceMenu.actions().first()->trigger();
    QCOMPARE(triggered.count(), 1);

    // Clearing a model that was never set changes nothing.
    item.setModel(nullptr);
    QCOMPARE(texts(presenceMenu), QStringList{QStringLiteral("Available")});
    // Once a model has been set, even an empty one, the item owns the menu's contents, so clearing
    // it empties the menu.
    item.setModel(menuModel({}, this));
    item.setModel(nullptr);
    QVERIFY(presenceMenu.isEmpty());
}

void QmlMenuItemsTest::fillsFromTheModel()
{
    TestSupport::Environment env;
    QMenu menu;
    QML::QmlMenu item;
    item.setMenu(&menu);
    QStandardItemModel* model = menuModel({{QStringLiteral("Plain"), false}, {QStringLiteral("Number"), true}}, this);
    Kivo::Contacts::IContact contact(42, QStringLiteral("Anna Bell"));
    // Row 1 carries a contact object, which with setUseUiName gives its text and id.
    model->item(1)->setData(QVariant::fromValue<QObject*>(&contact), QML::QmlMenu::ContactRole);
    // Set before the model, so the first fill already uses contact names.
    item.setUseUiName(true);
    item.setModel(model);

    // Row 1 shows the contact's name, not its model text "Number".
    QCOMPARE(texts(menu), (QStringList{QStringLiteral("Plain"), QStringLiteral("Anna Bell")}));
    const QAction* withContact = menu.actions().at(1);
    QVERIFY(withContact->isCheckable());
    QVERIFY(withContact->isChecked());
    // The action's data holds the contact id.
    QCOMPARE(withContact->data().toInt(), 42);

    // Model edits update the existing action text with no extra call.
    model->item(0)->setText(QStringLiteral("Renamed"));
    QCOMPARE(menu.actions().first()->text(), QStringLiteral("Renamed"));
}

void QmlMenuItemsTest::marksTheCurrentClassification()
{
    TestSupport::Environment env;
    QMenu menu;
    QML::QmlSecurityClassMenu item;
    item.setMenu(&menu);
    item.setModel(menuModel({{QStringLiteral("Public"), false}, {QStringLiteral("Secret"), true}}, this));
    // The matching row's text gets " (Current Call)" appended, while its data keeps the plain name
    // for lookups.
    item.setInCallSecurityClassification(QStringLiteral("Secret"));

    QCOMPARE(texts(menu), (QStringList{QStringLiteral("Public"), QStringLiteral("Secret (Current Call)")}));
    QCOMPARE(menu.actions().at(1)->data().toString(), QStringLiteral("Secret"));
    QVERIFY(menu.actions().at(1)->isChecked());
    QVERIFY(!menu.actions().at(0)->isChecked());
}

void QmlMenuItemsTest::pixmapSizes()
{
    QML::QmlPixmap item;
    QSignalSpy sizeChanged(&item, &QML::QmlPixmap::sizeChanged);
    // A new pixmap takes its own size and emits sizeChanged once.
    item.setPixmap(QPixmap(100, 50));
    QCOMPARE(item.size(), QSize(100, 50));
    QCOMPARE(sizeChanged.count(), 1);
    // A pixmap of the same size emits nothing more.
    item.setPixmap(QPixmap(100, 50));
    QCOMPARE(sizeChanged.count(), 1);
    // 100×50 within 40×40 scales by 0.4 to 40×20, keeping the ratio.
    item.setMaxSize(QSize(40, 40));
    QCOMPARE(item.size(), QSize(40, 20));
    sizeChanged.clear();
    // Cropping fills the whole 40×40 box and emits once.
    item.setCrop(true);
    QCOMPARE(item.size(), QSize(40, 40));
    QCOMPARE(sizeChanged.count(), 1);
}

void QmlMenuItemsTest::cropShowsTheMiddle()
{
    // Left quarter red, middle half green, right quarter blue.
    QImage avatar(100, 50, QImage::Format_ARGB32);
    avatar.fill(Qt::green);
    QPainter sides(&avatar);
    sides.fillRect(0, 0, 25, 50, Qt::red);
    sides.fillRect(75, 0, 25, 50, Qt::blue);
    sides.end();

    QML::QmlPixmap item;
    // The square target gives the crop a square window over the 100×50 source.
    item.setSize(QSizeF(20, 20));
    item.setCrop(true);
    item.setPixmap(QPixmap::fromImage(avatar));
    QImage painted(20, 20, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    item.paint(&painter);
    painter.end();

    // A centred 50×50 window spans x 25 to 75, which is all green. Green at the left, right and
    // bottom edges shows that the red and blue side strips were cut off, not squeezed in.
    for (const QPoint& point : {QPoint(0, 0), QPoint(19, 10), QPoint(10, 19)})
        QCOMPARE(QColor(painted.pixel(point)), QColor(Qt::green));
}

void QmlMenuItemsTest::emptyToolTipHides()
{
    TestSupport::Environment env;
    QML::QmlToolTip tip;
    // The tooltip scene must load without QML errors before anything else is checked.
    QVERIFY(tip.view()->errors().isEmpty());
    tip.view()->show();
    // Empty text hides the view and parks it at (-10000, -10000), off any screen.
    tip.showToolTip(QString());
    QVERIFY(!tip.view()->isVisible());
    QCOMPARE(tip.view()->pos(), QPoint(-10000, -10000));

    tip.showToolTip(QStringLiteral("Call"), 0, 5000);
    // Showing happens through the event loop, so the check polls instead of reading at once.
    QTRY_VERIFY(tip.view()->isVisible());
    QCOMPARE(tip.view()->text(), QStringLiteral("Call"));
    tip.hideToolTip();
    QVERIFY(!tip.view()->isVisible());

    // A -1 as second argument must still lead to the tip being shown.
    tip.showToolTip(QStringLiteral("Chat"), -1);
    QTRY_VERIFY(tip.view()->isVisible());
}

void QmlMenuItemsTest::toolTipIsASeeThroughPlateUnderOpaqueText()
{
    TestSupport::Environment env;
    QML::QmlToolTip tip;
    tip.showToolTip(QStringLiteral("Call Bob"), 0, 5000);
    QTRY_VERIFY(tip.view()->isVisible());
    QQuickItem* root = tip.view()->rootObject();
    // The root and its text stay fully opaque; the see-through look must come from the plate
    // colour alone.
    QCOMPARE(root->opacity(), 1.0);
    const QList<QQuickItem*> children = root->childItems();
    const auto text = std::find_if(children.cbegin(), children.cend(),
                                   [](const QQuickItem* item) { return item->inherits("QQuickText"); });
    QVERIFY(text != children.cend());
    QCOMPARE((*text)->opacity(), 1.0);

    // The plate lets a fifth of what lies behind it through.
    const QImage drawn = tip.view()->grabFramebuffer();
    const QColor dark = QML::Style::instance()->colors().value("darkBackground").value<QColor>();
    const QColor behind = tip.view()->quickWindow()->color();
    const QColor corner = drawn.pixelColor(1, 1);
    // The corner pixel should be 80% plate over 20% window colour, within 2 per channel for
    // rounding.
    const auto blended = [](int plate, int back) { return qRound(plate * 0.8 + back * 0.2); };
    QVERIFY2(qAbs(corner.red() - blended(dark.red(), behind.red())) <= 2
                 && qAbs(corner.green() - blended(dark.green(), behind.green())) <= 2
                 && qAbs(corner.blue() - blended(dark.blue(), behind.blue())) <= 2,
             qPrintable(corner.name() + " over " + behind.name()));
}

void QmlMenuItemsTest::toolTipDuration_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("expected");
    // Up to 100 characters the duration stays at 10000 ms.
    QTest::newRow("short text") << 20 << 0 << 10000;
    QTest::newRow("100 characters") << 100 << 0 << 10000;
    // 150 characters gives 2000 ms more than 100 does.
    QTest::newRow("150 characters") << 150 << 0 << 12000;
    // A nonzero given duration overrides the length-based one.
    QTest::newRow("given duration") << 150 << 700 << 700;
}

void QmlMenuItemsTest::toolTipDuration()
{
    QFETCH(int, length);
    QFETCH(int, duration);
    QFETCH(int, expected);
    QCOMPARE(QML::QmlToolTip::displayDuration(length, duration), expected);
}

void QmlMenuItemsTest::toolTipPlacement_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("expected");
    // With room, the tip sits 2 px right of and 21 px below the cursor: (100, 100) gives (102,
    // 121).
    QTest::newRow("room below right") << QPoint(100, 100) << QPoint(102, 121);
    // 1000 + 2 + 80 overruns the 1024 width, so the tip flips left of the cursor: 1000 − 2 − 80 =
    // 918.
    QTest::newRow("right edge") << QPoint(1000, 100) << QPoint(1000 - 2 - 80, 121);
    // 750 + 21 + 20 overruns the 768 height, so the tip flips above: 750 − 21 − 20 = 709.
    QTest::newRow("bottom edge") << QPoint(100, 750) << QPoint(102, 750 - 21 - 20);
}

void QmlMenuItemsTest::toolTipPlacement()
{
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, expected);
    QCOMPARE(QML::QmlToolTip::placement(cursor, QRect(0, 0, 1024, 768), QSize(80, 20)), expected);
}

QTEST_MAIN(QmlMenuItemsTest)
#include "tst_qml_menu_items.moc"
