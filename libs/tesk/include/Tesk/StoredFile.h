#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace Tesk {

// The program's own files on disk: settings, credentials, the registry file, configurations.
// They are read only from a regular file, without waiting on a pipe and within a bound, and
// written by replacing the file whole: a failed write (a full disk) leaves the previous file
// as it was, and nothing is ever written through a link, into a pipe or onto a device. A file
// the program writes again that it cannot take (not a regular file, over its bound, or not of
// its kind) is moved aside to "<file>.refused" before a new one takes its place, so that
// nothing is lost: one set aside before moves on to "<file>.refused.1" and so on, and only the
// oldest beyond `KeptAside` goes. Every refusal and failure is logged with the file's name.
namespace StoredFile {

// How many files refused at one place are kept: "<file>.refused" (the newest) and
// "<file>.refused.1" to "<file>.refused.4".
constexpr int KeptAside = 5;

enum class ReadResult
{
    Read,
    Missing,
    Refused // not a regular file, larger than the bound, or unreadable
};

// Whether a file's whole contents are of the kind expected there.
using Check = std::function<bool(const QByteArray& contents)>;

// Whether `contents` is text: UTF-8, without control characters other than line breaks and tabs.
bool isText(const QByteArray& contents);

// A link is followed only to a regular file. `problem`, when given, receives why a file was
// refused.
ReadResult read(const QString& path, qint64 maxSize, QByteArray& contents, QString* problem = nullptr);

// A file the program writes again: read as `read` does, and when that refuses it or
// `isWellFormed` does not take its contents, it is moved aside to "<path>.refused" and reads as
// Refused (Missing when that fails, with the file still there, is never said).
ReadResult readOwn(const QString& path, qint64 maxSize, QByteArray& contents, const Check& isWellFormed = {});

// Writes a file of the same folder, flushes it to the disk and puts it in place of whatever
// was at `path` (a link or a pipe there is replaced, never written through). The permissions
// of a regular file there are kept.
bool write(const QString& path, const QByteArray& contents);

enum class Use
{
    ReadOnly,
    ReadWrite
};

// For a reader that opens the file by name itself (QSettings): true when `path` may be given
// to it, because nothing is there or a regular file of at most `maxSize` bytes is. A file to
// be written must not be a link, which that reader would write through: a link to a regular
// file is replaced by a copy of it. Anything else where a file is to be written (a pipe, a
// device, a file over the bound or one that `isWellFormed` does not take) is moved aside (to
// "<path>.refused") so that a new file can take its place; false when it is still there. A
// file to be read only is refused the same way and left where it is. A regular file is looked
// into again only once it changed; `isWellFormed` is given its first `checkedSize` bytes, or
// the whole file when that is negative.
bool makeOpenable(const QString& path, Use use, qint64 maxSize, const Check& isWellFormed = {},
                  qint64 checkedSize = -1);

// Tells whoever shows the user what went wrong that a stored file could not be written (a full
// disk, a folder without rights): `failed` comes from the thread that wrote, once per failure.
class WriteFailures : public QObject
{
    Q_OBJECT

public:
    static WriteFailures* instance();
    void report(const QString& path, const QString& reason);

signals:
    void failed(const QString& path, const QString& reason);

private:
    WriteFailures() = default;
};

} // namespace StoredFile
} // namespace Tesk
