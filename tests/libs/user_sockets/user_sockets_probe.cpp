// Usage: user_sockets_probe
// Prints where this user's sockets go ("path:<folder>", empty when nowhere) and why
// ("notice:<text>"), and where a socket named by its path in that folder is ("named:<path>",
// empty when refused): for the checks as another user of the machine sees them.
#include <UserSockets/user_sockets.h>

#include <cstdio>

int main()
{
    const UserSockets::Place place = UserSockets::folder();
    const std::string named = place.path.empty() ? std::string() : UserSockets::socketPath(place.path + "/s").path;
    std::printf("path:%s\nnotice:%s\nnamed:%s\n", place.path.c_str(), place.notice.c_str(), named.c_str());
    return 0;
}
