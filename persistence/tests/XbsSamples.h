// Sample documents shared by the tests, the committed fuzz corpus and the benchmarks.
#pragma once

#include "persistence/XBSDoc.h"

#include <string>

// Every kind of node, several levels, names used more than once, one unused name and a
// text of LongText characters.
inline void FillRichDocument(TXBSDoc& Doc, size_t LongText = 70000)
{
  Doc.SetName("Library");
  TXBSNode* box = Doc.NodeNew("Box");
  box->WriteString("Name", "\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 \xD1\x8F\xD1\x89\xD0\xB8\xD0\xBA");
  box->WriteFloat("OffsetTop", 16);
  box->WriteInteger("Count", 300);
  box->WriteInteger("Small", 7);
  box->WriteBool("Flag", true);
  box->WriteBool("Off", false, true);
  box->WriteDateTime("When", 45123.5);
  const uint8_t data[] = {0, 1, 2, 254, 255};
  box->WriteData("Blob", data, sizeof data);
  box->NodeNew("")->SetAsString("");
  box->NodeNew("Null")->SetValue(TVariant::Null());
  TXBSNode* deep = box;
  for (int i = 0; i < 20; ++i)
    deep = deep->NodeNew("Level");
  deep->SetAsFloat(-1e-300);
  Doc.NodeNew("Box")->WriteString("Name", std::string(LongText, 'z'));
  Doc.NodeNew("Unused")->SetName("");
}

// A document of about TargetBytes bytes when saved plainly: parts with numbers, names
// and text, like a model file.
inline void FillLargeDocument(TXBSDoc& Doc, size_t TargetBytes)
{
  Doc.SetName("Model");
  size_t approx = 0;
  for (int i = 0; approx < TargetBytes; ++i) {
    TXBSNode* part = Doc.NodeNew("Part");
    part->WriteString("Name", "Panel " + std::to_string(i));
    part->WriteInteger("Id", i + 1000);
    part->WriteFloat("Thickness", 16 + (i % 7) * 0.5);
    part->WriteBool("Visible", (i % 3) != 0);
    TXBSNode* pos = part->NodeNew("Position");
    pos->WriteFloat("x", i * 1.5);
    pos->WriteFloat("y", i * -0.25);
    pos->WriteFloat("z", 100.0 / (i + 1));
    double matrix[16];
    for (int k = 0; k < 16; ++k)
      matrix[k] = (k % 5 == 0) ? 1.0 : i * 0.001 * k;
    part->WriteData("Matrix", matrix, sizeof matrix);
    approx += 9 * 11 + 30 + 8 * 6 + 128 + 5 + 4 + 1;
  }
}
