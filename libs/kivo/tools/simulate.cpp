// Usage: TelvarionSimulate [command words...] | --socket | --help
//
// Drives the simulated service of the user's running client (Kivo/Simulation/CommandSocket.h):
// with words, it sends them as one command and prints the answer; without, it reads one
// command per line from its input until the input ends or "quit". "help" lists the commands,
// also when no client runs. Exit code 0 when every command was done, 1 when one was refused,
// 2 when no client runs (also when it went before it started the command), 3 when the client
// did not take the command in a minute (it was busy, or gave no answer at all: the command was
// not done), 4 when the client started a command and gave no answer to it.
#include <Kivo/Simulation/CommandLine.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/CommandUsage.h>
#include <Tesk/BoundedRead.h>
#include <Tesk/Printable.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

#include <optional>

#include <cstdio>
#include <unistd.h>

namespace {

namespace Wire = Kivo::Simulation::CommandSocket;

// A connection to a client that takes connections is made at once; one that is not has found
// the queue of newcomers full, and Qt would poll it without a pause.
constexpr int ConnectMs = 100;
// A busy client answers late, and a command it started is done whether or not it is waited for.
constexpr int AnswerMs = 30000;
// How long a command is offered again while the client is busy with the commands of others,
// and how long at most between two offers.
constexpr int BusyMs = 60000;
constexpr int FirstBetweenOffersMs = 40;
constexpr int MostBetweenOffersMs = 1000;

enum Exit
{
    Done = 0,
    Refused = 1,
    NoClient = 2,
    Busy = 3,
    // The command started in the client, which may have done it: sending it again could do it twice.
    NoAnswer = 4
};

void print(std::FILE* out, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

QString tooLong(const char* what)
{
    return QLatin1String(Wire::ErrorPrefix) + QStringLiteral("the %1 is longer than %2 bytes").arg(QLatin1String(what)).arg(Wire::MaxLineLength);
}

// A line of the input without its end, and whether it is longer than the client takes.
struct InputLine
{
    QByteArray bytes;
    bool tooLong = false;
};

// The next line of the input; none at its end. What a line holds beyond the limit is read
// past, not kept: the lines after it are still commands.
std::optional<InputLine> nextLine(QFile& input)
{
    InputLine line;
    line.bytes = input.readLine(Wire::MaxLineLength + 3);
    if (line.bytes.isEmpty())
        return std::nullopt;
    bool ended = line.bytes.endsWith('\n');
    if (ended)
        line.bytes.chop(1);
    line.tooLong = line.bytes.size() > Wire::MaxLineLength;
    while (!ended && line.tooLong) {
        const QByteArray rest = input.readLine(64 * 1024);
        ended = rest.isEmpty() || rest.endsWith('\n');
    }
    return line;
}

class Connection
{
public:
    explicit Connection(const QString& name) : m_Name(name) {}

    // Connects for the first command: false, with the reason printed, when that cannot be.
    Exit open()
    {
        switch (reach(QDeadlineTimer(BusyMs))) {
        case Reach::Connected:
            return Done;
        case Reach::Busy:
            return busy();
        case Reach::Absent:
            break;
        }
        return noClient();
    }

    // Sends one command and prints its answer; the exit code of the command. A command the
    // client did not take (it was busy with those of others, or let this connection go while
    // it was idle) is sent again, for a while: none of it was done.
    Exit run(const QString& command)
    {
        const QDeadlineTimer patience(BusyMs);
        m_TurnedAway = false;
        // The connection the command went out on closed before a byte of its answer: before the
        // command started, as the client tells every connection of this tool.
        bool closedUnanswered = false;
        for (;;) {
            switch (reach(patience)) {
            case Reach::Connected:
                break;
            case Reach::Busy:
                return busy();
            case Reach::Absent:
                if (closedUnanswered)
                    print(stderr, QStringLiteral("The Telvarion client went before it started the command, which was "
                                                 "not done"));
                // Gone between two commands, it is as absent as one that never ran: the
                // socket's own words would blame the name.
                return noClient();
            }
            // A new connection asks to be told when its command starts: until then the command
            // waits its turn, and one given up on is dropped.
            QByteArray lines;
            if (!m_StartsAsked) {
                m_StartsAsked = true;
                lines = QByteArray(Wire::StartsWanted) + '\n';
            }
            m_Socket.write(lines + command.toUtf8() + '\n');
            const std::optional<Exit> answered = answer(patience, &closedUnanswered);
            if (answered) {
                m_BetweenOffersMs = FirstBetweenOffersMs;
                return *answered;
            }
            if (patience.hasExpired())
                return busy();
            waitAWhile();
        }
    }

private:
    Exit noClient() const
    {
        print(stderr, QStringLiteral("No Telvarion client runs for this user (nothing answers on %1): start one, "
                                     "for example with scripts/run.sh.")
                          .arg(m_Name));
        return NoClient;
    }

    enum class Reach
    {
        Connected,
        Busy,
        Absent
    };

    // Connected, or why not. A socket that is there and takes no connection for now has its
    // queue of newcomers full: the client is busy, and is asked again until `patience` ends.
    Reach reach(const QDeadlineTimer& patience)
    {
        // A connection the client let go while it was idle is noticed here, before a command
        // is sent on it.
        if (m_Socket.state() == QLocalSocket::ConnectedState)
            m_Socket.waitForReadyRead(0);
        if (m_Socket.state() == QLocalSocket::ConnectedState)
            return Reach::Connected;
        for (;;) {
            m_Socket.abort();
            m_StartsAsked = false;
            m_Socket.connectToServer(m_Name);
            if (m_Socket.waitForConnected(ConnectMs))
                return Reach::Connected;
            const QLocalSocket::LocalSocketError error = m_Socket.error();
            m_Socket.abort();
            if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                || error == QLocalSocket::SocketAccessError)
                return Reach::Absent;
            if (patience.hasExpired())
                return Reach::Busy;
            waitAWhile();
        }
    }

    // Prints the answer to the command just sent; its exit code, or none when the client did
    // not take the command, as far as can be told: `closedUnanswered` says whether the
    // connection closed before a byte of the answer. The command waits its turn until
    // `patience` ends; once it started, its answer may take AnswerMs.
    std::optional<Exit> answer(const QDeadlineTimer& patience, bool* closedUnanswered)
    {
        *closedUnanswered = false;
        // Whatever answers on the socket may send without end: only an answer's worth is read.
        Tesk::BoundedRead read(Wire::MaxAnswerBytes);
        int lineStart = 0;
        bool started = false;
        QDeadlineTimer deadline = patience;
        for (;;) {
            int end = -1;
            bool waitedInVain = false;
            for (;;) {
                if (read.keep(m_Socket) == Tesk::BoundedRead::Over) {
                    print(stderr, QStringLiteral("The client's answer is longer than %1 bytes: it is not read further")
                                      .arg(Wire::MaxAnswerBytes));
                    return NoAnswer;
                }
                end = read.kept().indexOf('\n', lineStart);
                if (end >= 0 || waitedInVain)
                    break;
                waitedInVain = m_Socket.state() != QLocalSocket::ConnectedState
                               || !m_Socket.waitForReadyRead(int(qMax<qint64>(0, deadline.remainingTime())));
            }
            if (end < 0 && !started && read.total() == 0 && m_Socket.state() == QLocalSocket::ConnectedState)
                return notTaken();
            if (end < 0) {
                // Closed before a byte of the answer: the client let the connection go before it
                // read the command, or it has gone.
                if (read.total() == 0 && m_Socket.state() != QLocalSocket::ConnectedState) {
                    *closedUnanswered = true;
                    return std::nullopt;
                }
                print(stderr, m_Socket.state() == QLocalSocket::ConnectedState
                                  ? QStringLiteral("The client took the command and did not answer it in %1 s")
                                        .arg(AnswerMs / 1000)
                                  : QStringLiteral("The client took the command and closed the connection before it "
                                                   "answered"));
                return NoAnswer;
            }
            const QByteArray raw = read.kept().mid(lineStart, end + 1 - lineStart);
            if (lineStart == 0 && raw == Wire::BusyAnswer) {
                m_TurnedAway = true;
                return std::nullopt;
            }
            lineStart = end + 1;
            // Whatever comes first, the command has started.
            if (!started) {
                started = true;
                deadline = QDeadlineTimer(AnswerMs);
                if (raw == Wire::StartedLine)
                    continue;
            }
            // What answers need not be the client: nothing it sends steers the terminal.
            const QString line = Tesk::printable(QString::fromUtf8(raw.chopped(1)));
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

    // Nothing came on the connection all the while, not even the word that the command started:
    // the command is given up on, and the client drops it with the connection. Whether the
    // client was busy with the commands of others or stopped, nothing tells, unless it turned
    // the command away before: then only the last offer's answer had no time left to come.
    Exit notTaken()
    {
        m_Socket.abort();
        return m_TurnedAway ? busy() : gaveUp(QStringLiteral("gave no answer within %1 s").arg(BusyMs / 1000));
    }

    // The client took no connection, or turned each away, all the while.
    Exit busy()
    {
        return gaveUp(m_TurnedAway ? QStringLiteral("was busy with the commands of others for %1 s").arg(BusyMs / 1000)
                                   : QStringLiteral("took no connection within %1 s").arg(BusyMs / 1000));
    }

    // Says what was seen of the client, and no more.
    Exit gaveUp(const QString& seen)
    {
        print(stderr, QStringLiteral("The Telvarion client %1 and did not take the command, which was not done: try "
                                     "again later")
                          .arg(seen));
        return Busy;
    }

    // Those who were turned away together come back at different times, and less often the
    // longer the client stays busy.
    void waitAWhile()
    {
        QThread::msleep(m_BetweenOffersMs / 2 + QRandomGenerator::global()->bounded(m_BetweenOffersMs));
        m_BetweenOffersMs = qMin(2 * m_BetweenOffersMs, MostBetweenOffersMs);
    }

    QString m_Name;
    QLocalSocket m_Socket;
    // Whether this connection asked to be told as its commands start.
    bool m_StartsAsked = false;
    // Whether the client said it was busy with the commands of others to the command on its way.
    bool m_TurnedAway = false;
    int m_BetweenOffersMs = FirstBetweenOffersMs;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        const std::optional<QString> word = Kivo::Simulation::CommandLine::text(QByteArray(argv[i]));
        if (!word) {
            print(stderr, QLatin1String(Wire::ErrorPrefix) + QStringLiteral("the command is not UTF-8 text"));
            return Refused;
        }
        words.append(*word);
    }
    // Where the client listens, and what was refused on the way there.
    const UserSockets::Place place = Wire::place();
    const QString name = QFile::decodeName(place.path.c_str());
    if (words.value(0) == QLatin1String("--socket")) {
        if (!place.notice.empty())
            print(stderr, QString::fromStdString(place.notice));
        if (place.path.empty())
            return NoClient;
        print(stdout, name);
        return Done;
    }
    if (words.value(0) == QLatin1String("--help") || words.value(0) == QLatin1String("-h")) {
        print(stdout, QStringLiteral("Usage: TelvarionSimulate [command words...]\n"
                                     "Drives the simulated service of the running Telvarion client: one command from "
                                     "the words given, or one per line of the input (at most %1 bytes each). \"help\" "
                                     "lists the commands. While the client is busy with the commands of others, a "
                                     "command waits for its turn, a minute at most.\n"
                                     "Exit code: 0 done, 1 a command refused, 2 no client runs (also when it went before it "
                                     "started the command), 3 the client did not take the command within a minute (busy or "
                                     "giving no answer: it was not done), 4 the client started a command and did not "
                                     "answer it.")
                          .arg(Wire::MaxLineLength));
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
    QString problem;
    const std::optional<QString> command = Kivo::Simulation::CommandLine::joined(words, &problem);
    if (!command) {
        print(stderr, QLatin1String(Wire::ErrorPrefix) + problem);
        return Refused;
    }
    const QString given = *command;
    if (given.toUtf8().size() > Wire::MaxLineLength) {
        print(stderr, tooLong("command"));
        return Refused;
    }
    if (place.path.empty()) {
        print(stderr, QString::fromStdString(place.notice));
        return NoClient;
    }
    std::string why;
    if (UserSockets::entry(place.path, &why) == UserSockets::Entry::Foreign) {
        // Whoever owns it would read the commands and answer in the client's name.
        print(stderr, QStringLiteral("The socket %1 is not trusted (%2): nothing sent.").arg(name, QString::fromStdString(why)));
        return NoClient;
    }
    Connection connection(name);
    const Exit opened = connection.open();
    if (opened != Done)
        return opened;
    if (!words.isEmpty())
        return connection.run(given);

    const bool person = ::isatty(STDIN_FILENO);
    if (person)
        print(stdout, QStringLiteral("Connected to the client's simulated service. \"help\" lists the commands, "
                                     "\"quit\" ends."));
    QFile input;
    // By its descriptor: the C library's line reading would end a line at a NUL byte.
    input.open(STDIN_FILENO, QIODevice::ReadOnly);
    int worst = Done;
    for (;;) {
        const std::optional<InputLine> raw = nextLine(input);
        if (!raw)
            break;
        if (raw->tooLong) {
            print(stderr, tooLong("line"));
            worst = Refused;
            continue;
        }
        const std::optional<QString> line = Kivo::Simulation::CommandLine::text(raw->bytes);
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
        if (result == NoClient || result == Busy || result == NoAnswer)
            return result;
        worst = qMax<int>(worst, result);
    }
    return worst;
}
