// The search results' groups and the selection proxy that list views select through.
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Models/SearchFilter.h>
#include <Kivo/Models/SearchGroups.h>
#include <Kivo/Models/SelectionHandler.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QtTest>

using namespace Kivo::Models;
using Kivo::Contacts::IGroup;

namespace {

// Reads one role from every row of column 0 as text, so a whole model can be compared with a
// QStringList in one QCOMPARE; bools come out as "true"/"false" and ints as their digits through
// QVariant::toString, and an empty model gives an empty list.
QStringList column(const QAbstractItemModel& model, int role = Qt::DisplayRole)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

// A list of people as a search model gives them: name and object.
class People : public QStandardItemModel
{
public:
    // Each name becomes one row through add, in the order given.
    explicit People(const QStringList& names)
    {
        for (const QString& name : names)
            add(name);
    }
    // The id is 100 plus the number of contacts made so far, read before the append, so the first
    // row gets 100 and the third 102; the row stores both the object and its id under the roles
    // the models under test read.
    void add(const QString& name)
    {
        auto* contact = new Kivo::Contacts::IContact(int(m_Contacts.size()) + 100, name, this);
        m_Contacts.append(contact);
        auto* item = new QStandardItem(name);
        item->setData(QVariant::fromValue<QObject*>(contact), Roles::Contact);
        item->setData(contact->getId(), Roles::ContactId);
        appendRow(item);
    }

private:
    // Holds the created contacts; its size gives the next id.
    QList<Kivo::Contacts::IContact*> m_Contacts;
};

} // namespace

// Each private slot is one test case run by QtTest.
class TestSelectionAndGroups : public QObject
{
    Q_OBJECT

private slots:
    void groupsShowTheirSearchModels();
    void groupsFollowTheirModels();
    void removedGroupReturnsToItsPlace();
    void selectionProxyMarksItemsAndSelection();
    void selectionProxyFollowsItsSource();
};

// Checks the flattened layout of the groups model: each group gives a header row followed by its
// model's rows.
void TestSelectionAndGroups::groupsShowTheirSearchModels()
{
    People own({"Ann", "Bo"});
    People directory({"Cy"});
    SearchGroups groups(nullptr);
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A null model is refused and no group is made for it.
    QVERIFY(!groups.addSearchModel(nullptr));
    IGroup* ownGroup = groups.addSearchModel(&own);
    IGroup* directoryGroup = groups.addSearchModel(&directory);
    ownGroup->setName("Own Contacts");
    directoryGroup->setName("Directory");
    directoryGroup->setCountShown(true);
    // The second header sits at row 3 because the first group takes rows 0 to 2: its header and
    // its two rows.
    QCOMPARE(column(groups), QStringList({"Own Contacts", "Ann", "Bo", "Directory", "Cy"}));
    QCOMPARE(column(groups, Roles::IsGroup), QStringList({"true", "false", "false", "true", "false"}));
    // A header's count is its model's row count, here 1.
    QCOMPARE(groups.index(3, 0).data(Roles::GroupCount).toInt(), 1);
    QCOMPARE(groups.index(4, 0).data(Roles::GroupName).toString(), QString("Directory"));
    // A result row repeats its group's name and order; the second group added has order 1.
    QCOMPARE(groups.index(4, 0).data(Roles::GroupOrder).toInt(), 1);
    QVERIFY(groups.index(4, 0).data(Roles::Contact).value<QObject*>());
    QVERIFY(directoryGroup->isCountShown());

    // Flipping the searching flag reports only the header row as changed.
    QSignalSpy changed(&groups, &QAbstractItemModel::dataChanged);
    directoryGroup->setSearching(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toModelIndex().row(), 3);
    QVERIFY(groups.index(3, 0).data(Roles::GroupSearching).toBool());

    // A closed group drops its result rows from the view, but its header still counts them: 2 for
    // the two hidden rows.
    ownGroup->setOpen(false);
    QCOMPARE(column(groups), QStringList({"Own Contacts", "Directory", "Cy"}));
    QCOMPARE(groups.index(0, 0).data(Roles::GroupCount).toInt(), 2);
    ownGroup->setOpen(true);
    // Reopening brings back all five rows.
    QCOMPARE(groups.rowCount(), 5);
}

// Checks that the groups model tracks filtering, insertion and removal in its source models, also
// while a group is closed.
void TestSelectionAndGroups::groupsFollowTheirModels()
{
    People own({"Ann", "Bo", "Cy", "Dee"});
    SearchFilter filter(&own, nullptr);
    People directory({"Eli"});
    SearchGroups groups(nullptr);
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    groups.addSearchModel(&filter)->setName("Own Contacts");
    IGroup* directoryGroup = groups.addSearchModel(&directory);
    directoryGroup->setName("Directory");

    // With the pattern "e" only one of the four names in the first group matches, so that group
    // shows its header and one row.
    filter.setFilterRegExp("e");
    QCOMPARE(column(groups), QStringList({"Own Contacts", "Dee", "Directory", "Eli"}));
    filter.setFilterRegExp(QString());
    // Clearing the filter gives 2 headers plus 5 rows, 7 in all.
    QCOMPARE(groups.rowCount(), 7);

    // Results arriving or going in a closed group change only its count.
    directory.add("Fox");
    // Headers are at rows 0 and 5 and the first group's four rows at 1 to 4, so rows from 6 on
    // belong to the second group.
    QCOMPARE(column(groups).mid(6), QStringList({"Eli", "Fox"}));
    directoryGroup->setOpen(false);
    // The spy is made after closing, so it sees only insertions into the closed group, of which
    // there must be none.
    QSignalSpy inserting(&groups, &QAbstractItemModel::rowsAboutToBeInserted);
    directory.add("Gil");
    QCOMPARE(inserting.count(), 0);
    // Removing the first row while closed leaves the header as the last row; the count goes from 3
    // to 2.
    directory.removeRow(0);
    QCOMPARE(column(groups).constLast(), QString("Directory"));
    QCOMPARE(groups.index(5, 0).data(Roles::GroupCount).toInt(), 2);
    directoryGroup->setOpen(true);
    // Reopening shows the model's current rows, not those it had when it was closed.
    QCOMPARE(column(groups).mid(6), QStringList({"Fox", "Gil"}));
    // Clearing the second model leaves 2 headers and 4 rows, 6 in all.
    directory.clear();
    QCOMPARE(groups.rowCount(), 6);
}

// A removed group returns at its former place among the others, not at the end.
void TestSelectionAndGroups::removedGroupReturnsToItsPlace()
{
    People first({"Ann"});
    People second({"Bo"});
    People third({"Cy"});
    SearchGroups groups(nullptr);
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    IGroup* a = groups.addSearchModel(&first);
    IGroup* b = groups.addSearchModel(&second);
    IGroup* c = groups.addSearchModel(&third);
    a->setName("A");
    b->setName("B");
    c->setName("C");
    groups.removeGroup(b);
    // The second removal of the same group leaves the layout as the next comparison shows it.
    groups.removeGroup(b);
    QCOMPARE(column(groups), QStringList({"A", "Ann", "C", "Cy"}));
    QCOMPARE(groups.groups(), QList<IGroup*>({a, c}));
    // A row added while the group is out of the view appears once the group returns.
    second.appendRow(new QStandardItem("Bea"));
    groups.addGroup(b);
    // Adding the same group twice shows it once, back between A and C.
    groups.addGroup(b);
    QCOMPARE(column(groups), QStringList({"A", "Ann", "B", "Bo", "Bea", "C", "Cy"}));
    // A group the view never held: adding and then removing it leaves the 7 rows as they were.
    IGroup stranger(9, "X");
    groups.addGroup(&stranger);
    groups.removeGroup(&stranger);
    QCOMPARE(groups.rowCount(), 7);

    // Put back closed, the group shows only its header.
    groups.removeGroup(b);
    // A group closed while it is out of the view comes back closed, with its header only.
    b->setOpen(false);
    groups.addGroup(b);
    QCOMPARE(column(groups), QStringList({"A", "Ann", "B", "C", "Cy"}));
    b->setOpen(true);
    QCOMPARE(groups.rowCount(), 7);
}

void TestSelectionAndGroups::selectionProxyMarksItemsAndSelection()
{
    // A header row first and a row with no contact last give both kinds of rows that are not
    // items.
    People people({"Ann", "Bo"});
    auto* header = new QStandardItem("Team");
    header->setData(true, Roles::IsGroup);
    people.insertRow(0, header);
    people.appendRow(new QStandardItem("Nobody"));

    // For contact items, ItemKind is 1 only on rows that carry a contact, and only those are
    // selectable; the header and the bare row give 0.
    SelectionHandler contacts(&people, SelectionHandler::ContactItem);
    QAbstractItemModelTester tester(&contacts, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(contacts.objectRole(), int(Roles::Contact));
    QCOMPARE(column(contacts, Roles::ItemKind), QStringList({"0", "1", "1", "0"}));
    QVERIFY(!(contacts.flags(contacts.index(0, 0)) & Qt::ItemIsSelectable));
    QVERIFY(contacts.flags(contacts.index(1, 0)) & Qt::ItemIsSelectable);
    QVERIFY(!(contacts.flags(contacts.index(3, 0)) & Qt::ItemIsSelectable));
    QVERIFY(contacts.hasItems());
    // objectAt returns the row's object under the proxy's object role; the header row has none, so
    // it gives null.
    QCOMPARE(contacts.objectAt(2)->property("displayName").toString(), QString("Bo"));
    QVERIFY(!contacts.objectAt(0));
    QCOMPARE(contacts.roleNames().value(Roles::ItemKind), QByteArray("itemKind"));

    // A proxy of another kind finds no items in the same rows.
    SelectionHandler history(&people, SelectionHandler::TimelineEntryItem);
    // The timeline proxy reads another role, which none of these rows carry, so it finds no items.
    QCOMPARE(history.objectRole(), int(Roles::TimelineEntry));
    QVERIFY(!history.hasItems());

    // The selection model works on the proxy's own indexes, so it is built over the proxy and then
    // handed to it.
    QItemSelectionModel selection(&contacts);
    contacts.setSelectionModel(&selection);
    QSignalSpy changed(&contacts, &QAbstractItemModel::dataChanged);
    // Selecting one row emits a single dataChanged that lists only the Selected role.
    selection.select(contacts.index(2, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>({Roles::Selected}));
    QCOMPARE(column(contacts, Roles::Selected), QStringList({"false", "false", "true", "false"}));
    // Moving the selection with ClearAndSelect emits two more, one for the row left and one for
    // the row taken, so the total reaches 3.
    selection.select(contacts.index(1, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(column(contacts, Roles::Selected), QStringList({"false", "true", "false", "false"}));
}

// A proxy can start with no source; count and hasItems follow each setSourceModel, and
// countChanged fires each time.
void TestSelectionAndGroups::selectionProxyFollowsItsSource()
{
    People first({"Ann"});
    People second({"Bo", "Cy"});
    SelectionHandler contacts(nullptr, SelectionHandler::ContactItem);
    QCOMPARE(contacts.count(), 0);
    QVERIFY(!contacts.hasItems());
    QSignalSpy count(&contacts, &SelectionHandler::countChanged);
    contacts.setSourceModel(&first);
    QVERIFY(contacts.hasItems());
    QVERIFY(!count.isEmpty());
    count.clear();
    contacts.setSourceModel(&second);
    QCOMPARE(contacts.count(), 2);
    QVERIFY(!count.isEmpty());
    count.clear();
    // One removal in the source emits countChanged exactly once, and the proxy drops the row.
    second.removeRow(0);
    QCOMPARE(count.count(), 1);
    QCOMPARE(column(contacts), QStringList({"Cy"}));
}

// Creates a QCoreApplication rather than a GUI application and runs every slot.
QTEST_GUILESS_MAIN(TestSelectionAndGroups)
#include "tst_selection_and_groups.moc"
