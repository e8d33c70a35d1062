#pragma once

// What the tests of the signed-in main window stand on: the running application on the demo
// account, signed in on first use, and the user's ways into the window (clicks on its items,
// its menus, its lists' rows). Each test leaves no conversation and no message behind.

#include "Dialogs/file_dialog.h"
#include "Dialogs/message_window.h"
#include "Utils/active_comms_drag_drop_handler.h"
#include "Utils/bidi_text.h"
#include "Utils/communications_window_manager.h"
#include "Utils/desktop_opener.h"
#include "Providers/menu_action_provider.h"
#include "Utils/active_selection_handler.h"
#include "Utils/contact_selection_handler.h"
#include "Utils/timeline_selection_handler.h"
#include "Utils/windowmanager.h"
#include "common/constants.h"
#include "common/logging.h"
#include "Utils/main_window_services.h"
#include "Utils/menu_handler.h"
#include "Utils/preferences_watcher.h"
#include "Utils/blf_call_alert_handler.h"
#include "Models/error_info_model.h"
#include "Providers/default_call_action_provider.h"
#include "Providers/factory.h"
#include "Providers/media_volume_helper.h"
#include "Providers/profile_picture_helper.h"
#include "Utils/presence_helper.h"
#include "libqml/components/blf_window/blf_window.h"
#include "libqml/components/contactcard/contact_card.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "Widgets/group_name_input.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/window/qml_view.h"
#include "libqml/window/session_debug_window.h"
#include "libqml/utils/style.h"
#include "support/answer_when_shown.h"
#include "support/application_test.h"
#include "support/config_patch.h"
#include "support/desk_phone_addin.h"
#include "support/shown_windows.h"
#include "support/user_settings.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/Models/ActiveCommsFilter.h>
#include <Kivo/Models/ActiveCommsModel.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Models/ChatRoomsFilter.h>
#include <Kivo/Models/Groups.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Presence/IPresenceController.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Services/WebButtonHandler.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/MyRoom.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Tesk/Core/Logging/RecordCapture.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QDesktopWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QPushButton>
#include <QQuickItem>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace SettingsKey = Constants::SettingsKey;
using Kivo::Controllers::CommunicationSession;

// The user's ways into the window that need no test object.
namespace UserWays {
// The application menu's entry (Constants::MenuAction) chosen; its triggered() reaches the
// window as the program wires it.
bool choose(int menuAction);
// A switch of the application menu chosen so that it ends `on`.
bool turn(int menuAction, bool on);
// A click on the history's view button, then on its tab of that filter type (0 chat, 1 calls,
// 2 voice mail).
bool showHistory(QML::MainWindow* window, int filterType);
// The history's filter type as the scene reads it.
int historyFilter(const QML::MainWindow* window);
} // namespace UserWays

class MainWindowFixture : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

protected slots:
    void cleanup();

protected:
    QML::MainWindow* main();
    QQuickItem* item(const QString& name);
    bool click(const QString& name);
    // Clicks the named field until it holds the keyboard, as a user clicks again when a window
    // that came forward meanwhile took the first click's focus.
    bool clickToType(const QString& name);
    // A right click on the named item, then a click on the menu's entry of that text.
    bool chooseFromMenuOf(const QString& name, const QString& entry);
    // A click on the entry of that text in the pop-up menu that opens.
    static bool chooseFromShownMenu(const QString& entry);
    // The entries of the menu that a click with `button` on the named item opens, a greyed
    // one followed by " (disabled)"; the menu is closed again.
    QStringList menuEntriesOf(const QString& name, Qt::MouseButton button = Qt::RightButton);
    // The history row that shows the entry of that id, once shown; null when none does.
    QQuickItem* historyRow(const QString& entryId);
    // A double click on that row, found again on every frame: a fetch of the history makes
    // its rows anew.
    bool doubleClickHistoryRow(const QString& entryId);
    // A call from `from` that rings and ends unanswered: one more missed call.
    void missACall(const QString& from);
    Kivo::Contacts::IContact* contactNamed(const QString& name);
    CommunicationSession* call(const QString& name);
    // The row of the active communications that shows `session`.
    QQuickItem* activeRow(const QObject* session);
    // The active communications' row of that name once the list, which grows as it opens,
    // shows it whole; null until then.
    QQuickItem* wholeActiveRow(const QString& name);
    void endConversations();
    void selectContacts(const QStringList& names, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static Dialogs::MessageWindow* shownMessage();
    // The message's texts, and a click on its button that reads `text`.
    static QString messageText(const Dialogs::MessageWindow* message);
    static bool answer(Dialogs::MessageWindow* message, const QString& text);
};
