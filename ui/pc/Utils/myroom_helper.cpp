/*
 * Builds the invitation to the user's own My Room from the user's own contact and the session's
 * configuration, then copies it to the clipboard as HTML and plain text or opens it as a mailto
 * message. readRoom gathers the dial string, the share link and the program link, Writer renders
 * each piece in either format, and invitation joins the pieces into sections. When the session has
 * a guest handler, copyInvitation and sendInvitation first connect a slot to its
 * invitationGenerated signal and ask the My Room controller, so the guest link arrives in that
 * slot; otherwise they go ahead at once with no guest link. myRoomInfoText is a separate static
 * summary of the room's conference details.
 */
#include "Utils/myroom_helper.h"

#include "Utils/desktop_opener.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Services/Xmpp/XmppGuestHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Utils/PhoneNumberParser.h>
#include <Kivo/Utils/SipUriParser.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <Tesk/Printable.h>

namespace Utils {

namespace {

using Kivo::Contacts::IContact;
namespace Properties = Kivo::Contacts::Properties;

// Configuration items that decide what the invitation offers.
enum ConfigItem
{
    // Configuration numbers read through readRoom's item lambda; with no configuration every one
    // reads as false.
    RoomsUseQvd = 61,
    CallsEnabled = 85,
    ChatEnabled = 129,
    ChatProtocols = 131,
    WebCollabEnabled = 295,
    WebCollabSharesEnabled = 296
};

// Trimmed, so a value of only blanks counts as empty in every presence check below.
QString detail(const IContact& contact, Properties::Key key)
{
    return contact.getProperty(key).toString().trimmed();
}

// The room's dial-in number; the Qvd number stands in when the ordinary one is missing and
// `qvd` allows it.
QString dialInNumber(const IContact& contact, bool qvd)
{
    const QString number = detail(contact, Properties::MyRoomDialIn);
    return number.isEmpty() && qvd ? detail(contact, Properties::MyRoomQvdDialIn) : number;
}

// Keys typed so far, closed with "#" unless they already end a key press.
QString keyed(const QString& keys)
{
    // "123" becomes "123#", while "123#" or "123*" stays as it is.
    return keys.endsWith('#') || keys.endsWith('*') ? keys : keys + '#';
}

// What the invitation is made of, read from the user's own contact and the configuration.
struct Room
{
    QString displayName;
    // For example "5551000,123#,99#" with dial-in 5551000, conference ID 123 and PIN 99.
    QString dialString;
    QString webCollab;
    // Empty when no item had a value, and the invitation then shows its join line without an
    // anchor.
    QString link;
};

// The program's link: "qomx:" and the Base64 form of the items that have a value. A quote
// would end an item's value early, so none is written.
QString programLink(const QString& call, const QString& chat, const QString& webCollab, const QString& jid)
{
    QStringList items;
    // The members are references to the arguments, and the array's order sets the order of the
    // items in the link.
    const struct
    {
        const char* name;
        const QString& value;
    } fields[] = {{"call", call}, {"chat", chat}, {"webcollab", webCollab}, {"jid", jid}};
    for (const auto& field : fields) {
        QString text = field.value;
        text.remove('"');
        if (!text.isEmpty())
            items.append(QStringLiteral("%1=\"%2\"").arg(QLatin1String(field.name), text));
    }
    if (items.isEmpty())
        return QString();
    // With only call "sip:x", the text call="sip:x" is Base64-encoded and the scheme prefix is put
    // in front.
    return Constants::UrlScheme::Prefix + QString::fromLatin1(items.join(';').toLatin1().toBase64());
}

Room readRoom(const IContact& contact, const Kivo::Configuration::Config* config)
{
    // False without a configuration, so a missing configuration turns off calls, chat and sharing
    // alike.
    const auto item = [config](int number) { return config && config->value(number).toBool(); };
    Room room;
    room.displayName = contact.getDisplayName();
    const QString dialIn = dialInNumber(contact, item(RoomsUseQvd));
    const QString conferenceId = detail(contact, Properties::MyRoomConferenceId);
    const QString pin = detail(contact, Properties::MyRoomSecurityPin);
    // The dial-in and the conference ID are joined and closed with "#", and a PIN adds a second
    // keyed part: "5551000" and "123" give "5551000,123#", and the PIN "99" then makes
    // "5551000,123#,99#".
    room.dialString = keyed(dialIn + ',' + conferenceId);
    if (!pin.isEmpty())
        room.dialString = keyed(room.dialString + ',' + pin);
    // The keyed codes go after the SIP URI, e.g. ";123#;99#", and they are left out entirely when
    // there is no conference ID.
    const QString codes =
        conferenceId.isEmpty() ? QString() : ';' + keyed(conferenceId) + (pin.isEmpty() ? QString() : ';' + keyed(pin));
    // The share link is only offered when sharing and shares are both enabled.
    if (item(WebCollabEnabled) && item(WebCollabSharesEnabled))
        room.webCollab = detail(contact, Properties::MyRoomWebCollab);

    const QString address = detail(contact, Properties::Address);
    QString call;
    if (item(CallsEnabled) && !dialIn.isEmpty()) {
        const QString number = Kivo::Utils::PhoneNumberParser::normalizePhoneNumber(dialIn);
        const QString uri = Kivo::Utils::SipUriParser::parseUriTp(number, address.section('@', 1));
        // When the parser gives no URI, the call item is left out of the link.
        if (!uri.isEmpty())
            call = uri + codes;
    }
    QString chat;
    QString jid;
    // Static, so it is compiled once; it matches "im" or "xmpp" anywhere in the protocol setting.
    static const QRegularExpression chatProtocols(QStringLiteral("im|xmpp"));
    if (item(ChatEnabled) && config && config->value(ChatProtocols).toString().contains(chatProtocols)) {
        chat = detail(contact, Properties::MyRoomChat);
        jid = detail(contact, Properties::Jid);
        // Without a JID of its own, the contact's address serves as the chat identity.
        if (jid.isEmpty())
            jid = address;
    }
    room.link = programLink(call, chat, room.webCollab, jid);
    return room;
}

// The invitation's markup and line breaks, in HTML or as plain text.
class Writer
{
public:
    explicit Writer(bool html) : m_Html(html) {}

    // User data: in HTML every character shows as itself, and blanks and breaks are kept.
    QString text(const QString& data) const
    {
        if (!m_Html)
            return data;
        // Escaping comes first so the entities and tags put in below are not escaped themselves:
        // "a & b" becomes "a&nbsp;&amp;&nbsp;b".
        QString escaped = data.toHtmlEscaped();
        escaped.replace(' ', QLatin1String("&nbsp;"));
        escaped.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
        return escaped;
    }
    QString bold(const QString& markup) const { return m_Html ? "<b>" + markup + "</b>" : markup; }
    QString anchor(const QString& markup, const QString& address) const
    {
        if (!m_Html)
            return markup;
        // The address goes through text() so it is escaped inside the attribute; with an empty
        // address the visible markup is used as the target.
        const QString target = address.isEmpty() ? markup : text(address);
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, markup);
    }
    QString lineBreak() const { return m_Html ? QStringLiteral("<br/>") : QStringLiteral("\r\n"); }
    QString sectionBreak() const { return lineBreak() + lineBreak(); }

private:
    bool m_Html;
};

} // namespace

// The session is held in a QPointer, so it reads as null once the session is gone, which the
// checks below rely on.
MyRoomHelper::MyRoomHelper(Kivo::Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent)
    , m_Session(session)
{
}

void MyRoomHelper::copyInvitation()
{
    // Without a guest handler there is nothing to wait for, and the invitation is copied at once
    // with no guest link.
    Kivo::Services::Xmpp::XmppGuestHandler* const guests = guestLinkSource();
    if (!guests) {
        copyWithGuestLink(QString());
        return;
    }
    // The slot is connected before the request, so an answer emitted during the request is still
    // caught.
    CHECKED_CONNECT(guests, SIGNAL(invitationGenerated(const QString&, const QString&)), this,
                    SLOT(guestInvitationReadyToBeCopied(const QString&, const QString&)));
    m_Session->myroomController()->copyInvitation();
}

void MyRoomHelper::sendInvitation()
{
    Kivo::Services::Xmpp::XmppGuestHandler* const guests = guestLinkSource();
    if (!guests) {
        sendInvitationViaEmail(QString());
        return;
    }
    CHECKED_CONNECT(guests, SIGNAL(invitationGenerated(const QString&, const QString&)), this,
                    SLOT(guestInvitationReadyToBeSentViaEmail(const QString&, const QString&)));
    m_Session->myroomController()->copyInvitation();
}

Kivo::Services::Xmpp::XmppGuestHandler* MyRoomHelper::guestLinkSource() const
{
    // A controller is required because the guest-link request goes through it.
    if (!m_Session || !m_Session->myroomController())
        return nullptr;
    return m_Session->guestHandler();
}

void MyRoomHelper::guestInvitationReadyToBeCopied(const QString&, const QString& guestLink)
{
    // Disconnecting makes each connection answer one request; otherwise a later
    // invitationGenerated would copy again, and another click would add a second connection. The
    // room JID is not used.
    QObject::disconnect(sender(), SIGNAL(invitationGenerated(const QString&, const QString&)), this,
                        SLOT(guestInvitationReadyToBeCopied(const QString&, const QString&)));
    copyWithGuestLink(guestLink);
}

void MyRoomHelper::guestInvitationReadyToBeSentViaEmail(const QString&, const QString& guestLink)
{
    QObject::disconnect(sender(), SIGNAL(invitationGenerated(const QString&, const QString&)), this,
                        SLOT(guestInvitationReadyToBeSentViaEmail(const QString&, const QString&)));
    sendInvitationViaEmail(guestLink);
}

void MyRoomHelper::copyWithGuestLink(const QString& guestLink)
{
    // The invitation is built twice from the same guest link, once per format.
    copyToClipboard(invitation(true, guestLink), invitation(false, guestLink));
}

void MyRoomHelper::copyToClipboard(const QString& html, const QString& text)
{
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(text);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void MyRoomHelper::sendInvitationViaEmail(const QString& guestLink)
{
    const QString subject = tr("%1: Join My Room").arg(QCoreApplication::applicationName());
    const QString body = invitation(false, guestLink);
    // Encoded whole: the invitation holds "#", and may hold "&" or "?", which would end the
    // body early or drop the subject.
    const QString url = QStringLiteral("mailto:?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body))
        + QStringLiteral("&subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
    LOG_INFO << "Opening email: " << Tesk::printable(url);
    // The invitation is no address to open by hand: the box points to the way that needs no
    // mail program.
    DesktopOpener::open(QUrl(url, QUrl::TolerantMode), tr("Email My Room Invitation"),
                        tr("No e-mail program is set up to write the invitation. Choose \"Copy My Room Invitation\" "
                           "and paste the invitation into a message yourself."));
}

QString MyRoomHelper::invitation(bool html, const QString& guestLink) const
{
    // Without a session or a contacts manager there is no own contact, and the invitation is
    // empty.
    const auto contacts = m_Session ? m_Session->contactsManager() : Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>();
    // The contact at 0 is read as the user's own.
    const IContact* own = contacts ? contacts->getContact(0) : nullptr;
    if (!own)
        return QString();
    const Room room = readRoom(*own, m_Session->getConfig());
    const Writer out(html);
    const QString name = out.text(room.displayName);
    const QString application = out.text(QCoreApplication::applicationName());

    QStringList sections;
    // The sections are joined with a blank line (sectionBreak); this first one holds the heading
    // and the join line, and the join line is a link only when the program link exists.
    sections << out.bold(tr("You have been invited to join %1's Session.").arg(name)) + out.lineBreak()
            + out.bold(application + ' ' + tr("Users:")) + out.lineBreak()
            + (room.link.isEmpty() ? tr("Join %1's room in %2.").arg(name, application)
                                   : out.anchor(tr("Join %1's room in %2.").arg(name, application), room.link));
    // The guest section appears only when a guest link arrived.
    if (!guestLink.isEmpty())
        sections << out.bold(tr("Guest Participants: ")) + out.anchor(out.text(guestLink), guestLink);
    const QString session = tr("Collaboration Session");
    // In plain text anchor() would drop the share address, so there it is written out after the
    // label; in HTML the address becomes the link target.
    sections << out.bold(tr("Others") + ':') + out.lineBreak()
            + (html || room.webCollab.isEmpty() ? out.anchor(session, room.webCollab)
                                                : session + QStringLiteral(": ") + room.webCollab);
    // The dial string is passed through text(), so in HTML its characters show as themselves.
    sections << tr("Audio Only: ") + out.text(room.dialString);
    return sections.join(out.sectionBreak());
}

QString MyRoomHelper::myRoomInfoText(const IContact* contact, bool withoutHeadingWhenEmpty, bool hideModeratorPin,
                                     bool noHeading)
{
    // The Qvd number is always allowed here, unlike readRoom, which follows the configuration.
    const QString roomLine = contact ? dialInNumber(*contact, true) : QString();
    if (roomLine.isEmpty())
        return withoutHeadingWhenEmpty || noHeading ? QString() : tr("My Room\n");
    QString text = noHeading ? QString() : tr("My Room\n");
    text += tr("%1\n").arg(roomLine);
    const QString conferenceId = detail(*contact, Properties::MyRoomConferenceId);
    if (!conferenceId.isEmpty())
        text += tr("Conference ID: %1\n").arg(conferenceId);
    const QString securityPin = detail(*contact, Properties::MyRoomSecurityPin);
    if (!securityPin.isEmpty())
        text += tr("Security PIN: %1\n").arg(securityPin);
    const QString moderatorPin = detail(*contact, Properties::MyRoomModeratorPin);
    if (!moderatorPin.isEmpty() && !hideModeratorPin)
        text += tr("Moderator PIN: %1").arg(moderatorPin);
    return text;
}

} // namespace Utils
