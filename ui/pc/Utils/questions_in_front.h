#pragma once

#include <QObject>

namespace Utils {

// Keeps the question the program is asking (its modal window) in front while it waits for
// the answer: a window that opens meanwhile goes behind it, and when one of several open
// questions is answered, the next comes to the front.
class QuestionsInFront : public QObject
{
    Q_OBJECT

public:
    explicit QuestionsInFront(QObject* parent = nullptr);
    ~QuestionsInFront() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // On the next turn, once the window system has shown what opened.
    void raiseQuestionLater();
};

} // namespace Utils
