// Where the user's sockets and locks go, and what of another user's is never trusted: the
// runtime folder as sessions hand it over (right, missing, open to others, another user's),
// the folder of the user's own that stands in for it, and the files found there.

#include <UserSockets/user_sockets.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user that owns what another user of the machine left.
constexpr uid_t OtherUser = 65534;

enum class Runtime
{
    Own,
    Unset,
    OpenToOthers,
    OtherUsers,
    NotAFolder,
    Relative
};

enum class Fallback
{
    Missing,
    OpenToOthers,
    OtherUsers,
    Link
};

mode_t modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

bool giveAway(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), OtherUser, OtherUser) == 0;
}

const char* const NoOtherUser = "files cannot be given to another user here (the tests do not run as root)";

enum class Made
{
    Yes,
    No,
    NotGivenAway
};

// A folder with `mode`, another user's when `otherUsers`.
Made makeFolder(const QString& path, mode_t mode, bool otherUsers)
{
    if (!QDir().mkdir(path) || ::chmod(QFile::encodeName(path).constData(), mode) != 0)
        return Made::No;
    return !otherUsers || giveAway(path) ? Made::Yes : Made::NotGivenAway;
}

// Sets the variables for the test and puts them back after it.
class Environment
{
public:
    void set(const char* name, const QByteArray& value)
    {
        if (!m_Saved.contains(name))
            m_Saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~Environment()
    {
        for (auto saved = m_Saved.cbegin(); saved != m_Saved.cend(); ++saved)
            saved.value() ? qputenv(saved.key(), *saved.value()) : qunsetenv(saved.key());
    }

private:
    QMap<QByteArray, std::optional<QByteArray>> m_Saved;
};

} // namespace

Q_DECLARE_METATYPE(Runtime)
Q_DECLARE_METATYPE(Fallback)

class UserSocketsTest : public QObject
{
    Q_OBJECT

private slots:
    void theRuntimeFolderOrTheUsersOwn_data();
    void theRuntimeFolderOrTheUsersOwn();
    void theFolderThatStandsInIsCheckedAtEachUse_data();
    void theFolderThatStandsInIsCheckedAtEachUse();
    void filesOfAnotherUserAreForeign_data();
    void filesOfAnotherUserAreForeign();
    void aSocketNamedByItsPathNeedsAFolderNobodyElseWrites_data();
    void aSocketNamedByItsPathNeedsAFolderNobodyElseWrites();
};

void UserSocketsTest::theRuntimeFolderOrTheUsersOwn_data()
{
    QTest::addColumn<Runtime>("runtime");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("the user's runtime folder") << Runtime::Own << QString();
    QTest::newRow("none set") << Runtime::Unset << "$XDG_RUNTIME_DIR is not set";
    QTest::newRow("open to others") << Runtime::OpenToOthers << "other users may use it (mode 0755)";
    QTest::newRow("another user's") << Runtime::OtherUsers << "it belongs to user 65534, not to this user";
    QTest::newRow("a file") << Runtime::NotAFolder << "it is not a folder";
    QTest::newRow("a relative path") << Runtime::Relative << "it is not an absolute path";
}

void UserSocketsTest::theRuntimeFolderOrTheUsersOwn()
{
    QFETCH(Runtime, runtime);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Environment environment;
    environment.set("XDG_CACHE_HOME", folder.filePath("cache").toUtf8());
    const QString given = folder.filePath("run");
    switch (runtime) {
    case Runtime::Own:
    case Runtime::OpenToOthers:
    case Runtime::OtherUsers: {
        const Made made = makeFolder(given, runtime == Runtime::OpenToOthers ? 0755 : 0700, runtime == Runtime::OtherUsers);
        if (made == Made::NotGivenAway)
            QSKIP(NoOtherUser);
        QCOMPARE(made, Made::Yes);
        environment.set("XDG_RUNTIME_DIR", given.toUtf8());
        break;
    }
    case Runtime::Unset:
        environment.set("XDG_RUNTIME_DIR", QByteArray());
        break;
    case Runtime::NotAFolder:
        QVERIFY(QFile(given).open(QIODevice::WriteOnly));
        environment.set("XDG_RUNTIME_DIR", given.toUtf8());
        break;
    case Runtime::Relative:
        environment.set("XDG_RUNTIME_DIR", "run");
        break;
    }

    const UserSockets::Place place = UserSockets::folder();
    if (refusal.isEmpty()) {
        QCOMPARE(QString::fromStdString(place.path), given);
        QCOMPARE(QString::fromStdString(place.notice), QString());
        return;
    }
    // The stand-in is the user's own, closed to others, and the log says why and where.
    const QString ownFolder = folder.filePath("cache/telvarion-runtime");
    QCOMPARE(QString::fromStdString(place.path), ownFolder);
    QCOMPARE(modeOf(ownFolder), mode_t(0700));
    const QString notice = QString::fromStdString(place.notice);
    QVERIFY2(notice.contains(refusal), qPrintable(notice));
    QVERIFY2(notice.endsWith(": sockets and locks go to " + ownFolder + " instead"), qPrintable(notice));
    // A socket by its name goes there too.
    QCOMPARE(QString::fromStdString(UserSockets::socketPath("s").path), ownFolder + "/s");
}

void UserSocketsTest::theFolderThatStandsInIsCheckedAtEachUse_data()
{
    QTest::addColumn<Fallback>("fallback");
    QTest::addColumn<bool>("used");
    QTest::addColumn<QString>("notice");

    QTest::newRow("missing: made") << Fallback::Missing << true << QString();
    QTest::newRow("open to others: closed") << Fallback::OpenToOthers << true
                                            << "was open to other users (mode 0777): closed to them";
    QTest::newRow("another user's") << Fallback::OtherUsers << false << "it belongs to user 65534";
    QTest::newRow("a symbolic link") << Fallback::Link << false << "it is a symbolic link";
}

void UserSocketsTest::theFolderThatStandsInIsCheckedAtEachUse()
{
    QFETCH(Fallback, fallback);
    QFETCH(bool, used);
    QFETCH(QString, notice);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("XDG_CACHE_HOME", folder.path().toUtf8());
    const QString ownFolder = folder.filePath("telvarion-runtime");
    switch (fallback) {
    case Fallback::Missing:
        break;
    case Fallback::OpenToOthers:
    case Fallback::OtherUsers: {
        const Made made = makeFolder(ownFolder, fallback == Fallback::OpenToOthers ? 0777 : 0700, fallback == Fallback::OtherUsers);
        if (made == Made::NotGivenAway)
            QSKIP(NoOtherUser);
        QCOMPARE(made, Made::Yes);
        break;
    }
    case Fallback::Link:
        QVERIFY(QDir().mkdir(folder.filePath("elsewhere")));
        QVERIFY(QFile::link(folder.filePath("elsewhere"), ownFolder));
        break;
    }

    const UserSockets::Place place = UserSockets::folder();
    const QString told = QString::fromStdString(place.notice);
    QVERIFY2(told.contains(notice), qPrintable(told));
    if (!used) {
        QCOMPARE(QString::fromStdString(place.path), QString());
        QVERIFY2(told.endsWith(": no socket or lock can be kept"), qPrintable(told));
        QCOMPARE(QString::fromStdString(UserSockets::socketPath("s").path), QString());
        return;
    }
    QCOMPARE(QString::fromStdString(place.path), ownFolder);
    QCOMPARE(modeOf(ownFolder), mode_t(0700));
    // Opened to others again, it is closed again at the next use.
    QCOMPARE(::chmod(QFile::encodeName(ownFolder).constData(), 0750), 0);
    QCOMPARE(QString::fromStdString(UserSockets::socketPath("s").path), ownFolder + "/s");
    QCOMPARE(modeOf(ownFolder), mode_t(0700));
}

void UserSocketsTest::filesOfAnotherUserAreForeign_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("why");

    QTest::newRow("nothing") << "none" << int(UserSockets::Entry::Absent) << QString();
    QTest::newRow("the user's file") << "own" << int(UserSockets::Entry::Own) << QString();
    QTest::newRow("another user's file") << "other" << int(UserSockets::Entry::Foreign) << "it belongs to user 65534";
    QTest::newRow("a link to the user's file") << "link" << int(UserSockets::Entry::Foreign) << "it is a symbolic link";
}

void UserSocketsTest::filesOfAnotherUserAreForeign()
{
    QFETCH(QString, kind);
    QFETCH(int, entry);
    QFETCH(QString, why);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("s.lock");
    if (kind != "none") {
        QFile file(kind == "link" ? folder.filePath("target") : path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (kind == "other" && !giveAway(path))
        QSKIP(NoOtherUser);
    if (kind == "link")
        QVERIFY(QFile::link(folder.filePath("target"), path));
    std::string reason;
    QCOMPARE(int(UserSockets::entry(QFile::encodeName(path).toStdString(), &reason)), entry);
    QVERIFY2(QString::fromStdString(reason).startsWith(why), reason.c_str());
}

void UserSocketsTest::aSocketNamedByItsPathNeedsAFolderNobodyElseWrites_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherUsers");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("readable by others") << 0755 << false << QString();
    QTest::newRow("writable by the group") << 0775 << false << "other users may use it (mode 0775)";
    QTest::newRow("shared like /tmp") << 01777 << false << "other users may use it (mode 1777)";
    QTest::newRow("another user's") << 0700 << true << "it belongs to user 65534";
}

void UserSocketsTest::aSocketNamedByItsPathNeedsAFolderNobodyElseWrites()
{
    QFETCH(int, mode);
    QFETCH(bool, otherUsers);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString given = folder.filePath("sockets");
    const Made made = makeFolder(given, mode_t(mode), otherUsers);
    if (made == Made::NotGivenAway)
        QSKIP(NoOtherUser);
    QCOMPARE(made, Made::Yes);
    const UserSockets::Place place = UserSockets::socketPath(QFile::encodeName(given + "/api").toStdString());
    if (refusal.isEmpty()) {
        QCOMPARE(QString::fromStdString(place.path), given + "/api");
        return;
    }
    QCOMPARE(QString::fromStdString(place.path), QString());
    QCOMPARE(QString::fromStdString(place.notice), "the folder of " + given + "/api is refused: " + refusal
                                                       + (otherUsers ? QString(", not to this user (%1)").arg(::geteuid()) : QString()));
}

QTEST_GUILESS_MAIN(UserSocketsTest)
#include "tst_user_sockets.moc"
