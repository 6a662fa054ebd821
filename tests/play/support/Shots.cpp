/*
 * Saves numbered PNG pictures of the play, one for each distinct pairing of scene and moment. The
 * constructor sets up the camera, and Moment does nothing without one, so callers need no check of
 * their own.
 */
#include "play/support/Shots.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#ifdef TAVIX_HAVE_WINDOW
#include "platform_sdl/support/ShotWindow.h"
#endif

namespace play {

namespace fs = std::filesystem;

#ifdef TAVIX_HAVE_WINDOW
struct Shots::Camera : pf::testing::ShotWindow {
  using ShotWindow::ShotWindow;
};
#else
struct Shots::Camera {};
#endif

Shots::Shots(fs::path folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
#ifdef TAVIX_HAVE_WINDOW
  auto camera = std::make_unique<Camera>("us");  // the play's phone is set to English
  if (!camera->ok()) {
    std::fprintf(stderr, "play shots: none taken: %s\n", camera->failure().c_str());
    return;
  }
  fs::create_directories(folder_);
  // Set last: a non-null camera_ means the window opened and the folder exists.
  camera_ = std::move(camera);
  std::fprintf(stderr, "play shots: into %s\n", folder_.c_str());
#else
  std::fprintf(stderr, "play shots: none taken: this build has no window back end\n");
#endif
}

// Defined here, where Camera is a complete type that its owner can delete.
Shots::~Shots() = default;

void Shots::Moment(pf::Engine& engine, std::string_view scene, std::string_view moment) {
  if (!camera_) return;
  // One picture a moment: counts and amounts in the step's words would make every step new.
  std::string key(scene);
  key += '_';
  // In scene "mainScene", "shop/chest 2 OK" gives "mainScene_shop-chest--OK".
  for (char c : moment) {
    if (std::isdigit(static_cast<unsigned char>(c))) continue;
    key += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  }
  // Moments that differ only past the 90th character share one picture.
  if (key.size() > 90) key.resize(90);
  if (!seen_.insert(key).second) return;
#ifdef TAVIX_HAVE_WINDOW
  char number[16];
  // The counter goes up only for new keys, so file names sort in the order taken.
  std::snprintf(number, sizeof number, "%04d_", ++taken_);
  camera_->Save(engine, folder_ / (number + key + ".png"));
#else
  (void)engine;
#endif
}

}  // namespace play
