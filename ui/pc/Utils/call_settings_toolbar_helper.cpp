/*
 * Backs a toolbar call-settings button with a popup menu and a tooltip over supplementary
 * services. The constructor reads which features the session's config enables. Once services
 * report ready, each enabled service object is fetched and the forwarding and remote office
 * submenus are built; the Corvantium Anywhere and simultaneous ring submenus are rebuilt whenever
 * their controllers report status or their location models gain or lose rows. serviceObjectReady()
 * copies each fetched state into check marks and the m_*Active flags and emits change signals.
 * buildCallSettingsMenu() labels the kept submenus and assembles a fresh popup each time, and
 * clicks push new states back through switchService().
 */
#include "Utils/call_settings_toolbar_helper.h"

#include "common/assertions.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"

#include <Kivo/Controllers/CorvantiumAnywhereController.h>
#include <Kivo/Controllers/RzlLocation.h>
#include <Kivo/Controllers/SimultaneousRingController.h>
#include <Kivo/Controllers/VyxServiceObject.h>
#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCursor>
#include <QMenu>

namespace Utils {

namespace {

// Config item numbers read through config() with Common::configFlag(); each names one feature
// flag.
enum ConfigItem
{
    ToolbarEnabled = 399,
    CallSettingsEntry = 400,
    AnywhereEnabled = 401,
    SimultaneousRingEnabled = 402,
    RemoteOfficeEnabled = 403,
    ForwardingEnabled = 404,
    ForwardAlwaysEnabled = 405,
    ForwardBusyEnabled = 406,
    ForwardNoAnswerEnabled = 407,
    ForwardNotReachableEnabled = 408,
    DoNotDisturbEnabled = 409,
    HideNumberEnabled = 410
};

// Service state meaning on; switchService() writes either this or 0.
constexpr int StateOn = 1;
// Key in a forwarding service's values that holds the number calls go to.
constexpr const char* ForwardToNumber = "forwardToPhoneNumber";
// Dynamic property on forwarding entries that holds their service id.
constexpr const char* ServiceIdProperty = Constants::ActionProperty::Id;

// Lists a menu's actions without separators; a null menu gives an empty list. Several methods use
// it to find the first and last real entry.
QList<QAction*> entriesOf(const QMenu* menu)
{
    QList<QAction*> entries;
    if (!menu)
        return entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries.append(action);
    }
    return entries;
}

} // namespace

CallSettingsToolbarHelper::CallSettingsToolbarHelper(Kivo::Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent), m_Session(session)
{
    // Without a session, its config or the services controller, every feature stays at its default
    // and no signal is connected, so no submenu is ever built.
    if (!session || !session->getConfig() || !services())
        return;
    m_CallSettingsEntry = config(CallSettingsEntry);
    const bool anywhere = config(AnywhereEnabled);
    const bool remoteOffice = config(RemoteOfficeEnabled);
    const bool simultaneousRing = config(SimultaneousRingEnabled);
    if (config(ForwardingEnabled)) {
        // Maps each forwarding config item to its service id; the table's order becomes the order
        // of entries in the forwarding submenu. Example: with only the busy and no-answer items
        // set, m_ForwardingTypes is [ForwardBusy, ForwardNoAnswer].
        const struct
        {
            int item;
            int service;
        } types[] = {{ForwardAlwaysEnabled, ForwardAlways},
                     {ForwardBusyEnabled, ForwardBusy},
                     {ForwardNoAnswerEnabled, ForwardNoAnswer},
                     {ForwardNotReachableEnabled, ForwardNotReachable}};
        for (const auto& type : types) {
            if (config(type.item))
                m_ForwardingTypes.append(type.service);
        }
    }
    m_DoNotDisturbEnabled = config(DoNotDisturbEnabled);
    m_HideNumberEnabled = config(HideNumberEnabled);
    // The toolbar shows only when its own item is set and at least one feature behind it is
    // enabled.
    m_ToolbarEnabled = config(ToolbarEnabled) &&
                       (m_CallSettingsEntry || anywhere || remoteOffice || simultaneousRing ||
                        !m_ForwardingTypes.isEmpty() || m_DoNotDisturbEnabled || m_HideNumberEnabled);
    // Submenus and service states arrive only after services report ready.
    CHECKED_CONNECT(services(), SIGNAL(servicesReady()), SLOT(supplementaryServicesReady()));
    CHECKED_CONNECT(session, SIGNAL(reconnectionStateChanged(Kivo::Sessions::SessionManagerBase*, bool)),
                    SLOT(cbReconnectionStateChanged(Kivo::Sessions::SessionManagerBase*, bool)));
}

// The submenus are made without a parent and QMenu::addMenu() does not take ownership, so this
// object deletes them; data() is null for a menu already gone, and deleting null does nothing.
CallSettingsToolbarHelper::~CallSettingsToolbarHelper()
{
    for (QMenu* menu : {m_AnywhereMenu.data(), m_RemoteOfficeMenu.data(), m_SimultaneousRingMenu.data(),
                        m_ForwardingMenu.data()})
        delete menu;
}

bool CallSettingsToolbarHelper::config(int item) const
{
    // A missing session reads as every feature off.
    return m_Session && Common::configFlag(m_Session->getConfig(), item);
}

Kivo::Controllers::VyxSupplementaryServicesController2* CallSettingsToolbarHelper::services() const
{
    return m_Session ? m_Session->vyxSupplementaryServicesController2() : nullptr;
}

// Deletion is deferred so a menu still shown or in the middle of a signal can finish first; the
// pointer changes at once.
void CallSettingsToolbarHelper::replaceMenu(QPointer<QMenu>& kept, QMenu* fresh)
{
    if (kept)
        kept->deleteLater();
    kept = fresh;
}

// Returns null when the service does not exist; otherwise the service's ready signal reaches
// serviceObjectReady() once fetch() has results.
Kivo::Controllers::VyxServiceObject* CallSettingsToolbarHelper::watch(int id)
{
    Kivo::Controllers::VyxServiceObject* service = services() ? services()->getService(id) : nullptr;
    if (!service)
        return nullptr;
    // UniqueConnection keeps a repeated servicesReady from connecting the same service twice.
    connect(service, &Kivo::Controllers::VyxServiceObject::ready, this, &CallSettingsToolbarHelper::serviceObjectReady,
            Qt::UniqueConnection);
    service->fetch();
    return service;
}

void CallSettingsToolbarHelper::supplementaryServicesReady()
{
    if (m_DoNotDisturbEnabled)
        watch(DoNotDisturb);
    // The Anywhere and simultaneous ring submenus are not built here but each time their
    // controller reports status.
    Kivo::Controllers::CorvantiumAnywhereController* anywhere =
        m_Session ? m_Session->corvantiumAnywhereController() : nullptr;
    if (config(AnywhereEnabled) && anywhere) {
        connect(anywhere, &Kivo::Controllers::CorvantiumAnywhereController::serviceStatusReady, this,
                &CallSettingsToolbarHelper::rebuildCorvantiumAnywhereMenu, Qt::UniqueConnection);
    }
    if (config(RemoteOfficeEnabled)) {
        // The old menu is dropped first, so if the service is gone this time no stale menu
        // remains.
        replaceMenu(m_RemoteOfficeMenu, nullptr);
        if (watch(RemoteOffice)) {
            // Entries start without text; buildCallSettingsMenu() labels them each time the popup
            // opens. The first entry toggles the service, the last opens its settings page.
            auto* menu = new QMenu(tr("Remote Office"));
            menu->addAction(QString(), this, SLOT(remoteOfficeClicked()));
            menu->addSeparator();
            menu->addAction(QString(), this, SLOT(remoteOfficeConfigureClicked()));
            m_RemoteOfficeMenu = menu;
        }
    }
    Kivo::Controllers::SimultaneousRingController* ring = m_Session ? m_Session->simultaneousRingController() : nullptr;
    if (config(SimultaneousRingEnabled) && ring) {
        connect(ring, &Kivo::Controllers::SimultaneousRingController::serviceStatusReady, this,
                &CallSettingsToolbarHelper::rebuildSimultaneousRingingMenu, Qt::UniqueConnection);
    }
    if (config(ForwardingEnabled)) {
        replaceMenu(m_ForwardingMenu, nullptr);
        auto* menu = new QMenu(tr("Call Forwarding"));
        for (int id : qAsConst(m_ForwardingTypes)) {
            if (!watch(id))
                continue;
            // Each entry stays disabled until serviceObjectReady() finds a forward-to number for
            // it.
            QAction* entry = menu->addAction(QString(), this, SLOT(callForwardingOptionClicked()));
            entry->setCheckable(true);
            entry->setEnabled(false);
            // The id on the entry lets clicks, ready results and labelling find its service.
            entry->setProperty(ServiceIdProperty, id);
        }
        // When no forwarding service exists there is no submenu, so the popup shows no empty Call
        // Forwarding item.
        if (menu->isEmpty()) {
            delete menu;
        } else {
            menu->addSeparator();
            menu->addAction(QString(), this, SLOT(callForwardingConfigureClicked()));
            m_ForwardingMenu = menu;
        }
    }
    if (m_HideNumberEnabled)
        watch(HideNumber);
}

void CallSettingsToolbarHelper::serviceObjectReady()
{
    // Sent by the service objects hooked in watch(); any other sender is ignored.
    const auto* service = qobject_cast<const Kivo::Controllers::VyxServiceObject*>(sender());
    if (!service)
        return;
    // Any state other than StateOn counts as off.
    const bool on = service->getState() == StateOn;
    switch (service->serviceId()) {
    case ForwardAlways:
    case ForwardBusy:
    case ForwardNotReachable:
    case ForwardNoAnswer:
        if (!m_ForwardingMenu)
            return;
        for (QAction* entry : m_ForwardingMenu->actions()) {
            bool hasId = false;
            // Entries without the id property, such as Configure, fail toInt and are skipped;
            // hasId keeps a missing property from reading as 0.
            if (entry->property(ServiceIdProperty).toInt(&hasId) != service->serviceId() || !hasId)
                continue;
            entry->setChecked(on);
            // Forwarding to nowhere cannot be switched on.
            entry->setEnabled(!service->getValue(QString::fromLatin1(ForwardToNumber)).isEmpty());
        }
        // Only unconditional forwarding has its own flag and signal.
        if (service->serviceId() == ForwardAlways) {
            m_CallForwardAlwaysActive = on;
            emit callForwardingAlwaysActiveChanged();
        }
        break;
    case HideNumber:
        m_HideNumberActive = on;
        break;
    case DoNotDisturb:
        m_DoNotDisturbActive = on;
        emit doNotDisturbActiveChanged();
        break;
    case RemoteOffice:
        // With no remote office menu, the ready result is not recorded.
        if (!m_RemoteOfficeMenu)
            return;
        m_RemoteOfficeActive = on;
        // The first real entry is the Enable/Disable toggle; it stays usable only while a remote
        // office number is set.
        if (QAction* first = entriesOf(m_RemoteOfficeMenu).value(0))
            first->setEnabled(!service->getValue(services()->getRemoteOfficeNumberAttribute()).isEmpty());
        emit remoteOfficeActiveChanged();
        break;
    default:
        break;
    }
}

void CallSettingsToolbarHelper::cbReconnectionStateChanged(Kivo::Sessions::SessionManagerBase*, bool offline)
{
    m_SessionOffline = offline;
    emit sessionOfflineChanged();
}

void CallSettingsToolbarHelper::rebuildCorvantiumAnywhereMenu()
{
    // Connections to the old locations are cut first, so locationChanged does not reach this
    // object twice for a location kept across a rebuild.
    for (QAction* entry : entriesOf(m_AnywhereMenu)) {
        if (auto* location = entry->data().value<Kivo::Controllers::RzlLocation*>())
            disconnect(location, nullptr, this, nullptr);
    }
    replaceMenu(m_AnywhereMenu, nullptr);
    Kivo::Controllers::CorvantiumAnywhereController* anywhere =
        m_Session ? m_Session->corvantiumAnywhereController() : nullptr;
    QAbstractItemModel* locations = anywhere ? anywhere->getLocations() : nullptr;
    if (!locations)
        return;
    // Disconnecting before reconnecting keeps exactly one rowsInserted and one rowsRemoved
    // connection however often the menu is rebuilt.
    disconnect(locations, nullptr, this, nullptr);
    connect(locations, &QAbstractItemModel::rowsInserted, this, &CallSettingsToolbarHelper::rebuildCorvantiumAnywhereMenu);
    connect(locations, &QAbstractItemModel::rowsRemoved, this, &CallSettingsToolbarHelper::rebuildCorvantiumAnywhereMenu);
    auto* menu = new QMenu(tr("Corvantium Anywhere"));
    for (int row = 0; row < locations->rowCount(); ++row) {
        auto* location = qobject_cast<Kivo::Controllers::RzlLocation*>(
            locations->index(row, 0).data(Kivo::Controllers::CorvantiumAnywhereController::LocationRole).value<QObject*>());
        if (!location)
            continue;
        QString text;
        // A location without a phone number gets an empty text; one with a description reads
        // "description (number)", otherwise the number alone.
        if (!location->getPhoneNumber().isEmpty()) {
            text = location->getDescription().isEmpty()
                       ? location->getPhoneNumber()
                       : tr("%1 (%2)").arg(location->getDescription(), location->getPhoneNumber());
        }
        QAction* entry = menu->addAction(text, this, SLOT(corvantiumAnywhereLocationClicked()));
        entry->setCheckable(true);
        entry->setChecked(location->getActive());
        // The entry carries its location, which clicks, change signals and
        // anyAnywhereLocationActive() read back.
        entry->setData(QVariant::fromValue(location));
        connect(location, &Kivo::Controllers::RzlLocation::locationChanged, this,
                &CallSettingsToolbarHelper::corvantiumAnywhereLocationChanged);
    }
    // The Configure entry comes last, which buildCallSettingsMenu() relies on when labelling it.
    menu->addSeparator();
    menu->addAction(QString(), this, SLOT(corvantiumAnywhereConfigureClicked()));
    m_AnywhereMenu = menu;
}

void CallSettingsToolbarHelper::corvantiumAnywhereLocationClicked()
{
    const auto* entry = qobject_cast<const QAction*>(sender());
    // Flips the location's own active state rather than reading the entry's check mark.
    if (auto* location = entry ? entry->data().value<Kivo::Controllers::RzlLocation*>() : nullptr)
        location->setActive(!location->getActive());
}

void CallSettingsToolbarHelper::corvantiumAnywhereLocationChanged()
{
    const auto* location = qobject_cast<const Kivo::Controllers::RzlLocation*>(sender());
    for (QAction* entry : entriesOf(m_AnywhereMenu)) {
        // Only the entry holding the changed location is updated.
        if (location && entry->data().value<Kivo::Controllers::RzlLocation*>() == location)
            entry->setChecked(location->getActive());
    }
}

void CallSettingsToolbarHelper::rebuildSimultaneousRingingMenu()
{
    // Dropped first, so a controller without a location model leaves no menu.
    replaceMenu(m_SimultaneousRingMenu, nullptr);
    Kivo::Controllers::SimultaneousRingController* ring = m_Session ? m_Session->simultaneousRingController() : nullptr;
    QAbstractItemModel* locations = ring ? ring->getLocations() : nullptr;
    if (!locations)
        return;
    disconnect(locations, nullptr, this, nullptr);
    connect(locations, &QAbstractItemModel::rowsInserted, this, &CallSettingsToolbarHelper::rebuildSimultaneousRingingMenu);
    connect(locations, &QAbstractItemModel::rowsRemoved, this, &CallSettingsToolbarHelper::rebuildSimultaneousRingingMenu);
    auto* menu = new QMenu(tr("Simultaneous Ring"));
    // The first entry switches simultaneous ring as a whole; the later ones only list the numbers.
    QAction* enabler = menu->addAction(QString(), this, SLOT(simultaneousRingEnablerClicked()));
    bool anyNumber = false;
    for (int row = 0; row < locations->rowCount(); ++row) {
        auto* detail = qobject_cast<Kivo::Controllers::SimultaneousRingDetail*>(
            locations->index(row, 0).data(Kivo::Controllers::SimultaneousRingController::DetailRole).value<QObject*>());
        if (!detail)
            continue;
        // The switch is usable only when at least one location has a phone number.
        anyNumber = anyNumber || !detail->getPhoneNumber().isEmpty();
        QAction* entry = menu->addAction(detail->getPhoneNumber());
        // Number entries are for display only.
        entry->setEnabled(false);
        // Stored as QObject*, which simultaneousRingActive() casts back.
        entry->setData(QVariant::fromValue<QObject*>(detail));
    }
    enabler->setEnabled(anyNumber);
    menu->addSeparator();
    menu->addAction(QString(), this, SLOT(simultaneousRingConfigureClicked()));
    m_SimultaneousRingMenu = menu;
}

void CallSettingsToolbarHelper::simultaneousRingEnablerClicked()
{
    // Flips the controller's main switch from its current value.
    if (Kivo::Controllers::SimultaneousRingController* ring =
            m_Session ? m_Session->simultaneousRingController() : nullptr)
        ring->setSimRingMainActive(!ring->getSimRingMainActive());
}

void CallSettingsToolbarHelper::switchService(int id, bool on)
{
    Kivo::Controllers::VyxServiceObject* service = services() ? services()->getService(id) : nullptr;
    if (!service)
        return;
    // The state is set on the object first and then sent with push().
    service->setState(on ? StateOn : 0);
    service->push();
}

void CallSettingsToolbarHelper::doNotDisturbClicked(bool checked)
{
    switchService(DoNotDisturb, checked);
}

void CallSettingsToolbarHelper::hideNumberClicked(bool checked)
{
    switchService(HideNumber, checked);
}

void CallSettingsToolbarHelper::callForwardingOptionClicked()
{
    const auto* entry = qobject_cast<const QAction*>(sender());
    ASSERT_RETURN(m_Session);
    // The checkable entry has already toggled when it fires, so isChecked() is the state wanted.
    if (entry)
        switchService(entry->property(ServiceIdProperty).toInt(), entry->isChecked());
}

void CallSettingsToolbarHelper::remoteOfficeClicked()
{
    ASSERT_RETURN(m_Session);
    // Toggles from the last reported remote office state, not from the menu text.
    switchService(RemoteOffice, !m_RemoteOfficeActive);
}

void CallSettingsToolbarHelper::corvantiumAnywhereConfigureClicked()
{
    // Each Configure entry asks for its own settings page.
    emit openCallSettings(CorvantiumAnywherePage);
}

void CallSettingsToolbarHelper::remoteOfficeConfigureClicked()
{
    emit openCallSettings(RemoteOfficePage);
}

void CallSettingsToolbarHelper::simultaneousRingConfigureClicked()
{
    emit openCallSettings(SimultaneousRingPage);
}

void CallSettingsToolbarHelper::callForwardingConfigureClicked()
{
    emit openCallSettings(CallForwardingPage);
}

void CallSettingsToolbarHelper::showingMenu()
{
    // Tracks visibility for listeners of callSettingsMenuVisibleChanged.
    m_MenuVisible = true;
    emit callSettingsMenuVisibleChanged();
}

void CallSettingsToolbarHelper::hidingMenu()
{
    m_MenuVisible = false;
    emit callSettingsMenuVisibleChanged();
}

bool CallSettingsToolbarHelper::anyForwardingChecked() const
{
    // Forwarding counts as on when any forwarding entry is checked; the Configure entry is never
    // checkable.
    for (const QAction* entry : entriesOf(m_ForwardingMenu)) {
        if (entry->isChecked())
            return true;
    }
    return false;
}

bool CallSettingsToolbarHelper::anyAnywhereLocationActive() const
{
    for (const QAction* entry : entriesOf(m_AnywhereMenu)) {
        const auto* location = entry->data().value<Kivo::Controllers::RzlLocation*>();
        if (location && location->getActive())
            return true;
    }
    return false;
}

bool CallSettingsToolbarHelper::simultaneousRingActive() const
{
    const Kivo::Controllers::SimultaneousRingController* ring =
        m_Session ? m_Session->simultaneousRingController() : nullptr;
    // Active only with the main switch on and at least one listed number.
    if (!ring || !m_SimultaneousRingMenu || !ring->getSimRingMainActive())
        return false;
    for (const QAction* entry : entriesOf(m_SimultaneousRingMenu)) {
        // The enabler and Configure entries hold no detail, and a detail with an empty number has
        // empty text, so neither counts.
        if (qobject_cast<const Kivo::Controllers::SimultaneousRingDetail*>(entry->data().value<QObject*>()) &&
            !entry->text().isEmpty())
            return true;
    }
    return false;
}

QMenu* CallSettingsToolbarHelper::buildCallSettingsMenu()
{
    // A new top-level popup each time; it deletes itself once hidden.
    auto* menu = new QMenu();
    connect(menu, &QMenu::aboutToShow, this, &CallSettingsToolbarHelper::showingMenu);
    connect(menu, &QMenu::aboutToHide, this, &CallSettingsToolbarHelper::hidingMenu);
    // The kept submenus outlive this deletion because the popup does not own them.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    const QString configure = tr("Configure");
    if (m_AnywhereMenu) {
        m_AnywhereMenu->setTitle(tr("Corvantium Anywhere"));
        // The last real entry is Configure; labels are set here, at show time, so they follow the
        // current translation.
        entriesOf(m_AnywhereMenu).last()->setText(configure);
    }
    if (m_RemoteOfficeMenu) {
        m_RemoteOfficeMenu->setTitle(tr("Remote Office"));
        const QList<QAction*> entries = entriesOf(m_RemoteOfficeMenu);
        // Enable or Disable follows the last reported state.
        entries.first()->setText(m_RemoteOfficeActive ? tr("Disable") : tr("Enable"));
        entries.last()->setText(configure);
    }
    const Kivo::Controllers::SimultaneousRingController* ring =
        m_Session ? m_Session->simultaneousRingController() : nullptr;
    if (m_SimultaneousRingMenu) {
        m_SimultaneousRingMenu->setTitle(tr("Simultaneous Ring"));
        const QList<QAction*> entries = entriesOf(m_SimultaneousRingMenu);
        entries.first()->setText(ring && ring->getSimRingMainActive() ? tr("Disable") : tr("Enable"));
        entries.last()->setText(configure);
    }
    if (m_ForwardingMenu) {
        m_ForwardingMenu->setTitle(tr("Call Forwarding"));
        const QList<QAction*> entries = entriesOf(m_ForwardingMenu);
        for (QAction* entry : entries) {
            // The last entry is Configure; every other one is named by its service id.
            if (entry == entries.last()) {
                entry->setText(configure);
                continue;
            }
            switch (entry->property(ServiceIdProperty).toInt()) {
            case ForwardAlways:
                entry->setText(tr("Call Forward Always"));
                break;
            case ForwardBusy:
                entry->setText(tr("Call Forward Busy"));
                break;
            case ForwardNotReachable:
                entry->setText(tr("Call Forward Not Reachable"));
                break;
            case ForwardNoAnswer:
                entry->setText(tr("Call Forward No Answer"));
                break;
            default:
                // An entry with an unknown id is removed rather than shown unnamed.
                delete entry;
                break;
            }
        }
    }
    // Do Not Disturb appears only when enabled in config and the service exists.
    if (m_DoNotDisturbEnabled && services() && services()->getService(DoNotDisturb)) {
        QAction* dnd = menu->addAction(tr("Do Not Disturb"));
        dnd->setCheckable(true);
        dnd->setChecked(m_DoNotDisturbActive);
        connect(dnd, &QAction::toggled, this, &CallSettingsToolbarHelper::doNotDisturbClicked);
    }
    // Each submenu's own item is checked when anything inside it is active.
    if (m_ForwardingMenu) {
        QAction* forwarding = menu->addMenu(m_ForwardingMenu);
        forwarding->setCheckable(true);
        forwarding->setChecked(anyForwardingChecked());
    }
    if (m_RemoteOfficeMenu) {
        menu->addSeparator();
        QAction* remote = menu->addMenu(m_RemoteOfficeMenu);
        remote->setCheckable(true);
        remote->setChecked(m_RemoteOfficeActive);
    }
    if (m_AnywhereMenu) {
        QAction* anywhere = menu->addMenu(m_AnywhereMenu);
        anywhere->setCheckable(true);
        anywhere->setChecked(anyAnywhereLocationActive());
    }
    if (m_SimultaneousRingMenu) {
        QAction* simultaneous = menu->addMenu(m_SimultaneousRingMenu);
        simultaneous->setCheckable(true);
        simultaneous->setChecked(simultaneousRingActive());
    }
    if (m_HideNumberEnabled) {
        QAction* hide = menu->addAction(tr("Hide Number"));
        hide->setCheckable(true);
        hide->setChecked(m_HideNumberActive);
        connect(hide, &QAction::toggled, this, &CallSettingsToolbarHelper::hideNumberClicked);
    }
    if (m_CallSettingsEntry) {
        menu->addSeparator();
        menu->addAction(tr("%1...").arg(tr("Call Settings")), this, [this] { emit openCallSettings(); });
    }
    // Nothing to switch: no empty box pops up.
    if (entriesOf(menu).isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void CallSettingsToolbarHelper::showCallSettingsMenu()
{
    // The popup opens at the mouse pointer; with nothing to show, nothing opens.
    if (QMenu* menu = buildCallSettingsMenu())
        menu->popup(QCursor::pos());
}

QString CallSettingsToolbarHelper::getCallSettingsTooltip() const
{
    // One line per active feature, in a fixed order. Example: Do Not Disturb and Hide Number
    // active give "Do Not Disturb enabled" and "Hide Number enabled" on two lines; nothing active
    // gives "Call Settings".
    QStringList lines;
    const QString enabled = tr("%1 enabled");
    if (m_DoNotDisturbActive)
        lines << enabled.arg(tr("Do Not Disturb"));
    if (anyForwardingChecked())
        lines << enabled.arg(tr("Call Forwarding"));
    if (m_RemoteOfficeActive)
        lines << enabled.arg(tr("Remote Office"));
    if (anyAnywhereLocationActive())
        lines << enabled.arg(tr("Corvantium Anywhere"));
    if (simultaneousRingActive())
        lines << enabled.arg(tr("Simultaneous Ring"));
    if (m_HideNumberActive)
        lines << enabled.arg(tr("Hide Number"));
    if (lines.isEmpty())
        lines << tr("Call Settings");
    return lines.join(QLatin1Char('\n'));
}

} // namespace Utils
