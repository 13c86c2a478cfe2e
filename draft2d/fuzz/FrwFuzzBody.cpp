#include "draft2d/fuzz/FrwFuzzBody.h"
#include "draft2d/model/DraftServices.h"

#include "draft2d/elements/TextMetrics.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"

#include <cstdlib>
#include <string>

namespace {

// Texts measured as half their height a character.
class TPlainTexts : public ITextRenderer {
public:
  double TextWidth(const TTextPlacement& T) const override { return 0.5 * T.Height * double(T.Text.size()); }
  void TextBox(const TTextPlacement& T, double, Pnt& P1, Pnt& P2) const override
  {
    P1 = T.Start;
    P2 = {T.Start.xp + TextWidth(T), T.Start.yp + T.Height};
  }
  void DrawText(const TTextPlacement&, TColor, int, TOblBufer*) override {}
};

void Require(bool Ok)
{
  if (!Ok)
    std::abort();
}

std::string Written(TOblBufer& List)
{
  TMemoryStream out;
  TMvrStreamWrapper w{&out};
  TRWFiles::WriteFrgToStream(List, w, FrgPlacementOf(Editor()));
  return out.AsByteString();
}

std::string Written(TOblOkn& Doc)
{
  TMemoryStream out;
  TMvrStreamWrapper w{&out};
  TRWFiles::WriteOblToStream(Editor(), Doc, w, FileVersionCurrent, true);
  return out.AsByteString();
}

void Fragment(const uint8_t* Data, size_t Size)
{
  TOblBufer list{ScratchLayerNumber};
  TBufferStream in(Data, Size);
  if (!TRWFiles::ReadFrgFromStream(Editor(), in, list))
    return;
  const std::string first = Written(list);
  TBufferStream again(first);
  TOblBufer back{ScratchLayerNumber};
  Require(TRWFiles::ReadFrgFromStream(Editor(), again, back));
  const std::string second = Written(back);
  TBufferStream third(second);
  TOblBufer last{ScratchLayerNumber};
  Require(TRWFiles::ReadFrgFromStream(Editor(), third, last));
  // Elements that write no record (such as an assembly left holding nothing) give a bare
  // header, which reads as an empty list, and an empty list writes nothing: both are the
  // empty fragment, its base point and scale of no use.
  const std::string stable = Written(last);
  Require(stable == second || (last.Count() == 0 && stable.empty()));
}

void Sheet(const uint8_t* Data, size_t Size)
{
  TOblOkn doc("", 1.0);
  TBufferStream in(Data, Size);
  try {
    if (!TRWFiles::ReadLDWFromStream(Editor(), in, doc))
      return;
  } catch (const EStreamError&) {
    return; // a sheet cut inside a record
  }
  const std::string first = Written(doc);
  TBufferStream again(first);
  TOblOkn back("", 1.0);
  Require(TRWFiles::ReadLDWFromStream(Editor(), again, back));
  const std::string second = Written(back);
  TBufferStream third(second);
  TOblOkn last("", 1.0);
  Require(TRWFiles::ReadLDWFromStream(Editor(), third, last));
  Require(Written(last) == second);
}

// The clipboard's fragment: what reads writes again as it reads.
std::string Payload(TOblBufer& List, const TFrgHeader& Header)
{
  TEditorContext& c = Editor();
  c.KomPnt[3] = Header.Base;
  c.Drafting.MstbTek = Header.Mstb;
  TMemoryStream out;
  TMvrStreamWrapper w{&out};
  TRWFiles::WriteFrgPayload(List, w, FrgPlacementOf(Editor()));
  return out.AsByteString();
}

void ClipboardFragment(const uint8_t* Data, size_t Size)
{
  TOblBufer list{ScratchLayerNumber};
  TBufferStream in(Data, Size);
  TFrgHeader h;
  if (!TRWFiles::ReadFrgPayload(Editor(), in, list, h))
    return;
  const std::string first = Payload(list, h);
  TBufferStream again(first);
  TOblBufer back{ScratchLayerNumber};
  TFrgHeader h2;
  Require(TRWFiles::ReadFrgPayload(Editor(), again, back, h2));
  // The first write may drop what the file keeps no record of (points and lights, and a
  // dimension left holding nothing by that), as the fragment files do: what is read then
  // writes again as it reads.
  const std::string second = Payload(back, h2);
  TBufferStream third(second);
  TOblBufer last{ScratchLayerNumber};
  TFrgHeader h3;
  Require(TRWFiles::ReadFrgPayload(Editor(), third, last, h3));
  Require(Payload(last, h3) == second);
}

void BareList(const uint8_t* Data, size_t Size)
{
  if (Size == 0)
    return;
  TOblBufer list{ScratchLayerNumber};
  TBufferStream in(Data + 1, Size - 1);
  TRWFiles::ReadOblFromStream(Editor(), in, list, Data[0] < 128 ? 80 : FileVersionCurrent);
}

} // namespace

void FeedDrawingFileReaders(const uint8_t* Data, size_t Size)
{
  TEditorContext context(EmptyDraftServices(), {}, true);
  TEditorScope scope(context);
  TDraftModel model(context);
  TPlainTexts texts;
  context.Texts = &texts;
  Fragment(Data, Size);
  Sheet(Data, Size);
  BareList(Data, Size);
  ClipboardFragment(Data, Size);
}
