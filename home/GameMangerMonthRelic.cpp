// The month relic event of the home scene: at the month end a worn month relic of the month just
// played shows its icon, the sister and three lines, and adds its bonus to her statistics.
#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "home/GameManger.h"
#include "home/MainManager.h"
#include "platform/Tween.h"

namespace {

pf::SpriteRef FromAtlas(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, const std::string& name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->*atlas ? (sprites->*atlas)->GetSprite(name) : nullptr;
}

std::string Portrait(int age) {
  if (age > 16) return "Event_Stand_17";
  if (age > 14) return "Event_Stand_15";
  if (age > 12) return "Event_Stand_13";
  return "Event_Stand_11";
}

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Bytes of the UTF-8 sequence that starts with `lead` (a stray byte counts as one).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void GameManger::checkMonthStatData() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // Two worn relics of one month play only the first (the relic screen keeps one per month).
  std::shared_ptr<ServerSpecialItem> record;
  for (const auto& item : dm->PlayerInventoryItemClass) {
    if (!item || item->ItemType != "SPECIAL_SCHEDULE_MONTH" || !item->_isEquip) continue;
    if (item->serverSpecialItem && item->serverSpecialItem->Month == dm->Month) {
      record = item->serverSpecialItem;
      break;
    }
  }
  if (record) {
    if (MainManager* main = MainManager::instance()) main->checkMonth = true;
    EventText(*record, 0);
    // The bonus lands as the event starts, before the player has tapped through it.
    Release_Equipment(*record, true);
  } else {
    if (MainManager* main = MainManager::instance()) {
      main->checkMonth = false;
      main->checkmalady();
    }
  }
}

void GameManger::EventText(const ServerSpecialItem& monthClass, int conversationIndex) {
  if (_isActiveConversation) return;  // a tap while a line is typed does nothing
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (BtnBg) BtnBg->onClick.RemoveAllListeners();

  std::string icon;
  for (const auto& item : dm->PlayerInventoryItemClass)
    if (item && item->Id == monthClass.Id) {
      icon = item->IconID;
      break;
    }
  std::string firstLine = Localized(monthClass.SystemContext);
  if (monthClass.nowUpgradeLevel != 0) {
    for (const auto& upgrade : dm->ServerSpecialItemUpgrades)
      if (upgrade && upgrade->Id == monthClass.Id) {
        firstLine = Localized(upgrade->SystemContext);
        break;
      }
  }
  auto next = [&](int step) {
    if (!BtnBg) return;
    BtnBg->onClick.AddListener(pf::Ref<pf::Object>(this), [self = pf::Ref<GameManger>(this), monthClass, step] {
      if (self) self->EventText(monthClass, step);
    });
  };

  std::string line;
  switch (conversationIndex) {
    case 0: {
      if (WBG) WBG->SetActive(true);
      if (Event) Event->SetActive(true);
      if (ItemIcon) {
        ItemIcon->gameObject().SetActive(true);
        ItemIcon->sprite = FromAtlas(&SpriteManager::Icon_Atlas, icon);
        ItemIcon->transform().localScale = {5, 5, 5};
        ItemIcon->color = {1, 1, 1, 0};
        pf::tween::Fade(*ItemIcon, 1, 0.3);
        pf::tween::Scale(ItemIcon->transform(), 1.0f, 0.3);
      }
      next(1);
      line = firstLine;
      break;
    }
    case 1:
      if (ItemIcon) ItemIcon->gameObject().SetActive(false);
      if (Event_Char) {
        Event_Char->gameObject().SetActive(true);
        Event_Char->sprite = FromAtlas(&SpriteManager::NPC_Atlas, Portrait(dm->Age));
      }
      next(2);
      line = Localized("200");
      break;
    case 2:
      if (Event_Char) Event_Char->gameObject().SetActive(false);
      if (Event_BG) Event_BG->SetActive(true);
      if (Effect) {
        pf::Image& effect = *Effect;
        effect.gameObject().SetActive(true);
        effect.color = {1, 1, 1, 0};
        // A 1 s flash up to white, held for another second, then gone.
        pf::tween::ColorTo(effect, {1, 1, 1, 1}, 1)
            .SetEase(pf::Ease::Linear)
            .OnComplete([e = pf::Ref<pf::Image>(&effect)] {
              if (!e) return;
              pf::tween::ColorTo(*e, {1, 1, 1, 1}, 1).SetEase(pf::Ease::Linear).OnComplete([e] {
                if (e) e->gameObject().SetActive(false);
              });
            });
      }
      next(3);
      line = Localized(monthClass.BeforeContext);
      break;
    case 3:
      if (Event_BG) Event_BG->SetActive(false);
      next(4);
      line = Localized(monthClass.MiddleContext);
      ReplaceAll(line, "num", std::to_string(stat(*monthClass.StatClass)));
      break;
    case 4:
      next(5);
      line = Localized(monthClass.AfterContext);
      break;
    case 5:
      if (Event) Event->SetActive(false);
      if (WBG) WBG->SetActive(false);
      if (MainManager* main = MainManager::instance()) main->checkmalady();
      return;
    default:
      return;
  }
  StartCoroutine(textChange(Event_Text, std::move(line)), pf::StopWhen::Destroyed);
}

void GameManger::Release_Equipment(const ServerSpecialItem& targetObjectItemData, bool equip) {
  DataManager* dm = DataManager::instance();
  if (!equip || !dm || !targetObjectItemData.StatClass) return;
  auto& stats = *dm->PlayerStat;
  // Floored at 0 but not capped: a month relic may take a statistic past the maximum.
  reflect::ForEachField(*targetObjectItemData.StatClass, [&](std::string_view name, const StatData& bound) {
    if (int* value = stats.Find(name)) *value = std::max(0, *value + bound.MAX_VALUE);
  });
}

int GameManger::stat(const ItemStatClass& targetObjectItemData) {
  int shown = 0;
  DataManager::PlayerStatClass probe;
  reflect::ForEachField(targetObjectItemData, [&](std::string_view name, const StatData& bound) {
    if (probe.Find(name) && bound.MAX_VALUE != 0) shown = bound.MAX_VALUE;
  });
  return shown;
}

pf::Routine GameManger::textChange(pf::Ref<pf::Text> targetText, std::string context) {
  _isActiveConversation = true;
  if (targetText) targetText->SetText("");
  std::string shown;
  // One character at a time; a character is a whole UTF-8 sequence, never half of one.
  for (std::size_t at = 0; at < context.size();) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(context[at])), context.size() - at);
    shown.append(context, at, length);
    at += length;
    if (!targetText) break;
    targetText->SetText(shown);
    if (SoundManager* sound = SoundManager::instance()) sound->SetTextSource();
    co_await pf::WaitForSecondsRealtime(0.02);
  }
  _isActiveConversation = false;
}
