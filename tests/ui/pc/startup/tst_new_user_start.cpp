// A user who starts the program for the first time: the end-user agreement comes before
// anything else, and the login window waits for its answer.
#include "libqml/components/eula/eula_dialog.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/window/qml_view.h"
#include "support/application_test.h"

#include <QTest>

class NewUserStartTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void theAgreementComesFirst();
};

void NewUserStartTest::theAgreementComesFirst()
{
    QML::EulaDialog* agreement = QML::EulaDialog::existing();
    QVERIFY(agreement);
    QTRY_VERIFY(agreement->isVisible());
    QVERIFY(!m_App.loginWindow() || !m_App.loginWindow()->isVisible());

    // Accepted, it gives way to the login window.
    QVERIFY(QMetaObject::invokeMethod(agreement->view()->rootObject(), "agree"));
    QVERIFY(QMetaObject::invokeMethod(agreement->view()->rootObject(), "agree"));
    QTRY_VERIFY(m_App.loginWindow() && m_App.loginWindow()->isVisible());
}

int main(int argc, char** argv)
{
    TestSupport::ApplicationRun run(argc, argv, TestSupport::ApplicationRun::User::New);
    NewUserStartTest test(run.application(), run.environment());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_new_user_start.moc"
