#pragma once
// The wait indicator: turns about the view axis once a second, without end.
#include "platform/GameObject.h"

class ServerDataReceivedLoadingScript : public pf::Component {
 public:
  void Start() override;
};
