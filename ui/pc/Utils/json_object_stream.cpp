/*
 * Cuts a stream of bytes into top-level JSON objects using a small state machine that looks at
 * each byte once. At depth zero it waits for an opening brace or bracket. After that it tracks
 * nesting depth and whether it is inside a string, so brackets inside strings do not count. An
 * object's bytes are kept in m_Object across reads until its closing brace, then parsed and handed
 * to the taker. A top-level array is only followed to its end. clear() resets all of this state.
 */
#include "Utils/json_object_stream.h"

#include <QJsonDocument>

namespace Utils {

JsonObjectStream::JsonObjectStream(int maxObjectBytes)
    : m_MaxObjectBytes(maxObjectBytes)
{
}

void JsonObjectStream::clear()
{
    m_Object.clear();
    m_Depth = 0;
    m_Keeping = false;
    m_InString = false;
    m_Escaped = false;
}

JsonObjectStream::Result JsonObjectStream::append(const QByteArray& bytes, const Taker& take)
{
    // Where the object under way begins in these bytes (0 when it began in an earlier read).
    int begin = 0;
    for (int at = 0; at < bytes.size(); ++at) {
        const char c = bytes.at(at);
        // Between values, only an opening brace or bracket matters; any other byte, a quote
        // included, is skipped.
        if (m_Depth == 0) {
            if (c != '{' && c != '[')
                continue;
            m_Keeping = c == '{';
            begin = at;
            m_Depth = 1;
            continue;
        }
        // Counts the bytes kept from earlier reads plus this read's bytes up to and including c.
        // With a bound of 10, the eleventh byte of an object returns TooLong.
        if (m_Keeping && m_Object.size() + (at + 1 - begin) > m_MaxObjectBytes) {
            clear();
            return TooLong;
        }
        if (m_InString) {
            if (m_Escaped)
                m_Escaped = false;
            else if (c == '\\')
                m_Escaped = true;
            else if (c == '"')
                m_InString = false;
        } else if (c == '"') {
            m_InString = true;
        } else if (c == '{' || c == '[') {
            ++m_Depth;
        } else if ((c == '}' || c == ']') && --m_Depth == 0 && m_Keeping && complete(bytes, begin, at + 1, take)) {
            return Taken;
        }
    }
    // An object still open at the end of the read keeps its bytes from begin onwards for the next
    // call.
    if (m_Keeping && m_Depth > 0)
        m_Object.append(bytes.constData() + begin, bytes.size() - begin);
    return Open;
}

bool JsonObjectStream::complete(const QByteArray& bytes, int begin, int end, const Taker& take)
{
    m_Object.append(bytes.constData() + begin, end - begin);
    // Bytes that do not parse, or parse to something other than an object, reach no taker and the
    // scan continues.
    const QJsonDocument document = QJsonDocument::fromJson(m_Object);
    m_Object.clear();
    m_Keeping = false;
    return document.isObject() && take(document.object());
}

} // namespace Utils
