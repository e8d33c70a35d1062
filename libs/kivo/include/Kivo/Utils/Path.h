#pragma once

#include <QString>
#include <QUrl>

namespace Kivo {
namespace Utils {
namespace Path {

// Environment variable that moves the per-user data folder, so that tests and several
// users on one machine never share it.
constexpr const char* DataPathVariable = "TELVARION_DATA_PATH";

// The per-user writable data folder (settings, credentials, logs, configurations).
// It is not created here: start-up tells a first run by its absence.
QString writableDataPath();

// The per-user cache folder (what can be made again): the desktop's, or "cache" in the data
// folder when the variable moves that.
QString writableCachePath();

// The address of a page that a configuration or setting names: a relative path
// ("pages/portal.html?name=x") is a page shipped in the program's folder, an absolute path is
// that file, any other address is itself. A relative path that leads out of the program's
// folder names nothing (empty), as does an empty text.
QUrl programPage(const QString& address);

} // namespace Path
} // namespace Utils
} // namespace Kivo
