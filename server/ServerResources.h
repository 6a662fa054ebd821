#pragma once
// Everything server/ puts into an engine. Its windows come from core/ today, so this registers
// nothing yet; the boot and the tests call it so a later window needs no edit there.
namespace pf {
class Engine;
}

void RegisterServerResources(pf::Engine& engine);
