#pragma once
// The content types of the render layer: registers every component with the reflection
// registry (and the names of its enumerations) so scenes and prefabs can describe them, and the
// loaders of its assets with the asset database:
//   Texture        an image file (PNG, JPEG, BMP)
//   Material       a JSON file or inline object, as Material::FromJson reads it; its textures
//                  are content paths
//   Sprite         an image file (the whole image, pivot at the centre, 100 pixels per unit), or
//                  JSON as Sprite::FromJson reads it
//   Mesh           JSON as Mesh::FromJson reads it
//   RenderTexture  {"width": W, "height": H}

namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
