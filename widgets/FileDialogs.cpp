/*
 * Puts Qt dialogs behind the file dialog interface and adds a preview, localised list columns and
 * a suffix that follows the file type. InstallFileDialogs registers the runner; Run then creates
 * the dialog for the requested class, lets Prepare set it up, executes it and writes the chosen
 * files and filter index back into the request. Filters travel as bar-separated text with 1-based
 * indices, and QtNameFilters keeps their order so that an index means the same entry in both
 * forms. The open dialog draws its previews through the shared FilePreviewSources, whose functions
 * may be unset and are tested before use.
 */
#include "widgets/FileDialogs.h"

#include "platform/Color.h"
#include "services/Localization.h"
#include "widgets/PaintBoxWMF.h"
#include "widgets/QtText.h"
#include "settings/MvrParams.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Empty parts are kept, because dropping one would shift every later description and pattern pair.
QStringList SplitBars(const std::string& Filter)
{
  return ToQt(Filter).split('|');
}

// Without a settings object the preview is on.
bool PreviewSetting()
{
  return MvrParams() == nullptr || MvrParams()->Main().OpenDialogPreview;
}

// The 1-based index of the selected file type; with the patterns hidden Qt may name
// it without them.
int SelectedFilterIndex(const QFileDialog& Dialog)
{
  const QString Selected = Dialog.selectedNameFilter();
  const QStringList Filters = Dialog.nameFilters();
  for (qsizetype i = 0; i < Filters.size(); ++i) {
    const QString& F = Filters[i];
    // Both spellings are accepted: "Models (*.b3d *.f3d)" matches itself and "Models". Cutting at
    // the last " (" keeps brackets that belong to the description. Of two entries with the same
    // description, the bare name finds the first.
    if (F == Selected || F.left(F.lastIndexOf(" (")) == Selected)
      return static_cast<int>(i) + 1;
  }
  // Zero means that no entry matched; valid indices start at 1.
  return 0;
}

// The dialog's file list writes sizes and dates in the system's locale; the program's
// interface language sets the default locale, and the list follows that one instead.
// Sizes use the units the language writes (Qt's binary units are English in every
// language), and a folder's kind, which Qt's translations lack, comes from the program's
// catalogues.
class TInterfaceLocaleFileModel : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& Index, int Role) const override
  {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only displayed text is replaced; icons, alignment and other roles, as well as a source that
    // is not a file system model, go through unchanged.
    if (Role != Qt::DisplayRole || !files || !Index.isValid())
      return QIdentityProxyModel::data(Index, Role);
    // The file model understands only its own indexes, so the proxy's index is mapped before
    // asking for size, kind or date.
    const QModelIndex source = mapToSource(Index);
    if (Index.column() == SizeColumn && !files->isDir(source))
      return QLocale().formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
    if (Index.column() == KindColumn && files->isDir(source))
      return ToQt(TranslateText("Папка"));
    if (Index.column() == DateColumn)
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(Index, Role);
  }

  // These are the column positions of QFileSystemModel; the name is column 0.
  static constexpr int SizeColumn = 1;
  static constexpr int KindColumn = 2;
  static constexpr int DateColumn = 3;
};

// The size, kind and date columns as wide as what they show, each time a folder has
// been read: at Qt's widths a date or a kind of the language is cut in the middle.
void FitColumnsToContents(QFileDialog& Dialog)
{
  // Both objects belong to the inside of Qt's own dialog and are found by name or type; if either
  // is absent, the widths stay as they are.
  auto* details = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* files = Dialog.findChild<QFileSystemModel*>();
  if (!details || !files)
    return;
  // Using the tree view as the context ends the connection when the view is destroyed, so the
  // captured pointer is not used after that.
  QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
    int others = 0;
    for (int column : {TInterfaceLocaleFileModel::SizeColumn, TInterfaceLocaleFileModel::KindColumn,
                       TInterfaceLocaleFileModel::DateColumn}) {
      details->resizeColumnToContents(column);
      others += details->columnWidth(column);
    }
    // The names give up what the other columns take, down to a width still worth reading.
    const int names = details->viewport()->width() - others;
    // The name column is only ever narrowed. In a 600 pixel view with 300 taken by the others, a
    // name column of 400 shrinks to 300; with 500 taken it stops at 160 and the columns run past
    // the view.
    if (names < details->columnWidth(0))
      details->setColumnWidth(0, std::max(names, 160));
  });
}

} // namespace

// "Models|*.b3d;*.f3d" becomes "Models (*.b3d *.f3d)". Blank patterns are left out, and a last
// description without a pattern part is dropped. No complete pair is skipped, since the filter
// indices count on their positions.
QStringList QtNameFilters(const std::string& Filter)
{
  const QStringList Parts = SplitBars(Filter);
  QStringList Result;
  for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
    QStringList Patterns;
    for (const QString& P : Parts[i + 1].split(';'))
      if (!P.trimmed().isEmpty())
        Patterns << P.trimmed();
    Result << Parts[i] + " (" + Patterns.join(' ') + ")";
  }
  return Result;
}

// One table for the whole process, made on the first call and returned by reference so that others
// can fill in its functions.
TFilePreviewSources& FilePreviewSources()
{
  static TFilePreviewSources Sources;
  return Sources;
}

// ---------------------------------------------------------------------------

TExtSaveDialog::TExtSaveDialog(QWidget* AOwner) : QFileDialog(AOwner)
{
  setAcceptMode(QFileDialog::AcceptSave);
  // The handler reads Filter when it runs, so Filter may be assigned after construction. The
  // suffix in force before the user changes the type is the one Prepare sets from the request.
  connect(this, &QFileDialog::filterSelected, this, [this] { UpdateDefaultExt(); });
}

void TExtSaveDialog::UpdateDefaultExt()
{
  // The index comes from Qt's filter list but is applied to the bar-separated Filter, so both must
  // describe the same entries. With "Models|*.b3d;*.f3d|Drawings|*.frw", choosing the second gives
  // "frw".
  setDefaultSuffix(ToQt(DefaultExtOfFilter(Filter, SelectedFilterIndex(*this))));
}

// ---------------------------------------------------------------------------

TOpenMainDlg::TOpenMainDlg(QWidget* AOwner) : QFileDialog(AOwner)
{
  setOption(QFileDialog::DontUseNativeDialog); // the preview needs our own controls
  setAcceptMode(QFileDialog::AcceptOpen);

  // The panel holds a strip with the preview button above the drawing area. Qt's parent ownership
  // releases these widgets, so the members are plain pointers.
  FPicturePanel = new QFrame(this);
  FPicturePanel->setObjectName("PicturePanel");
  FPicturePanel->setFrameShape(QFrame::NoFrame);
  auto* PanelLayout = new QVBoxLayout(FPicturePanel);
  PanelLayout->setContentsMargins(1, 1, 1, 1);

  FToptPanel = new QFrame(FPicturePanel);
  FToptPanel->setObjectName("PanelTop");
  auto* TopLayout = new QHBoxLayout(FToptPanel);
  TopLayout->setContentsMargins(0, 0, 0, 0);
  FPreviewButton = new QToolButton(FToptPanel);
  FPreviewButton->setObjectName("PreviewButton");
  FPreviewButton->setFixedSize(22, 23);
  FPreviewButton->setCheckable(true);
  // Set before the toggled signal is connected, so building the dialog does not write the user's
  // setting.
  FPreviewButton->setChecked(true);
  FPreviewButton->setToolTip(ToQt(TranslateText("Просмотр")));
  TopLayout->addWidget(FPreviewButton);
  TopLayout->addStretch();
  PanelLayout->addWidget(FToptPanel);

  FPaintPanel = new QFrame(FPicturePanel);
  FPaintPanel->setObjectName("PaintPanel");
  FPaintPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* PaintLayout = new QVBoxLayout(FPaintPanel);
  PaintLayout->setContentsMargins(1, 1, 1, 1);
  FPreview = new TPaintBoxWMF(FPaintPanel);
  FPreview->setObjectName("PaintBox");
  FPreview->AllowZoom = true;
  PaintLayout->addWidget(FPreview);
  PanelLayout->addWidget(FPaintPanel, 1);

  // The preview area takes the right of the standard controls.
  if (auto* Grid = qobject_cast<QGridLayout*>(layout())) {
    // The panel goes into a new column after the existing ones and spans all rows, leaving Qt's
    // own controls where they are.
    FPicturePanel->setMinimumWidth(200);
    Grid->addWidget(FPicturePanel, 0, Grid->columnCount(), Grid->rowCount(), 1);
  }

  connect(this, &QFileDialog::currentChanged, this, [this](const QString& File) { PreviewFile(File); });
  connect(FPreviewButton, &QToolButton::toggled, this, [this](bool Down) { PreviewToggled(Down); });
  connect(this, &QDialog::finished, this, [] { QToolTip::hideText(); });
}

void TOpenMainDlg::showEvent(QShowEvent* Event)
{
  QFileDialog::showEvent(Event);
  // The button takes over the stored setting silently; with signals on, PreviewToggled would write
  // the setting back and redraw the preview.
  const QSignalBlocker Block(FPreviewButton);
  FPreviewButton->setChecked(PreviewSetting());
}

// The choice is stored at once, so the next dialog starts with it. Pressing the button shows the
// file that PreviewFile last remembered.
void TOpenMainDlg::PreviewToggled(bool Down)
{
  if (MvrParams() != nullptr)
    MvrParams()->Main().OpenDialogPreview = Down;
  if (Down)
    PreviewFile(FCurrentFile);
  else {
    FPreview->ClearImage();
    FHasPicture = false;
  }
}

void TOpenMainDlg::PreviewFile(const QString& FileName)
{
  // Remembered before the checks below, so that a file selected while the button is up can be
  // shown once it is pressed.
  FCurrentFile = FileName;
  // The old picture goes first, so selecting a folder or a file without a preview does not leave
  // the previous one in place.
  FPreview->ClearImage();
  FHasPicture = false;
  if (!FPreviewButton->isChecked() || FileName.isEmpty() || !QFileInfo(FileName).isFile())
    return;
  try {
    const QString Ext = QFileInfo(FileName).suffix().toLower();
    const std::string Name = FromQt(FileName);
    const TFilePreviewSources& Sources = FilePreviewSources();
    if (Ext == "wrl" || Ext == "3ds" || Ext == "obj") {
      FPreview->hide();
      // The mesh view is created on the first mesh file and then reused for the life of the
      // dialog. If the source is unset or returns null, nothing is shown.
      if (!FMeshPreview && Sources.MeshPreview) {
        FMeshPreview = Sources.MeshPreview(FPaintPanel);
        if (FMeshPreview)
          FPaintPanel->layout()->addWidget(FMeshPreview->Widget());
      }
      if (FMeshPreview) {
        FMeshPreview->Widget()->show();
        FMeshPreview->ShowFile(Name);
        // Set only after ShowFile has returned; if it raises, the handler below leaves the flag
        // false.
        FHasPicture = true;
      }
      return;
    }
    if (Ext == "b3d" || Ext == "f3d" || Ext == "fr3d" || Ext == "shn" || Ext == "virdo") {
      // The thumbnail is requested at the current size of the paint box. Without this source a
      // model file shows nothing and is not passed on to FilePreview.
      if (Sources.ModelThumbnail)
        FHasPicture = Sources.ModelThumbnail(Name, FPreview->BMP(), FPreview->size());
    } else if (Sources.FilePreview) {
      FHasPicture = Sources.FilePreview(Name, FPreview->WMF());
    }
    // The paint box and the mesh view share one panel, so returning from a mesh file means hiding
    // one and showing the other.
    if (FMeshPreview)
      FMeshPreview->Widget()->hide();
    FPreview->show();
    if (FHasPicture)
      FPreview->ShowAll();
    else
      FPreview->ClearImage();
  } catch (...) {
    // A file that cannot be previewed simply shows nothing.
    FPreview->ClearImage();
    FHasPicture = false;
  }
}

// ---------------------------------------------------------------------------

void TQtFileDialogRunner::Prepare(QFileDialog& Dialog, const TFileDialogRun& Run)
{
  // The test keeps a dialog that already has this proxy from getting a second one and a second
  // column handler. The handler is connected before the start folder is set, so that it also hears
  // that folder's loading.
  if (!dynamic_cast<TInterfaceLocaleFileModel*>(Dialog.proxyModel())) {
    Dialog.setProxyModel(new TInterfaceLocaleFileModel(&Dialog));
    FitColumnsToContents(Dialog);
  }
  Dialog.setWindowTitle(ToQt(Run.Title));
  Dialog.setDirectory(ToQt(Run.InitialDir));
  // With the patterns hidden, the selected filter may come back as the bare description, which is
  // why SelectedFilterIndex compares both forms.
  Dialog.setOption(QFileDialog::HideNameFilterDetails);
  const QStringList Filters = QtNameFilters(Run.Filter);
  Dialog.setNameFilters(Filters);
  // The request counts from 1, the list from 0: index 2 selects Filters[1]. An index out of range
  // leaves Qt's own selection.
  if (Run.FilterIndex >= 1 && Run.FilterIndex <= Filters.size())
    Dialog.selectNameFilter(Filters[Run.FilterIndex - 1]);
  if (!Run.FileName.empty())
    Dialog.selectFile(ToQt(Run.FileName));
  if (Run.DialogClass == TFileDialogRun::dcSave) {
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative one, so the request's flag is inverted.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, !Run.OverwritePrompt);
    Dialog.setDefaultSuffix(ToQt(Run.DefaultExt));
  } else {
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(Run.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
}

// A cancelled dialog returns before Run is touched, so the caller's file list and filter index
// stay as they were.
bool TQtFileDialogRunner::Run(TFileDialogRun& Run)
{
  QWidget* Owner = QApplication::activeWindow();
  std::unique_ptr<QFileDialog> Dialog;
  switch (Run.DialogClass) {
  case TFileDialogRun::dcOpenPreview:
    Dialog = std::make_unique<TOpenMainDlg>(Owner);
    break;
  case TFileDialogRun::dcSave: {
    auto Save = std::make_unique<TExtSaveDialog>(Owner);
    // The dialog needs its own copy of the filter text, because Prepare passes only Qt's converted
    // list to the base class.
    Save->Filter = Run.Filter;
    Dialog = std::move(Save);
    break;
  }
  case TFileDialogRun::dcOpenPicture:
  case TFileDialogRun::dcOpen:
    // Picture and plain open requests both get the standard dialog; only dcOpenPreview brings the
    // preview panel.
    Dialog = std::make_unique<QFileDialog>(Owner);
    break;
  }
  Prepare(*Dialog, Run);
  if (Dialog->exec() != QDialog::Accepted)
    return false;
  Run.Files.clear();
  for (const QString& F : Dialog->selectedFiles())
    Run.Files.push_back(FromQt(F));
  // From here on FilterIndex is the user's choice, or 0 if the selected filter matched no entry.
  Run.FilterIndex = SelectedFilterIndex(*Dialog);
  return !Run.Files.empty();
}

bool TQtFileDialogRunner::RunColor(TColor& Color)
{
  // One colour dialog for the process, so that its custom colours stay.
  static QColorDialog* Dialog = nullptr;
  if (Dialog == nullptr) {
    Dialog = new QColorDialog(QApplication::activeWindow());
    QObject::connect(qApp, &QObject::destroyed, [] { Dialog = nullptr; });
  }
  // The caller's colour is preselected and overwritten only after OK. Just red, green and blue are
  // carried in both directions.
  Dialog->setCurrentColor(QColor(RedOf(Color), GreenOf(Color), BlueOf(Color)));
  if (Dialog->exec() != QDialog::Accepted)
    return false;
  const QColor C = Dialog->currentColor();
  Color = RgbColor(C.red(), C.green(), C.blue());
  return true;
}

void InstallFileDialogs()
{
  // The runner is registered by address, so it is static and outlives this call; calling again
  // installs the same object.
  static TQtFileDialogRunner Runner;
  SetFileDialogRunner(&Runner);
}
