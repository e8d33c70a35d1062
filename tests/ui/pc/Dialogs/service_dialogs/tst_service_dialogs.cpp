// The service dialogs: every supplementary service in rows, and the call-centre agent's
// state and queues, each over the engine's answers and failures.
#include "Dialogs/call_center_agent_dialog.h"
#include "Dialogs/message_window.h"
#include "Dialogs/supplementary_services.h"
#include "libqml/utils/style.h"
#include "../../services_fixture.h"
#include "support/marking_translator.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"
#include "Widgets/cutting_label.h"

#include <Kivo/Services/CallCenterAgentHandler.h>
#include <Kivo/Simulation/Control.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResource>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTimer>

using Kivo::Controllers::SupplementaryService;

namespace {

// Stands for the supplementary-services controller: it records what the dialog asks and
// answers what the test tells it to.
class FakeServices : public QObject
{
    Q_OBJECT

public:
    // Counts calls to fetchSupplementaryServices; rowsFollowTheServices expects exactly one as
    // soon as the dialog is constructed, before any test emits anything.
    int fetches = 0;
    // Keeps every service the dialog sends, in the order sent and with repeats, so tests can
    // compare whole lists or pick out positions.
    QList<SupplementaryService> changes;

public slots:
    // Only counts and never answers; each test plays the controller's reply by emitting
    // supplementaryServices itself.
    void fetchSupplementaryServices() { ++fetches; }
    // Records without confirming, so no supplementaryServiceChanged or failure arrives unless a
    // test emits one.
    void changeSupplementaryService(const Kivo::Controllers::SupplementaryService& service) { changes.append(service); }

signals:
    // Nothing in the fake emits these four signals; tests emit them to stand for a delivered list,
    // a confirmed or refused change and a failed fetch.
    void supplementaryServices(const QList<Kivo::Controllers::SupplementaryService>& services);
    void supplementaryServiceChanged(const Kivo::Controllers::SupplementaryService& service);
    void failedToChangeSupplementaryService(const Kivo::Controllers::SupplementaryService& service);
    void fetchFailed(Kivo::Vyx::VyxComponent::Error error, QString text);
};

// Three services covering a checked forwarding service with a number, an unchecked service that
// has no number field, and an unchecked remote office whose number field shows disabled.
const QList<SupplementaryService> SomeServices = {
    SupplementaryService(SupplementaryService::CallForwardingAlways, true, "+15550100"),
    SupplementaryService(SupplementaryService::CallWaiting, false, QString()),
    SupplementaryService(SupplementaryService::RemoteOffice, false, "+15550199")};

// "check:<text>:<on>" or "field:<text>:<enabled>" per grid row.
QStringList rowsOf(const Dialogs::SupplementaryServices& dialog)
{
    QStringList rows;
    const auto* grid = dialog.findChild<QGridLayout*>("supplementaryServicesLayout");
    // Layout items come back in the order they were added, so a service's checkbox is followed by
    // its number field when it has one; SomeServices gives five entries.
    for (int index = 0; index < grid->count(); ++index) {
        // Spacers and nested layouts have no widget; qobject_cast of a null pointer gives null, so
        // both branches skip them.
        QWidget* widget = grid->itemAt(index)->widget();
        // The bool passes through QString::arg as an integer, so checked or enabled reads 1 and
        // otherwise 0.
        if (auto* check = qobject_cast<QCheckBox*>(widget))
            rows << QStringLiteral("check:%1:%2").arg(check->text()).arg(check->isChecked());
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            rows << QStringLiteral("field:%1:%2").arg(field->text()).arg(field->isEnabled());
    }
    return rows;
}

// The message windows on screen right now; tests count them and read their titles and texts.
QList<Dialogs::MessageWindow*> warnings()
{
    return TestSupport::shownWindows<Dialogs::MessageWindow>();
}

QString textOf(const Dialogs::MessageWindow* window)
{
    // The report text sits in the label named messageText, which is what the failure tests
    // compare.
    return window->findChild<QLabel*>("messageText")->text();
}

void closeWarnings()
{
    // Closing may finish only through the event loop, so the wait below polls until no warning is
    // listed.
    for (Dialogs::MessageWindow* window : warnings())
        window->close();
    // cleanup calls this after every test, so a warning left by one test is never counted by the
    // next.
    QTRY_VERIFY(warnings().isEmpty());
}

QStringList comboEntries(const QComboBox* combo)
{
    QStringList entries;
    for (int row = 0; row < combo->count(); ++row)
        entries << (combo->itemData(row, Qt::AccessibleDescriptionRole).toString() == "separator" ? "-" : combo->itemText(row));
    return entries;
}

// The dialog of the signed-in user, once the engine answered.
std::unique_ptr<Dialogs::CallCenterAgentDialog> openAgentDialog(Kivo::Sessions::SessionManagerBase* session)
{
    auto dialog = std::make_unique<Dialogs::CallCenterAgentDialog>(session, false, nullptr);
    // With deletion on close turned off, Save or Cancel only hides the dialog, so tests can still
    // ask isVisible and the unique_ptr stays the one owner.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // The dialog is not shown here; it shows itself once the engine's answer has arrived.
    dialog->initWidget();
    // The wait's result is dropped, so a dialog that never shows is still returned and the
    // caller's own checks decide.
    static_cast<void>(QTest::qWaitFor([&dialog] { return dialog->isVisible(); }));
    return dialog;
}

} // namespace

class ServiceDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, closing whatever warnings it left.
    void cleanup() { closeWarnings(); }
    void rowsFollowTheServices();
    void textsFollowTheLanguageButTheNumbersHint();
    void secondDeliveryReplacesTheRows();
    void uncheckingDisablesTheNumber();
    void applySendsEveryService();
    void refusedChangeRestoresAndWarns();
    void fetchFailuresMakeOneReport_data();
    void fetchFailuresMakeOneReport();
    void agentStatesOffered_data();
    void agentStatesOffered();
    void agentQueues();
    void savingSendsStateReasonAndQueues();
    void agentStatesReadAsTheServiceNamesThem();
    void cancelSendsNothing();
    void withoutHandlerTheFetchErrorShows();
    void buttonsAreDrawnAsEachDialogIsStyled();
};

void ServiceDialogsTest::rowsFollowTheServices()
{
    TestSupport::Environment env;
    FakeServices services;
    Dialogs::SupplementaryServices dialog(&services, false);
    // The dialog asks for the services in its constructor, before any answer has been emitted.
    QCOMPARE(services.fetches, 1);
    QSignalSpy ready(&dialog, &Dialogs::SupplementaryServices::readyToShow);
    emit services.supplementaryServices({});
    // An empty list builds no rows and does not announce the dialog as ready to show.
    QCOMPARE(ready.size(), 0);
    emit services.supplementaryServices(SomeServices);
    QCOMPARE(ready.size(), 1);
    // Only forwarding services and remote office have a number field.
    QCOMPARE(rowsOf(dialog), (QStringList{"check:Communication Forwarding Unconditional:1", "field:+15550100:1",
                                          "check:Communication Waiting:0", "check:Corvantium Remote Office:0",
                                          "field:+15550199:0"}));

    // A service the program has no name for is offered all the same, and sent back as it is.
    QList<SupplementaryService> withUnknown = SomeServices;
    // Inserted second, so its row follows the forwarding checkbox and its number field, at entry
    // index 2.
    withUnknown.insert(1, SupplementaryService(SupplementaryService::Id(11), true, QString()));
    emit services.supplementaryServices(withUnknown);
    QCOMPARE(rowsOf(dialog).at(2), QString("check:Unknown service:1"));
    // Six entries: the five from SomeServices plus the unknown service's checkbox, which has no
    // number field.
    QCOMPARE(rowsOf(dialog).size(), 6);
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    // OK sends the three known services and the unknown one.
    QCOMPARE(services.changes.size(), 4);
    QCOMPARE(services.changes.at(1), withUnknown.at(1));
}

// The dialog's texts speak the user's language and follow a change of it; the number's hint
// reads the same in every language.
void ServiceDialogsTest::textsFollowTheLanguageButTheNumbersHint()
{
    TestSupport::Environment env;
    // The expected title shows this translator marks each text it translates with a leading '~'.
    TestSupport::MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    FakeServices services;
    Dialogs::SupplementaryServices dialog(&services, false);
    emit services.supplementaryServices(SomeServices);
    QCOMPARE(dialog.windowTitle(), QString("~Supplementary Services"));
    // The placeholder carries no mark, so it does not go through translation.
    QCOMPARE(dialog.findChildren<QLineEdit*>().first()->placeholderText(), QString("Enter forwarding number"));
    QCoreApplication::removeTranslator(&marking);
    // Removing a translator posts a LanguageChange event, delivered through the event loop, hence
    // the polling comparison.
    QTRY_COMPARE(dialog.windowTitle(), QString("Supplementary Services"));
    QCOMPARE(dialog.findChildren<QLineEdit*>().first()->placeholderText(), QString("Enter forwarding number"));
}

void ServiceDialogsTest::secondDeliveryReplacesTheRows()
{
    TestSupport::Environment env;
    FakeServices services;
    Dialogs::SupplementaryServices dialog(&services, false);
    emit services.supplementaryServices(SomeServices);
    // A second delivery holding only the waiting service.
    emit services.supplementaryServices({SomeServices.at(1)});
    QCOMPARE(rowsOf(dialog), (QStringList{"check:Communication Waiting:0"}));
    // QGridLayout::rowCount never shrinks when items are removed, so only a lower bound is
    // checked.
    QCOMPARE(dialog.findChild<QGridLayout*>("supplementaryServicesLayout")->rowCount() >= 1, true);
    // The earlier checkboxes are gone from the dialog's children too, not just from the layout.
    QCOMPARE(dialog.findChildren<QCheckBox*>().size(), 1);
}

void ServiceDialogsTest::uncheckingDisablesTheNumber()
{
    TestSupport::Environment env;
    FakeServices services;
    Dialogs::SupplementaryServices dialog(&services, false);
    emit services.supplementaryServices(SomeServices);
    QCheckBox* always = dialog.findChildren<QCheckBox*>().first();
    auto* apply = dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Apply);
    // Apply stays disabled until the user changes something.
    QVERIFY(!apply->isEnabled());
    // Unchecking disables the number field but keeps its text.
    always->click();
    QCOMPARE(rowsOf(dialog).mid(0, 2), (QStringList{"check:Communication Forwarding Unconditional:0", "field:+15550100:0"}));
    QVERIFY(apply->isEnabled());
    // Checking again enables the field, with its number as it was.
    always->click();
    QCOMPARE(rowsOf(dialog).at(1), QString("field:+15550100:1"));
}

void ServiceDialogsTest::applySendsEveryService()
{
    TestSupport::Environment env;
    FakeServices services;
    Dialogs::SupplementaryServices dialog(&services, false);
    emit services.supplementaryServices(SomeServices);
    // The first field belongs to the forwarding-always service, the first row.
    QLineEdit* always = dialog.findChildren<QLineEdit*>().first();
    always->clear();
    // Typed key by key, so the field's editing signals fire as they would for a user.
    QTest::keyClicks(always, "+15550123");
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Apply)->click();
    // The unchanged ones too.
    QCOMPARE(services.changes,
             (QList<SupplementaryService>{SupplementaryService(SupplementaryService::CallForwardingAlways, true, "+15550123"),
                                          SomeServices.at(1), SomeServices.at(2)}));
}

void ServiceDialogsTest::refusedChangeRestoresAndWarns()
{
    TestSupport::Environment env;
    FakeServices services;
    Dialogs::SupplementaryServices dialog(&services, false);
    emit services.supplementaryServices(SomeServices);
    // Unchecks the forwarding service, then overwrites its number, before the refusal arrives.
    dialog.findChildren<QCheckBox*>().first()->click();
    dialog.findChildren<QLineEdit*>().first()->setText("+1 555 CALL");
    emit services.failedToChangeSupplementaryService(SomeServices.at(0));
    // Both the check and the number go back to the values last delivered, dropping the user's
    // edits.
    QCOMPARE(rowsOf(dialog).mid(0, 2), (QStringList{"check:Communication Forwarding Unconditional:1", "field:+15550100:1"}));
    // The warning appears through the event loop, so the count is polled.
    QTRY_COMPARE(warnings().size(), 1);
    QCOMPARE(warnings().first()->windowTitle(), QString("Supplementary Service Failure"));
    QCOMPARE(textOf(warnings().first()),
             QString("Failed to change supplementary service: Communication Forwarding Unconditional"));
}

void ServiceDialogsTest::fetchFailuresMakeOneReport_data()
{
    // The error kind is kept as int in the table and cast back to the engine's enum when emitted.
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    // A server error's report carries the given text and ends in two newlines.
    QTest::newRow("server") << int(Kivo::Vyx::VyxComponent::ServerError) << "Maintenance"
                            << "Supplementary services fetch failed:Maintenance\n\n";
    // This row pairs the raw value 3 with a report reading Network error; the given text does not
    // appear in it.
    QTest::newRow("network") << 3 << "ignored" << "Supplementary services fetch failed:Network error\n\n";
    // The raw value 6 gives a report with nothing after the colon and a single newline.
    QTest::newRow("unknown kind") << 6 << "ignored" << "Supplementary services fetch failed:\n";
}

void ServiceDialogsTest::fetchFailuresMakeOneReport()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(QString, report);
    TestSupport::Environment env;
    FakeServices services;
    Dialogs::SupplementaryServices dialog(&services, false);
    QElapsedTimer sinceLast;
    // Three failures 100 ms apart; the timer restarts after each, so it measures time since the
    // last one.
    for (int failure = 0; failure < 3; ++failure) {
        QTest::qWait(100);
        emit services.fetchFailed(static_cast<Kivo::Vyx::VyxComponent::Error>(error), text);
        sinceLast.start();
    }
    // Waits up to five seconds for the one combined warning.
    QTRY_COMPARE_WITH_TIMEOUT(warnings().size(), 1, 5000);
    // By the time the warning is seen, at least ReportDelayMs has passed since the last failure.
    QVERIFY(sinceLast.elapsed() >= Dialogs::SupplementaryServices::ReportDelayMs);
    QCOMPARE(warnings().first()->windowTitle(), QString("Vyx Communication Failure"));
    // Told beside the dialog that was not kept on top, not over every other program.
    QVERIFY(!warnings().first()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(textOf(warnings().first()), report);
    // Waiting a little longer shows no second warning follows the first.
    QTest::qWait(100);
    QCOMPARE(warnings().size(), 1);
    // Told once: no further report waits to come.
    for (const QTimer* timer : dialog.findChildren<QTimer*>())
        QVERIFY(!timer->isActive());
}

void ServiceDialogsTest::agentStatesOffered_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("sentence");
    // Each row gives the signed-in user, the expected state entries with "-" for the separator,
    // the state shown and the sentence below it.
    QTest::newRow("codes optional") << "ada@services.example"
                                    << QStringList{"Sign-In", "Available", "Unavailable", "Wrap-Up", "Sign-Out", "-",
                                                   "Unavailable: Break", "Unavailable: Lunch"}
                                    << "Available" << "You are ready to receive calls.";
    // Here the plain Unavailable entry is absent, and no state is selected and no sentence shown.
    QTest::newRow("codes required, unknown code")
        << "codes@services.example"
        << QStringList{"Sign-In", "Available", "Wrap-Up", "Sign-Out", "-", "Unavailable: Break", "Unavailable: Lunch"}
        << "" << "";
    QTest::newRow("away for lunch") << "lunch@services.example"
                                    << QStringList{"Sign-In", "Available", "Unavailable", "Wrap-Up", "Sign-Out", "-",
                                                   "Unavailable: Break", "Unavailable: Lunch"}
                                    << "Unavailable: Lunch" << "You are not available to receive calls.";
    // A basic agent is offered no states at all, which also hides the whole state area.
    QTest::newRow("basic agent") << "basic@services.example" << QStringList() << "" << "";
}

void ServiceDialogsTest::agentStatesOffered()
{
    QFETCH(QString, user);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    QFETCH(QString, sentence);
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn(user);
    std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(signedIn.session.get());
    auto* combo = dialog->findChild<QComboBox*>("acdStatusComboBox");
    QCOMPARE(comboEntries(combo), entries);
    QCOMPARE(combo->currentText(), current);
    QCOMPARE(dialog->findChild<QLabel*>("acdStatus")->text(), sentence);
    // isVisibleTo judges against the dialog itself, so the result does not depend on the window
    // being on screen.
    QCOMPARE(dialog->findChild<QWidget*>("acdArea")->isVisibleTo(dialog.get()), !entries.isEmpty());
}

void ServiceDialogsTest::agentQueues()
{
    TestSupport::Environment env;
    {
        // The fixture's default user, the same whose agent data the later tests read back from the
        // simulation.
        ServicesFixture::SignedIn signedIn;
        std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(signedIn.session.get());
        // Each queue's membership combo is named "membership_" followed by the queue's id.
        auto* sales = dialog->findChild<QComboBox*>("membership_sales@services.example");
        auto* night = dialog->findChild<QComboBox*>("membership_night@services.example");
        QVERIFY(sales && night);
        QVERIFY(sales->isEnabled());
        QCOMPARE(sales->currentText(), QString("In"));
        // Log-off not allowed, and a queue without a name shows its id.
        QVERIFY(!night->isEnabled());
        QStringList labels;
        // fullText gives the untruncated text; each queue contributes its name, or its id when it
        // has none, then its number.
        for (const Widgets::CuttingLabel* label : dialog->findChild<QWidget*>("queueList")->findChildren<Widgets::CuttingLabel*>())
            labels << label->fullText();
        QCOMPARE(labels, (QStringList{"Sales", "+15550160", "night@services.example", "+15550161"}));
        // The no-queue notice stays hidden while queues are listed.
        QVERIFY(dialog->findChild<QLabel*>("noQueueLabel")->isHidden());
    }
    ServicesFixture::SignedIn lunch("lunch@services.example");
    std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(lunch.session.get());
    QCOMPARE(dialog->findChild<QLabel*>("noQueueLabel")->text(), QString("No queues assigned"));
    QVERIFY(dialog->findChild<QScrollArea*>("scrollArea")->isHidden());
    // With no queues the dialog's size is fixed: its maximum equals its minimum.
    QCOMPARE(dialog->maximumSize(), dialog->minimumSize());
}

void ServiceDialogsTest::savingSendsStateReasonAndQueues()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(signedIn.session.get());
    auto* combo = dialog->findChild<QComboBox*>("acdStatusComboBox");
    combo->setCurrentIndex(combo->findText("Unavailable: Lunch"));
    // The sentence follows the chosen state at once, before anything is saved.
    QCOMPARE(dialog->findChild<QLabel*>("acdStatus")->text(), QString("You are not available to receive calls."));
    // Index 1 of the sales membership leaves the queue; below, the first stored queue is no longer
    // joined.
    dialog->findChild<QComboBox*>("membership_sales@services.example")->setCurrentIndex(1);
    // The server refuses the first attempt: the dialog stays to try again.
    Kivo::Simulation::Control(Kivo::Simulation::Service::shared())
        .failNextServiceRequest(Kivo::Simulation::ServiceRequest::CallCenterAgentChange, {5, 500, "Busy"});
    auto* save = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save);
    save->click();
    // The status reads Saving... straight after the click, before any reply.
    QCOMPARE(dialog->findChild<QLabel*>("publishStatus")->text(), QString("Saving..."));
    QTRY_COMPARE(dialog->publishState(), int(Dialogs::CallCenterAgentDialog::SaveError));
    QVERIFY(dialog->isVisible());
    save->click();
    QTRY_VERIFY(!dialog->isVisible());
    // Reads back what the simulated service stored for the default user.
    const auto agent = *Kivo::Simulation::Service::shared().servicesOf("ada@services.example").agent;
    // The state and unavailable code stored for the lunch choice; the queue order matches the
    // dialog's, sales first.
    QCOMPARE(agent.state, 2);
    QCOMPARE(agent.unavailableCode, QString("LUN"));
    QVERIFY(!agent.queues.at(0).joined);
    QVERIFY(agent.queues.at(1).joined);
}

// The states read as the service names them, in any language, and go back by the name shown.
void ServiceDialogsTest::agentStatesReadAsTheServiceNamesThem()
{
    TestSupport::Environment env;
    // This translator marks only texts in the agent dialog's context.
    TestSupport::MarkingTranslator marking("Dialogs::CallCenterAgentDialog");
    QCoreApplication::installTranslator(&marking);
    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(signedIn.session.get());
    auto* combo = dialog->findChild<QComboBox*>("acdStatusComboBox");
    const QStringList entries = comboEntries(combo);
    // The state names come from the service untranslated, so no '~' appears in them.
    QVERIFY2(entries.contains("Available") && entries.contains("Unavailable: Lunch"), qPrintable(entries.join(", ")));
    // The sentence under the state is the program's own, in the language.
    QVERIFY(dialog->findChild<QLabel*>("acdStatus")->text().startsWith('~'));
    // The state is found by the name shown, which is the service's own.
    combo->setCurrentIndex(combo->findText("Unavailable: Lunch"));
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
    QTRY_VERIFY(!dialog->isVisible());
    // Removed only once the save has completed under the marking translation.
    QCoreApplication::removeTranslator(&marking);
    const auto agent = *Kivo::Simulation::Service::shared().servicesOf("ada@services.example").agent;
    QCOMPARE(agent.state, 2);
    QCOMPARE(agent.unavailableCode, QString("LUN"));
}

void ServiceDialogsTest::cancelSendsNothing()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(signedIn.session.get());
    auto* sales = dialog->findChild<QComboBox*>("membership_sales@services.example");
    // Each membership combo keeps the queue object in its first item's data, as a QObject pointer.
    auto* queue = qobject_cast<Kivo::Services::CallCenterAgentQueue*>(sales->itemData(0).value<QObject*>());
    sales->setCurrentIndex(1);
    // Picking an entry writes to the queue object at once, before any save.
    QVERIFY(!queue->getAvailable());
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(!dialog->isVisible());
    // The choice stays in the queue, which goes with the dialog, and is sent nowhere.
    QVERIFY(!queue->getAvailable());
    // The simulated service still has the user in the first queue.
    QVERIFY(Kivo::Simulation::Service::shared().servicesOf("ada@services.example").agent->queues.at(0).joined);
}

void ServiceDialogsTest::withoutHandlerTheFetchErrorShows()
{
    TestSupport::Environment env;
    {
        // An account that is no agent has no handler: the dialog says so instead of waiting.
        ServicesFixture::SignedIn none("none@services.example");
        std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(none.session.get());
        // The fetch error is shown as soon as the dialog opens, without any waiting.
        QCOMPARE(dialog->publishState(), int(Dialogs::CallCenterAgentDialog::FetchError));
        QVERIFY(dialog->findChild<QLabel*>("publishStatus")->text().startsWith("Error: There was an error getting"));
        // With nothing fetched there is nothing to save, so Save is hidden along with the state
        // area.
        QVERIFY(dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->isHidden());
        QVERIFY(dialog->findChild<QWidget*>("acdArea")->isHidden());
    }
    // A failed fetch looks the same.
    ServicesFixture::SignedIn signedIn;
    // Only the agent fetch that opening the dialog makes is failed.
    Kivo::Simulation::Control(Kivo::Simulation::Service::shared())
        .failNextServiceRequest(Kivo::Simulation::ServiceRequest::CallCenterAgent, {3, 0, QString()});
    std::unique_ptr<Dialogs::CallCenterAgentDialog> dialog = openAgentDialog(signedIn.session.get());
    QCOMPARE(dialog->publishState(), int(Dialogs::CallCenterAgentDialog::FetchError));
}

// The call-centre agent dialog draws its buttons as the program's message boxes do: the
// brand's for going on, grey for declining. The supplementary services dialog takes no style
// sheet of its own: its buttons are drawn as the platform draws them.
void ServiceDialogsTest::buttonsAreDrawnAsEachDialogIsStyled()
{
    TestSupport::Environment env;
    // TEST_THEME_RESOURCES names the theme resource the style reads its colours from; the guard
    // unregisters it on every exit, including a failing check.
    QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
    const auto unregister = qScopeGuard([] { QResource::unregisterResource(QStringLiteral(TEST_THEME_RESOURCES)); });
    std::unique_ptr<QML::Style> ownStyle;
    // A style is created only when none exists yet, and ownStyle destroys that one at the end of
    // the test.
    if (!QML::Style::instance())
        ownStyle = std::make_unique<QML::Style>(nullptr);
    const QML::Style* style = QML::Style::instance();
    const auto face = [](QWidget* dialog, QDialogButtonBox::StandardButton which) {
        const QImage drawn = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which)->grab().toImage();
        // Samples one pixel, centred across and four pixels down, as the colour of the button's
        // face.
        return drawn.pixelColor(drawn.width() / 2, 4);
    };
    FakeServices services;
    Dialogs::SupplementaryServices supplementary(&services, false);
    emit services.supplementaryServices(SomeServices);
    supplementary.show();
    QVERIFY(QTest::qWaitForWindowExposed(&supplementary));
    QVERIFY(supplementary.styleSheet().isEmpty());
    // Neither of the supplementary dialog's buttons matches the style's colours.
    QVERIFY(face(&supplementary, QDialogButtonBox::Ok) != style->color("defaultButton"));
    QVERIFY(face(&supplementary, QDialogButtonBox::Cancel) != style->color("listSecondLineText"));

    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<Dialogs::CallCenterAgentDialog> agent = openAgentDialog(signedIn.session.get());
    QVERIFY(QTest::qWaitForWindowExposed(agent.get()));
    // The agent dialog's Save takes the default-button colour and its Cancel the secondary-text
    // colour.
    QCOMPARE(face(agent.get(), QDialogButtonBox::Save), style->color("defaultButton"));
    QCOMPARE(face(agent.get(), QDialogButtonBox::Cancel), style->color("listSecondLineText"));
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, calling
// cleanup after each.
QTEST_MAIN(ServiceDialogsTest)
#include "tst_service_dialogs.moc"
