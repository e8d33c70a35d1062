/*
 * Turns the raw bytes of a command line into text and moves between a line and its words. text
 * accepts only valid UTF-8 without NUL bytes. split breaks a line at unquoted whitespace, and a
 * double-quoted stretch keeps its spaces while losing its quotes. joined goes the other way for
 * words that hold no quote or control character: it quotes each word that is empty or holds
 * whitespace, so that split gives the same words back.
 */
#include <Kivo/Simulation/CommandLine.h>

#include <QTextCodec>

#include <algorithm>

namespace Kivo {
namespace Simulation {
namespace CommandLine {

std::optional<QString> text(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // A NUL byte is valid UTF-8, so the converter's count of invalid characters does not catch it;
    // it is checked on the bytes themselves.
    if (state.invalidChars > 0 || bytes.contains('\0'))
        return std::nullopt;
    return decoded;
}

bool hasControlCharacters(const QString& line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) {
        // Tab is the one control character let through, because split treats it as whitespace
        // between words.
        return c.category() == QChar::Other_Control && c != QLatin1Char('\t');
    });
}

std::optional<QStringList> split(const QString& line, QString* problem)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    // A quote switches quoting on or off without ending the word, so a"b c" gives the single word
    // ab c. A lone pair "" still marks a word, so it gives an empty word where plain extra spaces
    // give none.
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (quoted) {
        *problem = QStringLiteral("a quote is not closed");
        return std::nullopt;
    }
    if (inWord)
        words.append(word);
    return words;
}

std::optional<QString> joined(const QStringList& words, QString* problem)
{
    QStringList quoted;
    for (const QString& word : words) {
        if (word.contains(QLatin1Char('"'))) {
            *problem = QStringLiteral("a word holds a double quote, which no command takes");
            return std::nullopt;
        }
        if (hasControlCharacters(word)) {
            *problem = QStringLiteral("a word holds control characters");
            return std::nullopt;
        }
        const bool plain =
            !word.isEmpty() && std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.isSpace(); });
        quoted.append(plain ? word : QLatin1Char('"') + word + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char(' '));
}

} // namespace CommandLine
} // namespace Simulation
} // namespace Kivo
