#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvix {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A write into a pipe whose reader has gone raises SIGPIPE, which would end
// the whole program; while this lives the write fails with EPIPE instead.
class PipeSignalHeld
{
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~PipeSignalHeld()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_wasPending = false;
};

QString writeDirectly(const QString &fileName, const QByteArray &bytes)
{
    // Not blocking on open: a pipe nobody reads would keep the writer waiting for good.
    const int descriptor = ::open(QFile::encodeName(fileName).constData(),
                                  O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENXIO ? QStringLiteral("no program reads from the pipe")
                              : systemReason(errno);
    // From here a reader slower than the writer is waited for.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    const PipeSignalHeld held;
    QString reason;
    qsizetype done = 0;
    while (done < bytes.size() && reason.isEmpty()) {
        const ssize_t n =
            ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            reason = QStringLiteral("the device took no more data");
        else if (errno != EINTR)
            reason = systemReason(errno);
    }
    if (::close(descriptor) != 0 && errno != EINTR && reason.isEmpty())
        reason = systemReason(errno);
    return reason;
}

QString replaceWhole(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    // Unbuffered, so that a write that fails is seen here and not lost in a
    // flush inside commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        // A write that stopped short after a part of the data leaves the
        // device no reason, but the system's is still in errno.
        const QString reason = file.error() == QFileDevice::NoError && errno != 0
                                   ? systemReason(errno)
                                   : file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString writeDocument(const QString &fileName, const QByteArray &bytes)
{
    struct stat status;
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0) {
        if (errno != ENOENT)
            return systemReason(errno);
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("there is no folder %1").arg(QDir::toNativeSeparators(folder));
        return replaceWhole(fileName, bytes);
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder");
    // Renaming over a pipe or a device would put a plain file in its place.
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))
        return writeDirectly(fileName, bytes);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is no regular file, pipe or character device");
    // The temporary file would replace a read-only file (its folder is
    // writable), and root may write any file; the mark is what the owner set.
    if (!(status.st_mode & S_IWUSR) || ::access(QFile::encodeName(fileName).constData(), W_OK) != 0)
        return QStringLiteral("the file is read-only");
    return replaceWhole(fileName, bytes);
}

bool writeWholeFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    const QString reason = writeDocument(fileName, bytes);
    if (!reason.isEmpty() && error)
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, reason);
    return reason.isEmpty();
}

} // namespace korvix
