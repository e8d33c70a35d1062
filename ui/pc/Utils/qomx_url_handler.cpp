/*
 * Carries one link of the program's URL scheme from hand-over to joining the room it names. The
 * constructor only stores the link. initialize, given a session, decodes it, refuses a call that
 * is not dialable, and finds the room, either from the link, from the owner contact's property, or
 * by asking for the owner's vCard. Each part that is needed (SIP, XMPP, My Room) gets a QVariant:
 * invalid means the part is not involved, while a bool says whether it is ready yet.
 * tryCreateSession waits until every involved part is ready, within a single-shot timeout, then
 * emits createMyRoomSession, asking the user first when there is a call. takePlaceOf passes an
 * unanswered call question from a replaced handler to its successor.
 */
#include "Utils/qomx_url_handler.h"

#include "Dialogs/kept_message.h"
#include "Dialogs/message_window.h"
#include "Utils/bidi_text.h"
#include "Utils/call_question.h"
#include "Utils/qomx_link.h"
#include "common/connect_check.h"
#include "common/logging.h"

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Services/Xmpp/XmppContactDataService.h>
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Tesk/Printable.h>

#include <QPointer>

namespace Utils {

namespace {

using Kivo::Sessions::SubSession;

// Each link has a handler of its own: links handed over again and again, each timing out, make
// one box, which tells of the latest room.
Dialogs::KeptMessage& joinFailure()
{
    // Function-local, so it is shared by all handlers and built on the first timeout.
    static Dialogs::KeptMessage message;
    return message;
}

} // namespace

QomxUrlHandler::QomxUrlHandler(const QString& link, QObject* parent)
    : QObject(parent)
    , m_Timer(this)
    , m_Uri(link)
{
    // Started in tryCreateSession and stopped by stopWaiting; running out calls onTimeout.
    m_Timer.setSingleShot(true);
    m_Timer.setInterval(JoinTimeoutMs);
    CHECKED_CONNECT(&m_Timer, SIGNAL(timeout()), this, SLOT(onTimeout()));
}

QomxUrlHandler::~QomxUrlHandler()
{
    // A question left open would place the call of a link that was replaced or signed out.
    delete m_CallQuestion.data();
}

QomxUrlHandler* QomxUrlHandler::asking()
{
    // Returns the handler whose question is still open: this one's own, otherwise the handler it
    // keeps, otherwise null.
    if (m_CallQuestion)
        return this;
    return m_Asking && m_Asking->m_CallQuestion ? m_Asking.data() : nullptr;
}

void QomxUrlHandler::takePlaceOf(QomxUrlHandler* previous)
{
    if (!previous)
        return;
    // Example: A asks, and B takes its place, so B keeps A. When C replaces B, B.asking() returns
    // A, and A moves to C before B is deleted.
    QomxUrlHandler* const shown = previous->asking();
    if (shown) {
        shown->stopWaiting();
        // Reparented before previous is deleted below; as a child of previous it would be deleted
        // with it.
        shown->setParent(this);
        delete m_Asking.data();
        m_Asking = shown;
        LOG_INFO << "The question to call " << shown->m_Call << " stays until answered or replaced";
        // Answered or closed, the question goes, and with it what kept it.
        connect(shown->m_CallQuestion.data(), &QObject::destroyed, shown, &QObject::deleteLater, Qt::UniqueConnection);
    }
    // When previous itself holds the question, it is now a child of this and must stay.
    if (shown != previous)
        delete previous;
}

void QomxUrlHandler::initialize(Kivo::Sessions::SessionManagerBase* session)
{
    if (!session) {
        // Only a link of bounded length without control characters is logged as text.
        if (m_Uri.size() <= MaxLinkLength && !QomxLink::hasControlCharacters(m_Uri))
            LOG_INFO << "Keeping the link until signed in: " << Common::Logging::excerpt(m_Uri);
        else
            LOG_WARNING << "Link of " << m_Uri.size() << " characters kept until signed in";
        return;
    }
    // initialize may run again with a new session, so earlier watching, any question and every
    // readiness are reset first.
    stopWaiting();
    delete m_CallQuestion.data();
    m_SipReady = m_XmppReady = m_MyRoomReady = QVariant();
    m_Contacts = session->contactsManager().data();
    m_XmppSession = session->xmppSubSession();

    QString text;
    // A refused link leaves the handler without effect; readLink has logged why.
    if (!readLink(text))
        return;
    LOG_INFO << "uri: " << Common::Logging::excerpt(text);
    m_Call = value(text, QStringLiteral("call"));
    // A web page may hand over anything as the number: only a number is ever shown or dialled.
    if (!m_Call.isEmpty() && !QomxLink::isDialable(m_Call)) {
        LOG_WARNING << "Link refused: its call is not a number to dial";
        m_Call.clear();
        return;
    }
    m_WebCollab = value(text, QStringLiteral("webcollab"));
    m_ContactJid = value(text, QStringLiteral("jid"));
    LOG_INFO << "m_ContactJid: " << Common::Logging::excerpt(m_ContactJid);
    m_Chat.clear();
    // With a room owner named, the link's own chat item is ignored. The room comes from the
    // owner's contact or from its vCard.
    if (!m_ContactJid.isEmpty()) {
        if (const Kivo::Contacts::IContact* owner = m_Contacts ? m_Contacts->findByAddress(m_ContactJid) : nullptr) {
            m_Chat = owner->getProperty(Kivo::Contacts::Properties::MyRoomChat).toString();
            LOG_INFO << "m_Chat: " << Common::Logging::excerpt(m_Chat);
        }
        // When no contact data service exists yet, the vCard is requested once the XMPP session
        // connects.
        if (m_Chat.isEmpty() && !requestVCard() && m_XmppSession) {
            observe(m_XmppSession);
            CHECKED_CONNECT(m_XmppSession, SIGNAL(connected()), this, SLOT(requestVCard()));
        }
    } else {
        m_Chat = value(text, QStringLiteral("chat"));
    }

    Kivo::Controllers::CommsSessionController* const comms = session->commsSessionController();
    if (!comms)
        return;
    // Given the session again, the room is still asked for once.
    QObject::disconnect(this, SIGNAL(createMyRoomSession(QString, QString, QString)), comms,
                        SLOT(createMyRoomSession(QString, QString, QString)));
    CHECKED_CONNECT(this, SIGNAL(createMyRoomSession(QString, QString, QString)), comms,
                    SLOT(createMyRoomSession(QString, QString, QString)));
    // SIP is awaited only when there is a number to call.
    if (!m_Call.isEmpty())
        addSubsession(session->sipSubSession(), m_SipReady);
    // m_Chat may still be empty here while a vCard is awaited; XMPP is then added only for
    // webcollab.
    if (!m_Chat.isEmpty() || !m_WebCollab.isEmpty())
        addSubsession(m_XmppSession, m_XmppReady);
    Kivo::MyRoom::Controller* const myRoom = session->myroomController();
    // My Room readiness is awaited only for a My Room chat.
    if (myRoom && myRoom->isMyRoomChat(m_Chat)) {
        observe(myRoom);
        m_MyRoomReady = myRoom->isReady();
        LOG_INFO << "is MyRoom: " << true << " ready: " << myRoom->isReady();
        CHECKED_CONNECT(myRoom, SIGNAL(myRoomReady()), this, SLOT(onMyRoomReady()));
    }
    tryCreateSession();
}

QString QomxUrlHandler::value(const QString& text, const QString& name)
{
    return QomxLink::value(text, name);
}

bool QomxUrlHandler::readLink(QString& text) const
{
    QString error;
    if (!QomxLink::decode(m_Uri, MaxLinkLength, text, &error)) {
        LOG_WARNING << "Link refused: " << error;
        return false;
    }
    return true;
}

void QomxUrlHandler::addSubsession(SubSession* part, QVariant& ready)
{
    // A missing or disabled part leaves ready invalid, so it is never waited for.
    if (!part || !part->isEnabled())
        return;
    observe(part);
    // Ready now if already connected; onStateChanged updates it later.
    ready = part->getState() == SubSession::Connected;
    LOG_INFO << "Subsession included: " << part << ")  ready: " << ready.toBool();
    CHECKED_CONNECT(part, SIGNAL(stateChanged(const Kivo::Sessions::SubSession*, Kivo::Sessions::SubSession::State)),
                    this, SLOT(onStateChanged(const Kivo::Sessions::SubSession*, Kivo::Sessions::SubSession::State)));
}

void QomxUrlHandler::observe(QObject* object)
{
    // Everything observed is later cut off from this handler by stopWaiting.
    m_Observed.append(Kivo::Utils::Const::SharedPointer<QObject>(object));
}

void QomxUrlHandler::tryCreateSession()
{
    // Without a room nothing starts; a vCard answer calls this again.
    if (m_Chat.isEmpty())
        return;
    // Restarted on every call, so the timeout counts from the latest change. Example: XMPP ready
    // and My Room not yet ready, so it waits; onMyRoomReady then lets it proceed.
    m_Timer.start();
    for (const QVariant* ready : {&m_SipReady, &m_XmppReady, &m_MyRoomReady}) {
        if (ready->isValid() && !ready->toBool())
            return;
    }
    // Stopping here prevents the timeout from firing while the user is being asked.
    stopWaiting();
    if (!m_Call.isEmpty()) {
        askBeforeCalling();
        return;
    }
    LOG_INFO << "Joining the room " << Tesk::printable(m_Chat);
    emit createMyRoomSession(m_Call, m_Chat, m_WebCollab);
}

QString QomxUrlHandler::roomOwnerName() const
{
    using Kivo::Services::Xmpp::XmppJidValidator;
    // The owner comes from the link's jid, otherwise from the room address; without either, the
    // room address itself is shown.
    QString owner = m_ContactJid;
    if (owner.isEmpty())
        owner = XmppJidValidator::getRoomJidPart(m_Chat, XmppJidValidator::MyRoom);
    if (owner.isEmpty())
        return m_Chat;
    const Kivo::Contacts::IContact* contact = m_Contacts ? m_Contacts->findByAddress(owner) : nullptr;
    return contact && !contact->getDisplayName().isEmpty() ? contact->getDisplayName() : owner;
}

void QomxUrlHandler::askBeforeCalling()
{
    // Any earlier question of this handler is replaced.
    delete m_CallQuestion.data();
    // This question takes the place of the one kept, still unanswered, and names its number.
    const QString replaced = m_Asking && m_Asking->m_CallQuestion ? m_Asking->m_Call : QString();
    delete m_Asking.data();
    LOG_INFO << "Asking before the link's call to " << m_Call;
    // A web page can hand over any number: the user sees it, and whose room it is, before
    // anything is dialled. Cancel, or closing the box, leaves the link without effect. A
    // question that replaces one not yet answered says so, with both numbers.
    const QString question = tr("The link you opened calls %1 to join %2's room.\n\nDo you want to place this call?")
                                 .arg(BidiText::isolated(m_Call), BidiText::isolated(roomOwnerName()));
    Dialogs::MessageWindow* window =
        replaced.isEmpty()
            ? CallQuestion::ask(tr("Place a Call?"), question)
            : CallQuestion::ask(tr("Place a Different Call?"),
                                tr("Another link took the place of the one that asked to call %1.")
                                        .arg(BidiText::isolated(replaced))
                                    + "\n\n" + question);
    // Kept so a later link or the destructor can close it; a rejection only logs.
    m_CallQuestion = window;
    connect(window, &Dialogs::MessageWindow::messageAccepted, this, [this] {
        LOG_INFO << "Joining the room " << Tesk::printable(m_Chat) << " with the call the user confirmed";
        emit createMyRoomSession(m_Call, m_Chat, m_WebCollab);
    });
    connect(window, &Dialogs::MessageWindow::messageRejected, this,
            [this] { LOG_INFO << "The link's call to " << m_Call << " was cancelled"; });
}

void QomxUrlHandler::stopWaiting()
{
    for (const Kivo::Utils::Const::SharedPointer<QObject>& object : qAsConst(m_Observed)) {
        if (object)
            QObject::disconnect(object.data(), nullptr, this, nullptr);
    }
    m_Observed.clear();
    m_Timer.stop();
}

void QomxUrlHandler::onStateChanged(const SubSession* session, SubSession::State state)
{
    LOG_INFO << "Subsession " << session << ") in state: " << int(state);
    // Only a part that is being awaited is updated; an uninvolved part stays invalid.
    if (qobject_cast<const Kivo::Sessions::SipSession*>(session) && m_SipReady.isValid())
        m_SipReady = state == SubSession::Connected;
    else if (qobject_cast<const Kivo::Sessions::XmppSession*>(session) && m_XmppReady.isValid())
        m_XmppReady = state == SubSession::Connected;
    tryCreateSession();
}

void QomxUrlHandler::onMyRoomReady()
{
    LOG_INFO << "My Room ready";
    m_MyRoomReady = true;
    tryCreateSession();
}

bool QomxUrlHandler::requestVCard()
{
    Kivo::Services::Xmpp::XmppContactDataService* const service =
        m_XmppSession ? m_XmppSession->getXmppContactDataService() : nullptr;
    if (!service)
        return false;
    // Registered for the queued connection below.
    qRegisterMetaType<QXmppVCardIq>("QXmppVCardIq");
    observe(service);
    // Asked again after each reconnection, in case the connection lost the question; the
    // first answer is the one taken.
    QObject::disconnect(service, SIGNAL(vCardReceived(const QString&, const QXmppVCardIq&)), this,
                        SLOT(vCardReceived(const QString&, const QXmppVCardIq&)));
    CHECKED_CONNECT(service, SIGNAL(vCardReceived(const QString&, const QXmppVCardIq&)), this,
                    SLOT(vCardReceived(const QString&, const QXmppVCardIq&)), Qt::QueuedConnection);
    service->requestVCard(m_ContactJid, false);
    return true;
}

void QomxUrlHandler::vCardReceived(const QString& jid, const QXmppVCardIq& vcard)
{
    // A late answer after the room was found (or given up on) changes nothing either.
    if (jid.compare(m_ContactJid, Qt::CaseInsensitive) != 0 || !m_Chat.isEmpty())
        return;
    const QString chat = QString::fromUtf8(
        QByteArray::fromBase64(Kivo::Services::Xmpp::vCardConfChat(vcard).toUtf8()));
    // A room address holding a control character is dropped. An empty room ends the link's
    // handling, since tryCreateSession does nothing without one.
    m_Chat = QomxLink::hasControlCharacters(chat) ? QString() : chat;
    LOG_INFO << "m_Chat: " << Common::Logging::excerpt(m_Chat);
    if (m_Chat.isEmpty())
        LOG_WARNING << "No room of " << Tesk::printable(m_ContactJid) << " to join";
    // The first answer taken, later answers from this service no longer arrive.
    if (QObject* service = sender())
        QObject::disconnect(service, nullptr, this, nullptr);
    tryCreateSession();
}

void QomxUrlHandler::onTimeout()
{
    stopWaiting();
    using Kivo::Services::Xmpp::XmppJidValidator;
    QString name = m_Chat;
    // Names the room owner like roomOwnerName, but from the room address only; without an owner
    // the room address is shown.
    const QString owner = XmppJidValidator::getRoomJidPart(m_Chat, XmppJidValidator::MyRoom);
    if (!owner.isEmpty()) {
        name = owner;
        const Kivo::Contacts::IContact* contact = m_Contacts ? m_Contacts->findByAddress(owner) : nullptr;
        if (contact && !contact->getDisplayName().isEmpty())
            name = contact->getDisplayName();
    }
    LOG_WARNING << "Joining the room " << Tesk::printable(m_Chat) << " timed out";
    joinFailure().tell(tr("Failed to join %1's room due to network connection issues. Please try again after the "
                          "connection is restored")
                           .arg(BidiText::isolated(name)),
                       [](const QString& text) {
                           return Dialogs::MessageWindow::showInformation(tr("Failed to Join Room"), text, false, 0,
                                                                          QDialogButtonBox::Ok, false, nullptr);
                       });
}

} // namespace Utils
