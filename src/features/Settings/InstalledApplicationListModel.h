#pragma once

#include "platform/DesktopEntries.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The installed applications a user can add to the ignore list: one row per name, as the
// capture loop knows an application (its localized desktop-entry name), sorted as the user's
// language sorts, each with the entry's icon.
class InstalledApplicationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The General settings tab owns the list.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, IconRole };

    struct Application {
        QString name;
        QString icon; // the entry's Icon= value: a theme icon name or an absolute path
    };

    explicit InstalledApplicationListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The name of a row; empty for a row outside the list.
    Q_INVOKABLE QString nameAt(int row) const;

    void setApplications(const QList<Application> &applications);
    const QList<Application> &applications() const { return m_applications; }

    // The rows for a listing of entries in `locale`: names localized, empty and repeated names
    // dropped (the first entry of a name wins), sorted by name.
    static QList<Application> fromEntries(const QList<platform::DesktopEntries::Entry> &entries, const QString &locale);

signals:
    void countChanged();

private:
    QList<Application> m_applications;
};
