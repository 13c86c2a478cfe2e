// A window's placement applied from and written to a settings node.
#include "widgets/WindowSizeXml.h"

#include "WidgetTestSupport.h"

#include <QScreen>

namespace {

TEST(WindowSizeXml, PlacementIsAppliedAndPulledInsideTheScreen)
{
  QWidget form;
  form.move(100, 100);
  form.resize(400, 300);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<F><Left>-20</Left><Top>30</Top><Width>320</Width><Height>200</Height></F>"));
  LoadWindowSizeFromXml(&form, doc.first_child());
  // Left -20 is raised to 0, while Top 30 already lies on the screen and is kept.
  EXPECT_EQ(form.pos(), QPoint(0, 30));
  EXPECT_EQ(form.size(), QSize(320, 200));

  const QSize screen = form.screen()->geometry().size();
  // load_string discards the previous tree, so the node has to be fetched again. Only Left is
  // given here: the width of 320 from the first load must survive, which puts the largest allowed
  // x at the screen width minus 320.
  ASSERT_TRUE(doc.load_string("<F><Left>100000</Left></F>"));
  LoadWindowSizeFromXml(&form, doc.first_child());
  EXPECT_EQ(form.x(), screen.width() - 320);
}

TEST(WindowSizeXml, RoundTrip)
{
  QWidget form;
  form.move(40, 50);
  form.resize(300, 200);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("TFormMain");
  SaveWindowSizeToXml(&form, node);
  EXPECT_STREQ(node.child("Width").text().get(), "300");
  QWidget other;
  // Starts from a size other than 300 by 200, so the match below can only come from the node.
  other.resize(10, 10);
  LoadWindowSizeFromXml(&other, node);
  EXPECT_EQ(other.pos(), QPoint(40, 50));
  EXPECT_EQ(other.size(), QSize(300, 200));
}

TEST(WindowSizeXml, AMaximisedStateKeepsPositionAndSize)
{
  QWidget form;
  form.move(40, 50);
  form.resize(300, 200);
  pugi::xml_document doc;
  // Left 5 and Width 50 differ from the form's own 40 and 300, so applying either despite the
  // maximised state would show up below.
  ASSERT_TRUE(doc.load_string("<F><WindowState>2</WindowState><Left>5</Left><Width>50</Width></F>"));
  LoadWindowSizeFromXml(&form, doc.first_child());
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  EXPECT_NE(form.x(), 5);
  EXPECT_NE(form.width(), 50);
}

} // namespace
