#include "Utils/windowmanager.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Shown and frameless, so that frame and client sizes agree on the offscreen platform.
class CascadeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CascadeWindow(const QRect& geometry = QRect(0, 0, 100, 80))
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        setGeometry(geometry);
        show();
    }
};

class OtherWindow : public CascadeWindow
{
    Q_OBJECT
public:
    using CascadeWindow::CascadeWindow;
};

class Probe : public QWidget
{
    Q_OBJECT
};


} // namespace

namespace QML {
class Probe : public QWidget
{
    Q_OBJECT
};
} // namespace QML

using Utils::WindowManager;

class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void centredBox_data();
    void centredBox();
    void cascade_data();
    void cascade();
    void cascadeSteps();
    void kindIgnoresQmlNamespace();
    void keepOnScreen_data();
    void keepOnScreen();
    void restoreSavedGeometry_data();
    void restoreSavedGeometry();
    void nonWindowsAreNotManaged();
    void placeWindowUsesScreenArea();
    void asideOf_data();
    void asideOf();
    void questionOpensAsideFromWindowsKeptOnTop();
    void questionStepsAsideByTheFrameItWillHave();
    void questionLeftBeforeItsFrameCameStaysWhereLeft_data();
    void questionLeftBeforeItsFrameCameStaysWhereLeft();
    void laterQuestionOpensAside();
    void untouchedQuestionMakesWayForAWindowOpeningOnTop();
    void questionStaysBehindAWindowBroughtOverIt();
    void cascadeLeavesWindowsKeptOnTopAndQuestionsAlone();
    void questionKeepsToItsOwnWindows();
};

void TestWindowManager::cleanup()
{
    WindowManager::setMainWindow(nullptr);
}

void TestWindowManager::centredBox_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("box");
    // (0 + 1919) / 2 - 640 / 2 = 639; (0 + 1039) / 2 - 346 / 2 = 346.
    QTest::newRow("small window: third of the area") << QRect(0, 0, 1920, 1040) << QSize(300, 200) << QRect()
                                                     << QPoint(639, 346) << QSize(640, 346);
    QTest::newRow("large window centred") << QRect(0, 0, 1920, 1040) << QSize(1000, 800) << QRect()
                                          << QPoint(459, 119) << QSize(1000, 800);
    QTest::newRow("wanted size wins") << QRect(0, 0, 1920, 1040) << QSize(300, 200) << QRect(10, 10, 900, 500)
                                      << QPoint(509, 269) << QSize(900, 500);
    QTest::newRow("area off the origin") << QRect(1920, 100, 1200, 900) << QSize(100, 100) << QRect()
                                         << QPoint(2319, 399) << QSize(400, 300);
}

void TestWindowManager::centredBox()
{
    QFETCH(QRect, area);
    QFETCH(QSize, frame);
    QFETCH(QRect, wanted);
    QFETCH(QPoint, origin);
    QFETCH(QSize, box);
    QSize size;
    QCOMPARE(WindowManager::centredBox(area, frame, wanted, &size), origin);
    QCOMPARE(size, box);
}

void TestWindowManager::cascade_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("others");
    QTest::addColumn<bool>("firstIsMain");
    QTest::addColumn<QPoint>("expected");

    // Area 300 x 580, window 280 x 100: box 280 x 193 starting at (9, 193); probe square
    // (4, 188)-(13, 197) whose centre is one pixel up and left of the start.
    const QRect narrow(0, 0, 300, 580);
    const QSize wide(280, 100);
    QTest::newRow("alone") << narrow << wide << QList<QPoint>() << false << QPoint(8, 192);
    QTest::newRow("other kinds do not count") << narrow << wide << QList<QPoint>() << false << QPoint(8, 192);
    QTest::newRow("main window does not count") << narrow << wide << QList<QPoint>{{9, 193}} << true << QPoint(8, 192);
    // The next step would cross the right edge: start again at the area's left + 20, top + 20.
    QTest::newRow("past the right edge") << narrow << wide << QList<QPoint>{{9, 193}} << false << QPoint(19, 19);
    // That place is taken too and the step from it crosses again: the next row is 20 lower.
    QTest::newRow("next row") << narrow << wide << QList<QPoint>{{9, 193}, {20, 20}} << false << QPoint(19, 39);
    // Area 780 x 580, window 100 x 80: start (259, 193); a like window there sends the new
    // one 20 right and down.
    QTest::newRow("one like window at the start")
        << QRect(0, 0, 780, 580) << QSize(100, 80) << QList<QPoint>{{258, 192}} << false << QPoint(278, 212);
}

void TestWindowManager::cascade()
{
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, others);
    QFETCH(bool, firstIsMain);
    QFETCH(QPoint, expected);

    std::vector<std::unique_ptr<QWidget>> windows;
    for (const QPoint& point : others) {
        windows.push_back(std::make_unique<CascadeWindow>(QRect(point, size)));
    }
    // A different kind at the start position is ignored.
    OtherWindow unrelated(QRect(QPoint(9, 193), size));
    if (firstIsMain)
        WindowManager::setMainWindow(windows.front().get());

    CascadeWindow window(QRect(QPoint(0, 0), size));
    WindowManager::positionCascadingWindow(&window, area, 0);
    QCOMPARE(window.pos(), expected);
}

void TestWindowManager::cascadeSteps()
{
    // Windows opened one after another step down and right by 20 pixels each.
    const QRect area(0, 0, 780, 580);
    std::vector<std::unique_ptr<CascadeWindow>> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<CascadeWindow>());
        WindowManager::positionCascadingWindow(windows.back().get(), area, 0);
    }
    QCOMPARE(windows[0]->pos(), QPoint(258, 192));
    QCOMPARE(windows[1]->pos(), QPoint(278, 212));
    QCOMPARE(windows[2]->pos(), QPoint(298, 232));
}

void TestWindowManager::kindIgnoresQmlNamespace()
{
    Probe plain;
    plain.move(40, 50);
    QML::Probe scene;
    QPoint frameExtra(-1, -1);
    const QList<QPoint> positions = Utils::windowPositions(&scene, 0, &frameExtra);
    QCOMPARE(positions, QList<QPoint>{QPoint(40, 50)});
    QVERIFY(Utils::windowPositions(nullptr, 0, &frameExtra).isEmpty());
}

void TestWindowManager::keepOnScreen_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QPoint>("expected");
    // Area (0, 0) to (999, 799); the window is 200 x 100 before it grows.
    QTest::newRow("still fits") << QPoint(100, 100) << QSize(300, 200) << QPoint(100, 100);
    QTest::newRow("past the right edge") << QPoint(700, 100) << QSize(400, 100) << QPoint(595, 100);
    QTest::newRow("past the bottom edge") << QPoint(100, 650) << QSize(200, 200) << QPoint(100, 595);
    QTest::newRow("left of the area") << QPoint(-50, 100) << QSize(200, 100) << QPoint(5, 100);
    QTest::newRow("above the area") << QPoint(100, -20) << QSize(200, 100) << QPoint(100, 5);
    QTest::newRow("exactly the area") << QPoint(0, 0) << QSize(1000, 800) << QPoint(0, 0);
    QTest::newRow("the area's size, off it") << QPoint(-50, 30) << QSize(1000, 800) << QPoint(-50, 30);
}

void TestWindowManager::keepOnScreen()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, newSize);
    QFETCH(QPoint, expected);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(QRect(position, QSize(200, 100)));
    WindowManager::keepOnScreen(&window, newSize.width(), newSize.height(), QRect(0, 0, 1000, 800));
    QCOMPARE(window.pos(), position); // a hidden window is left alone
    window.show();
    WindowManager::keepOnScreen(&window, newSize.width(), newSize.height(), QRect(0, 0, 1000, 800));
    QCOMPARE(window.pos(), expected);
    QCOMPARE(window.size(), QSize(200, 100));
}

void TestWindowManager::restoreSavedGeometry_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("expected");
    // Two screens side by side, 1000 x 800 each; the first is the primary one.
    QTest::newRow("inside the second screen") << QRect(1100, 100, 300, 200) << QRect(1100, 100, 300, 200);
    // Centred box on the primary screen: 333 x 266 at (333, 266); the saved size fits there.
    QTest::newRow("straddling, resized") << QRect(900, 100, 300, 200) << QRect(333, 266, 300, 200);
    // Too large for the primary screen: the window keeps its size, and its corner stays on the
    // screen where the box around the saved size would begin above and left of it.
    QTest::newRow("straddling, too large") << QRect(500, 0, 1000, 900) << QRect(0, 0, 200, 100);
    // Saved on a taller screen that is gone: centred across, its top on the screen's.
    QTest::newRow("from a taller screen now gone") << QRect(2100, 0, 300, 900) << QRect(333, 0, 200, 100);
    QTest::newRow("from a wider screen now gone") << QRect(2100, 100, 1200, 200) << QRect(0, 266, 200, 100);
    QTest::newRow("nothing saved") << QRect() << QRect(333, 266, 200, 100);
    // A window the user left against a screen's edges comes back there.
    QTest::newRow("at the screen's top edge") << QRect(100, 0, 300, 200) << QRect(100, 0, 300, 200);
    QTest::newRow("at the screen's left edge") << QRect(0, 100, 300, 200) << QRect(0, 100, 300, 200);
    // A position of (0,0) stands for none: the window takes the size where it is.
    QTest::newRow("at (0,0)") << QRect(0, 0, 300, 200) << QRect(50, 40, 300, 200);
    QTest::newRow("at (0,0), on no screen") << QRect(0, 0, 1200, 200) << QRect(0, 266, 200, 100);
    QTest::newRow("touching the second screen's right edge") << QRect(1700, 100, 300, 200) << QRect(1700, 100, 300, 200);
    QTest::newRow("in the second screen's bottom right corner")
        << QRect(1700, 600, 300, 200) << QRect(1700, 600, 300, 200);
    QTest::newRow("one pixel inside") << QRect(1, 1, 300, 200) << QRect(1, 1, 300, 200);
    QTest::newRow("one pixel past the bottom") << QRect(100, 601, 300, 200) << QRect(333, 266, 300, 200);
}

void TestWindowManager::restoreSavedGeometry()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, expected);
    QWidget window;
    window.setGeometry(50, 40, 200, 100);
    WindowManager::centerOnPrimaryScreen(&window, saved, {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)}, 0);
    QCOMPARE(window.geometry(), expected);
}

void TestWindowManager::nonWindowsAreNotManaged()
{
    WindowManager manager;
    QWidget parent;
    QPointer<QWidget> child = new QWidget(&parent);
    QPointer<QWidget> window = new QWidget;
    manager.registerWindow(child);
    manager.registerWindow(window);
    manager.registerWindow(nullptr);
    QCOMPARE(WindowManager::instance(), &manager);

    manager.cbSessionClosed();
    QTRY_VERIFY(window.isNull());
    QVERIFY(!child.isNull());
}

void TestWindowManager::placeWindowUsesScreenArea()
{
    QWidget window;
    window.resize(100, 50);
    int screen = -1;
    const QRect area = WindowManager::availableGeometry(&screen);
    QCOMPARE(screen, 0);
    WindowManager::placeWindow(&window);
    QCOMPARE(window.pos(), WindowManager::centredBox(area, window.frameSize(), QRect()));
    WindowManager::placeWindow(nullptr);
}

void TestWindowManager::asideOf_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QList<QRect>>("obstacles");
    QTest::addColumn<QPoint>("expected");
    const QRect question(300, 200, 200, 100);
    QTest::newRow("nothing in the way") << question << QList<QRect>{QRect(0, 0, 100, 100)} << QPoint(300, 200);
    // Its right 40 pixels under a narrow window: 10 pixels left of it is the nearest place.
    QTest::newRow("covered on the right") << question << QList<QRect>{QRect(460, 0, 100, 600)} << QPoint(250, 200);
    QTest::newRow("covered on the left") << question << QList<QRect>{QRect(250, 0, 100, 600)} << QPoint(360, 200);
    QTest::newRow("covered at the bottom") << question << QList<QRect>{QRect(0, 280, 800, 50)} << QPoint(300, 170);
    // Left of the first is the second: the place right of the first is nearer than left of both.
    QTest::newRow("two side by side") << question << QList<QRect>{QRect(460, 0, 100, 600), QRect(200, 0, 60, 600)}
                                      << QPoint(570, 200);
    // Against the area's edge: the other side, though farther.
    QTest::newRow("no room on the near side") << QRect(50, 200, 200, 100) << QList<QRect>{QRect(0, 0, 100, 600)}
                                              << QPoint(110, 200);
    // Right of the window it would not fit: against the area's right edge, its last pixel the
    // area's.
    QTest::newRow("against the right edge") << QRect(560, 200, 200, 100) << QList<QRect>{QRect(500, 0, 100, 600)}
                                            << QPoint(600, 200);
    QTest::newRow("a corner free") << question
                                   << QList<QRect>{QRect(0, 150, 800, 250), QRect(0, 0, 400, 150)}
                                   << QPoint(410, 40);
    QTest::newRow("nowhere to go") << question << QList<QRect>{QRect(0, 0, 800, 600)} << QPoint(300, 200);
}

void TestWindowManager::asideOf()
{
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, obstacles);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowManager::asideOf(frame, obstacles, QRect(0, 0, 800, 600)), expected);
}

namespace {

// The window's flags and frame, to be found unchanged.
using Kept = QPair<Qt::WindowFlags, QRect>;
Kept kept(const QWidget& window)
{
    return {window.windowFlags(), window.frameGeometry()};
}

// A question, placed as a message window is as it shows, asked from `owner` when there is one.
class Question : public QWidget
{
    Q_OBJECT
public:
    explicit Question(const QRect& geometry, QWidget* owner = nullptr,
                      Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint)
        : QWidget(owner, flags)
    {
        setGeometry(geometry);
        WindowManager::placeUncovered(this);
        show();
    }
};

// Whatever the program queues after a window moved, showed or was activated has run.
void settled()
{
    for (int turn = 0; turn < 3; ++turn) {
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
    }
}

} // namespace

// Team Telephony stays on top beside the main window: a question that would open under it
// opens beside it; the team window keeps its place and flags. Later the question is the
// user's: the team window moved over it leaves it where it is, and so does showing it again.
void TestWindowManager::questionOpensAsideFromWindowsKeptOnTop()
{
    CascadeWindow main(QRect(100, 100, 450, 400));
    // Opened from the main window, as Team Telephony is.
    QWidget team(&main, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    team.setGeometry(560, 100, 200, 400);
    team.show();
    const Kept teamBefore = kept(team);
    const Kept mainBefore = kept(main);

    // Asked from the main window too, as the program's questions are: the team window is still
    // no window of the question's own.
    Question question(QRect(400, 200, 300, 120), &main);
    const Qt::WindowFlags questionFlags = question.windowFlags();
    QCOMPARE(question.pos(), QPoint(560 - 10 - 300, 200));
    QCOMPARE(kept(team), teamBefore);
    QCOMPARE(kept(main), mainBefore);
    QCOMPARE(question.windowFlags(), questionFlags);

    team.move(200, 100);
    settled();
    QCOMPARE(question.pos(), QPoint(250, 200));
    question.hide();
    WindowManager::placeUncovered(&question);
    question.show();
    settled();
    QCOMPARE(question.pos(), QPoint(250, 200));
}

// Not shown yet, a question has no frame: it keeps its distance by the frame the window system
// will give it, as it gives the program's other windows.
void TestWindowManager::questionStepsAsideByTheFrameItWillHave()
{
    QWidget main;
    main.setGeometry(100, 100, 300, 300);
    main.show();
    QTRY_VERIFY(main.frameSize() != main.size());
    const QSize decoration = main.frameSize() - main.size();
    CascadeWindow team(QRect(560, 100, 200, 400));
    team.setWindowFlag(Qt::WindowStaysOnTopHint);
    team.show();
    Question question(QRect(400, 200, 300, 120), nullptr, Qt::Window);
    QTRY_COMPARE(question.frameSize(), question.size() + decoration);
    QCOMPARE(question.frameGeometry().right(), 560 - 10 - 1);
}

// A question the user moves, or answers, before the window system has framed it is the user's
// from then on: the frame arriving later moves it no more, not even for a window kept on top
// that opened meanwhile.
void TestWindowManager::questionLeftBeforeItsFrameCameStaysWhereLeft_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("moved onto a window kept on top") << false;
    QTest::newRow("answered, then a window kept on top opens over it") << true;
}

void TestWindowManager::questionLeftBeforeItsFrameCameStaysWhereLeft()
{
    QFETCH(bool, answered);
    CascadeWindow team(QRect(560, 100, 200, 400));
    team.setWindowFlag(Qt::WindowStaysOnTopHint);
    team.show();
    Question question(QRect(400, 200, 300, 120), nullptr, Qt::Window);
    QVERIFY(!question.frameGeometry().intersects(team.frameGeometry()));
    std::unique_ptr<CascadeWindow> later;
    if (answered) {
        question.hide();
        later = std::make_unique<CascadeWindow>(QRect(200, 150, 300, 200));
        later->setWindowFlag(Qt::WindowStaysOnTopHint);
        later->show();
        WindowManager::openedOnTop(later.get());
    } else {
        question.move(450, 200);
    }
    const QPoint left = question.pos();
    QTRY_VERIFY(question.frameSize() != question.size());
    settled();
    QCOMPARE(question.pos(), left);
}

// Two questions at one point: the one shown later opens aside, the earlier keeps its place.
// The earlier dragged onto the later stays where it was dropped, and the later where it is.
void TestWindowManager::laterQuestionOpensAside()
{
    Question first(QRect(250, 190, 350, 150));
    Question second(QRect(250, 190, 350, 120));
    QCOMPARE(first.pos(), QPoint(250, 190));
    QVERIFY(!second.frameGeometry().intersects(first.frameGeometry()));
    const QPoint aside = second.pos();
    const QPoint dropped = aside + QPoint(20, 20);
    first.move(dropped);
    settled();
    QCOMPARE(first.pos(), dropped);
    QCOMPARE(second.pos(), aside);
    // Answered: a third opens clear of the second only.
    first.hide();
    Question third(QRect(250, 190, 350, 100));
    QCOMPARE(third.pos(), QPoint(250, 190));
}

// Team Telephony opens on top as the user signs in, over the questions the sign-in asks: one
// still where it opened steps aside, one the user has moved stays; a window not kept on top
// moves nothing. One that made way and came over a later one has that one make way in turn.
void TestWindowManager::untouchedQuestionMakesWayForAWindowOpeningOnTop()
{
    Question untouched(QRect(250, 200, 300, 120));
    Question moved(QRect(250, 400, 300, 120));
    Question under(QRect(60, 250, 60, 60));
    QCOMPARE(under.pos(), QPoint(60, 250));
    moved.move(260, 390);
    settled();
    CascadeWindow plain(QRect(400, 150, 200, 400));
    WindowManager::openedOnTop(&plain);
    QCOMPARE(untouched.pos(), QPoint(250, 200));

    CascadeWindow team(QRect(400, 150, 200, 400));
    team.setWindowFlag(Qt::WindowStaysOnTopHint);
    team.show();
    WindowManager::openedOnTop(&team);
    QCOMPARE(untouched.pos(), QPoint(400 - 10 - 300, 200));
    QCOMPARE(moved.pos(), QPoint(260, 390));
    QCOMPARE(team.pos(), QPoint(400, 150));
    for (const QRect& other : {untouched.frameGeometry(), moved.frameGeometry(), team.frameGeometry()})
        QVERIFY(!under.frameGeometry().intersects(other));
}

// A window that opens or is activated over a question stays over it: nothing raises the
// question again.
void TestWindowManager::questionStaysBehindAWindowBroughtOverIt()
{
    Question question(QRect(250, 190, 300, 120));
    int raised = 0;
    struct RaiseCounter : QObject
    {
        int* count;
        explicit RaiseCounter(int* count) : count(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ZOrderChange)
                ++*count;
            return false;
        }
    } counter(&raised);
    question.installEventFilter(&counter);

    CascadeWindow elsewhere(QRect(600, 400, 100, 100));
    CascadeWindow over(QRect(200, 150, 400, 300));
    over.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &over);
    settled();
    elsewhere.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &elsewhere);
    over.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &over);
    settled();
    QCOMPARE(raised, 0);
    QCOMPARE(question.pos(), QPoint(250, 190));
}

// A conversation's window opens where the cascade puts it, a window kept on top or a question
// there or not: the window system keeps the one on top, and the user moves what is in the way.
void TestWindowManager::cascadeLeavesWindowsKeptOnTopAndQuestionsAlone()
{
    const QRect area(0, 0, 780, 580);
    CascadeWindow team(QRect(250, 100, 60, 200));
    team.setWindowFlag(Qt::WindowStaysOnTopHint);
    team.show();
    Question question(QRect(330, 180, 150, 100));
    QCOMPARE(question.pos(), QPoint(330, 180));
    CascadeWindow window(QRect(0, 0, 100, 80));
    WindowManager::positionCascadingWindow(&window, area, 0);
    QCOMPARE(window.pos(), QPoint(258, 192));
    QVERIFY(window.frameGeometry().intersects(team.frameGeometry()));
    QVERIFY(window.frameGeometry().intersects(question.frameGeometry()));
}

// The window a question was asked from, and a question asked from it, stay with it where the
// window system keeps them (the asking one below, the one it asked above), even kept on top:
// a question does not open aside from its own.
void TestWindowManager::questionKeepsToItsOwnWindows()
{
    CascadeWindow owner(QRect(100, 100, 500, 400));
    owner.setWindowFlag(Qt::WindowStaysOnTopHint);
    owner.show();
    Question question(QRect(200, 200, 300, 120), &owner);
    Question details(QRect(250, 220, 200, 80), &question);
    QCOMPARE(question.pos(), QPoint(200, 200));
    QCOMPARE(details.pos(), QPoint(250, 220));
}

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
