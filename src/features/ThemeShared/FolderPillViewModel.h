#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;

// What a folder pill shows, worked out from its folder and the shared state: whether it is
// the selected pill or the drop target, whether the pointer highlights it, its name's dot
// colour and its count. The "All" pill (no folder id) has no dot and never shows a count or a
// drop border. Also the pill's click, which selects its folder.
class FolderPillViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant folderId READ folderIdVariant WRITE setFolderIdVariant NOTIFY folderIdChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int clipCount READ clipCount WRITE setClipCount NOTIFY clipCountChanged)
    Q_PROPERTY(bool hovered READ isHovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool isSelected READ isSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isDropTarget READ isDropTarget NOTIFY isDropTargetChanged)
    Q_PROPERTY(bool isHighlighted READ isHighlighted NOTIFY isHighlightedChanged)
    Q_PROPERTY(bool showsDot READ showsDot NOTIFY folderIdChanged)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY nameChanged)
    Q_PROPERTY(bool showsCount READ showsCount NOTIFY countChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    // The drop border's and a selected pill's accent: the desktop's accent of the current scheme.
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY accentColorChanged)

public:
    // Made by QML: follows the AppState of the engine that made it.
    explicit FolderPillViewModel(QObject *parent = nullptr);
    explicit FolderPillViewModel(AppState *state, QObject *parent = nullptr);

    std::optional<qint64> folderId() const { return m_folderId; }
    void setFolderId(std::optional<qint64> id);
    QString name() const { return m_name; }
    void setName(const QString &name);
    qint64 clipCount() const { return m_clipCount; }
    void setClipCount(qint64 count);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);

    bool isSelected() const;
    bool isDropTarget() const;
    bool isHighlighted() const { return isSelected() || m_hovered; }
    bool showsDot() const { return m_folderId.has_value(); }
    QColor dotColor() const;
    bool showsCount() const;
    QString countText() const;
    QColor accentColor() const;

    // The pill's click: filters the clip list by this pill's folder (all clips for "All").
    Q_INVOKABLE void select();

signals:
    void folderIdChanged();
    void nameChanged();
    void clipCountChanged();
    void hoveredChanged();
    void isSelectedChanged();
    void isDropTargetChanged();
    void isHighlightedChanged();
    void countChanged();
    void accentColorChanged();

protected:
    void classBegin() override;
    void componentComplete() override {}

private:
    void followState(AppState *state);
    QVariant folderIdVariant() const;
    void setFolderIdVariant(const QVariant &value);
    // Emits the change signals of the derived flags whose values moved.
    void refresh();

    QPointer<AppState> m_state;
    std::optional<qint64> m_folderId;
    QString m_name;
    qint64 m_clipCount = 0;
    bool m_hovered = false;
    bool m_selected = false;
    bool m_dropTarget = false;
    bool m_highlighted = false;
};
