// The field maps: the carried ones load and lead to one another, a broken one is refused with
// its reason, and a broken map never takes the field down.
#include <gtest/gtest.h>

#include <set>

#include "adventure/FieldMaps.h"
#include "adventure/support/FieldWorld.h"

namespace {

using tavix::test::FieldWorld;

TEST(FieldMaps, TheCarriedMapsLoadAndTheirTeleportersLeadToCarriedMaps) {
  // The resources are all this test needs, so it uses the plain game world without a field.
  tavix::test::GameWorld w;
  const std::vector<std::string> zones = FieldMaps::Zones(w.resources());
  const std::set<std::string> carried(zones.begin(), zones.end());
  // These five must be among the carried zones; further ones are allowed and are checked by the
  // loop below like the rest.
  for (const char* zone : {"13", "1", "9", "15", "17"}) EXPECT_TRUE(carried.count(zone)) << zone;
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
    FieldMap map = FieldMaps::Load(w.resources(), zone);
    EXPECT_EQ(map.name(), "map" + zone);
    EXPECT_EQ(map.ground.size(), static_cast<std::size_t>(map.width * map.height));
    EXPECT_FALSE(map.All(FieldMap::kWall).empty());
    // The target can be dereferenced without a check because parsing refuses a teleporter that has
    // none.
    for (const FieldMapObject* t : map.All(FieldMap::kTeleporter)) EXPECT_TRUE(carried.count(*t->Property("target")));
  }
}

TEST(FieldMaps, PositionsAreFieldUnitsFromTheMapsCentre) {
  // The map is 4 x 2 tiles of 32 pixels, so its centre lies at pixel (64, 32). One object names
  // its kind with "type" and the other with "class", and both must be understood.
  const char* text = R"({"width":4,"height":2,"tilewidth":32,"tileheight":32,"orientation":"orthogonal",
    "properties":[{"name":"zone","type":"string","value":"5"}],
    "layers":[{"type":"objectgroup","name":"o","objects":[
      {"id":1,"type":"wall","x":0,"y":0,"width":64,"height":32},
      {"id":2,"class":"escape","x":96,"y":48,"point":true}]}]})";
  FieldMap map = FieldMap::Parse(text, "test");
  ASSERT_EQ(map.objects.size(), 2u);
  // The wall's middle is pixel (32, 16): (32 - 64) / 32 = -1, and (32 - 16) / 32 = 0.5 because y
  // points up in the field but down in the file. The escape point at (96, 48) gives (1, -0.5) in
  // the same way.
  EXPECT_EQ(map.objects[0].center, (pf::Vec2{-1, 0.5f}));
  EXPECT_EQ(map.objects[0].size, (pf::Vec2{2, 1}));
  EXPECT_EQ(map.escapePoint, (pf::Vec2{1, -0.5f}));
  EXPECT_EQ(map.spawnPoint, map.escapePoint) << "no spawn point: the escape point";
}

TEST(FieldMaps, ABrokenMapIsRefusedWithItsReason) {
  // Leaves the layer list open, so a case adds its layers and closes the text with "]}".
  const std::string head = R"({"width":2,"height":1,"tilewidth":32,"tileheight":32,
    "properties":[{"name":"zone","value":"5"}],"layers":[)";
  // Added to the cases about other layers so that they fail for their own fault and not for a
  // missing escape point.
  const std::string escape = R"({"type":"objectgroup","objects":[{"type":"escape","x":1,"y":1,"point":true}]})";
  struct Case {
    std::string text;
    const char* reason;
  };
  // The reason is the part of the message that tells one refusal from another. The last row asks
  // just for the map's name, which shows that an orientation of the wrong type also ends in a
  // FieldMapError.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[1]", "not a map"},
      {R"({"height":1,"tilewidth":32,"tileheight":32,"layers":[]})", "\"width\""},
      {R"({"width":"2","height":1,"tilewidth":32,"tileheight":32,"layers":[]})", "\"width\""},
      {R"({"width":2,"height":1,"tilewidth":32,"tileheight":32,"layers":[]})", "zone"},
      {head + "]}", "escape point"},
      {head + R"({"type":"tilelayer","name":"ground","data":[1]},)" + escape + "]}", "1 tiles for a 2 x 1 map"},
      {head + R"({"type":"tilelayer","name":"ground","data":"eJwLAAA="},)" + escape + "]}", "CSV"},
      {head + R"({"type":"objectgroup","objects":[{"type":"teleporter","x":0,"y":0,"width":32,"height":32}]},)" +
           escape + "]}",
       "target"},
      {head + R"({"type":"objectgroup","objects":[{"type":"wall","x":0,"y":0,"width":0,"height":32}]},)" + escape +
           "]}",
       "needs a size"},
      {head + R"({"type":"objectgroup","objects":[{"type":"wall","x":"0","y":0,"width":1,"height":32}]},)" + escape +
           "]}",
       "\"x\""},
      {head + R"({"type":"objectgroup","objects":"none"}]})", "not a list"},
      {R"({"width":2,"height":1,"tilewidth":32,"tileheight":32,"orientation":7,"layers":[]})", "map5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      FieldMap::Parse(c.text, "map5");
      ADD_FAILURE() << "accepted";
    } catch (const FieldMapError& e) {
      const std::string what = e.what();
      // rfind with position 0 can match at the very start alone, so this tests that the message
      // begins with the map's name.
      EXPECT_EQ(what.rfind("map5: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
}

TEST(FieldMaps, AMapReplacedInTheResourcesIsReadAgain) {
  FieldWorld w;
  // Loading once before the text is replaced is the point: the second load must throw and not hand
  // back the earlier result. The first map is a separate value and stays usable.
  const FieldMap carried = FieldMaps::Load(w.resources(), "13");
  w.resources().AddText(FieldMapPath("13"), "{ broken");
  EXPECT_THROW(FieldMaps::Load(w.resources(), "13"), FieldMapError);
  EXPECT_FALSE(carried.zone.empty());
}

TEST(FieldMaps, AFieldWithABrokenMapStillOpensWithTheOthers) {
  FieldWorld w;
  // The text is replaced before the field is entered, because that is when the field builds its
  // maps. Afterwards the broken map is simply absent, and a request to show it leaves the current
  // map in place.
  w.resources().AddText(FieldMapPath("9"), "{ broken");
  w.EnterField(10);
  EXPECT_EQ(w.field().FindMap("map9"), nullptr);
  EXPECT_FALSE(w.field().ShowMap("9"));
  EXPECT_EQ(w.field().MapName, "map13");
  EXPECT_TRUE(w.field().FindMap("map15"));
}

}  // namespace
