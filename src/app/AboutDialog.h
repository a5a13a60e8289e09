#pragma once

#include <QDialog>

// The small "About Quellbox" window: the program's icon, name, version and build.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // "Version <version> (<build>)".
    static QString versionText();
};
