#include "fastenerlib/widgets/FastenerImportPicture.h"

#include "fastenerlib/FastenerImport.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/UIDGenerator.h"
#include "kernel3d/Xml3D.h"
#include "persistence/ReplaceFile.h"
#include "persistence/Stream.h"
#include "services/Localization.h"
#include "settings/SettingsValues.h"
#include "view3d/Bitmap.h"
#include "view3d/GLControl.h"
#include "view3d/PictureFiles.h"
#include "widgets/QtText.h"

#include <QDialog>

#include <cstring>
#include <memory>

namespace {

constexpr int PictureSize = 48;

void WriteDocument(TXml3D& Xml, const std::string& DestFile)
{
  TMemoryStream stream;
  Xml.SaveToStream(stream);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  const int error = WriteFileReplacing(DestFile, [&bytes](std::FILE* File) {
    return std::fwrite(bytes.data(), 1, bytes.size(), File) == bytes.size();
  });
  if (error != 0)
    throw EFastenerImportError(TranslateFmt("Не удаётся записать файл %s: %s", {DestFile, std::strerror(error)}));
}

} // namespace

bool ImportFastener(const TFastenerImporter& Importer, const TParamKrepej& Src, const std::string& DestFile,
                    TGLControlGroup& Group, QWidget* MainForm)
{
  // The picture is drawn by a control of its own, out of sight in a small window.
  auto form = std::make_unique<QDialog>(MainForm, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  form->setWindowTitle(ToQt(TranslateText("Конвертация")));
  form->setFixedSize(128, 128);
  if (MainForm)
    form->move(MainForm->geometry().center() - QPoint(64, 64));
  auto* control = new TGLControl(&Group, form.get());
  control->setGeometry(300, 300, 128, 128);
  form->show();

  TDesigner3D* ds = control->DS();
  // The article belongs to the designer, not to the fitting's model.
  std::unique_ptr<TFurnArticle> owned = TObject3D::Create<TFurnArticle>(ds);
  TFurnArticle* article = owned.get();
  ds->UIDGen()->IncCounter(200);
  article->SetName(Src.imj);
  article->Code = Src.kod;
  article->Author = TranslateText("Мастер конвертирования крепежа");
  article->Enterprise = TranslateText("Selvanto");

  if (Importer.ConvertFastener(*article, Src, *ds->Model())) {
    // The angles, the white background and the draw mode are those of the standard
    // picture below; a fitting's picture has no perspective.
    ds->SetPerspective(false);
    TXml3D xml(ds, "Document");
    xml.SetCompress(false);
    pugi::xml_node root = xml.Root();
    root.append_child("VersionMajor").text().set(10);
    root.append_child("VersionMinor").text().set(13);
    ds->SetModelAccuracy(0.7);
    ds->Model()->Build();

    // The standard picture of a fitting: the view fitted to the bitmap, on white.
    TBitmap picture(PictureSize, PictureSize);
    control->MakePreview(picture, true, false);
    const std::vector<uint8_t> png = EncodePng(picture.Image());
    root.append_child("Thumbnail").text().set(EncodeBase64(png.data(), png.size()).c_str());

    pugi::xml_node articleNode = root.append_child("Article");
    article->SaveToXml(articleNode);
    // The document keeps its fastener list empty: a fitting made from the model and
    // saved into it would leave its definition there.
    root.append_child("FurnList");
    xml.SaveList(static_cast<const T3DObjectList*>(ds->Model()), root.append_child("Model"));
    WriteDocument(xml, DestFile);
  }
  return false;
}
