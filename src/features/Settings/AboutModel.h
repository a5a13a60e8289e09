#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the About settings tab shows besides fixed texts: the version and build of this binary,
// the year of the footer notice, and the product's web pages, each opened in the desktop's
// browser. The pages come from the build (QUELLBOX_WEBSITE_URL, QUELLBOX_SUPPORT_URL,
// QUELLBOX_PRIVACY_URL); a page without an https address gets no button. Main thread only.
class AboutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The version and build, "Unknown" for an empty one.
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY infoChanged)
    Q_PROPERTY(QString appBuild READ appBuild NOTIFY infoChanged)
    // The current year as plain digits.
    Q_PROPERTY(QString yearText READ yearText NOTIFY infoChanged)
    // One {title, url} per page with an https address: "Website", "Support", "Privacy Policy".
    Q_PROPERTY(QVariantList links READ links NOTIFY infoChanged)
    // The program's icon: the icon theme's where it has one, else the built-in copy.
    Q_PROPERTY(QString iconSource READ iconSource CONSTANT)

public:
    struct Pages {
        QString website;
        QString support;
        QString privacy;
    };

    // Over this binary's version, build and pages.
    explicit AboutModel(QObject *parent = nullptr);

    QString appVersion() const;
    QString appBuild() const;
    QString yearText() const;
    QVariantList links() const;
    QString iconSource() const;

    // Replaces the version and build shown (a binary's own are fixed when it is built).
    void setBuildInfo(const QString &version, const QString &build);
    // Replaces the pages linked to.
    void setPages(const Pages &pages);

    // Whether `address` is an absolute https address with a host.
    static bool isShownAddress(const QString &address);

    // The tab came on screen: the year is read again.
    Q_INVOKABLE void appeared();
    // Opens one of the shown pages in the desktop's browser; anything else is not opened.
    Q_INVOKABLE bool openLink(const QString &address);

signals:
    void infoChanged();

private:
    QString m_version;
    QString m_build;
    Pages m_pages;
};
