#include "shop/Chest.h"

#include "shop/ShopScreenSlot.h"

void Chest::Start() { PutIntoSlot(&ScreenListeners::chest, *this); }

void Chest::OpenBox(const std::string& kind) {
  openedKind = kind;
  gameObject().SetActive(true);
}
