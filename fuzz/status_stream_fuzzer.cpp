// The address check's status stream, as the verification service, or whatever answers at its
// status address, sends it: read within its bound, and cut into the same answers, none past
// the answers' bound, however the network splits it into reads.
#include "Utils/json_object_stream.h"

#include <Tesk/BoundedRead.h>

#include <QBuffer>
#include <QList>

#include <cstdint>
#include <cstdlib>

using Utils::JsonObjectStream;

namespace {

constexpr int MaxAnswerBytes = 512;

struct Reading
{
    QList<QJsonObject> answers;
    JsonObjectStream::Result result = JsonObjectStream::Open;
};

// The answers of `stream` read `piece` bytes at a time; with `firstOnly`, the reader wants
// none after the first.
Reading readInPieces(const QByteArray& stream, int piece, bool firstOnly)
{
    JsonObjectStream reader(MaxAnswerBytes);
    Reading reading;
    for (int at = 0; at < stream.size() && reading.result == JsonObjectStream::Open; at += piece) {
        reading.result = reader.append(stream.mid(at, piece), [&](const QJsonObject& answer) {
            reading.answers.append(answer);
            return firstOnly;
        });
    }
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first bytes choose how the reads split the stream and where its bound lies.
    const int piece = 1 + data[0] % 97;
    const qint64 limit = data[1] * 16;
    const QByteArray stream(reinterpret_cast<const char*>(data + 2), int(size - 2));

    for (const bool firstOnly : {false, true}) {
        const Reading whole = readInPieces(stream, qMax(1, stream.size()), firstOnly);
        const Reading pieces = readInPieces(stream, piece, firstOnly);
        if (whole.result != pieces.result || whole.answers != pieces.answers)
            std::abort();
        if (whole.result == JsonObjectStream::Taken && (!firstOnly || whole.answers.size() != 1))
            std::abort();
    }

    // The stream read from a device within the bound: what was kept is the stream's start,
    // never more than the bound.
    QBuffer device;
    device.setData(stream);
    device.open(QIODevice::ReadOnly);
    Tesk::BoundedRead read(limit);
    const Tesk::BoundedRead::Result result = read.keep(device);
    if ((result == Tesk::BoundedRead::Over) != (stream.size() > limit) || read.kept().size() > limit
        || !stream.startsWith(read.kept()) || read.total() > limit + 1)
        std::abort();
    return 0;
}
