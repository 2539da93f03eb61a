// Markers kept for the hot-fix code's sources. The host adapts interfaces (the asynchronous
// state machine, IDisposable) on the native side, so neither marker has an effect here.
using System;

[AttributeUsage(AttributeTargets.Class, Inherited = false)]
public sealed class ILAdapterAttribute : Attribute {}

[AttributeUsage(AttributeTargets.All)]
public sealed class ILBindingAttribute : Attribute {}
