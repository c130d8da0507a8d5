#pragma once

// A disk that fills: a small file system of its own (tmpfs) mounted on a folder for as long as this lives, which
// fill() takes to its last block, as a disk that is full. Mounting needs the right to mount (the tests run as the
// administrator); made() says whether it was had, and the folder is as it was once this goes.
//
//   const FullDisk disk(dir.path() + "/data", "size=1m");
//   ASSERT_TRUE(disk.made()) << disk.error();
//   ... write what must fit ...
//   disk.fill();
//   ... the write that finds the disk full ...

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

class FullDisk {
public:
    explicit FullDisk(const QString& folder, const char* size = "size=1m")
        : m_folder(folder)
        , m_target(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        m_made = ::mount("tmpfs", m_target.constData(), "tmpfs", 0, size) == 0;
        if (!m_made)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~FullDisk()
    {
        if (m_made)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool made() const { return m_made; }
    QString error() const { return m_error; }
    // The name of the file that fills it.
    static QString fillerName() { return QStringLiteral("filler"); }

    // Writes a file of the disk's own until no block is left.
    void fill() const
    {
        QFile filler(m_folder + QLatin1Char('/') + fillerName());
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size() && filler.flush()) { }
    }

private:
    QString m_folder;
    QByteArray m_target;
    bool m_made = false;
    QString m_error;
};
