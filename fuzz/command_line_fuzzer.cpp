// Lines of the simulated service's command socket, as anybody who can reach it sends them:
// each is read as text and words without harm, an answer that repeats it shows nothing that
// steers a terminal, and words written as a line read back as the same words.
#include <Kivo/Simulation/CommandLine.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/CommandUsage.h>

#include <Printable/printable.h>

#include <cstdint>
#include <cstdlib>

using namespace Kivo::Simulation;

namespace {

// Nothing in `shown` steers a terminal or turns the text around.
void checkShown(const QString& shown)
{
    for (const QChar c : shown) {
        if (Printable::isControl(c.unicode()) || Printable::isInvisibleSteering(c.unicode()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // Bytes that are no text are shown escaped too, and the escaped form is UTF-8 text.
    const std::string shownBytes = Printable::utf8(std::string_view(bytes.constData(), size_t(bytes.size())));
    const std::optional<QString> shownText = CommandLine::text(QByteArray::fromStdString(shownBytes));
    if (!shownText)
        std::abort();
    checkShown(*shownText);

    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > CommandSocket::MaxLineLength)
            continue;
        const std::optional<QString> text = CommandLine::text(line);
        if (!text)
            continue;
        checkShown(QString::fromStdU16String(Printable::utf16(
            std::u16string_view(reinterpret_cast<const char16_t*>(text->utf16()), size_t(text->size())))));
        if (CommandLine::hasControlCharacters(*text))
            continue;
        QString problem;
        const std::optional<QStringList> words = CommandLine::split(*text, &problem);
        if (!words) {
            if (problem.isEmpty())
                std::abort();
            continue;
        }
        if (!words->isEmpty())
            CommandUsage::find(words->first());
        // Words as the service reads them carry no quote and no control character: written
        // back as one line, they read as themselves.
        const std::optional<QString> again = CommandLine::joined(*words, &problem);
        if (!again || again->contains(QLatin1Char('\n')))
            std::abort();
        const std::optional<QStringList> back = CommandLine::split(*again, &problem);
        if (!back || *back != *words)
            std::abort();
    }
    return 0;
}
