#include <UserSockets/user_sockets.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserSockets {

namespace {

constexpr const char* FallbackName = "telvarion-runtime";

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

std::string ownerText(uid_t owner)
{
    return "it belongs to user " + std::to_string(owner) + ", not to this user (" + std::to_string(geteuid()) + ")";
}

// Why the folder at `path` may not hold this user's sockets, or nothing when it may: it must
// be a folder of this user's with none of the `forbidden` mode bits.
std::string folderRefusal(const std::string& path, mode_t forbidden)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return "it cannot be reached (" + systemError() + ")";
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != geteuid())
        return ownerText(status.st_uid);
    if (status.st_mode & forbidden)
        return "other users may use it (mode " + modeText(status.st_mode) + ")";
    return {};
}

std::string homeFolder()
{
    const std::string home = variable("HOME");
    if (!home.empty())
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

std::string cacheFolder()
{
    const std::string cache = variable("XDG_CACHE_HOME");
    if (!cache.empty() && cache.front() == '/')
        return withoutTrailingSlashes(cache);
    const std::string home = homeFolder();
    return home.empty() ? std::string() : withoutTrailingSlashes(home) + "/.cache";
}

// Makes the folders of `path` that are missing, each closed to others; what is there already
// is left as it is and looked at by the caller.
void makeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            return;
    }
}

// The folder in the user's cache, made when it is missing: it is under the user's home, where
// no other user can make it first.
Place cacheRuntimeFolder()
{
    const std::string cache = cacheFolder();
    if (cache.empty())
        return {{}, "no home folder is known for this user"};
    const std::string path = cache + '/' + FallbackName;
    makeFolders(path);
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return {{}, path + " cannot be made (" + systemError() + ")"};
    if (S_ISLNK(status.st_mode))
        return {{}, path + " is refused: it is a symbolic link"};
    if (!S_ISDIR(status.st_mode))
        return {{}, path + " is refused: it is not a folder"};
    if (status.st_uid != geteuid())
        return {{}, path + " is refused: " + ownerText(status.st_uid)};
    if ((status.st_mode & 077) == 0)
        return {path, {}};
    if (::chmod(path.c_str(), 0700) != 0)
        return {{}, path + " is refused: other users may use it (mode " + modeText(status.st_mode)
                        + ") and it cannot be closed to them (" + systemError() + ")"};
    return {path, path + " was open to other users (mode " + modeText(status.st_mode) + "): closed to them"};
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
    else if (const std::string why = folderRefusal(runtime, 077); !why.empty())
        refused = "$XDG_RUNTIME_DIR (" + runtime + ") is refused: " + why;
    else
        return {runtime, {}};
    Place fallback = cacheRuntimeFolder();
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
        const std::size_t slash = name.rfind('/');
        const std::string parent = slash == 0 ? std::string("/") : name.substr(0, slash);
        // A folder named on purpose may be shared for reading, never for writing.
        if (const std::string why = folderRefusal(parent, 022); !why.empty())
            return {{}, "the folder of " + name + " is refused: " + why};
        return {name, {}};
    }
    Place place = folder();
    if (!place.path.empty())
        place.path += '/' + name;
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
