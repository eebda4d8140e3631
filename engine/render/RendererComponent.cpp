/*
 * Picks the material to draw with: a renderer's own one while it is set, else the shared one.
 */
#include "engine/render/RendererComponent.h"

#include "engine/render/Material.h"

namespace engine {

void RendererComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial_ = std::move(material);
  // A copy left here would keep hiding the new material.
  instance_.reset();
}

Material* RendererComponent::material() {
  if (!instance_) instance_ = sharedMaterial_ ? sharedMaterial_->Clone() : std::make_shared<Material>("Default");
  return instance_.get();
}

// Null returns drawing to the shared material.
void RendererComponent::SetMaterial(std::shared_ptr<Material> material) { instance_ = std::move(material); }

Material* RendererComponent::drawMaterial() const {
  return instance_ ? instance_.get() : sharedMaterial_.get();
}

}  // namespace engine
