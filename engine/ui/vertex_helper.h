#pragma once
// The vertex and index lists a graphic builds on each rebuild, and the triangle-stream view
// of them (three vertices per triangle, no sharing) that mesh effects often work on.

#include <array>
#include <vector>

#include "engine/ui/ui_vertex.h"

namespace quarle::engine {

struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;  // three per triangle
};

class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }
  void Clear() {
    mesh_.vertices.clear();
    mesh_.indices.clear();
  }

  // Room for that many vertices and indices in all, so that a rebuild of known size does
  // not grow the lists step by step.
  void Reserve(int vertices, int indices) {
    mesh_.vertices.reserve(static_cast<std::size_t>(vertices));
    mesh_.indices.reserve(static_cast<std::size_t>(indices));
  }
  void AddVert(const UIVertex& v) { mesh_.vertices.push_back(v); }
  void AddVert(Vector3 position, Color32 color, Vector4 uv0);
  void AddTriangle(int i0, int i1, int i2);
  // Four corners in drawing order (top-left, top-right, bottom-right, bottom-left for a
  // glyph); triangles (0, 1, 2) and (2, 3, 0).
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
  // A rectangle as a quad: corners bottom-left, top-left, top-right, bottom-right, with the
  // matching corners of `uv` as texture coordinates.
  void AddRectQuad(Rect position, Rect uv, Color32 color);
  // Replaces nothing: appends the stream's vertices with one triangle per three of them.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
  // The triangles as a stream, three vertices each, in index order.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  void PopulateUIVertex(UIVertex& v, int index) const {
    v = mesh_.vertices.at(static_cast<std::size_t>(index));
  }
  void SetUIVertex(const UIVertex& v, int index) { mesh_.vertices.at(static_cast<std::size_t>(index)) = v; }

  const UIMesh& mesh() const { return mesh_; }
  void FillMesh(UIMesh& out) const { out = mesh_; }

 private:
  UIMesh mesh_;
};

}  // namespace quarle::engine
