// The hole editor of a fitting model file on a display (xvfb-run): the holes listed
// with their sizes, typed sizes reaching the model at once, OK writing the file and
// every way of cancelling leaving it as it was.
#include "fastenerlib/widgets/FrmFastenerEditor.h"

#include "fastenerlib/FastenerHoleSizes.h"
#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Layer3D.h"
#include "persistence/Stream.h"

#include "view3d/tests/Control3DSupport.h"
#include "widgets/tests/WidgetTestSupport.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

class FrmFastenerEditorTest : public Control3DFixture {
protected:
  void SetUp() override
  {
    Control3DFixture::SetUp();
    Dir = std::filesystem::temp_directory_path() /
          ("kd_holeeditor_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
    File = (Dir / "hinge.f3d").string();
  }
  void TearDown() override
  {
    Control3DFixture::TearDown();
    std::filesystem::remove_all(Dir);
  }

  static TFastenerHole* AddHole(T3DObjectList* Owner, double X, double Diameter, double Depth)
  {
    auto* h = TObject3D::CreateOwned<TFastenerHole>(Owner);
    h->SetName("Hole" + std::to_string(static_cast<int>(X)));
    h->SetPosition({X, 0, 0});
    h->Hole().SetDirection(ZAxis);
    h->Hole().SetDiameter(Diameter);
    h->Hole().SetDepth(Depth);
    h->Build();
    return h;
  }

  // A fitting file: a plate, a hole beside it and one inside a layer, its article.
  bool WriteFitting(bool WithHoles)
  {
    TControl3D* c = NewControl3D(160, 120);
    if (!c)
      return false;
    AddBox(c->Model(), {0, 0, -16}, {100, 50, 0}, "Plate");
    if (WithHoles) {
      AddHole(c->Model(), 10, 5, 10);
      auto* layer = TObject3D::CreateOwned<TLayer3D>(c->Model());
      layer->SetName("Cups");
      AddHole(layer, 60, 35, 12.5);
    }
    c->Article()->SetName("Петля");
    c->Article()->Code = "H-1";
    c->SaveFile(File);
    return true;
  }

  // The holes of the file as another control opens it: diameter and depth each.
  std::vector<std::pair<double, double>> FileHoles(std::string* Names = nullptr)
  {
    TControl3D* c = NewControl3D(160, 120);
    if (!c)
      return {};
    const TLoadResult r = c->OpenFile(File);
    EXPECT_TRUE(r.Result) << r.ErrMsg;
    std::vector<std::pair<double, double>> sizes;
    for (TFastenerHole* h : CollectFastenerHoles(c->Model()))
      sizes.emplace_back(h->Hole().Diameter(), h->Hole().Depth());
    if (Names)
      for (int i = 0; i < c->Model()->Count(); ++i)
        *Names += (Names->empty() ? "" : ",") + (*c->Model())[i]->Name();
    return sizes;
  }

  std::string Bytes() const
  {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Moves to a cell and types into its editor what the keys give, after clearing it.
  static void TypeInto(TFrmFastenerEditor* Form, int Row, int Col, const QString& Keys)
  {
    Form->ParGrid->setCurrentCell(Row, Col);
    QCoreApplication::processEvents();
    // The cell's own editor: one the view let go of may still wait for deletion among
    // the viewport's children, and keys typed there reach no cell. A focus change (the
    // window being activated meanwhile) may have closed the one the current cell
    // opened: then the cell is edited anew.
    const QModelIndex index = Form->ParGrid->model()->index(Row, Col);
    QWidget* editor = Form->ParGrid->indexWidget(index);
    if (!editor) {
      Form->ParGrid->edit(index);
      editor = Form->ParGrid->indexWidget(index);
    }
    ASSERT_NE(editor, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
      edit = editor->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, Keys);
  }

  static std::vector<std::string> Cells(const TFrmFastenerEditor& Form)
  {
    std::vector<std::string> cells;
    for (int r = 0; r < Form.ParGrid->rowCount(); ++r)
      for (int c = 0; c < 2; ++c) {
        const QTableWidgetItem* it = Form.ParGrid->item(r, c);
        cells.push_back(it ? it->text().toStdString() : std::string());
      }
    return cells;
  }

  std::filesystem::path Dir;
  std::string File;
};

#define KD_FITTING(WithHoles)                                                                          \
  if (!WriteFitting(WithHoles))                                                                        \
  GTEST_SKIP() << "No OpenGL context on this display (" << qPrintable(QGuiApplication::platformName()) \
               << ")"

TEST_F(FrmFastenerEditorTest, TypedDiameterAndDepthAreSavedIntoTheFileOnOk)
{
  KD_FITTING(true);
  std::vector<std::string> cells;
  QString caption;
  double liveDiameter = 0;
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TFrmFastenerEditor*>(w);
    caption = form->windowTitle();
    cells = Cells(*form);
    // The minus sign is refused; either separator is taken.
    TypeInto(form, 1, 0, "-6,5");
    liveDiameter = form->RowHole(1)->Hole().Diameter();
    TypeInto(form, 2, 1, "14.5");
    form->ButtonOK->click();
  });
  EXPECT_TRUE(TFrmFastenerEditor::Edit(File, FGroup.get()));
  EXPECT_EQ(caption, QString("Петля (Артикул H-1)"));
  EXPECT_EQ(cells, (std::vector<std::string>{"D", "H", "5", "10", "35", "12.5"}));
  EXPECT_DOUBLE_EQ(liveDiameter, 6.5);
  std::string names;
  EXPECT_EQ(FileHoles(&names), (std::vector<std::pair<double, double>>{{6.5, 10}, {35, 14.5}}));
  EXPECT_EQ(names, "Plate,Hole10,Cups");
}

TEST_F(FrmFastenerEditorTest, CancelAndEscapeLeaveTheFileUntouchedAfterEdits)
{
  KD_FITTING(true);
  const std::string before = Bytes();
  for (bool escape : {false, true}) {
    double edited = 0;
    WhenModal([&](QWidget* w) {
      auto* form = static_cast<TFrmFastenerEditor*>(w);
      TypeInto(form, 1, 0, "8");
      edited = form->RowHole(1)->Hole().Diameter();
      if (escape)
        QTest::keyClick(form, Qt::Key_Escape);
      else
        form->ButtonCancel->click();
    });
    EXPECT_FALSE(TFrmFastenerEditor::Edit(File, FGroup.get())) << escape;
    EXPECT_DOUBLE_EQ(edited, 8) << escape;
    EXPECT_EQ(Bytes(), before) << escape;
  }
}

TEST_F(FrmFastenerEditorTest, AnEmptyCellOrANonNumberKeepsTheOldValue)
{
  KD_FITTING(true);
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TFrmFastenerEditor*>(w);
    TypeInto(form, 1, 0, "");
    // Typed key by key its beginnings would be numbers: the whole text at once.
    form->ParGrid->item(1, 1)->setText("1,2,3");
    TypeInto(form, 2, 0, "36");
    form->ButtonOK->click();
  });
  EXPECT_TRUE(TFrmFastenerEditor::Edit(File, FGroup.get()));
  EXPECT_EQ(FileHoles(), (std::vector<std::pair<double, double>>{{5, 10}, {36, 12.5}}));
}

TEST_F(FrmFastenerEditorTest, AModelWithoutHolesShowsOneEmptyRowAndOkSavesIt)
{
  KD_FITTING(false);
  std::vector<std::string> cells;
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TFrmFastenerEditor*>(w);
    cells = Cells(*form);
    EXPECT_EQ(form->RowHole(1), nullptr);
    form->ButtonOK->click();
  });
  EXPECT_TRUE(TFrmFastenerEditor::Edit(File, FGroup.get()));
  EXPECT_EQ(cells, (std::vector<std::string>{"D", "H", "", ""}));
  std::string names;
  EXPECT_TRUE(FileHoles(&names).empty());
  EXPECT_EQ(names, "Plate");
}

TEST_F(FrmFastenerEditorTest, TheCurrentCellSelectsItsHoleInTheModel)
{
  KD_FITTING(true);
  TFrmFastenerEditor form(FGroup.get());
  form.LoadFile(File);
  form.show();
  QCoreApplication::processEvents();
  form.ParGrid->setCurrentCell(2, 1);
  EXPECT_TRUE(form.RowHole(2)->IsSelected());
  EXPECT_FALSE(form.RowHole(1)->IsSelected());
  form.ParGrid->setCurrentCell(1, 0);
  EXPECT_TRUE(form.RowHole(1)->IsSelected());
  EXPECT_FALSE(form.RowHole(2)->IsSelected());
  // Tab in the open editor goes on to the next cell, whose editor opens.
  auto* edit = qobject_cast<QLineEdit*>(form.ParGrid->indexWidget(form.ParGrid->model()->index(1, 0)));
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.ParGrid->currentColumn(), 1);
  QStringList open;
  for (QLineEdit* e : form.ParGrid->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible())
      open << e->text();
  EXPECT_EQ(open, QStringList{"10"});
  form.reject();
}

TEST_F(FrmFastenerEditorTest, AFileThatDoesNotOpenIsReportedAndNeverWritten)
{
  if (!NewControl3D(16, 16))
    GTEST_SKIP() << "No OpenGL context on this display";
  std::ofstream(File, std::ios::binary) << "not a model";
  // Any window shown would be closed and counted; the timer ends with the test.
  bool shown = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = true;
      modal->accept();
    }
  });
  closer.start(5);
  EXPECT_THROW(TFrmFastenerEditor::Edit(File, FGroup.get()), E3DError);
  EXPECT_FALSE(shown);
  EXPECT_EQ(Bytes(), "not a model");
  EXPECT_THROW(TFrmFastenerEditor::Edit((Dir / "none.f3d").string(), FGroup.get()), E3DError);
  EXPECT_FALSE(std::filesystem::exists(Dir / "none.f3d"));
}

TEST_F(FrmFastenerEditorTest, AFailedSaveReachesTheCallerAndLeavesTheFile)
{
  KD_FITTING(true);
  const std::string before = Bytes();
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TFrmFastenerEditor*>(w);
    TypeInto(form, 1, 0, "7");
    // The file may no longer be written when OK is pressed.
    ::chmod(File.c_str(), 0444);
    form->ButtonOK->click();
  });
  EXPECT_THROW(TFrmFastenerEditor::Edit(File, FGroup.get()), EFCreateError);
  EXPECT_EQ(Bytes(), before);
  ::chmod(File.c_str(), 0644);
}

} // namespace
