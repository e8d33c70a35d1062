#include <UserSockets/user_sockets.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserSockets {

namespace {

constexpr const char* SystemTemporaryFolder = "/tmp";

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string systemError()
{
    return std::strerror(errno);
}

std::string modeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string ownerText(uid_t owner)
{
    return "it belongs to user " + std::to_string(owner) + ", not to this user (" + std::to_string(geteuid()) + ")";
}

std::string socketTooLong(std::size_t length)
{
    return "its path is too long for a local socket (" + std::to_string(length) + " bytes, at most "
           + std::to_string(MaxPathLength) + ")";
}

std::string folderTooLong(std::size_t length)
{
    return "too long for the sockets in it (" + std::to_string(length) + " bytes, at most "
           + std::to_string(MaxFolderLength) + ")";
}

// Why the home may not hold the user's sockets, or nothing when it may: an absolute path to a
// folder of this user's that nobody else may change.
std::string homeRefusal(const std::string& home)
{
    if (home.front() != '/')
        return "it is not an absolute path";
    struct stat status;
    if (::stat(home.c_str(), &status) != 0)
        return "it cannot be reached (" + systemError() + ")";
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != geteuid())
        return ownerText(status.st_uid);
    if (status.st_mode & 022)
        return "other users may change it (mode " + modeText(status.st_mode) + ")";
    return {};
}

// How much of `path` lies in the home and above it, when the home may hold the user's
// sockets: the folders above the home are the user's to trust, for whoever may change them may
// change every file of the user's already (or every folder of the system shows as another
// user's, as in a user namespace that leaves the system's user out). The home is taken as it
// is named and as its links resolve, so that a way followed through links is judged alike.
std::size_t trustedLength(const std::string& path)
{
    const std::string home = withoutTrailingSlashes(variable("HOME"));
    if (home.empty() || home == "/" || !homeRefusal(home).empty())
        return 0;
    std::string resolved = home;
    if (char* real = ::realpath(home.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
    }
    for (const std::string& root : {home, resolved}) {
        if (root != "/" && path.compare(0, root.size(), root) == 0
            && (path.size() == root.size() || path[root.size()] == '/'))
            return root.size();
    }
    return 0;
}

// Why what `path` and the folders on its way lead to may be changed by another user, or
// nothing. A folder this user does not own may not be writable by others, unless it is the
// system's and its sticky bit keeps them from renaming and removing what is not theirs (as
// /tmp); a folder or a link on the way may be changed by its owner whatever its mode (a
// folder's owner may open it to herself and rename what is in it), so it must be this
// user's or the system's. The folders a link leads to are on the way too.
std::string wayRefusal(const std::string& path, bool resolved = false)
{
    bool throughLink = false;
    // "/", or the home when the path is in it, each folder below it, and the path itself.
    const std::size_t trusted = trustedLength(path);
    for (std::size_t end = trusted == path.size() ? std::string::npos : trusted;; end = path.find('/', end + 1)) {
        const std::string folder = end == 0 ? std::string("/") : path.substr(0, end);
        struct stat status;
        if (::lstat(folder.c_str(), &status) != 0)
            return "the folder " + folder + " on its way cannot be reached (" + systemError() + ")";
        if (S_ISLNK(status.st_mode)) {
            if (status.st_uid != geteuid() && status.st_uid != 0)
                return "the link " + folder + " on its way belongs to user " + std::to_string(status.st_uid);
            throughLink = true;
        } else if (status.st_uid != geteuid() && (status.st_mode & 022)
                   && !((status.st_mode & S_ISVTX) && status.st_uid == 0)) {
            return "the folder " + folder + " on its way is open to other users (mode " + modeText(status.st_mode) + ")";
        } else if (status.st_uid != geteuid() && status.st_uid != 0) {
            return "the folder " + folder + " on its way belongs to user " + std::to_string(status.st_uid);
        }
        if (end == std::string::npos)
            break;
    }
    if (!throughLink || resolved)
        return {};
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return "the folders on its way cannot be followed (" + systemError() + ")";
    const std::string target = real;
    std::free(real);
    return wayRefusal(target, true);
}

// Why the folder at `path` may not hold this user's sockets, or nothing when it may: a folder
// of this user's, not a link, with none of the `forbidden` mode bits, that nobody else can
// move or replace.
std::string folderRefusal(const std::string& path, mode_t forbidden)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return "it cannot be reached (" + systemError() + ")";
    if (S_ISLNK(status.st_mode))
        return "it is a symbolic link";
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != geteuid())
        return ownerText(status.st_uid);
    if (status.st_mode & forbidden)
        return "other users may use it (mode " + modeText(status.st_mode) + ")";
    return wayRefusal(parentOf(path));
}

std::string userFolderName()
{
    return "/telvarion-" + std::to_string(geteuid());
}

} // namespace

Place temporaryFolder()
{
    const std::string given = withoutTrailingSlashes(variable("TMPDIR"));
    if (given.empty() || given == SystemTemporaryFolder)
        return {SystemTemporaryFolder, {}};
    const std::string path = given + userFolderName();
    std::string why;
    if (given.front() != '/') {
        why = "it is not an absolute path";
    } else if (path.size() > MaxFolderLength) {
        why = path + " would be " + folderTooLong(path.size());
    } else {
        struct stat status;
        if (::stat(given.c_str(), &status) != 0)
            why = "it cannot be reached (" + systemError() + ")";
        else if (!S_ISDIR(status.st_mode))
            why = "it is not a folder";
        else
            why = wayRefusal(given);
    }
    if (why.empty())
        return {given, {}};
    return {SystemTemporaryFolder, "$TMPDIR (" + given + ") is passed over: " + why};
}

namespace {

// Makes the user's own folder at `path` when it is missing and closes it when it was opened,
// which is added to `notice`; `told` names it when it is refused. What is not a folder of this
// user's is never used: in a folder that everyone writes another user may have made it first.
Place ownFolder(const std::string& path, const std::string& told, std::string notice)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return {{}, told + " cannot be made (" + systemError() + ")"};
    // Looked at and closed through one descriptor: what is looked at is what is closed.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        std::string why = " cannot be opened (" + systemError() + ")";
        struct stat status;
        if (::lstat(path.c_str(), &status) == 0) {
            if (S_ISLNK(status.st_mode))
                why = " is refused: it is a symbolic link";
            else if (!S_ISDIR(status.st_mode))
                why = " is refused: it is not a folder";
            else if (status.st_uid != geteuid())
                why = " is refused: " + ownerText(status.st_uid);
        }
        return {{}, told + why};
    }
    struct stat status;
    std::string refusal;
    if (::fstat(descriptor, &status) != 0) {
        refusal = " cannot be looked at (" + systemError() + ")";
    } else if (status.st_uid != geteuid()) {
        refusal = " is refused: " + ownerText(status.st_uid);
    } else if (status.st_mode & 077) {
        if (::fchmod(descriptor, 0700) != 0)
            refusal = " is refused: other users may use it (mode " + modeText(status.st_mode)
                      + ") and it cannot be closed to them (" + systemError() + ")";
        else
            notice += (notice.empty() ? "" : "; ") + path + " was open to other users (mode "
                      + modeText(status.st_mode) + "): closed to them";
    }
    ::close(descriptor);
    if (!refusal.empty())
        return {{}, told + refusal};
    return {path, notice};
}

// The user's own folder in the temporary folder.
Place temporaryRuntimeFolder()
{
    const Place temporary = temporaryFolder();
    const std::string& passedOver = temporary.notice;
    const std::string path = temporary.path + userFolderName();
    const std::string told = passedOver.empty() ? path : passedOver + ", and " + path;
    if (const std::string why = wayRefusal(parentOf(path)); !why.empty())
        return {{}, told + " is refused: " + why};
    return ownFolder(path, told, passedOver);
}

// The user's own folder in the home, for when others have taken the one in the temporary
// folder, or every folder of the system shows as another user's (a user namespace that
// leaves the system's user out). The folders above the home are not looked at, here as on
// the way to any socket in the home (trustedLength()).
Place homeRuntimeFolder()
{
    const std::string home = withoutTrailingSlashes(variable("HOME"));
    if (home.empty())
        return {{}, "$HOME is not set"};
    const std::string path = (home == "/" ? "" : home) + "/." + userFolderName().substr(1);
    const std::string told = "$HOME (" + home + ")";
    if (home.front() != '/')
        return {{}, told + " is refused: it is not an absolute path"};
    if (path.size() > MaxFolderLength)
        return {{}, path + " is refused: its path is " + folderTooLong(path.size())};
    if (const std::string why = homeRefusal(home); !why.empty())
        return {{}, told + " is refused: " + why};
    // The home itself as a socket named by its path in it has it judged (socketPath()): a link
    // there, which its owner may point elsewhere at any moment, must be one of the user's.
    if (const std::string why = wayRefusal(home); !why.empty())
        return {{}, told + " is refused: " + why};
    return ownFolder(path, path, {});
}

} // namespace

Place folder()
{
    const std::string runtime = withoutTrailingSlashes(variable("XDG_RUNTIME_DIR"));
    std::string refused;
    if (runtime.empty())
        refused = "$XDG_RUNTIME_DIR is not set";
    else if (runtime.front() != '/')
        refused = "$XDG_RUNTIME_DIR (" + runtime + ") is refused: it is not an absolute path";
    else if (runtime.size() > MaxFolderLength)
        refused = "$XDG_RUNTIME_DIR (" + runtime + ") is refused: its path is " + folderTooLong(runtime.size());
    else if (const std::string why = folderRefusal(runtime, 077); !why.empty())
        refused = "$XDG_RUNTIME_DIR (" + runtime + ") is refused: " + why;
    else
        return {runtime, {}};
    Place fallback = temporaryRuntimeFolder();
    if (fallback.path.empty()) {
        refused += ", and " + fallback.notice;
        fallback = homeRuntimeFolder();
    }
    if (fallback.path.empty())
        return {{}, refused + ", and " + fallback.notice + ": no socket or lock can be kept"};
    std::string notice = refused + ": sockets and locks go to " + fallback.path + " instead";
    if (!fallback.notice.empty())
        notice += " (" + fallback.notice + ")";
    return {fallback.path, notice};
}

Place socketPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/') {
        // A folder named on purpose may be shared for reading, never for writing.
        if (const std::string why = folderRefusal(parentOf(name), 022); !why.empty())
            return {{}, "the folder of " + name + " is refused: " + why};
        if (name.size() > MaxPathLength)
            return {{}, "the socket " + name + " is refused: " + socketTooLong(name.size())};
        return {name, {}};
    }
    Place place = folder();
    if (place.path.empty())
        return place;
    place.path += '/' + name;
    if (place.path.size() > MaxPathLength)
        return {{}, "the socket " + place.path + " is refused: " + socketTooLong(place.path.size())};
    return place;
}

std::string addinSocketName()
{
    std::string dataHome = variable("XDG_DATA_HOME");
    if (dataHome.empty()) {
        const std::string home = variable("HOME");
        if (!home.empty())
            dataHome = home + "/.local/share";
    }
    // FNV-1a of the data home.
    std::uint32_t hash = 2166136261u;
    for (const char byte : dataHome) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return "telvarion-api-" + std::to_string(getuid()) + "-" + hex;
}

std::string addinSocket()
{
    const std::string chosen = variable("TELVARION_API_SOCKET");
    return chosen.empty() ? addinSocketName() : chosen;
}

Place addinSocketPath()
{
    return socketPath(addinSocket());
}

Entry entry(const std::string& path, std::string* why)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return Entry::Absent;
        if (why)
            *why = "it cannot be looked at (" + systemError() + ")";
        return Entry::Foreign;
    }
    if (S_ISLNK(status.st_mode)) {
        if (why)
            *why = "it is a symbolic link";
        return Entry::Foreign;
    }
    if (status.st_uid != geteuid()) {
        if (why)
            *why = ownerText(status.st_uid);
        return Entry::Foreign;
    }
    return Entry::Own;
}

} // namespace UserSockets
