#include "resultoutput.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace korvix::cli {

bool ResultOutput::write(std::string &chunk)
{
    if (!m_error.empty())
        return false;
    const bool written = write(std::string_view(chunk));
    chunk.clear();
    return written;
}

bool ResultOutput::write(std::string_view chunk)
{
    if (!m_error.empty())
        return false;
    bool written = false;
    errno = 0;
    // Nothing else writes through the stream's buffer, so that it is empty
    // and the descriptor can be written directly.
    const int descriptor = fileno(m_out);
    if (descriptor >= 0 && std::fflush(m_out) == 0) {
        written = writeToDescriptor(descriptor, chunk);
    } else if (descriptor < 0) {
        // A stream without a descriptor (one in memory).
        written = std::fwrite(chunk.data(), 1, chunk.size(), m_out) == chunk.size() &&
                  std::fflush(m_out) == 0;
    }
    if (!written)
        m_error = errno != 0 ? std::strerror(errno) : "the output refused the data";
    return written;
}

bool ResultOutput::writeToDescriptor(int descriptor, std::string_view chunk)
{
    const off_t start = lseek(descriptor, 0, SEEK_CUR); // -1 on a pipe or terminal
    std::size_t done = 0;
    while (done < chunk.size()) {
        const ssize_t n = ::write(descriptor, chunk.data() + done, chunk.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int reason = errno;
            struct stat status;
            if (done > 0 && start >= 0 && fstat(descriptor, &status) == 0 &&
                S_ISREG(status.st_mode)) {
                // Best effort: on failure the part of a row stays, but the status says so.
                [[maybe_unused]] const int ignored = ftruncate(descriptor, start);
            }
            errno = reason;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace korvix::cli
