// Where the user's sockets and locks go, and what of another user's is never trusted: the
// runtime folder as sessions hand it over (right, missing, open to others, another user's, a
// link, too deep), the folder of the user's own in the temporary folder that stands in for
// it, the one in the home for when another user took that, and the files found there; and
// the same checks in a process of an ordinary user, where links and folders of the system
// are not the user's own. Every test has a temporary folder of its own, short enough
// for sockets whatever $TMPDIR the run has, and points $TMPDIR there: no run ever meets
// another's folder in /tmp.

#include <UserSockets/user_sockets.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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
    Relative,
    OthersLink,
    OwnLink,
    TooDeep,
    BelowAnOpenFolder,
    BelowAStickyFolder,
    BelowAnotherUsersFolder,
    ThroughOthersLink
};

// What another user left where the user's own folder in the temporary folder goes.
enum class Squat
{
    ClosedFolder,
    OpenFolder,
    Link,
    File
};

// The home the folder of the user's own that stands in last goes in.
enum class Home
{
    Own,
    Unset,
    Relative,
    OtherUsers,
    OpenToOthers,
    OpenToTheGroup,
    WritableByTheGroup,
    Deepest,
    TooDeep,
    FolderIsALink,
    FolderOpen
};

enum class Fallback
{
    Missing,
    Open,
    OtherUsers,
    Link,
    NotAFolder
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

// A link to `target`, another user's when `otherUsers`.
Made makeLink(const QString& target, const QString& path, bool otherUsers)
{
    if (!QFile::link(target, path))
        return Made::No;
    return !otherUsers || giveAway(path) ? Made::Yes : Made::NotGivenAway;
}

// A temporary folder right in /tmp: short whatever $TMPDIR the run has, as sockets need.
class ShortFolder : public QTemporaryDir
{
public:
    ShortFolder() : QTemporaryDir(QStringLiteral("/tmp/tv-XXXXXX")) {}
};

// Made as asked, or the test skipped where nothing can be given to another user.
#define MADE(making)                                                                               \
    do {                                                                                           \
        const Made made_ = (making);                                                               \
        if (made_ == Made::NotGivenAway)                                                           \
            QSKIP(NoOtherUser);                                                                    \
        QCOMPARE(made_, Made::Yes);                                                                \
    } while (false)

QString userFolderIn(const QString& temporary)
{
    return temporary + "/telvarion-" + QString::number(::geteuid());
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
Q_DECLARE_METATYPE(Squat)
Q_DECLARE_METATYPE(Home)

class UserSocketsTest : public QObject
{
    Q_OBJECT

private slots:
    void theRuntimeFolderOrTheUsersOwn_data();
    void theRuntimeFolderOrTheUsersOwn();
    void theFolderThatStandsInIsCheckedAtEachUse_data();
    void theFolderThatStandsInIsCheckedAtEachUse();
    void theHomeStandsInForAFolderAnotherUserTook_data();
    void theHomeStandsInForAFolderAnotherUserTook();
    void aSocketInTheHomeIsJudgedAsTheHomesOwnFolderIs_data();
    void aSocketInTheHomeIsJudgedAsTheHomesOwnFolderIs();
    void anOrdinaryUserTakesARuntimeFolderThroughTheSystemsLink();
    void theHomeStandsInWhereTheSystemsFoldersShowAsTheOverflowUsers();
    void theTemporaryFolderIsOneWhoseNamesFit_data();
    void theTemporaryFolderIsOneWhoseNamesFit();
    void everySocketFitsWhateverTheHome();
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
    QTest::newRow("another user's link to the user's folder") << Runtime::OthersLink << "it is a symbolic link";
    QTest::newRow("the user's link to the user's folder") << Runtime::OwnLink << "it is a symbolic link";
    QTest::newRow("too deep for a socket's path")
        << Runtime::TooDeep << QString("its path is too long for the sockets in it (%1 bytes, at most 66)");
    QTest::newRow("in another user's folder open to all")
        << Runtime::BelowAnOpenFolder << "the folder {open} on its way is open to other users (mode 0777)";
    // Its owner may still move what others keep there: only the system's, such as /tmp, is not
    // a way for others.
    QTest::newRow("in another user's folder open to all with the sticky bit")
        << Runtime::BelowAStickyFolder << "the folder {open} on its way is open to other users (mode 1777)";
    // Closed to others, but its owner may open it to herself and rename the user's folder away.
    QTest::newRow("in another user's folder closed to others")
        << Runtime::BelowAnotherUsersFolder << "the folder {open} on its way belongs to user 65534";
    QTest::newRow("through another user's link")
        << Runtime::ThroughOthersLink << "the link {link} on its way belongs to user 65534";
}

void UserSocketsTest::theRuntimeFolderOrTheUsersOwn()
{
    QFETCH(Runtime, runtime);
    QFETCH(QString, refusal);
    ShortFolder folder;
    QVERIFY(folder.isValid());
    Environment environment;
    environment.set("TMPDIR", folder.path().toUtf8());
    QString given = folder.filePath("run");
    switch (runtime) {
    case Runtime::Own:
    case Runtime::OpenToOthers:
    case Runtime::OtherUsers:
        MADE(makeFolder(given, runtime == Runtime::OpenToOthers ? 0755 : 0700, runtime == Runtime::OtherUsers));
        break;
    case Runtime::Unset:
        environment.set("XDG_RUNTIME_DIR", QByteArray());
        break;
    case Runtime::NotAFolder:
        QVERIFY(QFile(given).open(QIODevice::WriteOnly));
        break;
    case Runtime::Relative:
        given = "run";
        break;
    case Runtime::OthersLink:
    case Runtime::OwnLink:
        // What the link leads to is the user's own and closed: the link could be made to lead
        // anywhere else.
        MADE(makeFolder(folder.filePath("real"), 0700, false));
        MADE(makeLink(folder.filePath("real"), given, runtime == Runtime::OthersLink));
        break;
    case Runtime::TooDeep:
        given = folder.filePath(QString(60, 'd'));
        MADE(makeFolder(given, 0700, false));
        refusal = refusal.arg(given.size());
        break;
    case Runtime::BelowAnOpenFolder:
    case Runtime::BelowAStickyFolder:
    case Runtime::BelowAnotherUsersFolder: {
        const QString open = folder.filePath("open");
        const mode_t mode = runtime == Runtime::BelowAStickyFolder ? 01777
                            : runtime == Runtime::BelowAnOpenFolder ? 0777
                                                                    : 0755;
        MADE(makeFolder(open, mode, true));
        given = open + "/run";
        MADE(makeFolder(given, 0700, false));
        refusal.replace("{open}", open);
        break;
    }
    case Runtime::ThroughOthersLink:
        MADE(makeFolder(folder.filePath("real"), 0755, false));
        MADE(makeFolder(folder.filePath("real/run"), 0700, false));
        MADE(makeLink(folder.filePath("real"), folder.filePath("link"), true));
        given = folder.filePath("link/run");
        refusal.replace("{link}", folder.filePath("link"));
        break;
    }
    if (runtime != Runtime::Unset)
        environment.set("XDG_RUNTIME_DIR", given.toUtf8());

    const UserSockets::Place place = UserSockets::folder();
    if (refusal.isEmpty()) {
        QCOMPARE(QString::fromStdString(place.path), given);
        QCOMPARE(QString::fromStdString(place.notice), QString());
        return;
    }
    // The stand-in is the user's own, closed to others, and the log says why and where.
    const QString ownFolder = userFolderIn(folder.path());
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
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("notice");

    QTest::newRow("missing: made") << Fallback::Missing << 0 << QString();
    QTest::newRow("closed to others: taken") << Fallback::Open << 0700 << QString();
    QTest::newRow("open to all: closed") << Fallback::Open << 0777 << "was open to other users (mode 0777): closed to them";
    QTest::newRow("open to others, not the group: closed")
        << Fallback::Open << 0707 << "was open to other users (mode 0707): closed to them";
    QTest::newRow("readable by others, not the group: closed")
        << Fallback::Open << 0705 << "was open to other users (mode 0705): closed to them";
    QTest::newRow("open to the group: closed") << Fallback::Open << 0770 << "was open to other users (mode 0770): closed to them";
    QTest::newRow("another user's") << Fallback::OtherUsers << 0700 << "is refused: it belongs to user 65534";
    QTest::newRow("a symbolic link") << Fallback::Link << 0 << "is refused: it is a symbolic link";
    QTest::newRow("a file") << Fallback::NotAFolder << 0 << "is refused: it is not a folder";
}

void UserSocketsTest::theFolderThatStandsInIsCheckedAtEachUse()
{
    QFETCH(Fallback, fallback);
    QFETCH(int, mode);
    QFETCH(QString, notice);
    ShortFolder folder;
    QVERIFY(folder.isValid());
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", folder.path().toUtf8());
    // No home to stand in when this folder cannot.
    environment.set("HOME", QByteArray());
    const QString ownFolder = userFolderIn(folder.path());
    switch (fallback) {
    case Fallback::Missing:
        break;
    case Fallback::Open:
    case Fallback::OtherUsers: {
        const Made made = makeFolder(ownFolder, mode_t(mode), fallback == Fallback::OtherUsers);
        if (made == Made::NotGivenAway)
            QSKIP(NoOtherUser);
        QCOMPARE(made, Made::Yes);
        break;
    }
    case Fallback::Link:
        // To a folder of the user's that is closed to others: another user in the temporary
        // folder may make such a link, and change where it leads.
        QVERIFY(QDir().mkdir(folder.filePath("elsewhere")));
        QVERIFY(QFile::setPermissions(folder.filePath("elsewhere"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(folder.filePath("elsewhere"), ownFolder));
        break;
    case Fallback::NotAFolder:
        QVERIFY(QFile(ownFolder).open(QIODevice::WriteOnly));
        break;
    }

    const UserSockets::Place place = UserSockets::folder();
    const QString told = QString::fromStdString(place.notice);
    QVERIFY2(told.contains(notice), qPrintable(told));
    if (notice.startsWith("is refused")) {
        QCOMPARE(QString::fromStdString(place.path), QString());
        QVERIFY2(told.contains(ownFolder + ' ' + notice), qPrintable(told));
        QVERIFY2(told.endsWith(": no socket or lock can be kept"), qPrintable(told));
        QCOMPARE(QString::fromStdString(UserSockets::socketPath("s").path), QString());
        return;
    }
    if (notice.isEmpty())
        QVERIFY2(!told.contains("closed to them"), qPrintable(told));
    QCOMPARE(QString::fromStdString(place.path), ownFolder);
    QCOMPARE(modeOf(ownFolder), mode_t(0700));
    // Opened to others again, it is closed again at the next use.
    QCOMPARE(::chmod(QFile::encodeName(ownFolder).constData(), 0705), 0);
    QCOMPARE(QString::fromStdString(UserSockets::socketPath("s").path), ownFolder + "/s");
    QCOMPARE(modeOf(ownFolder), mode_t(0700));
}

void UserSocketsTest::theHomeStandsInForAFolderAnotherUserTook_data()
{
    QTest::addColumn<Squat>("squat");
    QTest::addColumn<Home>("home");
    QTest::addColumn<QString>("refusal");
    // Why the home's folder is refused too; empty when it serves.
    QTest::addColumn<QString>("homeRefusal");

    QTest::newRow("another user's folder closed to others")
        << Squat::ClosedFolder << Home::Own << "is refused: it belongs to user 65534" << QString();
    QTest::newRow("another user's folder open to all")
        << Squat::OpenFolder << Home::Own << "is refused: it belongs to user 65534" << QString();
    QTest::newRow("another user's link to a folder of theirs")
        << Squat::Link << Home::Own << "is refused: it is a symbolic link" << QString();
    QTest::newRow("another user's file") << Squat::File << Home::Own << "is refused: it is not a folder" << QString();
    QTest::newRow("a home as deep as its folder's path fits")
        << Squat::ClosedFolder << Home::Deepest << "is refused: it belongs to user 65534" << QString();
    QTest::newRow("the home's folder open to others: closed")
        << Squat::ClosedFolder << Home::FolderOpen << "is refused: it belongs to user 65534" << QString();

    const QString taken = "is refused: it belongs to user 65534";
    QTest::newRow("and no home") << Squat::ClosedFolder << Home::Unset << taken << "$HOME is not set";
    QTest::newRow("and a relative home")
        << Squat::ClosedFolder << Home::Relative << taken << "$HOME (home) is refused: it is not an absolute path";
    QTest::newRow("and a home of another user's")
        << Squat::ClosedFolder << Home::OtherUsers << taken << "$HOME ({home}) is refused: it belongs to user 65534";
    QTest::newRow("and a home open to others")
        << Squat::ClosedFolder << Home::OpenToOthers << taken
        << "$HOME ({home}) is refused: other users may change it (mode 0777)";
    QTest::newRow("and a home open to the group")
        << Squat::ClosedFolder << Home::OpenToTheGroup << taken
        << "$HOME ({home}) is refused: other users may change it (mode 0770)";
    QTest::newRow("and a home the group may change")
        << Squat::ClosedFolder << Home::WritableByTheGroup << taken
        << "$HOME ({home}) is refused: other users may change it (mode 0775)";
    QTest::newRow("and a home one byte deeper")
        << Squat::ClosedFolder << Home::TooDeep << taken
        << "{homeFolder} is refused: its path is too long for the sockets in it ({length} bytes, at most 66)";
    QTest::newRow("and a link where the home's folder goes")
        << Squat::ClosedFolder << Home::FolderIsALink << taken << "{homeFolder} is refused: it is a symbolic link";
}

// Another user made the folder in the temporary folder first: the user's own in the home
// takes its place, checked as that one is, and nothing goes to the other user's.
void UserSocketsTest::theHomeStandsInForAFolderAnotherUserTook()
{
    QFETCH(Squat, squat);
    QFETCH(Home, home);
    QFETCH(QString, refusal);
    QFETCH(QString, homeRefusal);
    ShortFolder folder;
    QVERIFY(folder.isValid());
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", folder.path().toUtf8());

    const QString taken = userFolderIn(folder.path());
    // What the other user keeps there, and looks at later.
    const QString theirs = squat == Squat::Link ? folder.filePath("theirs") : taken;
    switch (squat) {
    case Squat::ClosedFolder:
    case Squat::OpenFolder:
        MADE(makeFolder(taken, squat == Squat::OpenFolder ? 0777 : 0700, true));
        break;
    case Squat::Link:
        MADE(makeFolder(theirs, 0777, true));
        MADE(makeLink(theirs, taken, true));
        break;
    case Squat::File: {
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(giveAway(taken));
        break;
    }
    }
    const mode_t theirMode = modeOf(theirs);

    QString given = folder.filePath("home");
    switch (home) {
    case Home::Own:
    case Home::FolderOpen:
    case Home::FolderIsALink:
        MADE(makeFolder(given, 0700, false));
        break;
    case Home::Unset:
        given.clear();
        break;
    case Home::Relative:
        given = "home";
        break;
    case Home::OtherUsers:
        MADE(makeFolder(given, 0700, true));
        break;
    case Home::OpenToOthers:
        MADE(makeFolder(given, 0777, false));
        break;
    case Home::OpenToTheGroup:
        MADE(makeFolder(given, 0770, false));
        break;
    case Home::WritableByTheGroup:
        MADE(makeFolder(given, 0775, false));
        break;
    case Home::Deepest:
    case Home::TooDeep: {
        // The longest home whose folder for sockets still fits, or one byte longer.
        const int room = int(UserSockets::MaxFolderLength) - folder.path().size() - 1
                         - QString("/.telvarion-%1").arg(::geteuid()).size();
        given = folder.filePath(QString(room + (home == Home::TooDeep ? 1 : 0), 'h'));
        MADE(makeFolder(given, 0700, false));
        break;
    }
    }
    environment.set("HOME", given.isEmpty() ? QByteArray() : given.toUtf8());
    const QString homeFolder = given + "/.telvarion-" + QString::number(::geteuid());
    if (home == Home::FolderOpen)
        MADE(makeFolder(homeFolder, 0755, false));
    if (home == Home::FolderIsALink) {
        MADE(makeFolder(folder.filePath("elsewhere"), 0700, false));
        MADE(makeLink(folder.filePath("elsewhere"), homeFolder, false));
    }
    homeRefusal.replace("{homeFolder}", homeFolder).replace("{home}", given).replace("{length}", QString::number(homeFolder.size()));

    const UserSockets::Place place = UserSockets::folder();
    const QString notice = QString::fromStdString(place.notice);
    // The log names the folder that was refused and why.
    QVERIFY2(notice.contains(taken + ' ' + refusal), qPrintable(notice));
    if (homeRefusal.isEmpty()) {
        QCOMPARE(QString::fromStdString(place.path), homeFolder);
        QCOMPARE(modeOf(homeFolder), mode_t(0700));
        QVERIFY2(notice.contains(": sockets and locks go to " + homeFolder + " instead"), qPrintable(notice));
        if (home == Home::FolderOpen)
            QVERIFY2(notice.contains(homeFolder + " was open to other users (mode 0755): closed to them"), qPrintable(notice));
        QCOMPARE(QString::fromStdString(UserSockets::socketPath("s").path), homeFolder + "/s");
    } else {
        QCOMPARE(QString::fromStdString(place.path), QString());
        QVERIFY2(notice.contains(", and " + homeRefusal), qPrintable(notice));
        QVERIFY2(notice.endsWith(": no socket or lock can be kept"), qPrintable(notice));
        QCOMPARE(QString::fromStdString(UserSockets::socketPath("s").path), QString());
    }
    // Nothing of the user's went to the other user's, nor was it changed.
    QCOMPARE(modeOf(theirs), theirMode);
    if (squat == Squat::File)
        QCOMPARE(QFileInfo(theirs).size(), qint64(0));
    else
        QCOMPARE(QDir(theirs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList());
}

void UserSocketsTest::aSocketInTheHomeIsJudgedAsTheHomesOwnFolderIs_data()
{
    // The folder above the home is another user's, with this mode.
    QTest::addColumn<int>("aboveMode");
    QTest::addColumn<int>("homeMode");
    // The socket's path in the home; "{own}" for the folder that stands in there.
    QTest::addColumn<QString>("named");
    // Why the socket named by its path is refused; empty when it is taken.
    QTest::addColumn<QString>("refusal");
    // The home is a link to the user's folder ("own", "another user's"), or that folder ("").
    QTest::addColumn<QString>("link");

    QTest::newRow("in the home's own folder, below another user's folder closed to others")
        << 0755 << 0700 << "{own}/s" << QString() << QString();
    QTest::newRow("in the home's own folder, below another user's folder open to all")
        << 0777 << 0700 << "{own}/s" << QString() << QString();
    QTest::newRow("in a folder of the user's in the home") << 0755 << 0700 << "sockets/api" << QString() << QString();
    QTest::newRow("in a folder of another user's in the home")
        << 0755 << 0700 << "theirs/sockets/api" << "the folder {home}/theirs on its way belongs to user 65534"
        << QString();
    // Such a home stands in for nothing, and nothing above it is the user's to trust.
    QTest::newRow("in a home the group may change")
        << 0755 << 0775 << "sockets/api" << "the folder {above} on its way belongs to user 65534" << QString();
    // Found or named, a home that is a link is judged alike: its owner may point it at a
    // folder of theirs at any moment.
    QTest::newRow("in the home's own folder, the home the user's link")
        << 0755 << 0700 << "{own}/s" << QString() << "own";
    QTest::newRow("in the home's own folder, the home another user's link")
        << 0755 << 0700 << "{own}/s" << "the link {home} on its way belongs to user 65534" << "another user's";
}

// The folder in the home stands in whoever owns the folders above the home: a socket named by
// its path there (as the client names its command socket, or a user the add-ins' one) is judged
// by the same rule, so that every socket of the user's is reached where the others are.
void UserSocketsTest::aSocketInTheHomeIsJudgedAsTheHomesOwnFolderIs()
{
    QFETCH(int, aboveMode);
    QFETCH(int, homeMode);
    QFETCH(QString, named);
    QFETCH(QString, refusal);
    QFETCH(QString, link);
    ShortFolder folder;
    QVERIFY(folder.isValid());
    const QString temporary = folder.filePath("tmp");
    MADE(makeFolder(temporary, 0700, false));
    MADE(makeFolder(userFolderIn(temporary), 0700, true));
    const QString above = folder.filePath("above");
    MADE(makeFolder(above, mode_t(aboveMode), true));
    QString home = above + "/home";
    MADE(makeFolder(home, mode_t(homeMode), false));
    if (!link.isEmpty()) {
        MADE(makeLink(home, above + "/link", link != "own"));
        home = above + "/link";
    }
    if (named.startsWith("theirs/"))
        MADE(makeFolder(home + "/theirs", 0755, true));
    const QString own = home + "/.telvarion-" + QString::number(::geteuid());
    const QString path = named.startsWith("{own}") ? QString(named).replace("{own}", own) : home + '/' + named;
    if (!named.startsWith("{own}"))
        MADE(makeFolder(QFileInfo(path).path(), 0700, false));
    refusal.replace("{home}", home).replace("{above}", above);
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", temporary.toUtf8());
    environment.set("HOME", home.toUtf8());

    // Where the home stands in for nothing, nor does a folder named in it that it refuses.
    const bool homeRefused = homeMode != 0700 || link == "another user's";
    const UserSockets::Place place = UserSockets::folder();
    QCOMPARE(QString::fromStdString(place.path), homeRefused ? QString() : own);
    if (homeRefused && refusal.contains(home))
        QVERIFY2(place.notice.find(("$HOME (" + home + ") is refused: " + refusal).toStdString()) != std::string::npos,
                 place.notice.c_str());
    QVERIFY(QDir().mkpath(own));
    const UserSockets::Place socket = UserSockets::socketPath(QFile::encodeName(path).toStdString());
    const QString notice = QString::fromStdString(socket.notice);
    if (refusal.isEmpty()) {
        QCOMPARE(QString::fromStdString(socket.path), path);
        QCOMPARE(notice, QString());
        return;
    }
    QCOMPARE(QString::fromStdString(socket.path), QString());
    QVERIFY2(notice.contains(" is refused: " + refusal), qPrintable(notice));
}

namespace {

// An ordinary user of the machine, apart from the overflow user that what is not mapped into
// a user namespace shows as.
constexpr uid_t OrdinaryUser = 65533;

// The checks as the ordinary user sees them, in `folder` (open to that user), with
// `environment` and nothing else; inside a user namespace where only that user is mapped
// (the system's files show as the overflow user's) when `namespaced`. Empty with why in
// `skipped` where no process can be started so.
QMap<QString, QString> probeAsOrdinaryUser(const QString& folder, const QProcessEnvironment& environment,
                                           bool namespaced, QString* skipped)
{
    if (::geteuid() != 0) {
        *skipped = "only root starts a process as another user (the tests do not run as root)";
        return {};
    }
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (setpriv.isEmpty() || (namespaced && unshare.isEmpty())) {
        *skipped = "setpriv and unshare (util-linux) are not installed";
        return {};
    }
    // The build folder may be closed to the ordinary user.
    const QString probe = folder + "/probe";
    if (!QFile::copy(PROBE_PROGRAM, probe)
        || ::chmod(QFile::encodeName(probe).constData(), 0755) != 0) {
        *skipped = "the probe cannot be copied";
        return {};
    }
    const QString user = QString::number(OrdinaryUser);
    QStringList arguments{"--reuid=" + user, "--regid=" + user, "--clear-groups"};
    if (namespaced)
        arguments << unshare << "--user" << "--map-current-user";
    arguments << probe;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(setpriv, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *skipped = "no process could be started as another user: " + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    QMap<QString, QString> said;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            said.insert(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 1)));
    }
    return said;
}

bool giveToOrdinaryUser(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), OrdinaryUser, OrdinaryUser) == 0;
}

} // namespace

// A runtime folder reached through a link of the system's, as /var/run leads to /run: only
// another user than root tells the system's link from one of the user's own.
void UserSocketsTest::anOrdinaryUserTakesARuntimeFolderThroughTheSystemsLink()
{
    ShortFolder folder;
    QVERIFY(folder.isValid());
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    MADE(makeFolder(folder.filePath("real"), 0755, false));
    QVERIFY(QFile::link(folder.filePath("real"), folder.filePath("system")));
    MADE(makeFolder(folder.filePath("real/run"), 0700, false));
    MADE(makeFolder(folder.filePath("tmp"), 0700, false));
    if (::geteuid() == 0) {
        QVERIFY(giveToOrdinaryUser(folder.filePath("real/run")));
        QVERIFY(giveToOrdinaryUser(folder.filePath("tmp")));
    }
    const QString given = folder.filePath("system/run");
    QProcessEnvironment environment;
    environment.insert("XDG_RUNTIME_DIR", given);
    environment.insert("TMPDIR", folder.filePath("tmp"));

    QString skipped;
    const QMap<QString, QString> said = probeAsOrdinaryUser(folder.path(), environment, false, &skipped);
    if (!skipped.isEmpty())
        QSKIP(qPrintable(skipped));
    QCOMPARE(said.value("path"), given);
    QCOMPARE(said.value("notice"), QString());
}

// In a user namespace that leaves the system's user out (a sandbox's), every folder of the
// system shows as the overflow user's: the runtime and the temporary folder are refused for
// it, and the user's own in the home serves.
void UserSocketsTest::theHomeStandsInWhereTheSystemsFoldersShowAsTheOverflowUsers()
{
    ShortFolder folder;
    QVERIFY(folder.isValid());
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    for (const char* name : {"run", "tmp", "home"}) {
        MADE(makeFolder(folder.filePath(name), 0700, false));
        if (::geteuid() == 0)
            QVERIFY(giveToOrdinaryUser(folder.filePath(name)));
    }
    QProcessEnvironment environment;
    environment.insert("XDG_RUNTIME_DIR", folder.filePath("run"));
    environment.insert("TMPDIR", folder.filePath("tmp"));
    environment.insert("HOME", folder.filePath("home"));

    QString skipped;
    const QMap<QString, QString> said = probeAsOrdinaryUser(folder.path(), environment, true, &skipped);
    if (!skipped.isEmpty())
        QSKIP(qPrintable(skipped));
    const QString own = folder.filePath("home/.telvarion-" + QString::number(OrdinaryUser));
    const QString notice = said.value("notice");
    QCOMPARE(said.value("path"), own);
    const QString overflow = "the folder / on its way belongs to user 65534";
    QVERIFY2(notice.startsWith("$XDG_RUNTIME_DIR (" + folder.filePath("run") + ") is refused: " + overflow), qPrintable(notice));
    QVERIFY2(notice.contains("/tmp/telvarion-" + QString::number(OrdinaryUser) + " is refused: " + overflow), qPrintable(notice));
    QVERIFY2(notice.endsWith(": sockets and locks go to " + own + " instead"), qPrintable(notice));
    QCOMPARE(modeOf(own), mode_t(0700));
    // A socket named by its path there is taken as the one named by its name.
    QCOMPARE(said.value("named"), own + "/s");
}

void UserSocketsTest::theTemporaryFolderIsOneWhoseNamesFit_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("passedOver");

    QTest::newRow("unset") << QString() << QString();
    QTest::newRow("the system's") << "/tmp/" << QString();
    QTest::newRow("the run's own") << "{folder}" << QString();
    QTest::newRow("relative") << "tmp" << "it is not an absolute path";
    QTest::newRow("missing") << "{folder}/gone" << "it cannot be reached (No such file or directory)";
    QTest::newRow("a file") << "{folder}/file" << "it is not a folder";
    QTest::newRow("as deep as a name may go") << "{folder}/{fits}" << QString();
    QTest::newRow("one byte deeper") << "{folder}/{fits}x" << "would be too long for the sockets in it (67 bytes, at most 66)";
    QTest::newRow("another user's folder open to all")
        << "{folder}/open" << "the folder {folder}/open on its way is open to other users (mode 0777)";
    QTest::newRow("in another user's folder open to all")
        << "{folder}/open/mine" << "the folder {folder}/open on its way is open to other users (mode 0777)";
}

// Only where the user's own folder goes is looked at here: the one in /tmp is left to the
// programs, never made by a test.
void UserSocketsTest::theTemporaryFolderIsOneWhoseNamesFit()
{
    QFETCH(QString, given);
    QFETCH(QString, passedOver);
    ShortFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile(folder.filePath("file")).open(QIODevice::WriteOnly));
    const Made made = makeFolder(folder.filePath("open"), 0777, true);
    if (made == Made::NotGivenAway)
        QSKIP(NoOtherUser);
    QCOMPARE(made, Made::Yes);
    QVERIFY(QDir().mkdir(folder.filePath("open/mine")));
    // The longest folder whose own folder for sockets still fits.
    const int room = int(UserSockets::MaxFolderLength) - folder.path().size() - 1 - userFolderIn("").size();
    QVERIFY(room > 0);
    QVERIFY(QDir().mkdir(folder.filePath(QString(room, 'f'))));
    QVERIFY(QDir().mkdir(folder.filePath(QString(room, 'f') + 'x')));
    given.replace("{fits}", QString(room, 'f')).replace("{folder}", folder.path());
    passedOver.replace("{folder}", folder.path());
    Environment environment;
    environment.set("TMPDIR", given.isEmpty() ? QByteArray() : given.toUtf8());

    const UserSockets::Place temporary = UserSockets::temporaryFolder();
    const QString notice = QString::fromStdString(temporary.notice);
    if (passedOver.isEmpty() && given.startsWith(folder.path())) {
        QCOMPARE(QString::fromStdString(temporary.path), given);
        QCOMPARE(notice, QString());
        QVERIFY(userFolderIn(given).size() + 1 + int(UserSockets::MaxNameLength) <= int(UserSockets::MaxPathLength));
        return;
    }
    QCOMPARE(QString::fromStdString(temporary.path), QString("/tmp"));
    if (passedOver.isEmpty()) {
        QCOMPARE(notice, QString());
        return;
    }
    QVERIFY2(notice.startsWith("$TMPDIR (" + given + ") is passed over: "), qPrintable(notice));
    QVERIFY2(notice.endsWith(passedOver), qPrintable(notice));
}

// A home, a data home and a cache as deep as a user may have them, and no runtime folder:
// every socket of the user's is where its path fits.
void UserSocketsTest::everySocketFitsWhateverTheHome()
{
    ShortFolder folder;
    QVERIFY(folder.isValid());
    const QString home = folder.filePath(QString(200, 'h'));
    QVERIFY(QDir().mkpath(home));
    Environment environment;
    environment.set("HOME", home.toUtf8());
    environment.set("XDG_DATA_HOME", QByteArray());
    environment.set("XDG_CACHE_HOME", QByteArray());
    environment.set("TELVARION_API_SOCKET", QByteArray());
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", folder.path().toUtf8());

    const UserSockets::Place addins = UserSockets::addinSocketPath();
    QVERIFY2(!addins.path.empty(), addins.notice.c_str());
    QCOMPARE(QString::fromStdString(addins.path), userFolderIn(folder.path()) + '/' + QString::fromStdString(UserSockets::addinSocketName()));
    QVERIFY(addins.path.size() <= UserSockets::MaxPathLength);
    // The longest name of ours, with the longest user id, in the deepest folder taken.
    QVERIFY(UserSockets::addinSocketName().size() - std::to_string(::getuid()).size() + 10 <= UserSockets::MaxNameLength);
    QVERIFY(UserSockets::MaxFolderLength + 1 + UserSockets::MaxNameLength <= UserSockets::MaxPathLength);
    qInfo("the add-ins' socket with a home of %d bytes: %s (%d bytes)", int(home.size()), addins.path.c_str(),
          int(addins.path.size()));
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
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("readable by others") << "0755" << QString();
    QTest::newRow("writable by the group") << "0775" << "other users may use it (mode 0775)";
    QTest::newRow("shared like /tmp") << "1777" << "other users may use it (mode 1777)";
    QTest::newRow("another user's") << "other" << "it belongs to user 65534, not to this user";
    QTest::newRow("a link to the user's folder") << "link" << "it is a symbolic link";
    QTest::newRow("in another user's folder open to all")
        << "below open" << "the folder {folder}/open on its way is open to other users (mode 0777)";
    QTest::newRow("in another user's folder closed to others")
        << "below other" << "the folder {folder}/open on its way belongs to user 65534";
    QTest::newRow("longer than a socket's path") << "long" << "its path is too long for a local socket (108 bytes, at most 107)";
}

void UserSocketsTest::aSocketNamedByItsPathNeedsAFolderNobodyElseWrites()
{
    QFETCH(QString, layout);
    QFETCH(QString, refusal);
    ShortFolder folder;
    QVERIFY(folder.isValid());
    QString given = folder.filePath("sockets");
    Made made = Made::Yes;
    if (layout == "other") {
        made = makeFolder(given, 0700, true);
    } else if (layout == "link") {
        QCOMPARE(makeFolder(folder.filePath("real"), 0700, false), Made::Yes);
        made = makeLink(folder.filePath("real"), given, false);
    } else if (layout == "below open" || layout == "below other") {
        made = makeFolder(folder.filePath("open"), layout == "below open" ? 0777 : 0755, true);
        given = folder.filePath("open/sockets");
        if (made == Made::Yes)
            made = makeFolder(given, 0700, false);
    } else {
        made = makeFolder(given, layout == "long" ? 0700 : mode_t(layout.toInt(nullptr, 8)), false);
    }
    if (made == Made::NotGivenAway)
        QSKIP(NoOtherUser);
    QCOMPARE(made, Made::Yes);
    const QString path = given + '/' + (layout == "long" ? QString(107 - given.size(), 'a') : QString("api"));
    const UserSockets::Place place = UserSockets::socketPath(QFile::encodeName(path).toStdString());
    if (refusal.isEmpty()) {
        QCOMPARE(QString::fromStdString(place.path), path);
        return;
    }
    QCOMPARE(QString::fromStdString(place.path), QString());
    const QString notice = QString::fromStdString(place.notice);
    QVERIFY2(notice.contains(" is refused: " + refusal.replace("{folder}", folder.path())), qPrintable(notice));
}

QTEST_GUILESS_MAIN(UserSocketsTest)
#include "tst_user_sockets.moc"
