#include "core/Settings/SettingsManager.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

const QStringList &SettingsManager::themeIdentifiers()
{
    static const QStringList identifiers = {
        QStringLiteral("default"),       QStringLiteral("cyberpunk"),    QStringLiteral("hackerterminal"),
        QStringLiteral("liquidglass"),   QStringLiteral("wabisabi"),     QStringLiteral("classicmac"),
        QStringLiteral("linear"),        QStringLiteral("glassmorphism"), QStringLiteral("pixelart"),
        QStringLiteral("steampunk"),     QStringLiteral("brutalism"),    QStringLiteral("skeuomorphic"),
        QStringLiteral("frutigeraero"),  QStringLiteral("sanriocore"),   QStringLiteral("y2kchrome"),
        QStringLiteral("coquette"),      QStringLiteral("fairycore"),    QStringLiteral("decora"),
    };
    return identifiers;
}

SettingsManager &SettingsManager::shared()
{
    // Lives until the process ends; never destroyed, so no exit-order questions arise.
    static SettingsManager *const instance = [] {
        auto *manager = new SettingsManager(&SettingsManager::defaultFilePath, nullptr);
        if (QCoreApplication *application = QCoreApplication::instance())
            manager->moveToThread(application->thread());
        return manager;
    }();
    return *instance;
}

SettingsManager::SettingsManager(const QString &filePath, QObject *parent)
    : SettingsManager([filePath] { return filePath; }, parent)
{
}

SettingsManager::SettingsManager(std::function<QString()> filePath, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath))
{
    load();
}

QString SettingsManager::defaultFilePath()
{
    const QString folder = platform::AppPaths::programFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

QString SettingsManager::filePath() const
{
    return m_filePath();
}

void SettingsManager::load()
{
    const QString path = filePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    std::optional<AppSettings> decoded;
    if (file.size() <= kMaxFileSize)
        decoded = AppSettings::decode(file.readAll());
    file.close();
    if (!decoded) {
        m_backupPending = true;
        return;
    }
    m_settings = *decoded;

    if (!themeIdentifiers().contains(m_settings.uiTheme)) {
        m_settings.uiTheme = QStringLiteral("default");
        save();
    }
    if (m_settings.demoMode) {
        m_settings.demoMode = false;
        save();
    }
    if (m_settings.showDebugOutlines) {
        m_settings.showDebugOutlines = false;
        save();
    }
}

bool SettingsManager::save()
{
    const QString path = filePath();
    if (path.isEmpty())
        return false;
    if (m_backupPending) {
        if (QFileInfo(path).isFile()) {
            const QString backup = path + QLatin1String(kBackupSuffix);
            if (QFileInfo::exists(backup) && !QFile::remove(backup))
                return false;
            if (!QFile::copy(path, backup))
                return false;
        }
        m_backupPending = false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = m_settings.encode();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    ++m_writeCount;
    return true;
}

void SettingsManager::setSettings(const AppSettings &settings)
{
    const bool changed = !(settings == m_settings);
    m_settings = settings;
    save();
    if (changed)
        notifyChanged();
}

void SettingsManager::update(const std::function<void(AppSettings &)> &change)
{
    AppSettings copy = m_settings;
    change(copy);
    setSettings(copy);
}

void SettingsManager::notifyChanged()
{
    if (QThread::currentThread() == thread())
        emit settingsChanged();
    else
        QMetaObject::invokeMethod(this, &SettingsManager::settingsChanged, Qt::QueuedConnection);
}
