// The whole program signed in on a service whose names, notes, rooms and messages are
// markup that would fetch from a local web server: every scene and label the user walks
// through shows them as text, and the server hears nothing.
#include "journey/user.h"

#include "Dialogs/message_window.h"
#include "Utils/bidi_text.h"

#include "libqml/components/blf_window/blf_window.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/presencerequest/presence_request_dialog.h"
#include "libqml/components/notifications/communication_notification.h"
#include "support/application_test.h"
#include "support/shown_windows.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Simulation/Commands.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QtTest>

#include <cstdio>

using Journey::User;

namespace {

constexpr const char* Bob = "bob@demo.telvarion.net";
constexpr const char* Chiara = "chiara@demo.telvarion.net";

// What the rich-text engines would make of a text shown in that format: QQuickText's
// StyledText, RichText and Markdown, and AutoText once the text looks like markup.
bool readAsMarkup(int format, const QString& text)
{
    constexpr int PlainText = 0;
    constexpr int AutoText = 2;
    return format != PlainText && (format != AutoText || Qt::mightBeRichText(text));
}

} // namespace

class HostileTextTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void initTestCase();
    void signsInOnAServiceOfHostileTexts();
    void mainWindowsViewsShowThemAsText();
    void hoverCardShowsThemAsText();
    void teamWindowShowsThemAsText();
    void incomingCallAndItsWindowShowThemAsText();
    void chatPopupShowsTheMessageAsText();
    void groupRemovalNamesTheGroupAsText();
    void guestAtTheDoorIsNamedAsText();
    void namesReadAsWrittenMessagesAsSent_data();
    void namesReadAsWrittenMessagesAsSent();
    void cleanupTestCase();

private:
    // Markup with the item's label, which the local server would be asked for if it were
    // read; its bold label comes first, as a name cut short keeps its beginning. Directional
    // controls follow, which would reverse the words after it if they were not held in.
    QString hostile(const QString& label) const
    {
        return QStringLiteral("<b>%2</b><img src=\"%1/%2.png\"> <a href=\"%1/a\">link</a> <font color=red>red</font>")
                   .arg(m_Origin, label)
               + directionalControls();
    }
    static bool isHostile(const QString& text) { return text.contains(QLatin1String("</b>")); }
    // The same within the length the service allows a guest's name.
    QString hostileGuest() const
    {
        return QStringLiteral("<b>g</b><img src=\"%1/g.png\">").arg(m_Origin) + directionalControls();
    }
    // Every directional control: an isolate closed without being opened, overrides,
    // embeddings and isolates left open, marks.
    static QString directionalControls()
    {
        static const char16_t Controls[] = {0x2069, 0x202E, 'r', 0x202D, 'l', 0x202B, 0x202A, 0x202C,
                                            0x2066, 0x2067, 0x2068, 0x200E, 0x200F};
        QString text;
        for (const char16_t c : Controls)
            text += QChar(c);
        return text;
    }
    // Whether a name of the account file (a contact's, a group's, a room's, the user's own) or
    // a guest's is shown with a directional control of its own, which would reverse the rest
    // of it: what follows its label up to the end of its isolate has none.
    static bool nameKeepsControls(const QString& text)
    {
        static const QRegularExpression nameLabel(QStringLiteral("<b>(own|name\\d+|group\\w+|room\\d+|g)</b>"));
        QRegularExpressionMatchIterator names = nameLabel.globalMatch(text);
        while (names.hasNext()) {
            for (int i = names.next().capturedEnd(); i < text.size() && text.at(i).unicode() != 0x2069; ++i) {
                if (Utils::BidiText::isDirectionalControl(text.at(i)))
                    return true;
            }
        }
        return false;
    }
    // Whether every directional control of a shown text is held in an isolate closed
    // within the text, so that none reaches the words around it.
    static bool controlsHeldIn(const QString& text)
    {
        int depth = 0;
        for (const QChar c : text) {
            if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068) {
                ++depth;
            } else if (c.unicode() == 0x2069) {
                if (depth-- == 0)
                    return false;
            } else if (Utils::BidiText::isDirectionalControl(c) && depth == 0) {
                return false;
            }
        }
        return depth == 0;
    }

    // Every text of every shown window: the scenes' Text and TextEdit items and the widgets'
    // labels. Fails on any that reads a hostile text as markup, and unless `window` shows at
    // least one hostile text.
    void checkShownTexts(QWidget* window);
    // The hostile texts one window shows, and those it shows wrongly.
    struct Findings
    {
        int hostile = 0;
        QStringList asMarkup;
        QStringList notHeldIn;
        QStringList namesWithControls;
        void shown(const QString& what, const QString& text, bool markup);
    };
    void scanScene(QQuickItem* item, const QString& where, Findings& findings) const;
    // The text of the first shown Text item of the window's scenes that holds `shown`, the
    // isolates around others' texts aside; empty when none does.
    static QString shownTextWith(const QWidget* window, const QString& shown);
    // My Room's window, joined from the rooms button's menu.
    void joinMyRoom(QPointer<QML::CommunicationsWindow>& myRoom);

    QML::MainWindow* mainWindow() const
    {
        QML::MainWindow* main = m_App.mainWindow();
        return main && main->isVisible() ? main : nullptr;
    }

    QTcpServer m_Server;
    QString m_Origin;
    QStringList m_Requests;
};

void HostileTextTest::initTestCase()
{
    ApplicationTest::initTestCase();
    QVERIFY(m_Server.listen(QHostAddress::LocalHost));
    m_Origin = QStringLiteral("http://127.0.0.1:%1").arg(m_Server.serverPort());
    connect(&m_Server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
            m_Requests << QStringLiteral("a connection");
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_Requests.last() = QString::fromLatin1(socket->readLine()).trimmed();
            });
        }
    });
    service().setLatency(1);
}

void HostileTextTest::signsInOnAServiceOfHostileTexts()
{
    QFile demo(QStringLiteral(":/kivo/demo_account.json"));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    QJsonObject document = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonArray accounts = document.value("accounts").toArray();
    QJsonObject alice = accounts.first().toObject();
    alice["displayName"] = hostile("own");
    QJsonArray contacts;
    int n = 0;
    for (const QJsonValue& value : alice.value("contacts").toArray()) {
        QJsonObject contact = value.toObject();
        const QString id = QString::number(++n);
        contact["name"] = hostile("name" + id);
        contact["note"] = hostile("note" + id);
        if (!contact.value("group").toString().isEmpty())
            contact["group"] = hostile("group" + contact.value("group").toString());
        QJsonObject location = contact.value("location").toObject();
        location["city"] = hostile("city" + id);
        contact["location"] = location;
        QJsonArray devices;
        for (const QJsonValue& device : contact.value("devices").toArray()) {
            QJsonObject changed = device.toObject();
            changed["note"] = hostile("device" + id);
            devices.append(changed);
        }
        contact["devices"] = devices;
        contacts.append(contact);
    }
    alice["contacts"] = contacts;
    QJsonArray rooms;
    for (const QJsonValue& value : alice.value("rooms").toArray()) {
        QJsonObject room = value.toObject();
        const QString id = QString::number(rooms.size() + 1);
        room["name"] = hostile("room" + id);
        room["subject"] = hostile("subject" + id);
        rooms.append(room);
    }
    alice["rooms"] = rooms;
    QJsonArray conversations;
    for (const QJsonValue& value : alice.value("conversations").toArray()) {
        QJsonObject conversation = value.toObject();
        QJsonArray messages;
        for (const QJsonValue& message : conversation.value("messages").toArray()) {
            QJsonObject changed = message.toObject();
            changed["text"] = hostile("message" + QString::number(messages.size() + 1));
            messages.append(changed);
        }
        conversation["messages"] = messages;
        conversations.append(conversation);
    }
    alice["conversations"] = conversations;
    accounts[0] = alice;
    document["accounts"] = accounts;
    QString error;
    QVERIFY2(service().load(QJsonDocument(document).toJson(), &error), qPrintable(error));
    service().setLatency(1);

    signIn();
}

void HostileTextTest::mainWindowsViewsShowThemAsText()
{
    QML::MainWindow* main = mainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    const QString firstContact = "contact_" + hostile("name1");
    QTRY_VERIFY(User::item(main, firstContact));
    checkShownTexts(main);

    QVERIFY(User::click(main, "historyViewButton"));
    QTRY_VERIFY(User::item(main, "historyEntry0"));
    checkShownTexts(main);

    QVERIFY(User::click(main, "roomsViewButton"));
    QTRY_VERIFY(User::item(main, "room_" + hostile("room1")));
    checkShownTexts(main);

    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, firstContact));
}

void HostileTextTest::hoverCardShowsThemAsText()
{
    QML::MainWindow* main = mainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    const QString chiara = "contact_" + hostile("name2");
    QTRY_VERIFY(User::item(main, chiara));
    QVERIFY(User::hover(main, chiara));
    QPointer<QML::ContactMouseOver> card;
    QTRY_VERIFY((card = TestSupport::shownWindows<QML::ContactMouseOver>().value(0)));
    checkShownTexts(card);
    QVERIFY(User::click(main, chiara));
    QTRY_VERIFY(TestSupport::shownWindows<QML::ContactMouseOver>().isEmpty());
}

void HostileTextTest::teamWindowShowsThemAsText()
{
    QPointer<QML::BlfWindow> team;
    QTRY_VERIFY((team = TestSupport::shownWindows<QML::BlfWindow>().value(0)));
    QTRY_VERIFY(SceneItems::find(team->view()->rootObject(), [](const QQuickItem* item) {
        return item->objectName().startsWith("blfRow") && item->property("rowContact").value<QObject*>();
    }));
    checkShownTexts(team);
}

void HostileTextTest::incomingCallAndItsWindowShowThemAsText()
{
    Kivo::Simulation::Control control(service());
    const int call = control.injectIncomingCall(Bob);
    QVERIFY(call);
    QPointer<QML::CommunicationNotification> popup;
    QTRY_VERIFY((popup = TestSupport::shownWindows<QML::CommunicationNotification>().value(0)));
    QTRY_VERIFY(SceneItems::named(popup->rootObject(), "answerAudioButton"));
    checkShownTexts(popup);

    SceneItems::click(popup, SceneItems::named(popup->rootObject(), "answerAudioButton"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = TestSupport::shownWindows<QML::CommunicationsWindow>().value(0)));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));
    checkShownTexts(window);

    // The caller hangs up; the window goes with the call.
    QVERIFY(control.injectRemoteHangUp(call));
    QTRY_VERIFY(!window);
}

void HostileTextTest::chatPopupShowsTheMessageAsText()
{
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectChatMessage(Chiara, hostile("incoming")));
    QPointer<QML::CommunicationNotification> popup;
    QTRY_VERIFY((popup = TestSupport::shownWindows<QML::CommunicationNotification>().value(0)));
    QTRY_VERIFY(SceneItems::named(popup->rootObject(), "message")->property("text").toString().contains(m_Origin));
    checkShownTexts(popup);
    SceneItems::click(popup, SceneItems::named(popup->rootObject(), "ignoreButton"));
    QTRY_VERIFY(!popup || !popup->isVisible());
}

void HostileTextTest::groupRemovalNamesTheGroupAsText()
{
    QML::MainWindow* main = mainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    const QString team = hostile("groupTeam");
    QTRY_VERIFY(User::item(main, "group_" + team));
    QVERIFY(User::chooseFromMenuOf(main, "group_" + team, {"Remove " + Utils::BidiText::isolated(team)}));
    QPointer<Dialogs::MessageWindow> question;
    const auto confirmation = [] {
        for (Dialogs::MessageWindow* shown : TestSupport::shownWindows<Dialogs::MessageWindow>()) {
            if (shown->windowTitle() == QLatin1String("Confirm Deletion"))
                return shown;
        }
        return static_cast<Dialogs::MessageWindow*>(nullptr);
    };
    QTRY_VERIFY((question = confirmation()));
    checkShownTexts(question);
    QVERIFY(User::activate(question));
    for (QPushButton* button : question->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Cancel"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_VERIFY(!question);
    QVERIFY(User::item(main, "group_" + team));
}

void HostileTextTest::joinMyRoom(QPointer<QML::CommunicationsWindow>& myRoom)
{
    QML::MainWindow* main = mainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "roomsViewButton") && User::item(main, "roomsViewButton")->opacity() == 1);
    QVERIFY(User::rightClick(main, "roomsViewButton"));
    QVERIFY(User::choose({"Join My Room"}));
    QTRY_VERIFY((myRoom = TestSupport::shownWindows<QML::CommunicationsWindow>().value(0)));
    QTRY_COMPARE(myRoom->session()->getChat()->getState(), Kivo::Controllers::ChatInterface::Active);
    // The window opens with room for two participants' rows: made taller, it shows a guest
    // below the user and the room's call.
    myRoom->resize(myRoom->width(), 520);
}

void HostileTextTest::guestAtTheDoorIsNamedAsText()
{
    QPointer<QML::CommunicationsWindow> myRoom;
    joinMyRoom(myRoom);
    if (QTest::currentTestFailed())
        return;

    Kivo::Simulation::Control control(service());
    QVERIFY2(!control.injectGuestRequest(hostileGuest()).isEmpty(), qPrintable(control.lastRefusal()));
    QPointer<QML::CommunicationNotification> popup;
    QTRY_VERIFY((popup = TestSupport::shownWindows<QML::CommunicationNotification>().value(0)));
    QTRY_VERIFY(SceneItems::named(popup->rootObject(), "acceptGuestButton"));
    QVERIFY(SceneItems::named(popup->rootObject(), "guestText")->property("text").toString().contains("<b>g</b>"));
    checkShownTexts(popup);

    // Let in, the guest is named in the room's participants and its chat.
    SceneItems::click(popup, SceneItems::named(popup->rootObject(), "acceptGuestButton"));
    QTRY_VERIFY(!popup);
    QTRY_VERIFY(User::paneItem(myRoom, "participant_" + hostileGuest()));
    checkShownTexts(myRoom);

    myRoom->session()->close();
    QTRY_VERIFY(!myRoom || !myRoom->isVisible());
}

void HostileTextTest::namesReadAsWrittenMessagesAsSent_data()
{
    // What the user sees after a command of TelvarionSimulate, or after signing in on the
    // account file: in the window, a scene's Text holding `shown` (the isolates that set
    // others' text apart aside). A name loses its directional controls, so that it reads as
    // it is written ("inv<RLO>fdp.sh" as "invfdp.sh", never "invhs.pdf"); a message and a note
    // keep theirs, held within them.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("shown");
    const QChar override(0x202E);
    QTest::newRow("guest") << QString("guest \"inv%1fdp.sh\"").arg(override) << "guest pop-up"
                           << "invfdp.sh (guest) requests to join your room.";
    QTest::newRow("presence request") << QString("ask zed@x.example.org \"Zed%1gnp.exe\"").arg(override)
                                      << "presence request" << "Zedgnp.exe";
    QTest::newRow("chat message") << QString("chat bob \"invoice%1fdp.sh\"").arg(override) << "chat pop-up"
                                  << QString("invoice%1fdp.sh").arg(override);
    QTest::newRow("note") << QString("note bob \"report%1fdp.sh\"").arg(override) << "contacts"
                          << QString("report%1fdp.sh").arg(override);
    using Utils::BidiText;
    QTest::newRow("contact") << QString() << "contacts" << BidiText::withoutDirectionalControls(hostile("name2"));
    QTest::newRow("group") << QString() << "contacts" << BidiText::withoutDirectionalControls(hostile("groupTeam"));
    QTest::newRow("room") << QString() << "rooms" << BidiText::withoutDirectionalControls(hostile("room1"));
    QTest::newRow("own name") << QString() << "contacts" << BidiText::withoutDirectionalControls(hostile("own"));
}

void HostileTextTest::namesReadAsWrittenMessagesAsSent()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, shown);
    QML::MainWindow* main = mainWindow();
    QVERIFY(main);
    QPointer<QML::CommunicationsWindow> myRoom;
    if (window == "guest pop-up") {
        joinMyRoom(myRoom);
        if (QTest::currentTestFailed())
            return;
    }
    if (!command.isEmpty()) {
        const Kivo::Simulation::CommandAnswer answer = Kivo::Simulation::Commands(service()).run(command);
        QVERIFY2(answer.ok, qPrintable(answer.text));
    }

    QPointer<QWidget> showing;
    if (window == "guest pop-up" || window == "chat pop-up") {
        QTRY_VERIFY((showing = TestSupport::shownWindows<QML::CommunicationNotification>().value(0)));
    } else if (window == "presence request") {
        QTRY_VERIFY(m_App.presenceRequestDialog() && m_App.presenceRequestDialog()->isVisible());
        showing = m_App.presenceRequestDialog();
    } else {
        QVERIFY(User::activate(main));
        QVERIFY(User::click(main, window == "rooms" ? "roomsViewButton" : "contactsViewButton"));
        showing = main;
    }
    QString text;
    QTRY_VERIFY2(!(text = shownTextWith(showing, shown)).isEmpty(), qPrintable(shown.left(60)));
    QVERIFY2(controlsHeldIn(text), qPrintable(text));

    // Put away as the user would.
    if (auto* popup = qobject_cast<QML::CommunicationNotification*>(showing.data())) {
        const char* answer = window == "guest pop-up" ? "declineGuestButton" : "ignoreButton";
        SceneItems::click(popup, SceneItems::named(popup->rootObject(), answer));
        QTRY_VERIFY(!popup || !popup->isVisible());
    } else if (window == "presence request") {
        QVERIFY(User::closeFromFrame(showing));
        QTRY_VERIFY(!showing || !showing->isVisible());
    }
    if (myRoom) {
        myRoom->session()->close();
        QTRY_VERIFY(!myRoom || !myRoom->isVisible());
    }
    QVERIFY(User::click(main, "contactsViewButton"));
}

QString HostileTextTest::shownTextWith(const QWidget* window, const QString& shown)
{
    QList<QQuickWidget*> scenes = window->findChildren<QQuickWidget*>();
    if (auto* scene = qobject_cast<QQuickWidget*>(const_cast<QWidget*>(window)))
        scenes << scene;
    const auto holdsShown = [&shown](const QQuickItem* item) {
        return item->inherits("QQuickText") && SceneItems::shown(item)
               && item->property("text").toString().remove(QChar(0x2068)).remove(QChar(0x2069)).contains(shown);
    };
    for (const QQuickWidget* scene : qAsConst(scenes)) {
        if (const QQuickItem* found = SceneItems::find(scene->rootObject(), holdsShown))
            return found->property("text").toString();
    }
    return QString();
}

void HostileTextTest::cleanupTestCase()
{
    // What a rich text would have asked for arrives over the event loop.
    QTest::qWait(200);
    QVERIFY2(m_Requests.isEmpty(), qPrintable(m_Requests.join(", ")));
    ApplicationTest::cleanupTestCase();
}

void HostileTextTest::Findings::shown(const QString& what, const QString& text, bool markup)
{
    if (!isHostile(text))
        return;
    ++hostile;
    if (markup)
        asMarkup << QStringLiteral("%1 (\"%2\")").arg(what, text.left(60));
    if (!controlsHeldIn(text))
        notHeldIn << QStringLiteral("%1 (\"%2\")").arg(what, text.left(60));
    if (nameKeepsControls(text))
        namesWithControls << QStringLiteral("%1 (\"%2\")").arg(what, text.left(60));
}

void HostileTextTest::scanScene(QQuickItem* item, const QString& where, Findings& findings) const
{
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
        const QString text = item->property("text").toString();
        const QQmlContext* context = qmlContext(item);
        findings.shown(QStringLiteral("%1: %2 of %3").arg(where, QString::fromLatin1(item->metaObject()->className()),
                                                          context ? context->baseUrl().fileName() : QStringLiteral("?")),
                       text, readAsMarkup(item->property("textFormat").toInt(), text));
    }
    for (QQuickItem* child : item->childItems())
        scanScene(child, where, findings);
}

void HostileTextTest::checkShownTexts(QWidget* window)
{
    QVERIFY(window && window->isVisible());
    // The frames drawn, as the user sees them: images of a rich text are asked for by then.
    QList<QQuickWidget*> scenes = window->findChildren<QQuickWidget*>();
    if (auto* scene = qobject_cast<QQuickWidget*>(window))
        scenes << scene;
    for (QQuickWidget* scene : qAsConst(scenes)) {
        if (scene->isVisible())
            static_cast<void>(scene->grabFramebuffer());
    }
    QCoreApplication::processEvents();

    int hostileInWindow = 0;
    Findings all;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (!shown->isVisible())
            continue;
        const QString where = shown->metaObject()->className();
        Findings findings;
        findings.shown(where + QStringLiteral(": title"), shown->windowTitle(), false);
        QList<QQuickWidget*> scenes = shown->findChildren<QQuickWidget*>();
        if (auto* scene = qobject_cast<QQuickWidget*>(shown))
            scenes << scene;
        for (QQuickWidget* scene : qAsConst(scenes)) {
            if (scene->rootObject())
                scanScene(scene->rootObject(), where + '/' + scene->objectName(), findings);
        }
        QList<QLabel*> labels = shown->findChildren<QLabel*>();
        if (auto* label = qobject_cast<QLabel*>(shown))
            labels << label;
        for (const QLabel* label : qAsConst(labels)) {
            findings.shown(QStringLiteral("%1: label %2").arg(where, label->objectName()), label->text(),
                           readAsMarkup(label->textFormat(), label->text()));
        }
        if (shown == window)
            hostileInWindow = findings.hostile;
        all.asMarkup += findings.asMarkup;
        all.notHeldIn += findings.notHeldIn;
        all.namesWithControls += findings.namesWithControls;
    }
    // One line each, past the program's own message handler: a long message is cut short.
    for (const QString& one : qAsConst(all.asMarkup))
        std::fprintf(stderr, "Read as markup: %s\n", qPrintable(one));
    for (const QString& one : qAsConst(all.notHeldIn))
        std::fprintf(stderr, "Directional controls reach the words around: %s\n", qPrintable(one));
    for (const QString& one : qAsConst(all.namesWithControls))
        std::fprintf(stderr, "A name keeps its directional controls: %s\n", qPrintable(one));
    QVERIFY2(all.asMarkup.isEmpty(), qPrintable(QString("%1 texts read as markup").arg(all.asMarkup.size())));
    QVERIFY2(all.notHeldIn.isEmpty(),
             qPrintable(QString("%1 texts let directional controls out").arg(all.notHeldIn.size())));
    QVERIFY2(all.namesWithControls.isEmpty(),
             qPrintable(QString("%1 names keep their directional controls").arg(all.namesWithControls.size())));
    QVERIFY2(hostileInWindow > 0, qPrintable(QString("%1 shows no hostile text").arg(window->metaObject()->className())));
    QVERIFY2(m_Requests.isEmpty(), qPrintable(m_Requests.join(", ")));
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<HostileTextTest>(argc, argv);
}

#include "tst_hostile_text.moc"
