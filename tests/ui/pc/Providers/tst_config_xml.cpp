/*
 * Checks that Providers::ConfigXML turns the item table of a Config document into read-only
 * properties for QML. Each test builds a Config from a hash of item ids to values through
 * makeConfig and passes it to the provider. The result is then read through the typed getters or
 * by name through the meta-object system. Data-driven rows pin down how the transfer type, voice
 * mail and banner address are parsed, including padded, wrongly cased and missing items. A
 * provider given no Config at all must still give every property its type's default value.
 */
#include "Providers/config_xml.h"
#include "support/test_environment.h"

#include <Kivo/Configuration/Config.h>

#include <QCoreApplication>
#include <QMetaProperty>
#include <QUrl>
#include <QTest>

class ConfigXmlTest : public QObject
{
    Q_OBJECT

private slots:
    void propertiesInOrder();
    void readsItems();
    void transferType_data();
    void transferType();
    void voiceMail_data();
    void voiceMail();
    void bannerAddress_data();
    void bannerAddress();
    void withoutConfiguration();
};

namespace {

// The Config is given to parent, so it is deleted with that QObject. Every caller declares the
// owner before the provider, so the provider is destroyed first and never outlives its Config.
Kivo::Configuration::Config* makeConfig(const QHash<int, QVariant>& items, QObject* parent)
{
    Kivo::Configuration::Config::Document document;
    document.name = QStringLiteral("Test");
    document.items = items;
    return new Kivo::Configuration::Config(QStringLiteral("config.xml"), document, parent);
}

} // namespace

void ConfigXmlTest::propertiesInOrder()
{
    const QMetaObject& meta = QML::ConfigXML::staticMetaObject;
    QStringList names;
    // Starting at propertyOffset skips inherited properties such as QObject's objectName, so only
    // the class's own declarations are listed.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // Each property must be CONSTANT and have no setter, so its value is fixed for the
        // object's whole lifetime.
        QVERIFY(property.isConstant());
        QVERIFY(!property.isWritable());
        names << QString::fromLatin1(property.name());
    }
    // The comparison is ordered, so moving a declaration fails here even when the set of names
    // stays the same.
    QCOMPARE(names, QStringList({"playingFileIntoCall", "callTransferType",
                                 "offlineMsgIndicatorEnabled", "conferenceBridgeAutoDetect",
                                 "roomsUseQvd", "conferenceModeratorControls", "presenceEnabled",
                                 "locationEnabled", "projectRoomsEnabled", "voiceMailEnabled",
                                 "visualVoiceMailEnabled", "bannerEnabled", "bannerUrl",
                                 "bannerHeight"}));
}

void ConfigXmlTest::readsItems()
{
    TestSupport::Environment env;
    QObject owner;
    // Most values are given as text. The data rows below show how two of them come out: item 75 =
    // "full" gives callTransferType 3, and item 128 = "8000" turns voice mail on.
    const auto* config = makeConfig({{86, "true"},
                                     {132, "1"},
                                     {68, "true"},
                                     {61, "false"},
                                     {70, "TRUE"},
                                     {75, "full"},
                                     {6, "true"},
                                     {395, "true"},
                                     {63, "0"},
                                     {128, "8000"},
                                     {126, "true"},
                                     {392, "true"},
                                     {393, "https://banner.example/ad"},
                                     {394, "abc"}},
                                    &owner);
    const Providers::ConfigXML values(config);
    // Viewed as a plain QObject, each expected value is read by property name through the
    // meta-object, not through the C++ getters.
    const QObject& published = values;

    const QVariantMap expected{{"playingFileIntoCall", true},
                               {"offlineMsgIndicatorEnabled", true},
                               {"conferenceBridgeAutoDetect", true},
                               {"roomsUseQvd", false},
                               {"conferenceModeratorControls", true},
                               {"callTransferType", 3},
                               {"presenceEnabled", true},
                               {"locationEnabled", true},
                               {"projectRoomsEnabled", false},
                               {"voiceMailEnabled", true},
                               {"visualVoiceMailEnabled", true},
                               {"bannerEnabled", true},
                               {"bannerUrl", "https://banner.example/ad"},
                               {"bannerHeight", 0}};
    // The map has fourteen entries, one for each name in propertiesInOrder, so every published
    // property is checked here.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QCOMPARE(published.property(it.key().toLatin1()), it.value());
}

void ConfigXmlTest::transferType_data()
{
    QTest::addColumn<QVariant>("item");
    QTest::addColumn<int>("type");
    // Only the exact lower-case words map: "talk-first" gives 1, "blind" 2 and "full" 3. The
    // "Blind" and " full" rows show there is no case folding or trimming, and any other value, or
    // no item, gives 0.
    QTest::newRow("talk-first") << QVariant("talk-first") << 1;
    QTest::newRow("blind") << QVariant("blind") << 2;
    QTest::newRow("full") << QVariant("full") << 3;
    QTest::newRow("capital B") << QVariant("Blind") << 0;
    QTest::newRow("padded") << QVariant(" full") << 0;
    QTest::newRow("missing") << QVariant() << 0;
}

void ConfigXmlTest::transferType()
{
    QFETCH(QVariant, item);
    QFETCH(int, type);
    QObject owner;
    QHash<int, QVariant> items;
    // A "missing" row leaves item 75 out of the hash instead of storing an invalid QVariant, so
    // this row covers the absent-item path.
    if (item.isValid())
        items.insert(75, item);
    const Providers::ConfigXML values(makeConfig(items, &owner));
    QCOMPARE(values.callTransferType(), type);
}

void ConfigXmlTest::voiceMail_data()
{
    QTest::addColumn<QVariant>("item");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("number") << QVariant("8000") << true;
    // Any non-empty text turns voice mail on, even "false", so the item is tested for text and not
    // parsed as a boolean. Empty text and a missing item both turn it off.
    QTest::newRow("the word false") << QVariant("false") << true;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("missing") << QVariant() << false;
}

void ConfigXmlTest::voiceMail()
{
    QFETCH(QVariant, item);
    QFETCH(bool, enabled);
    QObject owner;
    QHash<int, QVariant> items;
    if (item.isValid())
        items.insert(128, item);
    const Providers::ConfigXML values(makeConfig(items, &owner));
    QCOMPARE(values.voiceMailEnabled(), enabled);
}

void ConfigXmlTest::bannerAddress_data()
{
    // The expected file URLs are built from the same application folder, so the rows hold wherever
    // the test binary runs.
    const QString folder = QCoreApplication::applicationDirPath();
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("url");
    QTest::newRow("shipped page") << "pages/banner.html" << QUrl::fromLocalFile(folder + "/pages/banner.html").toString();
    // Leading and trailing whitespace, the newline included, is dropped before the relative path
    // is resolved against the application folder.
    QTest::newRow("padded") << " pages/banner.html\n" << QUrl::fromLocalFile(folder + "/pages/banner.html").toString();
    // An absolute path becomes a file URL as it stands, without the application folder.
    QTest::newRow("absolute path") << "/srv/ads/banner.html" << "file:///srv/ads/banner.html";
    QTest::newRow("web address") << "https://banner.example/ad?slot=1" << "https://banner.example/ad?slot=1";
    // Empty text stays empty instead of turning into a URL of the application folder.
    QTest::newRow("empty") << "" << "";
}

void ConfigXmlTest::bannerAddress()
{
    QFETCH(QString, item);
    QFETCH(QString, url);
    QObject owner;
    const Providers::ConfigXML values(makeConfig({{393, item}}, &owner));
    QCOMPARE(values.bannerUrl(), url);
}

void ConfigXmlTest::withoutConfiguration()
{
    // There is no Config at all, so every property has to fall back to a value of its own.
    const Providers::ConfigXML values(nullptr);
    const QMetaObject& meta = QML::ConfigXML::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QVariant value = meta.property(i).read(&values);
        // The property name is the failure message, so a failing read names the property.
        QVERIFY2(value.isValid(), meta.property(i).name());
        // false, 0 or an empty text: the default value of the property's own type.
        QVERIFY2(value == QVariant(value.type()), meta.property(i).name());
    }
}

// A QCoreApplication is enough here, and it still provides the applicationDirPath used by
// bannerAddress_data.
QTEST_GUILESS_MAIN(ConfigXmlTest)
#include "tst_config_xml.moc"
