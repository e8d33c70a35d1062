/*
 * Data-driven Qt Test cases for Utils::StringHelper: each `*_data` slot builds a table, and the
 * slot with the same name runs once per row, fetching the columns by name and comparing them with
 * the helper's output. The tests cover byte-size text, removing seconds from time formats, the
 * current time at a UTC offset, code-to-text lookups, event type names, and switching a native
 * window's stay-on-top flag on and off.
 */
#include "Utils/string_helper.h"
#include "support/test_environment.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

using Utils::StringHelper;

class StringHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void sizeText_data();
    void sizeText();
    void removeSeconds_data();
    void removeSeconds();
    void utcOffset_data();
    void utcOffset();
    void codeTexts_data();
    void codeTexts();
    void eventTypeName();
    void stayOnTop();
};

// The rows pin the unit thresholds. Below 1024 the count is printed as it is, in B; from 1024 up
// it is divided and shown with one decimal. So 1048575 / 1024 = 1023.999 rounds to "1024.0 KB"
// without moving up to MB. GB is the largest unit, so 5 TB gives 5 * 1024 = "5120.0 GB".
void StringHelperTest::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 B";
    QTest::newRow("negative") << qint64(-5) << "-5 B";
    QTest::newRow("1023") << qint64(1023) << "1023 B";
    QTest::newRow("1024") << qint64(1024) << "1.0 KB";
    QTest::newRow("1536") << qint64(1536) << "1.5 KB";
    QTest::newRow("just below MB") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("1 MB") << qint64(1048576) << "1.0 MB";
    QTest::newRow("1073741823") << qint64(1073741823) << "1024.0 MB";
    QTest::newRow("1 GB") << qint64(1073741824) << "1.0 GB";
    QTest::newRow("5 TB") << qint64(5) * 1024 * 1073741824 << "5120.0 GB";
}

void StringHelperTest::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(StringHelper::sizeText(bytes), text);
}

// The seconds field is removed together with the separator in front of it ("h.mm.s" becomes
// "h.mm"), and a trailing AP is kept. When seconds come first, the separator after them stays, so
// "ss:HH" becomes ":HH".
void StringHelperTest::removeSeconds_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("24 hours") << "HH:mm:ss" << "HH:mm";
    QTest::newRow("12 hours") << "h:mm:ss AP" << "h:mm AP";
    QTest::newRow("single s") << "h.mm.s" << "h.mm";
    QTest::newRow("no seconds") << "HH:mm" << "HH:mm";
    QTest::newRow("seconds first") << "ss:HH" << ":HH";
}

void StringHelperTest::removeSeconds()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(StringHelper::removeSeconds(format), expected);
}

// An offset of the form [+|-]HH:MM becomes seconds: "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
// An unsigned offset counts as positive. Malformed text and the empty string both give 0, which is
// plain UTC.
void StringHelperTest::utcOffset_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("seconds");
    QTest::newRow("minus") << "-05:30" << -(5 * 3600 + 30 * 60);
    QTest::newRow("plus") << "+05:30" << 5 * 3600 + 30 * 60;
    QTest::newRow("unsigned") << "05:30" << 5 * 3600 + 30 * 60;
    QTest::newRow("zero") << "+00:00" << 0;
    QTest::newRow("garbage") << "-5h" << 0;
    QTest::newRow("empty") << "" << 0;
}

void StringHelperTest::utcOffset()
{
    QFETCH(QString, offset);
    QFETCH(int, seconds);
    // Reading UTC before and after the call brackets the helper's own clock read, so the check
    // needs no fixed time and still holds if a second passes during the call.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime result = StringHelper::currentTimeAtUtcOffset(offset);
    const QDateTime after = QDateTime::currentDateTimeUtc();

    // The result must carry Qt::LocalTime, while its date and time fields hold UTC shifted by the
    // offset.
    QCOMPARE(result.timeSpec(), Qt::LocalTime);
    // Only the label changed: read the clock value back as UTC.
    const QDateTime clock(result.date(), result.time(), Qt::UTC);
    // For example, with offset "+05:30" and a 'before' time of 10:00:00 UTC, the clock must read
    // 15:30:00 or later.
    QVERIFY(clock >= before.addSecs(seconds));
    QVERIFY(clock <= after.addSecs(seconds));
}

void StringHelperTest::codeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each row's text is computed here, while the table is built, so codeTexts only has to compare
    // two ready strings and a failure is reported under the row name.
    const auto row = [](const char* name, const QString& text, const QString& expected) {
        QTest::newRow(name) << text << expected;
    };
    // The rows check both listed codes and the fallback for unlisted ones. Some lookups return
    // "Unknown ..." text for an unlisted code, while videoProfileLevelName and conferenceErrorText
    // return an empty string.
    row("credentials 2", StringHelper::credentialsTypeName(2), "Marlowane (Vyx)");
    row("credentials 3", StringHelper::credentialsTypeName(3), "Unknown credentials type");
    row("video 31", StringHelper::videoProfileLevelName(31), "HD");
    row("video 21", StringHelper::videoProfileLevelName(21), "");
    row("phone 280", StringHelper::phoneNumberTypeNames().value(280), "Mobile");
    row("service 8", StringHelper::supplementaryServiceName(8),
        "Terminating Identification Restriction");
    row("service 10", StringHelper::supplementaryServiceName(10), "Unknown service");
    // The expected text holds a non-ASCII character written as UTF-8 bytes, so fromUtf8 is needed
    // for it to compare equal.
    row("service 16", StringHelper::supplementaryServiceName(16),
        QString::fromUtf8("Barring of Outgoing International Calls \xe2\x80\x93 ex Home Country"));
    row("service 19", StringHelper::supplementaryServiceName(19), "Corvantium Remote Office");
    row("service -1", StringHelper::supplementaryServiceName(-1), "Unknown service");
    row("share join 409", StringHelper::shareJoinErrorText(409),
        "You are already in the share. Please log out from your other clients. ( 409 )");
    row("share join 500", StringHelper::shareJoinErrorText(500), "Error joining share. ( 500 )");
    row("share start", StringHelper::shareStartErrorText(7), "Error starting share. ( 7 )");
    row("share initiate", StringHelper::shareInitiateErrorText(3),
        "Error initiating share. ( 3 )");
    row("conference 4", StringHelper::conferenceErrorText(4), "");
    row("conference 110649", StringHelper::conferenceErrorText(110649),
        "Client encountered an error when trying to add participant. Maximum participant count "
        "reached.");
    // These rows probe the ends of each range. 400 and 499 give the authentication text, 500 and
    // 599 the service text, and 399 and 600, just outside both ranges, fall back to "Login
    // failed".
    row("registration 499", StringHelper::registrationErrorText(499),
        "Register Failed. Please check your authentication information and try again. If the "
        "problem still exists, please contact the service provider");
    row("registration 500", StringHelper::registrationErrorText(500),
        "Service is temporary having problems. Please try again later.");
    row("registration 400", StringHelper::registrationErrorText(400),
        "Register Failed. Please check your authentication information and try again. If the "
        "problem still exists, please contact the service provider");
    row("registration 599", StringHelper::registrationErrorText(599),
        "Service is temporary having problems. Please try again later.");
    row("registration 600", StringHelper::registrationErrorText(600), "Login failed");
    row("registration 399", StringHelper::registrationErrorText(399), "Login failed");
    row("call 604", StringHelper::callFailureText(604), "Please check the number and try again.");
    row("call 501", StringHelper::callFailureText(501), "Request not acceptable.");
    row("call 503", StringHelper::callFailureText(503), "Contact unavailable.");
    row("call 487", StringHelper::callFailureText(487),
        "The user you are calling is unavailable, please try again later.");
    row("call 500", StringHelper::callFailureText(500),
        "Request could not be completed. Please try again later.");
    row("message 484", StringHelper::messageFailureText(484),
        "Failed to send message: 484 (Contact doesn't exist)");
    row("message 603", StringHelper::messageFailureText(603),
        "Failed to send message: 603 (Contact is busy)");
    row("message 503", StringHelper::messageFailureText(503),
        "Failed to send message: 503 (Please try again later)");
}

void StringHelperTest::codeTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void StringHelperTest::eventTypeName()
{
    QCOMPARE(StringHelper::eventTypeName(QEvent::LanguageChange),
             QStringLiteral("LanguageChange"));
    QCOMPARE(StringHelper::eventTypeName(QEvent::MouseButtonPress),
             QStringLiteral("MouseButtonPress"));
    // A value that is no QEvent::Type gives a null QString, not placeholder text.
    QCOMPARE(StringHelper::eventTypeName(-42), QString());
}

void StringHelperTest::stayOnTop()
{
    // Declared first so that, in reverse destruction order, it outlives both widgets.
    TestSupport::Environment env;
    QWidget shown;
    shown.move(120, 80);
    shown.show();
    // Waiting for exposure ensures the native window exists and is mapped before its flags change.
    // The position is read only afterwards, since the platform may adjust it on showing.
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    const QPoint position = shown.pos();

    // The helper receives only the native id, yet the checks read the QWidget's own flags, so the
    // helper must find the widget from its WId. Switching the flag must not hide the window or
    // move it.
    QVERIFY(StringHelper::setStayOnTop(shown.winId(), true));
    QVERIFY(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(shown.isVisible());
    QCOMPARE(shown.pos(), position);

    QVERIFY(StringHelper::setStayOnTop(shown.winId(), false));
    QVERIFY(!shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(shown.isVisible());

    QWidget hidden;
    // winId() creates a native window for a widget that was never shown; the flag is then set
    // without showing it.
    QVERIFY(StringHelper::setStayOnTop(hidden.winId(), true));
    QVERIFY(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!hidden.isVisible());

    // A zero WId matches no window, and the helper reports this by returning false.
    QVERIFY(!StringHelper::setStayOnTop(WId(0), true));
}

QTEST_MAIN(StringHelperTest)
#include "tst_string_helper.moc"
