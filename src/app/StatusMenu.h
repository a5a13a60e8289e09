#pragma once

#include <QMenu>

// The status icon's menu. While it is open, a key combination that is one of its items'
// shortcuts chooses that item, as key equivalents do in an open menu (Ctrl+, "Settings…",
// Ctrl+Q "Quit Quellbox"); Qt's shortcut map leaves the items of a context menu alone.
class StatusMenu : public QMenu {
    Q_OBJECT
public:
    explicit StatusMenu(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
