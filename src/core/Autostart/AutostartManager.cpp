/*
 * Keeps a login autostart entry, a desktop-entry file in the user's autostart folder. readEntry
 * reads the file under a size cap and takes Hidden and Exec from its [Desktop Entry] group.
 * isEnabled, enable, disable and followProgramPath all decide from that reading. Writes go through
 * QSaveFile, so a failed write leaves the old file whole. Every failure to write or remove throws
 * QuellboxError.
 */
#include "core/Autostart/AutostartManager.h"

#include "core/Errors.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr auto kEntryFileName = "me.kelmor.quellbox.desktop";
// 64 KiB is the most readEntry will read; a larger file counts as no entry.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

} // namespace

// Function-local static, built on the first call.
AutostartManager &AutostartManager::shared()
{
    static AutostartManager instance;
    return instance;
}

AutostartManager::AutostartManager(QString entryPath, QString programPath)
    : m_entryPath(std::move(entryPath)), m_programPath(std::move(programPath))
{
}

QString AutostartManager::defaultEntryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/") + QLatin1String(kEntryFileName));
}

QString AutostartManager::execValue(const QString &programPath)
{
    // The argument is quoted in whole; inside the quotes ", `, $ and \ take a backslash, a
    // literal % is doubled, and then the value is escaped as any desktop-entry string (\ to \\,
    // line breaks and tabs to \n, \r, \t).
    QString quoted;
    quoted.reserve(programPath.size() + 8);
    quoted += QLatin1Char('"');
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A literal percent sign is doubled, as desktop-entry Exec values require: "50%" becomes
        // "50%%".
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');

    // Second pass, traced: the path /opt/a$b becomes "/opt/a\$b" in the first pass, then
    // "/opt/a\\$b" here, since the added backslash is doubled too.
    QString value;
    value.reserve(quoted.size() + 8);
    for (const QChar c : std::as_const(quoted)) {
        switch (c.unicode()) {
        case '\\':
            value += QLatin1String("\\\\");
            break;
        case '\n':
            value += QLatin1String("\\n");
            break;
        case '\r':
            value += QLatin1String("\\r");
            break;
        case '\t':
            value += QLatin1String("\\t");
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::optional<AutostartManager::Entry> AutostartManager::readEntry() const
{
    // Ours is a few lines; anything far larger, or no regular file, is not ours.
    const std::optional<QByteArray> text = platform::SafeFile::read(m_entryPath, kMaxEntryBytes);
    if (!text)
        return std::nullopt;
    Entry entry;
    bool inMainGroup = false;
    // Lines are trimmed, and a group header switches whether the following keys count. When Exec
    // appears more than once, the last one wins.
    for (const QByteArray &rawLine : text->split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith('#'))
            continue;
        const int equals = line.indexOf('=');
        // Skips lines with no '=' and lines whose key would be empty.
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // Only the exact value "true" marks the entry hidden, and a later Hidden line never clears
        // it.
        if (key == "Hidden" && value == "true")
            entry.isHidden = true;
        else if (key == "Exec")
            entry.exec = QString::fromUtf8(value);
    }
    return entry;
}

bool AutostartManager::isEnabled() const
{
    const std::optional<Entry> entry = readEntry();
    // A missing, oversized or unreadable file means disabled, and so does a hidden entry.
    return entry && !entry->isHidden;
}

QString AutostartManager::programPath() const
{
    // With no path given, the running executable's path is used.
    const QString program = m_programPath.isEmpty() ? QCoreApplication::applicationFilePath() : m_programPath;
    if (program.isEmpty())
        throw QuellboxError(QObject::tr("The program's own path is unknown, so it cannot start at login."));
    return program;
}

void AutostartManager::enable()
{
    // An entry that is already enabled is not rewritten, even when its Exec differs;
    // followProgramPath handles that case.
    if (isEnabled())
        return;
    writeEntry(programPath());
}

bool AutostartManager::followProgramPath()
{
    const std::optional<Entry> entry = readEntry();
    if (!entry || entry->isHidden)
        return false;
    const QString program = programPath();
    // Compares the stored Exec with the value this program would write. The function returns true
    // only when it rewrites the entry.
    if (entry->exec == execValue(program))
        return false;
    writeEntry(program);
    return true;
}

void AutostartManager::writeEntry(const QString &program)
{
    const QString folder = QFileInfo(m_entryPath).absolutePath();
    // mkpath can succeed while the path is still not a folder, hence the second check.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw QuellboxError(QObject::tr("Could not create the autostart folder %1.").arg(folder));

    const QByteArray entry = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Quellbox\n"
                             "Exec=" +
                             execValue(program).toUtf8() + "\n";
    QSaveFile file(m_entryPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit())
        throw QuellboxError(
            QObject::tr("Could not write the autostart entry %1: %2").arg(m_entryPath, file.errorString()));
}

void AutostartManager::disable()
{
    // A hidden or missing entry is left as it is, and no error is thrown.
    if (!isEnabled())
        return;
    QFile file(m_entryPath);
    if (!file.remove())
        throw QuellboxError(
            QObject::tr("Could not remove the autostart entry %1: %2").arg(m_entryPath, file.errorString()));
}
