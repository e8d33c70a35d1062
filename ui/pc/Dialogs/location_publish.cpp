/*
 * Builds the My Location form in code, reads its time-zone list from a bundled CSV, and lets the
 * user publish either the automatic location handed in by locationsReceived or a typed description
 * with a chosen UTC offset. loadSettings restores the last manual choice, rebuilds the combo and
 * starts the one-minute clock. Every edit funnels through updateUi, which gates the publish button
 * and rewrites the preview texts. Publishing or clearing emits locationChanged, and resetAndHide
 * then returns the form to automatic and stops the clock, so the same hidden dialog is shown again
 * later instead of being rebuilt.
 */
#include "Dialogs/location_publish.h"

#include "Utils/string_helper.h"
#include "Utils/themed_style_sheet.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Settings.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExp>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTextStream>
#include <QVBoxLayout>

namespace Ui {

// The dialog's form, laid out as the form designer would.
class LocationPublishDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label = nullptr;
    QRadioButton* autoLocation = nullptr;
    QRadioButton* manualLocation = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLineEdit* regionEdit = nullptr;
    QComboBox* timeComboBox = nullptr;
    QCheckBox* dstCheckBox = nullptr;
    QCheckBox* alwaysAskCheckbox = nullptr;
    QFrame* line = nullptr;
    QLabel* locationToPublish = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* setLocationButton = nullptr;
    QPushButton* clearLocationButton = nullptr;
    // Makes the two radio buttons exclusive as one group.
    QButtonGroup* buttonGroup = nullptr;

    // Creates every widget as a child of form, so they live and die with it; the struct only holds
    // pointers to them.
    void setupUi(QWidget* form)
    {
        form->setObjectName("LocationPublishDialog");
        form->resize(564, 255);
        form->setMaximumSize(800, 600);

        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName("verticalLayout");

        label = new QLabel(form);
        label->setObjectName("label");
        label->setWordWrap(true);
        verticalLayout->addWidget(label);

        buttonGroup = new QButtonGroup(form);
        buttonGroup->setObjectName("buttonGroup");
        autoLocation = new QRadioButton(form);
        autoLocation->setObjectName("autoLocation");
        // Automatic is the starting choice; resetAndHide restores it after each answer.
        autoLocation->setChecked(true);
        buttonGroup->addButton(autoLocation);
        verticalLayout->addWidget(autoLocation);
        manualLocation = new QRadioButton(form);
        manualLocation->setObjectName("manualLocation");
        buttonGroup->addButton(manualLocation);
        verticalLayout->addWidget(manualLocation);

        gridLayout = new QGridLayout();
        gridLayout->setObjectName("gridLayout");
        gridLayout->setContentsMargins(16, 0, 0, 0);
        regionEdit = new QLineEdit(form);
        regionEdit->setObjectName("regionEdit");
        regionEdit->setMinimumWidth(240);
        // Caps the description at 100 characters before it is published or stored.
        regionEdit->setMaxLength(100);
        gridLayout->addWidget(regionEdit, 0, 0);
        timeComboBox = new QComboBox(form);
        timeComboBox->setObjectName("timeComboBox");
        timeComboBox->setMinimumWidth(100);
        timeComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        timeComboBox->setMinimumContentsLength(40);
        gridLayout->addWidget(timeComboBox, 0, 1);
        dstCheckBox = new QCheckBox(form);
        dstCheckBox->setObjectName("dstCheckBox");
        dstCheckBox->setCheckable(true);
        // Stays disabled until an entry past No Time is chosen; timezoneIndexChanged and
        // fillTimeComboBox enable it for index 1 and above.
        dstCheckBox->setEnabled(false);
        gridLayout->addWidget(dstCheckBox, 1, 0, 1, 2);
        // Fixed 30 px spacer spanning both rows in column 2, to the right of the field and the
        // combo.
        gridLayout->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2, 2, 1);
        verticalLayout->addLayout(gridLayout);

        alwaysAskCheckbox = new QCheckBox(form);
        alwaysAskCheckbox->setObjectName("alwaysAskCheckbox");
        alwaysAskCheckbox->setChecked(true);
        verticalLayout->addWidget(alwaysAskCheckbox);

        line = new QFrame(form);
        line->setObjectName("line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(line);

        locationToPublish = new QLabel(form);
        locationToPublish->setObjectName("locationToPublish");
        // Plain text, so a description containing markup characters shows literally.
        locationToPublish->setTextFormat(Qt::PlainText);
        locationToPublish->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        locationToPublish->setWordWrap(true);
        verticalLayout->addWidget(locationToPublish);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        horizontalLayout_2->addItem(new QSpacerItem(128, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        setLocationButton = new QPushButton(form);
        setLocationButton->setObjectName("setLocationButton");
        // Default button: pressing Enter in the form publishes.
        setLocationButton->setAutoDefault(true);
        setLocationButton->setDefault(true);
        horizontalLayout_2->addWidget(setLocationButton);
        clearLocationButton = new QPushButton(form);
        clearLocationButton->setObjectName("clearLocationButton");
        horizontalLayout_2->addWidget(clearLocationButton);
        verticalLayout->addLayout(horizontalLayout_2);

        // Sets every text once here; changeEvent calls retranslateUi again on a language change.
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("LocationPublishDialog", "My Location"));
        label->setText(QCoreApplication::translate(
            "LocationPublishDialog",
            "Your location is automatically determined when a location change is detected. You can choose to "
            "publish the automatically determined location or manually set the location description and time zone."));
        autoLocation->setText(QCoreApplication::translate("LocationPublishDialog", "Use auto location"));
        manualLocation->setText(QCoreApplication::translate("LocationPublishDialog", "Use manual location"));
        regionEdit->setPlaceholderText(QCoreApplication::translate("LocationPublishDialog", "Set Location"));
        dstCheckBox->setText(
            QCoreApplication::translate("LocationPublishDialog", "Adjust for Daylight Savings Time (DST)"));
        alwaysAskCheckbox->setText(QCoreApplication::translate(
            "LocationPublishDialog", "Always ask before publishing new location information"));
        locationToPublish->setText(
            QCoreApplication::translate("LocationPublishDialog", "Location to be published: HELSINKI, FINLAND 15:30"));
        setLocationButton->setText(QCoreApplication::translate("LocationPublishDialog", "Publish Location"));
        clearLocationButton->setText(QCoreApplication::translate("LocationPublishDialog", "No Location"));
    }
};

} // namespace Ui

namespace Dialogs {

namespace Key = Constants::SettingsKey;
using Kivo::Utils::Location::Info;

namespace {

// Qt resource path; each usable line starts with a quoted description followed by comma-separated
// fields, the second of which is the UTC offset (see loadTimeZones).
const char* const TimeZoneResource = ":/location_data/timezone.csv";

} // namespace

// The form must exist before hints, sizing and focus are applied; the zone list is read once here,
// while the combo itself is filled later by loadSettings and on language changes.
LocationPublish::LocationPublish(QWidget* parent)
    : Widgets::Window(parent, false, true)
    , m_Form(std::make_unique<Ui::LocationPublishDialog>())
{
    // The service dialogs' look: white, the brand's button for publishing, a grey one for
    // publishing nothing.
    setStyleSheet(Utils::themedStyleSheet(Utils::ServiceDialogStyleSheet));
    m_Form->setupUi(this);
    m_Form->clearLocationButton->setProperty("secondary", true);
    Utils::applyFieldHints(this);
    setTitle(windowTitle());
    setCanMaximize(false);
    setResizable(false);
    loadTimeZones();
    // Refreshes the shown clock times every 60000 ms, i.e. once a minute; started in loadSettings,
    // stopped in resetAndHide.
    m_TimeTimer.setInterval(60000);
    // Seeded here and again in loadSettings from the same user setting.
    m_Form->alwaysAskCheckbox->setChecked(!dontAskAgain());
    m_Form->setLocationButton->setFocus();
    // Sizes the window to the form's preferred size; a missing layout is only logged.
    if (layout())
        resize(layout()->sizeHint());
    else
        LOG_WARNING << "Layout is NULL";

    CHECKED_CONNECT(m_Form->setLocationButton, SIGNAL(clicked()), SLOT(setLocation()));
    CHECKED_CONNECT(m_Form->clearLocationButton, SIGNAL(clicked()), SLOT(clearLocation()));
    CHECKED_CONNECT(m_Form->regionEdit, SIGNAL(textChanged(QString)), SLOT(locationTextChanged()));
    CHECKED_CONNECT(m_Form->timeComboBox, SIGNAL(currentIndexChanged(int)), SLOT(timezoneIndexChanged()));
    CHECKED_CONNECT(m_Form->autoLocation, SIGNAL(clicked()), SLOT(updateUi()));
    CHECKED_CONNECT(m_Form->dstCheckBox, SIGNAL(clicked()), SLOT(updateUi()));
    CHECKED_CONNECT(m_Form->manualLocation, SIGNAL(clicked()), SLOT(updateUi()));
    CHECKED_CONNECT(&m_TimeTimer, SIGNAL(timeout()), SLOT(updateTimeRelatedText()));
}

LocationPublish::~LocationPublish() = default;

QString LocationPublish::helpContext() const
{
    return QStringLiteral("locationPublish");
}

bool LocationPublish::canClose()
{
    // Closing is only a way of not answering now; the dialog is needed again later.
    resetAndHide();
    // False keeps the window from closing; the form is only reset and hidden, and no
    // locationChanged is emitted.
    return false;
}

// Reads the user setting fresh on each call; false when it was never written.
bool LocationPublish::dontAskAgain() const
{
    return Kivo::Settings(Kivo::Settings::UserSettings).value(Key::LocationPublishDontAskAgain, false).toBool();
}

// Call before showing: restores the checkbox and, when the last publish was manual, the manual
// radio and its text, then rebuilds the combo (which selects the last-used zone) and starts the
// clock timer.
void LocationPublish::loadSettings()
{
    const Kivo::Settings settings(Kivo::Settings::UserSettings);
    m_Form->alwaysAskCheckbox->setChecked(!settings.value(Key::LocationPublishDontAskAgain, false).toBool());
    if (settings.value(Key::LocationPublishManuallyPublished, false).toBool()) {
        m_Form->manualLocation->setChecked(true);
        // setText fires textChanged, so locationTextChanged runs as well.
        m_Form->regionEdit->setText(settings.value(Key::LocationPublishLastManualLocation).toString());
    }
    fillTimeComboBox();
    updateUi();
    m_TimeTimer.start();
}

// An empty manual description selects automatic; otherwise the manual radio and text are set,
// which also fires locationTextChanged. The combo's Automatic time entry reflects
// m_AutomaticLocation only after fillTimeComboBox runs again.
void LocationPublish::locationsReceived(Info automatic, Info manual)
{
    m_AutomaticLocation = automatic;
    if (!manual.manualLocation.isEmpty()) {
        m_Form->manualLocation->setChecked(true);
        m_Form->regionEdit->setText(manual.manualLocation);
    } else {
        m_Form->autoLocation->setChecked(true);
    }
    updateUi();
}

// Trims the ends and collapses inner runs of whitespace: "  Old   Town " becomes "Old Town".
QString LocationPublish::simplifiedRegion() const
{
    return m_Form->regionEdit->text().simplified();
}

// Index 0 is No Time, so only a later entry contributes an offset, parsed from the entry's text;
// an enabled, ticked DST box adds one hour. Example: "(UTC+02:00) Zone" with DST gives "+03:00".
// Entries without "UTC", such as the heading, yield an empty offset.
Info LocationPublish::getManualLocationInfo() const
{
    Info location;
    location.manualLocation = simplifiedRegion();
    const QString entry = m_Form->timeComboBox->currentText();
    if (m_Form->timeComboBox->currentIndex() > 0 && !entry.isEmpty()) {
        location.timeZone = timeZoneOffset(entry);
        if (m_Form->dstCheckBox->isEnabled() && m_Form->dstCheckBox->isChecked())
            location.timeZone = daylightSavingOffset(location.timeZone);
    }
    return location;
}

Info LocationPublish::locationToPublish() const
{
    return m_Form->autoLocation->isChecked() ? m_AutomaticLocation : getManualLocationInfo();
}

// A manual description wins outright; otherwise it is the city plus the country, or plus the state
// when the country is UNITED STATES in any letter case. Example: city "Austin", state "TX",
// country "United States" gives "Austin, TX"; an empty region leaves just the city.
QString LocationPublish::displayText(const Info& location)
{
    if (!location.manualLocation.isEmpty())
        return location.manualLocation;
    QString text = location.city;
    const QString region = location.country.compare(QLatin1String("UNITED STATES"), Qt::CaseInsensitive) == 0
                               ? location.state
                               : location.country;
    if (!region.isEmpty())
        text += QLatin1String(", ") + region;
    return text;
}

// An empty offset gives empty text; otherwise the current time at that UTC offset, formatted by
// the string helper.
QString LocationPublish::timeText(const Info& location) const
{
    if (location.timeZone.isEmpty())
        return QString();
    return Utils::StringHelper::timeToString(Utils::StringHelper::currentTimeAtUtcOffset(location.timeZone).time());
}

// Also overwrites the auto radio's label that retranslateUi set, so both previews carry current
// clock times; run by the timer each minute and by updateUi.
void LocationPublish::updateTimeRelatedText()
{
    const Info publish = locationToPublish();
    m_Form->locationToPublish->setText(tr("Location to be published: %1  %2").arg(displayText(publish), timeText(publish)));
    m_Form->autoLocation->setText(
        tr("Use automatic location: %1  %2").arg(displayText(m_AutomaticLocation), timeText(m_AutomaticLocation)));
}

// Publishing is blocked only for manual with a blank description and No Time together; a
// description alone or a zone alone is enough. Example: manual, blank text, index 3 leaves the
// button enabled.
void LocationPublish::updateUi()
{
    m_Form->setLocationButton->setEnabled(!(m_Form->manualLocation->isChecked() && simplifiedRegion().isEmpty()
                                            && m_Form->timeComboBox->currentIndex() == 0));
    updateTimeRelatedText();
}

// Typing a non-blank description switches to manual; clearing it does not switch back.
void LocationPublish::locationTextChanged()
{
    if (!m_Form->manualLocation->isChecked() && !simplifiedRegion().isEmpty())
        m_Form->manualLocation->setChecked(true);
    updateUi();
}

// Choosing any entry past No Time enables DST and switches to manual; going back to 0 disables DST
// but leaves the radio as it is. A tick kept while disabled is ignored by getManualLocationInfo.
void LocationPublish::timezoneIndexChanged()
{
    const int index = m_Form->timeComboBox->currentIndex();
    m_Form->dstCheckBox->setEnabled(index >= 1);
    if (!m_Form->manualLocation->isChecked() && index > 0)
        m_Form->manualLocation->setChecked(true);
    updateUi();
}

// Stores the manual description and the combo's plain offset (without the DST hour the published
// Info may carry) for the next loadSettings, then the automatic location's address and whether
// manual was used. The second signal argument is the inverse of the checkbox, the same sense as
// the don't-ask setting; the third is true here and false from clearLocation.
void LocationPublish::setLocation()
{
    const Info location = locationToPublish();
    const bool manual = m_Form->manualLocation->isChecked();
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    if (manual) {
        settings.setValue(Key::LocationPublishLastManualLocation, simplifiedRegion());
        const bool noTime = m_Form->timeComboBox->currentIndex() == 0;
        settings.setValue(Key::LocationPublishLastTimezone,
                          noTime ? QString() : timeZoneOffset(m_Form->timeComboBox->currentText()));
    }
    settings.setValue(Key::LocationPublishLastReceivedIpAddress, m_AutomaticLocation.ipAddress);
    settings.setValue(Key::LocationPublishManuallyPublished, manual);
    // Writes the settings out before listeners react to the signal.
    settings.sync();
    emit locationChanged(location, !m_Form->alwaysAskCheckbox->isChecked(), true);
    resetAndHide();
}

// Emits an empty Info and writes no settings.
void LocationPublish::clearLocation()
{
    emit locationChanged(Info(), !m_Form->alwaysAskCheckbox->isChecked(), false);
    resetAndHide();
}

// Resets to automatic, No Time and an empty field before hiding, so the next showing starts clean;
// clearing the text and the index fire their signals, which recompute the button and previews
// without switching to manual.
void LocationPublish::resetAndHide()
{
    m_Form->dstCheckBox->setChecked(false);
    m_Form->autoLocation->setChecked(true);
    m_Form->regionEdit->clear();
    m_Form->timeComboBox->setCurrentIndex(0);
    hide();
    // The clock stops while hidden; loadSettings restarts it.
    m_TimeTimer.stop();
}

void LocationPublish::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts first: the dialog's own texts replace two of them right after.
        m_Form->retranslateUi(this);
        setTitle(windowTitle());
        // Rebuilding translates the fixed entries but also resets the selection to the one the
        // settings give.
        fillTimeComboBox();
        updateUi();
    }
    Widgets::Window::changeEvent(event);
}

// A missing resource leaves the list empty without a message. Lines not starting with a quote,
// lacking a closing quote or having fewer than two fields after it are skipped. Example: "\"Zone
// A\",x,-05:00" gives "(UTC-05:00) Zone A". Negative offsets are put in front, so they come before
// all others in reverse of reading order.
void LocationPublish::loadTimeZones()
{
    QFile file(QString::fromLatin1(TimeZoneResource));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    // Decodes as UTF-8 whatever the system locale is.
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.startsWith(QLatin1Char('"')))
            continue;
        const int closingQuote = line.indexOf(QLatin1Char('"'), 1);
        if (closingQuote < 0)
            continue;
        const QString description = line.mid(1, closingQuote - 1);
        const QStringList parts = line.mid(closingQuote + 2).split(QLatin1Char(','));
        if (parts.size() < 2)
            continue;
        const QString offset = parts.at(1);
        const QString entry = QStringLiteral("(UTC%1) %2").arg(offset, description);
        if (offset.startsWith(QLatin1Char('-')))
            m_TimeZones.prepend(entry);
        else
            m_TimeZones.append(entry);
    }
}

// Example: wall clock 15:30, UTC 13:30; relabelled as UTC, 15:30 is 7200 s after 13:30, giving
// "+02:00". West of UTC the difference is negative, so "-" is put before the hh:mm of its absolute
// value.
QString LocationPublish::computerTimeOffset()
{
    QDateTime local = QDateTime::currentDateTime();
    const QDateTime utc = local.toUTC();
    // Read the local wall clock as if it were UTC: the difference is the local offset.
    local.setTimeSpec(Qt::OffsetFromUTC);
    const qint64 seconds = utc.secsTo(local);
    const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return sign + QTime(0, 0).addSecs(int(qAbs(seconds))).toString(QStringLiteral("hh:mm"));
}

// Row order: No Time, the italic, disabled "Suggested times" heading, Computer time, the Automatic
// and Last used entries when present, then the loaded zones, with separators after row 0 and after
// the suggestions. lastUsedIndex is suggested.size() right after appending, which equals the
// entry's combo index once the first separator shifts it down by one: with all five suggestions,
// Last used is 4 in the list and 5 in the combo.
void LocationPublish::fillTimeComboBox()
{
    QStringList suggested;
    suggested << tr("No Time") << tr("Suggested times");
    suggested << QStringLiteral("(UTC%1)").arg(computerTimeOffset()) + tr(" (Computer time)");
    if (!m_AutomaticLocation.timeZone.isEmpty())
        suggested << QStringLiteral("(UTC%1)").arg(m_AutomaticLocation.timeZone) + tr(" (Automatic time)");
    const Kivo::Settings settings(Kivo::Settings::UserSettings);
    const QString lastTimeZone = settings.value(Key::LocationPublishLastTimezone).toString();
    int lastUsedIndex = 0;
    if (!lastTimeZone.isEmpty()) {
        suggested << QStringLiteral("(UTC%1)").arg(lastTimeZone) + tr(" (Last used)");
        lastUsedIndex = suggested.size();
    }

    QComboBox* combo = m_Form->timeComboBox;
    // Blocks currentIndexChanged while the model is swapped, so timezoneIndexChanged cannot flip
    // the radio to manual; that is why the DST box's enabled state is set by hand at the end.
    const QSignalBlocker blocker(combo);
    auto* model = new QStandardItemModel(combo);
    for (const QString& entry : suggested + m_TimeZones)
        model->appendRow(new QStandardItem(entry));
    // The combo deletes the model it owned before.
    combo->setModel(model);
    combo->insertSeparator(1);
    // suggested.size() + 1 is the row just after the last suggestion, counting the first
    // separator.
    combo->insertSeparator(suggested.size() + 1);
    // Row 2 is the heading once the separator occupies row 1 of the model.
    if (QStandardItem* heading = model->item(2)) {
        QFont font = heading->font();
        font.setItalic(true);
        heading->setFont(font);
        heading->setEnabled(false);
    }
    const bool manual = settings.value(Key::LocationPublishManuallyPublished, false).toBool();
    // Last used is selected only when the last publish was manual; without a stored zone
    // lastUsedIndex stays 0, i.e. No Time.
    combo->setCurrentIndex(manual ? lastUsedIndex : 0);
    m_Form->dstCheckBox->setEnabled(combo->currentIndex() >= 1);
}

// Returns the text between "UTC" and the first ")": "(UTC+02:00) Zone" gives "+02:00". Entries
// without "UTC", or with ")" before it, give an empty string.
QString LocationPublish::timeZoneOffset(const QString& entry)
{
    const int start = entry.indexOf(QLatin1String("UTC"));
    const int end = entry.indexOf(QLatin1Char(')'));
    if (start < 0 || end < start + 3)
        return QString();
    return entry.mid(start + 3, end - start - 3);
}

// Adds one hour to the signed hour field and keeps the sign and the minutes: "+02:00" gives
// "+03:00", and "-05:00" gives -5 + 1 = -4, written as "04" after the original "-", i.e. "-04:00".
// A mismatch or unparsable hour is logged and processing goes on.
QString LocationPublish::daylightSavingOffset(const QString& offset)
{
    QRegExp hours(QStringLiteral("(([+|-]{1})[\\d]{2})(:[\\d]{2})"));
    if (!hours.exactMatch(offset))
        LOG_ERROR << "hours.exactMatch( timeZone )" << " failed";
    bool ok = false;
    int value = hours.cap(1).toInt(&ok);
    if (!ok)
        LOG_ERROR << "ok" << " failed";
    value += 1;
    return hours.cap(2) + QStringLiteral("%1").arg(qAbs(value), 2, 10, QLatin1Char('0')) + hours.cap(3);
}

} // namespace Dialogs
