/*
 * The Call Settings window: a fixed-size QML dialog whose tabs depend on which services the
 * session's controllers offer. The services controller fetches the service list; when it is ready
 * the tab list is rebuilt and the scene is unblocked. Save slots from the scene turn into
 * SupplementaryService values emitted to that controller, and failures from all three controllers
 * become showErrorMessage texts. The scene's root state is kept as the help context. The window
 * closes itself when its own session signs out.
 */
#include "libqml/components/callsettings/call_settings.h"

#include "Utils/string_helper.h"
#include "Utils/windowmanager.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/callsettings/call_settings_tab_detail.h"
#include "libqml/components/callsettings/call_settings_tab_detail_list.h"
#include "libqml/window/qml_view.h"

#include <Kivo/Controllers/CorvantiumAnywhereController.h>
#include <Kivo/Controllers/SimultaneousRingController.h>
#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>

#include <QKeyEvent>
#include <QMetaEnum>
#include <QQmlContext>
#include <QQuickItem>
#include <QShortcut>
#include <QTimer>

namespace QML {

namespace {

using Kivo::Controllers::SupplementaryService;
using Tab = CallSettingsTabDetail;

// The name under which the scene finds the tab list model.
constexpr const char* MenuHeaders = "menuHeaders";

// The tab each page of the toolbar menu and the main window opens; Invalid for the general
// page and any other value, which open the first tab.
Tab::TabType tabOfPage(Utils::CallSettingsPage page)
{
    // For example, SimultaneousRingPage maps to its tab, but openPage still finds no row for it
    // when the account has no simultaneous ring controller.
    switch (page) {
    case Utils::CorvantiumAnywherePage:
        return Tab::CorvantiumAnywhereTab;
    case Utils::RemoteOfficePage:
        return Tab::RemoteOfficeTab;
    case Utils::SimultaneousRingPage:
        return Tab::SimultaneousRingTab;
    case Utils::CallForwardingPage:
        return Tab::CallForwardingTab;
    case Utils::DoNotDisturbPage:
        return Tab::DoNotDisturbTab;
    case Utils::HideNumberPage:
        return Tab::HideNumberTab;
    default:
        return Tab::Invalid;
    }
}

} // namespace

CallSettings::CallSettings(Kivo::Sessions::SessionManagerBase* session, bool alwaysOnTop, QWidget* parent)
    : Window(alwaysOnTop, parent)
    , m_Session(session)
    , m_Tabs(new CallSettingsTabDetailList(this))
{
    // Registering the type by name lets the string-based connections in setUp carry
    // SupplementaryService values.
    qRegisterMetaType<Kivo::Controllers::SupplementaryService>("Kivo::Controllers::SupplementaryService");
    setResizable(false);
    setTitle(tr("Call Settings"));
    // Tabs are built and the controllers published before setUp loads the scene, so the scene's
    // bindings find them at load time.
    buildTabs();

    QQmlContext* context = view()->rootContext();
    context->setContextProperty(QStringLiteral("dialog"), this);
    if (m_Session) {
        if (QObject* services = m_Session->vyxSupplementaryServicesController2())
            context->setContextProperty(QStringLiteral("ss_ctrl2"), services);
        if (QObject* anywhere = m_Session->corvantiumAnywhereController())
            context->setContextProperty(QStringLiteral("bw_controller"), anywhere);
        if (QObject* ring = m_Session->simultaneousRingController())
            context->setContextProperty(QStringLiteral("sim_ring_controller"), ring);
    }
    publishTabs();
    setUp();

    auto* closeShortcut = new QShortcut(QKeySequence::Close, this);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
}

void CallSettings::setUp()
{
    Kivo::Controllers::VyxSupplementaryServicesController2* services =
        m_Session ? m_Session->vyxSupplementaryServicesController2() : nullptr;
    if (services) {
        // The list is fetched only once per controller; a later window reuses what is already
        // there.
        if (!services->isServicesListFetched())
            services->fetchServicesList();
        CHECKED_CONNECT(services, SIGNAL(fetchFailed(Kivo::Vyx::VyxComponent::Error, const Kivo::Vyx::VyxErrorInfo&)),
                        this, SLOT(onFetchFailed(Kivo::Vyx::VyxComponent::Error, const Kivo::Vyx::VyxErrorInfo&)));
        CHECKED_CONNECT(services, SIGNAL(servicesReady()), this, SLOT(onSupplementaryServicesReady()));
        // The save slots reach the server through the controller.
        CHECKED_CONNECT(this, SIGNAL(changeSupplementaryService(Kivo::Controllers::SupplementaryService)), services,
                        SLOT(changeSupplementaryService(Kivo::Controllers::SupplementaryService)));
        // Runs after the connections are made, so any signal it causes reaches this window.
        services->resetServices();
    }
    if (loadQML(Scene))
        connectScene();
    else
        LOG_ERROR << "Call settings scene not loaded";
    if (m_Session) {
        CHECKED_CONNECT(m_Session,
                        SIGNAL(stateChange(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State)),
                        this,
                        SLOT(sessionStateChange(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State)));
    }
    // Without a loaded scene there is no root object, and page tracking is skipped.
    if (QQuickItem* root = view()->rootObject()) {
        CHECKED_CONNECT(root, SIGNAL(stateChanged(QString)), this, SLOT(pageChanged(QString)));
        // The scene may have chosen its first page while it loaded.
        pageChanged(root->state());
    }
    Utils::WindowManager::placeWindow(this);
}

void CallSettings::connectScene()
{
    QQuickItem* root = view()->rootObject();
    CHECKED_CONNECT(root, SIGNAL(closeClicked()), this, SLOT(close()));
    // Each controller is wired only if the session has it. Its lists are refreshed after the
    // failure signal is connected, so errors from that refresh are shown.
    if (Kivo::Controllers::CorvantiumAnywhereController* anywhere = m_Session ? m_Session->corvantiumAnywhereController() : nullptr) {
        CHECKED_CONNECT(root, SIGNAL(addLocation(QString)), anywhere, SLOT(addLocation(QString)));
        CHECKED_CONNECT(root, SIGNAL(saveLocation(int, bool)), anywhere, SLOT(saveLocationDetails(int, bool)));
        CHECKED_CONNECT(root, SIGNAL(fetchLocationDetails(int)), anywhere, SLOT(fetchLocationDetails(int)));
        CHECKED_CONNECT(anywhere, SIGNAL(operationFailed(Kivo::Vyx::VyxComponent::Error, const Kivo::Vyx::VyxErrorInfo&)),
                        this, SLOT(onFetchFailed(Kivo::Vyx::VyxComponent::Error, const Kivo::Vyx::VyxErrorInfo&)));
        anywhere->updateLists();
    }
    if (Kivo::Controllers::SimultaneousRingController* ring = m_Session ? m_Session->simultaneousRingController() : nullptr) {
        CHECKED_CONNECT(root, SIGNAL(saveLocations()), ring, SLOT(saveRingLocations()));
        CHECKED_CONNECT(ring, SIGNAL(operationFailed(Kivo::Vyx::VyxComponent::Error, const Kivo::Vyx::VyxErrorInfo&)), this,
                        SLOT(onFetchFailed(Kivo::Vyx::VyxComponent::Error, const Kivo::Vyx::VyxErrorInfo&)));
        ring->updateLists();
    }
    // The tabs the list adds later come with their own unblocking.
    emit unblockUi();
}

void CallSettings::buildTabs()
{
    // Clearing first means a rebuild after the fetch or a language change replaces the tabs
    // instead of adding duplicates.
    if (m_Tabs->rowCount() > 0)
        m_Tabs->removeRows(0, m_Tabs->rowCount());
    const Kivo::Controllers::VyxSupplementaryServicesController2* services =
        m_Session ? m_Session->vyxSupplementaryServicesController2() : nullptr;
    const auto has = [services](int id) { return services && services->hasService(id); };
    // Without a services controller, has() is false for everything but forwarding still counts as
    // offered. Such a session shows Forward Calls plus any Anywhere and Simultaneous Ring tabs its
    // controllers allow.
    const bool forwarding = !services || has(SupplementaryService::CallForwardingAlways)
                            || has(SupplementaryService::CallForwardingBusy)
                            || has(SupplementaryService::CallForwardingNotReachable)
                            || has(SupplementaryService::CallForwardingNoReply);
    const struct
    {
        Tab::TabType type;
        QString title;
        bool offered;
    } tabs[] = {
        {Tab::CorvantiumAnywhereTab, tr("Corvantium Anywhere"), m_Session && m_Session->corvantiumAnywhereController()},
        {Tab::RemoteOfficeTab, tr("Corvantium Remote Office"), has(SupplementaryService::RemoteOffice)},
        {Tab::CallForwardingTab, tr("Forward Calls"), forwarding},
        {Tab::DoNotDisturbTab, tr("Do Not Disturb"), has(SupplementaryService::DoNotDisturb)},
        {Tab::HideNumberTab, tr("Hide Number"), has(SupplementaryService::CallingLineIdBlocking)},
        {Tab::SimultaneousRingTab, tr("Simultaneous Ring Personal"), m_Session && m_Session->simultaneousRingController()},
    };
    // The array order is the tab order; a tab that is not offered leaves no gap.
    for (const auto& tab : tabs) {
        if (!tab.offered)
            continue;
        auto* detail = new CallSettingsTabDetail(this);
        detail->setTabTitle(tab.title);
        detail->setTabType(tab.type);
        m_Tabs->append(detail);
    }
}

void CallSettings::publishTabs()
{
    view()->rootContext()->setContextProperty(QString::fromLatin1(MenuHeaders), m_Tabs);
}

void CallSettings::openPage(Utils::CallSettingsPage page)
{
    Tab::TabType type = tabOfPage(page);
    // Invalid, which also covers the general page, falls back to the first tab present. An empty
    // list leaves Invalid, and no row matches it.
    if (type == Tab::Invalid && m_Tabs->rowCount() > 0)
        type = m_Tabs->at(0)->tabType();
    for (int row = 0; row < m_Tabs->rowCount(); ++row) {
        if (m_Tabs->at(row)->tabType() == type) {
            // The row is sent along with the type because tabs that are not offered shift the rows
            // of those after them.
            emit changeTab(type, row);
            return;
        }
    }
    LOG_INFO << "The account has no call settings tab " << int(type);
}

void CallSettings::onSupplementaryServicesReady()
{
    // Rebuilding here replaces the provisional tabs built before the fetch with the fetched
    // services.
    buildTabs();
    emit unblockUi();
}

void CallSettings::saveService(SupplementaryService::Id id, bool active, const QString& number)
{
    emit changeSupplementaryService(SupplementaryService(id, active, number));
}

void CallSettings::onSaveBWROServiceData(bool active, QString number)
{
    saveService(SupplementaryService::RemoteOffice, active, number);
}

void CallSettings::onSaveCFUServiceData(bool active, QString number)
{
    saveService(SupplementaryService::CallForwardingAlways, active, number);
}

void CallSettings::onSaveCFBServiceData(bool active, QString number)
{
    saveService(SupplementaryService::CallForwardingBusy, active, number);
}

void CallSettings::onSaveCFNRcServiceData(bool active, QString number)
{
    saveService(SupplementaryService::CallForwardingNotReachable, active, number);
}

void CallSettings::onSaveCFNRServiceData(bool active, QString number)
{
    saveService(SupplementaryService::CallForwardingNoReply, active, number);
}

void CallSettings::onSaveDNDServiceData(bool active)
{
    // Do Not Disturb and number hiding carry no number, so an empty one is sent.
    saveService(SupplementaryService::DoNotDisturb, active, QString());
}

void CallSettings::onSaveCLIDBlockData(bool active)
{
    saveService(SupplementaryService::CallingLineIdBlocking, active, QString());
}

QString CallSettings::getNumberAttribute()
{
    Kivo::Controllers::VyxSupplementaryServicesController2* services =
        m_Session ? m_Session->vyxSupplementaryServicesController2() : nullptr;
    // The attribute is cached once it is non-empty; an empty answer is asked for again on the next
    // call.
    if (m_NumberAttribute.isEmpty() && services)
        m_NumberAttribute = services->getRemoteOfficeNumberAttribute();
    return m_NumberAttribute;
}

QString CallSettings::errorText(Kivo::Vyx::VyxComponent::Error error, const Kivo::Vyx::VyxErrorInfo& info)
{
    if (error == Kivo::Vyx::VyxComponent::ServerError)
        return info.message + QLatin1Char('\n') + tr("Error Code:") + QString::number(info.code);
    return Utils::StringHelper::conferenceErrorText(error);
}

QString CallSettings::networkErrorText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return tr("Connection Refused");
    case QNetworkReply::HostNotFoundError:
        return tr("Host Not Found");
    case QNetworkReply::TimeoutError:
        return tr("Timeout Error");
    case QNetworkReply::OperationCanceledError:
        return tr("Operation Canceled");
    case QNetworkReply::AuthenticationRequiredError:
        return tr("Authentication Required");
    default:
        // Other errors show their enum key, for example "Unknown Error ContentNotFoundError".
        return tr("Unknown Error %1").arg(QLatin1String(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error)));
    }
}

void CallSettings::onFetchFailed(Kivo::Vyx::VyxComponent::Error error, const Kivo::Vyx::VyxErrorInfo& info)
{
    emit showErrorMessage(errorText(error, info));
}

void CallSettings::onFetchFailed(QNetworkReply::NetworkError error)
{
    emit showErrorMessage(networkErrorText(error));
}

void CallSettings::sessionStateChange(Kivo::Sessions::SessionManagerBase* manager,
                                      Kivo::Sessions::SessionManagerBase::State state)
{
    // Only this window's own session counts. The close is deferred to the event loop so the window
    // does not close inside the session's signal.
    if (manager == m_Session && state == Kivo::Sessions::SessionManagerBase::SigningOut)
        QTimer::singleShot(0, this, &QWidget::close);
}

void CallSettings::pageChanged(QString state)
{
    // The scene's root state string is used directly as the help context.
    m_CurrentPage = state;
}

QString CallSettings::helpContext() const
{
    return m_CurrentPage;
}

void CallSettings::showAndActivate()
{
    show();
    raise();
    activateWindow();
}

QSize CallSettings::minimumWindowSize() const
{
    return QSize(Width, Height);
}

QSize CallSettings::maximumWindowSize() const
{
    return QSize(Width, Height);
}

void CallSettings::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab) {
        // Tab is handled on release and accepted here, so it never reaches the base class's focus
        // handling.
        emit switchTab();
        event->accept();
        return;
    }
    Window::keyReleaseEvent(event);
}

void CallSettings::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setTitle(tr("Call Settings"));
        // Rebuilding picks up the translated titles, and the list is published to the scene again.
        buildTabs();
        publishTabs();
    }
    Window::changeEvent(event);
}

} // namespace QML
