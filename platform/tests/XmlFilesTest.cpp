/*
 * Writes small XML files into a scratch folder, loads them with LoadXmlFile and checks the pugixml
 * tree that results. One test covers entities and DTDs, the other a save and reload plus the
 * failure paths.
 */
#include "platform/XmlFiles.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

TEST(XmlFiles, ExternalEntitiesAndDtdsAreNeverResolved) {
  vel::testing::TScratchFolder folder;
  const std::string secret = folder.Write("secret.txt", "TOP-SECRET");
  const std::string file =
      folder.Write("Blink.bmk",
                   "<?xml version=\"1.0\"?>\n"
                   "<!DOCTYPE BOOKMARKS SYSTEM \"" +
                       folder.Path() +
                       "evil.dtd\" [\n"
                       "  <!ENTITY leak SYSTEM \"file://" +
                       secret +
                       "\">\n"
                       "  <!ENTITY word \"expanded\">\n"
                       "]>\n"
                       "<BOOKMARKS><ITEM FILE=\"&leak;\" COMMENT=\"&word; &amp; &#65;\"/></BOOKMARKS>\n");
  pugi::xml_document document;
  // Nothing writes evil.dtd, so a loader that needed the external DTD would fail here.
  ASSERT_TRUE(LoadXmlFile(file, document));
  const pugi::xml_node item = document.child("BOOKMARKS").child("ITEM");
  EXPECT_STREQ(item.attribute("FILE").value(), "&leak;");
  // Only predefined and numeric references are decoded: &amp; gives & and &#65; gives A, while
  // &word; stays literal though the DTD declares it.
  EXPECT_STREQ(item.attribute("COMMENT").value(), "&word; & A");
}

TEST(XmlFiles, RoundTripKeepsEightBitTextAndRefusesBrokenFiles) {
  vel::testing::TScratchFolder folder;
  pugi::xml_document document;
  // A lone 0xE9 byte is not valid UTF-8, so any re-encoding on save or load would change the
  // value.
  document.append_child("BREAKPOINTS").append_child("ITEM").append_attribute("FILE") = "caf\xE9.vrsc";
  const std::string file = folder.Path() + "Blink.brk";
  ASSERT_TRUE(SaveXmlFile(document, file));
  pugi::xml_document again;
  ASSERT_TRUE(LoadXmlFile(file, again));
  EXPECT_STREQ(again.child("BREAKPOINTS").child("ITEM").attribute("FILE").value(), "caf\xE9.vrsc");

  EXPECT_FALSE(LoadXmlFile(folder.Write("broken.brk", "<BREAKPOINTS><ITEM>"), again));
  // The earlier load left a tree in again; a failed parse must leave neither that nor partial
  // nodes.
  EXPECT_FALSE(again.first_child());
  EXPECT_FALSE(LoadXmlFile(folder.Path() + "missing.brk", again));
  EXPECT_FALSE(SaveXmlFile(document, folder.Path() + "no/such/folder/x.brk"));
}

}  // namespace
}  // namespace vel
