// Stored preference values and table texts come from outside the program: every byte string
// must read as a default or decipher cleanly, and whatever is stored must read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Crypto.h"

namespace {

pf::MemoryPreferenceStore& Store() {
  static pf::MemoryPreferenceStore* store = [] {
    CipherSettings s;
    s.salt = {1, 2, 3, 4, 5, 6, 7, 8};
    s.namePassphrase = "00112233445566778899aabbccddeeff";
    s.dataPassphrase = "ffeeddccbbaa99887766554433221100";
    Crypto::Configure(s);
    auto* st = new pf::MemoryPreferenceStore;
    Crypto::SetStore(st);
    return st;
  }();
  return *store;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& store = Store();
  const std::string text(reinterpret_cast<const char*>(data), size);

  // As a stored value: any outcome but a crash, and the value stays where it was.
  const std::string name = Crypto::StoredName("fuzz");
  store.Set(name, text);
  (void)Crypto::GetInt("fuzz", 1);
  (void)Crypto::GetLong("fuzz", 1);
  (void)Crypto::GetFloat("fuzz", 1);
  const std::string read = Crypto::GetString("fuzz", "default");
  Check(store.Get(name) == text);
  Check(!read.empty());

  // As a table text and as Base64.
  if (auto plain = Crypto::Decrypt(text)) Check(Crypto::Decrypt(Crypto::Encrypt(*plain)) == *plain);
  if (auto bytes = Crypto::FromBase64(text)) Check(Crypto::FromBase64(Crypto::ToBase64(*bytes)) == *bytes);

  // As a value: what is set reads back exactly.
  Crypto::SetString("fuzz", text);
  Check(Crypto::GetString("fuzz", "default") == (text.empty() ? "default" : text));
  return 0;
}
