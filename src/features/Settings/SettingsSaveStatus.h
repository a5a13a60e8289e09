#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Whether the settings shown are in the settings file: the line the settings window shows while
// writing the file fails, saying why and that the changes wait to be written. Main thread only.
class SettingsSaveStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFailing READ isFailing NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit SettingsSaveStatus(QObject *parent = nullptr);

    bool isFailing() const;
    QString text() const;

signals:
    void changed();
};
