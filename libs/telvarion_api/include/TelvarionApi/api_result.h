#pragma once

#include <cstdint>

namespace TelvarionApi {

// 0 is success; anything else is a failure the caller logs.
using ApiResult = std::int32_t;

enum : ApiResult
{
    ResultOk = 0,
    ResultNotConnected = 1,
    ResultNoTransport = 2,
    ResultInvalidArgument = 3,
    ResultRejected = 4,
    ResultTransportError = 5,
    // The client has no call the command could act on.
    ResultNoCall = 6,
    // The client did not answer a call command in time.
    ResultNoAnswer = 7,
    // The client is asking the user about another request, such as another call: this one was
    // not carried out. It may be sent again once the user has answered.
    ResultBusy = 8,
};

} // namespace TelvarionApi
