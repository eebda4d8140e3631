/*
 * Runs the level editor's screen: it builds the toolbar, palette and panels in code, turns mouse,
 * touch and keys into edits of one document, and frames the camera on the level. Opening goes
 * through OpenDocument and Enter, which build the controls on first use and save the game's camera
 * for RestoreCamera. Edits end in Changed, which validates the document, refreshes the texts and
 * flags a rebuild that LateUpdate carries out. A test run hides the controls and clears open_, so
 * Update does nothing but poll the run until it ends. A check saves first, then works on the file
 * while its panel holds back other input.
 */
#include "game/editorscreen/EditorScreen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "game/editor/LevelValidator.h"
#include "game/editorscreen/EditorUi.h"
#include "game/editorscreen/MyLevelsScreen.h"
#include "game/menus/Menu.h"
#include "game/menus/UIShape.h"
#include "game/widgets/MenuButton.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

// The first live instance, set in Awake and given up in OnDestroy or ResetStatics.
engine::Ref<EditorScreen> EditorScreen::main;

namespace {

constexpr Vector2 kToolSize{110, 70};
constexpr Vector2 kPaletteSize{90, 58};
// Layout sizes are in the canvas's units; FrameCamera also uses the gap and margin directly as
// pixels.
constexpr float kGap = 10, kMargin = 16, kInfoHeight = 96;
/// The designed view of a level, world units.
constexpr float kViewHalfWidth = static_cast<float>(LevelValidator::kViewHalfWidth);
constexpr float kViewHalfHeight = static_cast<float>(LevelValidator::kViewHalfHeight);
/// Frames between two rebuilds of the level while a drag goes on.
constexpr int kDragRebuildFrames = 4;
/// The view's zoom range over the designed view, a wheel notch's step, and how far the view's
/// centre may wander (world units) before Fit is the way back.
constexpr float kMinZoom = 0.25f, kMaxZoom = 8, kWheelStep = 1.15f, kMaxPan = 60;

// The string table key for a kind's palette button. A kind without a case here gets the shared
// "Editor_Other" label.
const char* PaletteKey(EditorKind kind) {
  switch (kind) {
    case EditorKind::Rock: return "Editor_Rock";
    case EditorKind::StarBig: return "Editor_StarBig";
    case EditorKind::StarNormal: return "Editor_Star";
    case EditorKind::StarSecret: return "Editor_StarSecret";
    case EditorKind::Finish: return "Editor_Finish";
    case EditorKind::BallStart: return "Editor_Ball";
    case EditorKind::Water: return "Editor_Water";
    case EditorKind::PortalPair: return "Editor_Portals";
    case EditorKind::HingeStone: return "Editor_HingeStone";
    case EditorKind::Barrel: return "Editor_Barrel";
    case EditorKind::Grass: return "Editor_Grass";
    case EditorKind::Cannon: return "Editor_Cannon";
    case EditorKind::Effector: return "Editor_Effector";
    default: return "Editor_Other";
  }
}

bool Ctrl() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }
bool Shift() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }

EditorPoint Point(Vector2 v) { return {v.x, v.y}; }

// The direction of a vector in degrees, counter-clockwise from the x axis, between -180 and 180:
// (0, 1) gives 90. A difference of two such angles can jump by 360 where the range wraps.
double Degrees(Vector2 v) { return std::atan2(v.y, v.x) * 180.0 / 3.14159265358979323846; }

// The bar's effector kinds a player places (the cannon is a world object of the palette).
Effector::Type NextBarKind(Effector::Type kind, int step) {
  int k = static_cast<int>(kind);
  // Moves at least one step, then on past the cannon. kTypeCount is added before the remainder
  // because C++ keeps the sign: from 0 with step -1 the sum is kTypeCount - 1, not a negative
  // index.
  do k = (k + step + Effector::kTypeCount) % Effector::kTypeCount;
  while (static_cast<Effector::Type>(k) == Effector::Type::Cannon);
  return static_cast<Effector::Type>(k);
}

}  // namespace

void EditorScreen::Reflect(engine::TypeBuilder<EditorScreen>& t) {
  t.Field("myLevels", &EditorScreen::myLevels);
  t.Method("OpenNew", &EditorScreen::OpenNew)
      .Method("Back", &EditorScreen::Back)
      .Method("Undo", &EditorScreen::Undo)
      .Method("Redo", &EditorScreen::Redo)
      .Method("Save", &EditorScreen::SaveFromButton)
      .Method("Test", &EditorScreen::Test)
      .Method("Check", &EditorScreen::Check);
}

void EditorScreen::ResetStatics() { main.Reset(); }

// The palette's kinds in button order. Build makes one button for each, so a kind left out here
// cannot be armed from the palette.
const std::vector<EditorKind>& EditorScreen::PaletteKinds() {
  static const std::vector<EditorKind> kinds = {
      EditorKind::Rock,       EditorKind::StarBig, EditorKind::StarNormal, EditorKind::StarSecret, EditorKind::Finish,
      EditorKind::BallStart,  EditorKind::Water,   EditorKind::PortalPair, EditorKind::HingeStone, EditorKind::Barrel,
      EditorKind::Grass,      EditorKind::Cannon,  EditorKind::Effector};
  return kinds;
}

void EditorScreen::Awake() {
  // A second instance does not take over from the first, and OnDestroy resets the pointer only for
  // the instance it names.
  if (!main) main = this;
  store_ = PlayerLevelStore::InDataFolder();
}

void EditorScreen::OnDestroy() {
  // The check and the preview's scene objects are let go here, while the engine is still there to
  // take them.
  check_.Cancel();
  preview_.Clear();
  if (main.get() == this) main.Reset();
}

// ---- building the controls ----

void EditorScreen::Build() {
  if (built_) return;
  // Set before the RectTransform test, so a wrong setup is logged once and not at every opening.
  // panel_ then stays empty, which Layout, FrameCamera and ShowControls test for.
  built_ = true;
  auto* holder = dynamic_cast<engine::RectTransform*>(transform());
  if (!holder) {
    engine::Log::Error(gameObject()->ContentPlace() + ": EditorScreen: needs a RectTransform on the canvas");
    return;
  }
  // The screen's object stays active, so a test run is watched while the controls are away.
  engine::RectTransform* root = EditorUi::Node(holder, "Controls");
  EditorUi::Fill(root);
  root->gameObject()->AddComponent<engine::CanvasGroup>();
  panel_ = root;
  overlay_.Create(root);

  top_ = EditorUi::Panel(root, "Toolbar")->gameObject()->GetComponent<engine::RectTransform>();
  struct Tool {
    const char* name;
    const char* key;
    void (EditorScreen::*call)();
  };
  // The button names are looked up again by ButtonNamed, Layout and RefreshTexts, so a rename here
  // must be made there too. Save has no pointer in the table because it returns bool and does not
  // fit the void member type; the null entry picks the lambda below.
  const Tool tools[] = {
      {"Back", "Editor_Back", &EditorScreen::Back},
      {"Undo", "Editor_Undo", &EditorScreen::Undo},
      {"Redo", "Editor_Redo", &EditorScreen::Redo},
      {"Snap", "Editor_SnapOn", &EditorScreen::ToggleSnap},
      {"Delete", "Editor_Delete", &EditorScreen::DeleteSelected},
      {"Duplicate", "Editor_Duplicate", &EditorScreen::DuplicateSelected},
      {"Save", "Editor_Save", nullptr},
      {"Rename", "Editor_Rename", &EditorScreen::Rename},
      {"Test", "Editor_Test", &EditorScreen::Test},
      {"Record", "Editor_Record", &EditorScreen::RecordSolution},
      {"Check", "Editor_Check", &EditorScreen::Check},
      {"Fit", "Editor_Fit", &EditorScreen::Fit},
  };
  for (const Tool& tool : tools) {
    // This local hides the static main inside the loop; it only picks the stronger colour for Test
    // and Save.
    const bool main = std::string(tool.name) == "Test" || std::string(tool.name) == "Save";
    std::function<void()> click = tool.call ? std::function<void()>([this, call = tool.call] { (this->*call)(); })
                                            : std::function<void()>([this] { Save(); });
    MenuButton* button = EditorUi::Button(top_.get(), tool.name, EditorUi::Str(tool.key),
                                          main ? EditorUi::kAction : EditorUi::kButton, click, 26);
    toolbar_.emplace_back(button);
    if (std::string(tool.name) == "Snap") snapButton_ = button;
    if (std::string(tool.name) == "Record") recordButton_ = button;
  }

  bottom_ = EditorUi::Panel(root, "Palette")->gameObject()->GetComponent<engine::RectTransform>();
  // RefreshTexts finds the armed button by this exact name, "Palette_" plus the kind's name, and
  // leaves alone the buttons without that prefix.
  for (EditorKind kind : PaletteKinds()) {
    MenuButton* button = EditorUi::Button(bottom_.get(), std::string("Palette_") + EditorKindName(kind),
                                          EditorUi::Str(PaletteKey(kind)), EditorUi::kButton, [this, kind] { Arm(kind); }, 24);
    palette_.emplace_back(button);
  }
  // The effector bar's controls join palette_ so that Layout wraps them in the same rows as the
  // kinds.
  palette_.emplace_back(EditorUi::Button(bottom_.get(), "Bar_Previous", "<", EditorUi::kButton, [this] { CycleBarKind(-1); }, 34));
  // Starts without text; RefreshTexts writes the kind and its count, such as " x2" after the name.
  barKindButton_ = EditorUi::Button(bottom_.get(), "Bar_Kind", "", EditorUi::kOn, [this] { CycleBarKind(1); }, 22);
  palette_.emplace_back(barKindButton_);
  palette_.emplace_back(EditorUi::Button(bottom_.get(), "Bar_Next", ">", EditorUi::kButton, [this] { CycleBarKind(1); }, 34));
  palette_.emplace_back(EditorUi::Button(bottom_.get(), "Bar_Less", "-", EditorUi::kButton, [this] { ChangeBarCount(-1); }, 40));
  palette_.emplace_back(EditorUi::Button(bottom_.get(), "Bar_More", "+", EditorUi::kButton, [this] { ChangeBarCount(1); }, 40));

  infoPanel_ = EditorUi::Panel(root, "Info", {0.07f, 0.1f, 0.17f, 0.6f})->gameObject()->GetComponent<engine::RectTransform>();
  info_ = EditorUi::Label(infoPanel_.get(), "Text", "", 26);
  EditorUi::Fill(info_->gameObject()->GetComponent<engine::RectTransform>(), 14);

  // The check's panel, over everything else.
  UIShape* check = EditorUi::Panel(root, "CheckPanel", {0.05f, 0.07f, 0.12f, 0.96f});
  checkPanel_ = check->gameObject()->GetComponent<engine::RectTransform>();
  checkTitle_ = EditorUi::Label(checkPanel_.get(), "Title", EditorUi::Str("Editor_CheckRunning"), 44,
                                engine::TextAnchor::MiddleCenter);
  auto* title = checkTitle_->gameObject()->GetComponent<engine::RectTransform>();
  // Place sets the pivot, position and height; the anchors are then stretched over the panel's
  // width. From there the size's x is a difference from the parent: on a panel 1000 wide, -60
  // leaves a title of 940.
  EditorUi::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -20}, {0, 70});
  title->SetAnchorMin({0, 1});
  title->SetAnchorMax({1, 1});
  title->SetSizeDelta({-60, 70});
  UIShape* track = EditorUi::Shape(checkPanel_.get(), "Progress", engine::ShapeKind::RoundedBox, {1, 1, 1, 0.15f});
  track->cornerRadius = 12;
  auto* trackRt = track->gameObject()->GetComponent<engine::RectTransform>();
  EditorUi::Place(trackRt, {0.5f, 1}, {0.5f, 1}, {0, -100}, {0, 24});
  trackRt->SetAnchorMin({0, 1});
  trackRt->SetAnchorMax({1, 1});
  trackRt->SetSizeDelta({-100, 24});
  // Gets no place here: UpdateCheck sets its anchors from the progress on each poll.
  checkBar_ = EditorUi::Shape(track->transform(), "Fill", engine::ShapeKind::RoundedBox, EditorUi::kAction);
  checkBar_->cornerRadius = 12;
  checkLines_ = EditorUi::Label(checkPanel_.get(), "Lines", "", 28, engine::TextAnchor::UpperLeft);
  // The lines fill the panel between the progress bar and the close button.
  auto* lines = checkLines_->gameObject()->GetComponent<engine::RectTransform>();
  lines->SetAnchorMin({0, 0});
  lines->SetAnchorMax({1, 1});
  lines->SetPivot({0.5f, 1});
  // The bottom inset of 130 clears the close button, whose top is at 24 + 90 = 114. The top inset
  // of 140 clears the progress bar, which ends at 100 + 24 = 124. Both leave 16 units.
  lines->SetOffsetMin({40, 130});
  lines->SetOffsetMax({-40, -140});
  checkClose_ = EditorUi::Button(checkPanel_.get(), "CheckClose", EditorUi::Str("Editor_CheckCancel"), EditorUi::kAction,
                                 [this] { CloseCheck(); }, 34);
  if (checkClose_)
    EditorUi::Place(static_cast<engine::RectTransform*>(checkClose_->transform()), {0.5f, 0}, {0.5f, 0}, {0, 24}, {320, 90});
  checkPanel_->gameObject()->SetActive(false);
  dialog_.Create(root);
  // Hidden until Enter calls ShowControls.
  root->gameObject()->SetActive(false);
}

// The controls wrap to the canvas's width; the level is framed in what they leave free.
void EditorScreen::Layout() {
  engine::RectTransform* root = panel_.get();
  if (!root || !top_ || !bottom_) return;
  const engine::Rect r = root->rect();
  // Runs each frame but works only when the canvas size changes. Enter sets canvasFor_ to (-1,
  // -1), which no canvas has, to force a pass.
  if (canvasFor_ == Vector2(r.width, r.height)) return;
  canvasFor_ = {r.width, r.height};
  // The row width inside a panel: the canvas less a margin outside and a gap inside on both sides.
  // A canvas 1920 wide leaves 1920 - 32 - 20 = 1868.
  const float inner = r.width - 2 * kMargin - 2 * kGap;

  // Each control as wide as its label in either language needs; the ones whose text changes
  // keep a width that holds all of their texts.
  auto widths = [](const std::vector<engine::Ref<MenuButton>>& buttons, float minimum) {
    std::vector<float> out;
    for (const engine::Ref<MenuButton>& b : buttons) {
      const std::string& name = b ? b->gameObject()->name : std::string();
      // An empty reference still gets an entry, so the widths stay index for index with the
      // buttons.
      out.push_back(name == "Bar_Kind" ? 260.0f : name == "Snap" ? 210.0f : EditorUi::FitWidth(b.get(), minimum));
    }
    return out;
  };
  auto place = [&](const std::vector<engine::Ref<MenuButton>>& buttons, Vector2 size, engine::RectTransform* panel,
                   Vector2 anchor, float y) {
    int rows = 0;
    const std::vector<float> w = widths(buttons, size.x);
    const std::vector<Vector2> at = EditorUi::Flow(w, size.y, inner, kGap, &rows);
    // Each row takes its height and a gap, with one more gap at the top: two toolbar rows need 2 *
    // (70 + 10) + 10 = 170.
    const float height = rows * (size.y + kGap) + kGap;
    EditorUi::Place(panel, anchor, anchor, {0, y}, {r.width - 2 * kMargin, height});
    // Buttons hang from the panel's top left corner, so a row's distance downwards from Flow
    // becomes a negative y.
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i])
        EditorUi::Place(static_cast<engine::RectTransform*>(buttons[i]->transform()), {0, 1}, {0, 1},
                        {kGap + at[i].x, -kGap - at[i].y}, {w[i], size.y});
    return height;
  };
  const float topHeight = place(toolbar_, kToolSize, top_.get(), {0.5f, 1}, -kMargin * 0.5f);
  const float bottomHeight = place(palette_, kPaletteSize, bottom_.get(), {0.5f, 0}, kMargin * 0.5f);
  // The check's panel covers the level's band, between the info line and the palette.
  const float band = r.height - topHeight - bottomHeight - kInfoHeight - kMargin - 3 * kGap;
  EditorUi::Place(checkPanel_.get(), {0.5f, 1}, {0.5f, 1}, {0, -kMargin * 0.5f - topHeight - kInfoHeight - 2 * kGap},
                  {std::min(r.width - 2 * kMargin, 1400.0f), std::max(band, 300.0f)});

  EditorUi::Place(infoPanel_.get(), {0.5f, 1}, {0.5f, 1}, {0, -kMargin * 0.5f - topHeight - kGap},
                  {r.width - 2 * kMargin, kInfoHeight});
  // The level is framed between these panels, so moving them makes the camera's framing stale.
  // FrameCamera has to run after Layout for the same reason.
  framedFor_ = {-1, -1};
}

// ---- opening and leaving ----

void EditorScreen::OpenNew() {
  EditorDocument document;
  // An empty file name marks a level never saved; the first Save picks a free name from the title.
  OpenDocument(std::move(document), "", EditorUi::Str("Editor_NewName"));
  // Said after opening, because OpenDocument clears the message.
  Say(EditorUi::Str("Editor_HintNew"));
}

bool EditorScreen::OpenFile(const std::string& fileName, std::string& error) {
  EditorDocument document;
  // Loaded into a local document, so a failed load leaves the open one as it was.
  if (!store_.Load(fileName, document, error)) return false;
  OpenDocument(std::move(document), fileName, PlayerLevelStore::TitleOf(fileName));
  return true;
}

bool EditorScreen::OpenShippedCopy(int levelId, std::string& error) {
  EditorDocument document;
  const std::string path = (engine::AssetDatabase::Get().contentRoot() / "levels" /
                            ("Level" + std::to_string(levelId) + ".json")).string();
  if (!document.LoadFile(path, error)) return false;
  // Opened without a file name, so Save writes the copy into the player's store and not over the
  // shipped level.
  OpenDocument(std::move(document), "", EditorUi::Str("Level") + " " + std::to_string(levelId) + " " +
                                           EditorUi::Str("Editor_CopySuffix"));
  return true;
}

bool EditorScreen::PlayFile(const std::string& fileName, std::string& error) {
  EditorDocument document;
  if (!store_.Load(fileName, document, error)) return false;
  // Goes straight to a test run without Enter, so the controls are neither built nor shown.
  // returnToMyLevels_ tells UpdateTestRun to end in the list and not in the editor.
  editor_.Open(std::move(document));
  fileName_ = fileName;
  if (!testRun_.Begin(editor_.document(), PlayerLevelStore::TitleOf(fileName), error)) return false;
  returnToMyLevels_ = true;
  if (myLevels) myLevels->gameObject()->SetActive(false);
  return true;
}

void EditorScreen::OpenDocument(EditorDocument document, std::string fileName, std::string baseName) {
  editor_.Open(std::move(document));
  fileName_ = std::move(fileName);
  baseName_ = std::move(baseName);
  // RecordSolution stores lastRun_ into the open document, so a run of the former level must not
  // survive into this one.
  lastRun_ = {};
  armed_.reset();
  point_ = -1;
  drag_ = Drag::None;
  message_.clear();
  // Zoom and pan are reset before Enter, which frames the camera from them.
  zoom_ = 1;
  pan_ = {};
  dialog_.Close();
  Enter();
}

void EditorScreen::Enter() {
  Build();  // at the first opening, when the string table is surely read
  if (myLevels) myLevels->gameObject()->SetActive(false);
  if (Menu* menu = Menu::main.get()) {
    if (menu->scr_Main) menu->scr_Main->SetActive(false);
    if (menu->menuScene) menu->menuScene->SetActive(false);
  }
  ShowControls(true);
  open_ = true;
  Globals::gameState = State::editor;
  // The level's own colours, as it is played.
  if (Menu* menu = Menu::main.get()) menu->SetColorScheme(menu->SchemeOf(editor_.document().fields().id));
  if (engine::Camera* camera = engine::Camera::main()) {
    // Taken before FrameCamera changes the camera; RestoreCamera puts these values back for a test
    // run or on leaving.
    cameraSize_ = camera->orthographicSize;
    cameraMinHalfWidth_ = camera->minimumHalfWidth;
    cameraPosition_ = camera->transform()->position();
  }
  canvasFor_ = framedFor_ = {-1, -1};
  Layout();
  FrameCamera();
  // Comes last: it validates the new document, fills the texts and asks for the first build of the
  // preview.
  Changed();
}

// Takes down what the editor shows and gives the camera back. It neither saves nor changes the
// game state; Back does both around it.
void EditorScreen::Leave() {
  check_.Cancel();
  preview_.Clear();
  overlay_.Hide();
  RestoreCamera();
  open_ = false;
  CloseCheck();
  dialog_.Close();
  ShowControls(false);
}

void EditorScreen::ShowControls(bool shown) {
  // Only the "Controls" node is switched, so this component goes on updating and can see the test
  // run end.
  if (panel_) panel_->gameObject()->SetActive(shown);
}

void EditorScreen::Back() {
  if (editor_.modified()) Save();
  Leave();
  // Puts back the menu scene and main screen that Enter switched off.
  Globals::gameState = State::menu;
  if (Menu* menu = Menu::main.get()) {
    if (menu->menuScene) menu->menuScene->SetActive(true);
    menu->ShowScreen(menu->scr_Main.get());
  }
}

// Chooses the orthographic size and the camera position so that the designed view fits the free
// band, not the whole screen, with the player's zoom and pan on top.
void EditorScreen::FrameCamera() {
  engine::Camera* camera = engine::Camera::main();
  engine::RectTransform* root = panel_.get();
  if (!camera || !root || !top_ || !bottom_) return;
  const auto screen = root->GetWorldCorners();
  // Corner 0 is the bottom left, 1 the top left and 2 the top right; the code below relies on that
  // order.
  const Vector2 size{screen[2].x - screen[0].x, screen[2].y - screen[0].y};
  // A screen already framed is skipped, so a changed zoom or pan shows only after framedFor_ is
  // reset, as Reframe does.
  if (framedFor_ == size || size.x <= 0 || size.y <= 0) return;
  framedFor_ = size;
  // The free band: below the info line, above the palette, in pixels.
  const float top = infoPanel_->GetWorldCorners()[0].y - kGap, bottom = bottom_->GetWorldCorners()[1].y + kGap;
  // At least a fifth of the screen's height, so that controls wrapped over many rows cannot make
  // the height, and with it the scale, zero or negative.
  const float height = std::max(top - bottom, size.y * 0.2f), width = size.x - 2 * kMargin;
  // The smaller scale wins so that the view fits both ways. It is kept without the zoom because
  // ZoomAt, PanBy and ViewPinch multiply their own zoom in.
  fittedPixelsPerUnit_ = std::min(width / (2 * kViewHalfWidth), height / (2 * kViewHalfHeight));
  bandCentre_ = {screen[0].x + size.x * 0.5f, (top + bottom) * 0.5f};
  // The designed view fits the band; the player's zoom and pan go over it, the band's centre
  // showing the world point pan_.
  const float pixelsPerUnit = fittedPixelsPerUnit_ * zoom_;
  camera->minimumHalfWidth = 0;
  // The orthographic size is half the visible height in world units: a screen of 1080 pixels at 60
  // pixels a unit gives 1080 / 120 = 9.
  camera->orthographicSize = size.y / (2 * pixelsPerUnit);
  // The band's centre is seldom the screen's, so the camera moves by the difference. With the
  // band's centre at 600, the screen's middle at 540 and 60 pixels a unit, the camera sits 1 unit
  // below pan_.y and pan_ shows at the band's centre.
  const float centreY = (top + bottom) * 0.5f - screen[0].y;
  camera->transform()->SetPosition({pan_.x, pan_.y - (centreY - size.y * 0.5f) / pixelsPerUnit, cameraPosition_.z});
}

void EditorScreen::Fit() {
  zoom_ = 1;
  pan_ = {};
  Reframe();
}

void EditorScreen::Reframe() {
  // The shared last step of Fit, zooming and panning: it limits the pan and forces a new framing
  // at once, so WorldOf answers for the new view within the same frame.
  pan_ = {std::clamp(pan_.x, -kMaxPan, kMaxPan), std::clamp(pan_.y, -kMaxPan, kMaxPan)};
  framedFor_ = {-1, -1};
  FrameCamera();
}

void EditorScreen::ZoomAt(Vector2 screen, float factor) {
  // Written as a negated test so that a factor that is not a number is refused too. A fitted scale
  // of zero would divide by zero below.
  if (!(factor > 0) || fittedPixelsPerUnit_ <= 0) return;
  const Vector2 d = screen - bandCentre_;
  // Keeps the world point under the pointer in place. With a fitted scale of 50, zoom 1, pan 0 and
  // the pointer 100 pixels right of the band's centre, that point is x = 2. After a factor of 2
  // the pan becomes 2 - 100 / 100 = 1, and the same pixel shows x = 2 again.
  const Vector2 world = pan_ + d * (1 / (fittedPixelsPerUnit_ * zoom_));
  // Clamped before the new pan is worked out, so at the zoom limit the view does not drift.
  zoom_ = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
  pan_ = world - d * (1 / (fittedPixelsPerUnit_ * zoom_));
  Reframe();
}

void EditorScreen::PanBy(Vector2 pixels) {
  if (fittedPixelsPerUnit_ <= 0) return;
  // The level follows the pointer, so the centre moves the other way: 100 pixels to the right at
  // 50 pixels a unit shifts it 2 units left.
  pan_ = pan_ - pixels * (1 / (fittedPixelsPerUnit_ * zoom_));
  Reframe();
}

void EditorScreen::RestoreCamera() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  camera->orthographicSize = cameraSize_;
  camera->minimumHalfWidth = cameraMinHalfWidth_;
  camera->transform()->SetPosition(cameraPosition_);
  // The camera no longer shows the editor's framing, so the next FrameCamera must not skip its
  // work.
  framedFor_ = {-1, -1};
}

Vector2 EditorScreen::WorldOf(Vector2 screen) const {
  const engine::Camera* camera = engine::Camera::main();
  // Without a camera the screen point comes back unconverted.
  if (!camera) return screen;
  const engine::Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y};
}

Vector2 EditorScreen::ScreenOf(EditorPoint world) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  const engine::Vector3 s = camera->WorldToScreenPoint({static_cast<float>(world.x), static_cast<float>(world.y), 0});
  return {s.x, s.y};
}

// Finds a button by the name Build gave it, in the toolbar, the palette or the check's panel; null
// when there is none.
MenuButton* EditorScreen::ButtonNamed(const std::string& name) const {
  for (const auto* list : {&toolbar_, &palette_})
    for (const engine::Ref<MenuButton>& button : *list)
      if (button && button->gameObject()->name == name) return button.get();
  return checkClose_ && name == "CheckClose" ? checkClose_.get() : nullptr;
}

// ---- edits ----

void EditorScreen::Changed() {
  // Validation runs at once, so the info line and Test see current problems. The costly rebuild is
  // only flagged, and several edits in one frame share one build.
  problems_ = LevelValidator::Validate(editor_.document());
  rebuild_ = true;
  RefreshTexts();
}

// The message stays on the info line's second row, in front of any problem, until it is cleared or
// replaced.
void EditorScreen::Say(std::string text) {
  message_ = std::move(text);
  RefreshTexts();
}

void EditorScreen::RefreshTexts() {
  if (snapButton_) EditorUi::SetButtonText(snapButton_.get(), EditorUi::Str(editor_.snapping() ? "Editor_SnapOn" : "Editor_SnapOff"));
  if (snapButton_) EditorUi::SetButtonColor(snapButton_.get(), editor_.snapping() ? EditorUi::kOn : EditorUi::kButton);
  if (MenuButton* undo = ButtonNamed("Undo")) undo->SetInteractable(editor_.history().canUndo());
  if (MenuButton* redo = ButtonNamed("Redo")) redo->SetInteractable(editor_.history().canRedo());
  // Looked up in the document, so an id without an object counts as no selection.
  const bool selected = editor_.document().Find(editor_.selected()) != nullptr;
  if (MenuButton* del = ButtonNamed("Delete")) del->SetInteractable(selected);
  if (MenuButton* dup = ButtonNamed("Duplicate")) dup->SetInteractable(selected);
  // Record is offered only while the last run holds something the recorder would take.
  if (recordButton_) recordButton_->SetInteractable(SolutionRecorder::Qualifies(lastRun_) != SolutionRecorder::Recorded::Nothing);
  for (const engine::Ref<MenuButton>& button : palette_) {
    // Searching backwards from position 0 tests whether the name starts with the prefix.
    if (!button || button->gameObject()->name.rfind("Palette_", 0) != 0) continue;
    const bool on = armed_ && button->gameObject()->name == std::string("Palette_") + EditorKindName(*armed_);
    EditorUi::SetButtonColor(button.get(), on ? EditorUi::kAction : EditorUi::kButton);
  }
  // A kind without an entry in the document's bar counts as zero.
  int count = 0;
  for (const EditorBarEntry& entry : editor_.document().fields().bar)
    if (entry.effector == barKind_) count = entry.count;
  if (barKindButton_)
    EditorUi::SetButtonText(barKindButton_.get(), EditorUi::Str(std::string("Editor_Fx_") + Effector::TypeName(barKind_)) +
                                                      " x" + std::to_string(count));
  if (!info_) return;
  std::string line = baseName_ + (editor_.modified() ? " *" : "");
  if (const EditorObject* object = editor_.document().Find(editor_.selected())) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "  (%.2f, %.2f)  %.0f°  x%.2f", object->position.x, object->position.y,
                  object->angle, object->scale.x);
    line += "  |  " + object->name + numbers;
  }
  std::string bar;
  for (const EditorBarEntry& entry : editor_.document().fields().bar)
    bar += (bar.empty() ? "" : ", ") + EditorUi::Str(std::string("Editor_Fx_") + Effector::TypeName(entry.effector)) + " x" +
           std::to_string(entry.count);
  line += "  |  " + EditorUi::Str("Editor_BarLabel") + " " + (bar.empty() ? "-" : bar);
  // The second row shows one thing: the message, else the first problem, else the ready text. With
  // three problems the first is written out and followed by " (+2)".
  std::string second = message_;
  if (second.empty() && !problems_.empty())
    second = EditorUi::Str("Editor_Problem") + " " + EditorUi::ProblemText(problems_.front()) +
             (problems_.size() > 1 ? " (+" + std::to_string(problems_.size() - 1) + ")" : "");
  if (second.empty()) second = EditorUi::Str("Editor_Ready");
  info_->text = line + "\n" + second;
}

void EditorScreen::Undo() {
  if (editor_.Undo()) {
    // The picked point is an index into an outline that the undone step may have changed, so it is
    // dropped.
    point_ = -1;
    message_.clear();
    Changed();
  }
}

void EditorScreen::Redo() {
  if (editor_.Redo()) {
    point_ = -1;
    message_.clear();
    Changed();
  }
}

void EditorScreen::ToggleSnap() {
  editor_.setSnapping(!editor_.snapping());
  RefreshTexts();
}

void EditorScreen::DeleteSelected() {
  const int id = editor_.selected();
  // With a point picked, only that point goes. When no point is picked or RemovePoint refuses, the
  // whole object is deleted.
  if (point_ >= 0 && editor_.RemovePoint(id, static_cast<size_t>(point_))) {
    point_ = -1;
  } else if (!editor_.Delete(id)) {
    return;
  } else {
    // Id 0 stands for no selection.
    editor_.Select(0);
  }
  point_ = -1;
  message_.clear();
  Changed();
}

void EditorScreen::DuplicateSelected() {
  if (editor_.Duplicate(editor_.selected()) == 0) return;
  point_ = -1;
  message_.clear();
  Changed();
}

void EditorScreen::Arm(EditorKind kind) {
  // Arming the armed kind again disarms it; Escape uses this by passing the current kind.
  armed_ = armed_ == kind ? std::nullopt : std::optional<EditorKind>(kind);
  Say(armed_ ? EditorUi::Str("Editor_HintPlace") : std::string());
}

void EditorScreen::CycleBarKind(int step) {
  barKind_ = NextBarKind(barKind_, step);
  RefreshTexts();
}

void EditorScreen::ChangeBarCount(int step) {
  int count = 0;
  for (const EditorBarEntry& entry : editor_.document().fields().bar)
    if (entry.effector == barKind_) count = entry.count;
  // Nothing changes when the count would fall below zero or the document refuses it.
  if (count + step < 0 || !editor_.SetBarCount(barKind_, count + step)) return;
  message_.clear();
  Changed();
}

bool EditorScreen::Save() {
  if (!store_.usable()) {
    Say(EditorUi::Str("Editor_NoDataFolder"));
    return false;
  }
  // The name is picked at the first save and then kept, so later saves go to the same file.
  if (fileName_.empty()) fileName_ = store_.FreeFileName(baseName_);
  std::string error;
  PlayerLevelInfo info;
  if (!store_.Save(fileName_, editor_.document(), error, &info)) {
    Say(EditorUi::Str("Editor_SaveFailed") + " " + error);
    return false;
  }
  // Marked only after the file is written; this takes the " *" off the title in the info line.
  editor_.MarkSaved();
  // A level with problems is still saved, as a draft, and its first problem is named.
  if (info.state == PlayerLevelInfo::State::Draft && !info.problems.empty())
    Say(EditorUi::Str("Editor_SavedDraft") + " " + fileName_ + ": " + EditorUi::ProblemText(info.problems.front()));
  else
    Say(EditorUi::Str("Editor_Saved") + " " + fileName_);
  return true;
}

void EditorScreen::Rename() {
  if (!open_) return;
  dialog_.AskName(EditorUi::Str("Rename_Title", {baseName_}), baseName_,
                  [this](const std::string& typed) { return RenameTo(typed); });
}

// Answers the dialog: an empty string means the name is settled, any other text is the reason it
// was refused.
std::string EditorScreen::RenameTo(const std::string& typed) {
  if (!store_.usable()) return EditorUi::Str("Editor_NoDataFolder");
  if (fileName_.empty()) {
    // A level never saved is saved under the new name at once.
    const std::string target = PlayerLevelStore::SafeFileName(typed);
    std::error_code ec;
    if (std::filesystem::exists(store_.PathOf(target), ec))
      return EditorUi::Str("Rename_Taken", {PlayerLevelStore::TitleOf(target)});
    // Kept so that a failed save can be undone: the level is again one without a file, and the
    // next try takes this branch once more. message_ then holds the reason Save gave.
    const std::string before = baseName_;
    fileName_ = target;
    // The title is read back from the file name and not from what was typed, as SafeFileName may
    // have altered it.
    baseName_ = PlayerLevelStore::TitleOf(target);
    if (!Save()) {
      fileName_.clear();
      baseName_ = before;
      return message_;
    }
    Say(EditorUi::Str("Rename_Done", {baseName_}));
    return {};
  }
  std::string renamed, error;
  switch (store_.Rename(fileName_, typed, renamed, error)) {
    case PlayerLevelStore::Renamed::Taken: return EditorUi::Str("Rename_Taken", {PlayerLevelStore::TitleOf(renamed)});
    case PlayerLevelStore::Renamed::Failed: return EditorUi::Str("Rename_Failed") + " " + error;
    case PlayerLevelStore::Renamed::Unchanged: return {};
    case PlayerLevelStore::Renamed::Done: break;
  }
  fileName_ = renamed;
  baseName_ = PlayerLevelStore::TitleOf(renamed);
  Say(EditorUi::Str("Rename_Done", {baseName_}));
  return {};
}

// ---- test runs ----

void EditorScreen::Test() {
  // A level whose only problems are in the Level's own fields (no stored solution yet, a bar
  // that does not match it) plays; recording its solution needs exactly such a run.
  for (const EditorProblem& problem : problems_)
    if (problem.field.rfind("Level.", 0) != 0) {
      Say(EditorUi::Str("Editor_CannotTest") + " " + EditorUi::ProblemText(problem));
      return;
    }
  // The run plays the document in memory, so it does not depend on this save.
  if (editor_.modified()) Save();
  std::string error;
  // The preview, the overlay and the editor's framing go before Begin, so the run starts with the
  // game's own camera. If Begin fails, the view is framed again and a rebuild flagged.
  preview_.Clear();
  overlay_.Hide();
  RestoreCamera();
  if (!testRun_.Begin(editor_.document(), baseName_, error)) {
    FrameCamera();
    rebuild_ = true;
    Say(EditorUi::Str("Editor_CannotTest") + " " + error);
    return;
  }
  returnToMyLevels_ = false;
  ShowControls(false);
  // Stops editing input, layout and preview builds while the run goes on; UpdateTestRun sets it
  // again.
  open_ = false;
}

void EditorScreen::UpdateTestRun() {
  // Polled each frame; it goes on only once the run reports its end, when the outcome can be read.
  if (!testRun_.Update()) return;
  lastRun_ = testRun_.outcome();
  if (Menu* menu = Menu::main.get()) {
    if (menu->scr_Main) menu->scr_Main->SetActive(false);
    if (menu->menuScene) menu->menuScene->SetActive(false);
  }
  if (returnToMyLevels_) {
    Globals::gameState = State::menu;
    if (myLevels) myLevels->Show();
    return;
  }
  // Back where it was: the same document, selection and view.
  ShowControls(true);
  open_ = true;
  Globals::gameState = State::editor;
  // FrameCamera keeps the z of this position. The saved size values stay those taken by Enter.
  if (engine::Camera* camera = engine::Camera::main()) cameraPosition_ = camera->transform()->position();
  framedFor_ = {-1, -1};
  FrameCamera();
  // Also brings back the preview that Test cleared. It comes before Say, whose text is then the
  // last one shown.
  Changed();
  const AutoPlay::Tally& s = lastRun_.stars;
  // Taken over present, all kinds together: 1 of 1 big, 2 of 3 normal and 0 of 1 secret read
  // "3/5".
  const std::string stars = std::to_string(s.bigTaken + s.normalTaken + s.secretTaken) + "/" +
                            std::to_string(s.big + s.normal + s.secret);
  Say(lastRun_.finished ? EditorUi::Str("Editor_RunFinished") + " " + stars : EditorUi::Str("Editor_RunStopped"));
}

void EditorScreen::RecordSolution() {
  switch (SolutionRecorder::Record(editor_, lastRun_)) {
    case SolutionRecorder::Recorded::Nothing: Say(EditorUi::Str("Editor_RecordNeedsRun")); return;
    case SolutionRecorder::Recorded::Solution: Say(EditorUi::Str("Editor_RecordedSolution")); break;
    case SolutionRecorder::Recorded::ThreeStars: Say(EditorUi::Str("Editor_RecordedThreeStars")); break;
    case SolutionRecorder::Recorded::Both: Say(EditorUi::Str("Editor_RecordedBoth")); break;
  }
  // A recorded run is used up; Changed then greys the Record button.
  lastRun_ = {};
  Changed();
}

// ---- the check ----

bool EditorScreen::checkShown() const { return checkPanel_ && checkPanel_->gameObject()->activeSelf(); }

void EditorScreen::Check() {
  if (check_.running()) return;
  // The checker is given the file's path and not the document, so the file must hold the latest
  // edits. A failed save has already said why.
  if (!Save()) return;
  checkPanel_->gameObject()->SetActive(true);
  checkPanel_->SetAsLastSibling();
  checkTitle_->text = EditorUi::Str("Editor_CheckRunning");
  checkLines_->text.clear();
  EditorUi::SetButtonText(checkClose_.get(), EditorUi::Str("Editor_CheckCancel"));
  LevelCheckOptions options;
  options.contentDir = engine::AssetDatabase::Get().contentRoot().string();
  const std::string checker = LevelCheckJob::FindChecker();
  if (checker.empty() || !check_.Start(checker, store_.PathOf(fileName_), options)) {
    // A missing checker or a failed start is reported in the same panel, and its button then reads
    // Close instead of Cancel.
    checkTitle_->text = EditorUi::Str("Editor_CheckError");
    checkLines_->text = checker.empty() ? EditorUi::Str("Editor_NoChecker") : check_.result().error;
    EditorUi::SetButtonText(checkClose_.get(), EditorUi::Str("Editor_Close"));
  }
}

void EditorScreen::CloseCheck() {
  // The panel's one button both cancels a running check and closes a finished one. Leave calls
  // this too, perhaps with no panel built, hence the test below.
  if (check_.running()) check_.Cancel();
  if (checkPanel_) checkPanel_->gameObject()->SetActive(false);
}

void EditorScreen::UpdateCheck() {
  if (!check_.running()) return;
  check_.Poll();
  if (checkBar_) {
    auto* rt = static_cast<engine::RectTransform*>(checkBar_->transform());
    const float p = static_cast<float>(std::clamp(check_.progress(), 0.0, 1.0));
    rt->SetAnchorMin({0, 0});
    // With a size delta of zero the fill is exactly its anchors: a progress of 0.4 covers 40% of
    // the track. The floor of 3% keeps a sliver visible from the start.
    rt->SetAnchorMax({std::max(p, 0.03f), 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
  }
  if (check_.done()) ShowCheckResult();
}

void EditorScreen::ShowCheckResult() {
  const LevelCheckResult& r = check_.result();
  using S = LevelCheckResult::State;
  checkTitle_->text = EditorUi::Str(r.state == S::Passed ? "Editor_CheckPassed"
                                    : r.state == S::Failed ? "Editor_CheckFailed"
                                                           : "Editor_CheckError");
  std::string lines;
  // The report goes in order: content errors, one line for each proof, the measured figures, then
  // the checker's own error.
  for (const std::string& error : r.contentErrors) lines += "x " + error + "\n";
  for (const LevelCheckProof& proof : r.proofs) {
    const char* verdict = proof.verdict == LevelCheckProof::Verdict::Pass   ? "Editor_Pass"
                          : proof.verdict == LevelCheckProof::Verdict::Fail ? "Editor_Fail"
                                                                            : "Editor_Skipped";
    lines += EditorUi::Str(std::string("Editor_Proof") + proof.proof) + ": " + EditorUi::Str(verdict) +
             (proof.detail.empty() ? "" : " - " + proof.detail) + "\n";
  }
  // The checker names a figure's bar only when the figure misses it.
  auto figure = [](const std::string& name, const LevelCheckFigure& f, const char* barKey) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ": %d/%d (%.0f%%", f.count, f.runs, f.share() * 100);
    std::string line = name + numbers;
    if (f.bar > 0) {
      std::snprintf(numbers, sizeof numbers, " %.0f%%", f.bar * 100);
      line += ", " + EditorUi::Str(barKey) + numbers;
    }
    return line + ") " + EditorUi::Str(f.passed ? "Editor_Pass" : "Editor_Fail") + "\n";
  };
  // A figure that was not measured gets no line. The bar is a lower limit for tolerance and an
  // upper one for triviality.
  if (r.tolerance.measured) lines += figure(EditorUi::Str("Editor_Tolerance"), r.tolerance, "Editor_AtLeast");
  if (r.triviality.measured) lines += figure(EditorUi::Str("Editor_Triviality"), r.triviality, "Editor_AtMost");
  if (!r.error.empty()) lines += r.error + "\n";
  checkLines_->text = lines;
  EditorUi::SetButtonText(checkClose_.get(), EditorUi::Str("Editor_Close"));
}

// ---- input ----

bool EditorScreen::OverControls(Vector2 screen) const {
  for (const engine::Ref<engine::RectTransform>& rt : {top_, bottom_, infoPanel_})
    if (rt && rt->ContainsWorldPoint(screen)) return true;
  // While the check's panel is up the whole screen counts as controls, so nothing reaches the
  // level.
  return checkShown();
}

void EditorScreen::PointerDown(Vector2 screen, bool right) {
  const Vector2 world = WorldOf(screen);
  // The pick radius is the screen's: zoomed in, a finger covers less of the level.
  const double radius = (Input::pointerIsTouch() ? 0.35 : 0.15) / zoom_;
  if (armed_ && !right) {
    const EditorKind kind = *armed_;
    // One press places one object; the kind is disarmed even when the place is refused.
    armed_.reset();
    // Id 0 means nothing was added. Only an effector takes the kind chosen in the bar.
    if (editor_.Add(kind, Point(world), kind == EditorKind::Effector ? barKind_ : Effector::Type::Impulse) == 0)
      Say(EditorUi::Str("Editor_CannotPlace"));
    else
      message_.clear();
    point_ = -1;
    Changed();
    return;
  }
  const EditorHit hit = editor_.HitTest(Point(world), radius);
  point_ = -1;
  // The right button only removes an outline point and never selects or drags.
  if (right) {
    if (hit.what == EditorHit::What::Point && editor_.RemovePoint(hit.id, static_cast<size_t>(hit.index))) Changed();
    return;
  }
  if (hit.what == EditorHit::What::None) {
    editor_.Select(0);
    RefreshTexts();
    return;
  }
  // Only a hit on an object's body changes the selection; handles, points and edges leave it as it
  // is.
  if (hit.what == EditorHit::What::Object) editor_.Select(hit.id);
  const EditorObject* object = editor_.document().Find(hit.id);
  if (!object) return;
  // The drag is worked out from these start values and not from frame to frame, so snapping and
  // rounding do not add up.
  dragStartWorld_ = world;
  startPosition_ = object->position;
  startAngle_ = object->angle;
  startScale_ = object->scale;
  startPivot_ = LevelEditor::Pivot(*object);
  // Opened before the switch, since inserting a point below is already an edit. PointerUp closes
  // it with EndDrag.
  editor_.BeginDrag();
  switch (hit.what) {
    case EditorHit::What::RotateHandle: drag_ = Drag::Rotate; break;
    case EditorHit::What::ScaleHandle: drag_ = Drag::Scale; break;
    case EditorHit::What::Point:
      drag_ = Drag::Point;
      point_ = hit.index;
      break;
    case EditorHit::What::Edge:
      // Edge 2 runs from point 2 to the next, so the new point goes in at index 3 and is the one
      // dragged from here on.
      if (editor_.InsertPoint(hit.id, static_cast<size_t>(hit.index) + 1, LevelEditor::ToLocal(*object, Point(world)))) {
        drag_ = Drag::Point;
        point_ = hit.index + 1;
        Changed();
      }
      break;
    default: drag_ = Drag::Move; break;
  }
  RefreshTexts();
}

void EditorScreen::PointerDrag(Vector2 screen) {
  const int id = editor_.selected();
  const EditorObject* object = editor_.document().Find(id);
  // The selection is looked up on each call; without an object there is nothing to drag.
  if (!object) return;
  const Vector2 world = WorldOf(screen);
  // Turning and scaling pivot where the handles are drawn about (a rock's outline centre).
  const Vector2 centre{static_cast<float>(startPivot_.x), static_cast<float>(startPivot_.y)};
  bool changed = false;
  switch (drag_) {
    case Drag::Move: {
      const Vector2 delta = world - dragStartWorld_;
      changed = editor_.MoveTo(id, {startPosition_.x + delta.x, startPosition_.y + delta.y});
      break;
    }
    case Drag::Rotate: {
      // Adds the angle the pointer has swept about the pivot: started at 30 degrees, with the
      // pointer going from 10 to 50, the object turns to 70. Snapping takes 73 to 75.
      double angle = startAngle_ + Degrees(world - centre) - Degrees(dragStartWorld_ - centre);
      if (editor_.snapping()) angle = std::round(angle / 5) * 5;  // the grid's turn: 5 degrees
      changed = editor_.Rotate(id, angle);
      break;
    }
    case Drag::Scale: {
      const float from = (dragStartWorld_ - centre).magnitude();
      // A press almost on the pivot would divide by nearly zero.
      if (from < 1e-4f) break;
      // The ratio of the pointer's distances to the pivot: from 2 units to 3 gives 1.5 on both
      // axes, which keeps the proportions. The floor of 0.05 keeps the size from reaching zero.
      const double k = std::max(0.05, static_cast<double>((world - centre).magnitude() / from));
      changed = editor_.Scale(id, {startScale_.x * k, startScale_.y * k});
      break;
    }
    case Drag::Point:
      // Outline points are kept in the object's own space, so the pointer's place is converted
      // first.
      if (point_ >= 0) changed = editor_.MovePoint(id, static_cast<size_t>(point_), LevelEditor::ToLocal(*object, Point(world)));
      break;
    default: break;
  }
  if (changed) {
    message_.clear();
    Changed();
  }
}

void EditorScreen::PointerUp() {
  if (drag_ == Drag::None) return;
  drag_ = Drag::None;
  editor_.EndDrag();
  // The build is throttled during a drag, so the last move may not be shown yet; this asks for one
  // more.
  rebuild_ = true;
  framesSinceBuild_ = kDragRebuildFrames;
}

void EditorScreen::PointerInput() {
  const Vector2 screen{Input::mousePosition().x, Input::mousePosition().y};
  const bool left = Input::GetMouseButtonDown(0), right = Input::GetMouseButtonDown(1);
  // The controls block only the start of a press; a drag already going on may pass over them.
  if ((left || right) && drag_ == Drag::None && !OverControls(screen)) PointerDown(screen, right);
  if (drag_ != Drag::None && drag_ != Drag::Pinch && Input::GetMouseButton(0)) PointerDrag(screen);
  // Tests the button's state and not a release event, so a missed release still ends the drag.
  // TouchInput ends a pinch itself.
  if (drag_ != Drag::None && drag_ != Drag::Pinch && !Input::GetMouseButton(0)) PointerUp();
}

// The wheel, a middle drag and Space with a drag move the view; true while they hold the pointer.
bool EditorScreen::ViewInput() {
  const Vector2 screen{Input::mousePosition().x, Input::mousePosition().y};
  const float wheel = Input::mouseScrollDelta().y;
  // The step is raised to the wheel's movement, so notches cancel out: 2 zoom by 1.15 * 1.15 =
  // 1.3225, and -2 undo that.
  if (wheel != 0 && !OverControls(screen)) ZoomAt(screen, std::pow(kWheelStep, wheel));
  if (drag_ == Drag::Pan) {
    // A pan may be held by the middle or the left button. The frame of its release still returns
    // true, which keeps PointerInput out of it.
    if (!Input::GetMouseButton(2) && !Input::GetMouseButton(0)) {
      drag_ = Drag::None;
      return true;
    }
    PanBy(screen - panFrom_);
    panFrom_ = screen;
    return true;
  }
  const bool start = Input::GetMouseButtonDown(2) || (Input::GetKey(KeyCode::Space) && Input::GetMouseButtonDown(0));
  // A pan starts only when nothing else is being dragged and the press is off the controls.
  if (drag_ != Drag::None || !start || OverControls(screen)) return false;
  drag_ = Drag::Pan;
  panFrom_ = screen;
  return true;
}

// Two fingers turn and scale the selection about its position, as one step.
void EditorScreen::TouchInput() {
  const int id = editor_.selected();
  const EditorObject* object = editor_.document().Find(id);
  // With a finger lifted, a pinch on the object is closed like a drag, while a view pinch has no
  // edit to end.
  if (Input::touchCount() < 2) {
    if (drag_ == Drag::Pinch) PointerUp();
    if (drag_ == Drag::ViewPinch) drag_ = Drag::None;
    return;
  }
  // A view pinch keeps the fingers until one is lifted, even if something is selected meanwhile.
  if (!object || drag_ == Drag::ViewPinch) return ViewPinch();
  const Vector2 a = WorldOf(Input::GetTouch(0).position), b = WorldOf(Input::GetTouch(1).position);
  const float distance = (b - a).magnitude();
  const float angle = static_cast<float>(Degrees(b - a));
  if (drag_ != Drag::Pinch) {
    // The first finger may already have begun a drag; it is closed before the pinch opens its own.
    if (drag_ != Drag::None) editor_.EndDrag();
    drag_ = Drag::Pinch;
    editor_.BeginDrag();
    // Later frames divide by this distance, so it must not be zero.
    pinchDistance_ = std::max(distance, 1e-3f);
    pinchAngle_ = angle;
    startAngle_ = object->angle;
    startScale_ = object->scale;
    return;
  }
  // Brought into -180 to 180, as the fingers' angle wraps: from 170 to -170 the raw difference is
  // -340, which becomes a turn of 20.
  double turn = angle - pinchAngle_;
  while (turn > 180) turn -= 360;
  while (turn < -180) turn += 360;
  if (editor_.snapping()) turn = std::round(turn / 5) * 5;  // the grid's turn: 5 degrees
  const double k = std::max(0.05, static_cast<double>(distance / pinchDistance_));
  // Turn and scale go in by one call, both measured from the values at the pinch's start.
  if (editor_.Transform(id, startAngle_ + turn, {startScale_.x * k, startScale_.y * k})) Changed();
}

// Two fingers with nothing selected pan and pinch the view: the world point under their middle
// when they came down stays under their middle.
void EditorScreen::ViewPinch() {
  const engine::Touch ta = Input::GetTouch(0), tb = Input::GetTouch(1);
  const auto lifted = [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled; };
  if (lifted(ta) || lifted(tb)) return;  // a lifted finger's last place is no pinch
  const Vector2 a = ta.position, b = tb.position;
  const Vector2 middle = (a + b) * 0.5f;
  // At least one pixel, since the start distance is a divisor later.
  const float distance = std::max((b - a).magnitude(), 1.0f);
  if (drag_ != Drag::ViewPinch) {
    if (drag_ != Drag::None) editor_.EndDrag();
    drag_ = Drag::ViewPinch;
    pinchDistance_ = distance;
    pinchMiddle_ = middle;
    startZoom_ = zoom_;
    startPan_ = pan_;
    return;
  }
  // Worked out from the start values on each frame, so nothing drifts. Fingers spread from 200 to
  // 400 pixels double the start zoom, and the pan is then set so that this world point lies under
  // the present middle.
  const Vector2 world = startPan_ + (pinchMiddle_ - bandCentre_) * (1 / (fittedPixelsPerUnit_ * startZoom_));
  zoom_ = std::clamp(startZoom_ * distance / pinchDistance_, kMinZoom, kMaxZoom);
  pan_ = world - (middle - bandCentre_) * (1 / (fittedPixelsPerUnit_ * zoom_));
  Reframe();
}

void EditorScreen::KeyInput() {
  auto pressed = [](KeyCode key) { return Input::GetKeyDown(key); };
  // Tested before undo, because Ctrl+Shift+Z also meets the test for Ctrl+Z.
  if (Ctrl() && (pressed(KeyCode::Y) || (Shift() && pressed(KeyCode::Z)))) return Redo();
  if (Ctrl() && pressed(KeyCode::Z)) return Undo();
  if (Ctrl() && pressed(KeyCode::D)) return DuplicateSelected();
  if (Ctrl() && pressed(KeyCode::S)) {
    Save();
    return;
  }
  if (pressed(KeyCode::Delete) || pressed(KeyCode::Backspace)) return DeleteSelected();
  if (!Ctrl() && pressed(KeyCode::G)) return ToggleSnap();
  if (!Ctrl() && pressed(KeyCode::F)) return Fit();
  if (pressed(KeyCode::F2)) return Rename();
  const EditorObject* object = editor_.document().Find(editor_.selected());
  if (object && !Ctrl() && (pressed(KeyCode::Q) || pressed(KeyCode::E))) {
    // Q adds 15 degrees and E takes them off, from the object's present angle.
    if (editor_.Rotate(object->id, object->angle + (pressed(KeyCode::Q) ? 15 : -15))) Changed();
    return;
  }
  if (pressed(KeyCode::Escape)) {
    if (checkShown()) return CloseCheck();
    // Escape steps back one stage at a time: an armed kind is put down first, and only the next
    // press leaves the editor.
    if (armed_) return Arm(*armed_);
    Back();
  }
}

void EditorScreen::Update() {
  // Comes before the open_ test, because the editor is closed while a run goes on and this call
  // opens it again.
  UpdateTestRun();
  if (!open_) return;
  Layout();
  FrameCamera();
  // Polled before the early returns below, so a check goes on while its own panel holds the input.
  UpdateCheck();
  dialog_.Update();
  // Keys typed into the dialog must not act as shortcuts, such as G for snapping or Backspace for
  // deleting.
  if (dialog_.busy()) return;
  if (checkShown()) {
    if (Input::GetKeyDown(KeyCode::Escape)) CloseCheck();
    return;
  }
  // Runs first because it decides whether two fingers own the input; the mouse path is then
  // skipped. ViewInput comes next, so a press with Space held pans and does not select.
  TouchInput();
  const bool fingers = drag_ == Drag::Pinch || drag_ == Drag::ViewPinch;
  if (!fingers && !ViewInput()) PointerInput();
  KeyInput();
}

void EditorScreen::LateUpdate() {
  if (!open_) return;
  ++framesSinceBuild_;
  // Builds after the frame's input, at most once a frame. During a drag it waits for
  // kDragRebuildFrames frames between builds.
  if (rebuild_ && (drag_ == Drag::None || framesSinceBuild_ >= kDragRebuildFrames)) {
    preview_.Show(editor_.document(), "editor/" + (fileName_.empty() ? baseName_ : fileName_));
    rebuild_ = false;
    framesSinceBuild_ = 0;
  }
  // Drawn each frame from the document itself, so the handles keep up with the pointer between two
  // builds.
  if (const engine::Camera* camera = engine::Camera::main()) overlay_.Draw(editor_, *camera, point_);
}

}  // namespace game
