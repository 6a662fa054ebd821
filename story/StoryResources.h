#pragma once
// Everything story/ puts into an engine: its scenes.
namespace pf {
class Engine;
}

void RegisterStoryResources(pf::Engine& engine);
