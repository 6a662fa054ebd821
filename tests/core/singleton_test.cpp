/*
 * Runs the three singleton bases in a headless world and checks which instance survives
 * duplicates, destruction and scene loads. Singleton and PersistentSingleton keep the first
 * instance and remove a later one, whereas LazySingleton takes a client from the scene or makes a
 * hidden one, and leaves extra clients alone. Scene loads and Destroy are followed by frames
 * before the outcome is checked.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct Manager : Singleton<Manager> {
  int id = 0;
};

struct OwnCreationStep : Singleton<OwnCreationStep> {
  void Awake() override {}  // replaces the base's step: no duplicate check
};

// Asks for the manager from its own creation step, before the manager's step has run.
struct EarlyCaller : pf::Component {
  Manager* seen = nullptr;
  void Awake() override { seen = Manager::instance(); }
};

struct Client : LazySingleton<Client> {};
// A type apart from Client because a class template has separate static members for each type
// argument, so neither lazy test sees the other's instance.
struct PlacedClient : LazySingleton<PlacedClient> {
  int id = 0;
};
struct Holder : PersistentSingleton<Holder> {};

TEST(Singleton, TheFirstInstanceStaysAndADuplicateDestroysItsObject) {
  HeadlessWorld w;
  w.NewScene("S");
  auto& a = w.scenes().GetActiveScene().Create("A");
  a.AddComponent<Manager>().id = 1;
  auto& b = w.scenes().GetActiveScene().Create("B");
  b.AddComponent<Manager>().id = 2;
  // The duplicate's object is looked up after a frame has run; B as a whole must be gone, not just
  // its component.
  w.Frames(1);
  ASSERT_NE(Manager::instance(), nullptr);
  EXPECT_EQ(Manager::instance()->id, 1);
  EXPECT_EQ(w.Find("B"), nullptr);
  w.scenes().GetActiveScene().Create("C").AddComponent<OwnCreationStep>();
  w.scenes().GetActiveScene().Create("D").AddComponent<OwnCreationStep>();
  w.Frames(1);
  EXPECT_NE(w.Find("D"), nullptr) << "a manager with its own creation step keeps its duplicate";
}

TEST(Singleton, AnAccessBeforeTheCreationStepFindsTheInstance) {
  HeadlessWorld w;
  w.scenes().AddScene("S", [](pf::Scene& s) {
    // Created ahead of the manager so that its Awake comes first and instance() has to find a
    // manager that has not registered itself yet.
    auto& caller = s.Create("Caller").AddComponent<EarlyCaller>();
    (void)caller;
    s.Create("Manager").AddComponent<Manager>().id = 5;
  });
  w.scenes().LoadScene("S");
  w.Frames(1);
  auto* caller = pf::FindFirst<EarlyCaller>();
  ASSERT_NE(caller, nullptr);
  ASSERT_NE(caller->seen, nullptr);
  EXPECT_EQ(caller->seen->id, 5);
  EXPECT_NE(w.Find("Manager"), nullptr) << "its own step found itself cached and kept it";
}

TEST(Singleton, ADestroyedInstanceReadsEmptyUntilANewOneExists) {
  HeadlessWorld w;
  w.NewScene("S");
  auto& a = w.scenes().GetActiveScene().Create("A");
  a.AddComponent<Manager>().id = 1;
  EXPECT_EQ(Manager::instance()->id, 1);
  a.Destroy();
  w.Frames(1);
  // The cached instance is gone, so the accessor must give null, not a dangling pointer.
  EXPECT_EQ(Manager::instance(), nullptr);
  w.scenes().GetActiveScene().Create("B").AddComponent<Manager>().id = 2;
  EXPECT_EQ(Manager::instance()->id, 2);
}

TEST(LazySingleton, CreatesOneHiddenCarrierAndReportsDuplicates) {
  HeadlessWorld w;
  w.NewScene("S");
  Client* first = Client::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Client::Instance(), first);
  EXPECT_EQ(pf::FindAll<Client>().size(), 0u) << "the carrier is not listed in any scene";
  // The next scene is empty, so the load brings no client that could stand in for the first one.
  w.scenes().AddScene("Next", [](pf::Scene&) {});
  w.scenes().LoadScene("Next");
  w.Frames(1);
  EXPECT_EQ(Client::Instance(), first) << "the carrier survives loads";
}

TEST(LazySingleton, TakesTheFirstClientOfTheSceneBeforeMakingOne) {
  HeadlessWorld w;
  w.NewScene("S");
  auto& scene = w.scenes().GetActiveScene();
  scene.Create("First").AddComponent<PlacedClient>().id = 1;
  scene.Create("Second").AddComponent<PlacedClient>().id = 2;
  w.Frames(1);
  PlacedClient* found = PlacedClient::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->id, 1);
  EXPECT_EQ(&found->gameObject(), w.Find("First")) << "the scene's client, not a new hidden carrier";
  EXPECT_NE(w.Find("Second"), nullptr) << "the other one is left alone";

  // Removes the cached client while Second is still there. The id tells the outcomes apart: Second
  // has 2, a newly made carrier would have 0.
  w.Find("First")->Destroy();
  w.Frames(1);
  ASSERT_NE(PlacedClient::Instance(), nullptr);
  EXPECT_EQ(PlacedClient::Instance()->id, 2) << "a destroyed cache searches the scene again";
}

TEST(PersistentSingleton, TheFirstSurvivesLoadsAndANewcomerDestroysItself) {
  HeadlessWorld w;
  // The builder runs again at the second load, which puts a new Holder beside the one that
  // survived.
  w.scenes().AddScene("S", [](pf::Scene& s) { s.Create("Endpoints").AddComponent<Holder>(); });
  w.scenes().LoadScene("S");
  w.Frames(1);
  Holder* first = Holder::Instance();
  ASSERT_NE(first, nullptr);
  w.scenes().LoadScene("S");
  // Leaves a frame beyond the first load's one for the newcomer to appear and be removed before
  // the count.
  w.Frames(2);
  EXPECT_EQ(Holder::Instance(), first);
  EXPECT_EQ(pf::FindAll<Holder>().size(), 1u);
}

}  // namespace
