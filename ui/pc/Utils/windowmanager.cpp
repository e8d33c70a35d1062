#include "Utils/windowmanager.h"

#include "application.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/mainwindow/main_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace Utils {

QPointer<WindowManager> WindowManager::s_Instance;
QPointer<QWidget> WindowManager::s_MainWindow;

namespace {

QString windowKind(const QWidget* window)
{
    return QString::fromLatin1(window->metaObject()->className()).remove("QML::");
}

QRect screenArea(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screen >= 0 && screen < screens.size())
        return screens.at(screen)->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

int primaryScreenIndex()
{
    return qMax(0, QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

// How far a window that steps aside keeps from the one it makes way for.
constexpr int AsideGap = 10;

// Menus, tool tips and the desktop cover nothing for long.
bool isCoveringWindow(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

bool isShown(const QWidget* widget)
{
    return widget && widget->isVisible() && !widget->isMinimized();
}

bool isKeptOnTop(const QWidget* widget)
{
    if (widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return true;
    const QWindow* handle = widget->windowHandle();
    return handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// A window stays above the windows it was opened from, and one it opened stays above it:
// neither covers the other in a way the user would not expect.
bool related(const QWidget* a, const QWidget* b)
{
    for (const QWidget* owner = a->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == b)
            return true;
    }
    for (const QWidget* owner = b->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == a)
            return true;
    }
    return false;
}

// The frame a window will have on the screen. One the window system has not framed yet (not
// shown, or just showing) will have what it gives the program's other decorated windows: a
// title bar that would otherwise reach under the window the question keeps clear of.
QRect frameOnScreen(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    if (frame.size() != window->size() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return frame;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (const QWidget* other : topLevels) {
        const Qt::WindowType type = other->windowType();
        if (other == window || !isShown(other) || (type != Qt::Window && type != Qt::Dialog)
            || other->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QSize decoration = other->frameSize() - other->size();
        if (decoration.width() > 0 || decoration.height() > 0)
            return QRect(frame.topLeft(), frame.size() + decoration);
    }
    return frame;
}

// The frames of the program's shown windows kept on top, but the window's own.
QList<QRect> framesKeptOnTop(const QWidget* window)
{
    QList<QRect> frames;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (const QWidget* other : topLevels) {
        if (other != window && isShown(other) && isCoveringWindow(other) && isKeptOnTop(other)
            && !related(other, window))
            frames.append(frameOnScreen(other));
    }
    return frames;
}

// A question the program placed, and where: one no longer at any of these places has been
// moved by the user.
struct PlacedQuestion
{
    QPointer<QWidget> window;
    QList<QPoint> placedAt;
};

// Still where the program put it. While the window system frames a window, it reports the
// places the program asked for one after the other, late, and keeps either the frame or the
// client area at the last: none of that is the user's move.
bool untouched(const PlacedQuestion& placed)
{
    return isShown(placed.window)
           && (placed.placedAt.contains(placed.window->pos())
               || placed.placedAt.contains(placed.window->geometry().topLeft()));
}

bool framed(const QWidget* window)
{
    return window->frameSize() != window->size() || window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// While the window system puts a window into its frame, it may report the client area for a
// moment at the corner of the desktop, the title bar above the screen: no place a window
// settles in, nor one a user drags it to by its title bar.
bool passingThroughCorner(const QWidget* window)
{
    return window->geometry().topLeft() == QPoint(0, 0) && window->pos() != QPoint(0, 0);
}

// Until the window system has framed a window that is opening, its frame is a guess, and so
// is a place chosen by it. Once the frame is there, the placement is made again by it, once.
class FrameArrival : public QObject
{
public:
    FrameArrival(QWidget* window, std::function<void()> placeAgain)
        : QObject(window)
        , m_PlaceAgain(std::move(placeAgain))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        auto* window = qobject_cast<QWidget*>(watched);
        if (m_Done || !window || (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Paint)
            || !framed(window) || passingThroughCorner(window))
            return false;
        m_Done = true;
        // Not from within the window's own move or paint.
        QTimer::singleShot(0, this, [this] {
            m_PlaceAgain();
            deleteLater();
        });
        return false;
    }

private:
    std::function<void()> m_PlaceAgain;
    bool m_Done = false;
};

void placeAgainOnceFramed(QWidget* window, std::function<void()> placeAgain)
{
    if (!framed(window))
        new FrameArrival(window, std::move(placeAgain));
}

// The questions placed so far, once those deleted have dropped out.
QList<PlacedQuestion>& placedQuestions()
{
    static QList<PlacedQuestion> questions;
    questions.erase(std::remove_if(questions.begin(), questions.end(),
                                   [](const PlacedQuestion& placed) { return !placed.window; }),
                    questions.end());
    return questions;
}

// Where a window not framed yet whose native window exists is moved to, the window system puts
// its client area, its title bar above the place asked for: its frame is asked for instead.
void moveFrameTo(QWidget* window, const QPoint& point)
{
    window->move(point);
    QWindow* handle = window->windowHandle();
    if (handle && !framed(window))
        handle->setFramePosition(point);
}

// Moves the question to the nearest place where it meets none of the obstacles; true when it
// moved.
bool moveAside(QWidget* question, const QList<QRect>& obstacles)
{
    const QRect frame = frameOnScreen(question);
    const QPoint aside = WindowManager::asideOf(frame, obstacles, screenArea(WindowManager::screenOf(question)));
    if (aside == frame.topLeft())
        return false;
    LOG_DEBUG << "Question \"" << question->windowTitle() << "\" steps aside to " << aside.x() << ", " << aside.y();
    moveFrameTo(question, aside);
    return true;
}

} // namespace

WindowManager::WindowManager(QObject* parent)
    : QObject(parent)
{
    s_Instance = this;
}

WindowManager::~WindowManager() = default;

WindowManager* WindowManager::instance()
{
    return s_Instance;
}

void WindowManager::setMainWindow(QWidget* window)
{
    s_MainWindow = window;
}

QWidget* WindowManager::mainWindow()
{
    if (s_MainWindow)
        return s_MainWindow;
    // Placement follows the main window the application keeps while signed in.
    if (const auto* application = qobject_cast<const Application*>(QCoreApplication::instance()))
        return application->mainWindow();
    return nullptr;
}

void WindowManager::registerWindow(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    CHECKED_CONNECT(this, SIGNAL(deleteWindows()), window, SLOT(deleteLater()));
    CHECKED_CONNECT(this, SIGNAL(closeWindows()), window, SLOT(close()));
}

void WindowManager::cbSessionClosed()
{
    emit deleteWindows();
}

void WindowManager::cbSigningOut()
{
    emit closeWindows();
}

int WindowManager::screenOf(const QWidget* widget)
{
    if (!widget)
        return primaryScreenIndex();
    const int index = QGuiApplication::screens().indexOf(widget->window()->screen());
    return index >= 0 ? index : primaryScreenIndex();
}

QRect WindowManager::availableGeometry(int* screenOut)
{
    const int screen = s_MainWindow ? screenOf(s_MainWindow) : primaryScreenIndex();
    if (screenOut)
        *screenOut = screen;
    return screenArea(screen);
}

QRect WindowManager::availableGeometryAt(const QPoint& point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint WindowManager::centredBox(const QRect& area, const QSize& frameSize, const QRect& wanted,
                                 QSize* sizeOut)
{
    int width = qMax(frameSize.width(), area.width() / 3);
    int height = qMax(frameSize.height(), area.height() / 3);
    if (!wanted.isNull()) {
        width = qMax(width, wanted.width());
        height = qMax(height, wanted.height());
    }
    if (sizeOut)
        *sizeOut = QSize(width, height);
    return QPoint((area.left() + area.right()) / 2 - width / 2,
                  (area.top() + area.bottom()) / 2 - height / 2);
}

void WindowManager::placeWindow(QWidget* window)
{
    if (!window)
        return;
    window->move(centredBox(availableGeometry(), window->frameSize(), QRect()));
}

void WindowManager::positionCascadingWindow(QWidget* window)
{
    if (!window)
        return;
    int screen = 0;
    const QRect area = availableGeometry(&screen);
    positionCascadingWindow(window, area, screen);
}

void WindowManager::positionCascadingWindow(QWidget* window, const QRect& area, int screen)
{
    if (!window)
        return;

    QSize box;
    const QPoint start = centredBox(area, window->frameSize(), QRect(), &box);
    QPoint frameExtra(-1, -1);
    QList<QPoint> positions = windowPositions(window, screen, &frameExtra);

    QRect expected(start, box + QSize(frameExtra.x(), frameExtra.y()));
    // A like window counts as sitting at the probe position when its origin lies in this square.
    QRect probe(QPoint(start.x() - 5, start.y() - 5), QPoint(start.x() + 4, start.y() + 4));
    int cx = 20;
    int cy = 20;

    for (;;) {
        for (const QPoint& point : qAsConst(positions))
            LOG_TRACE << "Point of Wnd: " << point.x() << ", " << point.y();
        LOG_TRACE << "Robust area: " << probe.left() << ", " << probe.top() << ", " << probe.right()
                  << ", " << probe.bottom();

        const auto hit = std::find_if(positions.cbegin(), positions.cend(),
                                      [&probe](const QPoint& p) { return probe.contains(p); });
        if (hit == positions.cend()) {
            LOG_DEBUG << "Found possible position: " << probe.center().x() << " and "
                      << probe.center().y();
            break;
        }

        LOG_DEBUG << "Wnd pos inside ranges.";
        positions.removeAll(QPoint(*hit));
        expected.translate(20, 20);
        if (area.contains(expected, true)) {
            LOG_DEBUG << "Did not meet border, moving on...";
            probe.translate(20, 20);
            continue;
        }

        LOG_DEBUG << "Desk does not contain next expected.";
        QPoint next(-1, -1);
        if (expected.right() >= area.right()) {
            LOG_DEBUG << "Outside to the right.";
            next = QPoint(area.left() + cx, area.top() + cy);
            cy += 20;
        }
        if (expected.bottom() >= area.bottom()) {
            LOG_DEBUG << "Outside to the bottom.";
            next = QPoint(area.left() + cx, area.top() + cy);
            cx += 20;
        }
        LOG_DEBUG << "Using x: " << next.x() << ", y: " << next.y();
        probe.moveTopLeft(next - QPoint(5, 5));
        expected.moveTopLeft(next);
    }

    window->move(probe.center());
}

void WindowManager::centerOnPrimaryScreen(QWidget* window, const QRect& saved)
{
    QList<QRect> areas;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        areas.append(screen->availableGeometry());
    centerOnPrimaryScreen(window, saved, areas, primaryScreenIndex());
}

void WindowManager::centerOnPrimaryScreen(QWidget* window, const QRect& saved,
                                          const QList<QRect>& areas, int primary)
{
    if (!window)
        return;

    // A window the user put against an edge or into a corner of a screen comes back there:
    // the screen holds it with its edges. Nothing saved (a null rectangle) lies on no screen.
    // A position (0,0) is taken for none saved: the window keeps its place and takes the size.
    for (const QRect& area : areas) {
        if (area.contains(saved)) {
            if (saved.topLeft() != QPoint(0, 0))
                window->move(saved.topLeft());
            window->resize(saved.size());
            return;
        }
    }

    const QRect area = areas.value(primary);
    QPoint origin = centredBox(area, window->frameSize(), saved);
    const bool fits = !saved.isNull() && area.contains(QRect(origin, saved.size()), true);
    // A size saved on a larger screen, now gone, centres a box larger than this one: the
    // window, which keeps its own size then, would start above and left of the screen, its
    // title bar out of reach. Its corner stays on the screen.
    if (!fits)
        origin = QPoint(qMax(origin.x(), area.left()), qMax(origin.y(), area.top()));
    window->move(origin);
    if (fits)
        window->resize(saved.size());
}

void WindowManager::keepOnScreen(QWidget* window, int newWidth, int newHeight)
{
    if (!window || !window->isVisible())
        return;
    keepOnScreen(window, newWidth, newHeight, screenArea(screenOf(window)));
}

void WindowManager::keepOnScreen(QWidget* window, int newWidth, int newHeight, const QRect& area)
{
    if (!window || !window->isVisible())
        return;

    const QRect frame = window->frameGeometry();
    QRect grown = frame;
    grown.setRight(frame.left() - 1 + frame.width() - window->width() + newWidth);
    grown.setBottom(frame.top() - 1 + frame.height() - window->height() + newHeight);

    if (grown.size() == area.size() || area.contains(grown, true))
        return;

    int x = grown.left();
    if (grown.left() < area.left())
        x = area.left() + 5;
    else if (grown.right() > area.right())
        x = grown.left() - (grown.right() - area.right()) - 5;

    int y = grown.top();
    if (grown.top() < area.top())
        y = area.top() + 5;
    else if (grown.bottom() > area.bottom())
        y = grown.top() - (grown.bottom() - area.bottom()) - 5;

    window->move(x, y);
}

void WindowManager::placeUncovered(QWidget* question)
{
    if (!question || !question->isWindow())
        return;
    QList<PlacedQuestion>& questions = placedQuestions();
    // Once shown it is the user's, to move and to put behind other windows.
    if (std::any_of(questions.cbegin(), questions.cend(),
                    [question](const PlacedQuestion& placed) { return placed.window == question; }))
        return;
    moveFrameTo(question, question->pos());
    questions.append({question, {question->pos()}});
    stepAsideAsItOpens(question);
    placeAgainOnceFramed(question, [question = QPointer<QWidget>(question)] {
        const QList<PlacedQuestion>& placed = placedQuestions();
        const auto it = std::find_if(placed.cbegin(), placed.cend(),
                                     [&question](const PlacedQuestion& one) { return one.window == question; });
        if (it != placed.cend() && untouched(*it))
            stepAsideAsItOpens(question);
    });
}

void WindowManager::stepAsideAsItOpens(QWidget* question)
{
    QList<PlacedQuestion>& questions = placedQuestions();
    QList<QRect> obstacles = framesKeptOnTop(question);
    // Clear of those that came before it, and of those that came later and were moved by hand.
    bool later = false;
    for (const PlacedQuestion& other : qAsConst(questions)) {
        if (other.window == question)
            later = true;
        else if (isShown(other.window) && (!later || !untouched(other)) && !related(other.window, question))
            obstacles.append(frameOnScreen(other.window));
    }
    if (!moveAside(question, obstacles))
        return;
    for (PlacedQuestion& placed : questions) {
        if (placed.window == question)
            placed.placedAt.append(question->pos());
    }
}

void WindowManager::openedOnTop(QWidget* window)
{
    if (!window || !window->isWindow() || !isKeptOnTop(window))
        return;
    makeWayFor(window);
    // Its frame, and where the window system puts it, are known only once it is framed.
    placeAgainOnceFramed(window, [window = QPointer<QWidget>(window)] {
        if (isShown(window))
            makeWayFor(window);
    });
}

void WindowManager::makeWayFor(QWidget* window)
{
    QList<PlacedQuestion>& questions = placedQuestions();
    // In the order they came, as each would have opened with the window there: one that made
    // way may come over a later one, which makes way in turn.
    QList<QRect> madeWay{frameOnScreen(window)};
    for (int i = 0; i < questions.size(); ++i) {
        PlacedQuestion& placed = questions[i];
        QWidget* question = placed.window;
        if (!untouched(placed) || related(question, window))
            continue;
        const QRect frame = frameOnScreen(question);
        if (std::none_of(madeWay.cbegin(), madeWay.cend(), [&frame](const QRect& other) { return other.intersects(frame); }))
            continue;
        QList<QRect> obstacles = framesKeptOnTop(question);
        for (int j = 0; j < questions.size(); ++j) {
            const PlacedQuestion& other = questions.at(j);
            if (j != i && isShown(other.window) && (j < i || !untouched(other)) && !related(other.window, question))
                obstacles.append(frameOnScreen(other.window));
        }
        if (moveAside(question, obstacles)) {
            madeWay.append(frameOnScreen(question));
            placed.placedAt.append(question->pos());
        }
    }
}

QPoint WindowManager::asideOf(const QRect& frame, const QList<QRect>& obstacles, const QRect& area)
{
    const auto meetsAny = [&obstacles](const QRect& place) {
        return std::any_of(obstacles.cbegin(), obstacles.cend(),
                           [&place](const QRect& obstacle) { return obstacle.intersects(place); });
    };
    if (!meetsAny(frame))
        return frame.topLeft();

    // Beside each obstacle, or against an edge of the area, in each direction.
    QList<int> xs{frame.left(), area.left(), area.right() + 1 - frame.width()};
    QList<int> ys{frame.top(), area.top(), area.bottom() + 1 - frame.height()};
    for (const QRect& obstacle : obstacles) {
        xs << obstacle.right() + 1 + AsideGap << obstacle.left() - AsideGap - frame.width();
        ys << obstacle.bottom() + 1 + AsideGap << obstacle.top() - AsideGap - frame.height();
    }
    QPoint best = frame.topLeft();
    qint64 bestDistance = -1;
    for (const int x : qAsConst(xs)) {
        for (const int y : qAsConst(ys)) {
            const QRect place(QPoint(x, y), frame.size());
            if (!area.contains(place) || meetsAny(place))
                continue;
            const qint64 dx = x - frame.left();
            const qint64 dy = y - frame.top();
            const qint64 distance = dx * dx + dy * dy;
            if (bestDistance < 0 || distance < bestDistance) {
                best = place.topLeft();
                bestDistance = distance;
            }
        }
    }
    return best;
}

void WindowManager::activateWindow(QWidget* window)
{
    if (window)
        window->activateWindow();
}

void WindowManager::forceRaiseAllWindowsInFront(QWidget* window)
{
    if (!window)
        return;
    LOG_TRACE << "Raising window in front";
    window->showNormal();
    window->raise();
    window->activateWindow();
}

QList<QPoint> windowPositions(QWidget* window, int screen, QPoint* frameExtraOut)
{
    QList<QPoint> positions;
    if (!window)
        return positions;
    const QString kind = windowKind(window);
    if (kind.isEmpty())
        return positions;

    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* other : topLevels) {
        if (!other->isWindow() || other == window || other == WindowManager::mainWindow())
            continue;
        if (WindowManager::screenOf(other) != screen)
            continue;
        const QString otherKind = windowKind(other);
        LOG_TRACE << "Class: " << kind << ", Wnd: " << otherKind;
        if (otherKind != kind)
            continue;
        positions.append(other->pos());
        if (frameExtraOut && (frameExtraOut->x() <= 0 || frameExtraOut->y() <= 0)) {
            const QSize extra = other->frameSize() - other->size();
            *frameExtraOut = QPoint(extra.width(), extra.height());
        }
    }
    return positions;
}

} // namespace Utils
