/*
 * Builds the global object once, from the prefab under kResourcePath, and keeps it across scene
 * loads. Initialize registers BuildPrefab as that prefab only when none exists, and returns at
 * once while instance_ is set.
 */
#include "core/G.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"

pf::GameObject& G::BuildPrefab(pf::GameObject& parent) {
  pf::GameObject& root = parent.CreateChild(std::string(kResourcePath));
  root.AddComponent<G>();
  return root;
}

void G::Initialize() {
  if (instance_) return;
  pf::Engine& engine = pf::Engine::Current();
  pf::Resources& resources = engine.resources();
  if (!resources.HasPrefab(kResourcePath)) resources.AddPrefab(kResourcePath, &G::BuildPrefab);

  // Resources build under a parent; the instance is then lifted to a root of its own.
  pf::SceneManager& scenes = engine.scenes();
  pf::GameObject& holder = scenes.GetActiveScene().Create("Global (loading)");
  pf::GameObject* root = resources.Instantiate(kResourcePath, holder);
  if (root) {
    root->transform().SetParent(nullptr);
    root->name = std::string(kResourcePath);
    G* global = root->GetComponent<G>();
    // A prefab registered elsewhere may lack the component.
    if (!global) global = &root->AddComponent<G>();
    instance_ = pf::Ref<G>(global);
  }
  // Comes after the instance has been moved out, or it would go too; a failed Instantiate also
  // needs this cleanup.
  holder.Destroy();
  if (!root) return;

  if (engine.services().app) {
    engine.app().SetRunInBackground(true);
    engine.app().SetNeverSleep(true);
  }
  scenes.DontDestroyOnLoad(*root);
}
