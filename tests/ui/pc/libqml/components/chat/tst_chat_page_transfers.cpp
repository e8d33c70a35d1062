/*
 * Checks how the chat page shows file transfers once they reach it through the page model. init
 * opens the fixture's page, makes a transfer model for the peer and hands it to the page model
 * before load(), so the page is built with transfers attached. Each test fills a
 * FileTransferRecord, registers it through transfer(), then polls the page's DOM with scripts
 * until the block reflects it. cleanup closes the page before the transfer model goes.
 */
#include "chat_page_fixture.h"

#include "Utils/string_helper.h"

#include <Kivo/Data/FTAdapter.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/Simulation/ConversationTypes.h>

using Kivo::Data::FTAdapter;
using Kivo::Simulation::FileTransferRecord;
using Kivo::Simulation::FileTransferState;

// A file transfer as the chat page shows it: its block, and its progress while it runs,
// through the page model and the page's own scripts.
class ChatPageTransfersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileNameShowsAsTextNotMarkup();
    void fileNameReadsAsItWillBeSaved_data();
    void fileNameReadsAsItWillBeSaved();
    void runningTransferMovesItsBarAndAmount();
    void offerShowsWhatBecameOfIt_data();
    void offerShowsWhatBecameOfIt();

private:
    QVariant run(const QString& script) const { return m_Page.run(script); }
    FTAdapter* transfer(FileTransferRecord& record);

    // Declared first: the page's model reads the transfers until the page is gone.
    QScopedPointer<Kivo::Models::FTModel> m_Transfers;
    ChatPageFixture m_Page;
};

void ChatPageTransfersTest::initTestCase()
{
    ChatPageFixture::prepare();
}

void ChatPageTransfersTest::init()
{
    m_Page.open();
    m_Transfers.reset(new Kivo::Models::FTModel(m_Page.peer));
    // The model is null when open() stopped at a failed check before creating it; load() then
    // returns at once too.
    if (m_Page.model())
        m_Page.model()->setFtModel(m_Transfers.data());
    // Must follow setFtModel so the page loads with the transfer model already set.
    m_Page.load();
}

void ChatPageTransfersTest::cleanup()
{
    // The page and its model go first, since the model still reads the transfers until then.
    m_Page.close();
    m_Transfers.reset();
}

// The record is taken by reference so the caller's copy keeps peer, size and time. Later
// update(record) calls then change only the field a test sets, e.g. transferred.
FTAdapter* ChatPageTransfersTest::transfer(FileTransferRecord& record)
{
    auto* ft = new FTAdapter(record.id, m_Page.peer, m_Page.own, m_Transfers.data());
    record.peer = m_Page.peer;
    // 2048 bytes makes 1024 transferred exactly half in runningTransferMovesItsBarAndAmount.
    record.size = 2048;
    record.incoming = true;
    record.time = QDateTime::currentDateTime();
    ft->update(record);
    m_Transfers->add(ft);
    return ft;
}

void ChatPageTransfersTest::fileNameShowsAsTextNotMarkup()
{
    FileTransferRecord record;
    record.id = 7;
    // Tags, an ampersand and an img whose onerror would set the title to "hit". If any of it were
    // parsed as markup, a b or img element or the title change would show.
    record.fileName = QStringLiteral("<b>plan</b> & <img src=x onerror=\"document.title='hit'\">.pdf");
    record.state = FileTransferState::Offered;
    transfer(record);

    const QString block = QStringLiteral("document.getElementById('filetransfer-7')");
    // The block's id is built from record.id; QTRY waits until the page has added it.
    QTRY_VERIFY(run(block + QStringLiteral(" != null")).toBool());
    // The name reads as typed; the page holds no element that came out of it.
    QVERIFY2(run(block + QStringLiteral(".textContent")).toString().contains(record.fileName),
             qPrintable(run(block + QStringLiteral(".innerHTML")).toString()));
    QCOMPARE(run(block + QStringLiteral(".querySelectorAll('b, img').length")).toInt(), 0);
    QVERIFY(run(QStringLiteral("document.title")).toString() != QStringLiteral("hit"));
}

void ChatPageTransfersTest::fileNameReadsAsItWillBeSaved_data()
{
    QTest::addColumn<int>("control");
    // The Unicode bidirectional embedding, override, pop, isolate and mark characters. Each row is
    // named by its hex code, e.g. "202e".
    for (const int control : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F})
        QTest::newRow(qPrintable(QString::number(control, 16))) << control;
}

void ChatPageTransfersTest::fileNameReadsAsItWillBeSaved()
{
    QFETCH(int, control);
    FileTransferRecord record;
    record.id = 9;
    // The control sits between "invoice" and "fdp.sh", so with it dropped the name must read
    // "invoicefdp.sh".
    record.fileName = QString("invoice%1fdp.sh").arg(QChar(control));
    record.state = FileTransferState::Offered;
    transfer(record);

    const QString block = QStringLiteral("document.getElementById('filetransfer-9')");
    QTRY_VERIFY(run(block + QStringLiteral(" != null")).toBool());
    // The name without the control, and the answers after it, in their order.
    const QString name = block + QStringLiteral(".querySelector('.filename span')");
    QCOMPARE(run(name + QStringLiteral(".textContent")).toString(), QStringLiteral("invoicefdp.sh"));
    const QString buttons = block + QStringLiteral(".querySelectorAll('.ft_button')");
    QCOMPARE(run(buttons + QStringLiteral("[0].textContent")).toString(), QStringLiteral("Accept"));
    // Compares rendered positions, not text: the name must end at or before Accept, and Accept
    // must sit left of Decline, whatever the control would do to the order.
    const double nameRight = run(name + QStringLiteral(".getBoundingClientRect().right")).toDouble();
    const double acceptLeft = run(buttons + QStringLiteral("[0].getBoundingClientRect().left")).toDouble();
    const double declineLeft = run(buttons + QStringLiteral("[1].getBoundingClientRect().left")).toDouble();
    QVERIFY2(nameRight <= acceptLeft && acceptLeft < declineLeft,
             qPrintable(QString("name ends at %1, Accept at %2, Decline at %3")
                            .arg(nameRight)
                            .arg(acceptLeft)
                            .arg(declineLeft)));
}

void ChatPageTransfersTest::runningTransferMovesItsBarAndAmount()
{
    FileTransferRecord record;
    record.id = 8;
    record.fileName = QStringLiteral("plan.pdf");
    record.state = FileTransferState::Transferring;
    FTAdapter* ft = transfer(record);

    const QString amount = QStringLiteral("document.getElementById('ft_loaded-8').textContent");
    const QString bar = QStringLiteral("document.getElementById('progressbar-8').style.backgroundPosition");
    // Before any bytes are counted the amount shows "0".
    QTRY_COMPARE(run(amount).toString(), QStringLiteral("0"));

    // Half of it has come: the amount and the bar follow, and again when all has come.
    record.transferred = 1024;
    ft->update(record);
    // The expected text comes from the same size helper the page's text is checked against, so
    // number formatting matches.
    QTRY_COMPARE(run(amount).toString(), Utils::StringHelper::sizeText(1024));
    // backgroundPosition holds the horizontal offset first, so startsWith checks only that part:
    // "-25px" at half, "0px" when all 2048 bytes are in.
    QVERIFY2(run(bar).toString().startsWith(QStringLiteral("-25px")), qPrintable(run(bar).toString()));
    record.transferred = 2048;
    ft->update(record);
    QTRY_COMPARE(run(amount).toString(), Utils::StringHelper::sizeText(2048));
    QVERIFY2(run(bar).toString().startsWith(QStringLiteral("0px")), qPrintable(run(bar).toString()));
}

// An offer on the page turns into what became of it, in place, as it happens; while it is
// being connected it stays as it was.
void ChatPageTransfersTest::offerShowsWhatBecameOfIt_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("shown");
    QTest::newRow("taken, running") << int(FileTransferState::Transferring) << "Receiving file";
    QTest::newRow("received") << int(FileTransferState::Done) << "File received, click to open | Show in Folder";
    QTest::newRow("turned down") << int(FileTransferState::Declined) << "Transfer cancelled";
    QTest::newRow("cancelled") << int(FileTransferState::Cancelled) << "Transfer cancelled";
    QTest::newRow("failed") << int(FileTransferState::Failed) << "Transfer failed";
    QTest::newRow("being connected") << int(FileTransferState::Accepted) << "Accept | Decline";
}

void ChatPageTransfersTest::offerShowsWhatBecameOfIt()
{
    QFETCH(int, state);
    QFETCH(QString, shown);
    FileTransferRecord record;
    record.id = 6;
    record.fileName = QStringLiteral("plan.pdf");
    record.state = FileTransferState::Offered;
    FTAdapter* ft = transfer(record);
    const QString block = QStringLiteral("document.getElementById('filetransfer-6').textContent");
    // Waits for the offer's buttons first, so the later check sees the block change in place
    // rather than its first rendering.
    QTRY_VERIFY(run(block).toString().contains(QStringLiteral("Accept | Decline")));

    record.state = FileTransferState(state);
    ft->update(record);
    QTRY_VERIFY2(run(block).toString().contains(shown), qPrintable(run(block).toString()));
    // The file name stays after the change, so the status replaced part of the block, not the
    // block itself.
    QVERIFY(run(block).toString().contains(QStringLiteral("plan.pdf")));
    // Accepted is skipped: that row expects the buttons to remain.
    if (state != int(FileTransferState::Accepted))
        QVERIFY(!run(block).toString().contains(QStringLiteral("Accept | Decline")));
}

QTEST_MAIN(ChatPageTransfersTest)
#include "tst_chat_page_transfers.moc"
