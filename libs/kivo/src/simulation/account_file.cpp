// The accounts the shared service starts with: the compiled-in demo account, or the file that
// TELVARION_ACCOUNT_FILE names (a document of the AccountData format, such as the large
// accounts that kivo_account_generator writes for the benchmarks).
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <Tesk/StoredFile.h>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelError;
using Tesk::Core::Logging::LevelInfo;

const char* const AccountFileVariable = "TELVARION_ACCOUNT_FILE";
// Far above the generator's largest accounts (100,000 contacts take some 20 MB), and below
// what the document's parser takes at all.
constexpr qint64 MaxAccountFileSize = 64 * 1024 * 1024;

} // namespace

bool Service::loadAccountFile(const QString& path, QString* error)
{
    // As every stored file: a pipe or a device there would hold the start, a file without end
    // fill the memory.
    QByteArray contents;
    QString problem;
    switch (Tesk::StoredFile::read(path, MaxAccountFileSize, contents, &problem)) {
    case Tesk::StoredFile::ReadResult::Read:
        break;
    case Tesk::StoredFile::ReadResult::Missing:
        problem = QStringLiteral("there is no such file");
        Q_FALLTHROUGH();
    case Tesk::StoredFile::ReadResult::Refused:
        KIVO_LOG(LevelError) << "Simulated service: cannot open the account file " << path << ": " << problem;
        if (error)
            *error = problem;
        return false;
    }
    KIVO_LOG(LevelInfo) << "Simulated service: loading the account file " << path;
    return load(contents, error);
}

bool Service::loadStartAccounts()
{
    const QString path = qEnvironmentVariable(AccountFileVariable);
    if (path.isEmpty())
        return loadDemoAccount();
    if (loadAccountFile(path))
        return true;
    // A file that cannot serve still leaves a service that someone can sign in to.
    KIVO_LOG(LevelError) << "Simulated service: " << AccountFileVariable << " not usable, the demo account is loaded";
    return loadDemoAccount();
}

} // namespace Simulation
} // namespace Kivo
