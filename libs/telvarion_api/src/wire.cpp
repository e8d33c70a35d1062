/*
 * Turns protocol lines into strings and back. LineWriter joins a kind and blank-separated fields
 * and ends the line with a newline. LineReader splits a received line at every blank and hands
 * fields out in order, keeping only the first failure, which finish reports together with any
 * fields left over. LineReader::text decodes the %XX escapes that encodeText writes. LineBuffer
 * cuts the incoming byte stream at newlines and drops lines longer than MaxLineBytes, even when
 * they arrive in many pieces.
 */
#include "TelvarionApi/wire.h"

#include <UserSockets/user_sockets.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace TelvarionApi {
namespace Wire {

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// Blanks and control bytes would split or break a line, and '%' starts an escape. Bytes 0x80 and
// up pass unchanged, so UTF-8 stays readable.
bool mustEscape(unsigned char byte)
{
    return byte <= ' ' || byte == 0x7F || byte == '%';
}

// Returns -1 for anything that is not a hex digit in either case.
int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

class LineWriter
{
public:
    explicit LineWriter(const char* kind) : m_Line(kind) {}

    LineWriter& number(long long value)
    {
        m_Line += ' ';
        m_Line += std::to_string(value);
        return *this;
    }
    LineWriter& text(const std::string& value)
    {
        m_Line += ' ';
        m_Line += encodeText(value);
        return *this;
    }
    std::string line() const { return m_Line + '\n'; }

private:
    std::string m_Line;
};

// Reads the fields of one line in order; the first failure sticks and names the field.
class LineReader
{
public:
    // Splits at every blank, so two blanks in a row give an empty field and a trailing blank gives
    // an empty last field. An empty line still yields one empty field, so kind() always has a
    // field to return.
    explicit LineReader(const std::string& line)
    {
        std::string::size_type start = 0;
        while (start <= line.size()) {
            const auto blank = line.find(' ', start);
            const auto end = blank == std::string::npos ? line.size() : blank;
            m_Fields.push_back(line.substr(start, end - start));
            start = end + 1;
        }
    }

    const std::string& kind() const { return m_Fields.front(); }

    // Accepts a decimal that starts with a digit, or with '-' and more. It rejects a leading '+'
    // or whitespace that strtoll would skip, trailing characters, overflow reported through errno,
    // and values outside [minimum, maximum]. On failure it returns 0 and the error sticks.
    long long number(long long minimum, long long maximum, const char* what)
    {
        const std::string* field = take(what);
        if (!field)
            return 0;
        const char* begin = field->c_str();
        const bool digits = !field->empty()
            && (std::isdigit(static_cast<unsigned char>((*field)[0])) || ((*field)[0] == '-' && field->size() > 1));
        char* end = nullptr;
        errno = 0;
        const long long value = digits ? std::strtoll(begin, &end, 10) : 0;
        if (!digits || errno != 0 || *end != '\0' || value < minimum || value > maximum) {
            fail(std::string("bad ") + what);
            return 0;
        }
        return value;
    }

    std::int32_t int32(const char* what)
    {
        return static_cast<std::int32_t>(
            number(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), what));
    }

    // A text field must start with ':', so ':' alone is the empty text. Each %XX becomes one byte,
    // for example ':a%20b' gives 'a b'. A '%' with fewer than two characters after it, or with a
    // non-hex digit, fails.
    std::string text(const char* what)
    {
        const std::string* field = take(what);
        if (!field)
            return std::string();
        if (field->empty() || (*field)[0] != ':') {
            fail(std::string("bad ") + what);
            return std::string();
        }
        std::string result;
        for (std::size_t i = 1; i < field->size(); ++i) {
            if ((*field)[i] != '%') {
                result += (*field)[i];
                continue;
            }
            const int high = i + 2 < field->size() ? hexValue((*field)[i + 1]) : -1;
            const int low = high >= 0 ? hexValue((*field)[i + 2]) : -1;
            if (low < 0) {
                fail(std::string("bad escape in ") + what);
                return std::string();
            }
            result += static_cast<char>(high * 16 + low);
            i += 2;
        }
        return result;
    }

    // Capping the count at MaxListEntries bounds the loop in decodeEvent before any entry is read.
    std::size_t count(const char* what)
    {
        return static_cast<std::size_t>(number(0, MaxListEntries, what));
    }

    // True when every field was read and valid; else names the first fault.
    bool finish(std::string& error)
    {
        // Leftover fields are an error only when no earlier fault was recorded, so the first fault
        // is the one named.
        if (m_Error.empty() && m_Next != m_Fields.size())
            fail("unexpected fields");
        error = m_Error;
        return m_Error.empty();
    }

private:
    const std::string* take(const char* what)
    {
        if (!m_Error.empty())
            return nullptr;
        if (m_Next >= m_Fields.size()) {
            fail(std::string("missing ") + what);
            return nullptr;
        }
        return &m_Fields[m_Next++];
    }

    void fail(const std::string& error)
    {
        if (m_Error.empty())
            m_Error = error;
    }

    std::vector<std::string> m_Fields;
    // Starts at 1 because field 0 is the kind.
    std::size_t m_Next = 1;
    std::string m_Error;
};

// A value not listed gives an empty kind, so the line would start with a blank.
const char* commandKind(CommandKind kind)
{
    switch (kind) {
    case CommandKind::ReceiveEvents:
        return "events";
    case CommandKind::RequestContactProperties:
        return "properties";
    case CommandKind::RequestContactPresence:
        return "presence";
    case CommandKind::SetPresence:
        return "setpresence";
    case CommandKind::SetCallVolume:
        return "volume";
    case CommandKind::MuteCall:
        return "mute";
    case CommandKind::HoldCall:
        return "hold";
    case CommandKind::AnswerCall:
        return "answer";
    case CommandKind::HangupCall:
        return "hangup";
    case CommandKind::SendDtmf:
        return "dtmf";
    case CommandKind::StartCommunication:
        return "start";
    case CommandKind::ShowClientWindow:
        return "show";
    }
    return "";
}

// Fields in wire order are uri, contact id, direction and type. Direction and type must lie
// between the named ends, inclusive.
Call readCall(LineReader& reader)
{
    String uri(reader.text("uri"));
    const std::int32_t contactId = reader.int32("contact id");
    const std::int32_t direction = static_cast<std::int32_t>(reader.number(CallIncoming, CallOutgoing, "direction"));
    const std::int32_t type = static_cast<std::int32_t>(reader.number(CallAudio, CallVideo, "type"));
    return Call(std::move(uri), contactId, direction, type);
}

} // namespace

// Every result starts with ':', so even the empty string becomes one non-empty field. For example,
// 'a b%' gives ':a%20b%25'.
std::string encodeText(const std::string& text)
{
    std::string encoded(1, ':');
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (mustEscape(byte)) {
            encoded += '%';
            encoded += HexDigits[byte >> 4];
            encoded += HexDigits[byte & 0xF];
        } else {
            encoded += character;
        }
    }
    return encoded;
}

// Line layout: protocol version, the uuid and version texts, the property count, then name,
// language and value for each property.
std::string encodeHello(const ConnectionInfo& info)
{
    LineWriter writer("hello");
    writer.number(ProtocolVersion).text(info.uuid().str()).text(info.version().str());
    writer.number(static_cast<long long>(info.properties().size()));
    for (const auto& [name, property] : info.properties())
        writer.text(name).text(property.language).text(property.value.str());
    return writer.line();
}

std::string encodeCommand(const Command& command)
{
    LineWriter writer(commandKind(command.kind));
    switch (command.kind) {
    case CommandKind::ReceiveEvents:
        // The number goes out as unsigned 32-bit, so for example -1 is sent as 4294967295.
        writer.number(static_cast<std::uint32_t>(command.number));
        break;
    case CommandKind::RequestContactProperties:
    case CommandKind::RequestContactPresence:
        writer.number(command.number);
        break;
    case CommandKind::SetPresence:
        writer.number(command.number).text(command.text.str());
        break;
    case CommandKind::SetCallVolume:
    case CommandKind::MuteCall:
    case CommandKind::HoldCall:
        writer.number(command.flag ? 1 : 0);
        break;
    case CommandKind::SendDtmf:
        writer.text(std::string(1, command.character));
        break;
    case CommandKind::StartCommunication:
        writer.number(command.number);
        // Addresses, when there are any, take precedence over contact ids. A tag text and a count
        // precede the list, so ids 7 and 9 give ':ids 2 7 9'.
        if (command.addresses.empty()) {
            writer.text("ids").number(static_cast<long long>(command.contactIds.size()));
            for (const std::int32_t id : command.contactIds)
                writer.number(id);
        } else {
            writer.text("addresses").number(static_cast<long long>(command.addresses.size()));
            for (const String& address : command.addresses)
                writer.text(address.str());
        }
        break;
    case CommandKind::AnswerCall:
    case CommandKind::HangupCall:
    case CommandKind::ShowClientWindow:
        break;
    }
    return writer.line();
}

// SocketTransport::send waits for a result line whenever this returns true, so a listed kind the
// client does not answer would cost each send the full wait.
bool expectsResult(CommandKind kind)
{
    switch (kind) {
    case CommandKind::SetCallVolume:
    case CommandKind::MuteCall:
    case CommandKind::HoldCall:
    case CommandKind::AnswerCall:
    case CommandKind::HangupCall:
    case CommandKind::SendDtmf:
    case CommandKind::StartCommunication:
        return true;
    case CommandKind::ReceiveEvents:
    case CommandKind::RequestContactProperties:
    case CommandKind::RequestContactPresence:
    case CommandKind::SetPresence:
    case CommandKind::ShowClientWindow:
        return false;
    }
    return false;
}

bool isResult(const std::string& line)
{
    // Compares the first field only: 'result 0' and a bare 'result' match, while 'results 0' does
    // not.
    return line.compare(0, line.find(' '), "result") == 0;
}

// Example: 'result 4' gives 4, while 'result 4 x' fails with unexpected fields.
bool decodeResult(const std::string& line, ApiResult& result, std::string& error)
{
    LineReader reader(line);
    result = reader.int32("result");
    return reader.finish(error);
}

bool decodeEvent(const std::string& line, Event& event, std::string& error)
{
    LineReader reader(line);
    // Each branch reads its fields in order even after a failure, because later reads just return
    // defaults. event is still assigned in that case, so only the return value tells a good event
    // from a bad one.
    const std::string& kind = reader.kind();
    if (kind == "state") {
        event = Event::connectionState(static_cast<std::int32_t>(reader.number(NotConnected, Connected, "state")));
    } else if (kind == "signedout") {
        event = Event::signedOut();
    } else if (kind == "language") {
        event = Event::applicationLanguage(String(reader.text("language")));
    } else if (kind == "capabilities") {
        event = Event::sessionCapabilities(
            static_cast<std::uint32_t>(reader.number(0, std::numeric_limits<std::uint32_t>::max(), "capabilities")));
    } else if (kind == "contact") {
        const std::int32_t contactId = reader.int32("contact id");
        const auto capabilities =
            static_cast<std::uint32_t>(reader.number(0, std::numeric_limits<std::uint32_t>::max(), "capabilities"));
        ContactProperties properties;
        // Each property is two text fields, so 'contact 5 0 1 :name :Ann' carries one property.
        const std::size_t count = reader.count("property count");
        for (std::size_t i = 0; i < count; ++i) {
            String key(reader.text("property name"));
            String value(reader.text("property value"));
            properties.emplace_back(std::move(key), std::move(value));
        }
        event = Event::contactProperties(contactId, properties, capabilities);
    } else if (kind == "group") {
        const std::int32_t groupId = reader.int32("group id");
        event = Event::groupDetails(groupId, String(reader.text("group name")));
    } else if (kind == "contactremoved") {
        event = Event::contactRemoved(reader.int32("contact id"));
    } else if (kind == "groupremoved") {
        event = Event::groupRemoved(reader.int32("group id"));
    } else if (kind == "presence") {
        const std::int32_t contactId = reader.int32("contact id");
        const std::int32_t state = reader.int32("presence");
        String freeText(reader.text("free text"));
        String location(reader.text("location"));
        event = Event::contactPresence(Presence(contactId, state, std::move(freeText), std::move(location)));
    } else if (kind == "newcall") {
        event = Event::newCall(readCall(reader));
    } else if (kind == "callstate") {
        const Call call = readCall(reader);
        // The call's four fields come before the state, which must lie between CallClosed and
        // CallOnHoldByPeer.
        event = Event::callStateChanged(call, static_cast<std::int32_t>(reader.number(CallClosed, CallOnHoldByPeer, "call state")));
    } else if (kind == "mute") {
        event = Event::callMuteState(reader.number(0, 1, "mute") != 0);
    } else if (kind == "voicemail") {
        const std::int32_t newMessages = reader.int32("new messages");
        const std::int32_t oldMessages = reader.int32("old messages");
        const std::int32_t newUrgent = reader.int32("new urgent messages");
        const std::int32_t oldUrgent = reader.int32("old urgent messages");
        event = Event::voicemailDetails(newMessages, oldMessages, newUrgent, oldUrgent);
    } else if (kind == "clearlogs") {
        event = Event::clearLogs();
    } else {
        // An unknown kind fails before any field is read, and error is set here rather than by
        // finish.
        error = "unknown message";
        return false;
    }
    return reader.finish(error);
}

std::string socketPath()
{
    return UserSockets::addinSocketPath().path;
}

void LineBuffer::append(const char* bytes, std::size_t count)
{
    m_Pending.append(bytes, count);
}

// Returns the next complete line. When no newline is in sight and more than MaxLineBytes are held,
// the bytes are discarded and m_Skipping drops everything up to the next newline, counting that
// line once. A newline found past MaxLineBytes drops its line the same way.
bool LineBuffer::next(std::string& line)
{
    for (;;) {
        const auto newline = m_Pending.find('\n');
        if (newline == std::string::npos) {
            if (m_Pending.size() > MaxLineBytes) {
                if (!m_Skipping)
                    ++m_Dropped;
                m_Skipping = true;
                m_Pending.clear();
            }
            return false;
        }
        // Because the test is newline > MaxLineBytes, a line of exactly MaxLineBytes bytes is
        // still kept.
        if (m_Skipping || newline > MaxLineBytes) {
            if (!m_Skipping)
                ++m_Dropped;
            m_Skipping = false;
            m_Pending.erase(0, newline + 1);
            continue;
        }
        line.assign(m_Pending, 0, newline);
        m_Pending.erase(0, newline + 1);
        return true;
    }
}

// Leaves m_Dropped alone, so droppedLines keeps counting across links.
void LineBuffer::clear()
{
    m_Pending.clear();
    m_Skipping = false;
}

} // namespace Wire
} // namespace TelvarionApi
