#pragma once

#include <QString>
#include <QUrl>

// Where each theme family's view lies in the UI module, and the module's word to ThemeFamilies
// about which families it holds.
namespace ThemeFamilyViews {

// The family's <prefix>ThemeView in its folder features/<prefix>Theme.
QUrl viewUrl(const QString &prefix);

// Registers with ThemeFamilies every styled family whose view the module holds. Runs once at
// start, before any view asks which family draws a theme; harmless to repeat.
void registerBuiltFamilies();

} // namespace ThemeFamilyViews
