#pragma once

#include "TelvarionApi/api_result.h"
#include "TelvarionApi/command.h"
#include "TelvarionApi/connection_info.h"
#include "TelvarionApi/event.h"

#include <cstddef>
#include <string>

namespace TelvarionApi {
namespace Wire {

// The link to the client carries one message per line: a lower-case kind and its fields,
// separated by single blanks. A number is decimal; a text is ':' followed by its UTF-8 bytes,
// every blank, control byte and '%' written as %XX.
// The client answers each call command (answer, hangup, hold, mute, volume, dtmf) with
// "result <code>", the command's ApiResult, before anything it sends later and to that
// connector only; other commands get no answer.
constexpr int ProtocolVersion = 1;
// Longer lines are not ours and are dropped whole.
constexpr std::size_t MaxLineBytes = 64 * 1024;
// More list entries than this in one message are refused.
constexpr std::size_t MaxListEntries = 256;

std::string encodeText(const std::string& text);
// The first message on every connection: who the connector is.
std::string encodeHello(const ConnectionInfo& info);
std::string encodeCommand(const Command& command);
// Whether the client answers the command with a result line.
bool expectsResult(CommandKind kind);
// Whether the line is the client's answer to a call command.
bool isResult(const std::string& line);
// False, with the reason in `error`, when the result line is not well-formed.
bool decodeResult(const std::string& line, ApiResult& result, std::string& error);
// False, with the reason in `error`, when the line is not a well-formed event.
bool decodeEvent(const std::string& line, Event& event, std::string& error);

// The socket of the client of this user and data folder (UserSockets::addinSocketPath());
// empty when no folder of the user's own can be trusted.
std::string socketPath();

// Splits a byte stream into lines, dropping a line that grows past MaxLineBytes.
class LineBuffer
{
public:
    void append(const char* bytes, std::size_t count);
    // The next whole line without its newline, if one has arrived.
    bool next(std::string& line);
    std::size_t droppedLines() const { return m_Dropped; }
    void clear();

private:
    std::string m_Pending;
    bool m_Skipping = false;
    std::size_t m_Dropped = 0;
};

} // namespace Wire
} // namespace TelvarionApi
