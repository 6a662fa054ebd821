// The damage digits' timeline and the reward popup's rows, gold line and buttons.
#include <gtest/gtest.h>

#include "adventure/BattleFontCurveTextAnimation.h"
#include "adventure/BattleRewardPopupScript.h"
#include "core/DataManager.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;

// A digit row on a canvas of its own. The world is declared before the row because members are
// built in that order and the row needs the canvas.
struct Digits {
  GameWorld w;
  BattleFontCurveTextAnimation& row = BattleFontCurveTextAnimation::Build(*w.canvas, "Digits", {0, 0});
  std::string Shown() const {
    std::string s;
    // One character for each slot, so "12_....." reads as two digits shown, a third slot switched
    // on but still empty, and five hidden.
    for (auto& t : row.damageText) s += t->gameObject().activeSelf() ? (t->text().empty() ? "_" : t->text()) : ".";
    return s;
  }
};

TEST(DamageDigits, EachCharacterPopsInTurnThenTheRowFadesAndClears) {
  Digits d;
  d.w.Frames(1);
  d.row.StartDamageAnimation("123");
  struct Mark {
    double at;
    const char* shown;  // per slot: the character, "_" empty, "." hidden
    float alpha0;
  };
  // Characters follow each other by 0.3 s. For "123" the row is still opaque at 1.15 s, faded out
  // at 1.45 s and cleared by 1.55 s. Clearing empties the texts, leaves all eight slots on and
  // restores the alpha, hence "________" with 1.
  const Mark marks[] = {
      {0.05, "1__.....", 1}, {0.35, "12_.....", 1}, {0.65, "123.....", 1}, {1.15, "123.....", 1},
      {1.45, "123.....", 0}, {1.55, "________", 1},
  };
  double now = 0;
  for (const Mark& m : marks) {
    // The marks count from the start of the animation, so the clock moves by the difference: from
    // 0.05 to 0.35 it is 0.3 s.
    d.w.Advance(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(d.Shown(), m.shown);
    EXPECT_NEAR(d.row.damageText[0]->color.a, m.alpha0, 0.05);
  }
  EXPECT_FLOAT_EQ(d.row.damageText[2]->transform().localScale.x, 1) << "popped from 7 back to 1";
}

TEST(DamageDigits, ACharacterStartsSevenTimesItsSize) {
  Digits d;
  d.w.Frames(1);
  d.row.StartDamageAnimation("7");
  // Read before time moves on: the first character has its large size from the call itself, not
  // from the next frame.
  EXPECT_FLOAT_EQ(d.row.damageText[0]->transform().localScale.x, 7);
  d.w.Advance(0.85);
  EXPECT_EQ(d.Shown(), "7.......");
  d.w.Advance(0.1);  // 0.95 s
  EXPECT_EQ(d.Shown(), "________") << "cleared after 0.9 s";
}

TEST(DamageDigits, ATextLongerThanTheRowShowsWhatFits) {
  Digits d;
  d.w.Frames(1);
  d.row.StartDamageAnimation("1234567890");
  // At 0.3 s apart the eighth character starts at 2.1 s, so at 2.5 s the row is full and "9" and
  // "0" have found no slot.
  d.w.Advance(2.5);
  EXPECT_EQ(d.Shown(), "12345678");
  d.w.Advance(1.5);
  EXPECT_EQ(d.Shown(), "________");
  // The fade must not leave a slot transparent, or the next number shown in the row could not be
  // seen.
  for (auto& t : d.row.damageText) EXPECT_FLOAT_EQ(t->color.a, 1);
}

// Gives the popup three known items, 11 to 13, with localised names and the line for an empty
// reward, then builds it on the world's canvas.
class RewardPopup : public ::testing::Test {
 protected:
  RewardPopup() {
    for (int id : {11, 12, 13}) {
      auto item = std::make_shared<ServerBaseItemClass>();
      item->Id = id;
      item->name = "item" + std::to_string(id);
      // The item's name is the key and "Herb11" the text, so a row showing "item11" would mean the
      // lookup was left out.
      w.dm->LocalizingDictionary[item->name] = "Herb" + std::to_string(id);
      w.dm->serverBaseItemClasses.Add(id, item);
    }
    w.dm->LocalizingDictionary["65266"] = "Nothing found";
    popup = BattleRewardPopupScript::Build(*w.canvas).GetComponent<BattleRewardPopupScript>();
    w.Frames(1);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (auto& r : popup->RewardItemData)
      if (r.ItemObject->activeSelf()) out.push_back(r.iconText->text());
    return out;
  }
  GameWorld w;
  BattleRewardPopupScript* popup = nullptr;
};

TEST_F(RewardPopup, RowsInDropOrderOrTheNothingLine) {
  int continued = 0;
  // The ids come as 12, 11, 13 so that a popup sorting them would fail. The second number is the
  // count, as in "Herb12X2"; the third does not show in the row.
  popup->SetPopup("Victory", "ignored", "OK", {{12, 2, 50}, {11, 1, 10}, {13, 5, 100}}, 340, [&] { ++continued; }, "",
                  nullptr, false, true);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Herb12X2", "Herb11X1", "Herb13X5"}));
  EXPECT_EQ(popup->message->text(), "");
  EXPECT_EQ(popup->rewardGoldText->text(), "+340");
  EXPECT_EQ(popup->title->text(), "Victory");
  // The battle's use: no cancel, the lone OK and the title centred, OK hides for the next time.
  EXPECT_FALSE(popup->closeGameObject->activeSelf());
  EXPECT_FLOAT_EQ(popup->okGameObject->transform().localPosition.x, 0);
  EXPECT_FLOAT_EQ(popup->title->transform().localPosition.x, 0);
  ASSERT_TRUE(w.Click(popup->okGameObject->Path()));
  w.Frames(1);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(popup->gameObject().activeSelf());

  // The same popup again, now without drops: the three old rows have to disappear, and the gold
  // line still shows, as "+0".
  popup->SetPopup("Victory", "", "OK", {}, 0, nullptr, "", nullptr, false, true);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(popup->message->text(), "Nothing found");
  EXPECT_EQ(popup->rewardGoldText->text(), "+0");
}

TEST_F(RewardPopup, ThePanelSwingsTowardOnePointZeroFiveAndSettles) {
  pf::Transform& panel = popup->punched->transform();
  popup->SetPopup("Victory", "", "OK", {}, 0, nullptr, "", nullptr, false, true);
  float peak = 1;
  // Forty steps of 0.0125 s sample half a second closely enough to catch the top of the swing,
  // which one late reading would miss.
  for (int i = 0; i < 40; ++i) {
    w.Advance(0.0125);
    peak = std::max(peak, panel.localScale.x);
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_LE(peak, 1.05f);
  w.Advance(0.1);
  // An exact comparison: the swing has to end on 1 itself, as a remainder would add up over
  // repeated showings.
  EXPECT_EQ(panel.localScale, (pf::Vec3{1, 1, 1}));
}

TEST_F(RewardPopup, MoreDropsThanRowsFillTheRowsThereAre) {
  // The same item three times more often than there are rows. Equal drops are not merged, so each
  // takes a row until none is left.
  std::vector<BattleRewardPopupScript::Drop> drops(BattleRewardPopupScript::kRows + 3, {11, 1, 100});
  popup->SetPopup("Victory", "", "OK", drops, 1, nullptr, "", nullptr, false, true);
  EXPECT_EQ(Rows().size(), static_cast<std::size_t>(BattleRewardPopupScript::kRows));
}

TEST_F(RewardPopup, ACancelRunsItsActionAndAnAutoDestroyingPopupGoes) {
  int cancelled = 0;
  // A text for the cancel button is what brings the button up; the first flag after its action
  // makes the popup destroy itself.
  popup->SetPopup("T", "", "OK", {}, 0, nullptr, "Back", [&] { ++cancelled; }, true, true);
  EXPECT_TRUE(popup->closeGameObject->activeSelf());
  EXPECT_EQ(popup->CancelButtonText->text(), "Back");
  // The Ref turns false once its object is destroyed, whereas the popup pointer would dangle, so
  // nothing reads the popup after the click.
  pf::Ref<pf::GameObject> root = &popup->gameObject();
  ASSERT_TRUE(w.Click(popup->closeGameObject->Path()));
  w.Frames(1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(root) << "destroyed after its action";
}

}  // namespace
