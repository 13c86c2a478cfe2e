#include "widgets/ChildForm.h"

#include "persistence/Library.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TFakeParams : public IDynParameters {
public:
  void ChildWindowActivated() override { Log.push_back("Params.Activated"); }
  std::vector<std::string>& Log;
  explicit TFakeParams(std::vector<std::string>& ALog) : Log(ALog) {}
};

class TFakeMainForm : public IMainForm {
public:
  TFakeMainForm() : Params(std::make_shared<TFakeParams>(Log)) {}
  std::shared_ptr<IDynParameters> GetParams() override
  {
    Log.push_back("GetParams");
    return Params;
  }
  TActionDataStorage* GetDataStorage() override
  {
    Log.push_back("GetDataStorage");
    return Storage;
  }
  void UpdateState() override { Log.push_back("UpdateState"); }
  void AddChild(TCustomChild* Child) override { Log.push_back("AddChild " + std::to_string(Child->UID())); }
  void RemoveChild(TCustomChild* Child) override { Log.push_back("RemoveChild " + std::to_string(Child->UID())); }
  void ChildActivated(TCustomChild*) override { Log.push_back("ChildActivated"); }
  void ChildCaptionChanged(TCustomChild* Child) override
  {
    Log.push_back("ChildCaptionChanged " + Child->windowTitle().toStdString());
  }
  int Progress(int Value) override
  {
    Log.push_back("Progress " + std::to_string(Value));
    return Value * 2;
  }
  void UpdateContent() override { Log.push_back("UpdateContent"); }

  std::vector<std::string> Log;
  std::shared_ptr<TFakeParams> Params;
  TActionDataStorage* Storage = reinterpret_cast<TActionDataStorage*>(0x1000);
};

class TTestChild : public TCustomChild {
public:
  explicit TTestChild(std::shared_ptr<IMainForm> AForm) : TCustomChild(std::move(AForm)) { AfterConstruction(); }

  bool Changed = false;
  bool Closable = true;
  bool SaveResult = true;
  std::vector<std::string>* Saves = nullptr;

  bool GetContentChanged() override { return Changed; }
  bool CanBeClosed() override { return Closable; }
  bool SaveToFile(bool SaveAs, const std::string&) override
  {
    if (Saves != nullptr)
      Saves->push_back(SaveAs ? "SaveAs" : "Save");
    return SaveResult;
  }
  void MakeAutosave() override {}
  void InsertFragment() override {}
  void UpdateSettings() override { Note("UpdateSettings"); }
  void MakePopupItems() override { Note("MakePopupItems"); }
  void UpdateHint() override { Note("UpdateHint"); }
  void DoDeactivate() override { Note("DoDeactivate"); }

private:
  // The fake main form's log, once the base constructor has handed it out.
  void Note(const char* What)
  {
    auto* Main = dynamic_cast<TFakeMainForm*>(&MainForm());
    Main->Log.push_back(What);
  }
};

class ChildFormTest : public ::testing::Test {
protected:
  void SetUp() override { Main = std::make_shared<TFakeMainForm>(); }

  // Closes the window and answers whether it is gone.
  bool CloseAndCheckDeleted(TTestChild* Child)
  {
    QPointer<TTestChild> Guard = Child;
    Child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Guard.isNull();
  }

  std::shared_ptr<TFakeMainForm> Main;
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(ChildFormTest, CreationAndDestructionTalkToTheMainForm)
{
  auto* Child = new TTestChild(Main);
  EXPECT_EQ(Child->DataStorage(), Main->Storage);
  EXPECT_EQ(Child->Params(), Main->Params);
  EXPECT_EQ(Child->DrawingInfo().GetName(), "DrawingInfo");
  const std::string Id = std::to_string(Child->UID());
  EXPECT_EQ(Main->Log, (std::vector<std::string>{"GetParams", "GetDataStorage", "UpdateState", "Params.Activated",
                                                 "UpdateHint", "AddChild " + Id, "UpdateSettings", "MakePopupItems"}));
  Main->Log.clear();
  EXPECT_TRUE(CloseAndCheckDeleted(Child));
  EXPECT_EQ(Main->Log, (std::vector<std::string>{"DoDeactivate", "RemoveChild " + Id, "UpdateState"}));
  EXPECT_TRUE(Answerer.Messages.empty());
}

TEST_F(ChildFormTest, WindowNumbersCountUpThroughTheProcess)
{
  auto* First = new TTestChild(Main);
  auto* Second = new TTestChild(Main);
  EXPECT_EQ(Second->UID(), First->UID() + 1);
  const uint32_t Next = Second->UID() + 1;
  EXPECT_TRUE(CloseAndCheckDeleted(First));
  EXPECT_TRUE(CloseAndCheckDeleted(Second));
  auto* Third = new TTestChild(Main);
  EXPECT_EQ(Third->UID(), Next);
  delete Third; // without closing: still unregisters
  EXPECT_EQ(Main->Log.back(), "UpdateState");
  EXPECT_EQ(Main->Log[Main->Log.size() - 2], "RemoveChild " + std::to_string(Next));
}

TEST_F(ChildFormTest, WindowThatCannotBeClosedStaysWithoutAQuestion)
{
  auto* Child = new TTestChild(Main);
  Child->Changed = true;
  Child->Closable = false;
  EXPECT_FALSE(CloseAndCheckDeleted(Child));
  EXPECT_TRUE(Answerer.Messages.empty());
  Child->Closable = true;
  Child->Changed = false;
  EXPECT_TRUE(CloseAndCheckDeleted(Child));
}

struct TCloseCase {
  const char* Label;
  const char* FileName;
  int Answer;
  bool SaveResult;
  bool Closed;
  const char* Saved; // "" none
  friend void PrintTo(const TCloseCase& C, std::ostream* Out) { *Out << C.Label; }
};

class ChildCloseTest : public ChildFormTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(ChildCloseTest, ChangedWindowAsksWhetherToSave)
{
  const TCloseCase& C = GetParam();
  auto* Child = new TTestChild(Main);
  std::vector<std::string> Saves;
  Child->Saves = &Saves;
  Child->setWindowTitle("Шкаф.b3d");
  Child->SetFileName(C.FileName);
  Child->Changed = true;
  Child->SaveResult = C.SaveResult;
  Answerer.AnswerMessage(C.Answer);
  const QPointer<TTestChild> Guard = Child;
  EXPECT_EQ(CloseAndCheckDeleted(Child), C.Closed);
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  const TMessageRequest& Q = Answerer.Messages[0];
  EXPECT_EQ(Q.DlgType, mtConfirmation);
  std::vector<int> Buttons;
  for (const TDialogButton& B : Q.Buttons)
    Buttons.push_back(B.Result);
  const std::string Library = ExtractLibFileName(C.FileName);
  if (!Library.empty()) {
    EXPECT_EQ(Q.Text, "Файл \"Шкаф.b3d\" открыт из библиотеки " + Library + " \r\nСохранить?");
    EXPECT_EQ(Buttons, (std::vector<int>{mrSave, mrNo, mrCancel, mrSaveAs}));
  } else {
    EXPECT_EQ(Q.Text, "Сохранить изменения в файле \"Шкаф.b3d\"?");
    EXPECT_EQ(Buttons, (std::vector<int>{mrSave, mrNo, mrCancel}));
  }
  if (*C.Saved != 0)
    EXPECT_EQ(Saves, std::vector<std::string>{C.Saved});
  else
    EXPECT_TRUE(Saves.empty());
  delete Guard.data();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChildCloseTest,
    ::testing::Values(TCloseCase{"PlainNo", "/docs/Шкаф.b3d", mrNo, true, true, ""},
                      TCloseCase{"PlainCancel", "/docs/Шкаф.b3d", mrCancel, true, false, ""},
                      TCloseCase{"PlainSave", "/docs/Шкаф.b3d", mrSave, true, true, "Save"},
                      TCloseCase{"PlainSaveFails", "/docs/Шкаф.b3d", mrSave, false, false, "Save"},
                      TCloseCase{"LibrarySaveAs", "/libs/Set.bln\\\\Doors\\Шкаф.b3d", mrSaveAs, true, true, "SaveAs"},
                      TCloseCase{"LibrarySaveAsFails", "/libs/Set.bln\\\\Шкаф.b3d", mrSaveAs, false, false, "SaveAs"},
                      TCloseCase{"LibraryNo", "/libs/Set.bln\\\\Шкаф.b3d", mrNo, true, true, ""}),
    [](const auto& Info) { return std::string(Info.param.Label); });

TEST_F(ChildFormTest, CaptionProgressAndContentGoToTheMainForm)
{
  auto* Child = new TTestChild(Main);
  Main->Log.clear();
  Child->setWindowTitle("Новый");
  EXPECT_EQ(Main->Log, (std::vector<std::string>{"ChildCaptionChanged Новый"}));
  EXPECT_EQ(Child->DoProgress(21), 42);
  Child->UpdateContent(); // no host assigned: nothing
  MainFormInterface = Main;
  Child->UpdateContent();
  MainFormInterface.reset();
  EXPECT_EQ(Main->Log.back(), "UpdateContent");
  EXPECT_EQ(std::count(Main->Log.begin(), Main->Log.end(), "UpdateContent"), 1);
  delete Child;
}
