#pragma once

#include <QString>

// Names that come from outside and are drawn among other text (folder names as the user typed
// them, application names from desktop entries and window classes): line breaks and the other
// control characters become spaces, and the bidirectional embedding, override and isolate
// controls are dropped, so a name always shows as one line and cannot reorder what is drawn
// after it. The stored name stays as it is; this is for display only.
namespace DisplayName {

// The name as one line, runs of control characters each one space.
QString singleLine(const QString &name);

// singleLine() between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, for a name set into a
// sentence: its direction then affects nothing around it.
QString isolated(const QString &name);

} // namespace DisplayName
