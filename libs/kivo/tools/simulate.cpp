// Usage: TelvarionSimulate [command words...] | --socket | --help
//
// Drives the simulated service of the user's running client (Kivo/Simulation/CommandSocket.h):
// with words, it sends them as one command and prints the answer; without, it reads one
// command per line from its input until the input ends or "quit". "help" lists the commands,
// also when no client runs. Exit code 0 when every command was done, 1 when one was refused,
// 2 when no client runs.
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/CommandUsage.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QStringList>
#include <QTextCodec>

#include <optional>

#include <cstdio>
#include <unistd.h>

namespace {

namespace Wire = Kivo::Simulation::CommandSocket;

constexpr int ConnectMs = 2000;
constexpr int AnswerMs = 5000;

enum Exit
{
    Done = 0,
    Refused = 1,
    NoClient = 2
};

void print(std::FILE* out, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// Text as typed, or none when it is not UTF-8: a replacement character in its place would
// reach the client as a word nobody typed.
std::optional<QString> utf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || bytes.contains('\0'))
        return std::nullopt;
    return text;
}

// A command line of the shell's words: a word with blanks keeps them inside quotes.
QString joined(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words) {
        const bool plain = !word.isEmpty() && !word.contains(QLatin1Char(' ')) && !word.contains(QLatin1Char('\t'));
        quoted.append(plain ? word : QLatin1Char('"') + word + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char(' '));
}

class Connection
{
public:
    explicit Connection(const QString& name) : m_Name(name) {}

    bool open()
    {
        if (m_Socket.state() == QLocalSocket::ConnectedState)
            return true;
        m_Socket.abort();
        m_Socket.connectToServer(m_Name);
        return m_Socket.waitForConnected(ConnectMs);
    }

    // Sends one command and prints its answer; the exit code of the command.
    Exit run(const QString& command)
    {
        // The server lets a connection wait only so long for its first command: a person who
        // paused is connected again.
        if (!open()) {
            print(stderr, QStringLiteral("The client has gone: %1").arg(m_Socket.errorString()));
            return NoClient;
        }
        m_Socket.write(command.toUtf8() + '\n');
        for (;;) {
            while (!m_Socket.canReadLine()) {
                if (m_Socket.state() != QLocalSocket::ConnectedState || !m_Socket.waitForReadyRead(AnswerMs)) {
                    if (m_Socket.canReadLine())
                        break;
                    print(stderr, QStringLiteral("The client did not answer"));
                    return NoClient;
                }
            }
            QString line = QString::fromUtf8(m_Socket.readLine());
            line.chop(1);
            if (line.startsWith(QLatin1String(Wire::OkPrefix))) {
                print(stdout, line);
                return Done;
            }
            if (line.startsWith(QLatin1String(Wire::ErrorPrefix))) {
                print(stderr, line);
                return Refused;
            }
            // Only lines of detail come before the result; anything else is not shown as one.
            if (line.startsWith(QLatin1String(Wire::DetailPrefix)))
                print(stdout, line);
        }
    }

private:
    QString m_Name;
    QLocalSocket m_Socket;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        const std::optional<QString> word = utf8(QByteArray(argv[i]));
        if (!word) {
            print(stderr, QLatin1String(Wire::ErrorPrefix) + QStringLiteral("the command is not UTF-8 text"));
            return Refused;
        }
        words.append(*word);
    }
    const QString name = Wire::defaultName();
    if (words.value(0) == QLatin1String("--socket")) {
        print(stdout, name);
        return Done;
    }
    if (words.value(0) == QLatin1String("--help") || words.value(0) == QLatin1String("-h")) {
        print(stdout, QStringLiteral("Usage: TelvarionSimulate [command words...]\n"
                                     "Drives the simulated service of the running Telvarion client: one command from "
                                     "the words given, or one per line of the input. \"help\" lists the commands."));
        return Done;
    }
    // The commands are this tool's own: it lists them as the client would, with or without one.
    if (words.value(0).compare(QLatin1String("help"), Qt::CaseInsensitive) == 0) {
        const Kivo::Simulation::CommandAnswer answer = words.size() <= 2
            ? Kivo::Simulation::CommandUsage::help(words.mid(1))
            : Kivo::Simulation::CommandAnswer{false, QStringLiteral("usage: help [command]"), {}};
        for (const QString& detail : answer.details)
            print(stdout, QLatin1String(Wire::DetailPrefix) + detail);
        print(answer.ok ? stdout : stderr,
              QLatin1String(answer.ok ? Wire::OkPrefix : Wire::ErrorPrefix) + answer.text);
        return answer.ok ? Done : Refused;
    }
    Connection connection(name);
    if (!connection.open()) {
        print(stderr, QStringLiteral("No Telvarion client runs for this user (nothing answers on %1): start one, "
                                     "for example with scripts/run.sh.")
                          .arg(name));
        return NoClient;
    }
    if (!words.isEmpty())
        return connection.run(joined(words));

    const bool person = ::isatty(STDIN_FILENO);
    if (person)
        print(stdout, QStringLiteral("Connected to the client's simulated service. \"help\" lists the commands, "
                                     "\"quit\" ends."));
    QFile input;
    // By its descriptor: the C library's line reading would end a line at a NUL byte.
    input.open(STDIN_FILENO, QIODevice::ReadOnly);
    int worst = Done;
    for (;;) {
        QByteArray raw = input.readLine();
        if (raw.isEmpty())
            break;
        if (raw.endsWith('\n'))
            raw.chop(1);
        const std::optional<QString> line = utf8(raw);
        if (!line) {
            print(stderr, QLatin1String(Wire::ErrorPrefix) + QStringLiteral("the line is not UTF-8 text"));
            worst = Refused;
            continue;
        }
        const QString command = line->trimmed();
        if (command.isEmpty())
            continue;
        if (command == QLatin1String("quit") || command == QLatin1String("exit"))
            break;
        const Exit result = connection.run(command);
        if (result == NoClient)
            return NoClient;
        worst = qMax<int>(worst, result);
    }
    return worst;
}
