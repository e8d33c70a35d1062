// The account's settings on the REST interface as the engine offers them: supplementary
// services, Anywhere, simultaneous ring, the call-centre agent and presence rules, each
// answered later, refused with the server's reason, and nothing stored that it refused.
#include <Kivo/Controllers/CorvantiumAnywhereController.h>
#include <Kivo/Controllers/RzlLocation.h>
#include <Kivo/Controllers/SimultaneousRingController.h>
#include <Kivo/Controllers/VyxServiceObject.h>
#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/MediaEngine/Spirit/CallDebugInfo.h>
#include <Kivo/MediaEngine/Spirit/MediaHandler.h>
#include <Kivo/MediaEngine/WebRTC/CallDebugInfo.h>
#include <Kivo/Models/CallCenterAgentModel.h>
#include <Kivo/Services/CallCenterAgentHandler.h>
#include <Kivo/Services/PresenceRulesHandler.h>
#include <Kivo/Services/PresenceRulesModel.h>
#include <Kivo/Services/WebButtonHandler.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Control.h>

#include "service_accounts.h"

using namespace Kivo::Controllers;
using Kivo::Simulation::Control;
using Kivo::Simulation::ServiceFailure;
using Kivo::Simulation::ServiceRequest;
using Kivo::Vyx::VyxComponent;

// Lets PresenceRuleRecord be held in a QVariant, which the QList<PresenceRuleRecord> data column
// and QFETCH below depend on.
Q_DECLARE_METATYPE(Kivo::Simulation::PresenceRuleRecord)

namespace {

// Returns the record with the given id that the service holds for the full account, or a
// default-constructed record when no record has that id.
Kivo::Simulation::SupplementaryServiceRecord stored(Kivo::Simulation::Service& service, int id)
{
    // Reads the service's store directly rather than going through a controller, so callers see
    // what the server side kept. The loop dereferences supplementary, so this helper serves only
    // accounts that have that list, like the full one.
    const Kivo::Simulation::AccountServices account = service.servicesOf("ada@test.example");
    for (const auto& record : *account.supplementary) {
        if (record.id == id)
            return record;
    }
    return {};
}

// Asks for the list of services and waits for the server's answer.
bool listFetched(VyxSupplementaryServicesController2& controller)
{
    // The spy is attached before the fetch starts, so an answer emitted early is not missed.
    QSignalSpy ready(&controller, &VyxSupplementaryServicesController2::servicesReady);
    controller.fetchServicesList();
    // False if servicesReady does not arrive within QSignalSpy's default timeout; callers wrap
    // this in QVERIFY.
    return ready.wait();
}

using FetchFailedInfo = void (VyxSupplementaryServicesController2::*)(VyxComponent::Error, const Kivo::Vyx::VyxErrorInfo&);
using FetchFailedText = void (VyxSupplementaryServicesController2::*)(VyxComponent::Error, QString);

} // namespace

// Every slot builds its own SignedInService, so no case depends on state left by another. Each
// _data slot feeds rows to the slot of the same name.
class ServiceSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void accountDataLeavesOutWhatIsNotValid();
    void serviceListArrivesAsObjects();
    void pushedServiceRoundTrips();
    void badNumbersAreRefusedAndNothingStored_data();
    void badNumbersAreRefusedAndNothingStored();
    void rollbackShowsTheServerStateAgain();
    void dialogChangesReportTheServiceAsItWas();
    void listFailuresCarryTheServerReason();
    void anywhereLocationsChangeOnTheServer();
    void simultaneousRingSavesNumbersAndAddresses();
    void agentDetailsArriveQueuesThenNames();
    void agentChangesAreCheckedByTheServer_data();
    void agentChangesAreCheckedByTheServer();
    void listedServicesAreTheNamedOnes_data();
    void listedServicesAreTheNamedOnes();
    void presenceRulesLoadAndSave();
    void presenceRuleChangesAreCheckedByTheServer_data();
    void presenceRuleChangesAreCheckedByTheServer();
    void callDebugInfoReadsAndChangesTheMedia();
    void webButtonLinksCarryTheUsersDetails_data();
    void webButtonLinksCarryTheUsersDetails();
};

void ServiceSettingsTest::accountDataLeavesOutWhatIsNotValid()
{
    SignedInService ada;
    // The address is given in upper case and still finds the account, so servicesOf ignores case
    // when it matches the address.
    const Kivo::Simulation::AccountServices services = ada.service.servicesOf("ADA@test.example");
    QVERIFY(services.supplementary);
    QList<int> ids;
    for (const auto& record : *services.supplementary)
        ids.append(record.id);
    // Service 42 does not exist; service 3's target is no number.
    QCOMPARE(ids, (QList<int>{0, 2, 11, 18, 19}));
    // States 9 and 4 are none the user's presence menu sets.
    QCOMPARE(services.presenceRules->size(), 1);
    // The account without a services block has no supplementary list at all, not an empty one.
    QVERIFY(!ada.service.servicesOf("plain@test.example").supplementary);
}

void ServiceSettingsTest::serviceListArrivesAsObjects()
{
    SignedInService ada;
    VyxSupplementaryServicesController2 controller(&ada.service);
    QSignalSpy ready(&controller, &VyxSupplementaryServicesController2::servicesReady);
    controller.fetchServicesList();
    // Fetching is asynchronous: right after the call the list is not yet marked as fetched. The
    // flag turns true only once servicesReady has arrived.
    QVERIFY(!controller.isServicesListFetched());
    QVERIFY(ready.wait());
    QVERIFY(controller.isServicesListFetched());
    // hasService follows the fetched list: forwarding busy is stored for the account, and
    // forwarding no reply is not.
    QVERIFY(controller.hasService(SupplementaryService::CallForwardingBusy));
    QVERIFY(!controller.hasService(SupplementaryService::CallForwardingNoReply));
    // Looking a service up by its display name gives the same object type as looking it up by id.
    // State 1 and the target match the stored record {2, true, "+15550111"}.
    auto* busy = qobject_cast<VyxServiceObject*>(controller.getServiceByName("Call Forwarding Busy"));
    QVERIFY(busy);
    QCOMPARE(busy->getState(), 1);
    QCOMPARE(busy->getValue("forwardToPhoneNumber"), QString("+15550111"));
    // The controller's shortcut for remote office's number attribute must agree with the service
    // object's own.
    QCOMPARE(controller.getService(SupplementaryService::RemoteOffice)->numberAttribute(),
             controller.getRemoteOfficeNumberAttribute());
}

void ServiceSettingsTest::pushedServiceRoundTrips()
{
    SignedInService ada;
    VyxSupplementaryServicesController2 controller(&ada.service);
    QVERIFY(listFetched(controller));
    VyxServiceObject* always = controller.getService(SupplementaryService::CallForwardingAlways);
    QSignalSpy answered(always, &VyxServiceObject::ready);
    QSignalSpy changed(&controller, &VyxSupplementaryServicesController2::supplementaryServiceChanged);
    always->setState(1);
    always->setValue(" +1 555 0122 ", "forwardToPhoneNumber");
    always->push();
    // A push is asynchronous: the activity reads Pushing until the server answers through ready,
    // and Idle afterwards.
    QCOMPARE(always->getActivity(), int(VyxServiceObject::Pushing));
    QVERIFY(answered.wait());
    QCOMPARE(always->getActivity(), int(VyxServiceObject::Idle));
    // The server trims the outer spaces but keeps the inner ones, so " +1 555 0122 " is stored as
    // "+1 555 0122". The object then shows that stored value, not the text that was set.
    QCOMPARE(stored(ada.service, 0), (Kivo::Simulation::SupplementaryServiceRecord{0, true, "+1 555 0122"}));
    QCOMPARE(always->getValue("forwardToPhoneNumber"), QString("+1 555 0122"));
    // One successful push raises supplementaryServiceChanged exactly once.
    QCOMPARE(changed.size(), 1);

    // Another device of the user switches it off: the next fetch brings it.
    Control(ada.service).injectSupplementaryService({0, false, "+15550199"});
    // fetch answers through the same ready signal as push, so the spy's wait below catches this
    // second emission.
    always->fetch();
    QVERIFY(answered.wait());
    QCOMPARE(always->getState(), 0);
    QCOMPARE(always->getValue("forwardToPhoneNumber"), QString("+15550199"));
}

// Each row is a target and state for forwarding busy, together with the reason the server must
// give for refusing it. The "plus inside" row sends the service switched off and is still refused,
// so the number is checked even when the service is off. An empty number while the service is on
// gets a reason of its own.
void ServiceSettingsTest::badNumbersAreRefusedAndNothingStored_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("reason");
    QTest::newRow("letters") << "+1 555 CALL" << true << "Invalid phone number";
    // The literal is split in two because a hex escape consumes every hex digit that follows it;
    // written as one literal, "\x010122" would be a single escape.
    QTest::newRow("control characters") << "+1555\x01" "0122" << true << "Invalid phone number";
    // Every character is a digit, so this row is refused for its length alone.
    QTest::newRow("500 digits") << QString(500, '5') << true << "Invalid phone number";
    QTest::newRow("plus inside") << "555+0122" << false << "Invalid phone number";
    QTest::newRow("one digit") << "5" << true << "Invalid phone number";
    QTest::newRow("none while on") << "" << true << "A phone number is required";
}

void ServiceSettingsTest::badNumbersAreRefusedAndNothingStored()
{
    QFETCH(QString, number);
    QFETCH(bool, active);
    QFETCH(QString, reason);
    SignedInService ada;
    VyxSupplementaryServicesController2 controller(&ada.service);
    QVERIFY(listFetched(controller));
    VyxServiceObject* busy = controller.getService(SupplementaryService::CallForwardingBusy);
    QSignalSpy error(busy, &VyxServiceObject::error);
    busy->setState(active ? 1 : 0);
    busy->setValue(number, "forwardToPhoneNumber");
    busy->push();
    QVERIFY(error.wait());
    // The first argument of the error signal is the server's reason text.
    QCOMPARE(error.first().first().toString(), reason);
    // Whatever was sent, the stored busy record still equals the one in the account data.
    QCOMPARE(stored(ada.service, 2), (Kivo::Simulation::SupplementaryServiceRecord{2, true, "+15550111"}));
}

void ServiceSettingsTest::rollbackShowsTheServerStateAgain()
{
    SignedInService ada;
    VyxSupplementaryServicesController2 controller(&ada.service);
    QVERIFY(listFetched(controller));
    VyxServiceObject* busy = controller.getService(SupplementaryService::CallForwardingBusy);
    busy->setState(0);
    busy->setValue("+15550999", "forwardToPhoneNumber");
    QSignalSpy answered(busy, &VyxServiceObject::ready);
    // rollback throws away the local edits and answers asynchronously through ready, like fetch.
    busy->rollback();
    QVERIFY(answered.wait());
    QCOMPARE(busy->getState(), 1);
    QCOMPARE(busy->getValue("forwardToPhoneNumber"), QString("+15550111"));

    // A window opened later starts from the server's state, not from edits never sent.
    busy->setState(0);
    // resetServices works at once: the state is back to 1 with no wait.
    controller.resetServices();
    QCOMPARE(busy->getState(), 1);
}

void ServiceSettingsTest::dialogChangesReportTheServiceAsItWas()
{
    SignedInService ada;
    VyxSupplementaryServicesController2 controller(&ada.service);
    // fetchSupplementaryServices answers with a list of values through this signal, unlike
    // fetchServicesList, which builds service objects.
    QSignalSpy list(&controller, &VyxSupplementaryServicesController2::supplementaryServices);
    controller.fetchSupplementaryServices();
    QVERIFY(list.wait());
    // The list of supplementary services leaves out hide number, a service object of its own.
    QList<int> listed;
    for (const SupplementaryService& service : list.first().first().value<QList<SupplementaryService>>())
        listed << service.id();
    // Of the stored ids 0, 2, 11, 18 and 19, only 11 is left out of the list;
    // listedServicesAreTheNamedOnes checks the same rule through isListed.
    QCOMPARE(listed, (QList<int>{0, 2, 18, 19}));
    QVERIFY(controller.hasService(SupplementaryService::CallingLineIdBlocking));

    QSignalSpy failed(&controller, &VyxSupplementaryServicesController2::failedToChangeSupplementaryService);
    QSignalSpy changed(&controller, &VyxSupplementaryServicesController2::supplementaryServiceChanged);
    // "busy" is no phone number, so the server refuses this change.
    controller.changeSupplementaryService(SupplementaryService(SupplementaryService::CallForwardingBusy, true, "busy"));
    QVERIFY(failed.wait());
    // The failure carries the service as it is stored, "+15550111", not the value that was sent.
    QCOMPARE(failed.first().first().value<SupplementaryService>(),
             SupplementaryService(SupplementaryService::CallForwardingBusy, true, "+15550111"));

    // The target sent with do not disturb is not kept: the reported service has an empty QString
    // in its place.
    controller.changeSupplementaryService(SupplementaryService(SupplementaryService::DoNotDisturb, true, "ignored"));
    QVERIFY(changed.wait());
    QCOMPARE(changed.first().first().value<SupplementaryService>(),
             SupplementaryService(SupplementaryService::DoNotDisturb, true, QString()));
}

void ServiceSettingsTest::listFailuresCarryTheServerReason()
{
    SignedInService ada;
    VyxSupplementaryServicesController2 controller(&ada.service);
    // fetchFailed is overloaded, so each spy picks one overload by casting to its pointer type.
    // One overload carries a VyxErrorInfo and the other plain text.
    QSignalSpy withInfo(&controller, static_cast<FetchFailedInfo>(&VyxSupplementaryServicesController2::fetchFailed));
    QSignalSpy withText(&controller, static_cast<FetchFailedText>(&VyxSupplementaryServicesController2::fetchFailed));
    Control control(ada.service);
    // Queued failures are used up in order, one by each following request of that kind.
    QVERIFY(control.failNextServiceRequest(ServiceRequest::SupplementaryServices, {VyxComponent::ServerError, 503, "Maintenance"}));
    QVERIFY(control.failNextServiceRequest(ServiceRequest::SupplementaryServices, {3, 0, QString()}));
    // A failure whose first field is 0 is not accepted, so only the two earlier failures are
    // queued.
    QVERIFY(!control.failNextServiceRequest(ServiceRequest::SupplementaryServices, {0, 0, "no kind"}));
    // The first queued failure reaches fetchServicesList, which reports it through the overload
    // with the server's code and message.
    controller.fetchServicesList();
    QVERIFY(withInfo.wait());
    QCOMPARE(withInfo.first().at(0).value<VyxComponent::Error>(), VyxComponent::ServerError);
    const auto info = withInfo.first().at(1).value<Kivo::Vyx::VyxErrorInfo>();
    QCOMPARE(info.code, 503);
    QCOMPARE(info.message, QString("Maintenance"));
    // The second queued failure, which has no code or message, reaches this fetch and comes back
    // through the text overload.
    controller.fetchSupplementaryServices();
    QVERIFY(withText.wait());
    QCOMPARE(withText.first().at(0).value<VyxComponent::Error>(), VyxComponent::NetworkError);

    // Nobody signed in: the request never leaves, and still gets its answer.
    QSignalSpy signedOut(&ada.service, &Kivo::Simulation::Service::signedOut);
    ada.service.signOut();
    QVERIFY(signedOut.wait());
    controller.fetchServicesList();
    // The signed-out failure comes through the same info overload. It is read with last() because
    // first() still holds the failure from before.
    QVERIFY(withInfo.wait());
    QCOMPARE(withInfo.last().at(0).value<VyxComponent::Error>(), VyxComponent::NetworkError);
}

void ServiceSettingsTest::anywhereLocationsChangeOnTheServer()
{
    SignedInService ada;
    CorvantiumAnywhereController anywhere(&ada.service);
    QSignalSpy ready(&anywhere, &CorvantiumAnywhereController::serviceStatusReady);
    QSignalSpy failed(&anywhere, &CorvantiumAnywhereController::operationFailed);
    // The spy is attached to the locations model before the first update, so the same model object
    // persists across refreshes.
    QSignalSpy removed(anywhere.getLocations(), &QAbstractItemModel::rowsRemoved);
    anywhere.updateLists();
    QVERIFY(ready.wait());
    QCOMPARE(anywhere.getLocations()->rowCount(), 1);

    // The number has letters in it, so operationFailed is raised and the list still holds only the
    // one location.
    anywhere.addLocation("+1 555 HOME");
    QVERIFY(failed.wait());
    QCOMPARE(anywhere.locationObjects().size(), 1);

    // The outer spaces are trimmed, and the new location is appended at index 1, already switched
    // on.
    anywhere.addLocation(" +15550144 ");
    QVERIFY(ready.wait());
    QCOMPARE(anywhere.location(1)->getPhoneNumber(), QString("+15550144"));
    QVERIFY(anywhere.location(1)->getActive());

    // Switching a location off goes to the server at once.
    anywhere.location(0)->setActive(false);
    QVERIFY(ready.wait());
    QVERIFY(!ada.service.servicesOf("ada@test.example").anywhere->locations.at(0).active);

    anywhere.location(1)->setAnswerConfirmationRequired(true);
    // Answer confirmation is sent only through this explicit save of row 1.
    anywhere.saveLocationDetails(1, false);
    QVERIFY(ready.wait());
    QVERIFY(ada.service.servicesOf("ada@test.example").anywhere->locations.at(1).answerConfirmation);

    // Counting from the current size keeps the check independent of any removals the model
    // signalled earlier.
    const int removals = removed.size();
    anywhere.removeLocation(0);
    QVERIFY(ready.wait());
    QVERIFY(removed.size() > removals);
    QCOMPARE(anywhere.locationObjects().size(), 1);
    // After index 0 is removed, the number added earlier is the server's first location.
    QCOMPARE(ada.service.servicesOf("ada@test.example").anywhere->locations.at(0).number, QString("+15550144"));
}

void ServiceSettingsTest::simultaneousRingSavesNumbersAndAddresses()
{
    SignedInService ada;
    SimultaneousRingController ring(&ada.service);
    QSignalSpy ready(&ring, &SimultaneousRingController::serviceStatusReady);
    QSignalSpy failed(&ring, &SimultaneousRingController::operationFailed);
    ring.updateLists();
    QVERIFY(ready.wait());
    // After the fetch the controller offers ten location objects, although the account stores only
    // one location.
    QCOMPARE(ring.locationObjects().size(), 10);
    // doNotRingOnCall, which is true in the account data, reads back as getDoNotRingActive.
    QVERIFY(ring.getDoNotRingActive());

    auto* second = qobject_cast<SimultaneousRingDetail*>(ring.locationObjects().at(1));
    // The second slot gets a SIP address, which is accepted as well as a phone number.
    second->setPhoneNumber("sip:desk@test.example");
    second->setActive(true);
    ring.setSimRingMainActive(true);
    ring.saveRingLocations();
    // The service holds what was saved once the controller shows its answer.
    QVERIFY(ready.wait());
    const auto stored = *ada.service.servicesOf("ada@test.example").simultaneousRing;
    QVERIFY(stored.active);
    // The existing location and the new one are stored; the eight empty slots are not.
    QCOMPARE(stored.locations.size(), 2);
    QCOMPARE(stored.locations.at(1).number, QString("sip:desk@test.example"));
    // The new location is stored with answer confirmation on, although the test never set it.
    QVERIFY(stored.locations.at(1).answerConfirmation);

    // A single bad slot makes the whole save fail, and the stored list keeps its two locations.
    qobject_cast<SimultaneousRingDetail*>(ring.locationObjects().at(2))->setPhoneNumber("ring me");
    ring.saveRingLocations();
    QVERIFY(failed.wait());
    QCOMPARE(ada.service.servicesOf("ada@test.example").simultaneousRing->locations.size(), 2);
}

void ServiceSettingsTest::agentDetailsArriveQueuesThenNames()
{
    SignedInService ada;
    Kivo::Services::CallCenterAgentHandler agent(&ada.service, "ada@test.example");
    // The agent state, the unavailable codes and the default reason can be read right after
    // construction, before any fetch.
    QVERIFY(!agent.getIsOnlyBasicAgent());
    QCOMPARE(agent.getACDUnavailableCodes().value("LUN"), QString("Lunch"));
    QCOMPARE(agent.getDefaultUnavailableReason(), QString("BRK"));
    Kivo::Models::CallCenterAgentModel model;
    // The model is fed by two signals: the queue list first, then one name per queue.
    // allQueueNamesReceived comes last, so waiting on it means both have been handled.
    connect(&agent, &Kivo::Services::CallCenterAgentHandler::callCenterQueuesParsed, &model,
            &Kivo::Models::CallCenterAgentModel::callCenterDetailsReceived);
    connect(&agent, &Kivo::Services::CallCenterAgentHandler::callCenterAgentQueueNameReceived, &model,
            &Kivo::Models::CallCenterAgentModel::onCallCenterAgentQueueNameReceived);
    QSignalSpy names(&agent, &Kivo::Services::CallCenterAgentHandler::allQueueNamesReceived);
    agent.fetchCallCenterAgentDetails();
    QVERIFY(names.wait());
    // The stored state 1 is shown as "Available".
    QCOMPARE(agent.getCurrentACDStatus(), QString("Available"));
    QCOMPARE(model.rowCount(), 2);
    auto* sales = qobject_cast<Kivo::Services::CallCenterAgentQueue*>(
        model.data(model.index(0), Kivo::Models::CallCenterAgentModel::QueueRole).value<QObject*>());
    QCOMPARE(sales->getQueueName(), QString("Sales"));
    // The model takes the queue objects as their parent, so it owns them.
    QVERIFY(sales->parent() == &model);

    // A failure with neither code nor message turns the next fetch into
    // errorReceivingCallCenterAgentData.
    Control(ada.service).failNextServiceRequest(ServiceRequest::CallCenterAgent, {3, 0, QString()});
    QSignalSpy error(&agent, &Kivo::Services::CallCenterAgentHandler::errorReceivingCallCenterAgentData);
    agent.fetchCallCenterAgentDetails();
    QVERIFY(error.wait());
}

void ServiceSettingsTest::agentChangesAreCheckedByTheServer_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("leaveNight");
    QTest::addColumn<bool>("published");
    QTest::addColumn<QString>("storedCode");
    // Only this row is accepted. The others send a code the account lacks, a code while available,
    // an unknown state, or a request to leave the night queue, which has logOffAllowed set to
    // false.
    QTest::newRow("unavailable for lunch") << "Unavailable" << "LUN" << false << true << "LUN";
    QTest::newRow("unknown code") << "Unavailable" << "NAP" << false << false << "";
    QTest::newRow("code while available") << "Available" << "LUN" << false << false << "";
    QTest::newRow("no such state") << "Asleep" << "" << false << false << "";
    QTest::newRow("leaving a queue that keeps its agents") << "" << "" << true << false << "";
}

void ServiceSettingsTest::agentChangesAreCheckedByTheServer()
{
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(bool, leaveNight);
    QFETCH(bool, published);
    QFETCH(QString, storedCode);
    SignedInService ada;
    Kivo::Services::CallCenterAgentHandler agent(&ada.service, "ada@test.example");
    // The last argument is false only in the row that asks to leave the night queue.
    Kivo::Services::CallCenterAgentQueue night("night@test.example", QString(), false, !leaveNight);
    QSignalSpy answer(&agent, &Kivo::Services::CallCenterAgentHandler::callCenterAgentDataPublished);
    agent.putCallCenterAgentDetails(status, reason, {&night});
    QVERIFY(answer.wait());
    // The published flag tells whether the server took the whole change.
    QCOMPARE(answer.first().first().toBool(), published);
    const auto stored = *ada.service.servicesOf("ada@test.example").agent;
    QCOMPARE(stored.unavailableCode, storedCode);
    // The stored state moves from 1 to 2 only when the change is published, so a refused change
    // leaves the state as it was.
    QCOMPARE(stored.state, published ? 2 : 1);
    // The night queue stays joined in every row, including the one that asks to leave it.
    QVERIFY(stored.queues.at(1).joined);
}

void ServiceSettingsTest::listedServicesAreTheNamedOnes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("listed");
    // The rows check both ends of the range, 0 and 19, one step past each, -1 and 20, and the gap
    // from 9 to 11 inside it.
    QTest::newRow("invalid") << -1 << false;
    QTest::newRow("forwarding always, the first") << 0 << true;
    QTest::newRow("terminating id restriction") << 8 << true;
    QTest::newRow("9") << 9 << false;
    QTest::newRow("10") << 10 << false;
    QTest::newRow("calling line id blocking") << 11 << false;
    QTest::newRow("barring all incoming") << 12 << true;
    QTest::newRow("remote office, the last") << 19 << true;
    QTest::newRow("20") << 20 << false;
}

void ServiceSettingsTest::listedServicesAreTheNamedOnes()
{
    QFETCH(int, id);
    QFETCH(bool, listed);
    QCOMPARE(SupplementaryService::isListed(id), listed);
}

void ServiceSettingsTest::presenceRulesLoadAndSave()
{
    SignedInService ada;
    Kivo::Services::PresenceRulesHandler handler(&ada.service, nullptr, nullptr);
    QSignalSpy state(&handler, &Kivo::Services::PresenceRulesHandler::transactionStateChanged);
    handler.requestPresenceRules();
    // The state turns to Fetching right away; QTRY_COMPARE then polls until it reaches Fetched or
    // times out.
    QCOMPARE(handler.transactionState(), int(Kivo::Services::PresenceRulesHandler::Fetching));
    QTRY_COMPARE(handler.transactionState(), int(Kivo::Services::PresenceRulesHandler::Fetched));
    Kivo::Services::PresenceRulesModel* model = handler.rulesModel();
    // A rule for each state the user's presence menu sets, the stored one for "busy".
    QList<int> states;
    for (int row = 0; row < model->rowCount(); ++row)
        states << model->data(model->index(row), Kivo::Services::PresenceRulesModel::StateRole).toInt();
    // The model has a row for every state it offers, not only for stored rules. Row 2 is state 3,
    // the one with a stored rule.
    QCOMPARE(states, (QList<int>{1, 2, 3, 5}));
    auto* busy = qobject_cast<Kivo::Services::PresenceRule*>(model->get(2));
    QCOMPARE(busy->param(), QString("+15550101"));
    QVERIFY(model->hasActions());

    auto* away = qobject_cast<Kivo::Services::PresenceRule*>(model->get(1));
    away->setAction(Kivo::Services::PresenceRule::ForwardTo);
    // Once away forwards to no number, hasActions turns false.
    QVERIFY(!model->hasActions());
    // The rollback restores NoRule on row 1 and returns true; a second call finds nothing to roll
    // back and returns false.
    QVERIFY(model->rollbackInvalidData(1));
    QCOMPARE(away->action(), int(Kivo::Services::PresenceRule::NoRule));
    QVERIFY(!model->rollbackInvalidData(1));

    away->setAction(Kivo::Services::PresenceRule::SilentAlert);
    handler.setPresenceRules();
    QTRY_COMPARE(handler.transactionState(), int(Kivo::Services::PresenceRulesHandler::Saved));
    // The saved list now has a rule at index 1, where before only one rule was stored, so the save
    // writes the model's rows and not just the changed one.
    QCOMPARE(ada.service.servicesOf("ada@test.example").presenceRules->at(1).action, 2);

    Control(ada.service).failNextServiceRequest(ServiceRequest::PresenceRulesChange, {VyxComponent::ServerError, 500, "Broken"});
    handler.setPresenceRules();
    // A refused save ends in ErrorSaving rather than Saved.
    QTRY_COMPARE(handler.transactionState(), int(Kivo::Services::PresenceRulesHandler::ErrorSaving));
}

void ServiceSettingsTest::presenceRuleChangesAreCheckedByTheServer_data()
{
    using Kivo::Simulation::PresenceRuleRecord;
    // These rows go straight to the service, without a handler, so they show the server's own
    // checks.
    QTest::addColumn<QList<PresenceRuleRecord>>("rules");
    QTest::addColumn<bool>("stored");
    const PresenceRuleRecord available{1, 2, QString()};
    // Only the rule whose action is 1 carries a number; the others send an empty parameter.
    QTest::newRow("every offered state") << QList<PresenceRuleRecord>{available, {2, 0, {}}, {3, 1, "+15550101"}, {5, 2, {}}}
                                         << true;
    QTest::newRow("state 4 is none of them") << QList<PresenceRuleRecord>{available, {4, 2, {}}} << false;
    QTest::newRow("no state") << QList<PresenceRuleRecord>{{0, 2, {}}} << false;
    QTest::newRow("past the last state") << QList<PresenceRuleRecord>{{6, 2, {}}} << false;
    QTest::newRow("no such action") << QList<PresenceRuleRecord>{{1, 3, {}}} << false;
    // The rule is valid on its own; it is refused only because its state appears twice.
    QTest::newRow("a state twice") << QList<PresenceRuleRecord>{available, available} << false;
    QTest::newRow("forwarded to no number") << QList<PresenceRuleRecord>{{1, 1, "call me"}} << false;
}

void ServiceSettingsTest::presenceRuleChangesAreCheckedByTheServer()
{
    QFETCH(QList<Kivo::Simulation::PresenceRuleRecord>, rules);
    QFETCH(bool, stored);
    qRegisterMetaType<QList<Kivo::Simulation::PresenceRuleRecord>>();
    SignedInService ada;
    const auto before = *ada.service.servicesOf("ada@test.example").presenceRules;
    QSignalSpy received(&ada.service, &Kivo::Simulation::Service::presenceRulesReceived);
    QSignalSpy refused(&ada.service, &Kivo::Simulation::Service::serviceRequestFailed);
    // The call returns a request id at once; the answer arrives later through a signal.
    const int request = ada.service.requestPresenceRulesChange(rules);
    // Exactly one of the two signals must fire, either received or refused.
    QTRY_COMPARE(received.count() + refused.count(), 1);
    // The signal that fired carries the same request id as its first argument.
    QCOMPARE((stored ? received : refused).first().first().toInt(), request);
    // A refused list leaves the earlier rules untouched as a whole, with nothing from the list
    // applied.
    QCOMPARE(*ada.service.servicesOf("ada@test.example").presenceRules, stored ? rules : before);
}

void ServiceSettingsTest::callDebugInfoReadsAndChangesTheMedia()
{
    Kivo::MediaEngine::CallBasePtr call(nullptr, 1, QStringLiteral("bob@test.example"), false, false, false);
    Kivo::MediaEngine::Spirit::MediaHandler media;
    call.setMediaHandler(&media);
    Kivo::MediaEngine::Spirit::CallDebugInfo spirit(&call);
    // These values are read from the Spirit media handler attached to the call.
    QCOMPARE(spirit.aecMode().toInt(), 3);
    QCOMPARE(spirit.property("voiceEncoderCodecName").toString(), QString("OPUS"));

    spirit.setProperty("acMicGain", 40);
    // A valid value leaves lastError empty and reaches the media handler.
    QVERIFY(spirit.lastError().isEmpty());
    QCOMPARE(media.value("acMicGain").toInt(), 40);
    spirit.setProperty("acMicGain", 140);
    // An out-of-range value sets lastError and is not applied, so the property keeps 40.
    QVERIFY(spirit.lastError().contains("out of range"));
    QCOMPARE(spirit.property("acMicGain").toInt(), 40);

    // Every property a scene reads exists; the WebRTC object finds no media of its kind.
    Kivo::MediaEngine::WebRTC::CallDebugInfo webRtc(&call);
    // The WebRTC object is built on a call with a Spirit handler, so it reports an error at
    // construction.
    QVERIFY(!webRtc.lastError().isEmpty());
    QVERIFY(webRtc.metaObject()->indexOfProperty("recvFrameRate") >= 0);
    // The property is declared in the meta object but reads as an invalid QVariant when no
    // matching media is present.
    QVERIFY(!webRtc.property("recvFrameRate").isValid());
}

void ServiceSettingsTest::webButtonLinksCarryTheUsersDetails_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("resolved");
    // '&' is encoded as %26 and '@' as %40, so an address holding them stays one query value.
    QTest::newRow("user") << "https://portal.example/?u=%USER%" << "https://portal.example/?u=ann%26bob%40test.example";
    QTest::newRow("language") << "https://portal.example/%LANG%/" << "https://portal.example/de/";
    QTest::newRow("all at once") << "https://portal.example/%LANG%?u=%USER%&n=%NAME%"
                                 << "https://portal.example/de?u=ann%26bob%40test.example&n=";
    // A link without placeholders comes back unchanged.
    QTest::newRow("nothing to fill") << "https://portal.example/" << "https://portal.example/";
}

// The web button's link with the user's details filled in, each encoded for a URL.
void ServiceSettingsTest::webButtonLinksCarryTheUsersDetails()
{
    QFETCH(QString, link);
    QFETCH(QString, resolved);
    const Kivo::Configuration::Config config(QString(), {"Test", {}});
    Kivo::Sessions::SessionManagerBase session("ann&bob@test.example", "Ann", &config, nullptr);
    // The "de" passed here is what fills %LANG%.
    Kivo::Services::WebButtonHandler handler(&session, &config, session.contactsManager(), "de", nullptr);
    // resolveUrl rewrites the string in place, so the comparison is made on link itself.
    handler.resolveUrl(link);
    QCOMPARE(link, resolved);
}

// Runs the tests under a QCoreApplication without a GUI, which gives the signal waits an event
// loop.
QTEST_GUILESS_MAIN(ServiceSettingsTest)
#include "tst_service_settings.moc"
