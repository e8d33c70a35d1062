#include <Kivo/Utils/DesktopLauncher.h>

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace Kivo {
namespace Utils {

namespace {

DesktopLauncher::Opener& installedOpener()
{
    static DesktopLauncher::Opener opener;
    return opener;
}

void tellLater(QObject* context, const DesktopLauncher::Verdict& done, bool opened)
{
    QTimer::singleShot(0, context, [done, opened] { done(opened); });
}

} // namespace

void DesktopLauncher::setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

void DesktopLauncher::open(const QUrl& url, QObject* context, Verdict done)
{
    if (const Opener& opener = installedOpener()) {
        tellLater(context, done, opener(url));
        return;
    }
    const QString program = QStandardPaths::findExecutable(QLatin1String(OpenerProgram));
    // Without a scheme the address could read as one of the opener's options.
    if (program.isEmpty() || url.scheme().isEmpty()) {
        tellLater(context, done, false);
        return;
    }
    // The process outlives a context that goes first; it is told nothing then.
    auto* process = new QProcess();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const QPointer<QObject> guard(context);
    auto told = std::make_shared<bool>(false);
    const auto tell = [guard, done, told](bool opened) {
        if (*told)
            return;
        *told = true;
        if (guard)
            done(opened);
    };
    // Still running: it shows the address itself, for as long as the user keeps it open.
    QTimer::singleShot(AnswerBoundMs, process, [tell] { tell(true); });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        // A process that ran reports its end through finished().
        if (error != QProcess::FailedToStart)
            return;
        tell(false);
        process->deleteLater();
    });
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [process, tell](int code, QProcess::ExitStatus status) {
                         tell(status == QProcess::NormalExit && code == 0);
                         process->deleteLater();
                     });
    process->start(program, {url.toString(QUrl::FullyEncoded)});
}

} // namespace Utils
} // namespace Kivo
