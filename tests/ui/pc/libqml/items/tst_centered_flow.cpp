/*
 * Tests CenteredFlow, a QML item that lays its children out left to right, starts a new row when
 * the next child would pass its width, and centres each row. Each test turns widths, a spacing and
 * child sizes into QML text with scene(). It creates that text through a fresh engine and finds
 * the children again by the objectNames "c0", "c1" and so on. The expected positions below follow
 * from that arithmetic. cleanup drops the flow, the engine and the environment in that order.
 */
#include "libqml/items/centered_flow.h"

#include "../qml_test_setup.h"
#include "support/test_environment.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

namespace {

// Each child becomes one Item line carrying its index as objectName and its size from the list.
// The items are placed inside the CenteredFlow body after width and spacing.
QString scene(int flowWidth, int spacing, const QList<QSizeF>& children)
{
    QString items;
    for (int i = 0; i < children.size(); ++i) {
        items += QStringLiteral("        Item { objectName: \"c%1\"; width: %2; height: %3 }\n")
                     .arg(i)
                     .arg(children.at(i).width())
                     .arg(children.at(i).height());
    }
    return QStringLiteral("import QtQuick 2.15\nimport Torvex 1.0\n"
                          "CenteredFlow {\n    width: %1\n    spacing: %2\n%3}\n")
        .arg(flowWidth)
        .arg(spacing)
        .arg(items);
}

} // namespace

class CenteredFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void placesChildren_data();
    void placesChildren();
    void emptyFlowHasNoHeight();
    void childrenLeaveTheLayout();
    void rowHeightRoundsUp();

private:
    QQuickItem* create(const QString& source);
    QQuickItem* child(int index) const;

    QScopedPointer<TestSupport::Environment> m_Env;
    QScopedPointer<QQmlEngine> m_Engine;
    QScopedPointer<QQuickItem> m_Flow;
};

void CenteredFlowTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void CenteredFlowTest::init()
{
    m_Env.reset(new TestSupport::Environment);
    m_Engine.reset(new QQmlEngine);
}

// The flow is released first so the item goes before the engine that created it.
void CenteredFlowTest::cleanup()
{
    m_Flow.reset();
    m_Engine.reset();
    m_Env.reset();
}

QQuickItem* CenteredFlowTest::create(const QString& source)
{
    QQmlComponent component(m_Engine.data());
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/tests/Flow.qml")));
    // m_Flow takes ownership of the created root. On a QML error create() yields null, the errors
    // are printed, and the caller's QVERIFY fails on the null it gets back.
    m_Flow.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!m_Flow)
        qWarning("%s", qPrintable(component.errorString()));
    return m_Flow.data();
}

QQuickItem* CenteredFlowTest::child(int index) const
{
    return m_Flow->findChild<QQuickItem*>(QStringLiteral("c%1").arg(index));
}

void CenteredFlowTest::placesChildren_data()
{
    QTest::addColumn<int>("flowWidth");
    QTest::addColumn<QList<QSizeF>>("children");
    QTest::addColumn<QList<QPointF>>("positions");
    // A single row: 3×30 plus 2×10 spacing is 110, and (200−110)/2 gives 45, then 85 and 125. The
    // wrap case: 40+10+40 is 90, which fits in 100 and starts at 5. The third child goes to a row
    // of its own at (100−40)/2 = 30, with y = row height 10 plus spacing 10.
    QTest::newRow("one centred row") << 200 << QList<QSizeF>{{30, 10}, {30, 10}, {30, 10}}
                                     << QList<QPointF>{{45, 0}, {85, 0}, {125, 0}};
    QTest::newRow("wraps and centres each row")
        << 100 << QList<QSizeF>{{40, 10}, {40, 10}, {40, 20}}
        << QList<QPointF>{{5, 0}, {55, 0}, {30, 20}};
    QTest::newRow("a row filled exactly stays one row") << 100 << QList<QSizeF>{{45, 10}, {45, 10}}
                                                         << QList<QPointF>{{0, 0}, {55, 0}};
    // The 150 wide child is wider than the flow and is left at 0 rather than given a negative x.
    // The 20 wide child wraps and centres at (100−20)/2 = 40.
    QTest::newRow("wide first child stays at 0") << 100 << QList<QSizeF>{{150, 10}, {20, 10}}
                                                 << QList<QPointF>{{0, 0}, {40, 20}};
}

void CenteredFlowTest::placesChildren()
{
    QFETCH(int, flowWidth);
    QFETCH(QList<QSizeF>, children);
    QFETCH(QList<QPointF>, positions);
    QVERIFY(create(scene(flowWidth, 10, children)));
    for (int i = 0; i < positions.size(); ++i)
        QCOMPARE(child(i)->position(), positions.at(i));
}

void CenteredFlowTest::emptyFlowHasNoHeight()
{
    // A flow whose only child is zero wide reports implicitHeight −1, while implicitWidth is still
    // the width it was given.
    QVERIFY(create(scene(120, 10, {{0, 10}})));
    QCOMPARE(m_Flow->implicitHeight(), -1.0);
    QCOMPARE(m_Flow->implicitWidth(), 120.0);
}

void CenteredFlowTest::childrenLeaveTheLayout()
{
    QVERIFY(create(scene(200, 10, {{30, 10}, {30, 10}, {30, 10}})));
    // A child with opacity 0 leaves the layout. The other two, 30+10+30 = 70 wide, recentre at
    // (200−70)/2 = 65 and 105, and return to 45 and 125 when it comes back.
    child(1)->setOpacity(0);
    QCOMPARE(child(0)->x(), 65.0);
    QCOMPARE(child(2)->x(), 105.0);
    child(1)->setOpacity(1);
    QCOMPARE(child(0)->x(), 45.0);
    QCOMPARE(child(1)->x(), 85.0);
    QCOMPARE(child(2)->x(), 125.0);

    child(1)->setVisible(false);
    QCOMPARE(child(0)->x(), 65.0);
    QCOMPARE(child(2)->x(), 105.0);
    child(1)->setVisible(true);
    QCOMPARE(child(1)->x(), 85.0);
    // Hiding the whole flow hides every child with it; nobody leaves the layout.
    m_Flow->setVisible(false);
    QCOMPARE(child(0)->x(), 45.0);
    QCOMPARE(child(2)->x(), 125.0);
    m_Flow->setVisible(true);

    // Deleting a child recentres the remaining two just as hiding it did.
    delete child(1);
    QCOMPARE(child(0)->x(), 65.0);
    QCOMPARE(child(2)->x(), 105.0);
}

void CenteredFlowTest::rowHeightRoundsUp()
{
    // Width 60, spacing 5: 20+5+20 = 45 fits, and adding 5+40 passes 60, so the third child wraps.
    // The row height max(10.2, 9) rounds up to 11, so y = 11+5 = 16, and the implicit height is
    // 16+5 = 21.
    QVERIFY(create(scene(60, 5, {{20, 10.2}, {20, 9}, {40, 5}})));
    QCOMPARE(child(2)->y(), 16.0);
    QCOMPARE(m_Flow->implicitHeight(), 21.0);
}

QTEST_MAIN(CenteredFlowTest)
#include "tst_centered_flow.moc"
