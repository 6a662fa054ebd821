// The end of the prologue: the gender and the names under one lock, the gender a new player
// may leave unchosen, the retry of a failed name save with its growing pause, and the hand-over
// to the player-data load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "platform/Ui.h"
#include "server/support/PlayerDataFixture.h"

namespace {

using playerdata::Envelope;
using playerdata::Ok;
using Fields = std::vector<std::pair<std::string, std::string>>;

class NickName : public playerdata::PlayerDataTest {
 protected:
  pf::Button& AddButton() {
    auto& b = world.canvas->CreateChild("OK").AddComponent<pf::Button>();
    b.SetInteractable(true);
    return b;
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& request : http.requests)
      paths.push_back(request.url.substr(std::string("https://game.test").size()));
    return paths;
  }
};

struct GenderCase {
  std::string given, sent;
};

void PrintTo(const GenderCase& c, std::ostream* os) { *os << '"' << c.given << '"'; }

class NickNameGender : public NickName, public ::testing::WithParamInterface<GenderCase> {};

TEST_P(NickNameGender, AGenderOtherThanManOrWomanIsSentAsMan) {
  server->StartCoroutine(server->setNickName("Jun", "Mina", GetParam().given));
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].form, (Fields{{"gender", GetParam().sent}}));
}

INSTANTIATE_TEST_SUITE_P(Genders, NickNameGender,
                         ::testing::Values(GenderCase{"WOMAN", "WOMAN"}, GenderCase{"MAN", "MAN"},
                                           GenderCase{"", "MAN"}, GenderCase{"woman", "MAN"},
                                           GenderCase{"OTHER", "MAN"}));

TEST_F(NickName, TheGenderThenTheNamesUnderOneLockThenTheMainThemeAndTheLoad) {
  pf::Button& button = AddButton();
  server->StartCoroutine(server->setNickName("Jun", "Mina", "WOMAN"));
  EXPECT_FALSE(button.interactable());
  EXPECT_FALSE(ExtensionMethods::_isAction) << "a lock without the busy flag";
  EXPECT_EQ(Paths(), std::vector<std::string>{"/v1/player/SAVE_PLAYER_GENDER"});

  // The gender's reply is not examined: a failure goes on to the names all the same.
  Answer(pf::HttpResponse{});
  world.Frames(1);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/v1/player/SAVE_PLAYER_GENDER", "/v1/player/SAVE_PLAYER_NAME"}));
  EXPECT_EQ(http.requests[1].form, (Fields{{"playerName", "Jun"}, {"sisterName", "Mina"}}));
  EXPECT_FALSE(button.interactable()) << "still locked while the names are saved";

  Answer(Ok(nlohmann::json::object()));
  world.Frames(1);
  EXPECT_TRUE(ExtensionMethods::_isAction) << "the load has begun";
  ASSERT_EQ(http.requests.size(), 3u);
  EXPECT_EQ(Paths().back(), "/v1/player/GET_PLAYER_DATA") << "the load starts at once";
  EXPECT_EQ(world.sound->backgroundAudioSource->clip, world.sound->MainSound);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "make_user_nick");
  EXPECT_EQ(analytics.events[0].parameter, "percent");
  EXPECT_EQ(analytics.events[0].value, 100);
  EXPECT_EQ(analytics.events[1].name, "game_start_session");
}

TEST_F(NickName, AFailedNameSaveIsTriedAgainAfterAPauseThatGrows) {
  pf::Button& button = AddButton();
  server->StartCoroutine(server->setNickName("Jun", "Mina", ""));
  // Three failed name saves: each try sends the gender and the names again.
  const double pauses[] = {1, 2, 4};
  for (double pause : pauses) {
    Answer(Ok(nlohmann::json::object()));  // gender
    world.Frames(1);
    Answer(pf::HttpResponse{});  // no connection
    world.Frames(1);
    EXPECT_TRUE(button.interactable()) << "unlocked while it waits";
    const std::size_t sent = http.requests.size();
    world.Advance(pause - 0.1);
    EXPECT_EQ(http.requests.size(), sent) << "no new try before " << pause << " s";
    world.Advance(0.2);
    ASSERT_EQ(http.requests.size(), sent + 1) << "a new try after " << pause << " s";
    EXPECT_EQ(http.requests.back().form, (Fields{{"gender", "MAN"}}));
    EXPECT_FALSE(button.interactable());
  }
  Answer(Ok(nlohmann::json::object()));
  world.Frames(1);
  Answer(Ok(nlohmann::json::object()));
  world.Frames(1);

  int genders = 0, names = 0, loads = 0;
  for (const auto& path : Paths()) {
    genders += path == "/v1/player/SAVE_PLAYER_GENDER";
    names += path == "/v1/player/SAVE_PLAYER_NAME";
    loads += path == "/v1/player/GET_PLAYER_DATA";
  }
  EXPECT_EQ(genders, 4);
  EXPECT_EQ(names, 4);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(dialogs.empty()) << "the retries say nothing";
}

// Refused names (400) are not sent again: the server's message is shown, the lock is lifted and
// the caller is told, and nothing is loaded.
TEST_F(NickName, RefusedNamesShowTheServersMessageAndAreNotTriedAgain) {
  pf::Button& button = AddButton();
  int refusals = 0;
  server->StartCoroutine(server->setNickName("Jun", "Mina", "MAN", [&] { ++refusals; }));
  Answer(Ok(nlohmann::json::object()));
  world.Frames(1);
  Answer(Envelope({{"code", 400}, {"message", "Bad Request: playerName"}}));
  world.Frames(1);
  world.Advance(10);
  EXPECT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(button.interactable());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].messageText, "Bad Request: playerName");
}

}  // namespace
