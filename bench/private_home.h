#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A home of the run's own, as each test has, made before anything asks where the user's files
// go: what the bench and the program's code in it keep per user (the compiled scenes in the
// cache, configuration, data) never reaches the home of whoever runs it, nor a test suite's check
// of that home run beside it. What the bench points elsewhere itself afterwards stays so.
class PrivateHome
{
public:
    PrivateHome()
    {
        if (!m_Folder.isValid()) {
            std::fprintf(stderr, "no temporary folder for the run's home: %s\n", qPrintable(m_Folder.errorString()));
            std::exit(1);
        }
        const QByteArray home = m_Folder.path().toUtf8();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
    }

private:
    QTemporaryDir m_Folder;
};
