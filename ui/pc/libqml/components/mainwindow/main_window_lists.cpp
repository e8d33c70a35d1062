// The main window's lists: what the search field and the dial pad type, the selections that
// the communication buttons act on, the view shown, and the history's filter and voice mail.
#include "libqml/components/mainwindow/main_window.h"

#include "Dialogs/message_window.h"
#include "Models/left_pane_buttons_model.h"
#include "Models/timeline_tabs_model.h"
#include "Providers/factory.h"
#include "Utils/active_selection_handler.h"
#include "Utils/contact_selection_handler.h"
#include "Utils/Search/search_manager.h"
#include "Utils/timeline_selection_handler.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Models/ActiveCommsFilter.h>
#include <Kivo/Models/ChatRoomsFilter.h>
#include <Kivo/Models/ContactGroupSortProxy.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Models/SearchGroups.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Models/TimelineFilter.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/PhoneNumberParser.h>

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QRegExp>

namespace QML {

namespace {

using Kivo::Actions::Action;
namespace Roles = Kivo::Models::Roles;

// These are the view names that activeViewChanged receives and stores in m_ActiveView, which every
// branch of this file compares against.
const QString ContactsView = QStringLiteral("contactsView");
const QString RoomsView = QStringLiteral("roomsView");
const QString HistoryView = QStringLiteral("historyView");
const QString DirectoryView = QStringLiteral("directoryView");
const QString DialpadView = QStringLiteral("dialpadView");
// A dynamic property on the window that keeps the dial pad's text while another view is shown, so
// activeViewChanged can restore it.
const char* const DialpadTextProperty = "dialpadText";
// Carries the voice mail ids on the question box until the user answers, when
// deleteVoicemailsConfirmed reads them back.
const char* const EntryIdsProperty = "entryIds";

} // namespace

// In the rooms view the text filters chat rooms at once, escaped and case-insensitive, and no
// contact search runs. In any other view an empty text searches immediately, while other text only
// restarts the timer.
void MainWindow::searchTextChanged(const QString& text, bool clearContactSelection)
{
    hideContactMouseOver();
    m_SearchText = text;
    if (m_ActiveView == RoomsView) {
        Kivo::Controllers::XmppChatController* chat = m_Session ? m_Session->xmppChatController() : nullptr;
        if (Kivo::Models::ChatRoomsFilter* rooms = chat ? chat->getChatRoomsFilter() : nullptr)
            rooms->setFilterRegExp(QRegExp(QRegExp::escape(text), Qt::CaseInsensitive));
        return;
    }
    if (clearContactSelection)
        m_ContactSelectionHandler->clearSelection();
    // The timer is stopped before an empty text is searched, so a wait still pending for older
    // text cannot run after it.
    if (m_SearchText.isEmpty()) {
        m_SearchTimer.stop();
        searchTextChangedDelayed();
    } else {
        // Typing restarts the wait: only a pause searches, once.
        m_SearchTimer.start();
    }
}

void MainWindow::searchTextChangedDelayed()
{
    // The number contact takes the callable form of the typed text, so the call buttons can dial
    // what was typed.
    if (m_NumberContact) {
        m_NumberContact->setProperty(Kivo::Contacts::Properties::WorkNumber,
                                     Kivo::Utils::PhoneNumberParser::getCallableAddress(m_SearchText));
        // A contact chosen since the last key is what the buttons act on: the typed text
        // beside it would make a call to that contact one to the text's number as well.
        if (m_ContactSelectionHandler->selection().isEmpty())
            m_ContactSources->addSource(m_NumberContact);
    }
    // What the user typed is a text to find, never a pattern: "+4930" and "(" find contacts.
    m_OwnContactsFilter->setSearchText(m_SearchText);
    m_SearchManager->search(m_SearchText);
    if (m_DirectoryProxy)
        m_DirectoryProxy->setSearchText(m_SearchText);

    // The list's source is chosen as follows. Empty text outside a directory view with groups
    // shows m_ContactListProxy. Any text in the contacts view shows m_OwnContactsProxy. A
    // directory view with groups shows m_DirectoryGroups. Text in any other view, for example the
    // history, logs an error and falls back to m_OwnContactsProxy.
    const bool directory = m_ActiveView == DirectoryView && m_DirectoryGroups;
    QAbstractItemModel* source = m_OwnContactsProxy;
    if (m_SearchText.isEmpty() && !directory) {
        source = m_ContactListProxy;
    } else if (m_ActiveView == ContactsView) {
        source = m_OwnContactsProxy;
    } else if (directory) {
        source = m_DirectoryGroups;
    } else {
        LOG_ERROR << "Activeview error: " << m_ActiveView;
    }
    setContactListSource(source);
}

void MainWindow::setContactListSource(QAbstractItemModel* source)
{
    // The source is only swapped when it changes, so searchingChanged does not fire on every key
    // that keeps the same source.
    if (!m_ContactModel || m_ContactModel->sourceModel() == source)
        return;
    m_ContactModel->setSourceModel(source);
    emit searchingChanged();
}

void MainWindow::clearSearchField()
{
    // Both the QML search field and the dial pad are emptied. The dial pad is cleared through the
    // empty dialpadText signal.
    if (QObject* root = sceneRoot())
        QMetaObject::invokeMethod(root, "clearSearchField");
    emit dialpadText(QString());
}

void MainWindow::dialpadTextChanged(const QString& text)
{
    // The raw text is stored even when it is not a valid number, so the dial pad shows exactly
    // what was typed when its view is entered again.
    setProperty(DialpadTextProperty, text);
    if (!m_NumberContact)
        return;
    // Invalid text clears the work number rather than leaving an older number callable.
    const QString number = Kivo::Utils::PhoneNumberParser::isValidPhoneNumber(text)
                               ? Kivo::Utils::PhoneNumberParser::normalizePhoneNumber(text)
                               : QString();
    m_NumberContact->setProperty(Kivo::Contacts::Properties::WorkNumber, number);
    // Empty text does not add the number contact as a source. A non-empty but invalid text still
    // adds it, with an empty number.
    if (!text.isEmpty())
        m_ContactSources->addSource(m_NumberContact);
}

void MainWindow::triggerDefaultAction(const QString& text, bool setText)
{
    if (setText)
        m_SearchText = text;
    // A pending search runs at once, so the default action acts on the text just typed and not on
    // the result of an older one.
    if (m_SearchTimer.isActive()) {
        m_SearchTimer.stop();
        searchTextChangedDelayed();
    }
    m_ActionsProvider->triggerDefaultAction();
}

void MainWindow::commActionTriggered(Kivo::Actions::ActionData& data)
{
    // Only communication actions clear the search field. Other actions leave the typed text in
    // place.
    if (Action::isCommunicationAction(data.getId()))
        clearSearchField();
}

void MainWindow::moveSelection(bool up, bool contacts, bool timeline)
{
    // contacts wins over timeline, and with neither flag set the active communications move.
    if (contacts)
        m_ContactSelectionHandler->moveSelection(up);
    else if (timeline)
        m_TimelineSelectionHandler->moveSelection(up);
    else
        m_ActiveSelectionHandler->moveSelection(up);
}

QList<QObject*> MainWindow::sourcesOf(const QItemSelection& selection, int role) const
{
    QList<QObject*> sources;
    for (const QModelIndex& index : selection.indexes()) {
        // Contacts act as sources through the composite, conversations and entries are sources.
        if (QObject* object = index.data(role).value<QObject*>())
            sources.append(object);
    }
    return sources;
}

// Removals run before additions, so an object in both lists ends up as a source.
void MainWindow::moveSources(Kivo::Actions::SourceComposite* composite, const QList<QObject*>& removed,
                             const QList<QObject*>& added)
{
    for (QObject* source : removed)
        composite->removeSource(source);
    for (QObject* source : added)
        composite->addSource(source);
}

void MainWindow::contactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // These lists are gathered before the empty test, but an empty selection ignores them and
    // resets the whole composite.
    const QList<QObject*> added = sourcesOf(selected, Roles::Contact);
    const QList<QObject*> removed = sourcesOf(deselected, Roles::Contact);
    if (m_ContactSelectionHandler->selection().isEmpty()) {
        m_ContactSources->reset();
        return;
    }
    // Ctrl keeps the conversations selected beside the contacts.
    if (!(m_ContactSelectionHandler->lastModifiers() & Qt::ControlModifier)) {
        m_ActiveSelectionHandler->clearSelection();
        m_ActiveSources->reset();
    }
    // Once a contact is picked, the typed number stops being a source, so the buttons act on the
    // contact alone.
    m_ContactSources->removeSource(m_NumberContact);
    moveSources(m_ContactSources, removed, added);
}

// The handling mirrors contactSelectionChanged for active communications. The timeline selection
// is cleared whatever the modifiers are.
void MainWindow::activeSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    const QList<QObject*> removed = sourcesOf(deselected, Roles::CommsSession);
    const QList<QObject*> added = sourcesOf(selected, Roles::CommsSession);
    if (m_ActiveSelectionHandler->selection().isEmpty()) {
        m_ActiveSources->reset();
        return;
    }
    if (!(m_ActiveSelectionHandler->lastModifiers() & Qt::ControlModifier)) {
        m_ContactSelectionHandler->clearSelection();
        m_ContactSources->reset();
    }
    m_TimelineSelectionHandler->clearSelection();
    moveSources(m_ActiveSources, removed, added);
}

void MainWindow::timelineSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    const QList<QObject*> removed = sourcesOf(deselected, Roles::TimelineEntry);
    const QList<QObject*> added = sourcesOf(selected, Roles::TimelineEntry);
    // When no entry is left selected, the deselected entries are only removed, never re-added.
    if (m_TimelineSelectionHandler->selection().isEmpty()) {
        // Only the entries go: contacts selected beside a conversation keep their actions.
        moveSources(m_ContactSources, removed, {});
        return;
    }
    // Selecting an entry drops every active communication, with or without Ctrl.
    m_ActiveSelectionHandler->clearSelection();
    m_ActiveSources->reset();
    moveSources(m_ContactSources, removed, added);
}

void MainWindow::roomsSelectionChanged(int)
{
    // The row is ignored, because any room selection simply clears the active communications.
    m_ActiveSelectionHandler->clearSelection();
}

void MainWindow::activeViewChanged(const QString& view)
{
    // Every view change starts with no contact or timeline selection and no contact sources.
    m_ContactSelectionHandler->clearSelection();
    m_TimelineSelectionHandler->clearSelection();
    m_ContactSources->reset();
    m_ActiveView = view;
    m_ActiveViewEntered = QDateTime::currentDateTimeUtc();
    LOG_INFO << "View: " << view;

    // The dial pad closes the active communications list, puts its stored text back through
    // dialpadTextChanged, and hands the text to QML.
    if (view == DialpadView) {
        m_ActiveCommsFilter->setOpen(false);
        const QString text = property(DialpadTextProperty).toString();
        dialpadTextChanged(text);
        emit dialpadText(text);
    } else {
        m_ActiveCommsFilter->setOpen(m_ActiveCommExpanded);
        if (view != HistoryView) {
            if (view == ContactsView) {
                m_OwnContactsProxy->updatePrimarySortField();
                m_ContactListProxy->updatePrimarySortField();
            } else if (view == DirectoryView && m_DirectoryProxy) {
                m_DirectoryProxy->updatePrimarySortField();
            }
            // Other views except history sort again and rerun the search for the current text
            // without clearing any selection.
            searchTextChanged(m_SearchText, false);
        }
    }
    // Whenever the view is not history and the call filter is active, call logs count as visited
    // and missed calls are cleared.
    if (view != HistoryView && m_TimelineFilterType == Kivo::Models::TimelineFilter::Call) {
        m_Timeline->setLastCallLogsVisitedTime(QDateTime::currentDateTime());
        m_Timeline->clearMissedCalls();
    }
    emit selectActiveSession();
}

Kivo::Models::TimelineFilter::Type MainWindow::getTimelineFilterFlag() const
{
    return Kivo::Models::TimelineFilter::Type(m_TimelineFilterType);
}

void MainWindow::setFilterForTimelineTab(int row)
{
    setTimelineFilter(m_TimelineTabs->typeAt(row));
}

// Choosing Call fetches the call logs. Leaving Call for another type marks the logs visited and
// clears missed calls first.
void MainWindow::setTimelineFilter(int type)
{
    if (type == Kivo::Models::TimelineFilter::Call) {
        emit fetchCallLogs();
    } else if (m_TimelineFilterType == Kivo::Models::TimelineFilter::Call) {
        m_Timeline->setLastCallLogsVisitedTime(QDateTime::currentDateTime());
        m_Timeline->clearMissedCalls();
    }
    m_TimelineFilterType = type;
    emit timelineFilterFlagChanged();
    // The filter is created on first use with this window as parent, and its source is only set
    // when it differs.
    if (!m_TimelineFilter)
        m_TimelineFilter = new Kivo::Models::TimelineFilter(this);
    m_TimelineFilter->resetFilter(Kivo::Models::TimelineFilter::Type(type));
    if (m_TimelineFilter->sourceModel() != m_Timeline)
        m_TimelineFilter->setSourceModel(m_Timeline);
    // The type is stored by its tab name, not by its number.
    Kivo::Settings(Kivo::Settings::UserSettings)
        .setValue(Constants::SettingsKey::TimelineFilterFlag, m_TimelineTabs->nameOfType(type));
}

void MainWindow::handleVoicemailDeleteKeyAction(int key)
{
    // Delete removes voice mails, and only where voice mails are listed: calls and chats
    // have no deletion on the service.
    if (key == Qt::Key_Delete && m_TimelineFilterType == Kivo::Models::TimelineFilter::VoiceMail)
        deleteVoiceMails();
}

// Only entries of type VoiceMail give ids, and any other selected entry is ignored. With no voice
// mail selected, no question appears.
void MainWindow::deleteVoiceMails()
{
    const QList<QObject*> selection = m_TimelineSelectionHandler->selection();
    QStringList ids;
    for (QObject* object : selection) {
        const auto* entry = qobject_cast<const Kivo::Models::TimelineEntry*>(object);
        if (entry && entry->getType() == Kivo::Models::TimelineEntry::VoiceMail)
            ids.append(entry->getEntryId());
    }
    if (ids.isEmpty())
        return;
    const QString text = ids.size() == 1 ? tr("Are you sure you want to delete this message?")
                                         : tr("Are you sure you want to delete these messages?");
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showQuestion(tr("Confirm Deletion"), text, alwaysOnTop());
    // The question does not block. The ids travel with the box and are deleted only when it emits
    // messageAccepted.
    box->setProperty(EntryIdsProperty, ids);
    // No has the focus, so pressing Enter at once deletes nothing.
    box->focusButton(QDialogButtonBox::No);
    CHECKED_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &MainWindow::deleteVoicemailsConfirmed);
}

void MainWindow::deleteVoicemailsConfirmed()
{
    // Called without a MessageWindow as sender, for example directly, the slot does nothing.
    const auto* box = qobject_cast<const Dialogs::MessageWindow*>(sender());
    if (!box)
        return;
    for (const QString& id : box->property(EntryIdsProperty).toStringList())
        m_Timeline->deleteVoiceMail(id);
}

} // namespace QML
