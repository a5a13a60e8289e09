#include "platform/DesktopEntries.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace platform {

namespace {

constexpr qint64 kMaxEntrySize = 256 * 1024;
constexpr int kRescanAfterSeconds = 30;

QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

QString DesktopEntries::Entry::localizedName(const QString &locale) const
{
    // "de_DE.UTF-8@euro" -> lang "de", country "DE", modifier "euro"
    QString rest = locale;
    QString modifier;
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        rest.truncate(dot);
    const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
    const QString lang = underscore >= 0 ? rest.left(underscore) : rest;
    const QString country = underscore >= 0 ? rest.mid(underscore + 1) : QString();

    QStringList candidates;
    if (!country.isEmpty() && !modifier.isEmpty())
        candidates << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        candidates << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        candidates << lang + QLatin1Char('@') + modifier;
    candidates << lang;
    for (const QString &candidate : candidates) {
        const QString value = localizedNames.value(candidate);
        if (!value.isEmpty())
            return value;
    }
    return name;
}

DesktopEntries::DesktopEntries()
    : DesktopEntries(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
{
}

DesktopEntries::DesktopEntries(const QStringList &directories) : m_directories(directories) {}

std::optional<DesktopEntries::Entry> DesktopEntries::parse(const QByteArray &text, const QString &id)
{
    Entry entry;
    entry.id = id;
    bool inMainGroup = false;
    QString type;
    bool hidden = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescape(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']')))
            entry.localizedNames.insert(key.mid(5, key.size() - 6), value);
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWMClass = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
        else if (key == QLatin1String("NoDisplay"))
            entry.isNoDisplay = value == QLatin1String("true");
    }
    if (type != QLatin1String("Application") || hidden || entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

void DesktopEntries::scan()
{
    m_entries.clear();
    m_byWMClass.clear();
    m_byLowerId.clear();
    QSet<QString> seenIds;
    for (const QString &directory : m_directories) {
        QDirIterator it(directory, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = path.mid(directory.size());
            while (id.startsWith(QLatin1Char('/')))
                id.remove(0, 1);
            id.chop(8); // ".desktop"
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seenIds.contains(id))
                continue;
            seenIds.insert(id);
            QFile file(path);
            if (file.size() > kMaxEntrySize || !file.open(QIODevice::ReadOnly))
                continue;
            const std::optional<Entry> entry = parse(file.readAll(), id);
            if (!entry)
                continue;
            const int index = int(m_entries.size());
            m_entries.append(*entry);
            if (!entry->startupWMClass.isEmpty() && !m_byWMClass.contains(entry->startupWMClass))
                m_byWMClass.insert(entry->startupWMClass, index);
            m_byLowerId.insert(id.toLower(), index);
        }
    }
    m_scanned = true;
    m_scannedAt = QDateTime::currentDateTimeUtc();
}

std::optional<DesktopEntries::Entry> DesktopEntries::lookup(const QString &instance, const QString &windowClass) const
{
    for (const QString &name : {windowClass, instance}) {
        if (!name.isEmpty() && m_byWMClass.contains(name))
            return m_entries.at(m_byWMClass.value(name));
    }
    for (const QString &name : {windowClass, instance}) {
        if (!name.isEmpty() && m_byLowerId.contains(name.toLower()))
            return m_entries.at(m_byLowerId.value(name.toLower()));
    }
    return std::nullopt;
}

std::optional<DesktopEntries::Entry> DesktopEntries::find(const QString &instance, const QString &windowClass)
{
    if (!m_scanned)
        scan();
    std::optional<Entry> entry = lookup(instance, windowClass);
    // An application installed since the last scan.
    if (!entry && m_scannedAt.secsTo(QDateTime::currentDateTimeUtc()) > kRescanAfterSeconds) {
        scan();
        entry = lookup(instance, windowClass);
    }
    return entry;
}

QList<DesktopEntries::Entry> DesktopEntries::applications()
{
    scan();
    QList<Entry> shown;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.isNoDisplay)
            shown.append(entry);
    }
    return shown;
}

} // namespace platform
