// The participants pane, the contact search and the window's pop-up menus.
#include "libqml/components/communications_window/communications_window.h"

#include "Providers/factory.h"
#include "Providers/profile_picture_helper.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "Utils/myroom_helper.h"
#include "Utils/participant_menu_actions.h"
#include "Utils/participant_selection_handler.h"
#include "Utils/text_field_actions_handler.h"
#include "Utils/windowmanager.h"
#include "common/assertions.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/window/qml_view.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/Properties.h>
#include <Kivo/Data/CommsSessionParticipant.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Models/CommsSessionParticipantsSort.h>
#include <Kivo/Models/Helper.h>
#include <Kivo/Models/SearchFilter.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/MyRoom/MeetMeVyxActionsHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMenu>
#include <QQmlContext>

#include <algorithm>
#include <iterator>

namespace QML {

namespace {

using Kivo::Data::CommsSessionParticipant;

// Indices of flags read with Common::configFlag from the session manager's configuration; every
// caller in this file passes a null configuration when there is no session manager.
enum ConfigItem
{
    // The rooms' audio runs on the service's conference bridge, which the owner moderates.
    RoomsUseQvd = 61,
    // Tells getMyRoomInfo whether the helper leaves out the moderator PIN.
    MyRoomModeratorPinHidden = 63
};

// Loaded into the participants pane only after setParticipants has set its context properties, so
// the scene sees them as it is created.
constexpr const char* ParticipantsScene = "qrc:/windows/CommunicationsWindow/LeftPane/ParticipantsPane.qml";

} // namespace

// Puts a new participants model behind the sort proxy and the pane's model, then rebuilds the
// selection and reloads the scene. Passing the model that is already in place returns early, so
// the current selection and scene are kept.
void CommunicationsWindow::setParticipants(Kivo::Models::CommsSessionParticipants* model)
{
    ASSERT_RETURN(m_Session);
    ASSERT_RETURN(model && m_ParticipantsSort && m_Participants);
    if (qobject_cast<Kivo::Models::CommsSessionParticipants*>(m_ParticipantsSort->sourceModel()) == model)
        return;
    m_ParticipantsSort->setSourceModel(model);
    // Sorted ascending on column 0 before m_Participants takes the proxy, so the pane gets its
    // rows already in order.
    m_ParticipantsSort->sort(0, Qt::AscendingOrder);
    m_Participants->setSourceModel(m_ParticipantsSort);
    emit participantsChanged();

    // Another conversation's list (a chat grown into a group) starts with a selection of its own.
    QItemSelectionModel* previous = m_Participants->selectionModel();
    // The handler is deleted first, while the selection model it was built on still exists; on the
    // first call previous may be null, which delete ignores.
    delete m_ParticipantSelectionHandler;
    delete previous;
    auto* selection = new QItemSelectionModel(m_Participants, this);
    // The new selection model is parented to the window and handed to m_Participants only after
    // the handler exists.
    m_ParticipantSelectionHandler = new Utils::ParticipantSelectionHandler(m_Participants, selection, this);
    m_Participants->setSelectionModel(selection);

    // Context properties must be set before setSource below, which rebuilds the scene so its
    // bindings pick up the new handler.
    QQmlContext* context = m_ParticipantsPane->rootContext();
    context->setContextProperty(QStringLiteral("participantSelectionHandler"), m_ParticipantSelectionHandler);
    context->setContextProperty(QStringLiteral("participantActions"), m_ParticipantMenuActions);
    m_ParticipantsPane->setSource(QUrl(QLatin1String(ParticipantsScene)));

    // A null configuration is passed when there is no session manager; the flag is read either
    // way.
    const Kivo::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfig() : nullptr;
    // Moderation wiring applies to the user's own room, or to a room the user owns when the
    // RoomsUseQvd flag is set.
    if (m_Session->isOwnMyRoomSession() || (Common::configFlag(config, RoomsUseQvd) && m_Session->isSessionOwner())) {
        CHECKED_CONNECT(model, SIGNAL(errorReceived(Kivo::MyRoom::MeetMeErrorType)),
                        SLOT(onMeetMeErrorReceived(Kivo::MyRoom::MeetMeErrorType)));
        if (m_ParticipantMenuActions) {
            // Hands over the handler the model has now, then follows later replacements through
            // vyxActionsHandlerChanged.
            m_ParticipantMenuActions->setMeetMeVyxActionsHandler(model->getMeetMeVyxActionsHandler());
            CHECKED_CONNECT(model, SIGNAL(vyxActionsHandlerChanged(Kivo::MyRoom::MeetMeVyxActionsHandler*)),
                            m_ParticipantMenuActions,
                            SLOT(setMeetMeVyxActionsHandler(Kivo::MyRoom::MeetMeVyxActionsHandler*)));
        }
    }
    // Set whether or not the moderation branch ran, so the menu actions work on the newest model.
    if (m_ParticipantMenuActions)
        m_ParticipantMenuActions->setParticipantsModel(model);
}

// Room text for the session contact from MyRoomHelper, with both configuration flags passed
// through; empty when there is no contact.
QString CommunicationsWindow::getMyRoomInfo()
{
    const Kivo::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfig() : nullptr;
    const bool moderatorPinHidden = Common::configFlag(config, MyRoomModeratorPinHidden);
    const bool roomsUseQvd = Common::configFlag(config, RoomsUseQvd);
    const Kivo::Contacts::IContact* contact = sessionContact();
    return contact ? Utils::MyRoomHelper::myRoomInfoText(contact, moderatorPinHidden, roomsUseQvd, true) : QString();
}

void CommunicationsWindow::searchTextChanged(const QString& text)
{
    // m_ContactModel is created by ActivateCall; before that, typed text is only logged.
    if (!m_ContactModel) {
        LOG_ERROR << "Searching without m_SearchFilter.";
        return;
    }
    // Typed text is matched as it stands: a number such as "+4930" or "(030" is no pattern.
    m_ContactModel->setSearchText(text);
}

QStringList CommunicationsWindow::contactNumberChoices(int contactId) const
{
    const auto contacts = m_SessionManager ? m_SessionManager->contactsManager()
                                           : Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>();
    // A negative id, no session manager or no contacts manager all fall through to
    // numberChoices(nullptr), which returns an empty list.
    return numberChoices(contacts && contactId >= 0 ? contacts->getContact(contactId) : nullptr);
}

// Lists the contact's address first, unless its user part already appears in the work, mobile or
// home number, and then each labelled number that is not empty. For "sip:1234@host" the user part
// is "1234". A work number "+49 30 1234" contains it, so the address is left out and the list
// starts with "Work: +49 30 1234".
QStringList CommunicationsWindow::numberChoices(const Kivo::Contacts::IContact* contact)
{
    if (!contact)
        return {};
    using Kivo::Contacts::Properties::Key;
    const auto number = [contact](Key key) { return contact->getProperty(key).toString().trimmed(); };
    const QString address = contact->getAddress().trimmed();
    QString user = address;
    // The scheme is removed case-insensitively and the part before the first '@' is kept; an
    // address without '@' stays whole.
    if (user.startsWith(QLatin1String("sip:"), Qt::CaseInsensitive))
        user = user.mid(4);
    user = user.section(QLatin1Char('@'), 0, 0);
    QStringList choices;
    const Key phoneKeys[] = {Key::WorkNumber, Key::MobileNumber, Key::HomeNumber};
    // An empty user part never counts as contained, because every string contains the empty
    // string.
    const bool numberHoldsAddress =
        !user.isEmpty() && std::any_of(std::begin(phoneKeys), std::end(phoneKeys), [&](Key key) {
            return number(key).contains(user, Qt::CaseInsensitive);
        });
    if (!address.isEmpty() && !numberHoldsAddress)
        choices.append(address);
    const QString separator = QStringLiteral(": ");
    const struct
    {
        Key key;
        // Marked with QT_TR_NOOP and translated through tr() where used. %1 takes the separator
        // and %2 the number, so a translation can move the separator.
        const char* label;
    } numbers[] = {{Key::WorkNumber, QT_TR_NOOP("Work%1%2")},
                   {Key::Extension, QT_TR_NOOP("Extension%1%2")},
                   {Key::MobileNumber, QT_TR_NOOP("Mobile%1%2")},
                   {Key::HomeNumber, QT_TR_NOOP("Personal%1%2")}};
    for (const auto& entry : numbers) {
        const QString value = number(entry.key);
        if (!value.isEmpty())
            choices.append(tr(entry.label).arg(separator, value));
    }
    return choices;
}

void CommunicationsWindow::addParticipantClicked(const QString& number, int contactId)
{
    // Only passes the number and contact id on with the current session; whoever listens to
    // addParticipant does the adding.
    emit addParticipant(m_Session, number, contactId);
}

void CommunicationsWindow::primarySortFieldChanged()
{
    if (m_ParticipantsSort)
        m_ParticipantsSort->changePrimarySortField(Kivo::Models::Helper::primarySortFieldFromSettings());
    // Emitted even without a sort proxy, so the own name is read again in every case.
    emit ownNameChanged();
}

void CommunicationsWindow::showParticipantPopupMenu(const QList<QObject*>& participants)
{
    if (!m_Session || !m_ParticipantMenuActions)
        return;
    QList<CommsSessionParticipant*> selected;
    // Objects that are not session participants are dropped, so a mixed list gives a shorter
    // selection and an empty one still opens the menu.
    for (QObject* object : participants) {
        if (auto* participant = qobject_cast<CommsSessionParticipant*>(object))
            selected.append(participant);
    }
    openMenu(m_ParticipantMenuActions->addParticipantMenuActions(m_Session, selected));
}

void CommunicationsWindow::showOwnParticipantPopupMenu(const QString& selectedText)
{
    if (!m_Session || !m_ParticipantMenuActions)
        return;
    // A new menu on each call. The emit below reports it shown, and its queued destroyed signal
    // reports the change again once it is gone.
    m_OwnParticipantMenu = new QMenu;
    m_ParticipantMenuActions->addOwnParticipantMenuActions(m_OwnParticipantMenu, m_Session, selectedText);
    CHECKED_CONNECT(m_OwnParticipantMenu, SIGNAL(destroyed()), this, SIGNAL(ownParticipantMenuVisibleChanged()),
                    Qt::QueuedConnection);
    emit ownParticipantMenuVisibleChanged();
    openMenu(m_OwnParticipantMenu);
}

void CommunicationsWindow::showOptionsMenu()
{
    // With no menu actions or no menu, the visibility signal is still emitted and null is passed
    // to openMenu.
    m_OptionsMenu = m_MenuActions ? m_MenuActions->createOptionsMenu() : nullptr;
    if (m_OptionsMenu)
        CHECKED_CONNECT(m_OptionsMenu, SIGNAL(destroyed()), this, SIGNAL(optionsMenuVisibleChanged()),
                        Qt::QueuedConnection);
    emit optionsMenuVisibleChanged();
    openMenu(m_OptionsMenu);
}

void CommunicationsWindow::openTextFieldMenu()
{
    if (!m_TextFieldActionsHandler)
        return;
    auto* menu = new QMenu;
    menu->addActions(m_TextFieldActionsHandler->createMenu(menu, false));
    openMenu(menu);
}

QMenu* CommunicationsWindow::callClassificationsMenu()
{
    // Returns a new menu without a parent on each call; the caller fills it, and a chosen entry
    // sets the session's call classification.
    auto* menu = new QMenu;
    connect(menu, &QMenu::triggered, this, &CommunicationsWindow::callClassificationsMenuTriggered);
    return menu;
}

void CommunicationsWindow::callClassificationsMenuTriggered(QAction* action)
{
    if (!action || !m_Session)
        return;
    const QString data = action->data().toString();
    // The action's data is preferred; an action without data uses its visible text as the
    // classification.
    m_Session->setCurrentCallSecurityClassification(data.isEmpty() ? action->text() : data);
}

void CommunicationsWindow::showParticipantMouseOver(const QVariant& participant)
{
    // Cards are shown only for the active window, and each hover replaces the previous card.
    if (QApplication::activeWindow() != this)
        return;
    auto* shown = qobject_cast<CommsSessionParticipant*>(participant.value<QObject*>());
    if (!shown)
        return;
    const QPoint cursor = QCursor::pos();
    const QRect area = Utils::WindowManager::availableGeometryAt(cursor);

    if (m_ParticipantMouseOver)
        m_ParticipantMouseOver->deleteLater();
    // A tool tip of the window's own: it goes with the window.
    m_ParticipantMouseOver = new ContactMouseOver(m_Factory, this);
    m_ParticipantMouseOver->activate();
    m_ParticipantMouseOver->setOwner(this);
    m_ParticipantMouseOver->rootContext()->setContextProperty(
        QStringLiteral("profilePictureHelper"), m_Factory ? m_Factory->profilePictureHelper() : nullptr);
    m_ParticipantMouseOver->setContact(shown->getContact());
    m_ParticipantMouseOver->setAffiliation(shown->getChatAffiliation());
    // Follows later affiliation changes; destroying either the participant or the card removes the
    // connection.
    connect(shown, &CommsSessionParticipant::chatAffiliationChanged, m_ParticipantMouseOver.data(),
            &ContactMouseOver::setAffiliation);
    m_ParticipantMouseOver->move(participantCardPosition(m_ParticipantMouseOver->size(), cursor, area));
    m_ParticipantMouseOver->show();
}

// Places the card CursorMargin right of the cursor. It flips to the left of the cursor if it would
// pass the area's right edge, and above the cursor if it would pass the bottom. With an area at
// 0,0 of 1920x1080, a 300x200 card and the cursor at (1800, 1000), x becomes 1800-300-CursorMargin
// and y becomes 800.
QPoint CommunicationsWindow::participantCardPosition(const QSize& card, const QPoint& cursor, const QRect& area)
{
    // The area's far edges, not its size: a screen right of or below another starts past 0.
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    QPoint place(cursor.x() + ContactMouseOver::CursorMargin, cursor.y());
    if (cursor.x() + ContactMouseOver::CursorMargin + card.width() > right)
        place.setX(cursor.x() - card.width() - ContactMouseOver::CursorMargin);
    if (cursor.y() + card.height() > bottom)
        place.setY(cursor.y() - card.height());
    return place;
}

void CommunicationsWindow::hideParticipantMouseOver()
{
    if (m_ParticipantMouseOver)
        m_ParticipantMouseOver->deleteLater();
    // With no card shown, only the pointer is reset.
    m_ParticipantMouseOver = nullptr;
}

void CommunicationsWindow::triggerParticipantAction(const QVariant& participant, int actionId)
{
    auto* chosen = qobject_cast<CommsSessionParticipant*>(participant.value<QObject*>());
    if (!chosen || !m_ParticipantActionsProvider)
        return;
    // The source is set before the action runs, so the action applies to the chosen participant's
    // contact.
    m_ParticipantActionsProvider->setActionSource(chosen->getContact());
    m_ParticipantActionsProvider->triggerAction(actionId);
}

} // namespace QML
