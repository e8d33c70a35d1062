/*
 * Builds the preferences window. create makes a window that deletes itself when closed, puts the
 * preferences page in it as its central widget, sizes the window to the page, and links the
 * editor's saveSettings() and qualityDetectionEnabled() signals to the watcher's slots.
 * helpContext looks the page up by object name, and a language change sets the title again.
 */
#include "Dialogs/preferences_window.h"

#include "Utils/preferences_watcher.h"
#include "Widgets/Preferences/preferences_widget.h"
#include "common/connect_check.h"

#include <QEvent>

namespace Dialogs {

PreferencesWindow::PreferencesWindow(bool alwaysOnTop, QWidget* parent)
    : SettingsEditor(parent, alwaysOnTop)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("preferencesWindow");
    setTitle(tr("Preferences"));
    setCanMinimize(true);
    setCanMaximize(true);
}

PreferencesWindow::~PreferencesWindow() = default;

PreferencesWindow* PreferencesWindow::create(Preferences::Watcher* watcher, Kivo::Sessions::SessionManagerBase* session,
                                             QMap<int, QPointer<QTranslator>>* translators, int tab,
                                             QAbstractItemModel* connectorModel, bool alwaysOnTop, QWidget* parent)
{
    auto* window = new PreferencesWindow(alwaysOnTop, parent);
    auto* page = new Widgets::PreferencesWidget(session, translators, tab, connectorModel, window);
    // The page's size as constructed becomes the window's least size, so the window cannot shrink
    // below it.
    window->setMinimumSize(page->width(), page->height());
    window->setCentralWidget(page, 0);
    // After the page: the handlers have written their settings before the watcher hears of it.
    if (watcher) {
        // With a null watcher the window is built unlinked, and a save reaches only the page's
        // handlers.
        CHECKED_CONNECT(window, SIGNAL(saveSettings()), watcher, SLOT(changed()));
        CHECKED_CONNECT(window, SIGNAL(qualityDetectionEnabled()), watcher, SLOT(qualityDetectionEnabled()));
    }
    return window;
}

QString PreferencesWindow::helpContext() const
{
    // If no child carries this object name, the help context is an empty string.
    const auto* page = findChild<const Widgets::PreferencesWidget*>("preferencesWidget");
    return page ? page->helpContext() : QString();
}

void PreferencesWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setTitle(tr("Preferences"));
    // The base class still gets the event, so its own retranslation runs after the title is set.
    SettingsEditor::changeEvent(event);
}

} // namespace Dialogs
