#pragma once
// Everything core/ puts into an engine: the shared windows (dialogs, toasts, loading screens)
// by path. One call per engine, from the boot or a test.
namespace pf {
class Engine;
}

void RegisterCoreResources(pf::Engine& engine);
