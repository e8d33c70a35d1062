#include "Utils/windowmanager.h"

#include "application.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/mainwindow/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

// Watches the program's windows while at least one question shows, and keeps each question
// uncovered: it moves only questions and raises only questions, and goes with the last one.
class QuestionKeeper : public QObject
{
public:
    static void keep(QWidget* question)
    {
        if (!s_Keeper)
            s_Keeper = new QuestionKeeper();
        s_Keeper->add(question);
    }

    // The frames of the questions shown, but the window's own and those related to it.
    static QList<QRect> shownFrames(const QWidget* except)
    {
        QList<QRect> frames;
        if (s_Keeper) {
            for (const QPointer<QWidget>& question : qAsConst(s_Keeper->m_Questions)) {
                if (isShown(question) && question != except && !(except && related(question, except)))
                    frames.append(question->frameGeometry());
            }
        }
        return frames;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize
             && type != QEvent::WindowActivate)
            || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return false;
        // The window system raises a window as it shows or activates it; one that a question
        // blocks it raises all the same, and then activates the question.
        if (type == QEvent::Show || type == QEvent::WindowActivate)
            raiseCoveredQuestionsLater();
        if (m_Questions.contains(window)) {
            // Its own frame known at last, a new size, or answered.
            if (type != QEvent::WindowActivate)
                settleLater();
        } else if (type != QEvent::Hide && isCoveringWindow(window) && isKeptOnTop(window)
                   && !relatedToAQuestion(window)) {
            settleLater();
        }
        return false;
    }

private:
    QuestionKeeper()
        : QObject(QCoreApplication::instance())
    {
        parent()->installEventFilter(this);
    }

    // Also as the application goes, which no longer names itself by then.
    ~QuestionKeeper() override { parent()->removeEventFilter(this); }

    void add(QWidget* question)
    {
        if (!m_Questions.contains(question))
            m_Questions.append(question);
        // Where it is to show, before the window system shows it anywhere else.
        stepAside(m_Questions.indexOf(question));
        settleLater();
    }

    bool relatedToAQuestion(const QWidget* window) const
    {
        return std::any_of(m_Questions.cbegin(), m_Questions.cend(),
                           [window](const QPointer<QWidget>& question) { return question && related(window, question); });
    }

    void settleLater()
    {
        if (m_SettlePending)
            return;
        m_SettlePending = true;
        QTimer::singleShot(0, this, [this] { settle(); });
    }

    // Earlier questions keep their places; each later one steps aside from them and from the
    // windows kept on top. Once none shows, the keeper goes.
    void settle()
    {
        m_SettlePending = false;
        m_Questions.erase(std::remove_if(m_Questions.begin(), m_Questions.end(),
                                         [](const QPointer<QWidget>& question) { return !isShown(question); }),
                          m_Questions.end());
        for (int i = 0; i < m_Questions.size(); ++i)
            stepAside(i);
        if (m_Questions.isEmpty()) {
            s_Keeper = nullptr;
            deleteLater();
        }
    }

    void stepAside(int index)
    {
        QWidget* question = m_Questions.at(index);
        QList<QRect> obstacles = WindowManager::framesKeptOnTop(question);
        for (int i = 0; i < index; ++i) {
            const QWidget* earlier = m_Questions.at(i);
            if (isShown(earlier) && !related(earlier, question))
                obstacles.append(earlier->frameGeometry());
        }
        const QRect frame = question->frameGeometry();
        const QPoint aside = WindowManager::asideOf(frame, obstacles, screenArea(WindowManager::screenOf(question)));
        if (aside != frame.topLeft()) {
            LOG_DEBUG << "Question \"" << question->windowTitle() << "\" steps aside to " << aside.x() << ", "
                      << aside.y();
            question->move(aside);
        }
    }

    // A window that came up over a question goes behind it again.
    void raiseCoveredQuestionsLater()
    {
        if (m_RaisePending)
            return;
        m_RaisePending = true;
        QTimer::singleShot(0, this, [this] {
            m_RaisePending = false;
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (const QPointer<QWidget>& question : qAsConst(m_Questions)) {
                if (!isShown(question))
                    continue;
                const bool covered = std::any_of(windows.cbegin(), windows.cend(), [this, &question](const QWidget* other) {
                    return other != question && isShown(other) && isCoveringWindow(other) && !isKeptOnTop(other)
                           && !m_Questions.contains(const_cast<QWidget*>(other)) && !related(other, question)
                           && other->frameGeometry().intersects(question->frameGeometry());
                });
                if (covered)
                    question->raise();
            }
        });
    }

    QList<QPointer<QWidget>> m_Questions;
    bool m_SettlePending = false;
    bool m_RaisePending = false;
    static QPointer<QuestionKeeper> s_Keeper;
};

QPointer<QuestionKeeper> QuestionKeeper::s_Keeper;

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

    // A new window opens neither under one kept on top (Team Telephony beside the main window)
    // nor over a question that waits for its answer, where the area leaves room.
    const QRect frame(probe.center(), window->frameSize());
    window->move(asideOf(frame, framesKeptOnTop(window) + QuestionKeeper::shownFrames(window), area));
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

    // A window the user put against an edge or into a corner of a screen (0,0 too) comes
    // back there: the screen holds it with its edges. Nothing saved (a null rectangle) lies on
    // no screen.
    for (const QRect& area : areas) {
        if (area.contains(saved)) {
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

void WindowManager::keepUncovered(QWidget* question)
{
    if (question && question->isWindow())
        QuestionKeeper::keep(question);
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

QList<QRect> WindowManager::framesKeptOnTop(const QWidget* window)
{
    QList<QRect> frames;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (const QWidget* other : topLevels) {
        if (other != window && isShown(other) && isCoveringWindow(other) && isKeptOnTop(other)
            && !(window && related(other, window)))
            frames.append(other->frameGeometry());
    }
    return frames;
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
