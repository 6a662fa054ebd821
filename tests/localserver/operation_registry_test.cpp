// The registry refuses entries that would make a path ambiguous or unanswerable.
#include <gtest/gtest.h>

#include "localserver/LocalServer.h"
#include "localserver/OperationRegistry.h"
#include "localserver/support/TestServer.h"

namespace localserver {
namespace {

// Entries are added to a registry and looked up by their full path, with this do-nothing handler
// standing in wherever an entry only has to be complete. The tests cover a bare registry, the one
// a server fills before it starts, and the one of a running server, which can no longer be
// reached.
OperationResult Nothing(OperationContext&) { return OperationResult::Ok(); }

TEST(OperationRegistry, FindsByExactPathAndRefusesIncompleteOrRepeatedEntries) {
  OperationRegistry registry;
  registry.Add({"shop", "BUFF", BodyKind::Form, Access::Session, Nothing});

  const Operation* found = registry.Find("/v1/shop/BUFF");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->body, BodyKind::Form);
  EXPECT_EQ(registry.Find("/v1/shop/buff"), nullptr);
  EXPECT_EQ(registry.Find("/v1/shop/BUFF/"), nullptr);

  // Body kind and access differ from the first entry, so the group and name alone make it a
  // repeat.
  EXPECT_THROW(registry.Add({"shop", "BUFF", BodyKind::None, Access::Public, Nothing}), std::invalid_argument);
  EXPECT_THROW(registry.Add({"", "X", BodyKind::None, Access::Public, Nothing}), std::invalid_argument);
  EXPECT_THROW(registry.Add({"shop", "", BodyKind::None, Access::Public, Nothing}), std::invalid_argument);
  // The braces give an empty handler, which could not answer a request.
  EXPECT_THROW(registry.Add({"shop", "X", BodyKind::None, Access::Public, {}}), std::invalid_argument);
}

TEST(OperationRegistry, ServerLevelOperationsArePublicAndTheRestDefaultToSession) {
  // This server is only constructed, not started, so its registry can still be read.
  LocalServer server({});
  for (const char* name : {"GET_SERVER_STATUS", "GET_VERSION_DATA", "LOG_SYSTEM"}) {
    const Operation* operation = server.Registry().Find(OperationRegistry::PathOf("server", name));
    ASSERT_NE(operation, nullptr) << name;
    EXPECT_EQ(operation->access, Access::Public) << name;
  }
  EXPECT_EQ(Operation{}.access, Access::Session);
}

TEST(OperationRegistry, IsClosedOnceTheServerRuns) {
  // Requests read the registry without a lock.
  test::TestServer server;
  EXPECT_THROW(server.Server().Registry(), std::logic_error);
}

}  // namespace
}  // namespace localserver
