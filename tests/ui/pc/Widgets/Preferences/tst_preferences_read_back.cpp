// Every setting a preferences page saves is what the next preferences window shows: each
// one changed as the user changes it, OK clicked, and the window opened anew; the others
// stay as they were.
#include "Dialogs/preferences_window.h"
#include "Widgets/Preferences/preferences_widget.h"

#include "common/constants.h"
#include "support/application_test.h"
#include "support/config_patch.h"
#include "support/shown_windows.h"
#include "support/user_settings.h"

#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Devices.h>
#include <Kivo/Simulation/Service.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>

using Dialogs::PreferencesWindow;
namespace Key = Constants::SettingsKey;
namespace Item = Constants::ConfigItem;

namespace {

using Window = PreferencesWindow;

Window* shownPreferences()
{
    const QList<Window*> windows = TestSupport::shownWindows<Window>();
    return windows.size() == 1 ? windows.first() : nullptr;
}

template <typename T>
T* control(const Window* window, const char* name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning() << "No control" << name;
    return found;
}

// The tab that holds the control, brought to the front with a click on its tab.
bool showTabOf(Window* window, QWidget* target)
{
    auto* tabs = control<QTabWidget>(window, "preferencesTabs");
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(target)) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
            return tabs->currentIndex() == i;
        }
    }
    return false;
}

bool click(Window* window, QAbstractButton* box)
{
    if (!box || !showTabOf(window, box) || !box->isVisible() || !box->isEnabled())
        return false;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    return true;
}

bool clickBox(Window* window, const char* name)
{
    return click(window, control<QAbstractButton>(window, name));
}

// The next item of a list, or the one before at its end, chosen with the keys.
bool nextItem(Window* window, const char* name)
{
    auto* list = control<QComboBox>(window, name);
    if (!list || !showTabOf(window, list) || !list->isVisible() || list->count() < 2)
        return false;
    list->setFocus();
    const int before = list->currentIndex();
    QTest::keyClick(list, before + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
    return list->currentIndex() != before;
}

bool typeInto(Window* window, const char* name, const QString& text)
{
    auto* field = control<QLineEdit>(window, name);
    if (!field || !showTabOf(window, field) || !field->isVisible() || !field->isEnabled())
        return false;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    return field->text() == text;
}

QString checked(const QAbstractButton* button)
{
    if (!button || button->isHidden())
        return "not offered";
    return button->isChecked() ? "on" : "off";
}

// One setting of a page: how the user changes it, and what the page shows of it.
struct Setting
{
    QString name;
    std::function<bool(Window*)> change;
    std::function<QString(const Window*)> shown;
};

Setting box(const char* name)
{
    return {name, [name](Window* window) { return clickBox(window, name); },
            [name](const Window* window) { return checked(control<QAbstractButton>(window, name)); }};
}

Setting list(const char* name)
{
    return {name, [name](Window* window) { return nextItem(window, name); },
            [name](const Window* window) {
                const auto* shown = control<QComboBox>(window, name);
                return shown ? shown->currentData().toString() + '#' + QString::number(shown->currentIndex())
                             : QString();
            }};
}

Setting field(const char* name, const QString& text)
{
    return {name, [name, text](Window* window) { return typeInto(window, name, text); },
            [name](const Window* window) {
                const auto* shown = control<QLineEdit>(window, name);
                return shown ? shown->text() : QString();
            }};
}

// A row of the sound events, ticked or unticked with the space bar.
Setting soundEvent(int row, const char* name)
{
    return {name,
            [row](Window* window) {
                auto* events = control<QListWidget>(window, "soundEventsWidget");
                if (!events || !showTabOf(window, events) || events->item(row)->isHidden())
                    return false;
                const QRect place = events->visualItemRect(events->item(row));
                QTest::mouseClick(events->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
                QTest::keyClick(events, Qt::Key_Space);
                return true;
            },
            [row](const Window* window) {
                const auto* events = control<QListWidget>(window, "soundEventsWidget");
                return events && events->item(row)->checkState() == Qt::Checked ? QString("on") : QString("off");
            }};
}

// The radio button checked among those of a group, and a click on another.
Setting choice(const char* name, const char* group)
{
    const auto buttons = [group](const Window* window) {
        const auto* box = control<QWidget>(window, group);
        return box ? box->findChildren<QRadioButton*>() : QList<QRadioButton*>();
    };
    return {name,
            [buttons](Window* window) {
                for (QRadioButton* button : buttons(window)) {
                    if (!button->isChecked() && button->isEnabled())
                        return click(window, button) && button->isChecked();
                }
                return false;
            },
            [buttons](const Window* window) {
                for (const QRadioButton* button : buttons(window)) {
                    if (button->isChecked())
                        return button->objectName().isEmpty() ? button->text() : button->objectName();
                }
                return QString("none");
            }};
}

// The proxy's host and port, typed once the program's own proxy is chosen.
Setting proxyField(const char* name, const QString& text)
{
    Setting typed = field(name, text);
    typed.change = [name, text](Window* window) {
        auto* own = control<QRadioButton>(window, "qomxProxy");
        if (!own->isChecked() && !clickBox(window, "qomxProxy"))
            return false;
        // A port is kept with its host only, and a host with a port (the default one when none
        // is typed): the user types both.
        const bool secure = QByteArray(name).startsWith("secure");
        const char* host = secure ? "secureproxyhostfield" : "proxyhostfield";
        const char* port = secure ? "secureproxyportfield" : "proxyportfield";
        if (control<QLineEdit>(window, host)->text().isEmpty() && !typeInto(window, host, "proxy.example.net"))
            return false;
        if (control<QLineEdit>(window, port)->text().isEmpty() && !typeInto(window, port, "8080"))
            return false;
        return typeInto(window, name, text);
    };
    return typed;
}

// The ringing device the service named is only given up here: unticked, it is not offered
// again.
Setting ringDevice()
{
    Setting device = box("useDefaultRingDevice");
    device.shown = [](const Window* window) {
        const auto* box = control<QAbstractButton>(window, "useDefaultRingDevice");
        return box && !box->isHidden() && box->isChecked() ? QString("on") : QString("off");
    };
    return device;
}

// The own answer to add-ins, which only counts once add-ins are let in without asking.
Setting addinAnswer()
{
    Setting answer = choice("add-ins answered without asking", "addinSettingsBox");
    const auto choose = answer.change;
    answer.change = [choose](Window* window) {
        if (!control<QCheckBox>(window, "apiAccessConfirmation")->isChecked()
            && !clickBox(window, "apiAccessConfirmation"))
            return false;
        return choose(window);
    };
    return answer;
}

const QList<Setting>& settings()
{
    static const QList<Setting> all = [] {
        QList<Setting> made{
            box("autoSignin"),
            box("autoStart"),
            box("enableBasicLogging"),
            box("enableAdvancedLogging"),
            box("removeContactConfirmation"),
            box("historyRecordConfirmation"),
            box("deleteChatRoomConfirmation"),
            box("locationPublishConfirmation"),
            box("enableCallToHandler"),
            ringDevice(),
            box("enableLdapSearch"),
            box("enableOutlookSearch"),
            box("enableOutlookCalendar"),
            box("showTeamTelephonyWindow"),
            box("teamTelephonyWindowAlwaysOnTop"),
            box("openTeamTelephonyWindowWhenLineRings"),
            box("bringTeamTelephonyWindowToFrontWhenRings"),
            box("closeTeamTelephonyWindow"),
            box("playTeamTelephonyAlert"),
            list("teamTelephonyRingSelect"),
            list("playbackSelect"),
            list("recordingSelect"),
            list("ringDeviceSelect"),
            box("automaticGainControl"),
            list("ringSignalSelect"),
            soundEvent(0, "incoming call sound"),
            soundEvent(1, "incoming message sound"),
            list("videoCaptureSelect"),
            choice("video size", "videoSizeBox"),
            field("textDialInNumber", "+1 555 0100"),
            field("textHostPin", "4711"),
            field("textPin1", "1234"),
            field("textPin2", "5678"),
            choice("proxy", "ProxySettingsBox"),
            proxyField("proxyhostfield", "web.proxy.example.net"),
            proxyField("proxyportfield", "3128"),
            proxyField("secureproxyhostfield", "tls.proxy.example.net"),
            proxyField("secureproxyportfield", "8443"),
            box("enableAPIProvider"),
            box("apiAccessConfirmation"),
            addinAnswer(),
            // Last: the rest of the run speaks the language chosen.
            list("languageSelect"),
        };
        return made;
    }();
    return all;
}

QStringList everythingShown(const Window* window)
{
    QStringList shown;
    for (const Setting& setting : settings())
        shown << setting.name + ": " + setting.shown(window);
    return shown;
}

} // namespace

class PreferencesReadBackTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nextWindowShowsWhatWasSaved_data();
    void nextWindowShowsWhatWasSaved();

private:
    Window* openPreferences();

    std::unique_ptr<ConfigPatch> m_Offered;
};

void PreferencesReadBackTest::initTestCase()
{
    ApplicationTest::initTestCase();
    // Everything a page can offer: the confirmations, the directory and Outlook options, the
    // click-to-call handler and the ringing device, add-ins, audio and video.
    m_Offered = std::make_unique<ConfigPatch>(
        m_App.client()->getConfigContainer()->currentConfig(),
        QHash<int, QVariant>{{Item::PresenceEnabled, true}, {Item::ProjectRoomsEnabled, true},
                             {Item::LocationEnabled, true}, {Item::CommsDatabase, true},
                             {Item::OutlookContactSearch, true}, {Item::OutlookCalendar, true}, {181, true},
                             {387, true}, {388, true}, {85, true}, {100, true}, {302, true},
                             // My Room's numbers shown and open to change.
                             {61, false}, {68, false}});
    // Outlook's options are offered once the Outlook integration has written them; the
    // ringing device once the service named one.
    TestSupport::writeUserSettings({{Key::OutlookCalendarEnabled, false},
                                    {Key::OutlookSearchEnabled, false},
                                    {Key::ActionsDefaultRingDevice, "PC"}});
    Kivo::Simulation::Devices& machine = service().devices();
    using Kivo::MediaEngine::AudioDevice;
    machine.setAudioDevices({AudioDevice("sim-in-microphone", "Microphone (Simulated)"),
                             AudioDevice("sim-in-headset", "Headset Microphone (Simulated)")},
                            {AudioDevice("sim-out-speakers", "Speakers (Simulated)"),
                             AudioDevice("sim-out-headset", "Headset Earphones (Simulated)")});
    machine.setCameras({{"sim-camera-0", "Simulated Camera"}, {"sim-camera-1", "Second Camera"}});
    signIn();
    // Team telephony is offered to a user who watches a line.
    m_App.session()->getBlfController()->setMonitoredUsers({"bob@demo.telvarion.net"});
}

void PreferencesReadBackTest::cleanupTestCase()
{
    m_Offered.reset();
    ApplicationTest::cleanupTestCase();
}

Window* PreferencesReadBackTest::openPreferences()
{
    m_App.openPreferences(Widgets::PreferencesWidget::GeneralTab);
    if (!QTest::qWaitFor([] { return shownPreferences() != nullptr; }))
        return nullptr;
    return shownPreferences();
}

void PreferencesReadBackTest::nextWindowShowsWhatWasSaved_data()
{
    QTest::addColumn<int>("setting");
    for (int i = 0; i < settings().size(); ++i)
        QTest::newRow(qPrintable(settings().at(i).name)) << i;
}

void PreferencesReadBackTest::nextWindowShowsWhatWasSaved()
{
    QFETCH(int, setting);
    const Setting& changed = settings().at(setting);
    QPointer<Window> window = openPreferences();
    QVERIFY(window);
    const QString before = changed.shown(window);
    QVERIFY2(changed.change(window), qPrintable("could not change " + changed.name));
    QVERIFY2(changed.shown(window) != before, qPrintable(changed.name + " still shows " + before));
    // A change may bring others with it (advanced logging needs the basic one): the page as
    // the user left it is what the next one shows.
    const QStringList left = everythingShown(window);
    QPushButton* ok = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisible() && (button->text() == "OK" || button->text() == "&OK"))
            ok = button;
    }
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!window);

    window = openPreferences();
    QVERIFY(window);
    QCOMPARE(everythingShown(window), left);
    window->close();
    QTRY_VERIFY(!window);
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<PreferencesReadBackTest>(argc, argv);
}

#include "tst_preferences_read_back.moc"
