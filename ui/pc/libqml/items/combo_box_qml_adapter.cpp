/*
 * Wraps a widget ComboBox so a QML scene can host it. The adapter is a QQuickItem that owns the
 * box, shows it through an ItemWidgetHost, passes the box's signals on as its own and has setters
 * and editing actions for QML to call. Style sheets are built from the style settings with style
 * tokens replaced, and are rebuilt on each colour or font-family change of the Style object. The
 * base loadCss only stores the base sheet; each named subclass's loadCss goes through applyCss,
 * which puts the base sheet plus its own key's sheet on the box.
 */
#include "libqml/items/combo_box_qml_adapter.h"

#include "common/assertions.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/items/combo_box.h"
#include "libqml/items/item_widget_host.h"
#include "libqml/utils/style.h"

#include <Kivo/Settings.h>

#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QPalette>

namespace QML {

// The one-argument form makes an unnamed, non-editable box; a loadCss call made in a constructor
// runs QComboBoxQmlAdapter's own version.
QComboBoxQmlAdapter::QComboBoxQmlAdapter(QQuickItem* parent)
    : QComboBoxQmlAdapter(parent, QString(), false)
{
    loadCss();
}

// Editability is set before connectComboBox because the line edit, whose selection it follows,
// exists only on an editable box. The implicit size is taken from the box's size hint before the
// host is made, and the host is made once the box is set up.
QComboBoxQmlAdapter::QComboBoxQmlAdapter(QQuickItem* parent, const QString& objectName, bool editable)
    : QQuickItem(parent)
    , m_ComboBox(new ComboBox)
    , m_Host(nullptr)
{
    m_ComboBox->setEditable(editable);
    connectComboBox();
    if (!objectName.isEmpty())
        m_ComboBox->setObjectName(objectName);
    m_ComboBox->setFocusPolicy(Qt::StrongFocus);
    setAcceptedMouseButtons(Qt::LeftButton);
    const QSize hint = m_ComboBox->sizeHint();
    setImplicitSize(hint.width(), hint.height());
    m_Host = new ItemWidgetHost(this, m_ComboBox);

    if (Style* style = Style::instance()) {
        CHECKED_CONNECT(style, SIGNAL(colorsChanged()), this, SLOT(loadCss()));
        CHECKED_CONNECT(style, SIGNAL(fontFamilyChanged()), this, SLOT(loadCss()));
    } else {
        LOG_WARNING << "No style object: combo box style sheets will not follow style changes";
    }
}

QComboBoxQmlAdapter::~QComboBoxQmlAdapter()
{
    // The host view may already have taken the widget down with it.
    if (QWidget* widget = m_Host->widget())
        widget->deleteLater();
}

void QComboBoxQmlAdapter::connectComboBox()
{
    ComboBox* box = m_ComboBox;
    connect(box, &ComboBox::focusIn, this, &QComboBoxQmlAdapter::onFocusIn);
    connect(box, &ComboBox::focusOut, this, &QComboBoxQmlAdapter::onFocusOut);
    // Each index change sends both the text and the index; an invalid index such as -1 sends an
    // empty text.
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        emit textChanged(m_ComboBox->itemText(index));
        emit currentIdxChanged(index);
    });
    connect(box, QOverload<int>::of(&QComboBox::activated), this, &QComboBoxQmlAdapter::activatedIdxChanged);
    connect(box, &QComboBox::editTextChanged, this, &QComboBoxQmlAdapter::onEditTextChanged);
    connect(box, &ComboBox::keyTab, this, &QComboBoxQmlAdapter::keyTab);
    connect(box, &ComboBox::keyBacktab, this, &QComboBoxQmlAdapter::keyBacktab);
    connect(box, &ComboBox::keyReturn, this, &QComboBoxQmlAdapter::keyReturn);
    connect(box, &ComboBox::contextMenuRequested, this, &QComboBoxQmlAdapter::rightClicked);
    if (QLineEdit* edit = box->lineEdit())
        connect(edit, &QLineEdit::selectionChanged, this, &QComboBoxQmlAdapter::selectedTextChanged);
}

QString QComboBoxQmlAdapter::text() const
{
    return m_ComboBox->currentText();
}

// textChanged is sent here in every case; on an editable box editTextChanged also reaches
// onEditTextChanged, so one call can send the signal twice.
void QComboBoxQmlAdapter::setText(const QString& text)
{
    m_ComboBox->setEditText(text);
    emit textChanged(text);
}

int QComboBoxQmlAdapter::currentIdx() const
{
    return m_ComboBox->currentIndex();
}

void QComboBoxQmlAdapter::setCurrentIdx(int index)
{
    m_ComboBox->setCurrentIndex(index);
}

bool QComboBoxQmlAdapter::editable() const
{
    return m_ComboBox->isEditable();
}

void QComboBoxQmlAdapter::setEditable(bool editable)
{
    if (editable == m_ComboBox->isEditable())
        return;
    m_ComboBox->setEditable(editable);
    // A new line edit comes with a new selection to follow.
    if (QLineEdit* edit = m_ComboBox->lineEdit())
        connect(edit, &QLineEdit::selectionChanged, this, &QComboBoxQmlAdapter::selectedTextChanged,
                Qt::UniqueConnection);
}

bool QComboBoxQmlAdapter::hasWidgetFocus() const
{
    return m_ComboBox->hasFocus();
}

// false does not take focus away from the box, but focusChanged(false) is sent all the same.
void QComboBoxQmlAdapter::setWidgetFocus(bool focus)
{
    if (focus)
        m_ComboBox->setFocus(Qt::OtherFocusReason);
    emit focusChanged(focus);
}

QString QComboBoxQmlAdapter::selectedText() const
{
    const QLineEdit* edit = m_ComboBox->lineEdit();
    return edit ? edit->selectedText() : QString();
}

// MatchFixedString matches the whole text without regard to case; -1 means no item matched.
int QComboBoxQmlAdapter::findText(const QString& text) const
{
    return m_ComboBox->findText(text, Qt::MatchFixedString);
}

int QComboBoxQmlAdapter::getCount() const
{
    return m_ComboBox->count();
}

QString QComboBoxQmlAdapter::getItemText(int index) const
{
    return m_ComboBox->itemText(index);
}

// clear() would drop the typed text, so it is saved first and put back after the new items are
// added; typed "ab" stays "ab".
void QComboBoxQmlAdapter::setItems(const QStringList& items)
{
    const QString typed = m_ComboBox->currentText();
    m_ComboBox->clear();
    m_ComboBox->addItems(items);
    m_ComboBox->setEditText(typed);
}

void QComboBoxQmlAdapter::setModel(QAbstractItemModel* model)
{
    // The box is cleared before the check, so a null model leaves it empty with its previous
    // model.
    m_ComboBox->clear();
    ASSERT_RETURN(model);
    m_ComboBox->setModel(model);
    m_ComboBox->followModel();
}

void QComboBoxQmlAdapter::setMaximumWidth(int width)
{
    m_ComboBox->setMaximumWidth(width);
}

void QComboBoxQmlAdapter::copy()
{
    if (QLineEdit* edit = m_ComboBox->lineEdit())
        edit->copy();
}

void QComboBoxQmlAdapter::cut()
{
    if (QLineEdit* edit = m_ComboBox->lineEdit())
        edit->cut();
}

void QComboBoxQmlAdapter::paste()
{
    if (QLineEdit* edit = m_ComboBox->lineEdit())
        edit->paste();
}

void QComboBoxQmlAdapter::selectAll()
{
    if (QLineEdit* edit = m_ComboBox->lineEdit())
        edit->selectAll();
}

int QComboBoxQmlAdapter::getSelectedIndex() const
{
    return m_ComboBox->currentIndex();
}

// Covers every colour group, so the colour holds while the box is disabled or its window is
// inactive.
void QComboBoxQmlAdapter::setSelectedColor(const QColor& color)
{
    QPalette palette = m_ComboBox->palette();
    const QBrush brush(color, Qt::SolidPattern);
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto colorGroup = static_cast<QPalette::ColorGroup>(group);
        palette.setBrush(colorGroup, QPalette::Text, brush);
        palette.setBrush(colorGroup, QPalette::WindowText, brush);
    }
    m_ComboBox->setPalette(palette);
}

void QComboBoxQmlAdapter::insertSeparator(int index)
{
    m_ComboBox->insertSeparator(index);
}

void QComboBoxQmlAdapter::onEditTextChanged(const QString& text)
{
    emit textChanged(text);
}

void QComboBoxQmlAdapter::onFocusIn()
{
    emit focusChanged(true);
}

void QComboBoxQmlAdapter::onFocusOut()
{
    emit focusChanged(false);
}

// Reads the sheet for key from the style settings and fills in the style tokens; the key is used
// again only in the warning.
QString QComboBoxQmlAdapter::styledCss(const char* key)
{
    return withStyleTokens(Kivo::Settings(Kivo::Settings::StyleSettings).value(QLatin1String(key)).toString(), key);
}

QString QComboBoxQmlAdapter::withStyleTokens(QString css, const char* key)
{
    if (const Style* style = Style::instance()) {
        if (!style->replaceCssWithStyle(css))
            LOG_WARNING << "Unclosed style token in the style sheet " << key;
    }
    return css;
}

void QComboBoxQmlAdapter::loadCss()
{
    m_BaseCss = styledCss(CssKey);
}

void QComboBoxQmlAdapter::applyCss(const char* key)
{
    // The qualified call runs the base loadCss: a subclass's loadCss calls applyCss, so calling it
    // here would come straight back.
    QComboBoxQmlAdapter::loadCss();
    m_ComboBox->setStyleSheet(m_BaseCss + styledCss(key));
}

namespace {

// What every named element does after the base is built.
void finishNamed(QComboBoxQmlAdapter* adapter)
{
    adapter->loadCss();
    adapter->comboBox()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace

// Login box: editable, reports Return, does not add typed entries to the list, and completes with
// case-sensitive matching.
QLoginComboBoxQmlAdapter::QLoginComboBoxQmlAdapter(QQuickItem* parent)
    : QComboBoxQmlAdapter(parent, QStringLiteral("userNameCombo"), true)
{
    finishNamed(this);
    comboBox()->setReportsReturn(true);
    comboBox()->setInsertPolicy(QComboBox::NoInsert);
    if (QCompleter* completer = comboBox()->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
}

void QLoginComboBoxQmlAdapter::loadCss()
{
    applyCss(CssKey);
}

QFilterComboBoxQmlAdapter::QFilterComboBoxQmlAdapter(QQuickItem* parent)
    : QComboBoxQmlAdapter(parent, QStringLiteral("filterCombo"), true)
{
    finishNamed(this);
}

void QFilterComboBoxQmlAdapter::loadCss()
{
    applyCss(CssKey);
}

QNumberSelectorComboBoxQmlAdapter::QNumberSelectorComboBoxQmlAdapter(QQuickItem* parent)
    : QComboBoxQmlAdapter(parent, QStringLiteral("numberSelectorCombo"), true)
{
    finishNamed(this);
}

void QNumberSelectorComboBoxQmlAdapter::loadCss()
{
    applyCss(CssKey);
}

QCommWinNumberSelectorComboBoxQmlAdapter::QCommWinNumberSelectorComboBoxQmlAdapter(QQuickItem* parent)
    : QComboBoxQmlAdapter(parent, QStringLiteral("commWindowNumberSelectorCombo"), true)
{
    finishNamed(this);
}

void QCommWinNumberSelectorComboBoxQmlAdapter::loadCss()
{
    // Each style change also fits a new list view, so the pop-up's entries take the sheet that has
    // just been set.
    applyCss(CssKey);
    // A plain list view lets the sheet style the pop-up's entries.
    comboBox()->setView(new QListView);
}

} // namespace QML
