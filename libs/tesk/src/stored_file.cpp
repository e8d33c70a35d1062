/*
 * Reads and writes the files the program keeps, taking in only regular files within a size bound
 * and writing each file whole or not at all. Reads check the name with stat and again through the
 * open descriptor, then read at most one byte past the bound. A file the program writes itself
 * that is too large, not regular, or fails the caller's check is renamed to "<path>.refused", and
 * up to KeptAside older ones are shifted along rather than overwritten. A write goes to a hidden
 * temporary file beside the target, which is synced and renamed over the target; a failure is
 * logged and reported through WriteFailures. makeOpenable prepares a path before it is opened, and
 * remembers files already found good in a process-wide, mutex-guarded table so that they are read
 * again only once they change.
 */
#include <Tesk/StoredFile.h>

#include <Tesk/Core/Logging/ApacheLogger.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define STORED_FILE_LOG(level) \
    Tesk::Core::Logging::ApacheLogger(__FILE__, __LINE__, Q_FUNC_INFO, (level), "AppLogger")

namespace Tesk {
namespace StoredFile {

namespace {

using Core::Logging::LevelError;
using Core::Logging::LevelWarning;

// The largest buffer readAtMost allocates; a smaller limit gets a smaller buffer.
constexpr qint64 ReadChunk = 64 * 1024;

QByteArray native(const QString& path)
{
    // POSIX calls take the name in the local 8-bit file name encoding.
    return QFile::encodeName(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Completes "it is …" in refusal messages; "a link" only arises from an lstat result.
QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    return QStringLiteral("not a regular file");
}

// Owns one descriptor, or none when it holds a negative value, and closes it on destruction or
// reset; copying is deleted so that each descriptor is closed once.
class Descriptor
{
public:
    explicit Descriptor(int descriptor = -1) : m_Descriptor(descriptor) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_Descriptor; }
    void reset(int descriptor)
    {
        close();
        m_Descriptor = descriptor;
    }
    // The result of close(2), which is where some file systems report a failed write.
    bool close()
    {
        if (m_Descriptor < 0)
            return true;
        const int result = ::close(m_Descriptor);
        // Cleared even when close fails, so that the destructor never closes the same number
        // again.
        m_Descriptor = -1;
        return result == 0;
    }

private:
    int m_Descriptor;
};

// write may take fewer bytes than asked, so it loops until all are written; EINTR retries, and any
// other error returns false with errno left for the caller.
bool writeAll(int descriptor, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Appends until `limit` bytes or end of file. With limit 100001, one 65536-byte read is followed
// by reads of at most 34465. False leaves errno set.
bool readAtMost(int descriptor, qint64 limit, QByteArray& data)
{
    QByteArray chunk(int(qMin(limit, ReadChunk)), Qt::Uninitialized);
    while (data.size() < limit) {
        const ssize_t got = ::read(descriptor, chunk.data(), size_t(qMin<qint64>(chunk.size(), limit - data.size())));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        data.append(chunk.constData(), int(got));
    }
    return true;
}

// The temporary file beside the target: hidden, and named after it, so that what a crash
// leaves behind is recognisable.
int createBeside(const QFileInfo& target, QString& temporary)
{
    // O_EXCL makes a taken name fail with EEXIST, and only then is another random name tried; any
    // other error returns at once. After 16 collisions the result is -1.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // For /a/b/conf.json this gives /a/b/.conf.json.<random in base 36>.tmp.
        temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                    + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        const int descriptor =
            ::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

QString asideName(const QString& path, int age)
{
    // Age 0 gives "<path>.refused"; age 2 gives "<path>.refused.2".
    return path + QStringLiteral(".refused") + (age == 0 ? QString() : QLatin1Char('.') + QString::number(age));
}

bool exists(const QString& path)
{
    struct stat entry = {};
    // lstat, so a dangling link still counts as present and is not renamed over.
    return ::lstat(native(path).constData(), &entry) == 0;
}

// Makes "<path>.refused" free for the newest file set aside: each kept one moves a place on
// ("<path>.refused.1" ...), and the oldest beyond the bound goes, with a log line. Empty when
// done, else why a place cannot be made free: nothing kept is ever written over.
QString makeRoomAside(const QString& path)
{
    // With KeptAside 3, ".refused.2" goes, ".refused.1" becomes ".2", and ".refused" becomes ".1";
    // counting down frees each target before anything moves into it.
    const QString oldest = asideName(path, KeptAside - 1);
    if (exists(oldest)) {
        // A folder set aside is taken away only when it is empty: what is in it is the user's.
        if (::unlink(native(oldest).constData()) != 0 && (errno != EISDIR || ::rmdir(native(oldest).constData()) != 0))
            return oldest + QStringLiteral(", the oldest kept, cannot be removed: ") + systemError(errno);
        STORED_FILE_LOG(LevelWarning) << "Stored file " << path << ": " << oldest << ", the oldest of the "
                                      << KeptAside << " files set aside, removed to make room";
    }
    for (int age = KeptAside - 2; age >= 0; --age) {
        const QString from = asideName(path, age);
        if (!exists(from))
            continue;
        const QString to = asideName(path, age + 1);
        // rename would silently replace `to`, so an entry already there stops the shift.
        if (exists(to))
            return from + QStringLiteral(" cannot be moved on: ") + to + QStringLiteral(" is there");
        if (::rename(native(from).constData(), native(to).constData()) != 0)
            return from + QStringLiteral(" cannot be moved on: ") + systemError(errno);
    }
    return QString();
}

// `why` completes "it is …" or stands after "refused: ".
bool moveAside(const QString& path, const QString& why)
{
    // True only when the file was renamed, so that the caller's path is free to start afresh.
    const QString aside = asideName(path, 0);
    QString problem = makeRoomAside(path);
    if (problem.isEmpty()) {
        if (::rename(native(path).constData(), native(aside).constData()) == 0) {
            STORED_FILE_LOG(LevelError) << "Stored file " << path << " refused: " << why << "; moved to " << aside
                                        << " and started afresh";
            return true;
        }
        problem = systemError(errno);
    }
    STORED_FILE_LOG(LevelError) << "Stored file " << path << " refused: " << why
                                << ", and cannot be moved aside: " << problem;
    return false;
}

QString isA(const QString& kind)
{
    return QStringLiteral("it is ") + kind;
}

QString largerThan(qint64 maxSize)
{
    return QStringLiteral("it is larger than %1 bytes").arg(maxSize);
}

const QString NotOfItsKind = QStringLiteral("it does not hold what such a file holds");

// The contents of a file as it is read, with why it is refused when it is; only its first
// `headSize` bytes when that is not negative.
ReadResult readFile(const QString& path, qint64 maxSize, QByteArray& contents, QString& problem, qint64 headSize = -1)
{
    contents.clear();
    struct stat status = {};
    if (::stat(native(path).constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        problem = systemError(errno);
        return ReadResult::Refused;
    }
    // Looked at before it is opened: opening a pipe waits for a writer, and opening some
    // devices does something.
    if (!S_ISREG(status.st_mode)) {
        problem = isA(kindOf(status.st_mode));
        return ReadResult::Refused;
    }
    // And again through the open handle: the name may have changed hands in between.
    Descriptor file(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        problem = systemError(errno);
        return ReadResult::Refused;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = isA(kindOf(status.st_mode));
        return ReadResult::Refused;
    }
    QByteArray data;
    // A head is also capped at maxSize + 1, so a head longer than the bound can still find the
    // file oversized.
    if (!readAtMost(file.get(), headSize < 0 ? maxSize + 1 : qMin(headSize, maxSize + 1), data)) {
        problem = systemError(errno);
        return ReadResult::Refused;
    }
    if (data.size() > maxSize) {
        problem = largerThan(maxSize);
        return ReadResult::Refused;
    }
    contents = data;
    return ReadResult::Read;
}

// What a regular file was when it was last found good: looked into again only once changed.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;

    explicit Stamp(const struct stat& status = {})
        : device(status.st_dev)
        , inode(status.st_ino)
        , size(status.st_size)
        , modified(qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec)
    {
    }
    bool operator==(const Stamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modified == other.modified;
    }
};

// Maps a path to the stamp it had when last found good; the mutex guards the hash across threads.
struct GoodFiles
{
    QMutex mutex;
    QHash<QString, Stamp> stamps;
};

GoodFiles& goodFiles()
{
    // Built on first use.
    static GoodFiles files;
    return files;
}

// A regular file given by name to a reader that writes it again: over the bound, or not of
// its kind, it is moved aside.
bool acceptRegular(const QString& path, const struct stat& entry, qint64 maxSize, const Check& isWellFormed,
                   qint64 checkedSize)
{
    const Stamp stamp(entry);
    GoodFiles& good = goodFiles();
    {
        // The lock is held only for the lookup and the insert; the read and check run unlocked, so
        // two threads may check the same file.
        QMutexLocker lock(&good.mutex);
        const auto known = good.stamps.constFind(path);
        if (known != good.stamps.constEnd() && *known == stamp)
            return true;
    }
    // The size from lstat is compared first, so an oversized file is moved aside without being
    // read.
    if (entry.st_size > maxSize)
        return moveAside(path, largerThan(maxSize));
    if (isWellFormed) {
        QByteArray contents;
        QString problem;
        // Only checkedSize bytes are read for the check when it is not negative.
        if (readFile(path, maxSize, contents, problem, checkedSize) != ReadResult::Read)
            return moveAside(path, problem);
        if (!isWellFormed(contents))
            return moveAside(path, NotOfItsKind);
    }
    QMutexLocker lock(&good.mutex);
    // Only files that passed are remembered; a file moved aside is never inserted.
    good.stamps.insert(path, stamp);
    return true;
}

} // namespace

bool isText(const QByteArray& contents)
{
    // Bytes below 0x20 other than newline, carriage return, tab and form feed, and 0x7F, fail at
    // once.
    for (const char c : contents) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') || byte == 0x7F)
            return false;
    }
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(contents.constData(), contents.size(), &state);
    // The codec found by MIB 106 must leave no invalid and no unfinished characters.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// For files this program does not own: a refusal is logged and returned, never moved aside.
// `problem` may be null.
ReadResult read(const QString& path, qint64 maxSize, QByteArray& contents, QString* problem)
{
    QString why;
    const ReadResult result = readFile(path, maxSize, contents, why);
    if (result == ReadResult::Refused)
        STORED_FILE_LOG(LevelError) << "Stored file " << path << " refused: " << why;
    if (problem)
        *problem = why;
    return result;
}

// Missing passes through. A read that passes the check, or has no check, is returned; anything
// else clears `contents`, moves the file aside and returns Refused, even when the move fails.
ReadResult readOwn(const QString& path, qint64 maxSize, QByteArray& contents, const Check& isWellFormed)
{
    QString problem;
    const ReadResult result = readFile(path, maxSize, contents, problem);
    if (result == ReadResult::Missing || (result == ReadResult::Read && (!isWellFormed || isWellFormed(contents))))
        return result;
    contents.clear();
    moveAside(path, result == ReadResult::Read ? NotOfItsKind : problem);
    return ReadResult::Refused;
}

bool write(const QString& path, const QByteArray& contents)
{
    const QFileInfo target(path);
    QString temporary;
    Descriptor file(createBeside(target, temporary));
    if (file.get() < 0) {
        const QString reason = systemError(errno);
        STORED_FILE_LOG(LevelError) << "Stored file " << path << " not written: " << reason
                                    << "; the previous file is kept";
        WriteFailures::instance()->report(path, reason);
        return false;
    }
    struct stat previous = {};
    // A previous regular file's permission bits, including setuid, setgid and sticky, carry over;
    // otherwise the creation mode stands.
    const bool keepMode = ::lstat(native(path).constData(), &previous) == 0 && S_ISREG(previous.st_mode);
    // Data is synced before the rename, so the name never leads to unflushed contents. close is
    // checked because some file systems report write errors there, and any failure leaves the
    // target untouched.
    const bool written = (!keepMode || ::fchmod(file.get(), previous.st_mode & 07777) == 0)
                         && writeAll(file.get(), contents.constData(), contents.size()) && ::fsync(file.get()) == 0
                         && file.close()
                         && ::rename(native(temporary).constData(), native(path).constData()) == 0;
    if (!written) {
        // Saved first because close and unlink below may change errno.
        const int error = errno;
        file.close();
        ::unlink(native(temporary).constData());
        STORED_FILE_LOG(LevelError) << "Stored file " << path << " not written: " << systemError(error)
                                    << "; the previous file is kept";
        WriteFailures::instance()->report(path, systemError(error));
        return false;
    }
    // The new name reaches the disk with its folder; the file is in place either way.
    Descriptor folder(::open(native(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return true;
}

// Called on a path before it is opened. A missing path passes. For ReadOnly use nothing is moved:
// too large, not regular, or a link to such a file is refused. For ReadWrite use an unfit entry is
// moved aside, and a link is replaced by a copy of what it leads to.
bool makeOpenable(const QString& path, Use use, qint64 maxSize, const Check& isWellFormed, qint64 checkedSize)
{
    struct stat entry = {};
    // lstat, so a link is judged itself and not through its target.
    if (::lstat(native(path).constData(), &entry) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        STORED_FILE_LOG(LevelError) << "Stored file " << path << " refused: " << systemError(errno);
        return false;
    }
    if (S_ISREG(entry.st_mode)) {
        if (use == Use::ReadWrite)
            return acceptRegular(path, entry, maxSize, isWellFormed, checkedSize);
        if (entry.st_size <= maxSize)
            return true;
        STORED_FILE_LOG(LevelError) << "Stored file " << path << " refused: " << largerThan(maxSize);
        return false;
    }
    if (!S_ISLNK(entry.st_mode)) {
        if (use == Use::ReadWrite)
            return moveAside(path, isA(kindOf(entry.st_mode)));
        STORED_FILE_LOG(LevelError) << "Stored file " << path << " refused: " << isA(kindOf(entry.st_mode));
        return false;
    }
    if (use == Use::ReadOnly) {
        struct stat target = {};
        if (::stat(native(path).constData(), &target) == 0 && S_ISREG(target.st_mode) && target.st_size <= maxSize)
            return true;
        STORED_FILE_LOG(LevelError) << "Stored file " << path
                                    << " refused: it is a link to what is not a regular file of at most " << maxSize
                                    << " bytes";
        return false;
    }
    QByteArray copy;
    QString problem;
    // readFile follows the link, and write's rename replaces the link itself, so the link's target
    // is not changed.
    if (readFile(path, maxSize, copy, problem) == ReadResult::Read && (!isWellFormed || isWellFormed(copy))) {
        if (!write(path, copy))
            return false;
        STORED_FILE_LOG(LevelWarning) << "Stored file " << path
                                      << " was a link: it is now a copy of what it led to, which is left as it was";
        return true;
    }
    // An empty problem means the read succeeded but the check failed.
    return moveAside(path, problem.isEmpty() ? QStringLiteral("it is a link to a file that does not hold what such a file holds")
                                             : QStringLiteral("it is a link, and ") + problem);
}

WriteFailures* WriteFailures::instance()
{
    // Never deleted: a write may fail while the program ends.
    static WriteFailures* failures = new WriteFailures;
    return failures;
}

void WriteFailures::report(const QString& path, const QString& reason)
{
    // Listeners connected to failed learn of every write that did not happen, with the reason also
    // logged.
    emit failed(path, reason);
}

} // namespace StoredFile
} // namespace Tesk
