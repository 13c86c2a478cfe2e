// An estimate library of the test's own: its estimate answers parts, containers and
// the items added by hand with given exchange texts and keeps what it was asked.
#pragma once

#include "furniture/ModelFile.h"
#include "kernel3d/Designer3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"
#include "settings/MakerLibraries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An estimate that answers every part with Part and every container with Container,
// and counts what it is asked.
class TFakeEstimate : public IEstimate {
public:
  void LoadModel(std::shared_ptr<TStream>) override {}
  void Close() override { ++Closed; }
  bool Calculate() override { return true; }
  std::shared_ptr<ISpecificSheet> GetOperationsSheet(const std::string&) override { return nullptr; }
  void SetServices(std::shared_ptr<IEstimateServices>) override {}
  // Counted before the model is read, so a question whose model has no ModelInfo still raises
  // Parts, though it adds no entry to Asks.
  std::string EstimateObject(std::shared_ptr<TStream> Model) override
  {
    ++Parts;
    Record(*Model, false);
    return Part;
  }
  std::string EstimateContainer(std::shared_ptr<TStream> Model) override
  {
    ++Containers;
    Record(*Model, true);
    return Container;
  }

  // What one question held: the listed objects' names and counts.
  struct TAsk {
    bool Container = false;
    std::string Root, EstimateData, Article;
    // Names and Counts run in parallel: index i of both belongs to the same ObjectInfo node, so
    // two objects counted 2 and 1 give Counts {2, 1}.
    std::vector<std::string> Names;
    std::vector<int> Counts;
    bool Holes = false;
    int SavedObjects = 0;
  };
  // Part and container questions share this list in the order they were asked; TAsk::Container
  // tells them apart.
  std::vector<TAsk> Asks;
  std::string EstimateAddedItems(const std::string& Data) override
  {
    AddedData = Data;
    return Added;
  }

  // The test sets the first three as replies; AddedData keeps only the data of the latest
  // EstimateAddedItems call.
  std::string Part, Container, Added, AddedData;
  int Parts = 0, Containers = 0, Closed = 0;

private:
  TDesigner3D FDS;
  // Reads the model back from the stream and files what it held as one TAsk. Without ModelInfo the
  // test is marked failed, but the call returns normally and the caller still gets its reply.
  void Record(TStream& Model, bool Container)
  {
    TXBS3DFile doc(&FDS);
    doc.LoadFromStream(Model);
    TAsk ask;
    ask.Container = Container;
    ask.Root = doc.GetName();
    const TXBSNode* info = doc.FindNode("ModelInfo");
    EXPECT_NE(info, nullptr);
    if (!info)
      return;
    // The marker lets a test tell an absent EstimateData node from one stored with an empty text.
    ask.EstimateData = info->FindNode("EstimateData") ? info->ReadString("EstimateData") : "(none)";
    ask.Article = info->ReadString("FurnInfoName");
    for (int i = 0; i < info->Count(); ++i) {
      const TXBSNode* o = info->Nodes(i);
      // EstimateData is looked up among these same children, so nodes of other names have to be
      // passed over.
      if (o->GetName() != "ObjectInfo")
        continue;
      ask.Names.push_back(o->ReadString("ObjectFullName"));
      ask.Counts.push_back(o->ReadInteger("PositionCount"));
      // One drilled object is enough to set this for the whole question.
      ask.Holes = ask.Holes || o->FindNode("DrilledHoleList") != nullptr;
    }
    if (const TXBSNode* model = doc.FindNode("Model"))
      ask.SavedObjects = model->Count();
    Asks.push_back(std::move(ask));
  }
};

class TFakeLibraries : public IMakerLibraries {
public:
  void InitializeFurn() override {}
  void FinalizeFurn() override {}
  void InitializeBase() override {}
  void FinalizeBase() override {}
  void RunEstimate(std::shared_ptr<IEstimate>& Estimate, const TMakerCallContext&) override
  {
    // A test that resets Estimate_ gets the failed connection; the caller's pointer is then left
    // as it was.
    if (!Estimate_)
      throw EMakerLibraryError("Ошибка подключения библиотеки Skarno.dll");
    // Every run hands out the same object, so counters and Asks add up across runs and the test
    // can read them through Estimate_.
    Estimate = Estimate_;
  }
  void InitPluvetDll(std::shared_ptr<IPluvetDll>&, const TMakerCallContext&) override {}
  bool ShowFormOpenBase(const TMakerCallContext&, std::string&) override { return false; }
  void GetCutName(std::string&, const TMakerCallContext&) override {}
  void GetPocketName(std::string&, const TMakerCallContext&) override {}

  std::shared_ptr<TFakeEstimate> Estimate_ = std::make_shared<TFakeEstimate>();
};
