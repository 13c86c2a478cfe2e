#include "draft2d/files/FrgContours.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/files/OwnEditor.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftServices.h"

#include <vector>

void AppendElemListAboutBase(const TOblBufer& Obl, const Pnt& Base, T2DElemList& Contour, bool MainLinesOnly)
{
  if (!Contour.OwnsObjects())
    throw EDraft2DError("the contour that receives a fragment must own its elements");
  T2DElemList read;
  OblToElemList(Obl, read, false, MainLinesOnly);
  read.Move(T2DPoint(-Base.xp, -Base.yp));
  std::vector<T2DElement*> items;
  for (int i = 0; i < read.Count(); ++i)
    items.push_back(read[i]);
  // The elements change owner.
  read.SetOwnsObjects(false);
  read.Clear();
  for (T2DElement* e : items)
    Contour.Add(e);
}

bool ReadFrgToElemList(const std::string& FileName, T2DElemList& Contour, bool MainLinesOnly)
{
  if (!Contour.OwnsObjects())
    throw EDraft2DError("the contour that receives a fragment must own its elements");
  // Only lines, circles and arcs are taken: without a caller's editor, the read asks
  // none of the drafting services.
  TOwnEditor own(EmptyDraftServices());
  // The fragment's title blocks and estimates land in this document, which goes with
  // the context.
  own.NewDocument();
  double mm = 1;
  TFrgHeader header;
  if (!TRWFiles::ReadFrgFromFileMstb(own.Context, FileName, own.Model.OblSelect, mm, &header)) {
    if (TEditorContext* caller = own.Caller(); caller && !own.Context.PendingMessage.empty())
      caller->PendingMessage = own.Context.PendingMessage;
    return false;
  }
  AppendElemListAboutBase(own.Model.OblSelect, header.Base, Contour, MainLinesOnly);
  return true;
}
