// Sample documents shared by the tests, the committed fuzz corpus and the benchmarks.
#pragma once

#include "persistence/XBSDoc.h"

#include <zlib.h>

#include <cstdint>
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

// A compressed document of Megabytes / 16 data nodes of 16 MB zeros and one node of Noise
// bytes that do not compress, packed at zlib's best level. The zeros go to zlib in
// pieces, so that a body far beyond what a reader accepts needs no memory of its size.
inline std::string PackedZeroDocument(int Megabytes, size_t Noise)
{
  const auto le = [](std::string& S, uint32_t V) {
    for (int i = 0; i < 4; ++i)
      S += static_cast<char>(V >> (8 * i));
  };
  // Name index (none), child count and tag of a node.
  const auto node = [&](std::string& S, uint32_t Children, char Tag) {
    le(S, 0xFFFFFFFFu);
    le(S, Children);
    S += Tag;
  };
  z_stream z{};
  deflateInit(&z, 9);
  std::string packed("\x01\x00\x00\xFF\x01", 5);
  const auto feed = [&](const std::string& Bytes, int Flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Bytes.data()));
    z.avail_in = static_cast<uInt>(Bytes.size());
    char out[1 << 16];
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, Flush);
      packed.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  };
  const int blocks = Megabytes / 16;
  std::string head;
  le(head, 1); // one name in the table: the root's empty one
  le(head, 0);
  node(head, static_cast<uint32_t>(blocks + 1), 0);
  feed(head, Z_NO_FLUSH);
  const std::string zeros(1u << 20, '\0');
  for (int i = 0; i < blocks; ++i) {
    std::string data;
    node(data, 0, 7);
    le(data, 16u << 20);
    feed(data, Z_NO_FLUSH);
    for (int k = 0; k < 16; ++k)
      feed(zeros, Z_NO_FLUSH);
  }
  std::string noise;
  node(noise, 0, 7);
  le(noise, static_cast<uint32_t>(Noise));
  uint32_t x = 12345;
  for (size_t i = 0; i < Noise; ++i)
    noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  feed(noise, Z_FINISH);
  deflateEnd(&z);
  return packed;
}
