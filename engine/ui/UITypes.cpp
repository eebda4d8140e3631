/*
 * Describes the UI components to the reflection system and registers them. Each Reflect function
 * lists the members of one class under the names used for them, some with numeric limits, and
 * RegisterUITypes adds the enums, then the component types with their base classes. Data shared by
 * a family is described once on the base: Graphic for everything drawn, TextGraphic for both kinds
 * of text. A new serialised member therefore needs an entry in its class's Reflect, and a new
 * component needs a Register call as well.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {

// Geometry first, the anchored position last: it is kept through every other change, so a
// rectangle loads to the same place whatever its parent's size is at that moment.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  // Each property names a getter and a setter, so a loaded value passes through RectTransform's
  // own setters, whereas the Field entries of the other components point straight at data members.
  t.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta).Limits(-1e5, 1e5)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition).Limits(-1e6, 1e6);
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
}

// A Limits call belongs to the field named just before it, so inserting a field between the two
// would move the limits. The lower limits of 1 and 0.001 keep zero and negative values out of the
// range for the resolution and the scale.
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution).Limits(1, 100000)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight).Limits(0, 1)
      .Field("scaleFactor", &CanvasScaler::scaleFactor).Limits(0.001, 1000);
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// These three fields are described for Graphic alone; Image and TextGraphic name it as their base
// when registered, so they list just what they add.
void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget).Field("material", &Graphic::material);
}

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

// Holds the whole description shared by Text and RichText. The line spacing range admits zero and
// negative values, unlike the font size, which starts at 1.
void TextGraphic::Reflect(TypeBuilder<TextGraphic>& t) {
  t.Field("text", &TextGraphic::text)
      .Field("font", &TextGraphic::font)
      .Field("fontSize", &TextGraphic::fontSize).Limits(1, 1000)
      .Field("fontStyle", &TextGraphic::fontStyle)
      .Field("alignment", &TextGraphic::alignment)
      .Field("lineSpacing", &TextGraphic::lineSpacing).Limits(-100, 100)
      .Field("horizontalOverflow", &TextGraphic::horizontalOverflow)
      .Field("verticalOverflow", &TextGraphic::verticalOverflow);
}

// The empty bodies mean these types add no reflected fields of their own. Text and RichText still
// have TextGraphic as their registered base, while GraphicRaycaster and EventSystem are registered
// without one.
void Text::Reflect(TypeBuilder<Text>&) {}
void RichText::Reflect(TypeBuilder<RichText>&) {}
void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>&) {}
void EventSystem::Reflect(TypeBuilder<EventSystem>&) {}

void PointerDownTrigger::Reflect(TypeBuilder<PointerDownTrigger>& t) {
  t.Field("onPointerDown", &PointerDownTrigger::onPointerDown);
}

// The limit counts bytes, not characters: one code point takes one to four bytes in UTF-8.
void TextField::Reflect(TypeBuilder<TextField>& t) { t.Field("maxBytes", &TextField::maxBytes).Limits(0, 4096); }

// Transform has to be registered before this runs if RectTransform is to take its fields, because
// the check below looks it up once, at the moment of the call; otherwise RectTransform is
// registered with its own properties alone.
void RegisterUITypes(TypeRegistry& r) {
  // The value-to-name pairs are written out by hand, here and in the enums below, so a new
  // enumerator has no name until it is added to its list. Renaming a string changes the name that
  // stands for the value, even if the enumerator stays the same.
  r.RegisterEnum<TextAnchor>({{TextAnchor::UpperLeft, "UpperLeft"},
                              {TextAnchor::UpperCenter, "UpperCenter"},
                              {TextAnchor::UpperRight, "UpperRight"},
                              {TextAnchor::MiddleLeft, "MiddleLeft"},
                              {TextAnchor::MiddleCenter, "MiddleCenter"},
                              {TextAnchor::MiddleRight, "MiddleRight"},
                              {TextAnchor::LowerLeft, "LowerLeft"},
                              {TextAnchor::LowerCenter, "LowerCenter"},
                              {TextAnchor::LowerRight, "LowerRight"}});
  r.RegisterEnum<FontStyle>({{FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"}});
  r.RegisterEnum<HorizontalWrapMode>({{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}});
  r.RegisterEnum<VerticalWrapMode>({{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}});
  r.RegisterEnum<CanvasScaler::ScaleMode>({{CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                                           {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}});
  r.RegisterEnum<CanvasScaler::ScreenMatchMode>({{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                                 {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"}});
  // ScreenSpaceOverlay is the one render mode given a name here.
  r.RegisterEnum<Canvas::RenderMode>({{Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}});

  // A RectTransform is a Transform: it takes the Transform's fields when those are registered.
  if (r.Find<Transform>()) r.Register<RectTransform, Transform>();
  else r.Register<RectTransform>();
  r.Register<Canvas>();
  r.Register<CanvasScaler>();
  r.Register<CanvasGroup>();
  r.Register<GraphicRaycaster>();
  r.Register<EventSystem>();
  r.Register<PointerDownTrigger>();
  r.Register<TextField>();
  // From here on bases come before the types that name them: Graphic before Image and TextGraphic,
  // and TextGraphic before Text and RichText. Keep that order when adding a graphic, and give its
  // direct base as the second argument so it is tied to the fields described there.
  r.Register<Graphic>();
  r.Register<Image, Graphic>();
  r.Register<TextGraphic, Graphic>();
  r.Register<Text, TextGraphic>();
  r.Register<RichText, TextGraphic>();
}

}  // namespace engine
