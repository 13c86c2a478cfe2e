// Golden sheets: the drawset tool makes the whole set of two fixture models (the cabinet
// of CabinetModel.h and the carcass of CarcassModel.h) as a user runs it, and every sheet
// file it wrote is read back by our sheet reader and dumped as text: each element with its
// kind, view, layer and enclosing blocks, its coordinates rounded to 0.01 mm, every text
// and every dimension's value. The lines of a sheet are sorted, so the dump does not hang
// on the order the drawers happen to add elements in. Each dump must equal its file in
// drawings/tests/golden/<model>/; a mismatch prints a diff. Beside the dumps, the size and
// a digest of every written file pin its bytes (written-files.list).
//
// When a change of the drawings is meant, write the new dumps and review them with git:
//   tools/update_golden_sheets.sh
// (it builds the tools and runs this test with KD_UPDATE_GOLDEN=1, which writes the dumps
// into the source tree instead of comparing).
#include "drawings/tests/CabinetModel.h"
#include "drawings/tests/CarcassModel.h"
#include "drawings/tests/OutputFiles.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "furniture/RegisterFurnitureClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using output_files::FileText;
using output_files::Quoted;
using output_files::RunCommand;

// A length rounded to 0.01 mm; a negative zero is written as zero.
std::string Num(double V)
{
  if (!std::isfinite(V))
    return "nan";
  double r = std::round(V * 100) / 100;
  if (r == 0)
    r = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  return buf;
}

std::string P(const Pnt& A) { return Num(A.xp) + " " + Num(A.yp); }

// A text quoted, its line breaks shown.
std::string Q(const std::string& S)
{
  std::string out = "\"";
  for (char c : S)
    out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : c == '"' ? std::string("\\\"") : std::string(1, c);
  return out + "\"";
}

std::string Style(const TElement& E)
{
  std::string s = " type " + std::to_string(E.tipl);
  if (E.tolst >= 0)
    s += " width " + Num(E.tolst);
  char colour[32];
  std::snprintf(colour, sizeof colour, " colour %s%06X", E.ColorEl.PoSloy ? "layer/" : "",
                unsigned(E.ColorEl.Color) & 0xFFFFFFu);
  return s + colour + (E.widim ? "" : " hidden");
}

// One line per element of B under Path, composites followed by their inner elements
// under a longer path.
void DumpBuffer(const TOblBufer& B, const std::string& Path, std::vector<std::string>& Lines)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    std::string line, inner;
    if (auto* l = dynamic_cast<TLin*>(e)) {
      // Which end comes first depends on the order the hidden-line pieces were joined in.
      Pnt a = l->Tli.pl1, b = l->Tli.pl2;
      if (P(b) < P(a))
        std::swap(a, b);
      line = "line " + P(a) + " " + P(b) + Style(*e);
    } else if (auto* c = dynamic_cast<TOkr*>(e)) {
      line = "circle " + P(c->TOk.pl1) + " r " + Num(c->TOk.RO) + Style(*e);
    } else if (auto* d = dynamic_cast<TDug*>(e)) {
      line = "arc " + P(d->Tdu.pl1) + " " + P(d->Tdu.pl2) + " centre " + P(d->Tdu.pl3) +
             (d->Tdu.ORN ? " ccw" : " cw") + Style(*e);
    } else if (auto* t = dynamic_cast<TText*>(e)) {
      const StrTxtNew& x = t->Tte;
      line = "text " + Q(x.txt) + " at " + P(x.tp) + " height " + Num(x.hsim) + " angle " + Num(x.nakstr) +
             " width " + Num(x.sug) +
             " font " + Q(x.FontName) + " place " + std::to_string(x.gde_tp) + " mirror " + std::to_string(x.zerk) +
             Style(*e);
    } else if (auto* p = dynamic_cast<TPnt*>(e)) {
      line = "point " + P(p->Tp);
    } else if (auto* r = dynamic_cast<TRazmer*>(e)) {
      line = "dimension " + Num(r->Zna) + " kind " + std::to_string(r->tiprazm) + "/" + std::to_string(r->podtip) +
             " before " + Q(r->txtdo) + " after " + Q(r->txtpo) + " under " + Q(r->txtpod) + " tolerance " +
             Num(r->vd) + " " + Num(r->nd) + " grade " + Q(r->Kw);
      inner = "dimension " + Num(r->Zna);
    } else if (auto* s = dynamic_cast<TSpecznak*>(e)) {
      line = "sign " + std::to_string(s->nomspc) + " at " + P(s->Tp);
      inner = "sign " + std::to_string(s->nomspc);
    } else if (auto* b = dynamic_cast<TBlock*>(e)) {
      line = "block " + Q(b->zagolowok);
      inner = "block " + Q(b->zagolowok);
    } else if (auto* h = dynamic_cast<TStrih*>(e)) {
      line = "hatch " + std::to_string(h->tips) + " step " + Num(h->steps) + " angle " + std::to_string(h->naks);
      inner = "hatch";
    } else if (auto* st = dynamic_cast<TStamp*>(e)) {
      line = "title block " + std::to_string(st->tip_stampa) + " format " + std::to_string(st->nomf) + "x" +
             std::to_string(st->kratf) + " " + Num(st->Width) + " " + Num(st->Height);
      inner = "title block";
    } else if (auto* sp = dynamic_cast<TSplain*>(e)) {
      line = "spline " + std::to_string(sp->tipspl);
      for (int k = 0; k < sp->countspl && k < MaxSplinePoints; ++k)
        line += " " + Num(sp->masx[size_t(k)]) + " " + Num(sp->masy[size_t(k)]);
      inner = "spline";
    } else {
      line = "element " + std::to_string(e->nom);
      inner = "element " + std::to_string(e->nom);
    }
    Lines.push_back(Path + " | " + line);
    if (TOblBufer* in = e->Inner())
      DumpBuffer(*in, Path + " / " + inner, Lines);
  }
}

// The dump of one sheet: what the sheet's document says of itself, its views and layers,
// then the sorted lines of the elements.
std::string DumpSheet(TOblOkn& Doc)
{
  std::ostringstream out;
  out << "article " << Q(Doc.SaveNameIzdelie) << " order " << Q(Doc.SaveNameZakaz) << " code "
      << Q(Doc.SaveKodIsdelie) << "\n";
  if (const TListStamp* list = Doc.ListStampOkn.get()) {
    out << "sheet format " << int(list->Nomf) << "x" << int(list->Kratf) << " orientation " << int(list->Orienf)
        << " title block " << list->NomerStamp << "\n";
    for (size_t i = 0; i < list->Cells.size(); ++i)
      for (const std::string& s : list->Cells[i]->s)
        if (!s.empty())
          out << "cell " << i << " " << Q(s) << "\n";
  }
  std::vector<std::string> lines;
  for (int v = 0; v < Doc.Count(); ++v) {
    const TOblWid& view = *Doc.Items(v);
    out << "view " << v << " " << Q(view.ImjW) << " scale " << Num(view.MstbW) << " at " << Num(view.XskW) << " "
        << Num(view.YskW) << "\n";
    for (int l = 0; l < view.Count(); ++l) {
      const TOblBufer& layer = *view.Items(l);
      out << "layer " << v << "." << l << " " << Q(layer.ImjS) << " number " << layer.Nomsl << " elements "
          << layer.Count() << "\n";
      DumpBuffer(layer, std::to_string(v) + "." + std::to_string(l), lines);
    }
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines)
    out << l << "\n";
  return out.str();
}

// The sheet file read back and dumped; empty when it does not read.
std::string DumpSheetFile(const fs::path& File)
{
  std::string dump;
  if (!output_files::ReadSheetFile(File, [&dump](TOblOkn& Doc) { dump = DumpSheet(Doc); }))
    dump.clear();
  return dump;
}

std::vector<std::string> SplitLines(const std::string& S)
{
  std::vector<std::string> out;
  std::istringstream in(S);
  for (std::string l; std::getline(in, l);)
    out.push_back(l);
  return out;
}

// The lines that differ between Expected and Actual, "-" for expected lines missing and
// "+" for new ones, each with its line number, at most Limit lines: a longest common
// subsequence of the middle after the common start and end are set aside.
std::string LineDiff(const std::string& Expected, const std::string& Actual, size_t Limit = 80)
{
  const std::vector<std::string> a = SplitLines(Expected), b = SplitLines(Actual);
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head])
    ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const size_t n = a.size() - head - tail, m = b.size() - head - tail;
  std::vector<std::string> out;
  if (n * m <= 25'000'000) {
    std::vector<std::vector<uint32_t>> lcs(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        lcs[i][j] = a[head + i] == b[head + j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        ++i, ++j;
      } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
        out.push_back("-" + std::to_string(head + i + 1) + ": " + a[head + i]);
        ++i;
      } else {
        out.push_back("+" + std::to_string(head + j + 1) + ": " + b[head + j]);
        ++j;
      }
    }
  } else {
    for (size_t i = 0; i < n; ++i)
      out.push_back("-" + std::to_string(head + i + 1) + ": " + a[head + i]);
    for (size_t j = 0; j < m; ++j)
      out.push_back("+" + std::to_string(head + j + 1) + ": " + b[head + j]);
  }
  std::string s;
  for (size_t k = 0; k < out.size() && k < Limit; ++k)
    s += out[k] + "\n";
  if (out.size() > Limit)
    s += "... " + std::to_string(out.size() - Limit) + " more differing lines\n";
  return s;
}

// A fixture model: the name of its folder of golden dumps and how its file is written.
struct TGoldenModel {
  const char* Name;
  std::function<void(const fs::path&)> Write;
};

std::ostream& operator<<(std::ostream& S, const TGoldenModel& M) { return S << M.Name; }

// A digest of a file's bytes (FNV-1a, 64 bits) with its size.
std::string Digest(const fs::path& File)
{
  const std::string bytes = FileText(File);
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes)
    h = (h ^ c) * 1099511628211ull;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(h));
  return buf;
}

bool Updating()
{
  const char* update = std::getenv("KD_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// Made compared with the golden file Want, or written there when updating.
void ExpectGolden(const fs::path& Want, const std::string& Made)
{
  if (Updating()) {
    fs::create_directories(Want.parent_path());
    std::ofstream(Want, std::ios::binary) << Made;
    return;
  }
  ASSERT_TRUE(fs::exists(Want)) << Want;
  const std::string text = FileText(Want);
  EXPECT_TRUE(Made == text) << "differs from " << Want << " (- golden, + made now):\n" << LineDiff(text, Made);
}

class GoldenSheets : public testing::TestWithParam<TGoldenModel> {
protected:
  void SetUp() override
  {
    std::random_device seed;
    Dir = fs::temp_directory_path() / ("kd_golden_" + std::to_string(seed()));
    fs::create_directories(Dir);
    RegisterFurnitureClasses();
  }
  void TearDown() override
  {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  // The set of the model made by the tool into a folder with the default settings, the
  // assembly drawings, the specification sheet and the GOST sheets among it; the names of
  // the files it wrote, sorted.
  std::vector<std::string> MakeSet()
  {
    const fs::path file = Dir / (std::string(GetParam().Name) + ".b3d");
    GetParam().Write(file);
    std::string said;
    EXPECT_EQ(RunCommand(Quoted(KD_DRAWSET) + " " + Quoted(file) + " --folder " + Quoted(Out()) +
                             " --assemblies --formats ldw,gost --settings " + Quoted(Dir / "settings"),
                         &said),
              0)
        << said;
    std::vector<std::string> names;
    if (fs::is_directory(Out()))
      for (const auto& e : fs::directory_iterator(Out()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_FALSE(names.empty()) << said;
    return names;
  }
  fs::path Out() const { return Dir / "out"; }
  fs::path Golden() const { return fs::path(KD_GOLDEN_DIR) / GetParam().Name; }

  fs::path Dir;
};

} // namespace

// Every sheet of the set dumps as its golden file says; no sheet is missing and none is
// new.
TEST_P(GoldenSheets, EverySheetDumpsAsItsGoldenFile)
{
  std::vector<std::string> sheets;
  for (const std::string& n : MakeSet())
    if (n.ends_with(".ldw"))
      sheets.push_back(n);
  ASSERT_FALSE(sheets.empty());

  std::vector<std::string> expected;
  if (fs::is_directory(Golden()))
    for (const auto& e : fs::directory_iterator(Golden()))
      if (e.path().filename().string().ends_with(".ldw.txt")) {
        if (Updating())
          fs::remove(e.path());
        else
          expected.push_back(e.path().stem().string());
      }
  std::sort(expected.begin(), expected.end());
  if (!Updating()) {
    EXPECT_EQ(sheets, expected) << "the sheets made and the golden files of " << Golden();
  }
  for (const std::string& s : sheets) {
    SCOPED_TRACE(s);
    const std::string dump = DumpSheetFile(Out() / s);
    ASSERT_FALSE(dump.empty()) << "does not read back";
    if (Updating() || std::find(expected.begin(), expected.end(), s) != expected.end())
      ExpectGolden(Golden() / (s + ".txt"), dump);
  }
}

// Every file the tool wrote, the sheets and the parts-list file, keeps its bytes: one line
// a file with its size and digest, in golden/<model>/written-files.list.
TEST_P(GoldenSheets, TheWrittenFilesKeepTheirBytes)
{
  std::string list;
  for (const std::string& n : MakeSet())
    list += n + " " + Digest(Out() / n) + "\n";
  ExpectGolden(Golden() / "written-files.list", list);
}

INSTANTIATE_TEST_SUITE_P(Models, GoldenSheets,
                         testing::Values(TGoldenModel{"cabinet", [](const fs::path& F) { cabinet::Write(F); }},
                                         TGoldenModel{"carcass", [](const fs::path& F) { carcass::Write(F); }}),
                         [](const testing::TestParamInfo<TGoldenModel>& I) { return std::string(I.param.Name); });
