/*
 * Builds the dialog for configuring presence rules: a hand-built widget form (status line, OK and
 * Cancel) with a QML scene set in above it and sized to the form's width. The scene gets this
 * window as its root-window context property, and the window has getters for the rules handler,
 * the UI helper, the status text and whether saving is on; setSaveEnabled turns on the OK button,
 * which starts disabled. OK asks the handler to set the rules. Each later transaction state either
 * closes the window, when it is Saved, or puts the helper's text for that state in the status
 * line.
 */
#include "libqml/components/presence_rules_window/presence_rules_window.h"

#include "Providers/factory.h"
#include "Utils/presence_helper.h"
#include "Utils/presence_rules_ui_helper.h"
#include "Utils/themed_style_sheet.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/utils/style.h"
#include "libqml/window/qml_view.h"

#include <Kivo/Services/PresenceRulesData.h>
#include <Kivo/Services/PresenceRulesHandler.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QQmlContext>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace Ui {

// The window's form, laid out as the form designer would.
class PresenceRulesDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* statusLabel = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Builds a column with the status label above a row of buttons; the spacer pushes both buttons
    // to the right. The width is pinned to Width while the height may range from MinimumHeight to
    // MaximumHeight. OK starts disabled and is the default button, so Enter triggers it only once
    // it has been enabled. retranslateUi runs last because the buttons must exist before their
    // texts are set.
    void setupUi(QWidget* form)
    {
        form->setObjectName("PresenceRulesDialog");
        form->setMinimumSize(Width, MinimumHeight);
        form->setMaximumSize(Width, MaximumHeight);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName("verticalLayout");
        statusLabel = new QLabel(form);
        statusLabel->setObjectName("statusLabel");
        statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusLabel->setWordWrap(true);
        verticalLayout->addWidget(statusLabel);
        buttonLayout = new QHBoxLayout();
        buttonLayout->setObjectName("buttonLayout");
        buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        okButton = new QPushButton(form);
        okButton->setObjectName("okButton");
        okButton->setEnabled(false);
        okButton->setDefault(true);
        buttonLayout->addWidget(okButton);
        cancelButton = new QPushButton(form);
        cancelButton->setObjectName("cancelButton");
        buttonLayout->addWidget(cancelButton);
        verticalLayout->addLayout(buttonLayout);
        retranslateUi(form);
    }

    // Sets only the texts that depend on the language; runs from setupUi and again on each
    // language change through retranslate.
    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("PresenceRulesDialog", "Configure Presence"));
        okButton->setText(QCoreApplication::translate("PresenceRulesDialog", "OK"));
        cancelButton->setText(QCoreApplication::translate("PresenceRulesDialog", "Cancel"));
    }

    // Shared by setupUi, the scene width in the constructor and both window-size getters, so the
    // form, the scene and the window limits stay in step.
    static constexpr int Width = 350;
    static constexpr int MinimumHeight = 260;
    static constexpr int MaximumHeight = 600;
};

} // namespace Ui

namespace QML {

namespace {

// Settings key of the theme's style sheet, which goes to the status label and both buttons but not
// to the scene.
constexpr const char* StyleSheetKey = "qml/presence_rules_dialog/css";
constexpr int SceneHeight = 180;

} // namespace

// Resets the handler's transaction state to None before anything is shown, so the window starts
// from None whatever state the handler held before. Without a handler the buttons other than
// Cancel do nothing and the status never changes.
PresenceRulesWindow::PresenceRulesWindow(Kivo::Services::PresenceRulesHandler* handler, Providers::Factory* factory,
                                         QWidget* parent)
    : Window(false, parent)
    , m_Handler(handler)
    , m_Factory(factory)
    , m_UiHelper(new Utils::PresenceRulesUiHelper(this))
    , m_RulesView(new View(this))
    , m_Ui(std::make_unique<Ui::PresenceRulesDialog>())
{
    if (m_Handler)
        m_Handler->setTransactionState(Kivo::Services::PresenceRulesHandler::None);
    setTitle(tr("Configure Presence"));
    // The form, not the base's own scene, fills this window.
    view()->hide();
    m_Ui->setupUi(this);

    m_RulesView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_RulesView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_RulesView->rootContext()->setContextProperty(Constants::ContextProperty::RootWindow, this);
    m_RulesView->setAcceptDrops(false);
    m_RulesView->setSource(QUrl(QString::fromLatin1(Scene)));
    // As wide as the form holds: a wider scene would be cut off at the window's edge.
    const QMargins margins = m_Ui->verticalLayout->contentsMargins();
    // With layout margins of 9 on each side, for example, the scene is 350 - 9 - 9 = 332 wide and
    // 180 high.
    m_RulesView->setFixedSize(Ui::PresenceRulesDialog::Width - margins.left() - margins.right(), SceneHeight);
    // Index 0 places the scene above the status label and the button row.
    m_Ui->verticalLayout->insertWidget(0, m_RulesView);
    m_Ui->okButton->setEnabled(false);
    setFocus();

    const QString css = Utils::themedStyleSheet(StyleSheetKey);
    // The casts give the braced list one element type so it can be walked as QWidget pointers.
    for (QWidget* widget : {static_cast<QWidget*>(m_Ui->statusLabel), static_cast<QWidget*>(m_Ui->okButton),
                            static_cast<QWidget*>(m_Ui->cancelButton)})
        widget->setStyleSheet(css);
    m_Ui->verticalLayout->setSpacing(4);
    m_Ui->buttonLayout->setSpacing(10);
    // One white surface behind the scene, the status line and the buttons, as in every window.
    if (const Style* style = Style::instance()) {
        QPalette surface = palette();
        surface.setColor(QPalette::Window, style->color(QStringLiteral("whiteBackground")));
        setPalette(surface);
        setAutoFillBackground(true);
        // The scene clears to the same colour, so no seam shows between it and the widgets around
        // it.
        m_RulesView->setClearColor(surface.color(QPalette::Window));
    }

    // Cancel only closes; the handler's state is left as it is.
    CHECKED_CONNECT(m_Ui->cancelButton, SIGNAL(clicked()), SLOT(close()));
    if (m_Handler) {
        CHECKED_CONNECT(m_Ui->okButton, SIGNAL(clicked()), m_Handler, SLOT(setPresenceRules()));
        CHECKED_CONNECT(m_Handler, SIGNAL(transactionStateChanged()), SLOT(cbTransactionStateChanged()));
    }
    // Fixed at the size its content asks for: no empty band below the buttons.
    adjustSize();
    setResizable(false);
}

PresenceRulesWindow::~PresenceRulesWindow()
{
    // The scene binds to this window: it goes first.
    delete m_RulesView;
}

QObject* PresenceRulesWindow::presenceRulesHandler() const
{
    return m_Handler;
}

QObject* PresenceRulesWindow::presenceRulesUiHelper() const
{
    return m_UiHelper;
}

QString PresenceRulesWindow::statusText() const
{
    return m_Ui->statusLabel->text();
}

bool PresenceRulesWindow::isSaveEnabled() const
{
    return m_Ui->okButton->isEnabled();
}

// Converts the rule's presence state to the IM state through PresenceRulesData and asks the
// factory's presence helper for its text; with no factory or no helper the result is an empty
// string.
QString PresenceRulesWindow::getPresenceStateAsString(int state) const
{
    Utils::PresenceHelper* helper = m_Factory ? m_Factory->presenceHelper() : nullptr;
    if (!helper)
        return QString();
    return helper->availabilityText(Kivo::Services::PresenceRulesData::PresenceStateToIMPState(state));
}

void PresenceRulesWindow::setSaveEnabled(bool enabled)
{
    m_Ui->okButton->setEnabled(enabled);
}

// Saved closes the window without refreshing the status line; any other state shows the helper's
// text for it.
void PresenceRulesWindow::cbTransactionStateChanged()
{
    if (transactionState() == Kivo::Services::PresenceRulesHandler::Saved) {
        close();
        return;
    }
    updateStatus();
}

int PresenceRulesWindow::transactionState() const
{
    // Without a handler the state always reads as None.
    return m_Handler ? m_Handler->transactionState() : int(Kivo::Services::PresenceRulesHandler::None);
}

void PresenceRulesWindow::updateStatus()
{
    m_Ui->statusLabel->setText(m_UiHelper->statusText(transactionState()));
}

QSize PresenceRulesWindow::minimumWindowSize() const
{
    return QSize(Ui::PresenceRulesDialog::Width, Ui::PresenceRulesDialog::MinimumHeight);
}

QSize PresenceRulesWindow::maximumWindowSize() const
{
    return QSize(Ui::PresenceRulesDialog::Width, Ui::PresenceRulesDialog::MaximumHeight);
}

// Re-runs the form's texts, resets the title through setTitle and asks the helper again for the
// status text in the new language.
void PresenceRulesWindow::retranslate()
{
    m_Ui->retranslateUi(this);
    setTitle(tr("Configure Presence"));
    updateStatus();
}

void PresenceRulesWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Window::changeEvent(event);
}

// Forwards the wheel as one axis only, vertical first: angleDelta (30, -120) emits -120 with
// Qt::Vertical, while (0, 0) emits 0 with Qt::Horizontal. The event is not passed on to the base
// class.
void PresenceRulesWindow::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const bool vertical = angle.y() != 0;
    emit wheel(vertical ? angle.y() : angle.x(), vertical ? Qt::Vertical : Qt::Horizontal);
}

} // namespace QML
