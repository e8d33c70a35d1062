/*
 * Tests the location-publishing dialog: its starting state, how loadSettings and locationsReceived
 * fill it, and its static helpers for display text and time zone offsets. It also checks what
 * publishing or refusing emits and stores, and how the dialog is drawn and laid out. Most
 * functions make a TestSupport::Environment before writing user settings, so the settings start
 * empty and nothing carries into the next function. Form builds a fresh dialog each time and finds
 * its controls by object name.
 */
#include "Dialogs/location_publish.h"
#include "common/constants.h"
#include "libqml/utils/style.h"

#include "support/test_environment.h"
#include "support/user_settings.h"

#include <Kivo/Settings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using Kivo::Utils::Location::Info;
using TestSupport::userSetting;
using TestSupport::writeUserSettings;
namespace Key = Constants::SettingsKey;

namespace {

// A located result with a fixed address; the publishing tests check that this very address is
// stored as the last one received.
Info located(const QString& city, const QString& state, const QString& country, const QString& timeZone = QString())
{
    Info info;
    info.ipAddress = QStringLiteral("198.51.100.23");
    info.city = city;
    info.state = state;
    info.country = country;
    info.timeZone = timeZone;
    return info;
}

// The dialog with its controls at hand, as the presence helper keeps it.
struct Form
{
    // Members are set in declaration order, so dialog exists before the child lookups below use
    // it, and the spy listens from the start. Moving dialog down would make the lookups use a null
    // dialog.
    std::unique_ptr<Dialogs::LocationPublish> dialog = std::make_unique<Dialogs::LocationPublish>();
    QRadioButton* autoLocation = child<QRadioButton>("autoLocation");
    QRadioButton* manualLocation = child<QRadioButton>("manualLocation");
    QLineEdit* regionEdit = child<QLineEdit>("regionEdit");
    QComboBox* timeComboBox = child<QComboBox>("timeComboBox");
    QCheckBox* dstCheckBox = child<QCheckBox>("dstCheckBox");
    QCheckBox* alwaysAskCheckbox = child<QCheckBox>("alwaysAskCheckbox");
    QLabel* locationToPublish = child<QLabel>("locationToPublish");
    QPushButton* setLocationButton = child<QPushButton>("setLocationButton");
    QPushButton* clearLocationButton = child<QPushButton>("clearLocationButton");
    QSignalSpy locationChanged{dialog.get(), &Dialogs::LocationPublish::locationChanged};

    template <typename T>
    T* child(const char* name) const
    {
        // A missing control ends the run at once, naming it, rather than as a null pointer in a
        // later check.
        T* found = dialog->findChild<T*>(name);
        if (!found)
            qFatal("the dialog has no %s", name);
        return found;
    }

    void show()
    {
        // Settings are read before showing; the tests of restored choices depend on this order.
        dialog->loadSettings();
        dialog->show();
    }
    // A starts-with match, so "(UTC+05:30)" finds its entry whatever zone name follows the offset;
    // the result is -1 when there is none.
    int indexOf(const QString& text) const { return timeComboBox->findText(text, Qt::MatchStartsWith); }
    // Needs at least one locationChanged emission; its first argument carries the Info.
    Info lastLocation() const { return locationChanged.last().at(0).value<Info>(); }
};

} // namespace

class TestLocationPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formStartsAsDesigned();
    void loadSettingsRestoresTheLastChoice_data();
    void loadSettingsRestoresTheLastChoice();
    void locationsReceivedChoosesTheKind_data();
    void locationsReceivedChoosesTheKind();
    void displayText_data();
    void displayText();
    void timeZoneChoices();
    void timeZoneOffsets_data();
    void timeZoneOffsets();
    void daylightSaving_data();
    void daylightSaving();
    void manualControlsSelectManual();
    void publishNeedsSomethingByHand_data();
    void publishNeedsSomethingByHand();
    void publishingManualStoresItUnadjusted();
    void publishingAutomaticKeepsTheManualEntry();
    void noLocationSendsAnEmptyRefusal();
    void closingOnlyHides();
    void languageChangeKeepsTheDialogsTexts();
    void drawnAsTheOtherServiceDialogs();
    void everyControlHasAPlaceOfItsOwn();
};

void TestLocationPublish::initTestCase()
{
    // The theme's resources are needed for drawing and style lookups; if initTestCase fails,
    // QtTest runs none of the test functions.
    QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
}

void TestLocationPublish::formStartsAsDesigned()
{
    TestSupport::Environment environment;
    Form form;
    QCOMPARE(form.dialog->objectName(), QString("LocationPublishDialog"));
    QCOMPARE(form.dialog->windowTitle(), QString("My Location"));
    QCOMPARE(form.dialog->helpContext(), QString("locationPublish"));
    QCOMPARE(form.dialog->maximumSize(), QSize(800, 600));
    // Shown, it may not be resized: the window manager is offered its size alone.
    form.show();
    QCOMPARE(form.dialog->minimumSize(), form.dialog->size());
    QCOMPARE(form.dialog->maximumSize(), form.dialog->size());
    QVERIFY(form.autoLocation->isChecked());
    QVERIFY(form.alwaysAskCheckbox->isChecked());
    QVERIFY(!form.dstCheckBox->isEnabled());
    QCOMPARE(form.regionEdit->maxLength(), 100);
    QCOMPARE(form.regionEdit->placeholderText(), QString("Set Location"));
    QCOMPARE(form.setLocationButton->text(), QString("Publish Location"));
    QCOMPARE(form.clearLocationButton->text(), QString("No Location"));
    QVERIFY(form.setLocationButton->isDefault());
}

void TestLocationPublish::loadSettingsRestoresTheLastChoice_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("alwaysAsk");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("timeEntry");

    QTest::newRow("nothing stored") << QVariantMap() << true << false << "" << "No Time";
    QTest::newRow("never ask") << QVariantMap{{Key::LocationPublishDontAskAgain, true}} << false << false << ""
                               << "No Time";
    QTest::newRow("by hand with time zone")
        << QVariantMap{{Key::LocationPublishManuallyPublished, true},
                       {Key::LocationPublishLastManualLocation, "Home office"},
                       {Key::LocationPublishLastTimezone, "+01:00"}}
        << true << true << "Home office" << "(UTC+01:00) (Last used)";
    QTest::newRow("by hand without time zone")
        << QVariantMap{{Key::LocationPublishManuallyPublished, true}, {Key::LocationPublishLastManualLocation, "Lab"}}
        << true << true << "Lab" << "No Time";
    // A stored manual entry and time zone are not restored unless ManuallyPublished is true.
    QTest::newRow("automatic, time zone kept")
        << QVariantMap{{Key::LocationPublishManuallyPublished, false}, {Key::LocationPublishLastManualLocation, "Lab"},
                       {Key::LocationPublishLastTimezone, "+01:00"}}
        << true << false << "" << "No Time";
}

void TestLocationPublish::loadSettingsRestoresTheLastChoice()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, alwaysAsk);
    QFETCH(bool, manual);
    QFETCH(QString, region);
    QFETCH(QString, timeEntry);
    TestSupport::Environment environment;
    writeUserSettings(stored);
    Form form;
    form.show();
    QCOMPARE(form.alwaysAskCheckbox->isChecked(), alwaysAsk);
    QCOMPARE(form.manualLocation->isChecked(), manual);
    QCOMPARE(form.regionEdit->text(), region);
    QCOMPARE(form.timeComboBox->currentText(), timeEntry);
    // The daylight box follows the time choice: it is enabled only away from index 0, No Time.
    QCOMPARE(form.dstCheckBox->isEnabled(), form.timeComboBox->currentIndex() > 0);
}

void TestLocationPublish::locationsReceivedChoosesTheKind_data()
{
    QTest::addColumn<Info>("manual");
    QTest::addColumn<bool>("manualChosen");
    QTest::addColumn<QString>("region");

    Info byHand;
    byHand.manualLocation = QStringLiteral("Office");
    Info cityOnly = located("Espoo", QString(), "FINLAND");
    QTest::newRow("given by hand") << byHand << true << "Office";
    QTest::newRow("automatic") << cityOnly << false << "";
    QTest::newRow("nothing") << Info() << false << "";
}

void TestLocationPublish::locationsReceivedChoosesTheKind()
{
    QFETCH(Info, manual);
    QFETCH(bool, manualChosen);
    QFETCH(QString, region);
    TestSupport::Environment environment;
    Form form;
    // The automatic location is always Helsinki here, so only the manual argument decides the
    // kind. Given manualLocation "Office", the manual button and the region take it; otherwise the
    // region stays empty.
    form.dialog->locationsReceived(located("Helsinki", QString(), "FINLAND"), manual);
    QCOMPARE(form.manualLocation->isChecked(), manualChosen);
    QCOMPARE(form.regionEdit->text(), region);
    // Both labels end in two spaces after the place.
    QCOMPARE(form.autoLocation->text(), QString("Use automatic location: Helsinki, FINLAND  "));
    const QString published = manualChosen ? region : QString("Helsinki, FINLAND");
    QCOMPARE(form.locationToPublish->text(), QString("Location to be published: %1  ").arg(published));
}

void TestLocationPublish::displayText_data()
{
    QTest::addColumn<Info>("location");
    QTest::addColumn<QString>("text");

    // The rows pin the format. A manual location replaces everything. The row with "United States"
    // shows the state after the city, and the Finnish row the country. A missing city still leaves
    // ", FINLAND", and a missing region leaves the city alone.
    Info byHand = located("Austin", "TX", "UNITED STATES");
    byHand.manualLocation = QStringLiteral("Home office");
    QTest::newRow("by hand wins") << byHand << "Home office";
    QTest::newRow("united states show the state") << located("Austin", "TX", "United States") << "Austin, TX";
    QTest::newRow("elsewhere the country") << located("Turku", "Varsinais-Suomi", "FINLAND") << "Turku, FINLAND";
    QTest::newRow("no city") << located(QString(), QString(), "FINLAND") << ", FINLAND";
    QTest::newRow("no region") << located("Turku", QString(), QString()) << "Turku";
    QTest::newRow("nothing") << Info() << "";
}

void TestLocationPublish::displayText()
{
    QFETCH(Info, location);
    QFETCH(QString, text);
    // A static call, so no Environment is made: no settings or logs are involved.
    QCOMPARE(Dialogs::LocationPublish::displayText(location), text);
}

void TestLocationPublish::timeZoneChoices()
{
    TestSupport::Environment environment;
    Form form;
    form.show();
    QComboBox* combo = form.timeComboBox;
    // Built from computerTimeOffset(), so the row holds on a machine in any zone.
    const QString computer = QString("(UTC%1) (Computer time)").arg(Dialogs::LocationPublish::computerTimeOffset());
    QCOMPARE(combo->itemText(0), QString("No Time"));
    // Separators are told apart by their accessible description, not by their text.
    QVERIFY(combo->itemData(1, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"));
    QCOMPARE(combo->itemText(2), QString("Suggested times"));
    QCOMPARE(combo->itemText(3), computer);
    QVERIFY(combo->itemData(4, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"));
    // The zones west of UTC come first, farthest first.
    QCOMPARE(combo->itemText(5).left(11), QString("(UTC-12:00)"));
    QCOMPARE(combo->itemText(combo->count() - 1).left(11), QString("(UTC+14:00)"));
    QVERIFY(combo->count() > 30);

    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    QVERIFY(model);
    // The heading row "Suggested times" cannot be chosen and is italic; the separator at row 1 is
    // not enabled either.
    QVERIFY(!model->item(2)->isEnabled());
    QVERIFY(model->item(2)->font().italic());
    QVERIFY(!(model->flags(model->index(1, 0)) & Qt::ItemIsEnabled));

    // With an automatic time zone and a last one, both are suggested.
    writeUserSettings({{Key::LocationPublishLastTimezone, "-03:30"}});
    form.dialog->locationsReceived(located("Helsinki", QString(), "FINLAND", "+02:00"), Info());
    // Loading again rebuilds the suggestions: automatic at 4, last used at 5, their separator
    // moved to 6. The selection stays at No Time, since nothing was published by hand.
    form.dialog->loadSettings();
    QCOMPARE(combo->itemText(4), QString("(UTC+02:00) (Automatic time)"));
    QCOMPARE(combo->itemText(5), QString("(UTC-03:30) (Last used)"));
    QVERIFY(combo->itemData(6, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"));
    QCOMPARE(combo->currentIndex(), 0);
}

void TestLocationPublish::timeZoneOffsets_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("offset");
    // A zone or suggestion entry gives its offset, e.g. "(UTC-03:30) Newfoundland" gives "-03:30";
    // empty text and No Time give an empty string.
    QTest::newRow("zone") << "(UTC-03:30) Newfoundland" << "-03:30";
    QTest::newRow("computer") << "(UTC+02:00) (Computer time)" << "+02:00";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no time") << "No Time" << "";
}

void TestLocationPublish::timeZoneOffsets()
{
    QFETCH(QString, entry);
    QFETCH(QString, offset);
    QCOMPARE(Dialogs::LocationPublish::timeZoneOffset(entry), offset);
}

void TestLocationPublish::daylightSaving_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("adjusted");
    QTest::addColumn<bool>("valid");
    // One hour is added in either direction: +02:00 becomes +03:00, -05:00 becomes -04:00, and
    // -01:00 becomes -00:00 with its sign kept. An offset without a sign is unreadable; it logs
    // the failure and gives what the last row pins.
    QTest::newRow("east") << "+02:00" << "+03:00" << true;
    QTest::newRow("west") << "-05:00" << "-04:00" << true;
    QTest::newRow("half hour") << "-03:30" << "-02:30" << true;
    QTest::newRow("to zero keeps the sign") << "-01:00" << "-00:00" << true;
    QTest::newRow("unreadable") << "02:00" << "01" << false;
}

void TestLocationPublish::daylightSaving()
{
    QFETCH(QString, offset);
    QFETCH(QString, adjusted);
    QFETCH(bool, valid);
    TestSupport::Environment environment;
    QCOMPARE(Dialogs::LocationPublish::daylightSavingOffset(offset), adjusted);
    // The log line marks an unreadable offset, and the valid rows must not produce it.
    QCOMPARE(environment.logs().contains("hours.exactMatch( timeZone ) failed"), !valid);
}

void TestLocationPublish::manualControlsSelectManual()
{
    TestSupport::Environment environment;
    Form form;
    form.show();
    // Typing into the region switches to manual without a click on its button. Choosing a time
    // zone does the same, even right after automatic was clicked.
    QTest::keyClicks(form.regionEdit, "Lab");
    QVERIFY(form.manualLocation->isChecked());

    form.autoLocation->click();
    form.timeComboBox->setCurrentIndex(form.indexOf("(UTC+05:30)"));
    QVERIFY(form.manualLocation->isChecked());
    QVERIFY(form.dstCheckBox->isEnabled());
    form.timeComboBox->setCurrentIndex(0);
    QVERIFY(!form.dstCheckBox->isEnabled());
}

void TestLocationPublish::publishNeedsSomethingByHand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withTimeZone");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing") << "" << false << false;
    // Spaces alone count as nothing, while a time zone alone is enough.
    QTest::newRow("blank") << "   " << false << false;
    QTest::newRow("text") << "Lab" << false << true;
    QTest::newRow("time zone") << "" << true << true;
}

void TestLocationPublish::publishNeedsSomethingByHand()
{
    QFETCH(QString, text);
    QFETCH(bool, withTimeZone);
    QFETCH(bool, enabled);
    TestSupport::Environment environment;
    Form form;
    form.show();
    form.manualLocation->click();
    form.regionEdit->setText(text);
    if (withTimeZone)
        form.timeComboBox->setCurrentIndex(form.indexOf("(UTC+01:00)"));
    QCOMPARE(form.setLocationButton->isEnabled(), enabled);
}

void TestLocationPublish::publishingManualStoresItUnadjusted()
{
    TestSupport::Environment environment;
    Form form;
    form.dialog->locationsReceived(located("Helsinki", QString(), "FINLAND", "+02:00"), Info());
    form.show();
    // Blanks at either end are dropped and the inner run is collapsed: "  Home   office " is sent
    // and stored as "Home office".
    form.regionEdit->setText("  Home   office ");
    form.timeComboBox->setCurrentIndex(form.indexOf("(UTC-05:00)"));
    form.dstCheckBox->click();
    // With daylight saving ticked, -05:00 becomes -04:00 in the Info sent, while the settings keep
    // the -05:00 chosen, which the next showing offers as last used.
    QCOMPARE(form.dialog->getManualLocationInfo().timeZone, QString("-04:00"));
    form.alwaysAskCheckbox->setChecked(false);
    form.setLocationButton->click();

    QCOMPARE(form.locationChanged.count(), 1);
    const QList<QVariant> arguments = form.locationChanged.last();
    QCOMPARE(form.lastLocation().manualLocation, QString("Home office"));
    QCOMPARE(form.lastLocation().timeZone, QString("-04:00"));
    // Argument 1 is true for a manual publish and false in the automatic test. Argument 2 is true
    // here, with the always-ask box cleared, and false in the refusal test, where the box stays
    // ticked.
    QCOMPARE(arguments.at(1).toBool(), true);
    QCOMPARE(arguments.at(2).toBool(), true);
    QCOMPARE(userSetting(Key::LocationPublishLastManualLocation).toString(), QString("Home office"));
    QCOMPARE(userSetting(Key::LocationPublishLastTimezone).toString(), QString("-05:00"));
    QCOMPARE(userSetting(Key::LocationPublishManuallyPublished).toBool(), true);
    QCOMPARE(userSetting(Key::LocationPublishLastReceivedIpAddress).toString(), QString("198.51.100.23"));

    // Reset for the next showing.
    QVERIFY(!form.dialog->isVisible());
    QVERIFY(!form.dstCheckBox->isChecked());
    QVERIFY(form.autoLocation->isChecked());
    QVERIFY(form.regionEdit->text().isEmpty());
    QCOMPARE(form.timeComboBox->currentIndex(), 0);

    // The next showing suggests and selects the time zone last used.
    form.show();
    QCOMPARE(form.timeComboBox->currentText(), QString("(UTC-05:00) (Last used)"));
    QCOMPARE(form.regionEdit->text(), QString("Home office"));
}

void TestLocationPublish::publishingAutomaticKeepsTheManualEntry()
{
    TestSupport::Environment environment;
    writeUserSettings({{Key::LocationPublishLastManualLocation, "Lab"}, {Key::LocationPublishLastTimezone, "+01:00"}});
    Form form;
    const Info automatic = located("Austin", "TX", "UNITED STATES", "-06:00");
    form.dialog->locationsReceived(automatic, Info());
    form.show();
    form.setLocationButton->click();

    // The automatic Info is passed on whole, address included. The stored manual entry and zone
    // stay as written, so a later manual choice still finds them.
    QCOMPARE(form.lastLocation(), automatic);
    QCOMPARE(form.lastLocation().ipAddress, automatic.ipAddress);
    QCOMPARE(form.locationChanged.last().at(1).toBool(), false);
    QCOMPARE(userSetting(Key::LocationPublishManuallyPublished).toBool(), false);
    QCOMPARE(userSetting(Key::LocationPublishLastReceivedIpAddress).toString(), QString("198.51.100.23"));
    QCOMPARE(userSetting(Key::LocationPublishLastManualLocation).toString(), QString("Lab"));
    QCOMPARE(userSetting(Key::LocationPublishLastTimezone).toString(), QString("+01:00"));
}

void TestLocationPublish::noLocationSendsAnEmptyRefusal()
{
    TestSupport::Environment environment;
    Form form;
    form.dialog->locationsReceived(located("Helsinki", QString(), "FINLAND"), Info());
    form.show();
    form.regionEdit->setText("Lab");
    form.clearLocationButton->click();

    QCOMPARE(form.locationChanged.count(), 1);
    // Refusing sends an Info with nothing in it, even with Helsinki received and Lab typed. The
    // invalid QVariants below show that neither setting was written.
    QCOMPARE(form.lastLocation(), Info());
    QVERIFY(form.lastLocation().ipAddress.isEmpty());
    QCOMPARE(form.locationChanged.last().at(2).toBool(), false);
    QVERIFY(!userSetting(Key::LocationPublishManuallyPublished).isValid());
    QVERIFY(!userSetting(Key::LocationPublishLastReceivedIpAddress).isValid());
    QVERIFY(!form.dialog->isVisible());
}

void TestLocationPublish::closingOnlyHides()
{
    TestSupport::Environment environment;
    Form form;
    QPointer<Dialogs::LocationPublish> guard(form.dialog.get());
    form.show();
    form.regionEdit->setText("Lab");
    form.timeComboBox->setCurrentIndex(form.indexOf("(UTC+01:00)"));
    form.dstCheckBox->setChecked(true);
    // close() returns false, so the close was refused. Delivering pending deferred deletes then
    // shows the dialog was not scheduled for deletion either, or guard would be null.
    QVERIFY(!form.dialog->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QVERIFY(!form.dialog->isVisible());
    QCOMPARE(form.locationChanged.count(), 0);
    QVERIFY(!form.dstCheckBox->isChecked());
    QVERIFY(form.regionEdit->text().isEmpty());
    QVERIFY(form.autoLocation->isChecked());
}

void TestLocationPublish::languageChangeKeepsTheDialogsTexts()
{
    TestSupport::Environment environment;
    Form form;
    form.dialog->locationsReceived(located("Helsinki", QString(), "FINLAND"), Info());
    form.show();
    // A LanguageChange with no translator installed: both labels must keep the received place, and
    // the first time entry its text.
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(form.dialog.get(), &languageChange);
    QCOMPARE(form.locationToPublish->text(), QString("Location to be published: Helsinki, FINLAND  "));
    QCOMPARE(form.autoLocation->text(), QString("Use automatic location: Helsinki, FINLAND  "));
    QCOMPARE(form.timeComboBox->itemText(0), QString("No Time"));
}

// White as the other service dialogs, not the plain style's grey: the brand's button
// publishes, a grey one publishes nothing; the place's hint is a hint's grey.
void TestLocationPublish::drawnAsTheOtherServiceDialogs()
{
    TestSupport::Environment environment;
    QML::Style style;
    Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.dialog.get()));
    const QImage window = form.dialog->grab().toImage();
    // The dialog's background is sampled three pixels in from its lower left corner.
    QCOMPARE(window.pixelColor(3, window.height() - 3), style.color("whiteBackground"));
    const auto face = [](QWidget* button) {
        const QImage drawn = button->grab().toImage();
        // One pixel per button, at its middle column and four rows down.
        return drawn.pixelColor(drawn.width() / 2, 4);
    };
    QCOMPARE(face(form.setLocationButton), style.color("defaultButton"));
    QCOMPARE(face(form.clearLocationButton), style.color("listSecondLineText"));
    // The empty place's hint is lighter than a value typed in.
    QVERIFY(form.regionEdit->text().isEmpty());
    const QImage field = form.regionEdit->grab().toImage();
    // Scans the left half of the field, skipping four columns at its edge, for the darkest grey;
    // it must be the placeholder colour's grey.
    int darkest = 255;
    for (int y = 0; y < field.height(); ++y) {
        for (int x = 4; x < field.width() / 2; ++x)
            darkest = qMin(darkest, qGray(field.pixel(x, y)));
    }
    QCOMPARE(darkest, qGray(style.color("inputFieldPlaceholder").rgb()));
}

// Each control in its own place, inside the dialog and whole: a control the layout left out
// lies over another at the dialog's corner, and a text cut short reads as another.
void TestLocationPublish::everyControlHasAPlaceOfItsOwn()
{
    TestSupport::Environment environment;
    QML::Style style;
    Form form;
    form.dialog->locationsReceived(located("Helsinki", QString(), "FINLAND", "+02:00"), Info());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.dialog.get()));
    // Long texts wrap: the dialog keeps within the size it may take.
    QVERIFY(form.dialog->width() <= 800 && form.dialog->height() <= 600);
    QList<QWidget*> controls;
    // Eleven controls, so 55 pairs are checked for overlap below.
    for (const char* name : {"label", "autoLocation", "manualLocation", "regionEdit", "timeComboBox", "dstCheckBox",
                             "alwaysAskCheckbox", "line", "locationToPublish", "setLocationButton",
                             "clearLocationButton"})
        controls << form.child<QWidget>(name);
    const QRect inside = form.dialog->rect();
    for (int i = 0; i < controls.size(); ++i) {
        const QWidget* control = controls.at(i);
        // Each rectangle is taken in dialog coordinates, so controls in nested layouts compare
        // alike.
        const QRect place(control->mapTo(form.dialog.get(), QPoint(0, 0)), control->size());
        QVERIFY2(inside.contains(place), qPrintable(control->objectName()));
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // A wrapping label needs the height its width calls for; any other label needs its
            // size hint in both directions, or its text is cut.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            QVERIFY2(label->height() >= needed && (label->wordWrap() || label->width() >= label->sizeHint().width()),
                     qPrintable(label->objectName()));
        }
        for (int j = i + 1; j < controls.size(); ++j) {
            const QWidget* other = controls.at(j);
            const QRect otherPlace(other->mapTo(form.dialog.get(), QPoint(0, 0)), other->size());
            QVERIFY2(!place.intersects(otherPlace),
                     qPrintable(control->objectName() + " lies over " + other->objectName()));
        }
    }
}

// QTEST_MAIN makes the application before any test function, so the startup function has run and
// the window guards' timers can start.
QTEST_MAIN(TestLocationPublish)
#include "tst_location_publish.moc"
