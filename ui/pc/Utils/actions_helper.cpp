/*
 * Builds Qt menus and QActions from the engine's action providers. It finds the source behind a
 * provider (a contact, a history entry, a conversation or a one-member selection of these),
 * decides which actions fit that source, gives each a translated text and links each QAction back
 * to its provider so that triggering is handled there. createMenu and createPlainMenu pass every
 * provider action through createAction, which filters per source and adds a number-choice sub-menu
 * through addSubActionMenu. Group menus add edit, remove and move entries that are wired to the
 * provider factory and to the group itself.
 */
#include "Utils/actions_helper.h"

#include "Providers/factory.h"
#include "Utils/bidi_text.h"
#include "common/connect_check.h"
#include "common/constants.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Models/TimelineEntry.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace Utils {

namespace {

// One row per action id: the plain text, the text used when adding to a conversation and the text
// used while the action is active in the selected conversation; a null pointer means that variant
// does not exist.
struct ActionTexts
{
    int id;
    const char* plain;
    const char* add;
    const char* active;
};

// The texts are only marked for extraction here and are translated at use time by translated(), so
// a language change applies the next time a text is built; an id not listed makes actionText
// return an empty string.
const ActionTexts Texts[] = {
    {1, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Answer Call"), nullptr, nullptr},
    {2, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Answer Call from Phone"), nullptr, nullptr},
    {3, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Chat"), QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Add Chat"),
     QT_TRANSLATE_NOOP("Utils::ActionsHelper", "End Chat")},
    {4, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Call"), QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Add Call"),
     QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Hang Up")},
    {5, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Call from Phone"), nullptr,
     QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Hang Up")},
    {6, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Video Call"), QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Add Video"),
     QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Remove Video")},
    {7, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Share Desktop"), nullptr,
     QT_TRANSLATE_NOOP("Utils::ActionsHelper", "End Share")},
    {8, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Join Room"), nullptr, nullptr},
    {9, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Join Hangout"), nullptr, nullptr},
    {11, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Email"), nullptr, nullptr},
    {12, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Copy Phone Number"), nullptr, nullptr},
    {13, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Set as Favorite"), nullptr, nullptr},
    {14, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Remove from Favorites"), nullptr, nullptr},
    {15, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "View Profile"), nullptr, nullptr},
    {16, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Edit Profile"), nullptr, nullptr},
    {17, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Add Contact"), nullptr, nullptr},
    {18, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Subscribe"), nullptr, nullptr},
    {19, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Unsubscribe"), nullptr, nullptr},
    {20, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Delete Contact"), nullptr, nullptr},
    {26, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "End All Calls"), nullptr, nullptr},
    {27, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "End All Chats"), nullptr, nullptr},
    {28, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Conference"), nullptr, nullptr},
    {29, QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Transfer"), nullptr, nullptr},
};

// The context must equal the one in the QT_TRANSLATE_NOOP markers, or no translation is found and
// the source text is returned.
QString translated(const char* text)
{
    return QCoreApplication::translate("Utils::ActionsHelper", text);
}

using Kivo::Actions::Action;
using Kivo::Actions::Source;
using Kivo::Actions::SourceComposite;
using Kivo::Contacts::IContact;

// The one source of a composite that holds exactly one, else null.
QObject* singleSource(const QObject* object)
{
    const auto* composite = qobject_cast<const SourceComposite*>(object);
    if (!composite)
        return nullptr;
    const QList<QObject*> sources = composite->sources();
    // Zero or several selected sources give null, so callers treat a multi-selection as having no
    // single target.
    return sources.size() == 1 ? sources.first() : nullptr;
}

// Resolves a contact directly, or a history timeline entry to its contact; any other object gives
// null.
IContact* entryContact(QObject* source)
{
    if (auto* contact = qobject_cast<IContact*>(source))
        return contact;
    if (auto* entry = qobject_cast<Kivo::Models::TimelineEntry*>(source))
        return entry->getContact();
    return nullptr;
}

// The contact a provider's actions reach, for the numbers of a choice menu.
IContact* providerContact(const Kivo::Actions::Provider* provider)
{
    // A plain contact source is used as is; a composite counts only when it holds exactly one
    // source.
    QObject* source = provider->getActionSource();
    if (auto* contact = qobject_cast<IContact*>(source))
        return contact;
    const auto* composite = qobject_cast<const SourceComposite*>(source);
    QObject* one = singleSource(source);
    if (!composite || !one)
        return nullptr;
    // A contact selection may hold a history entry as well as a contact, so entryContact resolves
    // both.
    if (composite->sourceType() == Source::ContactComposite)
        return entryContact(one);
    // For a selection of active conversations, the number choices belong to the conversation's
    // contact.
    if (composite->sourceType() == Source::ActiveCommsComposite) {
        if (auto* session = qobject_cast<Kivo::Controllers::CommunicationSession*>(one))
            return session->getContact();
    }
    return nullptr;
}

// The ids that start a call; only these are hidden by hasActiveCallWith.
bool isCallAction(int id)
{
    return id == Action::Call || id == Action::CallFromPhone || id == Action::VideoCall;
}

// The actions that createMenu groups behind a single separator as the contact section.
bool isContactSectionAction(int id)
{
    return id == Action::CopyPhoneNumber || id == Action::SetFavorite || id == Action::RemoveFavorite ||
           id == Action::ViewProfile;
}

} // namespace

// The session controller may be null; hasActiveCallWith then returns false for every id.
ActionsHelper::ActionsHelper(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                             Kivo::Controllers::CommsSessionController* commsSessionController,
                             Providers::Factory* factory)
    : m_Contacts(contacts), m_CommsSessionController(commsSessionController), m_ProviderFactory(factory)
{
}

// With no session controller, call actions are never hidden for contacts already in a call.
ActionsHelper::ActionsHelper(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                             Providers::Factory* factory)
    : ActionsHelper(contacts, nullptr, factory)
{
}


// Linear lookup in Texts; the active text wins over the add text. Example: id 4 with a selected
// conversation whose call is active gives "Hang Up"; with no active call and add true it gives
// "Add Call"; otherwise "Call". Id 5 with add true has no add text, so it gives "Call from Phone".
QString ActionsHelper::actionText(int id, Kivo::Actions::Provider* provider, bool add)
{
    for (const ActionTexts& texts : Texts) {
        if (texts.id != id)
            continue;
        if (texts.active && isActiveInSource(id, provider))
            return translated(texts.active);
        if (add && texts.add)
            return translated(texts.add);
        return translated(texts.plain);
    }
    return QString();
}

// Builds "Label: value", with the value isolated for mixed text direction. An unknown property
// type gives an empty label, so the text starts with ": "; a null contact gives the label with an
// empty value.
QString ActionsHelper::propertyActionText(int propertyType, const IContact* contact)
{
    QString label;
    switch (propertyType) {
    case Kivo::Contacts::Properties::WorkNumber:
        label = translated(QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Work"));
        break;
    case Kivo::Contacts::Properties::MobileNumber:
        label = translated(QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Mobile"));
        break;
    case Kivo::Contacts::Properties::HomeNumber:
        label = translated(QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Personal"));
        break;
    case Kivo::Contacts::Properties::Extension:
        label = translated(QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Extension"));
        break;
    case Kivo::Contacts::Properties::ConferenceNumber:
        label = translated(QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Conference"));
        break;
    default:
        break;
    }
    const QString value =
        contact ? contact->getProperty(static_cast<Kivo::Contacts::Properties::Key>(propertyType)).toString()
                : QString();
    return label + QStringLiteral(": ") + BidiText::isolated(value);
}

// True only when the source is itself a conversation, or a selection of active conversations
// holding exactly one, and the action is active in it.
bool ActionsHelper::isActiveInSource(int id, const Kivo::Actions::Provider* provider)
{
    if (!provider)
        return false;
    QObject* source = provider->getActionSource();
    if (const auto* composite = qobject_cast<const SourceComposite*>(source)) {
        // A selected conversation is what the action would end.
        QObject* one = singleSource(composite);
        return one && composite->sourceType() == Source::ActiveCommsComposite && isActiveInSession(id, one);
    }
    // A non-composite Source still has to be a CommunicationSession, which isActiveInSession
    // checks.
    return qobject_cast<const Source*>(source) && isActiveInSession(id, source);
}

// Ids other than the five handled here are never active. Video counts as active only while the
// call is active and is a video call.
bool ActionsHelper::isActiveInSession(int id, const QObject* object)
{
    const auto* session = qobject_cast<const Kivo::Controllers::CommunicationSession*>(object);
    if (!session)
        return false;
    switch (id) {
    case Kivo::Actions::Action::Chat:
        return session->chatActive();
    case Kivo::Actions::Action::ShareDesktop:
        return session->webCollabActive();
    case Kivo::Actions::Action::Call:
        return session->callActive();
    case Kivo::Actions::Action::CallFromPhone:
        return session->vyxCallActive();
    case Kivo::Actions::Action::VideoCall:
        // getCall() is checked before it is dereferenced, since an active call flag can come
        // without a call object.
        return session->callActive() && session->getCall() && session->getCall()->isVideoCall();
    default:
        return false;
    }
}

// Collects contacts from a contact, or from each member of a composite (history entries resolved
// to their contacts), then scans every conversation for an active one-to-one call with any of
// them; group conversations are ignored.
bool ActionsHelper::hasActiveCallWith(int id, const QObject* object) const
{
    if (!isCallAction(id) || !m_CommsSessionController || !object)
        return false;
    QList<const IContact*> contacts;
    if (const auto* contact = qobject_cast<const IContact*>(object)) {
        contacts.append(contact);
    } else if (const auto* composite = qobject_cast<const SourceComposite*>(object)) {
        for (QObject* source : composite->sources()) {
            if (const IContact* contact = entryContact(source))
                contacts.append(contact);
        }
    }
    for (const Kivo::Controllers::CommunicationSession* session : m_CommsSessionController->commsList()) {
        if (session->callActive() && !session->isGroup() && contacts.contains(session->getContact()))
            return true;
    }
    return false;
}

// Returns null, creating no QAction, for a missing or disabled action or when the source filters
// it out. The filters apply only to one-member selections. menuType is tested as bit flags here,
// while the add text at the end needs an exact ActiveCommsMenu.
QAction* ActionsHelper::createAction(Action* action, Kivo::Actions::Provider* provider, QObject* parent,
                                     int menuType)
{
    if (!action || !provider || !action->isEnabled())
        return nullptr;
    const int id = action->getId();
    QObject* source = provider->getActionSource();
    if (const auto* composite = qobject_cast<const SourceComposite*>(source)) {
        if (QObject* one = singleSource(composite)) {
            if (composite->sourceType() == Source::ContactComposite) {
                IContact* contact = nullptr;
                // In a history menu the member may be a timeline entry; in a contact menu only a
                // direct contact is taken.
                if (menuType & HistoryMenu)
                    contact = entryContact(one);
                else if (menuType & ContactMenu)
                    contact = qobject_cast<IContact*>(one);
                // Add Contact is dropped for a contact that is already stored.
                if (contact && id == Action::AddContact && contact->isStored())
                    return nullptr;
                // Call actions are dropped when a one-to-one call with this contact is already
                // active.
                if (contact && hasActiveCallWith(id, contact))
                    return nullptr;
            } else if (composite->sourceType() == Source::ActiveCommsComposite && (menuType & ActiveCommsMenu) &&
                       (id == Action::Chat || id == Action::Call) && isActiveInSession(id, one)) {
                // The conversation's own buttons end what is going on.
                return nullptr;
            }
        }
    }
    auto* qAction = new QAction(parent);
    qAction->setText(actionText(id, provider, menuType == ActiveCommsMenu));
    // A source already in a call gets no number-choice sub-menu; the action itself is still
    // linked.
    if (!hasActiveCallWith(id, source))
        addSubActionMenu(qAction, action, provider);
    provider->linkQAction(qAction, id);
    return qAction;
}

// Adds the sub-menu only when the provider resolves to one contact and the action offers
// sub-actions. Each entry stores its position in the choices list as a property and is linked with
// the parent action's id, so the provider tells the chosen number by that position.
void ActionsHelper::addSubActionMenu(QAction* qAction, Action* action, Kivo::Actions::Provider* provider)
{
    if (!qAction || !action || !provider)
        return;
    const IContact* contact = providerContact(provider);
    const QList<int> choices = action->getSubActions();
    if (!contact || choices.isEmpty())
        return;
    auto* menu = new QMenu();
    // The menu has no parent, so it is deleted once the action that shows it is destroyed.
    QObject::connect(qAction, &QObject::destroyed, menu, &QObject::deleteLater);
    for (int position = 0; position < choices.size(); ++position) {
        auto* entry = new QAction(propertyActionText(choices.at(position), contact), menu);
        entry->setProperty(Constants::ActionProperty::SubmenuAction, position);
        menu->addAction(entry);
        provider->linkQAction(entry, action->getId());
    }
    qAction->setMenu(menu);
}

// Unlike createAction, this applies no enabled check or source filtering; the provider only needs
// to know the id.
QAction* ActionsHelper::createActionById(int id, Kivo::Actions::Provider* provider, QObject* parent, bool add)
{
    if (!provider || !provider->getActionById(id))
        return nullptr;
    auto* qAction = new QAction(actionText(id, provider, add), parent);
    provider->linkQAction(qAction, id);
    return qAction;
}

// Always returns a new parentless menu, empty for a null provider. Communications-only menus drop
// other actions; answer actions appear only in BLF menus; history and BLF menus keep only
// communication actions plus a few contact actions; Copy Phone Number appears only in history
// menus.
QMenu* ActionsHelper::createMenu(Kivo::Actions::Provider* provider, QAction* extraAction, int menuType,
                                 int* contactSectionStart)
{
    auto* menu = new QMenu();
    if (!provider)
        return menu;
    const bool communicationsOnly = menuType == CommunicationsOnlyMenu;
    const bool limited = menuType == HistoryMenu || menuType == BlfMenu;
    bool contactSeparator = false;
    const QList<Action*> actions = provider->getActions();
    for (int index = 0; index < actions.size(); ++index) {
        const int id = actions.at(index)->getId();
        const bool communication = Action::isCommunicationAction(id);
        if (communicationsOnly && !communication)
            continue;
        if (menuType != BlfMenu && (id == Action::AnswerCall || id == Action::AnswerCallFromPhone))
            continue;
        const bool keptByKind = !limited || communication || id == Action::CopyPhoneNumber ||
                                id == Action::ViewProfile || id == Action::EditProfile || id == Action::AddContact;
        if (!keptByKind || (id == Action::CopyPhoneNumber && menuType != HistoryMenu))
            continue;
        QAction* qAction = createAction(actions.at(index), provider, menu, menuType);
        if (!qAction)
            continue;
        if (isContactSectionAction(id)) {
            // Filled only when the caller passed -1, and recorded before extraAction and the
            // separator are added, so it points at the first item of the contact section.
            if (contactSectionStart && *contactSectionStart == -1)
                *contactSectionStart = menu->actions().size();
            // extraAction goes directly before View Profile when that action is shown.
            if (extraAction && id == Action::ViewProfile)
                menu->addAction(extraAction);
            // One separator before the first contact-section entry only.
            if (!contactSeparator) {
                menu->addSeparator();
                contactSeparator = true;
            }
        }
        menu->addAction(qAction);
        // Separates the answer pair from the rest. Example: AnswerCall, AnswerCallFromPhone, Call
        // gives a separator after AnswerCallFromPhone only; AnswerCall followed by Call gives one
        // after AnswerCall.
        if (menuType == BlfMenu) {
            const bool nextIsPhoneAnswer =
                index + 1 < actions.size() && actions.at(index + 1)->getId() == Action::AnswerCallFromPhone;
            if (id == Action::AnswerCallFromPhone || (id == Action::AnswerCall && !nextIsPhoneAnswer))
                menu->addSeparator();
        }
    }
    // For a contact selection, an extraAction not yet placed (no View Profile shown) is appended
    // at the end after a separator.
    const auto* composite = qobject_cast<const Source*>(provider->getActionSource());
    if (composite && composite->sourceType() == Source::ContactComposite && extraAction &&
        !menu->actions().contains(extraAction)) {
        menu->addSeparator();
        menu->addAction(extraAction);
    }
    return menu;
}

// The favorites group gets no entries; the all-contacts group gets edit and remove only; other
// groups also get move entries, hiding those that make no sense at either end, so the first group
// shows only Move Down and Move Last.
QList<QAction*> ActionsHelper::groupActions(Kivo::Contacts::IGroup* group, QObject* parent) const
{
    QList<QAction*> entries;
    if (!group || group->getId() == Kivo::Contacts::IGroup::FavoritesId)
        return entries;
    const struct
    {
        const char* text;
        const char* slot;
    } edits[] = {
        {QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Edit %1"), SLOT(editGroupTriggered())},
        {QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Remove %1"), SLOT(removeGroupTriggered())},
    };
    for (const auto& edit : edits) {
        auto* entry = new QAction(translated(edit.text).arg(BidiText::isolated(group->getName())), parent);
        // The group id travels in the action's data for the factory's edit and remove slots;
        // without a factory these entries stay unconnected.
        entry->setData(group->getId());
        if (m_ProviderFactory)
            CHECKED_CONNECT(entry, SIGNAL(triggered()), m_ProviderFactory.data(), edit.slot);
        entries.append(entry);
    }
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    entries.append(separator);
    // The other contacts stay where they are: after every group of the list.
    if (group->getId() == Kivo::Contacts::IGroup::AllContactsId)
        return entries;
    const struct
    {
        const char* text;
        const char* slot;
        bool shown;
    } moves[] = {
        {QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Move First"), SLOT(moveFirst()), !isFirstGroup(group)},
        {QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Move Up"), SLOT(moveUp()), !isFirstGroup(group)},
        {QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Move Down"), SLOT(moveDown()), !isLastGroup(group)},
        {QT_TRANSLATE_NOOP("Utils::ActionsHelper", "Move Last"), SLOT(moveLast()), !isLastGroup(group)},
    };
    for (const auto& move : moves) {
        if (!move.shown)
            continue;
        auto* entry = new QAction(translated(move.text), parent);
        // Move entries go straight to the group's own slots rather than through the factory.
        CHECKED_CONNECT(entry, SIGNAL(triggered()), group, move.slot);
        entries.append(entry);
    }
    return entries;
}

// False when contacts are absent, so every move entry is then shown.
bool ActionsHelper::isFirstGroup(const Kivo::Contacts::IGroup* group) const
{
    return m_Contacts && m_Contacts->isFirstGroup(group);
}

bool ActionsHelper::isLastGroup(const Kivo::Contacts::IGroup* group) const
{
    return m_Contacts && m_Contacts->isLastGroup(group);
}

// Group entries are added only when the source is a group and the contacts are writable; the
// separator appears only when both parts have items.
QMenu* ActionsHelper::createGroupMenu(Kivo::Actions::Provider* provider, int menuType)
{
    QMenu* menu = createPlainMenu(provider, menuType);
    auto* group = provider ? qobject_cast<Kivo::Contacts::IGroup*>(provider->getActionSource()) : nullptr;
    if (!group || !m_Contacts || m_Contacts->isReadOnly())
        return menu;
    const QList<QAction*> entries = groupActions(group, menu);
    if (!entries.isEmpty() && !menu->isEmpty())
        menu->addSeparator();
    menu->addActions(entries);
    return menu;
}

// Every provider action goes through createAction without the per-kind filtering and separators of
// createMenu.
QMenu* ActionsHelper::createPlainMenu(Kivo::Actions::Provider* provider, int menuType)
{
    auto* menu = new QMenu();
    if (!provider)
        return menu;
    for (Action* action : provider->getActions()) {
        if (QAction* qAction = createAction(action, provider, menu, menuType))
            menu->addAction(qAction);
    }
    return menu;
}

} // namespace Utils
