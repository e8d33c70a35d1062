/*
 * Builds each message the client sends to add-ins as one wire line. A WireWriter starts with the
 * message's keyword, each field is appended in order with number or text, and line() ends it. The
 * functions keep no state; the call helper puts a call's fields in the same order into both
 * newcall and callstate.
 */
#include "addin_events.h"

#include "wire_format.h"

namespace Kivo {
namespace ApiProvider {
namespace AddinEvents {

namespace {

// Returns the writer so a caller can chain more fields after the call's; for example, an incoming
// video call gives the uri, the contact id, 0, then 1.
WireWriter& call(WireWriter& writer, const CallInfo& info)
{
    return writer.text(info.uri).number(info.contactId).number(info.direction).number(info.video ? 1 : 0);
}

} // namespace

QByteArray connectionState(State state)
{
    return WireWriter("state").number(state).line();
}

QByteArray signedOut()
{
    return WireWriter("signedout").line();
}

QByteArray language(const QString& language)
{
    return WireWriter("language").text(language).line();
}

QByteArray contactProperties(int contactId, const Properties& properties)
{
    WireWriter writer("contact");
    // The second field is always 0, and the count of pairs comes before them so the reader knows
    // how many texts follow; for example, two properties give the id, 0, 2, then four texts.
    writer.number(contactId).number(0).number(properties.size());
    for (const auto& property : properties)
        writer.text(property.first).text(property.second);
    return writer.line();
}

QByteArray contactRemoved(int contactId)
{
    return WireWriter("contactremoved").number(contactId).line();
}

QByteArray contactPresence(int contactId, int state, const QString& freeText, const QString& location)
{
    return WireWriter("presence").number(contactId).number(state).text(freeText).text(location).line();
}

QByteArray newCall(const CallInfo& info)
{
    WireWriter writer("newcall");
    return call(writer, info).line();
}

QByteArray callState(const CallInfo& info, CallState state)
{
    WireWriter writer("callstate");
    return call(writer, info).number(state).line();
}

QByteArray callMuteState(bool muted)
{
    return WireWriter("mute").number(muted ? 1 : 0).line();
}

QByteArray voicemail(int newMessages, int oldMessages, int newUrgent, int oldUrgent)
{
    return WireWriter("voicemail").number(newMessages).number(oldMessages).number(newUrgent).number(oldUrgent).line();
}

QByteArray clearLogs()
{
    return WireWriter("clearlogs").line();
}

QByteArray result(Result result)
{
    return WireWriter("result").number(result).line();
}

} // namespace AddinEvents
} // namespace ApiProvider
} // namespace Kivo
