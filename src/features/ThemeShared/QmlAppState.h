#pragma once

class AppState;
class QObject;
class QQmlEngine;

// The AppState a QML engine gives its views as the singleton `AppState`: what the view-models
// that QML makes work on. The application lifts its one state into QML before any view loads;
// nothing here keeps or owns it.
namespace QmlAppState {

// The state `engine` gives its views; nullptr without an engine or a state lifted into QML.
AppState *of(QQmlEngine *engine);
// The state of the engine that made `object` (from the object's classBegin() on); nullptr for
// an object QML did not make.
AppState *of(const QObject *object);

} // namespace QmlAppState
