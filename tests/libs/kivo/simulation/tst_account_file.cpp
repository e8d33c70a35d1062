// Large accounts: the generator's document, the account file chosen at start, and the look-ups
// by id that keep sign-in linear in the size of the contact list.
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/ConversationData.h>
#include <Kivo/Simulation/Service.h>

#include <Tesk/Core/Logging/RecordCapture.h>

#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

using namespace Kivo::Simulation;

namespace {

// One account with contacts 1 to 3, all at presence 7. Several tests load it, and the lookup tests
// depend on these ids and this starting presence.
const QByteArray OneAccount = R"({ "accounts": [
  { "user": "file@example.test", "password": "From-File", "contacts": [
      { "id": 1, "name": "One", "address": "one@example.test", "presence": 7 },
      { "id": 2, "name": "Two", "address": "two@example.test", "presence": 7 },
      { "id": 3, "name": "Three", "address": "three@example.test", "presence": 7 } ] } ] })";

} // namespace

class TestAccountFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startAccountsComeFromTheNamedFile();
    void unusableFileFallsBackToTheDemo_data();
    void unusableFileFallsBackToTheDemo();
    void generatorWritesAnAccountToSignInTo();
    void generatorWritesHistoryMailAndAConversation();
    void generatorRefusesBadArguments_data();
    void generatorRefusesBadArguments();
    void lookupsFollowRemovalsAndAdditions();
    void presenceReachesOnlyItsOwnContact();
    void aContactOfAnImpossiblePresenceIsLeftOut_data();
    void aContactOfAnImpossiblePresenceIsLeftOut();

private:
    QString write(const QString& name, const QByteArray& content);
    int generate(const QStringList& arguments);
    void signIn(Service& service, const QString& user, const QString& password);

    // Replaced in init() before each test, so every test writes into a new, empty directory.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestAccountFile::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which removes the directory and
    // its files.
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
}

void TestAccountFile::cleanup()
{
    // Without this, a later test would build its Service with the previous test's account file.
    qunsetenv("TELVARION_ACCOUNT_FILE");
}

// Returns an empty path if the file cannot be opened, so a failed write shows up as a wrong or
// missing account.
QString TestAccountFile::write(const QString& name, const QByteArray& content)
{
    QFile file(m_Dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return file.fileName();
}

// Waits with no time limit, so a hung generator hangs the test. Returns -1 when the tool fails to
// finish or crashes, so only a normal exit's code can read as success.
int TestAccountFile::generate(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(KIVO_ACCOUNT_GENERATOR), arguments);
    if (!tool.waitForFinished(-1))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Waits for the signedIn signal, so the contact lists are filled when the caller reads them.
void TestAccountFile::signIn(Service& service, const QString& user, const QString& password)
{
    QSignalSpy signedIn(&service, &Service::signedIn);
    service.signIn(user, password);
    QVERIFY(signedIn.wait());
}

void TestAccountFile::startAccountsComeFromTheNamedFile()
{
    qputenv("TELVARION_ACCOUNT_FILE", write("accounts.json", OneAccount).toLocal8Bit());
    Service service;
    // loadStartAccounts reads the file named by the environment variable set above.
    QVERIFY(service.loadStartAccounts());
    // Only the file's account appears; the demo accounts are not added alongside it.
    QCOMPARE(service.userNames(), QStringList({"file@example.test"}));
}

void TestAccountFile::unusableFileFallsBackToTheDemo_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("logged");
    // For the missing shape, nothing is created at the path, so opening it fails.
    QTest::newRow("missing") << "missing" << QByteArray() << "cannot open the account file";
    QTest::newRow("not json") << "file" << QByteArray("{ \"accounts\": [") << "account data not loaded";
    QTest::newRow("no accounts") << "file" << QByteArray("{ \"users\": [] }") << "no \"accounts\" list";
    // Read as every stored file is: nothing waits for a writer, nothing fills the memory.
    QTest::newRow("a pipe") << "pipe" << QByteArray() << "cannot open the account file {path}: it is a";
    // The file claims 1 << 30 = 1073741824 bytes, which must be refused on its size and not read
    // into memory.
    QTest::newRow("larger than any account") << "huge" << QByteArray()
                                             << "cannot open the account file {path}: it is larger than";
}

void TestAccountFile::unusableFileFallsBackToTheDemo()
{
    QFETCH(QString, shape);
    QFETCH(QByteArray, content);
    QFETCH(QString, logged);
    QString path = m_Dir->filePath("accounts.json");
    if (shape == "file") {
        path = write("accounts.json", content);
    } else if (shape == "pipe") {
        // Creates a named pipe at the path; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (shape == "huge") {
        // Sparse: as large as it says, without taking the disk.
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    }
    // The expected text names the path, which is only known once the temporary directory exists.
    logged.replace("{path}", path);
    qputenv("TELVARION_ACCOUNT_FILE", path.toLocal8Bit());
    Tesk::Core::Logging::RecordCapture logs;
    Service service;
    // Loading still succeeds: an unusable file leads to the demo accounts, not to a failure.
    QVERIFY(service.loadStartAccounts());
    QVERIFY(logs.contains(logged));
    QVERIFY(logs.contains("TELVARION_ACCOUNT_FILE not usable"));
    QVERIFY(service.userNames().contains("alice@demo.telvarion.net"));
}

void TestAccountFile::generatorWritesAnAccountToSignInTo()
{
    const QString path = m_Dir->filePath("large.json");
    // Exit code 0 means the generator accepted the arguments and wrote the file.
    QCOMPARE(generate({"--contacts", "1200", path}), 0);
    Service service;
    service.setLatency(0);
    QVERIFY(service.loadAccountFile(path));
    signIn(service, "bench@large.telvarion.net", "Bench-1234");

    const QList<ContactRecord> records = service.contactRecords();
    QCOMPARE(records.size(), 1200);
    QSet<QString> addresses;
    QSet<QString> names;
    for (const ContactRecord& record : records) {
        addresses.insert(record.properties.value(Kivo::Contacts::Properties::Address).toString());
        names.insert(record.properties.value(Kivo::Contacts::Properties::DisplayName).toString());
    }
    // Each contact is a person of its own: no address or name twice.
    QCOMPARE(addresses.size(), 1200);
    QCOMPARE(names.size(), 1200);
    // More than one group, so the generated contacts are spread over groups.
    QVERIFY(service.groupRecords().size() > 1);

    // The same arguments write the same document.
    const QString again = m_Dir->filePath("again.json");
    // Writing the same arguments again and comparing the bytes checks that the generator's output
    // is deterministic.
    QCOMPARE(generate({"--contacts", "1200", again}), 0);
    QFile first(path);
    QFile second(again);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), second.readAll());
}

void TestAccountFile::generatorWritesHistoryMailAndAConversation()
{
    const QString path = m_Dir->filePath("history.json");
    QCOMPARE(generate({"--contacts", "4", "--calls", "30", "--voice-mails", "5", "--messages", "12", path}), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads the first account of the generated document, the one the generator writes for the
    // bench user.
    const QJsonObject account = QJsonDocument::fromJson(file.readAll()).object().value("accounts").toArray().first().toObject();
    ConversationBook book;
    ConversationData::read(account, "bench@large.telvarion.net", QDateTime::currentDateTimeUtc(), book);

    // Every entry reads back: none is left out as malformed.
    QCOMPARE(book.callLog.size(), 30);
    QCOMPARE(book.voiceMails.size(), 5);
    // All 12 messages form one conversation, keyed by the lower-cased address of the first
    // contact.
    QCOMPARE(book.messages.size(), 1);
    const QString peer = account.value("contacts").toArray().first().toObject().value("address").toString();
    QCOMPARE(book.messages.value(peer.toLower()).size(), 12);
    // At least one generated call is marked missed.
    QVERIFY(std::any_of(book.callLog.cbegin(), book.callLog.cend(), [](const CallLogRecord& call) { return call.missed; }));
}

void TestAccountFile::generatorRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no output") << QStringList({"--contacts", "5"});
    QTest::newRow("not a number") << QStringList({"--contacts", "many", "out.json"});
    QTest::newRow("negative") << QStringList({"--contacts", "-3", "out.json"});
    QTest::newRow("user without domain") << QStringList({"--user", "bench", "out.json"});
    QTest::newRow("calls not a number") << QStringList({"--calls", "lots", "out.json"});
    // Asks for messages with zero contacts, so there is nobody to write them to.
    QTest::newRow("messages with nobody") << QStringList({"--contacts", "0", "--messages", "3", "out.json"});
}

void TestAccountFile::generatorRefusesBadArguments()
{
    QFETCH(QStringList, arguments);
    // The relative "out.json" in each row lands in the temporary directory, where its absence can
    // be checked.
    QDir::setCurrent(m_Dir->path());
    QVERIFY(generate(arguments) != 0);
    // A refusal writes no file at all; for the row without an output name, this also holds.
    QVERIFY(!QFile::exists(m_Dir->filePath("out.json")));
}

void TestAccountFile::lookupsFollowRemovalsAndAdditions()
{
    Service service;
    service.setLatency(0);
    QVERIFY(service.load(OneAccount));
    signIn(service, "file@example.test", "From-File");
    QCOMPARE(service.contact(3)->name, QString("Three"));

    // Removing a contact moves the ones behind it; each id must still find its own contact.
    QSignalSpy removed(&service, &Service::contactRemoved);
    // Removing id 1 shifts contacts 2 and 3 to new positions, which the lookups by id must follow.
    QVERIFY(service.requestRemoveContact(1));
    QVERIFY(removed.wait());
    QVERIFY(!service.contact(1));
    QCOMPARE(service.contact(2)->name, QString("Two"));
    QCOMPARE(service.contact(3)->name, QString("Three"));

    ContactRecord request;
    request.properties.insert(Kivo::Contacts::Properties::DisplayName, "Four");
    request.properties.insert(Kivo::Contacts::Properties::Address, "four@example.test");
    QSignalSpy added(&service, &Service::contactAdded);
    QVERIFY(service.requestAddContact(-1, request));
    QVERIFY(added.wait());
    // The added record, as the second argument of contactAdded, carries the id the service gave
    // the new contact.
    const int fourId = added.first().at(1).value<ContactRecord>().id;
    QCOMPARE(service.contact(fourId)->name, QString("Four"));

    // Presence goes to the contact the id names, and the records carry it.
    Control control(service);
    QSignalSpy presence(&service, &Service::presenceChanged);
    QVERIFY(control.injectPresenceChange(3, 12, "Meeting"));
    QVERIFY(control.injectPresenceChange(fourId, 2));
    QVERIFY(presence.wait());
    // Two injections were made, so the test waits until both presence signals have arrived.
    QTRY_COMPARE(presence.count(), 2);
    QCOMPARE(service.contactRecord(3)->presence, 12);
    QCOMPARE(service.contactRecord(3)->note, QString("Meeting"));
    // Contact 2 keeps the 7 it was loaded with, so each change touched only the contact it named.
    QCOMPARE(service.contactRecord(2)->presence, 7);
    QCOMPARE(service.contactRecord(fourId)->presence, 2);
    QVERIFY(!service.contactRecord(1));
}

void TestAccountFile::presenceReachesOnlyItsOwnContact()
{
    // The shared instance outlives this test, so loadDemoAccount() at the end puts it back for
    // whatever uses it next.
    Service& service = Service::shared();
    service.setLatency(0);
    QVERIFY(service.load(OneAccount));
    signIn(service, "file@example.test", "From-File");
    Kivo::Contacts::Contacts list;
    list.attach(service);
    Kivo::Presence::PresenceData* two = list.getContact(2)->getPresence();
    Kivo::Presence::PresenceData* three = list.getContact(3)->getPresence();
    // A second presence object with id 3 is destroyed before the change is injected; only contact
    // 3's live object may receive it.
    auto extra = std::make_unique<Kivo::Presence::PresenceData>(3);
    QSignalSpy twoChanged(two, &Kivo::Presence::PresenceData::presenceChanged);
    QSignalSpy threeChanged(three, &Kivo::Presence::PresenceData::presenceChanged);

    // A presence object that is gone is never reached again.
    extra.reset();
    Control control(service);
    QVERIFY(control.injectPresenceChange(3, 4));
    QVERIFY(threeChanged.wait());
    QCOMPARE(three->internalPresence(), 4);
    QCOMPARE(list.getContact(3)->presenceState(), 4);
    // The change for contact 3 must not reach contact 2.
    QCOMPARE(twoChanged.count(), 0);
    QCOMPARE(two->internalPresence(), 7);
    service.loadDemoAccount();
}

void TestAccountFile::aContactOfAnImpossiblePresenceIsLeftOut_data()
{
    // A contact's presence is a whole number from 0 to 19; any other leaves the contact out.
    QTest::addColumn<QByteArray>("presence");
    QTest::addColumn<bool>("kept");
    // 0 and 19 are the bounds that are kept; 20 and -1 fall just outside them.
    QTest::newRow("the lowest") << QByteArray("0") << true;
    QTest::newRow("the highest") << QByteArray("19") << true;
    QTest::newRow("one too high") << QByteArray("20") << false;
    QTest::newRow("one too low") << QByteArray("-1") << false;
    QTest::newRow("not whole") << QByteArray("7.5") << false;
    QTest::newRow("beyond any whole number") << QByteArray("1e10") << false;
    QTest::newRow("a word") << QByteArray("\"busy\"") << false;
}

void TestAccountFile::aContactOfAnImpossiblePresenceIsLeftOut()
{
    QFETCH(QByteArray, presence);
    QFETCH(bool, kept);
    // The row's text is spliced into the JSON as it is, so "1e10" and "\"busy\"" reach the parser
    // unchanged.
    const QByteArray account = R"({ "accounts": [ { "user": "ann@example.test", "password": "a", "contacts": [
        { "id": 1, "name": "One", "address": "one@example.test", "presence": )" + presence + R"( },
        { "id": 2, "name": "Two", "address": "two@example.test", "presence": 7 } ] } ] })";
    Service service;
    service.setLatency(0);
    QVERIFY(service.load(account));
    signIn(service, "ann@example.test", "a");
    QCOMPARE(service.contactRecord(1).has_value(), kept);
    // Contact 2 is always kept, so one bad contact drops only itself, not the account.
    QVERIFY(service.contactRecord(2).has_value());
    if (kept)
        QCOMPARE(QByteArray::number(service.contactRecord(1)->presence), presence);
}

QTEST_GUILESS_MAIN(TestAccountFile)
#include "tst_account_file.moc"
