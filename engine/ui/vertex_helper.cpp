/*
 * Appends vertices and triangles to the helper's single mesh and converts it to and from a flat
 * triangle stream. Indices count from the start of the whole mesh, so each method that adds a
 * shape notes the vertex count before appending.
 */
#include "engine/ui/vertex_helper.h"

namespace quarle::engine {

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  // The normal, tangent and uv1 to uv3 keep the defaults of UIVertex.
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  mesh_.vertices.push_back(v);
}

void VertexHelper::AddTriangle(int i0, int i1, int i2) {
  mesh_.indices.push_back(i0);
  mesh_.indices.push_back(i1);
  mesh_.indices.push_back(i2);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  // With 8 vertices already present, the triangles become (8, 9, 10) and (10, 11, 8).
  const int start = currentVertCount();
  for (const UIVertex& v : quad) AddVert(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddRectQuad(Rect pos, Rect uv, Color32 c) {
  const int start = currentVertCount();
  AddVert({pos.xMin(), pos.yMin(), 0}, c, {uv.xMin(), uv.yMin(), 0, 0});
  AddVert({pos.xMin(), pos.yMax(), 0}, c, {uv.xMin(), uv.yMax(), 0, 0});
  AddVert({pos.xMax(), pos.yMax(), 0}, c, {uv.xMax(), uv.yMax(), 0, 0});
  AddVert({pos.xMax(), pos.yMin(), 0}, c, {uv.xMax(), uv.yMin(), 0, 0});
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  const int start = currentVertCount();
  for (const UIVertex& v : stream) AddVert(v);
  // Only whole triples get indices: of 7 vertices the last is appended but belongs to no triangle.
  for (int i = 0; i + 2 < static_cast<int>(stream.size()); i += 3)
    AddTriangle(start + i, start + i + 1, start + i + 2);
}

// Shared vertices are copied, so a quad's 4 vertices become 6. To put an edited stream back in
// place of the mesh, call Clear before AddUIVertexTriangleStream, which appends.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(mesh_.indices.size());
  for (int i : mesh_.indices) stream.push_back(mesh_.vertices.at(static_cast<std::size_t>(i)));
}

}  // namespace quarle::engine
