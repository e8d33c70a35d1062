/*
 * Works out where the program writes its data and cache, with one environment variable that moves
 * both, and turns a page address into a URL, keeping relative addresses inside the application's
 * folder.
 */
#include <Kivo/Utils/Path.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Kivo {
namespace Utils {
namespace Path {

QString writableDataPath()
{
    // A relative override is resolved against the current working directory by absolutePath.
    const QString overridden = qEnvironmentVariable(DataPathVariable);
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString writableCachePath()
{
    // With the override set, the cache sits inside the data folder, so both move together.
    if (!qEnvironmentVariableIsEmpty(DataPathVariable))
        return writableDataPath() + QStringLiteral("/cache");
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QUrl programPage(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QUrl();
    if (QDir::isAbsolutePath(text))
        return QUrl::fromLocalFile(text);
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isRelative())
        return url;
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath());
    const QString file = QDir::cleanPath(folder + QLatin1Char('/') + url.path());
    // cleanPath has already folded "..", so "../x.html" under /app becomes /x.html, which lacks
    // the "/app/" prefix and gives an empty URL; an empty path cleans to the folder itself and
    // fails the same way.
    if (!file.startsWith(folder + QLatin1Char('/')))
        return QUrl();
    QUrl page = QUrl::fromLocalFile(file);
    // fromLocalFile keeps only the path, so the query and fragment are copied over by hand.
    if (url.hasQuery())
        page.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (url.hasFragment())
        page.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
    return page;
}

} // namespace Path
} // namespace Utils
} // namespace Kivo
