/*
 * Shows the user's supplementary services as check boxes, with a number field under each service
 * that has a target, and sends the user's changes to a controller. The constructor wires the
 * dialog's signals to the controller's slots and asks for the list at once; rows are built only
 * when the list comes back, and readyToShow is emitted after that. Every row widget carries its
 * service id in a dynamic property, and a number field always sits in the grid row right after its
 * check box. That is how apply, showService and retranslate pair them. Replies to changes redraw
 * the row concerned, and fetch failures are gathered by a single-shot timer into one warning.
 */
#include "Dialogs/supplementary_services.h"

#include "Dialogs/message_window.h"
#include "Utils/string_helper.h"
#include "common/connect_check.h"
#include "common/logging.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalMapper>
#include <QTimer>
#include <QVBoxLayout>

namespace Ui {

// The dialog's form, laid out as the form designer would.
class SupplementaryServicesDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* supplementaryServicesLayout = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName("supplementaryServicesDialog");
        form->resize(237, 31);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setContentsMargins(10, 10, 10, 10);
        supplementaryServicesLayout = new QGridLayout();
        supplementaryServicesLayout->setObjectName("supplementaryServicesLayout");
        supplementaryServicesLayout->setVerticalSpacing(6);
        verticalLayout->addLayout(supplementaryServicesLayout);
        buttonBox = new QDialogButtonBox(form);
        buttonBox->setObjectName("buttonBox");
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("supplementaryServicesDialog", "Supplementary Services"));
    }
};

} // namespace Ui

namespace Dialogs {

namespace {

using Kivo::Controllers::SupplementaryService;

// Reads the service id stored on a row widget. A null widget, a missing property or one that does
// not convert to int all give -1, which callers treat as not a service row.
int serviceIdOf(const QObject* widget)
{
    bool valid = false;
    const int id = widget ? widget->property(SupplementaryServices::ServiceIdProperty).toInt(&valid) : -1;
    return valid ? id : -1;
}

} // namespace

SupplementaryServices::SupplementaryServices(QObject* controller, bool alwaysOnTop)
    : PopupWindow(alwaysOnTop, nullptr)
    , m_Form(std::make_unique<Ui::SupplementaryServicesDialog>())
    , m_Content(new QWidget(this))
{
    // Registered under the exact names written in the SIGNAL and SLOT strings below, so the
    // string-based connections can carry these types, also across queued connections.
    qRegisterMetaType<Kivo::Controllers::SupplementaryService>("Kivo::Controllers::SupplementaryService");
    qRegisterMetaType<QList<Kivo::Controllers::SupplementaryService>>("QList<Kivo::Controllers::SupplementaryService>");
    setWindowFlags(windowFlags() | Qt::Window);
    setWindowModality(Qt::WindowModal);
    setCanMinimize(true);
    setCanMaximize(false);
    setResizable(false);
    setTitle(tr("Supplementary Services"));

    m_Form->setupUi(m_Content);
    setCentralWidget(m_Content, 0);

    QPushButton* ok = m_Form->buttonBox->button(QDialogButtonBox::Ok);
    QPushButton* applyButton = m_Form->buttonBox->button(QDialogButtonBox::Apply);
    QPushButton* cancel = m_Form->buttonBox->button(QDialogButtonBox::Cancel);
    // OK is connected to apply before close, and Qt calls slots in connection order, so the
    // changes are sent before the window closes.
    CHECKED_CONNECT(ok, SIGNAL(clicked()), this, SLOT(apply()));
    CHECKED_CONNECT(ok, SIGNAL(clicked()), this, SLOT(close()));
    CHECKED_CONNECT(applyButton, SIGNAL(clicked()), this, SLOT(apply()));
    // Stays off until changed() sees an edit, so Apply is not offered while nothing has changed.
    applyButton->setEnabled(false);
    CHECKED_CONNECT(cancel, SIGNAL(clicked()), this, SLOT(close()));

    // Without a controller nothing answers the fetch, so no rows are ever built.
    if (controller) {
        CHECKED_CONNECT(this, SIGNAL(fetchSupplementaryServices()), controller, SLOT(fetchSupplementaryServices()));
        CHECKED_CONNECT(this, SIGNAL(changeSupplementaryService(Kivo::Controllers::SupplementaryService)), controller,
                        SLOT(changeSupplementaryService(Kivo::Controllers::SupplementaryService)));
        CHECKED_CONNECT(controller, SIGNAL(supplementaryServices(QList<Kivo::Controllers::SupplementaryService>)), this,
                        SLOT(supplementaryServices(QList<Kivo::Controllers::SupplementaryService>)));
        CHECKED_CONNECT(controller, SIGNAL(supplementaryServiceChanged(Kivo::Controllers::SupplementaryService)), this,
                        SLOT(supplementaryServiceChanged(Kivo::Controllers::SupplementaryService)));
        CHECKED_CONNECT(controller, SIGNAL(failedToChangeSupplementaryService(Kivo::Controllers::SupplementaryService)),
                        this, SLOT(failedToChangeSupplementaryService(Kivo::Controllers::SupplementaryService)));
        CHECKED_CONNECT(controller, SIGNAL(fetchFailed(Kivo::Vyx::VyxComponent::Error, QString)), this,
                        SLOT(fetchFailed(Kivo::Vyx::VyxComponent::Error, QString)));
    }
    // Emitted last, once every connection is in place; an answer delivered directly would call
    // supplementaryServices before the constructor returns.
    emit fetchSupplementaryServices();
}

SupplementaryServices::~SupplementaryServices() = default;

void SupplementaryServices::removeRows()
{
    QGridLayout* grid = m_Form->supplementaryServicesLayout;
    // takeAt(0) shrinks the grid each time, so the loop ends when it returns null on the empty
    // grid; each widget is deleted along with its layout item.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Deleting the previous delivery's mappers also drops their connections, so an old mapper
    // never toggles a field of the new rows.
    for (QSignalMapper* mapper : findChildren<QSignalMapper*>(QString(), Qt::FindDirectChildrenOnly))
        delete mapper;
}

void SupplementaryServices::supplementaryServices(QList<SupplementaryService> services)
{
    if (services != m_Services)
        m_Services = services;
    // An empty list leaves whatever rows are already shown, and no readyToShow is emitted.
    if (m_Services.isEmpty())
        return;
    // A second delivery replaces the rows instead of stacking new ones on the old.
    removeRows();
    QGridLayout* grid = m_Form->supplementaryServicesLayout;
    // One mapper per delivery maps each check box to its own number field; removeRows deletes it
    // with the next delivery.
    auto* mapper = new QSignalMapper(this);
    int row = 0;
    for (const SupplementaryService& service : qAsConst(m_Services)) {
        auto* check = new QCheckBox(Utils::StringHelper::supplementaryServiceName(service.id()), m_Content);
        check->setChecked(service.active());
        check->setProperty(ServiceIdProperty, int(service.id()));
        grid->addWidget(check, row++, 0);
        CHECKED_CONNECT(check, SIGNAL(stateChanged(int)), this, SLOT(changed()));
        // A service without a target gets only its check box, so the next grid row belongs to the
        // next service.
        if (!SupplementaryService::hasTarget(service.id()))
            continue;
        auto* number = new QLineEdit(service.target(), m_Content);
        number->setPlaceholderText(QStringLiteral("Enter forwarding number"));
        number->setProperty(ServiceIdProperty, int(service.id()));
        // The field is editable only while the service is on; checkStateChanged flips it whenever
        // the box changes.
        number->setEnabled(service.active());
        grid->addWidget(number, row++, 0);
        CHECKED_CONNECT(number, SIGNAL(textEdited(const QString&)), this, SLOT(changed()));
        CHECKED_CONNECT(check, SIGNAL(stateChanged(int)), mapper, SLOT(map()));
        mapper->setMapping(check, number);
    }
    CHECKED_CONNECT(mapper, SIGNAL(mapped(QWidget*)), this, SLOT(checkStateChanged(QWidget*)));
    adjustSize();
    emit readyToShow();
}

void SupplementaryServices::checkStateChanged(QWidget* widget)
{
    // Flips the field's state rather than reading the box, so field and box stay in step only
    // because supplementaryServices and showService always set both together. Anything that is not
    // a line edit is ignored.
    if (auto* number = qobject_cast<QLineEdit*>(widget))
        number->setEnabled(!number->isEnabled());
}

void SupplementaryServices::changed()
{
    m_Form->buttonBox->button(QDialogButtonBox::Apply)->setEnabled(true);
}

void SupplementaryServices::apply()
{
    QGridLayout* grid = m_Form->supplementaryServicesLayout;
    // Walks the grid in order. Only check boxes with an id start a request, and the next item
    // counts as the target only if it is a line edit with the same id. Example: items [box id 3,
    // field id 3, box id 5] emit (3, checked, field text) and then (5, checked, empty text); the
    // field itself fails the cast and is skipped.
    for (int index = 0; index < grid->count(); ++index) {
        const auto* check = qobject_cast<const QCheckBox*>(grid->itemAt(index)->widget());
        const int id = serviceIdOf(check);
        if (!check || id == -1)
            continue;
        // itemAt returns null past the last item, which covers a box in the grid's last row.
        QLayoutItem* next = grid->itemAt(index + 1);
        const auto* number = next ? qobject_cast<const QLineEdit*>(next->widget()) : nullptr;
        const QString target = number && serviceIdOf(number) == id ? number->text() : QString();
        emit changeSupplementaryService(SupplementaryService(static_cast<SupplementaryService::Id>(id), check->isChecked(), target));
    }
}

void SupplementaryServices::showService(const SupplementaryService& service)
{
    QGridLayout* grid = m_Form->supplementaryServicesLayout;
    // Stops at the first box with the service's id; a service that is not in the grid changes
    // nothing.
    for (int index = 0; index < grid->count(); ++index) {
        auto* check = qobject_cast<QCheckBox*>(grid->itemAt(index)->widget());
        if (!check || serviceIdOf(check) != service.id())
            continue;
        check->setChecked(service.active());
        QLayoutItem* next = grid->itemAt(index + 1);
        auto* number = next ? qobject_cast<QLineEdit*>(next->widget()) : nullptr;
        if (number && serviceIdOf(number) == service.id()) {
            number->setText(service.target());
            number->setEnabled(service.active());
        }
        return;
    }
}

void SupplementaryServices::supplementaryServiceChanged(SupplementaryService service)
{
    showService(service);
}

void SupplementaryServices::failedToChangeSupplementaryService(SupplementaryService service)
{
    // The row is put back to the state carried by the reply before the warning shows, so the
    // dialog does not keep displaying the rejected change.
    showService(service);
    MessageWindow::showWarning(tr("Supplementary Service Failure"),
                               tr("Failed to change supplementary service: %1")
                                   .arg(Utils::StringHelper::supplementaryServiceName(service.id())),
                               false);
}

void SupplementaryServices::fetchFailed(Kivo::Vyx::VyxComponent::Error error, QString text)
{
    // A server error brings its own text; any other error gets the helper's text for that error
    // code.
    m_ErrorText = error == Kivo::Vyx::VyxComponent::ServerError ? text : Utils::StringHelper::conferenceErrorText(error);
    // Created on the first failure and reused afterwards. Restarting a running single-shot timer
    // pushes its timeout back.
    if (!m_ReportTimer) {
        m_ReportTimer = new QTimer(this);
        m_ReportTimer->setSingleShot(true);
        m_ReportTimer->setTimerType(Qt::PreciseTimer);
        m_ReportTimer->setInterval(ReportDelayMs);
        CHECKED_CONNECT(m_ReportTimer, SIGNAL(timeout()), this, SLOT(reportError()));
    }
    // Failures within the delay make one report.
    m_ReportTimer->start();
}

void SupplementaryServices::reportError()
{
    // Only the latest failure's text is shown. With no text, the heading stands alone followed by
    // a newline.
    const QString text = tr("Supplementary services fetch failed:")
        + (m_ErrorText.isEmpty() ? QStringLiteral("\n") : m_ErrorText + QStringLiteral("\n\n"));
    MessageWindow::showWarning(tr("Vyx Communication Failure"), text, false);
    // Cleared so that a later report does not repeat this text.
    m_ErrorText.clear();
}

void SupplementaryServices::retranslate()
{
    m_Form->retranslateUi(m_Content);
    setTitle(tr("Supplementary Services"));
    // Check box labels are rebuilt from the service ids stored on them, so they follow the new
    // language without fetching the list again.
    QGridLayout* grid = m_Form->supplementaryServicesLayout;
    for (int index = 0; index < grid->count(); ++index) {
        QWidget* widget = grid->itemAt(index)->widget();
        auto* check = qobject_cast<QCheckBox*>(widget);
        const int id = serviceIdOf(check);
        if (check && id != -1)
            check->setText(Utils::StringHelper::supplementaryServiceName(id));
    }
}

void SupplementaryServices::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

} // namespace Dialogs
