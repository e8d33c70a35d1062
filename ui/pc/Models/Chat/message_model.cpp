/*
 * Turns a chat's messages, file transfers and system notices into the HTML of a chat page and
 * keeps it current through signals. modelReset merges messages and transfers into m_Items in time
 * order and builds only the newest into the page; takeOlder builds older chunks as the user
 * scrolls up. Until the page reports it has loaded, new fragments queue in m_Pending.
 * m_LastSenderId and m_LastItemTime, the sender and time of the last item built, decide whether
 * the next item gets a date line and a sender line, so items must be built in page order. Running
 * transfers are updated by id through stateChanged and progressChanged.
 */
#include "Models/Chat/message_model.h"

#include "Models/Chat/message_text.h"

#include "Utils/bidi_text.h"
#include "Utils/desktop_opener.h"
#include "Utils/qobject_language_change.h"
#include "Utils/string_helper.h"
#include "common/logging.h"
#include "libqml/utils/style.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/Settings.h>
#include <Kivo/Webcollab/WebcollabControllerBase.h>
#include <Tesk/Printable.h>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegExp>
#include <QUrl>

#include <utility>

namespace Models {
namespace Chat {

namespace {

using Kivo::Data::FTAdapter;
using Utils::BidiText;
using Kivo::Data::Message::Data;

// The style sheet template; generateCss fills in the current style's values.
const QString StyleTemplate = QStringLiteral(":/windows/CommunicationsWindow/Chat/chatstyle.css.in");
const QString PageHead = QStringLiteral(
    "<html><head><style type='text/css'><!--%1--></style>"
    "<script language='javascript' type='text/javascript' "
    "src='qrc:/windows/CommunicationsWindow/Chat/progressbar.js'></script>"
    "<script language='javascript' type='text/javascript' "
    "src='qrc:/windows/CommunicationsWindow/Chat/chat.js'></script></head>\n");
const QString BodyStart = QStringLiteral("<body><div id='messagelist'>");
const QString BodyEnd = QStringLiteral("</div></body>");

const QString ContentTemplate = QStringLiteral("<div class='%1_content'>%2</div>");
const QString DateTemplate = QStringLiteral("<div class='date'>%1</div>");
// The sender's name in an element that keeps its direction to itself, also when the page
// puts a new name in.
const QString LocalSenderTemplate =
    QStringLiteral("<span class='local_sender'><bdi class='sender %1'>%2</bdi> %3</span>");
const QString RemoteSenderTemplate = QStringLiteral(
    "<div class ='remote_sender_bg'><span class='remote_sender'><bdi class='sender %1'>%2</bdi> %3</span></div>");
const QString SystemMessageTemplate = QStringLiteral("<div class='system_msg'>%1</div>");
// %1, the HTML-escaped transfer id, gives the block its element id and is passed back in each
// button's window.qml call.
const QString FtBlockTemplate = QStringLiteral("<div class='filetransfer' id='filetransfer-%1'>%2</div>");
const QString FtNameTemplate =
    QStringLiteral("<div class='filename'><span>%1</span><span>%2</span></div><div class='filedetails'>%3</div>");
const QString FtAnswerButtonsTemplate = QStringLiteral(
    "<div class='ft_buttons'><span class='ft_button' onclick='window.qml.acceptClicked(\"%1\"); return false;'>%2</span>"
    " | <span class='ft_button' onclick='window.qml.cancelClicked(\"%1\"); return false;'>%3</span></div>");
const QString FtCancelTemplate = QStringLiteral(
    "%2 | <span class='ft_button' onclick='window.qml.cancelClicked(\"%1\"); return false;'>%3</span>");
const QString FtOpenButtonsTemplate = QStringLiteral(
    "<span class='ft_button' onclick='window.qml.openFileClicked(\"%1\"); return false;'>%2</span>"
    " | <span class='ft_button' onclick='window.qml.showInFolderClicked(\"%1\"); return false;'>%3</span>");
const QString FtProhibitedTemplate = QStringLiteral(
    "%1 <span class='ft_button' onclick='window.qml.showProhibitedExtensionsClicked(); return false;'>%2</span>");
// %1 is the transfer id and %2 the horizontal background offset from progressOffset, which moves
// the bar's image.
const QString FtProgressTemplate = QStringLiteral(
    "<img class='progressbar' id='progressbar-%1' src='qrc:/windows/CommunicationsWindow/Chat/progressbar_stroke.png' "
    "style='background-position: %2px 0px;' />");

// Characters that cleanId strips, leaving letters, digits, underscore and hyphen for use in class
// names and element ids.
const QString IdFilter = QStringLiteral("[^a-zA-Z0-9_\\-]");

// States in which connectFt subscribes to a transfer's signals.
bool isUnfinished(int state)
{
    switch (state) {
    case FTAdapter::Offered:
    case FTAdapter::Accepted:
    case FTAdapter::Connecting:
    case FTAdapter::Transferring:
    case FTAdapter::IncomingOffer:
    case 14:
        return true;
    default:
        return false;
    }
}

// States that createFtHtml shows as an offer: Accept and Decline for incoming transfers, Waiting
// with Cancel for outgoing ones.
bool isOffer(int state)
{
    return state == FTAdapter::Created || state == FTAdapter::Offered || state == FTAdapter::IncomingOffer;
}

// Date lines use the system locale's short date format, not the application language.
QString localDate(const QDateTime& time)
{
    return QLocale::system().toString(time.date(), QLocale::ShortFormat);
}

} // namespace

// The maximum message length comes from the default settings and is 0 when the key is absent. The
// own display name is a translated "Me" until setOwnDisplayName is called.
MessageModel::MessageModel(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts, bool linksEnabled,
                           QObject* parent)
    : QObject(parent)
    , m_Contacts(contacts)
    , m_LinksEnabled(linksEnabled)
    , m_MaxMessageLength(Kivo::Settings(Kivo::Settings::DefaultSettings).value("chat/maxMessageLength", 0).toInt())
    , m_OwnDisplayName(tr("Me"))
{
    // Without a style instance there is nothing to fill the template with, and m_StyleSheet stays
    // empty.
    if (QML::Style* style = QML::Style::instance()) {
        connect(style, &QML::Style::colorsChanged, this, &MessageModel::cssChanged);
        connect(style, &QML::Style::fontFamilyChanged, this, &MessageModel::cssChanged);
        generateCss();
    }
    // An empty page is published at once, so the view can load it before any model is attached.
    m_HtmlContent = pageHead() + BodyStart + BodyEnd;
    emit htmlChanged();
    Utils::QObjectLanguageChange::registerObject(this);
}

bool MessageModel::event(QEvent* event)
{
    // Date, sender and transfer texts are translated while they are built, so a language change
    // rebuilds the whole page. With no chat model there is nothing to rebuild.
    if (event->type() == QEvent::LanguageChange && m_ChatModel)
        modelReset();
    return QObject::event(event);
}

QString MessageModel::pageHead() const
{
    return PageHead.arg(m_StyleSheet);
}

void MessageModel::generateCss()
{
    QFile file(StyleTemplate);
    QString css;
    // If the resource cannot be opened, css stays empty and is still handed to the style.
    if (file.open(QIODevice::ReadOnly))
        css = QString::fromUtf8(file.readAll());
    const QML::Style* style = QML::Style::instance();
    // On failure the previous style sheet is kept, so a bad template does not strip the styling
    // already in use.
    if (style && style->replaceCssWithStyle(css))
        m_StyleSheet = css;
    else
        LOG_WARNING << "FAIL: invalid template date in .css.in";
}

void MessageModel::cssChanged()
{
    generateCss();
    // The new style sheet reaches the page only through a rebuilt head, hence the full reset.
    modelReset();
}

void MessageModel::setParticipants(Kivo::Models::CommsSessionParticipants* participants)
{
    m_Participants = participants;
    if (!participants)
        return;
    using Participants = Kivo::Models::CommsSessionParticipants;
    // Each connection is checked, and a failure is logged rather than stopping the setup.
    const auto check = [](const QMetaObject::Connection& connection) {
        if (!connection)
            LOG_ERROR << "___connect4_check___" << " failed";
    };
    check(connect(participants, &Participants::participantNameChanged, this, &MessageModel::participantNameChanged));
    check(connect(participants, &Participants::participantAdded, this, &MessageModel::participantAdded));
    check(connect(participants, &Participants::participantGuestPending, this, &MessageModel::participantGuestPending));
    check(connect(participants, &Participants::participantRemoved, this, &MessageModel::participantRemoved));
    check(connect(participants, &Participants::guestParticipantAccepted, this, &MessageModel::guestParticipantAccepted));
    // Names already known are applied now, since the name signal reports only later changes; the
    // own participant is left out.
    loadParticipantNames();
}

void MessageModel::loadParticipantNames()
{
    for (const Kivo::Data::CommsSessionParticipant* participant : m_Participants->getParticipantsExcludeSelf()) {
        if (const Kivo::Contacts::IContact* contact = participant->getContact())
            participantNameChanged(participant->getAddress(), contact->getDisplayName());
    }
}

void MessageModel::setSmileys(Tesk::Core::Refcounting::SmartPtr<Kivo::Models::SmileysPtr> smileys)
{
    // formatMessageText reads through this pointer, so it has to be set before the first message
    // is built.
    m_Smileys = smileys;
}

void MessageModel::setSourceModel(Kivo::Models::ChatModel* model)
{
    m_ChatModel = model;
    if (!model)
        return;
    using Kivo::Models::ChatModel;
    connect(model, &ChatModel::messageAdded, this, qOverload<int, Data&>(&MessageModel::messageAdded));
    connect(model, &ChatModel::messageRemoved, this, &MessageModel::messageRemoved);
    connect(model, &ChatModel::messageUpdated, this, &MessageModel::messageUpdated);
    connect(model, &ChatModel::modelReset, this, &MessageModel::modelReset);
    connect(model, &ChatModel::showAddUsersInfo, this, &MessageModel::onShowAddUsersInfo);
}

void MessageModel::setOwnDisplayName(const QString& name)
{
    LOG_DEBUG << "Own: " << Tesk::printable(name);
    m_OwnDisplayName = name;
}

void MessageModel::setFtModel(Kivo::Models::FTModel* model)
{
    m_FtModel = model;
    if (!model)
        return;
    connect(model, &Kivo::Models::FTModel::newFTAdded, this, &MessageModel::addFiletransfer);
    connect(this, &MessageModel::cancelFt, model, &Kivo::Models::FTModel::cancelFtClicked);
    connect(this, &MessageModel::acceptFt, model, &Kivo::Models::FTModel::acceptFtClicked);
    // Transfers enter m_Items only in modelReset, so a new transfer model needs a rebuild.
    modelReset();
}

void MessageModel::detachFtModel()
{
    if (!m_FtModel)
        return;
    // Undoes the three connections made in setFtModel; m_Items keeps the transfers until the next
    // reset.
    disconnect(m_FtModel, &Kivo::Models::FTModel::newFTAdded, this, &MessageModel::addFiletransfer);
    disconnect(this, &MessageModel::cancelFt, m_FtModel, &Kivo::Models::FTModel::cancelFtClicked);
    disconnect(this, &MessageModel::acceptFt, m_FtModel, &Kivo::Models::FTModel::acceptFtClicked);
    m_FtModel = nullptr;
}

void MessageModel::setMessagesRead(bool group)
{
    if (m_ChatModel)
        m_ChatModel->setMessagesRead(group);
}

bool MessageModel::hasPendingFtOffer() const
{
    if (!m_ChatModel || !m_FtModel)
        return false;
    const FTAdapter* last = m_FtModel->getLastFt();
    // Only the last transfer is considered, and only while it is still an incoming offer.
    if (!last || !last->isValid() || last->getState() != FTAdapter::IncomingOffer)
        return false;
    // Only an offer newer than anything written tells the conversation's news; one that was
    // written after, or at the same instant, waits on the page with Accept and Decline.
    return m_ChatModel->count() == 0 || m_ChatModel->lastMessageTime() < last->getDateTime();
}

void MessageModel::updateMessagesFrom(int age)
{
    // Stored even without a chat model, so a later modelReset still fetches transfers from this
    // age.
    m_HistoryAge = age;
    // Without a conversation's messages there is no page to build yet.
    if (!m_ChatModel)
        return;
    // Until pageLoadFinished, new items queue in m_Pending instead of going to the page that is
    // being replaced.
    m_PageLoaded = false;
    m_ChatModel->getMessagesFrom(age);
}

void MessageModel::deleteHistory()
{
    if (m_FtModel)
        m_FtModel->deleteHistory();
    if (m_ChatModel)
        m_ChatModel->deleteHistory();
}

void MessageModel::acceptFtClicked(QVariant id)
{
    emit acceptFt(id);
}

void MessageModel::cancelFtClicked(QVariant id)
{
    emit cancelFt(id);
}

// ---- delivery -------------------------------------------------------------------------

void MessageModel::addHtml(const QString& html, bool incoming, bool prepend)
{
    // What comes after messages still waiting goes on the page after them.
    if (!m_Arrived.isEmpty())
        placeArrived();
    // An item for the top goes before the whole history, also before the part not shown.
    if (prepend && hasOlder())
        m_Prepended.prepend(html);
    else if (m_PageLoaded)
        emit messageAdded(QVariant(html), QVariant(prepend));
    else if (prepend)
        m_Pending.prepend(html);
    else
        m_Pending.append(html);
    // The signal fires for incoming items in every branch, also when the item is queued or set
    // aside for later.
    if (incoming)
        emit incomingMessage();
}

void MessageModel::addSystemMessage(const QString& text)
{
    // System notices never count as incoming and always go at the bottom.
    addHtml(SystemMessageTemplate.arg(text), false, false);
}

QString MessageModel::takeOlder()
{
    // While part of the history is still unbuilt, the next chunk comes from it; buildBefore moves
    // m_OlderEnd down to the chunk's first item.
    if (m_OlderEnd > 0) {
        QStringList chunk = buildBefore(m_OlderEnd, OlderChunk);
        // What went before the whole history comes with its oldest part.
        if (m_OlderEnd == 0) {
            chunk = m_Prepended + chunk;
            m_Prepended.clear();
        }
        return chunk.join(QLatin1Char('\n'));
    }
    // Once the whole history is on the page, m_Prepended is handed out from its end, the part
    // nearest the history, at most OlderChunk entries per call. An empty shelf gives an empty
    // string.
    const int from = qMax(0, int(m_Prepended.size()) - OlderChunk);
    const QString html = m_Prepended.mid(from).join(QLatin1Char('\n'));
    m_Prepended.erase(m_Prepended.begin() + from, m_Prepended.end());
    return html;
}

bool MessageModel::itemShown(const Item& item) const
{
    // A message is shown only if its index is still inside the chat model's list and its body
    // carries no share tags, the same rule messageAdded applies to new messages.
    if (item.message >= 0) {
        return m_ChatModel && item.message < m_ChatModel->messages().size()
               && Kivo::Webcollab::WebcollabControllerBase::containsShareTags(
                      m_ChatModel->messages().at(item.message).getBody())
                      == 0;
    }
    if (!item.transfer)
        return false;
    const int state = item.transfer->getState();
    // A transfer in any other state has no block on the page.
    return isOffer(state) || state == FTAdapter::Transferring || state == FTAdapter::Received
           || state == FTAdapter::Sent || state == FTAdapter::Cancelled || state == FTAdapter::Failed
           || state == FTAdapter::TimedOut || state == FTAdapter::EncryptionMismatch;
}

QString MessageModel::itemHtml(int index)
{
    const Item& item = m_Items.at(index);
    // A hidden item gives an empty string, which buildBefore leaves out.
    if (!itemShown(item))
        return QString();
    if (item.message >= 0)
        return messageHtml(m_ChatModel->messages().at(item.message));
    return createFtHtml(item.transfer);
}

QStringList MessageModel::buildBefore(int& end, int count)
{
    int first = end;
    // Walks back from end until count shown items are found or index 0 is reached, passing over
    // hidden items without counting them. Example: items 0 to 9 with item 8 hidden, end 10 and
    // count 3 stop at first 6, so the chunk shows items 6, 7 and 9.
    for (int shown = 0; first > 0 && shown < count;) {
        if (itemShown(m_Items.at(--first)))
            ++shown;
    }
    // The date and sender lines follow from the shown items before the chunk.
    const QString newestSender = m_LastSenderId;
    const QDateTime newestTime = m_LastItemTime;
    m_LastSenderId.clear();
    m_LastItemTime = QDateTime();
    bool senderKnown = false;
    // Stops once both values are known. The sender comes from the nearest shown item before the
    // chunk, and the time from the nearest shown item with a non-null time. With nothing shown
    // before the chunk both stay empty, so its first item gets a date line.
    for (int before = first - 1; before >= 0 && !(senderKnown && m_LastItemTime.isValid()); --before) {
        const Item& item = m_Items.at(before);
        if (!itemShown(item))
            continue;
        const QDateTime time =
            item.message >= 0 ? m_ChatModel->messages().at(item.message).getDateTime() : item.transfer->getDateTime();
        if (!senderKnown) {
            m_LastSenderId = item.message >= 0 ? m_ChatModel->messages().at(item.message).getSenderId()
                                               : cleanId(item.transfer->getPartyId());
            senderKnown = true;
        }
        // A transfer without a time leaves the time of the item before it.
        if (!m_LastItemTime.isValid() && !time.isNull())
            m_LastItemTime = time;
    }
    QStringList fragments;
    // Building in page order lets each item's date and sender lines follow from the item before,
    // through the state that messageHtml and createFtHtml update.
    for (int index = first; index < end; ++index) {
        const QString html = itemHtml(index);
        if (!html.isEmpty())
            fragments.append(html);
    }
    // Later items follow the newest one built before, unless this was the newest.
    if (end < m_Items.size()) {
        m_LastSenderId = newestSender;
        m_LastItemTime = newestTime;
    }
    // end comes back moved to the chunk's first item, so the next call continues above it.
    end = first;
    return fragments;
}

void MessageModel::pageLoadFinished()
{
    // Queued, so the flush runs from the event loop after the caller returns, not inside the
    // caller's notification.
    QMetaObject::invokeMethod(this, "pageLoadFinishedDelayed", Qt::QueuedConnection);
}

void MessageModel::pageLoadFinishedDelayed()
{
    m_PageLoaded = true;
    // Queued items go out in queue order, all as appended; items meant for the top were already
    // put at the front of the queue.
    while (!m_Pending.isEmpty())
        emit messageAdded(QVariant(m_Pending.takeFirst()), QVariant(false));
    // Names learned while the page was loading are sent again, now that the page can apply them.
    for (auto it = m_ParticipantNames.constBegin(); it != m_ParticipantNames.constEnd(); ++it)
        emit contactNameChanged(cleanId(it.key()), BidiText::isolated(it.value()));
}

void MessageModel::messageAdded(int index, Data& message)
{
    // Messages with share tags never reach the page, matching itemShown.
    if (Kivo::Webcollab::WebcollabControllerBase::containsShareTags(message.getBody()) != 0)
        return;
    m_Arrived.append(index);
    // Only the index is kept; placeArrived reads the message from the model when it places it.
    m_PlaceArrived.request();
}

void MessageModel::placeArrived()
{
    // m_Arrived is emptied before any addHtml call, because addHtml places waiting arrivals first
    // and would otherwise work through the same list again.
    const QVector<int> arrived = std::exchange(m_Arrived, {});
    if (arrived.isEmpty() || !m_ChatModel)
        return;
    const QList<Data>& messages = m_ChatModel->messages();
    if (arrived.size() <= MaxPlacedAtOnce) {
        for (const int index : arrived) {
            // An index past the end of the model's list is skipped.
            if (index >= messages.size())
                continue;
            const Data& message = messages.at(index);
            // Each message goes through addHtml, so incomingMessage fires once for each received
            // one.
            addHtml(createHtml(message), message.getDirection() == Data::Received, false);
        }
        return;
    }
    // Placed one by one, all but the newest would go straight to the page's shelf, built for
    // nothing: the page starts anew with the newest items, and the rest wait until the user
    // scrolls up to them.
    int incoming = 0;
    // Received messages are counted before the reset, so that incomingMessage still fires once for
    // each of them, as it would if they were placed one by one.
    for (const int index : arrived)
        incoming += index < messages.size() && messages.at(index).getDirection() == Data::Received;
    modelReset();
    for (; incoming > 0; --incoming)
        emit incomingMessage();
}

void MessageModel::messageRemoved(int, Data&)
{
    // A removal shifts the message indexes held in m_Items, so the whole page is rebuilt.
    modelReset();
}

void MessageModel::messageUpdated(int, Data&) {}

void MessageModel::modelReset()
{
    TRACE_SCOPE;
    // Date and sender state start from nothing, and all queued, arrived and set-aside fragments
    // are dropped with the old page.
    m_LastSenderId.clear();
    m_LastItemTime = QDateTime();
    m_Pending.clear();
    m_Arrived.clear();
    m_Items.clear();
    m_Prepended.clear();
    m_OlderEnd = 0;

    const QList<FTAdapter*> transfers = m_FtModel ? m_FtModel->getTransfersFrom(m_HistoryAge) : QList<FTAdapter*>();
    static const QList<Data> None;
    // Without a chat model the reference binds to a static empty list, and the merge below takes
    // only the transfers.
    const QList<Data>& messages = m_ChatModel ? m_ChatModel->messages() : None;

    // The history as items in time order; only the newest are built into the page.
    m_Items.reserve(transfers.size() + messages.size());
    auto ft = transfers.cbegin();
    int message = 0;
    const auto addTransfer = [this](FTAdapter* transfer) {
        // Every transfer is connected, built or not, so unfinished ones report changes even while
        // they are off the page.
        connectFt(transfer);
        Item item;
        item.transfer = transfer;
        m_Items.append(item);
    };
    // A transfer goes first only if it is strictly older, so at equal times the message comes
    // first; each list is taken in its own order. Example: a transfer at 10:01 and messages at
    // 10:00 and 10:01 give the message at 10:00, then the message at 10:01, then the transfer.
    while (ft != transfers.cend() && message < messages.size()) {
        if ((*ft)->getDateTime() < messages.at(message).getDateTime())
            addTransfer(*ft++);
        else
            m_Items.append(Item{message++, {}});
    }
    for (; ft != transfers.cend(); ++ft)
        addTransfer(*ft);
    for (; message < messages.size(); ++message)
        m_Items.append(Item{message, {}});

    // A page of thousands of items opens slowly and makes every later item dear to place:
    // the page starts with the newest ones and takes the rest as the user scrolls up.
    int end = int(m_Items.size());
    const QStringList shown = buildBefore(end, ShownItems);
    // m_OlderEnd marks where takeOlder continues; 0 means the whole history is on the page.
    m_OlderEnd = end;
    // An offer of a file too large to send is withdrawn now, also when it waits.
    for (int index = 0; index < m_OlderEnd; ++index) {
        FTAdapter* transfer = m_Items.at(index).transfer;
        if (transfer && isOffer(transfer->getState()) && transfer->getDirection() == FTAdapter::Outgoing
            && FTAdapter::isFileSizeTooLarge(m_Config, transfer->getFileSize(), true))
            transfer->cancel(0);
    }
    // The newest received message without share tags sets the last-received time; hidden messages
    // are skipped, as they are on the page.
    for (int index = int(messages.size()) - 1; index >= 0; --index) {
        const Data& received = messages.at(index);
        if (received.getDirection() == Data::Received
            && Kivo::Webcollab::WebcollabControllerBase::containsShareTags(received.getBody()) == 0) {
            m_LastMessageReceived = received.getDateTime();
            emit lastMessageReceivedChanged();
            break;
        }
    }
    // The page is rebuilt whole, with the same head and body wrapper as the empty page from the
    // constructor.
    m_HtmlContent = pageHead() + BodyStart + shown.join(QLatin1Char('\n')) + BodyEnd;
    emit htmlChanged();
}

// ---- messages -------------------------------------------------------------------------

QString MessageModel::cleanId(const QString& id)
{
    static const QRegExp filter(IdFilter, Qt::CaseSensitive);
    // Works on a copy, since id is const. Example: "a.b-c_1" becomes "ab-c_1".
    return QString(id).remove(filter);
}

QString MessageModel::nameOf(const QString& senderId) const
{
    const QString name = m_ParticipantNames.value(senderId);
    // Falls back to the raw id when no name is stored or the stored name is empty.
    return name.isEmpty() ? senderId : name;
}

QString MessageModel::senderLine(bool local, const QString& cleanSender, const QString& name, const QTime& time) const
{
    // The name is direction-isolated and then HTML-escaped. The clean id becomes a class on the
    // name element, the same key that contactNameChanged is emitted with.
    return (local ? LocalSenderTemplate : RemoteSenderTemplate)
        .arg(cleanSender, BidiText::isolated(name).toHtmlEscaped(), Utils::StringHelper::timeToString(time));
}

QString MessageModel::createHtml(const Data& message)
{
    const QString html = messageHtml(message);
    // Only live placement updates the last-received time here; modelReset sets it for the history.
    if (message.getDirection() == Data::Received) {
        m_LastMessageReceived = message.getDateTime();
        emit lastMessageReceivedChanged();
    }
    return html;
}

QString MessageModel::messageHtml(const Data& message)
{
    QString html;
    const QDateTime time = message.getDateTime();
    // A date line comes before the first item built and whenever the calendar day differs from the
    // last item's. Example: a message at 00:05 after one at 23:55 the day before gets a date line.
    if (!m_LastItemTime.isValid() || m_LastItemTime.daysTo(time) != 0)
        html = DateTemplate.arg(localDate(time));

    const bool local = message.getDirection() == Data::Sent;
    // Only messages flagged as first get a sender line.
    if (message.getIsFirstMessage()) {
        const QString name = local ? m_OwnDisplayName : nameOf(message.getSenderId());
        html += senderLine(local, cleanId(message.getSenderId()), name, time.time());
    }

    // A text longer than the page can lay out at once shows its beginning and an ellipsis,
    // never half of a character.
    const QString text = message.getBody();
    int shown = int(text.size());
    if (shown > MaxShownCharacters) {
        shown = MaxShownCharacters;
        // If the cut would fall between the two halves of a surrogate pair, the high half goes
        // too. Example: with a limit of 5 and a pair at positions 4 and 5, only 4 characters are
        // kept.
        if (text.at(shown - 1).isHighSurrogate())
            --shown;
    }
    QString content = formatMessageText(shown < text.size() ? text.left(shown) : text);
    if (shown < text.size())
        content += QChar(0x2026);
    QString body = ContentTemplate.arg(local ? QStringLiteral("local") : QStringLiteral("remote"), content);
    // TimedOut is one bit of the flags, so other flags can be set alongside it.
    if (message.getFlags() & Data::TimedOut)
        body += QLatin1Char('\n') + tr("Request timed out, message wasn't sent.");
    html += body;
    if (shown < text.size()) {
        html += SystemMessageTemplate.arg(
            tr("This message was too long to show: only its first %L1 of %L2 characters are shown.")
                .arg(shown)
                .arg(text.size()));
    }

    // Stored raw, while createFtHtml compares a transfer's cleaned party id against it.
    m_LastSenderId = message.getSenderId();
    m_LastItemTime = time;
    return html;
}

QString MessageModel::formatMessageText(const QString& text) const
{
    // Smileys and, when links are enabled, links are turned into markup by messageTextToHtml.
    return messageTextToHtml(text, *m_Smileys.get(), m_LinksEnabled);
}

// ---- file transfers -------------------------------------------------------------------

int MessageModel::progressOffset(int percent)
{
    // Linear in percent: 0 gives -51, 50 gives -25 because the conversion truncates -25.5 toward
    // zero, and 100 gives 0.
    return int(percent * 0.51 - 51);
}

QString MessageModel::ftNameLine(FTAdapter* ft, const QString& second, const QString& details) const
{
    // Shown as it will be saved: controls that would make it read otherwise are gone.
    const QString name = BidiText::withoutDirectionalControls(ft->getFileName());
    // second and details are inserted unchanged, so callers pass them already as HTML.
    return FtNameTemplate.arg(BidiText::isolatedHtml(name), second, details);
}

QString MessageModel::ftDetails(FTAdapter* ft, bool live) const
{
    const QString size = Utils::StringHelper::sizeText(ft->getFileSize());
    const bool sent = ft->getDirection() == FTAdapter::Outgoing;
    switch (ft->getState()) {
    case FTAdapter::Transferring:
        // The loaded-bytes span starts at 0 and carries the transfer id in its element id.
        return FtCancelTemplate.arg(ft->getId().toHtmlEscaped(),
                                    (sent ? tr("Sending file %1 of %2") : tr("Receiving file %1 of %2"))
                                        .arg(QStringLiteral("<span id='ft_loaded-%1'>0</span>")
                                                 .arg(ft->getId().toHtmlEscaped()),
                                             size),
                                    tr("Cancel Transfer"));
    case FTAdapter::Sent:
        return tr("File sent");
    case FTAdapter::Cancelled:
        // The size checks pass false as the third argument for incoming transfers and true for
        // outgoing ones; an invalid incoming transfer skips its check.
        if (ft->isValid() && !sent && FTAdapter::isFileSizeTooLarge(m_Config, ft->getFileSize(), false))
            return tr("File Size %1. The incoming file is too large. The transfer has been cancelled.").arg(size);
        if (sent && FTAdapter::isFileSizeTooLarge(m_Config, ft->getFileSize(), true))
            return tr("File Size %1. The outgoing file is too large. The transfer has been cancelled.").arg(size);
        if (ft->isForbiddenType()) {
            // When the history is rebuilt this shows a Read more link. A live change logs the
            // rejection and gives plain text for a sent file and an empty string for a received
            // one.
            if (!live)
                return FtProhibitedTemplate.arg(tr("Transfer cancelled, file type not allowed."), tr("Read more..."));
            LOG_INFO << "File transfer of " << ft->getFileName() << " was rejected because of its forbidden file extension.";
            return sent ? tr("Transfer cancelled, file type not allowed.") : QString();
        }
        return tr("Transfer cancelled");
    case FTAdapter::Failed:
        return tr("Transfer failed");
    case FTAdapter::TimedOut:
        return tr("Transfer timed out");
    case FTAdapter::EncryptionMismatch:
        return tr("Transfer failed. Incompatible encryption level.");
    default:
        return QString();
    }
}

QString MessageModel::createFtHtml(FTAdapter* ft)
{
    const int state = ft->getState();
    const QString id = ft->getId().toHtmlEscaped();
    const bool sent = ft->getDirection() == FTAdapter::Outgoing;
    QString nameLine;
    if (isOffer(state)) {
        // An invalid offer shows as failed. An incoming one gets Accept and Decline with its size,
        // and an outgoing one shows Waiting with Cancel.
        if (!ft->isValid())
            nameLine = ftNameLine(ft, QString(), tr("Transfer failed"));
        else if (!sent)
            nameLine = ftNameLine(ft, FtAnswerButtonsTemplate.arg(id, tr("Accept"), tr("Decline")),
                                  tr("File Size %1").arg(Utils::StringHelper::sizeText(ft->getFileSize())));
        else
            nameLine = ftNameLine(ft, FtCancelTemplate.arg(id, tr("Waiting..."), tr("Cancel Transfer")), QString());
        // An outgoing offer over the size limit is cancelled as soon as it is built.
        if (sent && FTAdapter::isFileSizeTooLarge(m_Config, ft->getFileSize(), true))
            ft->cancel(0);
    } else if (state == FTAdapter::Transferring) {
        nameLine = ftNameLine(ft, FtProgressTemplate.arg(id).arg(progressOffset(ft->getPercent())), ftDetails(ft, false));
    } else if (state == FTAdapter::Received) {
        // Whether the file exists is checked at build time, so a moved or deleted file shows a
        // notice instead of the open buttons.
        nameLine = ftNameLine(ft, QString(),
                              QFileInfo::exists(ft->getFilePath())
                                  ? FtOpenButtonsTemplate.arg(id, tr("File received, click to open"), tr("Show in Folder"))
                                  : tr("The file does not exist"));
    } else if (state == FTAdapter::Sent || state == FTAdapter::Cancelled || state == FTAdapter::Failed
               || state == FTAdapter::TimedOut || state == FTAdapter::EncryptionMismatch) {
        nameLine = ftNameLine(ft, QString(), ftDetails(ft, false));
    } else {
        // Any other state gives no block and leaves the date and sender state untouched.
        return QString();
    }

    QString html;
    const QDateTime time = ft->getDateTime();
    if (!m_LastItemTime.isValid() || m_LastItemTime.daysTo(time) != 0)
        html = DateTemplate.arg(localDate(time));
    const QString party = cleanId(ft->getPartyId());
    // Unlike a message, a transfer gets a sender line whenever its party differs from the last
    // item's sender.
    if (party != m_LastSenderId) {
        m_LastSenderId = party;
        html += senderLine(sent, party, sent ? m_OwnDisplayName : nameOf(ft->getSenderId()), time.time());
    }
    // A transfer without a time keeps the previous item's time for the next date check.
    if (!time.isNull())
        m_LastItemTime = time;
    return html + FtBlockTemplate.arg(id, nameLine);
}

void MessageModel::connectFt(FTAdapter* ft)
{
    if (!isUnfinished(ft->getState()))
        return;
    // This model's old connections are removed first, so repeated resets never connect the same
    // transfer twice.
    disconnect(ft, nullptr, this, nullptr);
    connect(ft, &FTAdapter::stateChanged, this, &MessageModel::ftStateChanged);
    connect(ft, &FTAdapter::progressChanged, this, &MessageModel::ftProgressChanged);
    connect(ft, &FTAdapter::transferRejected, this, &MessageModel::onFileTransferRejected);
}

void MessageModel::addFiletransfer(FTAdapter* ft)
{
    // Always added at the bottom; every transfer that is not outgoing counts as incoming.
    addHtml(createFtHtml(ft), ft->getDirection() != FTAdapter::Outgoing, false);
    connectFt(ft);
}

void MessageModel::ftStateChanged(FTAdapter::State state)
{
    // The sender is the transfer whose state changed; a call that does not come from a transfer is
    // ignored.
    auto* ft = qobject_cast<FTAdapter*>(sender());
    if (!ft)
        return;
    QString nameLine;
    switch (state) {
    case FTAdapter::Transferring:
        // A newly started transfer draws its bar at progressOffset(0), that is -51, with the live
        // details.
        nameLine = ftNameLine(ft, FtProgressTemplate.arg(ft->getId().toHtmlEscaped()).arg(progressOffset(0)),
                              ftDetails(ft, true));
        break;
    case FTAdapter::Received:
        nameLine = ftNameLine(ft, QString(),
                              FtOpenButtonsTemplate.arg(ft->getId().toHtmlEscaped(), tr("File received, click to open"),
                                                        tr("Show in Folder")));
        break;
    case FTAdapter::Sent:
    case FTAdapter::Cancelled:
    case FTAdapter::Failed:
    case FTAdapter::TimedOut:
    case FTAdapter::EncryptionMismatch:
        nameLine = ftNameLine(ft, QString(), ftDetails(ft, true));
        break;
    default:
        return;
    }
    // The page gets the new name line by id, then the progress for that state.
    emit stateChanged(ft->getId(), nameLine);
    emit progressChanged(ft->getId(), ft->getPercent(), ft->getFileSize());
}

void MessageModel::ftProgressChanged(const QString& id, int percent, qint64 bytes)
{
    // The byte count is turned into size text before it reaches the page.
    emit progressChanged(id, percent, Utils::StringHelper::sizeText(bytes));
}

void MessageModel::openFileClicked(QVariant id)
{
    // Ids are looked up in the transfer model; with no model, or for an unknown id, nothing
    // happens.
    FTAdapter* ft = m_FtModel ? m_FtModel->getFt(id.toString()) : nullptr;
    if (!ft)
        return;
    const QString path = ft->getFilePath();
    LOG_INFO << "File: " << path;
    if (QFileInfo::exists(path)) {
        // The callback only logs whether the file was opened.
        Utils::DesktopOpener::open(QUrl::fromLocalFile(path), tr("Open File"), QString(), [path](bool opened) {
            LOG_INFO << "Opening file " << path << (opened ? " succeeded." : " failed.");
        });
    } else {
        // For a missing file, the block's name line is replaced by id with a notice.
        emit stateChanged(id, ftNameLine(ft, QString(), tr("The file does not exist")));
    }
}

void MessageModel::showFileInFolderClicked(QVariant id)
{
    LOG_DEBUG << "id: " << id.toString() << " model: " << static_cast<const void*>(m_FtModel.data());
    FTAdapter* ft = m_FtModel ? m_FtModel->getFt(id.toString()) : nullptr;
    if (!ft) {
        LOG_WARNING << "ft is NULL";
        return;
    }
    QString path = ft->getFilePath();
    LOG_DEBUG << "filePath: " << path;
    if (QFileInfo::exists(path)) {
        // Cut at the last slash to open the containing folder. Example: "/d/e/f.txt" becomes
        // "/d/e".
        path.truncate(path.lastIndexOf(QLatin1Char('/')));
        LOG_DEBUG << "filePath truncated: " << path;
        Utils::DesktopOpener::open(QUrl::fromLocalFile(path), tr("Show in Folder"));
    } else {
        const QString html = ftNameLine(ft, QString(), tr("The file does not exist"));
        LOG_DEBUG << "html: " << html;
        emit stateChanged(id, html);
    }
}

void MessageModel::onFileTransferRejected(FTAdapter::RejectReason reason)
{
    auto* ft = qobject_cast<FTAdapter*>(sender());
    // Only rejections for a forbidden file type add a notice; any other reason is ignored.
    if (!ft || reason != FTAdapter::ForbiddenType)
        return;
    addHtml(SystemMessageTemplate.arg(tr("%1 tried to send a type of file that you are not allowed to receive.")
                                          .arg(BidiText::isolatedHtml(nameOf(ft->getSenderId())))),
            false, false);
}

void MessageModel::onFtRejectedByExtension()
{
    // The same prohibited text and Read more link that a cancelled transfer shows in the history.
    addHtml(SystemMessageTemplate.arg(
                FtProhibitedTemplate.arg(tr("Type of selected file(s) is not allowed to be sent."), tr("Read more..."))),
            false, false);
}

// ---- system lines ---------------------------------------------------------------------

namespace {

QString now()
{
    // Notices carry the clock time when they are added, not a time taken from the event.
    return Utils::StringHelper::timeToString(QTime::currentTime());
}

} // namespace

void MessageModel::participantAdded(const QStringList& names, bool initial)
{
    // The initial notice names everyone present. A later join names only the first entry, and an
    // empty list adds nothing.
    if (initial) {
        QStringList escaped;
        for (const QString& name : names)
            escaped.append(BidiText::isolatedHtml(name));
        addSystemMessage(tr("In chat: %1").arg(escaped.join(QStringLiteral(", "))));
    } else if (!names.isEmpty()) {
        addSystemMessage(tr("%1 joined chat %2").arg(BidiText::isolatedHtml(names.first()), now()));
    }
}

void MessageModel::participantGuestPending(const QString& id, const QString& name)
{
    LOG_INFO << "Guest id: " << Tesk::printable(id) << ", name: " << Tesk::printable(name);
    addSystemMessage(tr("%1 has requested to join your room %2").arg(BidiText::isolatedHtml(name), now()));
}

void MessageModel::guestParticipantAccepted(const QString& name)
{
    LOG_INFO << "Name: " << Tesk::printable(name);
    addSystemMessage(tr("%1 has joined your room %2").arg(BidiText::isolatedHtml(name), now()));
}

void MessageModel::participantRemoved(const QString& name,
                                      const Kivo::Data::CommsSessionParticipant::ChatAffiliation affiliation,
                                      const Kivo::Data::CommsSessionParticipant::ParticipantLeaveReason reason)
{
    using Participant = Kivo::Data::CommsSessionParticipant;
    QString text;
    // Pending means a join request was declined, a guest either left or was dismissed, and anyone
    // else left the chat.
    if (affiliation == Participant::Pending)
        text = tr("%1's request to join your room has been declined %2");
    else if (affiliation == Participant::Guest)
        text = reason == Participant::Left ? tr("%1 has left the room %2") : tr("%1 has been dismissed %2");
    else
        text = tr("%1 has left chat %2");
    addSystemMessage(text.arg(BidiText::isolatedHtml(name), now()));
}

void MessageModel::participantJoinedShare(const QString& id)
{
    addSystemMessage(
        tr("%1 joined Desktop Share %2").arg(BidiText::isolatedHtml(getDesktopShareDisplayName(id)), now()));
}

void MessageModel::participantLeftShare(const QString& id)
{
    addSystemMessage(tr("%1 left Desktop Share %2").arg(BidiText::isolatedHtml(getDesktopShareDisplayName(id)), now()));
}

void MessageModel::onCurrentSharerChanged(const QString& previous, const QString& current)
{
    const QString before = getDesktopShareDisplayName(previous);
    // The stop line goes before the start line, and a side whose name is empty adds no line.
    if (!before.isEmpty())
        addSystemMessage(tr("%1's share stopped %2").arg(BidiText::isolatedHtml(before), now()));
    const QString after = getDesktopShareDisplayName(current);
    if (!after.isEmpty())
        addSystemMessage(tr("%1's share started %2").arg(BidiText::isolatedHtml(after), now()));
}

void MessageModel::onRoomIsClosing(uint seconds)
{
    // Seconds are shown as whole minutes rounded down, so 90 gives 1 and 59 gives 0.
    addSystemMessage(tr("Your share will close in %1 minute(s) due to inactivity unless you continue using the share "
                        "before that.")
                         .arg(seconds / 60));
}

void MessageModel::onRoomClosed()
{
    addSystemMessage(tr("Your share has been closed."));
}

void MessageModel::onShowAddUsersInfo()
{
    // Added with prepend set, so it goes to the top of the page, or onto m_Prepended while older
    // history is still off the page.
    addHtml(SystemMessageTemplate.arg(
                tr("Drag and drop contacts from the contact list to add them as participants to this chat.")),
            false, true);
}

QString MessageModel::getDesktopShareDisplayName(const QString& participant) const
{
    // An address is looked up by the part before the first slash, and its contact's display name
    // is used when it is not empty.
    if (participant.contains(QLatin1Char('@'))) {
        LOG_DEBUG << "Evaluating jid: " << participant;
        const QString bare = participant.section(QLatin1Char('/'), 0, 0);
        if (m_Contacts) {
            if (const Kivo::Contacts::IContact* contact = m_Contacts->findByAddress(bare);
                contact && !contact->getDisplayName().isEmpty())
                return contact->getDisplayName();
        }
    } else if (!participant.isEmpty()) {
        LOG_DEBUG << "Evaluating names: " << Tesk::printable(participant);
        const QStringList parts = participant.split(QLatin1Char(' '));
        // A name of two words that match ignoring case is shown once, so "Sam sam" gives "Sam";
        // anything else comes back unchanged.
        if (parts.size() == 2 && parts.first().compare(parts.last(), Qt::CaseInsensitive) == 0)
            return parts.first();
    }
    return participant;
}

void MessageModel::typersChanged(const QStringList& ids)
{
    LOG_DEBUG << " Typers: " << ids.join(QStringLiteral(", "));
    QStringList names;
    for (const QString& id : ids) {
        // Looked up by the lowercased id, which is also what is shown when no name is stored.
        const QString lower = id.toLower();
        const QString name = m_ParticipantNames.value(lower);
        names.append(BidiText::isolated(name.isEmpty() ? lower : name));
    }
    // No typers clears the notice. One typer gets the singular text, and several are joined with
    // commas into the plural text.
    if (names.isEmpty())
        m_TypingNotification.clear();
    else if (names.size() == 1)
        m_TypingNotification = tr("%1 is typing...").arg(names.first());
    else
        m_TypingNotification = tr("%1 are typing...").arg(names.join(QStringLiteral(", ")));
    emit typingNotificationChanged();
}

void MessageModel::participantNameChanged(const QString& id, const QString& name)
{
    // Kept by raw id for nameOf and typersChanged, while the page gets the cleaned id it uses as a
    // class.
    m_ParticipantNames.insert(id, name);
    const QString clean = cleanId(id);
    LOG_DEBUG << "Participant id " << id << " cleaned " << clean;
    // Also emitted before the page has loaded; pageLoadFinishedDelayed sends all stored names
    // again.
    emit contactNameChanged(clean, BidiText::isolated(name));
}

} // namespace Chat
} // namespace Models
