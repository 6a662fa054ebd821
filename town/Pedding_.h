#pragma once
// A stand-in of the peddler: shown once in the months that have one, and told of a purchase.
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "server/ScreenListeners.h"

class ServerManager;

class Pedding_ : public pf::Component, public PeddlerListener {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Shows the peddler only while DataManager::FirstPedding is true, then clears it.
  void Setting();
  void Buy_Complete(pf::Ref<pf::GameObject> cell, int count) override;
  void Back();

  bool shown = false;
  int lastBoughtCount = 0;

 private:
  pf::Ref<ServerManager> server_;
};
