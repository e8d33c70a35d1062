/*
 * Reads a configurable web button from the configuration: its link, tooltip, and the direct and
 * target-main flags. Text items may hold one value per language, and the active language picks
 * among them. error() derives the button's state: a configuration error when the link is blank in
 * this language, a load error once setContentLoaded(false) has been reported. resolveUrl fills the
 * link's placeholders with the percent-encoded user name, own display name and language, and turns
 * a relative link into a program page.
 */
#include <Kivo/Services/WebButtonHandler.h>

#include <Kivo/Configuration/Config.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Utils/Path.h>

#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace Kivo {
namespace Services {

namespace {

QString encoded(const QString& text)
{
    // Percent-encoding leaves only ASCII, so reading the result as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// An item's text, or of a per-language item the value for `language`, else the English
// one, else the first.
QString textIn(const QVariant& item, const QString& language)
{
    if (item.type() != QVariant::List)
        return item.toString();
    const QVariantList values = item.toList();
    // For language "de" with entries for "fr" and "en", the "en" value is returned; with neither
    // present, the first entry's value is.
    for (const QString& wanted : {language, QStringLiteral("en")}) {
        for (const QVariant& value : values) {
            const QVariantMap map = value.toMap();
            if (map.value(QStringLiteral("language")).toString() == wanted)
                return map.value(QStringLiteral("value")).toString();
        }
    }
    // Entries that are not maps, or lack a value, give an empty string.
    return values.isEmpty() ? QString() : values.first().toMap().value(QStringLiteral("value")).toString();
}

} // namespace

WebButtonHandler::WebButtonHandler(Sessions::SessionManagerBase* session, const Configuration::Config* config,
                                   Utils::SharedPointer<Contacts::Contacts> contacts, const QString& language,
                                   QObject* parent)
    : QObject(parent)
    , m_Session(session)
    , m_Config(config)
    , m_Contacts(contacts)
    , m_Language(language)
{
}

QString WebButtonHandler::ConfigurationUrl() const
{
    return m_Config ? textIn(m_Config->value(LinkItem), m_Language).trimmed() : QString();
}

bool WebButtonHandler::getDirect() const
{
    return m_Config && m_Config->value(DirectItem).toBool();
}

bool WebButtonHandler::isTargetMain() const
{
    return m_Config && m_Config->value(TargetMainItem).toBool();
}

int WebButtonHandler::error() const
{
    if (ConfigurationUrl().isEmpty())
        return ConfigurationError;
    // A blank link is reported before any load failure.
    return m_LoadFailed ? LoadError : NoError;
}

QString WebButtonHandler::tooltip() const
{
    return m_Config ? textIn(m_Config->value(TooltipItem), m_Language).trimmed() : QString();
}

void WebButtonHandler::setContentLoaded(bool loaded)
{
    // m_LoadFailed stores the opposite of loaded, so only a real change emits errorChanged.
    if (loaded == !m_LoadFailed)
        return;
    m_LoadFailed = !loaded;
    emit errorChanged();
}

void WebButtonHandler::resolveUrl(QString& url) const
{
    // Contact 0 of the contacts list is used as the user's own contact.
    const Contacts::IContact* own = m_Contacts ? m_Contacts->getContact(0) : nullptr;
    // Each placeholder is replaced wherever it occurs; with no session or no own contact the value
    // is empty.
    url.replace(QLatin1String("%USER%"), encoded(m_Session ? m_Session->userName() : QString()));
    url.replace(QLatin1String("%NAME%"), encoded(own ? own->getDisplayName() : QString()));
    url.replace(QLatin1String("%LANG%"), encoded(m_Language));
    // A link without a scheme is a page shipped with the program.
    if (QUrl(url, QUrl::TolerantMode).isRelative())
        url = Utils::Path::programPage(url).toString(QUrl::FullyEncoded);
}

void WebButtonHandler::setActiveLanguage(const QString& language)
{
    if (language == m_Language)
        return;
    // The link is chosen per language, so a language switch can make the link blank or present;
    // comparing before and after emits errorChanged only when the state really moves.
    const int before = error();
    m_Language = language;
    emit languageChanged();
    if (error() != before)
        emit errorChanged();
}

} // namespace Services
} // namespace Kivo
