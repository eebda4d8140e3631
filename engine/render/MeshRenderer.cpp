/*
 * Looks the filter up on each call and reads it through drawMesh(), so drawing never triggers a
 * clone.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

bool MeshRenderer::GetGeometry(RenderGeometry& out) {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  out.mesh = filter ? filter->drawMesh() : nullptr;
  return out.mesh != nullptr;
}

}  // namespace engine
