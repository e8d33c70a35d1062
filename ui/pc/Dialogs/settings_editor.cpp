#include "Dialogs/settings_editor.h"

#include "Utils/themed_style_sheet.h"
#include "common/connect_check.h"
#include "libqml/utils/style.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace Dialogs {

namespace {

// The look of the product's settings dialogs, in the theme's colours: white surfaces, the
// brand colour for what is current, quiet dividers.
const char* const StyleSheet = R"(
* { font-family: "%%font:defaultFontFamily%%"; }
Dialogs--SettingsEditor, QScrollArea, QScrollArea > QWidget > QWidget, QTabWidget > QStackedWidget > QWidget {
    background: %%colors:whiteBackground%%;
}
QLabel, QCheckBox, QRadioButton { color: %%colors:darkText%%; }
QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: %%colors:lightText%%; }
QGroupBox { border: none; margin-top: 20px; padding: 2px 0 0 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 2px; padding: 0; color: %%colors:loginHighlightText%%; }
QGroupBox::title:disabled { color: %%colors:lightText%%; }
QTabWidget::pane { border: 1px solid %%colors:mediumDivider%%; border-radius: 4px; top: -1px; padding: 4px 8px 8px 8px; }
QTabBar::tab {
    background: %%colors:lightBackground%%; color: %%colors:mediumText%%;
    border: 1px solid %%colors:mediumDivider%%; border-bottom: none;
    border-top-left-radius: 4px; border-top-right-radius: 4px;
    padding: 6px 14px; margin-right: 2px;
}
QTabBar::tab:selected { background: %%colors:whiteBackground%%; color: %%colors:darkText%%; border-top: 2px solid %%colors:activeBackground%%; }
QTabBar::tab:hover:!selected { color: %%colors:darkText%%; }
QTabBar::tab:disabled { color: %%colors:lightText%%; }
QPushButton {
    background: %%colors:whiteBackground%%; color: %%colors:darkText%%;
    border: 1px solid %%colors:mediumDivider%%; border-radius: 3px; padding: 5px 16px;
}
QPushButton:hover { border-color: %%colors:activeBackground%%; }
QPushButton:pressed { background: %%colors:lightActiveBackground%%; }
QPushButton:disabled { color: %%colors:lightText%%; border-color: %%colors:lightDivider%%; }
QLineEdit {
    background: %%colors:inputFieldBackground%%; color: %%colors:darkText%%;
    border: 1px solid %%colors:mediumDivider%%; border-radius: 3px; padding: 4px 6px;
}
QLineEdit:focus { border-color: %%colors:activeBackground%%; }
QLineEdit:disabled, QLineEdit:read-only { background: %%colors:lightBackground%%; color: %%colors:mediumText%%; }
QComboBox {
    background: %%colors:inputFieldBackground%%; color: %%colors:darkText%%;
    border: 1px solid %%colors:mediumDivider%%; border-radius: 3px; padding: 3px 6px;
}
QComboBox:hover, QComboBox:focus { border-color: %%colors:activeBackground%%; }
QComboBox:disabled { background: %%colors:lightBackground%%; color: %%colors:mediumText%%; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox::down-arrow { image: url(:/windows/LoginWindow/combo_arrow.png); }
QComboBox QAbstractItemView {
    background: %%colors:inputFieldBackground%%; color: %%colors:darkText%%;
    border: 1px solid %%colors:mediumDivider%%; outline: none;
    selection-background-color: %%colors:lightActiveBackground%%; selection-color: %%colors:darkText%%;
}
QComboBox QAbstractItemView::item { min-height: 22px; padding-left: 6px; border: none; }
QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected {
    background: %%colors:lightActiveBackground%%; color: %%colors:darkText%%;
}
QListWidget { border: 1px solid %%colors:mediumDivider%%; border-radius: 3px; color: %%colors:darkText%%; }
QListWidget::item:selected { background: %%colors:lightActiveBackground%%; color: %%colors:darkText%%; }
)";

void themeFields(QWidget* content)
{
    Utils::applyFieldHints(content);
    // The plain style draws a list's entries as a menu's, past the sheet's item rules.
    for (QComboBox* list : content->findChildren<QComboBox*>())
        list->setItemDelegate(new QStyledItemDelegate(list));
}

} // namespace

SettingsEditor::SettingsEditor(QWidget* parent, bool alwaysOnTop)
    : PopupWindow(alwaysOnTop, parent)
    // Without a parent until setCentralWidget puts the bar below the page.
    , m_ButtonsWidget(new QWidget)
    , m_OkButton(new QPushButton(m_ButtonsWidget))
    , m_CancelButton(new QPushButton(m_ButtonsWidget))
{
    setObjectName("settingsEditorWindow");

    auto* buttons = new QHBoxLayout(m_ButtonsWidget);
    buttons->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    m_ButtonsWidget->setObjectName("settingsEditorButtons");
    m_CancelButton->setObjectName("cancelButton");
    retranslate();

    connect(m_OkButton, &QPushButton::clicked, this, &SettingsEditor::okPressed);
    connect(m_CancelButton, &QPushButton::clicked, this, &QWidget::close);
    // A dialog of settings is left with Esc as with Cancel.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    contentsLayout()->setContentsMargins(10, 0, 10, 20);
    applyStyle();
}

SettingsEditor::~SettingsEditor()
{
    // Never placed when no page arrived, so never adopted.
    if (!m_ButtonsWidget->parent())
        delete m_ButtonsWidget;
}

void SettingsEditor::setCentralWidget(QWidget* content, int)
{
    CHECKED_CONNECT(content, SIGNAL(enableSave(bool)), this, SLOT(enableSave(bool)));
    CHECKED_CONNECT(this, SIGNAL(saveSettings()), content, SIGNAL(saveSettings()));
    CHECKED_CONNECT(this, SIGNAL(cancelSettings()), content, SIGNAL(cancelSettings()));
    CHECKED_CONNECT(content, SIGNAL(qualityDetectionEnabled()), this, SLOT(cbQualityDetectionEnabled()));
    PopupWindow::setCentralWidget(content, 0);
    contentsLayout()->addWidget(m_ButtonsWidget);
    themeFields(content);
}

void SettingsEditor::cbQualityDetectionEnabled()
{
    emit qualityDetectionEnabled();
}

void SettingsEditor::enableSave(bool)
{
}

void SettingsEditor::okPressed()
{
    if (m_Answered)
        return;
    m_Answered = true;
    emit saveSettings();
    close();
}

void SettingsEditor::closeEvent(QCloseEvent* event)
{
    // Closing is never refused: whatever closes the window answers the page.
    if (!m_Answered) {
        m_Answered = true;
        emit cancelSettings();
    }
    event->accept();
}

void SettingsEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    PopupWindow::changeEvent(event);
}

void SettingsEditor::applyStyle()
{
    const QML::Style* style = QML::Style::instance();
    QString sheet = QString::fromLatin1(StyleSheet);
    if (style && style->replaceCssWithStyle(sheet))
        setStyleSheet(sheet);
}

void SettingsEditor::retranslate()
{
    m_OkButton->setText(tr("OK"));
    m_CancelButton->setText(tr("Cancel"));
}

} // namespace Dialogs
