/*
 * Holds the one factory that createTransport uses; by default it makes a SocketTransport on the
 * add-in socket path and logs any notice about that path. setTransportFactory and createTransport
 * take the same mutex. An empty factory makes createTransport return null.
 */
#include "TelvarionApi/transport.h"

#include "TelvarionApi/api_log.h"
#include "TelvarionApi/socket_transport.h"

#include <UserSockets/user_sockets.h>

#include <mutex>

namespace TelvarionApi {

namespace {

std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

TransportFactory& factory()
{
    static TransportFactory instance = socketTransportFactory();
    return instance;
}

} // namespace

TransportFactory socketTransportFactory()
{
    return [] {
        const UserSockets::Place place = UserSockets::addinSocketPath();
        if (!place.notice.empty())
            logLine(place.notice);
        return std::make_unique<SocketTransport>(place.path);
    };
}

void setTransportFactory(TransportFactory newFactory)
{
    std::lock_guard<std::mutex> guard(factoryMutex());
    factory() = std::move(newFactory);
}

std::unique_ptr<Transport> createTransport()
{
    std::lock_guard<std::mutex> guard(factoryMutex());
    return factory() ? factory()() : nullptr;
}

} // namespace TelvarionApi
