#pragma once

// A folder on which every write that makes a file larger fails, as on a full
// disk: a small tmpfs filled to its last block where this process may mount
// one (root), else a limit on file sizes for this process and the programs
// it starts (writes beyond it fail with EFBIG). Either way, what stood there
// before is there, and everything is taken down again by the destructor,
// also when a test fails half-way.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace korvix::test {

class FullFolder
{
public:
    // fileName in the folder holds bytes before the folder fills up.
    FullFolder(const QString &fileName, const QByteArray &bytes)
    {
        const bool mayMount = qEnvironmentVariableIsEmpty("KORVIX_TEST_NO_MOUNT");
        m_mounted = mayMount && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(),
                                        "tmpfs", 0, "size=64k,mode=0700") == 0;
        if (!writeFile(filePath(fileName), bytes))
            return;
        if (m_mounted) {
            // Fill the rest, so that even a one-byte write finds no room.
            const int filler = ::open(QFile::encodeName(filePath(".filler")).constData(),
                                      O_WRONLY | O_CREAT, 0600);
            const QByteArray block(4096, 'x');
            while (filler >= 0 && ::write(filler, block.constData(), block.size()) > 0) {
            }
            while (filler >= 0 && ::write(filler, block.constData(), 1) == 1) {
            }
            m_ready = filler >= 0 && errno == ENOSPC;
            if (filler >= 0)
                ::close(filler);
        } else {
            m_oldSignalHandler = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            rlimit limit = m_oldLimit;
            limit.rlim_cur = 8; // bytes: no document fits
            m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
            m_ready = m_limited;
        }
    }

    ~FullFolder()
    {
        if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldSignalHandler);
        }
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }

    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    bool isReady() const { return m_ready; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The reason a write fails with here.
    QByteArray reason() const
    {
        return m_mounted ? QByteArray("No space left on device") : QByteArray("File too large");
    }
    // What stands in the folder besides the filler of the tmpfs.
    QStringList entries() const
    {
        QStringList names =
            QDir(m_dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    static bool writeFile(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_limited = false;
    bool m_ready = false;
    rlimit m_oldLimit{};
    void (*m_oldSignalHandler)(int) = SIG_DFL;
};

} // namespace korvix::test
