/*
 * Gives the About tab its version and build text, the current year, the program's icon source and
 * the list of web page buttons. The values come from the build constants read at construction, or
 * from later setBuildInfo and setPages calls. The setters and appeared() all emit the single
 * infoChanged signal, so the view re-reads all four notifying properties together. links() is the
 * only filter for pages, and openLink() opens just an address that links() currently lists.
 */
#include "features/Settings/AboutModel.h"

#include "features/ThemeShared/ThemeImageProviders.h"
#include "platform/ProgramIcons.h"

#include "BuildInfo.h"

#include <QDate>
#include <QDesktopServices>
#include <QUrl>

namespace {

// Turns an empty string into the fallback text. The members keep the raw value, so setBuildInfo
// with empty strings still shows the fallback.
QString orUnknown(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("Unknown") : value;
}

} // namespace

AboutModel::AboutModel(QObject *parent)
    : QObject(parent), m_version(QString::fromUtf8(platform::buildinfo::kVersion)),
      m_build(QString::fromUtf8(platform::buildinfo::kBuild)), m_pages{
                                                                   QString::fromUtf8(platform::buildinfo::kWebsiteUrl),
                                                                   QString::fromUtf8(platform::buildinfo::kSupportUrl),
                                                                   QString::fromUtf8(platform::buildinfo::kPrivacyUrl)}
{
}

QString AboutModel::appVersion() const
{
    return orUnknown(m_version);
}

QString AboutModel::appBuild() const
{
    return orUnknown(m_build);
}

QString AboutModel::yearText() const
{
    // Digits only, never grouped ("2025", not "2.025").
    return QString::number(QDate::currentDate().year());
}

// A theme icon is loaded through the file icon image provider by its name. Without one, the
// built-in resource path gets the qrc scheme put in front.
QString AboutModel::iconSource() const
{
    using namespace platform::ProgramIcons;
    if (themeHasApplicationIcon())
        return QStringLiteral("image://%1/%2").arg(ThemeImageProviders::kFileIconProvider, kApplicationIconName);
    return QStringLiteral("qrc") + kBuiltInApplicationIcon;
}

QVariantList AboutModel::links() const
{
    const QList<std::pair<QString, QString>> pages = {
        {QStringLiteral("Website"), m_pages.website},
        {QStringLiteral("Support"), m_pages.support},
        {QStringLiteral("Privacy Policy"), m_pages.privacy},
    };
    QVariantList shown;
    // The order stays Website, Support, Privacy Policy. A page whose address fails isShownAddress
    // is skipped, so the list may be empty.
    for (const auto &[title, address] : pages) {
        if (isShownAddress(address))
            shown.append(QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("url"), address}});
    }
    return shown;
}

void AboutModel::setBuildInfo(const QString &version, const QString &build)
{
    m_version = version;
    m_build = build;
    emit infoChanged();
}

void AboutModel::setPages(const Pages &pages)
{
    m_pages = pages;
    emit infoChanged();
}

bool AboutModel::isShownAddress(const QString &address)
{
    // StrictMode refuses malformed input instead of repairing it. An address with the http scheme,
    // or one with a scheme and no host, returns false.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void AboutModel::appeared()
{
    emit infoChanged();
}

bool AboutModel::openLink(const QString &address)
{
    // Matches the exact string against the shown list, so only a page on screen now can open.
    // Returns the desktop's answer, or false when nothing matched.
    for (const QVariant &link : links()) {
        if (link.toMap().value(QStringLiteral("url")).toString() == address)
            return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
    }
    return false;
}
