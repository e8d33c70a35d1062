#include "Utils/bidi_text.h"

#include <algorithm>

namespace Utils {

namespace {

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

bool opensIsolate(QChar c)
{
    return c.unicode() >= 0x2066 && c.unicode() <= 0x2068;
}

bool breaksParagraph(QChar c)
{
    return c.direction() == QChar::DirB;
}

// Whether the text could reorder what stands beside it: right-to-left letters and Arabic
// digits carry their run across neutral neighbours, controls reach further.
bool needsIsolation(const QString& text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirB:
            return true;
        default:
            if (BidiText::isDirectionalControl(c))
                return true;
        }
    }
    return false;
}

} // namespace

bool BidiText::isDirectionalControl(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E
           || code == 0x200F || code == 0x061C;
}

bool BidiText::hasDirectionalControls(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), &BidiText::isDirectionalControl);
}

QString BidiText::isolated(const QString& text)
{
    return isolatedText(withoutDirectionalControls(text));
}

QString BidiText::isolatedText(const QString& text)
{
    if (!needsIsolation(text))
        return text;
    QString out;
    out.reserve(text.size() + 4);
    out += QChar(FirstStrongIsolate);
    int open = 0;
    for (const QChar c : text) {
        if (opensIsolate(c)) {
            ++open;
        } else if (c.unicode() == PopDirectionalIsolate) {
            // It would close the isolate around the text, and what follows would leak out.
            if (open == 0)
                continue;
            --open;
        } else if (breaksParagraph(c)) {
            out += QLatin1Char(' ');
            continue;
        }
        out += c;
    }
    out += QString(open + 1, QChar(PopDirectionalIsolate));
    return out;
}

QString BidiText::isolatedHtml(const QString& text)
{
    const QString shown = isolated(text);
    if (shown == text)
        return text.toHtmlEscaped();
    return QStringLiteral("<bdi>") + shown.toHtmlEscaped() + QStringLiteral("</bdi>");
}

QString BidiText::withoutDirectionalControls(const QString& text)
{
    // Most names have none: they are handed back without a copy.
    if (!hasDirectionalControls(text))
        return text;
    QString out = text;
    out.truncate(int(std::remove_if(out.begin(), out.end(), &BidiText::isDirectionalControl) - out.begin()));
    return out;
}

} // namespace Utils
