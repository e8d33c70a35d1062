/*
 * Builds a communication session's window out of QML panes, a video widget, a notification bar and
 * a dial pad pop-up, and arranges them in nested box layouts. The constructor makes the panes,
 * lays them out, builds the participants' sort and selection and the action providers, and sets
 * the title from the session. Activate() gives each pane its scene, to be made the first time the
 * pane is shown, and joins scene, session controller and notification signals. Every pane's scene
 * reaches the window through the root-window context property and reads its models and helpers
 * from the getters here. The destructor deletes the panes before anything else they bind to.
 */
#include "libqml/components/communications_window/communications_window.h"

#include "Models/Chat/message_model.h"
#include "Providers/config_xml.h"
#include "Providers/factory.h"
#include "Providers/media_volume_helper.h"
#include "Providers/profile_picture_helper.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "Utils/communication_session_ui_helper.h"
#include "Utils/participant_menu_actions.h"
#include "Utils/text_field_actions_handler.h"
#include "Utils/windowmanager.h"
#include "Widgets/Custom/video_call.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/communications_window/border_widget_handler.h"
#include "libqml/components/communications_window/communication_window_dialpad.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/components/notifications/webcollab_sharing_notification.h"
#include "libqml/web_module.h"
#include "libqml/window/qml_view.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/SecurityClassificationController.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/Models/CommsSessionParticipantsSort.h>
#include <Kivo/Models/SearchFilter.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/Models/Smileys.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/SipUriParser.h>

#include <QBoxLayout>
#include <QCursor>
#include <QQmlContext>
#include <QQuickItem>
#include <QShortcut>

namespace QML {

namespace {

// paneUrl() appends a file to this folder: "Footer.qml" becomes
// "qrc:/windows/CommunicationsWindow/Footer.qml".
constexpr const char* PaneFolder = "qrc:/windows/CommunicationsWindow/";
// The placeholder is filled in by the Style when the border handler builds its sheet, and again
// each time the colors change.
constexpr const char* DividerStyle = "background-color:%%colors:mediumDivider%%;";

// Configuration items the window reads.
constexpr int AudioItem = 85;
// A room conference counts only when the first item is on and the number item is not empty.
constexpr int RoomConferenceItem = 422;
constexpr int RoomConferenceNumberItem = 424;

// The actions the session's providers offer in the window.
constexpr int ScreenShareOnlyAction = 7;
// The screen-share-only action joins this list only when there is no session or the session has no
// Zyn handler.
const QList<int> SessionActions = {3, 4, 5, 6, 10, 21};
const QList<int> ParticipantActions = {8, 9, 15, 16, 17, 3, 4};
// The engine entries of a participant's menu: a private chat and the contact's own entries.
const QList<int> ParticipantMenuEntries = {3, 15, 16, 17};

// Any sort setting other than "first name", an empty one included, sorts by last name.
constexpr int PrimarySortFirstName = 0;
constexpr int PrimarySortLastName = 1;

QUrl paneUrl(const char* file)
{
    return QUrl(QLatin1String(PaneFolder) + QLatin1String(file));
}

} // namespace

// The order matters: the panes must exist before the layouts and the video connections use them,
// and the participants' sort needs the config and the user's sort setting.
CommunicationsWindow::CommunicationsWindow(Kivo::Sessions::SessionManagerBase* sessionManager,
                                           Kivo::Controllers::CommunicationSession* session,
                                           Providers::Factory* factory, bool alwaysOnTop, QWidget* parent)
    : Window(alwaysOnTop, parent)
    , m_SessionManager(sessionManager)
    , m_Session(session)
    , m_Factory(factory)
    , m_AlwaysOnTop(alwaysOnTop)
{
    setObjectName("CommunicationsWindow");
    const Kivo::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfig() : nullptr;
    // The parser may get a null config when there is no session manager; the destructor deletes
    // it.
    m_SipUriParser = new Kivo::Utils::SipUriParser(config);
    // The base view only carries what the whole window publishes; the panes are the content.
    view()->hide();

    // Everything below uses these members, so the panes come first.
    createPanes();
    setAcceptDrops(true);
    setContentsMargins(0, 0, 0, 0);
    buildLayouts();

    CHECKED_CONNECT(m_VideoCall, SIGNAL(videoDoubleClicked()), SLOT(toggleFullScreen()));
    CHECKED_CONNECT(m_VideoCall, SIGNAL(videoEscapePressed()), SLOT(exitFullScreen()));

    // The comparison ignores case, so "First Name" also sorts by first name.
    const bool firstName = Kivo::Settings(Kivo::Settings::UserSettings)
                               .value(QStringLiteral("contactlist/sort"))
                               .toString()
                               .compare(QLatin1String("first name"), Qt::CaseInsensitive)
                           == 0;
    // Without a config there is no room conference, whatever the items would hold.
    const bool roomConference = config && config->value(RoomConferenceItem).toBool()
                                && !config->value(RoomConferenceNumberItem).toString().isEmpty();
    const bool screenShareEnabled = Kivo::Controllers::ZynHandler::isEnabled(config);
    m_ParticipantsSort = new Kivo::Models::CommsSessionParticipantsSort(
        firstName ? PrimarySortFirstName : PrimarySortLastName, roomConference, screenShareEnabled, this);
    m_Participants =
        new Kivo::Models::SelectionHandler(m_ParticipantsSort, Kivo::Models::SelectionHandler::ParticipantItem, this);

    // One provider serves the session's actions and one the participants' list; without a factory
    // there are neither.
    if (m_Factory) {
        m_ActionsProvider = m_Factory->createActionsProvider(this, false);
        m_ParticipantActionsProvider = m_Factory->createActionsProvider(this, true);
    }
    if (m_ActionsProvider) {
        QList<int> accepted = SessionActions;
        if (!m_Session || !m_Session->getZynHandler())
            accepted << ScreenShareOnlyAction;
        m_ActionsProvider->setAcceptedActions(accepted, false);
        m_ActionsProvider->setActionSource(m_Session);
    }
    if (m_ParticipantActionsProvider)
        m_ParticipantActionsProvider->setAcceptedActions(ParticipantActions, true);

    if (m_Session)
        m_Session->setActionsProvider(m_ActionsProvider);
    callChanged();
    connectCommSessionSignals();
    if (m_Session) {
        setWindowState();
        // A conference takes the room's title; any other session takes its contact's.
        if (m_Session->getState() & Kivo::Controllers::CommunicationSession::Conference)
            setRoomTitle();
        else
            contactChanged();
    }

    const auto contacts = m_SessionManager ? m_SessionManager->contactsManager()
                                           : Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>();
    m_MenuActions = new Utils::Actions::CommunicationsWindowMenuActions(contacts, this);
    CHECKED_CONNECT(this, SIGNAL(showOwnVideoChanged()), m_MenuActions, SLOT(refreshCallSpecificActions()));

    // A third provider, limited to the participant menu's entries, goes to the menu actions, which
    // have no parent and are deleted by the destructor.
    Kivo::Actions::Provider* participantMenuProvider = m_Factory ? m_Factory->createActionsProvider(this, true) : nullptr;
    if (participantMenuProvider)
        participantMenuProvider->setAcceptedActions(ParticipantMenuEntries, true);
    m_ParticipantMenuActions = new Utils::Actions::ParticipantMenuActions(m_SessionManager, participantMenuProvider);
    m_TextFieldActionsHandler = new Utils::TextFieldActionsHandler(this);
    m_ConfigXml = m_Factory ? m_Factory->configXml() : nullptr;

    // Without a session manager or an XMPP sub-session nothing connects here, and xmppConnected()
    // reports false.
    if (Kivo::Sessions::XmppSession* xmpp = m_SessionManager ? m_SessionManager->xmppSubSession() : nullptr)
        CHECKED_CONNECT(xmpp, &Kivo::Sessions::SubSession::stateChanged, this,
                        &CommunicationsWindow::xmppConnectedChanged);

    auto* closeShortcut = new QShortcut(QKeySequence::Close, this);
    // The close key works only while this window is active, not anywhere else in the program.
    closeShortcut->setContext(Qt::WindowShortcut);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);

    // Hiding or showing the video panel or the left pane lays the window out again.
    CHECKED_CONNECT(this, SIGNAL(videoPanelVisibleChanged(bool)), this, SLOT(onUpdateWindowState()));
    CHECKED_CONNECT(this, SIGNAL(leftPaneVisibleChanged(bool)), this, SLOT(onUpdateWindowState()));
}

CommunicationsWindow::~CommunicationsWindow()
{
    // The scenes bind to this window: they go while it is whole. The dial pad and the hover
    // card are pop-ups of their own, no children that the window would take along.
    const auto drop = [](auto*& pane) {
        delete pane;
        pane = nullptr;
    };
    // Each pointer is set to null after its delete, so anything reached while the window comes
    // down finds nothing rather than a freed object.
    for (View** pane : {&m_CallWidget, &m_ChatWidget, &m_Footer, &m_DetailsPane, &m_ShareControlsPane,
                        &m_ParticipantsPane, &m_VideoHeader, &m_ChatHeader, &m_SecurityBar, &m_WebCollabWidget})
        drop(*pane);
    drop(m_VideoCall);
    drop(m_NotificationsWidget);
    drop(m_Dialpad);
    // The hover card is held by a guarded pointer: it is null if the card is gone already, and
    // deleting null does nothing.
    delete m_ParticipantMouseOver.data();
    delete m_SipUriParser;
    delete m_MenuActions;
    delete m_ParticipantMenuActions;
    delete m_CommsSessionUiHelper;
    // Listeners hear that the window is no longer visible only after its panes are gone.
    emit windowVisible(false, this);
}

// Each pane is a child of the window, hidden until shown, and its events pass through the window's
// event filter.
void CommunicationsWindow::createPanes()
{
    const auto pane = [this](const char* name) {
        auto* view = new View(this);
        view->setObjectName(QLatin1String(name));
        return view;
    };
    m_CallWidget = pane("CallWidget");
    m_ChatWidget = pane("ChatWidget");
    m_Footer = pane("Footer");
    m_DetailsPane = pane("DetailsPane");
    m_ShareControlsPane = pane("ShareControlsPane");
    m_ParticipantsPane = pane("ParticipantsPane");
    m_VideoHeader = pane("VideoHeader");
    m_ChatHeader = pane("ChatHeader");
    m_SecurityBar = pane("SecurityBar");
    m_VideoCall = new Widgets::Custom::VideoCall(m_SessionManager ? m_SessionManager->getConfig() : nullptr, this);
    m_VideoCall->setObjectName("VideoCallWidget");
    m_WebCollabWidget = pane("WebCollabWidget");
    m_NotificationsWidget = new NotificationsWidget(m_Session, this);
    m_NotificationsWidget->setObjectName("NotificationsWidget");
    m_BorderHandler = new BorderWidgetHandler(QLatin1String(DividerStyle), this);
    // The dial pad gets no parent: it is a pop-up of its own, and the destructor deletes it.
    m_Dialpad = new CommunicationWindowDialpad(m_Session);
    m_CommsSessionUiHelper = new Utils::CommunicationSessionUiHelper(
        m_SessionManager ? m_SessionManager->contactsManager() : Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>(),
        this);

    // The setters emit only on a change, so these start values decide the first signal: the video
    // panel starts on and the rest start off.
    m_VideoPanelVisible = true;
    m_SharePanelVisible = false;
    m_LeftPaneVisible = false;
    m_WindowMaximized = false;
    m_RestorePending = false;

    const QSizePolicy expanding(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    const QSizePolicy header(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    // Each pane's root item takes the pane's size, and its scene sees this window under the
    // root-window name, which is how it reaches the models below.
    for (View* view : {m_CallWidget, m_ChatWidget, m_Footer, m_DetailsPane, m_ShareControlsPane, m_ParticipantsPane,
                       m_VideoHeader, m_ChatHeader, m_SecurityBar, m_WebCollabWidget}) {
        view->setResizeMode(QQuickWidget::SizeRootObjectToView);
        view->setSizePolicy(expanding);
        view->rootContext()->setContextProperty(Constants::ContextProperty::RootWindow, this);
        view->setAcceptDrops(false);
        view->hide();
        view->installEventFilter(this);
    }
    // Title panes keep the height their scene asks for instead of growing vertically.
    for (View* view : {m_DetailsPane, m_ShareControlsPane, m_VideoHeader, m_ChatHeader})
        view->setSizePolicy(header);

    m_CallWidget->setMinimumSize(CallPaneMinimumSize);
    m_CallWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_Footer->setFixedHeight(FooterHeight);
    // The footer is shown at once; the other panes wait until the window shows them.
    m_Footer->show();
    m_SecurityBar->setFixedHeight(SecurityBarHeight);

    // Without a factory the scenes see null for these helpers.
    QObject* pictures = m_Factory ? static_cast<QObject*>(m_Factory->profilePictureHelper()) : nullptr;
    m_CallWidget->rootContext()->setContextProperty(QStringLiteral("profilePictureHelper"), pictures);
    m_ParticipantsPane->rootContext()->setContextProperty(QStringLiteral("profilePictureHelper"), pictures);
    m_Footer->rootContext()->setContextProperty(
        QStringLiteral("mediaVolumeHelper"),
        m_Factory ? static_cast<QObject*>(m_Factory->mediaVolumeHelper()) : nullptr);
    const Kivo::Controllers::SecurityClassificationController* classifications =
        m_SessionManager ? m_SessionManager->securityClassificationController() : nullptr;
    m_SecurityBar->rootContext()->setContextProperty(
        QStringLiteral("callClassificationsModel"),
        classifications ? classifications->getCallClassificationsModel() : nullptr);

    m_VideoCall->setSizePolicy(expanding);
    m_VideoCall->setAcceptDrops(false);
    m_VideoCall->hide();
    m_WebCollabWidget->setAcceptDrops(false);
}

// The window's column holds the notification bar, the security bar, the content row and the
// footer; the content row holds the left column, the call pane and the share pane; the left column
// stacks details, share controls, participants and chat. There are no margins or spacing anywhere.
void CommunicationsWindow::buildLayouts()
{
    const auto box = [](QBoxLayout::Direction direction) {
        auto* layout = new QBoxLayout(direction);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    QBoxLayout* leftPane = box(QBoxLayout::TopToBottom);
    leftPane->setAlignment(Qt::AlignTop);
    leftPane->addWidget(m_DetailsPane);
    leftPane->addWidget(m_ShareControlsPane);
    leftPane->addWidget(m_ParticipantsPane);
    leftPane->addWidget(m_ChatWidget);

    QBoxLayout* content = box(QBoxLayout::LeftToRight);
    content->setAlignment(Qt::AlignLeft);
    content->addLayout(leftPane);
    content->addWidget(m_CallWidget);
    content->addWidget(m_WebCollabWidget);

    QBoxLayout* window = box(QBoxLayout::TopToBottom);
    window->addWidget(m_NotificationsWidget);
    window->addWidget(m_SecurityBar);
    window->addLayout(content);
    window->addWidget(m_Footer);

    // The layouts are kept as dynamic properties; contentLayout() and leftPaneLayout() read them
    // back and yield null if the property is missing or holds another type.
    setProperty("contentLayout", QVariant::fromValue<QObject*>(content));
    setProperty("leftPaneLayout", QVariant::fromValue<QObject*>(leftPane));
    setLayout(window);
}

QBoxLayout* CommunicationsWindow::contentLayout() const
{
    return qobject_cast<QBoxLayout*>(property("contentLayout").value<QObject*>());
}

QBoxLayout* CommunicationsWindow::leftPaneLayout() const
{
    return qobject_cast<QBoxLayout*>(property("leftPaneLayout").value<QObject*>());
}

bool CommunicationsWindow::Activate()
{
    LOG_INFO << "CommunicationsWindow::Activate";
    // Scenes that lack a signal only lose that one way in; the connection check logs it.
    // Panes that wait to be shown connect once their scenes are made.
    connect(m_ChatWidget, &View::sceneLoaded, this, [this] {
        followSceneHeight(m_ChatWidget, ChatMinimumHeightProperty);
        QQuickItem* chat = m_ChatWidget->rootObject();
        if (chat->metaObject()->indexOfSignal("preferenceActivated()") >= 0)
            CHECKED_CONNECT(chat, SIGNAL(preferenceActivated()), this, SLOT(openPreferences()));
        // A message model given before the page was there reaches it now.
        if (m_MessageModel)
            attachChatPage();
    });
    // Each title pane follows its scene's height once the scene is made.
    for (View* title : {m_DetailsPane, m_ShareControlsPane, m_VideoHeader, m_ChatHeader})
        connect(title, &View::sceneLoaded, this, [this, title] { followSceneHeight(title, TitleHeightProperty); });
    connect(m_WebCollabWidget, &View::sceneLoaded, this, [this] {
        QQuickItem* share = m_WebCollabWidget->rootObject();
        if (share->metaObject()->indexOfSignal("doubleClicked()") >= 0)
            CHECKED_CONNECT(share, SIGNAL(doubleClicked()), this, SLOT(toggleFullScreen()));
    });

    // A pane is made when the window first shows it: a chat never pays for the call's panes,
    // the share's or the notification bar until it needs them.
    m_Dialpad->setSourceWhenShown(QUrl(QLatin1String(CommunicationWindowDialpad::Scene)));
    m_CallWidget->setSourceWhenShown(paneUrl("AudioCall/CallWidget.qml"));
    // The chat's page is a web view, whose type the web module brings.
    Web::module();
    m_ChatWidget->setSourceWhenShown(paneUrl("Chat/ChatWidget.qml"));
    // The text field helper goes on the base view's context, which the whole window publishes.
    view()->rootContext()->setContextProperty(Constants::ContextProperty::TextFieldActionsHandler,
                                              m_TextFieldActionsHandler);
    m_Footer->setSourceWhenShown(paneUrl("Footer.qml"));
    m_SecurityBar->setSourceWhenShown(paneUrl("SecurityBar.qml"));
    m_WebCollabWidget->setSourceWhenShown(paneUrl("WebCollab/WebCollabWidget.qml"));
    m_DetailsPane->setSourceWhenShown(paneUrl("LeftPane/DetailsPane.qml"));
    m_ShareControlsPane->setSourceWhenShown(paneUrl("WebCollab/ZynShareControls.qml"));
    m_VideoHeader->setSourceWhenShown(paneUrl("LeftPane/VideoHeader.qml"));
    m_ChatHeader->setSourceWhenShown(paneUrl("LeftPane/ChatHeader.qml"));
    m_NotificationsWidget->setSourceWhenShown(QUrl(QLatin1String(NotificationsWidget::Scene)));

    // The bar checks once now, then again, queued, each time the window reports its visibility.
    m_NotificationsWidget->checkIfNeedsToBeVisible();
    CHECKED_CONNECT(this, SIGNAL(windowVisible(bool, const QML::CommunicationsWindow*)), m_NotificationsWidget,
                    SLOT(checkIfNeedsToBeVisible()), Qt::QueuedConnection);
    CHECKED_CONNECT(m_NotificationsWidget, SIGNAL(resizeWindow()), this, SLOT(onUpdateWindowState()));

    // Without a session controller the window neither passes preference requests on nor hears
    // drops on a communication.
    if (Kivo::Controllers::CommsSessionController* relay =
            m_SessionManager ? m_SessionManager->commsSessionController() : nullptr) {
        CHECKED_CONNECT(this, SIGNAL(preferenceActivated(int)), relay, SIGNAL(preferenceActivated(int)));
        CHECKED_CONNECT(relay, SIGNAL(droppedOnCommunication()), this, SIGNAL(dropped()));
    }
    CHECKED_CONNECT(m_Dialpad, SIGNAL(dialpadVisibleChanged()), this, SIGNAL(dialpadVisibleChanged()));

    // The window is laid out once before it takes its cascaded place on the screen.
    onUpdateWindowState();
    Utils::WindowManager::positionCascadingWindow(this);
    // Activation always reports success.
    return true;
}

Kivo::Contacts::IContact* CommunicationsWindow::sessionContact() const
{
    return m_Session ? m_Session->getContact() : nullptr;
}

bool CommunicationsWindow::hasActiveCall() const
{
    return m_Session && m_Session->callActive();
}

// Null without a session manager or a contacts manager; otherwise the contacts manager's contact
// at index 0.
QObject* CommunicationsWindow::ownContact() const
{
    if (!m_SessionManager)
        return nullptr;
    const auto contacts = m_SessionManager->contactsManager();
    return contacts ? contacts->getContact(0) : nullptr;
}

// The executives model is offered only when contacts exist and the executives config flag is on.
QAbstractItemModel* CommunicationsWindow::executivesModel() const
{
    const Kivo::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfig() : nullptr;
    const auto contacts = m_SessionManager ? m_SessionManager->contactsManager() : Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>();
    if (!contacts || !Common::configFlag(config, Constants::ConfigItem::ExecutivesEnabled))
        return nullptr;
    return contacts->getModel(Kivo::Contacts::Contacts::Executives);
}

QAbstractItemModel* CommunicationsWindow::actionsProviderModel() const
{
    return m_ActionsProvider;
}

QObject* CommunicationsWindow::configXmlObject() const
{
    return m_ConfigXml;
}

QAbstractItemModel* CommunicationsWindow::contactModel() const
{
    return m_ContactModel;
}

QObject* CommunicationsWindow::messageModelObject() const
{
    return m_MessageModel.data();
}

QAbstractItemModel* CommunicationsWindow::smileysModel() const
{
    return m_Smileys.get();
}

QAbstractItemModel* CommunicationsWindow::participantsModel() const
{
    return m_Participants;
}

QObject* CommunicationsWindow::textFieldActionsHandlerObject() const
{
    return m_TextFieldActionsHandler;
}

QObject* CommunicationsWindow::commsSessionUiHelperObject() const
{
    return m_CommsSessionUiHelper;
}

QObject* CommunicationsWindow::dialpadObject() const
{
    // The scenes get the dial pad's scene, not the pop-up window itself.
    return m_Dialpad ? m_Dialpad->scene() : nullptr;
}

QObject* CommunicationsWindow::participantActionsProviderObject() const
{
    return m_ParticipantActionsProvider;
}

QObject* CommunicationsWindow::notificationsObject() const
{
    return m_NotificationsWidget;
}

bool CommunicationsWindow::showOwnVideo() const
{
    return m_VideoCall && m_VideoCall->isPreviewVisible();
}

// The signal goes out even when the preview does not change; the menu actions refresh their
// call-specific entries on it.
void CommunicationsWindow::setShowOwnVideo(bool show)
{
    if (!m_VideoCall)
        return;
    m_VideoCall->setPreviewVisible(show);
    emit showOwnVideoChanged();
    // Turning the preview on also hands the session's current call to videoStateChanged().
    if (show && m_Session)
        videoStateChanged(m_Session->getCall());
}

bool CommunicationsWindow::audioEnabled() const
{
    const Kivo::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfig() : nullptr;
    // Without a config, audio counts as off.
    return config && config->value(AudioItem).toBool();
}

bool CommunicationsWindow::xmppConnected() const
{
    const Kivo::Sessions::XmppSession* xmpp = m_SessionManager ? m_SessionManager->xmppSubSession() : nullptr;
    return xmpp && xmpp->getState() == Kivo::Sessions::SubSession::Connected;
}

QString CommunicationsWindow::ownName() const
{
    const auto* contact = qobject_cast<const Kivo::Contacts::IContact*>(ownContact());
    return contact ? contact->getDisplayName() : QString();
}

QString CommunicationsWindow::meetMeError() const
{
    return meetMeErrorText(m_MeetMeError);
}

void CommunicationsWindow::setMeetMeError(const QVariant&)
{
    // The scene only ever dismisses the error: whatever it writes clears it.
    m_MeetMeError = QVariant();
    emit meetMeErrorChanged();
}

// An invalid value and any value outside the switch both give an empty text.
QString CommunicationsWindow::meetMeErrorText(const QVariant& error)
{
    if (!error.isValid())
        return QString();
    switch (error.value<Kivo::MyRoom::MeetMeErrorType>()) {
    case Kivo::MyRoom::DismissParticipantFailed:
        return tr("Dismiss participant failed");
    case Kivo::MyRoom::LockConferenceFailed:
        return tr("Lock conference failed");
    case Kivo::MyRoom::UnlockConferenceFailed:
        return tr("Unlock conference failed");
    case Kivo::MyRoom::MuteParticipantFailed:
        return tr("Mute participant failed");
    case Kivo::MyRoom::UnmuteParticipantFailed:
        return tr("Unmute participant failed");
    }
    return QString();
}

// At start the panel is already visible, so setVideoPanelVisible(true) then emits nothing.
void CommunicationsWindow::setVideoPanelVisible(bool visible)
{
    if (visible == m_VideoPanelVisible)
        return;
    m_VideoPanelVisible = visible;
    emit videoPanelVisibleChanged(visible);
}

void CommunicationsWindow::setSharePanelVisible(bool visible)
{
    if (visible == m_SharePanelVisible)
        return;
    m_SharePanelVisible = visible;
    emit sharePanelVisibleChanged(visible);
}

void CommunicationsWindow::setLeftPaneVisible(bool visible)
{
    if (visible == m_LeftPaneVisible)
        return;
    m_LeftPaneVisible = visible;
    emit leftPaneVisibleChanged(visible);
}

bool CommunicationsWindow::dialpadVisible() const
{
    return m_Dialpad && m_Dialpad->isVisible();
}

void CommunicationsWindow::setDialpadVisible(bool visible)
{
    if (!m_Dialpad)
        return;
    // The pop-up is placed at the cursor within the free area of the screen under it, with the
    // scene's size once the scene exists and the widget's size before that.
    const QPoint cursor = QCursor::pos();
    const QRect area = Utils::WindowManager::availableGeometryAt(cursor);
    const QQuickItem* scene = m_Dialpad->scene();
    const QSize size = scene ? scene->size().toSize() : m_Dialpad->size();
    m_Dialpad->resize(size);
    m_Dialpad->move(CommunicationWindowDialpad::placeAt(cursor, size, area));
    // The pop-up follows the window's always-on-top choice.
    m_Dialpad->setAlwaysOnTop(m_AlwaysOnTop);
    m_Dialpad->setVisible(visible);
    if (visible) {
        m_Dialpad->raise();
        m_Dialpad->activateWindow();
    }
    // The signal goes out on every call, even when the visibility did not change.
    emit dialpadVisibleChanged();
}

void CommunicationsWindow::setVideoUpdatesEnabled(bool enabled)
{
    if (m_VideoCall)
        m_VideoCall->setUpdatesEnabled(enabled);
}

// The notification is centred in the available screen area, not on this window.
void CommunicationsWindow::showSharingNotification()
{
    WebcollabSharingNotification::showCentred(Utils::WindowManager::availableGeometry());
}

} // namespace QML
