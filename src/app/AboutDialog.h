#pragma once

#include <QDialog>

// The small "About Quellbox" window: the program's icon, name, version and build.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // Never narrower than this, so a window manager shows the whole title "About Quellbox".
    static constexpr int kMinimumWidth = 320;

    // "Version <version> (<build>)".
    static QString versionText();
    // The width the title needs in a title bar, with room for the window manager's buttons.
    int minimumWidthForTitle() const;
};
