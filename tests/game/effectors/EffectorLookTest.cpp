// How the effectors look: every kind's template in a grid in front of a level backdrop, one
// selected with its ring, one locked, one marked solved, and a bar of eight buttons filled by
// the menu, drawn headless through the real renderer and written to "effectors-look.png" in the
// test's working folder for a person to look at. The checks are the look's promises: every
// template loads without a content error and carries the parts the placement logic and the
// idle animations need, and the twelve bar icons are twelve different pictures.

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EffectorWorld.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effectors/EffectorIcon.h"
#include "game/effectors/RotationHandle.h"

namespace efftest {
namespace {

using game::Effector;
using Type = game::Effector::Type;

constexpr Type kAll[] = {Type::BaloonFlight,     Type::BigSize, Type::Drowning, Type::Softness,
                         Type::RightRotation,    Type::LeftRotation, Type::Impulse, Type::CancelAllEffects,
                         Type::Cannon,           Type::Platform, Type::Weightless, Type::InverseGravity};

bool Turns(Type t) { return t == Type::Impulse || t == Type::Cannon || t == Type::Platform; }

// The parts each icon's idle animation moves, by kind.
std::vector<std::string> AnimatedParts(Type t) {
  switch (t) {
    case Type::BaloonFlight: return {"leftArc", "rightArc", "rhombus", "arrow1", "arrow2", "arrow3"};
    case Type::BigSize: return {"arrow1", "arrow2", "arrow3", "arrow4"};
    case Type::Drowning: return {"anchor"};
    case Type::Softness: return {"icon"};
    case Type::RightRotation:
    case Type::LeftRotation: return {"arrows"};
    case Type::Impulse: return {"arrow0", "arrow1", "arrow2"};
    case Type::CancelAllEffects: return {"icon"};
    case Type::Cannon: return {"leftBar", "rightBar", "center", "ball"};
    case Type::Platform: return {"Plank"};
    case Type::Weightless: return {"icon"};
    case Type::InverseGravity: return {"arrowContainer", "arrowContainer/arrow1", "arrowContainer/arrow2"};
  }
  return {};
}

class EffectorLookTest : public EffectorGame {};

TEST_F(EffectorLookTest, EveryTemplateLoadsCleanWithTheParts) {
  {
    engine::LogCapture log;  // the registry loads every template as the scene is built
    Boot();
    for (const auto& line : log.lines())
      if (line.text.find("prefabs/") != std::string::npos) ADD_FAILURE() << line.text;
  }
  for (Type t : kAll) {
    const std::string key = std::string("Effector_") + Effector::TypeName(t);
    engine::GameObject* original = game::Data::FindPrefab(key);
    ASSERT_NE(original, nullptr) << key;
    const Effector* e = original->GetComponent<Effector>();
    ASSERT_NE(e, nullptr) << key;
    EXPECT_EQ(e->type, t) << key;
    EXPECT_TRUE(e->iconLock && e->iconCheckmark && e->selectedIndicator) << key;
    EXPECT_FALSE(e->iconLock->activeSelf() || e->iconCheckmark->activeSelf() || e->selectedIndicator->activeSelf()) << key;
    EXPECT_EQ(static_cast<bool>(e->rotationHandle), Turns(t)) << key;
    if (e->rotationHandle) {
      EXPECT_TRUE(e->rotationHandle->controls && e->rotationHandle->sprRen_ControlsArrows &&
                  e->rotationHandle->sprRen_ControlsBackground) << key;
      EXPECT_GT(e->rotationHandle->radiusOuter, e->rotationHandle->radiusInner) << key;
    }
    const engine::GameObject* icon = original->FindChild("Body/Icon");
    ASSERT_NE(icon, nullptr) << key;
    for (const std::string& part : AnimatedParts(t))
      EXPECT_NE(icon->transform()->Find(part), nullptr) << key << " has no icon part " << part;
    // Every kind that fires on contact has a trigger; the platform is placed, never fired.
    const auto* collider = original->GetComponent<engine::Collider2D>();
    if (t == Type::Platform) {
      EXPECT_EQ(collider, nullptr);
      const engine::GameObject* solid = original->FindChild("Collider");
      ASSERT_NE(solid, nullptr);
      EXPECT_FALSE(solid->activeSelf());
      EXPECT_NE(solid->GetComponent<engine::Collider2D>(), nullptr);
    } else {
      ASSERT_NE(collider, nullptr) << key;
      EXPECT_TRUE(collider->isTrigger()) << key;
    }
  }
  ASSERT_NE(game::Data::FindPrefab("Button_Effector"), nullptr);
}

TEST_F(EffectorLookTest, TwelveKindsTwelveDifferentBarIcons) {
  Boot();
  std::set<std::vector<uint8_t>> pictures;
  constexpr int kSide = game::EffectorIcon::kPixels;
  engine::Texture sheet(6 * kSide, 2 * kSide);  // the twelve pictures, for a person to look at
  int slot = 0;
  for (Type t : kAll) {
    std::shared_ptr<engine::Sprite> sprite = game::EffectorIcon::SpriteOf(t);
    ASSERT_NE(sprite, nullptr) << Effector::TypeName(t);
    ASSERT_EQ(sprite, game::EffectorIcon::SpriteOf(t)) << "made once";
    const auto& px = sprite->texture()->pixels();
    std::vector<uint8_t> bytes;
    int covered = 0;
    for (const auto& p : px) {
      bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
      covered += p.a > 40;
    }
    // The icon fills much of the square; its corners stay clear.
    EXPECT_GT(covered, static_cast<int>(px.size()) / 3) << Effector::TypeName(t);
    EXPECT_LT(px.front().a, 10) << Effector::TypeName(t);
    pictures.insert(std::move(bytes));
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        engine::Color32 p = px[static_cast<size_t>(y * kSide + x)];
        const int back = ((x / 16 + y / 16) % 2) ? 70 : 110;  // a checkerboard shows the alpha
        auto mix = [&](uint8_t c) { return static_cast<uint8_t>((c * p.a + back * (255 - p.a)) / 255); };
        sheet.SetPixel((slot % 6) * kSide + x, (slot / 6) * kSide + y, {mix(p.r), mix(p.g), mix(p.b), 255});
      }
    ++slot;
  }
  EXPECT_EQ(pictures.size(), 12u);
  EXPECT_TRUE(sheet.SavePng("effectors-icons.png"));
}

TEST_F(EffectorLookTest, LevelAndBarDrawnHeadless) {
  Boot();
  auto renderer = engine::Renderer::CreateHeadless(1280, 720);
  ASSERT_NE(renderer, nullptr);
  engine::Canvas::AttachTo(*renderer);
  const nlohmann::json backdrop = nlohmann::json::parse(R"({"name": "Backdrop", "position": [0, 0, 10],
      "components": [{"type": "VectorShape", "shape": "RoundedBox", "size": [17.8, 10], "cornerRadius": 0,
                      "sortingOrder": -100, "material": "materials/Background.json"}]})");
  engine::ContentLoader::BuildPrefab(backdrop, "look backdrop");
  Load(1);
  std::vector<Effector*> shown;
  for (int i = 0; i < 12; ++i) {
    const Vector3 at(-6.0f + 2.4f * static_cast<float>(i % 6), 2.4f - 2.6f * static_cast<float>(i / 6), 0);
    engine::GameObject* copy =
        engine::Instantiate(game::Data::FindPrefab(std::string("Effector_") + Effector::TypeName(kAll[i])), at, 0.0f);
    shown.push_back(copy->GetComponent<Effector>());
  }
  shown[1]->isDefault = true;
  shown[3]->isSolve = true;
  shown[6]->transform()->SetEulerAngles({0, 0, -30});
  shown[6]->selectedIndicator->SetActive(true);
  shown[6]->rotationHandle->controls->SetActive(true);
  shown[8]->selectedIndicator->SetActive(true);
  Step(2);
  renderer->RenderFrame();
  EXPECT_TRUE(renderer->SaveScreenshot("effectors-look.png"));
  // The bar holds the level's three kinds, with counts.
  ASSERT_EQ(game::Menu::main->effectorButtons.size(), 3u);
  EXPECT_EQ(Button(0).txt_Count->text, "2");
  EXPECT_NE(Button(0).image->sprite, nullptr);
}

}  // namespace
}  // namespace efftest
