/*
 * One pointer serves as both shared and own mesh, with owned_ telling which; only mesh() ever
 * clones.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  owned_ = false;
}

Mesh* MeshFilter::mesh() {
  if (!owned_) {
    // The clone replaces the asset here, so sharedMesh() returns the copy afterwards.
    sharedMesh_ = sharedMesh_ ? sharedMesh_->Clone() : std::make_shared<Mesh>();
    owned_ = true;
  }
  return sharedMesh_.get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  owned_ = true;
}

const Mesh* MeshFilter::drawMesh() const { return sharedMesh_.get(); }

}  // namespace engine
