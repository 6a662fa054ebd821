/*
 * Plays music and effects through two separate audio sources, with one table tying each clip field
 * to its resource name. CreateHost builds the object with its music source and fills the clips;
 * Start then keeps it across scene loads, adds the effect source and applies the stored volumes. A
 * music change goes through BgmChange, which swaps the clip and leaves FadeIn to raise the volume
 * over time. The effect methods all end in PlayEffect. The fade handle and its target are shared
 * between BgmChange and BackgroundAudio, so a volume change and a fade do not fight over the music
 * source.
 */
#include "core/SoundManager.h"

#include <array>

#include "core/Crypto.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace {

// Where every clip of the manager comes from.
constexpr std::array<SoundManager::ClipSlot, 36> kClips{{
    // music, by track
    {"bgm_title", &SoundManager::TitleSound},
    {"bgm_prologue", &SoundManager::PrologueSound},
    {"bgm_main", &SoundManager::MainSound},
    {"bgm_main_sick", &SoundManager::MainSickSound},
    {"bgm_work", &SoundManager::WorkSound},
    {"bgm_vacation", &SoundManager::VacationSound},
    {"bgm_care", &SoundManager::CareSound},
    {"bgm_free_time", &SoundManager::FreeTimeSound},
    {"bgm_battle_victory", &SoundManager::effectBattleVictorySound},
    {"bgm_adventure", &SoundManager::AdventureSound},
    {"bgm_adventure_monster", &SoundManager::AdventureMonsterSound},
    {"bgm_ending_work", &SoundManager::EndingSound},
    {"bgm_ending_marriage", &SoundManager::EndingMarriageSound},
    {"bgm_ending_total_result", &SoundManager::EndingOverallSound},
    // effects
    {"sfx_text", &SoundManager::effectTextSound},
    {"sfx_schedule_success", &SoundManager::effectSuccessSound},
    {"sfx_schedule_fail", &SoundManager::effectFailSound},
    {"sfx_schedule_work", &SoundManager::effectWorkSound},
    {"sfx_get_coin", &SoundManager::effectGetCoinSound},
    {"sfx_popup", &SoundManager::popupAudioSource},
    {"sfx_popup_button", &SoundManager::PopupBtnAudioSource},
    {"sfx_gold_item_buy", &SoundManager::goldItemBuyPurchase},
    {"sfx_gold_item_sell", &SoundManager::goldItemSellPurchase},
    {"sfx_cash_item_buy", &SoundManager::cashItemBuyPurchase},
    {"sfx_reinforce_special_item", &SoundManager::reinforceSpecialItem},
    {"sfx_gacha_first", &SoundManager::gachaFirst},
    {"sfx_gacha_second_1", &SoundManager::gachaSecond1},
    {"sfx_gacha_second_2", &SoundManager::gachaSecond2},
    {"sfx_event_zone", &SoundManager::effectEventZoneSound},
    {"sfx_camp", &SoundManager::effectCampSound},
    {"sfx_get_item", &SoundManager::effectGetItemSound},
    {"sfx_attack_physical", &SoundManager::effectFenceSound},
    {"sfx_attack_magic", &SoundManager::effectMagicSound},
    {"sfx_heal", &SoundManager::effectRecoverySound},
    {"sfx_bomb", &SoundManager::effectBombSound},
    {"sfx_use_potion", &SoundManager::effectUsePotionSound},
}};
// BgmChange picks a track's clip by its number.
static_assert(kClips[static_cast<int>(SoundManager::BackgroundEnum::Title)].field == &SoundManager::TitleSound);
// Rows 0 to 13 must stay in BackgroundEnum order; the first and last are pinned at compile time.
static_assert(kClips[static_cast<int>(SoundManager::BackgroundEnum::TotalResultEnding)].field ==
              &SoundManager::EndingOverallSound);

// A source given no clip plays nothing; changing the clip stops what it played before.
void PlayFromStart(pf::AudioSource& source) {
  if (source.clip) source.Play();
  else source.Stop();
}

}  // namespace

std::span<const SoundManager::ClipSlot> SoundManager::ClipTable() { return kClips; }

SoundManager& SoundManager::CreateHost(pf::Scene& scene) {
  pf::GameObject& host = scene.Create("SoundManager");
  auto& music = host.AddComponent<pf::AudioSource>();
  music.loop = true;
  // The music source and the clips are filled in after AddComponent returns, so creation code in
  // the manager cannot rely on them.
  auto& manager = host.AddComponent<SoundManager>();
  manager.backgroundAudioSource = pf::Ref<pf::AudioSource>(&music);
  const pf::Resources& resources = pf::Engine::Current().resources();
  // The member pointer lets one loop fill every field. A new effect needs a row after the 14 music
  // rows and a larger array size.
  for (const ClipSlot& slot : kClips) manager.*slot.field = resources.Clip(slot.resourceName);
  return manager;
}

void SoundManager::Start() {
  // A second manager has already asked for its own end.
  if (gameObject().pendingDestroy() || instance() != this) return;
  auto& scenes = pf::Engine::Current().scenes();
  scenes.DontDestroyOnLoad(gameObject());

  // The effect source sits on an object of its own, so it has to be protected from scene loads
  // separately from the host.
  pf::GameObject& effects = scenes.GetActiveScene().Create(std::string(kEffectObjectName));
  effectAudioSource = pf::Ref<pf::AudioSource>(&effects.AddComponent<pf::AudioSource>());
  scenes.DontDestroyOnLoad(effects);

  // Volumes come last because EffectAudio does nothing until effectAudioSource is set.
  BackgroundAudio(Crypto::GetFloat("BGM_STATUS", 1));
  EffectAudio(Crypto::GetFloat("Effect_STATUS", 1));
}

void SoundManager::BackgroundAudio(float volume) {
  // The player's choice wins over a fade that is still rising to the old volume.
  fade_.Stop();
  // With no fade running, the next BgmChange reads this volume as its target. At 0 the fade has
  // nothing to climb to, so a muted player stays muted across track changes.
  if (backgroundAudioSource) backgroundAudioSource->SetVolume(volume);
}

void SoundManager::EffectAudio(float volume) {
  if (effectAudioSource) effectAudioSource->SetVolume(volume);
}

void SoundManager::BgmChange(BackgroundEnum backgroundEnum, float delayTime) {
  pf::AudioSource* source = backgroundAudioSource.Get();
  if (!source) return;
  // A fade still running returns to its own target, not to the partial volume it has reached.
  const float target = fade_.running() ? fadeTarget_ : source->volume();
  fade_.Stop();
  // The target must be read before this line; afterwards volume() would give 0 and the new track
  // would stay silent.
  source->SetVolume(0);

  // Set only in the default branch: asking again for the main track lets it play on and just fades
  // it in, while tracks 8 and 9 are started anew on every call.
  bool sameClip = false;
  switch (backgroundEnum) {
    case BackgroundEnum::BattleVictorySound:
      source->loop = false;
      source->clip = effectBattleVictorySound;
      break;
    case BackgroundEnum::AdventureSound:
      source->loop = true;
      source->clip = AdventureSound;
      break;
    default: {
      // The enum value is the row number: Care is 6, which selects the bgm_care row. The bound of
      // 14 keeps effect rows out of reach, and a number outside the range leaves the current clip
      // in place.
      const int index = static_cast<int>(backgroundEnum);
      if (index < 0 || index >= 14) break;
      const pf::ClipRef& wanted = this->*kClips[static_cast<std::size_t>(index)].field;
      // Compared before the assignment, since afterwards the two would always match.
      sameClip = source->clip == wanted;
      source->clip = wanted;
      break;
    }
  }
  if (!sameClip) PlayFromStart(*source);

  // Kept for a BgmChange that arrives mid-fade: with a target of 0.8 and a volume of 0.3 reached
  // so far, the next fade still aims for 0.8.
  fadeTarget_ = target;
  fade_ = StartCoroutine(FadeIn(target, delayTime));
}

pf::Routine SoundManager::FadeIn(float target, float delayTime) {
  // Steps of 0.05 while still below the target, so the last step may pass it by up to one step
  // (0.33 ends at 0.35); the source caps the volume at 1.
  pf::AudioSource* start = backgroundAudioSource.Get();
  float level = start ? start->volume() : 0;
  // The delay is per step, not for the whole fade: from 0 to 1 with a delay of 0.1 takes about
  // twenty steps, so about two seconds.
  while (target > level) {
    level += kFadeStep;
    // The source is looked up again on each step because it may be destroyed during a wait, and
    // the reference then reads empty.
    if (pf::AudioSource* source = backgroundAudioSource.Get()) source->SetVolume(level);
    co_await pf::WaitForSeconds(delayTime);
  }
  // Writes the level once more after the final wait, which would undo a volume set meanwhile;
  // BackgroundAudio stops the fade first for that reason.
  if (pf::AudioSource* source = backgroundAudioSource.Get()) source->SetVolume(level);
}

void SoundManager::PlayEffect(const pf::ClipRef& clip) {
  pf::AudioSource* source = effectAudioSource.Get();
  // Effects requested before Start has made the source are dropped silently.
  if (!source) return;
  // Unlike BgmChange there is no same-clip check, so a repeated effect calls Play again.
  source->clip = clip;
  PlayFromStart(*source);
}

void SoundManager::SetTextSource() { PlayEffect(effectTextSound); }
void SoundManager::SetScheduleResultSound(bool Result) { PlayEffect(Result ? effectSuccessSound : effectFailSound); }
void SoundManager::SetScheduleSource() { PlayEffect(effectWorkSound); }
void SoundManager::ShotBeEffectGoldSound() { PlayEffect(effectGetCoinSound); }
// popupAudioSource is a clip despite its name, as is PopupBtnAudioSource; both play on the shared
// effect source.
void SoundManager::SetPopupAudioSource() { PlayEffect(popupAudioSource); }
void SoundManager::SetPopupBtnAudioSource() { PlayEffect(PopupBtnAudioSource); }
void SoundManager::goldItemBuyPurchaseSound() { PlayEffect(goldItemBuyPurchase); }
void SoundManager::goldItemSellPurchaseSound() { PlayEffect(goldItemSellPurchase); }
void SoundManager::cashItemBuyPurchaseSound() { PlayEffect(cashItemBuyPurchase); }
void SoundManager::reinforceSpecialItemSound() { PlayEffect(reinforceSpecialItem); }
void SoundManager::gachaFirstSound() { PlayEffect(gachaFirst); }
void SoundManager::gachaSecond1Sound() { PlayEffect(gachaSecond1); }
void SoundManager::gachaSecond2Sound() { PlayEffect(gachaSecond2); }
void SoundManager::EventZoneSound() { PlayEffect(effectEventZoneSound); }
void SoundManager::SetCampEffectSound() { PlayEffect(effectCampSound); }
void SoundManager::SetEventItemEffectSound() { PlayEffect(effectGetItemSound); }
// The field names differ from the resources here: effectFenceSound is filled from
// sfx_attack_physical, and effectRecoverySound below from sfx_heal.
void SoundManager::SetPhysicalAttackEffectSound() { PlayEffect(effectFenceSound); }
void SoundManager::SetMagicAttackEffectSound() { PlayEffect(effectMagicSound); }
void SoundManager::SetHealEffectSound() { PlayEffect(effectRecoverySound); }
void SoundManager::SetBoomItemEffectSound() { PlayEffect(effectBombSound); }
void SoundManager::SetUsePotionEffectSound() { PlayEffect(effectUsePotionSound); }
