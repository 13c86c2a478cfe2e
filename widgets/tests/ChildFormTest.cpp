/*
 * Checks the life of a child window against a fake main form that records each call it receives.
 * The windows are created on the heap and go either through a close followed by the deferred
 * deletions or through a plain delete, so whatever is checked afterwards is kept in the host, in
 * the test or in the answerer. Messages to the user are answered and recorded by TDialogAnswerer.
 * The parameterized suite runs one closing scenario over a table of file names, answers and save
 * results.
 */
#include "widgets/ChildForm.h"

#include "persistence/Library.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"
#include "services/tests/NullDynParameters.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class TFakeParams : public TNullDynParameters {
public:
  void ChildWindowActivated() override { ++Activations; }
  int Activations = 0;
};

// A host that keeps the windows registered with it and counts what it was told.
class TFakeMainForm : public IMainForm {
public:
  std::shared_ptr<IDynParameters> GetParams() override { return Params; }
  TActionDataStorage* GetDataStorage() override { return Storage; }
  void UpdateState() override
  {
    ++StateUpdates;
    // Remembers how many windows were registered at this moment, which lets a test prove that
    // removal came before the last update.
    WindowsAtLastUpdate = Windows.size();
  }
  void AddChild(TCustomChild* Child) override
  {
    Windows.push_back(Child);
    ++Added[Child];
  }
  void RemoveChild(TCustomChild* Child) override
  {
    Windows.erase(std::remove(Windows.begin(), Windows.end(), Child), Windows.end());
    ++Removed[Child];
  }
  void ChildActivated(TCustomChild* Child) override { Activated.push_back(Child); }
  void ChildCaptionChanged(TCustomChild* Child) override { Captions.push_back(Child->windowTitle().toStdString()); }
  int Progress(int Value) override
  {
    Progresses.push_back(Value);
    // Doubled so that a test can tell the host's answer from the value passed in.
    return Value * 2;
  }
  void UpdateContent() override { ++ContentUpdates; }

  bool Holds(const TCustomChild* Child) const
  {
    // Exactly one entry: a window registered twice fails this as well as a missing one.
    return std::count(Windows.begin(), Windows.end(), Child) == 1;
  }

  std::shared_ptr<TFakeParams> Params = std::make_shared<TFakeParams>();
  // An invented address that is only compared; nothing here may dereference it.
  TActionDataStorage* Storage = reinterpret_cast<TActionDataStorage*>(0x1000);
  std::vector<const TCustomChild*> Windows;
  // Keyed by address, so the counts can still be read after the window is deleted.
  std::map<const TCustomChild*, int> Added;
  std::map<const TCustomChild*, int> Removed;
  std::vector<const TCustomChild*> Activated;
  std::vector<std::string> Captions;
  std::vector<int> Progresses;
  int StateUpdates = 0;
  size_t WindowsAtLastUpdate = 0;
  int ContentUpdates = 0;
  int Deactivations = 0; // counted by the windows, which are gone when it is read
};

class TTestChild : public TCustomChild {
public:
  explicit TTestChild(std::shared_ptr<TFakeMainForm> AForm) : TCustomChild(AForm), FHost(*AForm)
  {
    // Called from this constructor because virtual calls now reach the overrides below. During the
    // base constructor they would not, and the counters would not be initialized yet.
    AfterConstruction();
  }

  bool Changed = false;
  bool Closable = true;
  bool SaveResult = true;
  // The vector belongs to the test, since a successful close deletes the window together with its
  // fields. With null, saves are not recorded.
  std::vector<std::string>* Saves = nullptr; // outlives the window
  int SettingsApplied = 0;
  bool RegisteredWhenSettingsApplied = false;
  int PopupBuilds = 0;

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
  void UpdateSettings() override
  {
    ++SettingsApplied;
    // Taken during the call itself; a check after construction could not show which came first,
    // registration or settings.
    RegisteredWhenSettingsApplied = FHost.Holds(this);
  }
  void MakePopupItems() override { ++PopupBuilds; }
  void DoDeactivate() override { ++FHost.Deactivations; }

private:
  // A plain reference that does not keep the host alive: the host must outlive the window,
  // DoDeactivate included.
  TFakeMainForm& FHost;
};

class ChildFormTest : public ::testing::Test {
protected:
  // Closes the window and answers whether it is gone.
  static bool CloseAndCheckDeleted(TTestChild* Child)
  {
    // QPointer turns null when the object is destroyed, so the answer needs no access to the
    // deleted window.
    QPointer<TTestChild> Guard = Child;
    Child->close();
    // No event loop runs in the test, so a deletion postponed by the close has to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Guard.isNull();
  }

  std::shared_ptr<TFakeMainForm> Main = std::make_shared<TFakeMainForm>();
  // Stands in for the user: it supplies the answers to messages and keeps the requests for
  // checking.
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(ChildFormTest, NewWindowIsRegisteredOnceWithWhatTheMainFormGives)
{
  auto* Child = new TTestChild(Main);
  EXPECT_TRUE(Main->Holds(Child));
  EXPECT_EQ(Main->Added[Child], 1);
  EXPECT_EQ(Child->DataStorage(), Main->Storage);
  EXPECT_EQ(Child->Params(), Main->Params);
  EXPECT_EQ(&Child->MainForm(), Main.get());
  EXPECT_EQ(Child->DrawingInfo().GetName(), "DrawingInfo");
  // Creation activates the window: the host and its parameter panel hear of it.
  EXPECT_EQ(Main->Params->Activations, 1);
  // Only a lower bound: creation may update the host more than once.
  EXPECT_GE(Main->StateUpdates, 1);
  // The settings are applied to a registered window, once; the pop-up items built once.
  EXPECT_EQ(Child->SettingsApplied, 1);
  EXPECT_TRUE(Child->RegisteredWhenSettingsApplied);
  EXPECT_EQ(Child->PopupBuilds, 1);
  Child->AfterConstruction(); // a second call changes nothing
  EXPECT_EQ(Main->Added[Child], 1);
  EXPECT_EQ(Child->SettingsApplied, 1);
  // The test owns a window it does not close and deletes it while the host is still there.
  delete Child;
}

TEST_F(ChildFormTest, ClosedWindowLeavesTheMainFormOnceBeforeItUpdates)
{
  auto* Child = new TTestChild(Main);
  // Kept as a lookup key only. After the close it points to no object and must not be
  // dereferenced.
  const TCustomChild* Id = Child;
  // Creation has already caused updates, so the close is measured against this count.
  const int UpdatesBefore = Main->StateUpdates;
  EXPECT_TRUE(CloseAndCheckDeleted(Child));
  EXPECT_TRUE(Main->Windows.empty());
  EXPECT_EQ(Main->Removed[Id], 1);
  EXPECT_EQ(Main->Deactivations, 1);
  // The host updates its state once the window is gone, not while it still holds it.
  EXPECT_GT(Main->StateUpdates, UpdatesBefore);
  EXPECT_EQ(Main->WindowsAtLastUpdate, 0u);
  // Changed is false by default, and an unchanged window closes without a question.
  EXPECT_TRUE(Answerer.Messages.empty());
}

TEST_F(ChildFormTest, WindowDeletedWithoutClosingStillLeavesOnce)
{
  auto* Child = new TTestChild(Main);
  const TCustomChild* Id = Child;
  // This goes round the close path, so the removal has to come from destruction itself.
  delete Child;
  EXPECT_TRUE(Main->Windows.empty());
  EXPECT_EQ(Main->Removed[Id], 1);
  EXPECT_EQ(Main->WindowsAtLastUpdate, 0u);
}

TEST_F(ChildFormTest, WindowNumbersCountUpThroughTheProcess)
{
  auto* First = new TTestChild(Main);
  auto* Second = new TTestChild(Main);
  EXPECT_EQ(Second->UID(), First->UID() + 1);
  // Worked out before the windows close: the third window must get this number, which shows that
  // closing does not free numbers for reuse.
  const uint32_t Next = Second->UID() + 1;
  EXPECT_TRUE(CloseAndCheckDeleted(First));
  EXPECT_TRUE(CloseAndCheckDeleted(Second));
  auto* Third = new TTestChild(Main);
  EXPECT_EQ(Third->UID(), Next);
  // The count equals the newest number. Comparing with Next and not a constant keeps the test
  // independent of windows created by earlier tests.
  EXPECT_EQ(TCustomChild::CreatedCount(), Next);
  delete Third;
}

TEST_F(ChildFormTest, WindowThatCannotBeClosedStaysWithoutAQuestion)
{
  auto* Child = new TTestChild(Main);
  std::vector<std::string> Saves;
  Child->Saves = &Saves;
  // With changed content a save question would be due, so the empty message list shows that
  // CanBeClosed refuses before anything is asked.
  Child->Changed = true;
  Child->Closable = false;
  EXPECT_FALSE(CloseAndCheckDeleted(Child));
  EXPECT_TRUE(Answerer.Messages.empty());
  EXPECT_TRUE(Main->Holds(Child));
  EXPECT_TRUE(Saves.empty());
  // Both flags are turned so that the second close needs no answer and the window is cleaned up.
  Child->Closable = true;
  Child->Changed = false;
  EXPECT_TRUE(CloseAndCheckDeleted(Child));
  EXPECT_TRUE(Main->Windows.empty());
}

// One closing scenario: the file name and the user's answer go in, with the result SaveToFile is
// to return; Closed and Saved are what is expected.
struct TCloseCase {
  const char* Label;
  const char* FileName;
  int Answer;
  bool SaveResult;
  bool Closed;
  const char* Saved; // "" none
  // Found by GoogleTest through argument-dependent lookup, so a failure prints the label instead
  // of the bytes of the struct.
  friend void PrintTo(const TCloseCase& C, std::ostream* Out) { *Out << C.Label; }
};

class ChildCloseTest : public ChildFormTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(ChildCloseTest, ChangedWindowAsksWhetherToSave)
{
  const TCloseCase& C = GetParam();
  auto* Child = new TTestChild(Main);
  std::vector<std::string> Saves;
  Child->Saves = &Saves;
  // The question quotes this title and not the path given to SetFileName, which matters for the
  // expected texts below.
  Child->setWindowTitle("Шкаф.b3d");
  Child->SetFileName(C.FileName);
  Child->Changed = true;
  Child->SaveResult = C.SaveResult;
  // The answer must be waiting before the close, because the question is put while close() is
  // running.
  Answerer.AnswerMessage(C.Answer);
  const QPointer<TTestChild> Guard = Child;
  EXPECT_EQ(CloseAndCheckDeleted(Child), C.Closed);
  // A refused close keeps the window and its place with the main form.
  EXPECT_EQ(Main->Holds(Child), !C.Closed);
  // ASSERT and not EXPECT: the next line indexes the first message and must not run when there is
  // none.
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  const TMessageRequest& Q = Answerer.Messages[0];
  EXPECT_EQ(Q.DlgType, mtConfirmation);
  std::vector<int> Buttons;
  for (const TDialogButton& B : Q.Buttons)
    Buttons.push_back(B.Result);
  // Decides which question is expected. A library name adds the Save As button and the library to
  // the text; an empty one means the plain question with three buttons.
  const std::string Library = ExtractLibFileName(C.FileName);
  if (!Library.empty()) {
    EXPECT_EQ(Q.Text, "Файл \"Шкаф.b3d\" открыт из библиотеки " + Library + " \r\nСохранить?");
    // The order of the buttons is checked too, not just which ones are present.
    EXPECT_EQ(Buttons, (std::vector<int>{mrSave, mrNo, mrCancel, mrSaveAs}));
  } else {
    EXPECT_EQ(Q.Text, "Сохранить изменения в файле \"Шкаф.b3d\"?");
    EXPECT_EQ(Buttons, (std::vector<int>{mrSave, mrNo, mrCancel}));
  }
  // The attempt is recorded even when it fails. In PlainSaveFails the answer mrSave calls
  // SaveToFile, which returns false: Saves holds one "Save" and the window stays open.
  if (*C.Saved != 0)
    EXPECT_EQ(Saves, std::vector<std::string>{C.Saved});
  else
    EXPECT_TRUE(Saves.empty());
  // Removes the window when the close was refused. After a successful close the pointer is null
  // and delete does nothing.
  delete Guard.data();
}

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores. Both refusals to close are covered: the cancel answer and a save that fails.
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

TEST_F(ChildFormTest, CaptionActivationAndProgressGoToTheWindowsMainForm)
{
  auto* Child = new TTestChild(Main);
  Child->setWindowTitle("Новый");
  // Exactly one caption: creating the window has reported none, and setting the title reports
  // once.
  EXPECT_EQ(Main->Captions, std::vector<std::string>{"Новый"});
  // Activation is sent as an event directly to the window, so the test does not depend on a window
  // system giving it the focus.
  QEvent Activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(Child, &Activate);
  EXPECT_EQ(Main->Activated, std::vector<const TCustomChild*>{Child});
  // 21 goes to the host, which returns 21 * 2 = 42, so both the argument and the returned value
  // are seen to pass through.
  EXPECT_EQ(Child->DoProgress(21), 42);
  EXPECT_EQ(Main->Progresses, std::vector<int>{21});
  delete Child;
}

TEST_F(ChildFormTest, ContentUpdatesGoToTheHostOfTheProcess)
{
  auto* Child = new TTestChild(Main);
  Child->UpdateContent(); // no host assigned: nothing happens
  // A second host, separate from the one the window was created with, shows which of the two
  // receives the update.
  auto Host = std::make_shared<TFakeMainForm>();
  SetMainFormInterface(Host);
  Child->UpdateContent();
  // The host is process-wide state: it is cleared before the checks so that later tests start
  // without one.
  SetMainFormInterface(nullptr);
  EXPECT_EQ(Host->ContentUpdates, 1);
  // The window's own main form must hear nothing, although the window is registered there.
  EXPECT_EQ(Main->ContentUpdates, 0);
  delete Child;
}
