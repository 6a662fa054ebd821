#pragma once
// Background music by track number with a fade-in, and every sound effect of the game on one
// shared effect source (a new effect cuts the one playing). Lives for the whole run.
#include <span>
#include <string_view>

#include "core/Singleton.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/Routine.h"

class SoundManager : public Singleton<SoundManager> {
 public:
  enum class BackgroundEnum {
    Title = 0,
    Prologue = 1,
    Main = 2,
    MainSick = 3,
    Work = 4,
    Vacation = 5,
    Care = 6,
    FreeTime = 7,
    BattleVictorySound = 8,
    AdventureSound = 9,
    AdventureMonsterSound = 10,
    WorkEnding = 11,
    MarriageEnding = 12,
    TotalResultEnding = 13,
  };

  static constexpr std::string_view kEffectObjectName = "* EFFECT SOUND MANAGER";

  // Music clips.
  pf::ClipRef TitleSound, PrologueSound, MainSound, MainSickSound, WorkSound, VacationSound, CareSound, FreeTimeSound,
      effectBattleVictorySound, AdventureSound, AdventureMonsterSound, EndingSound, EndingMarriageSound,
      EndingOverallSound;
  // Effect clips.
  pf::ClipRef effectTextSound, effectSuccessSound, effectFailSound, effectWorkSound, effectGetCoinSound,
      popupAudioSource, PopupBtnAudioSource, goldItemBuyPurchase, goldItemSellPurchase, cashItemBuyPurchase,
      reinforceSpecialItem, gachaFirst, gachaSecond1, gachaSecond2, effectEventZoneSound, effectCampSound,
      effectGetItemSound, effectFenceSound, effectMagicSound, effectRecoverySound, effectBombSound,
      effectUsePotionSound;

  // The music source comes with the host; the effect source is made when the manager starts.
  pf::Ref<pf::AudioSource> backgroundAudioSource;
  pf::Ref<pf::AudioSource> effectAudioSource;

  // Clip field and the resource name it is loaded from.
  struct ClipSlot {
    std::string_view resourceName;
    pf::ClipRef SoundManager::*field;
  };
  static std::span<const ClipSlot> ClipTable();

  // The manager's object for a scene: a looping music source, the manager, and every clip of
  // the table taken from the resources (a missing one stays empty and plays nothing).
  static SoundManager& CreateHost(pf::Scene& scene);

  // Music.
  void BgmChange(BackgroundEnum backgroundEnum, float delayTime);
  void BackgroundAudio(float volume);
  void EffectAudio(float volume);

  // Effects.
  void SetTextSource();
  void SetScheduleResultSound(bool Result);
  void SetScheduleSource();
  void ShotBeEffectGoldSound();
  void SetPopupAudioSource();
  void SetPopupBtnAudioSource();
  void goldItemBuyPurchaseSound();
  void goldItemSellPurchaseSound();
  void cashItemBuyPurchaseSound();
  void reinforceSpecialItemSound();
  void gachaFirstSound();
  void gachaSecond1Sound();
  void gachaSecond2Sound();
  void EventZoneSound();
  void SetCampEffectSound();
  void SetEventItemEffectSound();
  void SetPhysicalAttackEffectSound();
  void SetMagicAttackEffectSound();
  void SetHealEffectSound();
  void SetBoomItemEffectSound();
  void SetUsePotionEffectSound();

  void Start() override;

 private:
  static constexpr float kFadeStep = 0.05f;
  void PlayEffect(const pf::ClipRef& clip);
  pf::Routine FadeIn(float target, float delayTime);

  pf::RoutineHandle fade_;
  float fadeTarget_ = 0;  // the volume the running fade returns to
};
