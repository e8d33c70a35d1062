#pragma once

// The desk phone's add-in on the client API's socket, as raw lines: it introduces itself as
// the maker's add-in, and each key it presses is a call command that waits for the client's
// result. The client must let the maker's add-ins in without asking.
//
//     TestSupport::DeskPhoneAddin phone;
//     QVERIFY(phone.connect());
//     QCOMPARE(phone.press("hold 1"), QByteArray("result 0"));

#include <UserSockets/user_sockets.h>

#include <QByteArray>
#include <QLocalSocket>
#include <QTest>

namespace TestSupport {

class DeskPhoneAddin
{
public:
    // Connects where the test's client serves the add-ins; true once the client serves the
    // phone a signed-in session.
    bool connect() { return introduce() && served(); }

    // Connects and says hello; a new add-in then waits for the user ("New Add-ins").
    bool introduce()
    {
        m_Socket.connectToServer(QString::fromStdString(UserSockets::addinSocketPath().path));
        if (!m_Socket.waitForConnected(5000))
            return false;
        m_Socket.write("hello 1 :{desk-phone} :1.0 2 :name :en :Desk%20phone :vendor :en :Marlowane%20Inc\n");
        return true;
    }

    // True once the client says it serves the phone, whatever it said before.
    bool served()
    {
        for (QByteArray line = nextLine(); !line.isEmpty(); line = nextLine()) {
            if (line == "state 2")
                return true;
        }
        return false;
    }

    // A line the client answers with no result.
    void send(const QByteArray& line)
    {
        m_Socket.write(line + '\n');
        m_Socket.flush();
    }

    // The client's answer to the command: its result line.
    QByteArray press(const QByteArray& command)
    {
        m_Socket.write(command + '\n');
        QByteArray line;
        do {
            line = nextLine();
        } while (!line.isEmpty() && !line.startsWith("result"));
        return line;
    }

private:
    QByteArray nextLine()
    {
        if (!QTest::qWaitFor([this] { return m_Socket.canReadLine(); }, 5000))
            return QByteArray();
        return m_Socket.readLine().trimmed();
    }

    QLocalSocket m_Socket;
};

} // namespace TestSupport
