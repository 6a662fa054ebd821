#pragma once
// The sister's model data, one set per age key ("11", "13", "15", "18"), at the paths the home
// scene loads: her mood and talk animations and the costume skins "legs/legs_N" and "top/top_N".
// Stand-in data until the art exists: names and lengths only.
namespace pf {
class Engine;
}

void RegisterSisterSkeletons(pf::Engine& engine);
