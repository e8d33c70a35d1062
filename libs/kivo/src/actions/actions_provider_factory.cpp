/*
 * Builds action providers and answers, for each action id, whether the session can offer it and
 * whether it needs confirmation first. Its enablers follow session signals: the conversations
 * watcher hears when the conversation limit is exceeded, and the web collaboration enabler starts
 * from the sign-in's present refusal and then follows its changes. Availability comes from which
 * controllers the session has and from numbered configuration items.
 */
#include <Kivo/Actions/ActionsProviderFactory.h>

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Webcollab/WebcollabSignIn.h>

#include <QMetaEnum>

namespace Kivo {
namespace Actions {

namespace {

// Configuration items that switch the service's call features on.
enum ConfigItem
{
    // Numbers of configuration values read through configItem; each is read as a boolean.
    TestCallEnabled = 71,
    PullCallEnabled = 79,
    ParkedCallsEnabled = 80,
    CallRetrievalEnabled = 85,
    ParkedCallWithPhone = 388,
    QueuesEnabled = 427
};

} // namespace

ActionsProviderFactory::ActionsProviderFactory(Sessions::SessionManagerBase* session,
                                               Utils::SharedPointer<Contacts::Contacts> contacts, QObject* parent)
    : QObject(parent)
    , m_Session(session)
    , m_EngineContacts(contacts)
    , m_CommsSessionWatcher(new CommsSessionWatcherEnabler(this))
    , m_WebcollabEnabler(new WebcollabEnabler(this))
    , m_CallServicesEnabler(new CallServicesEnabler(this))
    , m_ContactListEnabler(new ContactListEnabler(contacts.data(), this))
{
    // A session without a communications controller leaves the watcher with no source of limit
    // reports.
    if (Controllers::CommsSessionController* comms = session ? session->commsSessionController() : nullptr) {
        connect(comms, &Controllers::CommsSessionController::commsSessionsLimitExceeded, m_CommsSessionWatcher,
                &CommsSessionWatcherEnabler::commsSessionsLimitExceeded);
    }
    if (Webcollab::WebcollabSignIn* webcollab = session ? session->webcollabSignIn() : nullptr) {
        // The present state is copied first, since authorizationChanged reports only later
        // changes.
        m_WebcollabEnabler->setAuthorizationFailed(webcollab->isAuthorizationFailed());
        connect(webcollab, &Webcollab::WebcollabSignIn::authorizationChanged, m_WebcollabEnabler,
                &WebcollabEnabler::setAuthorizationFailed);
    }
}

ActionsProviderFactory::~ActionsProviderFactory() = default;

Provider* ActionsProviderFactory::createActionsProvider(QObject* parent, bool global)
{
    return new Provider(this, global, parent);
}

Sessions::SessionManagerBase* ActionsProviderFactory::session() const
{
    return m_Session;
}

bool ActionsProviderFactory::configItem(int number) const
{
    const Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    // A missing session, a missing configuration or an item that is unset counts as off.
    return config && config->value(number).toBool();
}

bool ActionsProviderFactory::isActionAvailable(int id) const
{
    // With no session nothing can be checked, so every action counts as available.
    if (!m_Session)
        return true;
    const MediaEngine::CallControllerBase* calls = m_Session->callController();
    switch (id) {
    case Action::AnswerCall:
    case Action::BargeIn:
    case Action::Call:
    case Action::Conference:
    case Action::Transfer:
    case Action::EndAllCalls:
        // Available exactly when the session has a call controller; the pointer converts to the
        // result.
        return calls;
    case Action::VideoCall:
        // Video also needs the call controller's video media handler.
        return calls && calls->GetMediaHandlerVideo();
    case Action::AnswerCallFromPhone:
    case Action::CallFromPhone:
        // Calls placed from the desk phone need the supplementary services controller instead of
        // the call controller.
        return m_Session->supplementaryServicesController();
    case Action::RetrieveParkedCall:
        // Both items must be on: call retrieval on but parked calls off gives false.
        return configItem(CallRetrievalEnabled) && configItem(ParkedCallsEnabled);
    case Action::RetrieveParkedCallWithPhone:
        return configItem(ParkedCallWithPhone) && configItem(ParkedCallsEnabled);
    case Action::PullCall:
        return configItem(CallRetrievalEnabled) && configItem(PullCallEnabled);
    case Action::TestCall:
        return configItem(CallRetrievalEnabled) && configItem(TestCallEnabled);
    case Action::Queues:
        return configItem(QueuesEnabled);
    case Action::JoinHangout:
        // The service holds no hangouts to join.
        return false;
    case Action::CopyGuestJoinLink:
    case Action::ResetGuestJoinLink:
        return m_Session->guestHandler() && m_Session->myroomController();
    default:
        // Any other id is available when it is a named value of Action::Id other than None.
        // valueToKey gives null for an unnamed number, so an id outside the enum gives false.
        return id != Action::None && QMetaEnum::fromType<Action::Id>().valueToKey(id);
    }
}

bool ActionsProviderFactory::isConfirmationRequired(int id) const
{
    // Only desktop sharing can need confirmation, and only within a session.
    if (id != Action::ShareDesktop || !m_Session)
        return false;
    // Starting a share touches the shares already going on.
    const Controllers::CommsSessionController* comms = m_Session->commsSessionController();
    if (!comms)
        return false;
    // One conversation with an active web collaboration is enough; the loop stops at the first.
    for (const Controllers::CommunicationSession* conversation : comms->commsList()) {
        if (conversation->webCollabActive())
            return true;
    }
    return false;
}

} // namespace Actions
} // namespace Kivo
