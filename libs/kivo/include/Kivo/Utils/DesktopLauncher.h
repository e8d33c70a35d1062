#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace Kivo {
namespace Utils {

// Hands an address to the desktop's opener (xdg-open) without waiting for it, and learns
// whether it was opened: an opener that is missing, cannot start, crashes or ends with a
// non-zero status has opened nothing. The opener is not ended with the program: it may still
// be starting the browser when the program quits.
class DesktopLauncher
{
public:
    using Verdict = std::function<void(bool opened)>;
    // What opens an address in place of the desktop's opener; an empty one restores it.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);

    // `done` learns once, from the event loop of `context`'s thread, whether the address was
    // opened; not at all when `context` is gone by then.
    static void open(const QUrl& url, QObject* context, Verdict done);

    // The program named for the desktop's opener, looked up on the PATH.
    static constexpr const char* OpenerProgram = "xdg-open";
};

} // namespace Utils
} // namespace Kivo
