/*
 * Parses the simulated service's account document: a JSON object whose "accounts" array holds a
 * user, password, presence, contacts, monitored users and executives for each account. Below the
 * document level parsing is lenient. A malformed or duplicate account, contact, device or entry is
 * logged and left out, and the rest is kept. Only a document that is not JSON, or that lacks the
 * accounts array, fails the whole parse, and then the caller's list is left untouched. readAccount
 * calls readContact, which uses readPresence and readPublished.
 */
#include <Kivo/Simulation/AccountData.h>

#include "../kivo_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelWarning;

// A missing "presence" takes the fallback and succeeds. A present one must be a JSON number that
// is whole and in MinPresence..MaxPresence: 3 passes, while 2.5 and the string "3" fail. On
// failure presence is left unchanged.
bool readPresence(const QJsonObject& object, int fallback, int& presence)
{
    const QJsonValue value = object.value(QStringLiteral("presence"));
    if (value.isUndefined()) {
        presence = fallback;
        return true;
    }
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range first: a number beyond int cannot be converted to test whether it is whole.
    if (!(number >= MinPresence && number <= MaxPresence) || number != int(number))
        return false;
    presence = int(number);
    return true;
}

// The presence a contact publishes besides its availability: anything of the wrong kind is
// left out, with a line in the log, and the contact stays.
void readPublished(const QJsonObject& object, Contact& contact)
{
    const QJsonValue picture = object.value(QStringLiteral("picture"));
    if (picture.isString()) {
        const QByteArray png = QByteArray::fromBase64(picture.toString().toLatin1());
        // Checks the start of the PNG signature. Anything else, including a picture that decodes
        // to nothing, is logged and the picture stays unset.
        if (png.startsWith("\x89PNG"))
            contact.picture = png;
        else
            KIVO_LOG(LevelWarning) << "Simulated service: picture of contact " << contact.id << " is no PNG image";
    }
    // A missing or non-object location reads as an empty object, so all four fields become empty
    // strings.
    const QJsonObject location = object.value(QStringLiteral("location")).toObject();
    contact.location.timeZone = location.value(QStringLiteral("timeZone")).toString();
    contact.location.manualLocation = location.value(QStringLiteral("manualLocation")).toString();
    contact.location.city = location.value(QStringLiteral("city")).toString();
    contact.location.country = location.value(QStringLiteral("country")).toString();
    // A missing "devices" gives an empty array. A non-object entry reads as an empty object, fails
    // on its empty resource and is logged.
    for (const QJsonValue& entry : object.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject device = entry.toObject();
        DevicePresence read;
        read.resource = device.value(QStringLiteral("resource")).toString().trimmed();
        read.note = device.value(QStringLiteral("note")).toString();
        if (read.resource.isEmpty() || !readPresence(device, 0, read.presence)) {
            KIVO_LOG(LevelWarning) << "Simulated service: a device of contact " << contact.id << " left out";
            continue;
        }
        contact.devices.append(read);
    }
}

bool readContact(const QJsonValue& value, Contact& contact, QString& problem)
{
    if (!value.isObject()) {
        problem = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    // toInt() gives 0 for a value that is not a whole int, so 7 passes, while 7.5, 3e10, 0 and -2
    // all fail.
    if (!id.isDouble() || id.toDouble() != id.toInt() || id.toInt() <= 0) {
        problem = QStringLiteral("its id is not a positive whole number");
        return false;
    }
    contact.id = id.toInt();
    // A missing or non-string text field becomes an empty string.
    contact.name = object.value(QStringLiteral("name")).toString();
    contact.address = object.value(QStringLiteral("address")).toString();
    contact.number = object.value(QStringLiteral("number")).toString();
    contact.email = object.value(QStringLiteral("email")).toString();
    contact.group = object.value(QStringLiteral("group")).toString();
    contact.note = object.value(QStringLiteral("note")).toString();
    // A contact without presence gets 0.
    if (!readPresence(object, 0, contact.presence)) {
        problem = QStringLiteral("its presence is not a whole number from 0 to 19");
        return false;
    }
    // readPublished never refuses the contact; at worst it leaves parts out.
    readPublished(object, contact);
    return true;
}

bool readAccount(const QJsonValue& value, Account& account, QString& problem)
{
    if (!value.isObject()) {
        problem = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    // The name is trimmed, so a name of only spaces counts as none.
    account.userName = object.value(QStringLiteral("user")).toString().trimmed();
    if (account.userName.isEmpty()) {
        problem = QStringLiteral("it has no user name");
        return false;
    }
    const QJsonValue password = object.value(QStringLiteral("password"));
    // A missing key, or a value of any other JSON type, refuses the account.
    if (!password.isString()) {
        problem = QStringLiteral("it has no password");
        return false;
    }
    account.password = password.toString();
    account.displayName = object.value(QStringLiteral("displayName")).toString();
    account.domain = object.value(QStringLiteral("domain")).toString();
    // Accounts without presence default to AvailablePresence, unlike contacts.
    if (!readPresence(object, AvailablePresence, account.presence)) {
        problem = QStringLiteral("its presence is not a whole number from 0 to 19");
        return false;
    }

    // Ids are unique within one account: the first contact with an id is kept and later ones are
    // logged. Contacts of different accounts may share ids.
    QSet<int> ids;
    const QJsonArray contacts = object.value(QStringLiteral("contacts")).toArray();
    for (int index = 0; index < contacts.size(); ++index) {
        Contact contact;
        QString contactProblem;
        if (!readContact(contacts.at(index), contact, contactProblem)) {
            KIVO_LOG(LevelWarning) << "Demo data: contact " << index << " of " << account.userName
                                   << " left out: " << contactProblem;
            continue;
        }
        if (ids.contains(contact.id)) {
            KIVO_LOG(LevelWarning) << "Demo data: contact " << index << " of " << account.userName
                                   << " left out: its id " << contact.id << " is taken";
            continue;
        }
        ids.insert(contact.id);
        account.contacts.append(contact);
    }
    const QJsonArray monitored = object.value(QStringLiteral("monitored")).toArray();
    for (const QJsonValue& user : monitored) {
        const QString address = user.toString().trimmed();
        // Compared without case, so "Ann@x" after "ann@x" is dropped. Empty and non-string entries
        // are dropped too, since toString() gives them an empty string.
        if (address.isEmpty() || account.monitored.contains(address, Qt::CaseInsensitive))
            KIVO_LOG(LevelWarning) << "Demo data: a monitored user of " << account.userName << " left out";
        else
            account.monitored.append(address);
    }
    for (const QJsonValue& user : object.value(QStringLiteral("executives")).toArray()) {
        const QString address = user.toString().trimmed();
        // Matched against the contacts already accepted above, without case; the contact's address
        // is compared as stored, untrimmed.
        const bool listed = std::any_of(account.contacts.cbegin(), account.contacts.cend(), [&address](const Contact& c) {
            return c.address.compare(address, Qt::CaseInsensitive) == 0;
        });
        // The user calls for an executive chosen from the contact list.
        if (!listed || account.executives.contains(address, Qt::CaseInsensitive))
            KIVO_LOG(LevelWarning) << "Demo data: an executive of " << account.userName << " left out";
        else
            account.executives.append(address);
    }
    return true;
}

} // namespace

bool AccountData::parse(const QByteArray& json, QList<Account>& accounts, QString* error)
{
    QJsonParseError parseError;
    // On a syntax error the document is null and parseError holds the reason and the byte offset
    // used in the message.
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    QString problem;
    if (document.isNull())
        problem = parseError.errorString() + QStringLiteral(" at offset ") + QString::number(parseError.offset);
    else if (!document.isObject() || !document.object().value(QStringLiteral("accounts")).isArray())
        problem = QStringLiteral("the document has no \"accounts\" list");
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }

    // Built in a local list so that the caller's list is replaced only on success.
    QList<Account> parsed;
    QSet<QString> userNames;
    const QJsonArray list = document.object().value(QStringLiteral("accounts")).toArray();
    for (int index = 0; index < list.size(); ++index) {
        Account account;
        QString accountProblem;
        if (!readAccount(list.at(index), account, accountProblem)) {
            KIVO_LOG(LevelWarning) << "Demo data: account " << index << " left out: " << accountProblem;
            continue;
        }
        // User names are unique without case: "Ann" after "ann" is left out and the first is kept.
        const QString key = account.userName.toLower();
        if (userNames.contains(key)) {
            KIVO_LOG(LevelWarning) << "Demo data: account " << index << " left out: the user "
                                   << account.userName << " appears twice";
            continue;
        }
        userNames.insert(key);
        parsed.append(account);
    }
    // A valid document with no usable account still returns true, with an empty list.
    accounts = parsed;
    return true;
}

} // namespace Simulation
} // namespace Kivo
