#pragma once

#include <LocalServer/request_log.h>
#include <Tesk/Core/Logging/ApacheLogger.h>

#include <QtGlobal>

// One engine log statement: KIVO_LOG(Tesk::Core::Logging::LevelError) << "text"; left out, with
// what it streams, while a peer's request that is not told is handled.
#define KIVO_LOG(level)                                                                            \
    !::LocalServer::RequestLog::telling()                                                          \
        ? (void)0                                                                                  \
        : ::LocalServer::RequestLog::Statement() &                                                 \
              Tesk::Core::Logging::ApacheLogger(__FILE__, __LINE__, Q_FUNC_INFO, (level), "KivoLogger")
