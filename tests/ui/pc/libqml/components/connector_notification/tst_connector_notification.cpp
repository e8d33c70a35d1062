/*
 * Tests the add-in notification window against a model of connectors waiting for an answer. The
 * window must be shown while the model has rows and hidden when it has none, at a fixed 360 by 200
 * size. Its Enable and Disable buttons must set the state of their row's connector. Most tests
 * feed the window the local ConnectorModel, whose rows drop out when their connector is answered.
 * The last test instead uses a real Controller, with an add-in connecting over a local socket.
 * Each test builds its own Environment, model and window after initTestCase has run
 * QmlTestSetup::prepare once.
 */
#include "libqml/components/connector_notification/connector_notification.h"

#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "libqml/window/qml_view.h"
#include "support/test_environment.h"

#include <Kivo/ApiProvider/ConnectorData.h>
#include <Kivo/ApiProvider/Controller.h>
#include <UserSockets/user_sockets.h>

#include <QLocalSocket>
#include <QQuickItem>
#include <QStandardItemModel>
#include <QtTest>

using Kivo::ApiProvider::ConnectorData;

namespace {

// A connector list as the client API hands it out: one connector object per row.
class ConnectorModel : public QStandardItemModel
{
public:
    // Each row exposes its connector object under the role name "connector".
    ConnectorModel() { setItemRoleNames({{ConnectorData::ObjectRole, "connector"}}); }

    ConnectorData* add(const QString& name)
    {
        // The model is the connector's QObject parent, so every connector added here is destroyed
        // with the model at the end of its test.
        auto* connector = new ConnectorData(name, "Vendor", "A desk phone", "1.2.3.4", this);
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue<QObject*>(connector), ConnectorData::ObjectRole);
        // A decision takes the connector off the list, as the controller does.
        connect(connector, &ConnectorData::stateChanged, this, [this, connector] {
            // The connector is found by pointer identity, because rows shift as others are
            // removed.
            for (int row = 0; row < rowCount(); ++row) {
                if (index(row, 0).data(ConnectorData::ObjectRole).value<QObject*>() == connector)
                    removeRow(row);
            }
        });
        appendRow(item);
        return connector;
    }
};

} // namespace

class ConnectorNotificationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hiddenWhileTheListIsEmpty();
    void followsTheRows();
    void answeringTheLastConnectorHidesTheWindow();
    void buttonsAnswerTheirConnector_data();
    void buttonsAnswerTheirConnector();
    void noModel();
    void rowWithoutConnector();
    void rowsShowTheirExpanderOpenWhileAsked();
    void aNewAddinIsAskedAboutAndLetInByEnable();
};

void ConnectorNotificationTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void ConnectorNotificationTest::hiddenWhileTheListIsEmpty()
{
    TestSupport::Environment env;
    ConnectorModel model;
    // With an empty model the window must start hidden, yet its QML root must already be loaded.
    QML::ConnectorNotification window(&model);
    QVERIFY(window.view()->rootObject());
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QString("New Add-ins"));
    // Equal minimum and maximum sizes pin the window to 360 by 200.
    QCOMPARE(window.minimumSize(), QSize(360, 200));
    QCOMPARE(window.maximumSize(), QSize(360, 200));
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
}

void ConnectorNotificationTest::followsTheRows()
{
    TestSupport::Environment env;
    ConnectorModel model;
    model.add("Present at start");
    QML::ConnectorNotification window(&model);
    QVERIFY(window.isVisible());

    // Visibility has to follow row removal, later insertion and a full reset by clear(), not just
    // the row count at construction.
    model.removeRow(0);
    QVERIFY(!window.isVisible());
    model.add("Plugged in later");
    QVERIFY(window.isVisible());
    model.clear();
    QVERIFY(!window.isVisible());
}

void ConnectorNotificationTest::answeringTheLastConnectorHidesTheWindow()
{
    TestSupport::Environment env;
    ConnectorModel model;
    ConnectorData* first = model.add("First");
    ConnectorData* second = model.add("Second");
    QML::ConnectorNotification window(&model);
    QVERIFY(window.isVisible());

    // Accepting the first connector removes its row, but one row remains, so the window stays up
    // until the second is rejected.
    first->setState(ConnectorData::Accepted);
    QVERIFY(window.isVisible());
    second->setState(ConnectorData::Rejected);
    QVERIFY(!window.isVisible());
}

void ConnectorNotificationTest::buttonsAnswerTheirConnector_data()
{
    QTest::addColumn<QString>("button");
    // The expected state is stored as int so QFETCH and QCOMPARE work on a plain type.
    QTest::addColumn<int>("state");

    QTest::newRow("Enable") << "enableButton" << int(ConnectorData::Accepted);
    QTest::newRow("Disable") << "disableButton" << int(ConnectorData::Rejected);
}

void ConnectorNotificationTest::buttonsAnswerTheirConnector()
{
    QFETCH(QString, button);
    QFETCH(int, state);

    TestSupport::Environment env;
    ConnectorModel model;
    ConnectorData* connector = model.add("Desk phone");
    QML::ConnectorNotification window(&model);
    // Gives the window its fixed size before its buttons are looked up by object name.
    window.resize(window.minimumSize());
    QQuickItem* item = SceneItems::named(window.view()->rootObject(), button);
    QVERIFY(item);

    QSignalSpy answered(connector, &ConnectorData::stateChanged);
    // Emits the button's clicked signal through the meta-object, with no mouse event. Exactly one
    // state change must follow, and the emptied model then hides the window.
    QVERIFY(QMetaObject::invokeMethod(item, "clicked"));
    QCOMPARE(answered.count(), 1);
    QCOMPARE(int(connector->state()), state);
    QVERIFY(!window.isVisible());
}

void ConnectorNotificationTest::noModel()
{
    TestSupport::Environment env;
    // A null model must leave the window hidden and write "No add-ins model" to the environment's
    // logs.
    QML::ConnectorNotification window(nullptr);
    QVERIFY(!window.isVisible());
    QVERIFY(env.logs().contains("No add-ins model"));
}

void ConnectorNotificationTest::rowWithoutConnector()
{
    TestSupport::Environment env;
    ConnectorModel model;
    // This row has no ObjectRole data, so its connector object is null.
    model.appendRow(new QStandardItem);
    QML::ConnectorNotification window(&model);
    window.resize(window.minimumSize());
    QVERIFY(window.isVisible());

    // Listed without buttons, and without a script error from the missing object.
    QQuickItem* enable = nullptr;
    // Polls until the delegate exists. The double parentheses keep the assignment inside the
    // macro's condition.
    QTRY_VERIFY((enable = SceneItems::named(window.view()->rootObject(), QStringLiteral("enableButton"))));
    QVERIFY(!enable->isVisible());
}

// Every row has its "-" button; while the user is asked the rows stay open, so a click on it
// keeps the details in sight.
void ConnectorNotificationTest::rowsShowTheirExpanderOpenWhileAsked()
{
    TestSupport::Environment env;
    ConnectorModel model;
    model.add("Desk phone");
    QML::ConnectorNotification window(&model);
    window.resize(window.minimumSize());
    QQuickItem* expander = nullptr;
    QTRY_VERIFY((expander = SceneItems::named(window.view()->rootObject(), QStringLiteral("expander"))));
    QVERIFY(expander->isVisible());
    QCOMPARE(expander->property("status").toInt(), 1); // Image.Ready
    QVERIFY(expander->property("source").toUrl().toString().endsWith("/tree_collapse.png"));
    const auto detailsShown = [&window] {
        const QQuickItem* vendor = SceneItems::withText(window.view()->rootObject(), QStringLiteral("Vendor Name: Vendor"));
        return vendor && vendor->isVisible();
    };
    QTRY_VERIFY(detailsShown());
    // A real click through the view. The icon must stay the collapse image and the vendor line
    // must stay visible afterwards.
    QVERIFY(SceneItems::click(window.view(), expander));
    QVERIFY(expander->property("source").toUrl().toString().endsWith("/tree_collapse.png"));
    QVERIFY(detailsShown());
}

// The client API's own list of add-ins waiting for the user, as the session gives the
// window: an add-in that connects is named in it, and Enable lets it in.
void ConnectorNotificationTest::aNewAddinIsAskedAboutAndLetInByEnable()
{
    TestSupport::Environment env;
    Kivo::ApiProvider::Controller controller;
    controller.InitializeController();
    // The window gets the controller's NewConnectors model, which starts empty, so the window
    // starts hidden.
    QML::ConnectorNotification window(controller.getModel(Kivo::ApiProvider::NewConnectors));
    QVERIFY(!window.isVisible());

    // Where the test's client serves the add-ins: named by the test's environment, or in its
    // runtime folder where the name would not fit.
    const QString socket = QString::fromStdString(UserSockets::addinSocketPath().path);
    QVERIFY(!socket.isEmpty());
    QLocalSocket addin;
    addin.connectToServer(socket);
    // Waits up to 5000 ms for the client's server to accept the connection.
    QVERIFY(addin.waitForConnected(5000));
    // A single newline-terminated hello line. The window must then list the name as "Add-in
    // console", with the %20 shown as a space.
    addin.write("hello 1 :{console} :1.0 2 :name :en :Add-in%20console :vendor :en :Marlowane%20Inc\n");
    QTRY_VERIFY(window.isVisible());
    QQuickItem* name = nullptr;
    QTRY_VERIFY((name = SceneItems::withText(window.view()->rootObject(), QStringLiteral("Add-in console"))));
    QVERIFY(name->isVisible());
    // It waits: the client tells it that it is not served yet.
    QTRY_VERIFY(addin.canReadLine());
    // The client's reply must be exactly "state 1\n" while the user has not answered.
    QCOMPARE(addin.readLine(), QByteArray("state 1\n"));

    QQuickItem* enable = SceneItems::named(window.view()->rootObject(), QStringLiteral("enableButton"));
    QVERIFY(enable && enable->isVisible());
    // Unlike buttonsAnswerTheirConnector, this goes through a mouse click on the view.
    SceneItems::click(window.view(), enable);
    QTRY_VERIFY(!window.isVisible());
    // Once enabled, the connector leaves NewConnectors, which hides the window. AllConnectors
    // still has exactly one row, and its connector must now be Accepted.
    const QAbstractItemModel* all = controller.getModel(Kivo::ApiProvider::AllConnectors);
    QCOMPARE(all->rowCount(), 1);
    QCOMPARE(qobject_cast<ConnectorData*>(all->index(0, 0).data(ConnectorData::ObjectRole).value<QObject*>())->state(),
             ConnectorData::Accepted);
}

// QTEST_MAIN supplies main(). The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(ConnectorNotificationTest)
#include "tst_connector_notification.moc"
