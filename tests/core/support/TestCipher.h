#pragma once
// Placeholder key material for tests: salt 01..08 and two made-up pass phrases. Never the real ones.
#include "core/CipherSettings.h"

inline CipherSettings TestSettings() {
  CipherSettings s;
  s.salt = {1, 2, 3, 4, 5, 6, 7, 8};
  s.namePassphrase = "00112233445566778899aabbccddeeff";
  s.dataPassphrase = "ffeeddccbbaa99887766554433221100";
  return s;
}
