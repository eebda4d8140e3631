#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object through its material.

#include "engine/render/RendererComponent.h"

namespace engine {

class MeshRenderer : public RendererComponent {
 public:
  WOBBLE_COMPONENT(MeshRenderer)

  bool GetGeometry(RenderGeometry& out) override;
};

}  // namespace engine
