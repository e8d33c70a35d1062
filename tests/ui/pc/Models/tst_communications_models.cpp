/*
 * Checks four list models used by the communications pages: the contact card fields built from
 * configuration items, the ringer list read from an XML file, the dialpad buttons filtered and
 * sorted from a list of actions, and the chat room members resolved through a signed-in contact
 * list. Helpers in the anonymous namespace build configurations and action sources and flatten
 * each model into short strings, so one comparison checks order and flags together. Most tests
 * first create a TestSupport::Environment and keep it alive for the whole test. The dialpad tests
 * need no environment, while the room member test also signs in to a simulated service.
 */
#include "Models/Chat/room_members_model.h"
#include "Models/contact_card_fields_model.h"
#include "Models/dialpad_buttons_model.h"
#include "Models/ringer_model.h"
#include "support/marking_translator.h"
#include "support/test_environment.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Simulation/Service.h>

#include <QApplication>
#include <QListView>
#include <QResource>
#include <QStandardItemModel>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

using Kivo::Actions::Action;
using Models::ContactCardFieldsModel;
using Models::DialpadButtonsModel;
using Models::RingerModel;
using Models::Chat::RoomMembersModel;
using Items = QHash<int, QVariant>;
using IdList = QList<int>;

namespace {

// Wraps the items in a config document named "Test"; the empty path argument is passed straight
// through to the constructor.
std::unique_ptr<Kivo::Configuration::Config> configWith(const Items& items)
{
    return std::make_unique<Kivo::Configuration::Config>(QString(), Kivo::Configuration::Config::Document{"Test", items});
}

// "type" or "type*" for an editable field, per row.
QStringList fieldRows(const ContactCardFieldsModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        // Builds the field type number from FieldTypeRole and appends "*" only when
        // FieldEditableRole is true, so "5*" is an editable field of type 5.
        rows << QString::number(index.data(ContactCardFieldsModel::FieldTypeRole).toInt())
                    + (index.data(ContactCardFieldsModel::FieldEditableRole).toBool() ? "*" : "");
    }
    return rows;
}

// Every field shown, `editable` deciding all the editable items.
Items allFields(bool editable)
{
    Items items;
    // Items 24 to 40 are shown, and each item 18 higher carries the editable flag, so 24 pairs
    // with 42 and 40 with 58.
    for (int item = 24; item <= 40; ++item) {
        items.insert(item, true);
        items.insert(item + 18, editable);
    }
    return items;
}

Items withCollaborationRoom(Items items)
{
    // All three of these items must be true for the extra read-only row of type 17 to appear, as
    // the data rows below check.
    items.insert(41, true);
    items.insert(295, true);
    items.insert(296, true);
    return items;
}

// A list model of engine actions as the actions provider offers them.
class ActionList : public QStandardItemModel
{
public:
    explicit ActionList(const IdList& ids)
    {
        for (int id : ids)
            add(id);
    }
    void add(int id)
    {
        // A row is appended even for Action::None, but it carries no ActionRole data, so the model
        // under test sees an item with no action.
        auto* item = new QStandardItem;
        // Each action is parented to the list, so it lives until the list is destroyed, even after
        // its row is removed.
        if (id != Action::None)
            item->setData(QVariant::fromValue<QObject*>(new Action(Action::Id(id), this)),
                          DialpadButtonsModel::ActionRole);
        appendRow(item);
    }
    void removeId(int id)
    {
        // Scans every row and removes those whose action has the given id; each removal emits the
        // source signals the proxy model reacts to.
        for (int row = 0; row < rowCount(); ++row) {
            if (qobject_cast<Action*>(index(row, 0).data(DialpadButtonsModel::ActionRole).value<QObject*>())->getId() == id)
                removeRow(row);
        }
    }
};

// "id" or "id!" for the default button, per row.
QStringList buttons(const DialpadButtonsModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // Reads the action back from ActionRole, the same role that ActionList stores it under.
        const auto* action = qobject_cast<Action*>(index.data(DialpadButtonsModel::ActionRole).value<QObject*>());
        rows << QString::number(action->getId())
                    + (index.data(DialpadButtonsModel::IsDefaultActionRole).toBool() ? "!" : "");
    }
    return rows;
}

// Counts the paint events of the widgets it filters.
class PaintCounter : public QObject
{
public:
    // Public so a test can read it directly after installing the filter.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Only counts paint events; the event still reaches the widget, because the base filter
        // returns false.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each pair of slots ending in _data is run once per data row by QtTest.
class CommunicationsModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldRowsFollowTheConfiguration_data();
    void fieldRowsFollowTheConfiguration();
    void fieldRolesAndLanguageChange();
    void ringerListHasTwoFixedRows_data();
    void ringerListHasTwoFixedRows();
    void themeRingSignalsAreListed();
    void dialpadKeepsTheCallButtons_data();
    void dialpadKeepsTheCallButtons();
    void dialpadFollowsTheSource();
    void roomMembersAreCheckedAndRemoved();
};

void CommunicationsModelsTest::fieldRowsFollowTheConfiguration_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<QStringList>("expected");

    // With no items, no field is shown, so the model has no rows.
    QTest::newRow("nothing shown") << Items{} << QStringList{};
    QTest::newRow("collaboration items alone") << Items{{41, true}, {295, true}, {296, true}} << QStringList{"17"};
    QTest::newRow("collaboration needs all three")
        << Items{{41, true}, {295, true}, {296, false}, {24, true}} << QStringList{"0"};
    // An editable item alone makes no row: a field appears only when its shown item is true.
    QTest::newRow("editable without shown gives no row") << Items{{42, true}, {45, true}} << QStringList{};
    // Mobile phone (27) comes after the work numbers by type, though its items come first.
    QTest::newRow("field order, not item order")
        << Items{{27, true}, {28, true}, {30, true}, {45, true}, {36, true}, {35, true}, {53, true}}
        << QStringList{"3", "4", "5*", "11", "12*"};
    // The collaboration field stays read-only even when every other field is editable.
    QTest::newRow("all shown and editable, collaboration read-only")
        << withCollaborationRoom(allFields(true))
        << QStringList{"0*", "1*", "2*", "3*", "4*", "5*", "6*", "7*", "8*", "9*", "10*", "11*", "12*", "13*", "14*",
                       "15*", "16*", "17"};
    QTest::newRow("all shown, none editable")
        << allFields(false)
        << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
}

void CommunicationsModelsTest::fieldRowsFollowTheConfiguration()
{
    QFETCH(Items, items);
    QFETCH(QStringList, expected);
    TestSupport::Environment env;
    const auto config = configWith(items);
    // A fresh model is built from the config for each data row, and its rows are compared in
    // order.
    QCOMPARE(fieldRows(ContactCardFieldsModel(config.get())), expected);
}

void CommunicationsModelsTest::fieldRolesAndLanguageChange()
{
    TestSupport::Environment env;
    // Five items are given, but item 42 only makes the first field editable, which leaves four
    // rows.
    const auto config = configWith({{24, true}, {42, true}, {29, true}, {37, true}, {40, true}});
    ContactCardFieldsModel model(config.get());
    QCOMPARE(model.rowCount(), 4);
    const QStringList labels{"Display Name", "Personal Phone", "Dial-in Number", "Web Address"};
    // Expected values of role 315, the role that roleNames maps to "fieldGroup", one per row.
    const QList<int> groups{0, 1, 4, 5};
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.index(row).data(361).toString(), labels.at(row));
        QCOMPARE(model.index(row).data(315).toInt(), groups.at(row));
    }
    QCOMPARE(model.index(1).data(360).toInt(), int(Models::FieldData::PersonalPhoneField));
    // Qt::EditRole answers whether the field is editable: true for the first row because item 42
    // is set.
    QCOMPARE(model.index(0).data(Qt::EditRole), QVariant(true));
    QCOMPARE(model.index(1).data(Qt::EditRole), QVariant(false));
    // The model gives no display text; labels come only through role 361.
    QVERIFY(!model.index(0).data(Qt::DisplayRole).isValid());
    // Row 4 lies past the last of the four rows, so it has no data.
    QVERIFY(!model.index(4).data(361).isValid());
    QVERIFY(!model.data(model.index(-1), 361).isValid());
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.value(361), QByteArray("fieldName"));
    QCOMPARE(names.value(360), QByteArray("fieldType"));
    QCOMPARE(names.value(315), QByteArray("fieldGroup"));
    QCOMPARE(names.value(Qt::EditRole), QByteArray("fieldEditable"));
    QCOMPARE(names.value(Qt::DisplayRole), QByteArray("display"));

    // A new language reaches the labels, and only the labels are reported changed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // While it is installed, the translator returns each label with a leading "~", as the later
    // comparison shows.
    TestSupport::MarkingTranslator translator("QObject");
    QCoreApplication::installTranslator(&translator);
    // Installing a translator posts a LanguageChange event, so the test waits for the event loop
    // to deliver it instead of checking at once.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 3);
    // The changed range runs over all four rows, from 0 to 3, but lists only role 361; types and
    // editable flags keep their values.
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>{361});
    QCOMPARE(model.index(2).data(361).toString(), QString("~Dial-in Number"));
    QCOMPARE(model.index(2).data(360).toInt(), int(Models::FieldData::ConferencePhoneField));
    QCOMPARE(model.index(0).data(Qt::EditRole), QVariant(true));
    QCoreApplication::removeTranslator(&translator);
    // Removing the translator brings the labels back without the mark, once the next language
    // change has been handled.
    QTRY_COMPARE(model.index(2).data(361).toString(), QString("Dial-in Number"));
}

void CommunicationsModelsTest::ringerListHasTwoFixedRows_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("descriptions");

    // Only top-level ringer elements become rows: the ringsignal element and the ringer inside
    // group are skipped, and a ringer with no file still gives a row with an empty file name.
    QTest::newRow("ringers among other elements")
        << QByteArray("<?xml version=\"1.0\"?><ringsignals>"
                      "<ringer file=\"a.wav\" description=\"Alpha\" default=\"true\"/>"
                      "<ringsignal file=\"skipped.wav\" description=\"Skipped\"/>"
                      "<ringer description=\"No file\"/><group><ringer file=\"nested.wav\"/></group>"
                      "<ringer file=\"c.wav\" description=\"Gamma &amp; more\"/></ringsignals>")
        << QStringList{"a.wav", "", "c.wav"} << QStringList{"Alpha", "No file", "Gamma & more"};
    QTest::newRow("no ringers") << QByteArray("<ringsignals/>") << QStringList{} << QStringList{};
    // Unfinished XML yields no ringer rows, yet the two fixed rows are still there.
    QTest::newRow("not XML") << QByteArray("<ringer file=\"x.wav\"") << QStringList{} << QStringList{};
}

void CommunicationsModelsTest::ringerListHasTwoFixedRows()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, files);
    QFETCH(QStringList, descriptions);
    TestSupport::Environment env;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(list);
    file.close();

    const RingerModel model(file.fileName(), nullptr);
    // Two fixed rows come first, so a list of three ringers gives five rows.
    QCOMPARE(model.rowCount(), files.size() + 2);
    // The fixed rows keep their labels in Qt::UserRole and have empty display text, unlike ringer
    // rows, which keep the file there.
    QCOMPARE(model.index(0).data(Qt::UserRole).toString(), QString("Select other..."));
    QCOMPARE(model.index(1).data(Qt::UserRole).toString(), QString("Use default ring signal"));
    QCOMPARE(model.index(0).data(Qt::DisplayRole).toString(), QString());
    QCOMPARE(model.index(1).data(Qt::DisplayRole).toString(), QString());
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(model.index(i + 2).data(Qt::UserRole).toString(), files.at(i));
        QCOMPARE(model.index(i + 2).data(Qt::DisplayRole).toString(), descriptions.at(i));
    }
    QVERIFY(!model.index(0).data(Qt::EditRole).isValid());
    // One past the last ringer row has no data.
    QVERIFY(!model.index(files.size() + 2).data(Qt::UserRole).isValid());
}

void CommunicationsModelsTest::themeRingSignalsAreListed()
{
    TestSupport::Environment env;
    // Without the theme the list is missing: only the fixed rows.
    QCOMPARE(RingerModel().rowCount(), 2);
    // Registers the theme resource file whose path comes from the build, so the
    // default-constructed model finds its ring signal list.
    QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
    const RingerModel model;
    QVERIFY(model.rowCount() > 2);
    QCOMPARE(model.index(2).data(Qt::UserRole).toString(), QString(":/sounds/ring.wav"));
    QVERIFY(!model.index(2).data(Qt::DisplayRole).toString().isEmpty());
    // Unregistering leaves the resource state as it was for the tests that follow.
    QVERIFY(QResource::unregisterResource(QStringLiteral(TEST_THEME_RESOURCES)));
}

void CommunicationsModelsTest::dialpadKeepsTheCallButtons_data()
{
    QTest::addColumn<IdList>("source");
    QTest::addColumn<QStringList>("expected");

    // Ids 4, 5 and 6 are the only ones shown; id 4 is Action::Call and id 6 is Action::VideoCall,
    // as the source test below shows.
    QTest::newRow("video call alone is the default") << IdList{6} << QStringList{"6!"};
    QTest::newRow("call before video call") << IdList{6, 4} << QStringList{"4!", "6"};
    // When all three are present, sorting puts 6 first, 4 in the middle and 5 last, whatever the
    // source order, and the call is the default.
    QTest::newRow("all three: call in the middle") << IdList{5, 4, 6} << QStringList{"6", "4!", "5"};
    QTest::newRow("all three, other source order") << IdList{4, 5, 6} << QStringList{"6", "4!", "5"};
    // With two buttons and no call there is no default, and the source order is kept.
    QTest::newRow("two without a call keep the source order") << IdList{5, 6} << QStringList{"5", "6"};
    QTest::newRow("two without a call, reversed") << IdList{6, 5} << QStringList{"6", "5"};
    // Every other id is filtered out, including the row with no action.
    QTest::newRow("other actions never appear") << IdList{3, 15, 4, 16, 25, 0} << QStringList{"4!"};
    QTest::newRow("no call actions") << IdList{3, 17} << QStringList{};
}

void CommunicationsModelsTest::dialpadKeepsTheCallButtons()
{
    QFETCH(IdList, source);
    QFETCH(QStringList, expected);
    ActionList actions(source);
    DialpadButtonsModel model;
    model.setSourceModel(&actions);
    // The order checked here appears only once the proxy has been asked to sort.
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(buttons(model), expected);
    QCOMPARE(model.roleNames().value(DialpadButtonsModel::IsDefaultActionRole), QByteArray("isDefaultAction"));
    QCOMPARE(model.roleNames().value(Qt::DisplayRole), QByteArray("display"));
}

void CommunicationsModelsTest::dialpadFollowsTheSource()
{
    ActionList actions({5, 6});
    DialpadButtonsModel model;
    model.setSourceModel(&actions);
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(buttons(model), (QStringList{"5", "6"}));
    // Adding a call resorts the live proxy at once: the order changes from 5, 6 to 6, 4, 5.
    actions.add(Action::Call);
    QCOMPARE(buttons(model), (QStringList{"6", "4!", "5"}));
    // Without a call the two left go back to the source order.
    actions.removeId(Action::Call);
    QCOMPARE(buttons(model), (QStringList{"5", "6"}));
    actions.removeId(Action::VideoCall);
    // A single remaining button becomes the default even when it is not the call.
    QCOMPARE(buttons(model), (QStringList{"5!"}));
    actions.add(Action::Chat);
    // Adding an action that is not shown changes neither the rows nor the default.
    QCOMPARE(buttons(model), (QStringList{"5!"}));
}

void CommunicationsModelsTest::roomMembersAreCheckedAndRemoved()
{
    TestSupport::Environment env;
    Kivo::Simulation::Service service;
    // Zero latency lets sign-in finish within the signal spy's wait instead of after a simulated
    // delay.
    service.setLatency(0);
    QVERIFY(service.load(R"({ "accounts": [
      { "user": "alice@test.example", "password": "a", "displayName": "Alice", "domain": "test.example",
        "contacts": [ { "id": 1, "name": "Bob Lind", "address": "bob@test.example" } ] } ] })"));
    QSignalSpy signedIn(&service, &Kivo::Simulation::Service::signedIn);
    service.signIn("alice@test.example", "a");
    QVERIFY(signedIn.wait());
    Kivo::Contacts::Contacts contacts;
    // Members are resolved through this contact list, which takes its contacts from the signed-in
    // account.
    contacts.attach(service);

    RoomMembersModel model(&contacts);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The same address twice, differing only in case, still gives two rows, and the address in
    // capitals still resolves to the contact's name.
    model.addMembers({"BOB@test.example", "zed@elsewhere.example", "bob@test.example"});
    // Members are announced one at a time, giving one rowsInserted signal each.
    QCOMPARE(inserted.count(), 3);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0).data().toString(), QString("Bob Lind"));
    // An address with no contact is shown as the address itself.
    QCOMPARE(model.index(1).data().toString(), QString("zed@elsewhere.example"));
    QCOMPARE(model.index(2).data().toString(), QString("Bob Lind"));
    QCOMPARE(model.index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!model.index(3).data().isValid());
    QVERIFY(!model.index(0).data(Qt::EditRole).isValid());
    // The flags are the same for any index, even row 5, which lies outside the three rows.
    QCOMPARE(model.flags(model.index(5)), Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);

    // Nothing ticked: nothing goes.
    QCOMPARE(model.removeCheckedMembers(), 3);
    QCOMPARE(model.checkedMembers(), QStringList());

    // Ticks are not announced: the list the user ticks in repaints its row itself.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QListView view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setCurrentIndex(model.index(0));
    // The selection drawn first: what paints after the key is the tick's doing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    PaintCounter paints;
    view.viewport()->installEventFilter(&paints);
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(model.index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTRY_VERIFY2(paints.count > 0, "the ticked row repainted");
    // A partly checked state is accepted as well, yet only fully checked rows count as checked.
    QVERIFY(model.setData(model.index(1), Qt::PartiallyChecked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(2), Qt::Checked, Qt::CheckStateRole));
    // Only the check state can be set; display text and rows out of range are refused.
    QVERIFY(!model.setData(model.index(0), "Robert", Qt::DisplayRole));
    QVERIFY(!model.setData(model.index(3), Qt::Checked, Qt::CheckStateRole));
    // None of the accepted ticks emitted dataChanged.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.index(0).data().toString(), QString("Bob Lind"));

    // A partly checked row is kept and not reported.
    QCOMPARE(model.checkedMembers(), (QStringList{"BOB@test.example", "bob@test.example"}));
    QCOMPARE(model.index(1).data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    // Rows 0 and 2 are removed, so one row is left, and the unknown address moves up to row 0.
    QCOMPARE(model.removeCheckedMembers(), 1);
    QCOMPARE(model.index(0).data().toString(), QString("zed@elsewhere.example"));
    QVERIFY(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.removeCheckedMembers(), 0);
    // Removing the last checked row returns 0 and empties the model.
    QCOMPARE(model.rowCount(), 0);
}

// Creates the application object the tests need, since one of them shows a list view, and then
// runs every private slot in order.
QTEST_MAIN(CommunicationsModelsTest)
#include "tst_communications_models.moc"
