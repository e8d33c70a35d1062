#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <functional>

namespace Utils {

// Cuts a byte stream into the JSON objects at its top level as the bytes arrive, however the
// reads split them: each byte is looked at once, and only the object under way is kept.
// Whatever stands between objects (blanks, arrays, other text) is passed over.
class JsonObjectStream
{
public:
    enum Result
    {
        Open,    // every object so far went to the taker, which wants more
        Taken,   // the taker had what it wanted; the rest of the bytes were not looked at
        TooLong  // an object grew past the bound; the stream is of no further use
    };
    // Answers true when it wants no further object.
    using Taker = std::function<bool(const QJsonObject&)>;

    explicit JsonObjectStream(int maxObjectBytes);

    Result append(const QByteArray& bytes, const Taker& take);
    void clear();

private:
    // Hands over the object that ends at `end` of `bytes`; true when the taker is done.
    bool complete(const QByteArray& bytes, int begin, int end, const Taker& take);

    const int m_MaxObjectBytes;
    // The start of the object under way, from earlier reads.
    QByteArray m_Object;
    int m_Depth = 0;
    // An array at the top is followed for its end only: it is no object to keep.
    bool m_Keeping = false;
    bool m_InString = false;
    bool m_Escaped = false;
};

} // namespace Utils
