/*
 * Builds the user's own-presence menu and decides how the user's location gets published. Each
 * menu action carries an internal presence value as its data. Choosing one publishes that value
 * through PresenceData, while the Configure action only emits configureActionTriggered. Location
 * records arrive from two sources, SOAP Action and XMPP, and are kept as optionals.
 * handleLocations runs once SOAP Action data is present and combines them with stored user
 * settings: it either shows the LocationPublish dialog, publishes silently, or publishes an empty
 * location. The dialog's answer comes back through cbSetLocation, and a reconnection makes the
 * next arrival count as initial again.
 */
#include "Utils/presence_helper.h"

#include "Dialogs/location_publish.h"
#include "Utils/qobject_language_change.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Settings.h>

#include <QEvent>
#include <QIcon>
#include <QMenu>

namespace Utils {

namespace Key = Constants::SettingsKey;
using Kivo::Utils::Location::Info;

namespace {

// Pairs an internal presence value with the resource path of its icon.
struct MenuEntry
{
    // Stored as the action's data; actionTriggered publishes it and retranslate turns it into the
    // action's text.
    int presence;
    const char* icon;
};

// The choices the user has for the own presence, in menu order.
const MenuEntry PresenceMenuEntries[] = {{10, ":/presence/presence_present_small.png"},
                                         {5, ":/presence/presence_away_small.png"},
                                         {17, ":/presence/presence_busy_small.png"},
                                         {2, ":/presence/presence_inactive_small.png"}};

} // namespace

PresenceHelper::PresenceHelper(Kivo::Presence::PresenceData* presence, QObject* parent)
    : QObject(parent)
    , m_Presence(presence)
{
    LOG_INFO << "Construct";
    // Registered so Info can be carried by queued signals and in QVariant.
    qRegisterMetaType<Kivo::Utils::Location::Info>();
    // The menu is built before the dialog, and both exist before any language change can reach
    // retranslate.
    createMenu();
    createLocationDialog();
    QObjectLanguageChange::registerObject(this);
}

PresenceHelper::~PresenceHelper()
{
    LOG_INFO << "Destruct.";
    // The menu has no parent, so it is deleted here; the dialog pointer is guarded, so a dialog
    // already deleted elsewhere makes this delete a no-op.
    delete m_Menu;
    delete m_LocationDialog;
}

bool PresenceHelper::event(QEvent* event)
{
    // Every event, LanguageChange included, still goes on to QObject::event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(event);
}

QString PresenceHelper::availabilityText(int presence) const
{
    namespace P = Constants::Presence;
    // Checks run in this order and the first match wins, so a value that several predicates accept
    // gets the earliest text; a value none accepts gives an empty string.
    if (presence == P::Pending)
        return tr("Pending");
    if (P::isOffline(presence))
        return tr("Offline");
    if (P::isAway(presence))
        return tr("Away");
    if (P::isAvailable(presence))
        return tr("Available");
    if (P::isOnDeskPhone(presence))
        return tr("Deskphone");
    if (P::isOnMobile(presence))
        return tr("Mobile");
    if (P::isBusy(presence))
        return tr("Busy");
    if (P::isInMeeting(presence))
        return tr("Meeting");
    if (P::isInCall(presence))
        return tr("Call");
    return QString();
}

void PresenceHelper::createMenu()
{
    // The menu is created without a parent; the destructor owns it.
    m_Menu = new QMenu();
    for (const MenuEntry& entry : PresenceMenuEntries) {
        auto* action = new PresenceAction(m_Menu);
        action->setData(entry.presence);
        action->setIcon(QIcon(QString::fromLatin1(entry.icon)));
        m_Menu->addAction(action);
    }
    // Gives the new actions their first texts, since they are created without any.
    retranslate();
    // Every action in the menu goes through actionTriggered, the Configure action and presence
    // actions alike.
    connect(m_Menu, &QMenu::triggered, this, &PresenceHelper::actionTriggered);
}

void PresenceHelper::retranslate()
{
    if (!m_Menu)
        return;
    m_Menu->setTitle(tr("Availability"));
    for (QAction* action : m_Menu->actions()) {
        // Only presence actions carry data; separators and the Configure action have none and keep
        // their text.
        if (action->data().isValid())
            action->setText(availabilityText(action->data().toInt()));
    }
    if (m_ConfigureAction)
        m_ConfigureAction->setText(tr("Configure"));
}

void PresenceHelper::addConfigureAction()
{
    // Created only once, but each call adds another separator.
    if (!m_ConfigureAction)
        m_ConfigureAction = new QAction(m_Menu);
    m_Menu->addSeparator();
    m_Menu->addAction(m_ConfigureAction);
    // Set here as well, because retranslate only runs on a language change.
    m_ConfigureAction->setText(tr("Configure"));
}

void PresenceHelper::actionTriggered(QAction* action)
{
    if (!action)
        return;
    if (action == m_ConfigureAction) {
        emit configureActionTriggered();
        return;
    }
    // The presence data is held by a guarded pointer and may have been destroyed already.
    if (!m_Presence) {
        LOG_WARNING << "No presence data to publish " << action->data().toInt() << " to";
        return;
    }
    m_Presence->publishInternalPresence(action->data().toInt(), false);
}

void PresenceHelper::setAlwaysOnTop(bool on)
{
    if (m_LocationDialog)
        m_LocationDialog->setAlwaysOnTop(on);
}

void PresenceHelper::createLocationDialog()
{
    // Created without a parent and guarded by m_LocationDialog, since it may be deleted by others.
    m_LocationDialog = new Dialogs::LocationPublish(nullptr);
    // The dialog reports the location, the don't-ask-again flag and whether publishing was
    // accepted.
    connect(m_LocationDialog, &Dialogs::LocationPublish::locationChanged, this, &PresenceHelper::cbSetLocation);
    connect(this, &PresenceHelper::locationsReceived, m_LocationDialog, &Dialogs::LocationPublish::locationsReceived);
}

void PresenceHelper::showLocationPublish()
{
    if (!m_LocationDialog)
        return;
    // Settings are loaded before showing, so the dialog reflects the choices stored most recently.
    m_LocationDialog->loadSettings();
    m_LocationDialog->show();
    m_LocationDialog->raise();
    m_LocationDialog->activateWindow();
}

void PresenceHelper::cbSoapActionLocationReceived(const Info& location)
{
    if (m_SoapActionLocation)
        LOG_INFO << "We already had SOAP Action location data.";
    // Read before m_SoapActionLocation is replaced; handleLocations compares against the same
    // stored address.
    const QString lastAddress =
        Kivo::Settings(Kivo::Settings::UserSettings).value(Key::LocationPublishLastReceivedIpAddress).toString();
    m_SoapActionLocation = location;
    // Handled on the first arrival or when the address differs from the one stored last, e.g.
    // stored A and received B.
    if (!m_InitialLocationHandled || location.ipAddress != lastAddress) {
        LOG_INFO << "Handle " << (m_InitialLocationHandled ? "new ip address" : "initial") << " location data.";
        handleLocations();
    }
}

void PresenceHelper::cbXmppLocationReceived(const Info& location)
{
    if (m_XmppLocation)
        LOG_INFO << "We already had XMPP location data.";
    m_XmppLocation = location;

    // An empty record also counts as manual. handleLocations then publishes an empty manual
    // location instead of the SOAP Action data.
    const bool manual = !location.manualLocation.isEmpty() || location.isEmpty();
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    settings.setValue(Key::LocationPublishManuallyPublished, manual);
    if (manual) {
        settings.setValue(Key::LocationPublishLastManualLocation, location.manualLocation);
        // "-" is how a published record says it has no time zone.
        const QString timeZone = location.timeZone == QLatin1String("-") ? QString() : location.timeZone;
        settings.setValue(Key::LocationPublishLastTimezone, timeZone);
    }

    // XMPP data starts handling only when SOAP Action data is already there; otherwise the SOAP
    // Action callback starts it later.
    if (m_SoapActionLocation && !m_InitialLocationHandled) {
        LOG_INFO << "We have SOAP Action data already. Handle initial location data.";
        handleLocations();
    }
}

void PresenceHelper::handleLocations()
{
    if (!m_SoapActionLocation)
        return;
    LOG_INFO << "About to publish location";
    Info location = *m_SoapActionLocation;
    // Set before any return below, so repeated SOAP Action data with the same address is not
    // handled again.
    m_InitialLocationHandled = true;

    Kivo::Settings settings(Kivo::Settings::UserSettings);
    const bool newAddress =
        location.ipAddress != settings.value(Key::LocationPublishLastReceivedIpAddress).toString();
    if (newAddress)
        LOG_INFO << "Found new ip address.";

    // XMPP data is passed to the dialog only when the address is unchanged; with a new address the
    // dialog gets an empty second record.
    if (m_XmppLocation && !newAddress) {
        LOG_INFO << "Combine SOAP Action and XMPP location.";
        emit locationsReceived(location, *m_XmppLocation);
    } else {
        LOG_INFO << "SOAP Action location available";
        emit locationsReceived(location, Info());
    }

    const bool dontAskAgain = settings.value(Key::LocationPublishDontAskAgain, false).toBool();
    // Accepted defaults to false here but to true below. With no stored answer, the dialog is not
    // shown, yet the location is still published.
    if (newAddress && !dontAskAgain && settings.value(Key::LocationPublishAccepted, false).toBool()) {
        LOG_INFO << "Lets publish.";
        showLocationPublish();
        return;
    }

    // A declined answer publishes an empty location, forced so it replaces what is set.
    if (!settings.value(Key::LocationPublishAccepted, true).toBool()) {
        setLocation(Info(), true);
        return;
    }
    // The stored manual location replaces every automatic field; the time zone is kept only when
    // one was stored.
    if (settings.value(Key::LocationPublishManuallyPublished, false).toBool()) {
        LOG_INFO << "Has been manually given.";
        location.clear();
        location.manualLocation = settings.value(Key::LocationPublishLastManualLocation).toString();
        const QString timeZone = settings.value(Key::LocationPublishLastTimezone).toString();
        if (!timeZone.isEmpty())
            location.timeZone = timeZone;
    }
    if (newAddress) {
        LOG_INFO << "Updating new ip address: " << m_SoapActionLocation->ipAddress;
        // Stored so that later data from the same address is not treated as new.
        settings.setValue(Key::LocationPublishLastReceivedIpAddress, m_SoapActionLocation->ipAddress);
    }
    LOG_INFO << "Setting location.";
    setLocation(location, false);
}

void PresenceHelper::cbSetLocation(const Info& location, bool dontAskAgain, bool accepted)
{
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    settings.setValue(Key::LocationPublishDontAskAgain, dontAskAgain);
    settings.setValue(Key::LocationPublishAccepted, accepted);
    // Declining forces the publish, so the empty location the dialog gives is set even when
    // nothing would change.
    setLocation(location, !accepted);
}

void PresenceHelper::setLocation(const Info& location, bool force)
{
    LOG_INFO << "Time Zone: " << location.timeZone;
    LOG_INFO << "Country: " << location.country;
    LOG_INFO << "City: " << location.city;
    LOG_INFO << "State: " << location.state;
    LOG_INFO << "Manual Location: " << location.manualLocation;
    if (!m_Presence) {
        LOG_WARNING << "No presence data to set the location on";
        return;
    }
    const Info current = m_Presence->getLocationInfo();
    // Unforced, the call is skipped only when the current and the new location are both empty; any
    // other pair is set, even when equal.
    if (!force && current.isEmpty() && current == location)
        return;
    LOG_INFO << "Can be used for own location.";
    m_Presence->setLocation(location);
    emit ownLocationChanged();
}

void PresenceHelper::sessionReconnectionStateChanged(Kivo::Sessions::SessionManagerBase*, bool reconnecting)
{
    if (!reconnecting)
        return;
    LOG_INFO << "Reconnecting.";
    // Only the start of a reconnection matters. The stored records stay, and the next SOAP Action
    // arrival is handled as initial.
    m_InitialLocationHandled = false;
}

} // namespace Utils
