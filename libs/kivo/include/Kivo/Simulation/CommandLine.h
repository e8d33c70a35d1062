#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Kivo {
namespace Simulation {

// One line of the simulated service's command socket as both its ends read and write it:
// UTF-8 text of words separated by blanks, a word that holds blanks in "double quotes".
namespace CommandLine {

// The text of `bytes`, or none when they are not UTF-8 or hold a NUL byte: a replacement
// character in its place would reach the service as a word nobody typed.
std::optional<QString> text(const QByteArray& bytes);
// Control characters other than the tab, which no command takes.
bool hasControlCharacters(const QString& line);
// The words of `line`; none, with the reason in `problem`, when a quote is not closed.
std::optional<QStringList> split(const QString& line, QString* problem);
// The words as one line that split() reads back as them; none, with the reason in `problem`,
// for a word that holds a double quote or a control character, which no line can carry.
std::optional<QString> joined(const QStringList& words, QString* problem);

} // namespace CommandLine
} // namespace Simulation
} // namespace Kivo
