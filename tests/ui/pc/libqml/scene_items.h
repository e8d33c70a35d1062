#pragma once

// Finding items of a loaded scene from a test. Delegates and repeated rows belong to the
// visual tree only, so QObject::findChild misses them; these walk the item tree.

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QString>
#include <QTest>

namespace SceneItems {

// The first item at or below item, depth first, for which matches(item) holds.
template <typename Predicate>
QQuickItem* find(QQuickItem* item, const Predicate& matches)
{
    if (!item)
        return nullptr;
    if (matches(item))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = find(child, matches))
            return found;
    }
    return nullptr;
}

// Every item at or below item, depth first, for which matches(item) holds.
template <typename Predicate>
QList<QQuickItem*> all(QQuickItem* item, const Predicate& matches)
{
    QList<QQuickItem*> found;
    if (!item)
        return found;
    if (matches(item))
        found << item;
    for (QQuickItem* child : item->childItems())
        found << all(child, matches);
    return found;
}

// A text shown whole runs out of its place when its width is too small for it (one that
// elides shortens itself instead).
inline bool overflows(const QQuickItem* text)
{
    const QMetaProperty elide = text->metaObject()->property(text->metaObject()->indexOfProperty("elide"));
    const bool elides = elide.isValid() && qstrcmp(elide.enumerator().valueToKey(elide.read(text).toInt()), "ElideNone") != 0;
    return !elides && text->property("contentWidth").toReal() > text->width() + 1;
}

inline QQuickItem* named(QQuickItem* root, const QString& name)
{
    return find(root, [&name](const QQuickItem* item) { return item->objectName() == name; });
}

// How many pixels darker than mid-grey the view draws in `area` (scene coordinates): text
// that runs out of its box shows up where only the window's light background belongs.
inline int darkPixels(QQuickWidget* view, const QRectF& area)
{
    const QImage drawn = view->grabFramebuffer();
    const QRect inside = area.toAlignedRect() & drawn.rect();
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

// The widget that shows the scene the item belongs to; null for an item of no shown scene.
inline QQuickWidget* viewOf(const QQuickItem* item)
{
    const QQuickWindow* scene = item ? item->window() : nullptr;
    if (!scene)
        return nullptr;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        auto* view = qobject_cast<QQuickWidget*>(widget);
        if (view && view->quickWindow() == scene)
            return view;
    }
    return nullptr;
}

// The view is on the user's screen: it and every widget around it shown, its window shown
// and not minimised, and some of it inside the widgets that hold it.
inline bool viewShown(const QQuickWidget* view)
{
    if (!view || !view->isVisible())
        return false;
    const QWidget* window = view->window();
    return window->isVisible() && !window->isMinimized() && !view->visibleRegion().isEmpty();
}

// The part of the item that its view shows, in the view's coordinates: its box, cut by
// every item above it that clips what it holds and by what the widgets around the view
// leave of it; empty when the item or an item above it is hidden or transparent.
inline QRectF visibleArea(const QQuickItem* item, const QQuickWidget* view)
{
    if (!item || !view || item->width() <= 0 || item->height() <= 0)
        return QRectF();
    QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0)
            return QRectF();
        if (at != item && at->clip())
            area &= at->mapRectToScene(at->clipRect());
    }
    return area & QRectF(view->visibleRegion().boundingRect());
}

// Drawn for the user to see: the item and every item above it shown and not transparent,
// some of it inside its view and the items that clip it, and the view on the screen.
inline bool shown(const QQuickItem* item)
{
    const QQuickWidget* view = viewOf(item);
    return viewShown(view) && !visibleArea(item, view).isEmpty();
}

// The first shown item of that name: a list's row on its way out may still carry the name.
inline QQuickItem* shownNamed(QQuickItem* root, const QString& name)
{
    return find(root, [&name](const QQuickItem* item) { return item->objectName() == name && shown(item); });
}

inline QQuickItem* withText(QQuickItem* root, const QString& text)
{
    return find(root, [&text](const QQuickItem* item) { return item->property("text").toString() == text; });
}

inline QQuickItem* ofClass(QQuickItem* root, const char* className)
{
    return find(root, [className](const QQuickItem* item) {
        return qstrcmp(item->metaObject()->className(), className) == 0;
    });
}

// Animations step about every 16 ms; unmoved for longer than two steps is at rest.
constexpr int SettledMs = 40;

// Waits until the item that `find` gives can take a click, as a user waits for what they
// mean to click to be there: the view on the screen, the item of its scene, shown and
// enabled, laid out (the same item drawn at the same place for longer than an animation's
// step, so that a list or bar still moving it does not pass for still between two of its
// steps), and its middle inside what the view shows of it (not cut off by the view, the
// widgets around it or a clipping item above it: the scene gives a click outside such an
// item to nothing inside it). The item is looked for again on every frame, as a list makes
// its rows anew when its model is reset. The item, or null with a warning when it never is
// ready; a busy machine only makes it come later.
template <typename Find>
QQuickItem* waitForClickable(QQuickWidget* view, const Find& find, int timeoutMs = 30000)
{
    QPointer<QQuickItem> last;
    QPointF lastCentre(-1, -1);
    QElapsedTimer still;
    QQuickItem* ready = nullptr;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            if (!viewShown(view))
                return false;
            // Positioners place their items when the next frame is drawn; the user sees
            // what was drawn, so draw it.
            static_cast<void>(view->grabFramebuffer());
            QQuickItem* item = find();
            if (!item || item->window() != view->quickWindow() || !item->isEnabled()) {
                last = nullptr;
                return false;
            }
            const QRectF area = visibleArea(item, view);
            if (area.isEmpty()) {
                last = nullptr;
                return false;
            }
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (item != last || centre != lastCentre)
                still.start();
            const bool settled = still.elapsed() >= SettledMs;
            last = item;
            lastCentre = centre;
            if (!settled || !area.contains(centre))
                return false;
            ready = item;
            return true;
        },
        timeoutMs));
    if (!ready)
        qWarning() << "Never ready for a click:" << (last ? last->objectName() : QStringLiteral("(not there)"));
    return ready;
}

inline bool waitUntilClickable(QQuickWidget* view, const QQuickItem* item, int timeoutMs = 30000)
{
    const QPointer<QQuickItem> target(const_cast<QQuickItem*>(item));
    return waitForClickable(view, [&target] { return target.data(); }, timeoutMs) != nullptr;
}

// A left click at the centre of the item that `find` gives, delivered to the view as the
// user's mouse would be, once the scene has handled what the last gesture left to do and the
// item can take it. A list made anew meanwhile is clicked on its new row.
template <typename Find>
bool clickFound(QQuickWidget* view, const Find& find)
{
    QCoreApplication::processEvents();
    const QQuickItem* item = waitForClickable(view, find);
    if (!item)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

inline bool click(QQuickWidget* view, const QQuickItem* item)
{
    const QPointer<QQuickItem> target(const_cast<QQuickItem*>(item));
    return clickFound(view, [&target] { return target.data(); });
}

// The window in front with the keyboard in its scene, as after the user clicked into it;
// false when the window never became active.
inline bool takeKeyboard(QWidget* window, QQuickWidget* view)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    view->setFocus();
    return true;
}

} // namespace SceneItems
