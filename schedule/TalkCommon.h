#pragma once
// What the monthly visit and the monthly talk share: the month mark, the typewriter, the
// interstitial-ad draw at their end and the result rows of their statistic changes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

// "{Year}-{Month}" in plain decimal: the mark of a month whose visit or talk is done.
std::string MonthMark(int year, int month);

// Appends `text` to `target` one UTF-16 unit at a time with the typing sound, waiting `step`
// seconds of real time after each, then calls `done`.
pf::Routine TypeWriter(pf::Ref<pf::Text> target, std::string text, double step, std::function<void()> done);

// A player who bought nothing sees an interstitial ad (the engine's service) when r (0 to 99) is at most `adMobShowingPercent`.
void MaybeShowInterstitialAfterTalk();

// Draws and applies the rows whose range is not 0..0, in order; returns (statistic, drawn
// value) of each applied row.
template <class Row>
std::vector<std::pair<std::string, int>> DrawStatChanges(const std::vector<Row>& rows);

// Destroys `made` and puts one result row per change under `parent` (3 s gauge, normal look).
void MakeResultRows(pf::GameObject& parent, const std::vector<std::pair<std::string, int>>& changes,
                    std::vector<pf::Ref<pf::GameObject>>& made);
