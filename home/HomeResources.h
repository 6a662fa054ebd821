#pragma once
// Everything home/ puts into an engine: its windows by path and its scenes.
namespace pf {
class Engine;
class Scene;
}  // namespace pf

void RegisterHomeResources(pf::Engine& engine);
// The home scene "mainScene" as the game loads it.
void BuildHomeScene(pf::Scene& scene);
