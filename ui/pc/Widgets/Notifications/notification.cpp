/*
 * A plain-text pop-up with a close button in its top right corner and the application's window
 * icon beside word-wrapped text. The constructor builds the widgets and layout, falls back to a
 * built-in style sheet when the theme gives none, and sets the translatable tooltip through
 * retranslate. A click on the close button or anywhere on the body closes it. setKind stores a
 * kind and removes the icon, so such a pop-up shows only its text.
 */
#include "Widgets/Notifications/notification.h"

#include "Utils/themed_style_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Widgets {
namespace Notifications {

Notification::Notification(int timeoutMs)
    : Base(timeoutMs)
    , m_CloseButton(new QPushButton(this))
    , m_Icon(new QLabel(this))
    , m_Text(new QLabel(this))
{
    setObjectName("notification");
    // The theme's look, by the object names; a plain one where the theme has none.
    const QString themed = Utils::themedStyleSheet(Utils::NotificationStyleSheet);
    setStyleSheet(themed.isEmpty() ? QStringLiteral("#notification { background: palette(base); border: 1px solid palette(mid); }")
                                   : themed);
    m_CloseButton->setObjectName("notificationCloseButton");
    m_CloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_CloseButton->setFlat(true);
    // Clicking the button does not move keyboard focus onto it.
    m_CloseButton->setFocusPolicy(Qt::NoFocus);
    m_Icon->setObjectName("notificationIcon");
    m_Text->setObjectName("notificationText");
    m_Text->setWordWrap(true);
    // Markup in the text is shown as typed, not rendered.
    m_Text->setTextFormat(Qt::PlainText);
    m_Text->setMinimumWidth(240);
    // The program's own mark, as its other pop-ups carry the caller's picture.
    m_Icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    m_Icon->setAlignment(Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    // Left, top, right, bottom: the close button sits close to the top right edge, and the text
    // gets more room on the left and below.
    layout->setContentsMargins(12, 4, 4, 14);
    layout->addWidget(m_CloseButton, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout();
    row->addWidget(m_Icon);
    row->addWidget(m_Text, 1);
    layout->addLayout(row);

    connect(m_CloseButton, &QPushButton::clicked, this, &QWidget::close);
    retranslate();
}

void Notification::setKind(int kind)
{
    m_Kind = kind;
    // Only the value is kept here; dropping the pixmap leaves the icon label empty.
    m_Icon->clear();
}

void Notification::setText(const QString& text)
{
    m_Text->setText(text);
}

QString Notification::text() const
{
    return m_Text->text();
}

void Notification::retranslate()
{
    m_CloseButton->setToolTip(tr("Close"));
}

// A press anywhere on the body closes it, the same as the close button.
void Notification::mousePressEvent(QMouseEvent*)
{
    close();
}

} // namespace Notifications
} // namespace Widgets
