// Window placement in a settings node.
#include "services/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// The returned node is only a handle into the document, so the caller's document has to outlive
// it. Loading again replaces what the document held.
pugi::xml_node Node(pugi::xml_document& doc, const char* xml)
{
  EXPECT_TRUE(doc.load_string(xml));
  return doc.first_child();
}

const TWindowPlacement Current{wsNormal, 100, 100, 400, 300};

TEST(WindowPlacement, NegativePositionsBecomeZero)
{
  pugi::xml_document doc;
  TWindowPlacement p = Current;
  LoadWindowPlacement(Node(doc, "<F><Left>-20</Left><Top>-1</Top><Width>500</Width><Height>200</Height></F>"), p,
                      1920, 1080);
  EXPECT_EQ(p.Left, 0);
  EXPECT_EQ(p.Top, 0);
  EXPECT_EQ(p.Width, 500);
  EXPECT_EQ(p.Height, 200);
}

TEST(WindowPlacement, AMaximisedStateLeavesPositionAndSize)
{
  pugi::xml_document doc;
  TWindowPlacement p = Current;
  // State 2 is wsMaximized. Left and Width in the node are then passed over, so the window keeps
  // its present position and size for when it is restored.
  LoadWindowPlacement(Node(doc, "<F><WindowState>2</WindowState><Left>5</Left><Width>50</Width></F>"), p, 1920, 1080);
  EXPECT_EQ(p.State, wsMaximized);
  EXPECT_EQ(p.Left, 100);
  EXPECT_EQ(p.Width, 400);
}

TEST(WindowPlacement, AWindowBeyondTheDesktopIsPulledBack)
{
  pugi::xml_document doc;
  TWindowPlacement p = Current;
  // The size is not in the node and stays 400 by 300. 1800 + 400 goes past 1920, so Left becomes
  // 1520, and Top becomes 780 in the same way.
  LoadWindowPlacement(Node(doc, "<F><Left>1800</Left><Top>1000</Top></F>"), p, 1920, 1080);
  EXPECT_EQ(p.Left, 1920 - 400);
  EXPECT_EQ(p.Top, 1080 - 300);
}

TEST(WindowPlacement, MissingValuesAndNodesKeepTheCurrentOnes)
{
  pugi::xml_document doc;
  TWindowPlacement p = Current;
  // A text that is no number and a state outside the known ones count as missing.
  LoadWindowPlacement(Node(doc, "<F><Top>abc</Top><WindowState>9</WindowState></F>"), p, 1920, 1080);
  EXPECT_EQ(p.State, wsNormal);
  EXPECT_EQ(p.Left, 100);
  EXPECT_EQ(p.Top, 100);
  // An empty node ends the matter at once: the window is not even pulled back into this 10 by 10
  // desktop.
  LoadWindowPlacement(pugi::xml_node(), p, 10, 10);
  EXPECT_EQ(p.Left, 100);
}

TEST(WindowPlacement, RoundTrip)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("FormData");
  SaveWindowPlacement(node, {wsNormal, 12, 34, 560, 780});
  SaveWindowPlacement(node, {wsNormal, 13, 35, 561, 781}); // values are replaced, not repeated
  // Five elements: the state, the position and the size, each once after two saves.
  EXPECT_EQ(std::distance(node.children().begin(), node.children().end()), 5);
  EXPECT_STREQ(node.child("WindowState").text().get(), "0");
  // Each start value differs from the stored one, so a value that is not read would show.
  TWindowPlacement p{wsMinimized, 0, 0, 1, 1};
  LoadWindowPlacement(node, p, 1920, 1080);
  EXPECT_EQ(p.State, wsNormal);
  EXPECT_EQ(p.Left, 13);
  EXPECT_EQ(p.Top, 35);
  EXPECT_EQ(p.Width, 561);
  EXPECT_EQ(p.Height, 781);
}

} // namespace
