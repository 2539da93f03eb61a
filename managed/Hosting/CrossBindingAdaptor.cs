// Cross-binding adaptors: the framework interfaces that hot-fix classes implement and native
// framework code drives. Each adaptor class names its interface and the native adaptor object
// that forwards the interface's methods to the hot-fix object (found on its class at the first
// call and kept). The host registers every [ILAdapter] class of this assembly with the domain.
using System;
using System.Runtime.CompilerServices;

public abstract class CrossBindingAdaptor {
  // The interface hot-fix classes implement.
  public abstract Type BaseCLRType { get; }
  // The native adaptor object that stands for one hot-fix instance.
  public abstract string AdaptorName { get; }
}

// Lets the task library step the state machines of hot-fix `async CTask` methods.
[ILAdapter]
public sealed class IAsyncStateMachineClassInheritanceAdaptor : CrossBindingAdaptor {
  public override Type BaseCLRType { get { return typeof(IAsyncStateMachine); } }
  public override string AdaptorName { get { return "IAsyncStateMachineAdaptor"; } }
}

// Lets framework code dispose hot-fix objects.
[ILAdapter]
public sealed class IDisposableClassInheritanceAdaptor : CrossBindingAdaptor {
  public override Type BaseCLRType { get { return typeof(IDisposable); } }
  public override string AdaptorName { get { return "IDisposableAdaptor"; } }
}
