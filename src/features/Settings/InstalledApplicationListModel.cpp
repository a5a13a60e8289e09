/*
 * Holds the installed applications as a flat QML list model with name and icon roles, replaced
 * whole by setApplications. fromEntries builds that list from desktop entries: it localizes each
 * name, keeps the first entry of each exact name, and sorts by the locale's collation.
 */
#include "features/Settings/InstalledApplicationListModel.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>

InstalledApplicationListModel::InstalledApplicationListModel(QObject *parent) : QAbstractListModel(parent) {}

int InstalledApplicationListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_applications.size());
}

QVariant InstalledApplicationListModel::data(const QModelIndex &index, int role) const
{
    // An index out of range, or one from another model, yields an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Application &application = m_applications.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return application.name;
    case IconRole:
        return application.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> InstalledApplicationListModel::roleNames() const
{
    return {{NameRole, "name"}, {IconRole, "icon"}};
}

QString InstalledApplicationListModel::nameAt(int row) const
{
    return row >= 0 && row < m_applications.size() ? m_applications.at(row).name : QString();
}

void InstalledApplicationListModel::setApplications(const QList<Application> &applications)
{
    // The whole list is read afresh each time, so it is replaced as a whole.
    beginResetModel();
    m_applications = applications;
    endResetModel();
    // A model reset does not change the count property by itself, so countChanged is sent after
    // it.
    emit countChanged();
}

QList<InstalledApplicationListModel::Application>
InstalledApplicationListModel::fromEntries(const QList<platform::DesktopEntries::Entry> &entries, const QString &locale)
{
    QList<Application> applications;
    // Names are compared exactly: "Foo" and "foo" both stay, while a second "Foo" is dropped.
    QSet<QString> seen;
    for (const platform::DesktopEntries::Entry &entry : entries) {
        const QString name = entry.localizedName(locale);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        applications.append({name, entry.icon});
    }
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "App 2" before "App 10". The stable sort keeps entry order among names the
    // collator ranks equal, such as names differing only in case.
    collator.setNumericMode(true);
    std::stable_sort(applications.begin(), applications.end(),
                     [&](const Application &a, const Application &b) { return collator.compare(a.name, b.name) < 0; });
    return applications;
}
