#include "core/LoadingScript.h"

void LoadingScript::SetLoadingText(std::optional<std::string> displayText) {
  if (loadingText) loadingText->SetText(displayText.value_or(std::string()));
}

void LoadingScript::OnEnable() {
  for (auto& animation : img)
    if (animation) animation->LoopAnimationStart();
}
