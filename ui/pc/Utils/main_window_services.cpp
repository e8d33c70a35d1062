/*
 * Lazily creates and keeps the main window's extra service windows: call settings, presence rules,
 * the call-centre agent dialog and the XMPP console. Most of these windows are created without a
 * parent and tracked through QPointer, so a window that deletes itself reads as null here. The
 * session is read from the client once, at construction. The test call is set up at construction
 * from a temporary contact that carries the configured number for the active language, and an
 * actions provider built on that contact. preferencesChanged and testCall only work once that
 * setup has succeeded.
 */
#include "Utils/main_window_services.h"

#include "libqml/components/blf_window/blf_window.h"

#include "Dialogs/call_center_agent_dialog.h"
#include "Providers/factory.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/Xmpp/xmpp_debug_console.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/presence_rules_window/presence_rules_window.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Client.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Services/PresenceRulesHandler.h>
#include <Kivo/Services/Xmpp/XmppClient.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Utils {

namespace {

using Kivo::Actions::Action;

QString activeLanguage()
{
    // The value is read from the application settings on every call, with "en" used when no
    // language has been stored.
    return Kivo::Settings(Kivo::Settings::ApplicationSettings)
        .value(Constants::SettingsKey::LanguageActive, QStringLiteral("en"))
        .toString();
}

} // namespace

MainWindowServices::MainWindowServices(Kivo::Client* client, Providers::Factory* factory, QWidget* mainWindow)
    : QObject(mainWindow)
    , m_Client(client)
    , m_Session(client ? client->getSession() : nullptr)
    , m_Factory(factory)
    , m_MainWindow(mainWindow)
{
    // Registered under its qualified name so that string-based or queued connections that carry a
    // CallSettingsPage can resolve the type.
    qRegisterMetaType<Utils::CallSettingsPage>("Utils::CallSettingsPage");
    // This runs only here. When the number, contacts or factory are missing at this point, there
    // is no test call for the object's whole life.
    createTestCall();
}

MainWindowServices::~MainWindowServices()
{
    // The windows whose life the main window decides go with it; the others close on their own.
    delete m_PresenceRulesWindow.data();
    delete m_CallCenterAgentDialog.data();
}

QML::CallSettings* MainWindowServices::callSettings() const
{
    return m_CallSettings;
}

QML::PresenceRulesWindow* MainWindowServices::presenceRulesWindow() const
{
    return m_PresenceRulesWindow;
}

Dialogs::CallCenterAgentDialog* MainWindowServices::callCenterAgentDialog() const
{
    return m_CallCenterAgentDialog;
}

QML::XmppDebugConsole* MainWindowServices::xmppDebugConsole() const
{
    return m_XmppDebugConsole;
}

Kivo::Sessions::SessionManagerBase* MainWindowServices::session() const
{
    return m_Session;
}

bool MainWindowServices::alwaysOnTop() const
{
    return m_Factory && m_Factory->isAlwaysOnTop();
}

QString MainWindowServices::testCallNumber(const QVariant& numbers, const QString& language)
{
    // A list of maps, each read for its "language" and "value" keys. For example, with [{language
    // "de", value " 100 "}, {language "en", value "200"}], "en" gives "200", and "fr" gives "100",
    // trimmed. A blank value is skipped even when its language matches.
    const QVariantList pairs = numbers.toList();
    QString fallback;
    for (const QVariant& entry : pairs) {
        const QVariantMap pair = entry.toMap();
        const QString number = pair.value(QStringLiteral("value")).toString().trimmed();
        if (number.isEmpty())
            continue;
        if (pair.value(QStringLiteral("language")).toString() == language)
            return number;
        // Only the first non-blank number is kept as the fallback; later ones are ignored.
        if (fallback.isEmpty())
            fallback = number;
    }
    return fallback;
}

QString MainWindowServices::currentTestCallNumber() const
{
    const Kivo::Configuration::Config* config = m_Client ? m_Client->getConfig() : nullptr;
    // Empty when there is no client or no configuration.
    return config ? testCallNumber(config->value(TestCallNumbersItem), activeLanguage()) : QString();
}

void MainWindowServices::createTestCall()
{
    const QString number = currentTestCallNumber();
    Kivo::Sessions::SessionManagerBase* current = session();
    Kivo::Contacts::Contacts* contacts = current ? current->contactsManager().data() : nullptr;
    // Without a number, contacts or factory, nothing is made, and the two test-call members stay
    // null.
    if (number.isEmpty() || !contacts || !m_Factory)
        return;
    // The temporary contact is parented to this object, so it goes with it.
    m_TestCallContact = contacts->createTemporaryContact(this);
    m_TestCallContact->setProperty(Kivo::Contacts::Properties::WorkNumber, number);
    m_TestCallProvider = m_Factory->createActionsProvider(m_MainWindow, true);
    m_TestCallProvider->setAcceptedActions({Action::Call, Action::VideoCall}, true);
    m_TestCallProvider->setActionSource(m_TestCallContact);
}

void MainWindowServices::preferencesChanged()
{
    // Only renumbers an existing contact; it never creates one. The number can become empty when
    // the list no longer has any usable entry.
    if (m_TestCallContact)
        m_TestCallContact->setProperty(Kivo::Contacts::Properties::WorkNumber, currentTestCallNumber());
}

void MainWindowServices::testCall()
{
    if (!m_TestCallProvider)
        return;
    const Action* video = m_TestCallProvider->getActionById(Action::VideoCall);
    // VideoCall is chosen only when the provider reports that action and it is enabled.
    m_TestCallProvider->triggerAction(video && video->isEnabled() ? Action::VideoCall : Action::Call);
}

void MainWindowServices::openCallSettings(Utils::CallSettingsPage page)
{
    // The session and the always-on-top state are read only when the window is made; later calls
    // reuse the same window.
    if (!m_CallSettings)
        m_CallSettings = new QML::CallSettings(session(), alwaysOnTop(), nullptr);
    m_CallSettings->showAndActivate();
    m_CallSettings->openPage(page);
}

bool MainWindowServices::enablePresenceRules()
{
    // One handler for the session, however often the service announces the rules.
    if (m_PresenceRulesHandler)
        return false;
    // Parented to the main window rather than to this object, and kept as a plain pointer.
    m_PresenceRulesHandler = new Kivo::Services::PresenceRulesHandler(session(), m_MainWindow);
    if (m_Client) {
        // Lets the handler follow the client's XMPP connection as it comes and goes.
        CHECKED_CONNECT(m_Client, SIGNAL(xmppConnectStateChanged(bool)), m_PresenceRulesHandler,
                        SLOT(xmppConnectedChanged()));
    }
    return true;
}

void MainWindowServices::showPresenceRulesWindow()
{
    if (!m_PresenceRulesHandler) {
        LOG_WARNING << "Presence rules are not enabled";
        return;
    }
    if (!m_PresenceRulesWindow)
        m_PresenceRulesWindow = new QML::PresenceRulesWindow(m_PresenceRulesHandler, m_Factory, nullptr);
    // A window shown keeps what the user is editing; a hidden one starts from the server's rules,
    // beside the main window.
    if (!m_PresenceRulesWindow->isVisible()) {
        // The rules are requested again each time the window is shown from hidden.
        m_PresenceRulesHandler->requestPresenceRules();
        placeBesideMainWindow(m_PresenceRulesWindow);
    }
    m_PresenceRulesWindow->showAndActivate();
}

void MainWindowServices::placeBesideMainWindow(QWidget* window) const
{
    if (!m_MainWindow || !window)
        return;
    // Falls back to the primary screen when the main window reports none; with no screen at all,
    // the window stays where it was.
    const QScreen* screen = m_MainWindow->screen() ? m_MainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Sizes the window to its content first, so that the frame size given to besidePosition is the
    // real one.
    window->adjustSize();
    window->move(QML::BlfWindow::besidePosition(m_MainWindow->frameGeometry(), window->frameGeometry().size(),
                                                screen->availableGeometry()));
}

void MainWindowServices::showXmppDebugConsole()
{
    Kivo::Sessions::XmppSession* xmpp = session() ? session()->xmppSubSession() : nullptr;
    if (!xmpp || !xmpp->client()) {
        LOG_ERROR << "No XMPP available.";
        return;
    }
    // One console at a time; one that is not ready stays hidden until sign-out closes it.
    if (m_XmppDebugConsole)
        return;
    m_XmppDebugConsole = new QML::XmppDebugConsole(xmpp->client(), nullptr);
    m_XmppDebugConsole->connectAndShow();
    // When the session starts signing out, the console is told to close; the QPointer then reads
    // null and a new console can be made.
    CHECKED_CONNECT(session(), SIGNAL(startingLogout()), m_XmppDebugConsole, SLOT(closeOnSignOut()));
}

void MainWindowServices::showCallCenterAgentDialog()
{
    // Each call throws away any open dialog and builds a new one, so the session and always-on-top
    // state are read afresh every time.
    delete m_CallCenterAgentDialog.data();
    m_CallCenterAgentDialog = new Dialogs::CallCenterAgentDialog(session(), alwaysOnTop(), nullptr);
    m_CallCenterAgentDialog->initWidget();
}

} // namespace Utils
