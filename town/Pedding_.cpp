#include "town/Pedding_.h"

#include "core/DataManager.h"
#include "server/ServerManager.h"

void Pedding_::Awake() {
  server_ = ServerManager::Instance();
  server_->screens.peddler.Set(this);
}

void Pedding_::OnDestroy() {
  if (ServerManager* server = server_.Get()) server->screens.peddler.Clear(this);
}

void Pedding_::Setting() {
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->FirstPedding) return;
  shown = true;
  dm->FirstPedding = false;
}

void Pedding_::Buy_Complete(pf::Ref<pf::GameObject> /*cell*/, int count) { lastBoughtCount = count; }

void Pedding_::Back() { shown = false; }
