#pragma once

// Lets the program run the desktop's opener as it does outside the tests, but finds a
// stand-in first on the PATH, in a folder of the test's own: it notes the address it is given
// and ends with the exit status asked for. Without a status there is no opener at all.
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
    explicit FakeDesktopOpener(std::optional<int> exitStatus);
    ~FakeDesktopOpener();
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    bool isValid() const;
    // What the opener was given, one address per start.
    QStringList handed() const;

private:
    QTemporaryDir m_Folder;
    QByteArray m_PreviousPath;
    bool m_Valid = false;
};

} // namespace TestSupport
