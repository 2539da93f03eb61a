// The engine's actions: what UI events call (a button's click, a slider's value, a scroll
// view's position) and what their listeners are written as.
public delegate void EngineAction();
public delegate void EngineAction<T0>(T0 arg0);
