// The contact list's models by kind, the grouped list, and the proxies that filter and sort
// them, followed change by change.
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Models/BlfContactsSort.h>
#include <Kivo/Models/ContactKeys.h>
#include <Kivo/Models/ContactGroupSortProxy.h>
#include <Kivo/Models/ContactListModel.h>
#include <Kivo/Models/Groups.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Models/SearchFilter.h>
#include <Kivo/Models/SearchGroups.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QtTest>

using namespace Kivo;
using ContactList = Kivo::Contacts::Contacts;
namespace Roles = Models::Roles;

namespace {

// Eve is in two groups; Fay and Gus in none; Dan is a favourite once the test marks him.
// Carol assists Eve and Hal, and may call for them.
const QByteArray Scene = R"({ "accounts": [
  { "user": "carol@example.test", "password": "c", "displayName": "Carol Diaz", "contacts": [
      { "id": 1, "name": "Dan Berg", "address": "dan@example.test", "number": "+49 30 1234 567", "group": "Team", "presence": 7 },
      { "id": 2, "name": "Eve Adams", "address": "eve@example.test", "number": "+15550102", "group": "Team", "presence": 2 },
      { "id": 3, "name": "Fay Chen", "address": "fay@example.test", "presence": 4 },
      { "id": 4, "name": "Gus (030) Zorn", "number": "(030) 555-10", "presence": 0 },
      { "id": 5, "name": "Hal Young", "address": "hal@example.test", "group": "Board", "presence": 12 } ],
    "executives": [ "hal@example.test", "eve@example.test", "nobody@example.test" ] } ] })";

QStringList column(const QAbstractItemModel& model, int role = Qt::DisplayRole)
{
    QStringList values;
    // Only top-level rows in column 0 are read, so child rows are never visited. Each value
    // becomes a string, so a boolean role reads as "true" or "false", which is how the IsGroup
    // check further down compares it.
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

// The group headings of a grouped list, top to bottom.
QStringList groupHeaders(const QAbstractItemModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        // A heading row is any row whose IsGroup role is true. Its display text is the group's
        // name, while contact rows in between are skipped.
        if (model.index(row, 0).data(Roles::IsGroup).toBool())
            names << model.index(row, 0).data().toString();
    }
    return names;
}

} // namespace

// QtTest runs initTestCase once, then init and cleanup around each slot, and each _data slot
// before its slot. So every test starts from a freshly loaded scene, a new sign-in and a new
// contact list.
class TestContactModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void flatModelsByKind_data();
    void flatModelsByKind();
    void flatModelsFollowTheList();
    void groupedListShowsEachGroupsContacts();
    void groupedListFollowsChanges();
    void searchMatchesTextAsText_data();
    void searchMatchesTextAsText();
    void groupSortKeepsGroupsAndSortsByName();
    void contactsAreFoundByTheirCompany_data();
    void contactsAreFoundByTheirCompany();
    void keysOrderAsTheLocaleCollates_data();
    void keysOrderAsTheLocaleCollates();
    void typingOnNarrowsAndTakingBackWidens();
    void sortedRowsMoveAndKeepTheSelection();
    void rowsAddedAndRemovedInBulkKeepTheOrder();
    void movedGroupsKeepTheirPlaceInTheSortedList();
    void longListsSortAsTheirRowsCompare();
    void allContactsFollowTheLanguage();
    void blfSortByFirstOrLastName();
    void modelsLetGoOfTheContactsBeforeTheListGoes();

private:
    // Polls the predicate through QTRY_VERIFY, which processes events between tries until it holds
    // or QtTest's default timeout runs out. Changes that reach the models through the simulated
    // service's replies are awaited this way.
    void waitFor(const std::function<bool()>& done);

    // Holds the user settings for the whole run, so the sort setting the tests write never lands
    // in the real settings. The directory goes away with the test object.
    QTemporaryDir m_Settings;
    // The process-wide simulated service, shared and not owned here; tests reload and sign in to
    // it.
    Simulation::Service* m_Service = nullptr;
    // Owned list; resetting it destroys the contacts and their models, which cleanup and two tests
    // rely on.
    std::unique_ptr<ContactList> m_List;
};

void TestContactModels::initTestCase()
{
    QVERIFY(m_Settings.isValid());
    // Must come before any Settings object is read, so init's remove and later setValue calls go
    // to the temporary directory.
    Settings::setPath(Settings::UserSettings, m_Settings.path());
}

void TestContactModels::init()
{
    // Clears the sort field so each test starts in first-name order.
    // groupSortKeepsGroupsAndSortsByName writes "last name", and without this line later tests
    // would inherit it.
    Settings(Settings::UserSettings).remove("contactlist/sort");
    m_Service = &Simulation::Service::shared();
    // With zero latency the service's replies arrive on the next pass of the event loop, which
    // keeps the waits short.
    m_Service->setLatency(0);
    QVERIFY(m_Service->load(Scene));
    QSignalSpy signedIn(m_Service, &Simulation::Service::signedIn);
    m_Service->signIn("carol@example.test", "c");
    // The list is made only after signedIn has fired, so attach finds the scene's account already
    // signed in.
    QVERIFY(signedIn.wait());
    m_List = std::make_unique<ContactList>();
    m_List->attach(*m_Service);
}

void TestContactModels::cleanup()
{
    // The list goes first, while the service still holds the scene's account; only then is the
    // shared service reloaded with its demo account.
    m_List.reset();
    m_Service->loadDemoAccount();
}

void TestContactModels::waitFor(const std::function<bool()>& done)
{
    QTRY_VERIFY(done());
}

// Each row pairs a kind passed to getModel with the display names expected in row order. The kinds
// are the ones the row labels name.
void TestContactModels::flatModelsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("names");
    const QStringList all = {"Dan Berg", "Eve Adams", "Fay Chen", "Gus (030) Zorn", "Hal Young"};
    QTest::newRow("own contacts (3)") << 3 << all;
    QTest::newRow("online (17)") << 17 << QStringList({"Dan Berg", "Fay Chen", "Hal Young"});
    QTest::newRow("reachable (0x101)") << 0x101 << all;
    // Nobody is a favourite yet, so the favourites model exists but is empty.
    QTest::newRow("favourites (0x1003)") << 0x1003 << QStringList();
    // The user first, to call as oneself again.
    QTest::newRow("executives (0x8000)") << 0x8000 << QStringList({"Carol Diaz", "Eve Adams", "Hal Young"});
}

void TestContactModels::flatModelsByKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, names);
    QAbstractItemModel* model = m_List->getModel(kind, true);
    QVERIFY(model);
    // Passing false as the second argument returns the same object as passing true: one model per
    // kind, made once.
    QCOMPARE(m_List->getModel(kind, false), model);
    QCOMPARE(column(*model), names);
    if (!names.isEmpty()) {
        const QModelIndex first = model->index(0, 0);
        // A row's Contact role holds the same object the list returns for the row's ContactId.
        QCOMPARE(first.data(Roles::Contact).value<QObject*>(), m_List->getContact(first.data(Roles::ContactId).toInt()));
        // The role is exposed under the name "available" through roleNames, for callers that look
        // roles up by name.
        QCOMPARE(model->roleNames().value(Roles::Available), QByteArray("available"));
    }
    // Kinds 0x4 and 0x10 give no model at all, as opposed to an empty one.
    QVERIFY(!m_List->getModel(0x4));
    QVERIFY(!m_List->getModel(0x10));
}

void TestContactModels::flatModelsFollowTheList()
{
    // The casts take for granted that these kinds are served by ContactListModel, whose count() is
    // read below.
    auto* online = static_cast<Models::ContactListModel*>(m_List->getModel(17));
    auto* favourites = static_cast<Models::ContactListModel*>(m_List->getModel(0x1003));
    auto* executives = static_cast<Models::ContactListModel*>(m_List->getModel(0x8000));
    // Each tester checks, on every change, that the model's signals agree with its rows, so a
    // wrong insert or remove fails the test at once.
    QAbstractItemModelTester onlineTester(online, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester favouriteTester(favourites, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester executiveTester(executives, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Simulation::Control control(*m_Service);

    // Eve comes online, Dan goes offline.
    QVERIFY(control.injectPresenceChange(2, 7));
    QVERIFY(control.injectPresenceChange(1, 3));
    // Eve is appended after Fay and Hal rather than placed by name, so this flat model keeps
    // arrival order.
    waitFor([&] { return column(*online) == QStringList({"Fay Chen", "Hal Young", "Eve Adams"}); });
    // Row 2 is Eve, and her Available role turns true along with her new presence.
    QCOMPARE(online->index(2, 0).data(Roles::Available).toBool(), true);

    m_List->addFavorite(5);
    waitFor([&] { return column(*favourites) == QStringList({"Hal Young"}); });
    // Removing Hal takes him out of every model at once: favourites drops to zero and online keeps
    // only Fay and Eve.
    m_List->removeContact(m_List->getContact(5));
    waitFor([&] { return favourites->count() == 0 && online->count() == 2; });
    // Hal's removal leaves the executives model with the user's own row and Eve.
    QCOMPARE(column(*executives), QStringList({"Carol Diaz", "Eve Adams"}));
    // Without an executive left the user has nobody else to call as.
    m_List->removeContact(m_List->getContact(2));
    // With Eve gone the user's own row goes as well, so the executives model empties completely.
    waitFor([&] { return executives->count() == 0 && online->count() == 1; });

    // Signing out empties the models before the contacts go.
    m_List->detach();
    // No wait is needed: detach empties the online model and the own-contacts model before it
    // returns.
    QCOMPARE(online->count(), 0);
    QCOMPARE(static_cast<Models::ContactListModel*>(m_List->getModel(3))->count(), 0);
}

void TestContactModels::groupedListShowsEachGroupsContacts()
{
    Models::Groups* groups = m_List->groupsModel();
    // Kind 1 is served by the same grouped model that groupsModel returns.
    QCOMPARE(m_List->getModel(1), groups);
    QAbstractItemModelTester tester(groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Groups by name, the contacts of no group last.
    QCOMPARE(column(*groups), QStringList({"Board", "Hal Young", "Team", "Dan Berg", "Eve Adams", "All Contacts",
                                           "Fay Chen", "Gus (030) Zorn"}));
    QCOMPARE(column(*groups, Roles::IsGroup), QStringList({"true", "false", "true", "false", "false", "true", "false", "false"}));
    // Row 2 is the Team heading; its GroupCount of 2 is Dan and Eve.
    QCOMPARE(groups->index(2, 0).data(Roles::GroupCount).toInt(), 2);
    // A contact row carries its group's name and order too. Row 4 is Eve under Team, whose order
    // is 1, after Board's place.
    QCOMPARE(groups->index(4, 0).data(Roles::GroupName).toString(), QString("Team"));
    QCOMPARE(groups->index(4, 0).data(Roles::GroupOrder).toInt(), 1);

    groups->setFilter(Models::Groups::OnlineContacts);
    // The online filter drops Eve and Gus but keeps all three headings.
    QCOMPARE(column(*groups), QStringList({"Board", "Hal Young", "Team", "Dan Berg", "All Contacts", "Fay Chen"}));
    // Row 2 is still the Team heading after filtering; its id is what setGroupOpen takes.
    const int team = groups->index(2, 0).data(Roles::GroupId).toInt();
    groups->setGroupOpen(team, false);
    // Closing Team hides Dan's row but keeps the heading, which reports GroupOpen false.
    QCOMPARE(column(*groups), QStringList({"Board", "Hal Young", "Team", "All Contacts", "Fay Chen"}));
    QCOMPARE(groups->index(2, 0).data(Roles::GroupOpen).toBool(), false);
    groups->setGroupOpen(team, true);
    groups->setFilter(Models::Groups::AllContacts);
    // Reopening Team and clearing the filter brings back all eight rows.
    QCOMPARE(groups->rowCount(), 8);
}

void TestContactModels::groupedListFollowsChanges()
{
    Models::Groups* groups = m_List->groupsModel();
    QAbstractItemModelTester tester(groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The Board id is taken from whichever of the first two groups bears that name, so the test
    // does not depend on the order of groups().
    const int board = m_List->groups().at(1)->getName() == "Board" ? m_List->groups().at(1)->getId()
                                                                   : m_List->groups().at(0)->getId();

    // Eve joins the board: a row of hers in each group.
    m_List->getContact(2)->addToGroup(board);
    // Eve now belongs to both groups, so the grouped model gains one row (8 to 9) and she is
    // listed under Board after Hal.
    waitFor([&] { return groups->rowCount() == 9; });
    QCOMPARE(column(*groups).mid(0, 3), QStringList({"Board", "Hal Young", "Eve Adams"}));

    // Fay joins the team and so leaves the contacts of no group; a closed group takes her in
    // without showing her.
    const int team = groups->index(3, 0).data(Roles::GroupId).toInt();
    // Team is closed before Fay joins, to show that a closed group still counts a newcomer it does
    // not display.
    groups->setGroupOpen(team, false);
    m_List->getContact(3)->addToGroup(team);
    waitFor([&] { return !column(*groups).contains("Fay Chen"); });
    // The closed Team counts three members: Dan, Eve and Fay.
    QCOMPARE(groups->index(3, 0).data(Roles::GroupCount).toInt(), 3);
    groups->setGroupOpen(team, true);
    QVERIFY(column(*groups).contains("Fay Chen"));

    // Renames and presence reach the rows.
    QSignalSpy changed(groups, &QAbstractItemModel::dataChanged);
    Simulation::Control control(*m_Service);
    QVERIFY(control.injectPresenceChange(5, 2));
    QVERIFY(changed.wait());
    // Row 1 is Hal under Board; his row shows the injected presence.
    QCOMPARE(groups->index(1, 0).data(Roles::Presence).toInt(), 2);
    m_List->removeContact(m_List->getContact(2));
    // Removing Eve removes both of her rows, the one under Board and the one under Team.
    waitFor([&] { return !column(*groups).contains("Eve Adams"); });
    m_List->removeGroup(board);
    waitFor([&] { return !column(*groups).contains("Board"); });
    // With Board gone Hal has no group left, so he moves to the rows of no group, at the end.
    QCOMPARE(column(*groups).constLast(), QString("Hal Young"));
}

// Every text is matched as plain text, never as a pattern. Brackets, dots and stars only find what
// literally contains them.
void TestContactModels::searchMatchesTextAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("empty") << "" << QStringList({"Dan Berg", "Eve Adams", "Fay Chen", "Gus (030) Zorn", "Hal Young"});
    QTest::newRow("name, any case") << "bErG" << QStringList({"Dan Berg"});
    QTest::newRow("address") << "fay@" << QStringList({"Fay Chen"});
    // "+4930" finds Dan's "+49 30 1234 567" although blanks split it there, and "5550102" finds
    // Eve's "+15550102" from inside the number.
    QTest::newRow("number with a plus") << "+4930" << QStringList({"Dan Berg"});
    QTest::newRow("number as written") << "1234 567" << QStringList({"Dan Berg"});
    QTest::newRow("open bracket") << "(030" << QStringList({"Gus (030) Zorn"});
    QTest::newRow("brackets and blanks") << "(030) 555" << QStringList({"Gus (030) Zorn"});
    QTest::newRow("square bracket") << "a[" << QStringList();
    QTest::newRow("pattern signs") << ".*" << QStringList();
    QTest::newRow("digits of a number") << "5550102" << QStringList({"Eve Adams"});
}

void TestContactModels::searchMatchesTextAsText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // Searches the own-contacts model; sort(0) puts the found rows in name order so they can be
    // compared with the lists above.
    Models::SearchFilter filter(m_List->getModel(3, true), nullptr);
    filter.sort(0);
    QSignalSpy count(&filter, &Models::SearchFilter::countChanged);
    // Despite the method's name, the text is taken literally, as the rows show.
    filter.setFilterRegExp(text);
    QCOMPARE(column(filter), found);
    QCOMPARE(filter.count(), found.size());
    // Empty text keeps all five rows, so countChanged never fires. Every other row's text changes
    // the count, so at least one signal is expected.
    QCOMPARE(count.isEmpty(), text.isEmpty());

    // Through the meta-object, as the scenes call it, the text is text too.
    QVERIFY(QMetaObject::invokeMethod(&filter, "setFilterRegExp", Q_ARG(QString, "(")));
    QCOMPARE(column(filter), QStringList({"Gus (030) Zorn"}));
}

void TestContactModels::contactsAreFoundByTheirCompany_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("keyed");
    // keyed picks the list's own model; otherwise the search runs over the plain
    // QStandardItemModel built in the test.
    QTest::addColumn<QStringList>("found");
    // Searched by the keys the list keeps, and where those cannot answer, by the rows' texts.
    QTest::newRow("the list's keys") << "NORTHWIND" << false << true << QStringList({"Fay Chen"});
    QTest::newRow("case-sensitive") << "Northwind" << true << true << QStringList({"Fay Chen"});
    // With case sensitivity on, a text in another case finds nothing, even through the list's
    // keys.
    QTest::newRow("case-sensitive, in another case") << "northwind" << true << true << QStringList();
    QTest::newRow("a model without keys") << "traders" << false << false << QStringList({"Fay Chen"});
    // A directory's answer may write a company over two lines.
    QTest::newRow("text over several lines") << "bour\nLog" << false << false << QStringList({"Ivo Ruiz"});
}

void TestContactModels::contactsAreFoundByTheirCompany()
{
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, keyed);
    QFETCH(QStringList, found);
    Contacts::IContact* fay = m_List->getContact(3);
    // The property change goes through the list, so QTRY_COMPARE waits until the new company can
    // be read back.
    fay->setProperty(Contacts::Properties::Company, "Northwind Traders");
    QTRY_COMPARE(fay->getProperty(Contacts::Properties::Company).toString(), QString("Northwind Traders"));
    // Ivo is a contact outside the list, living on the stack; he is reachable only through the
    // plain model's Contact role.
    Contacts::IContact ivo(90, "Ivo Ruiz");
    ivo.setProperty(Contacts::Properties::Company, "Harbour\nLogistics");

    QStandardItemModel plain;
    // Each plain row shows the contact's display name and holds the contact object, so the filter
    // can read the company from it.
    for (Contacts::IContact* contact : {m_List->getContact(1), fay, &ivo}) {
        auto* item = new QStandardItem(contact->getDisplayName());
        item->setData(QVariant::fromValue<QObject*>(contact), Roles::Contact);
        plain.appendRow(item);
    }
    Models::SearchFilter filter(keyed ? m_List->getModel(3, true) : &plain, nullptr);
    filter.sort(0);
    filter.setFilterCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    filter.setSearchText(text);
    QCOMPARE(column(filter), found);
}

void TestContactModels::groupSortKeepsGroupsAndSortsByName()
{
    QStandardItemModel plain;
    for (const char* name : {"Zoe Abbott", "Adam Young", "anna Moss"}) {
        auto* item = new QStandardItem(name);
        // Every row gets the same GroupOrder, so only the names decide the order.
        item->setData(0, Roles::GroupOrder);
        plain.appendRow(item);
    }
    Models::ContactGroupSortProxy byName(&plain, nullptr);
    byName.sort(0);
    // First-name order ignores case: "anna Moss" falls between "Adam Young" and "Zoe Abbott".
    QCOMPARE(column(byName), QStringList({"Adam Young", "anna Moss", "Zoe Abbott"}));
    Settings(Settings::UserSettings).setValue("contactlist/sort", "last name");
    // The proxy does not see the new setting until updatePrimarySortField is called; after that
    // the rows go Abbott, Moss, Young.
    byName.updatePrimarySortField();
    QCOMPARE(column(byName), QStringList({"Zoe Abbott", "anna Moss", "Adam Young"}));

    // This proxy is built after "last name" was written, so within Team, Eve Adams sorts ahead of
    // Dan Berg.
    Models::ContactGroupSortProxy grouped(m_List->groupsModel(), nullptr);
    grouped.sort(0);
    QAbstractItemModelTester tester(&grouped, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(column(grouped), QStringList({"Board", "Hal Young", "Team", "Eve Adams", "Dan Berg", "All Contacts",
                                           "Fay Chen", "Gus (030) Zorn"}));
    // Only Gus lacks an "e" and drops out. All three headings stay, each with contacts left under
    // it.
    grouped.setFilterRegExp("e");
    QCOMPARE(column(grouped), QStringList({"Board", "Hal Young", "Team", "Eve Adams", "Dan Berg", "All Contacts",
                                           "Fay Chen"}));

    // A renamed contact takes its new place.
    m_List->getContact(1)->setProperty(Contacts::Properties::DisplayName, "Dan Aalto");
    // Renamed to Aalto, Dan moves ahead of Adams in last-name order and takes row 3.
    waitFor([&] { return column(grouped).mid(3, 2) == QStringList({"Dan Aalto", "Eve Adams"}); });
}

void TestContactModels::keysOrderAsTheLocaleCollates_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* locale : {"C", "en_US", "de_DE", "sv_SE", "tr_TR"})
        QTest::newRow(locale) << locale;
}

// The collation keys must order the texts exactly as QCollator does for the same locale, locale by
// locale.
void TestContactModels::keysOrderAsTheLocaleCollates()
{
    QFETCH(QString, locale);
    // Accents, case, a letter that sorts apart in some languages, digits, signs, a letter
    // beyond the first plane, an empty text.
    QStringList texts = {"zoe",  "Zoë",  "zoe",  "Åsa",     "asa",   "Ärger", "aerger", "Öl",   "oel",  "ıd",
                         "Id",   "id",   "ida 2", "ida 10", "ida-b", "ida b", "",       "😀x", "x😀",
                         "", "ß",  "ss",   "Ǆ",       "dž",    "a	b	c", "a	b"};
    const QLocale chosen(locale);
    QCollator collator(chosen);
    QStringList byCollator = texts;
    // The reference order comes from QCollator. Texts it calls equal are ordered by QString
    // comparison so that both sorts break ties alike.
    std::stable_sort(byCollator.begin(), byCollator.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    QStringList byKeys = texts;
    std::stable_sort(byKeys.begin(), byKeys.end(), [&](const QString& a, const QString& b) {
        // The keys are compared as bytes with qstrcmp; the same tie-break makes the comparison
        // with the collator's order exact.
        const int order = qstrcmp(Models::ContactKeys::collationKey(a, chosen), Models::ContactKeys::collationKey(b, chosen));
        return order != 0 ? order < 0 : a < b;
    });
    QCOMPARE(byKeys, byCollator);
}

void TestContactModels::sortedRowsMoveAndKeepTheSelection()
{
    // The people online: Dan, Fay and Hal. Rows come and go in the middle of the sorted list
    // and a renamed row moves; the selected row stays selected through all of it.
    Models::SearchFilter sorted(m_List->getModel(17, true), nullptr);
    // Sorted by name: Dan, Fay, Hal, with Hal selected in the last row.
    sorted.sort(0);
    QAbstractItemModelTester tester(&sorted, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(column(sorted), QStringList({"Dan Berg", "Fay Chen", "Hal Young"}));
    QItemSelectionModel selection(&sorted);
    selection.setCurrentIndex(sorted.index(2, 0), QItemSelectionModel::ClearAndSelect);
    // Returns the selected name only when exactly one index is selected and it is also the current
    // one; otherwise it returns an empty string, which no expected name matches.
    const auto selected = [&selection] {
        const QModelIndexList rows = selection.selectedIndexes();
        return rows.size() == 1 && rows.constFirst() == selection.currentIndex() ? rows.constFirst().data().toString()
                                                                                 : QString();
    };

    Simulation::Control control(*m_Service);
    // Fay takes presence 2 and leaves the online rows from the middle of the list; Hal moves up a
    // row and stays selected.
    QVERIFY(control.injectPresenceChange(3, 2));
    waitFor([&] { return sorted.rowCount() == 2; });
    QCOMPARE(column(sorted), QStringList({"Dan Berg", "Hal Young"}));
    QCOMPARE(selected(), QString("Hal Young"));
    // Eve rejoins between Dan and Hal, pushing the selected Hal back down to row 2.
    QVERIFY(control.injectPresenceChange(2, 7));
    waitFor([&] { return sorted.rowCount() == 3; });
    QCOMPARE(column(sorted), QStringList({"Dan Berg", "Eve Adams", "Hal Young"}));
    QCOMPARE(selected(), QString("Hal Young"));

    // Renamed "Abe Young", Hal moves from the bottom to the top, and the selection moves with him.
    m_List->getContact(5)->setProperty(Contacts::Properties::DisplayName, "Abe Young");
    waitFor([&] { return column(sorted).constFirst() == "Abe Young"; });
    QCOMPARE(column(sorted), QStringList({"Abe Young", "Dan Berg", "Eve Adams"}));
    QCOMPARE(selected(), QString("Abe Young"));
    m_List->getContact(1)->setProperty(Contacts::Properties::DisplayName, "Zed Berg");
    waitFor([&] { return column(sorted).constLast() == "Zed Berg"; });
    QCOMPARE(column(sorted), QStringList({"Abe Young", "Eve Adams", "Zed Berg"}));
    QCOMPARE(selected(), QString("Abe Young"));

    // A search that keeps the row keeps it selected; one that hides it drops the selection.
    selection.setCurrentIndex(sorted.index(2, 0), QItemSelectionModel::ClearAndSelect);
    sorted.setSearchText("er");
    QCOMPARE(column(sorted), QStringList({"Zed Berg"}));
    QCOMPARE(selected(), QString("Zed Berg"));
    // "ad" hides Zed, so the selection is dropped rather than moved to another row.
    sorted.setSearchText("ad");
    QCOMPARE(column(sorted), QStringList({"Eve Adams"}));
    QVERIFY(!selection.hasSelection());
}

void TestContactModels::rowsAddedAndRemovedInBulkKeepTheOrder()
{
    // Many rows added in one go are sorted in with the others in one new layout; rows removed
    // in one go leave gaps at many places. A row held across both stays on its name.
    QStandardItemModel plain;
    for (const char* name : {"Mia Lund", "Bo Berg", "Zoe Abbott"})
        plain.appendRow(new QStandardItem(name));
    Models::SearchFilter sorted(&plain, nullptr);
    sorted.sort(0);
    QAbstractItemModelTester tester(&sorted, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A persistent index follows Zoe's row through every layout change the proxy makes.
    const QPersistentModelIndex zoe = sorted.index(2, 0);
    QCOMPARE(zoe.data().toString(), QString("Zoe Abbott"));
    // The expected order is built with the same helpers the proxy sorts by, in first-name order.
    const auto byName = [](const QString& a, const QString& b) {
        using namespace Models::Helper;
        return lessByName(sortKey(QString(), QString(), a, FirstName), sortKey(QString(), QString(), b, FirstName));
    };
    QStringList names = column(plain);
    QList<QStandardItem*> added;
    // The forty new names are made in falling order, "Ned 39" down to "Ned 0", so their source
    // order is not already sorted.
    for (int i = 39; i >= 0; --i) {
        const QString name = QStringLiteral("Ned %1").arg(i);
        added.append(new QStandardItem(name));
        names.append(name);
    }
    // All forty rows go in with a single insertRows call at source row 1.
    plain.invisibleRootItem()->insertRows(1, added);
    std::stable_sort(names.begin(), names.end(), byName);
    QCOMPARE(column(sorted), names);
    QCOMPARE(zoe.data().toString(), QString("Zoe Abbott"));
    // Zoe stays the last of the 43 rows, at row 42.
    QCOMPARE(zoe.row(), 42);

    // This removes source rows 2 to 31, the thirty names from "Ned 38" down to "Ned 9". Their
    // places in the sorted list need not be next to each other.
    plain.removeRows(2, 30);
    names = column(plain);
    std::stable_sort(names.begin(), names.end(), byName);
    QCOMPARE(column(sorted), names);
    QCOMPARE(zoe.data().toString(), QString("Zoe Abbott"));
}

void TestContactModels::typingOnNarrowsAndTakingBackWidens()
{
    Models::SearchFilter own(m_List->getModel(3, true), nullptr);
    // The search groups model takes the filtered own contacts; the sorted proxy on top shows what
    // a user would see.
    Models::SearchGroups groups(nullptr);
    groups.addSearchModel(&own);
    Models::ContactGroupSortProxy shown(&groups, nullptr);
    shown.sort(0);
    QAbstractItemModelTester tester(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto typed = [&](const QString& text) {
        own.setSearchText(text);
        // Drops the first row of the sorted list, which none of the expected lists include.
        return column(shown).mid(1);
    };
    // What each text finds, typed on, taken back and typed anew, is what it finds alone.
    const QList<QPair<QString, QStringList>> steps = {
        {"e", {"Dan Berg", "Eve Adams", "Fay Chen", "Hal Young"}},
        {"ev", {"Eve Adams"}},
        {"eve", {"Eve Adams"}},
        {"ev", {"Eve Adams"}},
        {"e", {"Dan Berg", "Eve Adams", "Fay Chen", "Hal Young"}},
        {"", {"Dan Berg", "Eve Adams", "Fay Chen", "Gus (030) Zorn", "Hal Young"}},
        // A sign alone finds no name; with a digit it is a number and finds by digits.
        {"+", {}},
        {"+4", {"Dan Berg"}},
        {"+49", {"Dan Berg"}},
        {"+49 ", {"Dan Berg"}},
        {"+49 x", {}},
        {"a", {"Dan Berg", "Eve Adams", "Fay Chen", "Hal Young"}},
        {"ad", {"Eve Adams"}}};
    // QCOMPARE inside a range loop leaves the slot at the first step that differs.
    for (const auto& step : steps)
        QCOMPARE(typed(step.first), step.second);

    // A contact renamed between two keystrokes is found by what it is called now, also when
    // a letter is taken back to a text typed before the change.
    QCOMPARE(typed("ada"), QStringList({"Eve Adams"}));
    // The rename happens while "ada" is the search, and the wait shows the filter looks at the
    // renamed row again.
    m_List->getContact(5)->setProperty(Contacts::Properties::DisplayName, "Hal Adair");
    waitFor([&] { return column(shown).contains("Hal Adair"); });
    QCOMPARE(typed("ad"), QStringList({"Eve Adams", "Hal Adair"}));
    QCOMPARE(typed("adai"), QStringList({"Hal Adair"}));
    // Back at "ada", Hal is found under his new name although he was not found the last time that
    // text was searched.
    QCOMPARE(typed("ada"), QStringList({"Eve Adams", "Hal Adair"}));
    // ... and takes the place of its new name.
    m_List->getContact(5)->setProperty(Contacts::Properties::DisplayName, "Abe Adair");
    waitFor([&] { return column(shown).contains("Abe Adair"); });
    // As "Abe Adair" he now sorts ahead of Eve Adams.
    QCOMPARE(column(shown).mid(1), QStringList({"Abe Adair", "Eve Adams"}));
    QCOMPARE(typed("ad"), QStringList({"Abe Adair", "Eve Adams"}));
    QCOMPARE(typed(""), QStringList({"Abe Adair", "Dan Berg", "Eve Adams", "Fay Chen", "Gus (030) Zorn"}));
}

void TestContactModels::movedGroupsKeepTheirPlaceInTheSortedList()
{
    Models::ContactGroupSortProxy grouped(m_List->groupsModel(), nullptr);
    grouped.sort(0);
    const auto headers = [&grouped] { return groupHeaders(grouped); };
    QCOMPARE(headers(), QStringList({"Board", "Team", "All Contacts"}));
    // The next line confirms that the second group in the list's order is Team before it is moved.
    Contacts::IGroup* team = m_List->groups().at(1);
    QCOMPARE(team->getName(), QString("Team"));
    team->moveFirst();
    // "All Contacts" stays last no matter how the named groups are moved.
    waitFor([&] { return headers() == QStringList({"Team", "Board", "All Contacts"}); });
    // Each group's contacts stay under it, sorted by name.
    QCOMPARE(column(grouped).mid(0, 4), QStringList({"Team", "Dan Berg", "Eve Adams", "Board"}));
    team->moveDown();
    waitFor([&] { return headers() == QStringList({"Board", "Team", "All Contacts"}); });
    // Whichever group is first in the list's order is moved last; the headings show the outcome,
    // not which group was chosen.
    m_List->groups().at(0)->moveLast();
    waitFor([&] { return headers() == QStringList({"Team", "Board", "All Contacts"}); });
    m_List->groups().at(1)->moveUp();
    waitFor([&] { return headers() == QStringList({"Board", "Team", "All Contacts"}); });
}

void TestContactModels::longListsSortAsTheirRowsCompare()
{
    // Enough contacts that a sort places them by number rather than comparing names: twins
    // with one name, names alike in their first 16 key bytes and apart after, contacts of
    // two groups and of none.
    QJsonArray contacts;
    // The first names are picked by id modulo 5 and the last names by id divided by 5, modulo 4.
    // For example, id 5 becomes "Ada Berg 5" in "Group 1".
    const QStringList firsts = {"Ada", "Bo", "Maximiliane", "maximiliane", "Zoe"};
    const QStringList lasts = {"Konstantinopoulou", "Berg", "Konstantinopoulos", "Abbott"};
    for (int id = 1; id <= 300; ++id) {
        QString name = firsts.at(id % firsts.size()) + ' ' + lasts.at((id / firsts.size()) % lasts.size());
        // Ids that are multiples of 3 get no number, so several contacts share one name and only
        // stable order separates them.
        if (id % 3 != 0)
            name += ' ' + QString::number(id % 17);
        contacts.append(QJsonObject{{"id", id},
                                    {"name", name},
                                    {"address", QStringLiteral("c%1@example.test").arg(id)},
                                    {"group", id % 4 == 0 ? QString() : QStringLiteral("Group %1").arg(id % 2)},
                                    {"presence", 7}});
    }
    const QJsonObject account{{"user", "many@example.test"}, {"password", "m"}, {"contacts", contacts}};
    // The old list is destroyed before signing out, so no list is attached while the service
    // switches accounts.
    m_List.reset();
    QSignalSpy signedOut(m_Service, &Simulation::Service::signedOut);
    m_Service->signOut();
    // signedOut may already have fired inside signOut, so the count is checked before waiting.
    QVERIFY(signedOut.count() > 0 || signedOut.wait());
    QVERIFY(m_Service->load(QJsonDocument(QJsonObject{{"accounts", QJsonArray{account}}}).toJson()));
    QSignalSpy signedIn(m_Service, &Simulation::Service::signedIn);
    m_Service->signIn("many@example.test", "m");
    QVERIFY(signedIn.wait());
    m_List = std::make_unique<ContactList>();
    m_List->attach(*m_Service);

    // The proxy's rows are its source's rows it keeps, put in order one comparison at a time
    // by name roles, stably.
    const auto comparedOrder = [](const QAbstractProxyModel& proxy, Models::Helper::PrimarySortField field) {
        const QAbstractItemModel* source = proxy.sourceModel();
        QVector<int> rows;
        for (int row = 0; row < source->rowCount(); ++row) {
            if (proxy.mapFromSource(source->index(row, 0)).isValid())
                rows.append(row);
        }
        std::stable_sort(rows.begin(), rows.end(), [source, field](int a, int b) {
            const QModelIndex left = source->index(a, 0);
            const QModelIndex right = source->index(b, 0);
            if (left.data(Roles::GroupOrder).toInt() != right.data(Roles::GroupOrder).toInt())
                return left.data(Roles::GroupOrder).toInt() < right.data(Roles::GroupOrder).toInt();
            if (left.data(Roles::IsGroup).toBool() != right.data(Roles::IsGroup).toBool())
                return left.data(Roles::IsGroup).toBool();
            return Models::Helper::lessByName(Models::Helper::sortKey(left, field), Models::Helper::sortKey(right, field));
        });
        return rows;
    };
    // Reads the proxy's actual order as source row numbers, in the same form as comparedOrder's
    // result.
    const auto sortedOrder = [](const QAbstractProxyModel& proxy) {
        QVector<int> rows;
        for (int row = 0; row < proxy.rowCount(); ++row)
            rows.append(proxy.mapToSource(proxy.index(row, 0)).row());
        return rows;
    };

    Models::ContactGroupSortProxy grouped(m_List->groupsModel(), nullptr);
    Models::SearchFilter own(m_List->getModel(3, true), nullptr);
    Models::SearchGroups groups(nullptr);
    groups.addSearchModel(&own);
    Models::ContactGroupSortProxy searched(&groups, nullptr);
    grouped.sort(0);
    searched.sort(0);
    // Each contact in one group or none: three headings.
    QCOMPARE(grouped.rowCount(), 303);
    const auto check = [&](Models::Helper::PrimarySortField field) {
        // Both the grouped model's proxy and the search proxy must match the order rebuilt by
        // comparison.
        QCOMPARE(sortedOrder(grouped), comparedOrder(grouped, field));
        QCOMPARE(sortedOrder(searched), comparedOrder(searched, field));
    };
    check(Models::Helper::FirstName);
    // QCOMPARE inside the lambda only returns from the lambda, so the slot checks for a failure
    // itself before going on.
    if (QTest::currentTestFailed())
        return;

    // A renamed contact moves among placed rows; a new presence keeps its place.
    m_List->getContact(7)->setProperty(Contacts::Properties::DisplayName, "Bo Aaberg");
    m_List->getContact(8)->setProperty(Contacts::Properties::DisplayName, "Zz Top");
    Simulation::Control control(*m_Service);
    QVERIFY(control.injectPresenceChange(9, 2));
    // The wait ends once both renames are visible in the search, "Zz Top" is in the grouped list,
    // and exactly one row shows presence 2.
    waitFor([&] {
        const QStringList names = column(searched);
        return names.contains("Bo Aaberg") && names.contains("Zz Top") && column(grouped).contains("Zz Top")
               && column(grouped, Roles::Presence).count("2") == 1;
    });
    check(Models::Helper::FirstName);
    if (QTest::currentTestFailed())
        return;

    // A search keeps the order; so does the other name first.
    own.setSearchText("maxim");
    check(Models::Helper::FirstName);
    own.setSearchText(QString());
    // Both proxies switch their name field, and the check must then match the last-name comparison
    // order.
    grouped.changePrimarySortField(Models::Helper::LastName);
    searched.changePrimarySortField(Models::Helper::LastName);
    check(Models::Helper::LastName);
    if (QTest::currentTestFailed())
        return;

    // Another source: nothing placed for the one before counts.
    grouped.setSourceModel(m_List->getModel(3, true));
    QCOMPARE(sortedOrder(grouped), comparedOrder(grouped, Models::Helper::LastName));
}

void TestContactModels::allContactsFollowTheLanguage()
{
    // German for the one text, as a language switch installs it.
    class German : public QTranslator
    {
    public:
        bool isEmpty() const override { return false; }
        // Only "All Contacts" in the Groups context is translated. Every other text gets an empty
        // string, which QCoreApplication treats as untranslated.
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return QByteArray(context) == "Kivo::Models::Groups" && QByteArray(source) == "All Contacts"
                       ? QStringLiteral("Alle Kontakte")
                       : QString();
        }
    };
    Models::ContactGroupSortProxy grouped(m_List->groupsModel(), nullptr);
    grouped.sort(0);
    const auto headers = [&grouped] { return groupHeaders(grouped); };
    // The expected rows are today's rows with only the heading text replaced, so no row may move
    // after the switch.
    QStringList germanRows = column(grouped);
    germanRows[germanRows.indexOf("All Contacts")] = "Alle Kontakte";
    // The program tells the model of a switch as it tells its other objects that show texts.
    const auto tellOfTheSwitch = [this] {
        QEvent change(QEvent::LanguageChange);
        // The event goes straight to the groups model, not through a window.
        QCoreApplication::sendEvent(m_List->groupsModel(), &change);
    };
    German german;
    QVERIFY(QCoreApplication::installTranslator(&german));
    tellOfTheSwitch();
    // Every row stays where it was; the rows of the contacts in no group carry the new name too.
    QCOMPARE(column(grouped), germanRows);
    // The last row is a contact in no group, and its GroupName role shows the translated heading
    // as well.
    QCOMPARE(column(grouped, Roles::GroupName).last(), QString("Alle Kontakte"));
    QCoreApplication::removeTranslator(&german);
    // After the translator is removed and the model is told again, the English headings come back.
    tellOfTheSwitch();
    QCOMPARE(headers(), QStringList({"Board", "Team", "All Contacts"}));
}

void TestContactModels::blfSortByFirstOrLastName()
{
    Models::BlfContactsSort sort;
    sort.setSourceModel(m_List->getModel(3));
    sort.sort(0);
    // First-name order over the own contacts.
    QCOMPARE(column(sort), QStringList({"Dan Berg", "Eve Adams", "Fay Chen", "Gus (030) Zorn", "Hal Young"}));
    sort.changePrimarySortField(Models::Helper::LastName);
    // In last-name order, Gus comes after Hal Young, as by "Zorn", not by "(030)".
    QCOMPARE(column(sort), QStringList({"Eve Adams", "Dan Berg", "Fay Chen", "Hal Young", "Gus (030) Zorn"}));
}

void TestContactModels::modelsLetGoOfTheContactsBeforeTheListGoes()
{
    // The test waits until all five contacts are in the list before making models of them.
    waitFor([&] { return m_List->contacts().size() == 5; });
    // Made after the contacts, as a window that opens once the list is there makes them.
    const QList<QPointer<QAbstractItemModel>> flat = {m_List->getModel(3), m_List->getModel(0x8000)};
    const QPointer<QAbstractItemModel> grouped = m_List->getModel(ContactList::StoredContacts);
    // The headings are counted once, so the slot can count contact rows alone.
    const int headers = int(groupHeaders(*grouped).size());
    QVERIFY(flat.at(0)->rowCount() > 0 && flat.at(1)->rowCount() > 0 && grouped->rowCount() > headers);

    // A view reads every row it shows: none may be left of a contact being destroyed.
    QList<int> rowsLeft;
    for (Contacts::IContact* contact : m_List->contacts()) {
        // Each time a contact is destroyed, the slot records how many contact rows the three
        // models still hold; a model already gone counts as none.
        connect(contact, &QObject::destroyed, [&] {
            int rows = grouped ? grouped->rowCount() - headers : 0;
            for (const QPointer<QAbstractItemModel>& model : flat)
                rows += model ? model->rowCount() : 0;
            rowsLeft.append(rows);
        });
    }
    m_List.reset();
    // One entry per contact, five in all, and each must be 0: every row had left the models before
    // its contact went.
    QCOMPARE(rowsLeft, QList<int>({0, 0, 0, 0, 0}));
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestContactModels)
#include "tst_contact_models.moc"
