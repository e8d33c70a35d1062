/*
 * Shows the About window, a fixed-size, non-resizable QML window. It exposes the application name,
 * organization, version, build year and Qt runtime version as properties to its scene. The
 * standard Close shortcut closes it. On a language change the title is rebuilt and
 * versionInfoChanged makes the scene re-read the translated version text.
 */
#include "libqml/components/about/about.h"

#include "common/assertions.h"
#include "libqml/components/about/build_info.h"
#include "Utils/windowmanager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

namespace QML {

namespace {

constexpr const char* Scene = "qrc:/windows/About/About.qml";
constexpr const char* OrganizationWithSuffix = "Marlowane";

} // namespace

About::About(bool alwaysOnTop, QWidget* parent) : Window(alwaysOnTop, parent)
{
    setResizable(false);
    updateTitle();
    if (!loadQML(QLatin1String(Scene)))
        LOG_ERROR << "Loading " << Scene << " failed";
    setMinMaxSizes(true);
    auto* closeShortcut = new QShortcut(QKeySequence(QKeySequence::Close), this);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
    Utils::WindowManager::placeWindow(this);
}

QString About::versionInfo() const
{
    return tr("Version: %1").arg(BuildInfo::version());
}

QString About::productName() const
{
    return QCoreApplication::applicationName();
}

QString About::organizationName() const
{
    const QString name = QCoreApplication::organizationName();
    // Only a name equal to OrganizationWithSuffix gets ", Inc" appended; any other name is
    // returned unchanged.
    return name == QLatin1String(OrganizationWithSuffix) ? name + QStringLiteral(", Inc") : name;
}

int About::buildYear() const
{
    // Gives 0 when the compiler's date text cannot be parsed.
    return BuildInfo::buildYear();
}

QString About::qtversionInfo() const
{
    return tr("version %1").arg(QString::fromLatin1(qVersion()));
}

QSize About::minimumWindowSize() const
{
    return QSize(FixedWidth, FixedHeight);
}

QSize About::maximumWindowSize() const
{
    // Equal minimum and maximum sizes pin the window at 490×300.
    return minimumWindowSize();
}

void About::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateTitle();
        emit versionInfoChanged();
    }
    Window::changeEvent(event);
}

void About::updateTitle()
{
    setTitle(tr("About %1").arg(QCoreApplication::applicationName()));
}

} // namespace QML
