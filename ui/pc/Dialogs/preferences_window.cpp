#include "Dialogs/preferences_window.h"

#include "Utils/preferences_watcher.h"
#include "Utils/windowmanager.h"
#include "Widgets/Preferences/preferences_widget.h"
#include "common/connect_check.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>

namespace Dialogs {

namespace {

// A mend of the form's width: in the program's font its own texts run past 585 pixels
// ("Play alert when team member's line rings (only when window is open)", in German most of
// all), which hid the last tab and the end of every group behind a scroll bar. When the
// window first shows (only then do its tabs count in its layout) it grows as wide as its
// widest tab needs, where the screen allows, and is placed anew as every dialog is; its
// height stays the form's, and a tall tab scrolls.
class WidestTabFit : public QObject
{
public:
    WidestTabFit(QWidget* window, QScrollArea* area)
        : QObject(window)
        , m_Window(window)
        , m_Area(area)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_Window && event->type() == QEvent::Show) {
            m_Window->removeEventFilter(this);
            widen();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void widen() const
    {
        if (!m_Area || !m_Area->widget() || !m_Window->layout())
            return;
        const int whole = m_Area->widget()->minimumSizeHint().width() + 2 * m_Area->frameWidth()
                          + m_Area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_Area);
        // The scroll area takes every pixel the window gains.
        const int wanted = m_Window->width() + whole - m_Area->width();
        const int width = qMin(wanted, Utils::WindowManager::availableGeometry().width());
        if (width <= m_Window->width())
            return;
        m_Window->resize(width, m_Window->height());
        Utils::WindowManager::placeWindow(m_Window);
    }

    QWidget* m_Window;
    QPointer<QScrollArea> m_Area;
};

} // namespace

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
    window->setMinimumSize(page->width(), page->height());
    window->setCentralWidget(page, 0);
    new WidestTabFit(window, page->findChild<QScrollArea*>("scrollArea"));
    // After the page: the handlers have written their settings before the watcher hears of it.
    if (watcher) {
        CHECKED_CONNECT(window, SIGNAL(saveSettings()), watcher, SLOT(changed()));
        CHECKED_CONNECT(window, SIGNAL(qualityDetectionEnabled()), watcher, SLOT(qualityDetectionEnabled()));
    }
    return window;
}

QString PreferencesWindow::helpContext() const
{
    const auto* page = findChild<const Widgets::PreferencesWidget*>("preferencesWidget");
    return page ? page->helpContext() : QString();
}

void PreferencesWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setTitle(tr("Preferences"));
    SettingsEditor::changeEvent(event);
}

} // namespace Dialogs
