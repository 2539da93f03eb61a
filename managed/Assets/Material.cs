// A material of the bundles (shared by every graphic and renderer drawn with it). Its wrapper
// reads as null once nothing holds the material any more.
public sealed class Material : Object {
  Material() {}
}
