#include "platform/sdl/SdlBackend.h"

#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Placeholder.h"
#include "platform/Skeleton.h"
#include "platform/Ui.h"

namespace pf::sdl {

namespace {
constexpr float kPlaceholderLabelSize = 22;  // canvas units
constexpr float kDimRgb = 0.55f, kDimAlpha = 0.75f;

std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255)); }

SDL_FRect ToF(Rect r) { return {r.x, r.y, r.w, r.h}; }

bool Intersect(Rect a, Rect b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// A canvas-space box around the object's pivot, for texts without a size: they take their
// texture's.
Rect AroundPivot(const Transform& t, Vec2 size) {
  Vec3 p = t.position();
  return {p.x - t.pivot.x * size.x, p.y - t.pivot.y * size.y, size.x, size.y};
}

void FillRect(SDL_Renderer* r, Rect px, Color c, float alpha) {
  const std::uint8_t a = Byte(alpha);
  // Opaque boxes are plain fills; blending every pixel costs the CPU renderer several times more.
  SDL_SetRenderDrawBlendMode(r, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), a);
  SDL_FRect f = ToF(px);
  SDL_RenderFillRectF(r, &f);
}

// The border of a frame stand-in (a sliced image without its centre), in canvas units.
constexpr float kFrameBorder = 10;

void OutlineRect(SDL_Renderer* r, Rect px, Color c, float alpha, float thickness) {
  thickness = std::max(1.f, std::min({thickness, px.w / 2, px.h / 2}));
  FillRect(r, {px.x, px.y, px.w, thickness}, c, alpha);
  FillRect(r, {px.x, px.y + px.h - thickness, px.w, thickness}, c, alpha);
  FillRect(r, {px.x, px.y + thickness, thickness, px.h - 2 * thickness}, c, alpha);
  FillRect(r, {px.x + px.w - thickness, px.y + thickness, thickness, px.h - 2 * thickness}, c, alpha);
}

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Where a texture of that size sits in `area` under the text's alignment.
Vec2 Aligned(Rect area, float w, float h, TextAnchor a) {
  int i = static_cast<int>(a);
  int col = i % 3, row = i / 3;  // the anchors go upper, middle, lower; left, centre, right
  float x = col == 0 ? area.x : col == 1 ? area.x + (area.w - w) / 2 : area.x + area.w - w;
  float y = row == 0 ? area.y : row == 1 ? area.y + (area.h - h) / 2 : area.y + area.h - h;
  return {std::round(x), std::round(y)};
}
}  // namespace

WindowSize FitPortrait(WindowSize usable, int frameWidth, int frameHeight) {
  const int w = std::max(usable.width - frameWidth, 90), h = std::max(usable.height - frameHeight, 160);
  // The height decides unless the width is what runs out.
  WindowSize fit{h * 9 / 16, h};
  if (fit.width > w) fit = {w, w * 16 / 9};
  return fit;
}

namespace {
constexpr int kMinWindowWidth = 90, kMinWindowHeight = 160, kMaxWindowSide = 16384;
}

std::optional<WindowSize> ReadWindowSize(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  WindowSize size;
  std::string rest;
  if (!(in >> size.width >> size.height) || (in >> rest) || size.width < kMinWindowWidth ||
      size.height < kMinWindowHeight || size.width > kMaxWindowSide || size.height > kMaxWindowSide) {
    debuglog::Write(LogLevel::Warning, "ignoring the window size kept in " + file.string() + ": not \"W H\"");
    return std::nullopt;
  }
  return size;
}

bool WriteWindowSize(const std::filesystem::path& file, WindowSize size) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << size.width << ' ' << size.height << '\n';
    if (!out.flush()) {
      debuglog::Write(LogLevel::Warning, "cannot keep the window size in " + file.string());
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) debuglog::Write(LogLevel::Warning, "cannot keep the window size in " + file.string() + ": " + ec.message());
  return !ec;
}

SdlBackend::SdlBackend(SdlSettings settings) : settings_(std::move(settings)) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  if (!settings_.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, settings_.renderDriver.c_str());
  // Some video drivers would show a CPU-drawn frame through a GL texture; keep it all on the CPU.
  if (settings_.renderDriver == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Naming a driver turns batching off; we only draw through the render API, so keep it.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  const bool chooseSize = settings_.width <= 0 || settings_.height <= 0;
  if (chooseSize) {
    // The size the player gave it last time; else as large as the screen's usable area holds.
    SDL_Rect usable{0, 0, 540, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    WindowSize size = FitPortrait({usable.w, usable.h});
    if (auto kept = settings_.sizeFile.empty() ? std::nullopt : ReadWindowSize(settings_.sizeFile))
      size = {std::min(kept->width, usable.w), std::min(kept->height, usable.h)};
    settings_.width = size.width;
    settings_.height = size.height;
    flags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;  // shown once its frame is known
  }
  window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.width,
                             settings_.height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open the window: " + why);
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  if (chooseSize) {
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect usable{0, 0, settings_.width, settings_.height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
        settings_.height + top + bottom > usable.h) {
      WindowSize fit = FitPortrait({usable.w, usable.h}, left + right, top + bottom);
      settings_.width = fit.width;
      settings_.height = fit.height;
      SDL_SetWindowSize(window_, fit.width, fit.height);
    }
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (!settings_.hidden) SDL_ShowWindow(window_);
  }
  // SDL keeps the screen awake on its own; the game asks for that itself (never sleep).
  SDL_EnableScreenSaver();
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot draw into the window: " + why);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (TTF_Init() != 0)
    debuglog::WriteOnce(LogLevel::Warning, "sdl.ttf", std::string("no text drawing: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  fonts_ = std::make_unique<FontSet>(settings_.language, settings_.fontPath);
  texts_ = std::make_unique<TextCache>(renderer_, *fonts_);
  sprites_ = std::make_unique<SpriteTextures>(renderer_, settings_.resourceFolder / "sprites");
  audio_ = std::make_unique<SdlAudio>(settings_.resourceFolder / "sounds");
  // Desktop SDL starts with text input on; only a focused field should take it.
  SDL_StopTextInput();
}

SdlBackend::~SdlBackend() {
  texts_.reset();
  sprites_.reset();
  fonts_.reset();
  audio_.reset();
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::KeepScreenAwake(bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); }

// Above the environment's SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS while on; off leaves it to SDL again.
void SdlBackend::KeepRunningUnfocused(bool on) {
  if (on) SDL_SetHintWithPriority(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
}

void SdlBackend::SetLanguage(std::string language) {
  if (language == fonts_->language()) return;
  texts_->Clear();
  fonts_->SetLanguage(std::move(language));
}

Letterbox SdlBackend::letterbox() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox(w, h);
}

// Mouse events come in window coordinates; on high-density screens the renderer has more pixels.
Vec2 SdlBackend::ToCanvas(float windowX, float windowY) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  float kx = ww > 0 ? static_cast<float>(pw) / ww : 1, ky = wh > 0 ? static_cast<float>(ph) / wh : 1;
  return Letterbox(pw, ph).ToCanvas({windowX * kx, windowY * ky});
}

Vec2 SdlBackend::WindowPointOf(Vec2 canvasPoint) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  Vec2 px = Letterbox(pw, ph).ToPixels(canvasPoint);
  return {pw > 0 ? px.x * ww / pw : px.x, ph > 0 ? px.y * wh / ph : px.y};
}

// A size the player gave the window (resized by hand or by the window manager) is the next run's.
void SdlBackend::KeepWindowSize() {
  if (settings_.sizeFile.empty()) return;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  if (size == WindowSize{settings_.width, settings_.height}) return;
  settings_.width = size.width;
  settings_.height = size.height;
  WriteWindowSize(settings_.sizeFile, size);
}

void SdlBackend::QueuePointer(Input& input, PointerEvent::Kind kind, Vec2 p) { input.QueuePointer({kind, p}); }

namespace {
// The arrows and W, A, S, D walk the sister on the field.
std::optional<KeyCode> WalkKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: case SDLK_w: return KeyCode::Up;
    case SDLK_DOWN: case SDLK_s: return KeyCode::Down;
    case SDLK_LEFT: case SDLK_a: return KeyCode::Left;
    case SDLK_RIGHT: case SDLK_d: return KeyCode::Right;
    default: return std::nullopt;
  }
}
}  // namespace

void SdlBackend::PollInput(Input& input) {
  // A back key pressed and let go between two frames is still seen held for one frame.
  if (backReleasePending_) {
    backReleasePending_ = false;
    input.SetBackHeld(false);
  }
  bool backPressedNow = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        if (e.window.event == SDL_WINDOWEVENT_RESIZED) KeepWindowSize();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; the mouse copies would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseWindow_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        QueuePointer(input, e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                     ToCanvas(mouseWindow_.x, mouseWindow_.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouseWindow_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        QueuePointer(input, PointerEvent::Kind::Move, ToCanvas(mouseWindow_.x, mouseWindow_.y));
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
        input.QueueWheel(ToCanvas(mouseWindow_.x, mouseWindow_.y), notches);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // The game follows one pointer: the first finger down, until it lifts.
        if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = e.tfinger.fingerId;
        if (e.tfinger.fingerId != finger_) break;
        if (e.type == SDL_FINGERUP) finger_ = -1;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        Vec2 p = ToCanvas(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                    : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                             : PointerEvent::Kind::Move;
        QueuePointer(input, kind, p);
        break;
      }
      case SDL_KEYDOWN: {
        SDL_Keycode key = e.key.keysym.sym;
        if (auto walk = WalkKey(key)) {
          input.SetKeyHeld(*walk, true);
        } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
          if (!e.key.repeat) backPressedNow = true;
          backReleasePending_ = false;
          input.SetBackHeld(true);
        } else if (key == SDLK_BACKSPACE) {
          input.QueueBackspace();
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
          input.QueueSubmit();
        }
        break;
      }
      case SDL_KEYUP: {
        SDL_Keycode key = e.key.keysym.sym;
        if (auto walk = WalkKey(key)) input.SetKeyHeld(*walk, false);
        if (key != SDLK_ESCAPE && key != SDLK_AC_BACK) break;
        if (backPressedNow) backReleasePending_ = true;
        else input.SetBackHeld(false);
        break;
      }
      case SDL_TEXTINPUT:
        input.QueueText(e.text.text);
        break;
      default:
        break;
    }
  }
}

void SdlBackend::Render(Engine& engine) {
  // After the UI phase, so a field pressed this frame takes the next key.
  bool wantText = engine.pointer().focused() != nullptr;
  if (wantText != static_cast<bool>(SDL_IsTextInputActive())) wantText ? SDL_StartTextInput() : SDL_StopTextInput();
  Draw(engine);
  SDL_RenderPresent(renderer_);
  texts_->EndFrame();
}

void SdlBackend::Draw(Engine& engine) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Letterbox box = letterbox();
  const std::vector<GameObject*> order = ui::DrawOrder();
  hiddenPlaceholders_.clear();
  caretText_ = nullptr;
  InputField* focus = engine.pointer().focused();
  if (focus) caretText_ = focus->textComponent.Get();
  for (GameObject* o : order)
    if (auto* f = o->GetComponent<InputField>(); f && !f->text().empty() && f->placeholder)
      hiddenPlaceholders_.push_back(f->placeholder.Get());
  drawn_ = 0;
  for (GameObject* o : order) DrawObject(*o, box);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::DrawObject(GameObject& o, const Letterbox& box) {
  auto* graphic = o.GetComponent<Graphic>();
  if (!graphic || !graphic->enabled() || graphic->color.a <= 0) return;
  auto* text = dynamic_cast<Text*>(graphic);
  if (text && std::find(hiddenPlaceholders_.begin(), hiddenPlaceholders_.end(), text) != hiddenPlaceholders_.end())
    return;

  // One walk up the tree: group alpha, the nearest button (a locked one dims everything on
  // it), and scroll views, which show their content only inside their viewport.
  float alpha = graphic->color.a;
  float shade = 1;
  bool buttonSeen = false;
  Rect clip = box.viewport();
  for (GameObject* p = &o; p; p = p->parent()) {
    for (auto& c : p->components()) {
      Component* comp = c.get();
      if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
        alpha *= g->alpha;
      } else if (auto* b = dynamic_cast<Button*>(comp); b && !buttonSeen) {
        buttonSeen = true;
        if (!b->interactable() || !CanvasGroup::InteractableOf(*p)) {
          shade = kDimRgb;
          alpha *= kDimAlpha;
        }
      } else if (auto* sr = dynamic_cast<ScrollRect*>(comp); sr && p != &o) {
        if (!Intersect(clip, box.ToPixels(sr->ViewRect()), clip)) return;
      }
    }
  }
  if (alpha <= 0.002f) return;
  SDL_Rect clipPx{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                  static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
  SDL_RenderSetClipRect(renderer_, &clipPx);
  const Color color = Scaled(graphic->color, shade);
  ++drawn_;

  if (text) {
    const Rect rect = o.transform().WorldRect();
    const bool sized = rect.w > 0 || rect.h > 0;
    // The kit's fit rule picks the size, the wrap and, for a text that fits no way, its cut.
    const TextFit* fit = rect.w > 0 ? &texts_->FitFor(*text, {rect.w * box.scale(), rect.h * box.scale()}, box.scale())
                                    : nullptr;
    const int pixelSize =
        fit ? fit->pixelSize : std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * box.scale())));
    // A text the rule keeps on one line is drawn on one line.
    const int wrap = fit && fit->lines == 1 ? 0
                     : rect.w > 0          ? std::max(1, static_cast<int>(std::floor(rect.w * box.scale())))
                                           : 0;
    const TextCache::Texture& t = texts_->ForText(*text, pixelSize, wrap, fit);
    const float lineHeight = static_cast<float>(pixelSize) * 1.4f;
    const float tw = static_cast<float>(t.width), th = t.texture ? static_cast<float>(t.height) : lineHeight;
    Rect area =
        sized ? box.ToPixels(rect) : box.ToPixels(AroundPivot(o.transform(), {tw / box.scale(), th / box.scale()}));
    Vec2 at = Aligned(area, tw, th, text->alignment);
    if (t.texture) {
      SDL_SetTextureColorMod(t.texture, Byte(shade), Byte(shade), Byte(shade));
      SDL_SetTextureAlphaMod(t.texture, Byte(alpha));
      SDL_FRect dst{at.x, at.y, tw, th};
      SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
    }
    if (text == caretText_ && (SDL_GetTicks64() / 530) % 2 == 0) {
      float caretH = std::min(th, lineHeight);
      FillRect(renderer_, {at.x + tw + 1, at.y + th - caretH, std::max(2.f, box.scale() * 3), caretH}, color, alpha);
    }
    return;
  }

  // The engine's hit test uses the same rect, so what is drawn is what takes a click.
  Rect px = box.ToPixels(ui::EffectiveRect(o));
  auto* image = dynamic_cast<Image*>(graphic);
  const bool filled = image && image->type == Image::Type::Filled;
  const float fill = filled ? std::clamp(image->fillAmount, 0.f, 1.f) : 1.f;
  if (fill <= 0) return;
  // Without art: a tinted box with a name in it, so screens can be laid out before the art exists.
  auto placeholder = [&](const std::string& name) {
    Rect body{px.x, px.y, px.w * fill, px.h};
    FillRect(renderer_, body, Scaled(color, 0.85f), alpha);
    OutlineRect(renderer_, body, Scaled(color, 0.5f), alpha, box.scale() * 3);
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    Color ink = luminance > 0.45f ? Color{0.15f, 0.15f, 0.18f, 1} : Color{0.92f, 0.92f, 0.95f, 1};
    int labelPx = std::max(8, static_cast<int>(std::lround(kPlaceholderLabelSize * box.scale())));
    const TextCache::Texture& label = texts_->ForLabel(name, labelPx, ink);
    if (label.texture) {
      Rect inner;
      if (Intersect(clip, body, inner)) {
        SDL_Rect innerPx{static_cast<int>(inner.x), static_cast<int>(inner.y), static_cast<int>(inner.w),
                         static_cast<int>(inner.h)};
        SDL_RenderSetClipRect(renderer_, &innerPx);
        // Faint, so a screen's own text over the placeholder still reads.
        SDL_SetTextureAlphaMod(label.texture, Byte(alpha * 0.55f));
        float pad = std::max(2.f, box.scale() * 8);
        SDL_FRect dst{std::round(body.x + pad), std::round(body.y + pad), static_cast<float>(label.width),
                      static_cast<float>(label.height)};
        SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
      }
    }
  };
  // A skeleton shows the animation it plays (its data's name before any plays).
  if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(graphic)) {
    std::string name = skeleton->CurrentAnimationName(0);
    if (name.empty() && skeleton->skeleton()) name = skeleton->skeleton()->name;
    if (!name.empty()) placeholder(name);  // nothing built, nothing to show
    return;
  }
  SDL_Texture* tex = image && image->sprite ? sprites_->Get(*image->sprite) : nullptr;
  if (tex) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    Rect dst = px;
    if (image->preserveAspect && tw > 0 && th > 0) {
      float k = std::min(px.w / static_cast<float>(tw), px.h / static_cast<float>(th));
      dst = {px.x + (px.w - tw * k) / 2, px.y + (px.h - th * k) / 2, tw * k, th * k};
    }
    SDL_Rect src{0, 0, static_cast<int>(std::lround(static_cast<float>(tw) * fill)), th};
    dst.w *= fill;
    SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(tex, Byte(alpha));
    SDL_FRect d = ToF(dst);
    SDL_RenderCopyF(renderer_, tex, &src, &d);
  } else if (image && image->sprite) {
    placeholder(image->sprite->name);
  } else if (auto* art = image ? o.GetComponent<PlaceholderArt>() : nullptr; art && !art->name.empty()) {
    placeholder(art->name);
  } else if (image && image->type == Image::Type::Sliced && !image->fillCenter) {
    OutlineRect(renderer_, px, color, alpha, std::max(2.f, box.scale() * kFrameBorder));
  } else {
    FillRect(renderer_, {px.x, px.y, px.w * fill, px.h}, color, alpha);
  }

  // The engine's slider has no fill or handle objects; show its value here.
  if (auto* slider = o.GetComponent<Slider>()) {
    float range = slider->maxValue - slider->minValue;
    float t = range != 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.f, 1.f) : 0.f;
    Rect bar{px.x, px.y + px.h * 0.3f, px.w * t, px.h * 0.4f};
    FillRect(renderer_, bar, Scaled(Color{0.35f, 0.7f, 1.f, 1}, shade), alpha);
    float knob = px.h;
    FillRect(renderer_, {px.x + px.w * t - knob / 2, px.y, knob, knob}, Scaled(Color{0.95f, 0.95f, 0.98f, 1}, shade),
             alpha);
  }
}

SdlBackend::Pixels SdlBackend::Capture(Engine& engine) {
  Draw(engine);
  Pixels out;
  SDL_GetRendererOutputSize(renderer_, &out.width, &out.height);
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  if (out.argb.empty() ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), out.width * 4) != 0) {
    debuglog::Write(LogLevel::Warning, std::string("cannot read the window back: ") + SDL_GetError());
    out = {};
    return out;
  }
  for (auto& p : out.argb) p |= 0xFF000000u;  // a window has no transparency
  return out;
}

bool SdlBackend::SaveScreenshot(Engine& engine, const std::filesystem::path& png) {
  Pixels pixels = Capture(engine);
  if (pixels.argb.empty()) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.argb.data(), pixels.width, pixels.height, 32,
                                                      pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
  bool ok = s && IMG_SavePNG(s, png.c_str()) == 0;
  if (!ok) debuglog::Write(LogLevel::Warning, "cannot write " + png.string() + ": " + IMG_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace pf::sdl
