// Times and dates on a German system while the program speaks another language: the
// system's formats, the chosen language's words.
#include "Utils/string_helper.h"
#include "libqml/items/qml_helper.h"

#include <QApplication>
#include <QLocale>
#include <QtTest>

class SystemTimeFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readAsTheSystemWritesThem_data();
    void readAsTheSystemWritesThem();

private:
    QLocale m_Default;
};

void SystemTimeFormatsTest::initTestCase()
{
    // As if the English texts had brought their own formats along.
    m_Default = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void SystemTimeFormatsTest::cleanupTestCase()
{
    QLocale::setDefault(m_Default);
}

void SystemTimeFormatsTest::readAsTheSystemWritesThem_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    const QML::QmlHelper helper;
    const QDateTime march4(QDate(2026, 3, 4), QTime(17, 37, 47));
    const QDateTime todayEvening(QDate::currentDate(), QTime(18, 42, 13));
    QTest::newRow("a time, without its seconds") << Utils::StringHelper::timeToString(QTime(18, 42, 13)) << "18:42";
    QTest::newRow("a time before ten") << Utils::StringHelper::timeToString(QTime(9, 5)) << "09:05";
    QTest::newRow("the time of a date") << helper.formatTime(march4) << "17:37";
    QTest::newRow("date and time, day first") << helper.formatDateTime(march4) << "04.03.26 17:37";
    QTest::newRow("a history entry of another day") << helper.formatHistoryEntryTime(march4) << "04.03.26 17:37";
    QTest::newRow("a history entry of yesterday")
        << helper.formatHistoryEntryTime(todayEvening.addDays(-1))
        << todayEvening.addDays(-1).date().toString("dd.MM.yy") + " 18:42";
    QTest::newRow("a history entry of today, in the program's words")
        << helper.formatHistoryEntryTime(todayEvening) << "Today, 18:42";
}

void SystemTimeFormatsTest::readAsTheSystemWritesThem()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

int main(int argc, char* argv[])
{
    // The system's locale is read once, from the environment, when first asked for.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qunsetenv("LANGUAGE");
    QApplication application(argc, argv);
    SystemTimeFormatsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system_time_formats.moc"
