/*
 * Keeps the last dialed number in a file, two bytes per character with the low byte first, and
 * reads it back for redialing. Both store and load open the file for a single operation. Each
 * holds a non-blocking flock while it works: exclusive for writing, shared for reading. A call
 * therefore fails at once, instead of waiting, while the other side holds the file. load copies
 * the characters into the member buffer m_Number and returns a pointer to it; the next load
 * overwrites its contents.
 */
#include "Polyphone/last_dialed_number_file.h"

#include "Platform/system_error.h"
#include "telvarion_headphones/logger.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Connector {

namespace {

// The two names are the trace labels of store and load; GetName also begins load's message for a
// rejected file.
constexpr const char* StoreName = "Polyphone, Connector::Polyphone::StoreLastDialedNumber";
constexpr const char* GetName = "Polyphone, Connector::Polyphone::GetLastDialedNumber";

// Logs `format` with the error number and its system text, so each format given here must take a
// %d followed by a %s.
void logSystemError(const char* format, int code)
{
    Logger::instance().error(CategoryPhone, format, code, Platform::systemErrorText(code).c_str());
}

// The only characters a keypad number may hold; load rejects a file containing anything else.
bool isDialable(Platform::WChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || c == u'A' || c == u'+';
}

} // namespace

LastDialedNumberFile::LastDialedNumberFile(std::string path)
    : m_Path(std::move(path))
{
}

bool LastDialedNumberFile::store(const Platform::WChar* digits)
{
    CONNECTOR_TRACE(CategoryPhone, StoreName);
    Logger& log = Logger::instance();
    // Emptied only once the lock is ours: a reader holding the file keeps its number.
    const int file = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // Without O_TRUNC, open leaves the old number intact until ftruncate. With LOCK_NB, a lock
    // held elsewhere fails at once, and the errno of whichever of the three calls failed is the
    // one logged.
    if (file < 0 || ::flock(file, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(file, 0) != 0) {
        const int error = errno;
        if (file >= 0)
            ::close(file);
        logSystemError("Polyphone, Connector::Polyphone::StoreLastDialedNumber, Failed to open file lastdial.txt for writing "
                       "in storing last dialed number. Error %d (%s)",
                       error);
        return false;
    }

    // Room for MaxDigits characters: the loop stops once 2 * MaxDigits bytes are filled, so a
    // longer string is cut there, and a null or empty one writes nothing and leaves the file
    // empty.
    std::uint8_t bytes[2 * MaxDigits];
    std::size_t count = 0;
    for (const Platform::WChar* c = digits; c != nullptr && *c != 0 && count < sizeof bytes; ++c) {
        // Each character goes out low byte first: '1' (0x0031) becomes the bytes 0x31, 0x00.
        bytes[count++] = static_cast<std::uint8_t>(*c & 0xFF);
        bytes[count++] = static_cast<std::uint8_t>(*c >> 8);
    }
    bool ok = true;
    // A short write counts as a failure, just as an error does.
    if (::write(file, bytes, count) != static_cast<ssize_t>(count)) {
        const int error = errno;
        log.error(CategoryPhone,
                  "Polyphone, Connector::Polyphone::StoreLastDialedNumber, Failed to write the last dialed number %ws in file "
                  "lastdial.txt. Error %d (%s)",
                  digits, error, Platform::systemErrorText(error).c_str());
        ok = false;
    }
    // Closing also drops the flock; a close error makes the result false even when the write
    // succeeded.
    if (::close(file) != 0) {
        logSystemError("Polyphone, Connector::Polyphone::StoreLastDialedNumber, Failed to close the file handle of "
                       "lastdial.txt. Error %d (%s)",
                       errno);
        ok = false;
    }
    if (ok)
        log.information(CategoryPhone,
                        "Polyphone, Connector::Polyphone::StoreLastDialedNumber, Successfully wrote last dialed number %ws in "
                        "file lastdial.txt",
                        digits);
    return ok;
}

const Platform::WChar* LastDialedNumberFile::load()
{
    CONNECTOR_TRACE(CategoryPhone, GetName);
    const int file = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
    // Readers share the lock with each other, but fail at once while a store holds it exclusively.
    if (file < 0 || ::flock(file, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        if (file >= 0)
            ::close(file);
        logSystemError("Polyphone, Connector::Polyphone::GetLastDialedNumber, Failed to open file lastdial.txt for reading "
                       "the last dialed number. Error %d (%s)",
                       error);
        return nullptr;
    }
    std::uint8_t bytes[2 * MaxDigits];
    // A single read of at most 2 * MaxDigits bytes; anything the file holds beyond that is not
    // read.
    const ssize_t read = ::read(file, bytes, sizeof bytes);
    // errno is kept here because close may change it.
    const int readError = errno;
    if (::close(file) != 0) {
        logSystemError("Polyphone, Connector::Polyphone::GetLastDialedNumber, Failed to close the file handle of "
                       "lastdial.txt. Error %d (%s)",
                       errno);
        return nullptr;
    }
    if (read < 0) {
        logSystemError("Polyphone, Connector::Polyphone::GetLastDialedNumber, Failed to read the last dialed number from "
                       "file lastdial.txt. Error %d (%s)",
                       readError);
        return nullptr;
    }

    // An odd trailing byte is dropped: 5 bytes give 2 characters.
    const std::size_t units = static_cast<std::size_t>(read) / 2;
    for (std::size_t i = 0; i < units; ++i)
        m_Number[i] = static_cast<Platform::WChar>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    // Terminated even when empty, so after an empty file m_Number holds no earlier number.
    m_Number[units] = 0;
    // An empty file means there is no last number.
    if (units == 0)
        return nullptr;
    for (std::size_t i = 0; i < units; ++i) {
        // Whatever else the file holds must never reach the client as a number to dial.
        if (!isDialable(m_Number[i])) {
            Logger::instance().error(CategoryPhone, "%s, lastdial.txt does not hold a dialable number, ignoring it", GetName);
            // Clearing the first character leaves m_Number an empty string, so the rejected
            // content cannot be read through it.
            m_Number[0] = 0;
            return nullptr;
        }
    }
    Logger::instance().information(CategoryPhone,
                                   "Polyphone, Connector::Polyphone::GetLastDialedNumber, Successfully read last dialed "
                                   "number %ws from file lastdial.txt",
                                   m_Number);
    return m_Number;
}

} // namespace Connector
