/*
 * Applies the theme from the style settings to classic widgets. themedStyleSheet reads a stored
 * sheet and lets the QML style replace its colour tokens. applyFieldHints gives every line edit
 * under a root the theme's placeholder colour and keeps it there through an event filter.
 * applyWidgetLook sets the theme's font for the whole application and the theme's colours for
 * menus. While no style instance exists, all three do nothing or return an empty sheet.
 */
#include "Utils/themed_style_sheet.h"

#include "common/logging.h"
#include "libqml/utils/style.h"

#include <Kivo/Settings.h>

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPalette>

namespace Utils {

namespace {

// Puts the hint colour back whenever a style sheet gives a field its colours anew (the window
// that changes its flags, a new sheet, another language): the sheet starts from the palette
// it kept before, without it.
class FieldHintKeeper : public QObject
{
public:
    FieldHintKeeper(const QColor& hint, QObject* parent)
        : QObject(parent)
        , m_Hint(hint)
    {
    }

    void apply(QWidget* field) const
    {
        // Setting the palette raises another PaletteChange, and this early return stops the filter
        // from setting it again and again.
        if (field->palette().color(QPalette::PlaceholderText) == m_Hint)
            return;
        QPalette colours = field->palette();
        colours.setColor(QPalette::PlaceholderText, m_Hint);
        field->setPalette(colours);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            apply(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    QColor m_Hint;
};

} // namespace

QString themedStyleSheet(const char* key)
{
    QString css = Kivo::Settings(Kivo::Settings::StyleSettings).value(QLatin1String(key)).toString();
    if (css.isEmpty() || !QML::Style::instance())
        return QString();
    // The tokens are replaced inside css itself. A sheet with an unclosed token is dropped whole
    // rather than half applied.
    if (!QML::Style::instance()->replaceCssWithStyle(css)) {
        LOG_WARNING << "Style sheet " << key << " has an unclosed colour token";
        return QString();
    }
    return css;
}

void applyFieldHints(QWidget* root)
{
    const QML::Style* style = QML::Style::instance();
    const QColor hint = style ? style->color(QStringLiteral("inputFieldPlaceholder")) : QColor();
    if (!root || !hint.isValid())
        return;
    // Each call makes one keeper as a child of root, so it is deleted with root. Only the fields
    // that exist at this moment are watched.
    auto* keeper = new FieldHintKeeper(hint, root);
    for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
        field->installEventFilter(keeper);
        keeper->apply(field);
    }
}

void applyWidgetLook()
{
    const QML::Style* style = QML::Style::instance();
    if (!style)
        return;
    QFont font = QApplication::font();
    font.setFamily(style->fontFamily().toString());
    QApplication::setFont(font);

    QPalette menus = QApplication::palette();
    const auto set = [&menus, style](QPalette::ColorRole role, const char* name) {
        const QColor color = style->color(QLatin1String(name));
        // A colour the theme does not define leaves that role as the application palette had it.
        if (color.isValid())
            menus.setColor(role, color);
    };
    set(QPalette::Window, "whiteBackground");
    set(QPalette::Base, "whiteBackground");
    set(QPalette::Button, "whiteBackground");
    set(QPalette::WindowText, "darkText");
    set(QPalette::Text, "darkText");
    set(QPalette::ButtonText, "darkText");
    set(QPalette::Highlight, "activeBackground");
    set(QPalette::HighlightedText, "whiteText");
    set(QPalette::Mid, "mediumDivider");
    set(QPalette::Light, "whiteBackground");
    const QColor disabled = style->color(QStringLiteral("mediumText"));
    if (disabled.isValid()) {
        menus.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
        menus.setColor(QPalette::Disabled, QPalette::Text, disabled);
        menus.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    }
    // The palette is set for QMenu only; other widgets keep the application palette.
    QApplication::setPalette(menus, "QMenu");
}

} // namespace Utils
