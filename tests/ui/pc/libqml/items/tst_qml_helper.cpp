/*
 * Tests the QML-facing helper that turns raw values into display strings, icon paths and colours
 * for the QML scenes. It covers resource and file checks, search-highlight markup, duration and
 * history-date text, whitespace flattening, presence and rule icons, saturation, group names and
 * timeline images. Each data-driven check has a *_data slot that fills the rows and a matching
 * slot that fetches one row per run and compares it with the helper's answer. All slots share one
 * helper instance, and initTestCase prepares the QML test setup before any of them runs.
 */
#include "libqml/items/qml_helper.h"

#include "../qml_test_setup.h"
#include "support/test_environment.h"

#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Services/PresenceRulesData.h>

#include <QtTest>

#include <cmath>

class QmlHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checksResourcesAndFiles();
    void modifyStyle_data();
    void modifyStyle();
    void durations_data();
    void durations();
    void historyDatesReadAsDays_data();
    void historyDatesReadAsDays();
    void stripsWhiteSpace();
    void presenceIcons_data();
    void presenceIcons();
    void presenceRuleIcons_data();
    void presenceRuleIcons();
    void saturatesUpToTheCap();
    void namesGroups();
    void timelineImages();

private:
    // One instance serves every slot, so any state it keeps carries over from one test function to
    // the next.
    QML::QmlHelper m_Helper;
};

void QmlHelperTest::initTestCase()
{
    // Runs once before the first test function, so the shared QML setup is in place before any
    // helper call.
    QmlTestSetup::prepare();
}

void QmlHelperTest::checksResourcesAndFiles()
{
    // Provides the data directory the file checks use.
    TestSupport::Environment env;
    // A qrc path counts only if the resource is compiled in: the tooltip component exists, the
    // Missing one does not.
    QVERIFY(m_Helper.checkResource(QStringLiteral("qrc:/components/ToolTipContent.qml")));
    QVERIFY(!m_Helper.checkResource(QStringLiteral("qrc:/components/Missing.qml")));
    // The file has to exist before the check, so it is created empty and closed at once. A sibling
    // name that was never written must then fail.
    QFile file(env.dataPath() + QStringLiteral("/themed.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(m_Helper.checkResource(file.fileName()));
    QVERIFY(!m_Helper.checkResource(env.dataPath() + QStringLiteral("/other.png")));
}

void QmlHelperTest::modifyStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("expected");
    // An empty search or one with no match must return the text unchanged, with no span added.
    QTest::newRow("no search") << "Anna Bell" << "" << "Anna Bell";
    QTest::newRow("no match") << "Anna Bell" << "xy" << "Anna Bell";
    // The search ignores case, yet every hit is wrapped using the casing of the first hit: "Anna
    // ANNA" becomes two "Anna" spans.
    QTest::newRow("every occurrence, casing of the first")
        << "Anna ANNA" << "anna" << "<span style=\"S\">Anna</span> <span style=\"S\">Anna</span>";
    // A single '<' makes the whole name HTML-escaped, not only the bracket, and the match is found
    // in the escaped text.
    QTest::newRow("angle bracket escapes the whole name")
        << "Bob <b>Smith</b>" << "smith"
        << "Bob &lt;b&gt;<span style=\"S\">Smith</span>&lt;/b&gt;";
    // "t" occurs in "&lt;" after escaping, but only the t of Smith may be wrapped, so entities are
    // never split by a span.
    QTest::newRow("a match never lands inside an escaped character")
        << "Bob <b>Smith</b>" << "t" << "Bob &lt;b&gt;Smi<span style=\"S\">t</span>h&lt;/b&gt;";
    // The search is escaped as well: "<b" matches the escaped "&lt;b" as one unit.
    QTest::newRow("a search for a bracket finds the bracket")
        << "Bob <b>Smith</b>" << "<b" << "Bob <span style=\"S\">&lt;b</span>&gt;Smith&lt;/b&gt;";
}

void QmlHelperTest::modifyStyle()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, expected);
    QCOMPARE(m_Helper.modifyStyle(text, search, QStringLiteral("S")), expected);
}

void QmlHelperTest::durations_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    // Under an hour gives only minutes and seconds, and one hour or more adds an hours field. An
    // invalid time gives an empty string.
    QTest::newRow("minutes and seconds") << QTime(0, 5, 7) << "05:07";
    QTest::newRow("one hour") << QTime(1, 0, 0) << "01:00:00";
    QTest::newRow("invalid") << QTime() << "";
}

void QmlHelperTest::durations()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    // Both formatters must agree for every row.
    QCOMPARE(m_Helper.formatHistoryEntryDuration(time), expected);
    QCOMPARE(m_Helper.formatActiveCommsEntryTime(time), expected);
    // 90000 ms is 90 s, which is 1 min 30 s, so "01:30".
    QCOMPARE(m_Helper.formatHistoryEntryDurationinMsecs(90000), QStringLiteral("01:30"));
    // 25 h 0 min 1 s is expected to read "01:00:01": hours past a full day are dropped.
    QCOMPARE(m_Helper.formatHistoryEntryDurationinMsecs(25LL * 3600 * 1000 + 1000), QStringLiteral("01:00:01"));
}

void QmlHelperTest::historyDatesReadAsDays_data()
{
    // Times a second after midnight and at noon of each day: the day is the user's, also for
    // a time the service gives in UTC.
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("today");
    // Taken once when the rows are built. A run crossing midnight between building and checking
    // could see a row change day.
    const QDate today = QDate::currentDate();
    const QDateTime todayNoon(today, QTime(12, 0));
    QTest::newRow("today") << todayNoon << true;
    // The same instant in UTC must still count as today, because the day is judged in local time.
    QTest::newRow("today, given in UTC") << todayNoon.toUTC() << true;
    QTest::newRow("just after midnight") << QDateTime(today, QTime(0, 0, 1)) << true;
    // One minute before today's midnight is still yesterday, which pins the boundary from the
    // other side.
    QTest::newRow("yesterday") << QDateTime(today.addDays(-1), QTime(23, 59)) << false;
    QTest::newRow("yesterday, given in UTC") << QDateTime(today.addDays(-1), QTime(12, 0)).toUTC() << false;
    QTest::newRow("the day before") << QDateTime(today.addDays(-2), QTime(9, 30)) << false;
}

void QmlHelperTest::historyDatesReadAsDays()
{
    QFETCH(QDateTime, time);
    QFETCH(bool, today);
    // Today's entries give their time; older ones the locale's narrow date and time.
    const QDateTime local = time.toLocalTime();
    // Today reads "Today, " plus formatTime; any other day reads the system locale's narrow
    // date-time.
    QCOMPARE(m_Helper.formatHistoryEntryTime(time),
             today ? "Today, " + m_Helper.formatTime(local) : QLocale::system().toString(local, QLocale::NarrowFormat));
    // An invalid date-time gives an empty string, not a "Today" prefix.
    QCOMPARE(m_Helper.formatHistoryEntryTime(QDateTime()), QString());
}

void QmlHelperTest::stripsWhiteSpace()
{
    // Tab, newline, carriage return, form feed and vertical tab each become a single space, and so
    // does '|'. Leading and trailing spaces are trimmed.
    QCOMPARE(m_Helper.stripWhiteSpaceChars(QStringLiteral(" a\tb\nc\rd\fe\vf|g ")), QStringLiteral("a b c d e f g"));
}

void QmlHelperTest::presenceIcons_data()
{
    QTest::addColumn<int>("presence");
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("expected");
    // The own-presence row for the same value gets its own ownpresence_ icon, which has no size
    // variant.
    QTest::newRow("18 small is busy") << 18 << false << false << "qrc:/presence/presence_busy_small.png";
    QTest::newRow("18 own keeps its entry") << 18 << false << true << "qrc:/presence/ownpresence_busy.png";
    // Own is checked before the general table, so value 1 gives an empty own icon even though a
    // large general icon exists.
    QTest::newRow("pending has no own icon") << 1 << true << true << "";
    QTest::newRow("pending large") << 1 << true << false << "qrc:/presence/presence_pending_large.png";
    // Value 0 has no general icon but does have an own offline icon.
    QTest::newRow("no presence") << 0 << false << false << "";
    QTest::newRow("own offline") << 0 << false << true << "qrc:/presence/ownpresence_offline.png";
    QTest::newRow("do not disturb") << 19 << true << false << "qrc:/presence/presence_dnd_large.png";
    // Values past the table's end give an empty string.
    QTest::newRow("out of range") << 20 << false << false << "";
}

void QmlHelperTest::presenceIcons()
{
    QFETCH(int, presence);
    QFETCH(bool, large);
    QFETCH(bool, own);
    QFETCH(QString, expected);
    QCOMPARE(m_Helper.getPresenceIcon(presence, large, own), expected);
    // The two-argument overload must match the rows with own false, so own defaults to false
    // there.
    if (!own)
        QCOMPARE(m_Helper.getPresenceIcon(presence, large), expected);
}

void QmlHelperTest::presenceRuleIcons_data()
{
    using Kivo::Services::PresenceRulesData;
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("expected");
    QTest::newRow("available") << int(PresenceRulesData::Available) << "qrc:/presence/presence_present_small.png";
    QTest::newRow("away") << int(PresenceRulesData::Away) << "qrc:/presence/presence_away_small.png";
    QTest::newRow("busy") << int(PresenceRulesData::Busy) << "qrc:/presence/presence_busy_small.png";
    QTest::newRow("offline") << int(PresenceRulesData::Offline) << "qrc:/presence/presence_inactive_small.png";
    // NoState and the unnamed values 4 and 6 all map to an empty path, so QML can test for "no
    // icon".
    QTest::newRow("no state") << int(PresenceRulesData::NoState) << "";
    QTest::newRow("4, between busy and offline, is none") << 4 << "";
    QTest::newRow("past offline") << 6 << "";
}

void QmlHelperTest::presenceRuleIcons()
{
    QFETCH(int, rule);
    QFETCH(QString, expected);
    QCOMPARE(m_Helper.getIconForPresenceRules(rule), expected);
}

void QmlHelperTest::saturatesUpToTheCap()
{
    // Hue 30, saturation 200, value 180, alpha 90.
    const QColor color = QColor::fromHsv(30, 200, 180, 90);
    // 200 × 2.0 = 400, which must clamp to 255 while hue, value and alpha stay as they were.
    const QColor saturated = m_Helper.getSaturatedColor(color, 2.0);
    QCOMPARE(saturated.hsvSaturation(), 255);
    QCOMPARE(saturated.hsvHue(), 30);
    QCOMPARE(saturated.value(), 180);
    QCOMPARE(saturated.alpha(), 90);
    // 101 × 0.5 = 50.5 must give 50, so the fraction is dropped, not rounded up.
    QCOMPARE(m_Helper.getSaturatedColor(QColor::fromHsv(30, 101, 180), 0.5).hsvSaturation(), 50);

    // Factors a scene should never pass still give a valid colour.
    const QColor negative = m_Helper.getSaturatedColor(color, -1.0);
    QVERIFY(negative.isValid());
    QCOMPARE(negative.hsvSaturation(), 0);
    // A NaN factor leaves the saturation at its original 200.
    QCOMPARE(m_Helper.getSaturatedColor(color, std::nan("")).hsvSaturation(), 200);
}

void QmlHelperTest::namesGroups()
{
    // The fixed group ids get fixed names whatever name they carry, so "x" and "y" must never
    // show.
    Kivo::Contacts::IGroup all(Kivo::Contacts::IGroup::AllContactsId, QStringLiteral("x"));
    Kivo::Contacts::IGroup favorites(Kivo::Contacts::IGroup::FavoritesId, QStringLiteral("y"));
    Kivo::Contacts::IGroup friends(7, QStringLiteral("Friends"));
    QCOMPARE(m_Helper.getGroupName(QVariant::fromValue<QObject*>(&all)), QStringLiteral("All Contacts"));
    QCOMPARE(m_Helper.getGroupName(QVariant::fromValue<QObject*>(&favorites)), QStringLiteral("Favorites"));
    // Any other id shows its own name.
    QCOMPARE(m_Helper.getGroupName(QVariant::fromValue<QObject*>(&friends)), QStringLiteral("Friends"));
    // A QObject that is not a group, or a variant that holds no object, gives an empty string.
    QCOMPARE(m_Helper.getGroupName(QVariant::fromValue<QObject*>(this)), QString());
    QCOMPARE(m_Helper.getGroupName(QVariant(3)), QString());
}

void QmlHelperTest::timelineImages()
{
    using Kivo::Models::TimelineEntry;
    TimelineEntry::Data missed;
    missed.direction = TimelineEntry::Incoming;
    missed.missed = true;
    TimelineEntry missedCall(missed);
    // An incoming missed entry maps to a base path with no file extension.
    QCOMPARE(m_Helper.getTimelineStatusImageBase(&missedCall),
             QStringLiteral("qrc:/windows/MainWindow/History/history_missed"));
    // An entry that is not a voicemail has no type indicator.
    QCOMPARE(m_Helper.getVoicemailTypeIndicatorImage(&missedCall), QString());

    TimelineEntry::Data fax;
    fax.subType = TimelineEntry::Fax;
    // A voicemail entry with subtype Fax gets the fax indicator image.
    Kivo::Models::TimelineEntryVoiceMail voiceMail(fax);
    QCOMPARE(m_Helper.getTimelineStatusImageBase(&voiceMail), QStringLiteral("qrc:/windows/options_dotted"));
    QCOMPARE(m_Helper.getVoicemailTypeIndicatorImage(&voiceMail),
             QStringLiteral("qrc:/windows/MainWindow/History/vm_fax.png"));
    // A null entry gives an empty base path.
    QCOMPARE(m_Helper.getTimelineStatusImageBase(nullptr), QString());
    QCOMPARE(m_Helper.getHistoryEntrySubTypeString(TimelineEntry::Video), QStringLiteral("Video"));
    // A subtype with no known name gives an empty string.
    QCOMPARE(m_Helper.getHistoryEntrySubTypeString(99), QString());
}

QTEST_MAIN(QmlHelperTest)
#include "tst_qml_helper.moc"
