/*
 * Checks the hash, Base64, key derivation and AES against published vectors, then the encrypted
 * preferences built on them, where a value's text is joined with its MD5, enciphered and kept
 * under a name made from the key. Key material is derived once per process and shared by the
 * tests, while each CryptoTest attaches a memory store of its own and detaches it at the end. The
 * program also starts itself a second time to prove that values pass between processes; that child
 * does its work during static initialisation, before gtest runs. The settings file that supplies
 * the salt and pass phrases is tested last.
 */
#include "core/Crypto.h"
#include "core/support/TestCipher.h"
#include "support/TempFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Takes two digits at a time, so "0f10" gives 15 and 16. An odd last digit is dropped, and
// std::stoi throws on a pair that does not begin with a hex number.
std::vector<std::uint8_t> Hex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Writes the high half of a byte first: 0xae is 10 and 14, hence "ae". Lower case, to match the
// expected texts.
std::string HexOf(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Copies the bytes as they are, UTF-8 included, with no terminating zero.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The folder is static: made on first use and shared by later calls. A file left under the same
// name is deleted, so the caller gets a path with nothing at it, which the missing-file check
// relies on.
std::filesystem::path TempFile(const std::string& name) {
  static const tavix::test::TempFolder folder("tavix-crypto");
  auto file = folder.path() / name;
  std::filesystem::remove(file);
  return file;
}

// The second process of the cross-process test: started with TAVIX_CRYPTO_CHILD=<file>, it
// checks what the first process wrote, adds its own values and exits before any test runs.
const bool childRan = [] {
  // In an ordinary run the variable is unset, so the initialiser stops here and the tests go
  // ahead.
  const char* file = std::getenv("TAVIX_CRYPTO_CHILD");
  if (!file) return false;
  Crypto::Configure(TestSettings());
  pf::FilePreferenceStore store(file);
  Crypto::SetStore(&store);
  // The exit status tells the parent what failed: 3 for the number, 4 for the text. If both are
  // wrong, 4 overwrites 3.
  int status = 0;
  // 3000000000 lies above 2147483647, so a value squeezed through 32 bits would not match.
  if (Crypto::GetLong("parent.long", 0) != 3000000000LL) status = 3;
  if (Crypto::GetString("parent.text", "") != "부모 \"quoted\"") status = 4;
  Crypto::SetString("child.text", "written by the child é");
  Crypto::SetFloat("child.float", 0.25f);
  // Must come before _Exit, which runs no destructors; the store gets no later chance to write.
  store.Flush();
  Crypto::SetStore(nullptr);
  // Ends the process inside the initialiser, so main is never reached and the child cannot run the
  // tests or fork again.
  std::_Exit(status);
}();

class CryptoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Returns false once an earlier test has configured the class, so the result is ignored and
    // readiness is checked instead.
    Crypto::Configure(TestSettings());
    ASSERT_TRUE(Crypto::IsReady());
    Crypto::SetStore(&store);
  }
  // Crypto holds a plain pointer to the fixture's store, which dies with the fixture; left
  // attached, it would dangle.
  void TearDown() override { Crypto::SetStore(nullptr); }

  // The stored text as it lies in the store, still enciphered; a missing entry reads as empty.
  std::string Stored(std::string_view key) { return store.Get(Crypto::StoredName(key)).value_or(""); }
  // Writes beneath the encryption, so a test can plant damaged or copied text under a key.
  void Put(std::string_view key, std::string value) { store.Set(Crypto::StoredName(key), std::move(value)); }

  pf::MemoryPreferenceStore store;
};

TEST(CryptoPrimitives, Md5MatchesRfc1321) {
  // The lengths matter as much as the letters. MD5 works on 64-byte blocks and appends at least
  // nine bytes: the 62-character text spills its padding into a second block, and the 80-character
  // one fills more than a block by itself.
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto [text, hash] : cases) EXPECT_EQ(Crypto::MakeHash(text), hash) << text;
}

TEST(CryptoPrimitives, Base64MatchesRfc4648BothWays) {
  // Lengths 0 to 6 cover each remainder of a division by three: one byte over gives "==", two give
  // "=", none gives no padding.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Crypto::ToBase64(Bytes(plain)), encoded);
    EXPECT_EQ(Crypto::FromBase64(encoded), Bytes(plain)) << encoded;
  }
}

TEST(CryptoPrimitives, Base64RefusesWhatIsNotCanonical) {
  // "Zh==" would decode to "f" like "Zg==", but h is 33, binary 100001, and its last four bits
  // belong to no byte and must be zero. "Zm9=" breaks the same rule with two bits. The "-" and "_"
  // belong to the URL-safe alphabet, which is refused.
  for (const char* text : {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zg==Zg==", "Zm9v!A==", "Zm-v", "Zm_v", "=Zm9"}) {
    EXPECT_FALSE(Crypto::FromBase64(text)) << text;
  }
  // Line breaks and spaces inside a file are skipped.
  EXPECT_EQ(Crypto::FromBase64(" Zm9v\r\nYmFy\n"), Bytes("foobar"));
}

TEST(CryptoPrimitives, Pbkdf2HmacSha1MatchesRfc6070) {
  struct Case {
    std::string password, salt;
    int iterations;
    std::size_t length;
    const char* hex;
  };
  // SHA-1 yields 20 bytes a block, so the 25-byte case needs a second block cut to five. The last
  // case passes its lengths explicitly, because a string built from the bare literal would stop at
  // the embedded zero.
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexOf(Crypto::DeriveBytes(c.password, Bytes(c.salt), c.iterations, c.length)), c.hex);
  }
}

TEST(CryptoPrimitives, AesCbcMatchesSp80038aWithPaddingAfterTheFourBlocks) {
  const auto key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
  const auto plain =
      Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string cipherHex =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

  auto enciphered = Crypto::AesCbc(true, key, iv, plain);
  ASSERT_TRUE(enciphered);
  ASSERT_EQ(enciphered->size(), 80u);  // a whole block of PKCS#7 padding follows
  // In CBC a block depends on itself and those before it, so the padding block at the end leaves
  // the first 64 bytes equal to the vector.
  EXPECT_EQ(HexOf(std::span(*enciphered).first(64)), cipherHex);
  EXPECT_EQ(Crypto::AesCbc(false, key, iv, *enciphered), plain);
  // The bare four blocks end in 0x10 without fifteen more of them: no valid padding.
  EXPECT_FALSE(Crypto::AesCbc(false, key, iv, Hex(cipherHex)));
  // The first 16 bytes alone would make an AES-128 key; it is refused instead of silently
  // selecting the weaker cipher.
  EXPECT_FALSE(Crypto::AesCbc(true, std::span(key).first(16), iv, plain));
}

TEST_F(CryptoTest, KeyMaterialAndStoredFormMatchTheCheckVector) {
  EXPECT_FALSE(Crypto::Configure(TestSettings())) << "key material is derived once";
  // These pin the sizes as well as the values: the salt text stands for 16 bytes, the key has 32
  // and the initialisation vector 16.
  EXPECT_EQ(Crypto::saltForKey(), "M7gdPVT47YVc22wysm39+g==");
  EXPECT_EQ(HexOf(Crypto::keys()), "ae3edab04ecd7eb8c2a27817b8767aec220d7f9fd91758ecdb07ce57b51caab5");
  EXPECT_EQ(HexOf(Crypto::iv()), "5a7d213b86da8fda91a0a42cd98f1aa1");

  Crypto::SetFloat("BGM_STATUS", 0.5f);
  Crypto::SetInt("TIP_NUM", 7);
  EXPECT_EQ(store.All().size(), 2u);
  EXPECT_EQ(store.Get("a14b18cf852312196667b04a9f21cb52"),
            "kwW07Hy8vZGUosGZD4apPzzgylb3khg91bLGrli2DfDGec8mXp7F596YaoWLyHen");
  EXPECT_EQ(store.Get("d599da82d379789b2179baeddd472305"),
            "7fCh0hOveG3kMyTolNFCD1hEJDX9bIFBUWWR8+eT1T+AkaTJEc2VdHT3rlr3ifeV");
  // The plain form is "0.5" followed by the 32 hex digits of its MD5. Those 35 bytes are padded to
  // 48, which makes the 64 Base64 characters stored above. A change to any step would leave
  // existing preferences unreadable.
  EXPECT_EQ(Crypto::Decrypt(*store.Get("a14b18cf852312196667b04a9f21cb52")), "0.5d310cb367d993fb6fb584b198a2fd72c");
}

TEST_F(CryptoTest, AValueReadsBackThroughEveryGetterOfItsKind) {
  Crypto::SetInt("TIP_NUM", 7);
  // The stored form is text without a type, so each getter parses the same "7" in its own way.
  EXPECT_EQ(Crypto::GetInt("TIP_NUM", 0), 7);
  EXPECT_EQ(Crypto::GetString("TIP_NUM", ""), "7");
  EXPECT_EQ(Crypto::GetFloat("TIP_NUM", 1), 7.0f);
  EXPECT_EQ(Crypto::GetLong("TIP_NUM", 0), 7);

  Crypto::SetLong("balance", 3000000000LL);
  EXPECT_EQ(Crypto::GetLong("balance", 0), 3000000000LL);
  // Out of range gives the default; cutting off the upper bits would give a wrong number instead.
  EXPECT_EQ(Crypto::GetInt("balance", -1), -1) << "beyond 32 bits is no int";

  // The digits of the smallest int, 2147483648, do not fit an int without their sign, which
  // catches a parser that reads first and negates afterwards.
  Crypto::SetInt("min", INT32_MIN);
  EXPECT_EQ(Crypto::GetInt("min", 0), INT32_MIN);

  Crypto::SetString("PLAYER_GAME_LANGUAGE", "kr");
  Crypto::SetString("PLAYER_GAME_LANGUAGE", "jp");  // a set replaces
  EXPECT_EQ(Crypto::GetString("PLAYER_GAME_LANGUAGE", "us"), "jp");
  EXPECT_EQ(Crypto::GetFloat("PLAYER_GAME_LANGUAGE", 2.5f), 2.5f) << "text that is no number";
  EXPECT_EQ(Crypto::GetInt("PLAYER_GAME_LANGUAGE", 9), 9);

  Crypto::SetString("name", "동생 \"Ami\"\n");
  EXPECT_EQ(Crypto::GetString("name", ""), "동생 \"Ami\"\n");

  Crypto::SetString("AUTO_LOGIN_TYPE", "GUEST");
  Crypto::SetString("AUTO_LOGIN_TYPE", "");
  EXPECT_EQ(Crypto::GetString("AUTO_LOGIN_TYPE", "none"), "none") << "the empty text clears a key";
  EXPECT_EQ(Crypto::GetInt("AUTO_LOGIN_TYPE", 4), 4);
}

TEST_F(CryptoTest, KeysDifferByEveryCharacterAndEqualValuesStoreAlike) {
  // The second key differs by a trailing blank: keys are neither trimmed nor, as the lower-case
  // "k" below shows, folded in case.
  Crypto::SetInt("K", 1);
  Crypto::SetInt("K ", 2);
  EXPECT_EQ(Crypto::GetInt("K", 0), 1);
  EXPECT_EQ(Crypto::GetInt("K ", 0), 2);
  EXPECT_EQ(Crypto::GetInt("k", 0), 0);
  EXPECT_EQ(Crypto::GetInt("never set", 5), 5);

  Crypto::SetString("A", "same");
  Crypto::SetString("B", "same");
  EXPECT_NE(Crypto::StoredName("A"), Crypto::StoredName("B"));
  EXPECT_EQ(Stored("A"), Stored("B")) << "fixed vector: equal values are recognisable";
}

TEST_F(CryptoTest, ABrokenStoredValueReadsAsTheDefaultAndStaysInPlace) {
  const std::string good = Crypto::Encrypt("0.5" + Crypto::MakeHash("0.5"));
  // Puts in 'A', or 'B' where an 'A' stood, so the character surely changes yet stays within the
  // Base64 alphabet.
  auto changed = [&](std::size_t at) {
    std::string s = good;
    s[at] = s[at] == 'A' ? 'B' : 'A';
    return s;
  };
  struct Case {
    const char* what;
    std::string stored;
  };
  // The rows fail at different stages: some are no Base64, some do not decipher, and some decipher
  // but carry no matching hash. Cutting 48 bytes to 32 keeps whole blocks, so the length alone
  // cannot reveal the loss. The hash is compared with case, so upper-case digits fail as well.
  const Case cases[] = {
      {"first character changed", changed(0)},
      {"a middle character changed", changed(good.size() / 2)},
      {"last character changed", changed(good.size() - 1)},
      {"truncated by four characters", good.substr(0, good.size() - 4)},
      {"truncated by one character", good.substr(0, good.size() - 1)},
      {"last cipher block cut off",
       Crypto::ToBase64(std::span<const std::uint8_t>(*Crypto::FromBase64(good)).first(32))},
      {"empty", ""},
      {"white space only", "   \n"},
      {"not Base64", "this is not base64!"},
      {"padding in the middle", good.substr(0, 6) + "==" + good.substr(8)},
      {"wrong padding length", good + "="},
      {"unused bits set", "Zh=="},
      {"valid cipher of the text without its hash", Crypto::Encrypt("0.5")},
      {"valid cipher of a text shorter than a hash", Crypto::Encrypt("short")},
      {"valid cipher with the hash of another text", Crypto::Encrypt("0.9" + Crypto::MakeHash("0.5"))},
      {"valid cipher with an upper-case hash", Crypto::Encrypt("0.5D310CB367D993FB6FB584B198A2FD72C")},
      {"Base64 of bytes that are no cipher", Crypto::ToBase64(Hex("00112233445566778899aabbccddeeff"))},
      {"plain text of the value", "0.5"},
  };
  for (const auto& c : cases) {
    Put("BGM_STATUS", c.stored);
    // The three defaults differ from each other and from the stored 0.5, so a value that slipped
    // through would show.
    EXPECT_EQ(Crypto::GetFloat("BGM_STATUS", 1.0f), 1.0f) << c.what;
    EXPECT_EQ(Crypto::GetInt("BGM_STATUS", 3), 3) << c.what;
    EXPECT_EQ(Crypto::GetString("BGM_STATUS", "default"), "default") << c.what;
    // A failed read must leave the entry untouched, byte for byte.
    EXPECT_EQ(store.Get(Crypto::StoredName("BGM_STATUS")), c.stored) << c.what << ": nothing deleted";
  }
  Put("BGM_STATUS", good);
  EXPECT_EQ(Crypto::GetFloat("BGM_STATUS", 1.0f), 0.5f) << "the intact value still reads";
}

TEST_F(CryptoTest, AValueCopiedFromAnotherKeyStillReadsBecauseTheHashDoesNotCoverTheKey) {
  // Known limit of the stored format, kept for compatibility: only the value is hashed, so a
  // value moved under another preference's name passes the check.
  Crypto::SetInt("TIP_NUM", 7);
  // Starts from a different valid value, so reading 7 afterwards can come only from the copied
  // entry.
  Crypto::SetInt("BUY_SLOT", 2);
  Put("BUY_SLOT", Stored("TIP_NUM"));
  EXPECT_EQ(Crypto::GetInt("BUY_SLOT", 0), 7);
}

TEST_F(CryptoTest, NumbersMustBeWholeTextsOfTheirType) {
  // The default -1 marks a refusal. 2147483648 is one above the largest int but a power of two, so
  // a float holds it exactly. 1e60 exceeds the float range and is refused instead of becoming
  // infinity. Blanks around a number are accepted, trailing letters are not.
  const std::tuple<const char*, int, float> cases[] = {
      // stored text, GetInt (default -1), GetFloat (default -1)
      {"42", 42, 42.0f},
      {" 42 ", 42, 42.0f},
      {"+7", 7, 7.0f},
      {"-3", -3, -3.0f},
      {"4.5", -1, 4.5f},
      {"1e3", -1, 1000.0f},
      {"2147483648", -1, 2147483648.0f},
      {"12abc", -1, -1.0f},
      {"abc", -1, -1.0f},
      {"+-1", -1, -1.0f},
      {"0x10", -1, -1.0f},
      {"4,5", -1, -1.0f},
      {"1e60", -1, -1.0f},
  };
  for (auto [text, asInt, asFloat] : cases) {
    Crypto::SetString("n", text);
    EXPECT_EQ(Crypto::GetInt("n", -1), asInt) << text;
    EXPECT_EQ(Crypto::GetFloat("n", -1.0f), asFloat) << text;
  }
}

TEST(CryptoFloatText, AtMostSevenSignificantDigitsWithAPoint) {
  // 1234567 has seven digits and stays whole; 12345678 has eight, so it is rounded and written
  // with an exponent. 1/3 stops after seven threes.
  const std::pair<float, const char*> cases[] = {
      {0.5f, "0.5"},
      {7.0f, "7"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {-2.25f, "-2.25"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {0.00001f, "1E-05"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(Crypto::FloatText(value), text);
}

TEST_F(CryptoTest, FloatsAreWrittenWithAPointWhateverTheLocale) {
#if defined(__SANITIZE_ADDRESS__)
  // The C library keeps what it allocates for a locale loaded from a path for the whole process.
  __lsan::ScopedDisabler keptByTheCLibrary;
#endif
  const char* commaLocale = nullptr;
  // setlocale returns null for a locale that is not installed, so the first one present wins.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name)) {
      commaLocale = name;
      break;
    }
  }
  if (!commaLocale) {
    // Build one for this test from the system's locale sources, where they are installed.
    static const tavix::test::TempFolder folder("tavix-locale");
    const std::filesystem::path& dir = folder.path();
    // The quotes keep a path with blanks in one piece. Output is discarded because a failure here
    // only leads to the skip below.
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      // The C library searches this folder for locales, so it has to be set before the setlocale
      // call that loads the new one.
      setenv("LOCPATH", dir.c_str(), 1);
      if (std::setlocale(LC_ALL, "de_DE.UTF-8")) commaLocale = "de_DE.UTF-8";
    }
  }
  if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma is installed or can be built";
  // Switches the C++ streams and, as the locale has a name, the C functions too, so either way of
  // formatting a float would meet the comma.
  std::locale previous = std::locale::global(std::locale(commaLocale));
  Crypto::SetFloat("BGM_STATUS", 0.75f);
  // Results are collected first and checked after the locale is back: a failing ASSERT returns at
  // once and would leave the comma to later tests.
  const auto plain = Crypto::Decrypt(Stored("BGM_STATUS"));
  const float back = Crypto::GetFloat("BGM_STATUS", 0);
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->substr(0, 4), "0.75");
  EXPECT_EQ(back, 0.75f);
}

TEST_F(CryptoTest, TableTextsDecipherOrFailWithAnError) {
  const std::string json = R"({"rows":[{"ID":1,"TEXT":"안녕"}]})";
  const std::string file = Crypto::Encrypt(json);
  EXPECT_EQ(Crypto::Decrypt(file), json);
  EXPECT_EQ(Crypto::Decrypt(file + "\r\n"), json) << "a final line break is no fault";
  // The byte overloads must round-trip as well, giving bytes back for bytes.
  EXPECT_EQ(Crypto::Decrypt(Crypto::Encrypt(Bytes(json))), Bytes(json));

  // The bad texts fail for different reasons: 24 characters decode to 18 bytes and the plain JSON
  // to 35, neither a multiple of the 16-byte block, while "*" is outside the Base64 alphabet.
  for (const std::string& bad : {std::string(), std::string("<html>not found</html>"), file.substr(0, 24),
                                 Crypto::ToBase64(Bytes(json)), std::string(file).replace(4, 1, "*")}) {
    EXPECT_FALSE(Crypto::Decrypt(bad)) << bad;
  }
}

TEST(CryptoAcrossProcesses, ValuesWrittenByOneProcessAreReadByAnother) {
  Crypto::Configure(TestSettings());
  const auto file = TempFile("prefs.json");
  {
    // The inner block ends this store's life, after a flush, before the child opens the same file.
    pf::FilePreferenceStore store(file);
    Crypto::SetStore(&store);
    Crypto::SetLong("parent.long", 3000000000LL);
    Crypto::SetString("parent.text", "부모 \"quoted\"");
    store.Flush();
    Crypto::SetStore(nullptr);
  }

  // A fork alone would not run static initialisers again; the child therefore replaces itself with
  // a fresh start of this same program, with the variable set.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("TAVIX_CRYPTO_CHILD", file.c_str(), 1);
    ::execl("/proc/self/exe", "crypto_test_child", static_cast<char*>(nullptr));
    // Reached only when execl fails. _Exit keeps the forked copy from running destructors and exit
    // handlers that belong to the parent, such as that of the shared temporary folder.
    std::_Exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // An exit status means something only after a normal exit, so death by a signal is ruled out
  // first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "3/4: the child could not read the parent's values";

  // A new store reads the file from disk, so what it finds is what the child wrote.
  pf::FilePreferenceStore reopened(file);
  Crypto::SetStore(&reopened);
  EXPECT_EQ(Crypto::GetString("child.text", ""), "written by the child é");
  EXPECT_EQ(Crypto::GetFloat("child.float", 0), 0.25f);
  // The child's flush must keep the entries it did not set itself.
  EXPECT_EQ(Crypto::GetLong("parent.long", 0), 3000000000LL);
  Crypto::SetStore(nullptr);
}

TEST(CipherSettingsFile, RefusesEveryMalformedFileWithoutQuotingIt) {
  const std::string name = "00112233445566778899aabbccddeeff";
  const std::string data = "ffeeddccbbaa99887766554433221100";
  // Values are inserted as raw JSON, so callers bring their own quotes; that is how one row can
  // give the salt as a number.
  auto file = [&](std::string salt, std::string namePhrase, std::string dataPhrase) {
    return "{\"salt_hex\": " + salt + ", \"name_passphrase\": " + namePhrase + ", \"data_passphrase\": " + dataPhrase +
           "}";
  };
  // The short salt has 14 digits, seven bytes, where the good one has 16 digits, eight bytes. The
  // first row lacks its closing quote and brace.
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "{\"salt_hex\": \"0102030405060708\", \"name_passphrase\": \"" + name},
      {"not an object", "[\"" + name + "\"]"},
      {"short salt", file("\"01020304050607\"", '"' + name + '"', '"' + data + '"')},
      {"salt not hex", file("\"01020304050607zz\"", '"' + name + '"', '"' + data + '"')},
      {"salt a number", file("102030405060708", '"' + name + '"', '"' + data + '"')},
      {"upper-case pass phrase",
       file("\"0102030405060708\"", "\"00112233445566778899AABBCCDDEEFF\"", '"' + data + '"')},
      {"short pass phrase", file("\"0102030405060708\"", '"' + name + '"', "\"ffeedd\"")},
      {"missing pass phrase", "{\"salt_hex\": \"0102030405060708\", \"name_passphrase\": \"" + name + "\"}"},
  };
  for (const auto& [what, text] : cases) {
    const auto path = TempFile("settings.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path) << text;
    auto result = LoadCipherSettings(path);
    EXPECT_FALSE(result) << what;
    EXPECT_FALSE(result.error.empty()) << what;
    // Each file holds at least one of the two phrases, so these checks would catch an error that
    // repeats its input.
    EXPECT_EQ(result.error.find(name), std::string::npos) << what;
    EXPECT_EQ(result.error.find(data), std::string::npos) << what;
  }
  EXPECT_FALSE(LoadCipherSettings(TempFile("missing.json")));

  const auto path = TempFile("good.json");
  std::ofstream(path) << file("\"0102030405060708\"", '"' + name + '"', '"' + data + '"');
  auto good = LoadCipherSettings(path);
  ASSERT_TRUE(good) << good.error;
  // The salt written as hex digits must come out as the same bytes the shared test settings hold.
  EXPECT_EQ(good.settings->salt, TestSettings().salt);
  EXPECT_EQ(good.settings->namePassphrase, name);
  EXPECT_EQ(good.settings->dataPassphrase, data);
}

}  // namespace
