/*
 * Keeps the address a web button shows and routes the links clicked in it. url() prefers the
 * handler's configuration URL while the handler is direct, else the last link kept here. openLink
 * first lets the handler resolve a link, then opens it on the desktop, hands qomx links on by
 * signal, or keeps it for the main view and announces the change.
 */
#include "Utils/web_button_ui_helper.h"

#include "Utils/desktop_opener.h"
#include "common/constants.h"

#include <Kivo/Services/WebButtonHandler.h>

#include <QStringList>
#include <QUrl>

namespace Utils {

namespace {

// Built once on first call and shared by every helper.
const QStringList& locallyShownSchemes()
{
    static const QStringList schemes{QStringLiteral("qomx"), QStringLiteral("http"), QStringLiteral("https")};
    return schemes;
}

} // namespace

WebButtonUiHelper::WebButtonUiHelper(Kivo::Services::WebButtonHandler* handler, QObject* parent)
    : QObject(parent)
    , m_Handler(handler)
{
}

QString WebButtonUiHelper::url() const
{
    if (m_Handler && m_Handler->getDirect())
        return m_Handler->ConfigurationUrl();
    return m_Url;
}

bool WebButtonUiHelper::isQomx(const QString& url) const
{
    return url.startsWith(QLatin1String(Constants::UrlScheme::Prefix));
}

bool WebButtonUiHelper::delegatesLocallyAllowed(const QString& url) const
{
    const int colon = url.indexOf(QLatin1Char(':'));
    const QString scheme = colon > 0 ? url.left(colon) : QString();
    return locallyShownSchemes().contains(scheme);
}

void WebButtonUiHelper::openLink(const QString& url, bool targetMain)
{
    QString resolved = url;
    if (m_Handler)
        m_Handler->resolveUrl(resolved);
    // Links not meant for the main view go to the desktop's opener with a "Open Link" title.
    if (!targetMain) {
        DesktopOpener::open(QUrl(resolved), tr("Open Link"));
        return;
    }
    if (isQomx(resolved)) {
        emit qomxLinkClicked(resolved);
        return;
    }
    // The only place m_Url changes; url() returns it unless the handler is direct.
    m_Url = resolved;
    emit urlChanged();
}

QString WebButtonUiHelper::getTooltip(int state) const
{
    switch (state) {
    case ConfigurationError:
        return tr("Configuration error");
    case LoadError:
        return tr("Unable to load content");
    default:
        return tr("Web Link");
    }
}

} // namespace Utils
