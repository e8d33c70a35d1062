#include "Utils/questions_in_front.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Utils {

namespace {

// A window of the question's own (its details, a chooser it opened) stays above it.
bool belongsTo(const QWidget* window, const QWidget* question)
{
    for (const QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == question)
            return true;
    }
    return false;
}

} // namespace

QuestionsInFront::QuestionsInFront(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

QuestionsInFront::~QuestionsInFront()
{
    qApp->removeEventFilter(this);
}

bool QuestionsInFront::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(watched);
        const QWidget* question = QApplication::activeModalWidget();
        if (window->isWindow() && question && window != question) {
            // A window opened behind nothing, or a question answered with another still open.
            const bool opened = type == QEvent::Show && !window->isModal() && !belongsTo(window, question);
            const bool answered = type == QEvent::Hide && window->isModal();
            if (opened || answered)
                raiseQuestionLater();
        }
    }
    return QObject::eventFilter(watched, event);
}

void QuestionsInFront::raiseQuestionLater()
{
    QTimer::singleShot(0, this, [] {
        if (QWidget* question = QApplication::activeModalWidget())
            question->raise();
    });
}

} // namespace Utils
