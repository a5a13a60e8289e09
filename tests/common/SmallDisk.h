#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A small disk of a test's own (a tmpfs mounted on a temporary folder) that the test fills to
// the last byte and frees again: where the program's files run out of room. The suite runs as
// root, where mode bits stop no write, so a full disk is how a write is made to fail; without
// root nothing is mounted (isMounted() is false) and the test skips itself.
class SmallDisk {
public:
    explicit SmallDisk(const QString &size = QStringLiteral("8m"))
    {
        if (!m_folder.isValid())
            return;
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_folder.path()});
        m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }
    ~SmallDisk()
    {
        if (!m_mounted)
            return;
        free();
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder.path()});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // Takes every byte left: a file grown until nothing more fits.
    void fill() const
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(64 * 1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // The last bytes, one at a time.
        while (filler.write("f", 1) == 1 && filler.flush()) {
        }
    }
    // Gives back what fill() took; false when nothing was taken.
    bool free() const { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder.filePath(QStringLiteral("filler")); }

    QTemporaryDir m_folder;
    bool m_mounted = false;
};
