/*
 * Lays the room out from one table of pieces and slides it with the device's tilt. Build makes an
 * image for each table row and stores it through the row's member pointer; ImageFor walks the same
 * table to turn a furniture kind back into that image, and FurnitureSetting changes its sprite.
 * Update cuts the frame time into fixed steps for TiltStep, which moves the room and holds it
 * within its limits.
 */
#include "home/BackgroundSensorScript.h"

#include <array>
#include <utility>

#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Placeholder.h"
#include "platform/UiBuild.h"

namespace {

constexpr pf::Color kWall{0.86f, 0.80f, 0.90f, 1};

struct Piece {
  std::string_view kind;  // empty: not chosen by a furniture kind
  std::string_view name;
  // Says which member Build fills and ImageFor reads, so a new picture takes a Ref in the class
  // and one more row.
  pf::Ref<pf::Image> BackgroundSensorScript::*field;
  pf::Vec2 position, size;
  pf::Color color;
};

// The room's pictures; the wide wallpaper first, so the furniture is drawn over it.
constexpr std::array<Piece, 11> kPieces = {{
    {"WALLPAPER", "BG", &BackgroundSensorScript::BG, {0, 0}, {1800, 1920}, kWall},
    {"CARPET", "Carpet", &BackgroundSensorScript::Carpet, {0, -520}, {700, 200}, {0.75f, 0.45f, 0.45f, 1}},
    {"BED", "Bed", &BackgroundSensorScript::Bed, {-520, -300}, {420, 300}, {0.95f, 0.90f, 0.95f, 1}},
    {"DOOR", "Door", &BackgroundSensorScript::Door, {640, -120}, {240, 520}, {0.55f, 0.38f, 0.25f, 1}},
    {"CABINET", "Cabinet", &BackgroundSensorScript::Cabinet, {380, -250}, {200, 320}, {0.62f, 0.45f, 0.30f, 1}},
    {"FLOWERPOT", "Flowerpot", &BackgroundSensorScript::Flowerpot, {-230, -380}, {110, 170}, {0.40f, 0.65f, 0.40f, 1}},
    {"FIREPLACE", "Fireplace", &BackgroundSensorScript::Fireplace, {-760, -220}, {280, 360}, {0.60f, 0.35f, 0.30f, 1}},
    {"CHANDELIER", "Chandelier", &BackgroundSensorScript::Chandelier, {0, 260}, {260, 160}, {0.95f, 0.85f, 0.45f, 1}},
    {"TABLE", "Table", &BackgroundSensorScript::Table, {220, -420}, {260, 150}, {0.70f, 0.52f, 0.35f, 1}},
    {"HANGER", "Hanger", &BackgroundSensorScript::Hanger, {-380, -80}, {120, 380}, {0.50f, 0.40f, 0.35f, 1}},
    {"", "Book", &BackgroundSensorScript::Book, {300, -330}, {90, 60}, {0.35f, 0.45f, 0.75f, 1}},
}};

}  // namespace

BackgroundSensorScript& BackgroundSensorScript::Build(pf::GameObject& parent) {
  pf::GameObject& room = ui::Node(parent, "Room", ui::At({0, 0}, {1800, 1920}));
  room.AddComponent<pf::Canvas>().overrideSorting = true;
  auto& sensor = room.AddComponent<BackgroundSensorScript>();
  for (const Piece& piece : kPieces)
    sensor.*piece.field = &ui::StandsFor(
        ui::Image(room, std::string(piece.name), ui::At(piece.position, piece.size), ui::ImageLook{piece.color, nullptr, false}),
        piece.name);
  return sensor;
}

pf::Image* BackgroundSensorScript::ImageFor(std::string_view Type) const {
  // Book's empty kind is skipped, so an empty Type gives none instead of the book.
  for (const Piece& piece : kPieces)
    if (!piece.kind.empty() && piece.kind == Type) return (this->*piece.field).Get();
  return nullptr;
}

void BackgroundSensorScript::FurnitureSetting(const std::string& Type, const std::string& name) {
  pf::Image* image = ImageFor(Type);
  if (!image) return;
  SpriteManager* sprites = SpriteManager::instance();
  // Without an atlas the sprite is cleared, not left at the old furniture.
  image->sprite = sprites && sprites->Furniture_Atlas ? sprites->Furniture_Atlas->GetSprite(name) : nullptr;
}

void BackgroundSensorScript::TiltStep(float ax, double stepSeconds) {
  // The room lives on the canvas plane: its height and depth are pinned in its parent's space.
  pf::Transform& t = transform();
  if (t.localPosition.y != 0) t.localPosition = {t.localPosition.x, 0.5f, 0};
  // The minus sign moves the room against ax: with ax 1, speed 2 and a 0.02 s step, x changes by
  // -0.003.
  t.localPosition.x += ax * static_cast<float>(stepSeconds) * -0.075f * speed;
  if (t.localPosition.x >= kLimit) t.localPosition = {kLimit, 0, 0};
  if (t.localPosition.x <= -kLimit) t.localPosition = {-kLimit, 0, 0};
}

void BackgroundSensorScript::Update() {
  pf::Engine& engine = pf::Engine::Current();
  // Time left over is carried to the next frame: 0.05 s runs two steps and keeps 0.01, so the
  // slide does not depend on the frame rate.
  pendingStep_ += engine.time().deltaTime;
  const float ax = engine.input().acceleration().x;
  for (; pendingStep_ >= kFixedStep; pendingStep_ -= kFixedStep) TiltStep(ax, kFixedStep);
}

