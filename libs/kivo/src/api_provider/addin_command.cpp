/*
 * Parses one line from an add-in into an AddinCommand. A WireReader gives the message kind, and
 * then each kind reads its fields in a fixed order, naming each field for the reader's checks.
 * decode resets the command first, so a failed line still carries the kind it named, which
 * wantsResult relies on. The kind's own faults take precedence; the reader's finishing fault is
 * reported only when there are none.
 */
#include "addin_command.h"

#include "wire_format.h"

#include <limits>

namespace Kivo {
namespace ApiProvider {

namespace {

// These are the allowed DTMF characters; lowercase a to d pass because the code is upper-cased
// before the lookup.
const QString DtmfCodes = QStringLiteral("0123456789*#ABCD");

void readHello(WireReader& reader, AddinCommand* command)
{
    // Passing ProtocolVersion as both minimum and maximum means only that exact version is
    // accepted.
    reader.number(Wire::ProtocolVersion, Wire::ProtocolVersion, "protocol version");
    command->uuid = reader.text("uuid");
    command->version = reader.text("version");
    const int count = reader.count("property count");
    for (int i = 0; i < count; ++i) {
        const QString name = reader.text("property name");
        // The language is read only to advance the reader. When a name repeats, the later value
        // replaces the earlier one in the map.
        reader.text("property language");
        command->properties.insert(name, reader.text("property value"));
    }
}

void readStart(WireReader& reader, AddinCommand* command, QString* fault)
{
    command->number = reader.int32("communication kind");
    const QString listKind = reader.text("list kind");
    const int count = reader.count("list count");
    // The count is read before the list kind is checked; an unknown list kind sets a fault and
    // reads no items.
    if (listKind == QLatin1String("ids")) {
        for (int i = 0; i < count; ++i)
            command->contactIds.append(reader.int32("contact id"));
    } else if (listKind == QLatin1String("addresses")) {
        for (int i = 0; i < count; ++i)
            command->addresses.append(reader.text("address"));
    } else {
        *fault = QStringLiteral("bad list kind");
    }
}

} // namespace

// Every Kind is listed; the final return covers values outside the enum.
bool AddinCommand::wantsResult() const
{
    switch (kind) {
    case SetVolume:
    case Mute:
    case Hold:
    case Answer:
    case Hangup:
    case Dtmf:
    case StartCommunication:
        return true;
    case Hello:
    case ReceiveEvents:
    case RequestProperties:
    case RequestPresence:
    case SetPresence:
    case ShowWindow:
        return false;
    }
    return false;
}

bool AddinCommand::decode(const QByteArray& line, AddinCommand* command, QString* error)
{
    *command = AddinCommand();
    WireReader reader(line);
    const QByteArray kind = reader.kind();
    QString fault;
    if (kind == "hello") {
        command->kind = Hello;
        readHello(reader, command);
    } else if (kind == "events") {
        command->kind = ReceiveEvents;
        // The mask may use the whole unsigned 32-bit range, which fits in the qint64 number.
        command->number = reader.number(0, std::numeric_limits<quint32>::max(), "event mask");
    } else if (kind == "properties" || kind == "presence") {
        command->kind = kind == "properties" ? RequestProperties : RequestPresence;
        command->number = reader.int32("contact id");
    } else if (kind == "setpresence") {
        command->kind = SetPresence;
        command->number = reader.number(0, MaxPresenceState, "presence state");
        command->text = reader.text("free text");
    } else if (kind == "volume" || kind == "mute" || kind == "hold") {
        command->kind = kind == "volume" ? SetVolume : kind == "mute" ? Mute : Hold;
        // Only 0 or 1 pass the range check, and the value becomes the flag.
        command->flag = reader.number(0, 1, "switch") != 0;
    } else if (kind == "answer") {
        command->kind = Answer;
    } else if (kind == "hangup") {
        command->kind = Hangup;
    } else if (kind == "dtmf") {
        command->kind = Dtmf;
        const QString code = reader.text("DTMF code");
        // The code must be a single character. For example, "b" is stored as 'B', while "12" is a
        // fault.
        if (code.size() == 1 && DtmfCodes.contains(code.at(0).toUpper()))
            command->character = code.at(0).toUpper();
        else
            fault = QStringLiteral("bad DTMF code");
    } else if (kind == "start") {
        command->kind = StartCommunication;
        readStart(reader, command, &fault);
    } else if (kind == "show") {
        command->kind = ShowWindow;
    } else {
        fault = QStringLiteral("unknown message");
    }
    QString readFault;
    // finish is always called, and its fault is used only when the kind's own checks found none.
    const bool read = reader.finish(&readFault);
    if (!read && fault.isEmpty())
        fault = readFault;
    if (error)
        *error = fault;
    return fault.isEmpty();
}

} // namespace ApiProvider
} // namespace Kivo
