#pragma once
// Everything story/ puts into an engine: its scenes and the prologue's pictures.
namespace pf {
class Engine;
}

void RegisterStoryResources(pf::Engine& engine);
