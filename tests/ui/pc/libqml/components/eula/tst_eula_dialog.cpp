/*
 * Drives the licence agreement dialog through its QML scene and checks how it answers. Each test
 * starts from init, which builds a fresh test environment, takes the dialog's shared instance,
 * requires its scene loaded and shows it; cleanup deletes that instance so the next instance()
 * call builds a new one. Buttons are pressed by calling the scene's agree, cancel and
 * answerConfirmation functions through invokeMethod, and answers are counted by a QSignalSpy on
 * licenceAccepted. AgreementTranslator, installed while an instance is built, supplies a
 * sixty-paragraph agreement so the text overflows its frame.
 */
#include "libqml/components/eula/eula_dialog.h"

#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "libqml/window/qml_view.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTranslator>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The agreement text arrives as the translation of "EULA".
class AgreementTranslator : public QTranslator
{
public:
    // Answers only the source text "EULA", with paragraphs numbered 1 to 60, each followed by a
    // blank line; every other string gets a null QString, which tells Qt this translator has no
    // translation for it.
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(sourceText, "EULA") != 0)
            return QString();
        QString text;
        for (int paragraph = 1; paragraph <= 60; ++paragraph)
            text += QStringLiteral("%1. The licensee shall read this paragraph.\n\n").arg(paragraph);
        return text;
    }

    // The translator loads no file, so it reports itself non-empty.
    bool isEmpty() const override { return false; }
};

} // namespace

// The agreement is a single window: every test starts with none.
class EulaDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneWindowWithItsTitle();
    void acceptsOnlyOnTheSecondAgree();
    void firstAgreeShowsTheEndOfTheAgreement();
    void cancelConfirmation_data();
    void cancelConfirmation();
    void closingFromTheFrameRefuses();
    void agreementStaysInItsFrame();
    void anAgreementIsOnlyAskedForWhenThereIsOne();

private:
    // Valid only while m_Dialog lives: a test that deletes the dialog must take a new instance
    // before calling this.
    QQuickItem* scene() const { return m_Dialog->view()->rootObject(); }

    QScopedPointer<TestSupport::Environment> m_Env;
    // A QPointer reads null once the dialog is deleted elsewhere, so cleanup's delete of a dialog
    // a test already deleted is a no-op.
    QPointer<QML::EulaDialog> m_Dialog;
};

void EulaDialogTest::initTestCase()
{
    QmlTestSetup::prepare();
    // oneWindowWithItsTitle expects productName() to return this application name.
    QCoreApplication::setApplicationName("Telvarion");
}

void EulaDialogTest::init()
{
    m_Env.reset(new TestSupport::Environment);
    m_Dialog = QML::EulaDialog::instance();
    // A failing check here ends init, and the test function is skipped.
    QVERIFY(m_Dialog->isLoaded());
    m_Dialog->show();
}

void EulaDialogTest::cleanup()
{
    // Deleting the shared instance lets the next test's instance() build a fresh dialog.
    delete m_Dialog.data();
    m_Env.reset();
}

void EulaDialogTest::oneWindowWithItsTitle()
{
    QCOMPARE(QML::EulaDialog::instance(), m_Dialog.data());
    QCOMPARE(m_Dialog->windowTitle(), QString("End User License Agreement"));
    QCOMPARE(m_Dialog->minimumSize(), QSize(625, 450));
    QCOMPARE(m_Dialog->productName(), QString("Telvarion"));
    // With the first dialog gone, instance() must build another; it is deleted here because
    // m_Dialog is now null and cleanup would not reach it.
    delete m_Dialog.data();
    QML::EulaDialog* another = QML::EulaDialog::instance();
    QVERIFY(another);
    delete another;
}

void EulaDialogTest::acceptsOnlyOnTheSecondAgree()
{
    QSignalSpy answer(m_Dialog, &QML::EulaDialog::licenceAccepted);
    // The first "I Agree" does not accept: no answer and the dialog stays open.
    QMetaObject::invokeMethod(scene(), "agree");
    QCOMPARE(answer.count(), 0);
    QVERIFY(m_Dialog->isVisible());

    // The second press answers true once and hides the dialog.
    QMetaObject::invokeMethod(scene(), "agree");
    QCOMPARE(answer.count(), 1);
    QCOMPARE(answer.at(0).at(0).toBool(), true);
    QVERIFY(!m_Dialog->isVisible());
    // Closed already: a further close must not answer again.
    m_Dialog->close();
    QCOMPARE(answer.count(), 1);
}

void EulaDialogTest::firstAgreeShowsTheEndOfTheAgreement()
{
    // The dialog from init was built without the translator; a new one is built while it is
    // installed so it takes the long agreement text.
    delete m_Dialog.data();
    AgreementTranslator translator;
    QCoreApplication::installTranslator(&translator);
    m_Dialog = QML::EulaDialog::instance();
    m_Dialog->show();
    // The checks below run after removal, so they rely on the text the scene took in while it was
    // shown.
    QCoreApplication::removeTranslator(&translator);

    auto* agreement = scene()->findChild<QQuickItem*>("agreement");
    QVERIFY(agreement);
    // Sixty paragraphs are taller than the view, which starts at the top.
    QVERIFY(agreement->property("contentHeight").toReal() > agreement->height());
    QVERIFY(!agreement->property("atYEnd").toBool());

    QSignalSpy answer(m_Dialog, &QML::EulaDialog::licenceAccepted);
    // The first press scrolls to the end instead of answering.
    QMetaObject::invokeMethod(scene(), "agree");
    QVERIFY(agreement->property("atYEnd").toBool());
    QCOMPARE(answer.count(), 0);
}

void EulaDialogTest::cancelConfirmation_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");

    // Button 0 confirms the cancel: the dialog closes and answers false; button 1 keeps it open
    // with no answer.
    QTest::newRow("Yes") << 0 << true;
    QTest::newRow("No") << 1 << false;
}

void EulaDialogTest::cancelConfirmation()
{
    QFETCH(int, button);
    QFETCH(bool, closes);

    QSignalSpy answer(m_Dialog, &QML::EulaDialog::licenceAccepted);
    QMetaObject::invokeMethod(scene(), "cancel");
    // Cancel first asks for confirmation instead of closing.
    QVERIFY(scene()->property("confirming").toBool());

    QMetaObject::invokeMethod(scene(), "answerConfirmation", Q_ARG(QVariant, button));
    QVERIFY(!scene()->property("confirming").toBool());
    QCOMPARE(m_Dialog->isVisible(), !closes);
    QCOMPARE(answer.count(), closes ? 1 : 0);
    if (closes)
        QCOMPARE(answer.at(0).at(0).toBool(), false);
}

void EulaDialogTest::closingFromTheFrameRefuses()
{
    QSignalSpy answer(m_Dialog, &QML::EulaDialog::licenceAccepted);
    // One "I Agree" is not yet an acceptance.
    QMetaObject::invokeMethod(scene(), "agree");
    // Closing after a single agree answers false exactly once.
    m_Dialog->close();
    QCOMPARE(answer.count(), 1);
    QCOMPARE(answer.at(0).at(0).toBool(), false);
}

// The agreement is longer than its frame: what does not fit is scrolled to, never drawn over
// the window below the frame.
void EulaDialogTest::agreementStaysInItsFrame()
{
    delete m_Dialog.data();
    AgreementTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The guard removes the translator on every exit from this function, including a failed check.
    const auto removed = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    m_Dialog = QML::EulaDialog::instance();
    m_Dialog->show();
    // The view must be drawn before its pixels are read.
    QVERIFY(QTest::qWaitForWindowExposed(m_Dialog));
    auto* agreement = scene()->findChild<QQuickItem*>("agreement");
    QVERIFY(agreement->property("contentHeight").toReal() > agreement->height());
    const QRectF frame = agreement->parentItem()->mapRectToScene(QRectF(QPointF(), agreement->parentItem()->size()));
    const qreal buttonsLeft = scene()->findChild<QQuickItem*>("agreeButton")->mapToScene(QPointF()).x();
    // The area from 2 pixels under the frame to the scene's bottom, from the frame's left edge to
    // 4 pixels before the agree button; for a frame with left 10 and bottom 300, the button at x
    // 400 and a scene 450 high, that is x 10, y 302, width 386, height 148.
    const QRectF below(frame.left(), frame.bottom() + 2, buttonsLeft - 4 - frame.left(),
                       scene()->height() - frame.bottom() - 2);
    QCOMPARE(SceneItems::darkPixels(m_Dialog->view(), below), 0);
}

// The agreement comes with the program's translations; a program without them has none to
// ask a new user to accept.
void EulaDialogTest::anAgreementIsOnlyAskedForWhenThereIsOne()
{
    // Without the translator no "EULA" translation exists; removing it brings back the same
    // answer.
    QVERIFY(!QML::EulaDialog::hasAgreement());
    AgreementTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QVERIFY(QML::EulaDialog::hasAgreement());
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(!QML::EulaDialog::hasAgreement());
}

QTEST_MAIN(EulaDialogTest)
#include "tst_eula_dialog.moc"
