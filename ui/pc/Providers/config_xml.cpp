/*
 * Copies a fixed set of feature flags and banner values out of the engine configuration into the
 * QML-facing configuration object. Every value is read once, in the constructor, so later changes
 * to the configuration are not picked up.
 */
#include "Providers/config_xml.h"

#include "common/constants.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Utils/Path.h>

namespace Providers {

namespace {

// Maps the service's transfer-type text to a number; any other text, including an empty one, gives
// 0.
int transferType(const QString& text)
{
    // Compared exactly: the service writes these in lower case.
    if (text == QLatin1String("talk-first"))
        return 1;
    if (text == QLatin1String("blind"))
        return 2;
    if (text == QLatin1String("full"))
        return 3;
    return 0;
}

} // namespace

ConfigXML::ConfigXML(const Kivo::Configuration::Config* config, QObject* parent)
    : QML::ConfigXML(parent)
{
    // With no configuration nothing is read and every member keeps the value it starts with.
    if (!config)
        return;
    namespace Item = Constants::ConfigItem;
    // Reads one configuration item and converts it to a boolean.
    const auto flag = [config](int item) { return config->value(item).toBool(); };

    m_PlayingFileIntoCall = flag(Item::PlayingFileIntoCall);
    m_OfflineMsgIndicatorEnabled = flag(Item::OfflineMessageIndicatorEnabled);
    m_ConferenceBridgeAutoDetect = flag(Item::ConferenceBridgeAutoDetect);
    m_RoomsUseQvd = flag(Item::RoomsUseQvd);
    m_ConferenceModeratorControls = flag(Item::ConferenceModeratorControls);
    m_CallTransferType = transferType(config->value(Item::CallTransferType).toString());
    m_PresenceEnabled = flag(Item::PresenceEnabled);
    m_LocationEnabled = flag(Item::LocationEnabled);
    m_ProjectRoomsEnabled = flag(Item::ProjectRoomsEnabled);
    // Voice mail counts as enabled whenever a voice mail number is configured, not through a flag
    // of its own.
    m_VoiceMailEnabled = !config->value(Item::VoiceMailNumber).toString().isEmpty();
    m_VisualVoiceMailEnabled = flag(Item::VisualVoiceMailEnabled);
    m_BannerEnabled = flag(Item::BannerEnabled);
    // A banner shipped with the program is named by its path in the program's folder.
    m_BannerUrl = Kivo::Utils::Path::programPage(config->value(Item::BannerUrl).toString()).toString();
    m_BannerHeight = config->value(Item::BannerHeight).toInt();
}

} // namespace Providers
