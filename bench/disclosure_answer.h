#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

// The demo service asks for the emergency-calling disclosure, a modal question, at each
// sign-in: answered with OK as soon as it shows, as the user answers it. Watches the windows
// being shown; no timer runs meanwhile.
class DisclosureAnswer : public QObject
{
public:
    explicit DisclosureAnswer(QObject* parent = qApp)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* question = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (question) {
            QTimer::singleShot(0, question, [question] {
                if (question->window()->windowTitle() != QLatin1String("E911 Disclosure"))
                    return;
                for (QAbstractButton* button : question->window()->findChildren<QAbstractButton*>()) {
                    if (button->isVisible() && button->text().remove(QLatin1Char('&')) == QLatin1String("OK")) {
                        button->click();
                        return;
                    }
                }
            });
        }
        return false;
    }
};
