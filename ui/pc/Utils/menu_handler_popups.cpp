// The menus of what the user has selected in the main window: contacts, history entries,
// active communications, or contacts and active communications together.
#include "Utils/menu_handler.h"

#include "Providers/factory.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "Utils/actions_helper.h"
#include "Utils/bidi_text.h"
#include "Utils/communications_window_manager.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QAction>
#include <QMenu>
#include <QSet>

namespace Utils {

namespace {

using Kivo::Contacts::IContact;
using Kivo::Contacts::IGroup;
using Kivo::Models::TimelineEntry;
using Kivo::Models::TimelineEntryVoiceMail;
using MenuActions = Utils::Actions::CommunicationsWindowMenuActions;

// The same item numbers that getButtonEnabled reads, so a call button and this popup agree on
// which entries the button already offers.
enum ConfigItem
{
    TransferNewButton = 156,
    ConferenceNewButton = 157,
    ParkButton = 158
};

bool isReservedGroup(const IGroup* group)
{
    // All-contacts and favourites are never listed in the add or remove submenus.
    return group->getId() == IGroup::AllContactsId || group->getId() == IGroup::FavoritesId;
}

// Groups may change only for contacts of the user's own list.
bool isStoredContact(const QObject* object)
{
    const auto* contact = qobject_cast<const IContact*>(object);
    // Anything that is not a contact gives false.
    return contact && contact->isStored() && !contact->isTemporary();
}

QAction* insertEntry(QMenu* menu, QAction* before, const QString& text)
{
    auto* entry = new QAction(text, menu);
    // QWidget::insertAction appends when before is null.
    menu->insertAction(before, entry);
    return entry;
}

QAction* insertSeparator(QMenu* menu, QAction* before)
{
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(before, separator);
    return separator;
}

} // namespace

bool MenuHandler::isMixedSelection() const
{
    // True only when both composites exist and both hold at least one source.
    return m_ContactSelection && m_ActiveComms && !m_ContactSelection->sources().isEmpty() &&
           !m_ActiveComms->sources().isEmpty();
}

void MenuHandler::showPopupMenu(bool fromHistory, bool hasMissed)
{
    LOG_DEBUG << "showPopupMenu " << fromHistory << " " << hasMissed;
    // A history selection never builds the mixed menu.
    if (!fromHistory && isMixedSelection()) {
        showMixedPopupMenu();
        return;
    }
    prepareProvider();
    m_Provider->setActionSource(m_ContactSelection);
    ActionsHelper helper(m_Contacts, m_CommsSessionController, m_Factory);
    // Marks where the contact's own entries begin; it leaves the menu with the build.
    QAction placeholder;
    const int kind = fromHistory ? HistorySelection : ContactSelection;
    // kind tells the helper and the group code whether the selection comes from history or from
    // contacts.
    QMenu* menu = helper.createMenu(m_Provider, &placeholder, kind);
    m_PopUpMenu = menu;
    if (!fromHistory)
        addGroupEntries(menu, &placeholder, kind);
    // The timeline entries go at the top. When the engine gave no entries at all, the placeholder
    // is added as the only anchor for them.
    QAction* before = menu->actions().isEmpty() ? &placeholder : menu->actions().first();
    if (menu->actions().isEmpty())
        menu->addAction(&placeholder);
    addCustomTimeLineActionsToMenu(menu, hasMissed, before);
    // Removed before the function returns, because the placeholder is a local.
    menu->removeAction(&placeholder);
    CHECKED_CONNECT(menu, SIGNAL(destroyed()), this, SIGNAL(popUpMenuVisibleChanged()), Qt::QueuedConnection);
    emit popUpMenuVisibleChanged();
    hand(menu);
}

void MenuHandler::addCustomTimeLineActionsToMenu(QMenu* menu, bool hasMissed, QAction* before)
{
    // Reads the selection back from the provider, which showPopupMenu has just set to the contact
    // selection.
    const auto* selection = qobject_cast<const Kivo::Actions::ContactSourceComposite*>(m_Provider->getActionSource());
    const QList<QObject*> sources = selection ? selection->sources() : QList<QObject*>();
    if (sources.isEmpty())
        return;
    auto* firstVoiceMail = qobject_cast<TimelineEntryVoiceMail*>(sources.first());
    // Judged by the first source alone: a selection that starts with a voicemail counts as several
    // voicemails whenever it holds more than one entry.
    const bool voiceMail = firstVoiceMail && firstVoiceMail->getType() == TimelineEntry::VoiceMail;
    const bool severalVoiceMails = voiceMail && sources.size() > 1;
    if (voiceMail && !severalVoiceMails) {
        // A fax gets Open; a playing message gets Pause; any other message gets Play, which is
        // disabled when the media cannot be played.
        if (firstVoiceMail->getSubType() == TimelineEntry::Fax) {
            CHECKED_CONNECT(insertEntry(menu, before, tr("Open")), &QAction::triggered, firstVoiceMail,
                            &TimelineEntryVoiceMail::openFaxMessage);
        } else if (firstVoiceMail->getMediaState() == TimelineEntryVoiceMail::Playing) {
            CHECKED_CONNECT(insertEntry(menu, before, tr("Pause")), &QAction::triggered, firstVoiceMail,
                            &TimelineEntryVoiceMail::pauseMedia);
        } else {
            QAction* play = insertEntry(menu, before, tr("Play"));
            play->setEnabled(firstVoiceMail->getMediaState() != TimelineEntryVoiceMail::NotPlayable);
            CHECKED_CONNECT(play, &QAction::triggered, firstVoiceMail, &TimelineEntryVoiceMail::playMedia);
        }
        // Offered only when the entry is not already counted as missed.
        if (!hasMissed) {
            CHECKED_CONNECT(insertEntry(menu, before, tr("Mark as New")), &QAction::triggered, firstVoiceMail,
                            &TimelineEntry::voiceMailUnRead);
        }
        // Queued, so the save runs after the menu's trigger handling has returned.
        CHECKED_CONNECT(insertEntry(menu, before, tr("Save As...")), &QAction::triggered, firstVoiceMail,
                        &TimelineEntryVoiceMail::saveMedia, Qt::QueuedConnection);
        CHECKED_CONNECT(insertEntry(menu, before, tr("Delete")), &QAction::triggered, this,
                        &MenuHandler::deleteVoiceMails);
    } else if (severalVoiceMails) {
        QAction* viewed = insertEntry(menu, before, tr("Mark Selected Viewed"));
        QAction* unread = insertEntry(menu, before, tr("Mark Selected New"));
        CHECKED_CONNECT(insertEntry(menu, before, tr("Delete Selected")), &QAction::triggered, this,
                        &MenuHandler::deleteVoiceMails);
        // Each source is wired to the same two entries, so one click marks all of them.
        for (QObject* source : sources) {
            // Entries that are not history entries cannot be marked; the connect says so.
            CHECKED_CONNECT(viewed, SIGNAL(triggered()), source, SIGNAL(voiceMailRead()));
            CHECKED_CONNECT(unread, SIGNAL(triggered()), source, SIGNAL(voiceMailUnRead()));
        }
    }
    if (hasMissed && !severalVoiceMails) {
        const QList<QAction*> entries = menu->actions();
        // For a voicemail, Mark as Viewed goes second, after Open, Pause or Play; otherwise it
        // goes first. Where the menu is shorter, before is used.
        QAction* markBefore = voiceMail ? entries.value(1, before) : entries.value(0, before);
        auto* viewed = new QAction(tr("Mark as Viewed"), menu);
        menu->insertAction(markBefore, viewed);
        if (!voiceMail)
            insertSeparator(menu, markBefore);
        // Each source is wired by its own type: voicemails are marked read, chats have their
        // unread messages dismissed, and calls have their missed count reset. Other entry types,
        // and sources that are not timeline entries, get nothing.
        for (QObject* source : sources) {
            auto* entry = qobject_cast<TimelineEntry*>(source);
            if (!entry)
                continue;
            if (voiceMail)
                connect(viewed, &QAction::triggered, entry, &TimelineEntry::voiceMailRead);
            else if (entry->getType() == TimelineEntry::ChatEntry)
                connect(viewed, &QAction::triggered, entry, &TimelineEntry::dismissUnreadMessages);
            else if (entry->getType() == TimelineEntry::Call)
                connect(viewed, &QAction::triggered, entry, &TimelineEntry::resetMissedCalls);
        }
    }
    // Between these entries and the engine's; a menu does not open with a separator.
    if (menu->actions().value(0) != before)
        insertSeparator(menu, before);
}

void MenuHandler::addGroupEntries(QMenu* menu, QAction* before, int kind)
{
    const auto* selection = qobject_cast<const Kivo::Actions::ContactSourceComposite*>(m_Provider->getActionSource());
    QList<QObject*> sources = selection ? selection->sources() : QList<QObject*>();
    // The busy-lamp-field menu's source is the contact itself.
    if (!selection && qobject_cast<IContact*>(m_Provider->getActionSource()))
        sources.append(m_Provider->getActionSource());
    // Nothing is added when there are no sources or no contacts manager.
    if (sources.isEmpty() || !m_Contacts)
        return;
    // A single selected contact gets per-contact submenus, but only when it is a stored contact.
    if (sources.size() == 1) {
        if (isStoredContact(sources.first()))
            addSingleContactGroupEntries(menu, before, qobject_cast<const IContact*>(sources.first()));
        return;
    }
    // With several sources, the group entries need at least one group and need every selected
    // contact to be stored. History entries that are not contacts do not block them.
    if (m_Contacts->groups().isEmpty())
        return;
    for (const QObject* source : qAsConst(sources)) {
        if (qobject_cast<const IContact*>(source) && !isStoredContact(source))
            return;
    }
    addSeveralContactsGroupEntries(menu, before, sources, kind);
}

void MenuHandler::addSingleContactGroupEntries(QMenu* menu, QAction* before, const IContact* contact)
{
    // Parented to the menu: they go with it, however often the menu is opened.
    auto* add = new QMenu(tr("Add to Group"), menu);
    auto* remove = new QMenu(tr("Remove from Group"), menu);
    menu->insertMenu(before, add);
    menu->insertMenu(before, remove);
    const QList<int> memberOf = contact->groupIds();
    // When the list is read-only, both submenus are still shown, but they are empty and so
    // disabled.
    if (!m_Contacts->isReadOnly()) {
        for (const IGroup* group : m_Contacts->groups()) {
            if (isReservedGroup(group))
                continue;
            const bool member = memberOf.contains(group->getId());
            auto* entry = new QAction(menu);
            entry->setIconText(BidiText::isolated(group->getName()));
            entry->setText(BidiText::isolated(group->getName()));
            // The group id in the action's data and the contact id in the action's property are
            // what the factory's slots act on.
            entry->setData(group->getId());
            entry->setProperty(Constants::ActionProperty::ContactId, contact->getId());
            (member ? remove : add)->addAction(entry);
            if (m_Factory) {
                // Each group sits in the submenu that matches this contact's membership; without a
                // factory, the entries are shown but do nothing.
                CHECKED_CONNECT(entry, SIGNAL(triggered()), m_Factory.data(),
                                member ? SLOT(removeFromGroupTriggered()) : SLOT(addToGroupTriggered()));
            }
        }
    }
    add->setEnabled(!add->isEmpty());
    remove->setEnabled(!remove->isEmpty());
}

void MenuHandler::addSeveralContactsGroupEntries(QMenu* menu, QAction* before, const QList<QObject*>& sources,
                                                 int kind)
{
    // The union of all the selected contacts' groups. For example, with A in group 1 and B in
    // group 2, groups 1 and 2 go under Remove and group 3 under Add.
    QSet<int> memberOf;
    for (const QObject* source : sources) {
        if (const auto* contact = qobject_cast<const IContact*>(source)) {
            for (int id : contact->groupIds())
                memberOf.insert(id);
        }
    }
    const bool readOnly = m_Contacts->isReadOnly();
    if (!readOnly) {
        auto* add = new QMenu(tr("Add to Group"), menu);
        auto* remove = new QMenu(tr("Remove from Group"), menu);
        for (const IGroup* group : m_Contacts->groups()) {
            if (isReservedGroup(group))
                continue;
            const bool member = memberOf.contains(group->getId());
            auto* entry = new QAction(BidiText::isolated(group->getName()), menu);
            entry->setData(group->getId());
            (member ? remove : add)->addAction(entry);
            // The handler's own slots read the group id from the sender's data and pass it on
            // through the add and remove signals.
            CHECKED_CONNECT(entry, SIGNAL(triggered()), this,
                            member ? SLOT(removeContactsFromGroupTriggered()) : SLOT(addContactsToGroupTriggered()));
        }
        add->setEnabled(!add->isEmpty());
        remove->setEnabled(!remove->isEmpty());
        menu->insertMenu(before, add);
        menu->insertMenu(before, remove);
    }
    // The separator and Delete Contacts are still added for a read-only list; the delete entry is
    // then disabled.
    insertSeparator(menu, before);
    // History selections are not offered Delete Contacts.
    if (kind != HistorySelection) {
        QAction* removeContacts = insertEntry(menu, before, tr("Delete Contacts"));
        removeContacts->setEnabled(!readOnly);
        connect(removeContacts, &QAction::triggered, this, &MenuHandler::removeContactsTriggered);
    }
}

void MenuHandler::showMixedPopupMenu()
{
    LOG_DEBUG << "showMixedPopupMenu";
    if (!m_ContactSelection || !m_ActiveComms)
        return;
    // A new composite is made for each menu and deleted once that menu is destroyed.
    auto* mixed = new Kivo::Actions::MixedSourceComposite(m_Config, m_ContactSelection, m_ActiveComms, this);
    prepareProvider();
    m_Provider->setActionSource(mixed);
    ActionsHelper helper(m_Contacts, m_CommsSessionController, m_Factory);
    QMenu* menu = helper.createPlainMenu(m_Provider, 0);
    // If any source in either composite is destroyed, the menu closes rather than acting on it.
    connect(m_ContactSelection, &Kivo::Actions::SourceComposite::sourceDestroyed, menu, &QMenu::close);
    connect(m_ActiveComms, &Kivo::Actions::SourceComposite::sourceDestroyed, menu, &QMenu::close);
    connect(menu, &QObject::destroyed, mixed, &QObject::deleteLater);
    hand(menu);
}

void MenuHandler::showActiveCommsPopupMenu(bool fromButton)
{
    LOG_DEBUG << "showActiveCommsPopupMenu " << fromButton;
    if (!fromButton && isMixedSelection()) {
        showMixedPopupMenu();
        return;
    }
    prepareProvider();
    m_Provider->setActionSource(m_ActiveComms);
    ActionsHelper helper(m_Contacts, m_CommsSessionController, m_Factory);
    int contactSectionStart = -1;
    // contactSectionStart receives the index where the contact entries begin, or stays -1 when
    // there are none. With -1, the session entries are appended at the end.
    QMenu* menu = helper.createMenu(m_Provider, nullptr, ActiveComms, &contactSectionStart);
    m_ActiveCommsMenu = menu;
    const QList<QObject*> sources = m_ActiveComms ? m_ActiveComms->sources() : QList<QObject*>();
    // Session-specific entries appear only when exactly one communication session is selected.
    auto* session =
        sources.size() == 1 ? qobject_cast<Kivo::Controllers::CommunicationSession*>(sources.first()) : nullptr;
    if (session) {
        sessionMenuEntries(session, menu, fromButton,
                           contactSectionStart == -1 ? nullptr : menu->actions().value(contactSectionStart));
    }
    MenuActions* windowActions = session && m_WindowManager ? m_WindowManager->getMenuActions(session) : nullptr;
    if (windowActions) {
        // The entries in front go above this separator, at the very top of the menu.
        QAction* separator = insertSeparator(menu, menu->actions().value(0));
        QList<QAction*> front;
        // From the context menu, End comes first, followed by Hold and Mute while a call is
        // active. From the button, only Chat is added, and only while a chat is active.
        if (!fromButton) {
            front << windowActions->action(MenuActions::ActionEndCommunications);
            if (session->callActive()) {
                front << windowActions->action(MenuActions::ActionHoldCall)
                      << windowActions->action(MenuActions::ActionMuteMic);
            }
        } else if (session->chatActive()) {
            front << helper.createActionById(Kivo::Actions::Action::Chat, m_Provider, menu, true);
        }
        // Actions the window menu does not provide come back null and are skipped.
        for (QAction* entry : qAsConst(front)) {
            if (entry)
                menu->insertAction(separator, entry);
        }
        menu->addSeparator();
        if (QAction* show = windowActions->action(MenuActions::ActionOpenWindow))
            menu->addAction(show);
    }
    // The menu closes when its session, or any source of the active communications, goes away.
    if (session)
        connect(session, &QObject::destroyed, menu, &QMenu::close);
    else if (m_ActiveComms)
        connect(m_ActiveComms, &Kivo::Actions::SourceComposite::sourceDestroyed, menu, &QMenu::close);
    CHECKED_CONNECT(menu, SIGNAL(destroyed()), this, SIGNAL(activeCommsMenuVisibleChanged()), Qt::QueuedConnection);
    emit activeCommsMenuVisibleChanged();
    hand(menu);
}

void MenuHandler::sessionMenuEntries(Kivo::Controllers::CommunicationSession* session, QMenu* menu, bool fromButton,
                                     QAction* before)
{
    MenuActions* actions = session && m_WindowManager ? m_WindowManager->getMenuActions(session) : nullptr;
    if (!actions)
        return;
    QList<QAction*> entries;
    // The session entries open with their own separator, parented to the menu.
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    entries << separator;
    const QList<QAction*> sessionMenus = actions->appendSessionMenus(menu, session, MenuActions::BothKinds, true);
    for (QAction* entry : sessionMenus) {
        const bool conference = entry == actions->action(MenuActions::ActionAddParticipants);
        const bool transfer = entry == actions->action(MenuActions::ActionTransferCall);
        // The call buttons offer them already.
        if (fromButton && ((conference && config(ConferenceNewButton)) || (transfer && config(TransferNewButton))))
            continue;
        entries << entry;
    }
    // The record submenu is used when the window offers one; otherwise the separate start and stop
    // entries are used.
    if (QAction* record = actions->action(MenuActions::ActionCallRecordSubmenu)) {
        entries << record;
    } else {
        for (int id : {MenuActions::ActionCallRecordStart, MenuActions::ActionCallRecordStop}) {
            if (QAction* entry = actions->action(id))
                entries << entry;
        }
    }
    QAction* park = actions->action(MenuActions::ActionCallPark);
    if (park && !(fromButton && config(ParkButton)))
        entries << park;
    // Inserted in one step before the contact section, or appended when before is null.
    menu->insertActions(before, entries);
}

} // namespace Utils
