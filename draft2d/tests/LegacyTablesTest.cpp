#include "draft2d/model/LegacyTables.h"
#include "draft2d/tests/Draft2DTestSupport.h"
#include "persistence/Stream.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

using namespace LegacyPrice;

namespace {

class LegacyTablesTest : public TEditorTest {
protected:
  TMemoryStream FStream;
  TMvrStreamWrapper FWrapper{&FStream};
};

TEST_F(LegacyTablesTest, ParameterListsGiveValuesByKindAndFalsePastTheEnd)
{
  TSPM l;
  l.AddParamR(2.5);
  l.AddParamS("W");
  EXPECT_EQ(TZna(2.5), l.GetZna(0));
  EXPECT_EQ(TZna(std::string("W")), l.GetZna(1));
  EXPECT_EQ(TZna(false), l.GetZna(2));
  EXPECT_EQ(TZna(false), l.GetZna(-1));
  l.SetZna(0, std::string("7.25"));
  l.SetZna(1, 3.0);
  l.SetZna(5, 1.0);
  EXPECT_EQ(TZna(7.25), l.GetZna(0));
  EXPECT_EQ(TZna(std::string("3")), l.GetZna(1));
  EXPECT_EQ(2, l.Count());
  TSPM c;
  c.AddParamR(9);
  l.CopyP(c);
  ASSERT_EQ(2, c.Count());
  EXPECT_EQ(TZna(7.25), c.GetZna(0));
}

TEST_F(LegacyTablesTest, ParameterListsWriteFourAndFiftyThreeBytesAnItem)
{
  TSPM l;
  l.AddParamR(1);
  l.AddParamS("H");
  l.AddParamR(-1);
  l.SaveFile(FWrapper);
  EXPECT_EQ(4 + 3 * TSPM::ItemBytes, FStream.GetSize());
  // Reading updates the items of the same kind and keeps the length.
  TSPM r;
  r.AddParamR(0);
  r.AddParamR(5); // a number where the file holds a text: kept
  FWrapper.Seek(0);
  r.LoadFile(FWrapper);
  EXPECT_TRUE(FWrapper.Eof());
  ASSERT_EQ(2, r.Count());
  EXPECT_EQ(TZna(1.0), r.GetZna(0));
  EXPECT_EQ(TZna(5.0), r.GetZna(1));
}

TEST_F(LegacyTablesTest, ADamagedCountIsAReadErrorBeforeAnythingIsRead)
{
  FWrapper.WriteInteger(1000000);
  FWrapper.Seek(0);
  TSPM r;
  EXPECT_THROW(r.LoadFile(FWrapper), EReadError);
  FWrapper.Seek(0);
  TmaspntOtw h;
  EXPECT_THROW(h.LoadFile(FWrapper, "x"), EReadError);
  EXPECT_EQ(0, h.Count());
}

TEST_F(LegacyTablesTest, MaterialRecordsAndTheirTable)
{
  TTabMaterial t;
  TMaterial& m = t.AddNew("  ЛДСП ", "K1", 16, 0, 1);
  EXPECT_EQ("ЛДСП", m.imjM);
  EXPECT_EQ("ЛДСП[16мм]", m.FullImj);
  EXPECT_EQ("Б[0.5мм]", TMaterial("Б", "", 0.5, 0, 1).FullImj);
  EXPECT_EQ("Б[18.2мм]", TMaterial("Б", "", 18.2, 0, 1).FullImj);
  t.AddM(std::make_unique<TMaterial>("МДФ", "K2", 19, 600, 2));
  ASSERT_EQ(2, t.FCount());
  EXPECT_EQ(2, t.Items(1).tipM);
  EXPECT_EQ(600, t.Items(1).whM);
  EXPECT_TRUE(m.SowpalM(TMaterial("ЛДСП", "other", 16.0005, 0, 1)));
  EXPECT_FALSE(m.SowpalM(TMaterial("ЛДСП", "", 16.002, 0, 1)));
  EXPECT_EQ(-1, t.TekNomMaterial);
  t.AllClear();
  EXPECT_EQ(0, t.FCount());
}

TEST_F(LegacyTablesTest, TheMaterialReferenceRecordIs520Bytes)
{
  TParamM w{"КОД", "ДСП", 18};
  w.SaveTo(FWrapper);
  EXPECT_EQ(TParamM::RecordBytes, FStream.GetSize());
  FWrapper.Seek(0);
  TParamM r;
  r.LoadFrom(FWrapper);
  EXPECT_EQ("КОД", r.komment);
  EXPECT_EQ("ДСП", r.imj);
  EXPECT_EQ(18, r.tl);
}

TEST_F(LegacyTablesTest, HoleListsCopyWriteAndReadBack)
{
  TmaspntOtw h;
  h.AddOK({10, 20}, 8, 12, 0.5, 9, true, false, true, "Шкант", 3, 4);
  h.AddOK({1, 2}, 5, 30, 0, 8, true, true, false, "Конфирмат", 1, 2);
  EXPECT_TRUE(h.Items(0).skw);
  EXPECT_FALSE(h.Items(1).skw); // an edge hole is never through
  h.Copy(h);
  ASSERT_EQ(4, h.Count());
  EXPECT_EQ("Шкант", h.Items(2).imjk);
  h.SaveToFile(FWrapper);
  EXPECT_EQ(4 + 4 * TmaspntOtw::RecordBytes, FStream.GetSize());
  FWrapper.Seek(0);
  TmaspntOtw r;
  r.LoadFile(FWrapper, "read");
  ASSERT_EQ(4, r.Count());
  EXPECT_EQ((Pnt{10, 20}), r.Items(0).tp2);
  EXPECT_EQ(12, r.Items(0).Gl);
  EXPECT_EQ(0.5, r.Items(0).Ugolk);
  EXPECT_EQ(9, r.Items(0).dx);
  EXPECT_EQ(3, r.Items(0).indk);
  EXPECT_EQ(4, r.Items(0).tipk);
  EXPECT_TRUE(r.Items(0).speredi);
  EXPECT_TRUE(r.Items(1).torec);
  EXPECT_EQ("read", r.Items(1).imjk);
  r.AlClear();
  EXPECT_EQ(0, r.Count());
}

TEST_F(LegacyTablesTest, PartListsAppendPanels)
{
  TMasDl l;
  TZapdl& z = l.AddPar(1, "ДСП", 16, 250000, 500, 400, 0, 900, 0, 2);
  z.NomPaket = 3;
  EXPECT_EQ(1, z.CountPanel);
  EXPECT_EQ(900, l.Items(0).dlk1);
  EXPECT_EQ(2, l.Items(0).CountKromka);
  EXPECT_EQ(3, l.Items(0).NomPaket);
  TParamPaz g;
  EXPECT_EQ(1, g.TipPaz);
}

} // namespace
