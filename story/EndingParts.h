#pragma once
// Small helpers the ending scene's presentations share: sprites by atlas, portraits, panels and
// the NPC of a line.
#include <memory>
#include <string>
#include <string_view>

#include "core/records/EndingRecords.h"
#include "core/records/TableRecords.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class SpriteManager;

namespace ending_parts {

using Lines = EndingRecordTypes::Lines;
using NPCClass = TableRecordTypes::NPCClass;

inline constexpr pf::Color kGrey{0.372549f, 0.372549f, 0.372549f, 1};
inline constexpr pf::Color kWhite{1, 1, 1, 1};

// The sprite of that atlas field of the sprite manager; none when either is missing.
pf::SpriteRef Sprite(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name);
void SetSprite(const pf::Ref<pf::Image>& image, std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas,
               std::string_view name);
void SetActive(const pf::Ref<pf::GameObject>& object, bool active);
void SetActive(pf::Graphic* graphic, bool active);
// The colour at once, ending any tween of it.
void Tint(pf::Graphic* graphic, pf::Color color);
void SetAlpha(pf::Graphic* graphic, float alpha);
void SetText(const pf::Ref<pf::Text>& text, std::string value);
// The NPC row of that id, or none.
std::shared_ptr<NPCClass> Npc(const std::string& id);
// The first line that is neither the player's, the system's nor the sister's.
const EndingRecordTypes::EndingConversationClass* FirstNpcLine(const Lines& lines);
bool IsNpcKind(const std::string& typeId);
// The lines with their text ids replaced by the texts; a new list, so the table keeps its ids.
std::shared_ptr<Lines> Resolved(const Lines& lines);

}  // namespace ending_parts
