#pragma once

namespace Tesk {
namespace Call {

// What a call carries, as the toolkit's signalling names it.
enum call_type_t
{
    CALL_TYPE_AUDIO = 0,
    CALL_TYPE_VIDEO = 1
};

} // namespace Call
} // namespace Tesk
