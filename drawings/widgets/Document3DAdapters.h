// The 3D documents of the window side as the drawing-set maker's documents: a 3D
// document window, a bare 3D control, and the control that is never shown which reads
// the models of a delivery list (installed by the program as the maker of model file
// documents).
#pragma once

#include "drawings/maker/ModelFileDocuments.h"
#include "drawings/partner/PartnerExchange.h"

#include <memory>

class TControl3D;
class TCustomChild3D;

std::unique_ptr<IDrawingSetDocument> Child3DDocument(TCustomChild3D& Child);
std::unique_ptr<IDrawingSetDocument> Control3DDocument(TControl3D& Control);

// A document on a 3D control of its own, never shown. It needs the widget application:
// an EDrawingError says so when there is none.
std::unique_ptr<IModelFileDocument> NewControlModelDocument();

// What a partner order reads of a control.
TPSExportSource PartnerExportSource(TControl3D& Control);
