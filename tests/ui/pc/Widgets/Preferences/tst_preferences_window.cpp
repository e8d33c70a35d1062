/*
 * Qt Test suite for the preferences window and the page widget inside it, driven as a user would
 * through clicks, keys, closes and translators. Each test builds a fresh test environment, opens a
 * window through PreferencesWindow::create or builds the page directly, then finds controls by
 * object name and checks them. RecordingWatcher logs the notifications a save sends.
 * BracketTranslator rewrites every text, and ConnectorModel supplies add-in rows. Rhythm,
 * defaultsOf and rhythmOf compare each layout's margins and spacings with the style's.
 * initTestCase must run first, since later tests need the QML setup and the theme resource it
 * registers.
 */
#include "Dialogs/preferences_window.h"
#include "Widgets/Preferences/credential_widget.h"

#include "../../libqml/qml_test_setup.h"
#include "Utils/preferences_watcher.h"
#include "common/constants.h"
#include "preferences_fixture.h"
#include "ui/pc/libqml/scene_items.h"
#include "support/installed_language.h"
#include "support/test_environment.h"
#include "support/user_settings.h"

#include <Kivo/ApiProvider/ConnectorData.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Settings.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QStyle>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRadioButton>
#include <QResource>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

using Dialogs::PreferencesWindow;
using Kivo::ApiProvider::ConnectorData;
using Widgets::PreferencesWidget;

using ConfigItems = QHash<int, QVariant>;

// Lets QMargins be a column type for QTest::addColumn and QFETCH in the layout rows.
Q_DECLARE_METATYPE(QMargins)

namespace {

// Notes when the program hears of a save, and what the handlers had stored by then.
class RecordingWatcher : public Preferences::Watcher
{
    Q_OBJECT

public:
    // Notification names in arrival order, so a test can compare the whole sequence: {"changed"}
    // after OK, empty after any cancel.
    QStringList journal;
    // Read from the user settings inside changed(), so it holds what was stored at the moment of
    // the notification, not what is stored later.
    QVariant playbackDeviceAtChange;

public slots:
    // Logs the notification, then snapshots the playback device; the order lets a test prove the
    // handlers saved before the watcher was told.
    void changed() override
    {
        journal << "changed";
        playbackDeviceAtChange = TestSupport::userSetting(Constants::SettingsKey::AudioDuringACallDevice);
    }
    // Logged under its own name, so an unexpected call shows up as an extra entry in the journal
    // comparison.
    void qualityDetectionEnabled() override { journal << "quality"; }
};

// Every text of the program in brackets, as a stand-in for another language.
class BracketTranslator : public QTranslator
{
public:
    // Qt sends no LanguageChange event for a translator that reports itself empty, so this returns
    // false to make the page retranslate.
    bool isEmpty() const override { return false; }
    // Ignores context, disambiguation and plural count; only the source text matters here.
    QString translate(const char*, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // "OK" becomes "[OK]"; a "%1" in the source survives, so the caller can still fill it
        // after translation, as the add-ins check box shows.
        return QString("[%1]").arg(QString::fromUtf8(sourceText));
    }
};

// A connector list as the client API hands it out: one connector object per row.
class ConnectorModel : public QStandardItemModel
{
public:
    // The role name "connector" is how QML delegates reach the ConnectorData object in each row.
    ConnectorModel() { setItemRoleNames({{ConnectorData::ObjectRole, "connector"}}); }

    // Appends one row per call, so each call raises the row count by one and emits the model's
    // row-insertion signals.
    void add(const QString& name)
    {
        auto* item = new QStandardItem;
        // The connector is parented to the model, so it lives as long as the model and is deleted
        // with it.
        item->setData(QVariant::fromValue<QObject*>(new ConnectorData(name, "Vendor", "A desk phone", "1.0", this)),
                      ConnectorData::ObjectRole);
        appendRow(item);
    }
};

// Searches only the descendants of the "settingsEditorButtons" widget, by shown text, so a
// translated label must be passed exactly as shown, e.g. "[OK]". Returns nullptr when no button
// matches, which followsTheLanguage uses as a truth value.
QPushButton* barButton(const QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChild<QWidget*>("settingsEditorButtons")->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Object names in tab order; unlike tab texts they do not change with the language, and removed
// tabs are simply absent.
QStringList tabNames(const QTabWidget* tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->widget(i)->objectName();
    return names;
}

// The signed-in account's own credentials, nothing stored for its services: the page offers
// the directory's and the web collaboration's, empty.
void storeSignIn(Kivo::Utils::Credentials::CredentialsManager& store)
{
    Kivo::Utils::Credentials::UserCredentials alice("alice@demo.telvarion.net");
    // Slot 0 holds the account's own credentials, keyed by the same user name.
    alice.setData(0, Kivo::Utils::Credentials::CredentialsData("alice@demo.telvarion.net"));
    store.updateCredentials(alice);
    // Marks this user name as the last login, so the page treats it as the signed-in account.
    store.setLastLoginUsername("alice@demo.telvarion.net");
}

// A layout's margins and spacings, -1 where the style gives them.
struct Rhythm
{
    // Margins in left, top, right, bottom order; -1 in a field means the expectation leaves it to
    // the style.
    QMargins margins;
    // -1 for a box layout that runs vertically, where rhythmOf reports no horizontal spacing.
    int horizontal = -1;
    int vertical = -1;
};

// What the layout's own widget, or the layout around it, gives where the form sets nothing.
Rhythm defaultsOf(const QLayout* layout)
{
    // The layout's parent widget supplies the style and is passed to pixelMetric, so
    // widget-specific styling counts.
    const QWidget* owner = layout->parentWidget();
    const QStyle* style = owner->style();
    // Only the top-level layout of a widget gets the style's margins; a nested layout gets zero
    // margins in Qt, hence 0 when onWidget is false.
    const bool onWidget = owner->layout() == layout;
    const auto metric = [&](QStyle::PixelMetric pm) { return onWidget ? style->pixelMetric(pm, nullptr, owner) : 0; };
    // Example: a horizontal layout nested inside a group box's layout yields margins (0, 0, 0, 0),
    // but spacings still come from the style.
    return {QMargins(metric(QStyle::PM_LayoutLeftMargin), metric(QStyle::PM_LayoutTopMargin),
                     metric(QStyle::PM_LayoutRightMargin), metric(QStyle::PM_LayoutBottomMargin)),
            style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner),
            style->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, owner)};
}

// A grid reports both spacings. A box layout reports its spacing only along its own direction and
// -1 across it. For example, a vertical box with spacing 2 gives {margins, -1, 2}.
Rhythm rhythmOf(const QLayout* layout)
{
    if (auto* grid = qobject_cast<const QGridLayout*>(layout))
        return {grid->contentsMargins(), grid->horizontalSpacing(), grid->verticalSpacing()};
    auto* box = qobject_cast<const QBoxLayout*>(layout);
    // True for both horizontal directions, whether right-to-left or left-to-right.
    const bool across = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    return {box->contentsMargins(), across ? box->spacing() : -1, across ? -1 : box->spacing()};
}

} // namespace

// QtTest runs the private slots in declaration order; each _data slot feeds rows to the slot of
// the same name.
class PreferencesWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void okSavesOnceBeforeTheWatcher();
    void everyOtherCloseCancelsOnce_data();
    void everyOtherCloseCancelsOnce();
    void okStaysEnabledWhateverHandlersReport();
    void cannotShrinkBelowThePage();
    void followsTheLanguage();
    void helpContextIsTheCurrentTab();
    void formAsBuilt();
    void signedOutOffersGeneralAndProxyOnly();
    void startTab_data();
    void startTab();
    void configurationRemovesTabs_data();
    void configurationRemovesTabs();
    void addinsListFollowsTheConnectors();
    void teamTelephonyOnlyWithWatchedLines();
    void proxySettings_data();
    void proxySettings();
    void layoutsAsTheFormGivesThem_data();
    void layoutsAsTheFormGivesThem();
    void noDefaultButton();
    void okThenCancelAtTheRight();
    void opensAtThePagesSizeAndScrollsToEveryControl_data();
    void opensAtThePagesSizeAndScrollsToEveryControl();
    void controlsAtTheirGroupsMargins_data();
    void controlsAtTheirGroupsMargins();
    void everyChoiceSavedIsShownByTheNextWindow_data();
    void everyChoiceSavedIsShownByTheNextWindow();
};

void PreferencesWindowTest::initTestCase()
{
    // Runs once before every other slot, since the QML views in later tests need this setup.
    QmlTestSetup::prepare();
    // The theme images, such as the add-in expander icons, come from this resource; a failed
    // registration fails the run here.
    QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
}

void PreferencesWindowTest::okSavesOnceBeforeTheWatcher()
{
    TestSupport::Environment env;
    SignedInPage signedIn;
    RecordingWatcher watcher;
    // Opens signed in on the audio tab, with the recording watcher passed as the first argument.
    QPointer<PreferencesWindow> window =
        PreferencesWindow::create(&watcher, signedIn.session(), nullptr, PreferencesWidget::AudioTab, nullptr, false, nullptr);
    window->show();
    // Spies on the window's own signals; the close tests spy on the page's instead.
    QSignalSpy saved(window.data(), &PreferencesWindow::saveSettings);
    QSignalSpy cancelled(window.data(), &PreferencesWindow::cancelSettings);

    auto* playback = window->findChild<QComboBox*>("playbackSelect");
    // Down moves the playback list to its next entry; the comparison pins which simulated device
    // that is.
    QTest::keyClick(playback, Qt::Key_Down);
    QCOMPARE(playback->currentText(), QString("Speakers (Simulated)"));
    // OK is clicked only after the change, so the save carries the new device.
    QTest::mouseClick(barButton(window, "OK"), Qt::LeftButton);

    QCOMPARE(saved.count(), 1);
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(watcher.journal, QStringList({"changed"}));
    // The page's handlers had stored the device when the watcher heard of the save.
    QCOMPARE(watcher.playbackDeviceAtChange.toByteArray(), QByteArray("sim-out-speakers"));
    // OK closes and deletes the window; QTRY_VERIFY polls, so the deletion may complete after the
    // click returns.
    QTRY_VERIFY(!window);
}

void PreferencesWindowTest::everyOtherCloseCancelsOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Esc") << "escape";
    // Closing a second time must not emit a second cancel.
    QTest::newRow("closed twice, as by signing in and Cancel") << "twice";
}

void PreferencesWindowTest::everyOtherCloseCancelsOnce()
{
    QFETCH(QString, how);
    TestSupport::Environment env;
    RecordingWatcher watcher;
    // No session passed, so the window opens signed out.
    QPointer<PreferencesWindow> window = PreferencesWindow::create(&watcher, nullptr, nullptr, 0, nullptr, false, nullptr);
    auto* page = window->findChild<PreferencesWidget*>("preferencesWidget");
    // Watches the page, not the window, so a cancel emitted twice on its way through would be
    // counted twice.
    QSignalSpy cancelled(page, &PreferencesWidget::cancelSettings);
    QSignalSpy saved(page, &PreferencesWidget::saveSettings);
    window->show();
    window->activateWindow();
    // Waiting for activation makes the close and Escape reach this window.
    QVERIFY(QTest::qWaitForWindowActive(window));

    if (how == "cancel") {
        QTest::mouseClick(barButton(window, "Cancel"), Qt::LeftButton);
    } else if (how == "close") {
        // What the window manager does for the close box.
        window->windowHandle()->close();
    } else if (how == "escape") {
        // Escape goes to the tab widget, a child inside the page, so the row covers Escape pressed
        // inside the page rather than only on the window.
        QTest::keyClick(window->findChild<QTabWidget*>("preferencesTabs"), Qt::Key_Escape);
    } else {
        window->close();
        window->close();
    }
    // Exactly one cancel for each way of closing, including the double close.
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(saved.count(), 0);
    // A cancel must not reach the watcher at all.
    QVERIFY(watcher.journal.isEmpty());
    QTRY_VERIFY(!window);
}

void PreferencesWindowTest::okStaysEnabledWhateverHandlersReport()
{
    TestSupport::Environment env;
    // Owned by unique_ptr and never shown, so it is deleted at the end of the scope.
    std::unique_ptr<PreferencesWindow> window(PreferencesWindow::create(nullptr, nullptr, nullptr, 0, nullptr, false, nullptr));
    // Emitted by hand, as a handler would, to check that the window ignores it for OK.
    emit window->findChild<PreferencesWidget*>("preferencesWidget")->enableSave(false);
    QVERIFY(barButton(window.get(), "OK")->isEnabled());
}

void PreferencesWindowTest::cannotShrinkBelowThePage()
{
    TestSupport::Environment env;
    std::unique_ptr<PreferencesWindow> window(PreferencesWindow::create(nullptr, nullptr, nullptr, 0, nullptr, false, nullptr));
    // The minimum equals the page's size, which formAsBuilt pins at 585 x 550.
    QCOMPARE(window->minimumSize(), QSize(585, 550));
    window->show();
    // The request is smaller than the minimum, so Qt clamps it and the size stays at least 585 x
    // 550.
    window->resize(300, 200);
    QVERIFY(window->width() >= 585 && window->height() >= 550);
}

void PreferencesWindowTest::followsTheLanguage()
{
    TestSupport::Environment env;
    SignedInPage signedIn;
    std::unique_ptr<PreferencesWindow> window(
        PreferencesWindow::create(nullptr, signedIn.session(), nullptr, 0, nullptr, false, nullptr));
    auto* page = window->findChild<PreferencesWidget*>("preferencesWidget");
    QSignalSpy languageChanged(page, &PreferencesWidget::languageChanged);

    BracketTranslator translator;
    // Installing the translator posts a LanguageChange; the page answers with exactly one
    // languageChanged.
    QCoreApplication::installTranslator(&translator);
    // QTRY_COMPARE polls because the language change arrives through the event loop.
    QTRY_COMPARE(languageChanged.count(), 1);
    // All texts are read while the translator is installed.
    const QString addins = window->findChild<QCheckBox*>("enableAPIProvider")->text();
    const QString tab = window->findChild<QTabWidget*>("preferencesTabs")->tabText(0);
    const QString title = window->windowTitle();
    const bool buttons = barButton(window.get(), "[OK]") && barButton(window.get(), "[Cancel]");
    // Removed before any comparison can fail and return early, so the bracketed texts cannot leak
    // into later tests.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(title, QString("[Preferences]"));
    QVERIFY(buttons);
    QCOMPARE(tab, QString("[General]"));
    // The application name is filled into %1 after translation, so it stays outside the brackets.
    QCOMPARE(addins, QString("[Allow 3rd party applications to access %1]").arg(QCoreApplication::applicationName()));
    QVERIFY(page->languageChangeProperty().isEmpty());
}

void PreferencesWindowTest::helpContextIsTheCurrentTab()
{
    TestSupport::Environment env;
    std::unique_ptr<PreferencesWindow> window(PreferencesWindow::create(nullptr, nullptr, nullptr, 0, nullptr, false, nullptr));
    // Signed out, the window opens on the proxy tab even for start 0, so the help context starts
    // as "Proxy".
    QCOMPARE(window->helpContext(), QString("Proxy"));
    window->findChild<QTabWidget*>("preferencesTabs")->setCurrentIndex(0);
    // Switching tabs alone changes the context; nothing else is refreshed in between.
    QCOMPARE(window->helpContext(), QString("General"));
}

void PreferencesWindowTest::formAsBuilt()
{
    TestSupport::Environment env;
    SignedInPage signedIn;
    // The page is built signed in with its default start tab.
    PreferencesWidget* page = signedIn.open();
    auto* tabs = signedIn.find<QTabWidget>("preferencesTabs");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    // All six tabs are present in form order when every item is offered.
    QCOMPARE(texts, QStringList({"General", "Audio", "Video", "Credentials", "Proxy", "Add-ins"}));
    QCOMPARE(tabs->currentWidget()->objectName(), QString("generalTab"));
    QCOMPARE(page->size(), QSize(585, 550));
    // The trailing space is part of the compared text.
    QCOMPARE(signedIn.find<QCheckBox>("enableCallToHandler")->text(), QString("Enable click-to-call "));
    // Compared literally, placeholder included.
    QCOMPARE(signedIn.find<QCheckBox>("useDefaultRingDevice")->text(), QString("Use <Device> as default ring device"));
    QVERIFY(!signedIn.find<QPushButton>("previewSoundEvent")->isEnabled());
    auto* events = signedIn.find<QListWidget>("soundEventsWidget");
    QCOMPARE(events->count(), 2);
    QCOMPARE(events->item(0)->text(), QString("Incoming Call"));
    QCOMPARE(events->item(1)->text(), QString("Incoming Message"));
    // The offscreen screen is 600 pixels tall: the list keeps the form's height.
    QCOMPARE(events->minimumHeight(), 75);
    QCOMPARE(events->maximumHeight(), 75);
    // Nothing beyond the form: the scroll area keeps its frame, the list and the ring
    // signal's Play the policies of their kinds, and the recording row holds the label, the
    // level and Test alone.
    QCOMPARE(signedIn.find<QScrollArea>("scrollArea")->frameShape(), QScrollArea().frameShape());
    QCOMPARE(events->sizePolicy(), QListWidget().sizePolicy());
    QCOMPARE(signedIn.find<QPushButton>("previewRingSignal")->sizePolicy(), QPushButton().sizePolicy());
    // Exactly three items: the label, the level and the Test button.
    QCOMPARE(signedIn.find<QLayout>("recordingHeaderLayout")->count(), 3);
}

void PreferencesWindowTest::signedOutOffersGeneralAndProxyOnly()
{
    TestSupport::Environment env;
    // Built directly with null arguments, so signed out, and asked to start on the credentials
    // tab.
    PreferencesWidget page(nullptr, nullptr, PreferencesWidget::CredentialsTab, nullptr, nullptr);
    auto* tabs = page.findChild<QTabWidget*>("preferencesTabs");
    // The credentials tab is disabled when signed out, so the page falls back to the proxy tab.
    QCOMPARE(tabs->currentWidget()->objectName(), QString("proxyTab"));
    // Signed out, all six tabs stay in the widget; only their enabled state changes.
    QCOMPARE(tabs->count(), 6);
    for (int i = 0; i < tabs->count(); ++i) {
        const QString name = tabs->widget(i)->objectName();
        // Only the general and proxy tabs may be enabled.
        QCOMPARE(tabs->isTabEnabled(i), name == "generalTab" || name == "proxyTab");
    }
    // General-tab groups that need an account are hidden.
    for (const char* group : {"confirmationsBox", "miscellaneousBox", "teamTelephonyOptionsBox"})
        QVERIFY2(page.findChild<QGroupBox*>(group)->isHidden(), group);
    // These groups stay visible when signed out.
    for (const char* group : {"LanguageBox", "clientSettingsBox", "loggingBox"})
        QVERIFY2(!page.findChild<QGroupBox*>(group)->isHidden(), group);
}

void PreferencesWindowTest::startTab_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("addins");
    QTest::addColumn<QString>("current");
    // Start indexes follow the form's tab order.
    QTest::newRow("Audio") << 1 << true << "audioTab";
    QTest::newRow("Add-ins") << 5 << true << "addinsTab";
    // Index 5 names the add-ins tab; with add-ins off that tab is removed, and the page lands on
    // the proxy tab.
    QTest::newRow("Add-ins removed: its neighbour") << 5 << false << "proxyTab";
    // Out-of-range indexes, above or below, fall back to the first tab.
    QTest::newRow("7") << 7 << true << "generalTab";
    QTest::newRow("-1") << -1 << true << "generalTab";
}

void PreferencesWindowTest::startTab()
{
    QFETCH(int, start);
    QFETCH(bool, addins);
    QFETCH(QString, current);
    TestSupport::Environment env;
    // The hash sets configuration items for the session, here only whether add-ins are offered.
    SignedInPage signedIn({{SignedInPage::AddinsEnabled, addins}});
    signedIn.open(start);
    QCOMPARE(signedIn.find<QTabWidget>("preferencesTabs")->currentWidget()->objectName(), current);
}

void PreferencesWindowTest::configurationRemovesTabs_data()
{
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<bool>("addinSettings");
    const QStringList all = {"generalTab", "audioTab", "videoTab", "credentialsTab", "proxyTab", "addinsTab"};
    // Copies the full list and drops one name, so each row states only what it removes.
    auto without = [&all](const QString& tab) {
        QStringList tabs = all;
        tabs.removeAll(tab);
        return tabs;
    };
    QTest::newRow("everything offered") << ConfigItems() << all << true;
    QTest::newRow("no video") << ConfigItems{{SignedInPage::VideoEnabled, false}} << without("videoTab") << true;
    QTest::newRow("no audio") << ConfigItems{{SignedInPage::AudioEnabled, false}} << without("audioTab") << true;
    // Without add-ins the tab goes, and the add-in settings group would be hidden if it were
    // checked.
    QTest::newRow("no add-ins, no Outlook")
        << ConfigItems{{SignedInPage::AddinsEnabled, false}} << without("addinsTab") << false;
    // With add-ins off but the calendar offered, every tab stays; the add-ins tab then shows the
    // calendar group instead of the add-in settings.
    QTest::newRow("Outlook only")
        << ConfigItems{{SignedInPage::AddinsEnabled, false}, {SignedInPage::OutlookCalendar, true}, {6, true}}
        << all << false;
}

void PreferencesWindowTest::configurationRemovesTabs()
{
    QFETCH(ConfigItems, items);
    QFETCH(QStringList, tabs);
    QFETCH(bool, addinSettings);
    TestSupport::Environment env;
    // The Outlook calendar is offered once its switch exists, with the presence it needs.
    TestSupport::writeUserSettings({{Constants::SettingsKey::OutlookCalendarEnabled, false}});
    SignedInPage signedIn(items);
    signedIn.open();
    QCOMPARE(tabNames(signedIn.find<QTabWidget>("preferencesTabs")), tabs);
    // The groups are checked only where the add-ins tab exists.
    if (tabs.contains("addinsTab")) {
        QCOMPARE(!signedIn.find<QGroupBox>("addinSettingsBox")->isHidden(), addinSettings);
        // With no connector model passed, the manage group stays hidden in every row.
        QCOMPARE(!signedIn.find<QGroupBox>("manageAddinsBox")->isHidden(), false);
        // The calendar group is shown exactly when the add-in settings group is hidden.
        QCOMPARE(!signedIn.find<QGroupBox>("outlookBox")->isHidden(), !addinSettings);
    }
}

void PreferencesWindowTest::addinsListFollowsTheConnectors()
{
    TestSupport::Environment env;
    SignedInPage signedIn;
    ConnectorModel connectors;
    // Opens on the add-ins tab with an empty connector model.
    PreferencesWidget* page = signedIn.open(PreferencesWidget::AddinsTab, &connectors);
    auto* box = signedIn.find<QGroupBox>("manageAddinsBox");
    // An empty model hides the manage group.
    QVERIFY(box->isHidden());

    // The first row shows the group at once; no polling is needed.
    connectors.add("Desk phone");
    QVERIFY(!box->isHidden());
    auto* view = signedIn.find<QQuickWidget>("manageAddinsWidget");
    // The QML view must load without errors before its items are searched.
    QCOMPARE(view->status(), QQuickWidget::Ready);
    QCOMPARE(view->rootObject()->property("useAcceptanceButtons").toBool(), false);
    // The page exposes the very model it was given, not a copy.
    QCOMPARE(page->property("addinsModel").value<QAbstractItemModel*>(), &connectors);

    // Each row's "Enabled" box is in sight at the row's right without opening the row, and
    // a click on it answers for the add-in.
    auto* connector = qobject_cast<ConnectorData*>(
        connectors.index(0, 0).data(ConnectorData::ObjectRole).value<QObject*>());
    // The state is set before the delegate is searched, so the box starts checked.
    connector->setState(ConnectorData::Accepted);
    QQuickItem* enabled = nullptr;
    // Polls until the delegate's item exists in the scene.
    QTRY_VERIFY((enabled = SceneItems::named(view->rootObject(), "enabledBox")));
    QVERIFY(enabled->isVisible());
    QVERIFY(enabled->property("checked").toBool());
    // Its top-right corner in scene coordinates must lie in the right half of the view and not
    // beyond its edge.
    const QPointF corner = enabled->mapToScene(QPointF(enabled->width(), 0));
    QVERIFY(corner.x() > view->width() / 2);
    QVERIFY(corner.x() <= view->width());
    // One click rejects the add-in and unchecks the box; a second click accepts it again.
    SceneItems::click(view, enabled);
    QCOMPARE(connector->state(), ConnectorData::Rejected);
    QVERIFY(!enabled->property("checked").toBool());
    SceneItems::click(view, enabled);
    QCOMPARE(connector->state(), ConnectorData::Accepted);

    // The row opens and closes on its expander, drawn from the resources.
    QQuickItem* expander = SceneItems::named(view->rootObject(), "expander");
    QVERIFY(expander && expander->isVisible());
    QCOMPARE(expander->property("status").toInt(), 1); // Image.Ready
    QVERIFY(expander->property("source").toUrl().toString().endsWith("/tree_expand.png"));
    // The vendor line is hidden until the row is expanded.
    QQuickItem* vendor = SceneItems::withText(view->rootObject(), "Vendor Name: " + connector->vendor());
    QVERIFY(vendor && !vendor->isVisible());
    SceneItems::click(view, expander);
    // Polls because the expansion may take effect after the click returns.
    QTRY_VERIFY(vendor->isVisible());
    // The image changes on expansion and must again be loaded from the resource.
    QVERIFY(expander->property("source").toUrl().toString().endsWith("/tree_collapse.png"));
    QCOMPARE(expander->property("status").toInt(), 1);

    // Removing the last row hides the group again.
    connectors.removeRow(0);
    QVERIFY(box->isHidden());
}

void PreferencesWindowTest::teamTelephonyOnlyWithWatchedLines()
{
    TestSupport::Environment env;
    // No watched lines, so the team telephony group is hidden.
    SignedInPage alone;
    alone.open();
    QVERIFY(alone.find<QGroupBox>("teamTelephonyOptionsBox")->isHidden());

    SignedInPage watching;
    // One watched line is enough to show the group.
    watching.watchLines({"bob@demo.telvarion.net"});
    watching.open();
    QVERIFY(!watching.find<QGroupBox>("teamTelephonyOptionsBox")->isHidden());
    // Its ring signal list belongs to the sounds of the page.
    QVERIFY(watching.find<QComboBox>("teamTelephonyRingSelect")->count() > 0);
    // Only the page with watched lines fills the ring list; the other's stays empty.
    QCOMPARE(alone.find<QComboBox>("teamTelephonyRingSelect")->count(), 0);
}

void PreferencesWindowTest::proxySettings_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("fieldsEnabled");
    // An invalid QVariant means the key is never written.
    QTest::newRow("none stored") << QVariant() << "noProxy" << false;
    QTest::newRow("no proxy") << QVariant(0) << "noProxy" << false;
    QTest::newRow("system") << QVariant(1) << "systemProxy" << false;
    // Only the client's own proxy enables the address and port fields.
    QTest::newRow("the client's own") << QVariant(2) << "qomxProxy" << true;
    // An unknown type checks no radio button and disables the fields.
    QTest::newRow("unknown") << QVariant(5) << "" << false;
}

void PreferencesWindowTest::proxySettings()
{
    QFETCH(QVariant, type);
    QFETCH(QString, checked);
    QFETCH(bool, fieldsEnabled);
    TestSupport::Environment env;
    {
        namespace Key = Constants::SettingsKey;
        // The writer lives only in this block, so it is gone before the page reads the same
        // settings.
        Kivo::Settings proxy(Kivo::Settings::MediaSettings);
        if (type.isValid())
            proxy.setValue(Key::ProxyType, type);
        proxy.setValue(Key::ProxyHttpServer, "proxy.example.com");
        // One port is stored as a number and one as a string; both must show as the same digits.
        proxy.setValue(Key::ProxyHttpPort, 3128);
        proxy.setValue(Key::ProxyHttpsServer, "secure.example.com");
        proxy.setValue(Key::ProxyHttpsPort, "8443");
    }
    // The proxy is set before signing in, so the page shows it signed out as well.
    PreferencesWidget page(nullptr, nullptr, 0, nullptr, nullptr);
    for (const char* radio : {"noProxy", "systemProxy", "qomxProxy"})
        QCOMPARE(page.findChild<QRadioButton*>(radio)->isChecked(), checked == radio);
    const QStringList values = {"proxy.example.com", "3128", "secure.example.com", "8443"};
    const QStringList fields = {"proxyhostfield", "proxyportfield", "secureproxyhostfield", "secureproxyportfield"};
    for (int i = 0; i < fields.size(); ++i) {
        auto* field = page.findChild<QLineEdit*>(fields.at(i));
        QCOMPARE(field->text(), values.at(i));
        // All four fields follow the same enabled state.
        QCOMPARE(field->isEnabled(), fieldsEnabled);
    }
}

// On every page the groups' controls start at one left edge, and the rows of check boxes
// and radio buttons follow each other at one distance; the window's buttons line up with the pages.
void PreferencesWindowTest::layoutsAsTheFormGivesThem_data()
{
    // Where a layout of the window sets nothing, the style's own margins and spacing hold
    // (-1); a spacing only of the other direction reads -1 too.
    QTest::addColumn<QString>("layout");
    // A -1 in any margin means the style's value for that side.
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    // Every side is left to the style.
    const QMargins none(-1, -1, -1, -1);
    const QMargins six(6, 6, 6, 6);
    // The outer layout sets margins 4, 9, 4, 0 and a horizontal spacing of 0, and leaves vertical
    // spacing to the style.
    QTest::newRow("around the pages") << "horizontalLayout" << QMargins(4, 9, 4, 0) << 0 << -1;
    QTest::newRow("around the tabs") << "horizontalLayout_8" << none << -1 << -1;
    QTest::newRow("language") << "languageLayout" << six << -1 << 2;
    QTest::newRow("log in") << "gridLayout_3" << none << -1 << 0;
    QTest::newRow("confirmations") << "confirmationsLayout" << six << -1 << 2;
    QTest::newRow("miscellaneous") << "miscellaneousLayout" << six << -1 << 2;
    QTest::newRow("logging") << "horizontalLayout_7" << none << -1 << -1;
    QTest::newRow("team telephony") << "teamTelephonyLayout" << none << -1 << -1;
    QTest::newRow("voice playback") << "voicePlaybackLayout" << none << -1 << -1;
    // This layout sets both spacings: 5 across and 2 down.
    QTest::newRow("voice recording") << "voiceRecordingLayout" << none << 5 << 2;
    QTest::newRow("alert signal") << "ringSignalLayout" << none << -1 << -1;
    QTest::newRow("sounds") << "soundLayout" << six << -1 << -1;
    QTest::newRow("video capture") << "videoCaptureLayout" << none << -1 << -1;
    QTest::newRow("video size") << "videoSizeLayout" << six << 2 << 6;
    QTest::newRow("my room") << "myRoomLayout" << none << -1 << -1;
    QTest::newRow("proxy") << "proxyVerticalLayout" << none << -1 << -1;
    QTest::newRow("outlook") << "outlookLayout" << none << -1 << -1;
    // The style's left and right margins, but 0 at top and bottom.
    QTest::newRow("a credential, flush above and below") << "credential" << QMargins(-1, 0, -1, 0) << -1 << -1;
    QTest::newRow("a group of credentials") << "protocols" << none << -1 << -1;
    QTest::newRow("the buttons' bar") << "settingsEditorButtons" << none << -1 << -1;
}

void PreferencesWindowTest::layoutsAsTheFormGivesThem()
{
    QFETCH(QString, layout);
    QFETCH(QMargins, margins);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    TestSupport::Environment env;
    Kivo::Utils::Credentials::CredentialsManager store;
    storeSignIn(store);
    // Signed in with stored credentials, so the credentials tab holds a credential widget.
    SignedInPage signedIn({}, &store);
    // A watched line makes the team telephony layout exist and show.
    signedIn.watchLines({"bob@demo.telvarion.net"});
    std::unique_ptr<PreferencesWindow> window(
        PreferencesWindow::create(nullptr, signedIn.session(), nullptr, 0, nullptr, false, nullptr));
    const QLayout* found = nullptr;
    // The credential layout is reached through its widget; the protocols group and the button bar
    // are widgets whose layouts are taken; every other row names a layout.
    if (layout == "credential")
        found = window->findChild<Preferences::Widgets::CredentialWidget*>()->layout();
    else if (layout == "protocols" || layout == "settingsEditorButtons")
        found = window->findChild<QWidget*>(layout)->layout();
    else
        found = window->findChild<QLayout*>(layout);
    QVERIFY(found);
    // The layout's actual margins and spacings.
    const Rhythm given = rhythmOf(found);
    // What the style gives at this place in the tree.
    const Rhythm style = defaultsOf(found);
    // Replaces any negative expectation with the style's value. Example: for "language", the top
    // margin expects 6 and vertical spacing 2, while horizontal spacing expects -1.
    const auto orStyle = [](int value, int fallback) { return value < 0 ? fallback : value; };
    QCOMPARE(given.margins, QMargins(orStyle(margins.left(), style.margins.left()), orStyle(margins.top(), style.margins.top()),
                                     orStyle(margins.right(), style.margins.right()),
                                     orStyle(margins.bottom(), style.margins.bottom())));
    // Skipped only when both sides are negative, as for a vertical box's horizontal spacing.
    if (given.horizontal >= 0 || horizontal >= 0)
        QCOMPARE(given.horizontal, orStyle(horizontal, style.horizontal));
    if (given.vertical >= 0 || vertical >= 0)
        QCOMPARE(given.vertical, orStyle(vertical, style.vertical));
}

// Return in a field of a page presses nothing: no button of the window is its default.
void PreferencesWindowTest::noDefaultButton()
{
    TestSupport::Environment env;
    SignedInPage signedIn;
    std::unique_ptr<PreferencesWindow> window(
        PreferencesWindow::create(nullptr, signedIn.session(), nullptr, 0, nullptr, false, nullptr));
    // Every push button in the window, including those inside pages, not only the bar's.
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName() + button->text()));
}

// The bar's buttons sit at its right end, OK left of Cancel.
void PreferencesWindowTest::okThenCancelAtTheRight()
{
    TestSupport::Environment env;
    SignedInPage signedIn;
    std::unique_ptr<PreferencesWindow> window(
        PreferencesWindow::create(nullptr, signedIn.session(), nullptr, 0, nullptr, false, nullptr));
    window->show();
    // Geometry is checked only after the window is exposed and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QWidget* bar = window->findChild<QWidget*>("settingsEditorButtons");
    const QRect ok = barButton(window.get(), "OK")->geometry();
    const QRect cancel = barButton(window.get(), "Cancel")->geometry();
    // OK must end strictly before Cancel begins, so they neither overlap nor swap places.
    QVERIFY(ok.right() < cancel.left());
    // Cancel ends flush at the bar's inner right edge, less only the layout's right margin.
    QCOMPARE(cancel.right(), bar->contentsRect().right() - bar->layout()->contentsMargins().right());
    // Both buttons share one row.
    QCOMPARE(ok.top(), cancel.top());
}

// The window opens at the page's size, 585 x 550, in English and in German: what a tab holds
// beyond it scrolls, and every control of every tab can be scrolled into view.
void PreferencesWindowTest::opensAtThePagesSizeAndScrollsToEveryControl_data()
{
    QTest::addColumn<QString>("language");
    // An empty language name installs no translation.
    QTest::newRow("English") << QString();
    QTest::newRow("German") << "de";
}

void PreferencesWindowTest::opensAtThePagesSizeAndScrollsToEveryControl()
{
    QFETCH(QString, language);
    TestSupport::Environment env;
    // Installs the named translation for the lifetime of this object.
    const TestSupport::InstalledLanguage installed(TEST_TRANSLATIONS, language);
    QVERIFY(installed.isValid());
    Kivo::Utils::Credentials::CredentialsManager store;
    storeSignIn(store);
    SignedInPage signedIn({}, &store);
    signedIn.watchLines({"bob@demo.telvarion.net"});
    std::unique_ptr<PreferencesWindow> window(
        PreferencesWindow::create(nullptr, signedIn.session(), nullptr, 0, nullptr, false, nullptr));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Lets pending layout requests run before the size is compared.
    QCoreApplication::processEvents();
    QCOMPARE(window->size(), QSize(585, 550));
    auto* tabs = window->findChild<QTabWidget*>("preferencesTabs");
    auto* area = window->findChild<QScrollArea*>("scrollArea");
    // The viewport rectangle is taken once and used for every tab.
    const QRect seen = area->viewport()->rect();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QTRY_VERIFY(tabs->currentWidget()->isVisible());
        for (QWidget* control : tabs->currentWidget()->findChildren<QWidget*>()) {
            // Skips controls hidden within the tab and those with no focus policy, since such
            // controls cannot be reached with the keyboard.
            if (!control->isVisibleTo(tabs->currentWidget()) || !control->focusPolicy())
                continue;
            // Scrolled to once the tab's layout has settled, it shows where it begins (a field
            // where its text and cursor are), or in part when it is wider than the view.
            const auto scrolledTo = [area, control, &seen] {
                // Zero margins, so the control only has to come into the viewport, not past its
                // edge.
                area->ensureWidgetVisible(control, 0, 0);
                const QRect where(control->mapTo(area->viewport(), QPoint()), control->size());
                // A control wider than the viewport passes if any part of it overlaps; any other
                // must have its top-left corner inside.
                return where.width() > seen.width() ? seen.intersects(where) : seen.contains(where.topLeft());
            };
            // Polled, because scrolling and a tab's layout can settle after the call; the message
            // names the tab and the control.
            QTRY_VERIFY2(scrolledTo(), qPrintable(tabs->tabText(tab) + ": " + control->objectName()));
        }
    }
}

// Each group holds its controls at the margins the form gives it, with no padding of the
// window's own in between.
void PreferencesWindowTest::controlsAtTheirGroupsMargins_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("control");
    QTest::newRow("language") << "generalTab" << "LanguageBox" << "languageSelect";
    QTest::newRow("confirmations") << "generalTab" << "confirmationsBox" << "removeContactConfirmation";
    QTest::newRow("sounds") << "audioTab" << "soundBox" << "soundEventsWidget";
}

void PreferencesWindowTest::controlsAtTheirGroupsMargins()
{
    QFETCH(QString, tab);
    QFETCH(QString, group);
    QFETCH(QString, control);
    TestSupport::Environment env;
    SignedInPage signedIn;
    std::unique_ptr<PreferencesWindow> window(
        PreferencesWindow::create(nullptr, signedIn.session(), nullptr, 0, nullptr, false, nullptr));
    // The tab is chosen before showing, so the control is laid out when the window appears.
    window->findChild<QTabWidget*>("preferencesTabs")->setCurrentWidget(window->findChild<QWidget*>(tab));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const auto* box = window->findChild<QGroupBox*>(group);
    const auto* widget = window->findChild<QWidget*>(control);
    QVERIFY(box && widget);
    // Polls until the chosen tab's contents are shown.
    QTRY_VERIFY(widget->isVisible());
    // Where the program's style puts a control inside a titled group with margins of 6.
    QGroupBox plain(box->title());
    auto* column = new QVBoxLayout(&plain);
    column->setContentsMargins(6, 6, 6, 6);
    auto* first = new QWidget;
    // The first widget's x is where the style places content in such a group.
    column->addWidget(first);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Both positions are in their group's coordinates, so the window around the group does not
    // count.
    QCOMPARE(widget->mapTo(box, QPoint()).x(), first->x());
}

void PreferencesWindowTest::everyChoiceSavedIsShownByTheNextWindow_data()
{
    // Each choice the page saves, clicked into its other state and saved with OK: the next
    // window, a page of its own, shows it so.
    QTest::addColumn<QString>("control");
    // Check boxes and the three proxy radio buttons share one row list.
    for (const char* name : {"autoSignin", "autoStart", "removeContactConfirmation", "historyRecordConfirmation",
                             "deleteChatRoomConfirmation", "locationPublishConfirmation", "enableCallToHandler",
                             "enableLdapSearch", "enableBasicLogging", "showTeamTelephonyWindow",
                             "teamTelephonyWindowAlwaysOnTop", "openTeamTelephonyWindowWhenLineRings",
                             "bringTeamTelephonyWindowToFrontWhenRings", "closeTeamTelephonyWindow",
                             "playTeamTelephonyAlert", "automaticGainControl", "enableOutlookSearch",
                             "enableOutlookCalendar", "enableAPIProvider", "apiAccessConfirmation", "apiAcceptByDefault",
                             "apiRejectByDefault", "noProxy", "systemProxy", "qomxProxy"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void PreferencesWindowTest::everyChoiceSavedIsShownByTheNextWindow()
{
    QFETCH(QString, control);
    TestSupport::Environment env;
    Kivo::Utils::Credentials::CredentialsManager store;
    storeSignIn(store);
    // Every choice offered: project rooms, location, the history store, click-to-call and the
    // directory in the configuration; the Outlook integration and add-in connections answered
    // without asking.
    SignedInPage signedIn({{SignedInPage::OutlookContactSearch, true},
                           {SignedInPage::OutlookCalendar, true},
                           {Constants::ConfigItem::PresenceEnabled, true},
                           {Constants::ConfigItem::ProjectRoomsEnabled, true},
                           {Constants::ConfigItem::CommsDatabase, true},
                           {Constants::ConfigItem::LocationEnabled, true},
                           {387, true},
                           {181, true}},
                          &store);
    // Both integration switches are written as off, so clicking turns them on.
    TestSupport::writeUserSettings(
        {{Constants::SettingsKey::OutlookSearchEnabled, false}, {Constants::SettingsKey::OutlookCalendarEnabled, false}});
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Constants::SettingsKey::ApiConnectionNoConfirmation, true);
    signedIn.watchLines({"bob@demo.telvarion.net"});
    // Each call creates and shows a new window. The first window is watched through a QPointer
    // because OK deletes it; the next is owned.
    const auto open = [&signedIn] {
        auto* window = PreferencesWindow::create(nullptr, signedIn.session(), nullptr, 0, nullptr, false, nullptr);
        window->show();
        return window;
    };
    QPointer<PreferencesWindow> first = open();
    auto* button = first->findChild<QAbstractButton*>(control);
    QVERIFY(button);
    auto* tabs = first->findChild<QTabWidget*>("preferencesTabs");
    // Walks up from the button and selects whichever ancestor is a tab page, so controls nested in
    // groups have their tab shown.
    for (QWidget* page = button; page; page = page->parentWidget()) {
        if (tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    QTRY_VERIFY(button->isVisible());
    // A radio button is chosen from another that was on.
    if (qobject_cast<QRadioButton*>(button) && button->isChecked()) {
        for (QRadioButton* other : button->parentWidget()->findChildren<QRadioButton*>()) {
            if (other != button && other->isEnabled()) {
                // The click lands 5 pixels in from the left edge, at half height.
                QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(5, other->height() / 2));
                break;
            }
        }
        QVERIFY(!button->isChecked());
    }
    // A disabled control could not be clicked, so the message names it.
    QVERIFY2(button->isEnabled(), qPrintable(control));
    // The click must flip the state: off becomes on, on becomes off.
    const bool wanted = !button->isChecked();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
    QCOMPARE(button->isChecked(), wanted);
    QTest::mouseClick(barButton(first, "OK"), Qt::LeftButton);
    // Waits until the first window is gone, so its save has finished before the next window reads
    // the settings.
    QTRY_VERIFY(!first);

    std::unique_ptr<PreferencesWindow> next(open());
    // The new window is built from the saved settings alone and must show the flipped state.
    QCOMPARE(next->findChild<QAbstractButton*>(control)->isChecked(), wanted);
}

// Builds the application object and runs every private slot, each data-driven slot once for each
// of its rows.
QTEST_MAIN(PreferencesWindowTest)
#include "tst_preferences_window.moc"
