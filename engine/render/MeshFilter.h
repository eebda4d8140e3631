#pragma once
// MeshFilter: holds the mesh a MeshRenderer on the same object draws. sharedMesh() is the asset
// as given; mesh() makes this object's own copy on first access (and returns it from then on),
// so code that rewrites vertices or colours changes only its own object.

#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class Mesh;

class MeshFilter : public Component {
 public:
  WOBBLE_COMPONENT(MeshFilter)

  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  /// Sets the mesh (shared) and forgets this object's own copy.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  /// This object's own mesh: a copy of the shared one made on first access, or a new empty mesh.
  Mesh* mesh();
  /// Gives this object its own mesh without copying (generated meshes).
  void SetMesh(std::shared_ptr<Mesh> mesh);
  /// What draws: the own copy when there is one, else the shared mesh.
  const Mesh* drawMesh() const;

 private:
  std::shared_ptr<Mesh> sharedMesh_;
  bool owned_ = false;  // sharedMesh_ is this object's own copy
};

}  // namespace engine
