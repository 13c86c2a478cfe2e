// Pieces of a project's delivery list that stand on their own: every model's parts and
// assemblies grouped under a heading of its own, with optional tables describing the
// project first. The run itself is TDrawingMaker::MakeDeliveryList (DrawingMaker.h).
#pragma once

#include "drawings/maker/DrawingMaker.h"

#include <string>
#include <vector>

class TProjectFile;

// One model of the project, in project order.
struct TTableHeader {
  std::string Path;
  std::string Name;
  std::string Sign;
  int Count = 0;
  int CountTable = 0;
};

// The caption and header lines of the delivery tables from the models that own them
// (model k owns the next CountTable tables); the material column shown once per run
// of equal materials unless isDrawMaterial.
void SetDeliveryHeaders(TSpecificTableList& Tables, const std::vector<TTableHeader>& Models,
                        const std::string& ProjectName, const std::string& ProjectOrder, bool isDrawMaterial);
// The project's information tables (one per project node) and its structure table,
// put in front of the delivery tables.
void AddProjectTables(TSpecificTableList& Tables, TProjectFile& Project, const std::string& ProjectName);
// "Комплектовочная ведомость_<project>"; an empty project name is "Проект без имени".
std::string DeliveryListText(const std::string& ProjectName);
