/*
 * Tests QComboBoxQmlAdapter and its login variant, QML items that each own a widget combo box. The
 * widget is parented to the QML::View and follows the item's position, visibility and focus. Its
 * style sheets are read from StyleSettings, with %%...%% placeholders filled in from QML::Style.
 * init writes two sheets into the environment's data folder and then loads combo_boxes.qml, whose
 * root offers adapters as the properties "plain", "login" and "commWin". cleanup destroys the view
 * before restoring Style's defaults, so the next test sees unchanged colours and fonts.
 */
#include "libqml/items/combo_box.h"
#include "libqml/items/combo_box_qml_adapter.h"
#include "libqml/utils/style.h"
#include "libqml/window/qml_view.h"

#include "../qml_test_setup.h"
#include "support/test_environment.h"

#include <Kivo/Settings.h>

#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QRegularExpression>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QQuickItem>
#include <QTimer>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the QObject held by a root property and casts it. The result is null if the property is
// absent or holds something else.
QML::QComboBoxQmlAdapter* adapter(const QML::View& view, const char* name)
{
    return qobject_cast<QML::QComboBoxQmlAdapter*>(view.rootObject()->property(name).value<QObject*>());
}

void writeStyleSheets(const QString& folder)
{
    // The path is set before the Settings object is opened, so the sheets land in the given
    // folder.
    Kivo::Settings::setPath(Kivo::Settings::StyleSettings, folder);
    Kivo::Settings sheets(Kivo::Settings::StyleSettings);
    // The placeholders name a Style colour and a Style font. The tests check they come back
    // replaced by the current values.
    sheets.setValue(QML::QComboBoxQmlAdapter::CssKey, "QComboBox { color: %%colors:historyTabActive%%; }");
    sheets.setValue(QML::QLoginComboBoxQmlAdapter::CssKey, "QComboBox { font-family: %%font:defaultFontFamily%%; }");
    sheets.sync();
}

} // namespace

class ComboBoxQmlAdapterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void styleSheets();
    void widgetFollowsTheItem();
    void findText_data();
    void findText();
    void setItemsKeepsTypedText();
    void rightClickAndFocusKeysStayInTheWidget();
    void emptyListHasNothingToDropDown();
    void separatorsStandBetweenEntries();

private:
    QScopedPointer<TestSupport::Environment> m_Env;
    QScopedPointer<QML::View> m_View;
};

void ComboBoxQmlAdapterTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void ComboBoxQmlAdapterTest::init()
{
    m_Env.reset(new TestSupport::Environment);
    writeStyleSheets(m_Env->dataPath());
    // The sheets are written before the scene loads, so the first sheets the adapters show are
    // these.
    m_View.reset(new QML::View);
    m_View->setSource(QUrl(QStringLiteral("qrc:/qmlitems/combo_boxes.qml")));
    QVERIFY(m_View->rootObject());
    m_View->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_View.data()));
}

void ComboBoxQmlAdapterTest::cleanup()
{
    m_View.reset();
    // Style is one shared instance that styleSheets changes, so its defaults are restored after
    // every test.
    QML::Style::instance()->setDefaults();
    m_Env.reset();
}

void ComboBoxQmlAdapterTest::styleSheets()
{
    QML::QComboBoxQmlAdapter* plain = adapter(*m_View, "plain");
    QML::QComboBoxQmlAdapter* login = adapter(*m_View, "login");
    QVERIFY(plain && login);

    // The plain box reads and fills in its sheet but keeps the platform look.
    QCOMPARE(plain->baseCss(), QStringLiteral("QComboBox { color: #f78f1e; }"));
    QVERIFY(plain->comboBox()->styleSheet().isEmpty());
    QCOMPARE(login->comboBox()->styleSheet(),
             QStringLiteral("QComboBox { color: #f78f1e; }QComboBox { font-family: Arial; }"));
    QCOMPARE(login->comboBox()->objectName(), QStringLiteral("userNameCombo"));
    QVERIFY(login->editable());
    QCOMPARE(login->comboBox()->completer()->caseSensitivity(), Qt::CaseSensitive);
    QVERIFY(!plain->editable());
    QVERIFY(plain->comboBox()->objectName().isEmpty());

    // A Style change reapplies the login sheet at once, colour and font alike, while plain only
    // updates its baseCss.
    QML::Style::instance()->setColor(QStringLiteral("historyTabActive"), QStringLiteral("#123456"));
    QCOMPARE(login->comboBox()->styleSheet(),
             QStringLiteral("QComboBox { color: #123456; }QComboBox { font-family: Arial; }"));
    QML::Style::instance()->setFontFamily(QStringLiteral("Courier"));
    QVERIFY(login->comboBox()->styleSheet().endsWith(QStringLiteral("font-family: Courier; }")));
    QVERIFY(plain->comboBox()->styleSheet().isEmpty());
    QCOMPARE(plain->baseCss(), QStringLiteral("QComboBox { color: #123456; }"));

    // Without a sheet of the theme's own the user-name box takes the base sheet alone.
    {
        Kivo::Settings sheets(Kivo::Settings::StyleSettings);
        // The block ends this Settings object before loadCss reads the sheets again.
        sheets.remove(QML::QLoginComboBoxQmlAdapter::CssKey);
    }
    login->loadCss();
    QCOMPARE(login->comboBox()->styleSheet(), QStringLiteral("QComboBox { color: #123456; }"));

    // The shipped theme gives it the look of the login fields around it.
    QTemporaryDir theme;
    // The theme's style file is copied as style.ini into a temporary folder that becomes the style
    // path. The checks look for: a sheet starting with the border rule, the quoted font, no
    // unfilled placeholder, and an arrow image whose resource path exists. The path is then
    // pointed back at the environment's folder.
    QVERIFY(QFile::copy(QStringLiteral(TEST_THEME_STYLE), theme.filePath(QStringLiteral("style.ini"))));
    Kivo::Settings::setPath(Kivo::Settings::StyleSettings, theme.path());
    login->loadCss();
    const QString shipped = login->comboBox()->styleSheet();
    QVERIFY(shipped.startsWith(QStringLiteral("QComboBox { border: none;")));
    QVERIFY(shipped.contains(QStringLiteral("font-family: \"Courier\"")));
    QVERIFY(!shipped.contains(QStringLiteral("%%")));
    // Captures the resource path, starting with ':', inside url(...).
    const QRegularExpression image(QStringLiteral("image: url\\((:[^)]+)\\)"));
    const QRegularExpressionMatch arrow = image.match(shipped);
    QVERIFY(arrow.hasMatch());
    QVERIFY(QFile::exists(arrow.captured(1)));
    Kivo::Settings::setPath(Kivo::Settings::StyleSettings, m_Env->dataPath());

    // Reloading must not pile up pop-up views either.
    QML::QComboBoxQmlAdapter* commWin = adapter(*m_View, "commWin");
    QVERIFY(qobject_cast<QListView*>(commWin->comboBox()->view()));
    QCOMPARE(commWin->comboBox()->findChildren<QListView*>().size(), 1);
}

void ComboBoxQmlAdapterTest::widgetFollowsTheItem()
{
    QML::QComboBoxQmlAdapter* login = adapter(*m_View, "login");
    QML::ComboBox* box = login->comboBox();
    QCOMPARE(box->parentWidget(), m_View.data());
    // The widget starts at the geometry the scene gives the item. Moving the item or hiding it
    // moves or hides the widget.
    QCOMPARE(box->geometry(), QRect(10, 60, 150, 24));
    QVERIFY(box->isVisible());

    login->setPosition(QPointF(40, 70));
    QCOMPARE(box->geometry(), QRect(40, 70, 150, 24));
    login->setVisible(false);
    QVERIFY(!box->isVisible());
    login->setVisible(true);
    QVERIFY(box->isVisible());

    // Deleting the adapter also removes its widget, possibly on a later event loop pass, so the
    // guard is polled until it turns null.
    QPointer<QML::ComboBox> guard(box);
    delete login;
    QTRY_VERIFY(guard.isNull());
}

void ComboBoxQmlAdapterTest::findText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    // Matching is by the whole entry, ignoring case. "Bob" finds "bob" at 2 and "ALICE" finds 0.
    // "ali" is only a prefix and the empty text matches nothing, so both give −1.
    QTest::newRow("exact") << "Bob" << 2;
    QTest::newRow("other case") << "ALICE" << 0;
    QTest::newRow("prefix only") << "ali" << -1;
    QTest::newRow("longer text") << "alice smith" << 1;
    QTest::newRow("empty") << "" << -1;
}

void ComboBoxQmlAdapterTest::findText()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QML::QComboBoxQmlAdapter* plain = adapter(*m_View, "plain");
    plain->setItems({QStringLiteral("Alice"), QStringLiteral("Alice Smith"), QStringLiteral("bob")});
    QCOMPARE(plain->findText(text), index);
}

void ComboBoxQmlAdapterTest::setItemsKeepsTypedText()
{
    QML::QComboBoxQmlAdapter* login = adapter(*m_View, "login");
    QSignalSpy textChanged(login, &QML::QComboBoxQmlAdapter::textChanged);
    // setItems replaces the list but leaves the typed text "car" in place, and textChanged carried
    // that text when it was set.
    login->setItems({QStringLiteral("alice"), QStringLiteral("bob")});
    login->setText(QStringLiteral("car"));
    QCOMPARE(textChanged.last().first().toString(), QStringLiteral("car"));
    login->setItems({QStringLiteral("dave"), QStringLiteral("erin")});
    QCOMPARE(login->text(), QStringLiteral("car"));
    QCOMPARE(login->getCount(), 2);
    QCOMPARE(login->getItemText(1), QStringLiteral("erin"));
}

void ComboBoxQmlAdapterTest::rightClickAndFocusKeysStayInTheWidget()
{
    QML::QComboBoxQmlAdapter* login = adapter(*m_View, "login");
    QML::ComboBox* box = login->comboBox();
    // The user name is typed into the login window's box.
    login->setEditable(true);
    QVERIFY(box->lineEdit());
    bool menuShown = false;
    // A menu that did open would block in its own loop; close it and remember.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&menuShown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    closer.start(0);
    QSignalSpy asked(box, &QML::ComboBox::contextMenuRequested);
    // The event goes first to the combo box and then to its line edit. Each must emit
    // contextMenuRequested and show no menu, hence the count of 2.
    for (QWidget* target : {static_cast<QWidget*>(box), static_cast<QWidget*>(box->lineEdit())}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        // The text field's own menu, had it come, would be on the screen by now.
        for (QWidget* window : QApplication::topLevelWidgets())
            menuShown = menuShown || (qobject_cast<QMenu*>(window) && window->isVisible());
    }
    QCoreApplication::processEvents();
    QVERIFY(!menuShown);
    QCOMPARE(asked.count(), 2);
    // Typing goes into the field as typed, and asks for no menu.
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("al"));
    QCOMPARE(box->lineEdit()->text(), QStringLiteral("al"));
    QCOMPARE(asked.count(), 2);

    QSignalSpy focus(login, &QML::QComboBoxQmlAdapter::focusChanged);
    QSignalSpy tab(login, &QML::QComboBoxQmlAdapter::keyTab);
    QSignalSpy backtab(login, &QML::QComboBoxQmlAdapter::keyBacktab);
    // The window is activated so the widget can really take keyboard focus when the item's focus
    // is set.
    m_View->activateWindow();
    login->setProperty("focus", true);
    QVERIFY(box->hasFocus());
    QVERIFY(focus.count() >= 1);
    QCOMPARE(focus.last().first().toBool(), true);
    // Tab and Backtab come out as the adapter's keyTab and keyBacktab signals, and focus stays in
    // the widget.
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(box, Qt::Key_Backtab);
    QCOMPARE(tab.count(), 1);
    QCOMPARE(backtab.count(), 1);
    QVERIFY(box->hasFocus());
}

void ComboBoxQmlAdapterTest::emptyListHasNothingToDropDown()
{
    QML::QComboBoxQmlAdapter* login = adapter(*m_View, "login");
    QML::ComboBox* box = login->comboBox();
    QStringListModel names;
    // With an empty model hasItems is false and showPopup shows nothing. Filling the model turns
    // it true and the popup appears, polled since showing can take an event loop pass. Emptying
    // the model makes it false again.
    login->setModel(&names);
    QCOMPARE(box->property("hasItems"), QVariant(false));
    box->showPopup();
    QVERIFY(!box->view()->isVisible());

    // A remembered name gives the list something to show.
    names.setStringList({"alice@demo.telvarion.net"});
    QCOMPARE(box->property("hasItems"), QVariant(true));
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    QCOMPARE(box->view()->model()->index(0, 0).data().toString(), QString("alice@demo.telvarion.net"));
    box->hidePopup();
    names.setStringList({});
    QCOMPARE(box->property("hasItems"), QVariant(false));
}

void ComboBoxQmlAdapterTest::separatorsStandBetweenEntries()
{
    QML::QComboBoxQmlAdapter* plain = adapter(*m_View, "plain");
    QML::ComboBox* box = plain->comboBox();
    box->clear();
    box->addItems({"One", "Two"});
    // The separator goes between "One" and "Two" as an extra entry, marked with the
    // AccessibleDescriptionRole value QComboBox uses for separators.
    plain->insertSeparator(1);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QString("One"));
    QCOMPARE(box->itemData(1, Qt::AccessibleDescriptionRole).toString(), QString("separator"));
    QCOMPARE(box->itemText(2), QString("Two"));
}

QTEST_MAIN(ComboBoxQmlAdapterTest)
#include "tst_combo_box_qml_adapter.moc"
