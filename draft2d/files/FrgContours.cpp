#include "draft2d/files/FrgContours.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/files/OwnEditor.h"
#include "draft2d/files/RWFiles.h"

#include <vector>

bool ReadFrgToElemList(const std::string& FileName, T2DElemList& Contour, bool MainLinesOnly)
{
  if (!Contour.OwnsObjects())
    throw EDraft2DError("the contour that receives a fragment must own its elements");
  T2DElemList read;
  {
    TOwnEditor own;
    // The fragment's title blocks and estimates land in this document, which goes
    // with the context.
    own.NewDocument();
    double mm = 1;
    TFrgHeader header;
    const bool ok = TRWFiles::ReadFrgFromFileMstb(FileName, own.Model.OblSelect, mm, &header);
    if (!ok) {
      if (TEditorContext* caller = own.Caller(); caller && !own.Context.PendingMessage.empty())
        caller->PendingMessage = own.Context.PendingMessage;
      return false;
    }
    OblToElemList(own.Model.OblSelect, read, false, MainLinesOnly);
    read.Move(T2DPoint(-header.Base.xp, -header.Base.yp));
  }
  std::vector<T2DElement*> items;
  for (int i = 0; i < read.Count(); ++i)
    items.push_back(read[i]);
  read.SetOwnsObjects(false);
  read.Clear();
  for (T2DElement* e : items)
    Contour.Add(e);
  return true;
}
