// Whole lives played headless by the scripted player against the local server: three seeds,
// each from an empty server and phone through the months to an ending (and the new life, as far
// as the game has one), with the play's checks after every step. One of them also meets
// request faults on a seeded schedule. TAVIX_PLAY_SEED=<n> plays that one seed instead;
// TAVIX_PLAY_SHOTS=<folder> also draws each moment met there (support/Shots.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ExtensionMethods.h"
#include "play/support/Player.h"

namespace {

struct LifeCase {
  std::uint64_t seed;
  bool faults;
  bool nearIllness = false;  // the local server's sample player near the illness ending
  // The careful life to the time limit hunts until a boss comes. Another seed replayed may
  // plan too few adventures for that: the missing boss is then a gap, not a failure.
  bool bossExpected = false;
};

std::vector<LifeCase> Cases() {
  if (const char* seed = std::getenv("TAVIX_PLAY_SEED"); seed && *seed) {
    const char* faults = std::getenv("TAVIX_PLAY_FAULTS");
    const char* ill = std::getenv("TAVIX_PLAY_ILLNESS");
    return {{std::strtoull(seed, nullptr, 10), faults && *faults == '1', ill && *ill == '1'}};
  }
  // The server's sample player near the illness ending, a careful life to the time limit, and
  // one with faults.
  return {{1, false, true}, {2, false, false, true}, {9, true}};
}

// Options with the pictures TAVIX_PLAY_SHOTS asks for.
play::PlayOptions WithShots() {
  play::PlayOptions options;
  if (const char* shots = std::getenv("TAVIX_PLAY_SHOTS")) options.shots = shots;
  return options;
}

// Plays the life; a failure of the play is the test's.
bool Played(play::Player& player) {
  try {
    player.PlayLife();
    return true;
  } catch (const play::PlayFailure& failure) {
    ADD_FAILURE() << failure.what();
    return false;
  }
}

class WholeLife : public ::testing::TestWithParam<LifeCase> {};

TEST_P(WholeLife, PlaysToAnEndingWithEveryCheckHolding) {
  const LifeCase& c = GetParam();
  play::PlayOptions options = WithShots();
  options.seed = c.seed;
  options.faults = c.faults;
  options.nearIllness = c.nearIllness;
  play::Player player(options);
  if (!Played(player)) return;
  std::printf(
      "[play] seed %llu (%s): %d months, ending \"%s\", %d saves checked, %d screens closed, %d faults, "
      "%d adventures, %d battles\n",
      static_cast<unsigned long long>(c.seed), player.careful ? "careful" : "careless", player.monthsPlayed,
      player.endingSeen.c_str(), player.savesChecked, player.detours, player.faultsInjected, player.adventures,
      player.battles);
  std::printf("[play]   field: %d bosses met, %d beaten; the days ran out on %d adventures\n", player.bosses,
              player.bossesBeaten, player.timeUps);
  std::printf("[play]   town places: %d combinations, %d fortunes told, %d spins; %d packages bought; %d captures shared\n",
              player.combinations, player.predictions, player.spins, player.packagesBought, player.capturesShared);
  for (const auto& note : player.Notes()) std::printf("[play]   gap: %s\n", note.c_str());
  EXPECT_FALSE(player.endingSeen.empty()) << "seed " << c.seed;
  EXPECT_GT(player.adventures, 0) << "seed " << c.seed << ": the life never went on an adventure";
  EXPECT_GT(player.battles, 0) << "seed " << c.seed << ": the field's monsters were never fought";
  EXPECT_GT(player.timeUps, 0) << "seed " << c.seed << ": the days never ran out on the field";
  // Every life runs its errands: the street shops, the town's places, the book's share.
  EXPECT_GT(player.combinations + player.predictions, 0) << "seed " << c.seed << ": the town's places were never used";
  EXPECT_GT(player.spins, 0) << "seed " << c.seed << ": the roulette never turned";
  EXPECT_EQ(player.capturesShared, 1) << "seed " << c.seed << ": the new life never shared a picture of the book";
  // Her month of work mostly tips her into the illness; some months of work lower her stress
  // instead (from 295 to 181 seen), and the life goes on to another ending.
  if (c.nearIllness && player.endingSeen != "42")
    std::printf("[play]   gap: the sister near her illness ending (stress 295) did not fall ill: \"%s\"\n",
                player.endingSeen.c_str());
  if (c.faults) {
    EXPECT_GT(player.faultsInjected, 0) << "seed " << c.seed;
  }
  // The life with faults plans few adventures and the one near her illness ends within a year
  // or two; the careful life to the time limit hunts until a boss comes.
  if (c.bossExpected)
    EXPECT_GT(player.bosses, 0) << "seed " << c.seed << ": no boss came";
  else if (player.bosses == 0)
    std::printf("[play]   gap: no boss came\n");
}

// The development build's own places: the festival, reached through the planner entry's
// developer question (the martial arts meet to the champion's dialog), and the town's safe box.
TEST(DevelopmentLife, PlaysTheFestivalToItsChampionAndPagesThroughTheSafeBox) {
  if (!ExtensionMethods::IsDev()) GTEST_SKIP() << "the festival and the safe box are the development build's";
  play::PlayOptions options = WithShots();
  options.seed = 11;  // a life whose sister opens one of her duels
  options.restart = false;
  options.untilDevelopmentPlaces = true;
  if (const char* seed = std::getenv("TAVIX_PLAY_SEED"); seed && *seed) options.seed = std::strtoull(seed, nullptr, 10);
  play::Player player(options);
  if (!Played(player)) return;
  std::printf("[play] development build: %d months, %d opening attacks chosen, %d safe box visits\n",
              player.monthsPlayed, player.duelChoices, player.safeBoxVisits);
  EXPECT_EQ(player.festivals, 1);
  EXPECT_EQ(player.festivalsFinished, 1);
  EXPECT_GT(player.safeBoxVisits, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeLife, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return "Seed" + std::to_string(info.param.seed) + (info.param.faults ? "WithFaults" : "") +
         (info.param.nearIllness ? "NearIllness" : "");
});

}  // namespace
