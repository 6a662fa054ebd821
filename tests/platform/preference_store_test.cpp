/*
 * Checks that stored preferences reach a later store through their file, and that a file which
 * cannot be parsed is set aside under another name.
 */
#include "platform/PreferenceStore.h"

#include <unistd.h>
#include <fstream>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

std::filesystem::path TempFile(const char* name) {
  // The folder is shared by the whole run, so each test uses its own file name and any leftover is
  // removed.
  static const tavix::test::TempFolder folder("tavix-prefs");
  auto file = folder.path() / name;
  std::filesystem::remove(file);
  return file;
}

TEST(FilePreferenceStore, ValuesSurviveANewStoreOnTheSameFile) {
  auto file = TempFile("a.json");
  {
    pf::FilePreferenceStore store(file);
    store.Set("k", "v");
    store.Set("other", "é");
    store.Remove("other");
  }
  pf::FilePreferenceStore again(file);
  EXPECT_EQ(again.Get("k"), "v");
  EXPECT_FALSE(again.Get("other"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(FilePreferenceStore, AnUnreadableFileStartsEmptyAndIsKeptAside) {
  auto file = TempFile("b.json");
  // The temporary stream closes with this statement, so the text is written before the store opens
  // the file.
  std::ofstream(file) << "{not json";
  pf::FilePreferenceStore store(file);
  EXPECT_FALSE(store.Get("k"));
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
  store.Set("k", "v");
  EXPECT_EQ(pf::FilePreferenceStore(file).Get("k"), "v");
}

}  // namespace
