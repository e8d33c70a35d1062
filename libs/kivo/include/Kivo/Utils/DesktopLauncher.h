#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace Kivo {
namespace Utils {

// Hands an address to the desktop's opener (xdg-open) without waiting for it, and learns
// whether it was opened: an opener that is missing, cannot start, crashes or ends with a
// non-zero status within AnswerBoundMs has opened nothing. One that still runs then is
// showing the address itself (with no desktop environment xdg-open runs the browser until it
// is closed): it has opened it, and how it ends later is no answer. The opener is not ended
// with the program: it may still be starting the browser when the program quits.
class DesktopLauncher
{
public:
    using Verdict = std::function<void(bool opened)>;
    // What opens an address in place of the desktop's opener; an empty one restores it.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);

    // `done` learns once, from the event loop of `context`'s thread and within AnswerBoundMs,
    // whether the address was opened; not at all when `context` is gone by then.
    static void open(const QUrl& url, QObject* context, Verdict done);

    // How long the opener has to fail. xdg-open hands the address to the desktop's own
    // launcher, which returns once the program has started; without one it fails ("no method
    // available") after trying each browser it knows, which takes seconds on a loaded machine.
    // A user who asked the program to end waits no longer than this for the verdict.
    static constexpr int AnswerBoundMs = 5000;

    // The program named for the desktop's opener, looked up on the PATH.
    static constexpr const char* OpenerProgram = "xdg-open";
};

} // namespace Utils
} // namespace Kivo
