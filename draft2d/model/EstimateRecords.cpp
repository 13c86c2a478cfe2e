/*
 * Loads and saves the lists of an estimate in two layouts: TOldEstimateLists puts six counts ahead
 * of its data, while TEstimateLists puts a count in front of each list of blocks. The fields carry
 * no tags, so a LoadFrom and its SaveTo must keep the same fields in the same order. Loading
 * checks counts and least sizes against the bytes left before it resizes vectors or reads records,
 * and raises EDraft2DError when the data cannot hold them.
 */
#include "draft2d/model/EstimateRecords.h"

#include "draft2d/base/Draft2DError.h"

namespace {

void NeedRecord(const TMvrStreamWrapper& S, int64_t Size, const std::string& What)
{
  if (S.BytesLeft() < Size)
    throw EDraft2DError(What + " is cut short");
}

int32_t ReadCount(TMvrStreamWrapper& S, int64_t ItemSize, const std::string& What)
{
  // The four bytes of the count are used up first, so the check that follows measures just the
  // data behind it.
  NeedRecord(S, 4, What);
  const int32_t n = S.ReadInteger();
  CheckEstimateCount(S, n, ItemSize, What);
  return n;
}

template <class T>
void ReadRecords(TMvrStreamWrapper& S, std::vector<T>& To, int RecordVersion, const std::string& What)
{
  // One check covers the whole list because the records have a fixed size; StoredSize must
  // therefore match what LoadFrom reads, or a list cut short could pass.
  const int64_t size = T::StoredSize(RecordVersion);
  const int32_t n = ReadCount(S, size, What);
  To.resize(size_t(n));
  for (T& r : To)
    r.LoadFrom(S, RecordVersion);
}

template <class T>
void SaveRecords(TMvrStreamWrapper& S, const std::vector<T>& From)
{
  // No version is passed on, so the records go out with the default of their SaveTo, whatever
  // version they were loaded with.
  S.WriteInteger(static_cast<int32_t>(From.size()));
  for (const T& r : From)
    r.SaveTo(S);
}

void ReadOldGroups(TMvrStreamWrapper& S, std::vector<TOldOperationGroup>& To, int32_t Count, const std::string& What)
{
  To.resize(size_t(Count));
  for (TOldOperationGroup& g : To) {
    // A group has its own record list and so no fixed size; the count check assumed the smallest
    // groups, hence a new check for each one.
    NeedRecord(S, TOldOperationGroup::LeastSize, What);
    g.Name = S.ReadShortString();
    const int32_t n = ReadCount(S, TOperacijFilNew::StoredSize, What);
    g.Records.resize(size_t(n));
    for (TOperacijFilNew& r : g.Records)
      r.LoadFrom(S);
  }
}

void SaveOldGroups(TMvrStreamWrapper& S, const std::vector<TOldOperationGroup>& From)
{
  for (const TOldOperationGroup& g : From) {
    S.WriteShortString(g.Name);
    SaveRecords(S, g.Records);
  }
}

} // namespace

void CheckEstimateCount(const TMvrStreamWrapper& S, int64_t Count, int64_t ItemSize, const std::string& What)
{
  // Dividing avoids an overflow in Count * ItemSize. With 100 bytes left and items of 30, a count
  // of 3 passes and 4 throws; zero passes, and an ItemSize of 0 turns off the upper limit.
  if (Count < 0 || (ItemSize > 0 && Count > S.BytesLeft() / ItemSize))
    throw EDraft2DError(What + ": count " + std::to_string(Count) + " exceeds the data");
}

void TZapisMaterialRec::LoadFrom(TMvrStreamWrapper& S, int RecordVersion)
{
  // The version affects just imj and kod; the other strings are read the same way in each version.
  const int w = EstimateNameWidth(RecordVersion);
  imj = S.ReadString(w);
  kod = S.ReadString(w);
  kodG = S.ReadString10();
  EdIz = S.ReadString10();
  FF = S.ReadShortString();
  Cena = S.ReadDouble();
  Kol = S.ReadDouble();
  KolHand = S.ReadDouble();
  Kf = S.ReadDouble();
}

void TZapisMaterialRec::SaveTo(TMvrStreamWrapper& S, int RecordVersion) const
{
  const int w = EstimateNameWidth(RecordVersion);
  S.WriteString(imj, w);
  S.WriteString(kod, w);
  S.WriteString10(kodG);
  S.WriteString10(EdIz);
  S.WriteShortString(FF);
  S.WriteDouble(Cena);
  S.WriteDouble(Kol);
  S.WriteDouble(KolHand);
  S.WriteDouble(Kf);
}

void TZapisOperacijRec::LoadFrom(TMvrStreamWrapper& S, int RecordVersion)
{
  const int w = EstimateNameWidth(RecordVersion);
  imjM = S.ReadString(w);
  imj = S.ReadString(w);
  kod = S.ReadString(w);
  kodG = S.ReadString10();
  EdIz = S.ReadString10();
  FF = S.ReadShortString();
  Cena = S.ReadDouble();
  Kol = S.ReadDouble();
  KolHand = S.ReadDouble();
  // ParamPanel closes this record, but in TOperacijFilNew it stands before the doubles.
  ParamPanel = S.ReadInteger();
}

void TZapisOperacijRec::SaveTo(TMvrStreamWrapper& S, int RecordVersion) const
{
  const int w = EstimateNameWidth(RecordVersion);
  S.WriteString(imjM, w);
  S.WriteString(imj, w);
  S.WriteString(kod, w);
  S.WriteString10(kodG);
  S.WriteString10(EdIz);
  S.WriteShortString(FF);
  S.WriteDouble(Cena);
  S.WriteDouble(Kol);
  S.WriteDouble(KolHand);
  S.WriteInteger(ParamPanel);
}

void TParamBlockItem::LoadFrom(TMvrStreamWrapper& S)
{
  // Number and Text are both stored whatever Kind is, which keeps the item at a fixed size.
  Kind = S.ReadInteger();
  Number = S.ReadDouble();
  Text = S.ReadString40();
}

void TParamBlockItem::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteInteger(Kind);
  S.WriteDouble(Number);
  S.WriteString40(Text);
}

void TMaterialBlock::LoadFrom(TMvrStreamWrapper& S, int RecordVersion, const std::string& What)
{
  // Record.LoadFrom does no checking of its own, so the least size is tested here; the lists
  // behind it check their own counts.
  NeedRecord(S, LeastSize(RecordVersion), What);
  Kind = S.ReadInteger();
  Record.LoadFrom(S, RecordVersion);
  // The suffixes tell which nested list is damaged, as in "estimate material 2, parameters: count
  // -1 exceeds the data".
  ReadRecords(S, SoputM, RecordVersion, What + ", accompanying materials");
  ReadRecords(S, SoputO, RecordVersion, What + ", accompanying operations");
  const int32_t n = ReadCount(S, TParamBlockItem::StoredSize, What + ", parameters");
  Params.resize(size_t(n));
  for (TParamBlockItem& p : Params)
    p.LoadFrom(S);
}

void TMaterialBlock::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteInteger(Kind);
  Record.SaveTo(S);
  SaveRecords(S, SoputM);
  SaveRecords(S, SoputO);
  S.WriteInteger(static_cast<int32_t>(Params.size()));
  for (const TParamBlockItem& p : Params)
    p.SaveTo(S);
}

void TOperationBlock::LoadFrom(TMvrStreamWrapper& S, int RecordVersion, const std::string& What)
{
  // Unlike a material block, this one ends after the accompanying operations; no parameter count
  // follows.
  NeedRecord(S, LeastSize(RecordVersion), What);
  Kind = S.ReadInteger();
  Record.LoadFrom(S, RecordVersion);
  ReadRecords(S, SoputM, RecordVersion, What + ", accompanying materials");
  ReadRecords(S, SoputO, RecordVersion, What + ", accompanying operations");
}

void TOperationBlock::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteInteger(Kind);
  Record.SaveTo(S);
  SaveRecords(S, SoputM);
  SaveRecords(S, SoputO);
}

void TKomplektMFilNew::LoadFrom(TMvrStreamWrapper& S)
{
  imj = S.ReadShortString();
  EdIz = S.ReadShortString();
  Kol = S.ReadDouble();
  KolHand = S.ReadDouble();
  // Cena comes after Kol and KolHand here but before them in TZapisMaterialRec; as they are all
  // doubles, a mixed-up order would raise no error.
  Cena = S.ReadDouble();
  Kf = S.ReadDouble();
}

void TKomplektMFilNew::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteShortString(imj);
  S.WriteShortString(EdIz);
  S.WriteDouble(Kol);
  S.WriteDouble(KolHand);
  S.WriteDouble(Cena);
  S.WriteDouble(Kf);
}

void TOperacijFilNew::LoadFrom(TMvrStreamWrapper& S)
{
  imj = S.ReadShortString();
  EdIz = S.ReadShortString();
  ParamPanel = S.ReadInteger();
  Kol = S.ReadDouble();
  KolHand = S.ReadDouble();
  Cena = S.ReadDouble();
}

void TOperacijFilNew::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteShortString(imj);
  S.WriteShortString(EdIz);
  S.WriteInteger(ParamPanel);
  S.WriteDouble(Kol);
  S.WriteDouble(KolHand);
  S.WriteDouble(Cena);
}

void TOldEstimateLists::LoadFrom(TMvrStreamWrapper& S)
{
  const std::string what = "old estimate";
  NeedRecord(S, 6 * 4, what + " counts");
  int32_t n[6];
  for (int32_t& c : n)
    c = S.ReadInteger();
  // Each count alone must fit what is left; the walk checks again as it goes.
  const int64_t least[6] = {TKomplektMFilNew::StoredSize, TOldOperationGroup::LeastSize,
                            TOldOperationGroup::LeastSize, TKomplektMFilNew::StoredSize,
                            TOldOperationGroup::LeastSize, TOldOperationGroup::LeastSize};
  // Two lists that each need 600 of the 1000 bytes left both pass here; the second one fails
  // later, in the walk. The entries of least must stay in the order of the counts.
  for (int i = 0; i < 6; ++i)
    CheckEstimateCount(S, n[i], least[i], what + " list " + std::to_string(i + 1));
  auto materials = [&](std::vector<TKomplektMFilNew>& To, int32_t Count, const std::string& What) {
    CheckEstimateCount(S, Count, TKomplektMFilNew::StoredSize, What);
    To.resize(size_t(Count));
    for (TKomplektMFilNew& r : To)
      r.LoadFrom(S);
  };
  materials(Materials, n[0], what + " materials");
  ReadOldGroups(S, Groups, n[1], what + " operation groups");
  ReadOldGroups(S, Groups2, n[2], what + " second operation groups");
  // WalkLists leaves the skipped lists out of its count, but they must be decoded for the stream
  // to reach the end of the estimate, and SaveTo writes them back.
  materials(SkippedMaterials, n[3], what + " skipped materials");
  ReadOldGroups(S, SkippedGroups1, n[4], what + " skipped groups");
  ReadOldGroups(S, SkippedGroups2, n[5], what + " skipped groups");
}

void TOldEstimateLists::SaveTo(TMvrStreamWrapper& S) const
{
  for (size_t n : {Materials.size(), Groups.size(), Groups2.size(), SkippedMaterials.size(), SkippedGroups1.size(),
                   SkippedGroups2.size()})
    S.WriteInteger(static_cast<int32_t>(n));
  for (const TKomplektMFilNew& r : Materials)
    r.SaveTo(S);
  SaveOldGroups(S, Groups);
  SaveOldGroups(S, Groups2);
  for (const TKomplektMFilNew& r : SkippedMaterials)
    r.SaveTo(S);
  SaveOldGroups(S, SkippedGroups1);
  SaveOldGroups(S, SkippedGroups2);
}

void TEstimateLists::LoadFrom(TMvrStreamWrapper& S, int RecordVersion)
{
  const int32_t nm = ReadCount(S, TMaterialBlock::LeastSize(RecordVersion), "estimate materials");
  Material.resize(size_t(nm));
  for (int32_t i = 0; i < nm; ++i)
    Material[size_t(i)].LoadFrom(S, RecordVersion, "estimate material " + std::to_string(i + 1));
  // What is a singular name: "estimate extra cost" becomes "estimate extra costs" for the count
  // and "estimate extra cost 2" for the second block.
  auto operations = [&](std::vector<TOperationBlock>& To, const std::string& What) {
    const int32_t n = ReadCount(S, TOperationBlock::LeastSize(RecordVersion), What + "s");
    To.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i)
      To[size_t(i)].LoadFrom(S, RecordVersion, What + " " + std::to_string(i + 1));
  };
  operations(Operacij, "estimate operation");
  operations(DopZatrat, "estimate extra cost");
}

void TEstimateLists::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteInteger(static_cast<int32_t>(Material.size()));
  for (const TMaterialBlock& b : Material)
    b.SaveTo(S);
  // Operacij must go before DopZatrat: both lists have the same form, and nothing in the data
  // tells them apart.
  for (const auto* l : {&Operacij, &DopZatrat}) {
    S.WriteInteger(static_cast<int32_t>(l->size()));
    for (const TOperationBlock& b : *l)
      b.SaveTo(S);
  }
}
