/*
 * Joins the three parts once; without a text component it does nothing, and a missing translation
 * leaves prefix and suffix.
 */
#include "core/TargetTextLocalizing.h"

#include "core/ExtensionMethods.h"
#include "platform/Ui.h"

void TargetTextLocalizing::Start() {
  if (auto* text = GetComponent<pf::Text>()) {
    text->SetText(leftAppendText + ExtensionMethods::GetLocalizingText(localizingText).value_or(std::string()) +
                  RightAppendText);
  }
}
