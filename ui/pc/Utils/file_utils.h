#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Utils {
namespace File {

// Copies the folder `source` into `destination` recursively, creating it with its parents.
// Entries whose name contains any of `excludes` (case-sensitive) are skipped; a file that
// cannot be copied (for instance because the target exists) is skipped too, and a link to
// a folder is not followed. False only when a destination folder cannot be created.
bool cpDir(const QString& source, const QString& destination, const QStringList& excludes);

// The absolute path of the first sub-folder of `root` (names in `excludes` skipped) that
// holds the plain file `fileName`; empty when there is none or `root` is no folder.
QString findProfileFolder(const QString& root, const QString& fileName, const QStringList& excludes);

// The address of a page that a configuration or setting names: a relative path is a page
// shipped with the program, in the program's folder ("help/index.html"); an absolute path is
// that file; anything else is taken as the address it is. Empty for an empty text.
QUrl programPageUrl(const QString& address);

} // namespace File
} // namespace Utils
