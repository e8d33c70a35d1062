// Chat messages of the simulated service: its archive of every conversation of an account.
#include <Kivo/Simulation/Service.h>

#include "arrival_time.h"
#include "../kivo_log.h"

#include <algorithm>
#include <utility>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelWarning;

} // namespace

void Service::storeMessage(ChatMessageRecord message)
{
    ConversationBook& book = conversationBook();
    // A zero id means none was given yet, so one is taken from the book's counter. sendChatMessage
    // draws its ids from the same counter, so an id given there is never given again here.
    if (message.id == 0)
        message.id = book.nextMessageId++;
    // Keys are lowercased so that "Bob@x" and "bob@x" share one archive and one unread count. The
    // record itself keeps the spelling it came with.
    const QString key = message.conversation.toLower();
    QVector<ChatMessageRecord>& messages = book.messages[key];
    // Messages arrive in time order; one stamped earlier goes where it belongs.
    auto at = messages.end();
    // A search is needed only when the new message is older than the last one stored. upper_bound
    // puts it after any message with an equal time, so equal stamps keep their arrival order.
    // Example: stored times 1, 3, 3, 5 and a new message at 3 go in at index 3, just before 5.
    if (!messages.isEmpty() && messages.last().time > message.time) {
        at = std::upper_bound(messages.begin(), messages.end(), message.time,
                              [](const QDateTime& time, const ChatMessageRecord& stored) { return time < stored.time; });
    }
    messages.insert(at, message);
    // Own messages never raise the unread count.
    if (!message.outgoing)
        ++book.unread[key];
    emit chatMessageStored(message);
}

void Service::deliverMessage(const ChatMessageRecord& message, bool direct)
{
    // While the chat link is down, the message is queued with its direct flag and nothing is
    // stored or announced until the held list is replayed or archived.
    if (m_DownLinks.contains(ChatLink)) {
        m_HeldMessages.append({message, direct});
        return;
    }
    storeMessage(message);
    if (direct)
        emit chatMessageReceived(message.from, message.text);
}

void Service::deliverHeldMessages()
{
    // The held list is emptied before the replay. A message that deliverMessage queues again,
    // because the link is still down, then lands in the fresh list and not in the one being
    // walked.
    const QVector<HeldMessage> held = std::exchange(m_HeldMessages, {});
    for (const HeldMessage& kept : held)
        deliverMessage(kept.message, kept.direct);
}

void Service::archiveHeldMessages()
{
    // Unlike deliverHeldMessages, this stores every held message whatever the link state, and
    // raises no chatMessageReceived.
    const QVector<HeldMessage> held = std::exchange(m_HeldMessages, {});
    for (const HeldMessage& kept : held)
        storeMessage(kept.message);
}

qint64 Service::sendChatMessage(const QString& conversation, const QString& text)
{
    if (!sessionOpen("chat message"))
        return 0;
    // A blank peer, a blank text or a text over MaxChatMessageLength is refused before anything is
    // posted. The 0 return tells the caller nothing was queued.
    if (conversation.trimmed().isEmpty() || text.trimmed().isEmpty() || text.size() > MaxChatMessageLength) {
        KIVO_LOG(LevelWarning) << "Simulated service: a chat message without a peer, empty or too long refused";
        return 0;
    }
    const QString peer = conversation.trimmed();
    // The id is taken now and returned, so the caller can match it to the record that the posted
    // task stores later.
    const qint64 id = conversationBook().nextMessageId++;
    post(
        [this, peer, text, id] {
            ChatMessageRecord message;
            message.id = id;
            message.conversation = peer;
            message.from = ownAddress();
            message.text = text;
            message.time = arrivalTime();
            message.outgoing = true;
            // A message sent while the chat link is down is still archived as outgoing, but marked
            // failed.
            message.failed = m_DownLinks.contains(ChatLink);
            storeMessage(message);
        },
        true);
    return id;
}

bool Service::requestChatHistory(int requestId, const QString& conversation, const QDateTime& since)
{
    if (!sessionOpen("chat history"))
        return false;
    post(
        [this, requestId, conversation, since] {
            const QVector<ChatMessageRecord> messages = conversationBook().messages.value(conversation.toLower());
            // An invalid `since` asks for the whole conversation.
            if (!since.isValid()) {
                emit chatHistoryReceived(requestId, conversation, messages);
                return;
            }
            // lower_bound finds the first message stamped at or after `since`. Example: stored
            // times 1, 3, 5 and since = 3 give index 1, so the reply holds the messages at 3 and
            // 5.
            const auto from = std::lower_bound(messages.cbegin(), messages.cend(), since,
                                               [](const ChatMessageRecord& stored, const QDateTime& time) {
                                                   return stored.time < time;
                                               });
            emit chatHistoryReceived(requestId, conversation,
                                     messages.mid(int(std::distance(messages.cbegin(), from))));
        },
        true);
    return true;
}

bool Service::requestConversations(int requestId)
{
    if (!sessionOpen("conversations"))
        return false;
    post(
        [this, requestId] {
            const ConversationBook& book = conversationBook();
            QList<ConversationSummary> summaries;
            for (auto it = book.messages.constBegin(); it != book.messages.constEnd(); ++it) {
                if (it->isEmpty())
                    continue;
                ConversationSummary summary;
                // The map key is lowercased, so the shown name is taken from the newest record's
                // own spelling.
                summary.conversation = it->last().conversation;
                // A conversation counts as a room when its key is also a key of the room map.
                summary.room = book.rooms.contains(it.key());
                summary.last = it->last();
                summary.unread = book.unread.value(it.key());
                summaries.append(summary);
            }
            emit conversationsReceived(requestId, summaries);
        },
        true);
    return true;
}

bool Service::markConversationRead(const QString& conversation)
{
    if (!sessionOpen("read mark"))
        return false;
    post(
        [this, conversation] {
            // conversationRead is emitted only when there was an unread count to drop, so marking
            // an already read conversation is silent.
            if (conversationBook().unread.remove(conversation.toLower()) > 0)
                emit conversationRead(conversation);
        },
        true);
    return true;
}

bool Service::deleteChatHistory(const QString& conversation)
{
    // Unlike reading or marking, deletion needs a usable chat link, not just an open session.
    if (!linkUsable("chat history deletion", ChatLink))
        return false;
    post(
        [this, conversation] {
            ConversationBook& book = conversationBook();
            book.messages.remove(conversation.toLower());
            book.unread.remove(conversation.toLower());
            emit chatHistoryDeleted(conversation);
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
