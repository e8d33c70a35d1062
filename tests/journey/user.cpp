#include "journey/user.h"

#include "support/platform_drag.h"

#include "libqml/window/qml_view.h"
#include "libqml/window/qml_window.h"
#include "ui/pc/libqml/scene_items.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QCloseEvent>
#include <QQuickItem>
#include <QWindow>
#include <QtTest>

#include <cstdio>

namespace Journey {

namespace {

// The program under test sends Qt's warnings to its own log, or nowhere, so what the user
// could not do is said on the test's own output, where a failed run shows it.
class Complaint
{
public:
    Complaint() = default;
    Complaint(const Complaint&) = delete;
    Complaint& operator=(const Complaint&) = delete;
    ~Complaint() { std::fprintf(stderr, "User: %s\n", qPrintable(m_Text)); }
    QDebug say() { return QDebug(&m_Text); }

private:
    QString m_Text;
};

QQuickItem* sceneRoot(const QML::Window* window)
{
    return window && window->view() ? window->view()->rootObject() : nullptr;
}

} // namespace

QQuickItem* User::item(const QML::Window* window, const QString& name)
{
    QQuickItem* found = SceneItems::shownNamed(sceneRoot(window), name);
    if (found || !name.contains('/'))
        return found;
    // A path: each part inside the one before it.
    found = sceneRoot(window);
    for (const QString& part : name.split('/')) {
        if (!found)
            break;
        found = SceneItems::shownNamed(found, part);
    }
    return found;
}

QString User::text(const QML::Window* window, const QString& name)
{
    const QQuickItem* found = item(window, name);
    return found ? found->property("text").toString() : QString();
}

QQuickItem* User::paneItem(const QWidget* window, const QString& name, QQuickWidget** pane)
{
    if (!window)
        return nullptr;
    const auto panes = window->findChildren<QQuickWidget*>();
    for (QQuickWidget* candidate : panes) {
        if (!candidate->isVisibleTo(window) || candidate->isWindow())
            continue;
        QQuickItem* found = SceneItems::find(candidate->rootObject(), [&name](const QQuickItem* item) {
            return item->objectName() == name && SceneItems::shown(item);
        });
        if (found) {
            if (pane)
                *pane = candidate;
            return found;
        }
    }
    return nullptr;
}

QString User::paneText(const QWidget* window, const QString& name)
{
    const QQuickItem* found = paneItem(window, name);
    return found ? found->property("text").toString() : QString();
}

namespace {

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* shownEntry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->text().remove('&') == text)
            return action;
    }
    return nullptr;
}

QStringList offered(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            texts << action->text().remove('&');
    }
    return texts;
}

// Where the named item is drawn in the window's view, once the window is in front and the
// item can take a gesture (shown, enabled, laid out); false and a warning when it never is.
bool centreOf(QML::Window* window, const QString& name, QPoint* centre)
{
    if (!window || !window->view() || !User::activate(window))
        return false;
    const QQuickItem* target =
        SceneItems::waitForClickable(window->view(), [window, &name] { return User::item(window, name); });
    if (!target) {
        Complaint().say() << "Nothing named" << name << "is shown ready for the pointer";
        return false;
    }
    *centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    return true;
}

// Rests the pointer on the middle of the named item and looks again: a list that moved while
// the pointer went there (a row above it gone) put something else under it, and a person
// looks again before pressing. False and a warning when the item never stays under it.
bool pointAt(QML::Window* window, const QString& name, QPoint* at)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!centreOf(window, name, at))
            return false;
        QTest::mouseMove(window->view(), *at);
        const QQuickItem* target = User::item(window, name);
        if (target && target->contains(target->mapFromScene(QPointF(*at))))
            return true;
    }
    Complaint().say() << name << "kept moving away from under the pointer";
    return false;
}

} // namespace

bool User::clickInPane(QWidget* window, const QString& name)
{
    QQuickWidget* pane = nullptr;
    if (!QTest::qWaitFor([&] { return paneItem(window, name, &pane) != nullptr; })) {
        Complaint().say() << "No pane shows anything named" << name << "to click";
        return false;
    }
    // Looked for again up to the click: bringing the window forward may remake the pane's rows.
    return activate(window)
           && SceneItems::clickFound(pane, [window, &name, pane] {
                  QQuickWidget* shownIn = nullptr;
                  QQuickItem* item = paneItem(window, name, &shownIn);
                  return shownIn == pane ? item : nullptr;
              });
}

bool User::activate(QWidget* window)
{
    if (!window || !window->isVisible()) {
        qWarning("The window to bring forward is not shown");
        return false;
    }
    // Another window shown meanwhile (the main window after signing in) can take the focus
    // back before this one has it: asked again until it holds it.
    QWindow* handle = window->window()->windowHandle();
    bool active = false;
    for (int attempt = 0; attempt < 20 && !active; ++attempt) {
        window->raise();
        window->activateWindow();
        active = handle && QTest::qWaitFor([handle] { return handle->isActive(); }, 1000);
    }
    if (!active)
        return false;
    // The offscreen platform keeps a hidden window as the focus window, so showing it again
    // activates nothing; a window system would hand it the focus, as this does.
    if (QApplication::activeWindow() != window->window())
        QApplication::setActiveWindow(window->window());
    return QApplication::activeWindow() == window->window();
}

bool User::click(QML::Window* window, const QString& name, Qt::KeyboardModifiers modifiers)
{
    QPoint centre;
    if (!pointAt(window, name, &centre))
        return false;
    QWidget* view = window->view();
    QWidget* receiver = view->childAt(centre);
    if (!receiver)
        receiver = view;
    QTest::mouseClick(receiver, Qt::LeftButton, modifiers, receiver->mapFrom(view, centre));
    return true;
}

bool User::clickToType(QML::Window* window, const QString& name)
{
    const auto focused = [window, &name] {
        const QQuickItem* field = item(window, name);
        return field && field->hasActiveFocus();
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!activate(window) || !click(window, name))
            continue;
        if (QTest::qWaitFor(focused, 2000))
            return true;
    }
    Complaint().say() << "The field" << name << "never took the keyboard";
    return false;
}

bool User::doubleClick(QML::Window* window, const QString& name)
{
    QPoint centre;
    if (!pointAt(window, name, &centre))
        return false;
    QWidget* view = window->view();
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre);
    return true;
}

bool User::rightClick(QML::Window* window, const QString& name)
{
    QPoint centre;
    if (!pointAt(window, name, &centre))
        return false;
    QTest::mouseClick(window->view(), Qt::RightButton, Qt::NoModifier, centre);
    return true;
}

bool User::hover(QML::Window* window, const QString& name)
{
    QPoint centre;
    return pointAt(window, name, &centre);
}

bool User::drag(QML::Window* window, const QString& from, const QString& to)
{
    return dragTo(window, from, window, to);
}

bool User::dragTo(QML::Window* window, const QString& from, QML::Window* other, const QString& to)
{
    QPoint end;
    QPoint start;
    if (!centreOf(other, to, &end) || !centreOf(window, from, &start))
        return false;
    // The window system runs the drag once the program starts it; here it is played for it.
    TestSupport::PlatformDrag platform;
    QWidget* view = window->view();
    // Where the target lies, seen from the window the drag begins in.
    const QPoint endHere = view->mapFromGlobal(other->view()->mapToGlobal(end));
    QTest::mouseMove(view, start);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    constexpr int Steps = 10;
    for (int step = 1; step <= Steps; ++step) {
        const QPoint at = start + (endHere - start) * step / Steps;
        // A move with the button held, as the window system reports a drag.
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::qWait(15);
    }
    const bool dragged = platform.waitForDrag();
    // The drag over, the window system hands the button's release back.
    if (dragged)
        platform.dropOn(other, other->view()->mapTo(other, end));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, endHere);
    if (!dragged)
        Complaint().say() << "Nothing was dragged from" << from;
    return dragged;
}

bool User::dragByTitleBar(QWidget* window, const QPoint& frameCorner)
{
    QWindow* native = window ? window->windowHandle() : nullptr;
    if (!native || !window->isVisible()) {
        qWarning("The window to drag is not shown");
        return false;
    }
    const QPoint start = window->pos();
    constexpr int Steps = 5;
    for (int step = 1; step <= Steps; ++step) {
        const QPoint at = start + (frameCorner - start) * step / Steps;
        native->setFramePosition(at);
        if (!QTest::qWaitFor([window, at] { return window->pos() == at; })) {
            Complaint().say() << "The window" << window->windowTitle() << "went to" << window->pos() << "not" << at;
            return false;
        }
    }
    return true;
}

bool User::choose(const QStringList& entries)
{
    for (const QString& entry : entries) {
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&menu] { return (menu = openMenu()); })) {
            Complaint().say() << "No menu is open to choose" << entry;
            return false;
        }
        QAction* found = shownEntry(menu, entry);
        if (!found || !found->isEnabled()) {
            Complaint().say() << "The menu offers no" << entry << "but" << offered(menu);
            return false;
        }
        const QPoint centre = menu->actionGeometry(found).center();
        QTest::mouseMove(menu, centre);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
        QMenu* submenu = found->menu();
        if (submenu && !QTest::qWaitFor([submenu] { return QApplication::activePopupWidget() == submenu; })) {
            Complaint().say() << "The submenu" << entry << "did not open";
            return false;
        }
    }
    return true;
}

bool User::chooseFromMenuOf(QML::Window* window, const QString& name, const QStringList& entries)
{
    // A right click on a list still settling can open the menu of the row that was there a
    // moment before; a person closes that menu and clicks again.
    const bool opened = QTest::qWaitFor(
        [&] {
            QMenu* menu = nullptr;
            if (!rightClick(window, name) || !QTest::qWaitFor([&menu] { return (menu = openMenu()); }, 2000))
                return false;
            if (shownEntry(menu, entries.first()))
                return true;
            Complaint().say() << "The menu of" << name << "offers" << offered(menu) << "and no" << entries.first();
            menu->close();
            return false;
        },
        15000);
    return opened && choose(entries);
}

bool User::type(const QString& text)
{
    QWidget* keyboard = QApplication::focusWidget();
    if (!keyboard) {
        Complaint().say() << "No widget has the keyboard focus to type" << text;
        return false;
    }
    QTest::keyClicks(keyboard, text);
    return true;
}

bool User::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* keyboard = QApplication::focusWidget();
    if (!keyboard) {
        Complaint().say() << "No widget has the keyboard focus to press" << key;
        return false;
    }
    QTest::keyClick(keyboard, key, modifiers);
    return true;
}

bool User::backtabLettingGoOfShiftFirst()
{
    QWidget* keyboard = QApplication::focusWidget();
    if (!keyboard) {
        Complaint().say() << "No widget has the keyboard focus to press Shift and Tab";
        return false;
    }
    QTest::keyPress(keyboard, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(keyboard, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyRelease(keyboard, Qt::Key_Shift, Qt::NoModifier);
    QTest::keyRelease(keyboard, Qt::Key_Tab, Qt::NoModifier);
    return true;
}

bool User::closeFromFrame(QWidget* window)
{
    QWindow* native = window ? window->windowHandle() : nullptr;
    if (!native || !window->isVisible()) {
        qWarning("The window to close is not shown");
        return false;
    }
    // What a click on the frame's close button delivers: a close request to the native window.
    QCloseEvent request;
    QCoreApplication::sendEvent(native, &request);
    return true;
}

} // namespace Journey
