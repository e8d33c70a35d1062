#pragma once

// Lets the program run the desktop's opener as it does outside the tests, but finds a
// stand-in first on the PATH, in a folder of the test's own: it notes the address it is given
// and ends as asked. Without an exit status there is no opener at all.
//
//     TestSupport::FakeDesktopOpener opener(3);   // an opener that fails
//     ... the user clicks ...
//     QTRY_COMPARE(opener.handed(), QStringList{"mailto:bob@demo.telvarion.net"});

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace TestSupport {

class FakeDesktopOpener
{
public:
    enum Ending
    {
        Exits,
        // Killed by a signal, as a crash ends it.
        Crashes,
        // Found on the PATH, but its interpreter is missing: it never runs.
        CannotStart,
        // Runs until release() or the end of the stand-in, as an opener that runs the browser
        // until the user closes it; then exits.
        ExitsWhenReleased
    };

    // `exitStatus` is that of an opener that exits; without one there is no opener.
    explicit FakeDesktopOpener(std::optional<int> exitStatus, Ending ending = Exits);
    ~FakeDesktopOpener();
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    bool isValid() const;
    // What the opener was given, one address per start.
    QStringList handed() const;
    // Lets an opener of ExitsWhenReleased exit.
    void release();
    // Whether an opener of ExitsWhenReleased has run and its process is gone, reaped by the
    // program that started it.
    bool ended() const;

private:
    QTemporaryDir m_Folder;
    QByteArray m_PreviousPath;
    bool m_Valid = false;
};

} // namespace TestSupport
