// Markers of the hosting layer. ILAdapterAttribute marks a class of this assembly as a
// cross-binding adaptor: the host finds every class carrying it (not inherited) when it
// prepares a hot-fix domain, and registers the ones that are CrossBindingAdaptor classes.
// ILBindingAttribute is kept for the hot-fix code's sources and has no effect.
using System;

[AttributeUsage(AttributeTargets.Class, Inherited = false)]
public sealed class ILAdapterAttribute : Attribute {}

[AttributeUsage(AttributeTargets.All)]
public sealed class ILBindingAttribute : Attribute {}
