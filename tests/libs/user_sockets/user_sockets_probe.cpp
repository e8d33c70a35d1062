// Usage: user_sockets_probe
// Prints where this user's sockets go ("path:<folder>", empty when nowhere) and why
// ("notice:<text>"): for the checks as another user of the machine sees them.
#include <UserSockets/user_sockets.h>

#include <cstdio>

int main()
{
    const UserSockets::Place place = UserSockets::folder();
    std::printf("path:%s\nnotice:%s\n", place.path.c_str(), place.notice.c_str());
    return 0;
}
