/*
 * Builds the preferences page: it loads the form, decides which tabs and groups apply, and creates
 * the handlers that each look after one part of the form. The general, language and logging
 * handlers are always made. The sound, audio, team-telephony, credentials, video and add-in
 * handlers are made only with a session, and tabs are removed where the service configuration
 * turns a feature off. Handlers are parented to the page and talk to it through its signals: they
 * relay enableSave and listen to saveSettings and cancelSettings. The connector scene reads the
 * page through its properties.
 */
#include "Widgets/Preferences/preferences_widget.h"

#include "ui_preferences_form.h"

#include "Utils/windowmanager.h"
#include "Widgets/Preferences/addins_handler.h"
#include "Widgets/Preferences/audio_handler.h"
#include "Widgets/Preferences/confirmations_handler.h"
#include "Widgets/Preferences/credentials_handler.h"
#include "Widgets/Preferences/general_settings_handler.h"
#include "Widgets/Preferences/language_handler.h"
#include "Widgets/Preferences/logging_handler.h"
#include "Widgets/Preferences/sounds_handler.h"
#include "Widgets/Preferences/video_handler.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "libqml/utils/style.h"
#include "libqml/window/qml_view.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>

#include <QCoreApplication>
#include <QEvent>
#include <QQmlContext>
#include <QQuickItem>

namespace Widgets {

namespace {

using Kivo::Sessions::SessionManagerBase;

namespace ProxyType = Constants::ProxyType;
using Constants::ConfigItem::OutlookCalendar;
using Constants::ConfigItem::OutlookContactSearch;

// Configuration item numbers checked with Common::configFlag against the session's configuration.
enum ConfigItem
{
    AudioEnabled = 85,
    VideoEnabled = 100,
    AddinsEnabled = 302
};

constexpr const char* ConnectorListScene = "qrc:/components/ConnectorList.qml";
// Below this screen height the sound events keep the form's fixed height.
constexpr int SmallScreenHeight = 600;

// Team telephony is offered when the call connection is enabled and the user watches
// somebody's line.
bool offersTeamTelephony(const SessionManagerBase& session)
{
    // Becomes true at the first enabled SIP sub-session; after that the || skips the remaining
    // checks.
    bool callConnection = false;
    for (const Kivo::Sessions::SubSession* sub : session.subSessions())
        callConnection = callConnection || (sub->getType() == Kivo::Sessions::SubSession::Sip && sub->isEnabled());
    const Kivo::Contacts::BlfController* blf = session.getBlfController();
    return callConnection && blf && !blf->isMonitoredUserListEmpty();
}

} // namespace

PreferencesWidget::PreferencesWidget(SessionManagerBase* session, QMap<int, QPointer<QTranslator>>* translators, int startTab,
                                     QAbstractItemModel* connectorModel, QWidget* parent)
    : Utils::HelpInterface(parent)
    , m_Form(std::make_unique<Ui::preferencesForm>())
    , m_AddinsModel(connectorModel)
{
    setObjectName("preferencesWidget");
    m_Form->setupUi(this);
    retranslate();

    new Preferences::GeneralSettingsHandler(m_Form.get(), this);
    new Preferences::LanguageHandler(translators, m_Form.get(), this);
    new Preferences::LoggingHandler(m_Form.get(), this);
    // Disables the session tabs and shows the proxy tab; with a session, createSignedInHandlers
    // then moves to the start tab, so a page without a session opens on the proxy tab.
    applySignedInState(session != nullptr);
    if (session)
        createSignedInHandlers(*session, startTab);
    loadProxySettings();
    // Last: it takes the proxy controls over as loaded.
    new Preferences::ConfirmationsHandler(m_Form.get(), session, this);
}

PreferencesWidget::~PreferencesWidget()
{
    // The connector scene reads the page: it goes before the page stops being one.
    delete m_Form->manageAddinsWidget;
}

QString PreferencesWidget::helpContext() const
{
    const QTabWidget* tabs = m_Form->preferencesTabs;
    // With no current tab the index is -1, for which tabText returns an empty string.
    return tabs ? tabs->tabText(tabs->currentIndex()) : QString();
}

void PreferencesWidget::retranslate()
{
    // retranslateUi puts the form's own text back into every label, so the application name has to
    // be filled in again after each call.
    m_Form->retranslateUi(this);
    m_Form->enableAPIProvider->setText(
        tr("Allow 3rd party applications to access %1").arg(QCoreApplication::applicationName()));
    setWindowTitle(tr("Preferences"));
}

void PreferencesWidget::setAddinsListVisibility()
{
    // Shown only with a model that has rows; runs again whenever the model gains or loses rows.
    m_Form->manageAddinsBox->setVisible(m_AddinsModel && m_AddinsModel->rowCount(QModelIndex()) > 0);
}

void PreferencesWidget::resizeEvent(QResizeEvent* event)
{
    // Refitted on every resize; fitSoundEventsList leaves the list alone on small screens and when
    // it is empty.
    fitSoundEventsList();
    Utils::HelpInterface::resizeEvent(event);
}

void PreferencesWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // languageChanged notifies languageChangeProperty, so the connector scene's bound texts
        // are evaluated again in the new language.
        retranslate();
        emit languageChanged();
    }
    Utils::HelpInterface::changeEvent(event);
}

void PreferencesWidget::applySignedInState(bool signedIn)
{
    QTabWidget* tabs = m_Form->preferencesTabs;
    // Only these four tabs need a session; the general and proxy tabs stay enabled.
    for (QWidget* tab : {m_Form->videoTab, m_Form->audioTab, m_Form->credentialsTab, m_Form->addinsTab})
        tabs->setTabEnabled(tabs->indexOf(tab), signedIn);
    tabs->setCurrentWidget(m_Form->proxyTab);
    m_Form->confirmationsBox->setVisible(signedIn);
    m_Form->miscellaneousBox->setVisible(signedIn);
    m_Form->teamTelephonyOptionsBox->setVisible(signedIn);
}

void PreferencesWidget::removeTab(QWidget* tab)
{
    // By page, not by number: earlier removals shift the numbers.
    m_Form->preferencesTabs->removeTab(m_Form->preferencesTabs->indexOf(tab));
}

void PreferencesWidget::createSignedInHandlers(SessionManagerBase& session, int startTab)
{
    // GeneralTab and any unknown number fall back to the general tab: startTab 4 selects the proxy
    // tab, and startTab 9 selects the general tab.
    const QMap<int, QWidget*> startTabs = {{AudioTab, m_Form->audioTab},
                                           {VideoTab, m_Form->videoTab},
                                           {CredentialsTab, m_Form->credentialsTab},
                                           {ProxyTab, m_Form->proxyTab},
                                           {AddinsTab, m_Form->addinsTab}};
    m_Form->preferencesTabs->setCurrentWidget(startTabs.value(startTab, m_Form->generalTab));

    const Kivo::Configuration::Config* config = session.getConfig();
    if (!Common::configFlag(config, VideoEnabled))
        removeTab(m_Form->videoTab);
    if (!Common::configFlag(config, AudioEnabled))
        removeTab(m_Form->audioTab);
    setUpAddins(session);

    Kivo::MediaEngine::CallControllerBase* calls = session.callController();
    // Without a call controller, no sound, audio, team-telephony or video handler is made.
    if (calls) {
        const bool teamTelephony = offersTeamTelephony(session);
        new Preferences::SoundsHandler(m_Form.get(), calls, teamTelephony, this);
        if (Kivo::MediaEngine::IMediaHandlerAudio* audio = calls->GetMediaHandlerAudio())
            new Preferences::AudioHandler(m_Form.get(), audio, this);
        if (teamTelephony) {
            auto* blf = new Preferences::BlfHandler(m_Form.get(), this);
            // BlfHandler connects no save of its own, so the page's saveSettings is wired to it
            // here.
            CHECKED_CONNECT(this, SIGNAL(saveSettings()), blf, SLOT(saveSettings()));
        } else {
            m_Form->teamTelephonyOptionsBox->hide();
        }
    }
    new Preferences::CredentialsHandler(m_Form.get(), &session, this);
    if (Kivo::MediaEngine::IMediaHandlerVideo* video = calls ? calls->GetMediaHandlerVideo() : nullptr)
        new Preferences::VideoHandler(m_Form.get(), video, this);
    new Preferences::AddinsHandler(m_Form.get(), this);

    // The credentials page hides the groups that do not apply; a page left empty goes.
    if (m_Form->credentialsTab->childrenRect().height() == 0)
        removeTab(m_Form->credentialsTab);
}

void PreferencesWidget::setUpAddins(const SessionManagerBase& session)
{
    const Kivo::Configuration::Config* config = session.getConfig();
    // With the add-in flag off and both Outlook flags off, the tab goes. With only an Outlook flag
    // on, the tab stays but the add-in groups and the connector scene are hidden.
    if (!Common::configFlag(config, AddinsEnabled) && !Common::configFlag(config, OutlookCalendar)
        && !Common::configFlag(config, OutlookContactSearch)) {
        removeTab(m_Form->addinsTab);
        return;
    }
    if (!Common::configFlag(config, AddinsEnabled)) {
        m_Form->addinSettingsBox->hide();
        m_Form->manageAddinsBox->hide();
        m_Form->manageAddinsWidget->hide();
        return;
    }
    setUpConnectorList();
}

void PreferencesWidget::setUpConnectorList()
{
    // A view of the program's engine: what it publishes stays in its own context.
    QML::View* view = m_Form->manageAddinsWidget;
    // The scene's root item follows the widget's size.
    view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    // The scene reads its context as it loads.
    view->rootContext()->setContextProperty(Constants::ContextProperty::RootWindow, this);
    view->rootContext()->setContextProperty(Constants::ContextProperty::Style, QML::Style::instance());
    view->setSource(QUrl(ConnectorListScene));
    // rootObject is null when the scene did not load, and the property is then left unset.
    if (QQuickItem* root = view->rootObject())
        root->setProperty("useAcceptanceButtons", false);
    setAddinsListVisibility();
    if (m_AddinsModel) {
        CHECKED_CONNECT(m_AddinsModel, SIGNAL(rowsInserted(QModelIndex, int, int)),
                        SLOT(setAddinsListVisibility()));
        CHECKED_CONNECT(m_AddinsModel, SIGNAL(rowsRemoved(QModelIndex, int, int)),
                        SLOT(setAddinsListVisibility()));
    }
}

void PreferencesWidget::loadProxySettings()
{
    namespace Key = Constants::SettingsKey;
    const Kivo::Settings settings(Kivo::Settings::MediaSettings);
    // A stored type outside the three known values leaves the radio buttons as the form defines
    // them.
    switch (settings.value(Key::ProxyType, ProxyType::None).toInt()) {
    case ProxyType::None:
        m_Form->noProxy->setChecked(true);
        break;
    case ProxyType::System:
        m_Form->systemProxy->setChecked(true);
        break;
    case ProxyType::Client:
        m_Form->qomxProxy->setChecked(true);
        break;
    default:
        break;
    }
    // The host and port fields are filled whatever the type, so they hold the stored values while
    // disabled.
    m_Form->proxyhostfield->setText(settings.value(Key::ProxyHttpServer).toString());
    m_Form->proxyportfield->setText(settings.value(Key::ProxyHttpPort).toString());
    m_Form->secureproxyhostfield->setText(settings.value(Key::ProxyHttpsServer).toString());
    m_Form->secureproxyportfield->setText(settings.value(Key::ProxyHttpsPort).toString());
    // Example: a stored Client type checks qomxProxy and enables all four fields; None or System
    // leaves them disabled.
    const bool ownProxy = m_Form->qomxProxy->isChecked();
    for (QWidget* field : {static_cast<QWidget*>(m_Form->proxyhostfield), static_cast<QWidget*>(m_Form->proxyportfield),
                           static_cast<QWidget*>(m_Form->secureproxyhostfield),
                           static_cast<QWidget*>(m_Form->secureproxyportfield)})
        field->setEnabled(ownProxy);
}

void PreferencesWidget::fitSoundEventsList()
{
    QListWidget* list = m_Form->soundEventsWidget;
    if (list->count() == 0 || Utils::WindowManager::availableGeometry().height() <= SmallScreenHeight)
        return;
    // pointSize is -1 for a pixel-sized font, and qMax then gives 13. Example: two rows at 10
    // points give a row height of max(13, 10) + 5 = 18 and a list height of 18 * 2 + 3 = 39.
    const int rowHeight = qMax(13, list->item(0)->font().pointSize()) + 5;
    const int height = rowHeight * list->count() + 3;
    // Equal minimum and maximum pin the list to that height.
    list->setMinimumHeight(height);
    list->setMaximumHeight(height);
}

} // namespace Widgets
