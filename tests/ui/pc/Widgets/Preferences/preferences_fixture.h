/*
 * Sets up, for the preferences tests, a simulated machine with two microphones, two outputs and
 * one camera, plus a configuration and a session. It opens the preferences page over them when
 * asked. The device state lives in a shared simulation service, so each SignedInPage resets it on
 * construction. Tests may then change the devices before or after open(). The configuration,
 * session and page are owned here, and the engine accessors reach through the session, so they
 * work before any page is open.
 */
#pragma once

// A preferences page as a signed-in user meets it: a session of its own under a
// configuration that offers audio, video and add-ins unless the test's items say otherwise.

#include "Widgets/Preferences/preferences_widget.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/IMediaHandlerVideo.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Devices.h>
#include <Kivo/Simulation/Service.h>

#include <QComboBox>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

// The audio devices of the machine at the start of every page.
namespace SimulatedDevice {
// Identifiers used by the engine and stored in the settings. The constructor pairs them with their
// display names.
const QByteArray Microphone = "sim-in-microphone";
const QByteArray HeadsetMicrophone = "sim-in-headset";
const QByteArray Speakers = "sim-out-speakers";
const QByteArray HeadsetEarphones = "sim-out-headset";

// One device set shared by every page and test in the process, reached through the shared
// simulation service.
inline Kivo::Simulation::Devices& machine()
{
    return Kivo::Simulation::Service::shared().devices();
}
} // namespace SimulatedDevice

// Item texts in list order, placeholder items such as "Use Default" included.
inline QStringList itemTexts(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

class SignedInPage
{
public:
    // Configuration item keys. makeSession turns on AudioEnabled, VideoEnabled and AddinsEnabled
    // unless the test's items say otherwise.
    static constexpr int AudioEnabled = 85;
    static constexpr int VideoEnabled = 100;
    static constexpr int OutlookContactSearch = 180;
    static constexpr int AddinsEnabled = 302;
    static constexpr int OutlookCalendar = 391;

    // credentials: the store of the signed-in account; none when null.
    explicit SignedInPage(const QHash<int, QVariant>& items = {},
                          Kivo::Utils::Credentials::CredentialsManager* credentials = nullptr)
    {
        using Kivo::MediaEngine::AudioDevice;
        using namespace SimulatedDevice;
        // Replaces the machine's devices wholesale, undoing whatever an earlier test plugged or
        // unplugged.
        machine().setAudioDevices({AudioDevice(Microphone, "Microphone (Simulated)"),
                                   AudioDevice(HeadsetMicrophone, "Headset Microphone (Simulated)")},
                                  {AudioDevice(Speakers, "Speakers (Simulated)"),
                                   AudioDevice(HeadsetEarphones, "Headset Earphones (Simulated)")});
        machine().setCameras({{"sim-camera-0", "Simulated Camera"}});
        makeSession(items, credentials);
    }

    // Builds the page over the engine as the test has set it up (devices, watched lines).
    Widgets::PreferencesWidget* open(int startTab = 0, QAbstractItemModel* connectors = nullptr)
    {
        // The new page is built before the assignment destroys any earlier one. The page gets the
        // session, the start tab and an optional connectors model.
        m_Page = std::make_unique<Widgets::PreferencesWidget>(m_Session.get(), nullptr, startTab, connectors, nullptr);
        m_Page->show();
        return m_Page.get();
    }
    // After close, find and any use of page() need open to be called again.
    void close() { m_Page.reset(); }

    Widgets::PreferencesWidget* page() const { return m_Page.get(); }
    Kivo::Sessions::SessionManagerBase* session() const { return m_Session.get(); }
    // These go to the session's engine, so tests can set engine state before calling open().
    Kivo::MediaEngine::CallControllerBase* calls() const { return m_Session->callController(); }
    Kivo::MediaEngine::IMediaHandlerAudio* audio() const { return calls()->GetMediaHandlerAudio(); }
    Kivo::MediaEngine::IMediaHandlerVideo* video() const { return calls()->GetMediaHandlerVideo(); }
    void watchLines(const QStringList& users) { m_Session->getBlfController()->setMonitoredUsers(users); }
    // The sounds that sound now, oldest first.
    QStringList playingSounds() const { return audio()->playingSounds(); }

    template <typename T>
    T* find(const char* name) const
    {
        // Searches the open page's children by object name, so open must have been called first.
        return m_Page->findChild<T*>(name);
    }

private:
    void makeSession(const QHash<int, QVariant>& items, Kivo::Utils::Credentials::CredentialsManager* credentials)
    {
        Kivo::Configuration::Config::Document document;
        document.name = "Test";
        // QHash::insert replaces an existing key, so a test's item overrides these defaults, and
        // any other item is added.
        document.items = {{AudioEnabled, true}, {VideoEnabled, true}, {AddinsEnabled, true}};
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            document.items.insert(it.key(), it.value());
        // The session gets only a pointer to the configuration, which stays owned here.
        m_Config = std::make_unique<Kivo::Configuration::Config>("config_test.xml", document);
        m_Session = std::make_unique<Kivo::Sessions::SessionManagerBase>("alice@demo.telvarion.net", "Alice Carter",
                                                                         m_Config.get(), credentials);
    }

    // Declared in dependency order, so destruction takes the page first, then the session, then
    // the configuration.
    std::unique_ptr<Kivo::Configuration::Config> m_Config;
    std::unique_ptr<Kivo::Sessions::SessionManagerBase> m_Session;
    std::unique_ptr<Widgets::PreferencesWidget> m_Page;
};
