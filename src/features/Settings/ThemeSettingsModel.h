#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The Themes settings tab: the eighteen themes in the order the tab lists them, the one marked
// as in use, and choosing one, which the tab only stores; the panel takes it on at once, as it
// follows the settings: it redraws in it and is placed again at its height, or shown when it
// was hidden. Main thread only.
class ThemeSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One {id, name} per theme of the catalogue, in its order; names are shown as they stand.
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    Q_PROPERTY(QString selectedTheme READ selectedTheme NOTIFY selectedThemeChanged)

public:
    // Marks the stored theme.
    explicit ThemeSettingsModel(QObject *parent = nullptr);

    QVariantList themes() const;
    QString selectedTheme() const { return m_selectedTheme; }

    // The tab came on screen: marks the stored theme again (it may have changed elsewhere).
    Q_INVOKABLE void appeared();
    // The tab is left (another tab, or the window closed).
    Q_INVOKABLE void disappeared();
    // Makes `id` the theme in use: marks it and stores it (SettingsManager::chooseUiTheme), so
    // the panel redraws in it and is placed again at its height (animated) when it is shown, or
    // shows, leaving the keyboard with the settings window; the panel then stays beside the
    // settings window while this tab is shown. Choosing the theme already in use does all of
    // this again.
    Q_INVOKABLE void selectTheme(const QString &id);
    // The arrow keys on the list: chooses the theme `step` rows below the marked one (above
    // for a negative step), stopping at the first and the last; nothing past them.
    Q_INVOKABLE void selectAdjacentTheme(int step);

signals:
    void selectedThemeChanged();

private:
    void setSelectedTheme(const QString &id);

    QString m_selectedTheme;
};
