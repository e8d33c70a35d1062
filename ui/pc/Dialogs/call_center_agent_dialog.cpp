/*
 * Runs the call-centre agent's "Queues" dialog. Ui::CallCenterAgentDialog builds the form in code,
 * and the constructor styles it and wires the buttons. initWidget connects the handler's signals
 * to a model and to this dialog, fills the state combo, then asks for the agent's details. The
 * dialog shows itself once all queue names arrive, or shows the fetch error instead. Save turns
 * the combo text back into a state and a reason code, sends both with the model's queues, and the
 * publish answer either closes the dialog or sets m_PublishState, which drives the status line.
 */
#include "Dialogs/call_center_agent_dialog.h"

#include "Utils/themed_style_sheet.h"
#include "Widgets/cutting_label.h"
#include "common/connect_check.h"
#include "common/logging.h"

#include <Kivo/Models/CallCenterAgentModel.h>
#include <Kivo/Services/CallCenterAgentHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Ui {

// The dialog's form, laid out as the form designer would.
class CallCenterAgentDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* groupBoxLayout = nullptr;
    QWidget* acdArea = nullptr;
    QVBoxLayout* acdAreaLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QComboBox* acdStatusComboBox = nullptr;
    QLabel* acdStatus = nullptr;
    QFrame* line = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QLabel* noQueueLabel = nullptr;
    QLabel* publishStatus = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // Builds the widget tree. The width is fixed at 350 and the height may run from 260 to 600.
    // The ACD area holds the state combo, its description and a rule. The scroll area starts with
    // an empty placeholder that createQueueList replaces. The no-queue and publish-status labels
    // sit below it.
    void setupUi(QWidget* form)
    {
        form->setObjectName("CallCenterAgentDialog");
        form->resize(350, 260);
        form->setMinimumSize(350, 260);
        form->setMaximumSize(350, 600);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setContentsMargins(10, 10, 10, 10);

        groupBox = new QGroupBox(form);
        groupBox->setObjectName("groupBox");
        groupBoxLayout = new QVBoxLayout(groupBox);
        groupBoxLayout->setObjectName("groupBoxLayout");
        groupBoxLayout->setSpacing(10);
        groupBoxLayout->setContentsMargins(10, 10, 10, 10);

        acdArea = new QWidget(groupBox);
        acdArea->setObjectName("acdArea");
        acdAreaLayout = new QVBoxLayout(acdArea);
        acdAreaLayout->setObjectName("acdAreaLayout");
        acdAreaLayout->setContentsMargins(0, 0, 0, 0);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setSpacing(0);
        acdStatusComboBox = new QComboBox(acdArea);
        acdStatusComboBox->setObjectName("acdStatusComboBox");
        horizontalLayout->addWidget(acdStatusComboBox);
        // The expanding spacer keeps the state combo at its natural width on the left.
        horizontalLayout->addItem(new QSpacerItem(200, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        acdAreaLayout->addLayout(horizontalLayout);
        acdStatus = new QLabel(acdArea);
        acdStatus->setObjectName("acdStatus");
        acdStatus->setWordWrap(true);
        acdAreaLayout->addWidget(acdStatus);
        line = new QFrame(acdArea);
        line->setObjectName("line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        acdAreaLayout->addWidget(line);
        groupBoxLayout->addWidget(acdArea);

        scrollArea = new QScrollArea(groupBox);
        scrollArea->setObjectName("scrollArea");
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scrollArea->setWidgetResizable(true);
        // The placeholder has no parent of its own; the scroll area takes ownership of it through
        // setWidget.
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
        scrollArea->setWidget(scrollAreaWidgetContents);
        // A stretch factor of 1 gives the queue list any height the group box has to spare.
        groupBoxLayout->addWidget(scrollArea, 1);

        noQueueLabel = new QLabel(groupBox);
        noQueueLabel->setObjectName("noQueueLabel");
        noQueueLabel->setWordWrap(true);
        groupBoxLayout->addWidget(noQueueLabel);
        publishStatus = new QLabel(groupBox);
        publishStatus->setObjectName("publishStatus");
        publishStatus->setWordWrap(true);
        groupBoxLayout->addWidget(publishStatus);
        // Takes up leftover height when the scroll area is hidden, so the labels stay at the top.
        groupBoxLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
        verticalLayout->addWidget(groupBox);

        buttonBox = new QDialogButtonBox(form);
        buttonBox->setObjectName("buttonBox");
        buttonBox->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("CallCenterAgentDialog", "Queues"));
    }
};

} // namespace Ui

namespace Dialogs {

namespace {

using Kivo::Services::CallCenterAgentHandler;
using Kivo::Services::CallCenterAgentQueue;

// Horizontal gap between a queue's labels and its In/Out combo.
constexpr int QueueSpacing = 10;
// Margin on every side of the queue list.
constexpr int QueueMargins = 5;

} // namespace

// m_Handler is a QPointer, so it reads as null both when there is no session and after the handler
// is destroyed; every use below checks it.
CallCenterAgentDialog::CallCenterAgentDialog(Kivo::Sessions::SessionManagerBase* session, bool alwaysOnTop,
                                             QWidget* parent)
    : Widgets::Window(parent, alwaysOnTop, true)
    , m_Form(std::make_unique<Ui::CallCenterAgentDialog>())
    , m_Handler(session ? session->getCallCenterAgentHandler() : nullptr)
{
    setCanMaximize(false);
    // Before the form: the button box reads from it whether its buttons carry icons.
    setStyleSheet(Utils::themedStyleSheet(Utils::ServiceDialogStyleSheet));
    m_Form->setupUi(this);
    setTitle(tr("Queues"));
    // setupUi translates only the window title, so the button texts are set here and again in
    // retranslate.
    m_Form->buttonBox->button(QDialogButtonBox::Save)->setText(tr("Save"));
    m_Form->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // Grey in the style sheet, as every declining button.
    if (QPushButton* cancel = m_Form->buttonBox->button(QDialogButtonBox::Cancel)) {
        // The new object name only affects the style once the widget is unpolished and polished
        // again, which re-evaluates the style-sheet selectors.
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->style()->unpolish(cancel);
        cancel->style()->polish(cancel);
    }
    // The status line stays hidden until showPublishState gives it text.
    m_Form->publishStatus->hide();
    CHECKED_CONNECT(m_Form->buttonBox->button(QDialogButtonBox::Cancel), SIGNAL(clicked()), this, SLOT(close()));
    CHECKED_CONNECT(m_Form->buttonBox->button(QDialogButtonBox::Save), SIGNAL(clicked()), this,
                    SLOT(publishCallCenterAgentDetails()));
    // Every selection change, whether by the user or by code, refreshes the sentence under the
    // combo.
    CHECKED_CONNECT(m_Form->acdStatusComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setCurrentACDStatusText(int)));
}

CallCenterAgentDialog::~CallCenterAgentDialog() = default;

// Must run after construction. Without a handler it goes straight to the error layout; otherwise
// the dialog stays hidden until the handler answers.
void CallCenterAgentDialog::initWidget()
{
    if (!m_Handler) {
        // Nobody to ask: the user learns it as a fetch error instead of waiting for nothing.
        LOG_WARNING << "No call-centre agent handler";
        onErrorReceivingCallCenterAgentData();
        return;
    }
    // The model is parented to the dialog and receives the parsed queues and their names directly
    // from the handler.
    m_Model = new Kivo::Models::CallCenterAgentModel(this);
    CHECKED_CONNECT(m_Handler, SIGNAL(callCenterQueuesParsed(QList<Kivo::Services::CallCenterAgentQueue*>)), m_Model,
                    SLOT(callCenterDetailsReceived(QList<Kivo::Services::CallCenterAgentQueue*>)));
    CHECKED_CONNECT(m_Handler, SIGNAL(callCenterAgentQueueNameReceived(const QString&, const QString&)), m_Model,
                    SLOT(onCallCenterAgentQueueNameReceived(const QString&, const QString&)));
    CHECKED_CONNECT(m_Handler, SIGNAL(errorReceivingCallCenterAgentData()), this, SLOT(onErrorReceivingCallCenterAgentData()));
    CHECKED_CONNECT(m_Handler, SIGNAL(allQueueNamesReceived()), this, SLOT(onAllQueueNamesReceived()));
    CHECKED_CONNECT(m_Handler, SIGNAL(callCenterAgentDataPublished(bool)), this, SLOT(onCallCenterAgentDataPublished(bool)));
    // The combo is filled before the fetch starts, so that selectCurrentState finds its entries
    // whenever the answer arrives.
    fillStateCombo();
    m_Handler->fetchCallCenterAgentDetails();
}

// Returns an empty string when there is no handler or the status map has no Unavailable entry.
QString CallCenterAgentDialog::unavailableName() const
{
    return m_Handler ? m_Handler->getACDStatusMap().value(CallCenterAgentHandler::Unavailable) : QString();
}

// Basic agents get no state choice: the ACD area is hidden and the combo stays empty. Otherwise
// the entries follow the key order of the QMap. The plain Unavailable entry is dropped when codes
// are required, and each unavailable code is appended as "<Unavailable name>: <description>" after
// a separator.
void CallCenterAgentDialog::fillStateCombo()
{
    if (!m_Handler)
        return;
    if (m_Handler->getIsOnlyBasicAgent()) {
        useBasicLayout();
        return;
    }
    const bool codesRequired = m_Handler->getAgentUnavailableCodesRequired();
    const QMap<CallCenterAgentHandler::ACDStates, QString> states = m_Handler->getACDStatusMap();
    const QString sentences[] = {tr("You have signed in, but are not yet ready to receive calls."),
                                 tr("You are ready to receive calls."),
                                 tr("You are not available to receive calls."),
                                 tr("You are wrapping up and not available to receive calls."),
                                 tr("You are signed out and will not receive calls.")};
    // The combo shows the service's own names of the states: what it shows is what goes back.
    QStringList entries;
    for (auto it = states.begin(); it != states.end(); ++it) {
        const int state = it.key();
        // Only the states from SignIn to SignOut get a sentence; it is keyed by the service's
        // name, so a refill on a language change replaces the old sentence.
        if (state >= CallCenterAgentHandler::SignIn && state <= CallCenterAgentHandler::SignOut)
            m_StatusDescriptions.insert(it.value(), sentences[state]);
        if (!(state == CallCenterAgentHandler::Unavailable && codesRequired))
            entries.append(it.value());
    }
    int separator = -1;
    const QMap<QString, QString> codes = m_Handler->getACDUnavailableCodes();
    if (!codes.isEmpty()) {
        // The separator goes at the index just after the plain states. For example, four plain
        // names and codes {"c1": "Lunch"} give a separator at index 4, followed by
        // "Unavailable-name: Lunch".
        separator = entries.size();
        const QString unavailable = states.value(CallCenterAgentHandler::Unavailable);
        for (const QString& description : codes)
            entries.append(QStringLiteral("%1: %2").arg(unavailable, description));
    }
    // The new model belongs to the combo and replaces whatever model the combo showed before.
    auto* model = new QStandardItemModel(m_Form->acdStatusComboBox);
    for (const QString& entry : qAsConst(entries))
        model->appendRow(new QStandardItem(entry));
    m_Form->acdStatusComboBox->setModel(model);
    // A separator of -1 means there are no codes, so no separator row is added.
    if (separator >= 0)
        m_Form->acdStatusComboBox->insertSeparator(separator);
}

// Rebuilds the exact text the combo holds for the agent's current state. If no entry matches,
// findText returns -1 and the combo is left with no selection.
void CallCenterAgentDialog::selectCurrentState()
{
    QComboBox* combo = m_Form->acdStatusComboBox;
    if (!m_Handler || !combo->model() || combo->model()->rowCount() < 1)
        return;
    QString current = m_Handler->getCurrentACDStatus();
    const QString code = m_Handler->getCurrentACDUnavailableCode();
    // With state name N and code "c1" mapped to "Lunch", the search text becomes "N: Lunch", the
    // same form fillStateCombo built.
    if (!code.isEmpty())
        current = QStringLiteral("%1: %2").arg(current, m_Handler->getACDUnavailableCodes().value(code));
    combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Called directly because setCurrentIndex emits nothing when the index is unchanged.
    setCurrentACDStatusText(combo->currentIndex());
}

void CallCenterAgentDialog::setCurrentACDStatusText(int index)
{
    // Keeps only the text before the first colon, so "N: Lunch" looks up the sentence for N. An
    // index of -1 gives empty text and clears the description.
    const QString name = m_Form->acdStatusComboBox->itemText(index).section(QLatin1Char(':'), 0, 0);
    m_Form->acdStatus->setText(m_StatusDescriptions.value(name));
}

// Capping the maximum at the minimum makes adjustSize shrink the window to its smallest size.
// createQueueList lifts the cap again when it shows queues.
void CallCenterAgentDialog::fitToMinimum()
{
    setMaximumSize(minimumSize());
    adjustSize();
}

void CallCenterAgentDialog::useBasicLayout()
{
    m_Form->acdArea->hide();
    fitToMinimum();
}

// Leaves only the error line and Cancel visible; without a Save button, a failed fetch cannot be
// followed by a save.
void CallCenterAgentDialog::useErrorLayout()
{
    useBasicLayout();
    m_Form->buttonBox->button(QDialogButtonBox::Save)->hide();
    m_Form->scrollArea->hide();
    fitToMinimum();
}

// Rebuilds the whole list from the model on each call. With no rows it shows the no-queue text
// instead.
void CallCenterAgentDialog::createQueueList()
{
    const int rows = m_Model ? m_Model->rowCount() : 0;
    if (rows == 0) {
        m_Form->scrollArea->hide();
        m_Form->noQueueLabel->setText(tr("No queues assigned"));
        m_Form->noQueueLabel->show();
        fitToMinimum();
        return;
    }
    // Lifts the height cap that fitToMinimum may have set, back to the form's 600.
    setMaximumSize(minimumWidth(), 600);
    m_Form->noQueueLabel->hide();
    auto* contents = new QWidget();
    contents->setObjectName("queueList");
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(QueueMargins, QueueMargins, QueueMargins, QueueMargins);
    for (int row = 0; row < rows; ++row) {
        auto* queue = qobject_cast<CallCenterAgentQueue*>(
            m_Model->data(m_Model->index(row, 0), Kivo::Models::CallCenterAgentModel::QueueRole).value<QObject*>());
        // Rows whose queue role does not hold a queue object are skipped.
        if (!queue)
            continue;
        auto* grid = new QGridLayout();
        grid->setHorizontalSpacing(QueueSpacing);
        auto* labels = new QVBoxLayout();
        // A queue with an empty name is shown by its service user id.
        const QString name = queue->getQueueName().isEmpty() ? queue->getServiceUserId() : queue->getQueueName();
        for (const QString& text : {name, queue->getPhoneNumber()}) {
            auto* label = new Widgets::CuttingLabel();
            // Queue names and numbers come from the service, so they are shown as plain text and
            // never as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            labels->addWidget(label);
        }
        grid->addLayout(labels, 0, 0);
        auto* membership = new QComboBox();
        membership->setObjectName("membership_" + queue->getServiceUserId());
        membership->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Both items carry the queue, so the slot can find it whichever item is chosen.
        membership->addItem(tr("In"), QVariant::fromValue<QObject*>(queue));
        membership->addItem(tr("Out"), QVariant::fromValue<QObject*>(queue));
        membership->setEnabled(queue->getIsLogOffAllowed());
        // Index 0 is "In". The index is set before the signal is connected, so this initial choice
        // does not write back to the queue.
        membership->setCurrentIndex(queue->getAvailable() ? 0 : 1);
        CHECKED_CONNECT(membership, SIGNAL(currentIndexChanged(int)), this, SLOT(onQueueComboboxCurrentIndexChanged(int)));
        grid->addWidget(membership, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        layout->addLayout(grid);
    }
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::MinimumExpanding));
    // The scroll area deletes the content it had.
    m_Form->scrollArea->setWidget(contents);
    m_Form->scrollArea->show();
    adjustSize();
}

// Writes the choice straight into the queue object. The model's list holds the same objects, so
// Save sends the change, and a rebuild on a language change shows it.
void CallCenterAgentDialog::onQueueComboboxCurrentIndexChanged(int index)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!combo)
        return;
    auto* queue = qobject_cast<CallCenterAgentQueue*>(combo->itemData(index).value<QObject*>());
    if (!queue)
        return;
    queue->setAvailable(index == 0);
}

// The status is empty when the ACD area is hidden, which happens for basic agents and in the error
// layout.
void CallCenterAgentDialog::publishCallCenterAgentDetails()
{
    setPublishState(Saving);
    QString status =
        m_Form->acdStatusComboBox->isVisibleTo(this) ? m_Form->acdStatusComboBox->currentText() : QString();
    QString reason;
    if (!status.isEmpty()) {
        const QString separator = QStringLiteral(": ");
        if (status.contains(separator)) {
            // Takes everything after the first ": ", so a description that itself contains ": "
            // still matches.
            const QString description = status.section(separator, 1);
            const QMap<QString, QString> codes = m_Handler ? m_Handler->getACDUnavailableCodes() : QMap<QString, QString>();
            // Finds the first code whose description matches. For example, "N: Lunch" with {"c1":
            // "Lunch"} gives reason "c1", and the status sent is the plain Unavailable name.
            for (auto it = codes.begin(); it != codes.end() && reason.isEmpty(); ++it) {
                if (it.value() == description)
                    reason = it.key();
            }
            status = unavailableName();
        } else if (status == unavailableName() && m_Handler) {
            // A plain Unavailable entry is sent with the handler's default reason.
            reason = m_Handler->getDefaultUnavailableReason();
        }
    }
    // Saving is shown first, so a missing handler replaces it with the save error.
    if (!m_Handler) {
        LOG_WARNING << "No call-centre agent handler to publish to";
        setPublishState(SaveError);
        return;
    }
    m_Handler->putCallCenterAgentDetails(status, reason,
                                         m_Model ? m_Model->getCallCenterAgentQueues() : QList<CallCenterAgentQueue*>());
}

// The order matters: the state and the list are set before the dialog is first shown.
void CallCenterAgentDialog::onAllQueueNamesReceived()
{
    selectCurrentState();
    createQueueList();
    showAndActivate();
}

void CallCenterAgentDialog::onErrorReceivingCallCenterAgentData()
{
    setPublishState(FetchError);
    useErrorLayout();
    showAndActivate();
}

void CallCenterAgentDialog::onCallCenterAgentDataPublished(bool published)
{
    if (published) {
        close();
        return;
    }
    setPublishState(SaveError);
}

// A repeated state changes nothing; retranslate calls showPublishState directly to redraw the
// text.
void CallCenterAgentDialog::setPublishState(int state)
{
    if (state == m_PublishState)
        return;
    m_PublishState = state;
    showPublishState();
}

void CallCenterAgentDialog::showPublishState()
{
    QLabel* line = m_Form->publishStatus;
    switch (m_PublishState) {
    case Saving:
        line->setText(tr("Saving..."));
        line->setStyleSheet(QStringLiteral("QLabel { color : green; }"));
        break;
    case FetchError:
        line->setText(tr("Error: There was an error getting the Call Center Agent content. Please try again later or "
                         "contact your system administrator"));
        line->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
        break;
    case SaveError:
        line->setText(tr("Error: There was an error saving your changes. Please try again later or contact your system "
                         "administrator"));
        line->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
        break;
    default:
        line->clear();
        break;
    }
    // The line is visible only while it has text, so Idle hides it.
    line->setVisible(!line->text().isEmpty());
}

void CallCenterAgentDialog::retranslate()
{
    m_Form->retranslateUi(this);
    m_Form->buttonBox->button(QDialogButtonBox::Save)->setText(tr("Save"));
    m_Form->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    setTitle(tr("Queues"));
    // The index is saved before the refill, because the new model resets the selection. The refill
    // gives the same entries in the same order.
    const int index = m_Form->acdStatusComboBox->currentIndex();
    fillStateCombo();
    if (index != -1) {
        m_Form->acdStatusComboBox->setCurrentIndex(index);
        setCurrentACDStatusText(index);
    }
    // The list is rebuilt only after the data has arrived; the rebuild translates In/Out again and
    // reads each queue's current availability.
    if (m_Model)
        createQueueList();
    showPublishState();
}

void CallCenterAgentDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Widgets::Window::changeEvent(event);
}

// Adds nothing to the base class's handling.
void CallCenterAgentDialog::resizeEvent(QResizeEvent* event)
{
    Widgets::Window::resizeEvent(event);
}

} // namespace Dialogs
