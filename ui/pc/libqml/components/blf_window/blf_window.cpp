/*
 * The Team Telephony window: a sorted, selectable list of monitored contacts, shown in QML. An
 * alert handler makes lines ring, and that ringing shows or raises the window according to the
 * user's settings. Closing never destroys the window; it hides it, optionally after a confirmation
 * dialog the window owns. Placement keeps it beside the main window's frame and inside the
 * available area of that frame's screen, and it is re-clamped whenever screens are added, removed
 * or resized. Reads of user settings default to true when a key is unset.
 */
#include "libqml/components/blf_window/blf_window.h"
#include "Dialogs/team_telephony_close_dialog.h"
#include "Providers/factory.h"
#include "Utils/blf_call_alert_handler.h"
#include "Utils/blf_contacts_drag_drop_handler.h"
#include "Utils/blf_selection_handler.h"
#include "Utils/communications_window_manager.h"
#include "Utils/window_manager_call_helper.h"
#include "common/assertions.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/window/qml_view.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Models/BlfContactsSort.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QQmlContext>
#include <QScreen>

namespace QML {

namespace Key = Constants::SettingsKey;

namespace {

bool userSetting(const char* key)
{
    // A missing key counts as true, so every switch read this way is on until the user turns it
    // off.
    return Kivo::Settings(Kivo::Settings::UserSettings).value(key, true).toBool();
}

bool configItem(const Kivo::Sessions::SessionManagerBase* session, int item)
{
    const Kivo::Configuration::Config* config = session ? session->getConfig() : nullptr;
    // Without a session or a configuration, the item counts as off.
    return config && config->value(item).toBool();
}

} // namespace

BlfWindow::BlfWindow(QAbstractItemModel* monitoredContacts, Kivo::Sessions::SessionManagerBase* session,
                     QObject* menuHandler, Providers::Factory* factory,
                     Utils::CommunicationsWindowManager* commsManager, bool alwaysOnTop, bool transferByDrag,
                     QWidget* parent)
    : Window(alwaysOnTop, parent)
    , m_Session(session)
    , m_MenuHandler(menuHandler)
    , m_Factory(factory)
    , m_Sort(new Kivo::Models::BlfContactsSort(this))
    , m_AllowPickup(configItem(session, PickupItem))
{
    retranslate();

    const bool byFirstName =
        Kivo::Settings(Kivo::Settings::UserSettings).value(Key::ContactListSort).toString() == QLatin1String("first name");
    m_Sort->changePrimarySortField(byFirstName ? 0 : 1);
    m_Sort->setSourceModel(monitoredContacts);
    m_Sort->sort(0, Qt::AscendingOrder);

    // The chain runs sort proxy, then selection handler, then selection model. The selection model
    // wraps the handler and is then given back to it.
    m_SelectionModel = new Kivo::Models::SelectionHandler(m_Sort, Kivo::Models::SelectionHandler::ContactItem, this);
    auto* selection = new QItemSelectionModel(m_SelectionModel, this);
    m_SelectionHandler = new Utils::BlfSelectionHandler(m_SelectionModel, selection, this);
    m_SelectionModel->setSelectionModel(selection);

    m_DragDropHandler = new Utils::BlfContactsDragDropHandler(
        session ? session->commsSessionController() : nullptr,
        session ? session->contactsManager() : Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>(), transferByDrag,
        this);
    m_AlertHandler = new Utils::BlfCallAlertHandler(monitoredContacts, this);
    // The handler is initialized before followIncomingRinger, which connects the call helper's
    // signals to it.
    m_AlertHandler->initialize();
    // The team ring keeps quiet while the user's own ringer sounds.
    followIncomingRinger(commsManager ? commsManager->getCallHelper() : nullptr);
    CHECKED_CONNECT(m_AlertHandler, SIGNAL(blfAlert(bool)), SLOT(onAlertWindow(bool)));
    const auto followScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &BlfWindow::repositionOnDesktopResized);
    };
    for (QScreen* screen : QGuiApplication::screens())
        followScreen(screen);
    // A new screen is watched like the existing ones, and the window is re-clamped at once.
    connect(qApp, &QGuiApplication::screenAdded, this, [this, followScreen](QScreen* screen) {
        followScreen(screen);
        repositionOnDesktopResized();
    });
    // The connection is queued, so the reposition runs from the event loop after the removal
    // signal has returned, not in the middle of it.
    connect(qApp, &QGuiApplication::screenRemoved, this, &BlfWindow::repositionOnDesktopResized, Qt::QueuedConnection);

    QQmlContext* context = view()->rootContext();
    context->setContextProperty(QStringLiteral("blfSelectionModel"), m_SelectionModel);
    context->setContextProperty(QStringLiteral("blfSelectionHandler"), m_SelectionHandler);
    context->setContextProperty(QStringLiteral("blfContactsDragDropHandler"), m_DragDropHandler);
    // The context properties are set before the scene loads so that its bindings find them.
    loadQML(Scene);
}

BlfWindow::~BlfWindow()
{
    // The dialog has no parent, so the window deletes it. A QPointer that is already null makes
    // this a no-op.
    delete m_CloseDialog;
}

BlfWindow* BlfWindow::createBeside(const QRect& frame, Kivo::Sessions::SessionManagerBase* session,
                                   QObject* menuHandler, Providers::Factory* factory,
                                   Utils::CommunicationsWindowManager* commsManager)
{
    ASSERT_RETURN_VALUE(session, nullptr);
    QAbstractItemModel* monitored = session->contactsManager()->getModel(Kivo::Contacts::Contacts::Monitored);
    auto* window = new BlfWindow(monitored, session, menuHandler, factory, commsManager,
                                 userSetting(Key::TeamTelephonyWindowAlwaysOnTop),
                                 configItem(session, TransferByDragItem), nullptr);
    // Placing must come before applySettings: placeBeside does nothing once the window is visible,
    // and applySettings may show it.
    window->placeBeside(frame);
    window->applySettings();
    return window;
}

Dialogs::TeamTelephonyCloseDialog* BlfWindow::closeDialog() const
{
    return m_CloseDialog;
}

bool BlfWindow::followIncomingRinger(QObject* callHelper)
{
    if (!callHelper)
        return false;
    const bool playing = CHECKED_CONNECT(callHelper, SIGNAL(playingIncomingCallAlert()), m_AlertHandler,
                                         SLOT(incomingCallRingerPlaying()));
    const bool stopping = CHECKED_CONNECT(callHelper, SIGNAL(stoppingIncomingCallAlert()), m_AlertHandler,
                                          SLOT(incomingCallRingerStopped()));
    // True only when both connections are made; a null helper gives false and connects nothing.
    return playing && stopping;
}

void BlfWindow::retranslate()
{
    setTitle(tr("Team Telephony"));
}

QSize BlfWindow::minimumWindowSize() const
{
    // 6 rows of 26 give a 250×156 minimum; the maximum is 20 rows, 250×520.
    return QSize(WindowWidth, MinimumRows * RowHeight);
}

QSize BlfWindow::maximumWindowSize() const
{
    return QSize(WindowWidth, MaximumRows * RowHeight);
}

void BlfWindow::applySettings()
{
    m_AlertHandler->preferencesChanged();
    if (userSetting(Key::ShowTeamTelephonyWindow))
        show();
    else
        hide();
    setAlwaysOnTop(userSetting(Key::TeamTelephonyWindowAlwaysOnTop));
}

void BlfWindow::hideWindow()
{
    // Storing false keeps the window hidden through later applySettings calls, which the settings
    // dialog and createBeside also run.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Key::ShowTeamTelephonyWindow, false);
    applySettings();
}

void BlfWindow::handleCloseWindowEvent()
{
    // With confirmation turned off, closing hides at once. Otherwise an open dialog is brought
    // forward again rather than duplicated, and accepting it hides the window.
    if (!userSetting(Key::CloseTeamTelephonyWindow)) {
        hideWindow();
        return;
    }
    if (m_CloseDialog) {
        m_CloseDialog->showAndActivate();
        return;
    }
    m_CloseDialog = new Dialogs::TeamTelephonyCloseDialog(userSetting(Key::TeamTelephonyWindowAlwaysOnTop), nullptr);
    CHECKED_CONNECT(m_CloseDialog, SIGNAL(accepted()), this, SLOT(hideWindow()));
    m_CloseDialog->showAndActivate();
}

void BlfWindow::closeEvent(QCloseEvent* event)
{
    // The window only ever hides: it keeps following the lines while closed.
    event->ignore();
    handleCloseWindowEvent();
}

void BlfWindow::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+W and Ctrl+M both go through the same close path as the title bar's close button.
    if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_W || event->key() == Qt::Key_M)) {
        handleCloseWindowEvent();
        return;
    }
    Window::keyPressEvent(event);
}

void BlfWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Window::changeEvent(event);
}

void BlfWindow::onAlertWindow(bool alert)
{
    // When the alert ends, the window goes away unless the user has chosen to keep it shown.
    if (!alert) {
        if (!userSetting(Key::ShowTeamTelephonyWindow))
            hide();
        return;
    }
    // A visible window follows the bring-to-front setting; a hidden one follows the
    // open-when-ringing setting.
    const bool wanted = isVisible() ? userSetting(Key::BringTeamTelephonyWindowToFrontWhenRings)
                                    : userSetting(Key::OpenTeamTelephonyWindowWhenLineRings);
    if (wanted)
        showAndActivate();
}

QRect BlfWindow::availableGeometry() const
{
    // The screen under the main frame's centre is used, falling back to the primary screen, and to
    // an empty rect if there is no screen at all.
    QScreen* screen = m_MainFrame.isValid() ? QGuiApplication::screenAt(m_MainFrame.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint BlfWindow::clampedPosition(const QPoint& position, const QSize& size, const QRect& available)
{
    // The area's own edges: a screen beside or above the primary one does not start at 0.
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    QPoint clamped = position;
    // The right edge is checked before the left one, so a window wider than the area ends up flush
    // with the area's left edge.
    if (clamped.x() + size.width() > right)
        clamped.setX(right - size.width());
    if (clamped.x() < available.x())
        clamped.setX(available.x());
    if (clamped.y() + size.height() > bottom)
        clamped.setY(bottom - size.height());
    if (clamped.y() < available.y())
        clamped.setY(available.y());
    return clamped;
}

QPoint BlfWindow::besidePosition(const QRect& frame, const QSize& size, const QRect& available)
{
    // frame.right() is the last pixel column, so +1 starts just past the frame. For a frame
    // (0,0,800,600) and an area 1000 wide, x is 800; 800+250 exceeds 1000, so x becomes -250, and
    // clamping moves it to 0.
    QPoint position(frame.right() + 1, frame.top());
    if (position.x() + size.width() > available.x() + available.width())
        position.setX(frame.left() - size.width());
    return clampedPosition(position, size, available);
}

void BlfWindow::placeBeside(const QRect& frame)
{
    // The frame is stored first because availableGeometry picks the screen from it.
    m_MainFrame = frame;
    placeBeside(frame, availableGeometry());
}

void BlfWindow::placeBeside(const QRect& frame, const QRect& available)
{
    if (isVisible())
        return;
    m_MainFrame = frame;
    move(besidePosition(frame, frameGeometry().size(), available));
}

void BlfWindow::repositionOnDesktopResized()
{
    move(clampedPosition(pos(), frameGeometry().size(), availableGeometry()));
}

void BlfWindow::setWindowHeight(int height)
{
    resize(width(), height);
    // Only the vertical position is clamped after the resize; x stays where the user left it.
    move(x(), clampedPosition(pos(), frameGeometry().size(), availableGeometry()).y());
}

void BlfWindow::moveSelection(bool up)
{
    m_SelectionHandler->moveSelection(up);
}

void BlfWindow::changePrimarySortField(int field)
{
    m_Sort->changePrimarySortField(field);
}

void BlfWindow::pickupBlfCall(QObject* contact)
{
    if (!m_Factory || !contact)
        return;
    using Kivo::Actions::Action;
    // A fresh provider is made for each pickup and deleted at the end. Answering on the computer
    // is preferred when it is enabled; otherwise the phone answer action is triggered whenever it
    // exists.
    Kivo::Actions::Provider* provider = m_Factory->createActionsProvider(nullptr, true);
    provider->setAcceptedActions({Action::AnswerCall, Action::AnswerCallFromPhone}, true);
    provider->setActionSource(contact);
    const Action* answer = provider->getActionById(Action::AnswerCall);
    if (!answer || !answer->isEnabled())
        answer = provider->getActionById(Action::AnswerCallFromPhone);
    if (answer)
        provider->triggerAction(answer->getId());
    delete provider;
}

QString BlfWindow::getBlfAlertedContactTooltip(int blfContactId) const
{
    const Kivo::Contacts::BlfController* blf = m_Session ? m_Session->getBlfController() : nullptr;
    // The caller's name is shown only when the configuration enables it; otherwise the tooltip is
    // empty.
    if (!blf || !configItem(m_Session, CallerNameItem))
        return QString();
    return blf->getBlfRemoteCallerName(blfContactId);
}

} // namespace QML
