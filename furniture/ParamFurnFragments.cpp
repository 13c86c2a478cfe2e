#include "furniture/ParamFurnFragments.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/files/FrgContours.h"
#include "draft2d/files/OwnEditor.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftServices.h"
#include "persistence/ReplaceFile.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"
#include "settings/CutEdgeDocument.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

enum class TFragmentRead { Read, Unreadable, OpenChain };

// Whether every chain of the contour closes on itself; the contour stays as it is.
bool AllChainsClosed(const T2DElemList& Contour)
{
  T2DElemList rest;
  rest.Assign(Contour);
  while (rest.Count() > 0) {
    T2DElemList chain;
    if (!rest.FindContour(chain, true))
      return false;
  }
  return true;
}

TFragmentRead ReadContour(TMemoryStream& Stream, const TReadContourCallback& Callback, bool Check)
{
  T2DElemList contour;
  {
    // The fragment's title blocks and estimates go to the temporary document, and
    // the reader's messages stay in this context: both go with it. Only lines,
    // circles and arcs are taken, so a read without a caller's editor needs none of
    // the drafting services.
    TOwnEditor own(EmptyDraftServices());
    own.NewDocument();
    TOblBufer read(ScratchLayerNumber);
    TFrgHeader header;
    Stream.Seek(0, soBeginning);
    if (!TRWFiles::ReadFrgFromStream(own.Context, Stream, read, &header))
      return TFragmentRead::Unreadable;
    OblToElemList(read, contour, false, false);
    contour.Move(T2DPoint(-header.Base.xp, -header.Base.yp));
  }
  if (Check && !AllChainsClosed(contour))
    return TFragmentRead::OpenChain;
  if (Callback)
    Callback(contour);
  return TFragmentRead::Read;
}

} // namespace

bool TParamFurnFragments::ReadContourFromFragment(TMemoryStream& AFragmentStream,
                                                  const TReadContourCallback& ACallback, bool ACheck)
{
  if (AFragmentStream.GetSize() == 0)
    return false;
  const TFragmentRead result = ReadContour(AFragmentStream, ACallback, ACheck);
  // Told in the caller's editor context: a worker's context keeps it as its pending
  // message instead of showing it.
  if (result == TFragmentRead::OpenChain)
    TDialogs2D::ErrDlg(TranslateText("Контур не замкнут"));
  return result == TFragmentRead::Read;
}

bool TParamFurnFragments::LoadFrgFromFile(TMemoryStream& AFragmentStream, const std::string& AFileName,
                                          const TReadContourCallback& ACallback)
{
  try {
    std::ifstream in(AFileName, std::ios::binary);
    if (!in)
      return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
      return false;
    TMemoryStream file(bytes);
    if (!ReadContourFromFragment(file, ACallback, true))
      return false;
    AFragmentStream.Clear();
    AFragmentStream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    AFragmentStream.Seek(0, soBeginning);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TParamFurnFragments::SaveFrgToFile(const TMemoryStream& AFragmentStream, const std::string& AFileName)
{
  const std::vector<uint8_t>& bytes = AFragmentStream.Bytes();
  try {
    return WriteFileReplacing(AFileName, [&](std::FILE* File) {
             return std::fwrite(bytes.data(), 1, bytes.size(), File) == bytes.size();
           }) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

void TParamFurnFragments::LoadFragmentFromNode(TMemoryStream& AFragmentStream, const TXBSNode* ANode)
{
  if (!ANode)
    return;
  const std::vector<uint8_t>& data = ANode->Data();
  AFragmentStream.Clear();
  AFragmentStream.Write(data.data(), static_cast<int64_t>(data.size()));
  AFragmentStream.Seek(0, soBeginning);
}

void TParamFurnFragments::SaveFragmentToNode(const TMemoryStream& AFragmentStream, TXBSNode* ANode)
{
  const std::vector<uint8_t>& bytes = AFragmentStream.Bytes();
  ANode->SetData(bytes.data(), bytes.size());
}

bool ReadCutFragment(const TCutParams& Cut, T2DElemList& Profile, bool MainLinesOnly)
{
  const std::string file = Cut.FragmentFile();
  return !file.empty() && ReadFrgToElemList(file, Profile, MainLinesOnly);
}
